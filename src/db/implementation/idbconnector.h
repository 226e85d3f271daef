#pragma once

// Common base of the database connection handles; it carries no operations and no data.
class IDbConnector
{
protected:
    // Connectors are destroyed through their own class or their Qt parent.
    ~IDbConnector() = default;
};
