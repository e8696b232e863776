// The procedure node and the call statement: which argument feeds which parameter of the
// procedure with and without a return-value marker and a return value, the results a run
// leaves (cursor types set on result sets only, walked in order, back to the first on reset),
// the refusals without a current result, and the statement's checks of its child.
#include "Executor/ETree/ETTestNodes.h"
#include "Executor/ETree/ETValueTestNodes.h"
#include "Executor/ETree/Relational/ETTestProcedure.h"

#include "DSI/Client/DSIResults.h"
#include "DSI/Client/DSISimpleRowCountResult.h"
#include "SQLEngine/Executor/ETree/Relational/ETProcedure.h"
#include "SQLEngine/Executor/ETree/Statement/ETProcedureCall.h"
#include "SQLEngine/Executor/ETree/Value/ETParameter.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sql.h>

#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace ETProcedureTest
{

using namespace SQLEngine;
using ETTest::ETProcedureTestRows;
using ETTest::ETTestProcedure;
using ETTest::TestValue;
using ETValueTest::CatchETError;
using Support::AutoPtr;
using Support::SharedPtr;
using Support::SqlTypeMetadata;

// Builds the argument list a node takes over. The list gets handles to the same expressions the
// caller holds, so a test can later compare the addresses the node passes on with its own. An
// empty vector gives an empty list, not a null pointer.
AutoPtr<ETValueList> ETProcedureTestArguments(const std::vector<SharedPtr<ETValueExpr>>& in_arguments)
{
    AutoPtr<ETValueList> list(new ETValueList());
    for (const SharedPtr<ETValueExpr>& argument : in_arguments)
    {
        list->AddNode(argument);
    }
    return list;
}

// The procedure's parameter types, as the algebra call keeps them.
struct ETProcedureTestTypes
{
    // Creates one metadata object per SQL type code and records its address at the same index, so
    // entry i of both vectors describes parameter i.
    explicit ETProcedureTestTypes(const std::vector<int16_t>& in_types)
    {
        for (int16_t type : in_types)
        {
            // Detach gives up the factory pointer's ownership, which leaves the unique_ptr as the
            // only owner.
            m_owned.emplace_back(Support::SqlTypeMetadataFactory::GetInstance()
                                     .CreateNewSqlTypeMetadata(type, false)
                                     .Detach());
            // The address is that of the heap object, so it stays valid when m_owned grows and
            // moves its unique_ptrs.
            m_types.push_back(m_owned.back().get());
        }
    }

    // Keeps alive what m_types points to. The tests declare this struct before the node that gets
    // m_types, so it is destroyed after the node.
    std::vector<std::unique_ptr<SqlTypeMetadata>> m_owned;
    std::vector<SqlTypeMetadata*> m_types;
};

// One run of a call: whether the call has a return-value marker (argument 0 then is a marker
// bound for output), whether the procedure has a return value, how many arguments the call
// passes (the marker included), and what the procedure gets: per value its type and the
// argument it reads (-1: none) and whether it takes the default.
struct ETProcedureMappingCase
{
    const char* m_name;
    bool m_hasMarker;
    bool m_procedureReturns;
    int m_arguments;
    // This and the next two vectors are read with one index, so they must have the same length.
    // Their size is also the number of values the procedure is expected to get.
    std::vector<Support::ZOVType> m_types;
    std::vector<int> m_fromArgument;
    std::vector<bool> m_isDefault;
    // Whether the output buffer must read NULL after the open. Without a marker nothing is bound
    // to the buffer, so it keeps its initial non-NULL state and the expected value is false.
    bool m_markerOutputNull;
};

// The procedure's parameters are INTEGER (the return value, when it has one), BIGINT, SMALLINT.
const ETProcedureMappingCase kMappingCases[] = {
    {"marker and return value: the marker receives it through position 0",
     true,
     true,
     3,
     {Support::ZOV_SQL_SINTEGER, Support::ZOV_SQL_SBIGINT, Support::ZOV_SQL_SSMALLINT},
     {0, 1, 2},
     {false, false, false},
     false},
    // Without a return value the marker takes nothing: it is set NULL and the arguments after
    // it feed the procedure's parameters from the first (BIGINT), not from the second.
    {"marker without return value: NULL marker, parameters from the first",
     true,
     false,
     3,
     {Support::ZOV_SQL_SBIGINT, Support::ZOV_SQL_SSMALLINT},
     {1, 2},
     {false, false},
     true},
    {"return value without marker: a value without expression comes first",
     false,
     true,
     2,
     {Support::ZOV_SQL_SINTEGER, Support::ZOV_SQL_SBIGINT, Support::ZOV_SQL_SSMALLINT},
     {-1, 0, 1},
     {true, false, false},
     false},
    {"neither: argument i feeds parameter i",
     false,
     false,
     2,
     {Support::ZOV_SQL_SBIGINT, Support::ZOV_SQL_SSMALLINT},
     {0, 1},
     {false, false},
     false},
};

// Runs each case through a fresh procedure and node, then compares what the procedure was given,
// value by value, with the case's vectors.
TEST(ETProcedureTest, ArgumentsFeedTheParametersWithAndWithoutReturnValue)
{
    for (const ETProcedureMappingCase& c : kMappingCases)
    {
        SCOPED_TRACE(c.m_name);
        std::vector<int16_t> sqlTypes = {SQL_BIGINT, SQL_SMALLINT};
        if (c.m_procedureReturns)
        {
            // The return value's type goes in front, which moves BIGINT and SMALLINT from
            // positions 0 and 1 to 1 and 2.
            sqlTypes.insert(sqlTypes.begin(), SQL_INTEGER);
        }
        ETProcedureTestTypes types(sqlTypes);
        ETTestProcedure procedure(sqlTypes, c.m_procedureReturns);
        procedure.AddResult(new DSI::DSISimpleRowCountResult(4));

        ETDataRequest output(SQL_INTEGER, false);
        // The buffer starts as not NULL, so a NULL seen after the open must have been set by the
        // run.
        output.GetSqlData()->SetNull(false);
        std::vector<SharedPtr<ETValueExpr>> arguments;
        for (int i = 0; i < c.m_arguments; ++i)
        {
            // Only argument 0 can be the marker; the others are test values named by their
            // position. Three arguments with a marker give: marker, a1, a2.
            if (c.m_hasMarker && (0 == i))
            {
                ETParameter* marker = new ETParameter();
                // The marker writes into a buffer owned by the request, which is declared before
                // the node and so outlives it.
                marker->SetOutputData(output.GetSqlData());
                arguments.emplace_back(marker);
            }
            else
            {
                arguments.emplace_back(new TestValue("a" + std::to_string(i)));
            }
        }
        // The local vector keeps its own handles, so the expressions can still be compared by
        // address once the node owns the list.
        ETProcedure node(&procedure, types.m_types, ETProcedureTestArguments(arguments), c.m_hasMarker);
        node.Open(DSI::DSI_FORWARD_ONLY);

        ASSERT_EQ(1, procedure.Runs());
        // Stops the test on a size mismatch, because the loop below indexes the given values.
        ASSERT_EQ(c.m_types.size(), procedure.Given().size());
        for (size_t v = 0; v < c.m_types.size(); ++v)
        {
            SCOPED_TRACE(v);
            EXPECT_EQ(c.m_types[v], procedure.Given()[v].m_valueType);
            // In the case with a return value but no marker, value 0 has -1 and expects no
            // expression, while value 1 has 0 and expects the expression a0.
            ETValueExpr* expected =
                (c.m_fromArgument[v] < 0) ? nullptr : arguments[c.m_fromArgument[v]].Get();
            EXPECT_EQ(expected, procedure.Given()[v].m_expression);
            EXPECT_EQ(c.m_isDefault[v], procedure.Given()[v].m_isDefault);
        }
        EXPECT_EQ(c.m_markerOutputNull, output.GetSqlData()->IsNull());
        // The 4 is the count of the row-count result added above, read through the node as its
        // current result.
        EXPECT_EQ(4u, node.GetRowCount());
    }
}

// The call has no return-value marker here, so the parameter marker is an ordinary argument
// feeding parameter 0, and the flag set on it must show up in the value the procedure gets.
TEST(ETProcedureTest, AMarkerAskingForTheDefaultPassesTheDefaultFlag)
{
    ETProcedureTestTypes types({SQL_INTEGER});
    ETTestProcedure procedure({SQL_INTEGER}, false);
    procedure.AddResult(new DSI::DSISimpleRowCountResult(0));
    ETParameter* marker = new ETParameter();
    marker->SetIsDefaultValue(true);
    ETProcedure node(&procedure, types.m_types, ETProcedureTestArguments({SharedPtr<ETValueExpr>(marker)}),
                     false);
    node.Open(DSI::DSI_FORWARD_ONLY);
    ASSERT_EQ(1u, procedure.Given().size());
    EXPECT_TRUE(procedure.Given()[0].m_isDefault);
}

TEST(ETProcedureTest, OpenSetsCursorTypesOnResultSetsAndStandsOnTheFirstResult)
{
    ETTestProcedure procedure({}, false);
    ETProcedureTestRows* count = new ETProcedureTestRows(7);
    // Turns this result into a row count. It still records the cursor types set on it, so the test
    // can see that none were.
    count->m_type = DSI::DSI_ROW_COUNT;
    ETProcedureTestRows* rows = new ETProcedureTestRows(2);
    // Results are walked in the order they are added, so the row count comes first and the result
    // set second.
    procedure.AddResult(count);
    procedure.AddResult(rows);
    ETProcedure node(&procedure, {}, AutoPtr<ETValueList>(new ETValueList()), false);

    EXPECT_FALSE(node.IsOpen());
    node.Open(DSI::DSI_FORWARD_ONLY);
    // Opening an open node does nothing more: the run count stays at 1 and the result set has a
    // single cursor type recorded.
    node.Open(DSI::DSI_FORWARD_ONLY);
    EXPECT_TRUE(node.IsOpen());
    EXPECT_EQ(1, procedure.Runs());
    // The row count is still the current result at this point, so the open sets cursor types on
    // results ahead of the current one and does not wait for the move to them.
    EXPECT_EQ("0", rows->m_cursorTypes);
    EXPECT_EQ("", count->m_cursorTypes);
    EXPECT_EQ(count, node.GetCurrentResult());
    EXPECT_EQ(7u, node.GetRowCount());

    ASSERT_TRUE(node.MoveToNextResult());
    EXPECT_EQ(rows, node.GetCurrentResult());
    EXPECT_TRUE(node.Move(ETMoveRequest(DSI::DSI_DIR_NEXT, 0)));
    ETDataRequest request(SQL_INTEGER, false);
    EXPECT_FALSE(node.RetrieveData(3, request));
    // The column number reaches the current result unchanged.
    EXPECT_EQ(std::vector<uint16_t>({3}), rows->m_retrieved);
    EXPECT_TRUE(node.Move(ETMoveRequest(DSI::DSI_DIR_NEXT, 0)));
    // The result set has two rows, so the third move is the first to fail.
    EXPECT_FALSE(node.Move(ETMoveRequest(DSI::DSI_DIR_NEXT, 0)));

    // Past the last result there is none: moves and reads are refused, counts are logic errors.
    EXPECT_FALSE(node.MoveToNextResult());
    EXPECT_EQ("InvalidOperation",
              CatchETError([&] { node.Move(ETMoveRequest(DSI::DSI_DIR_NEXT, 0)); }).m_key);
    EXPECT_EQ("InvalidOperation", CatchETError([&] { node.RetrieveData(0, request); }).m_key);
    EXPECT_EQ("LogicError", CatchETError([&] { node.GetRowCount(); }).m_key);
    EXPECT_EQ("LogicError", CatchETError([&] { node.GetColumnCount(); }).m_key);
    EXPECT_EQ("LogicError", CatchETError([&] { node.GetDataNeeded(0); }).m_key);
    EXPECT_EQ("LogicError", CatchETError([&] { node.GetCurrentResult(); }).m_key);

    // Reset goes back to the first result without running the procedure again.
    node.Reset();
    // The node had walked past its last result, and the reset makes the first one current again.
    EXPECT_EQ(count, node.GetCurrentResult());
    EXPECT_EQ(1, procedure.Runs());

    node.Close();
    EXPECT_FALSE(node.IsOpen());
    EXPECT_EQ(1, procedure.Closes());
    node.Close();
    // Closing a closed node does not reach the procedure a second time.
    EXPECT_EQ(1, procedure.Closes());

    // Every open runs the procedure again and stands on its first result.
    node.Open(DSI::DSI_FORWARD_ONLY);
    EXPECT_EQ(2, procedure.Runs());
    EXPECT_EQ(count, node.GetCurrentResult());
}

// An exception from the procedure leaves the open unchanged in type, and the node must neither
// count as open nor offer a current result, although the procedure has one to give.
TEST(ETProcedureTest, AFailedRunLeavesTheNodeClosed)
{
    ETTestProcedure procedure({}, false);
    procedure.AddResult(new DSI::DSISimpleRowCountResult(0));
    procedure.FailWith("refused");
    ETProcedure node(&procedure, {}, AutoPtr<ETValueList>(new ETValueList()), false);
    EXPECT_THROW(node.Open(DSI::DSI_FORWARD_ONLY), std::runtime_error);
    EXPECT_FALSE(node.IsOpen());
    EXPECT_EQ("LogicError", CatchETError([&] { node.GetCurrentResult(); }).m_key);
}

// A null procedure and a null argument list are refused by the constructor, while an empty list is
// accepted. The log text is the qualified procedure name.
TEST(ETProcedureTest, ConstructionChecksAndLogText)
{
    ETTestProcedure procedure({}, false);
    EXPECT_EQ("InvalidArgument",
              CatchETError([&] { ETProcedure(nullptr, {}, AutoPtr<ETValueList>(new ETValueList()), false); })
                  .m_key);
    EXPECT_EQ("InvalidArgument",
              CatchETError([&] { ETProcedure(&procedure, {}, AutoPtr<ETValueList>(), false); }).m_key);

    struct NameCase
    {
        const char* m_catalog;
        const char* m_schema;
        const char* m_text;
    };
    // An empty catalog or schema is left out together with its dot: catalog C with no schema gives
    // C.P, not C..P.
    const NameCase kNames[] = {
        {"", "", "ETProcedure: P"},
        {"", "S", "ETProcedure: S.P"},
        {"C", "", "ETProcedure: C.P"},
        {"C", "S", "ETProcedure: C.S.P"},
    };
    for (const NameCase& c : kNames)
    {
        ETTestProcedure named({}, false, c.m_catalog, c.m_schema, "P");
        ETProcedure node(&named, {}, AutoPtr<ETValueList>(new ETValueList()), false);
        EXPECT_EQ(c.m_text, node.GetLogString().GetAsUTF8());
        EXPECT_EQ(ET_NT_PROCEDURE, node.GetNodeType());
        EXPECT_FALSE(node.IsOffsetSupported());
        EXPECT_EQ(0u, node.GetBookmarkSize());
        // Answers false, where the relational base's own GotoBookmark throws InvalidOperation.
        EXPECT_FALSE(node.GotoBookmark(nullptr));
    }
}

// The children are the argument expressions themselves, in call order, and an index equal to the
// child count is refused.
TEST(ETProcedureTest, TheNodeIsTheParentOfItsArguments)
{
    ETTestProcedure procedure({SQL_INTEGER, SQL_INTEGER}, false);
    ETProcedureTestTypes types({SQL_INTEGER, SQL_INTEGER});
    SharedPtr<ETValueExpr> first(new TestValue("a"));
    SharedPtr<ETValueExpr> second(new TestValue("b"));
    ETProcedure node(&procedure, types.m_types, ETProcedureTestArguments({first, second}), false);
    ASSERT_EQ(2u, node.GetChildCount());
    EXPECT_EQ(first.Get(), node.GetChild(0));
    EXPECT_EQ(second.Get(), node.GetChild(1));
    EXPECT_EQ("InvalidArgument", CatchETError([&] { node.GetChild(2); }).m_key);
}

// The statement refuses a null child and a relation of another kind, and with a procedure node it
// hands out that same node both as its only child and as its procedure.
TEST(ETProcedureCallTest, TheStatementTakesOnlyAProcedureNode)
{
    EXPECT_EQ("InvalidArgument",
              CatchETError([] { ETProcedureCall call{AutoPtr<ETRelationalExpr>()}; }).m_key);
    const ETValueTest::CaughtETError other =
        CatchETError([] { ETProcedureCall call{AutoPtr<ETRelationalExpr>(new ETTest::TestRelation({1}))}; });
    EXPECT_EQ("InvalidArgument", other.m_key);
    // Parameter 1 names the source of the error, which shows that the statement itself refused the
    // child.
    EXPECT_EQ("ETree/Statement/ETProcedureCall", other.m_params.at(1));

    ETTestProcedure procedure({}, false);
    // The raw pointer is kept only for comparing; the statement built on the next line owns the
    // node. The procedure is declared before the statement and so outlives the node that refers to
    // it.
    ETProcedure* node = new ETProcedure(&procedure, {}, AutoPtr<ETValueList>(new ETValueList()), false);
    ETProcedureCall call{AutoPtr<ETRelationalExpr>(node)};
    EXPECT_EQ(ET_NT_PROCEDURE_CALL, call.GetNodeType());
    EXPECT_EQ("ETProcedureCall", call.GetLogString().GetAsUTF8());
    EXPECT_EQ(1u, call.GetChildCount());
    EXPECT_EQ(node, call.GetChild(0));
    EXPECT_EQ(node, call.GetProcedure());
    EXPECT_EQ(&call, call.GetAsProcedureCall());
    EXPECT_EQ("InvalidArgument", CatchETError([&] { call.GetChild(1); }).m_key);
}

} // namespace ETProcedureTest
} // namespace Tests
} // namespace Varav
