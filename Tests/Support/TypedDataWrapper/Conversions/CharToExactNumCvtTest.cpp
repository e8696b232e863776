// Decimal text into exact numerics: fitting to precision and scale with the strict rule of
// application text, special words, malformed text and wide text.
#include "Support/TypedDataWrapper/Conversions/CharToExactNumCvt.h"

#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/varav_wstring.h"

#include "Common/ConverterTestUtils.h"
#include "Common/ScopedPlatform.h"

#include <gtest/gtest.h>

#include <string>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// An exact-numeric target of a given precision and scale, holding 7 until written.
class ExactTarget
{
public:
    // The metadata is filled in before its address goes to the value object. m_metadata is also
    // declared before m_value, so it is destroyed after it and stays valid for the whole life of
    // the value; keep that order.
    ExactTarget(int16_t in_precision, int16_t in_scale)
    {
        m_metadata.SetZOVType(ZOV_SQL_NUMERIC);
        m_metadata.SetPrecision(in_precision);
        m_metadata.SetScale(in_scale);
        m_value.Attach(new SqlFixedLengthType<ZOVExactNumericType>(&m_metadata));
        // The seed that the case table expects back as "7" when a text is refused without writing.
        m_value->GetValue() = 7;
    }
    SqlFixedLengthType<ZOVExactNumericType>& Get() { return *m_value; }
    std::string Text() { return m_value->GetValue().ToString(true); }

private:
    SqlTypeMetadata m_metadata;
    AutoPtr<SqlFixedLengthType<ZOVExactNumericType>> m_value;
};

// Runs one text into io_target and returns the outcome. TText chooses the narrow or wide reader,
// and in_entry the direction. The target belongs to the caller, so its value can be inspected
// afterwards.
template <class TText>
ConversionOutcome ConvertText(const std::string& in_text, ConverterEntry in_entry, ExactTarget& io_target,
                              EncodingType in_encoding = ENC_UTF8)
{
    CharToExactNumCvt<TText> converter;
    AutoPtr<ConversionResult> result;
    if (ConverterEntry::C_TO_SQL == in_entry)
    {
        // in_encoding is not used on this path; it describes just the SQL source built in the
        // other branch.
        TestCBuffer buffer(in_text.data(), static_cast<uint32_t>(in_text.size()), SQL_C_CHAR);
        result = static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), io_target.Get());
    }
    else
    {
        TestVarValue source(ZOV_SQL_VARCHAR, in_encoding);
        source.SetBytes(in_text);
        result = static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), io_target.Get());
    }
    // These hold for refused text too: the target stays non-null with its full length, and just
    // its value shows whether it was written.
    EXPECT_FALSE(io_target.Get().IsNull());
    EXPECT_EQ(sizeof(ZOVExactNumericType), io_target.Get().GetConvertedLength());
    return OutcomeOf(result);
}

// One text and target size with the outcome of each direction. The value is the same for both
// directions; nullptr means that it is not compared.
struct Case
{
    const char* text;
    int16_t precision;
    int16_t scale;
    ConversionOutcome sqlToSql;
    ConversionOutcome cToSql;
    const char* value; // the target afterwards; "7" when it was not written
};

// 12.345 in NUMERIC(5,2) is cut to 12.34, which is rounding down; -12.345 is cut to -12.34, a
// larger number, hence rounding up. Application text gets a truncation error instead, yet the cut
// value is still stored. Leading zeros do not count as digits, so 000123 fits. Infinity is taken
// in any letter case and shortened to "inf" or "infin", but "in" and "+inf" are malformed.
const Case kCases[] = {
    {"  12.5  ", 5, 2, CLEAN, CLEAN, "12.50"},
    {"12.345", 5, 2, ROUNDED_DOWN, STRING_TRUNC_ERR, "12.34"},
    {"-12.345", 5, 2, ROUNDED_UP, STRING_TRUNC_ERR, "-12.34"},
    {"123456", 5, 0, TOO_LARGE, STRING_TRUNC_ERR, nullptr},
    {"-123456", 5, 0, TOO_SMALL, STRING_TRUNC_ERR, nullptr},
    {"000123", 5, 0, CLEAN, CLEAN, "123"},
    // 1500 has four digits: it does not fit NUMERIC(3,0), however few digits its text shows.
    {"1.5E3", 3, 0, TOO_LARGE, STRING_TRUNC_ERR, nullptr},
    {"1.5E3", 4, 0, CLEAN, CLEAN, "1500"},
    {"inf", 5, 0, TOO_LARGE, TOO_LARGE, "7"},
    {" Infinity ", 5, 0, TOO_LARGE, TOO_LARGE, "7"},
    {"INFIN", 5, 0, TOO_LARGE, TOO_LARGE, "7"},
    {"-INF", 5, 0, TOO_SMALL, TOO_SMALL, "7"},
    {"nan", 5, 0, OUT_OF_RANGE, OUT_OF_RANGE, "7"},
    {"+inf", 5, 0, INVALID_CHAR, INVALID_CHAR, "7"},
    {"in", 5, 0, INVALID_CHAR, INVALID_CHAR, "7"},
    {"NaNs", 5, 0, INVALID_CHAR, INVALID_CHAR, "7"},
    {"", 5, 0, INVALID_CHAR, INVALID_CHAR, "7"},
    {"   ", 5, 0, INVALID_CHAR, INVALID_CHAR, "7"},
    {"1 2", 5, 0, INVALID_CHAR, INVALID_CHAR, "7"},
    {"12abc", 5, 0, INVALID_CHAR, INVALID_CHAR, "7"},
    {"1.2.3", 5, 0, INVALID_CHAR, INVALID_CHAR, "7"},
};

