// The forward-only result set over a query's tree: moves next only, opens on SetCursorType,
// refuses moves while closed, and passes pieces and row counts through.
#include "AETree/AEAlgebraTestSupport.h"
#include "Executor/ETree/ETTestNodes.h"

#include "DSI/Client/DSIResultSetColumns.h"
#include "SQLEngine/Executor/ETree/ETResultSet.h"
#include "SQLEngine/Executor/ETree/Statement/ETQuery.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sql.h>

#include <stdexcept>

namespace Varav
{
namespace Tests
{
namespace
{

using namespace ETTest;
using namespace SQLEngine;
using AEAlgebraTest::CatchAlgebraError;

// Each test gets its own relation of three rows, query and result set, so the counters of openings
// and moves start afresh. The result set is handed over closed: a test that wants rows calls
// SetCursorType first.
class ETResultSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_relation = new TestRelation({1, 2, 3});
        m_query = SharedPtr<ETQuery>(new ETQuery(AutoPtr<ETRelationalExpr>(m_relation)));
        // The result set shares the query with m_query rather than taking it over, which gives the
        // two references the lifetime test counts.
        m_result.Attach(
            new ETResultSet(AutoPtr<DSI::DSIResultSetColumns>(new DSI::DSIResultSetColumns()), m_query));
    }

    // Not owned here: the query owns the relation, so this pointer is valid only while m_query or
    // m_result still holds the query.
    TestRelation* m_relation;
    SharedPtr<ETQuery> m_query;
    AutoPtr<ETResultSet> m_result;
};

TEST_F(ETResultSetTest, OnlyNextIsAcceptedAndOtherDirectionsAreNamedByNumber)
{
    // Opened first, because a closed result set refuses a move with InvalidOperation, which would
    // hide the refusal of the direction.
    m_result->SetCursorType(DSI::DSI_FORWARD_ONLY);
    struct Case
    {
        DSI::DSIDirection m_direction;
        const char* m_param;
    };
    // The error carries the direction as a number in text, so DSI_DIR_PRIOR is expected as "3".
    const Case kCases[] = {{DSI::DSI_DIR_PRIOR, "3"},
                           {DSI::DSI_DIR_FIRST, "0"},
                           {DSI::DSI_DIR_LAST, "1"},
                           {DSI::DSI_DIR_ABSOLUTE, "4"},
                           {DSI::DSI_DIR_RELATIVE, "6"}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_param);
        const AEAlgebraTest::CaughtAlgebraError caught =
            CatchAlgebraError([&] { m_result->Move(c.m_direction, 1); });
        EXPECT_EQ("ResultSetTraverseDirNotSupported", caught.m_key);
        ASSERT_EQ(1u, caught.m_params.size());
        EXPECT_EQ(c.m_param, caught.m_params[0]);
    }
    // The five refusals never reached the relation, so the reads below still begin at its first
    // row.
    EXPECT_EQ(0, m_relation->m_moves);
    for (int64_t expected : {1, 2, 3})
    {
        ASSERT_TRUE(m_result->Move(DSI::DSI_DIR_NEXT, 0));
        EXPECT_EQ(expected, m_relation->Current());
    }
    // Running off the end is an answer, not an error: the fourth move over three rows returns
    // false.
    EXPECT_FALSE(m_result->Move(DSI::DSI_DIR_NEXT, 0));
}

TEST_F(ETResultSetTest, AMoveWhileClosedIsRefusedAndSettingTheCursorAgainReopens)
{
    // Nothing has opened the result set since SetUp, so even the first move is refused.
    EXPECT_EQ("InvalidOperation", CatchAlgebraError([&] { m_result->Move(DSI::DSI_DIR_NEXT, 0); }).m_key);
    m_result->SetCursorType(DSI::DSI_FORWARD_ONLY);
    EXPECT_TRUE(m_relation->IsOpen());
    EXPECT_TRUE(m_result->Move(DSI::DSI_DIR_NEXT, 0));
    m_result->CloseCursor();
    EXPECT_FALSE(m_relation->IsOpen());
    const AEAlgebraTest::CaughtAlgebraError caught =
        CatchAlgebraError([&] { m_result->Move(DSI::DSI_DIR_NEXT, 0); });
    EXPECT_EQ("InvalidOperation", caught.m_key);
    ASSERT_EQ(3u, caught.m_params.size());
    EXPECT_EQ("Move", caught.m_params[0]);
    EXPECT_EQ("ETResultSet", caught.m_params[1]);
    m_result->SetCursorType(DSI::DSI_FORWARD_ONLY);
    // One opening per SetCursorType makes two. Reopening starts over: one row was read before the
    // close, yet the next move gives 1 again, not 2.
    EXPECT_EQ(2, m_relation->m_opens);
    ASSERT_TRUE(m_result->Move(DSI::DSI_DIR_NEXT, 0));
    EXPECT_EQ(1, m_relation->Current());
}

