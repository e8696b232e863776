// How the converters that parse text reach their source as one-byte text: narrow text is read
// where it stands; wide text is narrowed first, application text from the driver manager's
// encoding and SQL text from its type's encoding. A character above U+00FF cannot be part of
// any value these parsers read, so such text is refused before parsing.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_TEXTSOURCEACCESS_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_TEXTSOURCEACCESS_H

#include "Support/AutoArrayPtr.h"
#include "Support/TypedDataWrapper/Conversions/ToAsciiString.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/varav_wstring.h"

#include "ConverterValueAccess.h"

#include <cstdint>

namespace Varav
{
namespace Support
{
namespace TextSourceAccess
{

inline EncodingType WideEncodingOf(const SqlCData&)
{
    return varav_wstring::s_driverManagerEncoding;
}

inline EncodingType WideEncodingOf(const SqlData& in_source)
{
    return in_source.GetMetadata()->GetEncoding();
}

// The source's text as one-byte characters; the narrowed copy, when one was needed, lives as
// long as this object.
class OneByteText
{
public:
    template <class TSourceHolder> OneByteText(TSourceHolder& in_source, bool in_isWide) : m_isValid(true)
    {
        const uint8_t* bytes = ConverterValueAccess::GetSourceBytes(in_source);
        const uint32_t length = ConverterValueAccess::GetSourceLength(in_source);
        if (!in_isWide)
        {
            m_text = reinterpret_cast<const char*>(bytes);
            m_length = length;
            return;
        }
        m_narrow = ToAsciiString(bytes, length, WideEncodingOf(in_source));
        m_isValid = !m_narrow.IsNull();
        m_text = m_narrow.Get();
        m_length = m_isValid ? static_cast<uint32_t>(m_narrow.GetLength() - 1) : 0;
    }

    // False when wide text held a character above U+00FF.
    bool IsValid() const { return m_isValid; }
    const char* GetText() const { return m_text; }
    uint32_t GetLength() const { return m_length; }

private:
    AutoArrayPtr<char> m_narrow;
    const char* m_text = nullptr;
    uint32_t m_length = 0;
    bool m_isValid;
};

} // namespace TextSourceAccess
} // namespace Support
} // namespace Varav

#endif
