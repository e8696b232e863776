/*
 * Implements a nullable text value on top of ICU's UTF-16 string, where a null m_text stands for
 * SQL NULL and differs from an empty text. Bytes and wide characters mostly come in through
 * SetFromBytes and leave through GetAsAnsiString; both use the installed IWStringConverter if
 * there is one and otherwise open an ICU converter directly. The default encodings and the
 * converter are process-wide and are read at the moment of conversion, so they should be set
 * before strings are built. Positions and lengths count UTF-16 units unless a parameter says
 * bytes. Allocation failures surface as std::bad_alloc, so that they cannot pass for NULL.
 */
#include "Support/varav_wstring.h"

#include "Support/AutoPtr.h"
#include "Support/EncodingInfo.h"
#include "Support/ErrorException.h"
#include "Support/ICUUtils.h"
#include "Support/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SupportError.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <cwchar>
#include <new>
#include <ostream>
#include <utility>
#include <vector>

namespace Varav
{
namespace Support
{

// These are plain variables without synchronisation, so the setters must run before other threads
// convert text.
EncodingType varav_wstring::s_appCharEncoding = ENC_UTF8;
EncodingType varav_wstring::s_driverManagerEncoding = ENC_UTF8;
EncodingType varav_wstring::s_databaseCharEncoding = ENC_UTF8;
EncodingType varav_wstring::s_databaseWCharEncoding = ENC_UTF8;

namespace
{

// Passed in place of a byte length to ask for measuring up to the terminator. Other negative
// lengths mean empty text in DirectToText and SetFromUTF8.
const int NUL_TERMINATED = -3;

// Only ICU's case-insensitive, comments, multi-line and dot-all flags reach the matcher.
const unsigned int REGEX_FLAG_MASK = 0x2E;
// Replace the first match only.
const unsigned int REGEX_REPLACE_FIRST = 0x80000000u;

// Borrowed, since nothing here deletes it. The release store and acquire loads ensure that a
// thread seeing the pointer also sees the converter as it was set up before the store.
std::atomic<IWStringConverter*> s_stringConverter(nullptr);

int Clamp(int in_value, int in_low, int in_high)
{
    return (in_value < in_low) ? in_low : ((in_value > in_high) ? in_high : in_value);
}

// Reduces a comparison result to -1, 0 or 1, so callers of Compare need not depend on the
// magnitude ICU returns.
int Sign(int in_value)
{
    return (in_value < 0) ? -1 : ((in_value > 0) ? 1 : 0);
}

// A text object that ICU could not allocate, or whose storage it could not allocate, is an
// allocation failure: turning it into a null string would turn a value into an SQL NULL.
icu::UnicodeString* CheckAllocated(icu::UnicodeString* in_text)
{
    // ICU's own operator new reports failure by returning null rather than throwing, hence the
    // explicit test.
    if (nullptr == in_text)
    {
        throw std::bad_alloc();
    }
    if (in_text->isBogus())
    {
        // The text is owned here until it is returned, so it has to be freed before the throw.
        delete in_text;
        throw std::bad_alloc();
    }
    return in_text;
}

// After an edit that had to grow the storage: ICU leaves a text it could not grow bogus.
void CheckGrown(icu::UnicodeString& io_text)
{
    if (io_text.isBogus())
    {
        // remove() turns a bogus text back into a valid empty one, so the string stays usable
        // after the exception. Its former content is lost.
        io_text.remove();
        throw std::bad_alloc();
    }
}

void ThrowSupportError(const char* in_key)
{
    throw ErrorException(DIAG_GENERAL_ERROR, SUPPORT_COMPONENT_ID, varav_wstring(in_key), -1, -1);
}

// An ICU converter for the encoding, closed when the scope ends.
class DirectConverter
{
public:
    explicit DirectConverter(EncodingType in_encoding) : m_converter(nullptr)
    {
        EncodingInfo::CheckEncodingType(static_cast<short>(in_encoding));
        const char* name = EncodingInfo::GetEncodingName(in_encoding);
        UErrorCode status = U_ZERO_ERROR;
        m_converter = ucnv_open(name, &status);
        // An ambiguous alias still yields a working converter, so that warning is accepted. Any
        // other status besides success is refused, even if a converter was opened.
        if ((nullptr == m_converter) || ((U_ZERO_ERROR != status) && (U_AMBIGUOUS_ALIAS_WARNING != status)))
        {
            if (nullptr != m_converter)
            {
                // The destructor does not run when a constructor throws, so the converter must be
                // closed by hand.
                ucnv_close(m_converter);
            }
            if (U_MEMORY_ALLOCATION_ERROR == status)
            {
                throw std::bad_alloc();
            }
            std::vector<varav_wstring> params;
            params.push_back(varav_wstring(name));
            throw ErrorException(DIAG_GENERAL_ERROR, SUPPORT_COMPONENT_ID, varav_wstring("ICUCreateUConverterErr"),
                                 params, -1, -1);
        }
    }

    ~DirectConverter() { ucnv_close(m_converter); }

    // A copy would close the same converter twice.
    DirectConverter(const DirectConverter&) = delete;
    DirectConverter& operator=(const DirectConverter&) = delete;

