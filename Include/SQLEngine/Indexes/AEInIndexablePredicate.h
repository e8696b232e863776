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
    // order.
    AEInIndexablePredicate(AEInPredicate* in_predicate, AERelationalExpr* in_relation, uint16_t in_column);

    ~AEInIndexablePredicate() override;

    // A copy of the list's values, in the list's order; they are the tree's.
    std::vector<AEValueExpr*> GetComparisonValues() const { return m_values; }

    const AEInIndexablePredicate* GetAsInPredicate() const override { return this; }
    using AEIndexablePredicate::GetAsInPredicate;

private:
    std::vector<AEValueExpr*> m_values;
};

} // namespace SQLEngine
} // namespace Varav

#endif
