// Row comparison of fixed-width keys in place (integers of each width and sign, BIT, REAL,
// FLOAT, DOUBLE, DECIMAL) against the order of the keys' own cell comparators, over random rows with
// NULLs, ties, extremes, negative numbers, -0.0, infinities and NaN, under every NULL collation
// and direction; and the keys that keep comparing through their comparator.

#include "TemporaryTable/BackwardsIntegerProvider.h"

#include "Common/EncodingTestUtils.h"

#include "DSI/DSIBinaryCollation.h"
#include "SQLEngine/Executor/ETree/ICellComparator.h"
#include "SQLEngine/TemporaryTable/ETColumnKey.h"
#include "SQLEngine/TemporaryTable/ETKeySet.h"
#include "SQLEngine/TemporaryTable/ETRowComparator.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace Varav
{
namespace SQLEngine
{
namespace
{

using Support::AutoPtr;
using Support::SharedPtr;

// Rows of two key cells as a row block lays them: the flag byte (0 for NULL) and the value from
// byte 4; the first cell at 0, the second at 48, and a character cell (length at 100, bytes from
// 104) for the mixed key sets.
constexpr uint64_t ROW_SIZE_OF_ROW_COMPARATOR_TEST = 160;
constexpr uint64_t SECOND_CELL_OF_ROW_COMPARATOR_TEST = 48;
constexpr uint64_t TEXT_CELL_OF_ROW_COMPARATOR_TEST = 96;

template <typename T>
std::vector<std::vector<uint8_t>> ValuesAsBytesOfRowComparatorTest(const std::vector<T>& in_values)
{
    std::vector<std::vector<uint8_t>> bytes;
    for (const T value : in_values)
    {
        std::vector<uint8_t> one(sizeof(T));
        std::memcpy(one.data(), &value, sizeof(T));
        bytes.push_back(one);
    }
    return bytes;
}

template <typename T> std::vector<std::vector<uint8_t>> IntegerPoolOfRowComparatorTest()
{
    const T low = std::numeric_limits<T>::min();
    const T high = std::numeric_limits<T>::max();
    return ValuesAsBytesOfRowComparatorTest<T>(
        {low, static_cast<T>(low + 1), static_cast<T>(-1), static_cast<T>(0), static_cast<T>(1),
         static_cast<T>(2), static_cast<T>(high - 1), high, static_cast<T>(100), static_cast<T>(-100)});
}

template <typename F> std::vector<std::vector<uint8_t>> FloatingPoolOfRowComparatorTest()
{
    const F inf = std::numeric_limits<F>::infinity();
    return ValuesAsBytesOfRowComparatorTest<F>(
        {-inf, -std::numeric_limits<F>::max(), static_cast<F>(-2.5), static_cast<F>(-0.0),
         static_cast<F>(0.0), std::numeric_limits<F>::denorm_min(), static_cast<F>(1.0), static_cast<F>(1e30),
         std::numeric_limits<F>::max(), inf, std::numeric_limits<F>::quiet_NaN(),
         -std::numeric_limits<F>::quiet_NaN()});
}

// Exact numerics at several exponents (1 and 1.00 equal), of registers short enough for a key
// code and too long for one, negative values between integers, values beyond 64 bits.
std::vector<std::vector<uint8_t>> ExactPoolOfRowComparatorTest()
{
    const char* texts[] = {"-99999999999999999999999",
                           "-123456789012345678.5",
                           "-2",
                           "-1.5",
                           "-1",
                           "-0.5",
                           "-0.000000000000000000001",
                           "0",
                           "0.25",
                           "1",
                           "1.00",
                           "2.75",
                           "9223372036854775807",
                           "100000000000000000000",
                           "100000000000000000000.5"};
    std::vector<std::vector<uint8_t>> bytes;
    for (const char* text : texts)
    {
        const Support::ZOVExactNumericType value(text, true);
        std::vector<uint8_t> one(sizeof(value));
        std::memcpy(one.data(), static_cast<const void*>(&value), sizeof(value));
        bytes.push_back(one);
    }
    return bytes;
}

struct FixedTypeCaseOfRowComparatorTest
{
    const char* m_name;
    int16_t m_sqlType;
    bool m_isUnsigned;
    ETFixedKeyKind m_kind;
    std::vector<std::vector<uint8_t>> m_pool;
};

std::vector<FixedTypeCaseOfRowComparatorTest> FixedTypeCasesOfRowComparatorTest()
{
    return {
        {"BIT", SQL_BIT, false, ET_KEY_UINT8, ValuesAsBytesOfRowComparatorTest<uint8_t>({0, 1})},
        {"TINYINT", SQL_TINYINT, false, ET_KEY_INT8, IntegerPoolOfRowComparatorTest<int8_t>()},
        {"TINYINT UNSIGNED", SQL_TINYINT, true, ET_KEY_UINT8, IntegerPoolOfRowComparatorTest<uint8_t>()},
        {"SMALLINT", SQL_SMALLINT, false, ET_KEY_INT16, IntegerPoolOfRowComparatorTest<int16_t>()},
        {"SMALLINT UNSIGNED", SQL_SMALLINT, true, ET_KEY_UINT16, IntegerPoolOfRowComparatorTest<uint16_t>()},
        {"INTEGER", SQL_INTEGER, false, ET_KEY_INT32, IntegerPoolOfRowComparatorTest<int32_t>()},
        {"INTEGER UNSIGNED", SQL_INTEGER, true, ET_KEY_UINT32, IntegerPoolOfRowComparatorTest<uint32_t>()},
        {"BIGINT", SQL_BIGINT, false, ET_KEY_INT64, IntegerPoolOfRowComparatorTest<int64_t>()},
        {"BIGINT UNSIGNED", SQL_BIGINT, true, ET_KEY_UINT64, IntegerPoolOfRowComparatorTest<uint64_t>()},
        {"REAL", SQL_REAL, false, ET_KEY_FLOAT, FloatingPoolOfRowComparatorTest<float>()},
        {"FLOAT", SQL_FLOAT, false, ET_KEY_DOUBLE, FloatingPoolOfRowComparatorTest<double>()},
        {"DOUBLE", SQL_DOUBLE, false, ET_KEY_DOUBLE, FloatingPoolOfRowComparatorTest<double>()},
        {"DECIMAL", SQL_DECIMAL, false, ET_KEY_EXACT_NUMERIC, ExactPoolOfRowComparatorTest()},
    };
}

// Random rows whose two fixed cells take values of the pool, NULL about one time in five.
std::vector<uint8_t> RandomRowsOfRowComparatorTest(const std::vector<std::vector<uint8_t>>& in_pool,
                                                   size_t in_rows, std::mt19937& io_random)
{
    std::vector<uint8_t> bytes(in_rows * ROW_SIZE_OF_ROW_COMPARATOR_TEST, 0);
    std::uniform_int_distribution<size_t> pick(0, in_pool.size() + 1);
    for (size_t row = 0; row < in_rows; ++row)
    {
        for (const uint64_t cell : {uint64_t(0), SECOND_CELL_OF_ROW_COMPARATOR_TEST})
        {
            const size_t chosen = pick(io_random);
            if (chosen >= in_pool.size())
            {
                continue;
            }
            uint8_t* target = bytes.data() + row * ROW_SIZE_OF_ROW_COMPARATOR_TEST + cell;
            target[0] = 1;
            std::memcpy(target + 4, in_pool[chosen].data(), in_pool[chosen].size());
        }
    }
    return bytes;
}

int SignOfRowComparatorTest(int32_t in_value)
{
    return (in_value < 0) ? -1 : ((0 < in_value) ? 1 : 0);
}

// The order the keys give through their cell comparators, with the keys' NULL placement and
// direction: what every key compared before fixed-width keys were compared in place.
int CompareByComparatorsOfRowComparatorTest(const ETKeySet& in_keys, const uint8_t* in_left,
                                            const uint8_t* in_right)
{
    for (const ETColumnKey& key : in_keys.GetKeys())
    {
        const uint8_t* left = in_left + key.m_columnOffset;
        const uint8_t* right = in_right + key.m_columnOffset;
        const bool leftNull = (0 == left[0]);
        const bool rightNull = (0 == right[0]);
        if (leftNull && rightNull)
        {
            continue;
        }
        if (leftNull != rightNull)
        {
            return (leftNull == key.m_isNullFirst) ? -1 : 1;
        }
        int32_t result = 0;
        if (key.m_hasLength)
        {
            uint32_t leftLength = 0;
            uint32_t rightLength = 0;
            std::memcpy(&leftLength, left + 4, sizeof(leftLength));
            std::memcpy(&rightLength, right + 4, sizeof(rightLength));
            result = key.m_comparator->Compare(left + 8, leftLength, right + 8, rightLength);
        }
        else
        {
            result = key.m_comparator->Compare(left + 4, 0, right + 4, 0);
        }
        if (0 != result)
        {
            return key.m_isAscending ? SignOfRowComparatorTest(result) : -SignOfRowComparatorTest(result);
        }
    }
    return 0;
}

// Compares every pair of the rows both ways: CompareRows, operator() and AreEqual agree with
// the comparators' order, and a smaller leading key code (where the first key has one) means a
// row strictly before.
void ExpectSameOrderOfRowComparatorTest(const ETKeySet& in_keys, const std::vector<uint8_t>& in_rows)
{
    ETRowComparator comparator(in_keys);
    comparator.m_leftBase = in_rows.data();
    comparator.m_rightBase = in_rows.data();
    const uint64_t size = ROW_SIZE_OF_ROW_COMPARATOR_TEST;
    const size_t rows = in_rows.size() / size;
    const bool hasCode = comparator.HasLeadingKeyCode();
    for (size_t i = 0; i < rows; ++i)
    {
        for (size_t j = 0; j < rows; ++j)
        {
            const uint8_t* left = in_rows.data() + i * size;
            const uint8_t* right = in_rows.data() + j * size;
            const int expected = (i == j) ? 0 : CompareByComparatorsOfRowComparatorTest(in_keys, left, right);
            ASSERT_EQ(expected, SignOfRowComparatorTest(comparator.CompareRows(left, right)))
                << "rows " << i << " and " << j;
            ASSERT_EQ(expected < 0, comparator(i * size, j * size)) << "rows " << i << ", " << j;
            ASSERT_EQ(0 == expected, comparator.AreEqual(i * size, j * size)) << "rows " << i << " and " << j;
            uint64_t leftCode = 0;
            uint64_t rightCode = 0;
            if (hasCode && comparator.GetLeadingKeyCode(left, leftCode) &&
                comparator.GetLeadingKeyCode(right, rightCode) && (leftCode < rightCode))
            {
                ASSERT_EQ(-1, expected) << "codes of rows " << i << " and " << j;
            }
        }
    }
}

TEST(ETRowComparatorTest, FixedWidthKeysOrderAsTheirComparatorsOnRandomRows)
{
    std::mt19937 random(20261215);
    for (const FixedTypeCaseOfRowComparatorTest& type : FixedTypeCasesOfRowComparatorTest())
    {
        AutoPtr<Support::SqlTypeMetadata> metadata =
            Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(type.m_sqlType,
                                                                                    type.m_isUnsigned);
        const std::vector<uint8_t> rows = RandomRowsOfRowComparatorTest(type.m_pool, 48, random);
        for (const uint32_t nullCollation : {0u, 1u, 2u, 4u})
        {
            for (const bool firstAscending : {true, false})
            {
                for (const bool secondAscending : {true, false})
                {
                    SCOPED_TRACE(std::string(type.m_name) + ", NULL collation " +
                                 std::to_string(nullCollation) + (firstAscending ? ", ASC" : ", DESC") +
                                 (secondAscending ? " ASC" : " DESC"));
                    ETKeySet keys(
                        std::vector<ETColumnKeyInfo>{
                            ETColumnKeyInfo(0, metadata.Get(), SharedPtr<DSI::ICollation>(), firstAscending),
                            ETColumnKeyInfo(SECOND_CELL_OF_ROW_COMPARATOR_TEST, metadata.Get(),
                                            SharedPtr<DSI::ICollation>(), secondAscending)},
                        nullptr, nullCollation);
                    for (const ETColumnKey& key : keys.GetKeys())
                    {
                        ASSERT_EQ(type.m_kind, key.m_fixedKind);
                    }
                    ASSERT_TRUE(ETRowComparator(keys).HasLeadingKeyCode());
                    ExpectSameOrderOfRowComparatorTest(keys, rows);
                }
            }
        }
    }
}

// A small value table of DOUBLE keys whose order is spelled out: -0.0 equals 0.0, NaN (of
// either sign) is above +infinity and equal to any NaN.
TEST(ETRowComparatorTest, DoubleKeysPlaceNaNAboveInfinityAndEqualZeros)
{
    AutoPtr<Support::SqlTypeMetadata> metadata =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_DOUBLE);
    ETKeySet keys(
        std::vector<ETColumnKeyInfo>{ETColumnKeyInfo(0, metadata.Get(), SharedPtr<DSI::ICollation>(), true)},
        nullptr, 1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double m_left;
        double m_right;
        int m_expected;
    };
    const Case cases[] = {
        {-0.0, 0.0, 0},     {0.0, -0.0, 0},  {inf, nan, -1}, {nan, inf, 1}, {nan, -nan, 0},
        {-inf, -1e308, -1}, {-1.0, 1.0, -1}, {1.0, -1.0, 1}, {nan, nan, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_left) + " against " + std::to_string(c.m_right));
        uint8_t left[16] = {1};
        uint8_t right[16] = {1};
        std::memcpy(left + 4, &c.m_left, sizeof(double));
        std::memcpy(right + 4, &c.m_right, sizeof(double));
        ETRowComparator comparator(keys);
        EXPECT_EQ(c.m_expected, SignOfRowComparatorTest(comparator.CompareRows(left, right)));
    }
}

// A fixed key before a character key: ties in the fixed key go on to the character key, which
// still compares through the collation (trailing blanks ignored).
TEST(ETRowComparatorTest, AFixedKeyFollowedByACharacterKeyBreaksTiesByTheText)
{
    AutoPtr<Support::SqlTypeMetadata> integer =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER);
    AutoPtr<Support::SqlTypeMetadata> varchar =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_VARCHAR);
    varchar->SetEncoding(Support::ENC_UTF8);
    SharedPtr<DSI::ICollation> collation(new DSI::DSIBinaryCollation());
    ETKeySet keys(
        std::vector<ETColumnKeyInfo>{
            ETColumnKeyInfo(0, integer.Get(), SharedPtr<DSI::ICollation>(), false),
            ETColumnKeyInfo(TEXT_CELL_OF_ROW_COMPARATOR_TEST, varchar.Get(), collation, true)},
        nullptr, 1);
    ASSERT_EQ(ET_KEY_INT32, keys.GetKeys()[0].m_fixedKind);
    ASSERT_EQ(ET_KEY_BY_COMPARATOR, keys.GetKeys()[1].m_fixedKind);

    std::mt19937 random(7);
    const char* texts[] = {"a", "a  ", "b", "", "ab", nullptr};
    std::vector<uint8_t> rows =
        RandomRowsOfRowComparatorTest(IntegerPoolOfRowComparatorTest<int32_t>(), 40, random);
    std::uniform_int_distribution<size_t> pick(0, sizeof(texts) / sizeof(texts[0]) - 1);
    for (size_t row = 0; row < 40; ++row)
    {
        const char* text = texts[pick(random)];
        uint8_t* cell =
            rows.data() + row * ROW_SIZE_OF_ROW_COMPARATOR_TEST + TEXT_CELL_OF_ROW_COMPARATOR_TEST;
        if (nullptr != text)
        {
            const uint32_t length = static_cast<uint32_t>(std::strlen(text));
            cell[0] = 1;
            std::memcpy(cell + 4, &length, sizeof(length));
            std::memcpy(cell + 8, text, length);
        }
    }
    ExpectSameOrderOfRowComparatorTest(keys, rows);
}

