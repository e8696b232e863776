// The functions, predicates, joins, set functions and procedure calls of PSSql92Generator.
#include "SQLEngine/Parser/PSSql92Generator.h"

#include "SQLEngine/Parser/PSIdentifierParseNode.h"
#include "SQLEngine/Parser/PSLiteralParseNode.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSParseTreeSqlVisitor.h"
#include "SQLEngine/Parser/PSSqlConstants.h"
#include "SQLEngine/Parser/PSSqlGeneratorSyntax.h"

// Rebuilds calls, conditions and joins as SQL text from nodes whose children have fixed positions:
// a method checks the node type or function name, fetches child texts through GetChildText and
// sets keywords and brackets between them. CONVERT and CAST first pass GetConversionArguments,
// while joins and set functions have small typed wrappers in front of ProcessQualifiedJoin and
// ProcessSetFunction. Parts that may be absent are null nodes and are tested before use. A wrong
// node type or name raises the invalid argument error; an unfit argument list, length or range
// raises the invalid parse tree error. PS_CHECK_SOURCE_FILE is also handed to KeywordText.
#define PS_CHECK_SOURCE_FILE "PSSql92GeneratorFunctions.cpp"
#include "PSGeneratorChecks.h"
#include "PSSql92GeneratorHelpers.h"

