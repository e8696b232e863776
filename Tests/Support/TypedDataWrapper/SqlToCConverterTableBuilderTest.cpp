/*
 * Checks the table that maps a pair of SQL source type and C target type to the function that
 * builds its converter. The fixture fills a fresh table for each of its tests, which compare the
 * cells with the target masks, with HasSqlToCConverter and with the set of routines found at
 * compile time, so the descriptions of one matrix must agree. The remaining tests go through
 * SqlConverterFactory instead: one for refused pairs, one for real values whose output and length
 * are checked. Source codes run from ZOV_SQL_CHAR to ZOV_SQL_GUID, and the codes below them have
 * no row of targets.
 */
#include "Support/TypedDataWrapper/SqlToCConverterTableBuilder.h"

#include "Support/InvalidTypeConversionException.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlToCIdentCharCvtBuilder.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "Support/TypedDataWrapper/SqlData.h"

#include "../../../Support/TypedDataWrapper/SqlToCConverterTableRows.h"
#include "Common/ScopedPlatform.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <bitset>
#include <string>
#include <set>
#include <utility>

using namespace Varav::Support;

namespace
{

class SqlToCConverterTableBuilderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The array member has no initialiser, so its pointers start out indeterminate. Clearing
        // them before the table is filled lets the tests read a null as a pair without a builder.
        for (auto& row : m_table)
        {
            for (auto& cell : row)
            {
                cell = nullptr;
            }
        }
        InitializeSqlToCConverterTable(m_table);
    }

    // Indexed as [source][target] by ZOVType code. Both dimensions span all type codes, so C types
    // have rows and SQL types have columns that are expected to stay empty.
    SqlToCBuilderRow m_table[ZOV_TYPE_COUNT];
};

// The pairs whose routine this build has.
template <int32_t in_source, int32_t... in_targets>
void CollectDefined(std::set<std::pair<int32_t, int32_t>>& io_pairs,
                    std::integer_sequence<int32_t, in_targets...>)
{
    // The target arrives as an integral_constant, so its value is part of the argument's type.
    // That makes it usable as a template argument inside the lambda, which a plain int32_t
    // parameter would not be.
    auto add = [&io_pairs](auto in_target)
    {
        constexpr int32_t target = decltype(in_target)::value;
        // IsDefined answers at compile time whether the functor for this pair exists, so the set
        // records what can be instantiated without calling a routine.
        if (SqlToCConverterTableRows::IsDefined<
                SqlToCFunctor<static_cast<ZOVType>(in_source), static_cast<ZOVType>(target)>>::value)
        {
            io_pairs.insert(std::make_pair(in_source, target));
        }
    };
    (add(std::integral_constant<int32_t, in_targets>()), ...);
}

// Crosses every source in the sequence with the targets of CTargets(). The sequence counts from 0,
// so each entry is shifted by ZOV_SQL_CHAR to become a type code: entry 0 is ZOV_SQL_CHAR itself.
template <int32_t... in_sources>
std::set<std::pair<int32_t, int32_t>> DefinedPairs(std::integer_sequence<int32_t, in_sources...>)
{
    std::set<std::pair<int32_t, int32_t>> pairs;
    (CollectDefined<in_sources + ZOV_SQL_CHAR>(pairs, SqlToCConverterTableRows::CTargets()), ...);
    return pairs;
}

} // namespace

