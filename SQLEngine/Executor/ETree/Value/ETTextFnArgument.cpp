#include "SQLEngine/Executor/ETree/Value/ETTextFnArgument.h"

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Value/ETStringFnUtils.h"
#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETTextFnArgumentImpl
{

// Tab, line feed, vertical tab, form feed, carriage return and space: the blanks the narrow
// trims remove.
inline bool IsTrimBlank(uint32_t in_code)
{
    return ((9 <= in_code) && (in_code <= 13)) || (32 == in_code);
}

// The bytes a UTF-8 character takes, by its (valid) lead byte.
inline uint32_t Utf8SequenceLength(uint8_t in_lead)
{
    if (in_lead < 0x80)
    {
        return 1;
    }
    return (in_lead < 0xE0) ? 2 : ((in_lead < 0xF0) ? 3 : 4);
}

// Whether the UTF-16 little-endian code unit at the byte offset is a high (leading) or a low
// (trailing) surrogate: its high byte D8 to DB, or DC to DF.
inline bool IsHighSurrogateAt(const uint8_t* in_bytes, uint32_t in_offset)
{
    return 0xD8 == (in_bytes[in_offset + 1] & 0xFC);
}

inline bool IsLowSurrogateAt(const uint8_t* in_bytes, uint32_t in_offset)
{
    return 0xDC == (in_bytes[in_offset + 1] & 0xFC);
}

// Whether a surrogate pair starts at the byte offset of UTF-16 little-endian text of in_length
// bytes. A lone surrogate is a character of its own, as ICU counts it.
inline bool IsPairAt(const uint8_t* in_bytes, uint32_t in_length, uint32_t in_offset)
{
    return IsHighSurrogateAt(in_bytes, in_offset) && (in_offset + 4 <= in_length) &&
           IsLowSurrogateAt(in_bytes, in_offset + 2);
}

// Whether one of the four UTF-16 little-endian code units of the eight bytes (read on a
// little-endian host, as every target is) is a surrogate, D800 to DFFF: a 16-bit lane of the
// word whose top five bits are 11011.
inline bool HasSurrogate(uint64_t in_word)
{
    const uint64_t lanes = (in_word & UINT64_C(0xF800F800F800F800)) ^ UINT64_C(0xD800D800D800D800);
    return 0 != ((lanes - UINT64_C(0x0001000100010001)) & ~lanes & UINT64_C(0x8000800080008000));
}

// Counts the surrogate pairs of UTF-16 little-endian text of an even length. Text of the basic
// plane, which has none, is passed over eight bytes at a time.
uint32_t CountUtf16Pairs(const uint8_t* in_bytes, uint32_t in_length)
{
    uint32_t i = 0;
    for (; i + 8 <= in_length; i += 8)
    {
        uint64_t word;
        memcpy(&word, in_bytes + i, sizeof(word));
        if (HasSurrogate(word))
        {
            break;
        }
    }
    uint32_t pairs = 0;
    for (; i < in_length; i += 2)
    {
        if (IsPairAt(in_bytes, in_length, i))
        {
            ++pairs;
            i += 2;
        }
    }
    return pairs;
}

// Counts the characters of well-formed UTF-8; false for malformed bytes, which are then decoded.
bool CountUtf8Characters(const uint8_t* in_bytes, uint32_t in_length, uint32_t& out_count)
{
    uint32_t count = 0;
    uint32_t i = 0;
    while (i < in_length)
    {
        const uint8_t lead = in_bytes[i];
        if (lead < 0x80)
        {
            ++i;
        }
        else if ((lead >= 0xC2) && (lead <= 0xDF))
        {
            if ((i + 1 >= in_length) || (0x80 != (in_bytes[i + 1] & 0xC0)))
            {
                return false;
            }
            i += 2;
        }
        else if ((lead >= 0xE0) && (lead <= 0xEF))
        {
            if (i + 2 >= in_length)
            {
                return false;
            }
            // No overlong form (E0) and no encoded surrogate (ED).
            const uint8_t second = in_bytes[i + 1];
            const uint8_t low = (0xE0 == lead) ? 0xA0 : 0x80;
            const uint8_t high = (0xED == lead) ? 0x9F : 0xBF;
            if ((second < low) || (second > high) || (0x80 != (in_bytes[i + 2] & 0xC0)))
            {
                return false;
            }
            i += 3;
        }
        else if ((lead >= 0xF0) && (lead <= 0xF4))
        {
            if (i + 3 >= in_length)
            {
                return false;
            }
            // No overlong form (F0) and nothing beyond U+10FFFF (F4).
            const uint8_t second = in_bytes[i + 1];
            const uint8_t low = (0xF0 == lead) ? 0x90 : 0x80;
            const uint8_t high = (0xF4 == lead) ? 0x8F : 0xBF;
            if ((second < low) || (second > high) || (0x80 != (in_bytes[i + 2] & 0xC0)) ||
                (0x80 != (in_bytes[i + 3] & 0xC0)))
            {
                return false;
            }
            i += 4;
        }
        else
        {
            return false;
        }
        ++count;
    }
    out_count = count;
    return true;
}

// Whether every UTF-16 little-endian unit is below 0x80.
bool IsAsciiUtf16(const uint8_t* in_bytes, uint32_t in_length)
{
    for (uint32_t i = 0; i + 1 < in_length; i += 2)
    {
        if ((in_bytes[i] >= 0x80) || (0 != in_bytes[i + 1]))
        {
            return false;
        }
    }
    return true;
}

varav_wstring DecodeBytes(const uint8_t* in_bytes, uint32_t in_length, EncodingType in_encoding)
{
    if (0 == in_length)
    {
        return varav_wstring(L"");
    }
    return varav_wstring(in_bytes, static_cast<int>(in_length), in_encoding);
}

// Maps the case of each character to exactly one character, so that a value keeps the length
// its type describes. The full mapping of the default locale applies where it keeps every
// character one character; a character whose full mapping is longer ('ß' in upper case, 'İ' in
// lower case) takes its simple mapping instead, and the runs between such characters keep the
// full mapping with its context (a final sigma).
void MapCase(icu::UnicodeString& io_text, bool in_isUpper)
{
    if (in_isUpper)
    {
        io_text.toUpper();
    }
    else
    {
        io_text.toLower();
    }
    if (io_text.isBogus())
    {
        throw std::bad_alloc();
    }
}

void MapCaseOneToOne(varav_wstring& io_text, bool in_isUpper)
{
    const icu::UnicodeString* original = io_text.GetImpl();
    if (nullptr == original)
    {
        return;
    }
    std::unique_ptr<icu::UnicodeString> mapped(new icu::UnicodeString(*original));
    MapCase(*mapped, in_isUpper);
    if (mapped->countChar32() == original->countChar32())
    {
        io_text.SetImpl(mapped.release());
        return;
    }
    mapped->remove();
    icu::UnicodeString run;
    for (int32_t i = 0; i < original->length(); i = original->moveIndex32(i, 1))
    {
        const UChar32 character = original->char32At(i);
        icu::UnicodeString one(character);
        MapCase(one, in_isUpper);
        if (1 == one.countChar32())
        {
            run.append(character);
            continue;
        }
        MapCase(run, in_isUpper);
        mapped->append(run);
        run.remove();
        mapped->append(in_isUpper ? u_toupper(character) : u_tolower(character));
    }
    MapCase(run, in_isUpper);
    mapped->append(run);
    if (mapped->isBogus())
    {
        throw std::bad_alloc();
    }
    io_text.SetImpl(mapped.release());
}

} // namespace ETTextFnArgumentImpl

