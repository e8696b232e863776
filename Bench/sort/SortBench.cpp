// The engine's sorts against std::sort of the same rows in the same run: the sorted temporary
// table (filled, sorted, read back as ORDER BY does) and the merge sort over a bare row store,
// with integer and text keys, all in memory, spilled under a 64 MiB memory limit, and in the
// engine's own memory mode (strategy 3: no bound on resident blocks, the default limit).
// Reports rows per second, the time of each phase and the peak memory of the row blocks and of
// the process (scripts/bench.sh sort prints the table).

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/DSIBinaryCollation.h"
#include "DSI/MemoryManager.h"
#include "DSI/RowBlock.h"
#include "DSI/SwapManager.h"
#include "SQLEngine/TemporaryTable/ETKeySet.h"
#include "SQLEngine/TemporaryTable/ETMSSwapAssistant.h"
#include "SQLEngine/TemporaryTable/ETMergeSort.h"
#include "SQLEngine/TemporaryTable/ETRowComparator.h"
#include "SQLEngine/TemporaryTable/ETSortedTemporaryTable.h"
#include "SQLEngine/TemporaryTable/ETTemporaryTableInfo.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <benchmark/benchmark.h>
#include <sqlext.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Varav;

namespace
{

// Both sorts get this same block size and the same resident block count, so their results can be
// compared with each other.
const uint32_t BLOCK_SIZE = 65536;
const uint32_t RESIDENT_BLOCKS = 256;
// 64 << 20 is 67,108,864 bytes. Only MODE_SPILLED hands this limit to the memory manager.
const uint64_t SPILL_LIMIT = 64ULL << 20;
// Serves as the size of the text array and as the declared VARCHAR length, so the two cannot drift
// apart.
const uint32_t TEXT_SIZE = 16;

struct BenchRow
{
    int32_t m_key;
    // Between 8 and 16. The text has no terminating zero, so only this many bytes of m_text count
    // in a comparison or a copy.
    uint8_t m_length;
    char m_text[TEXT_SIZE];
};

// Counts the bytes of the row blocks alive and keeps the most there were at once.
class PeakMemoryManager : public DSI::MemoryManager
{
public:
    PeakMemoryManager(uint16_t in_strategy, uint64_t in_limit)
        : DSI::MemoryManager(in_strategy, in_limit, 100)
    {
    }

    // The peak is sampled after the base class has allocated, so the new block is already part of
    // GetUsed().
    DSI::RowBlock* AllocateBlock(uint64_t in_number, const DSI::RowBlockProperties& in_properties) override
    {
        DSI::RowBlock* block = DSI::MemoryManager::AllocateBlock(in_number, in_properties);
        Note();
        return block;
    }
    bool AllocateBlocks(uint64_t in_count, const DSI::RowBlockProperties& in_properties,
                        std::vector<DSI::RowBlock*>& io_blocks, const void* in_owner) override
    {
        // The peak is sampled whether or not the call succeeded; the caller still gets the base
        // class's result.
        const bool made = DSI::MemoryManager::AllocateBlocks(in_count, in_properties, io_blocks, in_owner);
        Note();
        return made;
    }
    // A fall in use needs no sample, because the maximum keeps the earlier value.
    void Note() { m_peak = std::max(m_peak, GetUsed()); }

    uint64_t m_peak = 0;
};

// The resident set's high-water mark since the last reset, in bytes.
uint64_t HighWaterMark(const char* in_field)
{
    // The field name decides what is read: "VmRSS:" gives the current resident size, "VmHWM:" the
    // peak. Callers include the colon, so that the number follows directly after the prefix.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (0 == line.compare(0, std::strlen(in_field), in_field))
        {
            // strtoull skips the padding and stops at the unit. The kernel reports kB, so a line
            // with 2048 kB returns 2,097,152 bytes.
            return std::strtoull(line.c_str() + std::strlen(in_field), nullptr, 10) * 1024;
        }
    }
    // The field was not found or the file could not be opened; callers see this as a size of zero.
    return 0;
}

// Writing 5 makes Linux set VmHWM back to the current resident size. Without it the peak of an
// earlier, larger run would be charged to the next one.
void ResetHighWaterMark()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

