/*
 * Copies a dense column segment of fixed-size values into a target buffer and writes one length
 * slot per row, and raises the exceptions for refused segments. ConvertDenseCopies checks that
 * neither output overlaps anything, then picks an unsigned integer type by value size.
 * CopyDenseRows cuts the rows into blocks and CopyDenseBlock moves them. A false result comes
 * before any write, so both outputs are then unchanged.
 */
#include "Support/TypedDataWrapper/SqlToCBulkConverter.h"

#include "Support/InvalidArgumentException.h"
#include "Support/InvalidOperationException.h"
#include "Support/NumberConverter.h"
#include "Support/SupportError.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Varav
{
namespace Support
{
namespace SqlToCBulkConversion
{

// Does not return. The parameter order is fixed by the message: source name first, then the line
// as text.
void ThrowSegmentRefused(int in_line)
{
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring(SQL_TO_C_BULK_CONVERTER_SOURCE));
    params.push_back(NumberConverter::ConvertIntNativeToWString(in_line));
    throw InvalidArgumentException(SupportError(SI_ERR_INVALID_ARGUMENT), params);
}

// Unlike ThrowSegmentRefused, raises an invalid operation, whose parameters start with the method
// name.
void ThrowCustomSegmentRefused(int in_line)
{
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring(L"SqlToCBulkConverter::ConvertCustom"));
    params.push_back(varav_wstring(SQL_TO_C_BULK_CONVERTER_SOURCE));
    params.push_back(NumberConverter::ConvertIntNativeToWString(in_line));
    throw InvalidOperationException(SupportError(SI_ERR_INVALID_OPERATION), params);
}

namespace
{

// Whether two byte ranges share no byte.
bool AreApart(const void* in_first, size_t in_firstSize, const void* in_second, size_t in_secondSize)
{
    // Compared as integers, because ordering pointers into unrelated buffers with <= is
    // unspecified in C++.
    const uintptr_t first = reinterpret_cast<uintptr_t>(in_first);
    const uintptr_t second = reinterpret_cast<uintptr_t>(in_second);
    // The ranges are half-open, so touching ones count as apart: 40 bytes at 100 end at 140 and do
    // not collide with a range starting at 140.
    return (first + in_firstSize <= second) || (second + in_secondSize <= first);
}

// in_count rows of in_Value; the four ranges never overlap.
template <typename in_Value, uint32_t in_count>
inline void CopyDenseBlock(const char* __restrict in_values, const char* __restrict in_sourceLengths,
                           char* __restrict io_targets, char* __restrict io_slots)
{
    // The constant count and the branch-free body leave the compiler free to use vector
    // instructions.
    for (uint32_t i = 0; i < in_count; ++i)
    {
        int32_t sourceLength;
        // memcpy, since a char buffer need not be aligned for the value type.
        std::memcpy(&sourceLength, in_sourceLengths + i * sizeof(int32_t), sizeof(sourceLength));
        in_Value value;
        std::memcpy(&value, in_values + i * sizeof(in_Value), sizeof(value));
        in_Value target;
        // The old target is read first so that a null row can write it back unchanged; the target
        // must therefore be readable for every row.
        std::memcpy(&target, io_targets + i * sizeof(in_Value), sizeof(target));
        const bool isNull = (COLUMN_SEGMENT_NULL_LENGTH == sourceLength);
        target = isNull ? target : value;
        std::memcpy(io_targets + i * sizeof(in_Value), &target, sizeof(target));
        // A non-null row reports the size of the value type, whatever length the source gave.
        const int32_t length = isNull ? COLUMN_SEGMENT_NULL_LENGTH : static_cast<int32_t>(sizeof(in_Value));
        std::memcpy(io_slots + i * sizeof(int32_t), &length, sizeof(length));
    }
}

template <typename in_Value>
void CopyDenseRows(const char* in_values, const char* in_sourceLengths, uint32_t in_rowCount,
                   char* io_targets, char* io_slots)
{
    const uint32_t block = 16;
    uint32_t row = 0;
    // Subtracting keeps the test from wrapping near the 32-bit limit, as row + block could. 40
    // rows give two blocks of 16, and the loop below takes the last 8.
    for (; in_rowCount - row >= block; row += block)
    {
        CopyDenseBlock<in_Value, block>(in_values + static_cast<size_t>(row) * sizeof(in_Value),
                                        in_sourceLengths + static_cast<size_t>(row) * sizeof(int32_t),
                                        io_targets + static_cast<size_t>(row) * sizeof(in_Value),
                                        io_slots + static_cast<size_t>(row) * sizeof(int32_t));
    }
    for (; row < in_rowCount; ++row)
    {
        CopyDenseBlock<in_Value, 1>(in_values + static_cast<size_t>(row) * sizeof(in_Value),
                                    in_sourceLengths + static_cast<size_t>(row) * sizeof(int32_t),
                                    io_targets + static_cast<size_t>(row) * sizeof(in_Value),
                                    io_slots + static_cast<size_t>(row) * sizeof(int32_t));
    }
}

} // namespace

bool ConvertDenseCopies(const char* in_values, const char* in_sourceLengths, uint32_t in_rowCount,
                        size_t in_valueSize, char* io_targets, char* io_slots)
{
    const size_t valueBytes = static_cast<size_t>(in_rowCount) * in_valueSize;
    const size_t lengthBytes = static_cast<size_t>(in_rowCount) * sizeof(int32_t);
    // The two inputs are not compared with each other: both are only read, which __restrict
    // permits. With no rows every range is empty and the test passes.
    if (!AreApart(io_targets, valueBytes, io_slots, lengthBytes) ||
        !AreApart(io_targets, valueBytes, in_values, valueBytes) ||
        !AreApart(io_targets, valueBytes, in_sourceLengths, lengthBytes) ||
        !AreApart(io_slots, lengthBytes, in_values, valueBytes) ||
        !AreApart(io_slots, lengthBytes, in_sourceLengths, lengthBytes))
    {
        return false;
    }
    // Only the width matters, since the bits move unchanged: an 8-byte double travels as uint64_t.
    switch (in_valueSize)
    {
    case 1:
        CopyDenseRows<uint8_t>(in_values, in_sourceLengths, in_rowCount, io_targets, io_slots);
        return true;
    case 2:
        CopyDenseRows<uint16_t>(in_values, in_sourceLengths, in_rowCount, io_targets, io_slots);
        return true;
    case 4:
        CopyDenseRows<uint32_t>(in_values, in_sourceLengths, in_rowCount, io_targets, io_slots);
        return true;
    case 8:
        CopyDenseRows<uint64_t>(in_values, in_sourceLengths, in_rowCount, io_targets, io_slots);
        return true;
    default:
        return false;
    }
}

} // namespace SqlToCBulkConversion
} // namespace Support
} // namespace Varav
