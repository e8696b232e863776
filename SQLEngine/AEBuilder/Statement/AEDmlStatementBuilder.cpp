/*
 * Turns the parse tree of an INSERT, a searched UPDATE or a searched DELETE into a statement node,
 * which is left in m_result. The visit method picks a build method by node type, and each build
 * method first calls StartStatement, which checks the node's shape and resolves the target table
 * into a scope owned by the build method. Columns, SET values and the WHERE condition are then
 * built against that same scope, so StartStatement has to run before them. An INSERT's source rows
 * or query use a second, read-only scope. The finished table and its parts are moved into the
 * statement node last, so all work on the table comes before that move.
 */
#include "SQLEngine/AEBuilder/Statement/AEDmlStatementBuilder.h"

#include "DSI/Client/DSIResultSetColumns.h"
#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Boolean/AEWhereSearchCondBuilder.h"
#include "SQLEngine/AEBuilder/Relational/AERelationalExprBuilder.h"
#include "SQLEngine/AEBuilder/Relational/AETableNameBuilder.h"
#include "SQLEngine/AEBuilder/Statement/AEInsertionTableBuilder.h"
#include "SQLEngine/AEBuilder/Value/AEColumnBuilder.h"
#include "SQLEngine/AEBuilder/Value/AEValueExprBuilder.h"
#include "SQLEngine/AETree/AETypeDerivation.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Statement/AEInsert.h"
#include "SQLEngine/AETree/Statement/AEInsertDefaults.h"
#include "SQLEngine/AETree/Statement/AESearchedDelete.h"
#include "SQLEngine/AETree/Statement/AESearchedUpdate.h"
#include "SQLEngine/AETree/Statement/AESetClause.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEDefault.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"
#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <set>
#include <utility>
#include <vector>

using Varav::Support::AutoPtr;
using Varav::Support::SharedPtr;
using Varav::Support::varav_wstring;

