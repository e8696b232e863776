// Every request the driver sends in protobuf form, as the stock Avatica server accepts it, and
// its answer parsed into the driver's message classes.
#include "Common/AvaticaTestServer.h"

#include "VidovevAvaticaCommon.pb.h"
#include "VidovevAvaticaRequests.pb.h"
#include "VidovevAvaticaResponses.pb.h"

#include <gtest/gtest.h>

#include <openssl/rand.h>

#include <cstdio>
#include <string>

using Varav::EndToEnd::AvaticaSerialization;
using Varav::EndToEnd::AvaticaTestServer;
using namespace Varav::Vidovev::Protobuf;

namespace
{

// Exchange adds the request's short name and "Request": "Prepare" becomes
// org.apache.calcite.avatica.proto.Requests$PrepareRequest. The dollar sign is Java's separator
// for a nested class.
const char* const REQUESTS = "org.apache.calcite.avatica.proto.Requests$";
const char* const RESPONSES = "org.apache.calcite.avatica.proto.Responses$";

// Gives each test a connection id of its own, so that runs against the same server do not meet in
// one connection. Exchange carries every call of the test, and checks the status, the envelope and
// the message type before the test looks at any field.
class AvaticaWireTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_url = AvaticaTestServer::Url(AvaticaSerialization::PROTOBUF);
        unsigned char bytes[8];
        // Six of the eight bytes go into the id: "wire-" and 12 hex digits are 17 characters, well
        // within the buffer.
        ASSERT_EQ(1, RAND_bytes(bytes, sizeof(bytes)));
        char id[32];
        snprintf(id, sizeof(id), "wire-%02x%02x%02x%02x%02x%02x", bytes[0], bytes[1], bytes[2], bytes[3],
                 bytes[4], bytes[5]);
        m_connectionId = id;
    }

    // Sends the request in its envelope and parses the answer's envelope into out_response.
    template <typename Request, typename Response>
    void Exchange(const char* in_name, const Request& in_request, Response& out_response)
    {
        // An ASSERT that fails in here leaves this helper but not the test, which goes on with
        // out_response as it was. The test therefore asserts row and column counts of its own
        // before it indexes into an answer.
        WireMessage wire;
        wire.set_name(std::string(REQUESTS) + in_name + "Request");
        wire.set_wrapped_message(in_request.SerializeAsString());
        const AvaticaTestServer::Reply reply =
            AvaticaTestServer::Post(m_url, wire.SerializeAsString(), "application/x-protobuf");
        ASSERT_EQ(200, reply.status) << in_name << ": " << reply.error;
        WireMessage answer;
        ASSERT_TRUE(answer.ParseFromString(reply.body)) << in_name;
        // The expected name comes from the Response type, not from in_name, since several requests
        // share one answer type: "Tables" is answered by ResultSetResponse. The check matters
        // because protobuf can often parse the bytes of another message without an error.
        EXPECT_EQ(std::string(RESPONSES) + Response::descriptor()->name(), answer.name()) << in_name;
        ASSERT_TRUE(out_response.ParseFromString(answer.wrapped_message())) << in_name;
    }

    std::string m_url;
    std::string m_connectionId;
};

