/*
 * Implements the parse-tree node for an identifier, which keeps its text and whether it was
 * quoted, and offers itself to visitors, to the log and for copying.
 */
#include "SQLEngine/Parser/PSIdentifierParseNode.h"

#include "SQLEngine/Parser/IParseTreeVisitor.h"
#include "SQLEngine/Parser/PSNodeTypeNames.h"

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

PSIdentifierParseNode::PSIdentifierParseNode(const varav_wstring& in_text, bool in_isQuoted)
    : m_isQuoted(in_isQuoted)
{
    m_text = in_text;
}

PSIdentifierParseNode::~PSIdentifierParseNode() {}

void PSIdentifierParseNode::AcceptVisitor(IParseTreeVisitor& in_visitor)
{
    in_visitor.VisitIdentifierParseNode(this);
}

varav_wstring PSIdentifierParseNode::GetLogString() const
{
    varav_wstring text(PS_DT_IDENTIFIER_STR);
    text += varav_wstring(": ");
    text += ToString();
    return text;
}

PSParseNode* PSIdentifierParseNode::Clone() const
{
    // The implicit member copy carries both the text and the quoted mark over; the caller receives
    // a new heap object.
    return new PSIdentifierParseNode(*this);
}

} // namespace SQLEngine
} // namespace Varav
