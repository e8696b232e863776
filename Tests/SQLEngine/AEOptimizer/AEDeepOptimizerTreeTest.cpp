// The tree toolkit on the deepest trees the parser lets through, on a 256 KiB stack: long FROM
// lists (a chain of cross joins one level per table; the parser sets no bound of its own on their
// length unless the connection gives a table limit, so lists far past the parse-depth bound are
// used) and the most conjuncts the parser accepts (a chain of ANDs one level per conjunct). The
// trees are built on the test's own stack (the builders' own depth rule may refuse them on a small
// one, under the sanitizers' larger frames); everything after runs on the small stack. Searches,
// extraction, placement, rewrites, index extraction and the validator run without recursion along the tree;
// the times are printed for the record.
#include "AEBuilder/AEBuildHarness.h"
#include "AEManipulator/AEManipulatorTestSupport.h"
#include "AETree/AEAlgebraTestSupport.h"

#include "SQLEngine/AEManipulator/AETreeManipulator.h"
#include "SQLEngine/AEManipulator/AETreeSearcher.h"
#include "SQLEngine/AEOptimizer/AEOptimizerUtils.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Relational/AESelect.h"
#include "SQLEngine/DSIExt/DSIExtPassdownInformation.h"
#include "SQLEngine/Indexes/AEIndexUtilities.h"
#include "SQLEngine/Parser/PSParseTreeBuilder.h"

#include <chrono>
#include <iostream>

using namespace Varav::SQLEngine;
using namespace Varav::Support;

