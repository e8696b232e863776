// Makes the execution node of a built-in aggregate call with an argument from its algebra node:
// the family by the function and the quantifier, the instance by the argument's type. COUNT(*)
// is made by the materializer itself (ETCountStarAggrFn).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETAGGRFNFACTORY_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETAGGRFNFACTORY_H

#include "Support/SharedPtr.h"

#include <atomic>

namespace Varav
{
namespace SQLEngine
{

class AEAggrFunction;
class DSIExtDataEngineContext;
class ETValueExpr;

class ETAggrFnFactory
{
public:
    // A new node, owned by the caller. The cancel flag and the context go to the distinct
    // families (their value store). An argument type the function does not take, or an unknown
    // function, is refused (InvalidArgument) before anything is made.
    static ETValueExpr* MakeNewAggrFn(AEAggrFunction* in_node, Support::SharedPtr<ETValueExpr> in_operand,
                                      const std::atomic<bool>& in_isCanceled,
                                      DSIExtDataEngineContext* in_context);

    ETAggrFnFactory() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
