/*
 * Builds the description of a C type and restores its defaults. Creation makes a bare
 * SqlCTypeMetadata and hands it to ResetTypeDefaults, which copies one row of a constant table
 * into it; the same method serves callers that reuse an object, such as SqlCData. Codes above the
 * standard range go to the custom hooks, which throw in this class. GetInstance prefers a factory
 * installed through SingletonWrapperT over the built-in one.
 */
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"

#include "Support/InvalidArgumentException.h"
#include "Support/InvalidOperationException.h"
#include "Support/NumberConverter.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/varav_wstring.h"

#include <sqlext.h>

#include <string>
#include <vector>

namespace Varav
{
namespace Support
{

namespace
{

// Codes above this are driver-defined.
constexpr int16_t MAX_STANDARD_C_TYPE = 0x3FFF;

// One bit per category lets a row combine them: F_DATETIME with F_TIME is 8 + 128 = 136. F_WIDE is
// 256, so the set needs more than eight bits.
enum CategoryFlag : uint16_t
{
    F_NONE = 0,
    F_APPROXIMATE = 1 << 0,
    F_BINARY = 1 << 1,
    F_CHARACTER = 1 << 2,
    F_DATETIME = 1 << 3,
    F_EXACT = 1 << 4,
    F_INTEGER = 1 << 5,
    F_INTERVAL = 1 << 6,
    F_TIME = 1 << 7,
    F_WIDE = 1 << 8
};

// The defaults of one standard C type. Capacities are the sizes of the ODBC C structures and
// scalars; a variable-length type has none.
struct StandardCType
{
    // The lookup key. Two keys may share one ZOVType, as SQL_C_LONG and SQL_C_SLONG do.
    int16_t cType;
    ZOVType type;
    bool isFixed;
    int32_t capacity;
    int16_t precision;
    int16_t scale;
    // For interval types this is the precision of the leading field, 2 digits by default, not a
    // length.
    uint32_t length;
    int32_t radix;
    uint16_t flags;
};

constexpr int32_t NUMERIC_STRUCT_SIZE = 19;
constexpr int32_t DATE_STRUCT_SIZE = 6;
constexpr int32_t TIME_STRUCT_SIZE = 6;
// Six 2-byte fields from year to second, then a 4-byte fraction: 12 + 4 = 16.
constexpr int32_t TIMESTAMP_STRUCT_SIZE = 16;
// A 4-byte type, a 2-byte sign, 2 bytes of padding and five 4-byte fields: 4 + 2 + 2 + 20 = 28.
constexpr int32_t INTERVAL_STRUCT_SIZE = 28;
constexpr int32_t GUID_SIZE = 16;

// Values are matched to StandardCType by position, so reordering its fields would shift them.
// SQL_C_DOUBLE, for example, is fixed, takes 8 bytes and has a precision of 53 counted in bits,
// hence radix 2; SQL_C_NUMERIC counts 38 decimal digits with radix 10. Wide text has only F_WIDE,
// so it does not count as F_CHARACTER.
constexpr StandardCType STANDARD_C_TYPES[] = {
    {SQL_C_CHAR, ZOV_C_CHAR, false, 0, 1, 0, 1, 0, F_CHARACTER},
    {SQL_C_WCHAR, ZOV_C_WCHAR, false, 0, 0, 0, 0, 0, F_WIDE},
    {SQL_C_BINARY, ZOV_C_BINARY, false, 0, 1, 0, 1, 0, F_BINARY},
    {SQL_C_BIT, ZOV_C_BIT, true, 1, 0, 0, 0, 0, F_NONE},
    {SQL_C_NUMERIC, ZOV_C_NUMERIC, true, NUMERIC_STRUCT_SIZE, 38, 0, 38, 10, F_EXACT},
    // SQL_C_TINYINT is signed, as ODBC defines it.
    {SQL_C_STINYINT, ZOV_C_STINYINT, true, 1, 0, 0, 0, 0, F_INTEGER},
    {SQL_C_TINYINT, ZOV_C_STINYINT, true, 1, 0, 0, 0, 0, F_INTEGER},
    {SQL_C_UTINYINT, ZOV_C_UTINYINT, true, 1, 0, 0, 0, 0, F_INTEGER},
    {SQL_C_SBIGINT, ZOV_C_SBIGINT, true, 8, 0, 0, 0, 0, F_INTEGER},
    {SQL_C_UBIGINT, ZOV_C_UBIGINT, true, 8, 0, 0, 0, 0, F_INTEGER},
    {SQL_C_SSHORT, ZOV_C_SSHORT, true, 2, 0, 0, 0, 0, F_INTEGER},
    {SQL_C_SHORT, ZOV_C_SSHORT, true, 2, 0, 0, 0, 0, F_INTEGER},
    {SQL_C_USHORT, ZOV_C_USHORT, true, 2, 0, 0, 0, 0, F_INTEGER},
    {SQL_C_SLONG, ZOV_C_SLONG, true, 4, 0, 0, 0, 0, F_INTEGER},
    {SQL_C_LONG, ZOV_C_SLONG, true, 4, 0, 0, 0, 0, F_INTEGER},
    {SQL_C_ULONG, ZOV_C_ULONG, true, 4, 0, 0, 0, 0, F_INTEGER},
    {SQL_C_FLOAT, ZOV_C_FLOAT, true, 4, 24, 0, 24, 2, F_APPROXIMATE},
    {SQL_C_DOUBLE, ZOV_C_DOUBLE, true, 8, 53, 0, 53, 2, F_APPROXIMATE},
    {SQL_C_TYPE_DATE, ZOV_C_TYPE_DATE, true, DATE_STRUCT_SIZE, 0, 0, 0, 0, F_DATETIME},
    {SQL_C_DATE, ZOV_C_TYPE_DATE, true, DATE_STRUCT_SIZE, 0, 0, 0, 0, F_DATETIME},
    {SQL_C_TYPE_TIME, ZOV_C_TYPE_TIME, true, TIME_STRUCT_SIZE, 0, 0, 0, 0, F_DATETIME | F_TIME},
    {SQL_C_TIME, ZOV_C_TYPE_TIME, true, TIME_STRUCT_SIZE, 0, 0, 0, 0, F_DATETIME | F_TIME},
    {SQL_C_TYPE_TIMESTAMP, ZOV_C_TYPE_TIMESTAMP, true, TIMESTAMP_STRUCT_SIZE, 6, 6, 0, 0, F_DATETIME | F_TIME},
    {SQL_C_TIMESTAMP, ZOV_C_TYPE_TIMESTAMP, true, TIMESTAMP_STRUCT_SIZE, 6, 6, 0, 0, F_DATETIME | F_TIME},
    // An SQLGUID is always 16 bytes, whatever buffer length the application gives.
    {SQL_C_GUID, ZOV_C_GUID, true, GUID_SIZE, 16, 0, 16, 0, F_NONE},
    {SQL_C_DEFAULT, ZOV_C_DEFAULT, false, 0, 0, 0, 0, 0, F_NONE},
    {SQL_C_INTERVAL_YEAR, ZOV_C_INTERVAL_YEAR, true, INTERVAL_STRUCT_SIZE, 0, 0, 2, 0, F_INTERVAL},
    {SQL_C_INTERVAL_MONTH, ZOV_C_INTERVAL_MONTH, true, INTERVAL_STRUCT_SIZE, 0, 0, 2, 0, F_INTERVAL},
    {SQL_C_INTERVAL_DAY, ZOV_C_INTERVAL_DAY, true, INTERVAL_STRUCT_SIZE, 0, 0, 2, 0, F_INTERVAL},
    {SQL_C_INTERVAL_HOUR, ZOV_C_INTERVAL_HOUR, true, INTERVAL_STRUCT_SIZE, 0, 0, 2, 0, F_INTERVAL},
    {SQL_C_INTERVAL_MINUTE, ZOV_C_INTERVAL_MINUTE, true, INTERVAL_STRUCT_SIZE, 0, 0, 2, 0, F_INTERVAL},
    {SQL_C_INTERVAL_SECOND, ZOV_C_INTERVAL_SECOND, true, INTERVAL_STRUCT_SIZE, 6, 6, 2, 0, F_INTERVAL},
    {SQL_C_INTERVAL_YEAR_TO_MONTH, ZOV_C_INTERVAL_YEAR_TO_MONTH, true, INTERVAL_STRUCT_SIZE, 0, 0, 2, 0, F_INTERVAL},
    {SQL_C_INTERVAL_DAY_TO_HOUR, ZOV_C_INTERVAL_DAY_TO_HOUR, true, INTERVAL_STRUCT_SIZE, 0, 0, 2, 0, F_INTERVAL},
    {SQL_C_INTERVAL_DAY_TO_MINUTE, ZOV_C_INTERVAL_DAY_TO_MINUTE, true, INTERVAL_STRUCT_SIZE, 0, 0, 2, 0,
     F_INTERVAL},
    {SQL_C_INTERVAL_DAY_TO_SECOND, ZOV_C_INTERVAL_DAY_TO_SECOND, true, INTERVAL_STRUCT_SIZE, 6, 6, 2, 0,
     F_INTERVAL},
    {SQL_C_INTERVAL_HOUR_TO_MINUTE, ZOV_C_INTERVAL_HOUR_TO_MINUTE, true, INTERVAL_STRUCT_SIZE, 0, 0, 2, 0,
     F_INTERVAL},
    {SQL_C_INTERVAL_HOUR_TO_SECOND, ZOV_C_INTERVAL_HOUR_TO_SECOND, true, INTERVAL_STRUCT_SIZE, 6, 6, 2, 0,
     F_INTERVAL},
    {SQL_C_INTERVAL_MINUTE_TO_SECOND, ZOV_C_INTERVAL_MINUTE_TO_SECOND, true, INTERVAL_STRUCT_SIZE, 6, 6, 2, 0,
     F_INTERVAL},
};

// Scans the table in order and returns a pointer into it, or null if the code has no row. The
// table has static lifetime, so the pointer stays valid and must not be freed.
const StandardCType* FindStandardCType(int16_t in_cType)
{
    for (const StandardCType& type : STANDARD_C_TYPES)
    {
        if (type.cType == in_cType)
        {
            return &type;
        }
    }
    return nullptr;
}

// The caller passes its own line so that the error points to the refused operation, not to this
// helper.
[[noreturn]] void ThrowInvalidOperation(const wchar_t* in_operation, int in_line)
{
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring(in_operation));
    params.push_back(varav_wstring(L"TypedDataWrapper/SqlCTypeMetadataFactory"));
    params.push_back(NumberConverter::ConvertIntNativeToWString(in_line));
    throw InvalidOperationException(SupportError(SI_ERR_INVALID_OPERATION), params);
}

} // namespace

SqlCTypeMetadataFactory& SqlCTypeMetadataFactory::GetInstance()
{
    SqlCTypeMetadataFactory* installed = SingletonWrapperT<SqlCTypeMetadataFactory>::s_instance;
    if (nullptr != installed)
    {
        return *installed;
    }
    static SqlCTypeMetadataFactory s_builtIn;
    return s_builtIn;
}

void SqlCTypeMetadataFactory::ResetCustomTypeDefaults(SqlCTypeMetadata&)
{
    ThrowInvalidOperation(L"SqlCTypeMetadataFactory::ResetCustomTypeDefaults", __LINE__);
}

AutoPtr<SqlCTypeMetadata> SqlCTypeMetadataFactory::CreateNewCustomSqlCTypeMetadata(int16_t)
{
    ThrowInvalidOperation(L"SqlCTypeMetadataFactory::CreateNewCustomSqlCTypeMetadata", __LINE__);
}

AutoPtr<SqlCTypeMetadata> SqlCTypeMetadataFactory::CreateNewSqlCTypeMetadata(int16_t in_cType)
{
    // Both tests must hold for the custom path. With the built-in utilities 0x4000 is above the
    // limit but unsupported, so it continues below, reaches ResetCustomTypeDefaults through
    // ResetTypeDefaults and, with this class's hook, ends in an exception.
    if ((in_cType > MAX_STANDARD_C_TYPE) && SqlCDataTypeUtilities::GetInstance().IsSupportedCustomType(in_cType))
    {
        return CreateNewCustomSqlCTypeMetadata(in_cType);
    }
    AutoPtr<SqlCTypeMetadata> metadata(new SqlCTypeMetadata(in_cType));
    // The constructor does not apply the table row, so a new object must pass through here before
    // it is returned.
    ResetTypeDefaults(*metadata);
    return metadata;
}

SqlCTypeMetadata& SqlCTypeMetadataFactory::ResetTypeDefaults(SqlCTypeMetadata& io_metadata)
{
    const int16_t cType = io_metadata.GetCType();
    // No support check is made here: any code above 0x3FFF goes to the custom hook, with its
    // category flags already cleared.
    if (cType > MAX_STANDARD_C_TYPE)
    {
        io_metadata.ClearCategoryFlags();
        ResetCustomTypeDefaults(io_metadata);
        return io_metadata;
    }

    const StandardCType* type = FindStandardCType(cType);
    // The lookup comes before any write, so a code without a row throws and leaves the metadata as
    // it was.
    if (nullptr == type)
    {
        std::vector<varav_wstring> params;
        params.push_back(varav_wstring(L"io_typeMetadata"));
        params.push_back(varav_wstring(L"TypedDataWrapper/SqlCTypeMetadataFactory"));
        params.push_back(NumberConverter::ConvertIntNativeToWString(__LINE__));
        throw InvalidArgumentException(SupportError(SI_ERR_INVALID_ARGUMENT_PARAM), params);
    }

    io_metadata.ClearCategoryFlags();
    // Narrow application text is in the application's encoding; every other C type, wide
    // text included, follows the driver manager.
    io_metadata.SetEncoding((SQL_C_CHAR == cType) ? varav_wstring::s_appCharEncoding
                                                  : varav_wstring::s_driverManagerEncoding);
    io_metadata.SetZOVType(type->type);
    // Assigned separately because SetFixedCapacity would also mark the type as fixed, which is
    // wrong for rows such as SQL_C_CHAR.
    io_metadata.m_isFixed = type->isFixed;
    io_metadata.m_fixedCapacity = type->capacity;
    io_metadata.m_precision = type->precision;
    io_metadata.m_scale = type->scale;
    io_metadata.m_lengthOrIntervalPrecision = type->length;
    io_metadata.SetNumPrecRadix(type->radix);

    const uint16_t flags = type->flags;
    // Each test isolates one bit. For SQL_C_TYPE_TIME the flags are 136, so masking with 8 and
    // with 128 gives true for datetime and time, and the other categories get false.
    io_metadata.SetIsApproximateNumericType(0 != (flags & F_APPROXIMATE));
    io_metadata.SetIsBinaryType(0 != (flags & F_BINARY));
    io_metadata.SetIsCharacterType(0 != (flags & F_CHARACTER));
    io_metadata.SetIsDateTimeType(0 != (flags & F_DATETIME));
    io_metadata.SetIsExactNumericType(0 != (flags & F_EXACT));
    io_metadata.SetIsIntegerType(0 != (flags & F_INTEGER));
    io_metadata.SetIsIntervalType(0 != (flags & F_INTERVAL));
    io_metadata.SetIsTimeType(0 != (flags & F_TIME));
    io_metadata.SetIsWideCharacterType(0 != (flags & F_WIDE));
    return io_metadata;
}

} // namespace Support
} // namespace Varav
