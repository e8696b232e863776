/*
 * Checks where a filter pass leaves each condition of a query, by comparing a text outline of the
 * resulting tree with one written by hand. The cases sit in a table of SQL text and expected
 * outline, and a single test walks it: each row gets its own harness, which prepares the SQL, runs
 * the pass and then prints the tree, in that order. The test compares no query rows, so a case
 * pins structure only; that the structure keeps the query's meaning rests on the choice of the
 * expected outline. Conditions that must stay put are covered as well as those that move.
 */
#include "AEOptimizerPassHarness.h"

#include <gtest/gtest.h>

using namespace Varav::Tests::AEOptimizerTest;

namespace
{

// A query and the shape of its tree once the filter optimizer has run over it.
struct FilterShapeCase
{
    // The text serves twice, as the input of Prepare and as the label of a failure. Its aliases
    // matter, because the outline names tables by them: where a sub-query reuses P and D, only the
    // position in the outline and the {outer} mark tell the namesakes apart. The rows are filled
    // by position. The comma after the SQL separates the two fields, while the outline's lines
    // have none between them, since adjacent literals join into one string. Without that comma the
    // outline would be glued to the query and m_after would be null.
    const char* m_sql;
    // One node stands on each line, four spaces deeper per level, with a newline after the last
    // line too. In brackets, " | " separates the operands and ", " the values within one: (P.ID,
    // D.DEPT_ID) = (D.DEPT_ID, P.ID) gives [P.ID, D.DEPT_ID | D.DEPT_ID, P.ID]. A predicate that
    // holds a sub-query or a CASE is spread over child lines instead. The order under AND counts:
    // for the FULL join with three WHERE conjuncts, ? = 1 comes first, followed by a nested AND of
    // P.AGE > 30 and D.BUDGET > 100.
    const char* m_after;
};

// The outlines give each predicate on one line with its operands in brackets; a column of an
// enclosing query is marked {outer}.
const FilterShapeCase kFilterShapeCases[] = {
    // WHERE through an inner join: each conjunct onto the table it reads.
{"SELECT P.ID FROM PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE P.AGE > 30 AND D.BUDGET > 100",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_INNER_JOIN\n"
     "            AESelect\n"
     "                AETable: P\n"
     "                AEComparison: GT [P.AGE | 30]\n"
     "            AESelect\n"
     "                AETable: D\n"
     "                AEComparison: GT [D.BUDGET | 100]\n"
     "            AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
    },
    // A WHERE conjunct over both operands of an inner join goes into its condition.
{"SELECT P.ID FROM PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE P.AGE < D.BUDGET",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_INNER_JOIN\n"
     "            AETable: P\n"
     "            AETable: D\n"
     "            AEAnd\n"
     "                AEComparison: LT [P.AGE | D.BUDGET]\n"
     "                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
    },
    // WHERE through cross joins: the selection over the cross join becomes an inner join.
{"SELECT P.ID FROM PEOPLE P, DEPTS D WHERE P.DEPT_ID = D.DEPT_ID AND P.AGE > 30",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_INNER_JOIN\n"
     "            AESelect\n"
     "                AETable: P\n"
     "                AEComparison: GT [P.AGE | 30]\n"
     "            AETable: D\n"
     "            AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
    },
{"SELECT P.ID FROM PEOPLE P, DEPTS D, NUMBERS N WHERE P.DEPT_ID = D.DEPT_ID AND N.ID = P.ID AND N.I < 5",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_INNER_JOIN\n"
     "            AEJoin: AE_INNER_JOIN\n"
     "                AETable: P\n"
     "                AETable: D\n"
     "                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "            AESelect\n"
     "                AETable: N\n"
     "                AEComparison: LT [N.I | 5]\n"
     "            AEComparison: EQ [N.ID | P.ID]\n"
    },
    // ON conditions of an inner join: the conjuncts of one operand go onto it.
{"SELECT P.ID FROM PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID AND D.BUDGET > 100 AND P.AGE > 3",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_INNER_JOIN\n"
     "            AESelect\n"
     "                AETable: P\n"
     "                AEComparison: GT [P.AGE | 3]\n"
     "            AESelect\n"
     "                AETable: D\n"
     "                AEComparison: GT [D.BUDGET | 100]\n"
     "            AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
    },
    // A disjunction moves as one filter.
{"SELECT P.ID FROM PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE P.AGE > 30 OR D.BUDGET > 100",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_INNER_JOIN\n"
     "            AETable: P\n"
     "            AETable: D\n"
     "            AEAnd\n"
     "                AEOr\n"
     "                    AEComparison: GT [P.AGE | 30]\n"
     "                    AEComparison: GT [D.BUDGET | 100]\n"
     "                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
    },
    // LEFT join, WHERE: the preserved side takes its conjuncts.
{"SELECT P.ID FROM PEOPLE P LEFT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE P.AGE > 30",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_LEFT_OUTER_JOIN\n"
     "            AESelect\n"
     "                AETable: P\n"
     "                AEComparison: GT [P.AGE | 30]\n"
     "            AETable: D\n"
     "            AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
    },
    // LEFT join, WHERE on the null-supplying side, on both sides, of constants and parameters, and IS NULL:
    // the filter stays above the join.
{"SELECT P.ID FROM PEOPLE P LEFT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE D.BUDGET > 100",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AEJoin: AE_LEFT_OUTER_JOIN\n"
     "                AETable: P\n"
     "                AETable: D\n"
     "                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "            AEComparison: GT [D.BUDGET | 100]\n"
    },
{"SELECT P.ID FROM PEOPLE P LEFT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE P.AGE < D.BUDGET",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AEJoin: AE_LEFT_OUTER_JOIN\n"
     "                AETable: P\n"
     "                AETable: D\n"
     "                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "            AEComparison: LT [P.AGE | D.BUDGET]\n"
    },
{"SELECT P.ID FROM PEOPLE P LEFT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE ? = 1",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AEJoin: AE_LEFT_OUTER_JOIN\n"
     "                AETable: P\n"
     "                AETable: D\n"
     "                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "            AEComparison: EQ [? | 1]\n"
    },
{"SELECT P.ID FROM PEOPLE P LEFT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE D.DEPT_ID IS NULL",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AEJoin: AE_LEFT_OUTER_JOIN\n"
     "                AETable: P\n"
     "                AETable: D\n"
     "                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "            AENullPredicate [D.DEPT_ID]\n"
    },
    // LEFT join, ON on the preserved side stays in the ON condition; on the null-supplying side it goes
    // onto that operand; on both sides it stays.
{"SELECT P.ID FROM PEOPLE P LEFT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID AND P.AGE > 30",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_LEFT_OUTER_JOIN\n"
     "            AETable: P\n"
     "            AETable: D\n"
     "            AEAnd\n"
     "                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "                AEComparison: GT [P.AGE | 30]\n"
    },
{"SELECT P.ID FROM PEOPLE P LEFT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID AND D.BUDGET > 100",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_LEFT_OUTER_JOIN\n"
     "            AETable: P\n"
     "            AESelect\n"
     "                AETable: D\n"
     "                AEComparison: GT [D.BUDGET | 100]\n"
     "            AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
    },
{"SELECT P.ID FROM PEOPLE P LEFT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID AND P.AGE < D.BUDGET",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_LEFT_OUTER_JOIN\n"
     "            AETable: P\n"
     "            AETable: D\n"
     "            AEAnd\n"
     "                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "                AEComparison: LT [P.AGE | D.BUDGET]\n"
    },
    // LEFT join, ON of constants or parameters: the outer join is a barrier (moving it into the
    // preserved side would remove rows the LEFT join keeps).
{"SELECT P.ID FROM PEOPLE P LEFT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID AND 1 = 0",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_LEFT_OUTER_JOIN\n"
     "            AETable: P\n"
     "            AETable: D\n"
     "            AEAnd\n"
     "                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "                AEComparison: EQ [1 | 0]\n"
    },
{"SELECT P.ID FROM PEOPLE P LEFT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID AND ? = 1",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_LEFT_OUTER_JOIN\n"
     "            AETable: P\n"
     "            AETable: D\n"
     "            AEAnd\n"
     "                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "                AEComparison: EQ [? | 1]\n"
    },
    // RIGHT join: the mirror image.
{"SELECT P.ID FROM PEOPLE P RIGHT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE D.BUDGET > 100",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_RIGHT_OUTER_JOIN\n"
     "            AETable: P\n"
     "            AESelect\n"
     "                AETable: D\n"
     "                AEComparison: GT [D.BUDGET | 100]\n"
     "            AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
    },
{"SELECT P.ID FROM PEOPLE P RIGHT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE P.AGE > 30",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AEJoin: AE_RIGHT_OUTER_JOIN\n"
     "                AETable: P\n"
     "                AETable: D\n"
     "                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "            AEComparison: GT [P.AGE | 30]\n"
    },
{"SELECT P.ID FROM PEOPLE P RIGHT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE P.NAME IS NULL",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AEJoin: AE_RIGHT_OUTER_JOIN\n"
     "                AETable: P\n"
     "                AETable: D\n"
     "                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "            AENullPredicate [P.NAME]\n"
    },
{"SELECT P.ID FROM PEOPLE P RIGHT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE ? = 1",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AEJoin: AE_RIGHT_OUTER_JOIN\n"
     "                AETable: P\n"
     "                AETable: D\n"
     "                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "            AEComparison: EQ [? | 1]\n"
    },
{"SELECT P.ID FROM PEOPLE P RIGHT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID AND P.AGE > 30 AND D.BUDGET > 100",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_RIGHT_OUTER_JOIN\n"
     "            AESelect\n"
     "                AETable: P\n"
     "                AEComparison: GT [P.AGE | 30]\n"
     "            AETable: D\n"
     "            AEAnd\n"
     "                AEComparison: GT [D.BUDGET | 100]\n"
     "                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
    },
{"SELECT P.ID FROM PEOPLE P RIGHT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID AND 1 = 0",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_RIGHT_OUTER_JOIN\n"
     "            AETable: P\n"
     "            AETable: D\n"
     "            AEAnd\n"
     "                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "                AEComparison: EQ [1 | 0]\n"
    },
    // FULL join: nothing moves through it, neither WHERE nor ON conjuncts.
{"SELECT P.ID FROM PEOPLE P FULL JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE P.AGE > 30 AND D.BUDGET > 100 AND ? = 1",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AEJoin: AE_FULL_OUTER_JOIN\n"
     "                AETable: P\n"
     "                AETable: D\n"
     "                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "            AEAnd\n"
     "                AEComparison: EQ [? | 1]\n"
     "                AEAnd\n"
     "                    AEComparison: GT [P.AGE | 30]\n"
     "                    AEComparison: GT [D.BUDGET | 100]\n"
    },
{"SELECT P.ID FROM PEOPLE P FULL JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID AND P.AGE > 30 AND D.BUDGET > 100 AND 1 = 0",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_FULL_OUTER_JOIN\n"
     "            AETable: P\n"
     "            AETable: D\n"
     "            AEAnd\n"
     "                AEComparison: EQ [1 | 0]\n"
     "                AEAnd\n"
     "                    AEComparison: GT [D.BUDGET | 100]\n"
     "                    AEAnd\n"
     "                        AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "                        AEComparison: GT [P.AGE | 30]\n"
    },
    // LEFT joins nested in inner and cross joins: a WHERE conjunct on the null-supplying side, or on
    // both sides, goes into a selection directly above the outer join, never into its ON condition.
{"SELECT P.ID FROM PEOPLE P LEFT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID JOIN NUMBERS N ON N.ID = P.ID WHERE D.BUDGET > 5 AND N.I > 2",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_INNER_JOIN\n"
     "            AESelect\n"
     "                AEJoin: AE_LEFT_OUTER_JOIN\n"
     "                    AETable: P\n"
     "                    AETable: D\n"
     "                    AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "                AEComparison: GT [D.BUDGET | 5]\n"
     "            AESelect\n"
     "                AETable: N\n"
     "                AEComparison: GT [N.I | 2]\n"
     "            AEComparison: EQ [N.ID | P.ID]\n"
    },
{"SELECT P.ID FROM PEOPLE P LEFT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID, NUMBERS N WHERE P.AGE = D.BUDGET AND N.ID = P.ID",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_INNER_JOIN\n"
     "            AESelect\n"
     "                AEJoin: AE_LEFT_OUTER_JOIN\n"
     "                    AETable: P\n"
     "                    AETable: D\n"
     "                    AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "                AEComparison: EQ [P.AGE | D.BUDGET]\n"
     "            AETable: N\n"
     "            AEComparison: EQ [N.ID | P.ID]\n"
    },
{"SELECT P.ID FROM NUMBERS N, PEOPLE P LEFT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE D.TITLE IS NULL AND P.AGE > 3 AND N.I = 1",
     "AEQuery\n"
     "    AEProject\n"
     "        AECrossJoin\n"
     "            AESelect\n"
     "                AETable: N\n"
     "                AEComparison: EQ [N.I | 1]\n"
     "            AESelect\n"
     "                AEJoin: AE_LEFT_OUTER_JOIN\n"
     "                    AESelect\n"
     "                        AETable: P\n"
     "                        AEComparison: GT [P.AGE | 3]\n"
     "                    AETable: D\n"
     "                    AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "                AENullPredicate [D.TITLE]\n"
    },
    // A WHERE conjunct never moves below the outer join to an inner join on its null-supplying side.
{"SELECT P.ID FROM PEOPLE P LEFT JOIN (DEPTS D JOIN NUMBERS N ON N.ID = D.DEPT_ID) ON P.DEPT_ID = D.DEPT_ID WHERE D.BUDGET = N.I",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AEJoin: AE_LEFT_OUTER_JOIN\n"
     "                AETable: P\n"
     "                AEJoin: AE_INNER_JOIN\n"
     "                    AETable: D\n"
     "                    AETable: N\n"
     "                    AEComparison: EQ [N.ID | D.DEPT_ID]\n"
     "                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "            AEComparison: EQ [D.BUDGET | N.I]\n"
    },
    // Correlated sub-queries: outer references count as constants of the sub-query; a LEFT join inside
    // still keeps its null-supplying side, and its ON condition keeps a conjunct of outer references.
{"SELECT P.ID FROM PEOPLE P WHERE EXISTS (SELECT 1 FROM DEPTS D LEFT JOIN NUMBERS N ON N.ID = D.DEPT_ID WHERE N.I = P.AGE)",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AETable: P\n"
     "            AEExistsPredicate\n"
     "                AESubQuery {correlated}\n"
     "                    AEProject\n"
     "                        AESelect\n"
     "                            AEJoin: AE_LEFT_OUTER_JOIN\n"
     "                                AETable: D\n"
     "                                AETable: N\n"
     "                                AEComparison: EQ [N.ID | D.DEPT_ID]\n"
     "                            AEComparison: EQ [N.I | P.AGE {outer}]\n"
    },
{"SELECT P.ID FROM PEOPLE P WHERE EXISTS (SELECT 1 FROM DEPTS D JOIN NUMBERS N ON N.ID = D.DEPT_ID WHERE N.I = P.AGE AND D.BUDGET > P.ID)",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AETable: P\n"
     "            AEExistsPredicate\n"
     "                AESubQuery {correlated}\n"
     "                    AEProject\n"
     "                        AEJoin: AE_INNER_JOIN\n"
     "                            AESelect\n"
     "                                AETable: D\n"
     "                                AEComparison: GT [D.BUDGET | P.ID {outer}]\n"
     "                            AESelect\n"
     "                                AETable: N\n"
     "                                AEComparison: EQ [N.I | P.AGE {outer}]\n"
     "                            AEComparison: EQ [N.ID | D.DEPT_ID]\n"
    },
{"SELECT P.ID FROM PEOPLE P WHERE EXISTS (SELECT 1 FROM DEPTS D LEFT JOIN NUMBERS N ON N.ID = D.DEPT_ID AND P.AGE > 3)",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AETable: P\n"
     "            AEExistsPredicate\n"
     "                AESubQuery {correlated}\n"
     "                    AEProject\n"
     "                        AEJoin: AE_LEFT_OUTER_JOIN\n"
     "                            AETable: D\n"
     "                            AETable: N\n"
     "                            AEAnd\n"
     "                                AEComparison: EQ [N.ID | D.DEPT_ID]\n"
     "                                AEComparison: GT [P.AGE {outer} | 3]\n"
    },
    // Sub-queries reusing the outer query's table names: each query's filters stay in it and land on
    // their own relations, never on a namesake in the other query.
{"SELECT P.ID FROM PEOPLE P, DEPTS D WHERE P.DEPT_ID = D.DEPT_ID AND D.BUDGET > 5 AND P.ID IN (SELECT P.ID FROM PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE D.TITLE = 'Sales')",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_INNER_JOIN\n"
     "            AETable: P\n"
     "            AESelect\n"
     "                AETable: D\n"
     "                AEComparison: GT [D.BUDGET | 5]\n"
     "            AEAnd\n"
     "                AEInPredicate\n"
     "                    AEValueList\n"
     "                        AEColumn: \"P\".\"ID\"\n"
     "                    AESubQuery\n"
     "                        AEProject\n"
     "                            AEJoin: AE_INNER_JOIN\n"
     "                                AETable: P\n"
     "                                AESelect\n"
     "                                    AETable: D\n"
     "                                    AEComparison: EQ [D.TITLE | Sales]\n"
     "                                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
    },
{"SELECT X.ID FROM (SELECT P.ID, P.AGE FROM PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE D.BUDGET > 5) X, PEOPLE P WHERE P.AGE > 3 AND X.AGE = P.AGE",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_INNER_JOIN\n"
     "            AESubQuery {X}\n"
     "                AEProject\n"
     "                    AEJoin: AE_INNER_JOIN\n"
     "                        AETable: P\n"
     "                        AESelect\n"
     "                            AETable: D\n"
     "                            AEComparison: GT [D.BUDGET | 5]\n"
     "                        AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "            AESelect\n"
     "                AETable: P\n"
     "                AEComparison: GT [P.AGE | 3]\n"
     "            AEComparison: EQ [X.AGE | P.AGE]\n"
    },
{"SELECT P.ID FROM PEOPLE P, DEPTS D WHERE P.DEPT_ID = D.DEPT_ID AND P.AGE > (SELECT MIN(P.AGE) FROM PEOPLE P, DEPTS D WHERE P.DEPT_ID = D.DEPT_ID AND D.BUDGET > 100)",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_INNER_JOIN\n"
     "            AETable: P\n"
     "            AETable: D\n"
     "            AEAnd\n"
     "                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "                AEComparison: GT\n"
     "                    AEValueList\n"
     "                        AEColumn: \"P\".\"AGE\"\n"
     "                    AEValueList\n"
     "                        AEValueSubQuery\n"
     "                            AEProject\n"
     "                                AEAggregate\n"
     "                                    AEJoin: AE_INNER_JOIN\n"
     "                                        AETable: P\n"
     "                                        AESelect\n"
     "                                            AETable: D\n"
     "                                            AEComparison: GT [D.BUDGET | 100]\n"
     "                                        AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
    },
    // NOT over a comparison is rewritten and moved; NOT over AND, LIKE and IS NULL moves whole.
{"SELECT P.ID FROM PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE NOT (P.AGE >= 30) AND NOT (D.BUDGET = P.AGE)",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_INNER_JOIN\n"
     "            AESelect\n"
     "                AETable: P\n"
     "                AEComparison: LT [P.AGE | 30]\n"
     "            AETable: D\n"
     "            AEAnd\n"
     "                AEComparison: NE [D.BUDGET | P.AGE]\n"
     "                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
    },
{"SELECT P.ID FROM PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE NOT (P.AGE > 3 AND D.BUDGET > 5) AND NOT (P.NAME LIKE 'A%') AND NOT (P.CITY IS NULL)",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_INNER_JOIN\n"
     "            AESelect\n"
     "                AETable: P\n"
     "                AEAnd\n"
     "                    AENot\n"
     "                        AELikePredicate [P.NAME | A%]\n"
     "                    AENot\n"
     "                        AENullPredicate [P.CITY]\n"
     "            AETable: D\n"
     "            AEAnd\n"
     "                AENot\n"
     "                    AEAnd\n"
     "                        AEComparison: GT [P.AGE | 3]\n"
     "                        AEComparison: GT [D.BUDGET | 5]\n"
     "                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
    },
    // A condition inside CASE stays where it is.
{"SELECT P.ID FROM PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE CASE WHEN P.AGE > 3 THEN 1 ELSE 0 END = 1",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_INNER_JOIN\n"
     "            AESelect\n"
     "                AETable: P\n"
     "                AEComparison: EQ\n"
     "                    AEValueList\n"
     "                        AESearchedCase\n"
     "                            AEValueList\n"
     "                                AESearchedWhenClause\n"
     "                                    AEComparison: GT [P.AGE | 3]\n"
     "                                    AELiteral: 1; Unsigned Integer Literal\n"
     "                            AELiteral: 0; Unsigned Integer Literal\n"
     "                    AEValueList\n"
     "                        AELiteral: 1; Unsigned Integer Literal\n"
     "            AETable: D\n"
     "            AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
    },
    // HAVING: a condition of constants stays above the aggregation; one over grouped values stays.
{"SELECT COUNT(*) FROM PEOPLE P, DEPTS D WHERE P.DEPT_ID = D.DEPT_ID HAVING 1 = 0",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AEAggregate\n"
     "                AEJoin: AE_INNER_JOIN\n"
     "                    AETable: P\n"
     "                    AETable: D\n"
     "                    AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "            AEComparison: EQ [1 | 0]\n"
    },
{"SELECT P.DEPT_ID, COUNT(*) FROM PEOPLE P, DEPTS D WHERE P.DEPT_ID = D.DEPT_ID GROUP BY P.DEPT_ID HAVING P.DEPT_ID > 10 AND COUNT(*) > 1",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AEAggregate\n"
     "                AEJoin: AE_INNER_JOIN\n"
     "                    AETable: P\n"
     "                    AETable: D\n"
     "                    AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "            AEAnd\n"
     "                AEComparison: GT [AEProxyColumn: STORE.PEOPLE.DEPT_ID | 10]\n"
     "                AEComparison: GT [AEProxyColumn: AEAggregate - column #1 | 1]\n"
    },
    // EXISTS, NOT EXISTS, quantified comparisons and NOT IN stay; IN over values and LIKE move.
{"SELECT P.ID FROM PEOPLE P, DEPTS D WHERE EXISTS (SELECT 1 FROM NUMBERS N WHERE N.ID = P.ID) AND NOT EXISTS (SELECT 1 FROM NUMBERS N WHERE N.ID = D.DEPT_ID) AND P.ID IN (1, 2) AND NOT (D.DEPT_ID IN (1, 2))",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_INNER_JOIN\n"
     "            AESelect\n"
     "                AETable: P\n"
     "                AEInPredicate [P.ID | 1, 2]\n"
     "            AETable: D\n"
     "            AEAnd\n"
     "                AENot\n"
     "                    AEInPredicate [D.DEPT_ID | 1, 2]\n"
     "                AEAnd\n"
     "                    AEExistsPredicate\n"
     "                        AESubQuery {correlated}\n"
     "                            AEProject\n"
     "                                AESelect\n"
     "                                    AETable: N\n"
     "                                    AEComparison: EQ [N.ID | P.ID {outer}]\n"
     "                    AENot\n"
     "                        AEExistsPredicate\n"
     "                            AESubQuery {correlated}\n"
     "                                AEProject\n"
     "                                    AESelect\n"
     "                                        AETable: N\n"
     "                                        AEComparison: EQ [N.ID | D.DEPT_ID {outer}]\n"
    },
{"SELECT P.ID FROM PEOPLE P, DEPTS D WHERE P.AGE > ALL (SELECT N.I FROM NUMBERS N WHERE N.ID = D.DEPT_ID) AND P.NAME LIKE 'B%' AND D.BUDGET IS NOT NULL",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_INNER_JOIN\n"
     "            AESelect\n"
     "                AETable: P\n"
     "                AELikePredicate [P.NAME | B%]\n"
     "            AESelect\n"
     "                AETable: D\n"
     "                AENot\n"
     "                    AENullPredicate [D.BUDGET]\n"
     "            AEQuantifiedComparison: GT\n"
     "                AEValueList\n"
     "                    AEColumn: \"P\".\"AGE\"\n"
     "                AESubQuery {correlated}\n"
     "                    AEProject\n"
     "                        AESelect\n"
     "                            AETable: N\n"
     "                            AEComparison: EQ [N.ID | D.DEPT_ID {outer}]\n"
    },
    // A WHERE conjunct already in the inner join's condition stays where it is.
{"SELECT P.ID FROM PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE P.DEPT_ID = D.DEPT_ID",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AEJoin: AE_INNER_JOIN\n"
     "                AETable: P\n"
     "                AETable: D\n"
     "                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "            AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
    },
    // Row-value comparisons and parameters.
{"SELECT P.ID FROM PEOPLE P, DEPTS D WHERE (P.ID, D.DEPT_ID) = (D.DEPT_ID, P.ID) AND ? = P.ID",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_INNER_JOIN\n"
     "            AESelect\n"
     "                AETable: P\n"
     "                AEComparison: EQ [? | P.ID]\n"
     "            AETable: D\n"
     "            AEComparison: EQ [P.ID, D.DEPT_ID | D.DEPT_ID, P.ID]\n"
    },
    // A constant filter over a cross join goes to its left operand.
{"SELECT P.ID FROM PEOPLE P, DEPTS D WHERE 1 = 0",
     "AEQuery\n"
     "    AEProject\n"
     "        AECrossJoin\n"
     "            AESelect\n"
     "                AETable: P\n"
     "                AEComparison: EQ [1 | 0]\n"
     "            AETable: D\n"
    },
    // Each branch of a UNION, and a query under ORDER BY.
{"SELECT P.ID FROM PEOPLE P WHERE P.ID = 1 UNION SELECT D.DEPT_ID FROM DEPTS D, NUMBERS N WHERE D.DEPT_ID = N.ID",
     "AEQuery\n"
     "    AEUnion\n"
     "        AEProject\n"
     "            AESelect\n"
     "                AETable: P\n"
     "                AEComparison: EQ [P.ID | 1]\n"
     "        AEProject\n"
     "            AEJoin: AE_INNER_JOIN\n"
     "                AETable: D\n"
     "                AETable: N\n"
     "                AEComparison: EQ [D.DEPT_ID | N.ID]\n"
    },
{"SELECT P.ID FROM PEOPLE P, DEPTS D WHERE P.DEPT_ID = D.DEPT_ID AND P.AGE > 3 ORDER BY P.ID",
     "AEQuery\n"
     "    AESort {0 asc; 1 shown}\n"
     "        AEProject\n"
     "            AEJoin: AE_INNER_JOIN\n"
     "                AESelect\n"
     "                    AETable: P\n"
     "                    AEComparison: GT [P.AGE | 3]\n"
     "                AETable: D\n"
     "                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
    },
    // A condition that may raise an error (a function, arithmetic, text read as a number) goes
    // below no inner or cross join, nor into an inner join's condition: the join may drop the
    // rows it raises on. Plain comparisons beside it still move.
{"SELECT P.ID FROM PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE ABS(P.AGE) > 3 AND P.AGE > 3",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AEJoin: AE_INNER_JOIN\n"
     "                AESelect\n"
     "                    AETable: P\n"
     "                    AEComparison: GT [P.AGE | 3]\n"
     "                AETable: D\n"
     "                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "            AEComparison: GT [AEScalarFn: ABS(AEValueList(P.AGE)) | 3]\n"
    },
    // Over a cross join it joins the condition that meets every pair the written query reaches.
{"SELECT P.ID FROM PEOPLE P, DEPTS D WHERE P.DEPT_ID = D.DEPT_ID AND -P.AGE < 0 AND P.NAME = 'A'",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_INNER_JOIN\n"
     "            AESelect\n"
     "                AETable: P\n"
     "                AEComparison: EQ [P.NAME | A]\n"
     "            AETable: D\n"
     "            AEAnd\n"
     "                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "                AEComparison: LT [AENegate(P.AGE) | 0]\n"
    },
{"SELECT P.ID FROM PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE P.NAME = 5",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AEJoin: AE_INNER_JOIN\n"
     "                AETable: P\n"
     "                AETable: D\n"
     "                AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
     "            AEComparison: EQ [P.NAME | 5]\n"
    },
    // The join's own condition reaches the pairs of its operands: it still enters them. Below a
    // left join's preserved side every row reaches the condition.
{"SELECT P.ID FROM PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID AND ABS(P.AGE) > 3",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_INNER_JOIN\n"
     "            AESelect\n"
     "                AETable: P\n"
     "                AEComparison: GT [AEScalarFn: ABS(AEValueList(P.AGE)) | 3]\n"
     "            AETable: D\n"
     "            AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
    },
{"SELECT P.ID FROM PEOPLE P LEFT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE ABS(P.AGE) > 3",
     "AEQuery\n"
     "    AEProject\n"
     "        AEJoin: AE_LEFT_OUTER_JOIN\n"
     "            AESelect\n"
     "                AETable: P\n"
     "                AEComparison: GT [AEScalarFn: ABS(AEValueList(P.AGE)) | 3]\n"
     "            AETable: D\n"
     "            AEComparison: EQ [P.DEPT_ID | D.DEPT_ID]\n"
    },
};

// Outer joins show why the place of a filter matters. Take a LEFT join of one P row with DEPT_ID
// 10 and one D row with DEPT_ID 10 and BUDGET 50, under WHERE D.BUDGET > 100. Above the join the
// filter drops the matched pair and no row is left. Moved onto D it would remove the D row first,
// and the join would return the P row padded with NULLs. In the ON condition the same filter may
// go onto D, because a D row that fails it could not have matched anyway.
TEST(AEFilterOptimizerTest, FiltersLandWhereTheyKeepTheQueryResult)
{
    // The checks in the body do not stop the test, so one run reports each outline that differs.
    // The rows do not depend on their order. In the row with three tables the conjuncts spread
    // over three levels: N.I < 5 goes onto N, P.DEPT_ID = D.DEPT_ID into the lower join, and N.ID
    // = P.ID into the upper join, the lowest place where both N and P are available. RIGHT join
    // rows swap the sides: in its ON condition P.AGE > 30 goes onto P, while D.BUDGET > 100 stays,
    // since D rows that fail it must still come out padded.
    for (const FilterShapeCase& c : kFilterShapeCases)
    {
        // The rows share the same check lines, so the place of a failure alone would not tell
        // which query it belongs to. The trace adds the SQL text to the messages of this turn and
        // ends with the turn, so it cannot label the next row.
        SCOPED_TRACE(c.m_sql);
        // A new harness for each row keeps the tree and anything else the harness holds from
        // reaching the next query. It is declared inside the loop so that it is destroyed before
        // the next row begins. Moving it out of the loop would make a row's outcome depend on
        // Prepare replacing the earlier state completely.
        AEOptimizerPassHarness harness;
        // Prepare has to come before Run, since it supplies the tree that the pass works on. The
        // expected outline therefore covers the joint effect of both calls. For example, NOT
        // (P.AGE >= 30) is expected as LT [P.AGE | 30] on P, and the test does not show which of
        // the two calls turned the NOT round. A row that fails in this way needs a look at the
        // prepared tree as well as at the pass.
        harness.Prepare(c.m_sql);
        // Only the filter pass is asked for, so the outlines need not allow for other passes. What
        // it does depends on where a condition was written as well as on what it reads. ABS(P.AGE)
        // > 3 stays in a select above an inner join when it comes from WHERE, but goes onto P when
        // it comes from that join's ON condition, and also when it comes from WHERE over a LEFT
        // join that preserves P. The check does not end the turn, so the outline is still compared
        // if it fails.
        EXPECT_EQ("", harness.Run(PASS_FILTER));
        // The whole outline is compared, so a filter that is lost, doubled or put one level off
        // shows up. HAVING 1 = 0 over COUNT(*) without GROUP BY is a case where one level decides:
        // above the aggregate it leaves no row, but below it the aggregate would still return one
        // row with the count 0. Over a plain cross join 1 = 0 may go onto P, because an empty
        // operand makes the product empty as well. Any change to the printed format or to the
        // order of AND operands also means updating the expected outlines.
        EXPECT_EQ(c.m_after, harness.Shape());
    }
}

} // namespace