    UConverter* Get() const { return m_converter; }

private:
    UConverter* m_converter;
};

// The byte length of a NUL-terminated buffer: the terminator is one code unit of zero bytes.
int NulTerminatedLength(const char* in_bytes, EncodingType in_encoding)
{
    const int unit = EncodingInfo::GetNumBytesInCodeUnit(in_encoding);
    if (1 == unit)
    {
        return static_cast<int>(strlen(in_bytes));
    }
    // Four bytes is the widest code unit the comparison below can handle.
    static const char ZERO_UNIT[4] = {0, 0, 0, 0};
    int length = 0;
    // Steps by whole code units, because a single zero byte can be half of a character. In
    // UTF-16LE "A" is 41 00 followed by the terminator 00 00: the first unit is not all zero, the
    // second is, and the length is 2.
    while (0 != memcmp(in_bytes + length, ZERO_UNIT, unit))
    {
        length += unit;
    }
    return length;
}

// Bytes to a new text object with ICU directly; null bytes give null.
icu::UnicodeString* DirectToText(const char* in_bytes, int in_byteLength, EncodingType in_encoding)
{
    if (nullptr == in_bytes)
    {
        return nullptr;
    }
    if (NUL_TERMINATED == in_byteLength)
    {
        in_byteLength = NulTerminatedLength(in_bytes, in_encoding);
    }
    // A buffer that exists but has no bytes gives an empty text, not a null one, and needs no
    // converter.
    if (in_byteLength <= 0)
    {
        return CheckAllocated(new icu::UnicodeString());
    }

    DirectConverter converter(in_encoding);
    UErrorCode status = U_ZERO_ERROR;
    // Held by the AutoPtr until Detach hands it to the caller, so an exception in between does not
    // leak it.
    AutoPtr<icu::UnicodeString> text(
        CheckAllocated(new icu::UnicodeString(in_bytes, in_byteLength, converter.Get(), status)));
    if (U_MEMORY_ALLOCATION_ERROR == status)
    {
        throw std::bad_alloc();
    }
    if (U_FAILURE(status))
    {
        ThrowSupportError("ICUConvErr");
    }
    return text.Detach();
}

// A text to bytes with ICU directly.
std::string DirectFromText(const icu::UnicodeString& in_text, EncodingType in_encoding)
{
    if (0 == in_text.length())
    {
        return std::string();
    }

    DirectConverter converter(in_encoding);
    UErrorCode status = U_ZERO_ERROR;
    // The first call has no output buffer and just measures. ICU reports U_BUFFER_OVERFLOW_ERROR
    // in that case, which is why the check below lets it pass.
    const int32_t length =
        ucnv_fromUChars(converter.Get(), nullptr, 0, in_text.getBuffer(), in_text.length(), &status);
    if ((U_ZERO_ERROR != status) && (U_BUFFER_OVERFLOW_ERROR != status) &&
        (U_STRING_NOT_TERMINATED_WARNING != status))
    {
        ThrowSupportError("ICUConvErrNotRecog");
    }

    std::string bytes(static_cast<size_t>(length), '\0');
    // Both passes must start from the same converter state, or the second could produce a
    // different number of bytes than was measured.
    ucnv_reset(converter.Get());
    status = U_ZERO_ERROR;
    // The buffer has exactly the measured size with no room for a terminator, so
    // U_STRING_NOT_TERMINATED_WARNING is the normal outcome here. An overflow is now a real error.
    ucnv_fromUChars(converter.Get(), &bytes[0], length, in_text.getBuffer(), in_text.length(), &status);
    if ((U_ZERO_ERROR != status) && (U_STRING_NOT_TERMINATED_WARNING != status))
    {
        ThrowSupportError("ICUConvErrNotRecog");
    }
    return bytes;
}

} // namespace

// Construction ------------------------------------------------------------------------------------

varav_wstring::varav_wstring() : m_text(nullptr)
{
}

varav_wstring::varav_wstring(const char* in_text) : m_text(nullptr)
{
    if ((nullptr != in_text) && (0 == in_text[0]))
    {
        // "" in every encoding: no converter is needed for it (a common initial value).
        m_text = CheckAllocated(new icu::UnicodeString());
        return;
    }
    // A null pointer also ends up here; without an installed converter DirectToText turns it into
    // a null string.
    SetFromBytes(in_text, NUL_TERMINATED, s_appCharEncoding);
}

// The length counts bytes, not characters, and may be NUL_TERMINATED.
varav_wstring::varav_wstring(const char* in_text, int in_byteLength) : m_text(nullptr)
{
    SetFromBytes(in_text, in_byteLength, s_appCharEncoding);
}

// The size is passed explicitly, so embedded NUL characters are kept.
varav_wstring::varav_wstring(const std::string& in_text) : m_text(nullptr)
{
    SetFromBytes(in_text.data(), static_cast<int>(in_text.size()), s_appCharEncoding);
}

varav_wstring::varav_wstring(const wchar_t* in_text) : m_text(nullptr)
{
    if ((nullptr != in_text) && (0 == in_text[0]))
    {
        m_text = CheckAllocated(new icu::UnicodeString());
        return;
    }
    if (nullptr != in_text)
    {
        // Wide text is handed over as UTF-32 little-endian bytes, which relies on a four-byte
        // wchar_t: L"ab" becomes 8 bytes.
        SetFromBytes(reinterpret_cast<const char*>(in_text), static_cast<int>(wcslen(in_text) * sizeof(wchar_t)),
                     ENC_UTF32_LE);
    }
}

varav_wstring::varav_wstring(const wchar_t* in_text, int in_count) : m_text(nullptr)
{
    if (nullptr != in_text)
    {
        // Here the count is in wchar_t and is scaled to bytes, so 3 becomes 12.
        SetFromBytes(reinterpret_cast<const char*>(in_text), in_count * static_cast<int>(sizeof(wchar_t)),
                     ENC_UTF32_LE);
    }
}

varav_wstring::varav_wstring(const std::wstring& in_text) : m_text(nullptr)
{
    SetFromBytes(reinterpret_cast<const char*>(in_text.data()), static_cast<int>(in_text.size() * sizeof(wchar_t)),
                 ENC_UTF32_LE);
}

// Unsigned bytes are read in the database wide encoding, whereas the char overloads use the
// application encoding. The pointer type at the call therefore decides how the same bytes are
// decoded.
varav_wstring::varav_wstring(const unsigned char* in_bytes, int in_byteLength) : m_text(nullptr)
{
    SetFromBytes(reinterpret_cast<const char*>(in_bytes), in_byteLength, s_databaseWCharEncoding);
}

varav_wstring::varav_wstring(const unsigned char* in_bytes, int in_byteLength, EncodingType in_encoding)
    : m_text(nullptr)
{
    SetFromBytes(reinterpret_cast<const char*>(in_bytes), in_byteLength, in_encoding);
}

varav_wstring::varav_wstring(SqlData& in_data) : m_text(nullptr)
{
    if (in_data.IsNull())
    {
        return;
    }
    if (0 == in_data.GetLength())
    {
        // An empty value may have no buffer at all; it is still not NULL.
        m_text = CheckAllocated(new icu::UnicodeString());
    }
    else
    {
        // The value carries its own encoding in its metadata, so none of the process-wide defaults
        // apply.
        SetFromBytes(static_cast<const char*>(in_data.GetBuffer()), static_cast<int>(in_data.GetLength()),
                     in_data.GetMetadata()->GetEncoding());
    }
}

varav_wstring::varav_wstring(char in_char, int in_count) : m_text(nullptr)
{
    // No encoding is involved: ASCII maps to the same code unit, while a byte from 0x80 up is
    // sign-extended, so 0xE9 becomes 0xFFE9.
    const char16_t unit = static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(in_char)));
    // A zero or negative count gives an empty string, not a null one.
    const int count = (in_count > 0) ? in_count : 0;
    m_text = CheckAllocated(new icu::UnicodeString(count, static_cast<UChar32>(unit), count));
}

