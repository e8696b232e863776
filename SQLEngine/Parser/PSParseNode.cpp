/*
 * Base of the parse tree nodes, a leaf by default: it reports no children, and the child and type
 * accessors throw unless a subclass overrides them. It also decides how nodes are stored: both
 * forms of operator new put a NodePlace in front of the node, and operator delete reads it to tell
 * heap memory from arena memory. The constructors and the destructor keep one atomic count of live
 * nodes for the process.
 */
#include "SQLEngine/Parser/PSParseNode.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSNodeIterator.h"
#include "SQLEngine/Parser/PSParseNodeArena.h"

#include <cstddef>
#include <new>

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

std::atomic<long> PSParseNode::s_liveNodes(0);

// A node without children has depth 1; PSParseTreeBuilder::Append raises it as children are added.
PSParseNode::PSParseNode() : m_buildDepth(1)
{
    ++s_liveNodes;
}

// Written out because a generated copy would not be counted, while its destructor would still
// subtract one.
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

namespace
{

// Before every node: where its memory came from, in a block that keeps the node aligned.
struct alignas(alignof(std::max_align_t)) NodePlace
{
    bool m_isInArena;
};

void* PlaceNode(void* in_memory, bool in_isInArena)
{
    NodePlace* place = static_cast<NodePlace*>(in_memory);
    place->m_isInArena = in_isInArena;
    return place + 1;
}

} // namespace

// Kept out of line: a compiler that sees the heap call inside takes the delete below for a
// mismatch.
__attribute__((noinline)) void* PSParseNode::operator new(std::size_t in_size)
{
    return PlaceNode(::operator new(sizeof(NodePlace) + in_size), false);
}

__attribute__((noinline)) void* PSParseNode::operator new(std::size_t in_size, PSParseNodeArena& io_arena)
{
    return PlaceNode(io_arena.Allocate(sizeof(NodePlace) + in_size), true);
}

__attribute__((noinline)) void PSParseNode::operator delete(void* in_node) noexcept
{
    if (nullptr == in_node)
    {
        return;
    }
    // The pointer is the one PlaceNode returned, so the allocation starts one NodePlace earlier.
    // The flag is read even for arena nodes, so the arena must outlive its nodes.
    NodePlace* place = static_cast<NodePlace*>(in_node) - 1;
    if (!place->m_isInArena)
    {
        ::operator delete(place);
    }
}

void PSParseNode::operator delete(void*, PSParseNodeArena&) noexcept
{
    // A node whose constructor threw in the arena: its place stays with the arena.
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
    // There are no children here, so every index is out of range.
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
