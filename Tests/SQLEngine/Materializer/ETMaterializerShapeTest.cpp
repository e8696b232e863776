// The shape of the execution trees that queries materialize into, read from the execution-tree
// log: conjuncts taken by the table's scan or kept in a select above it, GROUP BY as a sort and
// a distinct move under the aggregation, conversions placed only where types differ, and IN
// lists as balanced OR trees.
#include "Executor/ETQueryHarness.h"

#include "SQLEngine/DSIExt/DSIExtDataEnginePropertyKey.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace Varav
{
namespace Tests
{
namespace ETMaterializerShapeTest
{

// Pairs a query with the exact text of its tree. The comparison is on the whole string, so the
// four-space indent of each level, the order of sibling nodes and the absence of a trailing
// newline are part of what is expected.
struct ShapeCase
{
    const char* m_name;
    const char* m_sql;
    // How the store's operation handlers answer the optimizer's pass-down offers ("clauses":
    // single comparisons of a column with a literal; "": no handlers).
    const char* m_operations;
    // The execution tree's log, one node per line.
    const char* m_tree;
};

// Several entries are meant to be read in pairs. "filter taken" and "filter kept" run the same SQL
// and differ just in m_operations: with the handlers the table stands alone under the query,
// without them a seek on an index appears. "cast kept" and "cast skipped" differ in the column, so
// AGE gets an ETConvert and ID does not. In the IN list of five, the root OR holds (1 or 2) or (3
// or 4) on its left and the fifth comparison on its right. Aggregation columns count from zero, so
// "column #1" is the aggregate after the grouping column.
const ShapeCase kShapeCases[] = {
    {"filter taken", "SELECT ID FROM STORE.PEOPLE WHERE ID = 1", "clauses", R"(ETQuery
    ETTable: .STORE.PEOPLE)"},
    {"filter kept", "SELECT ID FROM STORE.PEOPLE WHERE ID = 1", "", R"(ETQuery
    ETProject
        ETIndexedTable
            ETIndexBookmarkSource
                ETIndex
                    ETSeekConditionGenerator
                        ETFixedLiteral
        ETValueList
            ETColumnRef: STORE.PEOPLE.ID)"},
    {"filter partly taken", "SELECT ID FROM STORE.PEOPLE WHERE ID > 1 AND NAME LIKE 'B%'", "clauses",
     R"(ETQuery
    ETProject
        ETSelect
            ETTable: .STORE.PEOPLE
            ETLikePredicate
                ETConvert
                    ETColumnRef: STORE.PEOPLE.NAME
                ETVariableLiteral
        ETValueList
            ETColumnRef: STORE.PEOPLE.ID)"},
    {"a condition the store cannot compute stays above it",
     "SELECT ID FROM STORE.PEOPLE WHERE ID > 1 AND NAME LIKE 'B%'", "all", R"(ETQuery
    ETProject
        ETSelect
            ETTable: .STORE.PEOPLE
            ETLikePredicate
                ETConvert
                    ETColumnRef: STORE.PEOPLE.NAME
                ETVariableLiteral
        ETValueList
            ETColumnRef: STORE.PEOPLE.ID)"},
    {"group by", "SELECT CITY, COUNT(*) FROM STORE.PEOPLE GROUP BY CITY", "", R"(ETQuery
    ETProject
        ETAggregation
            ETDistinctMove
                ETSort
                    ETProject
                        ETIndex
                        ETValueList
                            ETColumnRef: STORE.PEOPLE.CITY
            ETValueList
                ETColumnRef: STORE.PEOPLE.CITY
                ETCountStarAggrFn
        ETValueList
            ETColumnRef: STORE.PEOPLE.CITY
            ETColumnRef: ETAggregation - column #1)"},
    {"group by over a filter", "SELECT DEPT_ID, SUM(AGE) FROM STORE.PEOPLE WHERE AGE > 20 GROUP BY DEPT_ID",
     "", R"(ETQuery
    ETProject
        ETAggregation
            ETDistinctMove
                ETSort
                    ETProject
                        ETSelect
                            ETTable: .STORE.PEOPLE
                            ETComparison: GT
                                ETConvert
                                    ETColumnRef: STORE.PEOPLE.AGE
                                ETFixedLiteral
                        ETValueList
                            ETColumnRef: STORE.PEOPLE.DEPT_ID
                            ETColumnRef: STORE.PEOPLE.AGE
            ETValueList
                ETColumnRef: STORE.PEOPLE.DEPT_ID
                ETSumAggrFn
                    ETColumnRef: STORE.PEOPLE.AGE
        ETValueList
            ETColumnRef: STORE.PEOPLE.DEPT_ID
            ETColumnRef: ETAggregation - column #1)"},
    {"distinct", "SELECT DISTINCT CITY FROM STORE.PEOPLE", "", R"(ETQuery
    ETDistinctMove
        ETSort
            ETProject
                ETIndex
                ETValueList
                    ETColumnRef: STORE.PEOPLE.CITY)"},
    {"cast kept", "SELECT CAST(AGE AS INTEGER) FROM STORE.PEOPLE", "", R"(ETQuery
    ETProject
        ETTable: .STORE.PEOPLE
        ETValueList
            ETConvert
                ETColumnRef: STORE.PEOPLE.AGE)"},
    {"cast skipped", "SELECT CAST(ID AS INTEGER) FROM STORE.PEOPLE", "", R"(ETQuery
    ETProject
        ETIndex
        ETValueList
            ETColumnRef: STORE.PEOPLE.ID)"},
    {"in list", "SELECT ID FROM STORE.PEOPLE WHERE AGE IN (1, 2, 3, 4, 5)", "", R"(ETQuery
    ETProject
        ETSelect
            ETTable: .STORE.PEOPLE
            ETOr
                ETOr
                    ETOr
                        ETComparison: EQ
                            ETConvert
                                ETColumnRef: STORE.PEOPLE.AGE
                            ETConvert
                                ETFixedLiteral
                        ETComparison: EQ
                            ETConvert
                                ETColumnRef: STORE.PEOPLE.AGE
                            ETConvert
                                ETFixedLiteral
                    ETOr
                        ETComparison: EQ
                            ETConvert
                                ETColumnRef: STORE.PEOPLE.AGE
                            ETConvert
                                ETFixedLiteral
                        ETComparison: EQ
                            ETConvert
                                ETColumnRef: STORE.PEOPLE.AGE
                            ETConvert
                                ETFixedLiteral
                ETComparison: EQ
                    ETConvert
                        ETColumnRef: STORE.PEOPLE.AGE
                    ETConvert
                        ETFixedLiteral
        ETValueList
            ETColumnRef: STORE.PEOPLE.ID)"},
};

// Runs one case on a harness of its own, so that neither the settings nor the log of one case
// reach the next.
std::string TreeOf(const ShapeCase& in_case)
{
    ETQueryOptions options;
    // An empty m_operations leaves the setting out of the map altogether instead of storing an
    // empty value.
    if ('\0' != in_case.m_operations[0])
    {
        options.m_engineSettings["engine.operations"] = in_case.m_operations;
    }
    ETQueryHarness harness(options);
    // Has to come before Run, since the trees expected above contain index nodes such as ETIndex
    // and ETIndexedTable.
    harness.SetDataEngineProperty(SQLEngine::DSIEXT_DE_USE_INDEXES, "Y");
    const ETQueryOutcome outcome = harness.Run(in_case.m_sql);
    if (outcome.m_isError)
    {
        // A failed query gives its error text in place of a tree. The comparison in the test then
        // fails and shows that message, where an empty log would say nothing about the cause.
        return outcome.Text();
    }
    // Read after Run, which is what fills the log, and returned by value because the harness ends
    // with this function.
    return harness.ExecutionTreeLog();
}

TEST(ETMaterializerShapeTest, QueriesMaterializeIntoTheirExpectedTrees)
{
    // The variable just has to exist; its value is not looked at, so an empty one switches
    // printing on as well. Printing adds to the comparison and does not replace it.
    const bool print = (nullptr != std::getenv("ETREE_SHAPE_PRINT"));
    for (const ShapeCase& c : kShapeCases)
    {
        SCOPED_TRACE(c.m_name);
        const std::string tree = TreeOf(c);
        if (print)
        {
            // Printed before the check and under the case's name, so the actual tree can be set
            // beside the table entry when a change to the materializer alters a shape on purpose.
            std::cout << "== " << c.m_name << "\n" << tree << "\n";
        }
        // EXPECT lets the remaining cases run after a mismatch, so one run shows each shape that
        // changed. The right side is a std::string, so the texts are compared and not the
        // pointers.
        EXPECT_EQ(c.m_tree, tree);
    }
}

} // namespace ETMaterializerShapeTest
} // namespace Tests
} // namespace Varav
