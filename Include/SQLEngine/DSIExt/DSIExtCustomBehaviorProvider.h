// Where a data engine changes the engine's standard behaviour (type coercion, cell comparison,
// functors, column creation). The default changes nothing.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTCUSTOMBEHAVIORPROVIDER_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTCUSTOMBEHAVIORPROVIDER_H

namespace Varav
{
namespace SQLEngine
{

class DSIExtSqlDataEngine;

class DSIExtCustomBehaviorProvider
{
public:
    DSIExtCustomBehaviorProvider() {}

    virtual ~DSIExtCustomBehaviorProvider() {}

    // Called once each, in this order, when a statement's context is made.
    virtual void InitializeCoercionHandler() {}
    virtual void InitializeCellComparatorFactory() {}
    virtual void InitializeFunctorFactory() {}
    virtual void InitializeColumnFactory(DSIExtSqlDataEngine*) {}

    DSIExtCustomBehaviorProvider(const DSIExtCustomBehaviorProvider&) = delete;
    DSIExtCustomBehaviorProvider& operator=(const DSIExtCustomBehaviorProvider&) = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
