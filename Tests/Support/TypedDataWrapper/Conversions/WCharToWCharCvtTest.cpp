// Wide text into SQL text of another encoding, from an application buffer or an SQL value.
#include "Support/TypedDataWrapper/Conversions/WCharToWCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/IdentVarLenCvt.h"

#include "Common/ConverterTestUtils.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"

#include <gtest/gtest.h>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Converts wide text between encodings and checks the bytes, the byte length, the reuse of the
// cached stream converter and the cut at a target that is too small. Run sends text through either
// the application buffer or the SQL value entry point of one converter held by the fixture, so
// state kept by that converter carries over between calls within a test. A last test asks the
// factory which converter class it picks when the encodings differ and when they match.
class WCharToWCharCvtTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Platform::InitializePlatform(false); }
    static void TearDownTestSuite() { Platform::UninitializePlatform(); }

    // Runs the text through the chosen entry point of the converter under test.
    AutoPtr<ConversionResult> Run(const std::string& in_text, EncodingType in_sourceEncoding,
                                  SqlData& io_target, ConverterEntry in_entry)
    {
        return ConvertText(m_converter, in_text, in_sourceEncoding, SQL_C_WCHAR, ZOV_SQL_WVARCHAR, io_target,
                           in_entry);
    }

    // GoogleTest builds a new fixture object for each test, so a cached stream converter does not
    // pass from one test to the next.
    WCharToWCharCvt<wchar_t*> m_converter;
};

TEST_F(WCharToWCharCvtTest, TextTakesTheTargetEncoding)
{
    struct Case
    {
        std::string text;
        EncodingType sourceEncoding;
        EncodingType targetEncoding;
        std::string bytes;
    };
    // Lengths are given explicitly because the text contains zero bytes that would end a C string.
    // In the first row the code units 00E9 and 20AC become two and three UTF-8 bytes; the second
    // only swaps byte order; the third shrinks four bytes to one.
    const Case kCases[] = {
        {std::string("h\0\xE9\0\xAC\x20", 6), ENC_UTF16_LE, ENC_UTF8, "h\xC3\xA9\xE2\x82\xAC"},
        {std::string("\0a\0b", 4), ENC_UTF16_BE, ENC_UTF16_LE, std::string("a\0b\0", 4)},
        {std::string("x\0\0\0", 4), ENC_UTF32_LE, ENC_LATIN1, "x"},
        {"", ENC_UTF16_LE, ENC_UTF8, ""},
    };
    for (const Case& c : kCases)
    {
        for (ConverterEntry entry : {ConverterEntry::C_TO_SQL, ConverterEntry::SQL_TO_SQL})
        {
            SCOPED_TRACE(::testing::Message()
                         << c.sourceEncoding << " to " << c.targetEncoding << " via " << EntryName(entry));
            TestVarValue target(ZOV_SQL_VARCHAR, c.targetEncoding);
            // The same converter serves all rows, so it must follow a change of source or target
            // encoding from one call to the next.
            EXPECT_TRUE(Run(c.text, c.sourceEncoding, target.Get(), entry).IsNull());
            EXPECT_EQ(c.bytes, target.Bytes());
            // The length counts bytes in the target encoding: the UTF-32 "x" takes 4 bytes in and
            // reports 1.
            EXPECT_EQ(c.bytes.size(), target.Get().GetConvertedLength());
        }
    }
}

TEST_F(WCharToWCharCvtTest, KeepsItsStreamConverterAndCutsToWhatFits)
{
    TestVarValue target(ZOV_SQL_VARCHAR, ENC_UTF8);
    Run(std::string("a\0", 2), ENC_UTF16_LE, target.Get(), ConverterEntry::SQL_TO_SQL);
    const IWStreamConverter* first = m_converter.GetCachedConverter();
    ASSERT_NE(nullptr, first);
    Run(std::string("b\0", 2), ENC_UTF16_LE, target.Get(), ConverterEntry::C_TO_SQL);
    // The same address after a call through the other entry point shows that both share one cached
    // converter while the encodings stay the same.
    EXPECT_EQ(first, m_converter.GetCachedConverter());

    // A UTF-32 character needs 4 bytes and the room is 3, so not even "a" fits. The target must
    // stay empty instead of receiving part of a character.
    CappedSqlData capped(3, ENC_UTF32_LE);
    AutoPtr<ConversionResult> result =
        Run(std::string("a\0b\0", 4), ENC_UTF16_LE, capped, ConverterEntry::C_TO_SQL);
    ASSERT_FALSE(result.IsNull());
    EXPECT_EQ(CONV_STRING_TRUNCATION, result->GetConversionState());
    EXPECT_EQ("", capped.Bytes());
    EXPECT_EQ(std::string(8, '#'), capped.Guard());
}

TEST_F(WCharToWCharCvtTest, TablesHandOutTheTranscoderForWideTextOfAnotherEncoding)
{
    SqlConverterFactory factory;
    SqlTypeMetadata source;
    source.SetZOVType(ZOV_SQL_WVARCHAR);
    source.SetIsWideCharacterType(true);
    source.SetEncoding(ENC_UTF16_LE);
    SqlTypeMetadata target;
    target.SetZOVType(ZOV_SQL_VARCHAR);
    target.SetEncoding(ENC_UTF8);
    AutoPtr<ISqlToSqlConverter> converter = factory.CreateSqlToSqlConverterFromTable(source, target);
    EXPECT_NE(nullptr, dynamic_cast<WCharToWCharCvt<wchar_t*>*>(converter.Get()));

    // Only the target's encoding changes here. With UTF-16LE on both sides there is nothing to
    // transcode, so the factory is expected to choose IdentVarLenCvt, although the types are still
    // WVARCHAR and VARCHAR.
    target.SetEncoding(ENC_UTF16_LE);
    converter = factory.CreateSqlToSqlConverterFromTable(source, target);
    EXPECT_NE(nullptr, dynamic_cast<IdentVarLenCvt*>(converter.Get()));
}

} // namespace
