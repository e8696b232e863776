// Searched and simple CASE: the first WHEN that holds gives the result, later WHENs are not
// evaluated, no match without ELSE is NULL, WHEN NULL matches a NULL operand, and the simple
// CASE computes its operand once per evaluation however many WHENs compare it. COALESCE, NULLIF
// and IFNULL read each argument once per evaluation too, so that these values nested in their
// arguments are read and opened once per level, and into a value made once, not one per row.
#include "Common/MockWarningListener.h"
#include "Executor/ETree/ETTreeFixture.h"
#include "Executor/ETree/ETValueTestNodes.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/Executor/ETree/Value/ETCachedValueExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETCachedValueRef.h"
#include "SQLEngine/Executor/ETree/Value/ETCoalesce.h"
#include "SQLEngine/Executor/ETree/Value/ETIfNullFn.h"
#include "SQLEngine/Executor/ETree/Value/ETNull.h"
#include "SQLEngine/Executor/ETree/Value/ETNullIf.h"
#include "SQLEngine/Executor/ETree/Value/ETSearchedCase.h"
#include "SQLEngine/Executor/ETree/Value/ETSearchedWhenClause.h"
#include "SQLEngine/Executor/ETree/Value/ETSimpleCase.h"
#include "SQLEngine/Executor/ETree/Value/ETSimpleWhenClause.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "SQLEngine/Materializer/ETVaravMaterializer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sql.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace ETCaseTest
{

using namespace ETValueTest;

// A condition with a fixed answer that counts its evaluations.
class CountingCondition : public ETBooleanExpr
{
public:
    explicit CountingCondition(ETBooleanCode in_answer) : m_answer(in_answer) {}
    void AcceptVisitor(ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    // The reported type is the same whatever the fixed answer is, so a condition that answers
    // FALSE or UNKNOWN also describes itself as TRUE. Code under test must go by Evaluate, not by
    // this type.
    ETNodeType GetNodeType() const override { return ET_NT_BOOLEAN_TRUE; }
    uint32_t GetChildCount() const override { return 0; }
    // A leaf: there are no children, so every index gets a null pointer instead of an error.
    ETNode* GetChild(uint32_t) const override { return nullptr; }
    varav_wstring GetLogString() const override { return varav_wstring(L"CountingCondition"); }
    // Opening and closing change nothing and IsOpen holds from the start, so this condition can't
    // show whether its parent opened it. RecordingValue and TestValue leaves serve for checks of
    // that kind.
    void Open() override {}
    void Close() override {}
    bool IsOpen() const override { return true; }
    ETBoolean Evaluate() override
    {
        // Counted before the answer is returned, so a count of 0 proves that the CASE never
        // reached this WHEN.
        ++m_evaluations;
        return m_answer;
    }

    ETBooleanCode m_answer;
    int m_evaluations = 0;
};

// Reads an INTEGER value: -1 for NULL (no test value is negative).
int64_t ReadInteger(ETValueExpr& io_node)
{
    // A new request is made for each call, so the caller's value object is not one that a node
    // could rely on finding again at the next row.
    ETDataRequest request(SQL_INTEGER, false);
    request.SetMaxSize(-1);
    // The flag is cleared before the read, so a NULL seen afterwards was put there by the node and
    // not left from the request's initial state.
    request.GetSqlData()->SetNull(false);
    // RetrieveData returns true when more of the value remains to be read. The whole value was
    // asked for, so true would be an error here.
    EXPECT_FALSE(io_node.RetrieveData(request));
    if (request.GetSqlData()->IsNull())
    {
        return -1;
    }
    // The buffer holds a 32-bit INTEGER; the wider return type only lets expected values share one
    // column type with the other tables.
    return *static_cast<int32_t*>(request.GetSqlData()->GetBuffer());
}

// One row of the searched CASE table. The answers, evaluation counts and result reads are
// parallel: index i in each of them speaks of the same WHEN, so the three lists must have the same
// length.
struct SearchedCaseCase
{
    const char* m_name;
    std::vector<ETBooleanCode> m_answers;
    bool m_hasElse;
    // Compared with what ReadInteger returns, so a NULL result is written as -1.
    int64_t m_expected;
    std::vector<int> m_evaluations;
    // A result is read only for the WHEN that was taken, so a row has at most a single 1 here, and
    // none when the ELSE or the missing ELSE answers.
    std::vector<int> m_resultReads;
    // Checked only when the row has an ELSE; otherwise there is no node to ask and the number is
    // ignored.
    int m_elseReads;
};

TEST(ETCaseTest, SearchedCaseTakesTheFirstTrueWhen)
{
    // In the third row WHEN 0 answers UNKNOWN and is passed over, WHEN 1 answers TRUE, and the
    // result is 20 after one evaluation of each. In the last row the first TRUE ends the search,
    // so the second condition keeps a count of 0 although it would hold as well.
    const SearchedCaseCase cases[] = {
        {"no match, no ELSE", {ET_FALSE, ET_UNKNOWN}, false, -1, {1, 1}, {0, 0}, 0},
        {"no match, ELSE", {ET_FALSE, ET_FALSE}, true, 99, {1, 1}, {0, 0}, 1},
        {"UNKNOWN does not match", {ET_UNKNOWN, ET_TRUE}, true, 20, {1, 1}, {0, 1}, 0},
        {"first of two TRUE", {ET_TRUE, ET_TRUE}, true, 10, {1, 0}, {1, 0}, 0},
    };
    for (const SearchedCaseCase& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        // Raw pointers are kept beside the tree so that the counters can be read after the nodes
        // have been handed over. They are used only while the CASE node of the same pass is alive.
        std::vector<CountingCondition*> conditions;
        std::vector<TestValue*> results;
        ETValueList* whens = new ETValueList();
        for (size_t i = 0; i < c.m_answers.size(); ++i)
        {
            conditions.push_back(new CountingCondition(c.m_answers[i]));
            // WHEN i gives 10 * (i + 1), that is 10 and 20, so the number that comes back tells
            // which clause was taken.
            results.push_back(new TestValue(TestCell::Int(10 * static_cast<int64_t>(i + 1))));
            whens->AddNode(SharedPtr<ETValueExpr>(
                new ETSearchedWhenClause(conditions.back(), SharedPtr<ETValueExpr>(results.back()))));
        }
        // Without an ELSE the node receives an empty shared pointer, and the CASE must then answer
        // NULL by itself.
        TestValue* elseValue = c.m_hasElse ? new TestValue(TestCell::Int(99)) : nullptr;
        ETSearchedCase node(whens, SharedPtr<ETValueExpr>(elseValue));
        node.Open();
        EXPECT_EQ(c.m_expected, ReadInteger(node));
        // The counts are taken after exactly one evaluation, so they are absolute and need no
        // scaling by the number of reads.
        for (size_t i = 0; i < conditions.size(); ++i)
        {
            EXPECT_EQ(c.m_evaluations[i], conditions[i]->m_evaluations) << i;
            EXPECT_EQ(c.m_resultReads[i], results[i]->m_reads) << i;
        }
        if (nullptr != elseValue)
        {
            EXPECT_EQ(c.m_elseReads, elseValue->m_reads);
        }
        node.Close();
    }
}

// A simple CASE over an operand, with the executor context it needs.
class ETSimpleCaseTest : public ETTreeTest::ETTreeFixture
{
protected:
    // Member order matters here. The executor context is built from the data engine context, and
    // the materializer keeps to that executor context, so each is declared after what it needs and
    // destroyed before it. The listener is declared ahead of them all and so outlives them.
    ETSimpleCaseTest()
        : m_dataEngineContext(new DSIExtDataEngineContext(&m_store.Statement(), &m_store.Engine())),
          m_executorContext(m_dataEngineContext, nullptr)
    {
        m_executorContext.SetWarningListener(&m_listener);
        m_materializer.reset(new ETVaravMaterializer(&m_executorContext));
    }

    // CASE operand WHEN whens[i] THEN results[i] ... [ELSE] END, all compared as INTEGER; the
    // operand is of the given type.
    AutoPtr<ETSimpleCase> Make(SharedPtr<ETValueExpr> in_operand, int16_t in_operandType,
                               const std::vector<SharedPtr<ETValueExpr>>& in_whens,
                               const std::vector<SharedPtr<ETValueExpr>>& in_results,
                               SharedPtr<ETValueExpr> in_else)
    {
        m_operandType = MakeType(in_operandType);
        m_integer = MakeType(SQL_INTEGER);
        ETValueList* whens = new ETValueList();
        // The constructor takes one type and one column per WHEN, in WHEN order, so both lists
        // grow in the same pass that adds the clauses.
        std::vector<SqlTypeMetadata*> types;
        std::vector<DSI::DSIColumnMetadata*> columns;
        for (size_t i = 0; i < in_whens.size(); ++i)
        {
            // Results are indexed by the WHEN's position, so the caller must give at least as many
            // results as WHENs.
            whens->AddNode(SharedPtr<ETValueExpr>(new ETSimpleWhenClause(in_whens[i], in_results[i])));
            types.push_back(m_integer.Get());
            // The fixture owns the columns and the node gets plain pointers to them. Each column
            // is a separate allocation, so growth of this vector does not move the ones already
            // handed out.
            m_columns.emplace_back(new DSI::DSIColumnMetadata());
            columns.push_back(m_columns.back().get());
        }
        // The operand's own type goes in apart from the comparison types. When they differ, as for
        // a SMALLINT operand against INTEGER WHENs, the operand has to be converted before it is
        // compared.
        return AutoPtr<ETSimpleCase>(new ETSimpleCase(in_operand, whens, in_else, m_materializer.get(),
                                                      m_operandType.Get(), types, columns));
    }

    ::testing::NiceMock<MockWarningListener> m_listener;
    SharedPtr<DSIExtDataEngineContext> m_dataEngineContext;
    DSIExtExecutorContext m_executorContext;
    std::unique_ptr<ETMaterializer> m_materializer;
    AutoPtr<SqlTypeMetadata> m_operandType;
    AutoPtr<SqlTypeMetadata> m_integer;
    // Columns only accumulate here, over all the calls to Make in a test, so the columns of
    // earlier nodes stay valid while later nodes are built around them.
    std::vector<std::unique_ptr<DSI::DSIColumnMetadata>> m_columns;
};

// One row of the simple CASE table: the operand with its type, which optional clauses the CASE
// has, and the result with the reads it should cost.
struct SimpleCaseCase
{
    const char* m_name;
    int16_t m_operandType;
    TestCell m_operand;
    // When set, the WHEN NULL is added as the third and last clause, behind WHEN 1 and WHEN 2.
    bool m_hasWhenNull;
    bool m_hasElse;
    int64_t m_expected;
    // Reads of WHEN 1 and WHEN 2 (the WHEN NULL is the constant).
    std::vector<int> m_whenReads;
};

// The read counts show the order of the search. For x = 1 the second WHEN is never read; for x = 2
// or no match both are read once. For a NULL operand neither is read, since no ordinary WHEN value
// can equal NULL, and the search goes on to the WHEN NULL or the ELSE.
TEST_F(ETSimpleCaseTest, TheFirstEqualWhenGivesTheResult)
{
    // CASE x WHEN 1 THEN 10 WHEN 2 THEN 20 [WHEN NULL THEN 30] [ELSE 99] END
    const SimpleCaseCase cases[] = {
        {"x = 1", SQL_INTEGER, TestCell::Int(1), true, true, 10, {1, 0}},
        {"x = 2", SQL_INTEGER, TestCell::Int(2), true, true, 20, {1, 1}},
        {"no match, ELSE", SQL_INTEGER, TestCell::Int(5), true, true, 99, {1, 1}},
        {"no match, no ELSE", SQL_INTEGER, TestCell::Int(5), false, false, -1, {1, 1}},
        {"NULL x, WHEN NULL", SQL_INTEGER, TestCell::Null(), true, true, 30, {0, 0}},
        {"NULL x, no WHEN NULL", SQL_INTEGER, TestCell::Null(), false, true, 99, {0, 0}},
        {"SMALLINT x = 2, converted", SQL_SMALLINT, TestCell::Int(2), false, true, 20, {1, 1}},
    };
    for (const SimpleCaseCase& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        TestValue* operand = new TestValue(c.m_operand);
        // Only the two ordinary WHEN values are kept by raw pointer, because their read counters
        // are checked below.
        std::vector<TestValue*> whenValues = {new TestValue(TestCell::Int(1)), new TestValue(TestCell::Int(2))};
        std::vector<SharedPtr<ETValueExpr>> whens = {SharedPtr<ETValueExpr>(whenValues[0]),
                                                     SharedPtr<ETValueExpr>(whenValues[1])};
        std::vector<SharedPtr<ETValueExpr>> results = {SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(10))),
                                                       SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(20)))};
        if (c.m_hasWhenNull)
        {
            // The constant NULL node is what makes this a WHEN NULL: with it a NULL operand gives
            // 30, and without it the same operand falls through to the ELSE and gives 99.
            whens.push_back(SharedPtr<ETValueExpr>(new ETNull()));
            results.push_back(SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(30))));
        }
        SharedPtr<ETValueExpr> elseValue(c.m_hasElse ? new TestValue(TestCell::Int(99)) : nullptr);
        AutoPtr<ETSimpleCase> node = Make(SharedPtr<ETValueExpr>(operand), c.m_operandType, whens, results, elseValue);
        node->Open();
        EXPECT_EQ(c.m_expected, ReadInteger(*node));
        // The operand is computed once whatever the number of WHENs that compared it.
        EXPECT_EQ(1, operand->m_reads);
        EXPECT_EQ(c.m_whenReads[0], whenValues[0]->m_reads);
        EXPECT_EQ(c.m_whenReads[1], whenValues[1]->m_reads);
        node->Close();
    }
}