varav_wstring::varav_wstring(const varav_wstring& in_other) : m_text(nullptr)
{
    if (nullptr != in_other.m_text)
    {
        m_text = CheckAllocated(new icu::UnicodeString(*in_other.m_text));
    }
}

varav_wstring::varav_wstring(varav_wstring&& io_other) noexcept : m_text(io_other.m_text)
{
    // The source must let go of the text, or both destructors would delete it. A moved-from string
    // reads as null.
    io_other.m_text = nullptr;
}

varav_wstring::~varav_wstring()
{
    delete m_text;
}

varav_wstring& varav_wstring::operator=(const varav_wstring& in_other)
{
    if (this == &in_other)
    {
        return *this;
    }
    // A short text goes into the string already held, without a new one: ICU copies it into
    // the string object's own storage, which cannot fail. A longer one may need an allocation,
    // and a failed one must leave the string as it was.
    const int32_t kInlineUnits = 16;
    // Both sides must hold a text for this shortcut. A null source takes the copy path below,
    // which makes this string null too.
    if ((nullptr != m_text) && (nullptr != in_other.m_text) && (in_other.m_text->length() <= kInlineUnits))
    {
        *m_text = *in_other.m_text;
        if (m_text->isBogus())
        {
            delete m_text;
            m_text = nullptr;
            throw std::bad_alloc();
        }
        return *this;
    }
    // The copy is made before anything changes, so a failed allocation leaves this string alone.
    // After the swap the old text is freed with the temporary.
    varav_wstring copy(in_other);
    Swap(copy);
    return *this;
}

varav_wstring& varav_wstring::operator=(varav_wstring&& io_other) noexcept
{
    // Without this test a self-move would delete the text and then lose it.
    if (this != &io_other)
    {
        delete m_text;
        m_text = io_other.m_text;
        io_other.m_text = nullptr;
    }
    return *this;
}

varav_wstring& varav_wstring::operator=(const char* in_text)
{
    // As in the other converting assignments, the conversion runs on a temporary and the swap
    // cannot throw, so failed input leaves the old value in place.
    varav_wstring text(in_text);
    Swap(text);
    return *this;
}

varav_wstring& varav_wstring::operator=(const std::string& in_text)
{
    varav_wstring text(in_text);
    Swap(text);
    return *this;
}

varav_wstring& varav_wstring::operator=(const wchar_t* in_text)
{
    varav_wstring text(in_text);
    Swap(text);
    return *this;
}

varav_wstring& varav_wstring::operator=(const std::wstring& in_text)
{
    varav_wstring text(in_text);
    Swap(text);
    return *this;
}