namespace Varav
{
namespace Tests
{
namespace
{

std::string DeepOptimizerFromList(int in_tables)
{
    std::string text = "SELECT T1.ID FROM PEOPLE T1";
    for (int i = 2; i <= in_tables; ++i)
    {
        text += ", PEOPLE T" + std::to_string(i);
    }
    return text + " WHERE T1.ID = T" + std::to_string(in_tables) + ".ID AND T2.AGE = 5";
}

std::string DeepOptimizerConjuncts(int in_conjuncts)
{
    std::string text = "SELECT ID FROM PEOPLE WHERE ID > 0";
    for (int i = 1; i < in_conjuncts; ++i)
    {
        text += " AND AGE <> " + std::to_string(i);
    }
    return text;
}

// Whether the parser takes the text (the tree's dump would grow with the square of the depth, so
// only the error is looked at).
bool DeepOptimizerParses(AEBuildTest::AEBuildHarness& io_harness, const std::string& in_sql)
{
    try
    {
        io_harness.Build(in_sql);
        return true;
    }
    catch (const ErrorException& e)
    {
        return "ParsingFailure" != e.GetMessageKeyOrText().GetAsUTF8();
    }
}

// The most repetitions the parser accepts, by halving.
int DeepOptimizerLongest(AEBuildTest::AEBuildHarness& io_harness,
                         const std::function<std::string(int)>& in_make)
{
    int accepted = 2;
    int refused = 65536;
    if (!DeepOptimizerParses(io_harness, in_make(accepted)) ||
        DeepOptimizerParses(io_harness, in_make(refused)))
    {
        ADD_FAILURE() << "the parser's limit is not between 2 and 65536";
        return 0;
    }
    while (refused - accepted > 1)
    {
        const int middle = accepted + (refused - accepted) / 2;
        (DeepOptimizerParses(io_harness, in_make(middle)) ? accepted : refused) = middle;
    }
    return accepted;
}

double DeepOptimizerMillis(std::chrono::steady_clock::time_point in_start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - in_start).count();
}

TEST(AEDeepOptimizerTreeTest, LongFromListsOnASmallStack)
{
    for (const int tables : {static_cast<int>(PS_MAX_PARSE_TREE_DEPTH), 2048})
    {
        SCOPED_TRACE(std::to_string(tables) + " tables");
        std::string report;
        const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        AEManipulatorTest::AEPreparedTree tree(DeepOptimizerFromList(tables));
        const double built = DeepOptimizerMillis(start);
        const std::string thrown = AEAlgebraTest::RunAlgebraOnSmallStack(
            [&]()
            {
                const std::chrono::steady_clock::time_point worked = std::chrono::steady_clock::now();
                const std::vector<const AENode*> conjuncts = AETreeValidator::TakeConjuncts(tree.Root());
                EXPECT_EQ("", AETreeValidator::Text(AETreeValidator::Check(tree.Root(), conjuncts)));
                AERelationalExpr* project = tree.Find(AE_NT_PROJECT)->GetAsRelationalExpr();
                EXPECT_EQ(static_cast<size_t>(2 * tables + 1),
                          AETreeSearcher::GetAllRelationsInSubtree(project).size());
                AERelationalExpr* last = tree.Find(AE_NT_TABLE, tables - 1)->GetAsRelationalExpr();
                EXPECT_TRUE(AETreeSearcher::IsRelationReferencedInSubTree(last, tree.Root()));
                EXPECT_EQ(tree.Root(), AEFindQueryRoot(last));
                // T2.AGE = 5 goes onto T2, deep down; T1.ID = Tn.ID above the top cross join, which
                // then becomes an inner join.
                DSIExtPassdownInformation info;
                AETreeManipulator::PushToTable(&info, tree.Condition("AGE 5"),
                                               tree.Find(AE_NT_TABLE, 1)->GetAsRelationalExpr());
                AETreeManipulator::PushToCrossJoin(tree.Condition("T1.ID"),
                                                   tree.Find(AE_NT_CROSS_JOIN)->GetAsRelationalExpr());
                AERelationalExpr* cross = tree.Find(AE_NT_CROSS_JOIN)->GetAsRelationalExpr();
                AETreeManipulator::ConvertCrossJoinToJoin(cross, cross->GetParent()->GetAsRelationalExpr());
                EXPECT_EQ(1u, tree.Count(AE_NT_JOIN));
                EXPECT_EQ("", AETreeValidator::Text(AETreeValidator::Check(tree.Root(), conjuncts)));
                report = std::to_string(tables) + " tables: built in " + std::to_string(built) +
                         " ms, searched, " + "validated twice and rewritten in " +
                         std::to_string(DeepOptimizerMillis(worked)) + " ms";
            });
        EXPECT_EQ("", thrown);
        std::cout << "[ measured ] " << report << std::endl;
        RecordProperty("from_list_" + std::to_string(tables), report);
    }
}

TEST(AEDeepOptimizerTreeTest, MostConjunctsOnASmallStack)
{
    AEBuildTest::AEBuildHarness harness(AEBuildTest::AEBuildStoreSeed());
    const int count = DeepOptimizerLongest(harness, DeepOptimizerConjuncts);
    ASSERT_LE(100, count);
    std::string report;
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    AEManipulatorTest::AEPreparedTree tree(DeepOptimizerConjuncts(count));
    const double built = DeepOptimizerMillis(start);
    const std::string thrown = AEAlgebraTest::RunAlgebraOnSmallStack(
        [&]()
        {
            const std::chrono::steady_clock::time_point worked = std::chrono::steady_clock::now();
            const std::vector<const AENode*> conjuncts = AETreeValidator::TakeConjuncts(tree.Root());
            ASSERT_EQ(static_cast<size_t>(count), conjuncts.size());
            AESelect* select = tree.Find(AE_NT_SELECT)->GetAsRelationalExpr()->GetAsSelect();
            std::vector<AEBooleanExpr*> filters;
            for (const AENode* conjunct : conjuncts)
            {
                filters.push_back(const_cast<AENode*>(conjunct)->GetAsBooleanExpr());
            }
            AutoVector<AEIndexablePredicate> predicates;
            AEIndexUtilities::ExtractIndexablePredicates(select->GetOperand(), filters, predicates);
            EXPECT_EQ(1u, predicates.size());
            // Every conjunct taken out of the chain and put back onto the table's select.
            DSIExtPassdownInformation info;
            AERelationalExpr* table = tree.Find(AE_NT_TABLE)->GetAsRelationalExpr();
            for (AEBooleanExpr* filter : filters)
            {
                AETreeManipulator::PushToTable(&info, filter, table);
            }
            EXPECT_EQ(1u, tree.Count(AE_NT_SELECT));
            EXPECT_EQ("", AETreeValidator::Text(AETreeValidator::Check(tree.Root(), conjuncts)));
            report = std::to_string(count) + " conjuncts: built in " + std::to_string(built) +
                     " ms, indexed, moved one by one and validated in " +
                     std::to_string(DeepOptimizerMillis(worked)) + " ms";
        });
    EXPECT_EQ("", thrown);
    std::cout << "[ measured ] " << report << std::endl;
    RecordProperty("most_conjuncts", report);
}

} // namespace
} // namespace Tests
} // namespace Varav
