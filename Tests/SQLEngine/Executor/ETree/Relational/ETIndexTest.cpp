// The index node over an index kept in a sorted vector and the Store seed's PEOPLE table:
// seeks issued once and rewound while the generator's condition stays the same, the column
// map, refusals, outer-join NULLs and the DML forwarders; then the index bookmark source over
// it, screened or not.
#include "Executor/ETree/ETTreeFixture.h"
#include "Executor/ETree/Relational/ETIndexTestSupport.h"

#include "DSI/CaughtError.h"
#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanTrue.h"
#include "SQLEngine/Executor/ETree/Boolean/ETScreeningPredicate.h"
#include "SQLEngine/Executor/ETree/Relational/ETFullOuterJoin.h"
#include "SQLEngine/Executor/ETree/Relational/ETIndex.h"
#include "SQLEngine/Executor/ETree/Relational/ETIndexBookmarkSource.h"
#include "SQLEngine/DSIExt/DSIExtSimpleColumnCondition.h"
#include "SQLEngine/Executor/ETree/Value/ETSeekConditionGenerator.h"
#include "Support/AutoVector.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <sql.h>

#include <cstring>
#include <functional>
#include <memory>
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

// Drives an index node and the bookmark source above it through a fake index that counts every
// request made of it. The fixture hands ownership of the index and the node to the tree but keeps
// raw pointers, so a test can steer objects it no longer owns. A test sets the generator's answer
// and the key of the next seek, then moves or resets; the node asks the generator, seeks or
// rewinds the index, and the counters in the shared log show which of the two happened. Steering
// values must therefore be set before the move or reset that is to use them.
typedef std::vector<uint64_t> Numbers;
typedef std::vector<std::string> Texts;

// A generator without equality values whose answer the test chooses: a new condition, the
// same, or none can match.
class ScriptedGenerator : public ETSeekConditionGenerator
{
public:
    // The answer comes in by reference and is kept that way, so the caller's variable must outlive
    // the generator. No equality data sources are passed; the one condition handed to the base is
    // NOT NULL on the last column.
    ScriptedGenerator(const IUseableIndexMetadata* in_index, AutoVector<ETSeekConditionDataSource>&& io_none,
                      const ETSeekConditionUpdate& in_answer)
        : ETSeekConditionGenerator(
              in_index, io_none,
              AutoPtr<DSIExtColumnCondition>(new DSIExtSimpleColumnCondition(DSIEXT_COLUMN_NOT_NULL))),
          m_answer(in_answer)
    {
    }

protected:
    // Read afresh at every call, so an assignment to the fixture's m_answer takes effect at the
    // node's next seek or reset, without touching the generator.
    ETSeekConditionUpdate UpdateLastColumnConditionData() override { return m_answer; }

private:
    // A reference, not a copy: the generator is already owned by the node when a test changes the
    // answer.
    const ETSeekConditionUpdate& m_answer;
};

// A generator of several conditions in turn: the keys of the index rows each one keeps, the first
// at every generation.
class SeveralKeysGenerator : public ETSeekConditionGenerator
{
public:
    // The index pointer is borrowed. The node that gets this generator also owns that index, so
    // neither should be used once the node is gone. The key list must not be empty, since the
    // first generation counts on a first key.
    SeveralKeysGenerator(
        SortedVectorIndex* in_index, std::vector<int64_t> in_keys,
        AutoVector<ETSeekConditionDataSource>&& io_none = AutoVector<ETSeekConditionDataSource>())
        : ETSeekConditionGenerator(
              &in_index->m_metadata, io_none,
              AutoPtr<DSIExtColumnCondition>(new DSIExtSimpleColumnCondition(DSIEXT_COLUMN_NOT_NULL))),
          m_index(in_index), m_keys(std::move(in_keys))
    {
    }

    bool MaySeekSeveralConditions() const override { return true; }

