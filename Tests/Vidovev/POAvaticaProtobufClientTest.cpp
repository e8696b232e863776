// The protobuf client against a scripted server: the envelope, the answers it accepts and
// refuses, the kind of result an execute gives, parameter values and fetch failures.
#include "Vidovev/POAvaticaProtobufClient.h"

#include "CollectingLogger.h"
#include "PushedPiece.h"
#include "ScriptedProtobufClient.h"
#include "Support/SQLState.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Vidovev/POAvaticaProtobufDecodedSize.h"
#include "Vidovev/POAvaticaProtobufExecutionContext.h"
#include "Vidovev/POAvaticaProtobufFetchBuffer.h"
#include "Vidovev/POAvaticaProtobufResultSet.h"
#include "Vidovev/POAvaticaProtobufRowCountResult.h"
#include "Vidovev/RESTAction.h"
#include "Vidovev/_POAvaticaBuffer.h"
#include "VidovevAvaticaRequests.pb.h"

#include <google/protobuf/message.h>
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <functional>
#include <memory>

using namespace Varav::Vidovev;
using Varav::Support::AutoPtr;
using Varav::Support::ErrorException;
using Varav::Support::SqlData;
using Varav::Support::SqlTypeMetadata;
using VaravTest::Answer;
using VaravTest::ErrorAnswer;
using VaravTest::ScriptedProtobufClient;
using VaravTest::RecordedRequest;
using Varav::Support::varav_wstring;
using namespace Varav::DSI;

namespace
{

// A scripted answer's body, and whether the transport fails after leaving it (HTTP 500).
typedef std::pair<std::string, bool> ScriptedAnswerOf;

// A value of an SQL type, owning its metadata.
struct Value
{
    explicit Value(int16_t in_sqlType, bool in_isUnsigned = false)
        : metadata(Varav::Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
              in_sqlType, in_isUnsigned)),
          data(Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(metadata.Get()))
    {
        data->SetNull(false);
    }
    Value& Bytes(const std::string& in_bytes)
    {
        data->SetLength(static_cast<uint32_t>(in_bytes.size()));
        if (!in_bytes.empty())
        {
            memcpy(data->GetBuffer(), in_bytes.data(), in_bytes.size());
        }
        return *this;
    }
    template <class T> Value& Set(const T& in_value)
    {
        *static_cast<T*>(data->GetBuffer()) = in_value;
        return *this;
    }
    AutoPtr<SqlTypeMetadata> metadata;
    AutoPtr<SqlData> data;
};

Protobuf::Signature SignatureOf(const std::vector<std::string>& in_columnTypes, size_t in_parameterCount,
                                const std::string& in_sql = "SELECT 1")
{
    Protobuf::Signature signature;
    signature.set_sql(in_sql);
    for (const std::string& type : in_columnTypes)
    {
        Protobuf::ColumnMetaData* column = signature.add_columns();
        column->set_column_name("C" + std::to_string(signature.columns_size()));
        column->mutable_type()->set_name(type);
        column->set_display_size(10);
    }
    for (size_t i = 0; i < in_parameterCount; ++i)
    {
        signature.add_parameters()->set_type_name("VARCHAR");
    }
    return signature;
}

std::string PrepareAnswer(const Protobuf::Signature& in_signature, uint32_t in_id = 7)
{
    Protobuf::PrepareResponse answer;
    answer.mutable_statement()->set_id(in_id);
    *answer.mutable_statement()->mutable_signature() = in_signature;
    return Answer(answer, "PrepareResponse");
}

class POAvaticaProtobufClientTest : public ::testing::Test
{
protected:
    VidovevSettings m_settings;
    VaravTest::CollectingLogger m_log{Varav::Support::LOG_DEBUG};
};

TEST_F(POAvaticaProtobufClientTest, SerializeMessageWrapsUnderTheRequestName)
{
    Protobuf::PrepareRequest request;
    request.set_sql("SELECT 1");
    Protobuf::WireMessage wire;
    ASSERT_TRUE(wire.ParseFromString(POAvaticaProtobufClient::SerializeMessage(request, "PrepareRequest")));
    EXPECT_EQ("org.apache.calcite.avatica.proto.Requests$PrepareRequest", wire.name());
    Protobuf::PrepareRequest back;
    ASSERT_TRUE(back.ParseFromString(wire.wrapped_message()));
    EXPECT_EQ("SELECT 1", back.sql());
}

