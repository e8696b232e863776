/*
 * Turns a parse node in a value position into an AEValueExpr, left in m_result. Non-terminals are
 * looked up in a table that maps their type to a form, and the form picks the method or
 * specialised builder that does the work; flags, identifiers, parameters and literals arrive
 * through visitor methods of their own. Operands are built recursively by separate builders on the
 * same query scope, then checked or typed, and only then wrapped in their parent node. Parameters
 * are also registered with the data engine context as they are built, so the order in which
 * operands are built matters.
 */
#include "SQLEngine/AEBuilder/Value/AEValueExprBuilder.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Relational/AERelationalExprBuilder.h"
#include "SQLEngine/AEBuilder/Value/AECaseExprBuilder.h"
#include "SQLEngine/AEBuilder/Value/AEColumnBuilder.h"
#include "SQLEngine/AEBuilder/Value/AEScalarFnMetadataFactory.h"
#include "SQLEngine/AEBuilder/Value/AEScalarOrAggrFnBuilder.h"
#include "SQLEngine/AETree/AESemantics.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Value/AEAdd.h"
#include "SQLEngine/AETree/Value/AEAggrFunction.h"
#include "SQLEngine/AETree/Value/AECountStarAggrFunction.h"
#include "SQLEngine/AETree/Value/AEDefault.h"
#include "SQLEngine/AETree/Value/AEDivide.h"
#include "SQLEngine/AETree/Value/AEIntervalLiteral.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEMultiply.h"
#include "SQLEngine/AETree/Value/AENegate.h"
#include "SQLEngine/AETree/Value/AENull.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/AETree/Value/AESubtract.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/AETree/Value/AEValueSubQuery.h"
#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/DSIExt/SEUtils.h"
#include "SQLEngine/Parser/PSFlagParseNode.h"
#include "SQLEngine/Parser/PSIdentifierParseNode.h"
#include "SQLEngine/Parser/PSIntervalLiteralParseNode.h"
#include "SQLEngine/Parser/PSLiteralParseNode.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSParameterParseNode.h"
#include "DSI/Client/DSIColumnMetadata.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <vector>

using namespace Varav::SQLEngine;
using Varav::DSI::DSIColumnMetadata;
using Varav::Support::AutoPtr;
using Varav::Support::SharedPtr;
using Varav::Support::SqlTypeMetadata;
using Varav::Support::varav_wstring;

