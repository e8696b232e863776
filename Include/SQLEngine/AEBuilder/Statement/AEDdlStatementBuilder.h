// Builds CREATE TABLE, DROP TABLE, CREATE INDEX and DROP INDEX into their algebra statements.
// Before building it asks the connection whether the data source supports the operation and the
// data engine whether it accepts changes; it reports a missing or already existing table while
// the statement is prepared. Nothing is created or dropped here: that happens when the statement
// executes.
#ifndef VARAV_SQLENGINE_AEBUILDER_STATEMENT_AEDDLSTATEMENTBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_STATEMENT_AEDDLSTATEMENTBUILDER_H

#include "SQLEngine/AEBuilder/AEStatementBuilderBase.h"
#include "Support/AutoPtr.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace DSI
{
class IColumn;
class IColumns;
} // namespace DSI

namespace SQLEngine
{

class IColumnFactory;
class PSNonTerminalParseNode;
class PSParseNode;
class TableConstraint;

class AEDdlStatementBuilder : public AEStatementBuilderBase
{
public:
    // A null data engine throws SEInvalidArgumentException.
    explicit AEDdlStatementBuilder(DSIExtSqlDataEngine* in_dataEngine);

    ~AEDdlStatementBuilder() override;

    // Whether the node is the null parse node.
    static bool IsNull(const PSParseNode* in_node);

    // Assigns the node's text to io_identifier, unless the node is the null parse node (then
    // io_identifier keeps its value).
    static void GetIdentifier(const PSParseNode* in_node, Support::varav_wstring& io_identifier);

protected:
    // CREATE/DROP TABLE/INDEX; any other statement throws SEInvalidParseTreeException.
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;

    // Each checks support and the read-only switch, then the node's shape, and makes the built
    // statement the result.
    void BuildCreateTable(PSNonTerminalParseNode* in_node);
    void BuildDropTable(PSNonTerminalParseNode* in_node);
    void BuildCreateIndex(PSNonTerminalParseNode* in_node);
    void BuildDropIndex(PSNonTerminalParseNode* in_node);

    // A new column for one column definition, made by the data engine's column factory from the
    // written type name and parameters and the nullability; owned by the caller.
    Support::AutoPtr<DSI::IColumn> CreateColumnDefinition(const Support::varav_wstring& in_catalog,
                                                          const Support::varav_wstring& in_schema,
                                                          const Support::varav_wstring& in_table,
                                                          PSParseNode* in_definition,
                                                          IColumnFactory* in_factory);

    // A new primary-key or unique constraint over the named columns of in_columns; a name that
    // the table does not define raises ColumnNotFound (42S22) with the name. Owned by the caller.
    Support::AutoPtr<TableConstraint>
    CreateTableConstraint(PSParseNode* in_constraint, DSI::IColumns* in_columns, bool in_isCaseSensitive);

private:
    // The support check of the statement's kind (HYC00 when the data source lacks it), then the
    // read-only check (42000 naming the verb).
    void CheckSupportAndAccess(PSNonTerminalParseNode* in_node);

    // Reads a PS_NT_TABLE_NAME node into catalog, schema (adjusted to what the data source
    // supports, the current catalog filled in) and table.
    void ReadTableName(PSParseNode* in_node, Support::varav_wstring& out_catalog,
                       Support::varav_wstring& out_schema, Support::varav_wstring& out_table);

    // Whether names compare with regard to case on this connection (SQL_IDENTIFIER_CASE 3).
    bool IsIdentifierCaseSensitive();
};

} // namespace SQLEngine
} // namespace Varav

#endif