void varav_wstring::SetFromBytes(const char* in_bytes, int in_byteLength, EncodingType in_encoding)
{
    // Loaded once, so that the null test and the call use the same converter even if another
    // thread replaces it meanwhile.
    IWStringConverter* converter = s_stringConverter.load(std::memory_order_acquire);
    if (nullptr != converter)
    {
        varav_wstring text;
        // The converter receives the pointer and length unchanged, including a null pointer or
        // NUL_TERMINATED, and has to deal with both. Writing into a local text keeps the old value
        // if it throws.
        converter->ConvertToWString(reinterpret_cast<const unsigned char*>(in_bytes), in_byteLength, in_encoding,
                                    text);
        Swap(text);
    }
    else
    {
        // DirectToText finishes before SetImpl deletes the old text, so an exception leaves the
        // string as it was.
        SetImpl(DirectToText(in_bytes, in_byteLength, in_encoding));
    }
}

// Decodes with ICU's UTF-8 routine, bypassing both the installed converter and the default
// encodings. Malformed sequences become U+FFFD instead of raising an error.
void varav_wstring::SetFromUTF8(const void* in_bytes, int in_byteLength)
{
    const char* bytes = static_cast<const char*>(in_bytes);
    if (NUL_TERMINATED == in_byteLength)
    {
        in_byteLength = (nullptr == bytes) ? 0 : static_cast<int>(strlen(bytes));
    }
    if ((nullptr == bytes) || (in_byteLength < 0))
    {
        // Null bytes give an empty string here, unlike the direct path of SetFromBytes, which
        // gives a null one.
        in_byteLength = 0;
    }
    icu::UnicodeString decoded = icu::UnicodeString::fromUTF8(icu::StringPiece(bytes, in_byteLength));
    SetImpl(CheckAllocated(new icu::UnicodeString(std::move(decoded))));
}

void varav_wstring::SetFromUTF8(const std::string& in_text)
{
    SetFromUTF8(in_text.data(), static_cast<int>(in_text.size()));
}

void varav_wstring::SetImpl(icu::UnicodeString* in_text)
{
    // Takes ownership of the text. Passing the text already held must not delete it.
    if (in_text != m_text)
    {
        delete m_text;
        m_text = in_text;
    }
}

// The result is null, not empty.
void varav_wstring::Clear()
{
    delete m_text;
    m_text = nullptr;
}

void varav_wstring::Swap(varav_wstring& io_other) noexcept
{
    icu::UnicodeString* text = m_text;
    m_text = io_other.m_text;
    io_other.m_text = text;
}

void swap(varav_wstring& io_left, varav_wstring& io_right) noexcept
{
    io_left.Swap(io_right);
}

// Output ------------------------------------------------------------------------------------------

std::string varav_wstring::GetAsAnsiString(EncodingType in_encoding) const
{
    // Null and empty both give an empty result, so a caller that must tell them apart has to ask
    // IsNull.
    if ((nullptr == m_text) || m_text->isEmpty())
    {
        return std::string();
    }
    IWStringConverter* converter = s_stringConverter.load(std::memory_order_acquire);
    if (nullptr == converter)
    {
        return DirectFromText(*m_text, in_encoding);
    }
    // Measures first and then fills a buffer of exactly that many bytes. The truncation flag is
    // required by the call but not read afterwards.
    const int length = converter->GetLengthAsEncoding(*this, in_encoding);
    std::string bytes(static_cast<size_t>(length), '\0');
    bool isTruncated = false;
    converter->ConvertFromWString(*this, reinterpret_cast<unsigned char*>(&bytes[0]), length, in_encoding,
                                  isTruncated);
    return bytes;
}

std::string varav_wstring::GetAsUTF8() const
{
    return GetAsAnsiString(ENC_UTF8);
}

std::wstring varav_wstring::GetAsPlatformWString() const
{
    const std::string bytes = GetAsAnsiString(ENC_UTF32_LE);
    // Each wchar_t takes four bytes of UTF-32. U+1F600, two UTF-16 units in m_text, arrives as 4
    // bytes and becomes one wchar_t.
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    if (!text.empty())
    {
        memcpy(&text[0], bytes.data(), text.size() * sizeof(wchar_t));
    }
    return text;
}

const char16_t* varav_wstring::GetConstBuffer() const
{
    // ICU does not promise a terminating NUL, so use this together with GetLength. The pointer is
    // good only until the string is next changed or destroyed.
    return (nullptr == m_text) ? nullptr : m_text->getBuffer();
}

char16_t* varav_wstring::GetWritableBuffer(int in_byteLength)
{
    if (in_byteLength < 0)
    {
        in_byteLength = 0;
    }
    if (nullptr == m_text)
    {
        // Rounds up to whole UTF-16 units, so 5 bytes give 3. The addition is done in 64 bits
        // because INT_MAX + 1 would overflow an int.
        const int capacity = static_cast<int>((static_cast<int64_t>(in_byteLength) + 1) / 2);
        m_text = CheckAllocated(new icu::UnicodeString(capacity, static_cast<UChar32>(0), 0));
    }
    // Opens the ICU buffer for writing. Until ReleaseWritableBuffer is called the text reports
    // length 0 and ICU ignores edits. ICU also returns null if the buffer is already open, which
    // ends in the same exception as a failed allocation.
    char16_t* buffer = m_text->getBuffer(in_byteLength / 2);
    if (nullptr == buffer)
    {
        throw std::bad_alloc();
    }
    return buffer;
}

char16_t* varav_wstring::GetWritableBuffer()
{
    // For ICU -1 means the current capacity. Unlike the overload with a length, this one leaves a
    // null string null; otherwise it needs the same release call.
    return (nullptr == m_text) ? nullptr : m_text->getBuffer(-1);
}

