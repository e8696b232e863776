#include "Vidovev/POAvaticaJSONResultSetUtils.h"

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/varav_strtod.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <strings.h>

#include <charconv>
#include <cstring>
#include <system_error>
#include <vector>

using Varav::Support::ErrorException;
using Varav::Support::varav_wstring;

namespace Varav
{
namespace Vidovev
{

namespace
{

// Integers only: a double or another kind has no integer value to read.
bool ReadInteger(const rapidjson::Value& in_value, const std::string& in_name, uint64_t& out_bits)
{
    const rapidjson::Value* member = nullptr;
    if (!POAvaticaJSONResultSetUtils::GetMemberElementValue(in_value, in_name, &member))
    {
        return false;
    }
    if (member->IsInt64())
    {
        out_bits = static_cast<uint64_t>(member->GetInt64());
        return true;
    }
    if (member->IsUint64())
    {
        out_bits = member->GetUint64();
        return true;
    }
    return false;
}

// The answer kinds compare without regard to case.
bool IsKind(const rapidjson::Value& in_value, const char* in_kind)
{
    return in_value.IsString() && (strlen(in_kind) == in_value.GetStringLength()) &&
           (0 == strncasecmp(in_value.GetString(), in_kind, in_value.GetStringLength()));
}

} // namespace

bool POAvaticaJSONResultSetUtils::GetMemberElementValue(const Document& in_document,
                                                        const std::string& in_name, const Value** out_value)
{
    return GetMemberElementValue(static_cast<const Value&>(in_document), in_name, out_value);
}

bool POAvaticaJSONResultSetUtils::GetMemberElementValue(const Value& in_value, const std::string& in_name,
                                                        const Value** out_value)
{
    if (!in_value.IsObject())
    {
        return false;
    }
    for (Value::ConstMemberIterator it = in_value.MemberBegin(); it != in_value.MemberEnd(); ++it)
    {
        const Value& name = it->name;
        if ((name.GetStringLength() == in_name.size()) &&
            (0 == memcmp(name.GetString(), in_name.data(), in_name.size())))
        {
            *out_value = &it->value;
            return true;
        }
    }
    return false;
}

void POAvaticaJSONResultSetUtils::GetMemberElementValueRequired(const Document& in_document,
                                                                const std::string& in_name,
                                                                const Value** out_value)
{
    GetMemberElementValueRequired(static_cast<const Value&>(in_document), in_name, out_value);
}

void POAvaticaJSONResultSetUtils::GetMemberElementValueRequired(const Value& in_value,
                                                                const std::string& in_name,
                                                                const Value** out_value)
{
    if (!GetMemberElementValue(in_value, in_name, out_value))
    {
        throw ErrorException(Support::DIAG_GENERAL_ERROR, 101,
                             varav_wstring("GetMemberElementValueRequiredError"),
                             std::vector<varav_wstring>(1, varav_wstring(in_name)));
    }
}

bool POAvaticaJSONResultSetUtils::GetInt64ElementValue(const Value& in_value, const std::string& in_name,
                                                       int64_t& out_value)
{
    uint64_t bits = 0;
    if (!ReadInteger(in_value, in_name, bits))
    {
        return false;
    }
    out_value = static_cast<int64_t>(bits);
    return true;
}

bool POAvaticaJSONResultSetUtils::GetUint32ElementValue(const Value& in_value, const std::string& in_name,
                                                        uint32_t& out_value)
{
    uint64_t bits = 0;
    if (!ReadInteger(in_value, in_name, bits))
    {
        return false;
    }
    out_value = static_cast<uint32_t>(bits);
    return true;
}

bool POAvaticaJSONResultSetUtils::GetInt32ElementValue(const Value& in_value, const std::string& in_name,
                                                       int32_t& out_value)
{
    uint64_t bits = 0;
    if (!ReadInteger(in_value, in_name, bits))
    {
        return false;
    }
    out_value = static_cast<int32_t>(static_cast<uint32_t>(bits));
    return true;
}

bool POAvaticaJSONResultSetUtils::GetInt16ElementValue(const Value& in_value, const std::string& in_name,
                                                       int16_t& out_value)
{
    uint64_t bits = 0;
    if (!ReadInteger(in_value, in_name, bits))
    {
        return false;
    }
    out_value = static_cast<int16_t>(static_cast<uint16_t>(bits));
    return true;
}

bool POAvaticaJSONResultSetUtils::GetBooleanElementValue(const Value& in_value, const std::string& in_name,
                                                         bool& out_value)
{
    const Value* member = nullptr;
    if (!GetMemberElementValue(in_value, in_name, &member))
    {
        return false;
    }
    out_value = member->IsTrue();
    return true;
}

bool POAvaticaJSONResultSetUtils::GetStringElementValue(const Value& in_value, const std::string& in_name,
                                                        std::string& out_value)
{
    const Value* member = nullptr;
    if (!GetMemberElementValue(in_value, in_name, &member) || !member->IsString())
    {
        return false;
    }
    out_value.assign(member->GetString(), strnlen(member->GetString(), member->GetStringLength()));
    return true;
}

const rapidjson::Value* POAvaticaJSONResultSetUtils::GetFrame(const Document& in_document)
{
    const Value* response = nullptr;
    if (!GetMemberElementValue(in_document, "response", &response))
    {
        return nullptr;
    }
    const Value* frame = nullptr;
    if (IsKind(*response, "resultSet"))
    {
        GetMemberElementValue(in_document, "firstFrame", &frame);
    }
    else if (IsKind(*response, "fetch"))
    {
        GetMemberElementValue(in_document, "frame", &frame);
    }
    else if (IsKind(*response, "executeResults"))
    {
        const Value* results = nullptr;
        if (GetMemberElementValue(in_document, "results", &results) && results->IsArray() &&
            (1 == results->Size()))
        {
            GetMemberElementValue((*results)[0], "firstFrame", &frame);
        }
    }
    return frame;
}

void POAvaticaJSONResultSetUtils::ThrowIfResultLost(const Document& in_document)
{
    const Value* response = nullptr;
    if (!GetMemberElementValue(in_document, "response", &response) ||
        !(IsKind(*response, "fetch") || IsKind(*response, "executeResults")))
    {
        return;
    }
    bool isLost = false;
    if (GetBooleanElementValue(in_document, "missingStatement", isLost) && isLost)
    {
        throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("POStatementLost"));
    }
    if (GetBooleanElementValue(in_document, "missingResults", isLost) && isLost)
    {
        throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("POResultLost"));
    }
}

