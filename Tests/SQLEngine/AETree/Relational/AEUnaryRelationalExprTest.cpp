/*
 * Tests the relational operators that take one relational input by driving a table of five
 * operators through shared checks. Each row holds a factory that wraps an input in its operator,
 * and what the finished node should report. The first three tests run that table for node shape
 * and cloning, for a null input, and for an input taken out and put back. The later ones build
 * their own trees for data-needed marks, very deep chains and the 16-bit limit on output columns.
 * Factories take over the input, so a test that needs it afterwards reads it back from the node.
 */
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AETestNodes.h"
#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Relational/AEAggregate.h"
#include "SQLEngine/AETree/Relational/AEDistinct.h"
#include "SQLEngine/AETree/Relational/AEProject.h"
#include "SQLEngine/AETree/Relational/AESelect.h"
#include "SQLEngine/AETree/Relational/AETop.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AECountStarAggrFunction.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtSimpleResultSet.h"

#include <gtest/gtest.h>

#include <functional>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AEAggregate;
using SQLEngine::AEDistinct;
using SQLEngine::AENode;
using SQLEngine::AENodeType;
using SQLEngine::AEProject;
using SQLEngine::AERelationalExpr;
using SQLEngine::AESelect;
using SQLEngine::AETable;
using SQLEngine::AETop;
using SQLEngine::AEUnaryRelationalExpr;
using SQLEngine::AEValueExpr;
using SQLEngine::AEValueList;

// Records which visit a node reached.
class UnaryRelationalVisitor final : public SQLEngine::AENodeVisitor
{
public:
    // A node dispatched to some other visit cannot set m_visit, so the comparison with the
    // expected name fails.
    void VisitAggregate(AEAggregate*) override { m_visit = "VisitAggregate"; }
    void VisitDistinct(AEDistinct*) override { m_visit = "VisitDistinct"; }
    void VisitProject(AEProject*) override { m_visit = "VisitProject"; }
    void VisitSelect(AESelect*) override { m_visit = "VisitSelect"; }
    void VisitTop(AETop*) override { m_visit = "VisitTop"; }
    std::string m_visit;
};

// Value i of the vector becomes value i of the list, which the projection and aggregation cases
// then expect as output column i. Repeated values are kept.
AutoPtr<AEValueList> UnaryRelationalList(std::vector<SharedPtr<AEValueExpr>> in_values)
{
    AutoPtr<AEValueList> list(new AEValueList());
    for (SharedPtr<AEValueExpr>& value : in_values)
    {
        list->AddNode(value);
    }
    return list;
}

AutoPtr<AERelationalExpr> UnaryRelationalInput()
{
    // Detach moves ownership from the table's own pointer type to one of the base type, so that a
    // single owner deletes the node.
    return AutoPtr<AERelationalExpr>(MakeSampleTable().Detach());
}

struct UnaryRelationalCase
{
    const char* m_name;
    // Over the sample table K.S.T (A, b, "my col").
    std::function<AutoPtr<AEUnaryRelationalExpr>(AutoPtr<AERelationalExpr>)> m_make;
    AENodeType m_type;
    const char* m_log;
    const char* m_visit;
    // Counts the input as child 0. A selection has 2 with its condition, and a projection has 2
    // with its list, however many values that holds. TOP has 1, because its row count is not a
    // child.
    uint32_t m_childCount;
    // The output columns by name; the input's when they pass through.
    std::vector<std::string> m_columns;
    // True when the node hands out the input's own column objects, false when it computes its
    // columns from a value list.
    bool m_columnsPassThrough;
};

// Lives at namespace scope because the captureless lambda in the table below needs an address that
// outlasts the aggregations built from it.
SQLEngine::AEQueryScope g_unaryRelationalScope;

