/*
 * Owns the nodes of a parse tree and the arenas kept for them. Nodes are freed through the
 * collection, not by walking the tree, so m_rootNode is a plain reference into it.
 */
#include "SQLEngine/Parser/PSRootParseNode.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSParseNode.h"
#include "SQLEngine/Parser/PSParseNodeArena.h"

#include <algorithm>
#include <utility>

namespace Varav
{
namespace SQLEngine
{

PSRootParseNode::PSRootParseNode() : m_rootNode(nullptr), m_nodes(nullptr) {}

PSRootParseNode::~PSRootParseNode()
{
    m_rootNode = nullptr;
    DeleteNodes();
    // Only now, with every node gone.
    m_arenas.clear();
}

void PSRootParseNode::KeepParseNodeArena(std::unique_ptr<PSParseNodeArena> in_arena)
{
    if (nullptr != in_arena)
    {
        m_arenas.push_back(std::move(in_arena));
    }
}

void PSRootParseNode::DeleteNodes()
{
    if (nullptr != m_nodes)
    {
        for (PSParseNode* node : *m_nodes)
        {
            delete node;
        }
        delete m_nodes;
        m_nodes = nullptr;
    }
}

// Takes over the vector and its nodes, so both must come from new. Passing the current vector
// again changes nothing, otherwise it would be freed while still in use.
void PSRootParseNode::SetParseNodeCollection(std::vector<PSParseNode*>* in_nodes)
{
    if (in_nodes != m_nodes)
    {
        DeleteNodes();
        m_nodes = in_nodes;
    }
}

void PSRootParseNode::AddParseNode(PSParseNode* in_node)
{
    if (nullptr == m_nodes)
    {
        m_nodes = new std::vector<PSParseNode*>();
    }
    m_nodes->push_back(in_node);
}

// A node outside the collection is refused. Its entries, duplicates included, are erased before
// the delete, so that DeleteNodes cannot free it a second time.
void PSRootParseNode::RemoveParseNode(PSParseNode* in_node)
{
    if ((nullptr == m_nodes) || (m_nodes->end() == std::find(m_nodes->begin(), m_nodes->end(), in_node)))
    {
        SETHROW_INVALID_ARG();
    }
    m_nodes->erase(std::remove(m_nodes->begin(), m_nodes->end(), in_node), m_nodes->end());
    if (m_rootNode == in_node)
    {
        m_rootNode = nullptr;
    }
    delete in_node;
}

} // namespace SQLEngine
} // namespace Varav
