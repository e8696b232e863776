/*
 * Routes a query operation to its passdown: relational expressions go to a temporary
 * AERelationalExprHandler, other operations visit this object, and whatever either leaves in
 * m_result is handed to the caller.
 */
#include "SQLEngine/AEOptimizer/AEQueryOpHandler.h"

#include "SQLEngine/AEOptimizer/AERelationalExprHandler.h"
#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

AEQueryOpHandler::AEQueryOpHandler(DSIExtOperationHandlerFactory* in_factory) : m_factory(in_factory)
{
    if (nullptr == m_factory)
    {
        SETHROW_INVALID_ARG_IN("AEOptimizer/AEQueryOpHandler");
    }
}

AEQueryOpHandler::~AEQueryOpHandler() {}

AutoPtr<AEQueryOperation> AEQueryOpHandler::Passdown(AEQueryOperation* in_operation)
{
    if (nullptr == in_operation)
    {
        SETHROW_INVALID_ARG_IN("AEOptimizer/AEQueryOpHandler");
    }
    // Cleared first, so a result left behind by an earlier call that threw cannot be returned for
    // this operation.
    m_result.Clear();
    if (in_operation->IsRelationalExpr())
    {
        m_result = AERelationalExprHandler(m_factory).Passdown(in_operation->GetAsRelationalExpr());
    }
    else
    {
        in_operation->AcceptVisitor(*this);
    }
    return std::move(m_result);
}

} // namespace SQLEngine
} // namespace Varav
