/*
 * Fits an exact numeric to the scale and precision of the target column. The value is copied,
 * rescaled in place and only then measured against the precision, because rescaling changes the
 * number of digits. A lost fraction is reported beside the rescaled value, while a value that
 * cannot be held is out of range.
 */
#include "Support/TypedDataWrapper/Conversions/VAZExactNumToVAZExactNumCvt.h"

#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include "ExactNumericAccess.h"

namespace Varav
{
namespace Support
{

AutoPtr<ConversionResult> VAZExactNumToVAZExactNumCvt::Convert(SqlData& in_source, SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    io_target.SetConvertedLength(static_cast<uint32_t>(sizeof(ZOVExactNumericType)));
    // A copy rather than a reference, because the source is read again after the target has been
    // written; the comparison would mean nothing if both shared a buffer.
    const ZOVExactNumericType source = *static_cast<const ZOVExactNumericType*>(in_source.GetBuffer());
    return ConvertNumeric(&source, in_source.GetMetadata()->GetPrecision(),
                          static_cast<ZOVExactNumericType*>(io_target.GetBuffer()), io_target.GetMetadata());
}

AutoPtr<ConversionResult> VAZExactNumToVAZExactNumCvt::ConvertNumeric(const ZOVExactNumericType* in_source,
                                                                      int16_t /* in_sourcePrecision */,
                                                                      ZOVExactNumericType* out_target,
                                                                      const SqlTypeMetadata* in_targetMetadata)
{
    *out_target = *in_source;
    const int16_t scale = in_targetMetadata->GetScale();
    const TypeConversionOverflowSpecifier overflow = ExactNumericAccess::OverflowOf(*in_source);

    AutoPtr<ConversionResult> result;
    // The negated exponent is the scale of the value: 12.345 has exponent -3, so a target scale of
    // 2 takes this branch and a scale of 4 the next. Equal scales need no work.
    if (scale < -out_target->m_exponent)
    {
        out_target->SetScale(scale);
        if (*out_target != *in_source)
        {
            // The direction follows from the sign: -1.29 cut to -1.2 has risen, 1.29 cut to 1.2
            // has fallen.
            result = ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(
                (*in_source < 0) ? CONV_FRACTION_ROUNDED_UP : CONV_FRACTION_ROUNDED_DOWN);
        }
    }
    else if (scale > -out_target->m_exponent)
    {
        out_target->SetScale(scale);
        if (!out_target->IsValid())
        {
            // The register overflowed while zeros were added: the value cannot be held.
            *out_target = *in_source;
            return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(overflow);
        }
    }

    const int16_t precision = in_targetMetadata->GetPrecision();
    // A precision of zero or less sets no limit. With scale 2, 123 becomes 123.00, whose five
    // digits are too many for precision 4. This result replaces a fraction result found above, and
    // the target keeps the rescaled value.
    if ((0 < precision) && (out_target->GetPrecision() > static_cast<uint16_t>(precision)))
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(overflow);
    }
    return result;
}

} // namespace Support
} // namespace Varav
