/*
 * Turns the value and boolean nodes of the algebra tree (AE classes) into the executable nodes (ET
 * classes) that compute them. A composite node first materializes its operands through
 * MaterializeValueExpr or MaterializeBooleanExpr, wraps them with AddConversionNode where a common
 * type is needed, and then hands them to the ET constructor. Comparisons and arithmetic are
 * delegated to helper materializers built around this object. Column references depend on state
 * left by earlier work: the relation they read must already have its executable form. Parameters
 * likewise need a statement marked as being materialized in the executor context.
 */
#include "SQLEngine/Materializer/ETVaravMaterializer.h"

#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/Boolean/AEAnd.h"
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Boolean/AEExistsPredicate.h"
#include "SQLEngine/AETree/Boolean/AEInPredicate.h"
#include "SQLEngine/AETree/Boolean/AELikePredicate.h"
#include "SQLEngine/AETree/Boolean/AENot.h"
#include "SQLEngine/AETree/Boolean/AENullPredicate.h"
#include "SQLEngine/AETree/Boolean/AEOr.h"
#include "SQLEngine/AETree/Boolean/AEQuantifiedComparison.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Statement/AEStatement.h"
#include "SQLEngine/AETree/Value/AEAdd.h"
#include "SQLEngine/AETree/Value/AEAggrFunction.h"
#include "SQLEngine/AETree/Value/AECoalesce.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AECountStarAggrFunction.h"
#include "SQLEngine/AETree/Value/AECustomAggregateFn.h"
#include "SQLEngine/AETree/Value/AEDefault.h"
#include "SQLEngine/AETree/Value/AEDivide.h"
#include "SQLEngine/AETree/Value/AEIntervalLiteral.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEMultiply.h"
#include "SQLEngine/AETree/Value/AENegate.h"
#include "SQLEngine/AETree/Value/AENull.h"
#include "SQLEngine/AETree/Value/AENullIf.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/AETree/Value/AERename.h"
#include "SQLEngine/AETree/Value/AESearchedCase.h"
#include "SQLEngine/AETree/Value/AESearchedWhenClause.h"
#include "SQLEngine/AETree/Value/AESimpleCase.h"
#include "SQLEngine/AETree/Value/AESimpleWhenClause.h"
#include "SQLEngine/AETree/Value/AESubtract.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/AETree/Value/AEValueSubQuery.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/DSIExtQueryExecutor.h"
#include "SQLEngine/DSIExt/SELogicErrorException.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Boolean/ETAnd.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanTrue.h"
#include "SQLEngine/Executor/ETree/Boolean/ETExistsPredicate.h"
#include "SQLEngine/Executor/ETree/Boolean/ETLikePredicate.h"
#include "SQLEngine/Executor/ETree/Boolean/ETNot.h"
#include "SQLEngine/Executor/ETree/Boolean/ETNullPredicate.h"
#include "SQLEngine/Executor/ETree/Boolean/ETOr.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETAggrFnFactory.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETCountStarAggrFn.h"
#include "SQLEngine/Executor/ETree/Value/ETCachedValueExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETCachedValueRef.h"
#include "SQLEngine/Executor/ETree/Value/ETCoalesce.h"
#include "SQLEngine/Executor/ETree/Value/ETColumnRef.h"
#include "SQLEngine/Executor/ETree/Value/ETDefault.h"
#include "SQLEngine/Executor/ETree/Value/ETLiteral.h"
#include "SQLEngine/Executor/ETree/Value/ETLiteralFactory.h"
#include "SQLEngine/Executor/ETree/Value/ETNull.h"
#include "SQLEngine/Executor/ETree/Value/ETNullIf.h"
#include "SQLEngine/Executor/ETree/Value/ETParameter.h"
#include "SQLEngine/Executor/ETree/Value/ETParameterData.h"
#include "SQLEngine/Executor/ETree/Value/ETSearchedCase.h"
#include "SQLEngine/Executor/ETree/Value/ETSearchedWhenClause.h"
#include "SQLEngine/Executor/ETree/Value/ETSimpleCase.h"
#include "SQLEngine/Executor/ETree/Value/ETSimpleWhenClause.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "SQLEngine/Executor/ETree/Value/ETValueSubQuery.h"
#include "SQLEngine/Materializer/ETArithmeticExprMaterializer.h"
#include "SQLEngine/Materializer/ETComparisonMaterializer.h"
#include "SQLEngine/Materializer/ETMaterializerUtils.h"
#include "Support/SharedPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <utility>
#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETVaravMaterializerValuesDetail
{

// Source tag put into the invalid-tree and logic errors thrown below; the logic errors pair it
// with the current line.
const char* const SOURCE = "Materializer/ETVaravMaterializer";

// The CASE node a WHEN clause belongs to: the clause's parent is the list of clauses, whose
// parent is the CASE.
AEValueExpr* CaseOf(AENode* in_clause)
{
    // A null is passed from step to step, so a clause without a parent, a list without a parent
    // and a parent that yields no value expression all end in the single throw below.
    AENode* list = in_clause->GetParent();
    AENode* caseNode = (nullptr == list) ? nullptr : list->GetParent();
    AEValueExpr* caseExpr = (nullptr == caseNode) ? nullptr : caseNode->GetAsValueExpr();
    if (nullptr == caseExpr)
    {
        AETHROW_INVALID_AET_IN(SOURCE);
    }
    // Reached only with a non-null CASE, so callers dereference the result without a check.
    return caseExpr;
}

// The ELSE value of a CASE converted to the CASE's type; empty without ELSE.
SharedPtr<ETValueExpr> MaterializeElse(ETMaterializer* in_materializer, AEValueExpr* in_case, bool in_hasElse,
                                       AEValueExpr* in_else)
{
    // Stays empty when there is no ELSE; in_else is then not read, which lets callers pass null
    // for it.
    SharedPtr<ETValueExpr> elseValue;
    if (in_hasElse)
    {
        elseValue = in_materializer->MaterializeValueExpr(in_else);
        // The pointer goes in by reference, so the conversion can put a new node in front of the
        // ELSE value. The value has to be materialized before this call.
        ETMaterializerUtils::AddConversionNode(in_else, *in_case->GetMetadata(), elseValue,
                                               in_materializer->GetExecutorContext()->GetWarningListener());
    }
    return elseValue;
}

} // namespace ETVaravMaterializerValuesDetail

