/*
 * Checks how a query scope turns the names in a SQL statement into columns of concrete tables, and
 * how it gathers grouping expressions, aggregates and the sort specification while a statement is
 * built. A typical test opens tables from a seeded store, registers them with a scope or hangs
 * them under a join, sets the clause being built and compares a short text with the expected one.
 * The clause matters because a new scope starts in FROM, where its own tables stay hidden unless a
 * join is current. Scopes are handed plain pointers to tables and parent scopes, so whatever they
 * point to must outlive their use. The last test sends whole statements through a build harness
 * instead.
 */
#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AEStoreFixture.h"
#include "AETree/AEStoreTables.h"
#include "AETree/AETestPaths.h"

#include "SQLEngine/AEBuilder/AECurrentJoinGuard.h"
#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Relational/AEJoin.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEAggrFunction.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"
#include "SQLEngine/DSIExt/SELogicErrorException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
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

using SQLEngine::AEColumnInfo;
using SQLEngine::AEQColumnName;
using SQLEngine::AEQTableName;
using SQLEngine::AEQueryScope;
using SQLEngine::AETable;
using SQLEngine::AEValueExpr;

// The seeded store's engine with a statement prepared, so that scopes can read the connection's
// identifier case and the engine's properties through its context.
class ScopeTestStore
{
public:
    // The default 4 gives case-insensitive names and 3 gives case-sensitive ones, as the tests
    // below show. The settings go straight to the store engine's constructor, so a test has to
    // choose them before it creates the store.
    explicit ScopeTestStore(uint16_t in_identifierCase = 4,
                            const std::map<std::string, std::string>& in_settings = {})
        : m_store(std::string(AETestSourceDir()) + AE_STORE_SEED, in_settings)
    {
        // The cast is unchecked and relies on the store's statement belonging to a
        // FakeEngineConnection. The case is set before the statement is prepared and before a
        // scope can be made on this engine, so neither can pick up an earlier value.
        static_cast<FakeEngineConnection*>(m_store.Statement().GetParentConnection())
            ->SetUInt16(DSI::DSI_CONN_IDENTIFIER_CASE, in_identifierCase);
        // A refused preparation is swallowed because no test looks at this statement's result.
        // Exceptions that are not an ErrorException still leave the constructor and fail the test.
        try
        {
            m_store.Engine().PrepareQuery(varav_wstring("SELECT ID FROM STORE.PEOPLE"));
        }
        catch (const Support::ErrorException&)
        {
            // Only the context is wanted here.
        }
    }

    // The engine stays owned by the store. Tests declare the store ahead of their tables and
    // scopes, so that it is destroyed after them.
    SQLEngine::DSIExtSqlDataEngine* Engine() { return &m_store.Engine(); }

    // The store's table, owned by the test.
    AutoPtr<AETable> Table(const char* in_schema, const char* in_name)
    {
        return m_store.Open(in_schema, in_name);
    }

private:
    AEStoreTest::StoreEngine m_store;
};

// "TABLE.column#n" for a resolved column, with " outer" when it was found in an enclosing scope.
std::string ScopeTestResolved(const AEColumnInfo& in_info)
{
    // Needs a filled-in AEColumnInfo, since m_namedRelationalExpr is dereferenced without a check.
    // The number is the zero-based position of the column, so AGE, the fourth column of PEOPLE,
    // gives "PEOPLE#3".
    varav_wstring table;
    in_info.m_namedRelationalExpr->GetTableName(table);
    return table.GetAsUTF8() + "#" + std::to_string(in_info.m_columnNum) +
           (in_info.m_isOuterReference ? " outer" : "");
}

// The resolution of the name as ScopeTestResolved gives it, or the refusal as AlgebraErrorText.
std::string ScopeTestResolve(AEQueryScope& in_scope, const AEQColumnName& in_name)
{
    // Each lookup gets a fresh AEColumnInfo, so a table or outer flag left by an earlier name
    // cannot leak into this result. Success and refusal both come back as text, which lets a case
    // table hold either in one field.
    try
    {
        AEColumnInfo info;
        in_scope.ResolveColumn(in_name, info);
        return ScopeTestResolved(info);
    }
    catch (const Support::ErrorException& e)
    {
        return AlgebraErrorText(e);
    }
}

// The refusal of the call as AlgebraErrorText gives it; empty when nothing is thrown.
std::string ScopeTestRefusal(const std::function<void()>& in_call)
{
    // The call is passed as a function so that its refusal can be compared as a value. When a
    // refusal is expected, a call that throws nothing fails the comparison without a separate
    // check.
    try
    {
        in_call();
    }
    catch (const Support::ErrorException& e)
    {
        return AlgebraErrorText(e);
    }
    return "";
}

// The first three strings form the table qualifier and the last is the column. They share one
// type, so the compiler does not notice two of them being swapped.
AEQColumnName ScopeTestName(const char* in_catalog, const char* in_schema, const char* in_table,
                            const char* in_column)
{
    return AEQColumnName(
        AEQTableName(varav_wstring(in_catalog), varav_wstring(in_schema), varav_wstring(in_table)),
        varav_wstring(in_column));
}

// A reference to the table's column of that name.
SharedPtr<AEValueExpr> ScopeTestColumn(AETable* in_table, const char* in_name)
{
    uint16_t column = 0;
    // EXPECT and not ASSERT, because a fatal gtest assertion can only be used in a function
    // returning void. A failed lookup is recorded as a test failure, yet the function still
    // returns a reference.
    EXPECT_TRUE(in_table->FindColumn(varav_wstring(in_name), column, true)) << in_name;
    // Each call creates a new node over the same table, so asking twice for "AGE" gives two
    // separate but equal expressions. The grouping and aggregate tests depend on this to show that
    // a scope matches by content and not by pointer.
    return SharedPtr<AEValueExpr>(new SQLEngine::AEColumn(in_table, column));
}

// One name to look up, split into its parts, and the text ScopeTestResolve should return for it:
// "TABLE#n" on success or a text starting with "error" on refusal.
struct ScopeTestNameCase
{
    const char* m_catalog;
    const char* m_schema;
    const char* m_table;
    const char* m_column;
    const char* m_expected;
};

