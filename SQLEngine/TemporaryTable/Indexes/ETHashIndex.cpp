/*
 * Answers equality lookups through an open-addressing bucket table with a bit filter in front of
 * it. Each inserted row becomes a node in insertion order; nodes of equal keys are also linked
 * into a list whose ends are kept in the key's entry. Insert hashes the key, then extends the list
 * found or adds a key entry and a bucket. Seek puts the cursor on a key's list or on the insertion
 * order, and Next follows the same route. Remove only marks nodes, so node and key numbers stay
 * valid. The comparator must be set before keys are inserted.
 */
#include "SQLEngine/TemporaryTable/Indexes/ETHashIndex.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/DSIBinaryCollation.h"
#include "DSI/DSIException.h"
#include "DSI/ICollation.h"
#include "DSI/MemoryManager.h"
#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
#include "SQLEngine/DSIExt/ICellComparatorFactory.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/TemporaryTable/Indexes/ETIndexComparator.h"
#include "SQLEngine/TemporaryTable/Indexes/ETIndexMemory.h"
#include "Support/DiagState.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETHashIndexUnit
{

const char PATH[] = "TemporaryTable/Indexes/ETHashIndex";

// The bucket table's first size; it doubles once half of it is taken.
const uint32_t FIRST_BUCKET_COUNT = 64;

// Buckets per word of the filter: 4 bits of filter per bucket, 8 to 16 per key.
const size_t BUCKETS_PER_FILTER_WORD = 16;

// The length written before a segment's bytes.
const size_t LENGTH_BYTES = sizeof(uint32_t);

// Each step can be reversed, so different inputs give different results; 0 stays 0, which is why
// HashBytes adds a term that is not 0 even for an empty segment.
uint64_t Mix(uint64_t in_value)
{
    in_value ^= in_value >> 33;
    in_value *= 0xFF51AFD7ED558CCDull;
    in_value ^= in_value >> 33;
    in_value *= 0xC4CEB9FE1A85EC53ull;
    in_value ^= in_value >> 33;
    return in_value;
}

// Folds the bytes into the running hash, eight at a time.
uint64_t HashBytes(uint64_t in_hash, const unsigned char* in_bytes, uint32_t in_length)
{
    // The length goes in first, so that moving a byte from one segment to the next, as in "ab",
    // "c" and "a", "bc", changes what is hashed.
    uint64_t hash = Mix(in_hash ^ (0x9E3779B97F4A7C15ull * (static_cast<uint64_t>(in_length) + 1)));
    while (in_length >= 8)
    {
        uint64_t word = 0;
        // Copied because the bytes need not be aligned for a 64-bit read.
        std::memcpy(&word, in_bytes, 8);
        hash = Mix(hash ^ word);
        in_bytes += 8;
        in_length -= 8;
    }
    // The last 1 to 7 bytes are filled up with zeros and folded with their number: 11 bytes give
    // one full word and one with 3 bytes.
    if (0 != in_length)
    {
        uint64_t word = 0;
        std::memcpy(&word, in_bytes, in_length);
        hash = Mix(hash ^ word ^ (static_cast<uint64_t>(in_length) << 56));
    }
    return hash;
}

// Folds a floating-point value into the running hash as the comparator sees it: -0.0 as 0.0 and
// every NaN as one value (a segment too short for the type folds as bytes).
template <typename T>
uint64_t HashFloating(uint64_t in_hash, const unsigned char* in_bytes, uint32_t in_length)
{
    T value = 0;
    if (in_length < sizeof(value))
    {
        return HashBytes(in_hash, in_bytes, in_length);
    }
    std::memcpy(&value, in_bytes, sizeof(value));
    // This is also true of -0.0. Without the assignment the two zeros would hash differently, and
    // a lookup would miss a key the comparator finds equal.
    if (0 == value)
    {
        value = 0;
    }
    else if (std::isnan(value))
    {
        value = std::numeric_limits<T>::quiet_NaN();
    }
    unsigned char bytes[sizeof(value)];
    std::memcpy(bytes, &value, sizeof(value));
    return HashBytes(in_hash, bytes, sizeof(bytes));
}

// The kind of hashing a key column of the type allows; false when its comparator's equality
// is not the equality of normalised bytes.
bool KindOf(SqlTypeMetadata* in_type, DSI::DSIColumnMetadata* in_column,
            DSIExtCustomBehaviorProvider* in_provider, int& out_kind)
{
    // Without a type nothing is known of the column's equality, so it cannot be hashed.
    if (nullptr == in_type)
    {
        return false;
    }
    if (nullptr != in_provider)
    {
        ICellComparatorFactory* factory = in_provider->GetCellComparatorFactory();
        // The data engine's own comparator decides equality: nothing is known of it.
        if ((nullptr != factory) && !factory->MakeNewCellComparator(in_type).IsNull())
        {
            return false;
        }
    }
    // The constructor casts these numbers to SegmentKind, so they must stay in step with that
    // enumeration.
    switch (in_type->GetSqlType())
    {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    {
        out_kind = 0;
        return true;
    }
    case SQL_REAL:
    {
        out_kind = 1;
        return true;
    }
    // Both types are read as double by HashKey, while SQL_REAL is read as float.
    case SQL_FLOAT:
    case SQL_DOUBLE:
    {
        out_kind = 2;
        return true;
    }
    default:
    {
        break;
    }
    }
    const SqlDataTypeUtilities& types = SqlDataTypeUtilities::GetInstance();
    const int16_t sqlType = in_type->GetSqlType();
    if (types.IsBinaryType(sqlType))
    {
        out_kind = 0;
        return true;
    }
    if (!types.IsAnyCharacterType(sqlType))
    {
        return false;
    }
    // As the comparator: a value without a column description orders by the default collation.
    const DSI::DSIColumnMetadata undescribed;
    const SharedPtr<DSI::ICollation> collation =
        (nullptr == in_column) ? undescribed.m_collation : in_column->m_collation;
    // The binary collation compares the bytes without trailing blanks; any other may find
    // different bytes equal (case, accents).
    if (collation.IsNull() || !(collation->GetTypeID() == DSI::DSIBinaryCollation::GetBinaryTypeID()))
    {
        return false;
    }
    out_kind = 3;
    return true;
}

} // namespace ETHashIndexUnit

