/*
 * Provides the default behaviour of a factory for operation handlers: each Create method returns
 * an empty AutoPtr, meaning that it offers no handler for the operation. A caller must therefore
 * test the result before using it. The Create methods ignore their arguments, which is why these
 * have no names.
 */
#include "SQLEngine/DSIExt/DSIExtOperationHandlerFactory.h"

#include "SQLEngine/DSIExt/IAggregationHandler.h"
#include "SQLEngine/DSIExt/IBooleanExprHandler.h"
#include "SQLEngine/DSIExt/IDistinctHandler.h"
#include "SQLEngine/DSIExt/IProjectionHandler.h"
#include "SQLEngine/DSIExt/ISortHandler.h"
#include "SQLEngine/DSIExt/ITopHandler.h"
#include "SQLEngine/DSIExt/IUnionHandler.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

DSIExtOperationHandlerFactory::DSIExtOperationHandlerFactory() : m_parameterSetCount(0) {}

DSIExtOperationHandlerFactory::~DSIExtOperationHandlerFactory() = default;

// Replaces the count, which is 0 until the first call; the Create methods here give the same
// answer whatever it is.
void DSIExtOperationHandlerFactory::SetParameterSetCount(uint32_t in_count)
{
    m_parameterSetCount = in_count;
}

// The result set arrives as a shared pointer by value and is not kept, so the call adds no lasting
// reference to it.
AutoPtr<IAggregationHandler>
DSIExtOperationHandlerFactory::CreateAggregationHandler(SharedPtr<DSIExtResultSet>)
{
    return AutoPtr<IAggregationHandler>();
}

AutoPtr<IBooleanExprHandler> DSIExtOperationHandlerFactory::CreateFilterHandler(SharedPtr<DSIExtResultSet>)
{
    return AutoPtr<IBooleanExprHandler>();
}

// Joins use the same handler interface as filters but receive two result sets and a join type. No
// join type is singled out here.
AutoPtr<IBooleanExprHandler> DSIExtOperationHandlerFactory::CreateJoinHandler(SharedPtr<DSIExtResultSet>,
                                                                              SharedPtr<DSIExtResultSet>,
                                                                              AEJoinType)
{
    return AutoPtr<IBooleanExprHandler>();
}

AutoPtr<IUnionHandler> DSIExtOperationHandlerFactory::CreateUnionHandler()
{
    return AutoPtr<IUnionHandler>();
}

AutoPtr<IProjectionHandler> DSIExtOperationHandlerFactory::CreateProjectionHandler(SharedPtr<DSIExtResultSet>)
{
    return AutoPtr<IProjectionHandler>();
}

AutoPtr<IDistinctHandler> DSIExtOperationHandlerFactory::CreateDistinctHandler()
{
    return AutoPtr<IDistinctHandler>();
}

AutoPtr<ITopHandler> DSIExtOperationHandlerFactory::CreateTopHandler(SharedPtr<DSIExtResultSet>)
{
    return AutoPtr<ITopHandler>();
}

AutoPtr<ISortHandler> DSIExtOperationHandlerFactory::CreateSortHandler(SharedPtr<DSIExtResultSet>)
{
    return AutoPtr<ISortHandler>();
}

} // namespace SQLEngine
} // namespace Varav
