// Statements run at once over the test store: a result set read through bound columns and
// SQLGetData, a count of rows, and what each function answers in the states they leave.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace VaravDirectLoad
{
namespace
{


// Returns the first SQLSTATE that ReadStates gives for the statement, or an empty string when it
// gives none, which matches the "" entries of the step tables below. Call it straight after the
// function under test: the next ordinary ODBC call on the same handle discards the earlier
// diagnostics.
std::string FirstState(SQLHSTMT in_stmt)
{
    const std::vector<std::string> states = ReadStates(SQL_HANDLE_STMT, in_stmt);
    return states.empty() ? std::string() : states.front();
}

// Reads one result set in two ways at once: columns 1 and 2 arrive in bound buffers at each fetch,
// and column 3 is left unbound and pulled with SQLGetData. The unbound column comes after the last
// bound one, the order ODBC guarantees without driver extensions.
TEST(QueriesTest, RowsThroughBoundColumnsAndGetData)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    ASSERT_EQ(SQL_SUCCESS, ExecText(stmt, "ROWS 4"));

    SQLSMALLINT columns = 0;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLNumResultCols(stmt, &columns));
    EXPECT_EQ(3, columns);
    SQLLEN count = 0;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLRowCount(stmt, &count));
    // For a result set the row count is reported as -1, meaning not known, even though the text
    // asks for four rows. Only statements that yield a count answer with a real number.
    EXPECT_EQ(-1, count);

    // Bound buffers are written at fetch time, not at bind time, so these variables have to stay
    // alive and in place until the last SQLFetch.
    SQLINTEGER id = 0;
    SQLLEN idIndicator = 0;
    // Eight bytes are enough for the longest expected name: "row4" takes four characters and a
    // terminator.
    char name[8];
    SQLLEN nameIndicator = 0;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindCol(stmt, 1, SQL_C_SLONG, &id, 0, &idIndicator));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindCol(stmt, 2, SQL_C_CHAR, name, sizeof(name), &nameIndicator));

    struct Row
    {
        SQLINTEGER id;
        const char* name; // null: NULL
        const char* amount;
    };
    // The amounts are 1.5 times the id, and as text they carry no trailing zeros: row 2 gives "3",
    // not "3.0". Row 3 has a null name to cover the NULL path.
    const Row rows[] = {{1, "row1", "1.5"}, {2, "row2", "3"}, {3, nullptr, "4.5"}, {4, "row4", "6"}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.id);
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFetch(stmt));
        EXPECT_EQ(row.id, id);
        // For a NULL only the indicator is checked. The text buffer says nothing about such a row
        // and may still hold the name of the row before, here "row2".
        if (nullptr == row.name)
        {
            EXPECT_EQ(SQL_NULL_DATA, nameIndicator);
        }
        else
        {
            // The indicator holds the length in bytes without the terminator, so "row1" gives 4.
            EXPECT_EQ(static_cast<SQLLEN>(std::string(row.name).size()), nameIndicator);
            EXPECT_STREQ(row.name, name);
        }
        char amount[16];
        SQLLEN amountLength = 0;
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetData(stmt, 3, SQL_C_CHAR, amount, sizeof(amount), &amountLength));
        EXPECT_STREQ(row.amount, amount);
        // Read once: a second read of the column has no data.
        EXPECT_EQ(SQL_NO_DATA, Odbc().SQLGetData(stmt, 3, SQL_C_CHAR, amount, sizeof(amount), &amountLength));
    }
    // Running off the end does not close the cursor, which is why the SQLCloseCursor that follows
    // still succeeds instead of answering 24000.
    EXPECT_EQ(SQL_NO_DATA, Odbc().SQLFetch(stmt));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLCloseCursor(stmt));
}

