// One SQL error of the engine, looked up by type in the engine's error table, with the row and
// column it refers to (-1 none, -2 cannot be determined).
#ifndef VARAV_SQLENGINE_SESQLERROR_H
#define VARAV_SQLENGINE_SESQLERROR_H

#include "SQLEngine/DSIExt/SESqlErrorType.h"
#include "Support/DiagState.h"
#include "Support/varav_wstring.h"

#include <cstddef>

namespace Varav
{
namespace SQLEngine
{

class SESqlError
{
public:
    struct TableEntry
    {
        SESqlErrorType m_type;
        Support::DiagState m_diagState;
        const char* m_msgKey;
    };

    // The rows of the error table, one per type, in type order.
    static const TableEntry s_errorTable[];
    static const size_t s_errorTableSize;

    // Row and column -1. A value outside the enumeration throws SEInvalidArgumentException.
    explicit SESqlError(SESqlErrorType in_type);

    SESqlError(SESqlErrorType in_type, int in_rowNum, int in_colNum);

    Support::DiagState GetDiagState() const { return m_diagState; }
    int GetRowNumber() const { return m_rowNum; }
    int GetColumnNumber() const { return m_colNum; }
    const Support::varav_wstring& GetMessageKey() const { return m_msgKey; }

    // The table row of a type, or null when the type has none.
    static const TableEntry* FindEntry(SESqlErrorType in_type);

private:
    void Init(SESqlErrorType in_type);

    Support::DiagState m_diagState;
    int m_rowNum;
    int m_colNum;
    Support::varav_wstring m_msgKey;
};

} // namespace SQLEngine
} // namespace Varav

#endif
