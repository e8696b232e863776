// The shared base of the privilege results in the OLE DB form: "IS_GRANTABLE" as a boolean. Each
// result gives where that column sits in its layout.
#ifndef VARAV_DSI_CLIENT_OLEDB_GRANTABLEPRIVILEGESRESULTADAPTER_H
#define VARAV_DSI_CLIENT_OLEDB_GRANTABLEPRIVILEGESRESULTADAPTER_H

#include "DSI/Client/OLEDB/ColumnsMetadataAdapter.h"
#include "DSI/Client/OLEDB/SchemaResultAdapter.h"

namespace Varav
{
namespace DSI
{

class GrantablePrivilegesResultAdapter : public SchemaResultAdapter
{
public:
    explicit GrantablePrivilegesResultAdapter(uint16_t in_grantableColumn)
        : m_grantableColumn(in_grantableColumn)
    {
    }

    ~GrantablePrivilegesResultAdapter() override {}

    void SetDataNeeded(uint16_t in_column, bool in_needed) override;
    bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                      int32_t in_maxSize) override;
    IColumns* GetSelectColumns() override;
    void TakeResult(Support::AutoPtr<IResult> in_result) override;

private:
    const uint16_t m_grantableColumn;
    ValueBuffers m_buffers;
    Support::AutoPtr<ColumnsMetadataAdapter> m_columns;
};

} // namespace DSI
} // namespace Varav

#endif
