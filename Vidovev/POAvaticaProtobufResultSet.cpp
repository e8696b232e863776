/*
 * Walks a query result row by row across the frames the server sends and converts single cells
 * into the caller's SqlData. The first frame comes with the constructor; MoveToNextRow steps
 * through it and then obtains further frames, either by fetching into m_bufferA itself or by
 * taking buffers that a background thread has filled. Both ways go through FetchInto, which keeps
 * the offset of the next fetch, and TakeFetchedFrame, which makes the new frame current.
 * RetrieveData then decodes cells of the current row on demand. The background thread uses this
 * object, so StopDoubleBuffer has to run before the object or its buffers go.
 */
#include "Vidovev/POAvaticaProtobufResultSet.h"

#include "DSI/Client/IColumn.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Vidovev/POAvaticaCellDateTime.h"
#include "Vidovev/POAvaticaCellValue.h"
#include "Vidovev/POAvaticaProtobufClient.h"
#include "Vidovev/POAvaticaProtobufExecutionContext.h"
#include "VidovevAvaticaCommon.pb.h"
#include "VidovevAvaticaResponses.pb.h"

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <vector>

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
const char* const CLASS_NAME = "POAvaticaProtobufResultSet";

typedef POAvaticaProtobufRowReader RowReader;

// The double-buffer thread's request: one fetch from the row the reader is on now.
int32_t fetchData(void* /* in_handle */, void* in_userData, void* in_buffer)
{
    // in_userData is the result set that StartDoubleBuffer registered. The result is 1 for a
    // buffer that was handled and 0 once fetching has ended.
    return static_cast<POAvaticaProtobufResultSet*>(in_userData)->FillBuffer(in_buffer);
}

// Fails the cell unless it holds its value where the column reads it from, or is blank (every
// field its default, which each column reads as its own empty value): read anyway, a cell of
// another kind would be another value (the field its column reads is empty).
void RequireKind(int16_t in_sqlType, const RowReader::Cell& in_cell, RowReader::Holder in_holder)
{
    // A number cell in a VARCHAR column, for instance, is held as HOLDS_NUMBER rather than
    // HOLDS_TEXT and raises here instead of reading as empty text.
    if ((in_holder != RowReader::HolderOf(in_cell)) && !RowReader::IsBlank(in_cell))
    {
        POAvaticaCellValue::RaiseWrongKind(in_sqlType, in_cell.type);
    }
}

// A row of a fetched frame that is not an Avatica row.
[[noreturn]] void RaiseUndecodableRow()
{
    // The same key and parameters as for a whole answer that cannot be decoded, so both cases
    // report alike.
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring("FetchRequest"));
    params.push_back(varav_wstring("FetchResponse could not be decoded"));
    throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("POAvaticaProtobufResponseError"),
                         params);
}

} // namespace

// Takes ownership of the context. m_context is read from m_ownedContext during initialisation, so
// m_ownedContext must stay declared before it. Results built this way count as catalog results and
// do not use the double buffer.
POAvaticaProtobufResultSet::POAvaticaProtobufResultSet(
    std::unique_ptr<POAvaticaProtobufFetchBuffer> in_firstFrame,
    std::unique_ptr<POAvaticaProtobufExecutionContext> in_context, POAvaticaProtobufClient& in_client,
    VidovevSettings& in_settings, Support::ILogger& in_log)
    : m_settings(in_settings), m_currentRowInFrame(0), m_ownedContext(std::move(in_context)),
      m_context(m_ownedContext.get()), m_client(in_client), m_doubleBuffer(nullptr), m_currentBuffer(nullptr),
      m_nextFetchOffset(0), m_emptyFetchRun(0), m_fetchThreadAtEnd(false), m_log(in_log),
      m_firstFrame(std::move(in_firstFrame)), m_frameRowCount(0), m_isFrameDone(true), m_isRowLoaded(false),
      m_isStarted(false), m_isCatalogResult(true)
{
    StartWithFirstFrame();
}

