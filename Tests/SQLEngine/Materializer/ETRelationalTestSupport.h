// Prepares a query against the seeded test store and materializes its relational tree with the
// engine's materializer, which can be told to take over every filter offered to a table (as a
// data engine evaluating it through an index would) and records how many filters each table was
// offered. The tree comes back as its relational shape: "ETProject(ETSelect(ETTable))", nodes of
// other families left out (a sub-query inside a condition shows as a child of the relation that
// holds the condition).
#ifndef VARAV_TESTS_SQLENGINE_MATERIALIZER_ETRELATIONALTESTSUPPORT_H
#define VARAV_TESTS_SQLENGINE_MATERIALIZER_ETRELATIONALTESTSUPPORT_H

#include "DSIExt/QueryExecutorTestStore.h"
#include "DSI/CaughtError.h"
#include "Common/MockWarningListener.h"

#include "DSI/Client/IQueryExecutor.h"
#include "SQLEngine/AEOptimizer/AEVaravOptimizer.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Statement/AEStatement.h"
#include "SQLEngine/AETree/Statement/AEStatements.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "SQLEngine/DSIExt/DSIExtQueryExecutor.h"
#include "SQLEngine/Executor/ETree/ETNode.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "SQLEngine/Materializer/ETVaravMaterializer.h"
#include "SQLEngine/Materializer/IPushDownContainer.h"
#include "SQLEngine/Materializer/IPushDownFilter.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace ETRelationalTest
{

// The class name of a node's log text (the text up to its first blank or colon).
inline std::string ETRelNodeName(SQLEngine::ETNode* in_node)
{
    // A cached table whose data engine keeps bookmarks logs as a plain one.
    if (SQLEngine::ET_NT_CACHED_TABLE == in_node->GetNodeType())
    {
        return "ETCachedTable";
    }
    const std::string text = in_node->GetLogString().GetAsUTF8();
    const size_t end = text.find_first_of(" :<");
    return (std::string::npos == end) ? text : text.substr(0, end);
}

// The relational shape of a subtree.
inline std::string ETRelShape(SQLEngine::ETNode* in_node)
{
    std::vector<std::string> children;
    const uint32_t count = in_node->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        SQLEngine::ETNode* child = in_node->GetChild(i);
        if (nullptr == child)
        {
            continue;
        }
        std::string shape = ETRelShape(child);
        if (!shape.empty())
        {
            children.push_back(shape);
        }
    }
    std::string joined;
    for (const std::string& child : children)
    {
        joined += (joined.empty() ? "" : ", ") + child;
    }
    if (!in_node->IsRelationalExpr())
    {
        return joined;
    }
    return ETRelNodeName(in_node) + (joined.empty() ? std::string() : "(" + joined + ")");
}

// The engine's materializer, recording the filters each table is offered and, when asked,
// taking them all over.
class ETRelRecordingMaterializer : public SQLEngine::ETVaravMaterializer
{
public:
    ETRelRecordingMaterializer(SQLEngine::DSIExtExecutorContext* in_context, bool in_takeAll)
        : SQLEngine::ETVaravMaterializer(in_context), m_takeAll(in_takeAll)
    {
    }

    Support::AutoPtr<SQLEngine::ETRelationalExpr> MaterializeTable(SQLEngine::AETable* in_node,
                                                                   SQLEngine::IPushDownContainer* in_container) override
    {
        Support::varav_wstring name;
        in_node->GetTable()->GetTableName(name);
        size_t& offered = m_offered[name.GetAsUTF8()];
        if (nullptr != in_container)
        {
            for (SQLEngine::IPushDownFilter* filter : in_container->GetFilters())
            {
                ++offered;
                if (m_takeAll)
                {
                    filter->SetIsPushedDown();
                }
            }
        }
        return SQLEngine::ETVaravMaterializer::MaterializeTable(in_node, in_container);
    }

    // Filters offered per table name (a table read twice adds up).
    std::map<std::string, size_t> m_offered;

private:
    bool m_takeAll;
};

