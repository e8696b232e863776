// A hash index over row numbers for equality seeks on the whole key: built once by inserting
// each row's key, then sought with a key of every column, each seek costing the same whatever
// the number of keys. The rows of one key are kept in insertion order; a seek on the first key
// walks every row in insertion order instead.
//
// Keys are hashed only where keys the index comparator finds equal are equal bytes once
// normalised: integers and BIT as they are, REAL, FLOAT and DOUBLE with -0.0 read as 0.0 and
// every NaN as one, binary values as they are, and character values of the binary collation
// without their trailing blanks. CanHash tells whether a key of given columns qualifies; the
// engine keeps its B+tree index for any other key. Candidates of a hash are confirmed with the
// comparator, so collisions never match. A sought key with a NULL part finds nothing: under an
// equality NULL equals no value. Beside the bucket table a filter of a few bits per key (two
// bits of one word set per key) answers most seeks of absent keys from a table small enough to
// stay in the processor's cache.
//
// The bytes of keys, rows and buckets are charged to the memory manager as reservations of
// this index, in steps; when the budget refuses a step, the insertion that needed it fails with
// "DSIMemAllocErr" (HY013) and the index stays usable and whole.
#ifndef VARAV_SQLENGINE_TEMPORARYTABLE_INDEXES_ETHASHINDEX_H
#define VARAV_SQLENGINE_TEMPORARYTABLE_INDEXES_ETHASHINDEX_H

#include "SQLEngine/DSIExt/DSIExtIndexKey.h"
#include "SQLEngine/TemporaryTable/Indexes/ITemporaryIndex.h"
#include "Support/AutoPtr.h"
#include "Support/RightTrimmer.h"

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

class ETHashIndex : public ITemporaryIndex
{
public:
    // Bytes charged to the memory manager at a time.
    static constexpr uint32_t CHARGE_STEP = 65536;

    // Whether keys of these types (with the column descriptions at the same positions, null for
    // the default collation) hash as the index comparator made for them compares: no type is
    // compared by the data engine's own comparator, and each is one of the types named above.
    static bool CanHash(const std::vector<Support::SqlTypeMetadata*>& in_types,
                        const std::vector<DSI::DSIColumnMetadata*>& in_columns,
                        DSIExtCustomBehaviorProvider* in_provider);

    // For keys of these types; InvalidArgument when CanHash would refuse them.
    ETHashIndex(const std::vector<Support::SqlTypeMetadata*>& in_types,
                const std::vector<DSI::DSIColumnMetadata*>& in_columns,
                DSIExtCustomBehaviorProvider* in_provider);
    ~ETHashIndex() override;

    // InvalidOperation without a key comparator; the key's bytes are copied.
    void Insert(Support::AutoPtr<DSIExtIndexKey> in_key, uint32_t in_row) override;
    // As Insert, for a key the caller keeps (and may rewrite afterwards). A key of another
    // segment count than the key columns is refused (InvalidArgument).
    void InsertKey(const DSIExtIndexKey& in_key, uint32_t in_row);
    // After an equality seek the next row of the same key; after a seek on the first key the
    // next row in insertion order.
    bool Next(uint32_t& out_row) override;
    void OnFinishedInsertion() override {}
    // Types 0 (the first row inserted) and 3 (the first row of the equal key); any other type
    // is refused (InvalidOperation), as is a sought key of another segment count than the key
    // columns (InvalidArgument). An empty index answers false.
    bool Seek(const DSIExtIndexKey& in_key, DSIExtSeekType in_seekType, uint32_t& out_row) override;
    void SetKeyComparator(Support::AutoPtr<ETIndexComparator> in_comparator) override;
    // The key stays with an empty row list; seeks pass over it. The cursor is left where it was.
    bool Remove(const DSIExtIndexKey& in_key, uint32_t in_row) override;

    // The number of distinct keys without a NULL part held (including those whose rows were all
    // removed).
    uint64_t GetKeyCount() const { return m_keys.size(); }
    // The bytes charged to the memory manager so far.
    uint64_t GetChargedBytes() const { return m_chargedBytes; }

