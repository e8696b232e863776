#include "TestStoreStatement.h"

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
    throw ErrorException(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, 2, varav_wstring("FuncNotSupported"));
}

} // namespace TestStore
} // namespace Varav