void varav_wstring::ReleaseWritableBuffer(int in_byteLength)
{
    if (nullptr != m_text)
    {
        // Ends the write access and sets the new length: 10 bytes give 5 units. ICU's -1 makes it
        // look for the first NUL itself.
        m_text->releaseBuffer((NUL_TERMINATED == in_byteLength) ? -1 : (in_byteLength / 2));
    }
}

// Length and access -------------------------------------------------------------------------------

int varav_wstring::GetLength() const
{
    // Counts UTF-16 units, so U+1F600 counts as 2 here and as 1 in GetLengthInCodePoints. Null
    // gives 0 like an empty text.
    return (nullptr == m_text) ? 0 : m_text->length();
}

int varav_wstring::GetLengthInBytes() const
{
    return 2 * GetLength();
}

int varav_wstring::GetLengthInCodePoints() const
{
    return (nullptr == m_text) ? 0 : m_text->countChar32();
}

int varav_wstring::GetBufferLength() const
{
    // This is the allocated capacity in bytes, which can exceed the length of the text.
    return (nullptr == m_text) ? 0 : 2 * m_text->getCapacity();
}

uint16_t varav_wstring::CodeUnitAt(int in_index) const
{
    if ((nullptr == m_text) || (in_index < 0) || (in_index >= m_text->length()))
    {
        // U+FFFF is a noncharacter, and it is also what ICU returns for an index outside the text,
        // so the accessors agree.
        return 0xFFFF;
    }
    return m_text->charAt(in_index);
}

int32_t varav_wstring::Char32At(int in_index) const
{
    // An index on either half of a surrogate pair gives the whole code point.
    return (nullptr == m_text) ? 0xFFFF : m_text->char32At(in_index);
}

int32_t varav_wstring::CharAt(int in_index) const
{
    return Char32At(in_index);
}

int varav_wstring::MoveIndex32(int in_index, int in_delta) const
{
    // The index counts units but the delta counts code points, so a surrogate pair is never split.
    // ICU stops at either end of the text.
    return (nullptr == m_text) ? 0 : m_text->moveIndex32(in_index, in_delta);
}

bool varav_wstring::IsWhitespace(int in_index) const
{
    // An index out of range reads as U+FFFF, which belongs to none of the classes tested here and
    // below, so the answer is false. No-break spaces do not count as whitespace for ICU.
    return (nullptr != m_text) && u_isWhitespace(m_text->char32At(in_index));
}

bool varav_wstring::IsDigit(int in_index) const
{
    // True for decimal digits of every script, not just '0' to '9', so do not compute a value by
    // subtracting '0' on the strength of it.
    return (nullptr != m_text) && u_isdigit(m_text->char32At(in_index));
}

bool varav_wstring::IsAlphaNumeric(int in_index) const
{
    return (nullptr != m_text) && u_isalnum(m_text->char32At(in_index));
}

bool varav_wstring::IsAlpha(int in_index) const
{
    return (nullptr != m_text) && u_isalpha(m_text->char32At(in_index));
}

size_t varav_wstring::WideCharStringLength(const wchar_t* in_text)
{
    return wcslen(in_text);
}

size_t varav_wstring::WideCharStringLength(const wchar_t* in_text, unsigned int in_maximum)
{
    size_t length = 0;
    // The limit is tested before the character is read, so a buffer of in_maximum characters needs
    // no terminator.
    while ((length < in_maximum) && (L'\0' != in_text[length]))
    {
        ++length;
    }
    return length;
}

// Search ------------------------------------------------------------------------------------------

int varav_wstring::Find(const varav_wstring& in_text, int in_start) const
{
    // An empty search text counts as not found, unlike in std::string.
    if ((nullptr == m_text) || (nullptr == in_text.m_text) || in_text.m_text->isEmpty())
    {
        return -1;
    }
    return m_text->indexOf(*in_text.m_text, Clamp(in_start, 0, m_text->length()));
}

int varav_wstring::FindLast(const varav_wstring& in_text, int in_start) const
{
    if ((nullptr == m_text) || (nullptr == in_text.m_text) || in_text.m_text->isEmpty())
    {
        return -1;
    }
    // The start is the lower end of the range searched, not the point to search backwards from as
    // in std::string::rfind. Looking for "ab" in "abab" gives 2 from start 1 and -1 from start 3.
    return m_text->lastIndexOf(*in_text.m_text, Clamp(in_start, 0, m_text->length()));
}

int varav_wstring::FindFirstNotOf(const varav_wstring& in_set, int in_start) const
{
    if ((nullptr == m_text) || (nullptr == in_set.m_text))
    {
        return -1;
    }
    for (int i = Clamp(in_start, 0, m_text->length()); i < m_text->length(); ++i)
    {
        // Looks up each unit in the set: "007" with the set "0" gives 2. An empty set excludes
        // nothing, so the start itself is returned if it lies inside the text.
        if (in_set.m_text->indexOf(m_text->charAt(i)) < 0)
        {
            return i;
        }
    }
    return -1;
}

bool varav_wstring::StartsWith(const varav_wstring& in_prefix) const
{
    if ((nullptr == m_text) || (nullptr == in_prefix.m_text))
    {
        return false;
    }
    // An empty prefix matches any text that is not null, whereas a null prefix matches nothing.
    return m_text->startsWith(*in_prefix.m_text);
}

