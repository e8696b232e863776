/*
 * Describes a predicate that matches a column by a leading string, built from one boolean
 * expression and marked as exact or not.
 */
#include "SQLEngine/Indexes/AEPrefixPredicate.h"

#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AEPREFIXPREDICATE_SOURCE = "Indexes/AEPrefixPredicate";
}

AEPrefixPredicate::AEPrefixPredicate(AEBooleanExpr* in_like, AERelationalExpr* in_relation,
                                     uint16_t in_column, const Support::varav_wstring& in_prefix,
                                     bool in_isExact)
    : AEIndexablePredicate(AE_INDEXABLE_PREFIX, in_like, in_relation, in_column), m_prefix(in_prefix),
      m_isExact(in_isExact)
{
    // The base has already checked parent, relation and column; an empty prefix would narrow
    // nothing, so it is refused here.
    if (0 == m_prefix.GetLength())
    {
        SETHROW_INVALID_ARG_IN(AEPREFIXPREDICATE_SOURCE);
    }
}

AEPrefixPredicate::~AEPrefixPredicate() {}

} // namespace SQLEngine
} // namespace Varav
