/*
 * Parses, formats, compares and calculates interval values, guided by a Layout that gives the
 * field count, the separators, the moduli and whether there is a fraction. The arithmetic folds
 * the fields into one count of the lowest unit with Total, works on that unsigned magnitude, and
 * spreads the result back with Split, mostly through Rebuild, which also settles the sign. A
 * fraction is a whole number of units whose size follows from the precision the caller passes, so
 * both operands of an addition must share that precision. Errors are thrown, except that Parse can
 * mark the value as invalid instead.
 */
#include "Support/TypedDataWrapper/ZOVIntervalCore.h"

#include "Support/InvalidArgumentException.h"
#include "Support/NumberConverter.h"
#include "Support/SupportException.h"

#include "ZOVValueText.h"

#include <cmath>
#include <vector>

namespace Varav
{
namespace Support
{

namespace
{

// 10^0 to 10^9: units of a fraction per second by fractional precision.
constexpr uint32_t FRACTIONS_PER_SECOND_PREC[10] = {1,      10,      100,      1000,      10000,
                                                    100000, 1000000, 10000000, 100000000, 1000000000};

// Keeps the result usable as an index into the ten-entry table above: -3 becomes 0 and 12 becomes
// 9.
uint32_t ClampPrecision(int32_t in_precision)
{
    if (in_precision < 0)
    {
        return 0;
    }
    return (in_precision > 9) ? 9u : static_cast<uint32_t>(in_precision);
}

using ZOVValueText::ThrowWithText;

// A product whose leading field leaves nine digits.
[[noreturn]] void ThrowArithOverflow()
{
    ThrowWithText(SI_ERR_INTERVAL_ARITH_OVERFLOW, varav_wstring("*"));
}

// A quotient (by a divisor below 1) that no longer fits the interval's fields.
[[noreturn]] void ThrowFieldOverflow()
{
    throw SupportException(SupportError(SI_ERR_INTERVAL_FIELD_OVERFLOW));
}

// Negating the smallest int64_t directly would overflow. Adding 1 before the negation and 1 after
// it, in unsigned arithmetic, avoids that: -5 goes to -(-4) = 4 and then 5, and the smallest value
// gives 2^63.
uint64_t Magnitude(int64_t in_value)
{
    return (in_value < 0) ? static_cast<uint64_t>(-(in_value + 1)) + 1 : static_cast<uint64_t>(in_value);
}

// Looks only at what the layout uses: slots past fieldCount, and the fraction of a layout without
// one, may hold leftovers without affecting the result.
bool AllZero(const ZOVIntervalCore::Layout& in_layout, const ZOVIntervalCore::Value& in_value)
{
    for (uint32_t i = 0; i < in_layout.fieldCount; ++i)
    {
        if (0 != in_value.fields[i])
        {
            return false;
        }
    }
    return !in_layout.hasFraction || 0 == in_value.fraction;
}

// The sign that counts: a zero is never negative.
bool IsNegative(const ZOVIntervalCore::Layout& in_layout, const ZOVIntervalCore::Value& in_value)
{
    return in_value.isNegative && !AllZero(in_layout, in_value);
}

// Fixes the argument type at uint64_t, so narrower integers widen first and the same constructor
// is used for them all.
ZOVExactNumericType Exact(uint64_t in_value)
{
    return ZOVExactNumericType(in_value);
}

} // namespace

// Works in stages: sign, positions of the separators and the point, conversion of each piece,
// optional precision checks, range check. With a ':' separator, "-12:34.5" yields fields 12 and
// 34, fraction 5 and a negative sign.
void ZOVIntervalCore::Parse(const Layout& in_layout, const char* in_text, uint32_t in_length,
                            bool in_checkPrecisions, uint32_t in_leadingPrecision,
                            uint32_t in_fractionalPrecision, bool in_throwOnError, Value& io_value)
{
    io_value.isNegative = false;
    uint32_t pos = 0;

    // The text after the sign, up to its first NUL: the parameter of a format or value error.
    const auto textParam = [&]()
    {
        uint32_t end = pos;
        while (end < in_length && '\0' != in_text[end])
        {
            ++end;
        }
        return varav_wstring(std::string(in_text + pos, end - pos));
    };
    // Returns normally when errors are not thrown, so each call must be followed by a return;
    // otherwise parsing would go on and overwrite the invalid marks.
    const auto fail = [&](const varav_wstring& in_param)
    {
        if (in_throwOnError)
        {
            ThrowWithText(in_layout.invalidError, in_param);
        }
        SetToInvalidValue(io_value);
    };

    if (nullptr == in_text || 0 == in_length)
    {
        fail(varav_wstring(""));
        return;
    }
    // The sign is stored before anything else is known to be good, and SetToInvalidValue leaves it
    // alone, so a rejected "-x" still carries isNegative.
    if ('+' == in_text[0] || '-' == in_text[0])
    {
        io_value.isNegative = ('-' == in_text[0]);
        pos = 1;
    }
    // A sign with nothing after it is an error of its own, reported with an empty parameter.
    if (pos == in_length)
    {
        fail(varav_wstring(""));
        return;
    }

    // Separators in order, each at its first occurrence; then, for seconds, an optional point.
    uint32_t separatorAt[MAX_FIELDS] = {0, 0, 0, 0};
    // There is one separator fewer than there are fields, so a layout with a single field skips
    // the search below.
    const uint32_t required = in_layout.fieldCount - 1;
    uint32_t scan = pos;
    // The step also runs after a match, so scan ends up just behind the last separator and the
    // search for the point starts inside the last field. In "12:34.5" the separator is at 2, scan
    // stops at 3 and the point is found at 5.
    for (uint32_t found = 0; found < required; ++scan)
    {
        if (scan == in_length || '\0' == in_text[scan])
        {
            fail(textParam());
            return;
        }
        if (in_text[scan] == in_layout.separators[found])
        {
            separatorAt[found++] = scan;
        }
    }
    bool hasPoint = false;
    // Without a point the last field runs to the end of the given length.
    uint32_t pointAt = in_length;
    if (in_layout.hasFraction)
    {
        for (; scan < in_length && '\0' != in_text[scan]; ++scan)
        {
            if ('.' == in_text[scan])
            {
                hasPoint = true;
                pointAt = scan;
                break;
            }
        }
    }

    for (uint32_t field = 0; field < in_layout.fieldCount; ++field)
    {
        // Each piece lies between two marks, neither included: for "12:34.5" field 0 is the range
        // from 0 to 2 and field 1 the range from 3 to 5, with the end excluded.
        const uint32_t start = (0 == field) ? pos : separatorAt[field - 1] + 1;
        const uint32_t end = (field < required) ? separatorAt[field] : pointAt;
        uint32_t value = 0;
        if (!ZOVValueText::ParseUInt32(in_text + start, end - start, value))
        {
            fail(textParam());
            return;
        }
        io_value.fields[field] = value;
    }
    uint32_t fractionChars = 0;
    if (hasPoint)
    {
        fractionChars = in_length - pointAt - 1;
        uint32_t value = 0;
        if (!ZOVValueText::ParseUInt32(in_text + pointAt + 1, fractionChars, value))
        {
            fail(textParam());
            return;
        }
        io_value.fraction = value;
    }
    else if (in_layout.hasFraction)
    {
        io_value.fraction = 0;
    }

    if (in_checkPrecisions)
    {
        // 10^p is the first number with more than p digits, so precision 2 accepts 99 and rejects
        // 100. From precision 10 on the test is skipped: a 32-bit field has at most ten digits,
        // and the table ends at 10^9.
        if (in_leadingPrecision < 10 && io_value.fields[0] >= FRACTIONS_PER_SECOND_PREC[in_leadingPrecision])
        {
            if (in_throwOnError)
            {
                ThrowWithText(SI_ERR_LEADING_PRECISION_EXCEEDED,
                              NumberConverter::ConvertUInt32ToWString(in_leadingPrecision));
            }
            SetToInvalidValue(io_value);
            return;
        }
        if (hasPoint)
        {
            // Characters are counted, not significant digits, so ".500" is too long for precision
            // 2 even though its value would fit.
            if (fractionChars > in_fractionalPrecision)
            {
                if (in_throwOnError)
                {
                    ThrowWithText(SI_ERR_FRACTIONAL_PRECISION_EXCEEDED,
                                  NumberConverter::ConvertUInt32ToWString(in_fractionalPrecision));
                }
                SetToInvalidValue(io_value);
                return;
            }
            // Turns the digits read into units of the requested precision: ".25" at precision 6 is
            // 25 with 2 characters, and 25 * 10^4 gives 250000. The length check above keeps the
            // subtraction from wrapping. Without precision checks the fraction stays as its digits
            // were read.
            const uint32_t scale =
                ClampPrecision(static_cast<int32_t>(in_fractionalPrecision - fractionChars));
            io_value.fraction *= FRACTIONS_PER_SECOND_PREC[scale];
        }
    }

    // The range is tested only when errors are thrown. Otherwise out-of-range fields stay as they
    // were parsed, and IsValid can be used to detect them.
    if (in_throwOnError && !IsValid(in_layout, io_value))
    {
        const bool isSingleField = IsSingleField(in_layout);
        // A single-field layout reports the value as reformatted from its number; the others
        // report the text as it was given, without its sign.
        ThrowWithText(in_layout.invalidError,
                      isSingleField ? varav_wstring(ToString(in_layout, io_value, -1)) : textParam());
    }
    NormalizeZero(in_layout, io_value);
}

// One field of seconds with a fraction does not count as single here. The answer selects 32-bit
// reads and the stricter range test in multiplication, as well as the parameter of a parse error.
bool ZOVIntervalCore::IsSingleField(const Layout& in_layout)
{
    return 1 == in_layout.fieldCount && !in_layout.hasFraction;
}

// The leading field has a fixed limit and each lower field must stay below its modulus, so 59
// passes and 60 fails for a modulus of 60. The fraction is not part of this test.
bool ZOVIntervalCore::Validate(const Layout& in_layout, const uint32_t* in_fields)
{
    if (in_fields[0] > MAX_LEADING_FIELD)
    {
        return false;
    }
    for (uint32_t i = 1; i < in_layout.fieldCount; ++i)
    {
        if (in_fields[i] >= in_layout.moduli[i])
        {
            return false;
        }
    }
    return true;
}

bool ZOVIntervalCore::IsValid(const Layout& in_layout, const Value& in_value)
{
    return Validate(in_layout, in_value.fields);
}

// Fills all the slots, because no layout is at hand to say which are used. The sign is left
// unchanged.
void ZOVIntervalCore::SetToInvalidValue(Value& io_value)
{
    for (uint32_t& field : io_value.fields)
    {
        field = UINT32_MAX;
    }
    io_value.fraction = UINT32_MAX;
}

// The leading field is printed as it is and lower fields get at least two digits. A non-negative
// in_fractionDigits is the width of the fraction, a negative one prints its stored digits
// unpadded, and a zero fraction prints no point.
std::string ZOVIntervalCore::ToString(const Layout& in_layout, const Value& in_value, int in_fractionDigits)
{
    std::string text;
    if (IsNegative(in_layout, in_value))
    {
        text += '-';
    }
    text += std::to_string(in_value.fields[0]);
    for (uint32_t i = 1; i < in_layout.fieldCount; ++i)
    {
        text += in_layout.separators[i - 1];
        if (in_value.fields[i] < 10)
        {
            text += '0';
        }
        text += std::to_string(in_value.fields[i]);
    }
    if (in_layout.hasFraction && 0 != in_value.fraction)
    {
        const std::string digits = std::to_string(in_value.fraction);
        const size_t width = (in_fractionDigits < 0) ? digits.size() : static_cast<size_t>(in_fractionDigits);
        text += '.';
        if (digits.size() < width)
        {
            // The zeros go in front because the fraction counts units: 5 with three digits means 5
            // thousandths and is printed as ".005".
            text.append(width - digits.size(), '0');
            text += digits;
        }
        else
        {
            // Surplus digits are cut off without rounding: 1999 at width 3 gives ".199".
            text.append(digits, 0, width);
        }
    }
    return text;
}

bool ZOVIntervalCore::Equal(const Layout& in_layout, const Value& in_left, const Value& in_right)
{
    // Comparing the effective signs instead of the stored flags makes a zero with its flag set
    // equal to a plain zero.
    if (IsNegative(in_layout, in_left) != IsNegative(in_layout, in_right))
    {
        return false;
    }
    for (uint32_t i = 0; i < in_layout.fieldCount; ++i)
    {
        if (in_left.fields[i] != in_right.fields[i])
        {
            return false;
        }
    }
    return !in_layout.hasFraction || in_left.fraction == in_right.fraction;
}

// Compares from the leading field down, which matches numeric order as long as lower fields stay
// below their moduli and both fractions use the same precision.
bool ZOVIntervalCore::Less(const Layout& in_layout, const Value& in_left, const Value& in_right)
{
    const bool leftNegative = IsNegative(in_layout, in_left);
    if (leftNegative != IsNegative(in_layout, in_right))
    {
        return leftNegative;
    }
    // The extra pass at i == fieldCount compares the fractions. In a layout without a fraction
    // both sides stay 0 there and the values count as equal.
    for (uint32_t i = 0; i <= in_layout.fieldCount; ++i)
    {
        uint32_t left = 0;
        uint32_t right = 0;
        if (i < in_layout.fieldCount)
        {
            left = in_left.fields[i];
            right = in_right.fields[i];
        }
        else if (in_layout.hasFraction)
        {
            left = in_left.fraction;
            right = in_right.fraction;
        }
        if (left != right)
        {
            // For two negative values the larger magnitude is the smaller value.
            return leftNegative ? left > right : left < right;
        }
    }
    return false;
}

void ZOVIntervalCore::NormalizeZero(const Layout& in_layout, Value& io_value)
{
    if (AllZero(in_layout, io_value))
    {
        io_value.isNegative = false;
    }
}

// The strict check for values built from numbers: it throws on an out-of-range field and otherwise
// clears the sign of a zero. The -1 prints the fraction as stored, since its precision is not
// known here.
void ZOVIntervalCore::CheckConstructed(const Layout& in_layout, Value& io_value)
{
    if (!IsValid(in_layout, io_value))
    {
        ThrowWithText(in_layout.invalidError, varav_wstring(ToString(in_layout, io_value, -1)));
    }
    NormalizeZero(in_layout, io_value);
}

// Folds the fields from the leading one down: 2 and 5 with a modulus of 60 give 2 * 60 + 5 = 125.
// Sign and fraction are left out, so callers handle them separately.
uint64_t ZOVIntervalCore::Total(const Layout& in_layout, const Value& in_value)
{
    uint64_t total = in_value.fields[0];
    for (uint32_t i = 1; i < in_layout.fieldCount; ++i)
    {
        total = total * in_layout.moduli[i] + in_value.fields[i];
    }
    return total;
}

// Counts the lowest units in one leading unit, for example 3600 for two lower fields of modulus
// 60, and 1 for a single field. Dividing a total by it gives the leading field that Split would
// produce, which allows a range test beforehand.
uint64_t ZOVIntervalCore::LeadingUnit(const Layout& in_layout)
{
    uint64_t unit = 1;
    for (uint32_t i = 1; i < in_layout.fieldCount; ++i)
    {
        unit *= in_layout.moduli[i];
    }
    return unit;
}

// Reverses Total by taking remainders from the last field upwards: 125 with modulus 60 leaves 5
// and passes 2 on. The leading field takes the rest cut to 32 bits, so a total that may be larger
// has to be tested first.
void ZOVIntervalCore::Split(const Layout& in_layout, uint64_t in_total, Value& io_value)
{
    for (uint32_t i = in_layout.fieldCount - 1; i >= 1; --i)
    {
        io_value.fields[i] = static_cast<uint32_t>(in_total % in_layout.moduli[i]);
        in_total /= in_layout.moduli[i];
    }
    io_value.fields[0] = static_cast<uint32_t>(in_total);
}

// Common last step of multiplication and division. The inequality acts as an exclusive or, so a
// negative value flipped by a negative operand turns positive. Zero is normalized last because
// truncation can produce it, as when -1 is divided by 2.
ZOVIntervalCore::Value ZOVIntervalCore::Rebuild(const Layout& in_layout, const Value& in_value,
                                                uint64_t in_total, uint32_t in_fraction, bool in_flip)
{
    Value result = in_value;
    Split(in_layout, in_total, result);
    result.fraction = in_fraction;
    result.isNegative = (in_value.isNegative != in_flip);
    NormalizeZero(in_layout, result);
    return result;
}

// Takes the caller's __LINE__ so that the error points to the division that failed and not to this
// helper.
void ZOVIntervalCore::ThrowDivisorZero(int in_line)
{
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring("in_divisor"));
    params.push_back(varav_wstring("TypedDataWrapper/ZOVIntervalCore"));
    params.push_back(NumberConverter::ConvertIntNativeToWString(in_line));
    throw InvalidArgumentException(SupportError(SI_ERR_INVALID_ARGUMENT_PARAM), params);
}

// ---- Types without seconds ----

ZOVIntervalCore::Value ZOVIntervalCore::Add(const Layout& in_layout, const Value& in_left,
                                            const Value& in_right, bool in_checkRange)
{
    const uint64_t left = Total(in_layout, in_left);
    const uint64_t right = Total(in_layout, in_right);
    const bool leftNegative = in_left.isNegative;
    const bool rightNegative = in_right.isNegative;
    Value result = in_left;
    uint64_t sum = 0;
    // Equal signs add the magnitudes. Otherwise the smaller is subtracted from the larger, whose
    // sign wins, so the unsigned difference cannot wrap: 5 and -8 give 3 with a negative sign.
    if (leftNegative == rightNegative)
    {
        sum = left + right;
        result.isNegative = leftNegative;
    }
    else if (left > right)
    {
        sum = left - right;
        result.isNegative = leftNegative;
    }
    else
    {
        sum = right - left;
        result.isNegative = rightNegative;
    }
    Split(in_layout, sum, result);
    // An equal and opposite sum is a plain zero whichever way it is stored.
    NormalizeZero(in_layout, result);
    // With the check off, the caller receives the sum even if its leading field is beyond the
    // limit.
    if (in_checkRange)
    {
        CheckConstructed(in_layout, result);
    }
    return result;
}

// Serves both integer overloads, which pass the factor as magnitude and sign. For a modulus of 60,
// 2 and 5 times 3 is 125 * 3 = 375, which splits into 6 and 15.
ZOVIntervalCore::Value ZOVIntervalCore::MultiplyMagnitude(const Layout& in_layout, const Value& in_value,
                                                          uint64_t in_magnitude, bool in_flip)
{
    uint64_t product = 0;
    // The overflow test must come first: after an overflow the product holds only the wrapped low
    // bits, and the division would judge a wrong number.
    if (__builtin_mul_overflow(Total(in_layout, in_value), in_magnitude, &product) ||
        product / LeadingUnit(in_layout) > MAX_LEADING_FIELD)
    {
        ThrowArithOverflow();
    }
    return Rebuild(in_layout, in_value, product, in_value.fraction, in_flip);
}

ZOVIntervalCore::Value ZOVIntervalCore::Multiply(const Layout& in_layout, const Value& in_value,
                                                 int64_t in_factor)
{
    return MultiplyMagnitude(in_layout, in_value, Magnitude(in_factor), in_factor < 0);
}

ZOVIntervalCore::Value ZOVIntervalCore::Multiply(const Layout& in_layout, const Value& in_value,
                                                 uint64_t in_factor)
{
    return MultiplyMagnitude(in_layout, in_value, in_factor, false);
}

ZOVIntervalCore::Value ZOVIntervalCore::Multiply(const Layout& in_layout, const Value& in_value,
                                                 double in_factor)
{
    // NaN would slip through the range test below, since comparisons with it are false, and would
    // then reach the integer conversion.
    if (!std::isfinite(in_factor))
    {
        ThrowArithOverflow();
    }
    const long double product =
        static_cast<long double>(Total(in_layout, in_value)) * std::fabs(static_cast<long double>(in_factor));
    // For a single field, a product of MAX_LEADING_FIELD + 0.5 is already too large. With several
    // fields the excess is accepted until it amounts to a whole leading unit.
    const long double unit = static_cast<long double>(LeadingUnit(in_layout));
    // A single field is tested before truncation, the others after it.
    if (IsSingleField(in_layout) ? product > MAX_LEADING_FIELD : product / unit >= MAX_LEADING_FIELD + 1.0L)
    {
        ThrowArithOverflow();
    }
    // The conversion drops the fractional part of the magnitude, so results round toward zero for
    // both signs: 5 times -0.5 gives -2.
    return Rebuild(in_layout, in_value, static_cast<uint64_t>(product), in_value.fraction, in_factor < 0);
}

ZOVIntervalCore::Value ZOVIntervalCore::Multiply(const Layout& in_layout, const Value& in_value,
                                                 const ZOVExactNumericType& in_factor)
{
    // Total is a magnitude, so the product's sign comes from the factor alone. It is removed
    // before the unsigned reads and handed to Rebuild as the flip.
    ZOVExactNumericType product = Exact(Total(in_layout, in_value)) * in_factor;
    const bool isNegative = product < 0;
    if (isNegative)
    {
        product.Negate();
    }
    uint64_t magnitude = 0;
    if (IsSingleField(in_layout))
    {
        magnitude = product.GetUInt32();
        if (product > ZOVExactNumericType(MAX_LEADING_FIELD))
        {
            ThrowArithOverflow();
        }
    }
    else
    {
        magnitude = product.GetUInt64();
        if (magnitude / LeadingUnit(in_layout) > MAX_LEADING_FIELD)
        {
            ThrowArithOverflow();
        }
    }
    return Rebuild(in_layout, in_value, magnitude, in_value.fraction, isNegative);
}

// Needs no range check, because a whole divisor of at least 1 cannot enlarge the total. The
// quotient is truncated: 125 / 2 = 62, which is 1 and 2 for a modulus of 60.
ZOVIntervalCore::Value ZOVIntervalCore::DivideMagnitude(const Layout& in_layout, const Value& in_value,
                                                        uint64_t in_magnitude, bool in_flip)
{
    if (0 == in_magnitude)
    {
        ThrowDivisorZero(__LINE__);
    }
    return Rebuild(in_layout, in_value, Total(in_layout, in_value) / in_magnitude, in_value.fraction,
                   in_flip);
}

ZOVIntervalCore::Value ZOVIntervalCore::Divide(const Layout& in_layout, const Value& in_value,
                                               int64_t in_divisor)
{
    return DivideMagnitude(in_layout, in_value, Magnitude(in_divisor), in_divisor < 0);
}

ZOVIntervalCore::Value ZOVIntervalCore::Divide(const Layout& in_layout, const Value& in_value,
                                               uint64_t in_divisor)
{
    return DivideMagnitude(in_layout, in_value, in_divisor, false);
}

ZOVIntervalCore::Value ZOVIntervalCore::Divide(const Layout& in_layout, const Value& in_value,
                                               double in_divisor)
{
    // NaN is reported like a zero divisor. An infinite divisor passes and gives a quotient of
    // zero.
    if (0 == in_divisor || std::isnan(in_divisor))
    {
        ThrowDivisorZero(__LINE__);
    }
    const long double quotient = static_cast<long double>(Total(in_layout, in_value)) /
                                 std::fabs(static_cast<long double>(in_divisor));
    // A divisor below 1 can push the leading field out of range (or out of 32 bits).
    if (quotient / static_cast<long double>(LeadingUnit(in_layout)) >= MAX_LEADING_FIELD + 1.0L)
    {
        ThrowFieldOverflow();
    }
    return Rebuild(in_layout, in_value, static_cast<uint64_t>(quotient), in_value.fraction, in_divisor < 0);
}

ZOVIntervalCore::Value ZOVIntervalCore::Divide(const Layout& in_layout, const Value& in_value,
                                               const ZOVExactNumericType& in_divisor)
{
    if (in_divisor == 0)
    {
        ThrowDivisorZero(__LINE__);
    }
    ZOVExactNumericType quotient = Exact(Total(in_layout, in_value)) / in_divisor;
    const bool isNegative = quotient < 0;
    if (isNegative)
    {
        quotient.Negate();
    }
    // The bound is the first total whose leading field would be too large. Testing it before the
    // reads below means that a single-field quotient is known to be in range when it is read as 32
    // bits.
    if (quotient >= Exact(static_cast<uint64_t>(MAX_LEADING_FIELD + 1ULL) * LeadingUnit(in_layout)))
    {
        ThrowFieldOverflow();
    }
    const uint64_t magnitude = IsSingleField(in_layout) ? quotient.GetUInt32() : quotient.GetUInt64();
    return Rebuild(in_layout, in_value, magnitude, in_value.fraction, isNegative);
}

// ---- Types with seconds ----

ZOVIntervalCore::Value ZOVIntervalCore::AddSeconds(const Layout& in_layout, const Value& in_left,
                                                   const Value& in_right, int16_t in_precision)
{
    // Fraction units in one second, for example 1000 at precision 3. It is signed, like the
    // fractions below, so that they can be subtracted and borrowed from freely.
    const int64_t unit = FRACTIONS_PER_SECOND_PREC[ClampPrecision(in_precision)];
    const uint64_t a = Total(in_layout, in_left);
    const uint64_t b = Total(in_layout, in_right);
    int64_t fa = in_left.fraction;
    int64_t fb = in_right.fraction;
    uint64_t seconds = 0;
    int64_t fraction = 0;
    Value result = in_left;
    if (in_left.isNegative == in_right.isNegative)
    {
        seconds = a + b;
        fraction = fa + fb;
        // One carry is enough, since two fractions below unit add up to less than two seconds. At
        // precision 3, 1.700 + 2.600 gives 3 seconds and 1300 units, which becomes 4.300.
        if (fraction >= unit)
        {
            ++seconds;
            fraction -= unit;
        }
        result.isNegative = in_left.isNegative;
    }
    else if (a == b)
    {
        // The whole seconds cancel, so the fractions alone decide size and sign: 5.2 and -5.7
        // leave -0.5.
        if (fb > fa)
        {
            fraction = fb - fa;
            result.isNegative = in_right.isNegative;
        }
        else
        {
            fraction = fa - fb;
            result.isNegative = in_left.isNegative;
        }
    }
    else if (a > b)
    {
        seconds = a - b;
        // Borrows one second when the fraction to subtract is larger; a > b guarantees there is
        // one. At precision 1, 5.2 and -3.7 start with 2 seconds, then 1 second and 12 - 7 = 5
        // units, so 1.5.
        if (fb > fa)
        {
            --seconds;
            fa += unit;
        }
        fraction = fa - fb;
        result.isNegative = in_left.isNegative;
    }
    else
    {
        seconds = b - a;
        if (fa > fb)
        {
            --seconds;
            fb += unit;
        }
        fraction = fb - fa;
        result.isNegative = in_right.isNegative;
    }
    Split(in_layout, seconds, result);
    result.fraction = static_cast<uint32_t>(fraction);
    // The range is checked on each call here, whereas Add leaves that to its caller. This step
    // also clears the sign when the operands cancel out.
    CheckConstructed(in_layout, result);
    return result;
}

// Multiplies seconds and fraction separately and then carries whole seconds out of the fraction.
// At precision 3, 2.500 times 3 gives 6 seconds and 1500 units, which become 7 and 500.
ZOVIntervalCore::Value ZOVIntervalCore::MultiplySecondsMagnitude(const Layout& in_layout,
                                                                 const Value& in_value, uint64_t in_magnitude,
                                                                 bool in_flip, int16_t in_precision)
{
    const uint64_t unit = FRACTIONS_PER_SECOND_PREC[ClampPrecision(in_precision)];
    uint64_t seconds = 0;
    if (__builtin_mul_overflow(Total(in_layout, in_value), in_magnitude, &seconds))
    {
        ThrowArithOverflow();
    }
    uint64_t fraction = 0;
    uint64_t carry = 0;
    if (__builtin_mul_overflow(static_cast<uint64_t>(in_value.fraction), in_magnitude, &fraction))
    {
        // The fraction units alone pass 64 bits: carry them exactly.
        const ZOVExactNumericType units = Exact(in_value.fraction) * Exact(in_magnitude);
        bool isOverflow = false;
        ZOVExactNumericType whole = units / Exact(unit);
        // With a unit of 1 the carry is as large as the product that has just overflowed, so it
        // may not fit 64 bits either.
        carry = whole.GetUInt64(isOverflow);
        if (isOverflow)
        {
            ThrowArithOverflow();
        }
        fraction = (units % Exact(unit)).GetUInt64();
    }
    else if (fraction >= unit)
    {
        carry = fraction / unit;
        fraction %= unit;
    }
    // Adding the carry can itself wrap, so it is tested before the sum is divided for the range
    // check.
    if (__builtin_add_overflow(seconds, carry, &seconds) ||
        seconds / LeadingUnit(in_layout) > MAX_LEADING_FIELD)
    {
        ThrowArithOverflow();
    }
    return Rebuild(in_layout, in_value, seconds, static_cast<uint32_t>(fraction), in_flip);
}

ZOVIntervalCore::Value ZOVIntervalCore::MultiplySeconds(const Layout& in_layout, const Value& in_value,
                                                        int64_t in_factor, int16_t in_precision)
{
    return MultiplySecondsMagnitude(in_layout, in_value, Magnitude(in_factor), in_factor < 0, in_precision);
}

ZOVIntervalCore::Value ZOVIntervalCore::MultiplySeconds(const Layout& in_layout, const Value& in_value,
                                                        uint64_t in_factor, int16_t in_precision)
{
    return MultiplySecondsMagnitude(in_layout, in_value, in_factor, false, in_precision);
}

ZOVIntervalCore::Value ZOVIntervalCore::MultiplySeconds(const Layout& in_layout, const Value& in_value,
                                                        double in_factor, int16_t in_precision)
{
    if (!std::isfinite(in_factor))
    {
        ThrowArithOverflow();
    }
    const long double unit = FRACTIONS_PER_SECOND_PREC[ClampPrecision(in_precision)];
    const long double factor = std::fabs(static_cast<long double>(in_factor));
    long double product = static_cast<long double>(Total(in_layout, in_value)) * factor;
    // Fraction units carried by the product's own fractional part, then by the old fraction.
    const long double whole = std::trunc(product);
    // At precision 1, 3.5 times 1.5 starts as 3 * 1.5 = 4.5, so 5 units are carried. The old
    // fraction adds 5 * 1.5 = 7.5, and 12.5 truncates to 12: one second and 2 units, giving 5.2.
    const long double carried = std::trunc((product - whole) * unit);
    long double fraction = std::trunc(static_cast<long double>(in_value.fraction) * factor + carried);
    if (fraction >= unit)
    {
        // The product still includes its own fractional part, which is already counted in carried.
        // The integer conversion at the end drops it, so it is not added twice.
        product += std::floor(fraction / unit);
        fraction = std::fmod(fraction, unit);
    }
    if (product / static_cast<long double>(LeadingUnit(in_layout)) >= MAX_LEADING_FIELD + 1.0L)
    {
        ThrowArithOverflow();
    }
    return Rebuild(in_layout, in_value, static_cast<uint64_t>(product), static_cast<uint32_t>(fraction),
                   in_factor < 0);
}

ZOVIntervalCore::Value ZOVIntervalCore::MultiplySeconds(const Layout& in_layout, const Value& in_value,
                                                        const ZOVExactNumericType& in_factor,
                                                        int16_t in_precision)
{
    const uint32_t precision = ClampPrecision(in_precision);
    ZOVExactNumericType fractionPart = Exact(in_value.fraction);
    // Scales the units to a true fraction of a second, so that seconds and fraction are multiplied
    // as one number: 2 and 500 at precision 3 become 2.5, and times 3 gives 7.5.
    fractionPart.MultiplyByTenToThePowerOf(static_cast<int16_t>(-static_cast<int16_t>(precision)));
    ZOVExactNumericType product = (Exact(Total(in_layout, in_value)) + fractionPart) * in_factor;
    const bool isNegative = product < 0;
    if (isNegative)
    {
        product.Negate();
    }
    const uint64_t seconds = (1 == in_layout.fieldCount) ? product.GetUInt32() : product.GetUInt64();
    // What remains after the whole seconds is scaled back to units: 7.5 - 7 = 0.5, times 1000, is
    // 500.
    const uint32_t fraction =
        ((product - Exact(seconds)) * Exact(FRACTIONS_PER_SECOND_PREC[precision])).GetUInt32();
    if (seconds / LeadingUnit(in_layout) > MAX_LEADING_FIELD)
    {
        ThrowArithOverflow();
    }
    return Rebuild(in_layout, in_value, seconds, fraction, isNegative);
}

ZOVIntervalCore::Value ZOVIntervalCore::DivideSecondsMagnitude(const Layout& in_layout, const Value& in_value,
                                                               uint64_t in_magnitude, bool in_flip,
                                                               int16_t in_precision)
{
    if (0 == in_magnitude)
    {
        ThrowDivisorZero(__LINE__);
    }
    const uint64_t unit = FRACTIONS_PER_SECOND_PREC[ClampPrecision(in_precision)];
    const uint64_t total = Total(in_layout, in_value);
    // Long division: the seconds left over become fraction units and join the stored fraction. At
    // precision 1, 7.5 / 2 leaves 1 second, so (10 + 5) / 2 = 7 units beside 3 seconds, giving
    // 3.7. The remainder is smaller than the divisor, so a stored fraction below unit yields a new
    // one below unit, and no carry is needed.
    const uint64_t rest = total % in_magnitude;
    uint64_t units = 0;
    uint64_t fraction = 0;
    // The sum is attempted only if the product fits, and units is used only when both steps
    // succeed.
    if (__builtin_mul_overflow(rest, unit, &units) ||
        __builtin_add_overflow(units, in_value.fraction, &units))
    {
        // The remainder of a divisor beyond 32 bits, scaled to fraction units, needs more than
        // 64 bits: divide it exactly.
        const ZOVExactNumericType exactUnits = Exact(rest) * Exact(unit) + Exact(in_value.fraction);
        ZOVExactNumericType quotient = exactUnits / Exact(in_magnitude);
        fraction = quotient.GetUInt64();
    }
    else
    {
        fraction = units / in_magnitude;
    }
    return Rebuild(in_layout, in_value, total / in_magnitude, static_cast<uint32_t>(fraction), in_flip);
}

ZOVIntervalCore::Value ZOVIntervalCore::DivideSeconds(const Layout& in_layout, const Value& in_value,
                                                      int64_t in_divisor, int16_t in_precision)
{
    return DivideSecondsMagnitude(in_layout, in_value, Magnitude(in_divisor), in_divisor < 0, in_precision);
}

ZOVIntervalCore::Value ZOVIntervalCore::DivideSeconds(const Layout& in_layout, const Value& in_value,
                                                      uint64_t in_divisor, int16_t in_precision)
{
    return DivideSecondsMagnitude(in_layout, in_value, in_divisor, false, in_precision);
}

ZOVIntervalCore::Value ZOVIntervalCore::DivideSeconds(const Layout& in_layout, const Value& in_value,
                                                      double in_divisor, int16_t in_precision)
{
    if (0 == in_divisor || std::isnan(in_divisor))
    {
        ThrowDivisorZero(__LINE__);
    }
    const long double unit = FRACTIONS_PER_SECOND_PREC[ClampPrecision(in_precision)];
    const long double divisor = std::fabs(static_cast<long double>(in_divisor));
    const long double total = static_cast<long double>(Total(in_layout, in_value));
    const long double rest = std::fmod(total, divisor);
    const long double fraction =
        std::trunc((static_cast<long double>(in_value.fraction) + rest * unit) / divisor);
    const long double quotient = total / divisor;
    // A divisor below 1 can push the leading field or the fraction out of their fields.
    if (quotient / static_cast<long double>(LeadingUnit(in_layout)) >= MAX_LEADING_FIELD + 1.0L ||
        fraction > static_cast<long double>(UINT32_MAX))
    {
        ThrowFieldOverflow();
    }
    // Converting a floating-point number that does not fit the integer type is undefined in C++,
    // so the tests above have to come before these casts.
    return Rebuild(in_layout, in_value, static_cast<uint64_t>(quotient), static_cast<uint32_t>(fraction),
                   in_divisor < 0);
}

ZOVIntervalCore::Value ZOVIntervalCore::DivideSeconds(const Layout& in_layout, const Value& in_value,
                                                      const ZOVExactNumericType& in_divisor,
                                                      int16_t in_precision)
{
    if (in_divisor == 0)
    {
        ThrowDivisorZero(__LINE__);
    }
    // A copy is needed because the parameter is const. With the sign removed, remainder and
    // quotient are formed from non-negative numbers, and Rebuild applies the sign at the end.
    ZOVExactNumericType divisor(in_divisor);
    const bool isNegative = divisor < 0;
    if (isNegative)
    {
        divisor.Negate();
    }
    const ZOVExactNumericType total = Exact(Total(in_layout, in_value));
    const ZOVExactNumericType unit = Exact(FRACTIONS_PER_SECOND_PREC[ClampPrecision(in_precision)]);
    const ZOVExactNumericType fraction = ((total % divisor) * unit + Exact(in_value.fraction)) / divisor;
    const ZOVExactNumericType quotient = total / divisor;
    // A divisor below 1 can push the leading field or the fraction out of their fields.
    if (quotient >= Exact(static_cast<uint64_t>(MAX_LEADING_FIELD + 1ULL) * LeadingUnit(in_layout)) ||
        fraction >= Exact(static_cast<uint64_t>(UINT32_MAX) + 1))
    {
        ThrowFieldOverflow();
    }
    // A single seconds field is read as 32 bits, several fields as 64 bits, because the total in
    // seconds can exceed 32 bits even when the leading field is in range.
    return Rebuild(in_layout, in_value,
                   (1 == in_layout.fieldCount) ? quotient.GetUInt32() : quotient.GetUInt64(),
                   fraction.GetUInt32(), isNegative);
}

} // namespace Support
} // namespace Varav
