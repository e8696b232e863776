/*
 * Presents a primary-key result whose column 6 is described as an unsigned integer ordinal, with
 * all other columns read directly from the source. TakeResult must come before any other call,
 * since it stores the source and builds the descriptions and the buffer.
 */
#include "DSI/Client/OLEDB/PrimaryKeysResultAdapter.h"

#include <sqlext.h>

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

void PrimaryKeysResultAdapter::SetDataNeeded(uint16_t in_column, bool in_needed)
{
    GetResult().SetDataNeeded(in_column, in_needed);
}

bool PrimaryKeysResultAdapter::RetrieveData(uint16_t in_column, SqlData* io_data, int32_t in_offset,
                                            int32_t in_maxSize)
{
    // Converted by value, because the source may hold the ordinal in another integer type.
    if (6 == in_column)
    {
        return ForwardConverted(m_buffers, in_column, io_data, in_offset, in_maxSize);
    }
    return GetResult().RetrieveData(in_column, io_data, in_offset, in_maxSize);
}

IColumns* PrimaryKeysResultAdapter::GetSelectColumns()
{
    return m_columns.Get();
}

void PrimaryKeysResultAdapter::TakeResult(AutoPtr<IResult> in_result)
{
    SetResult(in_result);
    m_columns = new ColumnsMetadataAdapter(GetResult().GetSelectColumns());
    m_columns->AddMappedColumn(6, CreateColumn("ORDINAL", SQL_INTEGER, true, 0));
    CreateBuffer(m_buffers, 6);
}

} // namespace DSI
} // namespace Varav
