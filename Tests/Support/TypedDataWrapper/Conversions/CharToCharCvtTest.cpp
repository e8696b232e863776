// Narrow text into SQL text of another encoding, from an application buffer or an SQL value.
#include "Support/TypedDataWrapper/Conversions/CharToCharCvt.h"

#include "Common/ConverterTestUtils.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"

#include <gtest/gtest.h>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Transcodes narrow text into SQL targets of another encoding and checks the exact bytes, the byte
// length, truncation and null handling. Run sends the text through either the C-to-SQL or the
// SQL-to-SQL entry of one shared converter member. That converter caches a stream converter
// between calls, so tests that call Run more than once also exercise its reuse or replacement. The
// last test asks the factory for the converter by source and target metadata.
class CharToCharCvtTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite and is paired with the teardown below, so the
    // tests share one initialised platform.
    static void SetUpTestSuite() { Platform::InitializePlatform(false); }
    static void TearDownTestSuite() { Platform::UninitializePlatform(); }

    // Runs the text through the chosen entry point of the converter under test.
    AutoPtr<ConversionResult> Run(const std::string& in_text, EncodingType in_sourceEncoding,
                                  SqlData& io_target, ConverterEntry in_entry)
    {
        return ConvertText(m_converter, in_text, in_sourceEncoding, SQL_C_CHAR, ZOV_SQL_VARCHAR, io_target,
                           in_entry);
    }

    // Google Test builds a new fixture for each test, so the cache starts empty every time; the
    // tests that expect a null cached converter depend on this.
    CharToCharCvt<unsigned char*> m_converter;
};

TEST_F(CharToCharCvtTest, TextTakesTheTargetEncodingWithoutTerminator)
{
    struct Case
    {
        std::string text;
        EncodingType sourceEncoding;
        EncodingType targetEncoding;
        std::string bytes;
    };
    // Expected bytes with embedded NULs need the explicit length, since a plain literal would stop
    // at the first one. The accented letter is C3 A9 in UTF-8, E9 in Latin-1 and E9 00 in
    // UTF-16LE.
    const Case kCases[] = {
        {"", ENC_UTF8, ENC_UTF16_LE, ""},
        {"h\xC3\xA9", ENC_UTF8, ENC_UTF16_LE, std::string("h\0\xE9\0", 4)},
        {"h\xE9", ENC_LATIN1, ENC_UTF8, "h\xC3\xA9"},
        {"plain", ENC_US_ASCII, ENC_LATIN1, "plain"},
        {"ab", ENC_UTF8, ENC_UTF32_BE, std::string("\0\0\0a\0\0\0b", 8)},
    };
    // The same converter serves each row, so it must replace its cached stream converter when the
    // encoding pair changes from one row to the next.
    for (const Case& c : kCases)
    {
        for (ConverterEntry entry : {ConverterEntry::C_TO_SQL, ConverterEntry::SQL_TO_SQL})
        {
            SCOPED_TRACE(::testing::Message() << c.text << " " << c.sourceEncoding << " to "
                                              << c.targetEncoding << " via " << EntryName(entry));
            TestVarValue target(ZOV_SQL_WVARCHAR, c.targetEncoding);
            EXPECT_TRUE(Run(c.text, c.sourceEncoding, target.Get(), entry).IsNull());
            EXPECT_EQ(c.bytes, target.Bytes());
            // The length counts bytes and no terminator: "ab" in UTF-32BE gives 8, and empty text
            // gives 0 while the target stays non-null.
            EXPECT_EQ(c.bytes.size(), target.Get().GetConvertedLength());
            EXPECT_FALSE(target.Get().IsNull());
        }
    }
}

TEST_F(CharToCharCvtTest, TargetThatCannotGrowKeepsWhatFits)
{
    // Five bytes hold two UTF-16 units and one spare byte. The spare must stay unused, because
    // half a unit is not a character, so "a" and "b" are kept in 4 bytes.
    CappedSqlData target(5, ENC_UTF16_LE);
    AutoPtr<ConversionResult> result = Run("abcdef", ENC_UTF8, target, ConverterEntry::C_TO_SQL);
    ASSERT_FALSE(result.IsNull());
    EXPECT_EQ(CONV_STRING_TRUNCATION, result->GetConversionState());
    EXPECT_EQ(std::string("a\0b\0", 4), target.Bytes());
    // The reported length is what was written, not the 12 bytes the whole text would need.
    EXPECT_EQ(4u, target.GetConvertedLength());
    // The guard bytes must be unchanged, which shows that nothing was written past the capacity.
    EXPECT_EQ(std::string(8, '#'), target.Guard());
}

TEST_F(CharToCharCvtTest, StreamConverterIsKeptWhileTheEncodingsStay)
{
    TestVarValue target(ZOV_SQL_WVARCHAR, ENC_UTF16_LE);
    EXPECT_EQ(nullptr, m_converter.GetCachedConverter());
    Run("one", ENC_UTF8, target.Get(), ConverterEntry::SQL_TO_SQL);
    const IWStreamConverter* first = m_converter.GetCachedConverter();
    ASSERT_NE(nullptr, first);
    // The other entry with the same encoding pair must reuse the object, so the cache belongs to
    // the converter and not to one direction.
    Run("two", ENC_UTF8, target.Get(), ConverterEntry::C_TO_SQL);
    EXPECT_EQ(first, m_converter.GetCachedConverter());
    EXPECT_EQ(std::string("t\0w\0o\0", 6), target.Bytes());

    Run("three", ENC_LATIN1, target.Get(), ConverterEntry::SQL_TO_SQL);
    // After the source encoding changes, the test asks what the cached object can convert instead
    // of comparing pointers, since a new object could be given the address of the old one. The
    // cast is there because the getter returns a pointer to const.
    EXPECT_TRUE(const_cast<IWStreamConverter*>(m_converter.GetCachedConverter())
                    ->CanConvert(ENC_LATIN1, ENC_UTF16_LE));
}

TEST_F(CharToCharCvtTest, NullSourceLeavesTheTarget)
{
    TestVarValue target(ZOV_SQL_WVARCHAR, ENC_UTF16_LE);
    // Marker bytes: a null source must set the null flag and leave these in place.
    target.SetBytes("xy");
    TestCBuffer buffer(SQL_C_CHAR);
    buffer.Get().SetNull(true);
    EXPECT_TRUE(static_cast<ICToSqlConverter&>(m_converter).Convert(buffer.Get(), target.Get()).IsNull());
    EXPECT_TRUE(target.Get().IsNull());
    EXPECT_EQ("xy", target.Bytes());
    // A null source returns before any stream converter is created.
    EXPECT_EQ(nullptr, m_converter.GetCachedConverter());
}

TEST_F(CharToCharCvtTest, TablesHandOutTheTranscoderForNarrowTextOfAnotherEncoding)
{
    SqlConverterFactory factory;
    SqlTypeMetadata source;
    source.SetZOVType(ZOV_SQL_VARCHAR);
    source.SetEncoding(ENC_LATIN1);
    SqlTypeMetadata target;
    target.SetZOVType(ZOV_SQL_WVARCHAR);
    target.SetEncoding(ENC_UTF16_LE);
    AutoPtr<ISqlToSqlConverter> converter = factory.CreateSqlToSqlConverterFromTable(source, target);
    // The cast yields null for a missing converter as well as for one of another type, so this one
    // check covers both.
    EXPECT_NE(nullptr, dynamic_cast<CharToCharCvt<unsigned char*>*>(converter.Get()));
}

} // namespace
