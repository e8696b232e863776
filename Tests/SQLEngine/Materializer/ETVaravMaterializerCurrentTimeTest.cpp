// The current date and time calls of one materialization show one instant: the materializer hands
// every such call one clock reading, read when the first of them opens; a new materializer (a new
// execution) reads the clock again.
#include "Materializer/ETMaterializerValueFixture.h"

#include "SQLEngine/Executor/ETree/Value/ETClockReading.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace ETVaravMaterializerCurrentTimeTest
{

using namespace ETMaterializerValueTest;

// 2024-02-29 23:59:59.999999999 UTC at the first reading, then a second later at each next one.
struct SteppingClock
{
    static int32_t& Reads()
    {
        static int32_t reads = 0;
        return reads;
    }
    static void Source(timespec& out_now)
    {
        out_now.tv_sec = 1709251199 + Reads();
        out_now.tv_nsec = (0 == Reads()) ? 999999999 : 1000;
        ++Reads();
    }
};

class ETVaravMaterializerCurrentTimeTest : public ETMaterializerValueFixture
{
protected:
    ETVaravMaterializerCurrentTimeTest()
    {
        SteppingClock::Reads() = 0;
        m_previous = ETClockReading::SetClockSource(&SteppingClock::Source);
    }
    ~ETVaravMaterializerCurrentTimeTest() override { ETClockReading::SetClockSource(m_previous); }

    // Every scalar-function call of the prepared query, materialized, opened and read in tree
    // order, as seconds and fraction.
    std::vector<std::string> ReadEveryCall(ETVaravMaterializer& io_materializer)
    {
        std::vector<AEScalarFn*> calls;
        for (AETreeWalker walker(m_statement); walker.HasMore();)
        {
            AENode* node = walker.GetNext();
            if (AE_NT_SCALAR_FN == node->GetNodeType())
            {
                calls.push_back(node->GetAsValueExpr()->GetAsScalarFn());
            }
        }
        std::vector<SharedPtr<ETValueExpr>> nodes;
        for (AEScalarFn* call : calls)
        {
            nodes.push_back(SharedPtr<ETValueExpr>(io_materializer.MaterializeScalarFn(call)));
        }
        std::vector<std::string> values;
        for (size_t i = 0; i < nodes.size(); ++i)
        {
            nodes[i]->Open();
            ETDataRequest request(calls[i]->GetMetadata(), false);
            nodes[i]->RetrieveData(request);
            const Support::ZOVTimestamp* value =
                static_cast<const Support::ZOVTimestamp*>(request.GetSqlData()->GetBuffer());
            values.push_back(std::to_string(value->second) + "." + std::to_string(value->fraction));
        }
        return values;
    }

    ETClockReading::ClockSource m_previous;
};

TEST_F(ETVaravMaterializerCurrentTimeTest, CallsOfOneMaterializationShowOneInstant)
{
    ETVaravMaterializer& first = Prepare(
        "SELECT {fn NOW()}, {fn CURRENT_TIMESTAMP(9)}, {fn CURRENT_TIMESTAMP()}, {fn CURRENT_TIMESTAMP(3)} "
        "FROM STORE.PEOPLE");
    EXPECT_EQ((std::vector<std::string>{"59.0", "59.999999999", "59.0", "59.999000000"}),
              ReadEveryCall(first));
    EXPECT_EQ(1, SteppingClock::Reads());

    // The next execution materializes anew and reads the clock again.
    ETVaravMaterializer& second = Prepare("SELECT {fn CURRENT_TIMESTAMP(9)}, {fn NOW()} FROM STORE.PEOPLE");
    EXPECT_EQ((std::vector<std::string>{"0.1000", "0.0"}), ReadEveryCall(second));
    EXPECT_EQ(2, SteppingClock::Reads());
}

} // namespace ETVaravMaterializerCurrentTimeTest
} // namespace Tests
} // namespace Varav
