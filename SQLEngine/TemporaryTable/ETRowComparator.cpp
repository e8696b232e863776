/*
 * Orders and matches temporary-table rows in their stored byte form, taking the keys of a key set
 * in turn until one differs. CompareRows settles NULLs and direction itself and leaves two
 * non-NULL values to CompareValues, which picks a typed comparison, a comparator over the bytes
 * kept in the row, or a comparator over whole values fetched by the long-key reader. The
 * offset-based calls add a left and a right base address, so the bases and the key set must be in
 * place before them. GetLeadingKeyCode condenses the first key into an unsigned integer that can
 * decide many comparisons cheaply, with CompareRows settling equal codes.
 */
#include "SQLEngine/TemporaryTable/ETRowComparator.h"

#include "SQLEngine/Executor/ETree/ICellComparator.h"
#include "SQLEngine/TemporaryTable/ETColumnKey.h"
#include "SQLEngine/TemporaryTable/ETKeySet.h"
#include "SQLEngine/TemporaryTable/ETLongKeyReader.h"
#include "Support/CodePointOrder.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include <cstdint>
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

// In a cell with a length, byte 0 is the NULL marker (0 means NULL), bytes 4 to 7 hold the length
// and the data starts at byte 8. The length is copied out because the cell may not be aligned for
// a 32-bit read.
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
    // Two less-than tests are used because a subtraction could overflow, for example INT32_MIN
    // minus 1.
    return (left < right) ? -1 : ((right < left) ? 1 : 0);
}

// The typed comparator's floating-point order: NaN above every number and equal to itself,
// -0.0 equal to 0.0.
template <typename F> int32_t CompareFloatingValues(const uint8_t* in_left, const uint8_t* in_right)
{
    const F left = ReadFixedValue<F>(in_left);
    const F right = ReadFixedValue<F>(in_right);
    // Each of the three tests below is false when either side is NaN, so such a pair falls through
    // to the NaN check at the end. NaN against 1.0 gives 1 there, and NaN against NaN gives 0.
    // Without this, NaN would look equal to every number and the order would not be consistent
    // enough to sort by.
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

// An exact numeric read from an unaligned cell.
struct ExactNumericOfRowComparator
{
    explicit ExactNumericOfRowComparator(const uint8_t* in_bytes)
    {
        // The bytes are copied as they stand and no constructor of the numeric type runs, so the
        // cell must already hold a valid image of that type.
        std::memcpy(static_cast<void*>(m_storage), in_bytes, sizeof(Support::ZOVExactNumericType));
    }
    const Support::ZOVExactNumericType& Get() const
    {
        return *reinterpret_cast<const Support::ZOVExactNumericType*>(m_storage);
    }

    // The alignment makes the cast in Get valid wherever the cell lies in memory.
    alignas(Support::ZOVExactNumericType) unsigned char m_storage[sizeof(Support::ZOVExactNumericType)];
};

int32_t CompareExactNumerics(const uint8_t* in_left, const uint8_t* in_right)
{
    const ExactNumericOfRowComparator left(in_left);
    const ExactNumericOfRowComparator right(in_right);
    if (left.Get() < right.Get())
    {
        return -1;
    }
    return (right.Get() < left.Get()) ? 1 : 0;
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
    case ET_KEY_EXACT_NUMERIC:
        return CompareExactNumerics(in_left, in_right);
    // CompareValues tests for this kind first and uses the key's comparator, so the 0 here is not
    // a verdict on such values.
    case ET_KEY_BY_COMPARATOR:
    default:
        return 0;
    }
}

const uint64_t SIGN_BIT_OF_KEY_CODE = uint64_t(1) << 63;

// Widening to 64 bits first puts the sign in bit 63 for every width, and flipping that bit moves
// negatives below positives in unsigned order. For example, -1 becomes 0x7FFFFFFFFFFFFFFF, 0
// becomes 0x8000000000000000 and 1 becomes 0x8000000000000001.
template <typename T> uint64_t SignedKeyCode(const uint8_t* in_value)
{
    const int64_t value = ReadFixedValue<T>(in_value);
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits ^ SIGN_BIT_OF_KEY_CODE;
}

// Doubles in the typed comparator's order: -0.0 as 0.0, every NaN one code above +infinity.
uint64_t DoubleKeyCode(double in_value)
{
    if (in_value != in_value)
    {
        return 0xFFF8000000000000ULL;
    }
    if (0.0 == in_value)
    {
        in_value = 0.0;
    }
    uint64_t bits = 0;
    std::memcpy(&bits, &in_value, sizeof(bits));
    // Negative doubles grow in bit pattern as they fall in value, so all their bits are inverted;
    // the others only gain the top bit. Thus -1.0 (0xBFF0000000000000) becomes 0x400FFFFFFFFFFFFF,
    // below the 0xBFF0000000000000 of 1.0.
    return (0 != (bits & SIGN_BIT_OF_KEY_CODE)) ? ~bits : (bits | SIGN_BIT_OF_KEY_CODE);
}

