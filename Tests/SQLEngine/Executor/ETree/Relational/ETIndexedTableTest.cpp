// The indexed table over the Store seed's PEOPLE table (bookmarks: row positions): the rows
// its bookmark source names, in the source's order, among them the union and intersection of
// two streams and of an index access with a list.
#include "Executor/ETree/ETTreeFixture.h"
#include "Executor/ETree/Relational/ETIndexTestSupport.h"

#include "DSI/CaughtError.h"
#include "SQLEngine/DSIExt/IIndexMetadataList.h"
#include "SQLEngine/DSIExt/IUseableIndexMetadata.h"
#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"
#include "SQLEngine/Executor/ETree/Boolean/ETScreeningPredicate.h"
#include "SQLEngine/Executor/ETree/ETTreeLog.h"
#include "SQLEngine/Executor/ETree/Relational/ETBookmarkSourceIntersection.h"
#include "SQLEngine/Executor/ETree/Relational/ETBookmarkSourceUnion.h"
#include "SQLEngine/Executor/ETree/Relational/ETIndex.h"
#include "SQLEngine/Executor/ETree/Relational/ETIndexBookmarkSource.h"
#include "SQLEngine/Executor/ETree/Relational/ETIndexedTable.h"
#include "SQLEngine/Executor/ETree/Relational/ETSortedBookmarkSource.h"
#include "SQLEngine/Executor/ETree/Value/ETSeekConditionGenerator.h"

