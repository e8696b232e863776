/*
 * Negates one boolean operand, which the base class holds; the methods here dispatch to a visitor,
 * copy the node and name it for the log.
 */
#include "SQLEngine/AETree/Boolean/AENot.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

#include <utility>

using namespace Varav::SQLEngine;
using Varav::Support::AutoPtr;
using Varav::Support::varav_wstring;

AENot::AENot(AutoPtr<AEBooleanExpr> in_operand) : AEUnaryExprT<AEBooleanExpr, AEBooleanExpr>(std::move(in_operand)) {}

AENot::AENot(const AENot& in_other) : AEUnaryExprT<AEBooleanExpr, AEBooleanExpr>(in_other) {}

void AENot::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitNot(this);
}

AENode* AENot::Clone() const
{
    // The caller owns the new node.
    return new AENot(*this);
}

varav_wstring AENot::GetLogString() const
{
    return varav_wstring(L"AENot");
}
