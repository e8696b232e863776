// The store's usable indexes: seeks of every condition shape compared with the rows a plain
// filter keeps, the order of the rows of a seek, Reset, the table bookmarks, reads and deletes
// through the index, the index answers and the failure switches.
#include "TestStoreChangeableTable.h"
#include "TestStoreDefinedTables.h"
#include "TestStoreIndex.h"
#include "TestStoreIndexMetadata.h"
#include "TestStoreSeedLoader.h"

#include "DSI/Client/IColumn.h"
#include "SQLEngine/DSIExt/DSIExtColumnInSetCondition.h"
#include "SQLEngine/DSIExt/DSIExtColumnRangeCondition.h"
#include "SQLEngine/DSIExt/DSIExtSeekCondition.h"
#include "SQLEngine/DSIExt/IBookmarkComparator.h"
#include "SQLEngine/DSIExt/IIndexMetadataList.h"
#include "Support/ErrorException.h"
#include "Support/SharedPtr.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Varav::Support;
using namespace Varav::SQLEngine;
using namespace Varav::TestStore;

namespace
{

// Slots 0 to 9; the index IX_AC is (A, C DESC).
const char kIndexSeed[] = "table S.K\n"
                          "  column A INTEGER\n"
                          "  column C INTEGER\n"
                          "  column B VARCHAR(8) COLLATE NOCASE\n"
                          "  index IX_AC (A, C DESC)\n"
                          "  index IX_B (B)\n"
                          "  row 1, 10, 'x'\n"
                          "  row 2, 20, 'Y'\n"
                          "  row 1, 30, 'y'\n"
                          "  row NULL, 5, 'z'\n"
                          "  row 2, NULL, NULL\n"
                          "  row 3, 10, 'x'\n"
                          "  row 1, 10, 'X'\n"
                          "  row NULL, NULL, 'w'\n"
                          "  row 2, 20, 'y'\n"
                          "  row 3, 40, 'v'\n"
                          "end\n";

// What a seek asks: equality values on leading columns (kNull for NULL), then optionally a
// range or an IN set on the next column.
const int kNull = -999;

// One seek of IX_AC with the slots it should find. The rows are filled by position in aggregate
// initializers, so a member added or moved here shifts the values of kSeekCases and of the cases
// built in RangesAndSetsFindWhatAFilterFinds.
struct SeekCase
{
    const char* name;
    // The number of values also tells which index column the range or IN set applies to: none puts
    // it on A, one puts it on C.
    std::vector<int> equalities;
    // 0 none, 2 range, 4 IN set.
    int last;
    // Types are cast to DSIExtRangeEndpointType: 0 takes the end itself in, 1 leaves it out, 2
    // means no end, and then the value beside it is ignored. "A > 1" is thus 1, 1, 2, 0.
    int minimumType;
    int minimum;
    int maximumType;
    int maximum;
    // May be unsorted and may repeat a value; a row matching a repeated value is still expected
    // once.
    std::vector<int> inSet;
    // The slots found, in bookmark order.
    std::vector<uint64_t> slots;
};

// Holds the seed and the definitions that Open builds tables from. Described, Condition and Slots
// cover the three steps of a test: find the index, build the seek, collect what it returns.
class TestStoreIndexTest : public ::testing::Test
{
protected:
    TestStoreIndexTest()
        : m_seed(TestStoreSeedLoader::Parse(kIndexSeed, "index.seed")),
          m_definitions(std::make_shared<TestStoreDefinedTables>(m_seed))
    {
    }

    // Gives a new table object over the current m_definitions, so a test that swaps the seed has
    // to do so before calling this.
    SharedPtr<TestStoreChangeableTable> Open(TestStoreSwitches in_switches = TestStoreSwitches(),
                                             const TestStoreTableKnobs& in_knobs = TestStoreTableKnobs())
    {
        TestStoreDefinedTables::Found found;
        // An ASSERT can't be used in a function that returns a value, so a failed lookup is
        // recorded here and the function carries on.
        EXPECT_TRUE(m_definitions->Find(varav_wstring(), varav_wstring(L"S"), varav_wstring(L"K"), found));
        SharedPtr<TestStoreChangeableTable> table(
            new TestStoreChangeableTable(found, m_definitions, std::move(in_switches), true));
        // The knobs are in place before the caller can ask for index descriptions or open an
        // index.
        table->SetKnobs(in_knobs);
        return table;
    }

    // The name must be that of an index of the table, as each step is dereferenced unchecked. Some
    // tests compare the addresses of the results, so they rely on repeated calls giving the same
    // object for the same table.
    static const IUseableIndexMetadata& Described(TestStoreTable& in_table, const char* in_name)
    {
        return *in_table.GetIndexes()->GetIndexMetadata(varav_wstring(in_name))->GetAsUseableIndexMetadata();
    }

