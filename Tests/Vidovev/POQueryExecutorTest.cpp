// The query executor over a scripted server: prepare at creation, one execute per parameter
// set with each set's outcome, pushed pieces joined by their rules, cancel, and the fresh server
// statement an execution takes after an exchange the client gave up.
#include "Vidovev/POQueryExecutor.h"

#include "CollectingLogger.h"
#include "Common/MockWarningListener.h"
#include "DSI/BadDefaultParamException.h"
#include "DSI/Client/IParameterSet.h"
#include "DSI/Client/IParameterSetIter.h"
#include "DSI/Client/IParameterSource.h"
#include "DSI/Client/IParameterSetStatusSet.h"
#include "ResultColumnsText.h"
#include "ScriptedProtobufClient.h"
#include "Support/SQLState.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "DSI/Client/IColumns.h"
#include "DSI/Client/IResult.h"
#include "DSI/Client/IResults.h"
#include "Vidovev/IExecutionContext.h"
#include "Vidovev/POAvaticaProtobufExecutionContext.h"
#include "VidovevAvaticaRequests.pb.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Varav::Vidovev;
using Varav::Support::ErrorException;
using VaravTest::Answer;
using VaravTest::DescribedColumns;
using VaravTest::RowCells;
using VaravTest::ScriptedProtobufClient;

namespace
{

// Scripts the answer to a prepare with in_parameters INTEGER parameters. The id is what later
// execute and close requests must carry, so tests that expect a fresh server statement pass 6 or 7
// to tell it from the first one. The signature names an UPSERT even where a test prepares a
// DELETE; both are statements that change rows.
std::string PrepareAnswer(size_t in_parameters, uint32_t in_statementId = 5)
{
    Protobuf::PrepareResponse answer;
    answer.mutable_statement()->set_id(in_statementId);
    for (size_t i = 0; i < in_parameters; ++i)
    {
        answer.mutable_statement()->mutable_signature()->add_parameters()->set_type_name("INTEGER");
    }
    answer.mutable_statement()->mutable_signature()->set_sql("UPSERT INTO t VALUES (?)");
    return Answer(answer, "PrepareResponse");
}

// Answers one execution with one result that holds only a count. The count is 64 bits wide, which
// the cases beyond 32 bits rely on.
std::string CountAnswer(uint64_t in_count)
{
    Protobuf::ExecuteResponse answer;
    answer.add_results()->set_update_count(in_count);
    return Answer(answer, "ExecuteResponse");
}

// The walks of a statement without parameters.
class EmptySets : public Varav::DSI::IParameterSetIter
{
public:
    bool Next() override { return false; }
    Varav::DSI::IParameterSet* GetParameterSet() override { return nullptr; }
    uint32_t GetParameterSetIndex() override { return 0; }
    uint32_t GetParameterSetCount() override { return 0; }
    bool IsEmpty() override { return true; }
};

// Stands in where an execution has no parameter sets; writing a status then is an error and fails
// the test, where ignoring it would hide the mistake.
class NoStatuses : public Varav::DSI::IParameterSetStatusSet
{
public:
    Varav::DSI::DSIParamSetStatus GetStatus(uint32_t) const override
    {
        return Varav::DSI::DSI_PARAM_SET_UNUSED;
    }
    void SetStatus(uint32_t, Varav::DSI::DSIParamSetStatus) override
    {
        ADD_FAILURE() << "a status without sets";
    }
    uint32_t GetStatusSetCount() const override { return 0; }
    bool IsEmpty() const override { return true; }
};

// One input parameter of a set as the ODBC layer hands it over.
class FakeSource : public Varav::DSI::IParameterSource
{
public:
    // The value is borrowed, not owned, so the caller keeps it alive while the source is in use. A
    // null pointer counts as NULL and serves the default value case, which has no data.
    FakeSource(uint16_t in_number, Varav::Support::SqlData* in_value, bool in_isDefault = false)
        : m_number(in_number), m_value(in_value), m_isDefault(in_isDefault)
    {
    }
    uint32_t GetLength() override { return 0; }
    void GetName(Varav::Support::varav_wstring&) override {}
    Varav::DSI::ParameterType GetParameterType() override { return Varav::DSI::PARAM_INPUT; }
    int16_t GetPrecision() override { return 0; }
    int16_t GetScale() override { return 0; }
    int16_t GetSqlType() override { return SQL_INTEGER; }
    int32_t IsNullable() override { return 1; }
    bool IsUnsigned() override { return false; }
    uint16_t GetParameterNumber() override { return m_number; }
    bool IsCaseSensitive() override { return false; }
    bool IsUnnamed() override { return true; }
    uint32_t GetOctetLength() override { return 4; }
    bool HasBindingChanged() override { return false; }
    void SetCaseSensitive(bool) override {}
    void SetLength(uint32_t) override {}
    void SetName(const Varav::Support::varav_wstring&) override {}
    void SetParameterType(int32_t) override {}
    void SetPrecision(int16_t) override {}
    void SetScale(int16_t) override {}
    void SetEncoding(Varav::Support::EncodingType) override {}
    void SetNullable(int32_t) override {}
    void SetSQLType(int16_t) override {}
    void SetUnnamed(bool) override {}
    void SetUnsigned(bool) override {}
    Varav::Support::SqlData* GetSqlDataForOutput() override { return nullptr; }
    // Not pushed, so the value has to come from GetInputSqlData and not from pieces sent earlier
    // with PushParamData.
    bool IsPushedValue() override { return false; }
    bool IsNull() override { return (nullptr == m_value) || m_value->IsNull(); }
    bool IsInputDefaultValue() override { return m_isDefault; }
    const void* GetInputData(uint32_t&) override { return nullptr; }
    Varav::Support::SqlData* GetInputSqlData() override { return m_value; }

private:
    uint16_t m_number;
    Varav::Support::SqlData* m_value;
    bool m_isDefault;
};

// The walk over the sets of one execution: one source per set, of parameter 1.
class FakeSets : public Varav::DSI::IParameterSetIter, public Varav::DSI::IParameterSet
{
public:
    // Keeps a reference to the vector and hands out addresses of its elements, so the vector must
    // outlive the walk and must not grow during it.
    explicit FakeSets(std::vector<FakeSource>& in_sources) : m_sources(in_sources) {}
    // The index starts at 0, before the first set, and is raised before the check. With three
    // sources the calls give true at 1, 2 and 3 and false at 4, so sets are numbered from 1.
    bool Next() override { return ++m_index <= m_sources.size(); }
    Varav::DSI::IParameterSet* GetParameterSet() override { return this; }
    uint32_t GetParameterSetIndex() override { return static_cast<uint32_t>(m_index); }
    uint32_t GetParameterSetCount() override { return static_cast<uint32_t>(m_sources.size()); }
    bool IsEmpty() override { return m_sources.empty(); }
    void GetParamSources(std::vector<Varav::DSI::IParameterSource*>& io_sources) override
    {
        // The set number counts from 1 and the vector from 0. A call is valid only after Next has
        // returned true.
        io_sources.assign(1, &m_sources[m_index - 1]);
    }
    uint16_t GetTotalNumParams() override { return 1; }

private:
    std::vector<FakeSource>& m_sources;
    size_t m_index = 0;
};

// Keeps the last status written for each set number, so a test can compare the whole map and see
// sets that were skipped or wrongly numbered. Asking for a set that was never written throws from
// at.
class RecordedStatuses : public Varav::DSI::IParameterSetStatusSet
{
public:
    Varav::DSI::DSIParamSetStatus GetStatus(uint32_t in_set) const override { return m_statuses.at(in_set); }
    void SetStatus(uint32_t in_set, Varav::DSI::DSIParamSetStatus in_status) override
    {
        m_statuses[in_set] = in_status;
    }
    uint32_t GetStatusSetCount() const override { return static_cast<uint32_t>(m_statuses.size()); }
    bool IsEmpty() const override { return m_statuses.empty(); }

