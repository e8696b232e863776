/*
 * Exercises what statement nodes share: downcasts, child access, cloning, cached expressions,
 * referenced tables and parameter values. Small factories build statements by hand over sample
 * tables, with no parser involved. Much of the file follows one life cycle: a query gathers caches
 * and links to the execution tree, Reset drops them so the next execution starts fresh, and a
 * clone begins without them. Reference counts, and a condition node that counts its destructions,
 * show when something cached is really released.
 */
#include "AETree/AEAlgebraTestSupport.h"
#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"
#include "SQLEngine/AETree/Statement/AECreateIndex.h"
#include "SQLEngine/AETree/Statement/AECreateTable.h"
#include "SQLEngine/AETree/Statement/AEDropIndex.h"
#include "SQLEngine/AETree/Statement/AEDropTable.h"
#include "SQLEngine/AETree/Statement/AEQuery.h"
#include "SQLEngine/AETree/Statement/AEStatements.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/Executor/ETree/Value/ETParameterData.h"
#include "SQLEngine/Executor/ETree/Value/ETParameter.h"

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

using SQLEngine::AEColumn;
using SQLEngine::AECreateIndex;
using SQLEngine::AECreateTable;
using SQLEngine::AEDropIndex;
using SQLEngine::AEDropTable;
using SQLEngine::AENode;
using SQLEngine::AEQuery;
using SQLEngine::AEQueryOperation;
using SQLEngine::AERelationalExpr;
using SQLEngine::AEStatement;
using SQLEngine::AEStatements;
using SQLEngine::AESubQuery;
using SQLEngine::AETable;
using SQLEngine::AETreeWalker;
using SQLEngine::AEValueExpr;

// A boolean node that counts its destructions.
class StatementTestCondition final : public SQLEngine::AETerminalExprT<SQLEngine::AEBooleanExpr>
{
public:
    // The counter is borrowed and must outlive the node, since the destructor writes to it. Tests
    // therefore declare the counter before the statement that will own the node.
    explicit StatementTestCondition(int* io_destroyed) : m_destroyed(io_destroyed) {}
    ~StatementTestCondition() override { ++*m_destroyed; }

    void AcceptVisitor(SQLEngine::AENodeVisitor& in_visitor) override { in_visitor.DefaultVisit(this); }
    // The copy shares the counter, so destroying a clone raises the same number as destroying the
    // original. A test expecting 0 thus also notices a stray copy being destroyed.
    AENode* Clone() const override { return new StatementTestCondition(m_destroyed); }
    // Reports an existing boolean type, because this test class has no node type of its own.
    SQLEngine::AENodeType GetNodeType() const override { return SQLEngine::AE_NT_BOOLEAN_TRUE; }
    varav_wstring GetLogString() const override { return varav_wstring("StatementTestCondition"); }

private:
    int* m_destroyed;
};

// Converts between the two AutoPtr types by detaching the raw pointer and wrapping it again.
// Ownership moves along with it and in_relation is left empty.
AutoPtr<AEQueryOperation> StatementTestOperation(AutoPtr<AERelationalExpr> in_relation)
{
    return AutoPtr<AEQueryOperation>(in_relation.Detach());
}

// SELECT over T AS d: the query's operand is a derived table over the sample table.
AutoPtr<AEQuery> StatementTestQuery()
{
    // The query gets two relational levels, the derived table and the sample table beneath it.
    // Tests use this to tell whether an action reaches the whole tree or only the top operand.
    AutoPtr<AESubQuery> derived(new AESubQuery(AutoPtr<AERelationalExpr>(MakeSampleTable().Detach()),
                                               varav_wstring("d"), false, true));
    return AutoPtr<AEQuery>(new AEQuery(StatementTestOperation(AutoPtr<AERelationalExpr>(derived.Detach()))));
}

// Finds the first table node the walker reaches, or null if the tree has none. The pointer is
// borrowed: the tree still owns the table.
AETable* StatementTestTableOf(AENode* in_root)
{
    // The loop header has no step, because GetNext both returns the node and advances the walker.
    for (AETreeWalker walker(in_root); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (SQLEngine::AE_NT_TABLE == node->GetNodeType())
        {
            return node->GetAsRelationalExpr()->GetAsTable();
        }
    }
    return nullptr;
}

