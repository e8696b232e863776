/*
 * Checks which SQL type pairs can be converted into each other and which converter each pair gets.
 * The tests look at the table from two sides: GetSqlToSqlCell describes a cell by builder kind and
 * ConverterSpec, while the factory returns the builder function for the same pair, or null. Counts
 * pin down the overall shape, named and refused pairs pin down single cells, and the last test
 * creates converters from metadata, because for text the choice also depends on encoding and
 * width.
 */
#include "Support/TypedDataWrapper/SqlToSqlConverterTableBuilder.h"

#include "ConverterTableTestUtils.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"

#include <gtest/gtest.h>
#include <set>
#include <sqlext.h>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

class SqlToSqlTableTest : public ::testing::Test
{
protected:
    // Looks a pair up through the factory, taking plain integers so that loops can pass codes
    // without casting. A null result means that the pair has no conversion.
    SqlToSqlBuilderFunc Cell(int32_t in_source, int32_t in_target) const
    {
        return m_factory.GetSqlToSqlBuilder(static_cast<ZOVType>(in_source), static_cast<ZOVType>(in_target));
    }

    SqlConverterFactory m_factory;
};

// Each entry gives the first and last source code of a range and the number of targets that every
// source in it has. The ranges rely on the order of the type codes, so a type inserted between two
// of them changes the result.
TEST_F(SqlToSqlTableTest, CountsBySource)
{
    const RowCountCase kCases[] = {
        {ZOV_C_CHAR, ZOV_C_NOTYPE, 0}, // no C type is a source
        {ZOV_SQL_CHAR, ZOV_SQL_WLONGVARCHAR, 40},
        {ZOV_SQL_BIT, ZOV_SQL_BIT, 36},
        {ZOV_SQL_BINARY, ZOV_SQL_LONGVARBINARY, 9},
        {ZOV_SQL_NUMERIC, ZOV_SQL_DOUBLE, 36}, // exact numeric, integer, real and double
        {ZOV_SQL_TYPE_DATE, ZOV_SQL_TYPE_DATE, 11},
        {ZOV_SQL_TYPE_TIME, ZOV_SQL_TYPE_TIME, 11},
        {ZOV_SQL_TYPE_TIMESTAMP, ZOV_SQL_TYPE_TIMESTAMP, 12},
        {ZOV_SQL_INTERVAL_DAY, ZOV_SQL_INTERVAL_MINUTE_TO_SECOND, 29},
        {ZOV_SQL_INTERVAL_MONTH, ZOV_SQL_INTERVAL_MONTH, 22},
        {ZOV_SQL_INTERVAL_SECOND, ZOV_SQL_INTERVAL_SECOND, 29},
        {ZOV_SQL_INTERVAL_YEAR, ZOV_SQL_INTERVAL_YEAR_TO_MONTH, 22},
        {ZOV_SQL_GUID, ZOV_SQL_GUID, 7},
    };
    // The total adds up range by range: 6 character sources with 40 targets give 240, 13 numeric
    // ones with 36 give 468, the 9 intervals from DAY to MINUTE_TO_SECOND with 29 give 261, and
    // the others bring it to 1168.
    ExpectRowCounts([this](int32_t in_row, int32_t in_column) { return Cell(in_row, in_column); }, kCases,
                    1168);
}

// Cells that need the same conversion are meant to share one builder. Collecting specs and
// function pointers in sets drops the repeats, so the sizes count distinct converters and not
// filled cells.
TEST_F(SqlToSqlTableTest, CountsByBuilderKindAndSharedInstances)
{
    int32_t identChar = 0;
    std::set<ConverterSpec> specs;
    std::set<SqlToSqlBuilderFunc> builders;
    // Both loops include ZOV_SQL_NOTYPE itself, so the cell description and the factory must also
    // agree on that code.
    for (int32_t source = 0; source <= ZOV_SQL_NOTYPE; ++source)
    {
        for (int32_t target = 0; target <= ZOV_SQL_NOTYPE; ++target)
        {
            const SqlToSqlCell cell = GetSqlToSqlCell(source, target);
            identChar += (STS_IDENT_CHAR == cell.builder) ? 1 : 0;
            if (STS_CONVERTER == cell.builder)
            {
                specs.insert(cell.converter);
                builders.insert(Cell(source, target));
            }
            // Runs for every pair, whatever its builder kind: a cell described as empty must give
            // a null builder, and any other cell must give a function.
            EXPECT_EQ(STS_EMPTY == cell.builder, nullptr == Cell(source, target)) << source << " " << target;
        }
    }
    // Matches six character sources times six character targets. These cells are counted apart
    // because their converter is chosen when it is created, not fixed by the cell.
    EXPECT_EQ(36, identChar);
    EXPECT_EQ(545u, specs.size());
    // The same number as the specs, as expected when each distinct spec has one builder. It is
    // well below the 1168 filled cells because many pairs share, such as those of FLOAT and
    // DOUBLE.
    EXPECT_EQ(545u, builders.size());
}