    std::map<uint32_t, Varav::DSI::DSIParamSetStatus> m_statuses;
};

class POQueryExecutorTest : public ::testing::Test
{
protected:
    // Marks the client as connected, so a test can script its first answer for the prepare and
    // needs none for opening a connection.
    POQueryExecutorTest() : m_client(m_settings, m_log) { m_client.PretendConnected(); }

    ~POQueryExecutorTest() override
    {
        m_client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
    }

    // The client is constructed from the settings and the log, so both must be declared before it;
    // members are built in this order and destroyed in reverse.
    VidovevSettings m_settings;
    VaravTest::CollectingLogger m_log{Varav::Support::LOG_INFO};
    ScriptedProtobufClient m_client;
};

// Three sets where the second one fails: the third must still run, and the failure is kept as a
// set error instead of being thrown. The second half shows the other rule, where no set succeeds
// and the execution throws.
TEST_F(POQueryExecutorTest, EachSetRunsAloneAndKeepsItsOutcome)
{
    m_client.Then(PrepareAnswer(1));
    // The constructor already sends the prepare, so its answer has to be scripted before this
    // line.
    POQueryExecutor executor("UPSERT INTO t VALUES (?)", m_client, m_log);
    EXPECT_EQ(1u, executor.GetNumParams());
    auto type = Varav::Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER);
    std::vector<Varav::Support::AutoPtr<Varav::Support::SqlData>> values;
    std::vector<std::vector<POParameterValue>> sets;
    for (int32_t i = 1; i <= 3; ++i)
    {
        // The vector owns the values while the sets carry plain pointers to them, so it has to
        // stay alive through both executions below.
        values.push_back(Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(type.Get()));
        values.back()->SetNull(false);
        *static_cast<int32_t*>(values.back()->GetBuffer()) = i * 10;
        sets.push_back({{SQL_INTEGER, values.back().Get()}});
    }
    // Scripted answers are used in order, one per request: a count for the set with 10, an error
    // for 20 and a count for 30.
    m_client.Then(CountAnswer(1));
    m_client.Then(VaravTest::ErrorAnswer("duplicate key", "23505"), true);
    m_client.Then(CountAnswer(1));
    std::vector<POParamSetStatus> statuses;
    executor.Execute(sets, statuses);
    EXPECT_EQ((std::vector<POParamSetStatus>{PO_PARAM_SET_SUCCESS, PO_PARAM_SET_ERROR, PO_PARAM_SET_SUCCESS}),
              statuses);
    ASSERT_EQ(1u, executor.GetSetErrors().size());
    EXPECT_STREQ("23505", executor.GetSetErrors()[0].GetCustomState().c_str());
    // Row numbers of set errors count from 1, so the second set is 2 although it sits at index 1.
    EXPECT_EQ(2, executor.GetSetErrors()[0].GetRowNumber());
    // The failed set leaves no result behind, so three sets give two.
    EXPECT_EQ(2u, executor.GetResults()->GetResultsCount());
    const std::vector<VaravTest::RecordedRequest> requests = m_client.Requests();
    // One prepare and three executions. Request 0 is the prepare, so request i carries the value i
    // * 10, which also proves the order of the sets.
    ASSERT_EQ(4u, requests.size());
    for (size_t i = 1; i < 4; ++i)
    {
        Protobuf::ExecuteRequest request;
        ASSERT_TRUE(request.ParseFromString(requests[i].wrapped));
        ASSERT_EQ(1, request.parameter_values_size());
        EXPECT_EQ(static_cast<int64_t>(i * 10), request.parameter_values(0).number_value());
    }
    // Every set failing raises the first failure.
    m_client.Then(VaravTest::ErrorAnswer("first", "23505"), true);
    m_client.Then(VaravTest::ErrorAnswer("second", "23505"), true);
    m_client.Then(VaravTest::ErrorAnswer("third", "23505"), true);
    try
    {
        // With all three failing there is no partial success to report, so the execution throws,
        // and it is the error of set 1, not of the last one.
        executor.Execute(sets, statuses);
        ADD_FAILURE() << "executed";
    }
    catch (const ErrorException& e)
    {
        // The server's own text is the first message parameter.
        EXPECT_EQ("first", e.GetMessageParams()[0].GetAsUTF8());
    }
}

