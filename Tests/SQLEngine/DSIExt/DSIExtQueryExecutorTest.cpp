// The query executor over a result factory that tests script: parameter-set statuses and
// diagnostics, cancels, values sent at execution and their lifetime, and the cancel route.
#include "AETree/AEStoreTables.h"
#include "QueryExecutorTestStore.h"
#include "Common/MockWarningListener.h"
#include "Common/TestDriver.h"
#include "DSI/CaughtError.h"

#include "DSI/Client/DSIResults.h"
#include "DSI/Client/DSISimpleRowCountResult.h"
#include "DSI/Client/IParameterSet.h"
#include "DSI/Client/IParameterSetIter.h"
#include "DSI/Client/IParameterSetStatusSet.h"
#include "DSI/Client/IParameterSource.h"
#include "SQLEngine/AETree/Statement/AEStatements.h"
#include "SQLEngine/DSIExt/DSIExtCancelForwarder.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/DSIExtQueryExecutor.h"
#include "SQLEngine/DSIExt/SESqlEngineException.h"
#include "SQLEngine/Executor/ETree/ETResultFactory.h"
#include "Support/ErrorException.h"
#include "Support/SQLState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlext.h>

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Varav;
using namespace Varav::DSI;
using namespace Varav::SQLEngine;
using namespace Varav::Support;
using namespace Varav::Tests;
using ::testing::_;
using ::testing::NiceMock;

namespace
{

// What the scripted factories do, and what they saw.
struct ExecutorScript
{
    // The row (from 1) whose execution fails; 0: none.
    uint32_t m_failingRow = 0;
    // Fails with an ErrorException of SQLSTATE 23000, else with a standard exception.
    bool m_failsWithError = true;
    // Fails for want of memory (std::bad_alloc), whatever m_failsWithError says.
    bool m_failsForMemory = false;
    // Counts the failing execution too, as it is raised before the failure is decided: with
    // m_failingRow 2 and three sets it ends at 2 if the executor stops at the failure.
    uint32_t m_calls = 0;
    uint32_t m_resets = 0;
    // The set count handed to the latest Reset, which may be larger than the number of sets that
    // then run.
    uint32_t m_resetSetCount = 0;
    // The text of parameter 1's first pushed piece at each call ("-" for none).
    std::vector<std::string> m_pushedSeen;
};

// Stands where the real execution would be: it takes its orders from the script and writes down
// there what it was asked to do. It holds the script by reference, so the script must outlive the
// factory, and a test can read it after the execution.
class ScriptedFactory : public ETResultFactory
{
public:
    ScriptedFactory(AEStatement* in_statement, DSIExtExecutorContext* in_context, ExecutorScript& io_script)
        : ETResultFactory(in_statement, in_context), m_script(io_script)
    {
    }

    // Zero rows mark the describing results, so a test can tell them from the results of an
    // execution, which count one row for each set that succeeded.
    AutoPtr<IResults> CreateResultsForMetadata() override { return Count(0); }

    void ExecuteCurrentParameterSet(std::vector<IParameterSource*>&, std::vector<IParameterSource*>&,
                                    PushedParamDataMap* in_pushed) override
    {
        // The row is the number of the call since the script was last replaced, not an index from
        // the executor. Reset does not set it back, so row and set agree only for the first
        // execution after a fresh script.
        const uint32_t row = ++m_script.m_calls;
        std::string seen = "-";
        if (nullptr != in_pushed)
        {
            // The map is keyed by parameter number, from 1. Using find rather than an index keeps
            // the look from adding an empty entry to the executor's own map.
            PushedParamDataMap::iterator found = in_pushed->find(1);
            // The order of the checks matters: front() on an empty list is undefined, so emptiness
            // is ruled out before the piece is read. A piece with null data is recorded as "-",
            // like no piece at all.
            if ((found != in_pushed->end()) && !found->second.empty() && (nullptr != found->second.front().m_data))
            {
                const PushedParamData& piece = found->second.front();
                // The length comes from the piece and not from a search for a terminator, so a
                // terminator wrongly counted in would show: "abcd" has to arrive with length 4,
                // not 5.
                seen.assign(reinterpret_cast<const char*>(piece.m_data), piece.m_length);
            }
        }
        // Recorded before any scripted failure is thrown, so the data of a failing call can be
        // checked as well.
        m_script.m_pushedSeen.push_back(seen);
        if (row == m_script.m_failingRow)
        {
            // Tested first, which is what lets a memory failure win even when m_failsWithError
            // keeps its default of true.
            if (m_script.m_failsForMemory)
            {
                throw std::bad_alloc();
            }
            if (m_script.m_failsWithError)
            {
                // Thrown without a set number. The tests still expect row 2 on the posted error,
                // so that number has to be filled in between here and the listener.
                throw ErrorException(DIAG_INTEGRITY_CONSTRAINT_VIOLATION, SQLENGINE_COMPONENT_ID,
                                     varav_wstring("GenErr"), -1, -1);
            }
            throw std::runtime_error("scripted failure");
        }
        // Reached only when nothing was thrown, so a failed set adds no row to the results.
        ++m_succeeded;
    }

