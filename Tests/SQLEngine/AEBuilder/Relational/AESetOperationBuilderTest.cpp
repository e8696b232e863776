// UNION and EXCEPT over the seeded store, prepared from their SQL text: the trees they build, the
// operands' widths, and the right operand of a set operation seeing only its own tables and the
// queries around the set operation, never the left operand's tables.
#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AETestPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace Varav
{
namespace Tests
{
namespace AEBuildTest
{
namespace
{

// Runs tables of SQL statements through a harness over the seeded store and compares the returned
// text with the expected tree or error. Each test only lists its cases; one shared routine creates
// the harness, prepares the statements in order and reports mismatches. The cases cover three
// things: the shape of the tree for UNION and EXCEPT, which tables a name in the right operand can
// reach, and how a set operation inside a sub-query reaches the query around it. The function here
// gives the path of the seed file that the shared routine builds its harness from.
std::string SetOperationStoreSeed()
{
    return std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed";
}

// One statement and the text it must produce. Both members point at string literals, which live
// for the whole program, so nothing is owned or freed.
struct SetOperationCase
{
    const char* m_sql;
    // Either the dump of the tree, closed by a "=>" line with the names and types of the result
    // columns, or a line made of "error", the error's key, its SQLSTATE and, after the colon, the
    // names it concerns.
    const char* m_expected;
};

// Takes a half-open range: in_end is one past the last case and is not read. An empty range passes
// without checking anything.
void CheckSetOperationCases(const SetOperationCase* in_begin, const SetOperationCase* in_end)
{
    // A fresh harness for each call, shared by the cases of that call. Refused statements stand
    // before ones that must build, so an error must not affect the statements after it.
    AEBuildHarness harness(SetOperationStoreSeed());
    for (const SetOperationCase* c = in_begin; c != in_end; ++c)
    {
        // Adds the statement to any failure message, since all cases fail on the same line below.
        SCOPED_TRACE(c->m_sql);
        // A mismatch is recorded and the loop goes on, so one run shows all the failing cases.
        EXPECT_EQ(c->m_expected, harness.Prepare(c->m_sql));
    }
}

// The result takes its column name from the left operand: ID, although the right one calls it
// DEPT_ID. The grouping of a chain matters once EXCEPT is in it. With PEOPLE {1}, DEPTS {2} and
// NUMBERS {1}, grouping to the left gives {1, 2} less {1}, which is {2}; grouping to the right
// would give {1} plus {2}, which is {1, 2}.
TEST(AESetOperationBuilderTest, UnionAndExceptCombineTheirOperands)
{
    // In a dump the left operand comes first and {all} marks an operation that keeps duplicates.
    // ORDER BY 1 counts columns from 1 while the sort prints positions from 0, hence {0 asc}. In
    // the TOP 2 case the limit stays on PEOPLE, below the union, and the sort stands above it: at
    // most two people are taken, all departments are added, and then everything is sorted. Merging
    // the two into one top-N sort would cut the whole result to two rows.
    const SetOperationCase kCases[] = {
        {"SELECT ID FROM PEOPLE UNION SELECT DEPT_ID FROM DEPTS",
         "AEQuery\n"
         "    AEUnion\n"
         "        AEProject\n"
         "            AETable: STORE.PEOPLE\n"
         "            AEValueList\n"
         "                AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
         "        AEProject\n"
         "            AETable: STORE.DEPTS\n"
         "            AEValueList\n"
         "                AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
         "=> ID INTEGER(10) NOT NULL\n"},
        {"SELECT ID FROM PEOPLE UNION ALL SELECT DEPT_ID FROM DEPTS",
         "AEQuery\n"
         "    AEUnion {all}\n"
         "        AEProject\n"
         "            AETable: STORE.PEOPLE\n"
         "            AEValueList\n"
         "                AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
         "        AEProject\n"
         "            AETable: STORE.DEPTS\n"
         "            AEValueList\n"
         "                AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
         "=> ID INTEGER(10) NOT NULL\n"},
        {"SELECT ID FROM PEOPLE EXCEPT SELECT DEPT_ID FROM DEPTS",
         "AEQuery\n"
         "    AEExcept\n"
         "        AEProject\n"
         "            AETable: STORE.PEOPLE\n"
         "            AEValueList\n"
         "                AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
         "        AEProject\n"
         "            AETable: STORE.DEPTS\n"
         "            AEValueList\n"
         "                AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
         "=> ID INTEGER(10) NOT NULL\n"},
        {"SELECT ID FROM PEOPLE EXCEPT ALL SELECT DEPT_ID FROM DEPTS",
         "AEQuery\n"
         "    AEExcept {all}\n"
         "        AEProject\n"
         "            AETable: STORE.PEOPLE\n"
         "            AEValueList\n"
         "                AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
         "        AEProject\n"
         "            AETable: STORE.DEPTS\n"
         "            AEValueList\n"
         "                AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
         "=> ID INTEGER(10) NOT NULL\n"},
        // A chain leans to the left; the ORDER BY sorts the whole chain.
        {"SELECT ID FROM PEOPLE UNION SELECT DEPT_ID FROM DEPTS EXCEPT SELECT ID FROM NUMBERS ORDER BY 1",
         "AEQuery\n"
         "    AESort {0 asc; 1 shown}\n"
         "        AEExcept\n"
         "            AEUnion\n"
         "                AEProject\n"
         "                    AETable: STORE.PEOPLE\n"
         "                    AEValueList\n"
         "                        AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
         "                AEProject\n"
         "                    AETable: STORE.DEPTS\n"
         "                    AEValueList\n"
         "                        AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
         "            AEProject\n"
         "                AETable: STORE.NUMBERS\n"
         "                AEValueList\n"
         "                    AEColumn: \"STORE\".\"NUMBERS\".\"ID\"\n"
         "=> ID INTEGER(10) NOT NULL\n"},
        // With a set operation the statement's ORDER BY does not take the left operand's TOP.
        {"SELECT TOP 2 ID FROM PEOPLE UNION SELECT DEPT_ID FROM DEPTS ORDER BY 1",
         "AEQuery\n"
         "    AESort {0 asc; 1 shown}\n"
         "        AEUnion\n"
         "            AETop\n"
         "                AEProject\n"
         "                    AETable: STORE.PEOPLE\n"
         "                    AEValueList\n"
         "                        AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
         "            AEProject\n"
         "                AETable: STORE.DEPTS\n"
         "                AEValueList\n"
         "                    AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
         "=> ID INTEGER(10) NOT NULL\n"},
        // Operands of different widths.
        {"SELECT ID, NAME FROM PEOPLE UNION SELECT DEPT_ID FROM DEPTS",
         "error InvalidNumberColumnsSet 42000: UNION"},
        {"SELECT ID FROM PEOPLE EXCEPT SELECT DEPT_ID, TITLE FROM DEPTS",
         "error InvalidNumberColumnsSet 42000: EXCEPT"},
    };
    // The bounds come from the array itself, so a case can be added without changing a count.
    CheckSetOperationCases(std::begin(kCases), std::end(kCases));
}

// The error shows how the name was written: a qualified one such as PEOPLE.AGE is reported as not
// bound, a bare AGE as not found. The two chains of three operands put the name in the last one
// and look for a column of the second operand (TITLE) and of the first (AGE), so neither may leak.
// In the MAX(AGE) case the name sits in a sub-query without a FROM; the search may go out to DEPTS
// around it but must stop there, short of PEOPLE.
TEST(AESetOperationBuilderTest, TheRightOperandNeverSeesTheLeftOperandsTables)
{
    // With a statement-level ORDER BY the left operand is built in the statement's own scope; the
    // right operand must still not resolve names among the left operand's tables (nor among those
    // of the operands before it in a chain), with or without the ORDER BY.
    const SetOperationCase kCases[] = {
        {"SELECT ID FROM PEOPLE UNION SELECT DEPT_ID FROM DEPTS WHERE PEOPLE.AGE = 1 ORDER BY 1",
         "error MultiPartColNameNotBound 42S22: PEOPLE.AGE"},
        {"SELECT ID FROM PEOPLE UNION SELECT DEPT_ID FROM DEPTS WHERE PEOPLE.AGE = 1",
         "error MultiPartColNameNotBound 42S22: PEOPLE.AGE"},
        {"SELECT ID FROM PEOPLE UNION SELECT DEPT_ID FROM DEPTS WHERE AGE = 1 ORDER BY 1",
         "error ColumnNotFound 42S22: AGE"},
        {"SELECT ID FROM PEOPLE P EXCEPT SELECT DEPT_ID FROM DEPTS WHERE P.ID = DEPT_ID ORDER BY 1",
         "error MultiPartColNameNotBound 42S22: P.ID"},
        {"SELECT ID FROM PEOPLE UNION SELECT DEPT_ID FROM DEPTS UNION SELECT ID FROM NUMBERS WHERE TITLE = "
         "'x' "
         "ORDER BY 1",
         "error ColumnNotFound 42S22: TITLE"},
        {"SELECT ID FROM PEOPLE UNION SELECT DEPT_ID FROM DEPTS UNION SELECT ID FROM NUMBERS WHERE AGE = 1 "
         "ORDER BY 1",
         "error ColumnNotFound 42S22: AGE"},
        {"SELECT ID FROM PEOPLE UNION ALL SELECT (SELECT MAX(AGE)) FROM DEPTS ORDER BY 1",
         "error ColumnNotFound 42S22: AGE"},
        // The right operand's own names still resolve, and the ORDER BY names the left's columns.
        {"SELECT ID FROM PEOPLE UNION SELECT DEPT_ID FROM DEPTS WHERE DEPTS.TITLE = 'x' ORDER BY ID",
         "AEQuery\n"
         "    AESort {0 asc; 1 shown}\n"
         "        AEUnion\n"
         "            AEProject\n"
         "                AETable: STORE.PEOPLE\n"
         "                AEValueList\n"
         "                    AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
         "            AEProject\n"
         "                AESelect\n"
         "                    AETable: STORE.DEPTS\n"
         "                    AEComparison: EQ\n"
         "                        AEValueList\n"
         "                            AEColumn: \"STORE\".\"DEPTS\".\"TITLE\"\n"
         "                        AEValueList\n"
         "                            AELiteral: x; Character String Literal\n"
         "                AEValueList\n"
         "                    AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
         "=> ID INTEGER(10) NOT NULL\n"},
    };
    CheckSetOperationCases(std::begin(kCases), std::end(kCases));
}

// An operand's scope is closed towards its sibling but open towards the enclosing query. Here the
// right operand uses P.ID, which is marked {outer}, and the {correlated} mark lands on the
// sub-query above the union, although only one operand refers outwards.
TEST(AESetOperationBuilderTest, BothOperandsOfANestedSetOperationSeeTheEnclosingQuery)
{
    // In the refused case TITLE belongs to DEPTS, the left operand's table. Neither NUMBERS nor
    // the outer PEOPLE offers it, so finding it would mean that the left operand's names had
    // leaked.
    const SetOperationCase kCases[] = {
        {"SELECT ID FROM PEOPLE P WHERE EXISTS (SELECT DEPT_ID FROM DEPTS UNION SELECT ID FROM NUMBERS WHERE "
         "NUMBERS.ID = P.ID)",
         "AEQuery\n"
         "    AEProject\n"
         "        AESelect\n"
         "            AETable: P\n"
         "            AEExistsPredicate\n"
         "                AESubQuery {correlated}\n"
         "                    AEUnion\n"
         "                        AEProject\n"
         "                            AETable: STORE.DEPTS\n"
         "                            AEValueList\n"
         "                                AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
         "                        AEProject\n"
         "                            AESelect\n"
         "                                AETable: STORE.NUMBERS\n"
         "                                AEComparison: EQ\n"
         "                                    AEValueList\n"
         "                                        AEColumn: \"STORE\".\"NUMBERS\".\"ID\"\n"
         "                                    AEValueList\n"
         "                                        AEColumn: \"P\".\"ID\" {outer}\n"
         "                            AEValueList\n"
         "                                AEColumn: \"STORE\".\"NUMBERS\".\"ID\"\n"
         "        AEValueList\n"
         "            AEColumn: \"P\".\"ID\"\n"
         "=> ID INTEGER(10) NOT NULL\n"},
        // Inside a sub-query the right operand still does not see the left operand's tables.
        {"SELECT ID FROM PEOPLE P WHERE EXISTS (SELECT DEPT_ID FROM DEPTS UNION SELECT ID FROM NUMBERS WHERE "
         "TITLE = 'x')",
         "error ColumnNotFound 42S22: TITLE"},
    };
    CheckSetOperationCases(std::begin(kCases), std::end(kCases));
}

} // namespace
} // namespace AEBuildTest
} // namespace Tests
} // namespace Varav
