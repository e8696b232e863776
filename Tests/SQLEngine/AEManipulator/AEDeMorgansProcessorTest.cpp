/*
 * Checks what AEDeMorgansProcessor does with a single NOT in the tree of a prepared statement.
 * Each tree test prepares SQL through the optimizer harness, finds the first NOT, passes it to
 * ProcessNot and compares a one-line outline of the remaining conditions. Over a comparison the
 * NOT disappears and the operator is complemented; over other operands the NOT stays and is marked
 * as optimized. A validator then checks the tree's structure, and the last test covers the
 * operator mapping and invalid arguments directly.
 */
#include "../AEOptimizer/AEOptimizerPassHarness.h"

#include "SQLEngine/AEManipulator/AEDeMorgansProcessor.h"
#include "SQLEngine/AETree/Boolean/AENot.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"

#include <gtest/gtest.h>

using namespace Varav::SQLEngine;
using namespace Varav::Tests::AEOptimizerTest;

namespace
{

// The first NOT of the tree in walk order.
AENot* DeMorgansFirstNot(AENode* in_root)
{
    // The walk stops at the first match. For NOT (NOT (ID = 1)) the expected result is that of the
    // outer NOT, whose operand is itself a NOT.
    for (AETreeWalker walker(in_root); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (AE_NT_NOT == node->GetNodeType())
        {
            return node->GetAsBooleanExpr()->GetAsNot();
        }
    }
    // Null means the statement has no NOT; callers assert on this before using the result.
    return nullptr;
}

// The outline of the statement's conditions only: every boolean node and its depth below the
// nearest relational node.
std::string DeMorgansConditions(AENode* in_root)
{
    std::string text;
    const std::string shape = OptimizerShape(in_root);
    std::string::size_type start = 0;
    while (start < shape.size())
    {
        // The scan counts on every line, the last one included, ending in a newline. Without it,
        // find gives npos, and end + 1 would wrap to 0 and start the scan again.
        const std::string::size_type end = shape.find('\n', start);
        const std::string line = shape.substr(start, end - start);
        // Cutting the indentation leaves the walk order in the result but not the depth. Each line
        // must contain some text, since substr throws when given npos.
        const std::string::size_type first = line.find_first_not_of(' ');
        const std::string node = line.substr(first);
        // Only the start of the line is compared, because the operator and operands follow the
        // node name, as in "AEComparison: NE [P.ID | 1]". Relational and value nodes match no
        // prefix and are dropped.
        if ((0 == node.rfind("AEComparison", 0)) || (0 == node.rfind("AENot", 0)) || (0 == node.rfind("AEAnd", 0)) ||
            (0 == node.rfind("AEOr", 0)) || (0 == node.rfind("AEInPredicate", 0)) ||
            (0 == node.rfind("AELikePredicate", 0)) || (0 == node.rfind("AENullPredicate", 0)) ||
            (0 == node.rfind("AEExistsPredicate", 0)))
        {
            text += (text.empty() ? "" : "; ") + node;
        }
        start = end + 1;
    }
    return text;
}

// Shared by both tables below. For the kept cases m_after also describes the tree before
// processing, since only marks change there.
struct NegatedComparisonCase
{
    const char* m_sql;
    // The conditions after the first NOT was processed, in walk order.
    const char* m_after;
};

// NOT over a comparison: the complementary operator takes its place, on the side where the NOT
// stood.
const NegatedComparisonCase kRewrittenCases[] = {
    {"SELECT ID FROM PEOPLE P WHERE NOT (ID = 1)", "AEComparison: NE [P.ID | 1]"},
    {"SELECT ID FROM PEOPLE P WHERE NOT (ID <> 1)", "AEComparison: EQ [P.ID | 1]"},
    {"SELECT ID FROM PEOPLE P WHERE NOT (ID > AGE)", "AEComparison: LE [P.ID | P.AGE]"},
    {"SELECT ID FROM PEOPLE P WHERE NOT (ID >= AGE)", "AEComparison: LT [P.ID | P.AGE]"},
    {"SELECT ID FROM PEOPLE P WHERE NOT (ID < AGE)", "AEComparison: GE [P.ID | P.AGE]"},
    {"SELECT ID FROM PEOPLE P WHERE NOT (ID <= AGE)", "AEComparison: GT [P.ID | P.AGE]"},
    // A row-value comparison keeps both lists; only the operator changes.
    {"SELECT ID FROM PEOPLE P WHERE NOT ((ID, AGE) = (1, 2))", "AEComparison: NE [P.ID, P.AGE | 1, 2]"},
    {"SELECT ID FROM PEOPLE P WHERE NOT ((ID, AGE) < (1, 2))", "AEComparison: GE [P.ID, P.AGE | 1, 2]"},
    // Left and right operands of AND and OR, and a join condition.
    {"SELECT ID FROM PEOPLE P WHERE AGE = 2 AND NOT (ID = 1)",
     "AEAnd; AEComparison: EQ [P.AGE | 2]; AEComparison: NE [P.ID | 1]"},
    {"SELECT ID FROM PEOPLE P WHERE NOT (ID = 1) AND AGE = 2",
     "AEAnd; AEComparison: NE [P.ID | 1]; AEComparison: EQ [P.AGE | 2]"},
    {"SELECT ID FROM PEOPLE P WHERE AGE = 2 OR NOT (ID > 1)",
     "AEOr; AEComparison: EQ [P.AGE | 2]; AEComparison: LE [P.ID | 1]"},
    {"SELECT ID FROM PEOPLE P WHERE NOT (ID > 1) OR AGE = 2",
     "AEOr; AEComparison: LE [P.ID | 1]; AEComparison: EQ [P.AGE | 2]"},
    {"SELECT P.ID FROM PEOPLE P JOIN DEPTS D ON NOT (P.DEPT_ID <> D.DEPT_ID)",
     "AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]"},
};

// The rewrite also holds for NULL operands: in SQL both NOT (ID = 1) and ID <> 1 are unknown when
// ID is NULL, so WHERE rejects the row either way.
TEST(AEDeMorgansProcessorTest, NotOverAComparisonBecomesTheComplement)
{
    for (const NegatedComparisonCase& c : kRewrittenCases)
    {
        SCOPED_TRACE(c.m_sql);
        AEOptimizerPassHarness harness;
        harness.Prepare(c.m_sql);
        // Collected before the rewrite, because the validator below needs the earlier state to
        // compare the changed tree with.
        const std::vector<const AENode*> before = OptimizerKeptConjuncts(harness.Statement());
        AENot* negation = DeMorgansFirstNot(harness.Statement());
        ASSERT_NE(nullptr, negation);
        // The parent is read now because ProcessNot takes the NOT out of the tree. From then on
        // the test uses only the returned node.
        AENode* parent = negation->GetParent();
        AEBooleanExpr* result = AEDeMorgansProcessor::ProcessNot(harness.Context(), negation);
        ASSERT_NE(nullptr, result);
        EXPECT_EQ(AE_NT_COMPARISON, result->GetNodeType());
        // The returned comparison must already be linked to the parent the NOT had; the caller
        // does not have to attach it.
        EXPECT_EQ(parent, result->GetParent());
        // Unlike a NOT that is kept, the new comparison comes back unmarked.
        EXPECT_FALSE(result->HasBeenOptimized());
        // Comparing all conditions also proves that the sibling is untouched and the side is
        // right: AGE = 2 AND NOT (ID = 1) must end with NE as the second operand.
        EXPECT_EQ(c.m_after, DeMorgansConditions(harness.Statement()));
        EXPECT_EQ("", Varav::Tests::AETreeValidator::Text(
                          Varav::Tests::AETreeValidator::Check(harness.Statement(), before)));
    }
}

// NOT over anything but a comparison stays as written, marked together with its operand; NOT is
// never distributed over AND or OR.
const NegatedComparisonCase kKeptCases[] = {
    {"SELECT ID FROM PEOPLE P WHERE NOT (ID = 1 AND AGE = 2)",
     "AENot; AEAnd; AEComparison: EQ [P.ID | 1]; AEComparison: EQ [P.AGE | 2]"},
    {"SELECT ID FROM PEOPLE P WHERE NOT (ID = 1 OR AGE = 2)",
     "AENot; AEOr; AEComparison: EQ [P.ID | 1]; AEComparison: EQ [P.AGE | 2]"},
    {"SELECT ID FROM PEOPLE P WHERE ID NOT IN (1, 2)", "AENot; AEInPredicate [P.ID | 1, 2]"},
    {"SELECT ID FROM PEOPLE P WHERE NAME NOT LIKE 'A%'", "AENot; AELikePredicate [P.NAME | A%]"},
    {"SELECT ID FROM PEOPLE P WHERE NAME IS NOT NULL", "AENot; AENullPredicate [P.NAME]"},
    {"SELECT ID FROM PEOPLE P WHERE NOT EXISTS (SELECT 1 FROM DEPTS)", "AENot; AEExistsPredicate"},
    {"SELECT ID FROM PEOPLE P WHERE NOT (NOT (ID = 1))", "AENot; AENot; AEComparison: EQ [P.ID | 1]"},
};

// Getting the same node back is how a caller can tell that nothing was replaced.
TEST(AEDeMorgansProcessorTest, NotOverAnythingElseIsKeptAndMarked)
{
    for (const NegatedComparisonCase& c : kKeptCases)
    {
        SCOPED_TRACE(c.m_sql);
        AEOptimizerPassHarness harness;
        harness.Prepare(c.m_sql);
        AENot* negation = DeMorgansFirstNot(harness.Statement());
        ASSERT_NE(nullptr, negation);
        EXPECT_EQ(negation, AEDeMorgansProcessor::ProcessNot(harness.Context(), negation));
        EXPECT_TRUE(negation->HasBeenOptimized());
        // The mark reaches the direct operand too. In the double negation case that operand is the
        // inner NOT, which is therefore marked without being processed.
        EXPECT_TRUE(negation->GetOperand()->HasBeenOptimized());
        EXPECT_EQ(c.m_after, DeMorgansConditions(harness.Statement()));
        // Only a NOT over a comparison can be translated; the tree stays as it was.
        EXPECT_THROW(AEDeMorgansProcessor::TranslateNegatedComparison(harness.Context(), negation),
                     SEInvalidArgumentException);
        // Repeated after the throwing call to show that a refused translation leaves no partial
        // change behind.
        EXPECT_EQ(c.m_after, DeMorgansConditions(harness.Statement()));
        EXPECT_EQ("", Varav::Tests::AETreeValidator::Text(Varav::Tests::AETreeValidator::Check(harness.Statement())));
    }
}

TEST(AEDeMorgansProcessorTest, ComplementTable)
{
    // Complement is not the same as swapping operands: GT maps to LE, not to LT, because the
    // negation of "greater" includes equality.
    const SEComparisonType kPairs[][2] = {{SE_COMP_EQUAL, SE_COMP_NOT_EQUAL}, {SE_COMP_NOT_EQUAL, SE_COMP_EQUAL},
                                          {SE_COMP_GT, SE_COMP_LE},           {SE_COMP_GE, SE_COMP_LT},
                                          {SE_COMP_LT, SE_COMP_GE},           {SE_COMP_LE, SE_COMP_GT}};
    for (const auto& pair : kPairs)
    {
        // Checking both directions shows that the mapping undoes itself: GE gives LT, and LT gives
        // GE again.
        EXPECT_EQ(pair[1], AEDeMorgansProcessor::ReverseComparisonType(pair[0]));
        EXPECT_EQ(pair[0], AEDeMorgansProcessor::ReverseComparisonType(pair[1]));
    }
    // Values cast from integers outside the operators in the table must raise an exception, not
    // fall through to some operator.
    EXPECT_THROW(AEDeMorgansProcessor::ReverseComparisonType(static_cast<SEComparisonType>(6)),
                 SEInvalidArgumentException);
    EXPECT_THROW(AEDeMorgansProcessor::ReverseComparisonType(static_cast<SEComparisonType>(-1)),
                 SEInvalidArgumentException);
    // Null arguments are refused with the same exception type, before any tree is touched.
    EXPECT_THROW(AEDeMorgansProcessor::ProcessNot(nullptr, nullptr), SEInvalidArgumentException);
}

} // namespace
