// A data engine's take-over of one DISTINCT that sits directly over one of its tables.
#ifndef VARAV_SQLENGINE_DSIEXT_IDISTINCTHANDLER_H
#define VARAV_SQLENGINE_DSIEXT_IDISTINCTHANDLER_H

#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEDistinct;

class IDistinctHandler
{
public:
    virtual ~IDistinctHandler() {}

    // The data engine's result set without duplicate rows, or null when it declines.
    virtual Support::SharedPtr<DSIExtResultSet> Passdown(AEDistinct* in_distinct) = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
