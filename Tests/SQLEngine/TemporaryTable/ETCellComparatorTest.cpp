// The engine's cell comparators: the typed ones by SQL type and sign, NaN's single place above
// every number, binary and collated character values, the data engine's own comparators and
// the refusals.

#include "DSI/DSIBinaryCollation.h"
#include "DSI/DSIBinaryCollator.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/TemporaryTable/ETBinaryCellComparator.h"
#include "SQLEngine/TemporaryTable/ETCellComparatorT.h"
#include "SQLEngine/TemporaryTable/ETCharCellComparator.h"
#include "SQLEngine/TemporaryTable/ETKeySet.h"
#include "SQLEngine/TemporaryTable/ETTrimCharCellComparator.h"
#include "Support/ErrorException.h"
#include "Support/SQLState.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace Varav
{
namespace SQLEngine
{
namespace
{

using Support::AutoPtr;

// Copies the object representation of a value to offset 1 of the buffer, so callers must read from
// data() + 1. T decides the width and must be trivially copyable in practice, as memcpy runs no
// constructor.
template <typename T> std::vector<unsigned char> BytesOf(T in_value)
{
    std::vector<unsigned char> bytes(sizeof(T) + 1);
    // One byte in front: the comparator must not need aligned values.
    std::memcpy(bytes.data() + 1, &in_value, sizeof(T));
    return bytes;
}

// Runs one comparison through the comparator chosen for the SQL type and sign. T must have the
// width which that comparator reads, since nothing here checks it: int16_t for SQL_SMALLINT, for
// example. T is deduced from the arguments unless the caller names it.
template <typename T> int32_t CompareTyped(int16_t in_sqlType, bool in_isUnsigned, T in_left, T in_right)
{
    AutoPtr<ICellComparator> comparator = MakeTypedCellComparator(in_sqlType, in_isUnsigned);
    EXPECT_FALSE(comparator.IsNull());
    if (comparator.IsNull())
    {
        // ASSERT macros can't be used in a function that returns a value, hence the early return.
        // Sign() turns 99 into 1, which some rows expect, so it is the EXPECT_FALSE above that
        // fails the test.
        return 99;
    }
    const std::vector<unsigned char> left = BytesOf(in_left);
    const std::vector<unsigned char> right = BytesOf(in_right);
    // Both lengths are 0: a typed comparator has to take the width from its type, not from the
    // length arguments.
    return comparator->Compare(left.data() + 1, 0, right.data() + 1, 0);
}

// Reduces a result to -1, 0 or 1, so that tests using it depend on the direction and not the
// magnitude: 5 gives 1 - 0 = 1, -5 gives 0 - 1 = -1.
int32_t Sign(int32_t in_value)
{
    return (in_value > 0) - (in_value < 0);
}

TEST(ETCellComparatorTest, IntegersCompareByTheirTypeAndSign)
{
    struct Case
    {
        const char* name;
        int32_t result;
    };
    // Rows where left sorts first are negated, so a correct result is 1 in each row. The values
    // change order if read with the wrong sign: 0xFFFFFFFF would be -1, BIT 0x80 would be -128,
    // and SMALLINT -300 would be 65236. INT64_MIN against INT64_MAX also catches a comparator that
    // subtracts, as the wrapped difference is +1.
    const Case cases[] = {
        {"unsigned INTEGER max after 1", Sign(CompareTyped<uint32_t>(SQL_INTEGER, true, 0xFFFFFFFFu, 1u))},
        {"signed INTEGER -1 before 1", -Sign(CompareTyped<int32_t>(SQL_INTEGER, false, -1, 1))},
        {"signed TINYINT -1 before 1", -Sign(CompareTyped<int8_t>(SQL_TINYINT, false, -1, 1))},
        {"unsigned TINYINT 255 after 1", Sign(CompareTyped<uint8_t>(SQL_TINYINT, true, 255, 1))},
        {"BIT compares unsigned even when signed", Sign(CompareTyped<uint8_t>(SQL_BIT, false, 0x80, 1))},
        {"signed SMALLINT", -Sign(CompareTyped<int16_t>(SQL_SMALLINT, false, -300, 2))},
        {"unsigned SMALLINT", Sign(CompareTyped<uint16_t>(SQL_SMALLINT, true, 0xFFFF, 2))},
        {"signed BIGINT", -Sign(CompareTyped<int64_t>(SQL_BIGINT, false, INT64_MIN, INT64_MAX))},
        {"unsigned BIGINT", Sign(CompareTyped<uint64_t>(SQL_BIGINT, true, UINT64_MAX, 1))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(1, c.result);
    }
    EXPECT_EQ(0, CompareTyped<int32_t>(SQL_INTEGER, false, 7, 7));
}

TEST(ETCellComparatorTest, NaNHasOnePlaceAboveEveryNumber)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double left;
        double right;
        int32_t expected;
        // 1e20 + 16384 is 1e20 as a float.
        int32_t realExpected;
    };
    // Plain < and > are both false against NaN, which would make it equal to everything. The 1e20
    // pair are neighbouring doubles, 16384 apart. The 1e-20 pair differ by less than 1, so a
    // difference cut to an integer would wrongly give 0.
    const Case cases[] = {
        {nan, nan, 0, 0},    {nan, 1.0, 1, 1},  {1.0, nan, -1, -1},          {nan, inf, 1, 1},
        {-inf, nan, -1, -1}, {0.0, -0.0, 0, 0}, {1e20, 1e20 + 16384, -1, 0}, {1e-20, 2e-20, -1, -1},
        {-1.5, 2.5, -1, -1}, {3.0, 3.0, 0, 0},
    };
    for (const Case& c : cases)
    {
        // std::to_string prints six decimals, so the 1e-20 row is traced as "0.000000 vs
        // 0.000000".
        SCOPED_TRACE(std::to_string(c.left) + " vs " + std::to_string(c.right));
        EXPECT_EQ(c.expected, Sign(CompareTyped<double>(SQL_DOUBLE, false, c.left, c.right)));
        // SQL_FLOAT is double precision in ODBC, so it shares the double's expectations; only
        // SQL_REAL reads four bytes.
        EXPECT_EQ(c.expected, Sign(CompareTyped<double>(SQL_FLOAT, false, c.left, c.right)));
        EXPECT_EQ(c.realExpected, Sign(CompareTyped<float>(SQL_REAL, false, static_cast<float>(c.left),
                                                           static_cast<float>(c.right))))
            << "REAL";
    }
}

// std::sort has undefined behaviour without a strict weak order. Were NaN equal to every number, 1
// and 2 would both be equivalent to NaN yet not to each other.
TEST(ETCellComparatorTest, NaNKeysGiveAStrictWeakOrderToSortWith)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    AutoPtr<ICellComparator> comparator = MakeTypedCellComparator(SQL_DOUBLE, false);
    std::vector<double> values;
    for (int i = 0; i < 200; ++i)
    {
        // Every third value is NaN, scattered among numbers from -50 to 50. Numbers repeat too: i
        // = 2 and i = 103 both give 74 - 50 = 24.
        values.push_back((0 == i % 3) ? nan : static_cast<double>((i * 37) % 101) - 50.0);
    }
    auto less = [&comparator](double in_left, double in_right)
    {
        return comparator->Compare(reinterpret_cast<const unsigned char*>(&in_left), 8,
                                   reinterpret_cast<const unsigned char*>(&in_right), 8) < 0;
    };
    std::sort(values.begin(), values.end(), less);
    // This uses the same order as the sort, so it can't show where NaN belongs; the checks below
    // do that.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end(), less));
    const auto firstNaN = std::find_if(values.begin(), values.end(), [](double v) { return std::isnan(v); });
    ASSERT_NE(values.end(), firstNaN);
    // i = 0, 3, ..., 198 makes 67 NaNs. Together with the all_of check, this proves that they form
    // one unbroken run at the end.
    EXPECT_EQ(67, values.end() - firstNaN);
    EXPECT_TRUE(std::all_of(firstNaN, values.end(), [](double v) { return std::isnan(v); }));
}

TEST(ETCellComparatorTest, ExactNumericsCompareByValue)
{
    Support::ZOVExactNumericType small(1);
    Support::ZOVExactNumericType large(1000);
    // T is deduced as ZOVExactNumericType, so the comparator gets the object's own bytes. These
    // results are checked without Sign(), so they must be exactly -1, 0 or 1.
    EXPECT_EQ(-1, CompareTyped(SQL_NUMERIC, false, small, large));
    EXPECT_EQ(1, CompareTyped(SQL_DECIMAL, false, large, small));
    EXPECT_EQ(0, CompareTyped(SQL_DECIMAL, false, large, large));
}

TEST(ETCellComparatorTest, BinaryValuesCompareAsUnsignedBytesShorterFirst)
{
    struct Case
    {
        std::string left;
        std::string right;
        int32_t expected;
    };
    // "\x80" against "\x7f" fails if bytes are read as signed char, -128 against 127. "ab" against
    // "abc" is settled by length only because the shared bytes match, while "abd" against "abc" is
    // settled by the third byte.
    const Case cases[] = {
        {"", "", 0},       {"", "a", -1},     {"\x80", "\x7f", 1},
        {"ab", "abc", -1}, {"abd", "abc", 1}, {"ab", "ab", 0},
    };
    ETBinaryCellComparator comparator;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.left + " vs " + c.right);
        EXPECT_EQ(c.expected, Sign(comparator.Compare(reinterpret_cast<const unsigned char*>(c.left.data()),
                                                      static_cast<uint32_t>(c.left.size()),
                                                      reinterpret_cast<const unsigned char*>(c.right.data()),
                                                      static_cast<uint32_t>(c.right.size()))));
    }
}

