/*
 * Holds what the kinds of index-usable predicate have in common: a type, a relation with one of
 * its columns, and the boolean expressions the predicate was built from. Both constructors check
 * the relation and column first, then refuse null parents, so a finished object names a column
 * that existed at that time. The cast methods defined here throw.
 */
#include "SQLEngine/Indexes/AEIndexablePredicate.h"

#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AEINDEXABLEPREDICATE_SOURCE = "Indexes/AEIndexablePredicate";

// The column is zero-based: with three columns 0 to 2 pass and 3 throws. The null test comes first
// because the count is read through the pointer.
void CheckIndexedColumn(AERelationalExpr* in_relation, uint16_t in_column)
{
    if ((nullptr == in_relation) || (in_column >= in_relation->GetColumnCount()))
    {
        SETHROW_INVALID_ARG_IN(AEINDEXABLEPREDICATE_SOURCE);
    }
}
} // namespace

AEIndexablePredicate::AEIndexablePredicate(IndexablePredicateType in_type, AEBooleanExpr* in_parent,
                                           AERelationalExpr* in_relation, uint16_t in_column)
    : m_type(in_type), m_relation(in_relation), m_column(in_column)
{
    if (nullptr == in_parent)
    {
        SETHROW_INVALID_ARG_IN(AEINDEXABLEPREDICATE_SOURCE);
    }
    CheckIndexedColumn(in_relation, in_column);
    m_parents.push_back(in_parent);
}

AEIndexablePredicate::AEIndexablePredicate(IndexablePredicateType in_type,
                                           const std::vector<AEBooleanExpr*>& in_parents,
                                           AERelationalExpr* in_relation, uint16_t in_column)
    : m_type(in_type), m_relation(in_relation), m_column(in_column)
{
    CheckIndexedColumn(in_relation, in_column);
    m_parents.reserve(in_parents.size());
    // An empty vector passes and leaves no parents; a single null entry makes the whole
    // construction throw.
    for (AEBooleanExpr* parent : in_parents)
    {
        if (nullptr == parent)
        {
            SETHROW_INVALID_ARG_IN(AEINDEXABLEPREDICATE_SOURCE);
        }
        m_parents.push_back(parent);
    }
}

AEIndexablePredicate::~AEIndexablePredicate() {}

// The non-const form casts this to const to pick the const overload; without that cast it would
// call itself forever. #NAME puts the name of the called method into the error.
#define AEINDEXABLEPREDICATE_CAST(TYPE, NAME)                                                                \
    const TYPE* AEIndexablePredicate::NAME() const                                                           \
    {                                                                                                        \
        SETHROW_INVALID_OPR_IN(#NAME, AEINDEXABLEPREDICATE_SOURCE);                                          \
    }                                                                                                        \
    TYPE* AEIndexablePredicate::NAME()                                                                       \
    {                                                                                                        \
        return const_cast<TYPE*>(static_cast<const AEIndexablePredicate*>(this)->NAME());                    \
    }

AEINDEXABLEPREDICATE_CAST(AEEqualityPredicate, GetAsEqualityPredicate)
AEINDEXABLEPREDICATE_CAST(AEInIndexablePredicate, GetAsInPredicate)
AEINDEXABLEPREDICATE_CAST(AEPrefixPredicate, GetAsPrefixPredicate)
AEINDEXABLEPREDICATE_CAST(AERangePredicate, GetAsRangePredicate)

#undef AEINDEXABLEPREDICATE_CAST

} // namespace SQLEngine
} // namespace Varav