EncodingType ETTextFnArgument::EncodingOf(const SqlData& in_data)
{
    const EncodingType encoding = in_data.GetMetadata()->GetEncoding();
    return (ENC_UNSPECIFIED == encoding) ? varav_wstring::s_appCharEncoding : encoding;
}

EncodingType ETTextFnArgument::ResultEncoding(const ETDataRequest& in_request)
{
    return EncodingOf(*in_request.GetSqlData());
}

bool ETTextFnArgument::IsAscii(const uint8_t* in_bytes, uint32_t in_length)
{
    uint32_t i = 0;
    // Eight bytes at a time while they last.
    for (; i + 8 <= in_length; i += 8)
    {
        uint64_t word;
        memcpy(&word, in_bytes + i, sizeof(word));
        if (0 != (word & UINT64_C(0x8080808080808080)))
        {
            return false;
        }
    }
    for (; i < in_length; ++i)
    {
        if (in_bytes[i] >= 0x80)
        {
            return false;
        }
    }
    return true;
}

void ETTextFnArgument::Read(SqlData& in_data, bool in_isNarrow, bool in_isRawAllowed)
{
    m_length = in_data.GetLength();
    m_bytes = (0 == m_length) ? nullptr : static_cast<const uint8_t*>(in_data.GetBuffer());
    m_encoding = EncodingOf(in_data);
    m_text.Clear();
    m_hasPairs = false;
    if (in_isRawAllowed)
    {
        if (in_isNarrow && !ETStringFnUtils::IsMultiByteEncoding(m_encoding))
        {
            m_mode = TEXT_BYTES;
            m_characters = m_length;
            return;
        }
        if (EncodingInfo::IsAsciiCompatible(m_encoding) && IsAscii(m_bytes, m_length))
        {
            m_mode = TEXT_BYTES;
            m_characters = m_length;
            return;
        }
        if ((ENC_UTF8 == m_encoding) &&
            ETTextFnArgumentImpl::CountUtf8Characters(m_bytes, m_length, m_characters))
        {
            m_mode = TEXT_UTF8;
            return;
        }
        if ((ENC_UTF16_LE == m_encoding) && (0 == (m_length % 2)))
        {
            m_mode = TEXT_UTF16;
            const uint32_t pairs = ETTextFnArgumentImpl::CountUtf16Pairs(m_bytes, m_length);
            m_characters = m_length / 2 - pairs;
            m_hasPairs = (0 != pairs);
            return;
        }
    }
    m_mode = TEXT_DECODED;
    m_text = ETTextFnArgumentImpl::DecodeBytes(m_bytes, m_length, m_encoding);
    m_characters = static_cast<uint32_t>(m_text.GetLengthInCodePoints());
    m_hasPairs = (static_cast<int>(m_characters) != m_text.GetLength());
}

