/*
 * Repairs a freshly cloned tree whose columns still refer to relations of the source tree.
 * Validate walks the clone with an explicit stack; visiting a relation that can be referred to
 * records it in m_clones under its origin, and visiting a column or proxy column swaps its source
 * relation for the recorded clone. This works only if a relation is recorded before its references
 * are visited, so the order of children matters throughout. Visit methods do not recurse: they add
 * to m_queued, which Validate moves to m_pending.
 */
#include "SQLEngine/AETree/Statement/AECloneValidator.h"

#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/AETree/Boolean/AEAnd.h"
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Boolean/AEExistsPredicate.h"
#include "SQLEngine/AETree/Boolean/AEInPredicate.h"
#include "SQLEngine/AETree/Boolean/AELikePredicate.h"
#include "SQLEngine/AETree/Boolean/AENot.h"
#include "SQLEngine/AETree/Boolean/AENullPredicate.h"
#include "SQLEngine/AETree/Boolean/AEOr.h"
#include "SQLEngine/AETree/Boolean/AEQuantifiedComparison.h"
#include "SQLEngine/AETree/Relational/AEAggregate.h"
#include "SQLEngine/AETree/Relational/AECrossJoin.h"
#include "SQLEngine/AETree/Relational/AEDistinct.h"
#include "SQLEngine/AETree/Relational/AEDummyTable.h"
#include "SQLEngine/AETree/Relational/AEInsertionTable.h"
#include "SQLEngine/AETree/Relational/AEJoin.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
#include "SQLEngine/AETree/Relational/AEProcedure.h"
#include "SQLEngine/AETree/Relational/AEProject.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Relational/AESelect.h"
#include "SQLEngine/AETree/Relational/AESort.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Relational/AETableConstructor.h"
#include "SQLEngine/AETree/Relational/AETop.h"
#include "SQLEngine/AETree/Relational/AETopNSort.h"
#include "SQLEngine/AETree/Relational/AEUnion.h"
#include "SQLEngine/AETree/Statement/AEInsert.h"
#include "SQLEngine/AETree/Statement/AEProcedureCall.h"
#include "SQLEngine/AETree/Statement/AEQuery.h"
#include "SQLEngine/AETree/Statement/AESearchedDelete.h"
#include "SQLEngine/AETree/Statement/AESearchedUpdate.h"
#include "SQLEngine/AETree/Statement/AESetClause.h"
#include "SQLEngine/AETree/Statement/AESetClauseList.h"
#include "SQLEngine/AETree/Value/AEAdd.h"
#include "SQLEngine/AETree/Value/AEAggrFunction.h"
#include "SQLEngine/AETree/Value/AECoalesce.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AECountStarAggrFunction.h"
#include "SQLEngine/AETree/Value/AECustomAggregateFn.h"
#include "SQLEngine/AETree/Value/AECustomScalarFn.h"
#include "SQLEngine/AETree/Value/AEDivide.h"
#include "SQLEngine/AETree/Value/AEMultiply.h"
#include "SQLEngine/AETree/Value/AENegate.h"
#include "SQLEngine/AETree/Value/AENullIf.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/AETree/Value/AERename.h"
#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/AETree/Value/AESearchedCase.h"
#include "SQLEngine/AETree/Value/AESearchedWhenClause.h"
#include "SQLEngine/AETree/Value/AESimpleCase.h"
#include "SQLEngine/AETree/Value/AESimpleWhenClause.h"
#include "SQLEngine/AETree/Value/AESubtract.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/AETree/Value/AEValueSubQuery.h"
#include "SQLEngine/DSIExt/SELogicErrorException.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <string>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AECLONEVALIDATOR_SOURCE = "AETree/Statement/AECloneValidator";

// The caller passes its own line, so the message points to the failed check and not to this
// helper. Being noreturn, it lets FindClone go on as if the entry exists.
[[noreturn]] void ThrowCloneValidatorLogicError(int in_line)
{
    throw SELogicErrorException(
        SE_EK_LOGIC_ERROR, {varav_wstring(AECLONEVALIDATOR_SOURCE), varav_wstring(std::to_string(in_line))});
}
} // namespace