// Makes the rows on the first request for a count and returns the cached ones afterwards. The
// reference stays valid when other counts are added, because a std::map does not move its
// elements.
const std::vector<BenchRow>& Input(int64_t in_count)
{
    static std::map<int64_t, std::vector<BenchRow>> inputs;
    std::vector<BenchRow>& rows = inputs[in_count];
    if (rows.empty())
    {
        rows.resize(static_cast<size_t>(in_count));
        // A fixed, nonzero seed: every benchmark sorts identical rows, and the shift-and-xor steps
        // below never reach zero, where the generator would stay stuck.
        uint64_t state = 88172645463325252ULL;
        for (BenchRow& row : rows)
        {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            // The upper 32 bits become a signed key, so negative keys occur as well.
            row.m_key = static_cast<int32_t>(state >> 32);
            // state % 9 is 0 to 8, which gives lengths from 8 to 16 and never exceeds TEXT_SIZE.
            row.m_length = static_cast<uint8_t>(8 + (state % 9));
            for (uint32_t i = 0; i < TEXT_SIZE; ++i)
            {
                // Each letter takes the state shifted three bits further than the last, plus its
                // position, modulo 26. For i = 2 the shift is 6 and 2 is added. All 16 bytes are
                // filled, also those past m_length.
                row.m_text[i] = static_cast<char>('a' + ((state >> (i * 3 % 60)) + i) % 26);
            }
        }
    }
    return rows;
}

// INTEGER key and VARCHAR(16) text, binary collation.
class BenchColumns
{
public:
    BenchColumns() : m_columns(true)
    {
        // The order fixes the column numbers: 0 is the integer key, 1 the text. Key(), Text(), the
        // WriteData calls and the sort keys rely on it.
        const int16_t types[] = {SQL_INTEGER, SQL_VARCHAR};
        for (int16_t type : types)
        {
            Support::AutoPtr<Support::SqlTypeMetadata> metadata =
                Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(type);
            Support::AutoPtr<DSI::DSIColumnMetadata> description(new DSI::DSIColumnMetadata(
                Support::SharedPtr<DSI::ICollation>(new DSI::DSIBinaryCollation())));
            // The text length goes into both the type metadata and the column description; the
            // integer needs neither.
            if (SQL_VARCHAR == type)
            {
                metadata->SetLengthOrIntervalPrecision(TEXT_SIZE);
                metadata->SetEncoding(Support::ENC_UTF8);
                description->m_columnLength = TEXT_SIZE;
            }
            // Both pointers are moved into the column, so they must be fully set up before this
            // line and not used after it.
            m_columns.AddColumn(new DSI::DSIResultSetColumn(std::move(metadata), std::move(description)));
        }
        for (uint16_t i = 0; i < 2; ++i)
        {
            // Each value holder is built from its column's own metadata, so the columns have to
            // exist first.
            m_values.push_back(Support::SqlDataFactory::GetInstance().CreateNewSqlData(
                m_columns.GetColumn(i)->GetMetadata()));
            m_values.back()->SetNull(false);
        }
    }

    // Copies the key into a holder that this object owns and reuses. The returned pointer shows
    // the new value after the next call, so a row must be written before the next one is prepared.
    Support::SqlData* Key(const BenchRow& in_row)
    {
        std::memcpy(m_values[0]->GetBuffer(), &in_row.m_key, sizeof(in_row.m_key));
        return m_values[0].Get();
    }
    Support::SqlData* Text(const BenchRow& in_row)
    {
        // The length changes from row to row, so it is set each time along with the bytes.
        m_values[1]->SetLength(in_row.m_length);
        std::memcpy(m_values[1]->GetBuffer(), in_row.m_text, in_row.m_length);
        return m_values[1].Get();
    }

    DSI::DSIResultSetColumns m_columns;
    // Declared after m_columns and therefore destroyed before it, since the holders were created
    // from the columns' metadata.
    std::vector<Support::AutoPtr<Support::SqlData>> m_values;
};

// The memory modes of a run (the benchmarks' third argument).
const int64_t MODE_MEMORY = 0;
const int64_t MODE_SPILLED = 1;
const int64_t MODE_UNBOUNDED = 2;

