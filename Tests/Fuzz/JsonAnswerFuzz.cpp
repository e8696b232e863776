// Avatica JSON answers as the JSON result set, execution context and row-count result read
// them: the first byte picks the columns and whether the frames are checked as an older
// server's; the rest is the first answer, then fetch answers, separated by 0x1E bytes. Every
// row is read cell by cell, binary cells through the base64 decoder.
// Invariant: no sanitizer report, no leak, no hang; every answer either gives rows and cells
// or throws an ErrorException with a diagnostic, whose parameters hold no control character
// where it names an answer it cannot use; a result ends only at a frame marked done of an
// answer that does not say the server lost the statement or the result; a decoded binary
// value is never longer than three bytes for every four characters (plus two); the kind an
// answer names, read without a document, is its document's "response" text.
#include <cctype>
#include <string>
#include <vector>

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

const char* const kColumnSets[] = {
    "\"BIGINT\",\"VARCHAR\",\"VARBINARY\"",
    "\"INTEGER\",\"DECIMAL\",\"DOUBLE\",\"BOOLEAN\"",
    "\"DATE\",\"TIME\",\"TIMESTAMP\",\"CHAR\"",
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
            // Bounded: the client answers "done" once its script is used up.
            for (int row = 0; row < 10000; ++row)
            {
                if (!result.Move(Varav::DSI::DSI_DIR_NEXT, 0))
                {
                    isEndReached = true;
                    break;
                }
                for (uint16_t i = 0; i < columns->GetColumnCount(); ++i)
                {
                    VaravFuzz::ValueOrDiagnostic([&]() { result.RetrieveData(i, cells[i].Get(), 0, -1); });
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

    // The kind read without a document is the one the document gives, and a text nested
    // past the bound is never parsed.
    std::string kind;
    if (POAvaticaJSONResultSetUtils::ReadKind(answers[0], kind))
    {
        uint64_t values = 0;
        uint64_t nesting = 0;
        POAvaticaJSONResultSetUtils::Measure(answers[0], values, nesting);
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
