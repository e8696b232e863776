/*
 * Turns a parsed SELECT back into SQL text, adjusting the base generator's output where
 * parentheses and quoting matter. RegenerateSelect is the entry point: it parses the text, returns
 * it unchanged if a set operation has an operand with its own limit or order, and otherwise
 * generates from the tree. The constructor first records the parent of the AND and OR nodes below
 * the root, because the generating methods see only the node itself and need the parent to decide
 * on parentheses. The recorded pointers refer into the parse tree, which must therefore outlive
 * the generator.
 */
#include "Vidovev/Core/ZIVuv92Ozurazoro.h"

#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/Parser/PSDataType.h"
#include "SQLEngine/Parser/PSIdentifierParseNode.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSNonTerminalType.h"
#include "SQLEngine/Parser/PSParseNode.h"
#include "SQLEngine/Parser/PSParser.h"
#include "SQLEngine/Parser/PSRootParseNode.h"
#include "SQLEngine/Parser/PSSqlConstants.h"
#include "Support/AutoPtr.h"
#include "Support/NumberConverter.h"

using namespace Varav::SQLEngine;
using namespace Varav::Support;

namespace Varav
{
namespace Vidovev
{

namespace
{

// in_line is the caller's __LINE__, which lets the error tell one failed check from another.
[[noreturn]] void ThrowInvalidArgument(int in_line)
{
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring("ZIVuv92Ozurazoro.cpp"));
    params.push_back(NumberConverter::ConvertToWString(in_line));
    throw SEInvalidArgumentException(varav_wstring("InvalidArgument"), params);
}

// The null test comes first and the data type second, so GetNonTerminalType is asked only of a
// node known to be a nonterminal. Callers may pass any child, null included.
bool IsNonTerminal(PSParseNode* in_node, PSNonTerminalType in_type)
{
    return (nullptr != in_node) && (PS_DT_NONTERMINAL == in_node->GetDataType()) &&
           (in_type == in_node->GetNonTerminalType());
}

// EXCEPT counts as well, so a UNION whose right operand is an EXCEPT keeps the parentheses around
// it.
bool IsSetOperation(PSParseNode* in_node)
{
    return IsNonTerminal(in_node, PS_NT_UNION) || IsNonTerminal(in_node, PS_NT_UNION_ALL) ||
           IsNonTerminal(in_node, PS_NT_EXCEPT) || IsNonTerminal(in_node, PS_NT_EXCEPT_ALL);
}

// An absent clause can show up either as a null pointer or as a node of the null type.
bool IsNullNode(PSParseNode* in_node)
{
    return (nullptr == in_node) || (PS_DT_NULL == in_node->GetDataType());
}

// A SELECT with a row limit, or a query with its own ORDER BY.
bool IsLimitedQuery(PSParseNode* in_node)
{
    if (IsNonTerminal(in_node, PS_NT_SORTED_SELECT_STATEMENT) ||
        IsNonTerminal(in_node, PS_NT_TOP_LEVEL_SELECT_STATEMENT))
    {
        return true;
    }
    // The child count is checked before child 1 is fetched; that child is the limit slot, and a
    // null node there means the SELECT has none.
    return IsNonTerminal(in_node, PS_NT_SELECT_STATEMENT) && (in_node->GetChildCount() > 1) &&
           !IsNullNode(in_node->GetChild(1));
}

// Tells whether the outer pair of parentheses can be removed without changing the meaning. "((a))"
// qualifies; "(a) UNION (b)" does not, because its depth falls to 0 at the third character while
// text still follows.
bool IsWhollyParenthesised(const varav_wstring& in_text)
{
    // The first "(" must close at the very end, not earlier as in "(a) UNION (b)".
    const int length = in_text.GetLength();
    if ((length < 2) || (u'(' != in_text.CodeUnitAt(0)) || (u')' != in_text.CodeUnitAt(length - 1)))
    {
        return false;
    }
    int depth = 0;
    bool quoted = false;
    char16_t quote = 0;
    for (int i = 0; i < length; ++i)
    {
        const char16_t unit = static_cast<char16_t>(in_text.CodeUnitAt(i));
        // Parentheses inside quotes are text and must not change the depth. A doubled quote needs
        // no case of its own: in 'a''b' the second quote ends the literal and the third opens it
        // again at once.
        if (quoted)
        {
            quoted = (unit != quote);
            continue;
        }
        if ((u'\'' == unit) || (u'"' == unit))
        {
            quoted = true;
            quote = unit;
        }
        else if (u'(' == unit)
        {
            ++depth;
        }
        else if ((u')' == unit) && (0 == --depth) && (i + 1 < length))
        {
            return false;
        }
    }
    // An unclosed literal such as "('a)" swallows the last parenthesis, leaves the depth at 1 and
    // so gives false.
    return 0 == depth;
}

} // namespace

ZIVuv92Ozurazoro::ZIVuv92Ozurazoro(PSParseNode* in_node, bool in_flag, bool in_limitMode)
    : PSSql92Generator(in_flag, in_limitMode)
{
    if (nullptr == in_node)
    {
        ThrowInvalidArgument(__LINE__);
    }
    // Comes after the null check, because the walk dereferences the node at once.
    InitParents(in_node);
}

ZIVuv92Ozurazoro::~ZIVuv92Ozurazoro() {}

// Walks the tree depth first and stores parents for AND and OR nodes only. The starting node is
// not stored, so a root that is itself an AND or OR later counts as having no parent and gets its
// parentheses.
void ZIVuv92Ozurazoro::InitParents(PSParseNode* in_node)
{
    const uint32_t count = in_node->GetChildCount();
    for (uint32_t index = 0; index < count; ++index)
    {
        PSParseNode* child = in_node->GetChild(index);
        // A node without children has no operands to group and nothing below it to visit.
        if ((nullptr == child) || (0 == child->GetChildCount()))
        {
            continue;
        }
        if (IsNonTerminal(child, PS_NT_AND) || IsNonTerminal(child, PS_NT_OR))
        {
            m_parents[child] = in_node;
        }
        InitParents(child);
    }
}

// Joins the texts of exactly two operands with the operator between single spaces; any other
// number of children throws. With in_strip set, one outer pair of parentheses is taken off each
// operand, so "(a)" and "(b)" become "a UNION b", while "((a))" keeps its inner pair.
varav_wstring ZIVuv92Ozurazoro::ProcessBinary(PSParseNode* in_node, const varav_wstring& in_operator,
                                              bool in_strip)
{
    if ((nullptr == in_node) || (2 != in_node->GetChildCount()))
    {
        ThrowInvalidArgument(__LINE__);
    }
    varav_wstring left = GetChildText(in_node->GetChild(0));
    varav_wstring right = GetChildText(in_node->GetChild(1));
    if (in_strip)
    {
        for (varav_wstring* part : {&left, &right})
        {
            // Trimming has to come first: the test for parentheses looks at the very first and
            // last characters.
            part->Trim();
            if (IsWhollyParenthesised(*part))
            {
                *part = part->Substr(1, part->GetLength() - 2);
            }
        }
    }
    varav_wstring text(left);
    text += PS_SPACE_STR;
    text += in_operator;
    text += PS_SPACE_STR;
    text += right;
    return text;
}

// Puts a space on both sides of each comma, so two tables come out as "T1 , T2"; a single table
// has no separator.
varav_wstring ZIVuv92Ozurazoro::GenerateTableRefList(PSNonTerminalParseNode* in_node)
{
    if (!IsNonTerminal(in_node, PS_NT_TABLE_REFERENCE_LIST))
    {
        ThrowInvalidArgument(__LINE__);
    }
    varav_wstring text;
    const uint32_t count = in_node->GetChildCount();
    for (uint32_t index = 0; index < count; ++index)
    {
        if (0 != index)
        {
            text += PS_SPACE_STR;
            text += PS_COMMA_STR;
            text += PS_SPACE_STR;
        }
        text += GetChildText(in_node->GetChild(index));
    }
    return text;
}

varav_wstring ZIVuv92Ozurazoro::GenerateAnd(PSNonTerminalParseNode* in_node)
{
    if (!IsNonTerminal(in_node, PS_NT_AND))
    {
        ThrowInvalidArgument(__LINE__);
    }
    const varav_wstring text = ProcessBinary(in_node, PS_AND_STR, false);
    const auto parent = m_parents.find(in_node);
    // AND binds tighter than OR, so below either of them the text can stand bare: a OR (b AND c)
    // comes out as "(a OR b AND c)". Below any other parent, or without a recorded one, it is
    // wrapped.
    if ((m_parents.end() != parent) &&
        (IsNonTerminal(parent->second, PS_NT_AND) || IsNonTerminal(parent->second, PS_NT_OR)))
    {
        return text;
    }
    return PS_LPAREN_STR + text + PS_RPAREN_STR;
}

varav_wstring ZIVuv92Ozurazoro::GenerateOr(PSNonTerminalParseNode* in_node)
{
    if (!IsNonTerminal(in_node, PS_NT_OR))
    {
        ThrowInvalidArgument(__LINE__);
    }
    const varav_wstring text = ProcessBinary(in_node, PS_OR_STR, false);
    const auto parent = m_parents.find(in_node);
    // Only an OR parent allows bare text. Under AND the parentheses must stay, or "(a OR b) AND c"
    // would turn into "a OR b AND c", which groups differently.
    if ((m_parents.end() != parent) && IsNonTerminal(parent->second, PS_NT_OR))
    {
        return text;
    }
    return PS_LPAREN_STR + text + PS_RPAREN_STR;
}

// Written as a comma join in parentheses, "(A , B)", so that it stays one unit inside a larger
// table list.
varav_wstring ZIVuv92Ozurazoro::GenerateCrossJoin(PSNonTerminalParseNode* in_node)
{
    if (!IsNonTerminal(in_node, PS_NT_CROSS_JOIN))
    {
        ThrowInvalidArgument(__LINE__);
    }
    return PS_LPAREN_STR + ProcessBinary(in_node, PS_COMMA_STR, false) + PS_RPAREN_STR;
}

varav_wstring ZIVuv92Ozurazoro::GenerateSetOperation(PSNonTerminalParseNode* in_node, int in_type,
                                                     const varav_wstring& in_operator)
{
    if (!IsNonTerminal(in_node, static_cast<PSNonTerminalType>(in_type)))
    {
        ThrowInvalidArgument(__LINE__);
    }
    // Set operations group from the left: a right operand that is itself a set operation keeps
    // its parentheses, or "a UNION ALL (b UNION c)" would come back as "(a UNION ALL b) UNION c".
    PSParseNode* right = (2 == in_node->GetChildCount()) ? in_node->GetChild(1) : nullptr;
    // A node without two children also lands here, since right is then null, and ProcessBinary
    // reports it by throwing.
    if (!IsSetOperation(right))
    {
        return ProcessBinary(in_node, in_operator, true);
    }
    varav_wstring left = GetChildText(in_node->GetChild(0));
    left.Trim();
    // The left operand may lose its outer parentheses even when it is a set operation, because
    // grouping from the left gives the same result without them.
    if (IsWhollyParenthesised(left))
    {
        left = left.Substr(1, left.GetLength() - 2);
    }
    return left + PS_SPACE_STR + in_operator + PS_SPACE_STR + PS_LPAREN_STR + GetChildText(right) +
           PS_RPAREN_STR;
}

varav_wstring ZIVuv92Ozurazoro::GenerateUnion(PSNonTerminalParseNode* in_node)
{
    return GenerateSetOperation(in_node, PS_NT_UNION, PS_UNION_STR);
}

varav_wstring ZIVuv92Ozurazoro::GenerateUnionAll(PSNonTerminalParseNode* in_node)
{
    return GenerateSetOperation(in_node, PS_NT_UNION_ALL, PS_UNIONALL_STR);
}

varav_wstring ZIVuv92Ozurazoro::GenerateIdentifier(PSIdentifierParseNode* in_node)
{
    if (nullptr == in_node)
    {
        ThrowInvalidArgument(__LINE__);
    }
    // An unquoted name must not gain quotes, which would make it case-sensitive.
    if (!in_node->IsQuoted())
    {
        return in_node->ToString();
    }
    varav_wstring name(in_node->ToString());
    // A quote inside the name is doubled before the outer pair is added: a"b becomes "a""b". Doing
    // it afterwards would double the outer quotes too.
    name.Replace(PS_DOUBLEQUOTE_STR, PS_TWO_DOUBLEQUOTES_STR);
    return PS_DOUBLEQUOTE_STR + name + PS_DOUBLEQUOTE_STR;
}

// Searches the whole tree, not just the top, for a set operation with a limited or ordered query
// as a direct operand. GenerateSetOperation strips operand parentheses, and without them such a
// limit or order would apply to the combined result.
bool ZIVuv92Ozurazoro::HasLimitedSetOperand(PSParseNode* in_node)
{
    if (nullptr == in_node)
    {
        return false;
    }
    const bool setOperation = IsSetOperation(in_node);
    const uint32_t count = in_node->GetChildCount();
    for (uint32_t index = 0; index < count; ++index)
    {
        PSParseNode* child = in_node->GetChild(index);
        if ((setOperation && IsLimitedQuery(child)) || HasLimitedSetOperand(child))
        {
            return true;
        }
    }
    return false;
}

// Parser and generator errors are passed on to the caller; ToNativeSQL handles them by keeping the
// statement as it was.
varav_wstring ZIVuv92Ozurazoro::RegenerateSelect(DSI::IConnection* in_connection,
                                                 const varav_wstring& in_select)
{
    AutoPtr<PSRootParseNode> tree(PSParser::Parse(in_connection, in_select, false));
    PSParseNode* root = tree->GetRootNode();
    if (HasLimitedSetOperand(root))
    {
        return in_select;
    }
    // Declared after tree and so destroyed before it, which keeps the node pointers in m_parents
    // valid for the generator's whole life.
    ZIVuv92Ozurazoro generator(root, true, true);
    return generator.GenerateSqlFragment(root);
}

} // namespace Vidovev
} // namespace Varav
