// Creates the process-wide services of the driver once, in a fixed order, and destroys them
// together. The start is counted: only the first Initialize does the work and only the
// matching last Uninitialize undoes it. A start that throws is undone completely and not
// counted, except for StartupInitException: an encoding setting it could not use was replaced
// by its default, the start is complete and counted, and the exception names the setting.
#ifndef VARAV_DSI_SHAREDSINGLETONMANAGER_H
#define VARAV_DSI_SHAREDSINGLETONMANAGER_H

#include "Support/AutoPtr.h"

#include <cstdint>

namespace Varav
{
namespace Support
{
class CriticalSection;
class StartupInitException;
}

namespace DSI
{

class SharedSingletonManager
{
public:
    // In server mode the server's settings section is read and no driver manager is sought.
    static void Initialize(bool in_isServer);

    static void Uninitialize();

    // Serialises the start and the count; made when the library is loaded and kept for the
    // life of the process, so that a start after a complete shut-down still finds it.
    static Support::CriticalSection* s_lock;
    static int32_t s_initCount;
    static bool s_isServer;

private:
    static void StartServices(bool in_isServer, Support::AutoPtr<Support::StartupInitException>& out_warning);
    static void RollBackServices();
};

} // namespace DSI
} // namespace Varav

#endif