namespace Varav
{
namespace SQLEngine
{

namespace
{
// Names the place of origin in the exceptions thrown below.
const char* const DML_BUILDER_SOURCE = "AEBuilder/Statement/AEDmlStatementBuilder";

// A macro rather than a function, so that __func__ and __LINE__ are those of the failing check and
// not of a shared helper.
#define DML_BUILDER_INVALID_PT()                                                                             \
    throw SEInvalidParseTreeException(SE_EK_INVALID_PT, SEPlaceParams(__func__, DML_BUILDER_SOURCE, __LINE__))

// An omitted optional clause may show up as a null pointer or as a node of the null data type;
// both count as absent here.
bool DmlIsNullParseNode(PSParseNode* in_node)
{
    return (nullptr == in_node) || (PS_DT_NULL == in_node->GetDataType());
}

// Refuses a SET value of a type the column cannot take ("IncompatibleInsertType", 22018, the
// column's type then the value's) while the statement is prepared, as an insert's value is, not at
// the first row it would change. NULL and DEFAULT fit any column; a parameter marker, and a value of
// parameters alone whose type stands in, take the column's type with the clause.
void DmlCheckSetValueType(Varav::SQLEngine::AEValueExpr* in_value,
                          const Varav::Support::SqlTypeMetadata* in_target)
{
    // These values have no type of their own to hold against the column, so they pass before any
    // metadata is read. A null target also passes, since there is nothing to compare with.
    const AENodeType kind = in_value->GetNodeType();
    if ((nullptr == in_target) || (AE_NT_NULL == kind) || (AE_NT_DEFAULT == kind) ||
        (AE_NT_PARAMETER == kind) || AEUtils::HasStandInType(in_value))
    {
        return;
    }
    const Varav::Support::SqlTypeMetadata* type = in_value->GetMetadata();
    // The direction matters: the value's type is the source and the column's type is the
    // destination. A value without metadata is let through.
    if ((nullptr == type) || AEUtils::IsConversionLegal(type->GetSqlType(), in_target->GetSqlType()))
    {
        return;
    }
    const Varav::Support::SqlDataTypeUtilities& types = Varav::Support::SqlDataTypeUtilities::GetInstance();
    throw SESqlErrorException(SESqlError(SE_ERR_INCOMPATIBLE_INSERT_TYPE),
                              std::vector<varav_wstring>{types.GetStringForSqlType(in_target->GetSqlType()),
                                                         types.GetStringForSqlType(type->GetSqlType())});
}

// A null node gives false, so callers may pass a child without checking it first. The data type is
// tested before the non-terminal type is asked for.
bool DmlIsNonTerminalOf(PSParseNode* in_node, PSNonTerminalType in_type)
{
    return (nullptr != in_node) && (PS_DT_NONTERMINAL == in_node->GetDataType()) &&
           (in_type == in_node->GetNonTerminalType());
}

// The condition of an UPDATE or DELETE: TRUE without WHERE, else the built WHERE clause.
AutoPtr<AEBooleanExpr> DmlBuildCondition(PSParseNode* in_node, AEQueryScope& io_scope)
{
    if (DmlIsNullParseNode(in_node))
    {
        return AutoPtr<AEBooleanExpr>(new AEBooleanTrue());
    }
    // A node that is present but is not a WHERE clause is a malformed tree, and is not treated as
    // a missing condition.
    if (!DmlIsNonTerminalOf(in_node, PS_NT_WHERE_CLAUSE))
    {
        DML_BUILDER_INVALID_PT();
    }
    // The scope is told it is in WHERE before the builder works on it, because the SET list of an
    // UPDATE has left it at AE_QS_NONE.
    io_scope.SetCurrentClause(AE_QS_WHERE);
    AEWhereSearchCondBuilder builder(&io_scope);
    return builder.Build(in_node);
}

// Returns a borrowed pointer that is never null: an engine without a context ends in an exception,
// so callers use the result unchecked.
DSIExtDataEngineContext* DmlContextOf(DSIExtSqlDataEngine* in_dataEngine)
{
    DSIExtDataEngineContext* context = in_dataEngine->GetContext().Get();
    if (nullptr == context)
    {
        SETHROW_INVALID_OPR_IN("DmlContextOf", DML_BUILDER_SOURCE);
    }
    return context;
}
} // namespace

AEDmlStatementBuilder::AEDmlStatementBuilder(DSIExtSqlDataEngine* in_dataEngine)
    : AEStatementBuilderBase(in_dataEngine)
{
}

AEDmlStatementBuilder::~AEDmlStatementBuilder() = default;

// Entry point for the three supported statements. Each case returns once its build method has set
// m_result; any other node type falls out of the switch and is refused as an invalid parse tree.
void AEDmlStatementBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    switch (in_node->GetNonTerminalType())
    {
    case PS_NT_INSERT_STATEMENT:
        BuildInsert(in_node);
        return;
    case PS_NT_UPDATE_STATEMENT_SEARCHED:
        BuildUpdate(in_node);
        return;
    case PS_NT_DELETE_STATEMENT_SEARCHED:
        BuildDelete(in_node);
        return;
    default:
        break;
    }
    DML_BUILDER_INVALID_PT();
}

// Shared opening of all three statements. in_childCount must match exactly, while only the first
// in_requiredCount children must be present. UPDATE passes 3 and 2: the table and SET list are
// required, and child 2, the WHERE clause, may be null. The caller owns io_targetScope because it
// goes on using it after the table is returned.
AutoPtr<AETable> AEDmlStatementBuilder::StartStatement(PSNonTerminalParseNode* in_node, const varav_wstring& in_verb,
                                                       uint32_t in_childCount, uint32_t in_requiredCount,
                                                       AEQueryScope& io_targetScope)
{
    // A read-only data source refuses the statement before anything of it is looked at.
    AEUtils::CheckReadOnly(DmlContextOf(GetDataEngine()), in_verb);

    // The count is checked first so that the loop below, and the callers later, can fetch children
    // by index.
    if (in_childCount != in_node->GetChildCount())
    {
        DML_BUILDER_INVALID_PT();
    }
    for (uint32_t i = 0; i < in_requiredCount; ++i)
    {
        if (DmlIsNullParseNode(in_node->GetChild(i)))
        {
            DML_BUILDER_INVALID_PT();
        }
    }
    // Set before the table name is built, since the builder works from this scope and the target
    // is to be opened for writing.
    io_targetScope.SetTableOpenType(TABLE_OPEN_READ_WRITE);
    io_targetScope.SetCurrentClause(AE_QS_NONE);
    if (!DmlIsNonTerminalOf(in_node->GetChild(0), PS_NT_TABLE_NAME))
    {
        DML_BUILDER_INVALID_PT();
    }
    AETableNameBuilder tableBuilder(&io_targetScope, false);
    AutoPtr<AERelationalExpr> target = tableBuilder.Build(in_node->GetChild(0));
    // The name builder returns a general relational expression. Only a plain table node is
    // accepted as a target, and this check is what makes the downcast below valid.
    if (target.IsNull() || (AE_NT_TABLE != target->GetNodeType()))
    {
        throw AEInvalidAetException(AE_EK_INVALID_AET, AEPlaceParams(DML_BUILDER_SOURCE, __LINE__));
    }
    // Detach gives up ownership before the new AutoPtr takes it, so the table has one owner
    // throughout.
    return AutoPtr<AETable>(static_cast<AETable*>(target.Detach()));
}

// Handles three forms: default values only, a list of value rows, and a query. The column list is
// built before the source because value rows take their shape from it.
void AEDmlStatementBuilder::BuildInsert(PSNonTerminalParseNode* in_node)
{
    AEQueryScope targetScope(GetDataEngine());
    AutoPtr<AETable> table = StartStatement(in_node, SE_INSERT_STR, 2, 2, targetScope);

    // Not null: both children were demanded from StartStatement.
    PSParseNode* insertList = in_node->GetChild(1);
    if ((PS_DT_NONTERMINAL != insertList->GetDataType() && PS_DT_FLAG != insertList->GetDataType()) ||
        (PS_NT_INSERT_LIST != insertList->GetNonTerminalType()))
    {
        DML_BUILDER_INVALID_PT();
    }
    // An insert list without children that carries the default flag, as for INSERT INTO t DEFAULT
    // VALUES, has neither columns nor source. It has to be recognised before the test for exactly
    // two children, which would refuse it.
    if ((0 == insertList->GetChildCount()) && (PS_DT_FLAG == insertList->GetDataType()) &&
        (PS_FLAG_DEFAULT == insertList->GetFlagValue()))
    {
        m_result = AutoPtr<AEStatement>(new AEInsertDefaults(std::move(table)));
        return;
    }
    if (2 != insertList->GetChildCount())
    {
        DML_BUILDER_INVALID_PT();
    }

    AutoPtr<AEValueList> columns = BuildColumnList(insertList->GetChild(0), &targetScope);

    PSParseNode* sourceNode = insertList->GetChild(1);
    if (nullptr == sourceNode)
    {
        SETHROW_INVALID_ARG_IN(DML_BUILDER_SOURCE);
    }
    // The source has a scope of its own, so that its tables are opened read-only and its names are
    // not looked up in the target's scope.
    AEQueryScope sourceScope(GetDataEngine());
    sourceScope.SetTableOpenType(TABLE_OPEN_READ_ONLY);
    sourceScope.SetCurrentClause(AE_QS_NONE);
    AutoPtr<AERelationalExpr> source;
    if (DmlIsNonTerminalOf(sourceNode, PS_NT_TABLE_VALUE_LIST))
    {
        // The rows are shaped and typed after the listed columns, or all columns in table order.
        AutoPtr<DSI::DSIResultSetColumns> targetColumns;
        // Zero covers an INSERT without a column list, for which BuildColumnList returns an empty
        // list rather than null.
        const uint32_t listed = columns->GetChildCount();
        if (0 == listed)
        {
            targetColumns = table->CreateResultSetColumns();
        }
        else
        {
            std::vector<uint16_t> numbers;
            numbers.reserve(listed);
            for (uint32_t i = 0; i < listed; ++i)
            {
                // Numbers keep the order of the list, not of the table: for INSERT INTO t (c, a),
                // with c numbered 3 and a numbered 1, they are {3, 1}, and the first value of each
                // row belongs to c. The cast relies on the elements coming from AEColumnBuilder.
                numbers.push_back(static_cast<AEColumn*>(columns->GetElement(i))->GetColumnNum());
            }
            targetColumns = table->CreateResultSetColumns(numbers);
        }
        AEInsertionTableBuilder rowsBuilder(&sourceScope, AutoPtr<DSI::IColumns>(std::move(targetColumns)));
        source = AutoPtr<AERelationalExpr>(rowsBuilder.Build(sourceNode));
    }
    else
    {
        AERelationalExprBuilder queryBuilder(&sourceScope, true);
        source = queryBuilder.Build(sourceNode);
    }
    if (source.IsNull())
    {
        SETHROW_INVALID_ARG_IN(DML_BUILDER_SOURCE);
    }
    // The table is given away here, so the result set columns above had to be created from it
    // earlier.
    m_result = AutoPtr<AEStatement>(
        new AEInsert(std::move(table), std::move(columns), std::move(source), DmlContextOf(GetDataEngine())));
}

// Builds the SET list, then the condition, both against the target's scope, and marks the table
// with what will change before handing it over.
void AEDmlStatementBuilder::BuildUpdate(PSNonTerminalParseNode* in_node)
{
    AEQueryScope targetScope(GetDataEngine());
    AutoPtr<AETable> table = StartStatement(in_node, SE_UPDATE_STR, 3, 2, targetScope);

    AutoPtr<AESetClauseList> setClauses = BuildSetClauseList(in_node->GetChild(1), &targetScope);
    AutoPtr<AEBooleanExpr> condition = DmlBuildCondition(in_node->GetChild(2), targetScope);

    // A set holds each column number once, in ascending order: SET b = 1, a = 2 with b numbered 2
    // and a numbered 1 gives {1, 2}.
    std::set<uint16_t> updated;
    const uint32_t count = setClauses->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        updated.insert(setClauses->GetElement(i)->GetColumn()->GetColumnNum());
    }
    // Both calls need the table while it is still held here; the next statement moves it away.
    table->SetIsUpdate();
    table->SetUpdatedColumnIndexes(updated);
    m_result =
        AutoPtr<AEStatement>(new AESearchedUpdate(std::move(table), std::move(setClauses), std::move(condition)));
}

