/*
 * Translates ODBC driver information type numbers into the keys under which the driver stores the
 * matching properties. The constant rows are copied once into a map when the shared instance is
 * first requested, and lookups only read that map.
 */
#include "DSI/DSIDriverProperties.h"

namespace Varav
{
namespace DSI
{

namespace
{

struct InfoRow
{
    int32_t m_infoType;
    DSIDriverPropertyKey m_key;
};

// A new information type needs a row here and a property stored under its key. Numbers must be
// unique, since emplace keeps the first row and ignores a later duplicate.
constexpr InfoRow DRIVER_INFO_ROWS[] = {
    {116, DSI_ACTIVE_ENVIRONMENTS},        // SQL_ACTIVE_ENVIRONMENTS
    {10021, DSI_ASYNC_MODE},               // SQL_ASYNC_MODE
    {6, DSI_DRIVER_NAME},                  // SQL_DRIVER_NAME
    {77, DSI_DRIVER_ODBC_VER},             // SQL_DRIVER_ODBC_VER
    {7, DSI_DRIVER_VER},                   // SQL_DRIVER_VER
    {84, DSI_FILE_USAGE},                  // SQL_FILE_USAGE
    {152, DSI_ODBC_INTERFACE_CONFORMANCE}, // SQL_ODBC_INTERFACE_CONFORMANCE
    {166, DSI_STANDARD_CLI_CONFORMANCE},   // SQL_STANDARD_CLI_CONFORMANCE
    {10000, DSI_XOPEN_CLI_YEAR},           // SQL_XOPEN_CLI_YEAR
    {10023, DSI_ASYNC_DBC_FUNCTIONS},      // SQL_ASYNC_DBC_FUNCTIONS
};

} // namespace

DSIDriverProperties::DSIDriverProperties()
{
    for (const InfoRow& row : DRIVER_INFO_ROWS)
    {
        m_infoMap.emplace(row.m_infoType, row.m_key);
    }
}

const DSIDriverProperties& DSIDriverProperties::GetInstance()
{
    // Initialization of a local static is thread-safe in C++, and the object is const afterwards,
    // so lookups need no lock.
    static const DSIDriverProperties s_instance;
    return s_instance;
}

bool DSIDriverProperties::MapDriverInfoKeyToDSIDriverPropKey(int32_t in_infoType,
                                                             DSIDriverPropertyKey& out_key) const
{
    std::map<int32_t, DSIDriverPropertyKey>::const_iterator found = m_infoMap.find(in_infoType);
    if (m_infoMap.end() == found)
    {
        // out_key is left untouched, so callers must test the result before using it. Type 6, for
        // example, gives DSI_DRIVER_NAME and true.
        return false;
    }
    out_key = found->second;
    return true;
}

} // namespace DSI
} // namespace Varav