// An empty list of sets means one run without parameters, not zero runs. The second round shows
// that an execution replaces the earlier results: the count stays 1 and does not grow to 2.
TEST_F(POQueryExecutorTest, UnparameterizedExecuteGivesOneResultEachTime)
{
    m_client.Then(PrepareAnswer(0));
    POQueryExecutor executor("DELETE FROM t", m_client, m_log);
    // There is one result even before the first execution, made from the prepared description
    // alone.
    EXPECT_EQ(1u, executor.GetResults()->GetResultsCount());
    std::vector<POParamSetStatus> statuses;
    for (int i = 0; i < 2; ++i)
    {
        m_client.Then(CountAnswer(4));
        executor.Execute({}, statuses);
        EXPECT_EQ(1u, executor.GetResults()->GetResultsCount());
    }
}

// Pieces pushed for one parameter are joined if they share a type of variable length. A
// fixed-length value may arrive only whole, and pieces of different types are refused.
TEST_F(POQueryExecutorTest, PushedPieces)
{
    struct Piece
    {
        int16_t type;
        std::string bytes;
    };
    struct Case
    {
        const char* what;
        std::vector<Piece> pieces;
        const char* key; // null: joined
        std::string joined;
    };
    // Wide pieces contain zero bytes, so they are built with an explicit length; "a\0" and "b\0"
    // must join to four bytes with nothing added between or after them. The single integer piece
    // of four bytes passes unchanged, while the same bytes split two and two are refused, although
    // together they would have the right size.
    const Case kCases[] = {
        {"two character pieces, no added zero", {{SQL_VARCHAR, "ab"}, {SQL_VARCHAR, "cd"}}, nullptr, "abcd"},
        {"wide pieces",
         {{SQL_WVARCHAR, std::string("a\0", 2)}, {SQL_WVARCHAR, std::string("b\0", 2)}},
         nullptr,
         std::string("a\0b\0", 4)},
        {"binary pieces",
         {{SQL_VARBINARY, "\x01\x02\x03"}, {SQL_VARBINARY, "\x04\x05\x06\x07"}},
         nullptr,
         "\x01\x02\x03\x04\x05\x06\x07"},
        {"one integer piece stays", {{SQL_INTEGER, "1234"}}, nullptr, "1234"},
        {"integer in pieces",
         {{SQL_INTEGER, "12"}, {SQL_INTEGER, "34"}},
         "CantPushFixedLengthDataInParts",
         ""},
        {"mixed types", {{SQL_VARCHAR, "ab"}, {SQL_VARBINARY, "cd"}}, "InvalidPushedParamConversion", ""},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        m_client.Then(PrepareAnswer(1));
        POQueryExecutor executor("UPSERT INTO t VALUES (?)", m_client, m_log);
        for (const Piece& piece : c.pieces)
        {
            // The pieces belong to set 2 and parameter 1, in this order. Different numbers make a
            // mix-up visible when the cache is read as [2][1] below. The call stands outside the
            // try, so refusals must come from FinalizePushedParamData and not from here.
            executor.PushParamData(2, 1, piece.type, piece.bytes.data(),
                                   static_cast<uint32_t>(piece.bytes.size()));
        }
        try
        {
            executor.FinalizePushedParamData();
            // Reaching this line in a case that names an error key means the refusal did not come.
            EXPECT_EQ(nullptr, c.key);
            auto reference = executor.GetContext().GetParameterCacheReference();
            const auto& pieces = reference.GetParameterCache()[2][1];
            // Joining leaves exactly one piece, whose length is the sum of the parts.
            ASSERT_EQ(1u, pieces.size());
            EXPECT_EQ(c.joined, std::string(reinterpret_cast<const char*>(pieces.front().m_data),
                                            pieces.front().m_length));
        }
        catch (const ErrorException& e)
        {
            ASSERT_NE(nullptr, c.key);
            EXPECT_EQ(c.key, e.GetMessageKeyOrText().GetAsUTF8());
        }
        // The executor is freed at the end of each round and then closes its statement, so the
        // answer to that close must be waiting.
        m_client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
    }
}

