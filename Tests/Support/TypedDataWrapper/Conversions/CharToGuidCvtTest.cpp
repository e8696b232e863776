// GUIDs read from narrow and wide text, with the results each direction gives for bad text.
#include "Support/TypedDataWrapper/Conversions/CharToGuidCvt.h"

#include "Common/ConverterTestUtils.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/TypedDataWrapper/ZOVGuid.h"
#include "Support/varav_wstring.h"

#include <gtest/gtest.h>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Reads GUID text, narrow or wide, through both entry points and checks the parsed fields, the
// isValid flag and the result for refused text. Encode turns a case's text into the bytes of the
// chosen width, and Run creates the matching converter and calls the chosen entry. SetUp and
// TearDown swap the static driver manager encoding around each test, so that wide application text
// is read as UTF-16LE. Refused text is reported differently by the two directions, except for a
// wide character that does not fit one byte.
class CharToGuidCvtTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Platform::InitializePlatform(false); }
    static void TearDownTestSuite() { Platform::UninitializePlatform(); }

    void SetUp() override
    {
        m_savedEncoding = varav_wstring::s_driverManagerEncoding;
        varav_wstring::s_driverManagerEncoding = ENC_UTF16_LE;
    }
    // Google Test calls this after a fatal assertion as well, so the static encoding is restored
    // even when a test ends early.
    void TearDown() override { varav_wstring::s_driverManagerEncoding = m_savedEncoding; }

    // The text in UTF-16LE when in_isWide; each byte of in_text one character.
    static std::string Encode(const std::string& in_text, bool in_isWide)
    {
        if (!in_isWide)
        {
            return in_text;
        }
        std::string bytes;
        for (char c : in_text)
        {
            bytes += c;
            bytes += '\0';
        }
        return bytes;
    }

    // The width fixes the converter, the encoding and both source types together, so the bytes
    // must already be in the form that Encode gives for the same flag. A new converter is made for
    // each call, so nothing carries over between cases.
    static AutoPtr<ConversionResult> Run(const std::string& in_bytes, bool in_isWide, ConverterEntry in_entry,
                                         TestFixedValue<ZOVGuid>& io_target)
    {
        if (in_isWide)
        {
            CharToGuidCvt<wchar_t*> converter;
            return ConvertText(converter, in_bytes, ENC_UTF16_LE, SQL_C_WCHAR, ZOV_SQL_WVARCHAR,
                               io_target.Get(), in_entry);
        }
        CharToGuidCvt<char*> converter;
        return ConvertText(converter, in_bytes, ENC_UTF8, SQL_C_CHAR, ZOV_SQL_VARCHAR, io_target.Get(),
                           in_entry);
    }

    EncodingType m_savedEncoding = ENC_UTF16_LE;
};

// Mixed letter case on purpose: hexadecimal digits are accepted in either case, although the
// keyword of the escape is not.
const char GUID_TEXT[] = "12345678-9abc-DEF0-1234-56789ABCDEF0";

