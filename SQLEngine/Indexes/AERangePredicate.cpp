/*
 * Describes a range on one column with a minimum, a maximum or both. The comparisons behind the
 * given endpoints become the parents kept by the base, and the endpoints themselves are copied.
 */
#include "SQLEngine/Indexes/AERangePredicate.h"

#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AERANGEPREDICATE_SOURCE = "Indexes/AERangePredicate";

// Null stays null and stands for an open side; otherwise the predicate owns its own copy.
Support::AutoPtr<RangePredicateEndpoint> CopyRangeEndpoint(const RangePredicateEndpoint* in_endpoint)
{
    return Support::AutoPtr<RangePredicateEndpoint>(
        (nullptr == in_endpoint) ? nullptr : new RangePredicateEndpoint(*in_endpoint));
}
} // namespace

// The base is initialised before the members, so CreateBooleanExprVector runs first and must not
// use this object's fields. It also rejects a range without endpoints before anything is copied.
AERangePredicate::AERangePredicate(AERelationalExpr* in_relation, uint16_t in_column,
                                   const RangePredicateEndpoint* in_minimum,
                                   const RangePredicateEndpoint* in_maximum)
    : AEIndexablePredicate(AE_INDEXABLE_RANGE, CreateBooleanExprVector(in_minimum, in_maximum), in_relation,
                           in_column),
      m_minimum(CopyRangeEndpoint(in_minimum)), m_maximum(CopyRangeEndpoint(in_maximum))
{
}

AERangePredicate::~AERangePredicate() {}

// One widened endpoint is enough; an open side is skipped before it is dereferenced.
bool AERangePredicate::IsLessSelectiveThanParentBoolExprs() const
{
    return (!m_minimum.IsNull() && m_minimum->m_isWidened) || (!m_maximum.IsNull() && m_maximum->m_isWidened);
}

std::vector<AEBooleanExpr*>
AERangePredicate::CreateBooleanExprVector(const RangePredicateEndpoint* in_minimum,
                                          const RangePredicateEndpoint* in_maximum)
{
    if ((nullptr == in_minimum) && (nullptr == in_maximum))
    {
        SETHROW_INVALID_ARG_IN(AERANGEPREDICATE_SOURCE);
    }
    // The minimum's comparison comes first. If both endpoints share one comparison, it is listed
    // twice.
    std::vector<AEBooleanExpr*> parents;
    if (nullptr != in_minimum)
    {
        parents.push_back(in_minimum->m_comparison);
    }
    if (nullptr != in_maximum)
    {
        parents.push_back(in_maximum->m_comparison);
    }
    return parents;
}

} // namespace SQLEngine
} // namespace Varav
