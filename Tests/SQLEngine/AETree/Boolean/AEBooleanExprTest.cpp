/*
 * Checks the contract that the AND, OR, NOT and TRUE nodes share: type and log name, casts,
 * visiting, ownership of operands and metadata, and cloning. Small helpers build operands that are
 * moved into their parent node. A leaf class that counts its live instances shows when operands
 * are freed, and a visitor that appends names shows which visit method was called. The counter is
 * static and so shared by the tests that use it. Failures are checked through the key and
 * parameters of the caught error.
 */
#include "SQLEngine/AETree/Boolean/AEAnd.h"
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Boolean/AENot.h"
#include "SQLEngine/AETree/Boolean/AEOr.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AETreeLog.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "../AETestNodes.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <functional>
#include <string>

using namespace Varav::SQLEngine;
using Varav::DSI::DSIColumnMetadata;
using Varav::Support::AutoPtr;
using Varav::Support::SqlTypeMetadata;
using Varav::Support::SqlTypeMetadataFactory;
using Varav::Tests::AETest::CatchThrownError;
using Varav::Tests::AETest::ThrownError;

namespace
{

AutoPtr<AEBooleanExpr> BoolExprTrue()
{
    return AutoPtr<AEBooleanExpr>(new AEBooleanTrue());
}

AutoPtr<AEBooleanExpr> BoolExprAnd(AutoPtr<AEBooleanExpr> in_left, AutoPtr<AEBooleanExpr> in_right)
{
    return AutoPtr<AEBooleanExpr>(new AEAnd(std::move(in_left), std::move(in_right)));
}

AutoPtr<AEBooleanExpr> BoolExprNot(AutoPtr<AEBooleanExpr> in_operand)
{
    return AutoPtr<AEBooleanExpr>(new AENot(std::move(in_operand)));
}

// Counts its live instances, to show what a failed constructor frees.
class BoolExprCountedTrue : public AEBooleanTrue
{
public:
    BoolExprCountedTrue() { ++s_live; }
    // The copy constructor has to count as well. The destructor decrements for copies too, so an
    // uncounted copy would drive s_live below the real number.
    BoolExprCountedTrue(const BoolExprCountedTrue& in_other) : AEBooleanTrue(in_other) { ++s_live; }
    ~BoolExprCountedTrue() override { --s_live; }
    // Without this override a clone would come from the base class and be a plain AEBooleanTrue,
    // which s_live does not see.
    AENode* Clone() const override { return new BoolExprCountedTrue(*this); }
    static int s_live;
};
int BoolExprCountedTrue::s_live = 0;

// Appends one word per call, so the final string shows both which methods ran and in what order.
class BoolExprVisitRecorder : public AENodeVisitor
{
public:
    void VisitAnd(AEAnd*) override { m_visited += "And "; }
    void VisitOr(AEOr*) override { m_visited += "Or "; }
    void VisitNot(AENot*) override { m_visited += "Not "; }
    void VisitBooleanTrue(AEBooleanTrue*) override { m_visited += "True "; }
    std::string m_visited;
};

} // namespace

TEST(AEBooleanExprTest, EachConnectiveHasItsTypeLogStringVisitAndCasts)
{
    AEAnd andNode(BoolExprTrue(), BoolExprTrue());
    AEOr orNode(BoolExprTrue(), BoolExprTrue());
    AENot notNode(BoolExprTrue());
    AEBooleanTrue trueNode;
    struct Case
    {
        AEBooleanExpr* m_node;
        AENodeType m_type;
        const char* m_log;
        uint32_t m_children;
        bool m_isBinary;
    };
    // The order of the rows matters: the recorder is shared by all rows and its text is compared
    // as a whole after the loop.
    const Case kCases[] = {
        {&andNode, AE_NT_AND, "AEAnd", 2, true},
        {&orNode, AE_NT_OR, "AEOr", 2, true},
        {&notNode, AE_NT_NOT, "AENot", 1, false},
        {&trueNode, AE_NT_BOOLEAN_TRUE, "AEBooleanTrue", 0, false},
    };
    BoolExprVisitRecorder recorder;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_log);
        EXPECT_EQ(c.m_type, c.m_node->GetNodeType());
        EXPECT_EQ(c.m_log, c.m_node->GetLogString().GetAsUTF8());
        EXPECT_EQ(c.m_children, c.m_node->GetChildCount());
        EXPECT_EQ(c.m_isBinary, c.m_node->IsBinaryBooleanExpr());
        EXPECT_FALSE(c.m_node->IsPredicate());
        EXPECT_TRUE(c.m_node->IsBooleanExpr());
        EXPECT_EQ(c.m_node, c.m_node->GetAsBooleanExpr());
        EXPECT_EQ(nullptr, c.m_node->GetMetadata());
        EXPECT_EQ(nullptr, c.m_node->GetColumnMetadata());
        EXPECT_FALSE(c.m_node->HasBeenOptimized());
        EXPECT_EQ(nullptr, c.m_node->GetMaterializedExpr());
        c.m_node->AcceptVisitor(recorder);
    }
    // One word per accepted node. The AND, OR and NOT nodes have TRUE operands, which would add
    // further words if AcceptVisitor went down into the children.
    EXPECT_EQ("And Or Not True ", recorder.m_visited);
    EXPECT_EQ(&andNode, andNode.GetAsAnd());
    EXPECT_EQ(&orNode, orNode.GetAsOr());
    EXPECT_EQ(&notNode, notNode.GetAsNot());
    EXPECT_EQ(&trueNode, trueNode.GetAsBooleanTrue());
    EXPECT_EQ(&andNode, andNode.GetAsBinaryBooleanExpr());
}

