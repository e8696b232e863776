// One error of the support library, looked up in its table, optionally with the row and column
// it refers to; the support exception classes take it as their description.
#ifndef VARAV_SUPPORT_SUPPORTERROR_H
#define VARAV_SUPPORT_SUPPORTERROR_H

#include "Support/DiagState.h"
#include "Support/SupportErrorType.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace Support
{

// The message component of the support library; its keys are in the message file
// "ODBCMessages".
const int SUPPORT_COMPONENT_ID = 3;

class SupportError
{
public:
    struct TableEntry
    {
        SupportErrorType m_type;
        DiagState m_diagState;
        const char* m_msgKey;
    };

    // One row per SupportErrorType, in type order.
    static const TableEntry s_errorTable[NUM_SUPPORT_ERROR_TYPES];

    // Row and column unknown (-1).
    explicit SupportError(SupportErrorType in_type);

    SupportError(SupportErrorType in_type, int in_rowNum, int in_colNum);

    DiagState GetDiagState() const { return m_diagState; }
    const varav_wstring& GetMsgKey() const { return m_msgKey; }
    int GetRowNumber() const { return m_rowNum; }
    int GetColNumber() const { return m_colNum; }

private:
    // The table lookup; in_type must lie in 0 to 66.
    void Init(SupportErrorType in_type);

    DiagState m_diagState;
    int m_rowNum;
    int m_colNum;
    varav_wstring m_msgKey;
};

} // namespace Support
} // namespace Varav

#endif
