/*
 * Checks that cloning an algebra tree yields a tree that stands without its source. A table of
 * hand-built statements, each with a builder over a seeded store and the expected outline, is run
 * twice: once to copy each statement, destroy the source and compare, and once to see that the
 * node kinds are covered. Further tests build trees that copying or the validator has to refuse,
 * and one nested to the parser's limit. Builders create column references before moving the
 * relation into its parent, because the move empties the pointer they read. The store must outlive
 * the trees built on it.
 */
#include "AETree/AETestPaths.h"
#include "DSIExt/EngineTestSupport.h"

#include "TestStoreSeedLoader.h"
#include "TestStoreSqlDataEngine.h"

#include "AETree/AEAlgebraTestSupport.h"
#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Value/AEScalarFnMetadataFactory.h"
#include "SQLEngine/AEBuilder/Value/AEScalarOrAggrFnBuilder.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Boolean/AEAnd.h"
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Boolean/AEExistsPredicate.h"
#include "SQLEngine/AETree/Boolean/AEInPredicate.h"
#include "SQLEngine/AETree/Boolean/AELikePredicate.h"
#include "SQLEngine/AETree/Boolean/AENot.h"
#include "SQLEngine/AETree/Boolean/AENullPredicate.h"
#include "SQLEngine/AETree/Boolean/AEOr.h"
#include "SQLEngine/AETree/Boolean/AEQuantifiedComparison.h"
#include "SQLEngine/AETree/Relational/AEAggregate.h"
#include "SQLEngine/AETree/Relational/AECrossJoin.h"
#include "SQLEngine/AETree/Relational/AEDistinct.h"
#include "SQLEngine/AETree/Relational/AEDummyTable.h"
#include "SQLEngine/AETree/Relational/AEExcept.h"
#include "SQLEngine/AETree/Relational/AEInsertionTable.h"
#include "SQLEngine/AETree/Relational/AEIntersect.h"
#include "SQLEngine/AETree/Relational/AEJoin.h"
#include "SQLEngine/AETree/Relational/AEProcedure.h"
#include "SQLEngine/AETree/Relational/AEProject.h"
#include "SQLEngine/AETree/Relational/AESelect.h"
#include "SQLEngine/AETree/Relational/AESort.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Relational/AETableConstructor.h"
#include "SQLEngine/AETree/Relational/AETop.h"
#include "SQLEngine/AETree/Relational/AETopNSort.h"
#include "SQLEngine/AETree/Relational/AEUnion.h"
#include "SQLEngine/AETree/Statement/AECloneValidator.h"
#include "SQLEngine/AETree/Statement/AECreateIndex.h"
#include "SQLEngine/AETree/Statement/AECreateTable.h"
#include "SQLEngine/AETree/Statement/AEDropIndex.h"
#include "SQLEngine/AETree/Statement/AEDropTable.h"
#include "SQLEngine/AETree/Statement/AEInsert.h"
#include "SQLEngine/AETree/Statement/AEInsertDefaults.h"
#include "SQLEngine/AETree/Statement/AEProcedureCall.h"
#include "SQLEngine/AETree/Statement/AEQuery.h"
#include "SQLEngine/AETree/Statement/AESearchedDelete.h"
#include "SQLEngine/AETree/Statement/AESearchedUpdate.h"
#include "SQLEngine/AETree/Statement/AESetClause.h"
#include "SQLEngine/AETree/Statement/AESetClauseList.h"
#include "SQLEngine/AETree/Value/AEAdd.h"
#include "SQLEngine/AETree/Value/AEAggrFunction.h"
#include "SQLEngine/AETree/Value/AECoalesce.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AECountStarAggrFunction.h"
#include "SQLEngine/AETree/Value/AECustomAggregateFn.h"
#include "SQLEngine/AETree/Value/AECustomScalarFn.h"
#include "SQLEngine/AETree/Value/AEDefault.h"
#include "SQLEngine/AETree/Value/AEDivide.h"
#include "SQLEngine/AETree/Value/AEIntervalLiteral.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEMultiply.h"
#include "SQLEngine/AETree/Value/AENegate.h"
#include "SQLEngine/AETree/Value/AENull.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/AETree/Value/AERename.h"
#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/AETree/Value/AENullIf.h"
#include "SQLEngine/AETree/Value/AESearchedCase.h"
#include "SQLEngine/AETree/Value/AESearchedWhenClause.h"
#include "SQLEngine/AETree/Value/AESimpleCase.h"
#include "SQLEngine/AETree/Value/AESimpleWhenClause.h"
#include "SQLEngine/AETree/Value/AESubtract.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/AETree/Value/AEValueSubQuery.h"
#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/Parser/PSParseTreeBuilder.h"

#include <gtest/gtest.h>
#include <sql.h>

#include <algorithm>
#include <set>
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
using SQLEngine::AENode;
using SQLEngine::AEQuery;
using SQLEngine::AEQueryOperation;
using SQLEngine::AERelationalExpr;
using SQLEngine::AEStatement;
using SQLEngine::AESubQuery;
using SQLEngine::AETable;
using SQLEngine::AETreeWalker;
using SQLEngine::AEValueExpr;
using SQLEngine::AEValueList;

// The seeded store of the corpus, opened in-process, with a data-engine context over it.
class CloneTestStore
{
public:
    // Each member is built from the address or pointer of earlier ones, in the order connection,
    // statement, engine, context. Initialisers run in declaration order, so the fields below must
    // keep theirs.
    CloneTestStore()
        : m_statement(&m_connection),
          m_engine(new TestStore::TestStoreSqlDataEngine(
              &m_statement,
              TestStore::TestStoreSeedLoader::Load(std::string(AETestSourceDir()) +
                                                   "/Tests/SQLEngine/Corpus/Seeds/Store.seed"),
              TestStore::TestStoreSwitches(), {}, false, TestStore::TestStoreTypeInfoFactory())),
          m_context(new SQLEngine::DSIExtDataEngineContext(&m_statement, m_engine.Get()))
    {
    }

    // Opens the stored table read-only even for the INSERT, UPDATE and DELETE cases, since the
    // tests inspect trees and run no statement. A table that cannot be opened is reported under
    // its schema and name. Each call gives a new node, so calling twice for PEOPLE gives two
    // separate relations.
    AutoPtr<AETable> Table(const char* in_schema, const char* in_name)
    {
        SharedPtr<SQLEngine::DSIExtResultSet> table =
            m_engine->OpenTable(varav_wstring(), varav_wstring(in_schema), varav_wstring(in_name),
                                SQLEngine::TABLE_OPEN_READ_ONLY);
        EXPECT_FALSE(table.IsNull()) << in_schema << "." << in_name;
        return AutoPtr<AETable>(new AETable(table));
    }

    // The table under a correlation name.
    AutoPtr<AETable> Table(const char* in_schema, const char* in_name, const char* in_alias)
    {
        AutoPtr<AETable> table = Table(in_schema, in_name);
        // The correlation name replaces schema and table in the outline: STORE.PEOPLE becomes p,
        // and its AGE column prints as "p"."AGE".
        table->SetCorName(varav_wstring(in_alias));
        return table;
    }

    // These accessors lend pointers that the store goes on owning, so they must not be used once
    // the store is gone.
    TestStore::TestStoreSqlDataEngine* GetEngine() { return m_engine.Get(); }
    SQLEngine::DSIExtDataEngineContext* GetContext() { return m_context.Get(); }
    SQLEngine::ICoercionHandler* GetHandler()
    {
        // Arithmetic, CASE, COALESCE, NULLIF and UNION nodes are given this handler directly,
        // while comparisons are given the context.
        return m_context->GetCustomBehaviorProvider()->GetCoercionHandler();
    }

    // The scope that the query-specification builder would have opened; outlives the trees.
    SQLEngine::AEQueryScope* GetScope() { return &m_scope; }

private:
    // Destruction runs in the reverse of this order: the context goes before the engine and
    // statement it was built on, and the connection goes last.
    FakeEngineConnection m_connection;
    FakeEngineStatement m_statement;
    AutoPtr<TestStore::TestStoreSqlDataEngine> m_engine;
    AutoPtr<SQLEngine::DSIExtDataEngineContext> m_context;
    // One scope per store. The case with proxy columns hands this same object to the aggregation
    // and to the proxies that stand for its columns.
    SQLEngine::AEQueryScope m_scope;
};

// Hands a relation of a concrete type over as the base type that the node constructors take.
// Detach empties in_relation, so a single owner remains. The node keeps its address, which is why
// columns and raw pointers taken earlier still refer to it afterwards.
template <class T> AutoPtr<AERelationalExpr> CloneTestRelation(AutoPtr<T> in_relation)
{
    return AutoPtr<AERelationalExpr>(in_relation.Detach());
}

// Takes ownership of a freshly created condition and gives it the base type. It spares the
// builders below from naming AEBooleanExpr at each nesting level.
template <class T> AutoPtr<SQLEngine::AEBooleanExpr> CloneTestCondition(T* in_condition)
{
    return AutoPtr<SQLEngine::AEBooleanExpr>(in_condition);
}

// Puts the root node of a SELECT on top of a finished relation. The relation must be complete by
// then, because the caller's pointer is empty afterwards.
AutoPtr<AEStatement> CloneTestQuery(AutoPtr<AERelationalExpr> in_relation)
{
    return AutoPtr<AEStatement>(new AEQuery(AutoPtr<AEQueryOperation>(in_relation.Detach())));
}

// Makes a new reference to column in_column, counted from 0, of a relation that must be a named
// one, such as a table or a derived table. Two calls for the same column give two nodes. The
// relation lists the reference among its referenced columns, which CloneAndCheckSelfContained
// later counts.
SharedPtr<AEValueExpr> CloneTestColumn(AERelationalExpr* in_relation, uint16_t in_column)
{
    return SharedPtr<AEValueExpr>(new AEColumn(in_relation->GetAsNamedRelationalExpr(), in_column));
}

// The column of that name.
SharedPtr<AEValueExpr> CloneTestNamedColumn(AERelationalExpr* in_relation, const char* in_name)
{
    // Takes the first column whose name matches exactly. Looking up by name keeps the cases free
    // of the column order in the seed file.
    for (uint16_t i = 0; i < in_relation->GetColumnCount(); ++i)
    {
        if (NameOf(in_relation->GetColumn(i)) == in_name)
        {
            return CloneTestColumn(in_relation, i);
        }
    }
    // A wrong name is recorded as a test failure here and yields a null pointer, so the message
    // names the column that the builder asked for.
    ADD_FAILURE() << "no column " << in_name;
    return SharedPtr<AEValueExpr>();
}

// Keeps the order and any repeated pointers. An empty vector gives an empty list and not a null
// one; the INSERT cases without a column list rely on that difference.
AutoPtr<AEValueList> CloneTestList(const std::vector<SharedPtr<AEValueExpr>>& in_values)
{
    AutoPtr<AEValueList> list(new AEValueList());
    for (SharedPtr<AEValueExpr> value : in_values)
    {
        list->AddNode(value);
    }
    return list;
}

