/*
 * Checks the text that TypeConverter makes of raw SQL values, as a narrow string, as a wide string
 * and, from an SqlData object, as UTF-8. Most tests walk a table of cases and name the current one
 * through SCOPED_TRACE, so a failure shows its row. Results for character data depend on
 * process-wide encodings, which tests that need them set through ScopedEncoding objects before
 * converting. The remaining tests cover null data and types that have no text form.
 */
#include "Support/PlatformAbstraction/TypeConverter.h"

#include "Common/EncodingTestUtils.h"
#include "Support/InvalidArgumentException.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVGuid.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstdint>
#include <cstring>
#include <string>

using namespace Varav::Support;
using Varav::Tests::Encode;
using Varav::Tests::ScopedEncoding;

namespace
{

// Copies the object's memory as it stands, in the byte order of the machine, which is how the
// converter is handed its data. It suits only types that hold their value in themselves and not
// behind a pointer.
template <typename T> std::string BytesOf(T in_value)
{
    return std::string(reinterpret_cast<const char*>(&in_value), sizeof(T));
}

// A value whose bytes live in a string owned by the test.
class TestSqlData : public SqlData
{
public:
    TestSqlData(SqlTypeMetadata* in_metadata, const std::string& in_bytes)
        : SqlData(in_metadata), m_bytes(in_bytes)
    {
        // The length is in bytes, so a UTF-16 value counts two for each unit.
        SetLengthField(static_cast<uint32_t>(m_bytes.size()));
    }
    // Valid for an empty value too, since a std::string has a terminator at index 0 in that case.
    void* GetBuffer() override { return &m_bytes[0]; }

private:
    std::string m_bytes;
};

struct Case
{
    const char* name;
    std::string bytes;
    short sqlType;
    // Limits the text, but not in the same unit for each type. For binary and narrow data it
    // counts output characters: 5 cuts 01AB00FF to 01AB0. For wide data it counts bytes of input:
    // 4 bytes of UTF-16 leave two characters, ab.
    unsigned int maxLength;
    short precision;
    // Selects how the same bits are read: the 32-bit value -1 gives 4294967295 when this is set.
    bool isUnsigned;
    std::string expected; // UTF-8, in both forms
};

TEST(TypeConverterTest, RendersEachTypeAsText)
{
    // With UTF-8 on both the application and the database side, narrow data needs no change and
    // both result forms can share one expected text.
    ScopedEncoding app(varav_wstring::s_appCharEncoding, ENC_UTF8);
    ScopedEncoding dbChar(varav_wstring::s_databaseCharEncoding, ENC_UTF8);
    ScopedEncoding dbWChar(varav_wstring::s_databaseWCharEncoding, ENC_UTF16_LE);
    // SQL_FLOAT rows carry a double and only SQL_REAL a float, as ODBC defines them. Binary rows
    // pass an explicit length, because the zero byte inside would otherwise end the literal early.
    const Case kCases[] = {
        {"signed integer", BytesOf<int32_t>(-1), SQL_INTEGER, 100, 0, false, "-1"},
        {"unsigned integer", BytesOf<int32_t>(-1), SQL_INTEGER, 100, 0, true, "4294967295"},
        {"smallint", BytesOf<int16_t>(-32768), SQL_SMALLINT, 100, 0, false, "-32768"},
        {"unsigned smallint", BytesOf<int16_t>(-1), SQL_SMALLINT, 100, 0, true, "65535"},
        {"tinyint", BytesOf<int8_t>(-128), SQL_TINYINT, 100, 0, false, "-128"},
        {"unsigned tinyint", BytesOf<int8_t>(-1), SQL_TINYINT, 100, 0, true, "255"},
        {"bigint", BytesOf<int64_t>(INT64_MIN), SQL_BIGINT, 100, 0, false, "-9223372036854775808"},
        {"unsigned bigint", BytesOf<int64_t>(-1), SQL_BIGINT, 100, 0, true, "18446744073709551615"},
        {"double", BytesOf<double>(1.5), SQL_DOUBLE, 100, 0, false, "1.5"},
        {"float", BytesOf<double>(-0.25), SQL_FLOAT, 100, 0, false, "-0.25"},
        {"real", BytesOf<float>(2.5f), SQL_REAL, 100, 0, false, "2.5"},
        {"bit", std::string("\x01", 1), SQL_BIT, 100, 0, false, "1"},
        {"binary", std::string("\x01\xAB\x00\xFF", 4), SQL_BINARY, 8, 0, false, "01AB00FF"},
        {"binary cut", std::string("\x01\xAB\x00\xFF", 4), SQL_VARBINARY, 5, 0, false, "01AB0"},
        {"longvarbinary empty", std::string(), SQL_LONGVARBINARY, 8, 0, false, ""},
        {"char", "abc\xC3\xA9", SQL_VARCHAR, 100, 0, false, "abc\xC3\xA9"},
        {"char cut", "abcdef", SQL_CHAR, 3, 0, false, "abc"},
        {"wchar", Encode("a\xC3\xA9\xF0\x9F\x98\x80", ENC_UTF16_LE), SQL_WVARCHAR, 100, 0, false,
         "a\xC3\xA9\xF0\x9F\x98\x80"},
        {"wchar cut", Encode("abcd", ENC_UTF16_LE), SQL_WCHAR, 4, 0, false, "ab"},
        {"numeric", BytesOf(ZOVExactNumericType("-12.50", true)), SQL_NUMERIC, 100, 0, false, "-12.50"},
        {"decimal below one", BytesOf(ZOVExactNumericType(".5", true)), SQL_DECIMAL, 100, 0, false, "0.5"},
        {"date", BytesOf(ZOVDate(2024, 2, 29)), SQL_TYPE_DATE, 100, 0, false, "2024-02-29"},
        {"odbc2 date", BytesOf(ZOVDate(7, 1, 2)), SQL_DATE, 100, 0, false, "0007-01-02"},
        {"guid", BytesOf(ZOVGuid("01234567-89ab-cdef-0123-456789abcdef", true)), SQL_GUID, 100, 0, false,
         "01234567-89AB-CDEF-0123-456789ABCDEF"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // An empty value still gets a valid pointer with length 0. A null pointer is a case of its
        // own, tested further down.
        const void* data = c.bytes.empty() ? "" : c.bytes.data();
        EXPECT_EQ(c.expected,
                  TypeConverter::ConvertToString(data, c.sqlType, static_cast<unsigned int>(c.bytes.size()),
                                                 c.maxLength, c.precision, 0, c.isUnsigned));
        EXPECT_EQ(c.expected,
                  TypeConverter::ConvertToWString(data, c.sqlType, static_cast<unsigned int>(c.bytes.size()),
                                                  c.maxLength, c.precision, 0, c.isUnsigned)
                      .GetAsUTF8());
    }
}

TEST(TypeConverterTest, TimesKeepTheirFractionOnlyInTheNarrowForm)
{
    struct TimeCase
    {
        const char* name;
        std::string bytes;
        short sqlType;
        // Number of fraction digits in the narrow form: 120000000 nanoseconds with precision 3
        // give .120, and precision 0 drops the fraction.
        short precision;
        std::string narrow;
        std::string wide;
    };
    // The two forms differ only for a time with a fraction, which the wide form leaves out; a
    // timestamp keeps it in both. A fraction of zero is not written at all, even with precision 6.
    const TimeCase kCases[] = {
        {"time", BytesOf(ZOVTime(13, 5, 9, 120000000)), SQL_TYPE_TIME, 3, "13:05:09.120", "13:05:09"},
        {"time no precision", BytesOf(ZOVTime(13, 5, 9, 120000000)), SQL_TIME, 0, "13:05:09", "13:05:09"},
        {"time no fraction", BytesOf(ZOVTime(0, 0, 1, 0)), SQL_TYPE_TIME, 6, "00:00:01", "00:00:01"},
        {"timestamp", BytesOf(ZOVTimestamp(2024, 2, 29, 23, 59, 1, 500000000)), SQL_TYPE_TIMESTAMP, 1,
         "2024-02-29 23:59:01.5", "2024-02-29 23:59:01.5"},
        {"odbc2 timestamp", BytesOf(ZOVTimestamp(1999, 12, 31, 0, 0, 0, 0)), SQL_TIMESTAMP, 0,
         "1999-12-31 00:00:00", "1999-12-31 00:00:00"},
    };
    for (const TimeCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const unsigned int length = static_cast<unsigned int>(c.bytes.size());
        EXPECT_EQ(c.narrow, TypeConverter::ConvertToString(c.bytes.data(), c.sqlType, length, length,
                                                           c.precision, 0, false));
        EXPECT_EQ(c.wide, TypeConverter::ConvertToWString(c.bytes.data(), c.sqlType, length, length,
                                                          c.precision, 0, false)
                              .GetAsUTF8());
    }
}

TEST(TypeConverterTest, CharacterDataFollowsTheProcessEncodings)
{
    ScopedEncoding app(varav_wstring::s_appCharEncoding, ENC_CP1252);
    ScopedEncoding dbChar(varav_wstring::s_databaseCharEncoding, ENC_LATIN1);
    ScopedEncoding dbWChar(varav_wstring::s_databaseWCharEncoding, ENC_UTF32_LE);
    // One character of four bytes, hence the length 4 below. In the application encoding it
    // becomes the single byte 80.
    const std::string wide = Encode("\xE2\x82\xAC", ENC_UTF32_LE); // the euro sign
    // Wide data comes out narrow in the application encoding.
    EXPECT_EQ("\x80", TypeConverter::ConvertToString(wide.data(), SQL_WVARCHAR, 4, 100, 0, 0, false));
    // Narrow data is copied as it stands, and read in the database encoding for the wide form.
    EXPECT_EQ("\xE9", TypeConverter::ConvertToString("\xE9", SQL_CHAR, 1, 100, 0, 0, false));
    // The byte E9 is U+00E9 in Latin-1, which takes the two bytes C3 A9 in UTF-8.
    EXPECT_EQ("\xC3\xA9", TypeConverter::ConvertToWString("\xE9", SQL_CHAR, 1, 100, 0, 0, false).GetAsUTF8());
}

TEST(TypeConverterTest, NullDataGivesEmptyOrNull)
{
    // The length still says 4, so the result has to follow from the null pointer and not from the
    // length.
    EXPECT_EQ("", TypeConverter::ConvertToString(nullptr, SQL_INTEGER, 4, 4, 0, 0, false));
    EXPECT_EQ(varav_wstring(), TypeConverter::ConvertToWString(nullptr, SQL_INTEGER, 4, 4, 0, 0, false));
}

TEST(TypeConverterTest, TypesWithoutATextFormAreRefused)
{
    // The contents do not matter, as the refusal depends on the SQL type alone.
    const char bytes[32] = {};
    struct Refusal
    {
        short sqlType;
        bool wide;
        // Expected third message parameter, compared as text. The narrow and the wide conversion
        // each report their own value.
        const char* line;
    };
    const Refusal kCases[] = {
        {SQL_INTERVAL_YEAR, false, "382"},
        {SQL_INTERVAL_DAY_TO_SECOND, true, "480"},
        {SQL_UNKNOWN_TYPE, false, "382"},
    };
    for (const Refusal& c : kCases)
    {
        SCOPED_TRACE(c.sqlType);
        try
        {
            if (c.wide)
            {
                TypeConverter::ConvertToWString(bytes, c.sqlType, 8, 8, 0, 0, false);
            }
            else
            {
                TypeConverter::ConvertToString(bytes, c.sqlType, 8, 8, 0, 0, false);
            }
            FAIL() << "no error";
        }
        catch (const InvalidArgumentException& e)
        {
            EXPECT_EQ("InvalidArgumentParam", e.GetMessageKeyOrText().GetAsUTF8());
            // Has to be an ASSERT: the checks below index the parameters and must not run when
            // there are fewer than three.
            ASSERT_EQ(3u, e.GetMessageParams().size());
            EXPECT_EQ("in_sqlType", e.GetMessageParams()[0].GetAsUTF8());
            EXPECT_EQ("PlatformAbstraction/TypeConverter", e.GetMessageParams()[1].GetAsUTF8());
            EXPECT_EQ(c.line, e.GetMessageParams()[2].GetAsUTF8());
        }
    }
}

TEST(TypeConverterTest, SqlDataAsUTF8)
{
    ScopedEncoding app(varav_wstring::s_appCharEncoding, ENC_UTF8);
    SqlTypeMetadataFactory& factory = SqlTypeMetadataFactory::GetInstance();
    struct DataCase
    {
        const char* name;
        short sqlType;
        EncodingType encoding; // ENC_UNSPECIFIED keeps the type's default
        std::string bytes;
        bool isNull;
        std::string expected;
    };
    // Rows marked copied are already valid UTF-8, ASCII being a subset of it; those marked
    // converted need other bytes, as Latin-1 E9 becomes C3 A9. The null row carries bytes on
    // purpose, so that its empty result can come only from the null flag.
    const DataCase kCases[] = {
        {"utf8 copied", SQL_VARCHAR, ENC_UTF8, "a\xC3\xA9", false, "a\xC3\xA9"},
        {"ascii copied", SQL_VARCHAR, ENC_US_ASCII, "abc", false, "abc"},
        {"latin1 converted", SQL_CHAR, ENC_LATIN1, "\xE9", false, "\xC3\xA9"},
        {"shift_jis converted", SQL_VARCHAR, ENC_SJIS, "\x82\xA0", false, "\xE3\x81\x82"},
        {"utf16 converted", SQL_WVARCHAR, ENC_UTF16_LE, Encode("\xF0\x9F\x98\x80", ENC_UTF16_LE), false,
         "\xF0\x9F\x98\x80"},
        {"integer", SQL_INTEGER, ENC_UNSPECIFIED, BytesOf<int32_t>(-42), false, "-42"},
        // Twice the data length bounds the hexadecimal text: the whole value.
        {"binary", SQL_VARBINARY, ENC_UNSPECIFIED, "\x12\x34", false, "1234"},
        {"null", SQL_VARCHAR, ENC_UTF8, "abc", true, ""},
        {"empty", SQL_VARCHAR, ENC_UTF8, "", false, ""},
    };
    for (const DataCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // Created anew for each row, so an encoding set for one row cannot reach the next. It is
        // declared before the data object, which holds a raw pointer to it, and is therefore
        // destroyed after it.
        AutoPtr<SqlTypeMetadata> metadata = factory.CreateNewSqlTypeMetadata(c.sqlType);
        if (ENC_UNSPECIFIED != c.encoding)
        {
            metadata->SetEncoding(c.encoding);
        }
        TestSqlData data(metadata.Get(), c.bytes);
        data.SetNull(c.isNull);
        // Starts with old text to show that the result replaces what was there. The null and empty
        // rows would otherwise pass even if the string were left untouched.
        std::string out = "old";
        TypeConverter::ConvertToUTF8String(&data, out);
        EXPECT_EQ(c.expected, out);
    }
}

} // namespace
