// The driver's one text type: UTF-16 text in a heap ICU UnicodeString behind a single pointer.
// A null string (no text, as for an SQL NULL) differs from an empty one everywhere. It converts
// from and to encoded bytes in any EncodingType and from and to wchar_t text (UTF-32), and holds
// the four process-wide encodings that decide how narrow, driver-manager and database text is
// read. Indexes, lengths and counts are UTF-16 code units unless a name says bytes or code points;
// byte lengths take -3 (SQL_NTS) for NUL-terminated input.
#ifndef VARAV_SUPPORT_VARAV_WSTRING_H
#define VARAV_SUPPORT_VARAV_WSTRING_H

#include "Support/EncodingType.h"

#include <unicode/uversion.h>

#include <cstdint>
#include <iosfwd>
// <string> declares std::hash, which the specialization below needs: nearly every file includes
// this header, and <functional> brings the searchers' containers along.
#include <string>

U_NAMESPACE_BEGIN
class UnicodeString;
U_NAMESPACE_END

namespace Varav
{
namespace Support
{

class IWStringConverter;
class SqlData;

class varav_wstring
{
public:
    // Encoding of the application's narrow text and of every conversion of char text here.
    static EncodingType s_appCharEncoding;
    // Encoding of the driver manager's SQLWCHAR buffers.
    static EncodingType s_driverManagerEncoding;
    // Default encodings of narrow and wide character SQL data; the wide one is also the encoding
    // of the byte-buffer constructor without an explicit encoding.
    static EncodingType s_databaseCharEncoding;
    static EncodingType s_databaseWCharEncoding;

    // Null string.
    varav_wstring();

    // NUL-terminated bytes in s_appCharEncoding; a null pointer gives the null string.
    varav_wstring(const char* in_text);
    // Bytes in s_appCharEncoding; -3 for NUL-terminated.
    varav_wstring(const char* in_text, int in_byteLength);
    // Every byte, embedded NULs included, in s_appCharEncoding.
    varav_wstring(const std::string& in_text);
    // NUL-terminated UTF-32; a null pointer gives the null string.
    varav_wstring(const wchar_t* in_text);
    varav_wstring(const wchar_t* in_text, int in_count);
    varav_wstring(const std::wstring& in_text);
    // Bytes in s_databaseWCharEncoding.
    varav_wstring(const unsigned char* in_bytes, int in_byteLength);
    varav_wstring(const unsigned char* in_bytes, int in_byteLength, EncodingType in_encoding);
    // The value's bytes in the encoding of its type metadata; an SQL NULL gives the null string.
    explicit varav_wstring(SqlData& in_data);
    // in_count copies of one code unit, the byte widened with its sign.
    varav_wstring(char in_char, int in_count);

    varav_wstring(const varav_wstring& in_other);
    varav_wstring(varav_wstring&& io_other) noexcept;

    ~varav_wstring();

    varav_wstring& operator=(const varav_wstring& in_other);
    varav_wstring& operator=(varav_wstring&& io_other) noexcept;
    varav_wstring& operator=(const char* in_text);
    varav_wstring& operator=(const std::string& in_text);
    varav_wstring& operator=(const wchar_t* in_text);
    varav_wstring& operator=(const std::wstring& in_text);

    // Replaces the text with UTF-8 decoded by ICU; -3 for NUL-terminated, where a null pointer
    // counts as empty. Never leaves a null string.
    void SetFromUTF8(const void* in_bytes, int in_byteLength);
    void SetFromUTF8(const std::string& in_text);

    // Takes ownership of the text object (which may be null), deleting the previous one.
    void SetImpl(icu::UnicodeString* in_text);
    // The text object, null for a null string.
    const icu::UnicodeString* GetImpl() const { return m_text; }

    // Makes the string null.
    void Clear();

    void Swap(varav_wstring& io_other) noexcept;

    bool IsNull() const { return nullptr == m_text; }

    // Output conversions. A null or empty string gives an empty result.
    std::string GetAsAnsiString(EncodingType in_encoding) const;
    std::string GetAsUTF8() const;
    std::wstring GetAsPlatformWString() const;

    // The UTF-16 code units, not NUL-terminated; null for a null string.
    const char16_t* GetConstBuffer() const;

    // Opens the buffer for writing with room for at least in_byteLength / 2 code units; a null
    // string first becomes empty. Close it with ReleaseWritableBuffer before any other use.
    char16_t* GetWritableBuffer(int in_byteLength);
    // Opens the buffer with its current capacity; null for a null string.
    char16_t* GetWritableBuffer();
    // Sets the length to in_byteLength / 2 code units, or with -3 to the units before the first
    // U+0000.
    void ReleaseWritableBuffer(int in_byteLength);

    // Lengths; all 0 for a null string.
    int GetLength() const;
    int GetLengthInBytes() const;
    int GetLengthInCodePoints() const;
    int GetBufferLength() const;

    // The code unit, or 0xFFFF outside 0 to length - 1.
    uint16_t CodeUnitAt(int in_index) const;
    // The code point at a code-unit index, a surrogate pair combined.
    int32_t Char32At(int in_index) const;
    int32_t CharAt(int in_index) const;
    // The code-unit index in_delta code points away.
    int MoveIndex32(int in_index, int in_delta) const;

    bool IsWhitespace(int in_index) const;
    bool IsDigit(int in_index) const;
    bool IsAlphaNumeric(int in_index) const;
    bool IsAlpha(int in_index) const;

    static size_t WideCharStringLength(const wchar_t* in_text);
    static size_t WideCharStringLength(const wchar_t* in_text, unsigned int in_maximum);

