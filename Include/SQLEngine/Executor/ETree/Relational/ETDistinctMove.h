// STUB: stands in until the aggregation operators land.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETDISTINCTMOVE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETDISTINCTMOVE_H

#include "SQLEngine/Executor/ETree/Relational/ETRowListener.h"
#include "SQLEngine/Executor/ETree/Relational/ETUnaryRelationalExpr.h"

#include <vector>

namespace Varav
{
namespace DSI
{
class IColumns;
}
namespace SQLEngine
{

class DSIExtDataEngineContext;

class ETDistinctMove : public ETUnaryRelationalExpr
{
public:
    ETDistinctMove(Support::AutoPtr<ETRelationalExpr> in_input, Support::AutoPtr<DSI::IColumns> in_cacheColumns,
                   const std::vector<uint16_t>& in_columns, DSIExtDataEngineContext* in_context);
    ~ETDistinctMove() override;

    void SetRowListener(ETRowListener* in_listener) { m_listener = in_listener; }
    ETRowListener* GetRowListener() const { return m_listener; }
    const std::vector<uint16_t>& GetKeyColumns() const { return m_columns; }

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_DISTINCT_MOVE; }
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
    Support::AutoPtr<DSI::IColumns> m_cacheColumns;
    std::vector<uint16_t> m_columns;
    ETRowListener* m_listener;
};

} // namespace SQLEngine
} // namespace Varav

#endif
