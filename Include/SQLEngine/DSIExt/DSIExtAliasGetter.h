// The name a value is given in a projection list: the name of the rename directly above it.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTALIASGETTER_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTALIASGETTER_H

#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

class AEValueExpr;

class DSIExtAliasGetter
{
public:
    // A null expression has no alias.
    explicit DSIExtAliasGetter(AEValueExpr* in_expr);

    // The alias, valid while the getter lives; null when the value has none.
    const Support::varav_wstring* Get() const { return m_hasAlias ? &m_alias : nullptr; }

private:
    bool m_hasAlias;
    Support::varav_wstring m_alias;
};

} // namespace SQLEngine
} // namespace Varav

#endif