AutoPtr<ETBooleanExpr> ETVaravMaterializer::MaterializeAnd(AEAnd* in_node)
{
    // Separate statements fix the order, left before right, which the arguments of one constructor
    // call would not guarantee. If the right side throws, the local pointer releases the left one.
    AutoPtr<ETBooleanExpr> left = MaterializeBooleanExpr(in_node->GetLeftOperand());
    AutoPtr<ETBooleanExpr> right = MaterializeBooleanExpr(in_node->GetRightOperand());
    return AutoPtr<ETBooleanExpr>(new ETAnd(std::move(left), std::move(right)));
}

AutoPtr<ETBooleanExpr> ETVaravMaterializer::MaterializeBooleanTrue(AEBooleanTrue*)
{
    return AutoPtr<ETBooleanExpr>(new ETBooleanTrue());
}

AutoPtr<ETBooleanExpr> ETVaravMaterializer::MaterializeComparison(AEComparison* in_node)
{
    // The helper lives only for this call and gets this materializer, so that operands can be
    // materialized through the same object. IN and quantified comparisons take the same route
    // through other overloads of Materialize.
    ETComparisonMaterializer materializer(this);
    return materializer.Materialize(in_node);
}

AutoPtr<ETBooleanExpr> ETVaravMaterializer::MaterializeExistsPredicate(AEExistsPredicate* in_node)
{
    // The subquery is materialized by this same object, whereas MaterializeValueSubQuery creates a
    // separate materializer for its operand.
    AutoPtr<ETRelationalExpr> subQuery = MaterializeRelationalExpr(in_node->GetOperand(), nullptr);
    return AutoPtr<ETBooleanExpr>(new ETExistsPredicate(std::move(subQuery)));
}