namespace Varav
{
namespace SQLEngine
{

using Support::varav_wstring;
using namespace Sql92GeneratorHelpers;

// Functions.

PSNonTerminalParseNode* PSSql92Generator::GetConversionArguments(PSNonTerminalParseNode* in_node,
                                                                 const varav_wstring& in_name)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // in_node is a wrapper: its child 0 is the function node, which holds the name at 0 and the
    // arguments at 1. The name must match in_name, so a CAST node cannot be written as CONVERT or
    // the other way round.
    PSParseNode* function = in_node->GetChild(0);
    if (function->GetChild(0)->ToString() != in_name)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    PSParseNode* arguments = function->GetChild(1);
    // CAST may name a precision and a scale: CAST(x AS DECIMAL(10,2)).
    const uint32_t count =
        IsNonTerminalOfType(arguments, PS_NT_PARAMETER_LIST) ? arguments->GetChildCount() : 0;
    // The layout is fixed: value, type and length, with a null node for a length that was not
    // given, so a plain CAST(x AS T) still counts 3. A fourth entry, the scale, passes for CAST
    // alone. A node that is not a parameter list counts as 0 and fails here too, so callers may
    // read children 0 to 2 without further tests.
    if ((3 != count) && !((4 == count) && (in_name == PS_SF_CAST_STR)))
    {
        PS_THROW_INVALID_PARSE_TREE();
    }
    return arguments->GetAsNonTerminalParseNode();
}

varav_wstring PSSql92Generator::GenerateConvertScalarFn(PSNonTerminalParseNode* in_node)
{
    PSNonTerminalParseNode* arguments = GetConversionArguments(in_node, PS_SF_CONVERT_STR);
    varav_wstring text(PS_SF_CONVERT_STR);
    AddWord(text, PS_LPAREN_STR);
    AddWord(text, GetChildText(arguments->GetChild(0)));
    AddWordWithSpace(text, PS_COMMA_STR);
    AddWord(text, GetChildText(arguments->GetChild(1)));
    // The length belongs to the type in the second argument and is written directly behind it: x,
    // T and 10 give CONVERT(x, T(10) ), and a null node gives CONVERT(x, T ).
    PSParseNode* length = arguments->GetChild(2);
    if (!IsNullNode(length))
    {
        // The length is copied from the node as it stands and not generated through GetChildText.
        // It must therefore be an unsigned integer both by literal kind and by its text; an
        // expression or a signed number is refused.
        if (!IsLiteralOfKind(length, PS_LT_USINT) || !IsUnsignedIntegerText(length->ToString()))
        {
            PS_THROW_INVALID_PARSE_TREE();
        }
        AddWord(text, PS_LPAREN_STR);
        AddWord(text, length->ToString());
        AddWord(text, PS_RPAREN_STR);
    }
    AddWord(text, PS_SPACE_STR);
    AddWord(text, PS_RPAREN_STR);
    return text;
}

varav_wstring PSSql92Generator::GenerateCastScalarFn(PSNonTerminalParseNode* in_node)
{
    PSNonTerminalParseNode* arguments = GetConversionArguments(in_node, PS_SF_CAST_STR);
    varav_wstring text(PS_SF_CAST_STR);
    AddWord(text, PS_LPAREN_STR);
    AddWordWithSpace(text, GetChildText(arguments->GetChild(0)));
    AddWordWithSpace(text, PS_AS_STR);
    AddWord(text, GetChildText(arguments->GetChild(1)));
    // For x, DECIMAL, 10 and 2 the text grows from CAST(x AS DECIMAL to CAST(x AS DECIMAL(10 and
    // then takes ,2 and both closing parentheses. With three children the scale step is skipped,
    // and with a null length the type stays bare.
    PSParseNode* length = arguments->GetChild(2);
    if (!IsNullNode(length))
    {
        if (!IsLiteralOfKind(length, PS_LT_USINT) || !IsUnsignedIntegerText(length->ToString()))
        {
            PS_THROW_INVALID_PARSE_TREE();
        }
        AddWord(text, PS_LPAREN_STR);
        AddWord(text, length->ToString());
        if (4 == arguments->GetChildCount())
        {
            PSParseNode* scale = arguments->GetChild(3);
            if (!IsLiteralOfKind(scale, PS_LT_USINT) || !IsUnsignedIntegerText(scale->ToString()))
            {
                PS_THROW_INVALID_PARSE_TREE();
            }
            AddWord(text, PS_COMMA_STR);
            AddWord(text, scale->ToString());
        }
        AddWord(text, PS_RPAREN_STR);
    }
    else if (4 == arguments->GetChildCount())
    {
        // Four children mean that a scale is present. Without a precision there is no place to
        // write it, so the tree is refused rather than the scale dropped.
        PS_THROW_INVALID_PARSE_TREE();
    }
    AddWord(text, PS_RPAREN_STR);
    return text;
}

varav_wstring PSSql92Generator::GenerateScalarFn(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_SCALAR_OR_AGGR_FN))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    PSNonTerminalParseNode* function = in_node->GetChild(0)->GetAsNonTerminalParseNode();
    // The name is formatted as a function name, not as an identifier, so a regular one stays bare
    // and the server can match it without regard to case.
    varav_wstring text = FormatFunctionName(function->GetChild(0)->ToString());
    AddWord(text, PS_LPAREN_STR);
    // A custom aggregate has one child more: the quantifier is at 1 and the arguments at 2, where
    // other functions have their arguments at 1. Without this split the quantifier would be passed
    // on as an argument list.
    if (PS_NT_CUSTOM_AGGR == function->GetNonTerminalType())
    {
        PSParseNode* quantifier = function->GetChild(1);
        if (!IsNullNode(quantifier))
        {
            AddWordWithSpace(text, KeywordText(quantifier, PS_CHECK_SOURCE_FILE, __LINE__));
        }
        AddWord(text, GenerateParameterList(function->GetChild(2)->GetAsNonTerminalParseNode()));
    }
    else
    {
        PSParseNode* arguments = function->GetChild(1);
        // The parentheses are written outside this test, so a function without arguments still
        // comes out as a call, F().
        if (!IsNullNode(arguments))
        {
            AddWord(text, GenerateParameterList(arguments->GetAsNonTerminalParseNode()));
        }
    }
    AddWord(text, PS_RPAREN_STR);
    return text;
}

varav_wstring PSSql92Generator::GenerateExtractScalarFn(PSNonTerminalParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    PSParseNode* function = in_node->GetChild(0);
    if (function->GetChild(0)->ToString() != PS_SF_EXTRACT_STR)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    PSParseNode* arguments = function->GetChild(1);
    // The tree keeps field and source as a two-entry parameter list, but the SQL form puts FROM
    // between them, as in EXTRACT (YEAR FROM d). GenerateParameterList would write a comma there,
    // so the two entries are fetched singly.
    if (!IsNonTerminalOfType(arguments, PS_NT_PARAMETER_LIST) || (2 != arguments->GetChildCount()))
    {
        PS_THROW_INVALID_PARSE_TREE();
    }
    varav_wstring text;
    AddWordWithSpace(text, PS_SF_EXTRACT_STR);
    AddWord(text, PS_LPAREN_STR);
    AddWordWithSpace(text, GetChildText(arguments->GetChild(0)));
    AddWordWithSpace(text, PS_FROM_STR);
    AddWord(text, GetChildText(arguments->GetChild(1)));
    AddWord(text, PS_RPAREN_STR);
    return text;
}

// Predicates.

