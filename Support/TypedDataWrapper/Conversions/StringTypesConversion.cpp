/*
 * Converts text between encodings and parses text into integers, exact and approximate numbers,
 * bits, dates, times, timestamps and GUIDs. ConvertCharHelper first tries direct loops between
 * UTF-8, UTF-16LE and UTF-32LE, which succeed only when the whole text fits with its terminator,
 * and leaves the rest to a stream converter that the caller keeps between values. The parsers trim
 * spaces, unwrap escape syntax where their type has one, let a value type judge the remaining
 * token, and report errors and lost digits through the conversion listener. After a posted error
 * the output need not hold a usable value, so callers must look at the listener first.
 */
#include "Support/TypedDataWrapper/Conversions/StringTypesConversion.h"

#include "Support/IWStreamConverterFactory.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SupportException.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVGuid.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/varav_strtod.h"

#include "../SqlToCFunctorUtilities.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace Varav
{
namespace Support
{

namespace
{

// Measures what did not fit without touching the heap.
const int32_t MEASURE_BUFFER_SIZE = 1024;

// Halfway between the largest float and 2^128: every smaller magnitude rounds to a finite float,
// so the usual printed forms of the largest float ("3.40282347e+38", "3.4028235E38") stay in
// range although, read as doubles, they lie just above it. The tie rounds to even, to infinity.
const double FLOAT_ROUNDS_TO_INFINITY = 0x1.ffffffp+127;

// Code unit width of the Unicode encodings whose ASCII characters are one code unit of their
// value, least significant byte first; 0 for the others.
int32_t AsciiUnitWidth(EncodingType in_encoding)
{
    // The width doubles as the test for support: ConvertAsciiText takes 0 as the sign to leave the
    // text to the stream converter.
    switch (in_encoding)
    {
    case ENC_UTF8:
        return 1;
    case ENC_UTF16_LE:
        return 2;
    case ENC_UTF32_LE:
        return 4;
    default:
        return 0;
    }
}

// A block of in_count code units copied while checking that each is ASCII other than NUL; a
// fixed count becomes vector code. Source and target never overlap.
template <typename in_Source, typename in_Target, int32_t in_count>
inline bool CopyAsciiBlock(const unsigned char* __restrict in_source, unsigned char* __restrict out_target)
{
    // The units are gathered by OR, so one comparison after the loop finds any value of 0x80 or
    // more: 0x41 | 0xE9 gives 0xE9. A NUL would vanish in the OR and needs its own flag. There is
    // no early exit, which would put a branch into the loop.
    uint32_t seen = 0;
    uint32_t nul = 0;
    for (int32_t i = 0; i < in_count; ++i)
    {
        in_Source unit;
        std::memcpy(&unit, in_source + static_cast<ptrdiff_t>(i) * sizeof(in_Source), sizeof(unit));
        seen |= unit;
        nul |= static_cast<uint32_t>(0 == unit);
        const in_Target wide = static_cast<in_Target>(unit);
        std::memcpy(out_target + static_cast<ptrdiff_t>(i) * sizeof(in_Target), &wide, sizeof(wide));
    }
    return (seen < 0x80) && (0 == nul);
}

// Copies while checking, block by block, and stops at the first block that is not all ASCII:
// the target may then have been written over.
template <typename in_Source, typename in_Target>
bool CopyAsciiUnits(const void* in_source, int32_t in_count, void* out_target)
{
    // Code units are read and written as their little-endian bytes; unaligned buffers are fine.
    const unsigned char* const source = static_cast<const unsigned char*>(in_source);
    unsigned char* const target = static_cast<unsigned char*>(out_target);
    const int32_t block = 8;
    int32_t i = 0;
    for (; i + block <= in_count; i += block)
    {
        if (!CopyAsciiBlock<in_Source, in_Target, block>(
                source + static_cast<ptrdiff_t>(i) * sizeof(in_Source),
                target + static_cast<ptrdiff_t>(i) * sizeof(in_Target)))
        {
            return false;
        }
    }
    // The up to seven units left over pass the same check one at a time, so no read goes beyond
    // in_count units.
    for (; i < in_count; ++i)
    {
        if (!CopyAsciiBlock<in_Source, in_Target, 1>(source + static_cast<ptrdiff_t>(i) * sizeof(in_Source),
                                                     target + static_cast<ptrdiff_t>(i) * sizeof(in_Target)))
        {
            return false;
        }
    }
    const in_Target terminator = 0;
    // Lands one unit past the copied text, so the caller must have room for in_count + 1 target
    // units.
    std::memcpy(target + static_cast<ptrdiff_t>(in_count) * sizeof(in_Target), &terminator, sizeof(terminator));
    return true;
}

// UTF-16LE to UTF-8, the common case, four code units at a time: a unit is ASCII other than NUL
// when its bits above 0x7F are clear and adding 0x7F carries into bit 7.
template <> bool CopyAsciiUnits<uint16_t, uint8_t>(const void* in_source, int32_t in_count, void* out_target)
{
    const unsigned char* const source = static_cast<const unsigned char*>(in_source);
    unsigned char* const target = static_cast<unsigned char*>(out_target);
    // Each constant holds four 16-bit lanes. The unit 0x0041 plus 0x7F gives 0x00C0 with bit 7
    // set, while NUL gives 0x007F with bit 7 clear. The test against high comes first and bounds
    // each lane to 0x7F, so the largest sum is 0xFE and no lane carries into its neighbour.
    const uint64_t high = 0xFF80FF80FF80FF80ULL;
    const uint64_t seven = 0x007F007F007F007FULL;
    const uint64_t carry = 0x0080008000800080ULL;
    int32_t i = 0;
    for (; i + 4 <= in_count; i += 4)
    {
        uint64_t units;
        std::memcpy(&units, source + static_cast<ptrdiff_t>(i) * 2, sizeof(units));
        if ((0 != (units & high)) || (carry != ((units + seven) & carry)))
        {
            return false;
        }
        // On a little-endian machine the first unit sits in the lowest lane, so shifts by 16, 32
        // and 48 bring up the following ones, and the cast keeps the only byte that can be
        // non-zero.
        target[i] = static_cast<unsigned char>(units);
        target[i + 1] = static_cast<unsigned char>(units >> 16);
        target[i + 2] = static_cast<unsigned char>(units >> 32);
        target[i + 3] = static_cast<unsigned char>(units >> 48);
    }
    for (; i < in_count; ++i)
    {
        const unsigned unit = source[static_cast<ptrdiff_t>(i) * 2] | (source[static_cast<ptrdiff_t>(i) * 2 + 1] << 8);
        if ((0 == unit) || (unit >= 0x80))
        {
            return false;
        }
        target[i] = static_cast<unsigned char>(unit);
    }
    target[in_count] = 0;
    return true;
}

// Turns the run-time target width into a template argument, so that the inner loop is compiled for
// fixed sizes. Any width other than 1 or 2 is taken as 4, which is why the caller has to refuse 0
// beforehand.
template <typename in_Source> bool CopyAsciiUnitsInto(int32_t in_targetWidth, const void* in_source, int32_t in_count,
                                                       void* out_target)
{
    switch (in_targetWidth)
    {
    case 1:
        return CopyAsciiUnits<in_Source, uint8_t>(in_source, in_count, out_target);
    case 2:
        return CopyAsciiUnits<in_Source, uint16_t>(in_source, in_count, out_target);
    default:
        return CopyAsciiUnits<in_Source, uint32_t>(in_source, in_count, out_target);
    }
}

// One character of well-formed text; false at anything the stream converter is left to judge:
// malformed or cut sequences, lone surrogates, NUL, the byte order mark and U+FFFE, U+FFFF.
// The per-character steps below sit in the loops of every path: always inlined, so that a
// character costs no call. The paths for text beyond ASCII stay out of line, so that the
// ASCII path keeps a small frame.
#if defined(__GNUC__)
#define VARAV_TEXT_STEP inline __attribute__((always_inline))
#define VARAV_TEXT_PATH __attribute__((noinline))
#else
#define VARAV_TEXT_STEP inline
#define VARAV_TEXT_PATH
#endif

// io_source moves and out_point is set only on success, so after a refusal the caller still stands
// at the offending character. At least one whole code unit must be left on entry; the units that
// follow it in a sequence are checked against in_end here.
template <int32_t in_width>
VARAV_TEXT_STEP bool DecodeCharacter(const unsigned char*& io_source, const unsigned char* in_end,
                                     uint32_t& out_point)
{
    const unsigned char* s = io_source;
    const ptrdiff_t left = in_end - s;
    uint32_t c = 0;
    if (1 == in_width)
    {
        const uint32_t b0 = s[0];
        if (b0 < 0x80)
        {
            c = b0;
            s += 1;
        }
        else if ((b0 >= 0xC2) && (b0 < 0xE0) && (left >= 2) && (0x80 == (s[1] & 0xC0)))
        {
            // 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9. The lead bytes 0xC0 and 0xC1 are kept out
            // by the range test, as they could only spell values below 0x80 in two bytes.
            c = ((b0 & 0x1F) << 6) | (s[1] & 0x3Fu);
            s += 2;
        }
        else if ((b0 >= 0xE0) && (b0 < 0xF0) && (left >= 3) && (0x80 == (s[1] & 0xC0)) && (0x80 == (s[2] & 0xC0)))
        {
            c = ((b0 & 0x0F) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
            // Refuses overlong forms: 0xE0 0x80 0xAF would give 0x2F, which has to be a single
            // byte. Surrogates spelled in three bytes are caught by the common check at the end.
            if (c < 0x800)
            {
                return false;
            }
            s += 3;
        }
        else if ((b0 >= 0xF0) && (b0 < 0xF5) && (left >= 4) && (0x80 == (s[1] & 0xC0)) && (0x80 == (s[2] & 0xC0)) &&
                 (0x80 == (s[3] & 0xC0)))
        {
            c = ((b0 & 0x07) << 18) | ((s[1] & 0x3Fu) << 12) | ((s[2] & 0x3Fu) << 6) | (s[3] & 0x3Fu);
            // The lower bound refuses overlong forms. The upper one is needed because a lead byte
            // of 0xF4 reaches too far: 0xF4 0x90 0x80 0x80 gives 0x110000.
            if ((c < 0x10000) || (c > 0x10FFFF))
            {
                return false;
            }
            s += 4;
        }
        else
        {
            return false;
        }
    }
    else if (2 == in_width)
    {
        c = s[0] | (static_cast<uint32_t>(s[1]) << 8);
        s += 2;
        // Only a high surrogate looks at a second unit. A low surrogate standing alone stays in c
        // and is refused by the common check below.
        if ((c >= 0xD800) && (c < 0xDC00))
        {
            // left was taken before s moved on, so 4 bytes means this unit and its partner.
            if (left < 4)
            {
                return false;
            }
            const uint32_t low = s[0] | (static_cast<uint32_t>(s[1]) << 8);
            if ((low < 0xDC00) || (low >= 0xE000))
            {
                return false;
            }
            // 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            s += 2;
        }
    }
    else
    {
        c = s[0] | (static_cast<uint32_t>(s[1]) << 8) | (static_cast<uint32_t>(s[2]) << 16) |
            (static_cast<uint32_t>(s[3]) << 24);
        s += 4;
    }
    // Shared by the three widths. UTF-32 units were read above without a check, so their range and
    // surrogate tests happen only here.
    if ((0 == c) || (c > 0x10FFFF) || ((c >= 0xD800) && (c < 0xE000)) || (0xFEFF == c) || (0xFFFE == c) ||
        (0xFFFF == c))
    {
        return false;
    }
    io_source = s;
    out_point = c;
    return true;
}

// Has to agree with the number of bytes EncodeCharacter writes: ConvertUnicodeText measures with
// this function and writes with the other, so a difference would overrun the target or report a
// wrong length.
template <int32_t in_width> inline int32_t EncodedSize(uint32_t in_point)
{
    if (1 == in_width)
    {
        return (in_point < 0x80) ? 1 : ((in_point < 0x800) ? 2 : ((in_point < 0x10000) ? 3 : 4));
    }
    if (2 == in_width)
    {
        return (in_point < 0x10000) ? 2 : 4;
    }
    return 4;
}

// Returns the position after the written bytes. It checks neither room nor the value: callers
// establish beforehand that the text fits, and pass only points that DecodeCharacter accepted.
template <int32_t in_width>
VARAV_TEXT_STEP unsigned char* EncodeCharacter(uint32_t in_point, unsigned char* out_target)
{
    if (1 == in_width)
    {
        if (in_point < 0x80)
        {
            *out_target++ = static_cast<unsigned char>(in_point);
        }
        else if (in_point < 0x800)
        {
            *out_target++ = static_cast<unsigned char>(0xC0 | (in_point >> 6));
            *out_target++ = static_cast<unsigned char>(0x80 | (in_point & 0x3F));
        }
        else if (in_point < 0x10000)
        {
            *out_target++ = static_cast<unsigned char>(0xE0 | (in_point >> 12));
            *out_target++ = static_cast<unsigned char>(0x80 | ((in_point >> 6) & 0x3F));
            *out_target++ = static_cast<unsigned char>(0x80 | (in_point & 0x3F));
        }
        else
        {
            *out_target++ = static_cast<unsigned char>(0xF0 | (in_point >> 18));
            *out_target++ = static_cast<unsigned char>(0x80 | ((in_point >> 12) & 0x3F));
            *out_target++ = static_cast<unsigned char>(0x80 | ((in_point >> 6) & 0x3F));
            *out_target++ = static_cast<unsigned char>(0x80 | (in_point & 0x3F));
        }
        return out_target;
    }
    if ((2 == in_width) && (in_point >= 0x10000))
    {
        // The reverse of the pairing in DecodeCharacter: 0x1F600 less 0x10000 is 0xF600, whose
        // upper part 0x3D gives 0xD83D and whose low ten bits 0x200 give 0xDE00.
        const uint32_t high = 0xD800 + ((in_point - 0x10000) >> 10);
        const uint32_t low = 0xDC00 + ((in_point - 0x10000) & 0x3FF);
        *out_target++ = static_cast<unsigned char>(high);
        *out_target++ = static_cast<unsigned char>(high >> 8);
        *out_target++ = static_cast<unsigned char>(low);
        *out_target++ = static_cast<unsigned char>(low >> 8);
        return out_target;
    }
    // Serves UTF-32LE and the single-unit characters of UTF-16LE. Writing byte by byte, lowest
    // first, works at any alignment: 0x20AC at width 2 becomes 0xAC 0x20.
    for (int32_t i = 0; i < in_width; ++i)
    {
        *out_target++ = static_cast<unsigned char>(in_point >> (8 * i));
    }
    return out_target;
}

// The most target bytes that one source code unit can give.
template <int32_t in_sourceWidth, int32_t in_targetWidth> constexpr int64_t MaxBytesPerUnit()
{
    // A UTF-8 byte gives at most one target unit: four bytes make one UTF-32 unit or two UTF-16
    // units. A UTF-16 unit can need three UTF-8 bytes, as 0x20AC does, while a surrogate pair
    // needs four for two units, so 3 covers both. A UTF-32 unit takes at most four bytes in each
    // target encoding. A value too low here would let ConvertUnicodeTextOnce write past the
    // target.
    return (1 == in_sourceWidth)   ? in_targetWidth
           : (2 == in_sourceWidth) ? ((1 == in_targetWidth) ? 3 : ((2 == in_targetWidth) ? 2 : 4))
                                   : 4;
}

// A block of in_count UTF-16LE units widened to UTF-32LE; returns non-zero when one of them is
// NUL, a surrogate, the byte order mark or U+FFFE, U+FFFF. A fixed count becomes vector code.
// Source and target never overlap.
template <int32_t in_count>
inline uint32_t WidenPlainBlock(const unsigned char* __restrict in_source,
                                unsigned char* __restrict out_target)
{
    // Sixteen-bit lanes: all ones for an odd unit.
    uint16_t odd = 0;
    for (int32_t i = 0; i < in_count; ++i)
    {
        uint16_t unit;
        std::memcpy(&unit, in_source + static_cast<ptrdiff_t>(i) * 2, sizeof(unit));
        // Negating a true comparison gives all ones and a false one gives zero, so the four tests
        // join by OR without a branch. The mask 0xF800 covers 0xD800 to 0xDFFF, both halves of the
        // surrogate range, in one comparison.
        odd |= static_cast<uint16_t>(-static_cast<int>(0 == unit)) |
               static_cast<uint16_t>(-static_cast<int>(0xD800 == (unit & 0xF800))) |
               static_cast<uint16_t>(-static_cast<int>(unit >= 0xFFFE)) |
               static_cast<uint16_t>(-static_cast<int>(0xFEFF == unit));
        const uint32_t wide = unit;
        std::memcpy(out_target + static_cast<ptrdiff_t>(i) * 4, &wide, sizeof(wide));
    }
    return odd;
}

// UTF-16LE text of the Basic Multilingual Plane without NUL, the byte order mark or U+FFFE,
// U+FFFF into UTF-32LE: one unit to one unit, so no branch per character. The target takes
// every unit and the terminator. False, once the target is written over, at anything else.
bool WidenPlainUnits(const unsigned char* in_source, int32_t in_count, unsigned char* out_target)
{
    const int32_t block = 8;
    int32_t i = 0;
    for (; i + block <= in_count; i += block)
    {
        if (0 != WidenPlainBlock<block>(in_source + static_cast<ptrdiff_t>(i) * 2,
                                        out_target + static_cast<ptrdiff_t>(i) * 4))
        {
            return false;
        }
    }
    // The tail runs through the same block template with a count of one, so the rules for a plain
    // unit are written down only once.
    for (; i < in_count; ++i)
    {
        if (0 != WidenPlainBlock<1>(in_source + static_cast<ptrdiff_t>(i) * 2,
                                    out_target + static_cast<ptrdiff_t>(i) * 4))
        {
            return false;
        }
    }
    std::memset(out_target + static_cast<ptrdiff_t>(in_count) * 4, 0, 4);
    return true;
}

// Well-formed text in one pass, into a target that takes the longest text the source could
// give; false, once the target is written over, at anything the stream converter is left to
// judge.
template <int32_t in_sourceWidth, int32_t in_targetWidth>
bool ConvertUnicodeTextOnce(const unsigned char* in_begin, const unsigned char* in_end,
                            unsigned char* out_target, int32_t* out_written)
{
    if constexpr ((2 == in_sourceWidth) && (4 == in_targetWidth))
    {
        const int32_t count = static_cast<int32_t>((in_end - in_begin) / 2);
        // A refusal here is not final, because surrogate pairs are valid text. The general loop
        // below starts again at in_begin and overwrites whatever was widened.
        if (WidenPlainUnits(in_begin, count, out_target))
        {
            *out_written = count * 4;
            return true;
        }
    }
    unsigned char* target = out_target;
    for (const unsigned char* s = in_begin; s < in_end;)
    {
        // ASCII other than NUL, most of most text, skips the checks of the other characters. The
        // source holds whole code units.
        uint32_t point = s[0];
        if constexpr (1 != in_sourceWidth)
        {
            point |= static_cast<uint32_t>(s[1]) << 8;
            if constexpr (4 == in_sourceWidth)
            {
                point |= (static_cast<uint32_t>(s[2]) << 16) | (static_cast<uint32_t>(s[3]) << 24);
            }
        }
        // The subtraction is unsigned, so NUL wraps to 0xFFFFFFFF and one comparison accepts
        // exactly 1 to 0x7F. NUL and everything from 0x80 up go on to DecodeCharacter.
        if (point - 1 < 0x7F)
        {
            s += in_sourceWidth;
            *target = static_cast<unsigned char>(point);
            // The value fits the lowest byte, so the higher bytes of a little-endian unit are
            // zero. At width 1 the loop does nothing.
            for (int32_t k = 1; k < in_targetWidth; ++k)
            {
                target[k] = 0;
            }
            target += in_targetWidth;
            continue;
        }
        // Decodes again from s and moves it past the whole character, which may be several units
        // long. This call is also what carries the loop forward.
        if (!DecodeCharacter<in_sourceWidth>(s, in_end, point))
        {
            return false;
        }
        target = EncodeCharacter<in_targetWidth>(point, target);
    }
    // The terminator's room is part of the caller's worst-case test. Its bytes are not counted in
    // out_written.
    std::memset(target, 0, static_cast<size_t>(in_targetWidth));
    *out_written = static_cast<int32_t>(target - out_target);
    return true;
}

// Well-formed text between UTF-8, UTF-16LE and UTF-32LE when the whole text and its terminator
// fit: in one pass when the room takes the longest text the source could give, else in one
// pass to measure and one to write; false leaves it to the stream converter.
template <int32_t in_sourceWidth, int32_t in_targetWidth>
bool ConvertUnicodeText(const void* in_source, int32_t in_sourceLength, void* out_target, int32_t in_targetLength,
                        int32_t* out_written)
{
    const unsigned char* const begin = static_cast<const unsigned char*>(in_source);
    const unsigned char* const end = begin + in_sourceLength;
    // Ten UTF-16 units going to UTF-8 could need 10 * 3 + 1 = 31 bytes. In a target of 20 bytes
    // that worst case fails, yet nine ASCII letters and one two-byte character need only 12, so
    // such a text is measured exactly below. MaxBytesPerUnit returns 64 bits, which keeps the
    // product from overflowing for long sources.
    if ((in_sourceLength / in_sourceWidth) * MaxBytesPerUnit<in_sourceWidth, in_targetWidth>() +
            in_targetWidth <=
        in_targetLength)
    {
        return ConvertUnicodeTextOnce<in_sourceWidth, in_targetWidth>(
            begin, end, static_cast<unsigned char*>(out_target), out_written);
    }
    int64_t needed = 0;
    for (const unsigned char* s = begin; s < end;)
    {
        uint32_t point = 0;
        if (!DecodeCharacter<in_sourceWidth>(s, end, point))
        {
            return false;
        }
        needed += EncodedSize<in_targetWidth>(point);
    }
    // Decided before this pass writes anything. A text that does not fit is handed back whole,
    // since cutting it and reporting the truncation is done with the stream converter.
    if (needed + in_targetWidth > in_targetLength)
    {
        return false;
    }
    unsigned char* target = static_cast<unsigned char*>(out_target);
    for (const unsigned char* s = begin; s < end;)
    {
        uint32_t point = 0;
        // The result can be ignored because the measuring pass has already decoded the same bytes
        // without a refusal. That holds only while the source stays unchanged between the two
        // passes.
        DecodeCharacter<in_sourceWidth>(s, end, point);
        target = EncodeCharacter<in_targetWidth>(point, target);
    }
    std::memset(target, 0, static_cast<size_t>(in_targetWidth));
    *out_written = static_cast<int32_t>(needed);
    return true;
}

// Chooses the target width at run time, as CopyAsciiUnitsInto does, with 4 as the default. The
// source width is already fixed by the caller's switch.
template <int32_t in_sourceWidth>
VARAV_TEXT_PATH bool ConvertUnicodeTextFrom(const void* in_source, int32_t in_sourceLength, void* out_target, int32_t in_targetLength,
                            int32_t in_targetWidth, int32_t* out_written)
{
    switch (in_targetWidth)
    {
    case 1:
        return ConvertUnicodeText<in_sourceWidth, 1>(in_source, in_sourceLength, out_target, in_targetLength, out_written);
    case 2:
        return ConvertUnicodeText<in_sourceWidth, 2>(in_source, in_sourceLength, out_target, in_targetLength, out_written);
    default:
        return ConvertUnicodeText<in_sourceWidth, 4>(in_source, in_sourceLength, out_target, in_targetLength, out_written);
    }
}

// Text of ASCII characters other than NUL between UTF-8, UTF-16LE and UTF-32LE, whole with its
// terminator in the target, is copied code unit by code unit; anything else is left to the
// stream converter. Returns whether the text was written.
bool ConvertAsciiText(const void* in_source, int32_t in_sourceLength, EncodingType in_sourceEncoding,
                      void* out_target, int32_t in_targetLength, EncodingType in_targetEncoding,
                      int32_t* out_written)
{
#if defined(__BYTE_ORDER__) && (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
    // The copy loops move units in the machine's own byte order, which matches the little-endian
    // encodings only on a little-endian machine. Elsewhere the function declines each text.
    const int32_t sourceWidth = AsciiUnitWidth(in_sourceEncoding);
    const int32_t targetWidth = AsciiUnitWidth(in_targetEncoding);
    // Widths are powers of two, so the mask gives the remainder: 7 bytes of UTF-16 leave 7 & 1 =
    // 1, a cut unit, and are refused. A null target is refused too, because then only a length is
    // wanted and the stream converter supplies it.
    if ((0 == sourceWidth) || (0 == targetWidth) || (nullptr == out_target) || (in_sourceLength < 0) ||
        (0 != (in_sourceLength & (sourceWidth - 1))))
    {
        return false;
    }
    // Widths are 1, 2 or 4: a shift, not a division.
    const int32_t count = in_sourceLength >> (sourceWidth >> 1);
    // ASCII text has one target unit per source unit; other text may still fit when it does not
    // (several UTF-8 bytes give one wide unit).
    const bool asciiFits = (static_cast<int64_t>(count) + 1) * targetWidth <= in_targetLength;
    bool copied = false;
    // Passing 0 skips the copy when even one target unit per source unit is too much. As an
    // example, "abc" in UTF-16LE has 6 bytes, and the shift by 2 >> 1 = 1 gives 3 units; UTF-32LE
    // then needs (3 + 1) * 4 = 16 bytes of room.
    switch (asciiFits ? sourceWidth : 0)
    {
    case 0:
        break;
    case 1:
        copied = CopyAsciiUnitsInto<uint8_t>(targetWidth, in_source, count, out_target);
        break;
    case 2:
        copied = CopyAsciiUnitsInto<uint16_t>(targetWidth, in_source, count, out_target);
        break;
    default:
        copied = CopyAsciiUnitsInto<uint32_t>(targetWidth, in_source, count, out_target);
        break;
    }
    if (copied)
    {
        *out_written = count * targetWidth;
        return true;
    }
    // Reached when the copy was skipped and also when it stopped midway. The second attempt begins
    // again at the start of the source, so what the copy left in the target does not matter.
    switch (sourceWidth)
    {
    case 1:
        return ConvertUnicodeTextFrom<1>(in_source, in_sourceLength, out_target, in_targetLength, targetWidth, out_written);
    case 2:
        return ConvertUnicodeTextFrom<2>(in_source, in_sourceLength, out_target, in_targetLength, targetWidth, out_written);
    default:
        return ConvertUnicodeTextFrom<4>(in_source, in_sourceLength, out_target, in_targetLength, targetWidth, out_written);
    }
#else
    (void)in_source;
    (void)in_sourceLength;
    (void)in_sourceEncoding;
    (void)out_target;
    (void)in_targetLength;
    (void)in_targetEncoding;
    (void)out_written;
    return false;
#endif
}

} // namespace

// Converts one value into out_target and sets out_written to the bytes delivered. out_wholeLength
// is optional; when given, it receives the length the whole text would have, including what did
// not fit. A null out_target delivers nothing and only measures. io_streamConverter is the
// caller's slot, filled here and used again for later values.
void StringTypesConversion::ConvertCharHelper(
    const void* in_source, int32_t in_sourceLength, EncodingType in_sourceEncoding, void* out_target,
    int32_t in_targetLength, EncodingType in_targetEncoding, int32_t* out_written, int32_t* out_wholeLength,
    bool in_terminate, AutoPtr<IWStreamConverter>& io_streamConverter, IConversionListener& in_listener)
{
    // Only for terminated output, since the direct path writes a terminator and insists on room
    // for it. On success the text is complete, so the whole length equals the written one and no
    // truncation can arise.
    if (in_terminate && ConvertAsciiText(in_source, in_sourceLength, in_sourceEncoding, out_target, in_targetLength,
                                         in_targetEncoding, out_written))
    {
        // The binding still gets its stream converter with its first value, kept for the
        // values that need it.
        if (io_streamConverter.IsNull())
        {
            io_streamConverter = Platform::s_platform->GetWStreamConverterFactory()->MakeNewWStreamConverter(
                in_sourceEncoding, in_targetEncoding, in_terminate);
        }
        if (nullptr != out_wholeLength)
        {
            *out_wholeLength = *out_written;
        }
        return;
    }
    // A converter made for another pair of encodings is replaced. in_terminate is handed over only
    // on creation, so a caller should use one slot with one value of it.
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
        converter.SetTarget(static_cast<unsigned char*>(out_target),
                            (in_targetLength < 0) ? 0 : in_targetLength);
        *out_written = converter.Convert(true);
        // Whatever was written stays in the target; source text left over means that the room ran
        // out, and this is posted as truncation.
        if (converter.HasTargetDataLeft())
        {
            SqlToCFunctorUtilities::PostStringTruncation(in_listener);
        }
        // Without a place for the whole length the rest of the source need not be converted, which
        // spares long texts the measuring loop.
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

    // Nothing is left over, so the length stored above is already that of the whole text.
    if (!converter.HasTargetDataLeft())
    {
        return;
    }
    unsigned char scratch[MEASURE_BUFFER_SIZE];
    // Converts the remainder into scratch, overwriting it each round, and keeps only the byte
    // counts. A result of -1 ends the loop without being added, and the closing Convert(true)
    // contributes the last part.
    for (;;)
    {
        converter.SetTarget(scratch, MEASURE_BUFFER_SIZE);
        const int32_t produced = converter.Convert(false);
        if (-1 == produced)
        {
            break;
        }
        // Without this exit a converter that makes no progress would keep the loop running
        // forever.
        if (0 == produced)
        {
            // A whole chunk took nothing: the source cannot be read as its encoding.
            throw SupportException(SupportError(SI_ERR_INVALID_CHAR_VAL_FOR_CAST));
        }
        *out_wholeLength += produced;
    }
    *out_wholeLength += converter.Convert(true);
}

using namespace SqlToCFunctorUtilities;

namespace
{

// Spellings of infinity and NaN. The integer, exact numeric and bit conversions report them as out
// of range, while ConvertCharToApproxNum delivers them as values.
enum SpecialWord
{
    WORD_NONE,
    WORD_POSITIVE_INFINITY,
    WORD_NEGATIVE_INFINITY,
    WORD_NAN
};

// A view into the caller's text that owns nothing and is not NUL-terminated. Readers have to stay
// within length, and the view is good only as long as the buffer behind it.
struct Token
{
    const char* begin;
    uint32_t length;
};

// Removes the space character only; tabs and NULs stay. "  12 " gives first = 2 and last = 4, a
// token of length 2. A text of spaces gives length 0, because the second loop stops at first and
// the difference cannot wrap.
Token Trim(const char* in_text, uint32_t in_length)
{
    uint32_t first = 0;
    while ((first < in_length) && (' ' == in_text[first]))
    {
        ++first;
    }
    uint32_t last = in_length;
    while ((last > first) && (' ' == in_text[last - 1]))
    {
        --last;
    }
    return Token{in_text + first, last - first};
}

// Tells whether the token is a beginning of the word, not the reverse: "inf" matches "INFINITY",
// while "infinityx" meets the word's end and fails. Only the token is folded to upper case, so
// in_word has to be upper case already. An empty token matches every word, which is why callers
// check the length first.
bool IsPrefixIgnoringCase(const Token& in_token, const char* in_word)
{
    for (uint32_t i = 0; i < in_token.length; ++i)
    {
        const char c = in_token.begin[i];
        const char upper = ((c >= 'a') && (c <= 'z')) ? static_cast<char>(c - 'a' + 'A') : c;
        if ((0 == in_word[i]) || (upper != in_word[i]))
        {
            return false;
        }
    }
    return true;
}

// The lower length bounds keep out abbreviations that are too short: "in" is no special word, but
// "inf", "infin" and "infinity" are, as are "-inf" to "-infinity". NaN has to be written in full.
// Spaces count as characters, so the token should be trimmed at its end to be recognised.
SpecialWord FindSpecialWord(const Token& in_token)
{
    if ((in_token.length >= 3) && (in_token.length <= 8) && IsPrefixIgnoringCase(in_token, "INFINITY"))
    {
        return WORD_POSITIVE_INFINITY;
    }
    if ((in_token.length >= 4) && (in_token.length <= 9) && IsPrefixIgnoringCase(in_token, "-INFINITY"))
    {
        return WORD_NEGATIVE_INFINITY;
    }
    if ((3 == in_token.length) && IsPrefixIgnoringCase(in_token, "NAN"))
    {
        return WORD_NAN;
    }
    return WORD_NONE;
}

// Anything that is neither infinity is posted as CONV_OVERFLOW_INVALID. This is meant for NaN, so
// callers exclude WORD_NONE first.
void PostSpecialWordOutOfRange(SpecialWord in_word, IConversionListener& in_listener)
{
    PostNumericOutOfRange(in_listener, (WORD_POSITIVE_INFINITY == in_word)
                                           ? CONV_OVERFLOW_TOO_LARGE
                                           : ((WORD_NEGATIVE_INFINITY == in_word) ? CONV_OVERFLOW_TOO_SMALL
                                                                                  : CONV_OVERFLOW_INVALID));
}

void PostInvalidCharValForCast(IConversionListener& in_listener)
{
    in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
}

// The unnamed pointer only selects the overload, because a return type cannot do so.
// StringToInteger passes a null T*, which is never read. A further integer type needs an overload
// here as well as an instantiation at the end.
int8_t Extract(const ZOVExactNumericType& in_value, bool& out_overflow, int8_t*)
{
    return in_value.GetInt8(out_overflow);
}
uint8_t Extract(const ZOVExactNumericType& in_value, bool& out_overflow, uint8_t*)
{
    return in_value.GetUInt8(out_overflow);
}
int16_t Extract(const ZOVExactNumericType& in_value, bool& out_overflow, int16_t*)
{
    return in_value.GetInt16(out_overflow);
}
uint16_t Extract(const ZOVExactNumericType& in_value, bool& out_overflow, uint16_t*)
{
    return in_value.GetUInt16(out_overflow);
}
int32_t Extract(const ZOVExactNumericType& in_value, bool& out_overflow, int32_t*)
{
    return in_value.GetInt32(out_overflow);
}
uint32_t Extract(const ZOVExactNumericType& in_value, bool& out_overflow, uint32_t*)
{
    return in_value.GetUInt32(out_overflow);
}
int64_t Extract(const ZOVExactNumericType& in_value, bool& out_overflow, int64_t*)
{
    return in_value.GetInt64(out_overflow);
}
uint64_t Extract(const ZOVExactNumericType& in_value, bool& out_overflow, uint64_t*)
{
    return in_value.GetUInt64(out_overflow);
}

// The comparison is case sensitive, so "{D '" does not open an escape. The length test comes first
// to keep memcmp inside the token.
bool StartsWith(const Token& in_token, const char* in_prefix)
{
    const size_t length = std::strlen(in_prefix);
    return (in_token.length >= length) && (0 == std::memcmp(in_token.begin, in_prefix, length));
}

bool EndsWith(const Token& in_token, const char* in_suffix)
{
    const size_t length = std::strlen(in_suffix);
    return (in_token.length >= length) &&
           (0 == std::memcmp(in_token.begin + in_token.length - length, in_suffix, length));
}

// The text between an escape's opening and "'}", when the token has both.
bool Unescape(const Token& in_token, const char* in_opening, Token& out_inner)
{
    // "{d '2024-01-31'}" has 16 characters; taking off 4 in front and 2 behind leaves the 10 of
    // the date. The length test stops opening and closing from sharing the quote: "{d '}" passes
    // both comparisons but has only 5 characters where 6 are needed. On a refusal out_inner stays
    // as it was, so a caller can try another opening.
    const uint32_t openingLength = static_cast<uint32_t>(std::strlen(in_opening));
    if (!StartsWith(in_token, in_opening) || !EndsWith(in_token, "'}") ||
        (in_token.length < openingLength + 2))
    {
        return false;
    }
    out_inner = Token{in_token.begin + openingLength, in_token.length - openingLength - 2};
    return true;
}

// Drops the fraction digits beyond in_precision from a fraction in nanoseconds read from
// in_text; "FractionalTrunc" when one of them was not 0.
void CutFraction(const Token& in_text, int16_t in_precision, uint32_t& io_fraction,
                 IConversionListener& in_listener)
{
    // Counts the characters after the last point: in "12:00:00.1234" the point is found at i = 9
    // and 13 - 9 leaves 4 digits. The first character is not examined, and without a point the
    // count stays 0.
    uint32_t digits = 0;
    for (uint32_t i = in_text.length; i > 1; --i)
    {
        if ('.' == in_text.begin[i - 1])
        {
            digits = in_text.length - i;
            break;
        }
    }
    // Limits the precision to the 0 to 9 digits that a nanosecond fraction can hold. The divisor
    // loop below relies on this.
    const uint32_t precision = (in_precision < 0) ? 0 : ((in_precision > 9) ? 9 : in_precision);
    if (digits <= precision)
    {
        return;
    }
    // One factor of ten for each dropped place. Precision 3 gives 1000000, so 123456789 has a rest
    // of 456789 and becomes 123000000. At precision 0 the divisor is 1000000000, which still fits
    // 32 bits.
    uint32_t divisor = 1;
    for (uint32_t i = precision; i < 9; ++i)
    {
        divisor *= 10;
    }
    const uint32_t rest = io_fraction % divisor;
    // Dropping zeros loses nothing and is not reported: ".1200" at precision 2 has a rest of 0.
    if (0 != rest)
    {
        PostFractionalTruncation(in_listener, CONV_FRACTION_ROUNDED_DOWN);
        io_fraction -= rest;
    }
}

} // namespace

// Empty, special and unparsable texts each post one result and leave out_value untouched. On
// overflow out_value has already been assigned what Extract returned, so the posted result, not
// the value, tells the caller what happened.
template <typename T>
void StringTypesConversion::StringToInteger(const char* in_text, uint32_t in_length, bool in_fractionIsError,
                                            T& out_value, IConversionListener& in_listener)
{
    const Token token = Trim(in_text, in_length);
    if (0 == token.length)
    {
        PostInvalidCharValForCast(in_listener);
        return;
    }
    const SpecialWord word = FindSpecialWord(token);
    if (WORD_NONE != word)
    {
        PostSpecialWordOutOfRange(word, in_listener);
        return;
    }
    const ZOVExactNumericType number(token.begin, token.length, false);
    if (!number.IsValid())
    {
        PostInvalidCharValForCast(in_listener);
        return;
    }
    bool isOverflow = false;
    out_value = Extract(number, isOverflow, static_cast<T*>(nullptr));
    // Read from the parsed number rather than from out_value, which says nothing about the sign
    // after an overflow or in an unsigned type.
    const bool isNegative = (number < 0);
    // Overflow is settled before the fraction, so a number that is both too large and fractional
    // posts only the overflow.
    if (isOverflow)
    {
        PostNumericOutOfRange(in_listener, isNegative ? CONV_OVERFLOW_TOO_SMALL : CONV_OVERFLOW_TOO_LARGE);
        return;
    }
    // out_value already holds the integer at this point. A text such as "12.7" therefore delivers
    // a value in both cases, and in_fractionIsError decides only whether the loss counts as a
    // string truncation error or as a fractional truncation.
    if (number.HasFraction())
    {
        if (in_fractionIsError)
        {
            in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION_ERR());
        }
        else
        {
            PostFractionalTruncationBySign(in_listener, isNegative);
        }
    }
}

// Returns true only when out_value holds a valid number; each false comes with one posted result.
bool StringTypesConversion::StringToExactNumeric(const char* in_text, uint32_t in_length,
                                                 ZOVExactNumericType& out_value,
                                                 IConversionListener& in_listener)
{
    Token token = Trim(in_text, in_length);
    // Runs after Trim, so NULs are taken off the end but spaces standing in front of them stay in
    // the token. A text of NULs alone ends up empty and is refused below.
    while ((token.length > 0) && ('\0' == token.begin[token.length - 1]))
    {
        --token.length;
    }
    if (0 == token.length)
    {
        PostInvalidCharValForCast(in_listener);
        return false;
    }
    const SpecialWord word = FindSpecialWord(token);
    if (WORD_NONE != word)
    {
        PostSpecialWordOutOfRange(word, in_listener);
        return false;
    }
    // Overwrites out_value before its validity is known, so on a false return the old value may be
    // gone.
    out_value.Set(token.begin, token.length, false);
    if (!out_value.IsValid())
    {
        PostInvalidCharValForCast(in_listener);
        return false;
    }
    return true;
}

// Delivers a double or a float, as in_isDouble says. With a null out_dst the text is still parsed
// and its errors posted; only the write is left out.
void StringTypesConversion::ConvertCharToApproxNum(const char* in_text, int32_t in_length, void* out_dst,
                                                   int32_t&, IConversionListener& in_listener,
                                                   bool in_isDouble)
{
    uint32_t first = 0;
    // A negative length counts as an empty text, which is posted as an invalid value.
    const uint32_t length = (in_length > 0) ? static_cast<uint32_t>(in_length) : 0;
    while ((first < length) && (' ' == in_text[first]))
    {
        ++first;
    }
    if (first == length)
    {
        PostInvalidCharValForCast(in_listener);
        return;
    }
    // Trailing spaces stay part of the token here.
    const Token token{in_text + first, length - first};
    double value = 0.0;
    const SpecialWord word = FindSpecialWord(token);
    if (WORD_POSITIVE_INFINITY == word)
    {
        value = std::numeric_limits<double>::infinity();
    }
    else if (WORD_NEGATIVE_INFINITY == word)
    {
        value = -std::numeric_limits<double>::infinity();
    }
    else if (WORD_NAN == word)
    {
        value = std::numeric_limits<double>::quiet_NaN();
    }
    else
    {
        // The token has no terminator of its own and varav_strtod takes none but a terminated
        // string, hence the copy. end points into this copy, so the used length has to be worked
        // out against it.
        const std::string text(token.begin, token.length);
        char* end = nullptr;
        value = varav_strtod(text.c_str(), &end);
        const size_t used = static_cast<size_t>(end - text.c_str());
        // Refuses a text of which nothing was read, or where something other than spaces follows
        // the number. If reading "12abc" stops after the digits, used is 2 and the 'a' refuses it,
        // while "1.5  " passes.
        if ((0 == used) || (std::string::npos != text.find_first_not_of(' ', used)))
        {
            PostInvalidCharValForCast(in_listener);
            return;
        }
        // Leading spaces are already skipped, so a minus sign can only be the token's first
        // character.
        const TypeConversionOverflowSpecifier direction =
            ('-' == token.begin[0]) ? CONV_OVERFLOW_TOO_SMALL : CONV_OVERFLOW_TOO_LARGE;
        const double magnitude = std::fabs(value);
        if (in_isDouble)
        {
            if (std::isinf(value))
            {
                PostNumericOutOfRange(in_listener, direction);
                return;
            }
            // Magnitudes below the smallest normal double become zero without a report. A value
            // such as -1e-310 also loses its sign, because plain 0.0 is assigned.
            if (magnitude < DBL_MIN)
            {
                value = 0.0;
            }
        }
        else
        {
            // The largest float itself is in range, however it is written.
            if (magnitude >= FLOAT_ROUNDS_TO_INFINITY)
            {
                // An infinite value meets this comparison as well, so the float branch needs no
                // isinf test of its own.
                PostNumericOutOfRange(in_listener, direction);
                return;
            }
            // Compared as a double, before narrowing: 1e-40 is delivered as zero instead of as a
            // subnormal float.
            if (magnitude < static_cast<double>(FLT_MIN))
            {
                value = 0.0;
            }
        }
    }
    if (nullptr == out_dst)
    {
        return;
    }
    if (in_isDouble)
    {
        WriteAt<double>(out_dst, 0, value);
    }
    else
    {
        WriteAt<float>(out_dst, 0, static_cast<float>(value));
    }
}

// Accepts numbers from 0 up to but not including 2. A fraction inside that range is cut and
// reported, and anything outside posts an error and leaves out_value untouched.
void StringTypesConversion::ConvertCharToBit(const char* in_text, uint32_t in_length, uint8_t& out_value,
                                             IConversionListener& in_listener)
{
    const Token token = Trim(in_text, in_length);
    if (0 == token.length)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    // The two usual spellings are settled here without building an exact numeric.
    if ((1 == token.length) && (('0' == token.begin[0]) || ('1' == token.begin[0])))
    {
        out_value = static_cast<uint8_t>(token.begin[0] - '0');
        return;
    }
    if (WORD_NONE != FindSpecialWord(token))
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    const ZOVExactNumericType number(token.begin, token.length, false);
    if (!number.IsValid())
    {
        PostInvalidCharValForCast(in_listener);
        return;
    }
    // The order of the tests carries the meaning: once 0, 1, negatives, values from 2 up and
    // values below 1 are gone, the last branch holds only numbers between 1 and 2. Thus -0.5 is
    // too small, 0.5 gives 0, 1.5 gives 1 and 2 is too large.
    if (number == 0)
    {
        out_value = 0;
    }
    else if (number == 1)
    {
        out_value = 1;
    }
    else if (number < 0)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_TOO_SMALL);
    }
    else if (number >= 2)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_TOO_LARGE);
    }
    else if (number < 1)
    {
        out_value = 0;
        PostFractionalTruncation(in_listener, CONV_FRACTION_ROUNDED_UP);
    }
    else
    {
        out_value = 1;
        PostFractionalTruncation(in_listener, CONV_FRACTION_ROUNDED_DOWN);
    }
}

