/*
 * Owns one ODBC environment and one connection handle, and turns failed calls into
 * std::runtime_error with the diagnostic records in the text. Connect and Disconnect return the
 * raw code instead, so a caller can examine a refused login. Query, Run and Execute get a
 * statement from NewStatement, run the text on it and free it on both the normal and the throwing
 * path; Query collects its rows through FetchAll. NewStatement needs a connected handle, so
 * Connect has to succeed first.
 */
#include "Odbc/OdbcTestConnection.h"

#include <stdexcept>

namespace Varav
{
namespace EndToEnd
{

const char* const NULL_CELL = "<NULL>";

namespace
{

// Takes the text between the last colon and the slash after it: "host:8765/path" has them at 4 and
// 9, so substr(5, 4) gives "8765".
std::string PortOf(const std::string& url)
{
    const size_t colon = url.rfind(':');
    // Searching from the colon passes over the slashes of the scheme; with no later slash the port
    // runs to the end.
    const size_t slash = url.find('/', colon);
    return url.substr(colon + 1, (std::string::npos == slash) ? std::string::npos : slash - colon - 1);
}

// The handle has to be the one that holds the records of the failed call, which for an allocation
// is the parent handle.
void Check(SQLRETURN code, SQLSMALLINT handleType, SQLHANDLE handle, const std::string& what)
{
    // SQL_NO_DATA passes because ODBC 3 returns it for an UPDATE or DELETE that matched no row.
    if (SQL_SUCCEEDED(code) || (SQL_NO_DATA == code))
    {
        return;
    }
    std::string text = what + " returned " + std::to_string(code);
    // The records are read here, before a catch block frees the statement, because they go away
    // with the handle.
    for (const std::string& line : OdbcTestConnection::Diagnostics(handleType, handle))
    {
        text += "; " + line;
    }
    throw std::runtime_error(text);
}

} // namespace

OdbcTestConnection::OdbcTestConnection()
    : m_environment(SQL_NULL_HENV), m_connection(SQL_NULL_HDBC), m_connected(false)
{
    // The ODBC version must be set before a connection handle is allocated on the environment. The
    // || chain keeps this order and stops at the first failure.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_environment)) ||
        !SQL_SUCCEEDED(SQLSetEnvAttr(m_environment, SQL_ATTR_ODBC_VERSION,
                                     reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) ||
        !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, m_environment, &m_connection)))
    {
        throw std::runtime_error("unixODBC gave no connection handle");
    }
}

OdbcTestConnection::~OdbcTestConnection()
{
    // A connection handle cannot be freed while it is connected, and the environment cannot be
    // freed before its connection, which fixes the order of these three steps.
    if (m_connected)
    {
        SQLDisconnect(m_connection);
    }
    SQLFreeHandle(SQL_HANDLE_DBC, m_connection);
    SQLFreeHandle(SQL_HANDLE_ENV, m_environment);
}

std::string OdbcTestConnection::ConnectionString(const std::string& url, const std::string& extraKeys)
{
    std::string text = std::string("DRIVER=") + VARAV_DRIVER_LIBRARY + ";Host=127.0.0.1;Port=" + PortOf(url);
    if (!extraKeys.empty())
    {
        text += ";" + extraKeys;
    }
    return text;
}

SQLRETURN OdbcTestConnection::Connect(const std::string& connectionString, long loginTimeoutSeconds)
{
    // Zero is passed on too, and means no time-out in ODBC; a negative value leaves the driver's
    // default.
    if (loginTimeoutSeconds >= 0)
    {
        // The time-out has to be set before connecting. An integer attribute travels in the
        // pointer argument itself, hence the cast through SQLULEN.
        SQLSetConnectAttr(m_connection, SQL_ATTR_LOGIN_TIMEOUT,
                          reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(loginTimeoutSeconds)), 0);
    }
    SQLCHAR out[2048];
    SQLSMALLINT outLength = 0;
    const SQLRETURN code = SQLDriverConnect(m_connection, nullptr, (SQLCHAR*)connectionString.c_str(),
                                            SQL_NTS, out, sizeof(out), &outLength, SQL_DRIVER_NOPROMPT);
    // SQL_SUCCESS_WITH_INFO also counts as connected, so the destructor disconnects after a login
    // with warnings.
    m_connected = SQL_SUCCEEDED(code);
    return code;
}

SQLRETURN OdbcTestConnection::Disconnect()
{
    const SQLRETURN code = SQLDisconnect(m_connection);
    if (SQL_SUCCEEDED(code))
    {
        // After a failed disconnect the flag stays set, and the destructor tries again.
        m_connected = false;
    }
    return code;
}

SQLHSTMT OdbcTestConnection::NewStatement()
{
    SQLHSTMT statement = SQL_NULL_HSTMT;
    // No statement exists yet when this fails, so the diagnostics come from the connection.
    Check(SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &statement), SQL_HANDLE_DBC, m_connection,
          "SQLAllocHandle");
    return statement;
}

std::vector<std::vector<std::string>> OdbcTestConnection::Query(const std::string& sql)
{
    SQLHSTMT statement = NewStatement();
    try
    {
        Check(SQLExecDirect(statement, (SQLCHAR*)sql.c_str(), SQL_NTS), SQL_HANDLE_STMT, statement,
              "SQLExecDirect " + sql);
        // The rows are copied out before the statement, and the cursor with it, is freed.
        std::vector<std::vector<std::string>> rows = FetchAll(statement);
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        return rows;
    }
    catch (...)
    {
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        throw;
    }
}