// The operand is kept for the WHENs of one evaluation only. If the copy survived into the next
// row, the second row, where the operand is 3, would still give 20 instead of 30.
TEST_F(ETSimpleCaseTest, TheOperandIsComputedAfreshForEveryEvaluation)
{
    TestValue* operand = new TestValue(TestCell::Int(2));
    std::vector<SharedPtr<ETValueExpr>> whens = {SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(1))),
                                                 SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(2))),
                                                 SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(3)))};
    std::vector<SharedPtr<ETValueExpr>> results = {SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(10))),
                                                   SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(20))),
                                                   SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(30)))};
    // There is no ELSE, so the last row, where the operand 4 equals none of the WHENs, must read
    // as -1 for NULL.
    AutoPtr<ETSimpleCase> node = Make(SharedPtr<ETValueExpr>(operand), SQL_INTEGER, whens, results,
                                      SharedPtr<ETValueExpr>());
    node->Open();
    const struct
    {
        TestCell m_operand;
        int64_t m_expected;
    } rows[] = {{TestCell::Int(2), 20}, {TestCell::Int(3), 30}, {TestCell::Int(1), 10}, {TestCell::Int(4), -1}};
    int reads = 0;
    for (const auto& row : rows)
    {
        // The operand changes while the node stays open. No reset or reopening happens between
        // rows, so the node itself has to drop the previous copy.
        operand->Set(row.m_operand);
        EXPECT_EQ(row.m_expected, ReadInteger(*node));
        // The expected count goes up by one per row, 1 to 4, even for the rows that compare the
        // operand with all three WHENs.
        EXPECT_EQ(++reads, operand->m_reads);
    }
    EXPECT_TRUE(node->IsOpen());
    node->Close();
}

