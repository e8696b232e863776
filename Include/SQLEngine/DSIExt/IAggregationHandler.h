// A data engine's take-over of one aggregation that sits directly over one of its tables.
#ifndef VARAV_SQLENGINE_DSIEXT_IAGGREGATIONHANDLER_H
#define VARAV_SQLENGINE_DSIEXT_IAGGREGATIONHANDLER_H

#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEAggregate;

class IAggregationHandler
{
public:
    virtual ~IAggregationHandler() {}

    // The data engine's result set holding the aggregated rows, or null when it declines.
    virtual Support::SharedPtr<DSIExtResultSet> Passdown(AEAggregate* in_aggregate) = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
