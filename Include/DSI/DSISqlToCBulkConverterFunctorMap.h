// The conversion functor that the bulk converter of each pair of SQL type and C type runs: the
// pair's own single-value routine, so that a value converts the same in bulk as alone.
#ifndef VARAV_DSI_DSISQLTOCBULKCONVERTERFUNCTORMAP_H
#define VARAV_DSI_DSISQLTOCBULKCONVERTERFUNCTORMAP_H

#include "Support/TypedDataWrapper/SqlApproxNumToCFunctor.h"
#include "Support/TypedDataWrapper/SqlBitToCFunctor.h"
#include "Support/TypedDataWrapper/SqlCharToCFunctor.h"
#include "Support/TypedDataWrapper/SqlDateTimeToCFunctor.h"
#include "Support/TypedDataWrapper/SqlGuidToCFunctor.h"
#include "Support/TypedDataWrapper/SqlIntegerToCFunctor.h"
#include "Support/TypedDataWrapper/SqlIntegerToCIntervalFunctor.h"
#include "Support/TypedDataWrapper/SqlIntervalToCFunctor.h"
#include "Support/TypedDataWrapper/SqlNumericToCFunctor.h"
#include "Support/TypedDataWrapper/SqlToCBinaryFunctor.h"
#include "Support/TypedDataWrapper/SqlToCFunctor.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

namespace Varav
{
namespace DSI
{

struct DSISqlToCBulkConverterFunctorMap
{
    template <Support::ZOVType Source, Support::ZOVType Target>
    using Functor = Support::SqlToCFunctor<Source, Target>;
};

} // namespace DSI
} // namespace Varav

#endif
