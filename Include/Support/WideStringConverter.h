#ifndef VARAV_SUPPORT_WIDESTRINGCONVERTER_H
#define VARAV_SUPPORT_WIDESTRINGCONVERTER_H

// The process's string converter: every ICU conversion borrows a converter from a pool kept per
// encoding, so converters are opened once and reused by all threads without sharing one.

#include "Support/ICUUtils.h"
#include "Support/IWStringConverter.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

#include <unicode/ucnv.h>

#include <vector>

namespace Varav
{
namespace Support
{

class WideStringConverter : public IWStringConverter
{
public:
    WideStringConverter();
    ~WideStringConverter() override;

    WideStringConverter(const WideStringConverter&) = delete;
    WideStringConverter& operator=(const WideStringConverter&) = delete;

    void ConvertToWString(const unsigned char* in_bytes, int in_byteLength, EncodingType in_encoding,
                          varav_wstring& out_text) override;
    int GetLengthAsEncoding(const varav_wstring& in_text, EncodingType in_encoding) override;
    int GetLengthAsEncoding(const void* in_units, unsigned int in_count, EncodingType in_encoding) override;
    int ConvertFromWString(const varav_wstring& in_text, unsigned char* out_buffer, int in_bufferLength,
                           EncodingType in_encoding, bool& out_truncated) override;
    int ConvertFromWString(const void* in_units, unsigned int in_count, unsigned char* out_buffer,
                           int in_bufferLength, EncodingType in_encoding, bool& out_truncated) override;
    int GetNulTerminatedStringLength(const void* in_buffer, EncodingType in_encoding) override;
    bool ConvertFromASCIIString(const char* in_ascii, int in_count, void* out_buffer, int in_bufferLength,
                                EncodingType in_encoding, bool in_addTerminator) override;
    bool ConvertToASCIIString(const void* in_units, int in_byteLength, EncodingType in_encoding,
                              char* out_ascii, int in_asciiLength) override;

    // The measuring rule of GetNulTerminatedStringLength, for callers without a converter object:
    // counts code units up to the first one whose bytes are all zero.
    static int MeasureNulTerminated(const void* in_buffer, EncodingType in_encoding);

    // Idle converters currently held for an encoding.
    size_t GetIdleConverterCount(EncodingType in_encoding);

    struct ConverterPool
    {
        std::vector<UConverter*> m_idle;
        CriticalSection m_lock;
    };

private:
    ConverterPool& GetPool(EncodingType in_encoding);

    ConverterPool m_pools[NUM_ENCODING_TYPES];
};

} // namespace Support
} // namespace Varav

#endif
