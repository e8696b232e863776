// Searched and simple CASE: the first WHEN that holds gives the result, later WHENs are not
// evaluated, no match without ELSE is NULL, WHEN NULL matches a NULL operand, and the simple
// CASE computes its operand once per evaluation however many WHENs compare it.
#include "Common/MockWarningListener.h"
#include "Executor/ETree/ETTreeFixture.h"
#include "Executor/ETree/ETValueTestNodes.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/Executor/ETree/Value/ETNull.h"
#include "SQLEngine/Executor/ETree/Value/ETSearchedCase.h"
#include "SQLEngine/Executor/ETree/Value/ETSearchedWhenClause.h"
#include "SQLEngine/Executor/ETree/Value/ETSimpleCase.h"
#include "SQLEngine/Executor/ETree/Value/ETSimpleWhenClause.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "SQLEngine/Materializer/ETVaravMaterializer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sql.h>

#include <memory>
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
    ETNodeType GetNodeType() const override { return ET_NT_BOOLEAN_TRUE; }
    uint32_t GetChildCount() const override { return 0; }
    ETNode* GetChild(uint32_t) const override { return nullptr; }
    varav_wstring GetLogString() const override { return varav_wstring(L"CountingCondition"); }
    void Open() override {}
    void Close() override {}
    bool IsOpen() const override { return true; }
    ETBoolean Evaluate() override
    {
        ++m_evaluations;
        return m_answer;
    }

    ETBooleanCode m_answer;
    int m_evaluations = 0;
};

// Reads an INTEGER value: -1 for NULL (no test value is negative).
int64_t ReadInteger(ETValueExpr& io_node)
{
    ETDataRequest request(SQL_INTEGER, false);
    request.SetMaxSize(-1);
    request.GetSqlData()->SetNull(false);
    EXPECT_FALSE(io_node.RetrieveData(request));
    if (request.GetSqlData()->IsNull())
    {
        return -1;
    }
    return *static_cast<int32_t*>(request.GetSqlData()->GetBuffer());
}

struct SearchedCaseCase
{
    const char* m_name;
    std::vector<ETBooleanCode> m_answers;
    bool m_hasElse;
    int64_t m_expected;
    std::vector<int> m_evaluations;
    std::vector<int> m_resultReads;
    int m_elseReads;
};

TEST(ETCaseTest, SearchedCaseTakesTheFirstTrueWhen)
{
    const SearchedCaseCase cases[] = {
        {"no match, no ELSE", {ET_FALSE, ET_UNKNOWN}, false, -1, {1, 1}, {0, 0}, 0},
        {"no match, ELSE", {ET_FALSE, ET_FALSE}, true, 99, {1, 1}, {0, 0}, 1},
        {"UNKNOWN does not match", {ET_UNKNOWN, ET_TRUE}, true, 20, {1, 1}, {0, 1}, 0},
        {"first of two TRUE", {ET_TRUE, ET_TRUE}, true, 10, {1, 0}, {1, 0}, 0},
    };
    for (const SearchedCaseCase& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        std::vector<CountingCondition*> conditions;
        std::vector<TestValue*> results;
        ETValueList* whens = new ETValueList();
        for (size_t i = 0; i < c.m_answers.size(); ++i)
        {
            conditions.push_back(new CountingCondition(c.m_answers[i]));
            results.push_back(new TestValue(TestCell::Int(10 * static_cast<int64_t>(i + 1))));
            whens->AddNode(SharedPtr<ETValueExpr>(
                new ETSearchedWhenClause(conditions.back(), SharedPtr<ETValueExpr>(results.back()))));
        }
        TestValue* elseValue = c.m_hasElse ? new TestValue(TestCell::Int(99)) : nullptr;
        ETSearchedCase node(whens, SharedPtr<ETValueExpr>(elseValue));
        node.Open();
        EXPECT_EQ(c.m_expected, ReadInteger(node));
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
        std::vector<SqlTypeMetadata*> types;
        std::vector<DSI::DSIColumnMetadata*> columns;
        for (size_t i = 0; i < in_whens.size(); ++i)
        {
            whens->AddNode(SharedPtr<ETValueExpr>(new ETSimpleWhenClause(in_whens[i], in_results[i])));
            types.push_back(m_integer.Get());
            m_columns.emplace_back(new DSI::DSIColumnMetadata());
            columns.push_back(m_columns.back().get());
        }
        return AutoPtr<ETSimpleCase>(new ETSimpleCase(in_operand, whens, in_else, m_materializer.get(),
                                                      m_operandType.Get(), types, columns));
    }

    ::testing::NiceMock<MockWarningListener> m_listener;
    SharedPtr<DSIExtDataEngineContext> m_dataEngineContext;
    DSIExtExecutorContext m_executorContext;
    std::unique_ptr<ETMaterializer> m_materializer;
    AutoPtr<SqlTypeMetadata> m_operandType;
    AutoPtr<SqlTypeMetadata> m_integer;
    std::vector<std::unique_ptr<DSI::DSIColumnMetadata>> m_columns;
};