// An unsigned integer literal, or one of another kind as written.
SharedPtr<AEValueExpr> CloneTestLiteral(const char* in_text,
                                        SQLEngine::PSLiteralType in_kind = SQLEngine::PS_LT_USINT)
{
    return SharedPtr<AEValueExpr>(new SQLEngine::AELiteral(in_kind, varav_wstring(in_text), false, true));
}

// The text carries its SQL quotes, as a parser would see it: "'Ops'" goes in, and the outline
// prints Ops without them.
SharedPtr<AEValueExpr> CloneTestText(const char* in_text)
{
    return CloneTestLiteral(in_text, SQLEngine::PS_LT_CHAR_STR);
}

// Compares two single values, but the comparison node works on rows, so each side goes into a list
// of its own. That is why the outlines show an AEValueList between AEComparison and its operand.
AutoPtr<SQLEngine::AEBooleanExpr> CloneTestCompare(CloneTestStore& io_store,
                                                   SQLEngine::SEComparisonType in_operator,
                                                   SharedPtr<AEValueExpr> in_left,
                                                   SharedPtr<AEValueExpr> in_right)
{
    return CloneTestCondition(new SQLEngine::AEComparison(
        io_store.GetContext(), in_operator, CloneTestList({in_left}), CloneTestList({in_right})));
}

// Builds a built-in function call the way its constructor needs it: the name and argument count
// give the function id, the id and arguments give the metadata, and the node then takes over all
// of it.
SharedPtr<AEValueExpr> CloneTestScalarFn(CloneTestStore& io_store, const char* in_name,
                                         const std::vector<SharedPtr<AEValueExpr>>& in_arguments)
{
    const varav_wstring name(in_name);
    AutoPtr<AEValueList> arguments = CloneTestList(in_arguments);
    // The lookup uses the number of arguments as well as the name, so both must match the call
    // being built.
    const SQLEngine::SEScalarFnID id =
        SQLEngine::AEScalarOrAggrFnBuilder::GetScalarFnID(name, static_cast<uint32_t>(in_arguments.size()));
    AutoPtr<Support::SqlTypeMetadata> result;
    AutoPtr<DSI::DSIColumnMetadata> column;
    std::vector<Support::SqlTypeMetadata*> expected;
    // Fills result, column and expected from the arguments. It has to run before the return
    // statement, which moves the argument list away.
    SQLEngine::AEScalarFnMetadataFactory::MakeNewMetadata(io_store.GetContext(), name, id, arguments.Get(),
                                                          result, column, expected);
    return SharedPtr<AEValueExpr>(new SQLEngine::AEScalarFn(name, id, std::move(result), std::move(column),
                                                            std::move(arguments), expected));
}

// The tree as the tree log outlines it: one node per line, four spaces per level.
std::string CloneTestOutline(AENode* in_root)
{
    std::string outline;
    for (AETreeWalker walker(in_root); walker.HasMore();)
    {
        // The level belongs to the node that GetNext is about to return, so it must be read first;
        // after GetNext the walker has moved on. A node at level 2 is indented by 8 spaces.
        const uint32_t level = walker.GetNextLevel();
        AENode* node = walker.GetNext();
        outline += std::string(4 * level, ' ') + node->GetLogString().GetAsUTF8() + "\n";
    }
    return outline;
}

// Collects the nodes in walk order, with a node that hangs in two places listed twice. The
// pointers are borrowed and are good only as long as the tree exists.
std::vector<AENode*> CloneTestNodes(AENode* in_root)
{
    std::vector<AENode*> nodes;
    for (AETreeWalker walker(in_root); walker.HasMore();)
    {
        nodes.push_back(walker.GetNext());
    }
    return nodes;
}

// The names of the statement's result columns, when it is a query.
std::vector<std::string> CloneTestResultNames(AEStatement* in_statement)
{
    std::vector<std::string> names;
    // Other statements give an empty vector, so for them the later comparison of names holds
    // without saying anything about the copy.
    if (SQLEngine::AE_NT_QUERY == in_statement->GetNodeType())
    {
        AEQueryOperation* operation = in_statement->GetAsQuery()->GetOperand();
        for (uint16_t i = 0; i < operation->GetColumnCount(); ++i)
        {
            names.push_back(NameOf(operation->GetColumn(i)));
        }
    }
    return names;
}

// The key of what the statement's own check throws; empty when it passes.
std::string CloneTestValidation(AEStatement* in_statement)
{
    // Turns the outcome of the check into text so that source and copy can be compared after the
    // source is gone. A tree that fails its own check is still usable as a case, provided the copy
    // fails with the same key. Exceptions of other types pass through to the caller.
    try
    {
        in_statement->Validate();
    }
    catch (const Support::ErrorException& e)
    {
        return e.GetMessageKeyOrText().GetAsUTF8();
    }
    return std::string();
}

// Copies the statement and checks that the copy stands on its own: no node shared with the
// source, every column reference bound to a relation of the copy and registered there, none
// left registered with the source's relations; then the source goes first and the copy still
// reads the same. Returns the copy.
AutoPtr<AENode> CloneAndCheckSelfContained(AutoPtr<AEStatement> io_source)
{
    // Outline, names and validation result are taken as plain strings now, because the source is
    // destroyed before the copy is compared with them.
    const std::string outline = CloneTestOutline(io_source.Get());
    const std::vector<std::string> names = CloneTestResultNames(io_source.Get());
    const std::string validation = CloneTestValidation(io_source.Get());
    AutoPtr<AENode> copy(io_source->Clone());
    // The copy is a root of its own and must not point up into the source.
    EXPECT_EQ(nullptr, copy->GetParent());

    const std::vector<AENode*> sourceNodes = CloneTestNodes(io_source.Get());
    const std::vector<AENode*> copyNodes = CloneTestNodes(copy.Get());
    // Sets of addresses answer which tree a node belongs to. The vectors are kept beside them
    // because their sizes also count a node that is met twice.
    const std::set<AENode*> sourceSet(sourceNodes.begin(), sourceNodes.end());
    const std::set<AENode*> copySet(copyNodes.begin(), copyNodes.end());
    EXPECT_EQ(sourceNodes.size(), copyNodes.size());
    for (AENode* node : copyNodes)
    {
        // An address found in both trees would mean that the copy shares a node with the source,
        // which destroying the source could take away.
        EXPECT_EQ(0u, sourceSet.count(node)) << node->GetLogString().GetAsUTF8();
        if (SQLEngine::AE_NT_COLUMN == node->GetNodeType())
        {
            AEColumn* column = node->GetAsValueExpr()->GetAsColumn();
            AENode* relation = column->GetNamedRelationalExpr();
            // The relation of a column is a link and not a child, so the outline alone could look
            // right while the column still pointed into the source.
            EXPECT_EQ(1u, copySet.count(relation)) << node->GetLogString().GetAsUTF8();
            const std::vector<AEColumn*>& registered =
                column->GetNamedRelationalExpr()->GetReferencedColumns();
            // Exactly one entry is expected: 0 would mean that the column was rebound without
            // being registered, and 2 that it was registered twice.
            EXPECT_EQ(1, std::count(registered.begin(), registered.end(), column));
        }
        // A proxy column also refers to its relation by a link, here the aggregation it stands
        // for, and needs the same check as a column.
        if (SQLEngine::AE_NT_PROXY_COLUMN == node->GetNodeType())
        {
            AENode* relation = node->GetAsValueExpr()->GetAsProxyColumn()->GetRelationalExpr();
            EXPECT_EQ(1u, copySet.count(relation)) << node->GetLogString().GetAsUTF8();
        }
    }
    // The second half looks from the source's side: copying must neither take its references away
    // nor leave new ones behind.
    for (AENode* node : sourceNodes)
    {
        if (SQLEngine::AE_NT_COLUMN == node->GetNodeType())
        {
            // The source's own references stay with the source's relations.
            AEColumn* column = node->GetAsValueExpr()->GetAsColumn();
            EXPECT_EQ(1u, sourceSet.count(column->GetNamedRelationalExpr()))
                << node->GetLogString().GetAsUTF8();
            const std::vector<AEColumn*>& registered =
                column->GetNamedRelationalExpr()->GetReferencedColumns();
            // Registration with the source's relation has to be as it was, again one entry for
            // each column.
            EXPECT_EQ(1, std::count(registered.begin(), registered.end(), column));
        }
        // Covers the source's relations whether or not a column of the source names them. A copied
        // column that was first listed here and then rebound without being removed would be found
        // by this loop.
        if (node->IsRelationalExpr())
        {
            for (AEColumn* column : node->GetAsRelationalExpr()->GetReferencedColumns())
            {
                EXPECT_EQ(0u, copySet.count(column)) << node->GetLogString().GetAsUTF8();
            }
        }
    }

    // Destroys the source. The node vectors and sets still hold its addresses, so nothing below
    // may follow them. Whatever the copy still borrowed from the source would now be read from a
    // destroyed tree.
    io_source.Clear();
    AEStatement* copied = copy->GetAsStatement();
    // Column lines print the name of their relation, so producing the outline again follows the
    // rebound links as well as the children.
    EXPECT_EQ(outline, CloneTestOutline(copied));
    EXPECT_EQ(names, CloneTestResultNames(copied));
    EXPECT_EQ(validation, CloneTestValidation(copied));
    return copy;
}

// One statement of the table: what it stands for as SQL, how it is built over the store, and
// the outline of its tree.
struct CloneCase
{
    // A label for failure messages only: no test parses this text, and the tree comes from m_build
    // alone. Changing one means changing the other by hand.
    const char* m_sql;
    // Must not keep anything from the store beyond the tree it returns, as each run passes in a
    // new store.
    std::function<AutoPtr<AEStatement>(CloneTestStore&)> m_build;
    // Lists children in the walker's order. Properties that are not child nodes, such as sort
    // columns, overridden names or the row count of AETop, do not show up here and need the other
    // checks.
    const char* m_outline;
};

