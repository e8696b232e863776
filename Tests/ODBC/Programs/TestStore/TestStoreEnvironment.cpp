/*
 * Makes connections bound to this environment, applying the settings for that operation first, so
 * an exception thrown there leaves no connection made.
 */
#include "TestStoreEnvironment.h"

#include "TestStoreConnection.h"
#include "TestStoreSettings.h"

using namespace Varav::Support;

namespace Varav
{
namespace TestStore
{

TestStoreEnvironment::TestStoreEnvironment(DSI::IDriver* in_driver) : DSI::DSIEnvironment(in_driver) {}

AutoPtr<DSI::IConnection> TestStoreEnvironment::CreateConnection()
{
    TestStoreSettings::Apply("CreateConnection", GetWarningListener());
    return AutoPtr<DSI::IConnection>(new TestStoreConnection(this));
}

} // namespace TestStore
} // namespace Varav
