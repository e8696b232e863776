// The refusals of AEBuildErrorCases.h, prepared in process against the seeded store. The same
// rows run under the sanitizers, so a refusal that leaks what it built half-way fails there.
#include "AEBuilder/AEBuildErrorCases.h"
#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AETestPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace Varav
{
namespace Tests
{
namespace AEBuildTest
{
namespace
{

TEST(AEBuildErrorTableTest, EveryRowIsRefusedWithItsState)
{
    AEBuildHarness harness(std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed");
    for (const AEBuildErrorCase& c : kAEBuildErrorCases)
    {
        SCOPED_TRACE(c.m_sql);
        std::string expected = std::string("error ") + c.m_key + " " + c.m_state + ":";
        if (c.m_anyParams)
        {
            const std::string actual = harness.Prepare(c.m_sql);
            EXPECT_EQ(expected, actual.substr(0, expected.size()));
            continue;
        }
        const char* separator = " ";
        for (const char* param : c.m_params)
        {
            expected += separator + std::string(param);
            separator = ", ";
        }
        EXPECT_EQ(expected, harness.Prepare(c.m_sql));
    }
}

// A refusal leaves nothing behind that would stop the same engine from building the next one.
TEST(AEBuildErrorTableTest, TheSameHarnessStillBuildsAfterARefusal)
{
    AEBuildHarness harness(std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed");
    for (const AEBuildErrorCase& c : kAEBuildErrorCases)
    {
        SCOPED_TRACE(c.m_sql);
        harness.Prepare(c.m_sql);
        EXPECT_EQ(0u, harness.Prepare("SELECT ID FROM PEOPLE").find("AEQuery\n")) << "after " << c.m_sql;
    }
}

} // namespace
} // namespace AEBuildTest
} // namespace Tests
} // namespace Varav
