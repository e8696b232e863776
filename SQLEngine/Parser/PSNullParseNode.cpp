/*
 * Leaf that fills the place of an absent part in a parse tree, so that its siblings keep the
 * positions by which they are fetched.
 */
#include "SQLEngine/Parser/PSNullParseNode.h"

#include "SQLEngine/Parser/IParseTreeVisitor.h"
#include "SQLEngine/Parser/PSNodeTypeNames.h"
#include "SQLEngine/Parser/PSSqlConstants.h"

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

PSNullParseNode::PSNullParseNode() {}

PSNullParseNode::~PSNullParseNode() {}

void PSNullParseNode::AcceptVisitor(IParseTreeVisitor& in_visitor)
{
    in_visitor.VisitNullParseNode(this);
}

const varav_wstring& PSNullParseNode::ToString() const
{
    return PS_NULL_STR;
}

varav_wstring PSNullParseNode::GetLogString() const
{
    return PS_DT_NULL_STR;
}

PSParseNode* PSNullParseNode::Clone() const
{
    // Plain new puts the copy on the heap, even if this node lies in an arena.
    return new PSNullParseNode(*this);
}

} // namespace SQLEngine
} // namespace Varav
