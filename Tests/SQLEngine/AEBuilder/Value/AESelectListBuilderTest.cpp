/*
 * Checks what a select list is built into, first on its own and then as part of prepared
 * statements. The early tests parse a statement, pick out its select list node and build it
 * against a scope they fill by hand, so the FROM text has no say in which tables are found. The
 * later ones prepare the whole statement and read its output columns. Lists and refusals are both
 * turned into text, so one table of cases can expect either. The last test prepares deeply nested
 * select lists on a small stack.
 */
#include "AEBuilder/AEBuildHarness.h"
#include "AEBuilder/Value/AEValueBuilderFixture.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AEStoreTables.h"
#include "AETree/AETestPaths.h"
#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Value/AESelectListBuilder.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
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
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AEQueryScope;
using SQLEngine::AESelectListBuilder;
using SQLEngine::AETable;
using SQLEngine::AEValueList;
using SQLEngine::PSParseNode;

// The seeded store with STORE.PEOPLE (ID, NAME, CITY, AGE, DEPT_ID), STORE.DEPTS (DEPT_ID, TITLE,
// BUDGET) and SALES.PEOPLE (PERSON_ID, AMOUNT) open, correlation names as a test gives them, and
// the engine's context made by a first statement, as a prepare has it.
class SelectListStore : public AEValueBuilderStore
{
public:
    // Catalog support is on unless a test passes false, which hands "N" to the base class.
    // Identifier case is fixed to SQL_IC_UPPER, and lower-case qualifiers such as depts.* still
    // find their tables.
    explicit SelectListStore(bool in_catalogs = true)
        : AEValueBuilderStore(SQL_IC_UPPER, in_catalogs ? "Y" : "N")
    {
        m_people = m_store.Open("STORE", "PEOPLE");
        m_depts = m_store.Open("STORE", "DEPTS");
        m_sales = m_store.Open("SALES", "PEOPLE");
        // STORE and SALES both have a table named PEOPLE. With this name set, the second one
        // answers to S, and its columns are printed as S.PERSON_ID and S.AMOUNT.
        m_sales->SetCorName(varav_wstring("S"));
    }

    // These accessors lend out pointers that the fixture goes on owning. The tests declare the
    // store before any scope, so the tables are still there when the scope is destroyed.
    AETable* People() { return m_people.Get(); }
    AETable* Depts() { return m_depts.Get(); }
    AETable* Sales() { return m_sales.Get(); }

private:
    AutoPtr<AETable> m_people;
    AutoPtr<AETable> m_depts;
    AutoPtr<AETable> m_sales;
};

