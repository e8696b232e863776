// GUIDs from the application and from SQL values as text and as SQL GUIDs.
#include "Support/TypedDataWrapper/Conversions/GuidToCharCvt.h"

#include "Common/ConverterTestUtils.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/TypedDataWrapper/Conversions/GuidToGuidCvt.h"
#include "Support/TypedDataWrapper/ZOVGuid.h"

#include <gtest/gtest.h>
#include <sqltypes.h>

#include <string>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Checks GUIDs written as text, narrow and UTF-16, and GUIDs copied into SQL values. Text made
// from an application GUID ends with a terminator that is left out of the converted length, while
// text from an SQL GUID has none. One sample GUID feeds the conversions, and its text form here is
// the expected output, so the two must be changed together.
const char GUID_TEXT[] = "0123ABCD-4567-89EF-0102-030405060708";

SQLGUID MakeGuid()
{
    // The eight single bytes form the last two groups of the text: 01 and 02 give 0102, the other
    // six give 030405060708.
    SQLGUID guid = {0x0123ABCDu, 0x4567, 0x89EF, {1, 2, 3, 4, 5, 6, 7, 8}};
    return guid;
}

// Tests that convert run between one start and one stop of the platform layer; the table test
// below does without them.
class GuidToCharCvtTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Platform::InitializePlatform(false); }
    static void TearDownTestSuite() { Platform::UninitializePlatform(); }
};

TEST_F(GuidToCharCvtTest, ApplicationGuidBecomesTerminatedText)
{
    const SQLGUID guid = MakeGuid();
    TestCBuffer buffer(&guid, sizeof(guid), SQL_C_GUID);
    TestVarValue target(ZOV_SQL_CHAR);
    GuidToCharCvt<char*> converter;
    EXPECT_TRUE(static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), target.Get()).IsNull());
    EXPECT_EQ(std::string(GUID_TEXT) + std::string(1, '\0'), target.Bytes());
    // 32 hexadecimal digits and four hyphens make 36.
    EXPECT_EQ(36u, target.Get().GetConvertedLength());

    TestVarValue wide(ZOV_SQL_WVARCHAR, ENC_UTF16_LE);
    GuidToCharCvt<wchar_t*> wideConverter;
    EXPECT_TRUE(static_cast<ICToSqlConverter&>(wideConverter).Convert(buffer.Get(), wide.Get()).IsNull());
    EXPECT_EQ(72u, wide.Get().GetConvertedLength());
    // 36 characters of two bytes are 72, and the two-byte terminator brings the stored length to
    // 74.
    EXPECT_EQ(74u, wide.Get().GetLength());
    // The escape \000 ends after three digits, so the literal is the characters 0 and 1, each
    // followed by a zero byte.
    EXPECT_EQ(std::string("0\0001\0", 4), wide.Bytes().substr(0, 4));
    EXPECT_EQ(std::string("\0\0", 2), wide.Bytes().substr(72));
}

TEST_F(GuidToCharCvtTest, SqlGuidBecomesTextWithoutTerminator)
{
    const SQLGUID guid = MakeGuid();
    TestFixedValue<ZOVGuid> source(ZOV_SQL_GUID);
    source.Value() = ZOVGuid(guid.Data1, guid.Data2, guid.Data3, guid.Data4);
    // The flag is set explicitly, so the test does not depend on what the constructor makes of it.
    source.Value().isValid = true;

    TestVarValue narrow(ZOV_SQL_VARCHAR);
    GuidToCharCvt<char*> converter;
    EXPECT_TRUE(static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), narrow.Get()).IsNull());
    EXPECT_EQ(std::string(GUID_TEXT), narrow.Bytes());

    TestVarValue wide(ZOV_SQL_WVARCHAR, ENC_UTF16_LE);
    GuidToCharCvt<wchar_t*> wideConverter;
    EXPECT_TRUE(static_cast<ISqlToSqlConverter&>(wideConverter).Convert(source.Get(), wide.Get()).IsNull());
    EXPECT_EQ(72u, wide.Get().GetConvertedLength());
    EXPECT_EQ(72u, wide.Get().GetLength());

    // 20 bytes cannot hold the 36 characters. A GUID is not cut short like other text: the
    // conversion is refused as out of range.
    CappedSqlData capped(20);
    AutoPtr<ConversionResult> result =
        static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), capped);
    ASSERT_FALSE(result.IsNull());
    EXPECT_EQ(CONV_NUMERIC_OUT_OF_RANGE, result->GetConversionState());
    EXPECT_EQ(CONV_OVERFLOW_INVALID, result->GetOverflowSpecifier());
    EXPECT_EQ(std::string(8, '#'), capped.Guard());

    // The target holds the text from above and must become null without a result.
    source.Get().SetNull(true);
    EXPECT_TRUE(static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), narrow.Get()).IsNull());
    EXPECT_TRUE(narrow.Get().IsNull());
}

TEST_F(GuidToCharCvtTest, ApplicationGuidCopiedIntoSqlGuid)
{
    const SQLGUID guid = MakeGuid();
    TestCBuffer buffer(&guid, sizeof(guid), SQL_C_GUID);
    TestFixedValue<ZOVGuid> target(ZOV_SQL_GUID);
    GuidToGuidCvt converter;
    EXPECT_TRUE(converter.Convert(buffer.Get(), target.Get()).IsNull());
    // The application structure has no such flag, so the converter has to set it.
    EXPECT_TRUE(target.Value().isValid);
    EXPECT_EQ(0x0123ABCDu, target.Value().Data1);
    EXPECT_EQ(0x89EF, target.Value().Data3);
    EXPECT_EQ(8, target.Value().Data4[7]);
    // An SQLGUID has 16 bytes; the SQL value is longer because it also carries isValid.
    EXPECT_EQ(20u, target.Get().GetConvertedLength());
}

TEST(GuidToCharCvtTableTest, GuidCells)
{
    const TableCellCase kCCases[] = {
        {ZOV_C_GUID, ZOV_SQL_GUID, &IsConverter<GuidToGuidCvt>},
    };
    ExpectTableCells(kCCases, sizeof(kCCases) / sizeof(kCCases[0]), true);
    const TableCellCase kSqlCases[] = {
        {ZOV_SQL_GUID, ZOV_SQL_VARCHAR, &IsConverter<GuidToCharCvt<char*>>},
        {ZOV_SQL_GUID, ZOV_SQL_WLONGVARCHAR, &IsConverter<GuidToCharCvt<wchar_t*>>},
    };
    ExpectTableCells(kSqlCases, sizeof(kSqlCases) / sizeof(kSqlCases[0]), false);
}

} // namespace