// Takes a plain date or timestamp, or one wrapped as "{d '...'}" or "{ts '...'}". The outputs are
// written only once the text has been accepted.
void StringTypesConversion::StringToDate(const char* in_text, uint32_t in_length, int16_t& out_year,
                                         uint16_t& out_month, uint16_t& out_day,
                                         IConversionListener& in_listener)
{
    Token token = Trim(in_text, in_length);
    if (0 == token.length)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    if ((in_length > 0) && ('{' == in_text[0]))
    {
        Token inner = token;
        // The limits sit one below the shortest full forms: "{d '2024-01-31'}" has 16 characters,
        // and "{ts '2024-01-31 12:00:00'}" has 26. If the first Unescape fails, inner is unchanged
        // and the second form can be tried.
        if ((token.length <= 15) ||
            (!Unescape(token, "{d '", inner) && ((token.length <= 25) || !Unescape(token, "{ts '", inner))))
        {
            PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
            return;
        }
        token = inner;
    }
    const ZOVTimestamp value(token.begin, token.length, false);
    // A time alone would be completed with today's date: the year's digits must be followed
    // by the date's "-".
    const uint32_t separator = ((token.length > 0) && ('-' == token.begin[0])) ? 5 : 4;
    // In "2024-01-31" the dash stands at index 4, and a leading minus sign, as in "-0044-03-15",
    // moves it to 5. "12:30:00" has a digit at index 4 and is refused. The length test has to
    // precede the index so that the read stays inside the token.
    if (!value.IsValid() || (token.length <= separator) || ('-' != token.begin[separator]))
    {
        PostInvalidCharValForCast(in_listener);
        return;
    }
    out_year = value.year;
    out_month = value.month;
    out_day = value.day;
    // The date is delivered in either case. "2024-01-31 00:00:00" loses nothing and posts nothing,
    // whereas a time of 08:15:00 is reported as truncated.
    if ((0 != value.hour) || (0 != value.minute) || (0 != value.second) || (0 != value.fraction))
    {
        PostFractionalTruncation(in_listener, CONV_FRACTION_ROUNDED_DOWN);
    }
}