// One statement of each kind that can be built.
struct StatementKindCase
{
    const char* m_name;
    // A factory rather than a finished statement, so each use gets a new node and nothing is built
    // while the static table is initialized.
    std::function<AutoPtr<AEStatement>()> m_make;
    // The downcast that answers with the node itself.
    const char* m_ownCast;
};

// The specification has no constraints and an empty set of columns, which is enough for tests that
// only look at identity and downcasts.
SharedPtr<SQLEngine::TableSpecification> StatementTestSpecification()
{
    Support::AutoVector<SQLEngine::TableConstraint> constraints;
    return SharedPtr<SQLEngine::TableSpecification>(
        new SQLEngine::TableSpecification(varav_wstring("K"), varav_wstring("S"), varav_wstring("N"),
                                          constraints, new DSI::DSIResultSetColumns(true)));
}

// The last entry of each case must match, letter for letter, a name in kStatementCastCases. With a
// misspelt name the statement's own downcast would be expected to throw.
const StatementKindCase kStatementKindCases[] = {
    {"query", [] { return AutoPtr<AEStatement>(StatementTestQuery().Detach()); }, "GetAsQuery"},
    {"create table", [] { return AutoPtr<AEStatement>(new AECreateTable(StatementTestSpecification())); },
     "GetAsCreateTable"},
    {"drop table",
     [] {
         return AutoPtr<AEStatement>(
             new AEDropTable(varav_wstring("K"), varav_wstring("S"), varav_wstring("T")));
     },
     "GetAsDropTable"},
    {"create index",
     []
     {
         return AutoPtr<AEStatement>(new AECreateIndex(varav_wstring("I"), {}, varav_wstring("BTREE"), true,
                                                       MakeTable("K", "S", "T", {{"A", 4, false, 1}})));
     },
     "GetAsCreateIndex"},
    {"drop index",
     []
     {
         return AutoPtr<AEStatement>(
             new AEDropIndex(varav_wstring("I"), MakeTable("K", "S", "T", {{"A", 4, false, 1}})));
     },
     "GetAsDropIndex"},
};

// Each downcast of a statement, as a call that returns whether the node itself came back.
struct StatementCastCase
{
    const char* m_name;
    std::function<bool(AEStatement&)> m_cast;
    // Calls the const overload, which is a separate function and could go wrong independently of
    // the other.
    std::function<bool(const AEStatement&)> m_constCast;
};

// Makes one table entry from a method name, which also becomes the label through #NAME. The
// downcasts return different pointer types, so both sides are compared as void pointers; that
// needs the concrete statement and its AEStatement base to begin at the same address. A const
// parameter in the second lambda selects the const overload.
#define STATEMENT_TEST_CAST(NAME)                                                                                    \
    {                                                                                                                \
#NAME, [](AEStatement & in_statement)                                                                        \
        { return static_cast<void*>(in_statement.NAME()) == static_cast<void*>(&in_statement); },                    \
                                                                                               [](const AEStatement& \
                                                                                                      in_statement)  \
        { return static_cast<const void*>(in_statement.NAME()) == static_cast<const void*>(&in_statement); }         \
    }

const StatementCastCase kStatementCastCases[] = {
    STATEMENT_TEST_CAST(GetAsAlterTable),     STATEMENT_TEST_CAST(GetAsCreateIndex),
    STATEMENT_TEST_CAST(GetAsCreateTable),    STATEMENT_TEST_CAST(GetAsCreateView),
    STATEMENT_TEST_CAST(GetAsDropIndex),      STATEMENT_TEST_CAST(GetAsDropTable),
    STATEMENT_TEST_CAST(GetAsDropView),       STATEMENT_TEST_CAST(GetAsGrant),
    STATEMENT_TEST_CAST(GetAsInsert),         STATEMENT_TEST_CAST(GetAsInsertDefaults),
    STATEMENT_TEST_CAST(GetAsProcedure),      STATEMENT_TEST_CAST(GetAsQuery),
    STATEMENT_TEST_CAST(GetAsRevoke),         STATEMENT_TEST_CAST(GetAsSearchedDelete),
    STATEMENT_TEST_CAST(GetAsSearchedUpdate), STATEMENT_TEST_CAST(GetAsSetCatalog),
    STATEMENT_TEST_CAST(GetAsSetSchema),
};

