#include "DSI/Client/OLEDB/ProcedureColumnsResultAdapter.h"

#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"

#include <sqlext.h>

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

namespace
{

const uint16_t ordinalColumnNum = 7;
const uint16_t nullableColumnNum = 8;
const uint16_t sqlTypeColumnNum = 9;
const uint16_t octetLengthColumnNum = 12;
const uint16_t precisionColumnNum = 13;
const uint16_t unsignedColumnNum = 16;

} // namespace

void ProcedureColumnsResultAdapter::SetDataNeeded(uint16_t in_column, bool in_needed)
{
    if ((sqlTypeColumnNum == in_column) && in_needed)
    {
        GetResult().SetDataNeeded(unsignedColumnNum, true);
    }
    GetResult().SetDataNeeded(in_column, in_needed);
}

bool ProcedureColumnsResultAdapter::RetrieveData(uint16_t in_column, SqlData* io_data, int32_t in_offset,
                                                 int32_t in_maxSize)
{
    if (nullableColumnNum == in_column)
    {
        SqlData& buffer = *m_buffers[nullableColumnNum];
        if (ReadSource(in_column, buffer, io_data))
        {
            TextToBoolean(buffer, io_data);
        }
        return false;
    }
    if (sqlTypeColumnNum == in_column)
    {
        SqlData& typeBuffer = *m_buffers[sqlTypeColumnNum];
        if (!ReadSource(in_column, typeBuffer, io_data))
        {
            return false;
        }
        SqlData& unsignedBuffer = *m_buffers[unsignedColumnNum];
        unsignedBuffer.SetNull(false);
        GetResult().RetrieveData(unsignedColumnNum, &unsignedBuffer, 0, -1);
        int16_t isUnsigned = 0;
        if (!unsignedBuffer.IsNull())
        {
            std::memcpy(&isUnsigned, unsignedBuffer.GetBuffer(), sizeof(isUnsigned));
        }
        int16_t sqlType = 0;
        std::memcpy(&sqlType, typeBuffer.GetBuffer(), sizeof(sqlType));
        const uint16_t dbType = static_cast<uint16_t>(
            SqlDataTypeUtilities::GetInstance().GetDBTYPEForSQLType(sqlType, 0 == isUnsigned));
        io_data->SetLength(sizeof(dbType));
        std::memcpy(io_data->GetBuffer(), &dbType, sizeof(dbType));
        return false;
    }
    if ((ordinalColumnNum == in_column) || (octetLengthColumnNum == in_column) ||
        (precisionColumnNum == in_column))
    {
        return ForwardConverted(m_buffers, in_column, io_data, in_offset, in_maxSize);
    }
    return GetResult().RetrieveData(in_column, io_data, in_offset, in_maxSize);
}

IColumns* ProcedureColumnsResultAdapter::GetSelectColumns()
{
    return m_columns.Get();
}

void ProcedureColumnsResultAdapter::TakeResult(AutoPtr<IResult> in_result)
{
    SetResult(in_result);
    m_columns = new ColumnsMetadataAdapter(GetResult().GetSelectColumns());
    m_columns->AddMappedColumn(7, CreateColumn("ORDINAL_POSITION", SQL_INTEGER, true, 1));
    m_columns->AddMappedColumn(8, CreateColumn("IS_NULLABLE", SQL_BIT, false, 0));
    m_columns->AddMappedColumn(9, CreateColumn("DATA_TYPE", SQL_SMALLINT, true, 0));
    m_columns->AddMappedColumn(12, CreateColumn("CHARACTER_OCTET_LENGTH", SQL_INTEGER, true, 0));
    m_columns->AddMappedColumn(13, CreateColumn("NUMERIC_PRECISION", SQL_INTEGER, true, 0));
    CreateBuffer(m_buffers, sqlTypeColumnNum);
    CreateBuffer(m_buffers, unsignedColumnNum);
    CreateBuffer(m_buffers, nullableColumnNum);
}

} // namespace DSI
} // namespace Varav
