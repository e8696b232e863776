// Transcoding through a kept stream converter: cuts, measuring the whole length, and reuse.
#include "Support/TypedDataWrapper/Conversions/ConvertCharHelper.h"

#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/Platform.h"

#include <gtest/gtest.h>

#include <string>

using namespace Varav::Support;

namespace
{

class ConvertCharHelperTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Platform::InitializePlatform(false); }
    static void TearDownTestSuite() { Platform::UninitializePlatform(); }

    // Owns the converter that ConvertCharHelper leaves here for the next call. googletest builds a
    // new fixture object for each test, so every test starts with an empty cache, and the last one
    // is freed before the platform is shut down.
    AutoPtr<IWStreamConverter> m_cache;
};

// n euro signs in UTF-16LE: three bytes each in UTF-8.
std::string Euros(size_t in_count)
{
    std::string text;
    for (size_t i = 0; i < in_count; ++i)
    {
        // U+20AC with its low byte first. Each sign is two bytes of source and three of UTF-8, so
        // 1000 of them measure 3000.
        text += "\xAC\x20";
    }
    return text;
}

TEST_F(ConvertCharHelperTest, CutsToTheRoomAndMeasuresTheWholeText)
{
    struct Case
    {
        const char* label;
        std::string source;
        EncodingType sourceEncoding;
        EncodingType targetEncoding;
        // The size of the target in bytes, not characters. With room for 100 bytes and a two-byte
        // terminator, 98 are left for text.
        int room;
        bool isNulTerminated;
        // A cut may fall inside a character: 10 bytes of euro signs are three whole ones and the
        // first byte of a fourth.
        int written;
        int fullLength;
    };
    const Case kCases[] = {
        {"fits", "hello", ENC_UTF8, ENC_LATIN1, 10, false, 5, 5},
        {"3 of 5 bytes", "hello", ENC_UTF8, ENC_LATIN1, 3, false, 3, 5},
        {"empty", "", ENC_UTF8, ENC_UTF16_LE, 4, false, 0, 0},
        {"into UTF-16", "abc", ENC_US_ASCII, ENC_UTF16_LE, 10, false, 6, 6},
        // A terminator keeps one unit of every chunk free and is not counted.
        {"terminated pieces", std::string(3000, 'x'), ENC_LATIN1, ENC_UTF16_LE, 100, true, 98, 6000},
        // Characters of several bytes run on from one chunk into the next.
        {"characters across pieces", Euros(1000), ENC_UTF16_LE, ENC_UTF8, 10, false, 10, 3000},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.label);
        // Four guard bytes follow the room given to the helper; they must still be there after the
        // call.
        std::string target(static_cast<size_t>(c.room) + 4, '#');
        // No length can be negative, so a value left at -7 shows that the helper did not set it.
        int written = -7;
        int fullLength = -7;
        AutoPtr<ConversionResult> result = ConvertCharHelper(
            c.source.data(), static_cast<int>(c.source.size()), c.sourceEncoding, &target[0], c.room,
            c.targetEncoding, &written, &fullLength, c.isNulTerminated, m_cache);
        EXPECT_EQ(c.written, written);
        EXPECT_EQ(c.fullLength, fullLength);
        // A result is due exactly when something was cut off; a text that fits returns none.
        EXPECT_EQ(c.written < c.fullLength, !result.IsNull());
        if (!result.IsNull())
        {
            EXPECT_EQ(CONV_STRING_TRUNCATION, result->GetConversionState());
        }
        EXPECT_EQ("####", target.substr(static_cast<size_t>(c.room)));
    }
}

// Bytes that are not text in the source encoding end the measuring with 22018; they never
// keep it going round without progress.
TEST_F(ConvertCharHelperTest, MeasuringBytesThatAreNotTextIsRefused)
{
    struct Case
    {
        const char* label;
        std::string source;
        int room;
    };
    // Both sources are much longer than the room of 16 bytes, so the bad bytes have to be dealt
    // with while the rest is being measured.
    const Case kCases[] = {
        {"continuation bytes past one measuring chunk", std::string(3000, '\x80'), 16},
        {"continuation bytes past the first target", std::string(20, '\x80') + std::string(2000, 'a'), 16},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.label);
        std::string target(static_cast<size_t>(c.room), '#');
        int written = -7;
        int fullLength = -7;
        try
        {
            ConvertCharHelper(c.source.data(), static_cast<int>(c.source.size()), ENC_UTF8, &target[0], c.room,
                              ENC_UTF8, &written, &fullLength, true, m_cache);
            // Reached only if the helper returns instead of throwing.
            ADD_FAILURE() << "no error";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(DIAG_INVALID_CHAR_VAL_FOR_CAST, e.GetStateKey());
        }
    }
}

TEST_F(ConvertCharHelperTest, NullTargetOnlyMeasures)
{
    const std::string source = Euros(500);
    int written = -7;
    int fullLength = -7;
    AutoPtr<ConversionResult> result =
        ConvertCharHelper(source.data(), static_cast<int>(source.size()), ENC_UTF16_LE, nullptr, 0, ENC_UTF8,
                          &written, &fullLength, false, m_cache);
    // Writing nothing into a null target is not a truncation, although the full length is larger
    // than the length written.
    EXPECT_TRUE(result.IsNull());
    EXPECT_EQ(0, written);
    EXPECT_EQ(1500, fullLength);

    // Without a length pointer nothing is measured.
    written = -7;
    EXPECT_TRUE(ConvertCharHelper(source.data(), static_cast<int>(source.size()), ENC_UTF16_LE, nullptr, 0,
                                  ENC_UTF8, &written, nullptr, false, m_cache)
                    .IsNull());
    EXPECT_EQ(0, written);
}

TEST_F(ConvertCharHelperTest, KeepsTheConverterWhileThePairStays)
{
    char target[16];
    int written = 0;
    ConvertCharHelper("ab", 2, ENC_UTF8, target, 16, ENC_UTF16_LE, &written, nullptr, false, m_cache);
    // Kept only to compare addresses; the cache goes on owning the converter.
    const IWStreamConverter* first = m_cache.Get();
    // Without this, two empty caches would pass the comparison below.
    ASSERT_NE(nullptr, first);

    ConvertCharHelper("cd", 2, ENC_UTF8, target, 16, ENC_UTF16_LE, &written, nullptr, false, m_cache);
    EXPECT_EQ(first, m_cache.Get());
    // Four bytes are compared by explicit length, because the zero bytes of UTF-16 would end a C
    // string after the "c".
    EXPECT_EQ(0, std::string(target, 4).compare(std::string("c\0d\0", 4)));

    // Another pair replaces it (the sanitizer build sees the old one freed).
    ConvertCharHelper("ef", 2, ENC_UTF8, target, 16, ENC_UTF32_LE, &written, nullptr, false, m_cache);
    // Asks the converter for its pair instead of comparing addresses, since a new object may be
    // placed where the freed one was.
    EXPECT_TRUE(m_cache->CanConvert(ENC_UTF8, ENC_UTF32_LE));
    EXPECT_EQ(8, written);
}

} // namespace
