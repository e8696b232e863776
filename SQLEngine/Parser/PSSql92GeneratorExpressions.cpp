// The operators, names, references, lists and CASE of PSSql92Generator: the text of each
// construct from the texts of its operands.
#include "SQLEngine/Parser/PSSql92Generator.h"

#include "SQLEngine/Parser/PSIdentifierParseNode.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSParseTreeSqlVisitor.h"
#include "SQLEngine/Parser/PSSqlConstants.h"
#include "SQLEngine/Parser/PSSqlGeneratorSyntax.h"

// Turns operator, name, list and CASE nodes of a parse tree into SQL text from the bottom up: a
// method checks its node, fetches the texts of the children through GetChildText and joins them
// with keywords and punctuation. Thin methods choose the node type, the operator and whether to
// enclose, while GenerateBinaryOperator, ProcessList and ProcessQualifiedName build the string. An
// enclosed construct writes its own parentheses, so a parent can embed its text unchanged. The
// methods keep no state between calls, and a node of the wrong type or shape ends in an exception,
// not in partial text. PS_CHECK_SOURCE_FILE is defined ahead of the include of
// PSGeneratorChecks.h.
#define PS_CHECK_SOURCE_FILE "PSSql92GeneratorExpressions.cpp"
#include "PSGeneratorChecks.h"
#include "PSSql92GeneratorHelpers.h"

namespace Varav
{
namespace SQLEngine
{

using Support::varav_wstring;
using namespace Sql92GeneratorHelpers;

namespace
{

// Gate for ProcessList: the node types whose children may be joined with commas. A new
// comma-separated list type has to be added here, or ProcessList throws for it.
// PS_NT_TABLE_REFERENCE_LIST is absent, as GenerateTableRefList joins its children with
// PS_CROSSJOIN_STR, and so are the WHEN clause lists, whose clauses follow each other without
// commas.
bool IsListType(PSNonTerminalType in_type)
{
    switch (in_type)
    {
    case PS_NT_SELECT_LIST:
    case PS_NT_VALUE_LIST:
    case PS_NT_ROW_VALUE_LIST:
    case PS_NT_PARAMETER_LIST:
    case PS_NT_GROUPBY_EXPRESSION_LIST:
    case PS_NT_SORT_SPECIFICATION_LIST:
    case PS_NT_COALESCE_LIST:
    case PS_NT_COLUMN_NAME_LIST:
        return true;
    default:
        return false;
    }
}

} // namespace

// Comparisons, boolean connectives, set operations and arithmetic.

varav_wstring PSSql92Generator::ProcessUnary(PSParseNode* in_node, const varav_wstring& in_operator)
{
    // Exactly one child is required, so a node with an extra operand fails here instead of losing
    // it in the text. The result is operator, space, operand, as in NOT x. The signs do not come
    // this way: GenerateUnaryPlus and GenerateUnaryMinus put theirs directly against the operand.
    if ((nullptr == in_node) || (1 != in_node->GetChildCount()))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    const varav_wstring operand = GetChildText(in_node->GetChild(0));
    varav_wstring text;
    AddWordWithSpace(text, in_operator);
    AddWord(text, operand);
    return text;
}

// Writes left operand, operator and right operand with a space on both sides of the operator, and
// leaves parentheses to the caller. The spaces matter for more than looks: a minus node over a and
// -b gives a - -b, where two signs without a space would start a comment.
varav_wstring PSSql92Generator::ProcessBinary(PSParseNode* in_node, const varav_wstring& in_operator)
{
    // The count must be exactly 2; a node with three operands is refused rather than cut down to
    // the first two.
    if ((nullptr == in_node) || (2 != in_node->GetChildCount()))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    const varav_wstring left = GetChildText(in_node->GetChild(0));
    varav_wstring text;
    AddWordWithSpace(text, left);
    AddWordWithSpace(text, in_operator);
    AddWord(text, GetChildText(in_node->GetChild(1)));
    return text;
}

// Common path of the two-operand constructs. The type check keeps a node that reached the wrong
// method from being written with another operator; ProcessBinary then builds the text. With
// in_enclose the grouping of the tree is fixed in the text itself: a product over the sum of 2 and
// 3 and the number 4 becomes ((2 + 3) * 4), which is 20, while 2 + 3 * 4 is 14. in_type travels as
// an int and must hold a PSNonTerminalType value, since it is cast back to that type.
varav_wstring PSSql92Generator::GenerateBinaryOperator(PSNonTerminalParseNode* in_node, int in_type,
                                                       const varav_wstring& in_operator, bool in_enclose)
{
    if (!HasType(in_node, static_cast<PSNonTerminalType>(in_type)))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    if (!in_enclose)
    {
        return ProcessBinary(in_node, in_operator);
    }
    varav_wstring text(PS_LPAREN_STR);
    AddWord(text, ProcessBinary(in_node, in_operator));
    AddWord(text, PS_RPAREN_STR);
    return text;
}

// The comparisons are written without parentheses. NOT, AND and OR bind looser than a comparison
// and enclose their own text, so two comparisons below an AND node give (a = b AND c = d) and
// still read as intended.
varav_wstring PSSql92Generator::GenerateEqualsOp(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_EQUALS_OP, PS_EQUALS_STR, false);
}

varav_wstring PSSql92Generator::GenerateNotEqualsOp(PSNonTerminalParseNode* in_node)
{
    // The standard form: servers at a standard conformance level refuse "!=".
    return GenerateBinaryOperator(in_node, PS_NT_NOT_EQUALS_OP, PS_SQL92_NOTEQUALS_STR, false);
}

varav_wstring PSSql92Generator::GenerateGreaterThanOp(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_GREATER_THAN_OP, PS_GREATERTHAN_STR, false);
}

