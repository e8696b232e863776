/*
 * Helpers shared by the type conversions: they format the leading field of an interval as text,
 * store a wide string in a SqlData in the target's own encoding, and pass a finished result on to
 * its Check. The static flags are process-wide settings, so a change affects every later
 * conversion that reads them.
 */
#include "Support/TypedDataWrapper/ConversionUtilities.h"

#include "Support/IWStringConverter.h"
#include "Support/NumberConversionInvalidDataException.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/varav_wstring.h"

#include <cstring>

namespace Varav
{
namespace Support
{

// When true, GetLeadingIntervalField fills the leading field with zeros up to the requested
// precision.
bool ConversionUtilities::s_padIntervalLeadingField = false;
bool ConversionUtilities::s_keepNumstringLeadingZero = false;
bool ConversionUtilities::s_numstringTruncateZero = true;
bool ConversionUtilities::s_keepZeroTimeFraction = false;
bool ConversionUtilities::s_keepZeroTimestampFraction = false;

namespace
{

[[noreturn]] void ThrowCannotWrite()
{
    throw NumberConversionInvalidDataException(varav_wstring("NumToStrConvFailed"));
}

} // namespace

// Builds the text backwards from the end of the buffer and returns its first character, which is
// usually not out_buffer itself. For value 5, length 12, precision 3, negative and padding on, the
// digit sits at offset 10, so room is 10, digits is 1 and zeros is 2; the result "-005" starts at
// offset 7.
char* ConversionUtilities::GetLeadingIntervalField(uint32_t in_value, bool in_isNegative,
                                                   uint32_t in_leadingPrecision, char* out_buffer,
                                                   uint16_t in_length)
{
    char* text = NumberConverter::ConvertToString<uint32_t>(in_value, in_length, out_buffer);
    // The sign and the zeros go in front of the digits; a field with more digits than the
    // caller's precision could reach the start of the buffer.
    const size_t room = static_cast<size_t>(text - out_buffer);
    const size_t digits = static_cast<size_t>(in_length) - 1 - room;
    const size_t zeros =
        (s_padIntervalLeadingField && (digits < in_leadingPrecision)) ? (in_leadingPrecision - digits) : 0;
    // Must run before text is moved, or the zeros and sign could be written in front of the
    // buffer. Filling the room exactly is allowed.
    if (zeros + (in_isNegative ? 1 : 0) > room)
    {
        ThrowCannotWrite();
    }

    text -= zeros;
    std::memset(text, '0', zeros);
    if (in_isNegative)
    {
        *--text = '-';
    }
    return text;
}

void ConversionUtilities::ConvertWStringToSqlData(const varav_wstring& in_text, SqlData* io_target)
{
    // A null string marks the target null and leaves its length and buffer alone. An empty string
    // is different: the target becomes non-null with length 0.
    if (in_text.IsNull())
    {
        io_target->SetNull(true);
        return;
    }
    io_target->SetNull(false);

    const EncodingType encoding = io_target->GetMetadata()->GetEncoding();
    if (ENC_UTF16_LE == encoding)
    {
        // The text is held in this encoding already.
        const uint32_t length = static_cast<uint32_t>(in_text.GetLengthInBytes());
        // The length is set before the buffer is requested, so the pointer used for the copy is
        // obtained after any change SetLength makes.
        io_target->SetLength(length);
        if (0 < length)
        {
            std::memcpy(io_target->GetBuffer(), in_text.GetConstBuffer(), length);
        }
        return;
    }

    IWStringConverter* converter = Platform::s_platform->GetWStringConverter();
    // The size in the target encoding can differ from the size held in memory, so it is measured
    // first and then serves as both the target's length and the converter's limit.
    const int length = converter->GetLengthAsEncoding(in_text, encoding);
    io_target->SetLength(static_cast<uint32_t>(length));
    if (0 < length)
    {
        bool isTruncated = false;
        converter->ConvertFromWString(in_text, static_cast<unsigned char*>(io_target->GetBuffer()), length,
                                      encoding, isTruncated);
    }
}

void ConversionUtilities::CheckConversionResultUnsafe(IWarningListener& in_listener,
                                                      const ConversionResult& in_result, int16_t in_column,
                                                      int32_t in_row)
{
    in_result.Check(in_listener, in_column, in_row);
}

// Takes over the result, which is therefore released on return and also when Check throws. It must
// hold a result, as it is dereferenced without a test.
void ConversionUtilities::CheckConversionResult(IWarningListener& in_listener,
                                                AutoPtr<ConversionResult> in_result, int16_t in_column,
                                                int32_t in_row)
{
    in_result->Check(in_listener, in_column, in_row);
}

} // namespace Support
} // namespace Varav
