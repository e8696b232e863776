#include "AEOptimizerPassHarness.h"

#include "SQLEngine/AEOptimizer/AEReorderer.h"
#include "SQLEngine/AETree/Relational/AECrossJoin.h"
#include "SQLEngine/AETree/Relational/AEJoin.h"
#include "SQLEngine/AETree/Relational/AESelect.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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
    // Two relations of one size: nothing to do.
    {"SELECT A.ID FROM PEOPLE A, PEOPLE B WHERE A.ID = B.ID", "(A x B)", "(A x B)"},
    // Two tables joined by an equality: the smaller one goes right, where the join indexes it;
    // without an equality they stay.
    {"SELECT P.ID FROM DEPTS D, PEOPLE P WHERE D.DEPT_ID = P.DEPT_ID", "(D x P)", "(P x D)"},
    {"SELECT P.ID FROM PEOPLE P, DEPTS D WHERE D.DEPT_ID = P.DEPT_ID", "(P x D)", "(P x D)"},
    {"SELECT P.ID FROM DEPTS D, PEOPLE P WHERE D.DEPT_ID < P.DEPT_ID", "(D x P)", "(D x P)"},
    // The linked relation joins the first one before the unlinked one.
    {"SELECT A.ID FROM PEOPLE A, PEOPLE B, PEOPLE C WHERE A.ID = C.ID", "((A x B) x C)", "((A x C) x B)"},
    {"SELECT A.ID FROM PEOPLE A, PEOPLE B, PEOPLE C WHERE C.ID = A.ID", "((A x B) x C)", "((A x C) x B)"},
    // With no filter of its own anywhere, the order starts at the most linked relation.
    {"SELECT A.ID FROM PEOPLE A, PEOPLE B, PEOPLE C WHERE B.ID = C.ID", "((A x B) x C)", "((B x C) x A)"},
    // Two linked groups with no link between them: one group, then the other.
    {"SELECT A.ID FROM PEOPLE A, PEOPLE B, PEOPLE C, PEOPLE D WHERE A.ID = B.ID AND A.AGE = B.AGE AND C.ID = D.ID",
     "(((A x B) x C) x D)", "(((A x B) x C) x D)"},
    // A disjunction links the relations it reads as one conjunct; its comparisons are not
    // links of their own.
    {"SELECT A.ID FROM PEOPLE A, PEOPLE B, PEOPLE C, PEOPLE D WHERE (A.ID = B.ID OR A.AGE = B.AGE) AND C.ID = D.ID "
     "AND C.AGE = D.AGE AND C.DEPT_ID = D.DEPT_ID",
     "(((A x B) x C) x D)", "(((C x D) x A) x B)"},
    {"SELECT A.ID FROM PEOPLE A, PEOPLE B, PEOPLE C WHERE NOT (A.ID = C.ID) OR A.ID = 3", "((A x B) x C)",
     "((A x C) x B)"},
    // Three pairs: (A, B) 3, (B, C) 2, (C, D) 1; B is the most linked, then each next one linked.
    {"SELECT A.ID FROM PEOPLE A, PEOPLE B, PEOPLE C, PEOPLE D WHERE A.ID = B.ID AND A.AGE = B.AGE AND "
     "A.DEPT_ID = B.DEPT_ID AND B.ID = C.ID AND B.AGE = C.AGE AND C.ID = D.ID",
     "(((A x B) x C) x D)", "(((B x A) x C) x D)"},
    // Comparisons within one relation, or with a constant, restrict it: it joins first, the one
    // with the equality to a constant before the other.
    {"SELECT A.ID FROM PEOPLE A, PEOPLE B, PEOPLE C WHERE A.ID = A.AGE AND C.ID = 5", "((A x B) x C)",
     "((C x A) x B)"},
    // A row-value comparison links the relations it reads.
    {"SELECT A.ID FROM PEOPLE A, PEOPLE B, PEOPLE C WHERE (A.ID, B.ID) = (A.AGE, C.ID)", "((A x B) x C)",
     "((A x B) x C)"},
    // A derived table moves as one relation; its own chain is reordered by its own selection.
    {"SELECT A.ID FROM PEOPLE A, (SELECT P.ID FROM PEOPLE P, PEOPLE Q, PEOPLE R WHERE P.ID = R.ID) S, PEOPLE C "
     "WHERE A.ID = C.ID",
     "((A x S) x C); ((P x Q) x R)", "((A x C) x S); ((P x R) x Q)"},
    // A relation of an enclosing query is a constant here: B is restricted, but no condition links
    // it to another relation of the chain, so it is crossed last.
    {"SELECT A.ID FROM PEOPLE A WHERE EXISTS (SELECT 1 FROM PEOPLE B, PEOPLE C, PEOPLE D WHERE B.ID = A.ID AND "
     "C.ID = D.ID)",
     "((B x C) x D)", "((C x D) x B)"},
    // An explicit join moves as one operand of the chain; an explicit join under the selection is
    // not a chain.
    {"SELECT A.ID FROM PEOPLE A JOIN PEOPLE B ON A.ID = B.ID, PEOPLE C, PEOPLE D WHERE B.ID = D.ID",
     "((AEJoin: AE_INNER_JOIN x C) x D)", "((AEJoin: AE_INNER_JOIN x D) x C)"},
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