// Covers lookup in a single scope holding two tables. Both have DEPT_ID, at position 4 in PEOPLE
// and 0 in DEPTS, so the bare name is ambiguous while a table qualifier settles it.
TEST(AEQueryScopeTest, AColumnResolvesAmongTheFromTablesOfItsScope)
{
    // The kind of refusal depends on how the name was written. A bare unknown name gives
    // ColumnNotFound, while an unmatched name with a catalog, schema or table part gives
    // MultiPartColNameNotBound, and the message repeats the name as written. A schema or catalog
    // without a table never matches, even though ID exists.
    const ScopeTestNameCase kCases[] = {
        {"", "", "", "ID", "PEOPLE#0"},
        {"", "", "", "TITLE", "DEPTS#1"},
        {"", "", "", "id", "PEOPLE#0"},
        {"", "", "PEOPLE", "DEPT_ID", "PEOPLE#4"},
        {"", "", "depts", "DEPT_ID", "DEPTS#0"},
        {"", "STORE", "DEPTS", "BUDGET", "DEPTS#2"},
        {"", "", "", "DEPT_ID", "error NonUniqueColRef 42000: DEPT_ID"},
        {"", "", "", "NOSUCH", "error ColumnNotFound 42S22: NOSUCH"},
        {"", "", "DEPTS", "NOSUCH", "error MultiPartColNameNotBound 42S22: DEPTS.NOSUCH"},
        {"", "", "DEPTS", "AGE", "error MultiPartColNameNotBound 42S22: DEPTS.AGE"},
        {"", "", "Z", "ID", "error MultiPartColNameNotBound 42S22: Z.ID"},
        {"", "SALES", "PEOPLE", "ID", "error MultiPartColNameNotBound 42S22: SALES.PEOPLE.ID"},
        {"", "STORE", "", "ID", "error MultiPartColNameNotBound 42S22: STORE..ID"},
        {"main", "", "", "ID", "error MultiPartColNameNotBound 42S22: main...ID"},
    };
    ScopeTestStore store;
    AutoPtr<AETable> people = store.Table("STORE", "PEOPLE");
    AutoPtr<AETable> depts = store.Table("STORE", "DEPTS");
    AEQueryScope scope(store.Engine());
    scope.AddTableSymbol(people.Get());
    scope.AddTableSymbol(depts.Get());
    // The scope has to leave FROM before the lookups. In FROM without a current join its own
    // tables are not searched, and a name such as ID would be refused.
    scope.SetCurrentClause(SQLEngine::AE_QS_WHERE);
    for (const ScopeTestNameCase& c : kCases)
    {
        SCOPED_TRACE(std::string(c.m_table) + "." + c.m_column);
        EXPECT_EQ(c.m_expected,
                  ScopeTestResolve(scope, ScopeTestName(c.m_catalog, c.m_schema, c.m_table, c.m_column)));
    }
    // There is no enclosing scope here, and neither the successful lookups nor the refused ones
    // may mark the query as correlated.
    EXPECT_FALSE(scope.IsQueryCorrelated());
}

// Runs the same lookups under different identifier cases. Under 3, "id" no longer finds ID, and
// "people" as a qualifier no longer matches PEOPLE even when the column itself is spelled exactly.
// Cases 1 and 4 both ignore letter case.
TEST(AEQueryScopeTest, IdentifierCaseThreeMakesNamesCaseSensitive)
{
    struct Case
    {
        uint16_t m_identifierCase;
        const char* m_table;
        const char* m_column;
        const char* m_expected;
    };
    const Case kCases[] = {
        {4, "", "id", "PEOPLE#0"},
        {4, "people", "Id", "PEOPLE#0"},
        {3, "", "ID", "PEOPLE#0"},
        {3, "", "id", "error ColumnNotFound 42S22: id"},
        {3, "people", "ID", "error MultiPartColNameNotBound 42S22: people.ID"},
        {1, "", "id", "PEOPLE#0"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.m_identifierCase) + " " + c.m_table + "." + c.m_column);
        ScopeTestStore store(c.m_identifierCase);
        AutoPtr<AETable> people = store.Table("STORE", "PEOPLE");
        AEQueryScope scope(store.Engine());
        EXPECT_EQ(3 == c.m_identifierCase, scope.IsCaseSensitive());
        // The nested scope is given only its parent, so its case sensitivity has to come from
        // there. A sub-query that compared names differently from its enclosing query would
        // resolve them inconsistently.
        AEQueryScope nested(&scope);
        EXPECT_EQ(scope.IsCaseSensitive(), nested.IsCaseSensitive());
        scope.AddTableSymbol(people.Get());
        scope.SetCurrentClause(SQLEngine::AE_QS_SELECT_LIST);
        EXPECT_EQ(c.m_expected, ScopeTestResolve(scope, ScopeTestName("", "", c.m_table, c.m_column)));
    }
}

// Two instances of one table enter the same scope, and the second may be given a correlation name.
// "U" avoids the clash; "people" avoids it only under case 3, where it differs from PEOPLE. The
// refusal quotes the name of the table being added, in its own spelling.
TEST(AEQueryScopeTest, TableNamesMustBeUniqueUnderTheScopesCase)
{
    struct Case
    {
        uint16_t m_identifierCase;
        const char* m_secondCorrelation;
        const char* m_expected;
    };
    const Case kCases[] = {
        {4, "", "error TableOrCorNameNotUnique 42000: PEOPLE"},       {4, "U", ""},
        {4, "people", "error TableOrCorNameNotUnique 42000: people"}, {3, "people", ""},
        {3, "PEOPLE", "error TableOrCorNameNotUnique 42000: PEOPLE"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.m_identifierCase) + " " + c.m_secondCorrelation);
        ScopeTestStore store(c.m_identifierCase);
        AutoPtr<AETable> first = store.Table("STORE", "PEOPLE");
        AutoPtr<AETable> second = store.Table("STORE", "PEOPLE");
        // The correlation name has to be set before the table is added, because the uniqueness
        // check runs inside AddTableSymbol.
        second->SetCorName(varav_wstring(c.m_secondCorrelation));
        AEQueryScope scope(store.Engine());
        scope.AddTableSymbol(first.Get());
        std::string outcome;
        try
        {
            scope.AddTableSymbol(second.Get());
        }
        catch (const Support::ErrorException& e)
        {
            outcome = AlgebraErrorText(e);
        }
        EXPECT_EQ(c.m_expected, outcome);
        // A refused table must not stay registered: the count is 1 after a clash and 2 after a
        // success. Were it kept, later lookups would meet two tables under one name.
        EXPECT_EQ(outcome.empty() ? 2U : 1U, scope.GetTableSymbolCount());
    }
}

// The schema plays no part in uniqueness. STORE.PEOPLE and SALES.PEOPLE are different tables, but
// both go by PEOPLE in the scope, so the second is refused.
TEST(AEQueryScopeTest, OneTableNameInTwoSchemasCollidesUnlessRenamed)
{
    ScopeTestStore store;
    AutoPtr<AETable> storePeople = store.Table("STORE", "PEOPLE");
    AutoPtr<AETable> salesPeople = store.Table("SALES", "PEOPLE");
    AEQueryScope scope(store.Engine());
    scope.AddTableSymbol(storePeople.Get());
    EXPECT_EQ("error TableOrCorNameNotUnique 42000: PEOPLE",
              ScopeTestRefusal([&] { scope.AddTableSymbol(salesPeople.Get()); }));
}