// FLOAT and DOUBLE hold the same value: their rows and columns are alike.
TEST_F(SqlToSqlTableTest, FloatAndDoubleAreInterchangeable)
{
    for (int32_t other = 0; other < ZOV_TYPE_COUNT; ++other)
    {
        // Compares function addresses, so the two types must share the very same builder. Where
        // neither has a conversion, both sides are null and the check still holds.
        EXPECT_EQ(Cell(ZOV_SQL_FLOAT, other), Cell(ZOV_SQL_DOUBLE, other)) << other;
        EXPECT_EQ(Cell(other, ZOV_SQL_FLOAT), Cell(other, ZOV_SQL_DOUBLE)) << other;
    }
}

// Pins the exact spec of selected cells, at least one for most families of conversion. Some
// entries show sharing: BIT and UTINYINT both reach INTERVAL_SECOND through the same CV_UINT8
// spec. Others show where a type is not simply copied to itself: DATE to DATE is a fixed-length
// copy, while TIME to TIME and TIMESTAMP to TIMESTAMP use their own converter kinds.
TEST_F(SqlToSqlTableTest, NamedCells)
{
    struct Case
    {
        int32_t source;
        int32_t target;
        ConverterSpec expected;
    };
    // The integer kinds differ in which limits can be exceeded. From UTINYINT to STINYINT 200 is
    // too large but nothing is too small, hence MAX; from STINYINT to UBIGINT -1 is too small but
    // nothing is too large, hence MIN. SBIGINT to UINTEGER can fail at both ends, as with -1 and
    // 4294967296, hence RANGE, and UINTEGER to SBIGINT always fits. In the interval entries that
    // end in a number, it follows the target: 76 stands with INTERVAL_YEAR for a CHAR source and
    // for a YEAR_TO_MONTH source alike.
    const Case kCases[] = {
        {ZOV_SQL_UTINYINT, ZOV_SQL_STINYINT, MakeConverterSpec(CK_NUM_TO_NUM_MAX, CV_UINT8, CV_SINT8)},
        {ZOV_SQL_STINYINT, ZOV_SQL_UBIGINT, MakeConverterSpec(CK_NUM_TO_NUM_MIN, CV_SINT8, CV_UINT64)},
        {ZOV_SQL_SBIGINT, ZOV_SQL_UINTEGER, MakeConverterSpec(CK_NUM_TO_NUM_RANGE, CV_SINT64, CV_UINT32)},
        {ZOV_SQL_UINTEGER, ZOV_SQL_SBIGINT, MakeConverterSpec(CK_NUM_TO_NUM, CV_UINT32, CV_SINT64)},
        {ZOV_SQL_SSMALLINT, ZOV_SQL_SSMALLINT, MakeConverterSpec(CK_IDENT_FIXED_LEN, CV_SINT16)},
        {ZOV_SQL_UINTEGER, ZOV_SQL_CHAR, MakeConverterSpec(CK_UNUM_TO_CHAR, CV_UINT32)},
        {ZOV_SQL_SBIGINT, ZOV_SQL_WVARCHAR, MakeConverterSpec(CK_NUM_TO_WCHAR, CV_SINT64)},
        {ZOV_SQL_SINTEGER, ZOV_SQL_BINARY, MakeConverterSpec(CK_FIXED_TO_BINARY, CV_SINT32)},
        {ZOV_SQL_REAL, ZOV_SQL_DOUBLE, MakeConverterSpec(CK_NUM_TO_NUM, CV_FLOAT32, CV_FLOAT64)},
        {ZOV_SQL_DOUBLE, ZOV_SQL_REAL, MakeConverterSpec(CK_DOUBLE_TO_SINGLE)},
        {ZOV_SQL_FLOAT, ZOV_SQL_DOUBLE, MakeConverterSpec(CK_IDENT_FIXED_LEN, CV_FLOAT64)},
        {ZOV_SQL_REAL, ZOV_SQL_INTERVAL_SECOND,
         MakeConverterSpec(CK_APPROX_NUM_TO_SINGLE_FIELD_INTERVAL, CV_FLOAT32, CV_NONE, 75)},
        {ZOV_SQL_DECIMAL, ZOV_SQL_INTERVAL_SECOND,
         MakeConverterSpec(CK_NUM_TO_SECOND_INTERVAL, CV_EXACT_NUMERIC)},
        {ZOV_SQL_BIT, ZOV_SQL_INTERVAL_SECOND, MakeConverterSpec(CK_NUM_TO_SECOND_INTERVAL, CV_UINT8)},
        {ZOV_SQL_UTINYINT, ZOV_SQL_INTERVAL_SECOND, MakeConverterSpec(CK_NUM_TO_SECOND_INTERVAL, CV_UINT8)},
        {ZOV_SQL_SINTEGER, ZOV_SQL_INTERVAL_HOUR_TO_MINUTE, MakeConverterSpec(CK_NUM_TO_INTERVAL)},
        {ZOV_SQL_BIT, ZOV_SQL_VARBINARY, MakeConverterSpec(CK_BIT, CV_BYTES)},
        {ZOV_SQL_BIT, ZOV_SQL_NUMERIC, MakeConverterSpec(CK_BIT, CV_EXACT_NUMERIC)},
        {ZOV_SQL_BINARY, ZOV_SQL_WCHAR, MakeConverterSpec(CK_BINARY, CV_WIDE)},
        {ZOV_SQL_VARBINARY, ZOV_SQL_LONGVARBINARY, MakeConverterSpec(CK_IDENT_VAR_LEN)},
        {ZOV_SQL_NUMERIC, ZOV_SQL_DECIMAL, MakeConverterSpec(CK_VAZ_EXACT_NUM_TO_VAZ_EXACT_NUM)},
        {ZOV_SQL_NUMERIC, ZOV_SQL_VARCHAR, MakeConverterSpec(CK_VAZ_EXACT_NUM_TO_CHAR)},
        {ZOV_SQL_DECIMAL, ZOV_SQL_UBIGINT, MakeConverterSpec(CK_VAZ_EXACT_NUM_TO_NUM, CV_UINT64)},
        {ZOV_SQL_WVARCHAR, ZOV_SQL_SBIGINT, MakeConverterSpec(CK_WCHAR_TO_NUM, CV_SINT64)},
        {ZOV_SQL_CHAR, ZOV_SQL_INTERVAL_YEAR, MakeConverterSpec(CK_CHAR_TO_INTERVAL, CV_NARROW, CV_NONE, 76)},
        {ZOV_SQL_TYPE_DATE, ZOV_SQL_TYPE_DATE, MakeConverterSpec(CK_IDENT_FIXED_LEN, CV_DATE)},
        {ZOV_SQL_TYPE_DATE, ZOV_SQL_TYPE_TIMESTAMP, MakeConverterSpec(CK_DATE, CV_TIMESTAMP)},
        {ZOV_SQL_TYPE_TIME, ZOV_SQL_TYPE_TIME, MakeConverterSpec(CK_TIME, CV_TIME)},
        {ZOV_SQL_TYPE_TIME, ZOV_SQL_TYPE_TIMESTAMP, MakeConverterSpec(CK_TIME, CV_TIMESTAMP)},
        {ZOV_SQL_TYPE_TIMESTAMP, ZOV_SQL_TYPE_DATE, MakeConverterSpec(CK_TIMESTAMP, CV_DATE)},
        {ZOV_SQL_TYPE_TIMESTAMP, ZOV_SQL_TYPE_TIMESTAMP, MakeConverterSpec(CK_TIMESTAMP, CV_TIMESTAMP)},
        {ZOV_SQL_TYPE_TIME, ZOV_SQL_BINARY, MakeConverterSpec(CK_FIXED_TO_BINARY, CV_TIME)},
        {ZOV_SQL_INTERVAL_HOUR, ZOV_SQL_CHAR, MakeConverterSpec(CK_STS_INTERVAL_SINGLE_FIELD, CV_NARROW)},
        {ZOV_SQL_INTERVAL_YEAR, ZOV_SQL_SINTEGER, MakeConverterSpec(CK_STS_INTERVAL_SINGLE_FIELD, CV_SINT32)},
        {ZOV_SQL_INTERVAL_DAY_TO_HOUR, ZOV_SQL_NUMERIC,
         MakeConverterSpec(CK_STS_INTERVAL_DAY_HOUR, CV_EXACT_NUMERIC)},
        {ZOV_SQL_INTERVAL_SECOND, ZOV_SQL_VARBINARY,
         MakeConverterSpec(CK_FIXED_TO_BINARY, CV_SECOND_INTERVAL)},
        {ZOV_SQL_INTERVAL_MONTH, ZOV_SQL_BINARY,
         MakeConverterSpec(CK_FIXED_TO_BINARY, CV_SINGLE_FIELD_INTERVAL)},
        // Each kind converts to itself through its kind converter, not a copy.
        {ZOV_SQL_INTERVAL_DAY_TO_SECOND, ZOV_SQL_INTERVAL_DAY_TO_SECOND,
         MakeConverterSpec(CK_STS_INTERVAL_DAY_SECOND_TO_INTERVAL, CV_NONE, CV_NONE, 68)},
        {ZOV_SQL_INTERVAL_SECOND, ZOV_SQL_INTERVAL_HOUR,
         MakeConverterSpec(CK_STS_INTERVAL_SECOND_TO_INTERVAL, CV_NONE, CV_NONE, 69)},
        {ZOV_SQL_INTERVAL_YEAR_TO_MONTH, ZOV_SQL_INTERVAL_YEAR,
         MakeConverterSpec(CK_STS_INTERVAL_YEAR_MONTH_TO_INTERVAL, CV_NONE, CV_NONE, 76)},
        {ZOV_SQL_GUID, ZOV_SQL_GUID, MakeConverterSpec(CK_IDENT_FIXED_LEN, CV_GUID)},
        {ZOV_SQL_GUID, ZOV_SQL_WCHAR, MakeConverterSpec(CK_GUID_TO_CHAR, CV_WIDE)},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(::testing::Message() << c.source << " to " << c.target);
        const SqlToSqlCell cell = GetSqlToSqlCell(c.source, c.target);
        EXPECT_EQ(c.expected, cell.converter);
    }
}

