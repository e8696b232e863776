/*
 * Installs a newly made TestStoreCoercionHandler as the provider's coercion handler, passing it on
 * in an AutoPtr.
 */
#include "TestStoreCustomBehaviorProvider.h"

#include "TestStoreCoercionHandler.h"

namespace Varav
{
namespace TestStore
{

void TestStoreCustomBehaviorProvider::InitializeCoercionHandler()
{
    SetCoercionHandler(Support::AutoPtr<SQLEngine::ICoercionHandler>(new TestStoreCoercionHandler()));
}

} // namespace TestStore
} // namespace Varav