// Clearing m_pending first drops whatever an earlier call left behind when it threw. m_clones is
// not cleared here, so its entries last from one call to the next.
void AECloneValidator::Validate(AENode* in_node)
{
    if (nullptr == in_node)
    {
        SETHROW_INVALID_ARG_IN(AECLONEVALIDATOR_SOURCE);
    }
    m_pending.clear();
    m_pending.push_back(Pending{in_node, nullptr});
    while (!m_pending.empty())
    {
        const Pending next = m_pending.back();
        m_pending.pop_back();
        // An entry is either a node to visit or a marker naming a relation to record; a marker has
        // a null node and must not reach AcceptVisitor.
        if (nullptr != next.m_cacheAfter)
        {
            CacheClone(next.m_cacheAfter);
            continue;
        }
        m_queued.clear();
        // If a visit queues A, B, C, they are appended as C, B, A, so A is popped next and its
        // whole subtree is finished before B is visited.
        next.m_node->AcceptVisitor(*this);
        // What the visit queued first comes off first.
        m_pending.insert(m_pending.end(), m_queued.rbegin(), m_queued.rend());
        m_queued.clear();
    }
}

// Null is skipped, so a node may have an empty slot for an optional child.
void AECloneValidator::Push(AENode* in_node)
{
    if (nullptr != in_node)
    {
        m_queued.push_back(Pending{in_node, nullptr});
    }
}

// Queues a marker instead of a node. It comes up once everything queued before it in the same
// visit has been walked completely.
void AECloneValidator::PushCacheClone(AERelationalExpr* in_relation)
{
    m_queued.push_back(Pending{nullptr, in_relation});
}

void AECloneValidator::PushChildren(AENode* in_node)
{
    const uint32_t count = in_node->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        Push(in_node->GetChild(i));
    }
}

// Maps the source relation to its copy. A relation without an origin was not made by cloning and
// is rejected; a second copy of the same origin replaces the first entry.
void AECloneValidator::CacheClone(AERelationalExpr* in_relation)
{
    const AERelationalExpr* origin = in_relation->GetOrigin();
    if (nullptr == origin)
    {
        SETHROW_INVALID_ARG_IN(AECLONEVALIDATOR_SOURCE);
    }
    m_clones[origin] = in_relation;
}

// Fails when a reference names a relation that has not been recorded, either because it lies
// outside the cloned tree or because the reference was reached too early.
AERelationalExpr* AECloneValidator::FindClone(const AERelationalExpr* in_source) const
{
    std::map<const AERelationalExpr*, AERelationalExpr*>::const_iterator found = m_clones.find(in_source);
    if (found == m_clones.end())
    {
        ThrowCloneValidatorLogicError(__LINE__);
    }
    return found->second;
}

// Boolean expressions: their operands, in child order.

