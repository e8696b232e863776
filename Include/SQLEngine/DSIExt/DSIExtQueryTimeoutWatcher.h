// Ends a statement that runs past its time-out: once the deadline passes it marks the execution
// as timed out and sets the execution's cancel flag, which every long-running step polls. The
// places that report a cancel then report the time-out (HYT00) instead.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTQUERYTIMEOUTWATCHER_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTQUERYTIMEOUTWATCHER_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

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

    // Stops watching; a deadline that passed already stays in effect.
    void Stop();

    DSIExtQueryTimeoutWatcher(const DSIExtQueryTimeoutWatcher&) = delete;
    DSIExtQueryTimeoutWatcher& operator=(const DSIExtQueryTimeoutWatcher&) = delete;

private:
    void Watch(std::chrono::steady_clock::time_point in_deadline);

    DSIExtExecutorContext* m_context;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_isStopping;
    std::thread m_thread;
};

} // namespace SQLEngine
} // namespace Varav

#endif
