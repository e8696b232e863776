/*
 * Pins down the table that picks a converter for a C type and an SQL type: how many cells are
 * filled, what named cells hold and which pairs are refused. Cell asks the factory for a pair's
 * builder function, and GetCToSqlCell gives the description behind it. Build takes the longer way,
 * from type metadata to a finished converter, and reduces that to a ConverterSpec for comparison.
 * Text targets go through Build because their encoding, known only from the metadata, helps to
 * choose the converter.
 */
#include "Support/TypedDataWrapper/CToSqlConverterTableBuilder.h"

#include "ConverterTableTestUtils.h"
#include "Support/InvalidOperationException.h"
#include "Support/TypedDataWrapper/Conversions/NumToNumCvt.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/UnavailableConverter.h"
#include "Support/varav_wstring.h"

#include <gtest/gtest.h>
#include <set>
#include <sqlext.h>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// The framework makes a new fixture, and so a new factory, for each test. Two families of codes
// are in use: Cell takes the table's ZOV codes, Build the ODBC codes for the C type.
class CToSqlTableTest : public ::testing::Test
{
protected:
    // Takes plain integers so that loops can count through the codes. A null result means that the
    // pair is refused.
    CToSqlBuilderFunc Cell(int32_t in_cType, int32_t in_sqlType) const
    {
        return m_factory.GetCToSqlBuilder(static_cast<ZOVType>(in_cType), static_cast<ZOVType>(in_sqlType));
    }

    // The source metadata is a local that lives until the return, so it outlasts both the making
    // of the converter and the reading of its spec.
    ConverterSpec Build(int16_t in_cType, const SqlTypeMetadata& in_target) const
    {
        AutoPtr<SqlCTypeMetadata> source = MakeCMetadata(in_cType);
        return SpecOf(m_factory.CreateCToSqlConverterFromTable(*source, in_target));
    }

    SqlConverterFactory m_factory;
};

TEST_F(CToSqlTableTest, CountsByCType)
{
    // A range includes both ends, and its count holds for each row in it. The total follows: 153
    // for text, bit and binary, 14 numeric rows of 33 (462), 25 for date, time and timestamp, 9
    // rows of 26 from day to minute-to-second (234), 19 for month, 26 for second, 2 rows of 19 for
    // the year codes and 7 for GUID make 964.
    const RowCountCase kCases[] = {
        {ZOV_C_CHAR, ZOV_C_CHAR, 40},
        {ZOV_C_BIT, ZOV_C_BIT, 33},
        {ZOV_C_WCHAR, ZOV_C_WCHAR, 40},
        {ZOV_C_BINARY, ZOV_C_BINARY, 40},
        {ZOV_C_NUMERIC, ZOV_C_DOUBLE, 33}, // numeric, the eleven integer codes, float, double
        {ZOV_C_TYPE_DATE, ZOV_C_TYPE_DATE, 8},
        {ZOV_C_TYPE_TIME, ZOV_C_TYPE_TIME, 8},
        {ZOV_C_TYPE_TIMESTAMP, ZOV_C_TYPE_TIMESTAMP, 9},
        {ZOV_C_INTERVAL_DAY, ZOV_C_INTERVAL_MINUTE_TO_SECOND, 26},
        {ZOV_C_INTERVAL_MONTH, ZOV_C_INTERVAL_MONTH, 19},
        {ZOV_C_INTERVAL_SECOND, ZOV_C_INTERVAL_SECOND, 26},
        {ZOV_C_INTERVAL_YEAR, ZOV_C_INTERVAL_YEAR_TO_MONTH, 19},
        {ZOV_C_GUID, ZOV_C_GUID, 7},
        {ZOV_C_DEFAULT, ZOV_SQL_GUID, 0}, // C default, XML, custom, no type and every SQL row
    };
    ExpectRowCounts([this](int32_t in_row, int32_t in_column) { return Cell(in_row, in_column); }, kCases,
                    964);
}

