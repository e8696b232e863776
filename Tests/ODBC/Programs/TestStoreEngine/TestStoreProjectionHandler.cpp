/*
 * Answers the engine's offer to compute a projection, returning a new table node when it takes the
 * offer and an empty pointer when it refuses. With indexes only, Passdown hands over to
 * PassdownToIndex, which takes a projection just when the sort above it can be served by walking
 * an index of the table. In the other modes it maps the items to columns of the store's table and
 * builds a computed result from the seed's rows. The answer is logged before any result is built.
 */
#include "TestStoreProjectionHandler.h"

#include "TestStoreComputedResult.h"
#include "TestStoreIndexOrderedResult.h"
#include "TestStoreRowEvaluator.h"

#include "SQLEngine/AETree/Relational/AEProject.h"
#include "SQLEngine/AETree/Relational/AESort.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{

TestStoreProjectionHandler::TestStoreProjectionHandler(TestStoreOperationHandlerFactory::Mode in_mode,
                                                       std::shared_ptr<TestStoreOfferLog> in_log,
                                                       SharedPtr<DSIExtResultSet> in_table,
                                                       uint32_t in_nullCollation,
                                                       TestStoreSwitches in_switches)
    : m_mode(in_mode), m_log(std::move(in_log)), m_table(in_table), m_nullCollation(in_nullCollation),
      m_switches(std::move(in_switches))
{
}

// Works in three steps: match each projected item to a table column, translate the sort's keys to
// those columns, and look for an index walk in that order. The result carries the projected
// columns already in sort order.
AutoPtr<AETable> TestStoreProjectionHandler::PassdownToIndex(AEProject* in_project)
{
    // Only for the sort right above (any other projection is left alone at once, without a word
    // in the log: every query offers one), and only when the sort keeps every column it reads.
    AENode* parent = in_project->GetParent();
    const bool isSort =
        (nullptr != parent) &&
        ((AE_NT_SORT == parent->GetNodeType()) || (AE_NT_TOP_N_SORT == parent->GetNodeType()));
    if (!isSort)
    {
        return AutoPtr<AETable>();
    }
    // A plain sort and a top-n sort are both read through AESort, which is why the node type is
    // checked before this cast.
    AESort* sort = static_cast<AESort*>(parent->GetAsRelationalExpr());
    const std::string offer = "project " + TestStoreOperationHandlerFactory::NameOf(m_table.Get());
    // The table's column of every item, each a plain column of the table.
    std::vector<uint16_t> columns;
    AEValueList* list = in_project->GetProjectionList();
    for (uint32_t i = 0; i < list->GetChildCount(); ++i)
    {
        AENode* item = list->GetChild(i);
        AEColumn* column = ((nullptr != item) && (AE_NT_COLUMN == item->GetNodeType()))
                               ? item->GetAsValueExpr()->GetAsColumn()
                               : nullptr;
        // The relation behind the column must be a table node over the very table this handler was
        // made for, compared by pointer. One computed item, or one column from elsewhere, refuses
        // the whole projection.
        AENamedRelationalExpr* relation = (nullptr == column) ? nullptr : column->GetNamedRelationalExpr();
        if ((nullptr == relation) || (AE_NT_TABLE != relation->GetNodeType()) ||
            (relation->GetAsTable()->GetTable().Get() != m_table.Get()))
        {
            m_log->Add(offer + " -> refused");
            return AutoPtr<AETable>();
        }
        columns.push_back(column->GetColumnNum());
    }
    TestStoreTable* table = dynamic_cast<TestStoreTable*>(m_table.Get());
    std::unique_ptr<TestStoreIndexOrderedResult::Walk> walk;
    // The sort names its keys by position in the projection, while an index knows table columns,
    // so both forms are kept. If the items are table columns 4 and 2 and the sort key is item 1,
    // specs holds 1 and tableSpecs holds 2.
    std::vector<std::pair<uint16_t, bool>> specs;
    if ((nullptr != table) &&
        ((0 == sort->GetPassedOnColumnCount()) || (sort->GetPassedOnColumnCount() >= columns.size())))
    {
        std::vector<std::pair<uint16_t, bool>> tableSpecs;
        bool known = true;
        for (const SESortSpec& spec : sort->GetSortSpecs())
        {
            // Once a key lies outside the projection, known stays false. It also guards the lookup
            // in columns below; the 0 put in its place is never used, because FindWalk is then not
            // called.
            known = known && (spec.m_column < columns.size());
            specs.push_back(std::make_pair(spec.m_column, spec.m_isAscending));
            tableSpecs.push_back(std::make_pair(known ? columns[spec.m_column] : 0, spec.m_isAscending));
        }
        if (known)
        {
            walk = TestStoreIndexOrderedResult::FindWalk(*table, tableSpecs, m_nullCollation);
        }
    }
    m_log->Add(offer + (walk ? " -> taken by index" : " -> refused"));
    if (!walk)
    {
        return AutoPtr<AETable>();
    }
    // The walk was found with table column numbers, but the result exposes the projection's
    // columns, so its sort keys must be given as positions among those.
    walk->m_specs = specs;
    return AutoPtr<AETable>(new AETable(
        SharedPtr<DSIExtResultSet>(new TestStoreIndexOrderedResult(m_table, *walk, m_switches, columns))));
}

// The mode tests come in a fixed order: indexes first, then the throwing mode, and only then is
// the offer itself examined.
AutoPtr<AETable> TestStoreProjectionHandler::Passdown(AEProject* in_project)
{
    if (TestStoreOperationHandlerFactory::MODE_INDEXES == m_mode)
    {
        return PassdownToIndex(in_project);
    }
    const std::string offer = "project " + TestStoreOperationHandlerFactory::NameOf(m_table.Get());
    if (TestStoreOperationHandlerFactory::MODE_THROW == m_mode)
    {
        TestStoreOperationHandlerFactory::Fail(*m_log, offer);
    }
    const std::shared_ptr<const TestStoreSeedTable> table = TestStoreRowEvaluator::SeedOf(m_table.Get());
    // A table without seed data cannot be computed from and is refused. This also keeps the code
    // below from using a null table, since everything after the refusal reads its rows.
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
            // The first item that is not a findable column ends the loop. A placeholder pair is
            // still pushed for it, but the list is dropped with the refusal.
            take = (nullptr != item) && evaluator.FindColumn(item->GetAsValueExpr(), source, column);
            columns.push_back(std::make_pair(source, column));
        }
    }
    m_log->Add(offer + (take ? " -> taken" : " -> refused"));
    if (!take)
    {
        return AutoPtr<AETable>();
    }
    // A computed row is a list of seed rows, one for each source table, so with a single source
    // each list has one entry. The entries point into table->rows and are not copies; the shared
    // pointer held above keeps them valid while Build runs.
    std::vector<std::vector<const TestStoreSeedRow*>> rows;
    for (const TestStoreSeedRow& row : table->rows)
    {
        rows.push_back(std::vector<const TestStoreSeedRow*>(1, &row));
    }
    if (TestStoreOperationHandlerFactory::MODE_WRONG_COLUMNS == m_mode)
    {
        // Drops the last column after the offer was logged as taken, so the engine receives a
        // result narrower than it asked for. The projection must have at least one item here.
        columns.pop_back();
    }
    return AutoPtr<AETable>(new AETable(
        TestStoreComputedResult::Build(std::vector<SharedPtr<DSIExtResultSet>>(1, m_table), columns, rows)));
}

} // namespace TestStore
} // namespace Varav
