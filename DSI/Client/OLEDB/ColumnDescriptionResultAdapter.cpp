/*
 * Adapts a column description result to OLE DB conventions by converting some columns as they are
 * read and passing the rest through. m_layout gives the positions of the columns to change, so the
 * same code can serve results with different layouts. TakeResult must come first: it stores the
 * wrapped result, builds the replacement column metadata and creates the buffers that RetrieveData
 * reads into.
 */
#include "DSI/Client/OLEDB/ColumnDescriptionResultAdapter.h"

#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"

#include <sqlext.h>

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

void ColumnDescriptionResultAdapter::SetDataNeeded(uint16_t in_column, bool in_needed)
{
    // The OLE DB type also depends on the unsigned flag, so asking for the type asks for both.
    // Withdrawing the request leaves the flag column's setting alone.
    if ((m_layout.sqlTypeColumn == in_column) && in_needed)
    {
        GetResult().SetDataNeeded(m_layout.isUnsignedColumn, true);
    }
    GetResult().SetDataNeeded(in_column, in_needed);
}

bool ColumnDescriptionResultAdapter::RetrieveData(uint16_t in_column, SqlData* io_data, int32_t in_offset,
                                                  int32_t in_maxSize)
{
    if (m_layout.nullableColumn == in_column)
    {
        // The source's text is read into a private buffer first, as io_data is to receive a
        // boolean.
        SqlData& buffer = *m_buffers[m_layout.nullableColumn];
        if (ReadSource(in_column, buffer, io_data))
        {
            TextToBoolean(buffer, io_data);
        }
        return false;
    }
    if (m_layout.sqlTypeColumn == in_column)
    {
        SqlData& typeBuffer = *m_buffers[m_layout.sqlTypeColumn];
        if (!ReadSource(in_column, typeBuffer, io_data))
        {
            return false;
        }
        SqlData& unsignedBuffer = *m_buffers[m_layout.isUnsignedColumn];
        // Removes a null mark left from an earlier row, in case the read does not touch it.
        unsignedBuffer.SetNull(false);
        GetResult().RetrieveData(m_layout.isUnsignedColumn, &unsignedBuffer, 0, -1);
        int16_t isUnsigned = 0;
        // A null flag leaves isUnsigned at 0, so the type is looked up as for a flag of 0.
        if (!unsignedBuffer.IsNull())
        {
            std::memcpy(&isUnsigned, unsignedBuffer.GetBuffer(), sizeof(isUnsigned));
        }
        int16_t sqlType = 0;
        std::memcpy(&sqlType, typeBuffer.GetBuffer(), sizeof(sqlType));
        const uint16_t dbType = static_cast<uint16_t>(
            SqlDataTypeUtilities::GetInstance().GetDBTYPEForSQLType(sqlType, 0 == isUnsigned));
        // The type is written as the two raw bytes of a uint16_t, which fits the SQL_SMALLINT
        // column declared for it in TakeResult.
        io_data->SetLength(sizeof(dbType));
        std::memcpy(io_data->GetBuffer(), &dbType, sizeof(dbType));
        return false;
    }
    if ((m_layout.ordinalColumn == in_column) || (m_layout.octetLengthColumn == in_column) ||
        (m_layout.precisionColumn == in_column))
    {
        return ForwardConverted(m_buffers, in_column, io_data, in_offset, in_maxSize);
    }
    return GetResult().RetrieveData(in_column, io_data, in_offset, in_maxSize);
}

IColumns* ColumnDescriptionResultAdapter::GetSelectColumns()
{
    return m_columns.Get();
}

void ColumnDescriptionResultAdapter::TakeResult(AutoPtr<IResult> in_result)
{
    // Has to come first, because GetResult is used right below.
    SetResult(in_result);
    m_columns = new ColumnsMetadataAdapter(GetResult().GetSelectColumns());
    m_columns->AddMappedColumn(m_layout.ordinalColumn,
                               CreateColumn("ORDINAL_POSITION", SQL_INTEGER, true, 1));
    m_columns->AddMappedColumn(m_layout.nullableColumn, CreateColumn("IS_NULLABLE", SQL_BIT, false, 0));
    m_columns->AddMappedColumn(m_layout.sqlTypeColumn, CreateColumn("DATA_TYPE", SQL_SMALLINT, true, 0));
    m_columns->AddMappedColumn(m_layout.octetLengthColumn, CreateColumn("CHARACTER_OCTET_LENGTH", SQL_INTEGER,
                                                                        true, m_layout.octetLengthNullable));
    m_columns->AddMappedColumn(
        m_layout.precisionColumn,
        CreateColumn("NUMERIC_PRECISION", m_layout.precisionSqlType, true, m_layout.precisionNullable));
    // RetrieveData dereferences these three buffers, so they must exist before the first row is
    // read.
    CreateBuffer(m_buffers, m_layout.sqlTypeColumn);
    CreateBuffer(m_buffers, m_layout.isUnsignedColumn);
    CreateBuffer(m_buffers, m_layout.nullableColumn);
}

} // namespace DSI
} // namespace Varav
