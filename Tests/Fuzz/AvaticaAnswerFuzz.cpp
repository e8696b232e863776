// Any bytes as the body of every answer the protobuf client reads (open, sync, table types,
// prepare, execute, fetch, errors), through the answer checks, the result set's frames and
// the conversion of every cell into values of every column type, signed and unsigned. With bit
// 0x40 of the first byte, the bytes instead describe a result's frames: the first frame, then
// one fetch answer a byte (rows, done, a frame or none, a lost statement or result, fields of
// known numbers in the wrong wire type), read with and without the fetch thread.
// Invariant: no sanitizer report, no leak, no hang; every step either works or throws an
// ErrorException that names a message, whose parameters hold no control character; the
// decoded-size estimate of the bytes as each answer message is at least what protobuf's
// decoding of them keeps; a described result gives its rows in order and ends only at a
// frame marked done, failing instead where the server lost the statement or the result or
// answered a run of fetches without rows, and failing again when the reader moves on. A cell of
// a frame that decodes is read as a value it holds (an integer or double in the field its
// representation names, or in the one field a cell without one sets; a decimal the number of its
// text or integer, or the double it was sent as; text whole, padded in UTF-16 code units in a
// fixed column; a date or time of text the day and time of day it writes) or refused, never as
// another number; text read whole is UTF-8.
#include "CellInvariants.h"
#include "FuzzInput.h"
#include "Vidovev/CollectingLogger.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/Client/IResult.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Vidovev/POAvaticaProtobufClient.h"
#include "Vidovev/POAvaticaProtobufDecodedSize.h"
#include "Vidovev/POAvaticaProtobufExecutionContext.h"
#include "Vidovev/POAvaticaProtobufResultSet.h"
#include "Vidovev/POAvaticaProtobufRowReader.h"
#include "VidovevAvaticaCommon.pb.h"
#include "VidovevAvaticaResponses.pb.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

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
                          Varav::Support::DiagState, const std::atomic<bool>*) override
    {
        SendRequest(in_request, in_length, out_response);
    }

private:
    std::string m_body;
    bool m_failing;
};

typedef POAvaticaProtobufRowReader RowReader;

// What a cell read whole must be: the row and column it was read at, the value, its column.
typedef std::function<void(int, uint16_t, Varav::Support::SqlData&, Varav::DSI::IColumn&)> CellCheck;

// Reads every cell of every row, at most a bounded number of rows (a server may answer frame
// after frame for ever); each cell read whole goes to the check.
void ReadAll(Varav::DSI::IResult& in_result, int32_t in_maxSize, const CellCheck& in_check = CellCheck())
{
    Varav::DSI::IColumns* columns = in_result.GetSelectColumns();
    if (nullptr == columns)
    {
        return;
    }
    for (int row = 0; (row < 2000) && VaravFuzz::MoveAndCheckFailure(in_result); ++row)
    {
        for (uint16_t i = 0; i < columns->GetColumnCount(); ++i)
        {
            Varav::DSI::IColumn& column = *columns->GetColumn(i);
            Varav::Support::AutoPtr<Varav::Support::SqlData> data =
                Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(column.GetMetadata());
            bool more = true;
            auto read = [&]() { more = in_result.RetrieveData(i, data.Get(), 0, in_maxSize); };
            if (VaravFuzz::ValueOrDiagnostic(read) && !more)
            {
                VaravFuzz::CheckNarrowTextIsUtf8(*data);
                if (in_check)
                {
                    in_check(row, i, *data, column);
                }
            }
        }
    }
}

