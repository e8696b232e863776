// A data engine's take-over of one union whose operands are both its tables.
#ifndef VARAV_SQLENGINE_DSIEXT_IUNIONHANDLER_H
#define VARAV_SQLENGINE_DSIEXT_IUNIONHANDLER_H

#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEUnion;

class IUnionHandler
{
public:
    virtual ~IUnionHandler() {}

    // The data engine's result set of the union, or null when it declines.
    virtual Support::SharedPtr<DSIExtResultSet> Passdown(AEUnion* in_union) = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
