// CREATE and DROP of tables and indexes as execution-tree statements over the seeded store: the
// existence checks and their SQL errors, the row count -1, and what happens when another
// connection changes the definitions between a statement's check and its action.
#include "DSIExt/QueryExecutorTestStore.h"

#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/Client/IColumns.h"
#include "SQLEngine/DDL/TableSpecification.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/IIndexMetadataList.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Statement/ETCreateIndexStatement.h"
#include "SQLEngine/Executor/ETree/Statement/ETCreateTableStatement.h"
#include "SQLEngine/Executor/ETree/Statement/ETDropIndexStatement.h"
#include "SQLEngine/Executor/ETree/Statement/ETDropTableStatement.h"
#include "Support/AutoVector.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Varav;
using namespace Varav::SQLEngine;
using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// The store's engine whose existence answer can be forced, as when another connection creates
// or drops the table right after the check; counts the creations it is asked for.
class ETDDLStatementEngine : public TestStore::TestStoreSqlDataEngine
{
public:
    explicit ETDDLStatementEngine(DSI::IStatement* in_statement)
        : TestStore::TestStoreSqlDataEngine(in_statement, QueryExecutorTest::LoadExecutorSeed(),
                                            TestStore::TestStoreSwitches(), {}, false,
                                            TestStore::TestStoreTypeInfoFactory())
    {
    }

    bool DoesTableExist(const varav_wstring& in_catalog, const varav_wstring& in_schema,
                        const varav_wstring& in_table) override
    {
        return m_isAnswerForced
                   ? m_forcedAnswer
                   : TestStore::TestStoreSqlDataEngine::DoesTableExist(in_catalog, in_schema, in_table);
    }

    void CreateTable(const SharedPtr<TableSpecification>& in_specification) override
    {
        ++m_creations;
        TestStore::TestStoreSqlDataEngine::CreateTable(in_specification);
    }

    bool m_isAnswerForced = false;
    bool m_forcedAnswer = false;
    int m_creations = 0;
};

// "ok", or the error as "KEY STATE: params".
std::string ETDDLStatementOutcome(const std::function<void()>& in_call)
{
    try
    {
        in_call();
        return "ok";
    }
    catch (const ErrorException& e)
    {
        return AEBuildTest::AEBuildErrorOf(e).Text();
    }
}

class ETDDLStatementTest : public ::testing::Test
{
protected:
    // The engine has a statement context once it prepared something.
    ETDDLStatementTest() : m_engine(m_store.Statement())
    {
        m_prepared = m_engine.PrepareQuery(varav_wstring("SELECT ID FROM STORE.PEOPLE"));
        m_context = m_engine.GetContext().Get();
    }

    // One run of the statement as the row-count factory drives it: begin, run, end.
    static std::string Run(ETRowCountStatement& io_statement)
    {
        const std::string outcome = ETDDLStatementOutcome(
            [&]
            {
                io_statement.BeginExecution(1);
                io_statement.ExecuteCurrentParamSet();
                io_statement.EndExecution();
            });
        // Whatever happened, the execution is over.
        EXPECT_FALSE(io_statement.IsExecuting());
        return outcome;
    }

    // A table STORE.<name>; its columns do not matter to the statements.
    SharedPtr<TableSpecification> Specification(const char* in_name)
    {
        AutoVector<TableConstraint> constraints;
        return SharedPtr<TableSpecification>(new TableSpecification(varav_wstring(), varav_wstring("STORE"),
                                                                    varav_wstring(in_name), constraints,
                                                                    new DSI::DSIResultSetColumns(true)));
    }

    std::string Create(const char* in_name)
    {
        ETCreateTableStatement statement(m_context, Specification(in_name));
        return Run(statement);
    }
    std::string Drop(const char* in_name)
    {
        ETDropTableStatement statement(varav_wstring(), varav_wstring("STORE"), varav_wstring(in_name),
                                       m_context);
        return Run(statement);
    }

    SharedPtr<DSIExtResultSet> OpenPeople()
    {
        return m_engine.OpenTable(varav_wstring(), varav_wstring("STORE"), varav_wstring("PEOPLE"),
                                  TABLE_OPEN_READ_WRITE);
    }

    QueryExecutorTest::ExecutorStore m_store;
    ETDDLStatementEngine m_engine;
    AutoPtr<DSI::IQueryExecutor> m_prepared;
    DSIExtDataEngineContext* m_context = nullptr;
};

} // namespace

TEST_F(ETDDLStatementTest, TablesAreCreatedAndDroppedOnce)
{
    EXPECT_EQ("ok", Create("T9"));
    EXPECT_TRUE(m_engine.DoesTableExist(varav_wstring(), varav_wstring("STORE"), varav_wstring("T9")));
    EXPECT_EQ(1, m_engine.m_creations);

    // The table exists now: refused before the data engine is asked.
    EXPECT_EQ("TableOrViewAlreadyExists 42S01: T9", Create("T9"));
    EXPECT_EQ("TableOrViewAlreadyExists 42S01: PEOPLE", Create("PEOPLE"));
    EXPECT_EQ(1, m_engine.m_creations);

    EXPECT_EQ("ok", Drop("T9"));
    EXPECT_FALSE(m_engine.DoesTableExist(varav_wstring(), varav_wstring("STORE"), varav_wstring("T9")));
    EXPECT_EQ("TableOrViewNotFound 42S02: T9", Drop("T9"));
}

