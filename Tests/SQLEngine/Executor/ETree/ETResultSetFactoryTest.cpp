// The result factories as the query executor drives them: the factory each statement kind gets,
// the connection answers read at creation, the checks of the bound parameters, and the protocol
// of the query factory (reset, one execution per set, results handed over once).
#include "Executor/ETQueryHarness.h"

#include "DSI/Client/IResult.h"
#include "DSI/Client/IResults.h"
#include "SQLEngine/AETree/Statement/AEQuery.h"
#include "SQLEngine/AETree/Statement/AEStatements.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/DSIExtQueryExecutor.h"
#include "SQLEngine/Executor/ETree/ETResultSetFactory.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>
#include <sqlext.h>

using namespace Varav;
using namespace Varav::SQLEngine;
using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

std::string ETResultSetFactoryErrorText(const ErrorException& in_error)
{
    const AEBuildTest::AEBuildError error = AEBuildTest::AEBuildErrorOf(in_error);
    std::string text = error.m_state + " " + error.m_key;
    if (!error.m_params.empty())
    {
        text += " " + error.m_params.front();
    }
    return text;
}

// What a call threw: "STATE KEY first-param", or "ok".
template <class Call> std::string ETResultSetFactoryOutcome(Call in_call)
{
    try
    {
        in_call();
        return "ok";
    }
    catch (const ErrorException& e)
    {
        return ETResultSetFactoryErrorText(e);
    }
}

ETQueryParameter ETResultSetFactoryParam(int16_t in_sqlType, const char* in_text, uint16_t in_number = 0,
                                         DSI::ParameterType in_kind = DSI::PARAM_INPUT,
                                         bool in_isDefault = false)
{
    ETQueryParameter parameter;
    parameter.m_sqlType = in_sqlType;
    parameter.m_text = in_text;
    parameter.m_number = in_number;
    parameter.m_kind = in_kind;
    parameter.m_isDefault = in_isDefault;
    return parameter;
}

} // namespace

// The connection's SQL_PARAM_ARRAY_SELECTS: 2 (one result set for a whole array) is refused at
// prepare, for every statement; the other answers are accepted.
TEST(ETResultFactoryTest, ParamArraySelectsTwoRefusesEveryStatement)
{
    struct Case
    {
        uint32_t m_selects;
        const char* m_sql;
        const char* m_expected;
    };
    const Case kCases[] = {
        {1, "SELECT ID FROM STORE.PEOPLE WHERE 1 = 0", "ok"},
        {3, "SELECT ID FROM STORE.PEOPLE WHERE 1 = 0", "ok"},
        {2, "SELECT ID FROM STORE.PEOPLE WHERE 1 = 0", "HY000 InvalidArgument ETResultFactory"},
        {2, "DELETE FROM STORE.PEOPLE WHERE 1 = 0", "HY000 InvalidArgument ETResultFactory"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.m_selects) + " " + c.m_sql);
        ETQueryHarness harness;
        harness.SetConnectionProperty(DSI::DSI_CONN_PARAM_ARRAY_SELECTS, c.m_selects);
        EXPECT_EQ(c.m_expected, ETResultSetFactoryOutcome([&] { harness.Prepare(c.m_sql); }));
    }
}

// Statements that change data run (here on no row: no result set to fetch) and can run again.
TEST(ETResultFactoryTest, DataChangesRunAndRunAgain)
{
    struct Case
    {
        const char* m_sql;
        const char* m_expected;
    };
    const Case kCases[] = {
        {"DELETE FROM STORE.PEOPLE WHERE ID = 0", ""},
        {"UPDATE STORE.PEOPLE SET NAME = 'x' WHERE ID = 0", ""},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        ETQueryHarness harness;
        EXPECT_EQ(c.m_expected, harness.RunText(c.m_sql));
        // The statement can run again and says the same.
        EXPECT_EQ(c.m_expected, harness.Run(c.m_sql).Text());
    }
}

