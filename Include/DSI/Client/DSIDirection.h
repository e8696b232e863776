// The cursor movements a result is asked for.
#ifndef VARAV_DSI_CLIENT_DSIDIRECTION_H
#define VARAV_DSI_CLIENT_DSIDIRECTION_H

namespace Varav
{
namespace DSI
{

enum DSIDirection
{
    DSI_DIR_FIRST = 0,
    DSI_DIR_LAST = 1,
    DSI_DIR_NEXT = 2,
    DSI_DIR_PRIOR = 3,
    // The offset is a 0-based row number.
    DSI_DIR_ABSOLUTE = 4,
    DSI_DIR_BOOKMARK = 5,
    // The offset is a signed distance.
    DSI_DIR_RELATIVE = 6
};

} // namespace DSI
} // namespace Varav

#endif
