// A thread that the driver stops at its step points. The driver looks, when it starts, for the
// program's key "Varav_stepKey" (this harness publishes it); a thread whose value for the key is
// a step channel sends the name of each step point it passes and waits there for an answer. A
// test forces an interleaving of calls on several threads with it, without waiting for time to
// pass: it learns that a call has reached a point and lets it go on when the other threads are
// where it wants them.
#ifndef VARAV_TESTS_DIRECTLOAD_HELDTHREAD_H
#define VARAV_TESTS_DIRECTLOAD_HELDTHREAD_H

#include <functional>
#include <string>
#include <thread>

namespace VaravDirectLoad
{

class HeldThread
{
public:
    // Runs in_run on a thread of its own, stopped at every step point of the driver it passes.
    // With in_onStep the thread goes on after in_onStep has seen the step (called on a thread of
    // the harness); without it the test takes the steps with AwaitStep and Release.
    explicit HeldThread(std::function<void()> in_run,
                        std::function<void(const std::string&)> in_onStep = nullptr);

    // Lets the thread go on from any step point (its steps are no longer held) and joins it.
    ~HeldThread();

    HeldThread(const HeldThread&) = delete;
    HeldThread& operator=(const HeldThread&) = delete;

    // The name of the next step point the thread has reached, where it waits; empty once the
    // thread's function has returned without reaching another one.
    std::string AwaitStep();

    // Lets the thread through the step points before the one named and returns once it waits
    // at that one; false when its function returned first.
    bool HoldAt(const std::string& in_step);

    // Lets the thread go on from the step point it waits at.
    void Release();

    // Lets the thread through every later step point (the one it waits at, if any, once
    // Released) and waits until its function has returned.
    void Finish();

    // Waits until the thread's function has returned: with in_onStep, or once it needs no more
    // Release.
    void Join();

private:
    // The harness's end of the channel, and the record that the driver reads as the thread's
    // channel (laid out as the driver's step channel record: the socket, then the prefix).
    int m_harnessEnd = -1;
    struct Record;
    Record* m_record = nullptr;
    std::thread m_servant;
    std::thread m_thread;
};

} // namespace VaravDirectLoad

#endif