    AutoPtr<IResults> GetResults() override { return Count(m_succeeded); }

    // Starts the row count of a new execution. Without it the rows of an earlier execution on the
    // same factory would be added to the next one's.
    void Reset(uint32_t in_paramSetCount, bool) override
    {
        ++m_script.m_resets;
        m_script.m_resetSetCount = in_paramSetCount;
        m_succeeded = 0;
    }

private:
    static AutoPtr<IResults> Count(uint64_t in_rows)
    {
        // Held as the concrete type so that AddResult can be called, then detached and wrapped as
        // the interface. Detach gives up ownership, so the results have one owner throughout.
        AutoPtr<DSIResults> results(new DSIResults());
        results->AddResult(new DSISimpleRowCountResult(in_rows));
        return AutoPtr<IResults>(results.Detach());
    }

    ExecutorScript& m_script;
    uint64_t m_succeeded = 0;
};

// Replaces nothing but the making of the factory. Statuses, diagnostics, cancels and pushed data
// all run through the real executor, which is what the tests examine.
class ScriptedExecutor : public DSIExtQueryExecutor
{
public:
    ScriptedExecutor(AutoPtr<AEStatements> in_statements, SharedPtr<DSIExtDataEngineContext> in_context,
                     ExecutorScript& io_script)
        : DSIExtQueryExecutor(std::move(in_statements), in_context, nullptr), m_script(io_script)
    {
    }

protected:
    // During the base constructor a virtual call would not reach this override, and m_script would
    // not be bound yet. The engine below therefore calls PrepareResults after construction is
    // complete.
    AutoPtr<ETResultFactory> CreateResultFactory(AEStatement* in_statement) override
    {
        return AutoPtr<ETResultFactory>(new ScriptedFactory(in_statement, GetContext(), m_script));
    }

private:
    ExecutorScript& m_script;
};

// The seeded store's engine, whose executors run the scripted factories.
class ScriptedEngine : public TestStore::TestStoreSqlDataEngine
{
public:
    ScriptedEngine(IStatement* in_statement, ExecutorScript& io_script)
        : TestStore::TestStoreSqlDataEngine(
              in_statement, QueryExecutorTest::LoadExecutorSeed(), TestStore::TestStoreSwitches(), {}, false,
              TestStore::TestStoreTypeInfoFactory()),
          m_script(io_script)
    {
    }

    AutoPtr<IQueryExecutor> CreateQueryExecutor(AutoPtr<AEStatements> in_statements) override
    {
        AutoPtr<ScriptedExecutor> executor(new ScriptedExecutor(std::move(in_statements), GetContext(), m_script));
        // The order is deliberate: results are prepared first and the forwarder is entered last,
        // so a cancel forwarded from another thread meets an executor that is fully built.
        executor->PrepareResults();
        executor->EnterCancelForwarder();
        return AutoPtr<IQueryExecutor>(executor.Detach());
    }

private:
    ExecutorScript& m_script;
};

// One input parameter of one set; its value may have been pushed.
class ScriptedSource : public IParameterSource
{
public:
    // With in_isPushed set, the source says that its value was sent earlier through PushParamData.
    // The tests then give it empty bytes, so a value seen by the factory cannot have come from
    // here.
    ScriptedSource(uint16_t in_number, int16_t in_sqlType, std::string in_bytes, bool in_isPushed = false)
        : m_number(in_number), m_sqlType(in_sqlType), m_bytes(std::move(in_bytes)), m_isPushed(in_isPushed)
    {
    }
    uint32_t GetLength() override { return 0; }
    void GetName(varav_wstring&) override {}
    ParameterType GetParameterType() override { return PARAM_INPUT; }
    int16_t GetPrecision() override { return 0; }
    int16_t GetScale() override { return 0; }
    int16_t GetSqlType() override { return m_sqlType; }
    int32_t IsNullable() override { return 1; }
    bool IsUnsigned() override { return false; }
    uint16_t GetParameterNumber() override { return m_number; }
    bool IsCaseSensitive() override { return false; }
    bool IsUnnamed() override { return true; }
    uint32_t GetOctetLength() override { return 0; }
    bool HasBindingChanged() override { return false; }
    void SetCaseSensitive(bool) override {}
    void SetLength(uint32_t) override {}
    void SetName(const varav_wstring&) override {}
    void SetParameterType(int32_t) override {}
    void SetPrecision(int16_t) override {}
    void SetScale(int16_t) override {}
    void SetEncoding(EncodingType) override {}
    void SetNullable(int32_t) override {}
    void SetSQLType(int16_t) override {}
    void SetUnnamed(bool) override {}
    void SetUnsigned(bool) override {}
    SqlData* GetSqlDataForOutput() override { return nullptr; }
    bool IsPushedValue() override { return m_isPushed; }
    bool IsNull() override { return m_isNull; }
    bool IsInputDefaultValue() override { return m_isDefault; }
    // For a null value io_length is left as the caller had it, so the null return has to be
    // checked first. Otherwise the pointer leads into m_bytes and is good only as long as this
    // source exists unchanged.
    const void* GetInputData(uint32_t& io_length) override
    {
        if (m_isNull)
        {
            return nullptr;
        }
        io_length = static_cast<uint32_t>(m_bytes.size());
        return m_bytes.data();
    }
    SqlData* GetInputSqlData() override { return nullptr; }

