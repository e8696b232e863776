/*
 * Chooses and builds the executor node for an aggregate call. MakeNewAggrFn gathers what a node
 * needs into one Inputs value, looks up the kind of the argument's SQL type and picks a helper by
 * function. The helper matches the kind to an accumulator type at compile time through Dispatch,
 * and Make wraps that accumulator in a plain or a distinct node. A helper answers null for a type
 * its function does not take, and MakeNewAggrFn turns that into an error.
 */
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETAggrFnFactory.h"

#include "SQLEngine/AETree/Value/AEAggrFunction.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETValueTypeTable.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETAggrFnInstances.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <type_traits>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETAggrFnFactoryImpl
{

// What the factory hands every node it makes.
struct Inputs
{
    SharedPtr<ETValueExpr> m_operand;
    SqlTypeMetadata* m_argumentType;
    uint32_t m_columnSize;
    // A pointer rather than a reference, so that Inputs can be created empty and filled field by
    // field. MakeNewAggrFn sets it from a reference, so Make can dereference it without a null
    // check.
    const std::atomic<bool>* m_isCanceled;
    DSIExtDataEngineContext* m_context;
    ETAggrFnSettings m_settings;
    bool m_isDistinct;
};

// The accumulator is the same in both cases; only the node around it differs. The distinct one
// needs the column size, cancel flag and context as well, to set up its store of values. The
// caller takes over the new node.
template <class Acc> ETValueExpr* Make(const Inputs& in_inputs)
{
    if (in_inputs.m_isDistinct)
    {
        return new ETDistinctAggregateFnT<Acc>(in_inputs.m_operand, in_inputs.m_argumentType,
                                               in_inputs.m_columnSize, *in_inputs.m_isCanceled,
                                               in_inputs.m_context, in_inputs.m_settings);
    }
    return new ETAggregateFnT<Acc>(in_inputs.m_operand, in_inputs.m_argumentType, in_inputs.m_settings);
}

bool IsNumber(ETValueTypeTable::Kind in_kind)
{
    return ETValueTypeTable::IsInteger(in_kind) || (ETValueTypeTable::KIND_REAL == in_kind) ||
           (ETValueTypeTable::KIND_DOUBLE == in_kind);
}

// SUM and AVG: numbers, exact numerics and intervals; null for any other kind.
template <template <class> class Acc>
ETValueExpr* MakeSummed(ETValueTypeTable::Kind in_kind, const Inputs& in_inputs)
{
    // IsNumber leaves exact numerics out, so they are admitted separately. Dates, times,
    // timestamps, GUIDs and strings end here with null.
    if (!IsNumber(in_kind) && (ETValueTypeTable::KIND_EXACT_NUMERIC != in_kind) &&
        !ETValueTypeTable::IsInterval(in_kind))
    {
        return nullptr;
    }
    return ETValueTypeTable::Dispatch(
        in_kind,
        [&](auto in_tag) -> ETValueExpr*
        {
            typedef typename decltype(in_tag)::Type T;
            // The run-time check above already turned these kinds away, but the lambda is still
            // compiled for their types. Without this branch Acc<T> would have to compile for a
            // date or a GUID.
            if constexpr (std::is_same<T, ZOVDate>::value || std::is_same<T, ZOVTime>::value ||
                          std::is_same<T, ZOVTimestamp>::value || std::is_same<T, ZOVGuid>::value)
            {
                return nullptr;
            }
            else
            {
                return Make<Acc<T>>(in_inputs);
            }
        },
        []() -> ETValueExpr* { return nullptr; });
}

// VAR, VAR_POP, STDDEV and STDDEV_POP: numbers in double, exact numerics exactly.
ETValueExpr* MakeVariance(ETValueTypeTable::Kind in_kind, const Inputs& in_inputs)
{
    // Exact numerics have an accumulator of their own and must be taken out before the IsNumber
    // test, which would refuse them.
    if (ETValueTypeTable::KIND_EXACT_NUMERIC == in_kind)
    {
        return Make<ETVarExactNumAccumulator>(in_inputs);
    }
    if (!IsNumber(in_kind))
    {
        return nullptr;
    }
    return ETValueTypeTable::Dispatch(
        in_kind,
        [&](auto in_tag) -> ETValueExpr*
        {
            typedef typename decltype(in_tag)::Type T;
            // Keeps the double-based accumulator from being instantiated for types that are not
            // built-in numbers, such as dates, for which Dispatch also compiles the lambda.
            if constexpr (std::is_arithmetic<T>::value)
            {
                return Make<ETVarAccumulatorT<T>>(in_inputs);
            }
            else
            {
                return nullptr;
            }
        },
        []() -> ETValueExpr* { return nullptr; });
}

// MAX and MIN, whatever the quantifier: every value type but GUID, character strings, and the
// binary strings that are not long.
template <bool IS_MAX> ETValueExpr* MakeExtreme(ETValueTypeTable::Kind in_kind, Inputs& io_inputs)
{
    // Repeats cannot change an extreme: the maximum of 3, 5, 5 is 5 with or without DISTINCT.
    // Clearing the flag makes Make build the plain node and spares the storing and sorting of
    // values. It alters the caller's Inputs.
    io_inputs.m_isDistinct = false;
    typedef typename std::conditional<IS_MAX, ETMaxCharFunctor, ETMinCharFunctor>::type Functor;
    const int16_t sqlType = io_inputs.m_argumentType->GetSqlType();
    // Binary strings are recognised by SQL type, not by kind, and share the accumulator for
    // character strings. A long binary type matches none of these tests and goes on to Dispatch.
    if ((ETValueTypeTable::KIND_CHAR == in_kind) || (ETValueTypeTable::KIND_WCHAR == in_kind) ||
        (SQL_BINARY == sqlType) || (SQL_VARBINARY == sqlType))
    {
        return Make<ETExtremeCharAccumulatorT<Functor>>(io_inputs);
    }
    // GUIDs are refused at run time here; the matching test inside the lambda is for the compiler,
    // which would otherwise form an accumulator for ZOVGuid.
    if (ETValueTypeTable::KIND_GUID == in_kind)
    {
        return nullptr;
    }
    return ETValueTypeTable::Dispatch(
        in_kind,
        [&](auto in_tag) -> ETValueExpr*
        {
            typedef typename decltype(in_tag)::Type T;
            if constexpr (std::is_same<T, ZOVGuid>::value)
            {
                return nullptr;
            }
            else
            {
                return Make<ETExtremeAccumulatorT<T, IS_MAX>>(io_inputs);
            }
        },
        []() -> ETValueExpr* { return nullptr; });
}

} // namespace ETAggrFnFactoryImpl

