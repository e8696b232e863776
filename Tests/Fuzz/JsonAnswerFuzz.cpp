// Avatica JSON answers as the JSON result set, execution context and row-count result read
// them: the first byte picks the columns and whether the frames are checked as an older
// server's; the rest is the first answer, then fetch answers, separated by 0x1E bytes. Every
// row is read cell by cell, binary cells through the base64 decoder.
// Invariant: no sanitizer report, no leak, no hang; every answer either gives rows and cells
// or throws an ErrorException with a diagnostic, whose parameters hold no control character
// where it names an answer it cannot use; a result ends only at a frame marked done of an
// answer that does not say the server lost the statement or the result; a decoded binary
// value is never longer than three bytes for every four characters (plus two); the kind an
// answer names, read without a document, is its document's "response" text. A cell of the
// first frame is read as the value sent or refused: an integer or a decimal the number written,
// however it is written (an exponent past the range of doubles too); a double the number, with
// its sign, or the double the words NaN, Infinity and -Infinity name, never one past the range;
// text every character, padded in UTF-16 code units in a fixed column, and UTF-8; a date or time
// of text the day and time of day it writes. A result that
// failed fails again when the reader moves on. An answer that JSON allows is parsed, whatever
// its numbers, within the nesting bound.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "CellInvariants.h"
#include "FuzzInput.h"
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Vidovev/CollectingLogger.h"
#include "Vidovev/POAvaticaJSONExecutionContext.h"
#include "Vidovev/POAvaticaJSONResultSet.h"
#include "Vidovev/POAvaticaJSONResultSetUtils.h"
#include "Vidovev/POAvaticaJSONRowCountResult.h"
#include "Vidovev/ScriptedJSONClient.h"

using namespace Varav::Vidovev;