#include <atomic>
#include <set>
#include <string>
#include <vector>

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace Tests
{
namespace ETBookmarkTest
{
namespace
{

typedef std::vector<ETTreeTest::ETTextRow> Rows;

class ETIndexedTableTest : public ETTreeTest::ETTreeFixture
{
protected:
    AutoPtr<ETBookmarkSource> List(std::vector<uint64_t> in_values, bool in_isSorted = true)
    {
        return AutoPtr<ETBookmarkSource>(
            new ListBookmarkSource(&m_comparator, std::move(in_values), in_isSorted, &m_counts));
    }

    AutoPtr<ETIndexedTable> Make(AutoPtr<ETBookmarkSource> in_source, bool in_isOuterJoin = false)
    {
        return AutoPtr<ETIndexedTable>(
            new ETIndexedTable(ResultSet("STORE", "PEOPLE"), std::move(in_source), in_isOuterJoin));
    }

    NumberBookmarkComparator m_comparator;
    ListSourceCounts m_counts;
    std::atomic<bool> m_canceled{false};
};

TEST_F(ETIndexedTableTest, VisitsTheRowsOfTheBookmarksInTheSourcesOrder)
{
    AutoPtr<ETIndexedTable> table = Make(List({5, 1, 6}, false));
    EXPECT_EQ(ET_NT_INDEXED_TABLE, table->GetNodeType());
    EXPECT_EQ("ETIndexedTable", table->GetLogString().GetAsUTF8());
    EXPECT_EQ(1U, table->GetChildCount());
    EXPECT_EQ(table->GetBookmarkSource(), table->GetChild(0));
    EXPECT_THROW(table->GetChild(1), SEInvalidArgumentException);
    EXPECT_EQ(ETRelationalExpr::ROW_COUNT_UNKNOWN, table->GetRowCount());
    EXPECT_FALSE(table->IsOffsetSupported());

    table->Open(DSI::DSI_FORWARD_ONLY);
    EXPECT_EQ(0, m_counts.m_opens) << "the source waits for the first move";
    EXPECT_EQ(Rows({{"6", "Bob"}, {"2", "Bob"}, {"7", "(empty)"}}),
              ETTreeTest::ETReadRows(table.Get(), "IT"));
    EXPECT_EQ(1, m_counts.m_opens);

    // The table's Reset resets the attached source.
    table->Reset();
    EXPECT_EQ(1, m_counts.m_resets);
    EXPECT_EQ(3U, ETTreeTest::ETReadRows(table.Get(), "IT").size());

    // Closed and opened again: attached again on the first move.
    table->Close();
    EXPECT_EQ(1, m_counts.m_closes);
    table->Open(DSI::DSI_FORWARD_ONLY);
    EXPECT_EQ(3U, ETTreeTest::ETReadRows(table.Get(), "IT").size());
    EXPECT_EQ(2, m_counts.m_opens);
    table->Close();
}

TEST_F(ETIndexedTableTest, ASourceWithoutBookmarksGivesNoRow)
{
    AutoPtr<ETIndexedTable> table = Make(List({}));
    table->Open(DSI::DSI_FORWARD_ONLY);
    EXPECT_FALSE(ETTreeTest::ETMoveNext(table.Get()));
    EXPECT_EQ(1, m_counts.m_opens);
    table->Close();
}

struct SetCase
{
    const char* m_name;
    bool m_isUnion;
    std::vector<uint64_t> m_left;
    std::vector<uint64_t> m_right;
    std::vector<std::string> m_ids;
};

TEST_F(ETIndexedTableTest, UnionsAndIntersectionsReadAsATable)
{
    const SetCase kCases[] = {
        {"intersection", false, {0, 2, 3, 5}, {2, 5, 6}, {"3", "6"}},
        {"union", true, {0, 2, 3, 5}, {2, 5, 6}, {"1", "3", "4", "6", "7"}},
        {"intersection with an empty side", false, {}, {2, 5, 6}, {}},
        {"union with an empty side", true, {1, 4}, {}, {"2", "5"}},
        {"union of unsorted streams", true, {6, 0}, {3, 0}, {"1", "4", "7"}},
    };
    for (const SetCase& item : kCases)
    {
        SCOPED_TRACE(item.m_name);
        AutoPtr<ETBookmarkSource> source;
        if (item.m_isUnion)
        {
            source =
                new ETBookmarkSourceUnion(List(item.m_left, false), List(item.m_right, false), m_canceled);
        }
        else
        {
            source = new ETBookmarkSourceIntersection(List(item.m_left), List(item.m_right), m_canceled);
        }
        AutoPtr<ETIndexedTable> table = Make(std::move(source));
        table->Open(DSI::DSI_FORWARD_ONLY);
        std::vector<std::string> ids;
        for (const ETTreeTest::ETTextRow& row : ETTreeTest::ETReadRows(table.Get(), "I"))
        {
            ids.push_back(row[0]);
        }
        EXPECT_EQ(item.m_ids, ids);
        table->Close();
    }
}

TEST_F(ETIndexedTableTest, AnIndexAccessIntersectedWithAListOfRows)
{
    // The index on DEPT_ID gives rows 0, 2, 1, 5, 3, 6 in key order; the intersection sorts
    // them and keeps those of the list.
    FakeIndexLog log;
    AutoPtr<ETIndex> node(new ETIndex(ResultSet("STORE", "PEOPLE"),
                                      AutoPtr<DSIExtIndex>(NewPeopleByDeptIndex(log)),
                                      AutoPtr<ETSeekConditionGenerator>(), false));
    AutoPtr<ETBookmarkSource> indexSource(
        new ETIndexBookmarkSource(std::move(node), AutoPtr<ETScreeningPredicate>(), false));
    AutoPtr<ETIndexedTable> table = Make(AutoPtr<ETBookmarkSource>(
        new ETBookmarkSourceIntersection(std::move(indexSource), List({1, 3, 4, 6}), m_canceled)));
    const std::string dump = ETTreeLog::DumpToString(table.Get()).GetAsUTF8();
    EXPECT_NE(std::string::npos, dump.find("ETIndexedTable\n"
                                           "    ETBookmarkSourceIntersection\n"
                                           "        ETSortedBookmarkSource\n"
                                           "            ETIndexBookmarkSource\n"
                                           "                ETIndex\n"
                                           "        ListBookmarkSource"))
        << dump;
    table->Open(DSI::DSI_FORWARD_ONLY);
    EXPECT_EQ(Rows({{"2", "Bob", "Rome", "27", "20"},
                    {"4", "Dee", "NULL", "41", "30"},
                    {"7", "(empty)", "Rome", "19", "40"}}),
              ETTreeTest::ETReadRows(table.Get(), "ITTII"));
    table->Reset();
    EXPECT_EQ(3U, ETTreeTest::ETReadRows(table.Get(), "I").size());
    EXPECT_EQ(1, log.m_seeks) << "an unchanged index access is replayed, not sought again";
    table->Close();
    EXPECT_EQ(1, log.m_closes);
}

TEST_F(ETIndexedTableTest, RefusesWhatAnIndexPathCannotDo)
{
    CaughtError noSource = CatchError([&] { Make(AutoPtr<ETBookmarkSource>()); });
    EXPECT_EQ("InvalidArgument", noSource.m_key);
    ASSERT_EQ(3U, noSource.m_params.size());
    EXPECT_EQ("ETree/Relational/ETIndexedTable", noSource.m_params[1]);

    AutoPtr<ETIndexedTable> table = Make(List({1}));
    EXPECT_THROW(table->Open(DSI::DSICursorType(1)), SEInvalidArgumentException);
    table->Open(DSI::DSI_FORWARD_ONLY);
    EXPECT_THROW(table->Move(ETMoveRequest(DSI::DSI_DIR_PRIOR, 0)), SEInvalidArgumentException);
    CaughtError append = CatchError([&] { table->AppendRow(); });
    EXPECT_EQ("InvalidOperation", append.m_key);
    ASSERT_EQ(3U, append.m_params.size());
    EXPECT_EQ("AppendRow", append.m_params[0]);
    EXPECT_EQ("ETree/Relational/ETIndexedTable", append.m_params[1]);
    table->Close();
}

TEST_F(ETIndexedTableTest, AnOuterJoinIndexedTableAfterItsLastRowReadsNull)
{
    AutoPtr<ETIndexedTable> table = Make(List({3}), true);
    table->Open(DSI::DSI_FORWARD_ONLY);
    ASSERT_TRUE(ETTreeTest::ETMoveNext(table.Get()));
    EXPECT_EQ("4", ETTreeTest::ETReadValue(table.Get(), 0, 'I'));
    EXPECT_FALSE(ETTreeTest::ETMoveNext(table.Get()));
    EXPECT_EQ("NULL", ETTreeTest::ETReadValue(table.Get(), 0, 'I'));
    table->Close();
}

} // namespace
} // namespace ETBookmarkTest
} // namespace Tests
} // namespace Varav

