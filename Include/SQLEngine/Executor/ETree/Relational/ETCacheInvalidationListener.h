// A cache inside the execution tree (a sort, a screening predicate, a seek-condition source)
// that must learn when its inputs change. It registers with the relational expressions and
// parameters it depends on; every successful move of those, and every change of those
// parameters, sets its invalidated flag, which the cache clears when it rebuilds. A new
// listener starts invalidated.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETCACHEINVALIDATIONLISTENER_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETCACHEINVALIDATIONLISTENER_H

#include <set>

namespace Varav
{
namespace SQLEngine
{

class AENode;
class AEParameter;
class AERelationalExpr;

class ETCacheInvalidationListener
{
public:
    virtual ~ETCacheInvalidationListener();

    bool IsInvalidated() const { return m_isInvalidated; }
    void SetInvalidated(bool in_isInvalidated) { m_isInvalidated = in_isInvalidated; }

    // Registers with the materialized node of every relational expression and the execution
    // parameter of every parameter that the algebra subtree under in_node depends on, except
    // in_exclude and the relations of sub-queries inside the subtree, on which its value does
    // not depend from one row to the next. The relations must be materialized already.
    void RegisterDependencies(AENode* in_node, AERelationalExpr* in_exclude);

    // Collects, in pre-order, the relational expressions that the subtree's column references
    // and proxy columns name (but in_exclude) and the parameters it holds. Null nodes are
    // passed over.
    static void ExtractDependencies(AENode* in_node, AERelationalExpr* in_exclude,
                                    std::set<AERelationalExpr*>& io_relations,
                                    std::set<AEParameter*>& io_parameters);

protected:
    ETCacheInvalidationListener() : m_isInvalidated(true) {}

private:
    bool m_isInvalidated;
};

} // namespace SQLEngine
} // namespace Varav

#endif
