// Columns in the OLE DB form: "IS_NULLABLE" as a boolean, "DATA_TYPE" as an OLE DB type indicator,
// and unsigned integer descriptions of the ordinal, octet length and precision.
#ifndef VARAV_DSI_CLIENT_OLEDB_COLUMNSSCHEMARESULTADAPTER_H
#define VARAV_DSI_CLIENT_OLEDB_COLUMNSSCHEMARESULTADAPTER_H

#include "DSI/Client/OLEDB/ColumnsMetadataAdapter.h"
#include "DSI/Client/OLEDB/SchemaResultAdapter.h"

namespace Varav
{
namespace DSI
{

class ColumnsSchemaResultAdapter : public SchemaResultAdapter
{
public:
    ColumnsSchemaResultAdapter() {}

    ~ColumnsSchemaResultAdapter() override {}

    // Asking for the SQL type also asks the wrapped result for the unsigned attribute.
    void SetDataNeeded(uint16_t in_column, bool in_needed) override;
    bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                      int32_t in_maxSize) override;
    IColumns* GetSelectColumns() override;
    void TakeResult(Support::AutoPtr<IResult> in_result) override;

private:
    ValueBuffers m_buffers;
    Support::AutoPtr<ColumnsMetadataAdapter> m_columns;
};

} // namespace DSI
} // namespace Varav

#endif
