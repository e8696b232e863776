// The process-wide memory budget: settings turned into strategy, limit and threshold, the
// charges of blocks and reservations, and the refusals of each operation.

#include "FakeColumns.h"
#include "ScopedDriverProperties.h"
#include "TestSettings.h"

#include "DSI/DSIException.h"
#include "DSI/MemoryFileBlock.h"
#include "DSI/MemoryManager.h"
#include "DSI/RowBlock.h"
#include "DSI/RowBlockProperties.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace
{

using DSI::MemoryManager;
using DSI::MemoryManagerSettings;
using DSI::RowBlock;
using DSI::RowBlockProperties;

std::string KeyOf(const Support::ErrorException& in_error)
{
    return in_error.GetMessageKeyOrText().GetAsUTF8();
}

// One row holds the three settings as text and the values that ReadSettings must make of them.
struct SettingsCase
{
    const char* strategy;
    const char* limit;
    const char* percent;
    uint16_t expectedStrategy;
    uint64_t expectedLimit;
    uint16_t expectedPercent;
};

// The limit is given in MiB and stored in bytes: 512 becomes 512 * 1048576 = 536870912. Each
// setting falls back by itself, so the row with strategy 3 keeps it while limit 0 and percent 101
// give 1 GiB and 80. A limit of 0 is refused, but a percent of 0 is kept. Strategies outside 1 to
// 3 give 2, and 65538 is listed because it would be 2 if cut to 16 bits.
const SettingsCase kSettingsCases[] = {
    {"", "", "", 2, 1073741824ULL, 80},
    {"1", "512", "100", 1, 536870912ULL, 100},
    {"3", "0", "101", 3, 1073741824ULL, 80},
    {"4", "abc", "-5", 2, 1073741824ULL, 80},
    {"0", "1", "0", 2, 1048576ULL, 0},
    {"abc", "4096", "50", 2, 4294967296ULL, 50}, // 4 GiB needs no cap in 64 bits
    {"65538", "4294967296", " 80", 2, 1073741824ULL, 80},
};

TEST(MemoryManagerSettingsTest, SettingsFallBackToTheDefaults)
{
    ScopedTestSettings scope;
    for (const SettingsCase& c : kSettingsCases)
    {
        SCOPED_TRACE(testing::Message() << c.strategy << "/" << c.limit << "/" << c.percent);
        Support::VaravSettingReader::SetSetting(Support::SETTING_MEMORYSTRATEGY, c.strategy);
        Support::VaravSettingReader::SetSetting(Support::SETTING_MEMORYLIMIT, c.limit);
        Support::VaravSettingReader::SetSetting(Support::SETTING_MEMORYTHRESHOLDPERCENT, c.percent);
        const MemoryManagerSettings settings = MemoryManager::ReadSettings();
        EXPECT_EQ(c.expectedStrategy, settings.m_strategy);
        EXPECT_EQ(c.expectedLimit, settings.m_limit);
        EXPECT_EQ(c.expectedPercent, settings.m_thresholdPercent);
    }
    Support::VaravSettingReader::SetSetting(Support::SETTING_MEMORYSTRATEGY, "");
    Support::VaravSettingReader::SetSetting(Support::SETTING_MEMORYLIMIT, "");
    Support::VaravSettingReader::SetSetting(Support::SETTING_MEMORYTHRESHOLDPERCENT, "");
}

// A program that set up no settings reader (a unit test that sorts a catalog result, a tool) gets
// the defaults instead of reading through a missing reader.
TEST(MemoryManagerSettingsTest, NoSettingsReaderGivesTheDefaults)
{
    // The reader is a global pointer shared with other tests, so it is saved here and put back
    // before the first check.
    Support::VaravSettingReader* reader = Support::VaravSettingReader::s_instance;
    Support::VaravSettingReader::s_instance = nullptr;
    const MemoryManagerSettings settings = MemoryManager::ReadSettings();
    Support::VaravSettingReader::s_instance = reader;
    EXPECT_EQ(MemoryManager::STRATEGY_SWAP, settings.m_strategy);
    EXPECT_EQ(MemoryManager::DEFAULT_MEMORY_LIMIT, settings.m_limit);
    EXPECT_EQ(MemoryManager::DEFAULT_THRESHOLD_PERCENT, settings.m_thresholdPercent);
}

TEST(MemoryManagerTest, InstanceIsMadeFromTheSettingsOnce)
{
    ScopedTestSettings scope;
    Support::VaravSettingReader::SetSetting(Support::SETTING_MEMORYSTRATEGY, "3");
    Support::VaravSettingReader::SetSetting(Support::SETTING_MEMORYLIMIT, "2");
    // Dropping the current instance makes the next GetInstance build a new one from the settings
    // just made. Without this step an instance left by an earlier test would answer.
    MemoryManager::SetInstance(nullptr);
    MemoryManager* instance = MemoryManager::GetInstance();
    EXPECT_EQ(instance, MemoryManager::GetInstance());
    EXPECT_EQ(3, instance->GetMemoryStrategy());
    // The setting of 2 means 2 MiB, which is 2 * 1048576 = 2097152 bytes.
    EXPECT_EQ(2097152u, instance->GetLimit());
    MemoryManager::SetInstance(instance); // the same instance again changes nothing
    EXPECT_EQ(instance, MemoryManager::GetInstance());
    MemoryManager::SetInstance(nullptr);
    Support::VaravSettingReader::SetSetting(Support::SETTING_MEMORYSTRATEGY, "");
    Support::VaravSettingReader::SetSetting(Support::SETTING_MEMORYLIMIT, "");
}

// Here the limit is a 32-bit count of bytes, not of MiB as in the settings, so 4294967295 is the
// largest that a row can ask for.
struct PropertyCase
{
    uint16_t strategy;
    uint32_t limit;
    uint16_t percent;
    uint16_t expectedStrategy;
    uint64_t expectedLimit;
    uint64_t expectedThreshold;
};

// The order of the rows matters: strategies 0 and 4 are expected to give 3 only because the row
// before them set 3. A limit of 0 gives 1 GiB, and a percent of 250 puts the threshold at the
// limit. Thresholds round down: 80 percent of 1073741824 is 858993459.2, kept as 858993459.
const PropertyCase kPropertyCases[] = {
    {2, 1073741824U, 80, 2, 1073741824ULL, 858993459ULL},
    {1, 1000, 50, 1, 1000, 1000}, // memory only ignores the percent
    {3, 1000, 50, 3, 1000, 500},
    {0, 0, 250, 3, 1073741824ULL, 1073741824ULL}, // an invalid strategy keeps the one before
    {4, 4294967295U, 100, 3, 4294967295ULL, 4294967295ULL},
};

TEST(MemoryManagerTest, InstanceFollowsTheDriverProperties)
{
    ScopedTestSettings scope;
    ScopedDriverProperties driver;
    for (const PropertyCase& c : kPropertyCases)
    {
        SCOPED_TRACE(testing::Message() << c.strategy << "/" << c.limit << "/" << c.percent);
        driver.Driver().SetProperty(DSI::DSI_MEM_MANAGER_STRATEGY,
                                    Support::AttributeData::MakeNewUInt16AttributeData(c.strategy));
        driver.Driver().SetProperty(DSI::DSI_MEM_MANAGER_MEMORY_LIMIT,
                                    Support::AttributeData::MakeNewUInt32AttributeData(c.limit));
        driver.Driver().SetProperty(DSI::DSI_MEM_MANAGER_THRESHOLD_PERCENT,
                                    Support::AttributeData::MakeNewUInt16AttributeData(c.percent));
        // GetInstance keeps what it made, so the instance is dropped in each round to have the
        // next one take up the properties just set.
        MemoryManager::SetInstance(nullptr);
        MemoryManager* instance = MemoryManager::GetInstance();
        EXPECT_EQ(c.expectedStrategy, instance->GetMemoryStrategy());
        EXPECT_EQ(c.expectedLimit, instance->GetLimit());
        EXPECT_EQ(c.expectedThreshold, instance->GetThreshold());
    }
    // Leaves no instance built from these properties for the tests that follow.
    MemoryManager::SetInstance(nullptr);
}

// The published strategy can differ from the one passed in, since an invalid number is replaced.
// The last field is the answer of ChooseRowBlockCount when asked about 16 blocks.
struct BudgetCase
{
    uint16_t strategy;
    uint64_t limit;
    uint16_t percent;
    uint64_t threshold;
    uint16_t publishedStrategy;
    bool canSwap;
    uint64_t rowBlockCountOf16;
};

// Strategies 0 and 4 become 2, and only strategy 2 grants the 16 blocks; 1 and 3 answer 0. A
// percent of 250 gives the limit itself. In the last row limit * 99 does not fit in 64 bits, while
// dividing by 100 first would come out 14 too low, so the threshold needs a calculation that
// avoids both.
const BudgetCase kBudgetCases[] = {
    {2, 1073741824ULL, 80, 858993459ULL, 2, true, 16},
    {2, 1000, 100, 1000, 2, true, 16},
    {2, 1000, 250, 1000, 2, true, 16},
    {1, 1000, 50, 1000, 1, false, 0}, // memory only ignores the percent
    {3, 1000, 50, 500, 3, true, 0},
    {0, 1000, 80, 800, 2, true, 16},
    {4, 1000, 80, 800, 2, true, 16},
    {2, 0xFFFFFFFFFFFFFFFFULL, 99, 0xFD70A3D70A3D70A2ULL, 2, true, 16},
};

TEST(MemoryManagerTest, StrategyLimitAndThreshold)
{
    for (const BudgetCase& c : kBudgetCases)
    {
        SCOPED_TRACE(testing::Message() << c.strategy << "/" << c.limit << "/" << c.percent);
        // The manager is handed to SetInstance and not deleted here. The next round, or the null
        // after the loop, replaces it.
        MemoryManager* manager = new MemoryManager(c.strategy, c.limit, c.percent);
        MemoryManager::SetInstance(manager);
        EXPECT_EQ(c.threshold, manager->GetThreshold());
        EXPECT_EQ(c.publishedStrategy, manager->GetMemoryStrategy());
        EXPECT_EQ(c.canSwap, manager->CanSwap());
        EXPECT_EQ(c.rowBlockCountOf16, manager->ChooseRowBlockCount(16));
    }
    MemoryManager::SetInstance(nullptr);
}

class MemoryBudgetTest : public testing::Test
{
protected:
    // Blocks of 4 rows of 92 bytes (+8 index): 400 bytes, charged 440.
    MemoryBudgetTest() : m_layout(Columns(m_columns), nullptr, 256, 1, 400), m_manager(2, 4400, 50) {}

    // Fills the given object and returns it, so that the constructor can add the column while it
    // is still initialising the layout.
    static const FakeColumns& Columns(FakeColumns& io_columns)
    {
        // 21 characters: room for 84 bytes of UTF-8.
        io_columns.Add(SQL_VARCHAR, 21);
        return io_columns;
    }

    // Only for blocks that came from m_manager, as the charge is taken off there. Clearing the
    // vector matters because AllocateBlocks appends to what it is given.
    void ReleaseAll(std::vector<RowBlock*>& io_blocks)
    {
        for (RowBlock* block : io_blocks)
        {
            m_manager.ReleaseBlock(block);
        }
        io_blocks.clear();
    }

    // Must stay declared before m_layout: members are initialised in order of declaration, and the
    // layout is built from these columns.
    FakeColumns m_columns;
    RowBlockProperties m_layout;
    // A budget of its own, not the process-wide instance. Its limit of 4400 holds ten blocks of
    // 440, and the threshold of 50 percent, 2200, holds five.
    MemoryManager m_manager;
    // Only the address is used, as the key under which reservations are held; the value plays no
    // part.
    int m_owner = 0;
};

TEST_F(MemoryBudgetTest, BlocksCostTheirSizeAndOverhead)
{
    // The figures in this class all rest on blocks of 400 bytes, so a changed layout stops the
    // test here.
    ASSERT_EQ(400u, m_layout.GetBlockSize());
    RowBlock* block = m_manager.AllocateBlock(7, m_layout);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(7u, block->GetBlockNumber());
    EXPECT_EQ(440u, m_manager.GetUsed());
    // The cast picks the overload that takes a size in bytes. This kind of block costs 16 bytes on
    // top, not 40, so the total goes from 440 to 440 + 116 = 556.
    DSI::MemoryFileBlock* fileBlock = m_manager.AllocateBlock(static_cast<uint64_t>(100));
    ASSERT_NE(nullptr, fileBlock);
    // The last byte is read before anything was written to it and must be zero.
    EXPECT_EQ(0, fileBlock->GetBytes()[99]);
    EXPECT_EQ(556u, m_manager.GetUsed());
    m_manager.ReleaseBlock(block);
    m_manager.ReleaseBlock(fileBlock);
    // Null is accepted by both overloads and leaves the charge alone. The casts are needed because
    // a bare nullptr would fit either one.
    m_manager.ReleaseBlock(static_cast<RowBlock*>(nullptr));
    m_manager.ReleaseBlock(static_cast<DSI::MemoryFileBlock*>(nullptr));
    EXPECT_EQ(0u, m_manager.GetUsed());
}

TEST_F(MemoryBudgetTest, AboveTheThresholdOnlyTheLimitCounts)
{
    std::vector<RowBlock*> blocks;
    // Threshold 2200: five blocks reach it exactly.
    for (int i = 0; i < 5; ++i)
    {
        RowBlock* block = m_manager.AllocateBlock(0, m_layout);
        ASSERT_NE(nullptr, block);
        blocks.push_back(block);
    }
    EXPECT_EQ(2200u, m_manager.GetUsed());
    // With the threshold reached, single blocks are refused even at 1 byte, although half of the
    // limit is still free. A refusal returns null and charges nothing.
    EXPECT_EQ(nullptr, m_manager.AllocateBlock(0, m_layout));
    EXPECT_EQ(nullptr, m_manager.AllocateBlock(static_cast<uint64_t>(1)));
    EXPECT_FALSE(m_manager.IsMemoryAvailable(1));
    EXPECT_EQ(2200u, m_manager.GetUsed());

    // Reservations are measured against the limit, not the threshold: 2200 + 880 = 3080.
    m_manager.ReserveBlocks(&m_owner, 2, m_layout);
    EXPECT_EQ(3080u, m_manager.GetUsed());
    // AllocateBlocks may also pass the threshold. Three blocks bring the total to 3080 + 1320 =
    // 4400, exactly the limit, so one more is refused. The null owner means that no reservation is
    // drawn on.
    EXPECT_TRUE(m_manager.AllocateBlocks(3, m_layout, blocks, nullptr));
    EXPECT_EQ(4400u, m_manager.GetUsed());
    EXPECT_FALSE(m_manager.AllocateBlocks(1, m_layout, blocks, nullptr));
    EXPECT_EQ(8u, blocks.size());
    // The reservation is charged apart from the eight blocks, 880 beside 3520, and has to be given
    // back separately.
    m_manager.ReleaseReservedBlocks(&m_owner);
    ReleaseAll(blocks);
    EXPECT_EQ(0u, m_manager.GetUsed());
}

TEST_F(MemoryBudgetTest, PartialAllocationKeepsWhatWasMade)
{
    MemoryManager small(2, 1400, 100); // room for three blocks
    std::vector<RowBlock*> blocks;
    // False does not mean that nothing happened: three blocks at 1320 fit, the fourth would need
    // 1760. The three stay in the vector and charged, and the caller has to release them.
    EXPECT_FALSE(small.AllocateBlocks(10, m_layout, blocks, nullptr));
    EXPECT_EQ(3u, blocks.size());
    EXPECT_EQ(1320u, small.GetUsed());
    // ReleaseAll would not do here, because it returns blocks to m_manager and these belong to the
    // smaller budget.
    for (RowBlock* block : blocks)
    {
        small.ReleaseBlock(block);
    }
    EXPECT_EQ(0u, small.GetUsed());
}

TEST_F(MemoryBudgetTest, ReservationIsConsumedOnlyByALargeEnoughRequest)
{
    // A reservation is charged at once: 4 * 440 = 1760.
    m_manager.ReserveBlocks(&m_owner, 4, m_layout);
    EXPECT_EQ(1760u, m_manager.GetReserved(&m_owner));

    std::vector<RowBlock*> blocks;
    // Two blocks are less than the four reserved, so the reservation stays whole and the blocks
    // are charged on top: 1760 + 880 = 2640.
    EXPECT_TRUE(m_manager.AllocateBlocks(2, m_layout, blocks, &m_owner));
    EXPECT_EQ(1760u, m_manager.GetReserved(&m_owner));
    EXPECT_EQ(2640u, m_manager.GetUsed());
    ReleaseAll(blocks);

    // A request as large as the reservation uses it up. The charge passes to the blocks, so the
    // total stays at 1760 instead of doubling.
    EXPECT_TRUE(m_manager.AllocateBlocks(4, m_layout, blocks, &m_owner));
    EXPECT_EQ(0u, m_manager.GetReserved(&m_owner));
    EXPECT_EQ(1760u, m_manager.GetUsed());
    ReleaseAll(blocks);
    EXPECT_EQ(0u, m_manager.GetUsed());
}

TEST_F(MemoryBudgetTest, ReservationBeyondTheLimitFailsAndChargesNothing)
{
    // Repeated reservations of one owner add up: 2640 + 1760 = 4400. The first alone already
    // passes the threshold of 2200, which does not bind reservations.
    m_manager.ReserveBlocks(&m_owner, 6, m_layout);
    m_manager.ReserveBlocks(&m_owner, 4, m_layout); // up to the limit exactly
    EXPECT_EQ(4400u, m_manager.GetReserved(&m_owner));
    struct Case
    {
        uint32_t count;
    };
    // 9761290 blocks of 440 bytes wrap a 32-bit product to 304 bytes, which would fit.
    const Case kCases[] = {{1}, {0xFFFFFFFFu}, {9761290u}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.count);
        try
        {
            // The manager's own address serves as a second owner, so these attempts are kept apart
            // from what m_owner holds.
            m_manager.ReserveBlocks(&m_manager, c.count, m_layout);
            ADD_FAILURE() << "reserved";
        }
        catch (const DSI::DSIException& e)
        {
            EXPECT_EQ("DSIMemAllocErr", KeyOf(e));
        }
    }
    EXPECT_EQ(4400u, m_manager.GetUsed());
    m_manager.ReleaseReservedBlocks(&m_owner);
    // The second release finds nothing left for this owner and must not take 4400 off again.
    m_manager.ReleaseReservedBlocks(&m_owner);
    EXPECT_EQ(0u, m_manager.GetUsed());
}