TEST_F(SqlToCConverterTableBuilderTest, MatrixHas887CellsByRow)
{
    // Expected number of C targets for each source. Rows that differ by one from their neighbours
    // mark single excluded cells: ZOV_SQL_VARCHAR has 34 against 35 for ZOV_SQL_CHAR, and
    // ZOV_SQL_SINTEGER has 30 against 31 for the other integers. NamedCells pins down which cells
    // those are.
    const struct
    {
        ZOVType source;
        size_t count;
    } rows[] = {
        {ZOV_SQL_CHAR, 35},
        {ZOV_SQL_VARCHAR, 34},
        {ZOV_SQL_LONGVARCHAR, 35},
        {ZOV_SQL_WCHAR, 34},
        {ZOV_SQL_WVARCHAR, 34},
        {ZOV_SQL_WLONGVARCHAR, 34},
        {ZOV_SQL_BIT, 31},
        {ZOV_SQL_BINARY, 3},
        {ZOV_SQL_VARBINARY, 3},
        {ZOV_SQL_LONGVARBINARY, 3},
        {ZOV_SQL_NUMERIC, 31},
        {ZOV_SQL_DECIMAL, 31},
        {ZOV_SQL_STINYINT, 31},
        {ZOV_SQL_UTINYINT, 31},
        {ZOV_SQL_SSMALLINT, 31},
        {ZOV_SQL_USMALLINT, 31},
        {ZOV_SQL_SINTEGER, 30},
        {ZOV_SQL_UINTEGER, 31},
        {ZOV_SQL_SBIGINT, 31},
        {ZOV_SQL_UBIGINT, 31},
        {ZOV_SQL_REAL, 31},
        {ZOV_SQL_FLOAT, 31},
        {ZOV_SQL_DOUBLE, 31},
        {ZOV_SQL_TYPE_DATE, 5},
        {ZOV_SQL_TYPE_TIME, 5},
        {ZOV_SQL_TYPE_TIMESTAMP, 6},
        {ZOV_SQL_INTERVAL_DAY, 25},
        {ZOV_SQL_INTERVAL_DAY_TO_HOUR, 13},
        {ZOV_SQL_INTERVAL_DAY_TO_MINUTE, 13},
        {ZOV_SQL_INTERVAL_DAY_TO_SECOND, 13},
        {ZOV_SQL_INTERVAL_HOUR, 25},
        {ZOV_SQL_INTERVAL_HOUR_TO_MINUTE, 13},
        {ZOV_SQL_INTERVAL_HOUR_TO_SECOND, 13},
        {ZOV_SQL_INTERVAL_MINUTE, 24},
        {ZOV_SQL_INTERVAL_MINUTE_TO_SECOND, 13},
        {ZOV_SQL_INTERVAL_MONTH, 18},
        {ZOV_SQL_INTERVAL_SECOND, 25},
        {ZOV_SQL_INTERVAL_YEAR, 18},
        {ZOV_SQL_INTERVAL_YEAR_TO_MONTH, 6},
        {ZOV_SQL_GUID, 4},
    };
    size_t total = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.source);
        // The mask carries one bit for each reachable target, so the number of set bits is the
        // number of filled cells expected in the row.
        EXPECT_EQ(row.count, std::bitset<64>(GetSqlToCTargetMask(row.source)).count());
        total += row.count;
    }
    // The sum is built from the expected counts, not from the masks, so it guards the list above:
    // a source dropped from it would leave the total short of 887 even if every remaining row
    // matched.
    EXPECT_EQ(887u, total);
    for (int32_t code = 0; code < ZOV_SQL_CHAR; ++code)
    {
        EXPECT_EQ(0u, GetSqlToCTargetMask(static_cast<ZOVType>(code)));
    }
    EXPECT_EQ(0u, GetSqlToCTargetMask(ZOV_SQL_NOTYPE));
}

