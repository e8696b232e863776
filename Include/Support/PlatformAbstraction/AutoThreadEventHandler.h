// Tells the thread event handler of a pool that one of its workers starts (on construction)
// and is about to end (on destruction); it lives on each worker's stack.
#ifndef VARAV_SUPPORT_PLATFORMABSTRACTION_AUTOTHREADEVENTHANDLER_H
#define VARAV_SUPPORT_PLATFORMABSTRACTION_AUTOTHREADEVENTHANDLER_H

#include "Support/PlatformAbstraction/ThreadEventID.h"

namespace Varav
{
namespace Support
{

class ThreadPool;

class AutoThreadEventHandler
{
public:
    // Uses the handler of the process's pool.
    AutoThreadEventHandler();

    // Uses the handler of the given pool, the one whose worker this is.
    explicit AutoThreadEventHandler(const ThreadPool& in_pool);

    ~AutoThreadEventHandler();

    AutoThreadEventHandler(const AutoThreadEventHandler&) = delete;
    AutoThreadEventHandler& operator=(const AutoThreadEventHandler&) = delete;

private:
    void Begin();

    // Kept from the start so that the end event reaches the same handler.
    ThreadEventHandler m_handler;
};

} // namespace Support
} // namespace Varav

#endif
