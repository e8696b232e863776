/*
 * Leaf for a statement parameter that carries a 16-bit number and a mark for the DEFAULT argument,
 * both fixed at construction and copied by Clone.
 */
#include "SQLEngine/Parser/PSParameterParseNode.h"

#include "SQLEngine/Parser/IParseTreeVisitor.h"
#include "SQLEngine/Parser/PSNodeTypeNames.h"
#include "SQLEngine/Parser/PSSqlConstants.h"

#include <string>

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

PSParameterParseNode::PSParameterParseNode(uint16_t in_index, bool in_isDefaultValue)
    : m_index(in_index), m_isDefaultValue(in_isDefaultValue)
{
}

PSParameterParseNode::~PSParameterParseNode() {}

void PSParameterParseNode::AcceptVisitor(IParseTreeVisitor& in_visitor)
{
    in_visitor.VisitParameterParseNode(this);
}

const varav_wstring& PSParameterParseNode::ToString() const
{
    return PS_PARAMETER_STR;
}

varav_wstring PSParameterParseNode::GetLogString() const
{
    // ToString gives the same text for each parameter; only the log text tells them apart, so
    // index 3 ends in ": 3".
    varav_wstring text(PS_DT_PARAMETER_STR);
    text += varav_wstring(": " + std::to_string(m_index));
    return text;
}

PSParseNode* PSParameterParseNode::Clone() const
{
    return new PSParameterParseNode(*this);
}

} // namespace SQLEngine
} // namespace Varav
