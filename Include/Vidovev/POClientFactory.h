// Picks the Avatica protocol of a connection and returns its connected client.
#ifndef VARAV_VIDOVEV_POCLIENTFACTORY_H
#define VARAV_VIDOVEV_POCLIENTFACTORY_H

#include "Vidovev/Core/VidovevSettings.h"

namespace Varav
{
namespace Support
{
class ILogger;
} // namespace Support

namespace Vidovev
{

class IPOClient;

class POClientFactory
{
public:
    POClientFactory(VidovevSettings& in_settings, Support::ILogger& in_log);

    virtual ~POClientFactory();

    // A new connected client (caller owns), wrapped with its connection-sync thread. Only the
    // protocol-buffer client exists so far: its failure is the one reported.
    IPOClient* CreateClient();

private:
    VidovevSettings& m_settings;
    Support::ILogger& m_log;
};

} // namespace Vidovev
} // namespace Varav

#endif
