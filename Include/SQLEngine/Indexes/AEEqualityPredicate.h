// column = value, from one comparison: an index seeks the value's key.
#ifndef VARAV_SQLENGINE_INDEXES_AEEQUALITYPREDICATE_H
#define VARAV_SQLENGINE_INDEXES_AEEQUALITYPREDICATE_H

#include "SQLEngine/Indexes/AEIndexablePredicate.h"

namespace Varav
{
namespace SQLEngine
{

class AEValueExpr;

class AEEqualityPredicate final : public AEIndexablePredicate
{
public:
    // The comparison is the one conjunct. Besides the base's checks, a null value throws
    // SEInvalidArgumentException.
    AEEqualityPredicate(AEBooleanExpr* in_comparison, AERelationalExpr* in_relation, uint16_t in_column,
                        AEValueExpr* in_value);

    ~AEEqualityPredicate() override;

    // The value the column must equal; the tree's.
    AEValueExpr* GetComparisonValue() const { return m_value; }

    const AEEqualityPredicate* GetAsEqualityPredicate() const override { return this; }
    using AEIndexablePredicate::GetAsEqualityPredicate;

private:
    AEValueExpr* m_value;
};

} // namespace SQLEngine
} // namespace Varav

#endif
