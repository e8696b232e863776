// The T-SQL dialect: function escapes, CONVERT in T-SQL order with T-SQL type names, "+" for
// concatenation, TOP for row limits.
#include "SQLEngine/Parser/PSTransactSqlGenerator.h"

#include "DSI/CaughtError.h"
#include "SQLEngine/Parser/HandBuiltTree.h"

#include <gtest/gtest.h>

#include <string>

namespace Varav
{
namespace Tests
{
namespace
{

using namespace SQLEngine;
using Support::varav_wstring;

// Gives a null string a visible text, so that a generator returning null fails with a readable
// mismatch and cannot pass for a fragment that is merely empty.
std::string Utf8(const varav_wstring& in_text)
{
    return in_text.IsNull() ? std::string("<null>") : in_text.GetAsUTF8();
}

TEST(PSTransactSqlGenerator, WritesFunctionsConversionsAndConcatenationInTheDialect)
{
    // The cases keep plain pointers to nodes built through this object, and nothing in the test
    // deletes them.
    HandBuiltTree t;
    auto args = [&](std::initializer_list<PSParseNode*> in_args)
    { return t.NT(PS_NT_PARAMETER_LIST, in_args); };
    // Builds the call with value, type and length in that order, a null node standing for no
    // length. The expected texts turn the order round: SQL_VARCHAR with length 10 on x becomes
    // CONVERT (varchar(10), "x").
    auto convert = [&](const char* in_type, PSParseNode* in_length) {
        return t.Call("CONVERT", args({t.Col("x"), t.Lit(in_type, PS_LT_DATATYPE), in_length}));
    };
    struct Case
    {
        const char* m_name;
        PSNonTerminalParseNode* m_node;
        const char* m_expected;
    };
    // Expected texts are exact, down to the trailing blank that some function calls leave. LCASE
    // and lcase both get the {FN } escape and keep their case, while ABS is written plainly. A
    // name such as f(1); -- comes out delimited, so it stays a single name and its characters
    // cannot act as SQL.
    const Case cases[] = {
        {"escaped function", t.Call("LCASE", args({t.Col("name")})), "{FN LCASE(\"name\") } "},
        {"escaped function in lower case", t.Call("lcase", args({t.Col("name")})), "{FN lcase(\"name\") } "},
        {"known function", t.Call("ABS", args({t.Col("x")})), "ABS(\"x\") "},
        {"escaped function without arguments", t.Call("NOW", t.Null()), "{FN NOW() } "},
        {"CURRENT_TIMESTAMP drops its parentheses", t.Call("CURRENT_TIMESTAMP", args({t.Num("3")})),
         "CURRENT_TIMESTAMP"},
        {"delimited function name", t.Call("f(1); --", t.Null()), "\"f(1); --\"() "},
        {"CONVERT to an exact numeric", convert("SQL_NUMERIC", t.Null()), "CONVERT (numeric, \"x\")"},
        {"CONVERT to a real", convert("SQL_REAL", t.Null()), "CONVERT (real, \"x\")"},
        {"CONVERT with a length", convert("SQL_VARCHAR", t.Num("10")), "CONVERT (varchar(10), \"x\")"},
        {"CONVERT to a date type", convert("SQL_TYPE_DATE", t.Null()), "CONVERT (date, \"x\")"},
        {"CONVERT with a type in lower case", convert("sql_wchar", t.Null()), "CONVERT (nchar, \"x\")"},
        {"CAST as the base writes it",
         t.Call("CAST", args({t.Col("x"), t.Lit("SQL_INTEGER", PS_LT_DATATYPE), t.Null()})),
         "CAST(\"x\" AS SQL_INTEGER)"},
        {"concatenation", t.NT(PS_NT_CONCAT_SIGN, {t.Col("a"), t.Col("b")}), "(\"a\" + \"b\")"},
        {"not equals", t.NT(PS_NT_NOT_EQUALS_OP, {t.Row(t.Col("a")), t.Row(t.Num("1"))}), "\"a\" <> 1"},
        {"custom aggregate",
         t.NT(
             PS_NT_SCALAR_OR_AGGR_FN,
             {t.NT(PS_NT_CUSTOM_AGGR, {t.FnName("MEDIAN"), t.Flag(PS_NT_SET_QUANTIFIER_OPT, PS_FLAG_DISTINCT),
                                       args({t.Col("x")})})}),
         "MEDIAN(DISTINCT \"x\")"},
        {"row limit",
         t.Select(t.NT(PS_NT_SELECT_LIST, {t.Col("a")}), t.NT(PS_NT_TABLE_REFERENCE_LIST, {t.Table("t")}),
                  nullptr, t.NT(PS_NT_SELECT_LIMIT, {t.Num("5"), t.Null()})),
         "SELECT TOP 5 \"a\" FROM \"t\""},
    };
    // One generator writes all the cases in turn, so text left over from one case would show up in
    // the next.
    PSTransactSqlGenerator generator;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        EXPECT_EQ(c.m_expected, Utf8(generator.GenerateSqlFragment(c.m_node)));
    }
}

// Covers two kinds of refusal: a well-formed CONVERT whose type has no T-SQL name, and calls whose
// tree has the wrong shape. The two report different message keys.
TEST(PSTransactSqlGenerator, RefusesTypesWithoutATransactSqlName)
{
    HandBuiltTree t;
    PSTransactSqlGenerator generator;
    for (const char* type : {"SQL_DOUBLE", "SQL_INTERVAL_DAY", "sql_interval_year_to_month"})
    {
        SCOPED_TRACE(type);
        // The call has all three arguments, with a null length, so the type is the only thing left
        // to refuse.
        PSNonTerminalParseNode* node = t.Call(
            "CONVERT", t.NT(PS_NT_PARAMETER_LIST, {t.Col("x"), t.Lit(type, PS_LT_DATATYPE), t.Null()}));
        CaughtError caught = CatchError([&] { generator.GenerateConvertScalarFn(node); });
        EXPECT_EQ("InvalidSqlDataTypeSpecified", caught.m_key);
        // The error names the type in upper case whatever the statement used:
        // sql_interval_year_to_month is reported as SQL_INTERVAL_YEAR_TO_MONTH.
        std::string upper(type);
        for (char& c : upper)
        {
            // toupper is undefined for negative values other than EOF, hence the step through
            // unsigned char.
            c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        }
        EXPECT_EQ(std::vector<std::string>({upper}), caught.m_params);
    }
    // Malformed CONVERT calls.
    EXPECT_EQ(
        "InvalidArgument",
        CatchError(
            [&]
            {
                // Two arguments where three are needed: even an absent length must be present as a
                // null node.
                generator.GenerateConvertScalarFn(t.Call(
                    "convert", t.NT(PS_NT_PARAMETER_LIST, {t.Col("x"), t.Lit("SQL_CHAR", PS_LT_DATATYPE)})));
            })
            .m_key);
    // The arguments must come in a parameter list; another kind of list is refused.
    EXPECT_EQ(
        "InvalidArgument",
        CatchError([&] { generator.GenerateConvertScalarFn(t.Call("CONVERT", t.NT(PS_NT_VALUE_LIST))); })
            .m_key);
    // A null node in place of the list is reported under a different key than a list of the wrong
    // kind.
    EXPECT_EQ("InvalidOperation",
              CatchError([&] { generator.GenerateConvertScalarFn(t.Call("CONVERT", t.Null())); }).m_key);
    // Here the function node holds a name and no second child for the arguments.
    EXPECT_EQ(
        "InvalidArgument",
        CatchError([&]
                   { generator.GenerateConvertScalarFn(t.NT(PS_NT_SCALAR_OR_AGGR_FN, {t.Id("CONVERT")})); })
            .m_key);
    // GenerateScalarFn, too, refuses a node that is not a function call, here a column.
    EXPECT_EQ("InvalidArgument", CatchError([&] { generator.GenerateScalarFn(t.Col("x")); }).m_key);
}

} // namespace
} // namespace Tests
} // namespace Varav
