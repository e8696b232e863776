// A data engine's take-over of one TOP that sits directly over one of its tables.
#ifndef VARAV_SQLENGINE_DSIEXT_ITOPHANDLER_H
#define VARAV_SQLENGINE_DSIEXT_ITOPHANDLER_H

#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AETop;

class ITopHandler
{
public:
    virtual ~ITopHandler() {}

    // The data engine's result set of the limited rows, or null when it declines.
    virtual Support::SharedPtr<DSIExtResultSet> Passdown(AETop* in_top) = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
