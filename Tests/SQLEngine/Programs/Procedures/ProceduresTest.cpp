// What an application sees of procedure calls on a seeded test-store connection through
// unixODBC: the return value and the input, output and input-output parameters of one call;
// calls without a return-value marker whose first argument is a literal; arrays of parameter
// sets giving one row count per set (or one for the array) and one result set per set, read
// through SQLMoreResults; and a procedure whose kind of result changes, which fails with HY000
// instead of reading one kind of result as another. The driver library, the work folder and the
// seed (Procedures.seed) come from the environment (VARAV_TEST_DRIVER, VARAV_TEST_WORK,
// VARAV_TEST_SEED).
#include "SeededOdbcSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

namespace SeededOdbc = Varav::Tests::SeededOdbc;

const SQLULEN kMaxSets = 3;

class ProceduresTest : public ::testing::Test, protected SeededOdbc::Session
{
protected:
    static void SetUpTestSuite()
    {
        SeededOdbc::Register(SeededOdbc::Environment("VARAV_TEST_WORK"),
                             SeededOdbc::Environment("VARAV_TEST_DRIVER"),
                             "[VaravProcedures]\nDriver=VaravTestDriver\nSERVER=local\nSEED=" +
                                 SeededOdbc::Environment("VARAV_TEST_SEED") + "\n",
                             0);
    }

    // Connects with the connection's SQL_PARAM_ARRAY_ROW_COUNTS answer (1 a count per set, 2
    // one for the array).
    void ConnectWith(int in_rowCounts)
    {
        ASSERT_TRUE(
            SQL_SUCCEEDED(Connect("DSN=VaravProcedures;connection.95=" + std::to_string(in_rowCounts))));
    }

    SeededOdbc::Diagnostic Direct(const std::string& in_sql)
    {
        return Outcome(SQLExecDirect(m_statement,
                                     reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_sql.c_str())), SQL_NTS));
    }

    void SetSets(SQLULEN in_sets)
    {
        SQLSetStmtAttr(m_statement, SQL_ATTR_PARAM_BIND_TYPE,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_PARAM_BIND_BY_COLUMN)), 0);
        SQLSetStmtAttr(m_statement, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(in_sets), 0);
        SQLSetStmtAttr(m_statement, SQL_ATTR_PARAM_STATUS_PTR, m_statuses, 0);
        SQLSetStmtAttr(m_statement, SQL_ATTR_PARAMS_PROCESSED_PTR, &m_processed, 0);
    }

    // Binds integer parameter in_number of the kind to m_integers[in_slot], one per set.
    void BindInteger(SQLUSMALLINT in_number, SQLSMALLINT in_kind, size_t in_slot,
                     const std::vector<int>& in_values)
    {
        for (size_t i = 0; i < kMaxSets; ++i)
        {
            m_integers[in_slot][i] = (i < in_values.size()) ? in_values[i] : -999;
            m_integerLengths[in_slot][i] = sizeof(SQLINTEGER);
        }
        SQLBindParameter(m_statement, in_number, in_kind, SQL_C_SLONG, SQL_INTEGER, 0, 0, m_integers[in_slot],
                         0, m_integerLengths[in_slot]);
    }

    // Binds text parameter in_number of the kind to m_texts[in_slot] (one set).
    void BindText(SQLUSMALLINT in_number, SQLSMALLINT in_kind, size_t in_slot, const std::string& in_value)
    {
        std::memset(m_texts[in_slot], 0, sizeof(m_texts[in_slot]));
        std::strncpy(reinterpret_cast<char*>(m_texts[in_slot]), in_value.c_str(),
                     sizeof(m_texts[in_slot]) - 1);
        m_textLengths[in_slot] = SQL_NTS;
        SQLBindParameter(m_statement, in_number, in_kind, SQL_C_CHAR, SQL_VARCHAR, 40, 0, m_texts[in_slot],
                         sizeof(m_texts[in_slot]), &m_textLengths[in_slot]);
    }

    SeededOdbc::Diagnostic Run(const std::string& in_sql)
    {
        const SeededOdbc::Diagnostic prepared = Prepare(in_sql);
        if (!SQL_SUCCEEDED(prepared.m_rc))
        {
            return prepared;
        }
        return Outcome(SQLExecute(m_statement));
    }

    // Every result of the execution, "; " between them: a result set as its rows
    // ("DEPT_ID:TITLE" or "N", "," between rows), a row count as "#count".
    std::string Results()
    {
        std::string text;
        for (;;)
        {
            SQLSMALLINT columns = 0;
            SQLNumResultCols(m_statement, &columns);
            std::string result;
            if (0 == columns)
            {
                SQLLEN count = -2;
                SQLRowCount(m_statement, &count);
                result = "#" + std::to_string(static_cast<long long>(count));
            }
            else
            {
                while (SQL_SUCCEEDED(SQLFetch(m_statement)))
                {
                    std::string row;
                    for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(columns); ++c)
                    {
                        SQLCHAR value[64] = {0};
                        SQLLEN indicator = 0;
                        SQLGetData(m_statement, c, SQL_C_CHAR, value, sizeof(value), &indicator);
                        row +=
                            (1 == c ? "" : ":") + (SQL_NULL_DATA == indicator
                                                       ? std::string("NULL")
                                                       : std::string(reinterpret_cast<const char*>(value)));
                    }
                    result += (result.empty() ? "" : ",") + row;
                }
            }
            text += (text.empty() ? "" : "; ") + result;
            if (SQL_NO_DATA == SQLMoreResults(m_statement))
            {
                return text;
            }
        }
    }

    SQLINTEGER m_integers[3][kMaxSets] = {};
    SQLLEN m_integerLengths[3][kMaxSets] = {};
    SQLCHAR m_texts[3][48] = {};
    SQLLEN m_textLengths[3] = {};
    SQLUSMALLINT m_statuses[kMaxSets] = {};
    SQLULEN m_processed = 0;
};

