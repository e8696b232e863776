// MIN over strings: a new value replaces the current extreme only when it is below it.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETMINCHARFUNCTOR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETMINCHARFUNCTOR_H

#include "SQLEngine/DSIExt/SEAggrFunctionID.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETExtremeCharFunctor.h"

namespace Varav
{
namespace SQLEngine
{

class ETMinCharFunctor : public ETExtremeCharFunctor
{
public:
    static const SEAggrFunctionID FUNCTION_ID = SE_AGGR_FN_MIN;

    // True when the new value replaces the current one.
    bool operator()(const uint8_t* in_current, uint32_t in_currentLength, Support::SqlData* in_new) const
    {
        return Compare(in_current, in_currentLength, in_new) < 0;
    }
};

} // namespace SQLEngine
} // namespace Varav

#endif
