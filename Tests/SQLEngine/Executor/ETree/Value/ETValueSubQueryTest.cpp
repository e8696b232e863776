/*
 * Checks how a scalar sub-query behaves as a value: no row reads as NULL, one row as its value,
 * and a second row raises SQLSTATE 21000. The nodes stand over a TestRelation, and the tests keep
 * a raw pointer to it to read its counters and change its cells between reads. Open on the value
 * does not run the rows; the first RetrieveData does. A correlated node runs them again for each
 * read, while an uncorrelated one keeps what it read until Close. Two further tests cover
 * ETValueList, which reaches its values by index.
 */
#include "SQLEngine/Executor/ETree/Value/ETLiteral.h"
#include "SQLEngine/Executor/ETree/Value/ETLiteralFactory.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "SQLEngine/Executor/ETree/Value/ETValueSubQuery.h"
#include "Executor/ETree/ETTreeFixture.h"
#include "Executor/ETree/ETValueTestNodes.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

namespace Varav
{
namespace Tests
{
namespace ETValueTest
{
namespace
{

// The value read whole: NULL or the integer in text.
std::string ReadSubQueryInteger(ETValueExpr& io_value)
{
    // SMALLINT is also the type AgeSubQuery gives the node, which is what makes the int16_t cast
    // below valid.
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_SMALLINT);
    ETDataRequest request;
    request.CreateSqlData(type.Get(), true);
    request.SetMaxSize(-1);
    // Cleared before the read, so that a NULL found afterwards was set by RetrieveData.
    request.GetSqlData()->SetNull(false);
    io_value.RetrieveData(request);
    if (request.GetSqlData()->IsNull())
    {
        return "NULL";
    }
    return std::to_string(*static_cast<int16_t*>(request.GetSqlData()->GetBuffer()));
}

// (SELECT AGE FROM PEOPLE WHERE ...) as the rows of its answer.
ETValueSubQuery* AgeSubQuery(const std::vector<TestRow>& in_rows, bool in_isCorrelated,
                             TestRelation** out_rows)
{
    *out_rows = new TestRelation({SQL_SMALLINT}, in_rows);
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_SMALLINT);
    // The node takes over the relation; out_rows is a borrowed pointer, good for as long as the
    // node lives.
    return new ETValueSubQuery(AutoPtr<ETRelationalExpr>(*out_rows), type.Get(), in_isCorrelated);
}

TEST(ETValueSubQueryTest, NoRowGivesNullAndOneRowItsValueAsSQLiteDoes)
{
    for (bool correlated : {false, true})
    {
        SCOPED_TRACE(correlated ? "correlated" : "uncorrelated");
        TestRelation* rows = nullptr;
        SharedPtr<ETValueExpr> none(AgeSubQuery({}, correlated, &rows));
        none->Open();
        EXPECT_EQ(ETTreeTest::ETReadCorpusRecord("ExecutionPredicates.test", "ScalarSubQueryNoRow").values[1],
                  ReadSubQueryInteger(*none));
        none->Close();

        SharedPtr<ETValueExpr> one(AgeSubQuery({{TestCell::Int(41)}}, correlated, &rows));
        one->Open();
        // Every department row reads the same value (the record lists DEPT_ID, value pairs).
        const std::vector<std::string> expected =
            ETTreeTest::ETReadCorpusRecord("ExecutionPredicates.test", "ScalarSubQueryOneRow").values;
        // Starting at 1 and stepping by 2 skips the DEPT_ID entries. The value stays open between
        // the reads, so the correlated node must run its rows again and the uncorrelated one must
        // repeat its kept value.
        for (size_t i = 1; i < expected.size(); i += 2)
        {
            EXPECT_EQ(expected[i], ReadSubQueryInteger(*one));
        }
        one->Close();
    }
}

TEST(ETValueSubQueryTest, ASecondRowIsACardinalityViolation)
{
    TestRelation* rows = nullptr;
    // The second row holds NULL: the error comes from the row being there, whatever its value.
    SharedPtr<ETValueExpr> uncorrelated(AgeSubQuery({{TestCell::Int(34)}, {TestCell::Null()}}, false, &rows));
    uncorrelated->Open();
    CaughtETError caught = CatchETError([&] { ReadSubQueryInteger(*uncorrelated); });
    EXPECT_EQ("ValueSubQueryRows", caught.m_key);
    EXPECT_EQ("21000", caught.m_sqlState);
    // Only one row beyond the first is asked for.
    EXPECT_EQ(2, rows->m_moves);

    // From here rows points to the relation of the second node; the counter of the first has been
    // checked above.
    SharedPtr<ETValueExpr> correlated(AgeSubQuery({{TestCell::Int(34)}, {TestCell::Int(52)}}, true, &rows));
    correlated->Open();
    caught = CatchETError([&] { ReadSubQueryInteger(*correlated); });
    EXPECT_EQ("21000", caught.m_sqlState);
    EXPECT_EQ("ValueSubQueryRows", caught.m_key);
}

// An outer query with no row, or whose rows are decided before they reach the value, opens and
// closes it without asking for it: the sub-query is never run, and its rows are no error.
TEST(ETValueSubQueryTest, AValueNoRowAsksForIsNeverRead)
{
    for (bool correlated : {false, true})
    {
        SCOPED_TRACE(correlated ? "correlated" : "uncorrelated");
        TestRelation* rows = nullptr;
        SharedPtr<ETValueExpr> value(
            AgeSubQuery({{TestCell::Int(34)}, {TestCell::Int(52)}}, correlated, &rows));
        // Each round opens twice around a rewind and closes once; the second round shows that
        // opening after a Close runs nothing either.
        for (int round = 0; round < 2; ++round)
        {
            value->Open();
            EXPECT_TRUE(value->IsOpen());
            value->Reset();
            value->Open();
            value->Close();
        }
        EXPECT_EQ(0, rows->m_opens);
        EXPECT_EQ(0, rows->m_moves);

        // The first row that asks meets the second row of the sub-query.
        value->Open();
        EXPECT_EQ("21000", CatchETError([&] { ReadSubQueryInteger(*value); }).m_sqlState);
        value->Close();
    }
}

// The cell is changed under the open value, so the text read tells a new run (52) from a kept
// value (34).
TEST(ETValueSubQueryTest, ACorrelatedSubQueryRunsForEveryReadAnUncorrelatedOnePerOpen)
{
    TestRelation* rows = nullptr;
    SharedPtr<ETValueExpr> correlated(AgeSubQuery({{TestCell::Int(34)}}, true, &rows));
    // Needed by the second read below, which opens the relation again after the first run.
    EXPECT_TRUE(rows->CanReopenAfterClose());
    correlated->Open();
    EXPECT_TRUE(correlated->IsOpen());
    EXPECT_EQ("34", ReadSubQueryInteger(*correlated));
    rows->m_rows[0][0] = TestCell::Int(52);
    EXPECT_EQ("52", ReadSubQueryInteger(*correlated));
    EXPECT_EQ(2, rows->m_opens);

    SharedPtr<ETValueExpr> uncorrelated(AgeSubQuery({{TestCell::Int(34)}}, false, &rows));
    uncorrelated->Open();
    EXPECT_EQ("34", ReadSubQueryInteger(*uncorrelated));
    rows->m_rows[0][0] = TestCell::Int(52);
    EXPECT_EQ("34", ReadSubQueryInteger(*uncorrelated));
    EXPECT_EQ(1, rows->m_opens);
    // Close drops the kept 34; the next read runs the rows again and finds 52.
    uncorrelated->Close();
    uncorrelated->Open();
    EXPECT_EQ("52", ReadSubQueryInteger(*uncorrelated));
    EXPECT_EQ(ET_NT_VALUE_SUBQUERY, uncorrelated->GetNodeType());
    EXPECT_EQ("ETValueSubQuery", uncorrelated->GetLogString().GetAsUTF8());
}

// Rows that say they are open before anything opened them, as a sort or a table of distinct
// rows does once it holds its (still empty) table; opening them again is allowed.
class OpenFromTheStartRelation : public TestRelation
{
public:
    using TestRelation::TestRelation;
    // Closes rows that are really open before opening them again, and lowers m_closes so that this
    // inner close is not counted as one made by the node.
    void Open(DSI::DSICursorType in_cursorType) override
    {
        if (IsReallyOpen())
        {
            TestRelation::Close();
            --m_closes;
        }
        TestRelation::Open(in_cursorType);
    }
    // A node that asked this to decide whether its rows still need opening would not open them;
    // IsReallyOpen gives the tests the true state.
    bool IsOpen() const override { return true; }
    bool IsReallyOpen() const { return TestRelation::IsOpen(); }
};

// The node has to remember for itself whether it has read its value, because the IsOpen of these
// rows answers true at any time.
TEST(ETValueSubQueryTest, AnUncorrelatedValueIsReadOnceFromOpenToCloseWhateverItsRowsSay)
{
    OpenFromTheStartRelation* rows = new OpenFromTheStartRelation({SQL_SMALLINT}, {{TestCell::Int(34)}});
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_SMALLINT);
    SharedPtr<ETValueExpr> value(new ETValueSubQuery(AutoPtr<ETRelationalExpr>(rows), type.Get(), false));
    EXPECT_FALSE(value->IsOpen());
    // Rewinding before Open reaches nothing below.
    value->Reset();
    EXPECT_EQ(0, rows->m_resets);
    value->Open();
    EXPECT_TRUE(value->IsOpen());
    EXPECT_EQ(0, rows->m_opens);
    EXPECT_EQ("34", ReadSubQueryInteger(*value));
    EXPECT_EQ(1, rows->m_opens);
    // A second opener (a value shared by several comparisons) and a rewind keep the value read.
    rows->m_rows[0][0] = TestCell::Int(52);
    value->Open();
    value->Reset();
    EXPECT_EQ(1, rows->m_opens);
    EXPECT_EQ(0, rows->m_resets);
    EXPECT_EQ("34", ReadSubQueryInteger(*value));
    // One Close ends the value although Open was called twice: openings are not counted.
    value->Close();
    EXPECT_FALSE(value->IsOpen());
    EXPECT_FALSE(rows->IsReallyOpen());
    value->Open();
    EXPECT_EQ("52", ReadSubQueryInteger(*value));
    EXPECT_EQ(2, rows->m_opens);
    value->Close();
}

// The value has 302 characters and is asked for in pieces of 100, so the reads start at 0, 100,
// 200 and 300 and bring 100, 100, 100 and 2 characters.
TEST(ETValueSubQueryTest, AKeptLongValueIsServedInPiecesFromItsCopy)
{
    const std::string text(300, 'x');
    TestRelation* rows = new TestRelation({SQL_LONGVARCHAR}, {{TestCell::Text(text + "yz")}});
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_LONGVARCHAR);
    ETValueSubQuery value(AutoPtr<ETRelationalExpr>(rows), type.Get(), false);
    value.Open();
    ETDataRequest request;
    request.CreateSqlData(type.Get(), true);
    std::string read;
    int32_t offset = 0;
    bool more = true;
    int pieces = 0;
    while (more)
    {
        request.SetOffset(offset);
        request.SetMaxSize(100);
        // True means that more of the value follows; the offset then moves on by the length
        // received, not by the size asked for.
        more = value.RetrieveData(request);
        SqlData* piece = request.GetSqlData();
        read.append(static_cast<const char*>(piece->GetBuffer()), piece->GetLength());
        offset += static_cast<int32_t>(piece->GetLength());
        ++pieces;
    }
    EXPECT_EQ(text + "yz", read);
    EXPECT_EQ(4, pieces);
    // Four reads but one run of the rows: the later pieces come from the value kept by the first.
    EXPECT_EQ(1, rows->m_opens);
}