AutoPtr<ETBooleanExpr> ETVaravMaterializer::MaterializeInPredicate(AEInPredicate* in_node)
{
    ETComparisonMaterializer materializer(this);
    return materializer.Materialize(in_node);
}

AutoPtr<ETBooleanExpr> ETVaravMaterializer::MaterializeLikePredicate(AELikePredicate* in_node)
{
    // One type, the predicate's own, is the target for the value, the pattern and the escape
    // character, so all three reach the match in the same type.
    SqlTypeMetadata* type = in_node->GetMetadata();
    IWarningListener* listener = GetExecutorContext()->GetWarningListener();
    AEValueExpr* valueExpr = in_node->GetLeftOperand();
    AEValueExpr* patternExpr = in_node->GetRightOperand();
    SharedPtr<ETValueExpr> value(MaterializeValueExpr(valueExpr));
    SharedPtr<ETValueExpr> pattern(MaterializeValueExpr(patternExpr));
    // Only a conversion placed here stands between the value and the match: the value's own
    // CAST or CONVERT (an ETConvert too) is part of the value.
    const ETValueExpr* ownValue = value.Get();
    ETMaterializerUtils::AddConversionNode(valueExpr, *type, value, listener);
    // The address tells whether a node was added: a value that already fits keeps its pointer and
    // gives false, while one that gets wrapped has a new pointer and gives true. The test must
    // come straight after the value's conversion and before anything else reassigns it.
    const bool isValueConverted = (ownValue != value.Get());
    ETMaterializerUtils::AddConversionNode(patternExpr, *type, pattern, listener);
    const bool isEmptyStringNull = ETMaterializerUtils::IsEmptyStringNull(this);
    // Without an ESCAPE clause this pointer stays empty, and the predicate node receives it that
    // way.
    SharedPtr<ETValueExpr> escape;
    if (in_node->HasEscapeCharacter())
    {
        AEValueExpr* escapeExpr = in_node->GetEscapeCharacter();
        escape = MaterializeValueExpr(escapeExpr);
        ETMaterializerUtils::AddConversionNode(escapeExpr, *type, escape, listener);
    }
    return AutoPtr<ETBooleanExpr>(
        new ETLikePredicate(in_node, isEmptyStringNull, value, pattern, escape, isValueConverted));
}

AutoPtr<ETBooleanExpr> ETVaravMaterializer::MaterializeNot(AENot* in_node)
{
    return AutoPtr<ETBooleanExpr>(new ETNot(MaterializeBooleanExpr(in_node->GetOperand())));
}

AutoPtr<ETBooleanExpr> ETVaravMaterializer::MaterializeNullPredicate(AENullPredicate* in_node)
{
    AEValueList* list = in_node->GetOperand();
    // Exactly one operand is accepted: x IS NULL has a list of one and passes, while a row such as
    // (x, y) has two and is rejected as an invalid tree. The null test comes first because the
    // count is read through the pointer.
    if ((nullptr == list) || (1 != list->GetChildCount()))
    {
        AETHROW_INVALID_AET_IN(ETVaravMaterializerValuesDetail::SOURCE);
    }
    SqlTypeMetadata* type = in_node->GetMetadata();
    // No conversion is placed here; the node gets the value as it is, together with the
    // predicate's type and the rule on empty strings.
    SharedPtr<ETValueExpr> value(MaterializeValueExpr(list->GetElement(0)));
    return AutoPtr<ETBooleanExpr>(
        new ETNullPredicate(type, value, ETMaterializerUtils::IsEmptyStringNull(this)));
}