namespace
{
const char* const VALUE_BUILDER_SOURCE = "AEBuilder/Value/AEValueExprBuilder";

// A macro and not a function, so that __func__ and __LINE__ name the place where the check failed.
#define VALUE_BUILDER_INVALID_PT()                                                                           \
    throw SEInvalidParseTreeException(SE_EK_INVALID_PT,                                                      \
                                      SEPlaceParams(__func__, VALUE_BUILDER_SOURCE, __LINE__))

// What a non-terminal in a value position becomes.
enum ValueForm
{
    VALUE_FORM_AGGREGATE,
    VALUE_FORM_COUNT,
    VALUE_FORM_BINARY_ARITHMETIC,
    VALUE_FORM_UNARY_MINUS,
    VALUE_FORM_UNARY_PLUS,
    VALUE_FORM_DATETIME_OR_GUID,
    VALUE_FORM_COLUMN,
    VALUE_FORM_FUNCTION,
    VALUE_FORM_CASE,
    VALUE_FORM_SUB_QUERY,
    VALUE_FORM_PREDICATE
};

// One row of the dispatch table. m_detail is stored as a plain int because its meaning depends on
// m_form, and the visitor casts it back to the matching enum; forms that need no detail hold 0.
struct ValueFormRow
{
    PSNonTerminalType m_type;
    ValueForm m_form;
    // The aggregate function of an aggregate, the literal kind of a date-time or GUID literal.
    int m_detail;
};

// Each type is listed once. A type without a row is reported as an invalid parse tree, so
// supporting a new node means adding a row here and, for a new form, a case in
// VisitNonTerminalParseNode.
const ValueFormRow VALUE_FORMS[] = {
    {PS_NT_AVG, VALUE_FORM_AGGREGATE, SE_AGGR_FN_AVG},
    {PS_NT_COUNT, VALUE_FORM_COUNT, SE_AGGR_FN_COUNT},
    {PS_NT_MAX, VALUE_FORM_AGGREGATE, SE_AGGR_FN_MAX},
    {PS_NT_MIN, VALUE_FORM_AGGREGATE, SE_AGGR_FN_MIN},
    {PS_NT_STDDEV, VALUE_FORM_AGGREGATE, SE_AGGR_FN_STDDEV},
    {PS_NT_STDDEV_POP, VALUE_FORM_AGGREGATE, SE_AGGR_FN_STDDEV_POP},
    {PS_NT_SUM, VALUE_FORM_AGGREGATE, SE_AGGR_FN_SUM},
    {PS_NT_VAR, VALUE_FORM_AGGREGATE, SE_AGGR_FN_VAR},
    {PS_NT_VAR_POP, VALUE_FORM_AGGREGATE, SE_AGGR_FN_VAR_POP},
    {PS_NT_BINARY_MINUS_SIGN, VALUE_FORM_BINARY_ARITHMETIC, 0},
    {PS_NT_BINARY_PLUS_SIGN, VALUE_FORM_BINARY_ARITHMETIC, 0},
    {PS_NT_CONCAT_SIGN, VALUE_FORM_BINARY_ARITHMETIC, 0},
    {PS_NT_DIVISION_SIGN, VALUE_FORM_BINARY_ARITHMETIC, 0},
    {PS_NT_MULTIPLICATION_SIGN, VALUE_FORM_BINARY_ARITHMETIC, 0},
    {PS_NT_UNARY_MINUS_SIGN, VALUE_FORM_UNARY_MINUS, 0},
    {PS_NT_UNARY_PLUS_SIGN, VALUE_FORM_UNARY_PLUS, 0},
    {PS_NT_DATE_LITERAL, VALUE_FORM_DATETIME_OR_GUID, PS_LT_DATE},
    {PS_NT_TIME_LITERAL, VALUE_FORM_DATETIME_OR_GUID, PS_LT_TIME},
    {PS_NT_TIMESTAMP_LITERAL, VALUE_FORM_DATETIME_OR_GUID, PS_LT_TIMESTAMP},
    {PS_NT_GUID_LITERAL, VALUE_FORM_DATETIME_OR_GUID, PS_LT_GUID},
    {PS_NT_COLUMN_REFERENCE, VALUE_FORM_COLUMN, 0},
    {PS_NT_COALESCE, VALUE_FORM_CASE, 0},
    {PS_NT_NULLIF, VALUE_FORM_CASE, 0},
    {PS_NT_SEARCHED_CASE, VALUE_FORM_CASE, 0},
    {PS_NT_SIMPLE_CASE, VALUE_FORM_CASE, 0},
    // Function calls, written plainly or in the {fn ...} escape.
    {PS_NT_SCALAR_OR_AGGR_FN, VALUE_FORM_FUNCTION, 0},
    {PS_NT_SELECT_STATEMENT, VALUE_FORM_SUB_QUERY, 0},
    {PS_NT_SORTED_SELECT_STATEMENT, VALUE_FORM_SUB_QUERY, 0},
    {PS_NT_UNION, VALUE_FORM_SUB_QUERY, 0},
    {PS_NT_UNION_ALL, VALUE_FORM_SUB_QUERY, 0},
    {PS_NT_EXCEPT, VALUE_FORM_SUB_QUERY, 0},
    {PS_NT_EXCEPT_ALL, VALUE_FORM_SUB_QUERY, 0},
    {PS_NT_CROSS_JOIN, VALUE_FORM_SUB_QUERY, 0},
    {PS_NT_INNER_JOIN, VALUE_FORM_SUB_QUERY, 0},
    {PS_NT_LEFT_OUTER_JOIN, VALUE_FORM_SUB_QUERY, 0},
    {PS_NT_FULL_OUTER_JOIN, VALUE_FORM_SUB_QUERY, 0},
    {PS_NT_TABLE_NAME, VALUE_FORM_SUB_QUERY, 0},
    {PS_NT_TABLE_VALUE_LIST, VALUE_FORM_SUB_QUERY, 0},
    // A condition where a value is expected.
    {PS_NT_AND, VALUE_FORM_PREDICATE, 0},
    {PS_NT_OR, VALUE_FORM_PREDICATE, 0},
    {PS_NT_NOT, VALUE_FORM_PREDICATE, 0},
    {PS_NT_BETWEEN, VALUE_FORM_PREDICATE, 0},
    {PS_NT_EXISTS, VALUE_FORM_PREDICATE, 0},
    {PS_NT_IN, VALUE_FORM_PREDICATE, 0},
    {PS_NT_LIKE, VALUE_FORM_PREDICATE, 0},
    {PS_NT_NULL, VALUE_FORM_PREDICATE, 0},
    {PS_NT_EQUALS_OP, VALUE_FORM_PREDICATE, 0},
    {PS_NT_NOT_EQUALS_OP, VALUE_FORM_PREDICATE, 0},
    {PS_NT_GREATER_THAN_OP, VALUE_FORM_PREDICATE, 0},
    {PS_NT_GREATER_THAN_OR_EQUALS_OP, VALUE_FORM_PREDICATE, 0},
    {PS_NT_LESS_THAN_OP, VALUE_FORM_PREDICATE, 0},
    {PS_NT_LESS_THAN_OR_EQUALS_OP, VALUE_FORM_PREDICATE, 0},
    {PS_NT_QUANTIFIED_COMPARISON_PREDICATE, VALUE_FORM_PREDICATE, 0},
};

// Returns a pointer into the static table, which the caller must not free, or nullptr for a type
// that has no row.
const ValueFormRow* FindValueForm(PSNonTerminalType in_type)
{
    for (const ValueFormRow& row : VALUE_FORMS)
    {
        if (row.m_type == in_type)
        {
            return &row;
        }
    }
    return nullptr;
}

bool ValueIsNullParseNode(PSParseNode* in_node)
{
    return (nullptr == in_node) || (PS_DT_NULL == in_node->GetDataType());
}

// The one child of a sign or a date-time literal, which must be there and not be a null node.
PSParseNode* ValueSoleOperandOf(PSNonTerminalParseNode* in_node)
{
    // The count is tested first, so GetChild(0) is asked for only when exactly one child exists.
    if ((1 != in_node->GetChildCount()) || ValueIsNullParseNode(in_node->GetChild(0)))
    {
        VALUE_BUILDER_INVALID_PT();
    }
    return in_node->GetChild(0);
}

// A literal that a sign before it turns into a signed literal of its own; the NULL literal is
// no number and is built as NULL.
bool ValueIsSignableLiteral(PSParseNode* in_node)
{
    return (PS_DT_LITERAL == in_node->GetDataType()) && (PS_LT_NULL != in_node->GetLiteralType());
}

// Guards builders of leaf nodes, which read just the node's own text or flag: a child here would
// otherwise be dropped without notice.
void ValueRejectChildren(PSParseNode* in_node)
{
    if (0 != in_node->GetChildCount())
    {
        VALUE_BUILDER_INVALID_PT();
    }
}
} // namespace