// Comparison --------------------------------------------------------------------------------------

bool varav_wstring::IsEqualTo(const varav_wstring& in_other) const
{
    if ((nullptr == m_text) || (nullptr == in_other.m_text))
    {
        // With at least one side null the pointers are equal only if both are. Two nulls are thus
        // equal, unlike in SQL, and null differs from empty.
        return m_text == in_other.m_text;
    }
    return *m_text == *in_other.m_text;
}

int32_t varav_wstring::GetHashCode() const
{
    return (nullptr == m_text) ? 0 : m_text->hashCode();
}

int varav_wstring::Compare(const varav_wstring& in_other) const
{
    if ((nullptr == m_text) || (nullptr == in_other.m_text))
    {
        // Null sorts before every text, including the empty one, and two nulls tie.
        return (nullptr == m_text) ? ((nullptr == in_other.m_text) ? 0 : -1) : 1;
    }
    return Sign(m_text->compare(*in_other.m_text));
}

int varav_wstring::Compare(const varav_wstring& in_other, int in_length) const
{
    return Compare(in_other, 0, in_length);
}

int varav_wstring::Compare(const varav_wstring& in_other, int in_start, int in_length) const
{
    if ((nullptr == m_text) || (nullptr == in_other.m_text))
    {
        return Compare(in_other);
    }
    // The range limits this string only, and the other is compared whole. "abcd" with length 2
    // equals "ab" but sorts before "abc".
    return Sign(m_text->compare(in_start, in_length, *in_other.m_text));
}

int varav_wstring::Compare(const varav_wstring& in_other, int in_length, bool in_isCaseSensitive) const
{
    if (in_isCaseSensitive || (nullptr == m_text) || (nullptr == in_other.m_text))
    {
        return Compare(in_other, in_length);
    }
    // Here the length limits both sides, so "ABcd" and "abxy" are equal for length 2. Default case
    // folding does not depend on the locale.
    return Sign(m_text->caseCompare(0, in_length, *in_other.m_text, 0, in_length, U_FOLD_CASE_DEFAULT));
}

bool varav_wstring::IsEqual(const varav_wstring& in_other, bool in_isCaseSensitive) const
{
    if (in_isCaseSensitive || (nullptr == m_text) || (nullptr == in_other.m_text))
    {
        return *this == in_other;
    }
    return 0 == m_text->caseCompare(*in_other.m_text, U_FOLD_CASE_DEFAULT);
}

bool varav_wstring::CaseInsensitiveComparator::operator()(const varav_wstring& in_left,
                                                          const varav_wstring& in_right) const
{
    // The left side is cut to the length of the right. "abc" against "ab" compares "ab" with "ab"
    // and is not less, while "ab" against "abc" is less.
    return in_left.Compare(in_right, in_right.GetLength(), false) < 0;
}

// Editing -----------------------------------------------------------------------------------------

varav_wstring& varav_wstring::operator+=(const varav_wstring& in_other)
{
    // Null does not spread as it does in SQL: adding null changes nothing, and adding a text to
    // null gives a copy of that text. Null plus null stays null.
    if (nullptr != in_other.m_text)
    {
        if (nullptr == m_text)
        {
            m_text = CheckAllocated(new icu::UnicodeString(*in_other.m_text));
        }
        else
        {
            m_text->append(*in_other.m_text);
            CheckGrown(*m_text);
        }
    }
    return *this;
}

varav_wstring varav_wstring::operator+(const varav_wstring& in_other) const
{
    varav_wstring result(*this);
    result += in_other;
    return result;
}

varav_wstring operator+(const wchar_t* in_left, const varav_wstring& in_right)
{
    return varav_wstring(in_left) + in_right;
}

varav_wstring operator+(const char* in_left, const varav_wstring& in_right)
{
    return varav_wstring(in_left) + in_right;
}

varav_wstring operator+(const std::string& in_left, const varav_wstring& in_right)
{
    return varav_wstring(in_left) + in_right;
}

std::ostream& operator<<(std::ostream& io_stream, const varav_wstring& in_text)
{
    // Prints a marker for null so that it can be told from an empty text in the output.
    return io_stream << (in_text.IsNull() ? std::string("<null>") : in_text.GetAsUTF8());
}

varav_wstring& varav_wstring::Insert(int in_index, const varav_wstring& in_other)
{
    // A null string stays null here, in contrast to operator+=.
    if ((nullptr != m_text) && (nullptr != in_other.m_text))
    {
        // An index outside the text is moved to the nearer end, so the insertion becomes a prepend
        // or an append.
        m_text->insert(Clamp(in_index, 0, m_text->length()), *in_other.m_text);
        CheckGrown(*m_text);
    }
    return *this;
}

varav_wstring& varav_wstring::Remove(int in_start, int in_length)
{
    if (nullptr != m_text)
    {
        // ICU cuts the length to what is left after the start, so an oversized length removes the
        // rest of the text.
        m_text->remove(Clamp(in_start, 0, m_text->length()), in_length);
    }
    return *this;
}

varav_wstring& varav_wstring::Replace(int in_start, int in_length, wchar_t in_char)
{
    if (nullptr != m_text)
    {
        // The whole range gives way to one character, not one for each removed: "abcd" with start
        // 1, length 2 and 'x' becomes "axd". The character is narrowed to a single UTF-16 unit, so
        // it must not lie above U+FFFF.
        m_text->replace(Clamp(in_start, 0, m_text->length()), in_length, static_cast<char16_t>(in_char));
        CheckGrown(*m_text);
    }
    return *this;
}