    // Takes a reference so that the address handed on is that of the caller's own int; a parameter
    // by value would give the address of a local that is gone on return. kNull becomes the empty
    // segment, which stands for NULL.
    static DSIExtKeySegment Segment(const int& in_value)
    {
        return (kNull == in_value) ? DSIExtKeySegment() : DSIExtKeySegment(&in_value, sizeof(in_value));
    }

    // Turns a case into an engine condition on IX_AC: one segment for each equality, and at most
    // one range or IN set on the column after them. The caller owns the result.
    static AutoPtr<DSIExtSeekCondition> Condition(TestStoreTable& in_table, const SeekCase& in_case)
    {
        const IUseableIndexMetadata& index = Described(in_table, "IX_AC");
        // Both the count of equality segments and the index position of the column that follows
        // them. For "A = 2 AND C > 10 AND C <= 20" it is 1, which is C.
        const uint16_t next = static_cast<uint16_t>(in_case.equalities.size());
        // A and C have positions 0 and 1 in the table as well as in the index, so the same number
        // serves for both. With two equalities the type is still looked up but goes unused, as no
        // condition follows.
        const SqlTypeMetadata& type =
            *in_table.GetSelectColumns()->GetColumn((0 == next) ? 0 : 1)->GetMetadata();
        // Stays empty for a case of equalities alone, and the seek condition is then built without
        // a last condition.
        AutoPtr<DSIExtColumnCondition> last;
        if (2 == in_case.last)
        {
            AutoPtr<DSIExtColumnRangeCondition> range(new DSIExtColumnRangeCondition(
                type, static_cast<DSIExtRangeEndpointType>(in_case.minimumType),
                static_cast<DSIExtRangeEndpointType>(in_case.maximumType)));
            // A segment is set just for an end that exists. A bounded end of kNull still gets one,
            // the NULL segment, and such a range is expected to find no rows.
            if (DSIEXT_ENDPOINT_UNBOUNDED != in_case.minimumType)
            {
                range->SetMinimumSegment(Segment(in_case.minimum), true);
            }
            if (DSIEXT_ENDPOINT_UNBOUNDED != in_case.maximumType)
            {
                range->SetMaximumSegment(Segment(in_case.maximum), true);
            }
            // Detach gives up the derived pointer's ownership before the base pointer takes it, so
            // the range has one owner at a time.
            last = AutoPtr<DSIExtColumnCondition>(range.Detach());
        }
        else if (4 == in_case.last)
        {
            AutoPtr<DSIExtColumnInSetCondition> in(new DSIExtColumnInSetCondition(type));
            std::vector<DSIExtKeySegment> keys;
            // By reference, so that Segment takes the address of the set's own element, which
            // outlives the loop, rather than that of a loop variable.
            for (const int& value : in_case.inSet)
            {
                keys.push_back(Segment(value));
            }
            in->SetKeyData(keys, true);
            last = AutoPtr<DSIExtColumnCondition>(in.Detach());
        }
        // The last condition moves into the seek condition; the equality segments are filled in
        // afterwards, by index position.
        AutoPtr<DSIExtSeekCondition> condition(new DSIExtSeekCondition(index, next, std::move(last)));
        for (uint16_t i = 0; i < next; ++i)
        {
            condition->SetSegment(i, Segment(in_case.equalities[i]), true);
        }
        return condition;
    }

    // The slots of the rows left in the seek, in the order they come.
    static std::vector<uint64_t> Slots(DSIExtIndex& io_index)
    {
        std::vector<uint64_t> slots;
        // This runs the seek to its end, so callers Seek or Reset before they ask the same index
        // again.
        while (io_index.MoveToNextRow())
        {
            uint64_t slot = 0;
            // The table bookmark is the row's slot as 8 bytes. Copying it makes no demand on the
            // alignment of the pointer.
            std::memcpy(&slot, io_index.GetTableBookmark(), sizeof(slot));
            slots.push_back(slot);
        }
        return slots;
    }

