// Helpers shared by the fuzz targets: reading typed choices off the front of an input, and
// the check every target makes of what the code under test did with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "Support/ErrorException.h"

namespace VaravFuzz
{

// Takes choices off the front of the input; once it is used up every choice is 0 and every
// text empty, so any input is a valid one.
class FuzzInput
{
public:
    FuzzInput(const uint8_t* in_data, size_t in_size) : m_data(in_data), m_size(in_size) {}

    uint8_t Byte()
    {
        if (0 == m_size)
        {
            return 0;
        }
        --m_size;
        return *m_data++;
    }

    // Little-endian, read in separate statements: the operands of one expression may be
    // evaluated in either order, and the replay (gcc) and the fuzzer (clang) must agree.
    uint16_t Uint16()
    {
        const uint16_t low = Byte();
        const uint16_t high = Byte();
        return static_cast<uint16_t>(low | (high << 8));
    }

    uint32_t Uint32()
    {
        const uint32_t low = Uint16();
        const uint32_t high = Uint16();
        return low | (high << 16);
    }

    // A value in [0, in_count); 0 for an empty range.
    size_t Pick(size_t in_count) { return (0 == in_count) ? 0 : (Uint16() % in_count); }

    // Up to in_max bytes, as many as are left.
    std::string Bytes(size_t in_max)
    {
        size_t n = (in_max < m_size) ? in_max : m_size;
        std::string out(reinterpret_cast<const char*>(m_data), n);
        m_data += n;
        m_size -= n;
        return out;
    }

    // What is left of the input.
    std::string Rest() { return Bytes(m_size); }

    size_t Remaining() const { return m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
};

// Stops the run when the code under test broke its promise; libFuzzer and the replay both
// report the abort with the input.
[[noreturn]] inline void Fail(const char* in_what)
{
    std::fprintf(stderr, "fuzz invariant broken: %s\n", in_what);
    std::abort();
}

inline void Require(bool in_condition, const char* in_what)
{
    if (!in_condition)
    {
        Fail(in_what);
    }
}

// Runs in_step; it either returns (a value) or throws an ErrorException that names a message,
// which in_check looks at too. Any other exception escapes and ends the run.
template <typename Step, typename Check> bool ValueOrCheckedDiagnostic(Step in_step, Check in_check)
{
    try
    {
        in_step();
        return true;
    }
    catch (const Varav::Support::ErrorException& e)
    {
        Require(0 < e.GetMessageKeyOrText().GetLength(), "an error without a message key");
        in_check(e);
        return false;
    }
}

// Runs in_step; it either returns (a value) or throws an ErrorException that names a message.
// Any other exception escapes and ends the run.
template <typename Step> bool ValueOrDiagnostic(Step in_step)
{
    return ValueOrCheckedDiagnostic(in_step, [](const Varav::Support::ErrorException&) {});
}

// As ValueOrDiagnostic, for steps that read outside input: the diagnostic's parameters hold no
// control character (C0, DEL or C1), no format character (bidirectional overrides, zero-width
// characters) and no line or paragraph separator, as every text that quotes the input escapes
// them.
template <typename Step> bool ValueOrOneLineDiagnostic(Step in_step)
{
    return ValueOrCheckedDiagnostic(
        in_step,
        [](const Varav::Support::ErrorException& in_error)
        {
            for (const Varav::Support::varav_wstring& param : in_error.GetMessageParams())
            {
                const std::string text = param.GetAsUTF8();
                for (size_t i = 0; i < text.size(); ++i)
                {
                    const unsigned char c = static_cast<unsigned char>(text[i]);
                    const bool isC1 = (0xC2 == c) && (i + 1 < text.size()) &&
                                      (static_cast<unsigned char>(text[i + 1]) < 0xA0);
                    Require((c >= 0x20) && (0x7F != c) && !isC1, "a diagnostic quotes a control character");
                }
                int32_t at = 0;
                const int32_t length = static_cast<int32_t>(text.size());
                while (at < length)
                {
                    UChar32 code = 0;
                    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), at, length, code);
                    const int8_t kind = (code < 0) ? U_UNASSIGNED : u_charType(code);
                    Require((U_FORMAT_CHAR != kind) && (U_LINE_SEPARATOR != kind) && (U_PARAGRAPH_SEPARATOR != kind),
                            "a diagnostic quotes a format character or a separator");
                }
            }
        });
}

} // namespace VaravFuzz