// The largest integer not above an exact numeric (saturated to the 64-bit range), as an
// ascending code; false for a register of more than four words.
bool ExactNumericKeyCode(const uint8_t* in_value, uint64_t& out_code)
{
    const ExactNumericOfRowComparator value(in_value);
    const Support::ZOVExactNumericType& number = value.Get();
    const uint16_t words = number.m_wordCount;
    // A register without words also gets no code, which keeps the index words - 1 below in range.
    if ((0 == words) || (4 < words))
    {
        return false;
    }
    uint64_t bits = 0;
    for (uint16_t i = 0; i < words; ++i)
    {
        // Words are stored least significant first: 0x0001 followed by 0x0002 gives 0x20001.
        bits |= static_cast<uint64_t>(number.m_words[i]) << (16 * i);
    }
    // Extends the sign of a short register: the single word 0xFFFB becomes -5. Four words already
    // fill the 64 bits, and shifting by 64 would be undefined.
    if ((words < 4) && (0 != (number.m_words[words - 1] & 0x8000)))
    {
        bits |= ~uint64_t(0) << (16 * words);
    }
    int64_t mantissa = 0;
    std::memcpy(&mantissa, &bits, sizeof(mantissa));
    // 10^18 is the largest power of ten in 64 bits.
    const int16_t exponent = number.m_exponent;
    int64_t floor = mantissa;
    if (0 < exponent)
    {
        // A zero mantissa stays 0 under any exponent and must not be saturated.
        if (0 != mantissa)
        {
            int64_t scale = 1;
            bool saturated = (18 < exponent);
            for (int16_t i = 0; !saturated && (i < exponent); ++i)
            {
                scale *= 10;
            }
            if (!saturated)
            {
                // The limit is tested by division before multiplying, so the product cannot
                // overflow. With exponent 18 the limit is 9: a mantissa of 9 is scaled, while 10
                // saturates to INT64_MAX.
                saturated = (mantissa > INT64_MAX / scale) || (mantissa < INT64_MIN / scale);
            }
            floor = saturated ? ((0 < mantissa) ? INT64_MAX : INT64_MIN) : mantissa * scale;
        }
    }
    else if (exponent < 0)
    {
        if (-18 > exponent)
        {
            // |mantissa| < 2^63 < 10^19: the value lies in (-1, 1).
            floor = (mantissa < 0) ? -1 : 0;
        }
        else
        {
            int64_t scale = 1;
            for (int16_t i = 0; i < -exponent; ++i)
            {
                scale *= 10;
            }
            floor = mantissa / scale;
            // Division truncates toward zero, so a negative value with a remainder needs one more
            // step down. Mantissa -25 with exponent -1 is -2.5: the quotient is -2 and the floor
            // -3. Rounding always downward keeps the codes in the same order as the values.
            if ((0 != mantissa % scale) && (mantissa < 0))
            {
                --floor;
            }
        }
    }
    uint64_t code = 0;
    std::memcpy(&code, &floor, sizeof(code));
    out_code = code ^ SIGN_BIT_OF_KEY_CODE;
    return true;
}

// The ascending code of a fixed-width value (the value starts 4 bytes into the cell).
uint64_t FixedKeyCode(ETFixedKeyKind in_kind, const uint8_t* in_value)
{
    switch (in_kind)
    {
    case ET_KEY_INT8:
        return SignedKeyCode<int8_t>(in_value);
    case ET_KEY_UINT8:
        return ReadFixedValue<uint8_t>(in_value);
    case ET_KEY_INT16:
        return SignedKeyCode<int16_t>(in_value);
    case ET_KEY_UINT16:
        return ReadFixedValue<uint16_t>(in_value);
    case ET_KEY_INT32:
        return SignedKeyCode<int32_t>(in_value);
    case ET_KEY_UINT32:
        return ReadFixedValue<uint32_t>(in_value);
    case ET_KEY_INT64:
        return SignedKeyCode<int64_t>(in_value);
    case ET_KEY_UINT64:
        return ReadFixedValue<uint64_t>(in_value);
    case ET_KEY_FLOAT:
        // Every float converts to double exactly, so widening keeps the order.
        return DoubleKeyCode(static_cast<double>(ReadFixedValue<float>(in_value)));
    case ET_KEY_DOUBLE:
        return DoubleKeyCode(ReadFixedValue<double>(in_value));
    case ET_KEY_BY_COMPARATOR:
    default:
        return 0;
    }
}

} // namespace