AEValueExprBuilder::AEValueExprBuilder(AEQueryScope* in_queryScope)
    : AEBuilderBaseT<AEValueExpr, SharedPtr<AEValueExpr>>(in_queryScope)
{
    // Checked once here, which lets the other methods use m_queryScope without testing it again.
    if (nullptr == m_queryScope)
    {
        SETHROW_INVALID_ARG_IN(VALUE_BUILDER_SOURCE);
    }
}

AEValueExprBuilder::~AEValueExprBuilder() {}

// Builds a child with a builder of its own, so the child's result cannot overwrite this builder's
// m_result while the parent is still being assembled.
SharedPtr<AEValueExpr> AEValueExprBuilder::BuildNested(PSParseNode* in_child)
{
    if (nullptr == in_child)
    {
        SETHROW_INVALID_ARG_IN(VALUE_BUILDER_SOURCE);
    }
    AEValueExprBuilder nested(m_queryScope);
    return nested.Build(in_child);
}

// Throws instead of returning null when the engine or its context is missing, so callers use the
// result unchecked. The pointer is borrowed and must not be deleted.
DSIExtDataEngineContext* AEValueExprBuilder::GetContext()
{
    DSIExtSqlDataEngine* dataEngine = m_queryScope->GetDataEngine();
    if (nullptr == dataEngine)
    {
        SETHROW_INVALID_OPR_IN("GetContext", VALUE_BUILDER_SOURCE);
    }
    // The engine keeps its context for the statement being prepared.
    DSIExtDataEngineContext* context = dataEngine->GetContext().Get();
    if (nullptr == context)
    {
        SETHROW_INVALID_OPR_IN("GetContext", VALUE_BUILDER_SOURCE);
    }
    return context;
}

