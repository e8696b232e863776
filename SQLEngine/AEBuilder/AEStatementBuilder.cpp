/*
 * Turns the root node of a parsed statement into the engine's statement tree and leaves it in
 * m_result. The root's type is looked up in one table, whose action picks the private method that
 * runs the builder for that family of statements. Queries, data changes and table definitions come
 * back from their builders as finished statements, while a procedure call is wrapped here and a
 * table value list also has its union columns named. A root that the table marks as refused raises
 * an SQL error naming the statement, and a root that the table lacks raises an invalid parse tree
 * error.
 */
#include "SQLEngine/AEBuilder/AEStatementBuilder.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/IColumn.h"
#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AEBuilder/AEQueryBuilder.h"
#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Statement/AEDdlStatementBuilder.h"
#include "SQLEngine/AEBuilder/Statement/AEDmlStatementBuilder.h"
#include "SQLEngine/AEBuilder/Statement/AEProcedureBuilder.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Relational/AEUnion.h"
#include "SQLEngine/AETree/Statement/AEProcedureCall.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"

#include <utility>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kStatementBuilderPath[] = "AEBuilder/AEStatementBuilder";

// What to do with a root node. VisitNonTerminalParseNode has one case per value, and each case has
// to return or throw: a case that fell out of the switch would let the scan run on to the invalid
// parse tree error.
enum StatementRootAction
{
    STATEMENT_ROOT_QUERY,
    STATEMENT_ROOT_TABLE_VALUE_LIST,
    STATEMENT_ROOT_DML,
    STATEMENT_ROOT_DDL,
    STATEMENT_ROOT_PROCEDURE,
    // Parsed, but no statement the engine performs.
    STATEMENT_ROOT_REFUSED
};

struct StatementRootKind
{
    PSNonTerminalType m_type;
    StatementRootAction m_action;
    // The statement's words, named when the engine refuses it.
    const char* m_name;
};

// One row per root type, and the first row that matches decides. The name may be null except in a
// STATEMENT_ROOT_REFUSED row, where it is turned into the text of the error. A new root type needs
// a row here, or it is reported as an invalid parse tree.
const StatementRootKind kStatementRootKinds[] = {
    {PS_NT_CREATE_INDEX_STATEMENT, STATEMENT_ROOT_DDL, nullptr},
    {PS_NT_CREATE_TABLE_STATEMENT, STATEMENT_ROOT_DDL, nullptr},
    {PS_NT_DROP_INDEX_STATEMENT, STATEMENT_ROOT_DDL, nullptr},
    {PS_NT_DROP_TABLE_STATEMENT, STATEMENT_ROOT_DDL, nullptr},
    {PS_NT_DELETE_STATEMENT_SEARCHED, STATEMENT_ROOT_DML, nullptr},
    {PS_NT_INSERT_STATEMENT, STATEMENT_ROOT_DML, nullptr},
    {PS_NT_UPDATE_STATEMENT_SEARCHED, STATEMENT_ROOT_DML, nullptr},
    {PS_NT_EXCEPT, STATEMENT_ROOT_QUERY, nullptr},
    {PS_NT_EXCEPT_ALL, STATEMENT_ROOT_QUERY, nullptr},
    {PS_NT_SELECT_STATEMENT, STATEMENT_ROOT_QUERY, nullptr},
    {PS_NT_TOP_LEVEL_SELECT_STATEMENT, STATEMENT_ROOT_QUERY, nullptr},
    {PS_NT_UNION, STATEMENT_ROOT_QUERY, nullptr},
    {PS_NT_UNION_ALL, STATEMENT_ROOT_QUERY, nullptr},
    {PS_NT_PROCEDURE_CALL, STATEMENT_ROOT_PROCEDURE, nullptr},
    {PS_NT_TABLE_VALUE_LIST, STATEMENT_ROOT_TABLE_VALUE_LIST, nullptr},
    {PS_NT_ALTER_TABLE_STATEMENT, STATEMENT_ROOT_REFUSED, "ALTER TABLE"},
    {PS_NT_CREATE_VIEW_STATEMENT, STATEMENT_ROOT_REFUSED, "CREATE VIEW"},
    {PS_NT_DROP_VIEW_STATEMENT, STATEMENT_ROOT_REFUSED, "DROP VIEW"},
    {PS_NT_GRANT_STATEMENT, STATEMENT_ROOT_REFUSED, "GRANT"},
    {PS_NT_REVOKE_STATEMENT, STATEMENT_ROOT_REFUSED, "REVOKE"},
};

// Takes the line from the caller, so that the error points at the place that found the bad tree
// and not at this helper.
[[noreturn]] void ThrowStatementInvalidParseTree(int in_line)
{
    throw SEInvalidParseTreeException(SE_EK_INVALID_PT, AEPlaceParams(kStatementBuilderPath, in_line));
}

} // namespace