TEST_F(CToSqlTableTest, CountsByBuilderKindAndSharedInstances)
{
    // The three kinds counted here, 12, 192 and 760, add up to the 964 filled cells of the test
    // above. A cell moved from one kind to another changes two of these numbers and leaves that
    // total alone.
    int32_t identChar = 0;
    int32_t fixedToChar = 0;
    int32_t converters = 0;
    std::set<ConverterSpec> specs;
    std::set<CToSqlBuilderFunc> builders;
    for (int32_t cType = 0; cType <= ZOV_C_NOTYPE; ++cType)
    {
        for (int32_t sqlType = ZOV_SQL_CHAR; sqlType <= ZOV_SQL_NOTYPE; ++sqlType)
        {
            const CToSqlCell cell = GetCToSqlCell(cType, sqlType);
            identChar += (CTS_IDENT_CHAR == cell.builder) ? 1 : 0;
            fixedToChar += (CTS_FIXED_TO_CHAR == cell.builder) ? 1 : 0;
            if (CTS_CONVERTER == cell.builder)
            {
                ++converters;
                // Sets drop duplicates, so 760 cells shrink to 530 specs and 530 builders. A
                // builder made afresh for each cell would raise the second number alone.
                specs.insert(cell.converter);
                builders.insert(Cell(cType, sqlType));
            }
            // The description and the factory's answer must agree on which cells are empty, for
            // refused pairs as well as filled ones.
            EXPECT_EQ(CTS_EMPTY == cell.builder, nullptr == Cell(cType, sqlType)) << cType << " " << sqlType;
        }
    }
    EXPECT_EQ(12, identChar);
    EXPECT_EQ(192, fixedToChar);
    EXPECT_EQ(760, converters);
    // One builder per converter instance, shared by the cells that name it.
    EXPECT_EQ(530u, specs.size());
    EXPECT_EQ(530u, builders.size());
}

// The C codes that no type-code map produces repeat their twins' rows.
TEST_F(CToSqlTableTest, UnusedIntegerRowsRepeatTheirTwins)
{
    const int32_t kTwins[][2] = {
        {ZOV_C_TINYINT, ZOV_C_STINYINT}, {ZOV_C_SHORT, ZOV_C_SSHORT}, {ZOV_C_LONG, ZOV_C_SLONG}};
    for (const auto& twin : kTwins)
    {
        // Runs over the whole column range, so empty cells are compared too. Equal pointers mean
        // that the twins share the builder itself.
        for (int32_t sqlType = 0; sqlType < ZOV_TYPE_COUNT; ++sqlType)
        {
            EXPECT_EQ(Cell(twin[1], sqlType), Cell(twin[0], sqlType)) << twin[0] << " " << sqlType;
        }
    }
}

