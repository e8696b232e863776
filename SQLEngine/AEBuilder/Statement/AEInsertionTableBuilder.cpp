#include "SQLEngine/AEBuilder/Statement/AEInsertionTableBuilder.h"

#include "DSI/Client/IColumns.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <utility>

using Varav::Support::AutoPtr;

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

void AEInsertionTableBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode*)
{
    SETHROW_INVALID_OPR_IN("VisitNonTerminalParseNode", INSERTION_TABLE_BUILDER_SOURCE);
}

} // namespace SQLEngine
} // namespace Varav
