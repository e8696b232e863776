// The hash temporary index: which key columns it takes (those whose comparator's equality is
// that of normalised bytes), equality seeks and walks checked against a multimap over many
// seeded key sets with NULL parts, duplicates and removals, values that compare equal with
// other bytes (-0.0 and 0.0, NaNs, trailing blanks), the seeks it refuses, and the memory
// budget, whose refusal ends an insertion with HY013.
#include "TemporaryTable/BackwardsIntegerProvider.h"
#include "TemporaryTable/IndexKeySegments.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/DSIBinaryCollation.h"
#include "DSI/DSIUnicodeCollation.h"
#include "DSI/DSIException.h"
#include "DSI/MemoryManager.h"
#include "SQLEngine/DSIExt/DSIExtIndexKey.h"
#include "SQLEngine/TemporaryTable/Indexes/ETHashIndex.h"
#include "SQLEngine/TemporaryTable/Indexes/ETIndexComparator.h"
#include "Support/InvalidArgumentException.h"
#include "Support/InvalidOperationException.h"
#include "Support/SQLState.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace Varav
{
namespace SQLEngine
{
namespace ETHashIndexTestUnit
{

using Support::AutoPtr;
using Support::SharedPtr;

using Tests::Bytes;
using Tests::Key;
using Tests::kNull;
using Tests::Of;
using Tests::Text;

// How the key columns are described.
enum Description
{
    // The binary collation.
    BINARY,
    // A Unicode collation that ignores case.
    CASE_BLIND,
    // No description: the default collation.
    UNDESCRIBED
};

// Key columns of the given SQL types, binary collation for text unless said otherwise.
class Columns
{
public:
    explicit Columns(const std::vector<int16_t>& in_types, Description in_description = BINARY)
    {
        for (int16_t type : in_types)
        {
            m_types.push_back(Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(type));
            SharedPtr<DSI::ICollation> collation(new DSI::DSIBinaryCollation());
            if (CASE_BLIND == in_description)
            {
                DSI::DSICollatingSequence sequence;
                sequence.m_caseSensitive = false;
                collation = SharedPtr<DSI::ICollation>(new DSI::DSIUnicodeCollation(sequence));
            }
            m_descriptions.push_back(AutoPtr<DSI::DSIColumnMetadata>(new DSI::DSIColumnMetadata(collation)));
            m_typeList.push_back(m_types.back().Get());
            m_descriptionList.push_back((UNDESCRIBED == in_description) ? nullptr
                                                                        : m_descriptions.back().Get());
        }
    }

    bool CanHash(DSIExtCustomBehaviorProvider* in_provider = nullptr) const
    {
        return ETHashIndex::CanHash(m_typeList, m_descriptionList, in_provider);
    }

    // A new index over these columns with its comparator.
    AutoPtr<ETHashIndex> MakeIndex() const
    {
        AutoPtr<ETHashIndex> index(new ETHashIndex(m_typeList, m_descriptionList, nullptr));
        index->SetKeyComparator(
            AutoPtr<ETIndexComparator>(new ETIndexComparator(m_typeList, m_descriptionList, nullptr)));
        return index;
    }

    std::vector<AutoPtr<Support::SqlTypeMetadata>> m_types;
    std::vector<AutoPtr<DSI::DSIColumnMetadata>> m_descriptions;
    std::vector<Support::SqlTypeMetadata*> m_typeList;
    std::vector<DSI::DSIColumnMetadata*> m_descriptionList;
};

// The rows from a seek on, through Next until it answers false.
std::vector<uint32_t> SeekAndWalk(ETHashIndex& io_index, const std::vector<Bytes>& in_key,
                                  DSIExtSeekType in_type)
{
    std::vector<uint32_t> rows;
    uint32_t row = 0;
    AutoPtr<DSIExtIndexKey> key = Key(in_key);
    if (!io_index.Seek(*key, in_type, row))
    {
        return rows;
    }
    rows.push_back(row);
    while (io_index.Next(row))
    {
        rows.push_back(row);
    }
    // The end stays the end.
    EXPECT_FALSE(io_index.Next(row));
    return rows;
}

TEST(ETHashIndexTest, OnlyKeysWhoseEqualityIsThatOfNormalisedBytesAreHashed)
{
    struct Case
    {
        const char* name;
        std::vector<int16_t> types;
        Description description;
        bool expected;
    };
    const Case kCases[] = {
        {"integers of every width and BIT",
         {SQL_BIT, SQL_TINYINT, SQL_SMALLINT, SQL_INTEGER, SQL_BIGINT},
         BINARY,
         true},
        {"floating-point values", {SQL_REAL, SQL_FLOAT, SQL_DOUBLE}, BINARY, true},
        {"binary values", {SQL_BINARY, SQL_VARBINARY}, BINARY, true},
        {"text of the binary collation", {SQL_CHAR, SQL_VARCHAR, SQL_WVARCHAR}, BINARY, true},
        {"an integer beside text", {SQL_INTEGER, SQL_VARCHAR}, BINARY, true},
        {"text without a description: the default collation", {SQL_VARCHAR}, UNDESCRIBED, true},
        {"text of a collation that ignores case", {SQL_VARCHAR}, CASE_BLIND, false},
        {"an integer beside text that ignores case", {SQL_INTEGER, SQL_VARCHAR}, CASE_BLIND, false},
        {"integers whatever the collation", {SQL_INTEGER, SQL_BIGINT}, CASE_BLIND, true},
        {"exact numerics", {SQL_DECIMAL}, BINARY, false},
        {"an integer beside an exact numeric", {SQL_INTEGER, SQL_NUMERIC}, BINARY, false},
        {"dates", {SQL_TYPE_DATE}, BINARY, false},
        {"timestamps", {SQL_TYPE_TIMESTAMP}, BINARY, false},
        {"GUIDs", {SQL_GUID}, BINARY, false},
        {"no key column", {}, BINARY, false},
    };
    for (const Case& c : kCases)
    {
        Columns columns(c.types, c.description);
        EXPECT_EQ(c.expected, columns.CanHash()) << c.name;
    }
    // A data engine that compares a type itself decides its equality: that type is not hashed.
    Tests::BackwardsProvider provider;
    EXPECT_FALSE(Columns({SQL_INTEGER}).CanHash(&provider));
    EXPECT_TRUE(Columns({SQL_BIGINT, SQL_VARCHAR}).CanHash(&provider));
    // Fewer descriptions than types.
    Columns two({SQL_INTEGER, SQL_INTEGER});
    EXPECT_FALSE(ETHashIndex::CanHash(two.m_typeList, {two.m_descriptionList[0]}, nullptr));
    // An index over columns it cannot hash is refused.
    Columns decimal({SQL_DECIMAL});
    EXPECT_THROW(ETHashIndex(decimal.m_typeList, decimal.m_descriptionList, nullptr),
                 Support::InvalidArgumentException);
}

// Keys of two INTEGER columns, a tenth of the parts NULL.
std::vector<Bytes> RandomKey(std::mt19937& io_random, int32_t in_range)
{
    std::uniform_int_distribution<int32_t> value(-in_range, in_range);
    std::uniform_int_distribution<int32_t> nullChance(0, 9);
    std::vector<Bytes> key;
    for (int i = 0; i < 2; ++i)
    {
        key.push_back((0 == nullChance(io_random)) ? kNull : Of<int32_t>(value(io_random)));
    }
    return key;
}

// A key as a map key: NULL parts as a flag.
typedef std::vector<std::pair<bool, int32_t>> RefKey;

RefKey RefOf(const std::vector<Bytes>& in_key)
{
    RefKey key;
    for (const Bytes& segment : in_key)
    {
        int32_t value = 0;
        if (!segment.m_isNull)
        {
            std::memcpy(&value, segment.m_bytes.data(), sizeof(value));
        }
        key.push_back(std::make_pair(segment.m_isNull, value));
    }
    return key;
}

bool HasNull(const RefKey& in_key)
{
    for (const std::pair<bool, int32_t>& segment : in_key)
    {
        if (segment.first)
        {
            return true;
        }
    }
    return false;
}

TEST(ETHashIndexTest, EqualitySeeksAndWalksMatchAMultimap)
{
    const Columns columns({SQL_INTEGER, SQL_INTEGER});
    // Few distinct values (many duplicates, one bucket table) to many (the table grows often).
    for (const int32_t range : {2, 30, 1000, 100000})
    {
        for (uint32_t seed = 1; seed <= 5; ++seed)
        {
            std::mt19937 random(seed * 7919 + static_cast<uint32_t>(range));
            AutoPtr<ETHashIndex> index = columns.MakeIndex();
            std::multimap<RefKey, uint32_t> reference;
            std::vector<std::vector<Bytes>> keys;
            const uint32_t rows = 3000;
            for (uint32_t row = 0; row < rows; ++row)
            {
                keys.push_back(RandomKey(random, range));
                index->Insert(Key(keys.back()), row);
                reference.insert(std::make_pair(RefOf(keys.back()), row));
            }
            // Every tenth row removed: it is found no more, nor walked.
            std::vector<bool> removed(rows, false);
            for (uint32_t row = 0; row < rows; row += 10)
            {
                EXPECT_TRUE(index->Remove(*Key(keys[row]), row)) << row;
                EXPECT_FALSE(index->Remove(*Key(keys[row]), row)) << row;
                removed[row] = true;
            }
            for (int probe = 0; probe < 300; ++probe)
            {
                const std::vector<Bytes> key = RandomKey(random, range);
                const RefKey ref = RefOf(key);
                std::vector<uint32_t> expected;
                if (!HasNull(ref))
                {
                    // The multimap keeps equal keys in insertion order.
                    const auto found = reference.equal_range(ref);
                    for (auto it = found.first; it != found.second; ++it)
                    {
                        if (!removed[it->second])
                        {
                            expected.push_back(it->second);
                        }
                    }
                }
                EXPECT_EQ(expected, SeekAndWalk(*index, key, DSIEXT_SEEK_EQUAL))
                    << "range " << range << " seed " << seed << " probe " << probe;
            }
            // A seek of the first row walks every row left in insertion order, NULL keys too.
            std::vector<uint32_t> all;
            for (uint32_t row = 0; row < rows; ++row)
            {
                if (!removed[row])
                {
                    all.push_back(row);
                }
            }
            EXPECT_EQ(all, SeekAndWalk(*index, {kNull, kNull}, DSIEXT_SEEK_FIRST));
            uint64_t distinct = 0;
            for (auto it = reference.begin(); it != reference.end(); it = reference.upper_bound(it->first))
            {
                distinct += HasNull(it->first) ? 0 : 1;
            }
            EXPECT_EQ(distinct, index->GetKeyCount());
        }
    }
}

// A value of the type that equals no value of the cases below.
Bytes Filler(int16_t in_type, uint32_t in_row)
{
    switch (in_type)
    {
    case SQL_DOUBLE:
    case SQL_FLOAT:
        return Of<double>(1000.0 + in_row);
    case SQL_REAL:
        return Of<float>(1000.0f + static_cast<float>(in_row));
    case SQL_BIGINT:
        return Of<int64_t>(1000 + static_cast<int64_t>(in_row));
    default:
        return Text("filler" + std::to_string(in_row));
    }
}

TEST(ETHashIndexTest, ValuesThatCompareEqualWithOtherBytesFindEachOther)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const float nanReal = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        int16_t type;
        Bytes stored;
        Bytes sought;
        bool found;
    };
    const Case kCases[] = {
        {"DOUBLE -0.0 finds 0.0", SQL_DOUBLE, Of<double>(0.0), Of<double>(-0.0), true},
        {"DOUBLE 0.0 finds -0.0", SQL_DOUBLE, Of<double>(-0.0), Of<double>(0.0), true},
        {"DOUBLE NaN finds another NaN", SQL_DOUBLE, Of<double>(nan), Of<double>(-nan), true},
        {"DOUBLE 1.5 not 1.25", SQL_DOUBLE, Of<double>(1.5), Of<double>(1.25), false},
        {"REAL -0.0 finds 0.0", SQL_REAL, Of<float>(0.0f), Of<float>(-0.0f), true},
        {"REAL NaN finds another NaN", SQL_REAL, Of<float>(nanReal), Of<float>(-nanReal), true},
        {"FLOAT -0.0 finds 0.0", SQL_FLOAT, Of<double>(-0.0), Of<double>(0.0), true},
        {"text without trailing blanks finds it with them", SQL_VARCHAR, Text("abc"), Text("abc   "), true},
        {"text with trailing blanks finds it without", SQL_CHAR, Text("abc  "), Text("abc"), true},
        {"text with a trailing tab", SQL_VARCHAR, Text("abc\t"), Text("abc "), true},
        {"text: leading blanks count", SQL_VARCHAR, Text(" abc"), Text("abc"), false},
        {"text: case counts", SQL_VARCHAR, Text("abc"), Text("ABC"), false},
        {"text: blanks only and empty", SQL_VARCHAR, Text("   "), Text(""), true},
        {"binary: trailing zero bytes count", SQL_VARBINARY, Text("ab"), Text(std::string("ab\0", 3)), false},
        {"binary: trailing blanks count", SQL_VARBINARY, Text("ab"), Text("ab "), false},
        {"BIGINT beyond 32 bits", SQL_BIGINT, Of<int64_t>(4000000000LL), Of<int64_t>(4000000000LL), true},
        {"BIGINT differing above 32 bits", SQL_BIGINT, Of<int64_t>(4000000000LL),
         Of<int64_t>(4000000000LL - (1LL << 32)), false},
    };
    for (const Case& c : kCases)
    {
        const Columns columns({c.type});
        AutoPtr<ETHashIndex> index = columns.MakeIndex();
        // Other keys of the type around, so that the table has grown.
        for (uint32_t row = 1; row <= 100; ++row)
        {
            index->Insert(Key({Filler(c.type, row)}), row);
        }
        index->Insert(Key({c.stored}), 0);
        const std::vector<uint32_t> expected = c.found ? std::vector<uint32_t>{0} : std::vector<uint32_t>{};
        EXPECT_EQ(expected, SeekAndWalk(*index, {c.sought}, DSIEXT_SEEK_EQUAL)) << c.name;
    }
}

TEST(ETHashIndexTest, NullPartsDuplicatesAndAnEmptyIndex)
{
    const Columns columns({SQL_INTEGER, SQL_VARCHAR});
    AutoPtr<ETHashIndex> index = columns.MakeIndex();
    EXPECT_TRUE(SeekAndWalk(*index, {Of<int32_t>(1), Text("a")}, DSIEXT_SEEK_EQUAL).empty());
    EXPECT_TRUE(SeekAndWalk(*index, {kNull, kNull}, DSIEXT_SEEK_FIRST).empty());
    index->Insert(Key({Of<int32_t>(1), Text("a")}), 4);
    index->Insert(Key({kNull, Text("a")}), 5);
    index->Insert(Key({Of<int32_t>(1), Text("a ")}), 6);
    index->Insert(Key({Of<int32_t>(1), kNull}), 7);
    index->Insert(Key({Of<int32_t>(1), Text("b")}), 8);
    index->Insert(Key({Of<int32_t>(1), Text("a")}), 9);
    // The rows of a key in insertion order; a NULL part equals nothing, not even NULL.
    EXPECT_EQ((std::vector<uint32_t>{4, 6, 9}),
              SeekAndWalk(*index, {Of<int32_t>(1), Text("a")}, DSIEXT_SEEK_EQUAL));
    EXPECT_EQ((std::vector<uint32_t>{8}),
              SeekAndWalk(*index, {Of<int32_t>(1), Text("b  ")}, DSIEXT_SEEK_EQUAL));
    EXPECT_TRUE(SeekAndWalk(*index, {kNull, Text("a")}, DSIEXT_SEEK_EQUAL).empty());
    EXPECT_TRUE(SeekAndWalk(*index, {Of<int32_t>(1), kNull}, DSIEXT_SEEK_EQUAL).empty());
    EXPECT_EQ((std::vector<uint32_t>{4, 5, 6, 7, 8, 9}),
              SeekAndWalk(*index, {kNull, kNull}, DSIEXT_SEEK_FIRST));
    EXPECT_EQ(2u, index->GetKeyCount());
    // The first row of a key removed: the seek starts at the next one.
    EXPECT_TRUE(index->Remove(*Key({Of<int32_t>(1), Text("a")}), 4));
    EXPECT_TRUE(index->Remove(*Key({kNull, Text("a")}), 5));
    EXPECT_EQ((std::vector<uint32_t>{6, 9}),
              SeekAndWalk(*index, {Of<int32_t>(1), Text("a")}, DSIEXT_SEEK_EQUAL));
    EXPECT_EQ((std::vector<uint32_t>{6, 7, 8, 9}), SeekAndWalk(*index, {kNull, kNull}, DSIEXT_SEEK_FIRST));
}

TEST(ETHashIndexTest, OrderedSeeksAndKeysOfAnotherLengthAreRefused)
{
    const Columns columns({SQL_INTEGER, SQL_INTEGER});
    AutoPtr<ETHashIndex> index = columns.MakeIndex();
    index->Insert(Key({Of<int32_t>(1), Of<int32_t>(2)}), 0);
    uint32_t row = 0;
    AutoPtr<DSIExtIndexKey> key = Key({Of<int32_t>(1), Of<int32_t>(2)});
    for (const DSIExtSeekType type :
         {DSIEXT_SEEK_FIRST_NOT_NULL, DSIEXT_SEEK_LAST, DSIEXT_SEEK_GREATER, DSIEXT_SEEK_GREATER_OR_EQUAL})
    {
        EXPECT_THROW(index->Seek(*key, type, row), Support::InvalidOperationException) << type;
    }
    // A prefix of the key is no equality on the whole key.
    EXPECT_THROW(index->Seek(*Key({Of<int32_t>(1)}), DSIEXT_SEEK_EQUAL, row),
                 Support::InvalidArgumentException);
    EXPECT_THROW(index->Insert(Key({Of<int32_t>(1)}), 1), Support::InvalidArgumentException);
    // Without a comparator nothing is inserted.
    AutoPtr<ETHashIndex> bare(new ETHashIndex(columns.m_typeList, columns.m_descriptionList, nullptr));
    EXPECT_THROW(bare->Insert(Key({Of<int32_t>(1), Of<int32_t>(2)}), 0), Support::InvalidOperationException);
}

// A memory manager of a small budget as the process's, for the life of the object.
class SmallBudget
{
public:
    explicit SmallBudget(uint64_t in_limit)
        : m_manager(new DSI::MemoryManager(DSI::MemoryManager::STRATEGY_SWAP, in_limit, 100))
    {
        DSI::MemoryManager::SetInstance(m_manager);
    }
    ~SmallBudget() { DSI::MemoryManager::SetInstance(nullptr); }

    DSI::MemoryManager* m_manager;
};

TEST(ETHashIndexTest, AnIndexBeyondTheMemoryBudgetIsRefusedWithHY013)
{
    SmallBudget budget(1u << 20);
    {
        const Columns columns({SQL_INTEGER, SQL_VARCHAR});
        AutoPtr<ETHashIndex> index = columns.MakeIndex();
        uint32_t inserted = 0;
        try
        {
            for (uint32_t row = 0; row < 1000000; ++row)
            {
                index->Insert(Key({Of<int32_t>(static_cast<int32_t>(row)),
                                   Text("a value long enough to be kept apart")}),
                              row);
                ++inserted;
            }
            FAIL() << "a million keys fit a 1 MiB budget";
        }
        catch (const DSI::DSIException& e)
        {
            EXPECT_EQ("DSIIndexMemLimitErr", e.GetMessageKeyOrText().GetAsUTF8());
            EXPECT_EQ("HY013", std::string(Support::SQLState(e.GetStateKey()).c_str()));
        }
        EXPECT_GT(inserted, 1000u);
        EXPECT_LE(index->GetChargedBytes(), 1u << 20);
        EXPECT_GT(budget.m_manager->GetUsed(), 0u);
        // The index is still whole: every key inserted before the refusal is found.
        EXPECT_EQ(inserted, index->GetKeyCount());
        for (const uint32_t row : {0u, inserted / 2, inserted - 1})
        {
            EXPECT_EQ((std::vector<uint32_t>{row}),
                      SeekAndWalk(*index,
                                  {Of<int32_t>(static_cast<int32_t>(row)),
                                   Text("a value long enough to be kept apart")},
                                  DSIEXT_SEEK_EQUAL));
        }
    }
    // Destroying the index gives its budget back.
    EXPECT_EQ(0u, budget.m_manager->GetUsed());
}

} // namespace ETHashIndexTestUnit
} // namespace SQLEngine
} // namespace Varav