// Only borrows the context, which must outlive this object. These results may use the double
// buffer.
POAvaticaProtobufResultSet::POAvaticaProtobufResultSet(
    std::unique_ptr<POAvaticaProtobufFetchBuffer> in_firstFrame,
    POAvaticaProtobufExecutionContext& in_context, POAvaticaProtobufClient& in_client,
    VidovevSettings& in_settings, Support::ILogger& in_log)
    : m_settings(in_settings), m_currentRowInFrame(0), m_context(&in_context), m_client(in_client),
      m_doubleBuffer(nullptr), m_currentBuffer(nullptr), m_nextFetchOffset(0), m_emptyFetchRun(0),
      m_fetchThreadAtEnd(false), m_log(in_log), m_firstFrame(std::move(in_firstFrame)), m_frameRowCount(0),
      m_isFrameDone(true), m_isRowLoaded(false), m_isStarted(false), m_isCatalogResult(false)
{
    StartWithFirstFrame();
}

// A decoded frame is turned back into bytes, so rows are read by one path however the first frame
// arrived.
POAvaticaProtobufResultSet::POAvaticaProtobufResultSet(
    std::unique_ptr<Protobuf::Frame> in_firstFrame,
    std::unique_ptr<POAvaticaProtobufExecutionContext> in_context, POAvaticaProtobufClient& in_client,
    VidovevSettings& in_settings, Support::ILogger& in_log)
    : POAvaticaProtobufResultSet(Encode(std::move(in_firstFrame)), std::move(in_context), in_client,
                                 in_settings, in_log)
{
}

POAvaticaProtobufResultSet::POAvaticaProtobufResultSet(std::unique_ptr<Protobuf::Frame> in_firstFrame,
                                                       POAvaticaProtobufExecutionContext& in_context,
                                                       POAvaticaProtobufClient& in_client,
                                                       VidovevSettings& in_settings, Support::ILogger& in_log)
    : POAvaticaProtobufResultSet(Encode(std::move(in_firstFrame)), in_context, in_client, in_settings, in_log)
{
}

// A null frame yields a buffer that is done and has no rows. A frame with default fields differs:
// it may serialise to zero bytes, but it is still passed on as a frame, so it is not done and
// fetching goes on after it.
std::unique_ptr<POAvaticaProtobufFetchBuffer>
POAvaticaProtobufResultSet::Encode(std::unique_ptr<Protobuf::Frame> in_frame)
{
    std::unique_ptr<POAvaticaProtobufFetchBuffer> buffer(new POAvaticaProtobufFetchBuffer());
    std::string bytes;
    std::vector<std::pair<uint32_t, uint32_t>> frames;
    if (in_frame)
    {
        bytes = in_frame->SerializeAsString();
        frames.push_back(std::make_pair(0u, static_cast<uint32_t>(bytes.size())));
    }
    // An answer without a frame holds no rows.
    buffer->Adopt(bytes, frames, true);
    return buffer;
}

void POAvaticaProtobufResultSet::StartWithFirstFrame()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "POAvaticaProtobufResultSet");
    }
    // An empty, finished buffer stands in for a null first frame, so the lines below need no null
    // case.
    if (!m_firstFrame)
    {
        m_firstFrame = Encode(nullptr);
    }
    m_currentBuffer = m_firstFrame.get();
    m_frameRowCount = m_firstFrame->GetRowCount();
    m_isFrameDone = m_firstFrame->IsDone();
    // Offsets count rows from the start of the result: after a first frame of 100 rows, the first
    // fetch asks for row 100.
    m_nextFetchOffset = m_frameRowCount;
}

POAvaticaProtobufResultSet::~POAvaticaProtobufResultSet()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "~POAvaticaProtobufResultSet");
    }
    // The fetch thread must have ended before the buffers and the other members it uses are
    // destroyed.
    StopDoubleBuffer();
    // StopDoubleBuffer releases the buffers only if a double buffer existed; this also covers a
    // frame fetched directly into m_bufferA. Releasing twice does not count a frame twice.
    m_bufferA.Release();
    m_bufferB.Release();
}

bool POAvaticaProtobufResultSet::HasRowCount()
{
    return false;
}

uint64_t POAvaticaProtobufResultSet::GetRowCount()
{
    // Goes with HasRowCount returning false: rows arrive frame by frame and no total is kept.
    return UINT64_MAX;
}

DSI::IColumns* POAvaticaProtobufResultSet::GetSelectColumns()
{
    return m_context->GetColumnMetadata();
}

