// Statements the algebra builders build against the seeded store, as data: the SQL text and the
// tree prepared from it (the tree log's outline, each node's details in braces after its log text,
// see AEBuildHarness.h) and the output columns of the query. The statements that the algebra node
// tests built by hand are replayed here from their text. Run in process by AEBuildTreeTableTest and
// through a driver manager (the tree log of a prepare) by the prepare program.
#ifndef VARAV_TESTS_SQLENGINE_AEBUILDER_AEBUILDTREECASES_H
#define VARAV_TESTS_SQLENGINE_AEBUILDER_AEBUILDTREECASES_H

namespace Varav
{
namespace Tests
{
namespace AEBuildTest
{

// A statement and its tree: settings ("engine.5=Y") or nullptr; the outline or nullptr when only
// the columns matter; the columns "NAME TYPE(size) ..." or nullptr when they are not pinned.
struct AEBuildTreeCase
{
    // One engine setting in the form AEBuildOptionsWith takes: the text is cut at its first "=",
    // so "engine.5=N" becomes key "engine.5" with value "N" in m_engineSettings, and nullptr
    // leaves that map empty. The text must contain a "=", and it holds a single setting: anything
    // after the first "=" is part of the value, so a second pair added behind it would not be
    // split off. The other options, such as catalogs, schemas and identifier case, cannot be set
    // from here; with AEBuildOptionsWith they keep their defaults (no catalogs, schemas on, mixed
    // case).
    const char* m_settings;
    // UTF-8 text, which AEBuildHarness::Build converts before preparing. It has to yield exactly
    // one statement, since Build throws NotOneStatement for none or for several, and Prepare then
    // returns an "error ..." text instead of a tree. Names written without a schema appear in the
    // outline with the schema they resolved to, so PEOPLE is expected as STORE.PEOPLE, while a
    // table with a correlation name appears under that name alone. Quotes inside SQL identifiers
    // are escaped twice over: once for SQL by doubling, once for C++ by a backslash.
    const char* m_sql;
    // Must match the node lines of AEBuildTreeDump character for character: four blanks per level,
    // a newline after every node including the last, and no "=>" line, whose content belongs in
    // m_columns. Details in braces are joined by "; ", but sort keys among themselves by ", ".
    // Sort keys count columns from 0 while SQL positions count from 1, so ORDER BY 2 DESC, 1 over
    // two columns gives {1 desc, 0 asc; 2 shown}. ORDER BY CITY with only NAME selected gives {1
    // asc; 1 shown}: CITY is projected as column 1 for sorting but not passed on.
    const char* m_outline;
    // The text AEBuildTreeDump writes after "=> ", without its newline: one AEBuildColumnText per
    // output column, joined by "; ". The number in parentheses is the column size alone, so a
    // DECIMAL shows no scale. A column that may hold nulls carries no mark, and only one reported
    // as SQL_NO_NULLS gets " NOT NULL"; " UNSIGNED" comes before it and is written for integer
    // types other than BIT. Hidden sort columns do not belong here: SELECT NAME ... ORDER BY CITY
    // expects just "NAME VARCHAR(20)". An unnamed column would show as "-".
    const char* m_columns;
};

// Generated names count only the items that need one, not select positions: in ID AS PERSON, AGE +
// 1, 'x', NAME the second item is EXPR_1 and the third EXPR_2. Chained set operations and
// multi-row VALUES nest to the left, so three rows give a union of a union and a constructor. The
// two GROUP BY CITY, CITY rows belong together: "engine.5=N" keeps both keys, the default keeps
// one. AETop logs no row count, so its outline reads the same for TOP 3 and TOP 5, whereas
// AETopNSort shows its count as a literal child.
const AEBuildTreeCase kAEBuildTreeCases[] = {
    // Star, qualified star, aliases and generated names.
    {nullptr, "SELECT * FROM PEOPLE",
     "AEQuery\n"
     "    AEProject\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"DEPT_ID\"\n",
     "ID INTEGER(10) NOT NULL; NAME VARCHAR(20); CITY VARCHAR(20); AGE SMALLINT(5); DEPT_ID INTEGER(10)"},
    {nullptr, "SELECT PEOPLE.* FROM PEOPLE",
     "AEQuery\n"
     "    AEProject\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"DEPT_ID\"\n",
     "ID INTEGER(10) NOT NULL; NAME VARCHAR(20); CITY VARCHAR(20); AGE SMALLINT(5); DEPT_ID INTEGER(10)"},
    {nullptr, "SELECT D.*, P.NAME FROM PEOPLE P, DEPTS D",
     "AEQuery\n"
     "    AEProject\n"
     "        AECrossJoin\n"
     "            AETable: P\n"
     "            AETable: D\n"
     "        AEValueList\n"
     "            AEColumn: \"D\".\"DEPT_ID\"\n"
     "            AEColumn: \"D\".\"TITLE\"\n"
     "            AEColumn: \"D\".\"BUDGET\"\n"
     "            AEColumn: \"P\".\"NAME\"\n",
     "DEPT_ID INTEGER(10) NOT NULL; TITLE VARCHAR(30) NOT NULL; BUDGET DECIMAL(12); NAME VARCHAR(20)"},
    {nullptr, "SELECT * FROM STORE.PEOPLE, STORE.DEPTS",
     "AEQuery\n"
     "    AEProject\n"
     "        AECrossJoin\n"
     "            AETable: STORE.PEOPLE\n"
     "            AETable: STORE.DEPTS\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"DEPT_ID\"\n"
     "            AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
     "            AEColumn: \"STORE\".\"DEPTS\".\"TITLE\"\n"
     "            AEColumn: \"STORE\".\"DEPTS\".\"BUDGET\"\n",
     "ID INTEGER(10) NOT NULL; NAME VARCHAR(20); CITY VARCHAR(20); AGE SMALLINT(5); DEPT_ID INTEGER(10); "
     "DEPT_ID INTEGER(10) NOT NULL; TITLE VARCHAR(30) NOT NULL; BUDGET DECIMAL(12)"},
    {nullptr, "SELECT ID AS PERSON, AGE + 1, 'x', NAME FROM PEOPLE",
     "AEQuery\n"
     "    AEProject\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEValueList\n"
     "            AERename: PERSON\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "            AERename: EXPR_1\n"
     "                AEAdd\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                    AELiteral: 1; Unsigned Integer Literal\n"
     "            AERename: EXPR_2\n"
     "                AELiteral: x; Character String Literal\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n",
     nullptr},
    {nullptr, "SELECT -AGE, +AGE, -1 FROM PEOPLE",
     "AEQuery\n"
     "    AEProject\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEValueList\n"
     "            AERename: EXPR_1\n"
     "                AENegate\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "            AERename: EXPR_2\n"
     "                AENegate\n"
     "                    AELiteral: 1; Signed Integer Literal\n",
     nullptr},
    {nullptr, "SELECT 1",
     "AEQuery\n"
     "    AEProject\n"
     "        AEDummyTable\n"
     "        AEValueList\n"
     "            AERename: EXPR_1\n"
     "                AELiteral: 1; Unsigned Integer Literal\n",
     nullptr},
    {nullptr, "SELECT ID FROM PEOPLE WHERE NAME = ?",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEComparison: EQ\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "                AEValueList\n"
     "                    AEParameter\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n",
     nullptr},
    // Correlation names, column lists, one table name in two schemas.
    {nullptr, "SELECT X.P, X.Q FROM SALES.PEOPLE AS X(P, Q)",
     "AEQuery\n"
     "    AEProject\n"
     "        AETable: X\n"
     "        AEValueList\n"
     "            AEColumn: \"X\".\"P\"\n"
     "            AEColumn: \"X\".\"Q\"\n",
     "P INTEGER(10) NOT NULL; Q DECIMAL(10)"},
    {nullptr, "SELECT S.PERSON_ID, P.ID FROM SALES.PEOPLE S, STORE.PEOPLE P",
     "AEQuery\n"
     "    AEProject\n"
     "        AECrossJoin\n"
     "            AETable: S\n"
     "            AETable: P\n"
     "        AEValueList\n"
     "            AEColumn: \"S\".\"PERSON_ID\"\n"
     "            AEColumn: \"P\".\"ID\"\n",
     "PERSON_ID INTEGER(10) NOT NULL; ID INTEGER(10) NOT NULL"},
    {nullptr, "SELECT SALES.PEOPLE.AMOUNT, PEOPLE.PERSON_ID FROM SALES.PEOPLE",
     "AEQuery\n"
     "    AEProject\n"
     "        AETable: SALES.PEOPLE\n"
     "        AEValueList\n"
     "            AEColumn: \"SALES\".\"PEOPLE\".\"AMOUNT\"\n"
     "            AEColumn: \"SALES\".\"PEOPLE\".\"PERSON_ID\"\n",
     "AMOUNT DECIMAL(10); PERSON_ID INTEGER(10) NOT NULL"},
    {nullptr, "SELECT P.ID FROM PEOPLE, PEOPLE AS P",
     "AEQuery\n"
     "    AEProject\n"
     "        AECrossJoin\n"
     "            AETable: STORE.PEOPLE\n"
     "            AETable: P\n"
     "        AEValueList\n"
     "            AEColumn: \"P\".\"ID\"\n",
     nullptr},
    // Derived tables.
    {nullptr, "SELECT D.N FROM (SELECT NAME AS N FROM PEOPLE) D",
     "AEQuery\n"
     "    AEProject\n"
     "        AESubQuery {D}\n"
     "            AEProject\n"
     "                AETable: STORE.PEOPLE\n"
     "                AEValueList\n"
     "                    AERename: N\n"
     "                        AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "        AEValueList\n"
     "            AEColumn: \"D\".\"N\"\n",
     "N VARCHAR(20)"},
    {nullptr, "SELECT * FROM (SELECT TOP 3 NAME FROM PEOPLE ORDER BY NAME) D",
     "AEQuery\n"
     "    AEProject\n"
     "        AESubQuery {D}\n"
     "            AETopNSort {0 asc; 1 shown}\n"
     "                AEProject\n"
     "                    AETable: STORE.PEOPLE\n"
     "                    AEValueList\n"
     "                        AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "                AELiteral: 3; Unsigned Integer Literal\n"
     "        AEValueList\n"
     "            AEColumn: \"D\".\"NAME\"\n",
     "NAME VARCHAR(20)"},
    {nullptr, "SELECT D.A FROM (SELECT DEPT_ID FROM DEPTS) AS D(A), (SELECT ID FROM PEOPLE) AS E",
     "AEQuery\n"
     "    AEProject\n"
     "        AECrossJoin\n"
     "            AESubQuery {D}\n"
     "                AEProject\n"
     "                    AETable: STORE.DEPTS\n"
     "                    AEValueList\n"
     "                        AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
     "            AESubQuery {E}\n"
     "                AEProject\n"
     "                    AETable: STORE.PEOPLE\n"
     "                    AEValueList\n"
     "                        AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "        AEValueList\n"
     "            AEColumn: \"D\".\"A\"\n",
     "A INTEGER(10) NOT NULL"},
    // Joins.
    {nullptr, "SELECT P.NAME, D.TITLE FROM PEOPLE P, DEPTS D WHERE P.DEPT_ID = D.DEPT_ID",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AECrossJoin\n"
     "                AETable: P\n"
     "                AETable: D\n"
     "            AEComparison: EQ\n"
     "                AEValueList\n"
     "                    AEColumn: \"P\".\"DEPT_ID\"\n"
     "                AEValueList\n"
     "                    AEColumn: \"D\".\"DEPT_ID\"\n"
     "        AEValueList\n"
     "            AEColumn: \"P\".\"NAME\"\n"
     "            AEColumn: \"D\".\"TITLE\"\n",
     "NAME VARCHAR(20); TITLE VARCHAR(30) NOT NULL"},
    {nullptr, "SELECT NAME FROM PEOPLE P INNER JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_INNER_JOIN\n"
     "            AETable: P\n"
     "            AETable: D\n"
     "            AEComparison: EQ\n"
     "                AEValueList\n"
     "                    AEColumn: \"P\".\"DEPT_ID\"\n"
     "                AEValueList\n"
     "                    AEColumn: \"D\".\"DEPT_ID\"\n"
     "        AEValueList\n"
     "            AEColumn: \"P\".\"NAME\"\n",
     nullptr},
    {nullptr,
     "SELECT NAME, TITLE FROM STORE.PEOPLE LEFT OUTER JOIN STORE.DEPTS ON PEOPLE.DEPT_ID = DEPTS.DEPT_ID",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_LEFT_OUTER_JOIN\n"
     "            AETable: STORE.PEOPLE\n"
     "            AETable: STORE.DEPTS\n"
     "            AEComparison: EQ\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"DEPT_ID\"\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "            AEColumn: \"STORE\".\"DEPTS\".\"TITLE\"\n",
     nullptr},
    {nullptr, "SELECT NAME FROM {oj PEOPLE P LEFT OUTER JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID}",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_LEFT_OUTER_JOIN\n"
     "            AETable: P\n"
     "            AETable: D\n"
     "            AEComparison: EQ\n"
     "                AEValueList\n"
     "                    AEColumn: \"P\".\"DEPT_ID\"\n"
     "                AEValueList\n"
     "                    AEColumn: \"D\".\"DEPT_ID\"\n"
     "        AEValueList\n"
     "            AEColumn: \"P\".\"NAME\"\n",
     nullptr},
    {nullptr, "SELECT TITLE FROM PEOPLE P RIGHT OUTER JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_RIGHT_OUTER_JOIN\n"
     "            AETable: P\n"
     "            AETable: D\n"
     "            AEComparison: EQ\n"
     "                AEValueList\n"
     "                    AEColumn: \"P\".\"DEPT_ID\"\n"
     "                AEValueList\n"
     "                    AEColumn: \"D\".\"DEPT_ID\"\n"
     "        AEValueList\n"
     "            AEColumn: \"D\".\"TITLE\"\n",
     nullptr},
    {nullptr, "SELECT TITLE FROM PEOPLE P FULL OUTER JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_FULL_OUTER_JOIN\n"
     "            AETable: P\n"
     "            AETable: D\n"
     "            AEComparison: EQ\n"
     "                AEValueList\n"
     "                    AEColumn: \"P\".\"DEPT_ID\"\n"
     "                AEValueList\n"
     "                    AEColumn: \"D\".\"DEPT_ID\"\n"
     "        AEValueList\n"
     "            AEColumn: \"D\".\"TITLE\"\n",
     nullptr},
    {nullptr,
     "SELECT S.AMOUNT FROM (PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID) JOIN SALES.PEOPLE S ON "
     "S.PERSON_ID = P.ID",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_INNER_JOIN\n"
     "            AEJoin: AE_INNER_JOIN\n"
     "                AETable: P\n"
     "                AETable: D\n"
     "                AEComparison: EQ\n"
     "                    AEValueList\n"
     "                        AEColumn: \"P\".\"DEPT_ID\"\n"
     "                    AEValueList\n"
     "                        AEColumn: \"D\".\"DEPT_ID\"\n"
     "            AETable: S\n"
     "            AEComparison: EQ\n"
     "                AEValueList\n"
     "                    AEColumn: \"S\".\"PERSON_ID\"\n"
     "                AEValueList\n"
     "                    AEColumn: \"P\".\"ID\"\n"
     "        AEValueList\n"
     "            AEColumn: \"S\".\"AMOUNT\"\n",
     nullptr},
    {nullptr, "SELECT TITLE FROM PEOPLE JOIN DEPTS ON PEOPLE.DEPT_ID = DEPTS.DEPT_ID AND AGE > 30",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_INNER_JOIN\n"
     "            AETable: STORE.PEOPLE\n"
     "            AETable: STORE.DEPTS\n"
     "            AEAnd\n"
     "                AEComparison: EQ\n"
     "                    AEValueList\n"
     "                        AEColumn: \"STORE\".\"PEOPLE\".\"DEPT_ID\"\n"
     "                    AEValueList\n"
     "                        AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
     "                AEComparison: GT\n"
     "                    AEValueList\n"
     "                        AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                    AEValueList\n"
     "                        AELiteral: 30; Unsigned Integer Literal\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"DEPTS\".\"TITLE\"\n",
     nullptr},
    // Predicates.
    {nullptr, "SELECT ID FROM PEOPLE WHERE AGE BETWEEN 20 AND 40",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEAnd\n"
     "                AEComparison: GE\n"
     "                    AEValueList\n"
     "                        AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                    AEValueList\n"
     "                        AELiteral: 20; Unsigned Integer Literal\n"
     "                AEComparison: LE\n"
     "                    AEValueList\n"
     "                        AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                    AEValueList\n"
     "                        AELiteral: 40; Unsigned Integer Literal\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n",
     nullptr},
    {nullptr, "SELECT ID FROM PEOPLE WHERE AGE NOT BETWEEN 20 AND 40",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEOr\n"
     "                AEComparison: LT\n"
     "                    AEValueList\n"
     "                        AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                    AEValueList\n"
     "                        AELiteral: 20; Unsigned Integer Literal\n"
     "                AEComparison: GT\n"
     "                    AEValueList\n"
     "                        AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                    AEValueList\n"
     "                        AELiteral: 40; Unsigned Integer Literal\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n",
     nullptr},
    {nullptr, "SELECT ID FROM PEOPLE WHERE AGE <> 1 OR AGE >= 2 OR AGE <= 3 OR AGE < 4",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEOr\n"
     "                AEOr\n"
     "                    AEOr\n"
     "                        AEComparison: NE\n"
     "                            AEValueList\n"
     "                                AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                            AEValueList\n"
     "                                AELiteral: 1; Unsigned Integer Literal\n"
     "                        AEComparison: GE\n"
     "                            AEValueList\n"
     "                                AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                            AEValueList\n"
     "                                AELiteral: 2; Unsigned Integer Literal\n"
     "                    AEComparison: LE\n"
     "                        AEValueList\n"
     "                            AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                        AEValueList\n"
     "                            AELiteral: 3; Unsigned Integer Literal\n"
     "                AEComparison: LT\n"
     "                    AEValueList\n"
     "                        AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                    AEValueList\n"
     "                        AELiteral: 4; Unsigned Integer Literal\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n",
     nullptr},
    {nullptr, "SELECT ID FROM PEOPLE WHERE (ID, AGE) = (1, 34)",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEComparison: EQ\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                AEValueList\n"
     "                    AELiteral: 1; Unsigned Integer Literal\n"
     "                    AELiteral: 34; Unsigned Integer Literal\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n",
     nullptr},
    {nullptr, "SELECT ID FROM PEOPLE WHERE NOT (ID = 1 OR ID = 2) AND AGE IS NOT NULL",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEAnd\n"
     "                AENot\n"
     "                    AEOr\n"
     "                        AEComparison: EQ\n"
     "                            AEValueList\n"
     "                                AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "                            AEValueList\n"
     "                                AELiteral: 1; Unsigned Integer Literal\n"
     "                        AEComparison: EQ\n"
     "                            AEValueList\n"
     "                                AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "                            AEValueList\n"
     "                                AELiteral: 2; Unsigned Integer Literal\n"
     "                AENot\n"
     "                    AENullPredicate\n"
     "                        AEValueList\n"
     "                            AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n",
     nullptr},
    {nullptr, "SELECT ID FROM PEOPLE WHERE CITY IN ('Oslo', 'Rome')",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEInPredicate\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"
     "                AEValueList\n"
     "                    AELiteral: Oslo; Character String Literal\n"
     "                    AELiteral: Rome; Character String Literal\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n",
     nullptr},
    {nullptr, "SELECT ID FROM PEOPLE WHERE CITY NOT IN ('Oslo')",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AETable: STORE.PEOPLE\n"
     "            AENot\n"
     "                AEInPredicate\n"
     "                    AEValueList\n"
     "                        AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"
     "                    AEValueList\n"
     "                        AELiteral: Oslo; Character String Literal\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n",
     nullptr},
    {nullptr, "SELECT ID FROM PEOPLE WHERE DEPT_ID IN (SELECT DEPT_ID FROM DEPTS)",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEInPredicate\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"DEPT_ID\"\n"
     "                AESubQuery\n"
     "                    AEProject\n"
     "                        AETable: STORE.DEPTS\n"
     "                        AEValueList\n"
     "                            AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n",
     nullptr},
    {nullptr, "SELECT ID FROM PEOPLE WHERE NAME LIKE 'B%'",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AETable: STORE.PEOPLE\n"
     "            AELikePredicate\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "                AELiteral: B%; Character String Literal\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n",
     nullptr},
    {nullptr, "SELECT ID FROM PEOPLE WHERE NAME NOT LIKE 'B!%' ESCAPE '!'",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AETable: STORE.PEOPLE\n"
     "            AENot\n"
     "                AELikePredicate\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "                    AELiteral: B!%; Character String Literal\n"
     "                    AELiteral: !; Character String Literal\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n",
     nullptr},
    {nullptr, "SELECT ID FROM PEOPLE WHERE AGE IS NULL",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AETable: STORE.PEOPLE\n"
     "            AENullPredicate\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n",
     nullptr},
    {nullptr, "SELECT ID FROM PEOPLE WHERE EXISTS (SELECT DEPT_ID, TITLE FROM DEPTS)",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEExistsPredicate\n"
     "                AESubQuery\n"
     "                    AEProject\n"
     "                        AETable: STORE.DEPTS\n"
     "                        AEValueList\n"
     "                            AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
     "                            AEColumn: \"STORE\".\"DEPTS\".\"TITLE\"\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n",
     nullptr},
    {nullptr, "SELECT ID FROM PEOPLE WHERE AGE > ALL (SELECT AGE FROM PEOPLE Q WHERE Q.AGE IS NOT NULL)",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEQuantifiedComparison: GT\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                AESubQuery\n"
     "                    AEProject\n"
     "                        AESelect\n"
     "                            AETable: Q\n"
     "                            AENot\n"
     "                                AENullPredicate\n"
     "                                    AEValueList\n"
     "                                        AEColumn: \"Q\".\"AGE\"\n"
     "                        AEValueList\n"
     "                            AEColumn: \"Q\".\"AGE\"\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n",
     nullptr},
    {nullptr, "SELECT ID FROM PEOPLE WHERE DEPT_ID = ANY (SELECT DEPT_ID FROM DEPTS)",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEQuantifiedComparison: EQ\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"DEPT_ID\"\n"
     "                AESubQuery\n"
     "                    AEProject\n"
     "                        AETable: STORE.DEPTS\n"
     "                        AEValueList\n"
     "                            AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n",
     nullptr},
    // Correlated sub-queries in WHERE, the select list and HAVING.
    {nullptr, "SELECT ID FROM PEOPLE P WHERE EXISTS (SELECT 1 FROM DEPTS D WHERE D.DEPT_ID = P.DEPT_ID)",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AETable: P\n"
     "            AEExistsPredicate\n"
     "                AESubQuery {correlated}\n"
     "                    AEProject\n"
     "                        AESelect\n"
     "                            AETable: D\n"
     "                            AEComparison: EQ\n"
     "                                AEValueList\n"
     "                                    AEColumn: \"D\".\"DEPT_ID\"\n"
     "                                AEValueList\n"
     "                                    AEColumn: \"P\".\"DEPT_ID\" {outer}\n"
     "                        AEValueList\n"
     "                            AERename: EXPR_1\n"
     "                                AELiteral: 1; Unsigned Integer Literal\n"
     "        AEValueList\n"
     "            AEColumn: \"P\".\"ID\"\n",
     nullptr},
    {nullptr, "SELECT NAME, (SELECT TITLE FROM DEPTS D WHERE D.DEPT_ID = P.DEPT_ID) FROM PEOPLE P",
     "AEQuery\n"
     "    AEProject\n"
     "        AETable: P\n"
     "        AEValueList\n"
     "            AEColumn: \"P\".\"NAME\"\n"
     "            AERename: EXPR_1\n"
     "                AEValueSubQuery {correlated}\n"
     "                    AEProject\n"
     "                        AESelect\n"
     "                            AETable: D\n"
     "                            AEComparison: EQ\n"
     "                                AEValueList\n"
     "                                    AEColumn: \"D\".\"DEPT_ID\"\n"
     "                                AEValueList\n"
     "                                    AEColumn: \"P\".\"DEPT_ID\" {outer}\n"
     "                        AEValueList\n"
     "                            AEColumn: \"D\".\"TITLE\"\n",
     nullptr},
    {nullptr, "SELECT ID FROM PEOPLE WHERE AGE > (SELECT MIN(AGE) FROM PEOPLE)",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEComparison: GT\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                AEValueList\n"
     "                    AEValueSubQuery\n"
     "                        AEProject\n"
     "                            AEAggregate\n"
     "                                AETable: STORE.PEOPLE\n"
     "                                AEValueList\n"
     "                                    AEAggrFunction: MIN ALL\n"
     "                                        AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                            AEValueList\n"
     "                                AERename: EXPR_1\n"
     "                                    AEProxyColumn: AEAggregate - column #0\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n",
     nullptr},
    {nullptr,
     "SELECT CITY FROM PEOPLE P GROUP BY CITY HAVING EXISTS (SELECT 1 FROM DEPTS D WHERE D.TITLE = P.CITY)",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AEAggregate\n"
     "                AETable: P\n"
     "                AEValueList\n"
     "                    AEColumn: \"P\".\"CITY\"\n"
     "                AEValueList\n"
     "                    AEProxyColumn: STORE.PEOPLE.CITY\n"
     "            AEExistsPredicate\n"
     "                AESubQuery {correlated}\n"
     "                    AEProject\n"
     "                        AESelect\n"
     "                            AETable: D\n"
     "                            AEComparison: EQ\n"
     "                                AEValueList\n"
     "                                    AEColumn: \"D\".\"TITLE\"\n"
     "                                AEValueList\n"
     "                                    AEProxyColumn: STORE.PEOPLE.CITY\n"
     "                        AEValueList\n"
     "                            AERename: EXPR_1\n"
     "                                AELiteral: 1; Unsigned Integer Literal\n"
     "        AEValueList\n"
     "            AEProxyColumn: STORE.PEOPLE.CITY\n",
     nullptr},
    // Grouping and HAVING.
    {nullptr, "SELECT DEPT_ID FROM STORE.PEOPLE GROUP BY DEPT_ID",
     "AEQuery\n"
     "    AEProject\n"
     "        AEAggregate\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"DEPT_ID\"\n"
     "            AEValueList\n"
     "                AEProxyColumn: STORE.PEOPLE.DEPT_ID\n"
     "        AEValueList\n"
     "            AEProxyColumn: STORE.PEOPLE.DEPT_ID\n",
     "DEPT_ID INTEGER(10)"},
    {nullptr, "SELECT CITY, COUNT(*) AS N FROM STORE.PEOPLE GROUP BY CITY",
     "AEQuery\n"
     "    AEProject\n"
     "        AEAggregate\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"
     "                AECountStarAggrFunction\n"
     "            AEValueList\n"
     "                AEProxyColumn: STORE.PEOPLE.CITY\n"
     "        AEValueList\n"
     "            AEProxyColumn: STORE.PEOPLE.CITY\n"
     "            AERename: N\n"
     "                AEProxyColumn: AEAggregate - column #1\n",
     "CITY VARCHAR(20); N BIGINT(19) NOT NULL"},
    {nullptr,
     "SELECT DEPT_ID, MAX(AGE) AS OLDEST, COUNT(DISTINCT NAME) FROM STORE.PEOPLE GROUP BY DEPT_ID HAVING "
     "MAX(AGE) IS NULL",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AEAggregate\n"
     "                AETable: STORE.PEOPLE\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"DEPT_ID\"\n"
     "                    AEAggrFunction: MAX ALL\n"
     "                        AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                    AEAggrFunction: COUNT DISTINCT\n"
     "                        AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "                AEValueList\n"
     "                    AEProxyColumn: STORE.PEOPLE.DEPT_ID\n"
     "            AENullPredicate\n"
     "                AEValueList\n"
     "                    AEProxyColumn: AEAggregate - column #1\n"
     "        AEValueList\n"
     "            AEProxyColumn: STORE.PEOPLE.DEPT_ID\n"
     "            AERename: OLDEST\n"
     "                AEProxyColumn: AEAggregate - column #1\n"
     "            AERename: EXPR_1\n"
     "                AEProxyColumn: AEAggregate - column #2\n",
     nullptr},
    {nullptr, "SELECT DEPT_ID FROM STORE.PEOPLE GROUP BY 1 HAVING DEPT_ID IS NULL",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AEAggregate\n"
     "                AETable: STORE.PEOPLE\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"DEPT_ID\"\n"
     "                AEValueList\n"
     "                    AEProxyColumn: STORE.PEOPLE.DEPT_ID\n"
     "            AENullPredicate\n"
     "                AEValueList\n"
     "                    AEProxyColumn: STORE.PEOPLE.DEPT_ID\n"
     "        AEValueList\n"
     "            AEProxyColumn: STORE.PEOPLE.DEPT_ID\n",
     "DEPT_ID INTEGER(10)"},
    {nullptr, "SELECT COUNT(*) FROM PEOPLE",
     "AEQuery\n"
     "    AEProject\n"
     "        AEAggregate\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AECountStarAggrFunction\n"
     "        AEValueList\n"
     "            AERename: EXPR_1\n"
     "                AEProxyColumn: AEAggregate - column #0\n",
     nullptr},
    {nullptr, "SELECT AGE + 1 FROM PEOPLE GROUP BY AGE + 1",
     "AEQuery\n"
     "    AEProject\n"
     "        AEAggregate\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AEAdd\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                    AELiteral: 1; Unsigned Integer Literal\n"
     "            AEValueList\n"
     "                AEProxyColumn: AEAggregate - column #0\n"
     "        AEValueList\n"
     "            AERename: EXPR_1\n"
     "                AEProxyColumn: AEAggregate - column #0\n",
     nullptr},
    {nullptr, "SELECT CITY, NAME FROM PEOPLE GROUP BY 2, CITY",
     "AEQuery\n"
     "    AEProject\n"
     "        AEAggregate\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"
     "            AEValueList\n"
     "                AEProxyColumn: STORE.PEOPLE.NAME\n"
     "                AEProxyColumn: STORE.PEOPLE.CITY\n"
     "        AEValueList\n"
     "            AEProxyColumn: STORE.PEOPLE.CITY\n"
     "            AEProxyColumn: STORE.PEOPLE.NAME\n",
     nullptr},
    {"engine.5=N", "SELECT CITY FROM PEOPLE GROUP BY CITY, CITY",
     "AEQuery\n"
     "    AEProject\n"
     "        AEAggregate\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"
     "            AEValueList\n"
     "                AEProxyColumn: STORE.PEOPLE.CITY\n"
     "                AEProxyColumn: STORE.PEOPLE.CITY\n"
     "        AEValueList\n"
     "            AEProxyColumn: STORE.PEOPLE.CITY\n",
     nullptr},
    {nullptr, "SELECT CITY FROM PEOPLE GROUP BY CITY, CITY",
     "AEQuery\n"
     "    AEProject\n"
     "        AEAggregate\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"
     "            AEValueList\n"
     "                AEProxyColumn: STORE.PEOPLE.CITY\n"
     "        AEValueList\n"
     "            AEProxyColumn: STORE.PEOPLE.CITY\n",
     nullptr},
    {nullptr, "SELECT DISTINCT TOP 2 CITY FROM STORE.PEOPLE GROUP BY CITY",
     "AEQuery\n"
     "    AETop\n"
     "        AEDistinct\n"
     "            AEProject\n"
     "                AEAggregate\n"
     "                    AETable: STORE.PEOPLE\n"
     "                    AEValueList\n"
     "                        AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"
     "                    AEValueList\n"
     "                        AEProxyColumn: STORE.PEOPLE.CITY\n"
     "                AEValueList\n"
     "                    AEProxyColumn: STORE.PEOPLE.CITY\n",
     "CITY VARCHAR(20)"},
    // DISTINCT, TOP and LIMIT.
    {nullptr, "SELECT NAME, AGE FROM STORE.PEOPLE WHERE AGE IS NULL",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AETable: STORE.PEOPLE\n"
     "            AENullPredicate\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n",
     "NAME VARCHAR(20); AGE SMALLINT(5)"},
    {nullptr, "SELECT DISTINCT CITY FROM STORE.PEOPLE",
     "AEQuery\n"
     "    AEDistinct\n"
     "        AEProject\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n",
     "CITY VARCHAR(20)"},
    {nullptr, "SELECT TOP 3 ID AS PERSON FROM STORE.PEOPLE",
     "AEQuery\n"
     "    AETop\n"
     "        AEProject\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AERename: PERSON\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n",
     "PERSON INTEGER(10) NOT NULL"},
    {nullptr, "SELECT TOP 5 NAME FROM STORE.PEOPLE WHERE CITY IS NULL",
     "AEQuery\n"
     "    AETop\n"
     "        AEProject\n"
     "            AESelect\n"
     "                AETable: STORE.PEOPLE\n"
     "                AENullPredicate\n"
     "                    AEValueList\n"
     "                        AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n",
     "NAME VARCHAR(20)"},
    {nullptr, "SELECT NAME FROM PEOPLE LIMIT 2",
     "AEQuery\n"
     "    AETop\n"
     "        AEProject\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n",
     "NAME VARCHAR(20)"},
    // ORDER BY by position, name, alias and expression, with hidden sort columns.
    {nullptr, "SELECT NAME, AGE FROM PEOPLE ORDER BY 2 DESC, 1",
     "AEQuery\n"
     "    AESort {1 desc, 0 asc; 2 shown}\n"
     "        AEProject\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n",
     "NAME VARCHAR(20); AGE SMALLINT(5)"},
    {nullptr, "SELECT NAME AS N FROM PEOPLE ORDER BY N DESC",
     "AEQuery\n"
     "    AESort {0 desc; 1 shown}\n"
     "        AEProject\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AERename: N\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n",
     "N VARCHAR(20)"},
    {nullptr, "SELECT NAME FROM PEOPLE ORDER BY NAME",
     "AEQuery\n"
     "    AESort {0 asc; 1 shown}\n"
     "        AEProject\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n",
     "NAME VARCHAR(20)"},
    {nullptr, "SELECT NAME FROM PEOPLE ORDER BY CITY",
     "AEQuery\n"
     "    AESort {1 asc; 1 shown}\n"
     "        AEProject\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n",
     "NAME VARCHAR(20)"},
    {nullptr, "SELECT NAME FROM PEOPLE ORDER BY AGE + 1 DESC",
     "AEQuery\n"
     "    AESort {1 desc; 1 shown}\n"
     "        AEProject\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "                AERename: EXPR_1\n"
     "                    AEAdd\n"
     "                        AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                        AELiteral: 1; Unsigned Integer Literal\n",
     "NAME VARCHAR(20)"},
    {nullptr, "SELECT TOP 2 NAME FROM PEOPLE ORDER BY NAME",
     "AEQuery\n"
     "    AETopNSort {0 asc; 1 shown}\n"
     "        AEProject\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "        AELiteral: 2; Unsigned Integer Literal\n",
     "NAME VARCHAR(20)"},
    {nullptr, "SELECT DISTINCT NAME FROM PEOPLE ORDER BY NAME",
     "AEQuery\n"
     "    AESort {0 asc; 1 shown}\n"
     "        AEDistinct\n"
     "            AEProject\n"
     "                AETable: STORE.PEOPLE\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n",
     "NAME VARCHAR(20)"},
    {nullptr, "SELECT CITY, COUNT(*) FROM PEOPLE GROUP BY CITY ORDER BY 2 DESC",
     "AEQuery\n"
     "    AESort {1 desc; 2 shown}\n"
     "        AEProject\n"
     "            AEAggregate\n"
     "                AETable: STORE.PEOPLE\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"
     "                    AECountStarAggrFunction\n"
     "                AEValueList\n"
     "                    AEProxyColumn: STORE.PEOPLE.CITY\n"
     "            AEValueList\n"
     "                AEProxyColumn: STORE.PEOPLE.CITY\n"
     "                AERename: EXPR_1\n"
     "                    AEProxyColumn: AEAggregate - column #1\n",
     nullptr},
    // UNION, UNION ALL, EXCEPT and VALUES.
    {nullptr, "SELECT ID FROM STORE.PEOPLE UNION SELECT DEPT_ID FROM STORE.DEPTS",
     "AEQuery\n"
     "    AEUnion\n"
     "        AEProject\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "        AEProject\n"
     "            AETable: STORE.DEPTS\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n",
     "ID INTEGER(10) NOT NULL"},
    {nullptr, "SELECT AGE FROM STORE.PEOPLE UNION ALL SELECT BUDGET FROM STORE.DEPTS",
     "AEQuery\n"
     "    AEUnion {all}\n"
     "        AEProject\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "        AEProject\n"
     "            AETable: STORE.DEPTS\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"DEPTS\".\"BUDGET\"\n",
     "AGE DECIMAL(12)"},
    {nullptr, "SELECT NAME FROM STORE.PEOPLE UNION SELECT TITLE FROM STORE.DEPTS", nullptr,
     "NAME VARCHAR(30)"},
    {nullptr, "SELECT UI FROM STORE.NUMBERS UNION SELECT UBI FROM STORE.NUMBERS", nullptr,
     "UI BIGINT(20) UNSIGNED"},
    {nullptr, "SELECT UI FROM STORE.NUMBERS UNION SELECT I FROM STORE.NUMBERS", nullptr, "UI BIGINT(19)"},
    {nullptr, "SELECT I FROM STORE.NUMBERS UNION SELECT D FROM STORE.NUMBERS", nullptr, "I DOUBLE(15)"},
    {nullptr,
     "SELECT ID FROM STORE.PEOPLE UNION SELECT DEPT_ID FROM STORE.DEPTS UNION SELECT AGE FROM STORE.PEOPLE",
     "AEQuery\n"
     "    AEUnion\n"
     "        AEUnion\n"
     "            AEProject\n"
     "                AETable: STORE.PEOPLE\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "            AEProject\n"
     "                AETable: STORE.DEPTS\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
     "        AEProject\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n",
     "ID INTEGER(10)"},
    {nullptr, "SELECT ID FROM STORE.PEOPLE EXCEPT SELECT BUDGET FROM STORE.DEPTS",
     "AEQuery\n"
     "    AEExcept\n"
     "        AEProject\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "        AEProject\n"
     "            AETable: STORE.DEPTS\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"DEPTS\".\"BUDGET\"\n",
     "ID INTEGER(10) NOT NULL"},
    {nullptr, "SELECT ID FROM PEOPLE EXCEPT ALL SELECT DEPT_ID FROM DEPTS",
     "AEQuery\n"
     "    AEExcept {all}\n"
     "        AEProject\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "        AEProject\n"
     "            AETable: STORE.DEPTS\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n",
     nullptr},
    {nullptr, "SELECT ID FROM PEOPLE UNION SELECT DEPT_ID FROM DEPTS ORDER BY 1 DESC",
     "AEQuery\n"
     "    AESort {0 desc; 1 shown}\n"
     "        AEUnion\n"
     "            AEProject\n"
     "                AETable: STORE.PEOPLE\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "            AEProject\n"
     "                AETable: STORE.DEPTS\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n",
     "ID INTEGER(10) NOT NULL"},
    {nullptr, "SELECT ID FROM PEOPLE UNION SELECT DEPT_ID FROM DEPTS D WHERE D.DEPT_ID > 10 ORDER BY ID",
     "AEQuery\n"
     "    AESort {0 asc; 1 shown}\n"
     "        AEUnion\n"
     "            AEProject\n"
     "                AETable: STORE.PEOPLE\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "            AEProject\n"
     "                AESelect\n"
     "                    AETable: D\n"
     "                    AEComparison: GT\n"
     "                        AEValueList\n"
     "                            AEColumn: \"D\".\"DEPT_ID\"\n"
     "                        AEValueList\n"
     "                            AELiteral: 10; Unsigned Integer Literal\n"
     "                AEValueList\n"
     "                    AEColumn: \"D\".\"DEPT_ID\"\n",
     "ID INTEGER(10) NOT NULL"},
    {nullptr, "VALUES (1, 'a')",
     "AEQuery\n"
     "    AETableConstructor\n"
     "        AEValueList\n"
     "            AELiteral: 1; Unsigned Integer Literal\n"
     "            AELiteral: a; Character String Literal\n",
     nullptr},
    {nullptr, "VALUES (1, 'a'), (2, 'b'), (3, 'c')",
     "AEQuery\n"
     "    AEUnion {all}\n"
     "        AEUnion {all}\n"
     "            AETableConstructor\n"
     "                AEValueList\n"
     "                    AELiteral: 1; Unsigned Integer Literal\n"
     "                    AELiteral: a; Character String Literal\n"
     "            AETableConstructor\n"
     "                AEValueList\n"
     "                    AELiteral: 2; Unsigned Integer Literal\n"
     "                    AELiteral: b; Character String Literal\n"
     "        AETableConstructor\n"
     "            AEValueList\n"
     "                AELiteral: 3; Unsigned Integer Literal\n"
     "                AELiteral: c; Character String Literal\n",
     nullptr},
    // Identifier quoting: blanks, embedded quotes, brackets, back quotes and keywords.
    {nullptr, "SELECT \"a b\", [SELECT], `lower` AS \"say \"\"hi\"\"\" FROM \"My Table\"",
     "AEQuery\n"
     "    AEProject\n"
     "        AETable: STORE.My Table\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"My Table\".\"a b\"\n"
     "            AEColumn: \"STORE\".\"My Table\".\"SELECT\"\n"
     "            AERename: say \"hi\"\n"
     "                AEColumn: \"STORE\".\"My Table\".\"lower\"\n",
     "a b INTEGER(10); SELECT VARCHAR(10); say \"hi\" INTEGER(10)"},
    {nullptr, "SELECT T.\"SELECT\" FROM STORE.[My Table] AS T WHERE T.`a b` = 1",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AETable: T\n"
     "            AEComparison: EQ\n"
     "                AEValueList\n"
     "                    AEColumn: \"T\".\"a b\"\n"
     "                AEValueList\n"
     "                    AELiteral: 1; Unsigned Integer Literal\n"
     "        AEValueList\n"
     "            AEColumn: \"T\".\"SELECT\"\n",
     "SELECT VARCHAR(10)"},
    // ORDER BY an aggregate: the select item it equals, not a constant.
    {nullptr, "SELECT CITY, COUNT(*) FROM PEOPLE GROUP BY CITY ORDER BY COUNT(*) DESC, CITY",
     "AEQuery\n"
     "    AESort {1 desc, 0 asc; 2 shown}\n"
     "        AEProject\n"
     "            AEAggregate\n"
     "                AETable: STORE.PEOPLE\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"
     "                    AECountStarAggrFunction\n"
     "                AEValueList\n"
     "                    AEProxyColumn: STORE.PEOPLE.CITY\n"
     "            AEValueList\n"
     "                AEProxyColumn: STORE.PEOPLE.CITY\n"
     "                AERename: EXPR_1\n"
     "                    AEProxyColumn: AEAggregate - column #1\n",
     nullptr},
    {nullptr, "SELECT CITY FROM PEOPLE GROUP BY CITY ORDER BY MAX(AGE)",
     "AEQuery\n"
     "    AESort {1 asc; 1 shown}\n"
     "        AEProject\n"
     "            AEAggregate\n"
     "                AETable: STORE.PEOPLE\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"
     "                    AEAggrFunction: MAX ALL\n"
     "                        AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                AEValueList\n"
     "                    AEProxyColumn: STORE.PEOPLE.CITY\n"
     "            AEValueList\n"
     "                AEProxyColumn: STORE.PEOPLE.CITY\n"
     "                AERename: EXPR_1\n"
     "                    AEProxyColumn: AEAggregate - column #1\n",
     "CITY VARCHAR(20)"},
};

} // namespace AEBuildTest
} // namespace Tests
} // namespace Varav

#endif