// Installs a new manager for each run, so m_peak starts at zero. Every branch installs a
// PeakMemoryManager, which Report() relies on for its cast.
void InstallMemory(int64_t in_mode)
{
    if (MODE_SPILLED == in_mode)
    {
        DSI::MemoryManager::SetInstance(
            new PeakMemoryManager(DSI::MemoryManager::STRATEGY_SWAP, SPILL_LIMIT));
    }
    else if (MODE_UNBOUNDED == in_mode)
    {
        // The engine's own memory mode: no bound on resident blocks, swapping only beyond the
        // default limit.
        DSI::MemoryManager::SetInstance(new PeakMemoryManager(DSI::MemoryManager::STRATEGY_SWAP_UNBOUNDED,
                                                              DSI::MemoryManager::DEFAULT_MEMORY_LIMIT));
    }
    else
    {
        // 64 << 30 is a limit of 64 GiB.
        DSI::MemoryManager::SetInstance(
            new PeakMemoryManager(DSI::MemoryManager::STRATEGY_MEMORY, 64ULL << 30));
    }
}

// Installs the memory manager of the run and returns the resident size the run's growth counts from.
uint64_t StartRun(int64_t in_mode)
{
    // The order matters: the old manager is replaced first, then the peak is reset, and the
    // baseline is read last, so that it describes the state just before the work.
    InstallMemory(in_mode);
    ResetHighWaterMark();
    return HighWaterMark("VmRSS:");
}

// Must run before the next StartRun(), which replaces the manager and resets the peak read here.
// Iterations times rows lets the library print rows per second.
void Report(benchmark::State& io_state, uint64_t in_baseline)
{
    io_state.SetItemsProcessed(io_state.iterations() * io_state.range(0));
    PeakMemoryManager* manager = static_cast<PeakMemoryManager*>(DSI::MemoryManager::GetInstance());
    io_state.counters["rowstore_peak_mib"] = static_cast<double>(manager->m_peak) / 1048576.0;
    const uint64_t peak = HighWaterMark("VmHWM:");
    // The values are unsigned, so a peak below the baseline is reported as 0 instead of wrapping
    // around. A baseline of 300 MiB and a peak of 420 MiB give 120.
    io_state.counters["rss_growth_mib"] =
        static_cast<double>((peak > in_baseline) ? peak - in_baseline : 0) / 1048576.0;
}

// Milliseconds from one lap to the next.
class PhaseClock
{
public:
    PhaseClock() : m_start(std::chrono::steady_clock::now()) {}

    // Adds the time since the previous lap and restarts from the same reading, so consecutive laps
    // leave no gap between phases.
    void Lap(double& io_total)
    {
        const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
        io_total += std::chrono::duration<double, std::milli>(now - m_start).count();
        m_start = now;
    }

private:
    std::chrono::steady_clock::time_point m_start;
};

// The time of a sort's phases over the iterations: filling the rows, sorting them, reading
// them back in order.
struct Phases
{
    void Report(benchmark::State& io_state) const
    {
        // The totals cover all iterations, so they are divided to give a mean; the lower bound of
        // 1 avoids dividing by zero.
        const double iterations =
            static_cast<double>(std::max<benchmark::IterationCount>(1, io_state.iterations()));
        io_state.counters["fill_ms"] = m_fill / iterations;
        io_state.counters["sort_ms"] = m_sort / iterations;
        io_state.counters["read_ms"] = m_read / iterations;
    }

    double m_fill = 0;
    double m_sort = 0;
    double m_read = 0;
};