TEST(ETCellComparatorTest, CharacterValuesCompareThroughTheCollator)
{
    DSI::DSIBinaryCollation collation;
    ETCharCellComparator plain(collation.CreateCollator(Support::ENC_UTF8));
    ETTrimCharCellComparator trimming(collation.CreateCollator(Support::ENC_UTF8), Support::ENC_UTF8);
    struct Case
    {
        std::string left;
        std::string right;
        int32_t expected;
    };
    // Trailing spaces don't count even for the plain comparator, and "b" after "abc" shows that
    // content decides before length.
    const Case cases[] = {{"abc", "abc  ", 0}, {"abc", "abd", -1}, {"b", "abc", 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.left + " vs " + c.right);
        const unsigned char* left = reinterpret_cast<const unsigned char*>(c.left.data());
        const unsigned char* right = reinterpret_cast<const unsigned char*>(c.right.data());
        const uint32_t leftLength = static_cast<uint32_t>(c.left.size());
        const uint32_t rightLength = static_cast<uint32_t>(c.right.size());
        EXPECT_EQ(c.expected, Sign(plain.Compare(left, leftLength, right, rightLength)));
        EXPECT_EQ(c.expected, Sign(trimming.Compare(left, leftLength, right, rightLength)));
    }
}

TEST(ETCellComparatorTest, ANullCollatorIsRefused)
{
    // The refusal comes from the constructor, so a comparator without a collator never gets as far
    // as Compare.
    EXPECT_THROW(ETCharCellComparator(AutoPtr<DSI::ICollator>()), Support::ErrorException);
    EXPECT_THROW(ETTrimCharCellComparator(AutoPtr<DSI::ICollator>(), Support::ENC_UTF8),
                 Support::ErrorException);
}

TEST(ETCellComparatorTest, TypesWithoutComparatorAreRefusedAsInvalidSqlDataType)
{
    AutoPtr<Support::SqlTypeMetadata> type =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER);
    // The metadata is created for a valid type and only then changed to 0, so the refusal under
    // test comes from choosing the comparator and not from the metadata factory.
    type->SetSqlType(0);
    // The typed factory reports an unknown type with a null pointer, while CreateCellComparator
    // below reports it with an exception.
    EXPECT_TRUE(MakeTypedCellComparator(0, false).IsNull());
    try
    {
        ETKeySet::CreateCellComparator(*type, nullptr, nullptr);
        FAIL() << "no comparator for type 0";
    }
    catch (const SESqlErrorException& e)
    {
        // Checks the message key and the SQLSTATE separately, as a caller may rely on either;
        // HY004 is ODBC's state for an invalid SQL data type.
        EXPECT_EQ("InvalidSqlDataType", e.GetMessageKeyOrText().GetAsUTF8());
        EXPECT_EQ("HY004", std::string(Support::SQLState(e.GetStateKey()).c_str()));
    }
}

} // namespace
} // namespace SQLEngine
} // namespace Varav
