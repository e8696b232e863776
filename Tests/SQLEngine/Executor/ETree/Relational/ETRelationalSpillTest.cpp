// Rows kept by the cached table (over a table without bookmarks) and by the relational cache
// spill to swap files under a small memory budget and come back the same as in memory; the swap
// files are gone once the operators are.
#include "Executor/ETree/ETTreeFixture.h"

#include "DSI/Client/DSIColumnsView.h"
#include "SQLEngine/Executor/ETree/Relational/ETCachedTable.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalCache.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>
#include <vector>

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace Tests
{
namespace ETTreeTest
{
namespace
{

// Enough rows of about 400 bytes each to pass a 4 MiB budget several times over.
const int kETSpillRows = 30000;

// A seed of one table STORE.BIG (ID INTEGER, TEXT VARCHAR(200)) in the test's temporary folder.
std::string ETSpillWriteSeed()
{
    const std::string path =
        ::testing::TempDir() + "ETRelationalSpillTest" + std::to_string(getpid()) + ".seed";
    std::ofstream seed(path);
    seed << "default schema STORE\ntable STORE.BIG\n  column ID INTEGER NOT NULL\n  column TEXT "
            "VARCHAR(200)\n";
    for (int i = 0; i < kETSpillRows; ++i)
    {
        std::string text = "row " + std::to_string(i) + " ";
        text.append(150 - text.size() % 150, static_cast<char>('a' + i % 26));
        seed << "  row " << i << ", " << ((0 == i % 97) ? std::string("NULL") : "'" + text + "'") << "\n";
    }
    seed << "end\n";
    return path;
}

class ETRelationalSpillTest : public ETTreeFixture
{
protected:
    ETRelationalSpillTest() : ETTreeFixture(ETSpillWriteSeed()) {}

    ~ETRelationalSpillTest() override
    {
        unlink((::testing::TempDir() + "ETRelationalSpillTest" + std::to_string(getpid()) + ".seed").c_str());
    }

    // The rows of a cached table over STORE.BIG without bookmarks, read twice (the second time
    // from the cache); swap files seen while it holds them go to io_seen.
    std::vector<ETTextRow> CachedTableRows(const ETSpillScope* in_scope, size_t& out_seen)
    {
        TestStore::TestStoreTableKnobs noBookmarks;
        noBookmarks.noBookmarks = true;
        std::vector<ETTextRow> rows;
        {
            ETCachedTable cached(ResultSet("STORE", "BIG", noBookmarks), false);
            EXPECT_TRUE(cached.IsCacheEnabled());
            cached.Open(DSI::DSI_FORWARD_ONLY);
            const std::vector<ETTextRow> first = ETReadRows(&cached, "IT");
            out_seen = (nullptr == in_scope) ? 0 : in_scope->SwapFiles().size();
            cached.Reset();
            rows = ETReadRows(&cached, "IT");
            EXPECT_EQ(first, rows);
            cached.Close();
        }
        return rows;
    }

    std::vector<ETTextRow> RelationalCacheRows(const ETSpillScope* in_scope, size_t& out_seen)
    {
        std::vector<ETTextRow> rows;
        {
            AutoPtr<ETRelationalExpr> big = Table("STORE", "BIG");
            AutoPtr<DSI::IColumns> columns(new DSI::DSIColumnsView({0, 1}, *big->GetColumns()));
            std::atomic<bool> canceled(false);
            ETRelationalCache cache(std::move(big), std::move(columns), canceled);
            cache.Open(DSI::DSI_FORWARD_ONLY);
            const std::vector<ETTextRow> first = ETReadRows(&cache, "IT");
            out_seen = (nullptr == in_scope) ? 0 : in_scope->SwapFiles().size();
            cache.Reset();
            rows = ETReadRows(&cache, "IT");
            EXPECT_EQ(first, rows);
            cache.Close();
        }
        return rows;
    }
};

TEST_F(ETRelationalSpillTest, ACachedTableSpilledUnderAFourMiBBudgetGivesTheSameRows)
{
    size_t seen = 0;
    const std::vector<ETTextRow> inMemory = CachedTableRows(nullptr, seen);
    ASSERT_EQ(static_cast<size_t>(kETSpillRows), inMemory.size());
    ETSpillScope scope(2, 4);
    const std::vector<ETTextRow> spilled = CachedTableRows(&scope, seen);
    EXPECT_LT(0U, seen) << "nothing was swapped out";
    EXPECT_TRUE(inMemory == spilled);
    EXPECT_TRUE(scope.SwapFiles().empty());
}

TEST_F(ETRelationalSpillTest, ARelationalCacheSpilledUnderAFourMiBBudgetGivesTheSameRows)
{
    size_t seen = 0;
    const std::vector<ETTextRow> inMemory = RelationalCacheRows(nullptr, seen);
    ASSERT_EQ(static_cast<size_t>(kETSpillRows), inMemory.size());
    ETSpillScope scope(2, 4);
    const std::vector<ETTextRow> spilled = RelationalCacheRows(&scope, seen);
    EXPECT_LT(0U, seen) << "nothing was swapped out";
    EXPECT_TRUE(inMemory == spilled);
    EXPECT_TRUE(scope.SwapFiles().empty());
}

} // namespace
} // namespace ETTreeTest
} // namespace Tests
} // namespace Varav
