// The procedure-call factory as the query executor drives it: row counts per set or summed,
// one result set per set read in set order, a procedure whose kind of result changes between
// sets or while it runs refused with InvalidArgument naming it (the sets before it kept), the
// protocol refusals, and the procedure result's forwarding.
#include "Executor/ETQueryHarness.h"
#include "Executor/ETree/ETValueTestNodes.h"
#include "Executor/ETree/Relational/ETTestProcedure.h"

#include "DSI/Client/DSIResults.h"
#include "DSI/Client/DSISimpleRowCountResult.h"
#include "DSI/Client/IResult.h"
#include "DSI/Client/IResults.h"
#include "SQLEngine/AETree/Relational/AEProcedure.h"
#include "SQLEngine/AETree/Statement/AEProcedureCall.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/DSIExtQueryExecutor.h"
#include "SQLEngine/Executor/ETree/ETProcedureResult.h"
#include "SQLEngine/Executor/ETree/ETProcedureResultFactory.h"
#include "SQLEngine/Executor/ETree/Relational/ETProcedure.h"
#include "SQLEngine/Executor/ETree/Statement/ETProcedureCall.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace ETProcedureResultFactoryTest
{

using namespace SQLEngine;
using ETTest::ETProcedureTestRows;
using ETTest::ETTestProcedure;
using ETValueTest::CatchETError;
using Support::AutoPtr;
using Support::SharedPtr;

// "ok", or "STATE KEY first-param".
std::string Outcome(const std::function<void()>& in_call)
{
    const ETValueTest::CaughtETError caught = CatchETError(in_call);
    if (!caught.m_thrown)
    {
        return "ok";
    }
    return caught.m_sqlState + " " + caught.m_key +
           (caught.m_params.empty() ? "" : " " + caught.m_params.front());
}

// Each result: its row count ("-1" when unknown) for a row count, "rows" for a result set.
std::string Kinds(DSI::IResults& io_results)
{
    std::string text;
    io_results.Reset();
    for (DSI::IResult* result = io_results.GetCurrentResult(); nullptr != result;
         result = io_results.Next() ? io_results.GetCurrentResult() : nullptr)
    {
        if (DSI::DSI_RESULT_SET == result->GetResultType())
        {
            text += "rows ";
        }
        else
        {
            text += (result->HasRowCount() ? std::to_string(result->GetRowCount()) : std::string("-1")) + " ";
        }
    }
    return text;
}

ETQueryParameter Param(int16_t in_sqlType, const std::string& in_text)
{
    ETQueryParameter parameter;
    parameter.m_sqlType = in_sqlType;
    parameter.m_text = in_text;
    return parameter;
}

// The store's procedures, called through the whole engine. STORE.ADD_ONE counts as many rows as
// its argument; STORE.LIST_DEPTS gives its two rows.
TEST(ETProcedureResultFactoryRunTest, RowCountsPerSetOrSummed)
{
    struct Case
    {
        uint32_t m_rowCounts;
        const char* m_counts;
    };
    const Case kCases[] = {{1, "1 2 3 "}, {2, "6 "}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_rowCounts);
        ETQueryHarness harness;
        harness.SetConnectionProperty(DSI::DSI_CONN_PARAM_ARRAY_ROW_COUNTS, c.m_rowCounts);
        harness.Prepare("{call STORE.ADD_ONE(?)}");
        const ETQueryOutcome outcome = harness.Execute(
            {{Param(SQL_INTEGER, "1")}, {Param(SQL_INTEGER, "2")}, {Param(SQL_INTEGER, "3")}});
        ASSERT_FALSE(outcome.m_isError) << outcome.Text();
        EXPECT_TRUE(outcome.m_posted.empty());
        EXPECT_EQ(c.m_counts, Kinds(*harness.Executor()->GetResults()));
    }
}

