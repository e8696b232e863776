// What a temporary table stores: its columns, the optional bookmark cell that leads to a
// long-data source, and which long columns keep only a prefix in the row. The engine fills it.
#ifndef VARAV_DSI_TEMPORARYTABLEINFO_H
#define VARAV_DSI_TEMPORARYTABLEINFO_H

#include "Support/AutoPtr.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace Support
{
class SqlData;
}

namespace DSI
{

class IColumn;
class IColumns;
class LongDataCacheTable;

class TemporaryTableInfo
{
public:
    static constexpr uint16_t NO_BOOKMARK_COLUMN = 0xFFFF;

    // The columns are not owned and must outlive the table.
    explicit TemporaryTableInfo(IColumns* in_columns);
    virtual ~TemporaryTableInfo();

    // Bytes of a bookmark into the long-data source; 0 when there is none.
    uint16_t m_bookmarkSize;
    // The index within the stored row of the bookmark cell.
    uint16_t m_bookmarkColumn;
    // Used to read bookmarks; its type must outlive it.
    Support::AutoPtr<Support::SqlData> m_bookmarkValue;
    // Laid out after the columns: the bookmark cell.
    Support::AutoPtr<IColumn> m_extraColumn;
    IColumns* m_columns;
    // One per column; non-zero for a long column that keeps only a prefix in the row.
    std::vector<uint8_t> m_longDataFlags;
    Support::AutoPtr<LongDataCacheTable> m_longDataSource;

private:
    TemporaryTableInfo(const TemporaryTableInfo&) = delete;
    TemporaryTableInfo& operator=(const TemporaryTableInfo&) = delete;
};

} // namespace DSI
} // namespace Varav

#endif