    // Search: -1 when this string or the argument is null or the argument is empty.
    int Find(const varav_wstring& in_text, int in_start = 0) const;
    int FindLast(const varav_wstring& in_text, int in_start = 0) const;
    // The first code unit from in_start (clamped) not in the set; -1 when there is none.
    int FindFirstNotOf(const varav_wstring& in_set, int in_start = 0) const;
    bool StartsWith(const varav_wstring& in_prefix) const;

    // Comparison in UTF-16 code-unit order, -1, 0 or 1; null equals null and sorts first.
    int Compare(const varav_wstring& in_other) const;
    // The first in_length code units of this string against the whole other.
    int Compare(const varav_wstring& in_other, int in_length) const;
    int Compare(const varav_wstring& in_other, int in_start, int in_length) const;
    // Not case-sensitive: the first in_length code units of both, case-folded.
    int Compare(const varav_wstring& in_other, int in_length, bool in_isCaseSensitive) const;
    bool IsEqual(const varav_wstring& in_other, bool in_isCaseSensitive) const;

    // Exact equality; null equals only null. Either side may be a char or wchar_t text.
    friend bool operator==(const varav_wstring& in_left, const varav_wstring& in_right)
    {
        return in_left.IsEqualTo(in_right);
    }
    friend bool operator!=(const varav_wstring& in_left, const varav_wstring& in_right)
    {
        return !in_left.IsEqualTo(in_right);
    }
    // Code-unit order, null first.
    friend bool operator<(const varav_wstring& in_left, const varav_wstring& in_right)
    {
        return in_left.Compare(in_right) < 0;
    }

    // ICU's hash of the text; 0 for a null string.
    int32_t GetHashCode() const;

    // Orders keys without regard to case (case-folded lexicographic order).
    struct CaseInsensitiveComparator
    {
        bool operator()(const varav_wstring& in_left, const varav_wstring& in_right) const;
    };

    // Editing. Unless stated otherwise an edit of a null string leaves it null.
    varav_wstring& operator+=(const varav_wstring& in_other);
    varav_wstring operator+(const varav_wstring& in_other) const;
    varav_wstring& Insert(int in_index, const varav_wstring& in_other);
    varav_wstring& Remove(int in_start, int in_length);
    varav_wstring& Replace(int in_start, int in_length, wchar_t in_char);
    // Every occurrence, left to right, resuming after each inserted text.
    varav_wstring& Replace(const varav_wstring& in_from, const varav_wstring& in_to);
    // A null string first becomes empty; true when anything was appended.
    bool PadTrailing(int in_targetLength, wchar_t in_pad);
    varav_wstring& ShrinkToNullChar(int in_start = 0);
    // Leading and trailing blanks and ICU white space.
    varav_wstring& Trim();
    // Leading, respectively trailing, tabs and blanks only.
    varav_wstring& LTrim();
    varav_wstring& RTrim();
    // Full case mapping in the default ICU locale.
    varav_wstring& ToLower();
    varav_wstring& ToUpper();

    varav_wstring Substr(int in_start, int in_length) const;
    varav_wstring Substr(int in_start) const;
    varav_wstring Repeat(unsigned int in_count) const;

    // The next token from io_position, which then moves past the delimiter, or to -1 when the
    // text is used up (the token is then null). A delimiter directly preceded by a backslash is
    // escaped: it stays in the token, without the backslash.
    varav_wstring Tokenize(int& io_position, const varav_wstring& in_delimiter) const;

    // ICU regular-expression replacement of every match, or of the first when bit 31 of in_flags
    // is set; the case-insensitive, comments, multi-line and dot-all flags pass through. Throws
    // "ICURegexError" for a bad pattern, leaving the text unchanged.
    varav_wstring& RegexReplace(
        const varav_wstring& in_pattern,
        const varav_wstring& in_replacement,
        unsigned int in_flags = 0);

    // Process-wide encodings, set during the driver's start-up. ENC_UNSPECIFIED selects ICU's
    // default converter for the application encoding.
    static void InitializeAppCharEncoding(EncodingType in_encoding);
    static void SetDriverManagerEncoding(EncodingType in_encoding);
    static void SetDatabaseCharEncoding(EncodingType in_encoding);
    static void SetDatabaseWCharEncoding(EncodingType in_encoding);

    // The platform installs its shared converter here once it exists; from then on every
    // conversion between bytes and text goes through it. Until then (static initialisers) the
    // text type converts with ICU directly. Null goes back to direct conversion.
    static void SetStringConverter(IWStringConverter* in_converter);
    static IWStringConverter* GetStringConverter();

private:
    bool IsEqualTo(const varav_wstring& in_other) const;

    void SetFromBytes(const char* in_bytes, int in_byteLength, EncodingType in_encoding);

    icu::UnicodeString* m_text;
};

void swap(varav_wstring& io_left, varav_wstring& io_right) noexcept;

varav_wstring operator+(const wchar_t* in_left, const varav_wstring& in_right);
varav_wstring operator+(const char* in_left, const varav_wstring& in_right);
varav_wstring operator+(const std::string& in_left, const varav_wstring& in_right);

// The text as UTF-8, "<null>" for a null string; for logs of tests and tools.
std::ostream& operator<<(std::ostream& io_stream, const varav_wstring& in_text);

} // namespace Support
} // namespace Varav

namespace std
{
template <> struct hash<Varav::Support::varav_wstring>
{
    size_t operator()(const Varav::Support::varav_wstring& in_text) const
    {
        return static_cast<size_t>(in_text.GetHashCode());
    }
};
} // namespace std

#endif
