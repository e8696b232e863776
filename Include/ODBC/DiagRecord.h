// One diagnostic record of a handle: what the application reads through SQLGetDiagRec and
// SQLGetDiagField. Records belong to their DiagManager, which reuses them from call to call.
#ifndef VARAV_ODBC_DIAGRECORD_H
#define VARAV_ODBC_DIAGRECORD_H

#include "Support/DiagState.h"
#include "Support/SQLState.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace ODBC
{

class DiagRecord
{
public:
    // Empty text and no SQLSTATE until InitializeRecord.
    DiagRecord();

    // Overwrites every field but the rank.
    void InitializeRecord(int in_rowNum, int in_colNum, Support::DiagState in_stateKey,
                          const Support::SQLState& in_sqlState, int in_nativeErrorCode,
                          const Support::varav_wstring& in_text);

    // Computes the rank from the SQLSTATE and DiagState.
    void UpdateRank() { m_rank = GetSqlStateRank(*this); }

    int GetRowNumber() const { return m_rowNum; }
    int GetColumnNumber() const { return m_colNum; }
    Support::DiagState GetDiagState() const { return m_stateKey; }
    const Support::SQLState& GetSQLState() const { return m_sqlState; }
    int GetRank() const { return m_rank; }
    int GetNativeErrorCode() const { return m_nativeErrorCode; }
    const Support::varav_wstring& GetMessageText() const { return m_text; }

    // The rank that orders records of one row: 1 for ordinary warnings, 100 for no-data (02),
    // 200/201 for errors and ODBC-specific warnings, 250/251 for transaction failures.
    static int GetSqlStateRank(const DiagRecord& in_record);

    // True when in_left is read before in_right: lower row number first (no row, -1, before
    // all), then higher rank.
    static bool RecordCompare(const DiagRecord* in_left, const DiagRecord* in_right);

private:
    Support::varav_wstring m_text;
    int m_rowNum;
    int m_colNum;
    Support::DiagState m_stateKey;
    Support::SQLState m_sqlState;
    int m_rank;
    int m_nativeErrorCode;
};

} // namespace ODBC
} // namespace Varav

#endif
