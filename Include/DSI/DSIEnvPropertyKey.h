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
    DSI_ENV_APPLICATION_KEY = 5,
    DSI_ENV_PRIVATE_DRIVER_LOCATION = 6
};

} // namespace DSI
} // namespace Varav

#endif
