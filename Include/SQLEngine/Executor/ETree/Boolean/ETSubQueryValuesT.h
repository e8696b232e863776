// The values of column 0 of a sub-query's rows over one fixed-size value type T, read once for
// the IN and quantified comparisons whose sub-query does not depend on the outer rows: the
// number of rows, whether one was NULL or a floating-point NaN (which equals and orders with
// nothing), the smallest and the largest value, and a lookup of a value. Equality is that of T's
// ordering: -0.0 and 0.0 are one value. The values are kept sorted and distinct in memory while
// they take less than a share of the memory limit; beyond it (when the memory manager swaps with
// a bound) they go to a sorted temporary table of the engine, which spills as the sort does,
// found through the first value of each of its blocks and a binary search in one block.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETSUBQUERYVALUEST_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETSUBQUERYVALUEST_H

#include "DSI/Client/DSIDirection.h"
#include "DSI/MemoryManager.h"
#include "DSI/SwapManager.h"
#include "SQLEngine/DSIExt/SESortSpec.h"
#include "SQLEngine/TemporaryTable/ETSortedTemporaryTable.h"
#include "SQLEngine/TemporaryTable/ETTemporaryTableInfo.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

template <class T> class ETSubQueryValuesT
{
public:
    // The temporary table's block size and resident blocks, those of the sort.
    static constexpr uint32_t SPILL_BLOCK_SIZE = 65536;
    static constexpr uint32_t SPILL_RESIDENT_BLOCKS = 256;
    // The most bytes of values kept in memory when the memory manager bounds its stores; a
    // quarter of the memory limit when that is less.
    static constexpr uint64_t MEMORY_SHARE = uint64_t(16) << 20;

    ETSubQueryValuesT() = default;
    ETSubQueryValuesT(const ETSubQueryValuesT&) = delete;
    ETSubQueryValuesT& operator=(const ETSubQueryValuesT&) = delete;
    ~ETSubQueryValuesT() { Clear(); }

    bool IsRead() const { return m_isRead; }

    // Forgets the values and gives their memory back; a temporary table goes with its swap
    // file.
    void Clear()
    {
        m_isRead = false;
        m_rowCount = 0;
        m_hasNull = false;
        m_hasUnordered = false;
        m_hasValues = false;
        std::vector<T>().swap(m_values);
        std::vector<T>().swap(m_blockFirsts);
        m_table.Clear();
        m_scratch = nullptr;
    }

    // Reads every row left: in_fetchNext() moves to the next row and puts its value in in_data,
    // false after the last row. in_columns describe the sub-query's rows (column 0 of type T);
    // without them the values stay in memory. in_data serves as scratch room for lookups in a
    // temporary table afterwards.
    template <class FetchNext>
    void Read(FetchNext in_fetchNext, Support::SqlData* in_data, DSI::IColumns* in_columns)
    {
        try
        {
            ReadAll(in_fetchNext, in_data, in_columns);
        }
        catch (...)
        {
            // A cancel or a failure: the values read so far and their swap file go now.
            Clear();
            throw;
        }
    }

    uint64_t GetRowCount() const { return m_rowCount; }
    bool HasNull() const { return m_hasNull; }
    bool HasUnordered() const { return m_hasUnordered; }

    // Some value other than NULL and NaN.
    bool HasValues() const { return m_hasValues; }
    const T& GetSmallest() const { return m_smallest; }
    const T& GetLargest() const { return m_largest; }

    // Whether a value equal to in_value is among them.
    bool Contains(const T& in_value)
    {
        if (!m_hasValues || IsUnordered(in_value))
        {
            return false;
        }
        if (m_table.IsNull())
        {
            return std::binary_search(m_values.begin(), m_values.end(), in_value);
        }
        typename std::vector<T>::const_iterator block =
            std::upper_bound(m_blockFirsts.begin(), m_blockFirsts.end(), in_value);
        if (m_blockFirsts.begin() == block)
        {
            return false;
        }
        const uint64_t rowsPerBlock = m_table->GetSwapManager().GetRowsPerBlock();
        uint64_t low = static_cast<uint64_t>(block - m_blockFirsts.begin() - 1) * rowsPerBlock;
        const uint64_t end = std::min<uint64_t>(low + rowsPerBlock, m_table->GetRowCount());
        uint64_t high = end;
        while (low < high)
        {
            const uint64_t middle = low + (high - low) / 2;
            if (ValueAt(middle) < in_value)
            {
                low = middle + 1;
            }
            else
            {
                high = middle;
            }
        }
        return (low < end) && !(in_value < ValueAt(low));
    }

    // A floating-point NaN: not equal to itself.
    static bool IsUnordered(const T& in_value) { return !(in_value == in_value); }

private:
    static bool AreEqual(const T& in_left, const T& in_right) { return !(in_left < in_right) && !(in_right < in_left); }

    template <class FetchNext>
    void ReadAll(FetchNext in_fetchNext, Support::SqlData* in_data, DSI::IColumns* in_columns)
    {
        Clear();
        const uint64_t budget = (nullptr == in_columns) ? UINT64_MAX : MemoryBudget();
        while (in_fetchNext())
        {
            ++m_rowCount;
            if (in_data->IsNull())
            {
                m_hasNull = true;
                continue;
            }
            const T& value = *static_cast<const T*>(in_data->GetBuffer());
            if (IsUnordered(value))
            {
                m_hasUnordered = true;
                continue;
            }
            if (!m_table.IsNull())
            {
                WriteToTable(in_data);
                continue;
            }
            m_values.push_back(value);
            if (m_values.size() * sizeof(T) > budget)
            {
                MoveToTable(in_data, in_columns);
            }
        }
        if (m_table.IsNull())
        {
            std::sort(m_values.begin(), m_values.end());
            m_values.erase(std::unique(m_values.begin(), m_values.end(), &AreEqual), m_values.end());
            m_hasValues = !m_values.empty();
            if (m_hasValues)
            {
                m_smallest = m_values.front();
                m_largest = m_values.back();
            }
        }
        else
        {
            SortTable(in_data);
        }
        m_isRead = true;
    }

    static uint64_t MemoryBudget()
    {
        DSI::MemoryManager* manager = DSI::MemoryManager::GetInstance();
        if (!manager->CanSwap() || (0 == manager->ChooseRowBlockCount(SPILL_RESIDENT_BLOCKS)))
        {
            return UINT64_MAX;
        }
        return std::min<uint64_t>(MEMORY_SHARE, manager->GetLimit() / 4);
    }

    static const std::atomic<bool>& NeverCanceled()
    {
        // The rows come from the sub-query's cache, which notices a cancel as they are read.
        static const std::atomic<bool> s_canceled(false);
        return s_canceled;
    }

    void WriteToTable(Support::SqlData* in_data)
    {
        m_table->AppendRow(true);
        m_table->WriteData(0, in_data, 0);
    }

    // The values so far, and from now on every value, go to a temporary table.
    void MoveToTable(Support::SqlData* in_data, DSI::IColumns* in_columns)
    {
        const std::vector<SESortSpec> keys(1, SESortSpec(0, true));
        Support::AutoPtr<DSI::TemporaryTableInfo> info(new ETTemporaryTableInfo(in_columns, nullptr, false));
        m_table = new ETSortedTemporaryTable(keys, std::move(info), nullptr, 2, SPILL_BLOCK_SIZE,
                                             SPILL_RESIDENT_BLOCKS, NeverCanceled(), nullptr, 1);
        const T current = *static_cast<const T*>(in_data->GetBuffer());
        for (const T& value : m_values)
        {
            *static_cast<T*>(in_data->GetBuffer()) = value;
            WriteToTable(in_data);
        }
        *static_cast<T*>(in_data->GetBuffer()) = current;
        std::vector<T>().swap(m_values);
    }

    // Sorts the table and keeps the first value of each block, the smallest and the largest.
    void SortTable(Support::SqlData* in_data)
    {
        m_scratch = in_data;
        m_table->Sort();
        const uint64_t rows = m_table->GetRowCount();
        const uint64_t rowsPerBlock = m_table->GetSwapManager().GetRowsPerBlock();
        m_hasValues = (0 < rows);
        for (uint64_t row = 0; row < rows; row += rowsPerBlock)
        {
            m_blockFirsts.push_back(ValueAt(row));
        }
        if (m_hasValues)
        {
            m_smallest = m_blockFirsts.front();
            m_largest = ValueAt(rows - 1);
        }
    }

    T ValueAt(uint64_t in_row)
    {
        m_table->Move(DSI::DSI_DIR_ABSOLUTE, static_cast<int32_t>(in_row));
        m_scratch->SetNull(false);
        m_table->RetrieveData(0, m_scratch, 0, -1);
        return *static_cast<const T*>(m_scratch->GetBuffer());
    }

    std::vector<T> m_values;
    std::vector<T> m_blockFirsts;
    Support::AutoPtr<ETSortedTemporaryTable> m_table;
    Support::SqlData* m_scratch = nullptr;
    T m_smallest{};
    T m_largest{};
    uint64_t m_rowCount = 0;
    bool m_hasNull = false;
    bool m_hasUnordered = false;
    bool m_hasValues = false;
    bool m_isRead = false;
};

} // namespace SQLEngine
} // namespace Varav

#endif
