/*
 * Turns column references from parsed SQL into columns of the tables in a query scope, and checks
 * which table and position each one binds to or which refusal it meets. Most tests fill a scope by
 * hand with opened tables and a current clause, then build the first reference found in a parsed
 * statement, so the scope and not the statement's FROM decides what is visible. The last test
 * prepares whole statements instead and picks the column and sub-query lines out of the tree dump.
 * Scopes hold plain pointers to tables owned by the store or a join, so those owners must outlive
 * the build.
 */
#include "AEBuilder/AEBuildHarness.h"
#include "AEBuilder/Value/AEValueBuilderFixture.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AEStoreTables.h"
#include "AETree/AETestPaths.h"
#include "SQLEngine/AEBuilder/AECurrentJoinGuard.h"
#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Value/AEColumnBuilder.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Relational/AEJoin.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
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

using SQLEngine::AEColumn;
using SQLEngine::AEColumnBuilder;
using SQLEngine::AEQueryScope;
using SQLEngine::AETable;
using SQLEngine::AEValueExpr;
using SQLEngine::PSParseNode;

// The seeded store with STORE.PEOPLE (ID, NAME, CITY, AGE, DEPT_ID) and STORE.DEPTS (DEPT_ID,
// TITLE, BUDGET) open, and the engine's context made by a first statement, as a prepare has it.
class ColumnBuilderStore : public AEValueBuilderStore
{
public:
    // The two switches become the property values handed to the base: "Y" or "N" for catalogs, and
    // "schema" or an empty text for schemas.
    explicit ColumnBuilderStore(uint16_t in_identifierCase = SQL_IC_UPPER, bool in_catalogs = true,
                                bool in_schemas = true)
        : AEValueBuilderStore(in_identifierCase, in_catalogs ? "Y" : "N", in_schemas ? "schema" : "")
    {
        // The tables are opened in the body because they come from the base class's store, which
        // is ready only once the base has been constructed.
        m_people = m_store.Open("STORE", "PEOPLE");
        m_depts = m_store.Open("STORE", "DEPTS");
    }

    // Lends the table without giving it up, so the pointer is good only while this store lives.
    AETable* People() { return m_people.Get(); }
    // Opens another table and hands it to the caller, unlike People and Depts, which keep theirs
    // here. A test needs this when a join is to take the table over.
    AutoPtr<AETable> Open(const char* in_schema, const char* in_table) { return m_store.Open(in_schema, in_table); }
    AETable* Depts() { return m_depts.Get(); }

private:
    AutoPtr<AETable> m_people;
    AutoPtr<AETable> m_depts;
};

// "TABLE.COLUMN#n outer" of a built column.
std::string DescribeBuiltColumn(AEValueExpr* in_value)
{
    // A function that returns a string cannot use the fatal ASSERT form, so the failure is
    // recorded here and the check after it returns before the null pointer is used.
    EXPECT_NE(nullptr, in_value);
    if (nullptr == in_value)
    {
        return "";
    }
    AEColumn* column = in_value->GetAsColumn();
    SQLEngine::AEQTableName table;
    // The table name is read from the relation the column is bound to, not from the written
    // reference, so it shows where the name really resolved.
    column->GetNamedRelationalExpr()->GetQTableName(table);
    // The number is the column's position in its table counted from 0: AGE, the fourth column of
    // PEOPLE, reads PEOPLE.AGE#3.
    std::string text = table.m_table.GetAsUTF8() + "." + NameOf(column->GetColumn()) + "#" +
                       std::to_string(column->GetColumnNum());
    // The mark appears when the column belongs to an enclosing query and not to the one being
    // built.
    if (column->IsOuterRef())
    {
        text += " outer";
    }
    return text;
}

