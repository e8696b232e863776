// The indexed result over the seeded store's people, keyed by their department: seeks answered
// while the child is read and then from the complete index, a scan restarted while the cache
// was partly filled, moves before any seek, the outer-join side without a row, bookmarks, the
// tree log line, and reopening.
#include "DSI/SwapStorageFixture.h"
#include "Executor/ETQueryHarness.h"
#include "Executor/ETree/ETTreeFixture.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/DSIException.h"
#include "DSI/MemoryManager.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/DSIExt/DSIExtIndexKey.h"
#include "SQLEngine/Executor/ETree/ETTreeLog.h"
#include "SQLEngine/Executor/ETree/Relational/ETIndexedResult.h"
#include "SQLEngine/Executor/ETree/Value/ETColumnRef.h"
#include "Support/ErrorException.h"
#include "Support/SQLState.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace Tests
{
namespace ETTreeTest
{
namespace ETIndexedResultTestUnit
{

// STORE.PEOPLE: ID, NAME, CITY, AGE, DEPT_ID. The department of each ID:
// 1:10, 2:20, 3:10, 4:30, 5:NULL, 6:20, 7:40.
const uint16_t kDeptColumn = 4;

AutoPtr<DSIExtIndexKey> DeptKey(const std::vector<int32_t>& in_values)
{
    std::vector<DSIExtIndexKey::Segment>* segments = new std::vector<DSIExtIndexKey::Segment>();
    AutoPtr<DSIExtIndexKey> key(new DSIExtIndexKey(segments));
    for (const int32_t value : in_values)
    {
        unsigned char* bytes = new unsigned char[sizeof(int32_t)];
        std::memcpy(bytes, &value, sizeof(int32_t));
        segments->push_back(DSIExtIndexKey::Segment(bytes, uint32_t(sizeof(int32_t))));
    }
    return key;
}

class ETIndexedResultTest : public ETTreeFixture
{
protected:
    // People keyed by department, every column cached.
    AutoPtr<ETIndexedResult> PeopleByDept(bool in_isOuterJoin = false, const std::vector<uint16_t>& in_unneeded = {})
    {
        SharedPtr<DSIExtResultSet> resultSet = ResultSet("STORE", "PEOPLE");
        for (const uint16_t column : in_unneeded)
        {
            resultSet->SetDataNeeded(column, false);
        }
        AutoPtr<ETRelationalExpr> table(new ETTable(resultSet, false));
        ETRelationalExpr* child = table.Get();
        m_algebra.reset(new AETable(resultSet));
        AutoPtr<ETIndexedResult> result(new ETIndexedResult(std::move(table), m_algebra.get(), nullptr, in_isOuterJoin));
        m_key.reset(new ETColumnRef(child, kDeptColumn, false));
        DSI::IColumn* dept = child->GetColumn(kDeptColumn);
        result->SetIndex({m_key.get()}, {dept->GetMetadata()}, {dept->GetColumnMetadata()});
        return result;
    }

    // The ID of the current row.
    static std::string Id(ETIndexedResult* in_node) { return ETReadValue(in_node, 0, 'I'); }

    // The IDs from the current row on through moves until one fails.
    static std::vector<std::string> Ids(ETIndexedResult* in_node, bool in_includeCurrent = true)
    {
        std::vector<std::string> ids;
        if (in_includeCurrent)
        {
            ids.push_back(Id(in_node));
        }
        while (ETMoveNext(in_node))
        {
            ids.push_back(Id(in_node));
        }
        return ids;
    }

    bool Seek(ETIndexedResult* in_node, const std::vector<int32_t>& in_key, DSIExtSeekType in_type)
    {
        AutoPtr<DSIExtIndexKey> key = DeptKey(in_key);
        return in_node->Seek(*key, in_type);
    }

    std::unique_ptr<AETable> m_algebra;
    std::unique_ptr<ETColumnRef> m_key;
};

TEST_F(ETIndexedResultTest, AnEqualitySeekReadsTheChildLazilyThenTheIndexAnswers)
{
    AutoPtr<ETIndexedResult> people = PeopleByDept();
    people->Open(DSI::DSI_FORWARD_ONLY);
    EXPECT_TRUE(people->IsOpen());
    ASSERT_TRUE(Seek(people.Get(), {20}, DSIEXT_SEEK_EQUAL));
    // Only rows up to the first match were read.
    EXPECT_EQ(2u, people->GetRowCount());
    EXPECT_FALSE(people->IsCacheComplete());
    EXPECT_EQ("2", Id(people.Get()));
    // Matches come one per move, in the child's order, until the child ends.
    EXPECT_EQ((std::vector<std::string>{"6"}), Ids(people.Get(), false));
    EXPECT_TRUE(people->IsCacheComplete());
    EXPECT_EQ(7u, people->GetRowCount());
    // The complete index: the key's rows, then on in index order whatever the key.
    ASSERT_TRUE(Seek(people.Get(), {10}, DSIEXT_SEEK_EQUAL));
    EXPECT_EQ((std::vector<std::string>{"1", "3", "2", "6", "4", "7"}), Ids(people.Get()));
    EXPECT_FALSE(Seek(people.Get(), {25}, DSIEXT_SEEK_EQUAL));
    ASSERT_TRUE(Seek(people.Get(), {25}, DSIEXT_SEEK_GREATER_OR_EQUAL));
    EXPECT_EQ((std::vector<std::string>{"4", "7"}), Ids(people.Get()));
    people->Close();
    EXPECT_FALSE(people->IsOpen());
}

TEST_F(ETIndexedResultTest, GreaterSeeksWhileFillingReturnOnlyMatchingRows)
{
    struct Case
    {
        DSIExtSeekType type;
        int32_t key;
        std::vector<std::string> ids;
    };
    const Case kCases[] = {
        {DSIEXT_SEEK_GREATER, 20, {"4", "7"}},
        {DSIEXT_SEEK_GREATER_OR_EQUAL, 20, {"2", "4", "6", "7"}},
        {DSIEXT_SEEK_EQUAL, 99, {}},
        // Types 0 to 2 read the whole child and answer from the index.
        {DSIEXT_SEEK_FIRST, 0, {"5", "1", "3", "2", "6", "4", "7"}},
        {DSIEXT_SEEK_FIRST_NOT_NULL, 0, {"1", "3", "2", "6", "4", "7"}},
        {DSIEXT_SEEK_LAST, 0, {"7"}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.type);
        AutoPtr<ETIndexedResult> people = PeopleByDept();
        people->Open(DSI::DSI_FORWARD_ONLY);
        const bool found = Seek(people.Get(), {c.key}, c.type);
        EXPECT_EQ(!c.ids.empty(), found);
        EXPECT_EQ(c.ids, found ? Ids(people.Get()) : std::vector<std::string>());
        EXPECT_TRUE(people->IsCacheComplete());
    }
}

TEST_F(ETIndexedResultTest, AScanAbandonedMidCacheDoesNotHideCachedRowsFromTheNextSeek)
{
    // Department 10 matches IDs 1 and 3; reading them caches IDs 1 to 3, among them ID 2 of
    // department 20, which the next seek must still find.
    for (const bool reset : {true, false})
    {
        SCOPED_TRACE(reset ? "after Reset" : "without Reset");
        AutoPtr<ETIndexedResult> people = PeopleByDept();
        people->Open(DSI::DSI_FORWARD_ONLY);
        ASSERT_TRUE(Seek(people.Get(), {10}, DSIEXT_SEEK_EQUAL));
        EXPECT_EQ("1", Id(people.Get()));
        ASSERT_TRUE(ETMoveNext(people.Get()));
        EXPECT_EQ("3", Id(people.Get()));
        EXPECT_FALSE(people->IsCacheComplete());
        if (reset)
        {
            people->Reset();
        }
        ASSERT_TRUE(Seek(people.Get(), {20}, DSIEXT_SEEK_EQUAL));
        EXPECT_EQ("2", Id(people.Get()));
        ASSERT_TRUE(ETMoveNext(people.Get()));
        EXPECT_EQ("6", Id(people.Get()));
    }
}

TEST_F(ETIndexedResultTest, ResetStandsBeforeTheFirstRowInIndexOrder)
{
    AutoPtr<ETIndexedResult> people = PeopleByDept();
    people->Open(DSI::DSI_FORWARD_ONLY);
    ASSERT_TRUE(Seek(people.Get(), {10}, DSIEXT_SEEK_EQUAL));
    people->Reset();
    EXPECT_TRUE(people->IsCacheComplete());
    EXPECT_EQ((std::vector<std::string>{"5", "1", "3", "2", "6", "4", "7"}), Ids(people.Get(), false));
    // Reset before anything was read changes nothing: the first seek is still lazy.
    AutoPtr<ETIndexedResult> fresh = PeopleByDept();
    fresh->Open(DSI::DSI_FORWARD_ONLY);
    fresh->Reset();
    ASSERT_TRUE(Seek(fresh.Get(), {20}, DSIEXT_SEEK_EQUAL));
    EXPECT_FALSE(fresh->IsCacheComplete());
    EXPECT_EQ("2", Id(fresh.Get()));
}

TEST_F(ETIndexedResultTest, MovesBeforeAnySeekWalkTheWholeChildInIndexOrder)
{
    AutoPtr<ETIndexedResult> people = PeopleByDept();
    people->Open(DSI::DSI_FORWARD_ONLY);
    EXPECT_EQ((std::vector<std::string>{"5", "1", "3", "2", "6", "4", "7"}), Ids(people.Get(), false));
    EXPECT_TRUE(people->IsCacheComplete());
}

TEST_F(ETIndexedResultTest, AnOuterJoinSideWithoutARowReadsNull)
{
    AutoPtr<ETIndexedResult> people = PeopleByDept(true);
    people->Open(DSI::DSI_FORWARD_ONLY);
    EXPECT_FALSE(Seek(people.Get(), {99}, DSIEXT_SEEK_EQUAL));
    ETDataRequest request(SQL_INTEGER, false);
    EXPECT_FALSE(people->RetrieveData(0, request));
    EXPECT_TRUE(request.GetSqlData()->IsNull());
    EXPECT_THROW(people->RetrieveData(people->GetColumnCount(), request), ErrorException);
    ASSERT_TRUE(Seek(people.Get(), {30}, DSIEXT_SEEK_EQUAL));
    EXPECT_EQ("4", Id(people.Get()));
}

TEST_F(ETIndexedResultTest, ColumnsBookmarksAndTheTreeLog)
{
    // CITY is not needed: it is not cached, and asking for it is refused.
    AutoPtr<ETIndexedResult> people = PeopleByDept(false, {2});
    EXPECT_EQ(5u, people->GetColumnCount());
    EXPECT_EQ(4u, people->GetColumns()->GetColumnCount());
    varav_wstring name;
    people->GetColumn(3)->GetName(name);
    EXPECT_EQ(varav_wstring("AGE"), name);
    EXPECT_TRUE(people->GetDataNeeded(4));
    EXPECT_FALSE(people->GetDataNeeded(2));
    EXPECT_FALSE(people->GetDataNeeded(5));
    EXPECT_THROW(people->GetColumn(2), ErrorException);
    EXPECT_FALSE(people->IsOffsetSupported());
    const std::string outline = "ETIndexedResult\n    ETTable";
    EXPECT_EQ(outline, ETTreeLog::DumpToString(people.Get()).GetAsUTF8().substr(0, outline.size()));
    EXPECT_EQ(varav_wstring("ETIndexedResult"), people->GetLogString());

    people->Open(DSI::DSI_FORWARD_ONLY);
    ASSERT_TRUE(Seek(people.Get(), {30}, DSIEXT_SEEK_EQUAL));
    ASSERT_EQ(4u, people->GetBookmarkSize());
    uint8_t bookmark[4] = {};
    people->GetBookmark(bookmark);
    uint32_t row = 0;
    std::memcpy(&row, bookmark, sizeof(row));
    EXPECT_EQ(3u, row);
    ASSERT_TRUE(Seek(people.Get(), {10}, DSIEXT_SEEK_EQUAL));
    EXPECT_EQ("1", Id(people.Get()));
    ASSERT_TRUE(people->GotoBookmark(bookmark));
    EXPECT_EQ("4", Id(people.Get()));
    EXPECT_EQ("30", ETReadValue(people.Get(), 4, 'I'));
    ETDataRequest city(SQL_VARCHAR, false);
    EXPECT_THROW(people->RetrieveData(2, city), ErrorException);
    const uint32_t beyond = 7;
    std::memcpy(bookmark, &beyond, sizeof(beyond));
    EXPECT_FALSE(people->GotoBookmark(bookmark));
}

TEST_F(ETIndexedResultTest, CloseThenOpenReadsTheChildAgain)
{
    AutoPtr<ETIndexedResult> people = PeopleByDept();
    people->Open(DSI::DSI_FORWARD_ONLY);
    ASSERT_TRUE(Seek(people.Get(), {40}, DSIEXT_SEEK_EQUAL));
    EXPECT_EQ((std::vector<std::string>{"7"}), Ids(people.Get()));
    people->Close();
    EXPECT_EQ(ETRelationalExpr::ROW_COUNT_UNKNOWN, people->GetRowCount());
    EXPECT_THROW(Seek(people.Get(), {40}, DSIEXT_SEEK_EQUAL), ErrorException);
    people->Open(DSI::DSI_FORWARD_ONLY);
    EXPECT_FALSE(people->IsCacheComplete());
    ASSERT_TRUE(Seek(people.Get(), {20}, DSIEXT_SEEK_EQUAL));
    EXPECT_EQ("2", Id(people.Get()));
    EXPECT_EQ(2u, people->GetRowCount());
}

TEST_F(ETIndexedResultTest, AnIndexTheMemoryBudgetRefusesEndsTheSeekWithHY013)
{
    // Room for the cache's one row block, not for the index's first reservation.
    DSI::MemoryManager::SetInstance(
        new DSI::MemoryManager(DSI::MemoryManager::STRATEGY_SWAP, 1048576 + 40 + 60000, 100));
    {
        AutoPtr<ETIndexedResult> people = PeopleByDept();
        people->Open(DSI::DSI_FORWARD_ONLY);
        try
        {
            Seek(people.Get(), {40}, DSIEXT_SEEK_EQUAL);
            ADD_FAILURE() << "the index fitted";
        }
        catch (const DSI::DSIException& e)
        {
            EXPECT_EQ("DSIIndexMemLimitErr", e.GetMessageKeyOrText().GetAsUTF8());
            EXPECT_EQ("HY013", std::string(Support::SQLState(e.GetStateKey()).c_str()));
        }
        people->Close();
    }
    EXPECT_EQ(0u, DSI::MemoryManager::GetInstance()->GetUsed());
    DSI::MemoryManager::SetInstance(nullptr);
}

TEST_F(ETIndexedResultTest, ANullChildIsRefused)
{
    EXPECT_THROW(ETIndexedResult(AutoPtr<ETRelationalExpr>(), nullptr, nullptr, false), ErrorException);
}

// An indexed join whose inner operand has 7^6 distinct keys: its index outgrows a 4 MiB budget
// and the statement ends with HY013, while the rows of the cache itself swap to disk.
class ETIndexedResultBudgetTest : public SwapStorageFixture
{
};

TEST_F(ETIndexedResultBudgetTest, AnIndexJoinOverALargeInnerOperandEndsWithHY013WhenTheBudgetRefuses)
{
    const char* const sql =
        "SELECT COUNT(*) FROM STORE.PEOPLE A INNER JOIN (SELECT P1.ID * 100000 + P2.ID * 10000 + P3.ID * 1000 + "
        "P4.ID * 100 + P5.ID * 10 + P6.ID AS K FROM STORE.PEOPLE P1, STORE.PEOPLE P2, STORE.PEOPLE P3, "
        "STORE.PEOPLE P4, STORE.PEOPLE P5, STORE.PEOPLE P6) B ON A.ID + 111110 = B.K";
    {
        ETQueryHarness roomy;
        // Keys 111111 to 111117 are there once each.
        EXPECT_EQ("7\n", roomy.RunText(sql));
        EXPECT_NE(std::string::npos, roomy.ExecutionTreeLog().find("ETIndexedResult")) << roomy.ExecutionTreeLog();
    }
    InstallBudget(DSI::MemoryManager::STRATEGY_SWAP, 4u << 20);
    ETQueryHarness tight;
    const ETQueryOutcome outcome = tight.Run(sql);
    EXPECT_TRUE(outcome.m_isError);
    EXPECT_EQ("HY013", outcome.m_state);
    EXPECT_EQ("DSIIndexMemLimitErr", outcome.m_key);
    // The message names the limit that refused the index.
    EXPECT_EQ(std::vector<std::string>(1, std::to_string(4u << 20)), outcome.m_params);
}

} // namespace ETIndexedResultTestUnit
} // namespace ETTreeTest
} // namespace Tests
} // namespace Varav
