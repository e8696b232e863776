/*
 * Checks the table that decides, for a statement operation in a given statement state, whether the
 * function does its work, returns no data or is refused with an SQLSTATE. Answer flattens a cell
 * to a short string, so the tests can compare it with a literal. One test samples single cells,
 * one sweeps the operations in the need-data states, and one checks how ODBC function ids map to
 * operations.
 */
#include "ODBC/StatementStateTable.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <string>

using namespace Varav::ODBC;
using namespace Varav::Support;

namespace
{

// "W" the function's own work, "100" SQL_NO_DATA, else the refusal's SQLSTATE.
std::string Answer(StatementOperation in_operation, StatementStateId in_state)
{
    const StateCell& cell = StatementStateTable::Get(in_operation, in_state);
    switch (cell.kind)
    {
    case CELL_WORK:
        return "W";
    case CELL_NO_DATA:
        return "100";
    default:
        break;
    }
    // Reached for cells that are neither work nor no data, so the state is read only for a
    // refusal. A diagnostic not listed here gives "?", which no test expects, so such a cell fails
    // the comparison.
    switch (cell.state)
    {
    case DIAG_FUNC_SEQUENCE_ERR:
        return "HY010";
    case DIAG_INVALID_CURSOR_STATE:
        return "24000";
    case DIAG_PREP_STMT_NOT_CURSOR_SPEC:
        return "07005";
    default:
        return "?";
    }
}

TEST(StatementStateTableTest, CellsOfTheStateModel)
{
    struct Case
    {
        StatementOperation operation;
        StatementStateId state;
        const char* answer;
    };
    // The same operation can be refused differently by state: OP_FETCH gives HY010 in S1 and S3,
    // but 24000 in S4.
    const Case kCases[] = {
        {OP_FETCH, STATE_S1, "HY010"},
        {OP_CLOSE_CURSOR, STATE_S1, "24000"},
        {OP_ROW_COUNT, STATE_S1, "HY010"},
        {OP_MORE_RESULTS, STATE_S1, "100"},
        {OP_EXECUTE, STATE_S1, "HY010"},
        {OP_BIND_COL, STATE_S1, "W"},
        {OP_DESCRIBE_COL, STATE_S2, "07005"},
        {OP_DESCRIBE_COL, STATE_S3, "W"},
        {OP_COL_ATTRIBUTE, STATE_S2, "W"},
        {OP_FETCH, STATE_S3, "HY010"},
        {OP_FETCH, STATE_S4, "24000"},
        {OP_GET_DATA, STATE_S5, "24000"},
        {OP_SET_POS, STATE_S5, "24000"},
        {OP_GET_DATA, STATE_S6, "W"},
        {OP_EXTENDED_FETCH, STATE_S6, "HY010"},
        {OP_FETCH, STATE_S7, "HY010"},
        {OP_EXECUTE, STATE_S6, "W"},
        {OP_PREPARE, STATE_S6, "24000"},
        {OP_SET_CURSOR_NAME, STATE_S4, "24000"},
        {OP_PARAM_DATA, STATE_S8, "W"},
        {OP_PUT_DATA, STATE_S8, "HY010"},
        {OP_PARAM_DATA, STATE_S9, "HY010"},
        {OP_PUT_DATA, STATE_S10, "W"},
        {OP_FREE_STMT, STATE_S8, "HY010"},
        {OP_GET_STMT_ATTR, STATE_S9, "HY010"},
        {OP_CANCEL, STATE_S10, "W"},
        {OP_GET_CURSOR_NAME, STATE_S8, "HY010"},
        {OP_SET_STMT_ATTR, STATE_S9, "W"},
        {OP_CATALOG_FUNCTION, STATE_S5, "24000"},
        {OP_END_TRANSACTION, STATE_S10, "HY010"},
    };
    for (const Case& c : kCases)
    {
        // State values count from 0, so 1 is added to print the usual name: STATE_S1 is shown as
        // S1.
        EXPECT_EQ(c.answer, Answer(c.operation, c.state)) << c.operation << " in S" << (c.state + 1);
    }
}

// In a need-data state only SQLParamData, SQLPutData, SQLCancel and SQLSetStmtAttr are anything
// but a sequence error.
TEST(StatementStateTableTest, NeedDataStatesRefuseAlmostEverything)
{
    for (StatementStateId state : {STATE_S8, STATE_S9, STATE_S10})
    {
        for (int32_t op = 0; op < OP_COUNT; ++op)
        {
            const StatementOperation operation = static_cast<StatementOperation>(op);
            // These four are skipped because their answers vary between the three states:
            // OP_PUT_DATA is refused in S8 but works in S10, and OP_PARAM_DATA works in S8 but is
            // refused in S9. The sampled cells above cover them.
            const bool isOpen = (OP_PARAM_DATA == operation) || (OP_PUT_DATA == operation) ||
                                (OP_CANCEL == operation) || (OP_SET_STMT_ATTR == operation);
            if (!isOpen)
            {
                EXPECT_EQ("HY010", Answer(operation, state)) << op << " in S" << (state + 1);
            }
        }
    }
}

TEST(StatementStateTableTest, FunctionsAndTheirOperations)
{
    EXPECT_EQ(OP_CATALOG_FUNCTION, StatementStateTable::GetOperation(SQL_API_SQLGETTYPEINFO));
    EXPECT_EQ(OP_CATALOG_FUNCTION, StatementStateTable::GetOperation(SQL_API_SQLPROCEDURECOLUMNS));
    EXPECT_EQ(OP_FETCH_SCROLL, StatementStateTable::GetOperation(SQL_API_SQLFETCHSCROLL));
    // OP_COUNT, one past the last operation, is the answer for a function that has no row in the
    // table. Callers must test for it before using the result as an operation.
    EXPECT_EQ(OP_COUNT, StatementStateTable::GetOperation(SQL_API_SQLGETDIAGREC));
}

} // namespace
