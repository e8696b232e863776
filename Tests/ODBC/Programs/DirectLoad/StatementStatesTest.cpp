// What a statement answers in the states it can reach: a new statement (S1) answers each
// function as the ODBC state model says, whether the function's own work exists yet or not.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace VaravDirectLoad
{
namespace
{

// All cases share one statement and depend on each call leaving it in S1, so a call that moved the
// state would falsify the rows after it.
TEST(StatementStatesTest, NewStatement)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    // The lambdas below capture these buffers by reference. Their contents are not checked, which
    // is why one variable can stand in for several outputs, as columns does in SQLDescribeCol.
    SQLLEN count = 0;
    SQLULEN row = 0;
    SQLUSMALLINT status = 0;
    SQLSMALLINT columns = 0;
    SQLCHAR name[32];
    SQLPOINTER token = nullptr;
    SQLINTEGER number = 0;
    struct Case
    {
        const char* name;
        std::function<SQLRETURN()> call;
        SQLRETURN rc;
        const char* state;
    };
    // Most refusals are HY010, a call out of sequence. The calls that need a cursor,
    // SQLCloseCursor and the row number, answer 24000 instead. SQLFreeStmt(SQL_CLOSE) succeeds
    // where SQLCloseCursor fails, so it can be used to close a cursor that may not be open. A null
    // state means that no record at all may be left.
    const Case kCases[] = {
        {"SQLFetch", [&] { return Odbc().SQLFetch(stmt); }, SQL_ERROR, "HY010"},
        {"SQLFetchScroll", [&] { return Odbc().SQLFetchScroll(stmt, SQL_FETCH_NEXT, 0); }, SQL_ERROR,
         "HY010"},
        {"SQLExtendedFetch", [&] { return Odbc().SQLExtendedFetch(stmt, SQL_FETCH_NEXT, 0, &row, &status); },
         SQL_ERROR, "HY010"},
        {"SQLCloseCursor", [&] { return Odbc().SQLCloseCursor(stmt); }, SQL_ERROR, "24000"},
        {"SQLRowCount", [&] { return Odbc().SQLRowCount(stmt, &count); }, SQL_ERROR, "HY010"},
        {"SQLMoreResults", [&] { return Odbc().SQLMoreResults(stmt); }, SQL_NO_DATA, nullptr},
        {"SQLExecute", [&] { return Odbc().SQLExecute(stmt); }, SQL_ERROR, "HY010"},
        {"SQLNumResultCols", [&] { return Odbc().SQLNumResultCols(stmt, &columns); }, SQL_ERROR, "HY010"},
        {"SQLNumParams", [&] { return Odbc().SQLNumParams(stmt, &columns); }, SQL_ERROR, "HY010"},
        {"SQLDescribeCol",
         [&] {
             return Odbc().SQLDescribeCol(stmt, 1, name, sizeof(name), &columns, &columns, &row, &columns,
                                          &columns);
         },
         SQL_ERROR, "HY010"},
        {"SQLGetData", [&] { return Odbc().SQLGetData(stmt, 1, SQL_C_SLONG, &number, 0, &count); }, SQL_ERROR,
         "HY010"},
        {"SQLParamData", [&] { return Odbc().SQLParamData(stmt, &token); }, SQL_ERROR, "HY010"},
        {"SQLPutData", [&] { return Odbc().SQLPutData(stmt, &number, 4); }, SQL_ERROR, "HY010"},
        {"SQLSetPos", [&] { return Odbc().SQLSetPos(stmt, 1, SQL_POSITION, SQL_LOCK_NO_CHANGE); }, SQL_ERROR,
         "HY010"},
        {"SQLGetStmtAttr(ROW_NUMBER)",
         [&] { return Odbc().SQLGetStmtAttr(stmt, SQL_ATTR_ROW_NUMBER, &row, 0, nullptr); }, SQL_ERROR,
         "24000"},
        {"SQLGetStmtAttr(ROW_ARRAY_SIZE)",
         [&] { return Odbc().SQLGetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, &row, 0, nullptr); }, SQL_SUCCESS,
         nullptr},
        {"SQLFreeStmt(SQL_CLOSE)", [&] { return Odbc().SQLFreeStmt(stmt, SQL_CLOSE); }, SQL_SUCCESS, nullptr},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rc, c.call());
        // An empty list for null, so that a successful call that leaves a record fails the case as
        // well.
        const std::vector<std::string> expected =
            (nullptr == c.state) ? std::vector<std::string>() : std::vector<std::string>{c.state};
        EXPECT_EQ(expected, ReadStates(SQL_HANDLE_STMT, stmt));
    }
}

// Binding a column lands in the row descriptor; refusals leave the column unbound.
TEST(StatementStatesTest, BindingColumns)
{
    Handles handles;
    handles.ConnectAndAllocate();
    SQLHDESC ard = SQL_NULL_HDESC;
    // The handle is fetched once and stays valid for the whole table, because binding changes the
    // descriptor's records and not the descriptor.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetStmtAttr(handles.stmt, SQL_ATTR_APP_ROW_DESC, &ard, 0, nullptr));
    SQLINTEGER value = 0;
    SQLLEN indicator = 0;
    struct Case
    {
        const char* name;
        SQLUSMALLINT column;
        SQLSMALLINT cType;
        SQLPOINTER buffer;
        SQLLEN length;
        SQLRETURN rc;
        const char* state;
        SQLSMALLINT count; // of the ARD afterwards
    };
    // The rows build on each other through the descriptor's count, which is the highest bound
    // column and not the number of bindings. Column 2 alone gives 2, the refusals keep it at 2,
    // and column 5 raises it to 5. Unbinding column 5 with a null buffer drops it to 2 again, not
    // to 4, since 3 and 4 were not bound. Column 40000 fits the unsigned column number but not the
    // signed 16-bit count.
    const Case kCases[] = {
        {"column 2", 2, SQL_C_SLONG, &value, 4, SQL_SUCCESS, nullptr, 2},
        {"column 0 without bookmarks", 0, SQL_C_SLONG, &value, 4, SQL_ERROR, "HYC00", 2},
        {"a type that is no C type", 1, 12345, &value, 4, SQL_ERROR, "HY003", 2},
        {"a negative buffer length", 1, SQL_C_CHAR, &value, -1, SQL_ERROR, "HY090", 2},
        {"column 5", 5, SQL_C_CHAR, &value, 4, SQL_SUCCESS, nullptr, 5},
        {"unbinding the last column", 5, SQL_C_CHAR, nullptr, 0, SQL_SUCCESS, nullptr, 2},
        {"a column no result can have", 40000, SQL_C_SLONG, &value, 4, SQL_ERROR, "07009", 2},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rc, Odbc().SQLBindCol(handles.stmt, c.column, c.cType, c.buffer, c.length, &indicator));
        const std::vector<std::string> expected =
            (nullptr == c.state) ? std::vector<std::string>() : std::vector<std::string>{c.state};
        EXPECT_EQ(expected, ReadStates(SQL_HANDLE_STMT, handles.stmt));
        // Starts at -1, which no row expects, so an unwritten count is noticed.
        SQLSMALLINT count = -1;
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDescField(ard, 0, SQL_DESC_COUNT, &count, 0, nullptr));
        EXPECT_EQ(c.count, count);
    }
    // What the bind wrote.
    SQLSMALLINT type = 0;
    SQLPOINTER data = nullptr;
    SQLLEN* lengthPointer = nullptr;
    // After the table only column 2 is still bound, so its record is the one to examine. None of
    // the refused calls was made for column 2, and the fields must hold exactly what the first row
    // passed.
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDescField(ard, 2, SQL_DESC_CONCISE_TYPE, &type, 0, nullptr));
    EXPECT_EQ(SQL_C_SLONG, type);
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDescField(ard, 2, SQL_DESC_DATA_PTR, &data, 0, nullptr));
    EXPECT_EQ(static_cast<SQLPOINTER>(&value), data);
    // SQLBindCol takes one pointer for length and indicator; it is read back here through the
    // indicator field.
    EXPECT_EQ(SQL_SUCCESS,
              Odbc().SQLGetDescField(ard, 2, SQL_DESC_INDICATOR_PTR, &lengthPointer, 0, nullptr));
    EXPECT_EQ(&indicator, lengthPointer);
}