// in_isUnsigned is true for a literal standing alone and false for one that is the direct operand
// of a plus or minus sign. The Unicode setting comes from the context, so making any literal needs
// a data engine.
SharedPtr<AEValueExpr> AEValueExprBuilder::MakeLiteral(PSLiteralType in_kind, const varav_wstring& in_text,
                                                       bool in_isUnsigned)
{
    return SharedPtr<AEValueExpr>(
        new AELiteral(in_kind, in_text, GetContext()->IsDriverUnicode(), in_isUnsigned));
}

void AEValueExprBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    // Values nest as deep as the statement text: arithmetic, signs and sub-queries.
    SECheckStackLeft();
    const ValueFormRow* row = FindValueForm(in_node->GetNonTerminalType());
    if (nullptr == row)
    {
        VALUE_BUILDER_INVALID_PT();
    }
    switch (row->m_form)
    {
    case VALUE_FORM_AGGREGATE:
        BuildAggrFunction(static_cast<SEAggrFunctionID>(row->m_detail), in_node);
        return;
    case VALUE_FORM_COUNT:
    {
        // COUNT(*) is recognised by an identifier "*" as the first child, whereas in COUNT(a) the
        // first child is the quantifier and a is the second. A node without children is not taken
        // for a star and is then refused by BuildAggrFunction, which expects two.
        PSParseNode* first = (0 == in_node->GetChildCount()) ? nullptr : in_node->GetChild(0);
        const bool isStar = (nullptr != first) && (PS_DT_IDENTIFIER == first->GetDataType()) &&
                            (varav_wstring(L"*") == first->ToString());
        BuildAggrFunction(isStar ? SE_AGGR_FN_COUNT_STAR : SE_AGGR_FN_COUNT, in_node);
        return;
    }
    case VALUE_FORM_BINARY_ARITHMETIC:
        BuildBinaryArithmetic(in_node);
        return;
    case VALUE_FORM_UNARY_MINUS:
        BuildUnaryMinusSign(in_node);
        return;
    case VALUE_FORM_UNARY_PLUS:
        BuildUnaryPlusSign(in_node);
        return;
    case VALUE_FORM_DATETIME_OR_GUID:
        BuildDatetimeOrGUIDLiteral(in_node, static_cast<PSLiteralType>(row->m_detail));
        return;
    case VALUE_FORM_COLUMN:
    {
        // The column, function and CASE forms are handed over whole: the specialised builder gets
        // this same node, not its children, and shares the query scope.
        AEColumnBuilder columnBuilder(m_queryScope);
        m_result = columnBuilder.Build(in_node);
        return;
    }
    case VALUE_FORM_FUNCTION:
    {
        AEScalarOrAggrFnBuilder functionBuilder(m_queryScope);
        m_result = functionBuilder.Build(in_node);
        return;
    }
    case VALUE_FORM_CASE:
    {
        AECaseExprBuilder caseBuilder(m_queryScope);
        m_result = caseBuilder.Build(in_node);
        return;
    }
    case VALUE_FORM_PREDICATE:
        // The tree is well formed but the condition has no value form here, so the user gets an
        // unsupported-feature error and not an invalid parse tree.
        throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
    case VALUE_FORM_SUB_QUERY:
        BuildScalarSubQuery(in_node);
        return;
    }
    // Each case above returns or throws, so control gets here only if a form is added to the enum
    // and the table without a case.
    VALUE_BUILDER_INVALID_PT();
}

