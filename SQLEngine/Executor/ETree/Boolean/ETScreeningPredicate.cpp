/*
 * Takes ownership of a boolean condition for a screening predicate and rejects a null one at
 * construction, so later code can rely on having it. A new predicate starts out invalidated.
 */
#include "SQLEngine/Executor/ETree/Boolean/ETScreeningPredicate.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETScreeningPredicate::ETScreeningPredicate(AutoPtr<ETBooleanExpr> in_condition)
    : m_condition(std::move(in_condition))
{
    if (m_condition.IsNull())
    {
        SETHROW_INVALID_ARG_IN("ETree/Boolean/ETScreeningPredicate");
    }
    SetInvalidated(true);
}

ETScreeningPredicate::~ETScreeningPredicate() {}

} // namespace SQLEngine
} // namespace Varav
