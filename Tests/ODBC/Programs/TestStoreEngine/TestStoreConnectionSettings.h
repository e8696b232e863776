// Connection properties a test sets through the store's settings (the DSN or the connection
// string), for behaviour that reads the connection rather than the data engine:
// "connection.39" gives SQL_CURSOR_SENSITIVITY (default 0, SQL_UNSPECIFIED; with 1,
// SQL_INSENSITIVE, the engine reads each query's rows whole as it executes, so that its cursor
// never sees a later change of the tables); "connection.89"
// SQL_NULL_COLLATION (0 high, 1 low, 2 start, 4 end; default 1, NULLs low as SQLite sorts them),
// which places NULLs in sorts; "connection.95" SQL_PARAM_ARRAY_ROW_COUNTS (default 1,
// SQL_PARC_BATCH) and "connection.149" SQL_PARAM_ARRAY_SELECTS (default 3, SQL_PAS_NO_SELECT),
// which say how a parameter array's row counts and result sets come back. "connection.22" names
// the database (SQL_DATABASE_NAME, what DATABASE() answers; the current catalog stays as it is
// without it) and "connection.139" the user (SQL_USER_NAME, USER(); without it the login's UID).
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORECONNECTIONSETTINGS_H
#define VARAV_TESTS_TESTSTORE_TESTSTORECONNECTIONSETTINGS_H

#include <map>
#include <string>

namespace Varav
{
namespace DSI
{
class IConnection;
}

namespace TestStore
{

class TestStoreConnectionSettings
{
public:
    // Sets each of those connection properties: to the number the settings give (lower-case
    // names), or to its default when they give none or a value that is not a number the
    // property can hold; the database and user names to the text the settings give. A store
    // connection applies them once, when it connects, so that what an application sets later
    // (SQL_ATTR_CURRENT_CATALOG over the database name) holds for its statements.
    static void Apply(DSI::IConnection* in_connection, const std::map<std::string, std::string>& in_settings);
};

} // namespace TestStore
} // namespace Varav

#endif
