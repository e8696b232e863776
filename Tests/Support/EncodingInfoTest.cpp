/*
 * Pins the facts kept about the encodings, each addressed by a numeric code that also indexes
 * ICUUtils::s_encodings. One test checks which codes pass validation, one samples unit size, code
 * point length, ASCII compatibility and name for chosen codes, and one walks the whole table for
 * totals and duplicate names. A changed entry can therefore show up as a wrong fact, a wrong total
 * or both.
 */
#include "Support/EncodingInfo.h"
#include "Support/ErrorException.h"
#include "Support/ICUUtils.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Varav::Support;

namespace
{

TEST(EncodingInfoTest, CheckEncodingTypeAcceptsZeroTo116Only)
{
    EXPECT_NO_THROW(EncodingInfo::CheckEncodingType(0));
    EXPECT_NO_THROW(EncodingInfo::CheckEncodingType(116));
    for (short value : {117, -1, 1000})
    {
        SCOPED_TRACE(value);
        try
        {
            EncodingInfo::CheckEncodingType(value);
            // ADD_FAILURE lets the loop go on to the remaining values, where FAIL would return
            // from the test.
            ADD_FAILURE() << "no exception";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(varav_wstring("EncodingNotRecog"), e.GetMessageKeyOrText());
            EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
            EXPECT_EQ(3, e.GetComponentId());
            EXPECT_FALSE(e.HasMessageParams());
            EXPECT_EQ(-1, e.GetRowNumber());
            EXPECT_EQ(-1, e.GetColumnNumber());
        }
    }
}

TEST(EncodingInfoTest, FactsOfSingleEncodings)
{
    struct Case
    {
        int m_encoding;
        int m_bytesInCodeUnit;
        // Counted in code units, not bytes: UTF-16LE has at most 2 units of 2 bytes, so 4 bytes
        // for one code point.
        int m_maxCodeUnits;
        bool m_isAsciiCompatible;
        const char* m_name;
    };
    const Case cases[] = {
        {ENC_UTF8, 1, 4, true, "UTF-8"},
        {ENC_UTF16_LE, 2, 2, false, "UTF-16LE"},
        {ENC_UTF16_BE, 2, 2, false, "UTF-16BE"},
        {ENC_UTF32_LE, 4, 1, false, "UTF-32LE"},
        {ENC_UTF32_BE, 4, 1, false, "UTF-32BE"},
        {ENC_LATIN1, 1, 1, true, "latin1"},
        {ENC_CP1252, 1, 1, true, "cp1252"},
        {ENC_US_ASCII, 1, 1, true, "US-ASCII"},
        {16, 1, 2, true, "ISO-8859-10"},
        {17, 1, 2, false, "ISO_2022,locale=ja,version=1"},
        {29, 1, 1, true, "ISO-8859-13"},
        {84, 1, 1, false, "cp1253"},
        {85, 1, 1, true, "cp1254"},
        {88, 1, 1, true, "cp1257"},
        {89, 1, 2, true, "cp1258"},
        {90, 1, 2, false, "windows-874"},
        {100, 1, 2, false, "ibm-5350"},
        {116, 1, 2, false, "ibm-1373"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_encoding);
        const EncodingType encoding = static_cast<EncodingType>(c.m_encoding);
        EXPECT_EQ(c.m_bytesInCodeUnit, EncodingInfo::GetNumBytesInCodeUnit(encoding));
        EXPECT_EQ(c.m_maxCodeUnits, EncodingInfo::GetMaxCodeUnitsInCodePoint(encoding));
        EXPECT_EQ(c.m_isAsciiCompatible, EncodingInfo::IsAsciiCompatible(encoding));
        EXPECT_STREQ(c.m_name, EncodingInfo::GetEncodingName(encoding));
    }
}

TEST(EncodingInfoTest, TableCounts)
{
    int asciiCompatible = 0;
    int twoUnits = 0;
    for (int value = 0; value < NUM_ENCODING_TYPES; ++value)
    {
        const EncodingType encoding = static_cast<EncodingType>(value);
        // Has to be fatal, since strlen on the next line would read through a null pointer.
        ASSERT_NE(nullptr, ICUUtils::s_encodings[value]);
        ASSERT_LT(0u, strlen(ICUUtils::s_encodings[value]));
        asciiCompatible += EncodingInfo::IsAsciiCompatible(encoding) ? 1 : 0;
        twoUnits += (2 == EncodingInfo::GetMaxCodeUnitsInCodePoint(encoding)) ? 1 : 0;
    }
    EXPECT_EQ(40, asciiCompatible);
    // UTF-16LE and UTF-16BE count here too, because the limit is in units rather than bytes.
    EXPECT_EQ(48 + 28, twoUnits);
    for (int a = 0; a < NUM_ENCODING_TYPES; ++a)
    {
        // Starting at a + 1 compares each pair once and never a name with itself.
        for (int b = a + 1; b < NUM_ENCODING_TYPES; ++b)
        {
            ASSERT_STRNE(ICUUtils::s_encodings[a], ICUUtils::s_encodings[b]) << a << " " << b;
        }
    }
}

} // namespace