varav_wstring PSSql92Generator::GenerateGreaterThanOrEqualsOp(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_GREATER_THAN_OR_EQUALS_OP, PS_GREATERTHANOREQUALS_STR,
                                  false);
}

varav_wstring PSSql92Generator::GenerateLessThanOp(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_LESS_THAN_OP, PS_LESSTHAN_STR, false);
}

varav_wstring PSSql92Generator::GenerateLessThanOrEqualsOp(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_LESS_THAN_OR_EQUALS_OP, PS_LESSTHANOREQUALS_STR, false);
}

// Has one operand and so uses ProcessUnary, but keeps the same order: type check first, then the
// text in parentheses. These mark where the negation ends once the result becomes an operand
// itself, as in ((NOT a) AND b).
varav_wstring PSSql92Generator::GenerateNot(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_NOT))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text(PS_LPAREN_STR);
    AddWord(text, ProcessUnary(in_node, PS_NOT_STR));
    AddWord(text, PS_RPAREN_STR);
    return text;
}

// The parentheses keep the conjunction together below NOT: (NOT (a AND b)) would otherwise negate
// a alone. GenerateBetweenPredicate also meets a PS_NT_AND node, as the pair of its bounds, and
// writes that pair itself because the parentheses added here would not fit there.
varav_wstring PSSql92Generator::GenerateAnd(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_AND, PS_AND_STR, true);
}

// Needs the parentheses because AND binds tighter than OR: an OR node below an AND node gives ((a
// OR b) AND c), which without the inner pair would be read as a OR (b AND c).
varav_wstring PSSql92Generator::GenerateOr(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_OR, PS_OR_STR, true);
}

// Enclosed, so that a cross join nested in another join stays one operand of it. The cross joins
// that stand for a table reference list are written flat by GenerateTableRefList instead.
varav_wstring PSSql92Generator::GenerateCrossJoin(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_CROSS_JOIN, PS_CROSSJOIN_STR, true);
}

varav_wstring PSSql92Generator::GenerateExcept(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_EXCEPT, PS_EXCEPT_STR, false);
}

varav_wstring PSSql92Generator::GenerateExceptAll(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_EXCEPT_ALL, PS_EXCEPTALL_STR, false);
}

