// Three-valued logic of the connectives: every pair of operand values, with the right operand
// evaluated only where the left one does not decide.
#include "AETree/AEAlgebraTestSupport.h"
#include "Executor/ETree/ETTestNodes.h"

#include "SQLEngine/Executor/ETree/Boolean/ETAnd.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanTrue.h"
#include "SQLEngine/Executor/ETree/Boolean/ETNot.h"
#include "SQLEngine/Executor/ETree/Boolean/ETOr.h"

#include <gtest/gtest.h>

namespace Varav
{
namespace Tests
{
namespace
{

using namespace ETTest;
using namespace SQLEngine;
using AEAlgebraTest::CatchAlgebraError;

// Turns a value into the text used in trace messages. It switches on the code, so a value holding
// something outside the three enumerators reads "other" instead of failing.
const char* BooleanName(ETBoolean in_value)
{
    switch (in_value.GetCode())
    {
    case ET_TRUE:
        return "TRUE";
    case ET_FALSE:
        return "FALSE";
    case ET_UNKNOWN:
        return "UNKNOWN";
    default:
        return "other";
    }
}

// One row of a truth table: two operand values, the expected result, and whether the right operand
// may be touched at all. A false m_evaluatesRight is enforced, because CheckConnective then arms
// the right operand to throw.
struct ConnectiveCase
{
    ETBooleanCode m_left;
    ETBooleanCode m_right;
    ETBooleanCode m_result;
    bool m_evaluatesRight;
};

// Only a FALSE left operand decides an AND. UNKNOWN does not: with a FALSE right operand the
// result is FALSE, with TRUE it stays UNKNOWN, so the right one must still be evaluated.
const ConnectiveCase kAndCases[] = {
    {ET_TRUE, ET_TRUE, ET_TRUE, true},          {ET_TRUE, ET_FALSE, ET_FALSE, true},
    {ET_TRUE, ET_UNKNOWN, ET_UNKNOWN, true},    {ET_FALSE, ET_TRUE, ET_FALSE, false},
    {ET_FALSE, ET_FALSE, ET_FALSE, false},      {ET_FALSE, ET_UNKNOWN, ET_FALSE, false},
    {ET_UNKNOWN, ET_TRUE, ET_UNKNOWN, true},    {ET_UNKNOWN, ET_FALSE, ET_FALSE, true},
    {ET_UNKNOWN, ET_UNKNOWN, ET_UNKNOWN, true},
};

// The mirror of the AND table: only a TRUE left operand decides. After UNKNOWN the right operand
// is still needed, since TRUE there lifts the result to TRUE.
const ConnectiveCase kOrCases[] = {
    {ET_TRUE, ET_TRUE, ET_TRUE, false},         {ET_TRUE, ET_FALSE, ET_TRUE, false},
    {ET_TRUE, ET_UNKNOWN, ET_TRUE, false},      {ET_FALSE, ET_TRUE, ET_TRUE, true},
    {ET_FALSE, ET_FALSE, ET_FALSE, true},       {ET_FALSE, ET_UNKNOWN, ET_UNKNOWN, true},
    {ET_UNKNOWN, ET_TRUE, ET_TRUE, true},       {ET_UNKNOWN, ET_FALSE, ET_UNKNOWN, true},
    {ET_UNKNOWN, ET_UNKNOWN, ET_UNKNOWN, true},
};

// Runs one truth table against a connective class. The parameter is a reference to an array of
// exactly nine rows, so a table with a pair missing or added does not compile.
template <class Connective> void CheckConnective(const ConnectiveCase (&in_cases)[9])
{
    for (const ConnectiveCase& c : in_cases)
    {
        SCOPED_TRACE(std::string(BooleanName(c.m_left)) + " with " + BooleanName(c.m_right));
        // The raw pointers are kept to read the counters later, while the node takes ownership
        // through the AutoPtrs. They may be used only as long as the node of this iteration lives.
        TestCondition* left = new TestCondition(c.m_left);
        TestCondition* right = new TestCondition(c.m_right);
        // A right operand that is not needed throws if it is evaluated all the same.
        right->m_throws = !c.m_evaluatesRight;
        // The braces matter: with parentheses this line would parse as the declaration of a
        // function with parameters named left and right.
        Connective node{AutoPtr<ETBooleanExpr>(left), AutoPtr<ETBooleanExpr>(right)};
        node.Open();
        // The second round shows that a result is not remembered from the first: the left counter
        // must go from 1 to 2, and the right one follows it or stays at 0.
        for (int round = 1; round <= 2; ++round)
        {
            EXPECT_EQ(ETBoolean(c.m_result), node.Evaluate());
            EXPECT_EQ(round, left->m_evaluations);
            EXPECT_EQ(c.m_evaluatesRight ? round : 0, right->m_evaluations);
        }
        node.Close();
    }
}

TEST(ETBooleanExprTest, AndOfEveryPairEvaluatesTheLeftFirstAndTheRightOnlyWhenNeeded)
{
    CheckConnective<ETAnd>(kAndCases);
}

TEST(ETBooleanExprTest, OrOfEveryPairEvaluatesTheLeftFirstAndTheRightOnlyWhenNeeded)
{
    CheckConnective<ETOr>(kOrCases);
}

TEST(ETBooleanExprTest, NotSwapsTrueAndFalseAndKeepsUnknown)
{
    struct Case
    {
        ETBooleanCode m_operand;
        ETBooleanCode m_result;
    };
    const Case kCases[] = {{ET_TRUE, ET_FALSE}, {ET_FALSE, ET_TRUE}, {ET_UNKNOWN, ET_UNKNOWN}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(BooleanName(c.m_operand));
        ETNot node(AutoPtr<ETBooleanExpr>(new TestCondition(c.m_operand)));
        EXPECT_EQ(ETBoolean(c.m_result), node.Evaluate());
        // Negating twice must give the operand back, which also holds for UNKNOWN because NOT
        // leaves it unchanged.
        ETNot twice(
            AutoPtr<ETBooleanExpr>(new ETNot(AutoPtr<ETBooleanExpr>(new TestCondition(c.m_operand)))));
        EXPECT_EQ(ETBoolean(c.m_operand), twice.Evaluate());
    }
}

TEST(ETBooleanExprTest, TheCodesAreTrueZeroFalseOneUnknownTwoAndOtherCodesCannotBeNegated)
{
    EXPECT_EQ(0u, ETBoolean(ET_TRUE).GetCode());
    EXPECT_EQ(1u, ETBoolean(ET_FALSE).GetCode());
    EXPECT_EQ(2u, ETBoolean(ET_UNKNOWN).GetCode());
    // 3 is the first code past the three valid ones. FromCode accepts it, and the refusal comes
    // only from the negation.
    const AEAlgebraTest::CaughtAlgebraError caught = CatchAlgebraError([] { !ETBoolean::FromCode(3); });
    EXPECT_EQ("InvalidOperation", caught.m_key);
    ASSERT_EQ(3u, caught.m_params.size());
    EXPECT_EQ("operator!", caught.m_params[0]);
    EXPECT_EQ("../../../Include/SQLEngine/Executor/ETree/ETBoolean", caught.m_params[1]);
    // NOT passes the refusal on.
    ETNot node(AutoPtr<ETBooleanExpr>(new TestCondition(ETBoolean::FromCode(7))));
    EXPECT_EQ("InvalidOperation", CatchAlgebraError([&] { node.Evaluate(); }).m_key);
}

// Builds a left-deep chain of four leaves and counts how many were evaluated. In the first case
// TRUE AND UNKNOWN gives UNKNOWN, AND FALSE gives FALSE, and the fourth leaf is left alone: three
// evaluations.
TEST(ETBooleanExprTest, AChainOfAndsStopsAtTheFirstFalseAndAChainOfOrsAtTheFirstTrue)
{
    struct Case
    {
        const char* m_name;
        bool m_isAnd;
        ETBooleanCode m_values[4];
        int m_evaluated;
        ETBooleanCode m_result;
    };
    const Case kCases[] = {
        {"AND, false third", true, {ET_TRUE, ET_UNKNOWN, ET_FALSE, ET_TRUE}, 3, ET_FALSE},
        {"AND, no false", true, {ET_TRUE, ET_UNKNOWN, ET_TRUE, ET_TRUE}, 4, ET_UNKNOWN},
        {"OR, true second", false, {ET_FALSE, ET_TRUE, ET_UNKNOWN, ET_FALSE}, 2, ET_TRUE},
        {"OR, no true", false, {ET_FALSE, ET_UNKNOWN, ET_FALSE, ET_FALSE}, 4, ET_UNKNOWN},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        std::vector<TestCondition*> leaves;
        AutoPtr<ETBooleanExpr> chain;
        for (ETBooleanCode value : c.m_values)
        {
            TestCondition* leaf = new TestCondition(value);
            leaves.push_back(leaf);
            // The first leaf is the chain by itself; each later leaf becomes the right operand of
            // a new node.
            if (chain.IsNull())
            {
                chain = AutoPtr<ETBooleanExpr>(leaf);
            }
            else if (c.m_isAnd)
            {
                // The chain so far is moved into the new node as its left operand before the
                // variable takes the new node, so the values nest as ((v0, v1), v2), v3 and are
                // evaluated in table order.
                chain = AutoPtr<ETBooleanExpr>(new ETAnd(std::move(chain), AutoPtr<ETBooleanExpr>(leaf)));
            }
            else
            {
                chain = AutoPtr<ETBooleanExpr>(new ETOr(std::move(chain), AutoPtr<ETBooleanExpr>(leaf)));
            }
        }
        EXPECT_EQ(ETBoolean(c.m_result), chain->Evaluate());
        int evaluated = 0;
        for (TestCondition* leaf : leaves)
        {
            // At most one evaluation per leaf. Without this check, a leaf evaluated twice could
            // make up for a skipped one in the sum.
            EXPECT_GE(1, leaf->m_evaluations);
            evaluated += leaf->m_evaluations;
        }
        EXPECT_EQ(c.m_evaluated, evaluated);
    }
}

TEST(ETBooleanExprTest, ConnectivesOpenCloseAndResetBothOperandsAndIsOpenStopsAtAClosedLeft)
{
    TestCondition* left = new TestCondition(ET_TRUE);
    TestCondition* right = new TestCondition(ET_TRUE);
    ETAnd node{AutoPtr<ETBooleanExpr>(left), AutoPtr<ETBooleanExpr>(right)};
    // Nothing is open yet, so the left operand's answer settles it and the right one is not asked;
    // its counter first moves once the left is open.
    EXPECT_FALSE(node.IsOpen());
    EXPECT_EQ(1, left->m_isOpenAsked);
    EXPECT_EQ(0, right->m_isOpenAsked);
    node.Open();
    EXPECT_TRUE(left->m_isOpen);
    EXPECT_TRUE(right->m_isOpen);
    EXPECT_TRUE(node.IsOpen());
    EXPECT_EQ(1, right->m_isOpenAsked);
    // Closes the right operand directly, not through the node, to show that an open left operand
    // alone does not make the node open.
    right->Close();
    EXPECT_FALSE(node.IsOpen());
    node.Close();
    EXPECT_FALSE(left->m_isOpen);

    ETNot negation(AutoPtr<ETBooleanExpr>(new TestCondition(ET_FALSE)));
    EXPECT_FALSE(negation.IsOpen());
    negation.Open();
    EXPECT_TRUE(negation.IsOpen());
}

TEST(ETBooleanExprTest, ANullOperandIsRefusedAndTheOtherOperandIsDestroyed)
{
    // The count of live nodes is taken first and compared as a difference, so nodes alive
    // elsewhere do not disturb the check that the non-null operand is destroyed when the
    // constructor throws.
    const int live = LiveTestNodes();
    const AEAlgebraTest::CaughtAlgebraError caught = CatchAlgebraError(
        [] { ETOr node(AutoPtr<ETBooleanExpr>(new TestCondition(ET_TRUE)), AutoPtr<ETBooleanExpr>()); });
    EXPECT_EQ("InvalidArgument", caught.m_key);
    ASSERT_EQ(3u, caught.m_params.size());
    EXPECT_EQ("../../../Include/SQLEngine/Executor/ETree/ETBinaryExprT", caught.m_params[1]);
    EXPECT_EQ(live, LiveTestNodes());
    // Braces again, as parentheses around the empty AutoPtr would declare a function and construct
    // nothing.
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([] { ETNot node{AutoPtr<ETBooleanExpr>()}; }).m_key);
    EXPECT_EQ(
        "InvalidArgument",
        CatchAlgebraError(
            [] { ETAnd node(AutoPtr<ETBooleanExpr>(), AutoPtr<ETBooleanExpr>(new TestCondition(ET_TRUE))); })
            .m_key);
    EXPECT_EQ(live, LiveTestNodes());
}

TEST(ETBooleanExprTest, TheConstantTrueHasNoChildAndAnswersTrue)
{
    ETBooleanTrue node;
    node.Open();
    EXPECT_TRUE(node.IsOpen());
    EXPECT_EQ(ETBoolean(ET_TRUE), node.Evaluate());
    EXPECT_EQ(0u, node.GetChildCount());
    // With a child count of 0 even index 0 is out of reach, and asking for it is refused with an
    // error naming the method and the class.
    const AEAlgebraTest::CaughtAlgebraError caught = CatchAlgebraError([&] { node.GetChild(0); });
    EXPECT_EQ("InvalidOperation", caught.m_key);
    ASSERT_EQ(3u, caught.m_params.size());
    EXPECT_EQ("GetChild", caught.m_params[0]);
    EXPECT_EQ("ETree/Boolean/ETBooleanTrue", caught.m_params[1]);
    EXPECT_FLOAT_EQ(1.0f, node.GetFilterFactor());
}

TEST(ETBooleanExprTest, EachConnectiveAnswersItsCodeLogStringAndVisitMethod)
{
    // Appends a word for each visit, so the string records both which method was called and in
    // what order.
    struct Recorder : public ETNodeVisitor
    {
        void VisitAnd(ETAnd*) override { m_seen += "And "; }
        void VisitOr(ETOr*) override { m_seen += "Or "; }
        void VisitNot(ETNot*) override { m_seen += "Not "; }
        void VisitBooleanTrue(ETBooleanTrue*) override { m_seen += "BooleanTrue "; }
        std::string m_seen;
    };
    // The operands are constants whose own visit would be recorded too, so a connective that
    // passed the visitor on to its children would show up as extra "BooleanTrue" entries.
    ETAnd conjunction(AutoPtr<ETBooleanExpr>(new ETBooleanTrue), AutoPtr<ETBooleanExpr>(new ETBooleanTrue));
    ETOr disjunction(AutoPtr<ETBooleanExpr>(new ETBooleanTrue), AutoPtr<ETBooleanExpr>(new ETBooleanTrue));
    ETNot negation(AutoPtr<ETBooleanExpr>(new ETBooleanTrue));
    ETBooleanTrue constant;
    struct Case
    {
        ETNode* m_node;
        uint32_t m_code;
        const char* m_logString;
    };
    const Case kCases[] = {{&conjunction, 1, "ETAnd"},
                           {&constant, 3, "ETBooleanTrue"},
                           {&negation, 10, "ETNot"},
                           {&disjunction, 12, "ETOr"}};
    Recorder recorder;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_logString);
        EXPECT_EQ(c.m_code, static_cast<uint32_t>(c.m_node->GetNodeType()));
        EXPECT_EQ(c.m_logString, c.m_node->GetLogString().GetAsUTF8());
        c.m_node->AcceptVisitor(&recorder);
    }
    // One recorder serves all cases, so the words follow the order of kCases; reordering the table
    // changes this string.
    EXPECT_EQ("And BooleanTrue Not Or ", recorder.m_seen);
}

} // namespace
} // namespace Tests
} // namespace Varav
