// What each statement function answers in each statement state S1 to S10, as data: a refusal
// with its SQLSTATE, SQL_NO_DATA, or the function's own work (which may itself refuse or move
// to another state, depending on its arguments and the statement's history).
#ifndef VARAV_ODBC_STATEMENTSTATETABLE_H
#define VARAV_ODBC_STATEMENTSTATETABLE_H

#include "Support/DiagState.h"

#include <cstdint>

namespace Varav
{
namespace ODBC
{

// S1 allocated; S2, S3 prepared without and with a result set; S4 executed without a result
// set; S5 cursor open; S6 positioned by SQLFetch or SQLFetchScroll; S7 by SQLExtendedFetch; S8
// to S10 need data (before SQLParamData, after it, after SQLPutData).
enum StatementStateId : int32_t
{
    STATE_S1 = 0,
    STATE_S2,
    STATE_S3,
    STATE_S4,
    STATE_S5,
    STATE_S6,
    STATE_S7,
    STATE_S8,
    STATE_S9,
    STATE_S10,
    STATE_COUNT
};

enum StatementOperation : int32_t
{
    OP_PREPARE = 0,
    OP_EXEC_DIRECT,
    OP_EXECUTE,
    OP_CATALOG_FUNCTION,
    OP_PARAM_DATA,
    OP_PUT_DATA,
    OP_NUM_PARAMS,
    OP_DESCRIBE_PARAM,
    OP_BIND_PARAMETER,
    OP_NUM_RESULT_COLS,
    OP_DESCRIBE_COL,
    OP_COL_ATTRIBUTE,
    OP_BIND_COL,
    OP_FETCH,
    OP_FETCH_SCROLL,
    OP_EXTENDED_FETCH,
    OP_GET_DATA,
    OP_SET_POS,
    OP_ROW_COUNT,
    OP_MORE_RESULTS,
    OP_CLOSE_CURSOR,
    OP_FREE_STMT,
    OP_CANCEL,
    OP_END_TRANSACTION,
    OP_SET_CURSOR_NAME,
    OP_GET_CURSOR_NAME,
    OP_SET_STMT_ATTR,
    OP_GET_STMT_ATTR,
    OP_COUNT
};

enum StateCellKind : int32_t
{
    CELL_WORK = 0, // the function's own work decides
    CELL_REFUSE,   // refused with the cell's state and key; nothing changes
    CELL_NO_DATA   // SQL_NO_DATA; nothing changes
};

struct StateCell
{
    StateCellKind kind;
    Support::DiagState state;
    const char* key;
};

class StatementStateTable
{
public:
    static const StateCell& Get(StatementOperation in_operation, StatementStateId in_state);

    // The operation of an ODBC function (its SQL_API_ code); OP_COUNT for a function the
    // table does not cover. The catalog functions and SQLGetTypeInfo share one operation.
    static StatementOperation GetOperation(uint32_t in_functionId);
};

} // namespace ODBC
} // namespace Varav

#endif