// UTF-16LE bytes of the UTF-8 text.
std::string Utf16LEOfRowComparatorTest(const std::string& in_text)
{
    return Tests::Encode(in_text, Support::ENC_UTF16_LE);
}

// A row whose text cell holds the bytes (or NULL).
void SetTextOfRowComparatorTest(uint8_t* io_row, const std::string* in_text)
{
    uint8_t* cell = io_row + TEXT_CELL_OF_ROW_COMPARATOR_TEST;
    if (nullptr == in_text)
    {
        cell[0] = 0;
        return;
    }
    const uint32_t length = static_cast<uint32_t>(in_text->size());
    cell[0] = 1;
    std::memcpy(cell + 4, &length, sizeof(length));
    std::memcpy(cell + 8, in_text->data(), length);
}

// A character first key of the binary collation, narrow (UTF-8) and wide (UTF-16LE): texts with
// trailing blanks and tabs (equal to the text without them), shared starts longer than eight
// bytes (four UTF-16 units), bytes 0 and 1 at the end, the empty text and NULLs; wide texts whose
// code units order otherwise than their bytes ('b' and U+0101) and than their code points (U+FF3A
// and U+1F600, a surrogate pair), in either direction under every NULL collation; its key codes
// never contradict the collator, which orders by code point.
TEST(ETRowComparatorTest, BinaryCollationTextKeysOrderAsTheirCollator)
{
    struct TextsOfEncoding
    {
        Support::EncodingType m_encoding;
        int16_t m_sqlType;
        std::vector<std::string> m_texts;
    };
    const TextsOfEncoding encodings[] = {
        {Support::ENC_UTF8,
         SQL_VARCHAR,
         {"", "a", "a ", "a\t", "a \t ", std::string("a\0", 2), "a\x01", "ab", "abcdefgh", "abcdefgh ",
          "abcdefghi", "abcdefgha", "abcdefg", "abcdefg\xff", "\xc3\xa9t\xc3\xa9", "Z", " a"}},
        {Support::ENC_UTF16_LE,
         SQL_WVARCHAR,
         {Utf16LEOfRowComparatorTest(""), Utf16LEOfRowComparatorTest("b"),
          Utf16LEOfRowComparatorTest("\u0101"), Utf16LEOfRowComparatorTest("Z \t"),
          Utf16LEOfRowComparatorTest("\u4E2D"), Utf16LEOfRowComparatorTest("\uFF3A"),
          Utf16LEOfRowComparatorTest("\U0001F600"), Utf16LEOfRowComparatorTest("\U0001D11E "),
          Utf16LEOfRowComparatorTest("aaaa"), Utf16LEOfRowComparatorTest("aaaa\uFF3A"),
          Utf16LEOfRowComparatorTest("aaaa\U0001F600"), Utf16LEOfRowComparatorTest("aa\uFFFD"),
          Utf16LEOfRowComparatorTest("aa\U00010000"), Utf16LEOfRowComparatorTest("aa\uD7FF"),
          Utf16LEOfRowComparatorTest("aaa\uE000"), Utf16LEOfRowComparatorTest("aaa\U0010FFFF"),
          Utf16LEOfRowComparatorTest(std::string("a\0", 2))}},
    };
    for (const TextsOfEncoding& encoding : encodings)
    {
        SCOPED_TRACE("encoding " + std::to_string(encoding.m_encoding));
        AutoPtr<Support::SqlTypeMetadata> type =
            Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(encoding.m_sqlType);
        type->SetEncoding(encoding.m_encoding);
        SharedPtr<DSI::ICollation> collation(new DSI::DSIBinaryCollation());
        std::mt19937 random(11);
        std::uniform_int_distribution<size_t> pick(0, encoding.m_texts.size());
        std::vector<uint8_t> rows(40 * ROW_SIZE_OF_ROW_COMPARATOR_TEST, 0);
        for (size_t row = 0; row < 40; ++row)
        {
            const size_t chosen = pick(random);
            const std::string* text =
                (chosen == encoding.m_texts.size()) ? nullptr : &encoding.m_texts[chosen];
            SetTextOfRowComparatorTest(rows.data() + row * ROW_SIZE_OF_ROW_COMPARATOR_TEST, text);
        }
        for (const uint32_t nullCollation : {0u, 1u, 2u, 4u})
        {
            for (const bool ascending : {true, false})
            {
                SCOPED_TRACE("NULL collation " + std::to_string(nullCollation) +
                             (ascending ? ", ASC" : ", DESC"));
                ETKeySet keys(std::vector<ETColumnKeyInfo>{ETColumnKeyInfo(TEXT_CELL_OF_ROW_COMPARATOR_TEST,
                                                                           type.Get(), collation, ascending)},
                              nullptr, nullCollation);
                ASSERT_NE(nullptr, keys.GetLeadingTextTrimmer());
                ExpectSameOrderOfRowComparatorTest(keys, rows);
            }
        }
    }
}

