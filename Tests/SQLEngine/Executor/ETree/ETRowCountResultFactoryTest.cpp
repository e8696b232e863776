// The row-count factory as the query executor drives it: reset, one execution per parameter
// set, results handed over once; the tree built once and kept while executions stay alike; a
// failing set keeps the counts before it; and definition statements run end to end.
#include "Executor/ETQueryHarness.h"

#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/Client/IResult.h"
#include "DSI/Client/IResults.h"
#include "SQLEngine/AETree/Statement/AECreateTable.h"
#include "SQLEngine/AETree/Statement/AEDropTable.h"
#include "SQLEngine/DDL/TableSpecification.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/DSIExtQueryExecutor.h"
#include "SQLEngine/Executor/ETree/ETRowCountResultFactory.h"
#include "Support/AutoVector.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARAV_ROW_COUNT_TEST_SANITIZED_HEAP
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(VARAV_ROW_COUNT_TEST_SANITIZED_HEAP)
#define VARAV_ROW_COUNT_TEST_SANITIZED_HEAP
#endif
#if defined(VARAV_ROW_COUNT_TEST_SANITIZED_HEAP)
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

using namespace Varav;
using namespace Varav::SQLEngine;
using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// "ok", or "STATE KEY first-param".
std::string ETRowCountResultFactoryOutcome(const std::function<void()>& in_call)
{
    try
    {
        in_call();
        return "ok";
    }
    catch (const ErrorException& e)
    {
        const AEBuildTest::AEBuildError error = AEBuildTest::AEBuildErrorOf(e);
        return error.m_state + " " + error.m_key +
               (error.m_params.empty() ? "" : " " + error.m_params.front());
    }
}

// The bytes the process's allocator holds for live blocks: the sanitizers' own allocator counts
// them itself, glibc's in mallinfo2.
size_t ETRowCountResultFactoryBytesHeld()
{
#if defined(VARAV_ROW_COUNT_TEST_SANITIZED_HEAP)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// The row counts of handed-over results, "-1" for an unknown one, each followed by a blank.
std::string ETRowCountResultFactoryCounts(DSI::IResults& io_results)
{
    std::string text;
    io_results.Reset();
    for (DSI::IResult* result = io_results.GetCurrentResult(); nullptr != result;
         result = io_results.Next() ? io_results.GetCurrentResult() : nullptr)
    {
        EXPECT_EQ(DSI::DSI_ROW_COUNT, result->GetResultType());
        text += (result->HasRowCount() ? std::to_string(result->GetRowCount()) : std::string("-1")) + " ";
    }
    return text;
}

ETQueryParameter ETRowCountResultFactoryParam(int16_t in_sqlType, const std::string& in_text)
{
    ETQueryParameter parameter;
    parameter.m_sqlType = in_sqlType;
    parameter.m_text = in_text;
    return parameter;
}

// One input value of parameter 1.
class ETRowCountResultFactorySource : public DSI::IParameterSource
{
public:
    uint32_t GetLength() override { return 20; }
    void GetName(varav_wstring&) override {}
    DSI::ParameterType GetParameterType() override { return DSI::PARAM_INPUT; }
    int16_t GetPrecision() override { return 0; }
    int16_t GetScale() override { return 0; }
    int16_t GetSqlType() override { return SQL_VARCHAR; }
    int32_t IsNullable() override { return 1; }
    bool IsUnsigned() override { return false; }
    uint16_t GetParameterNumber() override { return 1; }
    bool IsCaseSensitive() override { return false; }
    bool IsUnnamed() override { return true; }
    uint32_t GetOctetLength() override { return 20; }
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
    bool IsPushedValue() override { return false; }
    bool IsNull() override { return true; }
    bool IsInputDefaultValue() override { return false; }
    const void* GetInputData(uint32_t& io_length) override
    {
        io_length = 0;
        return nullptr;
    }
    SqlData* GetInputSqlData() override { return nullptr; }
};

// A store connection that reports CREATE and DROP of tables and indexes.
void ETRowCountResultFactoryAllowDdl(ETQueryHarness& io_harness)
{
    io_harness.SetConnectionProperty(DSI::DSI_CONN_CREATE_TABLE,
                                     SQL_CT_CREATE_TABLE | SQL_CT_TABLE_CONSTRAINT);
    io_harness.SetConnectionProperty(DSI::DSI_CONN_DROP_TABLE, SQL_DT_DROP_TABLE);
    io_harness.SetConnectionProperty(DSI::DSI_CONN_DDL_INDEX, SQL_DI_CREATE_INDEX | SQL_DI_DROP_INDEX);
}

// Factories over definition statements of the store's table STORE.T9, with the executor context
// of a prepared query (without parameters, or with one).
class ETRowCountResultFactoryTest : public ::testing::Test
{
protected:
    void PrepareContext(const char* in_sql)
    {
        m_harness.Prepare(in_sql);
        m_context = m_harness.Executor()->GetContext();
    }

    AECreateTable* CreateT9()
    {
        AutoVector<TableConstraint> constraints;
        SharedPtr<TableSpecification> specification(
            new TableSpecification(varav_wstring(), varav_wstring("STORE"), varav_wstring("T9"), constraints,
                                   new DSI::DSIResultSetColumns(true)));
        m_statements.emplace_back(new AECreateTable(specification));
        return static_cast<AECreateTable*>(m_statements.back().get());
    }

    AEDropTable* DropT9()
    {
        m_statements.emplace_back(
            new AEDropTable(varav_wstring(), varav_wstring("STORE"), varav_wstring("T9")));
        return static_cast<AEDropTable*>(m_statements.back().get());
    }

    bool T9Exists()
    {
        return m_context->GetDataEngineContext()->GetDataEngine()->DoesTableExist(
            varav_wstring(), varav_wstring("STORE"), varav_wstring("T9"));
    }

    std::string Execute(ETRowCountResultFactory& io_factory,
                        std::vector<DSI::IParameterSource*> in_inputs = {})
    {
        std::vector<DSI::IParameterSource*> none;
        return ETRowCountResultFactoryOutcome(
            [&] { io_factory.ExecuteCurrentParameterSet(in_inputs, none, nullptr); });
    }

    ETQueryHarness m_harness;
    DSIExtExecutorContext* m_context = nullptr;
    std::vector<std::unique_ptr<AENode>> m_statements;
};

} // namespace

