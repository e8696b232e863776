#include "TestStoreTableRows.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include <algorithm>
#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace TestStore
{

TestStoreTableRows::TestStoreTableRows(std::shared_ptr<const void> in_keepAlive,
                                       const TestStoreSeedTable& in_table)
    : m_keepAlive(std::move(in_keepAlive)), m_table(in_table), m_rowCount(in_table.rows.size()), m_version(0),
      m_sortCount(0)
{
    m_slots.reserve(in_table.rows.size());
    for (const TestStoreSeedRow& row : in_table.rows)
    {
        // The seed's rows are shared, not copied: they live as long as the description.
        m_slots.push_back(Row(m_keepAlive, &row));
    }
}

uint64_t TestStoreTableRows::GetSlotCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_slots.size();
}

uint64_t TestStoreTableRows::GetRowCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_rowCount;
}

TestStoreTableRows::Row TestStoreTableRows::GetRow(uint64_t in_slot) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return (in_slot < m_slots.size()) ? m_slots[static_cast<size_t>(in_slot)] : Row();
}

uint64_t TestStoreTableRows::Append(Row in_row)
{
    if (!in_row || (in_row->size() != m_table.columns.size()))
    {
        SETHROW_INVALID_ARG();
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_slots.push_back(std::move(in_row));
    ++m_rowCount;
    ++m_version;
    return m_slots.size() - 1;
}

bool TestStoreTableRows::Replace(uint64_t in_slot, Row in_row)
{
    if (!in_row || (in_row->size() != m_table.columns.size()))
    {
        SETHROW_INVALID_ARG();
    }
    std::lock_guard<std::mutex> guard(m_lock);
    if ((in_slot >= m_slots.size()) || !m_slots[static_cast<size_t>(in_slot)])
    {
        return false;
    }
    m_slots[static_cast<size_t>(in_slot)] = std::move(in_row);
    ++m_version;
    return true;
}

bool TestStoreTableRows::Delete(uint64_t in_slot)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if ((in_slot >= m_slots.size()) || !m_slots[static_cast<size_t>(in_slot)])
    {
        return false;
    }
    m_slots[static_cast<size_t>(in_slot)].reset();
    --m_rowCount;
    ++m_version;
    return true;
}

uint64_t TestStoreTableRows::GetVersion() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_version;
}

std::shared_ptr<const TestStoreTableRows::SortedRows>
TestStoreTableRows::GetSortedRows(const std::string& in_key, const RowOrder& in_order)
{
    std::lock_guard<std::mutex> sortedGuard(m_sortedLock);
    std::shared_ptr<SortedRows> rows = std::make_shared<SortedRows>();
    uint64_t version = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        version = m_version;
        std::map<std::string, Sorted>::const_iterator found = m_sorted.find(in_key);
        if ((m_sorted.end() != found) && (version == found->second.m_version))
        {
            return found->second.m_rows;
        }
        rows->reserve(static_cast<size_t>(m_rowCount));
        for (size_t slot = 0; slot < m_slots.size(); ++slot)
        {
            if (m_slots[slot])
            {
                rows->push_back(SortedRow{slot, m_slots[slot]});
            }
        }
    }
    // The sort runs without m_lock: the rows it holds are never changed in place.
    std::sort(rows->begin(), rows->end(), in_order);
    ++m_sortCount;
    Sorted& sorted = m_sorted[in_key];
    sorted.m_version = version;
    sorted.m_rows = rows;
    return sorted.m_rows;
}

uint64_t TestStoreTableRows::GetSortCount() const
{
    std::lock_guard<std::mutex> sortedGuard(m_sortedLock);
    return m_sortCount;
}

std::unique_ptr<TestStoreSeedRow> TestStoreTableRows::MakeEmptyRow() const
{
    std::unique_ptr<TestStoreSeedRow> row(new TestStoreSeedRow());
    for (const std::unique_ptr<TestStoreSeedColumn>& column : m_table.columns)
    {
        std::unique_ptr<SqlData> value(
            SqlDataFactory::GetInstance().CreateNewSqlData(column->metadata.Get()).Detach());
        value->SetNull(true);
        row->push_back(std::move(value));
    }
    return row;
}

std::unique_ptr<TestStoreSeedRow> TestStoreTableRows::CopyRow(const TestStoreSeedRow& in_row) const
{
    if (in_row.size() != m_table.columns.size())
    {
        SETHROW_INVALID_ARG();
    }
    std::unique_ptr<TestStoreSeedRow> row = MakeEmptyRow();
    for (size_t i = 0; i < in_row.size(); ++i)
    {
        const SqlData& source = *in_row[i];
        SqlData& target = *(*row)[i];
        if (source.IsNull())
        {
            continue;
        }
        target.SetLength(source.GetLength());
        if (target.GetLength() != source.GetLength())
        {
            SETHROW_INVALID_ARG();
        }
        if (0 != source.GetLength())
        {
            std::memcpy(target.GetBuffer(), const_cast<SqlData&>(source).GetBuffer(), source.GetLength());
        }
        target.SetNull(false);
    }
    return row;
}

} // namespace TestStore
} // namespace Varav
