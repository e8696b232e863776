// Runs one SQL text in process against the seeded test store, the way the ODBC layer drives the
// engine: prepare, bind parameter sets given as text, execute, fetch every row of every result set
// as text. A refusal comes back as its SQLSTATE, message key and parameters instead. Tests of the
// execution tree, the materializers and the result factories run real queries through it.
#ifndef VARAV_TESTS_SQLENGINE_EXECUTOR_ETQUERYHARNESS_H
#define VARAV_TESTS_SQLENGINE_EXECUTOR_ETQUERYHARNESS_H

#include "DSIExt/QueryExecutorTestStore.h"
#include "TestStoreTableKnobs.h"

#include "DSI/Client/IParameterSource.h"
#include "DSI/DSIConnPropertyKey.h"
#include "SQLEngine/DSIExt/DSIExtDataEnginePropertyKey.h"
#include "Support/AutoPtr.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Varav
{
namespace DSI
{
class IQueryExecutor;
}
namespace SQLEngine
{
class DSIExtQueryExecutor;
}

namespace Tests
{

// One bound parameter: its value as text (decimal numbers, 'YYYY-MM-DD' dates and the like, as
// a character value would be cast), the SQL type the application binds it as, NULL, or DEFAULT.
struct ETQueryParameter
{
    int16_t m_sqlType = 12; // SQL_VARCHAR
    std::string m_text;
    bool m_isNull = false;
    bool m_isDefault = false;
    DSI::ParameterType m_kind = DSI::PARAM_INPUT;
    // The marker's number; 0: its position in the set, from 1.
    uint16_t m_number = 0;
    // Whether the binding changed since the statement's last execution, as the driver reports
    // it; false keeps the types the statement took from the binding before.
    bool m_isRebound = true;
};

typedef std::vector<ETQueryParameter> ETQueryParameterSet;
typedef std::vector<std::string> ETQueryRow;

// What one execution gave: the rows of each result set (NULL as "NULL", binary values as
// upper-case hexadecimal), or the refusal. Errors of later parameter sets, which do not fail the
// execution, are listed in m_posted as "STATE KEY row".
struct ETQueryOutcome
{
    bool m_isError = false;
    std::string m_state;
    std::string m_key;
    std::vector<std::string> m_params;
    std::vector<std::vector<ETQueryRow>> m_resultSets;
    std::vector<std::string> m_posted;

    // The rows of the first result set; none for an error.
    const std::vector<ETQueryRow>& Rows() const;

    // "error STATE KEY: p1, p2" for a refusal, else every row of every result set, its values
    // joined by "|", one line each ("\n" after each), result sets separated by "--\n".
    std::string Text() const;
};

// What the store's engine is made with: engine settings as the store's connection keys write
// them ("engine.8" = "Y" sets data-engine property 8; "engine.readonly" and the like) and the
// data-engine properties the engine lacks altogether.
struct ETQueryOptions
{
    std::map<std::string, std::string> m_engineSettings;
    std::set<int> m_missingProperties;
    // The engine's standard type list under its standard names, so that CREATE TABLE finds the
    // types of its columns.
    bool m_hasTypeInfo = false;
    // The knobs (counters of what was asked of it, among others) of the tables opened by schema
    // and name, tables created later included.
    std::map<std::pair<std::string, std::string>, TestStore::TestStoreTableKnobs> m_tableKnobs;
};

// What an execution cancelled from another thread gave: its outcome (a refusal as its state and
// key only), whether it had already ended when the cancel came, and how long it went on after it.
struct ETCancelledRun
{
    ETQueryOutcome m_outcome;
    bool m_wasDoneBeforeCancel = false;
    std::chrono::steady_clock::duration m_afterCancel{};
};

class ETQueryHarnessEngine;
class ETQueryHarnessListener;

class ETQueryHarness
{
public:
    explicit ETQueryHarness(const ETQueryOptions& in_options = {});
    ~ETQueryHarness();

    // Sets a data-engine property before the next prepare (the text "Y" switches a mode on).
    void SetDataEngineProperty(SQLEngine::DSIExtDataEnginePropertyKey in_key, const std::string& in_value);

    // Sets an integer connection answer (SQL_PARAM_ARRAY_SELECTS and the like) before the next
    // prepare.
    void SetConnectionProperty(DSI::DSIConnPropertyKey in_key, uint32_t in_value);

    // Prepares the UTF-8 text; throws what the engine throws.
    void Prepare(const std::string& in_sql);

    // Executes the prepared statement over the parameter sets (none: once, without parameters)
    // and fetches every result; throws what the engine throws.
    ETQueryOutcome Execute(const std::vector<ETQueryParameterSet>& in_sets = {});

    // Executes the prepared statement without parameters on another thread, cancels it after
    // in_delay (again until it has ended, should it not have begun by then) and waits for the
    // execution to end.
    ETCancelledRun ExecuteAndCancel(std::chrono::milliseconds in_delay);

    // Prepare, execute and fetch, with a refusal at any step returned as the outcome.
    ETQueryOutcome Run(const std::string& in_sql, const std::vector<ETQueryParameterSet>& in_sets = {});

    // The rows as text (ETQueryOutcome::Text) of Run.
    std::string RunText(const std::string& in_sql, const std::vector<ETQueryParameterSet>& in_sets = {});

    // The execution-tree dump of the last execution, one node per line.
    std::string ExecutionTreeLog();

    // The output columns the prepared statement describes, as the builder tests write them.
    std::vector<std::string> DescribeColumns();

    // The executor of the last prepare (null before it).
    SQLEngine::DSIExtQueryExecutor* Executor();

    // Fetches the results of the executor's last execution.
    static std::vector<std::vector<ETQueryRow>> FetchAll(DSI::IQueryExecutor& in_executor);

    ETQueryHarness(const ETQueryHarness&) = delete;
    ETQueryHarness& operator=(const ETQueryHarness&) = delete;

private:
    void MakeEngine();

    ETQueryOptions m_options;
    QueryExecutorTest::ExecutorStore m_store;
    std::unique_ptr<ETQueryHarnessListener> m_listener;
    Support::AutoPtr<ETQueryHarnessEngine> m_engine;
    Support::AutoPtr<DSI::IQueryExecutor> m_executor;
};

} // namespace Tests
} // namespace Varav

#endif
