// Checks that the Vidovev-dialect test server answers as a Vidovev Query Server does, in JSON
// and in protobuf: the type names and codes it reports, its catalog shape, UPSERT accepted and
// INSERT and UPDATE refused, and the request log it writes for the driver's tests.
#include "Common/AvaticaTestServer.h"
#include "Common/DialectServer.h"
#include "Common/HttpProbe.h"
#include "Common/ProtobufWire.h"
#include "Common/TemporaryDirectory.h"
#include "Common/TestPeers.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <unistd.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using Varav::EndToEnd::AvaticaTestServer;
using Varav::EndToEnd::DialectServer;
using Varav::EndToEnd::HttpProbe;
using Varav::EndToEnd::ProtobufWire;
using Varav::EndToEnd::TemporaryDirectory;
using Varav::EndToEnd::TestPeers;

namespace
{

// The two content types tell the encodings apart on the wire: JsonClient posts with this one, and
// ProtobufDialect posts with the form type below it although its body is binary protobuf.
const char* const JSON_CONTENT_TYPE = "application/json; charset=UTF-8";
const char* const PROTOBUF_CONTENT_TYPE = "application/x-www-form-urlencoded";
// A protobuf request is wrapped with the Java class name of its message, so the prefix ends in the
// "$" of a nested class. "OpenConnectionRequest" goes out as
// "org.apache.calcite.avatica.proto.Requests$OpenConnectionRequest", and answers are compared with
// the response prefix joined to a message name in the same way.
const char* const REQUEST_PREFIX = "org.apache.calcite.avatica.proto.Requests$";
const char* const RESPONSE_PREFIX = "org.apache.calcite.avatica.proto.Responses$";

// Builds a connection id from the running test's suite and name, the given tag and the process id,
// such as "dialect-JsonDialect-TableCatalogIsSchemaLessForTheDefaultSchema-c-4711". Test processes
// running side by side against one server thus keep apart, and a test can pick its own lines out
// of a request log by this id.
std::string UniqueId(const char* what)
{
    // GoogleTest returns null here when no test is running, so this may be called from a test body
    // or from SetUp, but not from a static initialiser.
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    return std::string("dialect-") + info->test_suite_name() + "-" + info->name() + "-" + what + "-" +
           std::to_string(getpid());
}

// A member of a JSON object as text ("" when missing or not a string).
std::string Text(const rapidjson::Value& v, const char* name)
{
    // The order of the checks matters: HasMember needs an object, and RapidJSON's operator[]
    // asserts on a missing member. A number or a null also gives the empty string, so a comparison
    // with the expected text fails instead of stopping the process.
    if (!v.IsObject() || !v.HasMember(name) || !v[name].IsString())
    {
        return std::string();
    }
    return v[name].GetString();
}

// Talks JSON to a server: one request built from name/value pairs, the answer parsed.
class JsonClient
{
public:
    explicit JsonClient(std::string url) : m_url(std::move(url)) {}

    // One member of a request, either text or a number; isNumber decides which of the two is
    // written and the other is ignored. Only the pointer of the name is kept, so it has to outlive
    // the call, as the string literals used here do. Arrays and nested objects do not fit in a
    // Field; requests with those go through SendRaw.
    struct Field
    {
        const char* name;
        std::string text;
        long long number;
        bool isNumber;
    };
    // S makes a text field and N a numeric one, so that a call reads as a list of pairs and cannot
    // set isNumber wrongly.
    static Field S(const char* name, std::string text) { return {name, std::move(text), 0, false}; }
    static Field N(const char* name, long long number) { return {name, std::string(), number, true}; }

    // Sends the request and parses the answer into Answer(); returns the HTTP status.
    long Send(const std::string& request, const std::vector<Field>& fields)
    {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
        // The object starts with the "request" member, which names the kind of request, followed
        // by the fields in the order given. Send(\"getTables\", {S(\"connectionId\", \"x\")})
        // would post {"request":"getTables","connectionId":"x"}.
        w.StartObject();
        w.Key("request");
        w.String(request.c_str());
        for (const Field& f : fields)
        {
            w.Key(f.name);
            if (f.isNumber)
            {
                w.Int64(f.number);
            }
            else
            {
                w.String(f.text.c_str());
            }
        }
        // openConnection also carries an "info" object of connection properties. It is written
        // here, empty, because a Field cannot hold an object.
        if (request == "openConnection")
        {
            w.Key("info");
            w.StartObject();
            w.EndObject();
        }
        w.EndObject();
        return SendRaw(buffer.GetString());
    }

    // Posts a finished JSON body and replaces both the raw and the parsed answer. References and
    // pointers obtained from Answer() or FirstResult() must not be used after the next call, so
    // tests copy what they need, such as a statement id or handle, before they send again.
    long SendRaw(const std::string& body)
    {
        const AvaticaTestServer::Reply reply = AvaticaTestServer::Post(m_url, body, JSON_CONTENT_TYPE);
        m_raw = reply.body;
        // Cleared first so that a body that is not JSON, or an empty one, leaves null here and not
        // the previous answer. The raw text stays available through Raw() for the failure message.
        m_answer.SetNull();
        m_answer.Parse(reply.body.c_str(), reply.body.size());
        return reply.status;
    }

    // Both show the last answer received, whichever of Send, SendRaw or Execute caused it.
    const rapidjson::Document& Answer() const { return m_answer; }
    const std::string& Raw() const { return m_raw; }

    // Runs one statement with prepareAndExecute on a new statement; returns the HTTP status.
    long Execute(const std::string& connectionId, const std::string& sql)
    {
        // When no statement could be created the result is 0, which is no HTTP status, so a caller
        // expecting 200 fails and so does one expecting 500. A refusal by createStatement is
        // therefore not mistaken for a refusal of the SQL, and Raw() still holds the answer that
        // explains it.
        if (Send("createStatement", {S("connectionId", connectionId)}) != 200)
        {
            return 0;
        }
        // Read before the next Send, which overwrites m_answer.
        const long statementId = m_answer["statementId"].GetInt64();
        // A maxRowCount of -1 sets no limit on the result. The first frame may hold 100 rows, more
        // than the tests here expect from their queries, so they read firstFrame alone and need no
        // fetch.
        return Send("prepareAndExecute",
                    {S("connectionId", connectionId), N("statementId", statementId), S("sql", sql),
                     N("maxRowCount", -1), N("maxRowsInFirstFrame", 100)});
    }

