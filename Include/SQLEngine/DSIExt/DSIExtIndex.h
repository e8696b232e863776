// A data engine's index over one of its tables, opened by the table's OpenIndex and owned by
// whoever opened it. A seek positions the index before the first row that satisfies a seek
// condition; MoveToNextRow then steps through the matching rows. Each index row carries the
// bookmark of its table row, so that the index can drive the table as a bookmark source.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTINDEX_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTINDEX_H

#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <cstdint>

namespace Varav
{
namespace Support
{
class SqlData;
}

namespace SQLEngine
{

class DSIExtSeekCondition;
class IBookmarkComparator;
class IUseableIndexMetadata;

class DSIExtIndex
{
public:
    virtual ~DSIExtIndex() {}

    virtual void Open() = 0;
    virtual void Close() = 0;

    // Deletes the table row of the current index row.
    virtual void DeleteRow() = 0;

    // Orders the table's bookmarks; owned by the index.
    virtual IBookmarkComparator* GetBookmarkComparator() = 0;

    virtual const IUseableIndexMetadata* GetIndexMetadata() = 0;

    // False when the current seek has no further row.
    virtual bool MoveToNextRow() = 0;

    virtual void OnFinishDMLBatch() = 0;
    virtual void OnFinishRowUpdate() = 0;
    virtual void OnStartDMLBatch(DSIExtResultSet::DMLType in_type, uint32_t in_rowCount) = 0;
    virtual void OnStartRowUpdate() = 0;

    // Reads an index column of the current row from in_offset, at most in_maxSize bytes (-1 for
    // all); true while more of the value remains.
    virtual bool RetrieveData(uint16_t in_indexColumn, Support::SqlData* io_data, int32_t in_offset,
                              int32_t in_maxSize) = 0;

    // Writes an index column of the current row; true when the value did not fit.
    virtual bool WriteData(uint16_t in_indexColumn, Support::SqlData* in_data, int32_t in_offset,
                           bool in_isDefault) = 0;

    // Back before the first row of the last seek.
    virtual void Reset() = 0;

    // Whether the index may drive its table as a bookmark source.
    virtual bool CanBeBookmarkSource() = 0;

    // With IUseableIndexMetadata::IsBookmarkOrdered: the rows of a seek come in the order of
    // the bookmark comparator.
    virtual bool IsBookmarkOrdered() = 0;

    // Before the first row satisfying the condition; null selects every row. The condition
    // stays the caller's.
    virtual void Seek(DSIExtSeekCondition* in_condition) = 0;

    // The table bookmark of the current index row, owned by the index; refused
    // (InvalidOperation) when the index is on no row.
    const uint8_t* GetTableBookmark() const
    {
        if (nullptr == m_tableBookmark)
        {
            SETHROW_INVALID_OPR("GetTableBookmark");
        }
        return m_tableBookmark;
    }

    DSIExtIndex(const DSIExtIndex&) = delete;
    DSIExtIndex& operator=(const DSIExtIndex&) = delete;

protected:
    DSIExtIndex() : m_tableBookmark(nullptr) {}

    // Set by the implementation on every move; null when on no row.
    const uint8_t* m_tableBookmark;
};

} // namespace SQLEngine
} // namespace Varav

#endif