// Adding a table also checks its column names, under the scope's case rule. For "A", "b", "B"
// under case 4 the refusal names "b", the earlier of the pair, and the table; under case 3 the
// same list is accepted. A missing name is reported by its one-based position, so the second
// column gives 2.
TEST(AEQueryScopeTest, ColumnNamesOfAFromTableMustBeNamedAndUnique)
{
    struct Case
    {
        uint16_t m_identifierCase;
        std::vector<const char*> m_names;
        const char* m_expected;
    };
    const Case kCases[] = {
        {4, {"A", "B", "C"}, ""},
        {4, {"A", "b", "B"}, "error DuplicatedColumnName 42000: b, DEPTS"},
        {3, {"A", "b", "B"}, ""},
        {4, {"A", "", "C"}, "error NoColumnNameSpecified 42000: 2, DEPTS"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_expected);
        ScopeTestStore store(c.m_identifierCase);
        AutoPtr<AETable> depts = store.Table("STORE", "DEPTS");
        std::vector<varav_wstring> names;
        for (const char* name : c.m_names)
        {
            names.push_back(varav_wstring(name));
        }
        // Replaces the names of the three DEPTS columns, which is why each case lists three. It
        // comes before AddTableSymbol, since that call does the checking.
        depts->OverrideColumnNames(names, true);
        AEQueryScope scope(store.Engine());
        std::string outcome;
        try
        {
            scope.AddTableSymbol(depts.Get());
        }
        catch (const Support::ErrorException& e)
        {
            outcome = AlgebraErrorText(e);
        }
        EXPECT_EQ(c.m_expected, outcome);
    }
}

// Pairs an inner scope over DEPTS with an outer scope over PEOPLE and varies the clause of both.
// The inner clause decides whether the search may go outward and whether the scope's own tables
// count; the outer clause decides whether a reference from inside is allowed.
TEST(AEQueryScopeTest, AColumnNotFoundHereIsLookedForInTheEnclosingQueries)
{
    struct Case
    {
        const char* m_table;
        const char* m_column;
        SQLEngine::AEQSClauseType m_innerClause;
        SQLEngine::AEQSClauseType m_outerClause;
        const char* m_expected;
        bool m_innerCorrelated;
    };
    // The last field is true just where the name was found in the outer scope. AGE exists only in
    // PEOPLE, so it comes back as "PEOPLE#3 outer" and marks the inner query correlated; refused
    // names leave the mark unset.
    const Case kCases[] = {
        {"", "TITLE", SQLEngine::AE_QS_WHERE, SQLEngine::AE_QS_WHERE, "DEPTS#1", false},
        {"", "AGE", SQLEngine::AE_QS_WHERE, SQLEngine::AE_QS_WHERE, "PEOPLE#3 outer", true},
        {"PEOPLE", "DEPT_ID", SQLEngine::AE_QS_WHERE, SQLEngine::AE_QS_SELECT_LIST,
         "PEOPLE#4 outer", true},
        // The inner DEPTS answers first; the outer one is never asked.
        {"", "DEPT_ID", SQLEngine::AE_QS_HAVING, SQLEngine::AE_QS_WHERE, "DEPTS#0", false},
        {"", "NOSUCH", SQLEngine::AE_QS_WHERE, SQLEngine::AE_QS_WHERE,
         "error ColumnNotFound 42S22: NOSUCH", false},
        // A GROUP BY list never looks outward.
        {"", "AGE", SQLEngine::AE_QS_GROUP_BY, SQLEngine::AE_QS_WHERE,
         "error ColumnNotFound 42S22: AGE", false},
        // A sub-query inside GROUP BY may not refer outward.
        {"", "AGE", SQLEngine::AE_QS_WHERE, SQLEngine::AE_QS_GROUP_BY,
         "error AggrFnAndSubQueryInGroupBy 42000:", false},
        // While the inner FROM is built without a join, its own tables are not visible.
        {"", "TITLE", SQLEngine::AE_QS_FROM, SQLEngine::AE_QS_WHERE,
         "error ColumnNotFound 42S22: TITLE", false},
        {"", "AGE", SQLEngine::AE_QS_FROM, SQLEngine::AE_QS_WHERE, "PEOPLE#3 outer", true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.m_table) + "." + c.m_column);
        ScopeTestStore store;
        AutoPtr<AETable> people = store.Table("STORE", "PEOPLE");
        AutoPtr<AETable> depts = store.Table("STORE", "DEPTS");
        AEQueryScope outer(store.Engine());
        outer.AddTableSymbol(people.Get());
        outer.SetCurrentClause(c.m_outerClause);
        // The inner scope keeps its link to the outer one by address, so the outer scope is
        // declared first and destroyed last.
        AEQueryScope inner(&outer);
        inner.AddTableSymbol(depts.Get());
        inner.SetCurrentClause(c.m_innerClause);
        EXPECT_EQ(c.m_expected, ScopeTestResolve(inner, ScopeTestName("", "", c.m_table, c.m_column)));
        EXPECT_EQ(c.m_innerCorrelated, inner.IsQueryCorrelated());
        // The outer scope owns the column it supplies, so being referred to from inside does not
        // make it correlated itself.
        EXPECT_FALSE(outer.IsQueryCorrelated());
    }
}

// SALES.PEOPLE is the inner table and has no AGE, while the outer STORE.PEOPLE has it at position
// 3. The qualifier PEOPLE already matches the inner table, so the search ends there with a refusal
// and does not go on to the outer table.
TEST(AEQueryScopeTest, AQualifierThatNamesALocalTableLackingTheColumnDoesNotLookOutward)
{
    ScopeTestStore store;
    AutoPtr<AETable> outerPeople = store.Table("STORE", "PEOPLE");
    AutoPtr<AETable> innerPeople = store.Table("SALES", "PEOPLE");
    AEQueryScope outer(store.Engine());
    outer.AddTableSymbol(outerPeople.Get());
    outer.SetCurrentClause(SQLEngine::AE_QS_WHERE);
    AEQueryScope inner(&outer);
    inner.AddTableSymbol(innerPeople.Get());
    inner.SetCurrentClause(SQLEngine::AE_QS_WHERE);
    EXPECT_EQ("error MultiPartColNameNotBound 42S22: PEOPLE.AGE",
              ScopeTestResolve(inner, ScopeTestName("", "", "PEOPLE", "AGE")));
    // With the schema added, the qualifier no longer matches the inner SALES.PEOPLE, so the search
    // moves outward and finds the column.
    EXPECT_EQ("PEOPLE#3 outer", ScopeTestResolve(inner, ScopeTestName("", "STORE", "PEOPLE", "AGE")));
}

