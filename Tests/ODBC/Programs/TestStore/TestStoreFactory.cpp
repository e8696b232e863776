// The driver factory of the test build of the driver library.
#include "TestStoreDriver.h"
#include "TestStoreSettings.h"

#include "DSI/DSIDriverFactory.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

IDriver* DSIDriverFactory(uint32_t& out_instanceID)
{
    out_instanceID = 1;
    TestStore::TestStoreSettings::Apply("Start", nullptr);
    if (TestStore::TestStoreSettings::TakeStartFailure())
    {
        // The start switches tracing to standard error only after the factory; a refused start
        // switches it here so that tests see what the driver reports about the refusal.
        Platform::SetLogToStdErr(VaravSettingReader::GetTraceToStdErr());
        throw ErrorException(DIAG_GENERAL_ERROR, TestStore::TESTSTORE_COMPONENT_ID,
                             varav_wstring("TestStoreStartRefused"));
    }
    return new TestStore::TestStoreDriver();
}

} // namespace DSI
} // namespace Varav
