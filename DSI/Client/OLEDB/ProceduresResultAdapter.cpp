/*
 * Presents a procedures result in which the code in column 3 is raised by one, everything else
 * being the source's own data. The column descriptions are the source's too, so the changed value
 * keeps its two-byte form. TakeResult creates the buffer that RetrieveData needs for column 3.
 */
#include "DSI/Client/OLEDB/ProceduresResultAdapter.h"

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

void ProceduresResultAdapter::SetDataNeeded(uint16_t in_column, bool in_needed)
{
    GetResult().SetDataNeeded(in_column, in_needed);
}

bool ProceduresResultAdapter::RetrieveData(uint16_t in_column, SqlData* io_data, int32_t in_offset,
                                           int32_t in_maxSize)
{
    if (3 != in_column)
    {
        return GetResult().RetrieveData(in_column, io_data, in_offset, in_maxSize);
    }
    SqlData& buffer = *m_buffers[3];
    if (ReadSource(in_column, buffer, io_data))
    {
        int16_t type = 0;
        std::memcpy(&type, buffer.GetBuffer(), sizeof(type));
        // A source code of 2 is delivered as 3; a null never gets here and stays null.
        const int16_t shifted = static_cast<int16_t>(type + 1);
        io_data->SetLength(sizeof(shifted));
        std::memcpy(io_data->GetBuffer(), &shifted, sizeof(shifted));
    }
    return false;
}

IColumns* ProceduresResultAdapter::GetSelectColumns()
{
    return GetResult().GetSelectColumns();
}

void ProceduresResultAdapter::TakeResult(AutoPtr<IResult> in_result)
{
    SetResult(in_result);
    CreateBuffer(m_buffers, 3);
}

} // namespace DSI
} // namespace Varav
