// Trees for the tree-toolkit tests, prepared from SQL against the seeded store, and ways to find
// their nodes by kind and to read them back as outline text.
#ifndef VARAV_TESTS_SQLENGINE_AEMANIPULATOR_AEMANIPULATORTESTSUPPORT_H
#define VARAV_TESTS_SQLENGINE_AEMANIPULATOR_AEMANIPULATORTESTSUPPORT_H

#include "AEBuilder/AEBuildHarness.h"
#include "AEOptimizer/AETreeValidator.h"

#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Statement/AEStatements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEManipulatorTest
{

// The short text of a value for shapes: a column's qualified name without quotes, a literal's
// text, "?" for a parameter, else the node's log text.
inline std::string AEShapeValueText(SQLEngine::AENode* in_node)
{
    std::string text = in_node->GetLogString().GetAsUTF8();
    switch (in_node->GetNodeType())
    {
    case SQLEngine::AE_NT_COLUMN:
    {
        text = text.substr(text.find(": ") + 2);
        std::string unquoted;
        for (char c : text)
        {
            if ('"' != c)
            {
                unquoted += c;
            }
        }
        return unquoted;
    }
    case SQLEngine::AE_NT_LITERAL:
        text = text.substr(text.find(": ") + 2);
        return text.substr(0, text.find(';'));
    case SQLEngine::AE_NT_PARAMETER:
        return "?";
    default:
        return text;
    }
}

// The relational and boolean skeleton of a tree: one node per line, two spaces per level, value
// lists and values left out; a predicate shows the columns, literals and parameters it reads in
// brackets (not those of sub-queries, which have lines of their own).
inline std::string AEShape(SQLEngine::AENode* in_root)
{
    std::string text;
    SQLEngine::AETreeWalker walker(in_root);
    while (walker.HasMore())
    {
        const uint32_t level = walker.GetNextLevel();
        SQLEngine::AENode* node = walker.GetNext();
        if (node->IsValueExpr() || (SQLEngine::AE_NT_VALUE_LIST == node->GetNodeType()))
        {
            if (SQLEngine::AE_NT_VALUE_SUB_QUERY != node->GetNodeType())
            {
                continue;
            }
        }
        text += std::string(2 * level, ' ') + node->GetLogString().GetAsUTF8();
        if (node->IsBooleanExpr() && (SQLEngine::AE_NT_AND != node->GetNodeType()) &&
            (SQLEngine::AE_NT_OR != node->GetNodeType()) && (SQLEngine::AE_NT_NOT != node->GetNodeType()))
        {
            std::string values;
            for (SQLEngine::AETreeWalker inner(node); inner.HasMore();)
            {
                SQLEngine::AENode* value = inner.GetNext();
                const SQLEngine::AENodeType type = value->GetNodeType();
                if ((SQLEngine::AE_NT_SUB_QUERY == type) || (SQLEngine::AE_NT_VALUE_SUB_QUERY == type))
                {
                    inner.SkipCurSubTree();
                }
                else if ((SQLEngine::AE_NT_COLUMN == type) || (SQLEngine::AE_NT_LITERAL == type) ||
                         (SQLEngine::AE_NT_PARAMETER == type))
                {
                    values += (values.empty() ? "" : " ") + AEShapeValueText(value);
                }
            }
            if (!values.empty())
            {
                text += " [" + values + "]";
            }
        }
        if (node->IsBooleanExpr() && node->GetAsBooleanExpr()->HasBeenOptimized())
        {
            text += " *";
        }
        text += "\n";
    }
    return text;
}

// One prepared statement, kept with the harness that made it.
class AEPreparedTree
{
public:
    explicit AEPreparedTree(const std::string& in_sql)
        : m_harness(AEBuildTest::AEBuildStoreSeed()), m_statements(m_harness.Build(in_sql))
    {
    }

    SQLEngine::AEStatement* Root() { return m_statements->GetStatement(0); }

    // The n-th node (from 0) of the type in walk order; fails the test when there is none.
    SQLEngine::AENode* Find(SQLEngine::AENodeType in_type, size_t in_index = 0)
    {
        size_t seen = 0;
        for (SQLEngine::AETreeWalker walker(Root()); walker.HasMore();)
        {
            SQLEngine::AENode* node = walker.GetNext();
            if ((in_type == node->GetNodeType()) && (seen++ == in_index))
            {
                return node;
            }
        }
        ADD_FAILURE() << "no node of type " << in_type << " #" << in_index << " in\n" << Outline();
        return nullptr;
    }

    // The n-th (from 0) boolean node whose shape line (AEShape) contains the text.
    SQLEngine::AEBooleanExpr* Condition(const std::string& in_text, size_t in_index = 0)
    {
        size_t seen = 0;
        for (SQLEngine::AETreeWalker walker(Root()); walker.HasMore();)
        {
            SQLEngine::AENode* node = walker.GetNext();
            if (node->IsBooleanExpr())
            {
                const std::string shape = AEShape(node);
                if ((std::string::npos != shape.substr(0, shape.find('\n')).find(in_text)) &&
                    (seen++ == in_index))
                {
                    return node->GetAsBooleanExpr();
                }
            }
        }
        ADD_FAILURE() << "no condition with " << in_text << " in\n" << Shape();
        return nullptr;
    }

    size_t Count(SQLEngine::AENodeType in_type)
    {
        size_t count = 0;
        for (SQLEngine::AETreeWalker walker(Root()); walker.HasMore();)
        {
            count += (in_type == walker.GetNext()->GetNodeType()) ? 1 : 0;
        }
        return count;
    }

    // The tree's outline (without the output columns).
    std::string Outline()
    {
        const std::string text = AEBuildTest::AEBuildTreeDump(Root());
        return text.substr(0, text.find("=>"));
    }

    // The relational and boolean skeleton (AEShape); "*" marks a condition marked as optimized.
    std::string Shape() { return AEShape(Root()); }

    // The structural problems of the tree, as text; empty when it is well formed.
    std::string Problems() { return AETreeValidator::Text(AETreeValidator::Check(Root())); }

private:
    AEBuildTest::AEBuildHarness m_harness;
    Support::AutoPtr<SQLEngine::AEStatements> m_statements;
};

} // namespace AEManipulatorTest
} // namespace Tests
} // namespace Varav

#endif