void AECloneValidator::VisitAnd(AEAnd* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitBooleanTrue(AEBooleanTrue*) {}

void AECloneValidator::VisitComparison(AEComparison* in_node)
{
    PushChildren(in_node);
}

// The subquery inside is walked like any other child, so outer tables it refers to must have been
// recorded by then.
void AECloneValidator::VisitExistsPredicate(AEExistsPredicate* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitInPredicate(AEInPredicate* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitLikePredicate(AELikePredicate* in_node)
{
    // The escape character, when there is one, is the third child.
    PushChildren(in_node);
}

void AECloneValidator::VisitNot(AENot* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitNullPredicate(AENullPredicate* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitOr(AEOr* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitQuantifiedComparison(AEQuantifiedComparison* in_node)
{
    PushChildren(in_node);
}

// Relational expressions. A relation that columns can name is recorded before anything that
// names it is reached; a derived table after its own query, whose columns do not name it.

void AECloneValidator::VisitAggregate(AEAggregate* in_node)
{
    // Recorded during the visit itself, before the children are popped, so references from inside
    // its subtree already find it.
    CacheClone(in_node);
    PushChildren(in_node);
}

// Not recorded itself: references resolve to the relations below it, which are.
void AECloneValidator::VisitCrossJoin(AECrossJoin* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitDistinct(AEDistinct* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitDummyTable(AEDummyTable*) {}

void AECloneValidator::VisitExcept(AEExcept*)
{
    // A tree containing EXCEPT or INTERSECT is refused outright, so the walk stops with an error
    // instead of leaving references into the source tree.
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

void AECloneValidator::VisitIntersect(AEIntersect*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

// The condition's columns find their tables only because both inputs have been walked in full
// before it.
void AECloneValidator::VisitJoin(AEJoin* in_node)
{
    // Left, right, then the condition when there is one.
    PushChildren(in_node);
}

void AECloneValidator::VisitProject(AEProject* in_node)
{
    PushChildren(in_node);
}

// Needs the input to come before the condition among the children, for otherwise the condition's
// columns would find no clone.
void AECloneValidator::VisitSelect(AESelect* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitSubQuery(AESubQuery* in_node)
{
    PushChildren(in_node);
    // The marker goes in after the children. For (SELECT a FROM t) d, t is recorded and a rebound
    // first, then d becomes available to the columns of the outer query.
    PushCacheClone(in_node);
}

// A leaf for this walk: recording the table is enough, and none of its children are queued.
void AECloneValidator::VisitTable(AETable* in_node)
{
    CacheClone(in_node);
}

void AECloneValidator::VisitTableConstructor(AETableConstructor* in_node)
{
    CacheClone(in_node);
    PushChildren(in_node);
}

void AECloneValidator::VisitTop(AETop* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitTopNSort(AETopNSort* in_node)
{
    // The input, then N (a literal or a parameter).
    PushChildren(in_node);
}

// Recorded ahead of its operands, so a proxy column that names the union itself can be resolved.
void AECloneValidator::VisitUnion(AEUnion* in_node)
{
    CacheClone(in_node);
    PushChildren(in_node);
}

// Statements and their parts.

void AECloneValidator::VisitInsert(AEInsert* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitProcedure(AEProcedure* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitQuery(AEQuery* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitSearchedDelete(AESearchedDelete* in_node)
{
    PushChildren(in_node);
}

// The assignments and the condition can name the updated table, so the table has to be an earlier
// child than both.
void AECloneValidator::VisitSearchedUpdate(AESearchedUpdate* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitSetClause(AESetClause* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitSetClauseList(AESetClauseList* in_node)
{
    PushChildren(in_node);
}

// Value expressions.

void AECloneValidator::VisitAdd(AEAdd* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitAggrFunction(AEAggrFunction* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitCoalesce(AECoalesce* in_node)
{
    PushChildren(in_node);
}

// The map is keyed by source relations, so the column must still name its source relation when
// visited. A column without a relation is treated as a malformed tree.
void AECloneValidator::VisitColumn(AEColumn* in_node)
{
    AENamedRelationalExpr* relation = in_node->GetNamedRelationalExpr();
    if (nullptr == relation)
    {
        AETHROW_INVALID_AET_IN(AECLONEVALIDATOR_SOURCE);
    }
    // The recorded clone has the general relation type, so it is converted back to the named kind
    // a column refers to.
    in_node->SetNamedRelationalExpr(FindClone(relation)->GetAsNamedRelationalExpr());
}

// COUNT(*) has no argument, so there is nothing to rebind or queue.
void AECloneValidator::VisitCountStarAggrFunction(AECountStarAggrFunction*) {}

void AECloneValidator::VisitCustomAggregateFn(AECustomAggregateFn* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitCustomScalarFn(AECustomScalarFn* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitDefault(AEDefault*) {}

void AECloneValidator::VisitDivide(AEDivide* in_node)
{
    PushChildren(in_node);
}

// Literals name no relation, so the walk ends here, as it does for NULL, DEFAULT and parameters.
void AECloneValidator::VisitLiteral(AELiteral*) {}

void AECloneValidator::VisitIntervalLiteral(AEIntervalLiteral*) {}

void AECloneValidator::VisitMultiply(AEMultiply* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitNegate(AENegate* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitNull(AENull*) {}

void AECloneValidator::VisitNullIf(AENullIf* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitParameter(AEParameter*) {}

void AECloneValidator::VisitProcedureCall(AEProcedureCall* in_node)
{
    PushChildren(in_node);
}

// Works like VisitColumn but accepts a relation of whatever kind was recorded, without converting
// it to a named one. A proxy without a relation is rejected, even if it refers to a value.
void AECloneValidator::VisitProxyColumn(AEProxyColumn* in_node)
{
    AERelationalExpr* relation = in_node->GetRelationalExpr();
    if (nullptr == relation)
    {
        AETHROW_INVALID_AET_IN(AECLONEVALIDATOR_SOURCE);
    }
    in_node->SetRelationalExpr(FindClone(relation));
}

void AECloneValidator::VisitRename(AERename* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitScalarFn(AEScalarFn* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitSearchedCase(AESearchedCase* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitSearchedWhenClause(AESearchedWhenClause* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitSimpleCase(AESimpleCase* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitSimpleWhenClause(AESimpleWhenClause* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitSubtract(AESubtract* in_node)
{
    PushChildren(in_node);
}

// A correlated column inside resolves only if the outer query's relation was recorded before this
// expression is reached.
void AECloneValidator::VisitValueSubQuery(AEValueSubQuery* in_node)
{
    PushChildren(in_node);
}

void AECloneValidator::VisitValueList(AEValueList* in_node)
{
    PushChildren(in_node);
}

// Sorts and insertion targets.

void AECloneValidator::VisitSort(AESort* in_node)
{
    PushChildren(in_node);
}

// Only the children are walked; the insertion table gets no entry of its own, so a column naming
// it directly would fail in FindClone.
void AECloneValidator::VisitInsertionTable(AEInsertionTable* in_node)
{
    PushChildren(in_node);
}

} // namespace SQLEngine
} // namespace Varav
