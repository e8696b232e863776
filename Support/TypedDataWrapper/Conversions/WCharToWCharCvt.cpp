/*
 * Both overloads hand source, target and the member m_streamConverter to one transcoding routine,
 * so SqlData and SqlCData sources are treated alike; the single explicit instance is for wchar_t*.
 */
#include "Support/TypedDataWrapper/Conversions/WCharToWCharCvt.h"

#include "TextTranscoding.h"

namespace Varav
{
namespace Support
{

template <class TText>
AutoPtr<ConversionResult> WCharToWCharCvt<TText>::Convert(SqlData& in_source, SqlData& io_target)
{
    return TextTranscoding::Transcode(in_source, io_target, m_streamConverter);
}

template <class TText>
AutoPtr<ConversionResult> WCharToWCharCvt<TText>::Convert(SqlCData& in_source, SqlData& io_target)
{
    return TextTranscoding::Transcode(in_source, io_target, m_streamConverter);
}

template class WCharToWCharCvt<wchar_t*>;

} // namespace Support
} // namespace Varav
