// Projection, selection, UNION ALL, the row constructor, sub-queries (correlated ones opened
// again for every outer row, uncorrelated ones read once into a cache) and the column
// conversion, over the seeded store; rows compared with SQLite-checked records.
#include "Common/MockWarningListener.h"
#include "Executor/ETree/ETTestConditions.h"
#include "Executor/ETree/ETTreeFixture.h"

#include "DSI/Client/DSIColumnsView.h"
#include "DSI/Client/IColumn.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEComparisonType.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"
#include "SQLEngine/DSIExt/SESqlEngineException.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFactory.h"
#include "SQLEngine/Executor/ETree/ETCancelCheck.h"
#include "SQLEngine/Executor/ETree/ETTreeLog.h"
#include "SQLEngine/Executor/ETree/Relational/ETCachedTable.h"
#include "SQLEngine/Executor/ETree/Relational/ETCrossJoin.h"
#include "SQLEngine/Executor/ETree/Relational/ETDummyTable.h"
#include "SQLEngine/Executor/ETree/Relational/ETProject.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalCache.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalConvert.h"
#include "SQLEngine/Executor/ETree/Relational/ETSelect.h"
#include "SQLEngine/Executor/ETree/Relational/ETSubQuery.h"
#include "SQLEngine/Executor/ETree/Relational/ETTableConstructor.h"
#include "SQLEngine/Executor/ETree/Relational/ETUnionAll.h"
#include "SQLEngine/Executor/ETree/Value/ETColumnRef.h"
#include "SQLEngine/Executor/ETree/Value/ETLiteral.h"
#include "SQLEngine/Executor/ETree/Value/ETLiteralFactory.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "Support/IWarningListener.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sql.h>

#include <atomic>
#include <cstdio>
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
namespace
{

// Builds single operators, or small trees of them, by hand over the seeded tables and checks their
// rows, counts, bookmarks and errors. Children are moved into their parent, so raw pointers,
// column views and type metadata are taken from a child before the move and used afterwards.
// Counters attached to a table show how often an operator opens and moves its input, which
// separates sub-queries that are run again from cached ones. Cancel tests share one atomic flag
// between the test and the operator, and the flag has to outlive the tree.
const char* const kETOperatorTrees = "ExecutionTrees.test";
const char* const kETOperatorPeople = "ITTII";
const char* const kETOperatorPeopleDepts = "ITTIIITR";

// Adds a builder for projections to the tree fixture. The seed name is a constructor argument so
// that a derived fixture can run the same helpers over another store.
class ETOperatorTest : public ETTreeFixture
{
protected:
    explicit ETOperatorTest(const std::string& in_seed = "Store.seed") : ETTreeFixture(in_seed) {}

    // A projection of the table's columns in the order given, with the algebra list that
    // describes them.
    AutoPtr<ETRelationalExpr> Project(const char* in_schema, const char* in_table,
                                      const std::vector<uint16_t>& in_columns)
    {
        // Execution table and algebra table are made from the same result set, so a column number
        // means the same column in both.
        SharedPtr<DSIExtResultSet> resultSet = ResultSet(in_schema, in_table);
        AutoPtr<ETRelationalExpr> table(new ETTable(resultSet, false));
        m_algebraTables.push_back(std::unique_ptr<AETable>(new AETable(resultSet)));
        m_algebraLists.push_back(std::unique_ptr<AEValueList>(new AEValueList()));
        AutoPtr<ETValueList> list(new ETValueList());
        for (const uint16_t column : in_columns)
        {
            // Each column is added to both lists in the same step, which keeps the execution list
            // that computes values parallel to the algebra list that describes them. The reference
            // takes the raw table pointer, so the loop must run before the table is moved into the
            // projection.
            list->AddNode(SharedPtr<ETValueExpr>(new ETColumnRef(table.Get(), column, false)));
            m_algebraLists.back()->AddNode(
                SharedPtr<AEValueExpr>(new AEColumn(m_algebraTables.back().get(), column)));
        }
        return AutoPtr<ETRelationalExpr>(
            new ETProject(std::move(table), std::move(list), m_algebraLists.back().get()));
    }