// The seeded store with its engine (settings "engine.<key>" set data-engine properties).
class ETRelStore
{
public:
    explicit ETRelStore(const std::map<std::string, std::string>& in_settings = {})
        : m_store(Options(in_settings)),
          m_engine(new TestStore::TestStoreSqlDataEngine(m_store.Statement(), QueryExecutorTest::LoadExecutorSeed(),
                                                         TestStore::TestStoreSwitches(), in_settings, false,
                                                         TestStore::TestStoreTypeInfoFactory()))
    {
    }

    // Prepares the text; the executor keeps the optimized statement.
    void Prepare(const std::string& in_sql)
    {
        Support::varav_wstring text;
        text.SetFromUTF8(in_sql);
        m_executor = m_engine->PrepareQuery(text);
        // Conversions post their warnings to the execution's listener.
        Context()->SetWarningListener(&m_warnings);
    }

    // Optimizes the prepared statement as an execution does before it materializes.
    void Optimize()
    {
        SQLEngine::AEVaravOptimizer optimizer(Context(), 1);
        optimizer.Optimize(Statement());
    }

    SQLEngine::DSIExtQueryExecutor* Executor() { return static_cast<SQLEngine::DSIExtQueryExecutor*>(m_executor.Get()); }
    SQLEngine::DSIExtExecutorContext* Context() { return Executor()->GetContext(); }
    SQLEngine::AEStatement* Statement() { return Executor()->GetStatements()->GetStatement(0); }
    SQLEngine::AERelationalExpr* Root() { return Statement()->GetChild(0)->GetAsRelationalExpr(); }

    // Materializes the prepared query's relational tree with the materializer; the statement is
    // recorded in the context meanwhile, as the statement materializer does.
    Support::AutoPtr<SQLEngine::ETRelationalExpr> Materialize(SQLEngine::ETMaterializer& io_materializer)
    {
        SQLEngine::DSIExtExecutorContext* context = Context();
        context->SetCurrentlyMaterializingStatement(Statement());
        try
        {
            Support::AutoPtr<SQLEngine::ETRelationalExpr> tree =
                io_materializer.MaterializeRelationalExpr(Root(), nullptr);
            context->SetCurrentlyMaterializingStatement(nullptr);
            return tree;
        }
        catch (...)
        {
            context->SetCurrentlyMaterializingStatement(nullptr);
            throw;
        }
    }

    // The shape of the text's tree, or "error KEY SQLSTATE" for a refusal.
    std::string Shape(const std::string& in_sql, bool in_takeAll = false, bool in_optimize = false)
    {
        std::string shape;
        CaughtError caught = CatchError([&] {
            Prepare(in_sql);
            if (in_optimize)
            {
                Optimize();
            }
            ETRelRecordingMaterializer materializer(Context(), in_takeAll);
            Support::AutoPtr<SQLEngine::ETRelationalExpr> tree = Materialize(materializer);
            shape = ETRelShape(tree.Get());
            m_offered = materializer.m_offered;
        });
        if (caught.m_thrown)
        {
            std::string text = "error " + caught.m_key + " " + Support::SQLState(caught.m_state).c_str();
            // Internal errors name their place, which a failed expectation shows.
            if (Support::DIAG_GENERAL_ERROR == caught.m_state)
            {
                for (const std::string& param : caught.m_params)
                {
                    text += " " + param;
                }
            }
            return text;
        }
        return shape;
    }

    // The filters each table was offered in the last Shape.
    std::map<std::string, size_t> m_offered;

private:
    static AEBuildTest::AEBuildOptions Options(const std::map<std::string, std::string>& in_settings)
    {
        AEBuildTest::AEBuildOptions options;
        options.m_engineSettings = in_settings;
        return options;
    }

    QueryExecutorTest::ExecutorStore m_store;
    Support::AutoPtr<TestStore::TestStoreSqlDataEngine> m_engine;
    ::testing::NiceMock<MockWarningListener> m_warnings;
    Support::AutoPtr<DSI::IQueryExecutor> m_executor;
};

} // namespace ETRelationalTest
} // namespace Tests
} // namespace Varav

#endif