// Lists pairs that must have no builder. Some are refused in one direction alone: SINTEGER to
// BINARY has a converter in NamedCells, while BINARY to SINTEGER is refused here. The last three
// entries cover codes that are not SQL types, on either side.
TEST_F(SqlToSqlTableTest, RefusedPairs)
{
    struct Case
    {
        int32_t source;
        int32_t target;
    };
    const Case kCases[] = {
        {ZOV_SQL_TYPE_DATE, ZOV_SQL_TYPE_TIME},
        {ZOV_SQL_TYPE_TIME, ZOV_SQL_TYPE_DATE},
        {ZOV_SQL_GUID, ZOV_SQL_BINARY},
        {ZOV_SQL_BINARY, ZOV_SQL_SINTEGER},
        {ZOV_SQL_BINARY, ZOV_SQL_GUID},
        {ZOV_SQL_INTERVAL_DAY, ZOV_SQL_INTERVAL_MONTH},
        {ZOV_SQL_INTERVAL_YEAR_TO_MONTH, ZOV_SQL_INTERVAL_SECOND},
        {ZOV_SQL_INTERVAL_HOUR, ZOV_SQL_BIT},
        {ZOV_SQL_INTERVAL_HOUR, ZOV_SQL_DOUBLE},
        {ZOV_SQL_CHAR, ZOV_C_CHAR},
        {ZOV_C_CHAR, ZOV_SQL_CHAR},
        {ZOV_SQL_CHAR, ZOV_SQL_NOTYPE},
    };
    for (const Case& c : kCases)
    {
        EXPECT_EQ(nullptr, Cell(c.source, c.target)) << c.source << " to " << c.target;
    }
    // Numbers and dates, times, timestamps, GUIDs never convert into each other.
    const int32_t kTemporal[] = {ZOV_SQL_TYPE_DATE, ZOV_SQL_TYPE_TIME, ZOV_SQL_TYPE_TIMESTAMP, ZOV_SQL_GUID};
    for (int32_t number = ZOV_SQL_BIT; number <= ZOV_SQL_DOUBLE; ++number)
    {
        // The binary codes lie between BIT and DOUBLE but are not numbers. They must be skipped
        // because dates and times do convert to binary: TYPE_TIME to BINARY has a fixed-to-binary
        // converter, so the second check below would fail for it.
        if (IsSqlBinaryCode(number))
        {
            continue;
        }
        for (int32_t other : kTemporal)
        {
            EXPECT_EQ(nullptr, Cell(number, other)) << number << " to " << other;
            EXPECT_EQ(nullptr, Cell(other, number)) << other << " to " << number;
        }
    }
}