TEST_F(POAvaticaProtobufClientTest, ParseResponseChecksTheAnswer)
{
    struct Case
    {
        const char* what;
        std::string body;
        const char* key; // null: accepted
        const char* sqlState;
        const char* messagePart;
    };
    const Case kCases[] = {
        {"expected answer", Answer(Protobuf::PrepareResponse(), "PrepareResponse"), nullptr, "", ""},
        {"empty body", "", "POAvaticaProtobufResponseError", "HY000", "empty"},
        {"not protobuf", "<html>oops</html>", "POAvaticaProtobufResponseError", "HY000", ""},
        {"another answer", Answer(Protobuf::FetchResponse(), "FetchResponse"),
         "POAvaticaProtobufResponseError", "HY000", "FetchResponse"},
        {"error with state", ErrorAnswer("table T not found", "42S02"), "POAvaticaAPIErr", "42S02",
         "table T not found"},
        {"error with a bad state", ErrorAnswer("broken", "4x"), "POAvaticaAPIErr", "HY000", "broken"},
        {"error with 00000", ErrorAnswer("odd", "00000"), "POAvaticaAPIErr", "HY000", "odd"},
        // The message whole, a NUL in it escaped, and characters that change how the text around
        // them shows escaped byte by byte.
        {"a NUL in the message", ErrorAnswer(std::string("before\0after", 12), "42000"), "POAvaticaAPIErr",
         "42000", "before\\x00after"},
        {"an override in the message", ErrorAnswer("abc\xE2\x80\xAE" "def\xE2\x80\xA8", "42000"),
         "POAvaticaAPIErr", "42000", "abc\\xE2\\x80\\xAEdef\\xE2\\x80\\xA8|"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        Protobuf::PrepareResponse response;
        try
        {
            POAvaticaProtobufClient::ParseResponse(c.body, "PrepareRequest", "PrepareResponse", response);
            EXPECT_EQ(nullptr, c.key);
        }
        catch (const ErrorException& e)
        {
            ASSERT_NE(nullptr, c.key);
            EXPECT_EQ(c.key, e.GetMessageKeyOrText().GetAsUTF8());
            const Varav::Support::SQLState state =
                e.HasCustomState() ? e.GetCustomState() : Varav::Support::SQLState(e.GetStateKey());
            EXPECT_EQ(std::string(c.sqlState), std::string(state.c_str()));
            std::string params;
            for (const auto& p : e.GetMessageParams())
            {
                params += p.GetAsUTF8() + "|";
            }
            EXPECT_NE(std::string::npos, params.find(c.messagePart)) << params;
        }
    }
}

TEST_F(POAvaticaProtobufClientTest, ConnectOpensSyncsAndAsksForTableTypes)
{
    ScriptedProtobufClient client(m_settings, m_log);
    m_settings.m_host = "127.0.0.1";
    client.Then(Answer(Protobuf::OpenConnectionResponse(), "OpenConnectionResponse"));
    client.Then(Answer(Protobuf::ConnectionSyncResponse(), "ConnectionSyncResponse"));
    Protobuf::ResultSetResponse tableTypes;
    *tableTypes.mutable_signature() = SignatureOf({"VARCHAR"}, 0);
    tableTypes.mutable_first_frame()->set_done(true);
    client.Then(Answer(tableTypes, "ResultSetResponse"));
    client.Connect();
    EXPECT_TRUE(client.IsConnected());
    EXPECT_EQ(
        (std::vector<std::string>{"OpenConnectionRequest", "ConnectionSyncRequest", "TableTypesRequest"}),
        client.RequestNames());
    Protobuf::ConnectionSyncRequest sync;
    ASSERT_TRUE(sync.ParseFromString(client.Requests()[1].wrapped));
    EXPECT_EQ(client.GetConnectionId(), sync.connection_id());
    EXPECT_TRUE(sync.conn_props().auto_commit());
    EXPECT_TRUE(sync.conn_props().has_auto_commit());
}

TEST_F(POAvaticaProtobufClientTest, ConnectFailsOnEveryUnusableAnswer)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<std::string, bool>> answers;
        const char* key;
        const char* state;
        std::vector<std::string> requests;
    };
    const std::string open = Answer(Protobuf::OpenConnectionResponse(), "OpenConnectionResponse");
    Protobuf::OpenConnectionResponse named;
    named.mutable_metadata()->set_server_address("somewhere:8765");
    const std::string longer = Answer(named, "OpenConnectionResponse");
    // An answer to open that is none fails the connect with 08001 naming the fault, so that no
    // later protocol's attempt hides it; a JSON answer is a server of another protocol.
    const Case kCases[] = {
        {"empty 2xx answer to open",
         {{"", false}},
         "POConnectAnswerUnusable",
         "08001",
         {"OpenConnectionRequest"}},
        {"garbage 2xx answer to open",
         {{"\xFF\xFF\xFEgarbage", false}},
         "POConnectAnswerUnusable",
         "08001",
         {"OpenConnectionRequest"}},
        {"cut 2xx answer to open",
         {{longer.substr(0, longer.size() / 2), false}},
         "POConnectAnswerUnusable",
         "08001",
         {"OpenConnectionRequest"}},
        {"another answer to open",
         {{Answer(Protobuf::FetchResponse(), "FetchResponse"), false}},
         "POConnectAnswerUnusable",
         "08001",
         {"OpenConnectionRequest"}},
        {"JSON answer to open",
         {{"{\"response\":\"error\"}", false}},
         "POAvaticaProtobufResponseError",
         "HY000",
         {"OpenConnectionRequest"}},
        {"error answer with 2xx to open",
         {{ErrorAnswer("no", "08001"), false}},
         "POAvaticaAPIErr",
         "08001",
         {"OpenConnectionRequest"}},
        {"HTTP 500 with an error answer",
         {{ErrorAnswer("no", "28000"), true}},
         "POAvaticaAPIErr",
         "28000",
         {"OpenConnectionRequest"}},
        {"HTTP 500 with a page",
         {{"<html/>", true}},
         "POAvaticaProtobufResponseError",
         "HY000",
         {"OpenConnectionRequest"}},
        {"failed sync closes the opened connection",
         {{open, false}, {ErrorAnswer("sync refused", ""), false}},
         "POAvaticaAPIErr",
         "HY000",
         {"OpenConnectionRequest", "ConnectionSyncRequest", "CloseConnectionRequest"}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ScriptedProtobufClient> client(new ScriptedProtobufClient(m_settings, m_log));
        for (const auto& answer : c.answers)
        {
            client->Then(answer.first, answer.second);
        }
        try
        {
            client->Connect();
            ADD_FAILURE() << "connected";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(c.key, e.GetMessageKeyOrText().GetAsUTF8());
            EXPECT_STREQ(c.state, e.HasCustomState() ? e.GetCustomState().c_str()
                                                     : Varav::Support::SQLState(e.GetStateKey()).c_str());
            if (varav_wstring("POConnectAnswerUnusable") == e.GetMessageKeyOrText())
            {
                ASSERT_EQ(3u, e.GetMessageParams().size());
                EXPECT_EQ("OpenConnectionRequest", e.GetMessageParams()[0].GetAsUTF8());
            }
        }
        EXPECT_FALSE(client->IsConnected());
        EXPECT_EQ(c.requests, client->RequestNames());
    }
}

// An answer's message objects are bounded as its bytes are: one whose decoding would take more
// than the bound of an answer (MaxAnswerSizeMB) is refused undecoded, 08S01 and the connection
// lost, whatever the request (at connect too, which reports 08001). Frames are never decoded:
// a frame's rows cost a place each, and cells past the result's columns nothing.
TEST_F(POAvaticaProtobufClientTest, EveryAnswerIsHeldToItsBoundOnceDecoded)
{
    const auto tableTypes = [](int in_rows)
    {
        Protobuf::ResultSetResponse answer;
        *answer.mutable_signature() = SignatureOf({"VARCHAR"}, 0);
        Protobuf::Frame* frame = answer.mutable_first_frame();
        frame->set_done(true);
        for (int i = 0; i < in_rows; ++i)
        {
            frame->add_rows()->add_value()->mutable_scalar_value()->set_string_value("TABLE");
        }
        return Answer(answer, "ResultSetResponse");
    };
    const auto errorOf = [](int in_exceptions)
    {
        Protobuf::ErrorResponse error;
        error.set_error_message("table exploded");
        error.set_sql_state("42000");
        for (int i = 0; i < in_exceptions; ++i)
        {
            error.add_exceptions("");
        }
        return Answer(error, "ErrorResponse");
    };
    struct Case
    {
        const char* what;
        std::vector<ScriptedAnswerOf> answers; // after the open and sync answers
        const char* key;                       // "": connected
        const char* state;
    };
    const std::string open = Answer(Protobuf::OpenConnectionResponse(), "OpenConnectionResponse");
    const std::string sync = Answer(Protobuf::ConnectionSyncResponse(), "ConnectionSyncResponse");
    // A bound of 1 MiB; a row place costs 16 bytes.
    const Case kCases[] = {
        {"table types of 10,000 rows", {{open, false}, {sync, false}, {tableTypes(10000), false}}, "", ""},
        {"table types of 70,000 rows",
         {{open, false}, {sync, false}, {tableTypes(70000), false}},
         "POAnswerTooLargeDecoded",
         "08S01"},
        {"an error of 1,000 exceptions", {{errorOf(1000), false}}, "POAvaticaAPIErr", "42000"},
        {"an error of 1,000 exceptions, HTTP 500", {{errorOf(1000), true}}, "POAvaticaAPIErr", "42000"},
        {"an error of 200,000 exceptions", {{errorOf(200000), false}}, "POAnswerTooLargeDecoded", "08S01"},
        {"an error of 200,000 exceptions, HTTP 500",
         {{errorOf(200000), true}},
         "POAnswerTooLargeDecoded",
         "08S01"},
    };
    m_settings.m_maxAnswerSizeMB = 1;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ScriptedProtobufClient> client(new ScriptedProtobufClient(m_settings, m_log));
        for (const ScriptedAnswerOf& answer : c.answers)
        {
            client->Then(answer.first, answer.second);
        }
        std::string key;
        std::string state;
        try
        {
            client->Connect();
        }
        catch (const ErrorException& e)
        {
            key = e.GetMessageKeyOrText().GetAsUTF8();
            state = e.HasCustomState() ? e.GetCustomState().c_str()
                                       : Varav::Support::SQLState(e.GetStateKey()).c_str();
        }
        EXPECT_EQ(c.key, key);
        EXPECT_EQ(c.state, state);
    }

    // A signature of many columns decodes into many objects, however few bytes it has.
    ScriptedProtobufClient client(m_settings, m_log);
    client.PretendConnected();
    // The server's error in answer to a fetch, at either status.
    for (const bool isFailing : {false, true})
    {
        SCOPED_TRACE(isFailing);
        POAvaticaProtobufExecutionContext context(m_settings, m_log, client);
        _POAvaticaBuffer buffer;
        client.Then(errorOf(200000), isFailing);
        client.Fetch(context, 3, buffer);
        ASSERT_NE(nullptr, buffer.GetError());
        EXPECT_EQ("POAnswerTooLargeDecoded", buffer.GetError()->GetMessageKeyOrText().GetAsUTF8());
        EXPECT_EQ(Varav::Support::DIAG_COMM_LINK_FAILURE, buffer.GetError()->GetStateKey());
    }
    for (const int columns : {1000, 60000})
    {
        SCOPED_TRACE(columns);
        Protobuf::PrepareResponse answer;
        answer.mutable_statement()->set_id(7);
        for (int i = 0; i < columns; ++i)
        {
            answer.mutable_statement()->mutable_signature()->add_columns()->mutable_type()->set_name(
                "INTEGER");
        }
        client.Then(Answer(answer, "PrepareResponse"));
        std::unique_ptr<IExecutionContext> context(client.CreateExecutionContext());
        std::string key;
        try
        {
            std::unique_ptr<Varav::DSI::IResult>(client.Prepare("SELECT 1", *context));
            client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
        }
        catch (const ErrorException& e)
        {
            key = e.GetMessageKeyOrText().GetAsUTF8();
            EXPECT_EQ(Varav::Support::DIAG_COMM_LINK_FAILURE, e.GetStateKey());
        }
        EXPECT_EQ((1000 == columns) ? "" : "POAnswerTooLargeDecoded", key);
    }
    m_settings.m_maxAnswerSizeMB = 0;
}

