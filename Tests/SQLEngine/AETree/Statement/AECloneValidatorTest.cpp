#include "DSIExt/EngineTestSupport.h"

#include "TestStoreSeedLoader.h"
#include "TestStoreSqlDataEngine.h"

#include "AETree/AEAlgebraTestSupport.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Relational/AEAggregate.h"
#include "SQLEngine/AETree/Relational/AEDummyTable.h"
#include "SQLEngine/AETree/Relational/AESort.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Relational/AETableConstructor.h"
#include "SQLEngine/AETree/Relational/AETopNSort.h"
#include "SQLEngine/AETree/Statement/AECloneValidator.h"
#include "SQLEngine/AETree/Statement/AEQuery.h"
#include "SQLEngine/AETree/Value/AEAggrFunction.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AECountStarAggrFunction.h"
#include "SQLEngine/AETree/Value/AENull.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/AETree/Value/AEValueSubQuery.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/Parser/PSParseTreeBuilder.h"

#include <gtest/gtest.h>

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
    CloneTestStore()
        : m_statement(&m_connection),
          m_engine(new TestStore::TestStoreSqlDataEngine(
              &m_statement,
              TestStore::TestStoreSeedLoader::Load(std::string(VARAV_SOURCE_DIR) +
                                                   "/Tests/SQLEngine/Corpus/Seeds/Store.seed"),
              TestStore::TestStoreSwitches(), {}, false, TestStore::TestStoreTypeInfoFactory())),
          m_context(new SQLEngine::DSIExtDataEngineContext(&m_statement, m_engine.Get()))
    {
    }

    AutoPtr<AETable> Table(const char* in_schema, const char* in_name)
    {
        SharedPtr<SQLEngine::DSIExtResultSet> table = m_engine->OpenTable(
            varav_wstring(), varav_wstring(in_schema), varav_wstring(in_name), SQLEngine::TABLE_OPEN_READ_ONLY);
        EXPECT_FALSE(table.IsNull()) << in_schema << "." << in_name;
        return AutoPtr<AETable>(new AETable(table));
    }

    SQLEngine::DSIExtDataEngineContext* GetContext() { return m_context.Get(); }

private:
    FakeEngineConnection m_connection;
    FakeEngineStatement m_statement;
    AutoPtr<TestStore::TestStoreSqlDataEngine> m_engine;
    AutoPtr<SQLEngine::DSIExtDataEngineContext> m_context;
};

template <class T> AutoPtr<AERelationalExpr> CloneTestRelation(AutoPtr<T> in_relation)
{
    return AutoPtr<AERelationalExpr>(in_relation.Detach());
}

AutoPtr<AEStatement> CloneTestQuery(AutoPtr<AERelationalExpr> in_relation)
{
    return AutoPtr<AEStatement>(new AEQuery(AutoPtr<AEQueryOperation>(in_relation.Detach())));
}

SharedPtr<AEValueExpr> CloneTestColumn(AERelationalExpr* in_relation, uint16_t in_column)
{
    return SharedPtr<AEValueExpr>(new AEColumn(in_relation->GetAsNamedRelationalExpr(), in_column));
}

AutoPtr<AEValueList> CloneTestList(const std::vector<SharedPtr<AEValueExpr>>& in_values)
{
    AutoPtr<AEValueList> list(new AEValueList());
    for (SharedPtr<AEValueExpr> value : in_values)
    {
        list->AddNode(value);
    }
    return list;
}

// The tree as the tree log outlines it: one node per line, four spaces per level.
std::string CloneTestOutline(AENode* in_root)
{
    std::string outline;
    for (AETreeWalker walker(in_root); walker.HasMore();)
    {
        const uint32_t level = walker.GetNextLevel();
        AENode* node = walker.GetNext();
        outline += std::string(4 * level, ' ') + node->GetLogString().GetAsUTF8() + "\n";
    }
    return outline;
}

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