// A condition that reads its operand as an INTEGER: TRUE when it equals the value, UNKNOWN for
// NULL, FALSE otherwise. It opens its operand as a comparison does.
class EqualsCondition : public ETBooleanExpr
{
public:
    EqualsCondition(SharedPtr<ETValueExpr> in_operand, int64_t in_value) : m_operand(in_operand), m_value(in_value)
    {
    }
    void AcceptVisitor(ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    ETNodeType GetNodeType() const override { return ET_NT_COMPARISON; }
    uint32_t GetChildCount() const override { return 1; }
    // The index is not looked at: the single operand is returned for any position.
    ETNode* GetChild(uint32_t) const override { return m_operand.Get(); }
    varav_wstring GetLogString() const override { return varav_wstring(L"EqualsCondition"); }
    // Opening is passed on to the operand. In a NULLIF this goes through the cached reference to
    // the shared argument, which is why the tests can check that the argument is still opened just
    // once.
    void Open() override { m_operand->Open(); }
    void Close() override { m_operand->Close(); }
    bool IsOpen() const override { return m_operand->IsOpen(); }
    ETBoolean Evaluate() override
    {
        // A NULL comes back from ReadInteger as -1, so a negative number means UNKNOWN. With 5 to
        // compare against, 5 gives TRUE, 6 gives FALSE and NULL gives UNKNOWN. The value compared
        // against must not be negative, or it could never match.
        const int64_t value = ReadInteger(*m_operand);
        return (value < 0) ? ETBoolean(ET_UNKNOWN) : ETBoolean((value == m_value) ? ET_TRUE : ET_FALSE);
    }

    SharedPtr<ETValueExpr> m_operand;
    int64_t m_value;
};

// COALESCE, NULLIF and IFNULL over INTEGER values, built as the materializer builds them.
class ETCaseAbbreviationTest : public ETSimpleCaseTest
{
protected:
    ETCaseAbbreviationTest() : m_types(3, nullptr)
    {
        // Every slot first gets INTEGER, then slots 1 and 2 are replaced. The final order is
        // INTEGER, SMALLINT, VARCHAR, and TypeOf depends on it.
        for (AutoPtr<SqlTypeMetadata>& type : m_owned)
        {
            type = MakeType(SQL_INTEGER);
        }
        m_owned[1] = MakeType(SQL_SMALLINT);
        m_owned[2] = MakeType(SQL_VARCHAR);
        // The plain pointers are taken only after the replacements above; taken earlier, two of
        // them would point to types that had already been released.
        for (size_t i = 0; i < m_types.size(); ++i)
        {
            m_types[i] = m_owned[i].Get();
        }
    }

