// Key sets and row comparison over rows laid out as the row store lays them: NULL placement
// for each NULL-collation code and direction, key significance, equality for DISTINCT, a data
// engine's own comparator, and the refusals.

#include "TemporaryTable/BackwardsIntegerProvider.h"

#include "DSI/DSIBinaryCollation.h"
#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
#include "SQLEngine/DSIExt/ICellComparatorFactory.h"
#include "SQLEngine/TemporaryTable/ETKeySet.h"
#include "SQLEngine/TemporaryTable/ETRowComparator.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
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

// Rows of two INTEGER cells (offsets 0 and 8) and one VARCHAR(8) cell (offset 16) in one
// buffer, as a row block holds them: flag byte, then the value from byte 4 (a length at byte 4
// and the bytes from byte 8 for the character cell).
class KeyRows
{
public:
    // The character cell starts at byte 16 and its bytes at 24, so 32 leaves room for exactly
    // eight of them.
    static constexpr uint64_t ROW_SIZE = 32;

    // NULL_INT for a NULL.
    static constexpr int32_t NULL_INT = INT32_MIN;

    // Returns the row's byte offset rather than a pointer, because a later Add may move the buffer
    // while offsets stay good. These offsets are also what the comparator takes as its operands.
    uint64_t Add(int32_t in_first, int32_t in_second, const char* in_text = nullptr)
    {
        const uint64_t offset = m_bytes.size();
        // The zero fill makes each cell start as NULL, since a flag byte of 0 means NULL; the code
        // below sets a flag only where there is a value.
        m_bytes.resize(offset + ROW_SIZE, 0);
        uint8_t* row = m_bytes.data() + offset;
        const int32_t values[] = {in_first, in_second};
        for (int i = 0; i < 2; ++i)
        {
            if (NULL_INT != values[i])
            {
                row[8 * i] = 1;
                std::memcpy(row + 8 * i + 4, &values[i], sizeof(int32_t));
            }
        }
        if (nullptr != in_text)
        {
            // The text may hold at most 8 bytes, since it is copied to byte 24 of a 32-byte row.
            // The longest one used here, "abc" with two spaces, takes 5.
            const uint32_t length = static_cast<uint32_t>(std::strlen(in_text));
            row[16] = 1;
            std::memcpy(row + 20, &length, sizeof(length));
            std::memcpy(row + 24, in_text, length);
        }
        return offset;
    }

    // Take this after the last Add: growing the vector can move its storage and leave an earlier
    // pointer dangling.
    const uint8_t* Base() const { return m_bytes.data(); }

private:
    std::vector<uint8_t> m_bytes;
};

class ETKeySetTest : public ::testing::Test
{
protected:
    ETKeySetTest()
        : m_integer(Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER)),
          m_varchar(Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_VARCHAR)),
          m_collation(new DSI::DSIBinaryCollation())
    {
        m_varchar->SetEncoding(Support::ENC_UTF8);
    }

    // The offsets in these three helpers must match the cells that KeyRows::Add writes: 0 and 8
    // for the integers, 16 for the text. The metadata is passed as a raw pointer that the fixture
    // goes on owning.
    ETColumnKeyInfo First(bool in_isAscending = true)
    {
        return ETColumnKeyInfo(0, m_integer.Get(), SharedPtr<DSI::ICollation>(), in_isAscending);
    }
    ETColumnKeyInfo Second(bool in_isAscending = true)
    {
        return ETColumnKeyInfo(8, m_integer.Get(), SharedPtr<DSI::ICollation>(), in_isAscending);
    }
    // Unlike the integer keys, which pass an empty collation pointer, this key carries the
    // fixture's binary collation.
    ETColumnKeyInfo Text(bool in_isAscending = true)
    {
        return ETColumnKeyInfo(16, m_varchar.Get(), m_collation, in_isAscending);
    }

    // The first-key values of the rows in the comparator's order (NULL_INT for NULL).
    std::vector<int32_t> Sorted(const ETKeySet& in_keys, const std::vector<int32_t>& in_values)
    {
        KeyRows rows;
        std::vector<uint64_t> offsets;
        for (int32_t value : in_values)
        {
            offsets.push_back(rows.Add(value, 0));
        }
        ETRowComparator comparator(in_keys);
        // Both sides read from the same buffer, and the bases are set only once all rows are in,
        // when the buffer no longer moves.
        comparator.m_leftBase = rows.Base();
        comparator.m_rightBase = rows.Base();
        // std::sort takes its comparator by value and may copy it freely; std::ref makes each copy
        // refer to this one object and the bases set on it.
        std::sort(offsets.begin(), offsets.end(), std::ref(comparator));
        std::vector<int32_t> result;
        for (uint64_t offset : offsets)
        {
            const uint8_t* row = rows.Base() + offset;
            int32_t value = KeyRows::NULL_INT;
            // A NULL cell is recognized by its flag alone, so its value bytes are not read and the
            // NULL_INT set above stands.
            if (0 != row[0])
            {
                std::memcpy(&value, row + 4, sizeof(value));
            }
            result.push_back(value);
        }
        return result;
    }

    AutoPtr<Support::SqlTypeMetadata> m_integer;
    AutoPtr<Support::SqlTypeMetadata> m_varchar;
    SharedPtr<DSI::ICollation> m_collation;
};

