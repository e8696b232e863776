// The JSON clients against scripted answers: the requests they write (members, order, escaping),
// connecting in both server generations, parameter values typed and bare, one set per execute,
// pushed pieces, statements run as the older servers expect, the retry with bare values and
// closing statements.
#include "Vidovev/POAvatica13JSONClient.h"
#include "Vidovev/POAvatica15JSONClient.h"

#include "CollectingLogger.h"
#include "PushedPiece.h"
#include "ResultColumnsText.h"
#include "Support/ErrorException.h"
#include "Support/SQLState.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Vidovev/POAvaticaJSONExecutionContext.h"
#include "Vidovev/POAvaticaJSONResultSet.h"
#include "Vidovev/POAvaticaJSONResultSetUtils.h"
#include "Vidovev/POAvaticaJSONRowCountResult.h"
#include "Vidovev/POQueryExecutor.h"
#include "Vidovev/RESTAction.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <regex>

using namespace Varav::Vidovev;
using Varav::Support::AutoPtr;
using Varav::Support::ErrorException;
using Varav::Support::SqlData;
using Varav::Support::SqlTypeMetadata;
// Used below for MAX_NESTING, the depth that an answer may reach.
typedef POAvaticaJSONResultSetUtils Utils;

namespace
{

// A client whose exchanges are scripted: each request is recorded and answered by the next
// answer; an answer starting with "!" fails the exchange as an HTTP 500 with that body.
template <typename Client> class Scripted : public Client
{
public:
    Scripted(VidovevSettings& in_settings, Varav::Support::ILogger& in_log) : Client(in_settings, in_log) {}

    // Closed here, while this SendRequest still answers.
    ~Scripted() override { this->CloseConnectionQuietly(); }

    void SendRequest(const char* in_request, uint32_t in_length, std::string& out_response) override
    {
        // Recorded before an answer is looked for, so that a failed exchange also shows up in
        // Requests().
        m_requests.push_back(std::string(in_request, in_length));
        if (m_answers.empty())
        {
            // A request beyond the end of the script fails as an HTTP 404 instead of waiting. That
            // is also what the destructor's close meets when a test queued no answer for it.
            throw ErrorException(
                Varav::Support::DIAG_GENERAL_ERROR, 101, Varav::Support::varav_wstring("POHttpErr"),
                std::vector<Varav::Support::varav_wstring>(1, Varav::Support::varav_wstring("404")));
        }
        const std::string answer = m_answers.front();
        m_answers.pop_front();
        if ("~" == answer)
        {
            // Given up before an answer came, as at a time limit.
            throw ErrorException(
                Varav::Support::DIAG_TIMEOUT_EXPIRED, 101, Varav::Support::varav_wstring("POTimeoutExpired"),
                std::vector<Varav::Support::varav_wstring>(1, Varav::Support::varav_wstring("1")));
        }
        if (!answer.empty() && ('!' == answer[0]))
        {
            // The body is stored before the throw, because the client reads the server's error out
            // of it: an error answer sent with status 500 must still yield its own SQLSTATE and
            // message.
            out_response = answer.substr(1);
            throw ErrorException(
                Varav::Support::DIAG_GENERAL_ERROR, 101, Varav::Support::varav_wstring("POHttpErr"),
                std::vector<Varav::Support::varav_wstring>(1, Varav::Support::varav_wstring("500")));
        }
        out_response = answer;
    }

    // Every request is answered by the script; its time limit is recorded as "<seconds> <state>".
    void SendTimedRequest(const char* in_request, uint32_t in_length, std::string& out_response,
                          uint32_t in_timeoutSeconds, Varav::Support::DiagState in_timeoutState,
                          const std::atomic<bool>*) override
    {
        // A login limit of 5 seconds, for example, is recorded as "5 HYT00". The limit is not
        // applied and the cancel flag is not looked at; a time-out is played by the answer "~".
        m_limits.push_back(std::to_string(in_timeoutSeconds) + " " +
                           Varav::Support::SQLState(in_timeoutState).c_str());
        SendRequest(in_request, in_length, out_response);
    }

    // Answers are used in the order they were queued, one for each request, and returning the
    // client lets calls be chained. An answer that no request took stays at the front and would be
    // given to the next request.
    Scripted& Then(const std::string& in_answer)
    {
        m_answers.push_back(in_answer);
        return *this;
    }

    // The recorded requests with the connection id replaced by "ID".
    std::vector<std::string> Requests() const
    {
        // The recorded texts are copied, so m_requests keeps the real id. Each occurrence of the
        // id is replaced in turn. The check for an empty id is needed because find() of an empty
        // text succeeds at position 0, and the loop would then insert "ID" without end.
        std::vector<std::string> requests;
        for (std::string request : m_requests)
        {
            const std::string& id = this->GetConnectionId();
            for (size_t at = request.find(id); !id.empty() && (std::string::npos != at);
                 at = request.find(id))
            {
                request.replace(at, id.size(), "ID");
            }
            requests.push_back(request);
        }
        return requests;
    }

    // Needs at least one recorded request, since back() of an empty list is undefined.
    std::string Last() const { return Requests().back(); }

    std::vector<std::string> m_requests;
    std::vector<std::string> m_limits;
    // The answers still to be given; a test can check that it is empty to show that the whole
    // script was used.
    std::deque<std::string> m_answers;
};

// A complete result of one row, with "done" true so that reading it needs no fetch. It answers the
// table types request made while connecting and also stands for the result of any catalog request.
const char* const TABLE_TYPES =
    "{\"response\":\"resultSet\",\"statementId\":1,\"signature\":{\"columns\":[{"
    "\"columnName\":\"TABLE_TYPE\",\"type\":{\"type\":\"scalar\",\"name\":\"VARCHAR\"}}]},"
    "\"firstFrame\":{\"done\":true,\"rows\":[[\"TABLE\"]]}}";
const char* const CLOSED = "{\"response\":\"closeStatement\"}";

// The statement id is fixed at 7, which the expected requests rely on; a test that needs another
// id replaces the text "id":7 in the answer. Parameter types are SQL type codes, so {12, 12}
// describes two SQL_VARCHAR parameters and {4} one SQL_INTEGER. The SQL text and the columns are
// inserted as they are, so the SQL must hold nothing that JSON would need escaped.
std::string PrepareAnswer(const std::string& in_sql, const std::vector<int>& in_parameterTypes,
                          const char* in_columns = "")
{
    std::string parameters;
    for (int type : in_parameterTypes)
    {
        parameters +=
            std::string(parameters.empty() ? "" : ",") + "{\"parameterType\":" + std::to_string(type) + "}";
    }
    return "{\"response\":\"prepare\",\"statement\":{\"id\":7,\"signature\":{\"sql\":\"" + in_sql +
           "\",\"columns\":[" + in_columns + "],\"parameters\":[" + parameters + "]}}}";
}

// A value of an SQL type, owning its metadata.
struct Value
{
    // Makes the data from the metadata, which works because metadata is declared first and members
    // are initialised in the order of their declaration. Swapping the two declarations would read
    // metadata before it exists.
    explicit Value(int16_t in_sqlType, bool in_isNull = false)
        : metadata(
              Varav::Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType)),
          data(Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(metadata.Get()))
    {
        data->SetNull(in_isNull);
    }
    Value& Bytes(const std::string& in_bytes)
    {
        // The length is set before GetBuffer is called, so the buffer asked for is the one meant
        // for that many bytes. The copy is skipped for empty text, where there is nothing to
        // write.
        data->SetLength(static_cast<uint32_t>(in_bytes.size()));
        if (!in_bytes.empty())
        {
            memcpy(data->GetBuffer(), in_bytes.data(), in_bytes.size());
        }
        return *this;
    }
    // Writes the value straight into the buffer without a check, so T must be the type that the
    // SQL type is stored as: int32_t for SQL_INTEGER, uint8_t for SQL_BIT, double for SQL_FLOAT,
    // int64_t for SQL_BIGINT.
    template <class T> Value& Set(const T& in_value)
    {
        *static_cast<T*>(data->GetBuffer()) = in_value;
        return *this;
    }
    // The parameter borrows the data pointer, so this Value must outlive each use of what is
    // returned.
    POParameterValue Parameter() { return POParameterValue{metadata->GetSqlType(), data.Get()}; }
    AutoPtr<SqlTypeMetadata> metadata;
    AutoPtr<SqlData> data;
};

// Runs the call and returns the message key of the ErrorException it throws, or "" when it throws
// none, so that success and failure can stand in one table. The state is the custom one where the
// error has it, as with an SQLSTATE sent by the server, and otherwise the text of the state key.
// Without a throw out_state is left alone, so callers start with an empty string. Other exception
// types pass through.
std::string KeyOf(const std::function<void()>& in_call, std::string* out_state = nullptr)
{
    try
    {
        in_call();
    }
    catch (const ErrorException& e)
    {
        if (nullptr != out_state)
        {
            *out_state = e.HasCustomState() ? e.GetCustomState().c_str()
                                            : Varav::Support::SQLState(e.GetStateKey()).c_str();
        }
        return e.GetMessageKeyOrText().GetAsUTF8();
    }
    return "";
}

// A value nested in_depth arrays deep, made in the test: such an answer is small on the wire.
std::string Nested(size_t in_depth, const std::string& in_inner = "1")
{
    // Nested(3) gives "[[[1]]]": the text grows by two characters a level.
    return std::string(in_depth, '[') + in_inner + std::string(in_depth, ']');
}

// An error answer carrying in_values numbers: few bytes on the wire each, a node each parsed.
std::string ErrorOfValues(size_t in_values)
{
    // ErrorOfValues(3) carries "x":[0,0,0], so a value costs about two bytes of text. The answer
    // is otherwise a normal error with SQLSTATE 42000, which tells a refusal for size apart from
    // the server's own error.
    std::string values;
    for (size_t i = 0; i < in_values; ++i)
    {
        values += values.empty() ? "0" : ",0";
    }
    return "{\"response\":\"error\",\"errorMessage\":\"big\",\"sqlState\":\"42000\",\"x\":[" + values + "]}";
}

// Google Test makes a new fixture for each test, so a changed setting does not reach other tests.
// Within one test the clients share m_settings, and connecting and executing also write to it, so
// a test that runs several cases sets or restores what it depends on.
class POAvaticaJSONClientTest : public ::testing::Test
{
protected:
    POAvaticaJSONClientTest()
    {
        // No connection is made to this address: Scripted answers the requests itself, and the one
        // test that calls the real SendRequest expects it to refuse its input.
        m_settings.m_host = "127.0.0.1";
        m_settings.m_port = "9";
    }

    // A connected 1.5 client.
    std::unique_ptr<Scripted<POAvatica15JSONClient>> Connected15()
    {
        std::unique_ptr<Scripted<POAvatica15JSONClient>> client(
            new Scripted<POAvatica15JSONClient>(m_settings, m_log));
        // One answer for each request of a 1.5 connect, in order: open, synchronise, table types,
        // and closing the statement that the table types came with. The four are used up when
        // Connect returns, so the next answer queued by a test meets the test's own first request.
        client->Then("{\"response\":\"openConnection\"}")
            .Then("{\"response\":\"connectionSync\"}")
            .Then(TABLE_TYPES)
            .Then(CLOSED);
        client->Connect();
        return client;
    }