// With no key set, HasLeadingKeyCode answers false; the other methods need one to walk the keys.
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
        // The comparator gets zero lengths because this kind of cell stores none and its value
        // starts right after the header.
        return in_key.m_comparator->Compare(in_leftCell + 4, 0, in_rightCell + 4, 0);
    }
    const uint32_t leftLength = ReadCellLength(in_leftCell);
    const uint32_t rightLength = ReadCellLength(in_rightCell);
    ETLongKeyReader* reader = m_keySet->GetLongKeyReader();
    // One long side is enough to read both values whole: lengths 256 and 10 go to the reader,
    // while 255 and 10 are compared from the row. Without a reader or a whole-value column, the
    // kept bytes decide.
    if ((0 <= in_key.m_wholeValueColumn) && (nullptr != reader) &&
        ((KEPT_LONG_BYTES <= leftLength) || (KEPT_LONG_BYTES <= rightLength)))
    {
        // At least one cell may hold only the start of its value: compare the whole values.
        const uint16_t column = static_cast<uint16_t>(in_key.m_wholeValueColumn);
        // The two buffers belong to the comparator and are overwritten by each such comparison, so
        // one object must not compare long values on two threads at once.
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
        // Key direction plays no part in placing NULLs. With NULLs last and a value on the left,
        // both flags are false, so the result is -1 and the value comes first.
        if (leftNull != rightNull)
        {
            // The NULL sorts first exactly when the key places NULLs first.
            return (leftNull == key.m_isNullFirst) ? -1 : 1;
        }
        const int32_t result = CompareValues(key, in_leftRow, leftCell, in_rightRow, rightCell);
        if (0 != result)
        {
            // Only the sign of the result is used, so a comparator may return any magnitude, and
            // reversing a descending key never negates INT32_MIN.
            return key.m_isAscending ? ((result < 0) ? -1 : 1) : ((result < 0) ? 1 : -1);
        }
    }
    return 0;
}

// Must be true before GetLeadingKeyCode is called, since that method takes the first key
// unchecked. A first key ordered by comparator qualifies only when the key set supplies a trimmer
// for it.
bool ETRowComparator::HasLeadingKeyCode() const
{
    return (nullptr != m_keySet) && !m_keySet->GetKeys().empty() &&
           ((ET_KEY_BY_COMPARATOR != m_keySet->GetKeys().front().m_fixedKind) ||
            (nullptr != m_keySet->GetLeadingTextTrimmer()));
}

bool ETRowComparator::GetLeadingKeyCode(const uint8_t* in_row, uint64_t& out_code) const
{
    const ETColumnKey& key = m_keySet->GetKeys().front();
    const uint8_t* cell = in_row + key.m_columnOffset;
    if (0 == cell[0])
    {
        // A NULL takes the lowest or the highest code; a value of the same code is told apart
        // by CompareRows.
        out_code = key.m_isNullFirst ? 0 : ~uint64_t(0);
        return true;
    }
    uint64_t code = 0;
    Support::RightTrimmer* trimmer = m_keySet->GetLeadingTextTrimmer();
    if (nullptr != trimmer)
    {
        const uint32_t length = ReadCellLength(cell);
        if ((0 <= key.m_wholeValueColumn) && (KEPT_LONG_BYTES <= length))
        {
            // The cell may keep only the start of the value.
            return false;
        }
        // The collator orders the trimmed values by code point, as their leading codes do.
        const Support::RightTrimmer::Result trimmed = trimmer->RightTrim(cell + 8, length);
        code = Support::CodePointOrder::LeadingCode(m_keySet->GetLeadingTextEncoding(), trimmed.first,
                                                    trimmed.second);
    }
    else if (ET_KEY_EXACT_NUMERIC == key.m_fixedKind)
    {
        if (!ExactNumericKeyCode(cell + 4, code))
        {
            return false;
        }
    }
    else
    {
        code = FixedKeyCode(key.m_fixedKind, cell + 4);
    }
    // Inverting all bits reverses unsigned order for a descending key. The NULL codes returned
    // earlier skip this step, because their place depends on m_isNullFirst alone.
    out_code = key.m_isAscending ? code : ~code;
    return true;
}

bool ETRowComparator::operator()(uint64_t in_leftOffset, uint64_t in_rightOffset) const
{
    // The strict test makes equal rows compare false both ways, as standard sorting requires.
    return CompareRows(m_leftBase + in_leftOffset, m_rightBase + in_rightOffset) < 0;
}

// Agrees with a zero result from CompareRows, so two NULLs match each other, but it needs neither
// direction nor NULL placement and stops at the first differing key.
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
