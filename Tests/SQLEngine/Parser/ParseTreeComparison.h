// Compares two parse trees node by node (classes, kinds, flags, literal kinds, texts, precisions,
// parameter numbers), without recursion. Identifiers are compared by text only: the SQL-92
// generator writes every name delimited. A FROM list written with commas and the same list as
// a chain of CROSS JOINs, which is how the generator writes it, count as equal.
#ifndef VARAV_TESTS_SQLENGINE_PARSETREECOMPARISON_H
#define VARAV_TESTS_SQLENGINE_PARSETREECOMPARISON_H

#include "SQLEngine/Parser/PSIntervalDataTypeParseNode.h"
#include "SQLEngine/Parser/PSIntervalLiteralParseNode.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSParameterParseNode.h"

#include <string>
#include <utility>
#include <vector>

namespace Varav
{
namespace Tests
{

// The description of the first difference, or "" when the trees are the same.
inline std::string CompareParseTrees(SQLEngine::PSParseNode* in_expected, SQLEngine::PSParseNode* in_actual)
{
    using namespace SQLEngine;
    // One comparison still to do. The path lists child positions from the root, so root/1/0 is the
    // first child of the root's second child.
    struct Pair
    {
        PSParseNode* m_expected;
        PSParseNode* m_actual;
        std::string m_path;
    };
    auto text = [](PSParseNode* in_node) { return in_node->ToString().GetAsUTF8(); };
    auto describe = [](PSParseNode* in_node) { return in_node->GetLogString().GetAsUTF8(); };

    // Work still to do, kept on the heap in place of recursion, so the depth of the trees does not
    // use up the call stack.
    std::vector<Pair> pending{{in_expected, in_actual, "root"}};
    while (!pending.empty())
    {
        Pair pair = pending.back();
        pending.pop_back();
        PSParseNode* e = pair.m_expected;
        PSParseNode* a = pair.m_actual;
        // Two null pointers count as equal and one alone is a difference. This has to come before
        // the description below, which calls methods on both nodes.
        if ((nullptr == e) || (nullptr == a))
        {
            if (e != a)
            {
                return pair.m_path + ": one node is missing";
            }
            continue;
        }
        const std::string where = pair.m_path + " (" + describe(e) + " / " + describe(a) + ")";
        // The switch below looks only at the class of the expected node and casts both nodes to
        // it, so unequal classes must be turned away here first.
        if (e->GetDataType() != a->GetDataType())
        {
            return where + ": node classes differ";
        }
        switch (e->GetDataType())
        {
        case PS_DT_NONTERMINAL:
        {
            if (e->GetNonTerminalType() != a->GetNonTerminalType())
            {
                return where + ": kinds differ";
            }
            // The children are copied into lists so that the actual side can be replaced by its
            // flattened form without touching the tree.
            std::vector<PSParseNode*> expectedChildren;
            std::vector<PSParseNode*> actualChildren;
            for (uint32_t index = 0; index < e->GetChildCount(); ++index)
            {
                expectedChildren.push_back(e->GetChild(index));
            }
            for (uint32_t index = 0; index < a->GetChildCount(); ++index)
            {
                actualChildren.push_back(a->GetChild(index));
            }
            // t1, t2, t3 against ((t1 CROSS JOIN t2) CROSS JOIN t3).
            if ((PS_NT_TABLE_REFERENCE_LIST == e->GetNonTerminalType()) && (expectedChildren.size() > 1) &&
                (1 == actualChildren.size()))
            {
                // Takes the chain apart from the right. For three tables the first pass puts t3 in
                // the list and steps down to (t1 CROSS JOIN t2), the second puts t2 before it and
                // steps down to t1, and t1 is added after the loop, which gives t1, t2, t3.
                std::vector<PSParseNode*> flattened;
                PSParseNode* node = actualChildren[0];
                // A list of n tables needs exactly n - 1 joins. Counting by the expected list, and
                // not until the joins run out, leaves a first table that is itself a CROSS JOIN
                // whole, to be compared as an ordinary child.
                for (size_t joins = 1; joins < expectedChildren.size(); ++joins)
                {
                    if ((PS_DT_NONTERMINAL != node->GetDataType()) ||
                        (PS_NT_CROSS_JOIN != node->GetNonTerminalType()) || (2 != node->GetChildCount()))
                    {
                        return where + ": FROM list differs from its chain of CROSS JOINs";
                    }
                    flattened.insert(flattened.begin(), node->GetChild(1));
                    node = node->GetChild(0);
                }
                flattened.insert(flattened.begin(), node);
                actualChildren.swap(flattened);
            }
            // Counted only after flattening; before it, a list of three tables would stand against
            // a single join.
            if (expectedChildren.size() != actualChildren.size())
            {
                return where + ": child counts differ, " + std::to_string(expectedChildren.size()) + " and " +
                       std::to_string(actualChildren.size());
            }
            // Pushed last to first, so that child 0 is popped first and the difference returned is
            // the first one in reading order. The condition tests the index before lowering it,
            // which keeps the unsigned index from wrapping in the body and skips a node without
            // children.
            for (size_t index = expectedChildren.size(); index-- > 0;)
            {
                pending.push_back({expectedChildren[index], actualChildren[index],
                                   pair.m_path + "/" + std::to_string(index)});
            }
            break;
        }
        // A flag also carries a non-terminal type, so the same value under another type is a
        // difference.
        case PS_DT_FLAG:
            if ((e->GetFlagValue() != a->GetFlagValue()) ||
                (e->GetNonTerminalType() != a->GetNonTerminalType()))
            {
                return where + ": flags differ";
            }
            break;
        // The kind is compared along with the text, so a number and a character literal that both
        // read 1 still differ.
        case PS_DT_LITERAL:
            if ((e->GetLiteralType() != a->GetLiteralType()) || (text(e) != text(a)))
            {
                return where + ": literals differ";
            }
            break;
        case PS_DT_INTERVAL_LITERAL:
        {
            auto* ei = static_cast<PSIntervalLiteralParseNode*>(e);
            auto* ai = static_cast<PSIntervalLiteralParseNode*>(a);
            // The precisions are compared on their own, so that a difference in them is found even
            // when the texts agree.
            if ((e->GetLiteralType() != a->GetLiteralType()) || (text(e) != text(a)) ||
                (ei->GetLeadingFieldPrecision() != ai->GetLeadingFieldPrecision()) ||
                (ei->GetFractionalSecondsPrecision() != ai->GetFractionalSecondsPrecision()))
            {
                return where + ": interval literals differ";
            }
            break;
        }
        case PS_DT_INTERVAL_DATATYPE:
        {
            auto* ei = static_cast<PSIntervalDataTypeParseNode*>(e);
            auto* ai = static_cast<PSIntervalDataTypeParseNode*>(a);
            // No text is compared here: the interval kind and the two precisions decide.
            if ((e->GetIntervalDataType() != a->GetIntervalDataType()) ||
                (ei->GetLeadingFieldPrecision() != ai->GetLeadingFieldPrecision()) ||
                (ei->GetFractionalSecondsPrecision() != ai->GetFractionalSecondsPrecision()))
            {
                return where + ": interval types differ";
            }
            break;
        }
        case PS_DT_PARAMETER:
        {
            auto* ep = static_cast<PSParameterParseNode*>(e);
            auto* ap = static_cast<PSParameterParseNode*>(a);
            if ((ep->GetIndex() != ap->GetIndex()) || (ep->IsDefaultValue() != ap->IsDefaultValue()))
            {
                return where + ": parameters differ";
            }
            break;
        }
        // The comparison is exact, so names that differ only in letter case count as different.
        case PS_DT_IDENTIFIER:
        case PS_DT_SCALARORAGGRFN:
            if (text(e) != text(a))
            {
                return where + ": texts differ";
            }
            break;
        // A null node has nothing further to compare once the classes agree.
        case PS_DT_NULL:
            break;
        }
    }
    return std::string();
}

} // namespace Tests
} // namespace Varav

#endif
