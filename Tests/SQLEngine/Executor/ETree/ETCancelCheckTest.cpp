// The cancel flag as nodes poll it: set from another thread, seen as HY008 "OperationCanceled".
#include "AETree/AEAlgebraTestSupport.h"

#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/Executor/ETree/ETCancelCheck.h"

#include <gtest/gtest.h>

#include <thread>

namespace Varav
{
namespace Tests
{
namespace
{

using namespace SQLEngine;
using AEAlgebraTest::CatchAlgebraError;

TEST(ETCancelCheckTest, ASetFlagThrowsOperationCanceledWithHY008)
{
    DSIExtExecutorContext context(Support::SharedPtr<DSIExtDataEngineContext>(), nullptr);
    // A reference to the context's own flag and not a copy, so the change made by the thread below
    // is seen through it.
    std::atomic<bool>& flag = context.IsCanceled();
    EXPECT_NO_THROW(ETCancelCheck::Check(flag));
    // A null pointer means there is no flag to poll, and the check passes.
    EXPECT_NO_THROW(ETCancelCheck::Check(static_cast<const std::atomic<bool>*>(nullptr)));
    std::thread canceler([&] { context.SetIsCanceled(true); });
    // Joining first makes the outcome certain: the flag is set before the next check runs.
    canceler.join();
    const AEAlgebraTest::CaughtAlgebraError caught = CatchAlgebraError([&] { ETCancelCheck::Check(flag); });
    EXPECT_EQ("OperationCanceled", caught.m_key);
    EXPECT_EQ("HY008", caught.m_sqlState);
    EXPECT_EQ("OperationCanceled", CatchAlgebraError([&] { ETCancelCheck::Check(&flag); }).m_key);
    // The check keeps no memory of the cancellation; once the flag is cleared, polling passes
    // again.
    context.SetIsCanceled(false);
    EXPECT_NO_THROW(ETCancelCheck::Check(flag));
}

} // namespace
} // namespace Tests
} // namespace Varav
