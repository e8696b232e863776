// Makes the handlers through which a data engine takes over filters, joins, projections,
// aggregations and other operations of a query. Every creation declines here (a null handler): a
// data engine derives from this class and overrides the creations it supports.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTOPERATIONHANDLERFACTORY_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTOPERATIONHANDLERFACTORY_H

#include "SQLEngine/AETree/Relational/AEJoin.h"
#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class IAggregationHandler;
class IBooleanExprHandler;
class IDistinctHandler;
class IProjectionHandler;
class ISortHandler;
class ITopHandler;
class IUnionHandler;

class DSIExtOperationHandlerFactory
{
public:
    DSIExtOperationHandlerFactory();

    virtual ~DSIExtOperationHandlerFactory();

    // The number of parameter sets of the execution being optimized; given before any creation
    // of each optimization.
    virtual void SetParameterSetCount(uint32_t in_count);

    virtual Support::AutoPtr<IAggregationHandler>
    CreateAggregationHandler(Support::SharedPtr<DSIExtResultSet> in_table);

    virtual Support::AutoPtr<IBooleanExprHandler>
    CreateFilterHandler(Support::SharedPtr<DSIExtResultSet> in_table);

    virtual Support::AutoPtr<IBooleanExprHandler>
    CreateJoinHandler(Support::SharedPtr<DSIExtResultSet> in_leftTable,
                      Support::SharedPtr<DSIExtResultSet> in_rightTable, AEJoinType in_joinType);

    virtual Support::AutoPtr<IUnionHandler> CreateUnionHandler();

    virtual Support::AutoPtr<IProjectionHandler>
    CreateProjectionHandler(Support::SharedPtr<DSIExtResultSet> in_table);

    virtual Support::AutoPtr<IDistinctHandler> CreateDistinctHandler();

    virtual Support::AutoPtr<ITopHandler> CreateTopHandler(Support::SharedPtr<DSIExtResultSet> in_table);

    virtual Support::AutoPtr<ISortHandler> CreateSortHandler(Support::SharedPtr<DSIExtResultSet> in_table);

    uint32_t GetParameterSetCount() const { return m_parameterSetCount; }

protected:
    // Kept for subclasses: the count of the optimization in progress.
    uint32_t m_parameterSetCount;

private:
    DSIExtOperationHandlerFactory(const DSIExtOperationHandlerFactory&) = delete;
    DSIExtOperationHandlerFactory& operator=(const DSIExtOperationHandlerFactory&) = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