#undef STATEMENT_TEST_CAST

// Tries each listed downcast on each kind of statement. With 5 kinds and 17 downcasts there are 85
// pairs: 5 must return the node itself, and the other 80 must throw in both the const and the
// non-const form.
TEST(AEStatementTest, EachStatementAnswersOnlyItsOwnDowncast)
{
    for (const StatementKindCase& kind : kStatementKindCases)
    {
        SCOPED_TRACE(kind.m_name);
        AutoPtr<AEStatement> statement = kind.m_make();
        EXPECT_TRUE(statement->IsStatement());
        EXPECT_EQ(statement.Get(), statement->GetAsStatement());
        for (const StatementCastCase& cast : kStatementCastCases)
        {
            SCOPED_TRACE(cast.m_name);
            // The std::string on the left makes this compare characters. Two plain char pointers
            // would be compared by address.
            if (std::string(cast.m_name) == kind.m_ownCast)
            {
                EXPECT_TRUE(cast.m_cast(*statement));
                EXPECT_TRUE(cast.m_constCast(*statement));
                continue;
            }
            // Form 0 calls the non-const overload and form 1 the const one, so both go through the
            // same checks.
            for (int form = 0; form < 2; ++form)
            {
                const CaughtAlgebraError caught = CatchAlgebraError(
                    [&]
                    {
                        if (0 == form)
                        {
                            cast.m_cast(*statement);
                        }
                        else
                        {
                            cast.m_constCast(*statement);
                        }
                    });
                EXPECT_EQ("InvalidOperation", caught.m_key);
                // Asserted first because the lines below index into the vector. The third
                // parameter is counted but its content is not checked.
                ASSERT_EQ(3u, caught.m_params.size());
                EXPECT_EQ(cast.m_name, caught.m_params[0]);
                EXPECT_EQ("AETree/Statement/AEStatement", caught.m_params[1]);
            }
        }
    }
}

TEST(AEStatementTest, AQueryHasItsOperationAsItsOnlyChild)
{
    AutoPtr<AEQuery> query = StatementTestQuery();
    // Compared with a plain number, so renumbering the enumeration would fail here even though
    // code using the enumerator's name would still compile.
    EXPECT_EQ(66, query->GetNodeType());
    EXPECT_EQ("AEQuery", query->GetLogString().GetAsUTF8());
    EXPECT_EQ(1u, query->GetChildCount());
    EXPECT_EQ(query->GetOperand(), query->GetChild(0));
    EXPECT_EQ(query.Get(), query->GetOperand()->GetParent());
    // Index 1 is one past the only child. The const overload is checked separately below.
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { query->GetChild(1); }).m_key);
    const AEQuery& constQuery = *query;
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { constQuery.GetChild(1); }).m_key);
    // The braces matter: with parentheses this would declare a function named bad instead of
    // constructing a query.
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([] { AEQuery bad{AutoPtr<AEQueryOperation>()}; }).m_key);
    EXPECT_NO_THROW(query->Validate());

    // With its operation taken out (as a rewrite does for a moment) it refuses instead of
    // reaching through the empty slot.
    AutoPtr<AEQueryOperation> operation = query->TakeOperand();
    // An empty slot is not an index error: position 0 still exists and yields null, so callers
    // walking the children have to allow for it. Validate is what reports the gap.
    EXPECT_EQ(nullptr, query->GetChild(0));
    EXPECT_EQ("InvalidAET", CatchAlgebraError([&] { query->Validate(); }).m_key);
    EXPECT_EQ("InvalidOperation", CatchAlgebraError([&] { query->CreateResultSetColumns(); }).m_key);
    // The key is InvalidOperation although the argument is null as well, so what gets reported is
    // the state of the query.
    EXPECT_EQ("InvalidOperation", CatchAlgebraError([&] { query->UpdateResultSetColumns(nullptr); }).m_key);
    // Putting the operation back restores a valid query, which shows that the refusals above left
    // no lasting mark on it.
    query->SetOperand(std::move(operation));
    EXPECT_NO_THROW(query->Validate());
}