TEST(ETProcedureResultFactoryRunTest, CallsWithLiteralsAndResultSets)
{
    struct Case
    {
        const char* m_sql;
        std::vector<ETQueryParameterSet> m_sets;
        const char* m_kinds;
        const char* m_rows;
    };
    const Case kCases[] = {
        // The literal feeds X, the procedure's return value is not bound.
        {"{call STORE.ADD_ONE(4)}", {}, "4 ", ""},
        {"{call STORE.ADD_ONE(?)}", {{Param(SQL_VARCHAR, "12")}}, "12 ", ""},
        {"{call STORE.LIST_DEPTS(1)}", {}, "rows ", "10|Sales\n20|Research\n"},
        {"{call STORE.LIST_DEPTS(?)}",
         {{Param(SQL_DECIMAL, "1")}, {Param(SQL_DECIMAL, "2")}},
         "rows rows ",
         "10|Sales\n20|Research\n--\n10|Sales\n20|Research\n"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        ETQueryHarness harness;
        ETQueryOutcome outcome;
        ASSERT_EQ("ok", Outcome(
                            [&]
                            {
                                harness.Prepare(c.m_sql);
                                outcome = harness.Execute(c.m_sets);
                            }));
        ASSERT_FALSE(outcome.m_isError) << outcome.Text();
        EXPECT_EQ(c.m_rows, outcome.Text());
        EXPECT_EQ(c.m_kinds, Kinds(*harness.Executor()->GetResults()));
    }
}

// Factories over a test procedure without parameters, with the executor context of a prepared
// query.
class ETProcedureResultFactoryTest : public ::testing::Test
{
protected:
    ETProcedureResultFactoryTest()
    {
        m_harness.Prepare("SELECT ID FROM STORE.PEOPLE");
        m_context = m_harness.Executor()->GetContext();
    }

    // A call of a new procedure whose one result is in_result (taken over).
    AEProcedureCall* Call(DSI::IResult* in_result)
    {
        m_procedure = new ETTestProcedure({}, false, "", "S", "FLIPPER");
        m_procedure->AddResult(in_result);
        AutoPtr<AEProcedure> procedure(
            new AEProcedure(SharedPtr<DSIExtProcedure>(m_procedure), AutoPtr<AEValueList>(), false));
        m_calls.emplace_back(new AEProcedureCall(std::move(procedure)));
        return m_calls.back().get();
    }

    std::string Execute(ETProcedureResultFactory& io_factory)
    {
        std::vector<DSI::IParameterSource*> none;
        return Outcome([&] { io_factory.ExecuteCurrentParameterSet(none, none, nullptr); });
    }

    ETQueryHarness m_harness;
    DSIExtExecutorContext* m_context = nullptr;
    ETTestProcedure* m_procedure = nullptr;
    std::vector<std::unique_ptr<AEProcedureCall>> m_calls;
};

TEST_F(ETProcedureResultFactoryTest, ProtocolRefusals)
{
    ETProcedureResultFactory factory(Call(new DSI::DSISimpleRowCountResult(5)), m_context);
    EXPECT_EQ("HY000 InvalidArgument Reset", Outcome([&] { factory.Reset(0, false); }));
    EXPECT_EQ("HY000 InvalidOperation ExecuteCurrentParameterSet", Execute(factory));
    EXPECT_EQ("HY000 InvalidOperation GetResults", Outcome([&] { factory.GetResults(); }));
    EXPECT_EQ("HY000 InvalidOperation GetETreeLog", Outcome([&] { factory.GetETreeLog(); }));
    EXPECT_EQ("HY000 InvalidArgument ETProcedureResultFactory",
              Outcome([&] { ETProcedureResultFactory(nullptr, m_context); }));

    factory.Reset(1, false);
    EXPECT_EQ("ok", Execute(factory));
    // Every set has run.
    EXPECT_EQ("HY000 InvalidOperation ExecuteCurrentParameterSet", Execute(factory));
    EXPECT_EQ(1, m_procedure->Runs());
    AutoPtr<DSI::IResults> results = factory.GetResults();
    EXPECT_EQ("5 ", Kinds(*results));
    EXPECT_EQ("HY000 InvalidOperation GetResults", Outcome([&] { factory.GetResults(); }));
    EXPECT_EQ("ETProcedureCall\n    ETProcedure: S.FLIPPER", factory.GetETreeLog().GetAsUTF8());

    // Reset drops results not taken.
    factory.Reset(2, false);
    EXPECT_EQ("ok", Execute(factory));
    factory.Reset(1, false);
    EXPECT_EQ("HY000 InvalidOperation GetResults", Outcome([&] { factory.GetResults(); }));
}

TEST_F(ETProcedureResultFactoryTest, EachSetRunsItsOwnTree)
{
    ETProcedureResultFactory factory(Call(new DSI::DSISimpleRowCountResult(2)), m_context, false, false);
    factory.Reset(3, false);
    for (int set = 0; set < 3; ++set)
    {
        EXPECT_EQ("ok", Execute(factory));
    }
    EXPECT_EQ(3, m_procedure->Runs());
    AutoPtr<DSI::IResults> results = factory.GetResults();
    EXPECT_EQ("2 2 2 ", Kinds(*results));

    ETProcedureResultFactory summed(Call(new DSI::DSISimpleRowCountResult(2)), m_context, true, false);
    summed.Reset(3, false);
    for (int set = 0; set < 3; ++set)
    {
        EXPECT_EQ("ok", Execute(summed));
    }
    EXPECT_EQ("6 ", Kinds(*summed.GetResults()));
}

// Every set of one execution must give the kind of result the first gave, and a run must leave
// the kind the procedure reported before it: otherwise the results would be read as what they
// are not. The refusal names the procedure; the sets before it stay.
TEST_F(ETProcedureResultFactoryTest, AResultKindThatChangesIsRefusedNamingTheProcedure)
{
    ETProcedureTestRows* result = new ETProcedureTestRows(3);
    result->m_type = DSI::DSI_ROW_COUNT;
    ETProcedureResultFactory factory(Call(result), m_context);
    factory.Reset(3, false);
    EXPECT_EQ("ok", Execute(factory));
    // Between the sets the procedure turned into one that gives rows.
    result->m_type = DSI::DSI_RESULT_SET;
    const ETValueTest::CaughtETError between = CatchETError(
        [&]
        {
            std::vector<DSI::IParameterSource*> none;
            factory.ExecuteCurrentParameterSet(none, none, nullptr);
        });
    EXPECT_EQ("HY000", between.m_sqlState);
    EXPECT_EQ("InvalidArgument", between.m_key);
    ASSERT_FALSE(between.m_params.empty());
    EXPECT_EQ("FLIPPER", between.m_params[0]);
    EXPECT_EQ(1, m_procedure->Runs());
    EXPECT_EQ("3 ", Kinds(*factory.GetResults()));

    // A run that turns a row count into rows.
    ETProcedureTestRows* turning = new ETProcedureTestRows(3);
    turning->m_type = DSI::DSI_ROW_COUNT;
    ETProcedureResultFactory during(Call(turning), m_context);
    m_procedure->m_onRun = [turning] { turning->m_type = DSI::DSI_RESULT_SET; };
    during.Reset(1, false);
    EXPECT_EQ("HY000 InvalidArgument FLIPPER", Execute(during));
    // The failed set added nothing.
    EXPECT_EQ("", Kinds(*during.GetResults()));
    // And one that turns rows into a row count.
    ETProcedureTestRows* back = new ETProcedureTestRows(3);
    ETProcedureResultFactory reverse(Call(back), m_context);
    m_procedure->m_onRun = [back] { back->m_type = DSI::DSI_ROW_COUNT; };
    reverse.Reset(1, false);
    EXPECT_EQ("HY000 InvalidArgument FLIPPER", Execute(reverse));
}

// A procedure whose results stand past their last one reports no current result: refused the
// same way, not read through a null result.
TEST_F(ETProcedureResultFactoryTest, AProcedureWithoutCurrentResultIsRefusedNamingIt)
{
    ETProcedureResultFactory factory(Call(new DSI::DSISimpleRowCountResult(1)), m_context);
    factory.Reset(1, false);
    m_procedure->GetResults()->Reset();
    m_procedure->GetResults()->Next();
    ASSERT_EQ(nullptr, m_procedure->GetResults()->GetCurrentResult());
    EXPECT_EQ("HY000 InvalidArgument FLIPPER", Execute(factory));
    EXPECT_EQ(0, m_procedure->Runs());
}

TEST_F(ETProcedureResultFactoryTest, ResultSetsComeOnePerSetAndReadTheirOwnRun)
{
    ETProcedureTestRows* rows = new ETProcedureTestRows(2);
    ETProcedureResultFactory factory(Call(rows), m_context);
    factory.Reset(2, false);
    EXPECT_EQ("ok", Execute(factory));
    EXPECT_EQ("ok", Execute(factory));
    EXPECT_EQ(2, m_procedure->Runs());
    AutoPtr<DSI::IResults> results = factory.GetResults();
    ASSERT_EQ(2u, results->GetResultsCount());
    results->Reset();
    for (int set = 0; set < 2; ++set)
    {
        SCOPED_TRACE(set);
        DSI::IResult* result = results->GetCurrentResult();
        ASSERT_NE(nullptr, result);
        EXPECT_EQ(DSI::DSI_RESULT_SET, result->GetResultType());
        // The procedure is shared by the sets' trees: each result runs it again for its set.
        result->SetCursorType(DSI::DSI_FORWARD_ONLY);
        EXPECT_EQ(3 + set, m_procedure->Runs());
        EXPECT_TRUE(result->Move(DSI::DSI_DIR_NEXT, 0));
        EXPECT_TRUE(result->Move(DSI::DSI_DIR_NEXT, 0));
        EXPECT_FALSE(result->Move(DSI::DSI_DIR_NEXT, 0));
        EXPECT_EQ(2u, result->GetRowCount());
        result->CloseCursor();
        results->Next();
    }

    // A single set reads the run the factory made.
    ETProcedureTestRows* once = new ETProcedureTestRows(1);
    ETProcedureResultFactory single(Call(once), m_context);
    single.Reset(1, false);
    EXPECT_EQ("ok", Execute(single));
    AutoPtr<DSI::IResults> alone = single.GetResults();
    alone->Reset();
    alone->GetCurrentResult()->SetCursorType(DSI::DSI_FORWARD_ONLY);
    EXPECT_EQ(1, m_procedure->Runs());
    EXPECT_TRUE(alone->GetCurrentResult()->Move(DSI::DSI_DIR_NEXT, 0));
    EXPECT_FALSE(alone->GetCurrentResult()->Move(DSI::DSI_DIR_NEXT, 0));
}

TEST_F(ETProcedureResultFactoryTest, DescribedBeforeItRuns)
{
    ETProcedureResultFactory counts(Call(new DSI::DSISimpleRowCountResult(5)), m_context);
    AutoPtr<DSI::IResults> described = counts.CreateResultsForMetadata();
    ASSERT_EQ(1u, described->GetResultsCount());
    EXPECT_EQ(DSI::DSI_ROW_COUNT, described->GetCurrentResult()->GetResultType());
    EXPECT_EQ(0, m_procedure->Runs());
}

// The procedure result is a result set whatever the result it forwards to says, and forwards
// reads to it.
TEST(ETProcedureResultTest, AlwaysAResultSetForwardingToTheCurrentResult)
{
    ETTestProcedure* procedure = new ETTestProcedure({}, false);
    SharedPtr<DSIExtProcedure> keep(procedure);
    ETProcedureTestRows* rows = new ETProcedureTestRows(1);
    rows->m_type = DSI::DSI_ROW_COUNT;
    procedure->AddResult(rows);
    ETProcedure* node = new ETProcedure(procedure, {}, AutoPtr<ETValueList>(new ETValueList()), false);
    SharedPtr<ETProcedureCall> call(new ETProcedureCall(AutoPtr<ETRelationalExpr>(node)));
    node->Open(DSI::DSI_FORWARD_ONLY);
    ETProcedureResult result(AutoPtr<AEProcedureCall>(), call);
    EXPECT_EQ(DSI::DSI_RESULT_SET, result.GetResultType());
    EXPECT_EQ(&result, result.GetAsProcedureResult());
    result.SetCursorType(DSI::DSI_FORWARD_ONLY);
    EXPECT_EQ(1, procedure->Runs());
    EXPECT_EQ("0", rows->m_cursorTypes.substr(rows->m_cursorTypes.size() - 1));
    EXPECT_TRUE(result.Move(DSI::DSI_DIR_NEXT, 0));
    ETDataRequest request(SQL_INTEGER, false);
    EXPECT_FALSE(result.RetrieveData(2, request.GetSqlData(), 0, -1));
    EXPECT_EQ(std::vector<uint16_t>({2}), rows->m_retrieved);
    EXPECT_EQ(1u, result.GetRowCount());
    result.CloseCursor();
    EXPECT_FALSE(node->IsOpen());
    // Opened again after a close: the procedure runs again.
    result.SetCursorType(DSI::DSI_FORWARD_ONLY);
    EXPECT_EQ(2, procedure->Runs());
    EXPECT_EQ(
        "InvalidArgument",
        CatchETError([] { ETProcedureResult(AutoPtr<AEProcedureCall>(), SharedPtr<ETProcedureCall>()); })
            .m_key);
}

} // namespace ETProcedureResultFactoryTest
} // namespace Tests
} // namespace Varav