    std::unique_ptr<Scripted<POAvatica13JSONClient>> Connected13()
    {
        std::unique_ptr<Scripted<POAvatica13JSONClient>> client(
            new Scripted<POAvatica13JSONClient>(m_settings, m_log));
        // A 1.3 connect makes two requests: it opens nothing, and it does not close a statement
        // after the table types.
        client->Then("{\"response\":\"connectionSync\"}").Then(TABLE_TYPES);
        client->Connect();
        return client;
    }

    // Holds state as well as options: connecting sets m_isCalcite13 for the server generation, and
    // a refused typed value sets m_sendBareParameterValues.
    VidovevSettings m_settings;
    VaravTest::CollectingLogger m_log{Varav::Support::LOG_INFO};
};

TEST_F(POAvaticaJSONClientTest, ConnectingSendsEachGenerationsRequests)
{
    // The same text for both generations, which differ in the requests around it.
    const std::string sync =
        "{\"request\":\"connectionSync\",\"connectionId\":\"ID\",\"connProps\":{\"connProps\":"
        "\"connPropsImpl\",\"autoCommit\":true,\"readOnly\":false,\"transactionIsolation\":"
        "null,\"catalog\":null,\"schema\":null,\"dirty\":true}}";
    {
        std::unique_ptr<Scripted<POAvatica15JSONClient>> client = Connected15();
        EXPECT_TRUE(client->IsConnected());
        EXPECT_FALSE(m_settings.m_isCalcite13);
        const std::vector<std::string> expected = {
            "{\"request\":\"openConnection\",\"connectionId\":\"ID\",\"info\":{}}", sync,
            "{\"request\":\"getTableTypes\",\"connectionId\":\"ID\"}",
            "{\"request\":\"closeStatement\",\"connectionId\":\"ID\",\"statementId\":1}"};
        EXPECT_EQ(expected, client->Requests());
        client->Then("{\"response\":\"closeConnection\"}");
        // The connection is closed by hand here to see its request; the client's destructor later
        // runs on a client that is already unconnected.
        client->CloseConnection();
        EXPECT_EQ("{\"request\":\"closeConnection\",\"connectionId\":\"ID\"}", client->Last());
        EXPECT_FALSE(client->IsConnected());
    }
    {
        // The same settings object was just used by a 1.5 client, so the check below also shows
        // that connecting turns the generation flag over.
        std::unique_ptr<Scripted<POAvatica13JSONClient>> client = Connected13();
        EXPECT_TRUE(m_settings.m_isCalcite13);
        // No openConnection, and catalog requests without the connection id.
        const std::vector<std::string> expected = {sync, "{\"request\":\"getTableTypes\"}"};
        EXPECT_EQ(expected, client->Requests());
    }
}

TEST_F(POAvaticaJSONClientTest, ConnectFailuresLeaveTheClientUnconnected)
{
    struct Case
    {
        // The answers of one connect, in the order of its requests. In the row where the table
        // types are answered by "[]", the fourth answer is for the closeConnection that the failed
        // connect sends itself, to give up the connection it had opened. The row with
        // Nested(MAX_NESTING) is one level too deep, as the object around the value counts as a
        // level too.
        std::vector<std::string> answers;
        const char* key;
        const char* state;
    };
    // An answer to openConnection that is none fails the connect (08001) itself, so that no
    // later protocol's attempt hides it; the server's own error answer is the server's error.
    const Case kCases[] = {
        {{"{\"response\":\"error\",\"errorMessage\":\"no\"}"}, "POAvaticaAPIErr", "HY000"},
        {{""}, "POConnectAnswerUnusable", "08001"},
        {{"\xFF{"}, "POConnectAnswerUnusable", "08001"},
        {{"{}"}, "POConnectAnswerUnusable", "08001"},
        {{"{\"response\":7}"}, "POConnectAnswerUnusable", "08001"},
        {{"{\"response\":\"fetch\"}"}, "POConnectAnswerUnusable", "08001"},
        {{"{\"response\":\"OpenConnection\"}", "{\"response\":\"closeConnection\"}"},
         "POAvaticaResponseMismatchError",
         "HY000"},
        {{"{\"response\":\"openConnection\"}", "{\"response\":\"connectionSync\"}", "[]",
          "{\"response\":\"closeConnection\"}"},
         "POGetTableTypesError",
         "HY000"},
        {{"!<html><title>Error 500 Server Error</title></html>"}, "POHttpErr", "HY000"},
        // Nesting past what any answer needs is refused before it is parsed, at any status
        // (08S01 here; the connect reports it as 08001), and tries no other protocol.
        {{"{\"response\":\"openConnection\",\"x\":" + Nested(1000000) + "}"}, "POAnswerTooDeep", "08S01"},
        {{"!{\"response\":\"error\",\"x\":" + Nested(1000000) + "}"}, "POAnswerTooDeep", "08S01"},
        {{"{\"response\":\"openConnection\",\"x\":" + Nested(Utils::MAX_NESTING) + "}"},
         "POAnswerTooDeep",
         "08S01"},
    };
    for (const Case& c : kCases)
    {
        // Cut to 60 characters, because the nested answers are about two million characters long.
        SCOPED_TRACE(c.answers.front().substr(0, 60));
        Scripted<POAvatica15JSONClient> client(m_settings, m_log);
        for (const std::string& answer : c.answers)
        {
            client.Then(answer);
        }
        std::string state;
        // KeyOf returns "" if the connect succeeds, which matches no row of the table.
        EXPECT_EQ(c.key, KeyOf([&]() { client.Connect(); }, &state));
        EXPECT_EQ(c.state, state);
        EXPECT_FALSE(client.IsConnected());
        // An answer left over would mean that the connect stopped earlier than the row describes.
        // Checked before the destructor, which may send a close of its own.
        EXPECT_TRUE(client.m_answers.empty());
    }
}

// A diagnostic quotes at most the start of an unusable answer, on one line: every control
// character of it escaped, whichever request it answered.
TEST_F(POAvaticaJSONClientTest, UnusableAnswersAreQuotedOnOneLine)
{
    // Ends the object begun by each caller, with raw line breaks between members and 3,000
    // characters of filler, so that a quote which was neither cut nor escaped would break the
    // checks below.
    const std::string padding = ",\n\"x\":\"" + std::string(3000, 'x') + "\"\r\n}";
    // Runs a call that must fail with in_key and checks each parameter of its message. The
    // parameters are what carries quoted text from the server, so the bound on length and the ban
    // on control characters are tested there.
    const auto checkQuotes = [](const std::string& in_what, const std::function<void()>& in_call,
                                const char* in_key)
    {
        SCOPED_TRACE(in_what);
        try
        {
            in_call();
            ADD_FAILURE() << "no failure";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(in_key, e.GetMessageKeyOrText().GetAsUTF8());
            for (const Varav::Support::varav_wstring& param : e.GetMessageParams())
            {
                const std::string text = param.GetAsUTF8();
                // In the bound below, a quoted byte may grow to four characters when it is
                // escaped, as a newline does in "\x0A", and 100 characters are left for the words
                // around a quote.
                SCOPED_TRACE(text);
                // Two quotes at most: the cause's and the answer's.
                EXPECT_LE(text.size(), 2 * (4 * RESTAction::QUOTE_LIMIT + 100));
                for (const char c : text)
                {
                    // The cast matters where char is signed: a byte of a UTF-8 sequence, such as
                    // 0xC3, would be negative and be taken for a control character.
                    EXPECT_FALSE((static_cast<unsigned char>(c) < 0x20) || (0x7F == c));
                }
            }
        }
    };
    {
        Scripted<POAvatica15JSONClient> client(m_settings, m_log);
        client.Then("{\n\"response\":\"fetch\"" + padding);
        checkQuotes("connect", [&]() { client.Connect(); }, "POConnectAnswerUnusable");
    }
    std::unique_ptr<Scripted<POAvatica15JSONClient>> client = Connected15();
    POAvaticaJSONExecutionContext context(m_settings, m_log, *client);
    // The kind is right but the statement has no signature, so the prepare cannot use the answer
    // and quotes it.
    client->Then("{\n\"response\":\"prepare\",\n\"statement\":{\"id\":1}" + padding);
    checkQuotes(
        "prepare", [&]() { std::unique_ptr<Varav::DSI::IResult>(client->Prepare("SELECT 1", context)); },
        "POAvaticaPrepareRequestError");
    // An error page with line breaks, a tab and an escape character, which a log or a terminal
    // would otherwise act on.
    client->Then("!<html>\n<body>\n<pre>\tjava.lang.IllegalStateException\n\x1B[2J" + std::string(3000, 'y') +
                 "</pre></body></html>");
    _POAvaticaBuffer buffer;
    // Fetch does not throw: a failure is left in the buffer. Hence the error is checked for null
    // and then thrown again as a copy, so that checkQuotes can treat it like the others.
    client->Fetch(context, 0, buffer);
    ASSERT_NE(nullptr, buffer.GetError());
    checkQuotes("fetch", [&]() { throw ErrorException(*buffer.GetError()); }, "POAvaticaFetchError");
    // Here the result object itself parses the answer, and a JSON array at the top is refused
    // although it is valid JSON.
    checkQuotes("an execute answer that is no object",
                [&]()
                { POAvaticaJSONRowCountResult("[\n1,\n2" + std::string(3000, ' ') + "]", true, m_log); },
                "POAvaticaResponseError");
}

// A server that lost the statement says so in its execute answer: an error, never a count.
TEST_F(POAvaticaJSONClientTest, ALostStatementIsNoCount)
{
    std::string key;
    key = KeyOf(
        [&]()
        {
            // The answer also holds an update count of 3, so code that overlooked missingStatement
            // would report three changed rows.
            POAvaticaJSONRowCountResult("{\"response\":\"executeResults\",\"missingStatement\":true,"
                                        "\"results\":[{\"updateCount\":3}]}",
                                        true, m_log);
        });
    EXPECT_EQ("POStatementLost", key);
    // An older server's execute is a fetch.
    const std::string fetchAnswer = "{\"response\":\"fetch\",\"missingResults\":true}";
    key = KeyOf([&]() { POAvaticaJSONRowCountResult(fetchAnswer, true, m_log); });
    EXPECT_EQ("POResultLost", key);
}

