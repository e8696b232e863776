// A cursor over the children of one algebra node, in index order. It asks the node for its
// child count on every HasMore, so children added to a list node after it was made are seen.
#ifndef VARAV_SQLENGINE_AENODEITERATOR_H
#define VARAV_SQLENGINE_AENODEITERATOR_H

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class AENode;

class AENodeIterator
{
public:
    // A null node throws SEInvalidArgumentException.
    explicit AENodeIterator(AENode* in_node);

    bool HasMore() const;

    // The next child (null where the node's class allows an absent child); past the last child
    // it throws SEInvalidOperationException naming "GetNext".
    AENode* GetNext();

    // The node whose children are iterated.
    AENode* GetNode() const { return m_node; }

private:
    uint32_t m_index;
    AENode* m_node;
};

} // namespace SQLEngine
} // namespace Varav

#endif
