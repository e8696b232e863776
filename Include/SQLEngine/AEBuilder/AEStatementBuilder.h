// The entry of the builders for one statement: hands the root of the parse tree to the builder
// of its kind (query, VALUES list, table and index definitions; data manipulation and procedure
// calls are refused as not supported) and keeps the statement it produced.
#ifndef VARAV_SQLENGINE_AEBUILDER_AESTATEMENTBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_AESTATEMENTBUILDER_H

#include "SQLEngine/AEBuilder/AEStatementBuilderBase.h"

namespace Varav
{
namespace SQLEngine
{

class PSNonTerminalParseNode;

class AEStatementBuilder : public AEStatementBuilderBase
{
public:
    // A null data engine throws SEInvalidArgumentException.
    explicit AEStatementBuilder(DSIExtSqlDataEngine* in_dataEngine);

    ~AEStatementBuilder() override;

protected:
    // Dispatches on the root's non-terminal type. ALTER TABLE, CREATE VIEW, DROP VIEW, GRANT and
    // REVOKE throw SEInvalidOperationException; a type that is no statement throws
    // SEInvalidParseTreeException.
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;

    // Each builds the statement of the node and makes it the result, replacing a statement held
    // before only once the new one is built.
    void BuildQuery(PSNonTerminalParseNode* in_node);
    void BuildDml(PSNonTerminalParseNode* in_node);
    void BuildDdl(PSNonTerminalParseNode* in_node);
    void BuildProcedure(PSNonTerminalParseNode* in_node);

    // A statement that is only a VALUES list: the query of its rows, with the unnamed columns of
    // every union named "EXPR_1", "EXPR_2" ... in walk order.
    void BuildTableValueListQuery(PSNonTerminalParseNode* in_node);
};

} // namespace SQLEngine
} // namespace Varav

#endif
