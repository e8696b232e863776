/*
 * Builds test texts and converts bytes between UTF-8 and another encoding, with ICU's UTF-16
 * string as the middle step. Encode and Decode take only the converter name from the Support
 * library, so their results do not depend on varav_wstring's own conversions; Utf8Text does go
 * through that class.
 */
#include "Common/EncodingTestUtils.h"

#include "Support/ICUUtils.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <stdexcept>
#include <vector>

namespace Varav
{
namespace Tests
{

Support::varav_wstring Utf8Text(const std::string& in_utf8)
{
    Support::varav_wstring text;
    text.SetFromUTF8(in_utf8);
    return text;
}

std::string Encode(const std::string& in_utf8, Support::EncodingType in_encoding)
{
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(in_utf8);
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(Support::ICUUtils::s_encodings[in_encoding], &status);
    if (U_FAILURE(status))
    {
        throw std::runtime_error("cannot open converter");
    }
    // The ICU macro adds room beyond the given length, so even an empty text gets a buffer that is
    // not empty.
    std::vector<char> bytes(UCNV_GET_MAX_BYTES_FOR_STRING(text.length() + 1, ucnv_getMaxCharSize(converter)));
    status = U_ZERO_ERROR;
    const int32_t length = ucnv_fromUChars(converter, bytes.data(), static_cast<int32_t>(bytes.size()),
                                           text.getBuffer(), text.length(), &status);
    // Closed before the status check, so the throw below does not leak the converter.
    ucnv_close(converter);
    if (U_FAILURE(status))
    {
        throw std::runtime_error("cannot encode");
    }
    // The explicit length keeps zero bytes: "A" in UTF-16LE is 41 00, two bytes.
    return std::string(bytes.data(), static_cast<size_t>(length));
}

std::string Decode(const std::string& in_bytes, Support::EncodingType in_encoding)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(Support::ICUUtils::s_encodings[in_encoding], &status);
    if (U_FAILURE(status))
    {
        throw std::runtime_error("cannot open converter");
    }
    icu::UnicodeString text(in_bytes.data(), static_cast<int32_t>(in_bytes.size()), converter, status);
    ucnv_close(converter);
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

} // namespace Tests
} // namespace Varav