TEST_F(ProceduresTest, ReturnValueAndInputOfOneCall)
{
    ConnectWith(1);
    BindInteger(1, SQL_PARAM_OUTPUT, 0, {0});
    BindInteger(2, SQL_PARAM_INPUT, 1, {41});
    const SeededOdbc::Diagnostic executed = Run("{? = call PROCS.ADD_ONE(?)}");
    ASSERT_EQ(SQL_SUCCESS, executed.m_rc) << executed.m_state << " " << executed.m_message;
    EXPECT_EQ(42, m_integers[0][0]);
    EXPECT_EQ("#41", Results());
}

// Calls that do not bind the return value: the arguments match the procedure's parameters
// after the return value, also when the first is a literal of another type than the return
// value's ('abcd' is no INTEGER).
TEST_F(ProceduresTest, CallsWithoutReturnMarker)
{
    struct Case
    {
        const char* m_sql;
        std::vector<int> m_input;
        const char* m_results;
    };
    const Case kCases[] = {
        {"{call PROCS.ADD_ONE(?)}", {5}, "#5"},
        {"{call PROCS.ADD_ONE(7)}", {}, "#7"},
        {"{call PROCS.TAG_LENGTH('abcd', ?)}", {3}, "#4"},
        {"{call PROCS.TAG_LENGTH('abcdef', 2)}", {}, "#6"},
    };
    ConnectWith(1);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        SQLFreeStmt(m_statement, SQL_CLOSE);
        SQLFreeStmt(m_statement, SQL_RESET_PARAMS);
        if (!c.m_input.empty())
        {
            BindInteger(1, SQL_PARAM_INPUT, 0, c.m_input);
        }
        const SeededOdbc::Diagnostic executed = Run(c.m_sql);
        ASSERT_EQ(SQL_SUCCESS, executed.m_rc) << executed.m_state << " " << executed.m_message;
        EXPECT_EQ(c.m_results, Results());
    }
}

TEST_F(ProceduresTest, ReturnValueWithTextArgument)
{
    ConnectWith(1);
    BindInteger(1, SQL_PARAM_OUTPUT, 0, {0});
    BindText(2, SQL_PARAM_INPUT, 0, "abc");
    BindInteger(3, SQL_PARAM_INPUT, 1, {2});
    const SeededOdbc::Diagnostic executed = Run("{? = call PROCS.TAG_LENGTH(?, ?)}");
    ASSERT_EQ(SQL_SUCCESS, executed.m_rc) << executed.m_state << " " << executed.m_message;
    EXPECT_EQ(6, m_integers[0][0]);
    EXPECT_EQ("#3", Results());
}

TEST_F(ProceduresTest, OutputAndInputOutputParameters)
{
    struct Case
    {
        const char* m_sql;
        const char* m_fullName;
        const char* m_separator;
        const char* m_firstName;
    };
    const Case kCases[] = {
        {"{call PROCS.SPLIT_NAME(?, ?, ?, ?)}", "Ada-Lovelace", "-", "Ada"},
        // The separator left out takes its default, a blank.
        {"{call PROCS.SPLIT_NAME(?, ?, ?, )}", "Grace Hopper", nullptr, "Grace"},
    };
    ConnectWith(1);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        SQLFreeStmt(m_statement, SQL_CLOSE);
        SQLFreeStmt(m_statement, SQL_RESET_PARAMS);
        BindText(1, SQL_PARAM_INPUT, 0, c.m_fullName);
        BindText(2, SQL_PARAM_OUTPUT, 1, "");
        BindInteger(3, SQL_PARAM_INPUT_OUTPUT, 0, {7});
        if (nullptr != c.m_separator)
        {
            BindText(4, SQL_PARAM_INPUT, 2, c.m_separator);
        }
        const SeededOdbc::Diagnostic executed = Run(c.m_sql);
        ASSERT_EQ(SQL_SUCCESS, executed.m_rc) << executed.m_state << " " << executed.m_message;
        EXPECT_EQ(c.m_firstName, std::string(reinterpret_cast<const char*>(m_texts[1])));
        EXPECT_EQ(static_cast<SQLLEN>(std::strlen(c.m_firstName)), m_textLengths[1]);
        EXPECT_EQ(8, m_integers[0][0]);
        EXPECT_EQ("#1", Results());
    }
}

