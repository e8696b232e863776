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

// The bytes a UTF-8 character takes, by its (valid) lead byte, up to the basic plane's three.
inline uint32_t Utf8SequenceLength(uint8_t in_lead)
{
    return (in_lead < 0x80) ? 1 : ((in_lead < 0xE0) ? 2 : 3);
}

// Counts the characters of well-formed UTF-8 whose characters all lie in the basic plane; false
// for anything else (malformed bytes or a supplementary character), which is then decoded.
bool CountUtf8BasicPlane(const uint8_t* in_bytes, uint32_t in_length, uint32_t& out_count)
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
    if (in_isRawAllowed)
    {
        if (in_isNarrow && !ETStringFnUtils::IsMultiByteEncoding(m_encoding))
        {
            m_mode = TEXT_BYTES;
            m_units = m_length;
            return;
        }
        if (EncodingInfo::IsAsciiCompatible(m_encoding) && IsAscii(m_bytes, m_length))
        {
            m_mode = TEXT_BYTES;
            m_units = m_length;
            return;
        }
        if ((ENC_UTF8 == m_encoding) && ETTextFnArgumentImpl::CountUtf8BasicPlane(m_bytes, m_length, m_units))
        {
            m_mode = TEXT_UTF8;
            return;
        }
        if ((ENC_UTF16_LE == m_encoding) && (0 == (m_length % 2)))
        {
            m_mode = TEXT_UTF16;
            m_units = m_length / 2;
            return;
        }
    }
    m_mode = TEXT_DECODED;
    m_text = ETTextFnArgumentImpl::DecodeBytes(m_bytes, m_length, m_encoding);
    m_units = static_cast<uint32_t>(m_text.GetLength());
}

void ETTextFnArgument::ReadFor(SqlData& in_data, bool in_isNarrow, const ETDataRequest& in_request)
{
    Read(in_data, in_isNarrow, EncodingOf(in_data) == ResultEncoding(in_request));
}

uint32_t ETTextFnArgument::GetByteOffset(uint32_t in_unit) const
{
    switch (m_mode)
    {
    case TEXT_UTF8:
    {
        uint32_t offset = 0;
        for (uint32_t unit = 0; (unit < in_unit) && (offset < m_length); ++unit)
        {
            offset += ETTextFnArgumentImpl::Utf8SequenceLength(m_bytes[offset]);
        }
        return offset;
    }
    case TEXT_UTF16:
        return in_unit * 2;
    default:
        return in_unit;
    }
}

varav_wstring ETTextFnArgument::Decode() const
{
    return IsDecoded() ? m_text : ETTextFnArgumentImpl::DecodeBytes(m_bytes, m_length, m_encoding);
}

uint32_t ETTextFnArgument::GetTrimmedUnits(bool in_withTabs) const
{
    uint32_t trailing = 0;
    if (TEXT_DECODED == m_mode)
    {
        const char16_t* units = m_text.GetConstBuffer();
        while ((trailing < m_units) && ((0x20 == units[m_units - 1 - trailing]) ||
                                        (in_withTabs && (0x09 == units[m_units - 1 - trailing]))))
        {
            ++trailing;
        }
    }
    else if (TEXT_UTF16 == m_mode)
    {
        while (trailing < m_units)
        {
            const uint32_t at = 2 * (m_units - 1 - trailing);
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
    return m_units - trailing;
}

int32_t ETTextFnArgument::GetFirstCodePoint() const
{
    if (0 == m_units)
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
        return ((lead & 0x0F) << 12) | ((m_bytes[1] & 0x3F) << 6) | (m_bytes[2] & 0x3F);
    }
    case TEXT_UTF16:
    {
        const int32_t first = m_bytes[0] | (m_bytes[1] << 8);
        if ((first >= 0xD800) && (first <= 0xDBFF) && (m_units > 1))
        {
            const int32_t second = m_bytes[2] | (m_bytes[3] << 8);
            if ((second >= 0xDC00) && (second <= 0xDFFF))
            {
                return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
            }
        }
        return first;
    }
    default:
        return m_text.CharAt(0);
    }
}

bool ETTextFnArgument::WriteUnits(ETDataRequest& io_request, uint32_t in_start, uint32_t in_count) const
{
    if (TEXT_DECODED == m_mode)
    {
        return WriteText(io_request, m_text.Substr(static_cast<int>(in_start), static_cast<int>(in_count)));
    }
    const uint32_t begin = GetByteOffset(in_start);
    uint32_t end = begin;
    if (TEXT_UTF8 == m_mode)
    {
        for (uint32_t unit = 0; (unit < in_count) && (end < m_length); ++unit)
        {
            end += ETTextFnArgumentImpl::Utf8SequenceLength(m_bytes[end]);
        }
    }
    else
    {
        end = GetByteOffset(in_start + in_count);
    }
    const Piece piece = {m_bytes + begin, end - begin};
    return WritePieces(io_request, &piece, 1);
}

void ETTextFnArgument::ClampWindow(uint32_t in_units, int64_t& io_start, int64_t& io_count)
{
    const int64_t units = in_units;
    io_start = std::min<int64_t>(std::max<int64_t>(io_start, 0), units);
    io_count = std::min<int64_t>(std::max<int64_t>(io_count, 0), units - io_start);
}

bool ETTextFnArgument::WriteClampedUnits(ETDataRequest& io_request, int64_t in_start, int64_t in_count) const
{
    ClampWindow(m_units, in_start, in_count);
    return WriteUnits(io_request, static_cast<uint32_t>(in_start), static_cast<uint32_t>(in_count));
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