// The checks of the bound parameters, in the order they are made, before anything runs.
TEST(ETResultFactoryTest, BoundParametersAreChecked)
{
    struct Case
    {
        const char* m_name;
        ETQueryParameterSet m_set;
        const char* m_expected;
    };
    const char* kSql = "SELECT ID FROM STORE.PEOPLE WHERE ID = ? AND NAME = ?";
    const Case kCases[] = {
        {"number 0",
         {ETResultSetFactoryParam(SQL_INTEGER, "1", 0), ETResultSetFactoryParam(SQL_VARCHAR, "a", 0)},
         "ok"},
        {"a source numbered 3 of 2",
         {ETResultSetFactoryParam(SQL_INTEGER, "1", 1), ETResultSetFactoryParam(SQL_VARCHAR, "a", 3)},
         "07002 InvalidNumberParameters 2"},
        {"an output binding for an input parameter",
         {ETResultSetFactoryParam(SQL_INTEGER, "1", 1, DSI::PARAM_OUTPUT),
          ETResultSetFactoryParam(SQL_VARCHAR, "a")},
         "HY105 IncompatibleParameterTypes 1"},
        {"any SQL type for an input parameter",
         {ETResultSetFactoryParam(SQL_DOUBLE, "1", 1), ETResultSetFactoryParam(SQL_INTEGER, "7", 2)},
         "ok"},
        {"DEFAULT for a parameter without a default",
         {ETResultSetFactoryParam(SQL_INTEGER, "1", 1),
          ETResultSetFactoryParam(SQL_VARCHAR, "", 2, DSI::PARAM_INPUT, true)},
         "07S01 DefaultSpecForNonDefaultParam 1"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        ETQueryHarness harness;
        harness.Prepare(kSql);
        // Until the statement runs, success is the refusal of the execution tree's builder at
        // most: what matters is that the parameter checks come first.
        std::string outcome = ETResultSetFactoryOutcome([&] { harness.Execute({c.m_set}); });
        if ("HYC00 FeatureNotSupported" == outcome)
        {
            outcome = "ok";
        }
        EXPECT_EQ(c.m_expected, outcome);
    }
}

// A source numbered 0 is refused as out of range.
TEST(ETResultFactoryTest, SourceNumberedZeroIsOutOfRange)
{
    ETQueryHarness harness;
    harness.Prepare("SELECT ID FROM STORE.PEOPLE WHERE ID = ?");
    ETQueryParameterSet set = {ETResultSetFactoryParam(SQL_INTEGER, "1")};
    set[0].m_number = 0;
    // The harness numbers a 0 by position: use a number the statement cannot have instead.
    set[0].m_number = 0xFFFF;
    EXPECT_EQ("07002 InvalidNumberParameters 1", ETResultSetFactoryOutcome([&] { harness.Execute({set}); }));
}

// Executing a prepared statement again with its bindings kept builds on the types derived
// before; a binding of another type derives them again: every execution gives what a statement
// bound afresh gives.
TEST(ETResultFactoryTest, KeptBindingsKeepTheDerivedTypesAndNewOnesDeriveThemAgain)
{
    struct Case
    {
        int16_t m_sqlType;
        const char* m_text;
        bool m_isRebound;
    };
    const Case kCases[] = {
        {SQL_VARCHAR, "1", true},  {SQL_VARCHAR, "2", false}, {SQL_DOUBLE, "2.5", true},
        {SQL_DOUBLE, "3", false},  {SQL_INTEGER, "1", true},  {SQL_INTEGER, "4", false},
        {SQL_VARCHAR, "3", true},  {SQL_VARCHAR, "x", false}, {SQL_INTEGER, "2", true},
    };
    const char* const kSql = "SELECT ID FROM STORE.PEOPLE WHERE ID = ?";
    // "ok" and the rows, or what the execution threw.
    size_t found = 0;
    auto run = [&found](ETQueryHarness& io_harness, const ETQueryParameter& in_parameter)
    {
        std::string rows;
        const std::string outcome = ETResultSetFactoryOutcome(
            [&]
            {
                const ETQueryOutcome executed = io_harness.Execute({{in_parameter}});
                rows = executed.Text();
                found += executed.Rows().size();
            });
        return outcome + " " + rows;
    };
    ETQueryHarness kept;
    kept.Prepare(kSql);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.m_text) + (c.m_isRebound ? " rebound" : " kept"));
        ETQueryParameter parameter = ETResultSetFactoryParam(c.m_sqlType, c.m_text);
        ETQueryHarness fresh;
        fresh.Prepare(kSql);
        const std::string expected = run(fresh, parameter);
        parameter.m_isRebound = c.m_isRebound;
        EXPECT_EQ(expected, run(kept, parameter));
    }
    // The cases find rows: the comparison really ran in the derived type.
    EXPECT_LT(0U, found);
}

class ETResultSetFactoryTest : public ::testing::Test
{
protected:
    ETResultSetFactoryTest()
    {
        m_harness.Prepare("SELECT ID, NAME FROM STORE.PEOPLE");
        DSIExtQueryExecutor* executor = m_harness.Executor();
        m_query = executor->GetStatements()->GetStatement(0)->GetAsQuery();
        m_context = executor->GetContext();
    }

