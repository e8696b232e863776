/*
 * Runs a right outer join as a left outer join with the operands swapped. The base class does the
 * joining with the right operand as the driving one, while column lookups and reads go through its
 * exchange helpers, which are given the column count computed at construction.
 */
#include "SQLEngine/Executor/ETree/Relational/ETRightOuterJoin.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

// Only the operands change places; the condition is passed on as it is.
ETRightOuterJoin::ETRightOuterJoin(AutoPtr<ETRelationalExpr> in_left, AutoPtr<ETRelationalExpr> in_right,
                                   AutoPtr<ETBooleanExpr> in_condition)
    : ETLeftOuterJoin(std::move(in_right), std::move(in_left), std::move(in_condition)), m_outerColumnCount(0)
{
    // The driving operand (child 0) is the one given as right.
    m_outerColumnCount = static_cast<uint16_t>(GetColumnCount() - m_leftColumnCount);
}

ETRightOuterJoin::~ETRightOuterJoin() {}

void ETRightOuterJoin::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitRightOuterJoin(this);
}

varav_wstring ETRightOuterJoin::GetLogString() const
{
    return varav_wstring("ETRightOuterJoin");
}

DSI::IColumn* ETRightOuterJoin::GetColumn(uint16_t in_column)
{
    return GetExchangedColumn(in_column, m_outerColumnCount);
}

bool ETRightOuterJoin::GetDataNeeded(uint16_t in_column)
{
    // The index is checked here before the exchange, whereas GetColumn and RetrieveData hand
    // theirs on as received.
    if (in_column >= GetColumnCount())
    {
        SETHROW_INVALID_ARG_IN("ETree/Relational/ETRightOuterJoin");
    }
    return GetExchangedDataNeeded(in_column, m_outerColumnCount);
}

bool ETRightOuterJoin::RetrieveData(uint16_t in_column, ETDataRequest& io_request)
{
    return RetrieveExchangedData(in_column, m_outerColumnCount, io_request);
}

} // namespace SQLEngine
} // namespace Varav
