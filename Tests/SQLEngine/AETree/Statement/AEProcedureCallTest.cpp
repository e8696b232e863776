/*
 * Checks the node for a procedure call, built by hand around a procedure of the seeded store. A
 * helper puts the arguments into a value list, hands it to the procedure node and wraps that node
 * in the call statement. One test runs a table of calls through the helper: accepted ones must
 * also validate, and rejected ones must throw while being built. The other looks at casts,
 * ownership and cloning.
 */
#include "AETree/AETestPaths.h"
#include "AETree/Statement/AEDmlTestSupport.h"

#include "SQLEngine/AETree/Relational/AEProcedure.h"
#include "SQLEngine/AETree/Statement/AEProcedureCall.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEDmlTest
{
namespace
{

using SQLEngine::AEProcedure;
using SQLEngine::AEProcedureCall;
using SQLEngine::AEValueExpr;

const std::string kCallSeed = std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed";

SharedPtr<AEValueExpr> CallMarker(DmlStore& io_store, uint16_t in_index)
{
    return SharedPtr<AEValueExpr>(new SQLEngine::AEParameter(in_index, false, io_store.GetContext()));
}

// DEFAULT as an argument: a placeholder asking for the parameter's default value.
SharedPtr<AEValueExpr> CallDefault(DmlStore& io_store)
{
    // Differs from a marker in both the reserved index and the flag. It takes no marker number, so
    // markers that follow a DEFAULT still start at 1.
    return SharedPtr<AEValueExpr>(new SQLEngine::AEParameter(SQLEngine::AE_STATIC_DEFAULT_PARAMETER_INDEX,
                                                             true, io_store.GetContext()));
}

// {[? =] CALL schema.name(arguments)}, as the statement builder wraps the procedure it built.
AutoPtr<AEProcedureCall> BuildCall(DmlStore& io_store, const char* in_schema, const char* in_name,
                                   std::vector<SharedPtr<AEValueExpr>> in_arguments, bool in_hasReturnValue)
{
    // Stays null for a call with neither arguments nor a return value, such as SALES.RESET, so the
    // procedure is given no list at all instead of an empty one.
    AutoPtr<SQLEngine::AEValueList> arguments;
    // A return value forces a list because the marker that receives it travels as the first entry,
    // ahead of the real arguments.
    if (in_hasReturnValue || !in_arguments.empty())
    {
        arguments = ValuesOf(std::move(in_arguments));
    }
    // The procedure node takes the list and the call takes the procedure. Bad arguments surface as
    // an exception from this expression, so callers never see a half-built call.
    return AutoPtr<AEProcedureCall>(new AEProcedureCall(AutoPtr<AEProcedure>(
        new AEProcedure(io_store.Procedure(in_schema, in_name), std::move(arguments), in_hasReturnValue))));
}

// The call is checked against the procedure's parameters: how many, and where DEFAULT may stand.
TEST(AEProcedureCallTest, ArgumentsAreCheckedAgainstTheProcedureParameters)
{
    struct Case
    {
        const char* m_sql;
        const char* m_schema;
        const char* m_name;
        // A function, since markers and DEFAULT need the store's context and each build gives its
        // arguments away.
        std::function<std::vector<SharedPtr<AEValueExpr>>(DmlStore&)> m_arguments;
        bool m_hasReturnValue;
        // Empty when the call is accepted.
        const char* m_key;
        // For a wrong count these are the procedure's name, the number it declares and the number
        // given: {"SPLIT_NAME", "4", "1"}.
        std::vector<std::string> m_params;
        const char* m_state;
    };
    typedef std::vector<SharedPtr<AEValueExpr>> Arguments;
    const Case kCases[] = {
        {"{CALL SALES.RESET}", "SALES", "RESET", [](DmlStore&) { return Arguments(); }, false, "", {}, ""},
        {"{CALL STORE.LIST_DEPTS(DEFAULT)}",
         "STORE",
         "LIST_DEPTS",
         [](DmlStore& io_store) { return Arguments{CallDefault(io_store)}; },
         false,
         "",
         {},
         ""},
        {"{CALL STORE.LIST_DEPTS(100)}",
         "STORE",
         "LIST_DEPTS",
         [](DmlStore&) { return Arguments{DmlInteger("100")}; },
         false,
         "",
         {},
         ""},
        {"{? = CALL STORE.ADD_ONE(?)}",
         "STORE",
         "ADD_ONE",
         [](DmlStore& io_store) {
             // Two markers for one argument in parentheses: the first belongs to the "? =" in
             // front and the second is the argument itself.
             return Arguments{CallMarker(io_store, 1), CallMarker(io_store, 2)};
         },
         true,
         "",
         {},
         ""},
        {"{CALL STORE.SPLIT_NAME('a b', ?, ?, DEFAULT)}",
         "STORE",
         "SPLIT_NAME",
         [](DmlStore& io_store)
         {
             // The last of the four parameters has a default, so DEFAULT may stand there; the
             // first one has none, as the final case shows.
             return Arguments{DmlString("a b"), CallMarker(io_store, 1), CallMarker(io_store, 2),
                              CallDefault(io_store)};
         },
         false,
         "",
         {},
         ""},
        // Too few and too many.
        {"{CALL STORE.SPLIT_NAME('a b')}",
         "STORE",
         "SPLIT_NAME",
         [](DmlStore&) { return Arguments{DmlString("a b")}; },
         false,
         "InvalidNumberProcedureParameters",
         {"SPLIT_NAME", "4", "1"},
         "42000"},
        {"{CALL STORE.LIST_DEPTS(1, 2)}",
         "STORE",
         "LIST_DEPTS",
         [](DmlStore&) {
             return Arguments{DmlInteger("1"), DmlInteger("2")};
         },
         false,
         "InvalidNumberProcedureParameters",
         {"LIST_DEPTS", "1", "2"},
         "42000"},
        // DEFAULT for a parameter without a default.
        {"{CALL STORE.SPLIT_NAME(DEFAULT, ?, ?, ' ')}",
         "STORE",
         "SPLIT_NAME",
         [](DmlStore& io_store)
         {
             // All four arguments are present, so the count check passes and only the placement of
             // DEFAULT can fail. The parameter "1" is its position, counted from one.
             return Arguments{CallDefault(io_store), CallMarker(io_store, 1), CallMarker(io_store, 2),
                              DmlString(" ")};
         },
         false,
         "DefaultSpecForNonDefaultParam",
         {"1"},
         "07S01"},
    };
    DmlStore store(kCallSeed);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        // Shared by both outcomes, so accepted and rejected calls are built in exactly the same
        // way.
        auto build = [&]
        { return BuildCall(store, c.m_schema, c.m_name, c.m_arguments(store), c.m_hasReturnValue); };
        // Reads the first character, so each case must supply a string here and never null.
        if (0 == *c.m_key)
        {
            AutoPtr<AEProcedureCall> call = build();
            call->Validate();
            continue;
        }
        const AEAlgebraTest::CaughtAlgebraError caught = AEAlgebraTest::CatchAlgebraError([&] { build(); });
        EXPECT_EQ(c.m_key, caught.m_key);
        EXPECT_EQ(c.m_params, caught.m_params);
        EXPECT_EQ(c.m_state, caught.m_sqlState);
    }
}

// A procedure call is a statement answering its own cast; no statement is a procedure.
TEST(AEProcedureCallTest, ACallIsAStatementOverItsProcedure)
{
    DmlStore store(kCallSeed);
    AutoPtr<AEProcedureCall> call = BuildCall(store, "STORE", "LIST_DEPTS", {DmlInteger("5")}, false);
    EXPECT_EQ(call.Get(), call->GetAsProcedureCall());
    const AEProcedureCall* constCall = call.Get();
    EXPECT_EQ(constCall, constCall->GetAsProcedureCall());
    EXPECT_EQ(call.Get(), call->GetAsStatement());
    // Although the call wraps a procedure, it does not pass for one: the cast throws, and the
    // procedure is reached through its accessor or as child 0.
    EXPECT_THROW(call->GetAsProcedure(), SQLEngine::SEInvalidOperationException);
    EXPECT_THROW(call->GetAsInsert(), SQLEngine::SEInvalidOperationException);
    EXPECT_EQ(1u, call->GetChildCount());
    EXPECT_EQ(call->GetProcedure(), call->GetChild(0));
    EXPECT_EQ(call.Get(), call->GetProcedure()->GetParent());
    EXPECT_THROW(call->GetChild(1), SQLEngine::SEInvalidArgumentException);
    EXPECT_EQ("AEProcedureCall", call->GetLogString().GetAsUTF8());
    EXPECT_EQ(SQLEngine::AE_NT_PROCEDURE_CALL, call->GetNodeType());
    EXPECT_THROW(AEProcedureCall(AutoPtr<AEProcedure>()), SQLEngine::SEInvalidArgumentException);

    AutoPtr<SQLEngine::AENode> clone(call->Clone());
    // Released before the copy is examined, so the copy cannot lean on the original's procedure or
    // arguments.
    call.Clear();
    // static_cast checks nothing at run time, so the node type is asserted before the procedure is
    // touched. A mismatch stops the test there.
    AEProcedureCall* copy = static_cast<AEProcedureCall*>(clone->GetAsStatement());
    ASSERT_EQ(SQLEngine::AE_NT_PROCEDURE_CALL, copy->GetNodeType());
    EXPECT_EQ(copy, copy->GetProcedure()->GetParent());
    // Asserted, not merely expected, because the next step reads element 0 of the argument list.
    ASSERT_TRUE(copy->GetProcedure()->HasArguments());
    EXPECT_EQ(
        "5",
        copy->GetProcedure()->GetArguments()->GetElement(0)->GetAsLiteral()->GetLiteralValue().GetAsUTF8());
}

} // namespace
} // namespace AEDmlTest
} // namespace Tests
} // namespace Varav
