// Walks an execution tree depth first in pre-order, in child order, and tells the depth of the
// node it hands out next. It keeps one child iterator per level of the current path, never
// recursing, so a tree of any depth can be walked on a small stack. Good for one walk.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETTREEWALKER_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETTREEWALKER_H

#include "SQLEngine/Executor/ETree/ETNodeIterator.h"

#include <cstdint>
#include <deque>

namespace Varav
{
namespace SQLEngine
{

class ETNode;

class ETTreeWalker
{
public:
    // A null root is refused (InvalidArgument).
    explicit ETTreeWalker(ETNode* in_root);

    bool HasMore() const { return nullptr != m_next; }

    // The depth of the node the next GetNext returns (the root's is 0); InvalidOperation at the
    // end.
    uint32_t GetNextLevel() const;

    // The next node; InvalidOperation at the end.
    ETNode* GetNext();

private:
    std::deque<ETNodeIterator> m_iterators;
    ETNode* m_next;
};

} // namespace SQLEngine
} // namespace Varav

#endif
