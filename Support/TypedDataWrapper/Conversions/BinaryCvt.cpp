#include "Support/TypedDataWrapper/Conversions/BinaryCvt.h"

#include "ConverterValueAccess.h"
#include "Support/AutoArrayPtr.h"
#include "Support/EncodingInfo.h"
#include "Support/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/TypedDataWrapper/Conversions/BinaryTypesConversion.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

namespace Varav
{
namespace Support
{

namespace
{

// Writes the digits of the first in_textLength / 2 bytes (the text length is always even).
void WriteHex(const uint8_t* in_bytes, uint32_t in_textLength, char* out_text)
{
    BinaryTypesConversion::ToHex(in_bytes, in_textLength / 2, out_text);
}

// The largest even count of characters below a room of in_room characters: the digits of
// whole bytes, one character short of the room.
uint32_t KeptCharacters(uint32_t in_room)
{
    return (0 == in_room) ? 0 : ((in_room - 1) & ~static_cast<uint32_t>(1));
}

AutoPtr<ConversionResult> ConvertToHex(SqlData& in_source, SqlData& io_target, char*)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);

    uint32_t textLength = 2 * in_source.GetLength();
    io_target.SetConvertedLength(textLength);
    io_target.SetLength(textLength);

    AutoPtr<ConversionResult> result;
    if (io_target.GetLength() < textLength)
    {
        textLength = KeptCharacters(io_target.GetLength());
        io_target.SetLength(textLength);
        result = ConversionResult::STRING_TRUNCATION_CONV_RESULT();
    }
    WriteHex(ConverterValueAccess::GetSourceBytes(in_source), textLength,
             static_cast<char*>(io_target.GetBuffer()));
    return result;
}

AutoPtr<ConversionResult> ConvertToHex(SqlData& in_source, SqlData& io_target, wchar_t*)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);

    const EncodingType encoding = io_target.GetMetadata()->GetEncoding();
    const uint32_t unitWidth = static_cast<uint32_t>(EncodingInfo::GetNumBytesInCodeUnit(encoding));
    uint32_t textLength = 2 * in_source.GetLength();
    uint32_t byteLength = textLength * unitWidth;
    io_target.SetConvertedLength(byteLength);
    io_target.SetLength(byteLength);

    AutoPtr<ConversionResult> result;
    if (io_target.GetLength() < byteLength)
    {
        // The length after a cut is that of the code units written, so no unit beyond the
        // digits ends up in the value.
        textLength = KeptCharacters(io_target.GetLength() / unitWidth);
        byteLength = textLength * unitWidth;
        io_target.SetLength(byteLength);
        result = ConversionResult::STRING_TRUNCATION_CONV_RESULT();
    }

    if (0 != textLength)
    {
        AutoArrayPtr<char> text(textLength);
        WriteHex(ConverterValueAccess::GetSourceBytes(in_source), textLength, text.Get());
        Platform::s_platform->GetWStringConverter()->ConvertFromASCIIString(
            text.Get(), static_cast<int>(textLength), io_target.GetBuffer(), static_cast<int>(byteLength),
            encoding, false);
    }
    return result;
}

} // namespace

template <class TText>
AutoPtr<ConversionResult> BinaryCvt<TText>::Convert(SqlData& in_source, SqlData& io_target)
{
    return ConvertToHex(in_source, io_target, static_cast<TText>(nullptr));
}

template class BinaryCvt<char*>;
template class BinaryCvt<wchar_t*>;

} // namespace Support
} // namespace Varav