uint16_t POAvaticaProtobufResultSet::GetColumnIndex(const std::string& in_name) const
{
    // The cast is unchecked, so the context's metadata has to be a DSIResultSetColumns.
    return static_cast<DSI::DSIResultSetColumns*>(m_context->GetColumnMetadata())
        ->GetColumnIndex(in_name.c_str());
}

void POAvaticaProtobufResultSet::DoCloseCursor()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "DoCloseCursor");
    }
    StopDoubleBuffer();
}

// The first call stands on row 0 without stepping, later calls step first. With a frame of two
// rows, calls one and two give rows 0 and 1; the third reaches 2, which is past the frame, and
// goes on to the fetch loop.
bool POAvaticaProtobufResultSet::MoveToNextRow()
{
    // A failure met while fetching is thrown again on each later move, so a broken result is not
    // mistaken for one that ended.
    if (m_failure)
    {
        throw ErrorException(*m_failure);
    }
    if (!m_isStarted)
    {
        m_isStarted = true;
        // The thread starts on the first move, not in the constructor, and only if frames remain.
        // By then the constructor has set m_nextFetchOffset, which the thread reads.
        if (m_settings.m_enableDoubleBuffer && !m_isCatalogResult && !m_isFrameDone)
        {
            StartDoubleBuffer();
        }
    }
    else
    {
        ++m_currentRowInFrame;
    }
    // The row reader still holds the previous row; clearing this makes ReadCell load the new one.
    m_isRowLoaded = false;
    if (m_currentRowInFrame < m_frameRowCount)
    {
        return true;
    }
    // Frames follow until one has rows or is the last: a frame without rows that is not the
    // last ends nothing (a run of them fails, counted where they are fetched).
    try
    {
        while (!m_isFrameDone)
        {
            POAvaticaProtobufFetchBuffer* buffer = &m_bufferA;
            if (nullptr != m_doubleBuffer)
            {
                // The first frame has its own buffer, which the manager does not know, so it must
                // not be handed over.
                if ((nullptr != m_currentBuffer) && (m_firstFrame.get() != m_currentBuffer))
                {
                    // The frame read to its end goes back to be filled again.
                    m_currentBuffer->Release();
                    DriverSupport::DBMAllowBufferToBePopulated(m_doubleBuffer, m_currentBuffer);
                }
                // The buffer may already be filling on the other thread, so nothing here may point
                // to it while waiting for the next one.
                m_currentBuffer = nullptr;
                buffer =
                    static_cast<POAvaticaProtobufFetchBuffer*>(DriverSupport::DBMGetNextBuffer(m_doubleBuffer));
                if (nullptr == buffer)
                {
                    if (m_log.GetLogLevel() > Support::LOG_INFO)
                    {
                        m_log.LogDebug(VIDOVEV_NAMESPACE, CLASS_NAME, "MoveToNextRow",
                                       "Unexpected behavior while using double-buffer manager: %s",
                                       "NULL returned from DBMGetNextBuffer().");
                    }
                    m_firstFrame.reset();
                    // Without another buffer the result is over, and later moves return false
                    // unless the manager's error is thrown just below.
                    EndFrames();
                    const ErrorException* error = DriverSupport::DBMGetError(m_doubleBuffer);
                    if (nullptr != error)
                    {
                        throw ErrorException(*error);
                    }
                    return false;
                }
            }
            else
            {
                // The current frame may be the one in m_bufferA, so the pointer goes before the
                // contents do. It stays null if the fetch throws.
                m_currentBuffer = nullptr;
                m_bufferA.Release();
                FetchInto(m_bufferA);
            }
            // False means a frame without rows; the loop condition then decides between fetching
            // again and the end of the result.
            if (TakeFetchedFrame(*buffer))
            {
                return true;
            }
        }
    }
    catch (const ErrorException& e)
    {
        // Covers errors carried in a buffer, reported by the manager or thrown by a direct fetch.
        m_failure.reset(new ErrorException(e));
        throw;
    }
    return false;
}

