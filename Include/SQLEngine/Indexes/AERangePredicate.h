// column above a lower bound and/or below an upper bound, from one or two comparisons: an index
// seeks the first key in range and reads on to the last.
#ifndef VARAV_SQLENGINE_INDEXES_AERANGEPREDICATE_H
#define VARAV_SQLENGINE_INDEXES_AERANGEPREDICATE_H

#include "SQLEngine/Indexes/AEIndexablePredicate.h"
#include "Support/AutoPtr.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AEValueExpr;

// One bound of a range: the comparison it comes from, its value (both the tree's), whether the
// bound itself is in range (>= and <=), and whether the comparison is made in a type that keeps
// the keys' order but takes several of them for one value (a BIGINT compared as a DOUBLE): the
// seek then reaches a little past the keys the comparison accepts at that end, and the comparison
// stays to drop the others.
struct RangePredicateEndpoint
{
    RangePredicateEndpoint()
        : m_comparison(nullptr), m_value(nullptr), m_isInclusive(false), m_isWidened(false)
    {
    }

    RangePredicateEndpoint(AEBooleanExpr* in_comparison, AEValueExpr* in_value, bool in_isInclusive,
                           bool in_isWidened = false)
        : m_comparison(in_comparison), m_value(in_value), m_isInclusive(in_isInclusive),
          m_isWidened(in_isWidened)
    {
    }

    AEBooleanExpr* m_comparison;
    AEValueExpr* m_value;
    bool m_isInclusive;
    bool m_isWidened;
};

class AERangePredicate final : public AEIndexablePredicate
{
public:
    // Either bound may be null, not both (SEInvalidArgumentException). The conjuncts are the
    // minimum's comparison, then the maximum's; the bounds are copied.
    AERangePredicate(AERelationalExpr* in_relation, uint16_t in_column,
                     const RangePredicateEndpoint* in_minimum, const RangePredicateEndpoint* in_maximum);

    ~AERangePredicate() override;

    // The bounds; null for an open side.
    const RangePredicateEndpoint* GetMinimum() const { return m_minimum.Get(); }
    const RangePredicateEndpoint* GetMaximum() const { return m_maximum.Get(); }

    // True when a bound is widened: the seek reads more keys than the comparisons accept.
    bool IsLessSelectiveThanParentBoolExprs() const override;

    const AERangePredicate* GetAsRangePredicate() const override { return this; }
    using AEIndexablePredicate::GetAsRangePredicate;

    // The minimum's comparison (when there is a minimum), then the maximum's; both null throws
    // SEInvalidArgumentException.
    static std::vector<AEBooleanExpr*> CreateBooleanExprVector(const RangePredicateEndpoint* in_minimum,
                                                               const RangePredicateEndpoint* in_maximum);

private:
    Support::AutoPtr<RangePredicateEndpoint> m_minimum;
    Support::AutoPtr<RangePredicateEndpoint> m_maximum;
};

} // namespace SQLEngine
} // namespace Varav

#endif
