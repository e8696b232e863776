/*
 * Answers questions about ODBC SQL type codes: which family a code belongs to, its name, its
 * column size, and its counterpart in ZOVType, in OLE DB and in the verbose type and subcode pair
 * of ODBC descriptors. Most answers come from constant tables or comparisons; only the lookup from
 * name to code uses state, a map that the constructor fills from the same table that serves the
 * opposite direction. Unknown input gives a neutral result such as 0, an unknown name or
 * ZOV_SQL_NOTYPE and does not throw. A derived object can be installed through the singleton.
 */
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"

#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"
#include "Support/TypedDataWrapper/TypedDataWrapperConstants.h"

#include <sqlext.h>

namespace Varav
{
namespace Support
{

namespace
{

// Pairs a code with the function that returns its name. Holding the function's address keeps the
// table constant, and no name is fetched until a lookup or the constructor calls it.
struct NamedCode
{
    int16_t code;
    const varav_wstring& (*name)();
};

// The 39 standard ODBC SQL codes with their names.
const NamedCode STANDARD_TYPES[] = {
    {SQL_BIGINT, &TN_BIGINT},
    {SQL_BINARY, &TN_BINARY},
    {SQL_BIT, &TN_BIT},
    {SQL_CHAR, &TN_CHAR},
    {SQL_DATE, &TN_DATE},
    {SQL_DECIMAL, &TN_DECIMAL},
    {SQL_DOUBLE, &TN_DOUBLE},
    {SQL_FLOAT, &TN_FLOAT},
    {SQL_GUID, &TN_GUID},
    {SQL_INTEGER, &TN_INTEGER},
    {SQL_INTERVAL_DAY, &TN_INTERVAL_DAY},
    {SQL_INTERVAL_DAY_TO_HOUR, &TN_INTERVAL_DAY_TO_HOUR},
    {SQL_INTERVAL_DAY_TO_MINUTE, &TN_INTERVAL_DAY_TO_MINUTE},
    {SQL_INTERVAL_DAY_TO_SECOND, &TN_INTERVAL_DAY_TO_SECOND},
    {SQL_INTERVAL_HOUR, &TN_INTERVAL_HOUR},
    {SQL_INTERVAL_HOUR_TO_MINUTE, &TN_INTERVAL_HOUR_TO_MINUTE},
    {SQL_INTERVAL_HOUR_TO_SECOND, &TN_INTERVAL_HOUR_TO_SECOND},
    {SQL_INTERVAL_MINUTE, &TN_INTERVAL_MINUTE},
    {SQL_INTERVAL_MINUTE_TO_SECOND, &TN_INTERVAL_MINUTE_TO_SECOND},
    {SQL_INTERVAL_MONTH, &TN_INTERVAL_MONTH},
    {SQL_INTERVAL_SECOND, &TN_INTERVAL_SECOND},
    {SQL_INTERVAL_YEAR, &TN_INTERVAL_YEAR},
    {SQL_INTERVAL_YEAR_TO_MONTH, &TN_INTERVAL_YEAR_TO_MONTH},
    {SQL_LONGVARBINARY, &TN_LONGVARBINARY},
    {SQL_LONGVARCHAR, &TN_LONGVARCHAR},
    {SQL_NUMERIC, &TN_NUMERIC},
    {SQL_REAL, &TN_REAL},
    {SQL_SMALLINT, &TN_SMALLINT},
    {SQL_TIME, &TN_TIME},
    {SQL_TIMESTAMP, &TN_TIMESTAMP},
    {SQL_TINYINT, &TN_TINYINT},
    {SQL_TYPE_DATE, &TN_TYPE_DATE},
    {SQL_TYPE_TIME, &TN_TYPE_TIME},
    {SQL_TYPE_TIMESTAMP, &TN_TYPE_TIMESTAMP},
    {SQL_VARBINARY, &TN_VARBINARY},
    {SQL_VARCHAR, &TN_VARCHAR},
    {SQL_WCHAR, &TN_WCHAR},
    {SQL_WLONGVARCHAR, &TN_WLONGVARCHAR},
    {SQL_WVARCHAR, &TN_WVARCHAR},
};

// The enumerator names of the SQL type codes 39 to 78.
const wchar_t* const ZOV_SQL_TYPE_NAMES[ZOV_SQL_NOTYPE - ZOV_SQL_CHAR] = {
    L"ZOV_SQL_CHAR", L"ZOV_SQL_VARCHAR", L"ZOV_SQL_LONGVARCHAR", L"ZOV_SQL_WCHAR", L"ZOV_SQL_WVARCHAR",
    L"ZOV_SQL_WLONGVARCHAR", L"ZOV_SQL_BIT", L"ZOV_SQL_BINARY", L"ZOV_SQL_VARBINARY",
    L"ZOV_SQL_LONGVARBINARY", L"ZOV_SQL_NUMERIC", L"ZOV_SQL_DECIMAL", L"ZOV_SQL_STINYINT",
    L"ZOV_SQL_UTINYINT", L"ZOV_SQL_SSMALLINT", L"ZOV_SQL_USMALLINT", L"ZOV_SQL_SINTEGER",
    L"ZOV_SQL_UINTEGER", L"ZOV_SQL_SBIGINT", L"ZOV_SQL_UBIGINT", L"ZOV_SQL_REAL", L"ZOV_SQL_FLOAT",
    L"ZOV_SQL_DOUBLE", L"ZOV_SQL_TYPE_DATE", L"ZOV_SQL_TYPE_TIME", L"ZOV_SQL_TYPE_TIMESTAMP",
    L"ZOV_SQL_INTERVAL_DAY", L"ZOV_SQL_INTERVAL_DAY_TO_HOUR", L"ZOV_SQL_INTERVAL_DAY_TO_MINUTE",
    L"ZOV_SQL_INTERVAL_DAY_TO_SECOND", L"ZOV_SQL_INTERVAL_HOUR", L"ZOV_SQL_INTERVAL_HOUR_TO_MINUTE",
    L"ZOV_SQL_INTERVAL_HOUR_TO_SECOND", L"ZOV_SQL_INTERVAL_MINUTE", L"ZOV_SQL_INTERVAL_MINUTE_TO_SECOND",
    L"ZOV_SQL_INTERVAL_MONTH", L"ZOV_SQL_INTERVAL_SECOND", L"ZOV_SQL_INTERVAL_YEAR",
    L"ZOV_SQL_INTERVAL_YEAR_TO_MONTH", L"ZOV_SQL_GUID",
};

// One row of a lookup from a type code to a number.
struct CodeValue
{
    int16_t code;
    uint32_t value;
};

// Column sizes of the fixed-size codes; SQL_BIGINT depends on the sign and is handled apart.
constexpr CodeValue COLUMN_SIZES[] = {
    {SQL_INTEGER, 10},
    {SQL_DATE, 10},
    {SQL_TYPE_DATE, 10},
    {SQL_SMALLINT, 5},
    {SQL_INTERVAL_YEAR_TO_MONTH, 5},
    {SQL_INTERVAL_DAY_TO_HOUR, 5},
    {SQL_INTERVAL_HOUR_TO_MINUTE, 5},
    {SQL_REAL, 7},
    {SQL_DOUBLE, 15},
    {SQL_INTERVAL_HOUR_TO_SECOND, 15},
    {SQL_INTERVAL_YEAR, 2},
    {SQL_INTERVAL_MONTH, 2},
    {SQL_INTERVAL_DAY, 2},
    {SQL_INTERVAL_HOUR, 2},
    {SQL_INTERVAL_MINUTE, 2},
    {SQL_INTERVAL_SECOND, 9},
    {SQL_INTERVAL_DAY_TO_MINUTE, 8},
    {SQL_INTERVAL_DAY_TO_SECOND, 18},
    {SQL_INTERVAL_MINUTE_TO_SECOND, 12},
    {SQL_GUID, 36},
    {SQL_BIT, 1},
    {SQL_TINYINT, 3},
};

// ODBC has two codes for a date, SQL_DATE (9) from version 2 and SQL_TYPE_DATE (91) from version
// 3, and both must be accepted.
bool IsDateCode(int16_t in_code)
{
    return (SQL_DATE == in_code) || (SQL_TYPE_DATE == in_code);
}

// Relies on the interval codes being consecutive: SQL_INTERVAL_YEAR is 101 and
// SQL_INTERVAL_MINUTE_TO_SECOND is 113, with the other eleven between them.
bool IsIntervalCode(int16_t in_code)
{
    return (SQL_INTERVAL_YEAR <= in_code) && (in_code <= SQL_INTERVAL_MINUTE_TO_SECOND);
}

} // namespace

// Builds the reverse map from name to code. If two rows had the same name, the later one would
// win.
SqlDataTypeUtilities::SqlDataTypeUtilities()
{
    for (const NamedCode& type : STANDARD_TYPES)
    {
        m_typeNameMap[type.name()] = type.code;
    }
}

SqlDataTypeUtilities::~SqlDataTypeUtilities() {}

// An installed object has priority; without one, the first call builds the local object and with
// it the name map.
SqlDataTypeUtilities& SqlDataTypeUtilities::GetInstance()
{
    SqlDataTypeUtilities* installed = SingletonWrapperT<SqlDataTypeUtilities>::s_instance;
    if (nullptr != installed)
    {
        return *installed;
    }
    static SqlDataTypeUtilities s_builtIn;
    return s_builtIn;
}

// Covers narrow and wide text; binary types need IsCharacterOrBinaryType.
bool SqlDataTypeUtilities::IsAnyCharacterType(int16_t in_sqlType) const
{
    return IsCharacterType(in_sqlType) || IsWideCharacterType(in_sqlType);
}

bool SqlDataTypeUtilities::IsApproximateNumericType(int16_t in_sqlType) const
{
    return (SQL_FLOAT == in_sqlType) || (SQL_REAL == in_sqlType) || (SQL_DOUBLE == in_sqlType);
}

bool SqlDataTypeUtilities::IsBinaryType(int16_t in_sqlType) const
{
    return (SQL_BINARY == in_sqlType) || (SQL_VARBINARY == in_sqlType) || (SQL_LONGVARBINARY == in_sqlType);
}

// Narrow text only, so wide codes give false here.
bool SqlDataTypeUtilities::IsCharacterType(int16_t in_sqlType) const
{
    return (SQL_CHAR == in_sqlType) || (SQL_VARCHAR == in_sqlType) || (SQL_LONGVARCHAR == in_sqlType);
}

bool SqlDataTypeUtilities::IsCharacterOrBinaryType(int16_t in_sqlType) const
{
    return IsBinaryType(in_sqlType) || IsCharacterType(in_sqlType) || IsWideCharacterType(in_sqlType);
}

// Covers dates, times and timestamps under both their old and new codes, because IsTimeType also
// accepts timestamps.
bool SqlDataTypeUtilities::IsDatetimeType(int16_t in_sqlType) const
{
    return IsDateCode(in_sqlType) || IsTimeType(in_sqlType);
}

// Integers are exact too, but are kept apart: they have a signed and an unsigned form, while these
// two carry a precision and scale.
bool SqlDataTypeUtilities::IsExactNumericType(int16_t in_sqlType) const
{
    return (SQL_NUMERIC == in_sqlType) || (SQL_DECIMAL == in_sqlType);
}

// SQL_BIT is not counted as an integer, and so IsNumericType rejects it as well.
bool SqlDataTypeUtilities::IsIntegerType(int16_t in_sqlType) const
{
    return (SQL_INTEGER == in_sqlType) || (SQL_SMALLINT == in_sqlType) || (SQL_TINYINT == in_sqlType) ||
           (SQL_BIGINT == in_sqlType);
}

bool SqlDataTypeUtilities::IsIntervalType(int16_t in_sqlType) const
{
    return IsIntervalCode(in_sqlType);
}

// These long types also belong to the character, wide character or binary family, so a LOB answers
// true to two of the tests.
bool SqlDataTypeUtilities::IsLOBType(int16_t in_sqlType) const
{
    return (SQL_LONGVARCHAR == in_sqlType) || (SQL_LONGVARBINARY == in_sqlType) ||
           (SQL_WLONGVARCHAR == in_sqlType);
}

bool SqlDataTypeUtilities::IsNumericType(int16_t in_sqlType) const
{
    return IsApproximateNumericType(in_sqlType) || IsExactNumericType(in_sqlType) || IsIntegerType(in_sqlType);
}

// No custom code is recognised by default.
bool SqlDataTypeUtilities::IsSupportedCustomType(int16_t) const
{
    return false;
}

// Timestamps count as time types here, since they contain a time of day; pure dates do not.
bool SqlDataTypeUtilities::IsTimeType(int16_t in_sqlType) const
{
    return (SQL_TIME == in_sqlType) || (SQL_TIMESTAMP == in_sqlType) || (SQL_TYPE_TIME == in_sqlType) ||
           (SQL_TYPE_TIMESTAMP == in_sqlType);
}

bool SqlDataTypeUtilities::IsWideCharacterType(int16_t in_sqlType) const
{
    return (SQL_WCHAR == in_sqlType) || (SQL_WVARCHAR == in_sqlType) || (SQL_WLONGVARCHAR == in_sqlType);
}

// Looks the code up in COLUMN_SIZES and returns 0 when it has no row, as for SQL_VARCHAR, whose
// size depends on the column. The flag says unsigned, the opposite sense of the in_isSigned flag
// in the two mappings below.
uint32_t SqlDataTypeUtilities::GetColumnSizeForSqlType(int16_t in_sqlType, bool in_isUnsigned) const
{
    if (SQL_BIGINT == in_sqlType)
    {
        // The size is the number of digits: the largest unsigned value, 18446744073709551615, has
        // 20, and the largest signed one, 9223372036854775807, has 19.
        return in_isUnsigned ? 20 : 19;
    }
    for (const CodeValue& size : COLUMN_SIZES)
    {
        if (size.code == in_sqlType)
        {
            return size.value;
        }
    }
    return 0;
}

// Searches by code and returns a copy of the name. The result for an unlisted code is a name too,
// so a caller cannot tell failure from an empty string.
varav_wstring SqlDataTypeUtilities::GetStringForSqlType(int16_t in_sqlType) const
{
    for (const NamedCode& type : STANDARD_TYPES)
    {
        if (type.code == in_sqlType)
        {
            return type.name();
        }
    }
    return TN_UNKNOWN();
}

varav_wstring SqlDataTypeUtilities::GetStringForZOVType(ZOVType in_type) const
{
    // The upper limit is exclusive, as the name array ends just before ZOV_SQL_NOTYPE. Codes of C
    // types lie outside the range and get the same name as no type.
    if ((in_type < ZOV_SQL_CHAR) || (in_type >= ZOV_SQL_NOTYPE))
    {
        return varav_wstring(L"ZOV_SQL_NOTYPE");
    }
    // The array starts at ZOV_SQL_CHAR: type 41 gives index 41 - 39 = 2, which is
    // ZOV_SQL_LONGVARCHAR. The names must therefore stay in the order of the enumeration.
    return varav_wstring(ZOV_SQL_TYPE_NAMES[in_type - ZOV_SQL_CHAR]);
}

// The sign matters for the four integer codes only, because ODBC has one code for each width where
// ZOVType has two. The rest are looked up by code.
ZOVType SqlDataTypeUtilities::GetZOVTypeForSQLType(int16_t in_sqlType, bool in_isSigned) const
{
    switch (in_sqlType)
    {
    case SQL_TINYINT:
        return in_isSigned ? ZOV_SQL_STINYINT : ZOV_SQL_UTINYINT;
    case SQL_SMALLINT:
        return in_isSigned ? ZOV_SQL_SSMALLINT : ZOV_SQL_USMALLINT;
    case SQL_INTEGER:
        return in_isSigned ? ZOV_SQL_SINTEGER : ZOV_SQL_UINTEGER;
    case SQL_BIGINT:
        return in_isSigned ? ZOV_SQL_SBIGINT : ZOV_SQL_UBIGINT;
    default:
        break;
    }
    // SQL_GUID (-11) and SQL_INTERVAL_MINUTE_TO_SECOND (113) bound the codes passed to the lookup,
    // both included. Anything outside, such as a driver's own code, has no ZOVType.
    if ((in_sqlType < SQL_GUID) || (in_sqlType > SQL_INTERVAL_MINUTE_TO_SECOND))
    {
        return ZOV_SQL_NOTYPE;
    }
    return TypeConversionInfo::s_instance.GetZOVTypeForSqlCode(in_sqlType);
}

// Maps to the OLE DB type, with 0 for an unknown code. As above, the sign affects the four integer
// codes only.
int32_t SqlDataTypeUtilities::GetDBTYPEForSQLType(int16_t in_sqlType, bool in_isSigned) const
{
    // OLE DB type codes.
    constexpr int32_t DBTYPE_I2 = 2, DBTYPE_I4 = 3, DBTYPE_R4 = 4, DBTYPE_R8 = 5, DBTYPE_BOOL = 11,
                      DBTYPE_DECIMAL = 14, DBTYPE_I1 = 16, DBTYPE_UI1 = 17, DBTYPE_UI2 = 18, DBTYPE_UI4 = 19,
                      DBTYPE_I8 = 20, DBTYPE_UI8 = 21, DBTYPE_GUID = 72, DBTYPE_BYTES = 128, DBTYPE_STR = 129,
                      DBTYPE_WSTR = 130, DBTYPE_NUMERIC = 131, DBTYPE_DBDATE = 133, DBTYPE_DBTIME = 134,
                      DBTYPE_DBTIMESTAMP = 135;
    switch (in_sqlType)
    {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    // Intervals with several fields, and seconds, are presented as text, whereas the other single
    // field intervals further down fit a 4-byte integer.
    case SQL_INTERVAL_SECOND:
    case SQL_INTERVAL_YEAR_TO_MONTH:
    case SQL_INTERVAL_DAY_TO_HOUR:
    case SQL_INTERVAL_DAY_TO_MINUTE:
    case SQL_INTERVAL_DAY_TO_SECOND:
    case SQL_INTERVAL_HOUR_TO_MINUTE:
    case SQL_INTERVAL_HOUR_TO_SECOND:
    case SQL_INTERVAL_MINUTE_TO_SECOND:
        return DBTYPE_STR;
    case SQL_NUMERIC:
        return DBTYPE_NUMERIC;
    case SQL_DECIMAL:
        return DBTYPE_DECIMAL;
    case SQL_INTEGER:
        return in_isSigned ? DBTYPE_I4 : DBTYPE_UI4;
    case SQL_INTERVAL_YEAR:
    case SQL_INTERVAL_MONTH:
    case SQL_INTERVAL_DAY:
    case SQL_INTERVAL_HOUR:
    case SQL_INTERVAL_MINUTE:
        return DBTYPE_I4;
    case SQL_SMALLINT:
        return in_isSigned ? DBTYPE_I2 : DBTYPE_UI2;
    case SQL_FLOAT:
    case SQL_REAL:
        return DBTYPE_R4;
    case SQL_DOUBLE:
        return DBTYPE_R8;
    case SQL_TINYINT:
        return in_isSigned ? DBTYPE_I1 : DBTYPE_UI1;
    case SQL_BIGINT:
        return in_isSigned ? DBTYPE_I8 : DBTYPE_UI8;
    case SQL_BIT:
        return DBTYPE_BOOL;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return DBTYPE_BYTES;
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
        return DBTYPE_WSTR;
    case SQL_DATE:
    case SQL_TYPE_DATE:
        return DBTYPE_DBDATE;
    case SQL_TIME:
    case SQL_TYPE_TIME:
        return DBTYPE_DBTIME;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
        return DBTYPE_DBTIMESTAMP;
    case SQL_GUID:
        return DBTYPE_GUID;
    default:
        return 0;
    }
}

// Gives the general type that ODBC descriptors keep beside a subcode: SQL_INTERVAL_DAY (103)
// becomes SQL_INTERVAL (10) and SQL_TYPE_TIMESTAMP (93) becomes SQL_DATETIME (9). The input must
// be a concise code, because SQL_INTERVAL has the same value as SQL_TIME and would come back as
// SQL_DATETIME.
int16_t SqlDataTypeUtilities::GetVerboseTypeFromConciseType(int16_t in_conciseType) const
{
    if (IsIntervalCode(in_conciseType))
    {
        return SQL_INTERVAL;
    }
    // Two ranges are needed, 9 to 11 for the old date and time codes and 91 to 93 for the new
    // ones.
    if (((SQL_DATE <= in_conciseType) && (in_conciseType <= SQL_TIMESTAMP)) ||
        ((SQL_TYPE_DATE <= in_conciseType) && (in_conciseType <= SQL_TYPE_TIMESTAMP)))
    {
        return SQL_DATETIME;
    }
    return in_conciseType;
}

// Gives the subcode that goes with the verbose type. It means little on its own: 3 is
// SQL_CODE_TIMESTAMP beside SQL_DATETIME, but SQL_CODE_DAY beside SQL_INTERVAL.
int16_t SqlDataTypeUtilities::GetIntervalCodeFromConciseType(int16_t in_conciseType) const
{
    switch (in_conciseType)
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
        break;
    }
    if (IsIntervalCode(in_conciseType))
    {
        // ODBC defines each concise interval code as 100 plus its subcode, so SQL_INTERVAL_DAY
        // gives 103 - 100 = 3.
        return static_cast<int16_t>(in_conciseType - 100);
    }
    // Types that are neither datetime nor interval have no subcode.
    return 0;
}

int16_t SqlDataTypeUtilities::GetTypeForSqlTypeString(const varav_wstring& in_typeName) const
{
    // Trimming works on a copy, so the caller's string keeps its spaces.
    varav_wstring name(in_typeName);
    name.Trim();
    std::map<varav_wstring, int16_t>::const_iterator found = m_typeNameMap.find(name);
    // A name that is not in the map gives 0, which is SQL_UNKNOWN_TYPE in ODBC and not the code of
    // a listed type. Using find also keeps unknown names from being added to the map.
    return (m_typeNameMap.end() == found) ? 0 : found->second;
}

} // namespace Support
} // namespace Varav
