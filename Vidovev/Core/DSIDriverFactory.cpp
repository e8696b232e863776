#include "DSI/DSIDriverFactory.h"

#include "DriverSupport/DSProductHelper.h"
#include "Vidovev/Core/PODriver.h"

#include <unistd.h>

namespace Varav
{
namespace DSI
{

IDriver* DSIDriverFactory(uint32_t& out_instanceID)
{
    out_instanceID = static_cast<uint32_t>(getpid());
    DriverSupport::DSProductHelper::SetProductInfo(
        Support::varav_wstring("Varav Vidovev ODBC Driver"), Support::varav_wstring("1.0.0.1000"),
        "Varav Vidovev ODBC Driver", L"VIDOVEVODBCINI", L".Vidovevodbc.ini");
    return new Vidovev::PODriver();
}

} // namespace DSI
} // namespace Varav
