// A sort request handed from a node to the nodes below it, which may record the sort they
// already deliver.
#ifndef VARAV_SQLENGINE_MATERIALIZER_IPUSHDOWNSORT_H
#define VARAV_SQLENGINE_MATERIALIZER_IPUSHDOWNSORT_H

#include "SQLEngine/DSIExt/SESortSpec.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class IPushDownSort
{
public:
    virtual ~IPushDownSort() {}

    virtual bool CanPushDownSortPrefix() const = 0;
    virtual bool CanTakeAdvantageOfTotalSort() const = 0;
    // The recorded sort, or null.
    virtual const std::vector<SESortSpec>* GetPushedDownSort() const = 0;
    // The requested sort, never empty.
    virtual const std::vector<SESortSpec>& GetSortSpecs() const = 0;
    // With a row count: stores it and returns true; else leaves the variable and returns false.
    virtual bool GetTopRowCount(uint64_t& out_count) const = 0;
    virtual void SetPushedDownSort(const std::vector<SESortSpec>& in_sort) = 0;
    virtual bool WasFullyPushedDown() const = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