// Needs at least one type and a column entry for each; the entry itself may be null. A single
// unsuitable column rules out the whole key, since its hash covers all segments.
bool ETHashIndex::CanHash(const std::vector<SqlTypeMetadata*>& in_types,
                          const std::vector<DSI::DSIColumnMetadata*>& in_columns,
                          DSIExtCustomBehaviorProvider* in_provider)
{
    if (in_types.empty() || (in_columns.size() < in_types.size()))
    {
        return false;
    }
    for (size_t i = 0; i < in_types.size(); ++i)
    {
        int kind = 0;
        if (!ETHashIndexUnit::KindOf(in_types[i], in_columns[i], in_provider, kind))
        {
            return false;
        }
    }
    return true;
}

// Refuses the same columns as CanHash, so callers should ask that first and choose another index
// if it says no.
ETHashIndex::ETHashIndex(const std::vector<SqlTypeMetadata*>& in_types,
                         const std::vector<DSI::DSIColumnMetadata*>& in_columns,
                         DSIExtCustomBehaviorProvider* in_provider)
    : m_cursorNode(NO_NODE), m_walksInOrder(false), m_isCursorLast(false), m_hasRemovals(false),
      m_usedBytes(0), m_chargedBytes(0)
{
    if (!CanHash(in_types, in_columns, in_provider))
    {
        SETHROW_INVALID_ARG_IN(ETHashIndexUnit::PATH);
    }
    for (size_t i = 0; i < in_types.size(); ++i)
    {
        int kind = 0;
        // The result can be ignored because CanHash has just accepted the same arguments.
        ETHashIndexUnit::KindOf(in_types[i], in_columns[i], in_provider, kind);
        m_kinds.push_back(static_cast<SegmentKind>(kind));
        // Kept parallel to m_kinds, with a null pointer for kinds that are not trimmed, so that
        // one index serves both.
        m_trimmers.push_back((SEGMENT_TRIMMED_TEXT == kind)
                                 ? RightTrimmer::CreateRightTrimmer(in_types[i]->GetEncoding())
                                 : AutoPtr<RightTrimmer>());
    }
}

ETHashIndex::~ETHashIndex()
{
    if (0 != m_chargedBytes)
    {
        DSI::MemoryManager::GetInstance()->ReleaseReservedBlocks(this);
    }
}

void ETHashIndex::SetKeyComparator(AutoPtr<ETIndexComparator> in_comparator)
{
    m_comparator = std::move(in_comparator);
}