// Takes a plain time or timestamp, or one wrapped as "{t '...'}" or "{ts '...'}"; the date part is
// ignored. in_precision is the number of fraction digits to keep.
void StringTypesConversion::StringToTime(const char* in_text, uint32_t in_length, int16_t in_precision,
                                         uint16_t& out_hour, uint16_t& out_minute, uint16_t& out_second,
                                         uint32_t& out_fraction, IConversionListener& in_listener)
{
    Token token = Trim(in_text, in_length);
    if (0 == token.length)
    {
        PostInvalidCharValForCast(in_listener);
        return;
    }
    if ('{' == token.begin[0])
    {
        Token inner = token;
        // "{t '12:30:00'}" has 4 + 8 + 2 = 14 characters, the shortest accepted with this opening;
        // the timestamp form needs 26, as in StringToDate.
        if ((token.length <= 13) ||
            (!Unescape(token, "{t '", inner) && ((token.length <= 25) || !Unescape(token, "{ts '", inner))))
        {
            PostInvalidCharValForCast(in_listener);
            return;
        }
        token = inner;
    }
    const ZOVTimestamp value(token.begin, token.length, false);
    const bool hasColon = (nullptr != std::memchr(token.begin, ':', token.length));
    // A date without a time also reads as midnight. The colon tells the two apart: "00:00:00" is a
    // time, "2024-01-31" is refused.
    if (!value.IsValid() || ((0 == value.hour) && (0 == value.minute) && (0 == value.second) && !hasColon))
    {
        PostInvalidCharValForCast(in_listener);
        return;
    }
    out_hour = value.hour;
    out_minute = value.minute;
    out_second = value.second;
    out_fraction = value.fraction;
    // Gets the unwrapped token, because CutFraction counts everything after the point and would
    // take a closing quote and brace for digits.
    CutFraction(token, in_precision, out_fraction, in_listener);
}

