/*
 * Builds single SQL values and whole queries over a seeded store and compares the result, or the
 * refusal, as text. ValueBuilderStore opens the store and prepares one statement so that the
 * engine has a context. BuildFirstItem then parses a select, finds its first item and passes that
 * item's value to BuildNode, which builds it in a fresh scope for the clause a case names. Tests
 * with hand-built nodes call BuildNode directly or make their own scope and builder. Whole
 * statements go through ValueBuilderPrepareQuery and the query builder, and deeply nested values
 * are built on a small stack to see that they end in a value or an ordinary error.
 */
#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AEStoreTables.h"
#include "AETree/AETestPaths.h"
#include "SQLEngine/Parser/HandBuiltTree.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Relational/AEQuerySpecBuilder.h"
#include "SQLEngine/AEBuilder/Value/AEValueExprBuilder.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/Parser/PSParser.h"
#include "SQLEngine/Parser/PSRootParseNode.h"

#include <gtest/gtest.h>

#include <string>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AEQueryScope;
using SQLEngine::AEValueExpr;
using SQLEngine::AEValueExprBuilder;
using SQLEngine::PSParseNode;

// The first node of the kind below the root, in pre-order.
PSParseNode* ValueBuilderFindFirst(PSParseNode* in_root, SQLEngine::PSNonTerminalType in_type)
{
    // The kind may be asked for only once the node is known to be a non-terminal, and the null
    // check must come before both. Any other node ends this branch of the search, so its content
    // is not looked into.
    if ((nullptr == in_root) || (SQLEngine::PS_DT_NONTERMINAL != in_root->GetDataType()))
    {
        return nullptr;
    }
    // The node passed in is tested before its children, so a root of the wanted kind is itself the
    // answer.
    if (in_type == in_root->GetNonTerminalType())
    {
        return in_root;
    }
    // Children are searched from left to right and the first match ends the search. In "SELECT
    // (SELECT 1)" the outer select item is therefore met before the one inside its sub-query.
    for (uint32_t i = 0; i < in_root->GetChildCount(); ++i)
    {
        if (PSParseNode* found = ValueBuilderFindFirst(in_root->GetChild(i), in_type))
        {
            return found;
        }
    }
    // Null means that the whole subtree has no node of the kind. BuildFirstItem reports that as a
    // test failure, and the last test asserts against it before using the node.
    return nullptr;
}

