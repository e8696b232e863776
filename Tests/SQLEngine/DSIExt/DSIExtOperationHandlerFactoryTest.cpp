// The defaults a data engine starts from: no handler of any kind, and every condition and
// relational expression accepted for pass-down.
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/DSIExt/DSIExtOperationHandlerFactory.h"
#include "SQLEngine/DSIExt/DSIExtPassdownInformation.h"
#include "SQLEngine/DSIExt/IAggregationHandler.h"
#include "SQLEngine/DSIExt/IBooleanExprHandler.h"
#include "SQLEngine/DSIExt/IDistinctHandler.h"
#include "SQLEngine/DSIExt/IProjectionHandler.h"
#include "SQLEngine/DSIExt/ISortHandler.h"
#include "SQLEngine/DSIExt/ITopHandler.h"
#include "SQLEngine/DSIExt/IUnionHandler.h"

#include <gtest/gtest.h>

namespace Varav
{
namespace Tests
{
namespace
{

using SQLEngine::DSIExtResultSet;
using Support::SharedPtr;

// A null handler is how the factory declines an operation, so a data engine that overrides nothing
// gets null from each of these calls.
TEST(DSIExtOperationHandlerFactoryTest, TheDefaultFactoryTakesNoOperation)
{
    SQLEngine::DSIExtOperationHandlerFactory factory;
    // An empty pointer is enough as operand, since the default methods decline without needing a
    // result set.
    const SharedPtr<DSIExtResultSet> none;
    EXPECT_TRUE(factory.CreateAggregationHandler(none).IsNull());
    EXPECT_TRUE(factory.CreateFilterHandler(none).IsNull());
    EXPECT_TRUE(factory.CreateJoinHandler(none, none, SQLEngine::AE_LEFT_OUTER_JOIN).IsNull());
    EXPECT_TRUE(factory.CreateUnionHandler().IsNull());
    EXPECT_TRUE(factory.CreateProjectionHandler(none).IsNull());
    EXPECT_TRUE(factory.CreateDistinctHandler().IsNull());
    EXPECT_TRUE(factory.CreateTopHandler(none).IsNull());
    EXPECT_TRUE(factory.CreateSortHandler(none).IsNull());
}

// The factory only stores the count: it starts at 0, and a later call replaces the earlier value.
TEST(DSIExtOperationHandlerFactoryTest, TheParameterSetCountIsKeptForTheDataEngine)
{
    SQLEngine::DSIExtOperationHandlerFactory factory;
    EXPECT_EQ(0u, factory.GetParameterSetCount());
    factory.SetParameterSetCount(3);
    EXPECT_EQ(3u, factory.GetParameterSetCount());
    // The largest 32-bit value must come back unchanged, which shows that the count is neither
    // clamped nor narrowed.
    factory.SetParameterSetCount(UINT32_MAX);
    EXPECT_EQ(UINT32_MAX, factory.GetParameterSetCount());
}

// Both overloads are asked, one with a real condition and one with a null relational expression.
TEST(DSIExtOperationHandlerFactoryTest, ThePassdownInformationAcceptsEverything)
{
    SQLEngine::DSIExtPassdownInformation information;
    SQLEngine::AEBooleanTrue condition;
    EXPECT_TRUE(information.CanHandlePassdown(&condition));
    // The cast selects the relational overload, as a bare nullptr carries no expression type. The
    // answer must be true even without an expression to look at.
    EXPECT_TRUE(information.CanHandlePassdown(static_cast<SQLEngine::AERelationalExpr*>(nullptr)));
}

} // namespace
} // namespace Tests
} // namespace Varav