    // The first result set of an executeResults answer (null object when there is none).
    const rapidjson::Value& FirstResult() const
    {
        // Static because a reference to it is returned and has to stay valid after the call.
        // Indexing this null by a member name asserts in RapidJSON, which is why callers check for
        // status 200 before they look into the result.
        static const rapidjson::Value s_null;
        if (!m_answer.IsObject() || !m_answer.HasMember("results") || !m_answer["results"].IsArray() ||
            m_answer["results"].Empty())
        {
            return s_null;
        }
        return m_answer["results"][0];
    }

private:
    std::string m_url;
    std::string m_raw;
    rapidjson::Document m_answer;
};

// Gives each JSON test a connection of its own on the server named DIALECT_JSON. That server is
// shared, so tests that create tables put the process id in their names.
class JsonDialect : public testing::Test
{
protected:
    void SetUp() override
    {
        // The client is created before the assertion below because GoogleTest runs TearDown even
        // after a fatal failure in SetUp, and TearDown uses m_client. Such a failure does skip the
        // test body.
        m_client = std::make_unique<JsonClient>(TestPeers::Url("DIALECT_JSON"));
        m_connectionId = UniqueId("c");
        ASSERT_EQ(200, m_client->Send("openConnection", {JsonClient::S("connectionId", m_connectionId)}))
            << m_client->Raw();
    }
    void TearDown() override
    {
        // The status is not checked: the test has given its verdict by now, and after a failed
        // open there is no connection to close.
        m_client->Send("closeConnection", {JsonClient::S("connectionId", m_connectionId)});
    }

    // Column label to (type name, type id) of a result's signature.
    static std::map<std::string, std::pair<std::string, int>> Columns(const rapidjson::Value& signature)
    {
        // The map is keyed by label, so two columns with the same label would become one entry and
        // the order of the columns is lost. Tests that care about the order read the signature's
        // array directly.
        std::map<std::string, std::pair<std::string, int>> out;
        for (const auto& c : signature["columns"].GetArray())
        {
            out[Text(c, "label")] = {Text(c["type"], "name"), c["type"]["id"].GetInt()};
        }
        return out;
    }

    // A catalog answer's rows as objects keyed by column label.
    static std::vector<std::map<std::string, const rapidjson::Value*>> Rows(const rapidjson::Value& result)
    {
        std::vector<std::string> labels;
        for (const auto& c : result["signature"]["columns"].GetArray())
        {
            labels.push_back(Text(c, "label"));
        }
        std::vector<std::map<std::string, const rapidjson::Value*>> rows;
        for (const auto& r : result["firstFrame"]["rows"].GetArray())
        {
            std::map<std::string, const rapidjson::Value*> row;
            // Stops at the shorter of the two lists, so a short row is not read past its end. A
            // column left out this way shows up when the test calls at(), which throws for an
            // unknown label.
            for (size_t i = 0; i < labels.size() && i < r.Size(); ++i)
            {
                row[labels[i]] = &r[static_cast<rapidjson::SizeType>(i)];
            }
            rows.push_back(row);
        }
        return rows;
    }