// The seeded store's engine with a statement context, and a top-most scope over it that builds
// the clause a case names.
class ValueBuilderStore
{
public:
    // The path starts at the source directory, so the tests find the seed whatever directory they
    // are run from.
    ValueBuilderStore() : m_store(std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed")
    {
        // The static_cast checks nothing at run time: it relies on the store's statement having a
        // FakeEngineConnection as its parent.
        FakeEngineConnection* connection =
            static_cast<FakeEngineConnection*>(m_store.Statement().GetParentConnection());
        // These three properties are set ahead of PrepareQuery, so that they are already in place
        // when that call makes the context. Setting them after it would leave the context made
        // without them.
        connection->SetUInt16(DSI::DSI_CONN_IDENTIFIER_CASE, SQL_IC_UPPER);
        connection->SetText(DSI::DSI_CONN_CATALOG_NAME, "Y");
        connection->SetText(DSI::DSI_CONN_SCHEMA_TERM, "schema");
        // The context comes with the first statement prepared.
        try
        {
            // The prepared result is dropped and an ErrorException is swallowed, as the call is
            // made for its side effect on the engine. An exception of another type still leaves
            // the constructor and fails the test.
            m_store.Engine().PrepareQuery(Support::varav_wstring("SELECT 1"));
        }
        catch (const Support::ErrorException&)
        {
            // Only the context is wanted.
        }
    }

    // The reference points into this object, so it must not be used after the ValueBuilderStore is
    // gone. Tests use it to reach the engine for scopes of their own and the statement's
    // connection for parsing.
    AEStoreTest::StoreEngine& Store() { return m_store; }

    // The value of the first select item of "SELECT <in_value>" (with whatever FROM and clauses
    // the text adds), built in a top-most scope that builds the clause given.
    std::string BuildFirstItem(const std::string& in_select,
                               SQLEngine::AEQSClauseType in_clause = SQLEngine::AE_QS_SELECT_LIST)
    {
        // The pointer owns the parse tree, and item below only points into it, so the tree has to
        // live until BuildNode has returned. What comes back is a string, which needs neither.
        Support::AutoPtr<SQLEngine::PSRootParseNode> root(SQLEngine::PSParser::Parse(
            m_store.Statement().GetParentConnection(), Support::varav_wstring(in_select.c_str()), false));
        // Later select items are ignored: of "SELECT 1, 2" just the 1 would be built.
        PSParseNode* item = ValueBuilderFindFirst(root->GetRootNode(), SQLEngine::PS_NT_DERIVED_COLUMN);
        if (nullptr == item)
        {
            // ADD_FAILURE records the failure without returning, which a function with a result
            // needs: the ASSERT macros can be used only where the function returns void.
            ADD_FAILURE() << "no select item in " << in_select;
            return "";
        }
        // The item's value is built on its own, without the query builder. That is why "SELECT -1"
        // gives an outline that begins with AENegate, while a whole statement shows such a value
        // under a rename like EXPR_1.
        return BuildNode(item->GetChild(0), in_clause);
    }

    // The tree outline of the node's value, or the refusal as AlgebraErrorText gives it.
    std::string BuildNode(PSParseNode* in_node,
                          SQLEngine::AEQSClauseType in_clause = SQLEngine::AE_QS_SELECT_LIST)
    {
        // Each build gets a new scope, so nothing a scope gathers passes from one case to the
        // next. The engine and its context are shared by all builds of this store, and a parameter
        // built here stays filed in that context.
        AEQueryScope scope(&m_store.Engine());
        // The clause comes from the caller and not from the SQL text. "SELECT SUM(1)" built with
        // AE_QS_WHERE is refused with AggrFunctionInWhere although the statement has no WHERE.
        scope.SetCurrentClause(in_clause);
        try
        {
            // The builder is made inside the try block, so a refusal by its constructor becomes
            // text just as one by Build does.
            AEValueExprBuilder builder(&scope);
            Support::SharedPtr<AEValueExpr> value = builder.Build(in_node);
            // The outline is taken while value still holds the tree, since the tree may go when
            // the function returns.
            return AEStoreTest::StoreOutline(value.Get());
        }
        catch (const Support::ErrorException& e)
        {
            // Outlines and refusals share one return type. They can't be confused in the tables
            // here, as an expected outline starts with a node name such as AEAdd and an expected
            // refusal with "error ".
            return AlgebraErrorText(e);
        }
    }

private:
    // Owns the engine whose address the scopes are given, so it has to outlive each scope and
    // builder made over it.
    AEStoreTest::StoreEngine m_store;
};

// Compares the complete outline of each value, so an extra node, a changed literal type or a
// different order of operands fails the case.
TEST(AEValueExprBuilderTest, ValuesWithoutColumnsBuildTheirNodes)
{
    struct Case
    {
        const char* m_select;
        // The whole outline with its final line break. Each level is indented by four more spaces,
        // so the indentation shows which node is the parent.
        const char* m_tree;
    };
    // A sign changes the type of a literal only when it stands directly before it. "-(1)" gives a
    // signed 1, but in "-(2 * 3)" the sign applies to the product, and 2 and 3 stay unsigned.
    // 9223372036854775808 is 2^63, one more than the largest signed 64-bit integer, so it becomes
    // a decimal although the negated value would fit.
    const Case kCases[] = {
        // A bare number is unsigned; a sign before it makes it signed, and only minus adds a node.
        {"SELECT 1", "AELiteral: 1; Unsigned Integer Literal\n"},
        {"SELECT -1", "AENegate\n    AELiteral: 1; Signed Integer Literal\n"},
        {"SELECT -(1)", "AENegate\n    AELiteral: 1; Signed Integer Literal\n"},
        {"SELECT 1 + 2",
         "AEAdd\n    AELiteral: 1; Unsigned Integer Literal\n    AELiteral: 2; Unsigned Integer Literal\n"},
        {"SELECT 5 - 2", "AESubtract\n    AELiteral: 5; Unsigned Integer Literal\n    AELiteral: 2; Unsigned "
                         "Integer Literal\n"},
        {"SELECT 2 * 3", "AEMultiply\n    AELiteral: 2; Unsigned Integer Literal\n    AELiteral: 3; Unsigned "
                         "Integer Literal\n"},
        {"SELECT -(2 * 3)", "AENegate\n    AEMultiply\n        AELiteral: 2; Unsigned Integer Literal\n"
                            "        AELiteral: 3; Unsigned Integer Literal\n"},
        {"SELECT 6 / 3", "AEDivide\n    AELiteral: 6; Unsigned Integer Literal\n    AELiteral: 3; Unsigned "
                         "Integer Literal\n"},
        // Concatenation is an addition of character values.
        {"SELECT 'a' || 'b'", "AEAdd\n    AELiteral: a; Character String Literal\n"
                              "    AELiteral: b; Character String Literal\n"},
        {"SELECT NULL", "AENull\n"},
        {"SELECT -NULL", "AENegate\n    AENull\n"},
        {"SELECT 1.5", "AELiteral: 1.5; Decimal Numeric Literal\n"},
        {"SELECT {d '2000-01-02'}", "AELiteral: 2000-01-02; Date Literal\n"},
        {"SELECT {t '10:11:12'}", "AELiteral: 10:11:12; Time Literal\n"},
        {"SELECT {ts '2000-01-02 10:11:12'}", "AELiteral: 2000-01-02 10:11:12; Date Time Literal\n"},
        {"SELECT {guid '12345678-1234-1234-1234-123456789012'}",
         "AELiteral: 12345678-1234-1234-1234-123456789012; Guid Literal\n"},
        {"SELECT INTERVAL '3' DAY", "AEIntervalLiteral: 3; Day Interval\n"},
        // A sign before an interval negates the interval node.
        {"SELECT -INTERVAL '3' DAY", "AENegate\n    AEIntervalLiteral: 3; Day Interval\n"},
        // Too wide for a signed integer once the sign is taken off: an exact number.
        {"SELECT -9223372036854775808",
         "AENegate\n    AELiteral: 9223372036854775808; Decimal Numeric Literal\n"},
        {"SELECT COUNT(*)", "AECountStarAggrFunction\n"},
        {"SELECT SUM(1)", "AEAggrFunction: SUM ALL\n    AELiteral: 1; Unsigned Integer Literal\n"},
        {"SELECT COUNT(DISTINCT 'x')",
         "AEAggrFunction: COUNT DISTINCT\n    AELiteral: x; Character String Literal\n"},
        {"SELECT MAX(ALL 2)", "AEAggrFunction: MAX ALL\n    AELiteral: 2; Unsigned Integer Literal\n"},
        {"SELECT AVG(-1)",
         "AEAggrFunction: AVG ALL\n    AENegate\n        AELiteral: 1; Signed Integer Literal\n"},
        {"SELECT ?", "AEParameter\n"},
    };
    // One store serves the whole table, which avoids opening the seed for each case. The cases
    // stay apart because BuildNode makes a scope for each.
    ValueBuilderStore store;
    for (const Case& c : kCases)
    {
        // All cases share one EXPECT line, so the trace is what tells which select failed.
        SCOPED_TRACE(c.m_select);
        EXPECT_EQ(c.m_tree, store.BuildFirstItem(c.m_select));
    }
}

// Checks that a value that can't be built ends in an ErrorException with the right key, SQL state
// and, where the case gives it, the name the error carries.
TEST(AEValueExprBuilderTest, RefusedValuesGiveTheirSqlErrors)
{
    struct Case
    {
        const char* m_select;
        // The clause the scope is told it is building. It decides between refusals of the same
        // text: "SELECT COUNT(*)" gives AggrFunctionInWhere, AggrFunctionInOn or
        // AggrFnAndSubQueryInGroupBy for WHERE, FROM and GROUP BY.
        SQLEngine::AEQSClauseType m_clause;
        // The start of the error text. What follows it is not compared, so a case can stop after
        // the colon or go on to the name in the message.
        const char* m_error;
    };
    // Function names come back in the case they were written in, so NOSUCHFN and NoSuchFn need
    // different expected texts. The call inside "1 + NOSUCHFN('a')" gives the same error as the
    // call alone: the addition around it passes the refusal on unchanged.
    const Case kCases[] = {
        // An aggregate inside an aggregate's argument.
        {"SELECT SUM(MAX(1))", SQLEngine::AE_QS_SELECT_LIST,
         "error NestedAggrFunctionNotAllowed 42000:"},
        {"SELECT SUM(1 + COUNT(*))", SQLEngine::AE_QS_SELECT_LIST,
         "error NestedAggrFunctionNotAllowed 42000:"},
        // Aggregates of the query stand only after its grouping: not in WHERE, ON or GROUP BY,
        // COUNT(*) no more than the others.
        {"SELECT SUM(1)", SQLEngine::AE_QS_WHERE, "error AggrFunctionInWhere 42000:"},
        {"SELECT COUNT(*)", SQLEngine::AE_QS_WHERE, "error AggrFunctionInWhere 42000:"},
        {"SELECT COUNT(*)", SQLEngine::AE_QS_FROM, "error AggrFunctionInOn 42000:"},
        {"SELECT MIN(2)", SQLEngine::AE_QS_GROUP_BY, "error AggrFnAndSubQueryInGroupBy 42000:"},
        {"SELECT COUNT(*)", SQLEngine::AE_QS_GROUP_BY, "error AggrFnAndSubQueryInGroupBy 42000:"},
        // A parameter marker gives an aggregate no type: refused as the statement's error.
        {"SELECT SUM(?)", SQLEngine::AE_QS_SELECT_LIST, "error DynParamNotAllowed 42000: SUM"},
        {"SELECT COUNT(DISTINCT -?)", SQLEngine::AE_QS_SELECT_LIST,
         "error DynParamNotAllowed 42000: COUNT"},
        // Aggregates check the type of their argument.
        {"SELECT SUM('x')", SQLEngine::AE_QS_SELECT_LIST,
         "error InvalidOperandTypeForSetFn 42000: SQL_WCHAR, SUM"},
        // Function calls go to the function builder, plain or escaped.
        {"SELECT NOSUCHFN('a')", SQLEngine::AE_QS_SELECT_LIST, "error InvalidScalarFnName 42000: NOSUCHFN"},
        {"SELECT {fn NoSuchFn('a')}", SQLEngine::AE_QS_SELECT_LIST, "error InvalidScalarFnName 42000: NoSuchFn"},
        {"SELECT 1 + NOSUCHFN('a')", SQLEngine::AE_QS_SELECT_LIST, "error InvalidScalarFnName 42000: NOSUCHFN"},
        // Operands the type tables refuse.
        {"SELECT {d '2000-01-01'} * 2", SQLEngine::AE_QS_SELECT_LIST,
         "error IncompatibleBinaryOperandTypes 42000:"},
    };
    ValueBuilderStore store;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_select);
        // rfind with position 0 looks for the text at the very start, so 0 means "begins with" and
        // anything else gives npos. The streamed message is evaluated only when the check fails,
        // so the second build doesn't run for a passing case.
        EXPECT_EQ(0u, store.BuildFirstItem(c.m_select, c.m_clause).rfind(c.m_error, 0))
            << store.BuildFirstItem(c.m_select, c.m_clause);
    }
}

