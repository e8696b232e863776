#include "Support/TypedDataWrapper/Conversions/StringTypesConversion.h"

#include "Support/IWStreamConverterFactory.h"
#include "Support/PlatformAbstraction/Platform.h"

#include "../SqlToCFunctorUtilities.h"

namespace Varav
{
namespace Support
{

namespace
{

// Measures what did not fit without touching the heap.
const int32_t MEASURE_BUFFER_SIZE = 1024;

} // namespace

void StringTypesConversion::ConvertCharHelper(const void* in_source, int32_t in_sourceLength,
                                              EncodingType in_sourceEncoding, void* out_target,
                                              int32_t in_targetLength, EncodingType in_targetEncoding,
                                              int32_t* out_written, int32_t* out_wholeLength, bool in_terminate,
                                              AutoPtr<IWStreamConverter>& io_streamConverter,
                                              IConversionListener& in_listener)
{
    if (!io_streamConverter.IsNull() && io_streamConverter->CanConvert(in_sourceEncoding, in_targetEncoding))
    {
        io_streamConverter->ReInitialize();
    }
    else
    {
        io_streamConverter = Platform::s_platform->GetWStreamConverterFactory()->MakeNewWStreamConverter(
            in_sourceEncoding, in_targetEncoding, in_terminate);
    }
    IWStreamConverter& converter = *io_streamConverter;
    converter.SetSource(static_cast<const unsigned char*>(in_source), in_sourceLength);

    if (nullptr != out_target)
    {
        // An application length below zero gives no room at all.
        converter.SetTarget(static_cast<unsigned char*>(out_target), (in_targetLength < 0) ? 0 : in_targetLength);
        *out_written = converter.Convert(true);
        if (converter.HasTargetDataLeft())
        {
            SqlToCFunctorUtilities::PostStringTruncation(in_listener);
        }
        if (nullptr == out_wholeLength)
        {
            return;
        }
        *out_wholeLength = *out_written;
    }
    else
    {
        *out_written = 0;
        if (nullptr == out_wholeLength)
        {
            return;
        }
        *out_wholeLength = 0;
    }

    if (!converter.HasTargetDataLeft())
    {
        return;
    }
    unsigned char scratch[MEASURE_BUFFER_SIZE];
    for (;;)
    {
        converter.SetTarget(scratch, MEASURE_BUFFER_SIZE);
        const int32_t produced = converter.Convert(false);
        if (-1 == produced)
        {
            break;
        }
        *out_wholeLength += produced;
    }
    *out_wholeLength += converter.Convert(true);
}

} // namespace Support
} // namespace Varav