void POAvaticaJSONResultSetUtils::Measure(const std::string& in_text, uint64_t& out_values,
                                          uint64_t& out_nesting)
{
    // Every value but the first follows a comma, an opening bracket or brace, or the colon
    // after a member's name (the name itself ends with one).
    uint64_t count = 1;
    uint64_t depth = 0;
    uint64_t deepest = 0;
    bool inString = false;
    const char* at = in_text.data();
    const char* const end = at + in_text.size();
    for (; at < end; ++at)
    {
        const char c = *at;
        if (inString)
        {
            if ('\\' == c)
            {
                ++at;
            }
            else if ('"' == c)
            {
                inString = false;
            }
            continue;
        }
        switch (c)
        {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            ++count;
            ++depth;
            deepest = (depth > deepest) ? depth : deepest;
            break;
        case ']':
        case '}':
            // A closing mark without its opening one is the parser's fault to name.
            depth = (0 == depth) ? 0 : depth - 1;
            break;
        case ',':
            ++count;
            break;
        case ':':
            count += 2;
            break;
        default:
            break;
        }
    }
    out_values = count;
    // A text that does not open with an array or an object parses to one value, or not at
    // all: bytes that are no JSON have no nesting for its parse to reach.
    const size_t first = in_text.find_first_not_of(" \t\r\n");
    const bool isNested =
        (std::string::npos != first) && (('[' == in_text[first]) || ('{' == in_text[first]));
    out_nesting = isNested ? deepest : 0;
}

uint64_t POAvaticaJSONResultSetUtils::CountValues(const std::string& in_text)
{
    uint64_t values = 0;
    uint64_t nesting = 0;
    Measure(in_text, values, nesting);
    return values;
}