namespace
{

typedef POAvaticaJSONResultSetUtils Utils;

// Inputs name the columns by their place: new types go at the end of a set.
const char* const kColumnSets[] = {
    "\"BIGINT\",\"VARCHAR\",\"VARBINARY\",\"UNSIGNED_INT\"",
    "\"INTEGER\",\"DECIMAL\",\"DOUBLE\",\"BOOLEAN\",\"UNSIGNED_TINYINT\"",
    "\"DATE\",\"TIME\",\"TIMESTAMP\",\"CHAR\",\"UNSIGNED_SMALLINT\"",
    "\"UNSIGNED_LONG\",\"TINYINT\",\"SMALLINT\",\"BINARY\",\"FLOAT\"",
};

std::string PrepareAnswer(const char* in_types)
{
    std::string columns;
    std::string types(in_types);
    size_t start = 0;
    while (start < types.size())
    {
        size_t end = types.find(',', start);
        if (std::string::npos == end)
        {
            end = types.size();
        }
        columns +=
            std::string(columns.empty() ? "" : ",") +
            "{\"displaySize\":8,\"type\":{\"type\":\"scalar\",\"name\":" + types.substr(start, end - start) +
            "}}";
        start = end + 1;
    }
    return "{\"response\":\"prepare\",\"statement\":{\"id\":5,\"signature\":{\"columns\":[" + columns +
           "],\"parameters\":[]}}}";
}

// Whether the answer holds a frame marked done (true, the first "done" member of the frame)
// and does not say that the server lost the statement or the result.
bool EndsTheResult(const std::string& in_answer)
{
    rapidjson::Document document;
    try
    {
        POAvaticaJSONResultSetUtils::Parse(in_answer, document);
    }
    catch (const Varav::Support::ErrorException&)
    {
        return false;
    }
    const rapidjson::Value* member = nullptr;
    std::string kind;
    if (POAvaticaJSONResultSetUtils::GetMemberElementValue(document, "response", &member) && member->IsString())
    {
        kind.assign(member->GetString(), member->GetStringLength());
        for (char& c : kind)
        {
            c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        }
    }
    if (("fetch" == kind) || ("executeresults" == kind))
    {
        for (const char* lost : {"missingStatement", "missingResults"})
        {
            if (POAvaticaJSONResultSetUtils::GetMemberElementValue(document, lost, &member) && member->IsTrue())
            {
                return false;
            }
        }
    }
    const rapidjson::Value* frame = POAvaticaJSONResultSetUtils::GetFrame(document);
    return (nullptr != frame) && POAvaticaJSONResultSetUtils::GetMemberElementValue(*frame, "done", &member) &&
           member->IsTrue();
}

// Whether the text is a number as JSON writes one: a minus, an integer without leading zeros,
// a fraction, an exponent of any length.
bool IsJsonNumber(const std::string& in_text)
{
    size_t at = 0;
    const auto digits = [&]()
    {
        const size_t first = at;
        while ((at < in_text.size()) && isdigit(static_cast<unsigned char>(in_text[at])))
        {
            ++at;
        }
        return at - first;
    };
    at += ((at < in_text.size()) && ('-' == in_text[at])) ? 1 : 0;
    const size_t start = at;
    const size_t whole = digits();
    if ((0 == whole) || ((whole > 1) && ('0' == in_text[start])))
    {
        return false;
    }
    if ((at < in_text.size()) && ('.' == in_text[at]))
    {
        ++at;
        if (0 == digits())
        {
            return false;
        }
    }
    if ((at < in_text.size()) && (('e' == in_text[at]) || ('E' == in_text[at])))
    {
        ++at;
        at += ((at < in_text.size()) && (('+' == in_text[at]) || ('-' == in_text[at]))) ? 1 : 0;
        if (0 == digits())
        {
            return false;
        }
    }
    return at == in_text.size();
}

// The answer with each number outside strings written as an object {"#":"<its text>"}: the
// JSON library reads it whatever the number (its own reading refuses exponents past the range
// of doubles), and the number's text stays as the answer wrote it. A run of the characters of
// numbers is taken whole; out_isJson is false where one is no JSON number.
std::string NumbersAsObjects(const std::string& in_answer, bool& out_isJson)
{
    out_isJson = true;
    std::string text;
    bool isInString = false;
    bool isEscaped = false;
    for (size_t at = 0; at < in_answer.size(); ++at)
    {
        const char c = in_answer[at];
        if (isInString)
        {
            isInString = isEscaped || ('"' != c);
            isEscaped = !isEscaped && ('\\' == c);
            text += c;
            continue;
        }
        if (('-' != c) && ((c < '0') || (c > '9')))
        {
            isInString = ('"' == c);
            text += c;
            continue;
        }
        const size_t end = in_answer.find_first_not_of("+-.0123456789eE", at);
        const size_t length = ((std::string::npos == end) ? in_answer.size() : end) - at;
        out_isJson = out_isJson && IsJsonNumber(in_answer.substr(at, length));
        text += "{\"#\":\"" + in_answer.substr(at, length) + "\"}";
        at += length - 1;
    }
    return text;
}

// The rows of the frame an answer carries, read apart from the result set: each value, a
// number as its text.
struct SentRows
{
    explicit SentRows(const std::string& in_answer)
    {
        bool isEveryNumberJson = false;
        const std::string text = NumbersAsObjects(in_answer, isEveryNumberJson);
        values.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
        isJson = isEveryNumberJson && !values.HasParseError();
    }

    const rapidjson::Value* Cell(int in_row, uint16_t in_column) const
    {
        if (values.HasParseError())
        {
            return nullptr;
        }
        const rapidjson::Value* frame = Utils::GetFrame(values);
        const rapidjson::Value* rows = nullptr;
        if ((nullptr == frame) || !Utils::GetMemberElementValue(*frame, "rows", &rows) || !rows->IsArray() ||
            (static_cast<rapidjson::SizeType>(in_row) >= rows->Size()))
        {
            return nullptr;
        }
        const rapidjson::Value& row = (*rows)[static_cast<rapidjson::SizeType>(in_row)];
        return (row.IsArray() && (in_column < row.Size())) ? &row[in_column] : nullptr;
    }

    // The text of a number sent, false for any other value.
    static bool NumberText(const rapidjson::Value& in_value, std::string& out_text)
    {
        const rapidjson::Value* number = nullptr;
        if (!in_value.IsObject() || (1 != in_value.MemberCount()) ||
            !Utils::GetMemberElementValue(in_value, "#", &number) || !number->IsString())
        {
            return false;
        }
        out_text.assign(number->GetString(), number->GetStringLength());
        return true;
    }