void ETTextFnArgument::ReadFor(SqlData& in_data, bool in_isNarrow, const ETDataRequest& in_request)
{
    Read(in_data, in_isNarrow, EncodingOf(in_data) == ResultEncoding(in_request));
}

uint32_t ETTextFnArgument::Advance(uint32_t in_offset, uint32_t in_count) const
{
    uint32_t offset = in_offset;
    switch (m_mode)
    {
    case TEXT_UTF8:
        for (uint32_t character = 0; (character < in_count) && (offset < m_length); ++character)
        {
            offset += ETTextFnArgumentImpl::Utf8SequenceLength(m_bytes[offset]);
        }
        return offset;
    case TEXT_UTF16:
        if (!m_hasPairs)
        {
            return static_cast<uint32_t>(std::min<uint64_t>(
                static_cast<uint64_t>(offset) + 2 * static_cast<uint64_t>(in_count), m_length));
        }
        for (uint32_t character = 0; (character < in_count) && (offset < m_length); ++character)
        {
            offset += ETTextFnArgumentImpl::IsPairAt(m_bytes, m_length, offset) ? 4 : 2;
        }
        return offset;
    default:
        return static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(offset) + in_count, m_length));
    }
}

uint32_t ETTextFnArgument::GetByteOffset(uint32_t in_character) const
{
    return Advance(0, in_character);
}

int ETTextFnArgument::GetTextIndex(uint32_t in_character) const
{
    return m_hasPairs ? m_text.MoveIndex32(0, static_cast<int>(in_character))
                      : static_cast<int>(in_character);
}

varav_wstring ETTextFnArgument::Decode() const
{
    return IsDecoded() ? m_text : ETTextFnArgumentImpl::DecodeBytes(m_bytes, m_length, m_encoding);
}

uint32_t ETTextFnArgument::GetTrimmedCharacters(bool in_withTabs) const
{
    // A blank is one code unit and one character in every mode.
    uint32_t trailing = 0;
    if (TEXT_DECODED == m_mode)
    {
        const char16_t* units = m_text.GetConstBuffer();
        const uint32_t count = static_cast<uint32_t>(m_text.GetLength());
        while ((trailing < count) && ((0x20 == units[count - 1 - trailing]) ||
                                      (in_withTabs && (0x09 == units[count - 1 - trailing]))))
        {
            ++trailing;
        }
    }
    else if (TEXT_UTF16 == m_mode)
    {
        const uint32_t count = m_length / 2;
        while (trailing < count)
        {
            const uint32_t at = 2 * (count - 1 - trailing);
            const bool isBlank =
                (0 == m_bytes[at + 1]) && ((0x20 == m_bytes[at]) || (in_withTabs && (0x09 == m_bytes[at])));
            if (!isBlank)
            {
                break;
            }
            ++trailing;
        }
    }
    else
    {
        // A trailing space or tab byte is a whole character in both byte modes.
        while ((trailing < m_length) && ((0x20 == m_bytes[m_length - 1 - trailing]) ||
                                         (in_withTabs && (0x09 == m_bytes[m_length - 1 - trailing]))))
        {
            ++trailing;
        }
    }
    return m_characters - trailing;
}