void AEValueExprBuilder::VisitFlagParseNode(PSFlagParseNode* in_node)
{
    switch (in_node->GetFlagValue())
    {
    case PS_FLAG_NULL:
        BuildNull(in_node);
        return;
    case PS_FLAG_DEFAULT:
        BuildDefault(in_node);
        return;
    case PS_FLAG_USER:
        // The USER flag stands for a value only on a node of type PS_NT_VALUE; on any other node
        // it falls out of the switch and is refused.
        if (PS_NT_VALUE == in_node->GetNonTerminalType())
        {
            BuildUser(in_node);
            return;
        }
        break;
    default:
        break;
    }
    VALUE_BUILDER_INVALID_PT();
}

void AEValueExprBuilder::VisitIdentifierParseNode(PSIdentifierParseNode* in_node)
{
    BuildIdentifier(in_node);
}
void AEValueExprBuilder::VisitParameterParseNode(PSParameterParseNode* in_node)
{
    BuildParameter(in_node);
}
void AEValueExprBuilder::VisitLiteralParseNode(PSLiteralParseNode* in_node)
{
    BuildLiteral(in_node);
}

void AEValueExprBuilder::VisitIntervalLiteralParseNode(PSIntervalLiteralParseNode* in_node)
{
    BuildIntervalLiteral(in_node);
}

void AEValueExprBuilder::BuildParameter(PSParameterParseNode* in_node)
{
    DSIExtDataEngineContext* context = GetContext();
    SharedPtr<AEValueExpr> parameter(
        new AEParameter(in_node->GetIndex(), in_node->IsDefaultValue(), context));
    m_result = parameter;
    // Registration happens at build time, so parameters enter the context in the order their nodes
    // are built. In ? + ? the left one is registered first, because BuildBinaryArithmetic builds
    // the left operand first.
    context->AddParameter(parameter->GetAsParameter());
}

void AEValueExprBuilder::BuildNull(PSParseNode* in_node)
{
    ValueRejectChildren(in_node);
    m_result = SharedPtr<AEValueExpr>(new AENull());
}

void AEValueExprBuilder::BuildDefault(PSParseNode* in_node)
{
    ValueRejectChildren(in_node);
    m_result = SharedPtr<AEValueExpr>(new AEDefault());
}

// USER is built as a scalar function without arguments, so the node gets an empty AutoPtr in place
// of an argument list.
void AEValueExprBuilder::BuildUser(PSFlagParseNode* in_node)
{
    const varav_wstring name = in_node->ToString();
    AutoPtr<SqlTypeMetadata> metadata;
    AutoPtr<DSIColumnMetadata> columnMetadata;
    // Holds raw pointers that nothing frees automatically, unlike the two AutoPtrs above. On
    // success they go to the AEScalarFn.
    std::vector<SqlTypeMetadata*> expected;
    try
    {
        AEScalarFnMetadataFactory::MakeNewMetadata(GetContext(), name, SE_SCALAR_FN_USER, nullptr, metadata,
                                                   columnMetadata, expected);
        m_result = SharedPtr<AEValueExpr>(new AEScalarFn(name, SE_SCALAR_FN_USER, metadata, columnMetadata,
                                                         AutoPtr<AEValueList>(), expected));
    }
    catch (...)
    {
        // If the factory or the node's construction throws, the entries collected so far are
        // deleted here before the exception travels on; without this they would leak.
        for (SqlTypeMetadata* type : expected)
        {
            delete type;
        }
        throw;
    }
}