namespace
{

// The end of the number that JSON's grammar reads from in_at on (a minus, an integer without
// leading zeros, a fraction, an exponent), or null where none starts.
const char* EndOfNumber(const char* in_at, const char* in_end)
{
    const auto isDigit = [&](const char* in_position)
    { return (in_position < in_end) && (*in_position >= '0') && (*in_position <= '9'); };
    const auto skipDigits = [&](const char* in_position)
    {
        while (isDigit(in_position))
        {
            ++in_position;
        }
        return in_position;
    };
    const char* at = in_at;
    if ((at < in_end) && ('-' == *at))
    {
        ++at;
    }
    if (!isDigit(at))
    {
        return nullptr;
    }
    at = ('0' == *at) ? at + 1 : skipDigits(at);
    if ((at < in_end) && ('.' == *at))
    {
        if (!isDigit(++at))
        {
            return nullptr;
        }
        at = skipDigits(at);
    }
    if ((at < in_end) && (('e' == *at) || ('E' == *at)))
    {
        ++at;
        if ((at < in_end) && (('+' == *at) || ('-' == *at)))
        {
            ++at;
        }
        if (!isDigit(at))
        {
            return nullptr;
        }
        at = skipDigits(at);
    }
    return at;
}

// An answer's bytes as the JSON library reads them. The library checks a number against the
// range of doubles as it reads its digits and refuses the whole answer for one past it (0e400,
// 1e309, 310 digits before an exponent that brings them back), before any handler sees the
// text, though JSON allows every such number and a column may hold it. So each number outside
// strings shows as "0" and blanks of its length (blanks may follow any value), and the
// handler reads the number's own text from the answer (GetNumber). Offsets stay the answer's.
class AnswerStream
{
public:
    typedef char Ch;

    AnswerStream(const char* in_data, size_t in_size)
        : m_begin(in_data), m_at(in_data), m_end(in_data + in_size), m_first(nullptr), m_number(nullptr),
          m_numberEnd(nullptr), m_isInString(false), m_isEscaped(false)
    {
        // A byte order mark is skipped, as the library's memory stream skips it.
        for (const unsigned char mark : {0xEFu, 0xBBu, 0xBFu})
        {
            if ((m_at < m_end) && (mark == static_cast<unsigned char>(*m_at)))
            {
                ++m_at;
            }
        }
        m_first = m_at;
        Arrive();
    }

    Ch Peek() const
    {
        if (m_at >= m_end)
        {
            return '\0';
        }
        if (m_at < m_numberEnd)
        {
            return (m_at == m_number) ? '0' : ' ';
        }
        return *m_at;
    }

    Ch Take()
    {
        const Ch shown = Peek();
        if (m_at >= m_end)
        {
            return shown;
        }
        const char byte = *m_at;
        const bool isInNumber = (m_at < m_numberEnd);
        ++m_at;
        if (isInNumber)
        {
            return shown;
        }
        if (!m_isInString)
        {
            m_isInString = ('"' == byte);
        }
        else if (m_isEscaped)
        {
            m_isEscaped = false;
        }
        else
        {
            m_isEscaped = ('\\' == byte);
            m_isInString = ('"' != byte);
        }
        Arrive();
        return shown;
    }

    size_t Tell() const { return static_cast<size_t>(m_at - m_begin); }

    // The text of the number the library read last, as the answer writes it.
    bool GetNumber(const char*& out_text, size_t& out_length) const
    {
        if (nullptr == m_number)
        {
            return false;
        }
        out_text = m_number;
        out_length = static_cast<size_t>(m_numberEnd - m_number);
        return true;
    }

    // The library reads from this stream only.
    Ch* PutBegin()
    {
        RAPIDJSON_ASSERT(false);
        return nullptr;
    }
    void Put(Ch) { RAPIDJSON_ASSERT(false); }
    void Flush() { RAPIDJSON_ASSERT(false); }
    size_t PutEnd(Ch*)
    {
        RAPIDJSON_ASSERT(false);
        return 0;
    }

private:
    // A number that starts where the reading stands is shown as "0" from here on. A value starts
    // at the start of the text or after white space, a bracket, a comma or a colon: a number
    // never starts inside another token (0e+-1 is no number, nor its -1).
    void Arrive()
    {
        static const char BEFORE_VALUE[] = "[,: \t\r\n";
        if (m_isInString || (m_at >= m_end) || (('-' != *m_at) && ((*m_at < '0') || (*m_at > '9'))) ||
            ((m_at != m_first) && (nullptr == memchr(BEFORE_VALUE, m_at[-1], sizeof(BEFORE_VALUE) - 1))))
        {
            return;
        }
        const char* const end = EndOfNumber(m_at, m_end);
        if (nullptr != end)
        {
            m_number = m_at;
            m_numberEnd = end;
        }
    }

