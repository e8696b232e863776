/*
 * Converts between bytes and hex digits, and writes binary or text values into a SqlData target,
 * whole or in pieces. The output methods share one contract: offset and maximum are bytes of the
 * target form, a maximum of -1 means no limit, a null source sets the target to null, and true
 * means that more data follows. Nothing is remembered between calls, so a caller reading in pieces
 * advances the offset by the length it received. Text already in the target encoding is copied;
 * other text is converted from its beginning on every call.
 */
#include "DSI/DSITypeUtilities.h"

#include "DSI/DSIException.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingInfo.h"
#include "Support/IWStreamConverter.h"
#include "Support/IWStreamConverterFactory.h"
#include "Support/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/WideStreamConverterFactory.h"
#include "Support/WideStringConverter.h"
#include "Support/varav_wstring.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

namespace
{

const char HEX_DIGITS[] = "0123456789ABCDEF";

// The floor of the work buffer when a piece starts after the beginning of the value.
const uint32_t MIN_SKIP_BUFFER = 32768;

// Enough for any one code point in any encoding, terminator included.
const int STRADDLE_AREA = 8;

// The cast to unsigned char is needed because toupper is undefined for negative values. As an
// example, 'b' becomes 'B' and gives 11.
int HexValue(char in_character)
{
    const int upper = toupper(static_cast<unsigned char>(in_character));
    if (('0' <= upper) && (upper <= '9'))
    {
        return upper - '0';
    }
    if (('A' <= upper) && (upper <= 'F'))
    {
        return upper - 'A' + 10;
    }
    std::vector<varav_wstring> params(1, varav_wstring(std::string(1, in_character)));
    throw DSIException(varav_wstring("DSIHexToBinaryConversionInvalidCharacterError"), params, -1, -1);
}

// The converter registered with varav_wstring takes precedence; the local one serves when none is
// set. Callers borrow the pointer and must not delete it.
IWStringConverter* StringConverter()
{
    IWStringConverter* converter = varav_wstring::GetStringConverter();
    if (nullptr != converter)
    {
        return converter;
    }
    static WideStringConverter s_converter;
    return &s_converter;
}

IWStreamConverterFactory* StreamConverterFactory()
{
    if (nullptr != Platform::s_platform)
    {
        return Platform::s_platform->GetWStreamConverterFactory();
    }
    static WideStreamConverterFactory s_factory;
    return &s_factory;
}

// Of 10 bytes with a maximum of 4, offset 4 gives bytes 4 to 7 and true, and offset 8 gives the
// last 2 and false. The offset must lie between 0 and the length, or the unsigned subtraction
// wraps around.
bool OutputBytes(const void* in_source, uint32_t in_length, SqlData* io_target, int32_t in_offset,
                 int32_t in_maxSize)
{
    if (nullptr == in_source)
    {
        io_target->SetNull(true);
        return false;
    }
    const uint8_t* start = static_cast<const uint8_t*>(in_source) + in_offset;
    const uint32_t remaining = in_length - static_cast<uint32_t>(in_offset);
    if ((-1 != in_maxSize) && (static_cast<uint32_t>(in_maxSize) < remaining))
    {
        io_target->SetLength(static_cast<uint32_t>(in_maxSize));
        // The buffer is asked for after SetLength, so the copy goes to whatever buffer the target
        // has at its new length.
        memcpy(io_target->GetBuffer(), start, static_cast<size_t>(in_maxSize));
        return true;
    }
    io_target->SetLength(remaining);
    // An empty rest skips memcpy, which needs valid pointers even for zero bytes.
    if (0 < remaining)
    {
        memcpy(io_target->GetBuffer(), start, remaining);
    }
    return false;
}

} // namespace

// Writes two characters per byte and no terminator, so the target needs room for twice the length.
// The byte 0x3F becomes "3F".
void DSITypeUtilities::BinaryToHexString(const uint8_t* in_source, uint32_t in_length, char* out_target)
{
    for (uint32_t i = 0; i < in_length; ++i)
    {
        out_target[2 * i] = HEX_DIGITS[in_source[i] >> 4];
        out_target[2 * i + 1] = HEX_DIGITS[in_source[i] & 0x0F];
    }
}

