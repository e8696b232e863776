/*
 * Turns connection and environment attribute numbers into readable names for the log. The two
 * lookups search constant tables, and Log writes one line with a name and a number that the caller
 * passes in, so the caller picks the lookup that fits its handle.
 */
#include "ODBC/AttributeLogNames.h"

#include "Support/ILogger.h"
#include "Support/LogLevel.h"

#include <string>

namespace Varav
{
namespace ODBC
{

namespace
{

struct AttributeName
{
    SQLINTEGER attribute;
    const char* name;
};

// Kept apart from the environment table because numbers overlap: 0 and 10001 stand in both with
// different names.
constexpr AttributeName kConnectionAttributes[] = {
    {0, "SQL_ATTR_QUERY_TIMEOUT"},
    {1, "SQL_ATTR_MAX_ROWS"},
    {4, "SQL_ATTR_ASYNC_ENABLE"},
    {101, "SQL_ATTR_ACCESS_MODE"},
    {102, "SQL_ATTR_AUTOCOMMIT"},
    {103, "SQL_ATTR_LOGIN_TIMEOUT"},
    {108, "SQL_ATTR_TXN_ISOLATION"},
    {109, "SQL_ATTR_CURRENT_CATALOG"},
    {111, "SQL_ATTR_QUIET_MODE"},
    {112, "SQL_ATTR_PACKET_SIZE"},
    {113, "SQL_ATTR_CONNECTION_TIMEOUT"},
    {114, "SQL_ATTR_DISCONNECT_BEHAVIOR"},
    {115, "SQL_ATTR_ANSI_APP"},
    {117, "SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE"},
    {1207, "SQL_ATTR_ENLIST_IN_DTC"},
    {1208, "SQL_ATTR_ENLIST_IN_XA"},
    {1209, "SQL_ATTR_CONNECTION_DEAD"},
    {10001, "SQL_ATTR_AUTO_IPD"},
    {10014, "SQL_ATTR_METADATA_ID"},
};

constexpr AttributeName kEnvironmentAttributes[] = {
    {0, "SQL_MAX_DRIVER_CONNECTIONS"},
    {200, "SQL_ATTR_ODBC_VERSION"},
    {201, "SQL_ATTR_CONNECTION_POOLING"},
    {202, "SQL_ATTR_CP_MATCH"},
    {203, "SQL_ATTR_APPLICATION_KEY"},
    {204, "SQL_ATTR_PRIVATE_DRIVER_LOCATION"},
    {10001, "SQL_ATTR_OUTPUT_NTS"},
};

// The array size is deduced from the table, so new entries need no other change. An unknown number
// yields a fixed text and not null, so the result can go straight to a %s.
template <size_t N> const char* Find(const AttributeName (&in_table)[N], SQLINTEGER in_attribute)
{
    for (const AttributeName& entry : in_table)
    {
        if (entry.attribute == in_attribute)
        {
            return entry.name;
        }
    }
    return "Unknown Attribute";
}

} // namespace

const char* AttributeLogNames::ForConnection(SQLINTEGER in_attribute)
{
    return Find(kConnectionAttributes, in_attribute);
}

const char* AttributeLogNames::ForEnvironment(SQLINTEGER in_attribute)
{
    return Find(kEnvironmentAttributes, in_attribute);
}

void AttributeLogNames::Log(Support::ILogger* in_log, const char* in_className, const char* in_function,
                            const char* in_name, SQLINTEGER in_attribute)
{
    // Tested first, so that no text is built when info messages are off.
    if ((nullptr == in_log) || (Support::LOG_INFO > in_log->GetLogLevel()))
    {
        return;
    }
    // The string made by std::to_string lives until the call ends, which is as long as its c_str()
    // is needed here.
    in_log->LogInfo("Varav::ODBC", in_className, in_function, "Attribute: %s (%s)", in_name,
                    std::to_string(in_attribute).c_str());
}

} // namespace ODBC
} // namespace Varav
