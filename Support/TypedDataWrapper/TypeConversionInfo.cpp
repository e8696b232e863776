/*
 * Translates between the ODBC codes for SQL and C types and the ZOVType enumeration, and supplies
 * default C types and display names. Two lists of code pairs are expanded at compile time into
 * arrays indexed by code, so translating a code is a range check and one subscript. The opposite
 * direction, the defaults and the names use arrays indexed by ZOVType, so their order must follow
 * the enumeration. ZOV_SQL_NOTYPE marks a code without a type. The support checks also ask the
 * custom type utilities about certain codes that the tables do not cover.
 */
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

#include "Support/InvalidArgumentException.h"
#include "Support/NumberConverter.h"
#include "Support/SupportError.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TypedDataWrapperConstants.h"
#include "Support/TypedDataWrapper/TypeMetadata.h"
#include "Support/varav_wstring.h"

#include <sqlext.h>

#include <array>
#include <string>
#include <vector>

namespace Varav
{
namespace Support
{

namespace
{

// Both code maps cover the ODBC codes -28 to 113; the entry of code c is at c + 28.
constexpr int CODE_OFFSET = 28;
// The lowest code is SQL_C_UTINYINT (-28) and the highest is the minute-to-second interval (113).
// CODE_OFFSET must stay the negative of this value, or the lowest code no longer lands on index 0.
constexpr int MIN_CODE = -28;
constexpr int MAX_CODE = 113;
// 113 + 28 + 1 = 142 slots, because both ends of the range count.
constexpr int CODE_MAP_SIZE = MAX_CODE - MIN_CODE + 1;

// One row of the lists below, which MakeCodeMap spreads out into a directly indexed array.
struct CodeEntry
{
    // Signed, since many ODBC codes are negative; it becomes an index only after CODE_OFFSET is
    // added.
    int16_t code;
    ZOVType type;
};

// Several codes may lead to one type: SQL_DATE (9) and SQL_TYPE_DATE (91) both give
// ZOV_SQL_TYPE_DATE. Translating a code to a type and back can therefore return a different code,
// here 91 for 9.
constexpr CodeEntry SQL_CODES[] = {
    {SQL_CHAR, ZOV_SQL_CHAR},
    {SQL_VARCHAR, ZOV_SQL_VARCHAR},
    {SQL_LONGVARCHAR, ZOV_SQL_LONGVARCHAR},
    {SQL_WCHAR, ZOV_SQL_WCHAR},
    {SQL_WVARCHAR, ZOV_SQL_WVARCHAR},
    {SQL_WLONGVARCHAR, ZOV_SQL_WLONGVARCHAR},
    {SQL_BIT, ZOV_SQL_BIT},
    {SQL_BINARY, ZOV_SQL_BINARY},
    {SQL_VARBINARY, ZOV_SQL_VARBINARY},
    {SQL_LONGVARBINARY, ZOV_SQL_LONGVARBINARY},
    {SQL_NUMERIC, ZOV_SQL_NUMERIC},
    {SQL_DECIMAL, ZOV_SQL_DECIMAL},
    // The code does not carry the sign; the metadata does. A bare SQL_TINYINT is unsigned.
    {SQL_TINYINT, ZOV_SQL_UTINYINT},
    {SQL_SMALLINT, ZOV_SQL_SSMALLINT},
    {SQL_INTEGER, ZOV_SQL_SINTEGER},
    {SQL_BIGINT, ZOV_SQL_SBIGINT},
    {SQL_REAL, ZOV_SQL_REAL},
    {SQL_FLOAT, ZOV_SQL_FLOAT},
    {SQL_DOUBLE, ZOV_SQL_DOUBLE},
    {SQL_DATE, ZOV_SQL_TYPE_DATE},
    {SQL_TYPE_DATE, ZOV_SQL_TYPE_DATE},
    {SQL_TIME, ZOV_SQL_TYPE_TIME},
    {SQL_TYPE_TIME, ZOV_SQL_TYPE_TIME},
    {SQL_TIMESTAMP, ZOV_SQL_TYPE_TIMESTAMP},
    {SQL_TYPE_TIMESTAMP, ZOV_SQL_TYPE_TIMESTAMP},
    {SQL_GUID, ZOV_SQL_GUID},
    {SQL_INTERVAL_YEAR, ZOV_SQL_INTERVAL_YEAR},
    {SQL_INTERVAL_MONTH, ZOV_SQL_INTERVAL_MONTH},
    {SQL_INTERVAL_DAY, ZOV_SQL_INTERVAL_DAY},
    {SQL_INTERVAL_HOUR, ZOV_SQL_INTERVAL_HOUR},
    {SQL_INTERVAL_MINUTE, ZOV_SQL_INTERVAL_MINUTE},
    {SQL_INTERVAL_SECOND, ZOV_SQL_INTERVAL_SECOND},
    {SQL_INTERVAL_YEAR_TO_MONTH, ZOV_SQL_INTERVAL_YEAR_TO_MONTH},
    {SQL_INTERVAL_DAY_TO_HOUR, ZOV_SQL_INTERVAL_DAY_TO_HOUR},
    {SQL_INTERVAL_DAY_TO_MINUTE, ZOV_SQL_INTERVAL_DAY_TO_MINUTE},
    {SQL_INTERVAL_DAY_TO_SECOND, ZOV_SQL_INTERVAL_DAY_TO_SECOND},
    {SQL_INTERVAL_HOUR_TO_MINUTE, ZOV_SQL_INTERVAL_HOUR_TO_MINUTE},
    {SQL_INTERVAL_HOUR_TO_SECOND, ZOV_SQL_INTERVAL_HOUR_TO_SECOND},
    {SQL_INTERVAL_MINUTE_TO_SECOND, ZOV_SQL_INTERVAL_MINUTE_TO_SECOND},
};

// SQL_C_TINYINT, SQL_C_SHORT and SQL_C_LONG are signed in ODBC, so they share the codes of
// their explicitly signed forms.
constexpr CodeEntry C_CODES[] = {
    {SQL_C_CHAR, ZOV_C_CHAR},
    {SQL_C_WCHAR, ZOV_C_WCHAR},
    {SQL_C_BIT, ZOV_C_BIT},
    {SQL_C_BINARY, ZOV_C_BINARY},
    {SQL_C_NUMERIC, ZOV_C_NUMERIC},
    {SQL_C_STINYINT, ZOV_C_STINYINT},
    {SQL_C_UTINYINT, ZOV_C_UTINYINT},
    {SQL_C_TINYINT, ZOV_C_STINYINT},
    {SQL_C_SSHORT, ZOV_C_SSHORT},
    {SQL_C_USHORT, ZOV_C_USHORT},
    {SQL_C_SHORT, ZOV_C_SSHORT},
    {SQL_C_SLONG, ZOV_C_SLONG},
    {SQL_C_ULONG, ZOV_C_ULONG},
    {SQL_C_LONG, ZOV_C_SLONG},
    {SQL_C_SBIGINT, ZOV_C_SBIGINT},
    {SQL_C_UBIGINT, ZOV_C_UBIGINT},
    {SQL_C_FLOAT, ZOV_C_FLOAT},
    {SQL_C_DOUBLE, ZOV_C_DOUBLE},
    {SQL_C_DATE, ZOV_C_TYPE_DATE},
    {SQL_C_TYPE_DATE, ZOV_C_TYPE_DATE},
    {SQL_C_TIME, ZOV_C_TYPE_TIME},
    {SQL_C_TYPE_TIME, ZOV_C_TYPE_TIME},
    {SQL_C_TIMESTAMP, ZOV_C_TYPE_TIMESTAMP},
    {SQL_C_TYPE_TIMESTAMP, ZOV_C_TYPE_TIMESTAMP},
    {SQL_C_INTERVAL_YEAR, ZOV_C_INTERVAL_YEAR},
    {SQL_C_INTERVAL_MONTH, ZOV_C_INTERVAL_MONTH},
    {SQL_C_INTERVAL_DAY, ZOV_C_INTERVAL_DAY},
    {SQL_C_INTERVAL_HOUR, ZOV_C_INTERVAL_HOUR},
    {SQL_C_INTERVAL_MINUTE, ZOV_C_INTERVAL_MINUTE},
    {SQL_C_INTERVAL_SECOND, ZOV_C_INTERVAL_SECOND},
    {SQL_C_INTERVAL_YEAR_TO_MONTH, ZOV_C_INTERVAL_YEAR_TO_MONTH},
    {SQL_C_INTERVAL_DAY_TO_HOUR, ZOV_C_INTERVAL_DAY_TO_HOUR},
    {SQL_C_INTERVAL_DAY_TO_MINUTE, ZOV_C_INTERVAL_DAY_TO_MINUTE},
    {SQL_C_INTERVAL_DAY_TO_SECOND, ZOV_C_INTERVAL_DAY_TO_SECOND},
    {SQL_C_INTERVAL_HOUR_TO_MINUTE, ZOV_C_INTERVAL_HOUR_TO_MINUTE},
    {SQL_C_INTERVAL_HOUR_TO_SECOND, ZOV_C_INTERVAL_HOUR_TO_SECOND},
    {SQL_C_INTERVAL_MINUTE_TO_SECOND, ZOV_C_INTERVAL_MINUTE_TO_SECOND},
    {SQL_C_GUID, ZOV_C_GUID},
    {SQL_C_DEFAULT, ZOV_C_DEFAULT},
};

// Turns a list of pairs into an array with one slot per code, for example SQL_CHAR (1) at index
// 29. The results are constexpr, so a listed code outside -28 to 113 stops the build instead of
// writing past the array. If a code were listed twice, the later row would win.
template <size_t N>
constexpr std::array<ZOVType, CODE_MAP_SIZE> MakeCodeMap(const CodeEntry (&in_entries)[N])
{
    // The braces are needed because a constexpr function may not read uninitialised elements, but
    // they set each slot to 0, which is itself a real type code.
    std::array<ZOVType, CODE_MAP_SIZE> map{};
    for (size_t i = 0; i < map.size(); ++i)
    {
        // Without this fill an unlisted code would look like type 0, the character C type, instead
        // of having no type.
        map[i] = ZOV_SQL_NOTYPE;
    }
    for (size_t i = 0; i < N; ++i)
    {
        map[in_entries[i].code + CODE_OFFSET] = in_entries[i].type;
    }
    return map;
}

// SQL and C codes need separate maps because the same number can mean different types: -6 is
// ZOV_SQL_UTINYINT here but ZOV_C_STINYINT in the C map.
constexpr std::array<ZOVType, CODE_MAP_SIZE> SQL_CODE_MAP = MakeCodeMap(SQL_CODES);
constexpr std::array<ZOVType, CODE_MAP_SIZE> C_CODE_MAP = MakeCodeMap(C_CODES);

// The ODBC code of each type code 0 to 78 (0 where there is none); indexed by ZOVType.
constexpr int16_t ODBC_CODE_OF_TYPE[ZOV_SQL_NOTYPE] = {
    // C types
    SQL_C_CHAR, SQL_C_BIT, SQL_C_WCHAR, SQL_C_BINARY, SQL_C_NUMERIC, SQL_C_STINYINT, SQL_C_UTINYINT,
    SQL_C_TINYINT, SQL_C_SBIGINT, SQL_C_UBIGINT, SQL_C_SSHORT, SQL_C_USHORT, SQL_C_SHORT, SQL_C_SLONG,
    SQL_C_ULONG, SQL_C_LONG, SQL_C_FLOAT, SQL_C_DOUBLE, SQL_C_TYPE_DATE, SQL_C_TYPE_TIME,
    SQL_C_TYPE_TIMESTAMP, SQL_C_INTERVAL_DAY, SQL_C_INTERVAL_DAY_TO_HOUR, SQL_C_INTERVAL_DAY_TO_MINUTE,
    SQL_C_INTERVAL_DAY_TO_SECOND, SQL_C_INTERVAL_HOUR, SQL_C_INTERVAL_HOUR_TO_MINUTE,
    SQL_C_INTERVAL_HOUR_TO_SECOND, SQL_C_INTERVAL_MINUTE, SQL_C_INTERVAL_MINUTE_TO_SECOND,
    SQL_C_INTERVAL_MONTH, SQL_C_INTERVAL_SECOND, SQL_C_INTERVAL_YEAR, SQL_C_INTERVAL_YEAR_TO_MONTH,
    SQL_C_GUID, SQL_C_DEFAULT,
    0, 0, 0, // XML, custom, no type
    // SQL types
    SQL_CHAR, SQL_VARCHAR, SQL_LONGVARCHAR, SQL_WCHAR, SQL_WVARCHAR, SQL_WLONGVARCHAR, SQL_BIT,
    SQL_BINARY, SQL_VARBINARY, SQL_LONGVARBINARY, SQL_NUMERIC, SQL_DECIMAL, SQL_TINYINT, SQL_TINYINT,
    SQL_SMALLINT, SQL_SMALLINT, SQL_INTEGER, SQL_INTEGER, SQL_BIGINT, SQL_BIGINT, SQL_REAL, SQL_FLOAT,
    SQL_DOUBLE, SQL_TYPE_DATE, SQL_TYPE_TIME, SQL_TYPE_TIMESTAMP,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // the SQL interval types have no entry
    SQL_GUID,
};

// The C type of SQL_C_DEFAULT for each SQL type 39 to 78.
constexpr ZOVType DEFAULT_C_TYPE[ZOV_SQL_NOTYPE - ZOV_SQL_CHAR] = {
    ZOV_C_CHAR, ZOV_C_CHAR, ZOV_C_CHAR,     // CHAR, VARCHAR, LONGVARCHAR
    ZOV_C_WCHAR, ZOV_C_WCHAR, ZOV_C_WCHAR,  // WCHAR, WVARCHAR, WLONGVARCHAR
    ZOV_C_BIT,                              // BIT
    ZOV_C_BINARY, ZOV_C_BINARY, ZOV_C_BINARY, // BINARY, VARBINARY, LONGVARBINARY
    ZOV_C_CHAR, ZOV_C_CHAR,                 // NUMERIC, DECIMAL
    ZOV_C_STINYINT, ZOV_C_UTINYINT, ZOV_C_SSHORT, ZOV_C_USHORT, ZOV_C_SLONG, ZOV_C_ULONG,
    ZOV_C_SBIGINT, ZOV_C_UBIGINT,
    ZOV_C_FLOAT,                            // REAL
    ZOV_C_DOUBLE, ZOV_C_DOUBLE,             // FLOAT, DOUBLE
    ZOV_C_TYPE_DATE, ZOV_C_TYPE_TIME, ZOV_C_TYPE_TIMESTAMP,
    ZOV_C_INTERVAL_DAY, ZOV_C_INTERVAL_DAY_TO_HOUR, ZOV_C_INTERVAL_DAY_TO_MINUTE,
    ZOV_C_INTERVAL_DAY_TO_SECOND, ZOV_C_INTERVAL_HOUR, ZOV_C_INTERVAL_HOUR_TO_MINUTE,
    ZOV_C_INTERVAL_HOUR_TO_SECOND, ZOV_C_INTERVAL_MINUTE, ZOV_C_INTERVAL_MINUTE_TO_SECOND,
    ZOV_C_INTERVAL_MONTH, ZOV_C_INTERVAL_SECOND, ZOV_C_INTERVAL_YEAR, ZOV_C_INTERVAL_YEAR_TO_MONTH,
    ZOV_C_GUID,
};

// Display names of the type codes 0 to 79 as messages show them. The custom C type and the
// SQL no-type are named elsewhere.
const wchar_t* const DISPLAY_NAMES[ZOV_SQL_NOTYPE] = {
    L"SQL_C_CHAR", L"SQL_C_BIT", L"SQL_C_WCHAR", L"SQL_C_BINARY", L"SQL_C_NUMERIC", L"SQL_C_STINYINT",
    L"SQL_C_UTINYINT", L"SQL_C_TINYINT", L"SQL_C_SBIGINT", L"SQL_C_UBIGINT", L"SQL_C_SSHORT",
    L"SQL_C_USHORT", L"SQL_C_SHORT", L"SQL_C_SLONG", L"SQL_C_ULONG", L"SQL_C_LONG", L"SQL_C_FLOAT",
    L"SQL_C_DOUBLE", L"SQL_C_TYPE_DATE", L"SQL_C_TYPE_TIME", L"SQL_C_TYPE_TIMESTAMP",
    L"SQL_C_INTERVAL_DAY", L"SQL_C_INTERVAL_DAY_TO_HOUR", L"SQL_C_INTERVAL_DAY_TO_MINUTE",
    L"SQL_C_INTERVAL_DAY_TO_SECOND", L"SQL_C_INTERVAL_HOUR", L"SQL_C_INTERVAL_HOUR_TO_MINUTE",
    L"SQL_C_INTERVAL_HOUR_TO_SECOND", L"SQL_C_INTERVAL_MINUTE", L"SQL_C_INTERVAL_MINUTE_TO_SECOND",
    L"SQL_C_INTERVAL_MONTH", L"SQL_C_INTERVAL_SECOND", L"SQL_C_INTERVAL_YEAR",
    L"SQL_C_INTERVAL_YEAR_TO_MONTH", L"SQL_C_GUID", L"SQL_C_DEFAULT", L"SQL_C_XML",
    nullptr, // custom C type
    L"UNKNOWN",
    L"SQL_CHAR", L"SQL_VARCHAR", L"SQL_LONGVARCHAR", L"SQL_WCHAR", L"SQL_WVARCHAR",
    L"SQL_WLONGVARCHAR", L"SQL_BIT", L"SQL_BINARY", L"SQL_VARBINARY", L"SQL_LONGVARBINARY",
    L"SQL_NUMERIC", L"SQL_DECIMAL", L"SQL_TINYINT", L"SQL_TINYINT", L"SQL_SMALLINT", L"SQL_SMALLINT",
    L"SQL_INTEGER", L"SQL_INTEGER", L"SQL_BIGINT", L"SQL_BIGINT", L"SQL_REAL", L"SQL_FLOAT",
    L"SQL_DOUBLE", L"SQL_TYPE_DATE", L"SQL_TYPE_TIME", L"SQL_TYPE_TIMESTAMP", L"SQL_INTERVAL_DAY",
    L"SQL_INTERVAL_DAY_TO_HOUR", L"SQL_INTERVAL_DAY_TO_MINUTE", L"SQL_INTERVAL_DAY_TO_SECOND",
    L"SQL_INTERVAL_HOUR", L"SQL_INTERVAL_HOUR_TO_MINUTE", L"SQL_INTERVAL_HOUR_TO_SECOND",
    L"SQL_INTERVAL_MINUTE", L"SQL_INTERVAL_MINUTE_TO_SECOND", L"SQL_INTERVAL_MONTH",
    L"SQL_INTERVAL_SECOND", L"SQL_INTERVAL_YEAR", L"SQL_INTERVAL_YEAR_TO_MONTH", L"SQL_GUID",
};

} // namespace

// The tables above are constant-initialised, so they are ready before constructors of static
// objects run, whatever the order of the source files.
const TypeConversionInfo TypeConversionInfo::s_instance;

// Answers from the map for codes between SQL_GUID and 113 and leaves the others to the custom type
// utilities. A code inside that range without an entry, such as 0, is refused without asking them.
bool TypeConversionInfo::IsSupportedSQLType(int16_t in_sqlType) const
{
    // SQL_GUID (-11) is the lowest SQL code listed. The map reaches down to -28 only for the C
    // codes, so -12 and below count as possible custom SQL types.
    if ((SQL_GUID <= in_sqlType) && (in_sqlType <= MAX_CODE))
    {
        return ZOV_SQL_NOTYPE != SQL_CODE_MAP[in_sqlType + CODE_OFFSET];
    }
    // Reached for instance with -12 or 114, the first codes beyond either end of the range.
    return SqlDataTypeUtilities::GetInstance().IsSupportedCustomType(in_sqlType);
}

// Splits the codes into three groups: above 0x3FFF the custom type utilities decide, from -28 to
// 113 the map decides, and the rest are unsupported.
bool TypeConversionInfo::IsSupportedCType(int16_t in_cType) const
{
    // 0x3FFF itself is not custom: it fails the map range as well and ends at false. The first
    // custom candidate is 0x4000.
    if (in_cType > 0x3FFF)
    {
        return SqlCDataTypeUtilities::GetInstance().IsSupportedCustomType(in_cType);
    }
    // This check must come before the subscript, since a code such as -29 would give index -1.
    if ((MIN_CODE <= in_cType) && (in_cType <= MAX_CODE))
    {
        // SQL_C_DEFAULT (99) has an entry and so counts as supported, although it stands for a
        // choice made from the SQL type.
        return ZOV_SQL_NOTYPE != C_CODE_MAP[in_cType + CODE_OFFSET];
    }
    return false;
}

// Looks up the ODBC code and returns 0 both for a value outside the table and for types whose slot
// holds 0, such as the SQL interval types.
int16_t TypeConversionInfo::GetSqlTypeForZOVType(ZOVType in_type) const
{
    if ((in_type < 0) || (in_type >= ZOV_SQL_NOTYPE))
    {
        return 0;
    }
    // The sign is lost here: the signed and unsigned variants of an integer SQL type give the same
    // code, for example SQL_TINYINT for both.
    return ODBC_CODE_OF_TYPE[in_type];
}

// Only SQL types have a default. A C type or ZOV_SQL_NOTYPE raises InvalidArgumentException, so
// callers must sort those out first.
ZOVType TypeConversionInfo::GetCDefaultType(ZOVType in_srcZOVType) const
{
    if ((in_srcZOVType < ZOV_SQL_CHAR) || (in_srcZOVType >= ZOV_SQL_NOTYPE))
    {
        std::vector<varav_wstring> params;
        params.push_back(varav_wstring(L"in_srcZOVType"));
        params.push_back(varav_wstring(L"TypedDataWrapper/TypeConversionInfo"));
        params.push_back(NumberConverter::ConvertIntNativeToWString(__LINE__));
        throw InvalidArgumentException(SupportError(SI_ERR_INVALID_ARGUMENT_PARAM), params);
    }
    // The table starts at ZOV_SQL_CHAR (39), hence the subtraction: ZOV_SQL_CHAR reads slot 0, and
    // ZOV_SQL_NUMERIC reads slot 10, which holds ZOV_C_CHAR.
    return DEFAULT_C_TYPE[in_srcZOVType - ZOV_SQL_CHAR];
}

// Custom and untyped metadata are handled first because their names come from the metadata, not
// from the table. The pointer is used at once and must not be null.
varav_wstring TypeConversionInfo::GetNameStringForTypeMetadata(const TypeMetadata* in_metadata) const
{
    const ZOVType type = in_metadata->GetZOVType();
    if (ZOV_C_CUSTOM == type)
    {
        // The cast is unchecked: it relies on ZOV_C_CUSTOM being reported only by SqlCTypeMetadata
        // objects.
        const SqlCTypeMetadata* cMetadata = static_cast<const SqlCTypeMetadata*>(in_metadata);
        return SqlCDataTypeUtilities::GetInstance().GetStringForCType(cMetadata->GetCType());
    }
    if (ZOV_SQL_NOTYPE == type)
    {
        // Likewise unchecked: metadata that reports ZOV_SQL_NOTYPE has to be a SqlTypeMetadata.
        const SqlTypeMetadata* sqlMetadata = static_cast<const SqlTypeMetadata*>(in_metadata);
        // A nonzero user data type means that the metadata carries its own type name; with 0 there
        // is just the fixed text below.
        if (0 != sqlMetadata->GetUserDataType())
        {
            return sqlMetadata->GetTypeName();
        }
        return varav_wstring(L"SQL_NOTYPE");
    }
    // ZOV_SQL_NOTYPE has already returned above, so what passes this check is 0 to 78, exactly the
    // slots of DISPLAY_NAMES.
    if ((type < 0) || (type > ZOV_SQL_NOTYPE))
    {
        return TN_UNKNOWN();
    }
    // The null slot of the custom C type cannot be read here, as that type returned at the top.
    return varav_wstring(DISPLAY_NAMES[type]);
}

// Custom codes are not resolved here: a code that IsSupportedSQLType accepts through the utilities
// still gives ZOV_SQL_NOTYPE.
ZOVType TypeConversionInfo::GetZOVTypeForSqlCode(int16_t in_sqlType) const
{
    if ((in_sqlType < MIN_CODE) || (in_sqlType > MAX_CODE))
    {
        return ZOV_SQL_NOTYPE;
    }
    return SQL_CODE_MAP[in_sqlType + CODE_OFFSET];
}

// Works like GetZOVTypeForSqlCode on the C map. Plain SQL_C_LONG and SQL_C_SLONG both give
// ZOV_C_SLONG, so the result does not tell which of them was passed.
ZOVType TypeConversionInfo::GetZOVTypeForCCode(int16_t in_cType) const
{
    if ((in_cType < MIN_CODE) || (in_cType > MAX_CODE))
    {
        return ZOV_SQL_NOTYPE;
    }
    return C_CODE_MAP[in_cType + CODE_OFFSET];
}

} // namespace Support
} // namespace Varav