TEST_F(POAvaticaJSONClientTest, RequestsAreEscapedPrintableASCII)
{
    rapidjson::Document request;
    request.SetObject();
    const std::string sql = "SELECT 'a\r\nb\t\x7f\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\x01'";
    // StringRef keeps a pointer and copies nothing, so the text must live as long as the document
    // is read.
    request.AddMember("sql", rapidjson::StringRef(sql.c_str()), request.GetAllocator());
    EXPECT_EQ("{\"sql\":\"SELECT 'a\\r\\nb\\t\\u007F\\u00E9\\u20AC\\uD83D\\uDE00\\u0001'\"}",
              POAvaticaJSONClient::Serialize(request));

    // 0xC3 begins a two-byte sequence, but a quote follows it. The request is refused instead of
    // being sent with a damaged statement.
    const std::string invalid = "SELECT '\xc3'";
    request["sql"] = rapidjson::StringRef(invalid.c_str());
    EXPECT_EQ("PORequestEncodingError", KeyOf([&]() { POAvaticaJSONClient::Serialize(request); }));

    // The header path refuses anything that did not come out of Serialize.
    std::unique_ptr<Scripted<POAvatica13JSONClient>> client = Connected13();
    // The calls name the class, which goes past the scripted override to the real SendRequest. It
    // must throw before it sends anything. The lengths count bytes: 9 with one newline as the
    // value, 10 with the two bytes of an accented letter. A raw newline would end a header line
    // early.
    std::string response;
    EXPECT_EQ("PORequestEncodingError",
              KeyOf([&]() { client->POAvatica13JSONClient::SendRequest("{\"a\":\"\n\"}", 9, response); }));
    EXPECT_EQ(
        "PORequestEncodingError",
        KeyOf([&]() { client->POAvatica13JSONClient::SendRequest("{\"a\":\"\xc3\xa9\"}", 10, response); }));
}

TEST_F(POAvaticaJSONClientTest, ParameterValuesTypedAndBare)
{
    Value integer(SQL_INTEGER);
    integer.Set<int32_t>(5);
    Value nullText(SQL_VARCHAR, true);
    Value bit(SQL_BIT);
    bit.Set<uint8_t>(1);
    Value decimal(SQL_DECIMAL);
    // Twenty digits before the point and ten after it are more than a double can hold, which is
    // why the expected JSON has the decimal as text in both forms.
    static_cast<Varav::Support::ZOVExactNumericType*>(decimal.data->GetBuffer())
        ->Set("12345678901234567890.1234567891", true);
    Value floating(SQL_FLOAT);
    floating.Set<double>(0.1);
    Value binary(SQL_VARBINARY);
    // The length is given because the bytes begin with a NUL, at which a plain C string would end.
    // The four bytes 00 01 02 03 become "AAECAw==" in Base64.
    binary.Bytes(std::string("\x00\x01\x02\x03", 4));
    Value text(SQL_VARCHAR);
    text.Bytes("h\xc3\xa9");
    Value bigint(SQL_BIGINT);
    bigint.Set<int64_t>(-1);
    // These entries point into the Values above, which therefore have to stay alive until the last
    // case has been built. The order here is the order of the JSON array.
    const std::vector<POParameterValue> values = {
        integer.Parameter(),  nullText.Parameter(), bit.Parameter(),  decimal.Parameter(),
        floating.Parameter(), binary.Parameter(),   text.Parameter(), bigint.Parameter()};
    std::unique_ptr<Scripted<POAvatica15JSONClient>> client = Connected15();
    struct Case
    {
        // With typed values each parameter is an object of a type and a value; bare ones are just
        // the values. A typed NULL still names its type, while a bare one is plain null.
        bool bare;
        const char* expected;
    };
    const Case kCases[] = {
        {false,
         "[{\"type\":\"INTEGER\",\"value\":5},{\"type\":\"STRING\",\"value\":null},{\"type\":\"BOOLEAN\","
         "\"value\":true},{\"type\":\"STRING\",\"value\":\"12345678901234567890.1234567891\"},{\"type\":"
         "\"DOUBLE\",\"value\":0.1},{\"type\":\"BYTE_STRING\",\"value\":\"AAECAw==\"},{\"type\":\"STRING\","
         "\"value\":\"h\\u00E9\"},{\"type\":\"LONG\",\"value\":-1}]"},
        {true, "[5,null,true,\"12345678901234567890.1234567891\",0.1,\"AAECAw==\",\"h\\u00E9\",-1]"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.bare);
        // Set before the execution context is made and the list is built, so that both see the
        // form under test.
        m_settings.m_sendBareParameterValues = c.bare;
        POAvaticaJSONExecutionContext context(m_settings, m_log, *client);
        // The document lends its allocator to the array and is not itself sent.
        rapidjson::Document request;
        request.SetObject();
        rapidjson::Value array(rapidjson::kArrayType);
        // Builds the list for parameter set 1. The context is new, so its cache holds no pushed
        // pieces and the bound values are used.
        client->BuildParamValuesList(request.GetAllocator(), 1, values, context.GetParameterCacheReference(),
                                     array);
        EXPECT_EQ(c.expected, POAvaticaJSONClient::Serialize(array));
    }
    m_settings.m_sendBareParameterValues = false;
}

// Dates and timestamps go as days and milliseconds in the calendar each server generation reads
// them in: the proleptic Gregorian one (1000-01-01 is day -354285), and Java's for the oldest
// servers (in the Julian calendar before 1582-10-15: day -354280); later days alike.
TEST_F(POAvaticaJSONClientTest, DateParametersAreCountedAsEachServerReadsThem)
{
    Value early(SQL_TYPE_DATE);
    early.Set<Varav::Support::ZOVDate>(Varav::Support::ZOVDate(1000, 1, 1));
    // Noon adds half a day of milliseconds to the day count: -354285 * 86400000 + 43200000 =
    // -30610180800000, and with day -354280 it is -30609748800000. Date and timestamp must shift
    // by the same five days.
    Value earlyStamp(SQL_TYPE_TIMESTAMP);
    earlyStamp.Set<Varav::Support::ZOVTimestamp>(Varav::Support::ZOVTimestamp(1000, 1, 1, 12, 0, 0, 0));
    Value late(SQL_TYPE_DATE);
    // The first day of the Gregorian calendar in Java's reckoning, so both generations must give
    // -141427: this pins the exact day at which the two calendars meet.
    late.Set<Varav::Support::ZOVDate>(Varav::Support::ZOVDate(1582, 10, 15));
    const std::vector<POParameterValue> values = {early.Parameter(), earlyStamp.Parameter(),
                                                  late.Parameter()};
    for (const bool isOldest : {false, true})
    {
        SCOPED_TRACE(isOldest);
        // Held by the base type, because the two generations are different classes; the calendar
        // must follow from the client that was connected.
        std::unique_ptr<POAvaticaJSONClient> client;
        if (isOldest)
        {
            client = Connected13();
        }
        else
        {
            client = Connected15();
        }
        // Bare values leave just the three numbers to compare.
        m_settings.m_sendBareParameterValues = true;
        POAvaticaJSONExecutionContext context(m_settings, m_log, *client);
        rapidjson::Document request;
        request.SetObject();
        rapidjson::Value array(rapidjson::kArrayType);
        client->BuildParamValuesList(request.GetAllocator(), 1, values, context.GetParameterCacheReference(),
                                     array);
        EXPECT_EQ(isOldest ? "[-354280,-30609748800000,-141427]" : "[-354285,-30610180800000,-141427]",
                  POAvaticaJSONClient::Serialize(array));
    }
    m_settings.m_sendBareParameterValues = false;
}

// SQL_NULL_DATA as the one piece of a value sent at execution (a piece without data) is NULL
// in every type, as a NULL bound whole is; an empty piece is empty text, and a fixed-length
// value still comes whole or not at all.
TEST_F(POAvaticaJSONClientTest, AValueSentAtExecutionAsNullAloneIsNull)
{
    struct Case
    {
        int16_t sqlType;
        const char* piece; // null: SQL_NULL_DATA
        const char* expected; // null: refused
    };
    const Case kCases[] = {
        {SQL_VARCHAR, nullptr, "[{\"type\":\"STRING\",\"value\":null}]"},
        {SQL_WVARCHAR, nullptr, "[{\"type\":\"STRING\",\"value\":null}]"},
        {SQL_LONGVARCHAR, nullptr, "[{\"type\":\"STRING\",\"value\":null}]"},
        {SQL_VARBINARY, nullptr, "[{\"type\":\"BYTE_STRING\",\"value\":null}]"},
        {SQL_INTEGER, nullptr, "[{\"type\":\"INTEGER\",\"value\":null}]"},
        {SQL_BIGINT, nullptr, "[{\"type\":\"LONG\",\"value\":null}]"},
        {SQL_DOUBLE, nullptr, "[{\"type\":\"DOUBLE\",\"value\":null}]"},
        {SQL_VARCHAR, "", "[{\"type\":\"STRING\",\"value\":\"\"}]"},
        {SQL_INTEGER, "12", nullptr},
    };
    std::unique_ptr<Scripted<POAvatica15JSONClient>> client = Connected15();
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.sqlType) + (c.piece ? " a piece" : " SQL_NULL_DATA"));
        // A new context for each case, so that pieces pushed for one case are not found by the
        // next.
        POAvaticaJSONExecutionContext context(m_settings, m_log, *client);
        {
            // The block ends the life of this reference before the build below asks the context
            // for another one.
            auto reference = context.GetParameterCacheReference();
            // The cache is indexed by parameter set and then by parameter, both from 1, so this is
            // the first parameter of set 1, the set that is built below.
            reference.GetParameterCache()[1][1].push_back(VaravTest::PushedPiece(c.sqlType, c.piece));
        }
        rapidjson::Document request;
        request.SetObject();
        rapidjson::Value array(rapidjson::kArrayType);
        const auto build = [&]()
        {
            // No bound data is passed: the value has to come from the pushed piece, and the SQL
            // type decides what name a NULL goes under.
            client->BuildParamValuesList(request.GetAllocator(), 1, {POParameterValue{c.sqlType, nullptr}},
                                         context.GetParameterCacheReference(), array);
        };
        // The refused case ends here, as no usable array came out of the build. "12" pushed for an
        // INTEGER is refused although the text could be read as a number, while a lone NULL for
        // the same type is accepted above.
        if (nullptr == c.expected)
        {
            EXPECT_EQ("CantPushFixedLengthDataInParts", KeyOf(build));
            continue;
        }
        EXPECT_EQ("", KeyOf(build));
        EXPECT_EQ(c.expected, POAvaticaJSONClient::Serialize(array));
    }
}

