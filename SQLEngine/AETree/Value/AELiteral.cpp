/*
 * A literal kept as text together with the SQL type it is read as. One constructor works the type
 * out with GetSqlTypeForLiteral and applies it through the three-argument UpdateSqlType; the other
 * accepts finished metadata. The one-argument UpdateSqlType retypes a literal later, reading scale
 * and precision from the text again where the new type needs them. Retyping also changes the
 * literal kind, which steers logging and comparison, but leaves the text and m_writtenSqlType
 * alone.
 */
#include "SQLEngine/AETree/Value/AELiteral.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/NumberConversionOutOfRangeException.h"
#include "Support/NumberConverter.h"
#include "Support/SupportException.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVGuid.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char* const AELITERAL_SOURCE = "AETree/Value/AELiteral";

// How a literal kind is compared with another literal of the same kind.
enum LiteralComparison
{
    // Compares spelling, not value: the decimals 1.0 and 1.00 are different.
    LITERAL_COMPARE_EXACT,
    // For text in which letter case carries no meaning, such as the hexadecimal digits of a GUID.
    LITERAL_COMPARE_IGNORE_CASE,
    // Such a literal equals nothing, not even itself.
    LITERAL_COMPARE_NEVER,
};

struct LiteralKindEntry
{
    PSLiteralType m_kind;
    const char* m_logText;
    LiteralComparison m_comparison;
};

// The kinds a literal node can carry; 1 is the binary kind, which no node is ever made of.
const LiteralKindEntry LITERAL_KINDS[] = {
    {PS_LT_APPROX_NUM, "Approximate Numeric Literal", LITERAL_COMPARE_IGNORE_CASE},
    {static_cast<PSLiteralType>(1), "Binary Literal", LITERAL_COMPARE_NEVER},
    {PS_LT_CHAR_STR, "Character String Literal", LITERAL_COMPARE_EXACT},
    {PS_LT_DATATYPE, "SQL Data Type Keyword Literal", LITERAL_COMPARE_NEVER},
    {PS_LT_DATE, "Date Literal", LITERAL_COMPARE_EXACT},
    {PS_LT_DECIMAL, "Decimal Numeric Literal", LITERAL_COMPARE_EXACT},
    {PS_LT_GUID, "Guid Literal", LITERAL_COMPARE_IGNORE_CASE},
    {PS_LT_TIME, "Time Literal", LITERAL_COMPARE_EXACT},
    {PS_LT_TIMESTAMP, "Date Time Literal", LITERAL_COMPARE_EXACT},
    {PS_LT_USINT, "Signed Integer Literal", LITERAL_COMPARE_EXACT},
};

// Replaces the table's text for PS_LT_USINT when the literal is flagged unsigned, as one kind
// covers both cases.
const char* const UNSIGNED_INTEGER_LOG_TEXT = "Unsigned Integer Literal";

// The most significant digits an exact numeric literal is read with; more makes it a double.
const uint16_t MAX_EXACT_LITERAL_PRECISION = 38;

// The number given with MaxPrecisionExceeded for a numeric text that cannot be read.
const char* const MAX_NUMERIC_TEXT_PRECISION = "72";

// Gives null for an unlisted kind; GetLogString turns that into an error, IsEqual into "not
// equal".
const LiteralKindEntry* FindLiteralKind(PSLiteralType in_kind)
{
    for (const LiteralKindEntry& entry : LITERAL_KINDS)
    {
        if (entry.m_kind == in_kind)
        {
            return &entry;
        }
    }
    return nullptr;
}

// Never returns, so the code after a failed check can rely on the check having passed.
[[noreturn]] void ThrowMaxPrecisionExceeded(const Support::varav_wstring& in_text,
                                            const Support::varav_wstring& in_max)
{
    throw SESqlErrorException(SESqlError(SE_ERR_MAX_PRECISION_EXCEEDED), {in_text, in_max});
}

int16_t ClampToInt16(int32_t in_value)
{
    // Only the upper end is limited, 40000 becoming 32767. The callers pass counts of digits,
    // which are not negative.
    return static_cast<int16_t>(std::min<int32_t>(in_value, std::numeric_limits<int16_t>::max()));
}

