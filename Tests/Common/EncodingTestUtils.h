#ifndef VARAV_TESTS_COMMON_ENCODINGTESTUTILS_H
#define VARAV_TESTS_COMMON_ENCODINGTESTUTILS_H

// Helpers for tests of text conversions: texts from UTF-8, reference encodings through ICU,
// and scoped overrides of the process-wide encodings.

#include "Support/EncodingType.h"
#include "Support/varav_wstring.h"

#include <string>

namespace Varav
{
namespace Tests
{

// A text from UTF-8 bytes.
Support::varav_wstring Utf8Text(const std::string& in_utf8);

// UTF-8 bytes converted into an encoding by ICU directly, as the reference for expectations.
std::string Encode(const std::string& in_utf8, Support::EncodingType in_encoding);

// The reverse: bytes of an encoding as UTF-8, by ICU directly.
std::string Decode(const std::string& in_bytes, Support::EncodingType in_encoding);

// Sets one of the process-wide encodings of varav_wstring for a scope.
class ScopedEncoding
{
public:
    ScopedEncoding(Support::EncodingType& io_setting, Support::EncodingType in_value)
        : m_setting(io_setting), m_saved(io_setting)
    {
        m_setting = in_value;
    }
    ~ScopedEncoding() { m_setting = m_saved; }

    ScopedEncoding(const ScopedEncoding&) = delete;
    ScopedEncoding& operator=(const ScopedEncoding&) = delete;

private:
    Support::EncodingType& m_setting;
    Support::EncodingType m_saved;
};

} // namespace Tests
} // namespace Varav

#endif