    // Hands a key over through the index's m_nextSeekKey, which the index copies when Seek is
    // called; a call must therefore come before the seek it is meant for. With {40, 10} the calls
    // give 40, then 10, then false, and the last key stays in the index.
    bool NextSeekCondition() override
    {
        if (m_next >= m_keys.size())
        {
            return false;
        }
        m_index->m_nextSeekKey = m_keys[m_next++];
        return true;
    }

protected:
    ETSeekConditionUpdate UpdateLastColumnConditionData() override
    {
        // Starting over at the first key is what makes a reset node repeat the whole list. The
        // answer is CHANGED even if the keys are the same, because a rewind would repeat just the
        // rows of the last key sought.
        m_next = 0;
        NextSeekCondition();
        return ET_SEEK_CONDITION_CHANGED;
    }

private:
    SortedVectorIndex* m_index;
    std::vector<int64_t> m_keys;
    size_t m_next = 0;
};

// A screening condition that accepts the rows whose index key is in the set, is FALSE for the
// others and UNKNOWN everywhere when asked to.
class KeyCondition : public ETBooleanExpr
{
public:
    // Takes a reference to the fixture's node pointer because the condition is built before the
    // node: the pointer is still null here and is filled in by MakeNode. It must be set by the
    // time Evaluate runs.
    KeyCondition(ETIndex*& in_index, std::set<int32_t> in_keys)
        : m_index(in_index), m_keys(std::move(in_keys))
    {
    }

    void AcceptVisitor(ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    // Borrows the type of an existing boolean node, as the tests need no type of its own for this
    // class.
    ETNodeType GetNodeType() const override { return ET_NT_BOOLEAN_TRUE; }
    uint32_t GetChildCount() const override { return 0; }
    // There are no children, so any index is out of range and throws.
    ETNode* GetChild(uint32_t) const override { SETHROW_INVALID_ARG_IN("KeyCondition"); }
    varav_wstring GetLogString() const override { return varav_wstring("KeyCondition"); }
    void Open() override { m_isOpen = true; }
    void Close() override { m_isOpen = false; }
    bool IsOpen() const override { return m_isOpen; }

    // Judges the row the index node stands on, so the node must have moved to a row first. With
    // the keys {20, 40}, a row of department 30 gives FALSE and one of department 40 gives TRUE.
    ETBoolean Evaluate() override
    {
        if (m_isUnknown)
        {
            return ETBoolean(ET_UNKNOWN);
        }
        ETDataRequest request(SQL_INTEGER, false);
        // Column 4 is the table's DEPT_ID; the node translates it to index column 0. The value is
        // copied without a NULL check, which holds because the index has no row with a NULL key.
        m_index->RetrieveData(4, request);
        int32_t key = 0;
        std::memcpy(&key, request.GetSqlData()->GetBuffer(), sizeof(key));
        return ETBoolean((0 < m_keys.count(key)) ? ET_TRUE : ET_FALSE);
    }

    // Public so that a test can switch it between two walks; while it is set, Evaluate returns
    // before it reads the index.
    bool m_isUnknown = false;

private:
    ETIndex*& m_index;
    std::set<int32_t> m_keys;
    bool m_isOpen = false;
};

// The log is a member here and the index refers to it, so the counts can still be read after a
// node has closed or destroyed its index. Nodes are locals of the tests and go before the fixture
// does.
class ETIndexTest : public ETTreeTest::ETTreeFixture
{
protected:
    // An index node over PEOPLE and its index on DEPT_ID; with in_withGenerator, a generator
    // answering m_answer.
    AutoPtr<ETIndex> MakeNode(bool in_withGenerator, bool in_isOuterJoin = false)
    {
        // The raw pointer is kept before ownership passes to the node below. A second MakeNode in
        // the same test points m_index and m_node at the new objects, while the counts go on
        // adding up in the same log.
        m_index = NewPeopleByDeptIndex(m_log);
        AutoPtr<ETSeekConditionGenerator> generator;
        if (in_withGenerator)
        {
            // m_answer is passed as the member itself, so later assignments in the test reach the
            // generator.
            generator = new ScriptedGenerator(&m_index->m_metadata, AutoVector<ETSeekConditionDataSource>(),
                                              m_answer);
        }
        AutoPtr<ETIndex> node(new ETIndex(ResultSet("STORE", "PEOPLE"), AutoPtr<DSIExtIndex>(m_index),
                                          std::move(generator), in_isOuterJoin));
        m_node = node.Get();
        return node;
    }

