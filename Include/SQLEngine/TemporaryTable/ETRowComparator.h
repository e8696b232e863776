// Compares two rows in place, as they lie in row blocks, by a key set: a strict less-than for
// sorting and merging, and an equality for DISTINCT. The user points the two bases at the
// buffers of the blocks that hold the rows; rows are given by their byte offset in the block.
#ifndef VARAV_SQLENGINE_TEMPORARYTABLE_ETROWCOMPARATOR_H
#define VARAV_SQLENGINE_TEMPORARYTABLE_ETROWCOMPARATOR_H

#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class ETColumnKey;
class ETKeySet;

class ETRowComparator
{
public:
    // No key set yet.
    ETRowComparator();

    // The key set must outlive the comparator.
    explicit ETRowComparator(const ETKeySet& in_keySet);

    void SetKeySet(const ETKeySet& in_keySet) { m_keySet = &in_keySet; }
    bool IsKeySetSet() const { return nullptr != m_keySet; }
    const ETKeySet* GetKeySet() const { return m_keySet; }

    // The left row sorts strictly before the right row. Rows equal in every key compare false
    // both ways; the same row (same base and offset) is not before itself.
    bool operator()(uint64_t in_leftOffset, uint64_t in_rightOffset) const;

    // The rows are equal in every key column; two NULLs count as equal.
    bool AreEqual(uint64_t in_leftOffset, uint64_t in_rightOffset) const;

    // Negative, 0 or positive as the left row sorts before, with or after the right row.
    int32_t CompareRows(const uint8_t* in_leftRow, const uint8_t* in_rightRow) const;

    // Whether the first key compares in place as a fixed-width value (GetLeadingKeyCode serves).
    bool HasLeadingKeyCode() const;

    // An unsigned code of the row's first key (HasLeadingKeyCode) such that, of two rows with
    // codes, the one whose code is smaller sorts strictly before the one whose code is larger;
    // rows with equal codes, or a row without code, must be compared by CompareRows. NULLs and
    // the direction are part of the code. False (out_code unset) when the row has no code: an
    // exact numeric too long for one.
    bool GetLeadingKeyCode(const uint8_t* in_row, uint64_t& out_code) const;

    const uint8_t* m_leftBase;
    const uint8_t* m_rightBase;

private:
    // Compares the two cells of one key (both non-NULL) by value: negative, 0 or positive.
    int32_t CompareValues(const ETColumnKey& in_key, const uint8_t* in_leftRow, const uint8_t* in_leftCell,
                          const uint8_t* in_rightRow, const uint8_t* in_rightCell) const;

    const ETKeySet* m_keySet;
    // Scratch room for whole long values read while comparing.
    mutable std::vector<uint8_t> m_leftValue;
    mutable std::vector<uint8_t> m_rightValue;
};

} // namespace SQLEngine
} // namespace Varav

#endif
