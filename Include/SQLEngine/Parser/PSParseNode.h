// The base of every parse node: an inner node (PSNonTerminalParseNode) or one of eight leaf
// classes. A reader asks GetDataType (or GetNonTerminalType) first; an accessor that the node's
// class does not support throws. Nodes never own their children: the tree's root does.
#ifndef VARAV_SQLENGINE_PARSER_PSPARSENODE_H
#define VARAV_SQLENGINE_PARSER_PSPARSENODE_H

#include "SQLEngine/Parser/PSDataType.h"
#include "SQLEngine/Parser/PSFlagValue.h"
#include "SQLEngine/Parser/PSIntervalDataType.h"
#include "SQLEngine/Parser/PSLiteralType.h"
#include "SQLEngine/Parser/PSNonTerminalType.h"
#include "Support/varav_wstring.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class IParseTreeVisitor;
class PSNodeIterator;
class PSParseNodeArena;
class PSNonTerminalParseNode;

class PSParseNode
{
public:
    PSParseNode();
    PSParseNode(const PSParseNode& in_other);
    PSParseNode& operator=(const PSParseNode&) = delete;

    virtual ~PSParseNode();

    virtual PSDataType GetDataType() const = 0;
    virtual void AcceptVisitor(IParseTreeVisitor& in_visitor) = 0;

    virtual void AddChild(PSParseNode* in_child);
    virtual uint32_t GetChildCount() const;
    virtual PSParseNode* GetChild(uint32_t in_index);
    virtual void SetChild(uint32_t in_index, PSParseNode* in_child);
    // No node supports it: children belong to the tree, never handed out.
    virtual PSParseNode* TakeChild(uint32_t in_index);

    virtual PSFlagValue GetFlagValue() const;
    virtual PSIntervalDataType GetIntervalDataType() const;
    virtual PSLiteralType GetLiteralType() const;
    virtual Support::varav_wstring GetLogString() const;
    virtual PSNonTerminalType GetNonTerminalType() const;
    virtual const Support::varav_wstring& ToString() const;
    virtual void SetString(const Support::varav_wstring& in_text);
    virtual PSNonTerminalParseNode* GetAsNonTerminalParseNode();

    // A new node of the same class (with its whole subtree), owned by the caller.
    virtual PSParseNode* Clone() const = 0;

    PSNodeIterator GetChildren();

    // How many nodes exist in the process; tests read it to find leaked nodes.
    static long GetLiveNodeCount();

    // A node made by new lives on the heap; one made by new (arena) in the arena, which frees
    // its memory when it goes (delete then only destroys the node). Either way delete is the
    // one way to destroy a node.
    static void* operator new(std::size_t in_size);
    static void* operator new(std::size_t in_size, PSParseNodeArena& io_arena);
    static void operator delete(void* in_node) noexcept;
    static void operator delete(void* in_node, PSParseNodeArena& io_arena) noexcept;

    // The depth of the subtree under the node as the parse tree builder counts it while it
    // builds (1: no children yet).
    uint32_t GetBuildDepth() const { return m_buildDepth; }
    void SetBuildDepth(uint32_t in_depth) { m_buildDepth = in_depth; }

protected:
    Support::varav_wstring m_text;

private:
    static std::atomic<long> s_liveNodes;
    uint32_t m_buildDepth;
};

} // namespace SQLEngine
} // namespace Varav

#endif
