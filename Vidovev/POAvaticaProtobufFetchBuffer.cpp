/*
 * Keeps the raw bytes of one fetch answer and notes where its rows lie in them, so that a row can
 * be decoded later straight from those bytes. Index reads an answer already in m_response from the
 * outside in: the named envelope, the response, then its frame. Adopt takes bytes whose frame
 * positions the caller knows. Both rely on IndexFrame to record the rows and the done mark. Index
 * stores a failure as the buffer's error instead of throwing it, and Release empties the buffer
 * before it is filled again.
 */
#include "Vidovev/POAvaticaProtobufFetchBuffer.h"

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Vidovev/POAvaticaProtobufClient.h"
#include "Vidovev/POAvaticaProtobufWireReader.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

using Varav::Support::ErrorException;
using Varav::Support::varav_wstring;

namespace Varav
{
namespace Vidovev
{

namespace
{

// Field numbers of WireMessage, FetchResponse and Frame.
const uint32_t WIRE_NAME = 1;
const uint32_t WIRE_WRAPPED_MESSAGE = 2;
const uint32_t FETCH_FRAME = 1;
const uint32_t FETCH_MISSING_STATEMENT = 2;
const uint32_t FETCH_MISSING_RESULTS = 3;
const uint32_t FRAME_DONE = 2;
const uint32_t FRAME_ROWS = 3;

} // namespace

// One tally for all instances, atomic because buffers may be released on different threads;
// relaxed order is enough, as it guards no other data.
std::atomic<uint64_t> POAvaticaProtobufFetchBuffer::s_releasedFrames(0);

POAvaticaProtobufFetchBuffer::POAvaticaProtobufFetchBuffer()
    : m_isDone(true), m_holdsFrame(false), m_hasFrame(false)
{
}

void POAvaticaProtobufFetchBuffer::Index()
{
    m_rows.clear();
    m_isDone = true;
    // An error stored before this call is kept and the bytes stay unread; the buffer then reads as
    // done with no rows.
    if (nullptr != GetError())
    {
        return;
    }
    try
    {
        bool isStatementLost = false;
        bool isResultLost = false;
        if (!IndexAnswer(isStatementLost, isResultLost))
        {
            // IndexAnswer may have noted rows and cleared m_isDone before it met the malformed
            // part, so both are set back.
            m_rows.clear();
            m_isDone = true;
            // The client's own unwrapping names what the answer is instead, decoding nothing.
            const char* wrapped = nullptr;
            size_t length = 0;
            POAvaticaProtobufClient::UnwrapAnswer(m_response, "FetchRequest", "FetchResponse", wrapped,
                                                  length);
            std::vector<varav_wstring> params;
            params.push_back(varav_wstring("FetchRequest"));
            params.push_back(varav_wstring("FetchResponse could not be decoded"));
            throw ErrorException(Support::DIAG_GENERAL_ERROR, 101,
                                 varav_wstring("POAvaticaProtobufResponseError"), params);
        }
        // Set before the lost-result check, so Release counts this frame even when the throw below
        // follows.
        m_holdsFrame = true;
        if (isStatementLost || isResultLost)
        {
            // The server cannot go on with the result: whatever the frame holds, the rows after
            // it are lost, which the reader must hear of rather than meet an end.
            m_rows.clear();
            m_isDone = true;
            throw ErrorException(Support::DIAG_GENERAL_ERROR, 101,
                                 varav_wstring(isStatementLost ? "POStatementLost" : "POResultLost"));
        }
    }
    catch (const ErrorException& e)
    {
        SetError(e);
    }
    catch (const std::bad_alloc&)
    {
        SetError(ErrorException(Support::DIAG_MEM_ALLOC_ERR, 101, varav_wstring("MemAllocErr")));
    }
}

// Each pair is the offset and length of a frame in io_answer, whose bytes are swapped in, leaving
// the caller the emptied string. m_holdsFrame stays false, so Release does not count an adopted
// answer. On false the buffer is done and has no rows.
bool POAvaticaProtobufFetchBuffer::Adopt(std::string& io_answer,
                                         const std::vector<std::pair<uint32_t, uint32_t>>& in_frames,
                                         bool in_isDoneWithout)
{
    Release();
    m_response.swap(io_answer);
    m_hasFrame = !in_frames.empty();
    m_isDone = in_frames.empty() ? in_isDoneWithout : false;
    for (const std::pair<uint32_t, uint32_t>& frame : in_frames)
    {
        // The offset is checked first and the length is compared by subtraction, since adding two
        // 32-bit values could wrap. With 100 bytes, offset 90 and length 20, the test is 20 > 10
        // and the frame is refused.
        if ((frame.first > m_response.size()) || (frame.second > m_response.size() - frame.first) ||
            !IndexFrame(m_response.data() + frame.first, frame.second))
        {
            m_rows.clear();
            m_isDone = true;
            return false;
        }
    }
    return true;
}

bool POAvaticaProtobufFetchBuffer::IndexAnswer(bool& out_isStatementLost, bool& out_isResultLost)
{
    typedef POAvaticaProtobufWireReader Reader;
    static const std::string EXPECTED_NAME =
        std::string(POAvaticaProtobufClient::RESPONSE_NAME_PREFIX) + "FetchResponse";
    // Row places are stored as 32-bit offsets, so a longer answer could not be addressed.
    if (m_response.size() > UINT32_MAX)
    {
        return false;
    }
    bool isFetchResponse = false;
    const char* wrapped = nullptr;
    uint32_t wrappedLength = 0;
    Reader wire(m_response.data(), m_response.size());
    while (wire.Next())
    {
        if (Reader::WIRE_LENGTH_DELIMITED != wire.GetWireType())
        {
            continue;
        }
        if (WIRE_NAME == wire.GetFieldNumber())
        {
            isFetchResponse = (wire.GetLength() == EXPECTED_NAME.size()) &&
                              (0 == memcmp(wire.GetData(), EXPECTED_NAME.data(), EXPECTED_NAME.size()));
        }
        else if (WIRE_WRAPPED_MESSAGE == wire.GetFieldNumber())
        {
            // The payload is only noted here, because the name may follow it; it is parsed once
            // the whole envelope has been read.
            wrapped = wire.GetData();
            wrappedLength = wire.GetLength();
        }
    }
    if (wire.IsMalformed() || !isFetchResponse)
    {
        return false;
    }
    // An answer without a frame ends nothing: only a frame marked done ends the result.
    m_isDone = false;
    if (nullptr == wrapped)
    {
        return true;
    }
    Reader response(wrapped, wrappedLength);
    while (response.Next())
    {
        const uint32_t number = response.GetFieldNumber();
        if ((FETCH_FRAME == number) && (Reader::WIRE_LENGTH_DELIMITED == response.GetWireType()))
        {
            // A frame met twice is merged, as protobuf merges a message.
            if (!IndexFrame(response.GetData(), response.GetLength()))
            {
                return false;
            }
        }
        else if (((FETCH_MISSING_STATEMENT == number) || (FETCH_MISSING_RESULTS == number)) &&
                 (Reader::WIRE_VARINT == response.GetWireType()))
        {
            // A field met again replaces the one before, as protobuf decodes it.
            ((FETCH_MISSING_STATEMENT == number) ? out_isStatementLost : out_isResultLost) =
                (0 != response.GetValue());
        }
    }
    return !response.IsMalformed();
}

// Adds to m_rows, and changes m_isDone only if that field is present, so the caller sets the
// starting state. in_data must point into m_response.
bool POAvaticaProtobufFetchBuffer::IndexFrame(const char* in_data, uint32_t in_length)
{
    typedef POAvaticaProtobufWireReader Reader;
    Reader frame(in_data, in_length);
    while (frame.Next())
    {
        if ((FRAME_DONE == frame.GetFieldNumber()) && (Reader::WIRE_VARINT == frame.GetWireType()))
        {
            m_isDone = (0 != frame.GetValue());
        }
        else if ((FRAME_ROWS == frame.GetFieldNumber()) &&
                 (Reader::WIRE_LENGTH_DELIMITED == frame.GetWireType()))
        {
            // The offset counts from the start of m_response, not of the frame: a row 12 bytes
            // into a frame at 40 is noted as 52.
            m_rows.push_back(
                RowPlace{static_cast<uint32_t>(frame.GetData() - m_response.data()), frame.GetLength()});
        }
    }
    return !frame.IsMalformed();
}

void POAvaticaProtobufFetchBuffer::Release()
{
    if (m_holdsFrame)
    {
        // Cleared so that a second Release without a new frame adds nothing to the count.
        m_holdsFrame = false;
        s_releasedFrames.fetch_add(1, std::memory_order_relaxed);
    }
    m_rows.clear();
    m_isDone = true;
    m_hasFrame = false;
    m_response.clear();
    ClearError();
}

uint64_t POAvaticaProtobufFetchBuffer::GetReleasedFrameCount()
{
    return s_releasedFrames.load(std::memory_order_relaxed);
}

} // namespace Vidovev
} // namespace Varav
