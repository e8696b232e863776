#include "SQLEngine/TemporaryTable/ETRowComparator.h"

#include "SQLEngine/Executor/ETree/ICellComparator.h"
#include "SQLEngine/TemporaryTable/ETColumnKey.h"
#include "SQLEngine/TemporaryTable/ETKeySet.h"
#include "SQLEngine/TemporaryTable/ETLongKeyReader.h"

#include <cstring>

namespace Varav
{
namespace SQLEngine
{

namespace
{

// A row keeps at most this many bytes of a long value; a stored length this long may be a
// prefix.
const uint32_t KEPT_LONG_BYTES = 256;

uint32_t ReadCellLength(const uint8_t* in_cell)
{
    uint32_t length = 0;
    std::memcpy(&length, in_cell + 4, sizeof(length));
    return length;
}

// A value of T read from an unaligned cell.
template <typename T> T ReadFixedValue(const uint8_t* in_bytes)
{
    T value;
    std::memcpy(&value, in_bytes, sizeof(T));
    return value;
}

template <typename T> int32_t CompareFixedValues(const uint8_t* in_left, const uint8_t* in_right)
{
    const T left = ReadFixedValue<T>(in_left);
    const T right = ReadFixedValue<T>(in_right);
    return (left < right) ? -1 : ((right < left) ? 1 : 0);
}

// The typed comparator's floating-point order: NaN above every number and equal to itself,
// -0.0 equal to 0.0.
template <typename F> int32_t CompareFloatingValues(const uint8_t* in_left, const uint8_t* in_right)
{
    const F left = ReadFixedValue<F>(in_left);
    const F right = ReadFixedValue<F>(in_right);
    if (left < right)
    {
        return -1;
    }
    if (right < left)
    {
        return 1;
    }
    if (left == right)
    {
        return 0;
    }
    // At least one NaN.
    const bool leftNaN = (left != left);
    const bool rightNaN = (right != right);
    return (leftNaN == rightNaN) ? 0 : (leftNaN ? 1 : -1);
}

// Compares two values of a fixed-width key in place (the value starts 4 bytes into the cell).
inline int32_t CompareFixedCells(ETFixedKeyKind in_kind, const uint8_t* in_left, const uint8_t* in_right)
{
    switch (in_kind)
    {
    case ET_KEY_INT8:
        return CompareFixedValues<int8_t>(in_left, in_right);
    case ET_KEY_UINT8:
        return CompareFixedValues<uint8_t>(in_left, in_right);
    case ET_KEY_INT16:
        return CompareFixedValues<int16_t>(in_left, in_right);
    case ET_KEY_UINT16:
        return CompareFixedValues<uint16_t>(in_left, in_right);
    case ET_KEY_INT32:
        return CompareFixedValues<int32_t>(in_left, in_right);
    case ET_KEY_UINT32:
        return CompareFixedValues<uint32_t>(in_left, in_right);
    case ET_KEY_INT64:
        return CompareFixedValues<int64_t>(in_left, in_right);
    case ET_KEY_UINT64:
        return CompareFixedValues<uint64_t>(in_left, in_right);
    case ET_KEY_FLOAT:
        return CompareFloatingValues<float>(in_left, in_right);
    case ET_KEY_DOUBLE:
        return CompareFloatingValues<double>(in_left, in_right);
    case ET_KEY_BY_COMPARATOR:
    default:
        return 0;
    }
}

} // namespace

ETRowComparator::ETRowComparator() : m_leftBase(nullptr), m_rightBase(nullptr), m_keySet(nullptr) {}

ETRowComparator::ETRowComparator(const ETKeySet& in_keySet)
    : m_leftBase(nullptr), m_rightBase(nullptr), m_keySet(&in_keySet)
{
}

int32_t ETRowComparator::CompareValues(const ETColumnKey& in_key, const uint8_t* in_leftRow,
                                       const uint8_t* in_leftCell, const uint8_t* in_rightRow,
                                       const uint8_t* in_rightCell) const
{
    if (ET_KEY_BY_COMPARATOR != in_key.m_fixedKind)
    {
        return CompareFixedCells(in_key.m_fixedKind, in_leftCell + 4, in_rightCell + 4);
    }
    if (!in_key.m_hasLength)
    {
        return in_key.m_comparator->Compare(in_leftCell + 4, 0, in_rightCell + 4, 0);
    }
    const uint32_t leftLength = ReadCellLength(in_leftCell);
    const uint32_t rightLength = ReadCellLength(in_rightCell);
    ETLongKeyReader* reader = m_keySet->GetLongKeyReader();
    if ((0 <= in_key.m_wholeValueColumn) && (nullptr != reader) &&
        ((KEPT_LONG_BYTES <= leftLength) || (KEPT_LONG_BYTES <= rightLength)))
    {
        // At least one cell may hold only the start of its value: compare the whole values.
        const uint16_t column = static_cast<uint16_t>(in_key.m_wholeValueColumn);
        reader->Read(column, in_leftRow, m_leftValue);
        reader->Read(column, in_rightRow, m_rightValue);
        return in_key.m_comparator->Compare(m_leftValue.data(), static_cast<uint32_t>(m_leftValue.size()),
                                            m_rightValue.data(), static_cast<uint32_t>(m_rightValue.size()));
    }
    return in_key.m_comparator->Compare(in_leftCell + 8, leftLength, in_rightCell + 8, rightLength);
}

int32_t ETRowComparator::CompareRows(const uint8_t* in_leftRow, const uint8_t* in_rightRow) const
{
    if (in_leftRow == in_rightRow)
    {
        return 0;
    }
    for (const ETColumnKey& key : m_keySet->GetKeys())
    {
        const uint8_t* leftCell = in_leftRow + key.m_columnOffset;
        const uint8_t* rightCell = in_rightRow + key.m_columnOffset;
        const bool leftNull = (0 == leftCell[0]);
        const bool rightNull = (0 == rightCell[0]);
        if (leftNull && rightNull)
        {
            continue;
        }
        if (leftNull != rightNull)
        {
            // The NULL sorts first exactly when the key places NULLs first.
            return (leftNull == key.m_isNullFirst) ? -1 : 1;
        }
        const int32_t result = CompareValues(key, in_leftRow, leftCell, in_rightRow, rightCell);
        if (0 != result)
        {
            return key.m_isAscending ? ((result < 0) ? -1 : 1) : ((result < 0) ? 1 : -1);
        }
    }
    return 0;
}

bool ETRowComparator::operator()(uint64_t in_leftOffset, uint64_t in_rightOffset) const
{
    return CompareRows(m_leftBase + in_leftOffset, m_rightBase + in_rightOffset) < 0;
}

bool ETRowComparator::AreEqual(uint64_t in_leftOffset, uint64_t in_rightOffset) const
{
    const uint8_t* leftRow = m_leftBase + in_leftOffset;
    const uint8_t* rightRow = m_rightBase + in_rightOffset;
    for (const ETColumnKey& key : m_keySet->GetKeys())
    {
        const uint8_t* leftCell = leftRow + key.m_columnOffset;
        const uint8_t* rightCell = rightRow + key.m_columnOffset;
        const bool leftNull = (0 == leftCell[0]);
        const bool rightNull = (0 == rightCell[0]);
        if (leftNull != rightNull)
        {
            return false;
        }
        if (!leftNull && (0 != CompareValues(key, leftRow, leftCell, rightRow, rightCell)))
        {
            return false;
        }
    }
    return true;
}

} // namespace SQLEngine
} // namespace Varav
