// A data-store driver registered as the process's driver for the length of a test, whose
// properties the test sets.
#ifndef VARAV_TESTS_DSI_SCOPEDDRIVERPROPERTIES_H
#define VARAV_TESTS_DSI_SCOPEDDRIVERPROPERTIES_H

#include "TestDSIObjects.h"

#include "DSI/DSIDriverSingleton.h"
#include "Support/AttributeData.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace Tests
{

class ScopedDriverProperties
{
public:
    ScopedDriverProperties()
        : m_appEncoding(Support::varav_wstring::s_appCharEncoding),
          m_previous(DSI::DSIDriverSingleton::s_dsiDriver)
    {
        DSI::DSIDriverSingleton::s_dsiDriver = &m_driver;
    }

    ~ScopedDriverProperties()
    {
        DSI::DSIDriverSingleton::s_dsiDriver = m_previous;
        Support::varav_wstring::InitializeAppCharEncoding(m_appEncoding);
    }

    TestDSIDriver& Driver() { return m_driver; }

private:
    ScopedDriverProperties(const ScopedDriverProperties&) = delete;
    ScopedDriverProperties& operator=(const ScopedDriverProperties&) = delete;

    Support::EncodingType m_appEncoding;
    DSI::IDriver* m_previous;
    TestDSIDriver m_driver;
};

} // namespace Tests
} // namespace Varav

#endif