    // Declared before m_definitions because members are initialized in this order and the
    // definitions are built from the seed. A test that replaces the seed must rebuild the
    // definitions too.
    std::shared_ptr<const TestStoreSeed> m_seed;
    std::shared_ptr<TestStoreDefinedTables> m_definitions;
};

// Other tests pick cases by position (0, 2, 4 and 16), so new ones belong at the end. A NULL meets
// no range: "A < 2" leaves out slots 3 and 7. For "A = 2 AND C > 10 AND C <= 20", A = 2 gives
// slots 1, 4 and 8 with C of 20, NULL and 20, which leaves 1 and 8.
const SeekCase kSeekCases[] = {
    {"A = 1", {1}, 0, 0, 0, 0, 0, {}, {0, 2, 6}},
    {"A IS NULL", {kNull}, 0, 0, 0, 0, 0, {}, {3, 7}},
    {"A = 1 AND C = 10", {1, 10}, 0, 0, 0, 0, 0, {}, {0, 6}},
    {"A = 2 AND C IS NULL", {2, kNull}, 0, 0, 0, 0, 0, {}, {4}},
    {"A = 9", {9}, 0, 0, 0, 0, 0, {}, {}},
    {"A BETWEEN 1 AND 2", {}, 2, 0, 1, 0, 2, {}, {0, 1, 2, 4, 6, 8}},
    {"A > 1", {}, 2, 1, 1, 2, 0, {}, {1, 4, 5, 8, 9}},
    {"A < 2", {}, 2, 2, 0, 1, 2, {}, {0, 2, 6}},
    {"A >= 3", {}, 2, 0, 3, 2, 0, {}, {5, 9}},
    {"A <= 1", {}, 2, 2, 0, 0, 1, {}, {0, 2, 6}},
    {"A > 1 AND A < 3", {}, 2, 1, 1, 1, 3, {}, {1, 4, 8}},
    {"A = 2 AND C > 10 AND C <= 20", {2}, 2, 1, 10, 0, 20, {}, {1, 8}},
    {"A = 1 AND C >= 10 AND C < 30", {1}, 2, 0, 10, 1, 30, {}, {0, 6}},
    {"A = 1 AND C >= 10", {1}, 2, 0, 10, 2, 0, {}, {0, 2, 6}},
    {"A = 2 AND C < 99", {2}, 2, 2, 0, 1, 99, {}, {1, 8}},
    {"A IS NULL AND C > 0", {kNull}, 2, 1, 0, 2, 0, {}, {3}},
    {"A IN (3, 1, 3)", {}, 4, 0, 0, 0, 0, {3, 1, 3}, {0, 2, 5, 6, 9}},
    {"A = 2 AND C IN (20, 99, 20)", {2}, 4, 0, 0, 0, 0, {20, 99, 20}, {1, 8}},
    {"A IN (7)", {}, 4, 0, 0, 0, 0, {7}, {}},
};

// Bookmark order is the default here: "A = 1" must give 0, 2, 6 although the keys of IX_AC would
// put slot 2 first. One index object serves the whole list, so each Seek also has to replace the
// state of the one before.
TEST_F(TestStoreIndexTest, SeeksFindTheRowsOfTheirCondition)
{
    SharedPtr<TestStoreChangeableTable> table = Open();
    // OpenIndex hands over ownership of a raw pointer. The index is declared after the table and
    // is therefore destroyed before it.
    std::unique_ptr<DSIExtIndex> index(table->OpenIndex(&Described(*table, "IX_AC"), false, false));
    index->Open();
    // The index object and its description must agree on the order of the rows, so both are asked.
    ASSERT_TRUE(index->IsBookmarkOrdered());
    ASSERT_TRUE(index->GetIndexMetadata()->IsBookmarkOrdered());
    for (const SeekCase& c : kSeekCases)
    {
        SCOPED_TRACE(c.name);
        AutoPtr<DSIExtSeekCondition> condition = Condition(*table, c);
        index->Seek(condition.Get());
        EXPECT_EQ(c.slots, Slots(*index));
        // Reset goes back before the first row of the same seek.
        index->Reset();
        EXPECT_EQ(c.slots, Slots(*index));
    }
    // A null condition asks for the whole index, rows with NULL keys included.
    index->Seek(nullptr);
    EXPECT_EQ((std::vector<uint64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), Slots(*index));
    index->Close();
}

TEST_F(TestStoreIndexTest, WithoutBookmarkOrderRowsComeInKeyOrder)
{
    TestStoreTableKnobs knobs;
    knobs.indexNotBookmarkOrdered = true;
    SharedPtr<TestStoreChangeableTable> table = Open(TestStoreSwitches(), knobs);
    std::unique_ptr<DSIExtIndex> index(table->OpenIndex(&Described(*table, "IX_AC"), false, false));
    index->Open();
    EXPECT_FALSE(index->IsBookmarkOrdered());
    EXPECT_FALSE(index->GetIndexMetadata()->IsBookmarkOrdered());
    // NULL keys first; C descending with its NULLs last; equal keys in bookmark order.
    index->Seek(nullptr);
    // By A: NULL gives 3 (C 5) and 7 (NULL); 1 gives 2 (30), then 0 and 6 (both 10); 2 gives 1 and
    // 8 (both 20), then 4 (NULL); 3 gives 9 (40) and 5 (10).
    EXPECT_EQ((std::vector<uint64_t>{3, 7, 2, 0, 6, 1, 8, 4, 9, 5}), Slots(*index));
    for (const SeekCase& c : kSeekCases)
    {
        SCOPED_TRACE(c.name);
        AutoPtr<DSIExtSeekCondition> condition = Condition(*table, c);
        index->Seek(condition.Get());
        std::vector<uint64_t> slots = Slots(*index);
        // The cases list their slots in bookmark order, so a sorted copy is compared. Sorting
        // drops nothing, so a row returned twice would still fail.
        std::vector<uint64_t> sorted = slots;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(c.slots, sorted);
    }
    // "A IN (3, 1, 3)": the rows follow the index and not the order of the set, so the rows of 1
    // (2, 0, 6) precede those of 3 (9, 5), and the second 3 adds none.
    const SeekCase in = kSeekCases[16];
    AutoPtr<DSIExtSeekCondition> condition = Condition(*table, in);
    index->Seek(condition.Get());
    EXPECT_EQ((std::vector<uint64_t>{2, 0, 6, 9, 5}), Slots(*index));
}

TEST_F(TestStoreIndexTest, IndexObjectsUseTheIndexesSortedAsTheSeedLoads)
{
    SharedPtr<TestStoreChangeableTable> table = Open();
    const std::shared_ptr<TestStoreTableRows>& rows = table->GetRows();
    // The seed's indexes were sorted as it loaded: the rows sort nothing for them.
    EXPECT_EQ(0u, rows->GetIndexBuildCount());
    std::unique_ptr<DSIExtIndex> first(table->OpenIndex(&Described(*table, "IX_AC"), false, false));
    std::unique_ptr<DSIExtIndex> second(table->OpenIndex(&Described(*table, "IX_AC"), false, false));
    first->Open();
    second->Open();
    AutoPtr<DSIExtSeekCondition> condition = Condition(*table, kSeekCases[0]);
    // Both objects are positioned before either is read: each has to keep its own place in the
    // shared sorted index.
    first->Seek(condition.Get());
    second->Seek(condition.Get());
    EXPECT_EQ(kSeekCases[0].slots, Slots(*first));
    EXPECT_EQ(kSeekCases[0].slots, Slots(*second));
    std::unique_ptr<DSIExtIndex> other(table->OpenIndex(&Described(*table, "IX_B"), false, false));
    other->Open();
    // Closing and opening again must not cause a sort either; the count below covers this and
    // IX_B.
    first->Close();
    first->Open();
    EXPECT_EQ(0u, rows->GetIndexBuildCount());
}

TEST_F(TestStoreIndexTest, ChangedRowsKeepTheirIndexesWithoutASort)
{
    SharedPtr<TestStoreChangeableTable> table = Open();
    const std::shared_ptr<TestStoreTableRows>& rows = table->GetRows();
    std::unique_ptr<DSIExtIndex> first(table->OpenIndex(&Described(*table, "IX_AC"), false, false));
    first->Open();
    // Deleted straight from the rows, behind the back of the index object that is already open.
    // The second object is opened after the change, so both orders of events are covered.
    EXPECT_TRUE(rows->Delete(0));
    std::unique_ptr<DSIExtIndex> second(table->OpenIndex(&Described(*table, "IX_AC"), false, false));
    second->Open();
    // Both index objects see the change at their next seek, and nothing was sorted for it.
    AutoPtr<DSIExtSeekCondition> condition = Condition(*table, kSeekCases[0]);
    first->Seek(condition.Get());
    second->Seek(condition.Get());
    EXPECT_EQ((std::vector<uint64_t>{2, 6}), Slots(*first));
    EXPECT_EQ((std::vector<uint64_t>{2, 6}), Slots(*second));
    EXPECT_EQ(0u, rows->GetIndexBuildCount());
}

// Every range and some IN sets on A, and on C after an equality on A, against a plain filter,
// over rows where each key repeats; without bookmark order the rows come in key order.
TEST_F(TestStoreIndexTest, RangesAndSetsFindWhatAFilterFinds)
{
    // Same table, column and index names as kIndexSeed, because Open, Described and Condition look
    // them up or rely on their positions.
    std::string text = "table S.K\n"
                       "  column A INTEGER\n"
                       "  column C INTEGER\n"
                       "  column B VARCHAR(8)\n"
                       "  index IX_AC (A, C DESC)\n";
    std::vector<std::pair<int, int>> keys;
    // A runs from NULL through 0 to 4 and C from NULL through 0 to 5. Row 8 has 8 % 6 - 1 = 1 for
    // A and 40 % 7 - 1 = 4 for C. The cycles of 6 and 7 meet after 42 rows, so rows 42 to 59
    // repeat the key pairs of rows 0 to 17.
    for (int i = 0; i < 60; ++i)
    {
        const int a = (i % 6) - 1;
        const int c = ((i * 5) % 7) - 1;
        // Pushed in the order of the seed's rows, so a position in keys is the row's slot. The
        // filter and the comparison below depend on that.
        keys.push_back(std::make_pair((a < 0) ? kNull : a, (c < 0) ? kNull : c));
        text += "  row " + ((a < 0) ? std::string("NULL") : std::to_string(a)) + ", " +
                ((c < 0) ? std::string("NULL") : std::to_string(c)) + ", 'x'\n";
    }
    text += "end\n";
    m_seed = TestStoreSeedLoader::Parse(text, "ranges.seed");
    m_definitions = std::make_shared<TestStoreDefinedTables>(m_seed);
    // Key order: A ascending with NULL first, then C descending with NULL last, then slot.
    auto before = [&keys](uint64_t in_left, uint64_t in_right)
    {
        const std::pair<int, int>& left = keys[in_left];
        const std::pair<int, int>& right = keys[in_right];
        if (left.first != right.first)
        {
            // The two differ here, so at most one is NULL. A NULL on the left comes first; a NULL
            // on the right makes the answer false.
            return (kNull == left.first) || ((kNull != right.first) && (left.first < right.first));
        }
        if (left.second != right.second)
        {
            // C is descending, so the test is mirrored: the larger value comes first and a NULL on
            // the right is the one that comes later.
            return (kNull == right.second) || ((kNull != left.second) && (left.second > right.second));
        }
        // Equal keys fall back to the slot, which leaves no ties, so std::sort has exactly one
        // possible result to compare with.
        return in_left < in_right;
    };
    // The ends reach past the data on both sides: A holds 0 to 4 and C 0 to 5, so -1 and 6 match
    // no row of either.
    const std::vector<int> values = {kNull, -1, 0, 1, 2, 3, 4, 5, 6};
    for (const bool keyOrder : {false, true})
    {
        TestStoreTableKnobs knobs;
        knobs.indexNotBookmarkOrdered = keyOrder;
        SharedPtr<TestStoreChangeableTable> table = Open(TestStoreSwitches(), knobs);
        std::unique_ptr<DSIExtIndex> index(table->OpenIndex(&Described(*table, "IX_AC"), false, false));
        index->Open();
        std::vector<SeekCase> cases;
        // kNull asks for A IS NULL, while 5 and 9 are in no row, so nothing may be found under
        // them. Each entry gives 8 pairs of end types times 81 pairs of values, plus 64 IN sets:
        // 712 cases, or 5696 for each row order.
        for (const int equality : std::vector<int>{1, kNull, 0, 2, 3, 4, 5, 9})
        {
            // 1 stands for no equality: a condition on A alone.
            const std::vector<int> equalities =
                (1 == equality) ? std::vector<int>() : std::vector<int>{equality};
            for (int minimumType = 0; minimumType < 3; ++minimumType)
            {
                for (int maximumType = 0; maximumType < 3; ++maximumType)
                {
                    if ((2 == minimumType) && (2 == maximumType))
                    {
                        // A range needs an end.
                        continue;
                    }
                    for (const int minimum : values)
                    {
                        for (const int maximum : values)
                        {
                            // Ends that cross, such as a minimum of 4 with a maximum of 1, are
                            // kept in: the seek has to find nothing for them, as the filter does.
                            cases.push_back(SeekCase{
                                "range", equalities, 2, minimumType, minimum, maximumType, maximum, {}, {}});
                        }
                    }
                }
            }
            // An IN set holds no NULL.
            for (const int first : values)
            {
                for (const int second : values)
                {
                    if ((kNull == first) || (kNull == second))
                    {
                        continue;
                    }
                    // The first value comes twice and the two may be in falling order, so each set
                    // tests that the index copes with repeats and unsorted keys.
                    cases.push_back(SeekCase{"in", equalities, 4, 0, 0, 0, 0, {first, second, first}, {}});
                }
            }
        }
        for (const SeekCase& c : cases)
        {
            std::vector<uint64_t> expected;
            for (uint64_t slot = 0; slot < keys.size(); ++slot)
            {
                const int a = keys[slot].first;
                const int value = c.equalities.empty() ? a : keys[slot].second;
                // kNull equals kNull here, so an equality on NULL acts as IS NULL. In the last
                // column a NULL is dropped for ranges and sets alike.
                bool keep = (c.equalities.empty() || (a == c.equalities[0])) && (kNull != value);
                if (2 == c.last)
                {
                    // A NULL end that is not unbounded compares with nothing, so it keeps no row.
                    keep = keep && ((2 == c.minimumType) ||
                                    ((kNull != c.minimum) &&
                                     ((0 == c.minimumType) ? (value >= c.minimum) : (value > c.minimum))));
                    keep = keep && ((2 == c.maximumType) ||
                                    ((kNull != c.maximum) &&
                                     ((0 == c.maximumType) ? (value <= c.maximum) : (value < c.maximum))));
                }
                else
                {
                    keep = keep && (std::find(c.inSet.begin(), c.inSet.end(), value) != c.inSet.end());
                }
                if (keep)
                {
                    expected.push_back(slot);
                }
            }
            if (keyOrder)
            {
                // The slots were collected in rising order, which already is bookmark order; a
                // sort is needed just for key order.
                std::sort(expected.begin(), expected.end(), before);
            }
            AutoPtr<DSIExtSeekCondition> condition = Condition(*table, c);
            index->Seek(condition.Get());
            const std::vector<uint64_t> found = Slots(*index);
            EXPECT_EQ(expected, found)
                << c.name << " equalities " << c.equalities.size() << " types " << c.minimumType << "/"
                << c.maximumType << " ends " << c.minimum << "/" << c.maximum << " key order " << keyOrder;
            // Stops at the first mismatch, as one mistake could otherwise be reported for
            // thousands of cases.
            if (expected != found)
            {
                return;
            }
        }
    }
}

TEST_F(TestStoreIndexTest, CharacterKeysFollowTheColumnCollation)
{
    SharedPtr<TestStoreChangeableTable> table = Open();
    const IUseableIndexMetadata& described = Described(*table, "IX_B");
    std::unique_ptr<DSIExtIndex> index(table->OpenIndex(&described, false, false));
    index->Open();
    // The key bytes of 'y' as the table gives them.
    ASSERT_TRUE(table->Move(Varav::DSI::DSI_DIR_NEXT, 0));
    ASSERT_TRUE(table->Move(Varav::DSI::DSI_DIR_NEXT, 0));
    ASSERT_TRUE(table->Move(Varav::DSI::DSI_DIR_NEXT, 0));
    AutoPtr<SqlData> key = SqlDataFactory::GetInstance().CreateNewSqlData(
        table->GetSelectColumns()->GetColumn(2)->GetMetadata());
    table->RetrieveData(2, key.Get(), 0, -1);
    DSIExtSeekCondition condition(described, 1, AutoPtr<DSIExtColumnCondition>());
    // The segment is made from the buffer of key, which stays alive until the seek is done.
    condition.SetSegment(0, DSIExtKeySegment(key->GetBuffer(), key->GetLength()), true);
    index->Seek(&condition);
    // Slot 1 holds 'Y' and is found too, since B is NOCASE.
    EXPECT_EQ((std::vector<uint64_t>{1, 2, 8}), Slots(*index));
}

TEST_F(TestStoreIndexTest, MovesSetTheTableBookmarkAndReadIndexColumns)
{
    SharedPtr<TestStoreChangeableTable> table = Open();
    std::unique_ptr<DSIExtIndex> index(table->OpenIndex(&Described(*table, "IX_AC"), false, false));
    index->Open();
    // Before a seek and a move there is no current row, so both the bookmark and the column reads
    // must throw.
    EXPECT_THROW(index->GetTableBookmark(), ErrorException);
    AutoPtr<SqlData> value = SqlDataFactory::GetInstance().CreateNewSqlData(
        table->GetSelectColumns()->GetColumn(1)->GetMetadata());
    EXPECT_THROW(index->RetrieveData(1, value.Get(), 0, -1), ErrorException);
    AutoPtr<DSIExtSeekCondition> condition = Condition(*table, kSeekCases[0]);
    index->Seek(condition.Get());
    // The second row of "A = 1" in bookmark order is slot 2, whose C is 30.
    ASSERT_TRUE(index->MoveToNextRow());
    ASSERT_TRUE(index->MoveToNextRow());
    uint64_t slot = 0;
    std::memcpy(&slot, index->GetTableBookmark(), sizeof(slot));
    EXPECT_EQ(2u, slot);
    // Index column 1 is the table's C.
    EXPECT_FALSE(index->RetrieveData(1, value.Get(), 0, -1));
    int32_t c = 0;
    std::memcpy(&c, value->GetBuffer(), sizeof(c));
    EXPECT_EQ(30, c);
    // Columns are numbered within the index, which has 0 and 1. The table's third column, B, is
    // not reachable through IX_AC.
    EXPECT_THROW(index->RetrieveData(2, value.Get(), 0, -1), ErrorException);

    IBookmarkComparator* comparator = index->GetBookmarkComparator();
    ASSERT_NE(nullptr, comparator);
    EXPECT_EQ(8u, comparator->GetBookmarkSize());
    const uint64_t first = 3;
    const uint64_t second = 12;
    EXPECT_LT(comparator->Compare(&first, 0, &second, 0), 0);
    EXPECT_GT(comparator->Compare(&second, 0, &first, 0), 0);
    EXPECT_EQ(0, comparator->Compare(&first, 0, &first, 0));
    EXPECT_TRUE(index->CanBeBookmarkSource());
    // Slot 6 is the third and last match. Once the moves run out there is again no current row,
    // and the bookmark throws as it did at the start.
    ASSERT_TRUE(index->MoveToNextRow());
    EXPECT_FALSE(index->MoveToNextRow());
    EXPECT_THROW(index->GetTableBookmark(), ErrorException);
}

TEST_F(TestStoreIndexTest, ChangesThroughTheIndexAndTheTableAreSeen)
{
    SharedPtr<TestStoreChangeableTable> table = Open();
    std::unique_ptr<DSIExtIndex> index(table->OpenIndex(&Described(*table, "IX_AC"), false, false));
    index->Open();
    AutoPtr<DSIExtSeekCondition> condition = Condition(*table, kSeekCases[0]);
    // The batch is announced before the seek and finished after the last change; the single row
    // update inside it has its own start and finish.
    index->OnStartDMLBatch(DSIExtResultSet::DML_DELETE, DSIExtResultSet::UNKNOWN_DML_ROW_COUNT);
    index->Seek(condition.Get());
    ASSERT_TRUE(index->MoveToNextRow());
    // Removes slot 0 in the middle of the seek, which then has to go on to slot 2.
    index->DeleteRow();
    // A row updated through the index: C of slot 2 becomes 10.
    ASSERT_TRUE(index->MoveToNextRow());
    index->OnStartRowUpdate();
    AutoPtr<SqlData> value = SqlDataFactory::GetInstance().CreateNewSqlData(
        table->GetSelectColumns()->GetColumn(1)->GetMetadata());
    const int32_t ten = 10;
    std::memcpy(value->GetBuffer(), &ten, sizeof(ten));
    value->SetNull(false);
    EXPECT_FALSE(index->WriteData(1, value.Get(), 0, false));
    index->OnFinishRowUpdate();
    index->OnFinishDMLBatch();
    EXPECT_EQ(9u, table->GetRowCount());
    uint64_t deleted = 0;
    // The slot of a deleted row stays empty: going to its bookmark reports failure.
    EXPECT_FALSE(table->GotoBookmark(reinterpret_cast<const uint8_t*>(&deleted)));

    // A row appended to the table is found by the next seek.
    table->AppendRow();
    const int32_t one = 1;
    std::memcpy(value->GetBuffer(), &one, sizeof(one));
    // The value was made for C but fits A too, as both are INTEGER. The new row gets slot 10, the
    // one after 9, although slot 0 is free.
    table->WriteData(0, value.Get(), 0, false);
    table->OnFinishRowUpdate();
    index->Seek(condition.Get());
    EXPECT_EQ((std::vector<uint64_t>{2, 6, 10}), Slots(*index));
    const SeekCase tens = kSeekCases[2];
    AutoPtr<DSIExtSeekCondition> both = Condition(*table, tens);
    index->Seek(both.Get());
    // Slot 2 matches "A = 1 AND C = 10" just because of the update above, which changed its C from
    // 30 to 10; the index entry has moved with it.
    EXPECT_EQ((std::vector<uint64_t>{2, 6}), Slots(*index));

    // A reset after the rows changed (a later parameter set of the same statement, say) seeks
    // again, the condition of the last seek as it was then: a row appended since comes, a row
    // deleted or moved out of the condition since does not.
    AutoPtr<DSIExtSeekCondition> ones = Condition(*table, kSeekCases[0]);
    index->Seek(ones.Get());
    // Changes the caller's condition to A = 9 after the seek. The reset below must still find the
    // rows of A = 1, so the index may not read this object again.
    ones->SetSegment(0, Segment(kSeekCases[4].equalities[0]), true);
    table->AppendRow();
    // The value still holds 1, so the row appended as slot 11 meets the condition.
    table->WriteData(0, value.Get(), 0, false);
    table->OnFinishRowUpdate();
    index->Reset();
    EXPECT_EQ((std::vector<uint64_t>{2, 6, 10, 11}), Slots(*index));
    uint64_t six = 6;
    ASSERT_TRUE(table->GotoBookmark(reinterpret_cast<const uint8_t*>(&six)));
    table->DeleteRow();
    index->Reset();
    EXPECT_EQ((std::vector<uint64_t>{2, 10, 11}), Slots(*index));
    // Unchanged rows: the same slots again.
    index->Reset();
    EXPECT_EQ((std::vector<uint64_t>{2, 10, 11}), Slots(*index));
}

TEST_F(TestStoreIndexTest, DescriptionsAnswerTheEngine)
{
    TestStoreTableKnobs knobs;
    knobs.noIndexBookmarkSource = true;
    SharedPtr<TestStoreChangeableTable> table = Open(TestStoreSwitches(), knobs);
    const IUseableIndexMetadata& described = Described(*table, "IX_AC");
    EXPECT_TRUE(described.IsUseable());
    // Pairs run from table column to index column. Here both numbers are the same; IX_NEW below,
    // with B at table column 2 and index column 0, shows the direction.
    EXPECT_EQ((std::map<uint16_t, uint16_t>{{0, 0}, {1, 1}}), described.GetColumnMap());
    EXPECT_EQ((std::set<uint16_t>{0, 1}), described.GetCoveredColumns());
    EXPECT_TRUE(described.SupportsColumnCondition(DSIEXT_COLUMN_RANGE, 1));
    EXPECT_TRUE(described.SupportsColumnCondition(DSIEXT_COLUMN_IN_SET, 0));
    EXPECT_FALSE(described.SupportsColumnCondition(DSIEXT_COLUMN_PREFIX, 0));
    // IX_AC has two columns, so position 2 supports no condition.
    EXPECT_FALSE(described.SupportsColumnCondition(DSIEXT_COLUMN_RANGE, 2));
    EXPECT_TRUE(described.SupportsPartialKeySeek());
    EXPECT_TRUE(described.SupportsTableLookup());
    EXPECT_TRUE(described.SupportsNullSeek(1));
    EXPECT_FALSE(described.IsPreferredIndex());
    std::unique_ptr<DSIExtIndex> index(table->OpenIndex(&described, false, false));
    // The knob must show before the index is even opened.
    EXPECT_FALSE(index->CanBeBookmarkSource());
    EXPECT_EQ(&described, index->GetIndexMetadata());
    // An index created by DDL is usable too; a primary key is preferred.
    std::vector<DSIExtIndexColumn> columns{
        DSIExtIndexColumn(table->GetSelectColumns()->GetColumn(2), SORT_ASCENDING)};
    // Points into columns, which must not grow or go away while the pointers are used.
    std::vector<DSIExtIndexColumn*> pointers{&columns[0]};
    // A unique index over B, whose rows repeat keys ('x' and 'X' too, under its NOCASE
    // collation), is refused with 23000 and not made.
    try
    {
        table->CreateIndex(varav_wstring(L"IX_NEW"), pointers, true);
        ADD_FAILURE() << "a unique index over repeated keys was made";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(DIAG_INTEGRITY_CONSTRAINT_VIOLATION, e.GetStateKey());
    }
    // Taking the same name again also shows that the refused attempt left no index behind.
    table->CreateIndex(varav_wstring(L"IX_NEW"), pointers, false);
    const IUseableIndexMetadata& created = Described(*table, "IX_NEW");
    EXPECT_EQ((std::map<uint16_t, uint16_t>{{2, 0}}), created.GetColumnMap());
    std::unique_ptr<DSIExtIndex> opened(table->OpenIndex(&created, false, false));
    opened->Open();
    opened->Seek(nullptr);
    // The new index has to hold the ten rows that were there before it, the one with a NULL in B
    // included.
    EXPECT_EQ(10u, Slots(*opened).size());
}

TEST_F(TestStoreIndexTest, IndexesOpenByTheirTablesDescription)
{
    SharedPtr<TestStoreChangeableTable> first = Open();
    SharedPtr<TestStoreChangeableTable> second = Open();
    // Another object over the same table: its index of that name.
    std::unique_ptr<DSIExtIndex> index(second->OpenIndex(&Described(*first, "IX_AC"), false, false));
    EXPECT_EQ(&Described(*second, "IX_AC"), index->GetIndexMetadata());
    std::vector<DSIExtIndexColumn> columns{
        DSIExtIndexColumn(first->GetSelectColumns()->GetColumn(0), SORT_ASCENDING)};
    std::vector<DSIExtIndexColumn*> pointers{&columns[0]};
    first->CreateIndex(varav_wstring(L"IX_ONLY_FIRST"), pointers, false);
    // An index made through one object is unknown to the other, so its description is refused
    // there, as is a null one.
    EXPECT_THROW(second->OpenIndex(&Described(*first, "IX_ONLY_FIRST"), false, false), ErrorException);
    EXPECT_THROW(second->OpenIndex(nullptr, false, false), ErrorException);
}

TEST_F(TestStoreIndexTest, FailureSwitchesStopOpenAndSeek)
{
    for (const char* operation : {"OpenIndex", "Seek"})
    {
        SCOPED_TRACE(operation);
        // A std::string, so that the comparison in the switch is by text; two char pointers would
        // be compared by address.
        const std::string failing = operation;
        SharedPtr<TestStoreChangeableTable> table = Open(
            [failing](const char* in_operation)
            {
                // Throws for the chosen operation and answers true for the others, so that in the
                // "Seek" round the index opens normally first.
                if (failing == in_operation)
                {
                    throw std::runtime_error(failing);
                }
                return true;
            });
        try
        {
            std::unique_ptr<DSIExtIndex> index(table->OpenIndex(&Described(*table, "IX_AC"), false, false));
            index->Open();
            index->Seek(nullptr);
            ADD_FAILURE() << "no failure";
        }
        catch (const std::runtime_error& e)
        {
            // The exception has to come out with its own type and text; one turned into another
            // type would escape this handler and fail the test.
            EXPECT_EQ(failing, e.what());
        }
    }
}

} // namespace