    std::unique_ptr<JsonClient> m_client;
    std::string m_connectionId;
};

// One expected column, shared by the JSON signature test, the JSON column catalog test and the
// protobuf signature test. The protobuf test compares only the name; the code is checked in the
// two JSON tests. A column added to the table below is thereby checked in all three.
struct ColumnType
{
    const char* table;
    const char* column;
    const char* name;
    int code;
};

// The seeded columns under the names and codes a Vidovev server reports (REAL columns are
// DOUBLE in HSQLDB); the UNSIGNEDS columns come from the override table.
const ColumnType kColumnTypes[] = {
    {"NUMBERS", "TINY_V", "TINYINT", -6},
    {"NUMBERS", "SMALL_V", "SMALLINT", 5},
    {"NUMBERS", "INT_V", "INTEGER", 4},
    {"NUMBERS", "BIG_V", "BIGINT", -5},
    {"NUMBERS", "DEC_V", "DECIMAL", 3},
    {"NUMBERS", "DOUBLE_V", "DOUBLE", 8},
    {"NUMBERS", "REAL_V", "DOUBLE", 8},
    {"TEXTS", "CHAR_V", "CHAR", 1},
    {"TEXTS", "VARCHAR_V", "VARCHAR", 12},
    {"TEMPORALS", "DATE_V", "DATE", 91},
    {"TEMPORALS", "TIME_V", "TIME", 92},
    {"TEMPORALS", "TIMESTAMP_V", "TIMESTAMP", 93},
    {"FLAGS", "BOOLEAN_V", "BOOLEAN", 16},
    {"FLAGS", "VARBINARY_V", "VARBINARY", -3},
    {"UNSIGNEDS", "UINT_V", "UNSIGNED_INT", 9},
    {"UNSIGNEDS", "ULONG_V", "UNSIGNED_LONG", 10},
    {"UNSIGNEDS", "UTINY_V", "UNSIGNED_TINYINT", 11},
    {"UNSIGNEDS", "USMALL_V", "UNSIGNED_SMALLINT", 13},
    {"UNSIGNEDS", "UFLOAT_V", "UNSIGNED_FLOAT", 14},
    {"UNSIGNEDS", "UDOUBLE_V", "UNSIGNED_DOUBLE", 15},
    {"UNSIGNEDS", "UTIME_V", "UNSIGNED_TIME", 18},
    {"UNSIGNEDS", "UDATE_V", "UNSIGNED_DATE", 19},
    {"UNSIGNEDS", "UTIMESTAMP_V", "UNSIGNED_TIMESTAMP", 20},
};

// Selects one column at a time, so the scoped trace names the column at fault. REAL_V, for
// example, is expected as DOUBLE with code 8, the same as DOUBLE_V.
TEST_F(JsonDialect, SignaturesCarryVidovevTypeNamesAndCodes)
{
    for (const ColumnType& c : kColumnTypes)
    {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        ASSERT_EQ(200,
                  m_client->Execute(m_connectionId, std::string("SELECT ") + c.column + " FROM " + c.table))
            << m_client->Raw();
        const auto columns = Columns(m_client->FirstResult()["signature"]);
        // Checked as fatal because at() below throws when the label is missing.
        ASSERT_EQ(1u, columns.count(c.column));
        EXPECT_EQ(c.name, columns.at(c.column).first);
        EXPECT_EQ(c.code, columns.at(c.column).second);
    }
}

// Goes the way of a prepared statement: prepare, then execute with the handle from the answer. The
// types are read from the signature of the execute answer, which has to carry the dialect's names
// as the one from prepareAndExecute does.
TEST_F(JsonDialect, ExecuteOfAPreparedStatementKeepsTheDialectTypes)
{
    ASSERT_EQ(200, m_client->Send("prepare",
                                  {JsonClient::S("connectionId", m_connectionId),
                                   JsonClient::S("sql", "SELECT UINT_V, UDATE_V FROM UNSIGNEDS WHERE ID = ?"),
                                   JsonClient::N("maxRowCount", -1)}))
        << m_client->Raw();
    // The handle is written back to JSON text from the prepare answer, with its id and signature,
    // just as the server gave it. This has to happen before SendRaw, which replaces the document
    // it is read from.
    rapidjson::StringBuffer handle;
    rapidjson::Writer<rapidjson::StringBuffer> writer(handle);
    m_client->Answer()["statement"].Accept(writer);
    // Sent as raw text because the handle is an object and the parameter values are an array. The
    // one parameter, the INTEGER 1, is bound to "ID = ?".
    ASSERT_EQ(200, m_client->SendRaw(
                       std::string("{\"request\":\"execute\",\"statementHandle\":") + handle.GetString() +
                       ",\"parameterValues\":[{\"type\":\"INTEGER\",\"value\":1}],\"maxRowCount\":10}"))
        << m_client->Raw();
    const auto columns = Columns(m_client->FirstResult()["signature"]);
    ASSERT_EQ(2u, columns.size());
    EXPECT_EQ("UNSIGNED_INT", columns.at("UINT_V").first);
    EXPECT_EQ(9, columns.at("UINT_V").second);
    EXPECT_EQ("UNSIGNED_DATE", columns.at("UDATE_V").first);
    const rapidjson::Value& rows = m_client->FirstResult()["firstFrame"]["rows"];
    ASSERT_EQ(1u, rows.Size());
    // 70000 does not fit in 16 bits, so the value shows that the full integer arrives and not just
    // its type name.
    EXPECT_EQ(70000, rows[0][0].GetInt());
    // The 54 years from 1970 to 2024 give 54 * 365 + 13 leap days = 19723 for 1 January 2024; 31
    // days of January and 28 of February bring it to 19782.
    EXPECT_EQ(19782, rows[0][1].GetInt()); // 2024-02-29 as days since 1970-01-01
}

// A kept statement runs over its table as it is when executed: made again with its columns
// swapped and one more (which HSQLDB alone refuses to run), the answer to the execution describes
// the new columns, in their order and with the dialect's names, and holds the new row.
TEST_F(JsonDialect, AKeptStatementAnswersByItsTableAsItIsNow)
{
    // The process id keeps the table apart from that of another run on the same server.
    const std::string table = "DIALECT_KEPT_" + std::to_string(getpid());
    ASSERT_EQ(200, m_client->Execute(m_connectionId, "CREATE TABLE " + table + " (A INTEGER, B INTEGER)"))
        << m_client->Raw();
    ASSERT_EQ(200, m_client->Send("prepare", {JsonClient::S("connectionId", m_connectionId),
                                              JsonClient::S("sql", "SELECT * FROM " + table),
                                              JsonClient::N("maxRowCount", -1)}))
        << m_client->Raw();
    rapidjson::StringBuffer handle;
    rapidjson::Writer<rapidjson::StringBuffer> writer(handle);
    m_client->Answer()["statement"].Accept(writer);
    // Built once and sent twice, before and after the table is made again. The second time the
    // handle still carries the signature with A and B, so the new columns in that answer can only
    // come from the server.
    const std::string execute = std::string("{\"request\":\"execute\",\"statementHandle\":") +
                                handle.GetString() + ",\"parameterValues\":[],\"maxRowCount\":10}";
    // Reads whatever answer the client holds at the time of the call, so it has to follow the
    // SendRaw it is meant to check. Each entry is the label and the type name, such as "A
    // INTEGER", and the vector keeps the order of the columns.
    const auto labels = [&]()
    {
        std::vector<std::string> out;
        for (const auto& c : m_client->FirstResult()["signature"]["columns"].GetArray())
        {
            out.push_back(Text(c, "label") + " " + Text(c["type"], "name"));
        }
        return out;
    };
    ASSERT_EQ(200, m_client->SendRaw(execute)) << m_client->Raw();
    EXPECT_EQ((std::vector<std::string>{"A INTEGER", "B INTEGER"}), labels());
    // Execute creates a statement of its own for each call, so dropping and creating the table
    // leaves the prepared statement open and its handle usable.
    ASSERT_EQ(200, m_client->Execute(m_connectionId, "DROP TABLE " + table)) << m_client->Raw();
    // B now comes first and changes from INTEGER to VARCHAR, A moves to second place, and C is
    // new. An answer that still used the old signature would therefore differ in order, in type
    // and in the number of columns.
    ASSERT_EQ(200, m_client->Execute(m_connectionId, "CREATE TABLE " + table +
                                                         " (B VARCHAR(10) PRIMARY KEY, A INTEGER, C DATE)"))
        << m_client->Raw();
    ASSERT_EQ(200, m_client->Execute(m_connectionId,
                                     "UPSERT INTO " + table + " VALUES ('bee', 11, DATE '2024-02-29')"))
        << m_client->Raw();
    ASSERT_EQ(200, m_client->SendRaw(execute)) << m_client->Raw();
    EXPECT_EQ((std::vector<std::string>{"B VARCHAR", "A INTEGER", "C DATE"}), labels());
    const rapidjson::Value& rows = m_client->FirstResult()["firstFrame"]["rows"];
    ASSERT_EQ(1u, rows.Size());
    // The values are checked by position as well: a server that gave new labels but read the row
    // by the old layout would fail here. The date is the same day number as in the test above,
    // 19782.
    EXPECT_EQ("bee", std::string(rows[0][0].GetString()));
    EXPECT_EQ(11, rows[0][1].GetInt());
    EXPECT_EQ(19782, rows[0][2].GetInt());
    m_client->Execute(m_connectionId, "DROP TABLE " + table);
}

// Compares the answer of getColumns with the same table of types as the signature test, so the
// catalog and the signatures cannot drift apart.
TEST_F(JsonDialect, ColumnCatalogCarriesVidovevCodesWithoutSchemaOrCatalog)
{
    // In JDBC an empty schema pattern selects what has no schema, and in this dialect that is the
    // default schema, where the tables of kColumnTypes are.
    ASSERT_EQ(200, m_client->Send("getColumns", {JsonClient::S("connectionId", m_connectionId),
                                                 JsonClient::S("schemaPattern", "")}))
        << m_client->Raw();
    const auto rows = Rows(m_client->Answer());
    for (const ColumnType& c : kColumnTypes)
    {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        // Without this flag a column absent from the catalog would pass, as the checks inside the
        // loop would not run for it.
        bool found = false;
        for (const auto& row : rows)
        {
            if (row.at("TABLE_NAME")->GetString() == std::string(c.table) &&
                row.at("COLUMN_NAME")->GetString() == std::string(c.column))
            {
                found = true;
                EXPECT_TRUE(row.at("TABLE_SCHEM")->IsNull());
                EXPECT_TRUE(row.at("TABLE_CAT")->IsNull());
                EXPECT_EQ(c.code, row.at("DATA_TYPE")->GetInt());
                EXPECT_STREQ(c.name, row.at("TYPE_NAME")->GetString());
            }
        }
        EXPECT_TRUE(found);
    }
    // Still the getColumns answer, as nothing was sent since. The columns of the catalog result
    // have types too, and those also have to be names of the dialect, not names particular to
    // HSQLDB.
    for (const auto& c : m_client->Answer()["signature"]["columns"].GetArray())
    {
        const std::string name = Text(c["type"], "name");
        EXPECT_TRUE(name == "VARCHAR" || name == "SMALLINT" || name == "INTEGER") << name;
    }
}

TEST_F(JsonDialect, TableCatalogIsSchemaLessForTheDefaultSchema)
{
    // Without a schema pattern the answer covers the tables of every schema shown, so one request
    // gives rows for the default schema, SALES and INFORMATION_SCHEMA.
    ASSERT_EQ(200, m_client->Send("getTables", {JsonClient::S("connectionId", m_connectionId)}))
        << m_client->Raw();
    bool numbers = false;
    bool orders = false;
    bool view = false;
    bool system = false;
    for (const auto& row : Rows(m_client->Answer()))
    {
        const std::string name = row.at("TABLE_NAME")->GetString();
        const std::string type = row.at("TABLE_TYPE")->GetString();
        const rapidjson::Value& schema = *row.at("TABLE_SCHEM");
        EXPECT_TRUE(type == "TABLE" || type == "VIEW" || type == "SYSTEM TABLE") << type;
        EXPECT_TRUE(row.at("TABLE_CAT")->IsNull());
        // The override table, which another test here fills under the schema VIDOVEV_DIALECT, is
        // part of the server's workings and must not appear among the user's tables.
        EXPECT_NE("TYPE_OVERRIDES", name);
        if (name == "NUMBERS")
        {
            // A flag is set only when both the schema and the type are right, so a table that is
            // present but reported under the name of HSQLDB's default schema fails as a missing
            // one would.
            numbers = schema.IsNull() && type == "TABLE";
        }
        else if (name == "ORDERS")
        {
            orders = schema.IsString() && std::string(schema.GetString()) == "SALES";
        }
        else if (name == "NUMBERS_VIEW")
        {
            view = schema.IsNull() && type == "VIEW";
        }
        else if (schema.IsString() && std::string(schema.GetString()) == "INFORMATION_SCHEMA")
        {
            system = type == "SYSTEM TABLE";
        }
    }
    EXPECT_TRUE(numbers);
    EXPECT_TRUE(orders);
    EXPECT_TRUE(view);
    EXPECT_TRUE(system);

    ASSERT_EQ(200, m_client->Send("getTables", {JsonClient::S("connectionId", m_connectionId),
                                                JsonClient::S("schemaPattern", "SALES")}));
    const auto sales = Rows(m_client->Answer());
    // An exact count, so the schema pattern has to filter out the tables of the default schema as
    // well as find ORDERS.
    ASSERT_EQ(1u, sales.size());
    EXPECT_STREQ("ORDERS", sales[0].at("TABLE_NAME")->GetString());

    // A type list selects by the types the dialect reports.
    struct TypeCase
    {
        const char* typeList;
        const char* type;
        bool systemSchemas; // rows of HSQLDB's own schemas expected
    };
    const TypeCase typeCases[] = {
        {"[\"VIEW\"]", "VIEW", false},
        {"[\"SYSTEM TABLE\"]", "SYSTEM TABLE", true},
        {"[\"TABLE\"]", "TABLE", false},
    };
    for (const TypeCase& c : typeCases)
    {
        SCOPED_TRACE(c.typeList);
        ASSERT_EQ(200, m_client->SendRaw("{\"request\":\"getTables\",\"connectionId\":\"" + m_connectionId +
                                         "\",\"typeList\":" + c.typeList + "}"))
            << m_client->Raw();
        bool systemSchemas = false;
        const auto rows = Rows(m_client->Answer());
        // An empty answer would pass the type check in the loop below without testing anything.
        EXPECT_FALSE(rows.empty());
        for (const auto& row : rows)
        {
            EXPECT_STREQ(c.type, row.at("TABLE_TYPE")->GetString());
            const rapidjson::Value& schema = *row.at("TABLE_SCHEM");
            systemSchemas = systemSchemas ||
                            (schema.IsString() && (std::string(schema.GetString()) == "INFORMATION_SCHEMA" ||
                                                   std::string(schema.GetString()) == "SYSTEM_LOBS"));
        }
        EXPECT_EQ(c.systemSchemas, systemSchemas);
    }

    ASSERT_EQ(200, m_client->Send("getTableTypes", {JsonClient::S("connectionId", m_connectionId)}));
    std::vector<std::string> types;
    for (const auto& row : Rows(m_client->Answer()))
    {
        types.push_back(row.at("TABLE_TYPE")->GetString());
    }
    // Compared as a vector, so the order counts too: the types have to come sorted by name.
    EXPECT_EQ((std::vector<std::string>{"SYSTEM TABLE", "TABLE", "VIEW"}), types);

    ASSERT_EQ(200, m_client->Send("getSchemas", {JsonClient::S("connectionId", m_connectionId)}));
    std::vector<std::string> schemas;
    for (const auto& row : Rows(m_client->Answer()))
    {
        // The default schema has no name.
        schemas.push_back(row.at("TABLE_SCHEM")->IsNull() ? std::string("(null)")
                                                          : row.at("TABLE_SCHEM")->GetString());
    }
    // The unnamed schema stands between INFORMATION_SCHEMA and SALES, which is where its HSQLDB
    // name PUBLIC sorts; the answer hides the name but keeps the place. VIDOVEV_DIALECT, which
    // holds the override table, must not be listed.
    EXPECT_EQ((std::vector<std::string>{"HR", "INFORMATION_SCHEMA", "(null)", "SALES", "SYSTEM_LOBS"}),
              schemas);
}

// Shows how a type unknown to HSQLDB gets onto a column: the table declares U as a BIGINT, and a
// row in TYPE_OVERRIDES naming schema, table and column gives it the type UNSIGNED_LONG.
TEST_F(JsonDialect, ParametersCarryVidovevTypeNamesAndCodes)
{
    const std::string table = "PARAMS_" + std::to_string(getpid());
    ASSERT_EQ(200,
              m_client->Execute(m_connectionId,
                                "CREATE TABLE " + table +
                                    " (ID INTEGER PRIMARY KEY, U BIGINT CHECK (U >= 0), T VARCHAR(10))"));
    // The override has to be in place before the prepare below, whose answer is expected to report
    // U as UNSIGNED_LONG. The row names the schema PUBLIC, though the catalog answers show that
    // schema as null.
    ASSERT_EQ(200, m_client->Execute(m_connectionId,
                                     "UPSERT INTO VIDOVEV_DIALECT.TYPE_OVERRIDES VALUES ('PUBLIC', '" +
                                         table + "', 'U', 'UNSIGNED_LONG')"))
        << m_client->Raw();
    ASSERT_EQ(200, m_client->Send("prepare", {JsonClient::S("connectionId", m_connectionId),
                                              JsonClient::S("sql", "UPSERT INTO " + table +
                                                                       " (ID, U, T) VALUES (?, ?, ?)"),
                                              JsonClient::N("maxRowCount", -1)}))
        << m_client->Raw();
    // A reference into the current answer, valid until the DROP TABLE at the end sends the next
    // request.
    const rapidjson::Value& params = m_client->Answer()["statement"]["signature"]["parameters"];
    ASSERT_EQ(3u, params.Size());
    // In the order of the question marks: ID, U and T. Only U depends on the override; the other
    // two show that ordinary columns keep their standard codes beside it.
    const std::pair<const char*, int> expected[] = {{"INTEGER", 4}, {"UNSIGNED_LONG", 10}, {"VARCHAR", 12}};
    for (rapidjson::SizeType i = 0; i < 3; ++i)
    {
        EXPECT_STREQ(expected[i].first, params[i]["typeName"].GetString());
        EXPECT_EQ(expected[i].second, params[i]["parameterType"].GetInt());
    }
    // The signature keeps the statement as the client wrote it.
    EXPECT_EQ("UPSERT INTO " + table + " (ID, U, T) VALUES (?, ?, ?)",
              Text(m_client->Answer()["statement"]["signature"], "sql"));
    m_client->Execute(m_connectionId, "DROP TABLE " + table);
}

// Runs a sequence of statements against a table with a primary key and one without, then reads
// back what the whole sequence left behind. The cases build on each other, so their order matters.
TEST_F(JsonDialect, UpsertMergesOnThePrimaryKeyAndInsertsWithoutOne)
{
    const std::string keyed = "KEYED_" + std::to_string(getpid());
    const std::string plain = "PLAIN_" + std::to_string(getpid());
    ASSERT_EQ(200,
              m_client->Execute(m_connectionId,
                                "CREATE TABLE " + keyed +
                                    " (ID INTEGER PRIMARY KEY, NAME VARCHAR(20), AMOUNT DECIMAL(10,2))"));
    ASSERT_EQ(200,
              m_client->Execute(m_connectionId, "CREATE TABLE " + plain + " (NAME VARCHAR(20), N INTEGER)"));
    struct Case
    {
        std::string sql;
        // The expected update count, or -1 for a statement that must be refused.
        long long rowCount;
    };
    // In the keyed table the accepted cases leave IDs 1, 2, 11, 12, 20 and 21. The second case
    // changes only the name of row 1, and the second SELECT form writes again to 11 and 12, which
    // the first one added. In the table without a key the same values go in twice and make two
    // rows, so the DELETE counts 2.
    const Case cases[] = {
        {"UPSERT INTO " + keyed + " VALUES (1, 'one', 1.50)", 1},
        {"upsert into " + keyed + " (ID, NAME) values (1, 'uno')", 1},
        {"UPSERT INTO " + keyed + " (ID, NAME, AMOUNT) VALUES (2, 'it''s, two', 2)", 1},
        {"UPSERT INTO " + keyed + " (ID, NAME) SELECT ID + 10, CHAR_V FROM TEXTS WHERE ID <= 2", 2},
        {"UPSERT INTO " + keyed + " (ID, NAME) SELECT ID + 10, 'again' FROM TEXTS WHERE ID <= 2", 2},
        {"UPSERT INTO PUBLIC.\"" + keyed +
             "\" (\"ID\", name) VALUES (20, UPPER('x')), (21, COALESCE(NULL, 'y'))",
         2},
        {"UPSERT INTO " + keyed + " (ID, NAME) VALUES (20, 'one value too many', 3)", -1},
        {"UPSERT INTO " + keyed + " (ID, NO_SUCH_COLUMN) VALUES (22, 'x')", -1},
        {"UPSERT " + keyed + " VALUES (23, 'x', 1)", -1},
        {"UPSERT INTO NO_SUCH_TABLE VALUES (1)", -1},
        {"UPSERT INTO " + plain + " VALUES ('a', 1)", 1},
        {"UPSERT INTO " + plain + " (NAME, N) VALUES ('a', 1)", 1},
        {"DELETE FROM " + plain + " WHERE N = 1", 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sql);
        if (c.rowCount < 0)
        {
            // A statement the server cannot read as an UPSERT: an ordinary error answer.
            EXPECT_EQ(500, m_client->Execute(m_connectionId, c.sql)) << m_client->Raw();
            // SQLSTATE 42000 is the class for a syntax error or access rule violation; a driver
            // can act on it without reading the message. It is expected alike for a surplus value,
            // an unknown column, a missing INTO and an unknown table.
            EXPECT_EQ("42000", Text(m_client->Answer(), "sqlState")) << m_client->Raw();
            continue;
        }
        ASSERT_EQ(200, m_client->Execute(m_connectionId, c.sql)) << m_client->Raw();
        EXPECT_EQ(c.rowCount, m_client->FirstResult()["updateCount"].GetInt64());
    }
    // The limit of 10 lies above the six rows expected, so a row too many, such as one left by a
    // refused statement, shows in the count below.
    ASSERT_EQ(200, m_client->Execute(m_connectionId,
                                     "SELECT ID, NAME, AMOUNT FROM " + keyed + " ORDER BY ID LIMIT 10"));
    const rapidjson::Value& rows = m_client->FirstResult()["firstFrame"]["rows"];
    ASSERT_EQ(6u, rows.Size());
    EXPECT_EQ(1, rows[0][0].GetInt());
    EXPECT_STREQ("uno", rows[0][1].GetString());
    EXPECT_DOUBLE_EQ(1.5, rows[0][2].GetDouble()); // kept: not among the upserted columns
    // The name holds a doubled quote and a comma inside a literal. Reading it back shows that the
    // list of values was not split at that comma.
    EXPECT_STREQ("it's, two", rows[1][1].GetString());
    EXPECT_STREQ("again", rows[2][1].GetString());
    EXPECT_EQ(12, rows[3][0].GetInt());
    // Row 20 came from UPPER('x'), and the refused statement with one value too many did not
    // overwrite it. Like COALESCE in row 21, the call shows that expressions are accepted as
    // values and that commas within their brackets separate nothing.
    EXPECT_STREQ("X", rows[4][1].GetString());
    EXPECT_STREQ("y", rows[5][1].GetString());
    m_client->Execute(m_connectionId, "DROP TABLE " + keyed);
    m_client->Execute(m_connectionId, "DROP TABLE " + plain);
}

TEST_F(JsonDialect, RefusesInsertAndUpdateWithAnOrdinaryErrorAnswer)
{
    // The keyword is written in different cases and stands behind blanks, a block comment or a
    // line comment, so the server cannot recognise these statements by comparing the first
    // characters of the text.
    const char* const refused[] = {
        "INSERT INTO EMPTY_TABLE VALUES (1, 'x')",
        "  insert into EMPTY_TABLE (ID) values (2)",
        "/* comment */ UPDATE EMPTY_TABLE SET NAME = 'y'",
        "-- comment\nUpdate EMPTY_TABLE SET NAME = 'y'",
    };
    for (const char* sql : refused)
    {
        SCOPED_TRACE(sql);
        // The 500 comes from prepareAndExecute; had createStatement failed, Execute would have
        // returned 0.
        EXPECT_EQ(500, m_client->Execute(m_connectionId, sql));
        EXPECT_EQ("error", Text(m_client->Answer(), "response"));
        // The message has to name UPSERT, which tells the user what to write instead.
        EXPECT_NE(std::string::npos, Text(m_client->Answer(), "errorMessage").find("UPSERT"));
        EXPECT_EQ("42000", Text(m_client->Answer(), "sqlState"));
        // The same refusal at prepare.
        EXPECT_EQ(500,
                  m_client->Send("prepare", {JsonClient::S("connectionId", m_connectionId),
                                             JsonClient::S("sql", sql), JsonClient::N("maxRowCount", -1)}));
    }
    // Shows that the refusals had no effect. This relies on the table being empty beforehand, so
    // other tests must leave EMPTY_TABLE alone.
    ASSERT_EQ(200, m_client->Execute(m_connectionId, "SELECT COUNT(*) FROM EMPTY_TABLE"));
    EXPECT_EQ(0, m_client->FirstResult()["firstFrame"]["rows"][0][0].GetInt64());
}

// Sends a prepare, an execute and a fetch whose numbers can be recognised, then looks for the
// three in the server's log.
TEST_F(JsonDialect, RequestLogRecordsKindsIdsFetchSizesAndParameters)
{
    ASSERT_EQ(200,
              m_client->Send("prepare",
                             {JsonClient::S("connectionId", m_connectionId),
                              JsonClient::S("sql", "SELECT ID FROM NUMBERS WHERE ID >= ? AND TINY_V <> ?"),
                              JsonClient::N("maxRowCount", -1)}));
    // Kept now because the later requests replace the answer; the execute and fetch entries of the
    // log are compared with it.
    const long statementId = m_client->Answer()["statement"]["id"].GetInt64();
    // The execute request carries the statement handle of the prepare answer, signature and all.
    rapidjson::StringBuffer handle;
    rapidjson::Writer<rapidjson::StringBuffer> writer(handle);
    m_client->Answer()["statement"].Accept(writer);
    const std::string execute =
        std::string("{\"request\":\"execute\",\"statementHandle\":") + handle.GetString() +
        ",\"parameterValues\":[{\"type\":\"INTEGER\",\"value\":2},{\"type\":\"BYTE\",\"value\":5}],"
        "\"maxRowCount\":1}";
    // The execution asks for one row, and the fetch below goes on at offset 1. Its frame size of 7
    // occurs in no other request of this test, so finding it in the log as fetchSize shows that
    // the value was taken from the fetch.
    ASSERT_EQ(200, m_client->SendRaw(execute)) << m_client->Raw();
    ASSERT_EQ(200,
              m_client->Send("fetch", {JsonClient::S("connectionId", m_connectionId),
                                       JsonClient::N("statementId", statementId), JsonClient::N("offset", 1),
                                       JsonClient::N("fetchMaxRowCount", 7)}))
        << m_client->Raw();

    bool prepare = false;
    bool executed = false;
    bool fetch = false;
    for (const std::string& line : TestPeers::RequestLog("DIALECT_JSON"))
    {
        rapidjson::Document d;
        d.Parse(line.c_str());
        // Checked before the connection id is looked at, so each line of the log has to be valid
        // JSON, including those written for other tests.
        ASSERT_FALSE(d.HasParseError()) << line;
        // The server is shared and its log holds the requests of other connections; the unique id
        // picks out this test's lines.
        if (Text(d, "connectionId") != m_connectionId)
        {
            continue;
        }
        const std::string kind = Text(d, "kind");
        EXPECT_TRUE(d.HasMember("headers") && d["headers"].IsObject()) << line;
        if (kind == "prepare")
        {
            prepare = Text(d, "sql").find("TINY_V <> ?") != std::string::npos;
        }
        else if (kind == "execute")
        {
            // Fatal checks come before the flag is set, so executed becomes true only for an entry
            // with the right statement and two parameters.
            ASSERT_EQ(statementId, d["statementId"].GetInt64()) << line;
            const rapidjson::Value& p = d["parameters"];
            ASSERT_EQ(2u, p.Size()) << line;
            EXPECT_EQ("INTEGER", Text(p[0], "type"));
            EXPECT_EQ(2, p[0]["value"].GetInt());
            EXPECT_EQ("BYTE", Text(p[1], "type"));
            executed = true;
        }
        else if (kind == "fetch")
        {
            EXPECT_EQ(7, d["fetchSize"].GetInt()) << line;
            EXPECT_EQ(statementId, d["statementId"].GetInt64()) << line;
            fetch = true;
        }
    }
    // The loop checks only what it finds; these flags make a missing entry fail.
    EXPECT_TRUE(prepare);
    EXPECT_TRUE(executed);
    EXPECT_TRUE(fetch);
}

// Clients of the older JSON protocol carry the request in a header and start with a connection
// sync, which opens the connection.
TEST(OlderJsonClients, ConnectionSyncInAHeaderOpensTheConnection)
{
    const std::string id = UniqueId("old");
    HttpProbe::Options options;
    options.contentType = "application/x-www-form-urlencoded";
    // The whole JSON request travels in a header called "request" and the body is empty, so a
    // server that read only the body would find nothing to answer.
    options.headers = {"request: {\"request\":\"connectionSync\",\"connectionId\":\"" + id +
                       "\",\"connProps\":{\"connProps\":\"connPropsImpl\",\"autoCommit\":true}}"};
    HttpProbe::Reply reply = HttpProbe::Post(TestPeers::Url("DIALECT_JSON"), "", options);
    EXPECT_EQ(200, reply.status) << reply.body;
    EXPECT_NE(std::string::npos, reply.body.find("\"response\":\"connectionSync\"")) << reply.body;
    // Replaces the header and asks for something on the same connection id. No openConnection was
    // sent for it, so the answer depends on the sync having opened the connection.
    options.headers = {"request: {\"request\":\"getTableTypes\",\"connectionId\":\"" + id + "\"}"};
    reply = HttpProbe::Post(TestPeers::Url("DIALECT_JSON"), "", options);
    EXPECT_EQ(200, reply.status) << reply.body;
    EXPECT_NE(std::string::npos, reply.body.find("SYSTEM TABLE")) << reply.body;
}

// The protobuf server: requests hand-encoded, answers read field by field.
class ProtobufDialect : public testing::Test
{
protected:
    void SetUp() override
    {
        m_url = TestPeers::Url("DIALECT_PROTOBUF");
        m_connectionId = UniqueId("p");
        std::string open;
        // Field 1 of the request is the connection id. Leaving out the properties needs no empty
        // object as in JSON, since an absent protobuf field simply keeps its default.
        ProtobufWire::AppendBytes(open, 1, m_connectionId);
        ASSERT_EQ(RESPONSE_PREFIX + std::string("OpenConnectionResponse"),
                  Send("OpenConnectionRequest", open, 200));
    }

