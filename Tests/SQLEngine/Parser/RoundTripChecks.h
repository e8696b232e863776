// The checks of a parse, write and parse-again round trip, shared by the round-trip tests and the
// generator's fuzz target: the text opens no comment outside literals and delimited names, and
// the second tree is the first, except where a difference is by design (with its reason).
#ifndef VARAV_TESTS_SQLENGINE_PARSER_ROUNDTRIPCHECKS_H
#define VARAV_TESTS_SQLENGINE_PARSER_ROUNDTRIPCHECKS_H

#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSRootParseNode.h"
#include "SQLEngine/Parser/PSSql92Generator.h"
#include "Support/ErrorException.h"

#include "GeneratorTestSupport.h"
#include "ParseTreeComparison.h"

#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace RoundTripChecks
{

using namespace SQLEngine;

// The class is tested first because a flag node carries a non-terminal type as well and must not
// pass for an inner node. The node must not be null.
inline bool IsOfType(PSParseNode* in_node, PSNonTerminalType in_type)
{
    return (PS_DT_NONTERMINAL == in_node->GetDataType()) && (in_type == in_node->GetNonTerminalType());
}

// The operand check in KnownDifference reads child 0 of a node accepted here as the left operand.
inline bool IsSetOperation(PSParseNode* in_node)
{
    return IsOfType(in_node, PS_NT_UNION) || IsOfType(in_node, PS_NT_UNION_ALL) ||
           IsOfType(in_node, PS_NT_EXCEPT) || IsOfType(in_node, PS_NT_EXCEPT_ALL);
}

// Why a query is not written back as the same tree, when that is by design; null otherwise.
inline const char* KnownDifference(PSParseNode* in_root, bool in_limitMode, const std::string& in_problem)
{
    // Looked for at the root only: the first child of a top-level SELECT is a plain SELECT unless
    // the ORDER BY covers a set operation.
    if (IsOfType(in_root, PS_NT_TOP_LEVEL_SELECT_STATEMENT) &&
        !IsOfType(in_root->GetChild(0), PS_NT_SELECT_STATEMENT))
    {
        return "an ORDER BY over a set operation has no writer";
    }
    // This text is put together in RoundTrip from its prefix and the message key, so the two
    // places must change together. The checks that follow look only at the tree and the mode, so a
    // reason from them does not show that a problem occurred.
    if (in_problem == "not written: FeatureNotSupported")
    {
        return "the limit marker would change places with another marker: not written, so that bound values "
               "keep "
               "their markers";
    }
    // Walks the whole tree, since these constructs can sit in a subquery at some depth. When
    // several apply, the one visited first gives the reason.
    std::vector<PSParseNode*> pending{in_root};
    while (!pending.empty())
    {
        PSParseNode* node = pending.back();
        pending.pop_back();
        if (IsOfType(node, PS_NT_GUID_LITERAL))
        {
            return "a GUID literal has no writer";
        }
        if (IsOfType(node, PS_NT_VS_PRED_LIST))
        {
            return "a vendor predicate list has no writer";
        }
        if (IsOfType(node, PS_NT_TABLE_VALUE_LIST))
        {
            return "a VALUES list has no writer";
        }
        // A list with a single table needs no CROSS JOIN, so an {oj} escape alone in it is no
        // obstacle.
        if (IsOfType(node, PS_NT_TABLE_REFERENCE_LIST) && (node->GetChildCount() > 1))
        {
            for (uint32_t index = 0; index < node->GetChildCount(); ++index)
            {
                if (IsOfType(node->GetChild(index), PS_NT_OUTER_JOIN_VT))
                {
                    return "FROM lists are written as chains of CROSS JOIN, and an {oj} escape cannot be an "
                           "operand of "
                           "CROSS JOIN (the driver's own generator keeps the commas)";
                }
            }
        }
        // Child 1 of the left SELECT is its limit, a null node when there is none. An example is a
        // SELECT with LIMIT 5 in parentheses followed by UNION and a second SELECT. Only the left
        // operand is looked at.
        if (in_limitMode && IsSetOperation(node) && IsOfType(node->GetChild(0), PS_NT_SELECT_STATEMENT) &&
            (PS_DT_NULL != node->GetChild(0)->GetChild(1)->GetDataType()))
        {
            return "a left operand of a set operation keeps its LIMIT inside its parentheses, which the "
                   "server reads "
                   "as written but this grammar does not read back";
        }
        for (uint32_t index = 0; index < node->GetChildCount(); ++index)
        {
            pending.push_back(node->GetChild(index));
        }
    }
    return nullptr;
}

// Whether the text opens a comment ("--" or "/*") outside a character literal or a delimited name.
inline bool OpensComment(const std::string& in_text)
{
    // Zero outside quotes, otherwise the character that opened them. Only that same character can
    // close them, so an apostrophe inside a delimited name changes nothing.
    char quote = 0;
    for (size_t index = 0; index < in_text.size(); ++index)
    {
        const char c = in_text[index];
        if (0 != quote)
        {
            if (c == quote)
            {
                // A doubled quote stands for one quote within the text. In 'a''--' the pair is
                // stepped over, the literal runs on to the last quote, and its two dashes are not
                // reported.
                if ((index + 1 < in_text.size()) && (in_text[index + 1] == quote))
                {
                    ++index;
                }
                else
                {
                    quote = 0;
                }
            }
            continue;
        }
        if (('\'' == c) || ('"' == c))
        {
            quote = c;
            continue;
        }
        // The length test comes first, so a text ending in a single dash or slash is not read past
        // its end.
        if ((index + 1 < in_text.size()) &&
            ((('-' == c) && ('-' == in_text[index + 1])) || (('/' == c) && ('*' == in_text[index + 1]))))
        {
            return true;
        }
    }
    return false;
}

// True for a plain SELECT, a top-level SELECT and the four set operations; nodes of other classes
// are turned away before their type is read.
inline bool IsQuery(PSParseNode* in_node)
{
    if (PS_DT_NONTERMINAL != in_node->GetDataType())
    {
        return false;
    }
    switch (in_node->GetNonTerminalType())
    {
    case PS_NT_SELECT_STATEMENT:
    case PS_NT_TOP_LEVEL_SELECT_STATEMENT:
    case PS_NT_UNION:
    case PS_NT_UNION_ALL:
    case PS_NT_EXCEPT:
    case PS_NT_EXCEPT_ALL:
        return true;
    default:
        return false;
    }
}

// The first problem of the statement's round trip in one mode, or "".
inline std::string RoundTrip(const std::string& in_sql, PSRootParseNode* in_first, bool in_limitMode)
{
    PSSql92Generator generator(true, in_limitMode);
    std::string text;
    // The stages run in order and the first failure is returned: writing, looking for a comment,
    // parsing again, comparing. Other exception types pass through to the caller.
    try
    {
        text = generator.GenerateSqlFragment(in_first->GetRootNode()).GetAsUTF8();
    }
    catch (const Support::ErrorException& e)
    {
        return "not written: " + e.GetMessageKeyOrText().GetAsUTF8();
    }
    // Tested before parsing again, so that the report names the comment and not some later error
    // it may lead to.
    if (OpensComment(text))
    {
        return "opens a comment: " + text;
    }
    // Declared outside the try block because the comparison needs the tree, and owned here so that
    // it is freed on each way out. The first tree stays with the caller.
    std::unique_ptr<PSRootParseNode> second;
    try
    {
        second.reset(ParseStatement(text));
    }
    catch (const Support::ErrorException& e)
    {
        return "does not parse again (" + e.GetMessageKeyOrText().GetAsUTF8() + "): " + text;
    }
    // The original statement serves only the report; the comparison is between the two trees.
    const std::string difference = CompareParseTrees(in_first->GetRootNode(), second->GetRootNode());
    return difference.empty() ? difference : difference + "\n  written: " + text + "\n  from: " + in_sql;
}

} // namespace RoundTripChecks
} // namespace Tests
} // namespace Varav

#endif