// The target needs half the length in bytes; "3F" gives 3 * 16 + 15 = 63. An odd length is refused
// before anything is written, but a bad digit throws with the bytes before it already stored.
void DSITypeUtilities::HexStringToBinary(const char* in_source, uint32_t in_length, uint8_t* out_target)
{
    if (0 != (in_length % 2))
    {
        throw DSIException(varav_wstring("DSIHexToBinaryConversionOddLengthError"), -1, -1);
    }
    for (uint32_t i = 0; i < in_length; i += 2)
    {
        const int high = HexValue(in_source[i]);
        const int low = HexValue(in_source[i + 1]);
        out_target[i / 2] = static_cast<uint8_t>(high * 16 + low);
    }
}

void DSITypeUtilities::GetDefaultTypeName(int16_t in_sqlType, varav_wstring& out_name)
{
    out_name = SqlDataTypeUtilities::GetInstance().GetStringForSqlType(in_sqlType);
}

bool DSITypeUtilities::OutputVarBinaryData(const void* in_source, uint32_t in_length, SqlData* io_target,
                                           int32_t in_offset, int32_t in_maxSize)
{
    return OutputBytes(in_source, in_length, io_target, in_offset, in_maxSize);
}

bool DSITypeUtilities::OutputVarCharStringData(const char* in_source, uint32_t in_length, SqlData* io_target,
                                               int32_t in_offset, int32_t in_maxSize)
{
    return OutputBytes(in_source, in_length, io_target, in_offset, in_maxSize);
}

// The data pointer of a std::string is not null even when it is empty, so an empty text comes out
// as length 0 and not as null.
bool DSITypeUtilities::OutputVarCharStringData(const std::string& in_source, SqlData* io_target,
                                               int32_t in_offset, int32_t in_maxSize)
{
    return OutputBytes(in_source.data(), static_cast<uint32_t>(in_source.size()), io_target, in_offset,
                       in_maxSize);
}

bool DSITypeUtilities::OutputVarCharStringData(const std::string* in_source, SqlData* io_target,
                                               int32_t in_offset, int32_t in_maxSize)
{
    if (nullptr == in_source)
    {
        io_target->SetNull(true);
        return false;
    }
    return OutputVarCharStringData(*in_source, io_target, in_offset, in_maxSize);
}

bool DSITypeUtilities::OutputWVarCharStringData(const varav_wstring* in_source, SqlData* io_target,
                                                int32_t in_offset, int32_t in_maxSize)
{
    if ((nullptr == in_source) || in_source->IsNull())
    {
        io_target->SetNull(true);
        return false;
    }
    // An empty text still has a buffer to point at, so it is not taken for a null source.
    static const char16_t EMPTY[1] = {0};
    const char16_t* units = (0 == in_source->GetLength()) ? EMPTY : in_source->GetConstBuffer();
    return OutputConvertedStringData(units, static_cast<uint32_t>(in_source->GetLengthInBytes()),
                                     ENC_UTF16_LE, io_target, in_offset, in_maxSize);
}

bool DSITypeUtilities::OutputWVarCharStringData(const varav_wstring& in_source, SqlData* io_target,
                                                int32_t in_offset, int32_t in_maxSize)
{
    return OutputWVarCharStringData(&in_source, io_target, in_offset, in_maxSize);
}