TEST_F(ETRowCountResultFactoryTest, ProtocolRefusals)
{
    PrepareContext("SELECT ID FROM STORE.PEOPLE");
    ETRowCountResultFactory factory(DropT9(), m_context, false, false);
    EXPECT_EQ("HY000 InvalidArgument Reset",
              ETRowCountResultFactoryOutcome([&] { factory.Reset(0, false); }));
    EXPECT_EQ("HY000 InvalidOperation ExecuteCurrentParameterSet", Execute(factory));
    EXPECT_EQ("HY000 InvalidOperation GetResults",
              ETRowCountResultFactoryOutcome([&] { factory.GetResults(); }));
    EXPECT_EQ("HY000 InvalidOperation GetETreeLog",
              ETRowCountResultFactoryOutcome([&] { factory.GetETreeLog(); }));
    factory.Reset(1, false);
    AutoPtr<DSI::IResults> results = factory.GetResults();
    EXPECT_EQ(0u, results->GetResultsCount());
    EXPECT_EQ("HY000 InvalidOperation GetResults",
              ETRowCountResultFactoryOutcome([&] { factory.GetResults(); }));

    // Described before it runs: one row count, not known.
    AutoPtr<DSI::IResults> described = factory.CreateResultsForMetadata();
    ASSERT_EQ(1u, described->GetResultsCount());
    EXPECT_EQ("-1 ", ETRowCountResultFactoryCounts(*described));

    EXPECT_EQ(
        "HY000 InvalidArgument ETRowCountResultFactory",
        ETRowCountResultFactoryOutcome([&] { ETRowCountResultFactory(nullptr, m_context, false, false); }));
    EXPECT_EQ(
        "HY000 InvalidArgument ETResultFactory",
        ETRowCountResultFactoryOutcome([&] { ETRowCountResultFactory(DropT9(), m_context, false, true); }));
}