    // COALESCE of the arguments, of the types given by code (INTEGER, SMALLINT or VARCHAR), of
    // the first argument's type; with the empty-is-NULL mark when asked.
    SharedPtr<ETValueExpr> Coalesce(const std::vector<SharedPtr<ETValueExpr>>& in_arguments,
                                    const std::vector<int16_t>& in_types, bool in_isEmptyStringNull = false)
    {
        // One type per argument, in argument order. The list must not be empty, since its first
        // entry also serves as the type of the result.
        std::vector<SqlTypeMetadata*> types;
        for (int16_t type : in_types)
        {
            // The types belong to the fixture and are shared by every node built in a test, so
            // nested nodes can be made without allocating types of their own.
            types.push_back(TypeOf(type));
        }
        return SharedPtr<ETValueExpr>(
            new ETCoalesce(in_arguments, types, *types.front(), &m_listener, in_isEmptyStringNull));
    }

    // NULLIF(first, in_compared): the first argument in a cache that the comparison reads too.
    SharedPtr<ETValueExpr> NullIf(SharedPtr<ETValueExpr> in_first, int64_t in_compared)
    {
        // One cache object is reached in two ways: as the value to give back, and through a
        // reference node inside the comparison. Whichever reads first fills it and the other is
        // served from the kept copy, so the argument is read once.
        ETCachedValueExpr* cache = new ETCachedValueExpr(in_first);
        SharedPtr<ETValueExpr> value(cache);
        AutoPtr<ETBooleanExpr> equal(
            new EqualsCondition(SharedPtr<ETValueExpr>(new ETCachedValueRef(cache)), in_compared));
        // The cache is passed a second time as its own type beside the general value pointer. Both
        // must name the same object, or the comparison and the result would come from different
        // reads.
        return SharedPtr<ETValueExpr>(new ETNullIf(std::move(equal), value, cache));
    }