// Builds the first column reference of the statement in the scope: the column's description,
// or the refusal's text.
std::string BuildFirstColumnReference(ColumnBuilderStore& io_store, AEQueryScope& io_scope, const std::string& in_sql)
{
    // The root owns the parse tree and the reference found next points into it, so it has to stay
    // alive until the build is done.
    std::unique_ptr<SQLEngine::PSRootParseNode> root = io_store.Parse(in_sql);
    // Only the first reference is taken, so a statement in the tables below needs just the one it
    // is about. Its FROM is never built, which is why some tests can name a table that does not
    // exist.
    PSParseNode* reference = FindValueBuilderTestNode(root->GetRootNode(), SQLEngine::PS_NT_COLUMN_REFERENCE);
    EXPECT_NE(nullptr, reference) << in_sql;
    try
    {
        AEColumnBuilder builder(&io_scope);
        // The built column is described while the shared pointer still holds it, so only the text
        // leaves the function.
        SharedPtr<AEValueExpr> built = builder.Build(reference);
        return DescribeBuiltColumn(built.Get());
    }
    catch (const Support::ErrorException& e)
    {
        // A refusal becomes text in the same result, so one expected string can stand for either
        // outcome. Exceptions of other types pass through and fail the test.
        return AlgebraErrorText(e);
    }
}

