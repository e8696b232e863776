/*
 * Checks how a wide string is copied into an application's buffer in the driver manager's
 * encoding: what is written, which length is reported, and when truncation is signalled. The
 * encoding is a static of varav_wstring, so the tests set it before calling and the fixture puts
 * it back. Lengths count characters or bytes depending on a flag, and the tests cover both, with
 * 32-bit and 16-bit length types. A mock listener verifies whether the truncation warning is
 * posted.
 */
#include "ODBC/VaravWStringHelper.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"

#include "Common/MockWarningListener.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Varav::ODBC;
using namespace Varav::Support;
using ::testing::_;

namespace
{

class VaravWStringHelperTest : public ::testing::Test
{
protected:
    VaravWStringHelperTest() : m_managerEncoding(varav_wstring::s_driverManagerEncoding) {}
    // Runs after a failed test as well, so a changed encoding does not leak into later tests.
    ~VaravWStringHelperTest() override { varav_wstring::s_driverManagerEncoding = m_managerEncoding; }

    EncodingType m_managerEncoding;
};

// Decodes the bytes as UTF-8, which PAIR_TEXT needs for its character outside ASCII.
varav_wstring Utf8(const std::string& in_text)
{
    varav_wstring text;
    text.SetFromUTF8(in_text);
    return text;
}

// "a", then a grinning face: one UTF-16 unit, then a surrogate pair.
const char PAIR_TEXT[] = "a\xF0\x9F\x98\x80";

TEST_F(VaravWStringHelperTest, WritesWholeCharactersAndReportsTheFullLength)
{
    struct Case
    {
        EncodingType encoding;
        const char* text;
        bool isLengthInChars;
        // Counted in characters or bytes as isLengthInChars says, with the terminator's room
        // included.
        SQLINTEGER bufferLength;
        size_t unitsWritten; // without the terminator
        // Length of the whole text in the same measure as bufferLength, without the terminator,
        // even when the text is cut.
        SQLINTEGER fullLength;
        bool isTruncated;
    };
    // For "abc" with room for 3 characters, one goes to the terminator, so 2 are written, 3 is
    // reported and the result is truncated. In UTF-32 the face is a single unit, so PAIR_TEXT is 2
    // units, or 8 bytes, and fits exactly in 12 with its terminator.
    const Case kCases[] = {
        {ENC_UTF16_LE, "abc", true, 4, 3, 3, false},
        {ENC_UTF16_LE, "abc", false, 8, 3, 6, false},
        {ENC_UTF16_LE, "abc", true, 3, 2, 3, true},
        {ENC_UTF16_LE, "abc", false, 7, 2, 6, true},    // an odd byte is no room for a unit
        {ENC_UTF16_LE, PAIR_TEXT, true, 3, 1, 3, true}, // the pair is not split
        {ENC_UTF16_LE, PAIR_TEXT, true, 4, 3, 3, false},
        {ENC_UTF32_LE, PAIR_TEXT, true, 2, 1, 2, true},
        {ENC_UTF32_LE, PAIR_TEXT, false, 12, 2, 8, false},
        {ENC_UTF16_LE, "", true, 1, 0, 0, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.bufferLength));
        varav_wstring::s_driverManagerEncoding = c.encoding;
        const size_t unit = (ENC_UTF16_LE == c.encoding) ? 2 : 4;
        unsigned char buffer[64];
        // A non-zero fill makes both the terminator and a write past the end visible.
        std::memset(buffer, 0x55, sizeof(buffer));
        SQLINTEGER length = -1;
        // Starts as the opposite of the expected value, so the check fails if the flag is not
        // written.
        bool isTruncated = !c.isTruncated;
        Varav::Tests::MockWarningListener listener;
        EXPECT_CALL(listener,
                    PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, 1, varav_wstring("StrRightTruncWarn"), -1, -1))
            .Times(c.isTruncated ? 1 : 0);
        VaravWStringHelper::ExtractWStringForODBCReturnValue(
            Utf8(c.text), c.isLengthInChars, buffer, c.bufferLength, &length, &listener, &isTruncated);
        EXPECT_EQ(c.fullLength, length);
        EXPECT_EQ(c.isTruncated, isTruncated);
        // The terminator is a whole unit of zeros: 2 bytes in UTF-16, 4 in UTF-32.
        for (size_t i = 0; i < unit; ++i)
        {
            EXPECT_EQ(0, buffer[c.unitsWritten * unit + i]);
        }
        // Converts the stated length to bytes, giving the index of the first byte outside it: 3
        // UTF-16 characters make 6, so buffer[6] must still hold the fill.
        const size_t room = c.isLengthInChars ? c.bufferLength * unit : c.bufferLength;
        EXPECT_EQ(0x55, buffer[room]);
    }
}