TEST(AEStatementTest, AQueryDescribesTheColumnsOfItsOperation)
{
    AutoPtr<AEQuery> query = StatementTestQuery();
    AutoPtr<DSI::DSIResultSetColumns> columns = query->CreateResultSetColumns();
    ASSERT_EQ(3u, columns->GetColumnCount());
    EXPECT_EQ("A", NameOf(columns->GetColumn(uint16_t(0))));
    EXPECT_EQ("my col", NameOf(columns->GetColumn(uint16_t(2))));
    // Updating with the query's own description must be accepted and leave the names as they were,
    // which the next line checks on the middle column.
    EXPECT_NO_THROW(query->UpdateResultSetColumns(columns.Get()));
    EXPECT_EQ("b", NameOf(columns->GetColumn(uint16_t(1))));
}

// Covers an empty list, a list of one and the refusal of an empty pointer. The valid index is
// always below the count, so with one statement index 0 works and index 1 throws.
TEST(AEStatementTest, TheStatementListOwnsItsStatementsAndChecksItsIndex)
{
    AEStatements statements;
    EXPECT_EQ(0u, statements.GetCount());
    const CaughtAlgebraError empty = CatchAlgebraError([&] { statements.GetStatement(0); });
    EXPECT_EQ("InvalidArgument", empty.m_key);
    ASSERT_EQ(3u, empty.m_params.size());
    EXPECT_EQ("AETree/Statement/AEStatements", empty.m_params[1]);
    AutoPtr<AEQuery> query = StatementTestQuery();
    // The raw address is kept because Detach empties the AutoPtr, and the test still has to
    // recognize the statement afterwards.
    AEQuery* added = query.Get();
    statements.AddStatement(AutoPtr<AEStatement>(query.Detach()));
    EXPECT_EQ(1u, statements.GetCount());
    EXPECT_EQ(added, statements.GetStatement(0));
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { statements.GetStatement(1); }).m_key);
    EXPECT_EQ("InvalidArgument",
              CatchAlgebraError([&] { statements.AddStatement(AutoPtr<AEStatement>()); }).m_key);
}

TEST(AEStatementTest, ResetDropsTheCachedExpressionsAndEveryLinkToTheExecutionTree)
{
    AutoPtr<AEQuery> query = StatementTestQuery();
    // Borrowed from the query, so it may be used only while the query is alive and the operand
    // stays in place.
    AETable* table = StatementTestTableOf(query.Get());
    // This column refers to the table but is never attached to the query's tree, which makes it
    // the counterexample at the end.
    SharedPtr<AEValueExpr> column(new AEColumn(table, 1));
    SharedPtr<AEValueExpr> cached = Value("v");
    int destroyed = 0;
    query->CacheValueExpr(cached);
    // The query is the only owner of this condition, so the counter rises exactly when the query
    // lets go of it.
    query->CacheBooleanExpr(AutoPtr<SQLEngine::AEBooleanExpr>(new StatementTestCondition(&destroyed)));
    // One reference is the test's own and one belongs to the query's cache.
    EXPECT_EQ(2, cached->GetRefCount());

    // The execution nodes are locals and the tree only receives their addresses, so those links do
    // not own anything.
    TestETRelation relation(SQLEngine::ET_NT_INDEXED_RESULT, table->GetTable()->GetSelectColumns());
    SQLEngine::ETParameter value;
    table->SetMaterializedExpr(&relation);
    // The operand is the derived table, a different node from the table linked just before.
    // Clearing both requires Reset to walk the tree.
    query->GetOperand()->GetAsRelationalExpr()->SetMaterializedExpr(&relation);
    column->SetMaterializedExpr(&value);

    query->Reset();
    EXPECT_EQ(1, destroyed);
    // Back to the test's own reference, so the cache has given up its share.
    EXPECT_EQ(1, cached->GetRefCount());
    EXPECT_EQ(nullptr, table->GetMaterializedExpr());
    EXPECT_EQ(nullptr, query->GetOperand()->GetAsRelationalExpr()->GetMaterializedExpr());
    // The column is not in the statement's tree; only the tree's nodes are reached.
    EXPECT_EQ(&value, column->GetMaterializedExpr());
    EXPECT_TRUE(query->GetParameterDatas().empty());

    EXPECT_EQ("InvalidArgument",
              CatchAlgebraError([&] { query->CacheValueExpr(SharedPtr<AEValueExpr>()); }).m_key);
    EXPECT_EQ("InvalidArgument",
              CatchAlgebraError([&] { query->CacheBooleanExpr(AutoPtr<SQLEngine::AEBooleanExpr>()); }).m_key);
}

