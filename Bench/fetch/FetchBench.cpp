// Fetch speed over protocol buffers or JSON: the driver's client and result set reading every
// cell of a generated table, against a raw client, the protocol's floor: the same Avatica
// requests in the same order with the same frame size, each answer read whole and dropped,
// only the frame's last-frame flag and row count read from its bytes (a walk over the protobuf
// fields without decoding them, or a SAX pass over the JSON text). Prints one line per run:
//   mode=<driver|driver-nodb|raw> rows=N frame=F wall_s=... cpu_s=... peak_rss_mib=...
// Usage: FetchBench --url http://127.0.0.1:PORT/ --rows N --frame F --mode MODE [--sql TEXT] [--json]
//        FetchBench --url ... --rows N --setup [--json]     (creates the table once)
// --json talks to a server of JSON serialisation (the driver's Calcite 1.5 JSON client).
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/Client/IResult.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Vidovev/IExecutionContext.h"
#include "Vidovev/POAvatica15JSONClient.h"
#include "Vidovev/POAvaticaJSONClient.h"
#include "Vidovev/POAvaticaProtobufClient.h"
#include "Vidovev/POAvaticaProtobufRowCountResult.h"
#include "Vidovev/POAvaticaProtobufWireReader.h"
#include "VidovevAvaticaCommon.pb.h"
#include "VidovevAvaticaRequests.pb.h"
#include "VidovevAvaticaResponses.pb.h"

#include <curl/curl.h>
#include <rapidjson/document.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Varav::Vidovev;

