// One row of the type catalogue (SQLGetTypeInfo): a plain record.
#ifndef VARAV_SQLENGINE_DSIEXT_SQLTYPEINFO_H
#define VARAV_SQLENGINE_DSIEXT_SQLTYPEINFO_H

#include "Support/varav_wstring.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

struct SqlTypeInfo
{
    int16_t m_sqlType = 1;
    uint16_t m_userDataType = 0;
    // A null string reads as SQL NULL; an empty one is a value.
    Support::varav_wstring m_typeName;
    Support::varav_wstring m_localTypeName;
    int32_t m_columnSize = 1;
    Support::varav_wstring m_literalPrefix;
    Support::varav_wstring m_literalSuffix;
    Support::varav_wstring m_createParams;
    int32_t m_nullable = 1;
    int32_t m_numPrecRadix = 0;
    bool m_caseSensitive = false;
    int32_t m_searchable = 3;
    bool m_unsigned = false;
    bool m_fixedPrecScale = false;
    int16_t m_autoUniqueValue = -1;
    int16_t m_minimumScale = 0;
    int16_t m_maximumScale = 0;
    int16_t m_intervalPrecision = -1;
    bool m_bestMatch = true;
};

} // namespace SQLEngine
} // namespace Varav

#endif
