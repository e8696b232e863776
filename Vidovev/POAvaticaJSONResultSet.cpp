#include "Vidovev/POAvaticaJSONResultSet.h"

#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/Client/IColumn.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Vidovev/IPOClient.h"
#include "Vidovev/POAvaticaCellDateTime.h"
#include "Vidovev/POAvaticaCellValue.h"
#include "Vidovev/POAvaticaJSONExecutionContext.h"
#include "Vidovev/POAvaticaJSONResultSetUtils.h"
#include "Vidovev/RESTAction.h"

#include <sql.h>
#include <sqlext.h>

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

using Varav::Support::ErrorException;
using Varav::Support::SqlData;
using Varav::Support::varav_wstring;

namespace Varav
{
namespace Vidovev
{

namespace
{

const char* const VIDOVEV_NAMESPACE = "Varav::Vidovev";
const char* const CLASS_NAME = "POAvaticaJSONResultSet";

typedef POAvaticaJSONResultSetUtils Utils;

// The value of each character of the standard base64 alphabet; 0xFF for every other byte.
struct Base64Table
{
    unsigned char values[256];

    Base64Table()
    {
        memset(values, 0xFF, sizeof(values));
        const char* const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (unsigned char i = 0; i < 64; ++i)
        {
            values[static_cast<unsigned char>(alphabet[i])] = i;
        }
    }
};

const Base64Table DECODE_TABLE;

// The double-buffer thread's request: one fetch from the position of the rows it has received.
int32_t fetchData(void* /* in_handle */, void* in_userData, void* in_buffer)
{
    return static_cast<POAvaticaJSONResultSet*>(in_userData)->FillBuffer(in_buffer);
}

bool IsEqualCI(const rapidjson::Value& in_value, const char* in_text)
{
    return in_value.IsString() && (strlen(in_text) == in_value.GetStringLength()) &&
           (0 == strncasecmp(in_value.GetString(), in_text, in_value.GetStringLength()));
}

[[noreturn]] void ThrowError(Support::DiagState in_state, const char* in_key,
                             std::vector<std::string> in_params)
{
    std::vector<varav_wstring> params;
    for (const std::string& param : in_params)
    {
        params.push_back(varav_wstring(param));
    }
    throw ErrorException(in_state, 101, varav_wstring(in_key), params);
}

// Whether a string cell names one of the doubles JSON has no number for.
bool IsSpecialDouble(const rapidjson::Value& in_value)
{
    double value = 0;
    return in_value.IsString() &&
           POAvaticaCellValue::ReadSpecialDouble(in_value.GetString(), in_value.GetStringLength(), value);
}

// The rows of the frame an answer carries, or null when it carries none; the lookup of
// ParseCurrentFrame without its checks, for a second reading of an answer already checked.
const rapidjson::Value* RowsOf(const rapidjson::Document& in_document)
{
    const rapidjson::Value* frame = POAvaticaJSONResultSetUtils::GetFrame(in_document);
    const rapidjson::Value* rows = nullptr;
    if ((nullptr == frame) || !POAvaticaJSONResultSetUtils::GetMemberElementValue(*frame, "rows", &rows) ||
        !rows->IsArray())
    {
        return nullptr;
    }
    return rows;
}

// The bits of an integer cell; doubles have none.
bool IntegerBits(const rapidjson::Value& in_value, uint64_t& out_bits)
{
    if (in_value.IsInt64())
    {
        out_bits = static_cast<uint64_t>(in_value.GetInt64());
        return true;
    }
    if (in_value.IsUint64())
    {
        out_bits = in_value.GetUint64();
        return true;
    }
    return false;
}

bool IsSupportedType(int16_t in_sqlType)
{
    switch (in_sqlType)
    {
    case SQL_WLONGVARCHAR:
    case SQL_WVARCHAR:
    case SQL_WCHAR:
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_BIGINT:
    case SQL_VARBINARY:
    case SQL_BINARY:
    case SQL_LONGVARCHAR:
    case SQL_CHAR:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
    case SQL_VARCHAR:
        return true;
    default:
        return false;
    }
}

// Whether a value has the JSON form a column of the type takes.
bool HasFormOf(int16_t in_sqlType, const rapidjson::Value& in_value)
{
    switch (in_sqlType)
    {
    case SQL_WLONGVARCHAR:
    case SQL_WVARCHAR:
    case SQL_WCHAR:
    case SQL_VARBINARY:
    case SQL_BINARY:
    case SQL_LONGVARCHAR:
    case SQL_CHAR:
    case SQL_VARCHAR:
        return in_value.IsString();
    case SQL_BIT:
        return in_value.IsBool();
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
        return in_value.IsInt();
    case SQL_BIGINT:
        return in_value.IsInt64();
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
        // Days or milliseconds, or the text of a value the server does not count.
        return in_value.IsInt64() || in_value.IsString();
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return in_value.IsNumber() || IsSpecialDouble(in_value);
    default:
        return in_value.IsNumber();
    }
}

// What RetrieveData can read: the frame check's forms, with any number for the integer columns
// (a number their type cannot hold fails the cell), integers of any width for the date and
// time columns (checked against the dates the driver holds) and text for decimals.
bool CanRetrieve(int16_t in_sqlType, const rapidjson::Value& in_value)
{
    switch (in_sqlType)
    {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        return in_value.IsNumber();
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
        return in_value.IsInt64() || in_value.IsUint64() || in_value.IsString();
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        return in_value.IsNumber() || in_value.IsString();
    default:
        return HasFormOf(in_sqlType, in_value);
    }
}

[[noreturn]] void ThrowUnknownType(int16_t in_sqlType)
{
    ThrowError(Support::DIAG_GENERAL_ERROR, "POUnknownType", {"SQL", std::to_string(in_sqlType)});
}

} // namespace

POAvaticaJSONResultSet::POAvaticaJSONResultSet(const std::string& in_response,
                                               std::unique_ptr<POAvaticaJSONExecutionContext> in_context,
                                               IPOClient& in_client, VidovevSettings& in_settings,
                                               Support::ILogger& in_log)
    : m_settings(in_settings), m_rowCount(0), m_currentRow(0), m_offset(0),
      m_ownedContext(std::move(in_context)), m_context(m_ownedContext.get()), m_client(in_client),
      m_doubleBuffer(nullptr), m_currentBuffer(nullptr), m_nextFetchOffset(0), m_emptyFetchRun(0),
      m_fetchThreadAtEnd(false), m_log(in_log), m_rows(nullptr), m_isStarted(false), m_isEndReached(false),
      m_isDone(false), m_isCatalogResult(true), m_exactRows(nullptr), m_isExactParsed(false)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, CLASS_NAME);
    }
    Initialize(in_response);
}

