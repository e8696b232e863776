/*
 * Brackets a driver function with calls to an event handler, if there is one: Enter reports the
 * start, and the destructor reports the end with the function's id. What the handler throws at the
 * end is logged and goes no further.
 */
#include "ODBC/EventHandlerHelper.h"

#include "ODBC/CaughtExceptionText.h"
#include "ODBC/Driver.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"

#include <cstdint>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

void EventHandlerHelper::Enter(int32_t in_eventCode, void* in_object)
{
    if (nullptr != m_handler)
    {
        m_handler(in_eventCode, in_object);
    }
    // Set only once the handler has returned: if it throws, no end event follows for a start that
    // failed.
    m_isEntered = true;
}

EventHandlerHelper::~EventHandlerHelper()
{
    if (!m_isEntered || (nullptr == m_handler))
    {
        return;
    }
    // An exception leaving a destructor would end the process.
    try
    {
        m_handler(EVENT_FUNCTION_END, reinterpret_cast<void*>(static_cast<uintptr_t>(m_functionId)));
    }
    catch (...)
    {
        try
        {
            ILogger* log = Driver::GetDriver()->GetDSILog();
            if ((nullptr != log) && (LOG_ERROR <= log->GetLogLevel()))
            {
                try
                {
                    // Thrown again only to sort it by type, so that an ErrorException is logged as
                    // such.
                    throw;
                }
                catch (ErrorException& e)
                {
                    log->LogError("Varav::ODBC", "EventHandlerHelper", "~EventHandlerHelper", e);
                }
                catch (...)
                {
                    log->LogError("Varav::ODBC", "EventHandlerHelper", "~EventHandlerHelper", "%s",
                                  CaughtExceptionText::Get().c_str());
                }
            }
        }
        catch (...)
        {
        }
    }
}

} // namespace ODBC
} // namespace Varav