// What the ODBC layer sees of a prepared statement: whether it makes rows, the whole count of
// rows it changed, and the time limit that reaches the requests.
TEST_F(POQueryExecutorTest, RunsAsTheStatementsQueryExecutor)
{
    struct Case
    {
        const char* what;
        size_t columns;
        uint64_t updateCount;
    };
    // Cut to 32 bits, 5000000000 would become 705032704, and 0xFFFFFFFF would read as -1 if taken
    // as signed. Both must come back whole and must not be mistaken for an unknown count.
    const Case kCases[] = {
        {"a count", 0, 7},
        {"a count past 32 bits", 0, 5000000000u},
        {"a count of all 32 bits", 0, 0xFFFFFFFFu},
        {"rows", 2, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        Protobuf::PrepareResponse prepared;
        prepared.mutable_statement()->set_id(5);
        // Only a statement that changes rows has a count.
        prepared.mutable_statement()->mutable_signature()->set_sql((0 == c.columns) ? "DELETE FROM T" : "SELECT 1");
        // Only the rows case adds columns; a signature without columns is what makes HasResultSet
        // false.
        for (size_t i = 0; i < c.columns; ++i)
        {
            prepared.mutable_statement()->mutable_signature()->add_columns()->mutable_type()->set_name(
                "INTEGER");
        }
        m_client.Then(Answer(prepared, "PrepareResponse"));
        // The text is the same in each case, so whether there are rows must be decided by the
        // prepared signature and not by this SQL.
        POQueryExecutor executor("SELECT 1", m_client, m_log);
        // Calls go through the interface the ODBC layer uses, which selects its Execute with
        // parameter iterators and not the one with vectors of sets.
        Varav::DSI::IQueryExecutor& statement = executor;
        EXPECT_EQ(0 != c.columns, statement.HasResultSet());
        statement.SetQueryTimeout(9);
        // The cast holds because this client speaks Protobuf and so gives its executors the
        // Protobuf context, where the limit for the requests is kept.
        EXPECT_EQ(9u,
                  static_cast<POAvaticaProtobufExecutionContext&>(executor.GetContext()).GetQueryTimeout());
        // With no parameters there is nothing to fill in, and a null argument has to be accepted.
        statement.PopulateParameters(nullptr);
        if (0 == c.columns)
        {
            m_client.Then(CountAnswer(c.updateCount));
            EmptySets inputs;
            EmptySets outputs;
            NoStatuses statuses;
            ::testing::StrictMock<Varav::Tests::MockWarningListener> warnings;
            // Empty input sets still mean one run. The strict mock fails the test on any warning,
            // and NoStatuses on any status, so the run must stay silent towards the application.
            statement.Execute(&warnings, &inputs, &outputs, &statuses);
            Varav::DSI::IResult* result = statement.GetResults()->GetCurrentResult();
            ASSERT_NE(nullptr, result);
            EXPECT_EQ(Varav::DSI::DSI_ROW_COUNT, result->GetResultType());
            EXPECT_TRUE(result->HasRowCount());
            EXPECT_EQ(c.updateCount, result->GetRowCount());
        }
        else
        {
            // Before the first run, the description of the prepared statement.
            Varav::DSI::IResult* result = statement.GetResults()->GetCurrentResult();
            ASSERT_NE(nullptr, result);
            // The result's columns are known before anything is executed, since the prepare
            // described them.
            EXPECT_EQ(c.columns, result->GetSelectColumns()->GetColumnCount());
        }
        m_client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
    }
}

// The ODBC layer's walk over parameter sets: one request per set, each set's outcome in the
// status set, a failing set told to the application with its number while the others run.
TEST_F(POQueryExecutorTest, ParameterSetsOfTheOdbcLayer)
{
    // Same scenario as EachSetRunsAloneAndKeepsItsOutcome, but driven through the iterators and
    // the status set of the ODBC layer, so both ways in must agree on numbering and on the two
    // results.
    m_client.Then(PrepareAnswer(1));
    POQueryExecutor executor("UPSERT INTO t VALUES (?)", m_client, m_log);
    auto type = Varav::Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER);
    std::vector<Varav::Support::AutoPtr<Varav::Support::SqlData>> values;
    std::vector<FakeSource> sources;
    for (int32_t i = 1; i <= 3; ++i)
    {
        values.push_back(Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(type.Get()));
        values.back()->SetNull(false);
        *static_cast<int32_t*>(values.back()->GetBuffer()) = i * 10;
        // The vector may move its elements while it grows; no address is taken before FakeSets
        // walks it, when it is complete.
        sources.emplace_back(1, values.back().Get());
    }
    m_client.Then(CountAnswer(1));
    m_client.Then(VaravTest::ErrorAnswer("duplicate key", "23505"), true);
    m_client.Then(CountAnswer(1));
    FakeSets inputs(sources);
    EmptySets outputs;
    RecordedStatuses statuses;
    ::testing::StrictMock<Varav::Tests::MockWarningListener> warnings;
    // Exactly one error may be posted, the one of set 2. The strict mock also rejects other calls
    // and a second post.
    EXPECT_CALL(warnings, PostError(::testing::A<ErrorException&>()))
        .WillOnce([](ErrorException& e) { EXPECT_EQ(2, e.GetRowNumber()); });
    executor.Execute(&warnings, &inputs, &outputs, &statuses);
    // The set numbers are those of FakeSets, from 1, and the failing set does not shift the
    // numbers after it.
    EXPECT_EQ((std::map<uint32_t, Varav::DSI::DSIParamSetStatus>{{1, Varav::DSI::DSI_PARAM_SET_SUCCESS},
                                                                 {2, Varav::DSI::DSI_PARAM_SET_ERROR},
                                                                 {3, Varav::DSI::DSI_PARAM_SET_SUCCESS}}),
              statuses.m_statuses);
    EXPECT_EQ(2u, executor.GetResults()->GetResultsCount());
    const std::vector<VaravTest::RecordedRequest> requests = m_client.Requests();
    // One prepare and one request per set, with the values in the order of the walk.
    ASSERT_EQ(4u, requests.size());
    for (size_t i = 1; i < 4; ++i)
    {
        Protobuf::ExecuteRequest request;
        ASSERT_TRUE(request.ParseFromString(requests[i].wrapped));
        ASSERT_EQ(1, request.parameter_values_size());
        EXPECT_EQ(static_cast<int64_t>(i * 10), request.parameter_values(0).number_value());
    }

    // A default value is refused before anything is sent for its set.
    std::vector<FakeSource> defaults{FakeSource(1, nullptr, true)};
    FakeSets withDefault(defaults);
    RecordedStatuses none;
    // Here the exception reaches the caller and is not posted as a set's warning: the mock's one
    // expected call was already used above.
    EXPECT_THROW(executor.Execute(&warnings, &withDefault, &outputs, &none),
                 Varav::DSI::BadDefaultParamException);
    // Still the four requests from before, so the refusal came before the set was sent.
    EXPECT_EQ(4u, m_client.Requests().size());
}