varav_wstring PSSql92Generator::GenerateInPredicate(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_IN))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text;
    AddWordWithSpace(text, GetChildText(in_node->GetChild(0)));
    // NOT belongs between the operand and the keyword, as in a NOT IN (1, 2), so it is kept as a
    // flag in child 1 and not as a node above. BETWEEN and LIKE use the same layout.
    if (PS_FLAG_NOT == in_node->GetChild(1)->GetFlagValue())
    {
        AddWordWithSpace(text, PS_NOT_STR);
    }
    AddWordWithSpace(text, PS_IN_STR);
    // No parentheses are added here; the right side has to bring its own, as the text of
    // GenerateValueList does.
    AddWord(text, GetChildText(in_node->GetChild(2)));
    return text;
}

varav_wstring PSSql92Generator::GenerateExistsPredicate(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_EXISTS))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // Unlike IN, BETWEEN and LIKE, this predicate reads no NOT flag. A negation has to come from a
    // PS_NT_NOT node above it, which GenerateNot writes in front.
    varav_wstring text;
    AddWordWithSpace(text, PS_EXISTS_STR);
    AddWord(text, GetChildText(in_node->GetChild(0)));
    return text;
}

varav_wstring PSSql92Generator::GenerateBetweenPredicate(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_BETWEEN))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text;
    AddWordWithSpace(text, GetChildText(in_node->GetChild(0)));
    if (PS_FLAG_NOT == in_node->GetChild(1)->GetFlagValue())
    {
        AddWordWithSpace(text, PS_NOT_STR);
    }
    AddWordWithSpace(text, PS_BETWEEN_STR);
    PSParseNode* range = in_node->GetChild(2);
    // The bounds arrive as an AND node with two children. They are taken apart here, because
    // GenerateAnd would enclose them and a BETWEEN (1 AND 5) is not valid SQL; written singly they
    // give a BETWEEN 1 AND 5.
    if (!IsNonTerminalOfType(range, PS_NT_AND) || (2 != range->GetChildCount()))
    {
        PS_THROW_INVALID_PARSE_TREE();
    }
    AddWordWithSpace(text, GetChildText(range->GetChild(0)));
    AddWordWithSpace(text, PS_AND_STR);
    AddWord(text, GetChildText(range->GetChild(1)));
    return text;
}

varav_wstring PSSql92Generator::GenerateLikePredicate(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_LIKE))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text;
    AddWordWithSpace(text, GetChildText(in_node->GetChild(0)));
    if (PS_FLAG_NOT == in_node->GetChild(1)->GetFlagValue())
    {
        AddWordWithSpace(text, PS_NOT_STR);
    }
    AddWordWithSpace(text, PS_LIKE_STR);
    const varav_wstring pattern = GetChildText(in_node->GetChild(2));
    PSParseNode* escape = in_node->GetChild(3);
    // ESCAPE is optional. The pattern is written in both branches, but gets a trailing space only
    // when ESCAPE follows, so the short form does not end in a blank. The long form reads a LIKE
    // 'x!%' ESCAPE '!'.
    if (IsNullNode(escape))
    {
        AddWord(text, pattern);
        return text;
    }
    AddWordWithSpace(text, pattern);
    AddWordWithSpace(text, PS_ESCAPE_STR);
    AddWord(text, GetChildText(escape));
    return text;
}

varav_wstring PSSql92Generator::GenerateNullPredicate(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_NULL))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text;
    AddWordWithSpace(text, GetChildText(in_node->GetChild(0)));
    AddWordWithSpace(text, PS_IS_STR);
    // PS_FLAG_IS selects the plain test; a different flag value gives the negated one. The
    // negation is part of the constant here, since SQL puts NOT after IS and not before it.
    AddWord(text, (PS_FLAG_IS == in_node->GetChild(1)->GetFlagValue()) ? PS_NULL_STR : PS_NOTNULL_STR);
    return text;
}

varav_wstring PSSql92Generator::GenerateQuantifiedComparisonPredicate(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_QUANTIFIED_COMPARISON_PREDICATE))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // The comparison node holds both operands, while the quantifier is child 1 of in_node. The
    // text must interleave them, as in a > ALL (...), so the comparison is taken apart here; its
    // own generator method would leave no gap between operator and right operand.
    PSNonTerminalParseNode* comparison = in_node->GetChild(0)->GetAsNonTerminalParseNode();
    varav_wstring text;
    AddWordWithSpace(text, GetChildText(comparison->GetChild(0)));
    // Not-equals in its standard form, as GenerateNotEqualsOp writes it.
    AddWordWithSpace(text, (PS_NT_NOT_EQUALS_OP == comparison->GetNonTerminalType())
                               ? PS_SQL92_NOTEQUALS_STR
                               : comparison->ToString());
    AddWordWithSpace(text, GetChildText(in_node->GetChild(1)));
    AddWord(text, GetChildText(comparison->GetChild(1)));
    return text;
}

