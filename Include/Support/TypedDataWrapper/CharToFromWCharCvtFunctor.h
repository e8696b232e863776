// Character data into a text buffer of another encoding: re-encoded whole code point by code
// point, with one zero code unit of the target encoding after the text. The stream converter
// is made on the first call and kept for the later values of the same binding, so one functor
// serves one call at a time.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CHARTOFROMWCHARCVTFUNCTOR_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CHARTOFROMWCHARCVTFUNCTOR_H

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/IWStreamConverter.h"
#include "Support/TypedDataWrapper/IConversionListener.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

class CharToFromWCharCvtFunctor
{
public:
    CharToFromWCharCvtFunctor(EncodingType in_sourceEncoding, EncodingType in_targetEncoding)
        : m_sourceEncoding(in_sourceEncoding), m_targetEncoding(in_targetEncoding)
    {
    }

    CharToFromWCharCvtFunctor(CharToFromWCharCvtFunctor&&) = default;

    // The capacity is io_dstLen on entry; on return it holds the byte length of the whole
    // re-encoded text, without terminator, whether or not it fitted ("StrRightTrunc").
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    EncodingType m_sourceEncoding;
    EncodingType m_targetEncoding;
    AutoPtr<IWStreamConverter> m_streamConverter;
};

} // namespace Support
} // namespace Varav

#endif
