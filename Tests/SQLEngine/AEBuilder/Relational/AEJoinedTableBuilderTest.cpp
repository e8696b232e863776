// Joined tables built from SQL text against the seeded store: the four joins with their ON
// conditions, cross joins, the ODBC outer-join escape, nesting, and what an ON condition may name.
#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AETestPaths.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Relational/AEJoinedTableBuilder.h"
#include "SQLEngine/AEBuilder/Relational/AETableRefListBuilder.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSNullParseNode.h"
#include "SQLEngine/Parser/PSParser.h"
#include "SQLEngine/Parser/PSRootParseNode.h"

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

// Checks joins by comparing text dumps of the built trees, at three levels. JoinedTableFrom and
// JoinedTableOuterMarks parse a statement, take the FROM list out of the parse tree and run
// AETableRefListBuilder on it in a new scope; the statement test sends whole queries through the
// harness; the last test gives AEJoinedTableBuilder parse nodes put together by hand. Outside the
// statement test, a Prepare has to come first, because the parser call reads the connection from
// the engine's current statement. Each test keeps one harness for all its rows, while a new scope
// for each direct build keeps table names from clashing between rows.
std::string JoinedTableSeedPath()
{
    return std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed";
}

// The FROM list of SELECT * FROM <in_from> built in a top-most scope: the dump of its tree with its
// columns, each as "NAME TYPE", or the refusal.
std::string JoinedTableFrom(AEBuildHarness& io_harness, const std::string& in_from)
{
    // The engine's context comes with a prepare.
    io_harness.Prepare("SELECT 1");
    // The parse stands outside the try block, so text that doesn't parse escapes as an exception
    // and can't pass for a refusal by the builder. The root has to live until the build is done,
    // since the builder is given a node from inside its tree.
    Support::AutoPtr<SQLEngine::PSRootParseNode> root(
        SQLEngine::PSParser::Parse(io_harness.Engine().GetStatement()->GetParentConnection(),
                                   Support::varav_wstring(("SELECT * FROM " + in_from).c_str()), false));
    try
    {
        // Table names must be unique within a scope and nearly every row uses P and D, so a scope
        // kept from one row to the next would refuse the second row with TableOrCorNameNotUnique.
        SQLEngine::AEQueryScope scope(&io_harness.Engine());
        SQLEngine::AETableRefListBuilder builder(&scope);
        // Child 3 of the parsed SELECT is its FROM list. The select list and the rest of the
        // statement are not built, so the result is the join tree alone, without a query or
        // projection above it.
        Support::AutoPtr<SQLEngine::AERelationalExpr> built = builder.Build(root->GetRootNode()->GetChild(3));
        // The tree dump ends with a line break, which puts the "=>" and the columns on a line of
        // their own, as in "=> ID INTEGER(10) NOT NULL; NAME VARCHAR(20)".
        std::string text = AEBuildTreeDump(built.Get()) + "=>";
        for (uint16_t i = 0; i < built->GetColumnCount(); ++i)
        {
            text += (0 == i) ? " " : "; ";
            text += AEBuildColumnText(built->GetColumn(i));
        }
        return text;
    }
    catch (const Support::ErrorException& e)
    {
        // Catches refusals from the build, so that a row can expect them as text, for example
        // "error NonUniqueColRef 42000: DEPT_ID".
        return "error " + AEBuildErrorOf(e).Text();
    }
}

// clang-format off
// The columns of PEOPLE followed by those of DEPTS, and the condition P.DEPT_ID = D.DEPT_ID at an indent.
#define JOINED_PEOPLE_DEPTS                                                                                  \
    "ID INTEGER(10) NOT NULL; NAME VARCHAR(20); CITY VARCHAR(20); AGE SMALLINT(5); DEPT_ID INTEGER(10); " \
    "DEPT_ID INTEGER(10) NOT NULL; TITLE VARCHAR(30) NOT NULL; BUDGET DECIMAL(12)"
// The indent has to be a string literal, because it is glued to the literals next to it at compile
// time. A tree level is four spaces: the condition of a top join takes four, and that of a join
// nested in another takes eight.
#define JOINED_ON_DEPT_ID(indent)                                                                            \
    indent "AEComparison: EQ\n"                                                                              \
    indent "    AEValueList\n"                                                                               \
    indent "        AEColumn: \"P\".\"DEPT_ID\"\n"                                                          \
    indent "    AEValueList\n"                                                                               \
    indent "        AEColumn: \"D\".\"DEPT_ID\"\n"