namespace
{

// count copies of a field of the number and wire type: 1 for a varint, 8 or 4 bytes for the
// fixed widths, three bytes for a length-delimited one, an empty group for a start-group.
std::string FieldCopies(uint32_t in_number, uint32_t in_wireType, int in_count)
{
    std::string one;
    uint64_t tag = (static_cast<uint64_t>(in_number) << 3) | in_wireType;
    do
    {
        one += static_cast<char>((tag & 0x7F) | ((tag > 0x7F) ? 0x80 : 0));
        tag >>= 7;
    } while (0 != tag);
    switch (in_wireType)
    {
    case 0:
        one += '\x01';
        break;
    case 1:
        one += std::string(8, '\x07');
        break;
    case 2:
        one += std::string("\x03" "abc");
        break;
    case 3:
        // An empty group: its end tag.
        one += static_cast<char>((in_number << 3) | 4);
        break;
    default:
        one += std::string(4, '\x07');
        break;
    }
    std::string copies;
    for (int i = 0; i < in_count; ++i)
    {
        copies += one;
    }
    return copies;
}

} // namespace

// What decoding an answer takes is known before it is decoded, from every field the decoding
// keeps: a field of a known number but another wire type than its type's is kept as an
// unknown field, as one of an unknown number is. The estimate is at least what the library
// then counts, and not many times more.
TEST_F(POAvaticaProtobufClientTest, TheDecodedSizeCountsEveryFieldKept)
{
    struct Case
    {
        const char* what;
        const google::protobuf::Descriptor* type;
        std::string bytes;
    };
    const int N = 20000;
    const google::protobuf::Descriptor* result = Protobuf::ResultSetResponse::descriptor();
    const google::protobuf::Descriptor* argument = Protobuf::MetaDataOperationArgument::descriptor();
    const Case kCases[] = {
        {"a message field as varints", result, FieldCopies(4, 0, N)},
        {"a message field as fixed64", result, FieldCopies(4, 1, N)},
        {"a message field as fixed32", result, FieldCopies(4, 5, N)},
        {"a text field as varints", result, FieldCopies(1, 0, N)},
        {"a number as texts", result, FieldCopies(2, 2, N)},
        {"a number as fixed64", result, FieldCopies(6, 1, N)},
        {"a number as itself", result, FieldCopies(6, 0, N)},
        {"unknown numbers", result, FieldCopies(99, 0, N) + FieldCopies(98, 2, N)},
        {"a repeated message as varints", Protobuf::Signature::descriptor(), FieldCopies(1, 0, N)},
        {"repeated texts as fixed32", argument, FieldCopies(4, 5, N)},
        {"repeated numbers one by one", argument, FieldCopies(5, 0, N)},
        {"repeated numbers as fixed64", argument, FieldCopies(5, 1, N)},
        {"a frame of rows as varints", Protobuf::Frame::descriptor(), FieldCopies(3, 0, N)},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<google::protobuf::Message> decoded(
            google::protobuf::MessageFactory::generated_factory()->GetPrototype(c.type)->New());
        ASSERT_TRUE(decoded->ParseFromString(c.bytes));
        const uint64_t used = decoded->SpaceUsedLong();
        uint64_t estimate = 0;
        EXPECT_TRUE(POAvaticaProtobufDecodedSize::Estimate(*c.type, c.bytes.data(), c.bytes.size(), nullptr,
                                                           0, UINT64_MAX, estimate));
        EXPECT_GE(estimate, used);
        // A repeated number's place is counted as a pointer's.
        EXPECT_LE(estimate, 3 * used + 4096);
    }
    // Groups, which protobuf keeps and the wire reader refuses, make bytes that are no answer.
    const std::string group = FieldCopies(4, 3, 10);
    uint64_t estimate = 0;
    EXPECT_FALSE(POAvaticaProtobufDecodedSize::Estimate(*result, group.data(), group.size(), nullptr, 0,
                                                        UINT64_MAX, estimate));
}

// Answers of fields the decoding would keep as unknown ones, many times their bytes once
// decoded, are refused as their decoded size says, at connect and after.
TEST_F(POAvaticaProtobufClientTest, WrongWireTypesAreHeldToTheBoundOnceDecoded)
{
    // 100,000 copies of a message field sent as a varint: 200 KB, 3.2 MB once decoded.
    const auto copies = [](const char* in_name, uint32_t in_number, uint32_t in_wireType)
    {
        Protobuf::WireMessage wire;
        wire.set_name(std::string(POAvaticaProtobufClient::RESPONSE_NAME_PREFIX) + in_name);
        wire.set_wrapped_message(FieldCopies(in_number, in_wireType, 100000));
        return wire.SerializeAsString();
    };
    const std::string open = Answer(Protobuf::OpenConnectionResponse(), "OpenConnectionResponse");
    const std::string sync = Answer(Protobuf::ConnectionSyncResponse(), "ConnectionSyncResponse");
    struct Case
    {
        const char* what;
        std::vector<std::string> answers;
        const char* key;
    };
    const Case kCases[] = {
        {"open", {copies("OpenConnectionResponse", 1, 0)}, "POAnswerTooLargeDecoded"},
        {"sync", {open, copies("ConnectionSyncResponse", 1, 5)}, "POAnswerTooLargeDecoded"},
        {"table types", {open, sync, copies("ResultSetResponse", 4, 0)}, "POAnswerTooLargeDecoded"},
        {"an error", {copies("ErrorResponse", 6, 1)}, "POAnswerTooLargeDecoded"},
        {"a group in the answer", {copies("OpenConnectionResponse", 1, 3)}, "POConnectAnswerUnusable"},
    };
    m_settings.m_maxAnswerSizeMB = 1;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        ScriptedProtobufClient client(m_settings, m_log);
        for (const std::string& answer : c.answers)
        {
            client.Then(answer);
        }
        std::string key;
        try
        {
            client.Connect();
        }
        catch (const ErrorException& e)
        {
            key = e.GetMessageKeyOrText().GetAsUTF8();
        }
        EXPECT_EQ(c.key, key);
    }
    // After the connect: prepare, a catalog request, execute.
    typedef std::function<void(ScriptedProtobufClient&, IExecutionContext&)> Call;
    const auto afterConnect = [&](const Call& in_call, const std::string& in_answer)
    {
        ScriptedProtobufClient client(m_settings, m_log);
        client.PretendConnected();
        std::unique_ptr<IExecutionContext> context(client.CreateExecutionContext());
        client.Then(in_answer);
        std::string key;
        try
        {
            in_call(client, *context);
        }
        catch (const ErrorException& e)
        {
            key = e.GetMessageKeyOrText().GetAsUTF8();
        }
        return key;
    };
    EXPECT_EQ("POAnswerTooLargeDecoded",
              afterConnect(
                  [](ScriptedProtobufClient& in_client, IExecutionContext& in_context)
                  { std::unique_ptr<Varav::DSI::IResult>(in_client.Prepare("SELECT 1", in_context)); },
                  copies("PrepareResponse", 1, 0)));
    EXPECT_EQ(
        "POAnswerTooLargeDecoded",
        afterConnect([](ScriptedProtobufClient& in_client, IExecutionContext&)
                     { std::unique_ptr<Varav::DSI::IResult>(in_client.GetSchemasMetadata(POCancelFlag())); },
                     copies("ResultSetResponse", 4, 0)));
    EXPECT_EQ("POAnswerTooLargeDecoded",
              afterConnect([](ScriptedProtobufClient& in_client, IExecutionContext& in_context)
                           { std::unique_ptr<Varav::DSI::IResult>(in_client.Execute(in_context, nullptr)); },
                           copies("ExecuteResponse", 3, 0)));
    m_settings.m_maxAnswerSizeMB = 0;
}

