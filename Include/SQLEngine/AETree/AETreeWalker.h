// A depth-first, pre-order walk over an algebra subtree: a node comes before its descendants,
// children in index order, null children passed over. It keeps one iterator per level on a stack
// of its own, so any depth is walked without recursion.
#ifndef VARAV_SQLENGINE_AETREEWALKER_H
#define VARAV_SQLENGINE_AETREEWALKER_H

#include "SQLEngine/AETree/AENodeIterator.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AENode;

class AETreeWalker
{
public:
    // A null root throws SEInvalidArgumentException.
    explicit AETreeWalker(AENode* in_root);

    bool HasMore() const { return nullptr != m_next; }

    // The node that GetNext returns next, or null at the end.
    AENode* PeekNext() const { return m_next; }

    // Hands out the next node and moves on; at the end it throws SEInvalidOperationException.
    AENode* GetNext();

    // The depth of the node that GetNext returns next, the root being 0; at the end it throws
    // SEInvalidOperationException.
    uint32_t GetNextLevel() const;

    // Leaves out the descendants of the node last handed out; before the first GetNext it
    // throws SEInvalidOperationException.
    void SkipCurSubTree();

private:
    void FindNext();

    std::vector<AENodeIterator> m_pending;
    AENode* m_current;
    AENode* m_next;
};

} // namespace SQLEngine
} // namespace Varav

#endif
