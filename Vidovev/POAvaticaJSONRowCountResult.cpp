/*
 * Reads the row count of a statement out of a JSON answer. The constructor parses the text into
 * m_document and points m_result at the first element of "results"; the getters read the count
 * from there at each call. An answer without a result or with a negative count has one meaning
 * throughout, unknown, which is -1 in GetRowCount64 and UINT64_MAX in GetRowCount.
 */
#include "Vidovev/POAvaticaJSONRowCountResult.h"

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Vidovev/POAvaticaJSONResultSetUtils.h"
#include "Vidovev/RESTAction.h"

#include <vector>

using Varav::Support::ErrorException;
using Varav::Support::varav_wstring;

namespace Varav
{
namespace Vidovev
{

namespace
{
const char* const VIDOVEV_NAMESPACE = "Varav::Vidovev";
const char* const CLASS_NAME = "POAvaticaJSONRowCountResult";
} // namespace

POAvaticaJSONRowCountResult::POAvaticaJSONRowCountResult(const std::string& in_response, bool in_changesRows,
                                                         Support::ILogger& in_log)
    : m_result(nullptr), m_changesRows(in_changesRows), m_log(in_log)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, CLASS_NAME);
    }
    POAvaticaJSONResultSetUtils::Parse(in_response, m_document);
    if (!m_document.IsObject())
    {
        // The answer's start, its bytes that are no text escaped.
        const std::string text = RESTAction::PrintableAnswer(in_response);
        throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("POAvaticaResponseError"),
                             std::vector<varav_wstring>(1, varav_wstring(text)));
    }
    POAvaticaJSONResultSetUtils::ThrowIfResultLost(m_document);
    const rapidjson::Value* results = nullptr;
    if (POAvaticaJSONResultSetUtils::GetMemberElementValue(m_document, "results", &results) &&
        results->IsArray() && !results->Empty())
    {
        // Points into m_document, which must stay unchanged as long as this object is used. With
        // no results m_result stays null.
        m_result = &(*results)[0];
    }
}

int64_t POAvaticaJSONRowCountResult::GetRowCount64()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "GetRowCount");
    }
    int64_t count = -1;
    if (nullptr != m_result)
    {
        // Counts of data-changing statements can pass 2^31 rows: read the whole number.
        POAvaticaJSONResultSetUtils::GetInt64ElementValue(*m_result, "updateCount", count);
    }
    // Folds all negative counts into -1, so that HasRowCount need compare with that one value: -5
    // becomes -1, 0 stays 0.
    return (count < 0) ? -1 : count;
}

bool POAvaticaJSONRowCountResult::HasRowCount()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "HasRowCount");
    }
    // A statement that changes no rows has no count, even when its answer carries one.
    return m_changesRows && (-1 != GetRowCount64());
}

uint64_t POAvaticaJSONRowCountResult::GetRowCount()
{
    const int64_t count = GetRowCount64();
    return (count < 0) ? UINT64_MAX : static_cast<uint64_t>(count);
}

} // namespace Vidovev
} // namespace Varav
