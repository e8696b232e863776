/*
 * Converts narrow or wide text to a bit stored in one byte. Both Convert overloads call one
 * helper, which brings the text to one-byte form, parses it and returns what the listener
 * collected.
 */
#include "Support/TypedDataWrapper/Conversions/CharToBitCvt.h"

#include "Support/TypedDataWrapper/Conversions/SingleRowConversionListener.h"
#include "Support/TypedDataWrapper/Conversions/StringTypesConversion.h"

#include "TextSourceAccess.h"

#include <type_traits>

namespace Varav
{
namespace Support
{

namespace
{

template <class TSourceHolder>
AutoPtr<ConversionResult> ConvertText(TSourceHolder& in_source, SqlData& io_target, bool in_isWide)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    io_target.SetConvertedLength(1);
    // This object supplies the characters for the parser, so it has to live until the parse is
    // done.
    const TextSourceAccess::OneByteText text(in_source, in_isWide);
    if (!text.IsValid())
    {
        // The target is already marked as not null with length 1 here, but its byte is untouched.
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    SingleRowConversionListener listener;
    uint8_t* const bit = static_cast<uint8_t*>(io_target.GetBuffer());
    StringTypesConversion::ConvertCharToBit(text.GetText(), text.GetLength(), *bit, listener);
    // The caller's AutoPtr takes over the result held by the listener.
    return AutoPtr<ConversionResult>(listener.TakeResult());
}

} // namespace

template <class TText>
AutoPtr<ConversionResult> CharToBitCvt<TText>::Convert(SqlData& in_source, SqlData& io_target)
{
    // TText serves only to tell wide text from narrow.
    return ConvertText(in_source, io_target, std::is_same<TText, wchar_t*>::value);
}

template <class TText>
AutoPtr<ConversionResult> CharToBitCvt<TText>::Convert(SqlCData& in_source, SqlData& io_target)
{
    return ConvertText(in_source, io_target, std::is_same<TText, wchar_t*>::value);
}

template class CharToBitCvt<char*>;
template class CharToBitCvt<wchar_t*>;

} // namespace Support
} // namespace Varav