    // Posts a wrapped request; returns the answer's message name and keeps its body.
    std::string Send(const std::string& type, const std::string& message, long expectedStatus)
    {
        std::string wire;
        ProtobufWire::AppendBytes(wire, 1, REQUEST_PREFIX + type);
        ProtobufWire::AppendBytes(wire, 2, message);
        const AvaticaTestServer::Reply reply = AvaticaTestServer::Post(m_url, wire, PROTOBUF_CONTENT_TYPE);
        // EXPECT and not ASSERT, since GoogleTest's fatal assertions return without a value and
        // cannot be used in a function that returns a string.
        EXPECT_EQ(expectedStatus, reply.status) << reply.error;
        std::vector<ProtobufWire::Field> fields;
        if (!ProtobufWire::Parse(reply.body, fields) || ProtobufWire::Find(fields, 1) == nullptr)
        {
            return std::string();
        }
        const ProtobufWire::Field* body = ProtobufWire::Find(fields, 2);
        // Protobuf may leave out an empty field, so a missing field 2 counts as an empty message
        // and not as an error.
        m_wrapped = body != nullptr ? body->bytes : std::string();
        return ProtobufWire::Find(fields, 1)->bytes;
    }

    // Does what JsonClient::Execute does, with a new statement for each call. It reads the
    // statement id from field 2 of the create answer and puts it in field 4 of the request, after
    // the connection id and the SQL. The answer is left in m_wrapped.
    std::string PrepareAndExecute(const std::string& sql, long expectedStatus)
    {
        std::string create;
        ProtobufWire::AppendBytes(create, 1, m_connectionId);
        Send("CreateStatementRequest", create, 200);
        std::vector<ProtobufWire::Field> created;
        ProtobufWire::Parse(m_wrapped, created);
        const ProtobufWire::Field* id = ProtobufWire::Find(created, 2);
        std::string request;
        ProtobufWire::AppendBytes(request, 1, m_connectionId);
        ProtobufWire::AppendBytes(request, 2, sql);
        // AppendVarint writes a bare number, so the key of the field has to be written first: the
        // field number shifted left by three bits, plus the wire type. For field 4 as a varint,
        // whose wire type is 0, that is 32.
        ProtobufWire::AppendVarint(request, (4 << 3) | ProtobufWire::WIRE_VARINT);
        // Proto3 does not send a field whose value is zero, so a missing id is read as 0.
        ProtobufWire::AppendVarint(request, id != nullptr ? id->varint : 0);
        return Send("PrepareAndExecuteRequest", request, expectedStatus);
    }

