/*
 * Composes the values of a condition within a query scope, using the walk of
 * AEBooleanExprValueRestater and handing each value list or single value to AEValueExprComposer.
 */
#include "SQLEngine/AEBuilder/Boolean/AEBooleanExprProcessor.h"

#include "SQLEngine/AEBuilder/Value/AEValueExprComposer.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

void AEBooleanExprProcessor::Process(AEBooleanExpr* in_expr, AEQueryScope* in_scope)
{
    AEBooleanExprProcessor processor(in_scope);
    processor.Process(in_expr);
}

AEBooleanExprProcessor::AEBooleanExprProcessor(AEQueryScope* in_scope) : m_queryScope(in_scope) {}

AEBooleanExprProcessor::~AEBooleanExprProcessor() {}

void AEBooleanExprProcessor::ProcessValueList(AEValueList* in_list)
{
    AEValueExprComposer::Compose(in_list, m_queryScope);
}

SharedPtr<AEValueExpr> AEBooleanExprProcessor::ProcessValue(AEValueExpr* in_expr)
{
    return AEValueExprComposer::Compose(in_expr, m_queryScope);
}

// A node that the walk does not know is treated as an invalid operation of the engine and not as
// an error in the statement, so its text is not reported.
void AEBooleanExprProcessor::RefuseNode(AENode* in_node)
{
    (void)in_node;
    SETHROW_INVALID_OPR_IN("DefaultVisit", "AEBuilder/Boolean/AEBooleanExprProcessor");
}

} // namespace SQLEngine
} // namespace Varav