// A bare identifier becomes a character literal holding its text. Column names do not take this
// path: they come as PS_NT_COLUMN_REFERENCE and go to AEColumnBuilder.
void AEValueExprBuilder::BuildIdentifier(PSIdentifierParseNode* in_node)
{
    ValueRejectChildren(in_node);
    m_result = MakeLiteral(PS_LT_CHAR_STR, in_node->ToString(), true);
}

void AEValueExprBuilder::BuildLiteral(PSLiteralParseNode* in_node)
{
    ValueRejectChildren(in_node);
    // The NULL literal gives the same AENull node as the NULL flag, so later code meets a single
    // form of NULL.
    if (PS_LT_NULL == in_node->GetLiteralType())
    {
        m_result = SharedPtr<AEValueExpr>(new AENull());
        return;
    }
    m_result = MakeLiteral(in_node->GetLiteralType(), in_node->ToString(), true);
}

void AEValueExprBuilder::BuildIntervalLiteral(PSIntervalLiteralParseNode* in_node)
{
    // The interval's precisions are read from the node itself, so an interval literal is a leaf
    // like the others.
    ValueRejectChildren(in_node);
    m_result = SharedPtr<AEValueExpr>(new AEIntervalLiteral(in_node->GetLiteralType(), in_node->ToString(),
                                                            in_node->GetLeadingFieldPrecision(),
                                                            in_node->GetFractionalSecondsPrecision()));
}

// The kind comes from the table row and the child supplies only its text; the child's own literal
// type is not looked at, and the text is not checked against the kind here.
void AEValueExprBuilder::BuildDatetimeOrGUIDLiteral(PSNonTerminalParseNode* in_node, PSLiteralType in_kind)
{
    PSParseNode* text = ValueSoleOperandOf(in_node);
    m_result = MakeLiteral(in_kind, text->ToString(), true);
}

void AEValueExprBuilder::BuildUnaryMinusSign(PSNonTerminalParseNode* in_node)
{
    PSParseNode* child = ValueSoleOperandOf(in_node);
    SharedPtr<AEValueExpr> operand;
    // For -5 the child is the literal 5, made here with in_isUnsigned false and then wrapped in
    // AENegate, so its text stays "5" and the minus lives in the node. For -(-5) the child is a
    // sign node, so it is built recursively and negated once more. A NULL literal also takes the
    // recursive path and becomes AENull.
    if (ValueIsSignableLiteral(child))
    {
        operand = MakeLiteral(child->GetLiteralType(), child->ToString(), false);
    }
    else
    {
        operand = BuildNested(child);
    }
    // A date, time or timestamp has no negation, whatever parameters the value holds (a negated
    // parameter is typed as a number, and one a CASE passes on stands in as one: AENegate checks
    // the types they are bound with).
    if (!AEUtils::IsDynamicParameter(operand.Get()) && !AEUtils::HasStandInType(operand.Get()))
    {
        // Read only for an operand that has a type of its own. A timestamp literal is refused
        // below, while types other than these three go on to AENegate.
        const SqlTypeMetadata* type = operand->GetMetadata();
        const Varav::Support::ZOVType zovType = type->GetZOVType();
        if ((Varav::Support::ZOV_SQL_TYPE_DATE == zovType) || (Varav::Support::ZOV_SQL_TYPE_TIME == zovType) ||
            (Varav::Support::ZOV_SQL_TYPE_TIMESTAMP == zovType))
        {
            // The error names the operand's SQL type and the negate operation, so the user can see
            // which operand was refused.
            throw SESqlErrorException(SESqlError(SE_ERR_INVALID_ARITHMETIC_OPERAND_TYPE),
                                      {Varav::Support::SqlDataTypeUtilities::GetInstance().GetStringForSqlType(
                                           type->GetSqlType()),
                                       SEGetStringForArithmeticFn(SE_ARITH_EXPR_NEGATE)});
        }
    }
    m_result = SharedPtr<AEValueExpr>(new AENegate(operand));
}

