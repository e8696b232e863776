// The seeded test store's connection and statement for tests that prepare SQL through an engine
// of their choosing and keep the executor it makes.
#ifndef VARAV_TESTS_SQLENGINE_DSIEXT_QUERYEXECUTORTESTSTORE_H
#define VARAV_TESTS_SQLENGINE_DSIEXT_QUERYEXECUTORTESTSTORE_H

#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AETestPaths.h"

#include <memory>
#include <string>

namespace Varav
{
namespace Tests
{
namespace QueryExecutorTest
{

// The store the corpus runs against.
inline std::shared_ptr<const TestStore::TestStoreSeed> LoadExecutorSeed()
{
    return TestStore::TestStoreSeedLoader::Load(std::string(AETestSourceDir()) +
                                                "/Tests/SQLEngine/Corpus/Seeds/Store.seed");
}

// A connection and a statement as the harness of the algebra builders makes them.
class ExecutorStore
{
public:
    explicit ExecutorStore(const AEBuildTest::AEBuildOptions& in_options = {})
        : m_options(in_options), m_connection(in_options), m_statement(&m_connection)
    {
    }

    const AEBuildTest::AEBuildOptions& Options() const { return m_options; }
    DSI::IStatement* Statement() { return &m_statement; }

private:
    AEBuildTest::AEBuildOptions m_options;
    AEBuildTest::AEBuildConnection m_connection;
    AEBuildTest::AEBuildStatement m_statement;
};

} // namespace QueryExecutorTest
} // namespace Tests
} // namespace Varav

#endif
