/*
 * Writes exact numerics as wide text in the encoding of the target column. Formatting and fitting
 * are borrowed from the narrow converter, then the kept characters are widened into the target
 * buffer. The column length limits characters while the buffer is measured in bytes, so the two
 * must not be mixed. Text that cannot be placed or widened is reported as out of range, and a cut
 * fraction as truncation.
 */
#include "Support/TypedDataWrapper/Conversions/VAZExactNumToWCharCvt.h"

#include "Support/EncodingInfo.h"
#include "Support/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/TypedDataWrapper/Conversions/VAZExactNumToCharCvt.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

namespace Varav
{
namespace Support
{

AutoPtr<ConversionResult> VAZExactNumToWCharCvt::Convert(SqlData& in_source, SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    const std::string text =
        VAZExactNumToCharCvt::FormatText(*static_cast<const ZOVExactNumericType*>(in_source.GetBuffer()));
    const SqlTypeMetadata* metadata = io_target.GetMetadata();
    const EncodingType encoding = metadata->GetEncoding();
    const uint32_t unit = static_cast<uint32_t>(EncodingInfo::GetNumBytesInCodeUnit(encoding));

    // The column's length bounds the text; the buffer is sized to what is written, so a long
    // column never lets the text run past it.
    const uint32_t column = metadata->GetLengthOrIntervalPrecision();
    // Digits, sign and point each take a single code unit in the Unicode encodings, so the count
    // of characters kept is also a count of units. A column of 5 keeps "123.4" of "123.456", which
    // is 10 bytes in two-byte units.
    const int64_t kept = VAZExactNumToCharCvt::FitText(text, column);
    if (kept < 0)
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
    }
    const uint32_t bytes = static_cast<uint32_t>(kept) * unit;
    io_target.SetLength(bytes);
    // The target may not have grown to the size asked for; this must be checked before the
    // converter is told it has that many bytes.
    if (io_target.GetLength() < bytes)
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
    }
    // Empty text skips the string converter, so a column of length zero cannot fail here for want
    // of output.
    if ((0 != kept) && !Platform::s_platform->GetWStringConverter()->ConvertFromASCIIString(
                           text.data(), static_cast<int>(kept), io_target.GetBuffer(),
                           static_cast<int>(bytes), encoding, false))
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
    }
    io_target.SetConvertedLength(bytes);
    return (static_cast<size_t>(kept) < text.size()) ? ConversionResult::STRING_TRUNCATION_CONV_RESULT()
                                                     : AutoPtr<ConversionResult>();
}

} // namespace Support
} // namespace Varav