// Runs the wide entry point with a lower-case text, so it also shows that the keyword is matched
// without regard to case. A result set of zero rows still has its three columns; only the first
// fetch tells that it is empty.
TEST(QueriesTest, WideTextAndEmptyResult)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const std::u16string text = ToUtf16("rows 0");
    std::vector<SQLWCHAR> wide(text.begin(), text.end());
    // The range copied from the string leaves out its terminator, and SQL_NTS makes the driver
    // look for one, so it is added by hand.
    wide.push_back(0);
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLExecDirectW(handles.stmt, wide.data(), SQL_NTS));
    SQLSMALLINT columns = 0;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLNumResultCols(handles.stmt, &columns));
    EXPECT_EQ(3, columns);
    EXPECT_EQ(SQL_NO_DATA, Odbc().SQLFetch(handles.stmt));
}

// What each function answers after a statement: the results of the function, its SQLSTATE.
TEST(QueriesTest, FunctionsInTheStatesStatementsLeave)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    // The lambdas in the table capture these by reference, so the checks in the loop see what the
    // latest call wrote.
    SQLLEN count = 0;
    SQLSMALLINT columns = 0;
    SQLINTEGER number = 0;
    SQLLEN length = 0;
    // One call and its expected outcome. The name is more than a trace label: the loop compares it
    // to decide which output value to check, so a renamed step needs the same change there.
    struct Step
    {
        const char* name;
        std::function<SQLRETURN()> call;
        SQLRETURN rc;
        const char* state; // "" for none
    };
    // The steps share one statement and run in order, each starting from the state the one before
    // left. For example "run while open" gets 24000 only because "rows" opened a cursor, and the
    // failed run leaves that cursor usable for "fetch". Inserting or moving a step can change the
    // answers of those after it.
    const Step kSteps[] = {
        // A text the store does not know leaves the statement as it was.
        {"unknown text", [&] { return ExecText(stmt, "SELECT 1"); }, SQL_ERROR, "HYC00"},
        {"fetch on a new statement", [&] { return Odbc().SQLFetch(stmt); }, SQL_ERROR, "HY010"},
        // A count of rows: no cursor.
        {"count", [&] { return ExecText(stmt, "COUNT 12"); }, SQL_SUCCESS, ""},
        {"row count 12",
         [&]
         {
             // Preset to a value other than the expected 12, so a call that succeeds without
             // writing its output is caught. The presets 9 and 5 further down do the same where 0
             // is expected.
             count = 0;
             return Odbc().SQLRowCount(stmt, &count);
         },
         SQL_SUCCESS, ""},
        {"no columns",
         [&]
         {
             columns = 9;
             return Odbc().SQLNumResultCols(stmt, &columns);
         },
         SQL_SUCCESS, ""},
        {"fetch without cursor", [&] { return Odbc().SQLFetch(stmt); }, SQL_ERROR, "24000"},
        {"close without cursor", [&] { return Odbc().SQLCloseCursor(stmt); }, SQL_ERROR, "24000"},
        // A result set: its cursor stays open until closed.
        {"rows", [&] { return ExecText(stmt, "ROWS 2"); }, SQL_SUCCESS, ""},
        {"get data before fetch",
         [&] { return Odbc().SQLGetData(stmt, 1, SQL_C_SLONG, &number, 0, &length); }, SQL_ERROR, "24000"},
        {"run while open", [&] { return ExecText(stmt, "ROWS 2"); }, SQL_ERROR, "24000"},
        {"fetch", [&] { return Odbc().SQLFetch(stmt); }, SQL_SUCCESS, ""},
        {"get data", [&] { return Odbc().SQLGetData(stmt, 1, SQL_C_SLONG, &number, 0, &length); },
         SQL_SUCCESS, ""},
        {"close", [&] { return Odbc().SQLCloseCursor(stmt); }, SQL_SUCCESS, ""},
        {"close again", [&] { return Odbc().SQLCloseCursor(stmt); }, SQL_ERROR, "24000"},
        {"fetch after close", [&] { return Odbc().SQLFetch(stmt); }, SQL_ERROR, "HY010"},
        // SQLFreeStmt closes an open cursor too.
        {"rows again", [&] { return ExecText(stmt, "ROWS 1"); }, SQL_SUCCESS, ""},
        {"free close", [&] { return Odbc().SQLFreeStmt(stmt, SQL_CLOSE); }, SQL_SUCCESS, ""},
        // No row touched: SQL_NO_DATA for an ODBC 3 application.
        {"run after free close", [&] { return ExecText(stmt, "COUNT 0"); }, SQL_NO_DATA, ""},
        {"row count 0",
         [&]
         {
             count = 5;
             return Odbc().SQLRowCount(stmt, &count);
         },
         SQL_SUCCESS, ""},
    };
    for (const Step& step : kSteps)
    {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(step.rc, step.call());
        // The diagnostics are read only when the expected result is not SQL_SUCCESS. SQL_NO_DATA
        // therefore goes through FirstState as well, and its "" asserts that no record was posted.
        EXPECT_EQ(std::string(step.state), SQL_SUCCESS == step.rc ? std::string() : FirstState(stmt));
        if (std::string("row count 12") == step.name)
        {
            EXPECT_EQ(12, count);
        }
        if (std::string("no columns") == step.name)
        {
            EXPECT_EQ(0, columns);
        }
        if (std::string("get data") == step.name)
        {
            // The first row has the ID 1, fetched by the step just before.
            EXPECT_EQ(1, number);
        }
        if (std::string("row count 0") == step.name)
        {
            EXPECT_EQ(0, count);
        }
    }
}