varav_wstring PSSql92Generator::GenerateNullIf(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_NULLIF))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // The order of the children matters: NULLIF returns its first argument unless the two are
    // equal, so swapping them would change the result.
    varav_wstring text(PS_NULLIF_STR);
    AddWord(text, PS_LPAREN_STR);
    AddWord(text, GetChildText(in_node->GetChild(0)));
    AddWordWithSpace(text, PS_COMMA_STR);
    AddWord(text, GetChildText(in_node->GetChild(1)));
    AddWord(text, PS_RPAREN_STR);
    return text;
}

varav_wstring PSSql92Generator::GenerateProcedureCall(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_PROCEDURE_CALL))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text(PS_LBRACE_STR);
    // Child 0 serves as a mere switch: its content is not read, and PS_RETURNVAL_STR is written
    // when it is not a null node. The braces around the text are those of an ODBC escape sequence,
    // in which the return marker comes before the call word.
    if (!IsNullNode(in_node->GetChild(0)))
    {
        AddWordWithSpace(text, PS_RETURNVAL_STR);
    }
    AddWordWithSpace(text, PS_PROCEDURECALL_STR);
    PSParseNode* procedure = in_node->GetChild(1);
    AddWordWithSpace(text, GenerateProcedureName(procedure->GetChild(0)->GetAsNonTerminalParseNode()));
    PSParseNode* parameters = procedure->GetChild(1);
    // With a null node the call has no parentheses at all. Otherwise the list brings its own, and
    // the spaces after name and list give "p" (1, 2) } at the end.
    if (!IsNullNode(parameters))
    {
        AddWordWithSpace(text, GenerateProcedureParamList(parameters->GetAsNonTerminalParseNode()));
    }
    AddWord(text, PS_RBRACE_STR);
    return text;
}

// Joins and set functions.

varav_wstring PSSql92Generator::ProcessQualifiedJoin(PSNonTerminalParseNode* in_node)
{
    // Three children are required even for a join without a condition: left side, right side and
    // condition, the last being a null node if there is none.
    if ((nullptr == in_node) || (3 != in_node->GetChildCount()))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text;
    AddWordWithSpace(text, GetChildText(in_node->GetChild(0)));
    // The join words are the node's own text, which lets one method serve the inner and the outer
    // joins.
    AddWordWithSpace(text, in_node->ToString());
    const varav_wstring right = GetChildText(in_node->GetChild(1));
    PSParseNode* condition = in_node->GetChild(2);
    if (IsNullNode(condition))
    {
        AddWord(text, right);
        return text;
    }
    AddWordWithSpace(text, right);
    AddWordWithSpace(text, PS_ON_STR);
    // The space after the condition stays at the end of the result, so the closing parenthesis or
    // brace of the caller follows a blank.
    AddWordWithSpace(text, GetChildText(condition));
    return text;
}

// Checks the type and encloses the join. The order in which outer joins are carried out can change
// the rows, and the parentheses fix it: a join used as an operand of another remains one unit.
varav_wstring PSSql92Generator::GenerateJoinOfType(PSNonTerminalParseNode* in_node, int in_type)
{
    if (!HasType(in_node, static_cast<PSNonTerminalType>(in_type)))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text(PS_LPAREN_STR);
    AddWord(text, ProcessQualifiedJoin(in_node));
    AddWord(text, PS_RPAREN_STR);
    return text;
}

varav_wstring PSSql92Generator::GenerateFullOuterJoin(PSNonTerminalParseNode* in_node)
{
    return GenerateJoinOfType(in_node, PS_NT_FULL_OUTER_JOIN);
}

varav_wstring PSSql92Generator::GenerateInnerJoin(PSNonTerminalParseNode* in_node)
{
    return GenerateJoinOfType(in_node, PS_NT_INNER_JOIN);
}

varav_wstring PSSql92Generator::GenerateLeftOuterJoin(PSNonTerminalParseNode* in_node)
{
    return GenerateJoinOfType(in_node, PS_NT_LEFT_OUTER_JOIN);
}

