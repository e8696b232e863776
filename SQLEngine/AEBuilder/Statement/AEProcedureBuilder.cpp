#include "SQLEngine/AEBuilder/Statement/AEProcedureBuilder.h"

#include "SQLEngine/AEBuilder/Statement/AEProcCallInfo.h"
#include "SQLEngine/DSIExt/SEThrow.h"

using Varav::Support::AutoPtr;

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const PROCEDURE_BUILDER_SOURCE = "AEBuilder/Statement/AEProcedureBuilder";
} // namespace

AEProcedureBuilder::AEProcedureBuilder(DSIExtSqlDataEngine* in_dataEngine)
    : AEBuilderBaseT<AEProcedure, AutoPtr<AEProcedure>>(nullptr), m_dataEngine(in_dataEngine)
{
    if (nullptr == m_dataEngine)
    {
        SETHROW_INVALID_ARG_IN(PROCEDURE_BUILDER_SOURCE);
    }
}

AEProcedureBuilder::~AEProcedureBuilder() = default;

void AEProcedureBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    BuildProcedureCall(in_node);
}

void AEProcedureBuilder::BuildProcedureCall(PSNonTerminalParseNode*)
{
    SETHROW_INVALID_OPR_IN("BuildProcedureCall", PROCEDURE_BUILDER_SOURCE);
}

void AEProcedureBuilder::BuildProcInfo(PSNonTerminalParseNode*, AEProcCallInfo&)
{
    SETHROW_INVALID_OPR_IN("BuildProcInfo", PROCEDURE_BUILDER_SOURCE);
}

void AEProcedureBuilder::BuildParamsList(PSNonTerminalParseNode*, AEProcCallInfo&)
{
    SETHROW_INVALID_OPR_IN("BuildParamsList", PROCEDURE_BUILDER_SOURCE);
}

} // namespace SQLEngine
} // namespace Varav
