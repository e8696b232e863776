// Connection properties a test sets through the store's settings, for behaviour that reads the
// connection rather than the data engine: "connection.89" gives SQL_NULL_COLLATION (0 high,
// 1 low, 2 start, 4 end), which places NULLs in sorts.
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
    // Sets each connection property the settings name (lower-case names); a value that is not
    // a number the property can hold leaves the property as it was.
    static void Apply(DSI::IConnection* in_connection, const std::map<std::string, std::string>& in_settings);
};

} // namespace TestStore
} // namespace Varav

#endif
