// Runs the operation pass-down over statements prepared from SQL against the seeded store, whose
// operation handlers answer as the setting "engine.operations" says, and gives the tree before
// and after, the store's offer log and the tree validator's findings.
#ifndef VARAV_TESTS_SQLENGINE_AEOPTIMIZER_AEPASSDOWNTESTSUPPORT_H
#define VARAV_TESTS_SQLENGINE_AEOPTIMIZER_AEPASSDOWNTESTSUPPORT_H

#include "AEBuilder/AEBuildHarness.h"
#include "AEOptimizer/AETreeValidator.h"

#include "SQLEngine/AEOptimizer/AEPassdownOpOptimizer.h"
#include "SQLEngine/DSIExt/DSIExtOperationHandlerFactory.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "TestStoreOfferLog.h"
#include "TestStoreTable.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <sqlext.h>

#include <cstring>
#include <memory>

#include <string>

namespace Varav
{
namespace Tests
{

struct AEPassdownRun
{
    // The tree before and after the pass (harness dumps); "error KEY STATE: ..." when preparing
    // or the pass threw (the "after" text then holds the tree as the exception left it).
    std::string m_before;
    std::string m_after;
    std::string m_error;
    // The store's offer log, one line per event.
    std::string m_offers;
    // The validator's findings after the pass (empty when the tree is well formed).
    std::string m_problems;
    // When the whole query became one store table: its rows, integers only, "," between values
    // and ";" between rows, NULL as "NULL"; otherwise empty.
    std::string m_rows;
};

// The rows of a store table whose columns are all integers (see AEPassdownRun::m_rows).
inline std::string AEPassdownRowsOf(SQLEngine::DSIExtResultSet* in_table)
{
    const TestStore::TestStoreTable* table = dynamic_cast<const TestStore::TestStoreTable*>(in_table);
    if (nullptr == table)
    {
        return std::string();
    }
    const std::shared_ptr<const TestStore::TestStoreSeedTable> seed = table->GetSeedTable();
    std::string text;
    for (const TestStore::TestStoreSeedRow& row : seed->rows)
    {
        text += text.empty() ? "" : ";";
        for (size_t c = 0; c < row.size(); ++c)
        {
            text += (0 == c) ? "" : ",";
            Support::SqlData* value = row[c].get();
            if (value->IsNull())
            {
                text += "NULL";
                continue;
            }
            int64_t number = 0;
            switch (seed->columns[c]->sqlType)
            {
            case SQL_SMALLINT:
            {
                int16_t small = 0;
                std::memcpy(&small, value->GetBuffer(), sizeof(small));
                number = small;
                break;
            }
            case SQL_INTEGER:
            {
                int32_t integer = 0;
                std::memcpy(&integer, value->GetBuffer(), sizeof(integer));
                number = integer;
                break;
            }
            case SQL_BIGINT:
                std::memcpy(&number, value->GetBuffer(), sizeof(number));
                break;
            default:
                return "(not integers)";
            }
            text += std::to_string(number);
        }
    }
    return text;
}

// The seeded store, loaded once.
inline std::shared_ptr<const TestStore::TestStoreSeed> AEPassdownSeed()
{
    static const std::shared_ptr<const TestStore::TestStoreSeed> seed =
        TestStore::TestStoreSeedLoader::Load(AEBuildTest::AEBuildStoreSeed());
    return seed;
}

// Prepares in_sql with the store's handlers in in_mode ("all", "none", "clauses", ...; nullptr:
// no handlers at all) and runs the pass-down over it.
inline AEPassdownRun AEPassdownRunSql(const std::string& in_sql, const char* in_mode,
                                      const char* in_setting = nullptr)
{
    AEPassdownRun run;
    AEBuildTest::AEBuildOptions options = AEBuildTest::AEBuildOptionsWith(in_setting);
    options.m_engineSettings["engine.operations"] = (nullptr != in_mode) ? in_mode : "off";
    AEBuildTest::AEBuildHarness harness(AEPassdownSeed(), options);
    Support::AutoPtr<SQLEngine::AEStatements> statements;
    try
    {
        statements = harness.Build(in_sql);
    }
    catch (const Support::ErrorException& e)
    {
        run.m_error = "error " + AEBuildTest::AEBuildErrorOf(e).Text();
        return run;
    }
    SQLEngine::AEStatement* statement = statements->GetStatement(0);
    run.m_before = AEBuildTest::AEBuildTreeDump(statement);
    const std::vector<const SQLEngine::AENode*> conjuncts = AETreeValidator::TakeConjuncts(statement);
    Support::AutoPtr<SQLEngine::DSIExtOperationHandlerFactory> factory =
        harness.Engine().CreateOperationHandlerFactory();
    if (!factory.IsNull())
    {
        try
        {
            SQLEngine::AEPassdownOpOptimizer(factory.Get()).Optimize(statement);
        }
        catch (const Support::ErrorException& e)
        {
            run.m_error = "error " + AEBuildTest::AEBuildErrorOf(e).Text();
        }
    }
    run.m_after = AEBuildTest::AEBuildTreeDump(statement);
    if (SQLEngine::AE_NT_QUERY == statement->GetNodeType())
    {
        SQLEngine::AEQueryOperation* operation = statement->GetAsQuery()->GetOperand();
        if (SQLEngine::AE_NT_TABLE == operation->GetNodeType())
        {
            run.m_rows = AEPassdownRowsOf(operation->GetAsRelationalExpr()->GetAsTable()->GetTable().Get());
        }
    }
    run.m_offers = harness.Engine().GetOfferLog().Text();
    run.m_problems = AETreeValidator::Text(
        AETreeValidator::Check(statement, conjuncts, AETreeValidator::CONJUNCTS_AT_MOST_ONCE));
    return run;
}

} // namespace Tests
} // namespace Varav

#endif