    const char* const m_begin;
    const char* m_at;
    const char* const m_end;
    // Where the text starts, past a byte order mark.
    const char* m_first;
    const char* m_number;
    const char* m_numberEnd;
    bool m_isInString;
    bool m_isEscaped;
};

// Reads events until the answer's own "response" member gives its value, then stops the
// reading: a document of the answer is never made.
class KindReader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, KindReader>
{
public:
    KindReader() : m_depth(0), m_isKindNext(false), m_isFound(false) {}

    bool Default() { return Value(); }
    bool String(const char* in_text, rapidjson::SizeType in_length, bool)
    {
        if (m_isKindNext)
        {
            m_kind.assign(in_text, in_length);
            m_isFound = true;
        }
        return Value();
    }
    bool Key(const char* in_text, rapidjson::SizeType in_length, bool)
    {
        m_isKindNext = (1 == m_depth) && (8 == in_length) && (0 == memcmp(in_text, "response", 8));
        return true;
    }
    bool StartObject() { return Open(); }
    bool StartArray() { return Open(); }
    bool EndObject(rapidjson::SizeType) { return Close(); }
    bool EndArray(rapidjson::SizeType) { return Close(); }

    bool IsFound() const { return m_isFound; }
    const std::string& GetKind() const { return m_kind; }

private:
    // The value after the "response" name ends the reading, whatever it is; so does anything
    // at the top that is no object.
    bool Value()
    {
        const bool isKind = m_isKindNext;
        m_isKindNext = false;
        return !isKind && (0 != m_depth);
    }
    bool Open()
    {
        if (m_isKindNext)
        {
            return false;
        }
        ++m_depth;
        return true;
    }
    bool Close()
    {
        --m_depth;
        return true;
    }

    uint64_t m_depth;
    bool m_isKindNext;
    bool m_isFound;
    std::string m_kind;
};

} // namespace

bool POAvaticaJSONResultSetUtils::ReadKind(const std::string& in_text, std::string& out_kind)
{
    KindReader handler;
    rapidjson::Reader reader;
    AnswerStream stream(in_text.data(), in_text.size());
    reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(stream, handler);
    if (!handler.IsFound())
    {
        return false;
    }
    out_kind = handler.GetKind();
    return true;
}

namespace
{

// Hands the parser's events to a document and reads each number itself from the answer's text
// (the library sees "0" for each: AnswerStream): an integer that 64 bits hold as that integer,
// any other number as the nearest double of its digits (as the standard library reads it), or
// in text mode every number as its text. The JSON library's default reading may be a unit in
// the last place off, so a double the server wrote exactly would change; its full-precision
// reading takes a zero written with an exponent below -22 (0E-30, as a decimal zero with 30
// digits after the point is written) for another number, through undefined steps.
class NumberReader
{
public:
    NumberReader(rapidjson::Document& io_document, const AnswerStream& in_stream, bool in_isText)
        : m_document(io_document), m_stream(in_stream), m_isText(in_isText)
    {
    }

    bool Null() { return m_document.Null(); }
    bool Bool(bool in_value) { return m_document.Bool(in_value); }
    bool Int(int in_value) { return m_document.Int(in_value); }
    bool Uint(unsigned in_value) { return m_document.Uint(in_value); }
    bool Int64(int64_t in_value) { return m_document.Int64(in_value); }
    bool Uint64(uint64_t in_value) { return m_document.Uint64(in_value); }
    bool Double(double in_value) { return m_document.Double(in_value); }
    bool String(const char* in_text, rapidjson::SizeType in_length, bool in_copy)
    {
        return m_document.String(in_text, in_length, in_copy);
    }
    bool Key(const char* in_text, rapidjson::SizeType in_length, bool in_copy)
    {
        return m_document.Key(in_text, in_length, in_copy);
    }
    bool StartObject() { return m_document.StartObject(); }
    bool EndObject(rapidjson::SizeType in_count) { return m_document.EndObject(in_count); }
    bool StartArray() { return m_document.StartArray(); }
    bool EndArray(rapidjson::SizeType in_count) { return m_document.EndArray(in_count); }