// clang-format on

struct JoinedTableCase
{
    // Holds just the text after FROM in the first two tables, and a whole statement in the third.
    const char* m_sql;
    // Compared exactly, with indents and line breaks. The column line ends with a line break for
    // whole statements, which the harness dumps, but not for FROM lists, which JoinedTableFrom
    // dumps.
    const char* m_expected;
};

// The four join types give the same column list, left operand first, with the NOT NULL marks
// unchanged, and the escape adds no node of its own. An ON condition sees only the operands of its
// join: N.ID is refused whether NUMBERS stands before or after the comma, and S.PERSON_ID is
// refused when S is joined later. A bare ID resolves because only PEOPLE has that column, while
// DEPT_ID is in both tables and so is ambiguous.
const JoinedTableCase kJoinFromCases[] = {
    {"PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID",
     "AEJoin: AE_INNER_JOIN\n"
     "    AETable: P\n"
     "    AETable: D\n" JOINED_ON_DEPT_ID("    ") "=> " JOINED_PEOPLE_DEPTS},
    {"PEOPLE P LEFT OUTER JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID",
     "AEJoin: AE_LEFT_OUTER_JOIN\n"
     "    AETable: P\n"
     "    AETable: D\n" JOINED_ON_DEPT_ID("    ") "=> " JOINED_PEOPLE_DEPTS},
    {"PEOPLE P RIGHT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID",
     "AEJoin: AE_RIGHT_OUTER_JOIN\n"
     "    AETable: P\n"
     "    AETable: D\n" JOINED_ON_DEPT_ID("    ") "=> " JOINED_PEOPLE_DEPTS},
    {"PEOPLE P FULL OUTER JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID",
     "AEJoin: AE_FULL_OUTER_JOIN\n"
     "    AETable: P\n"
     "    AETable: D\n" JOINED_ON_DEPT_ID("    ") "=> " JOINED_PEOPLE_DEPTS},
    {"PEOPLE CROSS JOIN DEPTS", "AECrossJoin\n"
                                "    AETable: STORE.PEOPLE\n"
                                "    AETable: STORE.DEPTS\n"
                                "=> " JOINED_PEOPLE_DEPTS},
    {"{oj PEOPLE P LEFT OUTER JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID}",
     "AEJoin: AE_LEFT_OUTER_JOIN\n"
     "    AETable: P\n"
     "    AETable: D\n" JOINED_ON_DEPT_ID("    ") "=> " JOINED_PEOPLE_DEPTS},
    {"(PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID) JOIN SALES.PEOPLE S ON S.PERSON_ID = P.ID",
     "AEJoin: AE_INNER_JOIN\n"
     "    AEJoin: AE_INNER_JOIN\n"
     "        AETable: P\n"
     "        AETable: D\n" JOINED_ON_DEPT_ID(
         "        ") "    AETable: S\n"
                     "    AEComparison: EQ\n"
                     "        AEValueList\n"
                     "            AEColumn: \"S\".\"PERSON_ID\"\n"
                     "        AEValueList\n"
                     "            AEColumn: \"P\".\"ID\"\n"
                     "=> " JOINED_PEOPLE_DEPTS "; PERSON_ID INTEGER(10) NOT NULL; AMOUNT DECIMAL(10)"},
    {"PEOPLE P JOIN DEPTS D ON ID = 1", "AEJoin: AE_INNER_JOIN\n"
                                        "    AETable: P\n"
                                        "    AETable: D\n"
                                        "    AEComparison: EQ\n"
                                        "        AEValueList\n"
                                        "            AEColumn: \"P\".\"ID\"\n"
                                        "        AEValueList\n"
                                        "            AELiteral: 1; Unsigned Integer Literal\n"
                                        "=> " JOINED_PEOPLE_DEPTS},
    {"PEOPLE JOIN DEPTS ON DEPT_ID = DEPT_ID", "error NonUniqueColRef 42000: DEPT_ID"},
    {"PEOPLE P JOIN DEPTS D ON N.ID = P.ID, NUMBERS N", "error MultiPartColNameNotBound 42S22: N.ID"},
    {"NUMBERS N, PEOPLE P JOIN DEPTS D ON N.ID = P.ID", "error MultiPartColNameNotBound 42S22: N.ID"},
    {"PEOPLE P JOIN DEPTS D ON S.PERSON_ID = P.ID JOIN SALES.PEOPLE S ON 1 = 1",
     "error MultiPartColNameNotBound 42S22: S.PERSON_ID"},
    {"PEOPLE P JOIN DEPTS P ON 1 = 1", "error TableOrCorNameNotUnique 42000: P"},
    // The tables of a join share the FROM clause's names with its other entries.
    {"PEOPLE P JOIN DEPTS D ON 1 = 1, NUMBERS P", "error TableOrCorNameNotUnique 42000: P"},
    {"NUMBERS D, PEOPLE P JOIN DEPTS D ON 1 = 1", "error TableOrCorNameNotUnique 42000: D"},
    {"PEOPLE P JOIN DEPTS D ON 1 = 1 JOIN NUMBERS D ON 1 = 1", "error TableOrCorNameNotUnique 42000: D"},
};