// A plus sign leaves no node behind: +5 becomes the literal 5 with in_isUnsigned false, and +a is
// simply the expression built for a.
void AEValueExprBuilder::BuildUnaryPlusSign(PSNonTerminalParseNode* in_node)
{
    PSParseNode* child = ValueSoleOperandOf(in_node);
    if (ValueIsSignableLiteral(child))
    {
        m_result = MakeLiteral(child->GetLiteralType(), child->ToString(), false);
        return;
    }
    m_result = BuildNested(child);
}

void AEValueExprBuilder::BuildBinaryArithmetic(PSNonTerminalParseNode* in_node)
{
    if ((2 != in_node->GetChildCount()) || ValueIsNullParseNode(in_node->GetChild(0)) ||
        ValueIsNullParseNode(in_node->GetChild(1)))
    {
        VALUE_BUILDER_INVALID_PT();
    }
    // One builder serves both operands in turn; left holds its own reference to the first result
    // before the builder is used again. Keep left before right, as this fixes the order in which
    // parameters are registered.
    AEValueExprBuilder nested(m_queryScope);
    SharedPtr<AEValueExpr> left = nested.Build(in_node->GetChild(0));
    SharedPtr<AEValueExpr> right = nested.Build(in_node->GetChild(1));
    ICoercionHandler* handler = GetContext()->GetCustomBehaviorProvider()->GetCoercionHandler();
    // Must run after both operands exist, since each may take its type from the other, and before
    // the arithmetic node is made, so that the node receives operands already typed.
    TypeStandInOperands(in_node->GetNonTerminalType(), left.Get(), right.Get());
    switch (in_node->GetNonTerminalType())
    {
    // The operands keep their written order; for subtraction and division, swapping them would
    // change the result.
    case PS_NT_BINARY_MINUS_SIGN:
        m_result = SharedPtr<AEValueExpr>(new AESubtract(handler, left, right));
        return;
    case PS_NT_BINARY_PLUS_SIGN:
        m_result = SharedPtr<AEValueExpr>(new AEAdd(handler, left, right));
        return;
    case PS_NT_CONCAT_SIGN:
        // Joins text, numbers as their text: the addition node that joins whatever it is given.
        m_result = SharedPtr<AEValueExpr>(new AEAdd(handler, left, right, true));
        return;
    case PS_NT_DIVISION_SIGN:
        m_result = SharedPtr<AEValueExpr>(new AEDivide(handler, left, right));
        return;
    case PS_NT_MULTIPLICATION_SIGN:
        m_result = SharedPtr<AEValueExpr>(new AEMultiply(handler, left, right));
        return;
    default:
        break;
    }
    // The table gives the binary form to exactly the five signs handled above, so this is reached
    // only if another sign gets a row without a case here.
    VALUE_BUILDER_INVALID_PT();
}

void AEValueExprBuilder::TypeStandInOperands(PSNonTerminalType in_operator, AEValueExpr* in_left,
                                             AEValueExpr* in_right)
{
    // Parameters an operand passes on (a CASE of them, ...), typed by nothing within it, take the
    // type a parameter in the operand's place takes: text joined with the other operand, or the
    // other operand's number.
    DSIExtDataEngineContext* context = GetContext();
    if (PS_NT_CONCAT_SIGN == in_operator)
    {
        // Called in both directions, because the parameters to be typed may sit in either operand.
        AEParameter::TypeStandInsJoined(in_left, in_right, context);
        AEParameter::TypeStandInsJoined(in_right, in_left, context);
        return;
    }
    // The place tells the typing rule which arithmetic node the operand will stand under. It
    // starts as addition, which is what the plus sign keeps, and the switch replaces it for the
    // other signs.
    AENodeType place = AE_NT_ADD;
    switch (in_operator)
    {
    case PS_NT_BINARY_MINUS_SIGN:
        place = AE_NT_SUBTRACT;
        break;
    case PS_NT_DIVISION_SIGN:
        place = AE_NT_DIVIDE;
        break;
    case PS_NT_MULTIPLICATION_SIGN:
        place = AE_NT_MULTIPLY;
        break;
    default:
        break;
    }
    // In CASE WHEN a = 1 THEN ? END * b the place is AE_NT_MULTIPLY: the first call types the
    // parameter in the CASE with b as the other operand, and the second does the same for b with
    // the CASE as the other. The left operand goes first, so the right one is treated when the
    // left may already have its type.
    AEParameter::TypeStandInsAtPlace(in_left, place, in_right, 0, context);
    AEParameter::TypeStandInsAtPlace(in_right, place, in_left, 0, context);
}

