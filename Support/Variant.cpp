/*
 * Keeps one value as text in m_value together with a tag for the type it came from. Numbers and
 * bools are turned into text on the way in, and the numeric getters parse that text anew on each
 * call, so a value can be read as another type than the one it was stored as. Of the getters here,
 * only GetBoolValue looks at the tag. Assignment from a plain value builds a temporary Variant and
 * swaps it in.
 */
#include "Support/Variant.h"

#include "Support/NumberConverter.h"

namespace Varav {
namespace Support {

namespace {

// Texts that read as false besides the empty text. "off", "0" and "0.0" belong here: a
// user who writes a switch as off means it to be off, also for security switches.
const char* const FALSE_WORDS[] = {"false", "no", "off", "0", "0.0"};

} // namespace

// The tag alone marks the value as null: GetBoolValue answers false for it whatever m_value holds.
Variant::Variant() : m_type(VARIANT_NULL) {}

Variant::Variant(const Variant& in_other) : m_value(in_other.m_value), m_type(in_other.m_type) {}

Variant::Variant(const varav_wstring& in_value) : m_value(in_value), m_type(VARIANT_WSTRING) {}

Variant::Variant(const wchar_t* in_value) : m_value(in_value), m_type(VARIANT_WSTRING) {}

Variant::Variant(const char* in_value) : m_value(in_value), m_type(VARIANT_STRING) {}

Variant::Variant(const std::string& in_value) : m_value(in_value), m_type(VARIANT_STRING) {}

// Stored as a digit, so that the numeric getters have a number to parse and GetBoolValue can
// decide by the first character.
Variant::Variant(bool in_value) : m_value(in_value ? "1" : "0"), m_type(VARIANT_BOOL) {}

Variant::Variant(int16_t in_value)
    : m_value(NumberConverter::ConvertInt16ToWString(in_value)), m_type(VARIANT_INT16)
{
}

Variant::Variant(uint16_t in_value)
    : m_value(NumberConverter::ConvertUInt16ToWString(in_value)), m_type(VARIANT_UINT16)
{
}

Variant::Variant(int32_t in_value)
    : m_value(NumberConverter::ConvertInt32ToWString(in_value)), m_type(VARIANT_INT32)
{
}

Variant::Variant(uint32_t in_value)
    : m_value(NumberConverter::ConvertUInt32ToWString(in_value)), m_type(VARIANT_UINT32)
{
}

Variant::Variant(int64_t in_value)
    : m_value(NumberConverter::ConvertInt64ToWString(in_value)), m_type(VARIANT_INT64)
{
}

Variant::Variant(uint64_t in_value)
    : m_value(NumberConverter::ConvertUInt64ToWString(in_value)), m_type(VARIANT_UINT64)
{
}

Variant& Variant::operator=(const Variant& in_other)
{
    if (this != &in_other)
    {
        // The text goes first: if copying it throws, the tag has not changed yet.
        m_value = in_other.m_value;
        m_type = in_other.m_type;
    }
    return *this;
}

Variant& Variant::operator=(const varav_wstring& in_value)
{
    // The temporary is complete before this object changes, so an exception while building it
    // leaves the old value in place. After the swap the temporary holds the old value and destroys
    // it. The other assignments from plain values work the same way.
    Variant(in_value).Swap(*this);
    return *this;
}

Variant& Variant::operator=(const wchar_t* in_value)
{
    Variant(in_value).Swap(*this);
    return *this;
}

Variant& Variant::operator=(const char* in_value)
{
    Variant(in_value).Swap(*this);
    return *this;
}

Variant& Variant::operator=(const std::string& in_value)
{
    Variant(in_value).Swap(*this);
    return *this;
}

Variant& Variant::operator=(bool in_value)
{
    Variant(in_value).Swap(*this);
    return *this;
}

Variant& Variant::operator=(int16_t in_value)
{
    Variant(in_value).Swap(*this);
    return *this;
}

Variant& Variant::operator=(uint16_t in_value)
{
    Variant(in_value).Swap(*this);
    return *this;
}

Variant& Variant::operator=(int32_t in_value)
{
    Variant(in_value).Swap(*this);
    return *this;
}

Variant& Variant::operator=(uint32_t in_value)
{
    Variant(in_value).Swap(*this);
    return *this;
}

Variant& Variant::operator=(int64_t in_value)
{
    Variant(in_value).Swap(*this);
    return *this;
}

Variant& Variant::operator=(uint64_t in_value)
{
    Variant(in_value).Swap(*this);
    return *this;
}

// Text and tag have to move together, since GetBoolValue reads the text by the rules of the tag.
void Variant::Swap(Variant& io_other)
{
    m_value.Swap(io_other.m_value);
    VariantType type = m_type;
    m_type = io_other.m_type;
    io_other.m_type = type;
}

// No parsing takes place: a number comes back as the text its constructor made, encoded as UTF-8.
std::string Variant::GetStringValue() const
{
    return m_value.GetAsAnsiString(ENC_UTF8);
}

int16_t Variant::GetInt16Value() const
{
    return NumberConverter::ConvertWStringToInt16(m_value, true);
}

int32_t Variant::GetInt32Value() const
{
    return NumberConverter::ConvertWStringToInt32(m_value, true);
}

int64_t Variant::GetInt64Value() const
{
    return NumberConverter::ConvertWStringToInt64(m_value, true);
}

SQLLEN Variant::GetIntNativeValue() const
{
    // The width of SQLLEN depends on the platform. Parsing at that same width means that the cast
    // drops no bits.
    if (sizeof(SQLLEN) == sizeof(int64_t))
    {
        return static_cast<SQLLEN>(NumberConverter::ConvertWStringToInt64(m_value, true));
    }
    return static_cast<SQLLEN>(NumberConverter::ConvertWStringToInt32(m_value, true));
}

uint16_t Variant::GetUInt16Value() const
{
    return NumberConverter::ConvertWStringToUInt16(m_value, true);
}

uint32_t Variant::GetUInt32Value() const
{
    return NumberConverter::ConvertWStringToUInt32(m_value, true);
}

uint64_t Variant::GetUInt64Value() const
{
    return NumberConverter::ConvertWStringToUInt64(m_value, true);
}

SQLULEN Variant::GetUIntNativeValue() const
{
    // The same choice as in GetIntNativeValue, with the unsigned parsers.
    if (sizeof(SQLULEN) == sizeof(uint64_t))
    {
        return static_cast<SQLULEN>(NumberConverter::ConvertWStringToUInt64(m_value, true));
    }
    return static_cast<SQLULEN>(NumberConverter::ConvertWStringToUInt32(m_value, true));
}

bool Variant::GetBoolValue() const
{
    // Must come first: the tests below read code unit 0, which an empty text does not have.
    if (m_value.GetLength() == 0)
    {
        return false;
    }
    if ((VARIANT_WSTRING == m_type) || (VARIANT_STRING == m_type))
    {
        for (const char* word : FALSE_WORDS)
        {
            // The whole text has to match: "0.0" is false, while "0.00" matches no word and ends
            // up true below.
            if (m_value.IsEqual(varav_wstring(word), false))
            {
                return false;
            }
        }
        // Longer texts that matched no word are true, such as "00" or "nope"; only single
        // characters go on to the switch.
        if (1 < m_value.GetLength())
        {
            return true;
        }
        switch (m_value.CodeUnitAt(0))
        {
            case u'0':
            case u'F':
            case u'f':
            case u'N':
            case u'n':
                return false;
            default:
                return true;
        }
    }
    // Keeps a null value away from the number test below, which would judge it by its text.
    if (VARIANT_NULL == m_type)
    {
        return false;
    }
    // A number or a bool: false only when it is zero, whose text is the one that starts
    // with '0'.
    return u'0' != m_value.CodeUnitAt(0);
}

} // namespace Support
} // namespace Varav
