#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNode.h"

namespace Varav
{
namespace SQLEngine
{

ETNodeVisitor::~ETNodeVisitor() {}

// Every node class has ETNode as its first base, at the start of the object, so the address of
// a node of any family is the address of its ETNode (and not every family's class is defined
// where this file is compiled).
#define ET_NODE_VISITOR_DEFINE_VISIT(in_name)                                                                \
    void ETNodeVisitor::Visit##in_name(ET##in_name* in_node)                                                 \
    {                                                                                                        \
        DefaultVisit(reinterpret_cast<ETNode*>(in_node));                                                    \
    }
ET_NODE_VISITOR_FAMILIES(ET_NODE_VISITOR_DEFINE_VISIT)
#undef ET_NODE_VISITOR_DEFINE_VISIT

void ETNodeVisitor::DefaultVisit(ETNode*)
{
    SETHROW_INVALID_OPR_IN("DefaultVisit", "ETree/ETNodeVisitor");
}

} // namespace SQLEngine
} // namespace Varav