// Enclosed, since grouping decides the rows once UNION and UNION ALL are mixed. If a, b and c each
// hold the same single row, (a UNION (b UNION ALL c)) yields one row, but ((a UNION b) UNION ALL
// c) yields two.
varav_wstring PSSql92Generator::GenerateUnion(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_UNION, PS_UNION_STR, true);
}

varav_wstring PSSql92Generator::GenerateUnionAll(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_UNION_ALL, PS_UNIONALL_STR, true);
}

// Subtraction is not associative, so the grouping must survive: 10 minus the node for 4 minus 3
// gives (10 - (4 - 3)), which is 9. Read from the left without the inner pair it would be 3.
varav_wstring PSSql92Generator::GenerateBinaryMinus(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_BINARY_MINUS_SIGN, PS_MINUS_STR, true);
}

// The parentheses protect the sum below operators that bind tighter. GenerateUnaryMinus, for one,
// relies on them: over this node it gives -(a + b), where a bare sum would have only a negated.
varav_wstring PSSql92Generator::GenerateBinaryPlus(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_BINARY_PLUS_SIGN, PS_PLUS_STR, true);
}

varav_wstring PSSql92Generator::GenerateConcat(PSNonTerminalParseNode* in_node)
{
    // "||" and not "+", which a server would run as an addition; enclosed like addition, so that
    // no server precedence can regroup it.
    return GenerateBinaryOperator(in_node, PS_NT_CONCAT_SIGN, PS_SQL92_CONCAT_STR, true);
}

// Enclosed for the same reason as subtraction: 8 / (4 / 2) is 4, while 8 / 4 / 2 is 1.
varav_wstring PSSql92Generator::GenerateDivision(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_DIVISION_SIGN, PS_DIVIDE_STR, true);
}

// Multiplication and division share one precedence level, so a product used as a divisor needs its
// parentheses: 8 / (4 * 2) is 1, while 8 / 4 * 2 is 4.
varav_wstring PSSql92Generator::GenerateMultiplication(PSNonTerminalParseNode* in_node)
{
    return GenerateBinaryOperator(in_node, PS_NT_MULTIPLICATION_SIGN, PS_MULTIPLY_STR, true);
}

varav_wstring PSSql92Generator::GenerateUnaryPlus(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_UNARY_PLUS_SIGN))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // The sign is joined to the operand without the test that GenerateUnaryMinus makes, as two
    // adjacent plus signs do not open a comment in SQL.
    varav_wstring text(PS_PLUS_STR);
    AddWord(text, GetChildText(in_node->GetChild(0)));
    return text;
}

varav_wstring PSSql92Generator::GenerateUnaryMinus(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_UNARY_MINUS_SIGN))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // The operand is generated first because its first character decides the form. An operand 5
    // gives -5, a negated 5 gives -(-5), and one more level gives -(-(-5)). An enclosed sum or
    // product starts with a parenthesis, so it gets no second pair.
    const varav_wstring operand = GetChildText(in_node->GetChild(0));
    varav_wstring text(PS_MINUS_STR);
    // Two adjacent minus signs would open a comment on the server and drop the rest of the line.
    // Parentheses (not a space, since "- -x" reads back as x) keep the sign on its operand.
    if (operand.StartsWith(PS_MINUS_STR))
    {
        AddWord(text, PS_LPAREN_STR);
        AddWord(text, operand);
        AddWord(text, PS_RPAREN_STR);
        return text;
    }
    AddWord(text, operand);
    return text;
}

// Names, references and lists.

varav_wstring PSSql92Generator::GenerateIdentifier(PSIdentifierParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // The name is written as a delimited identifier even where it would be valid bare. A reserved
    // word, a space or mixed case therefore needs no special treatment, and the server receives
    // the spelling held by the node.
    varav_wstring name(in_node->ToString());
    // Inner quotes are doubled before the outer pair is added; in the other order the delimiters
    // would be doubled as well. The name a"b becomes "a""b". Left single, the inner quote would
    // end the identifier early and the rest of the name would be read as SQL.
    name.Replace(PS_DOUBLEQUOTE_STR, PS_TWO_DOUBLEQUOTES_STR);
    varav_wstring text(PS_DOUBLEQUOTE_STR);
    AddWord(text, name);
    AddWord(text, PS_DOUBLEQUOTE_STR);
    return text;
}

