/*
 * Builds a ZOVExactNumericType from the bytes of an SQL_NUMERIC_STRUCT and, when target metadata
 * is given, fits it to that target. Convert passes its target's metadata, while the conversion to
 * native numbers calls ConvertNumeric without any.
 */
#include "Support/TypedDataWrapper/Conversions/CExactNumToVAZExactNumCvt.h"

#include "Support/TypedDataWrapper/Conversions/VAZExactNumToVAZExactNumCvt.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include "ConverterValueAccess.h"

#include <cstring>

namespace Varav
{
namespace Support
{

AutoPtr<ConversionResult> CExactNumToVAZExactNumCvt::Convert(SqlCData& in_source, SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    io_target.SetConvertedLength(static_cast<uint32_t>(sizeof(ZOVExactNumericType)));
    const SQL_NUMERIC_STRUCT source = ConverterValueAccess::ReadValue<SQL_NUMERIC_STRUCT>(in_source.GetBuffer());
    // The scale comes from the source's metadata; ConvertNumeric does not read the structure's own
    // scale field.
    return ConvertNumeric(&source, in_source.GetMetadata()->GetScale(),
                          static_cast<ZOVExactNumericType*>(io_target.GetBuffer()), io_target.GetMetadata());
}

AutoPtr<ConversionResult> CExactNumToVAZExactNumCvt::ConvertNumeric(const SQL_NUMERIC_STRUCT* in_source,
                                                                    int16_t in_scale, ZOVExactNumericType* out_value,
                                                                    const SqlTypeMetadata* in_targetMetadata)
{
    std::memset(out_value->m_words, 0, sizeof(out_value->m_words));
    const uint32_t magnitudeWords = SQL_MAX_NUMERIC_LEN / 2;
    uint32_t highest = 0;
    for (uint32_t word = 0; word < magnitudeWords; ++word)
    {
        // Bytes are paired with the low one first: 0x39, 0x30 give 0x3039, which is 12345.
        out_value->m_words[word] = static_cast<uint16_t>(in_source->val[2 * word] | (in_source->val[2 * word + 1] << 8));
        if (0 != out_value->m_words[word])
        {
            // The last nonzero word wins. 70000 gives the words 0x1170 and 1, so highest is 1 and
            // the count below is 3; zero gets the count 2.
            highest = word;
        }
    }
    // One zero word above the magnitude keeps the register positive.
    out_value->m_wordCount = static_cast<uint16_t>(highest + 2);
    out_value->m_status = 0;
    // A scale of 2 gives exponent -2, so 12345 stands for 123.45.
    out_value->m_exponent = static_cast<int16_t>(-in_scale);
    // The register is filled as a positive magnitude first and negated as a whole.
    if (0 == in_source->sign)
    {
        out_value->Negate();
    }
    if (nullptr == in_targetMetadata)
    {
        return AutoPtr<ConversionResult>();
    }

    // The fit reads out_value as its source, so its output needs a separate object.
    ZOVExactNumericType fitted;
    AutoPtr<ConversionResult> result =
        VAZExactNumToVAZExactNumCvt::ConvertNumeric(out_value, in_source->precision, &fitted, in_targetMetadata);
    *out_value = fitted;
    // Lost fraction digits are an error here, not a warning. By now out_value already holds the
    // fitted value.
    if (!result.IsNull() && (CONV_FRACTIONAL_TRUNCATION == result->GetConversionState()))
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
    }
    return result;
}

} // namespace Support
} // namespace Varav
