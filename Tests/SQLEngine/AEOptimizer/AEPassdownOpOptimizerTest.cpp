// The operation pass-down over statements prepared from SQL against the seeded store, whose
// handlers answer as each case's mode says: what was offered (the store's offer log), the tree
// afterwards, and the tree validator's verdict.
#include "AEOptimizer/AEPassdownTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace Varav
{
namespace Tests
{
namespace
{

struct PassdownOfferCase
{
    const char* m_mode;
    const char* m_sql;
    // The error the pass ends with ("" none): its text starts with this.
    const char* m_error;
    // The tree afterwards: "=" unchanged, else its outline up to the "=>" line (nullptr: not
    // pinned).
    const char* m_after;
    // Lines the offer log must hold, one per line (nullptr: none).
    const char* m_offered;
    // Starts of lines the offer log must not hold, one per line (nullptr: none).
    const char* m_notOffered;
};

// clang-format off
const PassdownOfferCase kPassdownOfferCases[] = {
    // A DELETE without WHERE asks for no filter handler; with one whose condition is taken, the
    // condition becomes TRUE over the handler's rows.
    {"all", "DELETE FROM STORE.PEOPLE", "", "=", nullptr, "create filter"},
    {"all", "DELETE FROM STORE.PEOPLE WHERE AGE > 30", "",
     "AESearchedDelete\n"
     "    AETable: STORE.PEOPLE\n"
     "    AEBooleanTrue\n",
     "filter PEOPLE offer AEComparison: GT -> taken\nfilter PEOPLE result 3 rows", nullptr},
    // An UPDATE whose condition is taken in part keeps the rest.
    {"clauses", "UPDATE STORE.PEOPLE SET AGE = 1 WHERE AGE > 30 AND (ID = 1 OR ID = 2)", "",
     "AESearchedUpdate\n"
     "    AETable: STORE.PEOPLE\n"
     "    AESetClauseList\n"
     "        AESetClause\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "            AELiteral: 1; Unsigned Integer Literal\n"
     "    AEOr\n"
     "        AEComparison: EQ\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "            AEValueList\n"
     "                AELiteral: 1; Unsigned Integer Literal\n"
     "        AEComparison: EQ\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "            AEValueList\n"
     "                AELiteral: 2; Unsigned Integer Literal\n",
     "filter PEOPLE offer AEAnd -> refused\nfilter PEOPLE offer AEComparison: GT -> taken\n"
     "filter PEOPLE offer AEOr -> refused", nullptr},
    // A handler that takes nothing, or refuses everything, leaves the statement as it was.
    {"none", "DELETE FROM STORE.PEOPLE WHERE AGE > 30 AND ID = 2", "", "=",
     "filter PEOPLE offer AEAnd -> refused\nfilter PEOPLE result none", nullptr},
    {nullptr, "DELETE FROM STORE.PEOPLE WHERE AGE > 30", "", "=", nullptr, "create"},
    // With indexes only (the store's own mode): a sort of plain columns that an index delivers
    // is taken with its projection and its TOP, the whole query one table; an order no index
    // delivers (a text key, a column without an index) and every other operation are left alone.
    {"indexes", "SELECT TOP 2 ID, NAME FROM PEOPLE ORDER BY ID DESC", "", nullptr,
     "project PEOPLE -> taken by index\nsort - 1 -> 1 by index\ntop - -> taken", nullptr},
    {"indexes", "SELECT ID, AGE FROM PEOPLE ORDER BY ID", "", nullptr,
     "project PEOPLE -> taken by index\nsort - 1 -> 1 by index", "top"},
    {"indexes", "SELECT NAME FROM PEOPLE ORDER BY NAME DESC", "", "=", "project PEOPLE -> refused", "sort"},
    {"indexes", "SELECT ID, AGE FROM PEOPLE ORDER BY AGE", "", "=", "project PEOPLE -> refused", "sort"},
    {"indexes", "SELECT ID FROM PEOPLE WHERE AGE > 30 ORDER BY ID", "", "=", nullptr, "create filter"},
    {"indexes", "SELECT COUNT(*) FROM PEOPLE", "", "=", nullptr, "create aggregate"},
    // A handler that throws leaves the statement as it was: the DELETE and the UPDATE keep
    // their WHERE, whole or clause by clause.
    {"throw", "DELETE FROM STORE.PEOPLE WHERE AGE > 30", "error TestStoreOfferFailed", "=",
     "filter PEOPLE offer AEComparison: GT -> thrown", nullptr},
    {"throw", "UPDATE STORE.PEOPLE SET AGE = 1 WHERE AGE > 30 AND ID = 2", "error TestStoreOfferFailed", "=",
     nullptr, nullptr},
    // A result set with the wrong columns is refused as an internal error, before anything
    // changes.
    {"wrongcolumns", "DELETE FROM STORE.PEOPLE WHERE AGE > 30 AND ID = 2", "error LogicError HY000", "=",
     nullptr, nullptr},
    {"wrongcolumns", "SELECT NAME FROM PEOPLE WHERE ID > 2", "error LogicError HY000", "=", nullptr, nullptr},
    {"wrongcolumns", "SELECT NAME FROM PEOPLE", "error LogicError HY000", "=", nullptr, nullptr},
    // A joined result that cannot resolve a column the query reads: nothing is re-pointed and the
    // join keeps its condition.
    {"wrongcolumns", "SELECT D.BUDGET FROM PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID AND P.AGE > 1",
     "error LogicError HY000", "=", nullptr, nullptr},
    // A sort whose specifications were all honoured but which gives no result set.
    {"noresult", "SELECT NAME FROM PEOPLE ORDER BY NAME", "error LogicError HY000", nullptr, nullptr, nullptr},
    // A select whose condition is taken whole vanishes; one taken in part keeps the rest.
    {"all", "SELECT NAME FROM STORE.PEOPLE WHERE AGE > 30 AND CITY = 'Oslo' ORDER BY NAME", "",
     "AEQuery\n"
     "    AETable: STORE.PEOPLE\n",
     "filter PEOPLE offer AEAnd -> taken\nproject PEOPLE -> taken\nsort PEOPLE 1 -> 1", nullptr},
    {"clauses", "SELECT NAME FROM STORE.PEOPLE WHERE AGE > 30 AND (ID = 1 OR ID = 2) AND CITY = 'Oslo'", "",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEOr\n"
     "                AEComparison: EQ\n"
     "                    AEValueList\n"
     "                        AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "                    AEValueList\n"
     "                        AELiteral: 1; Unsigned Integer Literal\n"
     "                AEComparison: EQ\n"
     "                    AEValueList\n"
     "                        AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "                    AEValueList\n"
     "                        AELiteral: 2; Unsigned Integer Literal\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n",
     "filter PEOPLE result 2 rows", "project"},
    // Stopping after the first clause: the others stay and are never offered.
    {"first", "SELECT NAME FROM STORE.PEOPLE WHERE AGE > 30 AND CITY = 'Oslo' AND ID > 0", "", nullptr,
     "filter PEOPLE offer AEAnd -> refused\nfilter PEOPLE offer AEComparison: GT -> taken",
     "filter PEOPLE offer AEComparison: EQ"},
    // An inner join's condition is offered whole, then clause by clause; an outer join's only
    // whole.
    {"clauses", "SELECT P.NAME FROM STORE.PEOPLE P LEFT JOIN STORE.DEPTS D ON P.DEPT_ID = D.DEPT_ID AND P.AGE > 30",
     "", "=", "join left PEOPLE DEPTS offer AEAnd -> refused", "join left PEOPLE DEPTS offer AEComparison"},
    {"all", "SELECT P.NAME FROM STORE.PEOPLE P LEFT JOIN STORE.DEPTS D ON P.DEPT_ID = D.DEPT_ID AND P.AGE > 30",
     "",
     "AEQuery\n"
     "    AETable: STORE.PEOPLE\n",
     "join left PEOPLE DEPTS offer AEAnd -> taken\njoin left PEOPLE DEPTS result 7 rows", nullptr},
    {"all", "SELECT P.NAME, D.TITLE FROM STORE.PEOPLE P JOIN STORE.DEPTS D ON P.DEPT_ID = D.DEPT_ID AND P.AGE > 30",
     "",
     "AEQuery\n"
     "    AETable: STORE.PEOPLE\n",
     "join inner PEOPLE DEPTS offer AEAnd -> taken\njoin inner PEOPLE DEPTS result 3 rows", nullptr},
    {"clauses", "SELECT P.NAME FROM STORE.PEOPLE P JOIN STORE.DEPTS D ON P.DEPT_ID = D.DEPT_ID AND P.AGE > 30",
     "", nullptr,
     "join inner PEOPLE DEPTS offer AEAnd -> refused\njoin inner PEOPLE DEPTS offer AEComparison: EQ -> refused\n"
     "join inner PEOPLE DEPTS offer AEComparison: GT -> taken", nullptr},
    // Text of one width is compared in the store; a narrow column with a wide one is left to the
    // engine, which converts one side first.
    {"all", "SELECT ID FROM TEXTS WHERE V = WV", "", nullptr, "filter TEXTS offer AEComparison: EQ -> refused",
     nullptr},
    {"all", "SELECT ID FROM TEXTS WHERE WV <> V", "", nullptr, "filter TEXTS offer AEComparison: NE -> refused",
     nullptr},
    {"all", "SELECT ID FROM TEXTS WHERE V = 'abc' OR WV = V", "", nullptr, "filter TEXTS offer AEOr -> refused",
     nullptr},
    {"all", "SELECT ID FROM TEXTS WHERE V = 'abc' AND WV = 'abc'", "", nullptr,
     "filter TEXTS offer AEAnd -> taken", nullptr},
    {"all", "SELECT X.ID FROM TEXTS X JOIN TEXTS Y ON X.V = Y.WV", "", nullptr,
     "join inner TEXTS TEXTS offer AEComparison: EQ -> refused", nullptr},
    {"all", "SELECT X.ID FROM TEXTS X JOIN TEXTS Y ON X.V = Y.V AND X.WV = Y.WV", "", nullptr,
     "join inner TEXTS TEXTS offer AEAnd -> taken", nullptr},
    // A cross join is never offered; its operands are.
    {"all", "SELECT P.NAME FROM STORE.PEOPLE P, STORE.DEPTS D WHERE P.ID > 5", "", nullptr, nullptr, "create join"},
    // Correlated sub-queries are never offered; uncorrelated ones are.
    {"all",
     "SELECT NAME FROM STORE.PEOPLE P WHERE EXISTS (SELECT * FROM STORE.DEPTS D WHERE D.DEPT_ID = P.DEPT_ID)",
     "", nullptr, nullptr, "create filter DEPTS"},
    {"all", "SELECT NAME FROM STORE.PEOPLE P WHERE P.AGE > (SELECT MIN(D.DEPT_ID) FROM STORE.DEPTS D "
            "WHERE D.DEPT_ID > P.ID)",
     "", nullptr, nullptr, "create filter DEPTS"},
    {"all", "SELECT NAME FROM STORE.PEOPLE WHERE ID IN (SELECT DEPT_ID FROM STORE.DEPTS WHERE DEPT_ID > 15)", "",
     nullptr, "filter DEPTS offer AEComparison: GT -> taken\nproject DEPTS -> taken", nullptr},
    {"all", "SELECT NAME FROM STORE.PEOPLE WHERE ID < (SELECT MIN(DEPT_ID) FROM STORE.DEPTS WHERE DEPT_ID > 15)",
     "", nullptr, "filter DEPTS offer AEComparison: GT -> taken\naggregate DEPTS -> refused", nullptr},
    // An aggregation the data engine takes: what stood for its outputs now reads its table.
    {"all", "SELECT COUNT(*) FROM PEOPLE WHERE AGE > 30", "", nullptr,
     "filter PEOPLE result 3 rows\naggregate PEOPLE -> taken", nullptr},
    {"wrongcolumns", "SELECT COUNT(*) FROM PEOPLE", "error LogicError HY000", "=", "aggregate PEOPLE -> taken",
     nullptr},
    // A derived table over a table the data engine took becomes that table.
    {"all", "SELECT * FROM (SELECT ID, NAME FROM PEOPLE WHERE ID > 2) D WHERE D.ID < 5", "",
     "AEQuery\n"
     "    AETable: STORE.PEOPLE\n",
     "filter PEOPLE offer AEComparison: LT -> taken", nullptr},
    // A sort with fewer honoured specifications stays.
    {"fewersorts", "SELECT NAME, ID FROM PEOPLE ORDER BY NAME, ID", "",
     "AEQuery\n"
     "    AESort {0 asc, 1 asc; 2 shown}\n"
     "        AETable: STORE.PEOPLE\n",
     "sort PEOPLE 2 -> 1", nullptr},
    // A top-N sort is replaced only when the sort and the top are both taken.
    {"all", "SELECT TOP 2 NAME FROM PEOPLE ORDER BY NAME", "",
     "AEQuery\n"
     "    AETable: STORE.PEOPLE\n",
     "sort PEOPLE 1 -> 1\ntop PEOPLE -> taken", nullptr},
    {"notop", "SELECT TOP 2 NAME FROM PEOPLE ORDER BY NAME", "",
     "AEQuery\n"
     "    AETopNSort {0 asc; 1 shown}\n"
     "        AETable: STORE.PEOPLE\n"
     "        AELiteral: 2; Unsigned Integer Literal\n",
     "sort PEOPLE 1 -> 1\ntop PEOPLE -> refused", nullptr},
    {"fewersorts", "SELECT TOP 2 NAME, ID FROM PEOPLE ORDER BY NAME, ID", "", nullptr, "sort PEOPLE 2 -> 1",
     "create top"},
    // DISTINCT, TOP and UNION of tables the data engine took.
    {"all", "SELECT DISTINCT CITY FROM PEOPLE", "",
     "AEQuery\n"
     "    AETable: STORE.PEOPLE\n",
     "distinct PEOPLE -> taken", nullptr},
    {"all", "SELECT TOP 3 NAME FROM PEOPLE", "", "AEQuery\n    AETable: STORE.PEOPLE\n", "top PEOPLE -> taken", nullptr},
    {"all", "SELECT ID FROM PEOPLE UNION SELECT DEPT_ID FROM DEPTS", "", nullptr, "union PEOPLE DEPTS -> taken",
     nullptr},
    // Operations over a node the data engine refused are not offered.
    {"none", "SELECT NAME FROM PEOPLE WHERE ID > 2 ORDER BY NAME", "", "=", "filter PEOPLE result none",
     "create project"},
    // A handler that throws below a select or a join leaves them as they were.
    {"throw", "SELECT NAME FROM PEOPLE WHERE ID > 2 AND AGE > 3", "error TestStoreOfferFailed", "=", nullptr,
     nullptr},
    {"throw", "SELECT P.NAME FROM PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID AND P.AGE > 1",
     "error TestStoreOfferFailed", "=", nullptr, nullptr},
    // The join handler takes part of the condition, then the filter offered the rest over the
    // joined table throws: the columns read the old tables again and the join has its whole
    // condition back.
    {"throwlater", "SELECT P.NAME, D.TITLE FROM PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID AND P.AGE > 1",
     "error TestStoreOfferFailed", "=",
     "join inner PEOPLE DEPTS offer AEComparison: GT -> taken\nfilter PEOPLE offer AEComparison: EQ -> thrown",
     nullptr},
};
// clang-format on

std::vector<std::string> PassdownLines(const char* in_text)
{
    std::vector<std::string> lines;
    if (nullptr == in_text)
    {
        return lines;
    }
    std::istringstream stream(in_text);
    std::string line;
    while (std::getline(stream, line))
    {
        lines.push_back(line);
    }
    return lines;
}

std::string PassdownOutline(const std::string& in_dump)
{
    return in_dump.substr(0, in_dump.find("=>"));
}

// What the store computes for the operations it takes: the rows of the table that replaces the
// whole query.
TEST(AEPassdownOpOptimizerTest, TakenOperationsGiveTheRowsTheyStandFor)
{
    const struct
    {
        const char* m_sql;
        const char* m_rows;
    } cases[] = {
        {"SELECT ID FROM PEOPLE WHERE AGE > 30 ORDER BY ID DESC", "6;4;1"},
        {"SELECT ID, AGE FROM PEOPLE WHERE AGE IS NULL OR AGE < 20", "3,NULL;7,19"},
        {"SELECT ID FROM PEOPLE WHERE NOT (AGE > 30) ORDER BY ID", "2;5;7"},
        {"SELECT ID FROM PEOPLE WHERE CITY = 'Oslo' AND ID <> 3", "1;6"},
        {"SELECT AGE, ID FROM PEOPLE ORDER BY AGE DESC, ID", "52,6;41,4;34,1;27,2;27,5;19,7;NULL,3"},
        {"SELECT TOP 2 ID FROM PEOPLE ORDER BY ID DESC", "7;6"},
        {"SELECT DISTINCT DEPT_ID FROM PEOPLE", "10;20;30;NULL;40"},
        {"SELECT P.ID, D.DEPT_ID FROM PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID AND P.AGE > 30",
         "1,10;4,30;6,20"},
        {"SELECT P.ID, D.DEPT_ID FROM PEOPLE P LEFT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID",
         "1,10;2,20;3,10;4,30;5,NULL;6,20;7,NULL"},
        {"SELECT P.ID, D.DEPT_ID FROM PEOPLE P RIGHT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID",
         "1,10;3,10;2,20;6,20;4,30;NULL,50"},
        {"SELECT ID FROM PEOPLE WHERE ID < 3 UNION ALL SELECT DEPT_ID FROM DEPTS WHERE DEPT_ID < 25",
         "1;2;10;20"},
        {"SELECT DEPT_ID FROM PEOPLE WHERE ID < 4 UNION SELECT DEPT_ID FROM DEPTS", "10;20;30;50"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_sql);
        const AEPassdownRun run = AEPassdownRunSql(c.m_sql, "all");
        EXPECT_EQ("", run.m_error);
        EXPECT_EQ(c.m_rows, run.m_rows) << run.m_after << run.m_offers;
        EXPECT_EQ("", run.m_problems);
    }
}

TEST(AEPassdownOpOptimizerTest, OffersAndTheirOutcome)
{
    for (const PassdownOfferCase& c : kPassdownOfferCases)
    {
        SCOPED_TRACE(std::string(c.m_mode ? c.m_mode : "(no handlers)") + ": " + c.m_sql);
        const AEPassdownRun run = AEPassdownRunSql(c.m_sql, c.m_mode);
        ASSERT_FALSE(run.m_before.empty()) << run.m_error;
        EXPECT_EQ(0u, run.m_error.find(c.m_error)) << run.m_error;
        if ('\0' == *c.m_error)
        {
            EXPECT_EQ("", run.m_error);
        }
        if ((nullptr != c.m_after) && (std::string("=") == c.m_after))
        {
            EXPECT_EQ(run.m_before, run.m_after);
        }
        else if (nullptr != c.m_after)
        {
            EXPECT_EQ(c.m_after, PassdownOutline(run.m_after));
        }
        for (const std::string& line : PassdownLines(c.m_offered))
        {
            EXPECT_NE(std::string::npos, run.m_offers.find(line + "\n")) << line << "\n" << run.m_offers;
        }
        for (const std::string& start : PassdownLines(c.m_notOffered))
        {
            EXPECT_EQ(std::string::npos, run.m_offers.find(start)) << start << "\n" << run.m_offers;
        }
        EXPECT_EQ("", run.m_problems);
    }
}

} // namespace
} // namespace Tests
} // namespace Varav
