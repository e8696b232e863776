/*
 * Checks the table of ICU converter names and the lookup from a name back to its code.
 * GetEncodingEnum_Internal searches a static name map, filled on the first lookup, and returns -1
 * for an unknown name; GetEncodingEnum also tries ICU's aliases and throws when that fails. The
 * position in s_encodings is the code, so reordering the table breaks both directions. The map is
 * shared by the whole process, and one test empties it to see it filled again.
 */
#include "Support/ICUUtils.h"

#include "Support/ErrorException.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <set>
#include <string>

using Varav::Support::ICUUtils;
using Varav::Support::NUM_ENCODING_TYPES;

namespace
{

// Every encoding the driver offers must open with the ICU the driver is linked with,
// and must round-trip plain ASCII letters (stateful and EBCDIC encodings included).
TEST(ICUUtilsEncodingsTest, EveryEncodingOpensAndConvertsText)
{
    for (int enc = 0; enc < NUM_ENCODING_TYPES; ++enc)
    {
        const char* name = ICUUtils::s_encodings[enc];
        SCOPED_TRACE(std::to_string(enc) + " " + name);
        ASSERT_NE(nullptr, name);
        UErrorCode status = U_ZERO_ERROR;
        UConverter* conv = ucnv_open(name, &status);
        ASSERT_NE(nullptr, conv);
        // ICU gives the ambiguous alias warning when several converters share a name. It still
        // opens one of them, so this is not a failure.
        EXPECT_TRUE(U_ZERO_ERROR == status || U_AMBIGUOUS_ALIAS_WARNING == status) << u_errorName(status);

        const UChar text[] = {u'A', u'z', u'0'};
        char bytes[64];
        // ICU calls return at once if the status already holds an error, and a warning from
        // opening could linger, so it is reset before each conversion.
        status = U_ZERO_ERROR;
        int32_t len = ucnv_fromUChars(conv, bytes, sizeof(bytes), text, 3, &status);
        ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        UChar back[16];
        status = U_ZERO_ERROR;
        // ucnv_toUChars resets the converter first, so shift state left by the encoding step does
        // not affect the way back.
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
        {0, "UTF-8"},
        {1, "UTF-16LE"},
        {2, "UTF-16BE"},
        {3, "UTF-32LE"},
        {4, "UTF-32BE"},
        {5, "latin1"},
        {6, "cp1252"},
        {7, "US-ASCII"},
        {17, "ISO_2022,locale=ja,version=1"},
        {18, "SJIS"},
        {32, "GBK"},
        {90, "windows-874"},
        {111, "windows-949-2000"},
        {116, "ibm-1373"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.enc);
        EXPECT_STREQ(c.name, ICUUtils::s_encodings[c.enc]);
    }
}

TEST(ICUUtilsEncodingsTest, NamesAreDistinct)
{
    // A set keeps equal names once, so a duplicate makes it smaller than the table.
    std::set<std::string> names(ICUUtils::s_encodings, ICUUtils::s_encodings + NUM_ENCODING_TYPES);
    EXPECT_EQ(static_cast<size_t>(NUM_ENCODING_TYPES), names.size());
}

TEST(ICUUtilsNameMapTest, LooksUpNamesWithoutRegardToCase)
{
    struct Case
    {
        const char* name;
        int expected;
    };
    // Several names may share a code: "SJIS" and "SHIFT-JIS" both give 18. "ISO-8859-1" is not in
    // the map itself and gives -1 here, though GetEncodingEnum finds it through ICU as 5.
    const Case kCases[] = {
        {"UTF-8", 0},
        {"utf-8", 0},
        {"Utf-8", 0},
        {"latin1", 5},
        {"LATIN1", 5},
        {"CP1252", 6},
        {"SJIS", 18},
        {"SHIFT-JIS", 18},
        {"shift-jis", 18},
        {"TIS-620", 90},
        {"WINDOWS-874", 90},
        {"MS874", 109},
        {"IBM-874", 110},
        {"JIS_Encoding", 17},
        {"jis_encoding", 17},
        {"JIS_ENCODING", 17},
        {"ISO_2022,LOCALE=JA,VERSION=1", 17},
        {"ISO-2022-JP-1", 17},
        {"WINDOWS-949", 111},
        {"WINDOWS-949-2000", 111},
        {"ibm-1373", 116},
        {"ISO-8859-1", -1},
        {"", -1},
        {"no-such-set", -1},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, ICUUtils::GetEncodingEnum_Internal(c.name));
    }
    // Counts names, not codes, so adding an alias to the map changes this number, here and in
    // FirstLookupFillsTheWholeMap.
    EXPECT_EQ(129u, ICUUtils::s_encodingNameToEnumMap.size());
}

