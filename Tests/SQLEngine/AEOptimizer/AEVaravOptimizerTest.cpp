#include "AEOptimizerPassHarness.h"

#include "Common/ScopedCurrentDirectory.h"
#include "Common/TempDirectory.h"
#include "DSI/TestSettings.h"
#include "SQLEngine/AEOptimizer/AEVaravOptimizer.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/DSIExtOperationHandlerFactory.h"
#include "SQLEngine/DSIExt/IAggregationHandler.h"
#include "SQLEngine/DSIExt/IBooleanExprHandler.h"
#include "SQLEngine/DSIExt/IDistinctHandler.h"
#include "SQLEngine/DSIExt/IProjectionHandler.h"
#include "SQLEngine/DSIExt/ISortHandler.h"
#include "SQLEngine/DSIExt/ITopHandler.h"
#include "SQLEngine/DSIExt/IUnionHandler.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

using namespace Varav;
using namespace Varav::SQLEngine;
using namespace Varav::Tests::AEOptimizerTest;
using Varav::Support::AutoPtr;
using Varav::Support::SharedPtr;
using Varav::Tests::AEBuildTest::AEBuildOptions;
using Varav::Tests::AEBuildTest::AEBuildOptionsWith;

namespace
{

// A factory that refuses every operation and writes down what it was asked.
class OptimizerRecordingFactory : public DSIExtOperationHandlerFactory
{
public:
    void SetParameterSetCount(uint32_t in_count) override
    {
        m_log.push_back("count " + std::to_string(in_count));
        DSIExtOperationHandlerFactory::SetParameterSetCount(in_count);
    }
    AutoPtr<IAggregationHandler> CreateAggregationHandler(SharedPtr<DSIExtResultSet>) override
    {
        m_log.push_back("aggregation");
        return AutoPtr<IAggregationHandler>();
    }
    AutoPtr<IBooleanExprHandler> CreateFilterHandler(SharedPtr<DSIExtResultSet>) override
    {
        m_log.push_back("filter");
        return AutoPtr<IBooleanExprHandler>();
    }
    AutoPtr<IBooleanExprHandler> CreateJoinHandler(SharedPtr<DSIExtResultSet>, SharedPtr<DSIExtResultSet>,
                                                   AEJoinType) override
    {
        m_log.push_back("join");
        return AutoPtr<IBooleanExprHandler>();
    }
    AutoPtr<IUnionHandler> CreateUnionHandler() override
    {
        m_log.push_back("union");
        return AutoPtr<IUnionHandler>();
    }
    AutoPtr<IProjectionHandler> CreateProjectionHandler(SharedPtr<DSIExtResultSet>) override
    {
        m_log.push_back("projection");
        return AutoPtr<IProjectionHandler>();
    }
    AutoPtr<IDistinctHandler> CreateDistinctHandler() override
    {
        m_log.push_back("distinct");
        return AutoPtr<IDistinctHandler>();
    }
    AutoPtr<ITopHandler> CreateTopHandler(SharedPtr<DSIExtResultSet>) override
    {
        m_log.push_back("top");
        return AutoPtr<ITopHandler>();
    }
    AutoPtr<ISortHandler> CreateSortHandler(SharedPtr<DSIExtResultSet>) override
    {
        m_log.push_back("sort");
        return AutoPtr<ISortHandler>();
    }

    std::vector<std::string> m_log;
};

// Prepares a statement and runs the driver over it through an executor context of the
// statement's data-engine context, with or without a handler factory.
class OptimizerDriverRun
{
public:
    explicit OptimizerDriverRun(const AEBuildOptions& in_options) : m_harness(in_options) {}

