/*
 * Turns a call of a trigonometric, logarithmic, power, random or similar function into the
 * executor node for it. The function ID alone picks the node class; no SQL type is looked at here.
 * Functions with arguments go through one template, which checks the lengths of the argument list
 * and of the expected types before it hands the list over. PI and the RAND form without arguments
 * are built directly. An ID outside this group ends in the invalid-argument error.
 */
#include "SQLEngine/Executor/ETree/Value/ETScalarFnFactory.h"

#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/DSIExt/SEScalarFnID.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Value/ETACosFn.h"
#include "SQLEngine/Executor/ETree/Value/ETASinFn.h"
#include "SQLEngine/Executor/ETree/Value/ETATan2Fn.h"
#include "SQLEngine/Executor/ETree/Value/ETATanFn.h"
#include "SQLEngine/Executor/ETree/Value/ETCosFn.h"
#include "SQLEngine/Executor/ETree/Value/ETCotFn.h"
#include "SQLEngine/Executor/ETree/Value/ETDegreesFn.h"
#include "SQLEngine/Executor/ETree/Value/ETExpFn.h"
#include "SQLEngine/Executor/ETree/Value/ETLog10Fn.h"
#include "SQLEngine/Executor/ETree/Value/ETLogFn.h"
#include "SQLEngine/Executor/ETree/Value/ETPiFn.h"
#include "SQLEngine/Executor/ETree/Value/ETPowerFn.h"
#include "SQLEngine/Executor/ETree/Value/ETRadiansFn.h"
#include "SQLEngine/Executor/ETree/Value/ETRand0Fn.h"
#include "SQLEngine/Executor/ETree/Value/ETRand1Fn.h"
#include "SQLEngine/Executor/ETree/Value/ETSinFn.h"
#include "SQLEngine/Executor/ETree/Value/ETSqrtFn.h"
#include "SQLEngine/Executor/ETree/Value/ETTanFn.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETScalarFnFactoryMathImpl
{

// The node of a function with arguments, over the call's expected types. The list passes to the
// node only once it is known to fit, so that a refusal leaves it with the caller.
template <class Fn>
ETValueExpr* MakeMathNode(AEScalarFn* in_fn, AutoPtr<ETValueList>& io_arguments, uint32_t in_count)
{
    const std::vector<SqlTypeMetadata*>& expected = in_fn->GetExpectedArgMetadata();
    // The null test has to come first, since the next operand dereferences the list. Both lengths
    // are lower bounds only: ATAN2 asks for 2, so a list of 1 is refused, while a list of 3 would
    // pass.
    if ((nullptr == io_arguments.Get()) || (io_arguments->GetChildCount() < in_count) ||
        (expected.size() < in_count))
    {
        SETHROW_INVALID_ARG_IN("ETree/Value/ETScalarFnFactory");
    }
    // Nothing after the move can refuse the call, so the caller's pointer gives up the list only
    // on the path that builds a node.
    return new Fn(expected, std::move(io_arguments));
}

} // namespace ETScalarFnFactoryMathImpl

ETValueExpr* ETScalarFnFactory::MakeMathFn(AEScalarFn* in_fn, AutoPtr<ETValueList>& io_arguments)
{
    using ETScalarFnFactoryMathImpl::MakeMathNode;
    switch (in_fn->GetScalarFnID())
    {
    case SE_SCALAR_FN_ACOS:
        return MakeMathNode<ETACosFn>(in_fn, io_arguments, 1);
    case SE_SCALAR_FN_ASIN:
        return MakeMathNode<ETASinFn>(in_fn, io_arguments, 1);
    case SE_SCALAR_FN_ATAN:
        return MakeMathNode<ETATanFn>(in_fn, io_arguments, 1);
    case SE_SCALAR_FN_ATAN2:
        return MakeMathNode<ETATan2Fn>(in_fn, io_arguments, 2);
    case SE_SCALAR_FN_COS:
        return MakeMathNode<ETCosFn>(in_fn, io_arguments, 1);
    case SE_SCALAR_FN_COT:
        return MakeMathNode<ETCotFn>(in_fn, io_arguments, 1);
    case SE_SCALAR_FN_DEGREES:
        return MakeMathNode<ETDegreesFn>(in_fn, io_arguments, 1);
    case SE_SCALAR_FN_EXP:
        return MakeMathNode<ETExpFn>(in_fn, io_arguments, 1);
    case SE_SCALAR_FN_LOG:
        return MakeMathNode<ETLogFn>(in_fn, io_arguments, 1);
    case SE_SCALAR_FN_LOG10:
        return MakeMathNode<ETLog10Fn>(in_fn, io_arguments, 1);
    // No argument is needed, so io_arguments is neither checked nor moved and whatever it holds
    // stays with the caller.
    case SE_SCALAR_FN_PI:
        return new ETPiFn();
    case SE_SCALAR_FN_POWER:
        return MakeMathNode<ETPowerFn>(in_fn, io_arguments, 2);
    case SE_SCALAR_FN_RADIANS:
        return MakeMathNode<ETRadiansFn>(in_fn, io_arguments, 1);
    // The two forms of RAND have IDs of their own, so the choice between them never depends on the
    // length of the list.
    case SE_SCALAR_FN_RAND_0:
        return new ETRand0Fn();
    case SE_SCALAR_FN_RAND_1:
        return MakeMathNode<ETRand1Fn>(in_fn, io_arguments, 1);
    case SE_SCALAR_FN_SIN:
        return MakeMathNode<ETSinFn>(in_fn, io_arguments, 1);
    case SE_SCALAR_FN_SQRT:
        return MakeMathNode<ETSqrtFn>(in_fn, io_arguments, 1);
    case SE_SCALAR_FN_TAN:
        return MakeMathNode<ETTanFn>(in_fn, io_arguments, 1);
    default:
        // No return follows the switch, so this branch has to leave by an exception.
        SETHROW_INVALID_ARG_IN("ETree/Value/ETScalarFnFactory");
    }
}

} // namespace SQLEngine
} // namespace Varav
