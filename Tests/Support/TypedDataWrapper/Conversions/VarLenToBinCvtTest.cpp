// Hexadecimal text, narrow and wide, read as binary data through both entry points alike: an odd
// count of digits, half a code unit or a character that is no digit is refused, from an
// application's text and from an SQL value (CAST, CONVERT, text stored into a binary column).
#include "Support/TypedDataWrapper/Conversions/VarLenToBinCvt.h"

#include "Common/ConverterTestUtils.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/varav_wstring.h"

#include <gtest/gtest.h>

#include <string>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

class VarLenToBinCvtTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Platform::InitializePlatform(false); }
    static void TearDownTestSuite() { Platform::UninitializePlatform(); }
};

// Widens ASCII text into UTF-16LE bytes.
std::string Utf16(const std::string& in_text)
{
    std::string bytes;
    for (char c : in_text)
    {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

TEST_F(VarLenToBinCvtTest, HexadecimalTextBecomesBytes)
{
    struct Case
    {
        const char* text;
        bool isValid;
        std::string bytes; // what is written, also before a failure
    };
    const Case kCases[] = {
        {"00ff", true, std::string("\x00\xFF", 2)},
        {"00FF", true, std::string("\x00\xFF", 2)},
        {"DEADBEEF", true, "\xDE\xAD\xBE\xEF"},
        {"", true, ""},
        // A digit without its pair is refused, never dropped.
        {"DEADBEE", false, ""},
        {"ABC", false, ""},
        {"A", false, ""},
        {"0G", false, ""},
        {"0x12", false, ""},
        {"12zz", false, "\x12"},
        {"12 3", false, "\x12"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        for (ConverterEntry entry : {ConverterEntry::C_TO_SQL, ConverterEntry::SQL_TO_SQL})
        {
            SCOPED_TRACE(EntryName(entry));
            TestVarValue target(ZOV_SQL_VARBINARY);
            VarLenToBinCvt<char*> converter;
            AutoPtr<ConversionResult> result;
            const std::string text(c.text);
            if (ConverterEntry::C_TO_SQL == entry)
            {
                TestCBuffer buffer(text.data(), static_cast<uint32_t>(text.size()), SQL_C_CHAR);
                result = static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), target.Get());
            }
            else
            {
                TestVarValue source(ZOV_SQL_VARCHAR);
                source.SetBytes(text);
                result = static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get());
            }
            if (c.isValid)
            {
                EXPECT_TRUE(result.IsNull());
                EXPECT_EQ(c.bytes, target.Bytes());
                EXPECT_EQ(c.bytes.size(), target.Get().GetConvertedLength());
            }
            else
            {
                ASSERT_FALSE(result.IsNull());
                EXPECT_EQ(CONV_INVALID_CHAR_VAL_FOR_CAST, result->GetConversionState());
                EXPECT_EQ(c.bytes, target.Bytes().substr(0, c.bytes.size()));
            }
        }
    }
}

TEST_F(VarLenToBinCvtTest, WideTextInItsEncoding)
{
    TestVarValue source(ZOV_SQL_WVARCHAR, ENC_UTF16_LE);
    source.SetBytes(Utf16("ABCD"));
    TestVarValue target(ZOV_SQL_VARBINARY);
    VarLenToBinCvt<wchar_t*> converter;
    EXPECT_TRUE(static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get()).IsNull());
    EXPECT_EQ("\xAB\xCD", target.Bytes());

    // A character outside ASCII is no digit.
    source.SetBytes(std::string("A\0\x60\x26", 4));
    AutoPtr<ConversionResult> result =
        static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get());
    ASSERT_FALSE(result.IsNull());
    EXPECT_EQ(CONV_INVALID_CHAR_VAL_FOR_CAST, result->GetConversionState());

    // Application text is in the driver manager's encoding.
    const EncodingType saved = varav_wstring::s_driverManagerEncoding;
    varav_wstring::s_driverManagerEncoding = ENC_UTF16_LE;
    const std::string text = Utf16("0a0B");
    TestCBuffer buffer(text.data(), static_cast<uint32_t>(text.size()), SQL_C_WCHAR);
    EXPECT_TRUE(static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), target.Get()).IsNull());
    varav_wstring::s_driverManagerEncoding = saved;
    EXPECT_EQ("\x0A\x0B", target.Bytes());

    // An odd digit, or half a code unit, at the end of the text is refused, in an application's
    // text and in an SQL value alike.
    for (const std::string& odd : {Utf16("0a0"), Utf16("0a0B").substr(0, 7)})
    {
        SCOPED_TRACE(odd.size());
        TestCBuffer cut(odd.data(), static_cast<uint32_t>(odd.size()), SQL_C_WCHAR);
        varav_wstring::s_driverManagerEncoding = ENC_UTF16_LE;
        result = static_cast<ICToSqlConverter&>(converter).Convert(cut.Get(), target.Get());
        varav_wstring::s_driverManagerEncoding = saved;
        ASSERT_FALSE(result.IsNull());
        EXPECT_EQ(CONV_INVALID_CHAR_VAL_FOR_CAST, result->GetConversionState());
        source.SetBytes(odd);
        result = static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get());
        ASSERT_FALSE(result.IsNull());
        EXPECT_EQ(CONV_INVALID_CHAR_VAL_FOR_CAST, result->GetConversionState());
    }
}

TEST_F(VarLenToBinCvtTest, TargetThatCannotGrowAndNull)
{
    TestVarValue source(ZOV_SQL_VARCHAR);
    source.SetBytes("0102030405");
    CappedSqlData capped(2);
    VarLenToBinCvt<char*> converter;
    AutoPtr<ConversionResult> result =
        static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), capped);
    // Cut bytes would be another value: refused, and nothing is written past the target.
    ASSERT_FALSE(result.IsNull());
    EXPECT_EQ(CONV_STRING_TRUNCATION_ERR, result->GetConversionState());
    EXPECT_EQ(std::string(8, '#'), capped.Guard());
    EXPECT_EQ(5u, capped.GetConvertedLength());

    source.Get().SetNull(true);
    TestVarValue target(ZOV_SQL_VARBINARY);
    EXPECT_TRUE(static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get()).IsNull());
    EXPECT_TRUE(target.Get().IsNull());
}

TEST(VarLenToBinCvtTableTest, TextToBinaryCells)
{
    const TableCellCase kSqlCases[] = {
        {ZOV_SQL_VARCHAR, ZOV_SQL_VARBINARY, &IsConverter<VarLenToBinCvt<char*>>},
        {ZOV_SQL_WCHAR, ZOV_SQL_BINARY, &IsConverter<VarLenToBinCvt<wchar_t*>>},
    };
    ExpectTableCells(kSqlCases, sizeof(kSqlCases) / sizeof(kSqlCases[0]), false);
    const TableCellCase kCCases[] = {
        {ZOV_C_CHAR, ZOV_SQL_LONGVARBINARY, &IsConverter<VarLenToBinCvt<char*>>},
        {ZOV_C_WCHAR, ZOV_SQL_VARBINARY, &IsConverter<VarLenToBinCvt<wchar_t*>>},
    };
    ExpectTableCells(kCCases, sizeof(kCCases) / sizeof(kCCases[0]), true);
}

} // namespace
