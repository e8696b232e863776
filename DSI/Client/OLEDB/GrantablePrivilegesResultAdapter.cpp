/*
 * Presents a privileges result whose grantable column is a one-byte boolean instead of text.
 * TakeResult stores the source, describes the column at m_grantableColumn as SQL_BIT and creates
 * the text buffer that RetrieveData converts from. The other columns are read directly from the
 * source.
 */
#include "DSI/Client/OLEDB/GrantablePrivilegesResultAdapter.h"

#include <sqlext.h>

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

void GrantablePrivilegesResultAdapter::SetDataNeeded(uint16_t in_column, bool in_needed)
{
    GetResult().SetDataNeeded(in_column, in_needed);
}

bool GrantablePrivilegesResultAdapter::RetrieveData(uint16_t in_column, SqlData* io_data, int32_t in_offset,
                                                    int32_t in_maxSize)
{
    if (m_grantableColumn == in_column)
    {
        SqlData& buffer = *m_buffers[m_grantableColumn];
        // On a null source value ReadSource has already marked the output null, so there is
        // nothing to convert.
        if (ReadSource(in_column, buffer, io_data))
        {
            TextToBoolean(buffer, io_data);
        }
        return false;
    }
    return GetResult().RetrieveData(in_column, io_data, in_offset, in_maxSize);
}

IColumns* GrantablePrivilegesResultAdapter::GetSelectColumns()
{
    return m_columns.Get();
}

void GrantablePrivilegesResultAdapter::TakeResult(AutoPtr<IResult> in_result)
{
    SetResult(in_result);
    m_columns = new ColumnsMetadataAdapter(GetResult().GetSelectColumns());
    m_columns->AddMappedColumn(m_grantableColumn, CreateColumn("IS_GRANTABLE", SQL_BIT, false, 0));
    CreateBuffer(m_buffers, m_grantableColumn);
}

} // namespace DSI
} // namespace Varav
