// Checks that the Avatica test servers the fixtures start are up and speak both
// serialisations, and that the seeded typed data is there, before any driver test relies on it.
#include "Common/AvaticaTestServer.h"
#include "Common/ProtobufWire.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>
#include <vector>

using Varav::EndToEnd::AvaticaSerialization;
using Varav::EndToEnd::AvaticaTestServer;
using Varav::EndToEnd::ProtobufWire;

namespace
{

const char* const JSON_CONTENT_TYPE = "application/json; charset=UTF-8";
const char* const PROTOBUF_CONTENT_TYPE = "application/octet-stream";
// The wire names are Java class names, where a dollar sign separates the outer class from the
// nested one. The message name is appended to the prefix.
const char* const REQUEST_PREFIX = "org.apache.calcite.avatica.proto.Requests$";
const char* const RESPONSE_PREFIX = "org.apache.calcite.avatica.proto.Responses$";

// Builds an id such as "smoke-OpensAndClosesAConnection-json". The suffix matters because both
// fixtures have a test of that name. It works only inside a running test, since
// current_test_info() is null elsewhere.
std::string ConnectionIdFor(const char* suffix)
{
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    return std::string("smoke-") + info->name() + "-" + suffix;
}

// Sends one JSON request, built from name/value pairs so that every value is escaped.
class JsonSession : public testing::Test
{
protected:
    void SetUp() override { m_url = AvaticaTestServer::Url(AvaticaSerialization::JSON); }

    // Posts the request and parses the answer into m_answer; false (with a failure recorded)
    // when the server did not answer 200 with a JSON object.
    bool Send(const std::string& request, long expectedStatus = 200)
    {
        const AvaticaTestServer::Reply reply = AvaticaTestServer::Post(m_url, request, JSON_CONTENT_TYPE);
        // EXPECT is used because the fatal ASSERT macros cannot return from a function that has a
        // result; the caller stops the test through the returned bool.
        EXPECT_EQ(expectedStatus, reply.status) << reply.error << "\nrequest: " << request
                                                << "\nanswer: " << reply.body;
        // Parsing replaces the previous answer, so references into m_answer end with the next
        // Send.
        m_answer.Parse(reply.body.c_str(), reply.body.size());
        EXPECT_FALSE(m_answer.HasParseError()) << reply.body;
        EXPECT_TRUE(!m_answer.HasParseError() && m_answer.IsObject()) << reply.body;
        // Repeats the conditions because the EXPECT lines above record a failure but do not stop.
        // Callers rely on true meaning that m_answer is an object.
        return reply.status == expectedStatus && !m_answer.HasParseError() && m_answer.IsObject();
    }

    // A missing or non-string member gives "", which makes the caller's comparison fail instead of
    // tripping a RapidJSON assertion. HasMember itself needs an object, so Send must have returned
    // true before.
    std::string Response() const
    {
        return m_answer.HasMember("response") && m_answer["response"].IsString()
            ? m_answer["response"].GetString()
            : std::string();
    }

    // Strings and numbers come in separate lists because their JSON form differs: a statementId of
    // 5 is written as 5, not as "5".
    static std::string Request(const std::string& name, const std::string& connectionId,
                               const std::vector<std::pair<std::string, std::string>>& strings = {},
                               const std::vector<std::pair<std::string, int64_t>>& numbers = {})
    {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
        w.StartObject();
        w.Key("request");
        w.String(name.c_str());
        w.Key("connectionId");
        w.String(connectionId.c_str());
        for (const auto& s : strings)
        {
            w.Key(s.first.c_str());
            w.String(s.second.c_str());
        }
        for (const auto& n : numbers)
        {
            w.Key(n.first.c_str());
            w.Int64(n.second);
        }
        // Opening a connection carries an extra object of connection properties, which is left
        // empty here; the other requests go out without it.
        if (name == "openConnection")
        {
            w.Key("info");
            w.StartObject();
            w.EndObject();
        }
        w.EndObject();
        return buffer.GetString();
    }

