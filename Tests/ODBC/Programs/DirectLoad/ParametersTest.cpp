// Statements with parameters over the test store: arrays of parameter sets bound row-wise and
// column-wise, ignored sets, per-set statuses and the processed count, output parameters written
// back, values sent at execution with SQLParamData and SQLPutData, and every C type a parameter
// may be sent in.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace VaravDirectLoad
{
namespace
{
namespace ParameterCases
{



// The tests play one pattern in many variations: open a connection and a statement, set statement
// attributes, bind buffers, run a command text such as ECHO, OUTPUT, FAILSET or COUNT, then check
// return code, SQLSTATE, status array, processed count and rows. Table-driven tests open new
// handles per case, so bindings and attributes do not carry over. Buffers, indicators and
// attribute targets are handed over by address and must outlive the execution that uses them.
// State gives the first SQLSTATE on the statement, so it has to follow the call under test
// directly, before another call replaces the diagnostics.
std::string State(SQLHSTMT in_stmt)
{
    const std::vector<std::string> states = ReadStates(SQL_HANDLE_STMT, in_stmt);
    // A call that posted no diagnostics reads as an empty string, which is why the case tables can
    // write "" for the expected state of a success.
    return states.empty() ? std::string() : states.front();
}

// For attributes with an integer value: ODBC passes the number itself in the pointer argument, so
// in_value is cast and is not the address of anything. SQLULEN is as wide as a pointer, so the
// cast loses no bits.
SQLRETURN SetAttr(SQLHSTMT in_stmt, SQLINTEGER in_attribute, SQLULEN in_value)
{
    return Odbc().SQLSetStmtAttr(in_stmt, in_attribute, reinterpret_cast<SQLPOINTER>(in_value), 0);
}

// For attributes whose value is an address. The driver reads or writes through it later, at
// execution, so in_pointer must stay valid until then, and a vector whose data is passed here must
// not be resized in between.
SQLRETURN SetPointerAttr(SQLHSTMT in_stmt, SQLINTEGER in_attribute, void* in_pointer)
{
    return Odbc().SQLSetStmtAttr(in_stmt, in_attribute, in_pointer, 0);
}

// Every row of the open result as text, one string per column (NULL as "<null>").
std::vector<std::vector<std::string>> ReadRows(SQLHSTMT in_stmt)
{
    std::vector<std::vector<std::string>> rows;
    // Read once before the first fetch. If the count cannot be read it stays 0, the failure is
    // reported, and the rows come back without columns.
    SQLSMALLINT columns = 0;
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLNumResultCols(in_stmt, &columns));
    for (;;)
    {
        const SQLRETURN rc = Odbc().SQLFetch(in_stmt);
        // The regular end of the result, so it is not reported. Another answer than SQL_SUCCESS is
        // reported below and also ends the loop, because a fetch that keeps failing would
        // otherwise repeat forever.
        if (SQL_NO_DATA == rc)
        {
            break;
        }
        EXPECT_EQ(SQL_SUCCESS, rc);
        if (SQL_SUCCESS != rc)
        {
            break;
        }
        std::vector<std::string> row;
        // ODBC numbers columns from 1, while the row vector starts at 0: column 1 ends up in
        // row[0]. The columns are read in ascending order, the order that SQLGetData supports in
        // every driver.
        for (SQLUSMALLINT column = 1; column <= static_cast<SQLUSMALLINT>(columns); ++column)
        {
            // Room for 127 characters and the terminator. A longer value would answer
            // SQL_SUCCESS_WITH_INFO and fail the expectation below, so the texts echoed in these
            // tests must stay shorter.
            char text[128] = {0};
            SQLLEN length = 0;
            EXPECT_EQ(SQL_SUCCESS,
                      Odbc().SQLGetData(in_stmt, column, SQL_C_CHAR, text, sizeof(text), &length));
            // A NULL is reported through the length alone and puts nothing into the buffer, so the
            // length has to be checked before the text is used; otherwise a NULL would look like
            // an empty string.
            row.push_back(SQL_NULL_DATA == length ? std::string("<null>") : std::string(text));
        }
        rows.push_back(row);
    }
    // Closing the cursor lets the statement execute again. It also means that a result can be read
    // with this helper once, and that the helper expects an open result, even an empty one.
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLCloseCursor(in_stmt));
    return rows;
}

// Takes the set number counted from 1, so set 3 gives "v3". The longest text used here, "v1000",
// has 5 characters and fits the VARCHAR(20) it is bound to.
std::string Text(SQLULEN in_set)
{
    return "v" + std::to_string(in_set);
}

// An INTEGER and a VARCHAR(20) per set: set i holds 7 × i and "v<i>", echoed back as rows.
TEST(ParametersTest, ArraysRowWiseAndColumnWise)
{
    // One parameter set as an application would keep it in a struct. With sizeof(Row) as the bind
    // type, data and indicators alike advance by the whole struct from set to set, so padding
    // between the members does not matter.
    struct Row
    {
        SQLINTEGER number;
        SQLLEN numberIndicator;
        // 20 characters, the declared size of the parameter, and the terminator.
        char text[21];
        SQLLEN textLength;
    };
    struct Case
    {
        SQLULEN sets;
        bool isRowWise;
        // Row-wise only: the bind offset, in whole rows, past the start of the buffer.
        SQLULEN offsetRows;
    };
    // The sizes cover a single set, a small array and a large one in both layouts. The case with
    // offset 2 needs 5 rows for its 3 sets.
    const Case kCases[] = {{1, true, 0},  {3, true, 0},  {1000, true, 0}, {3, true, 2},
                           {1, false, 0}, {3, false, 0}, {1000, false, 0}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.sets) + (c.isRowWise ? " row-wise" : " column-wise") + " offset " +
                     std::to_string(c.offsetRows));
        Handles handles;
        handles.ConnectAndAllocate();
        const SQLHSTMT stmt = handles.stmt;
        // The rows before the offset stay zeroed. In the case with 3 sets and offset 2, a driver
        // that ignored the offset would read 0 for the first set instead of 7, and the echo would
        // show it.
        std::vector<Row> rows(c.sets + c.offsetRows);
        std::vector<SQLINTEGER> numbers(c.sets);
        std::vector<SQLLEN> numberIndicators(c.sets, 0);
        // One block of cells, 21 bytes each: the text of set index i starts at i * 21. This is the
        // same 21 that is passed as buffer length below, which is the distance between two sets of
        // a character parameter bound column-wise.
        std::vector<char> texts(c.sets * 21, 0);
        // Column-wise, the driver has to find the end of each text itself; the row-wise buffers
        // give explicit lengths. Together the two layouts cover both ways to state a length.
        std::vector<SQLLEN> textLengths(c.sets, SQL_NTS);
        for (SQLULEN i = 0; i < c.sets; ++i)
        {
            // The index counts from 0 and the set number from 1: i = 2 is set 3, with the number
            // 21 and the text "v3". Both layouts are filled, though a case binds one of them.
            const SQLINTEGER number = static_cast<SQLINTEGER>(7 * (i + 1));
            const std::string text = Text(i + 1);
            rows[i + c.offsetRows].number = number;
            rows[i + c.offsetRows].numberIndicator = 0;
            std::strcpy(rows[i + c.offsetRows].text, text.c_str());
            rows[i + c.offsetRows].textLength = static_cast<SQLLEN>(text.size());
            numbers[i] = number;
            std::strcpy(&texts[i * 21], text.c_str());
        }
        // 99 is none of the SQL_PARAM_ status values, so an element the driver did not write would
        // fail the comparison at the end.
        std::vector<SQLUSMALLINT> statuses(c.sets, 99);
        SQLULEN processed = 99;
        // The offset is given in bytes: 2 rows are 2 * sizeof(Row). The attribute takes the
        // address of this variable, and the driver reads it when the statement executes.
        SQLLEN offset = static_cast<SQLLEN>(c.offsetRows * sizeof(Row));
        ASSERT_EQ(SQL_SUCCESS, SetAttr(stmt, SQL_ATTR_PARAMSET_SIZE, c.sets));
        ASSERT_EQ(SQL_SUCCESS, SetPointerAttr(stmt, SQL_ATTR_PARAM_STATUS_PTR, statuses.data()));
        ASSERT_EQ(SQL_SUCCESS, SetPointerAttr(stmt, SQL_ATTR_PARAMS_PROCESSED_PTR, &processed));
        if (c.isRowWise)
        {
            // A bind type other than 0 switches to row-wise binding and is the distance between
            // two sets. The other branch leaves the default, which is column-wise.
            ASSERT_EQ(SQL_SUCCESS, SetAttr(stmt, SQL_ATTR_PARAM_BIND_TYPE, sizeof(Row)));
            ASSERT_EQ(SQL_SUCCESS, SetPointerAttr(stmt, SQL_ATTR_PARAM_BIND_OFFSET_PTR, &offset));
            // The addresses point into row 0 even when an offset is used. The driver adds the
            // offset and then the set index times the row size: with offset 2, the first set is
            // read from rows[2] and the third from rows[4].
            ASSERT_EQ(SQL_SUCCESS,
                      Odbc().SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                              &rows[0].number, 0, &rows[0].numberIndicator));
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                                           20, 0, rows[0].text, 21, &rows[0].textLength));
        }
        else
        {
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER,
                                                           0, 0, numbers.data(), 0, numberIndicators.data()));
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                                           20, 0, texts.data(), 21, textLengths.data()));
        }
        // ECHO 2 has two parameter markers and returns one row per set. The streamed State is
        // evaluated only when the assertion fails.
        ASSERT_EQ(SQL_SUCCESS, ExecText(stmt, "ECHO 2")) << State(stmt);
        EXPECT_EQ(c.sets, processed);
        const std::vector<std::vector<std::string>> echoed = ReadRows(stmt);
        // An assertion rather than an expectation, because the loop below indexes echoed by set
        // number and would run past its end if rows were missing.
        ASSERT_EQ(c.sets, echoed.size());
        for (SQLULEN i = 0; i < c.sets; ++i)
        {
            EXPECT_EQ(std::to_string(7 * (i + 1)), echoed[i][0]) << i;
            EXPECT_EQ(Text(i + 1), echoed[i][1]) << i;
            EXPECT_EQ(SQL_PARAM_SUCCESS, statuses[i]) << i;
        }
    }
}

// Column-wise arrays of SQL_C_DEFAULT hold values of the C type that stands for the parameter's
// SQL type, whatever the buffer length says; the outputs are written back the same way.
TEST(ParametersTest, DefaultCTypeArrays)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    ASSERT_EQ(SQL_SUCCESS, PrepareText(stmt, "OUTPUT"));
    SQLINTEGER inputs[3] = {1, 2, 3};
    // Cells of 8 bytes, matching the buffer length in the binding; "out1" to "out3" take 5 bytes
    // with the terminator.
    char texts[3][8];
    SQLLEN textLengths[3] = {0, 0, 0};
    SQLINTEGER both[3] = {10, 20, 30};
    SQLLEN bothIndicators[3] = {0, 0, 0};
    ASSERT_EQ(SQL_SUCCESS, SetAttr(stmt, SQL_ATTR_PARAMSET_SIZE, 3));
    // The buffer length is 0, so the distance between sets has to come from the type: SQL_INTEGER
    // stands for a 4-byte integer, and the second set lies 4 bytes after the first. A driver
    // stepping by the given 0 would read 1 for all three sets. Without an indicator array the
    // values count as not NULL.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_DEFAULT, SQL_INTEGER, 0, 0,
                                                   inputs, 0, nullptr));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 2, SQL_PARAM_OUTPUT, SQL_C_CHAR, SQL_VARCHAR, 20, 0,
                                                   texts, 8, textLengths));
    // Each element is read as input and overwritten with the sum of itself and parameter 1 of its
    // set: 10 + 1, 20 + 2 and 30 + 3.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 3, SQL_PARAM_INPUT_OUTPUT, SQL_C_DEFAULT,
                                                   SQL_INTEGER, 0, 0, both, 0, bothIndicators));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLExecute(stmt)) << State(stmt);
    EXPECT_STREQ("out1", texts[0]);
    EXPECT_STREQ("out2", texts[1]);
    EXPECT_STREQ("out3", texts[2]);
    EXPECT_EQ(11, both[0]);
    EXPECT_EQ(22, both[1]);
    EXPECT_EQ(33, both[2]);
}