    rapidjson::Document values;
    // Whether the answer is JSON: then the driver parses it, whatever its numbers.
    bool isJson = false;
};

// A cell read from the first frame against the value sent there.
void CheckCell(const SentRows& in_sent, int in_row, uint16_t in_column, Varav::Support::SqlData& in_data,
               Varav::DSI::IColumn& in_metadata)
{
    const rapidjson::Value* sent = in_sent.Cell(in_row, in_column);
    if ((nullptr == sent) || in_data.IsNull())
    {
        return;
    }
    const int16_t sqlType = in_metadata.GetMetadata()->GetSqlType();
    std::string number;
    const bool isNumber = SentRows::NumberText(*sent, number);
    const std::string text = sent->IsString() ? std::string(sent->GetString(), sent->GetStringLength()) : "";
    if (VaravFuzz::IsIntegerType(sqlType))
    {
        VaravFuzz::Require(isNumber && VaravFuzz::IsSameNumber(number, VaravTest::IntegerCellText(in_data)),
                           "an integer read back is not the number sent");
    }
    else if (VaravFuzz::IsDoubleType(sqlType))
    {
        const double read = VaravFuzz::DoubleRead(in_data);
        if (isNumber)
        {
            // The C library's reading, correctly rounded: an infinity past the range of doubles,
            // which no cell may read.
            VaravFuzz::Require(std::isfinite(read) &&
                                   VaravFuzz::IsSameDouble(strtod(number.c_str(), nullptr), read),
                               "a double read back is not the number sent");
            return;
        }
        const double infinity = INFINITY;
        VaravFuzz::Require(("NaN" == text) ? std::isnan(read)
                                           : ((("Infinity" == text) && (infinity == read)) ||
                                              (("-Infinity" == text) && (-infinity == read))),
                           "a double read back is not the value sent");
    }
    else if ((SQL_DECIMAL == sqlType) || (SQL_NUMERIC == sqlType))
    {
        VaravFuzz::Require(isNumber || sent->IsString(), "a decimal read back from a value that is no number");
        VaravFuzz::CheckDecimalRead(in_data, isNumber ? number : text);
    }
    else if (VaravFuzz::IsTextType(sqlType))
    {
        VaravFuzz::Require(sent->IsString(), "a text cell read back from a value that is no text");
        VaravFuzz::CheckTextRead(in_data, text, in_metadata.GetColumnSize());
    }
    else if (VaravFuzz::IsDateTimeType(sqlType) && sent->IsString())
    {
        VaravFuzz::CheckDateTimeReadFromText(in_data, text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, size_t in_size)
{
    VaravFuzz::FuzzInput input(in_data, in_size);
    const uint8_t choice = input.Byte();
    std::vector<std::string> answers(1);
    for (char c : input.Rest())
    {
        if ('\x1e' == c)
        {
            answers.emplace_back();
        }
        else
        {
            answers.back() += c;
        }
    }

    VidovevSettings settings;
    settings.m_enableDoubleBuffer = false;
    settings.m_isCalcite13 = (0 != (choice & 0x10));
    settings.m_useUnicodeSqlCharacterTypes = (0 != (choice & 0x20));
    VaravTest::CollectingLogger log{Varav::Support::LOG_INFO};
    VaravTest::ScriptedJSONClient client;
    for (size_t i = 1; i < answers.size(); ++i)
    {
        client.Then(answers[i]);
    }

    VaravFuzz::ValueOrOneLineDiagnostic(
        [&]()
        {
            POAvaticaJSONRowCountResult count(answers[0], true, log);
            count.GetRowCount();
        });
    VaravFuzz::ValueOrOneLineDiagnostic(
        [&]()
        {
            POAvaticaJSONExecutionContext context(settings, log, client);
            context.InitializeMetadata(answers[0]);
            for (uint16_t i = 1; i <= context.GetNumParams(); ++i)
            {
                VaravFuzz::ValueOrDiagnostic([&]() { context.DescribeParameter(i); });
            }
        });

    POAvaticaJSONExecutionContext context(settings, log, client);
    context.InitializeMetadata(PrepareAnswer(kColumnSets[choice % 4]));
    bool isEndReached = false;
    VaravFuzz::ValueOrOneLineDiagnostic(
        [&]()
        {
            POAvaticaJSONResultSet result(answers[0], context, client, settings, log);
            Varav::DSI::IColumns* columns = result.GetSelectColumns();
            std::vector<Varav::Support::AutoPtr<Varav::Support::SqlData>> cells;
            for (uint16_t i = 0; i < columns->GetColumnCount(); ++i)
            {
                cells.push_back(Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
                    columns->GetColumn(i)->GetMetadata()));
            }
            // The first frame's rows come first.
            const SentRows sent(answers[0]);
            const rapidjson::Value* frame = sent.values.HasParseError() ? nullptr : Utils::GetFrame(sent.values);
            const rapidjson::Value* rows = nullptr;
            const int firstRows =
                ((nullptr != frame) && Utils::GetMemberElementValue(*frame, "rows", &rows) && rows->IsArray())
                    ? static_cast<int>(rows->Size())
                    : 0;
            // Bounded: the client answers "done" once its script is used up.
            for (int row = 0; row < 10000; ++row)
            {
                if (!VaravFuzz::MoveAndCheckFailure(result))
                {
                    isEndReached = true;
                    break;
                }
                for (uint16_t i = 0; i < columns->GetColumnCount(); ++i)
                {
                    auto read = [&]() { result.RetrieveData(i, cells[i].Get(), 0, -1); };
                    if (VaravFuzz::ValueOrDiagnostic(read))
                    {
                        VaravFuzz::CheckNarrowTextIsUtf8(*cells[i]);
                        if (row < firstRows)
                        {
                            CheckCell(sent, row, i, *cells[i], *columns->GetColumn(i));
                        }
                    }
                }
            }
        });
    // The answer the end came with: the first, a scripted fetch answer, or the client's own
    // last frame once its script is used up.
    const size_t fetches = static_cast<size_t>(client.m_fetches.load());
    if (isEndReached && (fetches < answers.size()))
    {
        VaravFuzz::Require(EndsTheResult(answers[fetches]), "a result ended before a frame marked done");
    }

    // An answer that JSON allows is parsed, whatever its numbers, unless it is nested past the
    // bound.
    uint64_t values = 0;
    uint64_t nesting = 0;
    POAvaticaJSONResultSetUtils::Measure(answers[0], values, nesting);
    if (SentRows(answers[0]).isJson && (nesting <= POAvaticaJSONResultSetUtils::MAX_NESTING))
    {
        rapidjson::Document document;
        VaravFuzz::Require(!POAvaticaJSONResultSetUtils::ParseDocument(answers[0], document).IsError(),
                           "an answer that JSON allows was refused");
    }

    // The kind read without a document is the one the document gives, and a text nested
    // past the bound is never parsed.
    std::string kind;
    if (POAvaticaJSONResultSetUtils::ReadKind(answers[0], kind))
    {
        rapidjson::Document document;
        VaravFuzz::ValueOrDiagnostic(
            [&]()
            {
                POAvaticaJSONResultSetUtils::Parse(answers[0], document);
                VaravFuzz::Require(nesting <= POAvaticaJSONResultSetUtils::MAX_NESTING,
                                   "parsed past the nesting bound");
                const rapidjson::Value* response = nullptr;
                VaravFuzz::Require(
                    POAvaticaJSONResultSetUtils::GetMemberElementValue(document, "response", &response) &&
                        response->IsString() &&
                        (kind == std::string(response->GetString(), response->GetStringLength())),
                    "the kind read differs from the document's");
            });
    }

    std::vector<unsigned char> bytes;
    const std::string& text = answers[0];
    if (POAvaticaJSONResultSet::DecodeBase64(text.data(), text.size(), bytes))
    {
        VaravFuzz::Require(bytes.size() <= (text.size() / 4) * 3 + 2, "base64 decoded into too many bytes");
    }
    return 0;
}