// Looks at the side effect of building a marker: besides the node, the statement's context gains
// an entry.
TEST(AEValueExprBuilderTest, AParameterIsFiledWithTheStatementsContext)
{
    ValueBuilderStore store;
    SQLEngine::DSIExtDataEngineContext* context = store.Store().Engine().GetContext().Get();
    // An ASSERT, because the next line uses the pointer. It also shows that the statement prepared
    // by the store's constructor did leave a context.
    ASSERT_NE(nullptr, context);
    // The size is compared with its value before the build, so entries that are already there
    // don't matter.
    const size_t before = context->GetNonDefaultParameters().size();
    EXPECT_EQ("AEParameter\n", store.BuildFirstItem("SELECT ?"));
    // BuildNode's scope, builder and value are gone by now, so the entry is held by the context
    // itself. Exactly one is added: filing the same marker twice would fail here.
    EXPECT_EQ(before + 1, context->GetNonDefaultParameters().size());
}

// Feeds the builder nodes with too few, too many or wrong children. They must be refused by an
// error before a child that isn't there is used.
TEST(AEValueExprBuilderTest, ParseNodesOfAShapeNoValueHasAreInvalidParseTrees)
{
    using namespace SQLEngine;
    // The cases keep plain pointers to the nodes made through tree, so tree is declared before
    // them and lives until the test ends.
    HandBuiltTree tree;
    struct Case
    {
        // Stands in the trace in place of a statement, since a hand-built node has no SQL text.
        const char* m_name;
        PSParseNode* m_node;
        const char* m_error;
    };
    // A set function over a value has two children, the quantifier and the operand, so SUM with
    // one child is refused, and so is a number as quantifier. For CAST the place of the extra node
    // matters: beside the argument list it is a wrong argument count, while an expression as
    // second argument inside the list is refused for its kind. AND and EXISTS have no children
    // here and still give FeatureNotSupported, not InvalidParseTree: conditions are refused by
    // their kind before their shape counts.
    const Case kCases[] = {
        {"unary minus without operand", tree.NT(PS_NT_UNARY_MINUS_SIGN), "error InvalidParseTree"},
        {"unary plus over a null node", tree.NT(PS_NT_UNARY_PLUS_SIGN, {tree.Null()}),
         "error InvalidParseTree"},
        {"addition of one operand", tree.NT(PS_NT_BINARY_PLUS_SIGN, {tree.Num("1")}),
         "error InvalidParseTree"},
        {"division by a null node", tree.NT(PS_NT_DIVISION_SIGN, {tree.Num("1"), tree.Null()}),
         "error InvalidParseTree"},
        {"date literal without text", tree.NT(PS_NT_DATE_LITERAL), "error InvalidParseTree"},
        {"GUID literal over a null node", tree.NT(PS_NT_GUID_LITERAL, {tree.Null()}),
         "error InvalidParseTree"},
        {"COUNT(*) with two children", tree.NT(PS_NT_COUNT, {tree.Id("*"), tree.Num("1")}),
         "error InvalidParseTree"},
        {"SUM of one child", tree.NT(PS_NT_SUM, {tree.Num("1")}), "error InvalidParseTree"},
        {"COUNT without children", tree.NT(PS_NT_COUNT), "error InvalidParseTree"},
        {"SUM with a quantifier that is no flag", tree.NT(PS_NT_SUM, {tree.Num("3"), tree.Num("1")}),
         "error InvalidParseTree"},
        {"a null node", tree.Null(), "error InvalidParseTree"},
        {"a table reference list", tree.NT(PS_NT_TABLE_REFERENCE_LIST), "error InvalidParseTree"},
        {"a right outer join", tree.NT(PS_NT_RIGHT_OUTER_JOIN), "error InvalidParseTree"},
        {"the USER flag outside a value", tree.Flag(PS_NT_SELECT_LIST, PS_FLAG_USER),
         "error InvalidParseTree"},
        {"the DISTINCT flag", tree.Flag(PS_NT_VALUE, PS_FLAG_DISTINCT), "error InvalidParseTree"},
        // Function calls of shapes the grammar never makes.
        {"a function call without its call", tree.NT(PS_NT_SCALAR_OR_AGGR_FN), "error InvalidParseTree"},
        {"a function call over a null node", tree.NT(PS_NT_SCALAR_OR_AGGR_FN, {tree.Null()}),
         "error InvalidParseTree"},
        {"a call without its argument list",
         tree.NT(PS_NT_SCALAR_OR_AGGR_FN, {tree.NT(PS_NT_FUNC, {tree.FnName("ABS")})}), "error InvalidParseTree"},
        {"a custom aggregate without its arguments",
         tree.NT(PS_NT_SCALAR_OR_AGGR_FN, {tree.NT(PS_NT_CUSTOM_AGGR, {tree.FnName("PRODUCT")})}),
         "error InvalidParseTree"},
        {"CAST to an expression",
         tree.NT(PS_NT_SCALAR_OR_AGGR_FN,
                 {tree.NT(PS_NT_FUNC, {tree.FnName("CAST"),
                                       tree.NT(PS_NT_PARAMETER_LIST,
                                               {tree.Num("1"),
                                                tree.NT(PS_NT_BINARY_PLUS_SIGN, {tree.Num("1"), tree.Num("2")}),
                                                tree.Null()})})}),
         "error InvalidSecondArgForCastFn 42000"},
        {"CONVERT to a parameter",
         tree.NT(PS_NT_SCALAR_OR_AGGR_FN,
                 {tree.NT(PS_NT_FUNC, {tree.FnName("CONVERT"),
                                       tree.NT(PS_NT_PARAMETER_LIST, {tree.Num("1"), tree.Param(1)})})}),
         "error InvalidSecondArgForConvertFn 42000"},
        {"CAST with a third child",
         tree.NT(PS_NT_SCALAR_OR_AGGR_FN,
                 {tree.NT(PS_NT_FUNC, {tree.FnName("CAST"),
                                       tree.NT(PS_NT_PARAMETER_LIST, {tree.Num("1"), tree.Id("INTEGER")}),
                                       tree.Null()})}),
         "error InvalidScalarFnArgCount 42000: CAST"},
        // A condition where a value is expected.
        {"a comparison", tree.NT(PS_NT_EQUALS_OP, {tree.Num("1"), tree.Num("1")}),
         "error FeatureNotSupported HYC00"},
        {"an AND", tree.NT(PS_NT_AND), "error FeatureNotSupported HYC00"},
        {"an EXISTS", tree.NT(PS_NT_EXISTS), "error FeatureNotSupported HYC00"},
    };
    ValueBuilderStore store;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        // The same prefix comparison as for the refused selects. "error InvalidParseTree" stops
        // before the SQL state, so the state is not checked in those cases.
        EXPECT_EQ(0u, store.BuildNode(c.m_node).rfind(c.m_error, 0)) << store.BuildNode(c.m_node);
    }
}

