/*
 * Pairs a target column index with the value expression assigned to it. Reading the clause reads
 * the expression directly, so the caller's request and the answer whether more data follows pass
 * through unchanged.
 */
#include "SQLEngine/Executor/ETree/Statement/ETSetClause.h"

#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETSetClause::ETSetClause(uint16_t in_column, SharedPtr<ETValueExpr> in_value)
    : ETUnaryValueExpr(std::move(in_value)), m_column(in_column)
{
}

ETSetClause::~ETSetClause() {}

void ETSetClause::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitSetClause(this);
}

varav_wstring ETSetClause::GetLogString() const
{
    return varav_wstring("ETSetClause");
}

bool ETSetClause::RetrieveData(ETDataRequest& io_request)
{
    return GetOperand()->RetrieveData(io_request);
}

} // namespace SQLEngine
} // namespace Varav