// Sets the operation array marks SQL_PARAM_IGNORE never run, stay SQL_PARAM_UNUSED and are not
// counted as processed.
TEST(ParametersTest, IgnoredSets)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    SQLINTEGER numbers[4] = {1, 2, 3, 4};
    // One entry per set, read at execution. Sets 2 and 4 are passed over, so the values 1 and 3
    // are left to run.
    SQLUSMALLINT operations[4] = {SQL_PARAM_PROCEED, SQL_PARAM_IGNORE, SQL_PARAM_PROCEED, SQL_PARAM_IGNORE};
    SQLUSMALLINT statuses[4] = {99, 99, 99, 99};
    SQLULEN processed = 99;
    ASSERT_EQ(SQL_SUCCESS, SetAttr(stmt, SQL_ATTR_PARAMSET_SIZE, 4));
    // Without this attribute the array would have no effect and all four sets would run.
    ASSERT_EQ(SQL_SUCCESS, SetPointerAttr(stmt, SQL_ATTR_PARAM_OPERATION_PTR, operations));
    ASSERT_EQ(SQL_SUCCESS, SetPointerAttr(stmt, SQL_ATTR_PARAM_STATUS_PTR, statuses));
    ASSERT_EQ(SQL_SUCCESS, SetPointerAttr(stmt, SQL_ATTR_PARAMS_PROCESSED_PTR, &processed));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                                   numbers, 0, nullptr));
    ASSERT_EQ(SQL_SUCCESS, ExecText(stmt, "ECHO 1")) << State(stmt);
    const std::vector<std::vector<std::string>> echoed = ReadRows(stmt);
    // Ignored sets leave no gap in the result: the second row belongs to set 3, not to set 2.
    ASSERT_EQ(2u, echoed.size());
    EXPECT_EQ("1", echoed[0][0]);
    EXPECT_EQ("3", echoed[1][0]);
    const SQLUSMALLINT expected[4] = {SQL_PARAM_SUCCESS, SQL_PARAM_UNUSED, SQL_PARAM_SUCCESS,
                                      SQL_PARAM_UNUSED};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(expected[i], statuses[i]) << i;
    }
    EXPECT_EQ(2u, processed);
}

// Three sets, the second failing: SQL_PARAM_ERROR for it and it counts as processed; the later
// set stays unused when the store stops, and succeeds when it goes on.
TEST(ParametersTest, FailingSet)
{
    // One FAILSET text with its expected outcome. The number in the text is the set that fails;
    // GOON makes the store go on with the sets after it.
    struct Case
    {
        const char* text;
        // The status array is optional in ODBC. Without it the outcome shows in the return code,
        // the diagnostics and the processed count.
        bool hasStatusArray;
        SQLRETURN rc;
        SQLUSMALLINT statuses[3];
        SQLULEN processed;
    };
    // FAILSET 2 runs set 1, fails in set 2 and stops there: two sets were reached, so processed is
    // 2 and set 3 is unused. With GOON set 3 runs as well, processed is 3, and the call answers
    // SQL_SUCCESS_WITH_INFO instead of SQL_ERROR because some sets succeeded.
    const Case kCases[] = {
        {"FAILSET 2", true, SQL_ERROR, {SQL_PARAM_SUCCESS, SQL_PARAM_ERROR, SQL_PARAM_UNUSED}, 2},
        {"FAILSET 2 GOON",
         true,
         SQL_SUCCESS_WITH_INFO,
         {SQL_PARAM_SUCCESS, SQL_PARAM_ERROR, SQL_PARAM_SUCCESS},
         3},
        {"FAILSET 1", true, SQL_ERROR, {SQL_PARAM_ERROR, SQL_PARAM_UNUSED, SQL_PARAM_UNUSED}, 1},
        // Without a status array the sets reached are still counted.
        {"FAILSET 2", false, SQL_ERROR, {0, 0, 0}, 2},
        {"FAILSET 2 GOON", false, SQL_SUCCESS_WITH_INFO, {0, 0, 0}, 3},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.text) + (c.hasStatusArray ? " with statuses" : ""));
        Handles handles;
        handles.ConnectAndAllocate();
        const SQLHSTMT stmt = handles.stmt;
        SQLINTEGER numbers[3] = {1, 2, 3};
        SQLUSMALLINT statuses[3] = {99, 99, 99};
        SQLULEN processed = 99;
        ASSERT_EQ(SQL_SUCCESS, SetAttr(stmt, SQL_ATTR_PARAMSET_SIZE, 3));
        if (c.hasStatusArray)
        {
            ASSERT_EQ(SQL_SUCCESS, SetPointerAttr(stmt, SQL_ATTR_PARAM_STATUS_PTR, statuses));
        }
        ASSERT_EQ(SQL_SUCCESS, SetPointerAttr(stmt, SQL_ATTR_PARAMS_PROCESSED_PTR, &processed));
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0,
                                                       0, numbers, 0, nullptr));
        EXPECT_EQ(c.rc, ExecText(stmt, c.text));
        // The failed set leaves its error record in both outcomes, also when the call as a whole
        // ends in SQL_SUCCESS_WITH_INFO.
        EXPECT_EQ("23000", State(stmt));
        SQLLEN row = 0;
        // For an array of parameters, the row number of a diagnostic record is the number of the
        // set it belongs to, counted from 1.
        EXPECT_EQ(SQL_SUCCESS,
                  Odbc().SQLGetDiagField(SQL_HANDLE_STMT, stmt, 1, SQL_DIAG_ROW_NUMBER, &row, 0, nullptr));
        // Index 8 is the digit after "FAILSET ", so "FAILSET 2" expects row 2. The expression
        // distinguishes 2 from the rest, so a new case failing another set than 1 or 2 needs it
        // changed.
        EXPECT_EQ(2 == c.text[8] - '0' ? 2 : 1, row);
        EXPECT_EQ(c.processed, processed);
        // In the cases without the array, statuses still holds its 99s and the zeros in the table
        // are fillers, so there is nothing to compare.
        if (c.hasStatusArray)
        {
            for (int i = 0; i < 3; ++i)
            {
                EXPECT_EQ(c.statuses[i], statuses[i]) << i;
            }
        }
        // Sets 1 and 3 ran and set 2 failed, so two rows are counted. The stopped executions end
        // in SQL_ERROR and their count is not looked at.
        if (SQL_SUCCESS_WITH_INFO == c.rc)
        {
            SQLLEN count = 0;
            EXPECT_EQ(SQL_SUCCESS, Odbc().SQLRowCount(stmt, &count));
            EXPECT_EQ(2, count);
        }
    }
}

// A statement that touches no row: SQL_NO_DATA for an ODBC 3 application, SQL_SUCCESS for an
// ODBC 2 one; either way the count reads 0.
TEST(ParametersTest, NoRowTouched)
{
    struct Case
    {
        // The ODBC version the application declares. It decides how an execution that touches no
        // row is answered.
        SQLINTEGER version;
        bool isPrepared;
        SQLRETURN rc;
    };
    const Case kCases[] = {{SQL_OV_ODBC3, true, SQL_NO_DATA},
                           {SQL_OV_ODBC3, false, SQL_NO_DATA},
                           {SQL_OV_ODBC2, true, SQL_SUCCESS},
                           {SQL_OV_ODBC2, false, SQL_SUCCESS}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.version) + (c.isPrepared ? " prepared" : " direct"));
        Handles handles(c.version);
        handles.ConnectAndAllocate();
        const SQLHSTMT stmt = handles.stmt;
        // A prepared execution answers from SQLExecute and a direct one from SQLExecDirect, so the
        // rule is checked on both routes.
        if (c.isPrepared)
        {
            ASSERT_EQ(SQL_SUCCESS, PrepareText(stmt, "COUNT 0"));
            EXPECT_EQ(c.rc, Odbc().SQLExecute(stmt));
        }
        else
        {
            EXPECT_EQ(c.rc, ExecText(stmt, "COUNT 0"));
        }
        // Starts at 9, so that the 0 expected below must have been written by the call.
        SQLLEN count = 9;
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLRowCount(stmt, &count));
        EXPECT_EQ(0, count);
    }
}

