#include "Support/TypedDataWrapper/Conversions/NumericTypesConversion.h"

#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/numarith.h"

#include "../SqlToCFunctorUtilities.h"

#include <cstring>

namespace Varav
{
namespace Support
{

using namespace SqlToCFunctorUtilities;

namespace
{

const uint16_t POWERS_OF_TEN[] = {1, 10, 100, 1000, 10000};

// Word index of the sign word: the register's integer stands below it.
bool IsNegative(const ZOVExactNumericType& in_value)
{
    return 0 != in_value.m_words[in_value.m_wordCount - 1];
}

// Whether the non-negative register's integer needs more than 128 bits.
bool ExceedsMagnitudeBytes(const ZOVExactNumericType& in_value)
{
    const uint16_t magnitudeWords = 8;
    for (uint16_t i = magnitudeWords; i < in_value.m_wordCount; ++i)
    {
        if (0 != in_value.m_words[i])
        {
            return true;
        }
    }
    return false;
}

// Decimal digits of the non-negative register's integer; 0 for zero.
uint16_t CountIntegerDigits(const ZOVExactNumericType& in_value)
{
    ZOVExactNumericType integer(in_value);
    integer.m_exponent = 0;
    return integer.GetPrecision();
}

} // namespace

void NumericTypesConversion::ConvertToExactNumeric(const void* in_value, int16_t, void* out_target, int32_t&,
                                                   int16_t in_targetPrecision, int16_t in_targetScale,
                                                   IConversionListener& in_listener)
{
    unsigned char scratch[NUMERIC_STRUCT_SIZE];
    unsigned char* target = (nullptr == out_target) ? scratch : static_cast<unsigned char*>(out_target);

    target[0] = static_cast<unsigned char>(in_targetPrecision);
    target[1] = static_cast<unsigned char>(in_targetScale);
    std::memset(target + 3, 0, 16);

    ZOVExactNumericType value(*static_cast<const ZOVExactNumericType*>(in_value));
    const bool isNegative = IsNegative(value);
    if (isNegative)
    {
        NumNegateRegister(&value);
    }
    target[2] = isNegative ? 0 : 1;

    // Rescale the magnitude to the target's fraction digits.
    const int32_t fractionDigits = -static_cast<int32_t>(value.m_exponent);
    bool lostDigits = false;
    if (fractionDigits > in_targetScale)
    {
        int32_t toDrop = fractionDigits - in_targetScale;
        value.m_exponent = static_cast<int16_t>(-in_targetScale);
        uint16_t remainder = 0;
        while (toDrop > 4)
        {
            DivideRegisterByScalar(&value, POWERS_OF_TEN[4], &remainder);
            lostDigits = lostDigits || (0 != remainder);
            toDrop -= 4;
        }
        DivideRegisterByScalar(&value, POWERS_OF_TEN[toDrop], &remainder);
        lostDigits = lostDigits || (0 != remainder);
    }
    else if (fractionDigits < in_targetScale)
    {
        ExpandRegisterScale(&value, static_cast<uint16_t>(in_targetScale - fractionDigits));
        if (!value.IsValid())
        {
            PostNumericOutOfRangeBySign(in_listener, isNegative);
            return;
        }
    }

    // The scaled magnitude is what the structure holds: it must fit its 128 bits and the
    // target's precision, whatever precision the caller counted for the source.
    if (ExceedsMagnitudeBytes(value) || CountIntegerDigits(value) > in_targetPrecision)
    {
        PostNumericOutOfRangeBySign(in_listener, isNegative);
        return;
    }

    for (uint16_t i = 0; i < 8 && i < value.m_wordCount; ++i)
    {
        target[3 + 2 * i] = static_cast<unsigned char>(value.m_words[i] & 0xFF);
        target[4 + 2 * i] = static_cast<unsigned char>(value.m_words[i] >> 8);
    }

    if (lostDigits)
    {
        // The magnitude was cut, so the specifier is rounded down for negative values too.
        PostFractionalTruncation(in_listener, CONV_FRACTION_ROUNDED_DOWN);
    }
}

} // namespace Support
} // namespace Varav
