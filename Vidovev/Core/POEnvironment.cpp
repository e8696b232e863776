/*
 * Forms the link between the driver and its connections: PODriver creates the environment with a
 * pointer to itself, and each CreateConnection call returns a new connection that is given this
 * environment.
 */
#include "Vidovev/Core/POEnvironment.h"

#include "DSI/IDriver.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Vidovev/Core/ZORarezidive.h"

namespace Varav
{
namespace Vidovev
{

namespace
{
const char* const VIDOVEV_NAMESPACE = "Varav::Vidovev";
} // namespace

POEnvironment::POEnvironment(DSI::IDriver* in_driver) : DSI::DSIEnvironment(in_driver)
{
    Support::ILogger* log = GetLog();
    // The log may be null here, so it is tested before its level; entry traces appear only at
    // levels above debug.
    if ((nullptr != log) && (log->GetLogLevel() > Support::LOG_DEBUG))
    {
        log->LogFunctionEntrance(VIDOVEV_NAMESPACE, "POEnvironment", "POEnvironment");
    }
}

POEnvironment::~POEnvironment() {}

Support::AutoPtr<DSI::IConnection> POEnvironment::CreateConnection()
{
    Support::ILogger* log = GetLog();
    if ((nullptr != log) && (log->GetLogLevel() > Support::LOG_DEBUG))
    {
        log->LogFunctionEntrance(VIDOVEV_NAMESPACE, "POEnvironment", "CreateConnection");
    }
    return Support::AutoPtr<DSI::IConnection>(new ZORarezidive(this));
}

} // namespace Vidovev
} // namespace Varav
