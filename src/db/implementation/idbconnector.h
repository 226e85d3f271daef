#pragma once

// Common base of the database connection handles; it carries no operations.
class IDbConnector
{
public:
    virtual ~IDbConnector() = default;
};
