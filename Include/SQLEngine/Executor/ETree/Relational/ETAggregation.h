// STUB: stands in until the aggregation operators land.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETAGGREGATION_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETAGGREGATION_H

#include "SQLEngine/Executor/ETree/Relational/ETRowListener.h"
#include "SQLEngine/Executor/ETree/Relational/ETUnaryRelationalExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"

#include <atomic>

namespace Varav
{
namespace SQLEngine
{

class AEValueList;

class ETAggregation : public ETUnaryRelationalExpr, public ETRowListener
{
public:
    ETAggregation(Support::AutoPtr<ETRelationalExpr> in_input, Support::AutoPtr<ETValueList> in_aggregates,
                  AEValueList* in_algebraList, const std::atomic<bool>& in_isCanceled, bool in_isGrouped);
    ~ETAggregation() override;

    ETRowListener* GetRowListener() { return this; }
    ETValueList* GetProjectList() { return m_aggregates.Get(); }
    bool IsGrouped() const { return m_isGrouped; }
    void OnNewRow() override {}

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_AGGREGATION; }
    Support::varav_wstring GetLogString() const override;
    void Open(DSI::DSICursorType in_cursorType) override;
    void Close() override;
    bool IsOpen() const override;
    void Reset() override;
    uint16_t GetColumnCount() override;
    uint64_t GetRowCount() override { return ROW_COUNT_UNKNOWN; }
    bool IsOffsetSupported() override { return false; }
    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override;

protected:
    bool DoMove(const ETMoveRequest& in_request) override;

private:
    Support::AutoPtr<ETValueList> m_aggregates;
    bool m_isGrouped;
};

} // namespace SQLEngine
} // namespace Varav

#endif