// An execute answer's first frame is read where it lies, merged when it comes in pieces, with
// the rest of the answer decoded as before; rows of more cells than the result has columns
// are read as the columns they have, and their other cells cost nothing.
TEST_F(POAvaticaProtobufClientTest, AnExecuteAnswersFrameIsReadWhereItLies)
{
    ScriptedProtobufClient client(m_settings, m_log);
    client.PretendConnected();
    std::unique_ptr<IExecutionContext> context(client.CreateExecutionContext());
    client.Then(PrepareAnswer(SignatureOf({"INTEGER"}, 0)));
    std::unique_ptr<Varav::DSI::IResult>(client.Prepare("SELECT 1", *context));
    const int kCells = 100000;
    Protobuf::ExecuteResponse answer;
    Protobuf::ResultSetResponse* result = answer.add_results();
    result->set_statement_id(7);
    *result->mutable_signature() = SignatureOf({"INTEGER"}, 0);
    Protobuf::Frame* frame = result->mutable_first_frame();
    frame->set_done(true);
    for (int row = 0; row < 4; ++row)
    {
        Protobuf::Row* cells = frame->add_rows();
        for (int i = 0; i < kCells; ++i)
        {
            cells->add_value()->mutable_scalar_value()->set_number_value(row * 10 + (i % 7));
        }
    }
    answer.add_results()->set_update_count(3);
    const std::string body = Answer(answer, "ExecuteResponse");
    // What the answer's decoding would take, and what it takes with its frame left in place.
    Protobuf::WireMessage wire;
    ASSERT_TRUE(wire.ParseFromString(body));
    const uint32_t path[] = {1, 5};
    const std::string& wrapped = wire.wrapped_message();
    uint64_t decoded = 0;
    const google::protobuf::Descriptor& type = *Protobuf::ExecuteResponse::descriptor();
    EXPECT_TRUE(POAvaticaProtobufDecodedSize::Estimate(type, wrapped.data(), wrapped.size(), nullptr, 0,
                                                       UINT64_MAX, decoded));
    EXPECT_GE(decoded, answer.SpaceUsedLong());
    Protobuf::ExecuteResponse withoutFrame = answer;
    withoutFrame.mutable_results(0)->clear_first_frame();
    uint64_t inPlace = 0;
    EXPECT_TRUE(POAvaticaProtobufDecodedSize::Estimate(type, wrapped.data(), wrapped.size(), path, 2,
                                                       UINT64_MAX, inPlace));
    EXPECT_GE(inPlace, withoutFrame.SpaceUsedLong() + 4 * POAvaticaProtobufDecodedSize::ROW_PLACE_COST);
    EXPECT_LT(inPlace, 2 * withoutFrame.SpaceUsedLong() + 4 * POAvaticaProtobufDecodedSize::ROW_PLACE_COST);

    // Accepted within a bound its decoding would pass many times.
    m_settings.m_maxAnswerSizeMB = 4;
    client.Then(body);
    std::unique_ptr<Varav::DSI::IResult> executed(client.Execute(*context, nullptr));
    ASSERT_EQ(Varav::DSI::DSI_RESULT_SET, executed->GetResultType());
    POAvaticaProtobufResultSet& rows = static_cast<POAvaticaProtobufResultSet&>(*executed);
    Value cell(SQL_INTEGER);
    std::vector<int32_t> values;
    while (rows.Move(Varav::DSI::DSI_DIR_NEXT, 0))
    {
        rows.RetrieveData(0, cell.data.Get(), 0, -1);
        values.push_back(*static_cast<int32_t*>(cell.data->GetBuffer()));
    }
    EXPECT_EQ((std::vector<int32_t>{0, 10, 20, 30}), values);
    m_settings.m_maxAnswerSizeMB = 0;
    executed.reset();
    client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
}

TEST_F(POAvaticaProtobufClientTest, ExecuteDecidesRowsOrCountFromTheAnswer)
{
    struct Case
    {
        const char* sql;
        bool answerHasRows;
        uint64_t updateCount;
        bool hasRowCount;
    };
    const Case kCases[] = {
        {"/* c */ DELETE FROM t", false, 5, true},
        {"(SELECT 1)", true, 0, false},
        {"UPSERT INTO t VALUES (1)", false, (1ull << 32) + 2, true},
        {"DELETE FROM t WHERE 1 = 0", false, 0, true},
        {"WITH x AS (SELECT 1) SELECT * FROM x", true, 0, false},
        // A statement that changes no rows by its kind has no row count, whatever the server sent.
        {"CREATE TABLE t (a INT)", false, 0, false},
        {"DROP TABLE t", false, 1, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.sql);
        ScriptedProtobufClient client(m_settings, m_log);
        client.PretendConnected();
        std::unique_ptr<IExecutionContext> context(client.CreateExecutionContext());
        client.Then(PrepareAnswer(SignatureOf(
            c.answerHasRows ? std::vector<std::string>{"INTEGER"} : std::vector<std::string>{}, 0, c.sql)));
        std::unique_ptr<Varav::DSI::IResult>(client.Prepare(c.sql, *context));
        Protobuf::ExecuteResponse answer;
        Protobuf::ResultSetResponse* result = answer.add_results();
        if (c.answerHasRows)
        {
            *result->mutable_signature() = SignatureOf({"INTEGER"}, 0, c.sql);
            Protobuf::Frame* frame = result->mutable_first_frame();
            frame->set_done(true);
            frame->add_rows()->add_value()->mutable_scalar_value()->set_number_value(1);
        }
        else
        {
            result->set_update_count(c.updateCount);
        }
        client.Then(Answer(answer, "ExecuteResponse"));
        std::unique_ptr<Varav::DSI::IResult> executed(client.Execute(*context, nullptr));
        ASSERT_NE(nullptr, executed);
        if (c.answerHasRows)
        {
            EXPECT_EQ(Varav::DSI::DSI_RESULT_SET, executed->GetResultType());
        }
        else
        {
            ASSERT_EQ(Varav::DSI::DSI_ROW_COUNT, executed->GetResultType());
            POAvaticaProtobufRowCountResult& count = static_cast<POAvaticaProtobufRowCountResult&>(*executed);
            EXPECT_EQ(c.updateCount, count.GetRowCount64());
            EXPECT_EQ(c.updateCount, count.GetRowCount());
            EXPECT_EQ(c.hasRowCount, count.HasRowCount());
        }
        client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
    }
}

