#pragma once

// The connection of a connector, for tests, fuzz targets and benchmarks that prepare or
// check rows with statements of their own. The connection is private to the database
// layer; every connector of a thread and mode shares the one connection named after the
// connector, so it is looked up by that name.

#include "dbconnector.h"

#include <QSqlDatabase>

namespace DbTestSupport {

inline QSqlDatabase connection(const DbConnector& connector)
{
    return QSqlDatabase::database(connector.objectName(), false);
}

}  // namespace DbTestSupport