// Covers the tree shape, the columns and the refusals of a FROM list on its own, so a failure here
// points at the table builders and not at the later steps of a query.
TEST(AEJoinedTableBuilderTest, JoinedTablesInTheFromList)
{
    AEBuildHarness harness(JoinedTableSeedPath());
    for (const JoinedTableCase& c : kJoinFromCases)
    {
        SCOPED_TRACE(c.m_sql);
        EXPECT_EQ(c.m_expected, JoinedTableFrom(harness, c.m_sql));
    }
}

// The relations of the FROM list, one a line as the tree log names them, each marked "(outer)"
// when it is an operand of an outer join.
std::string JoinedTableOuterMarks(AEBuildHarness& io_harness, const std::string& in_from)
{
    io_harness.Prepare("SELECT 1");
    Support::AutoPtr<SQLEngine::PSRootParseNode> root(
        SQLEngine::PSParser::Parse(io_harness.Engine().GetStatement()->GetParentConnection(),
                                   Support::varav_wstring(("SELECT * FROM " + in_from).c_str()), false));
    // There is no try block here, so a refusal escapes and fails the test. Rows for this function
    // need a FROM list that builds.
    SQLEngine::AEQueryScope scope(&io_harness.Engine());
    SQLEngine::AETableRefListBuilder builder(&scope);
    Support::AutoPtr<SQLEngine::AERelationalExpr> built = builder.Build(root->GetRootNode()->GetChild(3));
    std::string text;
    // The loop header has no step because GetNext moves the walker on. Parents come before their
    // children, which gives the lines the order of the tree log.
    for (SQLEngine::AETreeWalker walker(built.Get()); walker.HasMore();)
    {
        // The level belongs to the node that GetNext is about to return, so it has to be read
        // first; read afterwards, it would describe the following node and shift the indents.
        const uint32_t level = walker.GetNextLevel();
        SQLEngine::AENode* node = walker.GetNext();
        // Leaves out the ON conditions with their value lists and literals, so the expected text
        // shows relations only.
        if (node->IsRelationalExpr())
        {
            text += std::string(4 * level, ' ') + node->GetLogString().GetAsUTF8();
            // The mark sits on the operand and not on the join. In P LEFT JOIN D the lines for P
            // and D end in "(outer)", while the line of the AEJoin itself does not.
            text += node->GetAsRelationalExpr()->IsOuterJoinExpr() ? " (outer)\n" : "\n";
        }
    }
    return text;
}