// Covers nodes passed straight to BuildNode without the parser, and compares complete outlines.
TEST(AEValueExprBuilderTest, LeavesTheGrammarLeavesToTheParserBuildTheirNodes)
{
    using namespace SQLEngine;
    HandBuiltTree tree;
    struct Case
    {
        const char* m_name;
        PSParseNode* m_node;
        const char* m_tree;
    };
    // A unary plus leaves no node but still has its effect on a literal directly below it: 7
    // becomes signed, while under a plus before 1 + 2 both numbers stay unsigned. Two minus signs
    // are not cancelled and give two AENegate nodes. In the COUNT case the null first child is an
    // absent quantifier, which is built as ALL.
    const Case kCases[] = {
        {"DEFAULT", tree.Flag(PS_NT_VALUE, PS_FLAG_DEFAULT), "AEDefault\n"},
        {"NULL flag", tree.Flag(PS_NT_VALUE, PS_FLAG_NULL), "AENull\n"},
        {"NULL literal", tree.Lit("NULL", PS_LT_NULL), "AENull\n"},
        // An identifier in a value position is a character string of its text.
        {"identifier", tree.Id("abc"), "AELiteral: abc; Character String Literal\n"},
        {"two minus signs",
         tree.NT(PS_NT_UNARY_MINUS_SIGN, {tree.NT(PS_NT_UNARY_MINUS_SIGN, {tree.Num("1")})}),
         "AENegate\n    AENegate\n        AELiteral: 1; Signed Integer Literal\n"},
        // The NULL literal under a sign stays NULL.
        {"minus before the NULL literal", tree.NT(PS_NT_UNARY_MINUS_SIGN, {tree.Lit("NULL", PS_LT_NULL)}),
         "AENegate\n    AENull\n"},
        {"plus before the NULL literal", tree.NT(PS_NT_UNARY_PLUS_SIGN, {tree.Lit("NULL", PS_LT_NULL)}),
         "AENull\n"},
        {"unary plus over a number", tree.NT(PS_NT_UNARY_PLUS_SIGN, {tree.Num("7")}),
         "AELiteral: 7; Signed Integer Literal\n"},
        {"unary plus over a sum",
         tree.NT(PS_NT_UNARY_PLUS_SIGN, {tree.NT(PS_NT_BINARY_PLUS_SIGN, {tree.Num("1"), tree.Num("2")})}),
         "AEAdd\n    AELiteral: 1; Unsigned Integer Literal\n    AELiteral: 2; Unsigned Integer Literal\n"},
        // COUNT over an identifier other than "*" is the counting of a value.
        {"COUNT of an identifier", tree.NT(PS_NT_COUNT, {tree.Null(), tree.Id("x")}),
         "AEAggrFunction: COUNT ALL\n    AELiteral: x; Character String Literal\n"},
    };
    ValueBuilderStore store;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        EXPECT_EQ(c.m_tree, store.BuildNode(c.m_node));
    }
}

