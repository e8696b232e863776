// One key column as a key set holds it: the cell's place in a row, the comparator of its
// values, whether the cell carries a length, the direction and where NULLs go.
#ifndef VARAV_SQLENGINE_TEMPORARYTABLE_ETCOLUMNKEY_H
#define VARAV_SQLENGINE_TEMPORARYTABLE_ETCOLUMNKEY_H

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ICellComparator;

// How a key's cells compare when the engine's own typed comparator serves the key: the value's
// C type (or the engine's exact numeric), compared in place without calling the comparator.
// ET_KEY_BY_COMPARATOR for every other key (text, binary, datetimes, intervals, a data store's
// own comparator).
enum ETFixedKeyKind : uint8_t
{
    ET_KEY_BY_COMPARATOR = 0,
    ET_KEY_INT8,
    ET_KEY_UINT8,
    ET_KEY_INT16,
    ET_KEY_UINT16,
    ET_KEY_INT32,
    ET_KEY_UINT32,
    ET_KEY_INT64,
    ET_KEY_UINT64,
    ET_KEY_FLOAT,
    ET_KEY_DOUBLE,
    ET_KEY_EXACT_NUMERIC
};

class ETColumnKey
{
public:
    // No comparator, not owned.
    ETColumnKey();

    // A null comparator is refused (InvalidArgument). Note the order: ownership comes before
    // the length flag.
    ETColumnKey(uint64_t in_columnOffset, ICellComparator* in_comparator, bool in_ownsComparator,
                bool in_hasLength, bool in_isAscending, bool in_isNullFirst,
                int32_t in_wholeValueColumn = -1);

    uint64_t m_columnOffset;
    ICellComparator* m_comparator;
    // The cell holds a 32-bit length at byte 4 and its bytes from byte 8.
    bool m_hasLength;
    bool m_ownsComparator;
    bool m_isAscending;
    bool m_isNullFirst;
    // The table column whose whole value is read when the cell may hold only a prefix; -1 for
    // none.
    int32_t m_wholeValueColumn;
    // Set by the key set when the key's values compare as a fixed-width C type (the typed
    // comparator's order); ET_KEY_BY_COMPARATOR otherwise.
    ETFixedKeyKind m_fixedKind;
};

} // namespace SQLEngine
} // namespace Varav

#endif
