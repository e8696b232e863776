#include "SQLEngine/AEOptimizer/AEPassdownSubQuery.h"

#include "SQLEngine/AEOptimizer/AERelationalExprHandler.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"
#include "SQLEngine/AETree/Value/AEValueSubQuery.h"
#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char kPassdownSubQueryPath[] = "AEOptimizer/AEPassdownSubQuery";

// Hands an uncorrelated sub-query's operand to the data engine. The sub-query node stays below
// its predicate or expression and reads the data engine's table.
template <class SubQueryT>
void PassdownSubQueryOperand(DSIExtOperationHandlerFactory* in_factory, SubQueryT* in_subQuery)
{
    if (in_subQuery->IsCorrelated())
    {
        return;
    }
    AutoPtr<AERelationalExpr> replacement =
        AERelationalExprHandler(in_factory).Passdown(in_subQuery->GetOperand());
    if (replacement.IsNull())
    {
        return;
    }
    AutoPtr<AERelationalExpr> old = in_subQuery->TakeOperand();
    in_subQuery->SetOperand(replacement);
}
} // namespace

AEPassdownSubQuery::AEPassdownSubQuery(DSIExtOperationHandlerFactory* in_factory) : m_factory(in_factory)
{
    if (nullptr == m_factory)
    {
        SETHROW_INVALID_ARG_IN(kPassdownSubQueryPath);
    }
}

void AEPassdownSubQuery::Passdown(AESubQuery* in_subQuery)
{
    PassdownSubQueryOperand(m_factory, in_subQuery);
}

void AEPassdownSubQuery::Passdown(AEValueSubQuery* in_subQuery)
{
    PassdownSubQueryOperand(m_factory, in_subQuery);
}

} // namespace SQLEngine
} // namespace Varav
