/*
 * Implements a parse-tree node that carries one SQL flag, such as DISTINCT or NOT NULL, together
 * with the grammar context it was created for. The flag is stored as an enum value and turned into
 * text only on demand: ToString maps it to a shared constant, and GetLogString builds on that
 * result. Visitors reach the node through AcceptVisitor, which hands them the node itself.
 */
#include "SQLEngine/Parser/PSFlagParseNode.h"

#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/IParseTreeVisitor.h"
#include "SQLEngine/Parser/PSNodeTypeNames.h"
#include "SQLEngine/Parser/PSSqlConstants.h"

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

PSFlagParseNode::PSFlagParseNode(PSNonTerminalType in_contextType, PSFlagValue in_flag)
    : m_flag(in_flag), m_contextType(in_contextType)
{
}

PSFlagParseNode::~PSFlagParseNode() {}

void PSFlagParseNode::AcceptVisitor(IParseTreeVisitor& in_visitor)
{
    in_visitor.VisitFlagParseNode(this);
}

// Returns a reference to a shared constant, so no string is built per call. A flag without a case
// falls out of the switch to the throw at the end, so a new flag needs its own case before it can
// be printed or logged.
const varav_wstring& PSFlagParseNode::ToString() const
{
    switch (m_flag)
    {
    case PS_FLAG_ALL:
        return PS_ALL_STR;
    case PS_FLAG_AND:
        return PS_AND_STR;
    case PS_FLAG_ANY:
        return PS_ANY_STR;
    case PS_FLAG_AS:
        return PS_AS_STR;
    case PS_FLAG_ASC:
        return PS_ASC_STR;
    case PS_FLAG_DEFAULT:
        return PS_DEFAULT_STR;
    case PS_FLAG_DELETE:
        return PS_DELETE_STR;
    case PS_FLAG_DESC:
        return PS_DESC_STR;
    case PS_FLAG_DISTINCT:
        return PS_DISTINCT_STR;
    case PS_FLAG_IS:
        return PS_IS_STR;
    case PS_FLAG_NOT:
        return PS_NOT_STR;
    case PS_FLAG_NOT_NULL:
        return PS_NOTNULL_STR;
    case PS_FLAG_NULL:
        return PS_NULL_STR;
    case PS_FLAG_OR:
        return PS_OR_STR;
    case PS_FLAG_PRIMARY_KEY:
        return PS_PRIMARY_KEY_STR;
    case PS_FLAG_RETURN_VALUE:
        return PS_RETURNVAL_STR;
    case PS_FLAG_SELECT:
        return PS_SELECT_STR;
    case PS_FLAG_STAR:
        return PS_STAR_STR;
    case PS_FLAG_UNIQUE:
        return PS_UNIQUE_STR;
    case PS_FLAG_USER:
        return SE_USER_STR;
    default:
        break;
    }
    SETHROW_INVALID_ARG();
}

// The text starts with "PS_DT_FLAG: " and ends with the flag's SQL word. An unlisted flag makes
// this throw too, because ToString does.
varav_wstring PSFlagParseNode::GetLogString() const
{
    varav_wstring text(PS_DT_FLAG_STR);
    text += varav_wstring(": ");
    text += ToString();
    return text;
}

PSParseNode* PSFlagParseNode::Clone() const
{
    return new PSFlagParseNode(*this);
}

} // namespace SQLEngine
} // namespace Varav
