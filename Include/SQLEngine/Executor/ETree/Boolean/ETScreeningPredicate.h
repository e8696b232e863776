// A condition paired with a stale mark: an index scan re-screens its bookmarks only when an
// operator or parameter the condition depends on has changed since (they set the mark).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETSCREENINGPREDICATE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETSCREENINGPREDICATE_H

#include "SQLEngine/Executor/ETree/Relational/ETCacheInvalidationListener.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class ETBooleanExpr;

class ETScreeningPredicate : public ETCacheInvalidationListener
{
public:
    // Takes the condition over (null: InvalidArgument). Stale from the start.
    explicit ETScreeningPredicate(Support::AutoPtr<ETBooleanExpr> in_condition);

    ~ETScreeningPredicate() override;

    // The condition, kept by the predicate.
    ETBooleanExpr* GetBooleanExpr() const { return m_condition.Get(); }

private:
    Support::AutoPtr<ETBooleanExpr> m_condition;
};

} // namespace SQLEngine
} // namespace Varav

#endif
