// What an application sees when it prepares SQL on a seeded test-store connection through
// unixODBC: the builders' refusals (SQLPrepare fails, SQLGetDiagRec gives the SQLSTATE and a
// message naming the parameters) and, for a statement that builds, a prepared statement that runs
// (a query) or is refused with HYC00 (the statements that do not run yet), with the built tree in the tree log ("AETree.log",
// written at trace level when the engine's property 4 asks for it). Also how SQL_IDENTIFIER_CASE
// (IdentifierCase=3 or 4) and delimited names decide which names match. The driver library, the work folder
// and the corpus seed come from the environment (VARAV_TEST_DRIVER, VARAV_TEST_WORK, VARAV_TEST_SEED).
#include "AEBuilder/AEBuildErrorCases.h"
#include "AEBuilder/AEBuildTreeCases.h"
#include "AEBuilder/AEIdentifierCaseCases.h"

#include "SeededOdbcSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace SeededOdbc = Varav::Tests::SeededOdbc;

class PrepareTest : public ::testing::Test, protected SeededOdbc::Session
{
protected:
    static void SetUpTestSuite()
    {
        // Trace level, so that the tree log is written when a connection asks for it.
        SeededOdbc::RegisterSeeded(6);
    }

    // Connects to the seeded data source with the extra keys; false when it failed.
    bool ConnectSeeded(const std::string& in_keys)
    {
        return SQL_SUCCEEDED(Connect("DSN=VaravSeeded;" + in_keys));
    }

    // What a statement that builds gives: "runs" when SQLPrepare and SQLExecute succeed (the
    // cursor is closed again); the state of the first refusal otherwise.
    std::string PrepareAndExecute(const std::string& in_sql)
    {
        const SeededOdbc::Diagnostic prepared = Prepare(in_sql);
        if (!SQL_SUCCEEDED(prepared.m_rc))
        {
            return prepared.m_state;
        }
        // Every parameter is sent as NULL, so that the execution is asked for.
        SQLSMALLINT params = 0;
        SQLNumParams(m_statement, &params);
        SQLFreeStmt(m_statement, SQL_RESET_PARAMS);
        m_nullIndicators.assign(static_cast<size_t>(params), SQL_NULL_DATA);
        for (SQLUSMALLINT param = 1; param <= static_cast<SQLUSMALLINT>(params); ++param)
        {
            SQLBindParameter(m_statement, param, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0, nullptr, 0,
                             &m_nullIndicators[param - 1]);
        }
        const SeededOdbc::Diagnostic executed = Outcome(SQLExecute(m_statement));
        if (!SQL_SUCCEEDED(executed.m_rc))
        {
            return executed.m_state;
        }
        SQLCloseCursor(m_statement);
        return "runs";
    }

    std::vector<SQLLEN> m_nullIndicators;
};