// Nothing holds the name between the check and the action: when another connection got there
// first, the data engine's own error is the statement's outcome, never a success.
TEST_F(ETDDLStatementTest, ChangesBetweenCheckAndActionFailThroughTheDataEngine)
{
    m_engine.m_isAnswerForced = true;
    m_engine.m_forcedAnswer = false;
    EXPECT_EQ("TableOrViewAlreadyExists 42S01: PEOPLE", Create("PEOPLE"));
    EXPECT_EQ(1, m_engine.m_creations);

    m_engine.m_forcedAnswer = true;
    EXPECT_EQ(0u, Drop("T9").find("TableOrViewNotFound 42S02"));
}

TEST_F(ETDDLStatementTest, IndexesAreCreatedAndDroppedOnce)
{
    SharedPtr<DSIExtResultSet> people = OpenPeople();
    ASSERT_FALSE(people.IsNull());
    DSI::IColumns* columns = people->GetSelectColumns();
    const std::vector<DSIExtIndexColumn> byCity = {DSIExtIndexColumn(columns->GetColumn(2), SORT_ASCENDING)};

    ETCreateIndexStatement create(varav_wstring("IX_CITY"), byCity, false, people, m_context);
    EXPECT_EQ("ok", Run(create));
    ASSERT_NE(nullptr, people->GetIndexes()->GetIndexMetadata(varav_wstring("IX_CITY")));
    EXPECT_EQ("IndexAlreadyExists 42S11: IX_CITY", Run(create));

    ETCreateIndexStatement seeded(varav_wstring("IX_PEOPLE_NAME"), byCity, true, people, m_context);
    EXPECT_EQ("IndexAlreadyExists 42S11: IX_PEOPLE_NAME", Run(seeded));

    ETDropIndexStatement drop(varav_wstring("IX_CITY"), people, m_context);
    EXPECT_EQ("ok", Run(drop));
    EXPECT_EQ(nullptr, people->GetIndexes()->GetIndexMetadata(varav_wstring("IX_CITY")));
    EXPECT_EQ("IndexNotFound 42S12: IX_CITY", Run(drop));
}

// An index dropped through another open table after this table listed it: the table's own
// error passes through.
TEST_F(ETDDLStatementTest, IndexDroppedElsewhereFailsThroughTheTable)
{
    SharedPtr<DSIExtResultSet> mine = OpenPeople();
    SharedPtr<DSIExtResultSet> theirs = OpenPeople();
    ETDropIndexStatement dropTheirs(varav_wstring("IX_PEOPLE_NAME"), theirs, m_context);
    ASSERT_NE(nullptr, mine->GetIndexes()->GetIndexMetadata(varav_wstring("IX_PEOPLE_NAME")));
    EXPECT_EQ("ok", Run(dropTheirs));
    ETDropIndexStatement dropMine(varav_wstring("IX_PEOPLE_NAME"), mine, m_context);
    EXPECT_EQ(0u, Run(dropMine).find("IndexNotFound 42S12"));
}

TEST_F(ETDDLStatementTest, NodesHaveNoChildrenAndNoRowCount)
{
    SharedPtr<DSIExtResultSet> people = OpenPeople();
    ETCreateTableStatement createTable(m_context, Specification("T9"));
    ETDropTableStatement dropTable(varav_wstring(), varav_wstring("STORE"), varav_wstring("T9"), m_context);
    ETCreateIndexStatement createIndex(varav_wstring("IX"), {}, false, people, m_context);
    ETDropIndexStatement dropIndex(varav_wstring("IX"), people, m_context);
    struct Case
    {
        ETDDLStatement* m_statement;
        ETNodeType m_type;
        const char* m_log;
    };
    const Case kCases[] = {
        {&createIndex, ET_NT_CREATE_INDEX_STATEMENT, "ETCreateIndexStatement"},
        {&createTable, ET_NT_CREATE_TABLE_STATEMENT, "ETCreateTableStatement"},
        {&dropIndex, ET_NT_DROP_INDEX_STATEMENT, "ETDropIndexStatement"},
        {&dropTable, ET_NT_DROP_TABLE_STATEMENT, "ETDropTableStatement"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_log);
        EXPECT_EQ(c.m_type, c.m_statement->GetNodeType());
        EXPECT_EQ(c.m_log, c.m_statement->GetLogString().GetAsUTF8());
        EXPECT_EQ(0u, c.m_statement->GetChildCount());
        EXPECT_EQ(4294967295U, c.m_statement->GetRowCount());
        EXPECT_EQ(c.m_statement, c.m_statement->GetAsRowCountStatement());
        const std::string outcome = ETDDLStatementOutcome([&] { c.m_statement->GetChild(0); });
        EXPECT_EQ(0u,
                  outcome.find("InvalidArgument HY000: GetChild, ETree/Statement/" + std::string(c.m_log)))
            << outcome;
    }

    EXPECT_EQ(
        "InvalidArgument HY000",
        ETDDLStatementOutcome([&] { ETCreateTableStatement(m_context, SharedPtr<TableSpecification>()); })
            .substr(0, 21));
    EXPECT_EQ("InvalidArgument HY000",
              ETDDLStatementOutcome(
                  [&] { ETDropIndexStatement(varav_wstring("IX"), SharedPtr<DSIExtResultSet>(), m_context); })
                  .substr(0, 21));
}
