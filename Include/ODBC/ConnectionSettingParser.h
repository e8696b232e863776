// Reads the connection strings of SQLDriverConnect and SQLBrowseConnect into settings maps and
// writes settings maps back as the strings those functions return. Stateless.
#ifndef VARAV_ODBC_CONNECTIONSETTINGPARSER_H
#define VARAV_ODBC_CONNECTIONSETTINGPARSER_H

#include "DSI/IConnection.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace ODBC
{

class ConnectionSettingParser
{
public:
    // The longest key or value text (in UTF-8 bytes) a connection string may hold.
    static const int MAX_PART_LENGTH = 65535;

    // Adds every pair of in_connectionString to both maps: the unescaped value to
    // out_settings, the value as written (braces kept) to out_raw; keys are stored upper-case
    // and the first occurrence of a key wins. True when DRIVER comes before any DSN. A string
    // that cannot be read throws ODBCInternalException "InvalidConnStr".
    static bool ParseConnectionString(const Support::varav_wstring& in_connectionString,
                                      DSI::DSIConnSettingsMap& out_settings,
                                      DSI::DSIConnSettingsMap& out_raw);

    // KEY=value; for every entry, DRIVER (in_isDriverFirst) or DSN written first.
    static Support::varav_wstring BuildConnectionString(const DSI::DSIConnSettingsMap& in_settings,
                                                        bool in_isDriverFirst);

    // The browse-connect form: [*]KEY[:Label]=value or {v1,v2}; for every entry.
    static Support::varav_wstring BuildConnectionString(const DSI::DSIConnSettingRequestMap& in_settings);

    // The value as it must be written in a connection string: "}" doubled, braces around it
    // when it holds a character that would end or confuse a pair.
    static Support::varav_wstring FormatAttrValue(const Support::varav_wstring& in_value);
};

} // namespace ODBC
} // namespace Varav

#endif
