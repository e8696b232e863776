/*
 * Carries text between ODBC buffers and the driver, wide text in the driver manager's encoding and
 * narrow text in the application's. On the way in, CheckInput rejects bad lengths, then a byte
 * length is settled and just those bytes are passed on, without a terminator. On the way out, text
 * that does not fit is cut at a character boundary and a flag reports the cut. Wide sizes all
 * derive from varav_wstring::s_driverManagerEncoding, so it must be set correctly before wide text
 * passes through.
 */
#include "ODBC/CInterfaceUtilities.h"

#include "Support/EncodingInfo.h"
#include "Support/ErrorException.h"

#include <cstring>
#include <limits>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

namespace
{

// Checks a length and whether there is text to read; false for the null string.
bool CheckInput(const void* in_text, SQLINTEGER in_length)
{
    // SQL_NTS is itself negative and must be excepted. This test precedes the null test, so a
    // length of -5 throws even for null text.
    if ((in_length < 0) && (SQL_NTS != in_length))
    {
        throw ErrorException(DIAG_INVALID_STR_OR_BUFFER_LEN, 1, L"InvalidStrOrBuffLen", -1, -1);
    }
    if (nullptr == in_text)
    {
        // Null text with SQL_NTS or 0 is the null string; null text with a length of 4 promises
        // data that is not there.
        if (0 < in_length)
        {
            throw ErrorException(DIAG_INVALID_USE_OF_NULL_PTR, 3, L"InvalidNullParam", -1, -1);
        }
        return false;
    }
    return true;
}

// Bytes of wide text up to its zero code unit.
size_t MeasureWideText(const unsigned char* in_bytes, size_t in_unit)
{
    // The comparison reads in_unit bytes of this array, so a code unit may have at most 4 bytes.
    static const unsigned char ZERO[4] = {0, 0, 0, 0};
    size_t length = 0;
    // Whole units are compared because a single zero byte does not end wide text: "A" in UTF-16 LE
    // is 41 00. Nothing bounds the walk, so the text must be terminated.
    while (0 != std::memcmp(in_bytes + length, ZERO, in_unit))
    {
        length += in_unit;
    }
    return length;
}

// The largest byte count up to in_count that ends on a character boundary of the text.
size_t BackOffToCharacter(const unsigned char* in_bytes, size_t in_count, EncodingType in_encoding)
{
    switch (in_encoding)
    {
    // This case reads in_bytes[in_count], so in_count must be less than the stored length. Bytes
    // 61 C3 A9 cut to 2: byte 2 is a continuation, so the count drops to 1, where C3 begins a
    // character, and only 61 is kept.
    case ENC_UTF8:
        // The first byte that is not kept must begin a character.
        while ((0 < in_count) && (0x80 == (in_bytes[in_count] & 0xC0)))
        {
            --in_count;
        }
        return in_count;
    case ENC_UTF16_LE:
    case ENC_UTF16_BE:
    {
        // Room given in bytes can leave half a unit: 5 becomes 4.
        in_count -= in_count % 2;
        if (2 <= in_count)
        {
            // The last kept unit is built byte by byte, so the test follows the text's byte order
            // and not the machine's.
            const unsigned char* last = in_bytes + in_count - 2;
            const unsigned int unit =
                (ENC_UTF16_LE == in_encoding) ? (last[0] | (last[1] << 8)) : ((last[0] << 8) | last[1]);
            if ((0xD800 <= unit) && (unit <= 0xDBFF))
            {
                in_count -= 2; // the first half of a pair: its second half did not fit
            }
        }
        return in_count;
    }
    default:
    {
        const size_t unit = EncodingInfo::GetNumBytesInCodeUnit(in_encoding);
        return in_count - (in_count % unit);
    }
    }
}

} // namespace

SQLINTEGER CInterfaceUtilities::CopySQLWCHARBufferFromDriverManager(const SQLWCHAR* in_text,
                                                                    SQLINTEGER in_length,
                                                                    AutoArrayPtr<unsigned char>& io_storage)
{
    if (!CheckInput(in_text, in_length))
    {
        // Text from an earlier call must not remain when the input is null.
        io_storage.Clear();
        return 0;
    }
    const size_t unit = EncodingInfo::GetNumBytesInCodeUnit(varav_wstring::s_driverManagerEncoding);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(in_text);
    const size_t byteLength =
        (SQL_NTS == in_length) ? MeasureWideText(bytes, unit) : static_cast<size_t>(in_length) * unit;
    // Storage of the right size is reused. Its length is kept exact because the copy back to the
    // driver manager uses it as the limit for reading.
    if ((io_storage.GetLength() != byteLength) || io_storage.IsNull())
    {
        io_storage.Reallocate(byteLength);
    }
    if (0 != byteLength)
    {
        std::memcpy(io_storage.Get(), bytes, byteLength);
    }
    // The result counts code units, not bytes: 6 bytes in 2-byte units give 3.
    return static_cast<SQLINTEGER>(byteLength / unit);
}