POAvaticaJSONResultSet::POAvaticaJSONResultSet(const std::string& in_response,
                                               POAvaticaJSONExecutionContext& in_context,
                                               IPOClient& in_client, VidovevSettings& in_settings,
                                               Support::ILogger& in_log)
    : m_settings(in_settings), m_rowCount(0), m_currentRow(0), m_offset(0), m_context(&in_context),
      m_client(in_client), m_doubleBuffer(nullptr), m_currentBuffer(nullptr), m_nextFetchOffset(0),
      m_emptyFetchRun(0), m_fetchThreadAtEnd(false), m_log(in_log), m_rows(nullptr), m_isStarted(false),
      m_isEndReached(false), m_isDone(false), m_isCatalogResult(false), m_exactRows(nullptr),
      m_isExactParsed(false)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, CLASS_NAME);
    }
    Initialize(in_response);
}

POAvaticaJSONResultSet::~POAvaticaJSONResultSet()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "~POAvaticaJSONResultSet");
    }
    StopDoubleBuffer();
}

void POAvaticaJSONResultSet::Initialize(const std::string& in_response)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "Initialize");
    }
    Utils::Parse(in_response, m_document);
    m_frameText = in_response;
    if (!m_document.IsObject())
    {
        ThrowError(Support::DIAG_GENERAL_ERROR, "POAvaticaMissingResponseJSONObjectError",
                   {RESTAction::PrintableAnswer(in_response)});
    }
    const rapidjson::Value* response = nullptr;
    Utils::GetMemberElementValueRequired(m_document, "response", &response);
    if (response->IsNull())
    {
        ThrowError(Support::DIAG_GENERAL_ERROR, "POMissingJSONResponseMemberError",
                   {"response", RESTAction::PrintableAnswer(in_response)});
    }
    if (IsEqualCI(*response, "resultSet") || IsEqualCI(*response, "fetch") ||
        IsEqualCI(*response, "executeResults"))
    {
        ParseCurrentFrame();
    }
    // The first frame starts the result: the next one starts after its rows.
    m_nextFetchOffset = m_rowCount;
}