TEST_F(ETKeySetTest, NullPlacementFollowsTheNullCollationAndDirection)
{
    const int32_t N = KeyRows::NULL_INT;
    struct Case
    {
        uint32_t code;
        bool ascending;
        std::vector<int32_t> expected;
    };
    // With code 0 a NULL ranks above the values, so it comes last ascending and first descending;
    // with code 1 it ranks below them, so the reverse holds. Codes 2 and 4 ignore the direction: 2
    // puts the NULL first and 4 puts it last both ways, while the values 1 and 2 still follow the
    // direction.
    const Case cases[] = {
        {0, true, {1, 2, N}}, {0, false, {N, 2, 1}}, {1, true, {N, 1, 2}}, {1, false, {2, 1, N}},
        {2, true, {N, 1, 2}}, {2, false, {N, 2, 1}}, {4, true, {1, 2, N}}, {4, false, {2, 1, N}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("code " + std::to_string(c.code) + (c.ascending ? " ascending" : " descending"));
        ETKeySet keys(std::vector<ETColumnKeyInfo>{First(c.ascending)}, nullptr, c.code);
        // The input order 2, NULL, 1 matches none of the expected orders, so a sort that moved
        // nothing would fail every case.
        EXPECT_EQ(c.expected, Sorted(keys, {2, N, 1}));
    }
}

TEST_F(ETKeySetTest, TheFirstKeyDecidesBeforeANullInTheSecond)
{
    // Code 1 puts NULLs first in an ascending key, so the second key on its own would place the
    // row (2, NULL) before (1, 5). The first key must settle it as 1 before 2.
    ETKeySet keys(std::vector<ETColumnKeyInfo>{First(), Second()}, nullptr, 1);
    KeyRows rows;
    const uint64_t low = rows.Add(1, 5);
    const uint64_t high = rows.Add(2, KeyRows::NULL_INT);
    ETRowComparator comparator(keys);
    comparator.m_leftBase = rows.Base();
    comparator.m_rightBase = rows.Base();
    EXPECT_TRUE(comparator(low, high));
    EXPECT_FALSE(comparator(high, low));
    EXPECT_FALSE(comparator.AreEqual(low, high));
}

TEST_F(ETKeySetTest, RowsOfNullsAreEqualAndNotBeforeEachOther)
{
    // The second key is descending to show that reversing the direction does not turn a tie of two
    // NULLs into an order. With either row before the other, std::sort would lack the strict weak
    // ordering it requires.
    ETKeySet keys(std::vector<ETColumnKeyInfo>{First(), Second(false)}, nullptr, 0);
    KeyRows rows;
    const uint64_t a = rows.Add(KeyRows::NULL_INT, KeyRows::NULL_INT);
    const uint64_t b = rows.Add(KeyRows::NULL_INT, KeyRows::NULL_INT);
    ETRowComparator comparator(keys);
    comparator.m_leftBase = rows.Base();
    comparator.m_rightBase = rows.Base();
    EXPECT_FALSE(comparator(a, b));
    EXPECT_FALSE(comparator(b, a));
    EXPECT_TRUE(comparator.AreEqual(a, b));
    // A row is not before itself either, which std::sort relies on too.
    EXPECT_FALSE(comparator(a, a));
}

TEST_F(ETKeySetTest, CharacterKeysCompareThroughTheCollation)
{
    ETKeySet keys(std::vector<ETColumnKeyInfo>{Text()}, nullptr, 1);
    KeyRows rows;
    const uint64_t abc = rows.Add(0, 0, "abc");
    const uint64_t padded = rows.Add(0, 0, "abc  ");
    const uint64_t abd = rows.Add(0, 0, "abd");
    ETRowComparator comparator(keys);
    comparator.m_leftBase = rows.Base();
    comparator.m_rightBase = rows.Base();
    // The stored lengths differ, 3 and 5, yet the rows are equal: trailing spaces do not count in
    // this comparison.
    EXPECT_TRUE(comparator.AreEqual(abc, padded));
    EXPECT_TRUE(comparator(abc, abd));
    // The third character decides, 'd' after 'c', whatever padding follows in the shorter-looking
    // value.
    EXPECT_FALSE(comparator(abd, padded));
}

using ::Varav::Tests::BackwardsComparator;
using ::Varav::Tests::BackwardsProvider;

TEST_F(ETKeySetTest, ADataEnginesComparatorReplacesTheBuiltInOneForItsTypeOnly)
{
    BackwardsProvider provider;
    ETKeySet keys(std::vector<ETColumnKeyInfo>{First(), Text()}, &provider, 1);
    // The integer key is ascending, so 3, 2, 1 can only come from the provider's comparator.
    // Sorted adds its rows without text, which leaves the second key NULL in all of them and
    // without influence on the order.
    EXPECT_EQ((std::vector<int32_t>{3, 2, 1}), Sorted(keys, {1, 3, 2}));
    ASSERT_EQ(2u, keys.GetKeys().size());
    // The key set has to release the comparator made for this key, which the flag records.
    EXPECT_TRUE(keys.GetKeys()[0].m_ownsComparator);
    EXPECT_NE(nullptr, dynamic_cast<BackwardsComparator*>(keys.GetKeys()[0].m_comparator));
    // The VARCHAR key was built with the same provider but does not get the backwards comparator.
    EXPECT_EQ(nullptr, dynamic_cast<BackwardsComparator*>(keys.GetKeys()[1].m_comparator));
}

TEST_F(ETKeySetTest, BadKeySetsAreRefused)
{
    // The accepted codes are 0, 1, 2 and 4. They are separate choices and not bits to combine: 3
    // and 5 are refused although they are 1 + 2 and 1 + 4.
    const uint32_t badCodes[] = {3, 5, 100};
    for (uint32_t code : badCodes)
    {
        SCOPED_TRACE(code);
        EXPECT_THROW(ETKeySet(std::vector<ETColumnKeyInfo>{First()}, nullptr, code), Support::ErrorException);
    }
    EXPECT_THROW(ETKeySet(std::vector<ETColumnKeyInfo>{}, nullptr, 1), Support::ErrorException);
    // One default-constructed key is enough to refuse the whole set, even behind a valid one.
    EXPECT_THROW(ETKeySet(std::vector<ETColumnKeyInfo>{First(), ETColumnKeyInfo()}, nullptr, 1),
                 Support::ErrorException);
    EXPECT_THROW(ETColumnKeyInfo(0, nullptr, SharedPtr<DSI::ICollation>(), true), Support::ErrorException);
    EXPECT_THROW(ETColumnKey(0, nullptr, false, false, true, true), Support::ErrorException);
    // The cast gives the null pointer a type, so that the constructor taking a bookmark comparator
    // is the one chosen.
    EXPECT_THROW(ETKeySet(static_cast<IBookmarkComparator*>(nullptr), 0), Support::ErrorException);
}

} // namespace
} // namespace SQLEngine
} // namespace Varav
