// The test data store with a seed, reached through unixODBC as applications reach it: what a
// seeded connection supports, SQL it runs, seeds
// that cannot be loaded, failures on demand in the engine's tables, and connections without a
// seed still answering the canned statements. The driver library, the work folder and the
// corpus seed come from the environment (VARAV_TEST_DRIVER, VARAV_TEST_WORK, VARAV_TEST_SEED).
#include "SeededOdbcSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace
{

using Varav::Tests::SeededOdbc::Diagnostic;
using Varav::Tests::SeededOdbc::Environment;
using Varav::Tests::SeededOdbc::FirstDiagnostic;
using Varav::Tests::SeededOdbc::WriteFile;

class SeededStoreTest : public ::testing::Test, protected Varav::Tests::SeededOdbc::Session
{
protected:
    static void SetUpTestSuite()
    {
        Varav::Tests::SeededOdbc::Register(
            Environment("VARAV_TEST_WORK"), Environment("VARAV_TEST_DRIVER"),
            "[VaravTest]\nDriver=VaravTestDriver\nDescription=test data store\nSERVER=local\n"
            "[VaravSeeded]\nDriver=VaravTestDriver\nSERVER=local\nSEED=" +
                Environment("VARAV_TEST_SEED") + "\n",
            0);
    }

    // The first column of every row of the current result.
    std::multiset<std::string> Column(SQLUSMALLINT in_column)
    {
        std::multiset<std::string> values;
        while (SQL_SUCCEEDED(SQLFetch(m_statement)))
        {
            SQLCHAR text[512] = {0};
            SQLLEN indicator = 0;
            SQLGetData(m_statement, in_column, SQL_C_CHAR, text, sizeof(text), &indicator);
            values.insert((SQL_NULL_DATA == indicator) ? std::string("NULL")
                                                       : std::string(reinterpret_cast<const char*>(text)));
        }
        SQLCloseCursor(m_statement);
        return values;
    }

    // A query runs and its rows can be read to the end; a statement that changes data (no result
    // columns) runs, on no row (SQL_NO_DATA) when an earlier run changed them already.
    void ExpectRunsOrIsRefused(SQLSMALLINT in_columns, SQLRETURN in_result)
    {
        if (0 == in_columns)
        {
            EXPECT_TRUE((SQL_SUCCESS == in_result) || (SQL_NO_DATA == in_result))
                << in_result << " " << FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_message;
            return;
        }
        EXPECT_EQ(SQL_SUCCESS, in_result) << FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_message;
        SQLRETURN fetched = SQL_SUCCESS;
        while (SQL_SUCCEEDED(fetched = SQLFetch(m_statement)))
        {
        }
        EXPECT_EQ(SQL_NO_DATA, fetched);
        EXPECT_EQ(SQL_SUCCESS, SQLCloseCursor(m_statement));
    }
};

TEST_F(SeededStoreTest, SyntaxErrorIsRefusedWith42000AndMarked)
{
    ASSERT_TRUE(SQL_SUCCEEDED(Connect("DSN=VaravSeeded")));
    EXPECT_EQ(
        SQL_ERROR,
        SQLPrepare(m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>("SELECT FROM WHERE")), SQL_NTS));
    const Diagnostic diagnostic = FirstDiagnostic(SQL_HANDLE_STMT, m_statement);
    EXPECT_EQ("42000", diagnostic.m_state);
    EXPECT_NE(std::string::npos, diagnostic.m_message.find("<<< ??? >>>")) << diagnostic.m_message;
}

// Statements that build prepare and describe their results; queries and statements that change
// data run.
TEST_F(SeededStoreTest, ValidSqlPreparesAndRuns)
{
    ASSERT_TRUE(SQL_SUCCEEDED(Connect("DSN=VaravSeeded")));
    struct Case
    {
        const char* m_sql;
        // The number of result columns; 0: a row count.
        SQLSMALLINT m_columns;
    };
    const Case kCases[] = {
        {"SELECT ID, NAME FROM PEOPLE WHERE AGE > 30", 2},
        {"SELECT * FROM STORE.\"My Table\"", 3},
        {"SELECT ID FROM PEOPLE UNION SELECT DEPT_ID FROM DEPTS ORDER BY 1", 1},
        {"VALUES (1, 'a'), (2, 'b')", 2},
        {"DELETE FROM PEOPLE WHERE ID = 1", 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        const SQLRETURN prepared =
            SQLPrepare(m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(c.m_sql)), SQL_NTS);
        const Diagnostic diagnostic = FirstDiagnostic(SQL_HANDLE_STMT, m_statement);
        if (SQL_SUCCESS == prepared)
        {
            SQLSMALLINT columns = -1;
            EXPECT_EQ(SQL_SUCCESS, SQLNumResultCols(m_statement, &columns));
            EXPECT_EQ(c.m_columns, columns);
            ExpectRunsOrIsRefused(c.m_columns, SQLExecute(m_statement));
        }
        else
        {
            // A statement kind the builders do not build yet.
            EXPECT_EQ(SQL_ERROR, prepared);
            EXPECT_EQ("HYC00", diagnostic.m_state) << diagnostic.m_message;
        }
        ExpectRunsOrIsRefused(c.m_columns, SQLExecDirect(m_statement,
                                                         reinterpret_cast<SQLCHAR*>(const_cast<char*>(c.m_sql)),
                                                         SQL_NTS));
    }
    // "ROWS 3" is no SQL on a seeded connection.
    EXPECT_EQ(SQL_ERROR,
              SQLPrepare(m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>("ROWS 3")), SQL_NTS));
    EXPECT_EQ("42000", FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_state);
}

TEST_F(SeededStoreTest, ConnectionWithoutSeedRunsCannedStatements)
{
    ASSERT_TRUE(SQL_SUCCEEDED(Connect("DSN=VaravTest")));
    ASSERT_TRUE(SQL_SUCCEEDED(
        SQLExecDirect(m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>("ROWS 3")), SQL_NTS)));
    EXPECT_EQ(3u, Column(1).size());
}

TEST_F(SeededStoreTest, SeedThatCannotBeLoadedRefusesTheConnection)
{
    const std::string folder = Environment("VARAV_TEST_WORK");
    WriteFile(folder + "/bad.seed", "table S.T\n  column A INTEGER\n  row 'not a number'\nend\n");
    struct Case
    {
        std::string seed;
        const char* expected;
    };
    const Case kCases[] = {
        {folder + "/bad.seed", "line 3"},
        {folder + "/missing.seed", "missing.seed"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.seed);
        EXPECT_EQ(SQL_ERROR, Connect("DSN=VaravTest;SEED=" + c.seed));
        const Diagnostic diagnostic = FirstDiagnostic(SQL_HANDLE_DBC, m_connection);
        EXPECT_EQ("HY000", diagnostic.m_state);
        EXPECT_NE(std::string::npos, diagnostic.m_message.find(c.expected)) << diagnostic.m_message;
    }
}

