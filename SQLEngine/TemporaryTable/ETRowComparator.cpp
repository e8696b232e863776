#include "SQLEngine/TemporaryTable/ETRowComparator.h"

#include "SQLEngine/Executor/ETree/ICellComparator.h"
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
