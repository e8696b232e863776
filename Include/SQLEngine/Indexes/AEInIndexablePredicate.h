// column IN (v1, v2, ...), from an IN predicate over a value list: an index seeks each value.
#ifndef VARAV_SQLENGINE_INDEXES_AEININDEXABLEPREDICATE_H
#define VARAV_SQLENGINE_INDEXES_AEININDEXABLEPREDICATE_H

#include "SQLEngine/Indexes/AEIndexablePredicate.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AEInPredicate;
class AEValueExpr;

class AEInIndexablePredicate final : public AEIndexablePredicate
{
public:
    // The IN predicate is the one conjunct. Besides the base's checks, its right operand must
    // be a value list (SEInvalidArgumentException otherwise); the list's values are taken in
    // order. in_isWidened: the IN compares in a type that keeps the keys' order but takes
    // several of them for one value (a BIGINT compared as a DOUBLE), so that the seek reads the
    // run of keys around each value and the IN stays to drop those it does not accept.
    AEInIndexablePredicate(AEInPredicate* in_predicate, AERelationalExpr* in_relation, uint16_t in_column,
                           bool in_isWidened = false);

    ~AEInIndexablePredicate() override;

    // A copy of the list's values, in the list's order; they are the tree's.
    std::vector<AEValueExpr*> GetComparisonValues() const { return m_values; }

    bool IsWidened() const { return m_isWidened; }

    // The widened flag: the seek then reads more keys than the IN accepts.
    bool IsLessSelectiveThanParentBoolExprs() const override { return m_isWidened; }

    const AEInIndexablePredicate* GetAsInPredicate() const override { return this; }
    using AEIndexablePredicate::GetAsInPredicate;

private:
    std::vector<AEValueExpr*> m_values;
    bool m_isWidened;
};

} // namespace SQLEngine
} // namespace Varav

#endif