varav_wstring PSSql92Generator::GenerateRightOuterJoin(PSNonTerminalParseNode* in_node)
{
    return GenerateJoinOfType(in_node, PS_NT_RIGHT_OUTER_JOIN);
}

varav_wstring PSSql92Generator::GenerateOuterJoinEscapeSequence(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_OUTER_JOIN_VT))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text(PS_LBRACE_STR);
    AddWordWithSpace(text, PS_OUTERJOINVT_STR);
    // The join goes to ProcessQualifiedJoin directly, so it is not wrapped in the parentheses of
    // GenerateJoinOfType; the ODBC form has the join straight after the opening word. Joins nested
    // in its operands are generated as usual and keep theirs.
    AddWord(text, ProcessQualifiedJoin(in_node->GetChild(0)->GetAsNonTerminalParseNode()));
    AddWord(text, PS_RBRACE_STR);
    return text;
}

varav_wstring PSSql92Generator::ProcessSetFunction(PSNonTerminalParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // The function name is the node's own text, so the wrappers below differ just in the type they
    // check.
    varav_wstring text(in_node->ToString());
    AddWord(text, PS_LPAREN_STR);
    PSParseNode* quantifier = in_node->GetChild(0);
    if (!IsNullNode(quantifier))
    {
        // A quantifier, or the asterisk of COUNT(*).
        const bool isAsterisk = IsIdentifier(quantifier) && (quantifier->ToString() == PS_STAR_STR);
        // The asterisk arrives as an identifier node but has to be written bare, since quoting
        // would turn it into a column name. Either word is followed by a space, giving COUNT(* )
        // or SUM(DISTINCT x).
        AddWordWithSpace(text,
                         isAsterisk ? PS_STAR_STR : KeywordText(quantifier, PS_CHECK_SOURCE_FILE, __LINE__));
    }
    // A node with a single child, which is enough for an asterisk, has no operand to add, so the
    // parenthesis closes right after it.
    if (in_node->GetChildCount() > 1)
    {
        AddWord(text, GetChildText(in_node->GetChild(1)));
    }
    AddWord(text, PS_RPAREN_STR);
    return text;
}

// Ties a wrapper to its node type before the shared code runs. ProcessSetFunction itself does not
// look at the type, so without this check a SUM node passed to GenerateAvg would be written as a
// sum.
varav_wstring PSSql92Generator::GenerateSetFunctionOfType(PSNonTerminalParseNode* in_node, int in_type)
{
    if (!HasType(in_node, static_cast<PSNonTerminalType>(in_type)))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return ProcessSetFunction(in_node);
}

varav_wstring PSSql92Generator::GenerateAvg(PSNonTerminalParseNode* in_node)
{
    return GenerateSetFunctionOfType(in_node, PS_NT_AVG);
}

varav_wstring PSSql92Generator::GenerateCount(PSNonTerminalParseNode* in_node)
{
    return GenerateSetFunctionOfType(in_node, PS_NT_COUNT);
}

varav_wstring PSSql92Generator::GenerateMax(PSNonTerminalParseNode* in_node)
{
    return GenerateSetFunctionOfType(in_node, PS_NT_MAX);
}

varav_wstring PSSql92Generator::GenerateMin(PSNonTerminalParseNode* in_node)
{
    return GenerateSetFunctionOfType(in_node, PS_NT_MIN);
}

varav_wstring PSSql92Generator::GenerateStdDev(PSNonTerminalParseNode* in_node)
{
    return GenerateSetFunctionOfType(in_node, PS_NT_STDDEV);
}

// The population forms have node types of their own: such a node sent to GenerateStdDev fails the
// check there, and the same holds between GenerateVariancePop and GenerateVariance.
varav_wstring PSSql92Generator::GenerateStdDevPop(PSNonTerminalParseNode* in_node)
{
    return GenerateSetFunctionOfType(in_node, PS_NT_STDDEV_POP);
}

varav_wstring PSSql92Generator::GenerateSum(PSNonTerminalParseNode* in_node)
{
    return GenerateSetFunctionOfType(in_node, PS_NT_SUM);
}

varav_wstring PSSql92Generator::GenerateVariance(PSNonTerminalParseNode* in_node)
{
    return GenerateSetFunctionOfType(in_node, PS_NT_VAR);
}

varav_wstring PSSql92Generator::GenerateVariancePop(PSNonTerminalParseNode* in_node)
{
    return GenerateSetFunctionOfType(in_node, PS_NT_VAR_POP);
}

} // namespace SQLEngine
} // namespace Varav