TEST(AEBooleanExprTest, CastsToOtherClassesFailWithInvalidOperationNamingTheCast)
{
    AEAnd node(BoolExprTrue(), BoolExprTrue());
    // Calls through this reference pick the const overloads of the casts, so both versions are
    // tested on the same node.
    const AEAnd& constNode = node;
    struct Case
    {
        const char* m_operation;
        std::function<void()> m_call;
        std::function<void()> m_constCall;
    };
    const Case kCases[] = {
        {"GetAsOr", [&] { node.GetAsOr(); }, [&] { constNode.GetAsOr(); }},
        {"GetAsNot", [&] { node.GetAsNot(); }, [&] { constNode.GetAsNot(); }},
        {"GetAsBooleanTrue", [&] { node.GetAsBooleanTrue(); }, [&] { constNode.GetAsBooleanTrue(); }},
        {"GetAsComparison", [&] { node.GetAsComparison(); }, [&] { constNode.GetAsComparison(); }},
        {"GetAsExistsPredicate", [&] { node.GetAsExistsPredicate(); },
         [&] { constNode.GetAsExistsPredicate(); }},
        {"GetAsInPredicate", [&] { node.GetAsInPredicate(); }, [&] { constNode.GetAsInPredicate(); }},
        {"GetAsLikePredicate", [&] { node.GetAsLikePredicate(); }, [&] { constNode.GetAsLikePredicate(); }},
        {"GetAsNullPredicate", [&] { node.GetAsNullPredicate(); }, [&] { constNode.GetAsNullPredicate(); }},
        {"GetAsQuantifiedComparison", [&] { node.GetAsQuantifiedComparison(); },
         [&] { constNode.GetAsQuantifiedComparison(); }},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_operation);
        for (const std::function<void()>& call : {c.m_call, c.m_constCall})
        {
            const ThrownError thrown = CatchThrownError(call);
            EXPECT_EQ("InvalidOperation", thrown.m_key);
            // An assertion that stops the test, since the lines below index into the parameters.
            ASSERT_EQ(3u, thrown.m_params.size());
            EXPECT_EQ(c.m_operation, thrown.m_params[0]);
            EXPECT_EQ("AETree/Boolean/AEBooleanExpr", thrown.m_params[1]);
        }
    }
    // An AEAnd is itself a binary expression and would pass this cast, so the refusal needs a
    // leaf.
    AEBooleanTrue leaf;
    const ThrownError thrown = CatchThrownError([&] { leaf.GetAsBinaryBooleanExpr(); });
    ASSERT_EQ(3u, thrown.m_params.size());
    EXPECT_EQ("GetAsBinaryBooleanExpr", thrown.m_params[0]);
}

TEST(AEBooleanExprTest, ANullOperandFailsAndFreesTheOtherOne)
{
    {
        AutoPtr<AEBooleanExpr> left(new BoolExprCountedTrue());
        EXPECT_EQ(1, BoolExprCountedTrue::s_live);
        // The left operand is moved into a constructor that then throws on the null right one. No
        // node exists afterwards to own the left operand, so a live count of 0 shows that it was
        // freed on the way out.
        const ThrownError thrown =
            CatchThrownError([&] { AEAnd node(std::move(left), AutoPtr<AEBooleanExpr>()); });
        EXPECT_EQ("InvalidArgument", thrown.m_key);
        EXPECT_EQ(0, BoolExprCountedTrue::s_live);
    }
    // Braces are needed here: with parentheses the line would declare a function named node and
    // construct nothing.
    const ThrownError thrown = CatchThrownError([&] { AENot node{AutoPtr<AEBooleanExpr>()}; });
    EXPECT_EQ("InvalidArgument", thrown.m_key);
}

TEST(AEBooleanExprTest, SetMetadataKeepsTheSameObjectAndFreesAReplacedOne)
{
    AEBooleanTrue node;
    AutoPtr<SqlTypeMetadata> first =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER);
    // Detach gives up the AutoPtr's ownership, because the node takes over the raw pointer.
    // Keeping both would free the object twice.
    SqlTypeMetadata* held = first.Detach();
    node.SetMetadata(held);
    // Setting the pointer already held must not free it first, or the reads that follow would
    // touch a dead object.
    node.SetMetadata(held);
    EXPECT_EQ(held, node.GetMetadata());
    EXPECT_EQ(SQL_INTEGER, node.GetMetadata()->GetSqlType());
    // From here on the node holds another object, so held is not read again.
    node.SetMetadata(SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_VARCHAR).Detach());
    EXPECT_EQ(SQL_VARCHAR, node.GetMetadata()->GetSqlType());
    DSIColumnMetadata* column = new DSIColumnMetadata();
    node.SetColumnMetadata(column);
    node.SetColumnMetadata(column);
    EXPECT_EQ(column, node.GetColumnMetadata());
}