// Wide text keys sort by code point, their leading codes alike: 'b' before U+0101 (whose
// UTF-16LE bytes 01 01 come first), U+FF3A before U+1F600 (whose first code unit D83D comes
// first), four shared code units told apart by the fifth.
TEST(ETRowComparatorTest, WideTextKeysSortByCodePoint)
{
    AutoPtr<Support::SqlTypeMetadata> wvarchar =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_WVARCHAR);
    wvarchar->SetEncoding(Support::ENC_UTF16_LE);
    SharedPtr<DSI::ICollation> collation(new DSI::DSIBinaryCollation());
    ETKeySet keys(std::vector<ETColumnKeyInfo>{
                      ETColumnKeyInfo(TEXT_CELL_OF_ROW_COMPARATOR_TEST, wvarchar.Get(), collation, true)},
                  nullptr, 1);
    ETRowComparator comparator(keys);
    ASSERT_TRUE(comparator.HasLeadingKeyCode());
    struct Case
    {
        const char* m_name;
        std::string m_first;
        std::string m_second;
        bool m_codesDiffer;
    };
    const Case cases[] = {
        {"b, U+0101", "b", "\u0101", true},
        {"Z, U+4E2D", "Z", "\u4E2D", true},
        {"U+FF3A, U+1F600", "\uFF3A", "\U0001F600", true},
        {"U+E000, U+10000", "\uE000", "\U00010000", true},
        {"a U+FFFF, a U+1D11E", "a\uFFFF", "a\U0001D11E", true},
        {"aaaa U+FF3A, aaaa U+1F600", "aaaa\uFF3A", "aaaa\U0001F600", false},
        {"aaaa, aaaa U+FF3A", "aaaa", "aaaa\uFF3A", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        const std::string first = Utf16LEOfRowComparatorTest(c.m_first);
        const std::string second = Utf16LEOfRowComparatorTest(c.m_second);
        std::vector<uint8_t> rows(2 * ROW_SIZE_OF_ROW_COMPARATOR_TEST, 0);
        SetTextOfRowComparatorTest(rows.data(), &first);
        SetTextOfRowComparatorTest(rows.data() + ROW_SIZE_OF_ROW_COMPARATOR_TEST, &second);
        const uint8_t* firstRow = rows.data();
        const uint8_t* secondRow = rows.data() + ROW_SIZE_OF_ROW_COMPARATOR_TEST;
        EXPECT_GT(0, comparator.CompareRows(firstRow, secondRow));
        EXPECT_LT(0, comparator.CompareRows(secondRow, firstRow));
        uint64_t firstCode = 0;
        uint64_t secondCode = 0;
        ASSERT_TRUE(comparator.GetLeadingKeyCode(firstRow, firstCode));
        ASSERT_TRUE(comparator.GetLeadingKeyCode(secondRow, secondCode));
        if (c.m_codesDiffer)
        {
            EXPECT_LT(firstCode, secondCode);
        }
        else
        {
            EXPECT_EQ(firstCode, secondCode);
        }
    }
}

using ::Varav::Tests::BackwardsProvider;

// A data engine's own comparator for INTEGER keeps deciding the order: the key is not compared
// in place, and its rows come largest first.
TEST(ETRowComparatorTest, ADataEnginesComparatorIsNotBypassed)
{
    BackwardsProvider provider;
    AutoPtr<Support::SqlTypeMetadata> integer =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER);
    ETKeySet keys(
        std::vector<ETColumnKeyInfo>{ETColumnKeyInfo(0, integer.Get(), SharedPtr<DSI::ICollation>(), true)},
        &provider, 1);
    ASSERT_EQ(ET_KEY_BY_COMPARATOR, keys.GetKeys()[0].m_fixedKind);
    EXPECT_FALSE(ETRowComparator(keys).HasLeadingKeyCode());
    uint8_t one[16] = {1};
    uint8_t two[16] = {1};
    const int32_t values[] = {1, 2};
    std::memcpy(one + 4, &values[0], sizeof(int32_t));
    std::memcpy(two + 4, &values[1], sizeof(int32_t));
    ETRowComparator comparator(keys);
    EXPECT_LT(0, comparator.CompareRows(one, two));
}

} // namespace
} // namespace SQLEngine
} // namespace Varav