// Accepts two node shapes: COUNT(*) has the star as its single child, and the other aggregates
// have the quantifier at 0 and the argument at 1. A wrong child count is refused before any child
// is read.
void AEValueExprBuilder::BuildAggrFunction(SEAggrFunctionID in_id, PSNonTerminalParseNode* in_node)
{
    if (SE_AGGR_FN_COUNT_STAR == in_id)
    {
        if (1 != in_node->GetChildCount())
        {
            VALUE_BUILDER_INVALID_PT();
        }
        SharedPtr<AEValueExpr> countStar(new AECountStarAggrFunction());
        // COUNT(*) belongs to this query: refused where an aggregate of this query cannot stand.
        AESemantics::CheckAggrFnColRefs(countStar.Get(), m_queryScope);
        // Set only after the check has passed, so a refused COUNT(*) is not left behind as a
        // result.
        m_result = countStar;
        return;
    }
    if (2 != in_node->GetChildCount())
    {
        VALUE_BUILDER_INVALID_PT();
    }
    // The checks below work on the built expression and not on the parse node, so the argument has
    // to be built first; they also run before the aggregate node exists.
    SharedPtr<AEValueExpr> argument = BuildNested(in_node->GetChild(1));
    AESemantics::CheckAggrFnArgument(argument.Get());
    AESemantics::CheckAggrFnColRefs(argument.Get(), m_queryScope);
    // A parameter marker alone gives the aggregate no type to check or to take: refused as the
    // user's statement rather than left to fail inside the node.
    if (AEUtils::IsDynamicParameter(argument.Get()))
    {
        // SUM(?) stops here with the aggregate's name in the message. In SUM(? + a) the argument
        // is an addition node and not the parameter itself, so it is not refused by this test.
        throw SESqlErrorException(SESqlError(SE_ERR_DYN_PARAM_NOT_ALLOWED), {SEGetStringForAggrFn(in_id)});
    }
    // Child 0 carries the set quantifier, such as DISTINCT, which is passed on to the aggregate
    // node.
    const SESetQuantifier quantifier = AEUtils::GetSetQuantifier(in_node, 0);
    m_result = SharedPtr<AEValueExpr>(new AEAggrFunction(in_id, quantifier, argument));
}

// Also takes joins, set operations, table names and table value lists, because the table maps them
// all to the sub-query form; whatever the node is, the relational builder builds it as a query.
void AEValueExprBuilder::BuildScalarSubQuery(PSNonTerminalParseNode* in_node)
{
    AERelationalExprBuilder relationalBuilder(m_queryScope, true);
    AutoPtr<AERelationalExpr> query = relationalBuilder.Build(in_node);
    // The correlation flag is read from the builder after Build, since it describes the query just
    // built. The query itself is handed to the sub-query node.
    SharedPtr<AEValueExpr> subQuery(new AEValueSubQuery(query, relationalBuilder.IsQueryCorrelated()));
    // The check needs the finished node, and m_result is set only if it does not throw.
    AESemantics::RejectSQWithMultiExprs(subQuery.Get());
    m_result = subQuery;
}

#undef VALUE_BUILDER_INVALID_PT
