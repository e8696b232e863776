/*
 * Reads text as pairs of hexadecimal digits and stores the bytes they name. Each entry point
 * supplies the encoding of its source, and the character type picks one of two overloads: narrow
 * text is parsed where it stands, wide text is first narrowed to a temporary copy. Both then meet
 * in one parser, which refuses odd lengths, other characters and targets that are too small. Null
 * sources make the target null before any text is read.
 */
#include "Support/TypedDataWrapper/Conversions/VarLenToBinCvt.h"

#include "ConverterValueAccess.h"
#include "Support/AutoArrayPtr.h"
#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/Conversions/ToAsciiString.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace Support
{

namespace
{

// The value of a hexadecimal digit, or -1.
int HexValue(char in_digit)
{
    if (('0' <= in_digit) && (in_digit <= '9'))
    {
        return in_digit - '0';
    }
    if (('A' <= in_digit) && (in_digit <= 'F'))
    {
        return in_digit - 'A' + 10;
    }
    if (('a' <= in_digit) && (in_digit <= 'f'))
    {
        return in_digit - 'a' + 10;
    }
    return -1;
}

// A digit left without its pair is refused, as in a value sent by an application: dropping it
// would give another value than the text names. So are bytes the target cannot hold: cut binary
// data is another value too.
AutoPtr<ConversionResult> ConvertToBinary(const char* in_text, uint32_t in_length, SqlData& io_target)
{
    if (0 != (in_length % 2))
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    const uint32_t byteCount = in_length / 2;
    // Set before the room is checked, so a target that is too small still reports the full number
    // of bytes needed.
    io_target.SetConvertedLength(byteCount);
    io_target.SetLength(byteCount);
    if (io_target.GetLength() < byteCount)
    {
        return ConversionResult::STRING_TRUNCATION_ERR_CONV_RESULT();
    }
    uint8_t* bytes = static_cast<uint8_t*>(io_target.GetBuffer());
    for (uint32_t i = 0; i < byteCount; ++i)
    {
        // The first digit of a pair is the high half: "4a" gives 4 and 10, and (4 << 4) | 10 is
        // 74, or 0x4A. Empty text never enters the loop and succeeds with zero bytes.
        const int high = HexValue(in_text[2 * i]);
        const int low = HexValue(in_text[2 * i + 1]);
        if ((high < 0) || (low < 0))
        {
            // Bytes from earlier pairs are already in the target and its length is set, so after
            // this result the content is only partly converted.
            return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
        }
        bytes[i] = static_cast<uint8_t>((high << 4) | low);
    }
    return AutoPtr<ConversionResult>();
}

// The unnamed last parameter only selects the overload by character type. The encoding is unused
// here and is accepted so that both overloads can be called the same way.
template <class TSource>
AutoPtr<ConversionResult> ConvertText(TSource& in_source, SqlData& io_target, EncodingType in_encoding, char*)
{
    (void)in_encoding;
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    return ConvertToBinary(reinterpret_cast<const char*>(ConverterValueAccess::GetSourceBytes(in_source)),
                           ConverterValueAccess::GetSourceLength(in_source), io_target);
}

template <class TSource>
AutoPtr<ConversionResult> ConvertText(TSource& in_source, SqlData& io_target, EncodingType in_encoding,
                                      wchar_t*)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    const uint32_t length = ConverterValueAccess::GetSourceLength(in_source);
    const uint32_t unitSize = static_cast<uint32_t>(EncodingInfo::GetNumBytesInCodeUnit(in_encoding));
    if (0 != (length % unitSize))
    {
        // Half a code unit is no character.
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    // The narrowed copy is owned by this local and must outlive the parsing below, which works on
    // a bare pointer into it.
    AutoArrayPtr<char> text =
        ToAsciiString(ConverterValueAccess::GetSourceBytes(in_source), length, in_encoding);
    // A null array means a character had no one-byte form, so it could not have been a hexadecimal
    // digit either.
    if (text.IsNull())
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    // The digit count comes from the source length, not from the array, which has an extra place
    // for the terminator. 8 bytes in two-byte units are 4 digits and give 2 bytes.
    return ConvertToBinary(text.Get(), length / unitSize, io_target);
}

} // namespace

template <class T>
AutoPtr<ConversionResult> VarLenToBinCvt<T>::Convert(SqlData& in_source, SqlData& io_target)
{
    // The null pointer is only a tag that carries the type T and is never read through.
    return ConvertText(in_source, io_target, in_source.GetMetadata()->GetEncoding(), static_cast<T>(nullptr));
}

template <class T>
AutoPtr<ConversionResult> VarLenToBinCvt<T>::Convert(SqlCData& in_source, SqlData& io_target)
{
    // Application text takes the driver manager's encoding, not one from the metadata of the
    // buffer; the narrow overload ignores it.
    return ConvertText(in_source, io_target, varav_wstring::s_driverManagerEncoding, static_cast<T>(nullptr));
}

// T must be one of these two pointer types, since each matches exactly one overload of the text
// step.
template class VarLenToBinCvt<char*>;
template class VarLenToBinCvt<wchar_t*>;

} // namespace Support
} // namespace Varav
