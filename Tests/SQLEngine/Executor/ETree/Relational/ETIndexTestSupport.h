// A data engine's index as the tests need it: rows kept sorted by key in a vector, each with
// the key (index column 0), a second value (index column 1) and the 8-byte table bookmark of
// its row; a seek keeps the rows of one key (every row while no key is chosen). It counts what
// the index node asks of it, and records the columns it was asked for.
#ifndef VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETINDEXTESTSUPPORT_H
#define VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETINDEXTESTSUPPORT_H

#include "Executor/ETree/Relational/ETBookmarkTestSupport.h"

#include "SQLEngine/DSIExt/DSIExtIndex.h"
#include "SQLEngine/DSIExt/DSIExtIndexColumn.h"
#include "SQLEngine/DSIExt/IUseableIndexMetadata.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace ETBookmarkTest
{

class FakeUseableIndexMetadata : public SQLEngine::IUseableIndexMetadata
{
public:
    // Two index columns; only their number matters to a seek condition.
    FakeUseableIndexMetadata()
        : m_first(nullptr, SQLEngine::SORT_ASCENDING), m_second(nullptr, SQLEngine::SORT_ASCENDING)
    {
        m_columns.push_back(&m_first);
        m_columns.push_back(&m_second);
    }

    const std::vector<SQLEngine::DSIExtIndexColumn*>& GetIndexColumns() const override { return m_columns; }
    const Support::varav_wstring& GetName() const override { return m_name; }
    SQLEngine::DSIExtIndexType GetType() const override { return SQLEngine::DSIEXT_INDEX_OTHER; }
    bool IsPrimaryKey() const override { return false; }
    bool IsUnique() const override { return false; }
    bool IsUseable() const override { return true; }
    bool SupportsNullSeek(uint16_t) const override { return false; }
    bool SupportsTableLookup() const override { return true; }
    const std::set<uint16_t>& GetCoveredColumns() const override { return m_covered; }
    bool SupportsColumnCondition(SQLEngine::DSIExtColumnConditionType, uint16_t) const override
    {
        return true;
    }
    bool IsPreferredIndex() const override { return false; }
    bool SupportsPartialKeySeek() const override { return true; }
    uint32_t GetUpdateSupport() const override { return 0; }
    uint32_t GetDeleteSupport() const override { return 0; }
    const std::map<uint16_t, uint16_t>& GetColumnMap() const override { return m_columnMap; }
    bool IsBookmarkOrdered() const override { return m_isBookmarkOrdered; }

    std::map<uint16_t, uint16_t> m_columnMap;
    bool m_isBookmarkOrdered = false;

private:
    FakeUseableIndexMetadata(const FakeUseableIndexMetadata&) = delete;
    FakeUseableIndexMetadata& operator=(const FakeUseableIndexMetadata&) = delete;

    SQLEngine::DSIExtIndexColumn m_first;
    SQLEngine::DSIExtIndexColumn m_second;
    std::vector<SQLEngine::DSIExtIndexColumn*> m_columns;
    Support::varav_wstring m_name = Support::varav_wstring("IX_FAKE");
    std::set<uint16_t> m_covered;
};

struct FakeIndexRow
{
    int32_t m_key;
    int32_t m_value;
    uint64_t m_bookmark;
};

// What the index was asked; kept outside the index, which the index node owns.
struct FakeIndexLog
{
    int m_opens = 0;
    int m_closes = 0;
    int m_seeks = 0;
    int m_nullSeeks = 0;
    int m_resets = 0;
    int m_moves = 0;
    int m_retrieves = 0;
    int m_deletes = 0;
    int m_startBatches = 0;
    int m_finishBatches = 0;
    int m_startUpdates = 0;
    int m_finishUpdates = 0;
    std::vector<uint16_t> m_retrievedColumns;
    std::vector<uint16_t> m_writtenColumns;
};

class SortedVectorIndex : public SQLEngine::DSIExtIndex
{
public:
    // The rows must come sorted by key.
    SortedVectorIndex(std::vector<FakeIndexRow> in_rows, FakeIndexLog& io_log)
        : m_rows(std::move(in_rows)), m_log(io_log)
    {
    }

    void Open() override { ++m_log.m_opens; }
    void Close() override { ++m_log.m_closes; }
    void DeleteRow() override { ++m_log.m_deletes; }
    SQLEngine::IBookmarkComparator* GetBookmarkComparator() override { return &m_comparator; }
    const SQLEngine::IUseableIndexMetadata* GetIndexMetadata() override { return &m_metadata; }

    bool MoveToNextRow() override
    {
        ++m_log.m_moves;
        ++m_position;
        while ((m_position < m_rows.size()) && !Selected(m_rows[m_position]))
        {
            ++m_position;
        }
        if (m_position >= m_rows.size())
        {
            m_position = m_rows.size();
            m_tableBookmark = nullptr;
            return false;
        }
        m_tableBookmark =
            m_withoutBookmarks ? nullptr : reinterpret_cast<const uint8_t*>(&m_rows[m_position].m_bookmark);
        return true;
    }

    void OnFinishDMLBatch() override { ++m_log.m_finishBatches; }
    void OnFinishRowUpdate() override { ++m_log.m_finishUpdates; }
    void OnStartDMLBatch(SQLEngine::DSIExtResultSet::DMLType, uint32_t) override { ++m_log.m_startBatches; }
    void OnStartRowUpdate() override { ++m_log.m_startUpdates; }

    bool RetrieveData(uint16_t in_indexColumn, Support::SqlData* io_data, int32_t, int32_t) override
    {
        ++m_log.m_retrieves;
        m_log.m_retrievedColumns.push_back(in_indexColumn);
        if ((in_indexColumn > 1) || (m_position >= m_rows.size()))
        {
            // No such column or no row: an index of a real engine would answer anything here.
            return false;
        }
        const int32_t value = (0 == in_indexColumn) ? m_rows[m_position].m_key : m_rows[m_position].m_value;
        io_data->SetNull(false);
        std::memcpy(io_data->GetBuffer(), &value, sizeof(value));
        return false;
    }

    bool WriteData(uint16_t in_indexColumn, Support::SqlData*, int32_t, bool) override
    {
        m_log.m_writtenColumns.push_back(in_indexColumn);
        return false;
    }

    void Reset() override
    {
        ++m_log.m_resets;
        Rewind();
    }

    bool CanBeBookmarkSource() override { return m_canBeBookmarkSource; }
    bool IsBookmarkOrdered() override { return m_isBookmarkOrdered; }

    void Seek(SQLEngine::DSIExtSeekCondition* in_condition) override
    {
        ++m_log.m_seeks;
        if (nullptr == in_condition)
        {
            ++m_log.m_nullSeeks;
        }
        m_seekKey = m_nextSeekKey;
        Rewind();
    }

    // The key the next seek keeps (the generator's outer value, as the test chooses it);
    // KEY_ALL keeps every row.
    static constexpr int64_t KEY_ALL = -1;
    int64_t m_nextSeekKey = KEY_ALL;

    FakeUseableIndexMetadata m_metadata;
    bool m_canBeBookmarkSource = true;
    bool m_isBookmarkOrdered = false;
    // Moves leave the index without a table bookmark.
    bool m_withoutBookmarks = false;

private:
    bool Selected(const FakeIndexRow& in_row) const
    {
        return (KEY_ALL == m_seekKey) || (in_row.m_key == m_seekKey);
    }

    void Rewind()
    {
        m_position = static_cast<size_t>(-1);
        m_tableBookmark = nullptr;
    }

    std::vector<FakeIndexRow> m_rows;
    FakeIndexLog& m_log;
    NumberBookmarkComparator m_comparator;
    int64_t m_seekKey = KEY_ALL;
    size_t m_position = static_cast<size_t>(-1);
};

// The index of STORE.PEOPLE of the Store seed on DEPT_ID, carrying DEPT_ID (table column 4) as
// index column 0 and ID (table column 0) as index column 1; the bookmark is the row's position.
// The row whose DEPT_ID is NULL is not in it.
inline std::vector<FakeIndexRow> PeopleByDept()
{
    return {{10, 1, 0}, {10, 3, 2}, {20, 2, 1}, {20, 6, 5}, {30, 4, 3}, {40, 7, 6}};
}

inline SortedVectorIndex* NewPeopleByDeptIndex(FakeIndexLog& io_log)
{
    SortedVectorIndex* index = new SortedVectorIndex(PeopleByDept(), io_log);
    index->m_metadata.m_columnMap = {{4, 0}, {0, 1}};
    return index;
}

} // namespace ETBookmarkTest
} // namespace Tests
} // namespace Varav

#endif
