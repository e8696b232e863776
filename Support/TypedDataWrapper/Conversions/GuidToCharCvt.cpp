/*
 * Writes a GUID as 36 characters of text, narrow or in the wide encoding of the target. Both
 * Convert overloads bring the source to a ZOVGuid and call StoreText, whose overload is picked by
 * a null pointer of the converter's type. Text from an application value gets a terminator counted
 * in the target's length but not in the converted length; text from an SQL value gets none. The
 * text is stored whole or not at all.
 */
#include "Support/TypedDataWrapper/Conversions/GuidToCharCvt.h"

#include "ConverterValueAccess.h"
#include "Support/EncodingInfo.h"
#include "Support/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVGuid.h"

#include <sqltypes.h>

#include <cstring>

namespace Varav
{
namespace Support
{

namespace
{

const uint32_t GUID_TEXT_LENGTH = 36;

// The unnamed pointer serves overload choice alone and is not read.
AutoPtr<ConversionResult> StoreText(const ZOVGuid& in_guid, bool in_withTerminator, SqlData& io_target, char*)
{
    char text[GUID_TEXT_LENGTH + 1];
    in_guid.ToCharArray(text, true);
    const uint32_t length = GUID_TEXT_LENGTH + (in_withTerminator ? 1 : 0);
    io_target.SetConvertedLength(GUID_TEXT_LENGTH);
    io_target.SetLength(length);
    // The length is read back because the target may grant less than was asked; a short target
    // gets an error and no partial text.
    if (io_target.GetLength() < length)
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
    }
    std::memcpy(io_target.GetBuffer(), text, length);
    return AutoPtr<ConversionResult>();
}

AutoPtr<ConversionResult> StoreText(const ZOVGuid& in_guid, bool in_withTerminator, SqlData& io_target,
                                    wchar_t*)
{
    char text[GUID_TEXT_LENGTH + 1];
    in_guid.ToCharArray(text, true);
    const EncodingType encoding = io_target.GetMetadata()->GetEncoding();
    const uint32_t unit = static_cast<uint32_t>(EncodingInfo::GetNumBytesInCodeUnit(encoding));
    // Lengths count bytes here. With two-byte units, 36 characters and a terminator ask for 74
    // bytes, while the converted length is 72.
    const uint32_t length = (GUID_TEXT_LENGTH + (in_withTerminator ? 1 : 0)) * unit;
    io_target.SetConvertedLength(GUID_TEXT_LENGTH * unit);
    io_target.SetLength(length);
    if (io_target.GetLength() < length)
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
    }
    Platform::s_platform->GetWStringConverter()->ConvertFromASCIIString(
        text, static_cast<int>(GUID_TEXT_LENGTH), io_target.GetBuffer(), static_cast<int>(length), encoding,
        in_withTerminator);
    return AutoPtr<ConversionResult>();
}

} // namespace

template <class T>
AutoPtr<ConversionResult> GuidToCharCvt<T>::Convert(SqlCData& in_source, SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    // The structure is read by value through the helper and rebuilt field by field as a ZOVGuid,
    // since the SQL branch below can use its buffer as one directly.
    const SQLGUID guid = ConverterValueAccess::ReadValue<SQLGUID>(in_source.GetBuffer());
    return StoreText(ZOVGuid(guid.Data1, guid.Data2, guid.Data3, guid.Data4), true, io_target,
                     static_cast<T>(nullptr));
}

template <class T> AutoPtr<ConversionResult> GuidToCharCvt<T>::Convert(SqlData& in_source, SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    return StoreText(*static_cast<const ZOVGuid*>(in_source.GetBuffer()), false, io_target,
                     static_cast<T>(nullptr));
}

template class GuidToCharCvt<char*>;
template class GuidToCharCvt<wchar_t*>;

} // namespace Support
} // namespace Varav