// A connection counted as lost runs nothing more: preparing a statement, and executing one
// prepared before, fail with 08S01 before anything is sent, whatever an earlier statement did.
TEST_F(POQueryExecutorTest, ALostConnectionRunsNothingMore)
{
    // Prepared while the connection still works, so that the cases below can test an execution
    // apart from a prepare.
    m_client.Then(PrepareAnswer(0));
    POQueryExecutor prepared("DELETE FROM t", m_client, m_log);
    m_client.LoseConnection();
    // Counted after the loss, so the final comparison proves that none of the three calls reached
    // the server.
    const size_t sent = m_client.Requests().size();
    struct Case
    {
        const char* what;
        std::function<void()> call;
    };
    std::vector<POParamSetStatus> statuses;
    EmptySets inputs;
    EmptySets outputs;
    NoStatuses none;
    ::testing::StrictMock<Varav::Tests::MockWarningListener> warnings;
    // The three ways to start work: a new prepare in the constructor, the execution with vectors
    // of sets and the one with iterators. No answers are scripted for them, as each must stop
    // before it sends.
    const Case kCases[] = {
        {"a prepare", [&]() { POQueryExecutor("SELECT 1", m_client, m_log); }},
        {"an execution", [&]() { prepared.Execute({}, statuses); }},
        {"the ODBC layer's execution", [&]() { prepared.Execute(&warnings, &inputs, &outputs, &none); }},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        try
        {
            // The calls are stored as functions so that all of them run under the same check; one
            // that returns normally is reported as having run.
            c.call();
            ADD_FAILURE() << "ran";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ("POConnectionLost", e.GetMessageKeyOrText().GetAsUTF8());
            EXPECT_STREQ("08S01", Varav::Support::SQLState(e.GetStateKey()).c_str());
        }
    }
    EXPECT_EQ(sent, m_client.Requests().size());
}

// A cancel throws away the data pushed so far and leaves the cancelled mark set, and only
// ClearCancel takes the mark away. Without that order, pieces from a cancelled execution could be
// joined with those of the next.
TEST_F(POQueryExecutorTest, CancelDropsPushedData)
{
    m_client.Then(PrepareAnswer(1));
    POQueryExecutor executor("UPSERT INTO t VALUES (?)", m_client, m_log);
    executor.PushParamData(1, 1, SQL_VARCHAR, "ab", 2);
    executor.CancelExecute();
    EXPECT_TRUE(executor.GetContext().IsCanceled());
    EXPECT_TRUE(executor.GetContext().GetParameterCacheReference().GetParameterCache().empty());
    executor.ClearCancel();
    EXPECT_FALSE(executor.GetContext().IsCanceled());
}

// The statements and request names after the first in_from requests: "Prepare", "Execute 5",
// "Close 6".
std::vector<std::string> RequestsSince(ScriptedProtobufClient& in_client, size_t in_from)
{
    std::vector<std::string> out;
    const std::vector<VaravTest::RecordedRequest> requests = in_client.Requests();
    // Requests are copied from the client as they are now, and a start at or beyond their number
    // gives an empty list.
    for (size_t i = in_from; i < requests.size(); ++i)
    {
        const VaravTest::RecordedRequest& request = requests[i];
        // Executions and closes carry the server statement's id, which is how the tests tell the
        // abandoned statement from the fresh one.
        if ("ExecuteRequest" == request.name)
        {
            Protobuf::ExecuteRequest execute;
            execute.ParseFromString(request.wrapped);
            out.push_back("Execute " + std::to_string(execute.statementhandle().id()));
        }
        else if ("CloseStatementRequest" == request.name)
        {
            Protobuf::CloseStatementRequest close;
            close.ParseFromString(request.wrapped);
            out.push_back("Close " + std::to_string(close.statement_id()));
        }
        else
        {
            // Cuts the name at "Request", so "PrepareRequest" becomes "Prepare"; a name without
            // that word is kept whole.
            out.push_back(request.name.substr(0, request.name.find("Request")));
        }
    }
    return out;
}

