// Base of every data-store driver: keeps the driver properties with their defaults, the
// message source and the lazily opened driver log. A concrete driver supplies its environments
// and may overwrite properties in its constructor.
#ifndef VARAV_DSI_DSIDRIVER_H
#define VARAV_DSI_DSIDRIVER_H

#include "DSI/IDriver.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/SharedPtr.h"
#include "Support/varav_wstring.h"

#include <map>

namespace Varav
{
namespace Support
{
class AttributeData;
} // namespace Support

namespace DSI
{

class DSIMessageSource;

class DSIDriver : public IDriver
{
public:
    DSIDriver();

    virtual ~DSIDriver();

    Support::ILogger* GetDriverLog() override;

    Support::ThreadEventHandler GetEventHandler() override;

    uint32_t GetInstanceID() override;

    Support::SharedPtr<Support::IMessageSource> GetMessageSource() override;

    Support::AttributeData* GetProperty(DSIDriverPropertyKey in_key) override;

    bool IsDriverUnloading() override;

    void SetDriverUnloadingFlag() override;

    void SetInstanceID(uint32_t in_instanceID) override;

    Support::AutoPtr<UtilityFactory> CreateUtilityFactory() override;

    Support::AutoPtr<Support::ICredentialFactory> CreateCredentialFactory() override;

    const Support::varav_wstring& GetDriverLocation() override;

    // Takes ownership of in_value and deletes any value it replaces.
    void SetProperty(DSIDriverPropertyKey in_key, Support::AttributeData* in_value);

    DSIDriver(const DSIDriver&) = delete;
    DSIDriver& operator=(const DSIDriver&) = delete;

protected:
    void ClearPropertyValues();

    // Stores "major.minor.build" as two, two and four digits; the patch number is not shown.
    void SetDefaultDriverVersion(int32_t in_major, int32_t in_minor, int32_t in_patch, int32_t in_build);

private:
    void SetDefaultPropertyValues();

    void SetMemoryManagerPropertyValues();

    Support::SharedPtr<DSIMessageSource> m_messageSource;
    uint32_t m_instanceID;
    std::map<DSIDriverPropertyKey, Support::AttributeData*> m_properties;
    Support::CriticalSection m_logLock;
    Support::ILogger* m_driverLog;
    bool m_isUnloading;
    Support::varav_wstring m_driverLocation;
};

} // namespace DSI
} // namespace Varav

#endif
