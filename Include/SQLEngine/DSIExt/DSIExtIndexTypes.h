// The small vocabularies of index descriptions and seek conditions: the order of an index
// column, the kind of an index, the kinds of column conditions and of range ends.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTINDEXTYPES_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTINDEXTYPES_H

namespace Varav
{
namespace SQLEngine
{

// CREATE INDEX gives ASC, DESC or neither; SQLStatistics reports A, D or NULL.
enum ColumnSortOrder
{
    SORT_ASCENDING = 0,
    SORT_DESCENDING = 1,
    SORT_NONE = 2
};

// The TYPE column of SQLStatistics, reported unchanged.
enum DSIExtIndexType
{
    DSIEXT_INDEX_TABLE_STAT = 0,
    DSIEXT_INDEX_CLUSTERED = 1,
    DSIEXT_INDEX_HASHED = 2,
    DSIEXT_INDEX_OTHER = 3
};

// Single bits; 64 is never a condition's kind.
enum DSIExtColumnConditionType
{
    DSIEXT_COLUMN_NOT_NULL = 1,
    DSIEXT_COLUMN_RANGE = 2,
    DSIEXT_COLUMN_IN_SET = 4,
    DSIEXT_COLUMN_PREFIX = 8,
    DSIEXT_COLUMN_INVALID = 64
};

enum DSIExtRangeEndpointType
{
    DSIEXT_ENDPOINT_INCLUSIVE = 0,
    DSIEXT_ENDPOINT_EXCLUSIVE = 1,
    DSIEXT_ENDPOINT_UNBOUNDED = 2
};

} // namespace SQLEngine
} // namespace Varav

#endif