int32_t ETTextFnArgument::GetFirstCodePoint() const
{
    if (0 == m_characters)
    {
        return 0;
    }
    switch (m_mode)
    {
    case TEXT_BYTES:
        return m_bytes[0];
    case TEXT_UTF8:
    {
        const uint8_t lead = m_bytes[0];
        if (lead < 0x80)
        {
            return lead;
        }
        if (lead < 0xE0)
        {
            return ((lead & 0x1F) << 6) | (m_bytes[1] & 0x3F);
        }
        if (lead < 0xF0)
        {
            return ((lead & 0x0F) << 12) | ((m_bytes[1] & 0x3F) << 6) | (m_bytes[2] & 0x3F);
        }
        return ((lead & 0x07) << 18) | ((m_bytes[1] & 0x3F) << 12) | ((m_bytes[2] & 0x3F) << 6) |
               (m_bytes[3] & 0x3F);
    }
    case TEXT_UTF16:
    {
        const int32_t first = m_bytes[0] | (m_bytes[1] << 8);
        if (ETTextFnArgumentImpl::IsPairAt(m_bytes, m_length, 0))
        {
            const int32_t second = m_bytes[2] | (m_bytes[3] << 8);
            return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
        }
        return first;
    }
    default:
        return m_text.CharAt(0);
    }
}

bool ETTextFnArgument::WriteCharacters(ETDataRequest& io_request, uint32_t in_start, uint32_t in_count) const
{
    if (TEXT_DECODED == m_mode)
    {
        const int begin = GetTextIndex(in_start);
        const int end = m_hasPairs ? m_text.MoveIndex32(begin, static_cast<int>(in_count))
                                   : begin + static_cast<int>(in_count);
        return WriteText(io_request, m_text.Substr(begin, end - begin));
    }
    const uint32_t begin = GetByteOffset(in_start);
    const uint32_t end = Advance(begin, in_count);
    const Piece piece = {m_bytes + begin, end - begin};
    return WritePieces(io_request, &piece, 1);
}

void ETTextFnArgument::ClampWindow(uint32_t in_characters, int64_t& io_start, int64_t& io_count)
{
    const int64_t characters = in_characters;
    io_start = std::min<int64_t>(std::max<int64_t>(io_start, 0), characters);
    io_count = std::min<int64_t>(std::max<int64_t>(io_count, 0), characters - io_start);
}

bool ETTextFnArgument::WriteClampedCharacters(ETDataRequest& io_request, int64_t in_start,
                                              int64_t in_count) const
{
    ClampWindow(m_characters, in_start, in_count);
    return WriteCharacters(io_request, static_cast<uint32_t>(in_start), static_cast<uint32_t>(in_count));
}

bool ETTextFnArgument::WritePieces(ETDataRequest& io_request, const Piece* in_pieces, size_t in_count)
{
    SqlData* result = io_request.GetSqlData();
    result->SetNull(false);
    uint64_t total = 0;
    for (size_t i = 0; i < in_count; ++i)
    {
        total += in_pieces[i].m_length;
    }
    const uint64_t offset = (io_request.GetOffset() > 0) ? static_cast<uint64_t>(io_request.GetOffset()) : 0;
    if (offset >= total)
    {
        result->SetLength(0);
        return false;
    }
    const uint64_t remaining = total - offset;
    const int32_t maximum = io_request.GetMaxSize();
    uint64_t size = remaining;
    bool isMore = false;
    if ((maximum >= 0) && (static_cast<uint64_t>(maximum) < remaining))
    {
        // The window ends on a whole code unit of the result, unless the maximum is below one.
        const uint64_t unit =
            static_cast<uint64_t>(EncodingInfo::GetNumBytesInCodeUnit(ResultEncoding(io_request)));
        const uint64_t cut = (static_cast<uint64_t>(maximum) + offset) % unit;
        size = (static_cast<uint64_t>(maximum) > cut) ? static_cast<uint64_t>(maximum) - cut
                                                      : static_cast<uint64_t>(maximum);
        isMore = true;
    }
    result->SetLength(static_cast<uint32_t>(size));
    uint8_t* target = static_cast<uint8_t*>(result->GetBuffer());
    uint64_t skip = offset;
    uint64_t left = size;
    for (size_t i = 0; (i < in_count) && (0 < left); ++i)
    {
        const uint64_t length = in_pieces[i].m_length;
        if (skip >= length)
        {
            skip -= length;
            continue;
        }
        const uint64_t copied = (length - skip < left) ? length - skip : left;
        memcpy(target, in_pieces[i].m_bytes + skip, static_cast<size_t>(copied));
        target += copied;
        left -= copied;
        skip = 0;
    }
    return isMore;
}