    // IFNULL(first, second), both INTEGER.
    SharedPtr<ETValueExpr> IfNull(SharedPtr<ETValueExpr> in_first, SharedPtr<ETValueExpr> in_second)
    {
        // The order of the two nodes is the meaning: the first is tested and given back when not
        // NULL, the second is the replacement.
        AutoPtr<ETValueList> arguments(new ETValueList());
        arguments->AddNode(in_first);
        arguments->AddNode(in_second);
        // One expected type per argument in the list, here INTEGER for both.
        const std::vector<SqlTypeMetadata*> expected = {m_types[0], m_types[0]};
        return SharedPtr<ETValueExpr>(new ETIfNullFn(expected, std::move(arguments)));
    }

    SqlTypeMetadata* TypeOf(int16_t in_type)
    {
        // Any code other than SMALLINT and VARCHAR falls back to INTEGER, so a new type in a table
        // needs a slot and a branch here as well.
        return (SQL_SMALLINT == in_type) ? m_types[1] : ((SQL_VARCHAR == in_type) ? m_types[2] : m_types[0]);
    }

    AutoPtr<SqlTypeMetadata> m_owned[3];
    std::vector<SqlTypeMetadata*> m_types;
};

// One row of the COALESCE table. Arguments, types and read counts are parallel lists, and the
// first type also decides the type of the result.
struct CoalesceCase
{
    const char* m_name;
    std::vector<TestCell> m_arguments;
    std::vector<int16_t> m_types;
    int64_t m_expected;
    // Reads of each argument for one evaluation.
    std::vector<int> m_reads;
};

TEST_F(ETCaseAbbreviationTest, CoalesceGivesTheFirstArgumentThatIsNotNull)
{
    const CoalesceCase cases[] = {
        {"first", {TestCell::Int(1), TestCell::Int(2), TestCell::Int(3)}, {SQL_INTEGER, SQL_INTEGER, SQL_INTEGER}, 1,
         {1, 0, 0}},
        {"second", {TestCell::Null(), TestCell::Int(2), TestCell::Int(3)}, {SQL_INTEGER, SQL_INTEGER, SQL_INTEGER}, 2,
         {1, 1, 0}},
        {"none", {TestCell::Null(), TestCell::Null()}, {SQL_INTEGER, SQL_INTEGER}, -1, {1, 1}},
        {"a SMALLINT converted", {TestCell::Null(), TestCell::Int(7)}, {SQL_INTEGER, SQL_SMALLINT}, 7, {1, 1}},
    };
    for (const CoalesceCase& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        std::vector<TestValue*> arguments;
        // The shared pointers keep the arguments alive and go into the node; the raw pointers
        // above see the same objects and are used for their counters.
        std::vector<SharedPtr<ETValueExpr>> held;
        for (const TestCell& cell : c.m_arguments)
        {
            arguments.push_back(new TestValue(cell));
            held.push_back(SharedPtr<ETValueExpr>(arguments.back()));
        }
        SharedPtr<ETValueExpr> node = Coalesce(held, c.m_types);
        EXPECT_EQ("ETCoalesce", node->GetLogString().GetAsUTF8());
        EXPECT_EQ(ET_NT_CASE, node->GetNodeType());
        // The arguments are the one child; the tests read them through caches, not as children.
        ASSERT_EQ(1u, node->GetChildCount());
        // The single child is the argument list, so the arguments themselves are counted one level
        // further down.
        EXPECT_EQ(c.m_arguments.size(), node->GetChild(0)->GetChildCount());
        node->Open();
        for (int evaluation = 1; evaluation <= 2; ++evaluation)
        {
            EXPECT_EQ(c.m_expected, ReadInteger(*node));
            for (size_t i = 0; i < arguments.size(); ++i)
            {
                // The counters run on between evaluations, so the per-evaluation figure is
                // multiplied. In the second row, reads of {1, 1, 0} become {2, 2, 0} after the
                // second evaluation.
                EXPECT_EQ(evaluation * c.m_reads[i], arguments[i]->m_reads) << i;
                // The open count is 1 for every argument, including those that are never read, so
                // opening the node opens them all up front and evaluating opens nothing more.
                EXPECT_EQ(1, arguments[i]->m_opens) << i;
            }
        }
        EXPECT_TRUE(node->IsOpen());
        node->Close();
    }
}

// An empty text is NULL to COALESCE only with the empty-is-NULL mark, as to IS NULL.
TEST_F(ETCaseAbbreviationTest, CoalesceTakesAnEmptyTextForNullWithTheMark)
{
    for (bool isEmptyStringNull : {false, true})
    {
        SCOPED_TRACE(isEmptyStringNull);
        SharedPtr<ETValueExpr> node =
            Coalesce({SharedPtr<ETValueExpr>(new TestValue(TestCell::Text(""))),
                      SharedPtr<ETValueExpr>(new TestValue(TestCell::Text("xyz")))},
                     {SQL_VARCHAR, SQL_VARCHAR}, isEmptyStringNull);
        node->Open();
        // The value is text, so it is read with a VARCHAR request here and not through
        // ReadInteger.
        ETDataRequest request(SQL_VARCHAR, false);
        request.SetMaxSize(-1);
        request.GetSqlData()->SetNull(false);
        EXPECT_FALSE(node->RetrieveData(request));
        // An assertion that ends the test, because the buffer read next says nothing about a NULL
        // value. It holds in both passes: without the mark the empty text is itself a value, and
        // with it the second argument answers.
        ASSERT_FALSE(request.GetSqlData()->IsNull());
        // The length is taken from the value, so an empty result is an empty string whatever the
        // buffer contains.
        const std::string text(static_cast<const char*>(request.GetSqlData()->GetBuffer()),
                               request.GetSqlData()->GetLength());
        EXPECT_EQ(isEmptyStringNull ? "xyz" : "", text);
        node->Close();
    }
}

// NULLIF gives NULL for an equal pair and its first argument otherwise; the comparison and the
// value read one copy of that argument, taken afresh for every evaluation.
TEST_F(ETCaseAbbreviationTest, NullIfComparesAndGivesItsFirstArgumentReadOnce)
{
    TestValue* first = new TestValue(TestCell::Int(5));
    SharedPtr<ETValueExpr> node = NullIf(SharedPtr<ETValueExpr>(first), 5);
    EXPECT_EQ("ETNullIf", node->GetLogString().GetAsUTF8());
    EXPECT_EQ(ET_NT_CASE, node->GetNodeType());
    node->Open();
    // For 5 the pair is equal and the result is NULL; for 6 it is 6. For NULL the comparison is
    // UNKNOWN, so the first argument is given back, and that is NULL too. The final 5 shows that
    // nothing from the NULL row stays behind.
    const struct
    {
        TestCell m_first;
        int64_t m_expected;
    } rows[] = {{TestCell::Int(5), -1}, {TestCell::Int(6), 6}, {TestCell::Null(), -1}, {TestCell::Int(5), -1}};
    int reads = 0;
    for (const auto& row : rows)
    {
        first->Set(row.m_first);
        EXPECT_EQ(row.m_expected, ReadInteger(*node));
        EXPECT_EQ(++reads, first->m_reads);
    }
    EXPECT_EQ(1, first->m_opens);
    EXPECT_TRUE(node->IsOpen());
    node->Close();
}

// COALESCE, NULLIF, IFNULL and the simple CASE nested in the argument they read twice (the
// tested and given value, the compared operand): a value read or opened twice at each level
// would be read 2^24 times at 24 levels.
TEST_F(ETCaseAbbreviationTest, NestedValuesAreReadAndOpenedOncePerEvaluation)
{
    const int kLevels = 24;
    struct Case
    {
        const char* m_name;
        // Builds one level: a node of the tested kind with the given node as the argument that is
        // both examined and given back or compared.
        std::function<SharedPtr<ETValueExpr>(SharedPtr<ETValueExpr>)> m_wrap;
        TestCell m_leaf;
        int64_t m_expected;
    };
    const Case cases[] = {
        {"COALESCE(x, 5)",
         [this](SharedPtr<ETValueExpr> in_inner)
         {
             // Each level gets a replacement of its own. With a leaf of 3 every level passes 3 on.
             // With a NULL leaf, as in the next row, the innermost level gives 5 and the levels
             // above see a value that is not NULL.
             return Coalesce({in_inner, SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(5)))},
                             {SQL_INTEGER, SQL_INTEGER});
         },
         TestCell::Int(3), 3},
        {"COALESCE(x, 5) over NULL",
         [this](SharedPtr<ETValueExpr> in_inner)
         {
             return Coalesce({in_inner, SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(5)))},
                             {SQL_INTEGER, SQL_INTEGER});
         },
         TestCell::Null(), 5},
        {"NULLIF(x, 99)", [this](SharedPtr<ETValueExpr> in_inner) { return NullIf(in_inner, 99); },
         TestCell::Int(3), 3},
        {"IFNULL(x, 5)",
         [this](SharedPtr<ETValueExpr> in_inner)
         { return IfNull(in_inner, SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(5)))); },
         TestCell::Int(3), 3},
        {"CASE x WHEN 99 THEN 0 ELSE 7 END",
         [this](SharedPtr<ETValueExpr> in_inner)
         {
             // The leaf 3 does not equal 99, so the innermost CASE gives 7. Each outer CASE then
             // compares 7 with 99, fails to match and gives 7 again, so the ELSE is taken at every
             // level.
             AutoPtr<ETSimpleCase> simple =
                 Make(in_inner, SQL_INTEGER, {SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(99)))},
                      {SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(0)))},
                      SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(7))));
             // Detach makes the AutoPtr give up the node, so that the shared pointer becomes its
             // only owner; with both holding it, it would be released twice.
             return SharedPtr<ETValueExpr>(simple.Detach());
         },
         TestCell::Int(3), 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        TestValue* leaf = new TestValue(c.m_leaf);
        SharedPtr<ETValueExpr> node(leaf);
        for (int level = 0; level < kLevels; ++level)
        {
            // The new node holds the old one as its argument, so the leaf stays alive at the
            // bottom of the chain and its raw pointer remains usable.
            node = c.m_wrap(node);
        }
        node->Open();
        for (int evaluation = 1; evaluation <= 3; ++evaluation)
        {
            EXPECT_EQ(c.m_expected, ReadInteger(*node));
            EXPECT_EQ(evaluation, leaf->m_reads);
        }
        EXPECT_EQ(1, leaf->m_opens);
        EXPECT_TRUE(node->IsOpen());
        // Covers the open, the three evaluations and the IsOpen call just above. Only that call
        // may reach the leaf, and each level may pass it on once; asking through both the tested
        // and the given value would double it per level.
        EXPECT_EQ(1, leaf->m_isOpenAsked);
        node->Close();
    }
}