TEST_F(POAvaticaProtobufClientTest, ExecuteRefusesAnswersWithoutResult)
{
    ScriptedProtobufClient client(m_settings, m_log);
    client.PretendConnected();
    std::unique_ptr<IExecutionContext> context(client.CreateExecutionContext());
    client.Then(PrepareAnswer(SignatureOf({}, 0)));
    std::unique_ptr<Varav::DSI::IResult>(client.Prepare("DELETE FROM t", *context));
    client.Then(Answer(Protobuf::ExecuteResponse(), "ExecuteResponse"));
    try
    {
        std::unique_ptr<Varav::DSI::IResult>(client.Execute(*context, nullptr));
        ADD_FAILURE() << "executed";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("POAvaticaProtobufResponseError", e.GetMessageKeyOrText().GetAsUTF8());
    }
    // A server that lost the statement says so, with a count or rows beside it or not.
    Protobuf::ExecuteResponse lost;
    lost.set_missing_statement(true);
    lost.add_results()->set_update_count(3);
    client.Then(Answer(lost, "ExecuteResponse"));
    try
    {
        std::unique_ptr<Varav::DSI::IResult>(client.Execute(*context, nullptr));
        ADD_FAILURE() << "executed";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("POStatementLost", e.GetMessageKeyOrText().GetAsUTF8());
    }
    client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
}

// A diagnostic quotes at most the start of an unusable answer, on one line: every control
// character of it escaped, whichever request it answered.
TEST_F(POAvaticaProtobufClientTest, UnusableAnswersAreQuotedOnOneLine)
{
    // An answer named as no answer of the request, its name and its bytes full of line feeds
    // and escapes.
    Protobuf::FetchResponse rows;
    for (int i = 0; i < 50; ++i)
    {
        rows.mutable_frame()->add_rows()->add_value()->mutable_scalar_value()->set_string_value(
            "line\n\r\t\x1B[2J\xC2\x85");
    }
    Protobuf::WireMessage wire;
    wire.set_name(std::string(POAvaticaProtobufClient::RESPONSE_NAME_PREFIX) + "Fetch\nResponse\x1B[2J" +
                  std::string(500, '\n'));
    rows.SerializeToString(wire.mutable_wrapped_message());
    const std::string misnamed = wire.SerializeAsString();
    const std::string fetchNamed = Answer(rows, "FetchResponse");
    const auto checkQuotes = [](const ErrorException& in_error)
    {
        for (const varav_wstring& param : in_error.GetMessageParams())
        {
            const std::string text = param.GetAsUTF8();
            SCOPED_TRACE(text);
            EXPECT_LE(text.size(), 4 * RESTAction::QUOTE_LIMIT + 100);
            EXPECT_EQ(std::string::npos, text.find("\xC2\x85"));
            for (const char c : text)
            {
                EXPECT_FALSE((static_cast<unsigned char>(c) < 0x20) || (0x7F == c));
            }
        }
    };
    // The open, named another answer or with the bytes of another.
    for (const std::string& answer : {misnamed, fetchNamed})
    {
        ScriptedProtobufClient client(m_settings, m_log);
        client.Then(answer);
        try
        {
            client.Connect();
            ADD_FAILURE() << "connected";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ("POConnectAnswerUnusable", e.GetMessageKeyOrText().GetAsUTF8());
            checkQuotes(e);
        }
    }
    ScriptedProtobufClient client(m_settings, m_log);
    client.PretendConnected();
    std::unique_ptr<IExecutionContext> context(client.CreateExecutionContext());
    for (const std::string& answer : {misnamed, fetchNamed})
    {
        client.Then(answer);
        try
        {
            std::unique_ptr<Varav::DSI::IResult>(client.Prepare("SELECT 1", *context));
            ADD_FAILURE() << "prepared";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ("POAvaticaProtobufResponseError", e.GetMessageKeyOrText().GetAsUTF8());
            checkQuotes(e);
        }
        client.Then(answer);
        try
        {
            std::unique_ptr<Varav::DSI::IResult>(client.Execute(*context, nullptr));
            ADD_FAILURE() << "executed";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ("POAvaticaProtobufResponseError", e.GetMessageKeyOrText().GetAsUTF8());
            checkQuotes(e);
        }
    }
    POAvaticaProtobufFetchBuffer buffer;
    client.Then(misnamed);
    client.Fetch(*context, 0, buffer);
    buffer.Index();
    ASSERT_NE(nullptr, buffer.GetError());
    EXPECT_EQ("POAvaticaProtobufResponseError", buffer.GetError()->GetMessageKeyOrText().GetAsUTF8());
    checkQuotes(*buffer.GetError());
}

TEST_F(POAvaticaProtobufClientTest, PrepareWithoutStatementFailsAndClosesNothing)
{
    ScriptedProtobufClient client(m_settings, m_log);
    client.PretendConnected();
    {
        std::unique_ptr<IExecutionContext> context(client.CreateExecutionContext());
        client.Then(Answer(Protobuf::PrepareResponse(), "PrepareResponse"));
        EXPECT_THROW(client.Prepare("SELECT 1", *context), ErrorException);
    }
    EXPECT_EQ((std::vector<std::string>{"PrepareRequest"}), client.RequestNames());
}