// Uses three levels to show which scopes get marked: those the search leaves without an answer,
// but not the one that answers. The innermost scope has no tables, so its names have to be found
// further out.
TEST(AEQueryScopeTest, EveryScopePassedOnTheWayOutBecomesCorrelated)
{
    ScopeTestStore store;
    AutoPtr<AETable> people = store.Table("STORE", "PEOPLE");
    AutoPtr<AETable> depts = store.Table("STORE", "DEPTS");
    AEQueryScope outer(store.Engine());
    outer.AddTableSymbol(people.Get());
    outer.SetCurrentClause(SQLEngine::AE_QS_WHERE);
    AEQueryScope middle(&outer);
    middle.AddTableSymbol(depts.Get());
    middle.SetCurrentClause(SQLEngine::AE_QS_WHERE);
    AEQueryScope inner(&middle);
    inner.SetCurrentClause(SQLEngine::AE_QS_SELECT_LIST);

    AEColumnInfo info;
    inner.ResolveColumn(ScopeTestName("", "", "", "TITLE"), info);
    // TITLE is found one level out, in DEPTS. The inner scope was passed and becomes correlated;
    // the middle one answered and does not.
    EXPECT_EQ(&middle, info.m_queryScope);
    EXPECT_TRUE(info.m_isOuterReference);
    EXPECT_TRUE(inner.IsQueryCorrelated());
    EXPECT_FALSE(middle.IsQueryCorrelated());

    // The info is reset so that the checks below cannot be satisfied by values left from TITLE.
    info = AEColumnInfo();
    inner.ResolveColumn(ScopeTestName("", "", "", "NAME"), info);
    EXPECT_EQ(&outer, info.m_queryScope);
    EXPECT_EQ("PEOPLE#1 outer", ScopeTestResolved(info));
    // NAME lies two levels out, so this search passes the middle scope as well and marks it too,
    // while the outer scope that answers stays unmarked.
    EXPECT_TRUE(middle.IsQueryCorrelated());
    EXPECT_FALSE(outer.IsQueryCorrelated());

    // A correlated scope stays correlated.
    EXPECT_THROW(inner.SetQueryCorrelated(false), SQLEngine::SELogicErrorException);
    // Passing false is accepted on a scope that was never marked; the refusal above concerns
    // taking an existing mark away.
    outer.SetQueryCorrelated(false);
    EXPECT_FALSE(outer.IsQueryCorrelated());
}

// Builds 20001 scopes with the one table in the outermost, then resolves a name from the
// innermost. A search that recursed once per scope would need about 20000 nested calls, so this
// guards against stack use that grows with nesting depth.
TEST(AEQueryScopeTest, ADeepChainOfScopesResolvesOnASmallStack)
{
    ScopeTestStore store;
    AutoPtr<AETable> people = store.Table("STORE", "PEOPLE");
    // Holding the scopes through unique_ptr keeps their addresses fixed while the vector grows.
    // Each scope refers to its parent by pointer, and storing them by value would move the parents
    // on reallocation.
    std::vector<std::unique_ptr<AEQueryScope>> scopes;
    scopes.emplace_back(new AEQueryScope(store.Engine()));
    scopes.back()->AddTableSymbol(people.Get());
    scopes.back()->SetCurrentClause(SQLEngine::AE_QS_WHERE);
    for (int i = 0; i < 20000; ++i)
    {
        scopes.emplace_back(new AEQueryScope(scopes.back().get()));
        scopes.back()->SetCurrentClause(SQLEngine::AE_QS_WHERE);
    }
    std::string resolved;
    // The resolved text is captured by reference and checked separately, which tells a failure of
    // the small-stack run apart from a wrong resolution.
    EXPECT_EQ("",
              RunAlgebraOnSmallStack(
                  [&] { resolved = ScopeTestResolve(*scopes.back(), ScopeTestName("", "", "", "CITY")); }));
    EXPECT_EQ("PEOPLE#2 outer", resolved);
    // scopes[0] holds PEOPLE and answers, so scopes[1] is the last scope passed on the way out and
    // the outermost one to be marked.
    EXPECT_TRUE(scopes[1]->IsQueryCorrelated());
    EXPECT_FALSE(scopes[0]->IsQueryCorrelated());
}

// While a join is current, lookups search the operands of that join and not the tables registered
// with the scope. ID shows this: TEXTS is registered and has an ID too, yet the bare name resolves
// to PEOPLE#0 without being ambiguous.
TEST(AEQueryScopeTest, AnOnConditionSeesOnlyTheOperandsOfItsJoin)
{
    const ScopeTestNameCase kCases[] = {
        {"", "", "", "ID", "PEOPLE#0"},
        {"", "", "", "TITLE", "DEPTS#1"},
        {"", "", "DEPTS", "DEPT_ID", "DEPTS#0"},
        {"", "", "people", "DEPT_ID", "PEOPLE#4"},
        // A name both operands have is ambiguous here as anywhere else.
        {"", "", "", "DEPT_ID", "error NonUniqueColRef 42000: DEPT_ID"},
        {"", "", "", "dept_id", "error NonUniqueColRef 42000: dept_id"},
        {"", "", "DEPTS", "AGE", "error MultiPartColNameNotBound 42S22: DEPTS.AGE"},
        // Another FROM item of the query is not part of this join.
        {"", "", "TEXTS", "ID", "error MultiPartColNameNotBound 42S22: TEXTS.ID"},
        {"", "", "", "NOSUCH", "error ColumnNotFound 42S22: NOSUCH"},
        {"", "STORE", "", "ID", "error MultiPartColNameNotBound 42S22: STORE..ID"},
    };
    ScopeTestStore store;
    AutoPtr<AETable> texts = store.Table("STORE", "TEXTS");
    AEQueryScope scope(store.Engine());
    // Only TEXTS is registered. PEOPLE and DEPTS are reached solely through the join, so a column
    // of theirs that resolves proves that the operands were searched.
    scope.AddTableSymbol(texts.Get());
    AutoPtr<AETable> people = store.Table("STORE", "PEOPLE");
    AutoPtr<AETable> depts = store.Table("STORE", "DEPTS");
    // The join takes ownership of the table through Detach, which leaves the AutoPtr without it.
    // The raw pointer is kept for the identity check further down and is valid as long as the join
    // lives.
    SQLEngine::AETable* peopleNode = people.Get();
    AutoPtr<SQLEngine::AEJoin> join(
        new SQLEngine::AEJoin(SQLEngine::AE_INNER_JOIN, AutoPtr<SQLEngine::AERelationalExpr>(people.Detach()),
                              AutoPtr<SQLEngine::AERelationalExpr>(depts.Detach())));
    {
        // The guard makes the join current for this block and clears it on leaving. The scope
        // stays in its initial FROM clause throughout, as it would while an ON condition is being
        // built.
        SQLEngine::AECurrentJoinGuard guard(&scope, join.Get());
        EXPECT_EQ(join.Get(), scope.GetCurrentJoinExpr());
        for (const ScopeTestNameCase& c : kCases)
        {
            SCOPED_TRACE(std::string(c.m_table) + "." + c.m_column);
            EXPECT_EQ(c.m_expected,
                      ScopeTestResolve(scope, ScopeTestName(c.m_catalog, c.m_schema, c.m_table, c.m_column)));
        }
        // The result has to name the operand table itself and not the join around it. A column
        // found in the join belongs to this scope, so it is no outer reference.
        AEColumnInfo info;
        scope.ResolveColumn(ScopeTestName("", "", "", "AGE"), info);
        EXPECT_EQ(peopleNode, info.m_namedRelationalExpr);
        EXPECT_EQ(&scope, info.m_queryScope);
        EXPECT_FALSE(info.m_isOuterReference);
    }
    EXPECT_EQ(nullptr, scope.GetCurrentJoinExpr());
    // Without a current join, FROM sees nothing of its own scope.
    EXPECT_EQ("error ColumnNotFound 42S22: ID", ScopeTestResolve(scope, ScopeTestName("", "", "", "ID")));
}

