// The one thread of the process that ends statements past their time-out. Arming and disarming
// a deadline take a mutex and never wait for the thread: arming wakes it only when the new
// deadline comes before the one it sleeps until, disarming never does, and a deadline the thread
// wakes for that was disarmed meanwhile costs it one look at the armed list. The thread runs
// while some watcher holds the timer and is joined when the last one lets go, so that no thread
// outlives the statements (disconnect), and at the latest when the driver is unloaded.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTQUERYTIMER_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTQUERYTIMER_H

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Varav
{
namespace SQLEngine
{

class DSIExtExecutorContext;

class DSIExtQueryTimer
{
public:
    typedef std::chrono::steady_clock Clock;

    // One deadline of one execution, owned by its watcher; the timer links it into its armed
    // list while it is armed, and reads and writes it only under its lock.
    struct Deadline
    {
        // Not owned; marked timed out (and so canceled) when the deadline passes.
        DSIExtExecutorContext* m_context = nullptr;
        Clock::time_point m_at;
        Deadline* m_previous = nullptr;
        Deadline* m_next = nullptr;
        bool m_isArmed = false;
    };

    // The process's timer, with its thread running; each Acquire is matched by one Release.
    static DSIExtQueryTimer* Acquire();

    // Lets go of the timer; the last holder stops and joins the thread. Every deadline of the
    // holder must be disarmed first.
    static void Release(DSIExtQueryTimer* in_timer);

    // How many timer threads the process has started so far.
    static uint64_t GetThreadsStarted();

    // Arms io_deadline for in_at, replacing an armed time of it.
    void Arm(Deadline& io_deadline, Clock::time_point in_at);

    // Disarms io_deadline; once this returns its context is never marked for this arming (a
    // mark made before stays).
    void Disarm(Deadline& io_deadline);

    DSIExtQueryTimer(const DSIExtQueryTimer&) = delete;
    DSIExtQueryTimer& operator=(const DSIExtQueryTimer&) = delete;

private:
    friend class DSIExtQueryTimerStopper;

    DSIExtQueryTimer();
    ~DSIExtQueryTimer();

    // Ends the thread and waits for it; deadlines armed later never pass.
    void StopThread();
    void Run();
    void Unlink(Deadline& io_deadline);

    std::mutex m_lock;
    std::condition_variable m_wake;
    // The armed deadlines, in no order: an execution arms and disarms one each, the thread
    // looks at them all only when it wakes.
    Deadline* m_armed;
    // What the thread sleeps until (max: until woken); an earlier arming wakes it.
    Clock::time_point m_wakeAt;
    bool m_isStopping;
    std::thread m_thread;
};

} // namespace SQLEngine
} // namespace Varav

#endif