// The store describes OUTPUT's three parameters (an input INTEGER, an output VARCHAR(20), an
// input-output INTEGER) and writes "out<p1>" into the second and p3 + p1 into the third.
TEST(ParametersTest, OutputParametersWrittenBack)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    // Prepared first, because parameters can be described once there is a prepared statement. As
    // nothing is bound yet, the descriptions below cannot come from bindings.
    ASSERT_EQ(SQL_SUCCESS, PrepareText(stmt, "OUTPUT"));
    SQLSMALLINT count = 0;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLNumParams(stmt, &count));
    EXPECT_EQ(3, count);
    struct Description
    {
        SQLUSMALLINT number;
        SQLRETURN rc;
        SQLSMALLINT type;
        SQLULEN size;
        const char* state;
    };
    // The parameters are numbered 1 to 3; the numbers on either side, 0 and 4, are refused with
    // 07009. An INTEGER is described with a size of 10, its precision in decimal digits, and a
    // VARCHAR with its length in characters.
    const Description kDescriptions[] = {{1, SQL_SUCCESS, SQL_INTEGER, 10, ""},
                                         {2, SQL_SUCCESS, SQL_VARCHAR, 20, ""},
                                         {3, SQL_SUCCESS, SQL_INTEGER, 10, ""},
                                         {0, SQL_ERROR, 0, 0, "07009"},
                                         {4, SQL_ERROR, 0, 0, "07009"}};
    for (const Description& d : kDescriptions)
    {
        SCOPED_TRACE(d.number);
        SQLSMALLINT type = 0;
        // The 99s differ from the expected sizes and digits, so an output the driver left alone
        // would be noticed.
        SQLULEN size = 99;
        SQLSMALLINT digits = 99;
        SQLSMALLINT nullable = 99;
        ASSERT_EQ(d.rc, Odbc().SQLDescribeParam(stmt, d.number, &type, &size, &digits, &nullable));
        EXPECT_EQ(std::string(d.state), State(stmt));
        // The outputs of a refused call are not defined, so they are compared after a success
        // only.
        if (SQL_SUCCESS == d.rc)
        {
            EXPECT_EQ(d.type, type);
            EXPECT_EQ(d.size, size);
            EXPECT_EQ(0, digits);
            EXPECT_EQ(SQL_NULLABLE, nullable);
        }
    }

    // Three sets, column-wise; the second has a NULL input, which makes both outputs NULL.
    SQLINTEGER inputs[3] = {1, 0, 3};
    // The indicator alone makes the second input NULL. If it were ignored, the 0 in inputs[1]
    // would be used as a value, giving "out0" and 20 instead of two NULLs.
    SQLLEN inputIndicators[3] = {0, SQL_NULL_DATA, 0};
    char texts[3][21];
    // Filled with x so that no zero byte is there by chance: the comparisons with "out1" and
    // "out3" hold only if the driver writes the terminator too.
    std::memset(texts, 'x', sizeof(texts));
    // -9 is neither a text length nor SQL_NULL_DATA, so a length left unwritten fails the checks.
    SQLLEN textLengths[3] = {-9, -9, -9};
    SQLINTEGER both[3] = {10, 20, 30};
    SQLLEN bothIndicators[3] = {0, 0, 0};
    SQLUSMALLINT statuses[3] = {99, 99, 99};
    ASSERT_EQ(SQL_SUCCESS, SetAttr(stmt, SQL_ATTR_PARAMSET_SIZE, 3));
    ASSERT_EQ(SQL_SUCCESS, SetPointerAttr(stmt, SQL_ATTR_PARAM_STATUS_PTR, statuses));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                                   inputs, 0, inputIndicators));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 2, SQL_PARAM_OUTPUT, SQL_C_CHAR, SQL_VARCHAR, 20, 0,
                                                   texts, 21, textLengths));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 3, SQL_PARAM_INPUT_OUTPUT, SQL_C_SLONG, SQL_INTEGER,
                                                   0, 0, both, 0, bothIndicators));
    // Set 1 gives "out1" and 10 + 1 = 11, set 3 gives "out3" and 30 + 3 = 33.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLExecute(stmt)) << State(stmt);
    EXPECT_STREQ("out1", texts[0]);
    EXPECT_EQ(4, textLengths[0]);
    EXPECT_EQ(SQL_NULL_DATA, textLengths[1]);
    EXPECT_STREQ("out3", texts[2]);
    EXPECT_EQ(11, both[0]);
    // For a NULL output the indicator is what counts, so the contents of both[1] are not compared.
    EXPECT_EQ(SQL_NULL_DATA, bothIndicators[1]);
    EXPECT_EQ(33, both[2]);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(SQL_PARAM_SUCCESS, statuses[i]) << i;
    }
    SQLLEN rows = 0;
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLRowCount(stmt, &rows));
    // One row is counted per set, and the set with the NULL input counts too.
    EXPECT_EQ(3, rows);

    // An output buffer too small for the text: truncated with 01004, the full length reported.
    ASSERT_EQ(SQL_SUCCESS, SetAttr(stmt, SQL_ATTR_PARAMSET_SIZE, 1));
    // The statement is still prepared, and parameters 1 and 3 keep their bindings, so changing the
    // buffer is enough for the next run. both[0] still holds the 11 written by the run before and
    // is read again as input, hence 11 + 12345 at the end.
    inputs[0] = 12345;
    // Binding parameter 2 again replaces its earlier binding. The output is "out12345", 8
    // characters; a buffer of 4 bytes holds "out" and the terminator, while the length still
    // reports 8.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 2, SQL_PARAM_OUTPUT, SQL_C_CHAR, SQL_VARCHAR, 20, 0,
                                                   texts, 4, textLengths));
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, Odbc().SQLExecute(stmt));
    EXPECT_EQ("01004", State(stmt));
    EXPECT_STREQ("out", texts[0]);
    EXPECT_EQ(8, textLengths[0]);
    EXPECT_EQ(11 + 12345, both[0]);
}

// Parameters the store does not describe are described as the application bound them; one not
// bound at all is of unknown type.
TEST(ParametersTest, DescribeBoundParameters)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    // Four markers, of which the fourth stays unbound on purpose to reach the unknown type in the
    // last case.
    ASSERT_EQ(SQL_SUCCESS, PrepareText(stmt, "ECHO 4"));
    char buffer[32];
    // The three bindings share one buffer without contents, because the SQL type, the column size
    // and the digits given here are what the test looks at.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_DECIMAL, 12, 3,
                                                   buffer, 32, nullptr));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_TYPE_TIMESTAMP,
                                                   23, 3, buffer, 32, nullptr));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 3, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_WVARCHAR, 15, 0,
                                                   buffer, 32, nullptr));
    struct Case
    {
        SQLUSMALLINT number;
        SQLSMALLINT type;
        SQLULEN size;
        SQLSMALLINT digits;
    };
    // The expected rows repeat the bindings above. For the timestamp, 23 is the length of its
    // text: 19 characters up to the seconds, a point and 3 digits of fraction.
    const Case kCases[] = {{1, SQL_DECIMAL, 12, 3},
                           {2, SQL_TYPE_TIMESTAMP, 23, 3},
                           {3, SQL_WVARCHAR, 15, 0},
                           {4, SQL_UNKNOWN_TYPE, 0, 0}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.number);
        SQLSMALLINT type = 99;
        SQLULEN size = 99;
        SQLSMALLINT digits = 99;
        SQLSMALLINT nullable = 99;
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLDescribeParam(stmt, c.number, &type, &size, &digits, &nullable));
        EXPECT_EQ(c.type, type);
        EXPECT_EQ(c.size, size);
        EXPECT_EQ(c.digits, digits);
    }
    // After an execution (S4) describing parameters is out of order.
    SQLSMALLINT type = 0;
    // COUNT returns no result set, so the statement ends up executed without an open cursor. The
    // three bindings left over from before do not disturb it, since the text has no markers.
    ASSERT_EQ(SQL_SUCCESS, ExecText(stmt, "COUNT 1"));
    EXPECT_EQ(SQL_ERROR, Odbc().SQLDescribeParam(stmt, 1, &type, nullptr, nullptr, nullptr));
    EXPECT_EQ("HY010", State(stmt));
}

// An output value truncated with a warning marks its set SQL_PARAM_SUCCESS_WITH_INFO, which
// the data store's success for the set does not hide; the warning names the set.
TEST(ParametersTest, SetWithAWarning)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    ASSERT_EQ(SQL_SUCCESS, PrepareText(stmt, "OUTPUT"));
    // The second value makes "out12345", 8 characters, which does not fit the 5-byte cells below.
    // The other two make "out1" and "out3", which fill their cells exactly, terminator included,
    // and bring no warning.
    SQLINTEGER inputs[3] = {1, 12345, 3};
    char texts[3][5];
    SQLLEN textLengths[3] = {0, 0, 0};
    SQLINTEGER both[3] = {0, 0, 0};
    SQLUSMALLINT statuses[3] = {99, 99, 99};
    ASSERT_EQ(SQL_SUCCESS, SetAttr(stmt, SQL_ATTR_PARAMSET_SIZE, 3));
    ASSERT_EQ(SQL_SUCCESS, SetPointerAttr(stmt, SQL_ATTR_PARAM_STATUS_PTR, statuses));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                                   inputs, 0, nullptr));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 2, SQL_PARAM_OUTPUT, SQL_C_CHAR, SQL_VARCHAR, 20, 0,
                                                   texts, 5, textLengths));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 3, SQL_PARAM_INPUT_OUTPUT, SQL_C_SLONG, SQL_INTEGER,
                                                   0, 0, both, 0, nullptr));
    // One truncated output is enough to turn the answer for the whole array into
    // SQL_SUCCESS_WITH_INFO; which set caused it is told by the record's row number and by the
    // statuses.
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, Odbc().SQLExecute(stmt));
    EXPECT_EQ("01004", State(stmt));
    SQLLEN row = 0;
    EXPECT_EQ(SQL_SUCCESS,
              Odbc().SQLGetDiagField(SQL_HANDLE_STMT, stmt, 1, SQL_DIAG_ROW_NUMBER, &row, 0, nullptr));
    EXPECT_EQ(2, row);
    EXPECT_EQ(SQL_PARAM_SUCCESS, statuses[0]);
    EXPECT_EQ(SQL_PARAM_SUCCESS_WITH_INFO, statuses[1]);
    EXPECT_EQ(SQL_PARAM_SUCCESS, statuses[2]);
    EXPECT_STREQ("out1", texts[0]);
    // "out12345" cut to 4 characters reads the same as the text of set 1. The length of 8 checked
    // next is what shows that this is the truncated value.
    EXPECT_STREQ("out1", texts[1]);
    EXPECT_EQ(8, textLengths[1]);
    EXPECT_STREQ("out3", texts[2]);
}

// A bound parameter without a data pointer is NULL only when its indicator says so; with an
// ordinary length the value would be lost, so the execution fails with HY009 naming the set.
TEST(ParametersTest, NullDataPointer)
{
    // One combination of array size and indicator, with a null data pointer in all of them. The
    // same indicator is given to each set of the case.
    struct Case
    {
        const char* name;
        SQLULEN sets;
        SQLLEN indicator;
        SQLRETURN rc;
        const char* state;
        SQLUSMALLINT firstStatus;
        SQLULEN processed;
    };
    // With an ordinary length the first set already fails and the rest is not reached: processed
    // is 1 in the array of three as well, and sets 2 and 3 stay unused. With the NULL indicator
    // all sets run.
    const Case kCases[] = {
        {"ordinary length", 1, 4, SQL_ERROR, "HY009", SQL_PARAM_ERROR, 1},
        {"ordinary length in an array", 3, 4, SQL_ERROR, "HY009", SQL_PARAM_ERROR, 1},
        {"NULL indicator", 1, SQL_NULL_DATA, SQL_SUCCESS, "", SQL_PARAM_SUCCESS, 1},
        {"NULL indicator in an array", 3, SQL_NULL_DATA, SQL_SUCCESS, "", SQL_PARAM_SUCCESS, 3},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        Handles handles;
        handles.ConnectAndAllocate();
        const SQLHSTMT stmt = handles.stmt;
        std::vector<SQLLEN> indicators(c.sets, c.indicator);
        std::vector<SQLUSMALLINT> statuses(c.sets, 99);
        SQLULEN processed = 99;
        ASSERT_EQ(SQL_SUCCESS, SetAttr(stmt, SQL_ATTR_PARAMSET_SIZE, c.sets));
        ASSERT_EQ(SQL_SUCCESS, SetPointerAttr(stmt, SQL_ATTR_PARAM_STATUS_PTR, statuses.data()));
        ASSERT_EQ(SQL_SUCCESS, SetPointerAttr(stmt, SQL_ATTR_PARAMS_PROCESSED_PTR, &processed));
        // The binding itself succeeds although the data pointer is null. Whether that is allowed
        // depends on the indicators, which are read at execution, so the error can only appear
        // there.
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0,
                                                       0, nullptr, 0, indicators.data()));
        EXPECT_EQ(c.rc, ExecText(stmt, "ECHO 1"));
        EXPECT_EQ(std::string(c.state), State(stmt));
        EXPECT_EQ(c.firstStatus, statuses[0]);
        // The first set has its own column in the table; the later ones follow from the outcome:
        // all successful, or all unused after the failure of set 1.
        for (SQLULEN i = 1; i < c.sets; ++i)
        {
            EXPECT_EQ(SQL_SUCCESS == c.rc ? SQL_PARAM_SUCCESS : SQL_PARAM_UNUSED, statuses[i]) << i;
        }
        EXPECT_EQ(c.processed, processed);
        if (SQL_SUCCESS == c.rc)
        {
            // The value has to arrive as a NULL and not as a 0.
            const std::vector<std::vector<std::string>> echoed = ReadRows(stmt);
            ASSERT_EQ(c.sets, echoed.size());
            EXPECT_EQ("<null>", echoed[0][0]);
        }
    }
}

// One step of a data-at-execution sequence: the call, its answer and SQLSTATE.
struct Step
{
    const char* name;
    // Runs when RunSteps reaches the step, not when the list is built. The lambdas capture local
    // variables by reference, so they use the values of that moment, and those variables must live
    // until RunSteps returns.
    std::function<SQLRETURN()> call;
    SQLRETURN rc;
    const char* state;
};

