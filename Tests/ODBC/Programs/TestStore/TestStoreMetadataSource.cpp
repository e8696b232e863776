/*
 * Serves catalog rows held in memory through a forward cursor. Move steps over the rows and
 * GetMetadata reads one tagged value from the row under the cursor, so a caller has to move once
 * before it can read. Two fields carry the state: m_started tells "before the first row" from "on
 * row 0", and an m_position equal to the row count means past the end.
 */
#include "TestStoreMetadataSource.h"

#include "DSI/DSITypeUtilities.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sql.h>

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace TestStore
{

TestStoreCell TestStoreCell::Text(const wchar_t* in_text)
{
    TestStoreCell cell;
    cell.text = (nullptr == in_text) ? varav_wstring() : varav_wstring(in_text);
    return cell;
}

TestStoreCell TestStoreCell::Number(int32_t in_number)
{
    TestStoreCell cell;
    cell.isNumber = true;
    cell.number = in_number;
    return cell;
}

TestStoreMetadataSource::TestStoreMetadataSource(const DSI::DSIMetadataRestrictions& in_restrictions,
                                                 std::vector<TestStoreCatalogRow> in_rows)
    : DSIMetadataSource(in_restrictions), m_rows(std::move(in_rows)), m_position(0), m_started(false)
{
}

// Setting m_started as well keeps a later Move from taking its first-call branch and starting
// again at row 0.
void TestStoreMetadataSource::CloseCursor()
{
    m_started = true;
    m_position = m_rows.size();
}

bool TestStoreMetadataSource::GetMetadata(DSI::DSIOutputMetadataColumnTag in_tag, SqlData* io_data,
                                          int32_t in_offset, int32_t in_maxSize)
{
    // Off a row every value reads as NULL.
    const bool isOnRow = m_started && (m_position < m_rows.size());
    const TestStoreCatalogRow* row = isOnRow ? &m_rows[m_position] : nullptr;
    // The default iterator is a placeholder: the test below checks isOnRow first, so it is not
    // compared and the null row is not followed.
    const auto found = isOnRow ? row->find(in_tag) : TestStoreCatalogRow::const_iterator();
    if (!isOnRow || (row->end() == found) || (!found->second.isNumber && found->second.text.IsNull()))
    {
        io_data->SetNull(true);
        return false;
    }
    io_data->SetNull(false);
    if (!found->second.isNumber)
    {
        return DSI::DSITypeUtilities::OutputWVarCharStringData(found->second.text, io_data, in_offset,
                                                               in_maxSize);
    }
    // The number is held in 32 bits, so a SMALLINT gets a narrowed copy; copying all four bytes
    // would overrun a two-byte value.
    if (SQL_SMALLINT == io_data->GetMetadata()->GetSqlType())
    {
        const int16_t value = static_cast<int16_t>(found->second.number);
        std::memcpy(io_data->GetBuffer(), &value, sizeof(value));
    }
    else
    {
        std::memcpy(io_data->GetBuffer(), &found->second.number, sizeof(found->second.number));
    }
    return false;
}

bool TestStoreMetadataSource::Move(DSI::DSIDirection in_direction, int32_t)
{
    if (DSI::DSI_DIR_NEXT != in_direction)
    {
        return false;
    }
    if (!m_started)
    {
        m_started = true;
        m_position = 0;
    }
    else if (m_position < m_rows.size())
    {
        // With two rows the position goes 0, 1, 2 and then stays at 2, so further calls keep
        // answering false.
        ++m_position;
    }
    return m_position < m_rows.size();
}

} // namespace TestStore
} // namespace Varav