// Each item of the built list on a line of its own ("TABLE.COLUMN#n" for a column of the scope,
// "<log text>" otherwise, renames followed by their operand), or the refusal's text.
std::string BuildSelectListText(SelectListStore& io_store, AEQueryScope& io_scope, const std::string& in_sql)
{
    // Owns the parse tree; the select list node below points into it, so the root has to stay
    // alive until the build is finished.
    std::unique_ptr<SQLEngine::PSRootParseNode> root = io_store.Parse(in_sql);
    PSParseNode* selectList = FindValueBuilderTestNode(root->GetRootNode(), SQLEngine::PS_NT_SELECT_LIST);
    // ASSERT_NE cannot be used here, because it returns without a value and this function returns
    // a string.
    EXPECT_NE(nullptr, selectList) << in_sql;
    try
    {
        // Builder and walk stand inside the try block, so a refusal at any point discards the
        // partial text and gives the error text alone.
        AESelectListBuilder builder(&io_scope);
        AutoPtr<AEValueList> list = builder.Build(selectList);
        std::string text;
        for (uint32_t i = 0; i < list->GetChildCount(); ++i)
        {
            SQLEngine::AEValueExpr* item = list->GetElement(i);
            // Every item, whether it came from a star or was written out, must have the list
            // itself as its parent.
            EXPECT_EQ(list.Get(), item->GetParent());
            // Each item gets a walker of its own, so its level starts at 0 and the item is printed
            // without indent. The operand of a rename is at level 1 and gets two spaces.
            for (SQLEngine::AETreeWalker walker(item); walker.HasMore();)
            {
                // The level belongs to the node that GetNext is about to return, so it has to be
                // read before the walker moves on.
                const uint32_t level = walker.GetNextLevel();
                SQLEngine::AENode* node = walker.GetNext();
                text += std::string(2 * level, ' ');
                // Stays null for nodes of other types, which are then printed by their log text.
                SQLEngine::AEColumn* column =
                    (SQLEngine::AE_NT_COLUMN == node->GetNodeType()) ? node->GetAsValueExpr()->GetAsColumn() : nullptr;
                if (nullptr != column)
                {
                    SQLEngine::AEQTableName table;
                    // For a table with a correlation name this yields that name, which is why the
                    // first column of SALES.PEOPLE appears as S.PERSON_ID#0.
                    column->GetNamedRelationalExpr()->GetQTableName(table);
                    text += table.m_table.GetAsUTF8() + "." + NameOf(column->GetColumn()) + "#" +
                            std::to_string(column->GetColumnNum());
                    // A column must be resolved in the very scope that was passed in. With nested
                    // scopes this would reveal a star that had taken columns from the enclosing
                    // query.
                    EXPECT_EQ(&io_scope, column->GetQueryScopeResolved());
                    EXPECT_FALSE(column->IsOuterRef());
                }
                else
                {
                    text += node->GetLogString().GetAsUTF8();
                }
                text += "\n";
            }
        }
        return text;
    }
    catch (const Support::ErrorException& e)
    {
        return AlgebraErrorText(e);
    }
}

