// A chosen subset of another column list, in a chosen order, owning that list or not.
#ifndef VARAV_DSI_CLIENT_DSICOLUMNSVIEW_H
#define VARAV_DSI_CLIENT_DSICOLUMNSVIEW_H

#include "DSI/Client/IColumns.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace DSI
{

class DSIColumnsView : public IColumns
{
public:
    // Takes the list over before checking the indexes, so a refused view still deletes it.
    // More than 65534 indexes, or an index that is not a column of the list, is refused.
    DSIColumnsView(const std::vector<uint16_t>& in_indexes, Support::AutoPtr<IColumns> in_columns);

    // Shows the list without owning it.
    DSIColumnsView(const std::vector<uint16_t>& in_indexes, IColumns& in_columns);

    // Shows the same list, never owning it.
    DSIColumnsView(const DSIColumnsView& in_other);

    virtual ~DSIColumnsView();

    IColumn* GetColumn(uint16_t in_position) const override;

    uint16_t GetColumnCount() const override;

    void LogColumns(Support::ILogger* in_log) override;

    // The index in the shown list of the column at in_position; a position at or beyond the
    // count is refused.
    uint16_t GetMappedIndex(uint16_t in_position) const;

    DSIColumnsView& operator=(const DSIColumnsView&) = delete;

private:
    void CheckIndexes() const;

    std::vector<uint16_t> m_indexes;
    IColumns* m_ownedColumns;
    IColumns* m_columns;
};

} // namespace DSI
} // namespace Varav

#endif