// Separates misuse of the interface from a bad parse tree. A null pointer gives the invalid
// argument error, while the null parse node in the hand-built cases gives InvalidParseTree.
TEST(AEValueExprBuilderTest, ANullNodeOrScopeIsAnInvalidArgument)
{
    ValueBuilderStore store;
    // No clause is set on this scope, since the null node has to be refused before a clause could
    // matter.
    AEQueryScope scope(&store.Store().Engine());
    AEValueExprBuilder builder(&scope);
    // The key is read from the constant, so the comparison follows it if its text changes.
    const std::string invalidArgument = Support::SI_EK_INVALID_ARG.GetAsUTF8();
    EXPECT_EQ(invalidArgument, CatchAlgebraError([&] { builder.Build(nullptr); }).m_key);
    // The constructor itself refuses a null scope, so a builder without a scope never comes into
    // being and Build doesn't have to be called to see the error.
    EXPECT_EQ(invalidArgument, CatchAlgebraError([&] { AEValueExprBuilder noScope(nullptr); }).m_key);
}

// Makes sure that nesting too deep for the stack ends in an error the caller can catch instead of
// a crash.
TEST(AEValueExprBuilderTest, DeepArithmeticIsRefusedOrBuiltOnASmallStack)
{
    // Far deeper than the parser's own limit would let through, built from a hand-made tree.
    using namespace SQLEngine;
    HandBuiltTree tree;
    // The innermost operand. Each pass of the loop wraps the value so far, which makes the tree
    // from the inside out without recursion here.
    PSParseNode* value = tree.Num("1");
    for (int i = 0; i < 20000; ++i)
    {
        // Each pass turns value into -(value + 1), so the first gives -(1 + 1). That adds two
        // levels, a minus and an addition, and 20000 passes make 40000 nested operators.
        value = tree.NT(PS_NT_UNARY_MINUS_SIGN, {tree.NT(PS_NT_BINARY_PLUS_SIGN, {value, tree.Num("1")})});
    }
    ValueBuilderStore store;
    // The store and the tree are made outside, on the normal stack, so just the scope, the builder
    // and its recursion have to fit in the small one.
    const std::string failure = RunAlgebraOnSmallStack(
        [&]
        {
            AEQueryScope scope(&store.Store().Engine());
            scope.SetCurrentClause(AE_QS_SELECT_LIST);
            AEValueExprBuilder builder(&scope);
            builder.Build(value);
        });
    // Only the refusal passes at this depth. A build that succeeds gives an empty failure text and
    // would fail the test.
    EXPECT_EQ("StatementNestedTooDeeply", failure);
}