SQLLEN OdbcTestConnection::Run(const std::string& sql)
{
    SQLHSTMT statement = NewStatement();
    // SQLRowCount uses -1 for an unknown count, so -2 shows that the driver wrote no count.
    SQLLEN count = -2;
    try
    {
        Check(SQLExecDirect(statement, (SQLCHAR*)sql.c_str(), SQL_NTS), SQL_HANDLE_STMT, statement,
              "SQLExecDirect " + sql);
        Check(SQLRowCount(statement, &count), SQL_HANDLE_STMT, statement, "SQLRowCount");
    }
    catch (...)
    {
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        throw;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    return count;
}

OdbcTestConnection::Outcome OdbcTestConnection::Execute(const std::string& sql, bool prepared)
{
    SQLHSTMT statement = NewStatement();
    Outcome outcome = {SQL_ERROR, -2, SQL_ERROR};
    try
    {
        if (prepared)
        {
            Check(SQLPrepare(statement, (SQLCHAR*)sql.c_str(), SQL_NTS), SQL_HANDLE_STMT, statement,
                  "SQLPrepare " + sql);
            outcome.execute = SQLExecute(statement);
        }
        else
        {
            outcome.execute = SQLExecDirect(statement, (SQLCHAR*)sql.c_str(), SQL_NTS);
        }
        // Only a failure throws here; SQL_NO_DATA and SQL_SUCCESS_WITH_INFO stay in
        // outcome.execute for the caller to compare.
        Check(outcome.execute, SQL_HANDLE_STMT, statement, "executing " + sql);
        Check(SQLRowCount(statement, &outcome.count), SQL_HANDLE_STMT, statement, "SQLRowCount");
        // This comes after SQLRowCount because it discards the current result. Its code is stored
        // without a check, so an error here reaches the caller as a value.
        outcome.moreResults = SQLMoreResults(statement);
    }
    catch (...)
    {
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        throw;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    return outcome;
}

std::vector<std::string> OdbcTestConnection::Diagnostics(SQLSMALLINT handleType, SQLHANDLE handle)
{
    std::vector<std::string> lines;
    // Diagnostic records count from 1. The loop ends at the first code that is not a success:
    // SQL_NO_DATA after the last record, or SQL_INVALID_HANDLE for a null handle, which gives an
    // empty list.
    for (SQLSMALLINT record = 1;; ++record)
    {
        // Five characters of SQLSTATE and the terminator.
        SQLCHAR state[6] = {0};
        SQLCHAR message[2048] = {0};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(
                SQLGetDiagRec(handleType, handle, record, state, &native, message, sizeof(message), &length)))
        {
            return lines;
        }
        lines.push_back(std::string(reinterpret_cast<char*>(state)) + " " + reinterpret_cast<char*>(message));
    }
}

std::string OdbcTestConnection::FirstState(SQLSMALLINT handleType, SQLHANDLE handle)
{
    const std::vector<std::string> lines = Diagnostics(handleType, handle);
    // Diagnostics puts the SQLSTATE first, so "42S02 no such table" gives "42S02".
    return lines.empty() ? std::string() : lines.front().substr(0, 5);
}

// Reads the cursor to its end and leaves the statement to the caller, who still has to free it.
std::vector<std::vector<std::string>> OdbcTestConnection::FetchAll(SQLHSTMT statement)
{
    SQLSMALLINT columns = 0;
    Check(SQLNumResultCols(statement, &columns), SQL_HANDLE_STMT, statement, "SQLNumResultCols");
    std::vector<std::vector<std::string>> rows;
    for (;;)
    {
        const SQLRETURN code = SQLFetch(statement);
        if (SQL_NO_DATA == code)
        {
            return rows;
        }
        Check(code, SQL_HANDLE_STMT, statement, "SQLFetch after " + std::to_string(rows.size()) + " rows");
        std::vector<std::string> row;
        for (SQLUSMALLINT column = 1; column <= static_cast<SQLUSMALLINT>(columns); ++column)
        {
            std::string cell;
            char buffer[256];
            // A long value arrives in pieces. With 600 bytes the indicator reads 600, 345 and 90
            // on successive calls, and the cell grows by 255, 255 and 90 bytes.
            for (;;)
            {
                SQLLEN indicator = 0;
                const SQLRETURN piece =
                    SQLGetData(statement, column, SQL_C_CHAR, buffer, sizeof(buffer), &indicator);
                if (SQL_NO_DATA == piece)
                {
                    break;
                }
                Check(piece, SQL_HANDLE_STMT, statement, "SQLGetData of column " + std::to_string(column));
                // This test comes before the indicator is used as a length, because SQL_NULL_DATA
                // is negative.
                if (SQL_NULL_DATA == indicator)
                {
                    cell = NULL_CELL;
                    break;
                }
                // SQL_SUCCESS_WITH_INFO can carry other warnings, so the length decides as well:
                // 255 bytes fit beside the terminator, 256 do not.
                const bool truncated =
                    (SQL_SUCCESS_WITH_INFO == piece) &&
                    ((SQL_NO_TOTAL == indicator) || (indicator >= static_cast<SQLLEN>(sizeof(buffer))));
                // A truncated piece fills the buffer except for its last byte, the terminator,
                // which must not enter the cell.
                cell += truncated ? std::string(buffer, sizeof(buffer) - 1)
                                  : std::string(buffer, static_cast<size_t>(indicator));
                if (!truncated)
                {
                    break;
                }
            }
            row.push_back(cell);
        }
        rows.push_back(row);
    }
}

} // namespace EndToEnd
} // namespace Varav