TEST_F(SeededStoreTest, SwitchesOfTheConnectionShowInItsInformation)
{
    ASSERT_TRUE(SQL_SUCCEEDED(Connect("DSN=VaravSeeded;Catalogs=Y;Separator=@;IdentifierCase=3;"
                                      "MaxCharLiteralLen=100;CreateTable=1")));
    SQLCHAR text[64] = {0};
    SQLSMALLINT length = 0;
    SQLGetInfo(m_connection, SQL_CATALOG_NAME_SEPARATOR, text, sizeof(text), &length);
    EXPECT_STREQ("@", reinterpret_cast<const char*>(text));
    SQLUSMALLINT identifierCase = 0;
    SQLGetInfo(m_connection, SQL_IDENTIFIER_CASE, &identifierCase, sizeof(identifierCase), nullptr);
    EXPECT_EQ(SQL_IC_SENSITIVE, identifierCase);
    SQLUINTEGER number = 0;
    SQLGetInfo(m_connection, SQL_MAX_CHAR_LITERAL_LEN, &number, sizeof(number), nullptr);
    EXPECT_EQ(100u, number);
    SQLGetInfo(m_connection, SQL_CREATE_TABLE, &number, sizeof(number), nullptr);
    EXPECT_EQ(1u, number);
    SQLGetInfo(m_connection, SQL_PROCEDURES, text, sizeof(text), &length);
    EXPECT_STREQ("Y", reinterpret_cast<const char*>(text));
}

TEST_F(SeededStoreTest, SupportSwitchesDecideTheCatalogLists)
{
    struct Case
    {
        const char* keys;
        const char* catalog;
        const char* schema;
        SQLUSMALLINT column;
        const char* state;
        std::multiset<std::string> rows;
    };
    // The lists themselves: SQL_ALL_SCHEMAS and SQL_ALL_CATALOGS of a store that supports them
    // are answered; one that does not refuses them. The seed's tables have schemas and no
    // catalog: every schema is listed, whether or not the connection has catalogs, and there is
    // no catalog to list.
    const Case kCases[] = {
        {"", "", "%", 2, nullptr, {"SALES", "STORE"}},
        {"Schemas=N;", "", "%", 2, "HYC00", {}},
        {"Catalogs=Y;", "%", "", 1, nullptr, {}},
        {"Catalogs=Y;", "", "%", 2, nullptr, {"SALES", "STORE"}},
        {"", "%", "", 1, "HYC00", {}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.keys) + c.catalog + "/" + c.schema);
        Close();
        Open();
        ASSERT_TRUE(SQL_SUCCEEDED(Connect(std::string(c.keys) + "DSN=VaravSeeded")));
        const SQLRETURN rc =
            SQLTables(m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(c.catalog)), SQL_NTS,
                      reinterpret_cast<SQLCHAR*>(const_cast<char*>(c.schema)), SQL_NTS,
                      reinterpret_cast<SQLCHAR*>(const_cast<char*>("")), SQL_NTS, nullptr, 0);
        if (nullptr != c.state)
        {
            EXPECT_EQ(SQL_ERROR, rc);
            EXPECT_EQ(c.state, FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_state);
            continue;
        }
        ASSERT_TRUE(SQL_SUCCEEDED(rc)) << FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_message;
        EXPECT_EQ(c.rows, Column(c.column));
    }
}

TEST_F(SeededStoreTest, SpecialTableListsOfAStoreWithCatalogs)
{
    // Tables in two catalogs, and one without a catalog.
    const std::string seed = Environment("VARAV_TEST_WORK") + "/catalogs.seed";
    WriteFile(seed, "table NORTH.S1.T1\n  column A INTEGER\nend\n"
                    "table SOUTH.S1.T2\n  column A INTEGER\nend\n"
                    "table SOUTH.S2.T3\n  column A INTEGER\nend\n"
                    "table S3.T4\n  column A INTEGER\nend\n");
    ASSERT_TRUE(SQL_SUCCEEDED(Connect("DSN=VaravTest;Catalogs=Y;SEED=" + seed)))
        << FirstDiagnostic(SQL_HANDLE_DBC, m_connection).m_message;
    struct Case
    {
        const char* catalog;
        const char* schema;
        const char* table;
        const char* tableType;
        SQLUSMALLINT column;
        std::multiset<std::string> rows;
    };
    const Case kCases[] = {
        // SQL_ALL_CATALOGS: the catalogs that hold tables.
        {"%", "", "", nullptr, 1, {"NORTH", "SOUTH"}},
        // SQL_ALL_SCHEMAS: every schema once, with or without a catalog.
        {"", "%", "", nullptr, 2, {"S1", "S2", "S3"}},
        // SQL_ALL_TABLE_TYPES: the types the driver knows.
        {"", "", "", "%", 4, {"SYSTEM TABLE", "TABLE", "VIEW"}},
        // Not a special case: the tables of the catalogs matched.
        {"%", "%", "%", nullptr, 3, {"T1", "T2", "T3"}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.catalog) + "/" + c.schema + "/" + c.table + "/" +
                     (c.tableType ? c.tableType : "NULL"));
        const SQLRETURN rc = SQLTables(
            m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(c.catalog)), SQL_NTS,
            reinterpret_cast<SQLCHAR*>(const_cast<char*>(c.schema)), SQL_NTS,
            reinterpret_cast<SQLCHAR*>(const_cast<char*>(c.table)), SQL_NTS,
            reinterpret_cast<SQLCHAR*>(const_cast<char*>(c.tableType)), c.tableType ? SQL_NTS : 0);
        ASSERT_TRUE(SQL_SUCCEEDED(rc)) << FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_message;
        EXPECT_EQ(c.rows, Column(c.column));
    }
}

TEST_F(SeededStoreTest, ProceduresSwitchedOffAreRefused)
{
    ASSERT_TRUE(SQL_SUCCEEDED(Connect("DSN=VaravSeeded;Procedures=N")));
    EXPECT_EQ(SQL_ERROR, SQLProcedures(m_statement, nullptr, 0, nullptr, 0, nullptr, 0));
    EXPECT_EQ("HYC00", FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_state);
}