TEST_F(CToSqlTableTest, NamedCells)
{
    struct Case
    {
        int32_t cType;
        int32_t sqlType;
        ConverterSpec expected;
    };
    // The range rule names the check that the two types need. From uint8 to sint8 a value can only
    // be too large, such as 200, hence MAX; from sint8 to uint64 it can only be too small, such as
    // -1, hence MIN. From sint64 to uint32 both can happen, hence RANGE, while a uint32 fits
    // sint64 whatever its value and needs no check. Equal types are copied as they are.
    const Case kCases[] = {
        {ZOV_C_BINARY, ZOV_SQL_VARCHAR, MakeConverterSpec(CK_C_BIN_TO_VAR_LEN)},
        {ZOV_C_BINARY, ZOV_SQL_LONGVARBINARY, MakeConverterSpec(CK_IDENT_VAR_LEN)},
        {ZOV_C_BINARY, ZOV_SQL_TYPE_TIME, MakeConverterSpec(CK_C_BIN_TO_FIXED_LEN, CV_TIME)},
        {ZOV_C_BINARY, ZOV_SQL_BIT, MakeConverterSpec(CK_C_BIN_TO_FIXED_LEN, CV_UINT8)},
        {ZOV_C_BINARY, ZOV_SQL_INTERVAL_YEAR,
         MakeConverterSpec(CK_C_BIN_TO_FIXED_LEN, CV_SINGLE_FIELD_INTERVAL)},
        {ZOV_C_CHAR, ZOV_SQL_SINTEGER, MakeConverterSpec(CK_CHAR_TO_NUM, CV_SINT32)},
        {ZOV_C_WCHAR, ZOV_SQL_SINTEGER, MakeConverterSpec(CK_WCHAR_TO_NUM, CV_SINT32)},
        {ZOV_C_WCHAR, ZOV_SQL_DOUBLE, MakeConverterSpec(CK_WCHAR_TO_APPROX_NUM, CV_FLOAT64)},
        {ZOV_C_CHAR, ZOV_SQL_INTERVAL_HOUR, MakeConverterSpec(CK_CHAR_TO_INTERVAL, CV_NARROW, CV_NONE, 69)},
        {ZOV_C_WCHAR, ZOV_SQL_GUID, MakeConverterSpec(CK_CHAR_TO_GUID, CV_WIDE)},
        {ZOV_C_BIT, ZOV_SQL_BIT, MakeConverterSpec(CK_IDENT_FIXED_LEN, CV_UINT8)},
        {ZOV_C_BIT, ZOV_SQL_REAL, MakeConverterSpec(CK_BIT, CV_FLOAT32)},
        {ZOV_C_BIT, ZOV_SQL_INTERVAL_DAY,
         MakeConverterSpec(CK_NUM_TO_SINGLE_FIELD_INTERVAL, CV_UINT8, CV_NONE, 65)},
        {ZOV_C_NUMERIC, ZOV_SQL_DECIMAL, MakeConverterSpec(CK_C_EXACT_NUM_TO_VAZ_EXACT_NUM)},
        {ZOV_C_NUMERIC, ZOV_SQL_UBIGINT, MakeConverterSpec(CK_C_EXACT_NUM_TO_NUM, CV_UINT64)},
        {ZOV_C_NUMERIC, ZOV_SQL_BIT, MakeConverterSpec(CK_NUM_TO_BIT, CV_NUMERIC_STRUCT)},
        // The range rule.
        {ZOV_C_UTINYINT, ZOV_SQL_STINYINT, MakeConverterSpec(CK_NUM_TO_NUM_MAX, CV_UINT8, CV_SINT8)},
        {ZOV_C_STINYINT, ZOV_SQL_UBIGINT, MakeConverterSpec(CK_NUM_TO_NUM_MIN, CV_SINT8, CV_UINT64)},
        {ZOV_C_SBIGINT, ZOV_SQL_UINTEGER, MakeConverterSpec(CK_NUM_TO_NUM_RANGE, CV_SINT64, CV_UINT32)},
        {ZOV_C_ULONG, ZOV_SQL_SBIGINT, MakeConverterSpec(CK_NUM_TO_NUM, CV_UINT32, CV_SINT64)},
        {ZOV_C_SLONG, ZOV_SQL_SINTEGER, MakeConverterSpec(CK_IDENT_FIXED_LEN, CV_SINT32)},
        {ZOV_C_USHORT, ZOV_SQL_SSMALLINT, MakeConverterSpec(CK_NUM_TO_NUM_MAX, CV_UINT16, CV_SINT16)},
        {ZOV_C_SSHORT, ZOV_SQL_UTINYINT, MakeConverterSpec(CK_NUM_TO_NUM_RANGE, CV_SINT16, CV_UINT8)},
        {ZOV_C_SLONG, ZOV_SQL_REAL, MakeConverterSpec(CK_NUM_TO_NUM, CV_SINT32, CV_FLOAT32)},
        {ZOV_C_UBIGINT, ZOV_SQL_FLOAT, MakeConverterSpec(CK_NUM_TO_NUM, CV_UINT64, CV_FLOAT64)},
        {ZOV_C_SLONG, ZOV_SQL_INTERVAL_SECOND, MakeConverterSpec(CK_NUM_TO_SECOND_INTERVAL, CV_SINT32)},
        {ZOV_C_SLONG, ZOV_SQL_INTERVAL_DAY_TO_HOUR, MakeConverterSpec(CK_NUM_TO_INTERVAL)},
        // Floating point.
        {ZOV_C_FLOAT, ZOV_SQL_INTERVAL_SECOND,
         MakeConverterSpec(CK_APPROX_NUM_TO_SINGLE_FIELD_INTERVAL, CV_FLOAT32, CV_NONE, 75)},
        {ZOV_C_DOUBLE, ZOV_SQL_REAL, MakeConverterSpec(CK_DOUBLE_TO_SINGLE)},
        {ZOV_C_FLOAT, ZOV_SQL_DOUBLE, MakeConverterSpec(CK_NUM_TO_NUM, CV_FLOAT32, CV_FLOAT64)},
        {ZOV_C_DOUBLE, ZOV_SQL_FLOAT, MakeConverterSpec(CK_IDENT_FIXED_LEN, CV_FLOAT64)},
        {ZOV_C_DOUBLE, ZOV_SQL_SSMALLINT, MakeConverterSpec(CK_APPROX_NUM_TO_NUM, CV_FLOAT64, CV_SINT16)},
        {ZOV_C_FLOAT, ZOV_SQL_INTERVAL_MINUTE_TO_SECOND, MakeConverterSpec(CK_NUM_TO_INTERVAL)},
        // Dates and times.
        {ZOV_C_TYPE_DATE, ZOV_SQL_TYPE_DATE, MakeConverterSpec(CK_IDENT_FIXED_LEN, CV_DATE_STRUCT)},
        {ZOV_C_TYPE_DATE, ZOV_SQL_TYPE_TIMESTAMP, MakeConverterSpec(CK_DATE, CV_TIMESTAMP)},
        {ZOV_C_TYPE_TIME, ZOV_SQL_TYPE_TIME, MakeConverterSpec(CK_TIME, CV_TIME)},
        {ZOV_C_TYPE_TIMESTAMP, ZOV_SQL_TYPE_TIMESTAMP, MakeConverterSpec(CK_TIMESTAMP, CV_TIMESTAMP)},
        {ZOV_C_TYPE_TIMESTAMP, ZOV_SQL_TYPE_DATE, MakeConverterSpec(CK_TIMESTAMP, CV_DATE)},
        // Intervals.
        {ZOV_C_INTERVAL_SECOND, ZOV_SQL_SSMALLINT, MakeConverterSpec(CK_CTS_INTERVAL_SECOND, CV_SINT16)},
        {ZOV_C_INTERVAL_HOUR, ZOV_SQL_NUMERIC,
         MakeConverterSpec(CK_CTS_INTERVAL_SINGLE_FIELD, CV_EXACT_NUMERIC, CV_NONE, ZOV_C_INTERVAL_HOUR)},
        {ZOV_C_INTERVAL_DAY_TO_HOUR, ZOV_SQL_SINTEGER,
         MakeConverterSpec(CK_CTS_INTERVAL_DAY_HOUR, CV_SINT32)},
        {ZOV_C_INTERVAL_DAY, ZOV_SQL_INTERVAL_MINUTE_TO_SECOND,
         MakeConverterSpec(CK_CTS_INTERVAL_DAY_TO_INTERVAL, CV_NONE, CV_NONE, 73)},
        {ZOV_C_INTERVAL_YEAR_TO_MONTH, ZOV_SQL_INTERVAL_MONTH,
         MakeConverterSpec(CK_CTS_INTERVAL_YEAR_MONTH_TO_INTERVAL, CV_NONE, CV_NONE, 74)},
        {ZOV_C_GUID, ZOV_SQL_GUID, MakeConverterSpec(CK_GUID_TO_GUID)},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(::testing::Message() << c.cType << " to " << c.sqlType);
        const CToSqlCell cell = GetCToSqlCell(c.cType, c.sqlType);
        // These rows are limited to cells with one fixed converter. A cell that chooses by
        // encoding has another builder kind and would fail here before its spec is looked at.
        EXPECT_EQ(CTS_CONVERTER, cell.builder);
        EXPECT_EQ(c.expected, cell.converter);
    }
}

