/*
 * Ties an equality on one column of a relation to the value sought, on top of the base class that
 * holds the comparison and the column. A null value raises an invalid-argument error.
 */
#include "SQLEngine/Indexes/AEEqualityPredicate.h"

#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AEEQUALITYPREDICATE_SOURCE = "Indexes/AEEqualityPredicate";
}

AEEqualityPredicate::AEEqualityPredicate(AEBooleanExpr* in_comparison, AERelationalExpr* in_relation,
                                         uint16_t in_column, AEValueExpr* in_value)
    : AEIndexablePredicate(AE_INDEXABLE_EQUALITY, in_comparison, in_relation, in_column), m_value(in_value)
{
    if (nullptr == in_value)
    {
        SETHROW_INVALID_ARG_IN(AEEQUALITYPREDICATE_SOURCE);
    }
}

AEEqualityPredicate::~AEEqualityPredicate() {}

} // namespace SQLEngine
} // namespace Varav
