// Hands out the nodes of a tree one at a time in depth-first pre-order, without recursion, so
// that any depth of tree is walked on a small stack.
#ifndef VARAV_SQLENGINE_PARSER_PSTREEWALKER_H
#define VARAV_SQLENGINE_PARSER_PSTREEWALKER_H

#include "SQLEngine/Parser/PSNodeIterator.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class PSParseNode;

class PSTreeWalker
{
public:
    // A null start node throws.
    explicit PSTreeWalker(PSParseNode* in_start);
    ~PSTreeWalker();

    bool HasMore() const { return nullptr != m_next; }

    // The next node; throws after the end.
    PSParseNode* GetNext();

    // The depth of the next node below the start node; throws after the end.
    uint32_t GetNextLevel() const;

    // Skips the descendants of the node returned last; returns the new next node (null at the end).
    PSParseNode* SkipSubTree();

private:
    void FindNext();

    std::vector<PSNodeIterator> m_iterators;
    PSParseNode* m_next;
};

} // namespace SQLEngine
} // namespace Varav

#endif