TEST_F(CToSqlTableTest, RefusedPairs)
{
    struct Case
    {
        int32_t cType;
        int32_t sqlType;
    };
    // Year-month and day-time intervals do not mix, since a month has no fixed number of days. A
    // second interval goes to an integer such as SSMALLINT but not to a bit or REAL. The last two
    // rows use a column that is no real SQL type: a C code and the no-type code.
    const Case kCases[] = {
        {ZOV_C_TYPE_DATE, ZOV_SQL_TYPE_TIME},
        {ZOV_C_TYPE_TIME, ZOV_SQL_TYPE_DATE},
        {ZOV_C_TYPE_DATE, ZOV_SQL_SINTEGER},
        {ZOV_C_INTERVAL_YEAR, ZOV_SQL_INTERVAL_DAY},
        {ZOV_C_INTERVAL_DAY, ZOV_SQL_INTERVAL_YEAR_TO_MONTH},
        {ZOV_C_INTERVAL_SECOND, ZOV_SQL_BIT},
        {ZOV_C_INTERVAL_SECOND, ZOV_SQL_REAL},
        {ZOV_C_INTERVAL_MONTH, ZOV_SQL_DOUBLE},
        {ZOV_C_GUID, ZOV_SQL_BINARY},
        {ZOV_C_GUID, ZOV_SQL_SINTEGER},
        {ZOV_C_DEFAULT, ZOV_SQL_CHAR},
        {ZOV_C_XML, ZOV_SQL_CHAR},
        {ZOV_C_CUSTOM, ZOV_SQL_CHAR},
        {ZOV_C_NOTYPE, ZOV_SQL_CHAR},
        {ZOV_C_CHAR, ZOV_C_CHAR},
        {ZOV_C_CHAR, ZOV_SQL_NOTYPE},
    };
    for (const Case& c : kCases)
    {
        EXPECT_EQ(nullptr, Cell(c.cType, c.sqlType)) << c.cType << " to " << c.sqlType;
    }
    // No number converts to binary, date, time, timestamp or GUID.
    for (int32_t cType = ZOV_C_BIT; cType <= ZOV_C_DOUBLE; ++cType)
    {
        // The codes between bit and double also include wide text and binary, which are not
        // numbers and do have such targets.
        if ((ZOV_C_WCHAR == cType) || (ZOV_C_BINARY == cType))
        {
            continue;
        }
        const int32_t kTargets[] = {ZOV_SQL_BINARY,    ZOV_SQL_VARBINARY, ZOV_SQL_LONGVARBINARY,
                                    ZOV_SQL_TYPE_DATE, ZOV_SQL_TYPE_TIME, ZOV_SQL_TYPE_TIMESTAMP,
                                    ZOV_SQL_GUID};
        for (int32_t sqlType : kTargets)
        {
            EXPECT_EQ(nullptr, Cell(cType, sqlType)) << cType << " to " << sqlType;
        }
    }
}

