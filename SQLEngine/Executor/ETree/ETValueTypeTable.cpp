/*
 * Maps an ODBC SQL type code, with a signedness flag, to the kind of value the executor works
 * with. Several codes may share one kind, and a code not listed gives KIND_UNKNOWN rather than an
 * error, so callers have to handle that result.
 */
#include "SQLEngine/Executor/ETree/ETValueTypeTable.h"

#include <sql.h>
#include <sqlext.h>

namespace Varav
{
namespace SQLEngine
{

ETValueTypeTable::Kind ETValueTypeTable::Lookup(int16_t in_sqlType, bool in_isUnsigned)
{
    switch (in_sqlType)
    {
    // The flag matters only for the four integer types here; SQL_INTEGER gives KIND_UINTEGER with
    // it and KIND_SINTEGER without. The other cases ignore it.
    case SQL_TINYINT: return in_isUnsigned ? KIND_UTINYINT : KIND_STINYINT;
    case SQL_SMALLINT: return in_isUnsigned ? KIND_USMALLINT : KIND_SSMALLINT;
    case SQL_INTEGER: return in_isUnsigned ? KIND_UINTEGER : KIND_SINTEGER;
    case SQL_BIGINT: return in_isUnsigned ? KIND_UBIGINT : KIND_SBIGINT;
    // A bit shares the unsigned tiny integer kind, whatever the flag says.
    case SQL_BIT: return KIND_UTINYINT;
    case SQL_REAL: return KIND_REAL;
    // ODBC's SQL_FLOAT is double precision, so it belongs with SQL_DOUBLE and not with SQL_REAL.
    case SQL_FLOAT:
    case SQL_DOUBLE: return KIND_DOUBLE;
    case SQL_NUMERIC:
    case SQL_DECIMAL: return KIND_EXACT_NUMERIC;
    // The ODBC 2 and ODBC 3 codes for date, time and timestamp differ in number but give the same
    // kind.
    case SQL_DATE:
    case SQL_TYPE_DATE: return KIND_DATE;
    case SQL_TIME:
    case SQL_TYPE_TIME: return KIND_TIME;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP: return KIND_TIMESTAMP;
    case SQL_GUID: return KIND_GUID;
    case SQL_INTERVAL_YEAR:
    case SQL_INTERVAL_MONTH:
    case SQL_INTERVAL_DAY:
    case SQL_INTERVAL_HOUR:
    case SQL_INTERVAL_MINUTE: return KIND_SINGLE_FIELD_INTERVAL;
    // Seconds can carry a fraction, unlike the single fields above, and have a kind of their own.
    case SQL_INTERVAL_SECOND: return KIND_SECOND_INTERVAL;
    case SQL_INTERVAL_YEAR_TO_MONTH: return KIND_YEAR_MONTH_INTERVAL;
    case SQL_INTERVAL_DAY_TO_HOUR: return KIND_DAY_HOUR_INTERVAL;
    case SQL_INTERVAL_DAY_TO_MINUTE: return KIND_DAY_MINUTE_INTERVAL;
    case SQL_INTERVAL_DAY_TO_SECOND: return KIND_DAY_SECOND_INTERVAL;
    case SQL_INTERVAL_HOUR_TO_MINUTE: return KIND_HOUR_MINUTE_INTERVAL;
    case SQL_INTERVAL_HOUR_TO_SECOND: return KIND_HOUR_SECOND_INTERVAL;
    case SQL_INTERVAL_MINUTE_TO_SECOND: return KIND_MINUTE_SECOND_INTERVAL;
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR: return KIND_CHAR;
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR: return KIND_WCHAR;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return KIND_BINARY;
    default: return KIND_UNKNOWN;
    }
}

} // namespace SQLEngine
} // namespace Varav
