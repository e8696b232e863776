// The Vidovev driver's environment: makes the driver's connections.
#ifndef VARAV_VIDOVEV_CORE_POENVIRONMENT_H
#define VARAV_VIDOVEV_CORE_POENVIRONMENT_H

#include "DSI/DSIEnvironment.h"
#include "DSI/IConnection.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace Vidovev
{

class POEnvironment : public DSI::DSIEnvironment
{
public:
    explicit POEnvironment(DSI::IDriver* in_driver);

    virtual ~POEnvironment();

    Support::AutoPtr<DSI::IConnection> CreateConnection() override;

    using DSI::DSIEnvironment::CreateConnection;
};

} // namespace Vidovev
} // namespace Varav

#endif
