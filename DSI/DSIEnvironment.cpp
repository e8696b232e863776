/*
 * Holds the properties of one environment and passes requests for the message source and the log
 * on to its parent driver. The constructor stores a default for each known property; after that,
 * reads and replacements go through a lock. The environment owns its property values but only
 * borrows the driver and the warning listener, so both must stay alive while it uses them.
 */
#include "DSI/DSIEnvironment.h"

#include "DSI/DSIException.h"
#include "DSI/IConnection.h"
#include "DSI/IDriver.h"
#include "Support/AttributeData.h"
#include "Support/IMessageSource.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/SharedPtr.h"

#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

DSIEnvironment::DSIEnvironment(IDriver* in_parentDriver)
    : m_warningListener(nullptr), m_parentDriver(in_parentDriver)
{
    // The first store of this key takes the insertion path in SetProperty, so the check on later
    // changes does not apply to it.
    SetProperty(DSI_ENV_OUTPUT_NTS, AttributeData::MakeNewUInt32AttributeData(1));
    SetProperty(DSI_ENV_MAX_DRIVER_CONNECTIONS, AttributeData::MakeNewUInt16AttributeData(0));
    SetProperty(DSI_ENV_ODBC_VERSION, AttributeData::MakeNewInt32AttributeData(3));
    SetProperty(DSI_ENV_APPLICATION_KEY, AttributeData::MakeNewWStringAttributeData(varav_wstring("")));
    SetProperty(DSI_ENV_PRIVATE_DRIVER_LOCATION,
                AttributeData::MakeNewWStringAttributeData(varav_wstring("")));
}

DSIEnvironment::~DSIEnvironment()
{
    for (std::map<DSIEnvPropertyKey, AttributeData*>::value_type& entry : m_properties)
    {
        delete entry.second;
    }
}

SharedPtr<IMessageSource> DSIEnvironment::GetMessageSource()
{
    return m_parentDriver->GetMessageSource();
}

IWarningListener* DSIEnvironment::GetWarningListener()
{
    return m_warningListener;
}

void DSIEnvironment::RegisterWarningListener(IWarningListener* in_listener)
{
    m_warningListener = in_listener;
}

AutoPtr<IConnection> DSIEnvironment::CreateConnection(ICredentials* /* in_credentials */)
{
    // Always throws, and the credentials are not looked at. This constructor takes no state, so
    // the error carries DIAG_GENERAL_ERROR.
    throw DSIException(varav_wstring("FuncNotSupported"), -1, -1);
}

ILogger* DSIEnvironment::GetLog()
{
    return m_parentDriver->GetDriverLog();
}

IDriver* DSIEnvironment::GetParentDriver()
{
    return m_parentDriver;
}

AttributeData* DSIEnvironment::GetProperty(DSIEnvPropertyKey in_key)
{
    {
        // The lock covers only the lookup; the inner block ends it before the error message is
        // built. The returned value still belongs to the map and is deleted when its key is
        // replaced.
        CriticalSectionGuard guard(m_propertyLock);
        std::map<DSIEnvPropertyKey, AttributeData*>::iterator found = m_properties.find(in_key);
        if (m_properties.end() != found)
        {
            return found->second;
        }
    }
    std::vector<varav_wstring> params;
    params.push_back(NumberConverter::ConvertInt32ToWString(in_key));
    throw DSIException(varav_wstring("DSIEnvPropNotFound"), params, -1, -1);
}

// Takes ownership of in_value on every path, including the ones that throw or ignore it, so
// callers must not delete it or use it afterwards.
void DSIEnvironment::SetProperty(DSIEnvPropertyKey in_key, AttributeData* in_value)
{
    AutoPtr<AttributeData> value(in_value);
    // Declared outside the locked block so that the replaced value is deleted after the lock is
    // released.
    AutoPtr<AttributeData> replaced;
    {
        CriticalSectionGuard guard(m_propertyLock);
        std::map<DSIEnvPropertyKey, AttributeData*>::iterator found = m_properties.find(in_key);
        if (m_properties.end() == found)
        {
            // The AutoPtr lets go only once the map holds the pointer, so a failed insertion does
            // not leak the value.
            m_properties.emplace(in_key, value.Get());
            value.Detach();
            return;
        }
        // Once the default is in place this key cannot change: 0 is refused with an error, and
        // other values are dropped while the stored 1 stays.
        if (DSI_ENV_OUTPUT_NTS == in_key)
        {
            // Output is always null-terminated: a request to keep it so changes nothing.
            if (0 == value->GetUInt32Value())
            {
                throw ErrorException(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, DSIException::DSI_COMPONENT_ID,
                                     varav_wstring("EnvAttrOutputNtsNotSupported"), -1, -1);
            }
            return;
        }
        replaced = found->second;
        found->second = value.Detach();
    }
}

} // namespace DSI
} // namespace Varav
