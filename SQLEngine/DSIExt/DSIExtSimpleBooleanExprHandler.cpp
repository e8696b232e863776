/*
 * Reduces boolean expressions to simple filters on a table column and passes them to handlers that
 * deal in column references, literals and a sign flag. Operands are unwrapped from one-element
 * value lists first, then sorted into columns and literals. False is the answer for any shape that
 * doesn't fit, and otherwise the result of the simple handler is returned unchanged.
 */
#include "SQLEngine/DSIExt/DSIExtSimpleBooleanExprHandler.h"

#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Boolean/AEInPredicate.h"
#include "SQLEngine/AETree/Boolean/AENot.h"
#include "SQLEngine/AETree/Boolean/AENullPredicate.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AENegate.h"
#include "SQLEngine/AETree/Value/AEValueList.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{

// The operator with its sides swapped: a > b is b < a.
SEComparisonType MirroredComparison(SEComparisonType in_op)
{
    switch (in_op)
    {
    case SE_COMP_GT:
        return SE_COMP_LT;
    case SE_COMP_GE:
        return SE_COMP_LE;
    case SE_COMP_LT:
        return SE_COMP_GT;
    case SE_COMP_LE:
        return SE_COMP_GE;
    // Operators without a direction, such as equality, read the same from both sides.
    default:
        return in_op;
    }
}

// The one value of a list, or null when the list holds another number of values.
AEValueExpr* SoleValueOf(AENode* in_list)
{
    // The node type is checked before the cast; a null or a node of another type ends up as a null
    // list and so as a null result.
    AEValueList* list = ((nullptr == in_list) || (AE_NT_VALUE_LIST != in_list->GetNodeType()))
                            ? nullptr
                            : static_cast<AEValueList*>(in_list);
    if ((nullptr == list) || (1 != list->GetChildCount()))
    {
        return nullptr;
    }
    return list->GetElement(0);
}

// A literal, or a unary minus over a literal (io_isNegated set); null for anything else.
AELiteral* SimpleLiteralOf(AEValueExpr* in_value, bool& out_isNegated)
{
    out_isNegated = false;
    if (nullptr == in_value)
    {
        return nullptr;
    }
    if (AE_NT_LITERAL == in_value->GetNodeType())
    {
        return static_cast<AELiteral*>(in_value);
    }
    if (AE_NT_NEGATE == in_value->GetNodeType())
    {
        AEValueExpr* operand = static_cast<AENegate*>(in_value)->GetOperand();
        AELiteral* literal = ((nullptr == operand) || (AE_NT_LITERAL != operand->GetNodeType()))
                                 ? nullptr
                                 : static_cast<AELiteral*>(operand);
        // The sign is reported only together with a literal: -5 gives the literal 5 and true,
        // while a minus over a column gives null and false. A double minus isn't unwrapped, since
        // the operand must itself be a literal.
        out_isNegated = (nullptr != literal);
        return literal;
    }
    return nullptr;
}

} // namespace

// Row comparisons such as (a, b) = (1, 2) are declined here, because each side must hold exactly
// one value.
bool DSIExtSimpleBooleanExprHandler::PassdownComparison(AEComparison* in_node)
{
    AEValueExpr* left = SoleValueOf(in_node->GetLeftOperand());
    AEValueExpr* right = SoleValueOf(in_node->GetRightOperand());
    if ((nullptr == left) || (nullptr == right))
    {
        return false;
    }
    DSIExtColumnRef leftColumn;
    DSIExtColumnRef rightColumn;
    const bool leftIsColumn = GetTableColRef(left, leftColumn);
    const bool rightIsColumn = GetTableColRef(right, rightColumn);
    // Two columns keep their written order, so the operator goes on unmirrored.
    if (leftIsColumn && rightIsColumn)
    {
        return PassdownColumnComparison(leftColumn, rightColumn, in_node->GetComparisonOp());
    }
    bool isNegated = false;
    if (rightIsColumn)
    {
        // The simple handler expects the column on the left, so the operator is turned round: 5 <
        // a arrives as a > 5, and -5 < a as a > 5 with the negated flag set.
        AELiteral* literal = SimpleLiteralOf(left, isNegated);
        return (nullptr != literal) &&
               PassdownSimpleComparison(rightColumn, literal, isNegated,
                                        MirroredComparison(in_node->GetComparisonOp()));
    }
    if (leftIsColumn)
    {
        AELiteral* literal = SimpleLiteralOf(right, isNegated);
        return (nullptr != literal) &&
               PassdownSimpleComparison(leftColumn, literal, isNegated, in_node->GetComparisonOp());
    }
    return false;
}

// The whole list is passed down or none of it: values are gathered first, and the handler is
// called once at the end.
bool DSIExtSimpleBooleanExprHandler::PassdownInPredicate(AEInPredicate* in_node)
{
    DSIExtColumnRef column;
    if (!GetTableColRef(SoleValueOf(in_node->GetLeftOperand()), column))
    {
        return false;
    }
    AENode* right = in_node->GetRightOperand();
    AEValueList* values = ((nullptr == right) || (AE_NT_VALUE_LIST != right->GetNodeType()))
                              ? nullptr
                              : static_cast<AEValueList*>(right);
    if (nullptr == values)
    {
        return false;
    }
    LiteralList literals;
    for (uint32_t i = 0; i < values->GetChildCount(); ++i)
    {
        bool isNegated = false;
        AELiteral* literal = SimpleLiteralOf(values->GetElement(i), isNegated);
        // One value that isn't a simple literal declines the predicate. Passing the rest would
        // lose rows: a IN (1, b) filtered as a IN (1) drops those where a equals b.
        if (nullptr == literal)
        {
            return false;
        }
        // The sign travels beside the literal, as the literal node itself holds the unsigned
        // value: IN (1, -2) becomes (1, false), (2, true).
        literals.push_back(std::make_pair(literal, isNegated));
    }
    return PassdownSimpleInPredicate(column, literals);
}

// Of all negations, NOT over a null predicate is the one handled: NOT (a IS NULL) becomes a null
// test with the flag false, which stands for IS NOT NULL. Other operands are declined.
bool DSIExtSimpleBooleanExprHandler::PassdownNot(AENot* in_node)
{
    AEBooleanExpr* operand = in_node->GetOperand();
    if ((nullptr == operand) || (AE_NT_NULL_PREDICATE != operand->GetNodeType()))
    {
        return false;
    }
    DSIExtColumnRef column;
    if (!GetTableColRef(SoleValueOf(static_cast<AENullPredicate*>(operand)->GetOperand()), column))
    {
        return false;
    }
    return PassdownSimpleNullPredicate(column, false);
}

// The counterpart of PassdownNot: the flag true asks for the rows where the column is NULL.
bool DSIExtSimpleBooleanExprHandler::PassdownNullPredicate(AENullPredicate* in_node)
{
    DSIExtColumnRef column;
    if (!GetTableColRef(SoleValueOf(in_node->GetOperand()), column))
    {
        return false;
    }
    return PassdownSimpleNullPredicate(column, true);
}

} // namespace SQLEngine
} // namespace Varav