// Runs the steps in list order on one statement, each starting in the state the one before it
// left. The state is read directly after the call, before the next step replaces the diagnostics.
// A mismatch is reported and the run goes on, so the first failure is the one to look at; later
// ones may just follow from it.
void RunSteps(SQLHSTMT in_stmt, std::vector<Step> in_steps)
{
    for (const Step& step : in_steps)
    {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(step.rc, step.call());
        EXPECT_EQ(std::string(step.state), State(in_stmt));
    }
}

// Two values sent at execution into an echoed SELECT: each SQLParamData hands back the data
// pointer bound for the value it asks for; the last one runs the statement, whose result then
// describes itself as any executed result does.
TEST(ParametersTest, DataAtExecutionIntoSelect)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    // The addresses of these two variables are what matters: they come back as tokens. They are
    // one byte each, too small for the INTEGER bound to the first, so the driver must take the
    // values from SQLPutData and not from here.
    char firstMarker = 0;
    char secondMarker = 0;
    // The two ways to announce a value at execution: the constant SQL_DATA_AT_EXEC, and the macro
    // SQL_LEN_DATA_AT_EXEC, which encodes an expected length, here 0, as a negative number. The
    // driver has to recognize both.
    SQLLEN firstLength = SQL_DATA_AT_EXEC;
    SQLLEN secondLength = SQL_LEN_DATA_AT_EXEC(0);
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                                   &firstMarker, 0, &firstLength));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0,
                                                   &secondMarker, 0, &secondLength));
    SQLPOINTER token = nullptr;
    SQLINTEGER number = 42;
    char first[] = "abc";
    char second[] = "de";
    SQLSMALLINT columns = 0;
    SQLLEN count = 0;
    // ExecText only starts the phase. SQLPutData is refused until SQLParamData has named a value,
    // and SQLParamData is refused until something was sent for the value it named. The refused
    // calls in between must not end the phase: the steps after them still find the statement
    // waiting.
    RunSteps(
        stmt,
        {
            {"execute", [&] { return ExecText(stmt, "ECHO 2"); }, SQL_NEED_DATA, ""},
            {"put before asking", [&] { return Odbc().SQLPutData(stmt, &number, 0); }, SQL_ERROR, "HY010"},
            {"columns while values are awaited", [&] { return Odbc().SQLNumResultCols(stmt, &columns); },
             SQL_ERROR, "HY010"},
            {"free while values are awaited", [&] { return Odbc().SQLFreeStmt(stmt, SQL_CLOSE); }, SQL_ERROR,
             "HY010"},
            {"cursor attribute while values are awaited",
             [&] { return SetAttr(stmt, SQL_ATTR_CURSOR_TYPE, SQL_CURSOR_STATIC); }, SQL_ERROR, "HY011"},
            {"ask for the first", [&] { return Odbc().SQLParamData(stmt, &token); }, SQL_NEED_DATA, ""},
            {"ask again before sending", [&] { return Odbc().SQLParamData(stmt, &token); }, SQL_ERROR,
             "HY010"},
            {"send the integer", [&] { return Odbc().SQLPutData(stmt, &number, 0); }, SQL_SUCCESS, ""},
        });
    // Read after the list has run: the token was set by the first successful request, and the
    // refused second request must have left it alone.
    EXPECT_EQ(static_cast<SQLPOINTER>(&firstMarker), token);
    // Asking for the second value also closes the first one. The text is then sent in two pieces,
    // 3 bytes and a NUL-terminated rest, which are joined to "abc" + "de" = "abcde".
    RunSteps(stmt,
             {
                 {"ask for the second", [&] { return Odbc().SQLParamData(stmt, &token); }, SQL_NEED_DATA, ""},
                 {"first piece", [&] { return Odbc().SQLPutData(stmt, first, 3); }, SQL_SUCCESS, ""},
                 {"second piece", [&] { return Odbc().SQLPutData(stmt, second, SQL_NTS); }, SQL_SUCCESS, ""},
             });
    EXPECT_EQ(static_cast<SQLPOINTER>(&secondMarker), token);
    token = &token;
    // No value is left, so this SQLParamData executes the statement and answers as SQLExecDirect
    // would have done.
    RunSteps(stmt,
             {
                 {"run", [&] { return Odbc().SQLParamData(stmt, &token); }, SQL_SUCCESS, ""},
                 {"columns", [&] { return Odbc().SQLNumResultCols(stmt, &columns); }, SQL_SUCCESS, ""},
                 {"row count", [&] { return Odbc().SQLRowCount(stmt, &count); }, SQL_SUCCESS, ""},
             });
    EXPECT_EQ(2, columns);
    // For a result set the number of rows is not known in advance, which is reported as -1.
    EXPECT_EQ(-1, count);
    SQLCHAR name[16];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = 0;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLDescribeCol(stmt, 2, name, sizeof(name), &nameLength, &type, &size,
                                                 &digits, &nullable));
    // The echoed column of parameter 2 is named P2 and has the SQL type the parameter was bound
    // with, not the C type.
    EXPECT_STREQ("P2", reinterpret_cast<char*>(name));
    EXPECT_EQ(SQL_VARCHAR, type);
    const std::vector<std::vector<std::string>> echoed = ReadRows(stmt);
    ASSERT_EQ(1u, echoed.size());
    EXPECT_EQ("42", echoed[0][0]);
    EXPECT_EQ("abcde", echoed[0][1]);
}

// A value sent at execution into a statement without a result set: the last SQLParamData leaves
// the count of rows as an ordinary execution does.
TEST(ParametersTest, DataAtExecutionIntoCount)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    // Bound for its address alone. If the driver read this 0 instead of waiting for the value, the
    // results would be "out0" and 5 rather than "out7" and 12.
    SQLINTEGER input = 0;
    SQLLEN inputLength = SQL_DATA_AT_EXEC;
    char text[21] = {0};
    SQLLEN textLength = 0;
    // Input and output at once: 5 goes in, and 5 + 7 = 12 comes back after the value 7 has been
    // sent.
    SQLINTEGER both = 5;
    SQLLEN bothIndicator = 0;
    ASSERT_EQ(SQL_SUCCESS, PrepareText(stmt, "OUTPUT"));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                                   &input, 0, &inputLength));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 2, SQL_PARAM_OUTPUT, SQL_C_CHAR, SQL_VARCHAR, 20, 0,
                                                   text, sizeof(text), &textLength));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 3, SQL_PARAM_INPUT_OUTPUT, SQL_C_SLONG, SQL_INTEGER,
                                                   0, 0, &both, 0, &bothIndicator));
    SQLPOINTER token = nullptr;
    SQLINTEGER sent = 7;
    SQLLEN count = 0;
    // The last step asks for data again because inputLength still holds SQL_DATA_AT_EXEC. That
    // second execution is not completed, so the count and the outputs checked below are those of
    // the first.
    RunSteps(stmt,
             {
                 {"execute", [&] { return Odbc().SQLExecute(stmt); }, SQL_NEED_DATA, ""},
                 {"ask", [&] { return Odbc().SQLParamData(stmt, &token); }, SQL_NEED_DATA, ""},
                 {"send", [&] { return Odbc().SQLPutData(stmt, &sent, 0); }, SQL_SUCCESS, ""},
                 {"run", [&] { return Odbc().SQLParamData(stmt, &token); }, SQL_SUCCESS, ""},
                 {"row count", [&] { return Odbc().SQLRowCount(stmt, &count); }, SQL_SUCCESS, ""},
                 // Executed without a result set (S4): the prepared statement runs again.
                 {"execute again", [&] { return Odbc().SQLExecute(stmt); }, SQL_NEED_DATA, ""},
             });
    EXPECT_EQ(1, count);
    EXPECT_STREQ("out7", text);
    EXPECT_EQ(12, both);
    // Ends the second execution, which is still waiting for its value; freeing a statement in that
    // phase would be out of order.
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLCancel(stmt));
}

// The refusals of SQLPutData: each ends the need-data phase with SQL_ERROR, back where the
// execution began (S1 after SQLExecDirect: SQLParamData then answers HY010).
TEST(ParametersTest, PutDataRefusals)
{
    // One binding with the sequence of SQLPutData calls made for it and the SQLSTATE of the
    // refusal.
    struct Case
    {
        const char* name;
        SQLSMALLINT cType;
        SQLSMALLINT sqlType;
        SQLULEN columnSize;
        // The chunks in order; the last one is refused.
        std::vector<std::pair<const char*, SQLLEN>> chunks;
        const char* state;
    };
    // The bytes of one INTEGER. Their value plays no part: the second piece is refused because a
    // value of fixed size has to arrive in a single call.
    const char kInteger[4] = {1, 0, 0, 0};
    // The declared size limits the sum of the pieces, not each one: 6 + 5 = 11 characters exceed
    // 10, and 4 + 5 = 9 bytes exceed 8, although every piece alone would fit. A NULL cannot be
    // combined with data in either order.
    const Case kCases[] = {
        {"second piece of an INTEGER", SQL_C_SLONG, SQL_INTEGER, 0, {{kInteger, 0}, {kInteger, 0}}, "HY019"},
        {"data after NULL", SQL_C_CHAR, SQL_VARCHAR, 10, {{nullptr, SQL_NULL_DATA}, {"x", 1}}, "HY020"},
        {"NULL after data", SQL_C_CHAR, SQL_VARCHAR, 10, {{"x", 1}, {nullptr, SQL_NULL_DATA}}, "HY020"},
        {"6 then 5 characters into VARCHAR(10)",
         SQL_C_CHAR,
         SQL_VARCHAR,
         10,
         {{"abcdef", 6}, {"ghijk", 5}},
         "22001"},
        {"11 characters into VARCHAR(10)", SQL_C_CHAR, SQL_VARCHAR, 10, {{"abcdefghijk", SQL_NTS}}, "22001"},
        {"9 bytes into VARBINARY(8)", SQL_C_BINARY, SQL_VARBINARY, 8, {{"abcd", 4}, {"efghi", 5}}, "22001"},
        {"a negative length", SQL_C_CHAR, SQL_VARCHAR, 10, {{"abc", -7}}, "HY090"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        Handles handles;
        handles.ConnectAndAllocate();
        const SQLHSTMT stmt = handles.stmt;
        char marker = 0;
        SQLLEN length = SQL_DATA_AT_EXEC;
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, c.cType, c.sqlType,
                                                       c.columnSize, 0, &marker, 0, &length));
        SQLPOINTER token = nullptr;
        ASSERT_EQ(SQL_NEED_DATA, ExecText(stmt, "ECHO 1"));
        ASSERT_EQ(SQL_NEED_DATA, Odbc().SQLParamData(stmt, &token));
        for (size_t i = 0; i < c.chunks.size(); ++i)
        {
            SCOPED_TRACE(i);
            const SQLRETURN rc =
                Odbc().SQLPutData(stmt, const_cast<char*>(c.chunks[i].first), c.chunks[i].second);
            // The pieces before the last one have to succeed, which ties the refusal to the last
            // piece and not to the binding. A case with one piece goes straight to the other
            // branch.
            if (i + 1 < c.chunks.size())
            {
                EXPECT_EQ(SQL_SUCCESS, rc);
            }
            else
            {
                EXPECT_EQ(SQL_ERROR, rc);
                EXPECT_EQ(std::string(c.state), State(stmt));
            }
        }
        // The refused piece has ended the phase, so there is no value left to ask for and no
        // execution to finish.
        EXPECT_EQ(SQL_ERROR, Odbc().SQLParamData(stmt, &token));
        EXPECT_EQ("HY010", State(stmt));
        // The statement is usable again.
        EXPECT_EQ(SQL_SUCCESS, ExecText(stmt, "COUNT 1"));
    }
}

