/*
 * Conjunction node of the boolean tree: it takes over its two operands, presents itself to a
 * visitor through VisitAnd, and clones through its copy constructor.
 */
#include "SQLEngine/AETree/Boolean/AEAnd.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

#include <utility>

using namespace Varav::SQLEngine;
using Varav::Support::AutoPtr;
using Varav::Support::varav_wstring;

AEAnd::AEAnd(AutoPtr<AEBooleanExpr> in_left, AutoPtr<AEBooleanExpr> in_right)
    : AEBinaryBooleanExpr(std::move(in_left), std::move(in_right))
{
}

AEAnd::AEAnd(const AEAnd& in_other) : AEBinaryBooleanExpr(in_other) {}

void AEAnd::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitAnd(this);
}

AENode* AEAnd::Clone() const
{
    // Ownership of the new node passes to the caller.
    return new AEAnd(*this);
}

varav_wstring AEAnd::GetLogString() const
{
    return varav_wstring(L"AEAnd");
}
