// A result that hands out bookmarks of its rows and returns to them.
#ifndef VARAV_DSI_IBOOKMARKABLE_H
#define VARAV_DSI_IBOOKMARKABLE_H

#include <cstdint>

namespace Varav
{
namespace DSI
{

class IBookmarkable
{
public:
    virtual ~IBookmarkable() {}

    virtual uint32_t GetBookmarkSize() = 0;
    // Writes GetBookmarkSize() bytes.
    virtual void GetBookmark(uint8_t* out_bookmark) = 0;
    virtual bool GotoBookmark(const uint8_t* in_bookmark) = 0;
};

} // namespace DSI
} // namespace Varav

#endif