TEST_F(SeededStoreTest, FailuresOnDemandReachTheCatalogFunctions)
{
    ASSERT_TRUE(SQL_SUCCEEDED(Connect("DSN=VaravSeeded;Fail.OpenTable=HY001;Fail.OpenProcedure=HY000")));
    // A table that cannot be opened fails the functions that describe one table...
    EXPECT_EQ(SQL_ERROR,
              SQLPrimaryKeys(m_statement, nullptr, 0, reinterpret_cast<SQLCHAR*>(const_cast<char*>("STORE")),
                             SQL_NTS, reinterpret_cast<SQLCHAR*>(const_cast<char*>("PEOPLE")), SQL_NTS));
    EXPECT_EQ("HY001", FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_state);
    // ...and is left out of the lists.
    ASSERT_TRUE(SQL_SUCCEEDED(SQLColumns(m_statement, nullptr, 0, nullptr, 0,
                                         reinterpret_cast<SQLCHAR*>(const_cast<char*>("PEOPLE")), SQL_NTS,
                                         nullptr, 0)));
    EXPECT_TRUE(Column(4).empty());
    ASSERT_TRUE(SQL_SUCCEEDED(SQLProcedures(m_statement, nullptr, 0, nullptr, 0, nullptr, 0)));
    EXPECT_TRUE(Column(3).empty());
    ASSERT_TRUE(SQL_SUCCEEDED(SQLTables(m_statement, nullptr, 0,
                                        reinterpret_cast<SQLCHAR*>(const_cast<char*>("STORE")), SQL_NTS,
                                        nullptr, 0, nullptr, 0)));
    EXPECT_EQ(6u, Column(3).size());
}

TEST_F(SeededStoreTest, WarningsOnDemandReachTheStatement)
{
    ASSERT_TRUE(SQL_SUCCEEDED(Connect("DSN=VaravSeeded;Warn.OpenTable=01000 careful")));
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO,
              SQLPrimaryKeys(m_statement, nullptr, 0, reinterpret_cast<SQLCHAR*>(const_cast<char*>("STORE")),
                             SQL_NTS, reinterpret_cast<SQLCHAR*>(const_cast<char*>("PEOPLE")), SQL_NTS));
    EXPECT_EQ("01000", FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_state);
    EXPECT_EQ((std::multiset<std::string>{"ID"}), Column(4));
}

// The store's switches for the rows the engine reads (Move, RetrieveData) come from the
// connection string and from the settings variable as it is at each read: set after connecting
// they fail the next query, and cleared they let it run again.
TEST_F(SeededStoreTest, RowSwitchesFollowTheConnectionAndTheSettingsVariable)
{
    struct Case
    {
        const char* m_connection;
        const char* m_settings;
        const char* m_state;
    };
    const size_t PEOPLE_ROWS = 7; // the seed's rows of PEOPLE
    const Case kCases[] = {
        {"DSN=VaravSeeded;Fail.Move=HY001 no rows today", nullptr, "HY001"},
        {"DSN=VaravSeeded", "Fail.RetrieveData=HY000 no values today", "HY000"},
        {"DSN=VaravSeeded;Warn.OpenTable=01000 careful", "User=tester;Fail.Move=HY001 no rows today",
         "HY001"},
    };
    // A failed assertion leaves no setting behind for the tests after this one.
    struct SettingsClearedAtEnd
    {
        ~SettingsClearedAtEnd() { unsetenv("VARAV_TESTSTORE_SETTINGS"); }
    } clearedAtEnd;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.m_connection) + " / " + (c.m_settings ? c.m_settings : "-"));
        ASSERT_TRUE(SQL_SUCCEEDED(Connect(c.m_connection)));
        if (nullptr != c.m_settings)
        {
            setenv("VARAV_TESTSTORE_SETTINGS", c.m_settings, 1);
        }
        SQLRETURN rc = SQLExecDirect(
            m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>("SELECT ID FROM PEOPLE")), SQL_NTS);
        if (SQL_SUCCEEDED(rc))
        {
            rc = SQLFetch(m_statement);
        }
        if (SQL_SUCCEEDED(rc))
        {
            // The first value read.
            SQLINTEGER id = 0;
            SQLLEN indicator = 0;
            rc = SQLGetData(m_statement, 1, SQL_C_SLONG, &id, 0, &indicator);
        }
        EXPECT_EQ(SQL_ERROR, rc);
        EXPECT_EQ(c.m_state, FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_state);
        SQLCloseCursor(m_statement);
        if (nullptr != c.m_settings)
        {
            unsetenv("VARAV_TESTSTORE_SETTINGS");
            ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(
                m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>("SELECT ID FROM PEOPLE")),
                SQL_NTS)));
            EXPECT_EQ(PEOPLE_ROWS, Column(1).size());
        }
        Disconnect();
    }
}

// A CAST that rounds or cuts a fraction (the time of a timestamp made a date, the cents of an
// amount made an integer) gives that value without a warning: SQLFetch and SQLGetData answer
// SQL_SUCCESS, and a CASE that takes no branch reads as SQL_NULL_DATA, not as a value cut short
// (which an application reading until SQL_SUCCESS would take for an empty text).
TEST_F(SeededStoreTest, CastsThatDropFractionsReadWithoutWarnings)
{
    ASSERT_TRUE(SQL_SUCCEEDED(Connect("DSN=VaravSeeded")));
    struct Case
    {
        const char* m_sql;
        // The first column of the only row; nullptr: NULL.
        const char* m_value;
    };
    const Case kCases[] = {
        {"SELECT CASE WHEN CAST(TS AS DATE) IS NULL THEN 'x' END FROM MOMENTS WHERE ID = 1", nullptr},
        {"SELECT CASE WHEN CAST(TS AS DATE) IS NULL THEN 1.5 END FROM MOMENTS WHERE ID = 1", nullptr},
        {"SELECT CASE WHEN CAST({ts '2024-02-29 13:45:30.125'} AS DATE) IS NULL THEN 'x' END FROM MOMENTS "
         "WHERE ID = 1",
         nullptr},
        {"SELECT CASE WHEN CAST(BUDGET AS INTEGER) = 1200 THEN 'y' END FROM DEPTS WHERE DEPT_ID = 10", "y"},
        {"SELECT CAST(TS AS DATE) FROM MOMENTS WHERE ID = 1", "2024-02-29"},
        {"SELECT CAST(BUDGET AS INTEGER) FROM DEPTS WHERE DEPT_ID = 50", "80"},
        {"SELECT ID FROM MOMENTS WHERE CAST(TS AS DATE) = {d '2024-02-29'}", "1"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        ASSERT_EQ(SQL_SUCCESS,
                  SQLExecDirect(m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(c.m_sql)), SQL_NTS))
            << FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_message;
        EXPECT_EQ(SQL_SUCCESS, SQLFetch(m_statement)) << FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_state;
        SQLCHAR text[64] = {0};
        SQLLEN indicator = 0;
        EXPECT_EQ(SQL_SUCCESS, SQLGetData(m_statement, 1, SQL_C_CHAR, text, sizeof(text), &indicator))
            << FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_state;
        if (nullptr == c.m_value)
        {
            EXPECT_EQ(SQL_NULL_DATA, indicator);
        }
        else
        {
            EXPECT_EQ(static_cast<SQLLEN>(std::string(c.m_value).size()), indicator);
            EXPECT_EQ(std::string(c.m_value), std::string(reinterpret_cast<const char*>(text)));
        }
        EXPECT_EQ(SQL_NO_DATA, SQLFetch(m_statement));
        SQLCloseCursor(m_statement);
    }
}

