/*
 * Creates the driver's file logger, which is handed out as a raw pointer from new; setting an
 * activity ID does nothing.
 */
#include "DriverSupport/DSLoggerFactory.h"

#include "DSI/DSIFileLogger.h"

namespace Varav
{
namespace DriverSupport
{

Support::ILogger* DSLoggerFactory::CreateLogger(const Support::varav_wstring& in_fileName)
{
    return new DSI::DSIFileLogger(in_fileName);
}

void DSLoggerFactory::SetActivityId(const Support::varav_wstring&, Support::ILogger*) {}

} // namespace DriverSupport
} // namespace Varav