// Puts the total back if the reservation is refused, so that a failed insertion is not counted.
void ETHashIndex::Charge(uint64_t in_bytes)
{
    m_usedBytes += in_bytes;
    try
    {
        ETIndexMemory::Reserve(this, m_usedBytes, m_chargedBytes, CHARGE_STEP);
    }
    catch (const DSI::DSIException&)
    {
        m_usedBytes -= in_bytes;
        throw;
    }
}

// HashKey and KeyEquals read one segment for each kind without checking, so a key of another width
// must be stopped here.
void ETHashIndex::CheckSegments(const DSIExtIndexKey& in_key) const
{
    if (in_key.GetSegmentCount() != m_kinds.size())
    {
        SETHROW_INVALID_ARG_IN(ETHashIndexUnit::PATH);
    }
}

// Keys the comparator finds equal must get the same hash, so each segment is normalised by its
// kind first. Returns false at the first NULL segment and leaves out_hash unset; an empty segment
// that is not null is hashed.
bool ETHashIndex::HashKey(const DSIExtIndexKey& in_key, uint32_t& out_hash)
{
    uint64_t hash = 0;
    for (uint16_t i = 0; i < m_kinds.size(); ++i)
    {
        const DSIExtIndexKey::Segment& segment = in_key.GetSegment(i);
        if (nullptr == segment.first)
        {
            return false;
        }
        switch (m_kinds[i])
        {
        case SEGMENT_REAL:
            hash = ETHashIndexUnit::HashFloating<float>(hash, segment.first, segment.second);
            break;
        case SEGMENT_DOUBLE:
            hash = ETHashIndexUnit::HashFloating<double>(hash, segment.first, segment.second);
            break;
        case SEGMENT_TRIMMED_TEXT:
        {
            // Trimmed so that "ab" and "ab" with trailing blanks reach the same bucket.
            const RightTrimmer::Result trimmed = m_trimmers[i]->RightTrim(segment.first, segment.second);
            hash = ETHashIndexUnit::HashBytes(hash, trimmed.first, trimmed.second);
            break;
        }
        default:
        {
            hash = ETHashIndexUnit::HashBytes(hash, segment.first, segment.second);
            break;
        }
        }
    }
    // Folds the upper half in, so that all 64 bits affect the 32 that are kept.
    out_hash = static_cast<uint32_t>(hash ^ (hash >> 32));
    return true;
}

// Short keys lie in the entry itself; longer ones leave only their offset there. An offset stays
// right when m_keyBytes reallocates, but the returned pointer does not, so it must not be kept
// across an insertion.
const unsigned char* ETHashIndex::KeyBytesOf(const KeyEntry& in_entry) const
{
    if (in_entry.m_length <= INLINE_BYTES)
    {
        return in_entry.m_bytes;
    }
    uint64_t offset = 0;
    std::memcpy(&offset, in_entry.m_bytes, sizeof(offset));
    return m_keyBytes.data() + offset;
}

// Walks the stored form, a length and then the bytes for each segment, beside the segments of
// in_key. The comparator decides, not a byte comparison, because the stored bytes are not
// normalised.
bool ETHashIndex::KeyEquals(const KeyEntry& in_entry, const DSIExtIndexKey& in_key) const
{
    const unsigned char* bytes = KeyBytesOf(in_entry);
    for (uint16_t i = 0; i < m_kinds.size(); ++i)
    {
        uint32_t length = 0;
        std::memcpy(&length, bytes, sizeof(length));
        bytes += ETHashIndexUnit::LENGTH_BYTES;
        const DSIExtIndexKey::Segment& segment = in_key.GetSegment(i);
        if (0 != m_comparator->CompareSegment(i, bytes, length, segment.first, segment.second))
        {
            return false;
        }
        bytes += length;
    }
    return true;
}

uint64_t ETHashIndex::FilterBits(uint32_t in_hash, size_t& out_word) const
{
    // Mixed again so that the filter position does not simply repeat the low bits that choose the
    // bucket.
    const uint64_t mixed = ETHashIndexUnit::Mix(in_hash);
    // The mask works because the filter size is a power of two: 64 buckets give 4 words, and both
    // double together.
    out_word = static_cast<size_t>(mixed & (m_filter.size() - 1));
    // Two bits of the word, taken from bits 52 to 57 and 58 to 63 of the mixed hash; they may
    // coincide.
    return (static_cast<uint64_t>(1) << ((mixed >> 52) & 63)) |
           (static_cast<uint64_t>(1) << ((mixed >> 58) & 63));
}

