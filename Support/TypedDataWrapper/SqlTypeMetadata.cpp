/*
 * Holds the rules for one SQL type description: which precisions it accepts, and how its column
 * and display sizes follow from them. The five descriptive texts sit in a block that descriptions
 * share, so every text setter first makes sure it has a block of its own. The checks and size
 * formulas look at the type category and the ZOV type, so those must be set before a length or
 * precision is. A sign change goes to the factory, because it can alter the type code, the sizes
 * and the local name together.
 */
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include "Support/BadPrecisionException.h"
#include "Support/BadScaleException.h"
#include "Support/NumberConverter.h"
#include "Support/SupportError.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <string>
#include <vector>

namespace Varav
{
namespace Support
{

namespace
{

// Leading and fractional precisions above this are refused.
constexpr int16_t MAX_FIELD_PRECISION = 9;

// Takes 64 bits so that both a uint32_t length and an int16_t precision arrive unchanged. The
// message parameters are the refused value first and the limit second.
[[noreturn]] void ThrowPrecisionTooLarge(int64_t in_value)
{
    std::vector<varav_wstring> params;
    params.push_back(NumberConverter::ConvertInt64ToWString(in_value));
    params.push_back(NumberConverter::ConvertIntNativeToWString(MAX_FIELD_PRECISION));
    throw BadPrecisionException(SupportError(SI_ERR_MAX_PRECISION_EXCEEDED), params);
}

[[noreturn]] void ThrowPrecisionNegative()
{
    throw BadPrecisionException(SupportError(SI_ERR_PREC_LESS_THAN_ZERO));
}

} // namespace

// The static holder keeps a reference of its own, so a description sharing this block sees a count
// of at least two, and EditTexts copies the block instead of writing into it.
const std::shared_ptr<SqlTypeMetadata::Texts>& SqlTypeMetadata::EmptyTexts()
{
    // Never freed: descriptions in static objects may outlive any static holder.
    static const std::shared_ptr<Texts>* s_empty = new std::shared_ptr<Texts>(new Texts{
        varav_wstring(L""), varav_wstring(L""), varav_wstring(L""), varav_wstring(L""), varav_wstring(L"")});
    return *s_empty;
}

SqlTypeMetadata::Texts& SqlTypeMetadata::EditTexts()
{
    // Only this description holds a block of count one, so no other thread can be copying it.
    if (1 != m_texts.use_count())
    {
        // The copy carries all five texts over, so a setter changes just its own; the other
        // holders keep the old block.
        m_texts = std::make_shared<Texts>(*m_texts);
    }
    return *m_texts;
}

void SqlTypeMetadata::SetCreateParams(const varav_wstring& in_text)
{
    EditTexts().m_createParams = in_text;
}

void SqlTypeMetadata::SetLiteralPrefix(const varav_wstring& in_text)
{
    EditTexts().m_literalPrefix = in_text;
}

void SqlTypeMetadata::SetLiteralSuffix(const varav_wstring& in_text)
{
    EditTexts().m_literalSuffix = in_text;
}

void SqlTypeMetadata::SetLocalTypeName(const varav_wstring& in_text)
{
    EditTexts().m_localTypeName = in_text;
}

void SqlTypeMetadata::SetTypeName(const varav_wstring& in_text)
{
    EditTexts().m_typeName = in_text;
}

// Checks exact numeric types only. When precision and scale are both negative, the precision error
// is the one thrown.
void SqlTypeMetadata::CheckValidity() const
{
    if (!IsExactNumericType())
    {
        return;
    }
    if (m_precision < 0)
    {
        ThrowPrecisionNegative();
    }
    if (m_scale < 0)
    {
        throw BadScaleException(SupportError(SI_ERR_SCALE_LESS_THAN_ZERO));
    }
}

// in_length matters only for character and binary types. The other sizes come from the stored
// precisions or, failing a formula, from the stored column size.
uint32_t SqlTypeMetadata::GetColumnSize(uint32_t in_length) const
{
    const uint32_t leading = m_lengthOrIntervalPrecision;
    // A negative precision would wrap to a huge value here. SetPrecision refuses one for the types
    // whose formulas use it.
    const uint32_t precision = static_cast<uint32_t>(m_precision);
    if (IsBinaryType() || IsCharacterType() || IsWideCharacterType())
    {
        return in_length;
    }
    if (IsExactNumericType())
    {
        return precision;
    }
    if (ZOV_SQL_TYPE_TIMESTAMP == GetZOVType())
    {
        // A date and time to whole seconds takes 19 characters. A fraction adds the point and its
        // digits, so precision 6 gives 26.
        return (0 == precision) ? 19 : 20 + precision;
    }
    if (ZOV_SQL_TYPE_TIME == GetZOVType())
    {
        // Whole seconds take 8 characters; precision 3 gives 9 + 3 = 12.
        return (0 == precision) ? 8 : 9 + precision;
    }
    if (IsIntervalType())
    {
        // Each field after the leading one adds 3, a separator and two digits. A fraction adds its
        // digits and the point.
        switch (m_sqlType)
        {
        case SQL_INTERVAL_YEAR:
        case SQL_INTERVAL_MONTH:
        case SQL_INTERVAL_DAY:
        case SQL_INTERVAL_HOUR:
        case SQL_INTERVAL_MINUTE:
            return leading;
        case SQL_INTERVAL_SECOND:
            return (0 == precision) ? leading : leading + precision + 1;
        case SQL_INTERVAL_YEAR_TO_MONTH:
        case SQL_INTERVAL_DAY_TO_HOUR:
        case SQL_INTERVAL_HOUR_TO_MINUTE:
            return leading + 3;
        case SQL_INTERVAL_DAY_TO_MINUTE:
            return leading + 6;
        case SQL_INTERVAL_DAY_TO_SECOND:
            // With leading 2 and precision 6 this gives 18: 2 for the days, 9 for the three later
            // fields, 7 for the point and fraction.
            return (0 == precision) ? leading + 9 : leading + precision + 10;
        case SQL_INTERVAL_HOUR_TO_SECOND:
            return (0 == precision) ? leading + 6 : leading + precision + 7;
        case SQL_INTERVAL_MINUTE_TO_SECOND:
            return (0 == precision) ? leading + 3 : leading + precision + 4;
        default:
            break;
        }
    }
    // Reached by types without a formula, such as integers and dates, and by an interval type with
    // a code not listed above.
    return m_columnSize;
}

uint32_t SqlTypeMetadata::GetDisplaySize(uint32_t in_length) const
{
    const uint32_t leading = m_lengthOrIntervalPrecision;
    const uint32_t precision = static_cast<uint32_t>(m_precision);
    if (IsCharacterType() || IsWideCharacterType())
    {
        return in_length;
    }
    if (IsBinaryType())
    {
        // Two hexadecimal digits per byte.
        return 2 * in_length;
    }
    if (IsExactNumericType())
    {
        // A sign and a decimal point.
        return precision + 2;
    }
    if (ZOV_SQL_TYPE_TIMESTAMP == GetZOVType())
    {
        return (0 == precision) ? 19 : 20 + precision;
    }
    if (ZOV_SQL_TYPE_TIME == GetZOVType())
    {
        return (0 == precision) ? 8 : 9 + precision;
    }
    if (IsIntervalType())
    {
        // One more than the column size for the sign; the kinds with seconds count the
        // fraction even when its precision is 0.
        switch (m_sqlType)
        {
        case SQL_INTERVAL_YEAR:
        case SQL_INTERVAL_MONTH:
        case SQL_INTERVAL_DAY:
        case SQL_INTERVAL_HOUR:
        case SQL_INTERVAL_MINUTE:
            return leading + 1;
        case SQL_INTERVAL_SECOND:
            // Leading 2 and precision 6 give 10, against a column size of 9. With precision 0 the
            // result is 4, against 2.
            return leading + precision + 2;
        case SQL_INTERVAL_YEAR_TO_MONTH:
        case SQL_INTERVAL_DAY_TO_HOUR:
        case SQL_INTERVAL_HOUR_TO_MINUTE:
            return leading + 4;
        case SQL_INTERVAL_DAY_TO_MINUTE:
            return leading + 7;
        case SQL_INTERVAL_DAY_TO_SECOND:
            return leading + precision + 11;
        case SQL_INTERVAL_HOUR_TO_SECOND:
            return leading + precision + 8;
        case SQL_INTERVAL_MINUTE_TO_SECOND:
            return leading + precision + 5;
        default:
            break;
        }
    }
    return m_displaySize;
}

// For an interval type the value is the number of digits in the leading field and is limited; for
// other types any length is stored.
void SqlTypeMetadata::SetLengthOrIntervalPrecision(uint32_t in_length)
{
    // The value is unsigned, so no test for a negative one is needed.
    if (IsIntervalType() && (in_length > static_cast<uint32_t>(MAX_FIELD_PRECISION)))
    {
        ThrowPrecisionTooLarge(in_length);
    }
    m_lengthOrIntervalPrecision = in_length;
}

// Every check runs before the first write, so a refused value leaves the description as it was.
// Exact numerics have no upper limit here, and types outside the three branches store the value
// unchecked.
void SqlTypeMetadata::SetPrecision(int16_t in_precision)
{
    if (IsIntervalType())
    {
        if (in_precision > MAX_FIELD_PRECISION)
        {
            ThrowPrecisionTooLarge(in_precision);
        }
        if (in_precision < 0)
        {
            ThrowPrecisionNegative();
        }
    }
    else if (IsExactNumericType())
    {
        if (in_precision < 0)
        {
            ThrowPrecisionNegative();
        }
        // Room for the sign and the decimal point.
        SetOctetLength(static_cast<uint32_t>(in_precision) + 2);
    }
    else if ((ZOV_SQL_TYPE_TIMESTAMP == GetZOVType()) || (ZOV_SQL_TYPE_TIME == GetZOVType()))
    {
        if (in_precision < 0)
        {
            ThrowPrecisionNegative();
        }
        if (in_precision > MAX_FIELD_PRECISION)
        {
            ThrowPrecisionTooLarge(in_precision);
        }
    }
    m_precision = in_precision;
}

// The stored flag is not written here: the factory returns at once if the sign is already right,
// and otherwise updates everything that depends on it.
void SqlTypeMetadata::SetIsUnsigned(bool in_isUnsigned)
{
    SqlTypeMetadataFactory::GetInstance().SetTypeSign(*this, in_isUnsigned);
}

// Caches an answer derived from the category flags, so it must run again after they change. The
// factory calls it as the last step of its setup.
void SqlTypeMetadata::OnSqlTypeSet()
{
    m_isPrecisionBearing =
        IsApproximateNumericType() || IsExactNumericType() || IsTimeType() || IsIntervalType();
}

} // namespace Support
} // namespace Varav
