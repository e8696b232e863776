// The bulk converter over one conversion functor: walks a column segment row by row, marks
// NULL rows itself and hands every other value to the functor, which is a base so that each
// row costs one direct call. Everything a pair needs (lengths, precisions, encodings, a kept
// stream converter) lives in the functor; the converter adds no state of its own.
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
        const StridedColumnSegment* const stridedSegment =
            strided ? static_cast<const StridedColumnSegment*>(&in_segment) : nullptr;
        const ColumnSegmentEntry* const entries =
            strided ? nullptr : static_cast<const PointerArrayColumnSegment&>(in_segment).entries;
        const char* const values = strided ? static_cast<const char*>(stridedSegment->values) : nullptr;
        const char* const sourceLengths =
            strided ? reinterpret_cast<const char*>(stridedSegment->valueLengths) : nullptr;
        if ((nullptr == io_lengths) ||
            (strided ? ((nullptr == values) || (nullptr == sourceLengths)) : (nullptr == entries)))
        {
            SqlToCBulkConversion::ThrowSegmentRefused(__LINE__);
        }
        uint32_t& rowNumber = in_listener.GetRowNumberSource();
        const uint32_t start = rowNumber;

        // Positions are worked out from the row number, so nothing points past the last row. A
        // row whose functor throws keeps its slot as far as the functor got and is not counted;
        // the rows before it stay converted.
        char* const targets = static_cast<char*>(io_target);
        char* const slots = reinterpret_cast<char*>(io_lengths);
        for (uint32_t row = 0; row < in_segment.rowCount; ++row)
        {
            int32_t& length =
                *reinterpret_cast<int32_t*>(slots + static_cast<ptrdiff_t>(row) * in_lengthStride);
            length = in_targetLength;
            const void* value = nullptr;
            int32_t sourceLength = 0;
            if (strided)
            {
                value = values + static_cast<ptrdiff_t>(row) * stridedSegment->valueStride;
                // A length stride need not keep the lengths aligned.
                std::memcpy(&sourceLength,
                            sourceLengths + static_cast<ptrdiff_t>(row) * stridedSegment->valueLengthStride,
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
            ++rowNumber;
        }
        return static_cast<int32_t>(rowNumber - start);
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