TEST_F(PrepareTest, EveryRefusalReachesTheApplicationWithItsStateAndNames)
{
    // DROP TABLE switched off, as in the in-process table.
    ASSERT_TRUE(ConnectSeeded("DropTable=0"));
    for (const Varav::Tests::AEBuildTest::AEBuildErrorCase& c : Varav::Tests::AEBuildTest::kAEBuildErrorCases)
    {
        SCOPED_TRACE(c.m_sql);
        const SeededOdbc::Diagnostic outcome = Prepare(c.m_sql);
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

// A statement that builds is prepared and runs; once its cursor is closed, the same statement
// handle prepares a refused one with that one's state, and then the first one again.
TEST_F(PrepareTest, AStatementThatBuildsRunsAndTheHandleServesTheNext)
{
    ASSERT_TRUE(ConnectSeeded(""));
    for (int round = 0; round < 2; ++round)
    {
        const SeededOdbc::Diagnostic prepared = Prepare("SELECT NAME FROM PEOPLE WHERE AGE > 30 ORDER BY 1");
        EXPECT_EQ(SQL_SUCCESS, prepared.m_rc) << prepared.m_state << " " << prepared.m_message;
        const SeededOdbc::Diagnostic executed = Outcome(SQLExecute(m_statement));
        EXPECT_EQ(SQL_SUCCESS, executed.m_rc) << executed.m_state << " " << executed.m_message;
        EXPECT_TRUE(SQL_SUCCEEDED(SQLFetch(m_statement)));
        EXPECT_EQ(SQL_SUCCESS, SQLCloseCursor(m_statement));
        EXPECT_EQ("42S22", Prepare("SELECT NOSUCH FROM PEOPLE").m_state);
    }
}

TEST_F(PrepareTest, IdentifierCaseDecidesWhichNamesMatch)
{
    for (const bool sensitive : {true, false})
    {
        SCOPED_TRACE(sensitive ? "IdentifierCase=3" : "IdentifierCase=4");
        ASSERT_TRUE(ConnectSeeded(sensitive ? "IdentifierCase=3" : "IdentifierCase=4"));
        SQLUSMALLINT identifierCase = 0;
        SQLGetInfo(m_connection, SQL_IDENTIFIER_CASE, &identifierCase, sizeof(identifierCase), nullptr);
        EXPECT_EQ(sensitive ? SQL_IC_SENSITIVE : SQL_IC_MIXED, identifierCase);
        for (const Varav::Tests::AEBuildTest::AEIdentifierCaseCase& row :
             Varav::Tests::AEBuildTest::kAEIdentifierCaseCases)
        {
            SCOPED_TRACE(row.m_sql);
            EXPECT_EQ(sensitive ? row.m_sensitive : row.m_mixed, PrepareAndExecute(row.m_sql));
        }
        Disconnect();
    }
}

// The outline of the last tree in the tree log: the lines after its last stage line.
std::string PrepareLastLoggedTree()
{
    std::ifstream file(SeededOdbc::Environment("VARAV_TEST_WORK") + "/AETree.log");
    std::stringstream content;
    content << file.rdbuf();
    const std::string text = content.str();
    const std::string stage = "Pre-Optimize ==========================================================\n";
    const std::string::size_type last = text.rfind(stage);
    return (std::string::npos == last) ? std::string() : text.substr(last + stage.size());
}

// The table's outline without the details that the tree log does not write (" {...}").
std::string PrepareLoggedOutline(const std::string& in_outline)
{
    std::string outline;
    std::istringstream lines(in_outline);
    for (std::string line; std::getline(lines, line);)
    {
        const std::string::size_type details = line.rfind(" {");
        if ((std::string::npos != details) && ('}' == line.back()))
        {
            line.erase(details);
        }
        outline += line + "\n";
    }
    return outline;
}

// What running a statement of the tree table gives: queries run, except the few whose execution is
// refused (a row value: 42000; EXCEPT: HYC00); other statements are refused with HYC00.
std::string ExpectedRun(const Varav::Tests::AEBuildTest::AEBuildTreeCase& in_case)
{
    const std::string sql(in_case.m_sql);
    if (0 != std::string(in_case.m_outline).find("AEQuery"))
    {
        return "HYC00";
    }
    if (std::string::npos != sql.find("EXCEPT"))
    {
        return "HYC00";
    }
    if (std::string::npos != sql.find(") = ("))
    {
        return "42000";
    }
    return "runs";
}

// A statement that builds is prepared, and a query runs (other statements are refused with HYC00
// as they do not run yet); the tree it was built into is in the tree log, as the in-process table
// has it.
TEST_F(PrepareTest, TheTreeTableReachesTheTreeLog)
{
    std::string connectedWith = "none";
    for (const Varav::Tests::AEBuildTest::AEBuildTreeCase& c : Varav::Tests::AEBuildTest::kAEBuildTreeCases)
    {
        if (nullptr == c.m_outline)
        {
            continue;
        }
        SCOPED_TRACE(c.m_sql);
        // "engine.5=N" in the table is the connection key "Engine.5=N".
        const std::string keys =
            "Engine.4=1;" + ((nullptr == c.m_settings) ? std::string() : "E" + std::string(c.m_settings + 1));
        if (keys != connectedWith)
        {
            Disconnect();
            ASSERT_TRUE(ConnectSeeded(keys));
            connectedWith = keys;
        }
        EXPECT_EQ(ExpectedRun(c), PrepareAndExecute(c.m_sql));
        EXPECT_EQ(PrepareLoggedOutline(c.m_outline), PrepareLastLoggedTree());
    }
}

} // namespace
