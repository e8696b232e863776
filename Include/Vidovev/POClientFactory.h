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

    // A new connected client (caller owns): protocol buffers, then JSON, then the JSON of
    // Calcite 1.3 servers; the first two wrapped with their connection-sync thread. A refused
    // login ends the attempts at once with 28000; when every attempt fails, the error of the
    // first one whose server answered in its protocol is raised.
    IPOClient* CreateClient();

private:
    VidovevSettings& m_settings;
    Support::ILogger& m_log;
};

} // namespace Vidovev
} // namespace Varav

#endif