// Text sent at execution is converted into the parameter's encoding piece by piece; the
// declared length counts characters of the parameter, whatever the application's encoding.
TEST(ParametersTest, TextAtExecutionInAnotherEncoding)
{
    // The pieces are kept once as UTF-16 and narrowed where the C type asks for it, so both
    // encodings are fed from one table. The parameter is declared with 5 characters in each case.
    struct Case
    {
        const char* name;
        SQLSMALLINT cType;
        SQLSMALLINT sqlType;
        std::vector<std::u16string> pieces;
        SQLRETURN lastRc;
        const char* echoed; // or the SQLSTATE of the refused last piece
    };
    // The limit is 5 characters across all pieces: "abc" + "de" fits, "abc" + "def" makes 6 and
    // fails at its second piece. The wide text for VARCHAR(5) takes 10 bytes in the application
    // but counts as 5 characters, so it goes through.
    const Case kCases[] = {
        {"narrow into WVARCHAR(5)", SQL_C_CHAR, SQL_WVARCHAR, {u"abc", u"de"}, SQL_SUCCESS, "abcde"},
        {"wide into VARCHAR(5)", SQL_C_WCHAR, SQL_VARCHAR, {u"ab", u"cde"}, SQL_SUCCESS, "abcde"},
        {"wide into WVARCHAR(5)", SQL_C_WCHAR, SQL_WVARCHAR, {u"abc", u"def"}, SQL_ERROR, "22001"},
        {"6 narrow characters into WVARCHAR(5)", SQL_C_CHAR, SQL_WVARCHAR, {u"abcdef"}, SQL_ERROR, "22001"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        Handles handles;
        handles.ConnectAndAllocate();
        const SQLHSTMT stmt = handles.stmt;
        char marker = 0;
        SQLLEN length = SQL_DATA_AT_EXEC;
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, c.cType, c.sqlType, 5, 0,
                                                       &marker, 0, &length));
        SQLPOINTER token = nullptr;
        ASSERT_EQ(SQL_NEED_DATA, ExecText(stmt, "ECHO 1"));
        ASSERT_EQ(SQL_NEED_DATA, Odbc().SQLParamData(stmt, &token));
        for (size_t i = 0; i < c.pieces.size(); ++i)
        {
            SCOPED_TRACE(i);
            // Copies each UTF-16 unit into one char. This keeps the text intact because the pieces
            // consist of ASCII letters; other characters would need a real conversion.
            std::string narrow(c.pieces[i].begin(), c.pieces[i].end());
            std::u16string wide(c.pieces[i]);
            // The length is in bytes for both types: the wide piece u"ab" is sent with length 4,
            // the narrow "abc" with 3.
            const SQLRETURN rc =
                (SQL_C_CHAR == c.cType)
                    ? Odbc().SQLPutData(stmt, &narrow[0], static_cast<SQLLEN>(narrow.size()))
                    : Odbc().SQLPutData(stmt, &wide[0], static_cast<SQLLEN>(wide.size() * sizeof(char16_t)));
            // The pieces before the last must be accepted; the last one answers as the table says.
            // A case with a single piece is decided by its first call.
            EXPECT_EQ(i + 1 < c.pieces.size() ? SQL_SUCCESS : c.lastRc, rc);
        }
        if (SQL_ERROR == c.lastRc)
        {
            EXPECT_EQ(std::string(c.echoed), State(stmt));
            // After a refusal there is no execution to complete and no result to read, so the rest
            // of the loop is for the accepted cases.
            continue;
        }
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLParamData(stmt, &token)) << State(stmt);
        const std::vector<std::vector<std::string>> echoed = ReadRows(stmt);
        ASSERT_EQ(1u, echoed.size());
        EXPECT_EQ(c.echoed, echoed[0][0]);
    }
}

// SQLCancel while values are awaited ends the phase where it began: a prepared statement stays
// prepared (S3 for a result set, S2 without) and runs again; a direct one goes back to S1.
TEST(ParametersTest, CancelWhileValuesAreAwaited)
{
    // One way into the waiting phase and the point at which it is cancelled, with the answer of a
    // later SQLExecute as evidence of what is left.
    struct Case
    {
        const char* text;
        bool isPrepared;
        bool isAfterPutData; // cancel in S10, else in S9
        SQLRETURN executeAfter;
        const char* stateAfter;
    };
    // A prepared text that survived asks for its value again, since the indicator still announces
    // one. FAILSET 9 stands for a statement without a result set: one set is sent, so the ninth is
    // not reached and nothing fails. After a direct execution nothing is prepared, hence HY010.
    const Case kCases[] = {
        {"ECHO 1", true, false, SQL_NEED_DATA, ""},    {"ECHO 1", true, true, SQL_NEED_DATA, ""},
        {"FAILSET 9", true, false, SQL_NEED_DATA, ""}, {"FAILSET 9", true, true, SQL_NEED_DATA, ""},
        {"ECHO 1", false, false, SQL_ERROR, "HY010"},  {"ECHO 1", false, true, SQL_ERROR, "HY010"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.text) + (c.isPrepared ? " prepared" : " direct") +
                     (c.isAfterPutData ? " after SQLPutData" : " after SQLParamData"));
        Handles handles;
        handles.ConnectAndAllocate();
        const SQLHSTMT stmt = handles.stmt;
        char marker = 0;
        SQLLEN length = SQL_DATA_AT_EXEC;
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 10,
                                                       0, &marker, 0, &length));
        if (c.isPrepared)
        {
            ASSERT_EQ(SQL_SUCCESS, PrepareText(stmt, c.text));
            ASSERT_EQ(SQL_NEED_DATA, Odbc().SQLExecute(stmt));
        }
        else
        {
            ASSERT_EQ(SQL_NEED_DATA, ExecText(stmt, c.text));
        }
        SQLPOINTER token = nullptr;
        ASSERT_EQ(SQL_NEED_DATA, Odbc().SQLParamData(stmt, &token));
        if (c.isAfterPutData)
        {
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLPutData(stmt, const_cast<char*>("abc"), 3));
        }
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLCancel(stmt));
        // Refused because the cancel has ended the phase, whether or not a piece had already been
        // sent.
        EXPECT_EQ(SQL_ERROR, Odbc().SQLPutData(stmt, const_cast<char*>("abc"), 3));
        EXPECT_EQ("HY010", State(stmt));
        EXPECT_EQ(c.executeAfter, Odbc().SQLExecute(stmt));
        EXPECT_EQ(std::string(c.stateAfter), State(stmt));
        // The direct cases end here. The prepared ones are waiting again after the SQLExecute
        // above and are carried through to the end.
        if (c.isPrepared)
        {
            // The new execution completes with the value sent this time.
            ASSERT_EQ(SQL_NEED_DATA, Odbc().SQLParamData(stmt, &token));
            // The "abc" sent before the cancel must not be kept; the value of this execution
            // starts from nothing.
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLPutData(stmt, const_cast<char*>("xyz"), 3));
            EXPECT_EQ(SQL_SUCCESS, Odbc().SQLParamData(stmt, &token));
        }
    }
}

// A value sent at execution in each set of an array: the token is the address of the set's
// element (the bound pointer moved by the element's size, column-wise) and the processed count
// names the set being asked for.
TEST(ParametersTest, DataAtExecutionInAnArray)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    // Used for their addresses. The buffer length in the binding is 0, so the token for set 2 has
    // to be found from the size of the C type, 4 bytes after the first.
    SQLINTEGER markers[2] = {0, 0};
    SQLLEN lengths[2] = {SQL_DATA_AT_EXEC, SQL_DATA_AT_EXEC};
    SQLULEN processed = 0;
    SQLUSMALLINT statuses[2] = {99, 99};
    ASSERT_EQ(SQL_SUCCESS, SetAttr(stmt, SQL_ATTR_PARAMSET_SIZE, 2));
    ASSERT_EQ(SQL_SUCCESS, SetPointerAttr(stmt, SQL_ATTR_PARAMS_PROCESSED_PTR, &processed));
    ASSERT_EQ(SQL_SUCCESS, SetPointerAttr(stmt, SQL_ATTR_PARAM_STATUS_PTR, statuses));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                                   markers, 0, lengths));
    // One call starts the whole array; the values of both sets are then collected before the rows
    // are read.
    ASSERT_EQ(SQL_NEED_DATA, ExecText(stmt, "ECHO 1"));
    // Set 1 must come back with &markers[0] and get 100, set 2 with &markers[1] and get 200.
    // Asking for set 2 also closes the value of set 1.
    for (SQLINTEGER set = 1; set <= 2; ++set)
    {
        SCOPED_TRACE(set);
        SQLPOINTER token = nullptr;
        ASSERT_EQ(SQL_NEED_DATA, Odbc().SQLParamData(stmt, &token));
        EXPECT_EQ(static_cast<SQLPOINTER>(&markers[set - 1]), token);
        // The count is kept up to date during the phase, so an application can tell which set a
        // token belongs to.
        EXPECT_EQ(static_cast<SQLULEN>(set), processed);
        SQLINTEGER value = set * 100;
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLPutData(stmt, &value, 0));
    }
    SQLPOINTER token = nullptr;
    // The third request finds no value left. It finishes the execution and sets the statuses of
    // both sets.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLParamData(stmt, &token));
    EXPECT_EQ(2u, processed);
    EXPECT_EQ(SQL_PARAM_SUCCESS, statuses[0]);
    EXPECT_EQ(SQL_PARAM_SUCCESS, statuses[1]);
    const std::vector<std::vector<std::string>> echoed = ReadRows(stmt);
    ASSERT_EQ(2u, echoed.size());
    EXPECT_EQ("100", echoed[0][0]);
    EXPECT_EQ("200", echoed[1][0]);
}

