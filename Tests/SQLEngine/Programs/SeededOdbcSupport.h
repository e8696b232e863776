// What the programs that reach the test data store through unixODBC share: the driver and data
// sources registered in a work folder, the first diagnostic record of a handle, a column as
// SQLDescribeCol and SQLColAttribute describe it, a connection with one statement handle, and a
// statement canceled from another thread.
#ifndef VARAV_TESTS_SQLENGINE_PROGRAMS_SEEDEDODBCSUPPORT_H
#define VARAV_TESTS_SQLENGINE_PROGRAMS_SEEDEDODBCSUPPORT_H

#include <sql.h>
#include <sqlext.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace Varav
{
namespace Tests
{
namespace SeededOdbc
{

// The value of the environment variable, "" when it is not set.
inline std::string Environment(const char* in_name)
{
    const char* value = std::getenv(in_name);
    return (nullptr == value) ? std::string() : std::string(value);
}

// Writes the file anew; false when it could not be written.
inline bool WriteFile(const std::string& in_path, const std::string& in_text)
{
    std::ofstream output(in_path, std::ios::trunc);
    output << in_text;
    return static_cast<bool>(output);
}

// Makes the work folder, registers the driver library as "VaravTestDriver" and the data sources
// (odbc.ini's text) there, writes the driver's settings with the log level and points unixODBC
// and the driver at them; false when a file could not be written.
inline bool Register(const std::string& in_folder,
                     const std::string& in_driver,
                     const std::string& in_dataSources,
                     int in_logLevel)
{
    mkdir(in_folder.c_str(), 0700);
    const bool written =
        WriteFile(in_folder + "/odbcinst.ini", "[VaravTestDriver]\nDriver=" + in_driver + "\n") &&
        WriteFile(in_folder + "/odbc.ini", in_dataSources) &&
        WriteFile(in_folder + "/varav.ini",
                  "[Driver]\nANSIENCODING=UTF-8\nLogLevel=" + std::to_string(in_logLevel) +
                      "\nLogPath=" + in_folder + "\n");
    setenv("ODBCSYSINI", in_folder.c_str(), 1);
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
    setenv("ODBCINI", (in_folder + "/odbc.ini").c_str(), 1);
    setenv("KOLVOINI", (in_folder + "/varav.ini").c_str(), 1);
    return written;
}

// Registers the data source "VaravSeeded" over the seed of the test's environment (the work
// folder VARAV_TEST_WORK, the driver VARAV_TEST_DRIVER, the seed VARAV_TEST_SEED), with the log
// level; false when a file could not be written.
inline bool RegisterSeeded(int in_logLevel)
{
    return Register(Environment("VARAV_TEST_WORK"), Environment("VARAV_TEST_DRIVER"),
                    "[VaravSeeded]\nDriver=VaravTestDriver\nSERVER=local\nSEED=" +
                        Environment("VARAV_TEST_SEED") + "\n",
                    in_logLevel);
}

// A return code and the first diagnostic record after it ("" when there is none).
struct Diagnostic
{
    SQLRETURN m_rc = SQL_SUCCESS;
    std::string m_state;
    std::string m_message;
};

// The first diagnostic record of the handle.
inline Diagnostic FirstDiagnostic(SQLSMALLINT in_type, SQLHANDLE in_handle)
{
    SQLCHAR state[6] = {0};
    SQLCHAR message[2048] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    Diagnostic diagnostic;
    if (SQL_SUCCEEDED(SQLGetDiagRec(in_type, in_handle, 1, state, &native, message,
                                    static_cast<SQLSMALLINT>(sizeof(message)), &length)))
    {
        diagnostic.m_state = reinterpret_cast<const char*>(state);
        diagnostic.m_message = reinterpret_cast<const char*>(message);
    }
    return diagnostic;
}

// A column of the current result as SQLDescribeCol describes it, with SQLColAttribute's
// SQL_DESC_UNSIGNED (m_unsigned keeps the value given when that fails).
struct ColumnDescription
{
    SQLRETURN m_rc = SQL_SUCCESS;
    std::string m_name;
    SQLSMALLINT m_type = 0;
    SQLULEN m_size = 0;
    SQLSMALLINT m_digits = 0;
    SQLSMALLINT m_nullable = 0;
    SQLLEN m_unsigned = 0;
};

inline ColumnDescription DescribeColumn(SQLHSTMT in_statement, SQLUSMALLINT in_column, SQLLEN in_unsigned)
{
    ColumnDescription description;
    SQLCHAR name[256] = {0};
    SQLSMALLINT nameLength = 0;
    description.m_rc = SQLDescribeCol(in_statement, in_column, name, static_cast<SQLSMALLINT>(sizeof(name)),
                                      &nameLength, &description.m_type, &description.m_size,
                                      &description.m_digits, &description.m_nullable);
    description.m_name = reinterpret_cast<const char*>(name);
    description.m_unsigned = in_unsigned;
    SQLColAttribute(in_statement, in_column, SQL_DESC_UNSIGNED, nullptr, 0, nullptr, &description.m_unsigned);
    return description;
}

// The name the data source gives a column's SQL type ("WLONGVARCHAR"), for what SQLDescribeCol
// and SQLDescribeParam give as a code; "TYPE<code>" for a code without one.
inline std::string SqlTypeName(SQLSMALLINT in_type)
{
    struct TypeName
    {
        SQLSMALLINT m_type;
        const char* m_name;
    };
    static const TypeName kNames[] = {
        {SQL_CHAR, "CHAR"},
        {SQL_VARCHAR, "VARCHAR"},
        {SQL_LONGVARCHAR, "LONGVARCHAR"},
        {SQL_WCHAR, "WCHAR"},
        {SQL_WVARCHAR, "WVARCHAR"},
        {SQL_WLONGVARCHAR, "WLONGVARCHAR"},
        {SQL_BIT, "BIT"},
        {SQL_TINYINT, "TINYINT"},
        {SQL_SMALLINT, "SMALLINT"},
        {SQL_INTEGER, "INTEGER"},
        {SQL_BIGINT, "BIGINT"},
        {SQL_REAL, "REAL"},
        {SQL_FLOAT, "FLOAT"},
        {SQL_DOUBLE, "DOUBLE"},
        {SQL_DECIMAL, "DECIMAL"},
        {SQL_NUMERIC, "NUMERIC"},
        {SQL_BINARY, "BINARY"},
        {SQL_VARBINARY, "VARBINARY"},
        {SQL_LONGVARBINARY, "LONGVARBINARY"},
        {SQL_TYPE_DATE, "TYPE_DATE"},
        {SQL_TYPE_TIME, "TYPE_TIME"},
        {SQL_TYPE_TIMESTAMP, "TYPE_TIMESTAMP"},
        {SQL_GUID, "GUID"},
    };
    for (const TypeName& entry : kNames)
    {
        if (entry.m_type == in_type)
        {
            return entry.m_name;
        }
    }
    return "TYPE" + std::to_string(in_type);
}

// A name as the programs' tables write it: in double quotes, a quote in it doubled, when it has
// blanks or quotes; as it is otherwise.
inline std::string ShownName(const std::string& in_name)
{
    if (std::string::npos == in_name.find_first_of(" \""))
    {
        return in_name;
    }
    std::string quoted = "\"";
    for (const char c : in_name)
    {
        quoted += ('"' == c) ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

// An ODBC 3 environment and a connection handle for a test's life, and a statement handle while
// connected.
class Session
{
public:
    Session() { Open(); }
    ~Session() { Close(); }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Allocates the environment and the connection handle.
    void Open()
    {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_environment);
        SQLSetEnvAttr(m_environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_environment, &m_connection);
    }

    // Disconnects and frees the handles.
    void Close()
    {
        Disconnect();
        if (SQL_NULL_HDBC != m_connection)
        {
            SQLFreeHandle(SQL_HANDLE_DBC, m_connection);
            m_connection = SQL_NULL_HDBC;
        }
        if (SQL_NULL_HENV != m_environment)
        {
            SQLFreeHandle(SQL_HANDLE_ENV, m_environment);
            m_environment = SQL_NULL_HENV;
        }
    }

    // Frees the statement handle and disconnects.
    void Disconnect()
    {
        if (SQL_NULL_HSTMT != m_statement)
        {
            SQLFreeHandle(SQL_HANDLE_STMT, m_statement);
            m_statement = SQL_NULL_HSTMT;
        }
        if (m_connected)
        {
            SQLDisconnect(m_connection);
            m_connected = false;
        }
    }

    // Connects as the test user with the keys after the login and allocates the statement handle
    // when that succeeded; the outcome of SQLDriverConnect.
    SQLRETURN Connect(const std::string& in_keys)
    {
        const std::string text = "UID=tester;PWD=secret;" + in_keys;
        const SQLRETURN rc = SQLDriverConnect(m_connection, nullptr,
                                              reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())),
                                              SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
        m_connected = SQL_SUCCEEDED(rc);
        if (m_connected)
        {
            SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &m_statement);
        }
        return rc;
    }

    // The return code and the first diagnostic record of the statement handle after it.
    Diagnostic Outcome(SQLRETURN in_rc)
    {
        Diagnostic outcome = FirstDiagnostic(SQL_HANDLE_STMT, m_statement);
        outcome.m_rc = in_rc;
        return outcome;
    }

    // The outcome of SQLPrepare of the text.
    Diagnostic Prepare(const std::string& in_sql)
    {
        return Outcome(
            SQLPrepare(m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_sql.c_str())), SQL_NTS));
    }

    SQLHENV m_environment = SQL_NULL_HENV;
    SQLHDBC m_connection = SQL_NULL_HDBC;
    SQLHSTMT m_statement = SQL_NULL_HSTMT;
    bool m_connected = false;
};

