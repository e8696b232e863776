// The statement time-out: the deadline marks the execution as timed out and cancels it; an
// execution or a fetch that the deadline ends reports HYT00, a cancel from another thread HY008,
// and the statement runs again afterwards.
#include "Executor/ETree/Relational/ETAggregationTestSupport.h"
#include "Executor/ETQueryHarness.h"

#include "DSI/Client/DSIResults.h"
#include "DSI/Client/IResult.h"
#include "DSI/Client/IResults.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/DSIExtQueryExecutor.h"
#include "SQLEngine/DSIExt/DSIExtQueryTimeoutWatcher.h"
#include "SQLEngine/DSIExt/DSIExtQueryTimer.h"
#include "SQLEngine/Executor/ETree/ETCancelCheck.h"
#include "SQLEngine/Executor/ETree/ETResultFactory.h"
#include "SQLEngine/Executor/ETree/ETResultSet.h"
#include "SQLEngine/Executor/ETree/Statement/ETQuery.h"
#include "Support/ErrorException.h"
#include "Support/SQLState.h"
#include "Common/MockWarningListener.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace Varav;
using namespace Varav::SQLEngine;
using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// What the timed factory does at its next execution.
struct TimeoutScript
{
    // Polls the cancel flag for up to 10 seconds, as a long sort would.
    bool m_isLong = false;
    // A result set of 3 rows over the execution (else a row count).
    bool m_hasRows = false;
};

class TimeoutFactory : public ETResultFactory
{
public:
    TimeoutFactory(AEStatement* in_statement, DSIExtExecutorContext* in_context, TimeoutScript& io_script)
        : ETResultFactory(in_statement, in_context), m_script(io_script)
    {
    }

    AutoPtr<DSI::IResults> CreateResultsForMetadata() override
    {
        return AutoPtr<DSI::IResults>(new DSI::DSIResults());
    }

    void ExecuteCurrentParameterSet(std::vector<DSI::IParameterSource*>&,
                                    std::vector<DSI::IParameterSource*>&, PushedParamDataMap*) override
    {
        const std::chrono::steady_clock::time_point end =
            std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_script.m_isLong && (std::chrono::steady_clock::now() < end))
        {
            ETCancelCheck::Check(GetExecutorContext()->IsCanceled());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        m_results = AutoPtr<DSI::DSIResults>(new DSI::DSIResults());
        if (m_script.m_hasRows)
        {
            using ETSortSupport::Cell;
            AutoPtr<ETRelationalExpr> rows(
                new ETAggregationSupport::SortedRows({SQL_INTEGER}, {{Cell(1)}, {Cell(2)}, {Cell(3)}}));
            SharedPtr<ETQuery> query(new ETQuery(std::move(rows)));
            AutoPtr<DSI::DSIResultSetColumns> columns(new DSI::DSIResultSetColumns(true));
            AutoPtr<DSI::IColumns> described = ETSortSupport::Columns({SQL_INTEGER});
            columns->AddColumn(new DSI::DSIResultSetColumn(
                new SqlTypeMetadata(*described->GetColumn(0)->GetMetadata()), new DSI::DSIColumnMetadata()));
            ETResultSet* resultSet = new ETResultSet(std::move(columns), query);
            resultSet->SetExecutorContext(GetExecutorContext());
            m_results->AddResult(resultSet);
        }
    }

    AutoPtr<DSI::IResults> GetResults() override
    {
        return m_results.IsNull() ? AutoPtr<DSI::IResults>(new DSI::DSIResults())
                                  : AutoPtr<DSI::IResults>(m_results.Detach());
    }

private:
    TimeoutScript& m_script;
    AutoPtr<DSI::DSIResults> m_results;
};

class TimeoutExecutor : public DSIExtQueryExecutor
{
public:
    TimeoutExecutor(AutoPtr<AEStatements> in_statements, SharedPtr<DSIExtDataEngineContext> in_context,
                    TimeoutScript& io_script)
        : DSIExtQueryExecutor(std::move(in_statements), in_context, nullptr), m_script(io_script)
    {
    }

protected:
    AutoPtr<ETResultFactory> CreateResultFactory(AEStatement* in_statement) override
    {
        return AutoPtr<ETResultFactory>(new TimeoutFactory(in_statement, GetContext(), m_script));
    }

private:
    TimeoutScript& m_script;
};

