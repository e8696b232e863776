// The conversion functor of each pair of SQL type and C type that a bulk converter runs.
// The pairs' own functors do not exist yet; until they do, every pair gets the
// functor that holds the values it is built from.
#ifndef VARAV_DSI_DSISQLTOCBULKCONVERTERFUNCTORMAP_H
#define VARAV_DSI_DSISQLTOCBULKCONVERTERFUNCTORMAP_H

#include "Support/TypedDataWrapper/PendingSqlToCFunctor.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

namespace Varav
{
namespace DSI
{

struct DSISqlToCBulkConverterFunctorMap
{
    template <Support::ZOVType Source, Support::ZOVType Target> using Functor = Support::PendingSqlToCFunctor;
};

} // namespace DSI
} // namespace Varav

#endif
