// What an application sees when it prepares SQL on a seeded test-store connection through
// unixODBC: the builders' refusals (SQLPrepare fails, SQLGetDiagRec gives the SQLSTATE and a
// message naming the parameters) and, for a statement that builds, HYC00 from the executor that
// does not run statements yet. Also how SQL_IDENTIFIER_CASE (IdentifierCase=3 or 4) and delimited
// names decide which names match. The driver library, the work folder and the corpus seed come
// from the environment (VARAV_TEST_DRIVER, VARAV_TEST_WORK, VARAV_TEST_SEED).
#include "AEBuilder/AEBuildErrorCases.h"
#include "AEBuilder/AEIdentifierCaseCases.h"

#include <sql.h>
#include <sqlext.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace
{

std::string PrepareErrorsEnvironment(const char* in_name)
{
    const char* value = std::getenv(in_name);
    return (nullptr == value) ? std::string() : std::string(value);
}

void PrepareErrorsWrite(const std::string& in_path, const std::string& in_text)
{
    std::ofstream output(in_path, std::ios::trunc);
    output << in_text;
}

// The outcome of SQLPrepare: its return code and the first diagnostic record.
struct PrepareOutcome
{
    SQLRETURN m_rc = SQL_SUCCESS;
    std::string m_state;
    std::string m_message;
};

class PrepareErrorsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const std::string folder = PrepareErrorsEnvironment("VARAV_TEST_WORK");
        mkdir(folder.c_str(), 0700);
        PrepareErrorsWrite(folder + "/odbcinst.ini",
                           "[VaravTestDriver]\nDriver=" + PrepareErrorsEnvironment("VARAV_TEST_DRIVER") +
                               "\n");
        PrepareErrorsWrite(folder + "/odbc.ini",
                           "[VaravSeeded]\nDriver=VaravTestDriver\nSERVER=local\nSEED=" +
                               PrepareErrorsEnvironment("VARAV_TEST_SEED") + "\n");
        PrepareErrorsWrite(folder + "/varav.ini",
                           "[Driver]\nANSIENCODING=UTF-8\nLogLevel=0\nLogPath=" + folder + "\n");
        setenv("ODBCSYSINI", folder.c_str(), 1);
        setenv("ODBCINSTINI", "odbcinst.ini", 1);
        setenv("ODBCINI", (folder + "/odbc.ini").c_str(), 1);
        setenv("KOLVOINI", (folder + "/varav.ini").c_str(), 1);
    }

    void SetUp() override
    {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_environment);
        SQLSetEnvAttr(m_environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_environment, &m_connection);
    }

    void TearDown() override
    {
        if (SQL_NULL_HSTMT != m_statement)
        {
            SQLFreeHandle(SQL_HANDLE_STMT, m_statement);
        }
        if (m_connected)
        {
            SQLDisconnect(m_connection);
        }
        SQLFreeHandle(SQL_HANDLE_DBC, m_connection);
        SQLFreeHandle(SQL_HANDLE_ENV, m_environment);
    }

    // Connects to the seeded data source with the extra keys; false when it failed.
    bool Connect(const std::string& in_keys)
    {
        const std::string text = "DSN=VaravSeeded;UID=tester;PWD=secret;" + in_keys;
        const SQLRETURN rc = SQLDriverConnect(m_connection, nullptr,
                                              reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())),
                                              SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
        m_connected = SQL_SUCCEEDED(rc);
        if (m_connected)
        {
            SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &m_statement);
        }
        return m_connected;
    }

    PrepareOutcome Prepare(const std::string& in_sql)
    {
        PrepareOutcome outcome;
        outcome.m_rc =
            SQLPrepare(m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_sql.c_str())), SQL_NTS);
        SQLCHAR state[6] = {0};
        SQLCHAR message[2048] = {0};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (SQL_SUCCEEDED(SQLGetDiagRec(SQL_HANDLE_STMT, m_statement, 1, state, &native, message,
                                        static_cast<SQLSMALLINT>(sizeof(message)), &length)))
        {
            outcome.m_state = reinterpret_cast<const char*>(state);
            outcome.m_message = reinterpret_cast<const char*>(message);
        }
        return outcome;
    }

    SQLHENV m_environment = SQL_NULL_HENV;
    SQLHDBC m_connection = SQL_NULL_HDBC;
    SQLHSTMT m_statement = SQL_NULL_HSTMT;
    bool m_connected = false;
};

TEST_F(PrepareErrorsTest, EveryRefusalReachesTheApplicationWithItsStateAndNames)
{
    ASSERT_TRUE(Connect(""));
    for (const Varav::Tests::AEBuildTest::AEBuildErrorCase& c : Varav::Tests::AEBuildTest::kAEBuildErrorCases)
    {
        SCOPED_TRACE(c.m_sql);
        const PrepareOutcome outcome = Prepare(c.m_sql);
        EXPECT_EQ(SQL_ERROR, outcome.m_rc);
        EXPECT_EQ(c.m_state, outcome.m_state) << outcome.m_message;
        if (!c.m_anyParams)
        {
            for (const char* param : c.m_params)
            {
                EXPECT_NE(std::string::npos, outcome.m_message.find(param)) << outcome.m_message;
            }
        }
    }
}

// A statement that builds goes on to the executor, which refuses it with HYC00 until statements
// run; the same statement handle then prepares a refused one with that one's state.
TEST_F(PrepareErrorsTest, AStatementThatBuildsStopsAtTheExecutor)
{
    ASSERT_TRUE(Connect(""));
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_EQ("HYC00", Prepare("SELECT NAME FROM PEOPLE WHERE AGE > 30 ORDER BY 1").m_state);
        EXPECT_EQ("42S22", Prepare("SELECT NOSUCH FROM PEOPLE").m_state);
    }
}

TEST_F(PrepareErrorsTest, IdentifierCaseDecidesWhichNamesMatch)
{
    for (const bool sensitive : {true, false})
    {
        SCOPED_TRACE(sensitive ? "IdentifierCase=3" : "IdentifierCase=4");
        ASSERT_TRUE(Connect(sensitive ? "IdentifierCase=3" : "IdentifierCase=4"));
        SQLUSMALLINT identifierCase = 0;
        SQLGetInfo(m_connection, SQL_IDENTIFIER_CASE, &identifierCase, sizeof(identifierCase), nullptr);
        EXPECT_EQ(sensitive ? SQL_IC_SENSITIVE : SQL_IC_MIXED, identifierCase);
        for (const Varav::Tests::AEBuildTest::AEIdentifierCaseCase& row :
             Varav::Tests::AEBuildTest::kAEIdentifierCaseCases)
        {
            SCOPED_TRACE(row.m_sql);
            const PrepareOutcome outcome = Prepare(row.m_sql);
            EXPECT_EQ(sensitive ? row.m_sensitive : row.m_mixed, outcome.m_state) << outcome.m_message;
        }
        SQLFreeHandle(SQL_HANDLE_STMT, m_statement);
        m_statement = SQL_NULL_HSTMT;
        SQLDisconnect(m_connection);
        m_connected = false;
    }
}

} // namespace