// The query of the statement built in an outermost scope over the seeded store, as the build
// harness dumps it, or the refusal.
std::string ValueBuilderPrepareQuery(const std::string& in_sql)
{
    // A new harness is opened for each call, so a statement can't see context entries or other
    // state left by an earlier one.
    AEBuildTest::AEBuildHarness harness(std::string(AETestSourceDir()) +
                                        "/Tests/SQLEngine/Corpus/Seeds/Store.seed");
    // A prepare gives the engine the context that names are resolved with.
    harness.Prepare("SELECT 1");
    // The statement is parsed with a separate connection with default options, while names are
    // resolved through the harness's engine below.
    AEBuildTest::AEBuildConnection connection(AEBuildTest::AEBuildOptions{});
    try
    {
        // The parse tree is declared before the scope, the builder and the query, so it is
        // destroyed after them and stays valid while they are in use.
        Support::AutoPtr<SQLEngine::PSRootParseNode> root(
            SQLEngine::PSParser::Parse(&connection, Support::varav_wstring(in_sql.c_str()), false));
        // No clause is set here, unlike in BuildNode: the query builder gets the statement's root
        // and not a single value.
        AEQueryScope scope(&harness.Engine());
        SQLEngine::AEQuerySpecBuilder builder(&scope);
        Support::AutoPtr<SQLEngine::AERelationalExpr> query = builder.Build(root->GetRootNode());
        // The dump is made into a string before the query, builder, scope and parse tree are
        // destroyed, in that order.
        return AEBuildTest::AEBuildTreeDump(query.Get());
    }
    catch (const Support::ErrorException& e)
    {
        // The prefix gives refusals the form the expected texts have, and keeps them from being
        // taken for a dump, which starts with a node name.
        return "error " + AEBuildTest::AEBuildErrorOf(e).Text();
    }
}

