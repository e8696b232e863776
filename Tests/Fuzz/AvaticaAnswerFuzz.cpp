// Any bytes as the body of every answer the protobuf client reads (open, sync, table types,
// prepare, execute, fetch, errors), through the answer checks, the result set's frames and
// the conversion of every cell into values of every column type.
// Invariant: no sanitizer report, no leak, no hang; every step either works or throws an
// ErrorException that names a message.
#include "FuzzInput.h"
#include "Vidovev/CollectingLogger.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/Client/IResult.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Vidovev/POAvaticaProtobufClient.h"
#include "Vidovev/POAvaticaProtobufExecutionContext.h"
#include "Vidovev/POAvaticaProtobufResultSet.h"
#include "VidovevAvaticaCommon.pb.h"
#include "VidovevAvaticaResponses.pb.h"

#include <memory>

using namespace Varav::Vidovev;

namespace
{

// Every request gets the fuzzed body as its answer (an HTTP error status for some).
class EchoClient : public POAvaticaProtobufClient
{
public:
    EchoClient(VidovevSettings& in_settings, Varav::Support::ILogger& in_log, std::string in_body,
               bool in_failing)
        : POAvaticaProtobufClient(in_settings, in_log), m_body(std::move(in_body)), m_failing(in_failing)
    {
    }

    void SendRequest(const char*, uint32_t, std::string& out_response) override
    {
        out_response = m_body;
        if (m_failing)
        {
            throw Varav::Support::ErrorException(Varav::Support::DIAG_GENERAL_ERROR, 101,
                                                 Varav::Support::varav_wstring("POHttpErr"));
        }
    }

    void SendTimedRequest(const char* in_request, uint32_t in_length, std::string& out_response, uint32_t,
                          Varav::Support::DiagState) override
    {
        SendRequest(in_request, in_length, out_response);
    }

private:
    std::string m_body;
    bool m_failing;
};

// Reads every cell of every row, at most a bounded number of rows (a server may answer frame
// after frame for ever).
void ReadAll(Varav::DSI::IResult& in_result, int32_t in_maxSize)
{
    Varav::DSI::IColumns* columns = in_result.GetSelectColumns();
    if (nullptr == columns)
    {
        return;
    }
    for (int row = 0; (row < 2000) && in_result.Move(Varav::DSI::DSI_DIR_NEXT, 0); ++row)
    {
        for (uint16_t i = 0; i < columns->GetColumnCount(); ++i)
        {
            Varav::Support::AutoPtr<Varav::Support::SqlData> data =
                Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
                    columns->GetColumn(i)->GetMetadata());
            VaravFuzz::ValueOrDiagnostic([&]() { in_result.RetrieveData(i, data.Get(), 0, in_maxSize); });
        }
    }
}

// A fetch answer whose frame field holds the bytes as they are.
std::string FetchAnswerAround(const std::string& in_frame)
{
    auto appendLength = [](std::string& io_text, size_t in_length)
    {
        do
        {
            const uint8_t low = static_cast<uint8_t>(in_length & 0x7F);
            in_length >>= 7;
            io_text += static_cast<char>(low | ((0 != in_length) ? 0x80 : 0));
        } while (0 != in_length);
    };
    std::string response = "\x0a";
    appendLength(response, in_frame.size());
    response += in_frame;
    Protobuf::WireMessage wire;
    wire.set_name(std::string(POAvaticaProtobufClient::RESPONSE_NAME_PREFIX) + "FetchResponse");
    wire.set_wrapped_message(response);
    return wire.SerializeAsString();
}

const char* const COLUMN_TYPES[] = {
    "CHAR",     "VARCHAR", "BINARY",    "VARBINARY",    "BOOLEAN",       "TINYINT",
    "SMALLINT", "INTEGER", "BIGINT",    "FLOAT",        "DOUBLE",        "DECIMAL",
    "DATE",     "TIME",    "TIMESTAMP", "UNSIGNED_INT", "UNSIGNED_LONG", "UNSIGNED_TIMESTAMP"};

