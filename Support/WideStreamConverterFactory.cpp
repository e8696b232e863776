#include "Support/WideStreamConverterFactory.h"

#include "Support/EncodingInfo.h"
#include "Support/WideStreamBlitter.h"
#include "Support/WideStreamConverter.h"

namespace Varav
{
namespace Support
{

namespace
{

// Copying whole bytes is safe for terminated targets only where the blitter can find where
// to cut: one-unit encodings, UTF-8 (on a character boundary) and encodings of wider units (on
// a unit boundary). Multi-byte national encodings go through ICU so that no target ends inside
// a character.
bool CanBlitTerminated(EncodingType in_encoding)
{
    return (ENC_UTF8 == in_encoding) || (1 != EncodingInfo::GetNumBytesInCodeUnit(in_encoding)) ||
           (1 == EncodingInfo::GetMaxCodeUnitsInCodePoint(in_encoding));
}

} // namespace

AutoPtr<IWStreamConverter> WideStreamConverterFactory::MakeNewWStreamConverter(EncodingType in_sourceEncoding,
                                                                               EncodingType in_targetEncoding,
                                                                               bool in_isNulTerminated)
{
    if ((in_sourceEncoding == in_targetEncoding) &&
        (!in_isNulTerminated || CanBlitTerminated(in_sourceEncoding)))
    {
        return AutoPtr<IWStreamConverter>(
            new WideStreamBlitter(in_sourceEncoding, in_targetEncoding, in_isNulTerminated));
    }
    // ASCII bytes stay the same only in an ASCII-compatible target; EBCDIC and stateful
    // encodings need a real conversion.
    if ((ENC_US_ASCII == in_sourceEncoding) &&
        (1 == EncodingInfo::GetNumBytesInCodeUnit(in_targetEncoding)) &&
        EncodingInfo::IsAsciiCompatible(in_targetEncoding))
    {
        return AutoPtr<IWStreamConverter>(
            new WideStreamBlitter(in_sourceEncoding, in_targetEncoding, in_isNulTerminated));
    }
    return AutoPtr<IWStreamConverter>(
        new WideStreamConverter(in_sourceEncoding, in_targetEncoding, in_isNulTerminated));
}

} // namespace Support
} // namespace Varav