// The token of a value sent at execution is where the application's buffers put that value in
// the set, as for a value read from them: the bound pointer (an offset into a row, as pyodbc's
// fast_executemany binds it) moved by the bind offset and by whole rows bound row-wise, or by
// elements bound column-wise; the application reads its own value from there.
TEST(ParametersTest, DataAtExecutionTokenFollowsTheBindingLayout)
{
    // Holds a pointer to the text instead of the text. The token then leads to this pointer, and
    // through it the application finds what to send.
    struct Row
    {
        const char* text;
        SQLLEN indicator;
    };
    // The application's buffers, both layouts; nothing bound at the start, where an address
    // relative to the block would be a null pointer, which no bind offset moves.
    struct Block
    {
        SQLLEN unused;
        Row rows[3];
        const char* texts[3];
        SQLLEN indicators[3];
    };
    struct Case
    {
        const char* name;
        bool isRowWise;
        bool hasBindOffset;
    };
    // The two layouts, each with and without a bind offset. The tokens must be the same addresses
    // whether or not an offset is used.
    const Case kCases[] = {
        {"row-wise, addresses relative to the bind offset", true, true},
        {"row-wise, no bind offset", true, false},
        {"column-wise, addresses relative to the bind offset", false, true},
        {"column-wise, no bind offset", false, false},
    };
    const char* const kTexts[] = {"one", "second", "third value"};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        Handles handles;
        handles.ConnectAndAllocate();
        const SQLHSTMT stmt = handles.stmt;
        Block block = {};
        for (int i = 0; i < 3; ++i)
        {
            block.rows[i] = Row{kTexts[i], SQL_LEN_DATA_AT_EXEC(0)};
            block.texts[i] = kTexts[i];
            block.indicators[i] = SQL_LEN_DATA_AT_EXEC(0);
        }
        // The address of the block serves as the offset, and the bound pointers are then distances
        // from its start. Adding the two gives the real address again.
        SQLLEN bindOffset = c.hasBindOffset ? reinterpret_cast<SQLLEN>(&block) : 0;
        // Unsigned arithmetic: the addresses may lie past the signed range on i386.
        const auto bound = [&](void* in_address)
        {
            // If the block lay at 1000 and a member at 1008, the bound value would be 8. With an
            // offset of 0 the address is returned unchanged, so the binding below is the same code
            // for all four cases.
            return reinterpret_cast<SQLPOINTER>(reinterpret_cast<uintptr_t>(in_address) -
                                                static_cast<uintptr_t>(bindOffset));
        };
        SQLPOINTER data = bound(c.isRowWise ? static_cast<void*>(&block.rows[0].text) : block.texts);
        // The indicator pointer is shifted in the same way as the data pointer, because the driver
        // applies the bind offset to both.
        SQLLEN* lengths = static_cast<SQLLEN*>(
            bound(c.isRowWise ? static_cast<void*>(&block.rows[0].indicator) : block.indicators));
        ASSERT_EQ(SQL_SUCCESS, SetAttr(stmt, SQL_ATTR_PARAMSET_SIZE, 3));
        // The row size selects row-wise binding; SQL_PARAM_BIND_BY_COLUMN selects arrays of single
        // elements.
        ASSERT_EQ(SQL_SUCCESS, SetAttr(stmt, SQL_ATTR_PARAM_BIND_TYPE,
                                       c.isRowWise ? sizeof(Row) : SQL_PARAM_BIND_BY_COLUMN));
        if (c.hasBindOffset)
        {
            ASSERT_EQ(SQL_SUCCESS, SetPointerAttr(stmt, SQL_ATTR_PARAM_BIND_OFFSET_PTR, &bindOffset));
        }
        // The buffer length is the size of one pointer, not of a text. Column-wise it is the
        // distance between the elements of a character parameter, so it must match the array texts
        // for set 2 to yield &block.texts[1].
        ASSERT_EQ(SQL_SUCCESS,
                  Odbc().SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 20, 0, data,
                                          static_cast<SQLLEN>(sizeof(const char*)), lengths));
        ASSERT_EQ(SQL_NEED_DATA, ExecText(stmt, "ECHO 1")) << State(stmt);
        for (int set = 0; set < 3; ++set)
        {
            SCOPED_TRACE(set);
            SQLPOINTER token = nullptr;
            ASSERT_EQ(SQL_NEED_DATA, Odbc().SQLParamData(stmt, &token));
            // The true address in the block, calculated without the offset: the driver must have
            // added it back before handing out the token.
            const SQLPOINTER expected = c.isRowWise ? static_cast<SQLPOINTER>(&block.rows[set].text)
                                                    : static_cast<SQLPOINTER>(&block.texts[set]);
            ASSERT_EQ(expected, token);
            // The token points to a const char* inside the block, so one dereference gives the
            // text. The assertion before it keeps a wrong token from being dereferenced.
            const char* text = *static_cast<const char* const*>(token);
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLPutData(stmt, const_cast<char*>(text), SQL_NTS));
        }
        SQLPOINTER token = nullptr;
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLParamData(stmt, &token));
        const std::vector<std::vector<std::string>> echoed = ReadRows(stmt);
        ASSERT_EQ(3u, echoed.size());
        for (int set = 0; set < 3; ++set)
        {
            EXPECT_EQ(kTexts[set], echoed[set][0]);
        }
    }
}

// Values at execution are asked for set by set, in parameter order, passing over ignored sets,
// each with its set's element as the token; values bound in the same sets are read from their
// buffers as usual.
TEST(ParametersTest, DataAtExecutionOrderWithIgnoredSets)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    // Parameters 1 and 3 are sent at execution and get marker arrays of their own, so a token
    // tells both the parameter and the set. Parameter 2 is read from its buffer.
    SQLINTEGER firstMarkers[3] = {0, 0, 0};
    SQLINTEGER middle[3] = {10, 20, 30};
    SQLINTEGER thirdMarkers[3] = {0, 0, 0};
    // One indicator array serves both parameters. The entry for set 2 also announces a value, but
    // that set is ignored, so it must not be asked for.
    SQLLEN atExecution[3] = {SQL_DATA_AT_EXEC, SQL_DATA_AT_EXEC, SQL_DATA_AT_EXEC};
    SQLUSMALLINT operations[3] = {SQL_PARAM_PROCEED, SQL_PARAM_IGNORE, SQL_PARAM_PROCEED};
    SQLULEN processed = 0;
    ASSERT_EQ(SQL_SUCCESS, SetAttr(stmt, SQL_ATTR_PARAMSET_SIZE, 3));
    ASSERT_EQ(SQL_SUCCESS, SetPointerAttr(stmt, SQL_ATTR_PARAM_OPERATION_PTR, operations));
    ASSERT_EQ(SQL_SUCCESS, SetPointerAttr(stmt, SQL_ATTR_PARAMS_PROCESSED_PTR, &processed));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                                   firstMarkers, 0, atExecution));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 2, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                                   middle, 0, nullptr));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 3, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                                   thirdMarkers, 0, atExecution));
    // One expected request: the token, the processed count at that moment and the value to send in
    // reply.
    struct Ask
    {
        SQLPOINTER token;
        SQLULEN set;
        SQLINTEGER value;
    };
    // Within a set parameter 1 comes before parameter 3, and set 1 is completed before set 3
    // begins. After &thirdMarkers[0] the next token is &firstMarkers[2], with nothing for set 2 in
    // between.
    const Ask kAsks[] = {{&firstMarkers[0], 1, 1},
                         {&thirdMarkers[0], 1, 3},
                         {&firstMarkers[2], 3, 7},
                         {&thirdMarkers[2], 3, 9}};
    ASSERT_EQ(SQL_NEED_DATA, ExecText(stmt, "ECHO 3"));
    for (const Ask& ask : kAsks)
    {
        SCOPED_TRACE(ask.value);
        SQLPOINTER token = nullptr;
        ASSERT_EQ(SQL_NEED_DATA, Odbc().SQLParamData(stmt, &token));
        EXPECT_EQ(ask.token, token);
        // During the phase the count gives the position of the set in the array, so it reads 3 for
        // the third set although the second was passed over.
        EXPECT_EQ(ask.set, processed);
        SQLINTEGER value = ask.value;
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLPutData(stmt, &value, 0));
    }
    SQLPOINTER token = nullptr;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLParamData(stmt, &token));
    const std::vector<std::vector<std::string>> echoed = ReadRows(stmt);
    ASSERT_EQ(2u, echoed.size());
    // The values sent and the value from the buffer meet in one row. The additional parentheses
    // are needed because the macro would otherwise split its arguments at the commas inside the
    // braces.
    EXPECT_EQ((std::vector<std::string>{"1", "10", "3"}), echoed[0]);
    EXPECT_EQ((std::vector<std::string>{"7", "30", "9"}), echoed[1]);
    // After the run the count no longer gives a position but the number of sets that ran, so it
    // goes from 3 back to 2.
    EXPECT_EQ(2u, processed);
}

// Every parameter marker needs a binding: fewer bound parameters than markers is 07002, and
// the statement stays usable.
TEST(ParametersTest, MissingBindings)
{
    struct Case
    {
        const char* text;
        // Parameters 1 up to this number are bound; 0 means that none is.
        SQLUSMALLINT bound;
        SQLRETURN rc;
        const char* state;
    };
    // Too few bindings are an error, too many are not: ECHO 1 with two bound parameters runs, and
    // the second binding is left unused.
    const Case kCases[] = {
        {"ECHO 2", 1, SQL_ERROR, "07002"}, {"ECHO 1", 0, SQL_ERROR, "07002"}, {"ECHO 1", 2, SQL_SUCCESS, ""}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.text) + " with " + std::to_string(c.bound) + " bound");
        Handles handles;
        handles.ConnectAndAllocate();
        const SQLHSTMT stmt = handles.stmt;
        SQLINTEGER number = 1;
        // All parameters share one variable, since their values are not looked at. With 0 to bind,
        // the loop does not run.
        for (SQLUSMALLINT i = 1; i <= c.bound; ++i)
        {
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, i, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER,
                                                           0, 0, &number, 0, nullptr));
        }
        EXPECT_EQ(c.rc, ExecText(stmt, c.text));
        EXPECT_EQ(std::string(c.state), State(stmt));
        // Closes the result that the successful case leaves open, which would otherwise block the
        // next execution. In the failed cases no cursor is open, and SQL_CLOSE succeeds all the
        // same.
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeStmt(stmt, SQL_CLOSE));
        EXPECT_EQ(SQL_SUCCESS, ExecText(stmt, "COUNT 2"));
    }
}

// A failed re-prepare leaves no statement to run: SQLExecute answers HY010 instead of running
// what is gone; refusals of the arguments leave the prepared statement in place.
TEST(ParametersTest, PreparedStatementWithoutQuery)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    SQLLEN count = 0;
    // The order of the steps is the test. A null text is refused before it touches what is
    // prepared, so COUNT 3 still runs. A text that the store refuses has already displaced it, and
    // a failed direct execution also leaves nothing for SQLExecute to run.
    RunSteps(
        stmt,
        {
            {"prepare", [&] { return PrepareText(stmt, "COUNT 3"); }, SQL_SUCCESS, ""},
            {"prepare a null text", [&] { return Odbc().SQLPrepare(stmt, nullptr, SQL_NTS); }, SQL_ERROR,
             "HY009"},
            {"execute what stayed prepared", [&] { return Odbc().SQLExecute(stmt); }, SQL_SUCCESS, ""},
            {"row count", [&] { return Odbc().SQLRowCount(stmt, &count); }, SQL_SUCCESS, ""},
            {"prepare a text the store refuses", [&] { return PrepareText(stmt, "NOT A STATEMENT"); },
             SQL_ERROR, "HYC00"},
            {"execute after the failed prepare", [&] { return Odbc().SQLExecute(stmt); }, SQL_ERROR, "HY010"},
            {"parameters after the failed prepare", [&] { return Odbc().SQLNumParams(stmt, nullptr); },
             SQL_ERROR, "HY010"},
            {"direct run that fails", [&] { return ExecText(stmt, "NOT A STATEMENT"); }, SQL_ERROR, "HYC00"},
            {"execute after the failed direct run", [&] { return Odbc().SQLExecute(stmt); }, SQL_ERROR,
             "HY010"},
        });
    // The 3 shows that COUNT 3 was the statement executed after the refused null text; no later
    // step writes the count again.
    EXPECT_EQ(3, count);
}

// Bound values that do not fit their parameter fail the set that holds them, naming it.
TEST(ParametersTest, BoundValuesThatDoNotFit)
{
    struct Case
    {
        const char* name;
        SQLSMALLINT cType;
        SQLSMALLINT sqlType;
        SQLULEN columnSize;
        const char* text;
        const char* state;
    };
    // 22001 is for text that is too long, 22003 for a number outside the range of its type (a
    // SMALLINT ends at 32767) and 22018 for text that cannot be read as a number. The second case
    // holds 4 characters in 8 bytes and is refused because 4 exceeds 3.
    const Case kCases[] = {
        {"8 characters into VARCHAR(5)", SQL_C_CHAR, SQL_VARCHAR, 5, "abcdefgh", "22001"},
        {"4 two-byte characters into VARCHAR(3)", SQL_C_CHAR, SQL_VARCHAR, 3, "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F",
         "22001"},
        {"a number out of range for SMALLINT", SQL_C_CHAR, SQL_SMALLINT, 0, "70000", "22003"},
        {"text that is no number", SQL_C_CHAR, SQL_INTEGER, 0, "12x", "22018"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        Handles handles;
        handles.ConnectAndAllocate();
        const SQLHSTMT stmt = handles.stmt;
        // The first set holds "1", which is valid for each type in the table, so the error must
        // come from the second. A cell of 16 bytes has room for the longest text, 8 bytes and the
        // terminator.
        char texts[2][16] = {"1", ""};
        std::strcpy(texts[1], c.text);
        SQLLEN lengths[2] = {SQL_NTS, SQL_NTS};
        SQLUSMALLINT statuses[2] = {99, 99};
        ASSERT_EQ(SQL_SUCCESS, SetAttr(stmt, SQL_ATTR_PARAMSET_SIZE, 2));
        ASSERT_EQ(SQL_SUCCESS, SetPointerAttr(stmt, SQL_ATTR_PARAM_STATUS_PTR, statuses));
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, c.cType, c.sqlType,
                                                       c.columnSize, 0, texts, 16, lengths));
        EXPECT_EQ(SQL_ERROR, ExecText(stmt, "ECHO 1"));
        EXPECT_EQ(std::string(c.state), State(stmt));
        // The first set keeps its success although the call as a whole answers SQL_ERROR.
        EXPECT_EQ(SQL_PARAM_SUCCESS, statuses[0]);
        EXPECT_EQ(SQL_PARAM_ERROR, statuses[1]);
        SQLLEN row = 0;
        EXPECT_EQ(SQL_SUCCESS,
                  Odbc().SQLGetDiagField(SQL_HANDLE_STMT, stmt, 1, SQL_DIAG_ROW_NUMBER, &row, 0, nullptr));
        EXPECT_EQ(2, row);
    }
}

