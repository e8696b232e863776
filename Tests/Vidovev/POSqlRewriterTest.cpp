// Native SQL trimming and the INSERT rewrite, and the removal of the synthetic catalog name.
#include "Vidovev/POSqlRewriter.h"

#include <gtest/gtest.h>

using Varav::Vidovev::POSqlRewriter;

namespace
{

// Both tests share this row type: the SQL passed in and the exact text expected back.
struct Case
{
    const char* in;
    const char* out;
};

TEST(POSqlRewriterTest, ToNativeSql)
{
    // The keyword matches in either case and becomes uppercase UPSERT, while the text after it
    // keeps its case. It must end at a word boundary, so "INSERT(a)" is rewritten but "INSERTX"
    // and "INSERT_LOG" are not. Outer blanks and trailing semicolons go, yet input made only of
    // them comes back unchanged instead of empty.
    const Case kCases[] = {
        {"insert into t values (1)", "UPSERT into t values (1)"},
        {"  INSERT INTO t VALUES (1) ;; ", "UPSERT INTO t VALUES (1)"},
        {"INSERT(a) VALUES (1)", "UPSERT(a) VALUES (1)"},
        {"insert/* c */into t values (1)", "UPSERT/* c */into t values (1)"},
        {"INSERT\ninto t values (1)", "UPSERT\ninto t values (1)"},
        {"INSERTX", "INSERTX"},
        {"INSERT_LOG", "INSERT_LOG"},
        {"UPDATE t SET a = 1", "UPDATE t SET a = 1"},
        {" DELETE FROM t ;", "DELETE FROM t"},
        {"select a from t;;", "select a from t"},
        {"", ""},
        {" ;\t; ", " ;\t; "},
        {"UPSERT INTO t VALUES (1)", "UPSERT INTO t VALUES (1)"},
    };
    for (const Case& c : kCases)
    {
        // Every row fails at the same EXPECT line, so the trace is what identifies the input.
        SCOPED_TRACE(c.in);
        EXPECT_EQ(c.out, POSqlRewriter::ToNativeSql(c.in));
    }
}

TEST(POSqlRewriterTest, StripCatalogQualifier)
{
    // Unquoted qualifiers match in either case, quoted ones only in uppercase. Literals, comments
    // and other quoted names stay untouched; the doubled quote in 'it''s' does not end its
    // literal, and an unterminated one runs to the end. A name must follow the dot, so
    // "VIDOVEV#.5" stays.
    const Case kCases[] = {
        {"SELECT * FROM \"VIDOVEV#\".T", "SELECT * FROM T"},
        {"SELECT * FROM VIDOVEV#.T", "SELECT * FROM T"},
        {"SELECT * FROM vidovev#.t", "SELECT * FROM t"},
        {"SELECT * FROM VIDOVEV#.\"My T\"", "SELECT * FROM \"My T\""},
        {"SELECT * FROM VIDOVEV#.S.T, VIDOVEV#.U", "SELECT * FROM S.T, U"},
        {"SELECT * FROM T WHERE name = 'VIDOVEV#.x'", "SELECT * FROM T WHERE name = 'VIDOVEV#.x'"},
        {"SELECT * FROM T WHERE name = 'it''s VIDOVEV#.x'",
         "SELECT * FROM T WHERE name = 'it''s VIDOVEV#.x'"},
        {"SELECT 1 -- VIDOVEV#.T\nFROM VIDOVEV#.T", "SELECT 1 -- VIDOVEV#.T\nFROM T"},
        {"SELECT /* VIDOVEV#.T */ 1 FROM VIDOVEV#.T", "SELECT /* VIDOVEV#.T */ 1 FROM T"},
        {"SELECT \"a VIDOVEV#.b\" FROM T", "SELECT \"a VIDOVEV#.b\" FROM T"},
        {"SELECT * FROM XVIDOVEV#.T", "SELECT * FROM XVIDOVEV#.T"},
        {"SELECT * FROM \"vidovev#\".T", "SELECT * FROM \"vidovev#\".T"},
        {"SELECT VIDOVEV#.5", "SELECT VIDOVEV#.5"},
        {"SELECT * FROM VIDOVEV#.", "SELECT * FROM VIDOVEV#."},
        {"SELECT 'unterminated VIDOVEV#.T", "SELECT 'unterminated VIDOVEV#.T"},
        {"", ""},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.in);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch.
        EXPECT_EQ(c.out, POSqlRewriter::StripCatalogQualifier(c.in));
    }
}

} // namespace