void POAvaticaJSONResultSet::ParseCurrentFrame()
{
    m_rows = nullptr;
    m_rowCount = 0;
    m_exactRows = nullptr;
    m_isExactParsed = false;
    Utils::ThrowIfResultLost(m_document);
    const rapidjson::Value* response = nullptr;
    Utils::GetMemberElementValueRequired(m_document, "response", &response);
    const rapidjson::Value* frame = nullptr;
    if (IsEqualCI(*response, "resultSet"))
    {
        Utils::GetMemberElementValueRequired(m_document, "firstFrame", &frame);
    }
    else if (IsEqualCI(*response, "fetch"))
    {
        Utils::GetMemberElementValueRequired(m_document, "frame", &frame);
    }
    else if (IsEqualCI(*response, "executeResults"))
    {
        const rapidjson::Value* results = nullptr;
        Utils::GetMemberElementValueRequired(m_document, "results", &results);
        if (!results->IsArray() || (1 != results->Size()))
        {
            ThrowError(Support::DIAG_GENERAL_ERROR, "ParseCurrentFrameError", {});
        }
        const rapidjson::Value& element = (*results)[0];
        Utils::GetMemberElementValueRequired(element, "firstFrame", &frame);
        int32_t statementId = m_context->GetStatementId();
        Utils::GetInt32ElementValue(element, "statementId", statementId);
        if (statementId != m_context->GetStatementId())
        {
            ThrowError(Support::DIAG_GENERAL_ERROR, "POWrongStmtIDError",
                       {std::to_string(m_context->GetStatementId()), std::to_string(statementId)});
        }
        const rapidjson::Value* signature = nullptr;
        if (!m_isCatalogResult && Utils::GetMemberElementValue(element, "signature", &signature))
        {
            // The rows are the server's as it describes them now: a table made again since the
            // prepare has other columns, which the statement's are from now on.
            m_context->AdoptResultColumns(*signature);
        }
    }
    else
    {
        ThrowError(Support::DIAG_GENERAL_ERROR, "ParseCurrentFrameError", {});
    }
    // A frame that does not say it is the last is not.
    m_isDone = false;
    Utils::GetBooleanElementValue(*frame, "done", m_isDone);
    Utils::GetInt32ElementValue(*frame, "offset", m_offset);
    const rapidjson::Value* rows = nullptr;
    if (Utils::GetMemberElementValue(*frame, "rows", &rows) && rows->IsArray())
    {
        m_rows = rows;
        m_rowCount = rows->Size();
    }
    if (m_settings.m_isCalcite13 && !m_isCatalogResult)
    {
        CheckResultSet();
    }
}

bool POAvaticaJSONResultSet::HasRowCount()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "HasRowCount");
    }
    return false;
}

uint64_t POAvaticaJSONResultSet::GetRowCount()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "GetRowCount");
    }
    return UINT64_MAX;
}