// Fills, sorts and reads back every row through the sorted temporary table.
void SortedTable(benchmark::State& io_state)
{
    const std::vector<BenchRow>& input = Input(io_state.range(0));
    const bool byText = (1 == io_state.range(1));
    // Taken after Input(), so the memory of the generated rows belongs to the baseline and not to
    // the sort's growth.
    const uint64_t baseline = StartRun(io_state.range(2));
    std::atomic<bool> canceled(false);
    int64_t checksum = 0;
    Phases phases;
    for (auto _ : io_state)
    {
        // Declared before the table, which is given a pointer to these columns, so that the
        // columns outlive it.
        BenchColumns columns;
        Support::AutoPtr<DSI::TemporaryTableInfo> info(
            new SQLEngine::ETTemporaryTableInfo(&columns.m_columns, nullptr, false));
        SQLEngine::ETSortedTemporaryTable table({SQLEngine::SESortSpec(byText ? 1 : 0, true)},
                                                std::move(info), nullptr, 2, BLOCK_SIZE, RESIDENT_BLOCKS,
                                                canceled, nullptr, 1);
        PhaseClock clock;
        for (const BenchRow& row : input)
        {
            // A row is appended first; the two writes then fill its columns.
            table.AppendRow(true);
            table.WriteData(0, columns.Key(row), 0);
            table.WriteData(1, columns.Text(row), 0);
        }
        clock.Lap(phases.m_fill);
        table.Sort();
        clock.Lap(phases.m_sort);
        // Move() returning false ends the loop, so a table without rows reads nothing.
        bool moved = table.Move(DSI::DSI_DIR_FIRST, 0);
        while (moved)
        {
            // Reuses the holder that Key() filled, which is free once the fill phase is over. The
            // integer is read even when sorting by text.
            table.RetrieveData(0, columns.m_values[0].Get(), 0, -1);
            int32_t key = 0;
            std::memcpy(&key, columns.m_values[0]->GetBuffer(), sizeof(key));
            checksum += key;
            moved = table.Move(DSI::DSI_DIR_NEXT, 0);
        }
        // The table is destroyed after this lap, so the three phases add up to less than the
        // measured iteration time.
        clock.Lap(phases.m_read);
    }
    phases.Report(io_state);
    benchmark::DoNotOptimize(checksum);
    Report(io_state, baseline);
}

// Fills a bare row store, merge-sorts it and walks the sorted rows.
void MergeSort(benchmark::State& io_state)
{
    const std::vector<BenchRow>& input = Input(io_state.range(0));
    const bool byText = (1 == io_state.range(1));
    const uint64_t baseline = StartRun(io_state.range(2));
    std::atomic<bool> canceled(false);
    int64_t checksum = 0;
    Phases phases;
    for (auto _ : io_state)
    {
        BenchColumns columns;
        // ChooseRowBlockCount() asks the installed manager, so StartRun() must have chosen the
        // mode before the store is built.
        Support::AutoPtr<DSI::SwapManager> store(new DSI::SwapManager(
            BLOCK_SIZE, columns.m_columns, nullptr, 256, 2, 3,
            new SQLEngine::ETMSSwapAssistant(
                DSI::MemoryManager::GetInstance()->ChooseRowBlockCount(RESIDENT_BLOCKS))));
        PhaseClock clock;
        for (const BenchRow& row : input)
        {
            DSI::RowBlock* block = store->AppendRow();
            block->WriteData(0, columns.Key(row), 0);
            block->WriteData(1, columns.Text(row), 0);
        }
        clock.Lap(phases.m_fill);
        const uint16_t column = byText ? 1 : 0;
        // The key is described by its offset in the store's rows together with the column's type
        // and collation, so the comparator can work on row bytes.
        SQLEngine::ETKeySet keys(
            {SQLEngine::ETColumnKeyInfo(store->GetColumnOffset(column),
                                        columns.m_columns.GetColumn(column)->GetMetadata(),
                                        columns.m_columns.GetColumn(column)->GetCollation(), true)},
            nullptr, 1);
        SQLEngine::ETRowComparator comparator(keys);
        SQLEngine::ETMergeSort sort(RESIDENT_BLOCKS, comparator);
        sort.Sort(store, canceled);
        clock.Lap(phases.m_sort);
        DSI::RowBlock* block = nullptr;
        // The integer's bytes start 4 past the column offset; the walk reads them straight from
        // the row, not through a value holder.
        const uint64_t keyOffset = store->GetColumnOffset(0) + 4;
        for (uint64_t r = 0; r < store->GetRowCount(); ++r)
        {
            // Sets block, which starts as null, to the one holding row r.
            store->MoveToRow(block, r);
            int32_t key = 0;
            std::memcpy(&key, block->GetCurrentRow() + keyOffset, sizeof(key));
            checksum += key;
        }
        clock.Lap(phases.m_read);
    }
    phases.Report(io_state);
    benchmark::DoNotOptimize(checksum);
    Report(io_state, baseline);
}

