// Builds INSERT (column list with VALUES or a query, or DEFAULT VALUES), searched UPDATE and
// searched DELETE. The target table is opened for change in a scope of its own; an INSERT's
// source is built in a second scope that cannot see the target. The statement nodes check what
// needs the whole statement (duplicate insert columns, row width, type compatibility).
#ifndef VARAV_SQLENGINE_AEBUILDER_STATEMENT_AEDMLSTATEMENTBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_STATEMENT_AEDMLSTATEMENTBUILDER_H

#include "SQLEngine/AEBuilder/AEStatementBuilderBase.h"
#include "SQLEngine/AETree/Statement/AESetClauseList.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "Support/AutoPtr.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

class AEQueryScope;
class AETable;
class PSNonTerminalParseNode;
class PSParseNode;

class AEDmlStatementBuilder : public AEStatementBuilderBase
{
public:
    // A null data engine throws SEInvalidArgumentException. The engine stays the caller's.
    explicit AEDmlStatementBuilder(DSIExtSqlDataEngine* in_dataEngine);

    ~AEDmlStatementBuilder() override;

    // The AEColumn of every name of an INSERT column list, in order and repeats kept, resolved
    // against the scope's table; an empty list for the null parse node. An entry that is no
    // identifier throws SEInvalidParseTreeException; an unknown name is "ColumnNotFound" (42S22).
    static Support::AutoPtr<AEValueList> BuildColumnList(PSParseNode* in_node, AEQueryScope* in_scope);

    // The SET clauses of an UPDATE, each target resolved against the scope's table and each
    // value built in the scope; a column set twice is "DuplicatedUpdateColumnName" (42000). A
    // null or empty list throws SEInvalidParseTreeException.
    static Support::AutoPtr<AESetClauseList> BuildSetClauseList(PSParseNode* in_node, AEQueryScope* in_scope);

    // Refuses an aggregate of the statement's own query in a value of a row or a SET clause
    // ("AggrFunctionNotInSelListOrHaving", 42000); sub-queries inside the value are left to
    // their own checks.
    static void RejectAggregates(AEValueExpr* in_value);

protected:
    // PS_NT_INSERT_STATEMENT, PS_NT_UPDATE_STATEMENT_SEARCHED or PS_NT_DELETE_STATEMENT_SEARCHED;
    // any other type throws SEInvalidParseTreeException. A read-only data source refuses each with
    // "InvalidOpDriverReadOnly" (42000) naming the verb, before the tree is inspected or any
    // table opened.
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;

    // Each builds its statement and makes it the result.
    void BuildInsert(PSNonTerminalParseNode* in_node);
    void BuildUpdate(PSNonTerminalParseNode* in_node);
    void BuildDelete(PSNonTerminalParseNode* in_node);

private:
    AEDmlStatementBuilder(const AEDmlStatementBuilder&) = delete;
    AEDmlStatementBuilder& operator=(const AEDmlStatementBuilder&) = delete;

    // The read-only check with the verb, the child count (in_childCount, with the first
    // in_requiredCount children present), then the target table opened for change and
    // registered in io_targetScope.
    Support::AutoPtr<AETable> StartStatement(PSNonTerminalParseNode* in_node, const Support::varav_wstring& in_verb,
                                             uint32_t in_childCount, uint32_t in_requiredCount,
                                             AEQueryScope& io_targetScope);
};

} // namespace SQLEngine
} // namespace Varav

#endif