// The scale of a decimal number: the digits after the point, none for a positive exponent.
int16_t ScaleOf(const Support::ZOVExactNumericType& in_number)
{
    // An exponent of -2 gives scale 2, and an exponent of 3 gives 0. The value is widened before
    // the sign changes because -32768 has no positive 16-bit counterpart.
    return (in_number.m_exponent <= 0) ? ClampToInt16(-static_cast<int32_t>(in_number.m_exponent)) : 0;
}

// The characters after the last "." of the text, trailing blanks removed; 0 without one.
int16_t FractionDigitsOf(const Support::varav_wstring& in_text)
{
    Support::varav_wstring text(in_text);
    text.RTrim();
    const int point = text.FindLast(Support::varav_wstring("."));
    if (point < 0)
    {
        return 0;
    }
    // For "12:30:45.120" the length is 12 and the point is at 8, so 12 - 8 - 1 = 3; a trailing
    // zero counts as a digit.
    return ClampToInt16(text.GetLength() - point - 1);
}

} // namespace

AELiteral::AELiteral(PSLiteralType in_literalType, const Support::varav_wstring& in_value, bool in_isWide,
                     bool in_isUnsigned)
    : m_literalType(in_literalType), m_value(in_value), m_sqlType(0), m_writtenSqlType(0),
      m_isUnsigned(in_isUnsigned)
{
    // Also protects the read of the first character below. The quotes are still on at this point,
    // so a quoted empty string passes.
    if (m_value.IsNull() || (0 == m_value.GetLength()))
    {
        SETHROW_INVALID_ARG_IN(AELITERAL_SOURCE);
    }
    // Only quoted text has quotes to take off: numbers are the common literal.
    if (static_cast<uint16_t>(u'\'') == m_value.CodeUnitAt(0))
    {
        m_value = AEUtils::StripCharFromEnds(m_value, Support::varav_wstring("'"));
    }

    int16_t precision = 0;
    int16_t scale = 0;
    // Runs after the quotes are off, since the date, time and GUID readers get this text. It also
    // reads m_isUnsigned, which is already set by the initializer list.
    const int16_t sqlType = GetSqlTypeForLiteral(m_literalType, m_value, precision, scale, in_isWide);
    // Scale comes before precision here but after it in GetSqlTypeForLiteral. Both are int16_t, so
    // the compiler would not notice a swap.
    UpdateSqlType(sqlType, scale, precision);
    // Remembers the first type; later calls of UpdateSqlType change m_sqlType only.
    m_writtenSqlType = m_sqlType;

    // A literal takes the collation of what it meets.
    SetCoercibleConstant();
}

// Takes kind, text and type as given: quotes are not removed, empty text is accepted and the text
// is not checked against the type.
AELiteral::AELiteral(PSLiteralType in_literalType, const Support::varav_wstring& in_value,
                     Support::AutoPtr<Support::SqlTypeMetadata> in_metadata)
    : m_literalType(in_literalType), m_value(in_value), m_sqlType(0), m_writtenSqlType(0), m_isUnsigned(false)
{
    if (in_metadata.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AELITERAL_SOURCE);
    }
    // The type and the sign must be read before the metadata is moved into the node below.
    m_sqlType = in_metadata->GetSqlType();
    m_writtenSqlType = m_sqlType;
    // Only an integer type says whether the number was written without a sign.
    m_isUnsigned =
        Support::SqlDataTypeUtilities::GetInstance().IsIntegerType(m_sqlType) && in_metadata->IsUnsigned();
    SetMetadata(std::move(in_metadata));
    SetCoercibleConstant();
}

AELiteral::AELiteral(const AELiteral& in_other)
    : AETerminalExprT<AEValueExpr>(in_other), m_literalType(in_other.m_literalType),
      m_value(in_other.m_value), m_sqlType(in_other.m_sqlType), m_writtenSqlType(in_other.m_writtenSqlType),
      m_isUnsigned(in_other.m_isUnsigned)
{
}

void AELiteral::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitLiteral(this);
}