// A signature of more result columns, or of more parameters, than an SQLSMALLINT counts is
// refused where its answer arrives, at a prepare and at a catalog request, in its own words
// (HY000) and before any column is made or parameter described: never read as a negative count
// (32,768) or as the count's low 16 bits (65,537 as one). The statement the answer opened is
// closed all the same. 32,767 columns, the most a result has, are read whole, and so are 32,767
// parameters, the most a statement has.
TEST_F(POAvaticaProtobufClientTest, CountsPastWhatSmallintCountsAreRefused)
{
    // A count that a signature carries, and the statement or result that tells it once accepted.
    struct Kind
    {
        const char* name;
        const char* key;
        std::function<void(Protobuf::Signature& io_signature, uint32_t in_count)> fill;
        // in_prepared is the statement the signature was prepared into, nullptr for a catalog
        // result, whose statement is the client's own.
        std::function<void(uint32_t in_count, IResult& in_result, const IExecutionContext* in_prepared)>
            expectCount;
    };
    const Kind kKinds[] = {
        {"result columns", "POTooManyResultColumns",
         [](Protobuf::Signature& io_signature, uint32_t in_count)
         {
             for (uint32_t column = 0; column < in_count; ++column)
             {
                 io_signature.add_columns()->mutable_type()->set_name("INTEGER");
             }
         },
         [](uint32_t in_count, IResult& in_result, const IExecutionContext*)
         { EXPECT_EQ(in_count, in_result.GetSelectColumns()->GetColumnCount()); }},
        {"parameters", "POTooManyParameters",
         [](Protobuf::Signature& io_signature, uint32_t in_count)
         {
             io_signature.add_columns()->mutable_type()->set_name("INTEGER");
             for (uint32_t parameter = 0; parameter < in_count; ++parameter)
             {
                 io_signature.add_parameters()->set_type_name("INTEGER");
             }
         },
         [](uint32_t in_count, IResult&, const IExecutionContext* in_prepared)
         {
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
    const Case kCases[] = {{1, false}, {32767, false}, {32768, true}, {65537, true}};
    for (const Kind& kind : kKinds)
    {
        for (const Case& c : kCases)
        {
            SCOPED_TRACE(std::to_string(c.count) + " " + kind.name);
            Protobuf::Signature signature;
            kind.fill(signature, c.count);
            Protobuf::ResultSetResponse tables;
            *tables.mutable_signature() = signature;
            tables.mutable_first_frame()->set_done(true);
            tables.set_statement_id(31);
            tables.set_own_statement(true);
            ScriptedProtobufClient client(m_settings, m_log);
            client.PretendConnected();
            DSIMetadataRestrictions restrictions;
            struct Call
            {
                bool isPrepare; // else a catalog request, which reads into its own statement
                std::function<IResult*(IExecutionContext&)> run;
            };
            const Call calls[] = {
                {true,
                 [&](IExecutionContext& io_context)
                 {
                     client.Then(PrepareAnswer(signature, 7));
                     return client.Prepare("SELECT 1", io_context);
                 }},
                {false,
                 [&](IExecutionContext&)
                 {
                     client.Then(Answer(tables, "ResultSetResponse"));
                     return client.GetTablesMetadata(restrictions, POCancelFlag());
                 }},
            };
            for (const Call& call : calls)
            {
                const size_t before = client.Requests().size();
                std::string key;
                std::string state;
                std::vector<std::string> params;
                {
                    std::unique_ptr<IExecutionContext> context(client.CreateExecutionContext());
                    try
                    {
                        std::unique_ptr<IResult> result(call.run(*context));
                        kind.expectCount(c.count, *result, call.isPrepare ? context.get() : nullptr);
                    }
                    catch (const ErrorException& e)
                    {
                        key = e.GetMessageKeyOrText().GetAsUTF8();
                        state = Varav::Support::SQLState(e.GetStateKey()).c_str();
                        for (const varav_wstring& param : e.GetMessageParams())
                        {
                            params.push_back(param.GetAsUTF8());
                        }
                    }
                    client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
                }
                EXPECT_EQ(c.isRefused ? kind.key : "", key);
                if (c.isRefused)
                {
                    EXPECT_EQ("HY000", state);
                    EXPECT_EQ((std::vector<std::string>{std::to_string(c.count), "32767"}), params);
                }
                const std::vector<RecordedRequest> requests = client.Requests();
                ASSERT_EQ(before + 2, requests.size());
                EXPECT_EQ("CloseStatementRequest", requests.back().name);
            }
        }
    }
}

TEST_F(POAvaticaProtobufClientTest, TypedValues)
{
    struct Case
    {
        const char* what;
        int16_t sqlType;
        std::function<void(Value&)> fill;
        bool isNull;
        Protobuf::Rep rep;
        std::string stringValue;
        int64_t numberValue;
    };
    const Case kCases[] = {
        {"tinyint -1", SQL_TINYINT, [](Value& v) { v.Set<int8_t>(-1); }, false, Protobuf::REP_BYTE, "", -1},
        {"smallint -2", SQL_SMALLINT, [](Value& v) { v.Set<int16_t>(-2); }, false, Protobuf::REP_SHORT, "",
         -2},
        {"integer", SQL_INTEGER, [](Value& v) { v.Set<int32_t>(-70000); }, false, Protobuf::INTEGER, "",
         -70000},
        {"bigint", SQL_BIGINT, [](Value& v) { v.Set<int64_t>(INT64_MIN); }, false, Protobuf::REP_LONG, "",
         INT64_MIN},
        {"decimal keeps every digit", SQL_DECIMAL,
         [](Value& v) { v.Set(Varav::Support::ZOVExactNumericType("12345678901234567.891", true)); }, false,
         Protobuf::BIG_DECIMAL, "12345678901234567.891", 0},
        {"numeric as decimal", SQL_NUMERIC,
         [](Value& v) { v.Set(Varav::Support::ZOVExactNumericType("-0.5", true)); }, false,
         Protobuf::BIG_DECIMAL, "-0.5", 0},
        {"long varchar as varchar", SQL_LONGVARCHAR, [](Value& v) { v.Bytes("long text"); }, false,
         Protobuf::STRING, "long text", 0},
        {"varchar", SQL_VARCHAR, [](Value& v) { v.Bytes("x\xc3\xa9"); }, false, Protobuf::STRING, "x\xc3\xa9",
         0},
        {"binary of no bytes", SQL_VARBINARY, [](Value& v) { v.Bytes(""); }, false, Protobuf::BYTE_STRING, "",
         0},
        {"binary of 1 byte", SQL_VARBINARY, [](Value& v) { v.Bytes("a"); }, false, Protobuf::BYTE_STRING,
         "YQ==", 0},
        {"binary of 2 bytes", SQL_BINARY, [](Value& v) { v.Bytes("ab"); }, false, Protobuf::BYTE_STRING,
         "YWI=", 0},
        {"long binary of 3 bytes", SQL_LONGVARBINARY, [](Value& v) { v.Bytes("abc"); }, false,
         Protobuf::BYTE_STRING, "YWJj", 0},
        {"date", SQL_TYPE_DATE, [](Value& v) { v.Set(Varav::Support::ZOVDate(1970, 1, 2)); }, false,
         Protobuf::JAVA_SQL_DATE, "", 1},
        {"timestamp", SQL_TYPE_TIMESTAMP,
         [](Value& v) { v.Set(Varav::Support::ZOVTimestamp(1970, 1, 1, 0, 0, 1, 5000000)); }, false,
         Protobuf::JAVA_SQL_TIMESTAMP, "", 1005},
        {"null of a type without a name", SQL_GUID, [](Value& v) { v.data->SetNull(true); }, true,
         Protobuf::OBJECT, "", 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        Value value(c.sqlType);
        c.fill(value);
        Protobuf::TypedValue typed;
        POAvaticaProtobufClient::BuildTypedValue(c.sqlType, value.data.Get(), typed);
        EXPECT_EQ(c.isNull, typed.null());
        EXPECT_EQ(c.rep, typed.type());
        EXPECT_EQ(c.stringValue, typed.string_value());
        EXPECT_EQ(c.numberValue, typed.number_value());
    }
}

TEST_F(POAvaticaProtobufClientTest, TypedValueFailures)
{
    struct Case
    {
        const char* what;
        int16_t sqlType;
        std::function<void(Value&)> fill;
        const char* sqlState;
    };
    const Case kCases[] = {
        {"date with a negative year", SQL_TYPE_DATE,
         [](Value& v)
         {
             Varav::Support::ZOVDate date(2000, 1, 1);
             date.year = -5;
             v.Set(date);
         },
         "22008"},
        {"timestamp with a negative year", SQL_TYPE_TIMESTAMP,
         [](Value& v)
         {
             Varav::Support::ZOVTimestamp timestamp(2000, 1, 1, 0, 0, 0, 0);
             timestamp.year = -5;
             v.Set(timestamp);
         },
         "22008"},
        {"a type without a Vidovev name", SQL_REAL, [](Value& v) { v.Set<float>(1.0f); }, "HY000"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        Value value(c.sqlType);
        c.fill(value);
        Protobuf::TypedValue typed;
        try
        {
            POAvaticaProtobufClient::BuildTypedValue(c.sqlType, value.data.Get(), typed);
            ADD_FAILURE() << "built";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(std::string(c.sqlState),
                      std::string(Varav::Support::SQLState(e.GetStateKey()).c_str()));
        }
    }
}

// SQL_NULL_DATA as the one piece of a value sent at execution (a piece without data) is NULL
// in every type, as a NULL bound whole is; an empty piece is empty text, and a fixed-length
// value still comes whole or not at all.
TEST_F(POAvaticaProtobufClientTest, AValueSentAtExecutionAsNullAloneIsNull)
{
    struct Case
    {
        int16_t sqlType;
        const char* piece; // null: SQL_NULL_DATA
        const char* key;   // "": sent
        bool isNull;
    };
    const Case kCases[] = {
        {SQL_VARCHAR, nullptr, "", true},
        {SQL_WVARCHAR, nullptr, "", true},
        {SQL_VARBINARY, nullptr, "", true},
        {SQL_INTEGER, nullptr, "", true},
        {SQL_BIGINT, nullptr, "", true},
        {SQL_DOUBLE, nullptr, "", true},
        {SQL_VARCHAR, "", "", false},
        {SQL_INTEGER, "12", "CantPushFixedLengthDataInParts", false},
    };
    ScriptedProtobufClient client(m_settings, m_log);
    client.PretendConnected();
    std::unique_ptr<IExecutionContext> context(client.CreateExecutionContext());
    client.Then(PrepareAnswer(SignatureOf({}, 1, "UPSERT INTO t VALUES (?)")));
    std::unique_ptr<Varav::DSI::IResult>(client.Prepare("UPSERT INTO t VALUES (?)", *context));
    size_t sent = 1;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.sqlType) + (c.piece ? " a piece" : " SQL_NULL_DATA"));
        {
            auto reference = context->GetParameterCacheReference();
            VaravTest::ClearPieces(reference.GetParameterCache());
            reference.GetParameterCache()[1][1].push_back(VaravTest::PushedPiece(c.sqlType, c.piece));
        }
        Protobuf::ExecuteResponse answer;
        answer.add_results()->set_update_count(1);
        std::string key;
        if (!*c.key)
        {
            client.Then(Answer(answer, "ExecuteResponse"));
        }
        try
        {
            std::unique_ptr<Varav::DSI::IResult>(client.Execute(*context, 1, {{c.sqlType, nullptr}}));
        }
        catch (const ErrorException& e)
        {
            key = e.GetMessageKeyOrText().GetAsUTF8();
        }
        EXPECT_EQ(c.key, key);
        const std::vector<VaravTest::RecordedRequest> requests = client.Requests();
        if (*c.key)
        {
            EXPECT_EQ(sent, requests.size());
            continue;
        }
        ASSERT_EQ(++sent, requests.size());
        Protobuf::ExecuteRequest request;
        ASSERT_TRUE(request.ParseFromString(requests.back().wrapped));
        ASSERT_EQ(1, request.parameter_values_size());
        EXPECT_EQ(c.isNull, request.parameter_values(0).null());
        EXPECT_EQ("", request.parameter_values(0).string_value());
    }
    client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
}

TEST_F(POAvaticaProtobufClientTest, EachExecuteSendsOneSetAndPushedPiecesUnderOneKey)
{
    ScriptedProtobufClient client(m_settings, m_log);
    client.PretendConnected();
    std::unique_ptr<IExecutionContext> context(client.CreateExecutionContext());
    client.Then(PrepareAnswer(SignatureOf({}, 2, "UPSERT INTO t VALUES (?, ?)")));
    std::unique_ptr<Varav::DSI::IResult>(client.Prepare("UPSERT INTO t VALUES (?, ?)", *context));
    {
        // The second parameter of set 2 was pushed in three pieces.
        auto reference = context->GetParameterCacheReference();
        auto& pieces = reference.GetParameterCache()[2][2];
        for (const char* piece : {"ab", "", "cde"})
        {
            pieces.push_back(VaravTest::PushedPiece(SQL_VARCHAR, piece));
        }
    }
    const char* const sets[][2] = {{"1a", "1b"}, {"2a", nullptr}, {"3a", "3b"}};
    for (uint32_t set = 1; set <= 3; ++set)
    {
        Value first(SQL_VARCHAR);
        first.Bytes(sets[set - 1][0]);
        Value second(SQL_VARCHAR);
        if (nullptr != sets[set - 1][1])
        {
            second.Bytes(sets[set - 1][1]);
        }
        Protobuf::ExecuteResponse answer;
        answer.add_results()->set_update_count(1);
        client.Then(Answer(answer, "ExecuteResponse"));
        std::unique_ptr<Varav::DSI::IResult>(client.Execute(
            *context, set, {{SQL_VARCHAR, first.data.Get()}, {SQL_VARCHAR, second.data.Get()}}));
    }
    const std::vector<VaravTest::RecordedRequest> requests = client.Requests();
    ASSERT_EQ(4u, requests.size());
    const std::string expected[][2] = {{"1a", "1b"}, {"2a", "abcde"}, {"3a", "3b"}};
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        Protobuf::ExecuteRequest request;
        ASSERT_TRUE(request.ParseFromString(requests[i + 1].wrapped));
        ASSERT_EQ(2, request.parameter_values_size());
        EXPECT_EQ(expected[i][0], request.parameter_values(0).string_value());
        EXPECT_EQ(expected[i][1], request.parameter_values(1).string_value());
        EXPECT_TRUE(request.has_parameter_values());
        EXPECT_EQ(7u, request.statementhandle().id());
    }
    client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
}

TEST_F(POAvaticaProtobufClientTest, FetchLeavesFailuresInTheBuffer)
{
    ScriptedProtobufClient client(m_settings, m_log);
    client.PretendConnected();
    POAvaticaProtobufExecutionContext context(m_settings, m_log, client);
    _POAvaticaBuffer buffer;
    client.Then("<html/>", true);
    client.Fetch(context, 3, buffer);
    ASSERT_NE(nullptr, buffer.GetError());
    EXPECT_EQ("POAvaticaFetchError", buffer.GetError()->GetMessageKeyOrText().GetAsUTF8());
    client.Then(ErrorAnswer("statement gone", "HY010"), true);
    client.Fetch(context, 3, buffer);
    ASSERT_NE(nullptr, buffer.GetError());
    EXPECT_EQ("POAvaticaAPIErr", buffer.GetError()->GetMessageKeyOrText().GetAsUTF8());
    Protobuf::FetchRequest request;
    ASSERT_TRUE(request.ParseFromString(client.Requests().back().wrapped));
    EXPECT_EQ(3u, request.offset());
    EXPECT_EQ(10000u, request.fetch_max_row_count());
}

// A frame of more rows than the request asked for (RowsFetchPerBlock) is refused before it is
// decoded, at fetch and in an execute answer's first frame (two frames of one answer counted
// together, as protobuf merges them): 08S01, the connection lost.
TEST_F(POAvaticaProtobufClientTest, FramesOfMoreRowsThanAskedAreRefused)
{
    struct Case
    {
        int32_t asked;
        std::vector<int> frames; // rows of each frame met in the answer
        bool refused;
    };
    const Case kCases[] = {
        {3, {3}, false}, {3, {0}, false}, {3, {4}, true}, {1, {2}, true},
        {3, {2, 1}, false}, {3, {2, 2}, true}, {10000, {10001}, true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.asked) + " asked, " + std::to_string(c.frames.size()) + " frames, " +
                     std::to_string(c.frames.front()) + " rows first");
        m_settings.m_rowsFetchPerBlock = c.asked;
        const auto check = [&c](const ErrorException* in_error)
        {
            if (!c.refused)
            {
                EXPECT_EQ(nullptr, in_error);
                return;
            }
            ASSERT_NE(nullptr, in_error);
            EXPECT_EQ("POFrameTooManyRows", in_error->GetMessageKeyOrText().GetAsUTF8());
            EXPECT_EQ(Varav::Support::DIAG_COMM_LINK_FAILURE, in_error->GetStateKey());
            EXPECT_EQ(std::to_string(c.asked), in_error->GetMessageParams().back().GetAsUTF8());
        };
        ScriptedProtobufClient client(m_settings, m_log);
        client.PretendConnected();
        {
            // FetchResponse.frame, each frame a field 1 of its own.
            std::string fetch;
            for (int rows : c.frames)
            {
                Protobuf::Frame frame;
                for (int i = 0; i < rows; ++i)
                {
                    frame.add_rows()->add_value()->mutable_scalar_value()->set_number_value(i);
                }
                Protobuf::FetchResponse one;
                *one.mutable_frame() = frame;
                fetch += one.SerializeAsString();
            }
            Protobuf::FetchResponse answer;
            ASSERT_TRUE(answer.ParseFromString(fetch));
            // The merged frames come back as one: write the fields as they were met instead.
            std::string wire = Answer(answer, "FetchResponse");
            Protobuf::WireMessage message;
            ASSERT_TRUE(message.ParseFromString(wire));
            message.set_wrapped_message(fetch);
            POAvaticaProtobufExecutionContext context(m_settings, m_log, client);
            _POAvaticaBuffer buffer;
            client.Then(message.SerializeAsString());
            client.Fetch(context, 3, buffer);
            check(buffer.GetError());
        }
        {
            std::unique_ptr<IExecutionContext> context(client.CreateExecutionContext());
            client.Then(PrepareAnswer(SignatureOf({"INTEGER"}, 0)));
            std::unique_ptr<Varav::DSI::IResult>(client.Prepare("SELECT 1", *context));
            Protobuf::ResultSetResponse result;
            *result.mutable_signature() = SignatureOf({"INTEGER"}, 0);
            std::string resultBytes = result.SerializeAsString();
            for (int rows : c.frames)
            {
                Protobuf::ResultSetResponse withFrame;
                Protobuf::Frame* frame = withFrame.mutable_first_frame();
                frame->set_done(true);
                for (int i = 0; i < rows; ++i)
                {
                    frame->add_rows()->add_value()->mutable_scalar_value()->set_number_value(i);
                }
                resultBytes += withFrame.SerializeAsString();
            }
            Protobuf::ExecuteResponse answer;
            answer.add_results();
            std::string wire = Answer(answer, "ExecuteResponse");
            Protobuf::WireMessage message;
            ASSERT_TRUE(message.ParseFromString(wire));
            // ExecuteResponse.results, one result whose frames are written as they were met.
            std::string execute;
            execute += static_cast<char>(0x0A);
            std::string length;
            for (uint64_t n = resultBytes.size(); ; n >>= 7)
            {
                length += static_cast<char>((n & 0x7F) | ((n >> 7) ? 0x80 : 0));
                if (0 == (n >> 7))
                {
                    break;
                }
            }
            execute += length + resultBytes;
            message.set_wrapped_message(execute);
            client.Then(message.SerializeAsString());
            const ErrorException* error = nullptr;
            std::unique_ptr<ErrorException> caught;
            try
            {
                std::unique_ptr<Varav::DSI::IResult> executed(client.Execute(*context, nullptr));
            }
            catch (const ErrorException& e)
            {
                caught.reset(new ErrorException(e));
                error = caught.get();
            }
            check(error);
            client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
        }
    }
    m_settings.m_rowsFetchPerBlock = 10000;
}

