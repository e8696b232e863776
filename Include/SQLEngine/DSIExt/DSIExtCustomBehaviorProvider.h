// Where a data engine changes the engine's own decisions: the result types of operations
// (coercion handler), the order of a column type's values (cell comparator factory), the code
// of arithmetic, negation and comparison (functor factory), and the column objects of CREATE
// TABLE (column factory). The defaults change nothing except that the column factory makes
// columns. A data engine returns its own provider from CreateCustomBehaviorProvider and
// overrides the Initialize operations it needs.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTCUSTOMBEHAVIORPROVIDER_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTCUSTOMBEHAVIORPROVIDER_H

#include "SQLEngine/DSIExt/ICellComparatorFactory.h"
#include "SQLEngine/DSIExt/ICoercionHandler.h"
#include "SQLEngine/DSIExt/IColumnFactory.h"
#include "SQLEngine/DSIExt/IFunctorFactory.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtSqlDataEngine;

class DSIExtCustomBehaviorProvider
{
public:
    DSIExtCustomBehaviorProvider();

    // The column factory goes first, then the functor factory, the comparator factory and the
    // coercion handler.
    virtual ~DSIExtCustomBehaviorProvider();

    // Each replaces (and frees) the object made before, so a pointer from the matching getter
    // lasts until the next call or the end of the provider.
    virtual void InitializeCellComparatorFactory();
    virtual void InitializeCoercionHandler();
    virtual void InitializeColumnFactory(DSIExtSqlDataEngine* in_dataEngine);
    virtual void InitializeFunctorFactory();

    // Still owned by the provider; null before the matching Initialize.
    ICoercionHandler* GetCoercionHandler() const { return m_coercionHandler.Get(); }
    ICellComparatorFactory* GetCellComparatorFactory() const { return m_cellComparatorFactory.Get(); }
    IFunctorFactory* GetFunctorFactory() const { return m_functorFactory.Get(); }
    IColumnFactory* GetColumnFactory() const { return m_columnFactory.Get(); }

    DSIExtCustomBehaviorProvider(const DSIExtCustomBehaviorProvider&) = delete;
    DSIExtCustomBehaviorProvider& operator=(const DSIExtCustomBehaviorProvider&) = delete;

protected:
    // For providers that install their own objects.
    void SetCoercionHandler(Support::AutoPtr<ICoercionHandler> in_handler);
    void SetCellComparatorFactory(Support::AutoPtr<ICellComparatorFactory> in_factory);
    void SetFunctorFactory(Support::AutoPtr<IFunctorFactory> in_factory);
    void SetColumnFactory(Support::AutoPtr<IColumnFactory> in_factory);

private:
    Support::AutoPtr<ICoercionHandler> m_coercionHandler;
    Support::AutoPtr<ICellComparatorFactory> m_cellComparatorFactory;
    Support::AutoPtr<IFunctorFactory> m_functorFactory;
    Support::AutoPtr<IColumnFactory> m_columnFactory;
};

} // namespace SQLEngine
} // namespace Varav

#endif