TEST_F(CharToGuidCvtTest, AcceptedAndRefusedTexts)
{
    const std::string guid = GUID_TEXT;
    struct Case
    {
        std::string text;
        bool isAccepted;
    };
    // Spaces may surround the whole text or the content of the quotes, but not stand directly
    // inside the braces. The keyword must be lower case, and an opened brace must be closed. The
    // text with a doubled hyphen drops its last digit to stay at 36 characters, so a length check
    // alone would not refuse it.
    const Case kCases[] = {
        {guid, true},
        {"  {" + guid + "}  ", true},
        {"{guid '" + guid + "'}", true},
        {" {guid ' {" + guid + "} '}", true},
        {"{GUID '" + guid + "'}", false},
        {"{guid '" + guid + "'", false},
        {"{ " + guid + " }", false},
        {"123456789abcDEF0123456789ABCDEF0", false},
        {"12345678--9abc-DEF0-1234-56789ABCDEF", false},
        {"{" + guid, false},
        {"   ", false},
        {"", false},
    };
    for (const Case& c : kCases)
    {
        // Each text runs four times, narrow and wide through both entries, and must be accepted or
        // refused alike in all four.
        for (bool isWide : {false, true})
        {
            for (ConverterEntry entry : {ConverterEntry::C_TO_SQL, ConverterEntry::SQL_TO_SQL})
            {
                SCOPED_TRACE("'" + c.text + "'" + (isWide ? " wide " : " narrow ") + EntryName(entry));
                TestFixedValue<ZOVGuid> target(ZOV_SQL_GUID);
                // A GUID from an earlier value, so that a refusal shows in the flag.
                target.Value().Set("00000000-0000-0000-0000-000000000001", 36, false);
                // Checks the seed itself: if it were not valid, a cleared flag after a refusal
                // would prove nothing.
                ASSERT_TRUE(target.Value().isValid);
                const ResultSummary result = Summarise(Run(Encode(c.text, isWide), isWide, entry, target));
                // The length is set and the target is non-null for refused text too, so isValid is
                // what tells a usable GUID from a refused one.
                EXPECT_EQ(20u, target.Get().GetConvertedLength());
                EXPECT_FALSE(target.Get().IsNull());
                EXPECT_EQ(c.isAccepted, target.Value().isValid);
                if (c.isAccepted)
                {
                    EXPECT_FALSE(result.hasResult);
                    EXPECT_TRUE(target.Value().isValid);
                    EXPECT_EQ(0x12345678u, target.Value().Data1);
                    // The text has "9abc" in lower case here, so this also covers lower-case
                    // digits.
                    EXPECT_EQ(0x9ABC, target.Value().Data2);
                    EXPECT_EQ(0xF0, target.Value().Data4[7]);
                }
                else if (ConverterEntry::C_TO_SQL == entry)
                {
                    ASSERT_TRUE(result.hasResult);
                    // Application text reports a bad character value, while the SQL direction
                    // below reports a numeric range error with no overflow direction.
                    EXPECT_EQ(CONV_INVALID_CHAR_VAL_FOR_CAST, result.state);
                }
                else
                {
                    ASSERT_TRUE(result.hasResult);
                    EXPECT_EQ(CONV_NUMERIC_OUT_OF_RANGE, result.state);
                    EXPECT_EQ(CONV_OVERFLOW_INVALID, result.overflow);
                }
            }
        }
    }
}

TEST_F(CharToGuidCvtTest, WideCharacterBeyondOneByteIsInvalidEitherWay)
{
    std::string text = Encode(GUID_TEXT, true);
    // Overwrites the first UTF-16 unit, low byte first, so AC 20 is U+20AC. The length and hyphens
    // stay correct, which leaves this character as the sole reason for refusal.
    text[0] = '\xAC';
    text[1] = '\x20'; // U+20AC in place of the first digit
    for (ConverterEntry entry : {ConverterEntry::C_TO_SQL, ConverterEntry::SQL_TO_SQL})
    {
        SCOPED_TRACE(EntryName(entry));
        TestFixedValue<ZOVGuid> target(ZOV_SQL_GUID);
        // Seeds a valid GUID, so the cleared flag at the end must come from this conversion.
        target.Value().Set(GUID_TEXT, 36, false);
        const ResultSummary result = Summarise(Run(text, true, entry, target));
        ASSERT_TRUE(result.hasResult);
        // The SQL direction gives this state as well, unlike for other malformed text, where it
        // reports a range error.
        EXPECT_EQ(CONV_INVALID_CHAR_VAL_FOR_CAST, result.state);
        EXPECT_FALSE(target.Value().isValid);
    }
}

TEST_F(CharToGuidCvtTest, NullSourceLeavesConvertedLength)
{
    TestFixedValue<ZOVGuid> target(ZOV_SQL_GUID);
    TestCBuffer buffer(SQL_C_CHAR);
    buffer.Get().SetNull(true);
    CharToGuidCvt<char*> converter;
    EXPECT_TRUE(static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), target.Get()).IsNull());
    EXPECT_TRUE(target.Get().IsNull());
    // The length keeps its initial 0; a conversion of real text, even a refused one, would have
    // set it to 20.
    EXPECT_EQ(0u, target.Get().GetConvertedLength());
}

TEST_F(CharToGuidCvtTest, TablesHandOutTheReaderOfEachWidth)
{
    const TableCellCase kCToSql[] = {
        {ZOV_C_CHAR, ZOV_SQL_GUID, &IsConverter<CharToGuidCvt<char*>>},
        {ZOV_C_WCHAR, ZOV_SQL_GUID, &IsConverter<CharToGuidCvt<wchar_t*>>},
    };
    ExpectTableCells(kCToSql, 2, true);
    // The long and fixed-length types stand in for their width here: narrow SQL text gets the
    // char* reader and wide text the wchar_t* one.
    const TableCellCase kSqlToSql[] = {
        {ZOV_SQL_LONGVARCHAR, ZOV_SQL_GUID, &IsConverter<CharToGuidCvt<char*>>},
        {ZOV_SQL_WCHAR, ZOV_SQL_GUID, &IsConverter<CharToGuidCvt<wchar_t*>>},
    };
    ExpectTableCells(kSqlToSql, 2, false);
}

} // namespace