varav_wstring& varav_wstring::Replace(const varav_wstring& in_from, const varav_wstring& in_to)
{
    if ((nullptr == m_text) || (nullptr == in_from.m_text) || (nullptr == in_to.m_text) ||
        in_from.m_text->isEmpty())
    {
        return *this;
    }
    const int fromLength = in_from.m_text->length();
    int position = m_text->indexOf(*in_from.m_text, 0);
    if (position < 0)
    {
        return *this;
    }
    // The result is built in one pass: replacing in place would move the rest of the text at
    // every occurrence.
    icu::UnicodeString replaced;
    int copied = 0;
    while (position >= 0)
    {
        // Copies the stretch before the match and then the new text. For "a-b-c" with "-" replaced
        // by "+=", the matches at 1 and 3 give "a+=" and "b+=", and the tail "c" follows after the
        // loop. The search runs on the original, so inserted text is not matched again.
        replaced.append(*m_text, copied, position - copied).append(*in_to.m_text);
        CheckGrown(replaced);
        copied = position + fromLength;
        position = m_text->indexOf(*in_from.m_text, copied);
    }
    replaced.append(*m_text, copied, m_text->length() - copied);
    CheckGrown(replaced);
    // The original is untouched up to this point, so a failed allocation leaves it intact, and the
    // arguments may even be this same string.
    m_text->swap(replaced);
    return *this;
}

bool varav_wstring::PadTrailing(int in_targetLength, wchar_t in_pad)
{
    if (nullptr == m_text)
    {
        // Padding a null string makes it a real value, even if no padding is added.
        m_text = CheckAllocated(new icu::UnicodeString());
    }
    // The target is a length in UTF-16 units. The result is false if the text is already that
    // long.
    const bool isPadded = m_text->padTrailing(in_targetLength, static_cast<char16_t>(in_pad));
    CheckGrown(*m_text);
    return isPadded;
}

varav_wstring& varav_wstring::ShrinkToNullChar(int in_start)
{
    if (nullptr != m_text)
    {
        // Cuts at the first NUL at or after the start, and leaves the text alone if there is none.
        const int end = m_text->indexOf(static_cast<char16_t>(0), Clamp(in_start, 0, m_text->length()));
        if (end >= 0)
        {
            m_text->truncate(end);
        }
    }
    return *this;
}

varav_wstring& varav_wstring::Trim()
{
    if (nullptr != m_text)
    {
        // ICU strips Unicode whitespace including line breaks, whereas LTrim and RTrim below take
        // off just spaces and tabs. "\nabc" loses its line break here but not in LTrim.
        m_text->trim();
    }
    return *this;
}

varav_wstring& varav_wstring::LTrim()
{
    if (nullptr != m_text)
    {
        int start = 0;
        while ((start < m_text->length()) && ((0x20 == m_text->charAt(start)) || (0x09 == m_text->charAt(start))))
        {
            ++start;
        }
        // The blanks are counted first and removed in one step, so the remaining text moves once.
        m_text->remove(0, start);
    }
    return *this;
}

varav_wstring& varav_wstring::RTrim()
{
    if (nullptr != m_text)
    {
        int end = m_text->length();
        while ((end > 0) && ((0x20 == m_text->charAt(end - 1)) || (0x09 == m_text->charAt(end - 1))))
        {
            --end;
        }
        m_text->truncate(end);
    }
    return *this;
}

varav_wstring& varav_wstring::ToLower()
{
    if (nullptr != m_text)
    {
        // Uses the conventions of the process's default ICU locale, so under a Turkish one "I"
        // does not become "i". Do not rely on it for fixed keywords.
        m_text->toLower();
        CheckGrown(*m_text);
    }
    return *this;
}

varav_wstring& varav_wstring::ToUpper()
{
    if (nullptr != m_text)
    {
        m_text->toUpper();
        // Changing case can lengthen a text, as the German sharp s becomes "SS", so the growth
        // check is needed here too.
        CheckGrown(*m_text);
    }
    return *this;
}

varav_wstring varav_wstring::Substr(int in_start, int in_length) const
{
    varav_wstring result;
    if (nullptr != m_text)
    {
        const int start = Clamp(in_start, 0, m_text->length());
        // The length is limited by what remains after the clamped start: "hello" with start 3 and
        // length 10 gives 2 units, "lo". A start past the end gives an empty string, and only a
        // null source gives null.
        const int length = Clamp(in_length, 0, m_text->length() - start);
        result.m_text = CheckAllocated(new icu::UnicodeString(*m_text, start, length));
    }
    return result;
}

varav_wstring varav_wstring::Substr(int in_start) const
{
    // INT_MAX is compared with the remaining length and never added to the start, so it cannot
    // overflow.
    return Substr(in_start, INT_MAX);
}

varav_wstring varav_wstring::Repeat(unsigned int in_count) const
{
    varav_wstring result;
    if (nullptr != m_text)
    {
        // Multiplied in 64 bits because the product may not fit an int: 70000 units repeated 70000
        // times are 4900000000, which is refused below.
        const int64_t units = static_cast<int64_t>(m_text->length()) * in_count;
        if (units > INT_MAX)
        {
            throw std::bad_alloc();
        }
        // Reserves the full size up front, so the appends need not grow the storage step by step.
        // A count of zero leaves an empty string, not a null one.
        result.m_text = CheckAllocated(new icu::UnicodeString(static_cast<int32_t>(units), static_cast<UChar32>(0), 0));
        for (unsigned int i = 0; i < in_count; ++i)
        {
            result.m_text->append(*m_text);
        }
        CheckGrown(*result.m_text);
    }
    return result;
}

