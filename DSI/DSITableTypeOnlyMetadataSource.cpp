/*
 * Serves a list of table type names as a metadata result, one row per name and in list order. The
 * cursor moves forward only and starts before the first row, so Move has to return true before
 * GetMetadata can deliver a value. Text output, including delivery in pieces, is left to
 * DSITypeUtilities.
 */
#include "DSI/DSITableTypeOnlyMetadataSource.h"

#include "DSI/BadColumnException.h"
#include "DSI/DSIException.h"
#include "DSI/DSITypeUtilities.h"
#include "Support/NumberConverter.h"

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

namespace
{

// These names are used when the caller gives no list of its own.
std::vector<varav_wstring> StandardTableTypes()
{
    std::vector<varav_wstring> types;
    types.push_back(varav_wstring(L"TABLE"));
    types.push_back(varav_wstring(L"SYSTEM TABLE"));
    types.push_back(varav_wstring(L"VIEW"));
    return types;
}

} // namespace

DSITableTypeOnlyMetadataSource::DSITableTypeOnlyMetadataSource(const DSIMetadataRestrictions& in_restrictions)
    : DSIMetadataSource(in_restrictions), m_started(false), m_tableTypes(StandardTableTypes()), m_position(0)
{
}

DSITableTypeOnlyMetadataSource::DSITableTypeOnlyMetadataSource(
    const DSIMetadataRestrictions& in_restrictions, const std::vector<varav_wstring>& in_tableTypes)
    : DSIMetadataSource(in_restrictions), m_started(false), m_tableTypes(in_tableTypes), m_position(0)
{
}

void DSITableTypeOnlyMetadataSource::CloseCursor()
{
    // The position can stay as it is, because the next Move after a close sets it back to the
    // first row.
    m_started = false;
}

bool DSITableTypeOnlyMetadataSource::GetMetadata(DSIOutputMetadataColumnTag in_tag, SqlData* io_data,
                                                 int32_t in_offset, int32_t in_maxSize)
{
    // The table type is the one column served, and only while the cursor stands on a row. Before
    // the first Move, after the last row and after a close, the same exception is thrown, carrying
    // the tag number.
    if ((TAG_TABLE_TYPE != in_tag) || !m_started || (m_position >= m_tableTypes.size()))
    {
        throw BadColumnException(
            L"InvalidColumnNum",
            std::vector<varav_wstring>(1, NumberConverter::ConvertToWString(static_cast<int32_t>(in_tag))),
            -1, -1);
    }
    return DSITypeUtilities::OutputWVarCharStringData(m_tableTypes[m_position], io_data, in_offset,
                                                      in_maxSize);
}

bool DSITableTypeOnlyMetadataSource::Move(DSIDirection in_direction, int32_t)
{
    if (DSI_DIR_NEXT != in_direction)
    {
        throw DSIException(L"ResultSetTraverseDirNotSupported",
                           std::vector<varav_wstring>(
                               1, NumberConverter::ConvertToWString(static_cast<int32_t>(in_direction))),
                           -1, -1);
    }
    if (!m_started)
    {
        // The first Move lands on row 0 instead of stepping past it. With three types, Move
        // returns true three times and false on the fourth call.
        m_started = true;
        m_position = 0;
    }
    else if (m_position < m_tableTypes.size())
    {
        // The position stops at the size of the list, so further calls keep returning false.
        ++m_position;
    }
    return m_position < m_tableTypes.size();
}

} // namespace DSI
} // namespace Varav