TEST_F(SeededStoreTest, StatementsThatFailToBuildReportTheirSqlStateAndName)
{
    ASSERT_TRUE(SQL_SUCCEEDED(Connect("DSN=VaravSeeded")));
    struct Case
    {
        const char* m_sql;
        const char* m_state;
        // A text the message names; empty: none checked.
        const char* m_named;
    };
    const Case kCases[] = {
        {"SELECT NOSUCH FROM PEOPLE", "42S22", "NOSUCH"},
        {"SELECT * FROM NO_SUCH_TABLE", "42S02", "NO_SUCH_TABLE"},
        {"SELECT DEPT_ID FROM PEOPLE, DEPTS", "42000", "DEPT_ID"},
        {"VALUES (1, 2), (3)", "42000", "VALUES"},
        {"SELECT ID FROM PEOPLE UNION SELECT DEPT_ID FROM DEPTS WHERE PEOPLE.AGE = 1 ORDER BY 1", "42S22",
         "PEOPLE.AGE"},
        {"SELECT * FROM (SELECT ID FROM PEOPLE ORDER BY ID) D", "42000", ""},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        EXPECT_EQ(SQL_ERROR,
                  SQLPrepare(m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(c.m_sql)), SQL_NTS));
        const Diagnostic prepared = FirstDiagnostic(SQL_HANDLE_STMT, m_statement);
        EXPECT_EQ(c.m_state, prepared.m_state) << prepared.m_message;
        EXPECT_NE(std::string::npos, prepared.m_message.find(c.m_named)) << prepared.m_message;
        EXPECT_EQ(SQL_ERROR, SQLExecDirect(m_statement,
                                           reinterpret_cast<SQLCHAR*>(const_cast<char*>(c.m_sql)), SQL_NTS));
        EXPECT_EQ(c.m_state, FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_state);
    }
}

// The engine's read-only switch (Engine.ReadOnly=Y) refuses every change when it is prepared,
// naming the statement; queries still build, and a store without the switch builds the changes.
TEST_F(SeededStoreTest, TheEnginesReadOnlySwitchRefusesChangesWhenPrepared)
{
    struct Case
    {
        const char* m_sql;
        const char* m_named;
        bool m_missingTable;
    };
    const Case kCases[] = {
        {"INSERT INTO PEOPLE (ID) VALUES (9)", "INSERT", false},
        {"UPDATE PEOPLE SET AGE = 1", "UPDATE", false},
        {"DELETE FROM NO_SUCH_TABLE", "DELETE", true},
    };
    for (const char* keys : {"DSN=VaravSeeded;Engine.ReadOnly=Y", "DSN=VaravSeeded"})
    {
        SCOPED_TRACE(keys);
        ASSERT_TRUE(SQL_SUCCEEDED(Connect(keys)));
        const bool readOnly = (std::string::npos != std::string(keys).find("ReadOnly"));
        for (const Case& c : kCases)
        {
            SCOPED_TRACE(c.m_sql);
            const SQLRETURN rc =
                SQLPrepare(m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(c.m_sql)), SQL_NTS);
            if (readOnly)
            {
                EXPECT_EQ(SQL_ERROR, rc);
                const Diagnostic prepared = FirstDiagnostic(SQL_HANDLE_STMT, m_statement);
                EXPECT_EQ("42000", prepared.m_state) << prepared.m_message;
                EXPECT_NE(std::string::npos, prepared.m_message.find(c.m_named)) << prepared.m_message;
            }
            else if (c.m_missingTable)
            {
                EXPECT_EQ(SQL_ERROR, rc);
                EXPECT_EQ("42S02", FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_state);
            }
            else
            {
                EXPECT_EQ(SQL_SUCCESS, rc) << FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_message;
            }
        }
        EXPECT_EQ(SQL_SUCCESS, SQLPrepare(m_statement,
                                          reinterpret_cast<SQLCHAR*>(const_cast<char*>("SELECT ID FROM PEOPLE")),
                                          SQL_NTS));
        SQLFreeHandle(SQL_HANDLE_STMT, m_statement);
        m_statement = SQL_NULL_HSTMT;
        SQLDisconnect(m_connection);
        m_connected = false;
    }
}

// Statements that change the seeded store, each checked by the queries after it.
class SeededChangesTest : public SeededStoreTest
{
protected:
    // Runs the statement; its return code and first diagnostic.
    Diagnostic Run(const std::string& in_sql)
    {
        SQLCHAR* const text = reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_sql.c_str()));
        const SQLRETURN rc = SQLExecDirect(m_statement, text, SQL_NTS);
        const Diagnostic outcome = Outcome(rc);
        SQLFreeStmt(m_statement, SQL_CLOSE);
        return outcome;
    }

    // The lowest text of the first column of a query's rows ("NULL" for NULL; the query's one
    // value for the queries here), "no row", or "error STATE".
    std::string Value(const std::string& in_sql)
    {
        SQLCHAR* const text = reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_sql.c_str()));
        const SQLRETURN rc = SQLExecDirect(m_statement, text, SQL_NTS);
        if (!SQL_SUCCEEDED(rc))
        {
            const std::string failure = "error " + FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_state;
            SQLFreeStmt(m_statement, SQL_CLOSE);
            return failure;
        }
        const std::multiset<std::string> values = Column(1);
        return values.empty() ? std::string("no row") : *values.begin();
    }

    // The rows of PEOPLE and DEPTS as a text that changes with any change of them.
    std::string Contents()
    {
        return Value("SELECT COUNT(*) FROM PEOPLE") + "/" +
               Value("SELECT SUM(ID + COALESCE(AGE, 0)) FROM PEOPLE") + "/" +
               Value("SELECT MAX(NAME) FROM PEOPLE") + "/" + Value("SELECT COUNT(*) FROM DEPTS") + "/" +
               Value("SELECT MIN(TITLE) FROM DEPTS");
    }
};