Support::varav_wstring AELiteral::GetLogString() const
{
    const LiteralKindEntry* kind = FindLiteralKind(m_literalType);
    if (nullptr == kind)
    {
        SETHROW_INVALID_ARG_IN(AELITERAL_SOURCE);
    }
    // An unsigned 42 is logged as "AELiteral: 42; Unsigned Integer Literal".
    const char* logText =
        ((PS_LT_USINT == m_literalType) && m_isUnsigned) ? UNSIGNED_INTEGER_LOG_TEXT : kind->m_logText;
    return Support::varav_wstring("AELiteral: ") + m_value + Support::varav_wstring("; ") +
           Support::varav_wstring(logText);
}

bool AELiteral::IsEqual(const AENode* in_other) const
{
    if ((nullptr == in_other) || (AE_NT_LITERAL != in_other->GetNodeType()))
    {
        return false;
    }
    const AELiteral* other = dynamic_cast<const AELiteral*>(in_other);
    const LiteralKindEntry* kind = FindLiteralKind(m_literalType);
    // The kind compared is the current one, which retyping may have changed. The SQL type itself
    // is not compared.
    if ((nullptr == other) || (m_literalType != other->m_literalType) || (nullptr == kind))
    {
        return false;
    }
    switch (kind->m_comparison)
    {
    case LITERAL_COMPARE_EXACT:
        return m_value == other->m_value;
    case LITERAL_COMPARE_IGNORE_CASE:
        return m_value.IsEqual(other->m_value, false);
    case LITERAL_COMPARE_NEVER:
        break;
    }
    return false;
}

void AELiteral::UpdateSqlType(int16_t in_sqlType)
{
    // Nothing to derive again, and the present scale and precision are kept.
    if (in_sqlType == m_sqlType)
    {
        return;
    }
    int16_t scale = 0;
    int16_t precision = 0;
    const Support::SqlDataTypeUtilities& types = Support::SqlDataTypeUtilities::GetInstance();
    if (types.IsExactNumericType(in_sqlType))
    {
        Support::varav_wstring text(m_value);
        text.RTrim();
        Support::ZOVExactNumericType number;
        // The digits are counted from the text, not from the current metadata, so repeated
        // retyping loses nothing.
        number.Set(text, true);
        scale = ScaleOf(number);
        precision = ClampToInt16(number.GetPrecision());

        // A value with more digits than the type holds cannot take it.
        Support::AutoPtr<Support::SqlTypeMetadata> target =
            Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType, m_isUnsigned);
        // The scale is tested as well because leading zeros after the point may not count as
        // precision: one significant digit with scale 3 does not fit a target of precision 2.
        if ((precision > target->GetPrecision()) || (scale > target->GetPrecision()))
        {
            // Thrown before anything is stored, so the literal keeps its old type.
            ThrowMaxPrecisionExceeded(
                m_value, Support::NumberConverter::ConvertInt16ToWString(target->GetPrecision()));
        }
    }
    else if ((SQL_TIMESTAMP == in_sqlType) || (SQL_TYPE_TIMESTAMP == in_sqlType))
    {
        precision = FractionDigitsOf(m_value);
    }
    UpdateSqlType(in_sqlType, scale, precision);
}

