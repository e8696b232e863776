// Shared set-up of the temporary-storage tests: a memory budget and a private swap directory
// for each test, a memory manager that counts the row blocks alive, and typed column values to
// write rows with and read them back.
#ifndef VARAV_TESTS_SQLENGINE_TEMPORARYTABLE_TEMPORARYSTORAGEFIXTURE_H
#define VARAV_TESTS_SQLENGINE_TEMPORARYTABLE_TEMPORARYSTORAGEFIXTURE_H

#include "DSI/FakeColumns.h"
#include "DSI/SwapStorageFixture.h"

#include "DSI/DSIBinaryCollation.h"
#include "DSI/MemoryManager.h"
#include "DSI/RowBlock.h"
#include "DSI/TemporaryTable.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include <sqlext.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{

// Counts the row blocks alive and keeps the most there were at once.
class CountingMemoryManager : public DSI::MemoryManager
{
public:
    CountingMemoryManager(uint16_t in_strategy, uint64_t in_limit)
        : DSI::MemoryManager(in_strategy, in_limit, 100)
    {
    }

    // A null result leaves the counts alone, so m_live follows only blocks really handed out.
    DSI::RowBlock* AllocateBlock(uint64_t in_blockNumber,
                                 const DSI::RowBlockProperties& in_properties) override
    {
        DSI::RowBlock* block = DSI::MemoryManager::AllocateBlock(in_blockNumber, in_properties);
        if (nullptr != block)
        {
            Count(1);
        }
        return block;
    }

    bool AllocateBlocks(uint64_t in_count, const DSI::RowBlockProperties& in_properties,
                        std::vector<DSI::RowBlock*>& io_blocks, const void* in_owner) override
    {
        // The vector may already hold blocks, so only its growth is counted: from 2 to 5 entries
        // adds 3. The growth counts whatever the base returns, so blocks added by a call that
        // reports false are included.
        const size_t before = io_blocks.size();
        const bool made = DSI::MemoryManager::AllocateBlocks(in_count, in_properties, io_blocks, in_owner);
        Count(static_cast<int64_t>(io_blocks.size() - before));
        return made;
    }

    // Null is passed on to the base but not counted, which keeps m_live in step with the
    // allocations.
    void ReleaseBlock(DSI::RowBlock* in_block) override
    {
        if (nullptr != in_block)
        {
            Count(-1);
        }
        DSI::MemoryManager::ReleaseBlock(in_block);
    }
    using DSI::MemoryManager::ReleaseBlock;

    int64_t m_live = 0;
    int64_t m_peak = 0;

private:
    // Changes of +3, -1 and +2 take m_live through 3, 2 and 4 and m_peak through 3, 3 and 4. A
    // release can't lower the peak, so a test can check it after all blocks are gone.
    void Count(int64_t in_change)
    {
        m_live += in_change;
        m_peak = std::max(m_peak, m_live);
    }
};

class TemporaryStorageFixture : public SwapStorageFixture
{
protected:
    // Call this before the code under test allocates: the counts start at zero, and releasing a
    // block through this manager that it didn't hand out would take m_live below zero. The
    // returned pointer is for reading the counts.
    CountingMemoryManager* InstallCounting(uint16_t in_strategy, uint64_t in_limit = 1ULL << 30)
    {
        CountingMemoryManager* manager = new CountingMemoryManager(in_strategy, in_limit);
        DSI::MemoryManager::SetInstance(manager);
        return manager;
    }

    // Gives character columns a binary collation.
    static void Collate(FakeColumns& io_columns)
    {
        for (uint16_t i = 0; i < io_columns.GetColumnCount(); ++i)
        {
            // The column's type isn't looked at, so every column in the list gets a collation
            // object of its own.
            io_columns.GetColumn(i)->GetColumnMetadata()->m_collation = new DSI::DSIBinaryCollation();
        }
    }

    // The modes of the files in the swap directory.
    std::vector<unsigned> SwapFileModes() const
    {
        std::vector<unsigned> modes;
        for (const std::string& name : SwapFiles())
        {
            struct stat status;
            // A file that is gone by the time stat runs is left out, so the result can be shorter
            // than the list of names.
            if (0 == stat((m_directory.Path() + "/" + name).c_str(), &status))
            {
                // The mask drops the file type and keeps the permission bits: a regular file's
                // 0100600 becomes 0600.
                modes.push_back(static_cast<unsigned>(status.st_mode & 0777));
            }
        }
        return modes;
    }