// Runs on the fetch thread when double buffering and on the reader's thread otherwise, so
// m_nextFetchOffset and m_emptyFetchRun have one user at a time.
void POAvaticaProtobufResultSet::FetchInto(POAvaticaProtobufFetchBuffer& io_buffer)
{
    m_client.Fetch(*m_context, m_nextFetchOffset, io_buffer);
    io_buffer.Index();
    // Must follow Index, which finds the rows: from offset 100, a frame of 50 rows moves the next
    // fetch to 150.
    m_nextFetchOffset += io_buffer.GetRowCount();
    // A frame counts as empty only if it has no rows and is not the last. When CountEmptyFetch
    // returns true, the connection is given up.
    if (io_buffer.CountEmptyFetch(!io_buffer.IsDone() && (0 == io_buffer.GetRowCount()), m_emptyFetchRun))
    {
        m_client.LoseConnection();
    }
}

int32_t POAvaticaProtobufResultSet::FillBuffer(void* io_buffer)
{
    // After the last frame or a failure no further request goes to the server, even if the manager
    // offers the second buffer.
    if (m_fetchThreadAtEnd.load())
    {
        return 0;
    }
    POAvaticaProtobufFetchBuffer& buffer = *static_cast<POAvaticaProtobufFetchBuffer*>(io_buffer);
    FetchInto(buffer);
    if ((nullptr != buffer.GetError()) || buffer.IsDone())
    {
        m_fetchThreadAtEnd = true;
    }
    // A failed fetch also returns 1: its error travels in the buffer and is thrown on the reader's
    // thread by TakeFetchedFrame.
    return 1;
}

bool POAvaticaProtobufResultSet::TakeFetchedFrame(POAvaticaProtobufFetchBuffer& io_buffer)
{
    // The first frame, which came with the execute answer, is done with.
    m_firstFrame.reset();
    m_currentBuffer = &io_buffer;
    if (nullptr != io_buffer.GetError())
    {
        // By value, so that the statement layer reports the transport's or server's own
        // message and state.
        const ErrorException error(*io_buffer.GetError());
        // The copy has to be made before this call, which drops the error it was made from.
        io_buffer.ClearError();
        // A failed fetch ends the result: the next move must not read the old frame again.
        EndFrames();
        throw error;
    }
    m_currentRowInFrame = 0;
    m_frameRowCount = io_buffer.GetRowCount();
    m_isFrameDone = io_buffer.IsDone();
    return 0 != m_frameRowCount;
}

// With a row count of 0, RetrieveData refuses to read, and with the done mark set, MoveToNextRow
// does not enter its fetch loop.
void POAvaticaProtobufResultSet::EndFrames()
{
    m_currentRowInFrame = 0;
    m_frameRowCount = 0;
    m_isFrameDone = true;
    m_isRowLoaded = false;
}

// The buffers, callback and user data are in place before DBMBegin, since fetchData may run on the
// other thread from then on. Both buffers are free at this point, because the first frame lives in
// m_firstFrame.
void POAvaticaProtobufResultSet::StartDoubleBuffer()
{
    m_fetchThreadAtEnd = false;
    m_doubleBuffer = DriverSupport::DBMCreate();
    DriverSupport::DBMAllowBufferToBePopulated(m_doubleBuffer, &m_bufferA);
    DriverSupport::DBMAllowBufferToBePopulated(m_doubleBuffer, &m_bufferB);
    DriverSupport::DBMSetRequestBufferCallback(m_doubleBuffer, fetchData);
    DriverSupport::DBMSetUserData(m_doubleBuffer, this);
    DriverSupport::DBMBegin(m_doubleBuffer);
}

// Calling this again, as the destructor does after DoCloseCursor, does nothing because
// m_doubleBuffer is null by then.
void POAvaticaProtobufResultSet::StopDoubleBuffer()
{
    if (nullptr != m_doubleBuffer)
    {
        if (DriverSupport::DBMIsStillRunning(m_doubleBuffer))
        {
            DriverSupport::DBMStop(m_doubleBuffer);
        }
        // Joining comes before destroying the manager and releasing the buffers, as the thread
        // could still be writing into one of them.
        DriverSupport::DBMJoin(m_doubleBuffer);
        DriverSupport::DBMDestroy(m_doubleBuffer);
        m_doubleBuffer = nullptr;
        // Both buffers are the reader's again; the frames in them are dropped (the first
        // frame, still current, stays).
        if ((nullptr != m_currentBuffer) && (m_firstFrame.get() != m_currentBuffer))
        {
            // The reader stood on a row of a buffer about to be emptied, so its position is reset
            // as well.
            EndFrames();
            m_currentBuffer = nullptr;
        }
        m_bufferA.Release();
        m_bufferB.Release();
    }
}

