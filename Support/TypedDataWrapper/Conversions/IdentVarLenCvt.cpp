#include "Support/TypedDataWrapper/Conversions/IdentVarLenCvt.h"

#include "ConverterValueAccess.h"

#include <cstring>

namespace Varav
{
namespace Support
{

namespace
{

template <class TSourceHolder>
AutoPtr<ConversionResult> CopyBytes(TSourceHolder& in_source, SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);

    const uint32_t length = ConverterValueAccess::GetSourceLength(in_source);
    // A target of fixed capacity may allow less than asked: only what it allowed is written,
    // and the converted length keeps the whole source length.
    io_target.SetLength(length);
    const uint32_t room = io_target.GetLength();
    const uint32_t count = (length < room) ? length : room;
    io_target.SetConvertedLength(length);
    if (0 != count)
    {
        std::memcpy(io_target.GetBuffer(), ConverterValueAccess::GetSourceBytes(in_source), count);
    }
    return (count < length) ? ConversionResult::STRING_TRUNCATION_CONV_RESULT() : AutoPtr<ConversionResult>();
}

} // namespace

AutoPtr<ConversionResult> IdentVarLenCvt::Convert(SqlData& in_source, SqlData& io_target)
{
    return CopyBytes(in_source, io_target);
}

AutoPtr<ConversionResult> IdentVarLenCvt::Convert(SqlCData& in_source, SqlData& io_target)
{
    return CopyBytes(in_source, io_target);
}

} // namespace Support
} // namespace Varav
