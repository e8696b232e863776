/*
 * Gives a forward-only table its cursor bookkeeping, leaving the actual row access to
 * MoveToNextRow, GotoBookmark, DoReset and DoCloseCursor. Rows come either from the table's own
 * sequence or, once a bookmark source is set, from the bookmarks that source yields. Closing the
 * cursor forgets the source; resetting keeps it.
 */
#include "SQLEngine/DSIExt/DSIExtSimpleResultSet.h"

#include "DSI/DSIException.h"
#include "SQLEngine/DSIExt/DSIExtBookmarkSource.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/NumberConverter.h"

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

DSIExtSimpleResultSet::DSIExtSimpleResultSet() : m_indexes(false), m_currentRow(-1), m_bookmarkSource(nullptr)
{
}

void DSIExtSimpleResultSet::CloseCursor()
{
    m_currentRow = -1;
    m_bookmarkSource = nullptr;
    DoCloseCursor();
}

// The flags grow on demand: marking column 4 first makes five entries, the earlier four false.
// GetDataNeeded answers false beyond the end.
void DSIExtSimpleResultSet::SetDataNeeded(uint16_t in_column, bool in_needed)
{
    if (in_column >= m_dataNeeded.size())
    {
        m_dataNeeded.resize(static_cast<size_t>(in_column) + 1, false);
    }
    m_dataNeeded[in_column] = in_needed;
}

bool DSIExtSimpleResultSet::GetDataNeeded(uint16_t in_column)
{
    return (in_column < m_dataNeeded.size()) && m_dataNeeded[in_column];
}

void DSIExtSimpleResultSet::SetCursorType(DSICursorType in_cursorType)
{
    if (DSI_FORWARD_ONLY != in_cursorType)
    {
        std::vector<varav_wstring> params;
        params.push_back(NumberConverter::ConvertIntNativeToWString(static_cast<int>(in_cursorType)));
        throw DSIException(DIAG_GENERAL_ERROR, L"CursorTypeNotSupported", params, -1, -1);
    }
}

bool DSIExtSimpleResultSet::Move(DSIDirection in_direction, int32_t)
{
    if (DSI_DIR_NEXT != in_direction)
    {
        std::vector<varav_wstring> params;
        params.push_back(NumberConverter::ConvertIntNativeToWString(static_cast<int>(in_direction)));
        throw DSIException(DIAG_GENERAL_ERROR, L"ResultSetTraverseDirNotSupported", params, -1, -1);
    }
    // Starts at -1, so the first call makes it 0. It counts calls, not bookmarks: those passed
    // over below add nothing.
    ++m_currentRow;
    if (nullptr == m_bookmarkSource)
    {
        return MoveToNextRow();
    }
    // A bookmark whose row can't be reached is skipped and the next one tried; false comes only
    // when the source runs out.
    while (m_bookmarkSource->MoveNext())
    {
        if (GotoBookmark(m_bookmarkSource->GetBookmark()))
        {
            return true;
        }
    }
    return false;
}

DSIExtIndex* DSIExtSimpleResultSet::OpenIndex(const IUseableIndexMetadata*, bool, bool)
{
    SETHROW_INVALID_OPR("OpenIndex");
}

void DSIExtSimpleResultSet::Reset()
{
    // With a source in place, rewinding it is enough: rows are reached by bookmark, so the table's
    // own sequence isn't reset.
    if (nullptr != m_bookmarkSource)
    {
        m_bookmarkSource->Reset();
    }
    else
    {
        DoReset();
    }
    m_currentRow = -1;
}

void DSIExtSimpleResultSet::SetBookmarkSource(DSIExtBookmarkSource* in_source)
{
    // A bookmark size of 0 means the table has no bookmarks to go to. Null is accepted from any
    // table and returns it to its own sequence.
    if ((nullptr != in_source) && (0 == GetBookmarkSize()))
    {
        SETHROW_INVALID_OPR("SetBookmarkSource");
    }
    m_bookmarkSource = in_source;
}

} // namespace SQLEngine
} // namespace Varav
