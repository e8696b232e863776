// Comparisons of exact numerics of different precisions and scales: exact, and never an
// overflow, even where the common type would need more than 38 digits.
#include "Executor/ETQueryHarness.h"

#include <gtest/gtest.h>

using namespace Varav;
using namespace Varav::Tests;

// NUMBERS holds in DEC (DECIMAL(38,0)) and NUM (NUMERIC(10,3)):
// -99999999999999999999999999999999999999 / -1234567.125, 38 nines / 1234567.125, 0 / 0,
// NULL / NULL and 7 / 7.5; BI (BIGINT) and UBI (BIGINT UNSIGNED) hold their extremes in rows 1
// and 2.
TEST(ETExactNumericComparisonTest, ComparesWithoutOverflow)
{
    struct Case
    {
        const char* m_sql;
        const char* m_expected;
    };
    const Case kCases[] = {
        {"SELECT ID FROM STORE.NUMBERS WHERE DEC > NUM ORDER BY ID", "2\n"},
        {"SELECT ID FROM STORE.NUMBERS WHERE DEC < NUM ORDER BY ID", "1\n5\n"},
        {"SELECT ID FROM STORE.NUMBERS WHERE DEC = NUM ORDER BY ID", "3\n"},
        {"SELECT ID FROM STORE.NUMBERS WHERE DEC <> NUM ORDER BY ID", "1\n2\n5\n"},
        {"SELECT ID FROM STORE.NUMBERS WHERE NUM <= DEC ORDER BY ID", "2\n3\n"},
        {"SELECT ID FROM STORE.NUMBERS WHERE NUM >= DEC ORDER BY ID", "1\n3\n5\n"},
        {"SELECT ID FROM STORE.NUMBERS WHERE DEC > 1234567.125 ORDER BY ID", "2\n"},
        {"SELECT ID FROM STORE.NUMBERS WHERE DEC < 7.5 ORDER BY ID", "1\n3\n5\n"},
        {"SELECT ID FROM STORE.NUMBERS WHERE DEC BETWEEN NUM AND 8 ORDER BY ID", "3\n"},
        {"SELECT ID FROM STORE.NUMBERS WHERE BI > NUM ORDER BY ID", "2\n"},
        {"SELECT ID FROM STORE.NUMBERS WHERE UBI > NUM ORDER BY ID", "1\n2\n3\n"},
        {"SELECT ID FROM STORE.NUMBERS WHERE NUM < UBI ORDER BY ID", "1\n2\n3\n"},
        {"SELECT ID FROM STORE.NUMBERS WHERE DEC IN (NUM, 7) ORDER BY ID", "3\n5\n"},
        {"SELECT ID FROM STORE.NUMBERS WHERE DEC = ANY (SELECT NUM FROM STORE.NUMBERS WHERE ID = 3) ORDER BY "
         "ID",
         "3\n"},
        {"SELECT ID FROM STORE.NUMBERS WHERE NUM < ALL (SELECT DEC FROM STORE.NUMBERS WHERE ID = 2) ORDER BY "
         "ID",
         "1\n2\n3\n5\n"},
        {"SELECT ID FROM STORE.NUMBERS WHERE CASE DEC WHEN NUM THEN 1 ELSE 0 END = 1 ORDER BY ID", "3\n"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        ETQueryHarness harness;
        EXPECT_EQ(c.m_expected, harness.RunText(c.m_sql));
    }
}
