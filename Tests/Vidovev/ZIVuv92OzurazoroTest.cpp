// SELECT statements parsed and written again for the Vidovev server, as a table of texts.

#include "SQLEngine/Parser/GeneratorTestSupport.h"

#include "SQLEngine/Parser/PSParserException.h"
#include "Support/AutoPtr.h"
#include "Support/ErrorException.h"
#include "Vidovev/Core/ZIVuv92Ozurazoro.h"

#include <gtest/gtest.h>

#include <string>

using namespace Varav::Support;
using Varav::Vidovev::ZIVuv92Ozurazoro;

namespace
{

// Turns an ErrorException into a text that starts with "error: ", so successes and failures can be
// compared as strings. The fake connection is created at the first call and shared by all later
// ones.
std::string Regenerate(const std::string& in_select)
{
    static Varav::Tests::FakeParserConnection s_connection;
    try
    {
        return ZIVuv92Ozurazoro::RegenerateSelect(&s_connection, varav_wstring(in_select)).GetAsUTF8();
    }
    catch (const ErrorException& e)
    {
        return "error: " + e.ToString().GetAsUTF8();
    }
}

struct Case
{
    const char* select;
    const char* expected;
};

// Keywords come out in upper case, while identifiers keep their case and quotes. Combined
// conditions and binary expressions gain outer parentheses, but a single comparison does not. TOP
// 5 moves to the end as LIMIT 5, and the {d ...} escape becomes a DATE literal. In "a - -1" the
// space matters, since two adjacent minus signs start a comment in SQL.
const Case kCases[] = {
    {"select a from t", "SELECT a FROM t"},
    {"SELECT a FROM t, u", "SELECT a FROM t , u"},
    {"SELECT a FROM t, u, v", "SELECT a FROM t , u , v"},
    {"SELECT a FROM t WHERE x = 1 AND y = 2 OR z = 3", "SELECT a FROM t WHERE (x = 1 AND y = 2 OR z = 3)"},
    {"SELECT a FROM t WHERE (x = 1 OR y = 2) AND z = 3",
     "SELECT a FROM t WHERE ((x = 1 OR y = 2) AND z = 3)"},
    {"SELECT a FROM t WHERE x = 1 AND y = 2 AND z = 3", "SELECT a FROM t WHERE (x = 1 AND y = 2 AND z = 3)"},
    {"SELECT a FROM t WHERE x = 1 OR y = 2 OR z = 3", "SELECT a FROM t WHERE (x = 1 OR y = 2 OR z = 3)"},
    {"SELECT a FROM t WHERE NOT (x = 1 OR y = 2)", "SELECT a FROM t WHERE (NOT (x = 1 OR y = 2))"},
    {"SELECT 1 FROM t UNION SELECT 2 FROM u", "SELECT 1 FROM t UNION SELECT 2 FROM u"},
    {"SELECT 1 FROM t UNION ALL SELECT 2 FROM u", "SELECT 1 FROM t UNION ALL SELECT 2 FROM u"},
    {"SELECT 1 FROM t UNION (SELECT 2 FROM u)", "SELECT 1 FROM t UNION SELECT 2 FROM u"},
    {"SELECT 1 FROM t UNION SELECT 2 FROM u UNION ALL SELECT 3 FROM v",
     "SELECT 1 FROM t UNION SELECT 2 FROM u UNION ALL SELECT 3 FROM v"},
    {"SELECT \"My \"\"Col\"\"\" FROM \"Mixed Case\"", "SELECT \"My \"\"Col\"\"\" FROM \"Mixed Case\""},
    {"SELECT MyCol FROM MyTable", "SELECT MyCol FROM MyTable"},
    {"SELECT TOP 5 a FROM t", "SELECT a FROM t LIMIT 5"},
    {"SELECT a FROM t ORDER BY a", "SELECT a FROM t ORDER BY a"},
    {"SELECT a || b FROM t", "SELECT (a || b) FROM t"},
    {"SELECT -(-a) FROM t", "SELECT -(-a) FROM t"},
    {"SELECT a - -1 FROM t", "SELECT (a - -1) FROM t"},
    {"SELECT a FROM t WHERE d = {d '2020-01-02'}", "SELECT a FROM t WHERE d = DATE '2020-01-02'"},
};

} // namespace

TEST(ZIVuv92OzurazoroTest, SelectsAreWrittenForTheServer)
{
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.select);
        EXPECT_EQ(c.expected, Regenerate(c.select));
    }
}

TEST(ZIVuv92OzurazoroTest, LimitedOperandsOfSetOperationsKeepTheStatement)
{
    // These must come back character for character, even with TOP left in place. Parentheses
    // around a plain UNION operand are dropped in the table above, but here that would change the
    // meaning: without them, LIMIT 5 would apply to the whole union instead of its second SELECT.
    const char* const kept[] = {
        "SELECT a FROM t UNION (SELECT b FROM u LIMIT 5)",
        "SELECT a FROM t UNION ALL (SELECT TOP 2 b FROM u)",
        "(SELECT TOP 1 a FROM t) UNION SELECT b FROM u",
    };
    for (const char* select : kept)
    {
        SCOPED_TRACE(select);
        EXPECT_EQ(select, Regenerate(select));
    }
}

TEST(ZIVuv92OzurazoroTest, UnparsableSelectsFail)
{
    // A position of 0 means that the result starts with the error prefix; the wording after it is
    // left open.
    EXPECT_EQ(0u, Regenerate("SELECT FROM WHERE").find("error: "));
}
