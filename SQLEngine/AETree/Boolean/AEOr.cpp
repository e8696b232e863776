/*
 * Joins two boolean operands by OR; the base class holds them, and the methods here dispatch to a
 * visitor, copy the node and name it for the log.
 */
#include "SQLEngine/AETree/Boolean/AEOr.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

#include <utility>

using namespace Varav::SQLEngine;
using Varav::Support::AutoPtr;
using Varav::Support::varav_wstring;

AEOr::AEOr(AutoPtr<AEBooleanExpr> in_left, AutoPtr<AEBooleanExpr> in_right)
    : AEBinaryBooleanExpr(std::move(in_left), std::move(in_right))
{
}

AEOr::AEOr(const AEOr& in_other) : AEBinaryBooleanExpr(in_other) {}

void AEOr::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitOr(this);
}

AENode* AEOr::Clone() const
{
    // The caller owns the new node.
    return new AEOr(*this);
}

varav_wstring AEOr::GetLogString() const
{
    return varav_wstring(L"AEOr");
}