uint32_t ETHashIndex::FindKey(const DSIExtIndexKey& in_key, uint32_t in_hash) const
{
    if (m_buckets.empty())
    {
        return NO_KEY;
    }
    size_t word = 0;
    const uint64_t bits = FilterBits(in_hash, word);
    // PlaceKey sets both bits for each key, so a missing one proves the key absent without
    // touching the buckets. Set bits prove nothing, and the search goes on.
    if (bits != (m_filter[word] & bits))
    {
        return NO_KEY;
    }
    const uint32_t mask = static_cast<uint32_t>(m_buckets.size() - 1);
    // Probes one slot after another and wraps round: with 64 buckets, hash 127 starts at slot 63
    // and goes on to slot 0. The loop ends because at least half of the buckets stay empty.
    for (uint32_t slot = in_hash & mask;; slot = (slot + 1) & mask)
    {
        const Bucket& bucket = m_buckets[slot];
        if (NO_KEY == bucket.m_key)
        {
            return NO_KEY;
        }
        // The stored hash is compared first, which spares most of the costlier key comparisons.
        if ((bucket.m_hash == in_hash) && KeyEquals(m_keys[bucket.m_key], in_key))
        {
            return bucket.m_key;
        }
    }
}

// Does not look for an equal key and needs a free bucket; callers have made sure of both.
void ETHashIndex::PlaceKey(uint32_t in_hash, uint32_t in_key)
{
    const uint32_t mask = static_cast<uint32_t>(m_buckets.size() - 1);
    uint32_t slot = in_hash & mask;
    while (NO_KEY != m_buckets[slot].m_key)
    {
        slot = (slot + 1) & mask;
    }
    m_buckets[slot].m_hash = in_hash;
    m_buckets[slot].m_key = in_key;
    size_t word = 0;
    const uint64_t bits = FilterBits(in_hash, word);
    m_filter[word] |= bits;
}

void ETHashIndex::Grow()
{
    // Starting from 64 and doubling keeps the size a power of two, as the slot masks need.
    const size_t count = m_buckets.empty() ? ETHashIndexUnit::FIRST_BUCKET_COUNT : (m_buckets.size() * 2);
    if (count > (static_cast<size_t>(1) << 31))
    {
        SETHROW_INVALID_OPR_IN("Grow", ETHashIndexUnit::PATH);
    }
    const size_t words = count / ETHashIndexUnit::BUCKETS_PER_FILTER_WORD;
    // Charges only the increase, and before the tables change. From 64 to 128 buckets that is 64
    // buckets and 4 filter words.
    Charge((count - m_buckets.size()) * sizeof(Bucket) + (words - m_filter.size()) * sizeof(uint64_t));
    Bucket empty = {0, NO_KEY};
    m_buckets.assign(count, empty);
    m_filter.assign(words, 0);
    // The hashes kept in the entries are enough to fill the new table; no key bytes are read
    // again.
    for (uint32_t key = 0; key < m_keys.size(); ++key)
    {
        PlaceKey(m_keys[key].m_hash, key);
    }
}

void ETHashIndex::Insert(AutoPtr<DSIExtIndexKey> in_key, uint32_t in_row)
{
    if (in_key.IsNull())
    {
        SETHROW_INVALID_OPR_IN("Insert", ETHashIndexUnit::PATH);
    }
    // The bytes are copied into the index, so the key object can go when this returns.
    InsertKey(*in_key, in_row);
}