    // A number past the range of doubles is an infinity of its sign: no value of a double
    // column, which refuses it with its text, while an exact column reads the text.
    bool RawNumber(const char* in_text, rapidjson::SizeType in_length, bool)
    {
        const char* text = in_text;
        size_t length = in_length;
        m_stream.GetNumber(text, length);
        if (m_isText)
        {
            return m_document.String(text, static_cast<rapidjson::SizeType>(length), true);
        }
        const bool isNegative = (0 != length) && ('-' == text[0]);
        uint64_t magnitude = 0;
        bool isInteger = true;
        for (size_t i = isNegative ? 1 : 0; isInteger && (i < length); ++i)
        {
            const unsigned digit = static_cast<unsigned char>(text[i]) - '0';
            isInteger = (digit <= 9) && (magnitude <= (UINT64_MAX - digit) / 10);
            magnitude = magnitude * 10 + digit;
        }
        if (isInteger && !isNegative)
        {
            return m_document.Uint64(magnitude);
        }
        if (isInteger && (magnitude <= (uint64_t(1) << 63)))
        {
            return m_document.Int64(static_cast<int64_t>(0 - magnitude));
        }
        double value = 0;
        const std::from_chars_result read = std::from_chars(text, text + length, value);
        if ((std::errc() != read.ec) || (read.ptr != text + length))
        {
            // Past the range of doubles, above (an infinity) or below (a zero).
            const std::string copy(text, length);
            value = varav_strtod(copy.c_str(), nullptr);
        }
        return m_document.Double(value);
    }

private:
    rapidjson::Document& m_document;
    const AnswerStream& m_stream;
    bool m_isText;
};

// Fills a new document from the text through a NumberReader.
class NumberReadingParse
{
public:
    NumberReadingParse(const std::string& in_text, bool in_isText) : m_text(in_text), m_isText(in_isText) {}

    bool operator()(rapidjson::Document& io_document)
    {
        rapidjson::Reader reader;
        AnswerStream stream(m_text.data(), m_text.size());
        NumberReader handler(io_document, stream, m_isText);
        m_result = reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag>(
            stream, handler);
        return !m_result.IsError();
    }

    const rapidjson::ParseResult& GetResult() const { return m_result; }

private:
    const std::string& m_text;
    const bool m_isText;
    rapidjson::ParseResult m_result;
};

// Parses the text into a new document that replaces the old one.
rapidjson::ParseResult ParseInto(const std::string& in_text, bool in_isText, rapidjson::Document& io_document)
{
    // A document's allocator never gives back what it handed out, so parsing one answer after
    // the other into the same document would keep every earlier answer's memory (a whole
    // result's frames): each answer goes into a new document, and the old one is freed.
    rapidjson::Document fresh;
    NumberReadingParse parse(in_text, in_isText);
    fresh.Populate(parse);
    if (parse.GetResult().IsError())
    {
        // The document keeps nothing of a failed parse.
        fresh.SetObject();
    }
    io_document.Swap(fresh);
    return parse.GetResult();
}

} // namespace

rapidjson::ParseResult POAvaticaJSONResultSetUtils::ParseDocument(const std::string& in_text,
                                                                  Document& io_document)
{
    return ParseInto(in_text, false, io_document);
}

rapidjson::ParseResult POAvaticaJSONResultSetUtils::ParseNumbersAsText(const std::string& in_text,
                                                                       Document& io_document)
{
    return ParseInto(in_text, true, io_document);
}

void POAvaticaJSONResultSetUtils::Parse(const std::string& in_text, Document& io_document)
{
    uint64_t values = 0;
    uint64_t nesting = 0;
    Measure(in_text, values, nesting);
    if (nesting > MAX_NESTING)
    {
        io_document.SetObject();
        throw ErrorException(Support::DIAG_COMM_LINK_FAILURE, 101, varav_wstring("POAnswerTooDeep"),
                             std::vector<varav_wstring>(1, varav_wstring(std::to_string(MAX_NESTING))));
    }
    const rapidjson::ParseResult result = ParseDocument(in_text, io_document);
    if (result.IsError())
    {
        const char* text = rapidjson::GetParseError_En(result.Code());
        std::vector<varav_wstring> params;
        params.push_back(varav_wstring((nullptr == text) ? "Unknown error." : text));
        params.push_back(varav_wstring(std::to_string(result.Offset())));
        throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("RapidJSONParseError"), params);
    }
}

} // namespace Vidovev
} // namespace Varav