// Binding a parameter fills both parameter descriptors; refusals leave them as they were.
TEST(StatementStatesTest, BindingParameters)
{
    Handles handles;
    handles.ConnectAndAllocate();
    SQLHDESC apd = SQL_NULL_HDESC;
    SQLHDESC ipd = SQL_NULL_HDESC;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetStmtAttr(handles.stmt, SQL_ATTR_APP_PARAM_DESC, &apd, 0, nullptr));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetStmtAttr(handles.stmt, SQL_ATTR_IMP_PARAM_DESC, &ipd, 0, nullptr));
    // Every binding points at this text, the numeric ones included. That does no harm, because
    // nothing is executed in this test and so no value is read through the binding.
    char text[16] = "x";
    SQLLEN length = SQL_NTS;
    struct Case
    {
        const char* name;
        SQLUSMALLINT parameter;
        SQLSMALLINT cType;
        SQLSMALLINT sqlType;
        SQLLEN bufferLength;
        SQLRETURN rc;
        const char* state;
        SQLSMALLINT count; // of both descriptors afterwards
    };
    // Refused rows must leave the count of both descriptors alone. Parameter 2 is refused four
    // times while the count stays 1, and the first valid binding then raises it to 2. Parameters 3
    // and 4 follow in turn, giving 3 and 4.
    const Case kCases[] = {
        {"VARCHAR", 1, SQL_C_CHAR, SQL_VARCHAR, 16, SQL_SUCCESS, nullptr, 1},
        {"no C type", 2, 12345, SQL_VARCHAR, 16, SQL_ERROR, "HY003", 1},
        {"no SQL type", 2, SQL_C_CHAR, 12345, 16, SQL_ERROR, "HY004", 1},
        {"a date into an integer", 2, SQL_C_TYPE_DATE, SQL_INTEGER, 16, SQL_ERROR, "07006", 1},
        {"parameter 0", 0, SQL_C_CHAR, SQL_VARCHAR, 16, SQL_ERROR, "07009", 1},
        {"a negative buffer length", 2, SQL_C_CHAR, SQL_VARCHAR, -1, SQL_ERROR, "HY090", 1},
        {"SQL_C_TINYINT into INTEGER", 2, SQL_C_TINYINT, SQL_INTEGER, 0, SQL_SUCCESS, nullptr, 2},
        {"SQL_C_SHORT into INTEGER", 3, SQL_C_SHORT, SQL_INTEGER, 0, SQL_SUCCESS, nullptr, 3},
        {"DECIMAL(12,3)", 4, SQL_C_CHAR, SQL_DECIMAL, 16, SQL_SUCCESS, nullptr, 4},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // Together with the fixed 3 decimal digits passed below, 12 makes the last row a
        // DECIMAL(12,3). The other rows get 10, which is the length the field table expects for
        // the VARCHAR.
        const SQLULEN columnSize = (SQL_DECIMAL == c.sqlType) ? 12 : 10;
        EXPECT_EQ(c.rc, Odbc().SQLBindParameter(handles.stmt, c.parameter, SQL_PARAM_INPUT, c.cType,
                                                c.sqlType, columnSize, 3, text, c.bufferLength, &length));
        const std::vector<std::string> expected =
            (nullptr == c.state) ? std::vector<std::string>() : std::vector<std::string>{c.state};
        EXPECT_EQ(expected, ReadStates(SQL_HANDLE_STMT, handles.stmt));
        // Both counts are compared after every call, so a binding that filled one descriptor
        // before it was refused over the other would be caught.
        for (SQLHDESC desc : {apd, ipd})
        {
            SQLSMALLINT count = -1;
            EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDescField(desc, 0, SQL_DESC_COUNT, &count, 0, nullptr));
            EXPECT_EQ(c.count, count);
        }
    }
    // One descriptor field to read back after all bindings. The value is an SQLLEN, wide enough
    // for the wide and the narrow fields alike.
    struct Field
    {
        SQLHDESC desc;
        SQLSMALLINT record;
        SQLSMALLINT field;
        SQLLEN value;
    };
    // Checks where SQLBindParameter puts its column size: for the VARCHAR it becomes the length
    // 10, for the DECIMAL the precision 12 with scale 3. The buffer length 16 lands in the
    // application's descriptor and not in the implementation's.
    const Field kFields[] = {
        {ipd, 1, SQL_DESC_LENGTH, 10},
        {ipd, 1, SQL_DESC_PARAMETER_TYPE, SQL_PARAM_INPUT},
        // SQL_C_TINYINT is signed.
        {ipd, 2, SQL_DESC_UNSIGNED, SQL_FALSE},
        {ipd, 3, SQL_DESC_UNSIGNED, SQL_FALSE},
        {ipd, 4, SQL_DESC_PRECISION, 12},
        {ipd, 4, SQL_DESC_SCALE, 3},
        {apd, 1, SQL_DESC_CONCISE_TYPE, SQL_C_CHAR},
        {apd, 1, SQL_DESC_OCTET_LENGTH, 16},
    };
    for (const Field& f : kFields)
    {
        SQLLEN value = -999;
        SQLSMALLINT small = -999;
        // SQLGetDescField writes as many bytes as the field has. The two length fields are SQLLEN
        // wide, while the others in the table are 16-bit. Reading a 16-bit field into the SQLLEN
        // would leave the upper bytes of -999 in place: on a little-endian 64-bit machine a
        // precision of 12 would read as -65524. A field added to the table must be sorted into the
        // right group here.
        const bool isSmall = (SQL_DESC_LENGTH != f.field) && (SQL_DESC_OCTET_LENGTH != f.field);
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDescField(f.desc, f.record, f.field,
                                                      isSmall ? static_cast<SQLPOINTER>(&small)
                                                              : static_cast<SQLPOINTER>(&value),
                                                      0, nullptr));
        EXPECT_EQ(f.value, isSmall ? small : value) << f.record << " " << f.field;
    }
    SQLPOINTER data = nullptr;
    // The descriptor must hold the address of the application's buffer itself, since the driver is
    // to read the value from there at execution.
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDescField(apd, 1, SQL_DESC_DATA_PTR, &data, 0, nullptr));
    EXPECT_EQ(static_cast<SQLPOINTER>(text), data);
}

// The catalog functions check their names before anything else; names that pass run the
// catalog query, which opens a cursor (closed again before the next case).
TEST(StatementStatesTest, CatalogFunctionArguments)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    // A writable array and not a literal, because the ODBC functions take their names as SQLCHAR
    // pointers without const.
    SQLCHAR table[] = "T";
    struct Case
    {
        const char* name;
        bool metadataId;
        std::function<SQLRETURN()> call;
        const char* state; // null: the call succeeds
    };
    // A missing table name is refused with HY009 where the function needs one particular table.
    // SQLColumns takes a null table as no restriction, unless SQL_ATTR_METADATA_ID makes its
    // arguments identifiers, in which case null is refused too. The two SQLColumns rows make the
    // same call and differ only in that attribute.
    const Case kCases[] = {
        {"SQLPrimaryKeys, null table", false,
         [&] { return Odbc().SQLPrimaryKeys(stmt, nullptr, 0, nullptr, 0, nullptr, 0); }, "HY009"},
        {"SQLStatistics, null table", false,
         [&]
         { return Odbc().SQLStatistics(stmt, nullptr, 0, nullptr, 0, nullptr, 0, SQL_INDEX_ALL, SQL_QUICK); },
         "HY009"},
        {"SQLForeignKeys, both tables null", false,
         [&]
         {
             return Odbc().SQLForeignKeys(stmt, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
                                          nullptr, 0);
         },
         "HY009"},
        {"SQLColumns, null table", false,
         [&] { return Odbc().SQLColumns(stmt, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0); }, nullptr},
        {"SQLColumns, null table, identifiers", true,
         [&] { return Odbc().SQLColumns(stmt, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0); }, "HY009"},
        {"SQLPrimaryKeys, a table", false,
         [&] { return Odbc().SQLPrimaryKeys(stmt, nullptr, 0, nullptr, 0, table, SQL_NTS); }, nullptr},
        {"SQLGetTypeInfo", false, [&] { return Odbc().SQLGetTypeInfo(stmt, SQL_ALL_TYPES); }, nullptr},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // Set for every case, to false as well as to true, because the attribute stays on the
        // statement. Otherwise the one row with identifiers would decide how the rows after it
        // treat their names.
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(stmt, SQL_ATTR_METADATA_ID,
                                                     reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(
                                                         c.metadataId ? SQL_TRUE : SQL_FALSE)),
                                                     0));
        if (nullptr == c.state)
        {
            EXPECT_EQ(SQL_SUCCESS, c.call());
            // This also proves that the catalog call opened a cursor: without one SQLCloseCursor
            // would answer 24000. Left open, the cursor would make the next catalog call fail with
            // that state.
            EXPECT_EQ(SQL_SUCCESS, Odbc().SQLCloseCursor(stmt));
            continue;
        }
        EXPECT_EQ(SQL_ERROR, c.call());
        // No close is needed after a refusal, since the arguments are checked before a cursor is
        // opened.
        EXPECT_EQ(std::vector<std::string>{c.state}, ReadStates(SQL_HANDLE_STMT, stmt));
    }
}

} // namespace

