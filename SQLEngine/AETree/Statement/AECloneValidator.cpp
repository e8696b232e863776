#include "SQLEngine/AETree/Statement/AECloneValidator.h"

#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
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

// Every node class derives from AENode first, so a visited node is its own AENode address;
// the visits below reach a node's children through the node interface alone.
template <class T> AENode* CloneValidatorNode(T* in_node)
{
    return reinterpret_cast<AENode*>(in_node);
}

[[noreturn]] void ThrowCloneValidatorLogicError(int in_line)
{
    throw SELogicErrorException(SE_EK_LOGIC_ERROR,
                                {varav_wstring(AECLONEVALIDATOR_SOURCE), varav_wstring(std::to_string(in_line))});
}
} // namespace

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
        if (nullptr != next.m_cacheAfter)
        {
            CacheClone(next.m_cacheAfter);
            continue;
        }
        m_queued.clear();
        next.m_node->AcceptVisitor(*this);
        // What the visit queued first comes off first.
        m_pending.insert(m_pending.end(), m_queued.rbegin(), m_queued.rend());
        m_queued.clear();
    }
}

void AECloneValidator::Push(AENode* in_node)
{
    if (nullptr != in_node)
    {
        m_queued.push_back(Pending{in_node, nullptr});
    }
}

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

void AECloneValidator::CacheClone(AERelationalExpr* in_relation)
{
    const AERelationalExpr* origin = in_relation->GetOrigin();
    if (nullptr == origin)
    {
        SETHROW_INVALID_ARG_IN(AECLONEVALIDATOR_SOURCE);
    }
    m_clones[origin] = in_relation;
}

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
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitBooleanTrue(AEBooleanTrue*) {}

void AECloneValidator::VisitComparison(AEComparison* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitExistsPredicate(AEExistsPredicate* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitInPredicate(AEInPredicate* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitLikePredicate(AELikePredicate* in_node)
{
    // The escape character, when there is one, is the third child.
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitNot(AENot* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitNullPredicate(AENullPredicate* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitOr(AEOr* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitQuantifiedComparison(AEQuantifiedComparison* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

// Relational expressions. A relation that columns can name is recorded before anything that
// names it is reached; a derived table after its own query, whose columns do not name it.

void AECloneValidator::VisitAggregate(AEAggregate* in_node)
{
    AENode* node = CloneValidatorNode(in_node);
    CacheClone(node->GetAsRelationalExpr());
    PushChildren(node);
}

void AECloneValidator::VisitCrossJoin(AECrossJoin* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitDistinct(AEDistinct* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitDummyTable(AEDummyTable*) {}

void AECloneValidator::VisitExcept(AEExcept*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

void AECloneValidator::VisitIntersect(AEIntersect*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

void AECloneValidator::VisitJoin(AEJoin* in_node)
{
    // Left, right, then the condition when there is one.
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitProject(AEProject* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitSelect(AESelect* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitSubQuery(AESubQuery* in_node)
{
    AENode* node = CloneValidatorNode(in_node);
    PushChildren(node);
    PushCacheClone(node->GetAsRelationalExpr());
}

void AECloneValidator::VisitTable(AETable* in_node)
{
    CacheClone(CloneValidatorNode(in_node)->GetAsRelationalExpr());
}

void AECloneValidator::VisitTableConstructor(AETableConstructor* in_node)
{
    AENode* node = CloneValidatorNode(in_node);
    CacheClone(node->GetAsRelationalExpr());
    PushChildren(node);
}

void AECloneValidator::VisitTop(AETop* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitTopNSort(AETopNSort* in_node)
{
    // The input, then N (a literal or a parameter).
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitUnion(AEUnion* in_node)
{
    AENode* node = CloneValidatorNode(in_node);
    CacheClone(node->GetAsRelationalExpr());
    PushChildren(node);
}

// Statements and their parts.

void AECloneValidator::VisitInsert(AEInsert* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitProcedure(AEProcedure* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitQuery(AEQuery* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitSearchedDelete(AESearchedDelete* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitSearchedUpdate(AESearchedUpdate* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitSetClause(AESetClause* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitSetClauseList(AESetClauseList* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

// Value expressions.

void AECloneValidator::VisitAdd(AEAdd* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitAggrFunction(AEAggrFunction* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitColumn(AEColumn* in_node)
{
    AENamedRelationalExpr* relation = in_node->GetNamedRelationalExpr();
    if (nullptr == relation)
    {
        AETHROW_INVALID_AET_IN(AECLONEVALIDATOR_SOURCE);
    }
    in_node->SetNamedRelationalExpr(FindClone(relation)->GetAsNamedRelationalExpr());
}

void AECloneValidator::VisitCountStarAggrFunction(AECountStarAggrFunction*) {}

void AECloneValidator::VisitCustomAggregateFn(AECustomAggregateFn* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitCustomScalarFn(AECustomScalarFn* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitDefault(AEDefault*) {}

void AECloneValidator::VisitDivide(AEDivide* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitLiteral(AELiteral*) {}

void AECloneValidator::VisitIntervalLiteral(AEIntervalLiteral*) {}

void AECloneValidator::VisitMultiply(AEMultiply* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitNegate(AENegate* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitNull(AENull*) {}

void AECloneValidator::VisitParameter(AEParameter*) {}

void AECloneValidator::VisitProcedureCall(AEProcedureCall* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitProxyColumn(AEProxyColumn*)
{
    // A proxy that has not been given the relation whose column it reads has nothing to
    // rebind to.
    AETHROW_INVALID_AET_IN(AECLONEVALIDATOR_SOURCE);
}

void AECloneValidator::VisitRename(AERename* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitScalarFn(AEScalarFn* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitSearchedCase(AESearchedCase* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitSearchedWhenClause(AESearchedWhenClause* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitSimpleCase(AESimpleCase* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitSimpleWhenClause(AESimpleWhenClause* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitSubtract(AESubtract* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitValueSubQuery(AEValueSubQuery* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitValueList(AEValueList* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

// Sorts and insertion targets.

void AECloneValidator::VisitSort(AESort* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

void AECloneValidator::VisitInsertionTable(AEInsertionTable* in_node)
{
    PushChildren(CloneValidatorNode(in_node));
}

} // namespace SQLEngine
} // namespace Varav
