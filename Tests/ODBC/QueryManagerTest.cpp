#include "ODBC/CatalogQueryManager.h"

#include "DSI/Client/DSISimpleRowCountResult.h"
#include "ODBC/ODBCInternalException.h"

#include <gtest/gtest.h>

using namespace Varav;
using namespace Varav::ODBC;
using Varav::Support::AutoPtr;

namespace
{

// The statement-text manager runs through the direct-load cases; the catalog one stands alone.
TEST(QueryManagerTest, CatalogResultHasNothingToExecute)
{
    AutoPtr<DSI::IResult> result(new DSI::DSISimpleRowCountResult(3));
    DSI::IResult* const kept = result.Get();
    CatalogQueryManager manager(std::move(result));
    EXPECT_EQ(kept, manager.GetCurrentResult());
    EXPECT_FALSE(manager.MoveToNextResult());
    EXPECT_EQ(kept, manager.GetCurrentResult());
    EXPECT_EQ(0, manager.GetNumParams());
    EXPECT_THROW(manager.GetQueryExecutor(), ODBCInternalException);
    // A cancel leaves the result as it was.
    manager.CancelOperation();
    EXPECT_EQ(kept, manager.GetCurrentResult());
}

} // namespace
