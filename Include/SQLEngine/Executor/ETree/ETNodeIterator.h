// Walks the children of one node in order. The child count is asked on every step, never kept.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETNODEITERATOR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETNODEITERATOR_H

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ETNode;

class ETNodeIterator
{
public:
    // A null node is refused (InvalidArgument).
    explicit ETNodeIterator(const ETNode* in_node);

    bool HasMore() const;

    // The next child; none left is refused (InvalidOperation).
    ETNode* GetNext();

private:
    uint32_t m_index;
    const ETNode* m_node;
};

} // namespace SQLEngine
} // namespace Varav

#endif