// A prepared statement runs again and again; closing its cursor keeps it prepared.
TEST(QueriesTest, PreparedStatementsRunAgain)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    SQLLEN count = 0;
    SQLSMALLINT columns = 0;
    SQLINTEGER number = 0;
    SQLLEN length = 0;
    // Same layout as in the test above; here too the name selects the value check in the loop.
    struct Step
    {
        const char* name;
        std::function<SQLRETURN()> call;
        SQLRETURN rc;
        const char* state; // "" for none
    };
    // The order matters here as well. A failed prepare leaves nothing to execute, and an open
    // cursor blocks SQLExecute with 24000 until it is closed. COUNT opens no cursor, so "execute
    // count again" needs no close in between. Running "COUNT 1" directly replaces the prepared
    // text, so the last SQLExecute answers HY010 although the same call worked earlier.
    const Step kSteps[] = {
        {"execute unprepared", [&] { return Odbc().SQLExecute(stmt); }, SQL_ERROR, "HY010"},
        {"prepare unknown", [&] { return PrepareText(stmt, "SELECT 1"); }, SQL_ERROR, "HYC00"},
        {"execute after failed prepare", [&] { return Odbc().SQLExecute(stmt); }, SQL_ERROR, "HY010"},
        {"prepare rows", [&] { return PrepareText(stmt, "ROWS 2"); }, SQL_SUCCESS, ""},
        {"fetch before execute", [&] { return Odbc().SQLFetch(stmt); }, SQL_ERROR, "HY010"},
        {"close before execute", [&] { return Odbc().SQLCloseCursor(stmt); }, SQL_ERROR, "24000"},
        // The store describes the columns of a prepared result set before it runs.
        {"columns",
         [&]
         {
             columns = 0;
             return Odbc().SQLNumResultCols(stmt, &columns);
         },
         SQL_SUCCESS, ""},
        {"execute", [&] { return Odbc().SQLExecute(stmt); }, SQL_SUCCESS, ""},
        {"columns",
         [&]
         {
             // This step shares the name "columns" with the one before the execute, so the check
             // for 3 applies to both. The reset to 0 keeps the earlier answer from satisfying it.
             columns = 0;
             return Odbc().SQLNumResultCols(stmt, &columns);
         },
         SQL_SUCCESS, ""},
        {"execute while open", [&] { return Odbc().SQLExecute(stmt); }, SQL_ERROR, "24000"},
        {"fetch 1", [&] { return Odbc().SQLFetch(stmt); }, SQL_SUCCESS, ""},
        {"close", [&] { return Odbc().SQLCloseCursor(stmt); }, SQL_SUCCESS, ""},
        {"fetch after close", [&] { return Odbc().SQLFetch(stmt); }, SQL_ERROR, "HY010"},
        {"execute again", [&] { return Odbc().SQLExecute(stmt); }, SQL_SUCCESS, ""},
        {"fetch first row again", [&] { return Odbc().SQLFetch(stmt); }, SQL_SUCCESS, ""},
        {"get data", [&] { return Odbc().SQLGetData(stmt, 1, SQL_C_SLONG, &number, 0, &length); },
         SQL_SUCCESS, ""},
        {"free close", [&] { return Odbc().SQLFreeStmt(stmt, SQL_CLOSE); }, SQL_SUCCESS, ""},
        {"prepare count", [&] { return PrepareText(stmt, "COUNT 3"); }, SQL_SUCCESS, ""},
        {"no columns",
         [&]
         {
             columns = 9;
             return Odbc().SQLNumResultCols(stmt, &columns);
         },
         SQL_SUCCESS, ""},
        {"execute count", [&] { return Odbc().SQLExecute(stmt); }, SQL_SUCCESS, ""},
        {"row count",
         [&]
         {
             count = 0;
             return Odbc().SQLRowCount(stmt, &count);
         },
         SQL_SUCCESS, ""},
        {"execute count again", [&] { return Odbc().SQLExecute(stmt); }, SQL_SUCCESS, ""},
        {"run at once unprepares", [&] { return ExecText(stmt, "COUNT 1"); }, SQL_SUCCESS, ""},
        {"free close after direct", [&] { return Odbc().SQLFreeStmt(stmt, SQL_CLOSE); }, SQL_SUCCESS, ""},
        {"execute unprepared again", [&] { return Odbc().SQLExecute(stmt); }, SQL_ERROR, "HY010"},
    };
    for (const Step& step : kSteps)
    {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(step.rc, step.call());
        EXPECT_EQ(std::string(step.state), SQL_SUCCESS == step.rc ? std::string() : FirstState(stmt));
        if (std::string("columns") == step.name)
        {
            EXPECT_EQ(3, columns);
        }
        if (std::string("no columns") == step.name)
        {
            EXPECT_EQ(0, columns);
        }
        if (std::string("get data") == step.name)
        {
            // The value 1 proves that the second execution starts from the beginning: "fetch 1"
            // had already consumed row 1 of the first run, and a cursor that carried on would give
            // 2.
            EXPECT_EQ(1, number);
        }
        if (std::string("row count") == step.name)
        {
            EXPECT_EQ(3, count);
        }
    }
}

