// One fetch answer of the protobuf client kept as the server sent it, with the place of each
// of its frame's rows: rows are read where they lie when the cursor reaches them, so a frame
// in memory costs its size on the wire, and the buffer's storage serves frame after frame.
// The fetch thread fills and indexes a buffer; the reader reads and releases it.
#ifndef VARAV_VIDOVEV_POAVATICAPROTOBUFFETCHBUFFER_H
#define VARAV_VIDOVEV_POAVATICAPROTOBUFFETCHBUFFER_H

#include "Vidovev/_POAvaticaBuffer.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Varav
{
namespace Vidovev
{

class POAvaticaProtobufFetchBuffer : public _POAvaticaBuffer
{
public:
    POAvaticaProtobufFetchBuffer();

    // Finds the frame's rows and its last-frame flag in the answer: an answer without a frame
    // is an empty frame that is not the last. An answer that is not a fetch answer (the
    // server's error, another answer, bytes that are no answer) leaves the buffer's error as
    // the client's unwrapping names it, one that says the server lost the statement or its
    // results "POStatementLost" or "POResultLost". Never throws.
    void Index();

    // Takes another answer (its bytes are swapped in) whose frames lie at in_frames (offset
    // and length in the answer; several are merged as protobuf merges a message) and finds
    // their rows: the first frame of an execute or catalog answer is read where it lies as a
    // fetched one is. Without a frame the result has no rows, and more when in_isDoneWithout.
    // False when a frame is not one.
    bool Adopt(std::string& io_answer, const std::vector<std::pair<uint32_t, uint32_t>>& in_frames,
               bool in_isDoneWithout);

    // Whether the answer taken by Adopt had a frame.
    bool HasFrame() const { return m_hasFrame; }

    // Whether the indexed answer's frame is the last; an adopted answer without a frame is the
    // last when Adopt was told so.
    bool IsDone() const { return m_isDone; }
    uint32_t GetRowCount() const { return static_cast<uint32_t>(m_rows.size()); }

    // The encoded bytes of one row of the frame.
    const char* GetRowData(uint32_t in_row) const { return m_response.data() + m_rows[in_row].offset; }
    uint32_t GetRowLength(uint32_t in_row) const { return m_rows[in_row].length; }

    // Drops the frame (its bytes, its rows and any error), keeping the storage for the next.
    void Release();

    // How many frames all buffers of the process have released: each indexed frame once.
    static uint64_t GetReleasedFrameCount();

private:
    struct RowPlace
    {
        uint32_t offset;
        uint32_t length;
    };

    // False when the answer is no fetch answer; the flags tell what the server said it lost.
    bool IndexAnswer(bool& out_isStatementLost, bool& out_isResultLost);
    bool IndexFrame(const char* in_data, uint32_t in_length);

    std::vector<RowPlace> m_rows;
    bool m_isDone;
    bool m_holdsFrame;
    bool m_hasFrame;

    static std::atomic<uint64_t> s_releasedFrames;
};

} // namespace Vidovev
} // namespace Varav

#endif