// Values over the store's columns prepared from whole statements: the select list of the
// query, as the tree dump shows it, or the refusal.
TEST(AEValueExprBuilderTest, ValuesOfWholeStatementsBuildOverTheirColumnsAndSubQueries)
{
    struct Case
    {
        const char* m_sql;
        // The whole dump; null when only a query is expected.
        const char* m_expected;
        // The expected text is a part of the dump.
        bool m_isPart = false;
    };
    // The names EXPR_n count renamed items and not positions: in "-AGE, +AGE, AGE * 2" the plain
    // column keeps its own name and the product is EXPR_2. A proxy's number is its place in the
    // aggregation: a lone MAX is column #0, while SUM beside the grouping by CITY is column #1.
    // The statement with SUM(P.AGE) stands twice because two separate parts of its dump are
    // checked. Refusals are compared whole here, so the text must end where the expected one does.
    const Case kCases[] = {
        // Signs and arithmetic over columns: a unary plus adds no node.
        {"SELECT -AGE, +AGE, AGE * 2 FROM PEOPLE",
         "AEProject\n"
         "    AETable: STORE.PEOPLE\n"
         "    AEValueList\n"
         "        AERename: EXPR_1\n"
         "            AENegate\n"
         "                AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
         "        AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
         "        AERename: EXPR_2\n"
         "            AEMultiply\n"
         "                AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
         "                AELiteral: 2; Unsigned Integer Literal\n"},
        // Concatenation is an addition.
        {"SELECT NAME || CITY FROM PEOPLE", "AEProject\n"
                                            "    AETable: STORE.PEOPLE\n"
                                            "    AEValueList\n"
                                            "        AERename: EXPR_1\n"
                                            "            AEAdd\n"
                                            "                AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
                                            "                AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"},
        {"SELECT ? + AGE FROM PEOPLE", "AEProject\n"
                                       "    AETable: STORE.PEOPLE\n"
                                       "    AEValueList\n"
                                       "        AERename: EXPR_1\n"
                                       "            AEAdd\n"
                                       "                AEParameter\n"
                                       "                AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"},
        // Aggregates: not nested, not in WHERE or GROUP BY.
        {"SELECT SUM(MAX(AGE)) FROM PEOPLE", "error NestedAggrFunctionNotAllowed 42000:"},
        {"SELECT ID FROM PEOPLE WHERE SUM(AGE) > 1", "error AggrFunctionInWhere 42000:"},
        {"SELECT ID FROM PEOPLE WHERE COUNT(*) > 1", "error AggrFunctionInWhere 42000:"},
        {"SELECT COUNT(*) FROM PEOPLE GROUP BY COUNT(*)", "error AggrFnAndSubQueryInGroupBy 42000:"},
        // Composed over the aggregation: a column beside an aggregate without GROUP BY, or
        // outside the grouping, is refused.
        {"SELECT AGE, COUNT(*) FROM PEOPLE", "error NonGroupingColInSelList 42000: STORE.PEOPLE.AGE"},
        {"SELECT NAME FROM PEOPLE GROUP BY CITY", "error NonGroupingColInSelList 42000: STORE.PEOPLE.NAME"},
        {"SELECT CITY, COUNT(*), SUM(AGE) + 1 FROM PEOPLE GROUP BY CITY", nullptr},
        {"SELECT UCASE(NAME) FROM PEOPLE",
         "AEProject\n"
         "    AETable: STORE.PEOPLE\n"
         "    AEValueList\n"
         "        AERename: EXPR_1\n"
         "            AEScalarFn: UCASE\n"
         "                AEValueList\n"
         "                    AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"},
        // Scalar sub-queries: one column, marked correlated when they refer outward.
        {"SELECT (SELECT MAX(BUDGET) FROM DEPTS) FROM PEOPLE",
         "AEProject\n"
         "    AETable: STORE.PEOPLE\n"
         "    AEValueList\n"
         "        AERename: EXPR_1\n"
         "            AEValueSubQuery\n"
         "                AEProject\n"
         "                    AEAggregate\n"
         "                        AETable: STORE.DEPTS\n"
         "                        AEValueList\n"
         "                            AEAggrFunction: MAX ALL\n"
         "                                AEColumn: \"STORE\".\"DEPTS\".\"BUDGET\"\n"
         "                    AEValueList\n"
         "                        AERename: EXPR_1\n"
         "                            AEProxyColumn: AEAggregate - column #0\n"},
        {"SELECT (SELECT TITLE FROM DEPTS D WHERE D.DEPT_ID = P.DEPT_ID) FROM PEOPLE P",
         "AEProject\n"
         "    AETable: P\n"
         "    AEValueList\n"
         "        AERename: EXPR_1\n"
         "            AEValueSubQuery {correlated}\n"
         "                AEProject\n"
         "                    AESelect\n"
         "                        AETable: D\n"
         "                        AEComparison: EQ\n"
         "                            AEValueList\n"
         "                                AEColumn: \"D\".\"DEPT_ID\"\n"
         "                            AEValueList\n"
         "                                AEColumn: \"P\".\"DEPT_ID\" {outer}\n"
         "                    AEValueList\n"
         "                        AEColumn: \"D\".\"TITLE\"\n"},
        {"SELECT (SELECT DEPT_ID, TITLE FROM DEPTS) FROM PEOPLE", "error MultiExprsInSubQuery 42000:"},
        {"SELECT SUM((SELECT 1)) FROM PEOPLE", "error SubQueryInAggrFunctionNotAllowed 42000:"},
        // Every form of a table expression is a scalar sub-query in a value position.
        {"SELECT (SELECT 1 UNION SELECT 2) FROM PEOPLE",
         "            AEValueSubQuery\n                AEUnion\n", true},
        {"SELECT (SELECT 1 EXCEPT SELECT 2) FROM PEOPLE",
         "            AEValueSubQuery\n                AEExcept\n", true},
        {"SELECT (VALUES (1)) FROM PEOPLE", "            AEValueSubQuery\n", true},
        {"SELECT (SELECT TOP 1 AGE FROM PEOPLE ORDER BY AGE) FROM PEOPLE",
         "            AEValueSubQuery\n                AETopNSort", true},
        {"SELECT (SELECT AGE FROM PEOPLE ORDER BY AGE) FROM PEOPLE",
         "error OrderByInSubQueryWithoutTop 42000:"},
        {"SELECT (SELECT * FROM DEPTS) FROM PEOPLE", "error MultiExprsInSubQuery 42000:"},
        // Under HAVING, the outer grouped column becomes a proxy of the outer grouping (the shape
        // of the aggregation itself is the query builder's).
        {"SELECT CITY FROM PEOPLE GROUP BY CITY HAVING (SELECT COUNT(*) FROM DEPTS D WHERE D.TITLE = CITY) > "
         "0",
         "                AEValueSubQuery {correlated}\n"
         "                    AEProject\n"
         "                        AEAggregate\n"
         "                            AESelect\n"
         "                                AETable: D\n"
         "                                AEComparison: EQ\n"
         "                                    AEValueList\n"
         "                                        AEColumn: \"D\".\"TITLE\"\n"
         "                                    AEValueList\n"
         "                                        AEProxyColumn: STORE.PEOPLE.CITY\n",
         true},
        {"SELECT CITY FROM PEOPLE GROUP BY CITY HAVING (SELECT COUNT(*) FROM DEPTS D WHERE D.TITLE = NAME) > "
         "0",
         "error NonGroupingColInSelList 42000: STORE.PEOPLE.NAME"},
        // In an aggregating select list, an aggregate of outer columns moves to the outer
        // aggregation and the sub-query shows its proxy.
        {"SELECT (SELECT SUM(P.AGE) FROM DEPTS) FROM PEOPLE P GROUP BY CITY",
         "            AEAggrFunction: SUM ALL\n"
         "                AEColumn: \"P\".\"AGE\" {outer}\n",
         true},
        {"SELECT (SELECT SUM(P.AGE) FROM DEPTS) FROM PEOPLE P GROUP BY CITY",
         "            AEValueSubQuery {correlated}\n"
         "                AEProject\n"
         "                    AETable: STORE.DEPTS\n"
         "                    AEValueList\n"
         "                        AERename: EXPR_1\n"
         "                            AEProxyColumn: AEAggregate - column #1\n",
         true},
        // In a select list without aggregation, the outer column stays an outer reference.
        {"SELECT (SELECT P.NAME FROM DEPTS) FROM PEOPLE P",
         "AEProject\n"
         "    AETable: P\n"
         "    AEValueList\n"
         "        AERename: EXPR_1\n"
         "            AEValueSubQuery {correlated}\n"
         "                AEProject\n"
         "                    AETable: STORE.DEPTS\n"
         "                    AEValueList\n"
         "                        AEColumn: \"P\".\"NAME\" {outer}\n"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        // Built once and kept, as the text is used both for the check and for the failure message.
        const std::string built = ValueBuilderPrepareQuery(c.m_sql);
        // This test has to come first, since the other two branches read m_expected as a string
        // and can't take a null pointer.
        if (nullptr == c.m_expected)
        {
            // Position 0 means that the dump begins with a projection. A refusal begins with
            // "error " and therefore fails here too.
            EXPECT_EQ(0u, built.find("AEProject\n")) << built;
        }
        else if (c.m_isPart)
        {
            // The part may stand anywhere in the dump. Its leading spaces set a least depth and
            // not an exact one, because a more deeply indented line also contains them.
            EXPECT_NE(std::string::npos, built.find(c.m_expected)) << built;
        }
        else
        {
            EXPECT_EQ(c.m_expected, built);
        }
    }
}

// Uses real SQL text, in contrast to the hand-made tree above, so the depths tried are ones a
// statement can reach.
TEST(AEValueExprBuilderTest, TheDeepestSignsTheParserAcceptsBuildOrAreRefusedOnASmallStack)
{
    // Just below and at the parser's depth limit: parsed here, built on a 256 KiB stack, where
    // the value is built or refused as nested too deeply, never a crash.
    ValueBuilderStore store;
    // The depths lie on both sides of the parser's limit. Those it refuses are skipped, so for
    // them nothing is checked.
    for (int depth : {100, 240, 480, 520, 1000})
    {
        SCOPED_TRACE(depth);
        std::string sql = "SELECT ";
        for (int i = 0; i < depth; ++i)
        {
            // Even steps add a sign and odd steps an addition, so both kinds of operator nest. A
            // depth of 3 gives "SELECT -(1 + (-(1)))".
            sql += (0 == i % 2) ? "-(" : "1 + (";
        }
        sql += "1";
        // Each step above opened one parenthesis, so depth closing ones balance the text.
        sql += std::string(depth, ')');
        // Declared outside the try block because item points into this tree and is used after the
        // block ends.
        Support::AutoPtr<SQLEngine::PSRootParseNode> root;
        try
        {
            root = Support::AutoPtr<SQLEngine::PSRootParseNode>(SQLEngine::PSParser::Parse(
                store.Store().Statement().GetParentConnection(), Support::varav_wstring(sql.c_str()), false));
        }
        catch (const Support::ErrorException&)
        {
            // Deeper than the parser takes (500 levels): nothing to build.
            continue;
        }
        PSParseNode* item = ValueBuilderFindFirst(root->GetRootNode(), SQLEngine::PS_NT_DERIVED_COLUMN);
        // An ASSERT, since the lambda below uses the pointer without a check of its own.
        ASSERT_NE(nullptr, item);
        // Lives outside the lambda, so it can be checked after the run, and the deep value is not
        // released on the small stack. It stays null if the build throws.
        Support::SharedPtr<AEValueExpr> built;
        AEQueryScope scope(&store.Store().Engine());
        scope.SetCurrentClause(SQLEngine::AE_QS_SELECT_LIST);
        const std::string failure = RunAlgebraOnSmallStack(
            [&]
            {
                AEValueExprBuilder builder(&scope);
                built = builder.Build(item->GetChild(0));
            });
        // Either outcome is accepted, as the depth that fits depends on how much stack each level
        // takes. Any other error fails with its text shown.
        EXPECT_TRUE(failure.empty() || ("StatementNestedTooDeeply" == failure)) << failure;
        // Ties the two results together: a value must be there exactly when no failure was
        // reported. A Build that returned null without an error would fail here.
        EXPECT_EQ(failure.empty(), !built.IsNull());
    }
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
