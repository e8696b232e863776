// The cursor types a result may be asked for; forward-only is the only one the base results
// accept.
#ifndef VARAV_DSI_CLIENT_DSICURSORTYPE_H
#define VARAV_DSI_CLIENT_DSICURSORTYPE_H

namespace Varav
{
namespace DSI
{

enum DSICursorType
{
    DSI_FORWARD_ONLY = 0
};

} // namespace DSI
} // namespace Varav

#endif