TEST_F(ETResultSetTest, PiecesRowCountsAndTheResultKindPassThrough)
{
    m_result->SetCursorType(DSI::DSI_FORWARD_ONLY);
    ASSERT_TRUE(m_result->Move(DSI::DSI_DIR_NEXT, 0));
    AutoPtr<Support::SqlTypeMetadata> type =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_VARCHAR);
    AutoPtr<Support::SqlData> value = Support::SqlDataFactory::GetInstance().CreateNewSqlData(type.Get());
    // The relation now reports that more data follows, and RetrieveData must return that answer.
    // Offset 7 and size 5 differ so that swapped arguments would show.
    m_relation->m_answerMore = true;
    EXPECT_TRUE(m_result->RetrieveData(0, value.Get(), 7, 5));
    EXPECT_EQ(7, m_relation->m_lastOffset);
    EXPECT_EQ(5, m_relation->m_lastMaxSize);

    EXPECT_TRUE(m_result->HasRowCount());
    EXPECT_EQ(3u, m_result->GetRowCount());
    // Counts past 32 bits pass whole, as the row store counts.
    m_relation->m_rowCount = 5000000000ull;
    EXPECT_TRUE(m_result->HasRowCount());
    // Cut to 32 bits, the count would come out as 5000000000 - 4294967296 = 705032704.
    EXPECT_EQ(5000000000ull, m_result->GetRowCount());
    // The unknown count is a reserved value of the relation; HasRowCount turns it into false, so
    // callers ask it before they read GetRowCount.
    m_relation->m_rowCount = ETRelationalExpr::ROW_COUNT_UNKNOWN;
    EXPECT_FALSE(m_result->HasRowCount());
    EXPECT_EQ(DSI::DSI_RESULT_SET, m_result->GetResultType());
    EXPECT_EQ(m_result.Get(), m_result->GetAsResultSet());
    EXPECT_TRUE(m_result->GetDataNeeded(0));
    std::set<uint32_t> columns;
    EXPECT_FALSE(m_result->IsBulkFetchSupported(columns));
    EXPECT_EQ("InvalidOperation", CatchAlgebraError([&] { m_result->GetAsRowCountResult(); }).m_key);
    EXPECT_EQ("InvalidOperation", CatchAlgebraError([&] { m_result->BulkFetch(1, {}); }).m_key);
}

// A relation that opens its operand and then fails, as a sort or a grouping fails on a row while
// it opens.
class FailingOpen : public TestPassThrough
{
public:
    explicit FailingOpen(AutoPtr<ETRelationalExpr> in_operand) : TestPassThrough(std::move(in_operand)) {}

    void Open(DSI::DSICursorType in_cursorType) override
    {
        // The operand is opened and moved to its first row before the throw, so the failure leaves
        // something open below this node.
        TestPassThrough::Open(in_cursorType);
        m_operand->Move(ETMoveRequest(DSI::DSI_DIR_NEXT, 0));
        // A standard exception, not one of the engine's own: the clean-up must not depend on the
        // type thrown, and the caller must still receive this one.
        throw std::runtime_error("division by zero");
    }
};

// What an opening that failed part-way opened below it is closed at once: the operand's tables
// serve the next execution, which must not find them where the failure left them.
TEST_F(ETResultSetTest, AnOpeningThatFailsClosesTheTreeAgain)
{
    TestRelation* relation = new TestRelation({1, 2, 3});
    SharedPtr<ETQuery> query(new ETQuery(AutoPtr<ETRelationalExpr>(new FailingOpen(AutoPtr<ETRelationalExpr>(relation)))));
    ETResultSet result(AutoPtr<DSI::DSIResultSetColumns>(new DSI::DSIResultSetColumns()), query);
    EXPECT_THROW(result.SetCursorType(DSI::DSI_FORWARD_ONLY), std::runtime_error);
    // One opening proves that the operand really was opened, so being closed on the next check
    // means closed again, not never opened.
    EXPECT_EQ(1, relation->m_opens);
    EXPECT_FALSE(relation->IsOpen());
    // Not open: a move is refused, and closing closes nothing more.
    EXPECT_EQ("InvalidOperation", CatchAlgebraError([&] { result.Move(DSI::DSI_DIR_NEXT, 0); }).m_key);
    result.CloseCursor();
    EXPECT_FALSE(relation->IsOpen());
}

TEST_F(ETResultSetTest, TheQueryLivesWhileTheResultSetHoldsItAndRefusesOtherKinds)
{
    // Taken while the fixture's relation is alive, so the last check can expect exactly one node
    // fewer.
    const int live = LiveTestNodes();
    EXPECT_EQ(2, m_query->GetRefCount());
    // A plain pointer adds no reference. After m_query is cleared, the result set's reference
    // alone keeps the query valid.
    ETQuery* query = m_query.Get();
    m_query.Clear();
    EXPECT_EQ(1, query->GetRefCount());
    EXPECT_EQ(query, query->GetAsQuery());
    EXPECT_EQ("InvalidOperation", CatchAlgebraError([&] { query->GetAsRowCountStatement(); }).m_key);
    // The query has its relation as single child, at index 0, so 1 is the first index out of
    // range.
    const AEAlgebraTest::CaughtAlgebraError caught = CatchAlgebraError([&] { query->GetChild(1); });
    EXPECT_EQ("InvalidArgument", caught.m_key);
    EXPECT_EQ("ETree/Statement/ETQuery", caught.m_params.at(1));
    // A query without a relation is refused on construction, so no later call has to deal with a
    // missing operand.
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([] { ETQuery empty{AutoPtr<ETRelationalExpr>()}; }).m_key);
    EXPECT_EQ(82u, static_cast<uint32_t>(query->GetNodeType()));
    // This drops the last reference: the query goes and takes the relation with it, so neither
    // query nor m_relation may be used from here on.
    m_result.Clear();
    EXPECT_EQ(live - 1, LiveTestNodes());
}

} // namespace
} // namespace Tests
} // namespace Varav
