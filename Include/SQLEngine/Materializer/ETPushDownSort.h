// A sort request handed to the nodes below, with what a node below records of the sort it
// already delivers.
#ifndef VARAV_SQLENGINE_MATERIALIZER_ETPUSHDOWNSORT_H
#define VARAV_SQLENGINE_MATERIALIZER_ETPUSHDOWNSORT_H

#include "SQLEngine/Materializer/IPushDownSort.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class ETPushDownSort : public IPushDownSort
{
public:
    // A request with a row count (a top-N sort); an empty request is refused (InvalidArgument).
    ETPushDownSort(const std::vector<SESortSpec>& in_sortSpecs, uint64_t in_topRowCount,
                   bool in_canTakeAdvantageOfTotalSort, bool in_canPushDownSortPrefix);
    // A request without a row count; an empty request is refused (InvalidArgument).
    ETPushDownSort(const std::vector<SESortSpec>& in_sortSpecs, bool in_canTakeAdvantageOfTotalSort,
                   bool in_canPushDownSortPrefix);
    ~ETPushDownSort() override;

    bool CanPushDownSortPrefix() const override { return m_canPushDownSortPrefix; }
    bool CanTakeAdvantageOfTotalSort() const override { return m_canTakeAdvantageOfTotalSort; }
    const std::vector<SESortSpec>* GetPushedDownSort() const override { return m_pushedDownSort.Get(); }
    const std::vector<SESortSpec>& GetSortSpecs() const override { return m_sortSpecs; }
    bool GetTopRowCount(uint64_t& out_count) const override;

    // Once, non-empty, beginning with the request's first specification and, unless prefixes
    // may be pushed down, with the whole request; otherwise refused and nothing recorded.
    void SetPushedDownSort(const std::vector<SESortSpec>& in_sort) override;

    // Whether a sort is recorded and the request is a prefix of it.
    bool WasFullyPushedDown() const override;

    // Whether the first has no more elements than the second and agrees with it position by
    // position (column and direction); an empty first is a prefix of anything.
    static bool IsFirstPrefixOfSecond(const std::vector<SESortSpec>& in_first,
                                      const std::vector<SESortSpec>& in_second);

    ETPushDownSort(const ETPushDownSort&) = delete;
    ETPushDownSort& operator=(const ETPushDownSort&) = delete;

private:
    std::vector<SESortSpec> m_sortSpecs;
    Support::AutoPtr<std::vector<SESortSpec>> m_pushedDownSort;
    bool m_canTakeAdvantageOfTotalSort;
    bool m_canPushDownSortPrefix;
    bool m_hasTopRowCount;
    uint64_t m_topRowCount;
};

} // namespace SQLEngine
} // namespace Varav

#endif
