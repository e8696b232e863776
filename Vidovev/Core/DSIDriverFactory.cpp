// Stands in for the Vidovev data-store driver until it exists: the start of the shared
// services is refused, so every environment allocation fails cleanly instead of running
// without a driver.
#include "DSI/DSIDriverFactory.h"

#include "DSI/DSIException.h"

namespace Varav
{
namespace DSI
{

IDriver* DSIDriverFactory(uint32_t& out_instanceID)
{
    out_instanceID = 0;
    throw DSIException(L"FuncNotSupported", -1, -1);
}

} // namespace DSI
} // namespace Varav
