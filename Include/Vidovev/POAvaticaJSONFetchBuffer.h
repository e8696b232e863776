// One fetch answer of a JSON client, parsed by the thread that asked for it: that thread
// learns from it how many rows came and whether they were the last, which it needs before it
// asks for the next frame; the reader takes the parsed answer over without parsing it again.
#ifndef VARAV_VIDOVEV_POAVATICAJSONFETCHBUFFER_H
#define VARAV_VIDOVEV_POAVATICAJSONFETCHBUFFER_H

#include "Vidovev/_POAvaticaBuffer.h"

#include <rapidjson/document.h>

#include <cstdint>

namespace Varav
{
namespace Vidovev
{

class POAvaticaJSONFetchBuffer : public _POAvaticaBuffer
{
public:
    POAvaticaJSONFetchBuffer();

    // Parses the answer unless the fetch failed; text that is no JSON, or an answer that says
    // the server lost the statement or its result, becomes the buffer's error. Then reads the
    // frame's row count and last-frame flag: an answer without a frame or without rows counts
    // as a frame of no rows, the last only when it says so. Never throws.
    void Index();

    uint32_t GetRowCount() const { return m_rowCount; }
    bool IsDone() const { return m_isDone; }

    // The parsed answer, for the reader to take over (by swapping it out).
    rapidjson::Document& GetDocument() { return m_document; }

private:
    rapidjson::Document m_document;
    uint32_t m_rowCount;
    bool m_isDone;
};

} // namespace Vidovev
} // namespace Varav

#endif