// Leaves a regular name bare, unlike GenerateIdentifier. SQL folds the case of a regular
// identifier but not of a delimited one, so quoting a function name could keep the server from
// finding it. A name that is not regular is quoted, with the same doubling of inner quotes.
varav_wstring PSSql92Generator::FormatFunctionName(const varav_wstring& in_name)
{
    if (IsRegularIdentifier(in_name))
    {
        return in_name;
    }
    varav_wstring name(in_name);
    name.Replace(PS_DOUBLEQUOTE_STR, PS_TWO_DOUBLEQUOTES_STR);
    varav_wstring text(PS_DOUBLEQUOTE_STR);
    text += name;
    text += PS_DOUBLEQUOTE_STR;
    return text;
}

// Builds the dotted name of a table or procedure. Child 0 is a qualifier holding catalog and
// schema, or a null node when the name stands alone; child 1 is the name and is mandatory. The
// parts are quoted one by one, since quotes around the joined text would make the periods part of
// a single name. With c, s and t the result is "c"."s"."t", with s and t alone "s"."t".
varav_wstring PSSql92Generator::ProcessQualifiedName(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_TABLE_NAME) && !HasType(in_node, PS_NT_PROCEDURE_NAME))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text;
    PSParseNode* qualifier = in_node->GetChild(0);
    if (!IsNullNode(qualifier))
    {
        PSParseNode* catalog = qualifier->GetChild(0);
        if (!IsNullNode(catalog))
        {
            // The static_cast below does no check of its own, so the kind of node must be tested
            // before it. The schema and the name are handled the same way.
            if (!IsIdentifier(catalog))
            {
                PS_THROW_INVALID_ARGUMENT();
            }
            AddWordWithPeriod(text, GenerateIdentifier(static_cast<PSIdentifierParseNode*>(catalog)));
        }
        PSParseNode* schema = qualifier->GetChild(1);
        if (!IsNullNode(schema))
        {
            if (!IsIdentifier(schema))
            {
                PS_THROW_INVALID_ARGUMENT();
            }
            AddWordWithPeriod(text, GenerateIdentifier(static_cast<PSIdentifierParseNode*>(schema)));
        }
        else if (0 != text.GetLength())
        {
            // A catalog without a schema keeps the place of the schema, giving "c".."t". Without
            // the second period the text would be "c"."t" and c would be taken for a schema. When
            // the catalog is missing too, text is still empty and no period is written.
            AddWord(text, PS_PERIOD_STR);
        }
    }
    PSParseNode* name = in_node->GetChild(1);
    if (!IsIdentifier(name))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    AddWord(text, GenerateIdentifier(static_cast<PSIdentifierParseNode*>(name)));
    return text;
}

varav_wstring PSSql92Generator::GenerateTableName(PSNonTerminalParseNode* in_node)
{
    // ProcessQualifiedName accepts table and procedure names alike, so the narrower check has to
    // be made here.
    if (!HasType(in_node, PS_NT_TABLE_NAME))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return ProcessQualifiedName(in_node);
}

varav_wstring PSSql92Generator::GenerateProcedureName(PSNonTerminalParseNode* in_node)
{
    // GenerateProcedureCall calls this method directly with the node it takes from the call, so
    // this check is what stops a table name in that place.
    if (!HasType(in_node, PS_NT_PROCEDURE_NAME))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return ProcessQualifiedName(in_node);
}