// The cells of a decoded frame, by row and column, against what was read from them; a frame
// fetched again and again repeats its rows, the rows after any other come from elsewhere.
CellCheck SentCells(const Protobuf::Frame& in_frame, bool in_isRepeated)
{
    return [&in_frame, in_isRepeated](int in_row, uint16_t in_column, Varav::Support::SqlData& in_data,
                                      Varav::DSI::IColumn& in_metadata)
    {
        if ((0 == in_frame.rows_size()) || (!in_isRepeated && (in_row >= in_frame.rows_size())))
        {
            return;
        }
        const Protobuf::Row& row = in_frame.rows(in_row % in_frame.rows_size());
        RowReader::Cell sent;
        sent.kind = RowReader::Cell::CELL_NULL;
        if (in_column < row.value_size())
        {
            RowReader::ReadCell(row.value(in_column), sent);
        }
        VaravFuzz::Require((RowReader::Cell::CELL_NULL == sent.kind) == in_data.IsNull(),
                           "a cell read back is null where the value sent is not, or the other way");
        if (in_data.IsNull())
        {
            return;
        }
        const RowReader::Holder holder = RowReader::HolderOf(sent);
        const std::string text(sent.text, sent.textLength);
        const int16_t sqlType = in_metadata.GetMetadata()->GetSqlType();
        if (VaravFuzz::IsIntegerType(sqlType))
        {
            const std::string read = VaravTest::IntegerCellText(in_data);
            const std::string number = std::to_string(sent.numberValue);
            const bool isSent =
                ((RowReader::HOLDS_NUMBER == holder) && VaravFuzz::IsSameNumber(number, read)) ||
                ((RowReader::HOLDS_DOUBLE == holder) && VaravFuzz::IsSameNumber(sent.doubleValue, read)) ||
                ((RowReader::HOLDS_TEXT == holder) && VaravFuzz::IsSameNumber(text, read));
            VaravFuzz::Require(isSent, "an integer read back is no number sent");
        }
        else if (VaravFuzz::IsDoubleType(sqlType))
        {
            const double read = VaravFuzz::DoubleRead(in_data);
            const bool isSent =
                ((RowReader::HOLDS_NUMBER == holder) && (static_cast<double>(sent.numberValue) == read)) ||
                ((RowReader::HOLDS_DOUBLE == holder) && VaravFuzz::IsSameDouble(sent.doubleValue, read));
            VaravFuzz::Require(isSent, "a double read back is no number sent");
        }
        else if (VaravFuzz::IsTextType(sqlType))
        {
            VaravFuzz::CheckTextRead(in_data, text, in_metadata.GetColumnSize());
        }
        else if (VaravFuzz::IsDateTimeType(sqlType) && (RowReader::HOLDS_TEXT == holder))
        {
            VaravFuzz::CheckDateTimeReadFromText(in_data, text);
        }
        else if ((SQL_DECIMAL == sqlType) && (RowReader::HOLDS_DOUBLE == holder))
        {
            VaravFuzz::CheckDecimalReadFromDouble(in_data, sent.doubleValue);
        }
        else if (SQL_DECIMAL == sqlType)
        {
            VaravFuzz::CheckDecimalRead(in_data,
                                        (RowReader::HOLDS_TEXT == holder) ? text : std::to_string(sent.numberValue));
        }
    };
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

// Inputs name the columns by their place: new types go at the end.
const char* const COLUMN_TYPES[] = {
    "CHAR",     "VARCHAR",          "BINARY",           "VARBINARY",    "BOOLEAN",       "TINYINT",
    "SMALLINT", "INTEGER",          "BIGINT",           "FLOAT",        "DOUBLE",        "DECIMAL",
    "DATE",     "TIME",             "TIMESTAMP",        "UNSIGNED_INT", "UNSIGNED_LONG", "UNSIGNED_TIMESTAMP",
    "UNSIGNED_TINYINT", "UNSIGNED_SMALLINT", "UNSIGNED_DOUBLE"};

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

// What protobuf's decoding of the bytes as each answer message keeps is no more than the
// decoded-size estimate counts for them.
void CheckDecodedSize(const std::string& in_bytes)
{
    const google::protobuf::Descriptor* const TYPES[] = {
        Protobuf::ResultSetResponse::descriptor(),      Protobuf::ExecuteResponse::descriptor(),
        Protobuf::PrepareResponse::descriptor(),        Protobuf::FetchResponse::descriptor(),
        Protobuf::ErrorResponse::descriptor(),          Protobuf::ConnectionSyncResponse::descriptor(),
        Protobuf::OpenConnectionResponse::descriptor(), Protobuf::DatabasePropertyResponse::descriptor(),
        Protobuf::Frame::descriptor(),                  Protobuf::Signature::descriptor(),
    };
    for (const google::protobuf::Descriptor* type : TYPES)
    {
        uint64_t estimate = 0;
        if (!POAvaticaProtobufDecodedSize::Estimate(*type, in_bytes.data(), in_bytes.size(), nullptr, 0,
                                                    UINT64_MAX, estimate))
        {
            continue;
        }
        std::unique_ptr<google::protobuf::Message> decoded(
            google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
        if (decoded->ParseFromString(in_bytes))
        {
            VaravFuzz::Require(decoded->SpaceUsedLong() <= estimate,
                               "an answer's decoding keeps more than its estimate counts");
        }
    }
}

// Answers each request with the next body of its script (from any thread); once the script is
// used up, with a last frame without rows.
class SequenceClient : public POAvaticaProtobufClient
{
public:
    SequenceClient(VidovevSettings& in_settings, Varav::Support::ILogger& in_log,
                   std::deque<std::string> in_bodies)
        : POAvaticaProtobufClient(in_settings, in_log), m_bodies(std::move(in_bodies))
    {
    }

    void SendRequest(const char*, uint32_t, std::string& out_response) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (m_bodies.empty())
        {
            out_response = FetchAnswerAround(std::string("\x10\x01", 2));
            return;
        }
        out_response = m_bodies.front();
        m_bodies.pop_front();
    }

    void SendTimedRequest(const char* in_request, uint32_t in_length, std::string& out_response, uint32_t,
                          Varav::Support::DiagState, const std::atomic<bool>*) override
    {
        SendRequest(in_request, in_length, out_response);
    }

private:
    std::mutex m_mutex;
    std::deque<std::string> m_bodies;
};

std::string Varint(uint64_t in_value)
{
    std::string bytes;
    do
    {
        bytes += static_cast<char>((in_value & 0x7F) | ((in_value > 0x7F) ? 0x80 : 0));
        in_value >>= 7;
    } while (0 != in_value);
    return bytes;
}

std::string Delimited(uint32_t in_number, const std::string& in_bytes)
{
    return Varint((in_number << 3) | 2) + Varint(in_bytes.size()) + in_bytes;
}

// One fetch answer of a described result, from a byte: rows (0 to 3), whether the frame is the
// last, whether there is a frame, the server's lost statement or result, and fields of known
// numbers in the wrong wire type, which protobuf keeps as unknown fields and so change nothing.
struct FetchSpec
{
    explicit FetchSpec(uint8_t in_byte)
        : rows(in_byte & 3), isDone(0 != (in_byte & 4)), hasFrame(0 == (in_byte & 8)),
          isStatementLost(0 != (in_byte & 0x10)), isResultLost(0 != (in_byte & 0x20)),
          hasWrongWireTypes(0 != (in_byte & 0x40))
    {
    }

    std::string Answer(int64_t in_firstValue) const
    {
        std::string frame;
        if (hasWrongWireTypes)
        {
            // Frame.done as a fixed32, Frame.rows as a varint.
            frame += std::string("\x15\x01\x00\x00\x00\x18\x01", 7);
        }
        if (isDone)
        {
            frame += std::string("\x10\x01", 2);
        }
        for (int64_t i = 0; i < rows; ++i)
        {
            Protobuf::Row row;
            row.add_value()->mutable_scalar_value()->set_number_value(in_firstValue + i);
            frame += Delimited(3, row.SerializeAsString());
        }
        std::string response;
        if (hasWrongWireTypes)
        {
            // FetchResponse.frame as a varint, missing_statement and missing_results as texts.
            response += std::string("\x08\x01\x12\x01\x01\x1a\x01\x01", 8);
        }
        if (hasFrame)
        {
            response += Delimited(1, frame);
        }
        if (isStatementLost)
        {
            response += std::string("\x10\x01", 2);
        }
        if (isResultLost)
        {
            response += std::string("\x18\x01", 2);
        }
        Protobuf::WireMessage wire;
        wire.set_name(std::string(POAvaticaProtobufClient::RESPONSE_NAME_PREFIX) + "FetchResponse");
        wire.set_wrapped_message(response);
        return wire.SerializeAsString();
    }

    int64_t rows;
    bool isDone;
    bool hasFrame;
    bool isStatementLost;
    bool isResultLost;
    bool hasWrongWireTypes;
};

// A result of a first frame and fetch answers described by the bytes: what the reader gets is
// what the frames hold up to the first frame marked done, or the failure the answers call for.
void ReadDescribedResult(VaravFuzz::FuzzInput& io_input, bool in_isDoubleBuffered)
{
    const uint8_t first = io_input.Byte();
    std::vector<FetchSpec> specs;
    while ((0 != io_input.Remaining()) && (specs.size() < 16))
    {
        specs.push_back(FetchSpec(io_input.Byte()));
    }
    // The expected rows and end: values count up from 0 across the frames.
    std::vector<int64_t> expected;
    std::string expectedEnd;
    std::deque<std::string> bodies;
    std::unique_ptr<Protobuf::Frame> firstFrame(new Protobuf::Frame());
    firstFrame->set_done(0 != (first & 4));
    for (int64_t i = 0; i < (first & 3); ++i)
    {
        firstFrame->add_rows()->add_value()->mutable_scalar_value()->set_number_value(i);
        expected.push_back(i);
    }
    uint32_t emptyRun = 0;
    bool isEnded = firstFrame->done();
    for (size_t i = 0; !isEnded; ++i)
    {
        const FetchSpec spec = (i < specs.size()) ? specs[i] : FetchSpec(4);
        bodies.push_back(spec.Answer(static_cast<int64_t>(expected.size())));
        isEnded = true;
        if (spec.isStatementLost || spec.isResultLost)
        {
            expectedEnd = spec.isStatementLost ? "POStatementLost" : "POResultLost";
            break;
        }
        const int64_t rows = spec.hasFrame ? spec.rows : 0;
        for (int64_t k = 0; k < rows; ++k)
        {
            expected.push_back(static_cast<int64_t>(expected.size()));
        }
        if (spec.hasFrame && spec.isDone)
        {
            break;
        }
        emptyRun = (0 == rows) ? emptyRun + 1 : 0;
        if (emptyRun >= _POAvaticaBuffer::MAX_EMPTY_FETCHES)
        {
            expectedEnd = "POFetchNoProgress";
            break;
        }
        isEnded = false;
    }
    VidovevSettings settings;
    settings.m_enableDoubleBuffer = in_isDoubleBuffered;
    VaravTest::CollectingLogger log(Varav::Support::LOG_OFF);
    SequenceClient client(settings, log, bodies);
    std::unique_ptr<Protobuf::StatementHandle> handle(new Protobuf::StatementHandle());
    handle->mutable_signature()->add_columns()->mutable_type()->set_name("BIGINT");
    POAvaticaProtobufExecutionContext context(settings, log, client);
    context.InitializeMetadata(std::move(handle));
    POAvaticaProtobufResultSet result(std::move(firstFrame), context, client, settings, log);
    Varav::Support::AutoPtr<Varav::Support::SqlData> cell =
        Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
            result.GetSelectColumns()->GetColumn(0)->GetMetadata());
    std::vector<int64_t> values;
    std::string end;
    try
    {
        while (VaravFuzz::MoveAndCheckFailure(result))
        {
            result.RetrieveData(0, cell.Get(), 0, -1);
            values.push_back(*static_cast<int64_t*>(cell->GetBuffer()));
        }
        // The end stays the end.
        VaravFuzz::Require(!result.Move(Varav::DSI::DSI_DIR_NEXT, 0), "a result moved on past its end");
    }
    catch (const Varav::Support::ErrorException& e)
    {
        end = e.GetMessageKeyOrText().GetAsUTF8();
    }
    VaravFuzz::Require(values == expected, "a described result gave other rows than its frames hold");
    VaravFuzz::Require(end == expectedEnd, "a described result ended otherwise than its answers say");
    result.CloseCursor();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VaravFuzz::FuzzInput input(data, size);
    const uint8_t mode = input.Byte();
    if (0 != (mode & 0x40))
    {
        ReadDescribedResult(input, 0 != (mode & 0x10));
        return 0;
    }
    const bool failing = (0 != (input.Byte() & 1));
    const int32_t maxSize = static_cast<int32_t>(input.Byte() % 9) - 1;
    const std::string body = input.Rest();
    CheckDecodedSize(body);
    VidovevSettings settings;
    settings.m_enableDoubleBuffer = (0 != (mode & 0x10));
    settings.m_useUnicodeSqlCharacterTypes = (0 != (mode & 0x20));
    settings.m_host = "127.0.0.1";
    VaravTest::CollectingLogger log(Varav::Support::LOG_OFF);
    EchoClient client(settings, log, body, failing);
    switch (mode % 4)
    {
    case 0:
        VaravFuzz::ValueOrOneLineDiagnostic([&]() { client.Connect(); });
        break;
    case 1:
    {
        // Prepare and execute on the fuzzed answers, then read what they gave.
        std::unique_ptr<IExecutionContext> context(client.CreateExecutionContext());
        VaravFuzz::ValueOrOneLineDiagnostic(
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
            VaravFuzz::ValueOrOneLineDiagnostic(
                [&]()
                {
                    std::unique_ptr<Protobuf::Frame> first(new Protobuf::Frame(frame));
                    POAvaticaProtobufResultSet result(std::move(first), *context, client, settings, log);
                    ReadAll(result, maxSize, SentCells(frame, false));
                });
        }
        else
        {
            frame.Clear();
        }
        EchoClient fetching(settings, log, FetchAnswerAround(body), failing);
        std::unique_ptr<POAvaticaProtobufExecutionContext> context = prepared(fetching);
        VaravFuzz::ValueOrOneLineDiagnostic(
            [&]()
            {
                POAvaticaProtobufResultSet result(std::unique_ptr<Protobuf::Frame>(new Protobuf::Frame()),
                                                  *context, fetching, settings, log);
                // The rows of a frame that decodes are its cells, fetched again and again.
                ReadAll(result, maxSize, SentCells(frame, true));
            });
        break;
    }
    default:
    {
        Protobuf::PrepareResponse response;
        VaravFuzz::ValueOrOneLineDiagnostic(
            [&]()
            { POAvaticaProtobufClient::ParseResponse(body, "PrepareRequest", "PrepareResponse", response); });
        // The body as the answer to an execute (its first frame read where it lies, the rest
        // decoded around it once its decoded size is known to fit) and to a catalog request.
        std::unique_ptr<POAvaticaProtobufExecutionContext> context = Prepared(settings, log, client, body);
        VaravFuzz::ValueOrOneLineDiagnostic(
            [&]()
            {
                std::unique_ptr<Varav::DSI::IResult> result(client.Execute(*context, nullptr));
                ReadAll(*result, maxSize);
            });
        VaravFuzz::ValueOrOneLineDiagnostic(
            [&]()
            {
                std::unique_ptr<Varav::DSI::IResult> result(
                    client.GetSchemasMetadata(Varav::Vidovev::POCancelFlag()));
                ReadAll(*result, maxSize);
            });
        break;
    }
    }
    return 0;
}