TEST(AESelectListBuilderTest, StarsExpandToTheColumnsOfTheQuerysOwnTables)
{
    struct Case
    {
        const char* m_sql;
        const char* m_expected;
    };
    // Items keep the order in which they are written, and a repeated star repeats its columns:
    // DEPTS.*, DEPTS.* gives six items. A qualifier may include the schema, but OTHER.STORE.DEPTS
    // is refused because its catalog does not match.
    const Case kCases[] = {
        {"SELECT * FROM STORE.PEOPLE, STORE.DEPTS",
         "PEOPLE.ID#0\nPEOPLE.NAME#1\nPEOPLE.CITY#2\nPEOPLE.AGE#3\nPEOPLE.DEPT_ID#4\n"
         "DEPTS.DEPT_ID#0\nDEPTS.TITLE#1\nDEPTS.BUDGET#2\n"},
        {"SELECT DEPTS.* FROM STORE.PEOPLE, STORE.DEPTS", "DEPTS.DEPT_ID#0\nDEPTS.TITLE#1\nDEPTS.BUDGET#2\n"},
        {"SELECT depts.*, people.* FROM STORE.PEOPLE, STORE.DEPTS",
         "DEPTS.DEPT_ID#0\nDEPTS.TITLE#1\nDEPTS.BUDGET#2\n"
         "PEOPLE.ID#0\nPEOPLE.NAME#1\nPEOPLE.CITY#2\nPEOPLE.AGE#3\nPEOPLE.DEPT_ID#4\n"},
        {"SELECT STORE.DEPTS.* FROM STORE.PEOPLE, STORE.DEPTS", "DEPTS.DEPT_ID#0\nDEPTS.TITLE#1\nDEPTS.BUDGET#2\n"},
        {"SELECT DEPTS.*, DEPTS.* FROM STORE.PEOPLE, STORE.DEPTS",
         "DEPTS.DEPT_ID#0\nDEPTS.TITLE#1\nDEPTS.BUDGET#2\nDEPTS.DEPT_ID#0\nDEPTS.TITLE#1\nDEPTS.BUDGET#2\n"},
        // A table with a correlation name answers to that name only.
        {"SELECT S.* FROM STORE.PEOPLE, STORE.DEPTS", "S.PERSON_ID#0\nS.AMOUNT#1\n"},
        {"SELECT SALES.PEOPLE.* FROM STORE.PEOPLE, STORE.DEPTS", "error InvalidColumnPrefix 42000: SALES.PEOPLE"},
        {"SELECT X.* FROM STORE.PEOPLE, STORE.DEPTS", "error InvalidColumnPrefix 42000: X"},
        {"SELECT OTHER.STORE.DEPTS.* FROM STORE.PEOPLE, STORE.DEPTS",
         "error InvalidColumnPrefix 42000: OTHER.STORE.DEPTS"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        SelectListStore store;
        AEQueryScope scope(&store.Store().Engine());
        scope.AddTableSymbol(store.People());
        scope.AddTableSymbol(store.Depts());
        // No FROM text in the table names this one. It is found because the scope holds it, and as
        // it was added last, its columns come last in a plain star.
        scope.AddTableSymbol(store.Sales());
        scope.SetCurrentClause(SQLEngine::AE_QS_SELECT_LIST);
        std::string expected = c.m_expected;
        // The table leaves out the two S columns for a plain star, so they are added here. Only
        // the first row begins with this text; SELECT DEPTS.* has a name before its star and is
        // left alone.
        if (std::string(c.m_sql).find("SELECT *") == 0)
        {
            expected += "S.PERSON_ID#0\nS.AMOUNT#1\n";
        }
        EXPECT_EQ(expected, BuildSelectListText(store, scope, c.m_sql));
    }
}

TEST(AESelectListBuilderTest, AQualifiedStarNeverReachesTheEnclosingQuery)
{
    SelectListStore store;
    AEQueryScope outer(&store.Store().Engine());
    outer.AddTableSymbol(store.People());
    outer.SetCurrentClause(SQLEngine::AE_QS_WHERE);
    // The inner scope is linked to the outer one, so PEOPLE is within reach for a lookup that
    // climbs. The refusal below shows that a qualified star does not climb.
    AEQueryScope inner(&outer);
    inner.AddTableSymbol(store.Depts());
    inner.SetCurrentClause(SQLEngine::AE_QS_SELECT_LIST);
    // X is no table at all; the name does no harm because only the select list node is built.
    EXPECT_EQ("error InvalidColumnPrefix 42000: PEOPLE", BuildSelectListText(store, inner, "SELECT PEOPLE.* FROM X"));
    EXPECT_EQ("DEPTS.DEPT_ID#0\nDEPTS.TITLE#1\nDEPTS.BUDGET#2\n", BuildSelectListText(store, inner, "SELECT * FROM X"));
    // Checked after both builds, since a column taken from the outer query would have marked the
    // inner one as correlated.
    EXPECT_FALSE(inner.IsQueryCorrelated());
}

TEST(AESelectListBuilderTest, AStarWithoutTablesIsRefusedAsAMissingColumn)
{
    SelectListStore store;
    AEQueryScope scope(&store.Store().Engine());
    scope.SetCurrentClause(SQLEngine::AE_QS_SELECT_LIST);
    EXPECT_EQ("error ColumnNotFound 42S22: *", BuildSelectListText(store, scope, "SELECT *"));
    // The two forms fail differently without tables: a plain star is a missing column named *,
    // while T.* is an unknown prefix.
    EXPECT_EQ("error InvalidColumnPrefix 42000: T", BuildSelectListText(store, scope, "SELECT T.*"));
}

TEST(AESelectListBuilderTest, AStarsCatalogFollowsTheDataSourcesSupport)
{
    SelectListStore store(false);
    AEQueryScope scope(&store.Store().Engine());
    scope.AddTableSymbol(store.Depts());
    scope.SetCurrentClause(SQLEngine::AE_QS_SELECT_LIST);
    // A catalog in the qualifier is refused as unsupported. With catalogs on, a wrong catalog such
    // as OTHER.STORE.DEPTS gives InvalidColumnPrefix instead.
    EXPECT_EQ("error CatalogNotSupported HYC00:",
              BuildSelectListText(store, scope, "SELECT K.STORE.DEPTS.* FROM STORE.DEPTS"));
    EXPECT_EQ("DEPTS.DEPT_ID#0\nDEPTS.TITLE#1\nDEPTS.BUDGET#2\n",
              BuildSelectListText(store, scope, "SELECT STORE.DEPTS.* FROM STORE.DEPTS"));
}

TEST(AESelectListBuilderTest, DerivedColumnsKeepTheirOrderAndAliases)
{
    struct Case
    {
        const char* m_sql;
        const char* m_expected;
    };
    // An alias wraps the value in a rename node with the value as its operand, with or without the
    // word AS. An item without an alias stays bare.
    const Case kCases[] = {
        {"SELECT 1 AS one, 'x' FROM STORE.DEPTS",
         "AERename: one\n  AELiteral: 1; Unsigned Integer Literal\nAELiteral: x; Character String Literal\n"},
        {"SELECT DEPTS.*, 2 two FROM STORE.DEPTS",
         "DEPTS.DEPT_ID#0\nDEPTS.TITLE#1\nDEPTS.BUDGET#2\nAERename: two\n  AELiteral: 2; Unsigned Integer Literal\n"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        SelectListStore store;
        AEQueryScope scope(&store.Store().Engine());
        scope.AddTableSymbol(store.Depts());
        scope.SetCurrentClause(SQLEngine::AE_QS_SELECT_LIST);
        EXPECT_EQ(c.m_expected, BuildSelectListText(store, scope, c.m_sql));
    }
}

TEST(AESelectListBuilderTest, OtherItemsAreRefusedAsInvalidParseTrees)
{
    SelectListStore store;
    AEQueryScope scope(&store.Store().Engine());
    scope.AddTableSymbol(store.Depts());
    scope.SetCurrentClause(SQLEngine::AE_QS_SELECT_LIST);
    std::unique_ptr<SQLEngine::PSRootParseNode> root = store.Parse("SELECT TITLE FROM STORE.DEPTS WHERE 1 = 1");
    // The FROM list is a non-terminal whose items are neither stars nor derived columns.
    PSParseNode* fromList = FindValueBuilderTestNode(root->GetRootNode(), SQLEngine::PS_NT_TABLE_REFERENCE_LIST);
    ASSERT_NE(nullptr, fromList);
    // The same builder serves both calls below, so the second one also runs on a builder that has
    // just refused a list.
    AESelectListBuilder builder(&scope);
    // Build is called directly and not through BuildSelectListText, which would turn an error it
    // catches into text and hide the exception's type.
    EXPECT_THROW(builder.Build(fromList), SQLEngine::SEInvalidParseTreeException);
    PSParseNode* derived = FindValueBuilderTestNode(root->GetRootNode(), SQLEngine::PS_NT_DERIVED_COLUMN);
    ASSERT_NE(nullptr, derived);
    // A leaf is not a select list at all.
    EXPECT_THROW(builder.Build(derived->GetChild(1)), SQLEngine::SEInvalidParseTreeException);
}

// The output columns of the prepared statement ("NAME TYPE(size)", "; " between them), or the
// refusal's text.
std::string PrepareSelectListColumns(const std::string& in_sql, uint16_t in_identifierCase = SQL_IC_MIXED)
{
    AEBuildTest::AEBuildOptions options;
    options.m_identifierCase = in_identifierCase;
    AEBuildTest::AEBuildHarness harness(std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed",
                                        options);
    const std::string text = harness.Prepare(in_sql);
    // The columns follow the last such marker in the prepared text, so the search runs from the
    // end.
    const std::string::size_type columns = text.rfind("=> ");
    // A refusal, or a text without the marker, is returned whole so that a failed comparison shows
    // what really came back.
    if ((0 == text.find("error ")) || (std::string::npos == columns))
    {
        return text;
    }
    // Skips the three characters of the marker and drops the last character of the text. With the
    // marker at 10 in a text of 20, it takes 20 - 10 - 4 = 6 characters from position 13, leaving
    // out only the one at 19.
    return text.substr(columns + 3, text.size() - columns - 4);
}

TEST(AESelectListBuilderTest, PreparedSelectListsNameTheirColumns)
{
    struct Case
    {
        const char* m_sql;
        const char* m_expected;
    };
    // Generated names count the unnamed expressions, not the positions: DEPT_ID + 1 stands fifth
    // in its list but is EXPR_3. The error for a missing name does use the position, so the empty
    // alias on the second item reports 2. In a grouped query the first ungrouped column of the
    // star is the one reported: grouping by DEPT_ID alone names TITLE.
    const Case kCases[] = {
        {"SELECT * FROM DEPTS", "DEPT_ID INTEGER(10) NOT NULL; TITLE VARCHAR(30) NOT NULL; BUDGET DECIMAL(12)"},
        {"SELECT *, DEPTS.* FROM DEPTS",
         "DEPT_ID INTEGER(10) NOT NULL; TITLE VARCHAR(30) NOT NULL; BUDGET DECIMAL(12); "
         "DEPT_ID INTEGER(10) NOT NULL; TITLE VARCHAR(30) NOT NULL; BUDGET DECIMAL(12)"},
        {"SELECT D.*, E.TITLE FROM DEPTS D, DEPTS E", "DEPT_ID INTEGER(10) NOT NULL; TITLE VARCHAR(30) NOT NULL; BUDGET DECIMAL(12); TITLE VARCHAR(30) NOT NULL"},
        {"SELECT * FROM DEPTS AS D(A, B, C)", "A INTEGER(10) NOT NULL; B VARCHAR(30) NOT NULL; C DECIMAL(12)"},
        {"SELECT X.* FROM DEPTS D(A, B, C), (SELECT NAME, AGE FROM PEOPLE) X", "NAME VARCHAR(20); AGE SMALLINT(5)"},
        {"SELECT 1, TITLE, BUDGET * 2, 'x' AS Y, DEPT_ID + 1 FROM DEPTS",
         "EXPR_1 SMALLINT(5) UNSIGNED; TITLE VARCHAR(30) NOT NULL; EXPR_2 DECIMAL(38); Y WCHAR(1); EXPR_3 DOUBLE(15)"},
        {"SELECT TITLE AS \"the title\", TITLE AS T2 FROM DEPTS", "the title VARCHAR(30) NOT NULL; T2 VARCHAR(30) NOT NULL"},
        {"SELECT (SELECT 1), (SELECT MAX(AGE) FROM PEOPLE) FROM DEPTS", "EXPR_1 SMALLINT(5) UNSIGNED; EXPR_2 SMALLINT(5)"},
        // Without FROM there is no column for the star to stand for.
        {"SELECT *", "error ColumnNotFound 42S22: *"},
        {"SELECT D.* FROM DEPTS", "error InvalidColumnPrefix 42000: D"},
        // A star in a grouped query stands for columns that must each be grouped.
        {"SELECT * FROM DEPTS GROUP BY DEPT_ID, TITLE, BUDGET", "DEPT_ID INTEGER(10) NOT NULL; TITLE VARCHAR(30) NOT NULL; BUDGET DECIMAL(12)"},
        {"SELECT * FROM DEPTS GROUP BY DEPT_ID", "error NonGroupingColInSelList 42000: STORE.DEPTS.TITLE"},
        {"SELECT DEPTS.* FROM DEPTS GROUP BY DEPT_ID, TITLE", "error NonGroupingColInSelList 42000: STORE.DEPTS.BUDGET"},
        {"SELECT * FROM DEPTS GROUP BY 1", "error GroupByPositionNumberWithStar 42000:"},
        // A qualified star never reaches the enclosing query.
        {"SELECT TITLE FROM DEPTS WHERE EXISTS (SELECT DEPTS.* FROM PEOPLE)", "error InvalidColumnPrefix 42000: DEPTS"},
        // A zero-length delimited alias leaves its column without a name.
        {"SELECT 1 AS \"\" FROM DEPTS", "error NoColumnNameSpecified 42000: 1, "},
        {"SELECT TITLE, DEPT_ID `` FROM DEPTS", "error NoColumnNameSpecified 42000: 2, "},
        {"SELECT * FROM \"My Table\"", "a b INTEGER(10); SELECT VARCHAR(10); lower INTEGER(10)"},
        {"SELECT \"SELECT\", [a b] FROM \"My Table\" T", "SELECT VARCHAR(10); a b INTEGER(10)"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        EXPECT_EQ(c.m_expected, PrepareSelectListColumns(c.m_sql));
    }
}

TEST(AESelectListBuilderTest, AQualifiedStarMatchesItsTableAsTheConnectionComparesNames)
{
    struct Case
    {
        uint16_t m_identifierCase;
        const char* m_sql;
        const char* m_expected;
    };
    // The same statement with d and D is used in both modes. When case matters they are two
    // tables, and d.* takes the three columns of the first. When it does not, the names clash and
    // the statement is refused before any star counts.
    const Case kCases[] = {
        {SQL_IC_MIXED, "SELECT depts.* FROM DEPTS", "DEPT_ID INTEGER(10) NOT NULL; TITLE VARCHAR(30) NOT NULL; BUDGET DECIMAL(12)"},
        {SQL_IC_SENSITIVE, "SELECT depts.* FROM DEPTS", "error InvalidColumnPrefix 42000: depts"},
        {SQL_IC_SENSITIVE, "SELECT d.* FROM DEPTS D", "error InvalidColumnPrefix 42000: d"},
        {SQL_IC_SENSITIVE, "SELECT d.*, D.TITLE FROM DEPTS d, DEPTS D",
         "DEPT_ID INTEGER(10) NOT NULL; TITLE VARCHAR(30) NOT NULL; BUDGET DECIMAL(12); TITLE VARCHAR(30) NOT NULL"},
        {SQL_IC_MIXED, "SELECT d.*, D.TITLE FROM DEPTS d, DEPTS D", "error TableOrCorNameNotUnique 42000: D"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        EXPECT_EQ(c.m_expected, PrepareSelectListColumns(c.m_sql, c.m_identifierCase));
    }
}

// SELECT (SELECT (SELECT ... 1 ...)) FROM DEPTS with the given number of nested select lists.
std::string NestedSelectListSql(int in_depth)
{
    // A depth of 2 gives SELECT (SELECT (SELECT 1)) FROM DEPTS; a depth of 0 would leave SELECT 1
    // FROM DEPTS.
    std::string sql = "SELECT ";
    for (int i = 0; i < in_depth; ++i)
    {
        sql += "(SELECT ";
    }
    sql += "1";
    for (int i = 0; i < in_depth; ++i)
    {
        sql += ")";
    }
    return sql + " FROM DEPTS";
}

TEST(AESelectListBuilderTest, NestedSelectListsBuildOrAreRefusedOnASmallStack)
{
    struct Case
    {
        int m_depth;
        // Whether the parser takes the text; what it takes builds, or is refused as nested too
        // deeply when the stack runs short (as with the sanitizers' larger frames).
        bool m_parses;
    };
    // The parser's limit lies somewhere above 160 and at or below 170; the rows do not fix it more
    // closely.
    const Case kCases[] = {{1, true}, {50, true}, {160, true}, {170, false}, {400, false}};
    // One harness serves every depth, so a refused statement must leave it fit to prepare the
    // next.
    AEBuildTest::AEBuildHarness harness(std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed");
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_depth);
        std::string result;
        // The prepared text comes out through the captured result, because the helper's own return
        // value is a separate string that must be empty.
        EXPECT_EQ("", RunAlgebraOnSmallStack([&]() { result = harness.Prepare(NestedSelectListSql(c.m_depth)); }));
        if (c.m_parses)
        {
            // The message is cut to 200 characters, since the outline of many nested queries would
            // flood the test output.
            EXPECT_TRUE((0 == result.find("AEQuery\n")) || ("error StatementNestedTooDeeply 42000:" == result))
                << result.substr(0, 200);
        }
        else
        {
            // Only the start is compared, which leaves open what the parser reports after the
            // colon.
            EXPECT_EQ(0u, result.find("error ParsingFailure 42000:")) << result.substr(0, 200);
        }
    }
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