// Each row is built by hand, without parser or builder, so a failure points at the nodes or their
// copying. The lambdas capture nothing and work on the store passed in, which lets two tests run
// the same rows independently.
const CloneCase kCloneCases[] = {
    {"SELECT * FROM STORE.PEOPLE",
     [](CloneTestStore& in_store)
     { return CloneTestQuery(CloneTestRelation(in_store.Table("STORE", "PEOPLE"))); },
     "AEQuery\n"
     "    AETable: STORE.PEOPLE\n"},
    {"SELECT 1 (no FROM clause)",
     [](CloneTestStore&) { return CloneTestQuery(AutoPtr<AERelationalExpr>(new SQLEngine::AEDummyTable())); },
     "AEQuery\n"
     "    AEDummyTable\n"},
    {"SELECT * FROM (SELECT * FROM STORE.DEPTS) AS d (p, q, r)",
     [](CloneTestStore& in_store)
     {
         // The derived table owns the stored table below it and is known under the name d.
         AutoPtr<AESubQuery> derived(new AESubQuery(CloneTestRelation(in_store.Table("STORE", "DEPTS")),
                                                    varav_wstring("d"), false, true));
         // Gives the three columns of DEPTS new names. The outline prints just AESubQuery, so it
         // is the comparison of result names that shows whether the copy kept p, q and r.
         derived->OverrideColumnNames({varav_wstring("p"), varav_wstring("q"), varav_wstring("r")}, false);
         return CloneTestQuery(CloneTestRelation(std::move(derived)));
     },
     "AEQuery\n"
     "    AESubQuery\n"
     "        AETable: STORE.DEPTS\n"},
    {"SELECT DEPT_ID, COUNT(*), SUM(DISTINCT BUDGET) FROM STORE.DEPTS GROUP BY DEPT_ID",
     [](CloneTestStore& in_store)
     {
         // Kept in a local pointer until the references to its columns exist, and moved into the
         // aggregation last.
         AutoPtr<AETable> table = in_store.Table("STORE", "DEPTS");
         // DEPT_ID gets one reference here and another in the select list. Both lists end up in
         // the tree, so the two nodes must be separate to have one parent each.
         AutoPtr<AEValueList> grouping = CloneTestList({CloneTestColumn(table.Get(), 0)});
         // Mixes the kinds of output an aggregation can have: a grouping column, a count without
         // an operand, and a function with DISTINCT over a column.
         AutoPtr<AEValueList> aggregation =
             CloneTestList({CloneTestColumn(table.Get(), 0),
                            SharedPtr<AEValueExpr>(new SQLEngine::AECountStarAggrFunction()),
                            SharedPtr<AEValueExpr>(new SQLEngine::AEAggrFunction(
                                SQLEngine::SE_AGGR_FN_SUM, SQLEngine::SE_SET_QUANTIFIER_DISTINCT,
                                CloneTestColumn(table.Get(), 2)))});
         // The grouping list is passed ahead of the aggregation list, but the outline shows the
         // aggregation list first and the grouping list last.
         return CloneTestQuery(AutoPtr<AERelationalExpr>(new SQLEngine::AEAggregate(
             CloneTestRelation(std::move(table)), std::move(grouping), {}, std::move(aggregation), nullptr)));
     },
     "AEQuery\n"
     "    AEAggregate\n"
     "        AETable: STORE.DEPTS\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
     "            AECountStarAggrFunction\n"
     "            AEAggrFunction: SUM DISTINCT\n"
     "                AEColumn: \"STORE\".\"DEPTS\".\"BUDGET\"\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"},
    {"SELECT MAX(x.q) FROM (SELECT * FROM STORE.DEPTS) AS x (p, q, r)",
     [](CloneTestStore& in_store)
     {
         AutoPtr<AESubQuery> derived(new AESubQuery(CloneTestRelation(in_store.Table("STORE", "DEPTS")),
                                                    varav_wstring("x"), false, true));
         // The names are overridden before the column below is made. The outline then has to print
         // that reference to column 1 as "x"."q".
         derived->OverrideColumnNames({varav_wstring("p"), varav_wstring("q"), varav_wstring("r")}, false);
         AutoPtr<AEValueList> aggregation = CloneTestList({SharedPtr<AEValueExpr>(
             new SQLEngine::AEAggrFunction(SQLEngine::SE_AGGR_FN_MAX, SQLEngine::SE_SET_QUANTIFIER_ALL,
                                           CloneTestColumn(derived.Get(), 1)))});
         // The null grouping list leaves the aggregation with two children, so the outline holds
         // one AEValueList and not two.
         return CloneTestQuery(AutoPtr<AERelationalExpr>(
             new SQLEngine::AEAggregate(CloneTestRelation(std::move(derived)), AutoPtr<AEValueList>(), {},
                                        std::move(aggregation), nullptr)));
     },
     "AEQuery\n"
     "    AEAggregate\n"
     "        AESubQuery\n"
     "            AETable: STORE.DEPTS\n"
     "        AEValueList\n"
     "            AEAggrFunction: MAX ALL\n"
     "                AEColumn: \"x\".\"q\"\n"},
    {"SELECT * FROM (VALUES ((SELECT * FROM STORE.PEOPLE AS i), NULL)) AS d",
     [](CloneTestStore& in_store)
     {
         // A derived table inside a scalar subquery inside a VALUES row: the copy has to go from
         // relation to value and back to relation.
         AutoPtr<AESubQuery> inner(new AESubQuery(CloneTestRelation(in_store.Table("STORE", "PEOPLE")),
                                                  varav_wstring("i"), false, true));
         // Wraps a whole relation as a single value, which can then stand in a value list beside
         // the NULL.
         SharedPtr<AEValueExpr> scalar(
             new SQLEngine::AEValueSubQuery(CloneTestRelation(std::move(inner)), false));
         // The row has two values, so the outer derived table d has two output columns.
         AutoPtr<AERelationalExpr> constructor(new SQLEngine::AETableConstructor(
             CloneTestList({scalar, SharedPtr<AEValueExpr>(new SQLEngine::AENull())})));
         return CloneTestQuery(CloneTestRelation(
             AutoPtr<AESubQuery>(new AESubQuery(std::move(constructor), varav_wstring("d"), false, true))));
     },
     "AEQuery\n"
     "    AESubQuery\n"
     "        AETableConstructor\n"
     "            AEValueList\n"
     "                AEValueSubQuery\n"
     "                    AESubQuery\n"
     "                        AETable: STORE.PEOPLE\n"
     "                AENull\n"},
    {"SELECT TOP NULL * FROM (SELECT * FROM STORE.PEOPLE ORDER BY 2) AS s ORDER BY 1 DESC",
     [](CloneTestStore& in_store)
     {
         // Sort columns are counted from 0 while SQL counts from 1: ORDER BY 2 becomes
         // SESortSpec(1, true), and the outer ORDER BY 1 DESC becomes SESortSpec(0, false).
         AutoPtr<AERelationalExpr> sorted(new SQLEngine::AESort(
             CloneTestRelation(in_store.Table("STORE", "PEOPLE")),
             AutoPtr<std::vector<SQLEngine::SESortSpec>>(
                 new std::vector<SQLEngine::SESortSpec>{SQLEngine::SESortSpec(1, true)}),
             0));
         AutoPtr<AESubQuery> derived(new AESubQuery(std::move(sorted), varav_wstring("s"), false, true));
         // One node carries both the row limit and the sort order. The limit, here NULL, is a
         // child and appears in the outline; the sort columns are not.
         return CloneTestQuery(AutoPtr<AERelationalExpr>(new SQLEngine::AETopNSort(
             CloneTestRelation(std::move(derived)), SharedPtr<AEValueExpr>(new SQLEngine::AENull()), false,
             AutoPtr<std::vector<SQLEngine::SESortSpec>>(
                 new std::vector<SQLEngine::SESortSpec>{SQLEngine::SESortSpec(0, false)}),
             0)));
     },
     "AEQuery\n"
     "    AETopNSort\n"
     "        AESubQuery\n"
     "            AESort\n"
     "                AETable: STORE.PEOPLE\n"
     "        AENull\n"},

    {"SELECT DISTINCT TOP 5 UCASE(p.NAME) AS UNAME, -p.AGE + 1 - 2 * 3 / 4, TWICE(p.ID), INTERVAL '2' DAY, "
     "?, "
     "(SELECT MAX(AGE) FROM STORE.PEOPLE) FROM STORE.PEOPLE AS p INNER JOIN STORE.DEPTS AS d ON p.DEPT_ID = "
     "d.DEPT_ID CROSS JOIN (VALUES (1)) AS v",
     [](CloneTestStore& in_store)
     {
         // Both tables stay in local pointers until the ON condition and the select list have
         // their references, since the join below takes them over.
         AutoPtr<AETable> people = in_store.Table("STORE", "PEOPLE", "p");
         AutoPtr<AETable> depts = in_store.Table("STORE", "DEPTS", "d");
         // Built ahead of the join because it has to name columns from both sides, and the join
         // takes the condition together with the tables.
         AutoPtr<SQLEngine::AEBooleanExpr> on = CloneTestCompare(
             in_store, SQLEngine::SE_COMP_EQUAL, CloneTestNamedColumn(people.Get(), "DEPT_ID"),
             CloneTestNamedColumn(depts.Get(), "DEPT_ID"));
         // These three belong to the select list, which is put together much later. They are made
         // here because people is empty once it has moved into the join.
         SharedPtr<AEValueExpr> name = CloneTestNamedColumn(people.Get(), "NAME");
         SharedPtr<AEValueExpr> age = CloneTestNamedColumn(people.Get(), "AGE");
         SharedPtr<AEValueExpr> id = CloneTestNamedColumn(people.Get(), "ID");
         AutoPtr<AERelationalExpr> join(
             new SQLEngine::AEJoin(SQLEngine::AE_INNER_JOIN, CloneTestRelation(std::move(people)),
                                   CloneTestRelation(std::move(depts)), std::move(on)));
         // VALUES is wrapped in a derived table to get the name v, as the FROM clause of the
         // statement gives it.
         AutoPtr<AERelationalExpr> values(
             new AESubQuery(AutoPtr<AERelationalExpr>(
                                new SQLEngine::AETableConstructor(CloneTestList({CloneTestLiteral("1")}))),
                            varav_wstring("v"), false, true));
         // The inner join is the left side and the VALUES table the right side, so the outline
         // shows AEJoin ahead of AESubQuery.
         AutoPtr<AERelationalExpr> from(new SQLEngine::AECrossJoin(std::move(join), std::move(values)));

         SQLEngine::ICoercionHandler* handler = in_store.GetHandler();
         // The expression -AGE + 1 - 2 * 3 / 4 is built from the inside out by SQL precedence:
         // first 2 * 3, then that over 4, then -AGE + 1, and the subtraction last.
         SharedPtr<AEValueExpr> product(
             new SQLEngine::AEMultiply(handler, CloneTestLiteral("2"), CloneTestLiteral("3")));
         // The divisor goes in as an unsigned integer literal, but the outline expects 4 as an
         // approximate numeric one, while 2 and 3 stay integers. The copy has to show the same
         // kind for each.
         SharedPtr<AEValueExpr> quotient(new SQLEngine::AEDivide(handler, product, CloneTestLiteral("4")));
         SharedPtr<AEValueExpr> sum(new SQLEngine::AEAdd(
             handler, SharedPtr<AEValueExpr>(new SQLEngine::AENegate(age)), CloneTestLiteral("1")));
         SharedPtr<AEValueExpr> difference(new SQLEngine::AESubtract(handler, sum, quotient));
         // Opened from the store's engine for one argument. The node is built from the function
         // object it returns, not from a name as with UCASE.
         SharedPtr<SQLEngine::DSIExtScalarFunction> twiceFunction =
             in_store.GetEngine()->OpenScalarFunction(varav_wstring("TWICE"), 1);
         SharedPtr<AEValueExpr> twice(new SQLEngine::AECustomScalarFn(twiceFunction, CloneTestList({id})));
         // A second node for PEOPLE, without a correlation name. Its AGE column prints as
         // "STORE"."PEOPLE"."AGE", so a copy that bound it to the outer p would change the
         // outline.
         AutoPtr<AETable> inner = in_store.Table("STORE", "PEOPLE");
         AutoPtr<AEValueList> maxList = CloneTestList({SharedPtr<AEValueExpr>(
             new SQLEngine::AEAggrFunction(SQLEngine::SE_AGGR_FN_MAX, SQLEngine::SE_SET_QUANTIFIER_ALL,
                                           CloneTestNamedColumn(inner.Get(), "AGE")))});
         // The subquery is a complete aggregation of its own that hangs inside the outer select
         // list as one value.
         SharedPtr<AEValueExpr> scalar(new SQLEngine::AEValueSubQuery(
             AutoPtr<AERelationalExpr>(new SQLEngine::AEAggregate(CloneTestRelation(std::move(inner)),
                                                                  AutoPtr<AEValueList>(), {},
                                                                  std::move(maxList), nullptr)),
             false));
         // Six output values, in the order of the SELECT text. They cover a rename, arithmetic, a
         // custom function, an interval, a parameter and a scalar subquery, so one copy has to
         // handle these value kinds side by side.
         AutoPtr<AEValueList> select = CloneTestList(
             {SharedPtr<AEValueExpr>(new SQLEngine::AERename(CloneTestScalarFn(in_store, "UCASE", {name}),
                                                             varav_wstring("UNAME"))),
              difference, twice,
              SharedPtr<AEValueExpr>(
                  new SQLEngine::AEIntervalLiteral(SQLEngine::PS_LT_INTERVAL_DAY, varav_wstring("2"), 2, 0)),
              SharedPtr<AEValueExpr>(new SQLEngine::AEParameter(1, false, in_store.GetContext())), scalar});
         AutoPtr<AERelationalExpr> project(new SQLEngine::AEProject(std::move(from), std::move(select)));
         // DISTINCT goes above the projection and TOP above DISTINCT: duplicates are removed from
         // the projected rows first, and the limit counts what is left.
         AutoPtr<AERelationalExpr> distinct(new SQLEngine::AEDistinct(std::move(project)));
         // The 5 is no child of AETop, so it is missing from the outline.
         return CloneTestQuery(AutoPtr<AERelationalExpr>(
             new SQLEngine::AETop(std::move(distinct), CloneTestLiteral("5"), false)));
     },
     "AEQuery\n"
     "    AETop\n"
     "        AEDistinct\n"
     "            AEProject\n"
     "                AECrossJoin\n"
     "                    AEJoin: AE_INNER_JOIN\n"
     "                        AETable: p\n"
     "                        AETable: d\n"
     "                        AEComparison: EQ\n"
     "                            AEValueList\n"
     "                                AEColumn: \"p\".\"DEPT_ID\"\n"
     "                            AEValueList\n"
     "                                AEColumn: \"d\".\"DEPT_ID\"\n"
     "                    AESubQuery\n"
     "                        AETableConstructor\n"
     "                            AEValueList\n"
     "                                AELiteral: 1; Unsigned Integer Literal\n"
     "                AEValueList\n"
     "                    AERename: UNAME\n"
     "                        AEScalarFn: UCASE\n"
     "                            AEValueList\n"
     "                                AEColumn: \"p\".\"NAME\"\n"
     "                    AESubtract\n"
     "                        AEAdd\n"
     "                            AENegate\n"
     "                                AEColumn: \"p\".\"AGE\"\n"
     "                            AELiteral: 1; Unsigned Integer Literal\n"
     "                        AEDivide\n"
     "                            AEMultiply\n"
     "                                AELiteral: 2; Unsigned Integer Literal\n"
     "                                AELiteral: 3; Unsigned Integer Literal\n"
     "                            AELiteral: 4; Approximate Numeric Literal\n"
     "                    AECustomScalarFn: TWICE\n"
     "                        AEValueList\n"
     "                            AEColumn: \"p\".\"ID\"\n"
     "                    AEIntervalLiteral: 2; Day Interval\n"
     "                    AEParameter\n"
     "                    AEValueSubQuery\n"
     "                        AEAggregate\n"
     "                            AETable: STORE.PEOPLE\n"
     "                            AEValueList\n"
     "                                AEAggrFunction: MAX ALL\n"
     "                                    AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"},
    {"SELECT * FROM STORE.PEOPLE AS p WHERE p.NAME LIKE 'B%' AND (p.CITY IS NULL OR NOT EXISTS (SELECT * "
     "FROM "
     "STORE.DEPTS)) AND p.DEPT_ID IN (10, 20) AND p.AGE > ALL (SELECT AGE FROM STORE.PEOPLE) AND "
     "CASE WHEN p.AGE > 30 THEN 'old' ELSE NULL END = CASE p.CITY WHEN 'Oslo' THEN 'o' END",
     [](CloneTestStore& in_store)
     {
         AutoPtr<AETable> people = in_store.Table("STORE", "PEOPLE", "p");
         // One address for the outer table, used by conditions at several nesting depths. The
         // table itself moves into the selection at the very end, after the last reference is
         // made.
         AERelationalExpr* p = people.Get();
         // The null last argument means that there is no ESCAPE character. The node then has two
         // children, the column and the pattern.
         AutoPtr<SQLEngine::AEBooleanExpr> like = CloneTestCondition(
             new SQLEngine::AELikePredicate(in_store.GetContext(), CloneTestNamedColumn(p, "NAME"),
                                            CloneTestText("'B%'"), SharedPtr<AEValueExpr>()));
         AutoPtr<SQLEngine::AEBooleanExpr> isNull = CloneTestCondition(
             new SQLEngine::AENullPredicate(CloneTestList({CloneTestNamedColumn(p, "CITY")})));
         // The subquery is a bare table without a projection, which is enough to ask whether rows
         // exist.
         AutoPtr<SQLEngine::AEBooleanExpr> exists = CloneTestCondition(
             new SQLEngine::AEExistsPredicate(CloneTestRelation(in_store.Table("STORE", "DEPTS"))));
         // The parentheses of the SQL text become this node: IS NULL on the left, NOT over EXISTS
         // on the right.
         AutoPtr<SQLEngine::AEBooleanExpr> either = CloneTestCondition(new SQLEngine::AEOr(
             std::move(isNull), CloneTestCondition(new SQLEngine::AENot(std::move(exists)))));
         // The right side of IN is passed as a plain AENode, so the list of 10 and 20 is detached
         // and given that wider type.
         AutoPtr<SQLEngine::AEBooleanExpr> in = CloneTestCondition(new SQLEngine::AEInPredicate(
             in_store.GetContext(), CloneTestList({CloneTestNamedColumn(p, "DEPT_ID")}),
             AutoPtr<AENode>(CloneTestList({CloneTestLiteral("10"), CloneTestLiteral("20")}).Detach())));
         // Another PEOPLE node for the subquery of > ALL. The compared value comes from p and the
         // subquery's values from this one, so the copy has to keep two relations over one stored
         // table apart.
         AutoPtr<AETable> ages = in_store.Table("STORE", "PEOPLE");
         AutoPtr<AEValueList> agesList = CloneTestList({CloneTestNamedColumn(ages.Get(), "AGE")});
         AutoPtr<SQLEngine::AEBooleanExpr> all = CloneTestCondition(new SQLEngine::AEQuantifiedComparison(
             in_store.GetContext(), SQLEngine::SE_COMP_GT, SQLEngine::SE_QUANT_ALL,
             CloneTestList({CloneTestNamedColumn(p, "AGE")}),
             AutoPtr<AERelationalExpr>(
                 new SQLEngine::AEProject(CloneTestRelation(std::move(ages)), std::move(agesList)))));
         SQLEngine::ICoercionHandler* handler = in_store.GetHandler();
         // WHEN clauses are values kept in a list, each pairing a condition with a result. ELSE
         // NULL is written out, so an AENull node follows the list in the outline.
         SharedPtr<AEValueExpr> searched(new SQLEngine::AESearchedCase(
             CloneTestList({SharedPtr<AEValueExpr>(new SQLEngine::AESearchedWhenClause(
                 CloneTestCompare(in_store, SQLEngine::SE_COMP_GT, CloneTestNamedColumn(p, "AGE"),
                                  CloneTestLiteral("30")),
                 CloneTestText("'old'")))}),
             SharedPtr<AEValueExpr>(new SQLEngine::AENull()), handler));
         // This CASE compares p.CITY with the value of its WHEN clause. It has no ELSE, so a null
         // pointer is passed and no child appears for it, in contrast to the CASE above.
         SharedPtr<AEValueExpr> simple(new SQLEngine::AESimpleCase(
             CloneTestNamedColumn(p, "CITY"),
             CloneTestList({SharedPtr<AEValueExpr>(
                 new SQLEngine::AESimpleWhenClause(CloneTestText("'Oslo'"), CloneTestText("'o'")))}),
             SharedPtr<AEValueExpr>(), handler));
         AutoPtr<SQLEngine::AEBooleanExpr> cases =
             CloneTestCompare(in_store, SQLEngine::SE_COMP_EQUAL, searched, simple);
         // The grouping is ((like AND either) AND (in AND all)) AND cases. The outline fixes
         // exactly this nesting, so regrouping the calls changes the expected text even though the
         // logic stays the same.
         AutoPtr<SQLEngine::AEBooleanExpr> condition(new SQLEngine::AEAnd(
             CloneTestCondition(new SQLEngine::AEAnd(
                 CloneTestCondition(new SQLEngine::AEAnd(std::move(like), std::move(either))),
                 CloneTestCondition(new SQLEngine::AEAnd(std::move(in), std::move(all))))),
             std::move(cases)));
         return CloneTestQuery(AutoPtr<AERelationalExpr>(
             new SQLEngine::AESelect(CloneTestRelation(std::move(people)), std::move(condition))));
     },
     "AEQuery\n"
     "    AESelect\n"
     "        AETable: p\n"
     "        AEAnd\n"
     "            AEAnd\n"
     "                AEAnd\n"
     "                    AELikePredicate\n"
     "                        AEColumn: \"p\".\"NAME\"\n"
     "                        AELiteral: B%; Character String Literal\n"
     "                    AEOr\n"
     "                        AENullPredicate\n"
     "                            AEValueList\n"
     "                                AEColumn: \"p\".\"CITY\"\n"
     "                        AENot\n"
     "                            AEExistsPredicate\n"
     "                                AETable: STORE.DEPTS\n"
     "                AEAnd\n"
     "                    AEInPredicate\n"
     "                        AEValueList\n"
     "                            AEColumn: \"p\".\"DEPT_ID\"\n"
     "                        AEValueList\n"
     "                            AELiteral: 10; Unsigned Integer Literal\n"
     "                            AELiteral: 20; Unsigned Integer Literal\n"
     "                    AEQuantifiedComparison: GT\n"
     "                        AEValueList\n"
     "                            AEColumn: \"p\".\"AGE\"\n"
     "                        AEProject\n"
     "                            AETable: STORE.PEOPLE\n"
     "                            AEValueList\n"
     "                                AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "            AEComparison: EQ\n"
     "                AEValueList\n"
     "                    AESearchedCase\n"
     "                        AEValueList\n"
     "                            AESearchedWhenClause\n"
     "                                AEComparison: GT\n"
     "                                    AEValueList\n"
     "                                        AEColumn: \"p\".\"AGE\"\n"
     "                                    AEValueList\n"
     "                                        AELiteral: 30; Unsigned Integer Literal\n"
     "                                AELiteral: old; Character String Literal\n"
     "                        AENull\n"
     "                AEValueList\n"
     "                    AESimpleCase\n"
     "                        AEColumn: \"p\".\"CITY\"\n"
     "                        AEValueList\n"
     "                            AESimpleWhenClause\n"
     "                                AELiteral: Oslo; Character String Literal\n"
     "                                AELiteral: o; Character String Literal\n"},
    {"SELECT COALESCE(p.AGE, p.DEPT_ID, 0), NULLIF(p.CITY, 'Oslo') FROM STORE.PEOPLE AS p",
     [](CloneTestStore& in_store)
     {
         AutoPtr<AETable> people = in_store.Table("STORE", "PEOPLE", "p");
         AERelationalExpr* p = people.Get();
         SQLEngine::ICoercionHandler* handler = in_store.GetHandler();
         // The three arguments sit in one list below the node. Two are columns of p and the last a
         // literal, so the list mixes rebound and plain values.
         SharedPtr<AEValueExpr> coalesce(new SQLEngine::AECoalesce(
             CloneTestList(
                 {CloneTestNamedColumn(p, "AGE"), CloneTestNamedColumn(p, "DEPT_ID"), CloneTestLiteral("0")}),
             handler));
         // NULLIF(a, b) is kept as the equality a = b. The constructor needs the concrete
         // AEComparison, which CloneTestCompare cannot provide because it returns the base type.
         AutoPtr<SQLEngine::AEComparison> equal(
             new SQLEngine::AEComparison(in_store.GetContext(), SQLEngine::SE_COMP_EQUAL,
                                         CloneTestList({CloneTestNamedColumn(p, "CITY")}),
                                         CloneTestList({CloneTestText("'Oslo'")})));
         SharedPtr<AEValueExpr> nullIf(new SQLEngine::AENullIf(std::move(equal), handler));
         return CloneTestQuery(AutoPtr<AERelationalExpr>(new SQLEngine::AEProject(
             CloneTestRelation(std::move(people)), CloneTestList({coalesce, nullIf}))));
     },
     "AEQuery\n"
     "    AEProject\n"
     "        AETable: p\n"
     "        AEValueList\n"
     "            AECoalesce\n"
     "                AEValueList\n"
     "                    AEColumn: \"p\".\"AGE\"\n"
     "                    AEColumn: \"p\".\"DEPT_ID\"\n"
     "                    AELiteral: 0; Unsigned Integer Literal\n"
     "            AENullIf\n"
     "                AEComparison: EQ\n"
     "                    AEValueList\n"
     "                        AEColumn: \"p\".\"CITY\"\n"
     "                    AEValueList\n"
     "                        AELiteral: Oslo; Character String Literal\n"},
    {"SELECT d.DEPT_ID, COUNT(*), SUM(d.BUDGET), PRODUCT(d.BUDGET) FROM STORE.DEPTS AS d GROUP BY d.DEPT_ID "
     "HAVING COUNT(*) > 0 ORDER BY 2",
     [](CloneTestStore& in_store)
     {
         AutoPtr<AETable> depts = in_store.Table("STORE", "DEPTS", "d");
         // Needed because depts is moved in the same call that makes the grouping column. The
         // order in which arguments are evaluated is not fixed, so depts could already be empty
         // there, while this address stays good.
         AETable* d = depts.Get();
         // A custom aggregate is looked up with its set quantifier and its number of arguments;
         // the outline then prints PRODUCT ALL.
         SharedPtr<SQLEngine::DSIExtAggregateFunction> productFunction =
             in_store.GetEngine()->OpenAggregateFunction(varav_wstring("PRODUCT"),
                                                         SQLEngine::SE_SET_QUANTIFIER_ALL, 1);
         // These four values are used twice: they form the aggregation list, and each is also
         // handed to the proxy columns that stand for it above the aggregation.
         SharedPtr<AEValueExpr> key = CloneTestNamedColumn(depts.Get(), "DEPT_ID");
         SharedPtr<AEValueExpr> count(new SQLEngine::AECountStarAggrFunction());
         SharedPtr<AEValueExpr> sum(
             new SQLEngine::AEAggrFunction(SQLEngine::SE_AGGR_FN_SUM, SQLEngine::SE_SET_QUANTIFIER_ALL,
                                           CloneTestNamedColumn(depts.Get(), "BUDGET")));
         SharedPtr<AEValueExpr> product(new SQLEngine::AECustomAggregateFn(
             productFunction, CloneTestNamedColumn(depts.Get(), "BUDGET")));
         // Unlike the earlier aggregations this one gets a scope, the same one that its proxy
         // columns are created with.
         AutoPtr<AERelationalExpr> aggregate(new SQLEngine::AEAggregate(
             CloneTestRelation(std::move(depts)), CloneTestList({CloneTestNamedColumn(d, "DEPT_ID")}), {},
             CloneTestList({key, count, sum, product}), in_store.GetScope()));
         // The aggregation moves into the selection below, but its address does not change, so the
         // proxies can go on naming it.
         AERelationalExpr* grouped = aggregate.Get();
         // Makes a new proxy for output in_column of the aggregation, counted from 0: 0 is the
         // key, 1 the count, 2 the sum and 3 the product. Number and expression must belong
         // together.
         auto proxy = [&](uint16_t in_column, SharedPtr<AEValueExpr> in_expr)
         {
             return SharedPtr<AEValueExpr>(
                 new SQLEngine::AEProxyColumn(in_expr, in_store.GetScope(), grouped, in_column));
         };
         // HAVING becomes an ordinary selection above the aggregation. It reads the count through
         // a proxy, as the count is computed below it.
         AutoPtr<SQLEngine::AEBooleanExpr> having =
             CloneTestCompare(in_store, SQLEngine::SE_COMP_GT, proxy(1, count), CloneTestLiteral("0"));
         AutoPtr<AERelationalExpr> select(new SQLEngine::AESelect(std::move(aggregate), std::move(having)));
         // The second proxy for column 1 is a node of its own beside the one in HAVING. In the
         // outline, proxy 0 prints the name of its column, and the others print the aggregation
         // and their number.
         AutoPtr<AERelationalExpr> project(new SQLEngine::AEProject(
             std::move(select),
             CloneTestList({proxy(0, key), proxy(1, count), proxy(2, sum), proxy(3, product)})));
         // ORDER BY 2 is the count: output column 1 when counted from 0, ascending.
         return CloneTestQuery(AutoPtr<AERelationalExpr>(new SQLEngine::AESort(
             std::move(project),
             AutoPtr<std::vector<SQLEngine::SESortSpec>>(
                 new std::vector<SQLEngine::SESortSpec>{SQLEngine::SESortSpec(1, true)}),
             0)));
     },
     "AEQuery\n"
     "    AESort\n"
     "        AEProject\n"
     "            AESelect\n"
     "                AEAggregate\n"
     "                    AETable: d\n"
     "                    AEValueList\n"
     "                        AEColumn: \"d\".\"DEPT_ID\"\n"
     "                        AECountStarAggrFunction\n"
     "                        AEAggrFunction: SUM ALL\n"
     "                            AEColumn: \"d\".\"BUDGET\"\n"
     "                        AECustomAggregateFn: PRODUCT ALL\n"
     "                            AEColumn: \"d\".\"BUDGET\"\n"
     "                    AEValueList\n"
     "                        AEColumn: \"d\".\"DEPT_ID\"\n"
     "                AEComparison: GT\n"
     "                    AEValueList\n"
     "                        AEProxyColumn: AEAggregate - column #1\n"
     "                    AEValueList\n"
     "                        AELiteral: 0; Unsigned Integer Literal\n"
     "            AEValueList\n"
     "                AEProxyColumn: STORE.DEPTS.DEPT_ID\n"
     "                AEProxyColumn: AEAggregate - column #1\n"
     "                AEProxyColumn: AEAggregate - column #2\n"
     "                AEProxyColumn: AEAggregate - column #3\n"},

    {"SELECT p.ID FROM STORE.PEOPLE AS p UNION ALL SELECT d.DEPT_ID FROM STORE.DEPTS AS d LEFT OUTER JOIN "
     "STORE.PEOPLE AS q ON d.DEPT_ID = q.DEPT_ID FULL OUTER JOIN (SELECT * FROM STORE.NUMBERS) AS n ON 1 = 1",
     [](CloneTestStore& in_store)
     {
         AutoPtr<AETable> people = in_store.Table("STORE", "PEOPLE", "p");
         // The reference is made while people still holds the table; the projection takes both
         // over in the next statement.
         AutoPtr<AEValueList> left = CloneTestList({CloneTestNamedColumn(people.Get(), "ID")});
         AutoPtr<AERelationalExpr> first(
             new SQLEngine::AEProject(CloneTestRelation(std::move(people)), std::move(left)));
         AutoPtr<AETable> depts = in_store.Table("STORE", "DEPTS", "d");
         AutoPtr<AETable> others = in_store.Table("STORE", "PEOPLE", "q");
         // This one pointer goes into the join condition and into the select list of the second
         // branch. The walk meets it in both places, so the outline prints "d"."DEPT_ID" twice.
         SharedPtr<AEValueExpr> deptId = CloneTestNamedColumn(depts.Get(), "DEPT_ID");
         AutoPtr<SQLEngine::AEBooleanExpr> on = CloneTestCompare(
             in_store, SQLEngine::SE_COMP_EQUAL, deptId, CloneTestNamedColumn(others.Get(), "DEPT_ID"));
         // The left outer join becomes the left side of the full outer join below, following the
         // order of the SQL text.
         AutoPtr<AERelationalExpr> outer(
             new SQLEngine::AEJoin(SQLEngine::AE_LEFT_OUTER_JOIN, CloneTestRelation(std::move(depts)),
                                   CloneTestRelation(std::move(others)), std::move(on)));
         // A derived table without overridden names, standing as the right side of a join.
         AutoPtr<AERelationalExpr> numbers(new AESubQuery(
             CloneTestRelation(in_store.Table("STORE", "NUMBERS")), varav_wstring("n"), false, true));
         // The condition 1 = 1 names no relation, so this join checks that a condition without
         // columns is copied as well.
         AutoPtr<AERelationalExpr> full(
             new SQLEngine::AEJoin(SQLEngine::AE_FULL_OUTER_JOIN, std::move(outer), std::move(numbers),
                                   CloneTestCompare(in_store, SQLEngine::SE_COMP_EQUAL, CloneTestLiteral("1"),
                                                    CloneTestLiteral("1"))));
         AutoPtr<AERelationalExpr> second(new SQLEngine::AEProject(std::move(full), CloneTestList({deptId})));
         // Both branches have one output column. They share no relation, although PEOPLE is opened
         // in each of them, under p and under q.
         return CloneTestQuery(AutoPtr<AERelationalExpr>(
             new SQLEngine::AEUnion(in_store.GetHandler(), std::move(first), std::move(second), true)));
     },
     "AEQuery\n"
     "    AEUnion\n"
     "        AEProject\n"
     "            AETable: p\n"
     "            AEValueList\n"
     "                AEColumn: \"p\".\"ID\"\n"
     "        AEProject\n"
     "            AEJoin: AE_FULL_OUTER_JOIN\n"
     "                AEJoin: AE_LEFT_OUTER_JOIN\n"
     "                    AETable: d\n"
     "                    AETable: q\n"
     "                    AEComparison: EQ\n"
     "                        AEValueList\n"
     "                            AEColumn: \"d\".\"DEPT_ID\"\n"
     "                        AEValueList\n"
     "                            AEColumn: \"q\".\"DEPT_ID\"\n"
     "                AESubQuery\n"
     "                    AETable: STORE.NUMBERS\n"
     "                AEComparison: EQ\n"
     "                    AEValueList\n"
     "                        AELiteral: 1; Unsigned Integer Literal\n"
     "                    AEValueList\n"
     "                        AELiteral: 1; Unsigned Integer Literal\n"
     "            AEValueList\n"
     "                AEColumn: \"d\".\"DEPT_ID\"\n"},
    {"SELECT * FROM STORE.DEPTS AS d RIGHT OUTER JOIN STORE.PEOPLE AS p (a join whose condition was taken)",
     [](CloneTestStore& in_store)
     {
         // Uses the constructor without a condition, which gives a join with two children. Copying
         // has to cope with the missing third one and must not invent it.
         return CloneTestQuery(AutoPtr<AERelationalExpr>(new SQLEngine::AEJoin(
             SQLEngine::AE_RIGHT_OUTER_JOIN, CloneTestRelation(in_store.Table("STORE", "DEPTS", "d")),
             CloneTestRelation(in_store.Table("STORE", "PEOPLE", "p")))));
     },
     "AEQuery\n"
     "    AEJoin: AE_RIGHT_OUTER_JOIN\n"
     "        AETable: d\n"
     "        AETable: p\n"},
    {"SELECT 'x' WHERE TRUE (no FROM clause)",
     [](CloneTestStore&)
     {
         // Even a SELECT without FROM needs an input below its selection; the dummy table fills
         // that place. TRUE is a node of its own kind with no children.
         AutoPtr<AERelationalExpr> select(
             new SQLEngine::AESelect(AutoPtr<AERelationalExpr>(new SQLEngine::AEDummyTable()),
                                     CloneTestCondition(new SQLEngine::AEBooleanTrue())));
         return CloneTestQuery(AutoPtr<AERelationalExpr>(
             new SQLEngine::AEProject(std::move(select), CloneTestList({CloneTestText("'x'")}))));
     },
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AEDummyTable\n"
     "            AEBooleanTrue\n"
     "        AEValueList\n"
     "            AELiteral: x; Character String Literal\n"},
    {"INSERT INTO STORE.DEPTS (DEPT_ID, TITLE, BUDGET) VALUES (60, 'Ops', DEFAULT)",
     [](CloneTestStore& in_store)
     {
         AutoPtr<AETable> depts = in_store.Table("STORE", "DEPTS");
         // The target columns refer to the table that is being filled, so they must exist before
         // depts moves into the statement.
         AutoPtr<AEValueList> columns = CloneTestList({CloneTestNamedColumn(depts.Get(), "DEPT_ID"),
                                                       CloneTestNamedColumn(depts.Get(), "TITLE"),
                                                       CloneTestNamedColumn(depts.Get(), "BUDGET")});
         // DEFAULT is a node that marks its position in the row. The row has three values, one for
         // each of the columns listed above.
         AutoPtr<AERelationalExpr> row(new SQLEngine::AETableConstructor(
             CloneTestList({CloneTestLiteral("60"), CloneTestText("'Ops'"),
                            SharedPtr<AEValueExpr>(new SQLEngine::AEDefault())})));
         // The constructor takes table, columns, row, but the outline expects table, row, columns.
         return AutoPtr<AEStatement>(new SQLEngine::AEInsert(std::move(depts), std::move(columns),
                                                             std::move(row), in_store.GetContext()));
     },
     "AEInsert\n"
     "    AETable: STORE.DEPTS\n"
     "    AETableConstructor\n"
     "        AEValueList\n"
     "            AELiteral: 60; Unsigned Integer Literal\n"
     "            AELiteral: Ops; Character String Literal\n"
     "            AEDefault\n"
     "    AEValueList\n"
     "        AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
     "        AEColumn: \"STORE\".\"DEPTS\".\"TITLE\"\n"
     "        AEColumn: \"STORE\".\"DEPTS\".\"BUDGET\"\n"},
    {"INSERT INTO STORE.PEOPLE SELECT * FROM STORE.PEOPLE AS x WHERE x.ID > ?",
     [](CloneTestStore& in_store)
     {
         AutoPtr<AETable> people = in_store.Table("STORE", "PEOPLE");
         // The stored table appears twice, as the target and under the name x as the source. The
         // condition has to follow x into the copy and not the target.
         AutoPtr<AETable> source = in_store.Table("STORE", "PEOPLE", "x");
         AutoPtr<SQLEngine::AEBooleanExpr> condition = CloneTestCompare(
             in_store, SQLEngine::SE_COMP_GT, CloneTestNamedColumn(source.Get(), "ID"),
             SharedPtr<AEValueExpr>(new SQLEngine::AEParameter(1, false, in_store.GetContext())));
         AutoPtr<AERelationalExpr> select(
             new SQLEngine::AESelect(CloneTestRelation(std::move(source)), std::move(condition)));
         // The column list is present but empty, and the outline shows no AEValueList for it under
         // AEInsert.
         return AutoPtr<AEStatement>(new SQLEngine::AEInsert(std::move(people), CloneTestList({}),
                                                             std::move(select), in_store.GetContext()));
     },
     "AEInsert\n"
     "    AETable: STORE.PEOPLE\n"
     "    AESelect\n"
     "        AETable: x\n"
     "        AEComparison: GT\n"
     "            AEValueList\n"
     "                AEColumn: \"x\".\"ID\"\n"
     "            AEValueList\n"
     "                AEParameter\n"},
    {"INSERT INTO STORE.DEPTS VALUES (60, 'Ops', 1), (70, ?, NULL)",
     [](CloneTestStore& in_store)
     {
         AutoPtr<AETable> depts = in_store.Table("STORE", "DEPTS");
         // Collects the rows and owns them until the insertion table is made. Each list is
         // detached on the way in, so it is not deleted twice.
         Support::AutoVector<AEValueList> rows;
         rows.TakeOwnership(
             CloneTestList({CloneTestLiteral("60"), CloneTestText("'Ops'"), CloneTestLiteral("1")}).Detach());
         rows.TakeOwnership(CloneTestList({CloneTestLiteral("70"),
                                           SharedPtr<AEValueExpr>(
                                               new SQLEngine::AEParameter(1, false, in_store.GetContext())),
                                           SharedPtr<AEValueExpr>(new SQLEngine::AENull())})
                                .Detach());
         // Describes the three columns that the rows are meant for: integer, varchar and decimal.
         // Both rows hold three values to match, and each row appears in the outline as a list
         // directly below the table.
         AutoPtr<AERelationalExpr> values(new SQLEngine::AEInsertionTable(
             AutoPtr<DSI::IColumns>(MakeColumns({SQL_INTEGER, SQL_VARCHAR, SQL_DECIMAL}).Detach()), rows));
         return AutoPtr<AEStatement>(new SQLEngine::AEInsert(std::move(depts), CloneTestList({}),
                                                             std::move(values), in_store.GetContext()));
     },
     "AEInsert\n"
     "    AETable: STORE.DEPTS\n"
     "    AEInsertionTable\n"
     "        AEValueList\n"
     "            AELiteral: 60; Unsigned Integer Literal\n"
     "            AELiteral: Ops; Character String Literal\n"
     "            AELiteral: 1; Unsigned Integer Literal\n"
     "        AEValueList\n"
     "            AELiteral: 70; Unsigned Integer Literal\n"
     "            AEParameter\n"
     "            AENull\n"},
    {"INSERT INTO STORE.DEPTS DEFAULT VALUES",
     [](CloneTestStore& in_store)
     { return AutoPtr<AEStatement>(new SQLEngine::AEInsertDefaults(in_store.Table("STORE", "DEPTS"))); },
     "AEInsertDefaults\n"
     "    AETable: STORE.DEPTS\n"},
    {"UPDATE STORE.PEOPLE SET AGE = AGE + 1, CITY = ? WHERE ID = 3",
     [](CloneTestStore& in_store)
     {
         AutoPtr<AETable> people = in_store.Table("STORE", "PEOPLE");
         AERelationalExpr* p = people.Get();
         // A SET clause needs a pointer to the concrete column type. The new SharedPtr is made
         // from the raw pointer while the temporary one still holds the node, which works only
         // because the count is kept with the node and not with the pointer.
         auto target = [&](const char* in_name)
         { return SharedPtr<AEColumn>(CloneTestNamedColumn(p, in_name)->GetAsColumn()); };
         AutoPtr<SQLEngine::AESetClauseList> clauses(new SQLEngine::AESetClauseList());
         // AGE occurs twice in this clause, as the target and as an operand of the addition. They
         // are two references to one table column, and the copy must register both with its own
         // table.
         clauses->AddNode(SharedPtr<SQLEngine::AESetClause>(new SQLEngine::AESetClause(
             target("AGE"),
             SharedPtr<AEValueExpr>(new SQLEngine::AEAdd(
                 in_store.GetHandler(), CloneTestNamedColumn(p, "AGE"), CloneTestLiteral("1"))))));
         clauses->AddNode(SharedPtr<SQLEngine::AESetClause>(new SQLEngine::AESetClause(
             target("CITY"),
             SharedPtr<AEValueExpr>(new SQLEngine::AEParameter(1, false, in_store.GetContext())))));
         // The last use of p before people moves into the statement below, which takes table,
         // clauses and condition together.
         AutoPtr<SQLEngine::AEBooleanExpr> condition = CloneTestCompare(
             in_store, SQLEngine::SE_COMP_EQUAL, CloneTestNamedColumn(p, "ID"), CloneTestLiteral("3"));
         return AutoPtr<AEStatement>(
             new SQLEngine::AESearchedUpdate(std::move(people), std::move(clauses), std::move(condition)));
     },
     "AESearchedUpdate\n"
     "    AETable: STORE.PEOPLE\n"
     "    AESetClauseList\n"
     "        AESetClause\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "            AEAdd\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                AELiteral: 1; Unsigned Integer Literal\n"
     "        AESetClause\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"
     "            AEParameter\n"
     "    AEComparison: EQ\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "        AEValueList\n"
     "            AELiteral: 3; Unsigned Integer Literal\n"},
    {"DELETE FROM STORE.PEOPLE WHERE CITY IS NULL",
     [](CloneTestStore& in_store)
     {
         AutoPtr<AETable> people = in_store.Table("STORE", "PEOPLE");
         // Built before the statement because people is still needed to find CITY. IS NULL tests a
         // list of values, hence the AEValueList in the outline.
         AutoPtr<SQLEngine::AEBooleanExpr> condition = CloneTestCondition(
             new SQLEngine::AENullPredicate(CloneTestList({CloneTestNamedColumn(people.Get(), "CITY")})));
         return AutoPtr<AEStatement>(
             new SQLEngine::AESearchedDelete(std::move(people), std::move(condition)));
     },
     "AESearchedDelete\n"
     "    AETable: STORE.PEOPLE\n"
     "    AENullPredicate\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"},
    {"SELECT * FROM {CALL STORE.LIST_DEPTS(100)}",
     [](CloneTestStore& in_store)
     {
         // The procedure object comes from the store's engine, found by schema and name, and is
         // then shared with the node.
         SharedPtr<SQLEngine::DSIExtProcedure> procedure = in_store.GetEngine()->OpenProcedure(
             varav_wstring(), varav_wstring("STORE"), varav_wstring("LIST_DEPTS"));
         // Here the procedure stands in a query as a relation. The next case uses the same node
         // type as a statement of its own.
         return CloneTestQuery(AutoPtr<AERelationalExpr>(
             new SQLEngine::AEProcedure(procedure, CloneTestList({CloneTestLiteral("100")}), false)));
     },
     "AEQuery\n"
     "    AEProcedure: \n"
     "        AEValueList\n"
     "            AELiteral: 100; Unsigned Integer Literal\n"},
    {"{CALL STORE.SPLIT_NAME(?, ?, ?, DEFAULT)}",
     [](CloneTestStore& in_store)
     {
         SharedPtr<SQLEngine::DSIExtProcedure> procedure = in_store.GetEngine()->OpenProcedure(
             varav_wstring(), varav_wstring("STORE"), varav_wstring("SPLIT_NAME"));
         std::vector<SharedPtr<AEValueExpr>> arguments;
         // Parameters are numbered from 1, in the order of the question marks in the SQL text.
         for (uint16_t i = 1; i <= 3; ++i)
         {
             arguments.push_back(
                 SharedPtr<AEValueExpr>(new SQLEngine::AEParameter(i, false, in_store.GetContext())));
         }
         // The fourth argument is the DEFAULT of the call and differs from the others by the flag
         // true. The outline prints AEParameter for it as well, so that difference does not show
         // there.
         arguments.push_back(
             SharedPtr<AEValueExpr>(new SQLEngine::AEParameter(4, true, in_store.GetContext())));
         // The statement takes the procedure by its concrete type, so the AERelationalExpr helper
         // is not used here.
         return AutoPtr<AEStatement>(new SQLEngine::AEProcedureCall(AutoPtr<SQLEngine::AEProcedure>(
             new SQLEngine::AEProcedure(procedure, CloneTestList(arguments), false))));
     },
     "AEProcedureCall\n"
     "    AEProcedure: \n"
     "        AEValueList\n"
     "            AEParameter\n"
     "            AEParameter\n"
     "            AEParameter\n"
     "            AEParameter\n"},
    {"CREATE TABLE STORE.NEW_TABLE (...)",
     [](CloneTestStore&)
     {
         // Stays empty: the table is created without constraints. The specification is not a child
         // node, which leaves a single line in the outline.
         Support::AutoVector<SQLEngine::TableConstraint> constraints;
         return AutoPtr<AEStatement>(new SQLEngine::AECreateTable(SharedPtr<SQLEngine::TableSpecification>(
             new SQLEngine::TableSpecification(varav_wstring(), varav_wstring("STORE"),
                                               varav_wstring("NEW_TABLE"), constraints,
                                               new DSI::DSIResultSetColumns(true)))));
     },
     "AECreateTable\n"},
    {"DROP TABLE STORE.DEPTS",
     [](CloneTestStore&)
     {
         // The table is named by text and not opened, so this case does not touch the store.
         return AutoPtr<AEStatement>(
             new SQLEngine::AEDropTable(varav_wstring(), varav_wstring("STORE"), varav_wstring("DEPTS")));
     },
     "AEDropTable\n"},
    {"CREATE UNIQUE INDEX IX_TITLE ON STORE.DEPTS (TITLE DESC)",
     [](CloneTestStore& in_store)
     {
         AutoPtr<AETable> depts = in_store.Table("STORE", "DEPTS");
         // The statement needs the stored table and not the tree node. This pointer keeps the
         // table alive when the local AETable is destroyed on return.
         SharedPtr<SQLEngine::DSIExtResultSet> table = depts->GetTable();
         // Column 1, counted from 0, is TITLE. The index column is taken from the table's own
         // column description, and the flag true stands for UNIQUE.
         return AutoPtr<AEStatement>(new SQLEngine::AECreateIndex(
             varav_wstring("IX_TITLE"),
             {SQLEngine::DSIExtIndexColumn(table->GetSelectColumns()->GetColumn(1),
                                           SQLEngine::SORT_DESCENDING)},
             varav_wstring(), true, table));
     },
     "AECreateIndex\n"},
    {"DROP INDEX IX_PEOPLE_NAME ON STORE.PEOPLE",
     [](CloneTestStore& in_store)
     {
         // The AETable is a temporary that lasts for this expression; it is opened just to get at
         // the stored table that the index belongs to.
         return AutoPtr<AEStatement>(new SQLEngine::AEDropIndex(
             varav_wstring("IX_PEOPLE_NAME"), in_store.Table("STORE", "PEOPLE")->GetTable()));
     },
     "AEDropIndex\n"},
};

