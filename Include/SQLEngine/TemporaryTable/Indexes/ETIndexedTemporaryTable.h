// A temporary table that builds a B+tree index over its rows while they are written: with
// each appended row the writer also gives the values of the key columns, and the row's key
// goes into the index with the row's number. Afterwards the table seeks a key and walks on in
// key order; moves then follow the index whatever their direction and stop only at its end,
// so a reader of a key range compares keys itself.
//
// An index declared for equality seeks only is a hash index when its key columns allow one
// (ETHashIndex::CanHash): its seeks then find the rows of the equal key alone, and the rows'
// keys are written into one key object reused from row to row, so that filling the table
// allocates nothing per row for its index.
#ifndef VARAV_SQLENGINE_TEMPORARYTABLE_INDEXES_ETINDEXEDTEMPORARYTABLE_H
#define VARAV_SQLENGINE_TEMPORARYTABLE_INDEXES_ETINDEXEDTEMPORARYTABLE_H

#include "SQLEngine/DSIExt/DSIExtIndexKey.h"
#include "SQLEngine/DSIExt/DSIExtSeekType.h"
#include "SQLEngine/TemporaryTable/ETTemporaryTable.h"
#include "SQLEngine/TemporaryTable/Indexes/ITemporaryIndex.h"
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
class SqlData;
class SqlTypeMetadata;
} // namespace Support

namespace SQLEngine
{

class DSIExtCustomBehaviorProvider;
class ETHashIndex;
class ETIndexComparator;

class ETIndexedTemporaryTable : public ETTemporaryTable
{
public:
    // As a temporary table of at least one block; no index until SetIndexToCreate. Takes the
    // information and the swap assistant over; the source (may be null) must outlive it.
    ETIndexedTemporaryTable(Support::AutoPtr<DSI::TemporaryTableInfo> in_info, ETRelationalExpr* in_source,
                            uint8_t in_bytesPerChar, uint32_t in_blockSize, DSI::ISwapAssistant* in_assistant);
    ~ETIndexedTemporaryTable() override;

    // Declares the index over keys of these column types (a new, empty one replaces any
    // earlier index) and returns its comparator, which the index owns. With
    // in_equalitySeeksOnly every seek will be an equality on the whole key or a seek of the
    // first row, and the index is a hash index where the key columns allow one.
    ETIndexComparator* SetIndexToCreate(const std::vector<Support::SqlTypeMetadata*>& in_types,
                                        const std::vector<DSI::DSIColumnMetadata*>& in_columns,
                                        DSIExtCustomBehaviorProvider* in_provider,
                                        bool in_equalitySeeksOnly = false);

    bool HasIndex() const { return !m_index.IsNull(); }

    // Whether the index is a hash index: after an equality seek, moves stop at the last row of
    // the sought key, and every row met has a key equal to it.
    bool HasHashIndex() const { return nullptr != m_hashIndex; }

    // With an index, the key of the row written before goes into the index first, and the new
    // row's key segments start all NULL.
    void AppendRow(bool in_makeCurrent) override;

    // The value (a copy of its bytes, or NULL) as key segment in_position of the row being
    // written; a position not below the key column count is refused (InvalidArgument).
    void WriteIndexData(uint16_t in_position, Support::SqlData* in_value);

    // The key of the row being written, made from its segments on the first call; the same
    // key on later calls for that row. Null before the first row or without an index.
    DSIExtIndexKey* GetCurrentKey();

    // Inserts the last row's key and completes the index; nothing is appended after it.
    void OnFinishedInsertion();

    // Moves to the first row that satisfies the key under the seek type; false (the row
    // unchanged) when there is none or there is no index.
    bool Seek(const DSIExtIndexKey& in_key, DSIExtSeekType in_seekType);

    // With an index: the next row in index order, whatever the direction and offset.
    // Without: as a temporary table.
    bool Move(DSI::DSIDirection in_direction, int32_t in_offset) override;

    // Puts the cursor on the 0-based row whatever the index; false when there is no such row.
    bool MoveToRowNumber(uint64_t in_row);

    // The 0-based row the cursor stands on: the row last moved to, sought or appended as
    // current.
    uint64_t GetCurrentRowNumber() const { return m_currentRowNumber; }

private:
    // The key of the last appended row into the index, with its row number.
    void InsertIndexKey();
    // The reused key of the row being written, its segments not written for the row made NULL.
    DSIExtIndexKey* CompleteRowKey();

    Support::AutoPtr<ITemporaryIndex> m_index;
    std::vector<DSIExtIndexKey::Segment>* m_pendingSegments;
    uint32_t m_keyColumnCount;
    Support::AutoPtr<DSIExtIndexKey> m_currentKey;
    uint64_t m_currentRowNumber;

    // With a hash index (owned by m_index): the key of the row being written, reused from row to
    // row, the sizes of its segments' arrays, which segments the row wrote, and whether a row
    // is being written whose key is not in the index yet.
    ETHashIndex* m_hashIndex;
    Support::AutoPtr<DSIExtIndexKey> m_rowKey;
    std::vector<uint32_t> m_rowKeyCapacities;
    std::vector<bool> m_rowKeyWritten;
    bool m_isRowKeyPending;
    // Whether GetCurrentKey made the row's key, which then takes no more segments.
    bool m_isRowKeyMade;
};

} // namespace SQLEngine
} // namespace Varav

#endif