TEST_F(CToSqlTableTest, TextToTextCopiesOnlyWithinOneEncoding)
{
    const EncodingType app = varav_wstring::s_appCharEncoding;
    const EncodingType manager = varav_wstring::s_driverManagerEncoding;
    // The two reference encodings are read at run time, so the differing one has to be picked:
    // CP1252, unless the application or the driver manager already uses it.
    const EncodingType other = (ENC_CP1252 != app && ENC_CP1252 != manager) ? ENC_CP1252 : ENC_ISO_8859_2;
    const ConverterSpec copy = MakeConverterSpec(CK_IDENT_VAR_LEN);
    const ConverterSpec narrow = MakeConverterSpec(CK_CHAR_TO_CHAR, CV_NARROW);
    const ConverterSpec wide = MakeConverterSpec(CK_WCHAR_TO_WCHAR, CV_WIDE);
    struct Case
    {
        int16_t cType;
        int16_t sqlType;
        EncodingType sqlEncoding;
        ConverterSpec expected;
    };
    // Narrow C text is compared with the application's encoding, wide C text with the driver
    // manager's. The encoding decides and not the SQL type's name: SQL_C_CHAR into SQL_WVARCHAR is
    // a plain copy when the column is in the application's encoding.
    const Case kCases[] = {
        {SQL_C_CHAR, SQL_VARCHAR, app, copy},
        {SQL_C_CHAR, SQL_VARCHAR, other, narrow},
        {SQL_C_CHAR, SQL_WVARCHAR, app, copy},
        {SQL_C_WCHAR, SQL_WVARCHAR, manager, copy},
        {SQL_C_WCHAR, SQL_WVARCHAR, other, wide},
        {SQL_C_WCHAR, SQL_CHAR, manager, copy},
        {SQL_C_WCHAR, SQL_CHAR, other, wide},
        // SQL_C_DEFAULT takes its width from the SQL type.
        {SQL_C_DEFAULT, SQL_WCHAR, manager, copy},
        {SQL_C_DEFAULT, SQL_WCHAR, other, wide},
        {SQL_C_DEFAULT, SQL_CHAR, app, copy},
        {SQL_C_DEFAULT, SQL_CHAR, other, narrow},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(::testing::Message() << c.cType << " to " << c.sqlType << " in " << c.sqlEncoding);
        AutoPtr<SqlTypeMetadata> target = MakeSqlMetadata(c.sqlType, false, c.sqlEncoding);
        EXPECT_EQ(c.expected, Build(c.cType, *target));
    }
}

