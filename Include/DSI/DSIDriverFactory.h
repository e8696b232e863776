// The entry through which the start of the shared services makes the concrete data-store
// driver. The concrete driver's library supplies the definition.
#ifndef VARAV_DSI_DSIDRIVERFACTORY_H
#define VARAV_DSI_DSIDRIVERFACTORY_H

#include <cstdint>

namespace Varav
{
namespace DSI
{

class IDriver;

// Sets the product information, stores the process identifier in out_instanceID and returns a
// new driver that the caller owns; may throw.
IDriver* DSIDriverFactory(uint32_t& out_instanceID);

} // namespace DSI
} // namespace Varav

#endif