// The inner block ends the query's life while the counter and the shared value are still there to
// be read. No Reset is called, so the release has to come from destruction.
TEST(AEStatementTest, DestroyingAStatementReleasesWhatItCached)
{
    SharedPtr<AEValueExpr> cached = Value("v");
    int destroyed = 0;
    {
        AutoPtr<AEQuery> query = StatementTestQuery();
        query->CacheValueExpr(cached);
        query->CacheBooleanExpr(AutoPtr<SQLEngine::AEBooleanExpr>(new StatementTestCondition(&destroyed)));
    }
    EXPECT_EQ(1, destroyed);
    // Only the test's reference is left once the query is gone.
    EXPECT_EQ(1, cached->GetRefCount());
}

TEST(AEStatementTest, ReferencedTablesAreTheTablesWithColumnReferencesWhoseColumnsAreThenNeeded)
{
    // The result set stays in the test's hands so that its needed flags can be read after the
    // table has been built on it.
    SharedPtr<SQLEngine::DSIExtResultSet> data =
        MakeTable("K", "S", "T", {{"A", 4, false, 1}, {"B", 4, false, 1}, {"C", 4, false, 1}});
    AutoPtr<AEQuery> query(new AEQuery(StatementTestOperation(AutoPtr<AERelationalExpr>(new AETable(data)))));
    AETable* table = StatementTestTableOf(query.Get());
    // The table is in the tree, but no column refers to it yet, so it does not count as
    // referenced.
    EXPECT_TRUE(query->GetReferencedTables().empty());

    // Constructing a column is enough to register it with its table; it need not be placed in the
    // query's tree. The earlier empty answer does not stick, as the next call already sees the
    // table without a Reset.
    SharedPtr<AEValueExpr> c(new AEColumn(table, 2));
    SharedPtr<AEValueExpr> a(new AEColumn(table, 0));
    // This call also marks the columns, so it has to come before the flags are read. The table
    // appears once although two columns refer to it.
    ASSERT_EQ(std::vector<AETable*>({table}), query->GetReferencedTables());
    // Columns 0 and 2 were referenced, so A and C are needed and B is not.
    EXPECT_TRUE(data->GetDataNeeded(0));
    EXPECT_FALSE(data->GetDataNeeded(1));
    EXPECT_TRUE(data->GetDataNeeded(2));
}

// The data engine may hand a table down in place of another while the statement is optimized
// for an execution; the next execution must not read the table list of the last one.
TEST(AEStatementTest, AfterAResetTheReferencedTablesAreThoseOfTheTreeAsItIsThen)
{
    AutoPtr<AEQuery> query(
        new AEQuery(StatementTestOperation(AutoPtr<AERelationalExpr>(MakeSampleTable().Detach()))));
    AETable* first = StatementTestTableOf(query.Get());
    SharedPtr<AEValueExpr> firstColumn(new AEColumn(first, 0));
    // This call fills the list that the following Reset must discard. Without it the test could
    // not reveal a stale list.
    ASSERT_EQ(std::vector<AETable*>({first}), query->GetReferencedTables());

    // Reset comes before the swap, so the list has to be collected afresh from the tree found at
    // the next request.
    query->Reset();
    // The replaced table stays alive, so the new one cannot take its address.
    AutoPtr<AEQueryOperation> replaced = query->TakeOperand();
    AutoPtr<AETable> second = MakeSampleTable();
    // Taken before the table is detached into the query, since the AutoPtr is empty from then on.
    AETable* secondTable = second.Get();
    // Gives the new table a column reference; without one it would not be listed at all.
    SharedPtr<AEValueExpr> secondColumn(new AEColumn(secondTable, 1));
    query->SetOperand(StatementTestOperation(AutoPtr<AERelationalExpr>(second.Detach())));

    EXPECT_EQ(std::vector<AETable*>({secondTable}), query->GetReferencedTables());
}

