/*
 * Checks a GUID value made of the fields Data1 to Data4 and a flag, isValid, that tells whether
 * they were set from good input. The tests parse text into the fields and print it again, then
 * cover copying, comparing and the different ways of writing text. The bool passed with the text
 * decides how bad text is treated: with true it raises InvalidGuidValue, with false it only leaves
 * isValid false. FromBinaryHex, which turns hex digits into bytes, is checked on its own.
 */
#include "Support/TypedDataWrapper/ZOVGuid.h"

#include "ZOVTestUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using Varav::Support::FromBinaryHex;
using Varav::Support::ZOVGuid;
using ZOVTest::ExpectError;

namespace
{

const char* const kCanonical = "01234567-89AB-CDEF-0123-456789ABCDEF";

// Braces and outer blanks are dropped and letter case is ignored, while printing gives upper case
// without braces, so the forms all end up as kCanonical. Data4 holds its bytes in the order of the
// text.
TEST(ZOVGuidTest, ParsesEveryAcceptedForm)
{
    const char* const kTexts[] = {
        "01234567-89AB-CDEF-0123-456789ABCDEF",     "01234567-89ab-cdef-0123-456789abcdef",
        "{01234567-89AB-CDEF-0123-456789ABCDEF}",   "  01234567-89AB-CDEF-0123-456789ABCDEF  ",
        " {01234567-89ab-cdef-0123-456789abcdef} ",
    };
    const uint8_t kData4[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    for (const char* text : kTexts)
    {
        SCOPED_TRACE(text);
        ZOVGuid guid(text, true);
        EXPECT_TRUE(guid.isValid);
        EXPECT_EQ(0x01234567u, guid.Data1);
        EXPECT_EQ(0x89ABu, guid.Data2);
        EXPECT_EQ(0xCDEFu, guid.Data3);
        for (int i = 0; i < 8; ++i)
        {
            EXPECT_EQ(kData4[i], guid.Data4[i]) << i;
        }
        EXPECT_EQ(kCanonical, guid.ToString());
        EXPECT_EQ(ZOVGuid(0x01234567u, 0x89AB, 0xCDEF, kData4), guid);
    }
}

TEST(ZOVGuidTest, RejectsMalformedText)
{
    struct Case
    {
        const char* text;
        const char* param; // blanks removed, braces kept
    };
    // Blanks are dropped only outside the braces, a brace needs its partner, and the dashes are
    // required.
    const Case kCases[] = {
        {"01234567-89AB-CDEF-0123-456789ABCDEF}", "01234567-89AB-CDEF-0123-456789ABCDEF}"},
        {"{01234567-89AB-CDEF-0123-456789ABCDEF", "{01234567-89AB-CDEF-0123-456789ABCDEF"},
        {"{ 01234567-89AB-CDEF-0123-456789ABCDEF}", "{ 01234567-89AB-CDEF-0123-456789ABCDEF}"},
        {"0123456789ABCDEF0123456789ABCDEF", "0123456789ABCDEF0123456789ABCDEF"},
        {"G1234567-89AB-CDEF-0123-456789ABCDEF", "G1234567-89AB-CDEF-0123-456789ABCDEF"},
        {"01234567-89AB-CDEF-0123-456789ABCDEG", "01234567-89AB-CDEF-0123-456789ABCDEG"},
        {"01234567-89AB-CDEF-0123_456789ABCDEF", "01234567-89AB-CDEF-0123_456789ABCDEF"},
        {" 01234567-89AB-CDEF-0123-456789ABCDE ", "01234567-89AB-CDEF-0123-456789ABCDE"},
        {"   ", ""},
        {"{}", "{}"},
        {"{", "{"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        ExpectError([&] { ZOVGuid g(c.text, true); }, "InvalidGuidValue", {c.param});
        EXPECT_FALSE(ZOVGuid(c.text, false).isValid);
    }
    ExpectError([] { ZOVGuid g(static_cast<const char*>(nullptr), 0, true); }, "InvalidGuidValue",
                {"<null>"});
    EXPECT_EQ(37, ZOVTest::Catch([] { ZOVGuid g("x", true); }).diagState);
}

TEST(ZOVGuidTest, CopyKeepsTheValidityFlag)
{
    ZOVGuid failed("not a guid", false);
    ASSERT_FALSE(failed.isValid);
    ZOVGuid copy(failed);
    EXPECT_FALSE(copy.isValid);
    ZOVGuid good(kCanonical, true);
    ZOVGuid goodCopy(good);
    EXPECT_TRUE(goodCopy.isValid);
    EXPECT_EQ(good, goodCopy);
    ZOVGuid assigned;
    assigned = good;
    EXPECT_TRUE(assigned.isValid);
    // A failed value written over a good one must bring its flag along, or isValid would still be
    // true for it.
    assigned = failed;
    EXPECT_FALSE(assigned.isValid);
}

TEST(ZOVGuidTest, EqualityIncludesTheFlagButOrderingDoesNot)
{
    ZOVGuid unset;
    ZOVGuid zero("00000000-0000-0000-0000-000000000000", true);
    EXPECT_FALSE(unset == zero);
    EXPECT_TRUE(unset != zero);
    // Both hold all-zero fields and differ only in the flag, so neither sorts before the other.
    // Yet <= and >= are false too, so !(a < b) can't stand in for a >= b.
    EXPECT_FALSE(unset < zero);
    EXPECT_FALSE(unset > zero);
    EXPECT_FALSE(unset <= zero);
    EXPECT_FALSE(unset >= zero);

    // Each step raises a more significant part than the one before, from the end of Data4 up to
    // Data1. The last entry shows that Data1 is compared as unsigned.
    const char* const kOrdered[] = {
        "00000000-0000-0000-0000-000000000000", "00000000-0000-0000-0000-000000000001",
        "00000000-0000-0000-FF00-000000000000", "00000000-0000-0001-0000-000000000000",
        "00000000-0001-0000-0000-000000000000", "00000001-0000-0000-0000-000000000000",
        "FFFFFFFF-0000-0000-0000-000000000000",
    };
    const size_t count = sizeof(kOrdered) / sizeof(kOrdered[0]);
    for (size_t i = 0; i < count; ++i)
    {
        for (size_t j = 0; j < count; ++j)
        {
            SCOPED_TRACE(std::string(kOrdered[i]) + " vs " + kOrdered[j]);
            ZOVGuid a(kOrdered[i], true);
            ZOVGuid b(kOrdered[j], true);
            EXPECT_EQ(i == j, a == b);
            EXPECT_EQ(i < j, a < b);
            EXPECT_EQ(i > j, a > b);
            EXPECT_EQ(i <= j, a <= b);
            EXPECT_EQ(i >= j, a >= b);
        }
    }
}

TEST(ZOVGuidTest, TextOutputs)
{
    ZOVGuid guid(kCanonical, true);
    uint32_t length = 0;
    char* text = guid.ToCharArray(length);
    EXPECT_EQ(36u, length);
    EXPECT_STREQ(kCanonical, text);
    delete[] text;
    char buffer[40];
    std::memset(buffer, 'x', sizeof(buffer));
    // With false only the 36 characters are written and no terminator, as the untouched x shows,
    // so the string is built with an explicit length. The form that takes length ends the text
    // with a null and needs 37 bytes.
    guid.ToCharArray(buffer, false);
    EXPECT_EQ('x', buffer[36]);
    EXPECT_EQ(std::string(kCanonical), std::string(buffer, 36));
    length = 0;
    guid.ToCharArray(buffer, length);
    EXPECT_EQ(36u, length);
    EXPECT_STREQ(kCanonical, buffer);
    EXPECT_EQ("00000000-0000-0000-0000-000000000000", ZOVGuid().ToString());
    ZOVGuid wide;
    wide.Set(Varav::Support::varav_wstring("{fedcba98-7654-3210-fedc-ba9876543210}"), true);
    EXPECT_EQ("FEDCBA98-7654-3210-FEDC-BA9876543210", wide.ToString());
}

TEST(ZOVGuidTest, FromBinaryHex)
{
    uint8_t bytes[4] = {0, 0, 0, 0};
    // The count is in hex digits, two for each byte, and true as the last argument reverses the
    // byte order.
    EXPECT_TRUE(FromBinaryHex("0a1B", 4, bytes, false));
    EXPECT_EQ(0x0A, bytes[0]);
    EXPECT_EQ(0x1B, bytes[1]);
    EXPECT_TRUE(FromBinaryHex("0a1B", 4, bytes, true));
    EXPECT_EQ(0x1B, bytes[0]);
    EXPECT_EQ(0x0A, bytes[1]);
    EXPECT_TRUE(FromBinaryHex("", 0, bytes, false));
    uint8_t partial[3] = {0, 0, 0};
    // Conversion stops at the bad pair after 0x12 has been written, so a failure can leave the
    // output partly filled.
    EXPECT_FALSE(FromBinaryHex("12z456", 6, partial, false));
    EXPECT_EQ(0x12, partial[0]);
    EXPECT_EQ(0, partial[1]);
}

} // namespace
