/*
 * Boolean node that adds no state of its own here: visitors reach it through VisitBooleanTrue, and
 * cloning returns a caller-owned copy.
 */
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

using namespace Varav::SQLEngine;
using Varav::Support::varav_wstring;

void AEBooleanTrue::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitBooleanTrue(this);
}

AENode* AEBooleanTrue::Clone() const
{
    return new AEBooleanTrue(*this);
}

varav_wstring AEBooleanTrue::GetLogString() const
{
    return varav_wstring(L"AEBooleanTrue");
}