// Searches (PEOPLE LEFT OUTER JOIN TEXTS) INNER JOIN DEPTS with the outer join current. Ambiguity
// has to be detected across the whole tree, including two tables that share one operand of the
// current join.
TEST(AEQueryScopeTest, TheJoinOfNestedJoinsIsSearchedThroughEveryOperand)
{
    ScopeTestStore store;
    AEQueryScope scope(store.Engine());
    AutoPtr<AETable> people = store.Table("STORE", "PEOPLE");
    AutoPtr<AETable> texts = store.Table("STORE", "TEXTS");
    AutoPtr<AETable> depts = store.Table("STORE", "DEPTS");
    AutoPtr<SQLEngine::AERelationalExpr> inner(new SQLEngine::AEJoin(
        SQLEngine::AE_LEFT_OUTER_JOIN, AutoPtr<SQLEngine::AERelationalExpr>(people.Detach()),
        AutoPtr<SQLEngine::AERelationalExpr>(texts.Detach())));
    AutoPtr<SQLEngine::AEJoin> outer(new SQLEngine::AEJoin(
        SQLEngine::AE_INNER_JOIN, std::move(inner), AutoPtr<SQLEngine::AERelationalExpr>(depts.Detach())));
    // Only the outer join is made current; the nested one is reached by descending from it. The
    // guard lives to the end of the test, so each lookup below runs against this tree.
    SQLEngine::AECurrentJoinGuard guard(&scope, outer.Get());
    // PEOPLE and TEXTS both have ID, nested one level down.
    EXPECT_EQ("error NonUniqueColRef 42000: ID", ScopeTestResolve(scope, ScopeTestName("", "", "", "ID")));
    // The qualifier removes the ambiguity one level down, and BUDGET shows that the right-hand
    // operand is searched as well.
    EXPECT_EQ("TEXTS#0", ScopeTestResolve(scope, ScopeTestName("", "", "TEXTS", "ID")));
    EXPECT_EQ("DEPTS#2", ScopeTestResolve(scope, ScopeTestName("", "", "", "BUDGET")));
}

// An ambiguous DEPT_ID throws while the guard is alive. Stack unwinding has to run the guard's
// destructor, or the scope would go on pointing at the join after the failed condition.
TEST(AEQueryScopeTest, TheJoinGuardClearsTheCurrentJoinWhenTheConditionFails)
{
    ScopeTestStore store;
    AEQueryScope scope(store.Engine());
    AutoPtr<AETable> people = store.Table("STORE", "PEOPLE");
    AutoPtr<AETable> depts = store.Table("STORE", "DEPTS");
    AutoPtr<SQLEngine::AEJoin> join(
        new SQLEngine::AEJoin(SQLEngine::AE_INNER_JOIN, AutoPtr<SQLEngine::AERelationalExpr>(people.Detach()),
                              AutoPtr<SQLEngine::AERelationalExpr>(depts.Detach())));
    try
    {
        SQLEngine::AECurrentJoinGuard guard(&scope, join.Get());
        AEColumnInfo info;
        scope.ResolveColumn(ScopeTestName("", "", "", "DEPT_ID"), info);
        ADD_FAILURE() << "an ambiguous name resolved";
    }
    catch (const Support::ErrorException&)
    {
    }
    // Destroying the join here mirrors what a failed build does with its tree. The scope must have
    // let go of it already, since a pointer kept past this line would dangle.
    join.Clear();
    EXPECT_EQ(nullptr, scope.GetCurrentJoinExpr());
    // The guard rejects a null join at once, so a scope cannot be left in FROM with a guard in
    // place but no join to search.
    EXPECT_THROW(SQLEngine::AECurrentJoinGuard(&scope, nullptr), SQLEngine::SEInvalidArgumentException);
    EXPECT_THROW(SQLEngine::AECurrentJoinGuard(nullptr, join.Get()), SQLEngine::SEInvalidArgumentException);
}

