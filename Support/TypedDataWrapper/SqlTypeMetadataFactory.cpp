/*
 * Builds, resets and re-signs SQL type descriptions from one table of standard types, looked up by
 * SQL type code. Creating, setting defaults and changing the sign each try a custom hook first and
 * take the standard path when the hook declines, as the ones here do. The standard path finds the
 * row, copies its fields and flags, attaches a shared block of texts, then applies the sign or
 * computes the interval sizes. Setting defaults on an existing description also saves some of its
 * old values and puts them back, depending on the type.
 */
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "Support/NumberConverter.h"
#include "Support/SingletonWrapperT.h"
#include "Support/SupportException.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"
#include "Support/TypedDataWrapper/TypedDataWrapperConstants.h"

#include <sqlext.h>

#include <string>
#include <vector>

namespace Varav
{
namespace Support
{

namespace
{

// The table stores function addresses rather than strings, so building it reads no string that
// might not be constructed yet. A null pointer means the type has no such text.
typedef const varav_wstring& (*TextFn)();

// One bit per category, so a row can combine them: SQL_LONGVARCHAR has F_CHARACTER | F_LONG, which
// is 4 + 128 = 132.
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
    F_LONG = 1 << 7,
    F_TIME = 1 << 8,
    F_WIDE = 1 << 9
};

// The defaults of one standard SQL type. For the integer types the sign-dependent fields
// (type code, display size, local name and, for BIGINT, column size and precision) are set
// by the sign change; for the intervals the column and display sizes are computed.
struct StandardType
{
    // The lookup key. Codes must be unique, since the search stops at the first match.
    int16_t sqlType;
    // Several codes may share one value: SQL_DATE and SQL_TYPE_DATE have separate rows but both
    // give ZOV_SQL_TYPE_DATE.
    ZOVType type;
    TextFn typeName;
    TextFn localTypeName;
    // Left at 0 for character, binary and exact numeric types, where GetColumnSize works from the
    // length or the precision instead.
    uint32_t columnSize;
    uint32_t displaySize;
    // For the exact numerics 40 is the precision 38 plus 2, the same sum that SetPrecision makes
    // when the precision changes.
    uint32_t octetLength;
    // Counted in units of the radix: 10 decimal digits for SQL_INTEGER, but 53 binary digits for
    // SQL_DOUBLE. For timestamps and intervals with seconds it is the digits of the fraction.
    int16_t precision;
    int16_t scale;
    // For intervals this is the precision of the leading field, 2 in every interval row.
    uint32_t length;
    int32_t radix;
    TextFn createParams;
    TextFn literalPrefix;
    TextFn literalSuffix;
    // Used for non-integer types only; the integer types take their sign from the caller.
    bool isUnsigned;
    uint16_t flags;
    // Ownership as the caller asks (character and binary types) rather than always owned.
    bool keepsAskedOwnership;
};

// A row's position is also its index in StandardTexts, which sizes itself from this table, so a
// new row needs no entry there. A new integer type does need more: IsIntegerCode,
// SignedLocalTypeName and SetStandardTypeSign each list the four integer codes.
const StandardType STANDARD_TYPES[] = {
    {SQL_CHAR, ZOV_SQL_CHAR, &TN_CHAR, &LTN_CHAR, 0, 0, 0, 1, 0, 1, 0, &CP_LENGTH, &SINGLE_QUOTE_WSTR,
     &SINGLE_QUOTE_WSTR, true, F_CHARACTER, true},
    {SQL_VARCHAR, ZOV_SQL_VARCHAR, &TN_VARCHAR, &LTN_VARCHAR, 0, 0, 0, 1, 0, 1, 0, &CP_LENGTH,
     &SINGLE_QUOTE_WSTR, &SINGLE_QUOTE_WSTR, true, F_CHARACTER, true},
    {SQL_LONGVARCHAR, ZOV_SQL_LONGVARCHAR, &TN_LONGVARCHAR, &LTN_LONGVARCHAR, 0, 0, 0, 1, 0, 1, 0, &CP_LENGTH,
     &SINGLE_QUOTE_WSTR, &SINGLE_QUOTE_WSTR, true, F_CHARACTER | F_LONG, true},
    {SQL_WCHAR, ZOV_SQL_WCHAR, &TN_WCHAR, &LTN_WCHAR, 0, 0, 0, 0, 0, 0, 0, &CP_MAX_LENGTH, &SINGLE_QUOTE_WSTR,
     &SINGLE_QUOTE_WSTR, true, F_WIDE, true},
    {SQL_WVARCHAR, ZOV_SQL_WVARCHAR, &TN_WVARCHAR, &LTN_WVARCHAR, 0, 0, 0, 0, 0, 0, 0, &CP_LENGTH,
     &SINGLE_QUOTE_WSTR, &SINGLE_QUOTE_WSTR, true, F_WIDE, true},
    {SQL_WLONGVARCHAR, ZOV_SQL_WLONGVARCHAR, &TN_WLONGVARCHAR, &LTN_WLONGVARCHAR, 0, 0, 0, 0, 0, 0, 0,
     &CP_LENGTH, &SINGLE_QUOTE_WSTR, &SINGLE_QUOTE_WSTR, true, F_WIDE | F_LONG, true},
    {SQL_BIT, ZOV_SQL_BIT, &TN_BIT, &LTN_BIT, 1, 1, 1, 1, 0, 1, 0, nullptr, nullptr, nullptr, true, F_NONE, false},
    {SQL_BINARY, ZOV_SQL_BINARY, &TN_BINARY, &LTN_BINARY, 0, 0, 0, 1, 0, 1, 0, &CP_LENGTH,
     &BINARY_LITERAL_PREFIX_WSTR, nullptr, true, F_BINARY, true},
    {SQL_VARBINARY, ZOV_SQL_VARBINARY, &TN_VARBINARY, &LTN_VARBINARY, 0, 0, 0, 1, 0, 1, 0, &CP_LENGTH,
     &BINARY_LITERAL_PREFIX_WSTR, nullptr, true, F_BINARY, true},
    {SQL_LONGVARBINARY, ZOV_SQL_LONGVARBINARY, &TN_LONGVARBINARY, &LTN_LONGVARBINARY, 0, 0, 0, 1, 0, 1, 0,
     &CP_LENGTH, &BINARY_LITERAL_PREFIX_WSTR, nullptr, true, F_BINARY | F_LONG, true},
    {SQL_NUMERIC, ZOV_SQL_NUMERIC, &TN_NUMERIC, &LTN_NUMERIC, 0, 0, 40, 38, 0, 38, 10, &CP_PREC_SCALE, nullptr,
     nullptr, false, F_EXACT, false},
    {SQL_DECIMAL, ZOV_SQL_DECIMAL, &TN_DECIMAL, &LTN_DECIMAL, 0, 0, 40, 38, 0, 38, 10, &CP_PREC_SCALE, nullptr,
     nullptr, false, F_EXACT, false},
    {SQL_TINYINT, ZOV_SQL_STINYINT, &TN_TINYINT, &LTN_STINYINT, 3, 4, 1, 3, 0, 3, 10, nullptr, nullptr, nullptr,
     false, F_INTEGER, false},
    {SQL_SMALLINT, ZOV_SQL_SSMALLINT, &TN_SMALLINT, &LTN_SSMALLINT, 5, 6, 2, 5, 0, 5, 10, nullptr, nullptr,
     nullptr, false, F_INTEGER, false},
    {SQL_INTEGER, ZOV_SQL_SINTEGER, &TN_INTEGER, &LTN_SINTEGER, 10, 11, 4, 10, 0, 10, 10, nullptr, nullptr,
     nullptr, false, F_INTEGER, false},
    {SQL_BIGINT, ZOV_SQL_SBIGINT, &TN_BIGINT, &LTN_SBIGINT, 19, 20, 20, 19, 0, 19, 10, nullptr, nullptr, nullptr,
     false, F_INTEGER, false},
    {SQL_REAL, ZOV_SQL_REAL, &TN_REAL, &LTN_REAL, 7, 14, 4, 24, 0, 14, 2, nullptr, nullptr, nullptr, false,
     F_APPROXIMATE, false},
    {SQL_FLOAT, ZOV_SQL_FLOAT, &TN_FLOAT, &LTN_FLOAT, 15, 24, 8, 53, 0, 24, 2, nullptr, nullptr, nullptr, false,
     F_APPROXIMATE, false},
    {SQL_DOUBLE, ZOV_SQL_DOUBLE, &TN_DOUBLE, &LTN_DOUBLE, 15, 24, 8, 53, 0, 24, 2, nullptr, nullptr, nullptr,
     false, F_APPROXIMATE, false},
    {SQL_TYPE_DATE, ZOV_SQL_TYPE_DATE, &TN_TYPE_DATE, &LTN_TYPE_DATE, 10, 10, 6, 0, 0, 10, 0, nullptr,
     &SINGLE_QUOTE_WSTR, &SINGLE_QUOTE_WSTR, true, F_DATETIME, false},
    {SQL_DATE, ZOV_SQL_TYPE_DATE, &TN_DATE, &LTN_DATE, 10, 10, 6, 0, 0, 10, 0, nullptr, &SINGLE_QUOTE_WSTR,
     &SINGLE_QUOTE_WSTR, true, F_DATETIME, false},
    {SQL_TYPE_TIME, ZOV_SQL_TYPE_TIME, &TN_TYPE_TIME, &LTN_TYPE_TIME, 8, 8, 6, 0, 0, 8, 0, nullptr,
     &SINGLE_QUOTE_WSTR, &SINGLE_QUOTE_WSTR, true, F_DATETIME | F_TIME, false},
    {SQL_TIME, ZOV_SQL_TYPE_TIME, &TN_TIME, &LTN_TIME, 8, 8, 6, 0, 0, 8, 0, nullptr, &SINGLE_QUOTE_WSTR,
     &SINGLE_QUOTE_WSTR, true, F_DATETIME | F_TIME, false},
    {SQL_TYPE_TIMESTAMP, ZOV_SQL_TYPE_TIMESTAMP, &TN_TYPE_TIMESTAMP, &LTN_TYPE_TIMESTAMP, 26, 26, 16, 6, 0, 26, 0,
     nullptr, &SINGLE_QUOTE_WSTR, &SINGLE_QUOTE_WSTR, true, F_DATETIME | F_TIME, false},
    {SQL_TIMESTAMP, ZOV_SQL_TYPE_TIMESTAMP, &TN_TIMESTAMP, &LTN_TIMESTAMP, 26, 26, 16, 6, 0, 26, 0, nullptr,
     &SINGLE_QUOTE_WSTR, &SINGLE_QUOTE_WSTR, true, F_DATETIME | F_TIME, false},
    {SQL_GUID, ZOV_SQL_GUID, &TN_GUID, &LTN_GUID, 36, 36, 16, 16, 0, 36, 0, nullptr, nullptr, nullptr, true,
     F_NONE, false},
    // A type the driver knows nothing about.
    {0, ZOV_SQL_NOTYPE, nullptr, nullptr, 0, 0, 0, 1, 0, 1, 0, nullptr, nullptr, nullptr, true, F_NONE, false},
#define VARAV_INTERVAL_TYPE(kind, precision)                                                             \
    {SQL_INTERVAL_##kind, ZOV_SQL_INTERVAL_##kind, &TN_INTERVAL_##kind, &LTN_INTERVAL_##kind, 0, 0, 34,       \
     precision, 0, 2, 0, &CP_PRECISION, nullptr, nullptr, true, F_INTERVAL, false},
    VARAV_INTERVAL_TYPE(YEAR, 0) VARAV_INTERVAL_TYPE(MONTH, 0) VARAV_INTERVAL_TYPE(DAY, 0)
    VARAV_INTERVAL_TYPE(HOUR, 0) VARAV_INTERVAL_TYPE(MINUTE, 0) VARAV_INTERVAL_TYPE(SECOND, 6)
    VARAV_INTERVAL_TYPE(YEAR_TO_MONTH, 0) VARAV_INTERVAL_TYPE(DAY_TO_HOUR, 0)
    VARAV_INTERVAL_TYPE(DAY_TO_MINUTE, 0) VARAV_INTERVAL_TYPE(DAY_TO_SECOND, 6)
    VARAV_INTERVAL_TYPE(HOUR_TO_MINUTE, 0) VARAV_INTERVAL_TYPE(HOUR_TO_SECOND, 6)
    VARAV_INTERVAL_TYPE(MINUTE_TO_SECOND, 6)
#undef VARAV_INTERVAL_TYPE
};

// Returns a pointer into the table itself, not to a copy, because StandardTexts::Get works out the
// row number from the address. An unknown code gives null; code 0 has a row and is found.
const StandardType* FindStandardType(int16_t in_sqlType)
{
    for (const StandardType& type : STANDARD_TYPES)
    {
        if (type.sqlType == in_sqlType)
        {
            return &type;
        }
    }
    return nullptr;
}

// Turns a missing text function into the empty string, so callers need no null test.
const varav_wstring& TextOf(TextFn in_text)
{
    return (nullptr == in_text) ? EMPTY_WSTR() : in_text();
}

// These are the codes whose sign the caller chooses; for all others the table decides.
bool IsIntegerCode(int16_t in_sqlType)
{
    return (SQL_TINYINT == in_sqlType) || (SQL_SMALLINT == in_sqlType) || (SQL_INTEGER == in_sqlType) ||
           (SQL_BIGINT == in_sqlType);
}

// The local type name of an integer type of the given sign; null for other types.
const varav_wstring* SignedLocalTypeName(int16_t in_sqlType, bool in_isUnsigned)
{
    switch (in_sqlType)
    {
    case SQL_TINYINT:
        return &(in_isUnsigned ? LTN_UTINYINT() : LTN_STINYINT());
    case SQL_SMALLINT:
        return &(in_isUnsigned ? LTN_USMALLINT() : LTN_SSMALLINT());
    case SQL_INTEGER:
        return &(in_isUnsigned ? LTN_UINTEGER() : LTN_SINTEGER());
    case SQL_BIGINT:
        return &(in_isUnsigned ? LTN_UBIGINT() : LTN_SBIGINT());
    default:
        return nullptr;
    }
}

} // namespace

// The texts of every standard type and sign, made once and shared by every description of the
// type (the descriptions copy them only when one is changed).
class SqlTypeMetadataFactory::StandardTexts
{
public:
    // in_type must be an element of STANDARD_TYPES. A copy would have an unrelated address and
    // give a meaningless index.
    static const std::shared_ptr<SqlTypeMetadata::Texts>& Get(const StandardType& in_type, bool in_isUnsigned)
    {
        // Never freed: descriptions in static objects may outlive any static holder.
        static const StandardTexts* s_texts = new StandardTexts();
        const size_t index = static_cast<size_t>(&in_type - STANDARD_TYPES);
        // For non-integer types both entries hold equal texts, so either index would serve;
        // integer types differ in the local name.
        return s_texts->m_texts[index][in_isUnsigned ? 1 : 0];
    }

private:
    StandardTexts()
    {
        // The shared type-name constants carry the "SQL_" prefix; metadata keeps the bare name.
        const varav_wstring prefix(L"SQL_");
        for (size_t index = 0; index < TYPE_COUNT; ++index)
        {
            const StandardType& type = STANDARD_TYPES[index];
            for (int sign = 0; sign < 2; ++sign)
            {
                const varav_wstring* localName = SignedLocalTypeName(type.sqlType, 1 == sign);
                std::shared_ptr<SqlTypeMetadata::Texts> texts = std::make_shared<SqlTypeMetadata::Texts>();
                texts->m_createParams = TextOf(type.createParams);
                texts->m_literalPrefix = TextOf(type.literalPrefix);
                texts->m_literalSuffix = TextOf(type.literalSuffix);
                // The name for the sign wins over the one in the row. The SQL_INTEGER row holds
                // LTN_SINTEGER, yet its unsigned block gets LTN_UINTEGER.
                texts->m_localTypeName = (nullptr != localName) ? *localName : TextOf(type.localTypeName);
                texts->m_typeName = TextOf(type.typeName);
                // Tested first, because removing by length alone would cut the start off a name
                // without the prefix.
                if (texts->m_typeName.StartsWith(prefix))
                {
                    texts->m_typeName.Remove(0, prefix.GetLength());
                }
                m_texts[index][sign] = std::move(texts);
            }
        }
    }

