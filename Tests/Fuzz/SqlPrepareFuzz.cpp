// Any bytes taken as a UTF-8 statement, prepared in process against the seeded test store's SQL
// engine: parsed with the parser's limits and built into an algebra tree, once on a connection
// whose names ignore case and once on one whose names keep it and whose duplicate GROUP BY
// expressions stay apart.
// Invariant: no sanitizer report, no leak, no hang; every prepare gives one statement, or an
// ErrorException with a message key and a five-character SQLSTATE (std::bad_alloc aside); a built
// statement validates, outlines node by node, and its copy (where copies are made) outlines the
// same. The optimizer passes then run over the tree (join reordering, filter placement, and the
// offer to the store's operation handlers, once with no handlers and once with handlers that take
// every offer they can compute): each ends with the tree well formed in the tree validator's
// sense, with every filter conjunct still present once (at most once after the offer to the
// handlers, which may take conditions over), or fails with a message key and a SQLSTATE.
// SqlPrepare.dict holds the keywords and the store's names:
//   scripts/fuzz.sh SqlPrepare 600 -dict="$PWD/Tests/Fuzz/SqlPrepare.dict"
#include <memory>
#include <string>

#include "FuzzInput.h"
#include "FuzzValues.h"
#include "SQLEngine/AEBuilder/AEBuildHarness.h"
#include "SQLEngine/AEOptimizer/AEOptimizerPassHarness.h"
#include "SQLEngine/AEOptimizer/AETreeValidator.h"
#include "SQLEngine/AEOptimizer/AEPassdownOpOptimizer.h"
#include "Support/ErrorException.h"
#include "TestStoreOperationHandlerFactory.h"

using namespace Varav;

namespace
{

void RequireRefusal(const Support::ErrorException& in_error)
{
    const Tests::AEBuildTest::AEBuildError error = Tests::AEBuildTest::AEBuildErrorOf(in_error);
    VaravFuzz::Require(!error.m_key.empty(), "a refusal without a message key");
    VaravFuzz::Require(5 == error.m_state.size(), "a refusal without a SQLSTATE");
}

// The optimizer passes over the statement, the tree checked after each; with a factory the
// operations are offered to it last.
void OptimizeOnce(Tests::AEBuildTest::AEBuildHarness& io_harness, SQLEngine::AEStatement* io_statement,
                  SQLEngine::DSIExtOperationHandlerFactory* in_factory)
{
    using Tests::AETreeValidator;
    SQLEngine::DSIExtDataEngineContext* context = io_harness.Engine().GetContext().Get();
    const std::vector<const SQLEngine::AENode*> conjuncts = Tests::AEOptimizerTest::OptimizerKeptConjuncts(io_statement);
    try
    {
        SQLEngine::AEReorderer(context).Optimize(io_statement);
        VaravFuzz::Require(AETreeValidator::Check(io_statement, conjuncts).empty(),
                           "a tree left malformed by join reordering");
        SQLEngine::AEFilterOptimizer(context, nullptr).Optimize(io_statement);
        VaravFuzz::Require(AETreeValidator::Check(io_statement, conjuncts).empty(),
                           "a tree left malformed by filter placement");
        if (nullptr != in_factory)
        {
            SQLEngine::AEPassdownOpOptimizer(in_factory).Optimize(io_statement);
            VaravFuzz::Require(
                AETreeValidator::Check(io_statement, conjuncts, AETreeValidator::CONJUNCTS_AT_MOST_ONCE).empty(),
                "a tree left malformed by the offer to the operation handlers");
        }
    }
    catch (const Support::ErrorException& e)
    {
        RequireRefusal(e);
        VaravFuzz::Require(AETreeValidator::Check(io_statement).empty(), "a tree left malformed by a failed pass");
    }
    catch (const std::bad_alloc&)
    {
    }
}

// The passes without handlers and with handlers that take every offer, each over its own copy of
// the statement (or, where no copy is made, once over the statement itself).
void OptimizeCopies(Tests::AEBuildTest::AEBuildHarness& io_harness, SQLEngine::AEStatement* io_statement)
{
    TestStore::TestStoreOperationHandlerFactory factory(TestStore::TestStoreOperationHandlerFactory::MODE_ALL,
                                                        std::make_shared<TestStore::TestStoreOfferLog>());
    for (SQLEngine::DSIExtOperationHandlerFactory* handlers :
         {static_cast<SQLEngine::DSIExtOperationHandlerFactory*>(nullptr),
          static_cast<SQLEngine::DSIExtOperationHandlerFactory*>(&factory)})
    {
        Support::AutoPtr<SQLEngine::AENode> copy;
        try
        {
            copy = Support::AutoPtr<SQLEngine::AENode>(io_statement->Clone());
        }
        catch (const Support::ErrorException&)
        {
            OptimizeOnce(io_harness, io_statement, handlers);
            return;
        }
        OptimizeOnce(io_harness, copy->GetAsStatement(), handlers);
    }
}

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
        OptimizeCopies(io_harness, statement);
        return;
    }
    VaravFuzz::Require(outline == Tests::AEBuildTest::AEBuildTreeDump(copy.Get()),
                       "a copy that outlines differently");
    copy.Clear();
    OptimizeCopies(io_harness, statement);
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
    VaravFuzz::InitializePlatformOnce();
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