TEST(AECloneValidatorTest, EveryStatementOfTheTableClonesIntoATreeOfItsOwn)
{
    for (const CloneCase& c : kCloneCases)
    {
        SCOPED_TRACE(c.m_sql);
        // Declared ahead of the statement so that it is destroyed after it, and new for each case
        // so that no case sees what another one left behind.
        CloneTestStore store;
        try
        {
            AutoPtr<AEStatement> statement = c.m_build(store);
            // Compared before copying, so a wrongly built case is told apart from a copy that went
            // wrong.
            EXPECT_EQ(c.m_outline, CloneTestOutline(statement.Get()));
            // The returned copy is dropped at once. It is destroyed after its source and while the
            // store still exists.
            CloneAndCheckSelfContained(std::move(statement));
        }
        catch (const Support::ErrorException& e)
        {
            // An engine error becomes a failure with its key and parameters, and the loop goes on.
            // Uncaught, it would end the test at the first bad case and hide the rest.
            std::string params;
            for (const varav_wstring& param : e.GetMessageParams())
            {
                params += " " + param.GetAsUTF8();
            }
            ADD_FAILURE() << e.GetMessageKeyOrText().GetAsUTF8() << params;
        }
    }
}

// Every node kind that a statement can hold appears in some statement of the table; the kinds
// left out are those no statement can hold (the declared statement kinds that nothing builds)
// and those copying refuses.
TEST(AECloneValidatorTest, TheTableHoldsEveryNodeKindThatCanBeCopied)
{
    std::set<int> seen;
    for (const CloneCase& c : kCloneCases)
    {
        CloneTestStore store;
        AutoPtr<AEStatement> statement = c.m_build(store);
        // Looks at the source trees and copies nothing; that these trees can be copied is left to
        // the test above.
        for (AENode* node : CloneTestNodes(statement.Get()))
        {
            seen.insert(node->GetNodeType());
        }
    }
    // Kinds that may be missing from the table. EXCEPT and INTERSECT are here because their copies
    // are refused, which a test of their own checks.
    const std::set<int> notCopied = {
        1, // no class
        SQLEngine::AE_NT_EXCEPT,
        SQLEngine::AE_NT_INTERSECT,
        SQLEngine::AE_NT_ALTER_TABLE,
        SQLEngine::AE_NT_CREATE_VIEW,
        SQLEngine::AE_NT_DROP_VIEW,
        SQLEngine::AE_NT_GRANT,
        SQLEngine::AE_NT_REVOKE,
        SQLEngine::AE_NT_SET_CATALOG,
        SQLEngine::AE_NT_SET_SCHEMA,
    };
    for (int type = 0; type < SQLEngine::AE_NT_COUNT; ++type)
    {
        // The sum is 0 only for a kind that is neither in a case nor excused above. A new node
        // type below AE_NT_COUNT therefore fails here until it gets a case or an entry in
        // notCopied.
        EXPECT_NE(seen.count(type) + notCopied.count(type), 0u) << "node type " << type;
    }
}

