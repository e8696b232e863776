// column LIKE 'prefix%...', from a LIKE predicate: an index seeks the range of keys that start
// with the prefix. Exact when the pattern is the prefix followed only by '%', so that the seek
// selects just the rows the LIKE selects.
#ifndef VARAV_SQLENGINE_INDEXES_AEPREFIXPREDICATE_H
#define VARAV_SQLENGINE_INDEXES_AEPREFIXPREDICATE_H

#include "SQLEngine/Indexes/AEIndexablePredicate.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

class AEPrefixPredicate final : public AEIndexablePredicate
{
public:
    // The LIKE predicate is the one conjunct; the prefix is copied, without escape characters.
    // Besides the base's checks, an empty prefix throws SEInvalidArgumentException.
    AEPrefixPredicate(AEBooleanExpr* in_like, AERelationalExpr* in_relation, uint16_t in_column,
                      const Support::varav_wstring& in_prefix, bool in_isExact);

    ~AEPrefixPredicate() override;

    const Support::varav_wstring& GetPrefix() const { return m_prefix; }
    bool IsExact() const { return m_isExact; }

    // The negation of the exact flag.
    bool IsLessSelectiveThanParentBoolExprs() const override { return !m_isExact; }

    const AEPrefixPredicate* GetAsPrefixPredicate() const override { return this; }
    using AEIndexablePredicate::GetAsPrefixPredicate;

private:
    Support::varav_wstring m_prefix;
    bool m_isExact;
};

} // namespace SQLEngine
} // namespace Varav

#endif
