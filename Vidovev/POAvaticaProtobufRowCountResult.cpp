/*
 * Holds the outcome of a statement that reports a number of rows instead of returning rows. Both
 * the count and the flag that says whether there is one are fixed at construction.
 */
#include "Vidovev/POAvaticaProtobufRowCountResult.h"

#include "Support/ILogger.h"

namespace Varav
{
namespace Vidovev
{

namespace
{
const char* const VIDOVEV_NAMESPACE = "Varav::Vidovev";
const char* const CLASS_NAME = "POAvaticaProtobufRowCountResult";
} // namespace

POAvaticaProtobufRowCountResult::POAvaticaProtobufRowCountResult(uint64_t in_rowCount, bool in_changesRows,
                                                                 Support::ILogger& in_log)
    : m_rowCount(in_rowCount), m_changesRows(in_changesRows), m_log(in_log)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "POAvaticaProtobufRowCountResult");
    }
}

// Leaves the processors untouched and reports 0 rows fetched, so a caller that fetches anyway
// finds no rows here.
uint32_t POAvaticaProtobufRowCountResult::BulkFetch(uint32_t, const std::vector<DSI::IBulkProcessor*>&)
{
    return 0;
}

bool POAvaticaProtobufRowCountResult::HasRowCount()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "HasRowCount");
    }
    // The flag decides, not the count: a statement that changed 0 rows still has a row count,
    // namely 0.
    return m_changesRows;
}

uint64_t POAvaticaProtobufRowCountResult::GetRowCount()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "GetRowCount");
    }
    return m_rowCount;
}

} // namespace Vidovev
} // namespace Varav