namespace
{

// Handed to the driver's client because it takes a logger by reference. The Log methods have empty
// bodies, so message formatting and output add nothing to the measured times.
class QuietLogger : public Varav::Support::ILogger
{
public:
    std::string& GetLocale() override { return m_locale; }
    // The level is fixed at LOG_OFF, and SetLogLevel ignores its argument, so a run cannot turn
    // logging on halfway.
    Varav::Support::LogLevel GetLogLevel() override { return Varav::Support::LOG_OFF; }
    void SetLocale(const std::string& in_locale) override { m_locale = in_locale; }
    void SetLogLevel(Varav::Support::LogLevel) override {}
    void LogDebug(const char*, const char*, const char*, const char*, ...) override {}
    void LogError(const char*, const char*, const char*, const Varav::Support::ErrorException&) override {}
    void LogError(const char*, const char*, const char*, const char*, ...) override {}
    void LogFatal(const char*, const char*, const char*, const char*, ...) override {}
    void LogFunctionEntrance(const char*, const char*, const char*) override {}
    void LogInfo(const char*, const char*, const char*, const char*, ...) override {}
    void LogTrace(const char*, const char*, const char*, const char*, ...) override {}
    void LogWarning(const char*, const char*, const char*, const char*, ...) override {}

private:
    // Kept as a member because GetLocale hands out a reference, which must stay valid after the
    // call.
    std::string m_locale;
};

// Filled once by main and then only read. The defaults make a bare --url run read a million-row
// table in driver mode with frames of 1000 rows.
struct Options
{
    std::string url;
    // Chooses the table by name and, with --setup, its size. It does not limit a read: with --sql
    // the printed row count is whatever that query returns.
    uint64_t rows = 1000000;
    int32_t frame = 1000;
    std::string mode = "driver";
    std::string sql; // default: SELECT * of the generated table
    bool setup = false;
    bool json = false;
};

// The row count is part of the name, so tables of several sizes can exist side by side, and
// --setup and a later run with the same --rows meet at the same table. For 1000000 the name is
// BENCH_FETCH_1000000.
std::string TableName(uint64_t in_rows)
{
    return "BENCH_FETCH_" + std::to_string(in_rows);
}

// Takes only the port and the frame size from the options. The host is fixed, so the host and path
// of the URL matter to the raw runs alone, which post to the URL as given.
void Settings(const Options& in_options, VidovevSettings& out_settings)
{
    const size_t colon = in_options.url.rfind(':');
    out_settings.m_host = "127.0.0.1";
    out_settings.m_port = in_options.url.substr(colon + 1, in_options.url.find('/', colon) - colon - 1);
    out_settings.m_rowsFetchPerBlock = in_options.frame;
}

// Returns a client that is already connected. Callers declare the settings and the logger before
// the client, so both outlive it; keep that order, as they are passed by reference.
std::unique_ptr<POAvaticaClient> Connect(const Options& in_options, VidovevSettings& in_settings,
                                         Varav::Support::ILogger& in_log)
{
    std::unique_ptr<POAvaticaClient> client;
    if (in_options.json)
    {
        client.reset(new POAvatica15JSONClient(in_settings, in_log));
    }
    else
    {
        client.reset(new POAvaticaProtobufClient(in_settings, in_log));
    }
    client->Connect();
    return client;
}

// Runs one statement to its end and counts the rows by stepping through the result without reading
// a cell. Setup uses the count for its probe and ignores it for CREATE and UPSERT.
uint64_t RunSql(POAvaticaClient& in_client, const std::string& in_sql)
{
    std::unique_ptr<IExecutionContext> context(in_client.CreateExecutionContext());
    // The prepare result is dropped at once. The context is what links the two calls: Prepare
    // receives it and Execute works from it, so both must get the same one.
    std::unique_ptr<Varav::DSI::IResult>(in_client.Prepare(in_sql, *context));
    std::unique_ptr<Varav::DSI::IResult> result(in_client.Execute(*context, 1, {}));
    uint64_t rows = 0;
    while (result->Move(Varav::DSI::DSI_DIR_NEXT, 0))
    {
        ++rows;
    }
    return rows;
}

// Can be run again. It probes for the row with the highest ID: if that is there, the table counts
// as filled and nothing is written. If the table exists without that row, the probe returns 0 and
// the UPSERT runs over the existing table, replacing rows by primary key.
void Setup(const Options& in_options)
{
    VidovevSettings settings;
    Settings(in_options, settings);
    QuietLogger log;
    std::unique_ptr<POAvaticaClient> connected = Connect(in_options, settings, log);
    POAvaticaClient& client = *connected;
    const std::string table = TableName(in_options.rows);
    try
    {
        if (1 == RunSql(client, "SELECT ID FROM " + table + " WHERE ID = " + std::to_string(in_options.rows)))
        {
            return;
        }
    }
    catch (const Varav::Support::ErrorException&)
    {
        // A driver error from the probe is taken to mean that the table is missing. If the cause
        // was something else, the CREATE is likely to fail too, and its exception leaves the
        // handler and reaches main.
        RunSql(client, "CREATE TABLE " + table +
                           " (ID INTEGER PRIMARY KEY, B BIGINT, D DOUBLE, DEC DECIMAL(18,4), S1 VARCHAR(40), "
                           "S2 VARCHAR(40), DT DATE, TS TIMESTAMP(3), FLAG BOOLEAN, SM SMALLINT)");
    }
    // Opens a CASE that each column except ID closes with its own END. Rows whose number is a
    // multiple of 100 are therefore NULL in all nine other columns, 1 row in 100, so the null path
    // is measured as well.
    const std::string nulls = "CASE WHEN MOD(I, 100) = 0 THEN NULL ELSE ";
    // Values follow from the row number, so each setup gives the same data. Row 7 has B = 7000021,
    // D = 1, DT = 2000-01-08, FLAG false and SM = 7. The cast to BIGINT comes before the
    // multiplication because the product passes the 32-bit range from I = 2148 on, and MOD 30000
    // keeps SM below the SMALLINT limit of 32767. The two text columns hold non-ASCII characters,
    // so multi-byte UTF-8 is read too.
    RunSql(client, "UPSERT INTO " + table + " SELECT I, " + nulls + "CAST(I AS BIGINT) * 1000003 END, " +
                       nulls + "CAST(I AS DOUBLE) / 7 END, " + nulls + "CAST(I AS DECIMAL(18,4)) / 3 END, " +
                       nulls + "'Grüße aus Köln ' || I END, " + nulls + "'текст ½ € ' || I END, " + nulls +
                       "DATEADD('day', MOD(I, 9000), DATE '2000-01-01') END, " + nulls +
                       "DATEADD('second', I, TIMESTAMP '2020-01-01 00:00:00') END, " + nulls +
                       "CASE WHEN MOD(I, 2) = 0 THEN TRUE ELSE FALSE END END, " + nulls +
                       "CAST(MOD(I, 30000) AS SMALLINT) END FROM UNNEST(SEQUENCE_ARRAY(1, " +
                       std::to_string(in_options.rows) + ", 1)) AS G(I)");
}

// Measures the driver's whole path: connect, prepare, execute, then move row by row and fetch each
// cell into a typed buffer. Locals are destroyed in reverse order, so the result goes before its
// context and the context before the client.
uint64_t RunDriver(const Options& in_options, bool in_doubleBuffer)
{
    VidovevSettings settings;
    Settings(in_options, settings);
    // Must be set before Connect, which hands the settings to the new client.
    settings.m_enableDoubleBuffer = in_doubleBuffer;
    QuietLogger log;
    std::unique_ptr<POAvaticaClient> connected = Connect(in_options, settings, log);
    POAvaticaClient& client = *connected;
    std::unique_ptr<IExecutionContext> context(client.CreateExecutionContext());
    std::unique_ptr<Varav::DSI::IResult>(
        client.Prepare(in_options.sql, *context));
    std::unique_ptr<Varav::DSI::IResult> result(client.Execute(*context, 1, {}));
    Varav::DSI::IColumns* columns = result->GetSelectColumns();
    std::vector<Varav::Support::AutoPtr<Varav::Support::SqlData>> cells;
    // One buffer per column, created from the column's metadata and in column order, so cells[i]
    // fits column i. They are made once and reused for each row, which keeps their allocation out
    // of the row loop.
    for (uint16_t i = 0; i < columns->GetColumnCount(); ++i)
    {
        cells.push_back(Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
            columns->GetColumn(i)->GetMetadata()));
    }
    uint64_t rows = 0;
    while (result->Move(Varav::DSI::DSI_DIR_NEXT, 0))
    {
        for (uint16_t i = 0; i < cells.size(); ++i)
        {
            // Fetching the cell is the point of the run: Move alone, as in RunSql, would leave out
            // the cost of delivering values to the caller.
            result->RetrieveData(i, cells[i].Get(), 0, -1);
        }
        ++rows;
    }
    return rows;
}

