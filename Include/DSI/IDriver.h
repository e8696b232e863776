// The contract between the layers of the driver and the one data-store driver object of the
// process: its environments, properties, log, message source, thread event handler, factories
// and directory.
#ifndef VARAV_DSI_IDRIVER_H
#define VARAV_DSI_IDRIVER_H

#include "DSI/DSIDriverPropertyKey.h"
#include "Support/AutoPtr.h"
#include "Support/PlatformAbstraction/ThreadEventID.h"

#include <cstdint>

namespace Varav
{
namespace Support
{
class AttributeData;
class ICredentialFactory;
class ILogger;
class IMessageSource;
class varav_wstring;
template <class T> class SharedPtr;
} // namespace Support

namespace DSI
{

class IEnvironment;
class UtilityFactory;

class IDriver
{
public:
    virtual ~IDriver() {}

    // A new environment that the caller owns.
    virtual Support::AutoPtr<IEnvironment> CreateEnvironment() = 0;

    // The driver's log; never null.
    virtual Support::ILogger* GetDriverLog() = 0;

    // The handler told of the start and end of every pool worker, or null.
    virtual Support::ThreadEventHandler GetEventHandler() = 0;

    virtual uint32_t GetInstanceID() = 0;

    // A new reference to the driver's message source; the driver keeps its own reference.
    virtual Support::SharedPtr<Support::IMessageSource> GetMessageSource() = 0;

    // The stored value, still owned by the driver; throws for a key that is not stored.
    virtual Support::AttributeData* GetProperty(DSIDriverPropertyKey in_key) = 0;

    virtual bool IsDriverUnloading() = 0;

    virtual void SetDriverUnloadingFlag() = 0;

    // Also records the directory of the driver library.
    virtual void SetInstanceID(uint32_t in_instanceID) = 0;

    // The factories of the process-wide type and conversion services.
    virtual Support::AutoPtr<UtilityFactory> CreateUtilityFactory() = 0;

    virtual Support::AutoPtr<Support::ICredentialFactory> CreateCredentialFactory() = 0;

    // The directory of the driver library with its trailing "/", or the null string when it
    // could not be determined.
    virtual const Support::varav_wstring& GetDriverLocation() = 0;
};

} // namespace DSI
} // namespace Varav

#endif