bool ETTextFnArgument::WriteText(ETDataRequest& io_request, const varav_wstring& in_text)
{
    // A window past the end of UTF-16 text is empty (the text path would read past it).
    if ((ENC_UTF16_LE == ResultEncoding(io_request)) && !in_text.IsNull() &&
        (io_request.GetOffset() > in_text.GetLengthInBytes()))
    {
        io_request.GetSqlData()->SetNull(false);
        io_request.GetSqlData()->SetLength(0);
        return false;
    }
    return io_request.SatisfyWith(in_text);
}

bool ETTextFnArgument::WriteTrimmed(ETDataRequest& io_request, SqlData& in_data, bool in_isNarrow,
                                    bool in_isLeading)
{
    const EncodingType encoding = in_data.GetMetadata()->GetEncoding();
    if (in_isNarrow && ((ENC_UTF8 == encoding) || !ETStringFnUtils::IsMultiByteEncoding(encoding)))
    {
        // Bytes: in UTF-8 a byte from 9 to 32 is always a whole character.
        const uint8_t* bytes = static_cast<const uint8_t*>(in_data.GetBuffer());
        uint32_t begin = 0;
        uint32_t end = in_data.GetLength();
        if (in_isLeading)
        {
            while ((begin < end) && ETTextFnArgumentImpl::IsTrimBlank(bytes[begin]))
            {
                ++begin;
            }
        }
        else
        {
            while ((begin < end) && ETTextFnArgumentImpl::IsTrimBlank(bytes[end - 1]))
            {
                --end;
            }
        }
        static const uint8_t EMPTY[1] = {0};
        return io_request.SatisfyWith((begin < end) ? bytes + begin : EMPTY, end - begin);
    }

    varav_wstring text(in_data);
    if (!in_isNarrow && in_isLeading)
    {
        text.LTrim();
    }
    else if (!in_isNarrow)
    {
        text.RTrim();
    }
    else if (in_isLeading)
    {
        // Characters, so that no byte of a longer character is taken for a blank.
        int begin = 0;
        while ((begin < text.GetLength()) && ETTextFnArgumentImpl::IsTrimBlank(text.CodeUnitAt(begin)))
        {
            ++begin;
        }
        text.Remove(0, begin);
    }
    else
    {
        int end = text.GetLength();
        while ((0 < end) && ETTextFnArgumentImpl::IsTrimBlank(text.CodeUnitAt(end - 1)))
        {
            --end;
        }
        text.Remove(end, text.GetLength() - end);
    }
    return io_request.SatisfyWith(text);
}

bool ETTextFnArgument::IsAsciiCaseMappingPlain()
{
    const char* language = icu::Locale::getDefault().getLanguage();
    return (0 != strcmp(language, "tr")) && (0 != strcmp(language, "az"));
}

bool ETTextFnArgument::WriteCaseMapped(ETDataRequest& io_request, SqlData& in_data, bool in_isUpper,
                                       bool in_isAsciiMappingPlain)
{
    const EncodingType encoding = EncodingOf(in_data);
    const uint32_t length = in_data.GetLength();
    const uint8_t* bytes = (0 == length) ? nullptr : static_cast<const uint8_t*>(in_data.GetBuffer());
    if ((encoding == ResultEncoding(io_request)) &&
        ((EncodingInfo::IsAsciiCompatible(encoding) && IsAscii(bytes, length)) ||
         ((ENC_UTF16_LE == encoding) && (0 == (length % 2)) &&
          ETTextFnArgumentImpl::IsAsciiUtf16(bytes, length))) &&
        in_isAsciiMappingPlain)
    {
        // The window of the bytes, mapped in place; the zero high bytes of UTF-16 stay as they are.
        const Piece piece = {bytes, length};
        const bool isMore = WritePieces(io_request, &piece, 1);
        SqlData* result = io_request.GetSqlData();
        uint8_t* target = static_cast<uint8_t*>(result->GetBuffer());
        const uint32_t written = result->GetLength();
        const uint8_t from = in_isUpper ? 'a' : 'A';
        for (uint32_t i = 0; i < written; ++i)
        {
            if (static_cast<uint8_t>(target[i] - from) < 26)
            {
                target[i] = static_cast<uint8_t>(target[i] ^ 0x20);
            }
        }
        return isMore;
    }
    varav_wstring text = ETTextFnArgumentImpl::DecodeBytes(bytes, length, encoding);
    ETTextFnArgumentImpl::MapCaseOneToOne(text, in_isUpper);
    return WriteText(io_request, text);
}

} // namespace SQLEngine
} // namespace Varav