// An exchange the client gave up (cancelled, timed out, the link lost before an answer came)
// leaves the server statement to the run the server may still make there: the next execution,
// and the next parameter set of the same one, is prepared on a fresh statement, and the
// abandoned one is never closed (the close could wait for that run; it goes with the
// connection). An exchange the server answered, with its error or an error status, leaves the
// statement in use.
TEST_F(POQueryExecutorTest, AnExecutionAfterAGivenUpExchangeRunsOnAFreshStatement)
{
    auto type = Varav::Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER);
    auto value = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(type.Get());
    // Only the mark against NULL matters here; the number itself is not checked by this test.
    value->SetNull(false);
    const std::vector<POParameterValue> set = {{SQL_INTEGER, value.Get()}};
    struct Case
    {
        const char* what;
        // The answer to the first execute: given up, or a body and whether the transport fails.
        bool givesUp;
        std::string body;
        bool fails;
        // The sets of the first execution. More than one makes it the case where the exchange is
        // given up between a set that succeeds and another that follows.
        std::vector<std::vector<POParameterValue>> sets;
        std::vector<POParamSetStatus> statuses;
        std::vector<std::string> requests; // from the first execute on, the executor freed
    };
    // In the second case set 1 runs on statement 5 and set 2 is given up there, so set 3 first
    // prepares statement 6 and runs on it. The next execution uses 6 again, which gives "Execute
    // 5" twice, "Prepare", "Execute 6" twice and "Close 6". Statement 5 is never closed. In the
    // last two cases the server did answer, so both executions run on 5, and 5 is closed.
    const Case kCases[] = {
        {"given up", true, "", true, {set}, {PO_PARAM_SET_ERROR},
         {"Execute 5", "Prepare", "Execute 6", "Close 6"}},
        {"given up in the second of three sets", true, "", true, {set, set, set},
         {PO_PARAM_SET_SUCCESS, PO_PARAM_SET_ERROR, PO_PARAM_SET_SUCCESS},
         {"Execute 5", "Execute 5", "Prepare", "Execute 6", "Execute 6", "Close 6"}},
        {"the server's error", false, VaravTest::ErrorAnswer("busy", "HY000"), true, {set},
         {PO_PARAM_SET_ERROR}, {"Execute 5", "Execute 5", "Close 5"}},
        {"an error status without a body", false, "", true, {set}, {PO_PARAM_SET_ERROR},
         {"Execute 5", "Execute 5", "Close 5"}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        m_client.Then(PrepareAnswer(1));
        // Held by pointer so the executor can be freed inside the round and its close is part of
        // the compared requests.
        std::unique_ptr<POQueryExecutor> executor(
            new POQueryExecutor("UPSERT INTO t VALUES (?)", m_client, m_log));
        // Taken after the constructor, so the first prepare is left out and a "Prepare" in the
        // list is always the one for a fresh statement.
        const size_t sent = m_client.Requests().size();
        std::vector<POParamSetStatus> statuses;
        const bool isSecondSet = (c.sets.size() > 1);
        if (isSecondSet)
        {
            // The first set succeeds, so the outcome scripted next falls on the second one.
            m_client.Then(CountAnswer(1));
        }
        if (c.givesUp)
        {
            m_client.ThenGivenUp();
        }
        else
        {
            m_client.Then(c.body, c.fails);
        }
        if (isSecondSet)
        {
            // The third set needs two answers: the prepare of statement 6, then its own execution.
            m_client.Then(PrepareAnswer(1, 6));
            m_client.Then(CountAnswer(1));
            executor->Execute(c.sets, statuses);
        }
        else
        {
            // The only set failed, which means that all sets failed, so the error is thrown and
            // not just recorded.
            EXPECT_THROW(executor->Execute(c.sets, statuses), ErrorException);
        }
        if (isSecondSet)
        {
            EXPECT_EQ(c.statuses, statuses);
        }
        // The next execution.
        if (!isSecondSet && c.givesUp)
        {
            // After a lone set was given up, the fresh prepare is made by the next execution. With
            // three sets it already happened inside the first one, and after an error from the
            // server none is needed, so an extra answer here would be taken by the wrong request.
            m_client.Then(PrepareAnswer(1, 6));
        }
        m_client.Then(CountAnswer(1));
        // The executor must be usable again after each kind of failure, and the statuses are those
        // of this run alone.
        executor->Execute({set}, statuses);
        EXPECT_EQ((std::vector<POParamSetStatus>{PO_PARAM_SET_SUCCESS}), statuses);
        m_client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
        // Freeing the executor sends the close, which is why the answer to it is scripted one line
        // earlier.
        executor.reset();
        EXPECT_EQ(c.requests, RequestsSince(m_client, sent));
    }
}

// A fresh statement whose signature describes the columns or parameters otherwise than the
// application was told is refused, closed, and nothing runs; the next execution tries again.
TEST_F(POQueryExecutorTest, AFreshStatementDescribedOtherwiseIsRefused)
{
    // The application was told of one parameter. Here the fresh statement differs in the number of
    // parameters; one that differs in its columns is taken, as
    // AFreshStatementWithOtherColumnsIsTaken shows.
    m_client.Then(PrepareAnswer(1));
    POQueryExecutor executor("UPSERT INTO t VALUES (?)", m_client, m_log);
    auto type = Varav::Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER);
    auto value = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(type.Get());
    value->SetNull(false);
    const std::vector<POParameterValue> set = {{SQL_INTEGER, value.Get()}};
    std::vector<POParamSetStatus> statuses;
    // The exchange has to be given up first, since only then does the next execution prepare a
    // fresh statement.
    m_client.ThenGivenUp();
    EXPECT_THROW(executor.Execute({set}, statuses), ErrorException);
    const size_t sent = m_client.Requests().size();
    // Statement 6 reports two parameters instead of one, so the values bound by the application
    // would no longer fit it.
    m_client.Then(PrepareAnswer(2, 6));
    m_client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
    try
    {
        executor.Execute({set}, statuses);
        ADD_FAILURE() << "executed";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("POStatementDescriptionChanged", e.GetMessageKeyOrText().GetAsUTF8());
        EXPECT_STREQ("HY000", Varav::Support::SQLState(e.GetStateKey()).c_str());
    }
    // There is no "Execute" in the list: the description is compared before the statement is used,
    // and the refused statement is closed at once because nothing runs on it.
    EXPECT_EQ((std::vector<std::string>{"Prepare", "Close 6"}), RequestsSince(m_client, sent));
    // The refused description must not replace the one the application already knows.
    EXPECT_EQ(1u, executor.GetNumParams());
    // The refusal is not final. The executor still has no usable statement, so the next execution
    // prepares again and accepts 7, which matches the first description.
    m_client.Then(PrepareAnswer(1, 7));
    m_client.Then(CountAnswer(1));
    executor.Execute({set}, statuses);
    // The list starts at the same point as before, so it repeats the refused attempt and adds the
    // successful one.
    EXPECT_EQ((std::vector<std::string>{"Prepare", "Close 6", "Prepare", "Execute 7"}),
              RequestsSince(m_client, sent));
}

} // namespace

