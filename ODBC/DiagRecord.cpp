/*
 * Holds one diagnostic and decides its place among others: lower row numbers come first, and
 * within a row the higher rank does. GetSqlStateRank works the rank out from a filled record,
 * while RecordCompare reads the stored m_rank. InitializeRecord leaves m_rank as it was, so the
 * rank must be set before records are compared.
 */
#include "ODBC/DiagRecord.h"

#include "ODBC/StateUtilities.h"

namespace Varav
{
namespace ODBC
{

using namespace Varav::Support;

namespace
{

// Just the order counts, but an error rank needs a free value below it: 201 - 1 must still beat
// 100, and 251 - 1 must beat 201.
const int RANK_WARNING = 1;
const int RANK_NO_DATA = 100;
const int RANK_ERROR = 201;
const int RANK_TRANSACTION_ERROR = 251;

// Failures of a transaction outrank every other error: the application must learn first that
// its work was rolled back or is in doubt.
bool IsTransactionState(DiagState in_stateKey)
{
    switch (in_stateKey)
    {
    case DIAG_CONN_FAILURE_DURING_TRANSACTION:
    case DIAG_INVALID_TRANSACTION_STATE:
    case DIAG_TRANSACTION_STATE_UNKNOWN:
    case DIAG_TRANSACTION_STILL_ACTIVE:
    case DIAG_TRANSACTION_ROLLED_BACK:
    case DIAG_SERIALIZATION_FAILURE:
    case DIAG_ROLLBACK_INTEGRITY_CONSTRAINT_VIOLATION:
    case DIAG_STMT_COMPLETION_UNKNOWN:
    case DIAG_INVALID_TRANSACTION_OP_CODE:
        return true;
    default:
        return false;
    }
}

} // namespace

DiagRecord::DiagRecord()
    : m_rowNum(-1), m_colNum(-1), m_stateKey(DIAG_GENERAL_ERROR), m_rank(0), m_nativeErrorCode(-1)
{
}

void DiagRecord::InitializeRecord(int in_rowNum, int in_colNum, DiagState in_stateKey, const SQLState& in_sqlState,
                                  int in_nativeErrorCode, const varav_wstring& in_text)
{
    m_rowNum = in_rowNum;
    m_colNum = in_colNum;
    m_stateKey = in_stateKey;
    m_sqlState = in_sqlState;
    m_nativeErrorCode = in_nativeErrorCode;
    m_text = in_text;
}

int DiagRecord::GetSqlStateRank(const DiagRecord& in_record)
{
    const char* state = in_record.m_sqlState.c_str();
    const bool isOdbcSpecific = StateUtilities::IsStateODBCSpecific(in_record.m_stateKey);
    if ((state[0] == '0') && (state[1] == '1') && !isOdbcSpecific)
    {
        return RANK_WARNING;
    }
    if ((state[0] == '0') && (state[1] == '2'))
    {
        return RANK_NO_DATA;
    }
    const int base = IsTransactionState(in_record.m_stateKey) ? RANK_TRANSACTION_ERROR : RANK_ERROR;
    // ODBC-specific states sort directly behind the others of their group: 200 after 201, 250
    // after 251.
    return isOdbcSpecific ? base - 1 : base;
}

bool DiagRecord::RecordCompare(const DiagRecord* in_left, const DiagRecord* in_right)
{
    // The row outweighs the rank: row -1 with rank 201 precedes row 1 with rank 251.
    if (in_left->m_rowNum != in_right->m_rowNum)
    {
        return in_left->m_rowNum < in_right->m_rowNum;
    }
    return in_left->m_rank > in_right->m_rank;
}

} // namespace ODBC
} // namespace Varav
