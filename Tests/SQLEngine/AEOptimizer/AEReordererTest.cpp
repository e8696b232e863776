#include "AEOptimizerPassHarness.h"

#include "SQLEngine/AEOptimizer/AEReorderer.h"
#include "SQLEngine/AETree/Relational/AECrossJoin.h"
#include "SQLEngine/AETree/Relational/AESelect.h"

#include <gtest/gtest.h>

using namespace Varav::SQLEngine;
using namespace Varav::Tests::AEOptimizerTest;
using Varav::Tests::AETreeValidator;

namespace
{

// A relational subtree as "((A x B) x C)": cross joins in brackets, named relations by their
// correlation name, anything else by its log text.
std::string ReordererChainText(AERelationalExpr* in_node)
{
    if (AE_NT_CROSS_JOIN == in_node->GetNodeType())
    {
        AECrossJoin* join = static_cast<AECrossJoin*>(in_node);
        return "(" + ReordererChainText(join->GetLeftOperand()) + " x " + ReordererChainText(join->GetRightOperand()) +
               ")";
    }
    if (in_node->IsNamed())
    {
        return in_node->GetAsNamedRelationalExpr()->GetCorName().GetAsUTF8();
    }
    return in_node->GetLogString().GetAsUTF8();
}

// The chain under every selection over a cross join, in walk order, "; " between them.
std::string ReordererChains(AENode* in_root)
{
    std::string text;
    for (AETreeWalker walker(in_root); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if ((AE_NT_SELECT == node->GetNodeType()) &&
            (AE_NT_CROSS_JOIN == static_cast<AESelect*>(node)->GetOperand()->GetNodeType()))
        {
            text += (text.empty() ? "" : "; ") + ReordererChainText(static_cast<AESelect*>(node)->GetOperand());
        }
    }
    return text;
}

struct ReorderCase
{
    const char* m_sql;
    const char* m_before;
    const char* m_after;
};

const ReorderCase kReorderCases[] = {
    // Two relations: one cross join, nothing to do.
    {"SELECT A.ID FROM PEOPLE A, PEOPLE B WHERE A.ID = B.ID", "(A x B)", "(A x B)"},
    // The linked pair goes under the deepest cross join.
    {"SELECT A.ID FROM PEOPLE A, PEOPLE B, PEOPLE C WHERE A.ID = C.ID", "((A x B) x C)", "((A x C) x B)"},
    {"SELECT A.ID FROM PEOPLE A, PEOPLE B, PEOPLE C WHERE C.ID = A.ID", "((A x B) x C)", "((A x C) x B)"},
    // A pair whose first relation moves into the second place is still brought together: the
    // places are filled, not the relations that held them before.
    {"SELECT A.ID FROM PEOPLE A, PEOPLE B, PEOPLE C WHERE B.ID = C.ID", "((A x B) x C)", "((B x C) x A)"},
    // The most linked pair first; the next pair fills the places above.
    {"SELECT A.ID FROM PEOPLE A, PEOPLE B, PEOPLE C, PEOPLE D WHERE A.ID = B.ID AND A.AGE = B.AGE AND C.ID = D.ID",
     "(((A x B) x C) x D)", "(((A x B) x D) x C)"},
    {"SELECT A.ID FROM PEOPLE A, PEOPLE B, PEOPLE C, PEOPLE D WHERE (A.ID = B.ID OR A.AGE = B.AGE) AND C.ID = D.ID "
     "AND C.AGE = D.AGE AND C.DEPT_ID = D.DEPT_ID",
     "(((A x B) x C) x D)", "(((C x D) x B) x A)"},
    // Comparisons under OR and NOT count as well.
    {"SELECT A.ID FROM PEOPLE A, PEOPLE B, PEOPLE C WHERE NOT (A.ID = C.ID) OR A.ID = 3", "((A x B) x C)",
     "((A x C) x B)"},
    // Three pairs: (A, B) 3, (B, C) 2, (C, D) 1; B is taken, so (C, D) comes second.
    {"SELECT A.ID FROM PEOPLE A, PEOPLE B, PEOPLE C, PEOPLE D WHERE A.ID = B.ID AND A.AGE = B.AGE AND "
     "A.DEPT_ID = B.DEPT_ID AND B.ID = C.ID AND B.AGE = C.AGE AND C.ID = D.ID",
     "(((A x B) x C) x D)", "(((A x B) x D) x C)"},
    // Comparisons within one relation, or with a constant, link nothing.
    {"SELECT A.ID FROM PEOPLE A, PEOPLE B, PEOPLE C WHERE A.ID = A.AGE AND C.ID = 5", "((A x B) x C)",
     "((A x B) x C)"},
    // Only the first value of a row-value comparison is looked at.
    {"SELECT A.ID FROM PEOPLE A, PEOPLE B, PEOPLE C WHERE (A.ID, B.ID) = (A.AGE, C.ID)", "((A x B) x C)",
     "((A x B) x C)"},
    // A derived table moves as one relation; its own chain is reordered by its own selection.
    {"SELECT A.ID FROM PEOPLE A, (SELECT P.ID FROM PEOPLE P, PEOPLE Q, PEOPLE R WHERE P.ID = R.ID) S, PEOPLE C "
     "WHERE A.ID = C.ID",
     "((A x S) x C); ((P x Q) x R)", "((A x C) x S); ((P x R) x Q)"},
    // A pair with a relation of an enclosing query is dropped.
    {"SELECT A.ID FROM PEOPLE A WHERE EXISTS (SELECT 1 FROM PEOPLE B, PEOPLE C, PEOPLE D WHERE B.ID = A.ID AND "
     "C.ID = D.ID)",
     "((B x C) x D)", "((C x D) x B)"},
    // An explicit join is not a chain relation, and an explicit join under the selection is not
    // a chain.
    {"SELECT A.ID FROM PEOPLE A JOIN PEOPLE B ON A.ID = B.ID, PEOPLE C, PEOPLE D WHERE B.ID = D.ID",
     "((AEJoin: AE_INNER_JOIN x C) x D)", "((AEJoin: AE_INNER_JOIN x C) x D)"},
    {"SELECT A.ID FROM PEOPLE A JOIN PEOPLE B ON A.ID = B.ID WHERE A.ID = B.AGE", "", ""},
};

TEST(AEReordererTest, ChainsFollowTheirLinkingComparisons)
{
    for (const ReorderCase& c : kReorderCases)
    {
        SCOPED_TRACE(c.m_sql);
        AEOptimizerPassHarness harness;
        harness.Prepare(c.m_sql);
        EXPECT_EQ(c.m_before, ReordererChains(harness.Statement()));
        EXPECT_EQ("", harness.Run(PASS_REORDER));
        EXPECT_EQ(c.m_after, ReordererChains(harness.Statement()));
    }
}

// The columns of the query keep their order: columns point at their relations, not at places.
TEST(AEReordererTest, SelectStarKeepsItsColumns)
{
    const char* const kQueries[] = {
        "SELECT * FROM PEOPLE A, DEPTS B, NUMBERS C WHERE A.ID = C.ID",
        "SELECT * FROM PEOPLE A, DEPTS B, NUMBERS C, TEXTS D WHERE B.DEPT_ID = D.ID AND A.ID = C.I",
        "SELECT C.*, A.NAME, B.* FROM PEOPLE A, DEPTS B, NUMBERS C WHERE A.ID = C.ID ORDER BY 2",
    };
    for (const char* sql : kQueries)
    {
        SCOPED_TRACE(sql);
        AEOptimizerPassHarness harness;
        harness.Prepare(sql);
        const std::string before = harness.Dump();
        const std::string chainBefore = ReordererChains(harness.Statement());
        EXPECT_EQ("", harness.Run(PASS_REORDER));
        EXPECT_NE(chainBefore, ReordererChains(harness.Statement()));
        const std::string after = harness.Dump();
        EXPECT_EQ(before.substr(before.rfind("=>")), after.substr(after.rfind("=>")));
    }
}

// Swap exchanges two operands of one cross join in place, and operands of two cross joins.
TEST(AEReordererTest, SwapKeepsParentLinks)
{
    AEOptimizerPassHarness harness;
    harness.Prepare("SELECT A.ID FROM PEOPLE A, PEOPLE B, PEOPLE C WHERE A.ID = 1");
    AESelect* select = nullptr;
    for (AETreeWalker walker(harness.Statement()); walker.HasMore() && (nullptr == select);)
    {
        AENode* node = walker.GetNext();
        if (AE_NT_SELECT == node->GetNodeType())
        {
            select = static_cast<AESelect*>(node);
        }
    }
    ASSERT_NE(nullptr, select);
    AECrossJoin* top = select->GetOperand()->GetAsCrossJoin();
    AECrossJoin* deep = top->GetLeftOperand()->GetAsCrossJoin();
    AENamedRelationalExpr* a = deep->GetLeftOperand()->GetAsNamedRelationalExpr();
    AENamedRelationalExpr* b = deep->GetRightOperand()->GetAsNamedRelationalExpr();
    AENamedRelationalExpr* c = top->GetRightOperand()->GetAsNamedRelationalExpr();
    AEReorderer::Swap(a, b);
    EXPECT_EQ("((B x A) x C)", ReordererChains(harness.Statement()));
    AEReorderer::Swap(a, c);
    EXPECT_EQ("((B x C) x A)", ReordererChains(harness.Statement()));
    AEReorderer::Swap(c, c);
    EXPECT_EQ("((B x C) x A)", ReordererChains(harness.Statement()));
    EXPECT_EQ("", AETreeValidator::Text(AETreeValidator::Check(harness.Statement())));
}

} // namespace
