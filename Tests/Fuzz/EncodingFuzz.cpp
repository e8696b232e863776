// Encoding conversion: bytes declared in any encoding converted into any encoding, through the
// stream converters (terminated or not) into a sequence of targets of sizes from the input, and
// through the one-call helper that fills one buffer and measures the whole length; and the same
// bytes checked for well-formed text of their encoding, whole, cut in two and byte by byte.
// Invariant: no sanitizer report (no write past a target), no leak, no hang (every chunk large
// enough for a character makes progress); each conversion either completes or throws an
// ErrorException with a diagnostic; a helper's whole length is never below what it wrote; the
// well-formedness of text does not depend on how its bytes are cut, and text of a Unicode encoding
// is well formed exactly when ICU reads it without an error.
#include <cstring>
#include <memory>
#include <string>

#include "FuzzInput.h"
#include "FuzzValues.h"
#include "Support/EncodingInfo.h"
#include "Support/EncodingType.h"
#include "Support/IWStreamConverter.h"
#include "Support/IWStreamConverterFactory.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/TypedDataWrapper/Conversions/ConvertCharHelper.h"
#include "Support/WellFormedTextChecker.h"

#include <unicode/ucnv.h>

using namespace Varav::Support;

namespace
{

// A chunk this large holds a character of any encoding and its terminator.
const int kRoomyChunk = 64;
// Chunks in one stream; far more than any input of the fuzzer's length needs.
const int kMaxChunks = 20000;

void Stream(VaravFuzz::FuzzInput& io_input, EncodingType in_from, EncodingType in_to, bool in_terminated,
            const std::string& in_source)
{
    AutoPtr<IWStreamConverter> converter =
        Platform::s_platform->GetWStreamConverterFactory()->MakeNewWStreamConverter(in_from, in_to,
                                                                                    in_terminated);
    converter->SetSource(reinterpret_cast<const unsigned char*>(in_source.data()),
                         static_cast<int>(in_source.size()));
    for (int chunk = 0; chunk < kMaxChunks; ++chunk)
    {
        const int room = (0 < io_input.Remaining()) ? io_input.Byte() % 96 : kRoomyChunk;
        std::unique_ptr<unsigned char[]> target(new unsigned char[static_cast<size_t>(room)]);
        converter->SetTarget(target.get(), room);
        const int written = converter->Convert(true);
        VaravFuzz::Require(0 <= written && written <= room,
                           "a chunk reports more bytes than it has room for");
        if (!converter->HasTargetDataLeft())
        {
            return;
        }
        VaravFuzz::Require(room < kRoomyChunk || 0 < written,
                           "a roomy chunk took nothing while data is left");
    }
    VaravFuzz::Fail("a stream did not end");
}

void OneCall(VaravFuzz::FuzzInput& io_input, EncodingType in_from, EncodingType in_to, bool in_terminated,
             const std::string& in_source)
{
    const int room = io_input.Byte();
    const bool measure = 0 != (io_input.Byte() & 1);
    std::unique_ptr<unsigned char[]> target(new unsigned char[static_cast<size_t>(room)]);
    AutoPtr<IWStreamConverter> cache;
    int written = -1;
    int whole = -1;
    ConvertCharHelper(in_source.data(), static_cast<int>(in_source.size()), in_from, target.get(), room,
                      in_to, &written, measure ? &whole : nullptr, in_terminated, cache);
    VaravFuzz::Require(0 <= written && written <= room, "the helper reports more bytes than it had room for");
    VaravFuzz::Require(!measure || whole >= written, "the whole length is below what was written");
}

// Whether ICU reads the bytes as text of the encoding without an illegal or cut sequence.
bool IsReadByIcu(EncodingType in_encoding, const std::string& in_bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(EncodingInfo::GetEncodingName(in_encoding), &status);
    VaravFuzz::Require(U_SUCCESS(status), "ICU opens no converter for a Unicode encoding");
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    std::unique_ptr<UChar[]> target(new UChar[in_bytes.size() + 1]);
    ucnv_toUChars(converter, target.get(), static_cast<int32_t>(in_bytes.size() + 1), in_bytes.data(),
                  static_cast<int32_t>(in_bytes.size()), &status);
    ucnv_close(converter);
    return U_SUCCESS(status);
}

void CheckWellFormedness(EncodingType in_encoding, const std::string& in_source)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(in_source.data());
    const bool isWhole = WellFormedTextChecker::IsWellFormed(in_encoding, bytes, in_source.size());
    WellFormedTextChecker cut(in_encoding);
    const size_t at = in_source.size() / 3;
    const bool isCut = cut.Add(bytes, at) && cut.Add(bytes + at, in_source.size() - at) && cut.Finish();
    VaravFuzz::Require(isWhole == isCut, "text cut in two is checked otherwise than whole");
    WellFormedTextChecker single(in_encoding);
    bool isSingle = true;
    for (size_t i = 0; isSingle && (i < in_source.size()); ++i)
    {
        isSingle = single.Add(bytes + i, 1);
    }
    isSingle = isSingle && single.Finish();
    VaravFuzz::Require(isWhole == isSingle, "text byte by byte is checked otherwise than whole");
    if ((ENC_UTF8 <= in_encoding) && (in_encoding <= ENC_UTF32_BE))
    {
        VaravFuzz::Require(isWhole == IsReadByIcu(in_encoding, in_source),
                           "well-formed Unicode text that ICU refuses, or the reverse");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, size_t in_size)
{
    VaravFuzz::InitializePlatformOnce();
    VaravFuzz::FuzzInput input(in_data, in_size);
    const EncodingType from = static_cast<EncodingType>(input.Pick(NUM_ENCODING_TYPES));
    const EncodingType to = static_cast<EncodingType>(input.Pick(NUM_ENCODING_TYPES));
    const uint8_t mode = input.Byte();
    const bool terminated = 0 != (mode & 1);
    const std::string source = input.Bytes(input.Uint16() % 1200);
    VaravFuzz::ValueOrDiagnostic([&]() { CheckWellFormedness(from, source); });
    VaravFuzz::ValueOrDiagnostic(
        [&]()
        {
            if (mode & 2)
            {
                OneCall(input, from, to, terminated, source);
            }
            else
            {
                Stream(input, from, to, terminated, source);
            }
        });
    return 0;
}