// Only the table is required; a null second child means no WHERE, and the condition becomes TRUE,
// which covers every row.
void AEDmlStatementBuilder::BuildDelete(PSNonTerminalParseNode* in_node)
{
    AEQueryScope targetScope(GetDataEngine());
    AutoPtr<AETable> table = StartStatement(in_node, SE_DELETE_STR, 2, 1, targetScope);

    AutoPtr<AEBooleanExpr> condition = DmlBuildCondition(in_node->GetChild(1), targetScope);
    table->SetIsDelete();
    m_result = AutoPtr<AEStatement>(new AESearchedDelete(std::move(table), std::move(condition)));
}

// Throws if an aggregate occurs in a SET value outside a subquery. It also refuses a null value,
// which lets BuildSetClauseList use the value unchecked afterwards.
void AEDmlStatementBuilder::RejectAggregates(AEValueExpr* in_value)
{
    if (nullptr == in_value)
    {
        SETHROW_INVALID_ARG_IN(DML_BUILDER_SOURCE);
    }
    // Walked without recursion: a value nests as deep as the statement text.
    std::vector<AENode*> pending{in_value};
    // The last node pushed is visited first, but order does not matter since one aggregate is
    // enough to throw. For 1 + SUM(b), the sum node is popped, its operands are pushed, and SUM
    // raises the error.
    while (!pending.empty())
    {
        AENode* node = pending.back();
        pending.pop_back();
        switch (node->GetNodeType())
        {
        case AE_NT_AGGR_FUNCTION:
        case AE_NT_COUNT_STAR_AGGR_FUNCTION:
        case AE_NT_CUSTOM_AGGREGATE_FN:
            throw SESqlErrorException(SESqlError(SE_ERR_AGGR_FUNCTION_NOT_IN_SEL_LIST_OR_HAVING));
        default:
            break;
        }
        const uint32_t count = node->GetChildCount();
        for (uint32_t i = 0; i < count; ++i)
        {
            AENode* child = node->GetChild(i);
            // Relational children are not entered: an aggregate inside a subquery belongs to that
            // subquery and is allowed.
            if ((nullptr != child) && !child->IsRelationalExpr())
            {
                pending.push_back(child);
            }
        }
    }
}