// Walks the whole square of type codes and holds three views against each other: the built table,
// the matrix predicate and the compile-time set. A filled cell must be in the matrix, and an empty
// cell in the matrix must have no routine.
TEST_F(SqlToCConverterTableBuilderTest, CellsHoldTheirOwnBuildersAndNothingElse)
{
    // The + 1 makes the range inclusive, so ZOV_SQL_GUID is covered as the last source.
    const std::set<std::pair<int32_t, int32_t>> defined =
        DefinedPairs(std::make_integer_sequence<int32_t, ZOV_SQL_GUID - ZOV_SQL_CHAR + 1>());
    size_t filled = 0;
    size_t pending = 0;
    for (int32_t source = 0; source < ZOV_TYPE_COUNT; ++source)
    {
        for (int32_t target = 0; target < ZOV_TYPE_COUNT; ++target)
        {
            SCOPED_TRACE(std::to_string(source) + " to " + std::to_string(target));
            const bool inMatrix =
                HasSqlToCConverter(static_cast<ZOVType>(source), static_cast<ZOVType>(target));
            // Identity character cells share one builder function instead of having one for each
            // pair, so they are told apart here and checked against that function's address.
            const bool isChar = SqlToCConverterTableRows::IsIdentCharCell(source, target);
            if (nullptr != m_table[source][target])
            {
                ++filled;
                EXPECT_TRUE(inMatrix);
                if (isChar)
                {
                    EXPECT_EQ(&SqlToCIdentCharCvtBuilder, m_table[source][target]);
                }
                else
                {
                    EXPECT_NE(&SqlToCIdentCharCvtBuilder, m_table[source][target]);
                }
            }
            else if (inMatrix)
            {
                // Only a pair whose routine this build still lacks may stay empty.
                EXPECT_FALSE(isChar);
                // A routine that exists for a matrix pair while its cell is null means the table
                // failed to pick it up.
                EXPECT_EQ(0u, defined.count(std::make_pair(source, target)));
                ++pending;
            }
        }
    }
    // Each matrix pair lands in one of the two counters, so their sum gives the matrix size. The
    // next check then demands that none of them is pending, which puts all 887 in filled.
    EXPECT_EQ(887u, filled + pending);
    EXPECT_EQ(0u, pending);
    // Routines exist for three pairs that the table leaves out: VARCHAR to SQL_C_LONG,
    // INTERVAL_MINUTE to SQL_C_TINYINT and SINTEGER to SQL_C_INTERVAL_MINUTE_TO_SECOND.
    size_t definedInMatrix = 0;
    for (const auto& pair : defined)
    {
        // The bool adds 0 or 1, so this counts the defined pairs that the matrix also accepts.
        definedInMatrix +=
            HasSqlToCConverter(static_cast<ZOVType>(pair.first), static_cast<ZOVType>(pair.second));
    }
    EXPECT_EQ(3u, defined.size() - definedInMatrix);
    // The 12 are filled cells without a functor in the defined set. With 887 filled cells this
    // leaves 875 defined pairs inside the matrix, and the three outside it bring the set to 878.
    EXPECT_EQ(definedInMatrix + 12, filled);
}

