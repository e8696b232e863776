// Type classification shared by every descriptor kind: verbose types and datetime/interval
// codes derived from concise types and back.
#ifndef VARAV_ODBC_DESCRIPTORHELPER_H
#define VARAV_ODBC_DESCRIPTORHELPER_H

#include "Support/varav_wstring.h"

#include <sql.h>

namespace Varav
{
namespace DSI
{
class IColumn;
} // namespace DSI

namespace ODBC
{

class DescriptorHelper
{
public:
    static bool IsConciseDateTimeType(SQLSMALLINT in_type);
    static bool IsConciseIntervalType(SQLSMALLINT in_type);
    static bool IsDatetimeCode(SQLSMALLINT in_code) { return (1 <= in_code) && (in_code <= 3); }
    static bool IsIntervalCode(SQLSMALLINT in_code) { return (1 <= in_code) && (in_code <= 13); }
    static bool IsStringField(SQLSMALLINT in_field);

    // 9 (SQL_DATETIME) for the date and time types, 10 (SQL_INTERVAL) for the intervals, the
    // type itself for the rest.
    static SQLSMALLINT GetDescTypeFromConciseType(SQLSMALLINT in_type);
    // 1 to 3 for the date and time types, 1 to 13 for the intervals, 0 for the rest.
    static SQLSMALLINT GetIntervalCodeFromConciseType(SQLSMALLINT in_type);
    // Throw HY021 for a code outside the range.
    static SQLSMALLINT GetConciseTypeForDatetimeSubcode(SQLSMALLINT in_code);
    static SQLSMALLINT GetConciseTypeForIntervalSubcode(SQLSMALLINT in_code);

    // The name an application knows a result column by (SQLDescribeCol, SQL_DESC_NAME): its
    // label, the alias of "SELECT a.ID AS A_ID", when it has one, else its name; the name
    // alone stays the base column name.
    static void GetColumnName(DSI::IColumn& in_column, Support::varav_wstring& out_name);
};

} // namespace ODBC
} // namespace Varav

#endif
