// The bulk converter over one conversion functor: walks a column segment row by row, marks
// NULL rows itself and hands every other value to the functor, which is a base so that each
// row costs one direct call. Everything a pair needs (lengths, precisions, encodings, a kept
// stream converter) lives in the functor; the converter adds no state of its own. A silent
// copy between integers of one width over a densely laid out segment takes a branch-free path
// that converts blocks of rows at once.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTOCBULKCONVERTER_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTOCBULKCONVERTER_H

#include "Support/TypedDataWrapper/AbstractColumnSegment.h"
#include "Support/TypedDataWrapper/IBulkConversionListener.h"
#include "Support/TypedDataWrapper/ISqlToCBulkConverter.h"
#include "Support/TypedDataWrapper/PointerArrayColumnSegment.h"
#include "Support/TypedDataWrapper/StridedColumnSegment.h"

#include <cstddef>
#include <cstring>
#include <utility>

namespace Varav
{
namespace Support
{

// Where the converter's own refusals say they come from.
constexpr const char* SQL_TO_C_BULK_CONVERTER_SOURCE =
    "Include/Support/TypedDataWrapper/SqlToCBulkConverter.h";

// The refusals every converter shares, compiled once rather than once per pair.
namespace SqlToCBulkConversion
{
// InvalidArgumentException: the source path and the line.
[[noreturn]] void ThrowSegmentRefused(int in_line);
// InvalidOperationException: "SqlToCBulkConverter::ConvertCustom", the source path and the line.
[[noreturn]] void ThrowCustomSegmentRefused(int in_line);
} // namespace SqlToCBulkConversion

// Whether a functor declares (a static constexpr bool IS_SILENT) that it neither posts to its
// listener nor throws: nothing can then read the row counter while the loop runs, which
// therefore sets it once, at the end. Such a functor converts a fixed-size SourceValue into a
// fixed-size TargetValue of the same value; the target's size is its length.
template <class in_Functor> constexpr auto IsSilent(int) -> decltype(static_cast<bool>(in_Functor::IS_SILENT))
{
    return in_Functor::IS_SILENT;
}
template <class in_Functor> constexpr bool IsSilent(long)
{
    return false;
}

// Whether a silent functor's target value is the source value's bytes unchanged.
template <class in_Functor>
constexpr auto IsSilentCopy(int) -> decltype(static_cast<bool>(sizeof(typename in_Functor::SourceValue) ==
                                                               sizeof(typename in_Functor::TargetValue)))
{
    return in_Functor::IS_SILENT &&
           (sizeof(typename in_Functor::SourceValue) == sizeof(typename in_Functor::TargetValue));
}
template <class in_Functor> constexpr bool IsSilentCopy(long)
{
    return false;
}

namespace SqlToCBulkConversion
{
// The rows of a silent functor whose target value is the source value's bytes unchanged (a
// copy between integers of one width and sign), when values, source lengths, targets and
// length slots each lie back to back: blocks of rows without branches, in vector code, compiled
// once for every such pair. A NULL row's target is read and written back unchanged. False,
// with nothing done, when a range written overlaps another range.
bool ConvertDenseCopies(const char* in_values, const char* in_sourceLengths, uint32_t in_rowCount,
                        size_t in_valueSize, char* io_targets, char* io_slots);
} // namespace SqlToCBulkConversion

template <class Functor> class SqlToCBulkConverter : public ISqlToCBulkConverter, public Functor
{
public:
    explicit SqlToCBulkConverter(Functor&& in_functor) : Functor(std::move(in_functor)) {}

    virtual ~SqlToCBulkConverter() {}

    const Functor& GetFunctor() const { return *this; }

    // Every row's length slot receives in_targetLength, then the functor's length, or
    // COLUMN_SEGMENT_NULL_LENGTH for a NULL row (whose target is left alone). A null target
    // stays null for every row, for functors that then report the length alone. Conversion
    // problems go to the listener while its row counter holds the row's number; the counter
    // advances once per row and the result is that advance. Kinds other than the two layouts
    // and the custom range are refused before anything is touched, and so are missing length
    // slots or source pointers.
    virtual int32_t Convert(const AbstractColumnSegment& in_segment, void* io_target, int32_t in_targetLength,
                            int32_t in_targetStride, int32_t* io_lengths, int32_t in_lengthStride,
                            IBulkConversionListener& in_listener) override
    {
        if (COLUMN_SEGMENT_FIRST_CUSTOM <= in_segment.kind)
        {
            return ConvertCustom(in_segment, io_target, in_targetLength, in_targetStride, io_lengths,
                                 in_lengthStride, in_listener);
        }
        const bool strided = (COLUMN_SEGMENT_STRIDED == in_segment.kind);
        if (!strided && (COLUMN_SEGMENT_POINTER_ARRAY != in_segment.kind))
        {
            SqlToCBulkConversion::ThrowSegmentRefused(__LINE__);
        }
        if (0 == in_segment.rowCount)
        {
            // Nothing past the common fields is read: an empty segment need not carry them.
            in_listener.GetRowNumberSource();
            return 0;
        }
        if (nullptr == io_lengths)
        {
            SqlToCBulkConversion::ThrowSegmentRefused(__LINE__);
        }
        if (strided ? ((nullptr == static_cast<const StridedColumnSegment&>(in_segment).values) ||
                       (nullptr == static_cast<const StridedColumnSegment&>(in_segment).valueLengths))
                    : (nullptr == static_cast<const PointerArrayColumnSegment&>(in_segment).entries))
        {
            SqlToCBulkConversion::ThrowSegmentRefused(__LINE__);
        }
        const uint32_t rowCount = in_segment.rowCount;
        const char* values = nullptr;
        const char* sourceLengths = nullptr;
        ptrdiff_t valueStride = 0;
        ptrdiff_t sourceLengthStride = 0;
        const ColumnSegmentEntry* entries = nullptr;
        if (strided)
        {
            const StridedColumnSegment& segment = static_cast<const StridedColumnSegment&>(in_segment);
            values = static_cast<const char*>(segment.values);
            sourceLengths = reinterpret_cast<const char*>(segment.valueLengths);
            valueStride = segment.valueStride;
            sourceLengthStride = segment.valueLengthStride;
        }
        else
        {
            entries = static_cast<const PointerArrayColumnSegment&>(in_segment).entries;
        }
        uint32_t& rowNumber = in_listener.GetRowNumberSource();
        const uint32_t start = rowNumber;
        if constexpr (IsSilentCopy<Functor>(0))
        {
            const ptrdiff_t size = static_cast<ptrdiff_t>(sizeof(typename Functor::SourceValue));
            if (strided && (nullptr != io_target) && (size == valueStride) &&
                (static_cast<ptrdiff_t>(sizeof(int32_t)) == sourceLengthStride) &&
                (size == in_targetStride) && (static_cast<int32_t>(sizeof(int32_t)) == in_lengthStride) &&
                SqlToCBulkConversion::ConvertDenseCopies(
                    values, sourceLengths, rowCount, static_cast<size_t>(size), static_cast<char*>(io_target),
                    reinterpret_cast<char*>(io_lengths)))
            {
                rowNumber = start + rowCount;
                return static_cast<int32_t>(rowCount);
            }
        }

        // Positions are worked out from the row number, so nothing points past the last row. A
        // row whose functor throws keeps its slot as far as the functor got and is not counted;
        // the rows before it stay converted. The counter is written, never read, per row, and only
        // for functors that may post or throw.
        char* const targets = static_cast<char*>(io_target);
        char* const slots = reinterpret_cast<char*>(io_lengths);
        for (uint32_t row = 0; row < rowCount; ++row)
        {
            if constexpr (!IsSilent<Functor>(0))
            {
                rowNumber = start + row;
            }
            int32_t& length =
                *reinterpret_cast<int32_t*>(slots + static_cast<ptrdiff_t>(row) * in_lengthStride);
            length = in_targetLength;
            const void* value = nullptr;
            int32_t sourceLength = 0;
            if (strided)
            {
                value = values + static_cast<ptrdiff_t>(row) * valueStride;
                // A length stride need not keep the lengths aligned.
                std::memcpy(&sourceLength, sourceLengths + static_cast<ptrdiff_t>(row) * sourceLengthStride,
                            sizeof(sourceLength));
            }
            else
            {
                value = entries[row].value;
                sourceLength = entries[row].length;
            }
            if (COLUMN_SEGMENT_NULL_LENGTH == sourceLength)
            {
                length = COLUMN_SEGMENT_NULL_LENGTH;
            }
            else
            {
                void* const target =
                    (nullptr == targets) ? nullptr : targets + static_cast<ptrdiff_t>(row) * in_targetStride;
                Functor::operator()(value, sourceLength, target, length, in_listener);
            }
        }
        rowNumber = start + rowCount;
        return static_cast<int32_t>(rowCount);
    }

    // Segments of a producer's own layout (kinds from 0x8000 up) come here, unchanged. No such
    // layout is known, so this always refuses, touching nothing.
    virtual int32_t ConvertCustom(const AbstractColumnSegment&, void*, int32_t, int32_t, int32_t*, int32_t,
                                  IBulkConversionListener&)
    {
        SqlToCBulkConversion::ThrowCustomSegmentRefused(__LINE__);
    }

    SqlToCBulkConverter(const SqlToCBulkConverter&) = delete;
    SqlToCBulkConverter& operator=(const SqlToCBulkConverter&) = delete;
};

} // namespace Support
} // namespace Varav

#endif