const UnaryRelationalCase kUnaryRelationalCases[] = {
    {"selection",
     [](AutoPtr<AERelationalExpr> in_input)
     {
         return AutoPtr<AEUnaryRelationalExpr>(new AESelect(
             std::move(in_input), AutoPtr<SQLEngine::AEBooleanExpr>(new SQLEngine::AEBooleanTrue())));
     },
     SQLEngine::AE_NT_SELECT,
     "AESelect",
     "VisitSelect",
     2,
     {"A", "b", "my col"},
     true},
    {"projection",
     [](AutoPtr<AERelationalExpr> in_input)
     {
         // Two values replace the three input columns, so the column count and names differ from
         // the input's and cannot match by accident.
         return AutoPtr<AEUnaryRelationalExpr>(
             new AEProject(std::move(in_input), UnaryRelationalList({Value("x"), Value("y")})));
     },
     SQLEngine::AE_NT_PROJECT,
     "AEProject",
     "VisitProject",
     2,
     {"x", "y"},
     false},
    {"duplicate removal",
     [](AutoPtr<AERelationalExpr> in_input)
     { return AutoPtr<AEUnaryRelationalExpr>(new AEDistinct(std::move(in_input))); },
     SQLEngine::AE_NT_DISTINCT,
     "AEDistinct",
     "VisitDistinct",
     1,
     {"A", "b", "my col"},
     true},
    {"TOP",
     [](AutoPtr<AERelationalExpr> in_input)
     { return AutoPtr<AEUnaryRelationalExpr>(new AETop(std::move(in_input), Value("n"), false)); },
     SQLEngine::AE_NT_TOP,
     "AETop",
     "VisitTop",
     1,
     {"A", "b", "my col"},
     true},
    {"aggregation without grouping",
     [](AutoPtr<AERelationalExpr> in_input)
     {
         // The grouping list is null and adds no child, which leaves the input and the aggregation
         // list: 2 children.
         return AutoPtr<AEUnaryRelationalExpr>(new AEAggregate(std::move(in_input), AutoPtr<AEValueList>(),
                                                               {}, UnaryRelationalList({Value("c")}),
                                                               &g_unaryRelationalScope));
     },
     SQLEngine::AE_NT_AGGREGATE,
     "AEAggregate",
     "VisitAggregate",
     2,
     {"c"},
     false},
};