TEST(AEBooleanExprTest, OperandsAreTakenOutAndSetBack)
{
    AEOr node(BoolExprTrue(), BoolExprTrue());
    AutoPtr<AEBooleanExpr> left = node.TakeLeftOperand();
    ASSERT_FALSE(left.IsNull());
    // Taking an operand leaves an empty slot: the child reads as null, yet the child count stays
    // 2.
    EXPECT_EQ(nullptr, node.GetChild(0));
    EXPECT_EQ(2u, node.GetChildCount());
    // A second take finds the slot empty and throws; it does not hand out a null operand.
    ThrownError thrown = CatchThrownError([&] { node.TakeLeftOperand(); });
    EXPECT_EQ("InvalidOperation", thrown.m_key);
    ASSERT_FALSE(thrown.m_params.empty());
    EXPECT_EQ("TakeLeftOperand", thrown.m_params[0]);
    AEBooleanExpr* replacement = new AEBooleanTrue();
    node.SetLeftOperand(AutoPtr<AEBooleanExpr>(replacement));
    EXPECT_EQ(replacement, node.GetChild(0));
    EXPECT_EQ(&node, replacement->GetParent());
    // The slot is filled again, so this set is refused. The check on left below shows that a
    // refused operand stays with the caller and is not lost in the move.
    thrown = CatchThrownError([&] { node.SetLeftOperand(std::move(left)); });
    ASSERT_FALSE(thrown.m_params.empty());
    EXPECT_EQ("SetLeftOperand", thrown.m_params[0]);
    EXPECT_FALSE(left.IsNull());
    AEBooleanTrue leaf;
    EXPECT_EQ("InvalidArgument", CatchThrownError([&] { leaf.GetChild(0); }).m_key);
}

TEST(AEBooleanExprTest, AClonedConditionOwnsCopiesAndIsEquivalentOnlyInTheSameOrder)
{
    // The counter outlives each test, so it is put back to zero before exact counts are compared.
    BoolExprCountedTrue::s_live = 0;
    AutoPtr<AEBooleanExpr> a(new BoolExprCountedTrue());
    AutoPtr<AEBooleanExpr> source = BoolExprAnd(std::move(a), BoolExprNot(BoolExprTrue()));
    source->SetHasBeenOptimized(true);
    source->SetMetadata(SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_DECIMAL).Detach());
    source->SetColumnMetadata(new DSIColumnMetadata());
    source->GetColumnMetadata()->m_nullable = 1;
    // Only a non-null marker: the test never follows this pointer, it just checks that the clone
    // does not take it over.
    source->SetMaterializedExpr(reinterpret_cast<ETBooleanExpr*>(source.Get()));

    AutoPtr<AEBooleanExpr> copy(static_cast<AEBooleanExpr*>(source->Clone()));
    // One counted leaf in the source and one in its clone. The leaf under NOT is a plain
    // AEBooleanTrue and does not count.
    EXPECT_EQ(2, BoolExprCountedTrue::s_live);
    EXPECT_EQ(nullptr, copy->GetParent());
    EXPECT_EQ(nullptr, copy->GetMaterializedExpr());
    EXPECT_TRUE(copy->HasBeenOptimized());
    ASSERT_NE(nullptr, copy->GetMetadata());
    // Equal content in a separate object: were the pointer shared, clearing the source would leave
    // the copy with freed metadata.
    EXPECT_NE(source->GetMetadata(), copy->GetMetadata());
    EXPECT_EQ(SQL_DECIMAL, copy->GetMetadata()->GetSqlType());
    EXPECT_NE(source->GetColumnMetadata(), copy->GetColumnMetadata());
    EXPECT_EQ(1, copy->GetColumnMetadata()->m_nullable);
    EXPECT_TRUE(copy->IsEquivalent(source.Get()));
    for (uint32_t i = 0; i < 2; ++i)
    {
        EXPECT_NE(source->GetChild(i), copy->GetChild(i));
        EXPECT_EQ(copy.Get(), copy->GetChild(i)->GetParent());
    }
    // The same two operands the other way round. Equivalence compares them by position, although
    // AND gives the same result in both orders.
    AutoPtr<AEBooleanExpr> swapped =
        BoolExprAnd(BoolExprNot(BoolExprTrue()), AutoPtr<AEBooleanExpr>(new BoolExprCountedTrue()));
    EXPECT_FALSE(swapped->IsEquivalent(source.Get()));

    // The copy lives on alone once its source is gone.
    source.Clear();
    // The counted leaves of copy and swapped remain; the one in the source went with it.
    EXPECT_EQ(2, BoolExprCountedTrue::s_live);
    EXPECT_EQ(AE_NT_NOT, copy->GetChild(1)->GetNodeType());
    copy.Clear();
    swapped.Clear();
    EXPECT_EQ(0, BoolExprCountedTrue::s_live);
}
