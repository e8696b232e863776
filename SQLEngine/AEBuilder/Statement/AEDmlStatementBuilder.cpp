#include "SQLEngine/AEBuilder/Statement/AEDmlStatementBuilder.h"

#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/DSIExt/SEThrow.h"

using Varav::Support::AutoPtr;

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const DML_BUILDER_SOURCE = "AEBuilder/Statement/AEDmlStatementBuilder";
} // namespace

AEDmlStatementBuilder::AEDmlStatementBuilder(DSIExtSqlDataEngine* in_dataEngine)
    : AEStatementBuilderBase(in_dataEngine)
{
}

AEDmlStatementBuilder::~AEDmlStatementBuilder() = default;

AutoPtr<AEValueList> AEDmlStatementBuilder::BuildColumnList(PSParseNode*, AEQueryScope*)
{
    SETHROW_INVALID_OPR_IN("BuildColumnList", DML_BUILDER_SOURCE);
}

AutoPtr<AESetClauseList> AEDmlStatementBuilder::BuildSetClauseList(PSParseNode*, AEQueryScope*)
{
    SETHROW_INVALID_OPR_IN("BuildSetClauseList", DML_BUILDER_SOURCE);
}

void AEDmlStatementBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode*)
{
    SETHROW_INVALID_OPR_IN("VisitNonTerminalParseNode", DML_BUILDER_SOURCE);
}

void AEDmlStatementBuilder::BuildInsert(PSNonTerminalParseNode*)
{
    SETHROW_INVALID_OPR_IN("BuildInsert", DML_BUILDER_SOURCE);
}

void AEDmlStatementBuilder::BuildUpdate(PSNonTerminalParseNode*)
{
    SETHROW_INVALID_OPR_IN("BuildUpdate", DML_BUILDER_SOURCE);
}

void AEDmlStatementBuilder::BuildDelete(PSNonTerminalParseNode*)
{
    SETHROW_INVALID_OPR_IN("BuildDelete", DML_BUILDER_SOURCE);
}

AutoPtr<AETable> AEDmlStatementBuilder::StartStatement(PSNonTerminalParseNode*, const char*, uint32_t, uint32_t,
                                                       AEQueryScope&)
{
    SETHROW_INVALID_OPR_IN("StartStatement", DML_BUILDER_SOURCE);
}

} // namespace SQLEngine
} // namespace Varav