void ETHashIndex::InsertKey(const DSIExtIndexKey& in_key, uint32_t in_row)
{
    if (m_comparator.IsNull())
    {
        SETHROW_INVALID_OPR_IN("Insert", ETHashIndexUnit::PATH);
    }
    CheckSegments(in_key);
    // Node numbers must stay below NO_NODE, which marks the end of a list.
    if (m_nodes.size() >= NO_NODE)
    {
        SETHROW_INVALID_OPR_IN("Insert", ETHashIndexUnit::PATH);
    }
    // The number the new node will get when it is appended below.
    const uint32_t node = static_cast<uint32_t>(m_nodes.size());
    const RowNode rowNode = {in_row, NO_NODE, false};
    uint32_t hash = 0;
    if (!HashKey(in_key, hash))
    {
        // A key with a NULL part is never sought equal: its row is only walked in order.
        Charge(sizeof(RowNode));
        m_nodes.push_back(rowNode);
        return;
    }
    const uint32_t found = FindKey(in_key, hash);
    if (NO_KEY != found)
    {
        Charge(sizeof(RowNode));
        m_nodes.push_back(rowNode);
        KeyEntry& entry = m_keys[found];
        // Appended at the tail, so that Next returns the rows of a key in insertion order. The old
        // last node must be linked before m_lastNode moves on.
        m_nodes[entry.m_lastNode].m_next = node;
        entry.m_lastNode = node;
        return;
    }
    // NO_KEY marks an empty bucket, so no key may get that number.
    if (m_keys.size() >= NO_KEY - 1)
    {
        SETHROW_INVALID_OPR_IN("Insert", ETHashIndexUnit::PATH);
    }
    uint64_t total = 0;
    for (uint16_t i = 0; i < m_kinds.size(); ++i)
    {
        total += ETHashIndexUnit::LENGTH_BYTES + in_key.GetSegment(i).second;
    }
    // The sum is built in 64 bits because it could overflow the 32-bit m_length.
    if (total > UINT32_MAX)
    {
        SETHROW_INVALID_OPR_IN("Insert", ETHashIndexUnit::PATH);
    }
    // A member reused by each insertion, so that its storage need not be allocated anew.
    m_newKeyBytes.clear();
    for (uint16_t i = 0; i < m_kinds.size(); ++i)
    {
        const DSIExtIndexKey::Segment& segment = in_key.GetSegment(i);
        unsigned char length[ETHashIndexUnit::LENGTH_BYTES];
        // The length is stored as raw bytes, the way KeyEquals reads it back. Segments of 4 and 2
        // bytes take 4 + 4 + 4 + 2 = 14 bytes.
        std::memcpy(length, &segment.second, sizeof(length));
        m_newKeyBytes.insert(m_newKeyBytes.end(), length, length + sizeof(length));
        m_newKeyBytes.insert(m_newKeyBytes.end(), segment.first, segment.first + segment.second);
    }
    const uint32_t length = static_cast<uint32_t>(total);
    // An inline key costs nothing beyond its entry, which is charged anyway.
    const uint64_t keyBytes = (length <= INLINE_BYTES) ? 0 : length;
    // Charged before anything changes, so that a refusal leaves the index as it was.
    Charge(sizeof(RowNode) + sizeof(KeyEntry) + keyBytes);
    // Keeps at least half of the buckets empty, counting the new key. The first key makes 2 > 0
    // and creates the table; the 33rd makes 66 > 64 and doubles it to 128.
    if ((m_keys.size() + 1) * 2 > m_buckets.size())
    {
        try
        {
            Grow();
        }
        catch (...)
        {
            // Grow takes back its own charge when refused, but not the one made for this row and
            // key.
            m_usedBytes -= sizeof(RowNode) + sizeof(KeyEntry) + keyBytes;
            throw;
        }
    }
    KeyEntry entry;
    std::memset(entry.m_bytes, 0, sizeof(entry.m_bytes));
    entry.m_length = length;
    entry.m_hash = hash;
    entry.m_firstNode = node;
    entry.m_lastNode = node;
    // A copy of the first row, which lets Seek answer without reading the node.
    entry.m_firstRow = in_row;
    if (length <= INLINE_BYTES)
    {
        std::memcpy(entry.m_bytes, m_newKeyBytes.data(), length);
    }
    else
    {
        const uint64_t offset = m_keyBytes.size();
        std::memcpy(entry.m_bytes, &offset, sizeof(offset));
        m_keyBytes.insert(m_keyBytes.end(), m_newKeyBytes.begin(), m_newKeyBytes.end());
    }
    m_nodes.push_back(rowNode);
    m_keys.push_back(entry);
    // Grow ran before the entry was appended, so it has not placed this key already.
    PlaceKey(hash, static_cast<uint32_t>(m_keys.size() - 1));
}

// Follows the links of one key past removed nodes; NO_NODE if none is left.
uint32_t ETHashIndex::FirstLiveInList(uint32_t in_node) const
{
    while ((NO_NODE != in_node) && m_nodes[in_node].m_isRemoved)
    {
        in_node = m_nodes[in_node].m_next;
    }
    return in_node;
}