AEStatementBuilder::AEStatementBuilder(DSIExtSqlDataEngine* in_dataEngine)
    : AEStatementBuilderBase(in_dataEngine)
{
}

AEStatementBuilder::~AEStatementBuilder() = default;

void AEStatementBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    const PSNonTerminalType type = in_node->GetNonTerminalType();
    // A plain scan is enough, as the table is short and is searched once per visit of a root.
    for (const StatementRootKind& kind : kStatementRootKinds)
    {
        if (kind.m_type != type)
        {
            continue;
        }
        switch (kind.m_action)
        {
        case STATEMENT_ROOT_QUERY:
            BuildQuery(in_node);
            return;
        case STATEMENT_ROOT_TABLE_VALUE_LIST:
            BuildTableValueListQuery(in_node);
            return;
        case STATEMENT_ROOT_DML:
            BuildDml(in_node);
            return;
        case STATEMENT_ROOT_DDL:
            BuildDdl(in_node);
            return;
        case STATEMENT_ROOT_PROCEDURE:
            BuildProcedure(in_node);
            return;
        case STATEMENT_ROOT_REFUSED:
            // A statement the grammar knows but the engine does not perform: an optional
            // feature, not an internal failure.
            throw SESqlErrorException(SESqlError(SE_ERR_STATEMENT_NOT_SUPPORTED),
                                      {varav_wstring(kind.m_name)});
        }
    }
    // Reached only when no row carries the root's type, since each action above leaves the method.
    ThrowStatementInvalidParseTree(__LINE__);
}

void AEStatementBuilder::BuildQuery(PSNonTerminalParseNode* in_node)
{
    AEQueryBuilder builder(GetDataEngine());
    AutoPtr<AEStatement> statement = builder.Build(in_node);
    // The result is handed over only after Build has succeeded, so an exception from the builder
    // leaves m_result as it was. The other build methods keep to the same order.
    m_result = std::move(statement);
}

void AEStatementBuilder::BuildDml(PSNonTerminalParseNode* in_node)
{
    AEDmlStatementBuilder builder(GetDataEngine());
    AutoPtr<AEStatement> statement = builder.Build(in_node);
    m_result = std::move(statement);
}

void AEStatementBuilder::BuildDdl(PSNonTerminalParseNode* in_node)
{
    AEDdlStatementBuilder builder(GetDataEngine());
    AutoPtr<AEStatement> statement = builder.Build(in_node);
    m_result = std::move(statement);
}

void AEStatementBuilder::BuildProcedure(PSNonTerminalParseNode* in_node)
{
    AEProcedureBuilder builder(GetDataEngine());
    // This builder yields the procedure itself and not a statement, so the result is wrapped in an
    // AEProcedureCall to fit m_result.
    AutoPtr<AEStatement> statement(new AEProcedureCall(builder.Build(in_node)));
    m_result = std::move(statement);
}

// Builds the list as a query, then walks the finished tree and names the columns of its unions in
// place. With two unions of two unnamed columns each, four names are drawn from the same scope,
// one for each column of each union.
void AEStatementBuilder::BuildTableValueListQuery(PSNonTerminalParseNode* in_node)
{
    AEQueryBuilder builder(GetDataEngine());
    AutoPtr<AEStatement> statement = builder.Build(in_node);

    // The rows of the list have no names: every union of the list gets its own generated ones,
    // numbered on over the whole statement. A union names its columns after its left operand's
    // and never marks them unnamed, so an empty name counts as none.
    AEQueryScope names(GetDataEngine());
    // The walker works on the tree that the local pointer still owns, so the statement must not be
    // moved into m_result before the walk is over.
    AETreeWalker walker(statement.Get());
    while (walker.HasMore())
    {
        AENode* node = walker.GetNext();
        // Other nodes are passed over without ending the walk, because a union may lie below them
        // or below another union.
        if (AE_NT_UNION != node->GetNodeType())
        {
            continue;
        }
        AERelationalExpr* unionNode = node->GetAsRelationalExpr();
        const uint16_t count = unionNode->GetColumnCount();
        for (uint16_t column = 0; column < count; ++column)
        {
            DSI::DSIColumnMetadata* metadata = unionNode->GetColumn(column)->GetColumnMetadata();
            if (metadata->m_unnamed || (0 == metadata->m_name.GetLength()))
            {
                // Label and name get the same generated text, and the unnamed mark is cleared so
                // that the column counts as named from here on. A column that already has a name
                // draws none, so it leaves no gap in the numbering.
                metadata->m_label = names.GetNextExprColumnName();
                metadata->m_name = metadata->m_label;
                metadata->m_unnamed = false;
            }
        }
    }
    m_result = std::move(statement);
}

} // namespace SQLEngine
} // namespace Varav