// DEPTS is added before PEOPLE, and the walk gives its 3 columns first and then the 5 of PEOPLE.
// The scope is still in FROM, which hides its tables from name lookup but does not hold back this
// iteration.
TEST(AEQueryScopeTest, ColumnIterationWalksTheTablesInTheOrderAdded)
{
    ScopeTestStore store;
    AutoPtr<AETable> depts = store.Table("STORE", "DEPTS");
    AutoPtr<AETable> people = store.Table("STORE", "PEOPLE");
    AEQueryScope scope(store.Engine());
    // With no tables registered there is nothing to walk, and that is refused with an exception
    // instead of giving an empty iterator.
    EXPECT_THROW(scope.GetColumns(), SQLEngine::SEInvalidArgumentException);
    scope.AddTableSymbol(depts.Get());
    scope.AddTableSymbol(people.Get());

    struct Case
    {
        const char* m_qualifier;
        const char* m_expected;
    };
    const Case kCases[] = {
        {nullptr, "DEPTS#0 DEPTS#1 DEPTS#2 PEOPLE#0 PEOPLE#1 PEOPLE#2 PEOPLE#3 PEOPLE#4"},
        {"PEOPLE", "PEOPLE#0 PEOPLE#1 PEOPLE#2 PEOPLE#3 PEOPLE#4"},
        {"depts", "DEPTS#0 DEPTS#1 DEPTS#2"},
        {"Z", "error InvalidColumnPrefix 42000: Z"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_expected);
        std::string walked;
        try
        {
            // A null qualifier selects the overload that walks the whole scope. An unknown
            // qualifier such as Z throws here, before the loop starts, and the handler below turns
            // that into the compared text.
            SQLEngine::AEColumnIterator it =
                (nullptr == c.m_qualifier) ? scope.GetColumns()
                                           : scope.GetColumns(AEQTableName(varav_wstring(), varav_wstring(),
                                                                           varav_wstring(c.m_qualifier)));
            while (it.HasNext())
            {
                const AEColumnInfo info = it.Next();
                // Unlike a resolved name, an iterated column carries no scope. Code that takes
                // columns from the iterator cannot count on m_queryScope being set.
                EXPECT_EQ(nullptr, info.m_queryScope);
                EXPECT_FALSE(info.m_isOuterReference);
                walked += (walked.empty() ? "" : " ") + ScopeTestResolved(info);
            }
            // Reading past the end has to throw, so callers must ask HasNext before each Next.
            EXPECT_THROW(it.Next(), SQLEngine::SEInvalidOperationException);
        }
        catch (const Support::ErrorException& e)
        {
            walked = AlgebraErrorText(e);
        }
        EXPECT_EQ(c.m_expected, walked);
    }
    // The schema in a qualifier counts as well: the registered table is STORE.PEOPLE, so
    // SALES.PEOPLE matches nothing although the table name does.
    EXPECT_EQ("error InvalidColumnPrefix 42000: SALES.PEOPLE",
              ScopeTestRefusal(
                  [&] {
                      scope.GetColumns(
                          AEQTableName(varav_wstring(), varav_wstring("SALES"), varav_wstring("PEOPLE")));
                  }));
}

// Each scope has its own counter starting at 1. The inner scope begins again at EXPR_1 and does
// not disturb the outer one, which continues with EXPR_3. No engine is needed for this, so the
// outer scope is made without one.
TEST(AEQueryScopeTest, GeneratedColumnNamesAreNumberedPerScope)
{
    AEQueryScope outer;
    EXPECT_EQ("EXPR_1", outer.GetNextExprColumnName().GetAsUTF8());
    EXPECT_EQ("EXPR_2", outer.GetNextExprColumnName().GetAsUTF8());
    AEQueryScope inner(&outer);
    EXPECT_EQ("EXPR_1", inner.GetNextExprColumnName().GetAsUTF8());
    EXPECT_EQ("EXPR_3", outer.GetNextExprColumnName().GetAsUTF8());
}

// Checks the starting state of a topmost and a nested scope. The nested one takes its engine from
// the parent but not its clause: it begins in FROM although the parent is already in HAVING.
TEST(AEQueryScopeTest, ANewScopeStartsInFromAndKnowsItsParent)
{
    ScopeTestStore store;
    AEQueryScope top(store.Engine());
    EXPECT_TRUE(top.IsTopMost());
    EXPECT_EQ(store.Engine(), top.GetDataEngine());
    EXPECT_EQ(SQLEngine::AE_QS_FROM, top.GetCurrentClause());
    EXPECT_EQ(SQLEngine::TABLE_OPEN_READ_ONLY, top.GetTableOpenType());
    // A topmost scope has no parent whose clause could be reported, so callers have to check
    // IsTopMost before asking.
    EXPECT_THROW(top.GetParentClause(), SQLEngine::SEInvalidOperationException);
    top.SetCurrentClause(SQLEngine::AE_QS_HAVING);
    AEQueryScope nested(&top);
    EXPECT_FALSE(nested.IsTopMost());
    EXPECT_EQ(&top, nested.GetParent());
    EXPECT_EQ(store.Engine(), nested.GetDataEngine());
    EXPECT_EQ(SQLEngine::AE_QS_FROM, nested.GetCurrentClause());
    EXPECT_EQ(SQLEngine::AE_QS_HAVING, nested.GetParentClause());
}

