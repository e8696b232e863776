/*
 * Implements the parse-tree node for a literal, holding its text and kind.
 */
#include "SQLEngine/Parser/PSLiteralParseNode.h"

#include "SQLEngine/Parser/IParseTreeVisitor.h"
#include "SQLEngine/Parser/PSNodeTypeNames.h"

#include <utility>

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

PSLiteralParseNode::PSLiteralParseNode(const varav_wstring& in_text, PSLiteralType in_kind) : m_kind(in_kind)
{
    m_text = in_text;
}

// Takes over the caller's string, which saves a copy for long literals; the caller must not rely
// on its content afterwards.
PSLiteralParseNode::PSLiteralParseNode(varav_wstring&& io_text, PSLiteralType in_kind) : m_kind(in_kind)
{
    // io_text has a name and so counts as an lvalue; without std::move this would copy.
    m_text = std::move(io_text);
}

PSLiteralParseNode::~PSLiteralParseNode() {}

void PSLiteralParseNode::AcceptVisitor(IParseTreeVisitor& in_visitor)
{
    in_visitor.VisitLiteralParseNode(this);
}

varav_wstring PSLiteralParseNode::GetLogString() const
{
    varav_wstring text(PS_DT_LITERAL_STR);
    text += varav_wstring(": ");
    text += ToString();
    return text;
}

PSParseNode* PSLiteralParseNode::Clone() const
{
    return new PSLiteralParseNode(*this);
}

} // namespace SQLEngine
} // namespace Varav