TEST(AEStatementTest, ACopyStartsWithoutTheCachesOfItsSource)
{
    // Declared first: the query's condition counts into it when the query goes, at the end.
    int destroyed = 0;
    AutoPtr<AEQuery> query = StatementTestQuery();
    AETable* table = StatementTestTableOf(query.Get());
    SharedPtr<AEValueExpr> column(new AEColumn(table, 0));
    SharedPtr<AEValueExpr> cached = Value("v");
    query->CacheValueExpr(cached);
    query->CacheBooleanExpr(AutoPtr<SQLEngine::AEBooleanExpr>(new StatementTestCondition(&destroyed)));
    // Makes the source collect its table list before it is cloned, so there is something that
    // could wrongly be carried over.
    ASSERT_EQ(1u, query->GetReferencedTables().size());

    AutoPtr<AENode> copy(query->Clone());
    AEQuery* copied = copy->GetAsStatement()->GetAsQuery();
    // Still the test and the source query only: the clone took no reference to the cached value.
    EXPECT_EQ(2, cached->GetRefCount());
    EXPECT_TRUE(copied->GetParameterDatas().empty());
    // The copy's table has none of the source's column references.
    EXPECT_TRUE(copied->GetReferencedTables().empty());
    // Resetting the clone must leave the source's caches alone. The condition is not destroyed,
    // the count stays at 2, and the source still lists its table.
    copied->Reset();
    EXPECT_EQ(0, destroyed);
    EXPECT_EQ(2, cached->GetRefCount());
    EXPECT_EQ(std::vector<AETable*>({table}), query->GetReferencedTables());
}

