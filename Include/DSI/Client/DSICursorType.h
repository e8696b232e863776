// The cursor types a result may be asked for; forward-only is the only one the base results
// accept.
#ifndef VARAV_DSI_CLIENT_DSICURSORTYPE_H
#define VARAV_DSI_CLIENT_DSICURSORTYPE_H

namespace Varav
{
namespace DSI
{

// int underneath: every int is a value of the type, so a caller may pass one the receivers do
// not know (they refuse it) without leaving the type's range.
enum DSICursorType : int
{
    DSI_FORWARD_ONLY = 0
};

} // namespace DSI
} // namespace Varav

#endif
