/*
 * Parses a fetched answer on the thread that fetched it and notes its row count and whether it is
 * the last, which is what FetchInto needs to place the next fetch.
 */
#include "Vidovev/POAvaticaJSONFetchBuffer.h"

#include "Support/ErrorException.h"
#include "Vidovev/POAvaticaJSONResultSetUtils.h"

namespace Varav
{
namespace Vidovev
{

POAvaticaJSONFetchBuffer::POAvaticaJSONFetchBuffer() : m_rowCount(0), m_isDone(true) {}

void POAvaticaJSONFetchBuffer::Index()
{
    // A failed answer keeps these values: with no rows the fetch offset stays put, and being done
    // it is not counted as an empty fetch.
    m_rowCount = 0;
    m_isDone = true;
    if (nullptr != GetError())
    {
        return;
    }
    try
    {
        POAvaticaJSONResultSetUtils::Parse(m_response, m_document);
        POAvaticaJSONResultSetUtils::ThrowIfResultLost(m_document);
    }
    catch (const Support::ErrorException& e)
    {
        SetError(e);
        return;
    }
    // Only a frame marked done ends the result; the reader names what an answer without a
    // frame lacks.
    m_isDone = false;
    const rapidjson::Value* frame = POAvaticaJSONResultSetUtils::GetFrame(m_document);
    if (nullptr == frame)
    {
        return;
    }
    const rapidjson::Value* rows = nullptr;
    if (POAvaticaJSONResultSetUtils::GetMemberElementValue(*frame, "rows", &rows) && rows->IsArray())
    {
        // FetchInto adds this to its offset: 100 rows fetched from 200 make the next fetch start
        // at 300.
        m_rowCount = rows->Size();
    }
    bool done = false;
    POAvaticaJSONResultSetUtils::GetBooleanElementValue(*frame, "done", done);
    m_isDone = done;
}

} // namespace Vidovev
} // namespace Varav