TEST_F(MemoryBudgetTest, ZeroSizesAreRefused)
{
    std::vector<RowBlock*> blocks;
    struct Case
    {
        int which;
    };
    // The number picks one of three calls that take a size or a count. In each of them zero is a
    // caller's mistake and raises an error, unlike a lack of memory, which gives null or false.
    for (int which = 0; which < 3; ++which)
    {
        SCOPED_TRACE(which);
        try
        {
            if (0 == which)
            {
                m_manager.AllocateBlock(static_cast<uint64_t>(0));
            }
            else if (1 == which)
            {
                m_manager.AllocateBlocks(0, m_layout, blocks, nullptr);
            }
            else
            {
                m_manager.IsMemoryAvailable(0);
            }
            ADD_FAILURE() << "accepted";
        }
        catch (const Support::ErrorException& e)
        {
            EXPECT_EQ("InvalidArgument", KeyOf(e));
            EXPECT_EQ(2, e.GetComponentId());
        }
    }
}

TEST_F(MemoryBudgetTest, BlockTooLargeForTheAddressSpaceIsRefusedNotTruncated)
{
    // With this limit and 100 percent the budget itself is no obstacle to a large block.
    MemoryManager huge(2, 0xFFFFFFFFFFFFFFFFULL, 100);
    // Adding the 16 bytes of overhead to this size gives exactly 2 to the power of 64, which wraps
    // to 0. A wrapped charge would pass any budget check, so the request must return null and
    // leave the total untouched.
    EXPECT_EQ(nullptr, huge.AllocateBlock(0xFFFFFFFFFFFFFFF0ULL));
    EXPECT_EQ(0u, huge.GetUsed());
}

} // namespace
} // namespace Tests
} // namespace Varav
