/*
 * Keeps the three type fields of a descriptor record in step: the concise type, the verbose type
 * and the datetime or interval code. Setting a verbose type goes through the concise type, and a
 * consistency check tests the fields together with the type metadata before reporting the first
 * conflict as an exception.
 */
#include "ODBC/DescriptorRecord.h"

#include "ODBC/DescriptorHelper.h"
#include "ODBC/ODBCComponent.h"
#include "Support/BadPrecisionException.h"
#include "Support/BadScaleException.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/TypeMetadata.h"

#include <sqlext.h>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

namespace
{

[[noreturn]] void Inconsistent(const wchar_t* in_key)
{
    throw ErrorException(DIAG_INCONSISTENT_DESC_INFO, ODBC_COMPONENT_ID, in_key);
}

} // namespace

// SQL_DATETIME and SQL_INTERVAL do not name a full type by themselves, so m_intervalCode must be
// set before this call. With code 3, SQL_DATETIME leads to SetConciseType(93).
void DescriptorRecord::SetType(SQLSMALLINT in_type)
{
    if (SQL_DATETIME == in_type)
    {
        // Tested here although the helper tests it too, so that the error carries this method's
        // own message key.
        if (!DescriptorHelper::IsDatetimeCode(m_intervalCode))
        {
            Inconsistent(L"InvalidDatetimeCodeIdent");
        }
        SetConciseType(DescriptorHelper::GetConciseTypeForDatetimeSubcode(m_intervalCode));
        return;
    }
    if (SQL_INTERVAL == in_type)
    {
        if (!DescriptorHelper::IsIntervalCode(m_intervalCode))
        {
            Inconsistent(L"InvalidIntervalCode");
        }
        SetConciseType(DescriptorHelper::GetConciseTypeForIntervalSubcode(m_intervalCode));
        return;
    }
    if (!IsLegalGeneralType(in_type))
    {
        Inconsistent(L"IllegalDescType");
    }
    SetConciseType(in_type);
}

// Overwrites both fields together: 93 gives SQL_DATETIME and 3, 103 gives SQL_INTERVAL and 3, and
// SQL_INTEGER gives itself and 0, which clears any earlier code.
void DescriptorRecord::SetTypeAndIntervalCode(SQLSMALLINT in_conciseType)
{
    m_type = DescriptorHelper::GetDescTypeFromConciseType(in_conciseType);
    m_intervalCode = DescriptorHelper::GetIntervalCodeFromConciseType(in_conciseType);
}

bool DescriptorRecord::IsLegalConciseType(SQLSMALLINT in_conciseType) const
{
    return IsLegalGeneralType(in_conciseType) || DescriptorHelper::IsConciseDateTimeType(in_conciseType) ||
           DescriptorHelper::IsConciseIntervalType(in_conciseType);
}

// The concise type matters only for the two verbose types, which must be paired with a concise
// type of their own family.
bool DescriptorRecord::IsLegalType(SQLSMALLINT in_type, SQLSMALLINT in_conciseType) const
{
    if (IsLegalGeneralType(in_type))
    {
        return true;
    }
    if (SQL_DATETIME == in_type)
    {
        return DescriptorHelper::IsConciseDateTimeType(in_conciseType);
    }
    if (SQL_INTERVAL == in_type)
    {
        return DescriptorHelper::IsConciseIntervalType(in_conciseType);
    }
    return false;
}

// Changes nothing in the record. The checks run in order and the first that fails decides the
// message key.
void DescriptorRecord::CheckConsistency(SQLSMALLINT in_conciseType, const TypeMetadata& in_metadata) const
{
    if (!IsLegalType(m_type, in_conciseType))
    {
        Inconsistent(L"IllegalDescType");
    }
    if (!IsLegalConciseType(in_conciseType))
    {
        Inconsistent(L"IllegalDescConciseType");
    }
    if ((SQL_DATETIME == m_type) && !DescriptorHelper::IsDatetimeCode(m_intervalCode))
    {
        Inconsistent(L"InvalidDatetimeCodeIdent");
    }
    if ((SQL_INTERVAL == m_type) && !DescriptorHelper::IsIntervalCode(m_intervalCode))
    {
        Inconsistent(L"InvalidIntervalCode");
    }
    // Handlers are tried from the top, so scale and precision failures get their own state before
    // the general one is considered. Each changes the caught object by reference and rethrows that
    // same object, which keeps its message.
    try
    {
        in_metadata.CheckValidity();
    }
    catch (BadScaleException& e)
    {
        e.SetStateKey(DIAG_INVALID_PRECISION_OR_SCALE);
        throw;
    }
    catch (BadPrecisionException& e)
    {
        e.SetStateKey(DIAG_INVALID_PRECISION_OR_SCALE);
        throw;
    }
    catch (BadTypeMetadataException& e)
    {
        e.SetStateKey(DIAG_INCONSISTENT_DESC_INFO);
        throw;
    }
}

} // namespace ODBC
} // namespace Varav