    std::string m_url;
    // Holds the latest answer only. Anything needed after another Send has to be copied out first.
    rapidjson::Document m_answer;
};

TEST_F(JsonSession, OpensAndClosesAConnection)
{
    const std::string id = ConnectionIdFor("json");
    ASSERT_TRUE(Send(Request("openConnection", id)));
    EXPECT_EQ("openConnection", Response());
    ASSERT_TRUE(m_answer.HasMember("rpcMetadata"));
    // This reference is valid until the closeConnection request below parses a new answer.
    const rapidjson::Value& metadata = m_answer["rpcMetadata"];
    ASSERT_TRUE(metadata.IsObject() && metadata.HasMember("serverAddress"));
    // The server listens on loopback only and says so.
    EXPECT_EQ(0u, std::string(metadata["serverAddress"].GetString()).rfind("127.0.0.1:", 0));

    ASSERT_TRUE(Send(Request("closeConnection", id)));
    EXPECT_EQ("closeConnection", Response());
}

TEST_F(JsonSession, ReportsAnUnknownConnectionAsAnError)
{
    // Passing 500 makes the error status the expected one; the body must still be a JSON object
    // for Send to return true.
    ASSERT_TRUE(Send(Request("createStatement", ConnectionIdFor("never-opened")), 500));
    EXPECT_EQ("error", Response());
    // The server names the failure only in the stack traces; errorMessage stays null here.
    ASSERT_TRUE(m_answer.HasMember("exceptions") && m_answer["exceptions"].IsArray());
    // Indexing an empty array would trip an assertion in RapidJSON, so this is checked before
    // element 0 is read.
    ASSERT_FALSE(m_answer["exceptions"].Empty());
    ASSERT_TRUE(m_answer["exceptions"][0].IsString());
    // The element is a whole stack trace, so the exception name is searched for within it.
    EXPECT_NE(std::string::npos,
              std::string(m_answer["exceptions"][0].GetString()).find("NoSuchConnectionException"));
    ASSERT_TRUE(m_answer.HasMember("errorCode") && m_answer["errorCode"].IsInt());
}

// One value of the seeded typed data per case, read back through prepareAndExecute.
struct SeededValueCase
{
    // The query has to yield exactly one row of one column, as the test asserts both.
    const char* sql;
    const char* column;  // expected column label
    const char* json;    // the single cell, as the server writes it in JSON (UTF-8)
};

// The temporal numbers follow from the seeded values. 13:45:30 is 46800 + 2700 + 30 = 49530
// seconds, hence 49530000. Day 19782 times 86400 plus those 49530 seconds gives 1709214330, and
// the .123 completes the milliseconds. 1969-07-20 20:17:40 lies before the epoch, so its value is
// negative. Strings keep their JSON quotes, while numbers, true and null stand bare.
const SeededValueCase kSeededValues[] = {
    {"SELECT INT_V FROM NUMBERS WHERE ID = 2", "INT_V", "2147483647"},
    {"SELECT BIG_V FROM NUMBERS WHERE ID = 3", "BIG_V", "-9223372036854775808"},
    {"SELECT SMALL_V FROM NUMBERS WHERE ID = 3", "SMALL_V", "-32768"},
    {"SELECT DEC_V FROM NUMBERS WHERE ID = 1", "DEC_V", "12345.678"},
    {"SELECT DOUBLE_V FROM NUMBERS WHERE ID = 2", "DOUBLE_V", "1.7976931348623157e308"},
    {"SELECT REAL_V FROM NUMBERS WHERE ID = 1", "REAL_V", "0.25"},
    {"SELECT TINY_V FROM NUMBERS WHERE ID = 4", "TINY_V", "null"},
    {"SELECT VARCHAR_V FROM TEXTS WHERE ID = 2", "VARCHAR_V", u8"\"Grüße aus Köln – ½ € ≠ ¥\""},
    {"SELECT VARCHAR_V FROM TEXTS WHERE ID = 3", "VARCHAR_V", u8"\"日本語のテキスト, Ελληνικά, русский, 😀\""},
    {"SELECT CHAR_V FROM TEXTS WHERE ID = 1", "CHAR_V", "\"abc     \""},
    {"SELECT CHAR_V FROM TEXTS WHERE ID = 3", "CHAR_V", u8"\"日本      \""},
    {"SELECT VARCHAR_V FROM TEXTS WHERE ID = 5", "VARCHAR_V", "\"\""},
    // Days since 1970-01-01, milliseconds of the day, milliseconds since the epoch (UTC).
    {"SELECT DATE_V FROM TEMPORALS WHERE ID = 1", "DATE_V", "19782"},
    {"SELECT TIME_V FROM TEMPORALS WHERE ID = 1", "TIME_V", "49530000"},
    {"SELECT TIMESTAMP_V FROM TEMPORALS WHERE ID = 1", "TIMESTAMP_V", "1709214330123"},
    {"SELECT TIMESTAMP_V FROM TEMPORALS WHERE ID = 3", "TIMESTAMP_V", "-14182940000"},
    {"SELECT BOOLEAN_V FROM FLAGS WHERE ID = 1", "BOOLEAN_V", "true"},
    {"SELECT VARBINARY_V FROM FLAGS WHERE ID = 1", "VARBINARY_V", "\"AP8Q\""},  // base64 of 00 FF 10
};

// Runs the whole table of cases on one connection and one statement, so it also shows that a
// statement can be executed again after an earlier result.
TEST_F(JsonSession, RunsQueriesOnTheSeededTables)
{
    const std::string id = ConnectionIdFor("json");
    ASSERT_TRUE(Send(Request("openConnection", id)));
    ASSERT_TRUE(Send(Request("createStatement", id)));
    ASSERT_EQ("createStatement", Response());
    ASSERT_TRUE(m_answer.HasMember("statementId") && m_answer["statementId"].IsInt());
    // Copied as a number, because the first prepareAndExecute replaces m_answer.
    const int64_t statementId = m_answer["statementId"].GetInt();

    for (const SeededValueCase& c : kSeededValues)
    {
        SCOPED_TRACE(c.sql);
        // A maxRowsTotal of -1 sets no limit, and a first frame of up to 100 rows has room for the
        // single expected row, so the frame should already be marked done.
        ASSERT_TRUE(Send(Request("prepareAndExecute", id, {{"sql", c.sql}},
                                 {{"statementId", statementId}, {"maxRowsTotal", -1}, {"maxRowsInFirstFrame", 100}})));
        ASSERT_EQ("executeResults", Response());
        ASSERT_TRUE(m_answer["results"].IsArray());
        // The sizes are checked fatally here and below, since the following lines read element 0.
        ASSERT_EQ(1u, m_answer["results"].Size());
        const rapidjson::Value& result = m_answer["results"][0];
        EXPECT_STREQ("resultSet", result["response"].GetString());
        const rapidjson::Value& columns = result["signature"]["columns"];
        ASSERT_EQ(1u, columns.Size());
        EXPECT_STREQ(c.column, columns[0]["label"].GetString());
        const rapidjson::Value& frame = result["firstFrame"];
        EXPECT_TRUE(frame["done"].GetBool());
        ASSERT_EQ(1u, frame["rows"].Size());
        ASSERT_EQ(1u, frame["rows"][0].Size());
        rapidjson::StringBuffer cell;
        rapidjson::Writer<rapidjson::StringBuffer> w(cell);
        // Writing the cell back as JSON lets one string comparison cover value and type: the
        // number 19782 and the string "19782" come out differently.
        frame["rows"][0][0].Accept(w);
        EXPECT_EQ(std::string(c.json), cell.GetString());
    }

    // The statement is closed first because its request names the connection, which must still be
    // open.
    ASSERT_TRUE(Send(Request("closeStatement", id, {}, {{"statementId", statementId}})));
    EXPECT_EQ("closeStatement", Response());
    ASSERT_TRUE(Send(Request("closeConnection", id)));
    EXPECT_EQ("closeConnection", Response());
}

// The protobuf server takes requests wrapped in a WireMessage (1: name, 2: wrapped_message)
// and answers the same way.
class ProtobufSession : public testing::Test
{
protected:
    void SetUp() override { m_url = AvaticaTestServer::Url(AvaticaSerialization::PROTOBUF); }