TEST_F(POAvaticaProtobufClientTest, CloseConnectionOnce)
{
    ScriptedProtobufClient client(m_settings, m_log);
    client.PretendConnected();
    client.Then(Answer(Protobuf::CloseConnectionResponse(), "CloseConnectionResponse"));
    client.CloseConnection();
    client.CloseConnection();
    EXPECT_EQ((std::vector<std::string>{"CloseConnectionRequest"}), client.RequestNames());
    EXPECT_FALSE(client.IsConnected());
}

} // namespace

TEST_F(POAvaticaProtobufClientTest, CatalogRequestsSendTheirRestrictionsAndCloseTheirStatements)
{
    Protobuf::ResultSetResponse tables;
    Protobuf::Signature signature = SignatureOf({"VARCHAR", "VARCHAR", "VARCHAR"}, 0);
    signature.mutable_columns(0)->set_column_name("TABLE_SCHEM");
    signature.mutable_columns(1)->set_column_name("TABLE_NAME");
    signature.mutable_columns(2)->set_column_name("SOURCE_DATA_TYPE");
    *tables.mutable_signature() = signature;
    tables.mutable_first_frame()->set_done(true);
    tables.set_statement_id(31);
    tables.set_own_statement(true);

    ScriptedProtobufClient client(m_settings, m_log);
    m_settings.m_host = "127.0.0.1";
    client.Then(Answer(Protobuf::OpenConnectionResponse(), "OpenConnectionResponse"));
    client.Then(Answer(Protobuf::ConnectionSyncResponse(), "ConnectionSyncResponse"));
    client.Then(Answer(tables, "ResultSetResponse"));
    client.Connect();

    struct Case
    {
        const char* name;
        std::function<IResult*(DSIMetadataRestrictions&)> request;
        std::vector<DSIOutputMetadataColumnTag> read;
    };
    const Case cases[] = {
        {"TablesRequest",
         [&](DSIMetadataRestrictions& r) { return client.GetTablesMetadata(r, POCancelFlag()); },
         {TAG_TABLE_CAT, TAG_TABLE_SCHEM, TAG_TABLE_NAME, TAG_TABLE_TYPE}},
        {"SchemasRequest",
         [&](DSIMetadataRestrictions&) { return client.GetSchemasMetadata(POCancelFlag()); },
         {}},
        {"ColumnsRequest",
         [&](DSIMetadataRestrictions& r) { return client.GetColumnsMetadata(r, POCancelFlag()); },
         {TAG_TABLE_CAT, TAG_TABLE_SCHEM, TAG_TABLE_NAME, TAG_COLUMN_NAME}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const size_t before = client.Requests().size();
        client.Then(Answer(tables, "ResultSetResponse"));
        client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
        DSIMetadataRestrictions restrictions;
        restrictions[TAG_TABLE_NAME] = varav_wstring(u8"T_\u00e9%");
        restrictions[TAG_TABLE_TYPE] = varav_wstring("VIEW");
        {
            std::unique_ptr<IResult> result(c.request(restrictions));
            EXPECT_EQ(2u, client.GetColumnsMetadataResultColumnIndex(*result, TAG_USER_DATA_TYPE));
            EXPECT_EQ(1u, client.GetColumnsMetadataResultColumnIndex(*result, TAG_TABLE_NAME));
            EXPECT_THROW(client.GetColumnsMetadataResultColumnIndex(*result, TAG_PROCEDURE_NAME), ErrorException);
        }
        const std::vector<RecordedRequest> requests = client.Requests();
        ASSERT_EQ(before + 2, requests.size());
        EXPECT_EQ(c.name, requests[before].name);
        EXPECT_EQ("CloseStatementRequest", requests[before + 1].name);
        Protobuf::CloseStatementRequest close;
        ASSERT_TRUE(close.ParseFromString(requests[before + 1].wrapped));
        EXPECT_EQ(31u, close.statement_id());
        for (DSIOutputMetadataColumnTag tag : c.read)
        {
            EXPECT_EQ(1u, restrictions.count(tag));
        }
        if (std::string("TablesRequest") == c.name)
        {
            Protobuf::TablesRequest sent;
            ASSERT_TRUE(sent.ParseFromString(requests[before].wrapped));
            EXPECT_EQ(u8"T_\u00e9%", sent.table_name_pattern());
            EXPECT_EQ("", sent.catalog());
            EXPECT_EQ(0, sent.type_list_size());
        }
        if (std::string("ColumnsRequest") == c.name)
        {
            Protobuf::ColumnsRequest sent;
            ASSERT_TRUE(sent.ParseFromString(requests[before].wrapped));
            EXPECT_EQ(u8"T_\u00e9%", sent.table_name_pattern());
            EXPECT_EQ("", sent.column_name_pattern());
        }
    }
}

namespace
{

TEST_F(POAvaticaProtobufClientTest, AFailedCloseIsNotTriedAgain)
{
    ScriptedProtobufClient client(m_settings, m_log);
    client.PretendConnected();
    client.Then("", true);
    EXPECT_THROW(client.CloseConnection(), ErrorException);
    client.CloseConnection();
    EXPECT_EQ((std::vector<std::string>{"CloseConnectionRequest"}), client.RequestNames());
    EXPECT_FALSE(client.IsConnected());
}

} // namespace
