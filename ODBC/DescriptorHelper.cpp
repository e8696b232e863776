/*
 * Converts between the concise type codes of ODBC and the pair of verbose type and subcode that a
 * descriptor record keeps beside them, and answers small questions about fields and columns. The
 * methods keep no state; the conversions from a subcode throw when the code is out of range, while
 * those from a concise type accept any value.
 */
#include "ODBC/DescriptorHelper.h"

#include "DSI/Client/IColumn.h"
#include "ODBC/DescriptorFieldTable.h"
#include "ODBC/ODBCComponent.h"
#include "Support/ErrorException.h"

#include <sqlext.h>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

bool DescriptorHelper::IsConciseDateTimeType(SQLSMALLINT in_type)
{
    switch (in_type)
    {
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
        return true;
    default:
        return false;
    }
}

// Relies on the interval types being contiguous, from 101 to 113.
bool DescriptorHelper::IsConciseIntervalType(SQLSMALLINT in_type)
{
    return (SQL_INTERVAL_YEAR <= in_type) && (in_type <= SQL_INTERVAL_MINUTE_TO_SECOND);
}

bool DescriptorHelper::IsStringField(SQLSMALLINT in_field)
{
    const DescriptorFieldInfo* info = DescriptorFieldTable::Find(in_field);
    return (nullptr != info) && (DESC_FIELD_STRING == info->type);
}

// Types that are neither datetime nor interval are their own verbose type, so SQL_INTEGER comes
// back unchanged.
SQLSMALLINT DescriptorHelper::GetDescTypeFromConciseType(SQLSMALLINT in_type)
{
    if (IsConciseDateTimeType(in_type))
    {
        return SQL_DATETIME;
    }
    if (IsConciseIntervalType(in_type))
    {
        return SQL_INTERVAL;
    }
    return in_type;
}

SQLSMALLINT DescriptorHelper::GetIntervalCodeFromConciseType(SQLSMALLINT in_type)
{
    switch (in_type)
    {
    case SQL_DATE:
    case SQL_TYPE_DATE:
        return SQL_CODE_DATE;
    case SQL_TIME:
    case SQL_TYPE_TIME:
        return SQL_CODE_TIME;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
        return SQL_CODE_TIMESTAMP;
    default:
        // Interval types are 100 plus their code, so 103 gives 3. A type without a subcode gives
        // 0.
        return IsConciseIntervalType(in_type) ? static_cast<SQLSMALLINT>(in_type - 100) : 0;
    }
}

SQLSMALLINT DescriptorHelper::GetConciseTypeForDatetimeSubcode(SQLSMALLINT in_code)
{
    if (!IsDatetimeCode(in_code))
    {
        throw ErrorException(DIAG_INCONSISTENT_DESC_INFO, ODBC_COMPONENT_ID, L"InvalidDatetimeSubcodeIdent");
    }
    // Codes 1, 2 and 3 give 91, 92 and 93: always the ODBC 3 types, never SQL_DATE and its like.
    return static_cast<SQLSMALLINT>(SQL_TYPE_DATE - 1 + in_code);
}

SQLSMALLINT DescriptorHelper::GetConciseTypeForIntervalSubcode(SQLSMALLINT in_code)
{
    if (!IsIntervalCode(in_code))
    {
        throw ErrorException(DIAG_INCONSISTENT_DESC_INFO, ODBC_COMPONENT_ID, L"InvalidIntevalSubcodeIdent");
    }
    return static_cast<SQLSMALLINT>(100 + in_code);
}

void DescriptorHelper::GetColumnName(DSI::IColumn& in_column, varav_wstring& out_name)
{
    in_column.GetLabel(out_name);
    // The label wins; the column's name replaces it only when the label is null or empty.
    if (out_name.IsNull() || (0 == out_name.GetLength()))
    {
        in_column.GetName(out_name);
    }
}

} // namespace ODBC
} // namespace Varav