// A test value that notes every value object it was asked to answer into.
class RecordingValue : public TestValue
{
public:
    explicit RecordingValue(const TestCell& in_cell) : TestValue(in_cell) {}
    bool RetrieveData(ETDataRequest& io_request) override
    {
        // The address is noted before the base class does the read and the counting, so the set
        // and the read counter cover the same calls.
        m_targets.insert(io_request.GetSqlData());
        return TestValue::RetrieveData(io_request);
    }

    // The pointers serve only to tell value objects apart and are never followed, so it does not
    // matter whether an object noted here still exists.
    std::set<const SqlData*> m_targets;
};

// The value that COALESCE, NULLIF, IFNULL and the simple CASE read once per evaluation goes into
// one value object, made once and filled again at every evaluation: a value made per row is an
// allocation and a release per row.
TEST_F(ETCaseAbbreviationTest, AValueReadOncePerEvaluationIsReadIntoOneValueEveryTime)
{
    struct Case
    {
        const char* m_name;
        // Gets x, the value read once and watched, and y, a replacement for the kinds that take
        // one. NULLIF leaves y unused.
        std::function<SharedPtr<ETValueExpr>(SharedPtr<ETValueExpr>, SharedPtr<ETValueExpr>)> m_make;
    };
    const Case cases[] = {
        {"COALESCE(x, y)",
         [this](SharedPtr<ETValueExpr> in_x, SharedPtr<ETValueExpr> in_y) {
             return Coalesce({in_x, in_y}, {SQL_INTEGER, SQL_INTEGER});
         }},
        {"COALESCE(x, y) of another type",
         [this](SharedPtr<ETValueExpr> in_x, SharedPtr<ETValueExpr> in_y) {
             return Coalesce({in_x, in_y}, {SQL_INTEGER, SQL_SMALLINT});
         }},
        {"NULLIF(x, 4)",
         [this](SharedPtr<ETValueExpr> in_x, SharedPtr<ETValueExpr>) { return NullIf(in_x, 4); }},
        {"IFNULL(x, y)",
         [this](SharedPtr<ETValueExpr> in_x, SharedPtr<ETValueExpr> in_y) { return IfNull(in_x, in_y); }},
        {"CASE x WHEN 4 THEN 0 ELSE y END",
         [this](SharedPtr<ETValueExpr> in_x, SharedPtr<ETValueExpr> in_y)
         {
             AutoPtr<ETSimpleCase> simple =
                 Make(in_x, SQL_INTEGER, {SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(4)))},
                      {SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(0)))}, in_y);
             return SharedPtr<ETValueExpr>(simple.Detach());
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        RecordingValue* x = new RecordingValue(TestCell::Int(1));
        RecordingValue* y = new RecordingValue(TestCell::Int(9));
        SharedPtr<ETValueExpr> node = c.m_make(SharedPtr<ETValueExpr>(x), SharedPtr<ETValueExpr>(y));
        node->Open();
        // The rows make the nodes take different paths. A NULL sends COALESCE and IFNULL to y, a 4
        // matches in NULLIF and in the CASE, and the other values do neither. The target has to
        // stay the same across all of them, including after a NULL.
        const TestCell rows[] = {TestCell::Int(1), TestCell::Null(), TestCell::Int(4),
                                 TestCell::Int(2), TestCell::Null(), TestCell::Int(3)};
        for (const TestCell& row : rows)
        {
            x->Set(row);
            // The result is dropped, as other tests check it; this one needs only the reads that
            // the evaluation causes.
            ReadInteger(*node);
        }
        EXPECT_EQ(6, x->m_reads);
        // Six reads into a single address mean that the node filled one value object again and
        // again.
        EXPECT_EQ(1u, x->m_targets.size());
        node->Close();
    }
}