DSI::IColumns* POAvaticaJSONResultSet::GetSelectColumns()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "GetSelectColumns");
    }
    return m_context->GetColumnMetadata();
}

uint16_t POAvaticaJSONResultSet::GetColumnIndex(const std::string& in_name) const
{
    return static_cast<DSI::DSIResultSetColumns*>(m_context->GetColumnMetadata())
        ->GetColumnIndex(in_name.c_str());
}

void POAvaticaJSONResultSet::DoCloseCursor()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "DoCloseCursor");
    }
    StopDoubleBuffer();
}

bool POAvaticaJSONResultSet::MoveToNextRow()
{
    if (m_failure)
    {
        throw ErrorException(*m_failure);
    }
    if (!m_isStarted)
    {
        m_isStarted = true;
        m_isEndReached = false;
        if (m_settings.m_enableDoubleBuffer && !m_isCatalogResult && !m_isDone)
        {
            StartDoubleBuffer();
        }
    }
    else if (m_isEndReached)
    {
        return false;
    }
    else
    {
        ++m_currentRow;
    }
    if (m_currentRow < m_rowCount)
    {
        return true;
    }
    // Frames follow until one has rows or is the last: a frame without rows that is not the
    // last ends nothing (a run of them fails, counted where they are fetched).
    try
    {
        while (!m_isDone)
        {
            if (TakeFetchedFrame())
            {
                return true;
            }
        }
    }
    catch (const ErrorException& e)
    {
        m_failure.reset(new ErrorException(e));
        throw;
    }
    m_isEndReached = true;
    return false;
}

bool POAvaticaJSONResultSet::TakeFetchedFrame()
{
    POAvaticaJSONFetchBuffer* buffer = &m_bufferA;
    if (nullptr != m_doubleBuffer)
    {
        if (nullptr != m_currentBuffer)
        {
            DriverSupport::DBMAllowBufferToBePopulated(m_doubleBuffer, m_currentBuffer);
            m_currentBuffer = nullptr;
        }
        buffer = static_cast<POAvaticaJSONFetchBuffer*>(DriverSupport::DBMGetNextBuffer(m_doubleBuffer));
        if (nullptr == buffer)
        {
            if (m_log.GetLogLevel() > Support::LOG_INFO)
            {
                m_log.LogDebug(VIDOVEV_NAMESPACE, CLASS_NAME, "MoveToNextRow",
                               "Unexpected behavior while using double-buffer manager: %s",
                               "NULL returned from DBMGetNextBuffer().");
            }
            m_isDone = true;
            const ErrorException* error = DriverSupport::DBMGetError(m_doubleBuffer);
            if (nullptr != error)
            {
                m_isEndReached = true;
                throw ErrorException(*error);
            }
            return false;
        }
        m_currentBuffer = buffer;
    }
    else
    {
        FetchInto(m_bufferA);
    }
    // Whatever the new frame holds, the old one is gone: a failure below ends the result.
    m_currentRow = 0;
    m_rowCount = 0;
    m_rows = nullptr;
    m_isEndReached = true;
    if (nullptr != buffer->GetError())
    {
        const ErrorException error(*buffer->GetError());
        buffer->ClearError();
        throw error;
    }
    m_isEndReached = false;
    try
    {
        // The answer was parsed by the thread that fetched it; the frame read before goes with
        // the document given back.
        m_document.Swap(buffer->GetDocument());
        rapidjson::Document().Swap(buffer->GetDocument());
        // Kept for the exact digits of decimals; the buffer is filled afresh by the next fetch.
        m_frameText = std::move(buffer->m_response);
        buffer->m_response.clear();
        ParseCurrentFrame();
    }
    catch (...)
    {
        m_isEndReached = true;
        m_rows = nullptr;
        m_rowCount = 0;
        throw;
    }
    return 0 != m_rowCount;
}

