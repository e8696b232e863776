/*
 * Converts text from the source encoding to the target encoding by way of ConvertCharHelper.
 */
#include "Support/TypedDataWrapper/CharToFromWCharCvtFunctor.h"

#include "Support/TypedDataWrapper/Conversions/StringTypesConversion.h"

namespace Varav
{
namespace Support
{

void CharToFromWCharCvtFunctor::operator()(const void* in_src, int32_t in_srcLen, void* out_dst,
                                           int32_t& io_dstLen, IConversionListener& in_listener)
{
    int32_t written = 0;
    int32_t wholeLength = 0;
    // The helper gets io_dstLen as the caller set it. Afterwards it is replaced by wholeLength,
    // while the count in written is not handed on.
    StringTypesConversion::ConvertCharHelper(in_src, in_srcLen, m_sourceEncoding, out_dst, io_dstLen,
                                             m_targetEncoding, &written, &wholeLength, true,
                                             m_streamConverter, in_listener);
    io_dstLen = wholeLength;
}

} // namespace Support
} // namespace Varav