ETValueExpr* ETAggrFnFactory::MakeNewAggrFn(AEAggrFunction* in_node, SharedPtr<ETValueExpr> in_operand,
                                            const std::atomic<bool>& in_isCanceled,
                                            DSIExtDataEngineContext* in_context)
{
    using namespace ETAggrFnFactoryImpl;
    // Checked first because the operand's metadata and column size are read straight from it
    // below.
    if ((nullptr == in_node) || (nullptr == in_node->GetOperand()))
    {
        SETHROW_INVALID_ARG_IN("ETree/Value/ETAggrFnFactory");
    }
    Inputs inputs;
    inputs.m_isDistinct = (SE_SET_QUANTIFIER_DISTINCT == in_node->GetSetQuantifier());
    inputs.m_argumentType = in_node->GetOperand()->GetMetadata();
    inputs.m_columnSize = in_node->GetOperand()->GetColumnSize();
    inputs.m_operand = in_operand;
    inputs.m_isCanceled = &in_isCanceled;
    inputs.m_context = in_context;
    // The argument's collation, which the aggregate's description carries.
    inputs.m_settings.m_columnMetadata = in_node->GetColumnMetadata();
    const SEAggrFunctionID function = in_node->GetFunctionID();
    // The range test depends on the order of the enumeration, with SE_AGGR_FN_AVG as its lowest
    // accepted value and SE_AGGR_FN_VAR_POP as its highest. A function added outside that range is
    // refused before the switch is reached.
    if ((nullptr == inputs.m_argumentType) || (SE_AGGR_FN_VAR_POP < function) || (function < SE_AGGR_FN_AVG))
    {
        SETHROW_INVALID_ARG_IN("ETree/Value/ETAggrFnFactory");
    }
    const ETValueTypeTable::Kind kind =
        ETValueTypeTable::Lookup(inputs.m_argumentType->GetSqlType(), inputs.m_argumentType->IsUnsigned());
    ETValueExpr* node = nullptr;
    switch (function)
    {
    // Counting does not consult the kind, so an argument of any type is accepted. DISTINCT still
    // matters and is handled in Make.
    case SE_AGGR_FN_COUNT:
    case SE_AGGR_FN_COUNT_STAR:
        node = Make<ETCountAccumulator>(inputs);
        break;
    case SE_AGGR_FN_AVG:
        node = MakeSummed<ETAvgAccumulatorT>(kind, inputs);
        break;
    case SE_AGGR_FN_SUM:
        node = MakeSummed<ETSumAccumulatorT>(kind, inputs);
        break;
    case SE_AGGR_FN_MAX:
        node = MakeExtreme<true>(kind, inputs);
        break;
    case SE_AGGR_FN_MIN:
        node = MakeExtreme<false>(kind, inputs);
        break;
    case SE_AGGR_FN_STDDEV:
    case SE_AGGR_FN_STDDEV_POP:
    case SE_AGGR_FN_VAR:
    case SE_AGGR_FN_VAR_POP:
        // Four functions share one accumulator family and differ by two flags: STDDEV_POP sets
        // both, VAR sets neither, STDDEV only m_isStdDev and VAR_POP only m_isPopulation. They
        // must be set before MakeVariance, which passes the settings to the node.
        inputs.m_settings.m_isPopulation =
            (SE_AGGR_FN_VAR_POP == function) || (SE_AGGR_FN_STDDEV_POP == function);
        inputs.m_settings.m_isStdDev = (SE_AGGR_FN_STDDEV == function) || (SE_AGGR_FN_STDDEV_POP == function);
        node = MakeVariance(kind, inputs);
        break;
    default:
        break;
    }
    if (nullptr == node)
    {
        // The function does not take the argument's type.
        SETHROW_INVALID_ARG_IN("ETree/Value/ETAggrFnFactory");
    }
    return node;
}

} // namespace SQLEngine
} // namespace Varav
