/*
 * Owns four replaceable parts: the coercion handler and the factories for cell comparators,
 * functors and columns. Each Initialize method builds the default part and passes it to the
 * matching setter, which takes ownership and drops the part held before. An Initialize call made
 * after a setter therefore replaces what was set.
 */
#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"

#include "SQLEngine/DSIExt/DSIExtCellComparatorFactory.h"
#include "SQLEngine/DSIExt/DSIExtCoercionHandler.h"
#include "SQLEngine/DSIExt/DSIExtColumnFactory.h"
#include "SQLEngine/DSIExt/DSIExtFunctorFactory.h"

#include <utility>

using namespace Varav::SQLEngine;
using Varav::Support::AutoPtr;

DSIExtCustomBehaviorProvider::DSIExtCustomBehaviorProvider() {}

DSIExtCustomBehaviorProvider::~DSIExtCustomBehaviorProvider()
{
    // Clearing the parts here fixes their order of destruction, whatever the order in which the
    // members are declared.
    m_columnFactory.Clear();
    m_functorFactory.Clear();
    m_cellComparatorFactory.Clear();
    m_coercionHandler.Clear();
}

void DSIExtCustomBehaviorProvider::InitializeCellComparatorFactory()
{
    SetCellComparatorFactory(AutoPtr<ICellComparatorFactory>(new DSIExtCellComparatorFactory()));
}

void DSIExtCustomBehaviorProvider::InitializeCoercionHandler()
{
    SetCoercionHandler(AutoPtr<ICoercionHandler>(new DSIExtCoercionHandler()));
}

// The column factory resolves type names through this engine, so the engine must still exist
// whenever CreateColumn runs.
void DSIExtCustomBehaviorProvider::InitializeColumnFactory(DSIExtSqlDataEngine* in_dataEngine)
{
    SetColumnFactory(AutoPtr<IColumnFactory>(new DSIExtColumnFactory(in_dataEngine)));
}

void DSIExtCustomBehaviorProvider::InitializeFunctorFactory()
{
    SetFunctorFactory(AutoPtr<IFunctorFactory>(new DSIExtFunctorFactory()));
}

void DSIExtCustomBehaviorProvider::SetCoercionHandler(AutoPtr<ICoercionHandler> in_handler)
{
    m_coercionHandler = std::move(in_handler);
}

void DSIExtCustomBehaviorProvider::SetCellComparatorFactory(AutoPtr<ICellComparatorFactory> in_factory)
{
    m_cellComparatorFactory = std::move(in_factory);
}

void DSIExtCustomBehaviorProvider::SetFunctorFactory(AutoPtr<IFunctorFactory> in_factory)
{
    m_functorFactory = std::move(in_factory);
}

void DSIExtCustomBehaviorProvider::SetColumnFactory(AutoPtr<IColumnFactory> in_factory)
{
    m_columnFactory = std::move(in_factory);
}