TEST(AEUnaryRelationalExprTest, EachOperatorHasItsKindChildrenAndColumns)
{
    for (const UnaryRelationalCase& c : kUnaryRelationalCases)
    {
        SCOPED_TRACE(c.m_name);
        AutoPtr<AEUnaryRelationalExpr> node = c.m_make(UnaryRelationalInput());
        // The factory has taken the input over, so its address is read back for the parent, child
        // and origin checks below.
        AERelationalExpr* input = node->GetOperand();
        EXPECT_EQ(c.m_type, node->GetNodeType());
        EXPECT_EQ(c.m_log, node->GetLogString().GetAsUTF8());
        UnaryRelationalVisitor visitor;
        node->AcceptVisitor(visitor);
        EXPECT_EQ(c.m_visit, visitor.m_visit);
        EXPECT_TRUE(node->IsUnaryRelationalExpr());
        EXPECT_FALSE(node->IsBinaryRelationalExpr());

        ASSERT_EQ(c.m_childCount, node->GetChildCount());
        EXPECT_EQ(input, node->GetChild(0));
        EXPECT_EQ(node.Get(), input->GetParent());
        // Starts at 1 because child 0 was compared with the input above; with one child the loop
        // does not run.
        for (uint32_t i = 1; i < c.m_childCount; ++i)
        {
            EXPECT_EQ(node.Get(), node->GetChild(i)->GetParent());
        }
        const AENode* constNode = node.Get();
        EXPECT_EQ(input, constNode->GetChild(0));
        // For 2 children this tries 2, 3 and 100: the first number past the end, the next one and
        // one far off.
        for (uint32_t past : {c.m_childCount, c.m_childCount + 1, 100u})
        {
            EXPECT_THROW(node->GetChild(past), SQLEngine::SEInvalidArgumentException);
            EXPECT_THROW(constNode->GetChild(past), SQLEngine::SEInvalidArgumentException);
        }

        // A size mismatch must end the test here, or m_columns[i] would be read past its end.
        ASSERT_EQ(c.m_columns.size(), node->GetColumnCount());
        for (uint16_t i = 0; i < node->GetColumnCount(); ++i)
        {
            EXPECT_EQ(c.m_columns[i], NameOf(node->GetColumn(i)));
            if (c.m_columnsPassThrough)
            {
                // Compares addresses: the operator must return the input's column object, not an
                // equal one.
                EXPECT_EQ(input->GetColumn(i), node->GetColumn(i));
            }
        }

        // Names are resolved against named relations only.
        SQLEngine::AEColumnInfo info;
        const AETest::ThrownError thrown =
            AETest::CatchThrownError([&] { node->FindQColumn(SQLEngine::AEQColumnName(), false, info); });
        EXPECT_EQ("InvalidOperation", thrown.m_key);
        ASSERT_FALSE(thrown.m_params.empty());
        EXPECT_EQ("FindQColumn", thrown.m_params[0]);
        // at(0) throws on an empty parameter list, so a missing parameter fails the test instead
        // of reading past the end.
        EXPECT_EQ("GetAsJoin", AETest::CatchThrownError([&] { node->GetAsJoin(); }).m_params.at(0));

        // A clone: a new input, the source as origin, and the same output.
        AutoPtr<AENode> clone(node->Clone());
        AEUnaryRelationalExpr* copy = clone->GetAsRelationalExpr()->GetAsUnaryRelationalExpr();
        EXPECT_EQ(node.Get(), copy->GetOrigin());
        EXPECT_EQ(input, copy->GetOperand()->GetOrigin());
        EXPECT_EQ(copy, copy->GetOperand()->GetParent());
        EXPECT_EQ(nullptr, copy->GetParent());
        EXPECT_TRUE(node->IsEquivalent(copy));
        // The source goes before the copy's columns are read, so a copy that leaned on it would
        // show here. From now on input and the copy's origin name destroyed nodes and must not be
        // followed.
        node.Clear();
        ASSERT_EQ(c.m_columns.size(), copy->GetColumnCount());
        for (uint16_t i = 0; i < copy->GetColumnCount(); ++i)
        {
            EXPECT_EQ(c.m_columns[i], NameOf(copy->GetColumn(i)));
        }
    }
}

TEST(AEUnaryRelationalExprTest, NullInputsAreRefused)
{
    for (const UnaryRelationalCase& c : kUnaryRelationalCases)
    {
        SCOPED_TRACE(c.m_name);
        // The other constructor arguments are valid, so the null input is what the exception is
        // about.
        EXPECT_THROW(c.m_make(AutoPtr<AERelationalExpr>()), SQLEngine::SEInvalidArgumentException);
    }
}

// While its input is taken out, a node whose columns are its input's cannot tell them.
TEST(AEUnaryRelationalExprTest, ColumnsOfAnInputTakenOutAreAnInvalidTree)
{
    for (const UnaryRelationalCase& c : kUnaryRelationalCases)
    {
        SCOPED_TRACE(c.m_name);
        AutoPtr<AEUnaryRelationalExpr> node = c.m_make(UnaryRelationalInput());
        AutoPtr<AERelationalExpr> input = node->TakeOperand();
        // The slot stays: child 0 reads as null instead of throwing like a number past the end.
        EXPECT_EQ(nullptr, node->GetChild(0));
        if (c.m_columnsPassThrough)
        {
            EXPECT_THROW(node->GetColumnCount(), SQLEngine::AEInvalidAetException);
            EXPECT_THROW(node->GetColumn(0), SQLEngine::AEInvalidAetException);
        }
        else
        {
            // Computed columns come from the value list, so the count holds without an input: 2
            // for the projection, 1 for the aggregation.
            EXPECT_EQ(c.m_columns.size(), node->GetColumnCount());
        }
        // Putting the input back restores the count, 3 for the operators that pass columns
        // through.
        node->SetOperand(std::move(input));
        EXPECT_EQ(c.m_columns.size(), node->GetColumnCount());
    }
}