class TimeoutEngine : public TestStore::TestStoreSqlDataEngine
{
public:
    TimeoutEngine(DSI::IStatement* in_statement, TimeoutScript& io_script)
        : TestStore::TestStoreSqlDataEngine(in_statement, QueryExecutorTest::LoadExecutorSeed(),
                                            TestStore::TestStoreSwitches(), {}, false,
                                            TestStore::TestStoreTypeInfoFactory()),
          m_script(io_script)
    {
    }

    AutoPtr<DSI::IQueryExecutor> CreateQueryExecutor(AutoPtr<AEStatements> in_statements) override
    {
        AutoPtr<TimeoutExecutor> executor(
            new TimeoutExecutor(std::move(in_statements), GetContext(), m_script));
        executor->PrepareResults();
        executor->EnterCancelForwarder();
        return AutoPtr<DSI::IQueryExecutor>(executor.Detach());
    }

private:
    TimeoutScript& m_script;
};

// "STATE KEY" of what the call threw, or "ok".
template <class Call> std::string TimeoutOutcome(Call in_call)
{
    try
    {
        in_call();
        return "ok";
    }
    catch (const ErrorException& e)
    {
        return std::string(SQLState(e.GetStateKey()).c_str()) + " " + e.GetMessageKeyOrText().GetAsUTF8();
    }
}

// No parameters: one set.
class TimeoutSets : public DSI::IParameterSetIter
{
public:
    bool Next() override { return false; }
    DSI::IParameterSet* GetParameterSet() override { return nullptr; }
    uint32_t GetParameterSetIndex() override { return 0; }
    uint32_t GetParameterSetCount() override { return 0; }
    bool IsEmpty() override { return true; }
};

class TimeoutStatuses : public DSI::IParameterSetStatusSet
{
public:
    DSI::DSIParamSetStatus GetStatus(uint32_t) const override { return DSI::DSI_PARAM_SET_UNUSED; }
    void SetStatus(uint32_t, DSI::DSIParamSetStatus) override {}
    uint32_t GetStatusSetCount() const override { return 0; }
    bool IsEmpty() const override { return true; }
};

class DSIExtQueryTimeoutTest : public ::testing::Test
{
protected:
    DSIExtQueryTimeoutTest() : m_engine(m_store.Statement(), m_script)
    {
        m_owned = m_engine.PrepareQuery(varav_wstring("SELECT ID FROM STORE.PEOPLE"));
        m_executor = dynamic_cast<DSIExtQueryExecutor*>(m_owned.Get());
    }

    // "ok", or "STATE KEY" of what the execution threw; in_milliseconds after its start, when
    // set, another thread cancels it.
    std::string Execute(int in_cancelAfterMilliseconds = 0)
    {
        std::thread canceller;
        if (0 < in_cancelAfterMilliseconds)
        {
            canceller = std::thread(
                [this, in_cancelAfterMilliseconds]
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(in_cancelAfterMilliseconds));
                    m_executor->CancelExecute();
                });
        }
        const std::string outcome = TimeoutOutcome(
            [&]
            {
                TimeoutSets inputs;
                TimeoutSets outputs;
                TimeoutStatuses statuses;
                m_executor->Execute(&m_listener, &inputs, &outputs, &statuses);
            });
        if (canceller.joinable())
        {
            canceller.join();
        }
        return outcome;
    }

    // The rows of the first result set as "x,x,x", or "STATE KEY" of what was thrown.
    std::string Fetch()
    {
        std::string text;
        const std::string outcome = TimeoutOutcome(
            [&]
            {
                DSI::IResult* result = m_executor->GetResults()->GetCurrentResult();
                result->SetCursorType(DSI::DSI_FORWARD_ONLY);
                while (result->Move(DSI::DSI_DIR_NEXT, 0))
                {
                    text += text.empty() ? "x" : ",x";
                }
            });
        return ("ok" == outcome) ? text : outcome;
    }

    TimeoutScript m_script;
    QueryExecutorTest::ExecutorStore m_store;
    TimeoutEngine m_engine;
    AutoPtr<DSI::IQueryExecutor> m_owned;
    DSIExtQueryExecutor* m_executor = nullptr;
    ::testing::NiceMock<MockWarningListener> m_listener;
};

} // namespace