TEST_F(POAvaticaJSONClientTest, EachExecuteSendsOneSetAndPushedPiecesUnderOneKey)
{
    std::unique_ptr<Scripted<POAvatica15JSONClient>> client = Connected15();
    std::unique_ptr<IExecutionContext> context(client->CreateExecutionContext());
    client->Then(PrepareAnswer("UPSERT INTO t VALUES (?, ?)", {12, 12}));
    std::unique_ptr<Varav::DSI::IResult>(client->Prepare("UPSERT INTO t VALUES (?, ?)", *context));
    {
        // The second parameter of set 2 was pushed in three pieces.
        auto reference = context->GetParameterCacheReference();
        // Set 2, parameter 2. The block drops the reference before the executes need the cache.
        auto& pieces = reference.GetParameterCache()[2][2];
        // The empty piece in the middle adds nothing and ends nothing: "ab", "" and "cde" give
        // "abcde".
        for (const char* piece : {"ab", "", "cde"})
        {
            pieces.push_back(VaravTest::PushedPiece(SQL_VARCHAR, piece));
        }
    }
    const char* const expected[] = {
        "[{\"type\":\"STRING\",\"value\":\"1a\"},{\"type\":\"STRING\",\"value\":\"1b\"}]",
        "[{\"type\":\"STRING\",\"value\":\"2a\"},{\"type\":\"STRING\",\"value\":\"abcde\"}]",
        "[{\"type\":\"STRING\",\"value\":\"3a\"},{\"type\":\"STRING\",\"value\":\"3b\"}]"};
    // Sets count from 1, hence expected[set - 1] below.
    for (uint32_t set = 1; set <= 3; ++set)
    {
        SCOPED_TRACE(set);
        Value first(SQL_VARCHAR);
        first.Bytes(std::to_string(set) + "a");
        // In set 2 the bound value is marked NULL, so the text "2b" given to it below must not be
        // sent. The pieces in the cache supply the value instead, which shows that the cache is
        // looked up by the set number.
        Value second(SQL_VARCHAR, 2 == set);
        second.Bytes(std::to_string(set) + "b");
        // The update count equals the set number, so the row count tells whether each result was
        // made from its own answer.
        client->Then("{\"response\":\"executeResults\",\"results\":[{\"updateCount\":" + std::to_string(set) +
                     "}]}");
        std::unique_ptr<Varav::DSI::IResult> result(
            client->Execute(*context, set, {first.Parameter(), second.Parameter()}));
        EXPECT_EQ(set, result->GetRowCount());
        EXPECT_EQ(
            std::string("{\"request\":\"execute\",\"statementHandle\":{\"connectionId\":\"ID\",\"id\":7,"
                        "\"signature\":{}},\"parameterValues\":") +
                expected[set - 1] + ",\"maxRowCount\":10000}",
            client->Last());
    }
    // Queued before the context is freed, since freeing it sends the closeStatement for id 7.
    client->Then(CLOSED);
    context.reset();
    EXPECT_EQ("{\"request\":\"closeStatement\",\"connectionId\":\"ID\",\"statementId\":7}", client->Last());
}