// LEFT and RIGHT joins mark both operands just as FULL does, not only the side that may be filled
// with nulls. Inner and cross joins mark neither. In the last row the full join is an operand of
// an inner join, so it stays unmarked while D and N below it are marked.
const JoinedTableCase kOuterMarkCases[] = {
    {"PEOPLE P JOIN DEPTS D ON 1 = 1", "AEJoin: AE_INNER_JOIN\n    AETable: P\n    AETable: D\n"},
    {"PEOPLE P LEFT JOIN DEPTS D ON 1 = 1",
     "AEJoin: AE_LEFT_OUTER_JOIN\n    AETable: P (outer)\n    AETable: D (outer)\n"},
    {"PEOPLE P RIGHT JOIN DEPTS D ON 1 = 1",
     "AEJoin: AE_RIGHT_OUTER_JOIN\n    AETable: P (outer)\n    AETable: D (outer)\n"},
    {"PEOPLE P FULL JOIN DEPTS D ON 1 = 1",
     "AEJoin: AE_FULL_OUTER_JOIN\n    AETable: P (outer)\n    AETable: D (outer)\n"},
    {"PEOPLE P CROSS JOIN DEPTS D", "AECrossJoin\n    AETable: P\n    AETable: D\n"},
    {"{oj PEOPLE P LEFT OUTER JOIN DEPTS D ON 1 = 1}",

     "AEJoin: AE_LEFT_OUTER_JOIN\n    AETable: P (outer)\n    AETable: D (outer)\n"},
    // An outer join over an inner join marks the inner join, not the tables inside it.
    {"(PEOPLE P JOIN DEPTS D ON 1 = 1) LEFT JOIN NUMBERS N ON 1 = 1", "AEJoin: AE_LEFT_OUTER_JOIN\n"
                                                                      "    AEJoin: AE_INNER_JOIN (outer)\n"
                                                                      "        AETable: P\n"
                                                                      "        AETable: D\n"
                                                                      "    AETable: N (outer)\n"},
    {"PEOPLE P JOIN (DEPTS D FULL JOIN NUMBERS N ON 1 = 1) ON 1 = 1", "AEJoin: AE_INNER_JOIN\n"
                                                                      "    AETable: P\n"
                                                                      "    AEJoin: AE_FULL_OUTER_JOIN\n"
                                                                      "        AETable: D (outer)\n"
                                                                      "        AETable: N (outer)\n"},
};

// The mark is not part of the normal tree dump, so the other tests in this group would not notice
// if it were lost or put on the wrong node.
TEST(AEJoinedTableBuilderTest, OuterJoinsMarkBothOperands)
{
    AEBuildHarness harness(JoinedTableSeedPath());
    for (const JoinedTableCase& c : kOuterMarkCases)
    {
        SCOPED_TRACE(c.m_sql);
        EXPECT_EQ(c.m_expected, JoinedTableOuterMarks(harness, c.m_sql));
    }
}