// A deadline that passes marks the execution as timed out and cancels it; one stopped before it
// passes, or none at all, leaves the execution alone.
TEST(DSIExtQueryTimeoutWatcherTest, MarksTheExecutionOnlyOnceTheDeadlinePasses)
{
    struct Case
    {
        const char* m_name;
        uint64_t m_milliseconds;
        bool m_stopsFirst;
        bool m_expected;
    };
    const Case kCases[] = {
        {"passes", 20, false, true},
        {"stopped before", 60000, true, false},
        {"none", 0, false, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        DSIExtExecutorContext context(SharedPtr<DSIExtDataEngineContext>(), nullptr);
        DSIExtQueryTimeoutWatcher watcher(&context);
        watcher.Start(c.m_milliseconds);
        if (c.m_stopsFirst)
        {
            watcher.Stop();
        }
        for (int i = 0; (i < 500) && c.m_expected && !context.IsTimedOut(); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        watcher.Stop();
        EXPECT_EQ(c.m_expected, context.IsTimedOut());
        EXPECT_EQ(c.m_expected, context.IsCanceled().load());
    }
}

namespace
{

// Waits up to about a second for the context to be marked timed out.
bool WaitForTimeout(DSIExtExecutorContext& in_context)
{
    for (int i = 0; (i < 500) && !in_context.IsTimedOut(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return in_context.IsTimedOut();
}

} // namespace

// A watch started again replaces the deadline it had: an earlier one passes even while a far
// one was armed (the timer thread sleeping until it), a later one keeps the earlier from passing;
// a watch started with 0 or stopped, then started again, passes again.
TEST(DSIExtQueryTimeoutWatcherTest, StartingAgainReplacesTheDeadline)
{
    struct Case
    {
        const char* m_name;
        uint64_t m_first;
        bool m_stopsBetween;
        uint64_t m_second;
        bool m_expected;
    };
    const Case kCases[] = {
        {"far, then near", 60000, false, 20, true},
        {"near, then far", 30, false, 60000, false},
        {"near, then none", 30, false, 0, false},
        {"stopped, then near", 60000, true, 20, true},
        {"none, then near", 0, false, 20, true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        DSIExtExecutorContext context(SharedPtr<DSIExtDataEngineContext>(), nullptr);
        DSIExtQueryTimeoutWatcher watcher(&context);
        watcher.Start(c.m_first);
        if (c.m_stopsBetween)
        {
            watcher.Stop();
        }
        watcher.Start(c.m_second);
        if (c.m_expected)
        {
            EXPECT_TRUE(WaitForTimeout(context));
        }
        else
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
            EXPECT_FALSE(context.IsTimedOut());
        }
        watcher.Stop();
    }
}

// A deadline stopped just around the moment it passes either has marked the execution before
// Stop returned or never does: no mark arrives after Stop, to end an execution that follows.
TEST(DSIExtQueryTimeoutWatcherTest, NoMarkArrivesAfterStopReturns)
{
    DSIExtExecutorContext context(SharedPtr<DSIExtDataEngineContext>(), nullptr);
    DSIExtQueryTimeoutWatcher watcher(&context);
    for (int round = 0; round < 40; ++round)
    {
        SCOPED_TRACE(round);
        context.ClearTimedOut();
        watcher.Start(2);
        std::this_thread::sleep_for(std::chrono::microseconds(100 * (round % 40)));
        watcher.Stop();
        const bool atStop = context.IsTimedOut();
        context.ClearTimedOut();
        std::this_thread::sleep_for(std::chrono::milliseconds(6));
        EXPECT_FALSE(context.IsTimedOut()) << "marked " << (atStop ? "again" : "late") << " after Stop";
    }
}

// Many statements watched at once, as on one connection: each deadline marks its own execution
// only, whatever the order in which they were armed, and stopped ones mark none.
TEST(DSIExtQueryTimeoutWatcherTest, ManyStatementsAreWatchedEachOnItsOwn)
{
    constexpr size_t kStatements = 24;
    std::vector<std::unique_ptr<DSIExtExecutorContext>> contexts;
    std::vector<std::unique_ptr<DSIExtQueryTimeoutWatcher>> watchers;
    for (size_t i = 0; i < kStatements; ++i)
    {
        contexts.emplace_back(new DSIExtExecutorContext(SharedPtr<DSIExtDataEngineContext>(), nullptr));
        watchers.emplace_back(new DSIExtQueryTimeoutWatcher(contexts.back().get()));
    }
    // Every third statement: a far deadline; every third plus one: a near one, later stopped for
    // those of an even number; the rest: a near deadline, with the nearest armed last.
    for (size_t i = 0; i < kStatements; ++i)
    {
        watchers[i]->Start((0 == i % 3) ? 60000 : 10 + 3 * (kStatements - i));
    }
    for (size_t i = 1; i < kStatements; i += 3)
    {
        if (0 == i % 2)
        {
            watchers[i]->Stop();
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    for (size_t i = 0; i < kStatements; ++i)
    {
        SCOPED_TRACE(i);
        const bool expected = (0 != i % 3) && !((1 == i % 3) && (0 == i % 2));
        if (expected)
        {
            EXPECT_TRUE(WaitForTimeout(*contexts[i]));
        }
        else
        {
            EXPECT_FALSE(contexts[i]->IsTimedOut());
        }
    }
    // Executions over and over on every statement neither start nor join a thread.
    const uint64_t threads = DSIExtQueryTimer::GetThreadsStarted();
    for (int round = 0; round < 2000; ++round)
    {
        DSIExtQueryTimeoutWatcher& watcher = *watchers[static_cast<size_t>(round) % kStatements];
        watcher.Stop();
        watcher.Start(60000);
    }
    EXPECT_EQ(threads, DSIExtQueryTimer::GetThreadsStarted());
    watchers.clear();
}

// A watcher destroyed while its deadline is armed goes at once, and the deadline never marks the
// execution it watched; the last watcher going ends the timer thread, the next deadline starts
// another one.
TEST(DSIExtQueryTimeoutWatcherTest, DestroyedWhileArmedMarksNothingAndReturnsAtOnce)
{
    DSIExtExecutorContext context(SharedPtr<DSIExtDataEngineContext>(), nullptr);
    for (const uint64_t milliseconds : {20ULL, 60000ULL})
    {
        SCOPED_TRACE(milliseconds);
        const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        {
            DSIExtQueryTimeoutWatcher watcher(&context);
            watcher.Start(milliseconds);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        EXPECT_FALSE(context.IsTimedOut());
    }
    const uint64_t threads = DSIExtQueryTimer::GetThreadsStarted();
    DSIExtQueryTimeoutWatcher watcher(&context);
    watcher.Start(10);
    EXPECT_TRUE(WaitForTimeout(context));
    EXPECT_EQ(threads + 1, DSIExtQueryTimer::GetThreadsStarted());
}

// An execution that runs past its time-out ends with HYT00; the statement runs again afterwards.
TEST_F(DSIExtQueryTimeoutTest, AnExecutionPastItsTimeoutEndsWithHYT00)
{
    m_executor->SetQueryTimeoutMilliseconds(50);
    m_script.m_isLong = true;
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    EXPECT_EQ("HYT00 QueryTimeoutExpired", Execute());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    m_script.m_isLong = false;
    EXPECT_EQ("ok", Execute());
    // Without a time-out nothing ends it.
    m_executor->SetQueryTimeout(0);
    EXPECT_EQ("ok", Execute());
}

// A deadline that passes while the application fetches ends the fetch with HYT00; the next
// execution starts afresh.
TEST_F(DSIExtQueryTimeoutTest, AFetchPastTheTimeoutEndsWithHYT00)
{
    m_script.m_hasRows = true;
    m_executor->SetQueryTimeoutMilliseconds(40);
    ASSERT_EQ("ok", Execute());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ("HYT00 QueryTimeoutExpired", Fetch());
    m_executor->SetQueryTimeoutMilliseconds(60000);
    ASSERT_EQ("ok", Execute());
    EXPECT_EQ("x,x,x", Fetch());
}

// A cancel from another thread during a long execution ends it with HY008 in bounded time, and
// not as a time-out; once cleared, the statement runs again.
TEST_F(DSIExtQueryTimeoutTest, ACancelFromAnotherThreadEndsTheExecutionWithHY008)
{
    m_executor->SetQueryTimeoutMilliseconds(60000);
    m_script.m_isLong = true;
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    EXPECT_EQ("HY008 OperationCanceled", Execute(30));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    m_script.m_isLong = false;
    m_executor->ClearCancel();
    m_script.m_hasRows = true;
    EXPECT_EQ("ok", Execute());
    EXPECT_EQ("x,x,x", Fetch());
}
