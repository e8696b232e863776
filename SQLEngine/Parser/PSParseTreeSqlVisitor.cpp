/*
 * Turns one parse node into SQL text and holds it in m_result until GetString fetches it.
 * Non-terminals are routed by type to a PSSql92Generator method, identifiers and literals go to
 * the generator too, and the remaining leaves are written here directly. Control runs back and
 * forth: the generator's GetChildText makes a child accept this visitor, which calls the generator
 * again for that child. As one visitor serves the whole recursion, m_result holds just the latest
 * text and has to be read right after the visit.
 */
#include "SQLEngine/Parser/PSParseTreeSqlVisitor.h"

#include "SQLEngine/Parser/PSFlagParseNode.h"
#include "SQLEngine/Parser/PSIdentifierParseNode.h"
#include "SQLEngine/Parser/PSIntervalDataTypeParseNode.h"
#include "SQLEngine/Parser/PSIntervalLiteralParseNode.h"
#include "SQLEngine/Parser/PSLiteralParseNode.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSNullParseNode.h"
#include "SQLEngine/Parser/PSParameterParseNode.h"
#include "SQLEngine/Parser/PSScalarOrAggrFnParseNode.h"
#include "SQLEngine/Parser/PSSql92Generator.h"
#include "SQLEngine/Parser/PSSqlConstants.h"

#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"

#define PS_CHECK_SOURCE_FILE "PSParseTreeSqlVisitor.cpp"
#include "PSGeneratorChecks.h"

