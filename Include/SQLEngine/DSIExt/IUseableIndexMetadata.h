// The questions the engine asks about an index it may seek on: which conditions it serves,
// which columns it returns, and how it ranks among candidates.
#ifndef VARAV_SQLENGINE_DSIEXT_IUSEABLEINDEXMETADATA_H
#define VARAV_SQLENGINE_DSIEXT_IUSEABLEINDEXMETADATA_H

#include "SQLEngine/DSIExt/IIndexMetadata.h"

#include <cstdint>
#include <map>
#include <set>

namespace Varav
{
namespace SQLEngine
{

class IUseableIndexMetadata : public IIndexMetadata
{
public:
    ~IUseableIndexMetadata() override {}

    // Whether IS NULL on the index column may serve as an equality key (a NULL segment).
    virtual bool SupportsNullSeek(uint16_t in_indexColumn) const = 0;

    // Whether the engine may reach columns the index does not return through the table.
    virtual bool SupportsTableLookup() const = 0;

    // The table column numbers whose values the index returns.
    virtual const std::set<uint16_t>& GetCoveredColumns() const = 0;

    // Whether a condition of the kind may restrict the index column after the equality columns.
    virtual bool SupportsColumnCondition(DSIExtColumnConditionType in_type,
                                         uint16_t in_indexColumn) const = 0;

    // Preferred indexes rank before all others.
    virtual bool IsPreferredIndex() const = 0;

    // Whether a seek may fix only a leading part of the index columns.
    virtual bool SupportsPartialKeySeek() const = 0;

    // 0: not used for an UPDATE (or DELETE); bit 2: rows may be located through its positions.
    virtual uint32_t GetUpdateSupport() const = 0;
    virtual uint32_t GetDeleteSupport() const = 0;

    // Table column number to index column number, for every column the index carries.
    virtual const std::map<uint16_t, uint16_t>& GetColumnMap() const = 0;

    // The metadata's half of the ordering flag: with DSIExtIndex::IsBookmarkOrdered, the index
    // yields table bookmarks in the order of its bookmark comparator.
    virtual bool IsBookmarkOrdered() const = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
