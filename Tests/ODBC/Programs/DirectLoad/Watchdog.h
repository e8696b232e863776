// Ends the process when the test it guards makes no progress within a limit: a call that waits
// for ever (threads that wait on each other) ends the program instead of hanging the suite.
#ifndef VARAV_TESTS_DIRECTLOAD_WATCHDOG_H
#define VARAV_TESTS_DIRECTLOAD_WATCHDOG_H

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace VaravDirectLoad
{

class Watchdog
{
public:
    // Aborts when in_limit passes without a step marked by Progress() or the watchdog's end.
    Watchdog(const char* in_name, std::chrono::seconds in_limit)
        : m_thread(
              [this, in_name, in_limit]
              {
                  std::unique_lock<std::mutex> lock(m_lock);
                  for (int seen = -1; !m_isDone; seen = m_steps)
                  {
                      if (!m_wake.wait_for(lock, in_limit, [&] { return m_isDone || (seen != m_steps); }))
                      {
                          std::fprintf(stderr, "%s: no progress in %lld s\n", in_name,
                                       static_cast<long long>(in_limit.count()));
                          std::fflush(stderr);
                          std::abort();
                      }
                  }
              })
    {
    }

    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_isDone = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    void Progress()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            ++m_steps;
        }
        m_wake.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_isDone = false;
    int m_steps = 0;
    // Last: it starts once the members it reads are there.
    std::thread m_thread;
};

} // namespace VaravDirectLoad

#endif
