// A behaviour provider that installs nothing: every factory and the coercion handler stay null,
// so the engine must fall back on its built-in ones. The store's engine returns it when the
// setting "engine.nullfactories" is "Y".
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORENULLFACTORIESPROVIDER_H
#define VARAV_TESTS_TESTSTORE_TESTSTORENULLFACTORIESPROVIDER_H

#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"

namespace Varav
{
namespace TestStore
{

class TestStoreNullFactoriesProvider : public SQLEngine::DSIExtCustomBehaviorProvider
{
public:
    void InitializeCellComparatorFactory() override;
    void InitializeCoercionHandler() override;
    void InitializeColumnFactory(SQLEngine::DSIExtSqlDataEngine* in_dataEngine) override;
    void InitializeFunctorFactory() override;
};

} // namespace TestStore
} // namespace Varav

#endif
