// The data-store side of an ODBC environment: its properties and the connections it makes.
#ifndef VARAV_DSI_IENVIRONMENT_H
#define VARAV_DSI_IENVIRONMENT_H

#include "DSI/DSIEnvPropertyKey.h"
#include "DSI/IWarningSource.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace Support
{
class AttributeData;
class ICredentials;
class ILogger;
} // namespace Support

namespace DSI
{

class IConnection;
class IDriver;

class IEnvironment : public IWarningSource
{
public:
    virtual ~IEnvironment() {}

    // A new connection that the caller owns.
    virtual Support::AutoPtr<IConnection> CreateConnection() = 0;

    // A new connection made with the given credentials.
    virtual Support::AutoPtr<IConnection> CreateConnection(Support::ICredentials* in_credentials) = 0;

    virtual Support::ILogger* GetLog() = 0;

    virtual IDriver* GetParentDriver() = 0;

    // The stored value, still owned by the environment; throws for a key that is not stored.
    virtual Support::AttributeData* GetProperty(DSIEnvPropertyKey in_key) = 0;

    // Takes ownership of in_value.
    virtual void SetProperty(DSIEnvPropertyKey in_key, Support::AttributeData* in_value) = 0;
};

} // namespace DSI
} // namespace Varav

#endif
