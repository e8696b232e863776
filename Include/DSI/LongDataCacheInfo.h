// The columns of a long-data cache, one per long column of its temporary table, and which
// table column each one serves.
#ifndef VARAV_DSI_LONGDATACACHEINFO_H
#define VARAV_DSI_LONGDATACACHEINFO_H

#include "DSI/Client/IColumns.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <map>

namespace Varav
{
namespace DSI
{

class LongDataCacheInfo
{
public:
    LongDataCacheInfo(Support::AutoPtr<IColumns> in_columns, const std::map<uint16_t, uint16_t>& in_columnMap)
        : m_columns(std::move(in_columns)), m_columnMap(in_columnMap)
    {
    }

    Support::AutoPtr<IColumns> m_columns;
    // Temporary-table column index to cache column index.
    std::map<uint16_t, uint16_t> m_columnMap;

private:
    LongDataCacheInfo(const LongDataCacheInfo&) = delete;
    LongDataCacheInfo& operator=(const LongDataCacheInfo&) = delete;
};

} // namespace DSI
} // namespace Varav

#endif