    // Open to the tests, which set these after construction for the few cases that need a null or
    // a default value.
    bool m_isNull = false;
    bool m_isDefault = false;

private:
    uint16_t m_number;
    int16_t m_sqlType;
    std::string m_bytes;
    bool m_isPushed;
};

// The walk over the sets of one execution, one source of parameter 1 per set.
class ScriptedSets : public IParameterSetIter, public IParameterSet
{
public:
    explicit ScriptedSets(std::vector<ScriptedSource>& in_sources) : m_sources(in_sources) {}
    // m_index is 0 before the first set and then the number of the current set, from 1. With two
    // sets the calls give true at 1, true at 2, then false with m_index still 2.
    bool Next() override
    {
        if (m_index >= m_sources.size())
        {
            return false;
        }
        ++m_index;
        return true;
    }
    // The walk is its own current set, so a pointer kept from one step shows the next set after
    // Next is called.
    IParameterSet* GetParameterSet() override { return this; }
    uint32_t GetParameterSetIndex() override { return static_cast<uint32_t>(m_index); }
    uint32_t GetParameterSetCount() override { return static_cast<uint32_t>(m_sources.size()); }
    bool IsEmpty() override { return m_sources.empty(); }
    void GetParamSources(std::vector<IParameterSource*>& io_sources) override
    {
        // Needs a Next that returned true beforehand: at m_index 0 the subtraction would wrap
        // round. The old contents are replaced, and the pointer leads into the caller's vector,
        // which must not grow or move during the execution.
        io_sources.assign(1, &m_sources[m_index - 1]);
    }
    uint16_t GetTotalNumParams() override { return 1; }

    // Not set back at the end, so one object serves one walk; a second execution needs a new one.
    size_t m_index = 0;

private:
    std::vector<ScriptedSource>& m_sources;
};

// An output walk with no sets. Next gives false at once, so a caller that waits for a true Next
// does not come to the null set.
class NoOutputs : public IParameterSetIter
{
public:
    bool Next() override { return false; }
    IParameterSet* GetParameterSet() override { return nullptr; }
    uint32_t GetParameterSetIndex() override { return 0; }
    uint32_t GetParameterSetCount() override { return 0; }
    bool IsEmpty() override { return true; }
};

// The application's status array: every set starts unused.
class StatusArray : public IParameterSetStatusSet
{
public:
    // Writes are counted apart from the values because every status starts as
    // DSI_PARAM_SET_UNUSED: the value alone cannot tell a set marked unused from one that was not
    // touched.
    explicit StatusArray(uint32_t in_count) : m_statuses(in_count, DSI_PARAM_SET_UNUSED), m_written(in_count, 0) {}
    DSIParamSetStatus GetStatus(uint32_t in_set) const override { return m_statuses.at(in_set - 1); }
    void SetStatus(uint32_t in_set, DSIParamSetStatus in_status) override
    {
        // Sets are numbered from 1. A number of 0 wraps to the largest uint32_t, so at() throws
        // std::out_of_range for it just as for a number past the end.
        m_statuses.at(in_set - 1) = in_status;
        ++m_written.at(in_set - 1);
    }
    uint32_t GetStatusSetCount() const override { return static_cast<uint32_t>(m_statuses.size()); }
    bool IsEmpty() const override { return m_statuses.empty(); }

