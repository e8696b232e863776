/*
 * Returns a table's rows in the order an index already keeps, so that a requested order needs no
 * sort here. FindWalk looks for an index that fits the order and records its name, the direction
 * and whether NULL keys must change ends; the constructor takes that walk. The first MoveToNextRow
 * copies the slots, up to the limit, under the rows' lock, and later moves step through that copy
 * and look up each stored row. RetrieveData then reads from the row last reached. Closing or
 * resetting drops the copy, so the next move takes a new one.
 */
#include "TestStoreIndexOrderedResult.h"

#include "TestStoreIndexMetadata.h"
#include "TestStoreTable.h"

#include "DSI/BadColumnException.h"
#include "SQLEngine/DSIExt/DSIExtIndexColumn.h"
#include "SQLEngine/DSIExt/IIndexMetadataList.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <utility>

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{

namespace
{

// Where each SQL_NULL_COLLATION code puts NULL keys: first in an ascending order, first in a
// descending one.
struct IndexOrderNullPlacement
{
    uint32_t m_code;
    bool m_firstWhenAscending;
    bool m_firstWhenDescending;
};

// HIGH and LOW rank NULL as a greatest or least value, so its end changes with the direction;
// START and END fix the end whatever the direction.
const IndexOrderNullPlacement kIndexOrderNullPlacements[] = {{SQL_NC_HIGH, false, true},
                                                             {SQL_NC_LOW, true, false},
                                                             {SQL_NC_START, true, true},
                                                             {SQL_NC_END, false, false}};

} // namespace

TestStoreIndexOrderedResult::TestStoreIndexOrderedResult(SharedPtr<DSIExtResultSet> in_table,
                                                         const Walk& in_walk, TestStoreSwitches in_switches,
                                                         const std::vector<uint16_t>& in_columns)
    : m_table(std::move(in_table)), m_columns(in_columns), m_walk(in_walk),
      m_switches(std::move(in_switches)), m_askRowSwitches(true), m_hasSlots(false), m_next(0),
      m_storedRow(TestStoreTableRows::NO_ROW)
{
    // The rows object comes from TestStoreTable itself, so a result set of another class is
    // refused.
    TestStoreTable* table = dynamic_cast<TestStoreTable*>(m_table.Get());
    if (nullptr == table)
    {
        SETHROW_INVALID_ARG();
    }
    m_rows = table->GetRows();
    // An empty m_columns stands for all the table's columns in their own order, and m_projected
    // then stays null.
    if (!m_columns.empty())
    {
        DSI::IColumns* all = table->GetSelectColumns();
        m_projected.reset(new DSI::DSIResultSetColumns(false));
        for (uint16_t column : m_columns)
        {
            if (column >= all->GetColumnCount())
            {
                SETHROW_INVALID_ARG();
            }
            m_projected->AddColumn(all->GetColumn(column));
        }
    }
}

TestStoreIndexOrderedResult::~TestStoreIndexOrderedResult() {}

// Each spec is a table column number and whether it ascends. The first index in list order that
// delivers them all wins; a null result means that none does, that no order was asked for, or that
// the NULL collation code is not in the table above.
std::unique_ptr<TestStoreIndexOrderedResult::Walk>
TestStoreIndexOrderedResult::FindWalk(TestStoreTable& in_table,
                                      const std::vector<std::pair<uint16_t, bool>>& in_specs,
                                      uint32_t in_nullCollation)
{
    const IndexOrderNullPlacement* placement = nullptr;
    for (const IndexOrderNullPlacement& candidate : kIndexOrderNullPlacements)
    {
        placement = (candidate.m_code == in_nullCollation) ? &candidate : placement;
    }
    IIndexMetadataList* indexes = in_table.GetIndexes();
    if (in_specs.empty() || (nullptr == placement) || (nullptr == indexes))
    {
        return std::unique_ptr<Walk>();
    }
    const std::shared_ptr<TestStoreTableRows>& rows = in_table.GetRows();
    const TestStoreSeedTable& described = rows->GetTable();
    for (uint32_t i = 0; i < indexes->GetIndexCount(); ++i)
    {
        const TestStoreIndexMetadata* index =
            dynamic_cast<const TestStoreIndexMetadata*>(indexes->GetIndexMetadata(i));
        // An index may have more columns than the specs: one on a, b, c also delivers an order by
        // a, b. A shorter one cannot.
        if ((nullptr == index) || (index->GetTableColumns().size() < in_specs.size()))
        {
            continue;
        }
        std::vector<TestStoreSeedIndexColumn> columns;
        for (size_t k = 0; k < index->GetTableColumns().size(); ++k)
        {
            TestStoreSeedIndexColumn column;
            column.column = index->GetTableColumns()[k];
            column.sortOrder = (SORT_DESCENDING == index->GetIndexColumns()[k]->GetSortOrder()) ? 1 : 0;
            columns.push_back(column);
        }
        std::unique_ptr<Walk> walk(new Walk());
        // Backward when the request and the index disagree on the first column: ascending wanted
        // from a descending column, or the reverse.
        walk->m_isBackward = (in_specs[0].second == (0 != columns[0].sortOrder));
        bool delivers = true;
        for (size_t k = 0; delivers && (k < in_specs.size()); ++k)
        {
            const bool isAscending = in_specs[k].second;
            const bool isNullable = described.columns[columns[k].column]->isNullable;
            // Read forward or backward, the index puts NULL below every value: first in an
            // ascending order.
            const bool wantsNullFirst =
                isAscending ? placement->m_firstWhenAscending : placement->m_firstWhenDescending;
            // A column that cannot hold NULL has nothing to move. For a nullable one, SQL_NC_HIGH
            // ascending wants NULL last while the walk gives it first, so it moves; SQL_NC_HIGH
            // descending moves it too, from last to first.
            const bool isMoved = isNullable && (wantsNullFirst != isAscending);
            // Every column must need the same direction as the first: an index on a ascending, b
            // ascending serves a descending, b descending backward, but not a ascending, b
            // descending. NULLs can move only on the first column, where they form one run; those
            // of a later column are spread among the groups of equal earlier keys.
            delivers = (in_specs[k].first == columns[k].column) &&
                       ((isAscending == (0 != columns[k].sortOrder)) == walk->m_isBackward) &&
                       (!isMoved || (0 == k));
            walk->m_movesNulls = walk->m_movesNulls || isMoved;
        }
        if (!delivers)
        {
            continue;
        }
        // Made when the seed loaded or the index was created; the order is the rows' own.
        walk->m_order = rows->AddIndex(columns);
        std::unique_lock<std::mutex> lock = rows->Lock();
        const TestStoreKeyOrder& order = *rows->IndexLocked(walk->m_order).m_order;
        for (size_t k = 0; delivers && (k < in_specs.size()); ++k)
        {
            // Other keys compare under collations the engine's own sort may not share.
            delivers = order.IsNumber(k);
        }
        if (delivers)
        {
            return walk;
        }
    }
    return std::unique_ptr<Walk>();
}

SharedPtr<DSIExtResultSet> TestStoreIndexOrderedResult::WithLimit(uint64_t in_limit) const
{
    // The limit can only shrink: 10 followed by 25 stays 10. This result is left unchanged, and
    // the new one starts with no slots taken.
    Walk walk = m_walk;
    walk.m_limit = std::min(walk.m_limit, in_limit);
    return SharedPtr<DSIExtResultSet>(new TestStoreIndexOrderedResult(m_table, walk, m_switches, m_columns));
}

void TestStoreIndexOrderedResult::TakeSlots()
{
    m_slots.clear();
    m_next = 0;
    m_hasSlots = true;
    // The visitor below adds a slot before it tests the limit, so a limit of zero has to be
    // handled here.
    if (0 == m_walk.m_limit)
    {
        return;
    }
    std::unique_lock<std::mutex> lock = m_rows->Lock();
    const TestStoreTableRows::Index& index = m_rows->IndexLocked(m_walk.m_order);
    const TestStoreRowIndex& slots = index.GetSlots();
    const TestStoreKeyOrder& order = *index.m_order;
    // Two runs in index order: the NULL keys of the first column and the others (NULLs come first
    // on an ascending column, last on a descending one), or everything in one.
    TestStoreRowIndex::Place runs[3] = {TestStoreRowIndex::Place(), TestStoreRowIndex::Place(), slots.End()};
    // With no NULLs to move the first run is empty and the second spans the whole index.
    runs[1] = runs[0];
    if (m_walk.m_movesNulls)
    {
        const uint16_t column = order.GetTableColumn(0);
        const bool isDescending = order.IsDescending(0);
        // Finds where the leading run ends: the test holds for NULL keys on an ascending column
        // and for the other keys on a descending one.
        runs[1] = slots.Find([this, column, isDescending](uint32_t in_slot)
                             { return m_rows->ValueLocked(in_slot, column).IsNull() != isDescending; });
    }
    // The walk meets the runs in index order, or the other way round backward; moving the NULLs
    // takes them the other way.
    const bool isSecondFirst = (m_walk.m_isBackward != m_walk.m_movesNulls);
    // For keys NULL, 1, 2 walked forward with NULLs moved, run 1 goes first and gives 1, 2, then
    // run 0 gives NULL. Backward with NULLs moved, run 0 goes first, giving NULL, 2, 1.
    for (int run = 0; run < 2; ++run)
    {
        const int taken = isSecondFirst ? (1 - run) : run;
        const bool isOpen = slots.VisitWhile(runs[taken], runs[taken + 1], m_walk.m_isBackward,
                                             [this](uint32_t in_slot)
                                             {
                                                 m_slots.push_back(in_slot);
                                                 return m_slots.size() < m_walk.m_limit;
                                             });
        if (!isOpen)
        {
            break;
        }
    }
}

// Asks the switches until one call answers false, then stays silent until the cursor type is set
// or the cursor is closed. Move and RetrieveData share the flag, so a false answer to either
// silences both.
void TestStoreIndexOrderedResult::RowSwitch(const char* in_operation)
{
    if (m_askRowSwitches && m_switches)
    {
        m_askRowSwitches = m_switches(in_operation);
    }
}

bool TestStoreIndexOrderedResult::Move(DSI::DSIDirection in_direction, int32_t in_offset)
{
    RowSwitch("Move");
    return DSIExtSimpleResultSet::Move(in_direction, in_offset);
}

void TestStoreIndexOrderedResult::SetCursorType(DSI::DSICursorType in_cursorType)
{
    m_askRowSwitches = true;
    DSIExtSimpleResultSet::SetCursorType(in_cursorType);
}

bool TestStoreIndexOrderedResult::MoveToNextRow()
{
    // Slots are taken at the first move, not at construction, so rows added before then are
    // included.
    if (!m_hasSlots)
    {
        TakeSlots();
    }
    while (m_next < m_slots.size())
    {
        // A row deleted since the scan started is passed over.
        m_storedRow = m_rows->GetStoredRow(m_slots[m_next++]);
        if (TestStoreTableRows::NO_ROW != m_storedRow)
        {
            return true;
        }
    }
    m_storedRow = TestStoreTableRows::NO_ROW;
    return false;
}

void TestStoreIndexOrderedResult::DoCloseCursor()
{
    m_askRowSwitches = true;
    m_hasSlots = false;
    m_slots.clear();
    m_storedRow = TestStoreTableRows::NO_ROW;
}

void TestStoreIndexOrderedResult::DoReset()
{
    DoCloseCursor();
}

// in_column counts the columns this result shows. With m_columns 4, 1, column 0 reads table column
// 4 and column 2 is refused; the check must come before the mapping, which indexes m_columns.
bool TestStoreIndexOrderedResult::RetrieveData(uint16_t in_column, SqlData* io_data, int32_t in_offset,
                                               int32_t in_maxSize)
{
    RowSwitch("RetrieveData");
    const size_t count = m_columns.empty() ? m_rows->GetTable().columns.size() : m_columns.size();
    if (in_column >= count)
    {
        std::vector<varav_wstring> params;
        params.push_back(varav_wstring(std::to_string(in_column)));
        throw DSI::BadColumnException(varav_wstring("InvalidColumnNum"), params, -1, -1);
    }
    // A maximum size of -1 is let through and passed on; no current row, before the first move or
    // after the last row, is an error.
    if ((TestStoreTableRows::NO_ROW == m_storedRow) || (in_offset < 0) || (in_maxSize < -1) ||
        (nullptr == io_data))
    {
        SETHROW_INVALID_OPR("RetrieveData");
    }
    in_column = m_columns.empty() ? in_column : m_columns[in_column];
    return m_rows->RetrieveData(m_storedRow, in_column, io_data, in_offset, in_maxSize);
}

uint64_t TestStoreIndexOrderedResult::GetRowCount()
{
    // A limit of 10 over 4 rows gives 4. The count is read from the rows at the time of the call,
    // not from the slots taken.
    return std::min(m_walk.m_limit, m_rows->GetRowCount());
}

DSI::IColumns* TestStoreIndexOrderedResult::GetSelectColumns()
{
    // Must list the same columns in the same order as RetrieveData maps them.
    return m_projected ? static_cast<DSI::IColumns*>(m_projected.get()) : m_table->GetSelectColumns();
}

void TestStoreIndexOrderedResult::GetCatalogName(varav_wstring& out_name)
{
    m_table->GetCatalogName(out_name);
}

void TestStoreIndexOrderedResult::GetSchemaName(varav_wstring& out_name)
{
    m_table->GetSchemaName(out_name);
}

void TestStoreIndexOrderedResult::GetTableName(varav_wstring& out_name)
{
    m_table->GetTableName(out_name);
}

} // namespace TestStore
} // namespace Varav
