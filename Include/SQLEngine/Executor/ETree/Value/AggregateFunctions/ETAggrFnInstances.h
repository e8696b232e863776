// The aggregate families by their names, each a plain or distinct node over its accumulator,
// and the list of their instances. The instances are compiled once, in ETAggrFnInstances.cpp;
// every other unit sees them declared extern here.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETAGGRFNINSTANCES_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETAGGRFNINSTANCES_H

#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETAggregateFnT.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETCountAccumulator.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETDistinctAggregateFnT.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETExtremeAccumulatorT.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETExtremeCharAccumulatorT.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETMaxCharFunctor.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETMinCharFunctor.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETSumAccumulatorT.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETVarAccumulatorT.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETVarExactNumAccumulator.h"

namespace Varav
{
namespace SQLEngine
{

// R, the result type, follows from T (double for integers and approximate numbers, T
// otherwise); it is kept in the names for readers of the tree log.
typedef ETAggregateFnT<ETCountAccumulator> ETCountAggrFn;
// The accumulator is the plain count's. The difference lies in the node, which calls Add once per
// stored distinct value, and since NEEDS_VALUE is false it does so without reading the value back.
typedef ETDistinctAggregateFnT<ETCountAccumulator> ETCountDistinctAggrFn;
// R never reaches the node type, so ETSumAggrFn<double, int> and ETSumAggrFn<long long, int> are
// one and the same type. Code cannot be overloaded or specialised on R, and a wrong R is not
// diagnosed here.
template <class R, class T> using ETSumAggrFn = ETAggregateFnT<ETSumAccumulatorT<T>>;
// The distinct node only stores values in Update and adds them up at the group's first
// RetrieveData. For the rows 2, 2, 3 the plain sum is 7 and this one is 5.
template <class R, class T> using ETSumDistinctAggrFn = ETDistinctAggregateFnT<ETSumAccumulatorT<T>>;
// Another spelling of ETSumAggrFn for the same T, not a type of its own, so it needs no entry in
// the list below.
template <class T> using ETSumIntervalSecondAggrFn = ETAggregateFnT<ETSumAccumulatorT<T>>;
template <class T> using ETSumDistinctIntervalSecondAggrFn = ETDistinctAggregateFnT<ETSumAccumulatorT<T>>;
template <class R, class T> using ETAvgAggrFn = ETAggregateFnT<ETAvgAccumulatorT<T>>;
// The accumulator counts its own Add calls, so the divisor is the number of distinct values: the
// int rows 2, 2, 5 average 9 / 3 = 3 in the plain node and 7 / 2 = 3.5 here.
template <class R, class T> using ETAvgDistinctAggrFn = ETDistinctAggregateFnT<ETAvgAccumulatorT<T>>;
// The same type as ETAvgAggrFn over T. The separate name in the tree log comes from ETSumKindOf<T>
// inside the accumulator, not from the alias used.
template <class T> using ETAvgIntervalSecondAggrFn = ETAggregateFnT<ETAvgAccumulatorT<T>>;
template <class T> using ETAvgDistinctIntervalSecondAggrFn = ETDistinctAggregateFnT<ETAvgAccumulatorT<T>>;
// The standard deviations are the variances with the root taken (ETAggrFnSettings::m_isStdDev).
template <class R, class T> using ETVarAggrFn = ETAggregateFnT<ETVarAccumulatorT<T>>;
template <class R, class T> using ETVarDistinctAggrFn = ETDistinctAggregateFnT<ETVarAccumulatorT<T>>;
// The same type as ETVarAggrFn, so naming it does not select the root: the creator has to pass
// settings with m_isStdDev set, as the default settings leave it false.
template <class R, class T> using ETStdDevAggrFn = ETAggregateFnT<ETVarAccumulatorT<T>>;
template <class R, class T> using ETStdDevDistinctAggrFn = ETDistinctAggregateFnT<ETVarAccumulatorT<T>>;
// Exact numerics have an accumulator that takes no value type, which is why this family stands
// outside ETVarAccumulatorT and has an entry of its own in the list.
typedef ETAggregateFnT<ETVarExactNumAccumulator> ETVarExactNumAggrFn;
typedef ETDistinctAggregateFnT<ETVarExactNumAccumulator> ETVarDistinctExactNumAggrFn;
typedef ETAggregateFnT<ETVarExactNumAccumulator> ETStdDevExactNumAggrFn;
typedef ETDistinctAggregateFnT<ETVarExactNumAccumulator> ETStdDevDistinctExactNumAggrFn;
// MAX and MIN have no distinct alias: repeated values cannot change an extreme, so the plain node
// also answers the DISTINCT form without a value store.
template <class T> using ETMaxAggrFn = ETAggregateFnT<ETExtremeAccumulatorT<T, true>>;
template <class T> using ETMinAggrFn = ETAggregateFnT<ETExtremeAccumulatorT<T, false>>;
// Character strings through the collation; BINARY and VARBINARY byte by byte.
template <class F> using ETExtremeCharAggrFn = ETAggregateFnT<ETExtremeCharAccumulatorT<F>>;

// The list of instances, for a declaring and a defining expansion: PLAIN(accumulator) names
// one plain node, DISTINCT(accumulator) one distinct node.
#define ETAGGRFNINSTANCES_NUMBERS(X, in_arg)                                                                 \
    X(in_arg, signed char)                                                                                   \
    X(in_arg, unsigned char)                                                                                 \
    X(in_arg, short)                                                                                         \
    X(in_arg, unsigned short)                                                                                \
    X(in_arg, int)                                                                                           \
    X(in_arg, unsigned int)                                                                                  \
    X(in_arg, long long)                                                                                     \
    X(in_arg, unsigned long long)                                                                            \
    X(in_arg, float)                                                                                         \
    X(in_arg, double)
#define ETAGGRFNINSTANCES_INTERVALS(X, in_arg)                                                               \
    X(in_arg, Support::ZOVSingleFieldInterval)                                                               \
    X(in_arg, Support::ZOVYearMonthInterval)                                                                 \
    X(in_arg, Support::ZOVDayHourInterval)                                                                   \
    X(in_arg, Support::ZOVDayMinuteInterval)                                                                 \
    X(in_arg, Support::ZOVHourMinuteInterval)                                                                \
    X(in_arg, Support::ZOVSecondInterval)                                                                    \
    X(in_arg, Support::ZOVMinuteSecondInterval)                                                              \
    X(in_arg, Support::ZOVHourSecondInterval)                                                                \
    X(in_arg, Support::ZOVDaySecondInterval)
// Types with a sum and an average: 10 numbers, the exact numeric and 9 intervals, 20 in all. X is
// the name of a macro taking (in_arg, type), and in_arg is handed through untouched.
#define ETAGGRFNINSTANCES_SUMMED(X, in_arg)                                                                  \
    ETAGGRFNINSTANCES_NUMBERS(X, in_arg)                                                                     \
    X(in_arg, Support::ZOVExactNumericType)                                                                  \
    ETAGGRFNINSTANCES_INTERVALS(X, in_arg)
// Adds the three date and time types, which can be compared but are not summed, making 23 types
// for MAX and MIN.
#define ETAGGRFNINSTANCES_ORDERED(X, in_arg)                                                                 \
    ETAGGRFNINSTANCES_SUMMED(X, in_arg)                                                                      \
    X(in_arg, Support::ZOVDate)                                                                              \
    X(in_arg, Support::ZOVTime)                                                                              \
    X(in_arg, Support::ZOVTimestamp)
// Here in_type is a whole accumulator, not a value type. in_nodes is only a prefix: pasting turns
// ETAGGRFNINSTANCES_DECLARE into ETAGGRFNINSTANCES_DECLARE_PLAIN and
// ETAGGRFNINSTANCES_DECLARE_DISTINCT, so both macros must exist wherever the list is expanded. The
// accumulator must contain no bare comma, as this macro takes exactly two arguments.
#define ETAGGRFNINSTANCES_BOTH(in_nodes, in_type) in_nodes##_PLAIN(in_type) in_nodes##_DISTINCT(in_type)
#define ETAGGRFNINSTANCES_SUM(in_nodes, in_type) ETAGGRFNINSTANCES_BOTH(in_nodes, ETSumAccumulatorT<in_type>)
#define ETAGGRFNINSTANCES_AVG(in_nodes, in_type) ETAGGRFNINSTANCES_BOTH(in_nodes, ETAvgAccumulatorT<in_type>)
#define ETAGGRFNINSTANCES_VAR(in_nodes, in_type) ETAGGRFNINSTANCES_BOTH(in_nodes, ETVarAccumulatorT<in_type>)
// The comma in ETExtremeAccumulatorT<int, true> splits it into two macro arguments, so it goes
// straight to the variadic PLAIN macro and could not pass through ETAGGRFNINSTANCES_BOTH.
#define ETAGGRFNINSTANCES_EXTREME(in_nodes, in_type)                                                         \
    in_nodes##_PLAIN(ETExtremeAccumulatorT<in_type, true>)                                                   \
        in_nodes##_PLAIN(ETExtremeAccumulatorT<in_type, false>)
// Name each instance once: a second explicit instantiation definition of the same type is
// ill-formed, so standard deviations and the interval-second aliases are covered by the variance,
// sum and average entries. A combination left out still compiles, but every unit using it then
// instantiates the node itself.
#define ETAGGRFNINSTANCES_LIST(in_nodes)                                                                     \
    ETAGGRFNINSTANCES_BOTH(in_nodes, ETCountAccumulator)                                                     \
    ETAGGRFNINSTANCES_SUMMED(ETAGGRFNINSTANCES_SUM, in_nodes)                                                \
    ETAGGRFNINSTANCES_SUMMED(ETAGGRFNINSTANCES_AVG, in_nodes)                                                \
    ETAGGRFNINSTANCES_NUMBERS(ETAGGRFNINSTANCES_VAR, in_nodes)                                               \
    ETAGGRFNINSTANCES_BOTH(in_nodes, ETVarExactNumAccumulator)                                               \
    ETAGGRFNINSTANCES_ORDERED(ETAGGRFNINSTANCES_EXTREME, in_nodes)                                           \
    in_nodes##_PLAIN(ETExtremeCharAccumulatorT<ETMaxCharFunctor>)                                            \
        in_nodes##_PLAIN(ETExtremeCharAccumulatorT<ETMinCharFunctor>)

// Variadic so that an accumulator with a comma in its template arguments arrives whole. The
// semicolon belongs to the macro, because the list puts no separators between its entries.
#define ETAGGRFNINSTANCES_DECLARE_PLAIN(...) extern template class ETAggregateFnT<__VA_ARGS__>;
#define ETAGGRFNINSTANCES_DECLARE_DISTINCT(...) extern template class ETDistinctAggregateFnT<__VA_ARGS__>;
// Expands to 152 declarations, 100 plain and 52 distinct. Each promises a definition elsewhere, so
// an entry without one fails at link time. The expansion must stay inside this namespace, as the
// entries use unqualified names. The list macro itself remains defined, so that a unit can expand
// it again with its own pair of macros.
ETAGGRFNINSTANCES_LIST(ETAGGRFNINSTANCES_DECLARE)
#undef ETAGGRFNINSTANCES_DECLARE_DISTINCT
#undef ETAGGRFNINSTANCES_DECLARE_PLAIN

} // namespace SQLEngine
} // namespace Varav

#endif
