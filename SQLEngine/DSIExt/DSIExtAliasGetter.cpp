/*
 * Finds the alias of an expression by looking at its direct parent: only a rename node supplies a
 * name, and otherwise m_hasAlias stays false.
 */
#include "SQLEngine/DSIExt/DSIExtAliasGetter.h"

#include "SQLEngine/AETree/Value/AEValueExpr.h"

namespace Varav
{
namespace SQLEngine
{

DSIExtAliasGetter::DSIExtAliasGetter(AEValueExpr* in_expr) : m_hasAlias(false)
{
    if (nullptr == in_expr)
    {
        return;
    }
    AENode* parent = in_expr->GetParent();
    if ((nullptr == parent) || (AE_NT_RENAME != parent->GetNodeType()))
    {
        return;
    }
    parent->GetAsValueExpr()->GetName(m_alias);
    m_hasAlias = true;
}

} // namespace SQLEngine
} // namespace Varav