// Covers the four definition statements as nodes without children, first through one common table
// and then one by one. Their clones are new nodes that point to the same table specification or
// result set, so those objects are shared and not duplicated.
TEST(AEStatementTest, DefinitionsHaveNoChildrenAndShareWhatTheyNameWithTheirCopies)
{
    SharedPtr<SQLEngine::TableSpecification> specification = StatementTestSpecification();
    SharedPtr<SQLEngine::DSIExtResultSet> data =
        MakeTable("K", "S", "T", {{"A", 4, false, 1}, {"B", 4, false, 1}});
    // Refers to the second column, B, in descending order. The sort order is looked for again in
    // the cloned index.
    std::vector<SQLEngine::DSIExtIndexColumn> indexColumns = {
        SQLEngine::DSIExtIndexColumn(data->GetSelectColumns()->GetColumn(1), SQLEngine::SORT_DESCENDING)};

    AECreateTable createTable(specification);
    AECreateIndex createIndex(varav_wstring("IX"), indexColumns, varav_wstring("BTREE"), true, data);
    AEDropIndex dropIndex(varav_wstring("IX"), data);
    AEDropTable dropTable(varav_wstring("K"), varav_wstring("S"), varav_wstring("T"));

    struct Case
    {
        // Borrowed: the statements are locals of the test and outlive this table.
        AEStatement* m_statement;
        SQLEngine::AENodeType m_type;
        const char* m_log;
    };
    const Case kCases[] = {
        {&createIndex, SQLEngine::AE_NT_CREATE_INDEX, "AECreateIndex"},
        {&createTable, SQLEngine::AE_NT_CREATE_TABLE, "AECreateTable"},
        {&dropIndex, SQLEngine::AE_NT_DROP_INDEX, "AEDropIndex"},
        {&dropTable, SQLEngine::AE_NT_DROP_TABLE, "AEDropTable"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_log);
        EXPECT_EQ(c.m_type, c.m_statement->GetNodeType());
        EXPECT_EQ(c.m_log, c.m_statement->GetLogString().GetAsUTF8());
        EXPECT_EQ(0u, c.m_statement->GetChildCount());
        // With no children even index 0 is out of range.
        EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { c.m_statement->GetChild(0); }).m_key);
        EXPECT_NO_THROW(c.m_statement->Validate());
        AutoPtr<AENode> copy(c.m_statement->Clone());
        EXPECT_EQ(c.m_type, copy->GetNodeType());
        // A clone belongs to no tree until someone attaches it.
        EXPECT_EQ(nullptr, copy->GetParent());
        // A checking visitor does not accept definitions: they copy themselves without one.
        EXPECT_EQ("InvalidOperation", CatchAlgebraError(
                                          [&]
                                          {
                                              SQLEngine::AENodeVisitor visitor;
                                              c.m_statement->AcceptVisitor(visitor);
                                          })
                                          .m_key);
    }

    AutoPtr<AENode> tableCopy(createTable.Clone());
    // The same address, so the clone shares the specification instead of copying it.
    EXPECT_EQ(specification.Get(),
              tableCopy->GetAsStatement()->GetAsCreateTable()->GetTableSpecification().Get());

    AutoPtr<AENode> indexCopy(createIndex.Clone());
    const AECreateIndex* index = indexCopy->GetAsStatement()->GetAsCreateIndex();
    EXPECT_EQ("IX", index->GetName().GetAsUTF8());
    EXPECT_EQ("BTREE", index->GetType().GetAsUTF8());
    EXPECT_TRUE(index->IsUnique());
    // Asserted because the next line reads element 0.
    ASSERT_EQ(1u, index->GetColumns().size());
    EXPECT_EQ(SQLEngine::SORT_DESCENDING, index->GetColumns()[0].GetSortOrder());
    // The clone refers to the very result set the source was given.
    EXPECT_EQ(data.Get(), index->GetTable().Get());

    AutoPtr<AENode> dropIndexCopy(dropIndex.Clone());
    EXPECT_EQ("IX", dropIndexCopy->GetAsStatement()->GetAsDropIndex()->GetName().GetAsUTF8());
    EXPECT_EQ(data.Get(), dropIndexCopy->GetAsStatement()->GetAsDropIndex()->GetTable().Get());

    AutoPtr<AENode> dropTableCopy(dropTable.Clone());
    // Unlike the other definitions, a drop table statement carries only the three names, so text
    // is all there is to compare.
    const AEDropTable* dropped = dropTableCopy->GetAsStatement()->GetAsDropTable();
    EXPECT_EQ("K", dropped->GetCatalog().GetAsUTF8());
    EXPECT_EQ("S", dropped->GetSchema().GetAsUTF8());
    EXPECT_EQ("T", dropped->GetTable().GetAsUTF8());

    EXPECT_EQ("InvalidArgument",
              CatchAlgebraError([] { AECreateTable bad{SharedPtr<SQLEngine::TableSpecification>()}; }).m_key);
}

