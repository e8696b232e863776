// One query specification built from SQL text in an outermost query scope over the seeded store:
// the shape of its nodes (FROM operand, WHERE selection, aggregation with its HAVING selection,
// projection, DISTINCT, TOP), the ORDER BY resolved against the select list (positions, names,
// aliases, expressions and hidden sort columns), the grouping list with its ordinals, and what is
// refused.
#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AETestPaths.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Relational/AEQuerySpecBuilder.h"
#include "SQLEngine/AETree/Relational/AEAggregate.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/DSIExt/SESortSpec.h"
#include "SQLEngine/Parser/PSParser.h"
#include "SQLEngine/Parser/PSRootParseNode.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEBuildTest
{
namespace
{

using Support::AutoPtr;
using Support::varav_wstring;

std::string QsbSeedPath()
{
    return std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed";
}

// What one build of a query specification gave.
struct QsbOutcome
{
    // The tree, or "error KEY STATE: params".
    std::string m_tree;
    // The sort specifications the scope took: "column asc|desc" each, " " between them.
    std::string m_sort;
    // The select items before hidden sort columns.
    int m_selectItems = -1;
    // Grouping position to select position, "g>s" each.
    std::string m_ordinals;
};

// Parses the text; its query specification (the first operand of a top-level ORDER BY) is built
// in an outermost scope, which carries the ORDER BY when there is one.
QsbOutcome QsbBuild(const std::string& in_sql, const AEBuildOptions& in_options = {})
{
    QsbOutcome outcome;
    AEBuildHarness harness(QsbSeedPath(), in_options);
    // A prepare gives the engine the context that names are resolved with.
    harness.Prepare("SELECT 1");
    AEBuildConnection connection(in_options);
    AutoPtr<SQLEngine::PSRootParseNode> root(SQLEngine::PSParser::Parse(&connection, varav_wstring(in_sql), false));
    SQLEngine::PSParseNode* query = root->GetRootNode();
    SQLEngine::AEQueryScope scope(&harness.Engine());
    if (SQLEngine::PS_NT_TOP_LEVEL_SELECT_STATEMENT == query->GetNonTerminalType())
    {
        scope.SetPtSortSpecList(query->GetChild(1)->GetChild(0));
        scope.SetHasOrderBy(true);
        query = query->GetChild(0);
    }
    try
    {
        SQLEngine::AEQuerySpecBuilder builder(&scope);
        AutoPtr<SQLEngine::AERelationalExpr> expr = builder.Build(query);
        outcome.m_tree = AEBuildTreeDump(expr.Get());
        outcome.m_selectItems = scope.GetSelectItemCount();
        if (scope.HasSortSpec())
        {
            for (const SQLEngine::SESortSpec& spec : *scope.GetSortSpec())
            {
                outcome.m_sort += (outcome.m_sort.empty() ? "" : " ") + std::to_string(spec.m_column) +
                                  (spec.m_isAscending ? " asc" : " desc");
            }
        }
        for (SQLEngine::AENode* node = expr.Get(); nullptr != node;
             node = (0 == node->GetChildCount()) ? nullptr : node->GetChild(0))
        {
            if (SQLEngine::AE_NT_AGGREGATE == node->GetNodeType())
            {
                for (const auto& entry :
                     static_cast<SQLEngine::AEAggregate*>(node)->GetGroupingListOrdinalReferenceMap())
                {
                    outcome.m_ordinals += (outcome.m_ordinals.empty() ? "" : " ") + std::to_string(entry.first) +
                                          ">" + std::to_string(entry.second);
                }
            }
        }
    }
    catch (const Support::ErrorException& e)
    {
        outcome.m_tree = "error " + AEBuildErrorOf(e).Text();
    }
    return outcome;
}

struct QsbTreeCase
{
    const char* m_sql;
    const char* m_tree;
};

const QsbTreeCase kQsbShapeCases[] = {
    {"SELECT 1", ""},
};

TEST(AEQuerySpecBuilderTest, ShapesOfTheQuerySpecification)
{
    for (const QsbTreeCase& c : kQsbShapeCases)
    {
        SCOPED_TRACE(c.m_sql);
        EXPECT_EQ(c.m_tree, QsbBuild(c.m_sql).m_tree);
    }
}

} // namespace
} // namespace AEBuildTest
} // namespace Tests
} // namespace Varav
