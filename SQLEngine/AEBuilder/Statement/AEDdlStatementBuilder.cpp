#include "SQLEngine/AEBuilder/Statement/AEDdlStatementBuilder.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "SQLEngine/DDL/TableConstraint.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

AEDdlStatementBuilder::AEDdlStatementBuilder(DSIExtSqlDataEngine* in_dataEngine)
    : AEStatementBuilderBase(in_dataEngine)
{
}

AEDdlStatementBuilder::~AEDdlStatementBuilder() = default;

bool AEDdlStatementBuilder::IsNull(const PSParseNode* in_node)
{
    return (nullptr == in_node) || (PS_DT_NULL == in_node->GetDataType());
}

void AEDdlStatementBuilder::GetIdentifier(const PSParseNode* in_node, varav_wstring& io_identifier)
{
    if (!IsNull(in_node))
    {
        io_identifier = in_node->ToString();
    }
}

void AEDdlStatementBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode*)
{
    SETHROW_INVALID_OPR("VisitNonTerminalParseNode");
}

void AEDdlStatementBuilder::BuildCreateTable(PSNonTerminalParseNode*)
{
    SETHROW_INVALID_OPR("BuildCreateTable");
}

void AEDdlStatementBuilder::BuildDropTable(PSNonTerminalParseNode*)
{
    SETHROW_INVALID_OPR("BuildDropTable");
}

void AEDdlStatementBuilder::BuildCreateIndex(PSNonTerminalParseNode*)
{
    SETHROW_INVALID_OPR("BuildCreateIndex");
}

void AEDdlStatementBuilder::BuildDropIndex(PSNonTerminalParseNode*)
{
    SETHROW_INVALID_OPR("BuildDropIndex");
}

AutoPtr<DSI::IColumn> AEDdlStatementBuilder::CreateColumnDefinition(const varav_wstring&, const varav_wstring&,
                                                                    const varav_wstring&, PSParseNode*,
                                                                    IColumnFactory*)
{
    SETHROW_INVALID_OPR("CreateColumnDefinition");
}

AutoPtr<TableConstraint> AEDdlStatementBuilder::CreateTableConstraint(PSParseNode*, DSI::IColumns*, bool)
{
    SETHROW_INVALID_OPR("CreateTableConstraint");
}

void AEDdlStatementBuilder::ReadTableName(PSParseNode*, varav_wstring&, varav_wstring&, varav_wstring&)
{
    SETHROW_INVALID_OPR("ReadTableName");
}

bool AEDdlStatementBuilder::IsIdentifierCaseSensitive()
{
    SETHROW_INVALID_OPR("IsIdentifierCaseSensitive");
}

} // namespace SQLEngine
} // namespace Varav
