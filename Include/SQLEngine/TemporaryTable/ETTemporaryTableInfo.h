// The description of an execution-tree temporary table: the columns to store, which of them
// are long data, and, for long data, the bookmark cell and the long-data cache table that
// keep the whole values. Whole long values are kept in the cache whenever they cannot be read
// again from the source: without a source, from a source that cannot bookmark, or when asked.
#ifndef VARAV_SQLENGINE_TEMPORARYTABLE_ETTEMPORARYTABLEINFO_H
#define VARAV_SQLENGINE_TEMPORARYTABLE_ETTEMPORARYTABLEINFO_H

#include "DSI/TemporaryTableInfo.h"

#include <cstdint>

namespace Varav
{
namespace DSI
{
class IColumns;
}

namespace SQLEngine
{

class ETRelationalExpr;

class ETTemporaryTableInfo : public DSI::TemporaryTableInfo
{
public:
    // Resident blocks asked for and block size of a long-data cache table.
    static constexpr uint64_t CACHE_RESIDENT_BLOCKS = 4;
    static constexpr uint32_t CACHE_BLOCK_SIZE = 16384;
    static constexpr uint8_t CACHE_BYTES_PER_CHAR = 2;

    // The columns are not owned and must outlive the table, as must the source (may be null).
    ETTemporaryTableInfo(DSI::IColumns* in_columns, ETRelationalExpr* in_source, bool in_cacheAllLongData);
    ~ETTemporaryTableInfo() override;

    // Keeps whole long values in a long-data cache table from now on (before the table is
    // built): makes the cache and an 8-byte bookmark cell when there is none. Nothing when the
    // columns have no long data.
    void UseLongDataCache();

    bool HasLongData() const;

private:
    void MakeLongDataCache();
    void MakeBookmarkColumn();

    ETRelationalExpr* m_source;
};

} // namespace SQLEngine
} // namespace Varav

#endif