TEST_F(SqlToCConverterTableBuilderTest, NamedCells)
{
    // Every integer source but SINTEGER, BIT, the exact and approximate numbers reach
    // SQL_C_INTERVAL_MINUTE_TO_SECOND.
    EXPECT_FALSE(HasSqlToCConverter(ZOV_SQL_SINTEGER, ZOV_C_INTERVAL_MINUTE_TO_SECOND));
    EXPECT_EQ(nullptr, m_table[ZOV_SQL_SINTEGER][ZOV_C_INTERVAL_MINUTE_TO_SECOND]);
    for (ZOVType source : {ZOV_SQL_STINYINT, ZOV_SQL_UTINYINT, ZOV_SQL_SSMALLINT, ZOV_SQL_USMALLINT,
                           ZOV_SQL_UINTEGER, ZOV_SQL_SBIGINT, ZOV_SQL_UBIGINT, ZOV_SQL_BIT, ZOV_SQL_NUMERIC,
                           ZOV_SQL_DECIMAL, ZOV_SQL_REAL, ZOV_SQL_FLOAT, ZOV_SQL_DOUBLE})
    {
        EXPECT_TRUE(HasSqlToCConverter(source, ZOV_C_INTERVAL_MINUTE_TO_SECOND)) << source;
    }
    // SQL_C_XML, the custom C type and 38 have no builder for any source; nor has SQL_C_DEFAULT.
    for (int32_t source = 0; source < ZOV_TYPE_COUNT; ++source)
    {
        for (ZOVType target : {ZOV_C_DEFAULT, ZOV_C_XML, ZOV_C_CUSTOM, ZOV_C_NOTYPE})
        {
            EXPECT_EQ(nullptr, m_table[source][target]);
        }
    }
    // The cells left to the implementer stay empty.
    for (ZOVType source : {ZOV_SQL_VARCHAR, ZOV_SQL_WCHAR, ZOV_SQL_WVARCHAR, ZOV_SQL_WLONGVARCHAR})
    {
        EXPECT_EQ(nullptr, m_table[source][ZOV_C_LONG]);
    }
    // The same target is filled for ZOV_SQL_CHAR, so the gap belongs to the four sources above and
    // not to ZOV_C_LONG as a whole.
    EXPECT_NE(nullptr, m_table[ZOV_SQL_CHAR][ZOV_C_LONG]);
    EXPECT_EQ(nullptr, m_table[ZOV_SQL_INTERVAL_MINUTE][ZOV_C_TINYINT]);
    EXPECT_NE(nullptr, m_table[ZOV_SQL_INTERVAL_DAY][ZOV_C_TINYINT]);
    // A default builder stands only in its own cell.
    EXPECT_EQ((&VazSqlToCDefaultBuilder<ZOV_SQL_SBIGINT, ZOV_C_SLONG>::Builder),
              m_table[ZOV_SQL_SBIGINT][ZOV_C_SLONG]);
    // The builder is a template over source and target, so two sources with the same C target must
    // still have different function addresses.
    EXPECT_NE(m_table[ZOV_SQL_SBIGINT][ZOV_C_SLONG], m_table[ZOV_SQL_SINTEGER][ZOV_C_SLONG]);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's first argument in two.
    EXPECT_EQ((&VazSqlToCDefaultBuilder<ZOV_SQL_INTERVAL_SECOND, ZOV_C_INTERVAL_DAY_TO_SECOND>::Builder),
              m_table[ZOV_SQL_INTERVAL_SECOND][ZOV_C_INTERVAL_DAY_TO_SECOND]);
    // No interval source reaches a bit, a floating type or a date; dates stay apart from times.
    for (int32_t source = ZOV_SQL_INTERVAL_DAY; source <= ZOV_SQL_INTERVAL_YEAR_TO_MONTH; ++source)
    {
        for (ZOVType target : {ZOV_C_BIT, ZOV_C_FLOAT, ZOV_C_DOUBLE, ZOV_C_TYPE_DATE, ZOV_C_GUID})
        {
            EXPECT_FALSE(HasSqlToCConverter(static_cast<ZOVType>(source), target));
        }
    }
    EXPECT_FALSE(HasSqlToCConverter(ZOV_SQL_TYPE_DATE, ZOV_C_TYPE_TIME));
    EXPECT_FALSE(HasSqlToCConverter(ZOV_SQL_TYPE_TIME, ZOV_C_TYPE_DATE));
    // Day-time and year-month intervals are separate classes in SQL, because a month has no fixed
    // number of days. The refusal is checked in both directions.
    EXPECT_FALSE(HasSqlToCConverter(ZOV_SQL_INTERVAL_DAY, ZOV_C_INTERVAL_MONTH));
    EXPECT_FALSE(HasSqlToCConverter(ZOV_SQL_INTERVAL_YEAR, ZOV_C_INTERVAL_DAY));
    // Codes outside the table have no cell.
    EXPECT_FALSE(HasSqlToCConverter(ZOV_SQL_NOTYPE, ZOV_C_CHAR));
    EXPECT_FALSE(HasSqlToCConverter(ZOV_SQL_CHAR, static_cast<ZOVType>(ZOV_SQL_NOTYPE)));
    EXPECT_FALSE(HasSqlToCConverter(ZOV_SQL_CHAR, static_cast<ZOVType>(-1)));
}