AutoPtr<ETBooleanExpr> ETVaravMaterializer::MaterializeOr(AEOr* in_node)
{
    // Same pattern as MaterializeAnd: left is built first and is released by its local pointer if
    // the right side throws.
    AutoPtr<ETBooleanExpr> left = MaterializeBooleanExpr(in_node->GetLeftOperand());
    AutoPtr<ETBooleanExpr> right = MaterializeBooleanExpr(in_node->GetRightOperand());
    return AutoPtr<ETBooleanExpr>(new ETOr(std::move(left), std::move(right)));
}

AutoPtr<ETBooleanExpr> ETVaravMaterializer::MaterializeQuantifiedComparison(AEQuantifiedComparison* in_node)
{
    ETComparisonMaterializer materializer(this);
    return materializer.Materialize(in_node);
}

// The four binary operators share one Materialize overload and differ only in the operator code
// passed with the node; the code must therefore agree with the node's class.
ETValueExpr* ETVaravMaterializer::MaterializeAdd(AEAdd* in_node)
{
    ETArithmeticExprMaterializer materializer(this);
    return materializer.Materialize(in_node, SE_ARITH_EXPR_ADD);
}

ETValueExpr* ETVaravMaterializer::MaterializeAggrFunction(AEAggrFunction* in_node)
{
    // The operand is passed on in its own type, with no conversion node added here. The factory
    // picks the aggregate node from the AE node.
    SharedPtr<ETValueExpr> operand(MaterializeValueExpr(in_node->GetOperand()));
    DSIExtExecutorContext* context = GetExecutorContext();
    return ETAggrFnFactory::MakeNewAggrFn(in_node, operand, context->IsCanceled(),
                                          context->GetDataEngineContext());
}

ETValueExpr* ETVaravMaterializer::MaterializeCoalesce(AECoalesce* in_node)
{
    AEValueList* arguments = in_node->GetArguments();
    const uint32_t count = arguments->GetChildCount();
    // The two vectors run in parallel: types[i] describes values[i]. COALESCE(a, b) gives two
    // entries in each, in argument order, and that order must be kept because the first non-null
    // argument decides the result.
    std::vector<SharedPtr<ETValueExpr>> values;
    std::vector<SqlTypeMetadata*> types;
    values.reserve(count);
    types.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        AEValueExpr* argument = arguments->GetElement(i);
        values.push_back(SharedPtr<ETValueExpr>(MaterializeValueExpr(argument)));
        types.push_back(argument->GetMetadata());
    }
    // The arguments are not converted beforehand; the node receives their own types along with the
    // result type and the warning listener.
    return new ETCoalesce(values, types, *in_node->GetMetadata(), GetExecutorContext()->GetWarningListener(),
                          ETMaterializerUtils::IsEmptyStringNull(this));
}

ETValueExpr* ETVaravMaterializer::MaterializeColumn(AEColumn* in_node)
{
    // The relation set on the column itself wins; the executable form of its named relation is
    // only the fallback.
    ETRelationalExpr* relation = in_node->GetMaterializedRelationalExpr();
    if (nullptr == relation)
    {
        AENamedRelationalExpr* named = in_node->GetNamedRelationalExpr();
        relation = (nullptr == named) ? nullptr : named->GetMaterializedExpr();
    }
    // Neither source has an executable relation, which means the column was reached before the
    // relation it reads was materialized. That is an internal ordering error and not a mistake in
    // the query, hence a logic error.
    if (nullptr == relation)
    {
        throw SELogicErrorException(SE_EK_LOGIC_ERROR,
                                    AEPlaceParams(ETVaravMaterializerValuesDetail::SOURCE, __LINE__));
    }
    // The outer-reference flag is taken from the column, unlike in MaterializeProxyColumn, which
    // passes false.
    return new ETColumnRef(relation, in_node->GetColumnNum(), in_node->IsOuterRef());
}

ETValueExpr* ETVaravMaterializer::MaterializeCountStarAggrFunction(AECountStarAggrFunction*)
{
    // COUNT(*) has no operand, so nothing is materialized first and the aggregate factory is not
    // involved.
    return new ETCountStarAggrFn();
}

