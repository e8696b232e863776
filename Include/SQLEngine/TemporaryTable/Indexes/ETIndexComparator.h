// Orders the keys of a temporary index: segment by segment with one cell comparator per key
// column, NULL before every value, every column ascending. A key with fewer segments orders as
// a prefix of the longer one: equal on the segments they share, so that a partial key finds
// the first of the keys that begin with it.
#ifndef VARAV_SQLENGINE_TEMPORARYTABLE_INDEXES_ETINDEXCOMPARATOR_H
#define VARAV_SQLENGINE_TEMPORARYTABLE_INDEXES_ETINDEXCOMPARATOR_H

#include "SQLEngine/Executor/ETree/ICellComparator.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace DSI
{
class DSIColumnMetadata;
}
namespace Support
{
class SqlTypeMetadata;
}

namespace SQLEngine
{

class DSIExtCustomBehaviorProvider;
class DSIExtIndexKey;

class ETIndexComparator
{
public:
    // One comparator per type, made by CreateCellComparator with the description at the same
    // position (a null description stands for the default collation); the descriptions must be
    // at least as many as the types and no type null (InvalidArgument).
    ETIndexComparator(const std::vector<Support::SqlTypeMetadata*>& in_types,
                      const std::vector<DSI::DSIColumnMetadata*>& in_columns,
                      DSIExtCustomBehaviorProvider* in_provider);
    ~ETIndexComparator();

    // The comparator for one index column: the data engine's factory first (when there is a
    // provider with a factory and it answers), else by the SQL type; character types compare
    // through the collator of the column's collation for the type's encoding. A type without
    // comparator raises InvalidSqlDataType (HY004); a character column without collation
    // InvalidArgument.
    static Support::AutoPtr<ICellComparator> CreateCellComparator(Support::SqlTypeMetadata& in_type,
                                                                   const DSI::DSIColumnMetadata& in_column,
                                                                   DSIExtCustomBehaviorProvider* in_provider);

    uint32_t GetCellComparatorCount() const { return static_cast<uint32_t>(m_comparators.size()); }

    // Negative, 0 or positive. Segments are compared up to the shorter key's count (and never
    // beyond the comparators); the key that ends first is then equal to the longer one.
    int32_t Compare(const DSIExtIndexKey* in_left, const DSIExtIndexKey* in_right) const;

    // Negative, 0 or positive: two values of key column in_position (below the comparator
    // count), neither NULL.
    int32_t CompareSegment(uint16_t in_position, const unsigned char* in_left, uint32_t in_leftLength,
                           const unsigned char* in_right, uint32_t in_rightLength) const
    {
        return m_comparators[in_position]->Compare(in_left, in_leftLength, in_right, in_rightLength);
    }

    ETIndexComparator(const ETIndexComparator&) = delete;
    ETIndexComparator& operator=(const ETIndexComparator&) = delete;

private:
    std::vector<ICellComparator*> m_comparators;
};

} // namespace SQLEngine
} // namespace Varav

#endif