// The second set of a CREATE TABLE meets the table the first made; the third finds the
// execution over. The first set's count stays.
TEST_F(ETRowCountResultFactoryTest, FailingSetKeepsTheCountsBeforeIt)
{
    PrepareContext("SELECT ID FROM STORE.PEOPLE");
    ETRowCountResultFactory factory(CreateT9(), m_context, false, false);
    factory.Reset(3, false);
    EXPECT_EQ("ok", Execute(factory));
    EXPECT_TRUE(T9Exists());
    EXPECT_EQ("42S01 TableOrViewAlreadyExists T9", Execute(factory));
    EXPECT_EQ("HY000 InvalidOperation ExecuteCurrentParamSet", Execute(factory));
    AutoPtr<DSI::IResults> results = factory.GetResults();
    EXPECT_EQ(1u, results->GetResultsCount());
    EXPECT_EQ("-1 ", ETRowCountResultFactoryCounts(*results));
    EXPECT_EQ("ETCreateTableStatement", factory.GetETreeLog().GetAsUTF8());
}

// A set past the count is refused and runs nothing.
TEST_F(ETRowCountResultFactoryTest, SetPastTheCountRunsNothing)
{
    PrepareContext("SELECT ID FROM STORE.PEOPLE");
    ETRowCountResultFactory create(CreateT9(), m_context, true, false);
    create.Reset(1, false);
    EXPECT_EQ("ok", Execute(create));
    // Had it run, the table would already exist (42S01).
    EXPECT_EQ("HY000 InvalidOperation ExecuteCurrentParameterSet", Execute(create));
    AutoPtr<DSI::IResults> summed = create.GetResults();
    EXPECT_EQ(1u, summed->GetResultsCount());
    EXPECT_EQ("-1 ", ETRowCountResultFactoryCounts(*summed));

    ETRowCountResultFactory drop(DropT9(), m_context, false, false);
    drop.Reset(1, false);
    EXPECT_EQ("ok", Execute(drop));
    EXPECT_FALSE(T9Exists());
    EXPECT_EQ("HY000 InvalidOperation ExecuteCurrentParameterSet", Execute(drop));
}

// Without parameters the tree serves every execution of the same number of sets with unchanged
// bindings; after a failure in the first set the next execution begins again.
TEST_F(ETRowCountResultFactoryTest, TreeIsKeptWhileExecutionsStayAlike)
{
    PrepareContext("SELECT ID FROM STORE.PEOPLE");
    ETRowCountResultFactory factory(CreateT9(), m_context, false, false);
    factory.Reset(1, false);
    EXPECT_EQ("ok", Execute(factory));
    factory.GetResults();

    factory.Reset(1, false);
    EXPECT_EQ("ETCreateTableStatement", factory.GetETreeLog().GetAsUTF8());
    EXPECT_EQ("42S01 TableOrViewAlreadyExists T9", Execute(factory));
    EXPECT_EQ(0u, factory.GetResults()->GetResultsCount());
    factory.Reset(1, false);
    EXPECT_EQ("42S01 TableOrViewAlreadyExists T9", Execute(factory));

    struct Case
    {
        uint32_t m_sets;
        bool m_hasBindingChanged;
        bool m_isKept;
    };
    const Case kCases[] = {{1, false, true}, {2, false, false}, {1, true, false}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.m_sets) + (c.m_hasBindingChanged ? " changed" : ""));
        factory.Reset(1, false);
        Execute(factory);
        factory.Reset(c.m_sets, c.m_hasBindingChanged);
        EXPECT_EQ(c.m_isKept ? "ok" : "HY000 InvalidOperation GetETreeLog",
                  ETRowCountResultFactoryOutcome([&] { factory.GetETreeLog(); }));
    }
}

