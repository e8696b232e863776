// Character data between encodings and GUID to C types and text, against plain loops.
#include "ConversionBenchSupport.h"

using namespace Varav::Support;
using namespace VaravConversionBench;

namespace
{

// ---------------------------------------------------------------------------------------------
// WVARCHAR in UTF-16 to SQL_C_CHAR in UTF-8: 16 ASCII characters, against a plain loop.

template <int in_who> void Utf16ToUtf8(benchmark::State& io_state)
{
    // The batch lives in one flat buffer, so value i starts at unit i * 16. The fixed generator
    // seed gives the project and peer runs the same letters.
    std::vector<char16_t> source(kBatch * 16);
    std::mt19937 random(5);
    for (char16_t& c : source)
        c = static_cast<char16_t>('a' + random() % 26);
    // Each value owns a 24-byte slot: 16 ASCII characters become 16 bytes, plus a terminator. Both
    // buffers start as zeros, so bytes that neither side writes compare equal later.
    std::vector<char> project(kBatch * 24, 0), peer(kBatch * 24, 0);
    CharToFromWCharCvtFunctor functor(ENC_UTF16_LE, ENC_UTF8);
    NullListener listener;
    auto runProject = [&]
    {
        for (int i = 0; i < kBatch; ++i)
        {
            // The length goes in as the slot's capacity and is taken by reference, so it is set
            // afresh for each value. The source size, 32, is in bytes: 16 units of 2 bytes.
            int32_t length = 24;
            functor(&source[i * 16], 32, &project[i * 24], length, listener);
        }
        benchmark::DoNotOptimize(project.data());
    };
    auto runPeer = [&]
    {
        for (int i = 0; i < kBatch; ++i)
        {
            const char16_t* s = &source[i * 16];
            char* d = &peer[i * 24];
            for (int k = 0; k < 16; ++k)
            {
                // Each UTF-16 unit is taken as a whole code point, with no joining of surrogate
                // pairs. The source holds only 'a' to 'z', so the one-byte branch is the one that
                // runs.
                const char16_t c = s[k];
                if (c < 0x80)
                    *d++ = static_cast<char>(c);
                else if (c < 0x800)
                {
                    *d++ = static_cast<char>(0xC0 | (c >> 6));
                    *d++ = static_cast<char>(0x80 | (c & 0x3F));
                }
                else
                {
                    *d++ = static_cast<char>(0xE0 | (c >> 12));
                    *d++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                    *d++ = static_cast<char>(0x80 | (c & 0x3F));
                }
            }
            *d = 0;
        }
        benchmark::DoNotOptimize(peer.data());
    };
    // Both sides run once before any timing, because the comparison below needs both buffers
    // filled.
    runProject();
    runPeer();
    // The whole buffers are compared, including the unused tail of each slot, so a stray write
    // past the terminator shows up as a difference too.
    Check(io_state, project == peer, "results differ");
    if (in_who == 0)
        Time(io_state, runProject);
    else
        Time(io_state, runPeer);
}

// Character data between encodings, against a plain loop over code points: ASCII or mixed
// text (every fourth character outside ASCII), 16 or 200 characters.
template <EncodingType in_from, EncodingType in_to, int in_mixed, int in_length, int in_who>
void TextToText(benchmark::State& io_state)
{
    // Bytes in one code unit of the encoding, which is also the size of its terminator.
    auto width = [](EncodingType e) { return ENC_UTF8 == e ? 1 : (ENC_UTF16_LE == e ? 2 : 4); };
    // Builds the reference encoding of a list of code points. It makes the source texts before
    // timing and gives the expected sizes in the check. It writes no terminator and has no
    // four-byte UTF-8 or surrogate form, so code points must stay below 0x10000.
    auto encode = [&](const std::vector<uint32_t>& points, EncodingType e, std::string& out)
    {
        out.clear();
        for (uint32_t c : points)
        {
            if (ENC_UTF8 == e)
            {
                if (c < 0x80)
                    out += static_cast<char>(c);
                else if (c < 0x800)
                {
                    // Two-byte form, for 0x80 to 0x7FF: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 |
                    // 0x29 = 0xA9.
                    out += static_cast<char>(0xC0 | (c >> 6));
                    out += static_cast<char>(0x80 | (c & 0x3F));
                }
                else
                {
                    // Three-byte form: 0x20AC gives 0xE0 | 2 = 0xE2, then 0x80 | 2 = 0x82, then
                    // 0x80 | 0x2C = 0xAC.
                    out += static_cast<char>(0xE0 | (c >> 12));
                    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (c & 0x3F));
                }
            }
            else
            {
                // The low byte goes first: 0x20AC becomes AC 20 in UTF-16 and AC 20 00 00 in
                // UTF-32.
                for (int k = 0; k < width(e); ++k)
                    out += static_cast<char>((c >> (8 * k)) & 0xFF);
            }
        }
    };
    std::mt19937 random(23);
    // The code points are kept beside the encoded sources so that the check can encode them again
    // for the target.
    std::vector<std::vector<uint32_t>> points(kBatch);
    std::vector<std::string> sources(kBatch);
    for (int i = 0; i < kBatch; ++i)
    {
        for (int k = 0; k < in_length; ++k)
        {
            // In UTF-8, 0xE9 and 0x3B1 take two bytes while 0x20AC and 0x4E2D take three, so mixed
            // text exercises both multi-byte branches.
            const uint32_t wide[] = {0xE9, 0x20AC, 0x3B1, 0x4E2D};
            // Mixed text has a wide character at positions 0, 4, 8 and so on: 4 of 16 characters,
            // or 50 of 200.
            points[i].push_back((in_mixed && 0 == k % 4) ? wide[random() % 4] : 0x61 + random() % 26);
        }
        encode(points[i], in_from, sources[i]);
    }
    // Enough for the widest target, UTF-32, with its terminator: 16 characters need 16 * 4 + 4 =
    // 68 bytes, which is exactly the room given.
    const int room = in_length * 4 + 4;
    std::vector<char> project(static_cast<size_t>(kBatch) * room, 0),
        peer(static_cast<size_t>(kBatch) * room, 0);
    // Written by the project's pass and read by the check, so the check is meaningful only after
    // the project has run.
    std::vector<int32_t> lengths(kBatch);
    CharToFromWCharCvtFunctor functor(in_from, in_to);
    NullListener listener;
    Pair(
        io_state, in_who,
        [&]
        {
            for (int i = 0; i < kBatch; ++i)
            {
                int32_t length = room;
                functor(sources[i].data(), static_cast<int32_t>(sources[i].size()),
                        &project[static_cast<size_t>(i) * room], length, listener);
                // After the call the variable holds the converted size in bytes without the
                // terminator, which is what the check expects.
                lengths[i] = length;
            }
            benchmark::DoNotOptimize(project.data());
        },
        [&]
        {
            for (int i = 0; i < kBatch; ++i)
            {
                // Decode the source, encode the target: one pass.
                const unsigned char* s = reinterpret_cast<const unsigned char*>(sources[i].data());
                // The end comes from the stored size, not from a terminator. Inside a sequence the
                // decoder reads ahead without testing the end, which relies on the sources being
                // well-formed output of encode().
                const unsigned char* const end = s + sources[i].size();
                unsigned char* d = reinterpret_cast<unsigned char*>(&peer[static_cast<size_t>(i) * room]);
                while (s < end)
                {
                    uint32_t c;
                    // in_from and in_to are template parameters, so these tests are constant
                    // within one instantiation.
                    if (ENC_UTF8 == in_from)
                    {
                        if (*s < 0x80)
                            c = *s++;
                        else if (*s < 0xE0)
                        {
                            // The lead byte gives five bits and the next one six: C3 A9 gives (3
                            // << 6) | 0x29 = 0xE9.
                            c = ((s[0] & 0x1Fu) << 6) | (s[1] & 0x3Fu);
                            s += 2;
                        }
                        else
                        {
                            // Four bits, then six and six: E4 B8 AD gives 0x4000 | 0xE00 | 0x2D =
                            // 0x4E2D.
                            c = ((s[0] & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
                            s += 3;
                        }
                    }
                    else if (ENC_UTF16_LE == in_from)
                    {
                        c = s[0] | (s[1] << 8);
                        s += 2;
                    }
                    else
                    {
                        // The top byte is widened to unsigned before the shift, since a plain byte
                        // promotes to signed int and a shift by 24 could reach the sign bit.
                        c = s[0] | (s[1] << 8) | (s[2] << 16) | (static_cast<uint32_t>(s[3]) << 24);
                        s += 4;
                    }
                    if (ENC_UTF8 == in_to)
                    {
                        if (c < 0x80)
                            *d++ = static_cast<unsigned char>(c);
                        else if (c < 0x800)
                        {
                            *d++ = static_cast<unsigned char>(0xC0 | (c >> 6));
                            *d++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
                        }
                        else
                        {
                            *d++ = static_cast<unsigned char>(0xE0 | (c >> 12));
                            *d++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
                            *d++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
                        }
                    }
                    else
                    {
                        for (int k = 0; k < (ENC_UTF16_LE == in_to ? 2 : 4); ++k)
                            *d++ = static_cast<unsigned char>(c >> (8 * k));
                    }
                }
                // The terminator is one code unit wide: 1, 2 or 4 zero bytes. The check compares
                // it as well, so it has to be written here.
                for (int k = 0; k < (ENC_UTF8 == in_to ? 1 : (ENC_UTF16_LE == in_to ? 2 : 4)); ++k)
                    *d++ = 0;
            }
            benchmark::DoNotOptimize(peer.data());
        },
        [&]
        {
            std::string expected;
            for (int i = 0; i < kBatch; ++i)
            {
                // The expected text supplies the size that the project must report. The bytes
                // themselves are compared between the two output buffers, over the text and its
                // terminator and not the rest of the slot.
                encode(points[i], in_to, expected);
                if (lengths[i] != static_cast<int32_t>(expected.size()) ||
                    0 != std::memcmp(&project[static_cast<size_t>(i) * room],
                                     &peer[static_cast<size_t>(i) * room],
                                     expected.size() + static_cast<size_t>(width(in_to))))
                    return false;
            }
            return true;
        });
}

struct GuidBytes
{
    uint8_t bytes[16];
};

// Makes one GUID per batch entry from the shared integers: the word itself fills bytes 0 to 7 and
// its product with an odd constant, modulo 2^64, fills bytes 8 to 15. A word of zero therefore
// gives a GUID of zeros.
std::vector<GuidBytes> Guids()
{
    const std::vector<uint64_t> words = Integers<uint64_t>();
    std::vector<GuidBytes> guids(kBatch);
    for (int i = 0; i < kBatch; ++i)
    {
        const uint64_t second = words[i] * 0x9E3779B97F4A7C15ULL;
        std::memcpy(guids[i].bytes, &words[i], 8);
        std::memcpy(guids[i].bytes + 8, &second, 8);
    }
    return guids;
}

// Source and target share the same 16-byte layout, so the peer is a plain copy.
template <int in_who> void GuidToGuid(benchmark::State& io_state)
{
    FunctorAgainstPeer<ZOV_SQL_GUID, ZOV_C_GUID>(io_state, in_who, Guids(), 16, 0,
                                                 [](const GuidBytes& g, char* out)
                                                 { std::memcpy(out, g.bytes, 16); });
}

// in_wide picks the C type of the target and is handed on to PutText, so one formatter serves both
// the narrow and the wide text. The text with its terminator takes 37 bytes, or 74 in UTF-16,
// within the 80 passed here.
template <int in_wide, int in_who> void GuidToText(benchmark::State& io_state)
{
    FunctorAgainstPeer<ZOV_SQL_GUID, in_wide ? ZOV_C_WCHAR : ZOV_C_CHAR>(
        io_state, in_who, Guids(), 80, in_wide,
        [](const GuidBytes& g, char* out)
        {
            static const char hex[] = "0123456789ABCDEF";
            uint32_t data1;
            uint16_t data2, data3;
            // The first three fields are read as native integers and printed by value. On a
            // little-endian machine the bytes 33 22 11 00 therefore print as 00112233.
            std::memcpy(&data1, g.bytes, 4);
            std::memcpy(&data2, g.bytes + 4, 2);
            std::memcpy(&data3, g.bytes + 6, 2);
            char text[40];
            char* p = text;
            // Writes exactly in_digits hex digits, with leading zeros, and moves p past them. For
            // put(0xAB, 2), k = 1 takes shift 0 and stores 'B', then k = 0 takes shift 4 and
            // stores 'A'.
            auto put = [&p](uint64_t in_value, int in_digits)
            {
                for (int k = in_digits - 1; k >= 0; --k)
                    p[k] = hex[(in_value >> (4 * (in_digits - 1 - k))) & 0xF];
                p += in_digits;
            };
            put(data1, 8);
            *p++ = '-';
            put(data2, 4);
            *p++ = '-';
            put(data3, 4);
            *p++ = '-';
            // The last eight bytes are printed one at a time in stored order, with the dash after
            // the first two, so byte order plays no part here.
            put(g.bytes[8], 2);
            put(g.bytes[9], 2);
            *p++ = '-';
            for (int k = 10; k < 16; ++k)
                put(g.bytes[k], 2);
            *p = 0;
            // 36 is 32 hex digits plus 4 dashes, without the terminator.
            PutText(text, 36, in_wide, out);
        });
}

} // namespace

// Names: <operation>/<project|bulk|peer>; scripts/bench.sh pairs them.
BENCHMARK(Utf16ToUtf8<0>)->Name("WVARCHAR UTF-16 to SQL_C_CHAR UTF-8, 16 chars/project");
BENCHMARK(Utf16ToUtf8<1>)->Name("WVARCHAR UTF-16 to SQL_C_CHAR UTF-8, 16 chars/peer");
// Registers both sides of one case under a shared name, so the pair cannot drift apart. The name
// must be a string literal, because the suffix is joined to it by literal concatenation. The last
// semicolon comes from the place of use.
#define VARAV_BENCH_TEXT(in_from, in_to, in_mixed, in_length, in_name)                                       \
    BENCHMARK(TextToText<in_from, in_to, in_mixed, in_length, 0>)->Name(in_name "/project");                 \
    BENCHMARK(TextToText<in_from, in_to, in_mixed, in_length, 1>)->Name(in_name "/peer")
VARAV_BENCH_TEXT(ENC_UTF16_LE, ENC_UTF8, 1, 16, "text UTF-16 to UTF-8, mixed, 16 chars");
VARAV_BENCH_TEXT(ENC_UTF16_LE, ENC_UTF8, 0, 200, "text UTF-16 to UTF-8, ASCII, 200 chars");
VARAV_BENCH_TEXT(ENC_UTF8, ENC_UTF16_LE, 0, 16, "text UTF-8 to UTF-16, ASCII, 16 chars");
VARAV_BENCH_TEXT(ENC_UTF8, ENC_UTF16_LE, 1, 16, "text UTF-8 to UTF-16, mixed, 16 chars");
VARAV_BENCH_TEXT(ENC_UTF8, ENC_UTF32_LE, 0, 16, "text UTF-8 to UTF-32, ASCII, 16 chars");
VARAV_BENCH_TEXT(ENC_UTF16_LE, ENC_UTF32_LE, 0, 16, "text UTF-16 to UTF-32, ASCII, 16 chars");
VARAV_BENCH_TEXT(ENC_UTF16_LE, ENC_UTF32_LE, 1, 16, "text UTF-16 to UTF-32, mixed, 16 chars");
VARAV_BENCH_TEXT(ENC_UTF32_LE, ENC_UTF8, 0, 16, "text UTF-32 to UTF-8, ASCII, 16 chars");
VARAV_BENCH_TEXT(ENC_UTF8, ENC_UTF32_LE, 1, 16, "text UTF-8 to UTF-32, mixed, 16 chars");
VARAV_BENCH_TEXT(ENC_UTF32_LE, ENC_UTF8, 1, 16, "text UTF-32 to UTF-8, mixed, 16 chars");
VARAV_BENCH_TEXT(ENC_UTF16_LE, ENC_UTF8, 1, 200, "text UTF-16 to UTF-8, mixed, 200 chars");
VARAV_BENCH_TEXT(ENC_UTF8, ENC_UTF16_LE, 1, 200, "text UTF-8 to UTF-16, mixed, 200 chars");
VARAV_BENCH_TEXT(ENC_UTF16_LE, ENC_UTF32_LE, 1, 200, "text UTF-16 to UTF-32, mixed, 200 chars");
BENCHMARK(GuidToGuid<0>)->Name("GUID to SQL_C_GUID/project");
BENCHMARK(GuidToGuid<1>)->Name("GUID to SQL_C_GUID/peer");
BENCHMARK(GuidToText<0, 0>)->Name("GUID to SQL_C_CHAR/project");
BENCHMARK(GuidToText<0, 1>)->Name("GUID to SQL_C_CHAR/peer");
BENCHMARK(GuidToText<1, 0>)->Name("GUID to SQL_C_WCHAR UTF-16/project");
BENCHMARK(GuidToText<1, 1>)->Name("GUID to SQL_C_WCHAR UTF-16/peer");