// One conversation on one connection, where the order counts: the connection is opened first, the
// handle from Prepare feeds Execute, Fetch and CloseStatement, and the connection is closed last.
TEST_F(AvaticaWireTest, EveryRequestOfTheDriverIsAcceptedAndEveryAnswerParses)
{
    OpenConnectionRequest open;
    open.set_connection_id(m_connectionId);
    (*open.mutable_info())["user"] = "SA";
    OpenConnectionResponse opened;
    Exchange("OpenConnection", open, opened);

    ConnectionSyncRequest sync;
    sync.set_connection_id(m_connectionId);
    sync.mutable_conn_props()->set_auto_commit(true);
    // The flag goes with the value because a plain proto3 field cannot show whether false was set
    // or left out.
    sync.mutable_conn_props()->set_has_auto_commit(true);
    ConnectionSyncResponse synced;
    Exchange("ConnectionSync", sync, synced);
    EXPECT_TRUE(synced.conn_props().auto_commit());

    TableTypesRequest tableTypes;
    tableTypes.set_connection_id(m_connectionId);
    ResultSetResponse types;
    Exchange("TableTypes", tableTypes, types);
    // Asks for some rows rather than a number, so the test does not depend on which table types
    // the server lists.
    EXPECT_LT(0, types.first_frame().rows_size());

    SchemasRequest schemas;
    schemas.set_connection_id(m_connectionId);
    ResultSetResponse schemaRows;
    Exchange("Schemas", schemas, schemaRows);
    EXPECT_LT(0, schemaRows.first_frame().rows_size());

    TablesRequest tables;
    tables.set_connection_id(m_connectionId);
    tables.set_table_name_pattern("NUMBERS");
    tables.add_type_list("TABLE");
    // An empty repeated field looks the same as one never sent, so this flag tells that the list
    // is meant as a filter.
    tables.set_has_type_list(true);
    ResultSetResponse tableRows;
    Exchange("Tables", tables, tableRows);
    EXPECT_EQ(1, tableRows.first_frame().rows_size());

    ColumnsRequest columns;
    columns.set_connection_id(m_connectionId);
    columns.set_table_name_pattern("NUMBERS");
    ResultSetResponse columnRows;
    Exchange("Columns", columns, columnRows);
    // NUMBERS must keep exactly eight columns. No schema is given, so a second table of that name
    // elsewhere would add its columns to the count.
    EXPECT_EQ(8, columnRows.first_frame().rows_size());

    PrepareRequest prepare;
    prepare.set_connection_id(m_connectionId);
    prepare.set_sql("SELECT ID, BIG_V FROM NUMBERS WHERE ID >= ? ORDER BY ID");
    PrepareResponse prepared;
    Exchange("Prepare", prepare, prepared);
    ASSERT_EQ(2, prepared.statement().signature().columns_size());
    EXPECT_EQ(1, prepared.statement().signature().parameters_size());

    ExecuteRequest execute;
    *execute.mutable_statementhandle() = prepared.statement();
    TypedValue* parameter = execute.add_parameter_values();
    parameter->set_type(INTEGER);
    // With ID >= 2 the query must match three rows: one arrives with Execute and two with Fetch.
    parameter->set_number_value(2);
    execute.set_has_parameter_values(true);
    // Holds the first frame to a single row, so that rows are left for the Fetch below.
    execute.set_max_row_count(1);
    ExecuteResponse executed;
    Exchange("Execute", execute, executed);
    ASSERT_EQ(1, executed.results_size());
    const Frame& first = executed.results(0).first_frame();
    ASSERT_EQ(1, first.rows_size());
    EXPECT_EQ(2, first.rows(0).value(0).scalar_value().number_value());
    // The largest signed 64-bit value shows that integers travel exactly; a double would round it
    // up by one.
    EXPECT_EQ(9223372036854775807LL, first.rows(0).value(1).scalar_value().number_value());

    FetchRequest fetch;
    fetch.set_connection_id(m_connectionId);
    fetch.set_statement_id(prepared.statement().id());
    // Skips the one row Execute already returned. The limit of 10 is above the two rows left, so
    // this frame must also be marked done.
    fetch.set_offset(1);
    fetch.set_fetch_max_row_count(10);
    FetchResponse fetched;
    Exchange("Fetch", fetch, fetched);
    ASSERT_EQ(2, fetched.frame().rows_size());
    // The smallest 64-bit value is written as a subtraction because 9223372036854775808 does not
    // fit a long long literal.
    EXPECT_EQ(-9223372036854775807LL - 1, fetched.frame().rows(0).value(1).scalar_value().number_value());
    // A null shows in its own field; number_value would read as a plain 0 here.
    EXPECT_TRUE(fetched.frame().rows(1).value(1).scalar_value().null());
    EXPECT_TRUE(fetched.frame().done());

    CloseStatementRequest closeStatement;
    closeStatement.set_connection_id(m_connectionId);
    closeStatement.set_statement_id(prepared.statement().id());
    // The closing answers have no field to compare, so the checks inside Exchange are the whole
    // test of them.
    CloseStatementResponse statementClosed;
    Exchange("CloseStatement", closeStatement, statementClosed);

    CloseConnectionRequest close;
    close.set_connection_id(m_connectionId);
    CloseConnectionResponse closed;
    Exchange("CloseConnection", close, closed);
}

} // namespace
