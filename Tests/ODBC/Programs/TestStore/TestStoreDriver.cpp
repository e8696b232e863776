#include "TestStoreDriver.h"

#include "TestStoreEnvironment.h"
#include "TestStoreSettings.h"

#include "DSI/DSIMessageSource.h"
#include "Support/AttributeData.h"
#include "Support/varav_wstring.h"

using namespace Varav::Support;

namespace Varav
{
namespace TestStore
{

TestStoreDriver::TestStoreDriver()
{
    SetProperty(DSI::DSI_DRIVER_NAME,
                AttributeData::MakeNewWStringAttributeData(varav_wstring("libvidovevodbc_test.so")));
    SetDefaultDriverVersion(1, 0, 0, 1000);
    // "StatementConcurrency=0": the statements of one connection run one at a time.
    if ("0" == TestStoreSettings::Get("StatementConcurrency", "1"))
    {
        SetProperty(DSI::DSI_ALLOW_INCREASED_STMT_CONCURRENCY, AttributeData::MakeNewUInt32AttributeData(0));
    }
    // The base makes its message source a DSIMessageSource.
    static_cast<DSI::DSIMessageSource*>(GetMessageSource().Get())
        ->RegisterMessages("TestStoreMessages", TESTSTORE_COMPONENT_ID);
}

AutoPtr<DSI::IEnvironment> TestStoreDriver::CreateEnvironment()
{
    TestStoreSettings::Apply("CreateEnvironment", nullptr);
    return AutoPtr<DSI::IEnvironment>(new TestStoreEnvironment(this));
}

} // namespace TestStore
} // namespace Varav