varav_wstring varav_wstring::Tokenize(int& io_position, const varav_wstring& in_delimiter) const
{
    // A position of -1 marks the end. For "a,b" the calls return "a" with position 2, then "b"
    // with -1. After "a," the position equals the length, so the next call returns null and no
    // empty last token.
    if ((nullptr == m_text) || (io_position < 0) || (io_position >= m_text->length()))
    {
        io_position = -1;
        return varav_wstring();
    }

    const int start = io_position;
    const int found = Find(in_delimiter, start);
    // The last token, or the whole rest if the delimiter is null or empty, since Find reports
    // those as not found.
    if (found < 0)
    {
        io_position = -1;
        return Substr(start);
    }

    const int next = found + in_delimiter.GetLength();
    // Testing found against start keeps the look-back inside the current token, so a backslash
    // before the start cannot escape anything.
    if ((found > start) && (0x5C == m_text->charAt(found - 1)))
    {
        // An escaped delimiter belongs to the token, without its backslash; the token goes on to
        // the next unescaped delimiter.
        varav_wstring token = Substr(start, found - 1 - start);
        token += in_delimiter;
        io_position = next;
        // Each escaped delimiter recurses once, and the inner call sets the final position. In
        // "a\,b,c" the delimiter at 2 is escaped, so the token starts as "a,"; the call from 3
        // adds "b" and leaves the position at 5. If the text ends right after the escaped
        // delimiter, the rest is null and adds nothing.
        varav_wstring rest = Tokenize(io_position, in_delimiter);
        token += rest;
        return token;
    }

    io_position = next;
    return Substr(start, found - start);
}

varav_wstring& varav_wstring::RegexReplace(
    const varav_wstring& in_pattern,
    const varav_wstring& in_replacement,
    unsigned int in_flags)
{
    if ((nullptr == m_text) || (nullptr == in_pattern.m_text) || (nullptr == in_replacement.m_text))
    {
        return *this;
    }

    UErrorCode status = U_ZERO_ERROR;
    // The mask drops the replace-first bit, which is meant for this method and not for ICU. A
    // pattern that does not compile sets the status, and the checks below report it like a failed
    // replacement.
    icu::RegexMatcher matcher(*in_pattern.m_text, in_flags & REGEX_FLAG_MASK, status);
    icu::UnicodeString result;
    if (U_SUCCESS(status))
    {
        // The matcher refers to the text without copying it, so m_text must stay unchanged until
        // the result is complete.
        matcher.reset(*m_text);
        // ICU expands group references such as $1 in the replacement, so a literal dollar sign or
        // backslash needs a backslash before it.
        result = (0 != (in_flags & REGEX_REPLACE_FIRST)) ? matcher.replaceFirst(*in_replacement.m_text, status)
                                                        : matcher.replaceAll(*in_replacement.m_text, status);
    }
    if (U_MEMORY_ALLOCATION_ERROR == status)
    {
        throw std::bad_alloc();
    }
    if (U_FAILURE(status))
    {
        std::vector<varav_wstring> params(1, in_pattern);
        throw ErrorException(DIAG_GENERAL_ERROR, SUPPORT_COMPONENT_ID, varav_wstring("ICURegexError"), params, -1,
                             -1);
    }
    // Reached only on success, so a bad pattern leaves the text as it was.
    SetImpl(CheckAllocated(new icu::UnicodeString(result)));
    return *this;
}

// Process-wide encodings --------------------------------------------------------------------------

void varav_wstring::InitializeAppCharEncoding(EncodingType in_encoding)
{
    Platform::LogToStdErr("varav_wstring::InitializeAnsiEncoding()");
    // The default is resolved once, at this call. Strings that already exist are unaffected,
    // because they hold UTF-16 and not the original bytes.
    s_appCharEncoding = (ENC_UNSPECIFIED == in_encoding) ? ICUUtils::GetDefaultAnsiEncoding() : in_encoding;
}

void varav_wstring::SetDriverManagerEncoding(EncodingType in_encoding)
{
    Platform::LogToStdErr("varav_wstring::SetDriverManagerEncoding()");
    s_driverManagerEncoding = in_encoding;
}

void varav_wstring::SetDatabaseCharEncoding(EncodingType in_encoding)
{
    s_databaseCharEncoding = in_encoding;
}

void varav_wstring::SetDatabaseWCharEncoding(EncodingType in_encoding)
{
    // Takes effect in the constructor from unsigned bytes that is given no encoding.
    s_databaseWCharEncoding = in_encoding;
}

void varav_wstring::SetStringConverter(IWStringConverter* in_converter)
{
    // The caller keeps ownership. A replaced converter must stay alive until running conversions
    // end, since another thread may have loaded it just before. Passing null returns to direct ICU
    // conversion.
    s_stringConverter.store(in_converter, std::memory_order_release);
}

IWStringConverter* varav_wstring::GetStringConverter()
{
    return s_stringConverter.load(std::memory_order_acquire);
}

} // namespace Support
} // namespace Varav
