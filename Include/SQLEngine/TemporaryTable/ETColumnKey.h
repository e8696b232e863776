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
};

} // namespace SQLEngine
} // namespace Varav

#endif