// Takes one of three ways: a plain copy when the encodings agree, a single conversion when the
// whole result surely fits, and otherwise a stream conversion that drops the bytes before the
// offset.
bool DSITypeUtilities::OutputConvertedStringData(const void* in_source, uint32_t in_length,
                                                 EncodingType in_sourceEncoding, SqlData* io_target,
                                                 int32_t in_offset, int32_t in_maxSize)
{
    if (nullptr == in_source)
    {
        io_target->SetNull(true);
        return false;
    }
    io_target->SetNull(false);
    const EncodingType targetEncoding = io_target->GetMetadata()->GetEncoding();
    const uint8_t* source = static_cast<const uint8_t*>(in_source);

    if (in_sourceEncoding == targetEncoding)
    {
        const uint32_t remaining = in_length - static_cast<uint32_t>(in_offset);
        if ((-1 != in_maxSize) && (static_cast<uint32_t>(in_maxSize) < remaining))
        {
            // The piece ends on a whole code unit.
            const uint32_t unit =
                static_cast<uint32_t>(EncodingInfo::GetNumBytesInCodeUnit(in_sourceEncoding));
            // The offset is counted in because the end of the piece must be aligned, not its size.
            // With 2-byte units, offset 3 and maximum 4 give 4 - 7 % 2 = 3 bytes, ending at byte
            // 6.
            uint32_t piece = static_cast<uint32_t>(in_maxSize) -
                             (static_cast<uint32_t>(in_maxSize) + static_cast<uint32_t>(in_offset)) % unit;
            if (0 == piece)
            {
                // A maximum below one code unit would never move on: the bytes are given as asked.
                piece = static_cast<uint32_t>(in_maxSize);
            }
            io_target->SetLength(piece);
            memcpy(io_target->GetBuffer(), source + in_offset, piece);
            return true;
        }
        return OutputBytes(in_source, in_length, io_target, in_offset, -1);
    }

    // The text as UTF-16 code units; another source encoding is decoded first.
    varav_wstring decoded;
    const void* units = in_source;
    // This count holds for UTF-16 input only; the branch below replaces it once the text has been
    // decoded.
    uint32_t unitCount = in_length / 2;
    if (ENC_UTF16_LE != in_sourceEncoding)
    {
        StringConverter()->ConvertToWString(source, static_cast<int>(in_length), in_sourceEncoding, decoded);
        static const char16_t EMPTY[1] = {0};
        units = (0 == decoded.GetLength()) ? EMPTY : decoded.GetConstBuffer();
        unitCount = static_cast<uint32_t>(decoded.GetLength());
    }

    const uint32_t targetUnit = static_cast<uint32_t>(EncodingInfo::GetNumBytesInCodeUnit(targetEncoding));
    // Counts every source unit as a code point of the greatest length: 10 bytes of UTF-16 are 5
    // units, so a target needing up to 4 bytes each gives 20. The 64-bit start keeps the product
    // from overflowing 32 bits.
    const uint64_t bound =
        static_cast<uint64_t>(EncodingInfo::GetMaxCodeUnitsInCodePoint(targetEncoding)) * targetUnit *
        (in_length / static_cast<uint32_t>(EncodingInfo::GetNumBytesInCodeUnit(in_sourceEncoding)));

    if ((0 == in_offset) && ((-1 == in_maxSize) || (static_cast<uint64_t>(in_maxSize) >= bound)))
    {
        IWStringConverter* converter = StringConverter();
        // The exact length is measured first, because the bound is usually larger than the
        // converted text.
        const int length = converter->GetLengthAsEncoding(units, unitCount, targetEncoding);
        io_target->SetLength(static_cast<uint32_t>(length));
        bool isTruncated = false;
        converter->ConvertFromWString(units, unitCount, static_cast<unsigned char*>(io_target->GetBuffer()),
                                      length, targetEncoding, isTruncated);
        return false;
    }

    // A piece of the converted text: the converter restarts at the beginning and the bytes
    // before the offset are converted and dropped. Every target holds a terminator of one code
    // unit, so no step writes more than the bytes it was allowed.
    AutoPtr<IWStreamConverter> converter =
        StreamConverterFactory()->MakeNewWStreamConverter(ENC_UTF16_LE, targetEncoding, true);
    // The length is in bytes, two per unit. The units lie in the caller's source or in the decoded
    // string, and both outlive the converter.
    converter->SetSource(static_cast<const unsigned char*>(units), static_cast<int>(unitCount * 2));

    // An offset at or past the bound gives an empty piece instead of wrapping around.
    uint64_t piece =
        (bound > static_cast<uint64_t>(in_offset)) ? bound - static_cast<uint64_t>(in_offset) : 0;
    if ((-1 != in_maxSize) && (static_cast<uint64_t>(in_maxSize) < piece))
    {
        piece = static_cast<uint64_t>(in_maxSize);
    }
    const uint32_t window = static_cast<uint32_t>(piece) + targetUnit;
    // Skipping reuses this buffer, so the floor keeps the steps large. Reaching offset 100000 with
    // a buffer for 10 bytes would take about ten thousand conversions.
    const uint32_t bufferSize = (0 == in_offset) ? window : std::max(window, MIN_SKIP_BUFFER);
    std::vector<unsigned char> buffer(bufferSize);

    uint32_t kept = 0;
    int64_t toSkip = in_offset;
    while ((0 < toSkip) && converter->HasTargetDataLeft())
    {
        // One unit is added for the terminator, so the text written cannot pass the offset: with
        // 100 bytes to skip and 1-byte units, the step is 101.
        const uint32_t step = static_cast<uint32_t>(std::min<int64_t>(toSkip + targetUnit, bufferSize));
        converter->SetTarget(buffer.data(), static_cast<int>(step));
        const int produced = converter->Convert(true);
        if (0 < produced)
        {
            toSkip -= produced;
            continue;
        }
        // The next character straddles the offset: its bytes past the offset start the piece.
        unsigned char straddle[STRADDLE_AREA];
        converter->SetTarget(straddle, STRADDLE_AREA);
        const int straddled = converter->Convert(true);
        // If 1 byte is still to be skipped and the next 3-byte character is converted, 2 bytes are
        // kept. When the area has room for further characters, their bytes are kept as well.
        if (straddled > toSkip)
        {
            kept = static_cast<uint32_t>(straddled - toSkip);
            memcpy(buffer.data(), straddle + toSkip, kept);
        }
        // Ends the loop even if nothing could be converted, so it cannot spin without progress.
        toSkip = 0;
    }

    // The kept bytes alone can fill the piece. Those beyond it are not lost, since the next call
    // converts from the beginning again.
    if (kept >= piece)
    {
        io_target->SetLength(static_cast<uint32_t>(piece));
        memcpy(io_target->GetBuffer(), buffer.data(), static_cast<size_t>(piece));
        return (kept > piece) || converter->HasTargetDataLeft();
    }
    uint32_t produced = 0;
    bool isCharacterCut = false;
    if (converter->HasTargetDataLeft())
    {
        // New text is appended behind the kept bytes. For a piece of 10 with 2 kept and 1-byte
        // units, 9 bytes are offered: 8 for text and 1 for the terminator.
        converter->SetTarget(buffer.data() + kept, static_cast<int>(window - kept));
        const int written = converter->Convert(true);
        produced = (0 < written) ? static_cast<uint32_t>(written) : 0;
        // Kept bytes already move the reader forward, so a character is split only when the piece
        // would otherwise be empty.
        if ((0 == produced) && (0 == kept) && (0 < piece) && converter->HasTargetDataLeft())
        {
            // The next character is longer than the piece allows. Its first bytes are given,
            // so that reading in pieces always moves on; the next piece starts inside it.
            unsigned char straddle[STRADDLE_AREA];
            converter->SetTarget(straddle, STRADDLE_AREA);
            const int straddled = converter->Convert(true);
            // A negative result counts as 0, and the piece caps the rest: a 3-byte character with
            // 2 bytes allowed gives 2 and marks it as cut.
            produced =
                static_cast<uint32_t>(std::min<int64_t>(std::max(straddled, 0), static_cast<int64_t>(piece)));
            memcpy(buffer.data(), straddle, produced);
            isCharacterCut = (static_cast<uint32_t>(std::max(straddled, 0)) > produced);
        }
    }
    io_target->SetLength(kept + produced);
    if (0 < kept + produced)
    {
        memcpy(io_target->GetBuffer(), buffer.data(), kept + produced);
    }
    // The converter has already consumed a cut character and may have nothing left, so the flag is
    // needed to announce its remaining bytes.
    return isCharacterCut || converter->HasTargetDataLeft();
}

} // namespace DSI
} // namespace Varav