varav_wstring PSSql92Generator::GenerateDerivedColumn(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_DERIVED_COLUMN))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text = GetChildText(in_node->GetChild(0));
    // A null node stands for a missing alias, and the expression is then returned alone. With an
    // alias x the text continues as AS "x"; the alias has to be an identifier node, because it is
    // cast and quoted as one.
    PSParseNode* alias = in_node->GetChild(1);
    if (!IsNullNode(alias))
    {
        if (!IsIdentifier(alias))
        {
            PS_THROW_INVALID_ARGUMENT();
        }
        AddWord(text, PS_SPACE_STR);
        AddWordWithSpace(text, PS_AS_STR);
        AddWord(text, GenerateIdentifier(static_cast<PSIdentifierParseNode*>(alias)));
    }
    return text;
}

varav_wstring PSSql92Generator::GenerateColumnReference(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_COLUMN_REFERENCE))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text;
    // Children 0 to 2 are the qualifiers catalog, schema and table. A part missing at the front
    // writes nothing, since text is still empty; one missing after a written part leaves a bare
    // period. For catalog c, no schema, table t and column a, text grows from "c". to "c".. to
    // "c".."t". and ends as "c".."t"."a".
    for (uint32_t position = 0; position < 3; ++position)
    {
        PSParseNode* part = in_node->GetChild(position);
        if (IsNullNode(part))
        {
            // Catalog without schema, or schema without table: keep the empty place.
            if ((0 != position) && (0 != text.GetLength()))
            {
                AddWord(text, PS_PERIOD_STR);
            }
        }
        else if (IsIdentifier(part))
        {
            AddWordWithPeriod(text, GenerateIdentifier(static_cast<PSIdentifierParseNode*>(part)));
        }
        else
        {
            PS_THROW_INVALID_ARGUMENT();
        }
    }
    PSParseNode* column = in_node->GetChild(3);
    // The last part is a column name or the star flag, giving "t"."a" or "t".*. The star has to
    // come as a flag: an identifier node goes through GenerateIdentifier, and quoted as "*" it
    // would mean a column of that name.
    if (IsIdentifier(column))
    {
        AddWord(text, GenerateIdentifier(static_cast<PSIdentifierParseNode*>(column)));
    }
    else if ((PS_DT_FLAG == column->GetDataType()) && (PS_FLAG_STAR == column->GetFlagValue()))
    {
        AddWord(text, PS_STAR_STR);
    }
    else
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return text;
}

varav_wstring PSSql92Generator::GenerateTableReference(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_TABLE_REFERENCE))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text = GetChildText(in_node->GetChild(0));
    PSParseNode* correlation = in_node->GetChild(1);
    // Without a correlation name the reference ends here and child 2 is not read; SQL-92 allows a
    // column list only after a correlation name.
    if (IsNullNode(correlation))
    {
        return text;
    }
    if (!IsIdentifier(correlation))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    AddWord(text, PS_SPACE_STR);
    AddWordWithSpace(text, PS_AS_STR);
    AddWord(text, GenerateIdentifier(static_cast<PSIdentifierParseNode*>(correlation)));
    PSParseNode* columns = in_node->GetChild(2);
    if (!IsNullNode(columns))
    {
        // The column list follows the quoted correlation name without a space. ProcessList writes
        // no parentheses, so they are added here, and it refuses a node that is not one of its
        // list types.
        AddWord(text, PS_LPAREN_STR);
        AddWord(text, ProcessList(columns->GetAsNonTerminalParseNode()));
        AddWord(text, PS_RPAREN_STR);
    }
    return text;
}

varav_wstring PSSql92Generator::GenerateTableRefList(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_TABLE_REFERENCE_LIST))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // A list of table references means their cross product and is written as such, without commas:
    // three entries give a CROSS JOIN b CROSS JOIN c. The flat form is enough, as the grouping of
    // cross joins does not change which rows result.
    varav_wstring text;
    const uint32_t count = in_node->GetChildCount();
    for (uint32_t index = 0; index < count; ++index)
    {
        if (0 != index)
        {
            AddWordWithSpace(text, PS_CROSSJOIN_STR);
        }
        AddWord(text, GetChildText(in_node->GetChild(index)));
        // The space is written only when another entry follows. It separates the entry from the
        // join words of the next round and leaves no trailing blank after the last one.
        if (index + 1 < count)
        {
            AddWord(text, PS_SPACE_STR);
        }
    }
    return text;
}

