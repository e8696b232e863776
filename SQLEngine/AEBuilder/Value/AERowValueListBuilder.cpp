/*
 * Turns the children of a parse node into a value list, in their order, with one
 * AEValueExprBuilder that works in the same query scope.
 */
#include "SQLEngine/AEBuilder/Value/AERowValueListBuilder.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Value/AEValueExprBuilder.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"

#define AEROWVALUELISTBUILDER_SOURCE "AEBuilder/Value/AERowValueListBuilder"

namespace Varav
{
namespace SQLEngine
{

using Support::AutoPtr;
using Support::SharedPtr;

AERowValueListBuilder::AERowValueListBuilder(AEQueryScope* in_queryScope)
    : AEBuilderBaseT<AEValueList, AutoPtr<AEValueList>>(in_queryScope)
{
}

AERowValueListBuilder::~AERowValueListBuilder() {}

void AERowValueListBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    SECheckStackLeft();
    // The list belongs to m_result before the first element is built, so a throw midway does not
    // leak it.
    m_result = AutoPtr<AEValueList>(new AEValueList());
    AEValueExprBuilder valueBuilder(m_queryScope);
    const uint32_t count = in_node->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        PSParseNode* element = in_node->GetChild(i);
        // A missing element is refused, not skipped, so that positions in the list match those in
        // the parse node.
        if (nullptr == element)
        {
            SETHROW_INVALID_ARG_IN(AEROWVALUELISTBUILDER_SOURCE);
        }
        m_result->AddNode(valueBuilder.Build(element));
    }
}

} // namespace SQLEngine
} // namespace Varav
