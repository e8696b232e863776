// The cancel of one statement's work as the requests made for it see it: set by a cancel from
// any thread, cleared as the statement's next call begins. It outlives every single request, so
// a cancel that arrives between two requests of a call stops the next one before it is sent;
// the transport reads it for that statement's requests alone. Empty for the connection's own
// requests (connect, synchronisation, closing statements and the connection).
#ifndef VARAV_VIDOVEV_POCANCELFLAG_H
#define VARAV_VIDOVEV_POCANCELFLAG_H

#include <atomic>
#include <memory>

namespace Varav
{
namespace Vidovev
{

typedef std::shared_ptr<const std::atomic<bool>> POCancelFlag;

} // namespace Vidovev
} // namespace Varav

#endif
