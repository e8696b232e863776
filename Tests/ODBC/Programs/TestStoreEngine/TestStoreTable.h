// One table of a seed as the SQL engine reads it: a forward-only result over the seed's rows in
// memory, with bookmarks (the row's position, 8 bytes), the seed's indexes described for the
// catalog functions, and values given in pieces by offset and maximum size.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORETABLE_H
#define VARAV_TESTS_TESTSTORE_TESTSTORETABLE_H

#include "TestStoreSeed.h"
#include "TestStoreSwitches.h"
#include "TestStoreTableKnobs.h"

#include "DSI/Client/DSIResultSetColumns.h"
#include "SQLEngine/DSIExt/DSIExtSimpleResultSet.h"

#include <memory>

namespace Varav
{
namespace TestStore
{

class TestStoreTable : public SQLEngine::DSIExtSimpleResultSet
{
public:
    // The table keeps the seed alive; in_switches may be empty. For an ODBC 2 application
    // (in_isODBC3 false) its date, time and timestamp columns carry the ODBC 2 codes.
    TestStoreTable(std::shared_ptr<const TestStoreSeed> in_seed, const TestStoreSeedTable& in_table,
                   TestStoreSwitches in_switches, bool in_isODBC3 = true);
    ~TestStoreTable() override;

    // The columns of a seed table or result set, described as the catalog functions and the
    // engine read them.
    static Support::AutoPtr<DSI::DSIResultSetColumns> MakeColumns(const TestStoreSeedTable& in_table,
                                                                  bool in_isODBC3 = true);

    // The current row's value of the column from the offset, at most in_maxSize bytes (-1 for
    // all); true when more remains. Before the first or after the last row it is refused.
    bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                      int32_t in_maxSize) override;

    // The seed table the result reads (the store's operation handlers compute from its rows).
    const TestStoreSeedTable& GetSeedTable() const { return m_table; }

    // Knobs a test sets on the table (TestStoreTableKnobs): none by default.
    void SetKnobs(const TestStoreTableKnobs& in_knobs) { m_knobs = in_knobs; }

    bool HasRowCount() override { return !m_knobs.unknownRowCount; }
    uint64_t GetRowCount() override { return m_knobs.unknownRowCount ? UINT64_MAX : m_table.rows.size(); }
    DSI::IColumns* GetSelectColumns() override { return m_columns.Get(); }

    uint32_t GetBookmarkSize() override { return m_knobs.noBookmarks ? 0U : sizeof(uint64_t); }
    void GetBookmark(uint8_t* out_bookmark) override;
    // False for a bookmark of no row.
    bool GotoBookmark(const uint8_t* in_bookmark) override;

    void GetCatalogName(Support::varav_wstring& out_name) override { out_name = m_table.catalog; }
    void GetSchemaName(Support::varav_wstring& out_name) override { out_name = m_table.schema; }
    void GetTableName(Support::varav_wstring& out_name) override { out_name = m_table.name; }

    bool Move(DSI::DSIDirection in_direction, int32_t in_offset) override;

    void SetCursorType(DSI::DSICursorType in_cursorType) override;

protected:
    void DoCloseCursor() override;
    void DoReset() override;
    bool MoveToNextRow() override;

private:
    void Switch(const char* in_operation) const;

    std::shared_ptr<const TestStoreSeed> m_seed;
    const TestStoreSeedTable& m_table;
    TestStoreSwitches m_switches;
    TestStoreTableKnobs m_knobs;
    Support::AutoPtr<DSI::DSIResultSetColumns> m_columns;
    // The row the cursor stands on; -1 before the first, the row count after the last.
    int64_t m_position;
};

} // namespace TestStore
} // namespace Varav

#endif