// Markers that carry the same number share one value for the execution, made from the first
// marker asked for; a reset drops them all.
TEST(AEStatementTest, ParametersOfOneNumberShareOneValueUntilTheNextReset)
{
    AutoPtr<AEQuery> query = StatementTestQuery();
    SQLEngine::AEParameter first(2, false, nullptr);
    // Has the same number as the first marker but a different second argument, which comes back
    // later as IsDefaultValue. That shows which of the two markers a value was made from.
    SQLEngine::AEParameter second(2, true, nullptr);
    SQLEngine::AEParameter other(1, false, nullptr);
    char firstValue[] = "abc";
    char secondValue[] = "xy";
    first.SetInputData(firstValue, 3);
    second.SetInputData(secondValue, 2);

    // The first request for number 2 creates the shared value from this marker: three bytes,
    // "abc", not a default.
    SharedPtr<SQLEngine::ETParameterData> data = query->GetOrCreateParameterData(&first);
    ASSERT_FALSE(data.IsNull());
    // The value holds a copy of the bytes.
    EXPECT_EQ(std::string(firstValue), std::string(static_cast<const char*>(data->GetInputData()), 3));
    EXPECT_EQ(3u, data->GetInputLength());
    EXPECT_FALSE(data->IsDefaultValue());
    EXPECT_EQ(nullptr, data->GetOutputData());
    // The second marker gets the existing value; its own bytes "xy" and its default flag play no
    // part as long as that value exists.
    EXPECT_EQ(data.Get(), query->GetOrCreateParameterData(&second).Get());
    SharedPtr<SQLEngine::ETParameterData> otherData = query->GetOrCreateParameterData(&other);
    EXPECT_NE(data.Get(), otherData.Get());
    ASSERT_EQ(2u, query->GetParameterDatas().size());
    // Number 1 comes first although it was requested last, so the values are ordered by number and
    // not by creation.
    EXPECT_EQ(otherData.Get(), query->GetParameterDatas().begin()->second.Get());
    // Held by the local pointer and by the query, which hands out shared ownership.
    EXPECT_EQ(2, data->GetRefCount());

    query->Reset();
    EXPECT_TRUE(query->GetParameterDatas().empty());
    // The query has let go, but the value stays alive for the holder of the local pointer. Its
    // address is therefore still taken when the next one is made.
    EXPECT_EQ(1, data->GetRefCount());
    // After the reset the second marker is the first to ask, so the new value holds "xy" and is
    // flagged as a default.
    SharedPtr<SQLEngine::ETParameterData> again = query->GetOrCreateParameterData(&second);
    EXPECT_NE(data.Get(), again.Get());
    EXPECT_EQ(std::string(secondValue), std::string(static_cast<const char*>(again->GetInputData()), 2));
    EXPECT_TRUE(again->IsDefaultValue());
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { query->GetOrCreateParameterData(nullptr); }).m_key);
}

// While filters are handed to the data engine a value cannot be read; the number is left
// without a value, and a later request makes it.
TEST(AEStatementTest, AParameterValueThatCannotBeReadYetIsMadeAtALaterRequest)
{
    AutoPtr<AEQuery> query = StatementTestQuery();
    SQLEngine::AEParameter parameter(1, false, nullptr);
    char value[] = "v";
    parameter.SetInputData(value, 1);
    // While this mark is set the marker refuses to give its value, although its input data is
    // already there.
    parameter.SetValueVariesDuringExecution(true);
    EXPECT_EQ("CannotQueryParameterValueDuringPassdown",
              CatchAlgebraError([&] { query->GetOrCreateParameterData(&parameter); }).m_key);
    // The failed request still leaves an entry for the number, with a null value. Code that goes
    // through these entries has to expect null.
    ASSERT_EQ(1u, query->GetParameterDatas().size());
    EXPECT_TRUE(query->GetParameterDatas().begin()->second.IsNull());
    parameter.SetValueVariesDuringExecution(false);
    // The null entry does not count as a finished value: the same number is tried again and now
    // gets its data.
    SharedPtr<SQLEngine::ETParameterData> data = query->GetOrCreateParameterData(&parameter);
    ASSERT_FALSE(data.IsNull());
    EXPECT_EQ(std::string(value), std::string(static_cast<const char*>(data->GetInputData()), 1));
}

// A copy has no parameter values of its source.
TEST(AEStatementTest, ACopyHasNoParameterValuesOfItsSource)
{
    AutoPtr<AEQuery> query = StatementTestQuery();
    SQLEngine::AEParameter parameter(1, false, nullptr);
    // No input data was set on this marker, yet the request still creates an entry, and that is
    // all this test needs.
    query->GetOrCreateParameterData(&parameter);
    AutoPtr<AENode> copy(query->Clone());
    EXPECT_TRUE(copy->GetAsStatement()->GetParameterDatas().empty());
    // The source keeps its entry, so cloning neither moved nor cleared it.
    EXPECT_EQ(1u, query->GetParameterDatas().size());
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