// Joins the texts of the children with a comma and a space. Parentheses are left to the caller,
// because a select list has none while a value list needs them. Three children give a, b, c; an
// empty list gives empty text.
varav_wstring PSSql92Generator::ProcessList(PSNonTerminalParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // The type test keeps an operator or CASE node, whose children have fixed roles, from being
    // written as a comma list.
    if (!IsListType(in_node->GetNonTerminalType()))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text;
    const uint32_t count = in_node->GetChildCount();
    for (uint32_t index = 0; index < count; ++index)
    {
        AddWord(text, GetChildText(in_node->GetChild(index)));
        if (index + 1 < count)
        {
            AddWordWithSpace(text, PS_COMMA_STR);
        }
    }
    return text;
}

varav_wstring PSSql92Generator::GenerateSelectList(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_SELECT_LIST))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return ProcessList(in_node);
}

varav_wstring PSSql92Generator::GenerateValueList(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_VALUE_LIST))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // The parentheses are part of this text, which lets GenerateInPredicate place it after
    // PS_IN_STR without adding its own.
    varav_wstring text(PS_LPAREN_STR);
    AddWord(text, ProcessList(in_node));
    AddWord(text, PS_RPAREN_STR);
    return text;
}

// Returns the arguments without parentheses, which GenerateScalarFn puts around them. The type is
// left to ProcessList, so the list types it knows are accepted here alike.
varav_wstring PSSql92Generator::GenerateParameterList(PSNonTerminalParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return ProcessList(in_node);
}

// The result holds the expressions alone: neither this method nor ProcessList writes a keyword in
// front, so the caller has to. The same goes for GenerateSortSpecificationList.
varav_wstring PSSql92Generator::GenerateGroupingColumnList(PSNonTerminalParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return ProcessList(in_node);
}

varav_wstring PSSql92Generator::GenerateSortSpecificationList(PSNonTerminalParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    return ProcessList(in_node);
}

varav_wstring PSSql92Generator::GenerateProcedureParamList(PSNonTerminalParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // An empty list still gives (), in contrast to a null parameter node, for which
    // GenerateProcedureCall leaves the parentheses out.
    varav_wstring text(PS_LPAREN_STR);
    AddWord(text, ProcessList(in_node));
    AddWord(text, PS_RPAREN_STR);
    return text;
}

varav_wstring PSSql92Generator::GenerateRowValueConstructor(PSNonTerminalParseNode* in_node)
{
    if (nullptr == in_node)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // A single value stays bare, so an ordinary scalar operand passes through unchanged; two
    // values give (a, b). An empty list takes this branch too and gives empty text.
    if (in_node->GetChildCount() <= 1)
    {
        return ProcessList(in_node);
    }
    varav_wstring text(PS_LPAREN_STR);
    AddWord(text, ProcessList(in_node));
    AddWord(text, PS_RPAREN_STR);
    return text;
}

varav_wstring PSSql92Generator::GenerateCoalesce(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_COALESCE))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // The arguments sit one level down, in a list node of their own. Its type is checked here
    // because ProcessList would also take other lists, such as a select list.
    PSNonTerminalParseNode* arguments = in_node->GetChild(0)->GetAsNonTerminalParseNode();
    if (!HasType(arguments, PS_NT_COALESCE_LIST))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text(PS_COALESCE_STR);
    AddWord(text, PS_LPAREN_STR);
    AddWord(text, ProcessList(arguments));
    AddWord(text, PS_RPAREN_STR);
    return text;
}

// CASE.

