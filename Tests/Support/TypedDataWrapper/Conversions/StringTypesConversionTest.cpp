// Text between UTF-8, UTF-16LE and UTF-32LE through the kept stream converter: whatever path a
// value takes, the bytes, the lengths and the truncation posted are those of the stream
// converter itself, for ASCII, text with NUL characters and mixed text, whole and cut.
#include "Support/TypedDataWrapper/Conversions/StringTypesConversion.h"

#include "Common/RecordingConversionListener.h"
#include "Support/IWStreamConverterFactory.h"
#include "Support/PlatformAbstraction/Platform.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace Varav::Support;
using Varav::Tests::RecordingConversionListener;

namespace
{

class StringTypesConversionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Platform::InitializePlatform(false); }
    static void TearDownTestSuite() { Platform::UninitializePlatform(); }
};

// Code points as text of an encoding, least significant byte first.
std::string Encode(const std::vector<uint32_t>& in_points, EncodingType in_encoding)
{
    std::string text;
    for (uint32_t c : in_points)
    {
        if (ENC_UTF8 == in_encoding)
        {
            if (c < 0x80)
            {
                text += static_cast<char>(c);
            }
            else if (c < 0x800)
            {
                text += static_cast<char>(0xC0 | (c >> 6));
                text += static_cast<char>(0x80 | (c & 0x3F));
            }
            else if (c < 0x10000)
            {
                text += static_cast<char>(0xE0 | (c >> 12));
                text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                text += static_cast<char>(0x80 | (c & 0x3F));
            }
            else
            {
                text += static_cast<char>(0xF0 | (c >> 18));
                text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                text += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        else if (ENC_UTF16_LE == in_encoding)
        {
            std::vector<uint32_t> units;
            if (c < 0x10000)
            {
                units.push_back(c);
            }
            else
            {
                units.push_back(0xD800 + ((c - 0x10000) >> 10));
                units.push_back(0xDC00 + ((c - 0x10000) & 0x3FF));
            }
            for (uint32_t u : units)
            {
                text += static_cast<char>(u & 0xFF);
                text += static_cast<char>(u >> 8);
            }
        }
        else
        {
            for (int i = 0; i < 4; ++i)
            {
                text += static_cast<char>((c >> (8 * i)) & 0xFF);
            }
        }
    }
    return text;
}

TEST_F(StringTypesConversionTest, EveryPathWritesWhatTheStreamConverterWrites)
{
    const EncodingType kEncodings[] = {ENC_UTF8, ENC_UTF16_LE, ENC_UTF32_LE};
    struct Kind
    {
        const char* label;
        uint32_t nulEvery;  // 0 never
        uint32_t wideEvery; // 0 never
        bool odd;           // lone surrogates, byte order marks and non-characters among the wide
    };
    const Kind kKinds[] = {
        {"ASCII", 0, 0, false},         {"ASCII with NUL", 5, 0, false},
        {"mixed", 0, 3, false},         {"one wide character at the end", 0, 1000, false},
        {"odd characters", 0, 4, true},
    };
    std::mt19937 random(1613);
    for (const Kind& kind : kKinds)
    {
        for (size_t length :
             {size_t(0), size_t(1), size_t(3), size_t(4), size_t(16), size_t(17), size_t(300)})
        {
            std::vector<uint32_t> points;
            for (size_t i = 0; i < length; ++i)
            {
                uint32_t c = 0x20 + random() % 0x5F;
                if ((0 != kind.nulEvery) && (0 == (i + 1) % kind.nulEvery))
                {
                    c = 0;
                }
                if ((0 != kind.wideEvery) &&
                    ((0 == (i + 1) % kind.wideEvery) || (i + 1 == length && kind.wideEvery > length)))
                {
                    const uint32_t wide[] = {0xE9, 0x20AC, 0x1F600, 0x7FF};
                    const uint32_t odd[] = {0xD800, 0xDFFF, 0xFEFF, 0xFFFF, 0xFFFE, 0x10FFFF};
                    c = kind.odd ? odd[random() % 6] : wide[random() % 4];
                }
                points.push_back(c);
            }
            for (EncodingType from : kEncodings)
            {
                for (EncodingType to : kEncodings)
                {
                    const std::string source = Encode(points, from);
                    const std::string whole = Encode(points, to);
                    const int32_t unit = (ENC_UTF8 == to) ? 1 : ((ENC_UTF16_LE == to) ? 2 : 4);
                    const int32_t fits = static_cast<int32_t>(whole.size()) + unit;
                    // The first room takes the longest text any source of this size could give.
                    const int32_t roomiest = static_cast<int32_t>(source.size()) * 4 + 4;
                    for (int32_t room : {roomiest, fits + 8, fits, fits - 1, fits - unit})
                    {
                        if (room < 0)
                        {
                            continue;
                        }
                        SCOPED_TRACE(std::string(kind.label) + ", " + std::to_string(length) +
                                     " characters, " + std::to_string(from) + " to " + std::to_string(to) +
                                     ", room " + std::to_string(room));
                        // The stream converter alone.
                        AutoPtr<IWStreamConverter> reference =
                            Platform::s_platform->GetWStreamConverterFactory()->MakeNewWStreamConverter(
                                from, to, true);
                        std::string expected(static_cast<size_t>(room) + 8, '#');
                        reference->SetSource(reinterpret_cast<const unsigned char*>(source.data()),
                                             static_cast<int32_t>(source.size()));
                        reference->SetTarget(reinterpret_cast<unsigned char*>(&expected[0]), room);
                        int32_t expectedWritten = -1;
                        bool expectedCut = false;
                        bool expectedThrow = false;
                        try
                        {
                            expectedWritten = reference->Convert(true);
                            expectedCut = reference->HasTargetDataLeft();
                        }
                        catch (...)
                        {
                            expectedThrow = true;
                        }

                        AutoPtr<IWStreamConverter> kept;
                        RecordingConversionListener listener;
                        std::string target(static_cast<size_t>(room) + 8, '#');
                        int32_t written = -7;
                        int32_t wholeLength = -7;
                        bool threw = false;
                        try
                        {
                            StringTypesConversion::ConvertCharHelper(
                                source.data(), static_cast<int32_t>(source.size()), from, &target[0], room,
                                to, &written, &wholeLength, true, kept, listener);
                        }
                        catch (...)
                        {
                            threw = true;
                        }
                        EXPECT_EQ(expectedThrow, threw);
                        if (expectedThrow || threw)
                        {
                            continue;
                        }
                        EXPECT_EQ(expectedWritten, written);
                        if (!kind.odd)
                        {
                            EXPECT_EQ(static_cast<int32_t>(whole.size()), wholeLength);
                        }
                        EXPECT_EQ(expectedCut, !listener.Outcomes().empty()) << listener.Outcomes();
                        EXPECT_EQ(expected.substr(0, static_cast<size_t>(
                                                         written + unit <= room ? written + unit : written)),
                                  target.substr(0, static_cast<size_t>(written + unit <= room ? written + unit
                                                                                              : written)));
                        EXPECT_EQ(std::string(8, '#'), target.substr(static_cast<size_t>(room)));
                    }
                }
            }
        }
    }
}

} // namespace
