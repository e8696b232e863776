#include "SQLEngine/AEBuilder/Statement/AEInsertionTableBuilder.h"

#include "DSI/Client/IColumns.h"
#include "SQLEngine/AEBuilder/Value/AERowValueListBuilder.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "Support/AutoVector.h"

#include <utility>

using Varav::Support::AutoPtr;
using Varav::Support::AutoVector;

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const INSERTION_TABLE_BUILDER_SOURCE = "AEBuilder/Statement/AEInsertionTableBuilder";
} // namespace

AEInsertionTableBuilder::AEInsertionTableBuilder(AEQueryScope* in_queryScope, AutoPtr<DSI::IColumns> in_columns)
    : AEBuilderBaseT<AEInsertionTable, AutoPtr<AEInsertionTable>>(in_queryScope), m_columns(std::move(in_columns))
{
    if ((nullptr == m_queryScope) || m_columns.IsNull())
    {
        SETHROW_INVALID_ARG_IN(INSERTION_TABLE_BUILDER_SOURCE);
    }
}

AEInsertionTableBuilder::~AEInsertionTableBuilder() = default;

void AEInsertionTableBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    if (m_columns.IsNull())
    {
        // The columns went to the table of an earlier run.
        SETHROW_INVALID_OPR_IN("VisitNonTerminalParseNode", INSERTION_TABLE_BUILDER_SOURCE);
    }
    AutoVector<AEValueList> rows;
    const uint32_t count = in_node->GetChildCount();
    rows.reserve(count);
    AERowValueListBuilder rowBuilder(m_queryScope);
    for (uint32_t i = 0; i < count; ++i)
    {
        AutoPtr<AEValueList> row = rowBuilder.Build(in_node->GetChild(i));
        rows.TakeOwnership(row);
    }
    // A row of the wrong width is refused by the table, which then frees the columns.
    m_result = AutoPtr<AEInsertionTable>(new AEInsertionTable(std::move(m_columns), rows));
}

} // namespace SQLEngine
} // namespace Varav
