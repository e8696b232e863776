// The column list of a catalog result: its output columns, then the source's custom columns.
// It refers to the result's two vectors without copying or owning them.
#ifndef VARAV_DSI_CLIENT_DSIMETADATACOLUMNS_H
#define VARAV_DSI_CLIENT_DSIMETADATACOLUMNS_H

#include "DSI/Client/IColumns.h"

#include <vector>

namespace Varav
{
namespace DSI
{

class DSICustomMetadataColumn;
class DSIOutputMetadataColumn;

class DSIMetadataColumns : public IColumns
{
public:
    DSIMetadataColumns(const std::vector<DSIOutputMetadataColumn*>& in_columns,
                       const std::vector<DSICustomMetadataColumn*>& in_customColumns)
        : m_columns(&in_columns), m_customColumns(&in_customColumns)
    {
    }

    // An index beyond both lists throws "InvalidColumnNum".
    IColumn* GetColumn(uint16_t in_index) const override;

    uint16_t GetColumnCount() const override;

    void LogColumns(Support::ILogger* in_log) override;

private:
    const std::vector<DSIOutputMetadataColumn*>* m_columns;
    const std::vector<DSICustomMetadataColumn*>* m_customColumns;
};

} // namespace DSI
} // namespace Varav

#endif
