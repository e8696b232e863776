// The length of a catalog name column, from the connection property that limits it.
#ifndef VARAV_DSI_CLIENT_DSIMAXLENGTH_H
#define VARAV_DSI_CLIENT_DSIMAXLENGTH_H

#include "DSI/DSIConnPropertyKey.h"

#include <cstdint>

namespace Varav
{
namespace DSI
{

class IStatement;

// The statement's connection's property read as unsigned 16-bit, or 1024 when it is 0 (no
// limit); a failure of GetProperty passes through.
uint16_t GetMaxLength(IStatement* in_statement, DSIConnPropertyKey in_key);

} // namespace DSI
} // namespace Varav

#endif
