// The Vidovev data-store driver: opens the driver log, registers the driver's message
// components and sets the driver properties that the ODBC layer reads.
#ifndef VARAV_VIDOVEV_CORE_PODRIVER_H
#define VARAV_VIDOVEV_CORE_PODRIVER_H

#include "DSI/DSIDriver.h"
#include "DSI/IEnvironment.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace Vidovev
{

class PODriver : public DSI::DSIDriver
{
public:
    PODriver();

    virtual ~PODriver();

    // A new POEnvironment on this driver; the caller owns it.
    Support::AutoPtr<DSI::IEnvironment> CreateEnvironment() override;

    Support::ILogger* GetDriverLog() override;

private:
    void SetDriverPropertyValues();

    Support::ILogger* m_driverLog;
};

} // namespace Vidovev
} // namespace Varav

#endif
