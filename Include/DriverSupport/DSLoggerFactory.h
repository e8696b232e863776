// Creates the driver's and the connections' file loggers.
#ifndef VARAV_DRIVERSUPPORT_DSLOGGERFACTORY_H
#define VARAV_DRIVERSUPPORT_DSLOGGERFACTORY_H

#include "Support/varav_wstring.h"

namespace Varav
{
namespace Support
{
class ILogger;
} // namespace Support

namespace DriverSupport
{

class DSLoggerFactory
{
public:
    // A new file logger (owned by the caller) writing to that file in the "LogPath" folder.
    static Support::ILogger* CreateLogger(const Support::varav_wstring& in_fileName);

    // Kept for callers that pass an activity id; file logs do not record one.
    static void SetActivityId(const Support::varav_wstring& in_activityId, Support::ILogger* in_log);
};

} // namespace DriverSupport
} // namespace Varav

#endif
