// One unixODBC connection to the production driver for the end-to-end tests: connect with a
// DSN-less string (or a DSN), run statements, read every cell as text, and read diagnostics as
// "SQLSTATE message" lines. Failures of the helper itself are test failures, never crashes.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

namespace Varav
{
namespace EndToEnd
{

// A NULL cell reads as this text.
extern const char* const NULL_CELL;

class OdbcTestConnection
{
public:
    OdbcTestConnection();
    ~OdbcTestConnection();

    OdbcTestConnection(const OdbcTestConnection&) = delete;
    OdbcTestConnection& operator=(const OdbcTestConnection&) = delete;

    // "DRIVER=<production library>;Host=127.0.0.1;Port=<port of url>" plus the extra keys
    // ("Key=Value;..." without a leading separator).
    static std::string ConnectionString(const std::string& url, const std::string& extraKeys = "");

    // SQLDriverConnect without prompting; the return code. The login time-out applies when
    // not negative.
    SQLRETURN Connect(const std::string& connectionString, long loginTimeoutSeconds = -1);

    SQLRETURN Disconnect();

    // A fresh statement on the connection (freed with the connection or by the caller).
    SQLHSTMT NewStatement();

    // Runs the text on a new statement and reads every row as text: rows of cells.
    // Throws std::runtime_error with the diagnostics when a call fails.
    std::vector<std::vector<std::string>> Query(const std::string& sql);

    // Runs the text on a new statement; the SQLRowCount afterwards (throws as Query).
    SQLLEN Run(const std::string& sql);

    // What the execution returned, the SQLRowCount and the SQLMoreResults after it, with
    // SQLExecDirect or with SQLPrepare and SQLExecute. Throws when the prepare fails or the
    // execution returns SQL_ERROR.
    struct Outcome
    {
        SQLRETURN execute;
        SQLLEN count;
        SQLRETURN moreResults;
    };
    Outcome Execute(const std::string& sql, bool prepared);

    // The diagnostics of a handle, "SQLSTATE message" each.
    static std::vector<std::string> Diagnostics(SQLSMALLINT handleType, SQLHANDLE handle);
    // The first SQLSTATE of a handle, "" without a record.
    static std::string FirstState(SQLSMALLINT handleType, SQLHANDLE handle);

    // Every remaining row of an executed statement, cells read with SQLGetData as UTF-8 text.
    static std::vector<std::vector<std::string>> FetchAll(SQLHSTMT statement);

    SQLHENV Environment() const { return m_environment; }
    SQLHDBC Handle() const { return m_connection; }

private:
    SQLHENV m_environment;
    SQLHDBC m_connection;
    bool m_connected;
};

} // namespace EndToEnd
} // namespace Varav