// The row descriptor describes the columns of an open result set, and none once it closes.
TEST(QueriesTest, RowDescriptorFollowsTheResult)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    SQLHDESC ird = SQL_NULL_HDESC;
    // The descriptor handle is taken once, before anything has run. It belongs to the statement
    // and stays the same, so the later reads through it show how its content changes.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetStmtAttr(stmt, SQL_ATTR_IMP_ROW_DESC, &ird, 0, nullptr));
    ASSERT_EQ(SQL_SUCCESS, ExecText(stmt, "ROWS 1"));
    SQLSMALLINT count = 0;
    // Record number 0 addresses the header of the descriptor, where the count lives; the columns
    // start at record 1.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetDescField(ird, 0, SQL_DESC_COUNT, &count, 0, nullptr));
    EXPECT_EQ(3, count);
    struct Column
    {
        SQLSMALLINT record;
        const char* name;
        SQLSMALLINT type;
    };
    const Column kColumns[] = {{1, "ID", SQL_INTEGER}, {2, "NAME", SQL_VARCHAR}, {3, "AMOUNT", SQL_DOUBLE}};
    for (const Column& column : kColumns)
    {
        SCOPED_TRACE(column.name);
        char name[32] = {0};
        EXPECT_EQ(SQL_SUCCESS,
                  Odbc().SQLGetDescField(ird, column.record, SQL_DESC_NAME, name, sizeof(name), nullptr));
        EXPECT_STREQ(column.name, name);
        SQLSMALLINT type = 0;
        EXPECT_EQ(SQL_SUCCESS,
                  Odbc().SQLGetDescField(ird, column.record, SQL_DESC_CONCISE_TYPE, &type, 0, nullptr));
        EXPECT_EQ(column.type, type);
    }
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLCloseCursor(stmt));
    // No column is left to read.
    count = 0;
    const SQLRETURN rc = Odbc().SQLGetDescField(ird, 0, SQL_DESC_COUNT, &count, 0, nullptr);
    // Two answers are accepted: SQL_NO_DATA, where the count is not looked at, or success with a
    // count of 0. A count still at 3 fails.
    EXPECT_TRUE((SQL_NO_DATA == rc) || ((SQL_SUCCESS == rc) && (0 == count))) << rc << " " << count;
    char name[32] = {0};
    // Anything but plain success will do, since a missing record can be reported as SQL_NO_DATA or
    // as an error.
    EXPECT_NE(SQL_SUCCESS, Odbc().SQLGetDescField(ird, 1, SQL_DESC_NAME, name, sizeof(name), nullptr));
}