void POAvaticaJSONResultSet::FetchInto(POAvaticaJSONFetchBuffer& io_buffer)
{
    m_client.Fetch(*m_context, m_nextFetchOffset, io_buffer);
    io_buffer.Index();
    m_nextFetchOffset += io_buffer.GetRowCount();
    if (io_buffer.CountEmptyFetch(!io_buffer.IsDone() && (0 == io_buffer.GetRowCount()), m_emptyFetchRun))
    {
        m_client.LoseConnection();
    }
}

int32_t POAvaticaJSONResultSet::FillBuffer(void* io_buffer)
{
    if (m_fetchThreadAtEnd.load())
    {
        return 0;
    }
    POAvaticaJSONFetchBuffer& buffer = *static_cast<POAvaticaJSONFetchBuffer*>(io_buffer);
    FetchInto(buffer);
    // Nothing follows a failure or the last frame: the reader stops there.
    if ((nullptr != buffer.GetError()) || buffer.IsDone())
    {
        m_fetchThreadAtEnd = true;
    }
    return 1;
}

void POAvaticaJSONResultSet::StartDoubleBuffer()
{
    m_fetchThreadAtEnd = false;
    m_doubleBuffer = DriverSupport::DBMCreate();
    DriverSupport::DBMAllowBufferToBePopulated(m_doubleBuffer, &m_bufferA);
    DriverSupport::DBMAllowBufferToBePopulated(m_doubleBuffer, &m_bufferB);
    DriverSupport::DBMSetRequestBufferCallback(m_doubleBuffer, fetchData);
    DriverSupport::DBMSetUserData(m_doubleBuffer, this);
    DriverSupport::DBMBegin(m_doubleBuffer);
}

void POAvaticaJSONResultSet::StopDoubleBuffer()
{
    if (nullptr != m_doubleBuffer)
    {
        if (DriverSupport::DBMIsStillRunning(m_doubleBuffer))
        {
            DriverSupport::DBMStop(m_doubleBuffer);
        }
        DriverSupport::DBMJoin(m_doubleBuffer);
        DriverSupport::DBMDestroy(m_doubleBuffer);
        m_doubleBuffer = nullptr;
        m_currentBuffer = nullptr;
    }
}

bool POAvaticaJSONResultSet::DecodeBase64(const char* in_text, size_t in_length,
                                          std::vector<unsigned char>& out_bytes)
{
    // Padding may only close the text: strip it first, then every character must be in the
    // alphabet and the last group must carry at least one whole byte.
    size_t length = in_length;
    size_t padding = 0;
    while ((length > 0) && ('=' == in_text[length - 1]) && (padding < 2))
    {
        --length;
        ++padding;
    }
    if ((0 != padding) && (0 != ((length + padding) % 4)))
    {
        return false;
    }
    if (1 == (length % 4))
    {
        return false;
    }
    out_bytes.clear();
    out_bytes.reserve((length / 4) * 3 + 2);
    uint32_t accumulator = 0;
    int bits = 0;
    for (size_t i = 0; i < length; ++i)
    {
        const unsigned char value = DECODE_TABLE.values[static_cast<unsigned char>(in_text[i])];
        if (0xFF == value)
        {
            return false;
        }
        accumulator = (accumulator << 6) | value;
        bits += 6;
        if (bits >= 8)
        {
            bits -= 8;
            out_bytes.push_back(static_cast<unsigned char>((accumulator >> bits) & 0xFF));
        }
    }
    // The bits left over from a short last group must be zero in canonical text.
    return 0 == (accumulator & ((1u << bits) - 1));
}

