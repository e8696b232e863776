// Fetch speed over protocol buffers or JSON: the driver's client and result set reading every
// cell of a generated table, against a raw client that sends the same Avatica requests with
// the same frame size and only decodes each answer's envelope and frame (the protobuf
// messages, or the JSON document). Prints one line per run:
//   mode=<driver|driver-nodb|raw> rows=N frame=F wall_s=... cpu_s=... peak_rss_mib=...
// Usage: FetchBench --url http://127.0.0.1:PORT/ --rows N --frame F --mode MODE [--json]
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
#include "VidovevAvaticaCommon.pb.h"
#include "VidovevAvaticaRequests.pb.h"
#include "VidovevAvaticaResponses.pb.h"

#include <curl/curl.h>
#include <rapidjson/document.h>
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

class QuietLogger : public Varav::Support::ILogger
{
public:
    std::string& GetLocale() override { return m_locale; }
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
    std::string m_locale;
};

struct Options
{
    std::string url;
    uint64_t rows = 1000000;
    int32_t frame = 1000;
    std::string mode = "driver";
    bool setup = false;
    bool json = false;
};

std::string TableName(uint64_t in_rows)
{
    return "BENCH_FETCH_" + std::to_string(in_rows);
}

void Settings(const Options& in_options, VidovevSettings& out_settings)
{
    const size_t colon = in_options.url.rfind(':');
    out_settings.m_host = "127.0.0.1";
    out_settings.m_port = in_options.url.substr(colon + 1, in_options.url.find('/', colon) - colon - 1);
    out_settings.m_rowsFetchPerBlock = in_options.frame;
}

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

uint64_t RunSql(POAvaticaClient& in_client, const std::string& in_sql)
{
    std::unique_ptr<IExecutionContext> context(in_client.CreateExecutionContext());
    std::unique_ptr<Varav::DSI::IResult>(in_client.Prepare(in_sql, *context));
    std::unique_ptr<Varav::DSI::IResult> result(in_client.Execute(*context, 1, {}));
    uint64_t rows = 0;
    while (result->Move(Varav::DSI::DSI_DIR_NEXT, 0))
    {
        ++rows;
    }
    return rows;
}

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
        RunSql(client, "CREATE TABLE " + table +
                           " (ID INTEGER PRIMARY KEY, B BIGINT, D DOUBLE, DEC DECIMAL(18,4), S1 VARCHAR(40), "
                           "S2 VARCHAR(40), DT DATE, TS TIMESTAMP(3), FLAG BOOLEAN, SM SMALLINT)");
    }
    const std::string nulls = "CASE WHEN MOD(I, 100) = 0 THEN NULL ELSE ";
    RunSql(client, "UPSERT INTO " + table + " SELECT I, " + nulls + "CAST(I AS BIGINT) * 1000003 END, " +
                       nulls + "CAST(I AS DOUBLE) / 7 END, " + nulls + "CAST(I AS DECIMAL(18,4)) / 3 END, " +
                       nulls + "'Grüße aus Köln ' || I END, " + nulls + "'текст ½ € ' || I END, " + nulls +
                       "DATEADD('day', MOD(I, 9000), DATE '2000-01-01') END, " + nulls +
                       "DATEADD('second', I, TIMESTAMP '2020-01-01 00:00:00') END, " + nulls +
                       "CASE WHEN MOD(I, 2) = 0 THEN TRUE ELSE FALSE END END, " + nulls +
                       "CAST(MOD(I, 30000) AS SMALLINT) END FROM UNNEST(SEQUENCE_ARRAY(1, " +
                       std::to_string(in_options.rows) + ", 1)) AS G(I)");
}

