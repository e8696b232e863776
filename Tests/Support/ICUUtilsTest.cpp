#include "Support/ICUUtils.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <set>
#include <string>

using Varav::Support::ICUUtils;

namespace
{

// Every encoding the driver offers must open with the ICU the driver is linked with,
// and must round-trip plain ASCII letters (stateful and EBCDIC encodings included).
TEST(ICUUtilsEncodingsTest, EveryEncodingOpensAndConvertsText)
{
    for (int enc = 0; enc < ICUUtils::ENCODING_COUNT; ++enc)
    {
        const char* name = ICUUtils::s_encodings[enc];
        SCOPED_TRACE(std::to_string(enc) + " " + name);
        ASSERT_NE(nullptr, name);
        UErrorCode status = U_ZERO_ERROR;
        UConverter* conv = ucnv_open(name, &status);
        ASSERT_NE(nullptr, conv);
        EXPECT_TRUE(U_ZERO_ERROR == status || U_AMBIGUOUS_ALIAS_WARNING == status) << u_errorName(status);

        const UChar text[] = {u'A', u'z', u'0'};
        char bytes[64];
        status = U_ZERO_ERROR;
        int32_t len = ucnv_fromUChars(conv, bytes, sizeof(bytes), text, 3, &status);
        ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        UChar back[16];
        status = U_ZERO_ERROR;
        int32_t backLen = ucnv_toUChars(conv, back, 16, bytes, len, &status);
        ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        EXPECT_EQ(std::u16string(u"Az0"), std::u16string(reinterpret_cast<const char16_t*>(back), backLen));
        ucnv_close(conv);
    }
}

TEST(ICUUtilsEncodingsTest, NamedEntriesSitAtTheirCodes)
{
    struct Case
    {
        int enc;
        const char* name;
    };
    const Case kCases[] = {
        {0, "UTF-8"},     {1, "UTF-16LE"}, {2, "UTF-16BE"}, {3, "UTF-32LE"},
        {4, "UTF-32BE"},  {5, "latin1"},   {6, "cp1252"},   {7, "US-ASCII"},
        {17, "ISO_2022,locale=ja,version=1"}, {18, "SJIS"}, {32, "GBK"},
        {90, "windows-874"}, {111, "windows-949-2000"}, {116, "ibm-1373"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.enc);
        EXPECT_STREQ(c.name, ICUUtils::s_encodings[c.enc]);
    }
}

TEST(ICUUtilsEncodingsTest, NamesAreDistinct)
{
    std::set<std::string> names(ICUUtils::s_encodings, ICUUtils::s_encodings + ICUUtils::ENCODING_COUNT);
    EXPECT_EQ(static_cast<size_t>(ICUUtils::ENCODING_COUNT), names.size());
}

} // namespace