    // Sends a request whose only field is the connection id (field 1) and returns the name
    // and wrapped message of the answer.
    void Send(const std::string& requestType, const std::string& connectionId,
              std::string& responseName, std::string& wrapped, long expectedStatus = 200)
    {
        // The inner message is encoded first, because the wrapper stores it as a length-prefixed
        // field and needs its finished bytes.
        std::string request;
        ProtobufWire::AppendBytes(request, 1, connectionId);
        std::string wire;
        ProtobufWire::AppendBytes(wire, 1, REQUEST_PREFIX + requestType);
        ProtobufWire::AppendBytes(wire, 2, request);

        const AvaticaTestServer::Reply reply = AvaticaTestServer::Post(m_url, wire, PROTOBUF_CONTENT_TYPE);
        // A failed ASSERT only leaves Send, not the test, and the output strings may then be
        // unset. Callers therefore wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(expectedStatus, reply.status) << reply.error;
        std::vector<ProtobufWire::Field> fields;
        ASSERT_TRUE(ProtobufWire::Parse(reply.body, fields));
        const ProtobufWire::Field* name = ProtobufWire::Find(fields, 1);
        ASSERT_NE(nullptr, name);
        // The name is a string, which protobuf encodes as length-delimited; the wire type is
        // checked before its bytes are used.
        ASSERT_EQ(ProtobufWire::WIRE_LENGTH_DELIMITED, name->wireType);
        responseName = name->bytes;
        const ProtobufWire::Field* body = ProtobufWire::Find(fields, 2);
        // Protobuf 3 leaves an empty bytes field off the wire, so an absent field 2 is read as an
        // empty message and not as a failure.
        wrapped = body != nullptr ? body->bytes : std::string();
    }

