// The validator passes every tree the builders make, and names what an edit broke.
#include "AEManipulator/AEManipulatorTestSupport.h"
#include "AEBuilder/AEBuildTreeCases.h"
#include "AEBuilder/Statement/AEDmlCases.h"
#include "AEBuilder/Value/AECaseCases.h"
#include "AEOptimizer/AETreeValidator.h"

#include "SQLEngine/AEManipulator/AENodeExtractor.h"
#include "SQLEngine/AEManipulator/AETreeManipulator.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/DSIExt/DSIExtPassdownInformation.h"

#include <set>

using namespace Varav::SQLEngine;
using namespace Varav::Support;

namespace Varav
{
namespace Tests
{
namespace
{

using AEManipulatorTest::AEPreparedTree;

// Every statement the text builds; refusals are skipped (they have no tree).
void ValidatorTestExpectClean(const char* in_settings, const char* in_sql)
{
    SCOPED_TRACE(in_sql);
    // Each statement gets its own harness, so its settings do not carry over to the next one.
    AEBuildTest::AEBuildHarness harness(AEBuildTest::AEBuildStoreSeed(),
                                        AEBuildTest::AEBuildOptionsWith(in_settings));
    AutoPtr<AEStatements> statements;
    try
    {
        statements = harness.Build(in_sql);
    }
    catch (const ErrorException&)
    {
        return;
    }
    AENode* root = statements->GetStatement(0);
    // No pass runs between taking and checking, so every conjunct must be found exactly once.
    const std::vector<const AENode*> conjuncts = AETreeValidator::TakeConjuncts(root);
    // Comparing the text rather than testing for an empty list puts the problems into the failure
    // message.
    EXPECT_EQ("", AETreeValidator::Text(AETreeValidator::Check(root, conjuncts)));
}

TEST(AETreeValidatorTest, BuiltTreesAreClean)
{
    for (const AEBuildTest::AEBuildTreeCase& c : AEBuildTest::kAEBuildTreeCases)
    {
        ValidatorTestExpectClean(c.m_settings, c.m_sql);
    }
    for (const AEBuildTest::AEDmlCase& c : AEBuildTest::kAEDmlCases)
    {
        ValidatorTestExpectClean(c.m_settings, c.m_sql);
    }
    for (const AEBuildTest::AECaseCase& c : AEBuildTest::kAECaseCases)
    {
        ValidatorTestExpectClean(nullptr, c.m_sql);
    }
}

TEST(AETreeValidatorTest, ConjunctsAreTheOperandsOfEachConditionsAnds)
{
    AEPreparedTree tree("SELECT P.ID FROM PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID "
                        "WHERE (P.AGE > 1 OR P.ID = 2) AND D.BUDGET > 3 AND NOT (P.ID = 4)");
    const std::vector<const AENode*> conjuncts = AETreeValidator::TakeConjuncts(tree.Root());
    // A multiset ignores the order of the conjuncts but still counts repeated types.
    std::multiset<int> types;
    for (const AENode* conjunct : conjuncts)
    {
        types.insert(conjunct->GetNodeType());
    }
    // The two comparisons are the ON condition and D.BUDGET > 3. The three inside the OR and the
    // NOT are not counted, because those two nodes are taken whole.
    EXPECT_EQ((std::multiset<int>{AE_NT_COMPARISON, AE_NT_COMPARISON, AE_NT_NOT, AE_NT_OR}), types);
}

TEST(AETreeValidatorTest, ALostConjunctIsNamed)
{
    AEPreparedTree tree("SELECT ID FROM PEOPLE WHERE AGE > 5 AND ID < 3");
    const std::vector<const AENode*> conjuncts = AETreeValidator::TakeConjuncts(tree.Root());
    AEBooleanExpr* filter = tree.Condition("AGE 5");
    {
        // The extracted condition is destroyed at the end of this block, before the check. That is
        // allowed because the list is compared by address and never read through.
        AutoPtr<AEBooleanExpr> dropped =
            AENodeExtractor::ExtractFilterFromBooleanExpr(filter->GetParent()->GetAsBooleanExpr(), filter);
    }
    const std::vector<std::string> problems = AETreeValidator::Check(tree.Root(), conjuncts);
    // Exactly one problem: ID < 3 is still found once and the remaining tree is well formed.
    ASSERT_EQ(1u, problems.size()) << AETreeValidator::Text(problems);
    EXPECT_NE(std::string::npos, problems[0].find("is lost"));
    // The same tree passes under the looser rule, where a count of 0 is allowed.
    EXPECT_TRUE(
        AETreeValidator::Check(tree.Root(), conjuncts, AETreeValidator::CONJUNCTS_AT_MOST_ONCE).empty());
}

TEST(AETreeValidatorTest, AFilterAboveTheWrongSideIsNamed)
{
    AEPreparedTree tree("SELECT P.ID FROM PEOPLE P, DEPTS D WHERE D.BUDGET > 5");
    DSIExtPassdownInformation info;
    // Placed over P, the filter reads D where D's rows are not.
    AETreeManipulator::PushToTable(&info, tree.Condition("BUDGET"),
                                   tree.Find(AE_NT_TABLE, 0)->GetAsRelationalExpr());
    // Both tables share the outermost scope, so the scope test passes and only the test on rows
    // can find this: D is not below the node that now holds the filter.
    const std::vector<std::string> problems = AETreeValidator::Check(tree.Root());
    ASSERT_EQ(1u, problems.size()) << AETreeValidator::Text(problems);
    EXPECT_NE(std::string::npos, problems[0].find("is read where that relation's rows are not"));
}

TEST(AETreeValidatorTest, AnOuterColumnMovedIntoASubQueryIsNamed)
{
    // Moving the outer WHERE into the sub-query's body leaves P's column in a scope without P.
    AEPreparedTree tree(
        "SELECT P.ID FROM PEOPLE P WHERE P.AGE > 5 AND P.ID IN (SELECT ID FROM PEOPLE WHERE ID > 1)");
    AEBooleanExpr* filter = tree.Condition("P.AGE 5");
    AutoPtr<AEBooleanExpr> taken = AETreeManipulator::ProcessFilter(filter);
    // Ownership of the taken filter moves into the sub-query's tree. Its column is still not
    // marked as an outer reference, so it must share P's scope, and no longer does.
    AETreeManipulator::PushToSelect(std::move(taken), tree.Find(AE_NT_SELECT, 1)->GetAsRelationalExpr());
    const std::vector<std::string> problems = AETreeValidator::Check(tree.Root());
    // One problem, not two, since a column out of scope is not tested for rows as well.
    ASSERT_EQ(1u, problems.size()) << AETreeValidator::Text(problems);
    EXPECT_NE(std::string::npos, problems[0].find("out of its relation's scope"));
}

TEST(AETreeValidatorTest, ABrokenParentLinkIsNamed)
{
    AEPreparedTree tree("SELECT ID FROM PEOPLE WHERE AGE > 5");
    AENode* table = tree.Find(AE_NT_TABLE);
    AENode* holder = table->GetParent();
    // The table is still held by its old holder, so only the upward link is wrong.
    table->SetParent(tree.Root());
    const std::vector<std::string> problems = AETreeValidator::Check(tree.Root());
    // Restored before the assertions, because a failing ASSERT leaves the test at once and the
    // tree would be destroyed with the wrong link.
    table->SetParent(holder);
    // More than one problem is possible here: climbing from the table now skips the nodes between
    // it and the root, so a column reading it can fail the test on rows too. The link problem
    // still comes first, as the first pass reports it.
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(std::string::npos, problems[0].find("parent link"));
}

} // namespace
} // namespace Tests
} // namespace Varav