TEST_F(ProceduresTest, RowCountsOfAnArray)
{
    struct Case
    {
        int m_rowCounts;
        const char* m_results;
    };
    const Case kCases[] = {{1, "#1; #2; #3"}, {2, "#6"}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_rowCounts);
        Close();
        Open();
        ConnectWith(c.m_rowCounts);
        SetSets(3);
        BindInteger(1, SQL_PARAM_INPUT, 0, {1, 2, 3});
        const SeededOdbc::Diagnostic executed = Run("{call PROCS.ADD_ONE(?)}");
        ASSERT_EQ(SQL_SUCCESS, executed.m_rc) << executed.m_state << " " << executed.m_message;
        EXPECT_EQ(3u, m_processed);
        EXPECT_EQ(c.m_results, Results());
    }
}

TEST_F(ProceduresTest, ReturnValuesOfAnArray)
{
    ConnectWith(1);
    SetSets(3);
    BindInteger(1, SQL_PARAM_OUTPUT, 0, {0, 0, 0});
    BindInteger(2, SQL_PARAM_INPUT, 1, {10, 20, 30});
    const SeededOdbc::Diagnostic executed = Run("{? = call PROCS.ADD_ONE(?)}");
    ASSERT_EQ(SQL_SUCCESS, executed.m_rc) << executed.m_state << " " << executed.m_message;
    EXPECT_EQ(11, m_integers[0][0]);
    EXPECT_EQ(21, m_integers[0][1]);
    EXPECT_EQ(31, m_integers[0][2]);
    EXPECT_EQ("#10; #20; #30", Results());
}

TEST_F(ProceduresTest, ResultSetsOnePerSet)
{
    ConnectWith(1);
    const SeededOdbc::Diagnostic single = Direct("{call PROCS.LIST_FROM(25)}");
    ASSERT_EQ(SQL_SUCCESS, single.m_rc) << single.m_state << " " << single.m_message;
    EXPECT_EQ("30:Support", Results());

    SQLFreeStmt(m_statement, SQL_CLOSE);
    SetSets(2);
    BindInteger(1, SQL_PARAM_INPUT, 0, {20, 10});
    const SeededOdbc::Diagnostic executed = Run("{call PROCS.LIST_FROM(?)}");
    ASSERT_EQ(SQL_SUCCESS, executed.m_rc) << executed.m_state << " " << executed.m_message;
    EXPECT_EQ("20:Research,30:Support; 10:Sales,20:Research,30:Support", Results());
}

// PROCS.FLIP reports a row count; a run with a non-zero argument leaves a result set instead.
TEST_F(ProceduresTest, AResultKindThatChangesFailsWithHY000)
{
    ConnectWith(1);
    const SeededOdbc::Diagnostic counted = Direct("{call PROCS.FLIP(0)}");
    ASSERT_EQ(SQL_SUCCESS, counted.m_rc) << counted.m_state << " " << counted.m_message;
    EXPECT_EQ("#1", Results());

    SQLFreeStmt(m_statement, SQL_CLOSE);
    const SeededOdbc::Diagnostic turned = Direct("{call PROCS.FLIP(1)}");
    EXPECT_EQ(SQL_ERROR, turned.m_rc);
    EXPECT_EQ("HY000", turned.m_state);
    EXPECT_NE(std::string::npos, turned.m_message.find("FLIP")) << turned.m_message;

    // In an array the second set turns it: the first set's count stays, the second fails.
    SQLFreeStmt(m_statement, SQL_CLOSE);
    SetSets(2);
    BindInteger(1, SQL_PARAM_INPUT, 0, {0, 1});
    const SeededOdbc::Diagnostic array = Run("{call PROCS.FLIP(?)}");
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, array.m_rc) << array.m_state << " " << array.m_message;
    EXPECT_EQ("HY000", array.m_state);
    EXPECT_EQ(SQL_PARAM_SUCCESS, m_statuses[0]);
    EXPECT_EQ(SQL_PARAM_ERROR, m_statuses[1]);
}

} // namespace