// A floating value whose fraction an integer parameter would lose fails its set with 22001:
// the fraction is never cut without a word. A whole value in the same array goes through.
TEST(ParametersTest, FloatingValuesWithAFractionIntoIntegers)
{
    struct Case
    {
        const char* name;
        SQLSMALLINT cType;
        SQLSMALLINT sqlType;
        // Goes into the second set. The values are sums of powers of two, so the conversion to
        // float below does not change them.
        double second;
    };
    // One case per integer type. The values below 1 in size are included because cutting their
    // fraction would leave a plain 0.
    const Case kCases[] = {
        {"SQL_C_DOUBLE 1.5 into INTEGER", SQL_C_DOUBLE, SQL_INTEGER, 1.5},
        {"SQL_C_DOUBLE -0.25 into BIGINT", SQL_C_DOUBLE, SQL_BIGINT, -0.25},
        {"SQL_C_FLOAT 2.5 into SMALLINT", SQL_C_FLOAT, SQL_SMALLINT, 2.5},
        {"SQL_C_FLOAT 0.75 into TINYINT", SQL_C_FLOAT, SQL_TINYINT, 0.75},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        Handles handles;
        handles.ConnectAndAllocate();
        const SQLHSTMT stmt = handles.stmt;
        // Both arrays are filled, and the one that matches the C type is bound. The 7.0 in front
        // has no fraction and must pass, which shows that the refusal depends on the value and not
        // on the pair of types.
        double doubles[2] = {7.0, c.second};
        float floats[2] = {7.0f, static_cast<float>(c.second)};
        const bool isDouble = (SQL_C_DOUBLE == c.cType);
        SQLLEN lengths[2] = {0, 0};
        SQLUSMALLINT statuses[2] = {99, 99};
        ASSERT_EQ(SQL_SUCCESS, SetAttr(stmt, SQL_ATTR_PARAMSET_SIZE, 2));
        ASSERT_EQ(SQL_SUCCESS, SetPointerAttr(stmt, SQL_ATTR_PARAM_STATUS_PTR, statuses));
        // The buffer length is 0, so the second element is found from the size of the C type: 8
        // bytes on for a double, 4 for a float.
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, c.cType, c.sqlType, 0, 0,
                                                       isDouble ? static_cast<SQLPOINTER>(doubles)
                                                                : static_cast<SQLPOINTER>(floats),
                                                       0, lengths));
        EXPECT_EQ(SQL_ERROR, ExecText(stmt, "ECHO 1"));
        EXPECT_EQ("22001", State(stmt));
        EXPECT_EQ(SQL_PARAM_SUCCESS, statuses[0]);
        EXPECT_EQ(SQL_PARAM_ERROR, statuses[1]);
        SQLLEN row = 0;
        EXPECT_EQ(SQL_SUCCESS,
                  Odbc().SQLGetDiagField(SQL_HANDLE_STMT, stmt, 1, SQL_DIAG_ROW_NUMBER, &row, 0, nullptr));
        EXPECT_EQ(2, row);
    }
}

// The store takes no default values: SQL_DEFAULT_PARAM, bound or sent at execution, is refused
// with 07S01 and the statement is usable again.
TEST(ParametersTest, DefaultValuesRefused)
{
    struct Case
    {
        const char* name;
        bool isAtExecution;
    };
    const Case kCases[] = {{"bound", false}, {"sent at execution", true}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        Handles handles;
        handles.ConnectAndAllocate();
        const SQLHSTMT stmt = handles.stmt;
        SQLINTEGER number = 5;
        // When bound, the request for the default value stands in the indicator itself. When sent
        // at execution, the indicator first announces a value, and the request arrives as the
        // length given to SQLPutData.
        SQLLEN length = c.isAtExecution ? SQL_DATA_AT_EXEC : SQL_DEFAULT_PARAM;
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0,
                                                       0, &number, 0, &length));
        if (c.isAtExecution)
        {
            SQLPOINTER token = nullptr;
            ASSERT_EQ(SQL_NEED_DATA, ExecText(stmt, "ECHO 1"));
            ASSERT_EQ(SQL_NEED_DATA, Odbc().SQLParamData(stmt, &token));
            EXPECT_EQ(SQL_ERROR, Odbc().SQLPutData(stmt, nullptr, SQL_DEFAULT_PARAM));
        }
        else
        {
            EXPECT_EQ(SQL_ERROR, ExecText(stmt, "ECHO 1"));
        }
        // The state is read once for both routes; in each of them the refused call was the last
        // one on the statement.
        EXPECT_EQ("07S01", State(stmt));
        // The binding holds the address of length, so changing the variable is enough to turn the
        // parameter into an ordinary bound value. The 5 in number is now sent without binding
        // again.
        length = 0;
        EXPECT_EQ(SQL_SUCCESS, ExecText(stmt, "ECHO 1"));
        EXPECT_EQ(1u, ReadRows(stmt).size());
    }
}

