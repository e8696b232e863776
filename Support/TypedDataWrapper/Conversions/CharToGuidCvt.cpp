/*
 * Reads a GUID from narrow or wide text, either plain or inside a {guid '...'} escape. Wide text
 * is first narrowed according to its encoding, then both forms go through one parser that trims
 * blanks and strips the escape. On each refusal the target GUID is marked invalid, and the error
 * returned depends on whether the text came from the application or from SQL.
 */
#include "Support/TypedDataWrapper/Conversions/CharToGuidCvt.h"

#include "ConverterValueAccess.h"
#include "Support/AutoArrayPtr.h"
#include "Support/TypedDataWrapper/Conversions/ToAsciiString.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVGuid.h"
#include "Support/varav_wstring.h"

#include <cstring>
#include <type_traits>

namespace Varav
{
namespace Support
{

namespace
{

const char ESCAPE_PREFIX[] = "{guid '";
const char ESCAPE_SUFFIX[] = "'}";
// The terminator is not counted, which leaves 7 characters for the prefix and 2 for the suffix.
constexpr uint32_t ESCAPE_PREFIX_LENGTH = sizeof(ESCAPE_PREFIX) - 1;
constexpr uint32_t ESCAPE_SUFFIX_LENGTH = sizeof(ESCAPE_SUFFIX) - 1;
// Shorter texts cannot be an escape around a GUID; they go to the GUID parser as they are.
constexpr uint32_t SHORTEST_ESCAPE = 45;

// Reads narrow text into the GUID; false when the text is no GUID.
bool ParseGuid(const char* in_text, uint32_t in_length, ZOVGuid& out_guid)
{
    if (0 == in_length)
    {
        return false;
    }
    uint32_t begin = 0;
    uint32_t end = in_length;
    while ((begin < end) && (' ' == in_text[begin]))
    {
        ++begin;
    }
    // Text of blanks only must end here: the next loop has no lower bound and relies on a nonblank
    // character to stop it.
    if (begin == end)
    {
        return false;
    }
    while (' ' == in_text[end - 1])
    {
        --end;
    }
    const char* text = in_text + begin;
    uint32_t length = end - begin;

    // The limit is 7 + 36 + 2 = 45, the escape around a 36-character GUID. Shorter text that
    // starts with a brace, such as a GUID in braces with 38 characters, skips this block.
    if ((length >= SHORTEST_ESCAPE) && ('{' == text[0]))
    {
        // The comparison is exact, so "{GUID '" is refused. The length test above keeps both
        // comparisons inside the text.
        if ((0 != std::memcmp(text, ESCAPE_PREFIX, ESCAPE_PREFIX_LENGTH)) ||
            (0 != std::memcmp(text + length - ESCAPE_SUFFIX_LENGTH, ESCAPE_SUFFIX, ESCAPE_SUFFIX_LENGTH)))
        {
            return false;
        }
        text += ESCAPE_PREFIX_LENGTH;
        length -= ESCAPE_PREFIX_LENGTH + ESCAPE_SUFFIX_LENGTH;
    }
    // Set reports its outcome through isValid, which makes the target's flag the answer.
    out_guid.Set(text, length, false);
    return out_guid.isValid;
}

AutoPtr<ConversionResult> RejectedText(bool in_isApplicationValue)
{
    // Application text is an invalid cast; SQL text is reported as out of range.
    return in_isApplicationValue ? ConversionResult::INVALID_CHAR_VAL_FOR_CAST()
                                 : ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
}

// Application wide text is in the driver manager's encoding; SQL text in its type's encoding.
EncodingType WideEncoding(const SqlCData&)
{
    return varav_wstring::s_driverManagerEncoding;
}

EncodingType WideEncoding(const SqlData& in_source)
{
    return in_source.GetMetadata()->GetEncoding();
}

template <class TSourceHolder>
AutoPtr<ConversionResult> ConvertGuid(TSourceHolder& in_source, SqlData& io_target, bool in_isWide)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    io_target.SetConvertedLength(static_cast<uint32_t>(sizeof(ZOVGuid)));
    ZOVGuid& guid = *static_cast<ZOVGuid*>(io_target.GetBuffer());
    const bool isApplicationValue = std::is_same<TSourceHolder, SqlCData>::value;

    const uint8_t* bytes = ConverterValueAccess::GetSourceBytes(in_source);
    const uint32_t length = ConverterValueAccess::GetSourceLength(in_source);
    bool isGuid = false;
    if (in_isWide)
    {
        // The overload is chosen by the holder type, as each kind of source keeps its encoding
        // elsewhere.
        const EncodingType encoding = WideEncoding(in_source);
        AutoArrayPtr<char> narrow = ToAsciiString(bytes, length, encoding);
        // Text that cannot be narrowed gives an invalid cast for both kinds of source, unlike text
        // that the parser refuses.
        if (nullptr == narrow.Get())
        {
            guid.isValid = false;
            return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
        }
        // The last element of the narrow array is its terminator and not part of the text.
        isGuid = ParseGuid(narrow.Get(), static_cast<uint32_t>(narrow.GetLength() - 1), guid);
    }
    else
    {
        isGuid = ParseGuid(reinterpret_cast<const char*>(bytes), length, guid);
    }
    if (!isGuid)
    {
        // Text refused before the GUID parser saw it must not leave an earlier GUID marked as
        // the value.
        guid.isValid = false;
        return RejectedText(isApplicationValue);
    }
    return AutoPtr<ConversionResult>();
}

} // namespace

template <class TText>
AutoPtr<ConversionResult> CharToGuidCvt<TText>::Convert(SqlData& in_source, SqlData& io_target)
{
    // A TText of wchar_t* sends the bytes through narrowing; char* has them parsed as they are.
    return ConvertGuid(in_source, io_target, std::is_same<TText, wchar_t*>::value);
}

template <class TText>
AutoPtr<ConversionResult> CharToGuidCvt<TText>::Convert(SqlCData& in_source, SqlData& io_target)
{
    return ConvertGuid(in_source, io_target, std::is_same<TText, wchar_t*>::value);
}

template class CharToGuidCvt<char*>;
template class CharToGuidCvt<wchar_t*>;

} // namespace Support
} // namespace Varav