// With parameters a single-set tree is not kept; and a parameter the tree holds no value for
// is refused (InvalidArgument) on a later set instead of being written through nothing.
TEST_F(ETRowCountResultFactoryTest, ParametersWithoutValuesInTheTreeAreRefused)
{
    PrepareContext("SELECT ID FROM STORE.PEOPLE WHERE NAME = ?");
    ETRowCountResultFactorySource source;
    ETRowCountResultFactory create(CreateT9(), m_context, false, false);
    create.Reset(1, false);
    EXPECT_EQ("ok", Execute(create, {&source}));
    create.Reset(1, false);
    EXPECT_EQ("HY000 InvalidOperation GetETreeLog",
              ETRowCountResultFactoryOutcome([&] { create.GetETreeLog(); }));

    // DROP TABLE has no marker: the tree keeps no value for parameter 1.
    ETRowCountResultFactory drop(DropT9(), m_context, false, false);
    drop.Reset(2, false);
    EXPECT_EQ("ok", Execute(drop, {&source}));
    EXPECT_FALSE(T9Exists());
    EXPECT_EQ("HY000 InvalidArgument UpdateETParameters", Execute(drop, {&source}));
    EXPECT_EQ("-1 ", ETRowCountResultFactoryCounts(*drop.GetResults()));
    // Two sets again: the tree stays.
    drop.Reset(2, false);
    EXPECT_EQ("ok", ETRowCountResultFactoryOutcome([&] { drop.GetETreeLog(); }));
}

// End to end: the definition statements prepare, run and report -1; their errors at execution
// come from the statements.
TEST(ETRowCountResultFactoryRunTest, DefinitionStatementsRunEndToEnd)
{
    struct Case
    {
        const char* m_sql;
        const char* m_expected;
    };
    const Case kCases[] = {
        {"CREATE TABLE T9 (A INTEGER, B VARCHAR(5))", ""},
        {"SELECT A, B FROM T9", ""},
        {"CREATE TABLE T9 (A INTEGER)", "error 42S01 TableOrViewAlreadyExists: T9"},
        {"CREATE INDEX IX_T9 ON T9 (B)", ""},
        {"CREATE INDEX IX_T9 ON T9 (A)", "error 42S11 IndexAlreadyExists: IX_T9"},
        {"DROP INDEX IX_T9 ON T9", ""},
        {"DROP INDEX IX_T9 ON T9", "error 42S12 IndexNotFound: IX_T9"},
        {"DROP TABLE T9", ""},
        {"DROP TABLE T9", "error 42S02 TableOrViewNotFound: T9"},
        {"SELECT A FROM T9", "error 42S02 TableOrViewNotFound: T9"},
    };
    ETQueryOptions options;
    options.m_hasTypeInfo = true;
    ETQueryHarness harness(options);
    ETRowCountResultFactoryAllowDdl(harness);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        const ETQueryOutcome outcome = harness.Run(c.m_sql);
        EXPECT_EQ(c.m_expected, outcome.Text());
        if (!outcome.m_isError && (0 != std::string(c.m_sql).find("SELECT")))
        {
            EXPECT_EQ("-1 ", ETRowCountResultFactoryCounts(*harness.Executor()->GetResults()));
        }
    }
}

// The check made at prepare is made again when the statement runs: a table created in between
// fails the execution (42S01), not the data engine.
TEST(ETRowCountResultFactoryRunTest, ExistenceIsCheckedAgainAtExecution)
{
    ETQueryOptions options;
    options.m_hasTypeInfo = true;
    ETQueryHarness harness(options);
    ETRowCountResultFactoryAllowDdl(harness);
    harness.Prepare("CREATE TABLE T9 (A INTEGER)");
    DSIExtExecutorContext* context = harness.Executor()->GetContext();
    AutoVector<TableConstraint> constraints;
    context->GetDataEngineContext()->GetDataEngine()->CreateTable(SharedPtr<TableSpecification>(
        new TableSpecification(varav_wstring(), varav_wstring("STORE"), varav_wstring("T9"), constraints,
                               new DSI::DSIResultSetColumns(true))));
    EXPECT_EQ("42S01 TableOrViewAlreadyExists T9",
              ETRowCountResultFactoryOutcome([&] { harness.Execute(); }));
}

// A data engine without a column factory of its own still creates tables.
TEST(ETRowCountResultFactoryRunTest, CreateTableWithoutTheDataEnginesColumnFactory)
{
    ETQueryOptions options;
    options.m_engineSettings["engine.nullfactories"] = "Y";
    options.m_hasTypeInfo = true;
    ETQueryHarness harness(options);
    ETRowCountResultFactoryAllowDdl(harness);
    EXPECT_EQ("", harness.RunText("CREATE TABLE T9 (A INTEGER, B CHAR(3))"));
    EXPECT_EQ("", harness.RunText("SELECT A, B FROM T9"));
    EXPECT_EQ(std::vector<std::string>({"A INTEGER(10)", "B CHAR(3)"}), harness.DescribeColumns());
}