// Builds the new metadata aside and stores it at the end. in_precision matters only for time and
// timestamp types, in_scale only for exact and approximate numbers.
void AELiteral::UpdateSqlType(int16_t in_sqlType, int16_t in_scale, int16_t in_precision)
{
    const Support::SqlDataTypeUtilities& types = Support::SqlDataTypeUtilities::GetInstance();
    if (types.IsBinaryType(in_sqlType))
    {
        // Binary literals are not supported.
        SETHROW_INVALID_ARG_IN(AELITERAL_SOURCE);
    }
    Support::AutoPtr<Support::SqlTypeMetadata> metadata =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType, m_isUnsigned);

    // Starts from the present kind, so a type that none of the branches below handles leaves the
    // kind unchanged.
    PSLiteralType literalType = m_literalType;
    const bool isCharacter = types.IsAnyCharacterType(in_sqlType);
    // A character literal is as long as its characters, a surrogate pair counting one.
    const uint32_t textLength = static_cast<uint32_t>(m_value.GetLengthInCodePoints());
    if (isCharacter)
    {
        metadata->SetLengthOrIntervalPrecision(textLength);
        // A data type keyword is classified as SQL_CHAR, so it too becomes a character string
        // here.
        literalType = PS_LT_CHAR_STR;
    }
    else if (types.IsExactNumericType(in_sqlType))
    {
        metadata->SetScale(in_scale);
        // This is also where an integer too large for BIGINT ends up, and from then on it counts
        // as a decimal literal.
        literalType = PS_LT_DECIMAL;
    }
    else if (types.IsApproximateNumericType(in_sqlType))
    {
        metadata->SetScale(in_scale);
        // A number with more than 38 digits arrives here as SQL_DOUBLE, whatever kind it was
        // written as.
        literalType = PS_LT_APPROX_NUM;
    }
    else if ((SQL_TIMESTAMP == in_sqlType) || (SQL_TYPE_TIMESTAMP == in_sqlType))
    {
        metadata->SetPrecision(in_precision);
        // Date and time to the second take 19 characters; a fraction adds the point and its
        // digits, so precision 3 gives 23, as in "2024-01-31 12:30:45.123".
        metadata->SetLengthOrIntervalPrecision((0 != in_precision) ? static_cast<uint32_t>(in_precision) + 20
                                                                   : 19);
        literalType = PS_LT_TIMESTAMP;
    }
    else if ((SQL_DATE == in_sqlType) || (SQL_TYPE_DATE == in_sqlType))
    {
        literalType = PS_LT_DATE;
    }
    else if ((SQL_TIME == in_sqlType) || (SQL_TYPE_TIME == in_sqlType))
    {
        metadata->SetPrecision(in_precision);
        // The same reckoning without the date: 8 characters for "12:30:45", and 3 + 9 = 12 for
        // "12:30:45.123".
        metadata->SetLengthOrIntervalPrecision((0 != in_precision) ? static_cast<uint32_t>(in_precision) + 9
                                                                   : 8);
        literalType = PS_LT_TIME;
    }
    else if (types.IsIntegerType(in_sqlType))
    {
        literalType = PS_LT_USINT;
    }

    // Nothing above may throw past this point: the literal changes as a whole or not at all.
    SetMetadata(std::move(metadata));
    m_sqlType = in_sqlType;
    m_literalType = literalType;
    if (isCharacter)
    {
        ColumnMetadata().m_columnLength = textLength;
    }
}

