/*
 * Decides whether an ODBC statement call may run in the state its statement is in. A caller first
 * turns the ODBC function id into an operation with GetOperation, then hands that operation and
 * the state to Get, which returns a cell saying to do the work, to refuse with a diagnostic, or to
 * report no data. Both steps only read constant tables. The enumerators serve directly as table
 * indexes, so their order and that of the rows and columns must change together.
 */
#include "ODBC/StatementStateTable.h"

#include <sqlext.h>

namespace Varav
{
namespace ODBC
{

namespace
{

// The call may go ahead. The diagnostic code only fills its slot here, and the null message key
// goes with there being no refusal to report.
constexpr StateCell W = {CELL_WORK, Support::DIAG_GENERAL_ERROR, nullptr};
// Refusal for a call made out of order, such as SQLExecute in S1, before anything was prepared, or
// SQLFetch in S8.
constexpr StateCell SEQ = {CELL_REFUSE, Support::DIAG_FUNC_SEQUENCE_ERR, "FuncSeqErr"};
constexpr StateCell CUR = {CELL_REFUSE, Support::DIAG_INVALID_CURSOR_STATE, "InvalidCursorState"};
// Used in one place: SQLDescribeCol in S2, where the prepared statement yields no result columns.
// In S3 the same call gets W.
constexpr StateCell SPEC = {CELL_REFUSE, Support::DIAG_PREP_STMT_NOT_CURSOR_SPEC,
                            "PreparedStmtNotCursorSpec"};
// Answers SQLMoreResults in S1 to S3: nothing has been executed yet, so the call ends with no data
// instead of an error.
constexpr StateCell NOD = {CELL_NO_DATA, Support::DIAG_GENERAL_ERROR, nullptr};

// Rows in the order of StatementOperation, columns S1 to S10.
constexpr StateCell kTable[OP_COUNT][STATE_COUNT] = {
    /* SQLPrepare       */ {W, W, W, W, CUR, CUR, CUR, SEQ, SEQ, SEQ},
    /* SQLExecDirect    */ {W, W, W, W, CUR, CUR, CUR, SEQ, SEQ, SEQ},
    /* SQLExecute       */ {SEQ, W, W, W, W, W, W, SEQ, SEQ, SEQ},
    /* catalog          */ {W, W, W, W, CUR, CUR, CUR, SEQ, SEQ, SEQ},
    /* SQLParamData     */ {SEQ, SEQ, SEQ, SEQ, SEQ, SEQ, SEQ, W, SEQ, W},
    /* SQLPutData       */ {SEQ, SEQ, SEQ, SEQ, SEQ, SEQ, SEQ, SEQ, W, W},
    /* SQLNumParams     */ {SEQ, W, W, W, W, W, W, SEQ, SEQ, SEQ},
    /* SQLDescribeParam */ {SEQ, W, W, SEQ, SEQ, SEQ, SEQ, SEQ, SEQ, SEQ},
    /* SQLBindParameter */ {W, W, W, W, W, W, W, SEQ, SEQ, SEQ},
    /* SQLNumResultCols */ {SEQ, W, W, W, W, W, W, SEQ, SEQ, SEQ},
    /* SQLDescribeCol   */ {SEQ, SPEC, W, CUR, W, W, W, SEQ, SEQ, SEQ},
    /* SQLColAttribute  */ {SEQ, W, W, W, W, W, W, SEQ, SEQ, SEQ},
    /* SQLBindCol       */ {W, W, W, W, W, W, W, SEQ, SEQ, SEQ},
    /* SQLFetch         */ {SEQ, SEQ, SEQ, CUR, W, W, SEQ, SEQ, SEQ, SEQ},
    /* SQLFetchScroll   */ {SEQ, SEQ, SEQ, CUR, W, W, SEQ, SEQ, SEQ, SEQ},
    /* SQLExtendedFetch */ {SEQ, SEQ, SEQ, CUR, W, SEQ, W, SEQ, SEQ, SEQ},
    /* SQLGetData       */ {SEQ, SEQ, SEQ, CUR, CUR, W, W, SEQ, SEQ, SEQ},
    /* SQLSetPos        */ {SEQ, SEQ, SEQ, CUR, CUR, W, W, SEQ, SEQ, SEQ},
    /* SQLRowCount      */ {SEQ, SEQ, SEQ, W, W, W, W, SEQ, SEQ, SEQ},
    /* SQLMoreResults   */ {NOD, NOD, NOD, W, W, W, W, SEQ, SEQ, SEQ},
    /* SQLCloseCursor   */ {CUR, CUR, CUR, CUR, W, W, W, SEQ, SEQ, SEQ},
    /* SQLFreeStmt      */ {W, W, W, W, W, W, W, SEQ, SEQ, SEQ},
    /* SQLCancel        */ {W, W, W, W, W, W, W, W, W, W},
    /* end transaction  */ {W, W, W, W, W, W, W, SEQ, SEQ, SEQ},
    /* SQLSetCursorName */ {W, W, W, CUR, CUR, CUR, CUR, SEQ, SEQ, SEQ},
    /* SQLGetCursorName */ {W, W, W, W, W, W, W, SEQ, SEQ, SEQ},
    /* SQLSetStmtAttr   */ {W, W, W, W, W, W, W, W, W, W},
    /* SQLGetStmtAttr   */ {W, W, W, W, W, W, W, SEQ, SEQ, SEQ},
};

struct FunctionOperation
{
    uint32_t functionId;
    StatementOperation operation;
};

// The catalog functions, SQLGetTypeInfo among them, share one operation and so one row of kTable.
// Lookup goes by id, so the order of entries is free, but an id listed twice would yield its first
// entry.
constexpr FunctionOperation kFunctions[] = {
    {SQL_API_SQLPREPARE, OP_PREPARE},
    {SQL_API_SQLEXECDIRECT, OP_EXEC_DIRECT},
    {SQL_API_SQLEXECUTE, OP_EXECUTE},
    {SQL_API_SQLTABLES, OP_CATALOG_FUNCTION},
    {SQL_API_SQLCOLUMNS, OP_CATALOG_FUNCTION},
    {SQL_API_SQLPRIMARYKEYS, OP_CATALOG_FUNCTION},
    {SQL_API_SQLFOREIGNKEYS, OP_CATALOG_FUNCTION},
    {SQL_API_SQLSTATISTICS, OP_CATALOG_FUNCTION},
    {SQL_API_SQLSPECIALCOLUMNS, OP_CATALOG_FUNCTION},
    {SQL_API_SQLPROCEDURES, OP_CATALOG_FUNCTION},
    {SQL_API_SQLPROCEDURECOLUMNS, OP_CATALOG_FUNCTION},
    {SQL_API_SQLTABLEPRIVILEGES, OP_CATALOG_FUNCTION},
    {SQL_API_SQLCOLUMNPRIVILEGES, OP_CATALOG_FUNCTION},
    {SQL_API_SQLGETTYPEINFO, OP_CATALOG_FUNCTION},
    {SQL_API_SQLPARAMDATA, OP_PARAM_DATA},
    {SQL_API_SQLPUTDATA, OP_PUT_DATA},
    {SQL_API_SQLNUMPARAMS, OP_NUM_PARAMS},
    {SQL_API_SQLDESCRIBEPARAM, OP_DESCRIBE_PARAM},
    {SQL_API_SQLBINDPARAMETER, OP_BIND_PARAMETER},
    {SQL_API_SQLNUMRESULTCOLS, OP_NUM_RESULT_COLS},
    {SQL_API_SQLDESCRIBECOL, OP_DESCRIBE_COL},
    {SQL_API_SQLCOLATTRIBUTE, OP_COL_ATTRIBUTE},
    {SQL_API_SQLBINDCOL, OP_BIND_COL},
    {SQL_API_SQLFETCH, OP_FETCH},
    {SQL_API_SQLFETCHSCROLL, OP_FETCH_SCROLL},
    {SQL_API_SQLEXTENDEDFETCH, OP_EXTENDED_FETCH},
    {SQL_API_SQLGETDATA, OP_GET_DATA},
    {SQL_API_SQLSETPOS, OP_SET_POS},
    {SQL_API_SQLROWCOUNT, OP_ROW_COUNT},
    {SQL_API_SQLMORERESULTS, OP_MORE_RESULTS},
    {SQL_API_SQLCLOSECURSOR, OP_CLOSE_CURSOR},
    {SQL_API_SQLFREESTMT, OP_FREE_STMT},
    {SQL_API_SQLCANCEL, OP_CANCEL},
    {SQL_API_SQLSETCURSORNAME, OP_SET_CURSOR_NAME},
    {SQL_API_SQLGETCURSORNAME, OP_GET_CURSOR_NAME},
    {SQL_API_SQLSETSTMTATTR, OP_SET_STMT_ATTR},
    {SQL_API_SQLGETSTMTATTR, OP_GET_STMT_ATTR},
};

} // namespace

// Neither index is checked, so the OP_COUNT that GetOperation gives for an unknown id must be
// caught before calling this. The reference points into a static table and stays valid. For
// example, OP_FETCH gives CUR in S4 and W in S5.
const StateCell& StatementStateTable::Get(StatementOperation in_operation, StatementStateId in_state)
{
    return kTable[in_operation][in_state];
}

StatementOperation StatementStateTable::GetOperation(uint32_t in_functionId)
{
    for (const FunctionOperation& entry : kFunctions)
    {
        if (entry.functionId == in_functionId)
        {
            return entry.operation;
        }
    }
    // One past the last row of kTable, so it cannot be mistaken for a real operation.
    return OP_COUNT;
}

} // namespace ODBC
} // namespace Varav
