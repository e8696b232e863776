// Keys of an environment's property map.
#ifndef VARAV_DSI_DSIENVPROPERTYKEY_H
#define VARAV_DSI_DSIENVPROPERTYKEY_H

#include <cstdint>

namespace Varav
{
namespace DSI
{

enum DSIEnvPropertyKey : int32_t
{
    DSI_ENV_OUTPUT_NTS = 1,
    DSI_ENV_MAX_DRIVER_CONNECTIONS = 2,
    DSI_ENV_ODBC_VERSION = 3,
    // The client API kind (32-bit): 0 ODBC, 3 OLE DB; set by whoever creates the environment.
    DSI_ENV_CLIENT_API = 4,
    DSI_ENV_APPLICATION_KEY = 5,
    DSI_ENV_PRIVATE_DRIVER_LOCATION = 6
};

} // namespace DSI
} // namespace Varav

#endif
