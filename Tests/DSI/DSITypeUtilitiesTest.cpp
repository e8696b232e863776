/*
 * Checks the helpers that turn bytes into hexadecimal text and back, and those that copy character
 * or binary data into a SqlData target in pieces. A piece is chosen by a byte offset and a byte
 * maximum, where -1 means no maximum, and the result tells whether more data remains. A caller
 * reads long data by adding the target's length to the offset until the result is false; several
 * tests run that loop and compare the joined pieces with the source. Null sources and conversion
 * between encodings use the same calls.
 */
#include "DSI/DSITypeUtilities.h"

#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/varav_wstring.h"

#include "CaughtError.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <string>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace
{

// A variable-length target of the given type and encoding.
class Target
{
public:
    // The encoding must be set before the data is created, because the factory builds the data
    // from the metadata.
    Target(int16_t in_sqlType, EncodingType in_encoding)
        : m_metadata(SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType))
    {
        m_metadata->SetEncoding(in_encoding);
        m_data = SqlDataFactory::GetInstance().CreateNewSqlData(m_metadata.Get());
    }

    SqlData* Get() { return m_data.Get(); }

    // The length is passed along because UTF-16 text contains zero bytes, at which a plain C
    // string would end.
    std::string Bytes() const
    {
        return std::string(static_cast<const char*>(m_data->GetBuffer()), m_data->GetLength());
    }

private:
    // Declared before the data made from it, so it is destroyed after it.
    AutoPtr<SqlTypeMetadata> m_metadata;
    AutoPtr<SqlData> m_data;
};

// Expected UTF-16LE bytes for ASCII text: each character is followed by a zero byte, so "ab" gives
// 61 00 62 00. Other characters would come out wrong.
std::string Utf16(const char* in_ascii)
{
    std::string bytes;
    for (const char* c = in_ascii; '\0' != *c; ++c)
    {
        bytes += *c;
        bytes += '\0';
    }
    return bytes;
}

} // namespace

TEST(DSITypeUtilitiesTest, BytesBecomeUpperCaseHexadecimalAndBack)
{
    const uint8_t bytes[] = {0x00, 0xAB, 0xFF};
    // Three bytes need six characters. The seventh element ends the initial literal and is left
    // out of the comparison.
    char text[7] = "......";
    DSITypeUtilities::BinaryToHexString(bytes, 3, text);
    EXPECT_EQ(std::string("00ABFF"), std::string(text, 6));

    uint8_t decoded[2] = {0, 0};
    // Digits of either case are read, although the other direction writes upper case: "0aFf"
    // becomes 0A FF.
    DSITypeUtilities::HexStringToBinary("0aFf", 4, decoded);
    EXPECT_EQ(0x0A, decoded[0]);
    EXPECT_EQ(0xFF, decoded[1]);
    // Empty input is valid and writes nothing; an exception here would fail the test.
    DSITypeUtilities::HexStringToBinary("", 0, decoded);
}

TEST(DSITypeUtilitiesTest, BadHexadecimalTextIsRefused)
{
    uint8_t decoded[4] = {0, 0, 0, 0};
    EXPECT_DSI_ERROR(DSITypeUtilities::HexStringToBinary("0g", 2, decoded),
                     "DSIHexToBinaryConversionInvalidCharacterError", "g");
    // The three characters are all valid digits, so only the odd length can be the cause of the
    // error.
    EXPECT_DSI_ERROR(DSITypeUtilities::HexStringToBinary("abc", 3, decoded),
                     "DSIHexToBinaryConversionOddLengthError");
    // The pairs before the bad one are written; the second character of a pair is checked too.
    EXPECT_DSI_ERROR(DSITypeUtilities::HexStringToBinary("12x4", 4, decoded),
                     "DSIHexToBinaryConversionInvalidCharacterError", "x");
    EXPECT_EQ(0x12, decoded[0]);
    EXPECT_DSI_ERROR(DSITypeUtilities::HexStringToBinary("3Z", 2, decoded),
                     "DSIHexToBinaryConversionInvalidCharacterError", "Z");
}