// Ends in an error on every path; the message carries the function name as its one parameter. For
// a node that is not a dynamic parameter expression the metadata is updated first, so an exception
// raised by that update would be the one the caller sees.
ETValueExpr* ETVaravMaterializer::MaterializeCustomAggregateFn(AECustomAggregateFn* in_node)
{
    if (!in_node->IsDynamicParameterExpr())
    {
        in_node->UpdateMetadata(GetExecutorContext()->GetDataEngineContext());
    }
    throw SESqlErrorException(SESqlError(SE_ERR_CUSTOM_SET_FN_NOT_SUPPORTED),
                              std::vector<varav_wstring>(1, in_node->GetAggrFnName()));
}

ETValueExpr* ETVaravMaterializer::MaterializeDefault(AEDefault* in_node)
{
    ETValueExpr* node = new ETDefault();
    // The AE node is told about its executable node as well as the caller, so both refer to the
    // same object. MaterializeParameter also returns an ETDefault, but does not register it on its
    // node.
    in_node->SetMaterializedExpr(node);
    return node;
}

ETValueExpr* ETVaravMaterializer::MaterializeDivide(AEDivide* in_node)
{
    ETArithmeticExprMaterializer materializer(this);
    return materializer.Materialize(in_node, SE_ARITH_EXPR_DIVIDE);
}

ETValueExpr* ETVaravMaterializer::MaterializeLiteral(AELiteral* in_node)
{
    // The factory chooses the literal node from the value and the metadata, so the two must belong
    // together. Interval literals follow the same path from their own AE class.
    return ETLiteralFactory::MakeNewLiteral(in_node->GetLiteralValue(), in_node->GetMetadata());
}

ETValueExpr* ETVaravMaterializer::MaterializeIntervalLiteral(AEIntervalLiteral* in_node)
{
    return ETLiteralFactory::MakeNewLiteral(in_node->GetLiteralValue(), in_node->GetMetadata());
}

ETValueExpr* ETVaravMaterializer::MaterializeMultiply(AEMultiply* in_node)
{
    ETArithmeticExprMaterializer materializer(this);
    return materializer.Materialize(in_node, SE_ARITH_EXPR_MULTIPLY);
}

ETValueExpr* ETVaravMaterializer::MaterializeNegate(AENegate* in_node)
{
    ETArithmeticExprMaterializer materializer(this);
    // Negation has a single operand and uses the overload that takes no operator code.
    return materializer.Materialize(in_node);
}

ETValueExpr* ETVaravMaterializer::MaterializeNull(AENull*)
{
    // The node is built without any type. Code that must treat NULL apart, such as
    // MaterializeNullIf and MaterializeSimpleWhenClause, tests for ET_NT_NULL.
    return new ETNull();
}

ETValueExpr* ETVaravMaterializer::MaterializeNullIf(AENullIf* in_node)
{
    AEValueExpr* valueExpr = in_node->GetValue();
    SharedPtr<ETValueExpr> value(MaterializeValueExpr(valueExpr));
    // A constant stands in both places as it is; any other value is computed once, into a cache
    // that the comparison reads again.
    SharedPtr<ETValueExpr> compared = value;
    // Remains null for a constant, which tells the ETNullIf node that there is no cache to deal
    // with.
    ETCachedValueExpr* cache = nullptr;
    if ((ET_NT_LITERAL != value->GetNodeType()) && (ET_NT_NULL != value->GetNodeType()))
    {
        cache = new ETCachedValueExpr(value);
        // The shared pointer takes ownership of the cache at once; the raw pointer is kept only to
        // build the reference and to hand the cache to the final node. In NULLIF(a + b, 0) the sum
        // sits under the cache, and the comparison with 0 uses the reference.
        value = SharedPtr<ETValueExpr>(cache);
        compared = SharedPtr<ETValueExpr>(new ETCachedValueRef(cache));
    }
    ETComparisonMaterializer comparisons(this);
    // The comparison is built from the unconverted value. It has its own shared pointer, so the
    // conversion that follows changes what is returned but not what is compared.
    AutoPtr<ETBooleanExpr> equal = comparisons.Materialize(in_node->GetComparison(), compared);
    // Must follow the comparison and the caching: the cache then holds the value in its own type,
    // and the conversion to the NULLIF type sits on top of it.
    ETMaterializerUtils::AddConversionNode(valueExpr, *in_node->GetMetadata(), value,
                                           GetExecutorContext()->GetWarningListener());
    // The cache is passed separately because a conversion node may now stand in front of it in
    // value.
    return new ETNullIf(std::move(equal), value, cache);
}

