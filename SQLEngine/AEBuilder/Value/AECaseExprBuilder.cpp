#include "SQLEngine/AEBuilder/Value/AECaseExprBuilder.h"

#include "SQLEngine/DSIExt/SEThrow.h"

using Varav::Support::SharedPtr;

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const CASE_BUILDER_SOURCE = "AEBuilder/Value/AECaseExprBuilder";
} // namespace

AECaseExprBuilder::AECaseExprBuilder(AEQueryScope* in_queryScope)
    : AEBuilderBaseT<AEValueExpr, SharedPtr<AEValueExpr>>(in_queryScope)
{
    if (nullptr == m_queryScope)
    {
        SETHROW_INVALID_ARG_IN(CASE_BUILDER_SOURCE);
    }
}

AECaseExprBuilder::~AECaseExprBuilder() = default;

void AECaseExprBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode*)
{
    SETHROW_INVALID_OPR_IN("VisitNonTerminalParseNode", CASE_BUILDER_SOURCE);
}

} // namespace SQLEngine
} // namespace Varav