    // The outline before, the outline after (or "error KEY STATE: params").
    std::pair<std::string, std::string> Run(const std::string& in_sql, DSIExtOperationHandlerFactory* in_factory,
                                            uint32_t in_parameterSetCount = 1)
    {
        m_harness.Prepare(in_sql);
        const std::string before = m_harness.Shape();
        DSIExtExecutorContext context(m_harness.Builder().Engine().GetContext(), nullptr);
        context.SetOperationHandlerFactory(in_factory);
        try
        {
            AEVaravOptimizer optimizer(&context, in_parameterSetCount);
            optimizer.Optimize(m_harness.Statement());
        }
        catch (const Support::ErrorException& e)
        {
            return std::make_pair(before, "error " + Tests::AEBuildTest::AEBuildErrorOf(e).Text());
        }
        const std::string problems =
            Tests::AETreeValidator::Text(Tests::AETreeValidator::Check(m_harness.Statement()));
        return std::make_pair(before, problems.empty() ? m_harness.Shape() : problems);
    }

    AEOptimizerPassHarness& Harness() { return m_harness; }

private:
    AEOptimizerPassHarness m_harness;
};

const char kDriverJoinQuery[] =
    "SELECT A.ID FROM PEOPLE A, PEOPLE B, PEOPLE C WHERE A.ID = C.ID AND B.AGE = 3";

// Reordering and filter placement run for queries only when the reorder-joins property is
// exactly "Y"; the offer to the data engine runs whenever there is a handler factory.
TEST(AEVaravOptimizerTest, ReorderJoinsPropertyIsExactlyY)
{
    struct Case
    {
        const char* m_setting;
        const char* m_sql;
        bool m_isRewritten;
        // What the factory was asked, in order: the parameter set count first.
        const char* m_offers;
    };
    const char kDriverTableQuery[] = "SELECT ID FROM PEOPLE WHERE ID = 3 AND AGE > 2";
    const Case kCases[] = {
        // The filters placed above their tables and the inner join made of the cross join are
        // offered.
        {nullptr, kDriverJoinQuery, true, "count 4, join, filter"},
        {"engine.3=Y", kDriverJoinQuery, true, "count 4, join, filter"},
        // Neither reordered nor filter-placed: the selection over the cross joins offers nothing,
        // a selection over a table still is offered.
        {"engine.3=y", kDriverJoinQuery, false, "count 4"},
        {"engine.3=y", kDriverTableQuery, false, "count 4, filter"},
        {"engine.3=N", kDriverJoinQuery, false, "count 4"},
        {"engine.3=N", kDriverTableQuery, false, "count 4, filter"},
        {"engine.3=Yes", kDriverJoinQuery, false, "count 4"},
        {"engine.3= Y", kDriverJoinQuery, false, "count 4"},
        // Statements other than queries are never reordered nor filter-placed; their conditions
        // are still offered.
        {"engine.3=Y", "DELETE FROM PEOPLE WHERE ID = 3 AND AGE > 2", false, "count 4, filter"},
        {"engine.3=Y", "UPDATE PEOPLE SET AGE = 3 WHERE ID IN (SELECT A.ID FROM PEOPLE A, PEOPLE B WHERE A.ID = B.ID)",
         false, "count 4, filter"},
        {"engine.3=Y", "DELETE FROM PEOPLE", false, "count 4"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.m_sql) + " / " + (c.m_setting ? c.m_setting : "default"));
        OptimizerRecordingFactory factory;
        OptimizerDriverRun run(AEBuildOptionsWith(c.m_setting));
        const std::pair<std::string, std::string> result = run.Run(c.m_sql, &factory, 4);
        EXPECT_EQ(std::string::npos, result.second.find("error"));
        if (c.m_isRewritten)
        {
            EXPECT_NE(result.first, result.second);
        }
        else
        {
            EXPECT_EQ(result.first, result.second);
        }
        // The pass-down runs whatever the property says.
        ASSERT_FALSE(factory.m_log.empty());
        EXPECT_EQ("count 4", factory.m_log.front());
        std::string offers;
        for (const std::string& entry : factory.m_log)
        {
            offers += (offers.empty() ? "" : ", ") + entry;
        }
        EXPECT_EQ(c.m_offers, offers);
    }
}

