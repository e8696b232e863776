/*
 * Parses, stores, prints and compares GUIDs held as one 32-bit part, two 16-bit parts and eight
 * single bytes, plus an isValid flag. Text in any accepted type ends up in the pointer-and-length
 * Set, which trims it, checks its shape and decodes the digits through FromBinaryHex before
 * raising the flag. Output runs the other way, with WriteHex filling a character buffer part by
 * part. Equality looks at flag and parts, while CompareParts sees the parts alone.
 */
#include "Support/TypedDataWrapper/ZOVGuid.h"

#include "Support/SupportException.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace Varav
{
namespace Support
{

namespace
{

// Value of an upper-cased hexadecimal digit that isxdigit accepted.
constexpr uint8_t HexValue(char in_digit)
{
    return (in_digit >= '0' && in_digit <= '9') ? static_cast<uint8_t>(in_digit - '0')
                                                : static_cast<uint8_t>(in_digit - 'A' + 10);
}

const char HEX_DIGITS[] = "0123456789ABCDEF";

// Hyphen positions of the text form.
constexpr uint32_t HYPHENS[4] = {8, 13, 18, 23};

// Fills from the right, taking the low four bits each time, so short values get leading zeros:
// 0x1F with 4 digits gives "001F". Returns the position after the last digit, ready for the next
// part.
char* WriteHex(char* out_pos, uint64_t in_value, uint32_t in_digits)
{
    for (uint32_t i = in_digits; i > 0; --i)
    {
        out_pos[i - 1] = HEX_DIGITS[in_value & 0xF];
        in_value >>= 4;
    }
    return out_pos + in_digits;
}

} // namespace

// Decodes two digits per output byte. With in_reverse the last pair comes first, so "12345678"
// yields 78 56 34 12, least significant byte first. On a bad digit it returns false, and bytes
// decoded before it stay written.
bool FromBinaryHex(const char* in_hex, uint32_t in_length, uint8_t* out_bytes, bool in_reverse)
{
    const uint32_t pairs = in_length / 2;
    for (uint32_t i = 0; i < pairs; ++i)
    {
        const uint32_t pos = in_reverse ? in_length - 2 * (i + 1) : 2 * i;
        // The cast to unsigned char matters: isxdigit and toupper are undefined for negative
        // values other than EOF, which a signed char above 0x7F would become.
        const unsigned char high = static_cast<unsigned char>(in_hex[pos]);
        const unsigned char low = static_cast<unsigned char>(in_hex[pos + 1]);
        if (!std::isxdigit(high) || !std::isxdigit(low))
        {
            return false;
        }
        out_bytes[i] = static_cast<uint8_t>((HexValue(static_cast<char>(std::toupper(high))) << 4) |
                                            HexValue(static_cast<char>(std::toupper(low))));
    }
    return true;
}

ZOVGuid::ZOVGuid() : Data1(0), Data2(0), Data3(0), Data4(), isValid(false) {}

// Needs in_data4 to point at sizeof(Data4) readable bytes. The result counts as set whatever the
// values, even if all parts are zero.
ZOVGuid::ZOVGuid(uint32_t in_data1, uint16_t in_data2, uint16_t in_data3, const uint8_t* in_data4)
    : Data1(in_data1), Data2(in_data2), Data3(in_data3), Data4(), isValid(true)
{
    std::memcpy(Data4, in_data4, sizeof(Data4));
}

ZOVGuid::ZOVGuid(const ZOVGuid& in_other)
    : Data1(in_other.Data1), Data2(in_other.Data2), Data3(in_other.Data3), Data4(), isValid(in_other.isValid)
{
    // The flag travels with the parts: a copy of a failed parse must not pass for a set GUID.
    std::memcpy(Data4, in_other.Data4, sizeof(Data4));
}

ZOVGuid& ZOVGuid::operator=(const ZOVGuid& in_other)
{
    Data1 = in_other.Data1;
    Data2 = in_other.Data2;
    Data3 = in_other.Data3;
    // memmove tolerates overlapping ranges, so assigning an object to itself is well defined.
    std::memmove(Data4, in_other.Data4, sizeof(Data4));
    isValid = in_other.isValid;
    return *this;
}

// Delegating to the default constructor gives Set a zeroed, unset object to start from; the other
// text constructors do the same.
ZOVGuid::ZOVGuid(const varav_wstring& in_text, bool in_throwOnError) : ZOVGuid()
{
    Set(in_text.GetAsAnsiString(varav_wstring::s_appCharEncoding), in_throwOnError);
}

ZOVGuid::ZOVGuid(const char* in_text, uint32_t in_length, bool in_throwOnError) : ZOVGuid()
{
    Set(in_text, in_length, in_throwOnError);
}

ZOVGuid::ZOVGuid(const std::string& in_text, bool in_throwOnError) : ZOVGuid()
{
    Set(in_text, in_throwOnError);
}

ZOVGuid::ZOVGuid(const char* in_text, bool in_throwOnError) : ZOVGuid()
{
    Set(in_text, in_throwOnError);
}

void ZOVGuid::Clear()
{
    Data1 = 0;
    Data2 = 0;
    Data3 = 0;
    std::memset(Data4, 0, sizeof(Data4));
    isValid = false;
}

void ZOVGuid::Set(const varav_wstring& in_text, bool in_throwOnError)
{
    Set(in_text.GetAsAnsiString(ENC_UTF8), in_throwOnError);
}

void ZOVGuid::Set(const std::string& in_text, bool in_throwOnError)
{
    Set(in_text.data(), static_cast<uint32_t>(in_text.size()), in_throwOnError);
}

void ZOVGuid::Set(const char* in_text, bool in_throwOnError)
{
    // Null becomes length 0 without reaching strlen, and the overload below then handles it as a
    // failure.
    Set(in_text, (nullptr == in_text) ? 0 : static_cast<uint32_t>(std::strlen(in_text)), in_throwOnError);
}

void ZOVGuid::Set(const char* in_text, uint32_t in_length, bool in_throwOnError)
{
    uint32_t begin = 0;
    uint32_t end = in_length;
    // Shared exit for bad input. It drops the flag but does not reset the parts, so check isValid
    // before reading them. It captures begin and end by reference, so the error shows the text as
    // trimmed so far, braces included.
    const auto fail = [&]()
    {
        isValid = false;
        if (in_throwOnError)
        {
            const varav_wstring param = (nullptr == in_text)
                                            ? varav_wstring()
                                            : varav_wstring(std::string(in_text + begin, end - begin));
            throw SupportException(SupportError(SI_ERR_INVALID_GUID_VALUE),
                                   std::vector<varav_wstring>(1, param));
        }
    };

    if (nullptr == in_text)
    {
        fail();
        return;
    }
    // Only spaces are trimmed, not tabs or line breaks. Text made up of spaces shrinks to length 0
    // and fails the length check.
    while (begin < end && ' ' == in_text[begin])
    {
        ++begin;
    }
    while (end > begin && ' ' == in_text[end - 1])
    {
        --end;
    }
    uint32_t first = begin;
    uint32_t last = end;
    // An opening brace requires a closing one, and a lone "{" fails on the size test. A closing
    // brace without an opening one stays in and makes the text one character too long.
    if (first < last && '{' == in_text[first])
    {
        if (last - first < 2 || '}' != in_text[last - 1])
        {
            fail();
            return;
        }
        ++first;
        --last;
    }
    const char* text = in_text + first;
    // Must come before the fixed-offset reads below, which reach up to offset 35 without further
    // bounds checks.
    if (last - first != GUID_TEXT_LENGTH)
    {
        fail();
        return;
    }
    for (uint32_t hyphen : HYPHENS)
    {
        if ('-' != text[hyphen])
        {
            fail();
            return;
        }
    }
    uint8_t bytes[4];
    if (!FromBinaryHex(text, 8, bytes, true))
    {
        fail();
        return;
    }
    // Reversed bytes put the lowest first, so shifting by 0, 8, 16 and 24 rebuilds the number on a
    // host of either byte order: 78 56 34 12 becomes 0x12345678.
    Data1 = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
            (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    if (!FromBinaryHex(text + 9, 4, bytes, true))
    {
        fail();
        return;
    }
    Data2 = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    if (!FromBinaryHex(text + 14, 4, bytes, true))
    {
        fail();
        return;
    }
    Data3 = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    // The last eight bytes are kept in text order, hence no reversal: two from offset 19, six from
    // offset 24.
    if (!FromBinaryHex(text + 19, 4, Data4, false) || !FromBinaryHex(text + 24, 12, Data4 + 2, false))
    {
        fail();
        return;
    }
    isValid = true;
}

// Writes 8-4-4-4-12 upper-case digits with hyphens, 36 characters without braces. The buffer needs
// one more when in_nulTerminate is true. isValid is not consulted, so a default-constructed GUID
// prints as zeros.
void ZOVGuid::ToCharArray(char* out_buffer, bool in_nulTerminate) const
{
    char* pos = WriteHex(out_buffer, Data1, 8);
    *pos++ = '-';
    pos = WriteHex(pos, Data2, 4);
    *pos++ = '-';
    pos = WriteHex(pos, Data3, 4);
    *pos++ = '-';
    for (int i = 0; i < 2; ++i)
    {
        pos = WriteHex(pos, Data4[i], 2);
    }
    *pos++ = '-';
    for (int i = 2; i < 8; ++i)
    {
        pos = WriteHex(pos, Data4[i], 2);
    }
    if (in_nulTerminate)
    {
        *pos = '\0';
    }
}

void ZOVGuid::ToCharArray(char* out_buffer, uint32_t& out_length) const
{
    ToCharArray(out_buffer, true);
    // The reported length leaves out the terminator that was written.
    out_length = GUID_TEXT_LENGTH;
}

// The caller owns the returned array and must release it with delete[].
char* ZOVGuid::ToCharArray(uint32_t& out_length) const
{
    char* buffer = new char[GUID_TEXT_LENGTH + 1];
    ToCharArray(buffer, out_length);
    return buffer;
}

std::string ZOVGuid::ToString() const
{
    char buffer[GUID_TEXT_LENGTH + 1];
    ToCharArray(buffer, true);
    return std::string(buffer, GUID_TEXT_LENGTH);
}

// Compares from the most significant part down, giving the same order as the printed texts. Rely
// only on the sign, since memcmp need not return exactly -1 or 1.
int ZOVGuid::CompareParts(const ZOVGuid& in_other) const
{
    if (Data1 != in_other.Data1)
    {
        return Data1 < in_other.Data1 ? -1 : 1;
    }
    if (Data2 != in_other.Data2)
    {
        return Data2 < in_other.Data2 ? -1 : 1;
    }
    if (Data3 != in_other.Data3)
    {
        return Data3 < in_other.Data3 ? -1 : 1;
    }
    return std::memcmp(Data4, in_other.Data4, sizeof(Data4));
}

bool ZOVGuid::operator==(const ZOVGuid& in_other) const
{
    return isValid == in_other.isValid && 0 == CompareParts(in_other);
}

bool ZOVGuid::operator!=(const ZOVGuid& in_other) const
{
    return !(*this == in_other);
}

bool ZOVGuid::operator<(const ZOVGuid& in_other) const
{
    return CompareParts(in_other) < 0;
}

bool ZOVGuid::operator>(const ZOVGuid& in_other) const
{
    return CompareParts(in_other) > 0;
}

bool ZOVGuid::operator<=(const ZOVGuid& in_other) const
{
    return *this == in_other || *this < in_other;
}

bool ZOVGuid::operator>=(const ZOVGuid& in_other) const
{
    return *this == in_other || *this > in_other;
}

} // namespace Support
} // namespace Varav
