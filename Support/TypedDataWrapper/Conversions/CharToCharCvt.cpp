/*
 * Sends text from SQL and application values through the same transcoding routine, using the
 * stream converter this object holds.
 */
#include "Support/TypedDataWrapper/Conversions/CharToCharCvt.h"

#include "TextTranscoding.h"

namespace Varav
{
namespace Support
{

template <class TText>
AutoPtr<ConversionResult> CharToCharCvt<TText>::Convert(SqlData& in_source, SqlData& io_target)
{
    return TextTranscoding::Transcode(in_source, io_target, m_streamConverter);
}

template <class TText>
AutoPtr<ConversionResult> CharToCharCvt<TText>::Convert(SqlCData& in_source, SqlData& io_target)
{
    return TextTranscoding::Transcode(in_source, io_target, m_streamConverter);
}

// Another text type would need its own instance here.
template class CharToCharCvt<unsigned char*>;

} // namespace Support
} // namespace Varav