// Parameters of every C type the conversions allow into the store, echoed back as text.
TEST(ParametersTest, EveryCTypeIntoTheStore)
{
    // One value in its C representation with the SQL type it is sent as. The text the store echoes
    // shows whether width, sign and layout were understood.
    struct Case
    {
        const char* name;
        SQLSMALLINT cType;
        SQLSMALLINT sqlType;
        SQLULEN columnSize;
        SQLSMALLINT digits;
        // The value as raw bytes, exactly as it would lie in the application's memory, so one
        // table can hold values of all the C types.
        std::vector<unsigned char> value;
        // For text and binary data the number of bytes, or SQL_NTS. For types of fixed size it is
        // 0, since there the size follows from the type.
        SQLLEN length;
        const char* echoed;
    };
    // Copies the bytes, so a case does not depend on the variable it was built from.
    auto bytesOf = [](const void* in_data, size_t in_size)
    {
        const unsigned char* bytes = static_cast<const unsigned char*>(in_data);
        return std::vector<unsigned char>(bytes, bytes + in_size);
    };
    // The unsigned values lie above the signed range of their width, so reading one as signed
    // would change the echo: 200 would become -56, 60000 would become -5536 and 4000000000 would
    // become -294967296.
    const SQLSCHAR tiny = -5;
    const SQLCHAR utiny = 200;
    const SQLSMALLINT small = -300;
    const SQLUSMALLINT usmall = 60000;
    const SQLINTEGER integer = -70000;
    const SQLUINTEGER uinteger = 4000000000u;
    const SQLBIGINT big = -9000000000LL;
    const SQLUBIGINT ubig = 9000000000ULL;
    const SQLREAL real = 1.5f;
    const SQLDOUBLE dbl = 2.25;
    const unsigned char bit = 1;
    SQL_NUMERIC_STRUCT numeric = {};
    numeric.precision = 10;
    numeric.scale = 2;
    numeric.sign = 1;
    // The number is stored with its lowest byte first: 1234 is 0x04D2, so val[0] is 0xD2 and
    // val[1] is 0x04. The bytes after them stay 0.
    numeric.val[0] = 1234 & 0xFF;
    numeric.val[1] = 1234 >> 8;
    const SQL_DATE_STRUCT date = {2024, 2, 29};
    const SQL_TIME_STRUCT time = {13, 14, 15};
    const SQL_TIMESTAMP_STRUCT stamp = {2024, 2, 29, 13, 14, 15, 0};
    // The members of an interval are a union, and interval_type says which of them hold the value.
    // It therefore has to match the C type used in the table.
    SQL_INTERVAL_STRUCT days = {};
    days.interval_type = SQL_IS_DAY;
    days.intval.day_second.day = 5;
    // The time of day is zero so that the conversion into a DATE loses nothing.
    const SQL_TIMESTAMP_STRUCT midnight = {2024, 2, 29, 0, 0, 0, 0};
    SQL_INTERVAL_STRUCT hourMinute = {};
    hourMinute.interval_type = SQL_IS_HOUR_TO_MINUTE;
    hourMinute.intval.day_second.hour = 3;
    hourMinute.intval.day_second.minute = 4;
    SQL_INTERVAL_STRUCT yearMonth = {};
    yearMonth.interval_type = SQL_IS_YEAR_TO_MONTH;
    yearMonth.intval.year_month.year = 1;
    yearMonth.intval.year_month.month = 2;
    const SQLGUID guid = {0x01020304, 0x0506, 0x0708, {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10}};
    const std::u16string wide = u"wide";
    const std::u16string wideNumber = u"12345";
    const unsigned char binary[2] = {0x01, 0xAB};
    // Sizes passed to bytesOf include the terminator where the length is SQL_NTS: 6 for "hello",
    // and (5 + 1) * 2 = 12 for the wide "12345". With an explicit length the terminator is left
    // out, so the driver has to go by the length.
    const Case kCases[] = {
        {"CHAR", SQL_C_CHAR, SQL_VARCHAR, 10, 0, bytesOf("hello", 5), 5, "hello"},
        // A declared length counts characters, not the bytes they take.
        {"CHAR of multi-byte characters", SQL_C_CHAR, SQL_VARCHAR, 3, 0,
         bytesOf("\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", 9), 9, "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"CHAR into INTEGER", SQL_C_CHAR, SQL_INTEGER, 0, 0, bytesOf("42", 2), 2, "42"},
        {"WCHAR", SQL_C_WCHAR, SQL_WVARCHAR, 10, 0, bytesOf(wide.data(), wide.size() * 2),
         static_cast<SQLLEN>(wide.size() * 2), "wide"},
        {"WCHAR NUL-terminated into INTEGER", SQL_C_WCHAR, SQL_INTEGER, 0, 0,
         bytesOf(wideNumber.c_str(), (wideNumber.size() + 1) * 2), SQL_NTS, "12345"},
        {"WCHAR NUL-terminated without a declared length", SQL_C_WCHAR, SQL_WVARCHAR, 0, 0,
         bytesOf(wide.c_str(), (wide.size() + 1) * 2), SQL_NTS, "wide"},
        {"CHAR NUL-terminated", SQL_C_CHAR, SQL_VARCHAR, 10, 0, bytesOf("hello", 6), SQL_NTS, "hello"},
        {"BINARY", SQL_C_BINARY, SQL_VARBINARY, 4, 0, bytesOf(binary, 2), 2, "01AB"},
        {"BIT", SQL_C_BIT, SQL_BIT, 0, 0, bytesOf(&bit, 1), 0, "1"},
        {"STINYINT", SQL_C_STINYINT, SQL_TINYINT, 0, 0, bytesOf(&tiny, 1), 0, "-5"},
        {"UTINYINT", SQL_C_UTINYINT, SQL_SMALLINT, 0, 0, bytesOf(&utiny, 1), 0, "200"},
        {"SSHORT", SQL_C_SSHORT, SQL_SMALLINT, 0, 0, bytesOf(&small, 2), 0, "-300"},
        {"USHORT", SQL_C_USHORT, SQL_INTEGER, 0, 0, bytesOf(&usmall, 2), 0, "60000"},
        {"SLONG", SQL_C_SLONG, SQL_INTEGER, 0, 0, bytesOf(&integer, 4), 0, "-70000"},
        {"ULONG", SQL_C_ULONG, SQL_BIGINT, 0, 0, bytesOf(&uinteger, 4), 0, "4000000000"},
        {"SBIGINT", SQL_C_SBIGINT, SQL_BIGINT, 0, 0, bytesOf(&big, 8), 0, "-9000000000"},
        {"UBIGINT", SQL_C_UBIGINT, SQL_BIGINT, 0, 0, bytesOf(&ubig, 8), 0, "9000000000"},
        {"FLOAT", SQL_C_FLOAT, SQL_REAL, 0, 0, bytesOf(&real, 4), 0, "1.5"},
        {"DOUBLE", SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, bytesOf(&dbl, 8), 0, "2.25"},
        {"DOUBLE into VARCHAR", SQL_C_DOUBLE, SQL_VARCHAR, 10, 0, bytesOf(&dbl, 8), 0, "2.25"},
        // SQLBindParameter leaves the descriptor's scale of a C numeric at 0: 1234 units.
        {"NUMERIC", SQL_C_NUMERIC, SQL_DECIMAL, 10, 2, bytesOf(&numeric, sizeof(numeric)), 0, "1234.00"},
        {"DATE", SQL_C_TYPE_DATE, SQL_TYPE_DATE, 0, 0, bytesOf(&date, sizeof(date)), 0, "2024-02-29"},
        {"TIME", SQL_C_TYPE_TIME, SQL_TYPE_TIME, 0, 0, bytesOf(&time, sizeof(time)), 0, "13:14:15"},
        {"TIMESTAMP", SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 0, 0, bytesOf(&stamp, sizeof(stamp)), 0,
         "2024-02-29 13:14:15"},
        {"INTERVAL DAY", SQL_C_INTERVAL_DAY, SQL_INTERVAL_DAY, 2, 0, bytesOf(&days, sizeof(days)), 0, "5"},
        {"INTERVAL YEAR TO MONTH", SQL_C_INTERVAL_YEAR_TO_MONTH, SQL_INTERVAL_YEAR_TO_MONTH, 2, 0,
         bytesOf(&yearMonth, sizeof(yearMonth)), 0, "1-02"},
        {"TINYINT (signed)", SQL_C_TINYINT, SQL_SMALLINT, 0, 0, bytesOf(&tiny, 1), 0, "-5"},
        {"SHORT", SQL_C_SHORT, SQL_SMALLINT, 0, 0, bytesOf(&small, 2), 0, "-300"},
        {"LONG", SQL_C_LONG, SQL_INTEGER, 0, 0, bytesOf(&integer, 4), 0, "-70000"},
        {"SLONG into DECIMAL", SQL_C_SLONG, SQL_DECIMAL, 10, 2, bytesOf(&integer, 4), 0, "-70000"},
        {"SLONG into VARCHAR", SQL_C_SLONG, SQL_VARCHAR, 10, 0, bytesOf(&integer, 4), 0, "-70000"},
        {"DATE (older code)", SQL_C_DATE, SQL_TYPE_DATE, 0, 0, bytesOf(&date, sizeof(date)), 0, "2024-02-29"},
        {"TIMESTAMP (older code) into DATE", SQL_C_TIMESTAMP, SQL_TYPE_DATE, 0, 0,
         bytesOf(&midnight, sizeof(midnight)), 0, "2024-02-29"},
        {"INTERVAL HOUR TO MINUTE", SQL_C_INTERVAL_HOUR_TO_MINUTE, SQL_INTERVAL_HOUR_TO_MINUTE, 2, 0,
         bytesOf(&hourMinute, sizeof(hourMinute)), 0, "3:04"},
        {"INTERVAL DAY into INTEGER", SQL_C_INTERVAL_DAY, SQL_INTEGER, 0, 0, bytesOf(&days, sizeof(days)), 0,
         "5"},
        {"GUID", SQL_C_GUID, SQL_GUID, 0, 0, bytesOf(&guid, sizeof(guid)), 0,
         "01020304-0506-0708-090A-0B0C0D0E0F10"},
        {"DEFAULT into INTEGER", SQL_C_DEFAULT, SQL_INTEGER, 0, 0, bytesOf(&integer, 4), 0, "-70000"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        Handles handles;
        handles.ConnectAndAllocate();
        const SQLHSTMT stmt = handles.stmt;
        std::vector<unsigned char> buffer(c.value);
        // Appends eight zero bytes behind the value, while the buffer length passed below is still
        // the size of the value itself.
        buffer.resize(buffer.size() + 8, 0);
        // A copy that can be changed, because SQLBindParameter takes a pointer to a non-const
        // length and the case is const.
        SQLLEN length = c.length;
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, c.cType, c.sqlType,
                                                       c.columnSize, c.digits, buffer.data(),
                                                       static_cast<SQLLEN>(c.value.size()), &length));
        ASSERT_EQ(SQL_SUCCESS, ExecText(stmt, "ECHO 1")) << State(stmt);
        const std::vector<std::vector<std::string>> echoed = ReadRows(stmt);
        ASSERT_EQ(1u, echoed.size());
        EXPECT_EQ(c.echoed, echoed[0][0]);
    }
}

// The largest count an SQLSMALLINT holds, 32,767, of parameters bound and sent at execution, of
// result columns bound and read unbound, and of records copied between descriptors: a counter of
// records as wide as the count itself passes that count only by overflowing.
TEST(ParametersTest, TheLargestCountsOfRecords)
{
    const SQLSMALLINT kMost = 32767;
    const std::string statement = "ECHO " + std::to_string(kMost);
    // One route through the driver at the full count; each flag switches in one part of the test.
    struct Case
    {
        const char* name;
        bool atExecution; // the last parameter sent at execution
        bool bindColumns;
        bool copyDescriptors; // the APD and IPD copied into another statement, which executes
    };
    // The cases vary where the records are counted: in the parameters, in the result columns, at
    // the last value sent, and in the copy of the descriptors.
    const Case kCases[] = {
        {"bound parameters, bound columns", false, true, false},
        {"bound parameters, columns read unbound", false, false, false},
        {"the last parameter sent at execution", true, true, false},
        {"descriptors copied into another statement", false, true, true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        Handles handles;
        handles.ConnectAndAllocate();
        SQLHSTMT stmt = handles.stmt;
        SQLHSTMT other = SQL_NULL_HSTMT;
        // Both vectors get their full size here and are not resized later, since the address of
        // every element is bound.
        std::vector<SQLINTEGER> values(kMost);
        std::vector<SQLLEN> lengths(kMost, 0);
        for (SQLINTEGER i = 0; i < kMost; ++i)
        {
            // Gives 1, 4, 7 and so on up to 32766 * 3 + 1 = 98299. All values differ, so a column
            // that is shifted by one is noticed, and the large ones do not fit into 16 bits.
            values[i] = i * 3 + 1;
        }
        if (c.atExecution)
        {
            // Only the parameter with the highest number is announced, so the search for values at
            // execution has to go through all the records before it.
            lengths[kMost - 1] = SQL_DATA_AT_EXEC;
        }
        for (SQLINTEGER i = 0; i < kMost; ++i)
        {
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT,
                                                           SQL_C_SLONG, SQL_INTEGER, 0, 0, &values[i], 0,
                                                           &lengths[i]))
                << i + 1;
        }
        if (c.copyDescriptors)
        {
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &other));
            SQLHDESC from = SQL_NULL_HDESC;
            SQLHDESC to = SQL_NULL_HDESC;
            // Both descriptors are needed: the application's one holds the buffer addresses and C
            // types, the implementation's one the SQL types. The copy takes over the addresses, so
            // the second statement reads the same values and lengths.
            for (SQLINTEGER kind : {SQL_ATTR_APP_PARAM_DESC, SQL_ATTR_IMP_PARAM_DESC})
            {
                ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetStmtAttr(stmt, kind, &from, 0, nullptr));
                ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetStmtAttr(other, kind, &to, 0, nullptr));
                ASSERT_EQ(SQL_SUCCESS, Odbc().SQLCopyDesc(from, to)) << ReadDiagnosticText(SQL_HANDLE_DESC, to);
            }
            // From here on the copy is the statement under test. It was given no binding of its
            // own, so what it executes with comes from the copied descriptors.
            stmt = other;
        }
        // The bindings belong to the statement and not to its text, so they can be made before the
        // prepare and stay in force after it.
        ASSERT_EQ(SQL_SUCCESS, PrepareText(stmt, statement));
        SQLRETURN rc = Odbc().SQLExecute(stmt);
        if (c.atExecution)
        {
            ASSERT_EQ(SQL_NEED_DATA, rc) << ReadDiagnosticText(SQL_HANDLE_STMT, stmt);
            SQLPOINTER token = nullptr;
            ASSERT_EQ(SQL_NEED_DATA, Odbc().SQLParamData(stmt, &token)) << ReadDiagnosticText(SQL_HANDLE_STMT, stmt);
            // A single request must lead straight to the last parameter, as all the others were
            // bound as ordinary values.
            EXPECT_EQ(static_cast<SQLPOINTER>(&values[kMost - 1]), token);
            // Sends the very element that was bound, so the comparison with values at the end
            // holds for this case as well.
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLPutData(stmt, &values[kMost - 1], 0));
            // Takes over the result of the finished execution, so that the assertion below checks
            // both routes.
            rc = Odbc().SQLParamData(stmt, &token);
        }
        ASSERT_EQ(SQL_SUCCESS, rc) << ReadDiagnosticText(SQL_HANDLE_STMT, stmt);
        SQLSMALLINT columns = 0;
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLNumResultCols(stmt, &columns));
        ASSERT_EQ(kMost, columns);
        // -1 does not occur among the values, so a column that was not read would be found.
        std::vector<SQLINTEGER> read(kMost, -1);
        std::vector<SQLLEN> indicators(kMost, 0);
        // The columns are bound after the execution but before the fetch, which is the call that
        // fills the bound variables.
        if (c.bindColumns)
        {
            for (SQLINTEGER i = 0; i < kMost; ++i)
            {
                ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindCol(stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_C_SLONG,
                                                         &read[i], 0, &indicators[i]));
            }
        }
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFetch(stmt)) << ReadDiagnosticText(SQL_HANDLE_STMT, stmt);
        if (!c.bindColumns)
        {
            // Without bindings the fetch only moves to the row, and the values are then collected
            // one by one in ascending order.
            for (SQLINTEGER i = 0; i < kMost; ++i)
            {
                ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetData(stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_C_SLONG,
                                                         &read[i], 0, &indicators[i]))
                    << i + 1;
            }
        }
        // Compares all the columns at once, whichever way they were read.
        EXPECT_EQ(values, read);
        // One parameter set was sent, so there is exactly one row.
        EXPECT_EQ(SQL_NO_DATA, Odbc().SQLFetch(stmt));
        if (SQL_NULL_HSTMT != other)
        {
            // The second statement was allocated in this test, next to the one in handles, so it
            // is freed here while the connection is still open.
            EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, other));
        }
    }
}

} // namespace ParameterCases
} // namespace
} // namespace VaravDirectLoad
