/*
 * The variant of the quantified comparison, a value against the rows of a subquery, that has its
 * own visitor method for character operands. The comparison state is held by the base class; this
 * class adds only the visitor dispatch and the log name.
 */
#include "SQLEngine/Executor/ETree/Boolean/ETCharQuantifiedComparison.h"

#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

// The left value is shared with other holders, while ownership of the subquery moves into the
// node.
ETCharQuantifiedComparison::ETCharQuantifiedComparison(SEQuantifierType in_quantifier,
                                                       SqlTypeMetadata* in_operandType,
                                                       SharedPtr<ETValueExpr> in_left,
                                                       AutoPtr<ETRelationalExpr> in_subQuery)
    : ETQuantifiedComparison(in_quantifier, in_operandType, in_left, std::move(in_subQuery))
{
}

ETCharQuantifiedComparison::~ETCharQuantifiedComparison() {}

void ETCharQuantifiedComparison::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitCharQuantifiedComparison(this);
}

varav_wstring ETCharQuantifiedComparison::GetLogString() const
{
    return varav_wstring(L"ETCharQuantifiedComparison ") +
           GetQuantifierName("ETree/Boolean/ETCharQuantifiedComparison");
}

} // namespace SQLEngine
} // namespace Varav
