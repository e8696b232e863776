/*
 * Copies an application's binary value into a variable-length target whole or not at all.
 */
#include "Support/TypedDataWrapper/Conversions/CBinToVarLenCvt.h"

#include "ConverterValueAccess.h"

#include <cstring>

namespace Varav
{
namespace Support
{

AutoPtr<ConversionResult> CBinToVarLenCvt::Convert(SqlCData& in_source, SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    // The target's own length is its room, so it must be read before SetLength replaces it.
    const uint32_t room = io_target.GetLength();
    io_target.SetNull(false);

    const uint32_t count = ConverterValueAccess::GetSourceLength(in_source);
    // Reported even on refusal: 12 bytes for a room of 8 give converted length 12 and stored
    // length 0.
    io_target.SetConvertedLength(count);
    if (count > room)
    {
        // Cut bytes would be another value than the application's: refused, nothing copied.
        io_target.SetLength(0);
        return ConversionResult::STRING_TRUNCATION_ERR_CONV_RESULT();
    }
    io_target.SetLength(count);
    if (0 != count)
    {
        std::memcpy(io_target.GetBuffer(), ConverterValueAccess::GetSourceBytes(in_source), count);
    }
    return AutoPtr<ConversionResult>();
}

} // namespace Support
} // namespace Varav
