// One index of a table that could serve a query: how many leading index columns a seek can
// fix, which of the table's filters the index alone can evaluate, and whether it delivers every
// column the query needs. Candidates sort best first.
#ifndef VARAV_SQLENGINE_MATERIALIZER_PROSPECTIVEINDEXUSAGEINFO_H
#define VARAV_SQLENGINE_MATERIALIZER_PROSPECTIVEINDEXUSAGEINFO_H

#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AEBooleanExpr;
class IUseableIndexMetadata;

class ProspectiveIndexUsageInfo
{
public:
    // The index and the filters are not owned.
    ProspectiveIndexUsageInfo(const IUseableIndexMetadata* in_index, uint16_t in_seekColumnCount,
                              const std::vector<AEBooleanExpr*>& in_screeningExprs, bool in_isCovering)
        : m_index(in_index),
          m_seekColumnCount(in_seekColumnCount),
          m_screeningExprs(in_screeningExprs),
          m_isCovering(in_isCovering)
    {
    }

    // Whether the index hands out bookmarks of the table's rows, so that the table can be read
    // through it.
    bool CanProduceTableBookmarks() const;

    // Best first: the same index is equal; then a preferred index, more seek columns, an index
    // that produces bookmarks, a covering one, more screening filters.
    bool operator<(const ProspectiveIndexUsageInfo& in_other) const;

    const IUseableIndexMetadata* m_index;
    uint16_t m_seekColumnCount;
    std::vector<AEBooleanExpr*> m_screeningExprs;
    bool m_isCovering;
};

} // namespace SQLEngine
} // namespace Varav

#endif