namespace Varav
{
namespace SQLEngine
{

using Support::varav_wstring;

namespace
{

// A leaf never matches, whatever GetNonTerminalType gives for it, because the data type has to
// agree too.
bool IsNonTerminalOfType(PSParseNode* in_node, PSNonTerminalType in_type)
{
    return (PS_DT_NONTERMINAL == in_node->GetDataType()) && (in_type == in_node->GetNonTerminalType());
}

// Generation recurses along the tree, and a statement can nest far deeper than any real query
// (thousands of parentheses or signs). Rather than overflow the caller's stack, a visit that finds
// too little stack left refuses the statement as a feature the generator does not offer.
void CheckStackLeft()
{
    if (!SEHasStackLeft())
    {
        throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
    }
}

} // namespace

// The generator is borrowed and merely stored here: PSSql92Generator passes itself in while its
// own constructor is still running.
PSParseTreeSqlVisitor::PSParseTreeSqlVisitor(PSSql92Generator* in_generator) : m_generator(in_generator)
{
    if (nullptr == in_generator)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
}

// m_generator is left alone, since it is the generator that deletes this visitor and not the
// reverse.
PSParseTreeSqlVisitor::~PSParseTreeSqlVisitor() {}

// Returns by value, so the text a caller took for one child stays intact when the visit of the
// next child replaces m_result.
varav_wstring PSParseTreeSqlVisitor::GetString()
{
    return m_result;
}

void PSParseTreeSqlVisitor::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // Each non-terminal whose text is requested through GetChildText passes this point, so the
    // check is repeated on the way down, before the recursion goes deeper.
    CheckStackLeft();
    // The text is kept only when it is complete: a failure leaves the previous result.
    varav_wstring text = DispatchNonTerminal(in_node);
    // Visits of child nodes made during the dispatch may have replaced m_result, so this node's
    // text is built in a local and stored last.
    m_result.Swap(text);
}

// Returns the text for the node's whole subtree. Set operations use the same generator methods as
// PSSql92Generator::GenerateSqlStatement, but a query gets parentheses here and none there,
// because here it stands inside a larger text.
varav_wstring PSParseTreeSqlVisitor::DispatchNonTerminal(PSNonTerminalParseNode* in_node)
{
    PSSql92Generator& g = *m_generator;
    switch (in_node->GetNonTerminalType())
    {
    case PS_NT_SELECT_STATEMENT:
    {
        // A nested query: in parentheses, its limit inside them.
        varav_wstring text(PS_LPAREN_STR);
        text += g.GenerateQueryWithLimit(in_node);
        text += PS_RPAREN_STR;
        return text;
    }
    // Child 0 is the query and child 1 its ORDER BY. Checking both here reports a wrong child as
    // an invalid parse tree, where GenerateSelectStmt or GenerateOrderByClause would call it an
    // invalid argument. The parentheses enclose the ordering and the limit as well, as in (SELECT
    // a FROM t ORDER BY a LIMIT 5).
    case PS_NT_SORTED_SELECT_STATEMENT:
    {
        PSParseNode* query = in_node->GetChild(0);
        if (!IsNonTerminalOfType(query, PS_NT_SELECT_STATEMENT))
        {
            PS_THROW_INVALID_PARSE_TREE();
        }
        PSParseNode* orderBy = in_node->GetChild(1);
        if (!IsNonTerminalOfType(orderBy, PS_NT_ORDER_BY))
        {
            PS_THROW_INVALID_PARSE_TREE();
        }
        varav_wstring text(PS_LPAREN_STR);
        text += g.GenerateOrderedQuery(query, orderBy);
        text += PS_RPAREN_STR;
        return text;
    }
    // The function name is the first child of the first child. Cast and extract need their own
    // generators, as SQL writes CAST(x AS t) and EXTRACT(f FROM d) without a plain comma list. A
    // name that matches none of the three goes to GenerateScalarFn.
    case PS_NT_SCALAR_OR_AGGR_FN:
    {
        const varav_wstring& name = in_node->GetChild(0)->GetChild(0)->ToString();
        if (name == PS_SF_CONVERT_STR)
        {
            return g.GenerateConvertScalarFn(in_node);
        }
        if (name == PS_SF_CAST_STR)
        {
            return g.GenerateCastScalarFn(in_node);
        }
        if (name == PS_SF_EXTRACT_STR)
        {
            return g.GenerateExtractScalarFn(in_node);
        }
        return g.GenerateScalarFn(in_node);
    }
    case PS_NT_EQUALS_OP:
        return g.GenerateEqualsOp(in_node);
    case PS_NT_NOT_EQUALS_OP:
        return g.GenerateNotEqualsOp(in_node);
    case PS_NT_GREATER_THAN_OP:
        return g.GenerateGreaterThanOp(in_node);
    case PS_NT_GREATER_THAN_OR_EQUALS_OP:
        return g.GenerateGreaterThanOrEqualsOp(in_node);
    case PS_NT_LESS_THAN_OP:
        return g.GenerateLessThanOp(in_node);
    case PS_NT_LESS_THAN_OR_EQUALS_OP:
        return g.GenerateLessThanOrEqualsOp(in_node);
    case PS_NT_NOT:
        return g.GenerateNot(in_node);
    case PS_NT_BETWEEN:
        return g.GenerateBetweenPredicate(in_node);
    case PS_NT_EXISTS:
        return g.GenerateExistsPredicate(in_node);
    case PS_NT_IN:
        return g.GenerateInPredicate(in_node);
    case PS_NT_LIKE:
        return g.GenerateLikePredicate(in_node);
    case PS_NT_NULL:
        return g.GenerateNullPredicate(in_node);
    case PS_NT_QUANTIFIED_COMPARISON_PREDICATE:
        return g.GenerateQuantifiedComparisonPredicate(in_node);
    case PS_NT_VALUE_LIST:
        return g.GenerateValueList(in_node);
    case PS_NT_AND:
        return g.GenerateAnd(in_node);
    case PS_NT_OR:
        return g.GenerateOr(in_node);
    case PS_NT_CROSS_JOIN:
        return g.GenerateCrossJoin(in_node);
    case PS_NT_FULL_OUTER_JOIN:
        return g.GenerateFullOuterJoin(in_node);
    case PS_NT_INNER_JOIN:
        return g.GenerateInnerJoin(in_node);
    case PS_NT_LEFT_OUTER_JOIN:
        return g.GenerateLeftOuterJoin(in_node);
    case PS_NT_RIGHT_OUTER_JOIN:
        return g.GenerateRightOuterJoin(in_node);
    case PS_NT_OUTER_JOIN_VT:
        return g.GenerateOuterJoinEscapeSequence(in_node);
    case PS_NT_EXCEPT:
        return g.GenerateExcept(in_node);
    case PS_NT_EXCEPT_ALL:
        return g.GenerateExceptAll(in_node);
    case PS_NT_UNION:
        return g.GenerateUnion(in_node);
    case PS_NT_UNION_ALL:
        return g.GenerateUnionAll(in_node);
    case PS_NT_AVG:
        return g.GenerateAvg(in_node);
    case PS_NT_COUNT:
        return g.GenerateCount(in_node);
    case PS_NT_MAX:
        return g.GenerateMax(in_node);
    case PS_NT_MIN:
        return g.GenerateMin(in_node);
    case PS_NT_STDDEV:
        return g.GenerateStdDev(in_node);
    case PS_NT_STDDEV_POP:
        return g.GenerateStdDevPop(in_node);
    case PS_NT_SUM:
        return g.GenerateSum(in_node);
    case PS_NT_VAR:
        return g.GenerateVariance(in_node);
    case PS_NT_VAR_POP:
        return g.GenerateVariancePop(in_node);
    case PS_NT_COLUMN_REFERENCE:
        return g.GenerateColumnReference(in_node);
    case PS_NT_DERIVED_COLUMN:
        return g.GenerateDerivedColumn(in_node);
    case PS_NT_TABLE_REFERENCE:
        return g.GenerateTableReference(in_node);
    case PS_NT_TABLE_NAME:
        return g.GenerateTableName(in_node);
    case PS_NT_SORT_SPECIFICATION_LIST:
        return g.GenerateSortSpecificationList(in_node);
    case PS_NT_SORT_SPECIFICATION:
        return g.GenerateSortSpecification(in_node);
    case PS_NT_GROUPBY_EXPRESSION_LIST:
        return g.GenerateGroupingColumnList(in_node);
    case PS_NT_ROW_VALUE_LIST:
        return g.GenerateRowValueConstructor(in_node);
    case PS_NT_SET_QUANTIFIER_OPT:
        return g.GenerateSetQuantifier(in_node);
    case PS_NT_PROCEDURE_CALL:
        return g.GenerateProcedureCall(in_node);
    case PS_NT_BINARY_MINUS_SIGN:
        return g.GenerateBinaryMinus(in_node);
    case PS_NT_BINARY_PLUS_SIGN:
        return g.GenerateBinaryPlus(in_node);
    case PS_NT_CONCAT_SIGN:
        return g.GenerateConcat(in_node);
    case PS_NT_DIVISION_SIGN:
        return g.GenerateDivision(in_node);
    case PS_NT_MULTIPLICATION_SIGN:
        return g.GenerateMultiplication(in_node);
    case PS_NT_UNARY_MINUS_SIGN:
        return g.GenerateUnaryMinus(in_node);
    case PS_NT_UNARY_PLUS_SIGN:
        return g.GenerateUnaryPlus(in_node);
    case PS_NT_COALESCE:
        return g.GenerateCoalesce(in_node);
    case PS_NT_DATE_LITERAL:
        return g.GenerateDateLiteral(in_node);
    case PS_NT_NULLIF:
        return g.GenerateNullIf(in_node);
    case PS_NT_TIME_LITERAL:
        return g.GenerateTimeLiteral(in_node);
    case PS_NT_TIMESTAMP_LITERAL:
        return g.GenerateTimestampLiteral(in_node);
    case PS_NT_SEARCHED_CASE:
        return g.GenerateSearchedCase(in_node);
    case PS_NT_SIMPLE_CASE:
        return g.GenerateSimpleCase(in_node);
    // Clause nodes such as PS_NT_WHERE_CLAUSE or PS_NT_SELECT_LIMIT have no case, because
    // GenerateSelectStmt calls their generators directly. PS_NT_TOP_LEVEL_SELECT_STATEMENT has
    // none either: GenerateSqlStatement handles it.
    default:
        PS_THROW_INVALID_ARGUMENT();
    }
}

// A null node stands for an absent optional part and has no text. Generator methods have to test
// an optional child with IsNullNode before they ask for its text, as GenerateSortSpecification
// does.
void PSParseTreeSqlVisitor::VisitNullParseNode(PSNullParseNode*)
{
    PS_THROW_INVALID_OPERATION("VisitNullParseNode");
}

void PSParseTreeSqlVisitor::VisitFlagParseNode(PSFlagParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    m_result = in_node->ToString();
}

void PSParseTreeSqlVisitor::VisitIdentifierParseNode(PSIdentifierParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // m_result changes after GenerateIdentifier has returned, so it never receives partial text
    // from a call that throws.
    varav_wstring text = m_generator->GenerateIdentifier(in_node);
    m_result.Swap(text);
}

// The marker's index is not written, so values are matched to markers by position alone. That is
// why PSSql92Generator refuses a query whose limit marker would move past another marker.
void PSParseTreeSqlVisitor::VisitParameterParseNode(PSParameterParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    m_result = PS_PARAMETER_STR;
}

// The three numeric kinds share GenerateArithmeticLiteral. A literal type without a case throws
// before the swap, so m_result keeps its earlier text.
void PSParseTreeSqlVisitor::VisitLiteralParseNode(PSLiteralParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text;
    switch (in_node->GetLiteralType())
    {
    case PS_LT_APPROX_NUM:
    case PS_LT_DECIMAL:
    case PS_LT_USINT:
        text = m_generator->GenerateArithmeticLiteral(in_node);
        break;
    case PS_LT_CHAR_STR:
        text = m_generator->GenerateCharacterLiteral(in_node);
        break;
    case PS_LT_DATATYPE:
        text = m_generator->GenerateDataTypeLiteral(in_node);
        break;
    case PS_LT_NULL:
        text = m_generator->GenerateNullLiteral(in_node);
        break;
    default:
        PS_THROW_INVALID_ARGUMENT();
    }
    m_result.Swap(text);
}

void PSParseTreeSqlVisitor::VisitIntervalLiteralParseNode(PSIntervalLiteralParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text = m_generator->GenerateIntervalLiteral(in_node);
    m_result.Swap(text);
}

// The type is written just as the node's own ToString gives it, while an interval literal goes
// through the generator.
void PSParseTreeSqlVisitor::VisitIntervalDataTypeParseNode(PSIntervalDataTypeParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    m_result = in_node->ToString();
}

// Yields the text of the name node alone. DispatchNonTerminal reads the name from the tree itself,
// so its choice of generator does not depend on this visit.
void PSParseTreeSqlVisitor::VisitScalarOrAggrFnParseNode(PSScalarOrAggrFnParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    m_result = in_node->ToString();
}

} // namespace SQLEngine
} // namespace Varav
