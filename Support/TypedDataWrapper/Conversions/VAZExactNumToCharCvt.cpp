/*
 * Writes exact numerics as narrow text in three steps: format the value, decide how many
 * characters fit, then copy them. Fraction digits may be cut with a truncation result, but a cut
 * integral part is refused as out of range. An empty result means there is nothing to report. The
 * formatting and fitting steps also serve the wide converter, so a change to either affects both
 * widths.
 */
#include "Support/TypedDataWrapper/Conversions/VAZExactNumToCharCvt.h"

#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include <cstring>

namespace Varav
{
namespace Support
{

std::string VAZExactNumToCharCvt::FormatText(const ZOVExactNumericType& in_value)
{
    if (ConversionUtilities::s_numstringTruncateZero && (in_value == ZOVExactNumericType::s_zeroNumeric))
    {
        return "0";
    }
    return in_value.ToString(ConversionUtilities::s_keepNumstringLeadingZero);
}

// Returns how many leading characters to keep, or -1 when the integral part, sign included, does
// not fit. For "123.456", a room of 5 keeps "123.4", a room of 4 keeps "123" because the point
// would come last, and a room of 2 gives -1.
int64_t VAZExactNumToCharCvt::FitText(const std::string& in_text, uint32_t in_room)
{
    if (in_text.size() <= in_room)
    {
        return static_cast<int64_t>(in_text.size());
    }
    const size_t point = in_text.find('.');
    const size_t integral = (std::string::npos == point) ? in_text.size() : point;
    if (integral > in_room)
    {
        return -1;
    }
    // A text left ending in the point loses the point.
    return static_cast<int64_t>((in_room == point + 1) ? point : in_room);
}

AutoPtr<ConversionResult> VAZExactNumToCharCvt::Convert(SqlData& in_source, SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    const std::string text = FormatText(*static_cast<const ZOVExactNumericType*>(in_source.GetBuffer()));
    io_target.SetLength(NARROW_ROOM);
    // The length is read back because the target may hold less than was asked for; the smaller
    // figure is the real room.
    const uint32_t room = (io_target.GetLength() < NARROW_ROOM) ? io_target.GetLength() : NARROW_ROOM;
    const int64_t kept = FitText(text, room);
    if (kept < 0)
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
    }
    // The converted length is that of the whole text while the length covers only the part kept,
    // so a reader can tell how much was cut.
    io_target.SetConvertedLength(static_cast<uint32_t>(text.size()));
    io_target.SetLength(static_cast<uint32_t>(kept));
    if (0 != kept)
    {
        std::memcpy(io_target.GetBuffer(), text.data(), static_cast<size_t>(kept));
    }
    return (static_cast<size_t>(kept) < text.size()) ? ConversionResult::STRING_TRUNCATION_CONV_RESULT()
                                                     : AutoPtr<ConversionResult>();
}

} // namespace Support
} // namespace Varav
