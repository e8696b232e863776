/*
 * Leaf node that holds the name of a scalar or aggregate function. The name is fixed at
 * construction, and AcceptVisitor passes the node to the visitor method for its type.
 */
#include "SQLEngine/Parser/PSScalarOrAggrFnParseNode.h"

#include "SQLEngine/Parser/IParseTreeVisitor.h"
#include "SQLEngine/Parser/PSNodeTypeNames.h"

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

PSScalarOrAggrFnParseNode::PSScalarOrAggrFnParseNode(const varav_wstring& in_functionName)
    : m_functionName(in_functionName)
{
}

PSScalarOrAggrFnParseNode::~PSScalarOrAggrFnParseNode() {}

void PSScalarOrAggrFnParseNode::AcceptVisitor(IParseTreeVisitor& in_visitor)
{
    in_visitor.VisitScalarOrAggrFnParseNode(this);
}

varav_wstring PSScalarOrAggrFnParseNode::GetLogString() const
{
    varav_wstring text(PS_DT_SCALARORAGGRFN_STR);
    text += varav_wstring(": ");
    text += m_functionName;
    return text;
}

// The copy is made with new and has its own life, so it must be deleted apart from this node.
PSParseNode* PSScalarOrAggrFnParseNode::Clone() const
{
    return new PSScalarOrAggrFnParseNode(*this);
}

} // namespace SQLEngine
} // namespace Varav
