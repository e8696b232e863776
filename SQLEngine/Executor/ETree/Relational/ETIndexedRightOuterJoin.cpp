/*
 * Runs a right outer join as an indexed left outer join with the operands exchanged: the one given
 * as right drives the loop and keeps all its rows, the one given as left is sought by key and
 * padded with NULLs. Moving is inherited, and the overrides here map column numbers back to the
 * order before the exchange.
 */
#include "SQLEngine/Executor/ETree/Relational/ETIndexedRightOuterJoin.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

// The operand given as left must be an ETIndexedResult, as the base class checks its second
// operand. If it has 3 columns and the driving one 5, m_outerColumnCount is 8 - 5 = 3.
ETIndexedRightOuterJoin::ETIndexedRightOuterJoin(AutoPtr<ETRelationalExpr> in_left,
                                                 AutoPtr<ETRelationalExpr> in_right,
                                                 AutoPtr<ETBooleanExpr> in_condition,
                                                 const std::vector<ETValueExpr*>& in_keyExprs,
                                                 const std::vector<SqlTypeMetadata*>& in_keyTypes,
                                                 DSIExtSeekType in_seekType)
    : ETIndexedLeftOuterJoin(std::move(in_right), std::move(in_left), std::move(in_condition), in_keyExprs,
                             in_keyTypes, in_seekType),
      m_outerColumnCount(0)
{
    // The driving operand (child 0) is the one given as right.
    m_outerColumnCount = static_cast<uint16_t>(GetColumnCount() - m_leftColumnCount);
}

ETIndexedRightOuterJoin::~ETIndexedRightOuterJoin() {}

void ETIndexedRightOuterJoin::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitIndexedRightOuterJoin(this);
}

varav_wstring ETIndexedRightOuterJoin::GetLogString() const
{
    return varav_wstring("ETIndexedRightOuterJoin");
}

DSI::IColumn* ETIndexedRightOuterJoin::GetColumn(uint16_t in_column)
{
    return GetExchangedColumn(in_column, m_outerColumnCount);
}

bool ETIndexedRightOuterJoin::GetDataNeeded(uint16_t in_column)
{
    // The column number runs over both operands, so the limit is the joined count.
    if (in_column >= GetColumnCount())
    {
        SETHROW_INVALID_ARG_IN("ETree/Relational/ETIndexedRightOuterJoin");
    }
    return GetExchangedDataNeeded(in_column, m_outerColumnCount);
}

bool ETIndexedRightOuterJoin::RetrieveData(uint16_t in_column, ETDataRequest& io_request)
{
    return RetrieveExchangedData(in_column, m_outerColumnCount, io_request);
}

} // namespace SQLEngine
} // namespace Varav