    // Column name to AvaticaType name of ExecuteResponse.results[0].signature.
    std::map<std::string, std::string> SignatureTypes() const
    {
        std::map<std::string, std::string> out;
        std::vector<ProtobufWire::Field> response;
        std::vector<ProtobufWire::Field> result;
        std::vector<ProtobufWire::Field> signature;
        // Each Find is compared with null before the next condition dereferences it, so the order
        // of the conditions has to stay.
        if (!ProtobufWire::Parse(m_wrapped, response) || ProtobufWire::Find(response, 1) == nullptr ||
            !ProtobufWire::Parse(ProtobufWire::Find(response, 1)->bytes, result) ||
            ProtobufWire::Find(result, 4) == nullptr ||
            !ProtobufWire::Parse(ProtobufWire::Find(result, 4)->bytes, signature))
        {
            return out;
        }
        for (const ProtobufWire::Field& f : signature)
        {
            std::vector<ProtobufWire::Field> column;
            std::vector<ProtobufWire::Field> type;
            // The signature has other fields besides its columns, so those with another number are
            // passed over.
            if (f.number != 1 || !ProtobufWire::Parse(f.bytes, column) ||
                ProtobufWire::Find(column, 10) == nullptr || ProtobufWire::Find(column, 20) == nullptr ||
                !ProtobufWire::Parse(ProtobufWire::Find(column, 20)->bytes, type))
            {
                continue;
            }
            const ProtobufWire::Field* name = ProtobufWire::Find(type, 2);
            out[ProtobufWire::Find(column, 10)->bytes] = name != nullptr ? name->bytes : std::string();
        }
        return out;
    }