bool POAvaticaJSONResultSet::RetrieveData(uint16_t in_column, SqlData* io_data, int32_t in_offset,
                                          int32_t in_maxSize)
{
    DSI::IColumns* columns = m_context->GetColumnMetadata();
    if ((nullptr == m_rows) || (m_currentRow >= m_rowCount) || (in_column >= columns->GetColumnCount()))
    {
        ThrowError(Support::DIAG_INVALID_DESC_INDEX, "InvalidColumnNum", {std::to_string(in_column + 1)});
    }
    const rapidjson::Value& row = (*m_rows)[m_currentRow];
    if (!row.IsArray())
    {
        ThrowError(Support::DIAG_GENERAL_ERROR, "ParseCurrentFrameError", {});
    }
    if (in_column >= row.Size())
    {
        // A row shorter than the signature: the missing cells are NULL.
        io_data->SetNull(true);
        return false;
    }
    const rapidjson::Value& value = row[in_column];
    if (value.IsNull())
    {
        io_data->SetNull(true);
        return false;
    }
    DSI::IColumn* column = columns->GetColumn(in_column);
    const int16_t sqlType = column->GetMetadata()->GetSqlType();
    if (!IsSupportedType(sqlType))
    {
        ThrowUnknownType(sqlType);
    }
    // A cell of another JSON kind has no value of the column's type: reading it anyway
    // would give garbage, so it is refused as the frame check refuses it.
    if (!CanRetrieve(sqlType, value))
    {
        POAvaticaCellValue::RaiseWrongKind(sqlType, static_cast<int32_t>(value.GetType()));
    }
    io_data->SetNull(false);
    uint64_t bits = 0;
    switch (sqlType)
    {
    case SQL_CHAR:
    case SQL_WCHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
        // Every character of the cell, NULs included; text that is not UTF-8 is refused, as
        // the protobuf client's decoding refuses it. It is checked at the first part of a read,
        // where every read of a value starts, not again for each part.
        if ((0 == in_offset) &&
            !POAvaticaCellValue::IsWellFormedText(value.GetString(), value.GetStringLength()))
        {
            ThrowError(Support::DIAG_GENERAL_ERROR, "POCellTextNotUTF8", {std::to_string(in_column + 1)});
        }
        return m_cellText.Store(*io_data, value.GetString(), value.GetStringLength(),
                                (SQL_CHAR == sqlType) || (SQL_WCHAR == sqlType), column->GetColumnSize(),
                                in_offset, in_maxSize);
    case SQL_BINARY:
    case SQL_VARBINARY:
    {
        // The first part (where every read of a value starts) decodes the whole text, which
        // checks it; a later part decodes only the groups of four characters (three bytes) that
        // hold it and one more, so that a value read in many small parts costs its length, not
        // its length times the parts, and the part tells whether more follows.
        const char* text = value.GetString();
        size_t length = value.GetStringLength();
        int32_t offset = in_offset;
        if (0 < in_offset)
        {
            const size_t firstGroup = static_cast<size_t>(in_offset) / 3;
            const size_t start = std::min(length, firstGroup * 4);
            size_t end = length;
            if (0 <= in_maxSize)
            {
                // 64 bits: an offset and a maximum near 2 GiB each pass a 32-bit size_t.
                const uint64_t partEnd = static_cast<uint64_t>(in_offset) + static_cast<uint64_t>(in_maxSize);
                const uint64_t endGroup = partEnd / 3 + 1;
                const uint64_t partEndChar = std::max<uint64_t>(start, endGroup * 4);
                end = static_cast<size_t>(std::min<uint64_t>(length, partEndChar));
            }
            text += start;
            length = end - start;
            offset = static_cast<int32_t>(static_cast<size_t>(in_offset) - firstGroup * 3);
        }
        std::vector<unsigned char> bytes;
        if (!DecodeBase64(text, length, bytes))
        {
            ThrowError(Support::DIAG_INVALID_CHAR_VAL_FOR_CAST, "POBinaryBase64Error",
                       {std::to_string(in_column + 1)});
        }
        return POAvaticaCellValue::StoreBytes(*io_data, bytes.data(), bytes.size(), offset, in_maxSize);
    }
    case SQL_BIT:
        *static_cast<uint8_t*>(io_data->GetBuffer()) = value.IsTrue() ? 1 : 0;
        return false;
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        // A value the column's type cannot hold fails the cell: its low bits are another number.
        if (value.IsInt64())
        {
            POAvaticaCellValue::StoreInteger(*io_data, value.GetInt64(), in_column);
        }
        else if (value.IsUint64())
        {
            POAvaticaCellValue::StoreUnsignedInteger(*io_data, value.GetUint64(), in_column);
        }
        else
        {
            // A fraction, an exponent or more digits than 64 bits hold: the digits as written,
            // never the double they were read as.
            std::string text;
            if (!ExactNumberText(in_column, text))
            {
                POAvaticaCellValue::RaiseOutOfRange(
                    *io_data, Support::NumberConverter::ConvertDouble64ToString(value.GetDouble()),
                    in_column);
            }
            if (!POAvaticaCellValue::StoreIntegerText(*io_data, text, in_column))
            {
                // Digits past what an exact number of the driver holds.
                POAvaticaCellValue::RaiseOutOfRange(*io_data, text, in_column);
            }
        }
        return false;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    {
        double number = 0;
        if (value.IsString())
        {
            POAvaticaCellValue::ReadSpecialDouble(value.GetString(), value.GetStringLength(), number);
        }
        else
        {
            number = value.GetDouble();
            const bool isIntegerZero = (0 == number) && !value.IsDouble();
            if (std::isinf(number) || isIntegerZero)
            {
                // A number past the range of doubles is none of them; the integer zero read for
                // -0 has lost the sign that the text keeps.
                std::string text;
                const bool hasText = ExactNumberText(in_column, text);
                if (std::isinf(number))
                {
                    POAvaticaCellValue::RaiseOutOfRange(
                        *io_data, hasText ? text : Support::NumberConverter::ConvertDouble64ToString(number),
                        in_column);
                }
                number = (hasText && ('-' == text[0])) ? -0.0 : number;
            }
        }
        *static_cast<double*>(io_data->GetBuffer()) = number;
        return false;
    }
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    {
        std::string text;
        if (value.IsString())
        {
            text.assign(value.GetString(), value.GetStringLength());
            double special = 0;
            if (POAvaticaCellValue::ReadSpecialDouble(text.data(), text.size(), special))
            {
                // A double's NaN or infinity, which JSON writes as a word, is no decimal, as in
                // a protobuf answer.
                POAvaticaCellValue::RaiseOutOfRange(*io_data, text, in_column);
            }
        }
        else if (value.IsInt64())
        {
            // Integers keep every digit; only a fraction or exponent goes through a double.
            text = std::to_string(value.GetInt64());
        }
        else if (value.IsUint64())
        {
            text = std::to_string(value.GetUint64());
        }
        else if (!ExactNumberText(in_column, text))
        {
            // The digits as written are the number; short of them, the double's own value.
            text = Support::NumberConverter::ConvertDouble64ToShortestString(value.GetDouble());
        }
        POAvaticaCellValue::StoreDecimalText(*io_data, text, in_column);
        return false;
    }
    default: // the dates, times and timestamps
        if (value.IsString())
        {
            POAvaticaCellDateTime::StoreText(*io_data, sqlType, value.GetString(), value.GetStringLength(),
                                             in_column);
            return false;
        }
        // Days or milliseconds: an integer beyond 64 signed bits is past every date there too.
        IntegerBits(value, bits);
        POAvaticaCellDateTime::StoreCount(*io_data, sqlType, static_cast<int64_t>(bits), in_column);
        return false;
    }
}

