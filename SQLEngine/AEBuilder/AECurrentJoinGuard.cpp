/*
 * Publishes a join to the query scope for the guard's lifetime, so that column lookup during FROM
 * can see its operands; destruction resets it to null, not to an earlier join.
 */
#include "SQLEngine/AEBuilder/AECurrentJoinGuard.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

AECurrentJoinGuard::AECurrentJoinGuard(AEQueryScope* in_scope, AEJoin* in_join) : m_scope(in_scope)
{
    if ((nullptr == in_scope) || (nullptr == in_join))
    {
        SETHROW_INVALID_ARG_IN("AEBuilder/AECurrentJoinGuard");
    }
    m_scope->SetCurrentJoinExpr(in_join);
}

AECurrentJoinGuard::~AECurrentJoinGuard()
{
    m_scope->SetCurrentJoinExpr(nullptr);
}

} // namespace SQLEngine
} // namespace Varav