// Without a handler factory nothing is offered; the caching pass still runs.
TEST(AEVaravOptimizerTest, CachingPassMarksTheRelationsReadAgain)
{
    struct Case
    {
        const char* m_setting;
        bool m_isCached;
    };
    const Case kCases[] = {{nullptr, false}, {"engine.2=N", false}, {"engine.2=y", false}, {"engine.2=Y", true}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_setting ? c.m_setting : "default");
        AEBuildOptions options = AEBuildOptionsWith(c.m_setting);
        options.m_engineSettings["engine.3"] = "N";
        OptimizerDriverRun run(options);
        const std::pair<std::string, std::string> result =
            run.Run("SELECT A.ID FROM PEOPLE A, DEPTS B WHERE A.DEPT_ID = B.DEPT_ID", nullptr);
        EXPECT_EQ(result.first, result.second);
        // The cross join's right operand is read again for every left row.
        bool isCached = false;
        for (AETreeWalker walker(run.Harness().Statement()); walker.HasMore();)
        {
            AENode* node = walker.GetNext();
            if ((AE_NT_TABLE == node->GetNodeType()) && node->GetAsRelationalExpr()->CanUseCache())
            {
                isCached = true;
            }
        }
        EXPECT_EQ(c.m_isCached, isCached);
    }
}

// An engine whose properties lack one key.
class OptimizerMissingKeyEngine : public Tests::AEBuildTest::AEBuildEngine
{
public:
    OptimizerMissingKeyEngine(DSI::IStatement* in_statement, DSIExtDataEnginePropertyKey in_missing)
        : Tests::AEBuildTest::AEBuildEngine(in_statement, OptimizerStoreSeed(), AEBuildOptions()),
          m_missing(in_missing)
    {
    }

    const DSIExtDataEnginePropertyMap& GetPropertyMap() override
    {
        m_kept.DeleteClear();
        for (const auto& entry : Tests::AEBuildTest::AEBuildEngine::GetPropertyMap())
        {
            if (entry.first != m_missing)
            {
                AutoPtr<Support::AttributeData> copy(entry.second->Clone());
                m_kept.Insert(entry.first, copy.Get());
                copy.Detach();
            }
        }
        return m_kept;
    }

private:
    DSIExtDataEnginePropertyKey m_missing;
    DSIExtDataEnginePropertyMap m_kept;
};

// A property the context does not hold fails the statement with the engine's error; the
// reorder-joins and tree-log properties are read before any pass, so the tree is untouched.
TEST(AEVaravOptimizerTest, MissingPropertyFailsWithInvalidDataEngineProp)
{
    struct Case
    {
        DSIExtDataEnginePropertyKey m_missing;
        const char* m_error;
        bool m_isUntouched;
    };
    const Case kCases[] = {
        {DSIEXT_DE_REORDER_JOINS, "InvalidDataEngineProp HY000: 3", true},
        {DSIEXT_DE_TREE_LOG_FLAGS, "InvalidDataEngineProp HY000: 4", true},
        {DSIEXT_DE_USE_RESULT_CACHING, "InvalidDataEngineProp HY000: 2", false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_error);
        Tests::AEBuildTest::AEBuildConnection connection((AEBuildOptions()));
        Tests::AEBuildTest::AEBuildStatement statement(&connection);
        OptimizerMissingKeyEngine engine(&statement, c.m_missing);
        engine.PrepareQuery(Support::varav_wstring(kDriverJoinQuery));
        AutoPtr<AEStatements> statements = engine.TakeStatements();
        ASSERT_FALSE(statements.IsNull());
        AEStatement* root = statements->GetStatement(0);
        const std::string before = OptimizerShape(root);
        DSIExtExecutorContext context(engine.GetContext(), nullptr);
        std::string error;
        try
        {
            AEVaravOptimizer optimizer(&context, 1);
            optimizer.Optimize(root);
        }
        catch (const Support::ErrorException& e)
        {
            error = Tests::AEBuildTest::AEBuildErrorOf(e).Text();
        }
        EXPECT_EQ(c.m_error, error);
        EXPECT_EQ(c.m_isUntouched, before == OptimizerShape(root));
    }
}

