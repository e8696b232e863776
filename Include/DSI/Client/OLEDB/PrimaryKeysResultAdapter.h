// Primary keys in the OLE DB form: "ORDINAL" as an unsigned INTEGER.
#ifndef VARAV_DSI_CLIENT_OLEDB_PRIMARYKEYSRESULTADAPTER_H
#define VARAV_DSI_CLIENT_OLEDB_PRIMARYKEYSRESULTADAPTER_H

#include "DSI/Client/OLEDB/ColumnsMetadataAdapter.h"
#include "DSI/Client/OLEDB/SchemaResultAdapter.h"

namespace Varav
{
namespace DSI
{

// Overrides how columns are requested, described and read; cursor movement and row counts stay
// with the base, which owns the wrapped result, so TakeResult must come first.
class PrimaryKeysResultAdapter : public SchemaResultAdapter
{
public:
    PrimaryKeysResultAdapter() {}

    ~PrimaryKeysResultAdapter() override {}

    void SetDataNeeded(uint16_t in_column, bool in_needed) override;
    bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                      int32_t in_maxSize) override;
    IColumns* GetSelectColumns() override;
    void TakeResult(Support::AutoPtr<IResult> in_result) override;

private:
    ValueBuffers m_buffers;
    // Points into columns the wrapped result owns; as a derived member it is destroyed before the
    // base releases that result.
    Support::AutoPtr<ColumnsMetadataAdapter> m_columns;
};

} // namespace DSI
} // namespace Varav

#endif