// Goes through all nodes by number, whatever their key, and turns the end of the vector into
// NO_NODE.
uint32_t ETHashIndex::FirstLiveInOrder(uint32_t in_node) const
{
    while ((in_node < m_nodes.size()) && m_nodes[in_node].m_isRemoved)
    {
        ++in_node;
    }
    return (in_node < m_nodes.size()) ? in_node : NO_NODE;
}

bool ETHashIndex::Seek(const DSIExtIndexKey& in_key, DSIExtSeekType in_seekType, uint32_t& out_row)
{
    m_isCursorLast = false;
    // First means first inserted, not smallest, and this walk includes rows whose key has a NULL
    // part.
    if (DSIEXT_SEEK_FIRST == in_seekType)
    {
        m_walksInOrder = true;
        m_cursorNode = FirstLiveInOrder(0);
    }
    else if (DSIEXT_SEEK_EQUAL == in_seekType)
    {
        CheckSegments(in_key);
        m_walksInOrder = false;
        m_cursorNode = NO_NODE;
        uint32_t hash = 0;
        if (HashKey(in_key, hash))
        {
            const uint32_t key = FindKey(in_key, hash);
            // While nothing has been removed, the entry alone gives the first row, and equal node
            // numbers tell that it is the only one.
            if ((NO_KEY != key) && !m_hasRemovals)
            {
                const KeyEntry& entry = m_keys[key];
                m_cursorNode = entry.m_firstNode;
                m_isCursorLast = (entry.m_firstNode == entry.m_lastNode);
                out_row = entry.m_firstRow;
                return true;
            }
            if (NO_KEY != key)
            {
                // After a removal the first node may be a removed one, so the list is searched for
                // a row that is left.
                m_cursorNode = FirstLiveInList(m_keys[key].m_firstNode);
            }
        }
    }
    else
    {
        // Only equalities are answered by a hash.
        SETHROW_INVALID_OPR_IN("Seek", ETHashIndexUnit::PATH);
    }
    if (NO_NODE == m_cursorNode)
    {
        return false;
    }
    out_row = m_nodes[m_cursorNode].m_row;
    return true;
}

bool ETHashIndex::Next(uint32_t& out_row)
{
    // A key with a single row ends here without a look at its node. The cursor is cleared, so
    // further calls return false too.
    if ((NO_NODE == m_cursorNode) || m_isCursorLast)
    {
        m_cursorNode = NO_NODE;
        m_isCursorLast = false;
        return false;
    }
    // A removed node keeps its number and its link, so a walk can go on from a row removed since
    // the last call.
    m_cursorNode =
        m_walksInOrder ? FirstLiveInOrder(m_cursorNode + 1) : FirstLiveInList(m_nodes[m_cursorNode].m_next);
    if (NO_NODE == m_cursorNode)
    {
        return false;
    }
    out_row = m_nodes[m_cursorNode].m_row;
    return true;
}

bool ETHashIndex::Remove(const DSIExtIndexKey& in_key, uint32_t in_row)
{
    if (m_comparator.IsNull())
    {
        SETHROW_INVALID_OPR_IN("Remove", ETHashIndexUnit::PATH);
    }
    CheckSegments(in_key);
    uint32_t hash = 0;
    if (!HashKey(in_key, hash))
    {
        // A key with a NULL part: its rows are only in the insertion order.
        for (RowNode& node : m_nodes)
        {
            // Such keys have no list, so the node is found by its row number alone, at a cost that
            // grows with the number of rows.
            if (!node.m_isRemoved && (node.m_row == in_row))
            {
                node.m_isRemoved = true;
                m_hasRemovals = true;
                return true;
            }
        }
        return false;
    }
    const uint32_t key = FindKey(in_key, hash);
    if (NO_KEY == key)
    {
        return false;
    }
    // A key whose rows are all removed is still found, but its list then has no match and the
    // result is false.
    for (uint32_t node = m_keys[key].m_firstNode; NO_NODE != node; node = m_nodes[node].m_next)
    {
        if (!m_nodes[node].m_isRemoved && (m_nodes[node].m_row == in_row))
        {
            m_nodes[node].m_isRemoved = true;
            // From now on Seek must not use m_firstRow, which may name a removed row.
            m_hasRemovals = true;
            return true;
        }
    }
    return false;
}

} // namespace SQLEngine
} // namespace Varav