// The links of a join graph of N relations as pairs (a, b): a's DEPT_ID equals b's ID.
std::vector<std::pair<size_t, size_t>> ReordererLinks(const std::string& in_shape, size_t in_count)
{
    std::vector<std::pair<size_t, size_t>> links;
    for (size_t i = 1; i < in_count; ++i)
    {
        if ("chain" == in_shape)
        {
            links.emplace_back(i - 1, i);
        }
        else if ("star" == in_shape)
        {
            links.emplace_back(0, i);
        }
        else
        {
            // A tree: each relation hangs from one written before it, by a fixed spread.
            links.emplace_back((i * 7) % i, i);
        }
    }
    return links;
}

// A query over N aliases of PEOPLE linked along the shape, the FROM list rotated by in_rotation
// and the conditions rotated the other way, with a constant filter on one relation.
std::string ReordererShapeQuery(const std::string& in_shape, size_t in_count, size_t in_rotation)
{
    std::string from;
    for (size_t k = 0; k < in_count; ++k)
    {
        from += (from.empty() ? "" : ", ") + std::string("PEOPLE P") + std::to_string((k + in_rotation) % in_count);
    }
    const std::vector<std::pair<size_t, size_t>> links = ReordererLinks(in_shape, in_count);
    std::string where = "P" + std::to_string(in_count / 2) + ".AGE = 30";
    for (size_t k = 0; k < links.size(); ++k)
    {
        const std::pair<size_t, size_t>& link = links[(links.size() + k - in_rotation % links.size()) % links.size()];
        where += " AND P" + std::to_string(link.first) + ".DEPT_ID = P" + std::to_string(link.second) + ".ID";
    }
    return "SELECT P0.ID FROM " + from + " WHERE " + where;
}

// Relations linked along a tree, a chain or a star join in a connected order whatever the written
// order: after reordering and filter placement no cross join is left, every join holds a
// condition, and the joins form one left-deep chain with a table on the right of each.
TEST(AEReordererTest, LinkedRelationsJoinWithoutCrossProducts)
{
    for (const char* shape : {"tree", "chain", "star"})
    {
        for (size_t count : {3, 10, 30})
        {
            for (size_t rotation = 0; rotation < count; rotation += (count > 10) ? 7 : 1)
            {
                const std::string sql = ReordererShapeQuery(shape, count, rotation);
                SCOPED_TRACE(sql);
                AEOptimizerPassHarness harness;
                harness.Prepare(sql);
                EXPECT_EQ("", harness.Run(PASS_REORDER_AND_FILTER));
                size_t joins = 0;
                size_t crossJoins = 0;
                size_t conditionless = 0;
                size_t bushy = 0;
                for (AETreeWalker walker(harness.Statement()); walker.HasMore();)
                {
                    AENode* node = walker.GetNext();
                    if (AE_NT_CROSS_JOIN == node->GetNodeType())
                    {
                        ++crossJoins;
                    }
                    else if (AE_NT_JOIN == node->GetNodeType())
                    {
                        AEJoin* join = static_cast<AEJoin*>(node);
                        ++joins;
                        if ((nullptr == join->GetJoinCond()) ||
                            (AE_NT_BOOLEAN_TRUE == join->GetJoinCond()->GetNodeType()))
                        {
                            ++conditionless;
                        }
                        AERelationalExpr* right = join->GetRightOperand();
                        while (AE_NT_SELECT == right->GetNodeType())
                        {
                            right = static_cast<AESelect*>(right)->GetOperand();
                        }
                        if (AE_NT_TABLE != right->GetNodeType())
                        {
                            ++bushy;
                        }
                    }
                }
                EXPECT_EQ(0u, crossJoins);
                EXPECT_EQ(count - 1, joins);
                EXPECT_EQ(0u, conditionless);
                EXPECT_EQ(0u, bushy);
            }
        }
    }
}