TEST(DSITypeUtilitiesTest, NarrowTextComesInPieces)
{
    const std::string source = "0123456789";
    struct Case
    {
        int32_t m_offset;
        int32_t m_max;
        const char* m_piece;
        bool m_more;
    };
    // From offset 4 a maximum of 3 gives "456" and leaves "789", so more is true. A maximum of 6
    // ends exactly at the last byte, so more is false. An offset equal to the length gives an
    // empty last piece, while a maximum of 0 gives an empty piece with everything still to come.
    const Case kCases[] = {
        {4, 3, "456", true},          {4, -1, "456789", false}, {4, 6, "456789", false},
        {0, 10, "0123456789", false}, {10, -1, "", false},      {0, 0, "", true},
    };
    for (const Case& row : kCases)
    {
        SCOPED_TRACE(std::to_string(row.m_offset) + "/" + std::to_string(row.m_max));
        Target target(SQL_VARCHAR, ENC_UTF8);
        EXPECT_EQ(row.m_more,
                  DSITypeUtilities::OutputVarCharStringData(source, target.Get(), row.m_offset, row.m_max));
        EXPECT_EQ(std::string(row.m_piece), target.Bytes());
        // An empty piece is still a value and must not be confused with null.
        EXPECT_FALSE(target.Get()->IsNull());
    }
    Target binary(SQL_VARBINARY, ENC_UTF8);
    // One byte from offset 8 of 10 is "8"; the "9" after it makes the result true.
    EXPECT_TRUE(DSITypeUtilities::OutputVarBinaryData(source.data(), 10, binary.Get(), 8, 1));
    EXPECT_EQ("8", binary.Bytes());
}

TEST(DSITypeUtilitiesTest, LongDataReadInPiecesAddsUpToTheWhole)
{
    std::string source;
    for (int i = 0; i < 1000; ++i)
    {
        // The pattern repeats every 26 characters, which does not divide 300, so a piece taken
        // from the wrong offset would not match.
        source += static_cast<char>('a' + i % 26);
    }
    Target target(SQL_LONGVARCHAR, ENC_UTF8);
    std::string collected;
    int32_t offset = 0;
    bool more = true;
    int pieces = 0;
    while (more)
    {
        more = DSITypeUtilities::OutputVarCharStringData(source.c_str(), 1000, target.Get(), offset, 300);
        collected += target.Bytes();
        // Advance by what was delivered, not by the maximum: the last piece is shorter.
        offset += static_cast<int32_t>(target.Get()->GetLength());
        ++pieces;
    }
    // Pieces of 300, 300, 300 and 100 bytes.
    EXPECT_EQ(4, pieces);
    EXPECT_EQ(source, collected);
}

TEST(DSITypeUtilitiesTest, NullSourcesMakeTheTargetNull)
{
    Target narrow(SQL_VARCHAR, ENC_UTF8);
    // The cast selects the overload that takes a pointer to a string, which is the way to pass a
    // null source.
    EXPECT_FALSE(DSITypeUtilities::OutputVarCharStringData(static_cast<const std::string*>(nullptr),
                                                           narrow.Get(), 0, -1));
    EXPECT_TRUE(narrow.Get()->IsNull());

    Target wide(SQL_WVARCHAR, ENC_UTF16_LE);
    // A default-constructed varav_wstring is null, unlike one made from "", which is empty and is
    // used below.
    varav_wstring nullText;
    EXPECT_FALSE(DSITypeUtilities::OutputWVarCharStringData(nullText, wide.Get(), 0, -1));
    EXPECT_TRUE(wide.Get()->IsNull());
    EXPECT_FALSE(DSITypeUtilities::OutputWVarCharStringData(static_cast<const varav_wstring*>(nullptr),
                                                            wide.Get(), 0, -1));

    // A later value clears the mark.
    EXPECT_FALSE(DSITypeUtilities::OutputWVarCharStringData(varav_wstring(""), wide.Get(), 0, -1));
    EXPECT_FALSE(wide.Get()->IsNull());
    EXPECT_EQ(0u, wide.Get()->GetLength());
}

