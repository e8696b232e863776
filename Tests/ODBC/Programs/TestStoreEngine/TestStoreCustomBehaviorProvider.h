// The test store's behaviour provider: the framework's defaults with the store's overriding
// coercion handler.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORECUSTOMBEHAVIORPROVIDER_H
#define VARAV_TESTS_TESTSTORE_TESTSTORECUSTOMBEHAVIORPROVIDER_H

#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"

namespace Varav
{
namespace TestStore
{

class TestStoreCustomBehaviorProvider : public SQLEngine::DSIExtCustomBehaviorProvider
{
public:
    void InitializeCoercionHandler() override;
};

} // namespace TestStore
} // namespace Varav

#endif