namespace
{

// One column as a signature describes it.
struct SignatureColumn
{
    const char* name;
    const char* type;
    // Sent as the display size, which is separate from the precision: INTEGER K has 11 here and 32
    // as its precision.
    int32_t size;
    int32_t precision;
    int32_t scale;
};

void AddSignatureColumns(const std::vector<SignatureColumn>& in_columns, Protobuf::Signature& io_signature)
{
    for (const SignatureColumn& c : in_columns)
    {
        Protobuf::ColumnMetaData* column = io_signature.add_columns();
        column->set_column_name(c.name);
        // Label and name are set alike, so the tests do not depend on which of the two the driver
        // shows.
        column->set_label(c.name);
        column->mutable_type()->set_name(c.type);
        column->set_display_size(c.size);
        column->set_precision(c.precision);
        column->set_scale(c.scale);
    }
}

// The answer to the prepare of a query of those columns and of in_parameters INTEGER parameters.
std::string QueryPrepareAnswer(const std::vector<SignatureColumn>& in_columns, size_t in_parameters = 0,
                               uint32_t in_statementId = 5)
{
    Protobuf::PrepareResponse answer;
    answer.mutable_statement()->set_id(in_statementId);
    Protobuf::Signature& signature = *answer.mutable_statement()->mutable_signature();
    AddSignatureColumns(in_columns, signature);
    for (size_t i = 0; i < in_parameters; ++i)
    {
        signature.add_parameters()->set_type_name("INTEGER");
    }
    // A SELECT, in contrast to the UPSERT of PrepareAnswer, since these statements give rows and
    // no count.
    signature.set_sql("SELECT * FROM T");
    return Answer(answer, "PrepareResponse");
}

// The answer to an execution: a result whose signature describes the columns (none: no
// signature) and whose first frame holds one row of an integer and a text cell.
std::string ExecuteRowAnswer(const std::vector<SignatureColumn>& in_columns, int64_t in_number,
                             const std::string& in_text)
{
    Protobuf::ExecuteResponse answer;
    Protobuf::ResultSetResponse* result = answer.add_results();
    // Without columns the signature is left out altogether. An empty signature would say that the
    // result has no columns, while a missing one says nothing about them.
    if (!in_columns.empty())
    {
        AddSignatureColumns(in_columns, *result->mutable_signature());
    }
    // The first frame is also the last, so reading the rows needs no further request and no
    // further scripted answer.
    result->mutable_first_frame()->set_done(true);
    Protobuf::Row* row = result->mutable_first_frame()->add_rows();
    // The row has two cells whatever the signature says, so only results of two columns can be
    // compared cell by cell.
    row->add_value()->mutable_scalar_value()->set_number_value(in_number);
    row->add_value()->mutable_scalar_value()->set_string_value(in_text);
    return Answer(answer, "ExecuteResponse");
}

// Described as "K 4 10 0" and "A 12 5 0": name, SQL type code, size and scale. The INTEGER is
// reported with size 10, not with the precision 32 that the server sends.
const std::vector<SignatureColumn> kPreparedColumns = {{"K", "INTEGER", 11, 32, 0},
                                                       {"A", "VARCHAR", 5, 5, 0}};

} // namespace