// The WHEN clauses, the optional ELSE and END, shared by both forms of CASE.
#define PS_GENERATE_CASE_BODY(text, whenList, elsePart, listType, clauseType)                                \
    do                                                                                                       \
    {                                                                                                        \
        if (!IsNonTerminalOfType(whenList, listType) || (0 == whenList->GetChildCount()))                    \
        {                                                                                                    \
            PS_THROW_INVALID_ARGUMENT();                                                                     \
        }                                                                                                    \
        const uint32_t clauseCount = whenList->GetChildCount();                                              \
        for (uint32_t index = 0; index < clauseCount; ++index)                                               \
        {                                                                                                    \
            PSParseNode* clause = whenList->GetChild(index);                                                 \
            if (!IsNonTerminalOfType(clause, clauseType))                                                    \
            {                                                                                                \
                PS_THROW_INVALID_ARGUMENT();                                                                 \
            }                                                                                                \
            AddWordWithSpace(text, PS_WHEN_STR);                                                             \
            AddWordWithSpace(text, GetChildText(clause->GetChild(0)));                                       \
            AddWordWithSpace(text, PS_THEN_STR);                                                             \
            AddWordWithSpace(text, GetChildText(clause->GetChild(1)));                                       \
        }                                                                                                    \
        if (nullptr == elsePart)                                                                             \
        {                                                                                                    \
            PS_THROW_INVALID_ARGUMENT();                                                                     \
        }                                                                                                    \
        if (!IsNullNode(elsePart))                                                                           \
        {                                                                                                    \
            if (!IsNonTerminalOfType(elsePart, PS_NT_ELSE_CLAUSE))                                           \
            {                                                                                                \
                PS_THROW_INVALID_ARGUMENT();                                                                 \
            }                                                                                                \
            AddWordWithSpace(text, PS_ELSE_STR);                                                             \
            AddWordWithSpace(text, GetChildText(elsePart->GetChild(0)));                                     \
        }                                                                                                    \
        AddWord(text, PS_END_STR);                                                                           \
    } while (false)

varav_wstring PSSql92Generator::GenerateSimpleCase(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_SIMPLE_CASE))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text;
    AddWordWithSpace(text, PS_CASE_STR);
    AddWordWithSpace(text, GetChildText(in_node->GetChild(0)));
    PSParseNode* whenList = in_node->GetChild(1);
    // A node too short to have an ELSE child yields nullptr, which the shared body refuses; a
    // missing ELSE must be present as a null node. The count is tested first so that GetChild is
    // not asked for a child beyond the end.
    PSParseNode* elsePart = (in_node->GetChildCount() > 2) ? in_node->GetChild(2) : nullptr;
    // The body refuses an empty WHEN list, as CASE needs at least one branch, and the clause type
    // given here keeps searched clauses out of a simple CASE. Each piece before END brings its own
    // trailing space, giving CASE x WHEN 1 THEN 2 ELSE 3 END. The macro evaluates its arguments
    // repeatedly, so pass it plain variables and constants.
    PS_GENERATE_CASE_BODY(text, whenList, elsePart, PS_NT_SIMPLE_WHEN_CLAUSE_LIST, PS_NT_SIMPLE_WHEN_CLAUSE);
    return text;
}

varav_wstring PSSql92Generator::GenerateSearchedCase(PSNonTerminalParseNode* in_node)
{
    if (!HasType(in_node, PS_NT_SEARCHED_CASE))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    varav_wstring text;
    AddWordWithSpace(text, PS_CASE_STR);
    // A searched CASE has no operand, so the WHEN list and the ELSE part sit one place earlier
    // than in GenerateSimpleCase, at children 0 and 1.
    PSParseNode* whenList = in_node->GetChild(0);
    PSParseNode* elsePart = (in_node->GetChildCount() > 1) ? in_node->GetChild(1) : nullptr;
    // Each WHEN holds a whole condition here, as in CASE WHEN a = 1 THEN 2 END. When the ELSE part
    // is a null node the text goes straight to END, and SQL yields NULL if no branch matches.
    PS_GENERATE_CASE_BODY(text, whenList, elsePart, PS_NT_SEARCHED_WHEN_CLAUSE_LIST,
                          PS_NT_SEARCHED_WHEN_CLAUSE);
    return text;
}

#undef PS_GENERATE_CASE_BODY
} // namespace SQLEngine
} // namespace Varav