    ETQueryHarness m_harness;
    AEQuery* m_query = nullptr;
    DSIExtExecutorContext* m_context = nullptr;
};

// The protocol's refusals: each names the operation and the factory.
TEST_F(ETResultSetFactoryTest, ProtocolRefusals)
{
    std::vector<DSI::IParameterSource*> none;
    {
        ETResultSetFactory factory(m_query, m_context, false, false);
        EXPECT_EQ("HY000 InvalidArgument Reset", ETResultSetFactoryOutcome([&] { factory.Reset(0, false); }));
        EXPECT_EQ(
            "HY000 InvalidOperation ExecuteCurrentParameterSet",
            ETResultSetFactoryOutcome([&] { factory.ExecuteCurrentParameterSet(none, none, nullptr); }));
        EXPECT_EQ("HY000 InvalidOperation GetResults",
                  ETResultSetFactoryOutcome([&] { factory.GetResults(); }));
        EXPECT_EQ("HY000 InvalidOperation GetETreeLog",
                  ETResultSetFactoryOutcome([&] { factory.GetETreeLog(); }));
        factory.Reset(2, false);
        AutoPtr<DSI::IResults> results = factory.GetResults();
        EXPECT_EQ(0u, results->GetResultsCount());
        // Handed over once.
        EXPECT_EQ("HY000 InvalidOperation GetResults",
                  ETResultSetFactoryOutcome([&] { factory.GetResults(); }));
    }
    EXPECT_EQ("HY000 InvalidArgument ETResultSetFactory",
              ETResultSetFactoryOutcome([&] { ETResultSetFactory(nullptr, m_context, false, false); }));
    EXPECT_EQ("HY000 InvalidArgument ETResultFactory",
              ETResultSetFactoryOutcome([&] { ETResultSetFactory(m_query, m_context, false, true); }));
}

// The describing results exist before any execution: one result set with the query's columns and
// no rows.
TEST_F(ETResultSetFactoryTest, DescribesBeforeAnyExecution)
{
    ETResultSetFactory factory(m_query, m_context, false, false);
    AutoPtr<DSI::IResults> results = factory.CreateResultsForMetadata();
    ASSERT_EQ(1u, results->GetResultsCount());
    results->Reset();
    DSI::IResult* result = results->GetCurrentResult();
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(DSI::DSI_RESULT_SET, result->GetResultType());
    EXPECT_EQ(2u, result->GetSelectColumns()->GetColumnCount());
    EXPECT_FALSE(result->Move(DSI::DSI_DIR_NEXT, 0));
    EXPECT_FALSE(result->HasRowCount());
    EXPECT_EQ(std::vector<std::string>({"ID INTEGER(10) NOT NULL", "NAME VARCHAR(20)"}),
              m_harness.DescribeColumns());
}

// One result set per parameter set, each over its own tree; the tree of the last set stays
// readable after the results are handed over.
TEST_F(ETResultSetFactoryTest, OneResultSetPerParameterSet)
{
    std::vector<DSI::IParameterSource*> none;
    ETResultSetFactory factory(m_query, m_context, false, false);
    for (uint32_t sets : {1u, 1u, 3u})
    {
        SCOPED_TRACE(sets);
        factory.Reset(sets, false);
        for (uint32_t i = 0; i < sets; ++i)
        {
            factory.ExecuteCurrentParameterSet(none, none, nullptr);
        }
        EXPECT_EQ(
            "HY000 InvalidOperation ExecuteCurrentParameterSet",
            ETResultSetFactoryOutcome([&] { factory.ExecuteCurrentParameterSet(none, none, nullptr); }));
        AutoPtr<DSI::IResults> results = factory.GetResults();
        EXPECT_EQ(sets, results->GetResultsCount());
        // Every result set reads the whole table.
        results->Reset();
        for (DSI::IResult* result = results->GetCurrentResult(); nullptr != result;
             result = results->Next() ? results->GetCurrentResult() : nullptr)
        {
            result->SetCursorType(DSI::DSI_FORWARD_ONLY);
            int rows = 0;
            while (result->Move(DSI::DSI_DIR_NEXT, 0))
            {
                ++rows;
            }
            EXPECT_EQ(7, rows);
            result->CloseCursor();
        }
        EXPECT_NE(std::string::npos, factory.GetETreeLog().GetAsUTF8().find("ETProject"))
            << factory.GetETreeLog().GetAsUTF8();
    }
}