// The order starts at the linked relation with a constant equality and adds linked relations,
// equality links first; a relation that no condition links comes last.
TEST(AEReordererTest, JoinOrderStartsAtTheFilteredRelationAndFollowsLinks)
{
    struct OrderCase
    {
        const char* m_sql;
        const char* m_after;
    };
    const OrderCase kCases[] = {
        {"SELECT A.ID FROM PEOPLE A, PEOPLE B, PEOPLE C, PEOPLE D WHERE A.ID = B.ID AND B.ID = C.ID AND "
         "C.AGE = D.AGE AND D.ID = 4",
         "(((D x C) x B) x A)"},
        // A relation that no condition links is crossed last, whatever its own filter.
        {"SELECT A.ID FROM PEOPLE A, PEOPLE B, PEOPLE C, PEOPLE D WHERE A.ID = B.ID AND B.ID = C.ID AND D.ID = 4",
         "(((B x A) x C) x D)"},
        {"SELECT A.ID FROM PEOPLE A, PEOPLE B, PEOPLE C, PEOPLE D WHERE C.ID = D.ID AND A.ID = B.ID AND D.AGE = 4",
         "(((D x C) x A) x B)"},
        // A link by an ordering comparison waits for an equality link.
        {"SELECT A.ID FROM PEOPLE A, PEOPLE B, PEOPLE C WHERE A.ID = 1 AND A.AGE < B.AGE AND A.ID = C.ID",
         "((A x C) x B)"},
        // The links need not follow the written order.
        {"SELECT A.ID FROM PEOPLE A, PEOPLE B, PEOPLE C WHERE B.ID = 2 AND C.ID = B.ID AND A.ID = C.ID",
         "((B x C) x A)"},
    };
    for (const OrderCase& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        AEOptimizerPassHarness harness;
        harness.Prepare(c.m_sql);
        EXPECT_EQ("", harness.Run(PASS_REORDER));
        EXPECT_EQ(c.m_after, ReordererChains(harness.Statement()));
    }
}

// An inner join of two tables on an equality reads the larger one as its left operand, so that
// the index it builds holds the smaller one; the columns of the query stay as they were. Outer
// joins, joins without an equality and joins of equal sizes keep their operands.
TEST(AEReordererTest, InnerJoinIndexesTheSmallerTable)
{
    struct JoinCase
    {
        const char* m_sql;
        const char* m_left;
    };
    const JoinCase kCases[] = {
        {"SELECT * FROM DEPTS D INNER JOIN PEOPLE P ON D.DEPT_ID = P.DEPT_ID", "P"},
        {"SELECT P.NAME, D.DEPT_ID FROM DEPTS D JOIN PEOPLE P ON P.DEPT_ID = D.DEPT_ID AND P.AGE > 3", "P"},
        {"SELECT * FROM PEOPLE P INNER JOIN DEPTS D ON D.DEPT_ID = P.DEPT_ID", "P"},
        {"SELECT * FROM DEPTS D LEFT JOIN PEOPLE P ON D.DEPT_ID = P.DEPT_ID", "D"},
        {"SELECT * FROM DEPTS D INNER JOIN PEOPLE P ON D.DEPT_ID < P.DEPT_ID", "D"},
        {"SELECT * FROM PEOPLE A INNER JOIN PEOPLE B ON A.ID = B.ID", "A"},
    };
    for (const JoinCase& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        AEOptimizerPassHarness harness;
        harness.Prepare(c.m_sql);
        const std::string before = harness.Dump();
        EXPECT_EQ("", harness.Run(PASS_REORDER));
        AEJoin* join = nullptr;
        for (AETreeWalker walker(harness.Statement()); walker.HasMore() && (nullptr == join);)
        {
            AENode* node = walker.GetNext();
            if (AE_NT_JOIN == node->GetNodeType())
            {
                join = static_cast<AEJoin*>(node);
            }
        }
        ASSERT_NE(nullptr, join);
        EXPECT_EQ(c.m_left, ReordererChainText(join->GetLeftOperand()));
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