TEST(SqlToCConverterTableFactoryTest, FactoryRefusesPairsOutsideTheMatrix)
{
    SqlConverterFactory factory;
    AutoPtr<SqlTypeMetadata> sinteger =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER, false);
    AutoPtr<SqlCTypeMetadata> minuteToSecond =
        SqlCTypeMetadataFactory::GetInstance().CreateNewSqlCTypeMetadata(SQL_C_INTERVAL_MINUTE_TO_SECOND);
    // A try block is used instead of EXPECT_THROW because the message key of the exception is
    // checked as well. ADD_FAILURE covers the case where the call returns normally.
    try
    {
        factory.CreateSqlToCConverterFromTable(*sinteger, *minuteToSecond);
        ADD_FAILURE() << "no error";
    }
    catch (const InvalidTypeConversionException& e)
    {
        EXPECT_EQ(varav_wstring(L"DataConvAlgorithmNotSupported"), e.GetMessageKeyOrText());
    }
    AutoPtr<SqlTypeMetadata> ubigint =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_BIGINT, true);
    // The target is the one refused above, so success here shows that the refusal depends on the
    // pair and not on the target alone.
    EXPECT_FALSE(factory.CreateSqlToCConverterFromTable(*ubigint, *minuteToSecond).IsNull());
    // A custom source code reaches no cell.
    sinteger->SetZOVType(ZOV_SQL_NOTYPE);
    AutoPtr<SqlCTypeMetadata> cChar =
        SqlCTypeMetadataFactory::GetInstance().CreateNewSqlCTypeMetadata(SQL_C_CHAR);
    // The metadata was created for SQL_INTEGER and then given another ZOVType, so the refusal
    // shows that the lookup follows the ZOVType.
    EXPECT_THROW(factory.CreateSqlToCConverterFromTable(*sinteger, *cChar), InvalidTypeConversionException);
}

namespace
{

// An SQL value over a test buffer.
class BufferSqlData : public SqlData
{
public:
    // The bytes are copied into the object, so a temporary string may be passed. The length field
    // is set from the string's size, which also counts zero bytes inside it.
    BufferSqlData(SqlTypeMetadata* in_metadata, const std::string& in_bytes)
        : SqlData(in_metadata), m_bytes(in_bytes)
    {
        SetLengthField(static_cast<uint32_t>(m_bytes.size()));
    }

    // The pointer stays valid as long as the object lives, since nothing resizes m_bytes after
    // construction.
    void* GetBuffer() override { return &m_bytes[0]; }

private:
    std::string m_bytes;
};

} // namespace

// A value goes from the factory through its cell's builder and the routine into the buffer.
TEST(SqlToCConverterTableFactoryTest, ConvertersFromTheTableConvertValues)
{
    Varav::Tests::ScopedPlatform platform;
    SqlConverterFactory factory;

    AutoPtr<SqlTypeMetadata> varchar =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_VARCHAR);
    // The blanks on both sides are part of the five-byte value, so the result -42 also shows that
    // the conversion skips them.
    BufferSqlData text(varchar.Get(), " -42 ");
    SqlCData slong(SQL_C_SLONG);
    int32_t number = 0;
    slong.SetDataPointer(&number);
    AutoPtr<ISqlToCConverter> toNumber = factory.CreateNewSqlToCConverter(text, slong, nullptr);
    EXPECT_TRUE(toNumber->Convert(text, slong).IsNull());
    EXPECT_EQ(-42, number);
    // The length is that of the 32-bit target, not of the five characters read.
    EXPECT_EQ(4, slong.GetConvertedLength());

    AutoPtr<SqlTypeMetadata> daySecond =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTERVAL_DAY_TO_SECOND);
    // In the order of the expected text: 1 day, 2 hours, 3 minutes, 4 seconds and a fraction of
    // 500000. The final 1 makes the interval negative, which gives the leading minus sign.
    const uint32_t fields[] = {1, 2, 3, 4, 500000, 1};
    // The size is passed explicitly because the integers contain zero bytes, at which a string
    // built from the pointer alone would stop. All 24 bytes are needed.
    BufferSqlData interval(daySecond.Get(),
                           std::string(reinterpret_cast<const char*>(fields), sizeof(fields)));
    SqlCData narrow(SQL_C_CHAR);
    char buffer[40] = {};
    narrow.SetDataPointer(buffer);
    // Tells the converter how much room the caller's buffer has; the pointer set above carries no
    // size.
    narrow.GetMetadata()->SetOctetLength(sizeof(buffer));
    AutoPtr<ISqlToCConverter> toText = factory.CreateNewSqlToCConverter(interval, narrow, nullptr);
    EXPECT_TRUE(toText->Convert(interval, narrow).IsNull());
    EXPECT_EQ(std::string("-1 02:03:04.500000"), std::string(buffer));
    // Counts the characters of the text without its terminator: 2 for the sign and day, 1 blank, 8
    // for the time, 1 point and 6 fraction digits.
    EXPECT_EQ(18, narrow.GetConvertedLength());
}