// Checks SQLDescribeCol on an open cursor: the full description of the columns, a name cut short,
// numbers out of range, and a statement without columns.
TEST(QueriesTest, DescribeColumnsOfTheOpenResult)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    ASSERT_EQ(SQL_SUCCESS, ExecText(stmt, "ROWS 1"));
    struct Column
    {
        SQLUSMALLINT number;
        const char* name;
        SQLSMALLINT type;
        SQLULEN size;
        SQLSMALLINT nullable;
    };
    // The size depends on the type: decimal digits for the numbers, 10 for the integer and 15 for
    // the double, and the maximum length in characters for the text, 20. NAME is the one nullable
    // column, in line with the null name in row 3 of the first test.
    const Column kColumns[] = {{1, "ID", SQL_INTEGER, 10, SQL_NO_NULLS},
                               {2, "NAME", SQL_VARCHAR, 20, SQL_NULLABLE},
                               {3, "AMOUNT", SQL_DOUBLE, 15, SQL_NO_NULLS}};
    for (const Column& column : kColumns)
    {
        SCOPED_TRACE(column.name);
        SQLCHAR name[32] = {0};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        // Starts at -1 because 0 is an expected answer, both for the digits and for SQL_NO_NULLS;
        // an output left unwritten would otherwise pass.
        SQLSMALLINT digits = -1;
        SQLSMALLINT nullable = -1;
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLDescribeCol(stmt, column.number, name, sizeof(name), &nameLength,
                                                     &type, &size, &digits, &nullable));
        EXPECT_STREQ(column.name, reinterpret_cast<const char*>(name));
        EXPECT_EQ(static_cast<SQLSMALLINT>(std::string(column.name).size()), nameLength);
        EXPECT_EQ(column.type, type);
        EXPECT_EQ(column.size, size);
        EXPECT_EQ(0, digits);
        EXPECT_EQ(column.nullable, nullable);
    }
    // A short name buffer: truncated with a warning, the full length reported.
    SQLCHAR shortName[3] = {0};
    SQLSMALLINT nameLength = 0;
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, Odbc().SQLDescribeCol(stmt, 3, shortName, sizeof(shortName), &nameLength,
                                                           nullptr, nullptr, nullptr, nullptr));
    // Three bytes hold two characters and the terminator, so "AMOUNT" becomes "AM" while the
    // reported length stays 6. A caller can use that length to size a second attempt.
    EXPECT_STREQ("AM", reinterpret_cast<const char*>(shortName));
    EXPECT_EQ(6, nameLength);
    EXPECT_EQ("01004", FirstState(stmt));
    // The numbers just outside the valid range 1 to 3. Column 0 is the bookmark column in ODBC and
    // is refused here like 4.
    const SQLUSMALLINT kBadColumns[] = {0, 4};
    for (SQLUSMALLINT bad : kBadColumns)
    {
        EXPECT_EQ(SQL_ERROR,
                  Odbc().SQLDescribeCol(stmt, bad, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr));
        EXPECT_EQ("07009", FirstState(stmt));
    }
    // After a count of rows there is no column to describe.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLCloseCursor(stmt));
    // The cursor had to be closed first, or this run would fail with 24000 itself.
    ASSERT_EQ(SQL_SUCCESS, ExecText(stmt, "COUNT 1"));
    EXPECT_EQ(SQL_ERROR,
              Odbc().SQLDescribeCol(stmt, 1, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr));
    // The state is 24000 and not 07009: without a result set the missing cursor is reported, not
    // the column number.
    EXPECT_EQ("24000", FirstState(stmt));
}

} // namespace
} // namespace VaravDirectLoad