// libcurl's write callback. It may be called many times for one answer, each time with the next
// piece, so it appends. It has to return the full byte count, because libcurl takes any other
// number as an error and aborts the transfer.
size_t Collect(char* in_data, size_t in_size, size_t in_count, void* io_body)
{
    static_cast<std::string*>(io_body)->append(in_data, in_size * in_count);
    return in_size * in_count;
}

// One raw exchange: the whole answer, kept in the caller's string.
void Post(CURL* in_curl, const std::string& in_url, const google::protobuf::Message& in_request,
          const std::string& in_name, std::string& out_answer)
{
    // The envelope carries the request's type name beside its serialised bytes, so in_name must
    // match the type of in_request; nothing here checks that they agree.
    Protobuf::WireMessage wire;
    wire.set_name(std::string(POAvaticaProtobufClient::REQUEST_NAME_PREFIX) + in_name);
    in_request.SerializeToString(wire.mutable_wrapped_message());
    const std::string body = wire.SerializeAsString();
    // Needed because Collect only appends. It also ends the life of pointers that Unwrap or
    // FindField gave into the previous answer.
    out_answer.clear();
    curl_easy_setopt(in_curl, CURLOPT_URL, in_url.c_str());
    // libcurl keeps this pointer and does not copy the data, so body must live until
    // curl_easy_perform returns. The size is set explicitly because serialised protobuf may
    // contain zero bytes.
    curl_easy_setopt(in_curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(in_curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(in_curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(in_curl, CURLOPT_WRITEDATA, &out_answer);
    if (CURLE_OK != curl_easy_perform(in_curl))
    {
        throw std::runtime_error("request failed");
    }
}

// The one length-delimited field of a message with that number (the last one met), or false.
bool FindField(const char* in_data, size_t in_length, uint32_t in_number, const char*& out_data,
               uint32_t& out_length)
{
    // Walks the top level of the message only; nested messages are reached by calling this again
    // on the returned range. The result points into in_data without a copy, and the out parameters
    // stay untouched when nothing matches.
    POAvaticaProtobufWireReader reader(in_data, in_length);
    bool found = false;
    while (reader.Next())
    {
        if ((in_number == reader.GetFieldNumber()) &&
            (POAvaticaProtobufWireReader::WIRE_LENGTH_DELIMITED == reader.GetWireType()))
        {
            out_data = reader.GetData();
            out_length = reader.GetLength();
            found = true;
        }
    }
    // Checked after the loop because Next ends it for damaged input as well as at the regular end.
    // A field found before the damage is not returned.
    if (reader.IsMalformed())
    {
        throw std::runtime_error("bad answer");
    }
    return found;
}

// The wrapped message of an answer.
void Unwrap(const std::string& in_answer, const char*& out_data, uint32_t& out_length)
{
    // Field 2 of the envelope is the wrapped message that Post fills on the request side. The
    // returned range lies inside in_answer and is valid only until the next Post into that string.
    if (!FindField(in_answer.data(), in_answer.size(), 2, out_data, out_length))
    {
        throw std::runtime_error("bad answer");
    }
}

// A frame's row count and last-frame flag, read from its fields without decoding the rows.
uint64_t FrameFacts(const char* in_frame, uint32_t in_length, bool& out_done)
{
    POAvaticaProtobufWireReader reader(in_frame, in_length);
    uint64_t rows = 0;
    // A proto3 writer leaves a false flag off the wire, so a frame without field 2 means that more
    // rows follow.
    out_done = false;
    while (reader.Next())
    {
        if (2 == reader.GetFieldNumber())
        {
            out_done = (0 != reader.GetValue());
        }
        else if (3 == reader.GetFieldNumber())
        {
            // Field 3 is repeated, once for each row, so counting its occurrences counts the rows.
            // Their contents are skipped.
            ++rows;
        }
    }
    if (reader.IsMalformed())
    {
        throw std::runtime_error("bad frame");
    }
    return rows;
}

// Sends open, prepare, execute, fetches and close under one connection id. The single answer
// string is reused throughout, so whatever is needed from an answer has to be taken before the
// next Post.
uint64_t RunRaw(const Options& in_options)
{
    CURL* curl = curl_easy_init();
    struct curl_slist* headers =
        curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
    // libcurl does not copy the list, so it is freed only after the last request.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    const std::string id = POAvaticaClient::GenerateUUID();
    std::string answer;
    const char* wrapped = nullptr;
    uint32_t length = 0;
    Protobuf::OpenConnectionRequest open;
    open.set_connection_id(id);
    Post(curl, in_options.url, open, "OpenConnectionRequest", answer);
    Protobuf::PrepareRequest prepare;
    prepare.set_connection_id(id);
    prepare.set_sql(in_options.sql);
    // The largest unsigned value, whose bits equal the -1 that the JSON run sends in this place.
    prepare.set_max_row_count(UINT64_MAX);
    Post(curl, in_options.url, prepare, "PrepareRequest", answer);
    Unwrap(answer, wrapped, length);
    Protobuf::PrepareResponse prepared;
    // Parsed in full, unlike the frames, because the statement handle is needed later. The parsed
    // message owns its data and survives the next Post.
    if (!prepared.ParseFromArray(wrapped, static_cast<int>(length)))
    {
        throw std::runtime_error("bad prepare answer");
    }
    Protobuf::ExecuteRequest execute;
    *execute.mutable_statementhandle() = prepared.statement();
    // Set after the copy above, which would otherwise overwrite it.
    execute.mutable_statementhandle()->set_connection_id(id);
    execute.set_max_row_count(static_cast<uint64_t>(in_options.frame));
    execute.set_has_parameter_values(true);
    Post(curl, in_options.url, execute, "ExecuteRequest", answer);
    Unwrap(answer, wrapped, length);
    // ExecuteResponse.results (1), ResultSetResponse.first_frame (5).
    const char* result = nullptr;
    uint32_t resultLength = 0;
    const char* frame = nullptr;
    uint32_t frameLength = 0;
    // Starts as true so that an execute answer without a result or a first frame skips the fetch
    // loop and gives 0 rows. When there is a frame, FrameFacts sets the flag from it.
    bool done = true;
    uint64_t rows = 0;
    if (FindField(wrapped, length, 1, result, resultLength) && FindField(result, resultLength, 5, frame, frameLength))
    {
        rows = FrameFacts(frame, frameLength, done);
    }
    Protobuf::FetchRequest fetch;
    fetch.set_connection_id(id);
    fetch.set_statement_id(prepared.statement().id());
    fetch.set_fetch_max_row_count(static_cast<uint32_t>(in_options.frame));
    while (!done)
    {
        // The offset is the number of rows received so far. With 2500 rows and full frames of
        // 1000, execute brings rows 0 to 999, and the fetches at offsets 1000 and 2000 bring 1000
        // and 500.
        fetch.set_offset(rows);
        Post(curl, in_options.url, fetch, "FetchRequest", answer);
        Unwrap(answer, wrapped, length);
        uint64_t more = 0;
        // Assumed until a frame says otherwise, so a fetch answer without a frame ends the loop.
        done = true;
        if (FindField(wrapped, length, 1, frame, frameLength))
        {
            more = FrameFacts(frame, frameLength, done);
        }
        rows += more;
        // An empty frame ends the loop even without the last-frame flag: the offset would not
        // move, and the same request would be sent forever.
        done = done || (0 == more);
    }
    Protobuf::CloseConnectionRequest close;
    close.set_connection_id(id);
    Post(curl, in_options.url, close, "CloseConnectionRequest", answer);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return rows;
}

// The facts of a JSON answer that the floor reads: a frame's row count and last-frame flag,
// found in one SAX pass without building a document.
class FrameFactsHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, FrameFactsHandler>
{
public:
    // Only remembers which key came last. The value that follows consumes the mark, either in
    // StartArray, in Bool or by clearing it in Default.
    bool Key(const char* in_key, rapidjson::SizeType in_length, bool)
    {
        const std::string key(in_key, in_length);
        m_nextIsRows = ("rows" == key);
        m_nextIsDone = ("done" == key);
        return true;
    }
    bool Bool(bool in_value)
    {
        if (m_nextIsDone)
        {
            done = in_value;
        }
        return Default();
    }
    // Counts the arrays that lie directly inside the rows array. For "rows":[[1,"a"],[2,"b"]]
    // outside other arrays, the outer one sets m_rowsDepth to 1 and the two inner ones open at
    // depth 2, giving 2 rows. An array within a row opens at depth 3 and is not counted.
    bool StartArray()
    {
        ++m_depth;
        if (m_nextIsRows)
        {
            m_rowsDepth = m_depth;
            m_nextIsRows = false;
        }
        else if ((0 != m_rowsDepth) && (m_depth == m_rowsDepth + 1))
        {
            ++rows;
        }
        return true;
    }
    bool EndArray(rapidjson::SizeType)
    {
        // Compared before the depth is lowered, so that it is the closing of the rows array itself
        // that ends the counting. Arrays that come after it are then ignored.
        if (m_depth == m_rowsDepth)
        {
            m_rowsDepth = 0;
        }
        --m_depth;
        return Default();
    }
    bool StartObject() { return Default(); }
    bool EndObject(rapidjson::SizeType) { return Default(); }
    // The base class sends the events not overridden here, such as strings, numbers and nulls, to
    // this method. Clearing both marks limits a key to its own value; returning true lets the
    // parser go on.
    bool Default()
    {
        m_nextIsRows = false;
        m_nextIsDone = false;
        return true;
    }

    uint64_t rows = 0;
    // Stays false when the answer has no such key, and RunRawJson then goes on fetching until a
    // frame is empty.
    bool done = false;

private:
    // Counts open arrays only, not objects, so the objects wrapped around a frame do not shift the
    // row level.
    int m_depth = 0;
    // Depth of the open rows array. 0 means none is open, which cannot clash with a real depth, as
    // those start at 1.
    int m_rowsDepth = 0;
    bool m_nextIsRows = false;
    bool m_nextIsDone = false;
};

// One raw JSON exchange: the whole answer, kept in the caller's string.
void PostJson(CURL* in_curl, const std::string& in_url, const rapidjson::Value& in_request,
              std::string& out_answer)
{
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    in_request.Accept(writer);
    out_answer.clear();
    curl_easy_setopt(in_curl, CURLOPT_URL, in_url.c_str());
    // Not copied by libcurl, so the buffer must stay alive and unchanged until curl_easy_perform
    // returns.
    curl_easy_setopt(in_curl, CURLOPT_POSTFIELDS, text.GetString());
    curl_easy_setopt(in_curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(text.GetSize()));
    curl_easy_setopt(in_curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(in_curl, CURLOPT_WRITEDATA, &out_answer);
    if (CURLE_OK != curl_easy_perform(in_curl))
    {
        throw std::runtime_error("request failed");
    }
}

// A small answer as a document (the prepare answer's statement id).
void ParseJson(const std::string& in_answer, rapidjson::Document& out_answer)
{
    out_answer.Parse(in_answer.data(), in_answer.size());
    // The order matters: HasMember may be called only on an object, and the earlier tests keep it
    // from running on anything else.
    if (out_answer.HasParseError() || !out_answer.IsObject() || !out_answer.HasMember("response"))
    {
        throw std::runtime_error("bad answer");
    }
}

// The rows of the answer's frame and whether it is the last.
uint64_t FrameRows(const std::string& in_answer, bool& out_done)
{
    // A new handler for each answer, so the counts and the flag belong to this frame alone. The
    // stream stops at a zero byte, which c_str supplies.
    FrameFactsHandler handler;
    rapidjson::Reader reader;
    rapidjson::StringStream stream(in_answer.c_str());
    if (reader.Parse(stream, handler).IsError())
    {
        throw std::runtime_error("bad answer");
    }
    out_done = handler.done;
    return handler.rows;
}

// The JSON counterpart of RunRaw, with the same order of requests and the same rules for stopping.
uint64_t RunRawJson(const Options& in_options)
{
    CURL* curl = curl_easy_init();
    struct curl_slist* headers =
        curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    const std::string id = POAvaticaClient::GenerateUUID();
    rapidjson::Document request;
    rapidjson::Document prepared;
    std::string answer;
    // SetObject drops the members of the previous request, so one document serves them all.
    // StringRef stores only a pointer, so the id and the kind must outlive the request; the id is
    // a local of the function and the kinds are literals.
    auto start = [&](const char* in_kind)
    {
        request.SetObject();
        request.AddMember("request", rapidjson::StringRef(in_kind), request.GetAllocator());
        request.AddMember("connectionId", rapidjson::StringRef(id.c_str(), id.size()),
                          request.GetAllocator());
    };
    start("openConnection");
    request.AddMember("info", rapidjson::Value(rapidjson::kObjectType), request.GetAllocator());
    PostJson(curl, in_options.url, request, answer);
    start("prepare");
    const std::string& sql = in_options.sql;
    request.AddMember("sql", rapidjson::StringRef(sql.c_str(), sql.size()), request.GetAllocator());
    request.AddMember("maxRowCount", -1, request.GetAllocator());
    PostJson(curl, in_options.url, request, answer);
    ParseJson(answer, prepared);
    // Read out as a number because the fetches need it again and again, while the answer string is
    // overwritten by the next exchange.
    const int32_t statementId = prepared["statement"]["id"].GetInt();
    // Built without the start helper because the connection id of this request sits inside the
    // statement handle instead of at the top level.
    request.SetObject();
    request.AddMember("request", "execute", request.GetAllocator());
    rapidjson::Value handle(rapidjson::kObjectType);
    handle.AddMember("connectionId", rapidjson::StringRef(id.c_str(), id.size()), request.GetAllocator());
    handle.AddMember("id", statementId, request.GetAllocator());
    handle.AddMember("signature", rapidjson::Value(rapidjson::kObjectType), request.GetAllocator());
    // AddMember moves the handle into the request and leaves the local one null, so it has to be
    // complete by now.
    request.AddMember("statementHandle", handle, request.GetAllocator());
    request.AddMember("parameterValues", rapidjson::Value(rapidjson::kArrayType), request.GetAllocator());
    request.AddMember("maxRowCount", in_options.frame, request.GetAllocator());
    PostJson(curl, in_options.url, request, answer);
    bool done = false;
    // An execute answer with neither rows nor a set flag leads to one fetch at offset 0, and an
    // empty frame there ends the run.
    uint64_t rows = FrameRows(answer, done);
    while (!done)
    {
        start("fetch");
        request.AddMember("statementId", statementId, request.GetAllocator());
        request.AddMember("offset", static_cast<uint64_t>(rows), request.GetAllocator());
        request.AddMember("fetchMaxRowCount", in_options.frame, request.GetAllocator());
        PostJson(curl, in_options.url, request, answer);
        const uint64_t more = FrameRows(answer, done);
        rows += more;
        // Stops on an empty frame as well as on the flag, since an offset that does not advance
        // would repeat the same request.
        done = done || (0 == more);
    }
    start("closeConnection");
    PostJson(curl, in_options.url, request, answer);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return rows;
}

// Joins whole seconds and microseconds: 2 s and 500000 us give 2.5.
double Seconds(const timeval& in_time)
{
    return static_cast<double>(in_time.tv_sec) + static_cast<double>(in_time.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // Looked up for each argument, but only options that take a value step over it with ++i.
        // For the last argument it is empty, so a trailing --url ends in the usage text.
        const std::string value = (i + 1 < argc) ? argv[i + 1] : "";
        if ("--url" == arg)
        {
            options.url = value;
            ++i;
        }
        else if ("--rows" == arg)
        {
            options.rows = std::stoull(value);
            ++i;
        }
        else if ("--frame" == arg)
        {
            options.frame = std::stoi(value);
            ++i;
        }
        else if ("--mode" == arg)
        {
            options.mode = value;
            ++i;
        }
        else if ("--sql" == arg)
        {
            options.sql = value;
            ++i;
        }
        else if ("--setup" == arg)
        {
            options.setup = true;
        }
        else if ("--json" == arg)
        {
            options.json = true;
        }
        else
        {
            std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (options.url.empty())
    {
        std::fprintf(
            stderr,
            "usage: FetchBench --url URL [--rows N] [--frame F] [--mode driver|driver-nodb|raw] [--sql TEXT] "
            "[--setup] [--json]\n");
        return 2;
    }
    // Done after the loop because --rows may follow other options, and the table name depends on
    // its final value.
    if (options.sql.empty())
    {
        options.sql = "SELECT * FROM " + TableName(options.rows);
    }
    try
    {
        // Setup returns before the clock starts and prints no result line.
        if (options.setup)
        {
            Setup(options);
            return 0;
        }
        // The time covers the whole run, from connecting to closing, and not just the row loop.
        // The driver's teardown counts too, since its objects are destroyed before RunDriver
        // returns.
        const auto start = std::chrono::steady_clock::now();
        uint64_t rows = 0;
        if ("raw" == options.mode)
        {
            rows = options.json ? RunRawJson(options) : RunRaw(options);
        }
        else
        {
            // Only driver-nodb turns the double buffer off.
            rows = RunDriver(options, "driver-nodb" != options.mode);
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rusage usage = {};
        // These figures are for the whole process and all its threads, so cpu_s can exceed wall_s.
        // Peak memory never falls again, so modes can be compared only when each runs in its own
        // process, as it does here.
        getrusage(RUSAGE_SELF, &usage);
        // Linux reports ru_maxrss in KiB, so dividing by 1024 gives MiB: 51200 prints as 50.0.
        std::printf("mode=%s rows=%llu frame=%d wall_s=%.3f cpu_s=%.3f peak_rss_mib=%.1f\n",
                    options.mode.c_str(), static_cast<unsigned long long>(rows), options.frame, wall,
                    Seconds(usage.ru_utime) + Seconds(usage.ru_stime),
                    static_cast<double>(usage.ru_maxrss) / 1024.0);
    }
    catch (const Varav::Support::ErrorException& e)
    {
        std::fprintf(stderr, "error: %s\n", e.ToString().GetAsUTF8().c_str());
        return 1;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