TEST(ICUUtilsNameMapTest, FallsBackOnICUAliases)
{
    struct Case
    {
        const char* name;
        int expected;
    };
    const Case kCases[] = {
        {"ISO-8859-1", 5}, {"utf8", 0}, {"ascii", 7}, {"ibm-1373_P100-2002", 116}, {"csISOLatin2", 8},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, ICUUtils::GetEncodingEnum(c.name));
    }
    for (const char* unknown : {"", "no-such-set"})
    {
        SCOPED_TRACE(unknown);
        try
        {
            ICUUtils::GetEncodingEnum(unknown);
            FAIL() << "no error";
        }
        catch (const Varav::Support::ErrorException& e)
        {
            EXPECT_EQ("EncodingNotRecog", e.GetMessageKeyOrText().GetAsUTF8());
            EXPECT_EQ(3, e.GetComponentId());
        }
    }
}

TEST(ICUUtilsNameMapTest, FirstLookupFillsTheWholeMap)
{
    // Whatever the first name asked for, found or not, the map holds every entry afterwards.
    for (const char* first : {"no-such-set", "UTF-8", ""})
    {
        SCOPED_TRACE(first);
        // Without this the map would still be full from an earlier lookup, and the size below
        // would prove nothing about this one.
        ICUUtils::s_encodingNameToEnumMap.clear();
        ICUUtils::GetEncodingEnum_Internal(first);
        EXPECT_EQ(129u, ICUUtils::s_encodingNameToEnumMap.size());
    }
}

TEST(ICUUtilsNameMapTest, DefaultAnsiEncodingIsICUsDefaultConverter)
{
    // Both sides follow the default converter of the machine, so the check does not depend on one
    // locale.
    EXPECT_EQ(ICUUtils::GetEncodingEnum(ucnv_getDefaultName()), ICUUtils::GetDefaultAnsiEncoding());
#if U_CHARSET_IS_UTF8
    // ICU built for a UTF-8 platform names UTF-8 whatever the locale's code set.
    EXPECT_EQ(Varav::Support::ENC_UTF8, ICUUtils::GetDefaultAnsiEncoding());
#endif
}

TEST(ICUUtilsNameMapTest, EveryConverterNameMapsToItsOwnCode)
{
    for (int enc = 0; enc < NUM_ENCODING_TYPES; ++enc)
    {
        SCOPED_TRACE(enc);
        // Entry 90, for example, is "windows-874" and must lead back to 90, although 109 and 110
        // have similar names.
        EXPECT_EQ(enc, ICUUtils::GetEncodingEnum(ICUUtils::s_encodings[enc]));
    }
}

TEST(ICUUtilsNameMapTest, OpenConverterRefusesUnknownCodes)
{
    // These are the nearest codes on either side of the valid range 0 to 116.
    for (int enc : {-1, 117})
    {
        SCOPED_TRACE(enc);
        try
        {
            ICUUtils::OpenConverter(static_cast<Varav::Support::EncodingType>(enc));
            FAIL() << "no error";
        }
        catch (const Varav::Support::ErrorException& e)
        {
            EXPECT_EQ("EncodingNotRecog", e.GetMessageKeyOrText().GetAsUTF8());
        }
    }
    UConverter* converter = ICUUtils::OpenConverter(Varav::Support::ENC_SJIS);
    ASSERT_NE(nullptr, converter);
    // An opened converter belongs to the caller, who has to close it.
    ucnv_close(converter);
}

} // namespace
