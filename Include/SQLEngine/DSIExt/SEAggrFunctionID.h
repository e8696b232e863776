// The aggregate functions of the engine, by fixed number. COUNT(*) has a node of its own and no
// name.
#ifndef VARAV_SQLENGINE_SEAGGRFUNCTIONID_H
#define VARAV_SQLENGINE_SEAGGRFUNCTIONID_H

namespace Varav
{
namespace SQLEngine
{

enum SEAggrFunctionID
{
    SE_AGGR_FN_AVG = 0,
    SE_AGGR_FN_COUNT = 1,
    SE_AGGR_FN_COUNT_STAR = 2,
    SE_AGGR_FN_MAX = 3,
    SE_AGGR_FN_MIN = 4,
    SE_AGGR_FN_STDDEV = 5,
    SE_AGGR_FN_STDDEV_POP = 6,
    SE_AGGR_FN_SUM = 7,
    SE_AGGR_FN_VAR = 8,
    SE_AGGR_FN_VAR_POP = 9
};

} // namespace SQLEngine
} // namespace Varav

#endif