    ETHashIndex(const ETHashIndex&) = delete;
    ETHashIndex& operator=(const ETHashIndex&) = delete;

private:
    // How the bytes of one key column are hashed.
    enum SegmentKind
    {
        SEGMENT_BYTES,
        SEGMENT_REAL,
        SEGMENT_DOUBLE,
        SEGMENT_TRIMMED_TEXT
    };

    // Keys whose bytes (with their lengths) take at most this are kept in their entry.
    static const uint32_t INLINE_BYTES = 16;

    // One distinct key: its bytes (or where they start in m_keyBytes, when longer than
    // INLINE_BYTES) and their length, its hash, and its rows as a list of row nodes, whose
    // first row is kept here too, so that a seek of a key with one row reads nothing else.
    struct KeyEntry
    {
        unsigned char m_bytes[INLINE_BYTES];
        uint32_t m_length;
        uint32_t m_hash;
        uint32_t m_firstNode;
        uint32_t m_lastNode;
        uint32_t m_firstRow;
    };

    // One inserted row: the next row of its key (NO_NODE at the end) and whether it was removed.
    struct RowNode
    {
        uint32_t m_row;
        uint32_t m_next;
        bool m_isRemoved;
    };

    // One slot of the open-addressed table: a key's hash and its entry, or NO_KEY.
    struct Bucket
    {
        uint32_t m_hash;
        uint32_t m_key;
    };

    static const uint32_t NO_NODE = 0xFFFFFFFFu;
    static const uint32_t NO_KEY = 0xFFFFFFFFu;

    // The hash of the key; false when a segment is NULL.
    bool HashKey(const DSIExtIndexKey& in_key, uint32_t& out_hash);
    // The entry of the key (same hash, equal under the comparator), or NO_KEY.
    uint32_t FindKey(const DSIExtIndexKey& in_key, uint32_t in_hash) const;
    // The stored bytes of the entry's key.
    const unsigned char* KeyBytesOf(const KeyEntry& in_entry) const;
    // Whether the stored key of the entry equals the key under the comparator.
    bool KeyEquals(const KeyEntry& in_entry, const DSIExtIndexKey& in_key) const;
    // Puts the entry into the bucket table (which has room).
    void PlaceKey(uint32_t in_hash, uint32_t in_key);
    // Doubles the bucket table and places every key again, with the filter.
    void Grow();
    // The filter's word of the hash and the two bits it sets there.
    uint64_t FilterBits(uint32_t in_hash, size_t& out_word) const;
    // From the node on along its key's list, the first that is not removed, or NO_NODE.
    uint32_t FirstLiveInList(uint32_t in_node) const;
    // From the node on in insertion order, the first that is not removed, or NO_NODE.
    uint32_t FirstLiveInOrder(uint32_t in_node) const;
    // Checks the key's segment count against the key columns.
    void CheckSegments(const DSIExtIndexKey& in_key) const;

    // Adds bytes to the index's use and reserves budget for them in steps.
    void Charge(uint64_t in_bytes);

    std::vector<SegmentKind> m_kinds;
    std::vector<Support::AutoPtr<Support::RightTrimmer>> m_trimmers;
    Support::AutoPtr<ETIndexComparator> m_comparator;
    std::vector<KeyEntry> m_keys;
    std::vector<RowNode> m_nodes;
    std::vector<Bucket> m_buckets;
    // One word per 16 buckets.
    std::vector<uint64_t> m_filter;
    // The bytes of the keys longer than INLINE_BYTES: per segment its length (4 bytes, native
    // order) and its bytes; and the bytes of the key being inserted, in the same form.
    std::vector<unsigned char> m_keyBytes;
    std::vector<unsigned char> m_newKeyBytes;
    // The cursor: the node it stands on, whether Next walks in insertion order, and whether the
    // node is known to be the last of its key's list.
    uint32_t m_cursorNode;
    bool m_walksInOrder;
    bool m_isCursorLast;
    // Whether a row was ever removed: until then the first node of a key is live.
    bool m_hasRemovals;
    uint64_t m_usedBytes;
    uint64_t m_chargedBytes;
};

} // namespace SQLEngine
} // namespace Varav

#endif
