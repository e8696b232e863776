/*
 * Copies a fixed-length SQL value into a binary target as a flat byte record. The record is first
 * built whole in a local buffer, with alignment bytes cleared or left out, and then as much of it
 * is copied as the target has room for. The converted length keeps the full record size, so a
 * caller can tell how much was cut when the truncation warning comes back.
 */
#include "Support/TypedDataWrapper/Conversions/FixedToBinaryCvt.h"

#include "Support/TypedDataWrapper/SqlData.h"

#include <cstring>
#include <type_traits>

namespace Varav
{
namespace Support
{

namespace
{

// The record of a time: hour, minute, second and fraction, packed.
const uint32_t TIME_RECORD_SIZE = 10;

// A time has its own size because its record is written member by member; the other types take the
// size of their storage.
template <class T> uint32_t RecordSize()
{
    return std::is_same<T, ZOVTime>::value ? TIME_RECORD_SIZE : static_cast<uint32_t>(sizeof(T));
}

// Records ending in a one-byte flag carry three alignment bytes after it.
template <class T> constexpr bool HasTrailingPad()
{
    return std::is_same<T, ZOVGuid>::value || std::is_same<T, ZOVSingleFieldInterval>::value ||
           std::is_same<T, ZOVSecondInterval>::value || std::is_same<T, ZOVYearMonthInterval>::value ||
           std::is_same<T, ZOVDayHourInterval>::value || std::is_same<T, ZOVDayMinuteInterval>::value ||
           std::is_same<T, ZOVDaySecondInterval>::value || std::is_same<T, ZOVHourMinuteInterval>::value ||
           std::is_same<T, ZOVHourSecondInterval>::value || std::is_same<T, ZOVMinuteSecondInterval>::value;
}

template <class T> void WriteRecord(const void* in_value, uint8_t* out_record)
{
    std::memcpy(out_record, in_value, sizeof(T));
    if constexpr (HasTrailingPad<T>())
    {
        // The alignment bytes hold whatever the value's storage held; the record says zeros.
        static_assert(sizeof(T) % 4 == 0, "the flag is followed by alignment up to four bytes");
        std::memset(out_record + sizeof(T) - 3, 0, 3);
    }
}

// Places the members at offsets 0, 2, 4 and 6, which makes 10 bytes with no gap before the
// fraction, whatever alignment the structure itself has.
template <> void WriteRecord<ZOVTime>(const void* in_value, uint8_t* out_record)
{
    const ZOVTime* time = static_cast<const ZOVTime*>(in_value);
    std::memcpy(out_record, &time->hour, 2);
    std::memcpy(out_record + 2, &time->minute, 2);
    std::memcpy(out_record + 4, &time->second, 2);
    std::memcpy(out_record + 6, &time->fraction, 4);
}

} // namespace

template <class T>
AutoPtr<ConversionResult> FixedToBinaryCvt<T>::Convert(SqlData& in_source, SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    const uint32_t size = RecordSize<T>();
    io_target.SetConvertedLength(size);
    io_target.SetLength(size);

    uint8_t record[sizeof(T) > TIME_RECORD_SIZE ? sizeof(T) : TIME_RECORD_SIZE];
    WriteRecord<T>(in_source.GetBuffer(), record);
    // SetLength may grant less than was asked, so the length is read back. A time record with room
    // for 4 bytes keeps hour and minute and returns the truncation warning.
    const uint32_t kept = (io_target.GetLength() < size) ? io_target.GetLength() : size;
    if (0 != kept)
    {
        std::memcpy(io_target.GetBuffer(), record, kept);
    }
    return (kept < size) ? ConversionResult::STRING_TRUNCATION_CONV_RESULT() : AutoPtr<ConversionResult>();
}

#define VARAV_DEFINE_INSTANCE(in_type) template class FixedToBinaryCvt<in_type>;
VARAV_CBIN_TO_FIXED_LEN_CVT_INSTANCES(VARAV_DEFINE_INSTANCE)
#undef VARAV_DEFINE_INSTANCE

} // namespace Support
} // namespace Varav
