#include "Support/CodePointOrder.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Varav
{
namespace Support
{

namespace
{

// Byte by byte as unsigned bytes, then the shorter first.
int32_t CompareBytesInCodePointOrder(const unsigned char* in_left, uint32_t in_leftLength,
                                     const unsigned char* in_right, uint32_t in_rightLength)
{
    const uint32_t common = std::min(in_leftLength, in_rightLength);
    const int order = (0 == common) ? 0 : std::memcmp(in_left, in_right, common);
    if (0 != order)
    {
        return (order < 0) ? -1 : 1;
    }
    if (in_leftLength == in_rightLength)
    {
        return 0;
    }
    return (in_leftLength < in_rightLength) ? -1 : 1;
}

// The offset of the first byte at which the two runs of in_length bytes differ, or in_length when
// they are equal: sixteen or eight bytes at a time, at the pace of a byte comparison.
uint32_t FirstDifferingByte(const unsigned char* in_left, const unsigned char* in_right, uint32_t in_length)
{
    uint32_t at = 0;
#if defined(__SSE2__)
    for (; at + 16 <= in_length; at += 16)
    {
        const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in_left + at));
        const __m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in_right + at));
        const uint32_t same = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(left, right)));
        if (0xFFFFu != same)
        {
            return at + static_cast<uint32_t>(__builtin_ctz(~same));
        }
    }
#endif
    for (; at + sizeof(uint64_t) <= in_length; at += sizeof(uint64_t))
    {
        uint64_t left;
        uint64_t right;
        std::memcpy(&left, in_left + at, sizeof(left));
        std::memcpy(&right, in_right + at, sizeof(right));
        if (left != right)
        {
            const uint64_t bits = left ^ right;
#if defined(__BYTE_ORDER__) && (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)
            return at + static_cast<uint32_t>(__builtin_clzll(bits)) / 8;
#else
            return at + static_cast<uint32_t>(__builtin_ctzll(bits)) / 8;
#endif
        }
    }
    for (; at < in_length; ++at)
    {
        if (in_left[at] != in_right[at])
        {
            return at;
        }
    }
    return in_length;
}

// The code units of one encoding: their width in bytes, their byte order, and the rank of a unit
// in code-point order.
template <uint32_t Width, bool IsBigEndian> struct CodeUnitsOfCodePointOrder
{
    static uint32_t Read(const unsigned char* in_bytes)
    {
        uint32_t unit = 0;
        for (uint32_t i = 0; i < Width; ++i)
        {
            const uint32_t byte = in_bytes[i];
            unit |= IsBigEndian ? (byte << (8 * (Width - 1 - i))) : (byte << (8 * i));
        }
        return unit;
    }

    // UTF-16: the surrogates (U+D800..U+DFFF, the halves of a pair for a code point above U+FFFF)
    // move above U+E000..U+FFFF, which move down to fill their place; below U+D800 a unit is its
    // own code point. UTF-32: the unit is the code point.
    static uint32_t Rank(uint32_t in_unit)
    {
        if ((4 == Width) || (in_unit < 0xD800))
        {
            return in_unit;
        }
        return (in_unit < 0xE000) ? (in_unit + 0x2000) : (in_unit - 0x800);
    }

    static int32_t Compare(const unsigned char* in_left, uint32_t in_leftLength,
                           const unsigned char* in_right, uint32_t in_rightLength)
    {
        const uint32_t leftUnits = in_leftLength / Width;
        const uint32_t rightUnits = in_rightLength / Width;
        const uint32_t common = std::min(leftUnits, rightUnits) * Width;
        // Equal units rank alike: only the first unit that differs needs its rank.
        const uint32_t differ = FirstDifferingByte(in_left, in_right, common);
        if (differ < common)
        {
            const uint32_t at = differ - (differ % Width);
            return (Rank(Read(in_left + at)) < Rank(Read(in_right + at))) ? -1 : 1;
        }
        // A whole unit sorts above a cut one and above the end; two cut units (or none) compare
        // by their bytes.
        if (leftUnits != rightUnits)
        {
            return (leftUnits < rightUnits) ? -1 : 1;
        }
        return CompareBytesInCodePointOrder(in_left + common, in_leftLength - common, in_right + common,
                                            in_rightLength - common);
    }

    static uint64_t LeadingCode(const unsigned char* in_value, uint32_t in_length)
    {
        if (4 == Width)
        {
            return LeadingCodeOfCodePoints(in_value, in_length);
        }
        const uint32_t bits = 8 * Width;
        const uint32_t units = std::min<uint32_t>(in_length / Width, 64 / bits);
        uint64_t code = 0;
        for (uint32_t i = 0; i < units; ++i)
        {
            code |= static_cast<uint64_t>(Rank(Read(in_value + i * Width))) << (64 - bits * (i + 1));
        }
        return code;
    }

    // UTF-32: the first eight bytes of the text's UTF-8 form, whose bytes order as its code points
    // do, so that a wide value's code tells as many characters apart as its narrow copy's. A unit
    // past U+10FFFF (no character) takes a byte above every UTF-8 lead byte and ends the code, as
    // what follows it can no longer order the codes.
    static uint64_t LeadingCodeOfCodePoints(const unsigned char* in_value, uint32_t in_length)
    {
        uint64_t code = 0;
        uint32_t shift = 64;
        const uint32_t units = in_length / Width;
        for (uint32_t i = 0; (i < units) && (0 < shift); ++i)
        {
            const uint32_t point = Read(in_value + i * Width);
            unsigned char bytes[4];
            uint32_t count = 0;
            if (point < 0x80)
            {
                bytes[count++] = static_cast<unsigned char>(point);
            }
            else if (point < 0x800)
            {
                bytes[count++] = static_cast<unsigned char>(0xC0 | (point >> 6));
                bytes[count++] = static_cast<unsigned char>(0x80 | (point & 0x3F));
            }
            else if (point < 0x10000)
            {
                bytes[count++] = static_cast<unsigned char>(0xE0 | (point >> 12));
                bytes[count++] = static_cast<unsigned char>(0x80 | ((point >> 6) & 0x3F));
                bytes[count++] = static_cast<unsigned char>(0x80 | (point & 0x3F));
            }
            else if (point < 0x110000)
            {
                bytes[count++] = static_cast<unsigned char>(0xF0 | (point >> 18));
                bytes[count++] = static_cast<unsigned char>(0x80 | ((point >> 12) & 0x3F));
                bytes[count++] = static_cast<unsigned char>(0x80 | ((point >> 6) & 0x3F));
                bytes[count++] = static_cast<unsigned char>(0x80 | (point & 0x3F));
            }
            else
            {
                return code | (static_cast<uint64_t>(0xFF) << (shift - 8));
            }
            for (uint32_t b = 0; (b < count) && (0 < shift); ++b)
            {
                shift -= 8;
                code |= static_cast<uint64_t>(bytes[b]) << shift;
            }
        }
        return code;
    }
};

