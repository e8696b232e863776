// LIKE over the long text types read from a table: the whole value is matched, in its own
// encoding, narrow or wide, row after row.
#include "Executor/ETQueryHarness.h"

#include <gtest/gtest.h>

using namespace Varav;
using namespace Varav::Tests;

// TEXTS holds 'abc', '', 'pad  ', 'Grüße €', NULL and 'a|b' in LV (LONGVARCHAR), and
// 'abc', '', 'pad  ', '€ 𝄞 😀', NULL and 'Z' in WLV (WLONGVARCHAR).
TEST(ETLikeLongTextTest, MatchesTheWholeLongValue)
{
    struct Case
    {
        const char* m_sql;
        const char* m_expected;
    };
    const Case kCases[] = {
        {"SELECT ID FROM STORE.TEXTS WHERE LV LIKE 'Gr%' ORDER BY ID", "4\n"},
        {"SELECT ID FROM STORE.TEXTS WHERE LV LIKE '%b' ORDER BY ID", "6\n"},
        {"SELECT ID FROM STORE.TEXTS WHERE LV LIKE '%ü%' ORDER BY ID", "4\n"},
        {"SELECT ID FROM STORE.TEXTS WHERE LV NOT LIKE '%ü%' ORDER BY ID", "1\n2\n3\n6\n"},
        {"SELECT ID FROM STORE.TEXTS WHERE LV LIKE '_bc' ORDER BY ID", "1\n"},
        {"SELECT ID FROM STORE.TEXTS WHERE LV LIKE 'pad  ' ORDER BY ID", "3\n"},
        {"SELECT ID FROM STORE.TEXTS WHERE LV LIKE '%' ORDER BY ID", "1\n2\n3\n4\n6\n"},
        {"SELECT ID FROM STORE.TEXTS WHERE LV LIKE V ORDER BY ID", "1\n2\n3\n"},
        {"SELECT ID FROM STORE.TEXTS WHERE WLV LIKE '€%' ORDER BY ID", "4\n"},
        {"SELECT ID FROM STORE.TEXTS WHERE C LIKE 'ab%' ORDER BY ID", "1\n"},
        {"SELECT ID FROM STORE.TEXTS WHERE V LIKE 'pad%' ORDER BY ID", "3\n"},
        {"SELECT ID FROM STORE.TEXTS WHERE LV LIKE 'Grüße €' ORDER BY ID", "4\n"},
        {"SELECT ID FROM STORE.TEXTS WHERE WLV NOT LIKE '%c' ORDER BY ID", "2\n3\n4\n6\n"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        ETQueryHarness harness;
        EXPECT_EQ(c.m_expected, harness.RunText(c.m_sql));
    }
}