// An INSERT over a parameter array: one count per set, or one summed count; the tree built for
// the first set takes the values of the later ones, also in the next execution, which reuses it.
TEST(ETRowCountResultFactoryRunTest, ParameterArraysCountPerSetOrSummed)
{
    struct Case
    {
        uint32_t m_rowCounts;
        const char* m_counts;
    };
    const Case kCases[] = {{1, "1 1 1 "}, {2, "3 "}, {0, "1 1 1 "}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_rowCounts);
        ETQueryOptions options;
        options.m_hasTypeInfo = true;
        ETQueryHarness harness(options);
        ETRowCountResultFactoryAllowDdl(harness);
        harness.SetConnectionProperty(DSI::DSI_CONN_PARAM_ARRAY_ROW_COUNTS, c.m_rowCounts);
        ASSERT_EQ("", harness.RunText("CREATE TABLE T9 (A INTEGER, B VARCHAR(3))"));
        harness.Prepare("INSERT INTO T9 VALUES (?, ?)");
        for (int execution = 0; execution < 2; ++execution)
        {
            std::vector<ETQueryParameterSet> sets;
            for (int i = 1; i <= 3; ++i)
            {
                const std::string number = std::to_string(execution * 3 + i);
                sets.push_back({ETRowCountResultFactoryParam(SQL_INTEGER, number),
                                ETRowCountResultFactoryParam(SQL_VARCHAR, "v" + number)});
            }
            const ETQueryOutcome outcome = harness.Execute(sets);
            EXPECT_TRUE(outcome.m_posted.empty());
            EXPECT_EQ(c.m_counts, ETRowCountResultFactoryCounts(*harness.Executor()->GetResults()));
        }
        EXPECT_EQ("1|v1\n2|v2\n3|v3\n4|v4\n5|v5\n6|v6\n", harness.RunText("SELECT A, B FROM T9 ORDER BY A"));
    }
}

// A set that fails between others: the sets before it stay with their counts, its error is
// posted with its number, and the sets after it do not run.
TEST(ETRowCountResultFactoryRunTest, FailingSetInAnArrayKeepsTheSetsBeforeIt)
{
    ETQueryOptions options;
    options.m_hasTypeInfo = true;
    ETQueryHarness harness(options);
    ETRowCountResultFactoryAllowDdl(harness);
    harness.SetConnectionProperty(DSI::DSI_CONN_PARAM_ARRAY_ROW_COUNTS, 1);
    ASSERT_EQ("", harness.RunText("CREATE TABLE T9 (A INTEGER, B VARCHAR(3))"));
    harness.Prepare("INSERT INTO T9 VALUES (?, ?)");
    const ETQueryOutcome outcome = harness.Execute(
        {{ETRowCountResultFactoryParam(SQL_INTEGER, "1"), ETRowCountResultFactoryParam(SQL_VARCHAR, "a")},
         {ETRowCountResultFactoryParam(SQL_INTEGER, "2"),
          ETRowCountResultFactoryParam(SQL_VARCHAR, "toolong")},
         {ETRowCountResultFactoryParam(SQL_INTEGER, "3"), ETRowCountResultFactoryParam(SQL_VARCHAR, "c")}});
    EXPECT_EQ(std::vector<std::string>({"22001 RightDataTruncation 2"}), outcome.m_posted);
    EXPECT_EQ("1 ", ETRowCountResultFactoryCounts(*harness.Executor()->GetResults()));
    EXPECT_EQ("1|a\n", harness.RunText("SELECT A, B FROM T9"));
}

// A change prepared once and executed again chooses its rows again: with the conditions passed down
// to the store (which computes the rows they select while the statement is optimized), the second
// execution updates the rows under 40 then, not again those the first execution chose, as without.
TEST(ETRowCountResultFactoryRunTest, ExecutionsAgainChooseTheirRowsAgain)
{
    const char* const kModes[] = {"none", "all"};
    for (const char* mode : kModes)
    {
        SCOPED_TRACE(mode);
        ETQueryOptions options;
        options.m_engineSettings["engine.3"] = "Y";
        options.m_engineSettings["engine.operations"] = mode;
        ETQueryHarness harness(options);
        harness.Prepare("UPDATE PEOPLE SET AGE = AGE + 10 WHERE AGE < 40");
        for (const char* counts : {"4 ", "3 "})
        {
            const ETQueryOutcome outcome = harness.Execute();
            EXPECT_FALSE(outcome.m_isError) << outcome.Text();
            EXPECT_EQ(counts, ETRowCountResultFactoryCounts(*harness.Executor()->GetResults()));
        }
        EXPECT_EQ("1|44\n2|47\n3|NULL\n4|41\n5|47\n6|52\n7|39\n",
                  harness.RunText("SELECT ID, AGE FROM PEOPLE ORDER BY ID"));
    }
}

