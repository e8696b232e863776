#include "TestStoreProjectionHandler.h"

#include "TestStoreComputedResult.h"
#include "TestStoreRowEvaluator.h"

#include "SQLEngine/AETree/Relational/AEProject.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEValueList.h"

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{

TestStoreProjectionHandler::TestStoreProjectionHandler(TestStoreOperationHandlerFactory::Mode in_mode,
                                                       std::shared_ptr<TestStoreOfferLog> in_log,
                                                       SharedPtr<DSIExtResultSet> in_table)
    : m_mode(in_mode), m_log(std::move(in_log)), m_table(in_table)
{
}

AutoPtr<AETable> TestStoreProjectionHandler::Passdown(AEProject* in_project)
{
    const std::string offer = "project " + TestStoreOperationHandlerFactory::NameOf(m_table.Get());
    if (TestStoreOperationHandlerFactory::MODE_THROW == m_mode)
    {
        TestStoreOperationHandlerFactory::Fail(*m_log, offer);
    }
    const TestStoreSeedTable* table = TestStoreRowEvaluator::SeedOf(m_table.Get());
    bool take = (TestStoreOperationHandlerFactory::MODE_NONE != m_mode) && (nullptr != table);
    std::vector<std::pair<size_t, uint16_t>> columns;
    if (take)
    {
        TestStoreRowEvaluator evaluator(std::vector<DSIExtResultSet*>(1, m_table.Get()));
        AEValueList* list = in_project->GetProjectionList();
        for (uint32_t i = 0; take && (i < list->GetChildCount()); ++i)
        {
            size_t source = 0;
            uint16_t column = 0;
            AENode* item = list->GetChild(i);
            take = (nullptr != item) && evaluator.FindColumn(item->GetAsValueExpr(), source, column);
            columns.push_back(std::make_pair(source, column));
        }
    }
    m_log->Add(offer + (take ? " -> taken" : " -> refused"));
    if (!take)
    {
        return AutoPtr<AETable>();
    }
    std::vector<std::vector<const TestStoreSeedRow*>> rows;
    for (const TestStoreSeedRow& row : table->rows)
    {
        rows.push_back(std::vector<const TestStoreSeedRow*>(1, &row));
    }
    if (TestStoreOperationHandlerFactory::MODE_WRONG_COLUMNS == m_mode)
    {
        columns.pop_back();
    }
    return AutoPtr<AETable>(new AETable(
        TestStoreComputedResult::Build(std::vector<SharedPtr<DSIExtResultSet>>(1, m_table), columns, rows)));
}

} // namespace TestStore
} // namespace Varav