// Copies the statement and checks that the copy stands on its own: no node shared with the
// source, every column reference bound to a relation of the copy and registered there, none
// left registered with the source's relations; then the source goes first and the copy still
// reads the same. Returns the copy.
AutoPtr<AENode> CloneAndCheckSelfContained(AutoPtr<AEStatement> io_source)
{
    const std::string outline = CloneTestOutline(io_source.Get());
    const std::vector<std::string> names = CloneTestResultNames(io_source.Get());
    AutoPtr<AENode> copy(io_source->Clone());
    EXPECT_EQ(nullptr, copy->GetParent());

    const std::vector<AENode*> sourceNodes = CloneTestNodes(io_source.Get());
    const std::vector<AENode*> copyNodes = CloneTestNodes(copy.Get());
    const std::set<AENode*> sourceSet(sourceNodes.begin(), sourceNodes.end());
    const std::set<AENode*> copySet(copyNodes.begin(), copyNodes.end());
    EXPECT_EQ(sourceNodes.size(), copyNodes.size());
    for (AENode* node : copyNodes)
    {
        EXPECT_EQ(0u, sourceSet.count(node)) << node->GetLogString().GetAsUTF8();
        if (SQLEngine::AE_NT_COLUMN == node->GetNodeType())
        {
            AEColumn* column = node->GetAsValueExpr()->GetAsColumn();
            AENode* relation = column->GetNamedRelationalExpr();
            EXPECT_EQ(1u, copySet.count(relation)) << node->GetLogString().GetAsUTF8();
            const std::vector<AEColumn*>& registered = column->GetNamedRelationalExpr()->GetReferencedColumns();
            EXPECT_EQ(1, std::count(registered.begin(), registered.end(), column));
        }
    }
    for (AENode* node : sourceNodes)
    {
        if (node->IsRelationalExpr())
        {
            for (AEColumn* column : node->GetAsRelationalExpr()->GetReferencedColumns())
            {
                EXPECT_EQ(0u, copySet.count(column)) << node->GetLogString().GetAsUTF8();
            }
        }
    }

    io_source.Clear();
    AEStatement* copied = copy->GetAsStatement();
    EXPECT_EQ(outline, CloneTestOutline(copied));
    EXPECT_EQ(names, CloneTestResultNames(copied));
    copied->Validate();
    return copy;
}

// One statement of the table: what it stands for as SQL, how it is built over the store, and
// the outline of its tree.
struct CloneCase
{
    const char* m_sql;
    std::function<AutoPtr<AEStatement>(CloneTestStore&)> m_build;
    const char* m_outline;
};