    // Gives a plain UTF-8 string that a test can compare with a literal.
    static std::string KeyOf(const Support::ErrorException& in_error)
    {
        return in_error.GetMessageKeyOrText().GetAsUTF8();
    }
};

// One value holder per column of a column list, to write rows into a table and read them back.
class RowValues
{
public:
    // Holder i is made from the metadata of column i, so the list must be complete by now; a
    // column added later has no holder.
    explicit RowValues(DSI::IColumns& in_columns)
    {
        for (uint16_t i = 0; i < in_columns.GetColumnCount(); ++i)
        {
            m_values.push_back(Support::SqlDataFactory::GetInstance().CreateNewSqlData(
                in_columns.GetColumn(i)->GetMetadata()));
        }
    }

    // Like Fixed and Bytes, this returns the column's one holder, not a copy. The next write or
    // read of the same column through this object overwrites it, so use the value before then.
    Support::SqlData* Null(uint16_t in_column)
    {
        Support::SqlData* value = m_values[in_column].Get();
        value->SetNull(true);
        return value;
    }

    // T decides how many bytes are copied and must match the column's type. A plain 5 is an int
    // and fits INTEGER; a BIGINT column needs an int64_t.
    template <typename T> Support::SqlData* Fixed(uint16_t in_column, T in_value)
    {
        Support::SqlData* value = m_values[in_column].Get();
        value->SetNull(false);
        std::memcpy(value->GetBuffer(), &in_value, sizeof(T));
        return value;
    }

    // An empty string gives a value of length zero that is not NULL, which keeps it apart from
    // what Null returns.
    Support::SqlData* Bytes(uint16_t in_column, const std::string& in_bytes)
    {
        Support::SqlData* value = m_values[in_column].Get();
        value->SetNull(false);
        value->SetLength(static_cast<uint32_t>(in_bytes.size()));
        if (!in_bytes.empty())
        {
            std::memcpy(value->GetBuffer(), in_bytes.data(), in_bytes.size());
        }
        return value;
    }

    // The current row's value of the column, whole, read in windows of in_window bytes; false
    // for NULL.
    bool ReadBytes(DSI::TemporaryTable& in_table, uint16_t in_column, std::string& out_bytes,
                   int32_t in_window = -1)
    {
        // Cleared first, so a NULL value leaves an empty string and not the bytes of an earlier
        // read.
        out_bytes.clear();
        Support::SqlData* value = m_values[in_column].Get();
        int32_t offset = 0;
        bool more = true;
        while (more)
        {
            // The holder may still be marked NULL by an earlier Null call or read. Clearing the
            // mark makes the check below depend on this retrieval alone.
            value->SetNull(false);
            more = in_table.RetrieveData(in_column, value, offset, in_window);
            if (value->IsNull())
            {
                return false;
            }
            out_bytes.append(static_cast<const char*>(value->GetBuffer()), value->GetLength());
            // Moves on by the bytes received, not by the window, which may be -1 or larger than
            // the last piece. A value of 10 bytes in windows of 4 is read at offsets 0, 4 and 8,
            // adding 4, 4 and 2 bytes.
            offset += static_cast<int32_t>(value->GetLength());
        }
        return true;
    }

    // For NULL it returns false and leaves out_value as it was. The value is asked for whole from
    // offset 0, so the result of RetrieveData isn't needed; T must be as wide as the column's
    // value.
    template <typename T> bool ReadFixed(DSI::TemporaryTable& in_table, uint16_t in_column, T& out_value)
    {
        Support::SqlData* value = m_values[in_column].Get();
        value->SetNull(false);
        in_table.RetrieveData(in_column, value, 0, -1);
        if (value->IsNull())
        {
            return false;
        }
        std::memcpy(&out_value, value->GetBuffer(), sizeof(T));
        return true;
    }

private:
    // Owns the holders, so the raw pointers handed out last no longer than this object.
    std::vector<Support::AutoPtr<Support::SqlData>> m_values;
};

} // namespace Tests
} // namespace Varav

#endif
