// The rows of a store table in the order of one of its indexes, the store's answer to a sort (and
// a TOP over it) that the index's key delivers: the index read forward or backward, the NULL keys
// of its first column moved to the other end when the connection places NULLs there, and at most
// a limit of rows, and of the table's columns all or some (a projection taken with the sort over
// it). The rows are taken from the index when the scan starts (after an open, a close
// or a reset), so nothing is sorted and a limit reads only its rows; the values come from the
// table's stored rows, which never change under a reader. The table's row switches ("Move",
// "RetrieveData") run as the table runs them.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREINDEXORDEREDRESULT_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREINDEXORDEREDRESULT_H

#include "TestStoreSwitches.h"
#include "TestStoreTableRows.h"

#include "DSI/Client/DSIResultSetColumns.h"
#include "SQLEngine/DSIExt/DSIExtSimpleResultSet.h"
#include "Support/SharedPtr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace TestStore
{

class TestStoreTable;

class TestStoreIndexOrderedResult : public SQLEngine::DSIExtSimpleResultSet
{
public:
    // How the index is read.
    struct Walk
    {
        // The order's name in the table's rows (TestStoreTableRows::AddIndex).
        std::string m_order;
        bool m_isBackward = false;
        // The rows whose first key column is NULL come at the other end from where the walk
        // meets them.
        bool m_movesNulls = false;
        uint64_t m_limit = UINT64_MAX;
        // The sort specifications it answers (a column of the result and whether ascending).
        std::vector<std::pair<uint16_t, bool>> m_specs;
    };

    // in_table is a store table (kept alive) whose rows hold the order in_walk names; the result's
    // columns are the table's columns in_columns, or all of them when it is empty.
    TestStoreIndexOrderedResult(Support::SharedPtr<SQLEngine::DSIExtResultSet> in_table, const Walk& in_walk,
                                TestStoreSwitches in_switches,
                                const std::vector<uint16_t>& in_columns = std::vector<uint16_t>());
    ~TestStoreIndexOrderedResult() override;

    // The walk of a sort, or null when no index of in_table delivers the order: every
    // specification (a column of the table and its direction) names the next column of the index,
    // all in the index's directions or all against them, each a number, and its NULLs where the
    // connection's NULL collation (in_nullCollation, an SQL_NULL_COLLATION code) puts them (for the
    // first column either end; a column that cannot be NULL anywhere).
    static std::unique_ptr<Walk> FindWalk(TestStoreTable& in_table,
                                          const std::vector<std::pair<uint16_t, bool>>& in_specs,
                                          uint32_t in_nullCollation);

    // The specifications of the sort the rows are in.
    const std::vector<std::pair<uint16_t, bool>>& GetSpecs() const { return m_walk.m_specs; }

    // The same rows, at most in_limit of them.
    Support::SharedPtr<SQLEngine::DSIExtResultSet> WithLimit(uint64_t in_limit) const;

    bool HasWholeValues() override { return true; }
    bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                      int32_t in_maxSize) override;
    bool HasRowCount() override { return true; }
    uint64_t GetRowCount() override;
    DSI::IColumns* GetSelectColumns() override;
    void GetCatalogName(Support::varav_wstring& out_name) override;
    void GetSchemaName(Support::varav_wstring& out_name) override;
    void GetTableName(Support::varav_wstring& out_name) override;
    bool Move(DSI::DSIDirection in_direction, int32_t in_offset) override;
    void SetCursorType(DSI::DSICursorType in_cursorType) override;

protected:
    void DoCloseCursor() override;
    void DoReset() override;
    bool MoveToNextRow() override;

private:
    void RowSwitch(const char* in_operation);
    // The slots of the walk, at most the limit.
    void TakeSlots();

    Support::SharedPtr<SQLEngine::DSIExtResultSet> m_table;
    std::shared_ptr<TestStoreTableRows> m_rows;
    // The table's column of each column of the result (empty: the same), and their descriptions
    // (the table's own, not owned).
    std::vector<uint16_t> m_columns;
    std::unique_ptr<DSI::DSIResultSetColumns> m_projected;
    Walk m_walk;
    TestStoreSwitches m_switches;
    bool m_askRowSwitches;
    bool m_hasSlots;
    std::vector<uint32_t> m_slots;
    size_t m_next;
    // The stored row the cursor stands on; NO_ROW when none.
    uint64_t m_storedRow;
};

} // namespace TestStore
} // namespace Varav

#endif