namespace Varav
{
namespace Tests
{
namespace ETBookmarkTest
{
namespace
{

// The same nodes over the store's own indexes of PEOPLE: PK_PEOPLE (ID) and IX_PEOPLE_NAME
// (NAME DESC, CITY).
class ETStoreIndexTest : public ETIndexedTableTest
{
protected:
    AutoPtr<ETIndex> StoreIndex(const char* in_name)
    {
        SharedPtr<DSIExtResultSet> people = ResultSet("STORE", "PEOPLE");
        IIndexMetadata* described = people->GetIndexes()->GetIndexMetadata(varav_wstring(in_name));
        EXPECT_NE(nullptr, described);
        const IUseableIndexMetadata* useable = described->GetAsUseableIndexMetadata();
        AutoPtr<DSIExtIndex> index(people->OpenIndex(useable, false, false));
        return AutoPtr<ETIndex>(
            new ETIndex(people, std::move(index), AutoPtr<ETSeekConditionGenerator>(), false));
    }

    AutoPtr<ETBookmarkSource> StoreSource(const char* in_name)
    {
        return AutoPtr<ETBookmarkSource>(
            new ETIndexBookmarkSource(StoreIndex(in_name), AutoPtr<ETScreeningPredicate>(), false));
    }
};

TEST_F(ETStoreIndexTest, TheIndexNodeReadsEveryRowThroughTheStoresIndex)
{
    AutoPtr<ETIndex> node = StoreIndex("IX_PEOPLE_NAME");
    EXPECT_EQ(SE_INVALID_COLUMN_NUMBER, node->GetMappedColumnIndex(3)) << "AGE is not in the index";
    node->Open(DSI::DSI_FORWARD_ONLY);
    std::multiset<std::string> names;
    while (ETTreeTest::ETMoveNext(node.Get()))
    {
        names.insert(ETTreeTest::ETReadValue(node.Get(), 1, 'T'));
    }
    EXPECT_EQ(std::multiset<std::string>({"Ann", "Bob", "Bob", "Cid", "Dee", "NULL", "(empty)"}), names);
    node->Close();
}

TEST_F(ETStoreIndexTest, IndexAccessesReadAsATableInBookmarkOrder)
{
    AutoPtr<ETBookmarkSource> byName(new ETSortedBookmarkSource(StoreSource("IX_PEOPLE_NAME"), m_canceled));
    AutoPtr<ETIndexedTable> table = Make(std::move(byName));
    table->Open(DSI::DSI_FORWARD_ONLY);
    EXPECT_EQ(Rows({{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}, {"7"}}),
              ETTreeTest::ETReadRows(table.Get(), "I"));
    table->Close();

    AutoPtr<ETIndexedTable> both = Make(AutoPtr<ETBookmarkSource>(new ETBookmarkSourceIntersection(
        StoreSource("PK_PEOPLE"), StoreSource("IX_PEOPLE_NAME"), m_canceled)));
    both->Open(DSI::DSI_FORWARD_ONLY);
    EXPECT_EQ(Rows({{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}, {"7"}}),
              ETTreeTest::ETReadRows(both.Get(), "I"));
    both->Reset();
    EXPECT_EQ(7U, ETTreeTest::ETReadRows(both.Get(), "I").size());
    both->Close();
}

} // namespace
} // namespace ETBookmarkTest
} // namespace Tests
} // namespace Varav
