#include "PlatformAbstraction/ThreadExceptionReporter.h"

#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/Platform.h"

#include <exception>
#include <string>

namespace Varav
{
namespace Support
{

namespace
{

void ReportText(const char* in_className, const char* in_functionName, const std::string& in_text)
{
    Platform::LogToStdErr(std::string(in_className) + "::" + in_functionName + ": " + in_text);
}

} // namespace

void ThreadExceptionReporter::ReportCurrentException(const char* in_className, const char* in_functionName)
{
    try
    {
        try
        {
            throw;
        }
        catch (const ErrorException& e)
        {
            ReportText(in_className, in_functionName, e.ToString().GetAsUTF8());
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