void StringTypesConversion::StringToTimestamp(const char* in_text, uint32_t in_length, int16_t in_precision,
                                              ZOVTimestamp& out_value, IConversionListener& in_listener)
{
    Token token = Trim(in_text, in_length);
    if (0 == token.length)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    // A full timestamp escape has at least 26 characters. Shorter braced texts are not unwrapped
    // and go to ZOVTimestamp with their braces, which then judges them.
    if ((in_length > 0) && ('{' == in_text[0]) && (token.length > 25))
    {
        Token inner = token;
        if (!Unescape(token, "{ts '", inner))
        {
            PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
            return;
        }
        token = inner;
    }
    // Parsed into a local, so that out_value changes only after the text is accepted and its
    // fraction has been cut.
    ZOVTimestamp value(token.begin, token.length, false);
    if (!value.IsValid())
    {
        // Nothing is delivered from a text that is no timestamp.
        PostInvalidCharValForCast(in_listener);
        return;
    }
    if (0 != value.fraction)
    {
        CutFraction(token, in_precision, value.fraction, in_listener);
    }
    out_value = value;
}

void StringTypesConversion::ConvertCharToGuid(const char* in_text, uint32_t in_length, void* out_dst,
                                              int32_t& io_dstLen, IConversionListener& in_listener)
{
    Token token = Trim(in_text, in_length);
    if (0 == token.length)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    // "{guid '" and "'}" add 7 + 2 characters to the 36 of a hyphenated GUID, 45 in all. A GUID
    // merely in braces has 38 and is passed on with them.
    if ((token.length > 44) && ('{' == token.begin[0]))
    {
        Token inner = token;
        if (!Unescape(token, "{guid '", inner))
        {
            PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
            return;
        }
        token = inner;
    }
    ZOVGuid guid;
    guid.Set(token.begin, token.length, false);
    if (!guid.isValid)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
    }
    else if (nullptr != out_dst)
    {
        // Written field by field at offsets 0, 4, 6 and 8, the usual 16-byte GUID layout, so the
        // target receives exactly these bytes whatever else ZOVGuid holds.
        WriteAt<uint32_t>(out_dst, 0, guid.Data1);
        WriteAt<uint16_t>(out_dst, 4, guid.Data2);
        WriteAt<uint16_t>(out_dst, 6, guid.Data3);
        std::memcpy(static_cast<unsigned char*>(out_dst) + 8, guid.Data4, sizeof(guid.Data4));
    }
    // Set once parsing was attempted, also for a null out_dst or a text refused as a GUID. The
    // earlier returns leave io_dstLen as it was.
    io_dstLen = 16;
}