TEST_F(VaravWStringHelperTest, NullBufferOrNullStringOnlyMeasure)
{
    varav_wstring::s_driverManagerEncoding = ENC_UTF16_LE;
    Varav::Tests::MockWarningListener listener;
    EXPECT_CALL(listener, PostWarning(::testing::An<DiagState>(), _, _, _, _)).Times(0);
    SQLINTEGER length = -1;
    bool isTruncated = true;
    // Without a buffer the call reports 3 characters of 2 bytes, and this does not count as
    // truncation.
    VaravWStringHelper::ExtractWStringForODBCReturnValue(varav_wstring("abc"), false, nullptr, 0, &length,
                                                         &listener, &isTruncated);
    EXPECT_EQ(6, length);
    EXPECT_FALSE(isTruncated);
    unsigned char buffer[8] = {1, 1, 1, 1};
    // An empty string still gets its two-byte terminator, which overwrites the ones set above.
    VaravWStringHelper::ExtractWStringForODBCReturnValue(varav_wstring(), true, buffer, 4, &length, &listener,
                                                         &isTruncated);
    EXPECT_EQ(0, length);
    EXPECT_EQ(0, buffer[0]);
    EXPECT_EQ(0, buffer[1]);
}

TEST_F(VaravWStringHelperTest, NegativeLengthIsRefusedWithTheBufferUntouched)
{
    varav_wstring::s_driverManagerEncoding = ENC_UTF16_LE;
    unsigned char buffer[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    SQLINTEGER length = 77;
    // SQL_NTS is itself a negative number, so as a buffer length it is refused too.
    for (SQLINTEGER bufferLength : {-1, SQL_NTS})
    {
        SCOPED_TRACE(bufferLength);
        try
        {
            VaravWStringHelper::ExtractWStringForODBCReturnValue(varav_wstring("abc"), true, buffer,
                                                                 bufferLength, &length, nullptr, nullptr);
            ADD_FAILURE() << "no error";
        }
        catch (ErrorException& e)
        {
            // The error is raised before any output is written: both the buffer and the length
            // keep their earlier values.
            EXPECT_EQ(DIAG_INVALID_STR_OR_BUFFER_LEN, e.GetStateKey());
        }
        EXPECT_EQ(9, buffer[0]);
        EXPECT_EQ(77, length);
    }
}

TEST_F(VaravWStringHelperTest, SixteenBitLengthAbove32767IsReportedAs32767AndCut)
{
    varav_wstring::s_driverManagerEncoding = ENC_UTF16_LE;
    const varav_wstring text(std::string(20000, 'x'));
    unsigned char buffer[16];
    SQLSMALLINT length = 0;
    bool isTruncated = false;
    Varav::Tests::MockWarningListener listener;
    EXPECT_CALL(listener, PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, _, _, _, _)).Times(1);
    VaravWStringHelper::ExtractWStringForODBCReturnValue(
        text, false, buffer, static_cast<SQLSMALLINT>(sizeof(buffer)), &length, &listener, &isTruncated);
    EXPECT_EQ(32767, length); // 40000 bytes
    EXPECT_TRUE(isTruncated);
    // Counted in characters, the length 20000 fits in 16 bits and is reported exactly, though the
    // text is still cut. The 8 characters take up all 16 bytes of the buffer.
    VaravWStringHelper::ExtractWStringForODBCReturnValue(text, true, buffer, static_cast<SQLSMALLINT>(8),
                                                         &length, nullptr, &isTruncated);
    EXPECT_EQ(20000, length);
}

} // namespace
