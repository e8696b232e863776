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
    const uint32_t room = io_target.GetLength();
    io_target.SetNull(false);

    uint32_t count = ConverterValueAccess::GetSourceLength(in_source);
    // The converted length keeps the whole source length when the bytes are cut.
    io_target.SetConvertedLength(count);

    AutoPtr<ConversionResult> result;
    if (count > room)
    {
        result = ConversionResult::STRING_TRUNCATION_CONV_RESULT();
        count = room;
    }
    io_target.SetLength(count);
    if (0 != count)
    {
        std::memcpy(io_target.GetBuffer(), ConverterValueAccess::GetSourceBytes(in_source), count);
    }
    return result;
}

} // namespace Support
} // namespace Varav