// EXCEPT and INTERSECT cannot be copied: the copy is refused as a feature not supported and
// nothing of it remains.
TEST(AECloneValidatorTest, ExceptAndIntersectAreRefusedAsFeaturesNotSupported)
{
    for (bool isExcept : {true, false})
    {
        SCOPED_TRACE(isExcept ? "EXCEPT" : "INTERSECT");
        CloneTestStore store;
        AutoPtr<AETable> people = store.Table("STORE", "PEOPLE");
        // One column reference per table, so that each table has exactly one registered column to
        // count at the end.
        AutoPtr<AEValueList> ids = CloneTestList({CloneTestNamedColumn(people.Get(), "DEPT_ID")});
        AutoPtr<AERelationalExpr> left(
            new SQLEngine::AEProject(CloneTestRelation(std::move(people)), std::move(ids)));
        AutoPtr<AETable> depts = store.Table("STORE", "DEPTS");
        AutoPtr<AEValueList> keys = CloneTestList({CloneTestNamedColumn(depts.Get(), "DEPT_ID")});
        AutoPtr<AERelationalExpr> right(
            new SQLEngine::AEProject(CloneTestRelation(std::move(depts)), std::move(keys)));
        AutoPtr<AERelationalExpr> operation;
        if (isExcept)
        {
            operation =
                AutoPtr<AERelationalExpr>(new SQLEngine::AEExcept(std::move(left), std::move(right), false));
        }
        else
        {
            operation = AutoPtr<AERelationalExpr>(
                new SQLEngine::AEIntersect(std::move(left), std::move(right), true));
        }
        AutoPtr<AEStatement> query = CloneTestQuery(std::move(operation));
        // If the copy were made after all, the local pointer would destroy it, and the missing
        // exception would show in the checks below.
        const CaughtAlgebraError caught = CatchAlgebraError([&] { AutoPtr<AENode> copy(query->Clone()); });
        EXPECT_EQ("FeatureNotSupported", caught.m_key);
        // HYC00 is the ODBC state for an optional feature that is not implemented.
        EXPECT_EQ("HYC00", caught.m_sqlState);
        // The source is untouched: its columns are still its own tables'.
        for (AENode* node : CloneTestNodes(query.Get()))
        {
            if (SQLEngine::AE_NT_TABLE == node->GetNodeType())
            {
                // 2 would mean that a half-made copy left a column registered with the source's
                // table, and 0 that the source lost its own.
                EXPECT_EQ(1u, node->GetAsRelationalExpr()->GetReferencedColumns().size());
            }
        }
    }
}

