/*
 * Records how each set of a parameter array fared, and mirrors it into the application's status
 * array when one is bound. Sets start as unused, and later statuses are merged so that the more
 * serious outcome survives. Set numbers count from 1, while the vectors and application arrays
 * count from 0.
 */
#include "ODBC/ParameterSetStatusSet.h"

#include "ODBC/AppBuffer.h"
#include "ODBC/ODBCInternalException.h"

namespace Varav
{
namespace ODBC
{

namespace
{

SQLUSMALLINT ToApplication(DSI::DSIParamSetStatus in_status)
{
    switch (in_status)
    {
    case DSI::DSI_PARAM_SET_SUCCESS:
        return SQL_PARAM_SUCCESS;
    case DSI::DSI_PARAM_SET_SUCCESS_WITH_INFO:
        return SQL_PARAM_SUCCESS_WITH_INFO;
    case DSI::DSI_PARAM_SET_DIAG_UNAVAILABLE:
        return SQL_PARAM_DIAG_UNAVAILABLE;
    case DSI::DSI_PARAM_SET_ERROR:
        return SQL_PARAM_ERROR;
    case DSI::DSI_PARAM_SET_UNUSED:
    default:
        return SQL_PARAM_UNUSED;
    }
}

} // namespace

ParameterSetStatusSet::ParameterSetStatusSet(SQLULEN in_count, SQLUSMALLINT* io_statusArray,
                                             const SQLUSMALLINT* in_operations)
    : m_statuses(in_count, DSI::DSI_PARAM_SET_UNUSED), m_isIgnored(in_count, false),
      m_statusArray(io_statusArray)
{
    for (SQLULEN i = 0; i < in_count; ++i)
    {
        // The operation array is read once, here, so changes the application makes to it during
        // execution do not alter which sets this object treats as ignored.
        m_isIgnored[i] =
            (nullptr != in_operations) && (SQL_PARAM_IGNORE == AppBuffer::Read(in_operations + i));
        m_setsToProcess += m_isIgnored[i] ? 0 : 1;
        if (nullptr != m_statusArray)
        {
            AppBuffer::Write(m_statusArray + i, SQL_PARAM_UNUSED);
        }
    }
}

void ParameterSetStatusSet::Check(uint32_t in_setNumber) const
{
    // Zero has to be refused before callers subtract 1, as the index would wrap around. With a
    // count of 0, no set number passes.
    if ((0 == in_setNumber) || (in_setNumber > m_statuses.size()))
    {
        throw ODBCInternalException(Support::varav_wstring("InvalidParamSetNumber"));
    }
}

DSI::DSIParamSetStatus ParameterSetStatusSet::GetStatus(uint32_t in_setNumber) const
{
    Check(in_setNumber);
    return m_statuses[in_setNumber - 1];
}

void ParameterSetStatusSet::SetStatus(uint32_t in_setNumber, DSI::DSIParamSetStatus in_status)
{
    Check(in_setNumber);
    DSI::DSIParamSetStatus& current = m_statuses[in_setNumber - 1];
    // An error always wins; a later success never hides a warning or an error already recorded.
    const bool isKept =
        (DSI::DSI_PARAM_SET_ERROR == current) ||
        ((DSI::DSI_PARAM_SET_SUCCESS == in_status) && ((DSI::DSI_PARAM_SET_SUCCESS_WITH_INFO == current) ||
                                                       (DSI::DSI_PARAM_SET_DIAG_UNAVAILABLE == current))) ||
        ((DSI::DSI_PARAM_SET_SUCCESS_WITH_INFO == in_status) &&
         (DSI::DSI_PARAM_SET_DIAG_UNAVAILABLE == current));
    if ((DSI::DSI_PARAM_SET_ERROR != in_status) && isKept)
    {
        return;
    }
    current = in_status;
    if (nullptr != m_statusArray)
    {
        AppBuffer::Write(m_statusArray + (in_setNumber - 1), ToApplication(in_status));
    }
}

void ParameterSetStatusSet::MarkFailedSet(uint32_t in_setNumber)
{
    SetStatus(in_setNumber, DSI::DSI_PARAM_SET_ERROR);
}

// Failed sets count as processed: success, error, unused gives 2.
SQLULEN ParameterSetStatusSet::GetProcessedCount() const
{
    SQLULEN processed = 0;
    for (DSI::DSIParamSetStatus status : m_statuses)
    {
        processed += (DSI::DSI_PARAM_SET_UNUSED != status) ? 1 : 0;
    }
    return processed;
}

bool ParameterSetStatusSet::IsToProcess(uint32_t in_setNumber) const
{
    Check(in_setNumber);
    return !m_isIgnored[in_setNumber - 1];
}

} // namespace ODBC
} // namespace Varav