    std::string m_url;
};

// Unwraps the answer in three layers: Send opens the WireMessage, the first Parse here the
// response, and the second the metadata that holds the address.
TEST_F(ProtobufSession, OpensAndClosesAConnection)
{
    const std::string id = ConnectionIdFor("protobuf");
    std::string name;
    std::string wrapped;
    ASSERT_NO_FATAL_FAILURE(Send("OpenConnectionRequest", id, name, wrapped));
    EXPECT_EQ(std::string(RESPONSE_PREFIX) + "OpenConnectionResponse", name);
    // OpenConnectionResponse { RpcMetadata metadata = 1 { string server_address = 1 } }
    std::vector<ProtobufWire::Field> response;
    ASSERT_TRUE(ProtobufWire::Parse(wrapped, response));
    const ProtobufWire::Field* metadata = ProtobufWire::Find(response, 1);
    ASSERT_NE(nullptr, metadata);
    std::vector<ProtobufWire::Field> metadataFields;
    // A nested message is encoded like a string, as length-delimited bytes, so the bytes of the
    // field can be parsed again.
    ASSERT_TRUE(ProtobufWire::Parse(metadata->bytes, metadataFields));
    const ProtobufWire::Field* address = ProtobufWire::Find(metadataFields, 1);
    ASSERT_NE(nullptr, address);
    // rfind with position 0 can match only at the start, which makes this a prefix test; the port
    // after the colon may vary.
    EXPECT_EQ(0u, address->bytes.rfind("127.0.0.1:", 0)) << address->bytes;

    // The same two strings are reused, and Send overwrites both on success.
    ASSERT_NO_FATAL_FAILURE(Send("CloseConnectionRequest", id, name, wrapped));
    EXPECT_EQ(std::string(RESPONSE_PREFIX) + "CloseConnectionResponse", name);
}

TEST_F(ProtobufSession, AnswersAnUnknownConnectionWithAnErrorResponse)
{
    std::string name;
    std::string wrapped;
    // An answer with status 500 still has to be a parsable WireMessage, because Send reads the
    // name from it. Only that name is checked; the wrapped error stays unexamined.
    ASSERT_NO_FATAL_FAILURE(Send("CreateStatementRequest", ConnectionIdFor("never-opened"), name, wrapped, 500));
    EXPECT_EQ(std::string(RESPONSE_PREFIX) + "ErrorResponse", name);
}

} // namespace
