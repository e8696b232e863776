/*
 * Stores the properties of one C type and checks its precision. Custom fields are not supported
 * here, so reading or setting one throws.
 */
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"

#include "Support/BadPrecisionException.h"
#include "Support/InvalidOperationException.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"

#include <sqlext.h>

#include <string>
#include <vector>

namespace Varav
{
namespace Support
{

namespace
{

[[noreturn]] void ThrowInvalidOperation(const wchar_t* in_operation, int in_line)
{
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring(in_operation));
    params.push_back(varav_wstring(L"TypedDataWrapper/SqlCTypeMetadata"));
    params.push_back(NumberConverter::ConvertIntNativeToWString(in_line));
    throw InvalidOperationException(SupportError(SI_ERR_INVALID_OPERATION), params);
}

} // namespace

// Only the code and the precision flag are set from the argument; SqlCTypeMetadataFactory fills in
// the defaults afterwards through ResetTypeDefaults, which does not recompute the flag.
SqlCTypeMetadata::SqlCTypeMetadata(int16_t in_cType)
    : m_cType(in_cType), m_requiresPrecision(SqlCDataTypeUtilities::GetInstance().RequiresPrecision(in_cType))
{
}

void SqlCTypeMetadata::CheckValidity() const
{
    // A negative precision is rejected only for SQL_C_NUMERIC; 0 passes.
    if ((SQL_C_NUMERIC == m_cType) && (m_precision < 0))
    {
        throw BadPrecisionException(SupportError(SI_ERR_PREC_LESS_THAN_ZERO));
    }
}

void SqlCTypeMetadata::SetField(int16_t, AutoPtr<AttributeData>)
{
    ThrowInvalidOperation(L"SqlCTypeMetadata::SetField", __LINE__);
}

const AttributeData* SqlCTypeMetadata::GetField(int16_t) const
{
    ThrowInvalidOperation(L"SqlCTypeMetadata::GetField", __LINE__);
}

// Also marks the type as fixed, so it does not suit variable-length types.
void SqlCTypeMetadata::SetFixedCapacity(int32_t in_capacity)
{
    m_fixedCapacity = in_capacity;
    m_isFixed = true;
}

} // namespace Support
} // namespace Varav