    static constexpr size_t TYPE_COUNT = sizeof(STANDARD_TYPES) / sizeof(STANDARD_TYPES[0]);

    std::shared_ptr<SqlTypeMetadata::Texts> m_texts[TYPE_COUNT][2];
};

// An installed factory wins over the built-in one. The pointer is read on each call, so a factory
// installed later takes effect from the next call, while descriptions made before stay as they
// are.
SqlTypeMetadataFactory& SqlTypeMetadataFactory::GetInstance()
{
    SqlTypeMetadataFactory* installed = SingletonWrapperT<SqlTypeMetadataFactory>::s_instance;
    if (nullptr != installed)
    {
        return *installed;
    }
    static SqlTypeMetadataFactory s_builtIn;
    return s_builtIn;
}

// A null result means the code is not a custom type and sends the caller to the standard setup.
AutoPtr<SqlTypeMetadata> SqlTypeMetadataFactory::CreateNewCustomSqlTypeMetadata(int16_t, bool, ZOVBufferOwnership)
{
    return AutoPtr<SqlTypeMetadata>();
}

// False means not handled. A hook that returns true must have set everything, because the standard
// defaults are then skipped.
bool SqlTypeMetadataFactory::SetCustomTypeDefaults(int16_t, SqlTypeMetadata&)
{
    return false;
}

// Called only when the sign really changes. After a true result the standard path does not run, so
// the hook must also have stored the new sign.
bool SqlTypeMetadataFactory::SetCustomTypeSign(SqlTypeMetadata&, bool)
{
    return false;
}

// A description from the custom hook is returned as it is, without any standard setup. The
// standard path throws for a code that is not in the table.
AutoPtr<SqlTypeMetadata> SqlTypeMetadataFactory::CreateNewSqlTypeMetadata(
    int16_t in_sqlType, bool in_isUnsigned, ZOVBufferOwnership in_ownership)
{
    AutoPtr<SqlTypeMetadata> metadata(CreateNewCustomSqlTypeMetadata(in_sqlType, in_isUnsigned, in_ownership));
    if (metadata.IsNull())
    {
        metadata = new SqlTypeMetadata();
        SetupStandardType(*metadata, in_sqlType, in_isUnsigned, in_ownership);
    }
    return metadata;
}

void SqlTypeMetadataFactory::SetTypeDefaults(int16_t in_sqlType, SqlTypeMetadata& io_metadata)
{
    if (!SetCustomTypeDefaults(in_sqlType, io_metadata))
    {
        SetStandardTypeDefaults(in_sqlType, io_metadata);
    }
}

void SqlTypeMetadataFactory::SetTypeSign(SqlTypeMetadata& io_metadata, bool in_isUnsigned)
{
    // Nothing is touched when the sign already matches: the custom hook is not called and the
    // shared texts are not copied.
    if (io_metadata.IsUnsigned() == in_isUnsigned)
    {
        return;
    }
    if (!SetCustomTypeSign(io_metadata, in_isUnsigned))
    {
        SetStandardTypeSign(io_metadata, in_isUnsigned);
    }
}

// Overwrites a description, new or already in use, with the defaults of one type. The order
// matters: category flags come before the steps that test them, and lengths and precisions before
// the interval sizes computed from them.
void SqlTypeMetadataFactory::SetupStandardType(
    SqlTypeMetadata& io_metadata, int16_t in_sqlType, bool in_isUnsigned, ZOVBufferOwnership in_ownership)
{
    SqlDataTypeUtilities& utilities = SqlDataTypeUtilities::GetInstance();

    // Looked up before anything changes, so an unknown code leaves the metadata as it was.
    const StandardType* type = FindStandardType(in_sqlType);
    if (nullptr == type)
    {
        std::vector<varav_wstring> params;
        // The message parameters are the name for the code first and its number second.
        params.push_back(utilities.GetStringForSqlType(in_sqlType));
        params.push_back(NumberConverter::ConvertIntNativeToWString(in_sqlType));
        throw SupportException(SupportError(SI_ERR_SQL_TYPE_NOT_SUPPORTED), params);
    }

    io_metadata.m_sqlType = in_sqlType;
    io_metadata.m_userDataType = 0;
    // Every date/time type has the verbose type SQL_DATETIME and every interval SQL_INTERVAL; the
    // interval code tells them apart.
    io_metadata.m_verboseType = utilities.GetVerboseTypeFromConciseType(in_sqlType);
    // The description may have held another type before, so its old categories must go first.
    io_metadata.ClearCategoryFlags();
    // A starting value only; the real sign is applied further down, once the other fields are in
    // place.
    io_metadata.m_isUnsigned = true;
    io_metadata.m_intervalCode = utilities.GetIntervalCodeFromConciseType(in_sqlType);

    const uint16_t flags = type->flags;
    io_metadata.SetIsApproximateNumericType(0 != (flags & F_APPROXIMATE));
    io_metadata.SetIsBinaryType(0 != (flags & F_BINARY));
    io_metadata.SetIsCharacterType(0 != (flags & F_CHARACTER));
    io_metadata.SetIsDateTimeType(0 != (flags & F_DATETIME));
    io_metadata.SetIsExactNumericType(0 != (flags & F_EXACT));
    io_metadata.SetIsIntegerType(0 != (flags & F_INTEGER));
    io_metadata.SetIsIntervalType(0 != (flags & F_INTERVAL));
    io_metadata.SetIsLOBType(0 != (flags & F_LONG));
    io_metadata.SetIsTimeType(0 != (flags & F_TIME));
    io_metadata.SetIsWideCharacterType(0 != (flags & F_WIDE));

    // For integer types this is the signed code from the row; the sign step below replaces it when
    // unsigned is asked for.
    io_metadata.SetZOVType(type->type);
    io_metadata.SetNumPrecRadix(type->radix);
    io_metadata.SetOctetLength(type->octetLength);
    io_metadata.SetEncoding((0 != (flags & F_WIDE)) ? varav_wstring::s_databaseWCharEncoding
                                                     : varav_wstring::s_databaseCharEncoding);
    // These go straight to the fields because the setters do more than store: SetPrecision would
    // check the value and, for exact numerics, rewrite the octet length.
    io_metadata.m_columnSize = type->columnSize;
    io_metadata.m_displaySize = type->displaySize;
    io_metadata.m_precision = type->precision;
    io_metadata.m_scale = type->scale;
    io_metadata.m_lengthOrIntervalPrecision = type->length;
    // The local type name of an integer type already has the sign set below.
    io_metadata.m_texts = StandardTexts::Get(*type, IsIntegerCode(in_sqlType) && in_isUnsigned);
    // The requested ownership counts only for character and binary types; all others are owned
    // whatever the caller asks.
    io_metadata.m_bufferOwnership = type->keepsAskedOwnership ? in_ownership : ZOV_BUFFER_OWNED;
    io_metadata.m_isFixedPrecScale = false;
    io_metadata.m_isWideType = (0 != (flags & F_WIDE));

    if (IsIntegerCode(in_sqlType))
    {
        // Called directly, not through SetTypeSign: the flag was set to true above, so a request
        // for unsigned would look already done there and the signed type code would stay.
        SetStandardTypeSign(io_metadata, in_isUnsigned);
    }
    else
    {
        // in_isUnsigned is ignored here, so SQL_DECIMAL ends up signed even when unsigned is asked
        // for.
        io_metadata.SetIsUnsigned(type->isUnsigned);
    }

    if (io_metadata.IsIntervalType())
    {
        // The rows hold 0 for these sizes. DAY TO SECOND with leading 2 and precision 6 gets
        // column size 18 and display size 19. The argument 0 is not used for intervals.
        io_metadata.m_columnSize = io_metadata.GetColumnSize(0);
        io_metadata.m_displaySize = io_metadata.GetDisplaySize(0);
    }

    // Must follow the category flags, which it reads.
    io_metadata.OnSqlTypeSet();
}

// Updates the sign and whatever depends on it. For non-integer types only the flag changes.
void SqlTypeMetadataFactory::SetStandardTypeSign(SqlTypeMetadata& io_metadata, bool in_isUnsigned)
{
    io_metadata.m_isUnsigned = in_isUnsigned;
    switch (io_metadata.m_sqlType)
    {
    case SQL_TINYINT:
        // The type code and display size must change together: 255 takes 3 characters, -128 takes
        // 4.
        io_metadata.SetZOVType(in_isUnsigned ? ZOV_SQL_UTINYINT : ZOV_SQL_STINYINT);
        // The sign takes a place of its own.
        io_metadata.m_displaySize = in_isUnsigned ? 3 : 4;
        break;
    case SQL_SMALLINT:
        io_metadata.SetZOVType(in_isUnsigned ? ZOV_SQL_USMALLINT : ZOV_SQL_SSMALLINT);
        // 65535 takes 5 characters, -32768 takes 6.
        io_metadata.m_displaySize = in_isUnsigned ? 5 : 6;
        break;
    case SQL_INTEGER:
        io_metadata.SetZOVType(in_isUnsigned ? ZOV_SQL_UINTEGER : ZOV_SQL_SINTEGER);
        // 4294967295 takes 10 characters, -2147483648 takes 11.
        io_metadata.m_displaySize = in_isUnsigned ? 10 : 11;
        break;
    case SQL_BIGINT:
        // The largest unsigned value has 20 digits, the largest signed one 19.
        io_metadata.SetZOVType(in_isUnsigned ? ZOV_SQL_UBIGINT : ZOV_SQL_SBIGINT);
        // The display size is not touched, since 20 fits both signs: 20 digits, or a minus sign
        // and 19 digits.
        io_metadata.m_columnSize = in_isUnsigned ? 20 : 19;
        io_metadata.m_precision = in_isUnsigned ? 20 : 19;
        break;
    default:
        break;
    }
    // Descriptions made here already have the name: they keep sharing the standard texts.
    const varav_wstring* localName = SignedLocalTypeName(io_metadata.m_sqlType, in_isUnsigned);
    // Compared first because SetLocalTypeName would copy the shared block even for an equal name.
    if ((nullptr != localName) && (io_metadata.GetLocalTypeName() != *localName))
    {
        io_metadata.SetLocalTypeName(*localName);
    }
}

// Resets a description to the defaults of in_sqlType but keeps some of its earlier values. They
// are read before the setup, which overwrites them.
void SqlTypeMetadataFactory::SetStandardTypeDefaults(int16_t in_sqlType, SqlTypeMetadata& io_metadata)
{
    const uint32_t length = io_metadata.GetLengthOrIntervalPrecision();
    const int16_t scale = io_metadata.GetScale();
    const int16_t precision = io_metadata.GetPrecision();
    bool isUnsigned = io_metadata.IsUnsigned();
    // A description without a type has no meaningful sign to keep, so one is chosen: unsigned for
    // SQL_TINYINT, signed for the other integer types.
    if (ZOV_SQL_NOTYPE == io_metadata.GetZOVType())
    {
        isUnsigned = (SQL_TINYINT == in_sqlType);
    }

    // Throws for an unknown code before changing anything, so the description then still holds its
    // old type and values.
    SetupStandardType(io_metadata, in_sqlType, isUnsigned, io_metadata.GetBufferOwnership());

    switch (in_sqlType)
    {
    case SQL_WLONGVARCHAR:
    case SQL_WVARCHAR:
    case SQL_WCHAR:
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_BIGINT:
    case SQL_LONGVARCHAR:
    case SQL_INTEGER:
    case SQL_SMALLINT:
        // The old values replace those of the row: an SQL_INTEGER description with length 50 keeps
        // 50 rather than 10. None of these types has a precision check, so SetPrecision stores the
        // old value as it is.
        io_metadata.SetLengthOrIntervalPrecision(length);
        io_metadata.SetPrecision(precision);
        io_metadata.SetScale(scale);
        break;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        // Nothing is put back: precision and length return to 38 and the scale to 0.
        break;
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
        // Only the length survives; a timestamp goes back to precision 6.
        io_metadata.SetLengthOrIntervalPrecision(length);
        break;
    default:
        // The remaining types, such as the binary, approximate numeric and interval ones, keep
        // only their scale; length and precision come from the row.
        io_metadata.SetScale(scale);
        break;
    }
}

} // namespace Support
} // namespace Varav
