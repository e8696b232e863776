#include "TestStoreStatement.h"

#include "TestStoreDataEngine.h"
#include "TestStoreSettings.h"

#include "DSI/IDataEngine.h"
#include "Support/ErrorException.h"

using namespace Varav::Support;

namespace Varav
{
namespace TestStore
{

TestStoreStatement::TestStoreStatement(DSI::IConnection* in_connection)
    : DSI::DSIStatement(in_connection, true)
{
}

AutoPtr<DSI::IDataEngine> TestStoreStatement::CreateDataEngine()
{
    TestStoreSettings::Apply("CreateDataEngine", GetWarningListener());
    return AutoPtr<DSI::IDataEngine>(new TestStoreDataEngine(this));
}

} // namespace TestStore
} // namespace Varav