// A statement that would break a NOT NULL column, the primary key or a unique index fails with
// 23000 and changes nothing, however many rows it had written before the one that breaks it; so
// does one that fails otherwise after writing rows.
TEST_F(SeededChangesTest, StatementsThatBreakAKeyFailAndChangeNothing)
{
    ASSERT_TRUE(SQL_SUCCEEDED(Connect("DSN=VaravSeeded")));
    const std::string before = Contents();
    struct Case
    {
        const char* m_sql;
        // A word the message holds: the column or the key.
        const char* m_named;
    };
    const Case kCases[] = {
        {"INSERT INTO PEOPLE VALUES (1, 'dup', 'X', 1, 1)", "PK_PEOPLE"},
        {"INSERT INTO PEOPLE (ID) VALUES (NULL)", "ID"},
        {"INSERT INTO PEOPLE (NAME) VALUES ('no id')", "ID"},
        {"UPDATE PEOPLE SET ID = NULL WHERE ID = 2", "ID"},
        {"INSERT INTO DEPTS VALUES (99, 'Sales', 1)", "UX_DEPTS_TITLE"},
        {"INSERT INTO DEPTS VALUES (98, NULL, 1)", "TITLE"},
        {"UPDATE DEPTS SET TITLE = 'Legal' WHERE DEPT_ID = 10", "UX_DEPTS_TITLE"},
        // Many rows: the first ones go in before a later one repeats a key.
        {"INSERT INTO PEOPLE (ID, NAME) SELECT ID + 100, NAME FROM PEOPLE UNION ALL SELECT 101, 'again' "
         "FROM DEPTS",
         "PK_PEOPLE"},
        {"INSERT INTO PEOPLE (ID, NAME) SELECT DEPT_ID + 100, TITLE FROM DEPTS UNION ALL "
         "SELECT 200, 'x' FROM DEPTS UNION ALL SELECT 3, 'old' FROM DEPTS",
         "PK_PEOPLE"},
        {"UPDATE PEOPLE SET ID = 7 - ID WHERE ID < 7", "PK_PEOPLE"},
        {"UPDATE PEOPLE SET ID = CASE WHEN ID = 6 THEN 102 ELSE ID + 100 END, AGE = 1", "PK_PEOPLE"},
        {"UPDATE DEPTS SET TITLE = 'Same'", "UX_DEPTS_TITLE"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        const Diagnostic outcome = Run(c.m_sql);
        EXPECT_EQ(SQL_ERROR, outcome.m_rc);
        EXPECT_EQ("23000", outcome.m_state) << outcome.m_message;
        EXPECT_NE(std::string::npos, outcome.m_message.find(c.m_named)) << outcome.m_message;
        EXPECT_EQ(before, Contents());
    }
    // A statement that fails for another reason after some rows also changes nothing.
    struct Failure
    {
        const char* m_sql;
        const char* m_state;
    };
    const Failure kOtherFailures[] = {
        {"INSERT INTO PEOPLE (ID, NAME) SELECT ID + 100, NAME FROM PEOPLE WHERE 1 / (6 - ID) <> 0", "22012"},
        {"UPDATE PEOPLE SET AGE = 100 / (ID - 4)", "22012"},
        {"DELETE FROM PEOPLE WHERE 1 / (ID - 5) <> 0", "22012"},
        // NAME is VARCHAR(20): the fifth row's is too long.
        {"INSERT INTO PEOPLE (ID, NAME) SELECT ID + 100, CASE WHEN ID < 5 THEN NAME ELSE "
         "CITY || CITY || CITY || CITY || CITY || CITY END FROM PEOPLE",
         "22001"},
    };
    for (const Failure& c : kOtherFailures)
    {
        SCOPED_TRACE(c.m_sql);
        const Diagnostic outcome = Run(c.m_sql);
        EXPECT_EQ(c.m_state, outcome.m_state) << outcome.m_message;
        EXPECT_EQ(before, Contents());
    }
    // Statements that keep the keys still change rows.
    EXPECT_EQ(SQL_SUCCESS, Run("INSERT INTO PEOPLE (ID, NAME) VALUES (8, 'Eve')").m_rc);
    EXPECT_EQ(SQL_SUCCESS, Run("UPDATE PEOPLE SET ID = ID + 100 WHERE ID > 6").m_rc);
    EXPECT_EQ(SQL_SUCCESS, Run("UPDATE DEPTS SET TITLE = 'Sales' WHERE DEPT_ID = 10").m_rc);
    EXPECT_EQ(SQL_SUCCESS, Run("DELETE FROM DEPTS WHERE DEPT_ID = 10").m_rc);
    EXPECT_EQ(SQL_SUCCESS, Run("INSERT INTO DEPTS VALUES (11, 'Sales', NULL)").m_rc);
    EXPECT_EQ("8", Value("SELECT COUNT(*) FROM PEOPLE"));
    EXPECT_EQ("2", Value("SELECT COUNT(*) FROM PEOPLE WHERE ID > 100"));
    // A unique index made by DDL: refused over keys that repeat, kept once made (a NULL repeats
    // nothing), rows located by the primary key included.
    EXPECT_EQ("23000", Run("CREATE UNIQUE INDEX UX_AGE ON PEOPLE (AGE)").m_state);
    EXPECT_EQ(SQL_SUCCESS, Run("CREATE UNIQUE INDEX UX_BUDGET ON DEPTS (BUDGET)").m_rc);
    EXPECT_EQ("23000", Run("UPDATE DEPTS SET BUDGET = 80.25 WHERE DEPT_ID = 20").m_state);
    EXPECT_EQ(SQL_SUCCESS, Run("UPDATE DEPTS SET BUDGET = NULL WHERE DEPT_ID = 20").m_rc);
    EXPECT_EQ("3", Value("SELECT COUNT(*) FROM DEPTS WHERE BUDGET IS NULL"));
}

// CREATE TABLE with table constraints: the keys it declares hold like the seed's.
TEST_F(SeededChangesTest, KeysOfACreatedTableHold)
{
    ASSERT_TRUE(SQL_SUCCEEDED(Connect("DSN=VaravSeeded")));
    ASSERT_EQ(SQL_SUCCESS, Run("CREATE TABLE Q (ID INTEGER NOT NULL, CODE VARCHAR(5), PRIMARY KEY (ID), "
                               "UNIQUE (CODE))")
                               .m_rc);
    EXPECT_EQ(SQL_SUCCESS, Run("INSERT INTO Q VALUES (1, 'a')").m_rc);
    struct Case
    {
        const char* m_sql;
        const char* m_state;
    };
    const Case kCases[] = {
        {"INSERT INTO Q VALUES (1, 'b')", "23000"},
        {"INSERT INTO Q VALUES (2, 'a')", "23000"},
        {"INSERT INTO Q (CODE) VALUES ('c')", "23000"},
        {"INSERT INTO Q VALUES (2, NULL)", ""},
        {"INSERT INTO Q VALUES (3, NULL)", ""},
        {"UPDATE Q SET ID = 1 WHERE ID = 3", "23000"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        const Diagnostic outcome = Run(c.m_sql);
        EXPECT_EQ(c.m_state, outcome.m_state) << outcome.m_message;
    }
    EXPECT_EQ("3", Value("SELECT COUNT(*) FROM Q"));
    EXPECT_EQ("6", Value("SELECT SUM(ID) FROM Q"));
}

// With auto-commit off, a rollback undoes what the transaction changed (rows, and tables and
// indexes made or dropped) and a commit keeps it; the canned counts of commits and rollbacks
// still count.
TEST_F(SeededChangesTest, RollbackUndoesTheTransaction)
{
    ASSERT_TRUE(SQL_SUCCEEDED(Connect("DSN=VaravSeeded")));
    SQLUSMALLINT capable = 0;
    SQLGetInfo(m_connection, SQL_TXN_CAPABLE, &capable, sizeof(capable), nullptr);
    EXPECT_EQ(SQL_TC_ALL, capable);
    const std::string before = Contents();
    ASSERT_EQ(SQL_SUCCESS, SQLSetConnectAttr(m_connection, SQL_ATTR_AUTOCOMMIT,
                                             reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0));
    const char* const kChanges[] = {
        "DELETE FROM PEOPLE WHERE ID = 1",
        "INSERT INTO PEOPLE VALUES (1, 'New', 'Oslo', 99, 10)",
        "UPDATE PEOPLE SET AGE = AGE + 1, NAME = 'Zed'",
        "UPDATE PEOPLE SET AGE = 5 WHERE ID = 2",
        "DELETE FROM PEOPLE WHERE ID = 3",
        "DELETE FROM DEPTS WHERE DEPT_ID > 20",
        "INSERT INTO DEPTS (DEPT_ID, TITLE) SELECT ID + 1000, CITY FROM PEOPLE WHERE ID = 1",
        "CREATE TABLE T_NEW (A INTEGER)",
        "INSERT INTO T_NEW VALUES (1)",
        "DROP TABLE NUMBERS",
        "CREATE INDEX IX_AGE ON PEOPLE (AGE)",
    };
    for (const char* sql : kChanges)
    {
        SCOPED_TRACE(sql);
        const Diagnostic outcome = Run(sql);
        EXPECT_EQ(SQL_SUCCESS, outcome.m_rc) << outcome.m_message;
    }
    // A statement that fails inside the transaction undoes its own rows only.
    EXPECT_EQ("23000", Run("INSERT INTO PEOPLE VALUES (1, 'dup', 'X', 1, 1)").m_state);
    EXPECT_NE(before, Contents());
    EXPECT_EQ("1", Value("SELECT COUNT(*) FROM T_NEW"));
    ASSERT_EQ(SQL_SUCCESS, SQLEndTran(SQL_HANDLE_DBC, m_connection, SQL_ROLLBACK));
    EXPECT_EQ(before, Contents());
    EXPECT_EQ("error 42S02", Value("SELECT COUNT(*) FROM T_NEW"));
    EXPECT_EQ("5", Value("SELECT COUNT(*) FROM NUMBERS"));
    EXPECT_EQ("23000", Run("INSERT INTO PEOPLE VALUES (1, 'dup', 'X', 1, 1)").m_state);
    // The index made in the transaction went with it: it can be made again.
    EXPECT_EQ(SQL_SUCCESS, Run("CREATE INDEX IX_AGE ON PEOPLE (AGE)").m_rc);

    EXPECT_EQ(SQL_SUCCESS, Run("DELETE FROM PEOPLE WHERE ID = 7").m_rc);
    ASSERT_EQ(SQL_SUCCESS, SQLEndTran(SQL_HANDLE_DBC, m_connection, SQL_COMMIT));
    EXPECT_EQ(SQL_SUCCESS, Run("DELETE FROM PEOPLE WHERE ID = 6").m_rc);
    ASSERT_EQ(SQL_SUCCESS, SQLEndTran(SQL_HANDLE_DBC, m_connection, SQL_ROLLBACK));
    EXPECT_EQ("6", Value("SELECT COUNT(*) FROM PEOPLE"));
    EXPECT_EQ("0", Value("SELECT COUNT(*) FROM PEOPLE WHERE ID = 7"));
    EXPECT_EQ("1", Value("SELECT COUNT(*) FROM PEOPLE WHERE ID = 6"));

    // With auto-commit on again every statement stays.
    ASSERT_EQ(SQL_SUCCESS, SQLSetConnectAttr(m_connection, SQL_ATTR_AUTOCOMMIT,
                                             reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0));
    EXPECT_EQ(SQL_SUCCESS, Run("DELETE FROM PEOPLE WHERE ID = 6").m_rc);
    EXPECT_EQ(SQL_SUCCESS, SQLEndTran(SQL_HANDLE_DBC, m_connection, SQL_ROLLBACK));
    EXPECT_EQ("5", Value("SELECT COUNT(*) FROM PEOPLE"));
}

// Names of tables, columns and procedures match without regard to case, quoted or not, as
// SQL_IDENTIFIER_CASE and SQL_QUOTED_IDENTIFIER_CASE (SQL_IC_MIXED) say; with IdentifierCase=3
// (SQL_IC_SENSITIVE) every name matches exactly.
TEST_F(SeededChangesTest, NamesMatchAsTheIdentifierCaseSays)
{
    struct Case
    {
        const char* m_sql;
        const char* m_mixed;
        const char* m_sensitive;
    };
    const Case kCases[] = {
        {"SELECT COUNT(*) FROM PEOPLE", "7", "7"},
        {"select count(*) from people", "7", "error 42S02"},
        {"SELECT COUNT(*) FROM \"people\"", "7", "error 42S02"},
        {"SELECT COUNT(*) FROM store.People", "7", "error 42S02"},
        {"SELECT MAX(name) FROM PEOPLE", "Dee", "error 42S22"},
        {"SELECT MAX(\"name\") FROM PEOPLE", "Dee", "error 42S22"},
        {"SELECT MAX(\"NAME\") FROM \"STORE\".\"PEOPLE\"", "Dee", "Dee"},
        {"{call store.list_depts(0)}", "10", "error HY000"},
        {"{call STORE.LIST_DEPTS(0)}", "10", "10"},
    };
    for (const char* keys : {"DSN=VaravSeeded", "DSN=VaravSeeded;IdentifierCase=3"})
    {
        SCOPED_TRACE(keys);
        ASSERT_TRUE(SQL_SUCCEEDED(Connect(keys)));
        const bool sensitive = (std::string::npos != std::string(keys).find("IdentifierCase"));
        SQLUSMALLINT identifierCase = 0;
        SQLUSMALLINT quotedCase = 0;
        SQLGetInfo(m_connection, SQL_IDENTIFIER_CASE, &identifierCase, sizeof(identifierCase), nullptr);
        SQLGetInfo(m_connection, SQL_QUOTED_IDENTIFIER_CASE, &quotedCase, sizeof(quotedCase), nullptr);
        EXPECT_EQ(sensitive ? SQL_IC_SENSITIVE : SQL_IC_MIXED, identifierCase);
        EXPECT_EQ(identifierCase, quotedCase);
        for (const Case& c : kCases)
        {
            SCOPED_TRACE(c.m_sql);
            EXPECT_EQ(sensitive ? c.m_sensitive : c.m_mixed, Value(c.m_sql));
        }
        // One table whatever the case of its name.
        EXPECT_EQ(SQL_SUCCESS, Run("CREATE TABLE fruit (A INTEGER)").m_rc);
        EXPECT_EQ(sensitive ? "" : "42S01", Run("CREATE TABLE FRUIT (A INTEGER)").m_state);
        EXPECT_EQ(sensitive ? "" : "42S01", Run("CREATE TABLE \"Fruit\" (A INTEGER)").m_state);
        Disconnect();
    }
}

// DDL is allowed when the connection does not say otherwise; a mask that switches it off refuses
// it with a message naming the setting that allows it.
TEST_F(SeededChangesTest, DdlIsAllowedUnlessASettingSwitchesItOff)
{
    struct Case
    {
        const char* m_keys;
        const char* m_sql;
        // "" when it runs, else the setting the refusal names.
        const char* m_setting;
    };
    const Case kCases[] = {
        {"", "CREATE TABLE T1 (A INTEGER)", ""},
        {"", "CREATE TABLE T1 (A INTEGER NOT NULL, PRIMARY KEY (A))", ""},
        {"", "DROP TABLE DEPTS", ""},
        {"", "CREATE INDEX IX1 ON PEOPLE (AGE)", ""},
        {"", "DROP INDEX IX_PEOPLE_NAME ON PEOPLE", ""},
        {";CreateTable=0", "CREATE TABLE T1 (A INTEGER)", "CreateTable"},
        {";CreateTable=1", "CREATE TABLE T1 (A INTEGER NOT NULL, PRIMARY KEY (A))", "CreateTable"},
        {";DropTable=0", "DROP TABLE DEPTS", "DropTable"},
        {";DdlIndex=0", "CREATE INDEX IX1 ON PEOPLE (AGE)", "DdlIndex"},
        {";DdlIndex=1", "DROP INDEX IX_PEOPLE_NAME ON PEOPLE", "DdlIndex"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.m_keys) + " " + c.m_sql);
        ASSERT_TRUE(SQL_SUCCEEDED(Connect(std::string("DSN=VaravSeeded") + c.m_keys)));
        const Diagnostic outcome = Run(c.m_sql);
        if ('\0' == c.m_setting[0])
        {
            EXPECT_EQ(SQL_SUCCESS, outcome.m_rc) << outcome.m_message;
        }
        else
        {
            EXPECT_EQ("HYC00", outcome.m_state);
            EXPECT_NE(std::string::npos, outcome.m_message.find(c.m_setting)) << outcome.m_message;
        }
        Disconnect();
    }
    ASSERT_TRUE(SQL_SUCCEEDED(Connect("DSN=VaravSeeded")));
    SQLUINTEGER mask = 0;
    SQLGetInfo(m_connection, SQL_CREATE_TABLE, &mask, sizeof(mask), nullptr);
    EXPECT_NE(0u, mask & SQL_CT_TABLE_CONSTRAINT);
}


// An INSERT whose source reads its target inserts the rows of the source as it was before the
// statement, also where the source reads the target again (the inner side of a join) and on a
// connection that promises insensitive cursors.
TEST_F(SeededChangesTest, ARecursiveInsertReadsItsSourceAsItWasWhateverCursorsArePromised)
{
    for (const char* keys : {"", ";connection.39=1", ";connection.39=1;engine.9=Y", ";connection.39=1;engine.3=Y",
                             ";connection.39=1;engine.operations=clauses"})
    {
        SCOPED_TRACE(std::string("keys ") + keys);
        ASSERT_TRUE(SQL_SUCCEEDED(Connect(std::string("DSN=VaravSeeded") + keys)));
        Run("DROP TABLE RT");
        ASSERT_EQ(SQL_SUCCESS, Run("CREATE TABLE RT (K INTEGER, V INTEGER)").m_rc);
        ASSERT_EQ(SQL_SUCCESS, Run("CREATE INDEX IX_RT ON RT (K)").m_rc);
        ASSERT_EQ(SQL_SUCCESS, Run("INSERT INTO RT VALUES (1, 0), (2, 0), (3, 0), (4, 0), (5, 0), (6, 0)").m_rc);
        // 3 rows of A against each of the 6 rows of B.
        EXPECT_EQ(SQL_SUCCESS, Run("INSERT INTO RT SELECT B.K, B.V FROM RT A, RT B WHERE A.K <= 3").m_rc);
        EXPECT_EQ("24", Value("SELECT COUNT(*) FROM RT"));
        EXPECT_EQ(SQL_SUCCESS, Run("INSERT INTO RT SELECT K + 10, V FROM RT WHERE K > 0").m_rc);
        EXPECT_EQ("48", Value("SELECT COUNT(*) FROM RT"));
        Run("DROP TABLE RT");
        Disconnect();
    }
}

// An insensitive cursor is kept only where the store promises one (SQLGetInfo's
// SQL_CURSOR_SENSITIVITY); elsewhere asking for one answers 01S02 and the cursor reads back
// unspecified. A cursor that reads back insensitive reads the rows of its execution: the change
// its own connection makes on another statement while it is open (rows updated, a long value
// among them, a row deleted, a row inserted) shows in none of the rows it has still to give, in
// every engine mode, ordered or not, over one table or a join.
TEST_F(SeededChangesTest, AnInsensitiveCursorIsKeptOnlyWhereTheStorePromisesOne)
{
    const char* const kModes[] = {
        "",
        ";engine.9=Y",
        ";engine.2=Y",
        ";engine.3=Y",
        ";engine.3=Y;engine.operations=all",
        ";engine.operations=clauses",
        ";engine.operations=first",
        ";engine.operations=fewersorts",
        ";engine.operations=notop",
    };
    // The rows in the order of K; those of a query without ORDER BY are compared as a set.
    struct Query
    {
        const char* m_sql;
        bool m_isOrdered;
    };
    const Query kQueries[] = {
        {"SELECT K, V, L FROM SENS", false},
        {"SELECT K, V, L FROM SENS ORDER BY K", true},
        {"SELECT S.K, T.V, S.L FROM SENS S, SENS T WHERE S.K = T.K", false},
        {"SELECT S.K, T.V, S.L FROM SENS S INNER JOIN SENS T ON S.K = T.K ORDER BY S.K DESC", true},
    };
    // Longer than the part of a long value a temporary table keeps in its row.
    const std::string kLong(300, 'x');
    const std::string kRows =
        "(1, 0, '" + kLong + "'), (2, 0, '" + kLong + "'), (3, 0, '" + kLong + "'), (4, 0, '" + kLong + "')";
    const std::multiset<std::string> kExecuted{"1,0,300", "2,0,300", "3,0,300", "4,0,300"};
    for (const char* mode : kModes)
    {
        for (const bool isPromised : {false, true})
        {
            const std::string keys = std::string(mode) + (isPromised ? ";connection.39=1" : "");
            SCOPED_TRACE("keys " + keys);
            ASSERT_TRUE(SQL_SUCCEEDED(Connect("DSN=VaravSeeded" + keys)));
            SQLUINTEGER promised = 99;
            ASSERT_EQ(SQL_SUCCESS,
                      SQLGetInfo(m_connection, SQL_CURSOR_SENSITIVITY, &promised, sizeof(promised), nullptr));
            EXPECT_EQ(isPromised ? static_cast<SQLUINTEGER>(SQL_INSENSITIVE) : static_cast<SQLUINTEGER>(SQL_UNSPECIFIED),
                      promised);
            Run("DROP TABLE SENS");
            ASSERT_EQ(SQL_SUCCESS, Run("CREATE TABLE SENS (K INTEGER NOT NULL, V INTEGER, L LONGVARCHAR(2000), "
                                       "PRIMARY KEY (K))")
                                       .m_rc);
            SQLHSTMT other = SQL_NULL_HSTMT;
            ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &other));
            for (const Query& query : kQueries)
            {
                SCOPED_TRACE(query.m_sql);
                Run("DELETE FROM SENS");
                { const Diagnostic inserted = Run("INSERT INTO SENS VALUES " + kRows); ASSERT_EQ(SQL_SUCCESS, inserted.m_rc) << inserted.m_message; }

                const SQLRETURN set = SQLSetStmtAttr(m_statement, SQL_ATTR_CURSOR_SENSITIVITY,
                                                     reinterpret_cast<SQLPOINTER>(SQL_INSENSITIVE), 0);
                const std::string state = FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_state;
                SQLULEN kept = 99;
                ASSERT_EQ(SQL_SUCCESS, SQLGetStmtAttr(m_statement, SQL_ATTR_CURSOR_SENSITIVITY, &kept, 0, nullptr));
                if (isPromised)
                {
                    EXPECT_EQ(SQL_SUCCESS, set);
                    EXPECT_EQ(static_cast<SQLULEN>(SQL_INSENSITIVE), kept);
                }
                else
                {
                    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, set);
                    EXPECT_EQ("01S02", state);
                    EXPECT_EQ(static_cast<SQLULEN>(SQL_UNSPECIFIED), kept);
                }

                // Two rows read, then the change made on another statement of the connection, then
                // the rest of the rows.
                ASSERT_EQ(SQL_SUCCESS,
                          SQLExecDirect(m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(query.m_sql)),
                                        SQL_NTS))
                    << FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_message;
                std::vector<std::string> rows;
                const auto readRow = [&]()
                {
                    SQLINTEGER k = 0;
                    SQLINTEGER v = 0;
                    char l[400] = {0};
                    SQLLEN length = 0;
                    SQLGetData(m_statement, 1, SQL_C_SLONG, &k, 0, nullptr);
                    SQLGetData(m_statement, 2, SQL_C_SLONG, &v, 0, nullptr);
                    SQLGetData(m_statement, 3, SQL_C_CHAR, l, sizeof(l), &length);
                    const bool isWhole = (kLong == l);
                    rows.push_back(std::to_string(k) + "," + std::to_string(v) + "," +
                                   (isWhole ? std::string("300") : std::string(l)));
                };
                for (int i = 0; i < 2; ++i)
                {
                    ASSERT_EQ(SQL_SUCCESS, SQLFetch(m_statement));
                    readRow();
                }
                for (const char* change : {"UPDATE SENS SET V = V + 1, L = 'changed'", "DELETE FROM SENS WHERE K = 4",
                                           "DELETE FROM SENS WHERE K = 1", "INSERT INTO SENS VALUES (5, 9, 'new')"})
                {
                    EXPECT_EQ(SQL_SUCCESS,
                              SQLExecDirect(other, reinterpret_cast<SQLCHAR*>(const_cast<char*>(change)), SQL_NTS))
                        << change << ": " << FirstDiagnostic(SQL_HANDLE_STMT, other).m_message;
                    SQLFreeStmt(other, SQL_CLOSE);
                }
                SQLRETURN fetched = SQL_SUCCESS;
                while (SQL_SUCCEEDED(fetched = SQLFetch(m_statement)))
                {
                    readRow();
                }
                EXPECT_EQ(SQL_NO_DATA, fetched) << FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_message;
                SQLCloseCursor(m_statement);
                if (static_cast<SQLULEN>(SQL_INSENSITIVE) != kept)
                {
                    // Unspecified: the cursor may see the change or not.
                    continue;
                }
                EXPECT_EQ(kExecuted, std::multiset<std::string>(rows.begin(), rows.end()))
                    << ::testing::PrintToString(rows);
                if (query.m_isOrdered)
                {
                    std::vector<std::string> ordered(kExecuted.begin(), kExecuted.end());
                    if (std::string::npos != std::string(query.m_sql).find("DESC"))
                    {
                        std::reverse(ordered.begin(), ordered.end());
                    }
                    EXPECT_EQ(ordered, rows);
                }
            }
            SQLFreeHandle(SQL_HANDLE_STMT, other);
            Run("DROP TABLE SENS");
            Disconnect();
        }
    }
}

} // namespace