// Cancels a statement from another thread again and again, from a first pause on, until Stop (or
// the end of its scope): a cancel that comes before the statement runs has nothing to stop, so one
// alone could be lost. The first pause lets the execution get under way (it is stopped all the
// same when it has not); the pauses between cancels only spare the processor. A cancel that comes
// after the canceled call returned clears the statement's records, as every call does: the caller
// takes that call's failure without a record for HY008.
class RepeatedCancel
{
public:
    RepeatedCancel(SQLHSTMT in_statement, std::chrono::milliseconds in_firstPause) : m_isOver(false)
    {
        m_thread = std::thread(
            [this, in_statement, in_firstPause]()
            {
                std::this_thread::sleep_for(in_firstPause);
                while (!m_isOver)
                {
                    SQLCancel(in_statement);
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            });
    }

    ~RepeatedCancel() { Stop(); }

    void Stop()
    {
        m_isOver = true;
        if (m_thread.joinable())
        {
            m_thread.join();
        }
    }

    RepeatedCancel(const RepeatedCancel&) = delete;
    RepeatedCancel& operator=(const RepeatedCancel&) = delete;

private:
    std::atomic<bool> m_isOver;
    std::thread m_thread;
};

} // namespace SeededOdbc
} // namespace Tests
} // namespace Varav

#endif