    std::string m_url;
    std::string m_connectionId;
    // The inner message of the last well-formed answer, replaced by each Send; parse it before
    // sending anything else.
    std::string m_wrapped;
};

TEST_F(ProtobufDialect, SignaturesCarryVidovevTypeNames)
{
    for (const ColumnType& c : kColumnTypes)
    {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        // Comparing the message name tells an ExecuteResponse from an ErrorResponse before
        // SignatureTypes reads m_wrapped as the former.
        ASSERT_EQ(RESPONSE_PREFIX + std::string("ExecuteResponse"),
                  PrepareAndExecute(std::string("SELECT ") + c.column + " FROM " + c.table, 200));
        const auto types = SignatureTypes();
        ASSERT_EQ(1u, types.count(c.column));
        EXPECT_EQ(c.name, types.at(c.column));
    }
}

// The counterpart of the JSON parameter test, but on seeded columns, so no table or override has
// to be set up. The UPSERT is only prepared and not executed, which leaves the shared rows as they
// are.
TEST_F(ProtobufDialect, ParametersCarryVidovevTypeNamesAndCodes)
{
    std::string prepare;
    ProtobufWire::AppendBytes(prepare, 1, m_connectionId);
    ProtobufWire::AppendBytes(prepare, 2,
                              "UPSERT INTO UNSIGNEDS (ID, USMALL_V, UTIMESTAMP_V) VALUES (?, ?, ?)");
    ASSERT_EQ(RESPONSE_PREFIX + std::string("PrepareResponse"), Send("PrepareRequest", prepare, 200));
    // PrepareResponse.statement(1).signature(3).parameters(3): parameter_type(4), type_name(5)
    std::vector<ProtobufWire::Field> response;
    std::vector<ProtobufWire::Field> statement;
    std::vector<ProtobufWire::Field> signature;
    // Fatal at each level, because the next step dereferences what Find returned here.
    ASSERT_TRUE(ProtobufWire::Parse(m_wrapped, response) && ProtobufWire::Find(response, 1) != nullptr);
    ASSERT_TRUE(ProtobufWire::Parse(ProtobufWire::Find(response, 1)->bytes, statement) &&
                ProtobufWire::Find(statement, 3) != nullptr);
    ASSERT_TRUE(ProtobufWire::Parse(ProtobufWire::Find(statement, 3)->bytes, signature));
    std::vector<std::pair<std::string, uint64_t>> parameters;
    for (const ProtobufWire::Field& f : signature)
    {
        std::vector<ProtobufWire::Field> parameter;
        if (f.number == 3 && ProtobufWire::Parse(f.bytes, parameter))
        {
            const ProtobufWire::Field* code = ProtobufWire::Find(parameter, 4);
            const ProtobufWire::Field* name = ProtobufWire::Find(parameter, 5);
            // A missing name or code becomes "" or 0 and then fails the comparison below, which
            // prints both lists, instead of crashing on a null pointer.
            parameters.emplace_back(name != nullptr ? name->bytes : "", code != nullptr ? code->varint : 0);
        }
    }
    const std::vector<std::pair<std::string, uint64_t>> expected = {
        {"INTEGER", 4}, {"UNSIGNED_SMALLINT", 13}, {"UNSIGNED_TIMESTAMP", 20}};
    EXPECT_EQ(expected, parameters);
}

TEST_F(ProtobufDialect, CatalogAnswersCarryTheDialect)
{
    // TablesRequest: table_name_pattern 3, connection_id 7.
    std::string tables;
    ProtobufWire::AppendBytes(tables, 3, "UNSIGNEDS");
    ProtobufWire::AppendBytes(tables, 7, m_connectionId);
    ASSERT_EQ(RESPONSE_PREFIX + std::string("ResultSetResponse"), Send("TablesRequest", tables, 200));
    // Protobuf stores strings as plain bytes, so names can be searched for in the encoded answer
    // without decoding its rows.
    EXPECT_NE(std::string::npos, m_wrapped.find("UNSIGNEDS"));
    EXPECT_EQ(std::string::npos, m_wrapped.find("PUBLIC"))
        << "no schema and no catalog for the default schema";

    // ColumnsRequest: table_name_pattern 3, connection_id 5.
    std::string columns;
    ProtobufWire::AppendBytes(columns, 3, "UNSIGNEDS");
    ProtobufWire::AppendBytes(columns, 5, m_connectionId);
    ASSERT_EQ(RESPONSE_PREFIX + std::string("ResultSetResponse"), Send("ColumnsRequest", columns, 200));
    for (const char* name : {"UNSIGNED_INT", "UNSIGNED_LONG", "UNSIGNED_TIMESTAMP"})
    {
        EXPECT_NE(std::string::npos, m_wrapped.find(name)) << name;
    }
    // CHARACTER VARYING is the standard's long name for VARCHAR; the dialect must not let it
    // through in place of its own short one.
    EXPECT_EQ(std::string::npos, m_wrapped.find("CHARACTER VARYING"));
}

TEST_F(ProtobufDialect, AcceptsUpsertAndRefusesInsert)
{
    const std::string table = "PB_" + std::to_string(getpid());
    ASSERT_EQ(RESPONSE_PREFIX + std::string("ExecuteResponse"),
              PrepareAndExecute("CREATE TABLE " + table + " (ID INTEGER PRIMARY KEY, N INTEGER)", 200));
    EXPECT_EQ(RESPONSE_PREFIX + std::string("ExecuteResponse"),
              PrepareAndExecute("UPSERT INTO " + table + " VALUES (1, 2)", 200));
    // The table exists and the values fit it, so the only ground for the refusal is the word
    // INSERT.
    EXPECT_EQ(RESPONSE_PREFIX + std::string("ErrorResponse"),
              PrepareAndExecute("INSERT INTO " + table + " VALUES (3, 4)", 500));
    std::vector<ProtobufWire::Field> error;
    ASSERT_TRUE(ProtobufWire::Parse(m_wrapped, error));
    // Field 5 of the error message holds the SQLSTATE, the same 42000 that the JSON tests find
    // under "sqlState". It is read before the DROP TABLE, which replaces m_wrapped.
    ASSERT_NE(nullptr, ProtobufWire::Find(error, 5));
    EXPECT_EQ("42000", ProtobufWire::Find(error, 5)->bytes);
    PrepareAndExecute("DROP TABLE " + table, 200);

    // The request log names protobuf requests as JSON ones.
    bool logged = false;
    for (const std::string& line : TestPeers::RequestLog("DIALECT_PROTOBUF"))
    {
        // All three texts have to stand on one line, so the entry is known to be this connection's
        // UPSERT and not a mix of several requests.
        logged = logged || (line.find("\"kind\":\"prepareAndExecute\"") != std::string::npos &&
                            line.find(m_connectionId) != std::string::npos &&
                            line.find("UPSERT INTO " + table) != std::string::npos);
    }
    EXPECT_TRUE(logged);
}

// The scott data set in the dialect, from a server of the test's own.
TEST(ScottDialect, ShowsTheSampleSchemaByName)
{
    // Declared before the server, so it is destroyed after it: the directory given to Start is
    // still there while the server is being shut down.
    TemporaryDirectory dir("varav-scott");
    DialectServer server;
    DialectServer::Options options;
    options.serialization = "JSON";
    options.data = "scott";
    // Start returns the URL of the new server, which goes straight into the client; the fixture's
    // shared server is not involved.
    JsonClient client(server.Start(dir.Path(), options));
    const std::string id = UniqueId("s");
    ASSERT_EQ(200, client.Send("openConnection", {JsonClient::S("connectionId", id)})) << client.Raw();
    ASSERT_EQ(200,
              client.Execute(id, "SELECT EMPNO, ENAME, SAL, HIREDATE FROM SCOTT.EMP WHERE EMPNO = 7369"));
    // A reference into the answer, read in full before the getTables request below replaces it.
    // Here the columns are checked by position, in the order of the SELECT list.
    const rapidjson::Value& columns = client.FirstResult()["signature"]["columns"];
    ASSERT_EQ(4u, columns.Size());
    EXPECT_EQ("SMALLINT", Text(columns[0]["type"], "name"));
    EXPECT_EQ("VARCHAR", Text(columns[1]["type"], "name"));
    EXPECT_EQ("DECIMAL", Text(columns[2]["type"], "name"));
    EXPECT_EQ("DATE", Text(columns[3]["type"], "name"));
    ASSERT_EQ(200, client.Send("getTables",
                               {JsonClient::S("connectionId", id), JsonClient::S("schemaPattern", "SCOTT")}));
    // The count is exact, so the pattern SCOTT has to bring the four tables of the sample schema
    // and leave out the system tables.
    EXPECT_EQ(4u, client.Answer()["firstFrame"]["rows"].Size());
    EXPECT_FALSE(server.RequestLog().empty());
}

} // namespace