// Every statement function in every state S1 to S10, the states reached through real call
// sequences (directly executed and prepared where the two differ), and on a statement whose
// asynchronous call is pending: the return code, the SQLSTATE and the state that follows. The
// state after a call is read by calls that change nothing where they refuse (see StateAfter).
namespace StateWalk
{

// The numbers matter: with SAME at 0, S1 to S10 have the values 1 to 10, and Parse casts the
// digits of a cell straight to this type. The order is also the index into the names in Name. A
// new value must therefore come after S10 and be entered at the same place in both lists.
enum State
{
    SAME = 0,
    S1,
    S2,
    S3,
    S4,
    S5,
    S6,
    S7,
    S8,
    S9,
    S10,
    PENDING, // an asynchronous call waits: no state is read
    UNKNOWN
};

const char* Name(State in_state)
{
    // One entry for each State, in the same order. A value without an entry would read past the
    // end of the array.
    static const char* const kNames[] = {"same", "S1", "S2", "S3",  "S4",      "S5", "S6",
                                         "S7",   "S8", "S9", "S10", "pending", "?"};
    return kNames[in_state];
}



// One call of a reaching sequence and the answer it must give.
struct Step
{
    // Used in the report when the step answers unexpectedly; it has no effect on the call.
    const char* what;
    // Takes the statement as an argument and captures none, so the same step can run on a new
    // statement for each cell.
    std::function<SQLRETURN(SQLHSTMT)> call;
    // Must match exactly: SQL_SUCCESS_WITH_INFO where SQL_SUCCESS is expected counts as a failed
    // step.
    SQLRETURN rc;
};

// Runs the steps in order and names the first that answered otherwise ("" when all did).
std::string WalkSteps(SQLHSTMT in_stmt, const std::vector<Step>& in_steps)
{
    // Stops at the first wrong answer, since the later steps rely on the state this one should
    // have reached. An empty list of steps, as for S1, succeeds at once.
    for (const Step& step : in_steps)
    {
        const SQLRETURN got = step.call(in_stmt);
        if (got != step.rc)
        {
            // Builds a text such as "SQLFetch answered -1 HY010". The records are read right after
            // the failed call, before another call on the statement can replace them.
            std::string text = std::string(step.what) + " answered " + std::to_string(got);
            for (const std::string& state : ReadStates(SQL_HANDLE_STMT, in_stmt))
            {
                text += " " + state;
            }
            return text;
        }
    }
    return std::string();
}

// The value sent at execution: an INTEGER parameter whose data comes with SQLPutData.
SQLINTEGER g_dataAtExecMarker = 0;
// SQLBindParameter hands over the address of this variable, and it is read at the execution, a
// later step. So it needs to live outside the step's lambda, as the marker does. Its value
// SQL_DATA_AT_EXEC is what makes the execution stop and answer SQL_NEED_DATA.
SQLLEN g_dataAtExecLength = SQL_DATA_AT_EXEC;
// The value handed over piecewise. The SQLPutData calls give a length of 0, which ODBC ignores for
// a C type of fixed size such as SQL_C_SLONG.
SQLINTEGER g_dataAtExecValue = 7;

// Has to run before the execution that is meant to ask for data. The sequences for S8, S9 and S10
// therefore all begin with it.
const Step kBindDataAtExec = {"SQLBindParameter",
                              [](SQLHSTMT h)
                              {
                                  return Odbc().SQLBindParameter(h, 1, SQL_PARAM_INPUT, SQL_C_SLONG,
                                                                 SQL_INTEGER, 0, 0, &g_dataAtExecMarker, 0,
                                                                 &g_dataAtExecLength);
                              },
                              SQL_SUCCESS};
// The text decides the state that preparing leads to: ROWS has a result set and gives S3, COUNT
// has none and gives S2. Three rows are enough for the fetch that reaches S6, a fetch made by the
// operation under test and the one StateAfter makes.
const Step kPrepareRows = {"SQLPrepare", [](SQLHSTMT h) { return PrepareText(h, "ROWS 3"); }, SQL_SUCCESS};
const Step kPrepareCount = {"SQLPrepare", [](SQLHSTMT h) { return PrepareText(h, "COUNT 2"); }, SQL_SUCCESS};
// Runs with the one bound parameter. When its value has arrived, the execution ends with an open
// result set, in S5.
const Step kPrepareEcho = {"SQLPrepare", [](SQLHSTMT h) { return PrepareText(h, "ECHO 1"); }, SQL_SUCCESS};
// The same call as the next step, but for statements without a value to be sent at execution, so
// it has to finish at once.
const Step kExecute = {"SQLExecute", [](SQLHSTMT h) { return Odbc().SQLExecute(h); }, SQL_SUCCESS};
// Leaves the statement in S8, waiting for the first SQLParamData.
const Step kExecuteNeedData = {"SQLExecute", [](SQLHSTMT h) { return Odbc().SQLExecute(h); }, SQL_NEED_DATA};
const Step kFetch = {"SQLFetch", [](SQLHSTMT h) { return Odbc().SQLFetch(h); }, SQL_SUCCESS};
// The first SQLParamData after the execution names the parameter that is wanted and moves S8 to
// S9. With a single parameter the token need not be looked at.
const Step kParamData = {"SQLParamData",
                         [](SQLHSTMT h)
                         {
                             SQLPOINTER token = nullptr;
                             return Odbc().SQLParamData(h, &token);
                         },
                         SQL_NEED_DATA};

// A start: the state and the calls that reach it on a new statement.
struct Start
{
    const char* name;
    // The state a cell without an arrow expects after the operation. It is not checked after the
    // walk itself; a wrong one shows when StateAfter disagrees.
    State state;
    // Run in order on a statement just allocated; each step depends on the ones before it.
    std::vector<Step> steps;
};

// The order of these fifteen starts is the order of the cells in every operation. Inserting or
// moving one means changing all rows of the table in the test below: the size check there notices
// a missing cell, but not two that changed places.
const std::vector<Start>& Starts()
{
    // Direct and prepared variants exist because they return to different states. Closing the
    // cursor in S5 goes back to S1 after SQLExecDirect, but to S3 after SQLPrepare and SQLExecute,
    // since the prepared statement is kept. The steps are copied into the list at the first call.
    static const std::vector<Start> kStarts = {
        {"S1", S1, {}},
        {"S2", S2, {kPrepareCount}},
        {"S3", S3, {kPrepareRows}},
        {"S4 direct", S4, {{"SQLExecDirect", [](SQLHSTMT h) { return ExecText(h, "COUNT 2"); }, SQL_SUCCESS}}},
        {"S4 prepared", S4, {kPrepareCount, kExecute}},
        {"S5 direct", S5, {{"SQLExecDirect", [](SQLHSTMT h) { return ExecText(h, "ROWS 3"); }, SQL_SUCCESS}}},
        {"S5 prepared", S5, {kPrepareRows, kExecute}},
        {"S6 direct",
         S6,
         {{"SQLExecDirect", [](SQLHSTMT h) { return ExecText(h, "ROWS 3"); }, SQL_SUCCESS}, kFetch}},
        {"S6 prepared", S6, {kPrepareRows, kExecute, kFetch}},
        {"S7 direct",
         S7,
         {{"SQLExecDirect", [](SQLHSTMT h) { return ExecText(h, "ROWS 3"); }, SQL_SUCCESS},
          {"SQLExtendedFetch",
           [](SQLHSTMT h)
           {
               // S7 differs from S6 just in how the row was fetched: SQLExtendedFetch instead of
               // SQLFetch. From here SQLFetch is refused with HY010, and StateAfter tells the two
               // states apart by that. The two locals receive the row count and status during the
               // call.
               SQLULEN rows = 0;
               SQLUSMALLINT status = 0;
               return Odbc().SQLExtendedFetch(h, SQL_FETCH_NEXT, 0, &rows, &status);
           },
           SQL_SUCCESS}}},
        {"S8 prepared", S8, {kBindDataAtExec, kPrepareEcho, kExecuteNeedData}},
        {"S8 direct",
         S8,
         {kBindDataAtExec,
          {"SQLExecDirect", [](SQLHSTMT h) { return ExecText(h, "ECHO 1"); }, SQL_NEED_DATA}}},
        {"S9 prepared", S9, {kBindDataAtExec, kPrepareEcho, kExecuteNeedData, kParamData}},
        {"S10 prepared",
         S10,
         {kBindDataAtExec,
          kPrepareEcho,
          kExecuteNeedData,
          kParamData,
          {"SQLPutData", [](SQLHSTMT h) { return Odbc().SQLPutData(h, &g_dataAtExecValue, 0); },
           SQL_SUCCESS}}},
        {"asynchronous call pending",
         PENDING,
         {{"SQL_ATTR_ASYNC_ENABLE",
           [](SQLHSTMT h)
           {
               // Has to come before the execution, which would otherwise block until it is done
               // instead of answering SQL_STILL_EXECUTING.
               return Odbc().SQLSetStmtAttr(h, SQL_ATTR_ASYNC_ENABLE,
                                            reinterpret_cast<SQLPOINTER>(SQL_ASYNC_ENABLE_ON), 0);
           },
           SQL_SUCCESS},
          // Still running when the cell is read, however slow the machine; freeing the
          // statement cancels it.
          {"SQLExecDirect", [](SQLHSTMT h) { return ExecText(h, "SLEEP 60000"); }, SQL_STILL_EXECUTING}}},
    };
    return kStarts;
}

// The state a statement stands in, read by calls that refuse without changing it; only the
// last call may change it (the statement is freed afterwards).
State StateAfter(SQLHSTMT in_stmt)
{
    // The probes narrow the state down step by step. An attribute read separates S8 to S10, the
    // row count separates S1 to S3 from the executed states, and describing column 1 and the row
    // number divide what is left. A fetch comes last because it moves the cursor. The answers
    // relied on here are rows of the table in EveryFunctionInEveryState, so a change to those rows
    // may need a change here.
    SQLLEN count = 0;
    SQLULEN number = 0;
    SQLCHAR name[32];
    SQLSMALLINT small = 0;
    // S1 to S7 all allow this attribute to be read, so an error is enough to recognise a statement
    // waiting for data. A pending asynchronous call would refuse it as well, which is why the
    // caller does not ask about such a statement.
    if (SQL_ERROR == Odbc().SQLGetStmtAttr(in_stmt, SQL_ATTR_MAX_ROWS, &number, 0, nullptr))
    {
        // The need-data states refuse every attribute. S9 refuses SQLParamData; S8 asks for
        // the one value; S10 runs the statement.
        SQLPOINTER token = nullptr;
        // This call does change the statement: S8 moves on to S9, and S10 runs to its result. No
        // further probe may follow it, and the caller cancels whatever still waits.
        const SQLRETURN asked = Odbc().SQLParamData(in_stmt, &token);
        return (SQL_NEED_DATA == asked) ? S8 : (SQL_ERROR == asked) ? S9 : S10;
    }
    // A row count exists only after an execution; in S1, S2 and S3 the call answers HY010.
    const bool hasCount = SQL_SUCCEEDED(Odbc().SQLRowCount(in_stmt, &count));
    const SQLRETURN described =
        Odbc().SQLDescribeCol(in_stmt, 1, name, sizeof(name), &small, &small, &number, &small, &small);
    // Read directly after SQLDescribeCol, whose records the next probe would replace. The return
    // code was kept above, because a failure is judged by its SQLSTATE.
    const std::vector<std::string> states = ReadStates(SQL_HANDLE_STMT, in_stmt);
    const std::string state = states.empty() ? std::string() : states.front();
    if (!hasCount)
    {
        // S3 describes the columns of its prepared result set, or refuses otherwise than S1 and
        // S2 where the store cannot describe them before the run (ECHO).
        if (SQL_SUCCEEDED(described))
        {
            return S3;
        }
        // 07005 says that the prepared statement has no result set, which is S2. HY010 says that
        // nothing is prepared, which is S1. Another refusal comes from a prepared result set, so
        // it counts as S3.
        return ("07005" == state) ? S2 : ("HY010" == state) ? S1 : S3;
    }
    // The statement has been executed, so 24000 can only mean that no cursor is open: the
    // execution gave a row count and no result set.
    if ("24000" == state)
    {
        return S4;
    }
    if (!SQL_SUCCEEDED(described))
    {
        // An executed statement with a refusal other than 24000 fits none of the states. UNKNOWN
        // prints as "?" and equals no expected state, so the cell fails visibly.
        return UNKNOWN;
    }
    // S5 has an open cursor but has fetched no row yet, so there is no row number. S6 and S7 both
    // have one and need the last probe.
    if (!SQL_SUCCEEDED(Odbc().SQLGetStmtAttr(in_stmt, SQL_ATTR_ROW_NUMBER, &number, 0, nullptr)))
    {
        return S5;
    }
    // S7 refuses SQLFetch; S6 fetches.
    return (SQL_ERROR == Odbc().SQLFetch(in_stmt)) ? S7 : S6;
}

// A cell: "ok" (SQL_SUCCESS), "100" (SQL_NO_DATA), "99" (SQL_NEED_DATA), "2"
// (SQL_STILL_EXECUTING), "-1" (SQL_ERROR without a record), or an SQLSTATE alone (SQL_ERROR with
// that record); then ">Sn" when the state moves.
struct Expected
{
    SQLRETURN rc;
    // Empty when the call must leave no record, whether it succeeds or fails.
    std::string state;
    // SAME when the cell has no arrow; the caller then puts in the start's own state.
    State next;
};

// Splits the cell at the arrow and reads the head first as a known code, then as an SQLSTATE.
// "99>S9" gives SQL_NEED_DATA, no state and S9. "HY019>S3" gives SQL_ERROR, "HY019" and S3.
// "24000" gives SQL_ERROR, "24000" and SAME.
Expected Parse(const std::string& in_cell)
{
    Expected expected = {SQL_SUCCESS, std::string(), SAME};
    std::string head = in_cell;
    const size_t arrow = in_cell.find('>');
    if (std::string::npos != arrow)
    {
        head = in_cell.substr(0, arrow);
        // Skips the two characters ">S" and converts the rest, so "ok>S10" yields 10, which is the
        // value of S10. Text that does not begin with a number makes std::stoi throw.
        expected.next = static_cast<State>(std::stoi(in_cell.substr(arrow + 2)));
    }
    if ("ok" == head)
    {
        // The code was set to SQL_SUCCESS at the start, and the next state, if there is one, is
        // already filled in.
        return expected;
    }
    // The texts that stand for a bare return code. They cannot be mistaken for an SQLSTATE, which
    // has five characters.
    const struct
    {
        const char* text;
        SQLRETURN rc;
    } kCodes[] = {{"100", SQL_NO_DATA}, {"99", SQL_NEED_DATA}, {"2", SQL_STILL_EXECUTING}, {"-1", SQL_ERROR}};
    for (const auto& code : kCodes)
    {
        if (head == code.text)
        {
            expected.rc = code.rc;
            return expected;
        }
    }
    // Whatever was not recognised counts as an SQLSTATE. A misspelt "ok" would thus expect
    // SQL_ERROR with that text as its state, and the cell would fail.
    expected.rc = SQL_ERROR;
    expected.state = head;
    return expected;
}

// One row of the table: a call and its answer in each start. The two members with defaults are
// spelled out only for SQLEndTran, which acts on a connection and leaves its records there.
struct Operation
{
    const char* name;
    // Receives the cell's own statement. SQLEndTran ignores it and ends the transaction on the
    // manual-commit connection that the statement belongs to.
    std::function<SQLRETURN(SQLHSTMT)> call;
    // One cell for each start of Starts(), in order.
    std::vector<std::string> cells;
    // Run on a connection in manual-commit mode, where each statement's run begins a transaction.
    bool isManualCommit = false;
    // The handle whose records the cell names: the statement's, or its connection's.
    SQLSMALLINT recordsOf = SQL_HANDLE_STMT;
};

} // namespace StateWalk