// A copy's column keeps the name its derived table gave it, and the derived table its
// overridden names, once the source is gone.
TEST(AECloneValidatorTest, OverriddenColumnNamesOfADerivedTableAreKeptByTheCopy)
{
    CloneTestStore store;
    AutoPtr<AESubQuery> derived(
        new AESubQuery(CloneTestRelation(store.Table("STORE", "DEPTS")), varav_wstring("x"), false, true));
    derived->OverrideColumnNames({varav_wstring("p"), varav_wstring("q"), varav_wstring("r")}, false);
    // Column 2 is r after the override. It is the only output, so the statement's result has that
    // single name.
    AutoPtr<AEValueList> aggregation = CloneTestList({CloneTestColumn(derived.Get(), 2)});
    AutoPtr<AEStatement> query = CloneTestQuery(AutoPtr<AERelationalExpr>(new SQLEngine::AEAggregate(
        CloneTestRelation(std::move(derived)), AutoPtr<AEValueList>(), {}, std::move(aggregation), nullptr)));
    // The source is destroyed in this call, so the names read below can come only from the copy.
    AutoPtr<AENode> copy = CloneAndCheckSelfContained(std::move(query));
    EXPECT_EQ(std::vector<std::string>({"r"}), CloneTestResultNames(copy->GetAsStatement()));
    AEQueryOperation* aggregate = copy->GetAsStatement()->GetAsQuery()->GetOperand();
    // Child 0 of the aggregation is its input, here the copied derived table.
    AERelationalExpr* copiedDerived = aggregate->GetChild(0)->GetAsRelationalExpr();
    // No column reference names q, so this checks the names kept by the derived table itself and
    // not those kept by a reference.
    EXPECT_EQ("q", NameOf(copiedDerived->GetColumn(1)));
}