    // Owned by the fixture because the projection gets only a raw pointer to its algebra list, and
    // the list's columns point to an algebra table. Members are destroyed in reverse order, so the
    // lists go before the tables they refer to.
    std::vector<std::unique_ptr<AETable>> m_algebraTables;
    std::vector<std::unique_ptr<AEValueList>> m_algebraLists;
};

class ETOperatorLongTest : public ETOperatorTest
{
protected:
    ETOperatorLongTest() : ETOperatorTest("LongValues.seed") {}
};

TEST_F(ETOperatorTest, AProjectionComputesItsListOverItsChild)
{
    // The list {1, 2, 0} reorders the table, so column 1 of the projection is table column 2,
    // CITY. The row count is the child's, as a projection neither adds nor drops rows.
    AutoPtr<ETRelationalExpr> project = Project("STORE", "PEOPLE", {1, 2, 0});
    EXPECT_EQ(3, project->GetColumnCount());
    EXPECT_EQ(7U, project->GetRowCount());
    varav_wstring name;
    project->GetColumn(1)->GetName(name);
    EXPECT_EQ(varav_wstring("CITY"), name);
    EXPECT_TRUE(project->GetDataNeeded(2));
    EXPECT_EQ(varav_wstring("ETProject"), project->GetLogString());
    ETExpectRecordRows(ETRunTree(project.Get(), "TTI"),
                       ETReadCorpusRecord(kETOperatorTrees, "project-name-city"));
}

TEST_F(ETOperatorLongTest, LongValuesComeWholeInPiecesThroughAProjection)
{
    const ETCorpusRecord record = ETReadCorpusRecord("ExecutionLongData.test", "docs-body-blob");
    // The same record is expected for every chunk size, so the places where a value is cut must
    // not show in the result.
    for (const int32_t chunk : {-1, 3, 100, 257})
    {
        SCOPED_TRACE(chunk);
        AutoPtr<ETRelationalExpr> project = Project("STORE", "DOCS", {2, 4, 0});
        ETExpectRecordRows(ETRunTree(project.Get(), "TBI", chunk), record);
    }
}

TEST_F(ETOperatorLongTest, LongValuesComeWholeInPiecesThroughARelationalCache)
{
    const ETCorpusRecord record = ETReadCorpusRecord("ExecutionLongData.test", "docs");
    for (const int32_t chunk : {-1, 5, 300})
    {
        SCOPED_TRACE(chunk);
        AutoPtr<ETRelationalExpr> docs = Table("STORE", "DOCS");
        // The view is built from the child's columns and so must come before the child is moved
        // into the cache.
        AutoPtr<DSI::IColumns> columns(new DSI::DSIColumnsView({0, 1, 2, 3, 4}, *docs->GetColumns()));
        std::atomic<bool> canceled(false);
        ETRelationalCache cache(std::move(docs), std::move(columns), canceled);
        cache.Open(DSI::DSI_FORWARD_ONLY);
        ETExpectRecordRows(ETReadRows(&cache, "ITTTB", chunk), record);
        // The second read checks that long values can be fetched in pieces again from rows the
        // cache already holds.
        cache.Reset();
        ETExpectRecordRows(ETReadRows(&cache, "ITTTB", chunk), record);
        cache.Close();
    }
}

TEST_F(ETOperatorTest, ASelectionKeepsOnlyTheRowsItsConditionFindsTrue)
{
    // PEOPLE WHERE AGE > 30: AGE is NULL in one row, which UNKNOWN rejects.
    AutoPtr<ETRelationalExpr> people = Table("STORE", "PEOPLE");
    // Taken before the move below; the column stays usable because the table lives on inside the
    // selection. Its metadata types both the literal and the comparison, so the text 30 is
    // compared as AGE's own type.
    DSI::IColumn* age = people->GetColumn(3);
    SharedPtr<ETValueExpr> left(new ETColumnRef(people.Get(), 3, false));
    SharedPtr<ETValueExpr> right(ETLiteralFactory::MakeNewLiteral(varav_wstring("30"), age->GetMetadata()));
    AutoPtr<ETBooleanExpr> condition = ETComparisonFactory::MakeNewComparison(
        SE_COMP_GT, age->GetMetadata(), *age->GetColumnMetadata(), left, right, nullptr, false);
    ETSelect select(std::move(people), std::move(condition));
    EXPECT_EQ(ETRelationalExpr::ROW_COUNT_UNKNOWN, select.GetRowCount());
    ETExpectRecordRows(ETRunTree(&select, kETOperatorPeople),
                       ETReadCorpusRecord(kETOperatorTrees, "select-age-over-30"));
}

TEST_F(ETOperatorTest, ASelectionOverNothingTrueGivesNoRowAndEvaluatesOncePerRow)
{
    // The selection owns the condition, and the raw pointer is kept to read its counter. Seven
    // evaluations mean one for each PEOPLE row, with UNKNOWN dropping the row just as FALSE would.
    ETConstantCondition* condition = new ETConstantCondition(ET_UNKNOWN);
    ETSelect select(Table("STORE", "PEOPLE"), AutoPtr<ETBooleanExpr>(condition));
    EXPECT_TRUE(ETRunTree(&select, kETOperatorPeople).empty());
    EXPECT_EQ(7, condition->m_evaluations);
}

TEST_F(ETOperatorTest, UnionAllKeepsDuplicates)
{
    ETUnionAll unionAll(Table("STORE", "PEOPLE"), Table("STORE", "PEOPLE"));
    EXPECT_EQ(14U, unionAll.GetRowCount());
    ETExpectRecordRows(ETRunTree(&unionAll, kETOperatorPeople),
                       ETReadCorpusRecord(kETOperatorTrees, "union-all-people"));
    TestStore::TestStoreTableKnobs unknownCount;
    unknownCount.unknownRowCount = true;
    // One operand of unknown size makes the sum unknown, where two known operands gave 7 + 7 = 14.
    ETUnionAll unknown(Table("STORE", "PEOPLE"), Table("STORE", "PEOPLE", false, unknownCount));
    EXPECT_EQ(ETRelationalExpr::ROW_COUNT_UNKNOWN, unknown.GetRowCount());
}

TEST_F(ETOperatorTest, TwoBookmarksOfOneUnionRowAreEqualByteForByte)
{
    // Left: SALES.PEOPLE x DEPTS (16-byte bookmarks); right: PEOPLE (8 bytes). Both have five
    // columns; the union's bookmark has 17 bytes.
    AutoPtr<ETRelationalExpr> left(new ETCrossJoin(Table("SALES", "PEOPLE"), Table("STORE", "DEPTS")));
    ETUnionAll unionAll(std::move(left), Table("STORE", "PEOPLE"));
    const uint32_t size = unionAll.GetBookmarkSize();
    // The larger branch needs 16 bytes, and one more at the end names the branch the row came
    // from.
    ASSERT_EQ(17U, size);
    unionAll.Open(DSI::DSI_FORWARD_ONLY);
    std::vector<uint8_t> rightRow;
    std::string rightName;
    int rows = 0;
    while (ETMoveNext(&unionAll))
    {
        ++rows;
        // Two different fill patterns reveal bytes that are not written. A right row uses only 8
        // of the 16 branch bytes, and if the other 8 were left alone, the two bookmarks would
        // differ there.
        std::vector<uint8_t> first(size, 0xAA);
        std::vector<uint8_t> second(size, 0x55);
        unionAll.GetBookmark(first.data());
        unionAll.GetBookmark(second.data());
        EXPECT_EQ(first, second) << "row " << rows;
        // The left branch gives 3 * 4 = 12 rows, so row 15 is the third row of the right branch.
        if (15 == rows)
        {
            rightRow = first;
            rightName = ETReadValue(&unionAll, 1, 'T');
        }
    }
    EXPECT_EQ(12 + 7, rows);
    ASSERT_EQ(size, rightRow.size());
    // The last byte is 1 for the right branch.
    EXPECT_EQ(1, rightRow[size - 1]);
    unionAll.Reset();
    // Called straight after Reset, with no row read yet, so the union itself has to switch to its
    // right branch before it can position there.
    ASSERT_TRUE(unionAll.GotoBookmark(rightRow.data()));
    EXPECT_EQ(rightName, ETReadValue(&unionAll, 1, 'T'));
    unionAll.Close();
    TestStore::TestStoreTableKnobs none;
    none.noBookmarks = true;
    ETUnionAll noBookmarks(Table("STORE", "PEOPLE"), Table("STORE", "PEOPLE", false, none));
    EXPECT_EQ(0U, noBookmarks.GetBookmarkSize());
}

TEST_F(ETOperatorTest, ARowConstructorGivesOneRowOfItsValues)
{
    AutoPtr<ETValueList> row(new ETValueList());
    const struct
    {
        const char* text;
        int16_t type;
    } kValues[] = {{"7", SQL_INTEGER}, {"seven", SQL_VARCHAR}, {"7.5", SQL_DOUBLE}};
    // Detach passes each metadata object from its AutoPtr to this vector, which keeps it alive to
    // the end of the test while the literals made from it are in use.
    std::vector<std::unique_ptr<SqlTypeMetadata>> types;
    for (const auto& value : kValues)
    {
        types.emplace_back(
            SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(value.type, false).Detach());
        if (SQL_VARCHAR == value.type)
        {
            // Length 5 is just enough for the text "seven".
            types.back()->SetLengthOrIntervalPrecision(5);
        }
        row->AddNode(SharedPtr<ETValueExpr>(
            ETLiteralFactory::MakeNewLiteral(varav_wstring(value.text), types.back().get())));
    }
    ETTableConstructor constructor(std::move(row));
    EXPECT_EQ(3, constructor.GetColumnCount());
    EXPECT_EQ(1U, constructor.GetRowCount());
    EXPECT_EQ(0U, constructor.GetBookmarkSize());
    constructor.Open(DSI::DSI_FORWARD_ONLY);
    EXPECT_TRUE(constructor.IsOpen());
    ASSERT_TRUE(ETMoveNext(&constructor));
    ETDataRequest integer(SQL_INTEGER, false);
    integer.SetMaxSize(-1);
    constructor.RetrieveData(0, integer);
    int32_t seven = 0;
    // The buffer is untyped, so the value is copied out with the size of the requested type
    // instead of being read through a cast pointer.
    std::memcpy(&seven, integer.GetSqlData()->GetBuffer(), sizeof(seven));
    ETDataRequest text(SQL_VARCHAR, false);
    text.SetMaxSize(-1);
    constructor.RetrieveData(1, text);
    ETDataRequest number(SQL_DOUBLE, false);
    number.SetMaxSize(-1);
    constructor.RetrieveData(2, number);
    double sevenAndAHalf = 0;
    std::memcpy(&sevenAndAHalf, number.GetSqlData()->GetBuffer(), sizeof(sevenAndAHalf));
    char formatted[32];
    // The double is written with three decimals, giving 7.500, to match the text form that the
    // record comparison uses.
    std::snprintf(formatted, sizeof(formatted), "%.3f", sevenAndAHalf);
    const ETTextRow actual = {
        std::to_string(seven),
        std::string(static_cast<const char*>(text.GetSqlData()->GetBuffer()), text.GetSqlData()->GetLength()),
        formatted};
    ETExpectRecordRows({actual}, ETReadCorpusRecord(kETOperatorTrees, "values-row"));
    EXPECT_FALSE(ETMoveNext(&constructor));
    // The single row is used up after one move; Reset makes it available again.
    constructor.Reset();
    EXPECT_TRUE(ETMoveNext(&constructor));
    uint8_t bookmark[4] = {};
    // The bookmark size is 0, so asking for one is an invalid operation, and the small buffer is
    // there only to pass a valid pointer.
    EXPECT_THROW(constructor.GetBookmark(bookmark), SEInvalidOperationException);
    EXPECT_THROW(constructor.GetChild(1), SEInvalidArgumentException);
    constructor.Close();
}

TEST_F(ETOperatorTest, ACorrelatedSubQueryIsOpenedAgainForEveryOuterRow)
{
    // PEOPLE P CROSS JOIN (DEPTS D WHERE D.DEPT_ID = P.DEPT_ID), P read by the inner condition.
    TestStore::TestStoreTableKnobs counted;
    // Shared counters stay readable here after the table has been moved into the selection.
    counted.counters = std::make_shared<TestStore::TestStoreTableCounters>();
    AutoPtr<ETRelationalExpr> people = Table("STORE", "PEOPLE");
    AutoPtr<ETRelationalExpr> depts = Table("STORE", "DEPTS", false, counted);
    // The inner filter reads the current outer row through the raw people pointer. That is what
    // makes the sub-query correlated: its rows are valid for one outer row only.
    AutoPtr<ETBooleanExpr> onOuter(new ETIntegerEqualCondition(people.Get(), 4, depts.Get(), 0));
    AutoPtr<ETRelationalExpr> inner(new ETSelect(std::move(depts), std::move(onOuter)));
    AutoPtr<ETRelationalExpr> subQuery(new ETSubQuery(std::move(inner), true, false, false));
    ETRelationalExpr* sub = subQuery.Get();
    ETCrossJoin join(std::move(people), std::move(subQuery));
    join.Open(DSI::DSI_FORWARD_ONLY);
    // Not opened by Open: the first outer row opens it.
    EXPECT_EQ(0U, counted.counters->opens);
    // The sub-query counts as open although its table has not been opened, since the real open
    // waits until there is an outer row to read.
    EXPECT_TRUE(sub->IsOpen());
    ETExpectRecordRows(ETReadRows(&join, kETOperatorPeopleDepts),
                       ETReadCorpusRecord(kETOperatorTrees, "correlated-depts"));
    // One open for each of the 7 PEOPLE rows, including those whose DEPT_ID is NULL and for which
    // the sub-query gives nothing.
    EXPECT_EQ(7U, counted.counters->opens);
    join.Close();
}

TEST_F(ETOperatorTest, ASubQueryOnTheInnerSideOfAnOuterJoinReadsNullWithoutARow)
{
    ETSubQuery subQuery(Table("STORE", "DEPTS"), false, true, true);
    EXPECT_FALSE(subQuery.IsOffsetSupported());
    EXPECT_EQ(varav_wstring("ETSubQuery"), subQuery.GetLogString());
    subQuery.Open(DSI::DSI_FORWARD_ONLY);
    ETDataRequest request(SQL_INTEGER, false);
    request.SetMaxSize(-1);
    // No row has been read yet, so the column reads as NULL and false says that no more data
    // follows. The column index is still checked: 3 is refused because DEPTS has columns 0 to 2.
    EXPECT_FALSE(subQuery.RetrieveData(0, request));
    EXPECT_TRUE(request.GetSqlData()->IsNull());
    EXPECT_THROW(subQuery.RetrieveData(3, request), SEInvalidArgumentException);
    ASSERT_TRUE(ETMoveNext(&subQuery));
    EXPECT_EQ("10", ETReadValue(&subQuery, 0, 'I'));
    subQuery.Reset();
    ETExpectRecordRows(ETReadRows(&subQuery, "ITR"), ETReadCorpusRecord(kETOperatorTrees, "depts"));
    EXPECT_TRUE(request.GetSqlData()->IsNull());
    // Reading all the rows leaves the sub-query past its last row, where a column again has no
    // data, as before the first row.
    EXPECT_FALSE(subQuery.RetrieveData(1, request));
    subQuery.Close();
}

TEST_F(ETOperatorTest, AnUncorrelatedSubQueryIsReadOnceIntoItsCache)
{
    TestStore::TestStoreTableKnobs counted;
    counted.counters = std::make_shared<TestStore::TestStoreTableCounters>();
    AutoPtr<ETRelationalExpr> depts = Table("STORE", "DEPTS", false, counted);
    AutoPtr<DSI::IColumns> columns(new DSI::DSIColumnsView({0, 1, 2}, *depts->GetColumns()));
    std::atomic<bool> canceled(false);
    AutoPtr<ETRelationalExpr> cache(new ETRelationalCache(std::move(depts), std::move(columns), canceled));
    // Kept to see that closing the join closes the cache it owns.
    ETRelationalExpr* cached = cache.Get();
    ETCrossJoin join(Table("STORE", "PEOPLE"), std::move(cache));
    const ETCorpusRecord record = ETReadCorpusRecord(kETOperatorTrees, "uncorrelated-depts");
    ETExpectRecordRows(ETRunTree(&join, kETOperatorPeopleDepts), record);
    EXPECT_EQ(1U, counted.counters->opens);
    // Four rows and the fifth move that finds the end. All 7 outer rows are then served from the
    // cache, where reading the table each time would have taken 7 opens.
    EXPECT_EQ(5U, counted.counters->moves);
    EXPECT_FALSE(cached->IsOpen());
    // Closed, the cache is empty; the next open reads the child again.
    ETExpectRecordRows(ETRunTree(&join, kETOperatorPeopleDepts), record);
    EXPECT_EQ(2U, counted.counters->opens);
    // The second run adds the same one open and five moves, which shows that nothing was kept over
    // the close.
    EXPECT_EQ(10U, counted.counters->moves);
}

TEST_F(ETOperatorTest, ARelationalCacheStopsAtACancel)
{
    AutoPtr<ETRelationalExpr> depts = Table("STORE", "DEPTS");
    AutoPtr<DSI::IColumns> columns(new DSI::DSIColumnsView({0, 1, 2}, *depts->GetColumns()));
    std::atomic<bool> canceled(false);
    ETRelationalCache cache(std::move(depts), std::move(columns), canceled);
    cache.Open(DSI::DSI_FORWARD_ONLY);
    // Open fills the cache, so the exact count is known before the first move.
    EXPECT_EQ(4U, cache.GetRowCount());
    ASSERT_TRUE(ETMoveNext(&cache));
    // The cache holds a reference to this flag, so the change is seen at the next move even though
    // all the rows have already been read.
    canceled.store(true);
    try
    {
        ETMoveNext(&cache);
        // Reached only when the move did not throw. A try block is used in place of EXPECT_THROW
        // so that the message key and state can be checked too.
        ADD_FAILURE() << "no cancel";
    }
    catch (const SESqlEngineException& e)
    {
        EXPECT_EQ(varav_wstring("OperationCanceled"), e.GetMessageKeyOrText());
        EXPECT_EQ(DIAG_OPERATION_CANCELED, e.GetStateKey());
    }
    cache.Close();
    // A cancel while the cache fills stops the fill.
    EXPECT_THROW(cache.Open(DSI::DSI_FORWARD_ONLY), SESqlEngineException);
    EXPECT_FALSE(cache.IsOpen());
}

// A condition that no row meets and that sets the cancel flag at its third row, as a cancel
// from another thread would arrive while a filter passes over rows.
class ETCancelingCondition : public ETBooleanExpr
{
public:
    explicit ETCancelingCondition(std::atomic<bool>& io_canceled) : m_canceled(io_canceled) {}
    void AcceptVisitor(ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    ETNodeType GetNodeType() const override { return ET_NT_BOOLEAN_TRUE; }
    uint32_t GetChildCount() const override { return 0; }
    ETNode* GetChild(uint32_t) const override { return nullptr; }
    varav_wstring GetLogString() const override { return varav_wstring(L"ETCancelingCondition"); }
    void Open() override {}
    void Close() override {}
    bool IsOpen() const override { return true; }
    ETBoolean Evaluate() override
    {
        // Equality, not a minimum, so the flag is raised just once, during the third evaluation.
        // The row under test is still answered with FALSE; the cancel can take effect only when
        // the filter moves on.
        if (3 == ++m_evaluations)
        {
            m_canceled.store(true);
        }
        return ETBoolean(ET_FALSE);
    }

    // A reference, so the flag must outlive the condition; both tests of the filter declare it
    // first.
    std::atomic<bool>& m_canceled;
    int m_evaluations = 0;
};

// A filter that drops row after row moves its input for each: given the cancel flag, it stops at
// the next row rather than at the end of its input (a cross join of many tables would take
// hours), however many rows it has dropped without giving one.
TEST_F(ETOperatorTest, AFilterThatDropsEveryRowStopsAtACancel)
{
    std::atomic<bool> canceled(false);
    ETCancelingCondition* condition = new ETCancelingCondition(canceled);
    ETSelect select(Table("STORE", "PEOPLE"), AutoPtr<ETBooleanExpr>(condition));
    // Hands the flag to the tree before Open. Setting the flag alone has no effect on a selection
    // that was not given it, as the second half of this test shows.
    ETCancelCheck::Share(&select, canceled);
    select.Open(DSI::DSI_FORWARD_ONLY);
    try
    {
        // One call passes over several rows, since each is dropped. The third evaluation sets the
        // flag and the step to the fourth row throws, so the counter stays at 3.
        ETMoveNext(&select);
        ADD_FAILURE() << "no cancel";
    }
    catch (const SESqlEngineException& e)
    {
        EXPECT_EQ(varav_wstring("OperationCanceled"), e.GetMessageKeyOrText());
        EXPECT_EQ(DIAG_OPERATION_CANCELED, e.GetStateKey());
    }
    EXPECT_EQ(3, condition->m_evaluations);
    select.Close();
    // Without the flag the same filter reads its whole input and gives no row.
    canceled.store(false);
    // This condition also sets the flag at its third row, but the selection does not know of the
    // flag and goes on through all 7 rows to a normal end.
    ETSelect unflagged(Table("STORE", "PEOPLE"), AutoPtr<ETBooleanExpr>(new ETCancelingCondition(canceled)));
    unflagged.Open(DSI::DSI_FORWARD_ONLY);
    EXPECT_FALSE(ETMoveNext(&unflagged));
    unflagged.Close();
}

TEST_F(ETOperatorTest, TheTreeLogVisitsEveryOperator)
{
    TestStore::TestStoreTableKnobs noBookmarks;
    noBookmarks.noBookmarks = true;
    AutoPtr<ETRelationalExpr> depts = Table("STORE", "DEPTS");
    AutoPtr<DSI::IColumns> columns(new DSI::DSIColumnsView({0, 1, 2}, *depts->GetColumns()));
    std::atomic<bool> canceled(false);
    AutoPtr<ETRelationalExpr> cache(new ETRelationalCache(std::move(depts), std::move(columns), canceled));
    AutoPtr<ETRelationalExpr> sub(new ETSubQuery(
        AutoPtr<ETRelationalExpr>(new ETCachedTable(ResultSet("STORE", "PEOPLE", noBookmarks), false)), false,
        false, true));
    ::testing::StrictMock<MockWarningListener> warnings;
    AutoPtr<ETRelationalExpr> convert(
        new ETRelationalConvert(std::vector<SqlTypeMetadata*>(5, nullptr), std::move(sub), &warnings));
    AutoPtr<ETRelationalExpr> select(
        new ETSelect(std::move(convert), AutoPtr<ETBooleanExpr>(new ETConstantCondition(ET_TRUE))));
    AutoPtr<ETRelationalExpr> join(new ETCrossJoin(std::move(select), std::move(cache)));
    // The left branch stacks a selection, a conversion, a sub-query and a cached table, joined
    // with a relational cache. The right branch adds the dummy table, which fits nowhere in the
    // left one. The tree is never opened, only walked.
    ETUnionAll tree(std::move(join),
                    AutoPtr<ETRelationalExpr>(new ETCrossJoin(AutoPtr<ETRelationalExpr>(new ETDummyTable()),
                                                              Table("STORE", "PEOPLE"))));
    std::string dump;
    ASSERT_NO_THROW(dump = ETTreeLog::DumpToString(&tree).GetAsUTF8());
    for (const char* name :
         {"ETUnionAll", "ETCrossJoin", "ETSelect", "ETRelationalConvert", "ETSubQuery",
          "Cached ETTable: .STORE.PEOPLE", "ETRelationalCache", "ETTable: .STORE.DEPTS", "ETDummyTable"})
    {
        // Looks for each name anywhere in the dump, so it proves that the node was visited but
        // says nothing about its depth or order.
        EXPECT_NE(std::string::npos, dump.find(name)) << name << "\n" << dump;
    }
}

TEST_F(ETOperatorTest, AConvertNodeReadsAnIntegerColumnAsText)
{
    AutoPtr<ETRelationalExpr> people = Table("STORE", "PEOPLE");
    // One entry for each column. Only column 0 gets its source type and is converted; the null
    // entries leave their columns as they are, which is why the name column can be read as plain
    // text below.
    std::vector<SqlTypeMetadata*> types(5, nullptr);
    types[0] = people->GetColumn(0)->GetMetadata();
    // A clean conversion posts nothing.
    ::testing::StrictMock<MockWarningListener> warnings;
    ETRelationalConvert convert(types, std::move(people), &warnings);
    EXPECT_EQ(5, convert.GetColumnCount());
    convert.Open(DSI::DSI_FORWARD_ONLY);
    std::vector<std::string> ids;
    std::vector<std::string> names;
    while (ETMoveNext(&convert))
    {
        ETDataRequest text(SQL_VARCHAR, false);
        // The target length has to be set before the read; 20 characters hold any 32-bit integer
        // with its sign.
        text.GetMetadata()->SetLengthOrIntervalPrecision(20);
        text.SetMaxSize(-1);
        convert.RetrieveData(0, text);
        ids.push_back(std::string(static_cast<const char*>(text.GetSqlData()->GetBuffer()),
                                  text.GetSqlData()->GetLength()));
        names.push_back(ETReadValue(&convert, 1, 'T'));
    }
    convert.Close();
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}), ids);
    EXPECT_EQ("Ann", names[0]);
    ETDataRequest past(SQL_INTEGER, false);
    // The node has columns 0 to 4, so 5 is the first index refused.
    EXPECT_THROW(convert.RetrieveData(5, past), SEInvalidArgumentException);
}

} // namespace
} // namespace ETTreeTest
} // namespace Tests
} // namespace Varav
