// Prepares SQL against the seeded test store and runs optimizer passes over the tree it builds:
// the tree outline before and after, and the tree validator's findings after each pass.
#ifndef VARAV_TESTS_SQLENGINE_AEOPTIMIZER_AEOPTIMIZERPASSHARNESS_H
#define VARAV_TESTS_SQLENGINE_AEOPTIMIZER_AEOPTIMIZERPASSHARNESS_H

#include "../AEBuilder/AEBuildHarness.h"
#include "AETreeValidator.h"

#include "SQLEngine/AEOptimizer/AEFilterOptimizer.h"
#include "SQLEngine/AEOptimizer/AEReorderer.h"
#include "SQLEngine/AEOptimizer/AEVaravOptimizer.h"
#include "SQLEngine/AETree/Boolean/AENot.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEOptimizerTest
{

// The seeded store, read once for every test of the program.
inline std::shared_ptr<const TestStore::TestStoreSeed> OptimizerStoreSeed()
{
    static const std::shared_ptr<const TestStore::TestStoreSeed> s_seed =
        TestStore::TestStoreSeedLoader::Load(AEBuildTest::AEBuildStoreSeed());
    return s_seed;
}

// The passes a test can run, alone or in the driver's order.
enum OptimizerPass
{
    PASS_REORDER,
    PASS_FILTER,
    PASS_REORDER_AND_FILTER
};

// The conjuncts a pass must keep: all of them, except NOT over a comparison, which the filter
// optimizer replaces by the complementary comparison.
inline std::vector<const SQLEngine::AENode*> OptimizerKeptConjuncts(SQLEngine::AENode* in_root)
{
    std::vector<const SQLEngine::AENode*> kept;
    for (const SQLEngine::AENode* conjunct : AETreeValidator::TakeConjuncts(in_root))
    {
        if (SQLEngine::AE_NT_NOT == conjunct->GetNodeType())
        {
            const SQLEngine::AEBooleanExpr* operand = static_cast<const SQLEngine::AENot*>(conjunct)->GetOperand();
            if ((nullptr != operand) && (SQLEngine::AE_NT_COMPARISON == operand->GetNodeType()))
            {
                continue;
            }
        }
        kept.push_back(conjunct);
    }
    return kept;
}

// A value node as one short text: a column as REL.COL, a literal as written, a parameter
// as ?, anything else as its log text with its operands in brackets.
inline std::string OptimizerValueText(SQLEngine::AENode* in_node)
{
    if (nullptr == in_node)
    {
        return "-";
    }
    std::string text = in_node->GetLogString().GetAsUTF8();
    switch (in_node->GetNodeType())
    {
    case SQLEngine::AE_NT_COLUMN:
    {
        std::string name;
        for (char c : text.substr(text.find(':') + 2))
        {
            if ('"' != c)
            {
                name += c;
            }
        }
        return name + AEBuildTest::AEBuildNodeDetails(in_node);
    }
    case SQLEngine::AE_NT_LITERAL:
    {
        const std::string value = text.substr(text.find(':') + 2);
        return value.substr(0, value.find(';'));
    }
    case SQLEngine::AE_NT_PARAMETER:
        return "?";
    case SQLEngine::AE_NT_NULL:
        return "NULL";
    default:
        break;
    }
    if (0 == in_node->GetChildCount())
    {
        return text;
    }
    std::string operands;
    for (uint32_t i = 0; i < in_node->GetChildCount(); ++i)
    {
        operands += (0 == i) ? "" : ", ";
        operands += OptimizerValueText(in_node->GetChild(i));
    }
    return text + "(" + operands + ")";
}

// Whether a predicate's operands hold a node that the compact outline must show in full.
inline bool OptimizerHoldsQuery(SQLEngine::AENode* in_node)
{
    for (SQLEngine::AETreeWalker walker(in_node); walker.HasMore();)
    {
        SQLEngine::AENode* node = walker.GetNext();
        if (node->IsRelationalExpr() || (SQLEngine::AE_NT_VALUE_SUB_QUERY == node->GetNodeType()) ||
            ((node != in_node) && node->IsBooleanExpr()))
        {
            return true;
        }
    }
    return false;
}

// The tree outline with the predicates on one line each ("AEComparison: EQ [P.ID | 1]") and
// without the projection lists; predicates over sub-queries are shown in full.
inline std::string OptimizerShape(SQLEngine::AENode* in_root)
{
    std::string text;
    for (SQLEngine::AETreeWalker walker(in_root); walker.HasMore();)
    {
        const uint32_t level = walker.GetNextLevel();
        SQLEngine::AENode* node = walker.GetNext();
        if ((SQLEngine::AE_NT_VALUE_LIST == node->GetNodeType()) && (nullptr != node->GetParent()) &&
            node->GetParent()->IsRelationalExpr())
        {
            walker.SkipCurSubTree();
            continue;
        }
        text += std::string(4 * level, ' ') + node->GetLogString().GetAsUTF8() + AEBuildTest::AEBuildNodeDetails(node);
        if (node->IsBooleanExpr() && static_cast<SQLEngine::AEBooleanExpr*>(node)->IsPredicate() &&
            !OptimizerHoldsQuery(node))
        {
            std::string operands;
            for (uint32_t i = 0; i < node->GetChildCount(); ++i)
            {
                SQLEngine::AENode* child = node->GetChild(i);
                if (nullptr == child)
                {
                    continue;
                }
                operands += operands.empty() ? "" : " | ";
                if (SQLEngine::AE_NT_VALUE_LIST == child->GetNodeType())
                {
                    for (uint32_t j = 0; j < child->GetChildCount(); ++j)
                    {
                        operands += ((0 == j) ? "" : ", ") + OptimizerValueText(child->GetChild(j));
                    }
                }
                else
                {
                    operands += OptimizerValueText(child);
                }
            }
            text += " [" + operands + "]";
            walker.SkipCurSubTree();
        }
        text += "\n";
    }
    return text;
}

// One prepared statement and its passes.
class AEOptimizerPassHarness
{
public:
    explicit AEOptimizerPassHarness(const AEBuildTest::AEBuildOptions& in_options = {})
        : m_harness(OptimizerStoreSeed(), in_options)
    {
    }

    // Prepares the statement; a refusal throws.
    SQLEngine::AEStatement* Prepare(const std::string& in_sql)
    {
        m_statements = m_harness.Build(in_sql);
        return m_statements->GetStatement(0);
    }

    SQLEngine::AEStatement* Statement() { return m_statements->GetStatement(0); }

    SQLEngine::DSIExtDataEngineContext* Context() { return m_harness.Engine().GetContext().Get(); }

    // Runs the pass over the prepared statement; the validator's findings after it ("" when the
    // tree is sound).
    std::string Run(OptimizerPass in_pass)
    {
        SQLEngine::AEStatement* statement = Statement();
        const std::vector<const SQLEngine::AENode*> before = OptimizerKeptConjuncts(statement);
        if ((PASS_REORDER == in_pass) || (PASS_REORDER_AND_FILTER == in_pass))
        {
            SQLEngine::AEReorderer reorderer(Context());
            reorderer.Optimize(statement);
            const std::string problems = AETreeValidator::Text(AETreeValidator::Check(statement, before));
            if (!problems.empty())
            {
                return "after reordering: " + problems;
            }
        }
        if ((PASS_FILTER == in_pass) || (PASS_REORDER_AND_FILTER == in_pass))
        {
            SQLEngine::AEFilterOptimizer optimizer(Context(), nullptr);
            optimizer.Optimize(statement);
            const std::string problems = AETreeValidator::Text(AETreeValidator::Check(statement, before));
            if (!problems.empty())
            {
                return "after filter placement: " + problems;
            }
        }
        return std::string();
    }

    // The compact outline of the statement as it is now.
    std::string Shape() { return OptimizerShape(Statement()); }

    // The outline of the statement as it is now.
    std::string Dump() { return AEBuildTest::AEBuildTreeDump(Statement()); }

    AEBuildTest::AEBuildHarness& Builder() { return m_harness; }

private:
    AEBuildTest::AEBuildHarness m_harness;
    Support::AutoPtr<SQLEngine::AEStatements> m_statements;
};

} // namespace AEOptimizerTest
} // namespace Tests
} // namespace Varav

#endif