TEST(CharToExactNumCvtTest, NarrowTextByDirection)
{
    for (const ConverterEntry entry : {ConverterEntry::SQL_TO_SQL, ConverterEntry::C_TO_SQL})
    {
        for (const Case& c : kCases)
        {
            SCOPED_TRACE(::testing::Message() << EntryName(entry) << " '" << c.text << "' into NUMERIC("
                                              << c.precision << "," << c.scale << ")");
            // Built anew for each case, so the expected "7" cannot be hidden by a value left over
            // from an earlier row.
            ExactTarget target(c.precision, c.scale);
            const ConversionOutcome expected = (ConverterEntry::SQL_TO_SQL == entry) ? c.sqlToSql : c.cToSql;
            EXPECT_EQ(expected, ConvertText<char*>(c.text, entry, target));
            // Skips the rows where the number does not fit, for which the table makes no promise
            // about the stored value.
            if (nullptr != c.value)
            {
                EXPECT_EQ(c.value, target.Text());
            }
        }
    }
}

TEST(CharToExactNumCvtTest, TrailingNulsAreIgnored)
{
    ExactTarget target(5, 0);
    // The explicit length of 4 keeps both NULs in the string; without it the literal would end
    // after "42" and the test would prove nothing.
    EXPECT_EQ(CLEAN, ConvertText<char*>(std::string("42\0\0", 4), ConverterEntry::SQL_TO_SQL, target));
    EXPECT_EQ("42", target.Text());
}

TEST(CharToExactNumCvtTest, WideText)
{
    ScopedPlatform platform;
    const std::u16string text = u" -3.25 ";
    // The size in bytes is twice the number of UTF-16 units: seven characters, spaces included,
    // make 14 bytes.
    const std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    ExactTarget target(5, 2);
    EXPECT_EQ(CLEAN, ConvertText<wchar_t*>(bytes, ConverterEntry::SQL_TO_SQL, target, ENC_UTF16_LE));
    EXPECT_EQ("-3.25", target.Text());

    // U+0663 is a non-ASCII digit three. It must make the text invalid and not be read as 13.
    const std::u16string wide = u"1\u0663";
    EXPECT_EQ(INVALID_CHAR,
              ConvertText<wchar_t*>(std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2),
                                    ConverterEntry::SQL_TO_SQL, target, ENC_UTF16_LE));
}

TEST(CharToExactNumCvtTest, NullSourceAndTableCells)
{
    TestVarValue source;
    source.Get().SetNull(true);
    ExactTarget target(5, 0);
    // An arbitrary length, checked again below: a null source marks the target null and does not
    // touch the length.
    target.Get().SetConvertedLength(3);
    CharToExactNumCvt<char*> converter;
    EXPECT_TRUE(static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get()).IsNull());
    EXPECT_TRUE(target.Get().IsNull());
    EXPECT_EQ(3u, target.Get().GetConvertedLength());

    const TableCellCase cToSql[] = {
        {ZOV_C_CHAR, ZOV_SQL_NUMERIC, &IsConverter<CharToExactNumCvt<char*>>},
        {ZOV_C_WCHAR, ZOV_SQL_DECIMAL, &IsConverter<CharToExactNumCvt<wchar_t*>>},
    };
    ExpectTableCells(cToSql, sizeof(cToSql) / sizeof(cToSql[0]), true);
    // The long and fixed-length character types lead to the same two readers, and the width of the
    // source type decides which.
    const TableCellCase sqlToSql[] = {
        {ZOV_SQL_LONGVARCHAR, ZOV_SQL_NUMERIC, &IsConverter<CharToExactNumCvt<char*>>},
        {ZOV_SQL_WCHAR, ZOV_SQL_DECIMAL, &IsConverter<CharToExactNumCvt<wchar_t*>>},
    };
    ExpectTableCells(sqlToSql, sizeof(sqlToSql) / sizeof(sqlToSql[0]), false);
}

} // namespace
