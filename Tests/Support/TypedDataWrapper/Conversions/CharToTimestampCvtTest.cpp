// Timestamp text, with and without the escape form, read through both entry points.
#include "Support/TypedDataWrapper/Conversions/CharToTimestampCvt.h"

#include "Common/ConverterTestUtils.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/varav_wstring.h"

#include <gtest/gtest.h>

#include <string>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Used in the state column for a conversion that returns no result object. It is tested before any
// state is compared, so it never has to match a real one.
const int NONE = -1;

// The platform is set up once for the whole suite and stays up across its tests. The table test
// further down has a suite name of its own because it uses no fixture, and googletest does not
// allow TEST and TEST_F to share one suite.
class CharToTimestampCvtTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Platform::InitializePlatform(false); }
    static void TearDownTestSuite() { Platform::UninitializePlatform(); }
};

// Reads narrow text through the chosen entry. The precision is taken from the target, so the
// caller has to set it before calling.
AutoPtr<ConversionResult> Convert(ConverterEntry in_entry, const std::string& in_text,
                                  TestFixedValue<ZOVTimestamp>& io_target)
{
    CharToTimestampCvt<char*> converter;
    if (ConverterEntry::C_TO_SQL == in_entry)
    {
        TestCBuffer buffer(in_text.data(), static_cast<uint32_t>(in_text.size()), SQL_C_CHAR);
        return static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), io_target.Get());
    }
    TestVarValue source(ZOV_SQL_VARCHAR);
    source.SetBytes(in_text);
    return static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), io_target.Get());
}

