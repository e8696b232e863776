// Column privileges in the OLE DB form: "IS_GRANTABLE" as a boolean.
#ifndef VARAV_DSI_CLIENT_OLEDB_COLUMNPRIVILEGESRESULTADAPTER_H
#define VARAV_DSI_CLIENT_OLEDB_COLUMNPRIVILEGESRESULTADAPTER_H

#include "DSI/Client/OLEDB/ColumnsMetadataAdapter.h"
#include "DSI/Client/OLEDB/SchemaResultAdapter.h"

namespace Varav
{
namespace DSI
{

class ColumnPrivilegesResultAdapter : public SchemaResultAdapter
{
public:
    ColumnPrivilegesResultAdapter() {}

    ~ColumnPrivilegesResultAdapter() override {}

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
