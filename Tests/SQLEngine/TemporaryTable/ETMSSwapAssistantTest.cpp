// The engine's swap assistant: which resident block it gives up, its limit, and its refusals.

#include "TemporaryStorageFixture.h"

#include "DSI/IResidentBlockIterator.h"
#include "DSI/RowBlock.h"
#include "DSI/RowBlockProperties.h"
#include "SQLEngine/TemporaryTable/ETMSSwapAssistant.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <memory>
#include <vector>

namespace Varav
{
namespace SQLEngine
{
namespace
{

// Provides five row blocks, numbered 0 to 4, that the tests hand to swap assistants by pointer.
// The blocks hold no rows, since only their numbers and their state in the assistant matter here.
class ETMSSwapAssistantTest : public Tests::TemporaryStorageFixture
{
protected:
    ETMSSwapAssistantTest() : m_properties(Columns(), nullptr, 256, 1, 1024)
    {
        for (uint64_t i = 0; i < 5; ++i)
        {
            m_blocks.emplace_back(new DSI::RowBlock(i, &m_properties));
        }
        InstallBudget(DSI::MemoryManager::STRATEGY_SWAP, 1 << 26);
    }

    // The columns are static because the properties are built from them in the initializer list,
    // and every test constructs a new fixture. The count check adds the single column the first
    // time only.
    static Tests::FakeColumns& Columns()
    {
        static Tests::FakeColumns columns;
        if (0 == columns.GetColumnCount())
        {
            columns.Add(SQL_INTEGER);
        }
        return columns;
    }

    DSI::RowBlock* Block(uint64_t in_number) { return m_blocks[in_number].get(); }

    // Declared before the blocks, which are given its address: members are destroyed in reverse
    // order, so the properties outlive them.
    DSI::RowBlockProperties m_properties;
    std::vector<std::unique_ptr<DSI::RowBlock>> m_blocks;
};

TEST_F(ETMSSwapAssistantTest, ReleaseBlockPrefersTheLastFinishedBlock)
{
    ETMSSwapAssistant assistant(0);
    for (uint64_t i = 0; i < 4; ++i)
    {
        assistant.AddBlock(Block(i));
    }
    // Blocks 0 and 2 become candidates for release in this order, while 1 and 3 stay in use.
    assistant.OnFinishRetrieving(Block(0));
    assistant.OnFinishAppending(Block(2));
    // Block 0 is finished and has the lower number, but block 2 finished last.
    EXPECT_EQ(Block(2), assistant.ReleaseBlock(4));
    EXPECT_EQ(3u, assistant.GetResidentBlockCount());
    // Without a last finished block, the lowest finished one.
    EXPECT_EQ(Block(0), assistant.ReleaseBlock(4));
    // Blocks still in use are never given up.
    EXPECT_EQ(nullptr, assistant.ReleaseBlock(4));
}

TEST_F(ETMSSwapAssistantTest, HandingTheLastFinishedBlockOutAgainCancelsThePreference)
{
    ETMSSwapAssistant assistant(0);
    for (uint64_t i = 0; i < 3; ++i)
    {
        assistant.AddBlock(Block(i));
    }
    assistant.OnFinishRetrieving(Block(1));
    assistant.OnFinishRetrieving(Block(2));
    // Asking for block 2 puts it back in use, so the release below falls to block 1. The one after
    // that gets null although block 2 is still resident.
    EXPECT_EQ(Block(2), assistant.GetResidentBlock(2));
    EXPECT_EQ(Block(1), assistant.ReleaseBlock(4));
    EXPECT_EQ(nullptr, assistant.ReleaseBlock(4));
}

TEST_F(ETMSSwapAssistantTest, TheLimitCapsNewBlocksAndZeroMeansNone)
{
    ETMSSwapAssistant limited(3);
    ETMSSwapAssistant unlimited(0);
    for (uint64_t i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(limited.CanAllocNewBlock(m_properties));
        // The same blocks go into both assistants, which works because neither owns them; the
        // fixture's unique_ptrs do.
        limited.AddBlock(Block(i));
        unlimited.AddBlock(Block(i));
    }
    // With a limit of 3, a new block is allowed at 0, 1 and 2 resident blocks and refused at 3.
    EXPECT_FALSE(limited.CanAllocNewBlock(m_properties));
    EXPECT_TRUE(unlimited.CanAllocNewBlock(m_properties));
    EXPECT_EQ(3u, limited.GetPeakResidentBlockCount());

    // A clone takes over the limit but none of the resident blocks.
    Support::AutoPtr<DSI::ISwapAssistant> clone = limited.Clone();
    EXPECT_EQ(0u, clone->GetResidentBlockCount());
    EXPECT_EQ(3u, static_cast<ETMSSwapAssistant&>(*clone).GetMaxResidentBlocks());
}

TEST_F(ETMSSwapAssistantTest, BadUsesAreRefused)
{
    // A limit of 1 is refused, though 0 and 2 are both accepted.
    EXPECT_THROW(ETMSSwapAssistant(1), Support::ErrorException);
    ETMSSwapAssistant assistant(2);
    assistant.AddBlock(Block(0));
    // A block that is already resident may not be added a second time.
    EXPECT_THROW(assistant.AddBlock(Block(0)), Support::ErrorException);
    EXPECT_THROW(assistant.ReleaseBlock(0), Support::ErrorException);
}

TEST_F(ETMSSwapAssistantTest, ResidentBlocksAreWalkedInBlockOrder)
{
    ETMSSwapAssistant assistant(0);
    // Added as 3, 1, 2 so that the walk in ascending order cannot be mere insertion order.
    assistant.AddBlock(Block(3));
    assistant.AddBlock(Block(1));
    assistant.AddBlock(Block(2));
    Support::AutoPtr<DSI::IResidentBlockIterator> blocks = assistant.GetResidentBlocks();
    std::vector<uint64_t> numbers;
    while (blocks->HasMore())
    {
        numbers.push_back(blocks->Next()->GetBlockNumber());
    }
    EXPECT_EQ((std::vector<uint64_t>{1, 2, 3}), numbers);
    // Walking past the end throws instead of returning null, so callers must ask HasMore first.
    EXPECT_THROW(blocks->Next(), Support::ErrorException);
    assistant.Reset();
    EXPECT_EQ(0u, assistant.GetResidentBlockCount());
}

} // namespace
} // namespace SQLEngine
} // namespace Varav