    std::vector<DSIParamSetStatus> m_statuses;
    std::vector<int> m_written;
};

// The errors posted to the listener, copied.
struct PostedError
{
    std::string m_state;
    std::string m_key;
    int m_row;
};

class DSIExtQueryExecutorTest : public ::testing::Test
{
protected:
    DSIExtQueryExecutorTest() : m_engine(m_store.Statement(), m_script)
    {
        // The listener is lent the exception by reference, so what the tests need is copied out
        // during the call.
        ON_CALL(m_listener, PostError(::testing::An<ErrorException&>()))
            .WillByDefault([this](ErrorException& in_error) {
                // A state set by hand goes before the one that follows from the state key.
                m_posted.push_back(PostedError{in_error.HasCustomState()
                                                   ? std::string(in_error.GetCustomState().c_str())
                                                   : std::string(SQLState(in_error.GetStateKey()).c_str()),
                                               in_error.GetMessageKeyOrText().GetAsUTF8(), in_error.GetRowNumber()});
            });
        // A warning through either overload fails the test. NiceMock silences only calls without
        // an expectation, so it does not weaken these two.
        EXPECT_CALL(m_listener, PostWarning(_, ::testing::An<DiagState>())).Times(0);
        EXPECT_CALL(m_listener, PostWarning(_, ::testing::An<const SQLState&>())).Times(0);
    }

    // A statement with one parameter marker.
    DSIExtQueryExecutor& Prepare(const char* in_sql = "SELECT ID FROM STORE.PEOPLE WHERE ID = ?")
    {
        // The new executor is prepared before the assignment lets go of the old one, so for a
        // moment both exist. A reference returned by an earlier Prepare is dead afterwards.
        m_executor = m_engine.PrepareQuery(varav_wstring(in_sql));
        DSIExtQueryExecutor* executor = dynamic_cast<DSIExtQueryExecutor*>(m_executor.Get());
        if (nullptr == executor)
        {
            // An exception rather than an ASSERT macro, since those can be used only in functions
            // that return void.
            throw std::logic_error("not an engine executor");
        }
        return *executor;
    }

    void Run(DSIExtQueryExecutor& io_executor, std::vector<ScriptedSource>& io_sets, StatusArray& io_statuses)
    {
        ScriptedSets inputs(io_sets);
        NoOutputs outputs;
        io_executor.Execute(&m_listener, &inputs, &outputs, &io_statuses);
    }

    static uint64_t RowCountOf(IQueryExecutor& in_executor)
    {
        IResults* results = in_executor.GetResults();
        // UINT64_MAX stands for having no current result, so that this cannot pass for a count of
        // 0, which the describing results have.
        return ((nullptr == results) || (nullptr == results->GetCurrentResult()))
                   ? UINT64_MAX
                   : results->GetCurrentResult()->GetRowCount();
    }

    static bool IsCacheEmpty(DSIExtQueryExecutor& in_executor)
    {
        // The cache reference is a temporary that ends with this statement, so the check does not
        // hold on to the cache it looks at.
        return in_executor.GetParameterCacheReference().GetParameterCache().empty();
    }