// The server's answer to an execution describes the result's columns as they are now (the table
// was made again since the prepare): the result is described and read by them, and the statement
// is described by them from then on; an answer that describes them as before, or not at all,
// leaves them.
TEST_F(POQueryExecutorTest, AnAnswerThatDescribesOtherColumnsDescribesTheResult)
{
    // Each case prepares the same two columns and varies only the signature of the answer to the
    // execution.
    struct Case
    {
        const char* what;
        std::vector<SignatureColumn> answered; // none: an answer without a signature
        std::vector<std::string> described;
    };
    // The cases change one thing at a time: a size, the names and their order, one column fewer,
    // one column more. A missing signature must have the same effect as an unchanged one.
    const Case kCases[] = {
        {"as prepared", kPreparedColumns, {"K 4 10 0", "A 12 5 0"}},
        {"no signature", {}, {"K 4 10 0", "A 12 5 0"}},
        {"a size", {{"K", "INTEGER", 11, 32, 0}, {"A", "VARCHAR", 60, 60, 0}}, {"K 4 10 0", "A 12 60 0"}},
        {"names and order",
         {{"A", "INTEGER", 11, 32, 0}, {"K", "VARCHAR", 5, 5, 0}},
         {"A 4 10 0", "K 12 5 0"}},
        {"a column dropped", {{"K", "INTEGER", 11, 32, 0}}, {"K 4 10 0"}},
        {"a column added",
         {{"K", "INTEGER", 11, 32, 0}, {"A", "VARCHAR", 5, 5, 0}, {"D", "DECIMAL", 14, 12, 4}},
         {"K 4 10 0", "A 12 5 0", "D 3 12 4"}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        m_client.Then(QueryPrepareAnswer(kPreparedColumns));
        POQueryExecutor executor("SELECT * FROM T", m_client, m_log);
        // Before the execution the prepared columns are shown, so a difference found later can
        // only come from its answer.
        EXPECT_EQ((std::vector<std::string>{"K 4 10 0", "A 12 5 0"}),
                  DescribedColumns(executor.GetResults()->GetCurrentResult()->GetSelectColumns()));
        m_client.Then(ExecuteRowAnswer(c.answered, 11, "bee"));
        std::vector<POParamSetStatus> statuses;
        executor.Execute({}, statuses);
        Varav::DSI::IResult* result = executor.GetResults()->GetCurrentResult();
        ASSERT_NE(nullptr, result);
        // The result must be described by the new columns from the start, before its first row is
        // read.
        EXPECT_EQ(c.described, DescribedColumns(result->GetSelectColumns()));
        ASSERT_TRUE(result->Move(Varav::DSI::DSI_DIR_NEXT, 0));
        // One or three described columns do not fit the two cells of the scripted row, so for
        // these only the description and the move to the row are checked.
        if (2 == c.described.size())
        {
            EXPECT_EQ((std::vector<std::string>{"11", "bee"}), RowCells(*result));
        }
        // The statement's own description follows the result's, so both must give the same list
        // after the execution.
        EXPECT_EQ(c.described, DescribedColumns(executor.GetContext().GetColumnMetadata()));
        m_client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
    }
}

// Results of an earlier parameter set of an execution read by the statement's columns: a later
// set answered with other columns fails (HY000) and changes none of them; the next execution
// takes the columns of its answer.
TEST_F(POQueryExecutorTest, ALaterSetAnsweredWithOtherColumnsFails)
{
    m_client.Then(QueryPrepareAnswer(kPreparedColumns, 1));
    POQueryExecutor executor("SELECT * FROM T WHERE K = ?", m_client, m_log);
    auto type = Varav::Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER);
    auto value = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(type.Get());
    value->SetNull(false);
    const std::vector<POParameterValue> set = {{SQL_INTEGER, value.Get()}};
    // Differs from the prepared columns only in the size of A, 60 instead of 5; it is used for
    // sets 1 and 3, so set 3 agrees with what set 1 established.
    const std::vector<SignatureColumn> wider = {{"K", "INTEGER", 11, 32, 0}, {"A", "VARCHAR", 60, 60, 0}};
    // The same two types in the same order with the names exchanged, so a comparison by type alone
    // would miss the change.
    const std::vector<SignatureColumn> swapped = {{"A", "INTEGER", 11, 32, 0}, {"K", "VARCHAR", 5, 5, 0}};
    // The first set may change them: no result reads by them yet.
    m_client.Then(ExecuteRowAnswer(wider, 1, "a"));
    // By now the result of set 1 reads by the wider columns, so this answer cannot be taken
    // without describing that result wrongly.
    m_client.Then(ExecuteRowAnswer(swapped, 2, "b"));
    m_client.Then(ExecuteRowAnswer(wider, 3, "c"));
    std::vector<POParamSetStatus> statuses;
    // Set 1 replaces the prepared columns, set 2 is refused because its answer differs from them,
    // and set 3 succeeds. One failed set among three does not make the execution throw.
    executor.Execute({set, set, set}, statuses);
    EXPECT_EQ((std::vector<POParamSetStatus>{PO_PARAM_SET_SUCCESS, PO_PARAM_SET_ERROR, PO_PARAM_SET_SUCCESS}),
              statuses);
    ASSERT_EQ(1u, executor.GetSetErrors().size());
    EXPECT_EQ("POResultDescriptionChanged", executor.GetSetErrors()[0].GetMessageKeyOrText().GetAsUTF8());
    EXPECT_STREQ("HY000", Varav::Support::SQLState(executor.GetSetErrors()[0].GetStateKey()).c_str());
    // The error carries the number of its set, counted from 1.
    EXPECT_EQ(2, executor.GetSetErrors()[0].GetRowNumber());
    Varav::DSI::IResults* results = executor.GetResults();
    // Only the results of sets 1 and 3 remain, in this order, and both must still be described by
    // the wider columns, untouched by the refused answer.
    for (const char* text : {"a", "c"})
    {
        SCOPED_TRACE(text);
        Varav::DSI::IResult* result = results->GetCurrentResult();
        EXPECT_EQ((std::vector<std::string>{"K 4 10 0", "A 12 60 0"}),
                  DescribedColumns(result->GetSelectColumns()));
        ASSERT_TRUE(result->Move(Varav::DSI::DSI_DIR_NEXT, 0));
        EXPECT_EQ(text, RowCells(*result)[1]);
        results->Next();
    }
    // The very answer refused above is accepted here, because a new execution has no earlier
    // results that depend on the old columns.
    m_client.Then(ExecuteRowAnswer(swapped, 4, "d"));
    executor.Execute({set}, statuses);
    Varav::DSI::IResult* result = executor.GetResults()->GetCurrentResult();
    EXPECT_EQ((std::vector<std::string>{"A 4 10 0", "K 12 5 0"}),
              DescribedColumns(result->GetSelectColumns()));
    ASSERT_TRUE(result->Move(Varav::DSI::DSI_DIR_NEXT, 0));
    EXPECT_EQ((std::vector<std::string>{"4", "d"}), RowCells(*result));
}

// A fresh server statement (after an exchange given up) whose signature describes other columns
// is taken, and the statement is described by them; the next execution runs on it.
TEST_F(POQueryExecutorTest, AFreshStatementWithOtherColumnsIsTaken)
{
    // Without parameters there is nothing bound that could stop fitting, so other columns on a
    // fresh statement are no reason to refuse it.
    m_client.Then(QueryPrepareAnswer(kPreparedColumns));
    POQueryExecutor executor("SELECT * FROM T", m_client, m_log);
    std::vector<POParamSetStatus> statuses;
    // Abandons statement 5, which forces the prepare of a fresh one in the next execution.
    m_client.ThenGivenUp();
    EXPECT_THROW(executor.Execute({}, statuses), ErrorException);
    const size_t sent = m_client.Requests().size();
    const std::vector<SignatureColumn> swapped = {{"A", "INTEGER", 11, 32, 0}, {"K", "VARCHAR", 5, 5, 0}};
    // The fresh statement 6 describes A before K, as if the table had been made again since the
    // first prepare.
    m_client.Then(QueryPrepareAnswer(swapped, 0, 6));
    // This answer carries no signature, so the names checked below can only come from the fresh
    // prepare.
    m_client.Then(ExecuteRowAnswer({}, 7, "e"));
    executor.Execute({}, statuses);
    // The statement is used straight after its prepare, and no close for 5 appears, since an
    // abandoned statement is left to the connection.
    EXPECT_EQ((std::vector<std::string>{"Prepare", "Execute 6"}), RequestsSince(m_client, sent));
    Varav::DSI::IResult* result = executor.GetResults()->GetCurrentResult();
    EXPECT_EQ((std::vector<std::string>{"A 4 10 0", "K 12 5 0"}),
              DescribedColumns(result->GetSelectColumns()));
    ASSERT_TRUE(result->Move(Varav::DSI::DSI_DIR_NEXT, 0));
    // The row is read by the new description: 7 as the INTEGER A and "e" as the VARCHAR K.
    EXPECT_EQ((std::vector<std::string>{"7", "e"}), RowCells(*result));
}
