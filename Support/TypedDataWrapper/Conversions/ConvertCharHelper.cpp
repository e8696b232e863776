/*
 * Converts text from one encoding to another into a caller's buffer and, on request, finds how
 * long the whole result would have been. The converter is kept in the caller's cache and reused
 * while the encoding pair suits it. After the target is full, the same converter runs on into a
 * scratch buffer, so the full length is the bytes written plus the bytes counted there.
 */
#include "Support/TypedDataWrapper/Conversions/ConvertCharHelper.h"

#include "Support/EncodingInfo.h"
#include "Support/IWStreamConverterFactory.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SupportException.h"

namespace Varav
{
namespace Support
{

namespace
{

// The chunk in which a text that did not fit is measured on.
constexpr int MEASURE_STEP = 1024;

IWStreamConverter& ChooseConverter(EncodingType in_sourceEncoding, EncodingType in_targetEncoding,
                                   bool in_isNulTerminated, AutoPtr<IWStreamConverter>& io_cache)
{
    if (!io_cache.IsNull() && io_cache->CanConvert(in_sourceEncoding, in_targetEncoding))
    {
        // A reused converter still carries the state of its previous text, so it is reset before
        // it gets a new source.
        io_cache->ReInitialize();
        return *io_cache;
    }
    AutoPtr<IWStreamConverter> fresh =
        Platform::s_platform->GetWStreamConverterFactory()->MakeNewWStreamConverter(
            in_sourceEncoding, in_targetEncoding, in_isNulTerminated);
    io_cache = std::move(fresh);
    // The cache keeps ownership; the reference is good only until the cache is replaced or
    // destroyed.
    return *io_cache;
}

} // namespace

AutoPtr<ConversionResult> ConvertCharHelper(const void* in_source, int in_sourceLength,
                                            EncodingType in_sourceEncoding, void* in_target,
                                            int in_targetRoom, EncodingType in_targetEncoding,
                                            int* out_written, int* out_fullLength, bool in_isNulTerminated,
                                            AutoPtr<IWStreamConverter>& io_cache)
{
    // SetSource must come before any conversion, and the measuring below relies on the position
    // this converter has reached.
    IWStreamConverter& converter =
        ChooseConverter(in_sourceEncoding, in_targetEncoding, in_isNulTerminated, io_cache);
    converter.SetSource(static_cast<const unsigned char*>(in_source), in_sourceLength);

    AutoPtr<ConversionResult> result;
    if (nullptr != in_target)
    {
        converter.SetTarget(static_cast<unsigned char*>(in_target), in_targetRoom);
        *out_written = converter.Convert(true);
        if (converter.HasTargetDataLeft())
        {
            result = ConversionResult::STRING_TRUNCATION_CONV_RESULT();
        }
    }
    else
    {
        *out_written = 0;
    }

    // Measuring costs further conversion passes, so a caller that needs no full length passes null
    // and skips them.
    if (nullptr == out_fullLength)
    {
        return result;
    }
    *out_fullLength = *out_written;
    if (!converter.HasTargetDataLeft())
    {
        return result;
    }

    // Each full chunk adds the bytes the converter put into it, which is its room less any
    // terminator room.
    unsigned char scratch[MEASURE_STEP];
    for (;;)
    {
        converter.SetTarget(scratch, MEASURE_STEP);
        const int written = converter.Convert(false);
        // On -1 the chunk is converted again with true, and that count ends the sum: 100 bytes in
        // the target, one chunk of 1022 and a last 50 give 1172.
        if (-1 == written)
        {
            *out_fullLength += converter.Convert(true);
            break;
        }
        if (0 == written)
        {
            // A whole chunk took nothing: the source cannot be read as its encoding.
            throw SupportException(SupportError(SI_ERR_INVALID_CHAR_VAL_FOR_CAST));
        }
        *out_fullLength += written;
    }
    return result;
}

} // namespace Support
} // namespace Varav