// The same rows copied into a vector, sorted by std::sort and walked.
void StdSort(benchmark::State& io_state)
{
    const std::vector<BenchRow>& input = Input(io_state.range(0));
    const bool byText = (1 == io_state.range(1));
    // The loop allocates no row blocks, so rowstore_peak_mib stays 0 here; the manager is
    // installed because Report() reads it.
    const uint64_t baseline = StartRun(MODE_MEMORY);
    int64_t checksum = 0;
    for (auto _ : io_state)
    {
        // A fresh copy leaves the cached input unsorted for other runs. The copying counts towards
        // the measured time.
        std::vector<BenchRow> rows(input.begin(), input.end());
        if (byText)
        {
            std::sort(rows.begin(), rows.end(),
                      [](const BenchRow& in_left, const BenchRow& in_right)
                      {
                          // Compares the bytes both texts have; on a tie the shorter one comes
                          // first, so an 8-byte text precedes a 10-byte text that begins with it.
                          const int result = std::memcmp(in_left.m_text, in_right.m_text,
                                                         std::min(in_left.m_length, in_right.m_length));
                          return (0 != result) ? (result < 0) : (in_left.m_length < in_right.m_length);
                      });
        }
        else
        {
            std::sort(rows.begin(), rows.end(), [](const BenchRow& in_left, const BenchRow& in_right)
                      { return in_left.m_key < in_right.m_key; });
        }
        for (const BenchRow& row : rows)
        {
            checksum += row.m_key;
        }
    }
    benchmark::DoNotOptimize(checksum);
    Report(io_state, baseline);
}

// Runs while the benchmarks are registered, before main(), so SORT_BENCH_ROWS must be in the
// environment when the process starts. By default it adds 12 runs with modes and 4 without.
void Sizes(benchmark::internal::Benchmark* io_bench, bool in_modes)
{
    const char* env = std::getenv("SORT_BENCH_ROWS");
    std::vector<int64_t> counts = {1000000, 10000000};
    if (nullptr != env)
    {
        // One count replaces both defaults. Text that is not a number becomes 0.
        counts = {std::atoll(env)};
    }
    for (int64_t count : counts)
    {
        for (int64_t byText = 0; byText < 2; ++byText)
        {
            if (in_modes)
            {
                io_bench->Args({count, byText, MODE_MEMORY});
                io_bench->Args({count, byText, MODE_SPILLED});
                io_bench->Args({count, byText, MODE_UNBOUNDED});
            }
            else
            {
                // The mode is passed although StdSort does not read it, so the arguments match the
                // three names below.
                io_bench->Args({count, byText, MODE_MEMORY});
            }
        }
    }
    // One iteration per run, so the phase means are the times of that single pass. The "spilled"
    // label shows the mode number, 0 to 2.
    io_bench->ArgNames({"rows", "text", "spilled"})->Unit(benchmark::kMillisecond)->Iterations(1);
}

} // namespace

// Apply() passes only the benchmark, so each lambda supplies the in_modes flag.
BENCHMARK(StdSort)->Apply([](benchmark::internal::Benchmark* b) { Sizes(b, false); });
BENCHMARK(SortedTable)->Apply([](benchmark::internal::Benchmark* b) { Sizes(b, true); });
BENCHMARK(MergeSort)->Apply([](benchmark::internal::Benchmark* b) { Sizes(b, true); });

int main(int argc, char** argv)
{
    // Swap files go to a private directory.
    char directory[] = "/tmp/sortbenchXXXXXX";
    // mkdtemp writes the final name into the array, which is why it is not a pointer to a literal.
    // A failure ends the program before anything is initialized.
    if (nullptr == mkdtemp(directory))
    {
        return 1;
    }
    // No settings file: the benchmark sets the one setting it depends on.
    setenv("VARAV_SORT_BENCH_INI", "", 1);
    Support::VaravSettingReader::InitializeInstance(Support::varav_wstring("varav.ini"),
                                                    Support::varav_wstring("VARAV_SORT_BENCH_INI"),
                                                    Support::varav_wstring("Driver"));
    Support::VaravSettingReader::ReadSetting("LogLevel");
    // Has to be set before the benchmarks run, because spilled runs write swap files.
    Support::VaravSettingReader::SetSwapFilePath(directory);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Removes the last run's manager while the settings still exist.
    DSI::MemoryManager::SetInstance(nullptr);
    Support::VaravSettingReader::Finalize();
    // rmdir removes only an empty directory, so this comes after the manager is gone.
    rmdir(directory);
    return 0;
}
