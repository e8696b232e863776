// Any bytes taken as a UTF-8 statement, prepared in process against the seeded test store's SQL
// engine: parsed with the parser's limits and built into an algebra tree, once on a connection
// whose names ignore case and once on one whose names keep it and whose duplicate GROUP BY
// expressions stay apart.
// Invariant: no sanitizer report, no leak, no hang; every prepare gives one statement, or an
// ErrorException with a message key and a five-character SQLSTATE (std::bad_alloc aside); a built
// statement validates, outlines node by node, and its copy (where copies are made) outlines the
// same.
// SqlPrepare.dict holds the keywords and the store's names:
//   scripts/fuzz.sh SqlPrepare 600 -dict="$PWD/Tests/Fuzz/SqlPrepare.dict"
#include <memory>
#include <string>

#include "FuzzInput.h"
#include "SQLEngine/AEBuilder/AEBuildHarness.h"
#include "Support/ErrorException.h"

using namespace Varav;

namespace
{

void PrepareOnce(Tests::AEBuildTest::AEBuildHarness& io_harness, const std::string& in_statement)
{
    Support::AutoPtr<SQLEngine::AEStatements> statements;
    try
    {
        statements = io_harness.Build(in_statement);
    }
    catch (const Support::ErrorException& e)
    {
        const Tests::AEBuildTest::AEBuildError error = Tests::AEBuildTest::AEBuildErrorOf(e);
        VaravFuzz::Require(!error.m_key.empty(), "a refusal without a message key");
        VaravFuzz::Require(5 == error.m_state.size(), "a refusal without a SQLSTATE");
        return;
    }
    catch (const std::bad_alloc&)
    {
        return;
    }
    SQLEngine::AEStatement* statement = statements->GetStatement(0);
    VaravFuzz::Require(nullptr != statement, "a prepare without a statement");
    statement->Validate();
    const std::string outline = Tests::AEBuildTest::AEBuildTreeDump(statement);
    Support::AutoPtr<SQLEngine::AENode> copy;
    try
    {
        copy = Support::AutoPtr<SQLEngine::AENode>(statement->Clone());
    }
    catch (const Support::ErrorException& e)
    {
        // Copies of EXCEPT and INTERSECT are not made yet.
        VaravFuzz::Require(Tests::AEBuildTest::AEBuildErrorOf(e).Text() == "FeatureNotSupported HYC00:",
                           "a copy refused other than as not supported");
        return;
    }
    VaravFuzz::Require(outline == Tests::AEBuildTest::AEBuildTreeDump(copy.Get()),
                       "a copy that outlines differently");
}

std::shared_ptr<const TestStore::TestStoreSeed> StoreSeed()
{
    static const std::shared_ptr<const TestStore::TestStoreSeed> seed =
        TestStore::TestStoreSeedLoader::Load(VARAV_FUZZ_STORE_SEED);
    return seed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, size_t in_size)
{
    static Tests::AEBuildTest::AEBuildHarness* mixedCase =
        new Tests::AEBuildTest::AEBuildHarness(StoreSeed());
    static Tests::AEBuildTest::AEBuildHarness* sensitive = []()
    {
        Tests::AEBuildTest::AEBuildOptions options;
        options.m_identifierCase = 3;
        options.m_engineSettings["engine.5"] = "N";
        return new Tests::AEBuildTest::AEBuildHarness(StoreSeed(), options);
    }();
    VaravFuzz::FuzzInput input(in_data, in_size);
    const std::string statement = input.Rest();
    PrepareOnce(*mixedCase, statement);
    PrepareOnce(*sensitive, statement);
    return 0;
}
