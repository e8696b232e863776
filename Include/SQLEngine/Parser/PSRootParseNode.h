// The owner of a parsed tree: its top node and the collection of every node of it, each once.
// Deleting the root deletes the whole tree.
#ifndef VARAV_SQLENGINE_PARSER_PSROOTPARSENODE_H
#define VARAV_SQLENGINE_PARSER_PSROOTPARSENODE_H

#include <memory>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class PSParseNode;
class PSParseNodeArena;

class PSRootParseNode
{
public:
    PSRootParseNode();
    ~PSRootParseNode();

    PSRootParseNode(const PSRootParseNode&) = delete;
    PSRootParseNode& operator=(const PSRootParseNode&) = delete;

    PSParseNode* GetRootNode() const { return m_rootNode; }
    void SetRootNode(PSParseNode* in_node) { m_rootNode = in_node; }

    // Takes ownership of the collection and every node in it; a collection held before is
    // deleted with its nodes.
    void SetParseNodeCollection(std::vector<PSParseNode*>* in_nodes);

    // The collection then owns the node; without a collection one is made.
    void AddParseNode(PSParseNode* in_node);

    // Keeps the memory of nodes made in an arena until the root and its nodes go.
    void KeepParseNodeArena(std::unique_ptr<PSParseNodeArena> in_arena);

    // Removes every entry of the node and deletes it; a node not in the collection throws and
    // nothing changes. The children of a removed node stay.
    void RemoveParseNode(PSParseNode* in_node);

private:
    void DeleteNodes();

    PSParseNode* m_rootNode;
    std::vector<PSParseNode*>* m_nodes;
    std::vector<std::unique_ptr<PSParseNodeArena>> m_arenas;
};

} // namespace SQLEngine
} // namespace Varav

#endif