void CInterfaceUtilities::CopySQLWCHARBufferToDriverManager(const AutoArrayPtr<unsigned char>& in_storage,
                                                            SQLINTEGER in_storedLength, SQLPOINTER out_buffer,
                                                            SQLINTEGER in_bufferLength,
                                                            bool in_isLengthInBytes, bool& out_isTruncated,
                                                            bool in_addTerminator)
{
    // A negative buffer length matters only with a buffer; without one the room is taken as 0.
    if ((in_storedLength < 0) || ((nullptr != out_buffer) && (in_bufferLength < 0)))
    {
        throw ErrorException(DIAG_INVALID_STR_OR_BUFFER_LEN, 1, L"InvalidStrOrBuffLen", -1, -1);
    }
    const EncodingType encoding = varav_wstring::s_driverManagerEncoding;
    const size_t unit = EncodingInfo::GetNumBytesInCodeUnit(encoding);
    // in_isLengthInBytes governs both the stored length and the buffer length.
    size_t storedBytes = in_isLengthInBytes ? static_cast<size_t>(in_storedLength)
                                            : static_cast<size_t>(in_storedLength) * unit;
    if (storedBytes > in_storage.GetLength())
    {
        storedBytes = in_storage.GetLength(); // never read past what is stored
    }
    const size_t terminator = in_addTerminator ? unit : 0;
    const size_t room = (nullptr == out_buffer) ? 0
                        : in_isLengthInBytes    ? static_cast<size_t>(in_bufferLength)
                                                : static_cast<size_t>(in_bufferLength) * unit;
    unsigned char* target = static_cast<unsigned char*>(out_buffer);
    size_t copied = storedBytes;
    // The terminator counts as needed room. Four 2-byte units in 8 bytes need 10, so the text is
    // cut to 6 bytes and followed by 2 zero bytes.
    out_isTruncated = (room < storedBytes + terminator);
    if (out_isTruncated)
    {
        // Nothing is written here, and the flag stays true. The second test also keeps room -
        // terminator from wrapping around below zero.
        if ((nullptr == out_buffer) || (room < terminator))
        {
            return;
        }
        copied = BackOffToCharacter(in_storage.Get(), room - terminator, encoding);
    }
    if (0 != copied)
    {
        std::memcpy(target, in_storage.Get(), copied);
    }
    if (0 != terminator)
    {
        // The terminator follows the last copied byte, not the end of the buffer, so backing off
        // to a character leaves no gap.
        std::memset(target + copied, 0, terminator);
    }
}

varav_wstring CInterfaceUtilities::ReadNarrowText(const SQLCHAR* in_text, SQLINTEGER in_length)
{
    if (!CheckInput(in_text, in_length))
    {
        return varav_wstring();
    }
    const char* text = reinterpret_cast<const char*>(in_text);
    const size_t length = (SQL_NTS == in_length) ? std::strlen(text) : static_cast<size_t>(in_length);
    // The string takes its length as an int, and a larger value would be changed by the cast.
    if (static_cast<size_t>(std::numeric_limits<int>::max()) < length)
    {
        throw ErrorException(DIAG_INVALID_STR_OR_BUFFER_LEN, 1, L"InvalidStrOrBuffLen", -1, -1);
    }
    return varav_wstring(reinterpret_cast<const unsigned char*>(text), static_cast<int>(length),
                         varav_wstring::s_appCharEncoding);
}

varav_wstring CInterfaceUtilities::ReadWideText(const SQLWCHAR* in_text, SQLINTEGER in_length,
                                                bool in_isLengthInBytes)
{
    if (!CheckInput(in_text, in_length))
    {
        return varav_wstring();
    }
    const EncodingType encoding = varav_wstring::s_driverManagerEncoding;
    const size_t unit = EncodingInfo::GetNumBytesInCodeUnit(encoding);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(in_text);
    size_t byteLength = 0;
    if (SQL_NTS == in_length)
    {
        byteLength = MeasureWideText(bytes, unit);
    }
    else if (in_isLengthInBytes)
    {
        // A byte length must cover whole units: 5 bytes of 2-byte units throw instead of being
        // rounded.
        if (0 != (static_cast<size_t>(in_length) % unit))
        {
            throw ErrorException(DIAG_INVALID_STR_OR_BUFFER_LEN, 1, L"InvalidStrOrBuffLen", -1, -1);
        }
        byteLength = static_cast<size_t>(in_length);
    }
    else
    {
        byteLength = static_cast<size_t>(in_length) * unit;
    }
    // The limit applies to bytes, after the multiplication: 1,500,000,000 units of 2 bytes fit
    // SQLINTEGER but make 3,000,000,000 bytes, too many for an int.
    if (static_cast<size_t>(std::numeric_limits<int>::max()) < byteLength)
    {
        throw ErrorException(DIAG_INVALID_STR_OR_BUFFER_LEN, 1, L"InvalidStrOrBuffLen", -1, -1);
    }
    return varav_wstring(bytes, static_cast<int>(byteLength), encoding);
}

} // namespace ODBC
} // namespace Varav
