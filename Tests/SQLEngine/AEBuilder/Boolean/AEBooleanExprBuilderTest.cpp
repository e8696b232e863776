// Conditions built from SQL text against the seeded store: the WHERE clause of a parsed SELECT is
// handed to the condition builders over a scope that holds STORE.PEOPLE (and STORE.DEPTS as D),
// and the built condition is compared with its outline, or the refusal with its text.
#include "AEBuilder/AEBuildHarness.h"
#include "AEBuilder/Boolean/AEConditionDump.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AETestPaths.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Boolean/AEBetweenPredicateBuilder.h"
#include "SQLEngine/AEBuilder/Boolean/AEBooleanExprBuilder.h"
#include "SQLEngine/AEBuilder/Boolean/AEInPredicateBuilder.h"
#include "SQLEngine/AEBuilder/Boolean/AELikePredicateBuilder.h"
#include "SQLEngine/AEBuilder/Boolean/AEWhereSearchCondBuilder.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/Parser/PSFlagParseNode.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSNullParseNode.h"
#include "SQLEngine/Parser/PSParser.h"
#include "SQLEngine/Parser/PSRootParseNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEBuildTest
{
namespace
{

using Support::AutoPtr;
using Support::SharedPtr;
using Support::varav_wstring;

// The first non-terminal of the type in pre-order, or null.
SQLEngine::PSParseNode* FindBoolBuildParseNode(SQLEngine::PSParseNode* in_root,
                                               SQLEngine::PSNonTerminalType in_type)
{
    if ((nullptr == in_root) || (SQLEngine::PS_DT_NONTERMINAL != in_root->GetDataType()))
    {
        return nullptr;
    }
    if (in_type == in_root->GetNonTerminalType())
    {
        return in_root;
    }
    for (uint32_t i = 0; i < in_root->GetChildCount(); ++i)
    {
        SQLEngine::PSParseNode* found = FindBoolBuildParseNode(in_root->GetChild(i), in_type);
        if (nullptr != found)
        {
            return found;
        }
    }
    return nullptr;
}

// The seeded store with a WHERE scope over STORE.PEOPLE and STORE.DEPTS named D.
class AEBooleanExprBuilderTest : public ::testing::Test
{
protected:
    AEBooleanExprBuilderTest()
        : m_harness(std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed"),
          m_connection(AEBuildOptions())
    {
        // The first prepare gives the engine the context that the nodes are typed in.
        m_harness.Prepare("SELECT 1 FROM STORE.PEOPLE");
    }

    // The scope of a query over the store's tables, building its WHERE clause.
    std::unique_ptr<SQLEngine::AEQueryScope> MakeScope()
    {
        std::unique_ptr<SQLEngine::AEQueryScope> scope(new SQLEngine::AEQueryScope(&m_harness.Engine()));
        m_people = OpenTable("PEOPLE");
        m_depts = OpenTable("DEPTS");
        m_depts->SetCorName(varav_wstring("D"));
        scope->AddTableSymbol(m_people.Get());
        scope->AddTableSymbol(m_depts.Get());
        scope->SetCurrentClause(SQLEngine::AE_QS_WHERE);
        return scope;
    }

    AutoPtr<SQLEngine::AETable> OpenTable(const char* in_name)
    {
        SharedPtr<SQLEngine::DSIExtResultSet> table = m_harness.Engine().OpenTable(
            varav_wstring(), varav_wstring("STORE"), varav_wstring(in_name), SQLEngine::TABLE_OPEN_READ_ONLY);
        EXPECT_FALSE(table.IsNull()) << in_name;
        return AutoPtr<SQLEngine::AETable>(new SQLEngine::AETable(table));
    }

    // The parse tree of the SELECT with the condition as its WHERE clause.
    AutoPtr<SQLEngine::PSRootParseNode> Parse(const std::string& in_condition)
    {
        return AutoPtr<SQLEngine::PSRootParseNode>(SQLEngine::PSParser::Parse(
            &m_connection, varav_wstring("SELECT * FROM STORE.PEOPLE WHERE " + in_condition), false));
    }

    // The outline of the condition built through the WHERE builder, or the refusal's text.
    std::string BuildCondition(const std::string& in_condition)
    {
        try
        {
            AutoPtr<SQLEngine::PSRootParseNode> root = Parse(in_condition);
            std::unique_ptr<SQLEngine::AEQueryScope> scope = MakeScope();
            SQLEngine::AEWhereSearchCondBuilder builder(scope.get());
            AutoPtr<SQLEngine::AEBooleanExpr> condition =
                builder.Build(FindBoolBuildParseNode(root->GetRootNode(), SQLEngine::PS_NT_WHERE_CLAUSE));
            return AEConditionDump(condition.Get());
        }
        catch (const Support::ErrorException& e)
        {
            return AEAlgebraTest::AlgebraErrorText(e);
        }
    }

    AEBuildHarness m_harness;
    AEBuildConnection m_connection;
    AutoPtr<SQLEngine::AETable> m_people;
    AutoPtr<SQLEngine::AETable> m_depts;
};

struct BoolBuildCase
{
    const char* m_condition;
    const char* m_dump;
};

const BoolBuildCase kBoolBuildConnectiveCases[] = {
    {"ID = 1 AND AGE = 2", "AND(EQ(PEOPLE.ID, 1), EQ(PEOPLE.AGE, 2))"},
    {"ID = 1 OR AGE = 2", "OR(EQ(PEOPLE.ID, 1), EQ(PEOPLE.AGE, 2))"},
    {"(ID = 1 AND AGE = 2) AND CITY = 'x'",
     "AND(EQ(PEOPLE.CITY, x), AND(EQ(PEOPLE.ID, 1), EQ(PEOPLE.AGE, 2)))"},
    {"ID = 1 AND AGE = 2 AND CITY = 'x'",
     "AND(EQ(PEOPLE.CITY, x), AND(EQ(PEOPLE.ID, 1), EQ(PEOPLE.AGE, 2)))"},
    {"(ID = 1 AND AGE = 2) AND (CITY = 'x' AND NAME = 'y')",
     "AND(EQ(PEOPLE.NAME, y), AND(EQ(PEOPLE.CITY, x), AND(EQ(PEOPLE.ID, 1), EQ(PEOPLE.AGE, 2))))"},
    {"(ID = 1 AND AGE = 2) OR (CITY = 'x' AND NAME = 'y')",
     "OR(AND(EQ(PEOPLE.CITY, x), EQ(PEOPLE.NAME, y)), AND(EQ(PEOPLE.ID, 1), EQ(PEOPLE.AGE, 2)))"},
    {"(ID = 1 AND AGE = 2) OR CITY = 'x'",
     "OR(EQ(PEOPLE.CITY, x), AND(EQ(PEOPLE.ID, 1), EQ(PEOPLE.AGE, 2)))"},
    {"ID = 1 OR (AGE = 2 AND CITY = 'x')",
     "OR(EQ(PEOPLE.ID, 1), AND(EQ(PEOPLE.AGE, 2), EQ(PEOPLE.CITY, x)))"},
    {"ID = 1 AND (AGE = 2 AND CITY = 'x')",
     "AND(EQ(PEOPLE.ID, 1), AND(EQ(PEOPLE.AGE, 2), EQ(PEOPLE.CITY, x)))"},
    {"(ID = 1 OR AGE = 2) AND CITY = 'x'",
     "AND(OR(EQ(PEOPLE.ID, 1), EQ(PEOPLE.AGE, 2)), EQ(PEOPLE.CITY, x))"},
    {"NOT ID = 1", "NOT(EQ(PEOPLE.ID, 1))"},
    {"NOT (NOT ID = 1)", "NOT(NOT(EQ(PEOPLE.ID, 1)))"},
    {"NOT (ID = 1 AND AGE = 2)", "NOT(AND(EQ(PEOPLE.ID, 1), EQ(PEOPLE.AGE, 2)))"},
    // The order in which operands are built shows in which unknown name is refused first.
    {"NOSUCH1 = 1 AND NOSUCH2 = 2", "error ColumnNotFound 42S22: NOSUCH1"},
    {"(NOSUCH1 = 1 AND NOSUCH2 = 2) AND NOSUCH3 = 3", "error ColumnNotFound 42S22: NOSUCH3"},
    {"(NOSUCH1 = 1 AND NOSUCH2 = 2) AND (NOSUCH3 = 3 AND NOSUCH4 = 4)",
     "error ColumnNotFound 42S22: NOSUCH3"},
    {"(NOSUCH1 = 1 AND NOSUCH2 = 2) OR (NOSUCH3 = 3 AND NOSUCH4 = 4)", "error ColumnNotFound 42S22: NOSUCH3"},
};

const BoolBuildCase kBoolBuildPredicateCases[] = {
    {"ID = 1", "EQ(PEOPLE.ID, 1)"},
    {"ID <> 1", "NE(PEOPLE.ID, 1)"},
    {"ID > 1", "GT(PEOPLE.ID, 1)"},
    {"ID >= 1", "GE(PEOPLE.ID, 1)"},
    {"ID < 1", "LT(PEOPLE.ID, 1)"},
    {"ID <= 1", "LE(PEOPLE.ID, 1)"},
    {"(ID, AGE) = (1, 2)", "EQ((PEOPLE.ID, PEOPLE.AGE), (1, 2))"},
    {"D.DEPT_ID = PEOPLE.DEPT_ID", "EQ(D.DEPT_ID, PEOPLE.DEPT_ID)"},
    {"DEPT_ID = 1", "error NonUniqueColRef 42000: DEPT_ID"},
    {"NOSUCH = 1", "error ColumnNotFound 42S22: NOSUCH"},
    {"AGE BETWEEN 1 AND 5", "AND(GE(PEOPLE.AGE, 1), LE(PEOPLE.AGE, 5))"},
    {"AGE NOT BETWEEN 1 AND 5", "OR(LT(PEOPLE.AGE, 1), GT(PEOPLE.AGE, 5))"},
    {"AGE BETWEEN NOSUCH1 AND NOSUCH2", "error ColumnNotFound 42S22: NOSUCH1"},
    {"ID IN (1, 2)", "IN(PEOPLE.ID, (1, 2))"},
    {"ID NOT IN (1, 2)", "NOT(IN(PEOPLE.ID, (1, 2)))"},
    {"ID IN (1, NOSUCH)", "error ColumnNotFound 42S22: NOSUCH"},
    {"NAME LIKE 'A%'", "LIKE(PEOPLE.NAME, A%)"},
    {"NAME NOT LIKE 'A!%' ESCAPE '!'", "NOT(LIKE(PEOPLE.NAME, A!%, !))"},
    {"CITY IS NULL", "ISNULL(PEOPLE.CITY)"},
    {"CITY IS NOT NULL", "NOT(ISNULL(PEOPLE.CITY))"},
    // EXISTS takes a sub-query of any width; IN and the quantified comparisons one column.
    {"EXISTS (SELECT ID, NAME FROM STORE.PEOPLE)", "EXISTS(SUBQUERY)"},
    {"EXISTS (SELECT 1 FROM STORE.DEPTS X WHERE X.DEPT_ID = PEOPLE.DEPT_ID)",
     "EXISTS(SUBQUERY correlated WHERE EQ(X.DEPT_ID, PEOPLE.DEPT_ID))"},
    {"NOT EXISTS (SELECT * FROM STORE.DEPTS)", "NOT(EXISTS(SUBQUERY))"},
    {"ID IN (SELECT DEPT_ID FROM STORE.DEPTS)", "IN(PEOPLE.ID, SUBQUERY)"},
    {"ID NOT IN (SELECT X.DEPT_ID FROM STORE.DEPTS X WHERE X.BUDGET > PEOPLE.AGE)",
     "NOT(IN(PEOPLE.ID, SUBQUERY correlated WHERE GT(X.BUDGET, PEOPLE.AGE)))"},
    {"ID IN (SELECT DEPT_ID, TITLE FROM STORE.DEPTS)", "error MultiExprsInSubQuery 42000:"},
    {"ID = ANY (SELECT DEPT_ID FROM STORE.DEPTS)", "EQ ANY(PEOPLE.ID, SUBQUERY)"},
    {"ID > ALL (SELECT DEPT_ID FROM STORE.DEPTS)", "GT ALL(PEOPLE.ID, SUBQUERY)"},
    {"ID <= ALL (SELECT DEPT_ID, TITLE FROM STORE.DEPTS)", "error MultiExprsInSubQuery 42000:"},
    {"ID IN (SELECT NOSUCH FROM STORE.DEPTS)", "error ColumnNotFound 42S22: NOSUCH"},
    // Rows of different widths, and rows tested against single values, are refused: the
    // predicates would look at the first value only.
    {"(ID, AGE) = 1", "error RowConstructorNotSupported 42000:"},
    {"(ID, AGE) = (1, 2, 3)", "error RowConstructorNotSupported 42000:"},
    {"(ID, AGE) IN (1, 2)", "error RowConstructorNotSupported 42000:"},
    {"(ID, AGE) IN (SELECT DEPT_ID FROM STORE.DEPTS)", "error RowConstructorNotSupported 42000:"},
    {"(ID, AGE) IS NULL", "error RowConstructorNotSupported 42000:"},
    {"(ID, AGE) BETWEEN 1 AND 2", "error RowConstructorNotSupported 42000:"},
    {"AGE BETWEEN (1, 2) AND 3", "error RowConstructorNotSupported 42000:"},
    {"(ID, AGE) BETWEEN (1, 2) AND (3, 4)",
     "AND(GE((PEOPLE.ID, PEOPLE.AGE), (1, 2)), LE((PEOPLE.ID, PEOPLE.AGE), (3, 4)))"},
    {"(ID, AGE) > ALL (SELECT DEPT_ID FROM STORE.DEPTS)", "error RowConstructorNotSupported 42000:"},
    {"(ID, AGE) = ANY (SELECT DEPT_ID, BUDGET FROM STORE.DEPTS)", "error RowConstructorNotSupported 42000:"},
    // The vendor escape for predicates parses but is not built.
    {"--(*vendor(microsoft),product(odbc) pred ID, AGE*)--", "error FeatureNotSupported HYC00:"},
    {"ID = 1 AND --(*vendor(microsoft),product(odbc) pred ID, AND, AGE*)--",
     "error FeatureNotSupported HYC00:"},
};

TEST_F(AEBooleanExprBuilderTest, ConnectivesAndTheirOrder)
{
    for (const BoolBuildCase& c : kBoolBuildConnectiveCases)
    {
        SCOPED_TRACE(c.m_condition);
        EXPECT_EQ(c.m_dump, BuildCondition(c.m_condition));
    }
}

TEST_F(AEBooleanExprBuilderTest, Predicates)
{
    for (const BoolBuildCase& c : kBoolBuildPredicateCases)
    {
        SCOPED_TRACE(c.m_condition);
        EXPECT_EQ(c.m_dump, BuildCondition(c.m_condition));
    }
}

// Parse trees of shapes the parser never produces, made by changing a parsed tree in place: the
// parsed root still owns every node, and the nodes made here belong to the test.
class AEBooleanExprShapeTest : public AEBooleanExprBuilderTest
{
protected:
    // The parsed condition's first node of the type.
    SQLEngine::PSParseNode* Find(SQLEngine::PSNonTerminalType in_type)
    {
        return FindBoolBuildParseNode(m_root->GetRootNode(), in_type);
    }

    SQLEngine::PSNonTerminalParseNode* MakeNode(SQLEngine::PSNonTerminalType in_type,
                                                const std::vector<SQLEngine::PSParseNode*>& in_children)
    {
        m_made.emplace_back(new SQLEngine::PSNonTerminalParseNode(in_type));
        SQLEngine::PSParseNode* node = m_made.back().get();
        for (SQLEngine::PSParseNode* child : in_children)
        {
            node->AddChild(child);
        }
        return static_cast<SQLEngine::PSNonTerminalParseNode*>(node);
    }

    SQLEngine::PSParseNode* MakeNull()
    {
        m_made.emplace_back(new SQLEngine::PSNullParseNode());
        return m_made.back().get();
    }

    // What building the node with the builder throws: "KEY STATE", or "built" when nothing is.
    template <class Builder> std::string Refusal(SQLEngine::PSParseNode* in_node)
    {
        try
        {
            std::unique_ptr<SQLEngine::AEQueryScope> scope = MakeScope();
            Builder builder(scope.get());
            builder.Build(in_node);
        }
        catch (const Support::ErrorException& e)
        {
            const AEBuildError error = AEBuildErrorOf(e);
            return error.m_key + " " + error.m_state;
        }
        return "built";
    }

    AutoPtr<SQLEngine::PSRootParseNode> m_root;
    std::vector<std::unique_ptr<SQLEngine::PSParseNode>> m_made;
};

TEST_F(AEBooleanExprShapeTest, ConnectivesRefuseMissingOperandsBeforeBuildingAny)
{
    // Built as written, the comparison names an unknown column; a refusal of the shape comes first.
    m_root = Parse("NOSUCH = 1");
    SQLEngine::PSParseNode* comparison = Find(SQLEngine::PS_NT_EQUALS_OP);
    SQLEngine::PSParseNode* literal = comparison->GetChild(1)->GetChild(0);
    ASSERT_EQ("ColumnNotFound 42S22", Refusal<SQLEngine::AEBooleanExprBuilder>(comparison));

    struct ShapeCase
    {
        const char* m_shape;
        SQLEngine::PSParseNode* m_node;
        const char* m_refusal;
    };
    const ShapeCase cases[] = {
        {"AND(comparison, null)", MakeNode(SQLEngine::PS_NT_AND, {comparison, MakeNull()}),
         "InvalidParseTree HY000"},
        {"OR(null, comparison)", MakeNode(SQLEngine::PS_NT_OR, {MakeNull(), comparison}),
         "InvalidParseTree HY000"},
        {"AND(comparison)", MakeNode(SQLEngine::PS_NT_AND, {comparison}), "InvalidParseTree HY000"},
        {"AND(comparison, comparison, comparison)",
         MakeNode(SQLEngine::PS_NT_AND, {comparison, comparison, comparison}), "InvalidParseTree HY000"},
        {"NOT(comparison, comparison)", MakeNode(SQLEngine::PS_NT_NOT, {comparison, comparison}),
         "InvalidParseTree HY000"},
        {"NOT(null)", MakeNode(SQLEngine::PS_NT_NOT, {MakeNull()}), "InvalidParseTree HY000"},
        {"NOT()", MakeNode(SQLEngine::PS_NT_NOT, {}), "InvalidParseTree HY000"},
        // An operand that is a leaf has no non-terminal type to look at.
        {"AND(literal, comparison)", MakeNode(SQLEngine::PS_NT_AND, {literal, comparison}),
         "InvalidOperation HY000"},
        {"literal", literal, "InvalidParseTree HY000"},
        {"row value list", comparison->GetChild(1), "InvalidParseTree HY000"},
        {"WHERE clause", MakeNode(SQLEngine::PS_NT_WHERE_CLAUSE, {comparison}), "InvalidParseTree HY000"},
    };
    for (const ShapeCase& c : cases)
    {
        SCOPED_TRACE(c.m_shape);
        EXPECT_EQ(c.m_refusal, Refusal<SQLEngine::AEBooleanExprBuilder>(c.m_node));
    }
}

TEST_F(AEBooleanExprShapeTest, WhereClauseHasOneCondition)
{
    m_root = Parse("NOSUCH = 1");
    SQLEngine::PSParseNode* comparison = Find(SQLEngine::PS_NT_EQUALS_OP);
    EXPECT_EQ("ColumnNotFound 42S22",
              Refusal<SQLEngine::AEWhereSearchCondBuilder>(Find(SQLEngine::PS_NT_WHERE_CLAUSE)));
    EXPECT_EQ("InvalidParseTree HY000", Refusal<SQLEngine::AEWhereSearchCondBuilder>(
                                            MakeNode(SQLEngine::PS_NT_WHERE_CLAUSE, {MakeNull()})));
    EXPECT_EQ("InvalidParseTree HY000", Refusal<SQLEngine::AEWhereSearchCondBuilder>(MakeNode(
                                            SQLEngine::PS_NT_WHERE_CLAUSE, {comparison, comparison})));
    EXPECT_EQ("InvalidParseTree HY000", Refusal<SQLEngine::AEWhereSearchCondBuilder>(comparison));
    EXPECT_EQ("InvalidArgument HY000", Refusal<SQLEngine::AEWhereSearchCondBuilder>(nullptr));
}

TEST_F(AEBooleanExprShapeTest, PredicateBuildersCheckTheirNodes)
{
    m_root = Parse("ID IN (1, 2) AND AGE BETWEEN 1 AND 5");
    SQLEngine::PSParseNode* in = Find(SQLEngine::PS_NT_IN);
    SQLEngine::PSParseNode* between = Find(SQLEngine::PS_NT_BETWEEN);
    EXPECT_EQ("built", Refusal<SQLEngine::AEBetweenPredicateBuilder>(between));
    EXPECT_EQ("built", Refusal<SQLEngine::AEInPredicateBuilder>(in));
    // A builder handed another predicate's node.
    EXPECT_EQ("InvalidOperation HY000", Refusal<SQLEngine::AEBetweenPredicateBuilder>(in));
    EXPECT_EQ("InvalidOperation HY000", Refusal<SQLEngine::AEInPredicateBuilder>(between));
    EXPECT_EQ("InvalidOperation HY000", Refusal<SQLEngine::AELikePredicateBuilder>(in));
    // Bounds of one value.
    between->SetChild(2, MakeNode(SQLEngine::PS_NT_AND, {between->GetChild(2)->GetChild(0)}));
    EXPECT_EQ("InvalidParseTree HY000", Refusal<SQLEngine::AEBetweenPredicateBuilder>(between));
    // A NOT flag that is no flag.
    in->SetChild(1, in->GetChild(0));
    EXPECT_EQ("InvalidOperation HY000", Refusal<SQLEngine::AEInPredicateBuilder>(in));
}

TEST_F(AEBooleanExprShapeTest, QuantifiedComparisonChecksItsRowValueFirst)
{
    // Built as written, the sub-query names a missing table; a refusal of the shape comes first.
    m_root = Parse("ID = ANY (SELECT DEPT_ID FROM STORE.NOSUCH)");
    SQLEngine::PSParseNode* quantified = Find(SQLEngine::PS_NT_QUANTIFIED_COMPARISON_PREDICATE);
    SQLEngine::PSParseNode* comparison = quantified->GetChild(0);
    ASSERT_EQ("TableOrViewNotFound 42S02", Refusal<SQLEngine::AEBooleanExprBuilder>(quantified));
    comparison->SetChild(0, comparison->GetChild(0)->GetChild(0));
    EXPECT_EQ("InvalidParseTree HY000", Refusal<SQLEngine::AEBooleanExprBuilder>(quantified));
}

} // namespace
} // namespace AEBuildTest
} // namespace Tests
} // namespace Varav