uint64_t RunDriver(const Options& in_options, bool in_doubleBuffer)
{
    VidovevSettings settings;
    Settings(in_options, settings);
    settings.m_enableDoubleBuffer = in_doubleBuffer;
    QuietLogger log;
    std::unique_ptr<POAvaticaClient> connected = Connect(in_options, settings, log);
    POAvaticaClient& client = *connected;
    std::unique_ptr<IExecutionContext> context(client.CreateExecutionContext());
    std::unique_ptr<Varav::DSI::IResult>(
        client.Prepare("SELECT * FROM " + TableName(in_options.rows), *context));
    std::unique_ptr<Varav::DSI::IResult> result(client.Execute(*context, 1, {}));
    Varav::DSI::IColumns* columns = result->GetSelectColumns();
    std::vector<Varav::Support::AutoPtr<Varav::Support::SqlData>> cells;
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
            result->RetrieveData(i, cells[i].Get(), 0, -1);
        }
        ++rows;
    }
    return rows;
}

size_t Collect(char* in_data, size_t in_size, size_t in_count, void* io_body)
{
    static_cast<std::string*>(io_body)->append(in_data, in_size * in_count);
    return in_size * in_count;
}

// One raw exchange: the wrapped answer of the expected kind.
std::string Post(CURL* in_curl, const std::string& in_url, const google::protobuf::Message& in_request,
                 const std::string& in_name)
{
    Protobuf::WireMessage wire;
    wire.set_name(std::string(POAvaticaProtobufClient::REQUEST_NAME_PREFIX) + in_name);
    in_request.SerializeToString(wire.mutable_wrapped_message());
    const std::string body = wire.SerializeAsString();
    std::string answer;
    curl_easy_setopt(in_curl, CURLOPT_URL, in_url.c_str());
    curl_easy_setopt(in_curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(in_curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(in_curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(in_curl, CURLOPT_WRITEDATA, &answer);
    if (CURLE_OK != curl_easy_perform(in_curl))
    {
        throw std::runtime_error("request failed");
    }
    Protobuf::WireMessage reply;
    if (!reply.ParseFromString(answer))
    {
        throw std::runtime_error("bad answer");
    }
    return reply.wrapped_message();
}

uint64_t RunRaw(const Options& in_options)
{
    CURL* curl = curl_easy_init();
    struct curl_slist* headers =
        curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    const std::string id = POAvaticaClient::GenerateUUID();
    Protobuf::OpenConnectionRequest open;
    open.set_connection_id(id);
    Post(curl, in_options.url, open, "OpenConnectionRequest");
    Protobuf::PrepareRequest prepare;
    prepare.set_connection_id(id);
    prepare.set_sql("SELECT * FROM " + TableName(in_options.rows));
    prepare.set_max_row_count(UINT64_MAX);
    Protobuf::PrepareResponse prepared;
    prepared.ParseFromString(Post(curl, in_options.url, prepare, "PrepareRequest"));
    Protobuf::ExecuteRequest execute;
    *execute.mutable_statementhandle() = prepared.statement();
    execute.mutable_statementhandle()->set_connection_id(id);
    execute.set_max_row_count(static_cast<uint64_t>(in_options.frame));
    execute.set_has_parameter_values(true);
    Protobuf::ExecuteResponse executed;
    executed.ParseFromString(Post(curl, in_options.url, execute, "ExecuteRequest"));
    uint64_t rows = executed.results(0).first_frame().rows_size();
    bool done = executed.results(0).first_frame().done();
    while (!done)
    {
        Protobuf::FetchRequest fetch;
        fetch.set_connection_id(id);
        fetch.set_statement_id(prepared.statement().id());
        fetch.set_offset(rows);
        fetch.set_fetch_max_row_count(static_cast<uint32_t>(in_options.frame));
        Protobuf::FetchResponse fetched;
        fetched.ParseFromString(Post(curl, in_options.url, fetch, "FetchRequest"));
        rows += fetched.frame().rows_size();
        done = fetched.frame().done() || (0 == fetched.frame().rows_size());
    }
    Protobuf::CloseConnectionRequest close;
    close.set_connection_id(id);
    Post(curl, in_options.url, close, "CloseConnectionRequest");
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return rows;
}

// One raw JSON exchange: the parsed answer.
void PostJson(CURL* in_curl, const std::string& in_url, const rapidjson::Value& in_request,
              rapidjson::Document& out_answer)
{
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    in_request.Accept(writer);
    std::string answer;
    curl_easy_setopt(in_curl, CURLOPT_URL, in_url.c_str());
    curl_easy_setopt(in_curl, CURLOPT_POSTFIELDS, text.GetString());
    curl_easy_setopt(in_curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(text.GetSize()));
    curl_easy_setopt(in_curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(in_curl, CURLOPT_WRITEDATA, &answer);
    if (CURLE_OK != curl_easy_perform(in_curl))
    {
        throw std::runtime_error("request failed");
    }
    // A new document per answer, as the driver does: a document's allocator keeps everything.
    rapidjson::Document fresh;
    fresh.Parse(answer.data(), answer.size());
    out_answer.Swap(fresh);
    if (out_answer.HasParseError() || !out_answer.IsObject() || !out_answer.HasMember("response"))
    {
        throw std::runtime_error("bad answer");
    }
}

// The rows of a frame and whether it is the last.
uint64_t FrameRows(const rapidjson::Value& in_frame, bool& out_done)
{
    if (!in_frame.IsObject() || !in_frame.HasMember("rows") || !in_frame["rows"].IsArray())
    {
        throw std::runtime_error("bad frame");
    }
    out_done = in_frame.HasMember("done") && in_frame["done"].IsTrue();
    return in_frame["rows"].Size();
}

uint64_t RunRawJson(const Options& in_options)
{
    CURL* curl = curl_easy_init();
    struct curl_slist* headers =
        curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    const std::string id = POAvaticaClient::GenerateUUID();
    rapidjson::Document request;
    rapidjson::Document answer;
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
    const std::string sql = "SELECT * FROM " + TableName(in_options.rows);
    request.AddMember("sql", rapidjson::StringRef(sql.c_str(), sql.size()), request.GetAllocator());
    request.AddMember("maxRowCount", -1, request.GetAllocator());
    PostJson(curl, in_options.url, request, answer);
    const int32_t statementId = answer["statement"]["id"].GetInt();
    request.SetObject();
    request.AddMember("request", "execute", request.GetAllocator());
    rapidjson::Value handle(rapidjson::kObjectType);
    handle.AddMember("connectionId", rapidjson::StringRef(id.c_str(), id.size()), request.GetAllocator());
    handle.AddMember("id", statementId, request.GetAllocator());
    handle.AddMember("signature", rapidjson::Value(rapidjson::kObjectType), request.GetAllocator());
    request.AddMember("statementHandle", handle, request.GetAllocator());
    request.AddMember("parameterValues", rapidjson::Value(rapidjson::kArrayType), request.GetAllocator());
    request.AddMember("maxRowCount", in_options.frame, request.GetAllocator());
    PostJson(curl, in_options.url, request, answer);
    bool done = false;
    uint64_t rows = FrameRows(answer["results"][0]["firstFrame"], done);
    while (!done)
    {
        start("fetch");
        request.AddMember("statementId", statementId, request.GetAllocator());
        request.AddMember("offset", static_cast<uint64_t>(rows), request.GetAllocator());
        request.AddMember("fetchMaxRowCount", in_options.frame, request.GetAllocator());
        PostJson(curl, in_options.url, request, answer);
        const uint64_t more = FrameRows(answer["frame"], done);
        rows += more;
        done = done || (0 == more);
    }
    start("closeConnection");
    PostJson(curl, in_options.url, request, answer);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return rows;
}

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
            "usage: FetchBench --url URL [--rows N] [--frame F] [--mode driver|driver-nodb|raw] [--setup] "
            "[--json]\n");
        return 2;
    }
    try
    {
        if (options.setup)
        {
            Setup(options);
            return 0;
        }
        const auto start = std::chrono::steady_clock::now();
        uint64_t rows = 0;
        if ("raw" == options.mode)
        {
            rows = options.json ? RunRawJson(options) : RunRaw(options);
        }
        else
        {
            rows = RunDriver(options, "driver-nodb" != options.mode);
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rusage usage = {};
        getrusage(RUSAGE_SELF, &usage);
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