TEST(StatementStatesTest, EveryFunctionInEveryState)
{
    using namespace StateWalk;
    // Each cell gets a statement of its own, walked to its start, so no cell sees what another
    // left behind. The path is allocate, WalkSteps, the call, its records, StateAfter, cancel and
    // free.
    Handles handles;
    handles.ConnectAndAllocate();
    // The store closes cursors at a commit (its default cursor behaviour).
    Handles manual;
    // A second connection, so that the other rows keep running in autocommit mode. There would be
    // no open transaction for SQLEndTran to end otherwise.
    manual.ConnectAndAllocate();
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetConnectAttr(manual.dbc, SQL_ATTR_AUTOCOMMIT,
                                                    reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0));
    // Captured by reference and shared by all cells; the values are not compared. They have to
    // live as long as the statements do: after the SQLBindCol cell in S6, the fetch in StateAfter
    // writes to number and length through the binding.
    SQLINTEGER number = 0;
    SQLLEN length = 0;
    SQLULEN unsignedNumber = 0;
    SQLSMALLINT small = 0;
    SQLCHAR name[32];
    SQLUSMALLINT status = 0;
    // clang-format off
    // Columns: S1, S2, S3, S4 direct, S4 prepared, S5 direct, S5 prepared, S6 direct, S6 prepared,
    //          S7 direct, S8 prepared, S8 direct, S9, S10, pending.
    const std::vector<Operation> kOperations = {
        {"SQLPrepare(ROWS 1)", [](SQLHSTMT h) { return PrepareText(h, "ROWS 1"); },
         {"ok>S3", "ok>S3", "ok", "ok>S3", "ok>S3", "24000", "24000", "24000", "24000", "24000", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        {"SQLPrepare(COUNT 1)", [](SQLHSTMT h) { return PrepareText(h, "COUNT 1"); },
         {"ok>S2", "ok", "ok>S2", "ok>S2", "ok>S2", "24000", "24000", "24000", "24000", "24000", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        {"SQLExecDirect(ROWS 1)", [](SQLHSTMT h) { return ExecText(h, "ROWS 1"); },
         {"ok>S5", "ok>S5", "ok>S5", "ok>S5", "ok>S5", "24000", "24000", "24000", "24000", "24000", "HY010", "HY010", "HY010", "HY010", "2"}},
        {"SQLExecDirect(COUNT 1)", [](SQLHSTMT h) { return ExecText(h, "COUNT 1"); },
         {"ok>S4", "ok>S4", "ok>S4", "ok", "ok", "24000", "24000", "24000", "24000", "24000", "HY010", "HY010", "HY010", "HY010", "2"}},
        {"SQLExecute", [](SQLHSTMT h) { return Odbc().SQLExecute(h); },
         {"HY010", "ok>S4", "ok>S5", "HY010", "ok", "HY010", "24000", "HY010", "24000", "HY010", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        {"SQLTables", [](SQLHSTMT h) { return Odbc().SQLTables(h, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0); },
         {"ok>S5", "ok>S5", "ok>S5", "ok>S5", "ok>S5", "24000", "24000", "24000", "24000", "24000", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        {"SQLParamData", [](SQLHSTMT h) { SQLPOINTER token = nullptr; return Odbc().SQLParamData(h, &token); },
         {"HY010", "HY010", "HY010", "HY010", "HY010", "HY010", "HY010", "HY010", "HY010", "HY010", "99>S9", "99>S9", "HY010", "ok>S5", "HY010"}},
        {"SQLPutData", [](SQLHSTMT h) { return Odbc().SQLPutData(h, &g_dataAtExecValue, 0); },
         {"HY010", "HY010", "HY010", "HY010", "HY010", "HY010", "HY010", "HY010", "HY010", "HY010", "HY010", "HY010", "ok>S10", "HY019>S3", "HY010"}},
        {"SQLNumParams", [&](SQLHSTMT h) { return Odbc().SQLNumParams(h, &small); },
         {"HY010", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        // Carried out in S2 and S3, where the statement has no parameter 1.
        {"SQLDescribeParam(1)", [&](SQLHSTMT h) { return Odbc().SQLDescribeParam(h, 1, &small, &unsignedNumber, &small, &small); },
         {"HY010", "07009", "07009", "HY010", "HY010", "HY010", "HY010", "HY010", "HY010", "HY010", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        {"SQLBindParameter", [&](SQLHSTMT h) { return Odbc().SQLBindParameter(h, 2, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &number, 0, &length); },
         {"ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        {"SQLNumResultCols", [&](SQLHSTMT h) { return Odbc().SQLNumResultCols(h, &small); },
         {"HY010", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        {"SQLDescribeCol(1)", [&](SQLHSTMT h) { return Odbc().SQLDescribeCol(h, 1, name, sizeof(name), &small, &small, &unsignedNumber, &small, &small); },
         {"HY010", "07005", "ok", "24000", "24000", "ok", "ok", "ok", "ok", "ok", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        {"SQLColAttribute(1, SQL_DESC_TYPE)", [&](SQLHSTMT h) { return Odbc().SQLColAttribute(h, 1, SQL_DESC_TYPE, nullptr, 0, nullptr, &length); },
         {"HY010", "07005", "ok", "07005", "07005", "ok", "ok", "ok", "ok", "ok", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        {"SQLColAttribute(0, SQL_DESC_COUNT)", [&](SQLHSTMT h) { return Odbc().SQLColAttribute(h, 0, SQL_DESC_COUNT, nullptr, 0, nullptr, &length); },
         {"HY010", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        {"SQLBindCol", [&](SQLHSTMT h) { return Odbc().SQLBindCol(h, 1, SQL_C_SLONG, &number, 0, &length); },
         {"ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        {"SQLFetch", [](SQLHSTMT h) { return Odbc().SQLFetch(h); },
         {"HY010", "HY010", "HY010", "24000", "24000", "ok>S6", "ok>S6", "ok", "ok", "HY010", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        {"SQLFetchScroll(NEXT)", [](SQLHSTMT h) { return Odbc().SQLFetchScroll(h, SQL_FETCH_NEXT, 0); },
         {"HY010", "HY010", "HY010", "24000", "24000", "ok>S6", "ok>S6", "ok", "ok", "HY010", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        {"SQLExtendedFetch(NEXT)", [&](SQLHSTMT h) { return Odbc().SQLExtendedFetch(h, SQL_FETCH_NEXT, 0, &unsignedNumber, &status); },
         {"HY010", "HY010", "HY010", "24000", "24000", "ok>S7", "ok>S7", "HY010", "HY010", "ok", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        {"SQLGetData(1)", [&](SQLHSTMT h) { return Odbc().SQLGetData(h, 1, SQL_C_SLONG, &number, 0, &length); },
         {"HY010", "HY010", "HY010", "24000", "24000", "24000", "24000", "ok", "ok", "ok", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        {"SQLSetPos", [](SQLHSTMT h) { return Odbc().SQLSetPos(h, 1, SQL_POSITION, SQL_LOCK_NO_CHANGE); },
         {"HY010", "HY010", "HY010", "24000", "24000", "24000", "24000", "HY109", "HY109", "HY109", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        {"SQLRowCount", [&](SQLHSTMT h) { return Odbc().SQLRowCount(h, &length); },
         {"HY010", "HY010", "HY010", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        {"SQLMoreResults", [](SQLHSTMT h) { return Odbc().SQLMoreResults(h); },
         {"100", "100", "100", "100>S1", "100>S2", "100>S1", "100>S3", "100>S1", "100>S3", "100>S1", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        {"SQLCloseCursor", [](SQLHSTMT h) { return Odbc().SQLCloseCursor(h); },
         {"24000", "24000", "24000", "24000", "24000", "ok>S1", "ok>S3", "ok>S1", "ok>S3", "ok>S1", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        {"SQLFreeStmt(SQL_CLOSE)", [](SQLHSTMT h) { return Odbc().SQLFreeStmt(h, SQL_CLOSE); },
         {"ok", "ok", "ok", "ok>S1", "ok>S2", "ok>S1", "ok>S3", "ok>S1", "ok>S3", "ok>S1", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        {"SQLFreeStmt(SQL_UNBIND)", [](SQLHSTMT h) { return Odbc().SQLFreeStmt(h, SQL_UNBIND); },
         {"ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        {"SQLFreeStmt(99)", [](SQLHSTMT h) { return Odbc().SQLFreeStmt(h, 99); },
         {"HY092", "HY092", "HY092", "HY092", "HY092", "HY092", "HY092", "HY092", "HY092", "HY092", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        // Of a pending call, SQLCancel leaves no record: the cancelled call's come with the call
        // made again, however soon its worker ends.
        {"SQLCancel", [](SQLHSTMT h) { return Odbc().SQLCancel(h); },
         {"ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok>S3", "ok>S1", "ok>S3", "ok>S3", "ok"}},
        {"SQLSetCursorName", [](SQLHSTMT h) { SQLCHAR n[] = "walker"; return Odbc().SQLSetCursorName(h, n, SQL_NTS); },
         {"ok", "ok", "ok", "24000", "24000", "24000", "24000", "24000", "24000", "24000", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        {"SQLGetCursorName", [&](SQLHSTMT h) { return Odbc().SQLGetCursorName(h, name, sizeof(name), &small); },
         {"ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        {"SQLSetStmtAttr(CURSOR_TYPE)", [](SQLHSTMT h) { return Odbc().SQLSetStmtAttr(h, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_FORWARD_ONLY), 0); },
         {"ok", "HY011", "HY011", "24000", "24000", "24000", "24000", "24000", "24000", "24000", "HY011", "HY011", "HY011", "HY011", "HY010"}},
        {"SQLSetStmtAttr(MAX_ROWS)", [](SQLHSTMT h) { return Odbc().SQLSetStmtAttr(h, SQL_ATTR_MAX_ROWS, reinterpret_cast<SQLPOINTER>(7), 0); },
         {"ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        {"SQLGetStmtAttr(ROW_NUMBER)", [&](SQLHSTMT h) { return Odbc().SQLGetStmtAttr(h, SQL_ATTR_ROW_NUMBER, &unsignedNumber, 0, nullptr); },
         {"24000", "24000", "24000", "24000", "24000", "24000", "24000", "ok", "ok", "ok", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        {"SQLGetStmtAttr(MAX_ROWS)", [&](SQLHSTMT h) { return Odbc().SQLGetStmtAttr(h, SQL_ATTR_MAX_ROWS, &unsignedNumber, 0, nullptr); },
         {"ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "HY010", "HY010", "HY010", "HY010", "HY010"}},
        // An execution waiting for its data or running asynchronously holds the transaction: the
        // connection refuses to end it rather than wait for the execution.
        {"SQLEndTran(SQL_COMMIT)", [&](SQLHSTMT) { return Odbc().SQLEndTran(SQL_HANDLE_DBC, manual.dbc, SQL_COMMIT); },
         {"ok", "ok", "ok", "ok>S1", "ok>S2", "ok>S1", "ok>S3", "ok>S1", "ok>S3", "ok>S1", "HY010", "HY010", "HY010", "HY010", "HY010"},
         true, SQL_HANDLE_DBC},
        // The row count of the diagnostics header exists only after an execution.
        {"SQLGetDiagField(SQL_DIAG_ROW_COUNT)", [&](SQLHSTMT h) { return Odbc().SQLGetDiagField(SQL_HANDLE_STMT, h, 0, SQL_DIAG_ROW_COUNT, &length, 0, nullptr); },
         {"-1", "-1", "-1", "ok", "ok", "ok", "ok", "ok", "ok", "ok", "-1", "-1", "-1", "-1", "-1"}},
    };
    // clang-format on
    const std::vector<Start>& starts = Starts();
    // Two cells as an example: SQLCloseCursor with "ok>S3" for S5 prepared must succeed without a
    // record and leave the statement in S3. SQLFetch with "24000" for S4 direct must fail with
    // that state, and the statement must still be in S4.
    for (const Operation& operation : kOperations)
    {
        // Guards the indexing below. Fewer cells than starts would read past the end of the
        // vector, so the whole test stops here.
        ASSERT_EQ(starts.size(), operation.cells.size()) << operation.name;
        for (size_t i = 0; i < starts.size(); ++i)
        {
            const Start& start = starts[i];
            SCOPED_TRACE(std::string(operation.name) + " in " + start.name);
            SQLHSTMT stmt = SQL_NULL_HSTMT;
            // The statement must belong to the connection whose transaction the operation ends; on
            // the other one SQLEndTran could not close its cursor.
            ASSERT_EQ(SQL_SUCCESS,
                      Odbc().SQLAllocHandle(SQL_HANDLE_STMT,
                                            operation.isManualCommit ? manual.dbc : handles.dbc, &stmt));
            const std::string failed = WalkSteps(stmt, start.steps);
            if (!failed.empty())
            {
                // An answer given in some other state would say nothing about this cell, so the
                // cell is reported and left out while the table goes on.
                ADD_FAILURE() << "reaching the state: " << failed;
                // Without the cancel a statement still waiting for data would refuse to be freed
                // with HY010, and it would stay on its connection for the cells that follow.
                Odbc().SQLCancel(stmt);
                Odbc().SQLFreeHandle(SQL_HANDLE_STMT, stmt);
                continue;
            }
            const Expected expected = Parse(operation.cells[i]);
            const SQLRETURN rc = operation.call(stmt);
            const SQLHDBC dbc = operation.isManualCommit ? manual.dbc : handles.dbc;
            // Read before StateAfter, whose probes replace the statement's records. For SQLEndTran
            // the refusal stands on the connection, so the statement would have nothing to show.
            const std::vector<std::string> states = (SQL_HANDLE_DBC == operation.recordsOf)
                                                        ? ReadStates(SQL_HANDLE_DBC, dbc)
                                                        : ReadStates(SQL_HANDLE_STMT, stmt);
            EXPECT_EQ(expected.rc, rc);
            // A pending call's own records may stand before the refusal.
            const bool hasState =
                (PENDING == start.state && !expected.state.empty())
                    ? (states.end() != std::find(states.begin(), states.end(), expected.state))
                    : (expected.state == (states.empty() ? std::string() : states.front()));
            // Outside the pending column just the first record is compared, and an empty expected
            // state demands that there is none. The message names both, since the plain truth
            // value would not tell what was found.
            EXPECT_TRUE(hasState) << "expected " << expected.state << ", first record "
                                  << (states.empty() ? std::string("none") : states.front());
            // A call that is still running would refuse both the attribute read and SQLParamData
            // with HY010, and StateAfter would take it for S9. Hence no state is read here, and
            // freeing the statement ends the call.
            if (PENDING != start.state)
            {
                // Resolves SAME for this start: "ok" in the S6 column expects S6, while "ok>S6" in
                // the S5 column expects the move.
                const State next = (SAME == expected.next) ? start.state : expected.next;
                // Compares the names and not the numbers, so a failure reads "S3" against "S5".
                EXPECT_STREQ(Name(next), Name(StateAfter(stmt)));
                // A statement waiting for data is freed only once its execution ended.
                Odbc().SQLCancel(stmt);
            }
            // Has to succeed in every column. A statement left waiting for data on the
            // manual-commit connection would make SQLEndTran answer HY010 in the next cell.
            EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, stmt));
        }
    }
}

} // namespace VaravDirectLoad

namespace VaravDirectLoad
{
namespace
{

// While a statement waits for values sent at execution (S8), the driver refuses what would
// change or read what the execution holds: the statement itself, its row descriptor, copies of
// its descriptors, the connection's access mode, the disconnect and the end of the
// transaction; each refusal leaves the statement waiting.
TEST(StatementStatesTest, SequenceErrorsWhileDataIsNeeded)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    SQLINTEGER marker = 0;
    // The bound addresses of this and of the marker are used at the execution, so both variables
    // stay in scope for the whole test.
    SQLLEN atExecution = SQL_DATA_AT_EXEC;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                                   &marker, 0, &atExecution));
    // Both descriptor handles are fetched before the execution, because the waiting statement
    // refuses to have its attributes read.
    SQLHDESC ard = SQL_NULL_HDESC;
    SQLHDESC apd = SQL_NULL_HDESC;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetStmtAttr(stmt, SQL_ATTR_APP_ROW_DESC, &ard, 0, nullptr));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetStmtAttr(stmt, SQL_ATTR_APP_PARAM_DESC, &apd, 0, nullptr));
    // The bound parameter makes the execution stop here and moves the statement to S8. Without
    // SQL_NEED_DATA none of the cases would mean anything, so the test ends if it does not come.
    ASSERT_EQ(SQL_NEED_DATA, ExecText(stmt, "ECHO 1"));
    SQLSMALLINT small = 0;
    SQLCHAR name[32];
    SQLLEN number = 0;
    struct Case
    {
        const char* name;
        std::function<SQLRETURN()> call;
        // The handle that carries the answer's records.
        SQLSMALLINT type;
        // The records are left on the handle the call was made for. SQLCopyDesc leaves them on its
        // target, so copying from the ARD is checked on handles.desc and copying onto the APD on
        // the APD.
        SQLHANDLE handle;
        SQLRETURN rc;
        // Null when no record may be found. That fits a success, but also the failing first case.
        const char* state;
    };
    const Case kCases[] = {
        // No execution has finished: no row count, and no record for the refusal (read
        // first, while the statement has none).
        {"SQL_DIAG_ROW_COUNT",
         [&] {
             return Odbc().SQLGetDiagField(SQL_HANDLE_STMT, stmt, 0, SQL_DIAG_ROW_COUNT, &number, 0, nullptr);
         },
         SQL_HANDLE_STMT, stmt, SQL_ERROR, nullptr},
        {"SQLFreeHandle of the statement", [&] { return Odbc().SQLFreeHandle(SQL_HANDLE_STMT, stmt); },
         SQL_HANDLE_STMT, stmt, SQL_ERROR, "HY010"},
        {"SQLFreeStmt(SQL_DROP)", [&] { return Odbc().SQLFreeStmt(stmt, SQL_DROP); }, SQL_HANDLE_STMT, stmt,
         SQL_ERROR, "HY010"},
        {"SQLGetCursorName", [&] { return Odbc().SQLGetCursorName(stmt, name, sizeof(name), &small); },
         SQL_HANDLE_STMT, stmt, SQL_ERROR, "HY010"},
        {"SQLGetDescField of the ARD",
         [&] { return Odbc().SQLGetDescField(ard, 0, SQL_DESC_COUNT, &small, 0, nullptr); }, SQL_HANDLE_DESC,
         ard, SQL_ERROR, "HY010"},
        {"SQLSetDescField of the ARD",
         [&]
         { return Odbc().SQLSetDescField(ard, 0, SQL_DESC_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(2), 0); },
         SQL_HANDLE_DESC, ard, SQL_ERROR, "HY010"},
        // The parameter descriptor is the application's to read meanwhile.
        {"SQLGetDescField of the APD",
         [&] { return Odbc().SQLGetDescField(apd, 0, SQL_DESC_COUNT, &small, 0, nullptr); }, SQL_HANDLE_DESC,
         apd, SQL_SUCCESS, nullptr},
        {"SQLCopyDesc from the ARD", [&] { return Odbc().SQLCopyDesc(ard, handles.desc); }, SQL_HANDLE_DESC,
         handles.desc, SQL_ERROR, "HY010"},
        {"SQLCopyDesc onto the APD", [&] { return Odbc().SQLCopyDesc(handles.desc, apd); }, SQL_HANDLE_DESC,
         apd, SQL_ERROR, "HY010"},
        {"SQL_ATTR_ACCESS_MODE",
         [&]
         {
             return Odbc().SQLSetConnectAttr(handles.dbc, SQL_ATTR_ACCESS_MODE,
                                             reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
         },
         SQL_HANDLE_DBC, handles.dbc, SQL_ERROR, "HY010"},
        {"SQLDisconnect", [&] { return Odbc().SQLDisconnect(handles.dbc); }, SQL_HANDLE_DBC, handles.dbc,
         SQL_ERROR, "HY010"},
        {"SQLEndTran of the connection",
         [&] { return Odbc().SQLEndTran(SQL_HANDLE_DBC, handles.dbc, SQL_COMMIT); }, SQL_HANDLE_DBC,
         handles.dbc, SQL_ERROR, "HY010"},
        {"SQLEndTran of the environment",
         [&] { return Odbc().SQLEndTran(SQL_HANDLE_ENV, handles.env, SQL_ROLLBACK); }, SQL_HANDLE_ENV,
         handles.env, SQL_ERROR, "HY010"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rc, c.call());
        const std::vector<std::string> expected =
            (nullptr == c.state) ? std::vector<std::string>() : std::vector<std::string>{c.state};
        // Compares the whole list, so a refusal must leave exactly one record on the handle.
        EXPECT_EQ(expected, ReadStates(c.type, c.handle));
        // Still waiting: the one value is asked for.
        SQLULEN maxRows = 0;
        // An attribute read is refused while the statement waits and, unlike SQLParamData, does
        // not move it on, so it can follow each case. It leaves its own HY010 on the statement,
        // which is why a case expecting no record there can only come first.
        EXPECT_EQ(SQL_ERROR, Odbc().SQLGetStmtAttr(stmt, SQL_ATTR_MAX_ROWS, &maxRows, 0, nullptr));
    }
    // Once the execution is cancelled, everything refused works again.
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLCancel(stmt));
    // The calls from here on were refused above and now succeed. The statement was executed
    // directly, so the cancel has brought it back to S1.
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDescField(ard, 0, SQL_DESC_COUNT, &small, 0, nullptr));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLCopyDesc(ard, handles.desc));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLEndTran(SQL_HANDLE_DBC, handles.dbc, SQL_COMMIT));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, stmt));
    // The statement has just been freed, so handles must not go on naming it.
    handles.stmt = SQL_NULL_HSTMT;
}

// Each execution writes the diagnostics header's counts: the rows a statement changed, or for
// a result set -1 and the cursor's count (-1: the test store does not know it).
TEST(StatementStatesTest, DiagnosticsHeaderRowCounts)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    struct Case
    {
        const char* name;
        std::function<SQLRETURN()> run;
        // The rows changed, or -1 when the execution gave a result set.
        SQLLEN rowCount;
        SQLLEN cursorRowCount;
    };
    // The cases follow one another on one statement. "Run again" executes what the case before it
    // prepared, and must write the 5 anew.
    const Case kCases[] = {
        {"a count of 3", [&] { return ExecText(stmt, "COUNT 3"); }, 3, -1},
        {"a result set", [&] { return ExecText(stmt, "ROWS 3"); }, -1, -1},
        {"a prepared count of 5",
         [&]
         {
             // The result set of the case before is still open, and SQLPrepare would be refused
             // with 24000. Closing gives the statement back for preparing.
             Odbc().SQLFreeStmt(stmt, SQL_CLOSE);
             const SQLRETURN rc = PrepareText(stmt, "COUNT 5");
             // A failed preparation is passed on as the result, so the ASSERT reports that code
             // and not the error of an execution with nothing prepared.
             return (SQL_SUCCESS == rc) ? Odbc().SQLExecute(stmt) : rc;
         },
         5, -1},
        {"run again", [&] { return Odbc().SQLExecute(stmt); }, 5, -1},
        {"a count of 2", [&] { return ExecText(stmt, "COUNT 2"); }, 2, -1},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(SQL_SUCCESS, c.run());
        // The table expects -1 in several places, so -1 could not reveal a count that was not
        // written; 12345 can.
        SQLLEN rowCount = 12345;
        SQLLEN cursorRowCount = 12345;
        // Record number 0 addresses the header, where the counts stand, and not one of the
        // diagnostic records.
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDiagField(SQL_HANDLE_STMT, stmt, 0, SQL_DIAG_ROW_COUNT, &rowCount,
                                                      0, nullptr));
        EXPECT_EQ(c.rowCount, rowCount);
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDiagField(SQL_HANDLE_STMT, stmt, 0, SQL_DIAG_CURSOR_ROW_COUNT,
                                                      &cursorRowCount, 0, nullptr));
        EXPECT_EQ(c.cursorRowCount, cursorRowCount);
    }
}

// Every way into S4 or S5 writes the header's counts from the result it reached: a catalog
// function's result set and each result SQLMoreResults moves to, not the counts of the
// execution before.
TEST(StatementStatesTest, DiagnosticsHeaderRowCountsOnEveryResult)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    struct Case
    {
        const char* name;
        std::function<SQLRETURN()> run;
        // What the call itself must answer, apart from the counts checked after it.
        SQLRETURN code;
        SQLLEN rowCount;
        SQLLEN cursorRowCount;
    };
    // clang-format off
    const Case kCases[] = {
        {"a count of 3", [&] { return ExecText(stmt, "COUNT 3"); }, SQL_SUCCESS, 3, -1},
        {"SQLTables after it", [&] { return Odbc().SQLTables(stmt, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0); },
         SQL_SUCCESS, -1, -1},
        {"a count of 4 again", [&] { Odbc().SQLFreeStmt(stmt, SQL_CLOSE); return ExecText(stmt, "COUNT 4"); },
         SQL_SUCCESS, 4, -1},
        {"SQLGetTypeInfo after it", [&] { return Odbc().SQLGetTypeInfo(stmt, SQL_ALL_TYPES); }, SQL_SUCCESS, -1, -1},
        {"the first of several results, a count of 6",
         [&] { Odbc().SQLFreeStmt(stmt, SQL_CLOSE); return ExecText(stmt, "MULTI COUNT 6; ROWS 2; COUNT 8; COUNT 9"); },
         SQL_SUCCESS, 6, -1},
        {"the next, a result set", [&] { return Odbc().SQLMoreResults(stmt); }, SQL_SUCCESS, -1, -1},
        {"the next, a count of 8", [&] { return Odbc().SQLMoreResults(stmt); }, SQL_SUCCESS, 8, -1},
        {"the last, a count of 9", [&] { return Odbc().SQLMoreResults(stmt); }, SQL_SUCCESS, 9, -1},
    };
    // clang-format on
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // Stops at the first wrong answer, because the cases continue from one another. Each
        // SQLMoreResults takes up the several results started before it: 6 first, then the result
        // set with -1, then 8 and 9. The result set is left without fetching its rows.
        ASSERT_EQ(c.code, c.run());
        SQLLEN rowCount = 12345;
        SQLLEN cursorRowCount = 12345;
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDiagField(SQL_HANDLE_STMT, stmt, 0, SQL_DIAG_ROW_COUNT, &rowCount,
                                                      0, nullptr));
        // The counts expected in turn are 3, -1, 4, -1, 6, -1, 8 and 9. No two neighbours are
        // equal, so a count left over from the result before fails its case.
        EXPECT_EQ(c.rowCount, rowCount);
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDiagField(SQL_HANDLE_STMT, stmt, 0, SQL_DIAG_CURSOR_ROW_COUNT,
                                                      &cursorRowCount, 0, nullptr));
        EXPECT_EQ(c.cursorRowCount, cursorRowCount);
    }
}

// With automatic parameter description on, preparing another statement replaces what the data
// store described for the one before; what the application bound itself stays.
TEST(StatementStatesTest, AutomaticParameterDescriptionIsReplaced)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    SQLULEN autoIpd = 0;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetStmtAttr(stmt, SQL_ATTR_ENABLE_AUTO_IPD, &autoIpd, 0, nullptr));
    // The rest of the test depends on this default. With the attribute off, preparing would not be
    // expected to fill the descriptor, and the counts below would have no ground.
    ASSERT_EQ(static_cast<SQLULEN>(SQL_TRUE), autoIpd);
    SQLHDESC ipd = SQL_NULL_HDESC;
    // Fetched once: the statement keeps the same implementation descriptor, and preparing changes
    // just its records.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetStmtAttr(stmt, SQL_ATTR_IMP_PARAM_DESC, &ipd, 0, nullptr));
    // Bound by address but not read, since the statements here are prepared and not executed.
    char text[16] = "x";
    SQLLEN length = SQL_NTS;
    struct Case
    {
        const char* name;
        const char* statement;
        bool bindsFirst; // binds parameter 1 as VARCHAR before preparing
        // The records in the parameter descriptor after preparing, whether described by the store
        // or bound by the application.
        SQLSMALLINT count;
        SQLSMALLINT firstType; // of record 1 when there is one
    };
    // Traced through one statement: OUTPUT describes three parameters, and COUNT 1 removes them
    // again. A binding made before the next COUNT 1 survives as a single VARCHAR. The following
    // OUTPUT overwrites it with its own three records, the first an INTEGER. After the last COUNT
    // 1 nothing is left, so the overwritten binding does not come back.
    const Case kCases[] = {
        {"three described", "OUTPUT", false, 3, SQL_INTEGER},
        {"none described: none left", "COUNT 1", false, 0, 0},
        {"a binding stays", "COUNT 1", true, 1, SQL_VARCHAR},
        {"the description replaces the binding", "OUTPUT", false, 3, SQL_INTEGER},
        {"and goes with the next statement", "COUNT 1", false, 0, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        if (c.bindsFirst)
        {
            // Made while the descriptor is empty, so the count of 1 after preparing can only come
            // from this binding.
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                                           10, 0, text, sizeof(text), &length));
        }
        // No cursor is ever opened here, so one statement text can be prepared after another
        // without closing anything.
        ASSERT_EQ(SQL_SUCCESS, PrepareText(stmt, c.statement));
        SQLSMALLINT count = -1;
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDescField(ipd, 0, SQL_DESC_COUNT, &count, 0, nullptr));
        EXPECT_EQ(c.count, count);
        // With a count of 0 there is no record 1 to read, and asking for it would not answer
        // SQL_SUCCESS.
        if (0 < c.count)
        {
            SQLSMALLINT type = 0;
            EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDescField(ipd, 1, SQL_DESC_CONCISE_TYPE, &type, 0, nullptr));
            EXPECT_EQ(c.firstType, type);
        }
    }
}

} // namespace
} // namespace VaravDirectLoad