    // The order of these members matters. The engine takes the store's statement and the script in
    // its constructor, so both stand before it; destruction runs backwards, so the executor goes
    // first, while engine, script and store still exist.
    VaravTest::TestDriver m_driver;
    QueryExecutorTest::ExecutorStore m_store;
    ExecutorScript m_script;
    ScriptedEngine m_engine;
    NiceMock<MockWarningListener> m_listener;
    std::vector<PostedError> m_posted;
    AutoPtr<IQueryExecutor> m_executor;
};

// Equal copies of one value for parameter 1. Its four characters fill the four bytes of an
// SQL_INTEGER; the scripted factory does not look at them.
std::vector<ScriptedSource> IntegerSets(size_t in_count)
{
    return std::vector<ScriptedSource>(in_count, ScriptedSource(1, SQL_INTEGER, "1234"));
}

TEST_F(DSIExtQueryExecutorTest, AFailureInALaterSetIsThatSetsErrorAndTheRestAreUnused)
{
    struct Case
    {
        bool m_failsWithError;
        bool m_failsForMemory;
        const char* m_state;
        const char* m_key;
    };
    const Case kCases[] = {
        {true, false, "23000", "GenErr"},
        // Memory that ran out is the set's HY001; anything else but an engine error is a general
        // error of the set.
        {false, true, "HY001", "MemAllocErr"},
        {false, false, "HY000", "GenErr"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_state);
        // A fresh script restarts the call count. Left at 2 by the case before, it would give the
        // next first call row 3, and the failure scripted for row 2 would not happen.
        m_script = ExecutorScript();
        m_script.m_failingRow = 2;
        m_script.m_failsWithError = c.m_failsWithError;
        m_script.m_failsForMemory = c.m_failsForMemory;
        m_posted.clear();
        DSIExtQueryExecutor& executor = Prepare();
        std::vector<ScriptedSource> sets = IntegerSets(3);
        StatusArray statuses(3);
        // Set 1 has succeeded by then, so the failure of set 2 is posted to the listener instead
        // of leaving Execute.
        EXPECT_NO_THROW(Run(executor, sets, statuses));
        EXPECT_EQ(std::vector<DSIParamSetStatus>({DSI_PARAM_SET_SUCCESS, DSI_PARAM_SET_ERROR, DSI_PARAM_SET_UNUSED}),
                  statuses.m_statuses);
        // The third status was already unused at the start; one write shows that the executor
        // marked it itself.
        EXPECT_EQ(1, statuses.m_written[2]);
        EXPECT_EQ(2u, m_script.m_calls) << "the set after the failing one does not run";
        ASSERT_EQ(1u, m_posted.size());
        EXPECT_EQ(c.m_state, m_posted[0].m_state);
        EXPECT_EQ(c.m_key, m_posted[0].m_key);
        EXPECT_EQ(2, m_posted[0].m_row);
        // The results of the set that ran.
        EXPECT_EQ(1u, RowCountOf(executor));
        EXPECT_EQ(1u, m_script.m_resets);
        // The factory is told of all three sets before the first runs, although only two are
        // executed.
        EXPECT_EQ(3u, m_script.m_resetSetCount);
    }
}

TEST_F(DSIExtQueryExecutorTest, AFailureInTheFirstSetLeavesExecuteAsItself)
{
    m_script.m_failingRow = 1;
    DSIExtQueryExecutor& executor = Prepare();
    std::vector<ScriptedSource> sets = IntegerSets(3);
    StatusArray statuses(3);
    // No set has succeeded yet, so the error reaches the caller as an exception with its own
    // state, and nothing is posted. The status of the set is still written before the exception
    // leaves.
    CaughtError caught = CatchError([&] { Run(executor, sets, statuses); });
    EXPECT_TRUE(caught.m_thrown);
    EXPECT_EQ(DIAG_INTEGRITY_CONSTRAINT_VIOLATION, caught.m_state);
    EXPECT_EQ(DSI_PARAM_SET_ERROR, statuses.m_statuses[0]);
    EXPECT_EQ(1u, m_script.m_calls);
    EXPECT_TRUE(m_posted.empty());
    // The describing results stand, on their first result.
    EXPECT_EQ(0u, RowCountOf(executor));
}

TEST_F(DSIExtQueryExecutorTest, AllSetsSucceedingHaveSuccessAndTheirResults)
{
    DSIExtQueryExecutor& executor = Prepare();
    EXPECT_EQ(0u, RowCountOf(executor)) << "the describing results before any execution";
    std::vector<ScriptedSource> sets = IntegerSets(3);
    StatusArray statuses(3);
    Run(executor, sets, statuses);
    EXPECT_EQ(std::vector<DSIParamSetStatus>(3, DSI_PARAM_SET_SUCCESS), statuses.m_statuses);
    // One row for each of the three sets, added up in a single result.
    EXPECT_EQ(3u, RowCountOf(executor));
    EXPECT_TRUE(m_posted.empty());
}

TEST_F(DSIExtQueryExecutorTest, AStatementWithoutParametersRunsOnceWithoutStatuses)
{
    DSIExtQueryExecutor& executor = Prepare("SELECT ID FROM STORE.PEOPLE");
    EXPECT_EQ(0u, executor.GetNumParams());
    std::vector<ScriptedSource> none;
    // An array of no statuses makes any SetStatus throw out of at(), which would fail the test
    // through Run.
    StatusArray statuses(0);
    Run(executor, none, statuses);
    EXPECT_EQ(1u, m_script.m_calls);
    EXPECT_EQ(1u, RowCountOf(executor));
}

TEST_F(DSIExtQueryExecutorTest, ACancelBeforeExecuteRefusesItUntilCleared)
{
    DSIExtQueryExecutor& executor = Prepare();
    std::vector<ScriptedSource> sets = IntegerSets(2);
    StatusArray statuses(2);
    // Nothing is running yet; the cancel stays in force and meets the Execute that follows.
    executor.CancelExecute();
    CaughtError caught = CatchError([&] { Run(executor, sets, statuses); });
    EXPECT_TRUE(caught.m_thrown);
    EXPECT_EQ(DIAG_OPERATION_CANCELED, caught.m_state);
    EXPECT_EQ("OperationCanceled", caught.m_key);
    EXPECT_EQ(std::vector<int>(2, 0), statuses.m_written) << "refused before any status";
    EXPECT_EQ(0u, m_script.m_calls);

    // The same executor can be used again once the cancel is cleared; it need not be prepared
    // anew.
    executor.ClearCancel();
    ScriptedSets again(sets);
    NoOutputs outputs;
    executor.Execute(&m_listener, &again, &outputs, &statuses);
    EXPECT_EQ(std::vector<DSIParamSetStatus>(2, DSI_PARAM_SET_SUCCESS), statuses.m_statuses);
}

TEST_F(DSIExtQueryExecutorTest, PushedDataServesOneExecutionAndIsFreedAfterIt)
{
    // The three ways an execution can end: all sets succeed, the first fails and the error is
    // thrown, or the second fails and the error is posted. The pushed data must be freed in each.
    for (uint32_t failingRow : {0u, 1u, 2u})
    {
        SCOPED_TRACE(failingRow);
        m_script = ExecutorScript();
        m_script.m_failingRow = failingRow;
        DSIExtQueryExecutor& executor = Prepare();
        ScriptedSource first(1, SQL_VARCHAR, "ab");
        ScriptedSource second(1, SQL_VARCHAR, "cd");
        executor.PushParamData(1, &first);
        executor.PushParamData(1, &second);
        executor.FinalizePushedParamData();
        EXPECT_FALSE(IsCacheEmpty(executor));
        // Only the first set names a pushed value. The second brings its own, so the factory must
        // find no pushed piece at its call.
        std::vector<ScriptedSource> sets = {ScriptedSource(1, SQL_VARCHAR, "", true),
                                            ScriptedSource(1, SQL_VARCHAR, "xy")};
        StatusArray statuses(2);
        // The error thrown when row 1 fails is dropped on purpose, as this test looks only at the
        // pushed data.
        CatchError([&] { Run(executor, sets, statuses); });
        ASSERT_FALSE(m_script.m_pushedSeen.empty());
        // Joined: the bytes sent, and no terminator taken for a character.
        EXPECT_EQ("abcd", m_script.m_pushedSeen[0]);
        // When row 1 fails there is no second call to look at.
        if (m_script.m_pushedSeen.size() > 1)
        {
            EXPECT_EQ("-", m_script.m_pushedSeen[1]);
        }
        EXPECT_TRUE(IsCacheEmpty(executor)) << "freed when the execution let go of it";
    }
}

TEST_F(DSIExtQueryExecutorTest, PiecesJoinByTheirType)
{
    struct Piece
    {
        int16_t m_type;
        const char* m_bytes;
        bool m_isNull;
    };
    struct Case
    {
        const char* m_name;
        std::vector<Piece> m_pieces;
        std::string m_joined;
        const char* m_key;
    };
    const Case kCases[] = {
        {"two CHAR pieces", {{SQL_CHAR, "ab", false}, {SQL_CHAR, "cd", false}}, "abcd", ""},
        {"two BINARY pieces", {{SQL_BINARY, "abc", false}, {SQL_BINARY, "defg", false}}, "abcdefg", ""},
        {"one VARCHAR piece", {{SQL_VARCHAR, "abc", false}}, "abc", ""},
        {"a NULL piece adds nothing",
         {{SQL_VARCHAR, "ab", false}, {SQL_VARCHAR, "", true}, {SQL_VARCHAR, "c", false}},
         "abc",
         ""},
        {"two INTEGER pieces", {{SQL_INTEGER, "1234", false}, {SQL_INTEGER, "5678", false}}, "",
         "CantPushFixedLengthDataInParts"},
        {"narrow then wide", {{SQL_VARCHAR, "ab", false}, {SQL_WVARCHAR, "c\0", false}}, "",
         "InvalidPushedParamConversion"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        DSIExtQueryExecutor& executor = Prepare();
        for (const Piece& piece : c.m_pieces)
        {
            // Each source is gone at the end of its turn, before the pieces are joined, so the
            // executor must have kept the bytes itself for the joined value to come out right.
            ScriptedSource source(1, piece.m_type, piece.m_bytes);
            source.m_isNull = piece.m_isNull;
            executor.PushParamData(1, &source);
        }
        // Only the joining is caught here. A refusal already at the push would leave the test as
        // an unexpected exception, so the cases also fix when a mismatch is reported.
        CaughtError caught = CatchError([&] { executor.FinalizePushedParamData(); });
        // An empty key means that no error is expected, so this catches both a missing error and
        // an unexpected one.
        EXPECT_EQ(c.m_key, caught.m_thrown ? caught.m_key : std::string());
        if (!caught.m_thrown)
        {
            DSIExtParameterCacheManager::ParameterCacheReference reference = executor.GetParameterCacheReference();
            const std::list<PushedParamData>& pieces = reference.GetParameterCache()[1][1];
            // Joining leaves a single piece. The assertion also guards front() below, which must
            // not be called on an empty list.
            ASSERT_EQ(1u, pieces.size());
            EXPECT_EQ(c.m_joined, std::string(reinterpret_cast<const char*>(pieces.front().m_data),
                                              pieces.front().m_length));
        }
    }
}

TEST_F(DSIExtQueryExecutorTest, ADefaultSentInPiecesIsRefused)
{
    DSIExtQueryExecutor& executor = Prepare();
    ScriptedSource source(1, SQL_VARCHAR, "ab");
    source.m_isDefault = true;
    // The refusal comes with the push itself, before anything is stored, so no joining is needed
    // to find it.
    CaughtError caught = CatchError([&] { executor.PushParamData(1, &source); });
    EXPECT_EQ("DefaultParamNotAllowed", caught.m_key);
    EXPECT_TRUE(IsCacheEmpty(executor));
}

TEST_F(DSIExtQueryExecutorTest, PushingAfterACancelIsRefusedAndWhatWasPushedIsDropped)
{
    DSIExtQueryExecutor& executor = Prepare();
    ScriptedSource source(1, SQL_VARCHAR, "ab");
    executor.PushParamData(1, &source);
    executor.CancelExecute();
    // The cancel refuses further pushes and the joining alike, until it is cleared.
    EXPECT_EQ("OperationCanceled", CatchError([&] { executor.PushParamData(1, &source); }).m_key);
    EXPECT_EQ("OperationCanceled", CatchError([&] { executor.FinalizePushedParamData(); }).m_key);
    executor.ClearCancel();
    EXPECT_TRUE(IsCacheEmpty(executor));
}

// Another thread cancels while pieces are being pushed: every push either lands or is refused
// with HY008, no lock order deadlocks, and every piece is freed once (the sanitizers watch).
TEST_F(DSIExtQueryExecutorTest, ACancelFromAnotherThreadDuringPushesIsSafe)
{
    DSIExtQueryExecutor& executor = Prepare();
    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE(round);
        std::atomic<bool> started(false);
        std::atomic<int> refused(0);
        std::thread pusher([&] {
            ScriptedSource source(1, SQL_VARCHAR, std::string(64, 'x'));
            for (uint32_t i = 0; i < 400; ++i)
            {
                started = true;
                try
                {
                    // The pieces are spread over parameters 1 to 4, so i from 0 to 3 gives 1, 2, 3
                    // and 4 and then starts over.
                    executor.PushParamData(1 + (i % 4), &source);
                }
                catch (const ErrorException& e)
                {
                    // Caught inside the thread, because an exception that leaves a thread's
                    // function ends the whole program.
                    EXPECT_EQ(DIAG_OPERATION_CANCELED, e.GetStateKey());
                    ++refused;
                }
            }
        });
        // Waits until the pusher has reached its loop, so that the cancel is likely to fall among
        // the pushes and not before them.
        while (!started)
        {
            std::this_thread::yield();
        }
        executor.CancelExecute();
        // The pusher has to be finished before the joining and the clearing; otherwise its pushes
        // could land in the next round.
        pusher.join();
        EXPECT_EQ("OperationCanceled", CatchError([&] { executor.FinalizePushedParamData(); }).m_key);
        executor.ClearCancel();
        // Whatever landed after the cancel's clear goes with the next execution.
        std::vector<ScriptedSource> sets = IntegerSets(1);
        StatusArray statuses(1);
        Run(executor, sets, statuses);
        EXPECT_TRUE(IsCacheEmpty(executor));
    }
}

TEST_F(DSIExtQueryExecutorTest, TheExecutionTreeLogNeedsAnExecution)
{
    DSIExtQueryExecutor& executor = Prepare();
    // Before the first execution there is no tree to log, so the call is refused; after one it
    // must work.
    CaughtError caught = CatchError([&] { executor.GetExecutionTreeLog(); });
    EXPECT_EQ("InvalidOperation", caught.m_key);
    std::vector<ScriptedSource> sets = IntegerSets(1);
    StatusArray statuses(1);
    Run(executor, sets, statuses);
    EXPECT_FALSE(CatchError([&] { executor.GetExecutionTreeLog(); }).m_thrown);
}

TEST_F(DSIExtQueryExecutorTest, TheContextKnowsItsExecutorAndOneMaterializingStatement)
{
    DSIExtQueryExecutor& executor = Prepare();
    DSIExtExecutorContext* context = executor.GetContext();
    EXPECT_EQ(&executor, context->GetExecutor());
    EXPECT_EQ(m_engine.GetContext().Get(), context->GetDataEngineContext());
    EXPECT_NE(nullptr, context->GetPassdownInformation());
    // The store offers its handlers of the sorts its indexes deliver.
    EXPECT_NE(nullptr, context->GetOperationHandlerFactory());
    AEStatement* statement = executor.GetStatements()->GetStatement(0);
    context->SetCurrentlyMaterializingStatement(statement);
    // A second statement is refused while one is set, even when it is the same one. Setting null
    // ends the first and makes room again.
    EXPECT_EQ("InvalidArgument", CatchError([&] { context->SetCurrentlyMaterializingStatement(statement); }).m_key);
    EXPECT_EQ(statement, context->GetCurrentlyMaterializingStatement());
    context->SetCurrentlyMaterializingStatement(nullptr);
    EXPECT_EQ(nullptr, context->GetCurrentlyMaterializingStatement());

    // The flag the execution nodes poll is the one a cancel sets.
    std::atomic<bool>& flag = context->IsCanceled();
    // The flag was taken by reference before the cancel, so the checks below read the live value
    // and not a copy.
    executor.CancelExecute();
    EXPECT_TRUE(flag);
    executor.ClearCancel();
    EXPECT_FALSE(flag);
}

TEST_F(DSIExtQueryExecutorTest, TheEnginesCancelReachesTheExecutorOfTheLatestPrepare)
{
    SharedPtr<DSIExtCancelForwarder> forwarder = m_engine.GetCancelForwarder();
    ASSERT_FALSE(forwarder.IsNull());
    // An engine that has prepared nothing has no executor to cancel.
    EXPECT_FALSE(forwarder->HasExecutor());
    DSIExtQueryExecutor& first = Prepare();
    forwarder->CancelExecute();
    EXPECT_TRUE(first.GetContext()->IsCanceled());
    forwarder->ClearCancel();
    EXPECT_FALSE(first.GetContext()->IsCanceled());

    // A later prepare takes over; destroying the earlier executor leaves the later one in.
    AutoPtr<IQueryExecutor> earlier = std::move(m_executor);
    // The first executor was moved to another owner, so it stays alive here while the second
    // enters the forwarder.
    DSIExtQueryExecutor& second = Prepare();
    // An executor that leaves may take out only itself. If it emptied the forwarder whatever was
    // in it, the second would no longer be reached by a cancel.
    earlier.Clear();
    EXPECT_TRUE(forwarder->HasExecutor());
    forwarder->CancelExecute();
    EXPECT_TRUE(second.GetContext()->IsCanceled());

    m_executor.Clear();
    EXPECT_FALSE(forwarder->HasExecutor());
    // With no executor entered, a cancel must simply return; an exception here would fail the
    // test.
    forwarder->CancelExecute();
}

// Cancels from another thread while statements are prepared again and again, so that executors
// enter and leave the forwarder under them: none reaches a destroyed executor (the sanitizers
// watch), and every prepare completes.
TEST_F(DSIExtQueryExecutorTest, CancelsDuringPreparesNeverReachADestroyedExecutor)
{
    SharedPtr<DSIExtCancelForwarder> forwarder = m_engine.GetCancelForwarder();
    std::atomic<bool> done(false);
    std::thread canceler([&] {
        while (!done)
        {
            forwarder->CancelExecute();
            forwarder->ClearCancel();
        }
    });
    for (int i = 0; i < 100; ++i)
    {
        // Each Prepare enters a new executor and then destroys the one before it, with the other
        // thread cancelling all along. The texts alternate between a statement with a parameter
        // and one without.
        Prepare((0 == (i % 2)) ? "SELECT ID FROM STORE.PEOPLE WHERE ID = ?" : "SELECT NAME FROM STORE.PEOPLE");
    }
    // Done while the other thread still cancels, so that the last destruction is tried under the
    // same race as the others.
    m_executor.Clear();
    done = true;
    // The thread uses the forwarder and the flag of this function, so it must have ended before
    // they go; destroying a thread that was not joined would also end the program.
    canceler.join();
    EXPECT_FALSE(forwarder->HasExecutor());
}

} // namespace
