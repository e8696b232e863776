// The transcoding step shared by the text converters of both widths: from an application
// buffer or an SQL value into an SQL text value of another encoding, through the converter's
// kept stream converter.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_TEXTTRANSCODING_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_TEXTTRANSCODING_H

#include "ConverterValueAccess.h"
#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/Conversions/ConvertCharHelper.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cstdint>
#include <limits>

namespace Varav
{
namespace Support
{
namespace TextTranscoding
{

inline EncodingType SourceEncoding(const SqlCData& in_source)
{
    return in_source.GetMetadata()->GetEncoding();
}

inline EncodingType SourceEncoding(const SqlData& in_source)
{
    return in_source.GetMetadata()->GetEncoding();
}

// Text in the source's encoding into the target's: the target is sized for the worst case,
// filled, then cut to the bytes written. Returns the string-truncation result when the text did
// not fit.
template <class TSourceHolder>
AutoPtr<ConversionResult> Transcode(TSourceHolder& in_source, SqlData& io_target,
                                    AutoPtr<IWStreamConverter>& io_cache)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);

    const EncodingType sourceEncoding = SourceEncoding(in_source);
    const EncodingType targetEncoding = io_target.GetMetadata()->GetEncoding();
    const uint32_t sourceLength = ConverterValueAccess::GetSourceLength(in_source);

    // Room for the worst case: every source code unit a character of the longest form. The
    // stream converter never writes past the room, so a room cut to the largest int only
    // makes a text of that size be reported as cut.
    const uint64_t units =
        sourceLength / static_cast<uint32_t>(EncodingInfo::GetNumBytesInCodeUnit(sourceEncoding));
    const uint64_t worstCase =
        static_cast<uint64_t>(EncodingInfo::GetNumBytesInCodeUnit(targetEncoding)) *
        static_cast<uint64_t>(EncodingInfo::GetMaxCodeUnitsInCodePoint(targetEncoding)) * units;
    const uint64_t maxRoom = static_cast<uint64_t>(std::numeric_limits<int>::max());
    io_target.SetLength(static_cast<uint32_t>((worstCase < maxRoom) ? worstCase : maxRoom));

    // A target that did not grow to the room asked for is filled in whole code units only: the
    // stream converter would otherwise begin a unit it cannot finish.
    const uint32_t targetUnit = static_cast<uint32_t>(EncodingInfo::GetNumBytesInCodeUnit(targetEncoding));
    const uint32_t room = io_target.GetLength() - (io_target.GetLength() % targetUnit);

    int written = 0;
    AutoPtr<ConversionResult> result = ConvertCharHelper(
        ConverterValueAccess::GetSourceBytes(in_source), static_cast<int>(sourceLength), sourceEncoding,
        io_target.GetBuffer(), static_cast<int>(room), targetEncoding, &written, nullptr, false, io_cache);

    io_target.SetLength(static_cast<uint32_t>(written));
    io_target.SetConvertedLength(static_cast<uint32_t>(written));
    return result;
}

} // namespace TextTranscoding
} // namespace Support
} // namespace Varav

#endif