TEST_F(CharToTimestampCvtTest, TextFormsAndOutcomes)
{
    struct Case
    {
        const char* text;
        ConverterEntry entry;
        int state;
        // In billionths of a second whatever the precision is: ".5" is 500000000.
        uint32_t fraction; // checked when the text parses
    };
    const ConverterEntry C = ConverterEntry::C_TO_SQL;
    const ConverterEntry SQL = ConverterEntry::SQL_TO_SQL;
    // All rows run at precision 3. For ".123456" the SQL entry cuts to 123000000 and reports a
    // truncation, while the C entry reports an overflow and keeps all of 123456000. ".120000"
    // loses only zeros and is clean both ways. Blank text is refused by both entries, but with
    // different states.
    const Case kCases[] = {
        {"{ts '2024-05-06 07:08:09.5'}  ", SQL, NONE, 500000000},
        {"{ts '2024-05-06 07:08:09.5'}  ", C, NONE, 500000000},
        {"  2024-05-06 07:08:09  ", SQL, NONE, 0},
        // A leading blank hides the escape form: the braces reach the parser.
        {" {ts '2024-05-06 07:08:09.5'}", SQL, CONV_INVALID_CHAR_VAL_FOR_CAST, 0},
        {"{ts '2024-05-06 07:08:09.5'", SQL, CONV_NUMERIC_OUT_OF_RANGE, 0},
        {"{xx '2024-05-06 07:08:09.5'}", C, CONV_INVALID_CHAR_VAL_FOR_CAST, 0},
        {"{ts '2024-05-06'}", SQL, CONV_INVALID_CHAR_VAL_FOR_CAST, 0},
        {"2024-05-06 07:08:09.123456", SQL, CONV_FRACTIONAL_TRUNCATION, 123000000},
        {"2024-05-06 07:08:09.123456", C, CONV_DATETIME_FIELD_OVERFLOW, 123456000},
        {"2024-05-06 07:08:09.120000", SQL, NONE, 120000000},
        {"2024-05-06 07:08:09.120000", C, NONE, 120000000},
        {"", SQL, CONV_NUMERIC_OUT_OF_RANGE, 0},
        {"   ", SQL, CONV_NUMERIC_OUT_OF_RANGE, 0},
        {"   ", C, CONV_INVALID_CHAR_VAL_FOR_CAST, 0},
        {"2024-13-06 07:08:09", C, CONV_INVALID_CHAR_VAL_FOR_CAST, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(::testing::Message() << "'" << c.text << "' " << EntryName(c.entry));
        TestFixedValue<ZOVTimestamp> target(ZOV_SQL_TYPE_TIMESTAMP);
        // Has to come before the conversion, since it decides how many fraction digits count as
        // excess.
        target.Get().GetMetadata()->SetPrecision(3);
        AutoPtr<ConversionResult> result = Convert(c.entry, c.text, target);
        // Checked ahead of the outcome because refused text must set the length too.
        EXPECT_EQ(16u, target.Get().GetConvertedLength());
        if (NONE == c.state)
        {
            EXPECT_TRUE(result.IsNull());
        }
        else
        {
            // An ASSERT, because the next line reads through the pointer.
            ASSERT_FALSE(result.IsNull());
            EXPECT_EQ(c.state, result->GetConversionState());
        }
        // The two fraction states still store a timestamp, so the fields are checked for them as
        // well. Every row that gets here has the same date and time, which is why the year and
        // second are fixed numbers.
        if ((NONE == c.state) || (CONV_FRACTIONAL_TRUNCATION == c.state) ||
            (CONV_DATETIME_FIELD_OVERFLOW == c.state))
        {
            EXPECT_EQ(2024, target.Value().year);
            EXPECT_EQ(9, target.Value().second);
            EXPECT_EQ(c.fraction, target.Value().fraction);
        }
    }
}

TEST_F(CharToTimestampCvtTest, WideTextAndNull)
{
    const std::string ascii = "{ts '2024-05-06 07:08:09.25'}";
    std::string wide;
    // An ASCII character in UTF-16LE is its own byte followed by a zero byte.
    for (char ch : ascii)
    {
        wide.push_back(ch);
        wide.push_back('\0');
    }
    TestVarValue source(ZOV_SQL_WVARCHAR, ENC_UTF16_LE);
    source.SetBytes(wide);
    TestFixedValue<ZOVTimestamp> target(ZOV_SQL_TYPE_TIMESTAMP);
    // Six digits leave room for ".25", so nothing is cut and no result is expected.
    target.Get().GetMetadata()->SetPrecision(6);
    CharToTimestampCvt<wchar_t*> converter;
    EXPECT_TRUE(static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get()).IsNull());
    EXPECT_EQ(250000000u, target.Value().fraction);
    EXPECT_EQ(6, target.Value().day);

    // The length is given because the text holds a zero byte, at which a plain C string would end.
    // The second code unit lies above U+00FF and must be refused as a character.
    source.SetBytes(std::string("2\0\x60\x26", 4));
    AutoPtr<ConversionResult> result =
        static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get());
    ASSERT_FALSE(result.IsNull());
    EXPECT_EQ(CONV_INVALID_CHAR_VAL_FOR_CAST, result->GetConversionState());

    // The source still has its bytes from the step before; the null flag must win over them and
    // turn the target, used twice already, into a null.
    source.Get().SetNull(true);
    EXPECT_TRUE(static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get()).IsNull());
    EXPECT_TRUE(target.Get().IsNull());
}

TEST(CharToTimestampCvtTableTest, TextToTimestampCells)
{
    // The long and plain variable types share one converter for each character width.
    const TableCellCase kSqlCases[] = {
        {ZOV_SQL_VARCHAR, ZOV_SQL_TYPE_TIMESTAMP, &IsConverter<CharToTimestampCvt<char*>>},
        {ZOV_SQL_WLONGVARCHAR, ZOV_SQL_TYPE_TIMESTAMP, &IsConverter<CharToTimestampCvt<wchar_t*>>},
    };
    ExpectTableCells(kSqlCases, sizeof(kSqlCases) / sizeof(kSqlCases[0]), false);
    const TableCellCase kCCases[] = {
        {ZOV_C_CHAR, ZOV_SQL_TYPE_TIMESTAMP, &IsConverter<CharToTimestampCvt<char*>>},
        {ZOV_C_WCHAR, ZOV_SQL_TYPE_TIMESTAMP, &IsConverter<CharToTimestampCvt<wchar_t*>>},
    };
    ExpectTableCells(kCCases, sizeof(kCCases) / sizeof(kCCases[0]), true);
}

} // namespace