std::string OptimizerReadFile(const std::string& in_path)
{
    std::ifstream file(in_path);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

bool OptimizerFileExists(const std::string& in_path)
{
    struct stat status;
    return 0 == lstat(in_path.c_str(), &status);
}

// The tree log and the GraphViz files after each pass, only as the flags ask and only under the
// driver's log settings.
TEST(AEVaravOptimizerTest, TreeLogFlagsWriteEachPassUnderTheLogSettings)
{
    const std::string kLine(58, '=');
    struct Case
    {
        const char* m_flags;
        const char* m_level;
        bool m_hasFolder;
        bool m_hasFactory;
        // The sections expected in "AETree.log", in order; "" when the file must not exist.
        const char* m_sections;
        // The GraphViz files expected, by initial: R(eorder), O(ptimize), P(assdown).
        const char* m_graphs;
    };
    const Case kCases[] = {
        {"0x1E", "TRACE", true, true, "ROP", "ROP"},
        {"0x0E", "TRACE", true, true, "ROP", ""},
        {"0x12", "TRACE", true, true, "R", "R"},
        {"0x1E", "TRACE", true, false, "RO", "RO"},
        {"0x10", "TRACE", true, true, "-", ""},
        {"0x1", "TRACE", true, true, "-", ""},
        {"0x1E", "DEBUG", true, true, "", ""},
        {"0x1E", "", true, true, "", ""},
        // Without a log folder the tree log is the file of that name in the current folder, as for
        // every tree dump; GraphViz files are written only into a log folder.
        {"0x1E", "TRACE", false, true, "ROP", ""},
        {"0", "TRACE", true, true, "", ""},
    };
    Tests::ScopedTestSettings settings;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.m_flags) + " " + c.m_level + (c.m_hasFolder ? " folder" : "") +
                     (c.m_hasFactory ? " factory" : ""));
        VaravTest::TempDirectory directory;
        VaravTest::ScopedCurrentDirectory current(directory.Path());
        Support::VaravSettingReader::SetLogLevel(c.m_level);
        Support::VaravSettingReader::SetLogPath(c.m_hasFolder ? directory.Path() : "");
        AEBuildOptions options;
        options.m_engineSettings["engine.4"] = c.m_flags;
        OptimizerRecordingFactory factory;
        OptimizerDriverRun run(options);
        run.Run(kDriverJoinQuery, c.m_hasFactory ? &factory : nullptr);
        const std::string log = directory.File("AETree.log");
        const std::string expected(c.m_sections);
        if (expected.empty())
        {
            EXPECT_TRUE(!OptimizerFileExists(log) || OptimizerReadFile(log).empty());
        }
        else
        {
            const std::string text = OptimizerReadFile(log);
            const struct
            {
                char m_initial;
                std::string m_line;
            } kSections[] = {{'R', "Post-ReOrder " + kLine}, {'O', "Post-Optimize " + kLine},
                             {'P', "Post-Passdown " + kLine}};
            size_t last = 0;
            for (const auto& section : kSections)
            {
                const size_t found = text.find(section.m_line + "\n");
                if (std::string::npos != expected.find(section.m_initial))
                {
                    ASSERT_NE(std::string::npos, found) << section.m_line;
                    EXPECT_LE(last, found);
                    last = found;
                    // The whole tree follows its line.
                    EXPECT_EQ(found + section.m_line.size() + 1, text.find("AEQuery\n", found));
                }
                else
                {
                    EXPECT_EQ(std::string::npos, found) << section.m_line;
                }
            }
        }
        const std::string graphs(c.m_graphs);
        EXPECT_EQ(std::string::npos != graphs.find('R'), OptimizerFileExists(directory.File("AETreePostReOrder.dot")));
        EXPECT_EQ(std::string::npos != graphs.find('O'), OptimizerFileExists(directory.File("AETreePostOptimize.dot")));
        EXPECT_EQ(std::string::npos != graphs.find('P'), OptimizerFileExists(directory.File("AETreePostPassdown.dot")));
    }
}

} // namespace
