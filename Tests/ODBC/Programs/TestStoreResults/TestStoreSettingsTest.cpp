// The test store's Wait.<Operation> switches: each wait begun is counted ("WAITS" answers the
// count), from a connection's keys as from the environment, and an operation without a wait
// counts nothing.
#include "TestStoreSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace Varav::TestStore;

namespace
{

TEST(TestStoreSettingsWaits, EachWaitBegunIsCounted)
{
    struct Case
    {
        const char* name;
        std::map<std::string, std::string> keys;
        const char* operation;
        uint32_t counted;
    };
    const Case kCases[] = {
        {"a wait of the operation", {{"wait.connect", "1"}}, "Connect", 1},
        {"a wait of no time", {{"wait.commit", "0"}}, "Commit", 1},
        {"a wait of another operation", {{"wait.commit", "1"}}, "Connect", 0},
        {"a warning, no wait", {{"warn.connect", "01000 careful"}}, "Connect", 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const uint32_t before = TestStoreSettings::GetWaitsBegun();
        TestStoreSettings::Apply(c.operation, nullptr, c.keys, nullptr);
        EXPECT_EQ(before + c.counted, TestStoreSettings::GetWaitsBegun());
    }
}

} // namespace