// The template's body is in a source file, so other translation units can link only against the
// types instantiated here. A new integer type needs a line in this list and an Extract overload.
template void StringTypesConversion::StringToInteger<int8_t>(const char*, uint32_t, bool, int8_t&,
                                                             IConversionListener&);
template void StringTypesConversion::StringToInteger<uint8_t>(const char*, uint32_t, bool, uint8_t&,
                                                              IConversionListener&);
template void StringTypesConversion::StringToInteger<int16_t>(const char*, uint32_t, bool, int16_t&,
                                                              IConversionListener&);
template void StringTypesConversion::StringToInteger<uint16_t>(const char*, uint32_t, bool, uint16_t&,
                                                               IConversionListener&);
template void StringTypesConversion::StringToInteger<int32_t>(const char*, uint32_t, bool, int32_t&,
                                                              IConversionListener&);
template void StringTypesConversion::StringToInteger<uint32_t>(const char*, uint32_t, bool, uint32_t&,
                                                               IConversionListener&);
template void StringTypesConversion::StringToInteger<int64_t>(const char*, uint32_t, bool, int64_t&,
                                                              IConversionListener&);
template void StringTypesConversion::StringToInteger<uint64_t>(const char*, uint32_t, bool, uint64_t&,
                                                               IConversionListener&);

} // namespace Support
} // namespace Varav