const CloneCase kCloneCases[] = {
    {"SELECT * FROM STORE.PEOPLE",
     [](CloneTestStore& in_store) { return CloneTestQuery(CloneTestRelation(in_store.Table("STORE", "PEOPLE"))); },
     "AEQuery\n"
     "    AETable: STORE.PEOPLE\n"},
    {"SELECT 1 (no FROM clause)",
     [](CloneTestStore&) { return CloneTestQuery(AutoPtr<AERelationalExpr>(new SQLEngine::AEDummyTable())); },
     "AEQuery\n"
     "    AEDummyTable\n"},
    {"SELECT * FROM (SELECT * FROM STORE.DEPTS) AS d (p, q, r)",
     [](CloneTestStore& in_store)
     {
         AutoPtr<AESubQuery> derived(new AESubQuery(CloneTestRelation(in_store.Table("STORE", "DEPTS")),
                                                    varav_wstring("d"), false, true));
         derived->OverrideColumnNames({varav_wstring("p"), varav_wstring("q"), varav_wstring("r")}, false);
         return CloneTestQuery(CloneTestRelation(std::move(derived)));
     },
     "AEQuery\n"
     "    AESubQuery\n"
     "        AETable: STORE.DEPTS\n"},
    {"SELECT DEPT_ID, COUNT(*), SUM(DISTINCT BUDGET) FROM STORE.DEPTS GROUP BY DEPT_ID",
     [](CloneTestStore& in_store)
     {
         AutoPtr<AETable> table = in_store.Table("STORE", "DEPTS");
         AutoPtr<AEValueList> grouping = CloneTestList({CloneTestColumn(table.Get(), 0)});
         AutoPtr<AEValueList> aggregation = CloneTestList(
             {CloneTestColumn(table.Get(), 0),
              SharedPtr<AEValueExpr>(new SQLEngine::AECountStarAggrFunction()),
              SharedPtr<AEValueExpr>(new SQLEngine::AEAggrFunction(SQLEngine::SE_AGGR_FN_SUM,
                                                                   SQLEngine::SE_SET_QUANTIFIER_DISTINCT,
                                                                   CloneTestColumn(table.Get(), 2)))});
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
         derived->OverrideColumnNames({varav_wstring("p"), varav_wstring("q"), varav_wstring("r")}, false);
         AutoPtr<AEValueList> aggregation = CloneTestList({SharedPtr<AEValueExpr>(new SQLEngine::AEAggrFunction(
             SQLEngine::SE_AGGR_FN_MAX, SQLEngine::SE_SET_QUANTIFIER_ALL, CloneTestColumn(derived.Get(), 1)))});
         return CloneTestQuery(AutoPtr<AERelationalExpr>(new SQLEngine::AEAggregate(
             CloneTestRelation(std::move(derived)), AutoPtr<AEValueList>(), {}, std::move(aggregation), nullptr)));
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
         AutoPtr<AESubQuery> inner(new AESubQuery(CloneTestRelation(in_store.Table("STORE", "PEOPLE")),
                                                  varav_wstring("i"), false, true));
         SharedPtr<AEValueExpr> scalar(new SQLEngine::AEValueSubQuery(CloneTestRelation(std::move(inner)), false));
         AutoPtr<AERelationalExpr> constructor(
             new SQLEngine::AETableConstructor(CloneTestList({scalar, SharedPtr<AEValueExpr>(new SQLEngine::AENull())})));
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
         AutoPtr<AERelationalExpr> sorted(new SQLEngine::AESort(
             CloneTestRelation(in_store.Table("STORE", "PEOPLE")),
             AutoPtr<std::vector<SQLEngine::SESortSpec>>(
                 new std::vector<SQLEngine::SESortSpec>{SQLEngine::SESortSpec(1, true)}),
             0));
         AutoPtr<AESubQuery> derived(new AESubQuery(std::move(sorted), varav_wstring("s"), false, true));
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
};

TEST(AECloneValidatorTest, EveryStatementOfTheTableClonesIntoATreeOfItsOwn)
{
    for (const CloneCase& c : kCloneCases)
    {
        SCOPED_TRACE(c.m_sql);
        CloneTestStore store;
        AutoPtr<AEStatement> statement = c.m_build(store);
        EXPECT_EQ(c.m_outline, CloneTestOutline(statement.Get()));
        CloneAndCheckSelfContained(std::move(statement));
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
    AutoPtr<AEValueList> aggregation = CloneTestList({CloneTestColumn(derived.Get(), 2)});
    AutoPtr<AEStatement> query = CloneTestQuery(AutoPtr<AERelationalExpr>(new SQLEngine::AEAggregate(
        CloneTestRelation(std::move(derived)), AutoPtr<AEValueList>(), {}, std::move(aggregation), nullptr)));
    AutoPtr<AENode> copy = CloneAndCheckSelfContained(std::move(query));
    EXPECT_EQ(std::vector<std::string>({"r"}), CloneTestResultNames(copy->GetAsStatement()));
    AEQueryOperation* aggregate = copy->GetAsStatement()->GetAsQuery()->GetOperand();
    AERelationalExpr* copiedDerived = aggregate->GetChild(0)->GetAsRelationalExpr();
    EXPECT_EQ("q", NameOf(copiedDerived->GetColumn(1)));
}

// Checking a tree that was built rather than copied fails at its first relation, which has no
// source to stand for.
TEST(AECloneValidatorTest, ATreeThatWasNotCopiedIsRefusedAtItsFirstRelation)
{
    CloneTestStore store;
    AutoPtr<AEStatement> query = CloneTestQuery(CloneTestRelation(store.Table("STORE", "PEOPLE")));
    SQLEngine::AECloneValidator validator;
    const CaughtAlgebraError caught = CatchAlgebraError([&] { validator.Validate(query.Get()); });
    EXPECT_EQ("InvalidArgument", caught.m_key);
    ASSERT_EQ(3u, caught.m_params.size());
    EXPECT_EQ("AETree/Statement/AECloneValidator", caught.m_params[1]);
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { validator.Validate(nullptr); }).m_key);
}

// A column of a relation outside the copied tree (one of an enclosing statement, say) cannot
// be rebound: the copy is refused and nothing of it remains (the leak checker runs in CI).
TEST(AECloneValidatorTest, AColumnOfARelationOutsideTheTreeMakesTheCopyFail)
{
    CloneTestStore store;
    AutoPtr<AETable> outside = store.Table("STORE", "DEPTS");
    AutoPtr<AERelationalExpr> constructor(
        new SQLEngine::AETableConstructor(CloneTestList({CloneTestColumn(outside.Get(), 1)})));
    AutoPtr<AEStatement> query = CloneTestQuery(std::move(constructor));
    const CaughtAlgebraError caught = CatchAlgebraError([&] { AutoPtr<AENode> copy(query->Clone()); });
    EXPECT_EQ("LogicError", caught.m_key);
    ASSERT_EQ(2u, caught.m_params.size());
    EXPECT_EQ("AETree/Statement/AECloneValidator", caught.m_params[0]);
    EXPECT_EQ(1u, outside->GetReferencedColumns().size());
}

// The walk keeps its own list: a statement nested as deeply as the parser allows, in relations
// and values alike, is copied and checked on a 256 KiB stack.
TEST(AECloneValidatorTest, StatementsNestedAsDeeplyAsTheParserAllowsAreCheckedOnASmallStack)
{
    CloneTestStore store;
    const uint32_t depth = SQLEngine::PS_MAX_PARSE_TREE_DEPTH;
    AutoPtr<AETable> table = store.Table("STORE", "PEOPLE");
    SharedPtr<AEValueExpr> innermost = CloneTestColumn(table.Get(), 1);
    AutoPtr<AERelationalExpr> relation(new SQLEngine::AETableConstructor(CloneTestList({innermost})));
    relation = AutoPtr<AERelationalExpr>(new SQLEngine::AEAggregate(
        CloneTestRelation(std::move(table)), AutoPtr<AEValueList>(), {},
        CloneTestList({SharedPtr<AEValueExpr>(new SQLEngine::AEValueSubQuery(std::move(relation), true))}),
        nullptr));
    for (uint32_t i = 0; i < depth; ++i)
    {
        AutoPtr<AESubQuery> derived(new AESubQuery(std::move(relation), varav_wstring("d"), false, true));
        SharedPtr<AEValueExpr> column = CloneTestColumn(derived.Get(), 0);
        SharedPtr<AEValueExpr> scalar(new SQLEngine::AEValueSubQuery(
            AutoPtr<AERelationalExpr>(new SQLEngine::AETableConstructor(CloneTestList({column}))), true));
        relation = AutoPtr<AERelationalExpr>(new SQLEngine::AEAggregate(
            CloneTestRelation(std::move(derived)), AutoPtr<AEValueList>(), {}, CloneTestList({scalar}), nullptr));
    }
    AutoPtr<AEStatement> query = CloneTestQuery(std::move(relation));
    std::string outline;
    const std::string failure = RunAlgebraOnSmallStack(
        [&]
        {
            AutoPtr<AENode> copy(query->Clone());
            query.Clear();
            outline = CloneTestOutline(copy.Get());
            copy.Clear();
        });
    EXPECT_EQ("", failure);
    EXPECT_TRUE(query.IsNull());
    EXPECT_NE(std::string::npos, outline.find("AEColumn: \"STORE\".\"PEOPLE\".\"NAME\""));
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
