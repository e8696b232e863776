// COUNT(*): the rows of the group, every row counted whatever its values. It has no argument,
// so it is not an ETAggregateFn; visitors reach it through VisitCountStarAggrFn.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETCOUNTSTARAGGRFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETCOUNTSTARAGGRFN_H

#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ETCountStarAggrFn : public ETValueExpr
{
public:
    ETCountStarAggrFn();
    ~ETCountStarAggrFn() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_COUNT_STAR_AGGR_FN; }
    uint32_t GetChildCount() const override { return 0; }
    // It has no child (InvalidOperation).
    ETNode* GetChild(uint32_t in_index) const override;
    Support::varav_wstring GetLogString() const override;

    void Open() override {}
    void Close() override {}
    bool IsOpen() const override { return true; }
    void Reset() override { m_count = 0; }
    void Update() override { ++m_count; }
    // Counts in_rows rows at once (an input that knows how many rows it has).
    void AddRows(uint64_t in_rows) { m_count += in_rows; }
    // The count as a 64-bit integer; never NULL.
    bool RetrieveData(ETDataRequest& io_request) override;

private:
    uint64_t m_count;
};

} // namespace SQLEngine
} // namespace Varav

#endif
