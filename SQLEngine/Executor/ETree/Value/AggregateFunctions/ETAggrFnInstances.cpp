#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETAggrFnInstances.h"

// Every aggregate family's instance is compiled here, and only here; the other units see them
// declared extern.
namespace Varav
{
namespace SQLEngine
{

#define ETAGGRFNINSTANCES_DEFINE_PLAIN(...) template class ETAggregateFnT<__VA_ARGS__>;
#define ETAGGRFNINSTANCES_DEFINE_DISTINCT(...) template class ETDistinctAggregateFnT<__VA_ARGS__>;
ETAGGRFNINSTANCES_LIST(ETAGGRFNINSTANCES_DEFINE)
#undef ETAGGRFNINSTANCES_DEFINE_DISTINCT
#undef ETAGGRFNINSTANCES_DEFINE_PLAIN

} // namespace SQLEngine
} // namespace Varav
