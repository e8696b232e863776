// STUB: the aggregation operators stand in here until they land; running them refuses.
#include "DSI/Client/IColumns.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Relational/ETAggregation.h"
#include "SQLEngine/Executor/ETree/Relational/ETDistinctMove.h"

namespace Varav
{
namespace SQLEngine
{

ETRowListener::~ETRowListener() {}

// Takes over the input and the cache columns. The data engine context is left unnamed because it
// is not used, and no listener is attached at first.
ETDistinctMove::ETDistinctMove(Support::AutoPtr<ETRelationalExpr> in_input, Support::AutoPtr<DSI::IColumns> in_cacheColumns,
                               const std::vector<uint16_t>& in_columns, DSIExtDataEngineContext*)
    : ETUnaryRelationalExpr(std::move(in_input)), m_cacheColumns(std::move(in_cacheColumns)), m_columns(in_columns),
      m_listener(nullptr)
{
}
ETDistinctMove::~ETDistinctMove() {}
void ETDistinctMove::AcceptVisitor(ETNodeVisitor* in_visitor) { in_visitor->VisitDistinctMove(this); }
Support::varav_wstring ETDistinctMove::GetLogString() const { return Support::varav_wstring("ETDistinctMove"); }
// Since opening refuses, no cursor state ever arises, and IsOpen can answer false at all times.
void ETDistinctMove::Open(DSI::DSICursorType) { SETHROW_INVALID_OPR("Open"); }
// Closing and resetting do nothing and do not refuse, so cleanup after a failed Open raises no
// second error.
void ETDistinctMove::Close() {}
bool ETDistinctMove::IsOpen() const { return false; }
void ETDistinctMove::Reset() {}
// Answered from the input without opening, so the width of the result is available while a plan is
// being built.
uint16_t ETDistinctMove::GetColumnCount() { return GetOperand()->GetColumnCount(); }
bool ETDistinctMove::RetrieveData(uint16_t, ETDataRequest&) { SETHROW_INVALID_OPR("RetrieveData"); }
bool ETDistinctMove::DoMove(const ETMoveRequest&) { SETHROW_INVALID_OPR("DoMove"); }

// The grouping list and the cancel flag are accepted but not kept; only the fact of grouping is
// stored.
ETAggregation::ETAggregation(Support::AutoPtr<ETRelationalExpr> in_input, Support::AutoPtr<ETValueList> in_aggregates,
                             AEValueList*, const std::atomic<bool>&, bool in_isGrouped)
    : ETUnaryRelationalExpr(std::move(in_input)), m_aggregates(std::move(in_aggregates)), m_isGrouped(in_isGrouped)
{
}
ETAggregation::~ETAggregation() {}
void ETAggregation::AcceptVisitor(ETNodeVisitor* in_visitor) { in_visitor->VisitAggregation(this); }
Support::varav_wstring ETAggregation::GetLogString() const { return Support::varav_wstring("ETAggregation"); }
void ETAggregation::Open(DSI::DSICursorType) { SETHROW_INVALID_OPR("Open"); }
void ETAggregation::Close() {}
bool ETAggregation::IsOpen() const { return false; }
void ETAggregation::Reset() {}
// One output column per aggregate, whatever the input's width: three aggregates give 3. The cast
// narrows the count to 16 bits, so it must stay within 65535.
uint16_t ETAggregation::GetColumnCount() { return static_cast<uint16_t>(m_aggregates->GetChildCount()); }
bool ETAggregation::RetrieveData(uint16_t, ETDataRequest&) { SETHROW_INVALID_OPR("RetrieveData"); }
bool ETAggregation::DoMove(const ETMoveRequest&) { SETHROW_INVALID_OPR("DoMove"); }

} // namespace SQLEngine
} // namespace Varav