// Whole statements: what the rest of the query and the sub-queries in an ON condition see.
const JoinedTableCase kJoinStatementCases[] = {
    // The WHERE clause and the select list see the columns of every joined table.
    {"SELECT P.NAME, D.TITLE FROM PEOPLE P LEFT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID "
     "WHERE D.BUDGET > 100",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AEJoin: AE_LEFT_OUTER_JOIN\n"
     "                AETable: P\n"
     "                AETable: D\n"
     "                AEComparison: EQ\n"
     "                    AEValueList\n"
     "                        AEColumn: \"P\".\"DEPT_ID\"\n"
     "                    AEValueList\n"
     "                        AEColumn: \"D\".\"DEPT_ID\"\n"
     "            AEComparison: GT\n"
     "                AEValueList\n"
     "                    AEColumn: \"D\".\"BUDGET\"\n"
     "                AEValueList\n"
     "                    AELiteral: 100; Unsigned Integer Literal\n"
     "        AEValueList\n"
     "            AEColumn: \"P\".\"NAME\"\n"
     "            AEColumn: \"D\".\"TITLE\"\n"
     "=> NAME VARCHAR(20); TITLE VARCHAR(30) NOT NULL\n"},
    {"SELECT N.ID FROM PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID, NUMBERS N WHERE N.ID = P.ID",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AECrossJoin\n"
     "                AEJoin: AE_INNER_JOIN\n"
     "                    AETable: P\n"
     "                    AETable: D\n"
     "                    AEComparison: EQ\n"
     "                        AEValueList\n"
     "                            AEColumn: \"P\".\"DEPT_ID\"\n"
     "                        AEValueList\n"
     "                            AEColumn: \"D\".\"DEPT_ID\"\n"
     "                AETable: N\n"
     "            AEComparison: EQ\n"
     "                AEValueList\n"
     "                    AEColumn: \"N\".\"ID\"\n"
     "                AEValueList\n"
     "                    AEColumn: \"P\".\"ID\"\n"
     "        AEValueList\n"
     "            AEColumn: \"N\".\"ID\"\n"
     "=> ID INTEGER(10) NOT NULL\n"},
    {"SELECT DEPT_ID FROM PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID",
     "error NonUniqueColRef 42000: DEPT_ID"},
    // A sub-query of an ON condition sees the join's operands, and not the other FROM entries.
    {"SELECT P.ID FROM PEOPLE P JOIN DEPTS D "
     "ON D.DEPT_ID IN (SELECT N.ID FROM NUMBERS N WHERE N.ID = P.ID)",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_INNER_JOIN\n"
     "            AETable: P\n"
     "            AETable: D\n"
     "            AEInPredicate\n"
     "                AEValueList\n"
     "                    AEColumn: \"D\".\"DEPT_ID\"\n"
     "                AESubQuery {correlated}\n"
     "                    AEProject\n"
     "                        AESelect\n"
     "                            AETable: N\n"
     "                            AEComparison: EQ\n"
     "                                AEValueList\n"
     "                                    AEColumn: \"N\".\"ID\"\n"
     "                                AEValueList\n"
     "                                    AEColumn: \"P\".\"ID\" {outer}\n"
     "                        AEValueList\n"
     "                            AEColumn: \"N\".\"ID\"\n"
     "        AEValueList\n"
     "            AEColumn: \"P\".\"ID\"\n"
     "=> ID INTEGER(10) NOT NULL\n"},
    {"SELECT P.ID FROM NUMBERS N, PEOPLE P JOIN DEPTS D "
     "ON EXISTS (SELECT 1 FROM TEXTS T WHERE T.ID = N.ID)",
     "error MultiPartColNameNotBound 42S22: N.ID"},
    // Aggregates have no place in an ON condition.
    {"SELECT P.ID FROM PEOPLE P JOIN DEPTS D ON COUNT(*) = 1", "error AggrFunctionInOn 42000:"},
    // A join in a scalar sub-query of the select list refers to the enclosing query.
    {"SELECT (SELECT MAX(D.TITLE) FROM DEPTS D JOIN NUMBERS N ON N.ID = D.DEPT_ID AND D.DEPT_ID = P.DEPT_ID) "
     "FROM PEOPLE P",
     "AEQuery\n"
     "    AEProject\n"
     "        AETable: P\n"
     "        AEValueList\n"
     "            AERename: EXPR_1\n"
     "                AEValueSubQuery {correlated}\n"
     "                    AEProject\n"
     "                        AEAggregate\n"
     "                            AEJoin: AE_INNER_JOIN\n"
     "                                AETable: D\n"
     "                                AETable: N\n"
     "                                AEAnd\n"
     "                                    AEComparison: EQ\n"
     "                                        AEValueList\n"
     "                                            AEColumn: \"N\".\"ID\"\n"
     "                                        AEValueList\n"
     "                                            AEColumn: \"D\".\"DEPT_ID\"\n"
     "                                    AEComparison: EQ\n"
     "                                        AEValueList\n"
     "                                            AEColumn: \"D\".\"DEPT_ID\"\n"
     "                                        AEValueList\n"
     "                                            AEColumn: \"P\".\"DEPT_ID\" {outer}\n"
     "                            AEValueList\n"
     "                                AEAggrFunction: MAX ALL\n"
     "                                    AEColumn: \"D\".\"TITLE\"\n"
     "                        AEValueList\n"
     "                            AERename: EXPR_1\n"
     "                                AEProxyColumn: AEAggregate - column #0\n"
     "=> EXPR_1 VARCHAR(30)\n"},
};

// Runs the whole path from text to query tree, which shows how the join's scope meets the rest of
// the statement. A column found in an enclosing query is dumped with {outer} and its sub-query
// with {correlated}: in the IN row P.ID is such a column, because P belongs to the join around the
// sub-query. The EXISTS row is refused since N is a separate FROM entry, which the ON condition
// can't see even from inside a sub-query.
TEST(AEJoinedTableBuilderTest, JoinedTablesInStatements)
{
    AEBuildHarness harness(JoinedTableSeedPath());
    for (const JoinedTableCase& c : kJoinStatementCases)
    {
        SCOPED_TRACE(c.m_sql);
        EXPECT_EQ(c.m_expected, harness.Prepare(c.m_sql));
    }
}

