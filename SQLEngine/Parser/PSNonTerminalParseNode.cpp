/*
 * Implements the inner nodes of the parse tree: a type, its name and SQL text, and an ordered list
 * of children. InitializeMaps must run before the first node is created, because the constructor
 * looks both texts up in shared maps and throws if they are not built. Nodes keep pointers into
 * those maps and do not own their children, so whoever holds a tree must delete each node. Copying
 * a node copies the whole tree below it.
 */
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/IParseTreeVisitor.h"
#include "SQLEngine/Parser/PSNodeTypeNames.h"
#include "SQLEngine/Parser/PSSqlConstants.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"

#include <atomic>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>
#include <map>

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

namespace
{

typedef std::map<PSNonTerminalType, varav_wstring> TypeTextMap;

// Built once under the lock; nodes read them without it once s_mapsBuilt is set.
CriticalSection s_criticalSection;
TypeTextMap s_typesToStringMap;
TypeTextMap s_typesToSQLMap;
std::atomic<bool> s_mapsBuilt(false);

} // namespace

void PSNonTerminalParseNode::InitializeMaps()
{
    CriticalSectionGuard guard(s_criticalSection);
    // Makes repeated calls harmless: a filled map is left alone, so pointers that nodes hold into
    // it stay valid.
    if (s_typesToSQLMap.empty())
    {
        // Filled locally and swapped in when complete. If an insertion throws, the shared map is
        // still empty and a later call can try again.
        TypeTextMap sqlTexts;
#define PS_ADD_SQL_TEXT(kind, name, sql) sqlTexts[kind] = sql;
        PS_NONTERMINAL_TYPES(PS_ADD_SQL_TEXT)
#undef PS_ADD_SQL_TEXT
        s_typesToSQLMap.swap(sqlTexts);
    }
    if (s_typesToStringMap.empty())
    {
        TypeTextMap names;
#define PS_ADD_NAME(kind, name, sql) names[kind] = kind##_STR;
        PS_NONTERMINAL_TYPES(PS_ADD_NAME)
#undef PS_ADD_NAME
        s_typesToStringMap.swap(names);
    }
    // The release store pairs with the acquire load in the constructor: a thread that sees true
    // also sees both finished maps.
    s_mapsBuilt.store(true, std::memory_order_release);
}

PSNonTerminalParseNode::PSNonTerminalParseNode(PSNonTerminalType in_type)
    : m_type(in_type), m_name(nullptr), m_sqlText(nullptr)
{
    if (!s_mapsBuilt.load(std::memory_order_acquire))
    {
        SETHROW_INVALID_ARG();
    }
    TypeTextMap::const_iterator name = s_typesToStringMap.find(in_type);
    if (s_typesToStringMap.end() == name)
    {
        SETHROW_INVALID_ARG();
    }
    TypeTextMap::const_iterator sql = s_typesToSQLMap.find(in_type);
    if (s_typesToSQLMap.end() == sql)
    {
        SETHROW_INVALID_ARG();
    }
    // std::map elements do not move and the maps are not changed after they are built, so these
    // addresses stay good and nodes need no copies of the strings.
    m_name = &name->second;
    m_sqlText = &sql->second;
}

// The tag selects a copy with an empty child list, which the full copy constructor fills in later
// from its work list.
PSNonTerminalParseNode::PSNonTerminalParseNode(const PSNonTerminalParseNode& in_other, ShallowCopy)
    : PSParseNode(in_other), m_type(in_other.m_type), m_name(in_other.m_name), m_sqlText(in_other.m_sqlText)
{
}

PSNonTerminalParseNode::PSNonTerminalParseNode(const PSNonTerminalParseNode& in_other)
    : PSParseNode(in_other), m_type(in_other.m_type), m_name(in_other.m_name), m_sqlText(in_other.m_sqlText)
{
    // Copied level by level with a work list instead of recursion, so that the deepest tree the
    // parser accepts copies on a small thread stack.
    std::vector<std::pair<const PSNonTerminalParseNode*, PSNonTerminalParseNode*>> pending(1,
                                                                                           {&in_other, this});
    std::vector<PSParseNode*> made;
    try
    {
        // For a root with a nonterminal N and a leaf L, the first pass copies both and queues N
        // with its copy; the second pass fills that copy with N's children.
        while (!pending.empty())
        {
            const PSNonTerminalParseNode* source = pending.back().first;
            PSNonTerminalParseNode* copy = pending.back().second;
            pending.pop_back();
            copy->m_children.reserve(source->m_children.size());
            for (PSParseNode* child : source->m_children)
            {
                PSParseNode* childCopy = nullptr;
                // Compares the exact type, so a derived class goes through its own Clone and keeps
                // its type. Calling Clone for plain nonterminals would bring the recursion back.
                if (typeid(*child) == typeid(PSNonTerminalParseNode))
                {
                    const PSNonTerminalParseNode* inner = static_cast<const PSNonTerminalParseNode*>(child);
                    std::unique_ptr<PSNonTerminalParseNode> innerCopy(
                        new PSNonTerminalParseNode(*inner, ShallowCopy()));
                    // The smart pointer lets go only after the node is listed in made. If this
                    // push_back throws, the smart pointer frees the copy; if a later step throws,
                    // the handler does.
                    made.push_back(innerCopy.get());
                    childCopy = innerCopy.release();
                    pending.push_back({inner, static_cast<PSNonTerminalParseNode*>(childCopy)});
                }
                else
                {
                    std::unique_ptr<PSParseNode> leafCopy(child->Clone());
                    made.push_back(leafCopy.get());
                    childCopy = leafCopy.release();
                }
                copy->m_children.push_back(childCopy);
            }
        }
    }
    catch (...)
    {
        // Nodes do not own their children: every copy made so far is deleted here.
        for (PSParseNode* node : made)
        {
            delete node;
        }
        throw;
    }
}

PSNonTerminalParseNode::~PSNonTerminalParseNode() {}

void PSNonTerminalParseNode::AcceptVisitor(IParseTreeVisitor& in_visitor)
{
    in_visitor.VisitNonTerminalParseNode(this);
}

// Appends without taking ownership. Null is refused because the copy constructor dereferences each
// child.
void PSNonTerminalParseNode::AddChild(PSParseNode* in_child)
{
    if (nullptr == in_child)
    {
        SETHROW_INVALID_ARG();
    }
    m_children.push_back(in_child);
}

uint32_t PSNonTerminalParseNode::GetChildCount() const
{
    return static_cast<uint32_t>(m_children.size());
}

PSParseNode* PSNonTerminalParseNode::GetChild(uint32_t in_index)
{
    if (in_index >= m_children.size())
    {
        SETHROW_INVALID_ARG();
    }
    return m_children[in_index];
}

// The replaced child is not deleted, so the caller has to keep track of it.
void PSNonTerminalParseNode::SetChild(uint32_t in_index, PSParseNode* in_child)
{
    // A null child would break a later copy of the node.
    if ((in_index >= m_children.size()) || (nullptr == in_child))
    {
        SETHROW_INVALID_ARG();
    }
    m_children[in_index] = in_child;
}

PSParseNode* PSNonTerminalParseNode::Clone() const
{
    return new PSNonTerminalParseNode(*this);
}

} // namespace SQLEngine
} // namespace Varav
