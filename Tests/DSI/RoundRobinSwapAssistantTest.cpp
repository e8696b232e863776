// Eviction in turn, the bound on resident blocks, and the iterator over them.

#include "FakeColumns.h"
#include "SwapStorageFixture.h"

#include "DSI/IResidentBlockIterator.h"
#include "Support/ErrorException.h"
#include "DSI/RoundRobinSwapAssistant.h"
#include "DSI/RowBlock.h"
#include "DSI/RowBlockProperties.h"

#include <sqlext.h>

#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace
{

using DSI::RoundRobinSwapAssistant;
using DSI::RowBlock;

std::string KeyOf(const Support::ErrorException& in_error)
{
    return in_error.GetMessageKeyOrText().GetAsUTF8();
}

class RoundRobinSwapAssistantTest : public SwapStorageFixture
{
protected:
    // The column is added inside the initialiser list because the layout reads the columns while
    // it is being built. One integer cell takes 8 bytes and its index entry 8 more, so the 256
    // bytes asked for hold 16 rows.
    RoundRobinSwapAssistantTest() : m_layout(Columns(m_columns), nullptr, 256, 1, 256)
    {
        // The index in m_blocks is also the block number, which lets the tests compare
        // GetResidentBlock(9) with m_blocks[9].
        for (uint64_t n = 0; n < 20; ++n)
        {
            m_blocks.emplace_back(new RowBlock(n, &m_layout));
        }
    }

    static const FakeColumns& Columns(FakeColumns& io_columns)
    {
        io_columns.Add(SQL_INTEGER);
        return io_columns;
    }

    // Declaration order matters: the columns precede the layout built from them, and the blocks
    // come last so that they are destroyed before the layout they point to.
    FakeColumns m_columns;
    DSI::RowBlockProperties m_layout;
    std::vector<std::unique_ptr<RowBlock>> m_blocks;
};

TEST_F(RoundRobinSwapAssistantTest, EvictsInTurnSkippingTheBlockThatMovedUp)
{
    RoundRobinSwapAssistant assistant(16);
    EXPECT_EQ(nullptr, assistant.ReleaseBlock(0)); // nothing resident: nothing to choose
    for (int i = 0; i < 3; ++i)
    {
        assistant.AddBlock(m_blocks[i].get());
    }
    // The expected order fits a position that moves on by one after each eviction while the list
    // closes up. Position 0 of 0, 1, 2 is block 0; position 1 of 1, 2 is block 2; position 2 lies
    // past the one block left, so it wraps to 0 and gives block 1.
    EXPECT_EQ(m_blocks[0].get(), assistant.ReleaseBlock(7));
    EXPECT_EQ(m_blocks[2].get(), assistant.ReleaseBlock(7));
    EXPECT_EQ(m_blocks[1].get(), assistant.ReleaseBlock(7));
    EXPECT_EQ(0u, assistant.GetResidentBlockCount());

    // The turn goes on from where it stood (position 0), over the new blocks.
    for (int i = 3; i < 7; ++i)
    {
        assistant.AddBlock(m_blocks[i].get());
    }
    // Position 1 of 3, 4, 5, 6 is block 4, then position 2 of 3, 5, 6 is block 6.
    EXPECT_EQ(m_blocks[4].get(), assistant.ReleaseBlock(0));
    EXPECT_EQ(m_blocks[6].get(), assistant.ReleaseBlock(0));
    // Reset starts the turn again from the first block.
    assistant.Reset();
    EXPECT_EQ(0u, assistant.GetResidentBlockCount());
    assistant.AddBlock(m_blocks[8].get());
    assistant.AddBlock(m_blocks[9].get());
    EXPECT_EQ(m_blocks[8].get(), assistant.ReleaseBlock(0));
}

TEST_F(RoundRobinSwapAssistantTest, FindsResidentBlocksByNumber)
{
    RoundRobinSwapAssistant assistant(0);
    assistant.AddBlock(m_blocks[4].get());
    assistant.AddBlock(m_blocks[9].get());
    EXPECT_EQ(m_blocks[9].get(), assistant.GetResidentBlock(9));
    EXPECT_EQ(nullptr, assistant.GetResidentBlock(5));

    Support::AutoPtr<DSI::IResidentBlockIterator> blocks = assistant.GetResidentBlocks();
    ASSERT_TRUE(blocks->HasMore());
    EXPECT_EQ(m_blocks[4].get(), blocks->Next());
    EXPECT_EQ(m_blocks[9].get(), blocks->Next());
    EXPECT_FALSE(blocks->HasMore());
    try
    {
        blocks->Next();
        FAIL() << "went past the end";
    }
    catch (const Support::ErrorException& e)
    {
        EXPECT_EQ("InvalidOperation", KeyOf(e));
        EXPECT_EQ(2, e.GetComponentId());
    }
}

TEST_F(RoundRobinSwapAssistantTest, NewBlocksWithinTheBoundAndTheBudget)
{
    // The budget has to cover the block and its overhead: a limit of exactly cost admits one
    // block, cost - 1 refuses it.
    const uint64_t cost = m_layout.GetBlockSize() + DSI::MemoryManager::ROW_BLOCK_OVERHEAD;
    struct Case
    {
        uint64_t maxResident;
        uint64_t resident;
        uint64_t limit;
        bool allowed;
    };
    // A bound of 16 admits a block at 15 resident and refuses one at 16. A bound of 0 sets no
    // limit, so 20 resident blocks do not stop another.
    const Case kCases[] = {
        {16, 15, 1 << 20, true}, {16, 16, 1 << 20, false},
        {0, 20, 1 << 20, true},  {0, 0, 1, false}, // the budget has no room for one block
        {2, 0, cost, true},      {2, 0, cost - 1, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.maxResident << "/" << c.resident << "/" << c.limit);
        InstallBudget(2, c.limit);
        RoundRobinSwapAssistant assistant(c.maxResident);
        for (uint64_t i = 0; i < c.resident; ++i)
        {
            assistant.AddBlock(m_blocks[i].get());
        }
        EXPECT_EQ(c.allowed, assistant.CanAllocNewBlock(m_layout));
        // The clone starts empty even when its source holds blocks, so it has nothing to release.
        Support::AutoPtr<DSI::ISwapAssistant> clone = assistant.Clone();
        EXPECT_EQ(0u, clone->GetResidentBlockCount());
        EXPECT_EQ(nullptr, clone->ReleaseBlock(0));
    }
}

TEST_F(RoundRobinSwapAssistantTest, ABoundOfOneIsRefused)
{
    try
    {
        // The constructor itself throws, so no assistant with this bound comes to exist.
        RoundRobinSwapAssistant assistant(1);
        FAIL() << "made";
    }
    catch (const Support::ErrorException& e)
    {
        EXPECT_EQ("InvalidArgument", KeyOf(e));
        EXPECT_EQ(2, e.GetComponentId());
    }
}

} // namespace
} // namespace Tests
} // namespace Varav
