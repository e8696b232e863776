// The events a pool worker reports to the data-store driver's thread event handler, and the
// handler's type; a driver uses them to set up and tear down per-thread state of its own.
#ifndef VARAV_SUPPORT_PLATFORMABSTRACTION_THREADEVENTID_H
#define VARAV_SUPPORT_PLATFORMABSTRACTION_THREADEVENTID_H

namespace Varav
{
namespace Support
{

enum ThreadEventID
{
    THREAD_START = 0, // a pool worker has started
    THREAD_END = 1    // a pool worker is about to end
};

// The pool always passes a null data pointer.
typedef void (*ThreadEventHandler)(ThreadEventID in_eventId, void* in_data);

} // namespace Support
} // namespace Varav

#endif