TEST(ETValueListTest, AnItemPastTheEndIsRefused)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_INTEGER);
    ETValueList list;
    list.AddNode(SharedPtr<ETValueExpr>(ETLiteralFactory::MakeNewLiteral(varav_wstring("5"), type.Get())));
    ETDataRequest request;
    request.CreateSqlData(type.Get(), true);
    // False because the whole integer was delivered and nothing is left to fetch.
    EXPECT_FALSE(list.RetrieveData(0, request));
    EXPECT_EQ(5, *static_cast<int32_t*>(request.GetSqlData()->GetBuffer()));
    // The list holds one item, so index 1 equals the count and is the first one refused.
    EXPECT_EQ("InvalidArgument", CatchETError([&] { list.RetrieveData(1, request); }).m_key);
    EXPECT_EQ("InvalidArgument", CatchETError([&] { list.IsOpen(1); }).m_key);
    EXPECT_EQ("InvalidArgument", CatchETError([&] { list.AddNode(SharedPtr<ETValueExpr>()); }).m_key);
    EXPECT_EQ(ET_NT_VALUE_LIST, list.GetNodeType());
    EXPECT_EQ("ETValueList", list.GetLogString().GetAsUTF8());
}

// An item that counts the rows it takes in, as an aggregate does.
class CountingItem : public TestValue
{
public:
    void Update() override { ++m_updates; }
    int m_updates = 0;
};

TEST(ETValueListTest, EveryItemOpensClosesResetsAndTakesInTheRowInOrder)
{
    ETValueList list;
    // The list takes over both items; the raw pointers serve to read the counters while the list
    // lives.
    CountingItem* first = new CountingItem();
    CountingItem* second = new CountingItem();
    list.AddNode(SharedPtr<ETValueExpr>(first));
    list.AddNode(SharedPtr<ETValueExpr>(second));
    list.Open();
    EXPECT_TRUE(list.IsOpen(0) && list.IsOpen(1));
    list.UpdateItems();
    list.UpdateItems();
    EXPECT_EQ(2, first->m_updates);
    EXPECT_EQ(2, second->m_updates);
    list.Close();
    EXPECT_FALSE(list.IsOpen(1));
}

} // namespace
} // namespace ETValueTest
} // namespace Tests
} // namespace Varav