// A prepared statement whose result has a column of every type.
std::unique_ptr<POAvaticaProtobufExecutionContext> Prepared(VidovevSettings& in_settings,
                                                            Varav::Support::ILogger& in_log,
                                                            POAvaticaProtobufClient& in_client,
                                                            const std::string& in_body)
{
    std::unique_ptr<Protobuf::StatementHandle> handle(new Protobuf::StatementHandle());
    for (const char* type : COLUMN_TYPES)
    {
        Protobuf::ColumnMetaData* column = handle->mutable_signature()->add_columns();
        column->mutable_type()->set_name(type);
        column->set_display_size(static_cast<uint32_t>(in_body.size() % 40));
    }
    std::unique_ptr<POAvaticaProtobufExecutionContext> context(
        new POAvaticaProtobufExecutionContext(in_settings, in_log, in_client));
    context->InitializeMetadata(std::move(handle));
    return context;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VaravFuzz::FuzzInput input(data, size);
    const uint8_t mode = input.Byte();
    const bool failing = (0 != (input.Byte() & 1));
    const int32_t maxSize = static_cast<int32_t>(input.Byte() % 9) - 1;
    const std::string body = input.Rest();
    VidovevSettings settings;
    settings.m_enableDoubleBuffer = (0 != (mode & 0x10));
    settings.m_useUnicodeSqlCharacterTypes = (0 != (mode & 0x20));
    settings.m_host = "127.0.0.1";
    VaravTest::CollectingLogger log(Varav::Support::LOG_OFF);
    EchoClient client(settings, log, body, failing);
    switch (mode % 4)
    {
    case 0:
        VaravFuzz::ValueOrDiagnostic([&]() { client.Connect(); });
        break;
    case 1:
    {
        // Prepare and execute on the fuzzed answers, then read what they gave.
        std::unique_ptr<IExecutionContext> context(client.CreateExecutionContext());
        VaravFuzz::ValueOrDiagnostic(
            [&]()
            {
                std::unique_ptr<Varav::DSI::IResult>(client.Prepare("SELECT 1", *context));
                std::unique_ptr<Varav::DSI::IResult> result(client.Execute(*context, nullptr));
                ReadAll(*result, maxSize);
            });
        break;
    }
    case 2:
    {
        // The body is the first frame of a result of every column type; fetches get it again.
        // Then the body is the frame of every fetch answer, read where its bytes lie.
        auto prepared = [&](POAvaticaProtobufClient& in_client)
        { return Prepared(settings, log, in_client, body); };
        Protobuf::Frame frame;
        if (frame.ParseFromString(body))
        {
            std::unique_ptr<POAvaticaProtobufExecutionContext> context = prepared(client);
            VaravFuzz::ValueOrDiagnostic(
                [&]()
                {
                    std::unique_ptr<Protobuf::Frame> first(new Protobuf::Frame(frame));
                    POAvaticaProtobufResultSet result(std::move(first), *context, client, settings, log);
                    ReadAll(result, maxSize);
                });
        }
        EchoClient fetching(settings, log, FetchAnswerAround(body), failing);
        std::unique_ptr<POAvaticaProtobufExecutionContext> context = prepared(fetching);
        VaravFuzz::ValueOrDiagnostic(
            [&]()
            {
                POAvaticaProtobufResultSet result(std::unique_ptr<Protobuf::Frame>(new Protobuf::Frame()),
                                                  *context, fetching, settings, log);
                ReadAll(result, maxSize);
            });
        break;
    }
    default:
    {
        Protobuf::PrepareResponse response;
        VaravFuzz::ValueOrDiagnostic(
            [&]()
            { POAvaticaProtobufClient::ParseResponse(body, "PrepareRequest", "PrepareResponse", response); });
        // The body as the answer to an execute (its first frame read where it lies, the rest
        // decoded around it once its decoded size is known to fit) and to a catalog request.
        std::unique_ptr<POAvaticaProtobufExecutionContext> context = Prepared(settings, log, client, body);
        VaravFuzz::ValueOrDiagnostic(
            [&]()
            {
                std::unique_ptr<Varav::DSI::IResult> result(client.Execute(*context, nullptr));
                ReadAll(*result, maxSize);
            });
        VaravFuzz::ValueOrDiagnostic(
            [&]()
            {
                std::unique_ptr<Varav::DSI::IResult> result(client.GetSchemasMetadata());
                ReadAll(*result, maxSize);
            });
        break;
    }
    }
    return 0;
}