// The data of a computed column is that of the input's columns its value reads, never the
// input's column of the same number; a column whose data passes through is the input's.
TEST(AEUnaryRelationalExprTest, DataNeededReachesTheColumnsTheValuesRead)
{
    struct Case
    {
        const char* m_name;
        // Takes a raw table because the columns and the owning pointer are made from it in the
        // same expression. Wrapping the table does not change its address, so the order in which
        // they are made does not matter.
        std::function<AutoPtr<AERelationalExpr>(AETable*)> m_make;
        // Number of the output column to mark; m_needed then lists the expected marks of table
        // columns A, b and my col.
        uint16_t m_column;
        std::vector<bool> m_needed;
        // The node computes its columns (it does not pass the number on).
        bool m_isComputed;
    };
    SQLEngine::AEQueryScope scope;
    auto column = [](AETable* in_table, uint16_t in_number)
    { return SharedPtr<AEValueExpr>(new SQLEngine::AEColumn(in_table, in_number)); };
    const Case kCases[] = {
        {"projection (my col, A), first column",
         [&](AETable* in_table)
         {
             // Output 0 reads table column 2. Passing the number 0 straight on would mark A
             // instead.
             return AutoPtr<AERelationalExpr>(
                 new AEProject(AutoPtr<AERelationalExpr>(in_table),
                               UnaryRelationalList({column(in_table, 2), column(in_table, 0)})));
         },
         0,
         {false, false, true},
         true},
        {"projection (x, x, b), a column past the input's",
         [&](AETable* in_table)
         {
             // Output 3 is the fourth value and reads table column 1, while the input's own
             // numbers end at 2.
             return AutoPtr<AERelationalExpr>(new AEProject(
                 AutoPtr<AERelationalExpr>(in_table),
                 UnaryRelationalList({Value("x"), Value("x"), Value("x"), column(in_table, 1)})));
         },
         3,
         {false, true, false},
         true},
        {"projection of a constant",
         [&](AETable* in_table)
         {
             return AutoPtr<AERelationalExpr>(
                 new AEProject(AutoPtr<AERelationalExpr>(in_table), UnaryRelationalList({Value("x")})));
         },
         0,
         {false, false, false},
         true},
        {"aggregation (COUNT(*)) grouped by my col",
         [&](AETable* in_table)
         {
             // COUNT(*) reads no column, yet table column 2 is expected to be marked because the
             // grouping reads it.
             return AutoPtr<AERelationalExpr>(new AEAggregate(
                 AutoPtr<AERelationalExpr>(in_table), UnaryRelationalList({column(in_table, 2)}), {},
                 UnaryRelationalList({SharedPtr<AEValueExpr>(new SQLEngine::AECountStarAggrFunction())}),
                 &scope));
         },
         0,
         {false, false, true},
         true},
        {"selection over a projection (b)",
         [&](AETable* in_table)
         {
             // The selection passes number 0 down, and the projection below turns it into table
             // column 1. The case counts as computed because that projection decides which marks
             // stay.
             return AutoPtr<AERelationalExpr>(new AESelect(
                 AutoPtr<AERelationalExpr>(new AEProject(AutoPtr<AERelationalExpr>(in_table),
                                                         UnaryRelationalList({column(in_table, 1)}))),
                 AutoPtr<SQLEngine::AEBooleanExpr>(new SQLEngine::AEBooleanTrue())));
         },
         0,
         {false, true, false},
         true},
        {"TOP over the table",
         [&](AETable* in_table) {
             return AutoPtr<AERelationalExpr>(
                 new AETop(AutoPtr<AERelationalExpr>(in_table), Value("n"), true));
         },
         2,
         {false, false, true},
         false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        // A new table per case starts without marks left by the previous one, and data keeps it
        // reachable after the node has taken the AETable.
        SharedPtr<SQLEngine::DSIExtResultSet> data =
            MakeTable("K", "S", "T", {{"A", 4, false, 1}, {"b", 12, false, 0}, {"my col", 4, true, 0}});
        AutoPtr<AERelationalExpr> node = c.m_make(new AETable(data));
        node->SetDataNeeded(c.m_column, true);
        for (uint16_t i = 0; i < c.m_needed.size(); ++i)
        {
            EXPECT_EQ(c.m_needed[i], data->GetDataNeeded(i)) << "column " << i;
        }
        EXPECT_FALSE(data->GetDataNeeded(3));
        // Not needed any more: a computed column leaves what other columns may read; a column
        // passed through is the input's own.
        node->SetDataNeeded(c.m_column, false);
        for (uint16_t i = 0; i < c.m_needed.size(); ++i)
        {
            // The first projection therefore still shows {false, false, true} here, whereas TOP
            // goes back to false for the three columns.
            EXPECT_EQ(c.m_isComputed && c.m_needed[i], data->GetDataNeeded(i)) << "column " << i;
        }
        if (c.m_isComputed)
        {
            EXPECT_THROW(node->SetDataNeeded(node->GetColumnCount(), true),
                         SQLEngine::SEInvalidArgumentException);
        }
    }
}

// Statements nest deeper than a thread's stack allows one frame per level: a chain of
// selections, duplicate removals and TOPs, and one of selections over projections, are asked
// for their columns and indexes, marked, copied, compared and destroyed on a 256 KiB stack.
TEST(AEUnaryRelationalExprTest, LongChainsWorkOnASmallStack)
{
    // 256 KiB over 30000 levels is under 9 bytes a level, so one stack frame per level cannot fit.
    const uint32_t kDepth = 30000;
    // The two numbers are the SQL types of the columns; the 12 is read back through the whole
    // chain below.
    SharedPtr<SQLEngine::DSIExtResultSet> data(new FakeTable("K", "S", "T", {4, 12}));
    static_cast<FakeTable*>(data.Get())->AddIndex("IX", {0}, true, false);
    // Building, checking and destroying happen inside the lambda so that each of them runs on the
    // small stack. The returned text is empty on success.
    const std::string failure = RunAlgebraOnSmallStack(
        [&]
        {
            AutoPtr<AERelationalExpr> passing(new AETable(data));
            for (uint32_t i = 0; i < kDepth; ++i)
            {
                switch (i % 3)
                {
                case 0:
                    passing = AutoPtr<AERelationalExpr>(
                        new AESelect(std::move(passing),
                                     AutoPtr<SQLEngine::AEBooleanExpr>(new SQLEngine::AEBooleanTrue())));
                    break;
                case 1:
                    passing = AutoPtr<AERelationalExpr>(new AEDistinct(std::move(passing)));
                    break;
                default:
                    passing = AutoPtr<AERelationalExpr>(new AETop(std::move(passing), Value("n"), false));
                    break;
                }
            }
            EXPECT_EQ(2u, passing->GetColumnCount());
            EXPECT_EQ(12, passing->GetColumn(1)->GetMetadata()->GetSqlType());
            passing->SetDataNeeded(1, true);
            EXPECT_TRUE(data->GetDataNeeded(1));
            AutoPtr<AENode> copy(passing->Clone());
            EXPECT_TRUE(passing->IsEquivalent(copy.Get()));
            // Destroys 30000 nested nodes, then asks the copy, which has to manage without its
            // source.
            passing.Clear();
            EXPECT_EQ(2u, copy->GetAsRelationalExpr()->GetColumnCount());
            copy.Clear();

            AutoPtr<AERelationalExpr> reshaping(new AETable(data));
            for (uint32_t i = 0; i < kDepth; ++i)
            {
                if (0 == i % 2)
                {
                    reshaping = AutoPtr<AERelationalExpr>(
                        new AESelect(std::move(reshaping),
                                     AutoPtr<SQLEngine::AEBooleanExpr>(new SQLEngine::AEBooleanTrue())));
                }
                else
                {
                    reshaping = AutoPtr<AERelationalExpr>(
                        new AEProject(std::move(reshaping), UnaryRelationalList({Value("x")})));
                }
            }
            // The table's indexes are expected through the projections too, although those output
            // just x.
            EXPECT_EQ(data->GetIndexes(), reshaping->GetIndexes());
            // The last step, 29999, is odd, so a projection with the single column x is on top.
            EXPECT_EQ(1u, reshaping->GetColumnCount());
            AutoPtr<AENode> reshapedCopy(reshaping->Clone());
            EXPECT_TRUE(reshaping->IsEquivalent(reshapedCopy.Get()));
        });
    EXPECT_EQ("", failure);
}

// Output columns are numbered in 16 bits: a select list with more values than that is refused,
// never numbered around.
TEST(AEUnaryRelationalExprTest, MoreValuesThanColumnNumbersAreRefused)
{
    struct Case
    {
        const char* m_name;
        std::function<AutoPtr<AERelationalExpr>(AutoPtr<AEValueList>)> m_make;
    };
    SQLEngine::AEQueryScope scope;
    const Case kCases[] = {
        {"projection", [](AutoPtr<AEValueList> in_values)
         { return AutoPtr<AERelationalExpr>(new AEProject(UnaryRelationalInput(), std::move(in_values))); }},
        {"aggregation",
         [&](AutoPtr<AEValueList> in_values)
         {
             return AutoPtr<AERelationalExpr>(new AEAggregate(UnaryRelationalInput(), AutoPtr<AEValueList>(),
                                                              {}, std::move(in_values), &scope));
         }},
    };
    auto listOf = [](uint32_t in_count)
    {
        // One value shared by every position keeps the list cheap.
        SharedPtr<AEValueExpr> value = Value("v");
        AutoPtr<AEValueList> list(new AEValueList());
        for (uint32_t i = 0; i < in_count; ++i)
        {
            list->AddNode(value);
        }
        return list;
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        // 65535 is the largest 16-bit count, and its last column has number 65534.
        AutoPtr<AERelationalExpr> widest = c.m_make(listOf(65535));
        EXPECT_EQ(65535u, widest->GetColumnCount());
        EXPECT_EQ("v", NameOf(widest->GetColumn(65534)));
        // 65535 still fits in 16 bits but names no column.
        EXPECT_THROW(widest->GetColumn(65535), SQLEngine::SEInvalidArgumentException);

        // One more value would wrap a 16-bit count to 0, so the constructor has to refuse the
        // list.
        const CaughtAlgebraError refused = CatchAlgebraError([&] { c.m_make(listOf(65536)); });
        EXPECT_EQ("MaxColumnsInSelectExceeded", refused.m_key);
        EXPECT_EQ(std::vector<std::string>{"65535"}, refused.m_params);
        EXPECT_EQ("42000", refused.m_sqlState);
    }

    // The setter has to keep the same limit as the constructor.
    AutoPtr<AEProject> project(new AEProject(UnaryRelationalInput(), listOf(1)));
    AutoPtr<AEValueList> taken = project->TakeProjectionList();
    AutoPtr<AEValueList> tooWide = listOf(65536);
    EXPECT_EQ("MaxColumnsInSelectExceeded",
              CatchAlgebraError([&] { project->SetProjectionList(std::move(tooWide)); }).m_key);
    // The refused list was not installed: the slot is still empty after the take, and the first
    // list can go back in.
    EXPECT_EQ(nullptr, project->GetProjectionList());
    project->SetProjectionList(std::move(taken));
    EXPECT_EQ(1u, project->GetColumnCount());
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