ETValueExpr* ETVaravMaterializer::MaterializeParameter(AEParameter* in_node)
{
    // A static default needs no parameter data, so it is settled before the statement is looked up
    // and works without a current statement.
    if (in_node->IsStaticDefault())
    {
        return new ETDefault();
    }
    AEStatement* statement = GetExecutorContext()->GetCurrentlyMaterializingStatement();
    if (nullptr == statement)
    {
        throw SELogicErrorException(SE_EK_LOGIC_ERROR,
                                    AEPlaceParams(ETVaravMaterializerValuesDetail::SOURCE, __LINE__));
    }
    // The parameter data is obtained from the statement and not built here, which is why a current
    // statement is a precondition for every other parameter.
    return new ETParameter(statement->GetOrCreateParameterData(in_node));
}

ETValueExpr* ETVaravMaterializer::MaterializeProxyColumn(AEProxyColumn* in_node)
{
    // The execution relation is preferred; the executable form of the AE relation is consulted
    // only when that is null. If both give null, the proxy was reached before its source was
    // materialized, and a logic error follows.
    ETRelationalExpr* relation = in_node->GetExecutionRelationalExpr();
    if ((nullptr == relation) && (nullptr != in_node->GetRelationalExpr()))
    {
        relation = in_node->GetRelationalExpr()->GetMaterializedExpr();
    }
    if (nullptr == relation)
    {
        throw SELogicErrorException(SE_EK_LOGIC_ERROR,
                                    AEPlaceParams(ETVaravMaterializerValuesDetail::SOURCE, __LINE__));
    }
    return new ETColumnRef(relation, in_node->GetColumnNumber(), false);
}

ETValueExpr* ETVaravMaterializer::MaterializeRename(AERename* in_node)
{
    // A rename has no executable node of its own: for x + 1 AS y the caller gets the node of x +
    // 1.
    return MaterializeValueExpr(in_node->GetOperand());
}

ETValueExpr* ETVaravMaterializer::MaterializeSearchedCase(AESearchedCase* in_node)
{
    // Each WHEN clause converts its own result to the type of the CASE in
    // MaterializeSearchedWhenClause, and MaterializeElse does the same for ELSE. Together they
    // ensure that every branch yields one type.
    AutoPtr<ETValueList> clauses = MaterializeValueList(in_node->GetWhenClauseList());
    SharedPtr<ETValueExpr> elseValue = ETVaravMaterializerValuesDetail::MaterializeElse(
        this, in_node, in_node->HasElseClause(),
        in_node->HasElseClause() ? in_node->GetElseClause() : nullptr);
    // Detach gives up ownership of the list to the new node, so the local pointer does not delete
    // it on return.
    return new ETSearchedCase(clauses.Detach(), elseValue);
}

ETValueExpr* ETVaravMaterializer::MaterializeSearchedWhenClause(AESearchedWhenClause* in_node)
{
    AutoPtr<ETBooleanExpr> condition = MaterializeBooleanExpr(in_node->GetCondition());
    AEValueExpr* resultExpr = in_node->GetResult();
    SharedPtr<ETValueExpr> result(MaterializeValueExpr(resultExpr));
    AEValueExpr* caseExpr = ETVaravMaterializerValuesDetail::CaseOf(in_node);
    // The target is the type of the whole CASE, not of this result. If the CASE is DOUBLE because
    // of another branch, an INTEGER result here is converted to DOUBLE.
    ETMaterializerUtils::AddConversionNode(resultExpr, *caseExpr->GetMetadata(), result,
                                           GetExecutorContext()->GetWarningListener());
    return new ETSearchedWhenClause(condition.Detach(), result);
}