// Checking a tree that was built rather than copied fails at its first relation, which has no
// source to stand for.
TEST(AECloneValidatorTest, ATreeThatWasNotCopiedIsRefusedAtItsFirstRelation)
{
    CloneTestStore store;
    AutoPtr<AEStatement> query = CloneTestQuery(CloneTestRelation(store.Table("STORE", "PEOPLE")));
    SQLEngine::AECloneValidator validator;
    // Calls the validator directly on a tree that did not come from Clone, whereas the other tests
    // reach it through copying.
    const CaughtAlgebraError caught = CatchAlgebraError([&] { validator.Validate(query.Get()); });
    EXPECT_EQ("InvalidArgument", caught.m_key);
    // Must hold before params[1] is read. Here the place of the error is the second of three
    // parameters; the errors in the next two tests have it first of two.
    ASSERT_EQ(3u, caught.m_params.size());
    EXPECT_EQ("AETree/Statement/AECloneValidator", caught.m_params[1]);
    // A null tree is refused with the same key, and the validator can be used again after the
    // first failure.
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { validator.Validate(nullptr); }).m_key);
}

// A column of a relation outside the copied tree (one of an enclosing statement, say) cannot
// be rebound: the copy is refused and nothing of it remains (the leak checker runs in CI).
TEST(AECloneValidatorTest, AColumnOfARelationOutsideTheTreeMakesTheCopyFail)
{
    CloneTestStore store;
    // Owned by the test and not by the statement, so it takes the part of an enclosing query's
    // table. It also lives until the end, which allows the count below.
    AutoPtr<AETable> outside = store.Table("STORE", "DEPTS");
    // The tree's one column refers to that table, while the tree itself contains no table at all.
    AutoPtr<AERelationalExpr> constructor(
        new SQLEngine::AETableConstructor(CloneTestList({CloneTestColumn(outside.Get(), 1)})));
    AutoPtr<AEStatement> query = CloneTestQuery(std::move(constructor));
    const CaughtAlgebraError caught = CatchAlgebraError([&] { AutoPtr<AENode> copy(query->Clone()); });
    // Reported as a logic error, not as an invalid argument, with the validator's path as first
    // parameter.
    EXPECT_EQ("LogicError", caught.m_key);
    ASSERT_EQ(2u, caught.m_params.size());
    EXPECT_EQ("AETree/Statement/AECloneValidator", caught.m_params[0]);
    // The one entry is the source's column. The copied column must have been taken off the list
    // again when the failed copy was destroyed, or the table would go on listing a destroyed node.
    EXPECT_EQ(1u, outside->GetReferencedColumns().size());
}