// Records the visit a node calls.
class CaseVisitor : public ETNodeVisitor
{
public:
    void VisitSearchedCase(ETSearchedCase*) override { m_visited = "VisitSearchedCase"; }
    void VisitSearchedWhenClause(ETSearchedWhenClause*) override { m_visited = "VisitSearchedWhenClause"; }
    void VisitSimpleCase(ETSimpleCase*) override { m_visited = "VisitSimpleCase"; }
    void VisitSimpleWhenClause(ETSimpleWhenClause*) override { m_visited = "VisitSimpleWhenClause"; }
    // Stays empty when a node calls any visit other than the four above, so a wrong dispatch shows
    // up as a mismatch of names.
    std::string m_visited;
};

TEST_F(ETSimpleCaseTest, TheNodesDescribeThemselves)
{
    SharedPtr<ETValueExpr> result(new TestValue(TestCell::Int(1)));
    SharedPtr<ETValueExpr> whenValue(new TestValue(TestCell::Int(1)));
    ETValueList* searchedWhens = new ETValueList();
    // The clause is held here as well as in the list, so it can be examined on its own and not
    // just as part of its CASE.
    SharedPtr<ETValueExpr> searchedClause(new ETSearchedWhenClause(new CountingCondition(ET_TRUE), result));
    searchedWhens->AddNode(searchedClause);
    ETSearchedCase searched(searchedWhens, SharedPtr<ETValueExpr>());
    SharedPtr<ETValueExpr> simpleClause(new ETSimpleWhenClause(whenValue, result));
    AutoPtr<ETSimpleCase> simple = Make(SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(1))), SQL_INTEGER,
                                        {whenValue}, {result}, SharedPtr<ETValueExpr>());

    const struct
    {
        ETValueExpr* m_node;
        ETNodeType m_type;
        const char* m_log;
        const char* m_visit;
        // A null child means that the table has no pointer to compare for that position, not that
        // the node lacks the child; the CASE nodes' remaining children are checked by type after
        // the loop.
        ETNode* m_child0;
        ETNode* m_child1;
    } nodes[] = {
        {&searched, ET_NT_CASE, "ETSearchedCase", "VisitSearchedCase", searched.GetChild(0), nullptr},
        {searchedClause.Get(), ET_NT_CASE, "ETSearchedWhenClause", "VisitSearchedWhenClause", nullptr, result.Get()},
        {simple.Get(), ET_NT_CASE, "ETSimpleCase", "VisitSimpleCase", nullptr, nullptr},
        {simpleClause.Get(), ET_NT_SIMPLE_WHEN_CLAUSE, "ETSimpleWhenClause", "VisitSimpleWhenClause", whenValue.Get(),
         result.Get()},
    };
    for (const auto& n : nodes)
    {
        SCOPED_TRACE(n.m_log);
        EXPECT_EQ(n.m_type, n.m_node->GetNodeType());
        EXPECT_EQ(n.m_log, n.m_node->GetLogString().GetAsUTF8());
        EXPECT_EQ(2u, n.m_node->GetChildCount());
        CaseVisitor visitor;
        n.m_node->AcceptVisitor(&visitor);
        EXPECT_EQ(n.m_visit, visitor.m_visited);
        if (nullptr != n.m_child0)
        {
            EXPECT_EQ(n.m_child0, n.m_node->GetChild(0));
        }
        if (nullptr != n.m_child1)
        {
            EXPECT_EQ(n.m_child1, n.m_node->GetChild(1));
            // A WHEN clause treats every index other than 0 as its result, so an index past the
            // count still gives the second child and no error.
            EXPECT_EQ(n.m_child1, n.m_node->GetChild(5));
        }
    }
    // The CASEs' lists are their first children, and a missing ELSE is the NULL constant.
    EXPECT_EQ(ET_NT_VALUE_LIST, searched.GetChild(0)->GetNodeType());
    EXPECT_EQ(ET_NT_NULL, searched.GetChild(1)->GetNodeType());
    EXPECT_EQ(ET_NT_VALUE_LIST, simple->GetChild(0)->GetNodeType());
    EXPECT_EQ(ET_NT_NULL, simple->GetChild(1)->GetNodeType());
    // The simple CASE behaves like the WHEN clauses and answers an index out of range with its
    // ELSE, here the NULL constant. The searched CASE differs: the next check expects it to throw
    // for the first index past its two children.
    EXPECT_EQ(ET_NT_NULL, simple->GetChild(7)->GetNodeType());
    EXPECT_EQ("InvalidOperation", CatchETError([&] { searched.GetChild(2); }).m_key);
}

} // namespace ETCaseTest
} // namespace Tests
} // namespace Varav
