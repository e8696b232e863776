// Any bytes taken as a UTF-8 statement, prepared and executed in process against the small seeded
// test store (Tests/SQLEngine/Corpus/Seeds/Store.seed), once as the store comes and once with
// cached scans (data-engine property 2 "Y"); the rows of every result set are read, at most
// SqlExecuteFuzzMaxRows of them, and a watchdog cancels an execution or a fetch that runs past its
// deadline. A statement with parameter markers is only prepared.
// Invariant: no sanitizer report, no leak, no hang; the prepare, the execution and every fetch
// give their results, or an ErrorException with a message key and a five-character SQLSTATE
// (std::bad_alloc aside).
//   scripts/fuzz.sh SqlExecute 600 -dict="$PWD/Tests/Fuzz/SqlPrepare.dict"
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DSI/Client/DSICursorType.h"
#include "DSI/Client/DSIDirection.h"
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/Client/IParameterSetIter.h"
#include "DSI/Client/IParameterSetStatusSet.h"
#include "DSI/Client/IQueryExecutor.h"
#include "DSI/Client/IResult.h"
#include "DSI/Client/IResults.h"
#include "FuzzInput.h"
#include "FuzzValues.h"
#include "SQLEngine/AEBuilder/AEBuildHarness.h"
#include "Support/ErrorException.h"
#include "Support/IWarningListener.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

using namespace Varav;

namespace SqlExecuteFuzz
{

// Rows read of each result set before the fetch stops.
constexpr uint32_t kMaxRows = 1000;
// The time an execution with its fetches may take before the watchdog cancels it.
constexpr std::chrono::milliseconds kDeadline(2000);

void RequireRefusal(const Support::ErrorException& in_error)
{
    const Tests::AEBuildTest::AEBuildError error = Tests::AEBuildTest::AEBuildErrorOf(in_error);
    VaravFuzz::Require(!error.m_key.empty(), "a refusal without a message key");
    VaravFuzz::Require(5 == error.m_state.size(), "a refusal without a SQLSTATE");
}

// Takes every diagnostic an execution posts and drops it.
class QuietWarnings : public Support::IWarningListener
{
public:
    std::string GetLocale() override { return m_locale; }
    void SetLocale(const std::string& in_locale) override { m_locale = in_locale; }
    void PostError(Support::DiagState, int, const Support::varav_wstring&,
                   const std::vector<Support::varav_wstring>&, int, int) override
    {
    }
    void PostError(Support::DiagState, int, const Support::varav_wstring&, int, int) override {}
    void PostError(const Support::SQLState&, int, const Support::varav_wstring&,
                   const std::vector<Support::varav_wstring>&, int, int) override
    {
    }
    void PostError(const Support::SQLState&, int, const Support::varav_wstring&, int, int) override {}
    void PostError(Support::ErrorException&) override {}
    void PostPreformattedError(Support::DiagState, int, const Support::varav_wstring&, int, int) override {}
    void PostPreformattedError(const Support::SQLState&, int, const Support::varav_wstring&, int, int) override {}
    void PostPreformattedWarning(Support::DiagState, int, const Support::varav_wstring&, int, int) override {}
    void PostPreformattedWarning(const Support::SQLState&, int, const Support::varav_wstring&, int, int) override
    {
    }
    void PostWarning(Support::DiagState, int, const Support::varav_wstring&, int, int) override {}
    void PostWarning(const Support::SQLState&, int, const Support::varav_wstring&, int, int) override {}
    void PostWarning(Support::DiagState, int, const Support::varav_wstring&,
                     const std::vector<Support::varav_wstring>&, int, int) override
    {
    }
    void PostWarning(const Support::SQLState&, int, const Support::varav_wstring&,
                     const std::vector<Support::varav_wstring>&, int, int) override
    {
    }
    void PostWarning(Support::ErrorException&, Support::DiagState) override {}
    void PostWarning(Support::ErrorException&, const Support::SQLState&) override {}

private:
    std::string m_locale = "en-US";
};

// No parameter sets: the statements run have no markers.
class NoSets : public DSI::IParameterSetIter
{
public:
    bool Next() override { return false; }
    DSI::IParameterSet* GetParameterSet() override { return nullptr; }
    uint32_t GetParameterSetIndex() override { return 0; }
    uint32_t GetParameterSetCount() override { return 0; }
    bool IsEmpty() override { return true; }
};

class NoStatuses : public DSI::IParameterSetStatusSet
{
public:
    DSI::DSIParamSetStatus GetStatus(uint32_t) const override { return DSI::DSI_PARAM_SET_UNUSED; }
    void SetStatus(uint32_t, DSI::DSIParamSetStatus) override {}
    uint32_t GetStatusSetCount() const override { return 0; }
    bool IsEmpty() const override { return true; }
};

// One thread for the whole run that cancels the armed executor once its deadline passes.
class Watchdog
{
public:
    Watchdog() : m_thread([this]() { Watch(); }) {}

    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    void Arm(DSI::IQueryExecutor* in_executor)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_executor = in_executor;
        m_deadline = std::chrono::steady_clock::now() + kDeadline;
        m_wake.notify_all();
    }

    // After Disarm returns the executor is never touched again.
    void Disarm()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_executor = nullptr;
    }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        while (!m_stop)
        {
            if (nullptr == m_executor)
            {
                m_wake.wait(lock);
                continue;
            }
            if (std::cv_status::timeout == m_wake.wait_until(lock, m_deadline) &&
                (nullptr != m_executor) && (std::chrono::steady_clock::now() >= m_deadline))
            {
                m_executor->CancelExecute();
                m_executor = nullptr;
            }
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    DSI::IQueryExecutor* m_executor = nullptr;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_stop = false;
    std::thread m_thread;
};

