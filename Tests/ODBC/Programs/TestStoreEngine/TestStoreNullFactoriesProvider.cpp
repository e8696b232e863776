/*
 * Answers each initialization call by passing an empty AutoPtr to the matching setter, so the
 * setter still runs but receives no object.
 */
#include "TestStoreNullFactoriesProvider.h"

namespace Varav
{
namespace TestStore
{

void TestStoreNullFactoriesProvider::InitializeCellComparatorFactory()
{
    SetCellComparatorFactory(Support::AutoPtr<SQLEngine::ICellComparatorFactory>());
}

void TestStoreNullFactoriesProvider::InitializeCoercionHandler()
{
    SetCoercionHandler(Support::AutoPtr<SQLEngine::ICoercionHandler>());
}

// The data engine goes unnamed because no column factory is built that would need it.
void TestStoreNullFactoriesProvider::InitializeColumnFactory(SQLEngine::DSIExtSqlDataEngine*)
{
    SetColumnFactory(Support::AutoPtr<SQLEngine::IColumnFactory>());
}

void TestStoreNullFactoriesProvider::InitializeFunctorFactory()
{
    SetFunctorFactory(Support::AutoPtr<SQLEngine::IFunctorFactory>());
}

} // namespace TestStore
} // namespace Varav
