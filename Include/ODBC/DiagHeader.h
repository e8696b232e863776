// The header fields of a handle's diagnostics area, written by the handle's owner (row counts)
// and read through SQLGetDiagField with record number 0.
#ifndef VARAV_ODBC_DIAGHEADER_H
#define VARAV_ODBC_DIAGHEADER_H

#include <sql.h>

#include <string>

namespace Varav
{
namespace ODBC
{

class DiagHeader
{
public:
    DiagHeader() : m_rowCount(0), m_cursorRowCount(0), m_dynamicFunctionCode(0) {}

    // Zeroes the numbers; the dynamic function text stays.
    void Reset()
    {
        m_rowCount = 0;
        m_cursorRowCount = 0;
        m_dynamicFunctionCode = 0;
    }

    SQLLEN GetRowCount() const { return m_rowCount; }
    void SetRowCount(SQLLEN in_rowCount) { m_rowCount = in_rowCount; }
    SQLLEN GetCursorRowCount() const { return m_cursorRowCount; }
    void SetCursorRowCount(SQLLEN in_rowCount) { m_cursorRowCount = in_rowCount; }
    const std::string& GetDynamicFunction() const { return m_dynamicFunction; }
    SQLINTEGER GetDynamicFunctionCode() const { return m_dynamicFunctionCode; }

private:
    SQLLEN m_rowCount;
    SQLLEN m_cursorRowCount;
    std::string m_dynamicFunction;
    SQLINTEGER m_dynamicFunctionCode;
};

} // namespace ODBC
} // namespace Varav

#endif