// An execution after an exchange the client gave up (at a time limit, before an answer came) is
// prepared on a fresh server statement, whose id the executes carry from then on; the abandoned
// statement is never closed. After an answer of the server, its error or an error page, the
// statement stays in use. A fresh statement
// that describes the parameters otherwise is refused and closed.
TEST_F(POAvaticaJSONClientTest, AnExecutionAfterAGivenUpExchangeRunsOnAFreshStatement)
{
    // The requests after the first in_from: "prepare", "execute 7", "closeStatement 8".
    const auto requestsSince = [](const Scripted<POAvatica15JSONClient>& in_client, size_t in_from)
    {
        // Together the patterns cut a request down to its kind and statement. A prepare has no
        // statement id and gives "prepare" alone. The connection id is not mistaken for one: its
        // key is not exactly "id", and "ID" is not a number.
        static const std::regex kRequest("\"request\":\"([A-Za-z]+)\"");
        static const std::regex kStatement("\"(?:id|statementId)\":([0-9]+)");
        std::vector<std::string> out;
        const std::vector<std::string> requests = in_client.Requests();
        for (size_t i = in_from; i < requests.size(); ++i)
        {
            std::smatch kind;
            std::smatch statement;
            std::regex_search(requests[i], kind, kRequest);
            out.push_back(kind[1].str() + (std::regex_search(requests[i], statement, kStatement)
                                               ? " " + statement[1].str()
                                               : std::string()));
        }
        return out;
    };
    const auto prepared = [](uint32_t in_id, const std::vector<int>& in_parameterTypes)
    {
        std::string answer = PrepareAnswer("UPSERT INTO t VALUES (?)", in_parameterTypes);
        // The text "id":7 is 6 characters long; it is replaced to give the statement the wanted
        // id.
        answer.replace(answer.find("\"id\":7"), 6, "\"id\":" + std::to_string(in_id));
        return answer;
    };
    const std::string counted =
        "{\"response\":\"executeResults\",\"results\":[{\"updateCount\":1}]}";
    // A row gives the answer to the first execute and what must follow from it. "~" is the row
    // kind where the client cannot know what became of the statement, so it prepares again as 8.
    // After an error answer or an error page the server did reply, and statement 7 is executed
    // again and closed at the end.
    struct Case
    {
        const char* what;
        const char* answer; // to the first execute ("~": given up, "!": an error status)
        const char* fresh;  // the fresh prepare's parameter types: "" none prepared, "12,12" two
        const char* key;    // of the next execution's failure, "" none
        std::vector<std::string> requests; // from the next execution on, the executor freed
    };
    const Case kCases[] = {
        {"given up", "~", "12", "", {"prepare", "execute 8", "closeStatement 8"}},
        {"the server's error", "!{\"response\":\"error\",\"errorMessage\":\"busy\"}", "", "",
         {"execute 7", "closeStatement 7"}},
        {"an error page", "!<html><title>Error 500 boom</title></html>", "", "",
         {"execute 7", "closeStatement 7"}},
        {"given up, the fresh statement described otherwise", "~", "12,12",
         "POStatementDescriptionChanged", {"prepare", "closeStatement 8"}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        // Declared before the executor, so it is destroyed after it: freeing the executor closes
        // its statement through this client.
        std::unique_ptr<Scripted<POAvatica15JSONClient>> client = Connected15();
        client->Then(prepared(7, {12}));
        // The constructor prepares the statement, which uses up the answer queued just before.
        std::unique_ptr<POQueryExecutor> executor(
            new POQueryExecutor("UPSERT INTO t VALUES (?)", *client, m_log));
        Value value(SQL_VARCHAR);
        value.Bytes("a");
        std::vector<POParamSetStatus> statuses;
        client->Then(c.answer);
        // The execution has one parameter set, so its failure is thrown.
        EXPECT_THROW(executor->Execute({{value.Parameter()}}, statuses), ErrorException);
        // Marks where the next execution begins; requests before this point are not compared.
        const size_t sent = client->Requests().size();
        // Nothing is queued when no prepare is expected. An unexpected prepare would then take the
        // answer meant for the execute and show up in the list of requests.
        if (0 != strlen(c.fresh))
        {
            client->Then(prepared(8, (0 == strcmp("12", c.fresh)) ? std::vector<int>{12}
                                                                  : std::vector<int>{12, 12}));
        }
        if (0 == strlen(c.key))
        {
            client->Then(counted);
            executor->Execute({{value.Parameter()}}, statuses);
            EXPECT_EQ((std::vector<POParamSetStatus>{PO_PARAM_SET_SUCCESS}), statuses);
            client->Then(CLOSED);
            // Freed before the comparison, so that the closeStatement is among the recorded
            // requests.
            executor.reset();
        }
        else
        {
            // The close is for the refused statement 8, sent within the failing Execute, so its
            // answer has to be queued first.
            client->Then(CLOSED);
            EXPECT_EQ(c.key, KeyOf([&]() { executor->Execute({{value.Parameter()}}, statuses); }));
            // The fresh statement described two parameters; the executor must keep the description
            // that the application was given at the prepare.
            EXPECT_EQ(1u, executor->GetNumParams());
        }
        EXPECT_EQ(c.requests, requestsSince(*client, sent));
    }
}

namespace
{

// A signature's columns ("name type size precision scale" each) as a JSON list.
std::string JsonColumns(const std::vector<std::string>& in_columns)
{
    // "K INTEGER 11 32 0" becomes a column with name and label K, display size 11, precision 32,
    // scale 0 and type INTEGER. The fields are split at blanks, so neither a name nor a type may
    // contain one.
    std::string list;
    for (const std::string& column : in_columns)
    {
        char name[16] = {0};
        char type[16] = {0};
        int size = 0;
        int precision = 0;
        int scale = 0;
        // %15s writes at most 15 characters and a terminating NUL, which just fills the 16-byte
        // arrays. The numbers keep their zeros if a column text is too short.
        sscanf(column.c_str(), "%15s %15s %d %d %d", name, type, &size, &precision, &scale);
        list += std::string(list.empty() ? "" : ",") + "{\"columnName\":\"" + name + "\",\"label\":\"" +
                name + "\",\"displaySize\":" + std::to_string(size) +
                ",\"precision\":" + std::to_string(precision) + ",\"scale\":" + std::to_string(scale) +
                ",\"type\":{\"type\":\"scalar\",\"name\":\"" + type + "\"}}";
    }
    return list;
}

// The answer to an execution of statement 7: a result with the signature given (its members,
// none when empty) and one row of an integer and a text cell.
std::string JsonRowAnswer(const std::string& in_signature, int in_number, const std::string& in_text)
{
    // "done" is true, so the row is read without a fetch. The statement id is 7 as in
    // PrepareAnswer. With an empty in_signature the member is left out altogether, which is a
    // different case from a signature without columns.
    return "{\"response\":\"executeResults\",\"results\":[{\"response\":\"resultSet\",\"statementId\":7," +
           (in_signature.empty() ? std::string() : "\"signature\":{" + in_signature + "},") +
           "\"firstFrame\":{\"done\":true,\"rows\":[[" + std::to_string(in_number) + ",\"" + in_text +
           "\"]]}}]}";
}

} // namespace

// The server's answer to an execution describes the result's columns as they are now (the table
// was made again since the prepare): the result is described and read by them, and the statement
// from then on; an answer that describes them as before, has no signature or no list of columns
// leaves them. Results of an earlier parameter set of the execution read by them: a later set
// answered with other columns fails and changes nothing. A fresh statement after an exchange
// given up that describes other columns is taken.
TEST_F(POAvaticaJSONClientTest, AnAnswerThatDescribesOtherColumnsDescribesTheResult)
{
    const std::string prepared = JsonColumns({"K INTEGER 11 32 0", "A VARCHAR 5 5 0"});
    // Written as name, SQL type, size and scale. INTEGER is 4 and VARCHAR is 12. An INTEGER is
    // described with 10 digits although the server sent a precision of 32, while the VARCHAR keeps
    // the server's 5.
    const std::vector<std::string> asPrepared = {"K 4 10 0", "A 12 5 0"};
    // The types keep their places and the names change theirs, so a comparison of the types alone
    // would miss the difference.
    const std::string swapped = "\"columns\":[" + JsonColumns({"A INTEGER 11 32 0", "K VARCHAR 5 5 0"}) + "]";
    struct Case
    {
        // The signature goes into the answer to the execute, and the described columns are what
        // both the result and the statement must show afterwards. The rows without a signature or
        // a list of columns expect the description from the prepare.
        const char* what;
        std::string signature; // of the answer
        std::vector<std::string> described;
    };
    const Case kCases[] = {
        {"as prepared", "\"columns\":[" + prepared + "]", asPrepared},
        {"no signature", "", asPrepared},
        {"no list of columns", "\"sql\":\"SELECT * FROM T\"", asPrepared},
        {"a size",
         "\"columns\":[" + JsonColumns({"K INTEGER 11 32 0", "A VARCHAR 60 60 0"}) + "]",
         {"K 4 10 0", "A 12 60 0"}},
        {"names and order", swapped, {"A 4 10 0", "K 12 5 0"}},
        {"a column dropped", "\"columns\":[" + JsonColumns({"K INTEGER 11 32 0"}) + "]", {"K 4 10 0"}},
        {"a column added",
         "\"columns\":[" + JsonColumns({"K INTEGER 11 32 0", "A VARCHAR 5 5 0", "D DECIMAL 14 12 4"}) + "]",
         {"K 4 10 0", "A 12 5 0", "D 3 12 4"}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Scripted<POAvatica15JSONClient>> client = Connected15();
        client->Then(PrepareAnswer("SELECT * FROM T", {}, prepared.c_str()));
        std::unique_ptr<POQueryExecutor> executor(new POQueryExecutor("SELECT * FROM T", *client, m_log));
        // Before any execution the executor already offers a result, which tells the columns of
        // the prepare.
        EXPECT_EQ(asPrepared, VaravTest::DescribedColumns(
                                  executor->GetResults()->GetCurrentResult()->GetSelectColumns()));
        client->Then(JsonRowAnswer(c.signature, 11, "bee"));
        std::vector<POParamSetStatus> statuses;
        executor->Execute({}, statuses);
        Varav::DSI::IResult* result = executor->GetResults()->GetCurrentResult();
        ASSERT_NE(nullptr, result);
        EXPECT_EQ(c.described, VaravTest::DescribedColumns(result->GetSelectColumns()));
        ASSERT_TRUE(result->Move(Varav::DSI::DSI_DIR_NEXT, 0));
        // The scripted row has two cells in each case, so its values are compared only where two
        // columns are described. With a column dropped or added it is enough that the row can be
        // moved to.
        if (2 == c.described.size())
        {
            EXPECT_EQ((std::vector<std::string>{"11", "bee"}), VaravTest::RowCells(*result));
        }
        // The statement's own columns must have followed the answer, since later executions start
        // from them.
        EXPECT_EQ(c.described, VaravTest::DescribedColumns(executor->GetContext().GetColumnMetadata()));
        // Answers the close sent when the executor is freed at the end of this turn of the loop.
        client->Then(CLOSED);
    }

    // Sets of one execution.
    std::unique_ptr<Scripted<POAvatica15JSONClient>> client = Connected15();
    client->Then(PrepareAnswer("SELECT * FROM T WHERE K = ?", {4}, prepared.c_str()));
    std::unique_ptr<POQueryExecutor> executor(
        new POQueryExecutor("SELECT * FROM T WHERE K = ?", *client, m_log));
    Value value(SQL_INTEGER);
    value.Set<int32_t>(1);
    // The first of the three answers changes the description from the prepare, which is allowed;
    // from then on this wider list is what the other sets have to match.
    const std::string wider = "\"columns\":[" + JsonColumns({"K INTEGER 11 32 0", "A VARCHAR 60 60 0"}) + "]";
    client->Then(JsonRowAnswer(wider, 1, "a"))
        .Then(JsonRowAnswer(swapped, 2, "b"))
        .Then(JsonRowAnswer(wider, 3, "c"));
    std::vector<POParamSetStatus> statuses;
    // Three sets give three executes in turn. The second one's columns differ from those the first
    // set settled, so it alone fails, and the third is still run and accepted.
    executor->Execute({{value.Parameter()}, {value.Parameter()}, {value.Parameter()}}, statuses);
    EXPECT_EQ((std::vector<POParamSetStatus>{PO_PARAM_SET_SUCCESS, PO_PARAM_SET_ERROR, PO_PARAM_SET_SUCCESS}),
              statuses);
    ASSERT_EQ(1u, executor->GetSetErrors().size());
    EXPECT_EQ("POResultDescriptionChanged", executor->GetSetErrors()[0].GetMessageKeyOrText().GetAsUTF8());
    // The list of results holds those of sets 1 and 3 next to each other; the failed set 2 has
    // left none between them. Both show the wider columns, so set 2 changed nothing.
    for (const char* text : {"a", "c"})
    {
        SCOPED_TRACE(text);
        Varav::DSI::IResult* result = executor->GetResults()->GetCurrentResult();
        EXPECT_EQ((std::vector<std::string>{"K 4 10 0", "A 12 60 0"}),
                  VaravTest::DescribedColumns(result->GetSelectColumns()));
        ASSERT_TRUE(result->Move(Varav::DSI::DSI_DIR_NEXT, 0));
        EXPECT_EQ(text, VaravTest::RowCells(*result)[1]);
        executor->GetResults()->Next();
    }

    // A fresh statement after an exchange given up.
    client->Then("~");
    // With a single set the failure is thrown, where the execution of three sets reported it as a
    // status and an entry in GetSetErrors.
    EXPECT_THROW(executor->Execute({{value.Parameter()}}, statuses), ErrorException);
    std::string fresh = PrepareAnswer("SELECT * FROM T WHERE K = ?", {4},
                                      JsonColumns({"A INTEGER 11 32 0", "K VARCHAR 5 5 0"}).c_str());
    // The fresh statement is number 8 and describes other columns than the one it replaces. Unlike
    // changed parameters, this is accepted.
    fresh.replace(fresh.find("\"id\":7"), 6, "\"id\":8");
    // No signature here, so the columns checked below can only come from the fresh prepare.
    std::string answer = JsonRowAnswer("", 4, "d");
    // The replaced text, "statementId":7, is 15 characters long; the answer has to name the
    // statement that was executed.
    answer.replace(answer.find("\"statementId\":7"), 15, "\"statementId\":8");
    client->Then(fresh).Then(answer);
    executor->Execute({{value.Parameter()}}, statuses);
    Varav::DSI::IResult* result = executor->GetResults()->GetCurrentResult();
    EXPECT_EQ((std::vector<std::string>{"A 4 10 0", "K 12 5 0"}),
              VaravTest::DescribedColumns(result->GetSelectColumns()));
    ASSERT_TRUE(result->Move(Varav::DSI::DSI_DIR_NEXT, 0));
    EXPECT_EQ((std::vector<std::string>{"4", "d"}), VaravTest::RowCells(*result));
    client->Then(CLOSED);
}

TEST_F(POAvaticaJSONClientTest, FetchRequestsAndFailuresInTheBuffer)
{
    std::unique_ptr<Scripted<POAvatica15JSONClient>> client = Connected15();
    POAvaticaJSONExecutionContext context(m_settings, m_log, *client);
    // Gives the context statement 7 without a request, so that the fetch can be tested alone.
    context.InitializeMetadata(PrepareAnswer("SELECT 1", {}));
    // Becomes fetchMaxRowCount in the request, the most rows asked for in one frame.
    m_settings.m_rowsFetchPerBlock = 3;
    _POAvaticaBuffer buffer;
    client->Then("{\"response\":\"fetch\"}");
    // The offset is the position of the frame's first row in the whole result, past 32 bits too.
    client->Fetch(context, 5000000000ULL, buffer);
    EXPECT_EQ(nullptr, buffer.GetError());
    // The buffer keeps the answer as it came.
    EXPECT_EQ("{\"response\":\"fetch\"}", buffer.m_response);
    EXPECT_EQ("{\"request\":\"fetch\",\"connectionId\":\"ID\",\"statementId\":7,\"offset\":5000000000,"
              "\"fetchMaxRowCount\":3}",
              client->Last());

    struct Case
    {
        // An HTML page is no answer of the protocol, so the fetch reports its own key. A JSON
        // error is the server's, with its SQLSTATE where it sends one and HY000 where it does not,
        // as in the last row.
        const char* answer;
        const char* key;
        const char* state;
    };
    const Case kCases[] = {
        {"!<html><title>Error 500 boom</title></html>", "POAvaticaFetchError", "HY000"},
        {"!{\"response\":\"error\",\"errorMessage\":\"no table\",\"sqlState\":\"42S02\"}", "POAvaticaAPIErr",
         "42S02"},
        {"!{\"response\":\"error\",\"exceptions\":[\"java.sql.SQLException: bad\\n at x\"]}",
         "POAvaticaAPIErr", "HY000"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.answer);
        client->Then(c.answer);
        // The same buffer is used again and again, so each fetch has to replace what the previous
        // one left, an error included. The successful fetch of 12,000 rows further down shows an
        // old error being cleared.
        client->Fetch(context, 3, buffer);
        ASSERT_NE(nullptr, buffer.GetError());
        EXPECT_EQ(c.key, buffer.GetError()->GetMessageKeyOrText().GetAsUTF8());
        const ErrorException& e = *buffer.GetError();
        EXPECT_STREQ(c.state, e.HasCustomState() ? e.GetCustomState().c_str()
                                                 : Varav::Support::SQLState(e.GetStateKey()).c_str());
    }
    EXPECT_EQ("Error 500 boom",
              POAvaticaJSONClient::DescribeResponse("<html><title>Error 500 boom</title></html>"));
    // An answer whose document would take more than the bound of an answer (1 MiB here, at two
    // nodes of 16 bytes a value) is refused unparsed: 08S01, the connection lost.
    m_settings.m_maxAnswerSizeMB = 1;
    // A row such as [0] counts as two values, the array and the number in it, thus 4 nodes or 64
    // bytes. 12,000 rows take about 768,000 bytes and stay under 1,048,576; 20,000 rows take
    // 1,280,000 and pass it.
    const auto frameOf = [](size_t in_rows)
    {
        std::string rows;
        for (size_t i = 0; i < in_rows; ++i)
        {
            rows += (rows.empty() ? "[0]" : ",[0]");
        }
        return "{\"response\":\"fetch\",\"frame\":{\"done\":false,\"rows\":[" + rows + "]}}";
    };
    client->Then(frameOf(12000));
    client->Fetch(context, 3, buffer);
    EXPECT_EQ(nullptr, buffer.GetError());
    client->Then(frameOf(20000));
    client->Fetch(context, 3, buffer);
    ASSERT_NE(nullptr, buffer.GetError());
    EXPECT_EQ("POAnswerTooLargeDecoded", buffer.GetError()->GetMessageKeyOrText().GetAsUTF8());
    EXPECT_EQ(Varav::Support::DIAG_COMM_LINK_FAILURE, buffer.GetError()->GetStateKey());
    // 0 stands for the default bound again, so that the answers which follow are not held to 1
    // MiB.
    m_settings.m_maxAnswerSizeMB = 0;
    m_settings.m_rowsFetchPerBlock = 10000;
    client->Then(CLOSED);
}

// The server's message is its error's text, whole: an escaped NUL in it is a character like
// any other (shown escaped), and characters that change how the text around them shows
// (controls, bidirectional overrides, line separators) are escaped.
TEST_F(POAvaticaJSONClientTest, TheServersMessageIsQuotedWhole)
{
    struct Case
    {
        // The backslashes are doubled, so the answer holds JSON escapes and the parser makes the
        // characters out of them. U+202E, for instance, is E2 80 AE in UTF-8 and is expected as
        // the text "\xE2\x80\xAE", byte by byte. Accented and Chinese letters do not disturb the
        // text around them and stay as they are.
        const char* message; // as JSON writes it
        const char* expected;
    };
    const Case kCases[] = {
        {"before\\u0000after", "before\\x00after"},
        {"\\u0000", "\\x00"},
        {"tab\\there\\nnext", "tab\\x09here\\x0Anext"},
        {"abc\\u202Edef", "abc\\xE2\\x80\\xAEdef"},
        {"one\\u2028two\\u2029three", "one\\xE2\\x80\\xA8two\\xE2\\x80\\xA9three"},
        {"\\u200B\\u2066\\uFEFFx", "\\xE2\\x80\\x8B\\xE2\\x81\\xA6\\xEF\\xBB\\xBFx"},
        {"caf\\u00E9 \\u65E5", "caf\xC3\xA9 \xE6\x97\xA5"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.message);
        const std::string answer = std::string("{\"response\":\"error\",\"errorMessage\":\"") + c.message +
                                   "\",\"sqlState\":\"42000\"}";
        try
        {
            // Must throw; for an answer that is no error it would return and reach the
            // ADD_FAILURE.
            POAvaticaJSONClient::ThrowIfErrorResponse(answer);
            ADD_FAILURE() << "no error";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ("POAvaticaAPIErr", e.GetMessageKeyOrText().GetAsUTF8());
            // The message is the single parameter of the error, and the next line reads it, hence
            // an ASSERT.
            ASSERT_EQ(1u, e.GetMessageParams().size());
            EXPECT_EQ(c.expected, e.GetMessageParams()[0].GetAsUTF8());
        }
    }
}

// The server's error answer is its error for every request and whatever the HTTP status that
// carries it: its SQLSTATE and message, never a success, an empty result or the whole answer.
TEST_F(POAvaticaJSONClientTest, AnErrorAnswerIsTheServersErrorWhateverItsStatus)
{
    // The exceptions text and the errorMessage differ on purpose: the expected message below is
    // "table exploded", without the name of the Java class. The late form also puts a nested
    // "response" before the outer one and writes the kind in capitals, so the check must read the
    // member of the outermost object and ignore case.
    const std::string error = "{\"response\":\"error\",\"exceptions\":[\"java.sql.SQLException: table "
                              "exploded\"],\"errorMessage\":\"table exploded\",\"errorCode\":42,"
                              "\"sqlState\":\"42000\",\"severity\":\"ERROR\"}";
    // The kind need not come first.
    const std::string late = "{\"errorMessage\":\"table exploded\",\"sqlState\":\"42000\",\"rpcMetadata\":"
                             "{\"response\":\"rpcMetadata\"},\"response\":\"ERROR\"}";
    for (bool is15 : {true, false})
    {
        SCOPED_TRACE(is15);
        // The two client classes share just the base type here, and Then belongs to Scripted. So
        // the raw pointer is captured in a function before the ownership moves; moving a
        // unique_ptr leaves the object where it is, and the pointer stays good.
        std::unique_ptr<POAvaticaJSONClient> owner;
        std::function<void(const std::string&)> then;
        if (is15)
        {
            auto client = Connected15();
            then = [c = client.get()](const std::string& a) { c->Then(a); };
            owner = std::move(client);
        }
        else
        {
            auto client = Connected13();
            then = [c = client.get()](const std::string& a) { c->Then(a); };
            owner = std::move(client);
        }
        struct Case
        {
            const char* request;
            std::function<void()> call;
        };
        // One prepared statement serves the execute and fetch cases. It stays in use over all the
        // error answers, since an error of the server does not make the client give the statement
        // up.
        std::unique_ptr<IExecutionContext> context(owner->CreateExecutionContext());
        then(PrepareAnswer("SELECT A FROM T", {}, "{\"type\":{\"type\":\"scalar\",\"name\":\"INTEGER\"}}"));
        std::unique_ptr<Varav::DSI::IResult>(owner->Prepare("SELECT A FROM T", *context));
        POCatalogRestrictions none;
        const Case kCases[] = {
            {"prepare",
             [&]()
             {
                 // Prepared into a context of its own, so that the statement shared by the other
                 // cases is left alone.
                 std::unique_ptr<IExecutionContext> fresh(owner->CreateExecutionContext());
                 delete owner->Prepare("SELECT 1", *fresh);
             }},
            {"execute", [&]() { delete owner->Execute(*context, 1, {}); }},
            {"fetch",
             [&]()
             {
                 // Fetch leaves its failure in the buffer, so it is thrown here to let the loop
                 // treat it like the other requests.
                 _POAvaticaBuffer buffer;
                 owner->Fetch(*context, 0, buffer);
                 if (nullptr != buffer.GetError())
                 {
                     throw *buffer.GetError();
                 }
             }},
            {"getTables", [&]() { delete owner->RequestTables(none); }},
            {"getColumns", [&]() { delete owner->RequestColumns(none); }},
            {"getSchemas", [&]() { delete owner->RequestSchemas(); }},
            {"connectionSync", [&]() { owner->ConnectionSync(); }},
        };
        for (const Case& c : kCases)
        {
            // Each form is sent once with a good status and once, with the "!", as an HTTP 500.
            for (const std::string& answer : {error, "!" + error, late, "!" + late})
            {
                SCOPED_TRACE(std::string(c.request) + " " + answer);
                then(answer);
                // Both stay empty if the call does not throw, so an error taken for a success
                // fails the two comparisons after the catch.
                std::string state;
                std::string message;
                try
                {
                    c.call();
                }
                catch (const ErrorException& e)
                {
                    state = e.HasCustomState() ? e.GetCustomState().c_str()
                                               : Varav::Support::SQLState(e.GetStateKey()).c_str();
                    EXPECT_EQ("POAvaticaAPIErr", e.GetMessageKeyOrText().GetAsUTF8());
                    ASSERT_EQ(1u, e.GetMessageParams().size());
                    message = e.GetMessageParams()[0].GetAsUTF8();
                }
                EXPECT_EQ("42000", state);
                EXPECT_EQ("table exploded", message);
            }
        }
        then(CLOSED);
        // The statement is closed first and the connection after it, in the order in which the two
        // answers are queued.
        context.reset();
        then("{\"response\":\"closeConnection\"}");
        owner.reset();
    }
}

// Every answer, an error answer too, is held to the bounds of an answer before anything parses
// it: its decoded size (MaxAnswerSizeMB) and its nesting. What passes them is read once.
TEST_F(POAvaticaJSONClientTest, AnswersPastTheBoundsAreRefusedUnparsedErrorAnswersToo)
{
    std::unique_ptr<Scripted<POAvatica15JSONClient>> client = Connected15();
    std::unique_ptr<IExecutionContext> context(client->CreateExecutionContext());
    client->Then(
        PrepareAnswer("SELECT A FROM T", {}, "{\"type\":{\"type\":\"scalar\",\"name\":\"INTEGER\"}}"));
    std::unique_ptr<Varav::DSI::IResult>(client->Prepare("SELECT A FROM T", *context));
    // The cell lies six levels deep: the object, "results", its entry, "firstFrame", "rows" and
    // the row. Nested(MAX_NESTING - 6) therefore reaches exactly MAX_NESTING and is read, and one
    // level more is refused.
    const auto executeAnswer = [](const std::string& in_cell)
    {
        return "{\"response\":\"executeResults\",\"results\":[{\"response\":\"resultSet\",\"statementId\":7,"
               "\"signature\":{\"columns\":[{\"type\":{\"type\":\"scalar\",\"name\":\"INTEGER\"}}]},"
               "\"firstFrame\":{\"done\":true,\"rows\":[[" +
               in_cell + "]]}}]}";
    };
    struct Case
    {
        // At 32 bytes a value, 12,000 values take about 384,000 bytes and the server's error comes
        // through with its 42000. 40,000 take 1,280,000, past 1 MiB, and the size is reported in
        // place of the server's error. Each size is tried with a good and with a failed HTTP
        // status, as the bounds hold for both.
        std::string answer;
        uint32_t maxAnswerSizeMB; // 0: the default bound
        const char* key;
        const char* state;
    };
    // A bound of 1 MiB takes, at two nodes of 16 bytes a value, about 30,000 values.
    const Case kCases[] = {
        {ErrorOfValues(12000), 1, "POAvaticaAPIErr", "42000"},
        {"!" + ErrorOfValues(12000), 1, "POAvaticaAPIErr", "42000"},
        {ErrorOfValues(40000), 1, "POAnswerTooLargeDecoded", "08S01"},
        {"!" + ErrorOfValues(40000), 1, "POAnswerTooLargeDecoded", "08S01"},
        {executeAnswer(Nested(Utils::MAX_NESTING - 6)), 0, "", ""},
        {executeAnswer(Nested(Utils::MAX_NESTING - 5)), 0, "POAnswerTooDeep", "08S01"},
        {executeAnswer(Nested(1000000)), 0, "POAnswerTooDeep", "08S01"},
        {"!" + executeAnswer(Nested(1000000)), 0, "POAnswerTooDeep", "08S01"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.answer.substr(0, 100));
        // Set after the client connected, so the bound has to be read from the settings when an
        // answer is checked.
        m_settings.m_maxAnswerSizeMB = c.maxAnswerSizeMB;
        client->Then(c.answer);
        std::string state;
        // A success returns a result, which is deleted at once; the key and state then stay empty,
        // as the row at exactly MAX_NESTING expects.
        EXPECT_EQ(c.key, KeyOf([&]() { delete client->Execute(*context, 1, {}); }, &state));
        EXPECT_EQ(c.state, state);
    }
    m_settings.m_maxAnswerSizeMB = 0;
    // The statement is still open after the refusals and is closed like any other.
    client->Then(CLOSED);
    context.reset();
    client->Then("{\"response\":\"closeConnection\"}");
}

TEST_F(POAvaticaJSONClientTest, OlderServersFetchesCarryThePositionToo)
{
    std::unique_ptr<Scripted<POAvatica13JSONClient>> client = Connected13();
    POAvaticaJSONExecutionContext context(m_settings, m_log, *client);
    // Sets up statement 7 straight from the text of an answer, as no prepare is under test.
    context.InitializeMetadata(PrepareAnswer("SELECT 1", {}));
    _POAvaticaBuffer buffer;
    client->Then("{\"response\":\"fetch\"}");
    // A position other than 0, so that leaving the offset out would show in the request below,
    // which has the same shape as the one for 1.5.
    client->Fetch(context, 20, buffer);
    EXPECT_EQ(nullptr, buffer.GetError());
    EXPECT_EQ("{\"request\":\"fetch\",\"connectionId\":\"ID\",\"statementId\":7,\"offset\":20,"
              "\"fetchMaxRowCount\":10000}",
              client->Last());
    client->Then(CLOSED);
}

TEST_F(POAvaticaJSONClientTest, CatalogRequestsInBothShapes)
{
    POCatalogRestrictions none;
    // Restrictions that were set go out as the patterns they are, "T%" included. In the requests
    // without restrictions most members are null, but getTables asks for the table name pattern
    // "%".
    POCatalogRestrictions some;
    some.m_schema = "S";
    some.m_table = "T%";
    some.m_tableTypes = "TABLE";
    some.m_column = "C";
    for (bool is15 : {true, false})
    {
        SCOPED_TRACE(is15);
        std::unique_ptr<POAvaticaJSONClient> owner;
        // Last and Then are members of Scripted and not of the base type, so both are captured
        // with the raw pointer before the client moves into owner.
        std::function<std::string()> last;
        std::function<void(const std::string&)> then;
        if (is15)
        {
            auto client = Connected15();
            last = [c = client.get()]() { return c->Last(); };
            then = [c = client.get()](const std::string& a) { c->Then(a); };
            owner = std::move(client);
        }
        else
        {
            auto client = Connected13();
            last = [c = client.get()]() { return c->Last(); };
            then = [c = client.get()](const std::string& a) { c->Then(a); };
            owner = std::move(client);
        }
        // The one difference between the two shapes: 1.5 carries the connection id right after the
        // kind of request, and 1.3 does not carry it.
        const std::string id = is15 ? ",\"connectionId\":\"ID\"" : "";
        struct Case
        {
            std::function<POAvaticaJSONResultSet*()> call;
            std::string expected;
        };
        const Case kCases[] = {
            {[&]() { return owner->RequestTables(none); },
             "{\"request\":\"getTables\"" + id +
                 ",\"catalog\":null,\"schemaPattern\":null,\"tableNamePattern\":\"%\",\"typeList\":null}"},
            {[&]() { return owner->RequestTables(some); },
             "{\"request\":\"getTables\"" + id +
                 ",\"catalog\":null,\"schemaPattern\":\"S\",\"tableNamePattern\":\"T%\",\"typeList\":"
                 "\"TABLE\"}"},
            {[&]() { return owner->RequestColumns(none); },
             "{\"request\":\"getColumns\"" + id +
                 ",\"catalog\":null,\"schemaPattern\":null,\"tableNamePattern\":null,\"columnNamePattern\":"
                 "null}"},
            {[&]() { return owner->RequestColumns(some); },
             "{\"request\":\"getColumns\"" + id +
                 ",\"catalog\":null,\"schemaPattern\":\"S\",\"tableNamePattern\":\"T%\","
                 "\"columnNamePattern\":\"C\"}"},
            {[&]() { return owner->RequestSchemas(); }, "{\"request\":\"getSchemas\"" + id + "}"},
        };
        for (const Case& c : kCases)
        {
            // Any result with a row will do as an answer here, since the request is what is
            // compared.
            then(TABLE_TYPES);
            std::unique_ptr<POAvaticaJSONResultSet> result(c.call());
            EXPECT_EQ(c.expected, (is15 ? std::string(last()) : last()));
            // The row of the answer must be readable at once, without another request.
            EXPECT_TRUE(result->Move(Varav::DSI::DSI_DIR_NEXT, 0));
            // For the statement of this result, which is closed when the result is freed at the
            // end of the turn.
            then(CLOSED);
        }
        // An array is no answer to a catalog request and must fail instead of passing for an empty
        // result.
        then("[]");
        EXPECT_EQ("POAvaticaMetadataRequestError", KeyOf([&]() { delete owner->RequestSchemas(); }));
        then("{\"response\":\"closeConnection\"}");
        owner.reset();
    }
}

// A signature of more result columns, or of more parameters, than an SQLSMALLINT counts is
// refused where its answer arrives, at a prepare and at a catalog request of either generation,
// in its own words (HY000, not as a part of a failed request's message) and before any column is
// made or parameter described: never read as a negative count (32,768) or as the count's low 16
// bits (65,537 as one). The statement the answer opened is closed all the same. 32,767 columns,
// the most a result has, are read whole, and so are 32,767 parameters, the most a statement has.
TEST_F(POAvaticaJSONClientTest, CountsPastWhatSmallintCountsAreRefused)
{
    // in_count copies of in_item, as the members of a JSON array.
    const auto listOf = [](uint32_t in_count, const std::string& in_item)
    {
        // Starts with one item, so in_count has to be at least 1: listOf(3, "{}") gives
        // "{},{},{}".
        std::string list = in_item;
        for (uint32_t item = 1; item < in_count; ++item)
        {
            list += "," + in_item;
        }
        return list;
    };
    const auto tablesAnswer = [](const std::string& in_signature)
    {
        // A catalog result without rows. Its statement id, 31, differs from the 7 of a prepared
        // statement, as the client opens this one for itself.
        return "{\"response\":\"resultSet\",\"statementId\":31,\"signature\":{" + in_signature +
               "},\"firstFrame\":{\"done\":true,\"rows\":[]}}";
    };
    // A count that a signature carries, and the statement or result that tells it once accepted.
    struct Kind
    {
        // A kind joins the key of its refusal with makers for both sorts of answer, so that
        // columns and parameters go through the same loops.
        const char* name;
        const char* key;
        std::function<std::string(uint32_t)> prepared;
        std::function<std::string(uint32_t)> tables;
        // in_prepared is the statement the signature was prepared into, nullptr for a catalog
        // result, whose statement is the client's own.
        std::function<void(uint32_t in_count, Varav::DSI::IResult& in_result,
                           const IExecutionContext* in_prepared)>
            expectCount;
    };
    // Each kind leaves the other count small: many columns come without parameters, and many
    // parameters come with a single column. A refusal can thus come only from the count under
    // test.
    const Kind kKinds[] = {
        // Columns that say nothing of themselves read as text.
        {"result columns", "POTooManyResultColumns",
         [&](uint32_t in_count) { return PrepareAnswer("SELECT 1", {}, listOf(in_count, "{}").c_str()); },
         [&](uint32_t in_count) { return tablesAnswer("\"columns\":[" + listOf(in_count, "{}") + "]"); },
         [](uint32_t in_count, Varav::DSI::IResult& in_result, const IExecutionContext*)
         { EXPECT_EQ(in_count, in_result.GetSelectColumns()->GetColumnCount()); }},
        {"parameters", "POTooManyParameters",
         [](uint32_t in_count) { return PrepareAnswer("SELECT 1", std::vector<int>(in_count, 4), "{}"); },
         [&](uint32_t in_count)
         {
             return tablesAnswer("\"columns\":[{}],\"parameters\":[" +
                                 listOf(in_count, "{\"parameterType\":4}") + "]");
         },
         [](uint32_t in_count, Varav::DSI::IResult&, const IExecutionContext* in_prepared)
         {
             // A catalog result offers no number of parameters to read, so for it the test stops
             // at the answer being accepted.
             if (nullptr != in_prepared)
             {
                 EXPECT_EQ(in_count, in_prepared->GetNumParams());
             }
         }},
    };
    struct Case
    {
        uint32_t count;
        bool isRefused;
    };
    // 32,767 is the largest value of a signed 16-bit integer and 32,768 the first beyond it. In
    // 65,537 the low 16 bits are 1, a count that would look valid if the number were cut.
    const Case kCases[] = {{1, false}, {32767, false}, {32768, true}, {65537, true}};
    for (bool is15 : {true, false})
    {
        std::unique_ptr<POAvaticaJSONClient> owner;
        std::function<void(const std::string&)> then;
        std::function<std::string()> last;
        if (is15)
        {
            auto client = Connected15();
            then = [c = client.get()](const std::string& a) { c->Then(a); };
            last = [c = client.get()]() { return c->Last(); };
            owner = std::move(client);
        }
        else
        {
            auto client = Connected13();
            then = [c = client.get()](const std::string& a) { c->Then(a); };
            last = [c = client.get()]() { return c->Last(); };
            owner = std::move(client);
        }
        for (const Kind& kind : kKinds)
        {
            for (const Case& c : kCases)
            {
                SCOPED_TRACE(std::to_string(c.count) + " " + kind.name + (is15 ? ", 1.5" : ", 1.3"));
                // Built once for each count and used for a single call each, because these texts
                // hold up to 65,537 items.
                const std::string prepared = kind.prepared(c.count);
                const std::string tables = kind.tables(c.count);
                POCatalogRestrictions none;
                struct Call
                {
                    // Decides whether expectCount is given the context: a catalog request leaves
                    // the context untouched.
                    bool isPrepare; // else a catalog request, which reads into its own statement
                    std::function<Varav::DSI::IResult*(IExecutionContext&)> run;
                };
                const Call calls[] = {
                    {true,
                     [&](IExecutionContext& io_context)
                     {
                         // Both answers are queued before the call, because a refused answer makes
                         // the client close the statement before the call returns. For an accepted
                         // one the second answer waits until the statement is freed.
                         then(prepared);
                         then(CLOSED);
                         return owner->Prepare("SELECT 1", io_context);
                     }},
                    {false,
                     [&](IExecutionContext&)
                     {
                         then(tables);
                         then(CLOSED);
                         return owner->RequestTables(none);
                     }},
                };
                for (const Call& call : calls)
                {
                    std::string key;
                    std::string state;
                    {
                        // The block frees the result and then the context before the last request
                        // is read, so an accepted statement has been closed by then as well.
                        std::unique_ptr<IExecutionContext> context(owner->CreateExecutionContext());
                        key = KeyOf(
                            [&]()
                            {
                                std::unique_ptr<Varav::DSI::IResult> result(call.run(*context));
                                // Asked while the result and the context are both still alive.
                                kind.expectCount(c.count, *result, call.isPrepare ? context.get() : nullptr);
                            },
                            &state);
                    }
                    EXPECT_EQ(c.isRefused ? kind.key : "", key);
                    EXPECT_EQ(c.isRefused ? "HY000" : "", state);
                    // Holds for refused and accepted counts alike: in either case closing the
                    // statement is the last thing sent.
                    EXPECT_NE(std::string::npos, last().find("\"request\":\"closeStatement\"")) << last();
                }
            }
        }
        then("{\"response\":\"closeConnection\"}");
        owner.reset();
    }
}

TEST_F(POAvaticaJSONClientTest, OlderServersRunStatementsByFetchOrPrepareAndExecute)
{
    std::unique_ptr<Scripted<POAvatica13JSONClient>> client = Connected13();
    struct Case
    {
        // The statement decides the request. The SELECT and the UPSERT with a parameter run as a
        // fetch from offset 0 that carries the parameter values. The DELETE without parameters,
        // found behind its comment, is sent again as text with prepareAndExecute.
        std::string sql;
        std::vector<int> parameterTypes;
        std::string answer;
        std::string request;
        // The DELETE's answer holds an update count, 3. The fetch that runs the UPSERT brings an
        // empty frame and no count, so -1 is expected, which means unknown and not that no row
        // changed.
        int64_t rowCount; // -2: a result set
    };
    const Case kCases[] = {
        {"SELECT A FROM T",
         {},
         "{\"response\":\"fetch\",\"frame\":{\"done\":true,\"rows\":[[1]]}}",
         "{\"request\":\"fetch\",\"connectionId\":\"ID\",\"statementId\":7,\"offset\":0,\"fetchMaxRowCount\":"
         "10000,"
         "\"parameterValues\":[]}",
         -2},
        {"/* c */ DELETE FROM T",
         {},
         "{\"response\":\"Service$ExecuteResponse\",\"results\":[{\"response\":\"resultSet\",\"updateCount\":"
         "3}]}",
         "{\"request\":\"prepareAndExecute\",\"connectionId\":\"ID\",\"sql\":\"/* c */ DELETE FROM T\","
         "\"maxRowCount\":-1}",
         3},
        {"UPSERT INTO T VALUES (?)",
         {4},
         "{\"response\":\"fetch\",\"frame\":{\"done\":true,\"rows\":[]}}",
         "{\"request\":\"fetch\",\"connectionId\":\"ID\",\"statementId\":7,\"offset\":0,\"fetchMaxRowCount\":"
         "10000,"
         "\"parameterValues\":[{\"type\":\"INTEGER\",\"value\":9}]}",
         -1},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.sql);
        std::unique_ptr<IExecutionContext> context(client->CreateExecutionContext());
        client->Then(
            PrepareAnswer(c.sql, c.parameterTypes, "{\"type\":{\"type\":\"scalar\",\"name\":\"INTEGER\"}}"));
        std::unique_ptr<Varav::DSI::IResult>(client->Prepare(c.sql, *context));
        // Made for each case but passed on only where the statement has a parameter.
        Value value(SQL_INTEGER);
        value.Set<int32_t>(9);
        std::vector<POParameterValue> values;
        if (!c.parameterTypes.empty())
        {
            values.push_back(value.Parameter());
        }
        client->Then(c.answer);
        std::unique_ptr<Varav::DSI::IResult> result(client->Execute(*context, 1, values));
        EXPECT_EQ(c.request, client->Last());
        if (-2 == c.rowCount)
        {
            // A result set has rows and no count, and its first row comes from the answer to the
            // execution itself.
            EXPECT_FALSE(result->HasRowCount());
            EXPECT_TRUE(result->Move(Varav::DSI::DSI_DIR_NEXT, 0));
        }
        else
        {
            // The cast is valid because statements that are not queries give a
            // POAvaticaJSONRowCountResult; rows with a count must therefore not be result sets.
            EXPECT_EQ(c.rowCount, static_cast<POAvaticaJSONRowCountResult&>(*result).GetRowCount64());
        }
        // The result is freed before the context it came from; freeing the context then sends the
        // close. Statement 7 is closed even where prepareAndExecute ran the text without naming
        // it.
        result.reset();
        client->Then(CLOSED);
        context.reset();
        EXPECT_EQ("{\"request\":\"closeStatement\",\"connectionId\":\"ID\",\"statementId\":7}",
                  client->Last());
    }
}

TEST_F(POAvaticaJSONClientTest, EachRequestKeepsToItsTimeLimit)
{
    // Connecting keeps to the login time-out, other requests to the connection time-out,
    // execute and fetch to the statement's query time-out when it has one.
    m_settings.m_loginTimeout = 5;
    m_settings.m_connectionTimeout = 7;
    // One row a frame, so that reading two rows takes more than the answer to the execution.
    m_settings.m_rowsFetchPerBlock = 1;
    // Fetches on the reader's thread: the fetch thread may fetch once more ahead of the reader.
    m_settings.m_enableDoubleBuffer = false;
    // Together with the first answer these give row 1 from the execution, row 2 from the first
    // fetch and the end from the second fetch, which brings no row. That makes exactly two fetches
    // to record.
    const char* const MORE = "{\"response\":\"fetch\",\"frame\":{\"done\":false,\"rows\":[[2]]}}";
    const char* const DONE = "{\"response\":\"fetch\",\"frame\":{\"done\":true,\"rows\":[]}}";
    const char* const FIRST = "{\"response\":\"executeResults\",\"results\":[{\"response\":\"resultSet\","
                              "\"statementId\":7,\"firstFrame\":{\"done\":false,\"rows\":[[1]]}}]}";
    struct Case
    {
        bool is13;
        uint32_t queryTimeout;
        // Connect's requests, then prepare, execute, two fetches and closing the statement: the
        // query time-out, when set, bounds the prepare, the execute and the fetches.
        std::vector<std::string> limits;
    };
    // A 1.5 client makes 4 requests to connect and 5 more for the statement, 9 in all; a 1.3
    // client connects with 2, which makes 7. The login and query limits fail with HYT00 and the
    // connection limit with HYT01. Closing the statement keeps the connection's 7 seconds even
    // when the query has 9.
    const Case kCases[] = {
        {false,
         0,
         {"5 HYT00", "5 HYT00", "5 HYT00", "5 HYT00", "7 HYT01", "7 HYT01", "7 HYT01", "7 HYT01", "7 HYT01"}},
        {false,
         9,
         {"5 HYT00", "5 HYT00", "5 HYT00", "5 HYT00", "9 HYT00", "9 HYT00", "9 HYT00", "9 HYT00", "7 HYT01"}},
        {true, 0, {"5 HYT00", "5 HYT00", "7 HYT01", "7 HYT01", "7 HYT01", "7 HYT01", "7 HYT01"}},
        {true, 9, {"5 HYT00", "5 HYT00", "9 HYT00", "9 HYT00", "9 HYT00", "9 HYT00", "7 HYT01"}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.is13 ? "1.3 " : "1.5 ") + std::to_string(c.queryTimeout));
        std::unique_ptr<POAvaticaJSONClient> owner;
        // Points into the client, which stays in place when its unique_ptr is moved to owner, so
        // it can still be read at the end.
        std::vector<std::string>* limits = nullptr;
        std::function<void(const std::string&)> then;
        if (c.is13)
        {
            auto client = Connected13();
            limits = &client->m_limits;
            then = [raw = client.get()](const std::string& in_answer) { raw->Then(in_answer); };
            owner = std::move(client);
        }
        else
        {
            auto client = Connected15();
            limits = &client->m_limits;
            then = [raw = client.get()](const std::string& in_answer) { raw->Then(in_answer); };
            owner = std::move(client);
        }
        std::unique_ptr<IExecutionContext> context(owner->CreateExecutionContext());
        // Set before the prepare, which is bound by it too.
        context->SetQueryTimeout(c.queryTimeout);
        then(PrepareAnswer("SELECT A FROM T", {}, "{\"type\":{\"type\":\"scalar\",\"name\":\"INTEGER\"}}"));
        std::unique_ptr<Varav::DSI::IResult>(owner->Prepare("SELECT A FROM T", *context));
        // The first rows arrive in a fetch answer from a 1.3 server and in an execute answer from
        // a 1.5 one.
        then(c.is13 ? "{\"response\":\"fetch\",\"frame\":{\"done\":false,\"rows\":[[1]]}}" : FIRST);
        std::unique_ptr<Varav::DSI::IResult> result(owner->Execute(*context, 1, {}));
        then(MORE);
        then(DONE);
        size_t rows = 0;
        // Reading to the end is what makes the client send both fetches.
        while (result->Move(Varav::DSI::DSI_DIR_NEXT, 0))
        {
            ++rows;
        }
        EXPECT_EQ(2u, rows);
        result.reset();
        then(CLOSED);
        // The close has to be sent before the limits are compared, as it is the last entry of each
        // list.
        context.reset();
        EXPECT_EQ(c.limits, *limits);
    }
}

