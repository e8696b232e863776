/*
 * Answers questions about ODBC C type codes: which family a code belongs to, whether it needs a
 * precision, and what it is called in text. The answers depend only on the code passed in.
 * GetInstance prefers an instance installed through SingletonWrapperT and otherwise supplies a
 * built-in one, which recognises no custom types. SqlCTypeMetadata and its factory query it while
 * metadata is being built.
 */
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"

#include "Support/NumberConverter.h"
#include "Support/SingletonWrapperT.h"

#include <sqlext.h>

#include <string>

namespace Varav
{
namespace Support
{

namespace
{

// Pairs a code with its display text; the names are string literals, so the pointers stay valid
// for the life of the program.
struct NamedCType
{
    int16_t code;
    const wchar_t* name;
};

// SQL_C_GUID and SQL_C_DEFAULT have no name here: they are shown as their codes.
constexpr NamedCType C_TYPE_NAMES[] = {
    {SQL_C_CHAR, L"SQL_C_CHAR"},
    {SQL_C_NUMERIC, L"SQL_C_NUMERIC"},
    {SQL_C_LONG, L"SQL_C_LONG"},
    {SQL_C_SHORT, L"SQL_C_SHORT"},
    {SQL_C_FLOAT, L"SQL_C_FLOAT"},
    {SQL_C_DOUBLE, L"SQL_C_DOUBLE"},
    {SQL_C_DATE, L"SQL_C_DATE"},
    {SQL_C_TIME, L"SQL_C_TIME"},
    {SQL_C_TIMESTAMP, L"SQL_C_TIMESTAMP"},
    {SQL_C_TYPE_DATE, L"SQL_C_TYPE_DATE"},
    {SQL_C_TYPE_TIME, L"SQL_C_TYPE_TIME"},
    {SQL_C_TYPE_TIMESTAMP, L"SQL_C_TYPE_TIMESTAMP"},
    {SQL_C_INTERVAL_YEAR, L"SQL_C_INTERVAL_YEAR"},
    {SQL_C_INTERVAL_MONTH, L"SQL_C_INTERVAL_MONTH"},
    {SQL_C_INTERVAL_DAY, L"SQL_C_INTERVAL_DAY"},
    {SQL_C_INTERVAL_HOUR, L"SQL_C_INTERVAL_HOUR"},
    {SQL_C_INTERVAL_MINUTE, L"SQL_C_INTERVAL_MINUTE"},
    {SQL_C_INTERVAL_SECOND, L"SQL_C_INTERVAL_SECOND"},
    {SQL_C_INTERVAL_YEAR_TO_MONTH, L"SQL_C_INTERVAL_YEAR_TO_MONTH"},
    {SQL_C_INTERVAL_DAY_TO_HOUR, L"SQL_C_INTERVAL_DAY_TO_HOUR"},
    {SQL_C_INTERVAL_DAY_TO_MINUTE, L"SQL_C_INTERVAL_DAY_TO_MINUTE"},
    {SQL_C_INTERVAL_DAY_TO_SECOND, L"SQL_C_INTERVAL_DAY_TO_SECOND"},
    {SQL_C_INTERVAL_HOUR_TO_MINUTE, L"SQL_C_INTERVAL_HOUR_TO_MINUTE"},
    {SQL_C_INTERVAL_HOUR_TO_SECOND, L"SQL_C_INTERVAL_HOUR_TO_SECOND"},
    {SQL_C_INTERVAL_MINUTE_TO_SECOND, L"SQL_C_INTERVAL_MINUTE_TO_SECOND"},
    {SQL_C_UTINYINT, L"SQL_C_UTINYINT"},
    {SQL_C_UBIGINT, L"SQL_C_UBIGINT"},
    {SQL_C_STINYINT, L"SQL_C_STINYINT"},
    {SQL_C_SBIGINT, L"SQL_C_SBIGINT"},
    {SQL_C_ULONG, L"SQL_C_ULONG"},
    {SQL_C_USHORT, L"SQL_C_USHORT"},
    {SQL_C_SLONG, L"SQL_C_SLONG"},
    {SQL_C_SSHORT, L"SQL_C_SSHORT"},
    {SQL_C_WCHAR, L"SQL_C_WCHAR"},
    {SQL_C_BIT, L"SQL_C_BIT"},
    {SQL_C_TINYINT, L"SQL_C_TINYINT"},
    {SQL_C_BINARY, L"SQL_C_BINARY"},
};

} // namespace

SqlCDataTypeUtilities::~SqlCDataTypeUtilities() {}

SqlCDataTypeUtilities& SqlCDataTypeUtilities::GetInstance()
{
    // Read on every call, so an instance installed later takes over from the built-in one,
    // although references already handed out still point to the old object.
    SqlCDataTypeUtilities* installed = SingletonWrapperT<SqlCDataTypeUtilities>::s_instance;
    if (nullptr != installed)
    {
        return *installed;
    }
    // Created on the first call that finds nothing installed; the language makes this
    // initialisation run once even with several threads.
    static SqlCDataTypeUtilities s_builtIn;
    return s_builtIn;
}

bool SqlCDataTypeUtilities::IsCharacterOrBinaryType(int16_t in_cType) const
{
    return (SQL_C_CHAR == in_cType) || (SQL_C_WCHAR == in_cType) || (SQL_C_BINARY == in_cType);
}

bool SqlCDataTypeUtilities::IsApproximateNumericType(int16_t in_cType) const
{
    return (SQL_C_FLOAT == in_cType) || (SQL_C_DOUBLE == in_cType);
}

bool SqlCDataTypeUtilities::IsExactNumericType(int16_t in_cType) const
{
    // Integer codes are left out although they are exact, because IsIntegerType covers them.
    return SQL_C_NUMERIC == in_cType;
}

bool SqlCDataTypeUtilities::IsDatetimeType(int16_t in_cType) const
{
    // Timestamps are accepted through IsTimeType, so a code added there counts as a datetime too.
    return (SQL_C_TYPE_DATE == in_cType) || (SQL_C_TYPE_TIME == in_cType) || IsTimeType(in_cType);
}

bool SqlCDataTypeUtilities::IsIntegerType(int16_t in_cType) const
{
    switch (in_cType)
    {
    case SQL_C_LONG:
    case SQL_C_SHORT:
    case SQL_C_TINYINT:
    case SQL_C_SSHORT:
    case SQL_C_SLONG:
    case SQL_C_USHORT:
    case SQL_C_ULONG:
    case SQL_C_SBIGINT:
    case SQL_C_STINYINT:
    case SQL_C_UBIGINT:
    case SQL_C_UTINYINT:
        return true;
    default:
        return false;
    }
}

bool SqlCDataTypeUtilities::IsIntervalType(int16_t in_cType) const
{
    // Relies on ODBC giving the interval codes one unbroken range, 101 to 113, so
    // SQL_C_INTERVAL_DAY at 103 passes without being listed.
    return (SQL_C_INTERVAL_YEAR <= in_cType) && (in_cType <= SQL_C_INTERVAL_MINUTE_TO_SECOND);
}

bool SqlCDataTypeUtilities::IsSupportedCustomType(int16_t) const
{
    return false;
}

bool SqlCDataTypeUtilities::IsSupportedCustomMetadataField(int16_t, int16_t) const
{
    return false;
}

AttributeType SqlCDataTypeUtilities::GetCustomMetadataFieldType(int16_t) const
{
    // The same type comes back for any field, so this is no sign that a field is supported;
    // IsSupportedCustomMetadataField decides that.
    return ATTR_UINT32;
}

bool SqlCDataTypeUtilities::IsTimeType(int16_t in_cType) const
{
    return (SQL_C_TIME == in_cType) || (SQL_C_TIMESTAMP == in_cType) || (SQL_C_TYPE_TIME == in_cType) ||
           (SQL_C_TYPE_TIMESTAMP == in_cType);
}

varav_wstring SqlCDataTypeUtilities::GetStringForCType(int16_t in_cType) const
{
    for (const NamedCType& type : C_TYPE_NAMES)
    {
        if (type.code == in_cType)
        {
            return varav_wstring(type.name);
        }
    }
    // Codes without a table entry become decimal text, so SQL_C_GUID, which is -11, is shown as
    // "-11".
    return NumberConverter::ConvertIntNativeToWString(in_cType);
}

bool SqlCDataTypeUtilities::RequiresPrecision(int16_t in_cType) const
{
    switch (in_cType)
    {
    case SQL_C_CHAR:
    case SQL_C_LONG:
    case SQL_C_SHORT:
    case SQL_C_DATE:
    case SQL_C_TYPE_DATE:
    case SQL_C_DEFAULT:
    case SQL_C_UTINYINT:
    case SQL_C_UBIGINT:
    case SQL_C_STINYINT:
    case SQL_C_SBIGINT:
    case SQL_C_ULONG:
    case SQL_C_USHORT:
    case SQL_C_SLONG:
    case SQL_C_SSHORT:
    case SQL_C_WCHAR:
    case SQL_C_TINYINT:
    case SQL_C_BINARY:
        return false;
    // Needing a precision is the default answer: SQL_C_NUMERIC and SQL_C_TYPE_TIMESTAMP arrive
    // here, and so does an unknown code. A new type that needs none must be added to the list
    // above.
    default:
        return true;
    }
}

} // namespace Support
} // namespace Varav