TEST_F(CToSqlTableTest, FixedSizeValuesAsTextFollowTheTargetEncoding)
{
    struct Case
    {
        int16_t cType;
        int16_t sqlType;
        EncodingType sqlEncoding;
        ConverterSpec expected;
    };
    // The size of the encoding's code unit picks the narrow or wide converter, whatever the SQL
    // type is called: an integer bound for SQL_WVARCHAR in UTF-8 is written as narrow text, and
    // one bound for SQL_CHAR in UTF-32 as wide text.
    const Case kCases[] = {
        {SQL_C_SLONG, SQL_WVARCHAR, ENC_UTF16_LE, MakeConverterSpec(CK_NUM_TO_WCHAR, CV_SINT32)},
        {SQL_C_SLONG, SQL_WVARCHAR, ENC_UTF8, MakeConverterSpec(CK_NUM_TO_CHAR, CV_SINT32)},
        {SQL_C_SLONG, SQL_CHAR, ENC_UTF32_LE, MakeConverterSpec(CK_NUM_TO_WCHAR, CV_SINT32)},
        {SQL_C_UTINYINT, SQL_CHAR, ENC_CP1252, MakeConverterSpec(CK_UNUM_TO_CHAR, CV_UINT8)},
        {SQL_C_BIT, SQL_VARCHAR, ENC_UTF8, MakeConverterSpec(CK_BIT, CV_NARROW)},
        {SQL_C_NUMERIC, SQL_LONGVARCHAR, ENC_UTF16_BE, MakeConverterSpec(CK_C_EXACT_NUM_TO_WCHAR)},
        {SQL_C_DOUBLE, SQL_CHAR, ENC_LATIN1, MakeConverterSpec(CK_APPROX_NUM_TO_CHAR, CV_FLOAT64)},
        {SQL_C_TYPE_TIMESTAMP, SQL_WCHAR, ENC_UTF16_LE, MakeConverterSpec(CK_TIMESTAMP, CV_WIDE)},
        {SQL_C_INTERVAL_DAY, SQL_CHAR, ENC_UTF8,
         MakeConverterSpec(CK_CTS_INTERVAL_SINGLE_FIELD, CV_NARROW, CV_NONE, ZOV_C_INTERVAL_DAY)},
        {SQL_C_INTERVAL_HOUR_TO_SECOND, SQL_WCHAR, ENC_UTF32_BE,
         MakeConverterSpec(CK_CTS_INTERVAL_HOUR_SECOND, CV_WIDE)},
        {SQL_C_GUID, SQL_WVARCHAR, ENC_UTF16_LE, MakeConverterSpec(CK_GUID_TO_CHAR, CV_WIDE)},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(::testing::Message() << c.cType << " to " << c.sqlType << " in " << c.sqlEncoding);
        AutoPtr<SqlTypeMetadata> target = MakeSqlMetadata(c.sqlType, false, c.sqlEncoding);
        EXPECT_EQ(c.expected, Build(c.cType, *target));
    }
}

TEST_F(CToSqlTableTest, EachBuildMakesANewConverter)
{
    AutoPtr<SqlCTypeMetadata> source = MakeCMetadata(SQL_C_SLONG);
    AutoPtr<SqlTypeMetadata> target = MakeSqlMetadata(SQL_BIGINT);
    AutoPtr<ICToSqlConverter> first = m_factory.CreateCToSqlConverterFromTable(*source, *target);
    AutoPtr<ICToSqlConverter> second = m_factory.CreateCToSqlConverterFromTable(*source, *target);
    // Stops the test before a null pointer is compared. The second pointer needs no such line,
    // because dynamic_cast turns null into null and the last check would then fail.
    ASSERT_FALSE(first.IsNull());
    EXPECT_NE(first.Get(), second.Get());
    typedef NumToNumCvt<int32_t, int64_t> Expected;
    EXPECT_NE(nullptr, dynamic_cast<Expected*>(first.Get()));
    EXPECT_NE(nullptr, dynamic_cast<Expected*>(second.Get()));
}

// Until its class exists, a listed pair refuses to convert rather than converting wrongly.
TEST_F(CToSqlTableTest, StandInConverterRefusesToConvert)
{
    // A cell whose converter class is missing gets the stand-in, which must refuse every value
    // rather than leave the target half-written.
    const CToSqlCell cell = GetCToSqlCell(ZOV_C_CHAR, ZOV_SQL_INTERVAL_DAY_TO_HOUR);
    UnavailableConverter converter(cell.converter);
    AutoPtr<SqlTypeMetadata> target = MakeSqlMetadata(SQL_INTERVAL_DAY_TO_HOUR);
    SqlCData buffer(SQL_C_CHAR);
    AutoPtr<SqlData> value = SqlDataFactory::GetInstance().CreateNewSqlData(target.Get());
    try
    {
        converter.Convert(buffer, *value);
        // Reached only if Convert returns normally, which counts as a failure here.
        ADD_FAILURE() << "no error";
    }
    catch (const InvalidOperationException& e)
    {
        EXPECT_EQ(varav_wstring(L"InvalidOperation"), e.GetMessageKeyOrText());
        // Must be fatal, since the next line reads the first parameter and an empty list would be
        // indexed out of bounds.
        ASSERT_EQ(3u, e.GetMessageParams().size());
        EXPECT_EQ(varav_wstring(L"Convert"), e.GetMessageParams()[0]);
    }
}

} // namespace
