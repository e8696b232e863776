/*
 * Collects the ways an algebra tree is broken as lines of text and goes on after a problem, so one
 * check can report several. The structural check makes two passes: the first goes down the child
 * links to gather the relations and columns, the second judges each column against the complete
 * set, since a column can be met before its relation. The scope and row tests climb parent links,
 * so a wrong link reported by the first pass can cause further problems in the second. Conjuncts
 * are taken before an optimizer pass and counted again after it, by node address.
 */
#include "AETreeValidator.h"

#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"

#include <map>
#include <set>
#include <sstream>

using namespace Varav::SQLEngine;

namespace Varav
{
namespace Tests
{

namespace
{

std::string ValidatorNodeText(const AENode* in_node)
{
    // A column's log text reads its relation, which may be the very thing that is wrong; the
    // node type number is enough for those.
    std::ostringstream text;
    const AENodeType type = in_node->GetNodeType();
    if ((AE_NT_COLUMN == type) || (AE_NT_PROXY_COLUMN == type))
    {
        text << ((AE_NT_COLUMN == type) ? "AEColumn" : "AEProxyColumn");
    }
    else
    {
        text << in_node->GetLogString().GetAsUTF8();
    }
    // The address tells apart nodes with the same text, and matches the one in the conjunct
    // messages.
    text << " @" << static_cast<const void*>(in_node);
    return text.str();
}

// Both sub-query node types open a scope; a node of another type belongs to the nearest of these
// above it.
bool ValidatorIsScopeNode(const AENode* in_node)
{
    return (AE_NT_SUB_QUERY == in_node->GetNodeType()) || (AE_NT_VALUE_SUB_QUERY == in_node->GetNodeType());
}

// The nearest sub-query strictly above the node, or null for the outermost scope.
const AENode* ValidatorScopeAbove(const AENode* in_node)
{
    // The climb starts at the parent, so a sub-query node itself belongs to the scope around it,
    // not to the one it opens.
    for (const AENode* node = in_node->GetParent(); nullptr != node; node = node->GetParent())
    {
        if (ValidatorIsScopeNode(node))
        {
            return node;
        }
    }
    return nullptr;
}

// Whether in_outer is in_inner or one of its enclosing scopes (null: the outermost scope).
bool ValidatorScopeEncloses(const AENode* in_outer, const AENode* in_inner)
{
    for (const AENode* scope = in_inner;; scope = ValidatorScopeAbove(scope))
    {
        // Compared before the null test because null is itself a scope, the outermost: a null
        // in_outer encloses every scope.
        if (scope == in_outer)
        {
            return true;
        }
        if (nullptr == scope)
        {
            return false;
        }
    }
}

// Adds the conjuncts of one condition: the operands of its AND chain.
void ValidatorAddConjuncts(AENode* in_condition, std::vector<const AENode*>& io_conjuncts)
{
    std::vector<AENode*> pending(1, in_condition);
    while (!pending.empty())
    {
        AENode* node = pending.back();
        pending.pop_back();
        if (nullptr == node)
        {
            continue;
        }
        // Only ANDs are split. For (a AND b) AND c the stack yields a, b, c; an OR or NOT is kept
        // whole, with any AND below it.
        if (AE_NT_AND == node->GetNodeType())
        {
            // Right first so that the left operand comes out first.
            pending.push_back(node->GetChild(1));
            pending.push_back(node->GetChild(0));
        }
        else if (AE_NT_BOOLEAN_TRUE != node->GetNodeType())
        {
            // TRUE filters nothing, so a pass may add or drop one without it counting as a changed
            // conjunct.
            io_conjuncts.push_back(node);
        }
    }
}

// Whether in_relation is in_holder or below it.
bool ValidatorIsAtOrBelow(const AENode* in_relation, const AENode* in_holder)
{
    for (const AENode* node = in_relation; nullptr != node; node = node->GetParent())
    {
        if (node == in_holder)
        {
            return true;
        }
    }
    return false;
}

// The nearest relational node above a value: the one whose rows the value is computed on.
const AENode* ValidatorReadingNode(const AENode* in_value)
{
    // Null means no relational node lies between the value and the root; the callers then leave
    // out the test on rows.
    for (const AENode* node = in_value->GetParent(); nullptr != node; node = node->GetParent())
    {
        if (node->IsRelationalExpr())
        {
            return node;
        }
    }
    return nullptr;
}

} // namespace

std::vector<const AENode*> AETreeValidator::TakeConjuncts(AENode* in_root)
{
    std::vector<const AENode*> conjuncts;
    for (AETreeWalker walker(in_root); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        // Conditions held by other nodes, such as a comparison inside a value expression, are not
        // filters. This also means a nested AND is reached only from the top of its chain, so its
        // operands are not collected twice.
        if (!node->IsRelationalExpr() && !node->IsStatement())
        {
            continue;
        }
        for (uint32_t i = 0; i < node->GetChildCount(); ++i)
        {
            AENode* child = node->GetChild(i);
            if ((nullptr != child) && child->IsBooleanExpr())
            {
                ValidatorAddConjuncts(child, conjuncts);
            }
        }
    }
    return conjuncts;
}

std::vector<std::string> AETreeValidator::Check(AENode* in_root)
{
    std::vector<std::string> problems;
    if (nullptr == in_root)
    {
        problems.push_back("no tree");
        return problems;
    }
    // First pass: every node once, parent links, and the relations present.
    std::set<const AENode*> seen;
    std::set<const AENode*> relations;
    std::vector<AENode*> columns;
    // The walk follows child links alone, so a wrong parent link cannot lead it astray.
    std::vector<AENode*> stack(1, in_root);
    while (!stack.empty())
    {
        AENode* node = stack.back();
        stack.pop_back();
        // The second arrival at a node is reported and not descended into. That also ends the walk
        // if the child links form a cycle, and keeps a column from being judged twice.
        if (!seen.insert(node).second)
        {
            problems.push_back("held twice: " + ValidatorNodeText(node));
            continue;
        }
        if (node->IsRelationalExpr())
        {
            relations.insert(node);
        }
        const AENodeType type = node->GetNodeType();
        if ((AE_NT_COLUMN == type) || (AE_NT_PROXY_COLUMN == type))
        {
            columns.push_back(node);
        }
        const uint32_t count = node->GetChildCount();
        // Pushed last to first, so that children come off the stack, and problems are reported, in
        // child order.
        for (uint32_t i = count; i > 0; --i)
        {
            AENode* child = node->GetChild(i - 1);
            if (nullptr == child)
            {
                continue;
            }
            // A node held by two different parents fails here for at least one of them, besides
            // being reported as held twice.
            if (child->GetParent() != node)
            {
                problems.push_back("parent link of " + ValidatorNodeText(child) +
                                   " does not name its holder " + ValidatorNodeText(node));
            }
            stack.push_back(child);
        }
    }
    // Second pass: each column's relation in the tree and in reach of the column's scope.
    for (AENode* node : columns)
    {
        if (AE_NT_PROXY_COLUMN == node->GetNodeType())
        {
            const AERelationalExpr* relation = static_cast<AEProxyColumn*>(node)->GetRelationalExpr();
            // Membership is tested by address before anything reads through the relation, which
            // may no longer exist. A proxy without a relation is accepted.
            if ((nullptr != relation) && (0 == relations.count(relation)))
            {
                problems.push_back(ValidatorNodeText(node) + " stands for a relation not in the tree");
            }
            else if ((nullptr != relation) && (ValidatorScopeAbove(relation) != ValidatorScopeAbove(node)))
            {
                // Read from a sub-query (a HAVING's correlated sub-query reading a grouped
                // column): the relation's scope must enclose the proxy's.
                if (!ValidatorScopeEncloses(ValidatorScopeAbove(relation), ValidatorScopeAbove(node)))
                {
                    problems.push_back(ValidatorNodeText(node) + " of " + ValidatorNodeText(relation) +
                                       " is out of its relation's scope");
                }
            }
            else if ((nullptr != relation) && (nullptr != ValidatorReadingNode(node)) &&
                     !ValidatorIsAtOrBelow(relation, ValidatorReadingNode(node)))
            {
                // Reached only when proxy and relation share a scope: the relation must then be
                // the reading node or lie below it.
                problems.push_back(ValidatorNodeText(node) + " of " + ValidatorNodeText(relation) +
                                   " is read where that relation's rows are not");
            }
            // Proxies end here; the cast below holds for AEColumn nodes only.
            continue;
        }
        AEColumn* column = static_cast<AEColumn*>(node);
        const AENode* relation = column->GetNamedRelationalExpr();
        // Again the address is looked up before the relation is read. Unlike for a proxy, a null
        // relation is a problem, since the set never holds null.
        if (0 == relations.count(relation))
        {
            problems.push_back(ValidatorNodeText(column) + " names a relation not in the tree");
            continue;
        }
        const AENode* columnScope = ValidatorScopeAbove(column);
        const AENode* relationScope = ValidatorScopeAbove(relation);
        // An outer reference needs a strictly enclosing scope, any other column its own. For a
        // column in a sub-query that names a table of the outermost query, the scopes are the
        // sub-query node and null: reachable if marked as outer, out of scope if not.
        const bool reachable = column->IsOuterRef() ? ((relationScope != columnScope) &&
                                                       ValidatorScopeEncloses(relationScope, columnScope))
                                                    : (relationScope == columnScope);
        // At most one problem is reported per column. Outer references skip the test on rows,
        // because their relation lies outside the sub-query and so never below the node that reads
        // it there.
        if (!reachable)
        {
            problems.push_back(ValidatorNodeText(column) + " of " + ValidatorNodeText(relation) +
                               (column->IsOuterRef() ? " (outer)" : "") + " is out of its relation's scope");
        }
        else if (!column->IsOuterRef() && (nullptr != ValidatorReadingNode(column)) &&
                 !ValidatorIsAtOrBelow(relation, ValidatorReadingNode(column)))
        {
            // A filter moved above its relation's side of a join, or onto the wrong side.
            problems.push_back(ValidatorNodeText(column) + " of " + ValidatorNodeText(relation) +
                               " is read where that relation's rows are not");
        }
    }
    return problems;
}

std::vector<std::string> AETreeValidator::Check(AENode* in_root, const std::vector<const AENode*>& in_before,
                                                ConjunctRule in_rule)
{
    std::vector<std::string> problems = Check(in_root);
    // Without a tree the answer stays "no tree", rather than calling every conjunct lost as well.
    if (nullptr == in_root)
    {
        return problems;
    }
    // Counted by address, so a pass has to move the nodes themselves: an equal condition built
    // anew does not stand in for the old one, which is then lost.
    std::map<const AENode*, int> counts;
    for (const AENode* conjunct : TakeConjuncts(in_root))
    {
        ++counts[conjunct];
    }
    for (const AENode* conjunct : in_before)
    {
        const std::map<const AENode*, int>::const_iterator found = counts.find(conjunct);
        const int count = (counts.end() == found) ? 0 : found->second;
        std::ostringstream text;
        text << "conjunct @" << static_cast<const void*>(conjunct);
        // A count of 0 breaks only the exactly-once rule, while 2 or more breaks both. Conjuncts
        // the pass added are not looked at, as only those of in_before are checked.
        if ((0 == count) && (CONJUNCTS_EXACTLY_ONCE == in_rule))
        {
            problems.push_back(text.str() + " is lost");
        }
        else if (1 < count)
        {
            problems.push_back(text.str() + " is present " + std::to_string(count) + " times");
        }
    }
    return problems;
}

std::string AETreeValidator::Text(const std::vector<std::string>& in_problems)
{
    // No problems give an empty text, which lets a test compare the result with "".
    std::string text;
    for (const std::string& problem : in_problems)
    {
        text += problem + "\n";
    }
    return text;
}

} // namespace Tests
} // namespace Varav
