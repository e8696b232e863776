// Binary values as upper-case hexadecimal text, narrow and in the target's wide encoding.
#include "Support/TypedDataWrapper/Conversions/BinaryCvt.h"

#include "Common/ConverterTestUtils.h"
#include "Support/PlatformAbstraction/Platform.h"

#include <gtest/gtest.h>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Puts raw bytes through BinaryCvt and checks three things: the digits stored in the target, the
// length reported, and whether a result object comes back. A null result means a clean conversion,
// while a cut returns a result carrying its state. The fixture keeps the platform initialized for
// the whole suite. The table test at the end uses plain TEST, so it runs outside this fixture and
// only checks which converter is handed out.
class BinaryCvtTest : public ::testing::Test
{
protected:
    // The test framework calls this static pair once around the whole suite, not around each test,
    // so the tests here share one initialized platform.
    static void SetUpTestSuite() { Platform::InitializePlatform(false); }
    static void TearDownTestSuite() { Platform::UninitializePlatform(); }
};

// The text in the given code-unit width, as the target should hold it (little-endian units).
std::string Wide(const std::string& in_text, size_t in_unitWidth)
{
    std::string bytes;
    for (char c : in_text)
    {
        // Each character becomes its own byte followed by zero bytes, so "7F" at width 2 gives
        // '7', 0, 'F', 0. This holds for ASCII text only, and the width must be at least 1 or the
        // subtraction wraps around.
        bytes += c;
        bytes.append(in_unitWidth - 1, '\0');
    }
    return bytes;
}

TEST_F(BinaryCvtTest, NarrowTextOfEveryByte)
{
    struct Case
    {
        std::string source;
        std::string text;
    };
    // The first source is built with an explicit length because its leading zero byte would
    // otherwise end the literal.
    const Case kCases[] = {
        {std::string("\x00\xAB\xFF", 3), "00ABFF"},
        {"", ""},
        {"\x7F\x10", "7F10"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        TestVarValue source(ZOV_SQL_VARBINARY);
        source.SetBytes(c.source);
        TestVarValue target(ZOV_SQL_VARCHAR);
        BinaryCvt<char*> converter;
        EXPECT_TRUE(converter.Convert(source.Get(), target.Get()).IsNull());
        EXPECT_EQ(c.text, target.Bytes());
        EXPECT_EQ(c.text.size(), target.Get().GetConvertedLength());
    }
}

TEST_F(BinaryCvtTest, WideTextInTheTargetEncoding)
{
    struct Case
    {
        EncodingType encoding;
        size_t unitWidth;
    };
    for (const Case& c : {Case{ENC_UTF16_LE, 2}, Case{ENC_UTF32_LE, 4}, Case{ENC_UTF8, 1}})
    {
        SCOPED_TRACE(c.encoding);
        TestVarValue source(ZOV_SQL_VARBINARY);
        source.SetBytes("\x7F\xC0");
        TestVarValue target(ZOV_SQL_WVARCHAR, c.encoding);
        BinaryCvt<wchar_t*> converter;
        EXPECT_TRUE(converter.Convert(source.Get(), target.Get()).IsNull());
        EXPECT_EQ(Wide("7FC0", c.unitWidth), target.Bytes());
        // Two source bytes give four digits, and the length is in bytes, not characters: 8 for
        // UTF-16, 16 for UTF-32 and 4 for UTF-8.
        EXPECT_EQ(4 * c.unitWidth, target.Get().GetConvertedLength());
    }
}

// A target that cannot grow keeps the digits of whole bytes, one character short of its room,
// and its length counts exactly the characters written.
TEST_F(BinaryCvtTest, TargetThatDoesNotGrowIsCut)
{
    struct Case
    {
        EncodingType encoding;
        size_t unitWidth;
        uint32_t capacity;
        std::string kept;
    };
    // Capacity is in bytes. UTF-8 with 5 leaves four characters, thus "0102"; with 4 it leaves
    // three, and the half pair is dropped to give "01". UTF-16 with 11 holds five whole units just
    // as 10 does, and with 1 it holds none.
    const Case kCases[] = {
        {ENC_UTF8, 1, 5, "0102"},      {ENC_UTF8, 1, 4, "01"},        {ENC_UTF8, 1, 0, ""},
        {ENC_UTF16_LE, 2, 10, "0102"}, {ENC_UTF16_LE, 2, 11, "0102"}, {ENC_UTF16_LE, 2, 1, ""},
        {ENC_UTF32_LE, 4, 20, "0102"},
    };
    for (const Case& c : kCases)
    {
        for (bool isWide : {false, true})
        {
            // The narrow converter writes one byte per character, so it is run only on the rows
            // whose unit width is 1.
            if (!isWide && (1 != c.unitWidth))
            {
                continue;
            }
            SCOPED_TRACE(std::to_string(c.encoding) + " capacity " + std::to_string(c.capacity) +
                         (isWide ? " wide" : " narrow"));
            TestVarValue source(ZOV_SQL_VARBINARY);
            source.SetBytes("\x01\x02\x03\x04");
            CappedSqlData target(c.capacity, c.encoding);
            AutoPtr<ConversionResult> result;
            if (isWide)
            {
                result = BinaryCvt<wchar_t*>().Convert(source.Get(), target);
            }
            else
            {
                result = BinaryCvt<char*>().Convert(source.Get(), target);
            }
            ASSERT_FALSE(result.IsNull());
            EXPECT_EQ(CONV_STRING_TRUNCATION, result->GetConversionState());
            EXPECT_EQ(Wide(c.kept, c.unitWidth), target.Bytes());
            EXPECT_EQ(c.kept.size() * c.unitWidth, target.GetLength());
            // The converted length tells what the full text would need, whatever was cut: four
            // source bytes make eight digits, so capacity 5 in UTF-8 stores 4 bytes but reports 8.
            EXPECT_EQ(8 * c.unitWidth, target.GetConvertedLength());
            EXPECT_EQ(std::string(8, '#'), target.Guard());
        }
    }
}

// A null source only marks the target as null. The earlier "ab" stays in its buffer, so callers
// must look at the null flag before the bytes.
TEST_F(BinaryCvtTest, NullSourceGivesNullTarget)
{
    TestVarValue source(ZOV_SQL_VARBINARY);
    source.Get().SetNull(true);
    TestVarValue target(ZOV_SQL_WVARCHAR, ENC_UTF16_LE);
    target.SetBytes("ab");
    EXPECT_TRUE(BinaryCvt<wchar_t*>().Convert(source.Get(), target.Get()).IsNull());
    EXPECT_TRUE(target.Get().IsNull());
    EXPECT_EQ("ab", target.Bytes());
    EXPECT_EQ(0u, target.Get().GetConvertedLength());
}

} // namespace

namespace
{

TEST(BinaryCvtTableTest, BinaryValuesBecomeTextOfTheTargetWidth)
{
    // The target type alone separates these rows: narrow character types get the char* converter
    // and the wide one gets wchar_t*.
    const TableCellCase kSqlToSql[] = {
        {ZOV_SQL_BINARY, ZOV_SQL_CHAR, &IsConverter<BinaryCvt<char*>>},
        {ZOV_SQL_LONGVARBINARY, ZOV_SQL_LONGVARCHAR, &IsConverter<BinaryCvt<char*>>},
        {ZOV_SQL_VARBINARY, ZOV_SQL_WVARCHAR, &IsConverter<BinaryCvt<wchar_t*>>},
    };
    ExpectTableCells(kSqlToSql, sizeof(kSqlToSql) / sizeof(kSqlToSql[0]), false);
}

} // namespace
