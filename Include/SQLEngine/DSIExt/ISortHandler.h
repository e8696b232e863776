// A data engine's take-over of one sort that sits directly over one of its tables.
#ifndef VARAV_SQLENGINE_DSIEXT_ISORTHANDLER_H
#define VARAV_SQLENGINE_DSIEXT_ISORTHANDLER_H

#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "Support/SharedPtr.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class AESort;

class ISortHandler
{
public:
    virtual ~ISortHandler() {}

    // The number of the sort's sort specifications, from the first, that the data engine honours;
    // io_sortInfo is -1 on entry and the handler may set it.
    virtual uint16_t Passdown(AESort* in_sort, int32_t& io_sortInfo) = 0;

    // The sorted result set, or null when the data engine gives up.
    virtual Support::SharedPtr<DSIExtResultSet> GetResult() = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