TEST_F(POAvaticaJSONClientTest, OlderServersRefusingTypedValuesSwitchTheConnectionToBareValues)
{
    std::unique_ptr<Scripted<POAvatica13JSONClient>> client = Connected13();
    // The class named in the page's title is what marks this failure as a refusal of typed values;
    // the SQLException page further down has the same status and is not taken for one.
    const std::string refusal =
        "!<html><title>Error 500 java.lang.ClassCastException: java.lang.String</title></html>";
    const std::string counted =
        "{\"response\":\"Service$ExecuteResponse\",\"results\":[{\"updateCount\":1}]}";
    // Has no parameters, so a second attempt with bare values would be the same request again.
    std::unique_ptr<IExecutionContext> plain(client->CreateExecutionContext());
    client->Then(PrepareAnswer("DELETE FROM T", {}));
    std::unique_ptr<Varav::DSI::IResult>(client->Prepare("DELETE FROM T", *plain));
    // Without parameters there is nothing to retry.
    client->Then(refusal);
    EXPECT_EQ("POAvaticaExecuteError", KeyOf([&]() { delete client->Execute(*plain, 1, {}); }));
    // The switch holds for the whole connection, so a failure that has nothing to do with
    // parameters must not turn it on.
    EXPECT_FALSE(m_settings.m_sendBareParameterValues);

    std::unique_ptr<IExecutionContext> context(client->CreateExecutionContext());
    client->Then(PrepareAnswer("UPSERT INTO T VALUES (?)", {4}));
    std::unique_ptr<Varav::DSI::IResult>(client->Prepare("UPSERT INTO T VALUES (?)", *context));
    Value value(SQL_INTEGER);
    value.Set<int32_t>(9);
    // Another failure is not retried.
    client->Then("!<html><title>Error 500 java.sql.SQLException</title></html>");
    EXPECT_EQ("POAvaticaExecuteError",
              KeyOf([&]() { delete client->Execute(*context, 1, {value.Parameter()}); }));
    EXPECT_FALSE(m_settings.m_sendBareParameterValues);

    // Two answers for one Execute: the typed request is refused, and the client sends the same set
    // again with bare values and gets its count.
    client->Then(refusal).Then(counted);
    std::unique_ptr<Varav::DSI::IResult>(client->Execute(*context, 1, {value.Parameter()}));
    // Looks at the last two requests: {"type":"INTEGER","value":9} in the first attempt and a
    // plain 9 in the second.
    const std::vector<std::string> requests = client->Requests();
    EXPECT_NE(std::string::npos, requests[requests.size() - 2].find("[{\"type\":\"INTEGER\",\"value\":9}]"));
    EXPECT_NE(std::string::npos, requests.back().find("\"parameterValues\":[9]"));
    // The form is kept in the settings, so other statements of the connection use it too.
    EXPECT_TRUE(m_settings.m_sendBareParameterValues);
    // Later executions send bare values from the start, and a second refusal is not retried.
    client->Then(refusal);
    EXPECT_EQ("POAvaticaExecuteError",
              KeyOf([&]() { delete client->Execute(*context, 1, {value.Parameter()}); }));
    // One refusal was queued and the last request carries the bare value, so this attempt did not
    // begin with the typed form.
    EXPECT_NE(std::string::npos, client->Last().find("\"parameterValues\":[9]"));
    // Two statements, context and plain, are still open and are closed when they go out of scope,
    // before the client does.
    client->Then(CLOSED).Then(CLOSED);
}

} // namespace
