// The offer log keeps its latest lines only: a statement kept prepared and optimized again at
// every execution adds the offers of each, and the log lives as long as the engine.
#include "TestStoreOfferLog.h"

#include <gtest/gtest.h>

#include <string>

using namespace Varav::TestStore;

TEST(TestStoreOfferLogTest, KeepsTheLatestLinesOnly)
{
    struct Case
    {
        int m_added;
        size_t m_kept;
    };
    const Case kCases[] = {{1, 1}, {1024, 1024}, {1025, 1024}, {100000, 1024}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_added);
        TestStoreOfferLog log;
        for (int i = 1; i <= c.m_added; ++i)
        {
            log.Add("filter T" + std::to_string(i) + " -> taken");
        }
        EXPECT_EQ(c.m_kept, log.GetLines().size());
        EXPECT_EQ("filter T" + std::to_string(c.m_added) + " -> taken", log.GetLines().back());
        const int oldest = c.m_added - static_cast<int>(c.m_kept) + 1;
        EXPECT_EQ("filter T" + std::to_string(oldest) + " -> taken", log.GetLines().front());
        EXPECT_TRUE(log.HasLineStartingWith("filter T" + std::to_string(oldest) + " "));
        EXPECT_EQ(1 == oldest, log.HasLineStartingWith("filter T1 "));
    }
}
