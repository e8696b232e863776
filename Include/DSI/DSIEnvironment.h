// Base of every data-store environment: keeps the environment properties under a lock and
// reaches the driver's log and message source. A concrete environment makes the connections.
#ifndef VARAV_DSI_DSIENVIRONMENT_H
#define VARAV_DSI_DSIENVIRONMENT_H

#include "DSI/IEnvironment.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

#include <map>

namespace Varav
{
namespace DSI
{

class DSIEnvironment : public IEnvironment
{
public:
    explicit DSIEnvironment(IDriver* in_parentDriver);

    virtual ~DSIEnvironment();

    Support::SharedPtr<Support::IMessageSource> GetMessageSource() override;

    Support::IWarningListener* GetWarningListener() override;

    void RegisterWarningListener(Support::IWarningListener* in_listener) override;

    using IEnvironment::CreateConnection;

    // Refused with "FuncNotSupported"; an environment that supports credentials overrides it.
    Support::AutoPtr<IConnection> CreateConnection(Support::ICredentials* in_credentials) override;

    Support::ILogger* GetLog() override;

    IDriver* GetParentDriver() override;

    Support::AttributeData* GetProperty(DSIEnvPropertyKey in_key) override;

    // The output-NTS property stays on: a non-zero value is dropped, zero is refused.
    void SetProperty(DSIEnvPropertyKey in_key, Support::AttributeData* in_value) override;

    DSIEnvironment(const DSIEnvironment&) = delete;
    DSIEnvironment& operator=(const DSIEnvironment&) = delete;

private:
    Support::CriticalSection m_propertyLock;
    std::map<DSIEnvPropertyKey, Support::AttributeData*> m_properties;
    Support::IWarningListener* m_warningListener;
    IDriver* m_parentDriver;
};

} // namespace DSI
} // namespace Varav

#endif