// Builds the column list of an INSERT in the order written. An absent list yields an empty result,
// which BuildInsert reads as all columns.
AutoPtr<AEValueList> AEDmlStatementBuilder::BuildColumnList(PSParseNode* in_node, AEQueryScope* in_scope)
{
    AutoPtr<AEValueList> columns(new AEValueList());
    if (DmlIsNullParseNode(in_node))
    {
        return columns;
    }
    AEColumnBuilder columnBuilder(in_scope);
    const uint32_t count = in_node->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        PSParseNode* name = in_node->GetChild(i);
        // Only bare identifiers are accepted as column names here; any other kind of node is an
        // invalid tree.
        if ((nullptr == name) || (PS_DT_IDENTIFIER != name->GetDataType()))
        {
            DML_BUILDER_INVALID_PT();
        }
        columns->AddNode(columnBuilder.Build(name));
    }
    return columns;
}

// Builds one set clause for each assignment, with the column as child 0 and the value as child 1.
// Unlike a column list, an absent or empty SET list is an error.
AutoPtr<AESetClauseList> AEDmlStatementBuilder::BuildSetClauseList(PSParseNode* in_node, AEQueryScope* in_scope)
{
    if (DmlIsNullParseNode(in_node) || (0 == in_node->GetChildCount()))
    {
        DML_BUILDER_INVALID_PT();
    }
    AutoPtr<AESetClauseList> clauses(new AESetClauseList());
    AEColumnBuilder columnBuilder(in_scope);
    AEValueExprBuilder valueBuilder(in_scope);
    const uint32_t count = in_node->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        PSParseNode* clause = in_node->GetChild(i);
        if ((nullptr == clause) || (2 != clause->GetChildCount()))
        {
            DML_BUILDER_INVALID_PT();
        }
        SharedPtr<AEValueExpr> target = columnBuilder.Build(clause->GetChild(0));
        // The node type is checked before the downcast below, as the builder returns a general
        // value expression.
        if (target.IsNull() || (AE_NT_COLUMN != target->GetNodeType()))
        {
            throw AEInvalidAetException(AE_EK_INVALID_AET, AEPlaceParams(DML_BUILDER_SOURCE, __LINE__));
        }
        SharedPtr<AEColumn> column(static_cast<AEColumn*>(target.Get()));
        // Set again on every pass, so each value is built outside any particular clause, whatever
        // the previous one left in the scope.
        in_scope->SetCurrentClause(AE_QS_NONE);
        SharedPtr<AEValueExpr> value = valueBuilder.Build(clause->GetChild(1));
        // Has to come before the value is used, since it is also the null check.
        RejectAggregates(value.Get());
        if (AE_NT_DEFAULT == value->GetNodeType())
        {
            // SET c = DEFAULT stands for the column's default value, of the column's type.
            value->GetAsDefault()->SetMetadata(column->GetMetadata());
        }
        SharedPtr<AESetClause> setClause(new AESetClause(column, value));
        // A parameter that the value passes on (through CASE, COALESCE, ...) was built before the
        // clause that gives it its column's type.
        std::vector<AENode*> retyped;
        AEParameter::TakePlaceTypes(setClause.Get(), setClause.Get(), DmlContextOf(in_scope->GetDataEngine()),
                                    retyped);
        // Runs after the types have been settled and reads the value back from the clause;
        // checking earlier would judge a parameter by a type it does not keep.
        DmlCheckSetValueType(setClause->GetValue(), column->GetMetadata());
        clauses->AddNode(setClause);
    }
    // Called once, when the list is complete, so that it can look at the assignments together.
    clauses->Validate();
    return clauses;
}

} // namespace SQLEngine
} // namespace Varav

#undef DML_BUILDER_INVALID_PT