bool POAvaticaJSONResultSet::ExactNumberText(uint16_t in_column, std::string& out_text)
{
    // A number with a fraction, an exponent or more digits than 64 bits hold was read as a
    // double; its digits are read again from the answer's text, once per frame and only
    // when a decimal needs them.
    if (!m_isExactParsed)
    {
        m_isExactParsed = true;
        // A new document for each frame, so that frames do not pile up.
        const bool isParsed = !Utils::ParseNumbersAsText(m_frameText, m_exactDocument).IsError();
        m_exactRows = isParsed ? RowsOf(m_exactDocument) : nullptr;
    }
    if ((nullptr == m_exactRows) || (m_currentRow >= m_exactRows->Size()))
    {
        return false;
    }
    const rapidjson::Value& row = (*m_exactRows)[m_currentRow];
    if (!row.IsArray() || (in_column >= row.Size()) || !row[in_column].IsString())
    {
        return false;
    }
    out_text.assign(row[in_column].GetString(), row[in_column].GetStringLength());
    return true;
}

void POAvaticaJSONResultSet::CheckResultSet()
{
    if (m_isEndReached || (nullptr == m_rows) || (0 == m_rowCount))
    {
        return;
    }
    DSI::IColumns* columns = m_context->GetColumnMetadata();
    const uint16_t count = columns->GetColumnCount();
    const rapidjson::Value& first = (*m_rows)[0];
    if (!first.IsArray() || (first.Size() != count))
    {
        if (m_log.GetLogLevel() > Support::LOG_FATAL)
        {
            m_log.LogError(
                VIDOVEV_NAMESPACE, CLASS_NAME, "CheckResultSet",
                "The queryserver sent the wrong data. \n             The number of columns does not "
                "match the metadata returned by the queryserver.");
        }
        ThrowError(Support::DIAG_GENERAL_ERROR, "POAvaticaWrongNumberOfResultColumnsError", {});
    }
    if (0 == count)
    {
        return;
    }
    std::vector<bool> pending(count, true);
    uint16_t remaining = count;
    for (rapidjson::SizeType r = 0; r < m_rowCount; ++r)
    {
        const rapidjson::Value& row = (*m_rows)[r];
        if (!row.IsArray())
        {
            ThrowError(Support::DIAG_GENERAL_ERROR, "POAvaticaWrongNumberOfResultColumnsError", {});
        }
        for (uint16_t i = 0; (i < count) && (i < row.Size()); ++i)
        {
            if (!pending[i])
            {
                continue;
            }
            const int16_t sqlType = columns->GetColumn(i)->GetMetadata()->GetSqlType();
            if (!IsSupportedType(sqlType))
            {
                ThrowUnknownType(sqlType);
            }
            const rapidjson::Value& value = row[i];
            if (value.IsNull())
            {
                continue;
            }
            // A number is checked as it is read, whatever its form (0e400 in an INTEGER column is
            // 0): one its column's type cannot hold fails its cell with 22003, as it does in the
            // frames of newer servers, never the whole frame.
            if (!HasFormOf(sqlType, value) && !(value.IsNumber() && CanRetrieve(sqlType, value)))
            {
                ReportResultSetDataTypeError(i, sqlType, static_cast<uint16_t>(value.GetType()));
            }
            pending[i] = false;
            if (0 == --remaining)
            {
                return;
            }
        }
    }
}

void POAvaticaJSONResultSet::ReportResultSetDataTypeError(uint32_t in_column, int16_t in_sqlType,
                                                          uint16_t in_jsonKind)
{
    if (m_log.GetLogLevel() > Support::LOG_FATAL)
    {
        m_log.LogError(
            VIDOVEV_NAMESPACE, CLASS_NAME, "CheckResultSet",
            "The queryserver sent the wrong data. \n        The data type does not match the metadata "
            "returned by the queryserver. \n            Query: %s \n            Mismatch at column: %u "
            "\n            Expected SQL type: %d \n            Actual json type: %u",
            m_context->GetQuery().c_str(), in_column, static_cast<int>(in_sqlType),
            static_cast<unsigned>(in_jsonKind));
    }
    POAvaticaCellValue::RaiseWrongKind(in_sqlType, in_jsonKind);
}

} // namespace Vidovev
} // namespace Varav
