// The columns of a wrapped result with some of them replaced by new descriptions.
#ifndef VARAV_DSI_CLIENT_OLEDB_COLUMNSMETADATAADAPTER_H
#define VARAV_DSI_CLIENT_OLEDB_COLUMNSMETADATAADAPTER_H

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "Support/AutoPtr.h"
#include "Support/AutoValueMap.h"

namespace Varav
{
namespace DSI
{

class ColumnsMetadataAdapter : public IColumns
{
public:
    // The wrapped columns belong to the wrapped result.
    explicit ColumnsMetadataAdapter(IColumns* in_columns);

    ~ColumnsMetadataAdapter() override {}

    IColumn* GetColumn(uint16_t in_index) const override;

    uint16_t GetColumnCount() const override;

    // Logs the replacement columns only.
    void LogColumns(Support::ILogger* in_log) override;

    // Takes ownership; an earlier replacement of the column is deleted.
    virtual void AddMappedColumn(uint16_t in_index, Support::AutoPtr<IColumn> in_column);

private:
    IColumns* m_columns;
    Support::AutoValueMap<uint16_t, IColumn> m_mapped;
};

} // namespace DSI
} // namespace Varav

#endif