// Adds CITY to the grouping list twice. When coalescing, the second call returns null and leaves
// one entry; otherwise it returns a proxy for column 1 and there are two. The property is compared
// exactly, so "y" turns coalescing off just as "N" does.
TEST(AEQueryScopeTest, DuplicateGroupingExpressionsCoalesceOnlyWhenThePropertyIsExactlyY)
{
    struct Case
    {
        const char* m_property;
        bool m_coalesces;
    };
    const Case kCases[] = {
        {nullptr, true},
        {"Y", true},
        {"y", false},
        {"N", false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE((nullptr == c.m_property) ? "default" : c.m_property);
        std::map<std::string, std::string> settings;
        // A null property leaves the setting out altogether, which tests the engine's default;
        // that default behaves like "Y".
        if (nullptr != c.m_property)
        {
            settings["engine.5"] = c.m_property;
        }
        ScopeTestStore store(4, settings);
        AutoPtr<AETable> people = store.Table("STORE", "PEOPLE");
        AEQueryScope scope(store.Engine());
        EXPECT_EQ(c.m_coalesces, scope.IsCoalescingGroupByExprs());
        AEQueryScope nested(&scope);
        EXPECT_EQ(c.m_coalesces, nested.IsCoalescingGroupByExprs());
        scope.AddTableSymbol(people.Get());
        scope.SetCurrentClause(SQLEngine::AE_QS_GROUP_BY);

        SharedPtr<AEValueExpr> city = ScopeTestColumn(people.Get(), "CITY");
        SharedPtr<AEValueExpr> first = scope.AddGroupingExpr(city);
        // ASSERT stops the test here, because the lines below dereference the returned expression.
        ASSERT_FALSE(first.IsNull());
        SQLEngine::AEProxyColumn* firstProxy = first->GetAsProxyColumn();
        ASSERT_NE(nullptr, firstProxy);
        // The proxy's number is the position of its expression in the aggregate list, so the first
        // grouping expression gets 0.
        EXPECT_EQ(0, firstProxy->GetColumnNumber());
        EXPECT_EQ(&scope, firstProxy->GetQueryScope());

        // A second, separately created CITY node is passed, so a duplicate can be recognised only
        // by comparing the expressions and not their addresses.
        SharedPtr<AEValueExpr> again = scope.AddGroupingExpr(ScopeTestColumn(people.Get(), "CITY"));
        EXPECT_EQ(c.m_coalesces, again.IsNull());
        if (!again.IsNull())
        {
            EXPECT_EQ(1, again->GetAsProxyColumn()->GetColumnNumber());
        }
        const uint32_t expectedCount = c.m_coalesces ? 1U : 2U;
        // The aggregate list and the proxy list have to agree: a coalesced duplicate may add to
        // neither of them.
        EXPECT_EQ(expectedCount, scope.GetAggrList()->GetChildCount());
        EXPECT_EQ(expectedCount, scope.GetProxyColumns().size());
        EXPECT_TRUE(scope.HasGroupBy());
        EXPECT_TRUE(scope.HasAggregation());
    }
}

// Once CITY and AGE are grouped, an equal AGE in the select list must become a proxy for position
// 1 of the list. The proxy refers to the AGE node added in GROUP BY and not to the new one, so
// both uses read the same grouped value.
TEST(AEQueryScopeTest, AnExpressionEqualToAGroupingExpressionGetsAProxyOverTheListedOne)
{
    ScopeTestStore store;
    AutoPtr<AETable> people = store.Table("STORE", "PEOPLE");
    AEQueryScope scope(store.Engine());
    scope.AddTableSymbol(people.Get());
    scope.SetCurrentClause(SQLEngine::AE_QS_GROUP_BY);
    EXPECT_FALSE(scope.HasAggregation());
    SharedPtr<AEValueExpr> city = ScopeTestColumn(people.Get(), "CITY");
    SharedPtr<AEValueExpr> age = ScopeTestColumn(people.Get(), "AGE");
    scope.AddGroupingExpr(city);
    scope.AddGroupingExpr(age);

    scope.SetCurrentClause(SQLEngine::AE_QS_SELECT_LIST);
    SharedPtr<AEValueExpr> sameAge = ScopeTestColumn(people.Get(), "AGE");
    SharedPtr<AEValueExpr> proxy = scope.ProxyGroupingExpr(sameAge.Get());
    ASSERT_FALSE(proxy.IsNull());
    EXPECT_EQ(1, proxy->GetAsProxyColumn()->GetColumnNumber());
    EXPECT_EQ(age.Get(), proxy->GetAsProxyColumn()->GetRefVal());
    // Two proxies came from GROUP BY and this one is the third. NAME is not a grouping expression,
    // so the next call returns null and leaves the count at 3.
    EXPECT_EQ(3U, scope.GetProxyColumns().size());
    EXPECT_TRUE(scope.ProxyGroupingExpr(ScopeTestColumn(people.Get(), "NAME").Get()).IsNull());
    EXPECT_EQ(3U, scope.GetProxyColumns().size());
}

// Follows the aggregate list through the clauses: CITY takes position 0, SUM(AGE) 1, SUM(ID) 2 and
// SUM(DEPT_ID) 3. The scope accepts GROUP BY, then HAVING, the select list and ORDER BY in that
// order, and refuses steps backwards.
TEST(AEQueryScopeTest, EqualAggregatesShareOneEntryAndComeInClauseOrder)
{
    ScopeTestStore store;
    AutoPtr<AETable> people = store.Table("STORE", "PEOPLE");
    AEQueryScope scope(store.Engine());
    scope.AddTableSymbol(people.Get());
    // Builds a new SUM node on each call, so a shared entry below means that the scope matched two
    // equal aggregates.
    auto sumOf = [&](const char* in_column)
    {
        return SharedPtr<AEValueExpr>(
            new SQLEngine::AEAggrFunction(SQLEngine::SE_AGGR_FN_SUM, SQLEngine::SE_SET_QUANTIFIER_ALL,
                                          ScopeTestColumn(people.Get(), in_column)));
    };
    scope.SetCurrentClause(SQLEngine::AE_QS_GROUP_BY);
    scope.AddGroupingExpr(ScopeTestColumn(people.Get(), "CITY"));
    // An aggregate cannot be part of GROUP BY.
    EXPECT_THROW(scope.AddAggrFunction(sumOf("AGE")), SQLEngine::SELogicErrorException);

    scope.SetCurrentClause(SQLEngine::AE_QS_HAVING);
    SharedPtr<AEValueExpr> inHaving = scope.AddAggrFunction(sumOf("AGE"));
    scope.SetCurrentClause(SQLEngine::AE_QS_SELECT_LIST);
    SharedPtr<AEValueExpr> inList = scope.AddAggrFunction(sumOf("AGE"));
    SharedPtr<AEValueExpr> other = scope.AddAggrFunction(sumOf("ID"));
    // SUM(AGE) from HAVING and from the select list share position 1 and refer to the same node,
    // so the aggregate has one entry in the list. SUM(ID) differs and takes the next position.
    EXPECT_EQ(1, inHaving->GetAsProxyColumn()->GetColumnNumber());
    EXPECT_EQ(1, inList->GetAsProxyColumn()->GetColumnNumber());
    EXPECT_EQ(inHaving->GetAsProxyColumn()->GetRefVal(), inList->GetAsProxyColumn()->GetRefVal());
    EXPECT_EQ(2, other->GetAsProxyColumn()->GetColumnNumber());
    EXPECT_FALSE(scope.IsProjectionNeeded());

    // Grouping expressions come before every aggregate.
    EXPECT_THROW(scope.AddGroupingExpr(ScopeTestColumn(people.Get(), "AGE")),
                 SQLEngine::SELogicErrorException);
    // HAVING after the select list is out of order.
    scope.SetCurrentClause(SQLEngine::AE_QS_HAVING);
    // The refused SUM(DEPT_ID) must leave nothing behind; if it had been listed here, ORDER BY
    // would find it already present and need no projection.
    EXPECT_THROW(scope.AddAggrFunction(sumOf("DEPT_ID")), SQLEngine::SELogicErrorException);

    // An aggregate found only in ORDER BY is a column that a projection drops at the end; one
    // already listed is not.
    scope.SetCurrentClause(SQLEngine::AE_QS_ORDER_BY);
    scope.AddAggrFunction(sumOf("ID"));
    EXPECT_FALSE(scope.IsProjectionNeeded());
    // SUM(DEPT_ID) is new to the list, so it is appended at position 3 and turns the projection
    // on. SUM(ID) just before it was already listed and changed nothing.
    EXPECT_EQ(3, scope.AddAggrFunction(sumOf("DEPT_ID"))->GetAsProxyColumn()->GetColumnNumber());
    EXPECT_TRUE(scope.IsProjectionNeeded());

    // Taking the list hands its ownership to the caller, which is why a second call has nothing to
    // give and throws. The 4 children are CITY and the three sums.
    AutoPtr<SQLEngine::AEValueList> list = scope.TakeAggrList();
    EXPECT_EQ(4U, list->GetChildCount());
    EXPECT_EQ(list.Get(), list->GetChild(0)->GetParent());
    EXPECT_THROW(scope.TakeAggrList(), SQLEngine::SEInvalidOperationException);
}

// The scope owns at most one sort specification. It rejects null pointers, refuses a second
// specification while one is held, and passes the held one to the caller on taking.
TEST(AEQueryScopeTest, TheSortSpecificationIsSetOnceAndTakenOnce)
{
    AEQueryScope scope;
    EXPECT_FALSE(scope.HasSortSpec());
    EXPECT_THROW(scope.TakeSortSpec(), SQLEngine::SEInvalidOperationException);
    EXPECT_THROW(scope.SetSortSpec(AutoPtr<std::vector<SQLEngine::SESortSpec>>()),
                 SQLEngine::SEInvalidArgumentException);
    EXPECT_THROW(scope.SetPtSortSpecList(nullptr), SQLEngine::SEInvalidArgumentException);
    scope.SetSortSpec(AutoPtr<std::vector<SQLEngine::SESortSpec>>(
        new std::vector<SQLEngine::SESortSpec>{SQLEngine::SESortSpec(1, false)}));
    EXPECT_THROW(scope.SetSortSpec(AutoPtr<std::vector<SQLEngine::SESortSpec>>(
                     new std::vector<SQLEngine::SESortSpec>{SQLEngine::SESortSpec(0, true)})),
                 SQLEngine::SEInvalidOperationException);
    AutoPtr<std::vector<SQLEngine::SESortSpec>> taken = scope.TakeSortSpec();
    ASSERT_EQ(1U, taken->size());
    // Getting back (1, false) shows that the refused second specification did not replace the
    // first.
    EXPECT_EQ(SQLEngine::SESortSpec(1, false), (*taken)[0]);
    EXPECT_FALSE(scope.HasSortSpec());
    EXPECT_THROW(scope.TakeSortSpec(), SQLEngine::SEInvalidOperationException);
}

// Statements whose names resolve through nested scopes and join conditions; a built statement is
// summed up by the marks its dump carries ("{correlated}", "{outer}") and generated names.
TEST(AEQueryScopeTest, StatementsResolveNamesInnermostFirstAndJoinConditionsWithinTheirJoin)
{
    struct Case
    {
        const char* m_sql;
        // The refusal, or the marks that the built tree's dump must contain, "|" between them.
        const char* m_expected;
    };
    // In the last case the sub-query's literal needs a generated name too. The outer query names
    // its three items EXPR_1 to EXPR_3, so an EXPR_4 in the dump would mean that the sub-query had
    // drawn from the outer counter.
    const Case kCases[] = {
        // The inner DEPTS has DEPT_ID: no outer reference.
        {"SELECT ID FROM PEOPLE WHERE EXISTS (SELECT 1 FROM DEPTS WHERE DEPT_ID = 10)",
         "AESubQuery\n|!{outer}"},
        {"SELECT ID FROM PEOPLE P WHERE EXISTS (SELECT 1 FROM DEPTS D WHERE D.DEPT_ID = P.DEPT_ID)",
         "{correlated}|\"P\".\"DEPT_ID\" {outer}"},
        {"SELECT ID FROM PEOPLE WHERE EXISTS (SELECT 1 FROM DEPTS WHERE TITLE = NAME)",
         "{correlated}|{outer}"},
        {"SELECT ID FROM PEOPLE WHERE EXISTS (SELECT 1 FROM DEPTS WHERE NOSUCH = 1)",
         "error ColumnNotFound 42S22: NOSUCH"},
        // A name the two operands of a join both have is ambiguous in its ON condition, also one
        // level down a nested join.
        {"SELECT 1 FROM PEOPLE JOIN DEPTS ON DEPT_ID = DEPT_ID", "error NonUniqueColRef 42000: DEPT_ID"},
        {"SELECT 1 FROM PEOPLE JOIN TEXTS ON PEOPLE.ID = TEXTS.ID JOIN DEPTS ON ID = 1",
         "error NonUniqueColRef 42000: ID"},
        {"SELECT 1 FROM PEOPLE JOIN DEPTS ON PEOPLE.DEPT_ID = DEPTS.DEPT_ID", "AEJoin"},
        // An ON condition sees its own join only, but the enclosing query as usual.
        {"SELECT 1 FROM TEXTS, PEOPLE JOIN DEPTS ON TEXTS.ID = 1",
         "error MultiPartColNameNotBound 42S22: TEXTS.ID"},
        {"SELECT 1 FROM TEXTS T WHERE EXISTS (SELECT 1 FROM PEOPLE JOIN DEPTS ON T.ID = PEOPLE.ID)",
         "{correlated}|\"T\".\"ID\" {outer}"},
        // Generated names are numbered per query.
        {"SELECT 1, (SELECT 2 FROM DEPTS WHERE DEPT_ID = 10), 3 FROM PEOPLE", "EXPR_1|EXPR_2|EXPR_3|!EXPR_4"},
    };
    // One harness serves the whole table, so a statement that is refused must not spoil those
    // prepared after it.
    AEBuildTest::AEBuildHarness harness(std::string(AETestSourceDir()) + AE_STORE_SEED);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        const std::string built = harness.Prepare(c.m_sql);
        const std::string expected = c.m_expected;
        // A refusal has to match in full, while for a built tree only the listed marks are
        // checked. This keeps the cases independent of the rest of the dump.
        if (0 == expected.compare(0, 6, "error "))
        {
            EXPECT_EQ(expected, built);
            continue;
        }
        EXPECT_NE(0, built.compare(0, 6, "error ")) << built;
        size_t start = 0;
        while (start <= expected.size())
        {
            // For the last mark find returns npos, and min turns it into the text's length so that
            // the loop ends. Without it, npos + 1 would wrap to 0 and start over.
            // "AESubQuery\n|!{outer}" has 20 characters: the first mark ends at 11, the second
            // runs from 12 to 20, and start becomes 21.
            const size_t end = std::min(expected.find('|', start), expected.size());
            std::string mark = expected.substr(start, end - start);
            // A leading "!" reverses the check, so "!{outer}" demands that the dump has no outer
            // reference. The sign is cut off before the search.
            const bool mustBeAbsent = (!mark.empty() && ('!' == mark[0]));
            if (mustBeAbsent)
            {
                mark = mark.substr(1);
            }
            EXPECT_EQ(!mustBeAbsent, std::string::npos != built.find(mark)) << mark << "\n" << built;
            start = end + 1;
        }
    }
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
