// The contract between the layers of the driver and the one data-store driver object of the
// process; the support library reaches the driver's directory, log, message source and
// thread event handler through it.
#ifndef VARAV_DSI_IDRIVER_H
#define VARAV_DSI_IDRIVER_H

#include "Support/PlatformAbstraction/ThreadEventID.h"

namespace Varav
{
namespace Support
{
class ILogger;
class IMessageSource;
class varav_wstring;
template <class T> class SharedPtr;
} // namespace Support

namespace DSI
{

class IDriver
{
public:
    virtual ~IDriver() {}

    // The driver's log; never null.
    virtual Support::ILogger* GetDriverLog() = 0;

    // The handler told of the start and end of every pool worker, or null.
    virtual Support::ThreadEventHandler GetEventHandler() = 0;

    // A new reference to the driver's message source; the driver keeps its own reference.
    virtual Support::SharedPtr<Support::IMessageSource> GetMessageSource() = 0;

    // The directory of the driver library with its trailing "/", or the null string when it
    // could not be determined.
    virtual const Support::varav_wstring& GetDriverLocation() = 0;
};

} // namespace DSI
} // namespace Varav

#endif