    // The IDs of the index rows from where the node stands until its moves fail.
    Texts Ids(ETIndex& io_node)
    {
        Texts ids;
        // Does not rewind first: rows already consumed by earlier moves are missing from the
        // result. Column 0 is the table's ID, which the column map sends to index column 1.
        while (io_node.Move(ETMoveRequest()))
        {
            ids.push_back(ETTreeTest::ETReadValue(&io_node, 0, 'I'));
        }
        return ids;
    }

    FakeIndexLog m_log;
    // Not owned; valid while the node built last is alive.
    SortedVectorIndex* m_index = nullptr;
    ETIndex* m_node = nullptr;
    // CHANGED by default, so that a test which sets nothing gets a real seek on its first move.
    ETSeekConditionUpdate m_answer = ET_SEEK_CONDITION_CHANGED;
};

// The rows come by department, then as stored: 1 and 3 (10), 2 and 6 (20), 4 (30), 7 (40). Person
// 5 has a NULL DEPT_ID and is not in the index.
TEST_F(ETIndexTest, WithoutAGeneratorEveryIndexRowComesInIndexOrder)
{
    AutoPtr<ETIndex> node = MakeNode(false);
    EXPECT_EQ(ET_NT_INDEX, node->GetNodeType());
    EXPECT_EQ("ETIndex", node->GetLogString().GetAsUTF8());
    EXPECT_EQ(0U, node->GetChildCount());
    EXPECT_THROW(node->GetChild(0), SEInvalidArgumentException);
    node->Open(DSI::DSI_FORWARD_ONLY);
    EXPECT_TRUE(node->IsOpen());
    EXPECT_EQ(0, m_log.m_seeks) << "the seek waits for the first move";
    EXPECT_EQ(Texts({"1", "3", "2", "6", "4", "7"}), Ids(*node));
    EXPECT_EQ(1, m_log.m_seeks);
    EXPECT_EQ(1, m_log.m_nullSeeks) << "without a generator every row is sought";
    // False means that the rows are the same as before; the node is still rewound, which the
    // second full walk relies on.
    EXPECT_FALSE(node->SeekAndReset());
    EXPECT_EQ(1, m_log.m_resets);
    EXPECT_EQ(Texts({"1", "3", "2", "6", "4", "7"}), Ids(*node));
    EXPECT_EQ(1, m_log.m_seeks) << "a reset rewinds, it does not seek";
    node->Close();
    EXPECT_FALSE(node->IsOpen());
    EXPECT_EQ(1, m_log.m_closes);
}

TEST_F(ETIndexTest, AnUnchangedConditionRewindsAndAChangedOneSeeks)
{
    AutoPtr<ETIndex> node = MakeNode(true);
    EXPECT_EQ(1U, node->GetChildCount());
    EXPECT_EQ(ET_NT_SEEK_CONDITION_GENERATOR, node->GetChild(0)->GetNodeType());
    EXPECT_THROW(node->GetChild(1), SEInvalidArgumentException);
    node->Open(DSI::DSI_FORWARD_ONLY);
    m_answer = ET_SEEK_CONDITION_CHANGED;
    // Can be set after Open because the seek waits for the first move. Key 10 keeps two rows, so
    // the third move fails.
    m_index->m_nextSeekKey = 10;
    EXPECT_TRUE(node->Move(ETMoveRequest()));
    EXPECT_TRUE(node->Move(ETMoveRequest()));
    EXPECT_FALSE(node->Move(ETMoveRequest()));
    EXPECT_EQ(1, m_log.m_seeks) << "two moves, one seek";

    // The same outer values: the index is rewound and gives the same rows.
    m_answer = ET_SEEK_CONDITION_UNCHANGED;
    // The rewind reaches the index at once and is counted before any further move.
    node->Reset();
    EXPECT_EQ(1, m_log.m_seeks);
    EXPECT_EQ(1, m_log.m_resets);
    EXPECT_EQ(Texts({"1", "3"}), Ids(*node));

    // New outer values: a new seek.
    m_answer = ET_SEEK_CONDITION_CHANGED;
    m_index->m_nextSeekKey = 20;
    // True tells the caller that the rows may differ from the last run, so anything kept from it
    // is out of date.
    EXPECT_TRUE(node->SeekAndReset());
    EXPECT_EQ(2, m_log.m_seeks);
    EXPECT_EQ(Texts({"2", "6"}), Ids(*node));

    // Values no row can match: the index is not asked at all.
    m_answer = ET_SEEK_CONDITION_NO_MATCH;
    // Moves are compared with this count to show that the index was not even stepped.
    const int moves = m_log.m_moves;
    // Going from the rows of key 20 to none is a change, hence true; the second call below goes
    // from none to none and gives false.
    EXPECT_TRUE(node->SeekAndReset());
    EXPECT_FALSE(node->Move(ETMoveRequest()));
    EXPECT_FALSE(node->SeekAndReset()) << "already exhausted";
    EXPECT_FALSE(node->MoveToNextRow());
    EXPECT_EQ(moves, m_log.m_moves);
    EXPECT_EQ(2, m_log.m_seeks);

    // Back to a condition the index does not hold.
    m_answer = ET_SEEK_CONDITION_CHANGED;
    m_index->m_nextSeekKey = 40;
    // This is the third seek, for key 40, after those for 10 and 20.
    EXPECT_TRUE(node->Seek());
    EXPECT_EQ(Texts({"7"}), Ids(*node));

    // After a close the first move seeks afresh, even for the same condition.
    node->Close();
    node->Open(DSI::DSI_FORWARD_ONLY);
    m_answer = ET_SEEK_CONDITION_UNCHANGED;
    // UNCHANGED alone would ask for a rewind, but closing dropped the earlier seek, so a fourth
    // one is made. The index still has 40 as its next key and gives person 7 again.
    EXPECT_EQ(Texts({"7"}), Ids(*node));
    EXPECT_EQ(4, m_log.m_seeks);
    node->Close();
}

TEST_F(ETIndexTest, SeveralConditionsAreSoughtInTurn)
{
    m_index = NewPeopleByDeptIndex(m_log);
    // Departments 10, 50 (none), 40 and 20: each condition's rows after the last one's.
    ETIndex node(ResultSet("STORE", "PEOPLE"), AutoPtr<DSIExtIndex>(m_index),
                 AutoPtr<ETSeekConditionGenerator>(new SeveralKeysGenerator(m_index, {10, 50, 40, 20})),
                 false);
    EXPECT_TRUE(node.MaySeekSeveralConditions());
    node.Open(DSI::DSI_FORWARD_ONLY);
    EXPECT_EQ(Texts({"1", "3", "7", "2", "6"}), Ids(node));
    // One seek for each key, including 50, which finds no row: an empty condition must lead on to
    // the next one and not end the walk.
    EXPECT_EQ(4, m_log.m_seeks);
    EXPECT_FALSE(node.MoveToNextRow()) << "past the last condition";
    // Sought from the first condition again, never rewound into the last one.
    node.Reset();
    EXPECT_EQ(Texts({"1", "3", "7", "2", "6"}), Ids(node));
    // Four more seeks after the reset, 4 + 4 = 8.
    EXPECT_EQ(8, m_log.m_seeks);
    node.Close();

    // The fixture's pointers now mean the new index, while the node above still owns the first one
    // until the test ends.
    AutoPtr<ETIndex> single = MakeNode(true);
    EXPECT_FALSE(single->MaySeekSeveralConditions());
    EXPECT_FALSE(MakeNode(false)->MaySeekSeveralConditions());
}

// The map is {4 to 0, 0 to 1}: DEPT_ID and ID are carried, table columns 1 to 3 are not. A column
// that exists but is not carried maps to the invalid number, whereas one beyond the table's five
// throws.
TEST_F(ETIndexTest, ColumnsAreTheTablesAndOnlyCarriedOnesReachTheIndex)
{
    AutoPtr<ETIndex> node = MakeNode(false);
    EXPECT_EQ(5U, node->GetColumnCount());
    EXPECT_EQ(5U, node->GetColumns()->GetColumnCount());
    EXPECT_THROW(node->GetColumn(5), SEInvalidArgumentException);
    EXPECT_EQ(0U, node->GetMappedColumnIndex(4));
    EXPECT_EQ(1U, node->GetMappedColumnIndex(0));
    EXPECT_EQ(SE_INVALID_COLUMN_NUMBER, node->GetMappedColumnIndex(1));
    EXPECT_THROW(node->GetMappedColumnIndex(5), SEInvalidArgumentException);

    node->Open(DSI::DSI_FORWARD_ONLY);
    ASSERT_TRUE(node->Move(ETMoveRequest()));
    EXPECT_EQ("10", ETTreeTest::ETReadValue(node.Get(), 4, 'I'));
    EXPECT_EQ(std::vector<uint16_t>({0}), m_log.m_retrievedColumns);

    // NAME is not in the index: refused, and the index is never asked for column 65535.
    for (uint16_t column : {1, 2, 3, 5})
    {
        SCOPED_TRACE(column);
        ETDataRequest request(SQL_INTEGER, false);
        CaughtError caught = CatchError([&] { node->RetrieveData(column, request); });
        EXPECT_EQ("InvalidArgument", caught.m_key);
        ASSERT_EQ(3U, caught.m_params.size());
        EXPECT_EQ("ETree/Relational/ETIndex", caught.m_params[1]);
        EXPECT_THROW(node->WriteData(column, request.GetSqlData(), 0, false), SEInvalidArgumentException);
    }
    // The single retrieval is the read of column 4 above; none of the refused calls got through.
    EXPECT_EQ(1, m_log.m_retrieves);
    EXPECT_TRUE(m_log.m_writtenColumns.empty());
    node->Close();
}

TEST_F(ETIndexTest, AColumnMapNamingAColumnTheTableLacksIsRefused)
{
    SortedVectorIndex* index = NewPeopleByDeptIndex(m_log);
    // The map's keys are table columns, and PEOPLE has just 0 to 4, so the entry for 9 must make
    // the constructor throw. The index belongs to the node's argument from then on and is not
    // touched again here.
    index->m_metadata.m_columnMap[9] = 2;
    CaughtError caught = CatchError(
        [&]
        {
            ETIndex node(ResultSet("STORE", "PEOPLE"), AutoPtr<DSIExtIndex>(index),
                         AutoPtr<ETSeekConditionGenerator>(), false);
        });
    EXPECT_EQ("InvalidArgument", caught.m_key);
}

TEST_F(ETIndexTest, RefusesWhatAnIndexCannotDo)
{
    AutoPtr<ETIndex> node = MakeNode(false);
    // The refused Open leaves the node closed, so the valid one can follow.
    EXPECT_THROW(node->Open(DSI::DSICursorType(1)), SEInvalidArgumentException);
    node->Open(DSI::DSI_FORWARD_ONLY);
    EXPECT_THROW(node->Move(ETMoveRequest(DSI::DSI_DIR_FIRST, 0)), SEInvalidArgumentException);
    // The name serves twice: as the trace text and as the first parameter expected in the error.
    struct Refusal
    {
        const char* m_operation;
        std::function<void()> m_call;
    };
    // Gives the two bookmark calls a valid pointer; they throw, so its content does not matter.
    uint8_t bookmark[8] = {};
    const Refusal refusals[] = {
        {"AppendRow", [&] { node->AppendRow(); }},
        {"GetBookmark", [&] { node->GetBookmark(bookmark); }},
        {"GotoBookmark", [&] { node->GotoBookmark(bookmark); }},
    };
    for (const Refusal& refusal : refusals)
    {
        SCOPED_TRACE(refusal.m_operation);
        CaughtError caught = CatchError(refusal.m_call);
        EXPECT_EQ("InvalidOperation", caught.m_key);
        ASSERT_EQ(3U, caught.m_params.size());
        EXPECT_EQ(refusal.m_operation, caught.m_params[0]);
        EXPECT_EQ("ETree/Relational/ETIndex", caught.m_params[1]);
    }
    EXPECT_EQ(0U, node->GetBookmarkSize());
    EXPECT_EQ(ETRelationalExpr::ROW_COUNT_UNKNOWN, node->GetRowCount());
    EXPECT_FALSE(node->IsOffsetSupported());
    node->Close();
}

TEST_F(ETIndexTest, AnOuterJoinIndexWithoutARowReadsNull)
{
    AutoPtr<ETIndex> node = MakeNode(false, true);
    node->Open(DSI::DSI_FORWARD_ONLY);
    // Open but not yet moved: no row is current, so the outer-join flag makes the read NULL.
    EXPECT_EQ("NULL", ETTreeTest::ETReadValue(node.Get(), 0, 'I'));
    EXPECT_EQ(Texts({"1", "3", "2", "6", "4", "7"}), Ids(*node));
    EXPECT_EQ("NULL", ETTreeTest::ETReadValue(node.Get(), 4, 'I'));
    // Six reads for the six rows of the walk. The two NULL reads, before the first row and after
    // the last, were answered by the node without asking the index.
    EXPECT_EQ(6, m_log.m_retrieves);
    node->Close();
}

// An index read in place of its table on a padded side of an outer join: the join marks it as it
// marks tables, so that without a row it reads NULL; its reset resets the table too (a data
// change's parameter set starts there) and leaves no row current.
TEST_F(ETIndexTest, AnIndexOnAPaddedSideReadsNullAndResetsItsTable)
{
    // Shared with the table through the knobs, so the test can watch the table after the node has
    // taken it over.
    std::shared_ptr<TestStore::TestStoreTableCounters> counters =
        std::make_shared<TestStore::TestStoreTableCounters>();
    TestStore::TestStoreTableKnobs knobs;
    knobs.counters = counters;
    m_index = NewPeopleByDeptIndex(m_log);
    // The outer-join flag is false, so the NULL reads below can come only from the mark the join
    // sets.
    ETIndex* node = new ETIndex(ResultSet("STORE", "PEOPLE", knobs), AutoPtr<DSIExtIndex>(m_index),
                                AutoPtr<ETSeekConditionGenerator>(), false);
    // Building the join is enough to mark its operand; the join is never opened, and the node is
    // driven directly. It owns the node, so the raw pointer is good while the join lives.
    ETFullOuterJoin join(Table("STORE", "DEPTS"), AutoPtr<ETRelationalExpr>(node),
                         AutoPtr<ETBooleanExpr>(new ETBooleanTrue()));
    node->Open(DSI::DSI_FORWARD_ONLY);
    EXPECT_EQ("NULL", ETTreeTest::ETReadValue(node, 0, 'I'));
    ASSERT_TRUE(node->Move(ETMoveRequest()));
    EXPECT_EQ("1", ETTreeTest::ETReadValue(node, 0, 'I'));
    // Compared as a difference, so resets made by opening or moving do not matter.
    const uint64_t resets = counters->resets;
    node->Reset();
    EXPECT_EQ(resets + 1, counters->resets);
    EXPECT_EQ("NULL", ETTreeTest::ETReadValue(node, 0, 'I'));
    EXPECT_EQ(Texts({"1", "3", "2", "6", "4", "7"}), Ids(*node));
    node->Close();
}

TEST_F(ETIndexTest, RowChangesGoToTheIndex)
{
    AutoPtr<ETIndex> node = MakeNode(false);
    node->Open(DSI::DSI_FORWARD_ONLY);
    ASSERT_TRUE(node->Move(ETMoveRequest()));
    // Calls are nested as a data change makes them: the batch around the row update, and the
    // update around its writes. The fake index counts them but does not check their order or alter
    // its rows.
    node->OnStartDMLBatch(DSIExtResultSet::DML_UPDATE, 1);
    node->OnStartRowUpdate();
    ETDataRequest request(SQL_INTEGER, false);
    EXPECT_FALSE(node->WriteData(4, request.GetSqlData(), 0, false));
    node->OnFinishRowUpdate();
    node->DeleteRow();
    node->OnFinishDMLBatch();
    // The write named table column 4 and arrived as index column 0, so writes go through the
    // column map as reads do.
    EXPECT_EQ(std::vector<uint16_t>({0}), m_log.m_writtenColumns);
    EXPECT_EQ(1, m_log.m_startBatches);
    EXPECT_EQ(1, m_log.m_startUpdates);
    EXPECT_EQ(1, m_log.m_finishUpdates);
    EXPECT_EQ(1, m_log.m_deletes);
    EXPECT_EQ(1, m_log.m_finishBatches);
    node->Close();
}

class ETIndexBookmarkSourceTest : public ETIndexTest
{
protected:
    // Takes ownership of the condition. Without one the predicate stays empty and the source has
    // the index node as its only child. The last constructor argument is what MustRespectOrder
    // reports.
    AutoPtr<ETIndexBookmarkSource> MakeSource(bool in_withGenerator, KeyCondition* in_condition = nullptr)
    {
        AutoPtr<ETScreeningPredicate> predicate;
        if (nullptr != in_condition)
        {
            predicate = new ETScreeningPredicate(AutoPtr<ETBooleanExpr>(in_condition));
        }
        return AutoPtr<ETIndexBookmarkSource>(
            new ETIndexBookmarkSource(MakeNode(in_withGenerator), std::move(predicate), true));
    }
};

TEST_F(ETIndexBookmarkSourceTest, DeliversTheTableBookmarksOfTheSeek)
{
    AutoPtr<ETIndexBookmarkSource> source = MakeSource(true);
    EXPECT_EQ(ET_NT_INDEX_BOOKMARK_SOURCE, source->GetNodeType());
    EXPECT_EQ("ETIndexBookmarkSource", source->GetLogString().GetAsUTF8());
    EXPECT_EQ(1U, source->GetChildCount());
    EXPECT_EQ(m_node, source->GetChild(0));
    EXPECT_THROW(source->GetChild(1), SEInvalidArgumentException);
    EXPECT_TRUE(source->MustRespectOrder());
    source->Open();
    m_answer = ET_SEEK_CONDITION_CHANGED;
    // No key has been chosen yet, so the seek keeps every row. A bookmark is the row's position in
    // the table: the people 1, 3, 2, 6, 4, 7 stand at 0, 2, 1, 5, 3, 6.
    EXPECT_EQ(Numbers({0, 2, 1, 5, 3, 6}), Drain(*source));
    m_answer = ET_SEEK_CONDITION_UNCHANGED;
    EXPECT_FALSE(source->Reset()) << "the same seek: the same bookmarks";
    EXPECT_EQ(Numbers({0, 2, 1, 5, 3, 6}), Drain(*source));
    m_answer = ET_SEEK_CONDITION_CHANGED;
    m_index->m_nextSeekKey = 20;
    EXPECT_TRUE(source->Reset());
    EXPECT_EQ(Numbers({1, 5}), Drain(*source));
    m_answer = ET_SEEK_CONDITION_NO_MATCH;
    // True, as the two rows of key 20 give way to none. With no row current, asking for a bookmark
    // is an invalid operation.
    EXPECT_TRUE(source->Reset());
    EXPECT_FALSE(source->MoveNext());
    EXPECT_THROW(source->GetBookmark(), SEInvalidOperationException);
    source->Close();
}

TEST_F(ETIndexBookmarkSourceTest, TheScreeningConditionDropsRowsAndItsChangesShow)
{
    // m_node is still null at this point; MakeSource fills it in through MakeNode, and the
    // condition sees it by reference. The source owns the condition, which is read here only while
    // the source lives.
    KeyCondition* condition = new KeyCondition(m_node, {20, 40});
    AutoPtr<ETIndexBookmarkSource> source = MakeSource(false, condition);
    EXPECT_EQ(2U, source->GetChildCount());
    EXPECT_EQ(condition, source->GetChild(1));
    EXPECT_THROW(source->GetChild(2), SEInvalidArgumentException);
    source->Open();
    EXPECT_TRUE(condition->IsOpen());
    // Department 20 gives bookmarks 1 and 5, department 40 gives 6; the rows of 10 and 30 are
    // walked and dropped.
    EXPECT_EQ(Numbers({1, 5, 6}), Drain(*source));
    // The predicate starts stale: the first reset tells of a change, the next one not.
    EXPECT_TRUE(source->Reset());
    EXPECT_EQ(Numbers({1, 5, 6}), Drain(*source));
    EXPECT_FALSE(source->Reset());
    condition->m_isUnknown = true;
    // Taken after the reset, so the walk starts before the first row: six rows rejected plus the
    // move that finds the end make seven.
    const int moves = m_log.m_moves;
    EXPECT_FALSE(source->MoveNext()) << "UNKNOWN rejects every row";
    EXPECT_EQ(moves + 7, m_log.m_moves) << "the whole seek was walked";
    source->Close();
    EXPECT_FALSE(condition->IsOpen());
}

TEST_F(ETIndexBookmarkSourceTest, SortedOnlyWhenIndexAndDescriptionBothSaySo)
{
    // Each row holds the index's own flag, the flag of its metadata and the answer expected.
    const bool kFlags[][3] = {
        {false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const bool* flags : kFlags)
    {
        AutoPtr<ETIndexBookmarkSource> source = MakeSource(false);
        // The flags are set after the source is built, so the source has to ask for them when
        // queried and not remember them from its construction.
        m_index->m_isBookmarkOrdered = flags[0];
        m_index->m_metadata.m_isBookmarkOrdered = flags[1];
        EXPECT_EQ(flags[2], source->IsSorted());
        EXPECT_EQ(flags[2], source->IsInBookmarkComparatorOrder());
    }
}

TEST_F(ETIndexBookmarkSourceTest, SeveralConditionsAreNeverInBookmarkOrder)
{
    m_index = NewPeopleByDeptIndex(m_log);
    // Both flags say ordered, which would be enough for a single seek, so the false answers below
    // are due to the several conditions alone.
    m_index->m_isBookmarkOrdered = true;
    m_index->m_metadata.m_isBookmarkOrdered = true;
    ETIndexBookmarkSource source(
        AutoPtr<ETIndex>(new ETIndex(
            ResultSet("STORE", "PEOPLE"), AutoPtr<DSIExtIndex>(m_index),
            AutoPtr<ETSeekConditionGenerator>(new SeveralKeysGenerator(m_index, {40, 10})), false)),
        AutoPtr<ETScreeningPredicate>(), false);
    EXPECT_FALSE(source.IsSorted());
    EXPECT_FALSE(source.IsInBookmarkComparatorOrder());
    source.Open();
    // Key 40 gives 6, then key 10 gives 0 and 2: ordered within each seek, but not across them.
    EXPECT_EQ(Numbers({6, 0, 2}), Drain(source));
    source.Close();
}

// Two refusals come from the constructor, for a missing node and for an index that says it cannot
// be a source. The third can show only on a move, when a row turns out to have no bookmark.
TEST_F(ETIndexBookmarkSourceTest, RefusesIndexesThatCannotServe)
{
    CaughtError noIndex = CatchError(
        [&] { ETIndexBookmarkSource source(AutoPtr<ETIndex>(), AutoPtr<ETScreeningPredicate>(), false); });
    EXPECT_EQ("InvalidArgument", noIndex.m_key);
    ASSERT_EQ(3U, noIndex.m_params.size());
    EXPECT_EQ("ETBookmarkSource", noIndex.m_params[1]);

    AutoPtr<ETIndex> node = MakeNode(false);
    // Set before the source is built, since the constructor is where the index is asked.
    m_index->m_canBeBookmarkSource = false;
    CaughtError refused = CatchError(
        [&] { ETIndexBookmarkSource source(std::move(node), AutoPtr<ETScreeningPredicate>(), false); });
    EXPECT_EQ("InvalidArgument", refused.m_key);
    ASSERT_EQ(3U, refused.m_params.size());
    EXPECT_EQ("ETIndexBookmarkSource", refused.m_params[1]);

    // MakeSource builds a new index, so the flag cleared above is back at its default and
    // construction succeeds.
    AutoPtr<ETIndexBookmarkSource> source = MakeSource(false);
    // The index still moves to a row but leaves its table bookmark null, so the error names
    // GetTableBookmark and not the move.
    m_index->m_withoutBookmarks = true;
    source->Open();
    CaughtError missing = CatchError([&] { source->MoveNext(); });
    EXPECT_EQ("InvalidOperation", missing.m_key);
    ASSERT_FALSE(missing.m_params.empty());
    EXPECT_EQ("GetTableBookmark", missing.m_params[0]);
    source->Close();
}

} // namespace
} // namespace ETBookmarkTest
} // namespace Tests
} // namespace Varav