// A proxy column still standing for its expression has no relation to be rebound to: the copy
// is refused as an invalid tree and nothing of it remains.
TEST(AECloneValidatorTest, AProxyColumnWithoutItsAggregationMakesTheCopyFail)
{
    CloneTestStore store;
    AutoPtr<AETable> people = store.Table("STORE", "PEOPLE");
    // The short constructor gives the proxy an expression and a scope but neither an aggregation
    // nor a column number, unlike the proxies in the table of cases.
    SharedPtr<AEValueExpr> proxy(
        new SQLEngine::AEProxyColumn(CloneTestNamedColumn(people.Get(), "AGE"), store.GetScope()));
    // The proxy sits in a plain projection, so no aggregation exists in this tree that it could be
    // bound to.
    AutoPtr<AEStatement> query = CloneTestQuery(AutoPtr<AERelationalExpr>(
        new SQLEngine::AEProject(CloneTestRelation(std::move(people)), CloneTestList({proxy}))));
    const CaughtAlgebraError caught = CatchAlgebraError([&] { AutoPtr<AENode> copy(query->Clone()); });
    EXPECT_EQ("InvalidAET", caught.m_key);
    ASSERT_EQ(2u, caught.m_params.size());
    EXPECT_EQ("AETree/Statement/AECloneValidator", caught.m_params[0]);
}

// The walk keeps its own list: a statement nested as deeply as the parser allows, in relations
// and values alike, is copied and checked, reset and asked for its tables on a 256 KiB stack.
TEST(AECloneValidatorTest, StatementsNestedAsDeeplyAsTheParserAllowsAreCheckedOnASmallStack)
{
    CloneTestStore store;
    const uint32_t depth = SQLEngine::PS_MAX_PARSE_TREE_DEPTH;
    AutoPtr<AETable> table = store.Table("STORE", "PEOPLE");
    // Column 1 of PEOPLE is NAME, the name that the outline is searched for at the end. It is the
    // deepest column reference in the statement.
    SharedPtr<AEValueExpr> innermost = CloneTestColumn(table.Get(), 1);
    AutoPtr<AERelationalExpr> relation(new SQLEngine::AETableConstructor(CloneTestList({innermost})));
    // The scalar subquery in the aggregation list reads a column of the aggregation's own input,
    // so the reference leads out of the subquery to the relation beside it.
    relation = AutoPtr<AERelationalExpr>(new SQLEngine::AEAggregate(
        CloneTestRelation(std::move(table)), AutoPtr<AEValueList>(), {},
        CloneTestList({SharedPtr<AEValueExpr>(new SQLEngine::AEValueSubQuery(std::move(relation), true))}),
        nullptr));
    // Each round wraps the relation so far in a derived table and puts an aggregation on top,
    // which adds two relations to the depth. The new aggregation reads column 0 of the derived
    // table through a scalar subquery.
    for (uint32_t i = 0; i < depth; ++i)
    {
        AutoPtr<AESubQuery> derived(new AESubQuery(std::move(relation), varav_wstring("d"), false, true));
        // Has to be made before derived moves into the aggregation. Each derived table is called
        // d, so the copy must tell them apart by node and not by name.
        SharedPtr<AEValueExpr> column = CloneTestColumn(derived.Get(), 0);
        SharedPtr<AEValueExpr> scalar(new SQLEngine::AEValueSubQuery(
            AutoPtr<AERelationalExpr>(new SQLEngine::AETableConstructor(CloneTestList({column}))), true));
        relation = AutoPtr<AERelationalExpr>(new SQLEngine::AEAggregate(CloneTestRelation(std::move(derived)),
                                                                        AutoPtr<AEValueList>(), {},
                                                                        CloneTestList({scalar}), nullptr));
    }
    AutoPtr<AEStatement> query = CloneTestQuery(std::move(relation));
    // The results are kept outside the lambda, so that they can be checked after the small stack
    // is gone.
    std::string outline;
    size_t tables = 0;
    size_t tablesAfterReset = 0;
    const std::string failure = RunAlgebraOnSmallStack(
        [&]
        {
            AutoPtr<AENode> copy(query->Clone());
            // Destroys the source on the small stack too, and before the outline is taken, so the
            // text has to come from the copy alone.
            query.Clear();
            outline = CloneTestOutline(copy.Get());
            AEStatement* copied = copy->GetAsStatement();
            // The table lies below the whole nest and is opened once, so one table is expected
            // however deep the statement is.
            tables = copied->GetReferencedTables().size();
            // Asking for the tables before and after shows that a reset does not lose or double
            // what the statement reports.
            copied->Reset();
            tablesAfterReset = copied->GetReferencedTables().size();
            // Cleared explicitly so that the copy's destruction also happens inside the lambda.
            copy.Clear();
        });
    EXPECT_EQ("", failure);
    // Shows that the lambda got as far as clearing the source.
    EXPECT_TRUE(query.IsNull());
    EXPECT_EQ(1u, tables);
    EXPECT_EQ(1u, tablesAfterReset);
    // The innermost reference still prints its table and column, although it was read after the
    // source was destroyed.
    EXPECT_NE(std::string::npos, outline.find("AEColumn: \"STORE\".\"PEOPLE\".\"NAME\""));
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
