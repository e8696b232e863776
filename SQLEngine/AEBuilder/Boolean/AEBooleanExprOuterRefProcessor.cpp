/*
 * Applies AEValueExprOuterRefProcessor to the values of a condition. The static Process makes a
 * processor for one scope and starts the walk of AEBooleanExprValueRestater, which calls back here
 * for each value list or single value.
 */
#include "SQLEngine/AEBuilder/Boolean/AEBooleanExprOuterRefProcessor.h"

#include "SQLEngine/AEBuilder/Value/AEValueExprOuterRefProcessor.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"

#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

void AEBooleanExprOuterRefProcessor::Process(AEBooleanExpr* in_expr, AEQueryScope* in_scope)
{
    AEBooleanExprOuterRefProcessor processor(in_scope);
    processor.Process(in_expr);
}

AEBooleanExprOuterRefProcessor::AEBooleanExprOuterRefProcessor(AEQueryScope* in_scope)
    : m_queryScope(in_scope)
{
}

AEBooleanExprOuterRefProcessor::~AEBooleanExprOuterRefProcessor() {}

void AEBooleanExprOuterRefProcessor::ProcessValueList(AEValueList* in_list)
{
    AEValueExprOuterRefProcessor::Process(in_list, m_queryScope);
}

SharedPtr<AEValueExpr> AEBooleanExprOuterRefProcessor::ProcessValue(AEValueExpr* in_expr)
{
    return AEValueExprOuterRefProcessor::Process(in_expr, m_queryScope);
}

// The walk ends here on a node it has no rule for. The error is an SQL error that carries the
// node's log text, so the user can see which part was refused.
void AEBooleanExprOuterRefProcessor::RefuseNode(AENode* in_node)
{
    throw SESqlErrorException(SESqlError(SE_ERR_NON_GROUPING_COL_IN_SEL_LIST),
                              std::vector<varav_wstring>{in_node->GetLogString()});
}

} // namespace SQLEngine
} // namespace Varav