// A change prepared once holds no more memory at its 23rd execution than at its third, in
// every mode of the store's handlers: whatever an execution copies of the table's rows (the store
// computes the rows a condition passed down to it selects from a copy of the rows of that moment)
// goes when the rows change again, with the tree that read it, whether the condition reads a
// literal or a parameter. Each execution changes the table, so each one copies rows of a new
// version; a copy of 100 rows takes about 15 KB, so even one held per execution shows.
TEST(ETRowCountResultFactoryRunTest, KeptChangesHoldNoMoreMemoryAtEachExecution)
{
    struct Mode
    {
        const char* m_operations;
        const char* m_nine;
    };
    const Mode kModes[] = {{"none", "N"},  {"all", "N"},   {"clauses", "N"},
                           {"first", "N"}, {"notop", "N"}, {"all", "Y"}};
    const char* const kStatements[] = {"UPDATE T SET V = V + 1 WHERE K = 5",
                                       "UPDATE T SET V = V + 1 WHERE K = ?"};
    const int kWarmExecutions = 3;
    const int kExecutions = 23;
    // Room for the lines the store's offer log keeps (its latest ones) and for the allocator's own
    // bookkeeping: far below the copies of 20 executions.
    const size_t kSlack = 32 * 1024;
    for (const Mode& mode : kModes)
    {
        for (const char* statement : kStatements)
        {
            SCOPED_TRACE(std::string(mode.m_operations) + " engine.9=" + mode.m_nine + ": " + statement);
            ETQueryOptions options;
            options.m_hasTypeInfo = true;
            options.m_engineSettings["engine.3"] = "Y";
            options.m_engineSettings["engine.operations"] = mode.m_operations;
            options.m_engineSettings["engine.9"] = mode.m_nine;
            ETQueryHarness harness(options);
            ETRowCountResultFactoryAllowDdl(harness);
            ASSERT_EQ("", harness.RunText("CREATE TABLE D (N INTEGER)"));
            for (int digit = 0; digit < 10; ++digit)
            {
                ASSERT_EQ("", harness.RunText("INSERT INTO D VALUES (" + std::to_string(digit) + ")"));
            }
            ASSERT_EQ("", harness.RunText("CREATE TABLE T (K INTEGER, V INTEGER)"));
            ASSERT_EQ("", harness.RunText("INSERT INTO T SELECT A.N * 10 + B.N, 0 FROM D A, D B"));
            harness.Prepare(statement);
            const bool hasParameter = (std::string::npos != std::string(statement).find('?'));
            std::vector<ETQueryParameterSet> sets;
            if (hasParameter)
            {
                sets.push_back({ETRowCountResultFactoryParam(SQL_INTEGER, "5")});
            }
            size_t before = 0;
            for (int execution = 1; execution <= kExecutions; ++execution)
            {
                const ETQueryOutcome outcome = harness.Execute(sets);
                ASSERT_FALSE(outcome.m_isError) << outcome.Text();
                ASSERT_EQ("1 ", ETRowCountResultFactoryCounts(*harness.Executor()->GetResults()));
                if (kWarmExecutions == execution)
                {
                    before = ETRowCountResultFactoryBytesHeld();
                }
            }
            const size_t held = ETRowCountResultFactoryBytesHeld();
            EXPECT_LT(held - std::min(before, held), kSlack)
                << (held - std::min(before, held)) << " bytes more after " << (kExecutions - kWarmExecutions)
                << " executions";
            EXPECT_EQ(std::to_string(kExecutions) + "\n", harness.RunText("SELECT V FROM T WHERE K = 5"));
        }
    }
}
