#include "SQLEngine/AEBuilder/Value/AEWhenClauseListBuilder.h"

#include "SQLEngine/DSIExt/SEThrow.h"

using Varav::Support::AutoPtr;

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const WHEN_LIST_BUILDER_SOURCE = "AEBuilder/Value/AEWhenClauseListBuilder";
} // namespace

AEWhenClauseListBuilder::AEWhenClauseListBuilder(AEQueryScope* in_queryScope)
    : AEBuilderBaseT<AEValueList, AutoPtr<AEValueList>>(in_queryScope)
{
    if (nullptr == m_queryScope)
    {
        SETHROW_INVALID_ARG_IN(WHEN_LIST_BUILDER_SOURCE);
    }
}

AEWhenClauseListBuilder::~AEWhenClauseListBuilder() = default;

void AEWhenClauseListBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode*)
{
    SETHROW_INVALID_OPR_IN("VisitNonTerminalParseNode", WHEN_LIST_BUILDER_SOURCE);
}

} // namespace SQLEngine
} // namespace Varav