typedef CodeUnitsOfCodePointOrder<2, false> Utf16LEUnits;
typedef CodeUnitsOfCodePointOrder<2, true> Utf16BEUnits;
typedef CodeUnitsOfCodePointOrder<4, false> Utf32LEUnits;
typedef CodeUnitsOfCodePointOrder<4, true> Utf32BEUnits;

} // namespace

int32_t CodePointOrder::Compare(EncodingType in_encoding, const unsigned char* in_left,
                                uint32_t in_leftLength, const unsigned char* in_right,
                                uint32_t in_rightLength)
{
    switch (in_encoding)
    {
    case ENC_UTF16_LE:
        return Utf16LEUnits::Compare(in_left, in_leftLength, in_right, in_rightLength);
    case ENC_UTF16_BE:
        return Utf16BEUnits::Compare(in_left, in_leftLength, in_right, in_rightLength);
    case ENC_UTF32_LE:
        return Utf32LEUnits::Compare(in_left, in_leftLength, in_right, in_rightLength);
    case ENC_UTF32_BE:
        return Utf32BEUnits::Compare(in_left, in_leftLength, in_right, in_rightLength);
    default:
        return CompareBytesInCodePointOrder(in_left, in_leftLength, in_right, in_rightLength);
    }
}

uint64_t CodePointOrder::LeadingCode(EncodingType in_encoding, const unsigned char* in_value,
                                     uint32_t in_length)
{
    switch (in_encoding)
    {
    case ENC_UTF16_LE:
        return Utf16LEUnits::LeadingCode(in_value, in_length);
    case ENC_UTF16_BE:
        return Utf16BEUnits::LeadingCode(in_value, in_length);
    case ENC_UTF32_LE:
        return Utf32LEUnits::LeadingCode(in_value, in_length);
    case ENC_UTF32_BE:
        return Utf32BEUnits::LeadingCode(in_value, in_length);
    default:
    {
        uint64_t code = 0;
        const uint32_t kept = std::min<uint32_t>(in_length, 8);
        for (uint32_t i = 0; i < kept; ++i)
        {
            code |= static_cast<uint64_t>(in_value[i]) << (56 - 8 * i);
        }
        return code;
    }
    }
}

} // namespace Support
} // namespace Varav