struct SimpleCaseCase
{
    const char* m_name;
    int16_t m_operandType;
    TestCell m_operand;
    bool m_hasWhenNull;
    bool m_hasElse;
    int64_t m_expected;
    // Reads of WHEN 1 and WHEN 2 (the WHEN NULL is the constant).
    std::vector<int> m_whenReads;
};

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
        std::vector<TestValue*> whenValues = {new TestValue(TestCell::Int(1)), new TestValue(TestCell::Int(2))};
        std::vector<SharedPtr<ETValueExpr>> whens = {SharedPtr<ETValueExpr>(whenValues[0]),
                                                     SharedPtr<ETValueExpr>(whenValues[1])};
        std::vector<SharedPtr<ETValueExpr>> results = {SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(10))),
                                                       SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(20)))};
        if (c.m_hasWhenNull)
        {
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

TEST_F(ETSimpleCaseTest, TheOperandIsComputedAfreshForEveryEvaluation)
{
    TestValue* operand = new TestValue(TestCell::Int(2));
    std::vector<SharedPtr<ETValueExpr>> whens = {SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(1))),
                                                 SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(2))),
                                                 SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(3)))};
    std::vector<SharedPtr<ETValueExpr>> results = {SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(10))),
                                                   SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(20))),
                                                   SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(30)))};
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
        operand->Set(row.m_operand);
        EXPECT_EQ(row.m_expected, ReadInteger(*node));
        EXPECT_EQ(++reads, operand->m_reads);
    }
    EXPECT_TRUE(node->IsOpen());
    node->Close();
}

// Records the visit a node calls.
class CaseVisitor : public ETNodeVisitor
{
public:
    void VisitSearchedCase(ETSearchedCase*) override { m_visited = "VisitSearchedCase"; }
    void VisitSearchedWhenClause(ETSearchedWhenClause*) override { m_visited = "VisitSearchedWhenClause"; }
    void VisitSimpleCase(ETSimpleCase*) override { m_visited = "VisitSimpleCase"; }
    void VisitSimpleWhenClause(ETSimpleWhenClause*) override { m_visited = "VisitSimpleWhenClause"; }
    std::string m_visited;
};

TEST_F(ETSimpleCaseTest, TheNodesDescribeThemselves)
{
    SharedPtr<ETValueExpr> result(new TestValue(TestCell::Int(1)));
    SharedPtr<ETValueExpr> whenValue(new TestValue(TestCell::Int(1)));
    ETValueList* searchedWhens = new ETValueList();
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
            EXPECT_EQ(n.m_child1, n.m_node->GetChild(5));
        }
    }
    // The CASEs' lists are their first children, and a missing ELSE is the NULL constant.
    EXPECT_EQ(ET_NT_VALUE_LIST, searched.GetChild(0)->GetNodeType());
    EXPECT_EQ(ET_NT_NULL, searched.GetChild(1)->GetNodeType());
    EXPECT_EQ(ET_NT_VALUE_LIST, simple->GetChild(0)->GetNodeType());
    EXPECT_EQ(ET_NT_NULL, simple->GetChild(1)->GetNodeType());
    EXPECT_EQ(ET_NT_NULL, simple->GetChild(7)->GetNodeType());
    EXPECT_EQ("InvalidOperation", CatchETError([&] { searched.GetChild(2); }).m_key);
}

} // namespace ETCaseTest
} // namespace Tests
} // namespace Varav
