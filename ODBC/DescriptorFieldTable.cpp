/*
 * Holds one read-only table that says, for each ODBC descriptor field it lists, the field's name,
 * whether it belongs to the header or to a record, its data type, and the access each kind of
 * descriptor grants. Callers look a field up by its identifier through a binary search, which
 * works only while the rows stay in ascending identifier order, or walk the whole table as a
 * range. The table is constant static data, so looking a field up takes no lock and callers never
 * release the pointers they get.
 */
#include "ODBC/DescriptorFieldTable.h"

#include <sqlext.h>

#include <algorithm>
#include <iterator>

namespace Varav
{
namespace ODBC
{

namespace
{

// Short names keep the rows narrow. A row's access triple is read by position: {RW, RW, R} lets an
// application descriptor and the IPD be read and written, and the IRD only be read.
constexpr DescFieldAccess N = DESC_ACCESS_NONE;
constexpr DescFieldAccess R = DESC_ACCESS_READ;
constexpr DescFieldAccess W = DESC_ACCESS_WRITE;
constexpr DescFieldAccess RW = DESC_ACCESS_READ_WRITE;

// Stand for the bare bool in each row, so that a header field such as SQL_DESC_COUNT can be told
// at sight from a record field such as SQL_DESC_TYPE.
constexpr bool H = true;  // header field
constexpr bool F = false; // record field

// Sorted by identifier. Columns: application descriptor, IPD, IRD.
const DescriptorFieldInfo kFields[] = {
    {SQL_DESC_CONCISE_TYPE, "SQL_DESC_CONCISE_TYPE", F, DESC_FIELD_INT16, {RW, RW, R}},
    {SQL_COLUMN_LENGTH, "SQL_COLUMN_LENGTH", F, DESC_FIELD_LEN, {N, N, R}},
    {SQL_COLUMN_PRECISION, "SQL_COLUMN_PRECISION", F, DESC_FIELD_INT32, {N, N, R}},
    {SQL_COLUMN_SCALE, "SQL_COLUMN_SCALE", F, DESC_FIELD_INT16, {N, N, R}},
    {SQL_DESC_DISPLAY_SIZE, "SQL_DESC_DISPLAY_SIZE", F, DESC_FIELD_LEN, {N, N, R}},
    {SQL_DESC_UNSIGNED, "SQL_DESC_UNSIGNED", F, DESC_FIELD_INT16, {N, R, R}},
    {SQL_DESC_FIXED_PREC_SCALE, "SQL_DESC_FIXED_PREC_SCALE", F, DESC_FIELD_INT16, {N, R, R}},
    {SQL_DESC_UPDATABLE, "SQL_DESC_UPDATABLE", F, DESC_FIELD_INT16, {N, N, R}},
    {SQL_DESC_AUTO_UNIQUE_VALUE, "SQL_DESC_AUTO_UNIQUE_VALUE", F, DESC_FIELD_INT32, {N, N, R}},
    {SQL_DESC_CASE_SENSITIVE, "SQL_DESC_CASE_SENSITIVE", F, DESC_FIELD_INT32, {N, R, R}},
    {SQL_DESC_SEARCHABLE, "SQL_DESC_SEARCHABLE", F, DESC_FIELD_INT16, {N, N, R}},
    {SQL_DESC_TYPE_NAME, "SQL_DESC_TYPE_NAME", F, DESC_FIELD_STRING, {N, R, R}},
    {SQL_DESC_TABLE_NAME, "SQL_DESC_TABLE_NAME", F, DESC_FIELD_STRING, {N, N, R}},
    {SQL_DESC_SCHEMA_NAME, "SQL_DESC_SCHEMA_NAME", F, DESC_FIELD_STRING, {N, N, R}},
    {SQL_DESC_CATALOG_NAME, "SQL_DESC_CATALOG_NAME", F, DESC_FIELD_STRING, {N, N, R}},
    {SQL_DESC_LABEL, "SQL_DESC_LABEL", F, DESC_FIELD_STRING, {N, N, R}},
    {SQL_DESC_ARRAY_SIZE, "SQL_DESC_ARRAY_SIZE", H, DESC_FIELD_ULEN, {RW, N, N}},
    {SQL_DESC_ARRAY_STATUS_PTR, "SQL_DESC_ARRAY_STATUS_PTR", H, DESC_FIELD_POINTER, {RW, RW, RW}},
    {SQL_DESC_BASE_COLUMN_NAME, "SQL_DESC_BASE_COLUMN_NAME", F, DESC_FIELD_STRING, {N, N, R}},
    {SQL_DESC_BASE_TABLE_NAME, "SQL_DESC_BASE_TABLE_NAME", F, DESC_FIELD_STRING, {N, N, R}},
    {SQL_DESC_BIND_OFFSET_PTR, "SQL_DESC_BIND_OFFSET_PTR", H, DESC_FIELD_POINTER, {RW, N, N}},
    // Held as 32 bits, as the ODBC headers declare it.
    {SQL_DESC_BIND_TYPE, "SQL_DESC_BIND_TYPE", H, DESC_FIELD_INT32, {RW, N, N}},
    {SQL_DESC_DATETIME_INTERVAL_PRECISION,
     "SQL_DESC_DATETIME_INTERVAL_PRECISION",
     F,
     DESC_FIELD_INT32,
     {RW, RW, R}},
    {SQL_DESC_LITERAL_PREFIX, "SQL_DESC_LITERAL_PREFIX", F, DESC_FIELD_STRING, {N, N, R}},
    {SQL_DESC_LITERAL_SUFFIX, "SQL_DESC_LITERAL_SUFFIX", F, DESC_FIELD_STRING, {N, N, R}},
    {SQL_DESC_LOCAL_TYPE_NAME, "SQL_DESC_LOCAL_TYPE_NAME", F, DESC_FIELD_STRING, {N, R, R}},
    // Named in the log only: every kind refuses them.
    {SQL_DESC_MAXIMUM_SCALE, "SQL_DESC_MAXIMUM_SCALE", F, DESC_FIELD_INT16, {N, N, N}},
    {SQL_DESC_MINIMUM_SCALE, "SQL_DESC_MINIMUM_SCALE", F, DESC_FIELD_INT16, {N, N, N}},
    {SQL_DESC_NUM_PREC_RADIX, "SQL_DESC_NUM_PREC_RADIX", F, DESC_FIELD_INT32, {R, R, R}},
    {SQL_DESC_PARAMETER_TYPE, "SQL_DESC_PARAMETER_TYPE", F, DESC_FIELD_INT16, {N, RW, N}},
    {SQL_DESC_ROWS_PROCESSED_PTR, "SQL_DESC_ROWS_PROCESSED_PTR", H, DESC_FIELD_POINTER, {N, RW, RW}},
    {SQL_DESC_ROWVER, "SQL_DESC_ROWVER", F, DESC_FIELD_INT16, {N, N, N}},
    {SQL_DESC_COUNT, "SQL_DESC_COUNT", H, DESC_FIELD_INT16, {RW, RW, R}},
    {SQL_DESC_TYPE, "SQL_DESC_TYPE", F, DESC_FIELD_INT16, {RW, RW, R}},
    {SQL_DESC_LENGTH, "SQL_DESC_LENGTH", F, DESC_FIELD_ULEN, {RW, RW, R}},
    {SQL_DESC_OCTET_LENGTH_PTR, "SQL_DESC_OCTET_LENGTH_PTR", F, DESC_FIELD_POINTER, {RW, N, N}},
    {SQL_DESC_PRECISION, "SQL_DESC_PRECISION", F, DESC_FIELD_INT16, {RW, RW, R}},
    {SQL_DESC_SCALE, "SQL_DESC_SCALE", F, DESC_FIELD_INT16, {RW, RW, R}},
    {SQL_DESC_DATETIME_INTERVAL_CODE, "SQL_DESC_DATETIME_INTERVAL_CODE", F, DESC_FIELD_INT16, {RW, RW, R}},
    {SQL_DESC_NULLABLE, "SQL_DESC_NULLABLE", F, DESC_FIELD_INT16, {N, R, R}},
    {SQL_DESC_INDICATOR_PTR, "SQL_DESC_INDICATOR_PTR", F, DESC_FIELD_POINTER, {RW, N, N}},
    // The IPD takes a data pointer only to run the consistency check.
    {SQL_DESC_DATA_PTR, "SQL_DESC_DATA_PTR", F, DESC_FIELD_POINTER, {RW, W, N}},
    {SQL_DESC_NAME, "SQL_DESC_NAME", F, DESC_FIELD_STRING, {N, RW, R}},
    {SQL_DESC_UNNAMED, "SQL_DESC_UNNAMED", F, DESC_FIELD_INT16, {N, RW, R}},
    {SQL_DESC_OCTET_LENGTH, "SQL_DESC_OCTET_LENGTH", F, DESC_FIELD_LEN, {RW, RW, R}},
    {SQL_DESC_ALLOC_TYPE, "SQL_DESC_ALLOC_TYPE", H, DESC_FIELD_INT16, {R, R, R}},
    {16385, "SQL_DESC_DATA_SOURCE_TYPE", F, DESC_FIELD_INT16, {N, N, R}},
    {16386, "SQL_DESC_CHARACTER_ENCODING", F, DESC_FIELD_INT32, {RW, R, R}},
    {16387, "SQL_DESC_DATA_TYPE_VERSION", F, DESC_FIELD_INT16, {N, R, R}},
};

// Takes its arguments in the order std::lower_bound passes them: the row first, the sought
// identifier second. The comparison must stay strict; with <= the search would step past the
// matching row and Find would miss it.
bool Less(const DescriptorFieldInfo& in_info, SQLSMALLINT in_field)
{
    return in_info.id < in_field;
}

} // namespace

// Returns null for an identifier that has no row, so callers must test the result before using it.
const DescriptorFieldInfo* DescriptorFieldTable::Find(SQLSMALLINT in_field)
{
    // Yields the first row whose identifier is not below in_field, which need not be a match: for
    // 7 it stops at SQL_DESC_UNSIGNED, whose identifier is 8.
    const DescriptorFieldInfo* found =
        std::lower_bound(std::begin(kFields), std::end(kFields), in_field, Less);
    // The end test comes first because an identifier above 16387 yields the end pointer, which
    // must not be read. The second test turns a near miss, such as 8 found for 7, into null.
    return ((std::end(kFields) != found) && (found->id == in_field)) ? found : nullptr;
}

// Never returns null, so the result can be printed without a test; an identifier without a row
// gives a fixed text.
const char* DescriptorFieldTable::GetName(SQLSMALLINT in_field)
{
    const DescriptorFieldInfo* info = Find(in_field);
    return (nullptr == info) ? "Unknown FieldIdentifier" : info->name;
}

// Forms a half-open range with End, in ascending identifier order.
const DescriptorFieldInfo* DescriptorFieldTable::Begin()
{
    return std::begin(kFields);
}

// One past the last row: a bound to compare with, not a row to read.
const DescriptorFieldInfo* DescriptorFieldTable::End()
{
    return std::end(kFields);
}

} // namespace ODBC
} // namespace Varav
