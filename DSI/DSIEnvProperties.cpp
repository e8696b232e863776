/*
 * Translates ODBC environment attribute numbers and environment information types into environment
 * property keys. Both tables are loaded into maps once, when the shared instance is first
 * requested, and both public lookups go through the same helper.
 */
#include "DSI/DSIEnvProperties.h"

namespace Varav
{
namespace DSI
{

namespace
{

struct EnvRow
{
    int32_t m_number;
    DSIEnvPropertyKey m_key;
};

constexpr EnvRow ENV_ATTRIBUTE_ROWS[] = {
    {10001, DSI_ENV_OUTPUT_NTS},            // SQL_ATTR_OUTPUT_NTS
    {200, DSI_ENV_ODBC_VERSION},            // SQL_ATTR_ODBC_VERSION
    {203, DSI_ENV_APPLICATION_KEY},         // SQL_ATTR_APPLICATION_KEY
    {204, DSI_ENV_PRIVATE_DRIVER_LOCATION}, // SQL_ATTR_PRIVATE_DRIVER_LOCATION
};

// Kept apart from the attributes because the two sets of numbers are independent: 0 here is an
// information type, and the same number may mean something else as an attribute.
constexpr EnvRow ENV_INFO_ROWS[] = {
    {0, DSI_ENV_MAX_DRIVER_CONNECTIONS}, // SQL_MAX_DRIVER_CONNECTIONS
};

// On a miss out_key keeps its old value and the result is false. For example, 200 in the attribute
// map gives DSI_ENV_ODBC_VERSION, while 201 is not found.
bool Lookup(const std::map<int32_t, DSIEnvPropertyKey>& in_map, int32_t in_number, DSIEnvPropertyKey& out_key)
{
    std::map<int32_t, DSIEnvPropertyKey>::const_iterator found = in_map.find(in_number);
    if (in_map.end() == found)
    {
        return false;
    }
    out_key = found->second;
    return true;
}

} // namespace

DSIEnvProperties::DSIEnvProperties()
{
    for (const EnvRow& row : ENV_ATTRIBUTE_ROWS)
    {
        m_attributeMap.emplace(row.m_number, row.m_key);
    }
    for (const EnvRow& row : ENV_INFO_ROWS)
    {
        m_infoMap.emplace(row.m_number, row.m_key);
    }
}

const DSIEnvProperties& DSIEnvProperties::GetInstance()
{
    // Built on first use under the language's thread-safe static initialization and const from
    // then on, so concurrent lookups need no lock.
    static const DSIEnvProperties s_instance;
    return s_instance;
}

bool DSIEnvProperties::MapEnvAttrKeyToDSIEnvPropKey(int32_t in_attribute, DSIEnvPropertyKey& out_key) const
{
    return Lookup(m_attributeMap, in_attribute, out_key);
}

bool DSIEnvProperties::MapEnvInfoKeyToDSIEnvPropKey(int32_t in_infoType, DSIEnvPropertyKey& out_key) const
{
    return Lookup(m_infoMap, in_infoType, out_key);
}

} // namespace DSI
} // namespace Varav
