// Outer joins whose NULL-padded side is itself a join: every column of a padded row reads as
// NULL, wherever in the padded subtree the column lives, for filters and DISTINCT above the
// outer join, with and without the optimizer's reordering.
#include "Executor/ETQueryHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace Varav;
using namespace Varav::Tests;

namespace ETPaddedJoinTest
{

// The outcome's rows, one per line, sorted: the order of a join's rows is not under test.
std::string SortedRows(const ETQueryOutcome& in_outcome)
{
    if (in_outcome.m_isError)
    {
        return in_outcome.Text();
    }
    std::vector<std::string> lines;
    std::istringstream text(in_outcome.Text());
    for (std::string line; std::getline(text, line);)
    {
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    std::string result;
    for (const std::string& line : lines)
    {
        result += line + "\n";
    }
    return result;
}

} // namespace ETPaddedJoinTest

// PEOPLE joined to DEPTS pairs the people of departments 10, 20 and 30; department 50 has none,
// so an outer join from DEPTS to that inner join pads department 50.
TEST(ETPaddedJoinTest, PaddedJoinsReadAsNull)
{
    struct Case
    {
        const char* m_sql;
        const char* m_expected;
    };
    const Case kCases[] = {
        {"SELECT D.DEPT_ID, P.ID FROM (STORE.PEOPLE P JOIN STORE.DEPTS X ON P.DEPT_ID = X.DEPT_ID) "
         "RIGHT JOIN STORE.DEPTS D ON X.DEPT_ID = D.DEPT_ID WHERE P.ID IS NULL",
         "50|NULL\n"},
        {"SELECT D.DEPT_ID, X.TITLE FROM STORE.DEPTS D LEFT JOIN (STORE.PEOPLE P JOIN STORE.DEPTS X "
         "ON P.DEPT_ID = X.DEPT_ID) ON X.DEPT_ID = D.DEPT_ID WHERE P.NAME IS NULL",
         "50|NULL\n"},
        {"SELECT D.DEPT_ID, P.ID FROM STORE.DEPTS D LEFT JOIN (STORE.PEOPLE P CROSS JOIN STORE.DEPTS X) "
         "ON P.DEPT_ID = D.DEPT_ID AND X.DEPT_ID = 50 WHERE X.TITLE IS NULL",
         "50|NULL\n"},
        {"SELECT D.DEPT_ID, Q.NAME FROM STORE.DEPTS D LEFT JOIN ((STORE.PEOPLE P JOIN STORE.DEPTS X "
         "ON P.DEPT_ID = X.DEPT_ID) JOIN STORE.PEOPLE Q ON Q.ID = P.ID) ON X.DEPT_ID = D.DEPT_ID "
         "WHERE Q.ID IS NULL",
         "50|NULL\n"},
        {"SELECT D.DEPT_ID, P.ID FROM (STORE.PEOPLE P JOIN STORE.DEPTS X ON P.DEPT_ID = X.DEPT_ID) "
         "FULL JOIN STORE.DEPTS D ON X.DEPT_ID = D.DEPT_ID AND D.DEPT_ID > 15 "
         "WHERE P.ID IS NULL OR D.DEPT_ID IS NULL",
         "10|NULL\n50|NULL\nNULL|1\nNULL|3\n"},
        {"SELECT D.DEPT_ID, P.ID FROM STORE.DEPTS D FULL JOIN (STORE.PEOPLE P JOIN STORE.DEPTS X "
         "ON P.DEPT_ID = X.DEPT_ID AND X.DEPT_ID > 100) ON X.DEPT_ID = D.DEPT_ID WHERE P.ID IS NULL",
         "10|NULL\n20|NULL\n30|NULL\n50|NULL\n"},
        {"SELECT DISTINCT X.TITLE FROM STORE.DEPTS D LEFT JOIN (STORE.PEOPLE P JOIN STORE.DEPTS X "
         "ON P.DEPT_ID = X.DEPT_ID) ON X.DEPT_ID = D.DEPT_ID",
         "NULL\nResearch\nSales\nSupport\n"},
        {"SELECT DISTINCT D.DEPT_ID, P.CITY FROM STORE.DEPTS D LEFT JOIN (STORE.PEOPLE P CROSS JOIN "
         "STORE.DEPTS X) ON P.DEPT_ID = D.DEPT_ID AND X.DEPT_ID = P.DEPT_ID WHERE D.DEPT_ID > 20",
         "30|NULL\n50|NULL\n"},
        // A derived table inside the padded join is read through references to the sub-query.
        {"SELECT D.DEPT_ID, P.ID FROM STORE.DEPTS D LEFT JOIN ((SELECT ID, DEPT_ID FROM STORE.PEOPLE) P "
         "JOIN STORE.DEPTS X ON P.DEPT_ID = X.DEPT_ID) ON X.DEPT_ID = D.DEPT_ID WHERE P.ID IS NULL",
         "50|NULL\n"},
    };
    for (const char* reorder : {"Y", "N"})
    {
        for (const Case& c : kCases)
        {
            SCOPED_TRACE(std::string(c.m_sql) + " / reordering " + reorder);
            ETQueryHarness harness;
            harness.SetDataEngineProperty(SQLEngine::DSIEXT_DE_REORDER_JOINS, reorder);
            EXPECT_EQ(c.m_expected, ETPaddedJoinTest::SortedRows(harness.Run(c.m_sql)));
        }
    }
}