TEST(AEColumnBuilderTest, NamesOfOneToFourPartsResolveAmongTheQuerysTables)
{
    struct Case
    {
        const char* m_sql;
        const char* m_expected;
    };
    // PEOPLE and DEPTS share only DEPT_ID, so it alone needs a qualifier. A bare unknown name and
    // a qualified one are refused with different errors, and the latter repeats all the written
    // parts, as in K.STORE.PEOPLE.ID.
    const Case kCases[] = {
        {"SELECT ID FROM STORE.PEOPLE, STORE.DEPTS", "PEOPLE.ID#0"},
        {"SELECT TITLE FROM STORE.PEOPLE, STORE.DEPTS", "DEPTS.TITLE#1"},
        {"SELECT PEOPLE.DEPT_ID FROM STORE.PEOPLE, STORE.DEPTS", "PEOPLE.DEPT_ID#4"},
        {"SELECT DEPTS.DEPT_ID FROM STORE.PEOPLE, STORE.DEPTS", "DEPTS.DEPT_ID#0"},
        {"SELECT STORE.DEPTS.BUDGET FROM STORE.PEOPLE, STORE.DEPTS", "DEPTS.BUDGET#2"},
        {"SELECT \"STORE\".\"PEOPLE\".\"AGE\" FROM STORE.PEOPLE, STORE.DEPTS", "PEOPLE.AGE#3"},
        // Lower case names meet upper case ones: the connection's identifiers are not case-sensitive.
        {"SELECT name FROM STORE.PEOPLE, STORE.DEPTS", "PEOPLE.NAME#1"},
        {"SELECT people.city FROM STORE.PEOPLE, STORE.DEPTS", "PEOPLE.CITY#2"},
        // A name both tables have is ambiguous unless qualified.
        {"SELECT DEPT_ID FROM STORE.PEOPLE, STORE.DEPTS", "error NonUniqueColRef 42000: DEPT_ID"},
        {"SELECT NOSUCH FROM STORE.PEOPLE, STORE.DEPTS", "error ColumnNotFound 42S22: NOSUCH"},
        {"SELECT PEOPLE.NOSUCH FROM STORE.PEOPLE, STORE.DEPTS",
         "error MultiPartColNameNotBound 42S22: PEOPLE.NOSUCH"},
        {"SELECT PEOPLE.TITLE FROM STORE.PEOPLE, STORE.DEPTS",
         "error MultiPartColNameNotBound 42S22: PEOPLE.TITLE"},
        {"SELECT Z.ID FROM STORE.PEOPLE, STORE.DEPTS", "error MultiPartColNameNotBound 42S22: Z.ID"},
        {"SELECT SALES.PEOPLE.ID FROM STORE.PEOPLE, STORE.DEPTS",
         "error MultiPartColNameNotBound 42S22: SALES.PEOPLE.ID"},
        {"SELECT K.STORE.PEOPLE.ID FROM STORE.PEOPLE, STORE.DEPTS",
         "error MultiPartColNameNotBound 42S22: K.STORE.PEOPLE.ID"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        // The store and scope are new for each case, so no earlier reference can influence how
        // this one resolves.
        ColumnBuilderStore store;
        AEQueryScope scope(&store.Store().Engine());
        // Both tables go in before anything is built, because the builder can find only what the
        // scope already lists.
        scope.AddTableSymbol(store.People());
        scope.AddTableSymbol(store.Depts());
        scope.SetCurrentClause(SQLEngine::AE_QS_SELECT_LIST);
        EXPECT_EQ(c.m_expected, BuildFirstColumnReference(store, scope, c.m_sql));
    }
}

TEST(AEColumnBuilderTest, CaseSensitiveIdentifiersMatchOnlyAsWritten)
{
    struct Case
    {
        const char* m_sql;
        const char* m_expected;
    };
    // The rule covers the qualifier as well as the column: people.NAME fails although NAME itself
    // is spelled as stored. The quoted form matches because its letters are the stored ones.
    const Case kCases[] = {
        {"SELECT NAME FROM STORE.PEOPLE", "PEOPLE.NAME#1"},
        {"SELECT name FROM STORE.PEOPLE", "error ColumnNotFound 42S22: name"},
        {"SELECT \"NAME\" FROM STORE.PEOPLE", "PEOPLE.NAME#1"},
        {"SELECT people.NAME FROM STORE.PEOPLE", "error MultiPartColNameNotBound 42S22: people.NAME"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        // The case rule belongs to the store's connection, so it is chosen here and not on the
        // scope or the builder.
        ColumnBuilderStore store(SQL_IC_SENSITIVE);
        AEQueryScope scope(&store.Store().Engine());
        scope.AddTableSymbol(store.People());
        scope.SetCurrentClause(SQLEngine::AE_QS_WHERE);
        EXPECT_EQ(c.m_expected, BuildFirstColumnReference(store, scope, c.m_sql));
    }
}

TEST(AEColumnBuilderTest, CatalogAndSchemaPartsFollowTheDataSourcesSupport)
{
    struct Case
    {
        // These two say what the data source claims to support, which decides how the leading
        // parts of a name are read.
        bool m_catalogs;
        bool m_schemas;
        const char* m_sql;
        const char* m_expected;
    };
    // The third row is the counterpart to the second: the same statement resolves once schemas are
    // supported. In the last row the refusal shows an empty schema between two dots, since STORE
    // was moved to the catalog place.
    const Case kCases[] = {
        {false, true, "SELECT K.STORE.PEOPLE.ID FROM STORE.PEOPLE", "error CatalogNotSupported HYC00:"},
        {false, false, "SELECT STORE.PEOPLE.ID FROM STORE.PEOPLE", "error SchemaNotSupported HYC00:"},
        {false, true, "SELECT STORE.PEOPLE.ID FROM STORE.PEOPLE", "PEOPLE.ID#0"},
        // Without schemas a lone schema part is taken as the catalog, which the table lacks.
        {true, false, "SELECT STORE.PEOPLE.ID FROM STORE.PEOPLE",
         "error MultiPartColNameNotBound 42S22: STORE..PEOPLE.ID"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        ColumnBuilderStore store(SQL_IC_UPPER, c.m_catalogs, c.m_schemas);
        AEQueryScope scope(&store.Store().Engine());
        scope.AddTableSymbol(store.People());
        scope.SetCurrentClause(SQLEngine::AE_QS_WHERE);
        EXPECT_EQ(c.m_expected, BuildFirstColumnReference(store, scope, c.m_sql));
    }
}

TEST(AEColumnBuilderTest, ANameNotInTheQueryIsAnOuterReferenceToTheEnclosingOne)
{
    struct Case
    {
        const char* m_sql;
        const char* m_expected;
        // Whether building the reference should mark the inner query as correlated. Only a name
        // found in the outer query does so; a refused one leaves the mark unset.
        bool m_correlated;
    };
    const Case kCases[] = {
        {"SELECT TITLE FROM STORE.DEPTS", "DEPTS.TITLE#1", false},
        {"SELECT NAME FROM STORE.DEPTS", "PEOPLE.NAME#1 outer", true},
        {"SELECT PEOPLE.AGE FROM STORE.DEPTS", "PEOPLE.AGE#3 outer", true},
        // The inner table's own column wins over the outer one of the same name.
        {"SELECT DEPT_ID FROM STORE.DEPTS", "DEPTS.DEPT_ID#0", false},
        // A qualifier that names an inner table binds there, even when the outer query has the column.
        {"SELECT DEPTS.NAME FROM STORE.DEPTS", "error MultiPartColNameNotBound 42S22: DEPTS.NAME", false},
        {"SELECT NOSUCH FROM STORE.DEPTS", "error ColumnNotFound 42S22: NOSUCH", false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        ColumnBuilderStore store;
        // The outer scope is declared first because the inner one is made from a pointer to it and
        // searches it for names it cannot find itself.
        AEQueryScope outer(&store.Store().Engine());
        outer.AddTableSymbol(store.People());
        outer.SetCurrentClause(SQLEngine::AE_QS_WHERE);
        AEQueryScope inner(&outer);
        inner.AddTableSymbol(store.Depts());
        inner.SetCurrentClause(SQLEngine::AE_QS_WHERE);
        // The correlation checks below must follow this call, since resolving the reference is
        // what sets the mark.
        EXPECT_EQ(c.m_expected, BuildFirstColumnReference(store, inner, c.m_sql));
        EXPECT_EQ(c.m_correlated, inner.IsQueryCorrelated());
        // The mark belongs to the query that reaches outwards. The query reached into stays
        // uncorrelated, because its own column is local to it.
        EXPECT_FALSE(outer.IsQueryCorrelated());
    }
}

TEST(AEColumnBuilderTest, ASubQueryInGroupByCannotReferToTheGroupingQuery)
{
    ColumnBuilderStore store;
    AEQueryScope outer(&store.Store().Engine());
    outer.AddTableSymbol(store.People());
    // The clause of the outer scope is what matters here. With WHERE in its place, as in the test
    // above, the same reference to NAME is accepted.
    outer.SetCurrentClause(SQLEngine::AE_QS_GROUP_BY);
    AEQueryScope inner(&outer);
    inner.AddTableSymbol(store.Depts());
    inner.SetCurrentClause(SQLEngine::AE_QS_WHERE);
    // A name of the sub-query's own table still resolves, so the refusal that follows comes from
    // reaching outwards and not from the sub-query as such.
    EXPECT_EQ("DEPTS.TITLE#1", BuildFirstColumnReference(store, inner, "SELECT TITLE FROM STORE.DEPTS"));
    EXPECT_EQ("error AggrFnAndSubQueryInGroupBy 42000:",
              BuildFirstColumnReference(store, inner, "SELECT NAME FROM STORE.DEPTS"));
}

TEST(AEColumnBuilderTest, AnOnConditionSeesOnlyItsOwnJoinAndItsSharedNamesAreAmbiguous)
{
    struct Case
    {
        const char* m_sql;
        const char* m_expected;
    };
    // The join covers PEOPLE and DEPTS only. S is in the scope too, so the last two rows would
    // resolve if the search were not limited to the join.
    const Case kCases[] = {
        {"SELECT ID FROM X", "PEOPLE.ID#0"},
        {"SELECT TITLE FROM X", "DEPTS.TITLE#1"},
        {"SELECT DEPTS.DEPT_ID FROM X", "DEPTS.DEPT_ID#0"},
        {"SELECT PEOPLE.DEPT_ID FROM X", "PEOPLE.DEPT_ID#4"},
        // Both operands have it: not silently the left one's, which would compare it with itself.
        {"SELECT DEPT_ID FROM X", "error NonUniqueColRef 42000: DEPT_ID"},
        // Another FROM item of the same query is not visible inside this join's ON.
        {"SELECT S.AMOUNT FROM X", "error MultiPartColNameNotBound 42S22: S.AMOUNT"},
        {"SELECT AMOUNT FROM X", "error ColumnNotFound 42S22: AMOUNT"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        ColumnBuilderStore store;
        AutoPtr<AETable> sales = store.Open("SALES", "PEOPLE");
        // The correlation name sets this table apart from the other one called PEOPLE, so it can
        // be addressed as S alone.
        sales->SetCorName(varav_wstring("S"));
        AutoPtr<AETable> left = store.Open("STORE", "PEOPLE");
        AutoPtr<AETable> right = store.Open("STORE", "DEPTS");
        AEQueryScope scope(&store.Store().Engine());
        // The tables are listed before the join takes them, because the local pointers give them
        // up when they are detached. The scope's plain pointers stay good, as the join then keeps
        // the tables alive.
        scope.AddTableSymbol(sales.Get());
        scope.AddTableSymbol(left.Get());
        scope.AddTableSymbol(right.Get());
        SQLEngine::AEJoin join(SQLEngine::AE_INNER_JOIN, AutoPtr<SQLEngine::AERelationalExpr>(left.Detach()),
                               AutoPtr<SQLEngine::AERelationalExpr>(right.Detach()));
        scope.SetCurrentClause(SQLEngine::AE_QS_FROM);
        // The guard makes this join the scope's current one for the rest of the block. It is
        // declared after the scope and the join, so it is gone before either of them.
        SQLEngine::AECurrentJoinGuard guard(&scope, &join);
        EXPECT_EQ(c.m_expected, BuildFirstColumnReference(store, scope, c.m_sql));
    }
}

TEST(AEColumnBuilderTest, ABareIdentifierIsAnUnqualifiedColumnName)
{
    ColumnBuilderStore store;
    AEQueryScope scope(&store.Store().Engine());
    scope.AddTableSymbol(store.People());
    scope.SetCurrentClause(SQLEngine::AE_QS_WHERE);
    // The column to be set is a plain identifier in the parse tree and not a column reference
    // node, so the builder has to accept that kind of leaf too.
    std::unique_ptr<SQLEngine::PSRootParseNode> root = store.Parse("UPDATE STORE.PEOPLE SET city = 'Oslo'");
    // The node is looked up by its spelling in the statement. The lower case city then resolves to
    // the stored CITY at position 2, as an ordinary reference would.
    PSParseNode* target = SQLEngine::AEUtils::FindNextParseNodeOfType(root->GetRootNode(), SQLEngine::PS_DT_IDENTIFIER,
                                                                      varav_wstring("city"));
    ASSERT_NE(nullptr, target);
    AEColumnBuilder builder(&scope);
    EXPECT_EQ("PEOPLE.CITY#2", DescribeBuiltColumn(builder.Build(target).Get()));

    std::unique_ptr<SQLEngine::PSRootParseNode> other = store.Parse("UPDATE STORE.PEOPLE SET nosuch = 1");
    PSParseNode* missing = SQLEngine::AEUtils::FindNextParseNodeOfType(other->GetRootNode(), SQLEngine::PS_DT_IDENTIFIER,
                                                                       varav_wstring("nosuch"));
    ASSERT_NE(nullptr, missing);
    // The same builder is used again after a success, so a name built earlier must not affect the
    // next one.
    CaughtAlgebraError caught = CatchAlgebraError([&]() { builder.Build(missing); });
    EXPECT_EQ("ColumnNotFound", caught.m_key);
    // The message gives the name as the statement spells it, not folded to upper case.
    EXPECT_EQ(std::vector<std::string>{"nosuch"}, caught.m_params);
}

TEST(AEColumnBuilderTest, TheWrittenNameIsReadWithoutResolvingIt)
{
    struct Case
    {
        bool m_catalogs;
        bool m_schemas;
        const char* m_sql;
        // catalog|schema|table|column after the read, starting from "|S0|T0|X0", or the refusal.
        const char* m_expected;
    };
    // A part that is not written keeps its starting value: NOSUCH alone replaces X0 and leaves S0
    // and T0, and Z.NOSUCH replaces T0 as well. Without schemas, S.Z.C puts S in the catalog place
    // and empties the schema, giving S||Z|C.
    const Case kCases[] = {
        {true, true, "SELECT NOSUCH FROM Q", "|S0|T0|NOSUCH"},
        {true, true, "SELECT Z.NOSUCH FROM Q", "|S0|Z|NOSUCH"},
        {true, true, "SELECT K.S.Z.\"a b\" FROM Q", "K|S|Z|a b"},
        {true, false, "SELECT S.Z.C FROM Q", "S||Z|C"},
        {false, true, "SELECT K.S.Z.C FROM Q", "error CatalogNotSupported HYC00:"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        ColumnBuilderStore store(SQL_IC_UPPER, c.m_catalogs, c.m_schemas);
        std::unique_ptr<SQLEngine::PSRootParseNode> root = store.Parse(c.m_sql);
        PSParseNode* reference = FindValueBuilderTestNode(root->GetRootNode(), SQLEngine::PS_NT_COLUMN_REFERENCE);
        ASSERT_NE(nullptr, reference);
        // Every part but the catalog starts with a value of its own, so the result shows which
        // parts the read has overwritten and which it has left.
        SQLEngine::AEQColumnName name(
            SQLEngine::AEQTableName(varav_wstring(""), varav_wstring("S0"), varav_wstring("T0")), varav_wstring("X0"));
        std::string text;
        try
        {
            // The call gets the engine's context but no scope, so it has no tables to look in.
            // That is why names such as NOSUCH and Z are read without a refusal.
            AEColumnBuilder::GetQualifiedColumnName(store.Store().Engine().GetContext().Get(), reference, name);
        }
        catch (const Support::ErrorException& e)
        {
            text = AlgebraErrorText(e);
        }
        // An empty text means nothing was thrown, so the name is written out. Otherwise the text
        // already holds the refusal.
        if (text.empty())
        {
            text = name.m_qTableName.m_catalog.GetAsUTF8() + "|" + name.m_qTableName.m_schema.GetAsUTF8() + "|" +
                   name.m_qTableName.m_table.GetAsUTF8() + "|" + name.m_column.GetAsUTF8();
        }
        else
        {
            // A refused name is left as it was.
            EXPECT_EQ("|S0|T0|X0", name.m_qTableName.m_catalog.GetAsUTF8() + "|" +
                                         name.m_qTableName.m_schema.GetAsUTF8() + "|" +
                                         name.m_qTableName.m_table.GetAsUTF8() + "|" + name.m_column.GetAsUTF8());
        }
        EXPECT_EQ(c.m_expected, text);
    }
}

TEST(AEColumnBuilderTest, OtherNodesAreRefusedAsInvalidParseTrees)
{
    ColumnBuilderStore store;
    AEQueryScope scope(&store.Store().Engine());
    scope.AddTableSymbol(store.People());
    scope.SetCurrentClause(SQLEngine::AE_QS_WHERE);
    std::unique_ptr<SQLEngine::PSRootParseNode> root = store.Parse("SELECT ID + 1, 'x' FROM STORE.PEOPLE");
    // A select list contains a column reference but is not one itself. The builder must judge the
    // node it is given and not search below it.
    PSParseNode* selectList = FindValueBuilderTestNode(root->GetRootNode(), SQLEngine::PS_NT_SELECT_LIST);
    ASSERT_NE(nullptr, selectList);
    PSParseNode* literal = SQLEngine::AEUtils::FindNextParseNodeOfType(root->GetRootNode(), SQLEngine::PS_DT_LITERAL,
                                                                       varav_wstring());
    AEColumnBuilder builder(&scope);
    EXPECT_THROW(builder.Build(selectList), SQLEngine::SEInvalidParseTreeException);
    if (nullptr != literal)
    {
        EXPECT_THROW(builder.Build(literal), SQLEngine::SEInvalidParseTreeException);
    }
    // A missing node is reported as an invalid argument, which keeps a caller's mistake apart from
    // a tree of the wrong shape.
    EXPECT_THROW(builder.Build(nullptr), SQLEngine::SEInvalidArgumentException);
}

// The prepared statement's tree dump, or the refusal's text.
std::string PrepareColumnReferences(const std::string& in_sql, uint16_t in_identifierCase = SQL_IC_MIXED,
                                    bool in_catalogs = false)
{
    AEBuildTest::AEBuildOptions options;
    // The options are filled in before the harness is made from them, since the connection's case
    // rule and catalog support must be settled before the statement is prepared.
    options.m_identifierCase = in_identifierCase;
    options.m_catalogs = in_catalogs;
    AEBuildTest::AEBuildHarness harness(std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed",
                                        options);
    const std::string text = harness.Prepare(in_sql);
    // A refusal is returned whole, so a test can compare its key, state and parameters.
    if (0 == text.find("error "))
    {
        return text;
    }
    // The column references and sub-queries of the tree, in order, one a line.
    std::string columns;
    // Goes through the dump line by line, with start at the beginning of the line to be read.
    std::string::size_type start = 0;
    while (start < text.size())
    {
        std::string::size_type end = text.find('\n', start);
        // The last line may lack a newline; it then runs to the end of the text.
        end = (std::string::npos == end) ? text.size() : end;
        const std::string line = text.substr(start, end - start);
        const std::string::size_type first = line.find_first_not_of(' ');
        // The lengths 9 and 10 are those of the two texts compared. Matching at the first
        // character that is not a space means that a table, literal or "=> " line is not picked
        // up.
        if ((std::string::npos != first) &&
            ((0 == line.compare(first, 9, "AEColumn:")) || (0 == line.compare(first, 10, "AESubQuery"))))
        {
            // The indentation is dropped, so the expected texts do not depend on how deep a node
            // sits, while marks such as {outer} and {correlated} at the end of the line are kept.
            columns += line.substr(first) + "\n";
        }
        // Steps over the newline. After a last line without one, start passes the size and the
        // loop ends.
        start = end + 1;
    }
    return columns;
}

TEST(AEColumnBuilderTest, PreparedStatementsResolveOrRefuseTheirColumnReferences)
{
    struct Case
    {
        // Together with the catalog switch, this sets up the connection for the one statement of
        // the row.
        uint16_t m_identifierCase;
        bool m_catalogs;
        const char* m_sql;
        const char* m_expected;
    };
    // The lines come in tree order, and a projection holds its input before its value list, so
    // columns of WHERE precede those of SELECT. In the doubly nested EXISTS, P.NAME is therefore
    // last. Both sub-queries there are correlated, as the inner one reaches P through the middle
    // one.
    const Case kCases[] = {
        {SQL_IC_MIXED, false, "SELECT nosuch FROM PEOPLE", "error ColumnNotFound 42S22: nosuch"},
        {SQL_IC_MIXED, false, "SELECT PEOPLE.nosuch FROM PEOPLE", "error MultiPartColNameNotBound 42S22: PEOPLE.nosuch"},
        {SQL_IC_MIXED, false, "SELECT z.ID FROM PEOPLE", "error MultiPartColNameNotBound 42S22: z.ID"},
        {SQL_IC_MIXED, false, "SELECT DEPT_ID FROM PEOPLE, DEPTS", "error NonUniqueColRef 42000: DEPT_ID"},
        {SQL_IC_MIXED, false, "SELECT P.DEPT_ID FROM PEOPLE P, DEPTS", "AEColumn: \"P\".\"DEPT_ID\"\n"},
        {SQL_IC_MIXED, false, "SELECT PEOPLE.ID FROM PEOPLE P", "error MultiPartColNameNotBound 42S22: PEOPLE.ID"},
        {SQL_IC_MIXED, false, "SELECT K.STORE.PEOPLE.ID FROM PEOPLE", "error CatalogNotSupported HYC00:"},
        {SQL_IC_MIXED, true, "SELECT K.STORE.PEOPLE.ID FROM PEOPLE",
         "error MultiPartColNameNotBound 42S22: K.STORE.PEOPLE.ID"},
        // One table name in two schemas: the exposed names collide unless one is renamed.
        {SQL_IC_MIXED, false, "SELECT STORE.PEOPLE.ID FROM STORE.PEOPLE, SALES.PEOPLE",
         "error TableOrCorNameNotUnique 42000: PEOPLE"},
        {SQL_IC_MIXED, false, "SELECT STORE.PEOPLE.ID, S.AMOUNT FROM STORE.PEOPLE, SALES.PEOPLE S",
         "AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\nAEColumn: \"S\".\"AMOUNT\"\n"},
        {SQL_IC_MIXED, false, "SELECT SALES.PEOPLE.PERSON_ID FROM STORE.PEOPLE P, SALES.PEOPLE",
         "AEColumn: \"SALES\".\"PEOPLE\".\"PERSON_ID\"\n"},
        {SQL_IC_MIXED, false, "SELECT STORE.PEOPLE.ID FROM STORE.PEOPLE P, SALES.PEOPLE",
         "error MultiPartColNameNotBound 42S22: STORE.PEOPLE.ID"},
        // A name is a message parameter, never part of a format.
        {SQL_IC_MIXED, false, "SELECT \"%s%n%1%\" FROM PEOPLE", "error ColumnNotFound 42S22: %s%n%1%"},
        // A zero-length delimited name names no column.
        {SQL_IC_MIXED, false, "SELECT \"\" FROM PEOPLE", "error ColumnNotFound 42S22: \"\""},
        {SQL_IC_MIXED, false, "SELECT PEOPLE.\"\" FROM PEOPLE", "error MultiPartColNameNotBound 42S22: PEOPLE.\"\""},
        {SQL_IC_MIXED, false, "SELECT 1 FROM PEOPLE WHERE [] = 1", "error ColumnNotFound 42S22: \"\""},
        {SQL_IC_MIXED, false, "SELECT id, people.name FROM PEOPLE",
         "AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\nAEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"},
        {SQL_IC_SENSITIVE, false, "SELECT id FROM PEOPLE", "error ColumnNotFound 42S22: id"},
        {SQL_IC_SENSITIVE, false, "SELECT ID FROM PEOPLE p WHERE P.ID = 1", "error MultiPartColNameNotBound 42S22: P.ID"},
        {SQL_IC_MIXED, false,
         "SELECT NAME FROM PEOPLE P WHERE EXISTS (SELECT 1 FROM DEPTS D WHERE EXISTS "
         "(SELECT 1 FROM SALES.PEOPLE S WHERE S.PERSON_ID = P.ID AND D.DEPT_ID = P.DEPT_ID))",
         "AESubQuery {correlated}\nAESubQuery {correlated}\nAEColumn: \"S\".\"PERSON_ID\"\nAEColumn: \"P\".\"ID\" {outer}\n"
         "AEColumn: \"D\".\"DEPT_ID\" {outer}\nAEColumn: \"P\".\"DEPT_ID\" {outer}\nAEColumn: \"P\".\"NAME\"\n"},
        {SQL_IC_MIXED, false, "SELECT NAME FROM PEOPLE WHERE EXISTS (SELECT 1 FROM DEPTS WHERE TITLE = NAME)",
         "AESubQuery {correlated}\nAEColumn: \"STORE\".\"DEPTS\".\"TITLE\"\nAEColumn: \"STORE\".\"PEOPLE\".\"NAME\" {outer}\n"
         "AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"},
        {SQL_IC_MIXED, false, "SELECT NAME FROM PEOPLE WHERE EXISTS (SELECT 1 FROM DEPTS WHERE DEPTS.NAME = 'x')",
         "error MultiPartColNameNotBound 42S22: DEPTS.NAME"},
        {SQL_IC_MIXED, false, "SELECT CITY FROM PEOPLE GROUP BY (SELECT MAX(TITLE) FROM DEPTS WHERE TITLE = CITY)",
         "error AggrFnAndSubQueryInGroupBy 42000:"},
        {SQL_IC_MIXED, false, "SELECT P.NAME FROM PEOPLE P JOIN DEPTS D ON DEPT_ID = DEPT_ID", "error NonUniqueColRef 42000: DEPT_ID"},
        {SQL_IC_MIXED, false, "SELECT P.NAME FROM PEOPLE P JOIN DEPTS D ON S.AMOUNT = 1, SALES.PEOPLE S",
         "error MultiPartColNameNotBound 42S22: S.AMOUNT"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        // Each row makes its own harness inside the helper, so statements under different
        // identifier rules do not meet.
        EXPECT_EQ(c.m_expected, PrepareColumnReferences(c.m_sql, c.m_identifierCase, c.m_catalogs));
    }
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
