#include "SQLEngine/Parser/PSParseNode.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSNodeIterator.h"

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

std::atomic<long> PSParseNode::s_liveNodes(0);

PSParseNode::PSParseNode() : m_buildDepth(1)
{
    ++s_liveNodes;
}

PSParseNode::PSParseNode(const PSParseNode& in_other)
    : m_text(in_other.m_text), m_buildDepth(in_other.m_buildDepth)
{
    ++s_liveNodes;
}

PSParseNode::~PSParseNode()
{
    --s_liveNodes;
}

long PSParseNode::GetLiveNodeCount()
{
    return s_liveNodes.load();
}

void PSParseNode::AddChild(PSParseNode*)
{
    SETHROW_INVALID_OPR("AddChild");
}

uint32_t PSParseNode::GetChildCount() const
{
    return 0;
}

PSParseNode* PSParseNode::GetChild(uint32_t)
{
    SETHROW_INVALID_ARG();
}

void PSParseNode::SetChild(uint32_t, PSParseNode*)
{
    SETHROW_INVALID_OPR("SetChild");
}

PSParseNode* PSParseNode::TakeChild(uint32_t)
{
    SETHROW_INVALID_OPR("TakeChild");
}

PSFlagValue PSParseNode::GetFlagValue() const
{
    SETHROW_INVALID_OPR("GetFlagValue");
}

PSIntervalDataType PSParseNode::GetIntervalDataType() const
{
    SETHROW_INVALID_OPR("GetIntervalDataType");
}

PSLiteralType PSParseNode::GetLiteralType() const
{
    SETHROW_INVALID_OPR("GetLiteralType");
}

varav_wstring PSParseNode::GetLogString() const
{
    return varav_wstring("");
}

PSNonTerminalType PSParseNode::GetNonTerminalType() const
{
    SETHROW_INVALID_OPR("GetNonTerminalType");
}

const varav_wstring& PSParseNode::ToString() const
{
    return m_text;
}

void PSParseNode::SetString(const varav_wstring& in_text)
{
    m_text = in_text;
}

PSNonTerminalParseNode* PSParseNode::GetAsNonTerminalParseNode()
{
    SETHROW_INVALID_OPR("GetAsNonTerminalParseNode");
}

PSNodeIterator PSParseNode::GetChildren()
{
    return PSNodeIterator(this);
}

} // namespace SQLEngine
} // namespace Varav