// Reads at most kMaxRows rows of the result set, every column whole.
void ReadRows(DSI::IResult* io_result)
{
    DSI::IColumns* columns = io_result->GetSelectColumns();
    VaravFuzz::Require(nullptr != columns, "a result set without columns");
    std::vector<Support::AutoPtr<Support::SqlData>> values;
    for (uint16_t column = 0; column < columns->GetColumnCount(); ++column)
    {
        values.push_back(
            Support::SqlDataFactory::GetInstance().CreateNewSqlData(columns->GetColumn(column)->GetMetadata()));
    }
    io_result->SetCursorType(DSI::DSI_FORWARD_ONLY);
    for (uint32_t row = 0; (row < kMaxRows) && io_result->Move(DSI::DSI_DIR_NEXT, 1); ++row)
    {
        for (uint16_t column = 0; column < values.size(); ++column)
        {
            io_result->RetrieveData(column, values[column].Get(), 0, -1);
        }
    }
    io_result->CloseCursor();
}

// Executes the prepared statement and reads its results; refusals end it.
void ExecuteAndRead(DSI::IQueryExecutor* io_executor, Watchdog& io_watchdog)
{
    QuietWarnings warnings;
    NoSets inputs;
    NoSets outputs;
    NoStatuses statuses;
    io_executor->SetQueryTimeout(1);
    io_watchdog.Arm(io_executor);
    try
    {
        io_executor->Execute(&warnings, &inputs, &outputs, &statuses);
        DSI::IResults* results = io_executor->GetResults();
        VaravFuzz::Require(nullptr != results, "an execution without results");
        results->Reset();
        for (DSI::IResult* result = results->GetCurrentResult(); nullptr != result;
             result = results->Next() ? results->GetCurrentResult() : nullptr)
        {
            if (DSI::DSI_RESULT_SET == result->GetResultType())
            {
                ReadRows(result);
            }
        }
    }
    catch (const Support::ErrorException& e)
    {
        RequireRefusal(e);
    }
    catch (const std::bad_alloc&)
    {
    }
    io_watchdog.Disarm();
    io_executor->ClearCancel();
}

// The store's own engine, which makes executors, over the algebra harness's connection and
// statement.
class ExecutingStore
{
public:
    ExecutingStore(std::shared_ptr<const TestStore::TestStoreSeed> in_seed,
                   const Tests::AEBuildTest::AEBuildOptions& in_options)
        : m_connection(in_options), m_statement(&m_connection),
          m_engine(new TestStore::TestStoreSqlDataEngine(&m_statement, std::move(in_seed),
                                                         TestStore::TestStoreSwitches(), in_options.m_engineSettings,
                                                         in_options.m_catalogs, TestStore::TestStoreTypeInfoFactory()))
    {
    }

    TestStore::TestStoreSqlDataEngine& Engine() { return *m_engine; }

private:
    Tests::AEBuildTest::AEBuildConnection m_connection;
    Tests::AEBuildTest::AEBuildStatement m_statement;
    Support::AutoPtr<TestStore::TestStoreSqlDataEngine> m_engine;
};

void PrepareAndExecute(ExecutingStore& io_store, const std::string& in_statement, Watchdog& io_watchdog)
{
    Support::AutoPtr<DSI::IQueryExecutor> executor;
    try
    {
        Support::varav_wstring text;
        text.SetFromUTF8(in_statement);
        executor = io_store.Engine().PrepareQuery(text);
    }
    catch (const Support::ErrorException& e)
    {
        RequireRefusal(e);
        return;
    }
    catch (const std::bad_alloc&)
    {
        return;
    }
    VaravFuzz::Require(!executor.IsNull(), "a prepare without an executor");
    if (0 == executor->GetNumParams())
    {
        ExecuteAndRead(executor.Get(), io_watchdog);
    }
}

std::shared_ptr<const TestStore::TestStoreSeed> StoreSeed()
{
    static const std::shared_ptr<const TestStore::TestStoreSeed> seed =
        TestStore::TestStoreSeedLoader::Load(VARAV_FUZZ_STORE_SEED);
    return seed;
}

} // namespace SqlExecuteFuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, size_t in_size)
{
    // The conversions the execution makes reach the platform's string converters.
    VaravFuzz::InitializePlatformOnce();
    static SqlExecuteFuzz::Watchdog* watchdog = new SqlExecuteFuzz::Watchdog();
    static SqlExecuteFuzz::ExecutingStore* plain =
        new SqlExecuteFuzz::ExecutingStore(SqlExecuteFuzz::StoreSeed(), Tests::AEBuildTest::AEBuildOptions());
    static SqlExecuteFuzz::ExecutingStore* cached = []()
    {
        Tests::AEBuildTest::AEBuildOptions options;
        options.m_engineSettings["engine.2"] = "Y";
        return new SqlExecuteFuzz::ExecutingStore(SqlExecuteFuzz::StoreSeed(), options);
    }();
    VaravFuzz::FuzzInput input(in_data, in_size);
    const std::string statement = input.Rest();
    SqlExecuteFuzz::PrepareAndExecute(*plain, statement, *watchdog);
    SqlExecuteFuzz::PrepareAndExecute(*cached, statement, *watchdog);
    return 0;
}
