/*
 * Turns the exception being handled into a log entry by throwing it again and sorting it by type.
 * An ErrorException goes to the driver's log as an object, others as text. GetDriverLog returns
 * null without a driver, and ReportText then writes to standard error instead.
 */
#include "PlatformAbstraction/ThreadExceptionReporter.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/PlatformAbstraction/Platform.h"

#include <exception>
#include <string>

namespace Varav
{
namespace Support
{

namespace
{

const char* const SUPPORT_NAMESPACE = "Varav::Support";

ILogger* GetDriverLog()
{
    DSI::IDriver* driver = DSI::DSIDriverSingleton::GetDSIDriver();
    return (nullptr == driver) ? nullptr : driver->GetDriverLog();
}

void ReportText(const char* in_className, const char* in_functionName, const std::string& in_text)
{
    ILogger* log = GetDriverLog();
    if (nullptr != log)
    {
        // The text is passed as an argument, not as the format, so percent signs in an exception
        // message are printed as they are.
        log->LogError(SUPPORT_NAMESPACE, in_className, in_functionName, "%s", in_text.c_str());
    }
    else
    {
        Platform::LogToStdErr(std::string(in_className) + "::" + in_functionName + ": " + in_text);
    }
}

} // namespace

void ThreadExceptionReporter::ReportCurrentException(const char* in_className, const char* in_functionName)
{
    try
    {
        try
        {
            // Needs an exception in flight: without one, a bare throw ends the process through
            // std::terminate, which the outer catch cannot stop.
            throw;
        }
        catch (const ErrorException& e)
        {
            ILogger* log = GetDriverLog();
            if (nullptr != log)
            {
                log->LogError(SUPPORT_NAMESPACE, in_className, in_functionName, e);
            }
            else
            {
                ReportText(in_className, in_functionName, e.ToString().GetAsUTF8());
            }
        }
        catch (const std::exception& e)
        {
            ReportText(in_className, in_functionName, e.what());
        }
        catch (...)
        {
            ReportText(in_className, in_functionName, "Unknown exception.");
        }
    }
    catch (...)
    {
        // Reporting itself failed (out of memory, a failing log): nothing more can be done.
    }
}

} // namespace Support
} // namespace Varav
