// The SQL-92 generator over trees built by hand: the framework (text assembly, modes, statement
// dispatch and refusals), malformed trees, and the injection and meaning faults it must not have.
#include "SQLEngine/Parser/PSParseTreeSqlVisitor.h"
#include "SQLEngine/Parser/PSSql92Generator.h"
#include "SQLEngine/Parser/PSTransactSqlGenerator.h"

#include "DSI/CaughtError.h"
#include "SQLEngine/Parser/HandBuiltTree.h"
#include "Common/SmallStack.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <string>

namespace Varav
{
namespace Tests
{
namespace
{

using namespace SQLEngine;
using Support::varav_wstring;

std::string Utf8(const varav_wstring& in_text)
{
    return in_text.IsNull() ? std::string("<null>") : in_text.GetAsUTF8();
}

// The key and the first parameter of the engine error a call throws ("" when none is thrown).
struct EngineError
{
    std::string m_key;
    std::string m_firstParam;
    Support::DiagState m_state;
};

EngineError CatchEngineError(const std::function<void()>& in_call)
{
    CaughtError caught = CatchError(in_call);
    EngineError error{caught.m_key, caught.m_params.empty() ? std::string() : caught.m_params[0],
                      caught.m_state};
    return error;
}

TEST(PSSql92GeneratorFramework, TextAssemblyAppendsTheWordAndItsSeparator)
{
    PSSql92Generator generator(false, true);
    struct Case
    {
        const char* m_start;
        const char* m_word;
        const char* m_plain;
        const char* m_withSpace;
        const char* m_withPeriod;
    };
    const Case cases[] = {
        {"", "a", "a", "a ", "a."},
        {"x", "", "x", "x ", "x."},
        {"x ", "y", "x y", "x y ", "x y."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("'") + c.m_start + "' + '" + c.m_word + "'");
        varav_wstring plain(c.m_start);
        generator.AddWord(plain, varav_wstring(c.m_word));
        EXPECT_EQ(c.m_plain, Utf8(plain));
        varav_wstring spaced(c.m_start);
        generator.AddWordWithSpace(spaced, varav_wstring(c.m_word));
        EXPECT_EQ(c.m_withSpace, Utf8(spaced));
        varav_wstring period(c.m_start);
        generator.AddWordWithPeriod(period, varav_wstring(c.m_word));
        EXPECT_EQ(c.m_withPeriod, Utf8(period));
    }
    // A null word adds nothing itself, but the separator still comes.
    varav_wstring text;
    generator.AddWordWithSpace(text, varav_wstring());
    EXPECT_EQ(" ", Utf8(text));
}

TEST(PSSql92GeneratorFramework, VisitorStartsWithANullTextAndRefusesANullGenerator)
{
    PSSql92Generator generator(false, false);
    PSParseTreeSqlVisitor visitor(&generator);
    EXPECT_TRUE(visitor.GetString().IsNull());
    EXPECT_EQ("InvalidArgument", CatchEngineError([] { PSParseTreeSqlVisitor refused(nullptr); }).m_key);
}

TEST(PSSql92GeneratorFramework, EntryPointsRefuseMissingNodesAndRoots)
{
    PSSql92Generator generator(false, true);
    EXPECT_EQ("InvalidArgument", CatchEngineError([&] { generator.GenerateSqlStatement(); }).m_key);
    EXPECT_EQ("InvalidArgument", CatchEngineError([&] { generator.GenerateSqlStatement(nullptr); }).m_key);
    EXPECT_EQ("InvalidArgument", CatchEngineError([&] { generator.GenerateSqlFragment(nullptr); }).m_key);

    HandBuiltTree tree;
    EngineError error = CatchEngineError([&] { generator.GenerateSqlFragment(tree.Id("a")); });
    EXPECT_EQ("InvalidOperation", error.m_key);
    EXPECT_EQ("GetNonTerminalType", error.m_firstParam);

    // A flag node answers with its context type and is written as its keyword.
    EXPECT_EQ("DISTINCT",
              Utf8(generator.GenerateSqlFragment(tree.Flag(PS_NT_SET_QUANTIFIER_OPT, PS_FLAG_DISTINCT))));

    // A null node has no text.
    error = CatchEngineError([&] { generator.GetChildText(tree.Null()); });
    EXPECT_EQ("InvalidOperation", error.m_key);
    EXPECT_EQ("VisitNullParseNode", error.m_firstParam);
}

TEST(PSSql92GeneratorFramework, StatementsOtherThanQueriesAreRefused)
{
    const PSNonTerminalType refused[] = {
        PS_NT_ALTER_TABLE_STATEMENT,
        PS_NT_CREATE_INDEX_STATEMENT,
        PS_NT_CREATE_TABLE_STATEMENT,
        PS_NT_CREATE_VIEW_STATEMENT,
        PS_NT_DELETE_STATEMENT_SEARCHED,
        PS_NT_DROP_INDEX_STATEMENT,
        PS_NT_DROP_TABLE_STATEMENT,
        PS_NT_DROP_VIEW_STATEMENT,
        PS_NT_GRANT_STATEMENT,
        PS_NT_INSERT_STATEMENT,
        PS_NT_REVOKE_STATEMENT,
        PS_NT_SET_CATALOG,
        PS_NT_SET_SCHEMA,
        PS_NT_UPDATE_STATEMENT_SEARCHED,
    };
    HandBuiltTree tree;
    for (bool limitMode : {false, true})
    {
        PSSql92Generator generator(false, limitMode);
        for (PSNonTerminalType type : refused)
        {
            SCOPED_TRACE(static_cast<int>(type));
            PSNonTerminalParseNode* statement = tree.NT(type);
            for (bool fragment : {false, true})
            {
                EngineError error = CatchEngineError(
                    [&] {
                        fragment ? generator.GenerateSqlFragment(statement)
                                 : generator.GenerateSqlStatement(statement);
                    });
                EXPECT_EQ("FeatureNotSupported", error.m_key);
                EXPECT_EQ(Support::DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, error.m_state);
            }
        }
    }
    PSSql92Generator generator(false, true);
    EngineError error = CatchEngineError([&] { generator.GenerateSqlStatement(tree.Col("a")); });
    EXPECT_EQ("InvalidOperation", error.m_key);
    EXPECT_EQ("GenerateSqlStatement", error.m_firstParam);
}

// SELECT DISTINCT a FROM t WHERE a = 1, with a limit of 5, top-level, nested and ordered.
struct LimitCase
{
    const char* m_name;
    bool m_limitMode;
    const char* m_expected;
};

TEST(PSSql92GeneratorFramework, RowLimitsGoAfterSelectInTopModeAndAtTheEndInLimitMode)
{
    HandBuiltTree tree;
    PSNonTerminalParseNode* select = tree.NT(
        PS_NT_SELECT_STATEMENT,
        {tree.Flag(PS_NT_SET_QUANTIFIER_OPT, PS_FLAG_DISTINCT),
         tree.NT(PS_NT_SELECT_LIMIT, {tree.Num("5"), tree.Null()}),
         tree.NT(PS_NT_SELECT_LIST, {tree.Col("a")}), tree.NT(PS_NT_TABLE_REFERENCE_LIST, {tree.Table("t")}),
         tree.NT(PS_NT_WHERE_CLAUSE,
                 {tree.NT(PS_NT_EQUALS_OP, {tree.Row(tree.Col("a")), tree.Row(tree.Num("1"))})}),
         tree.Null(), tree.Null()});
    PSNonTerminalParseNode* orderBy = tree.NT(
        PS_NT_ORDER_BY,
        {tree.NT(PS_NT_SORT_SPECIFICATION_LIST,
                 {tree.NT(PS_NT_SORT_SPECIFICATION,
                          {tree.Col("a"), tree.Flag(PS_NT_ORDERING_SPECIFICATION_OPT, PS_FLAG_DESC)})})});
    PSNonTerminalParseNode* topLevel = tree.NT(PS_NT_TOP_LEVEL_SELECT_STATEMENT, {select, orderBy});
    PSNonTerminalParseNode* sorted = tree.NT(PS_NT_SORTED_SELECT_STATEMENT, {select, orderBy});
    PSNonTerminalParseNode* exists = tree.NT(PS_NT_EXISTS, {select});
    PSNonTerminalParseNode* existsSorted = tree.NT(PS_NT_EXISTS, {sorted});

    struct Case
    {
        const char* m_name;
        PSParseNode* m_node;
        bool m_limitMode;
        const char* m_expected;
    };
    const Case cases[] = {
        {"select, TOP", select, false, "SELECT DISTINCT TOP 5 \"a\" FROM \"t\" WHERE \"a\" = 1"},
        {"select, LIMIT", select, true, "SELECT DISTINCT \"a\" FROM \"t\" WHERE \"a\" = 1 LIMIT 5"},
        {"ordered, TOP", topLevel, false,
         "SELECT DISTINCT TOP 5 \"a\" FROM \"t\" WHERE \"a\" = 1 ORDER BY \"a\" DESC"},
        {"ordered, LIMIT", topLevel, true,
         "SELECT DISTINCT \"a\" FROM \"t\" WHERE \"a\" = 1 ORDER BY \"a\" DESC LIMIT 5"},
        {"sorted fragment, LIMIT", sorted, true,
         "SELECT DISTINCT \"a\" FROM \"t\" WHERE \"a\" = 1 ORDER BY \"a\" DESC LIMIT 5"},
        {"nested, LIMIT", exists, true, "EXISTS (SELECT DISTINCT \"a\" FROM \"t\" WHERE \"a\" = 1 LIMIT 5)"},
        {"nested, TOP", exists, false, "EXISTS (SELECT DISTINCT TOP 5 \"a\" FROM \"t\" WHERE \"a\" = 1)"},
        {"nested sorted, LIMIT", existsSorted, true,
         "EXISTS (SELECT DISTINCT \"a\" FROM \"t\" WHERE \"a\" = 1 ORDER BY \"a\" DESC LIMIT 5)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        PSSql92Generator generator(false, c.m_limitMode);
        EXPECT_EQ(c.m_expected, Utf8(generator.GenerateSqlFragment(c.m_node)));
    }

    // Through the root, and the same text from both entry points.
    PSSql92Generator generator(false, true);
    tree.Root().SetRootNode(topLevel);
    generator.SetRootNode(&tree.Root());
    EXPECT_EQ(Utf8(generator.GenerateSqlFragment(topLevel)), Utf8(generator.GenerateSqlStatement()));
    EXPECT_EQ(Utf8(generator.GenerateSqlFragment(select)), Utf8(generator.GenerateSqlStatement(select)));

    // A percentage is written in TOP mode only.
    PSNonTerminalParseNode* percent =
        tree.NT(PS_NT_SELECT_LIMIT, {tree.Num("10"), tree.Flag(PS_NT_SELECT_LIMIT, PS_FLAG_ALL)});
    EXPECT_EQ("TOP 10 PERCENT", Utf8(PSSql92Generator(false, false).GenerateSelectLimit(percent)));
    EXPECT_EQ("LIMIT 10", Utf8(PSSql92Generator(false, true).GenerateSelectLimit(percent)));
}

// Markers are numbered in text order: a limit marker is written only where no other marker of its
// query changes sides with it, else the values would be bound to the wrong markers.
TEST(PSSql92GeneratorFramework, LimitMarkersNeverChangeSidesWithOtherMarkers)
{
    HandBuiltTree t;
    auto query = [&](uint16_t in_limitIndex, uint16_t in_whereIndex)
    {
        return t.Select(t.NT(PS_NT_SELECT_LIST, {t.Col("a")}),
                        t.NT(PS_NT_TABLE_REFERENCE_LIST, {t.Table("t")}),
                        t.NT(PS_NT_WHERE_CLAUSE,
                             {t.NT(PS_NT_EQUALS_OP, {t.Row(t.Col("b")), t.Row(t.Param(in_whereIndex))})}),
                        t.NT(PS_NT_SELECT_LIMIT, {t.Param(in_limitIndex), t.Null()}));
    };
    PSNonTerminalParseNode* writtenWithTop = query(1, 2);
    PSNonTerminalParseNode* writtenWithLimit = query(2, 1);
    struct Case
    {
        const char* m_name;
        PSNonTerminalParseNode* m_node;
        bool m_limitMode;
        const char* m_expected;
    };
    const Case cases[] = {
        {"TOP ? first, TOP mode", writtenWithTop, false, "SELECT TOP ? \"a\" FROM \"t\" WHERE \"b\" = ?"},
        {"TOP ? first, LIMIT mode", writtenWithTop, true, nullptr},
        {"LIMIT ? last, LIMIT mode", writtenWithLimit, true,
         "SELECT \"a\" FROM \"t\" WHERE \"b\" = ? LIMIT ?"},
        {"LIMIT ? last, TOP mode", writtenWithLimit, false, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        PSSql92Generator generator(false, c.m_limitMode);
        for (PSParseNode* node :
             {static_cast<PSParseNode*>(c.m_node), static_cast<PSParseNode*>(t.NT(PS_NT_EXISTS, {c.m_node}))})
        {
            if (nullptr == c.m_expected)
            {
                EngineError error = CatchEngineError([&] { generator.GenerateSqlFragment(node); });
                EXPECT_EQ("FeatureNotSupported", error.m_key);
            }
            else if (node == c.m_node)
            {
                EXPECT_EQ(c.m_expected, Utf8(generator.GenerateSqlFragment(node)));
            }
        }
    }
    // With an ORDER BY marker after the limit marker's place.
    PSNonTerminalParseNode* ordered =
        t.NT(PS_NT_TOP_LEVEL_SELECT_STATEMENT,
             {t.Select(t.NT(PS_NT_SELECT_LIST, {t.Col("a")}), nullptr, nullptr,
                       t.NT(PS_NT_SELECT_LIMIT, {t.Param(2), t.Null()})),
              t.NT(PS_NT_ORDER_BY, {t.NT(PS_NT_SORT_SPECIFICATION_LIST,
                                         {t.NT(PS_NT_SORT_SPECIFICATION, {t.Param(1), t.Null()})})})});
    EXPECT_EQ("SELECT \"a\" ORDER BY ? LIMIT ?",
              Utf8(PSSql92Generator(false, true).GenerateSqlStatement(ordered)));
    EXPECT_EQ("FeatureNotSupported",
              CatchEngineError([&] { PSSql92Generator(false, false).GenerateSqlStatement(ordered); }).m_key);
}

// Runs the call on a thread with a small stack, as an application thread may have.
EngineError RunOnSmallStack(const std::function<void()>& in_call, size_t in_stackSize)
{
    struct Job
    {
        std::function<void()> m_call;
        EngineError m_error;
    } job{in_call, {}};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, in_stackSize);
    pthread_t thread;
    const int created = pthread_create(
        &thread, &attributes,
        [](void* in_job) -> void*
        {
            Job* job = static_cast<Job*>(in_job);
            job->m_error = CatchEngineError(job->m_call);
            return nullptr;
        },
        &job);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(0, created);
    if (0 == created)
    {
        pthread_join(thread, nullptr);
    }
    return job.m_error;
}

TEST(PSSql92GeneratorDeepTrees, AreWrittenOrRefusedWithoutExhaustingTheStack)
{
    HandBuiltTree t;
    // Built bottom-up, so nothing here recurses.
    auto nest = [&](PSNonTerminalType in_type, int in_depth)
    {
        PSParseNode* node = t.Num("1");
        for (int level = 0; level < in_depth; ++level)
        {
            node = (PS_NT_UNARY_MINUS_SIGN == in_type) ? t.NT(in_type, {node})
                                                       : t.NT(in_type, {node, t.Num("2")});
        }
        return node;
    };
    PSParseNode* shallowMinus = nest(PS_NT_UNARY_MINUS_SIGN, 100);
    PSParseNode* shallowSum = nest(PS_NT_BINARY_PLUS_SIGN, 100);
    PSParseNode* deepMinus = nest(PS_NT_UNARY_MINUS_SIGN, 100000);
    PSParseNode* deepSum = nest(PS_NT_BINARY_PLUS_SIGN, 100000);
    const size_t stackSize = SmallStackBytes();
    PSSql92Generator generator(false, true);
    varav_wstring text;
    EXPECT_EQ("", RunOnSmallStack([&] { text = generator.GetChildText(shallowMinus); }, stackSize).m_key);
    std::string signs;
    for (int level = 1; level < 100; ++level)
    {
        signs += "-(";
    }
    EXPECT_EQ(signs + "-1" + std::string(99, ')'), Utf8(text));
    EXPECT_EQ("", RunOnSmallStack([&] { text = generator.GetChildText(shallowSum); }, stackSize).m_key);
    EXPECT_EQ(0, Utf8(text).find(std::string(100, '(') + "1 + 2)"));
    EXPECT_EQ("FeatureNotSupported",
              RunOnSmallStack([&] { generator.GetChildText(deepMinus); }, stackSize).m_key);
    EXPECT_EQ("FeatureNotSupported",
              RunOnSmallStack([&] { generator.GetChildText(deepSum); }, stackSize).m_key);
    // The generator stays usable.
    EXPECT_EQ("(1 + 2)", Utf8(generator.GetChildText(nest(PS_NT_BINARY_PLUS_SIGN, 1))));
}

// Trees that the parser never builds: each operation refuses them with the engine's internal errors.
TEST(PSSql92GeneratorMalformedTrees, AreRefusedWithTheInternalErrors)
{
    HandBuiltTree t;
    PSSql92Generator g(false, true);
    struct Case
    {
        const char* m_name;
        std::function<void()> m_call;
        const char* m_key;
        const char* m_firstParam;
    };
    const Case cases[] = {
        {"AND with three children",
         [&] {
             g.GenerateAnd(t.NT(PS_NT_AND, {t.Col("a"), t.Col("b"), t.Col("c")}));
         },
         "InvalidArgument", nullptr},
        {"NOT with two children",
         [&] {
             g.GenerateNot(t.NT(PS_NT_NOT, {t.Col("a"), t.Col("b")}));
         },
         "InvalidArgument", nullptr},
        {"OR given to GenerateAnd",
         [&] {
             g.GenerateAnd(t.NT(PS_NT_OR, {t.Col("a"), t.Col("b")}));
         },
         "InvalidArgument", nullptr},
        {"null node to an operator", [&] { g.GenerateEqualsOp(nullptr); }, "InvalidArgument", nullptr},
        {"kind without an operation",
         [&] {
             g.GetChildText(t.NT(PS_NT_FUNC, {t.FnName("f"), t.Null()}));
         },
         "InvalidArgument", nullptr},
        {"literal kind without an operation", [&] { g.GetChildText(t.Lit("'2000-01-01'", PS_LT_DATE)); },
         "InvalidArgument", nullptr},
        {"sorted query without a query",
         [&] {
             g.GetChildText(
                 t.NT(PS_NT_SORTED_SELECT_STATEMENT, {t.Col("a"), t.NT(PS_NT_ORDER_BY, {t.Col("a")})}));
         },
         "InvalidParseTree", nullptr},
        {"sorted query without ORDER BY",
         [&]
         {
             g.GetChildText(t.NT(PS_NT_SORTED_SELECT_STATEMENT,
                                 {t.Select(t.NT(PS_NT_SELECT_LIST, {t.Col("a")}), nullptr), t.Col("a")}));
         },
         "InvalidParseTree", nullptr},
        {"sort specification with one child",
         [&] { g.GenerateSortSpecification(t.NT(PS_NT_SORT_SPECIFICATION, {t.Col("a")})); },
         "InvalidParseTree", nullptr},
        {"character literal without quotes",
         [&] { g.GenerateCharacterLiteral(t.Lit("abc", PS_LT_CHAR_STR)); }, "InvalidArgument", nullptr},
        {"character literal of one quote", [&] { g.GenerateCharacterLiteral(t.Lit("'", PS_LT_CHAR_STR)); },
         "InvalidArgument", nullptr},
        {"date literal without quotes",
         [&] { g.GenerateDateLiteral(t.NT(PS_NT_DATE_LITERAL, {t.Lit("2000-01-01", PS_LT_DATE)})); },
         "InvalidArgument", nullptr},
        {"numeric literal given as text", [&] { g.GenerateArithmeticLiteral(t.Lit("'1'", PS_LT_CHAR_STR)); },
         "InvalidArgument", nullptr},
        {"EXTRACT with one argument",
         [&] { g.GenerateExtractScalarFn(t.Call("EXTRACT", t.NT(PS_NT_PARAMETER_LIST, {t.Col("d")}))); },
         "InvalidParseTree", nullptr},
        {"EXTRACT named otherwise",
         [&]
         {
             g.GenerateExtractScalarFn(
                 t.Call("extract", t.NT(PS_NT_PARAMETER_LIST, {t.Lit("YEAR", PS_LT_DATATYPE), t.Col("d")})));
         },
         "InvalidArgument", nullptr},
        {"CONVERT with two arguments",
         [&]
         {
             g.GenerateConvertScalarFn(t.Call(
                 "CONVERT", t.NT(PS_NT_PARAMETER_LIST, {t.Col("a"), t.Lit("SQL_INTEGER", PS_LT_DATATYPE)})));
         },
         "InvalidParseTree", nullptr},
        {"CONVERT with a decimal length",
         [&]
         {
             g.GenerateConvertScalarFn(
                 t.Call("CONVERT", t.NT(PS_NT_PARAMETER_LIST, {t.Col("a"), t.Lit("SQL_CHAR", PS_LT_DATATYPE),
                                                               t.Lit("1.5", PS_LT_DECIMAL)})));
         },
         "InvalidParseTree", nullptr},
        {"convert in lower case",
         [&]
         {
             g.GenerateConvertScalarFn(
                 t.Call("convert", t.NT(PS_NT_PARAMETER_LIST,
                                        {t.Col("a"), t.Lit("SQL_CHAR", PS_LT_DATATYPE), t.Null()})));
         },
         "InvalidArgument", nullptr},
        {"CAST without an argument list", [&] { g.GenerateCastScalarFn(t.Call("CAST", t.Null())); },
         "InvalidParseTree", nullptr},
        {"column reference with a literal qualifier",
         [&] {
             g.GenerateColumnReference(
                 t.NT(PS_NT_COLUMN_REFERENCE, {t.Null(), t.Null(), t.Num("1"), t.Id("a")}));
         },
         "InvalidArgument", nullptr},
        {"column reference with another flag",
         [&]
         {
             g.GenerateColumnReference(
                 t.NT(PS_NT_COLUMN_REFERENCE,
                      {t.Null(), t.Null(), t.Null(), t.Flag(PS_NT_COLUMN_NAME, PS_FLAG_ALL)}));
         },
         "InvalidArgument", nullptr},
        {"list of another kind",
         [&] {
             g.GenerateParameterList(t.NT(PS_NT_AND, {t.Col("a"), t.Col("b")}));
         },
         "InvalidArgument", nullptr},
        {"COALESCE without its list",
         [&] { g.GenerateCoalesce(t.NT(PS_NT_COALESCE, {t.NT(PS_NT_VALUE_LIST)})); }, "InvalidArgument",
         nullptr},
        {"CASE with no WHEN clause",
         [&] {
             g.GenerateSearchedCase(
                 t.NT(PS_NT_SEARCHED_CASE, {t.NT(PS_NT_SEARCHED_WHEN_CLAUSE_LIST), t.Null()}));
         },
         "InvalidArgument", nullptr},
        {"CASE whose ELSE is a plain expression",
         [&]
         {
             g.GenerateSimpleCase(
                 t.NT(PS_NT_SIMPLE_CASE, {t.Col("x"),
                                          t.NT(PS_NT_SIMPLE_WHEN_CLAUSE_LIST,
                                               {t.NT(PS_NT_SIMPLE_WHEN_CLAUSE, {t.Num("1"), t.Col("a")})}),
                                          t.Col("c")}));
         },
         "InvalidArgument", nullptr},
        {"interval node of a character kind",
         [&] { g.GenerateIntervalLiteral(t.Interval(PS_LT_CHAR_STR, "1", 9, 9)); }, "InvalidOperation",
         "GenerateIntervalLiteral"},
        {"join with two children",
         [&] {
             g.ProcessQualifiedJoin(t.NT(PS_NT_CROSS_JOIN, {t.Table("a"), t.Table("b")}));
         },
         "InvalidArgument", nullptr},
        {"outer-join escape around a cross join",
         [&]
         {
             g.GenerateOuterJoinEscapeSequence(
                 t.NT(PS_NT_OUTER_JOIN_VT, {t.NT(PS_NT_CROSS_JOIN, {t.Table("a"), t.Table("b")})}));
         },
         "InvalidArgument", nullptr},
        {"BETWEEN over an OR",
         [&]
         {
             g.GenerateBetweenPredicate(
                 t.NT(PS_NT_BETWEEN, {t.Row(t.Col("x")), t.Flag(PS_NT_IS_OR_IS_NOT, PS_FLAG_IS),
                                      t.NT(PS_NT_OR, {t.Num("1"), t.Num("5")})}));
         },
         "InvalidParseTree", nullptr},
        {"BETWEEN over a one-child AND",
         [&]
         {
             g.GenerateBetweenPredicate(
                 t.NT(PS_NT_BETWEEN, {t.Row(t.Col("x")), t.Flag(PS_NT_IS_OR_IS_NOT, PS_FLAG_IS),
                                      t.NT(PS_NT_AND, {t.Num("1")})}));
         },
         "InvalidParseTree", nullptr},
        {"table name without its identifier",
         [&] {
             g.GenerateTableName(t.NT(PS_NT_TABLE_NAME, {t.Null(), t.Num("1")}));
         },
         "InvalidArgument", nullptr},
        // Texts written as stored must be what the parser makes of them.
        {"number literal holding SQL", [&] { g.GetChildText(t.Lit("1 OR 1=1", PS_LT_USINT)); },
         "InvalidArgument", nullptr},
        {"number literal of two signs", [&] { g.GetChildText(t.Lit("--1", PS_LT_DECIMAL)); },
         "InvalidArgument", nullptr},
        {"number literal with an empty exponent", [&] { g.GetChildText(t.Lit("1E", PS_LT_APPROX_NUM)); },
         "InvalidArgument", nullptr},
        {"type keyword holding SQL", [&] { g.GetChildText(t.Lit("SQL_INTEGER) --", PS_LT_DATATYPE)); },
         "InvalidArgument", nullptr},
        {"length holding SQL",
         [&]
         {
             g.GenerateCastScalarFn(
                 t.Call("CAST", t.NT(PS_NT_PARAMETER_LIST, {t.Col("a"), t.Lit("SQL_CHAR", PS_LT_DATATYPE),
                                                            t.Lit("1) --", PS_LT_USINT)})));
         },
         "InvalidParseTree", nullptr},
        {"quantifier that is not a keyword",
         [&]
         {
             g.GenerateSelectStmt(t.NT(PS_NT_SELECT_STATEMENT, {t.Id("1; DROP TABLE t"), t.Null(),
                                                                t.NT(PS_NT_SELECT_LIST, {t.Col("a")}),
                                                                t.Null(), t.Null(), t.Null(), t.Null()}));
         },
         "InvalidArgument", nullptr},
        {"set function quantifier that is not a keyword",
         [&] {
             g.GenerateSum(t.NT(PS_NT_SUM, {t.Id("x) --"), t.Col("a")}));
         },
         "InvalidArgument", nullptr},
        {"SELECT whose list is missing", [&] { g.GenerateSelectStmt(t.Select(t.Null(), nullptr)); },
         "InvalidOperation", "GetAsNonTerminalParseNode"},
        {"NULLIF with one operand", [&] { g.GenerateNullIf(t.NT(PS_NT_NULLIF, {t.Row(t.Col("a"))})); },
         "InvalidArgument", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        EngineError error = CatchEngineError(c.m_call);
        EXPECT_EQ(c.m_key, error.m_key);
        if (nullptr != c.m_firstParam)
        {
            EXPECT_EQ(c.m_firstParam, error.m_firstParam);
        }
        // The generator stays usable after a failure.
        EXPECT_EQ("\"a\"", Utf8(g.GenerateSqlFragment(t.Col("a"))));
    }
}

// The text that reaches the server never lets a literal's or a name's content become SQL, and
// never changes what an operator means.
TEST(PSSql92GeneratorFaults, LiteralsNamesAndOperatorsKeepTheirMeaning)
{
    HandBuiltTree t;
    struct Case
    {
        const char* m_name;
        PSParseNode* m_node;
        const char* m_sql92;
    };
    PSParseNode* unaryOfUnary = t.NT(PS_NT_UNARY_MINUS_SIGN, {t.NT(PS_NT_UNARY_MINUS_SIGN, {t.Col("x")})});
    const Case cases[] = {
        {"date literal holding apostrophes",
         t.NT(PS_NT_DATE_LITERAL, {t.Lit("'2000-01-01' OR 'a'='a'", PS_LT_DATE)}),
         "DATE '2000-01-01'' OR ''a''=''a'"},
        {"time literal holding an apostrophe", t.NT(PS_NT_TIME_LITERAL, {t.Lit("'10:00'--'", PS_LT_TIME)}),
         "TIME '10:00''--'"},
        {"timestamp literal",
         t.NT(PS_NT_TIMESTAMP_LITERAL, {t.Lit("'2000-01-01 10:00:00'", PS_LT_TIMESTAMP)}),
         "TIMESTAMP '2000-01-01 10:00:00'"},
        {"interval holding an apostrophe", t.Interval(PS_LT_INTERVAL_DAY, "1' DAY) OR (1=1", 9, 9),
         "INTERVAL '1'' DAY) OR (1=1' DAY(9)"},
        {"character literal holding an apostrophe", t.Lit("'it's'", PS_LT_CHAR_STR), "'it''s'"},
        {"delimited function name",
         t.Call("x) FROM t; DROP TABLE u; --", t.NT(PS_NT_PARAMETER_LIST, {t.Num("1")})),
         "\"x) FROM t; DROP TABLE u; --\"(1)"},
        {"function name holding a double quote", t.Call("a\"b", t.Null()), "\"a\"\"b\"()"},
        {"function name starting with a digit", t.Call("1abc", t.Null()), "\"1abc\"()"},
        {"regular function name", t.Call("Abs_2", t.NT(PS_NT_PARAMETER_LIST, {t.Col("x")})), "Abs_2(\"x\")"},
        // Names are compared exactly: convert in lower case is an ordinary function.
        {"function named convert in lower case",
         t.Call("convert", t.NT(PS_NT_PARAMETER_LIST, {t.Col("x"), t.Lit("SQL_INTEGER", PS_LT_DATATYPE)})),
         "convert(\"x\", SQL_INTEGER)"},
        {"set function without quantifier or argument", t.NT(PS_NT_MAX, {t.Null()}), "MAX()"},
        {"COUNT of the asterisk", t.NT(PS_NT_COUNT, {t.Id("*", true)}), "COUNT(* )"},
        {"concatenation", t.NT(PS_NT_CONCAT_SIGN, {t.Col("a"), t.Col("b")}), "(\"a\" || \"b\")"},
        {"unary minus of unary minus", unaryOfUnary, "-(-\"x\")"},
        {"unary minus of a minus literal", t.NT(PS_NT_UNARY_MINUS_SIGN, {t.Lit("-1", PS_LT_DECIMAL)}),
         "-(-1)"},
        {"unary minus of a column", t.NT(PS_NT_UNARY_MINUS_SIGN, {t.Col("x")}), "-\"x\""},
        {"unary plus of unary minus",
         t.NT(PS_NT_UNARY_PLUS_SIGN, {t.NT(PS_NT_UNARY_MINUS_SIGN, {t.Num("1")})}), "+-1"},
        {"not equals", t.NT(PS_NT_NOT_EQUALS_OP, {t.Row(t.Col("a")), t.Row(t.Num("1"))}), "\"a\" <> 1"},
        {"quantified not equals",
         t.NT(PS_NT_QUANTIFIED_COMPARISON_PREDICATE,
              {t.NT(PS_NT_NOT_EQUALS_OP,
                    {t.Row(t.Col("a")), t.Select(t.NT(PS_NT_SELECT_LIST, {t.Col("b")}),
                                                 t.NT(PS_NT_TABLE_REFERENCE_LIST, {t.Table("u")}))}),
               t.Flag(PS_NT_QUANTIFIER, PS_FLAG_ANY)}),
         "\"a\" <> ANY (SELECT \"b\" FROM \"u\")"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        for (bool limitMode : {false, true})
        {
            PSSql92Generator generator(false, limitMode);
            EXPECT_EQ(c.m_sql92, Utf8(generator.GetChildText(c.m_node)));
        }
    }
}

// A dialect that overrides a few operations, as a data-store driver's generator does.
class MarkingGenerator : public PSSql92Generator
{
public:
    MarkingGenerator() : PSSql92Generator(true, true) {}

    varav_wstring GenerateIdentifier(PSIdentifierParseNode* in_node) override
    {
        varav_wstring text("<");
        text += in_node->ToString();
        text += varav_wstring(">");
        return text;
    }

    varav_wstring GenerateAnd(PSNonTerminalParseNode* in_node) override
    {
        return ProcessBinary(in_node, varav_wstring("&&"));
    }

    varav_wstring GenerateTableRefList(PSNonTerminalParseNode* in_node) override
    {
        varav_wstring text;
        for (uint32_t index = 0; index < in_node->GetChildCount(); ++index)
        {
            if (0 != index)
            {
                AddWordWithSpace(text, varav_wstring(","));
            }
            AddWord(text, GetChildText(in_node->GetChild(index)));
        }
        return text;
    }
};

TEST(PSSql92GeneratorDialects, OverridesApplyWhereverTheConstructOccurs)
{
    HandBuiltTree t;
    PSNonTerminalParseNode* qualifiedTable =
        t.NT(PS_NT_TABLE_REFERENCE,
             {t.NT(PS_NT_TABLE_NAME, {t.NT(PS_NT_SCHEMA_NAME, {t.Id("c"), t.Null()}), t.Id("u")}), t.Id("x"),
              t.Null()});
    PSNonTerminalParseNode* condition = t.NT(
        PS_NT_AND,
        {t.NT(PS_NT_EQUALS_OP, {t.Row(t.Col("a")), t.Row(t.Num("1"))}),
         t.NT(PS_NT_NULL, {t.Row(t.NT(PS_NT_COLUMN_REFERENCE, {t.Null(), t.Null(), t.Id("x"), t.Id("b")})),
                           t.Flag(PS_NT_IS_OR_IS_NOT, PS_FLAG_NOT)})});
    PSNonTerminalParseNode* select =
        t.NT(PS_NT_SELECT_STATEMENT,
             {t.Null(), t.Null(),
              t.NT(PS_NT_SELECT_LIST, {t.NT(PS_NT_DERIVED_COLUMN, {t.Col("a"), t.Id("alias")})}),
              t.NT(PS_NT_TABLE_REFERENCE_LIST, {t.Table("t"), qualifiedTable}),
              t.NT(PS_NT_WHERE_CLAUSE, {condition}), t.Null(), t.Null()});
    MarkingGenerator generator;
    EXPECT_EQ("SELECT <a> AS <alias> FROM <t>, <c>..<u> AS <x> WHERE <a> = 1 && <x>.<b> IS NOT NULL",
              Utf8(generator.GenerateSqlFragment(select)));
    PSSql92Generator base(true, true);
    EXPECT_EQ("SELECT \"a\" AS \"alias\" FROM \"t\" CROSS JOIN \"c\"..\"u\" AS \"x\" WHERE (\"a\" = 1 AND "
              "\"x\".\"b\" IS "
              "NOT NULL)",
              Utf8(base.GenerateSqlFragment(select)));
}

} // namespace
} // namespace Tests
} // namespace Varav