// Finds the SQL type from kind and text without changing the node. Both outputs are cleared first,
// so the cases that do not set them report 0.
int16_t AELiteral::GetSqlTypeForLiteral(PSLiteralType in_literalType, const Support::varav_wstring& in_value,
                                        int16_t& out_precision, int16_t& out_scale, bool in_isWide) const
{
    out_precision = 0;
    out_scale = 0;
    switch (in_literalType)
    {
    case PS_LT_APPROX_NUM:
    case PS_LT_DECIMAL:
    {
        Support::ZOVExactNumericType number;
        try
        {
            number.Set(in_value, true);
        }
        catch (const Support::SupportException&)
        {
            // Whatever made the text unreadable, the caller sees one SQL error that names the
            // text.
            ThrowMaxPrecisionExceeded(in_value, Support::varav_wstring(MAX_NUMERIC_TEXT_PRECISION));
        }
        // The unclamped count is kept for the comparison with the limit below.
        const uint16_t precision = number.GetPrecision();
        out_precision = ClampToInt16(precision);
        out_scale = ScaleOf(number);
        // The digit count decides, not the kind: 1.5e3 has few digits and becomes SQL_DECIMAL even
        // when it comes in as PS_LT_APPROX_NUM.
        if (precision <= MAX_EXACT_LITERAL_PRECISION)
        {
            return SQL_DECIMAL;
        }
        // A number beyond the range of a double would silently become an infinity.
        bool isOverflow = false;
        // Called for the overflow flag; the double itself is not used.
        number.GetDouble(isOverflow);
        if (isOverflow)
        {
            ThrowMaxPrecisionExceeded(in_value, Support::varav_wstring(MAX_NUMERIC_TEXT_PRECISION));
        }
        return SQL_DOUBLE;
    }
    case PS_LT_CHAR_STR:
        return in_isWide ? SQL_WCHAR : SQL_CHAR;
    case PS_LT_DATATYPE:
        return SQL_CHAR;
    case PS_LT_DATE:
        // Built only for the reading of the text; the date itself is dropped.
        static_cast<void>(Support::ZOVDate(in_value, true));
        return SQL_TYPE_DATE;
    case PS_LT_GUID:
        static_cast<void>(Support::ZOVGuid(in_value, true));
        return SQL_GUID;
    case PS_LT_TIME:
        // A fraction of zero leaves the precision at 0: "12:30:45.000" gives 0, while
        // "12:30:45.120" gives 3.
        if (0 != Support::ZOVTime(in_value, true).fraction)
        {
            out_precision = FractionDigitsOf(in_value);
        }
        return SQL_TYPE_TIME;
    case PS_LT_TIMESTAMP:
        if (0 != Support::ZOVTimestamp(in_value, true).fraction)
        {
            out_precision = FractionDigitsOf(in_value);
        }
        return SQL_TYPE_TIMESTAMP;
    case PS_LT_USINT:
    {
        // Digits beyond a signed BIGINT are read as an exact decimal, as the scanner reads them,
        // so that a sign put before the number later never wraps it.
        uint64_t value = 0;
        // Up to 18 plain digits cannot leave the range: read in place, without the converter's
        // copy of the text.
        const int length = in_value.GetLength();
        // Eighteen nines are still below the signed 64-bit maximum of about 9.22 * 10^18, while 19
        // digits can exceed it.
        bool isPlain = (0 < length) && (length <= 18);
        for (int i = 0; isPlain && (i < length); ++i)
        {
            const uint16_t unit = in_value.CodeUnitAt(i);
            isPlain = (u'0' <= unit) && (unit <= u'9');
            // "42" gives 4, then 4 * 10 + 2 = 42. After a character that is no digit the sum is
            // meaningless, but isPlain is then false and the converter assigns value anew.
            value = value * 10 + static_cast<uint64_t>(unit - u'0');
        }
        if (!isPlain)
        {
            try
            {
                value = Support::NumberConverter::ConvertWStringToUInt64(in_value, true);
            }
            catch (const Support::NumberConversionOutOfRangeException&)
            {
                // Reached when the number is too large even for an unsigned 64-bit integer. Other
                // conversion errors go on to the caller.
                return GetSqlTypeForLiteral(PS_LT_DECIMAL, in_value, out_precision, out_scale, in_isWide);
            }
        }
        const Support::TypeConversionInfo& info = Support::TypeConversionInfo::s_instance;
        // Picks the narrowest supported type, with limits below what the type itself could hold.
        // If both small types are supported, 200 becomes SQL_SMALLINT when unsigned but
        // SQL_INTEGER when signed, and 40000 becomes SQL_INTEGER or SQL_BIGINT. An unsupported
        // type is passed over for the next wider one.
        if (info.IsSupportedSQLType(SQL_SMALLINT) && (value <= (m_isUnsigned ? 255u : 127u)))
        {
            return SQL_SMALLINT;
        }
        if (info.IsSupportedSQLType(SQL_INTEGER) && (value <= (m_isUnsigned ? 65535u : 32767u)))
        {
            return SQL_INTEGER;
        }
        // 9223372036854775807 is the last value kept as BIGINT; one more goes to the decimal case
        // below, which also fills in the precision.
        if (value <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        {
            return SQL_BIGINT;
        }
        return GetSqlTypeForLiteral(PS_LT_DECIMAL, in_value, out_precision, out_scale, in_isWide);
    }
    default:
        break;
    }
    // Reached by each kind without a case above, the binary kind among them.
    SETHROW_INVALID_ARG_IN(AELITERAL_SOURCE);
}

} // namespace SQLEngine
} // namespace Varav