// Gives the builder parse nodes that the grammar would not hand it, and checks both the error and
// the state of the scope afterwards. The shapes reuse real table references, so that a builder
// which opened tables before checking the shape would leave a table symbol behind.
TEST(AEJoinedTableBuilderTest, JoinsOfAnotherShapeAreRefusedBeforeAnyTableIsOpened)
{
    AEBuildHarness harness(JoinedTableSeedPath());
    // Its result is not needed; the call gives the engine the statement whose connection the
    // parser is passed next.
    harness.Prepare("SELECT 1");
    // Owns the real nodes that the hand-made shapes point to. It is declared before them and so
    // destroyed after them, which keeps the borrowed children valid for the whole test.
    Support::AutoPtr<SQLEngine::PSRootParseNode> root(SQLEngine::PSParser::Parse(
        harness.Engine().GetStatement()->GetParentConnection(),
        Support::varav_wstring("SELECT * FROM PEOPLE P JOIN DEPTS D ON 1 = 1"), false));
    // The FROM list's join, its two table references and its condition; parse nodes do not own
    // their children, so the shapes below borrow them.
    SQLEngine::PSParseNode* join = root->GetRootNode()->GetChild(3)->GetChild(0);
    // A valid reference to PEOPLE under the name P. It serves as an operand in three shapes and,
    // on its own, as a node that is not a join.
    SQLEngine::PSParseNode* left = join->GetChild(0);
    SQLEngine::PSParseNode* right = join->GetChild(1);
    SQLEngine::PSParseNode* condition = join->GetChild(2);
    // Fills the place of a child that is left out. Two shapes share this one object, which works
    // because a parent does not delete its children.
    SQLEngine::PSNullParseNode none;

    // Has the right number of children, so a check of the count alone would let it through; the
    // fault is that the third child is the null node.
    SQLEngine::PSNonTerminalParseNode withoutCondition(SQLEngine::PS_NT_INNER_JOIN);
    withoutCondition.AddChild(left);
    withoutCondition.AddChild(right);
    withoutCondition.AddChild(&none);
    // Here the condition's place is missing altogether, so reading child 2 without checking the
    // count first would go past the end.
    SQLEngine::PSNonTerminalParseNode twoChildren(SQLEngine::PS_NT_LEFT_OUTER_JOIN);
    twoChildren.AddChild(left);
    twoChildren.AddChild(right);
    // The reverse case: each child is valid, but a cross join takes no condition, so the third one
    // makes the shape wrong.
    SQLEngine::PSNonTerminalParseNode crossWithCondition(SQLEngine::PS_NT_CROSS_JOIN);
    crossWithCondition.AddChild(left);
    crossWithCondition.AddChild(right);
    crossWithCondition.AddChild(condition);
    // The escape has its one child, but that child is the null node and not a join.
    SQLEngine::PSNonTerminalParseNode emptyEscape(SQLEngine::PS_NT_OUTER_JOIN_VT);
    emptyEscape.AddChild(&none);

    struct Case
    {
        const char* m_name;
        SQLEngine::PSParseNode* m_node;
    };
    // The first four rows are join or escape nodes with wrong children. The last three are sound
    // nodes from the real parse tree whose type is not a join, so they test the choice by node
    // type and not the check of the children.
    const Case kCases[] = {
        {"inner join without a condition", &withoutCondition},
        {"outer join of two children", &twoChildren},
        {"cross join with a condition", &crossWithCondition},
        {"escape around nothing", &emptyEscape},
        {"a table reference", left},
        {"a condition", condition},
        {"an identifier", left->GetChild(1)},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        // A new scope for each shape means that the counts checked below come from this shape
        // alone.
        SQLEngine::AEQueryScope scope(&harness.Engine());
        SQLEngine::AEJoinedTableBuilder builder(&scope);
        // Only the error's key is compared, as the shapes differ in what is wrong with them but
        // share the one refusal.
        EXPECT_EQ("InvalidParseTree",
                  AEAlgebraTest::CatchAlgebraError([&] { builder.Build(c.m_node); }).m_key);
        // Had the builder opened P before it looked at the rest of the join, the scope would hold
        // at least one symbol here. Zero shows that the shape was checked first.
        EXPECT_EQ(0u, scope.GetTableSymbolCount());
        // The refused join must not stay behind as the scope's current join either.
        EXPECT_EQ(nullptr, scope.GetCurrentJoinExpr());
    }
}

} // namespace
} // namespace AEBuildTest
} // namespace Tests
} // namespace Varav