ETValueExpr* ETVaravMaterializer::MaterializeSimpleCase(AESimpleCase* in_node)
{
    AutoPtr<ETValueList> clauses = MaterializeValueList(in_node->GetWhenClauseList());
    AEValueExpr* operandExpr = in_node->GetCaseOperand();
    SharedPtr<ETValueExpr> operand(MaterializeValueExpr(operandExpr));
    SharedPtr<ETValueExpr> elseValue = ETVaravMaterializerValuesDetail::MaterializeElse(
        this, in_node, in_node->HasElseClause(),
        in_node->HasElseClause() ? in_node->GetElseClause() : nullptr);
    // The operand goes over unconverted, with its own type, the comparison type and the comparison
    // column metadata. This materializer is passed too, so the node can use it when it sets up the
    // comparison of operand and WHEN values.
    return new ETSimpleCase(operand, clauses.Detach(), elseValue, this, operandExpr->GetMetadata(),
                            in_node->GetComparisonMetadata(), in_node->GetComparisonColumnMetadata());
}

ETValueExpr* ETVaravMaterializer::MaterializeSimpleWhenClause(AESimpleWhenClause* in_node)
{
    IWarningListener* listener = GetExecutorContext()->GetWarningListener();
    AEValueExpr* whenExpr = in_node->GetWhenValue();
    AEValueExpr* resultExpr = in_node->GetResult();
    SharedPtr<ETValueExpr> whenValue(MaterializeValueExpr(whenExpr));
    SharedPtr<ETValueExpr> result(MaterializeValueExpr(resultExpr));
    AEValueExpr* caseExpr = ETVaravMaterializerValuesDetail::CaseOf(in_node);
    // Two different targets apply in this method: the result takes the type of the CASE, the WHEN
    // value the comparison type. In CASE n WHEN 2.5 THEN 'a' END, 'a' goes to the character type
    // of the CASE and 2.5 to the type in which n is compared.
    ETMaterializerUtils::AddConversionNode(resultExpr, *caseExpr->GetMetadata(), result, listener);
    // A NULL comparand matches nothing whatever its type: it stays as it is.
    if (ET_NT_NULL != whenValue->GetNodeType())
    {
        ETMaterializerUtils::AddConversionNode(whenExpr, *in_node->GetComparisonMetadata(), whenValue,
                                               listener);
    }
    return new ETSimpleWhenClause(whenValue, result);
}

ETValueExpr* ETVaravMaterializer::MaterializeSubtract(AESubtract* in_node)
{
    ETArithmeticExprMaterializer materializer(this);
    return materializer.Materialize(in_node, SE_ARITH_EXPR_SUBTRACT);
}

ETValueExpr* ETVaravMaterializer::MaterializeValueSubQuery(AEValueSubQuery* in_node)
{
    // Declared outside the block so that the executable subquery outlives the materializer that
    // builds it, which is destroyed at the closing brace.
    AutoPtr<ETRelationalExpr> subQuery;
    {
        AutoPtr<ETMaterializer> materializer = GetExecutorContext()->GetExecutor()->CreateMaterializer();
        // Has to come before the subquery is materialized, so that the nested materializer has the
        // shared clock reading from the start.
        ShareClockReadingWith(materializer.Get());
        subQuery = materializer->MaterializeRelationalExpr(in_node->GetOperand(), nullptr);
    }
    ETValueExpr* node =
        new ETValueSubQuery(std::move(subQuery), in_node->GetMetadata(), in_node->IsCorrelated());
    // Registered on the AE node as in MaterializeDefault: the node and the caller refer to the
    // same object.
    in_node->SetMaterializedExpr(node);
    return node;
}

} // namespace SQLEngine
} // namespace Varav