void POAvaticaProtobufResultSet::ReadCell(uint16_t in_column, POAvaticaProtobufRowReader::Cell& out_cell)
{
    const uint32_t row = m_currentRowInFrame;
    if (nullptr == m_currentBuffer)
    {
        out_cell.kind = POAvaticaProtobufRowReader::Cell::CELL_NULL;
        return;
    }
    if (!m_isRowLoaded)
    {
        // The row is split up once, on its first cell, and reused for its other columns.
        // m_isRowLoaded is set only after success, so a failed load is tried again on the next
        // call.
        if (!m_rowReader.Load(m_currentBuffer->GetRowData(row), m_currentBuffer->GetRowLength(row),
                              m_context->GetColumnMetadata()->GetColumnCount()))
        {
            RaiseUndecodableRow();
        }
        m_isRowLoaded = true;
    }
    // A row shorter than the signature reads its missing cells as NULL.
    if (!m_rowReader.ReadCell(in_column, out_cell))
    {
        RaiseUndecodableRow();
    }
}

// Only the character and binary cases use in_offset and in_maxSize and pass on the result of their
// store call; the other cases return false or throw.
bool POAvaticaProtobufResultSet::RetrieveData(uint16_t in_column, SqlData* io_data, int32_t in_offset,
                                              int32_t in_maxSize)
{
    DSI::IColumns* columns = m_context->GetColumnMetadata();
    if ((m_currentRowInFrame >= m_frameRowCount) || (in_column >= columns->GetColumnCount()))
    {
        // A row position past the frame raises this error too. The column in the message counts
        // from 1, so in_column 0 is reported as 1.
        throw ErrorException(Support::DIAG_INVALID_DESC_INDEX, 101, varav_wstring("InvalidColumnNum"),
                             std::vector<varav_wstring>(1, varav_wstring(std::to_string(in_column + 1))));
    }
    POAvaticaProtobufRowReader::Cell value;
    ReadCell(in_column, value);
    // Arrays are refused before the column type is looked at.
    if (POAvaticaProtobufRowReader::Cell::CELL_ARRAY == value.kind)
    {
        throw ErrorException(
            Support::DIAG_GENERAL_ERROR, 101, varav_wstring("PONotImplemented"),
            std::vector<varav_wstring>(
                1, varav_wstring("Array data-type not supported at column " + std::to_string(in_column))));
    }
    if (POAvaticaProtobufRowReader::Cell::CELL_NULL == value.kind)
    {
        io_data->SetNull(true);
        return false;
    }
    // io_data may still be marked NULL from an earlier cell.
    io_data->SetNull(false);
    DSI::IColumn* column = columns->GetColumn(in_column);
    const int16_t sqlType = column->GetMetadata()->GetSqlType();
    switch (sqlType)
    {
    case SQL_CHAR:
    case SQL_WCHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
        RequireKind(sqlType, value, RowReader::HOLDS_TEXT);
        // The flag is true for the fixed-length types SQL_CHAR and SQL_WCHAR and false for the
        // variable-length ones.
        return m_cellText.Store(*io_data, value.text, value.textLength,
                                (SQL_CHAR == sqlType) || (SQL_WCHAR == sqlType), column->GetColumnSize(),
                                in_offset, in_maxSize);
    case SQL_BINARY:
    case SQL_VARBINARY:
        RequireKind(sqlType, value, RowReader::HOLDS_BYTES);
        return POAvaticaCellValue::StoreBytes(*io_data, value.bytes, value.bytesLength, in_offset,
                                              in_maxSize);
    case SQL_BIT:
        RequireKind(sqlType, value, RowReader::HOLDS_BOOL);
        *static_cast<uint8_t*>(io_data->GetBuffer()) = value.boolValue ? 1 : 0;
        return false;
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        // A value the column's type cannot hold fails the cell: its low bits are another number.
        switch (RowReader::HolderOf(value))
        {
        case RowReader::HOLDS_NUMBER:
            // For example, 300 cut to the eight bits of a TINYINT would read as 44.
            POAvaticaCellValue::StoreInteger(*io_data, value.numberValue, in_column);
            return false;
        case RowReader::HOLDS_DOUBLE:
            POAvaticaCellValue::StoreIntegralDouble(*io_data, value.doubleValue, in_column);
            return false;
        case RowReader::HOLDS_TEXT:
            // The text is a pointer with a length, so the string is built from both. Text that
            // StoreIntegerText turns down by returning false is reported as the wrong kind.
            if (!POAvaticaCellValue::StoreIntegerText(*io_data, std::string(value.text, value.textLength),
                                                      in_column))
            {
                POAvaticaCellValue::RaiseWrongKind(sqlType, value.type);
            }
            return false;
        default:
            // There is no break here: the code relies on RaiseWrongKind not returning, or control
            // would run on into the floating-point case.
            POAvaticaCellValue::RaiseWrongKind(sqlType, value.type);
        }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    {
        // Unlike the integer case, text is refused here. Whole numbers beyond 2^53 may be rounded
        // by the conversion: 9007199254740993 becomes 9007199254740992.
        const RowReader::Holder holder = RowReader::HolderOf(value);
        if ((RowReader::HOLDS_NUMBER != holder) && (RowReader::HOLDS_DOUBLE != holder))
        {
            POAvaticaCellValue::RaiseWrongKind(sqlType, value.type);
        }
        *static_cast<double*>(io_data->GetBuffer()) =
            (RowReader::HOLDS_NUMBER == holder) ? static_cast<double>(value.numberValue) : value.doubleValue;
        return false;
    }
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    {
        // Whole numbers and text both end in StoreDecimalText as text, while a double is stored
        // directly and returns early.
        std::string text;
        switch (RowReader::HolderOf(value))
        {
        case RowReader::HOLDS_NUMBER:
            text = std::to_string(value.numberValue);
            break;
        case RowReader::HOLDS_DOUBLE:
        {
            // A server whose DECIMAL column holds doubles: the double's value, to the column's
            // scale where the signature declares one.
            const Support::SqlTypeMetadata* type = column->GetMetadata();
            // Where the signature declares no digits, precision and scale are passed as 0 instead
            // of the metadata's own values.
            const bool isDeclared = m_context->DeclaresDecimalDigits(in_column);
            POAvaticaCellValue::StoreDecimalDouble(*io_data, value.doubleValue, in_column,
                                                   isDeclared ? type->GetPrecision() : 0,
                                                   isDeclared ? type->GetScale() : 0);
            return false;
        }
        case RowReader::HOLDS_TEXT:
            text.assign(value.text, value.textLength);
            break;
        default:
            POAvaticaCellValue::RaiseWrongKind(sqlType, value.type);
        }
        POAvaticaCellValue::StoreDecimalText(*io_data, text, in_column);
        return false;
    }
    case SQL_DATE:
    case SQL_TYPE_DATE:
    case SQL_TIME:
    case SQL_TYPE_TIME:
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
        // Days or milliseconds, as the JSON answer's integers; text where the server writes a
        // value it does not count (a signature's representation STRING).
        switch (RowReader::HolderOf(value))
        {
        case RowReader::HOLDS_NUMBER:
            POAvaticaCellDateTime::StoreCount(*io_data, sqlType, value.numberValue, in_column);
            return false;
        case RowReader::HOLDS_TEXT:
            // A BIG_DECIMAL cell is also held as text, but it is a number and not a written date
            // or time, so it is refused.
            if (Protobuf::BIG_DECIMAL != value.type)
            {
                POAvaticaCellDateTime::StoreText(*io_data, sqlType, value.text, value.textLength, in_column);
                return false;
            }
            POAvaticaCellValue::RaiseWrongKind(sqlType, value.type);
        default:
            POAvaticaCellValue::RaiseWrongKind(sqlType, value.type);
        }
    default:
    {
        // The message carries the numeric SQL type code, which tells which type has no case above.
        std::vector<varav_wstring> params;
        params.push_back(varav_wstring("SQL"));
        params.push_back(varav_wstring(std::to_string(sqlType)));
        throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("POUnknownType"), params);
    }
    }
}

} // namespace Vidovev
} // namespace Varav
