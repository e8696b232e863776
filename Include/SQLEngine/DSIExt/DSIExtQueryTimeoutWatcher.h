// Ends a statement that runs past its time-out: once the deadline passes it marks the execution
// as timed out and sets the execution's cancel flag, which every long-running step polls. The
// places that report a cancel then report the time-out (HYT00) instead. The deadlines of every
// statement are watched by the process's one timer thread (DSIExtQueryTimer): starting and
// stopping a watch neither starts nor joins a thread.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTQUERYTIMEOUTWATCHER_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTQUERYTIMEOUTWATCHER_H

#include "SQLEngine/DSIExt/DSIExtQueryTimer.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class DSIExtExecutorContext;

class DSIExtQueryTimeoutWatcher
{
public:
    // The context is not owned and must outlive the watcher.
    explicit DSIExtQueryTimeoutWatcher(DSIExtExecutorContext* in_context);

    // Stops watching.
    ~DSIExtQueryTimeoutWatcher();

    // Watches a deadline of in_milliseconds from now (0: none), replacing an earlier one.
    void Start(uint64_t in_milliseconds);

    // Stops watching; a deadline that passed already stays in effect, and none passes after.
    void Stop();

    DSIExtQueryTimeoutWatcher(const DSIExtQueryTimeoutWatcher&) = delete;
    DSIExtQueryTimeoutWatcher& operator=(const DSIExtQueryTimeoutWatcher&) = delete;

private:
    // Held from the first deadline on: a statement without a time-out costs no thread.
    DSIExtQueryTimer* m_timer;
    DSIExtQueryTimer::Deadline m_deadline;
};

} // namespace SQLEngine
} // namespace Varav

#endif