TEST(DSITypeUtilitiesTest, WideTextInTheSameEncodingIsCutAtWholeCodeUnits)
{
    Target target(SQL_WVARCHAR, ENC_UTF16_LE);
    // Offset and maximum count bytes, not characters. Offset 2 skips "a", and a maximum of 3 is
    // cut to 2 so that "b" is not followed by half of "c".
    EXPECT_TRUE(DSITypeUtilities::OutputWVarCharStringData(varav_wstring("abcd"), target.Get(), 2, 3));
    EXPECT_EQ(Utf16("b"), target.Bytes());
    EXPECT_FALSE(DSITypeUtilities::OutputWVarCharStringData(varav_wstring("abcd"), target.Get(), 4, -1));
    EXPECT_EQ(Utf16("cd"), target.Bytes());

    // A maximum below one code unit still moves on, a byte at a time.
    std::string collected;
    int32_t offset = 0;
    bool more = true;
    // Eight bytes taken one at a time need eight calls. The guard ends the loop if a call stops
    // moving on, which rounding 1 down to 0 would cause.
    for (int guard = 0; more && (guard < 20); ++guard)
    {
        more = DSITypeUtilities::OutputWVarCharStringData(varav_wstring("abcd"), target.Get(), offset, 1);
        collected += target.Bytes();
        offset += static_cast<int32_t>(target.Get()->GetLength());
    }
    EXPECT_EQ(Utf16("abcd"), collected);
}

TEST(DSITypeUtilitiesTest, WideTextIntoAnotherEncodingWholeAndInPieces)
{
    Target target(SQL_VARCHAR, ENC_UTF8);
    // The text has 9 characters but 13 bytes in UTF-8, including two characters of two bytes and
    // one of three, so byte offsets and character positions drift apart.
    const varav_wstring text(L"gr\u00fc\u00dfe, \u20ac5");
    const std::string utf8 = text.GetAsUTF8();

    EXPECT_FALSE(DSITypeUtilities::OutputWVarCharStringData(text, target.Get(), 0, -1));
    EXPECT_EQ(utf8, target.Bytes());
    // A maximum beyond the whole text acts like -1.
    EXPECT_FALSE(DSITypeUtilities::OutputWVarCharStringData(text, target.Get(), 0, 1000));
    EXPECT_EQ(utf8, target.Bytes());

    // Pieces of at most five bytes; a character that straddles a piece's start is still
    // delivered whole in the byte stream.
    for (int32_t maximum : {1, 2, 3, 5, 7})
    {
        SCOPED_TRACE(maximum);
        std::string collected;
        int32_t offset = 0;
        bool more = true;
        int guard = 0;
        while (more && (guard++ < 100))
        {
            more = DSITypeUtilities::OutputWVarCharStringData(text, target.Get(), offset, maximum);
            // The offset counts bytes of the converted text, and a piece may be shorter than the
            // maximum but not longer.
            ASSERT_LE(target.Get()->GetLength(), static_cast<uint32_t>(maximum));
            collected += target.Bytes();
            offset += static_cast<int32_t>(target.Get()->GetLength());
        }
        EXPECT_EQ(utf8, collected);
    }
}

TEST(DSITypeUtilitiesTest, DefaultTypeNameComesFromTheTypeUtilities)
{
    varav_wstring name;
    DSITypeUtilities::GetDefaultTypeName(SQL_INTEGER, name);
    EXPECT_FALSE(name.IsNull());
    // Only a non-empty name is required; its wording is not fixed here.
    EXPECT_LT(0, name.GetLength());
}
