// The materializer's walk: the family entry points and their visitors, value lists, the
// statement entry point and its record in the executor context, statements refused this round,
// the depth rule on a small stack, and a cancel during the walk and after it.
#include "AETree/AEAlgebraTestSupport.h"
#include "Executor/ETree/ETTestNodes.h"

#include "SQLEngine/AETree/Boolean/AEAnd.h"
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Relational/AEDummyTable.h"
#include "SQLEngine/AETree/Statement/AEQuery.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AENegate.h"
#include "SQLEngine/AETree/Value/AENull.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/Executor/ETree/Statement/ETQuery.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "SQLEngine/Materializer/ETPushDownContainer.h"
#include "SQLEngine/Materializer/ETVaravMaterializer.h"
#include "SQLEngine/Parser/PSParseTreeBuilder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Varav
{
namespace Tests
{
namespace ETMaterializerTest
{

using namespace SQLEngine;
using ETTest::LiveTestNodes;
using ETTest::TestCondition;
using ETTest::TestRelation;
using ETTest::TestValue;
using Support::AutoPtr;
using Support::SharedPtr;
using Support::varav_wstring;

// Builds literals, NULLs, negations, the dummy table and conditions from test nodes; the rest
// of the engine's operations are not needed here.
class TestMaterializer : public ETVaravMaterializer
{
public:
    // With m_cancelAtNegation at 0 no cancel is raised: the counter is incremented before it is
    // compared, so the first value tested is 1.
    explicit TestMaterializer(DSIExtExecutorContext* in_context)
        : ETVaravMaterializer(in_context), m_nullCondition(false), m_failRelation(false), m_negations(0),
          m_cancelAtNegation(0)
    {
    }

    // The new node is returned as a raw pointer that the caller must own. It carries the literal's
    // log text, which lets a test match a built node with the literal it came from.
    ETValueExpr* MaterializeLiteral(AELiteral* in_node) override
    {
        return new TestValue(in_node->GetLogString().GetAsUTF8());
    }
    // A NULL builds nothing, so lists can meet an element without a node.
    ETValueExpr* MaterializeNull(AENull*) override { return nullptr; }
    // A negation hands its operand's node on, so the walk recurses as deep as the tree is.
    ETValueExpr* MaterializeNegate(AENegate* in_node) override
    {
        // A cancel from another thread, as it would arrive while this level is built.
        if (++m_negations == m_cancelAtNegation)
        {
            // With m_cancelAtNegation at 10 the flag goes up inside the tenth call, before that
            // call descends. The walk then has to notice it on entry to the eleventh level, which
            // leaves m_negations at 10.
            GetExecutorContext()->SetIsCanceled(true);
        }
        // Goes back through the family's entry point and not straight to the operand's own
        // operation, so each level passes the walk's checks for depth and cancellation again.
        return MaterializeValueExpr(in_node->GetOperand());
    }
    AutoPtr<ETBooleanExpr> MaterializeBooleanTrue(AEBooleanTrue*) override
    {
        // An empty pointer stands for an operation that failed to build its condition. Unlike a
        // value, a condition may not be missing, and the entry point has to refuse it.
        if (m_nullCondition)
        {
            return AutoPtr<ETBooleanExpr>();
        }
        return AutoPtr<ETBooleanExpr>(new TestCondition(ET_TRUE, "true"));
    }
    AutoPtr<ETRelationalExpr> MaterializeDummyTable(AEDummyTable*, IPushDownContainer* in_container) override
    {
        // Recorded before the possible throw, so m_containers also counts calls that fail. An
        // empty vector therefore proves that no relation was attempted.
        m_containers.push_back(in_container);
        if (m_failRelation)
        {
            // A plain standard exception and not the engine's own type, so the clean-up after a
            // failure is shown not to depend on ErrorException.
            throw std::runtime_error("relation");
        }
        return AutoPtr<ETRelationalExpr>(new TestRelation({1}, "dummy"));
    }

    // Makes conditions come back empty; may be switched between calls on the same materializer.
    bool m_nullCondition;
    bool m_failRelation;
    // Counts the negations entered, including the one that raises the cancel.
    int m_negations;
    // The value of m_negations at which the cancel is raised; 0 for none.
    int m_cancelAtNegation;
    // The container each dummy table was given, in call order, null included. The pointers are
    // kept for comparing addresses and are neither owned nor dereferenced here.
    std::vector<IPushDownContainer*> m_containers;
};

// Returned as an AutoPtr; tests that need shared ownership detach it into a SharedPtr.
AutoPtr<AELiteral> MakeLiteral(const char* in_text)
{
    return AutoPtr<AELiteral>(new AELiteral(PS_LT_USINT, varav_wstring(in_text), false, true));
}

// Gives each test a fresh executor context and a leak check. The count of live test nodes is taken
// before the test body and compared after it, so whatever a test builds, also on a path that
// throws, has to be released by the end of the body.
struct ContextFixture : public ::testing::Test
{
    // Neither a data engine context nor the second argument is supplied, so the tests run with the
    // engine's built-in behaviour.
    ContextFixture()
        : m_context(SharedPtr<DSIExtDataEngineContext>(), nullptr), m_liveAtStart(LiveTestNodes())
    {
    }
    // Runs after the body's locals are gone, so nodes still held by a test's own pointers are not
    // reported. EXPECT is needed here because ASSERT returns from the function, which a destructor
    // does not allow.
    ~ContextFixture() override { EXPECT_EQ(m_liveAtStart, LiveTestNodes()); }

    DSIExtExecutorContext m_context;
    int m_liveAtStart;
};

// Turns the outcome of a call into one string to compare: the message key of an ErrorException,
// the what() text of another standard exception, or "" when nothing was thrown. A test expecting a
// key thus also fails when the call simply succeeds. Exceptions of other types pass through.
std::string KeyOf(const std::function<void()>& in_call)
{
    try
    {
        in_call();
    }
    catch (const Support::ErrorException& e)
    {
        // Caught ahead of std::exception so that the engine's key is reported, not a general text.
        return e.GetMessageKeyOrText().GetAsUTF8();
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    return "";
}

TEST(ETMaterializerTest, ANullExecutorContextIsRefused)
{
    // The constructor itself has to throw, so there is no materializer to use afterwards and no
    // fixture is needed.
    EXPECT_EQ("InvalidArgument", KeyOf([] { TestMaterializer materializer(nullptr); }));
}

using ETMaterializerWalkTest = ContextFixture;

TEST_F(ETMaterializerWalkTest, WithoutABehaviourProviderTheBuiltInNodesServe)
{
    TestMaterializer materializer(&m_context);
    // With no provider in the context the factory is null, so code that uses it must be ready for
    // that.
    EXPECT_EQ(nullptr, materializer.GetFunctorFactory());
    EXPECT_EQ(&m_context, materializer.GetExecutorContext());
}

TEST_F(ETMaterializerWalkTest, AValueNodeIsLinkedToTheNodeBuiltForIt)
{
    TestMaterializer materializer(&m_context);
    AutoPtr<AELiteral> literal = MakeLiteral("7");
    // The entry point hands over a raw pointer, and wrapping it at once makes this test its owner.
    // The literal keeps a link to the same node, which is what the comparison below reads.
    SharedPtr<ETValueExpr> node(materializer.MaterializeValueExpr(literal.Get()));
    ASSERT_FALSE(node.IsNull());
    EXPECT_EQ(node.Get(), literal->GetMaterializedExpr());

    // An operation that builds nothing gives nothing, and links nothing.
    AENull null;
    EXPECT_EQ(nullptr, materializer.MaterializeValueExpr(&null));
    EXPECT_EQ(nullptr, null.GetMaterializedExpr());
}

TEST_F(ETMaterializerWalkTest, NullNodesAreRefusedByEveryFamily)
{
    TestMaterializer materializer(&m_context);
    EXPECT_EQ("InvalidArgument", KeyOf([&] { materializer.MaterializeValueExpr(nullptr); }));
    EXPECT_EQ("InvalidArgument", KeyOf([&] { materializer.MaterializeBooleanExpr(nullptr); }));
    EXPECT_EQ("InvalidArgument", KeyOf([&] { materializer.MaterializeRelationalExpr(nullptr, nullptr); }));
    EXPECT_EQ("InvalidArgument", KeyOf([&] { materializer.MaterializeValueList(nullptr); }));
    EXPECT_EQ("InvalidArgument", KeyOf([&] { materializer.Materialize(nullptr); }));
    // The refused null statement must not leave a record behind, or the next Materialize on this
    // context would be refused too.
    EXPECT_EQ(nullptr, m_context.GetCurrentlyMaterializingStatement());
}

TEST_F(ETMaterializerWalkTest, AConditionIsLinkedAndAMissingOneIsRefused)
{
    TestMaterializer materializer(&m_context);
    AEBooleanTrue condition;
    AutoPtr<ETBooleanExpr> node = materializer.MaterializeBooleanExpr(&condition);
    ASSERT_FALSE(node.IsNull());
    EXPECT_EQ(node.Get(), condition.GetMaterializedExpr());

    // The same materializer now builds nothing for a condition. A second condition node is used
    // because the first already carries a link, which would hide whether the refused call set one.
    materializer.m_nullCondition = true;
    AEBooleanTrue other;
    EXPECT_EQ("InvalidArgument", KeyOf([&] { materializer.MaterializeBooleanExpr(&other); }));
    EXPECT_EQ(nullptr, other.GetMaterializedExpr());
}

TEST_F(ETMaterializerWalkTest, TheContainerReachesTheRelationalOperation)
{
    TestMaterializer materializer(&m_context);
    AEDummyTable table;
    ETPushDownContainer container(nullptr);
    // The table is materialized twice, with and without a container, to show that the pointer
    // arrives unchanged and that null is passed on as null, with no default container put in its
    // place.
    AutoPtr<ETRelationalExpr> withContainer = materializer.MaterializeRelationalExpr(&table, &container);
    AutoPtr<ETRelationalExpr> without = materializer.MaterializeRelationalExpr(&table, nullptr);
    ASSERT_EQ(2u, materializer.m_containers.size());
    EXPECT_EQ(&container, materializer.m_containers[0]);
    EXPECT_EQ(nullptr, materializer.m_containers[1]);
}

TEST_F(ETMaterializerWalkTest, ValueListsKeepTheElementOrder)
{
    TestMaterializer materializer(&m_context);
    AEValueList empty;
    // An empty list is valid input and gives a list node without children, not a null pointer or
    // an error.
    EXPECT_EQ(0u, materializer.MaterializeValueList(&empty)->GetChildCount());

    AEValueList list;
    // The texts have different lengths and values, so a swapped or repeated element shows up in
    // the log text as well.
    const char* const texts[] = {"1", "22", "333"};
    for (const char* text : texts)
    {
        // AddNode takes shared pointers, so the literal is detached from its AutoPtr; without
        // Detach two owners would release it.
        SharedPtr<AEValueExpr> element(MakeLiteral(text).Detach());
        list.AddNode(element);
    }
    AutoPtr<ETValueList> built = materializer.MaterializeValueList(&list);
    ASSERT_EQ(3u, built->GetChildCount());
    for (uint32_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        // Identity shows that the list holds the very node linked to the element. The log text
        // below shows that this node was built from the right literal.
        EXPECT_EQ(list.GetElement(i)->GetMaterializedExpr(), built->GetChild(i));
        EXPECT_EQ(list.GetElement(i)->GetLogString(), built->GetChild(i)->GetLogString());
    }
}

TEST_F(ETMaterializerWalkTest, AListElementWithoutANodeIsRefusedAndTheListReleased)
{
    TestMaterializer materializer(&m_context);
    AEValueList list;
    SharedPtr<AEValueExpr> first(MakeLiteral("1").Detach());
    // The good element comes first on purpose: its node already exists when the second element
    // turns out to have none, so the failure happens with a half-built list to release.
    list.AddNode(first);
    SharedPtr<AEValueExpr> null(new AENull());
    list.AddNode(null);
    EXPECT_EQ("InvalidArgument", KeyOf([&] { materializer.MaterializeValueList(&list); }));
    // The fixture checks that the node built for the first element was released.
}

TEST_F(ETMaterializerWalkTest, AQueryOwnsTheTreeBuiltWithoutAContainerAndClearsTheRecord)
{
    AEQuery query(AutoPtr<AEQueryOperation>(new AEDummyTable()));
    // The second round uses the same query and context. It would be refused with InvalidArgument
    // if the first had left its statement recorded.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        // A new materializer in each round keeps m_containers at one entry, while the context and
        // the query carry over.
        TestMaterializer materializer(&m_context);
        AutoPtr<ETStatement> statement = materializer.Materialize(&query);
        ASSERT_FALSE(statement.IsNull());
        ASSERT_EQ(1u, materializer.m_containers.size());
        // The relation at the top of a statement has nothing above it that could push a filter or
        // a sort down, so it receives null.
        EXPECT_EQ(nullptr, materializer.m_containers[0]);
        ETQuery* built = statement->GetAsQuery();
        ASSERT_NE(nullptr, built);
        EXPECT_EQ("dummy", built->GetRelationalExpr()->GetLogString().GetAsUTF8());
        EXPECT_EQ(nullptr, m_context.GetCurrentlyMaterializingStatement());
    }
}

TEST_F(ETMaterializerWalkTest, AFailedMaterializationClearsTheRecordForTheNextOne)
{
    AEQuery query(AutoPtr<AEQueryOperation>(new AEDummyTable()));
    {
        TestMaterializer materializer(&m_context);
        materializer.m_failRelation = true;
        // The exception leaves from deep inside the walk, after the statement was recorded, so the
        // record has to be cleared while the stack unwinds.
        EXPECT_EQ("relation", KeyOf([&] { materializer.Materialize(&query); }));
        EXPECT_EQ(nullptr, m_context.GetCurrentlyMaterializingStatement());
    }
    // A second materializer on the same context and query must succeed, which shows that the
    // failure left nothing behind in either of them.
    TestMaterializer materializer(&m_context);
    EXPECT_FALSE(materializer.Materialize(&query).IsNull());
}

TEST_F(ETMaterializerWalkTest, AStatementWhileAnotherIsRecordedIsRefusedAndTheRecordKept)
{
    AEQuery first(AutoPtr<AEQueryOperation>(new AEDummyTable()));
    AEQuery second(AutoPtr<AEQueryOperation>(new AEDummyTable()));
    // Set by hand to put the context in the state it has halfway through another statement.
    m_context.SetCurrentlyMaterializingStatement(&first);
    TestMaterializer materializer(&m_context);
    EXPECT_EQ("InvalidArgument", KeyOf([&] { materializer.Materialize(&second); }));
    // The refusal must leave the record of the statement already running alone. A clean-up that
    // reset it on each exit would clear it here.
    EXPECT_EQ(&first, m_context.GetCurrentlyMaterializingStatement());
    EXPECT_TRUE(materializer.m_containers.empty());
    // The context belongs to the fixture and outlives both queries, so the pointer to the local
    // must not stay in it.
    m_context.SetCurrentlyMaterializingStatement(nullptr);
}

// The statement operations refused this round (HYC00), the ones never executed, and the
// definition statements given no statement (InvalidArgument).
struct RefusalCase
{
    const char* m_name;
    // Takes the ETMaterializer interface and not the test class, so the calls go through the base
    // type.
    std::function<void(ETMaterializer&)> m_call;
    const char* m_key;
    // The diagnostic state expected with the key. It is the same in each entry, so the key is what
    // tells the two kinds of refusal apart.
    Support::DiagState m_state;
};

// Each call passes null. The first nine operations object to the missing statement and answer
// InvalidArgument, while the last seven answer InvalidOperation although they too were given null.
// An operation that moves from one group to the other needs its key changed here.
const RefusalCase kRefusals[] = {
    {"insert", [](ETMaterializer& m) { m.MaterializeInsert(nullptr); }, "InvalidArgument",
     Support::DIAG_GENERAL_ERROR},
    {"insert defaults", [](ETMaterializer& m) { m.MaterializeInsertDefaults(nullptr); },
     "InvalidArgument", Support::DIAG_GENERAL_ERROR},
    {"update", [](ETMaterializer& m) { m.MaterializeSearchedUpdate(nullptr); }, "InvalidArgument",
     Support::DIAG_GENERAL_ERROR},
    {"delete", [](ETMaterializer& m) { m.MaterializeSearchedDelete(nullptr); }, "InvalidArgument",
     Support::DIAG_GENERAL_ERROR},
    {"create table", [](ETMaterializer& m) { m.MaterializeCreateTable(nullptr); }, "InvalidArgument",
     Support::DIAG_GENERAL_ERROR},
    {"create index", [](ETMaterializer& m) { m.MaterializeCreateIndex(nullptr); }, "InvalidArgument",
     Support::DIAG_GENERAL_ERROR},
    {"drop table", [](ETMaterializer& m) { m.MaterializeDropTable(nullptr); }, "InvalidArgument",
     Support::DIAG_GENERAL_ERROR},
    {"drop index", [](ETMaterializer& m) { m.MaterializeDropIndex(nullptr); }, "InvalidArgument",
     Support::DIAG_GENERAL_ERROR},
    {"procedure call", [](ETMaterializer& m) { m.MaterializeProcedureCall(nullptr); }, "InvalidArgument",
     Support::DIAG_GENERAL_ERROR},
    {"alter table", [](ETMaterializer& m) { m.MaterializeAlterTable(nullptr); }, "InvalidOperation",
     Support::DIAG_GENERAL_ERROR},
    {"create view", [](ETMaterializer& m) { m.MaterializeCreateView(nullptr); }, "InvalidOperation",
     Support::DIAG_GENERAL_ERROR},
    {"drop view", [](ETMaterializer& m) { m.MaterializeDropView(nullptr); }, "InvalidOperation",
     Support::DIAG_GENERAL_ERROR},
    {"grant", [](ETMaterializer& m) { m.MaterializeGrant(nullptr); }, "InvalidOperation",
     Support::DIAG_GENERAL_ERROR},
    {"revoke", [](ETMaterializer& m) { m.MaterializeRevoke(nullptr); }, "InvalidOperation",
     Support::DIAG_GENERAL_ERROR},
    {"set catalog", [](ETMaterializer& m) { m.MaterializeSetCatalog(nullptr); }, "InvalidOperation",
     Support::DIAG_GENERAL_ERROR},
    {"set schema", [](ETMaterializer& m) { m.MaterializeSetSchema(nullptr); }, "InvalidOperation",
     Support::DIAG_GENERAL_ERROR},
};

TEST_F(ETMaterializerWalkTest, StatementsNotExecutedAreRefused)
{
    TestMaterializer materializer(&m_context);
    for (const RefusalCase& c : kRefusals)
    {
        SCOPED_TRACE(c.m_name);
        // Without this flag a call that returned normally would skip both checks in the handler
        // and pass unnoticed. KeyOf is not enough here because the diagnostic state is compared
        // too.
        bool caught = false;
        try
        {
            c.m_call(materializer);
        }
        catch (const Support::ErrorException& e)
        {
            caught = true;
            EXPECT_EQ(c.m_key, e.GetMessageKeyOrText().GetAsUTF8());
            EXPECT_EQ(c.m_state, e.GetStateKey());
        }
        EXPECT_TRUE(caught);
    }
}

// A cancel (or the time-out that sets the same flag) ends the walk before the next node is
// built, and the relations of a statement built poll the flag as they move, so that a long
// materialization and a long run both stop at it.
TEST_F(ETMaterializerWalkTest, ACancelEndsTheWalkAndTheRelationsBuiltPollIt)
{
    // A literal under a hundred negations, far more levels than the cancel needs, so a walk that
    // ignored the flag would be seen to run on to 100.
    SharedPtr<AEValueExpr> tree(new AELiteral(PS_LT_USINT, varav_wstring("1"), false, true));
    for (int i = 0; i < 100; ++i)
    {
        tree = SharedPtr<AEValueExpr>(new AENegate(tree));
    }
    TestMaterializer materializer(&m_context);
    // Traced: calls 1 to 9 descend, call 10 raises the flag and descends, and the next entry
    // throws. Negations 11 to 100 are never reached.
    materializer.m_cancelAtNegation = 10;
    EXPECT_EQ("OperationCanceled",
              KeyOf([&] { SharedPtr<ETValueExpr>(materializer.MaterializeValueExpr(tree.Get())); }));
    EXPECT_EQ(10, materializer.m_negations);
    // The flag stays set until someone clears it, and the statement below is built on the same
    // context.
    m_context.SetIsCanceled(false);

    AEQuery query(AutoPtr<AEQueryOperation>(new AEDummyTable()));
    AutoPtr<ETStatement> statement = materializer.Materialize(&query);
    ETRelationalExpr* relation = statement->GetAsQuery()->GetRelationalExpr();
    relation->Open(DSI::DSI_FORWARD_ONLY);
    // Raised after the tree was built and opened, so what throws next is the check made by the
    // relation while it moves, not the one in the walk.
    m_context.SetIsCanceled(true);
    EXPECT_EQ("OperationCanceled", KeyOf([&] { relation->Move(ETMoveRequest(DSI::DSI_DIR_NEXT, 1)); }));
    m_context.SetIsCanceled(false);
    // With the flag cleared, the same open relation still delivers a row, so the refused Move
    // neither closed it nor used up its data.
    EXPECT_TRUE(relation->Move(ETMoveRequest(DSI::DSI_DIR_NEXT, 1)));
    relation->Close();
}

TEST_F(ETMaterializerWalkTest, DeepTreesAreMaterializedOrRefusedWith42000OnASmallStack)
{
    struct DepthCase
    {
        uint32_t m_depth;
        // The key expected from the small-stack run, with "" meaning that the tree was
        // materialized.
        const char* m_failure;
        // True where the outcome depends on the size of the stack frames, so that a clean refusal
        // also counts as a pass.
        bool m_mayBeRefused;
    };
    // A tree as deep as the parser lets through materializes (or, where frames are large, as
    // under the sanitizers, is refused cleanly); a far deeper one is refused before the stack
    // runs out.
    const DepthCase cases[] = {{PS_MAX_PARSE_TREE_DEPTH, "", true}, {100000, "StatementNestedTooDeeply", false}};
    for (const DepthCase& c : cases)
    {
        SCOPED_TRACE(c.m_depth);
        SharedPtr<AEValueExpr> tree(new AELiteral(PS_LT_USINT, varav_wstring("1"), false, true));
        // Built in a loop and outside the small stack, so that the depth of the tree strains just
        // the walk under test.
        for (uint32_t i = 0; i < c.m_depth; ++i)
        {
            tree = SharedPtr<AEValueExpr>(new AENegate(tree));
        }
        TestMaterializer materializer(&m_context);
        const std::string failure = AEAlgebraTest::RunAlgebraOnSmallStack(
            [&]
            {
                // The node is owned inside the lambda, so its release takes place on the small
                // stack as well.
                SharedPtr<ETValueExpr> node(materializer.MaterializeValueExpr(tree.Get()));
                EXPECT_FALSE(node.IsNull());
            });
        // The tolerance covers exactly one key and just the case that allows it. A different
        // failure at the parser's depth is still compared with "", and at 100000 levels a run that
        // succeeds fails the test.
        if (!(c.m_mayBeRefused && ("StatementNestedTooDeeply" == failure)))
        {
            EXPECT_EQ(c.m_failure, failure);
        }
        // Releases the deep tree here, on the test's ordinary stack, before the next one is built.
        tree.Clear();
    }
}

} // namespace ETMaterializerTest
} // namespace Tests
} // namespace Varav