// For text the type codes alone do not settle the converter. Equal encodings give a plain copy
// even from WCHAR to CHAR, as in the fourth case, and different encodings give a transcoding
// converter chosen by the source's width.
TEST_F(SqlToSqlTableTest, TextToTextCopiesOnlyWithinOneEncoding)
{
    const ConverterSpec copy = MakeConverterSpec(CK_IDENT_VAR_LEN);
    const ConverterSpec narrow = MakeConverterSpec(CK_CHAR_TO_CHAR, CV_NARROW);
    const ConverterSpec wide = MakeConverterSpec(CK_WCHAR_TO_WCHAR, CV_WIDE);
    struct Case
    {
        // Source and target are ODBC type codes here, not ZOVType codes, because they are used to
        // build metadata.
        int16_t source;
        EncodingType sourceEncoding;
        int16_t target;
        EncodingType targetEncoding;
        ConverterSpec expected;
    };
    const Case kCases[] = {
        {SQL_CHAR, ENC_UTF8, SQL_VARCHAR, ENC_UTF8, copy},
        {SQL_VARCHAR, ENC_UTF8, SQL_WVARCHAR, ENC_UTF16_LE, narrow},
        {SQL_WCHAR, ENC_UTF16_LE, SQL_CHAR, ENC_UTF8, wide},
        {SQL_WCHAR, ENC_UTF8, SQL_CHAR, ENC_UTF8, copy},
        {SQL_WLONGVARCHAR, ENC_UTF32_LE, SQL_WCHAR, ENC_UTF16_LE, wide},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(::testing::Message() << c.source << " to " << c.target);
        AutoPtr<SqlTypeMetadata> source = MakeSqlMetadata(c.source, false, c.sourceEncoding);
        AutoPtr<SqlTypeMetadata> target = MakeSqlMetadata(c.target, false, c.targetEncoding);
        // The spec is read from the converter that was created, so this covers the choice made at
        // creation and not just the content of the cell.
        EXPECT_EQ(c.expected, SpecOf(m_factory.CreateSqlToSqlConverterFromTable(*source, *target)));
    }

    // The source's wide flag decides, not its type code.
    AutoPtr<SqlTypeMetadata> flagged = MakeSqlMetadata(SQL_VARCHAR, false, ENC_UTF16_LE);
    // The encodings differ, so a copy is ruled out and the width has to decide. A VARCHAR source
    // gave the narrow converter in the second case above; with the flag set, the same type code
    // must give the wide one.
    flagged->SetIsWideCharacterType(true);
    AutoPtr<SqlTypeMetadata> target = MakeSqlMetadata(SQL_CHAR, false, ENC_UTF8);
    EXPECT_EQ(wide, SpecOf(m_factory.CreateSqlToSqlConverterFromTable(*flagged, *target)));
}

} // namespace
