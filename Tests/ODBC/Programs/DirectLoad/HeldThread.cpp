#include "HeldThread.h"

#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

// The key the driver looks up in the program when it starts: each thread's value for it is the
// thread's step channel, or null.
extern "C" __attribute__((visibility("default"))) pthread_key_t Varav_stepKey;
pthread_key_t Varav_stepKey;

namespace VaravDirectLoad
{
namespace
{

// Made while the program starts, before any test loads the driver.
const int g_heldThreadKeyMade = pthread_key_create(&Varav_stepKey, nullptr);

} // namespace

// As the driver lays out a step channel: its socket, then the text that begins every message.
struct HeldThread::Record
{
    int socket;
    char prefix[4];
};

HeldThread::HeldThread(std::function<void()> in_run, std::function<void(const std::string&)> in_onStep)
{
    if (0 != g_heldThreadKeyMade)
    {
        throw std::runtime_error("no key for the driver's steps");
    }
    int ends[2] = {-1, -1};
    if (0 != ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends))
    {
        throw std::runtime_error("no socket pair for a held thread");
    }
    m_harnessEnd = ends[0];
    m_record = new Record{ends[1], {'@', 't', ':', '\0'}};
    if (in_onStep)
    {
        m_servant = std::thread(
            [this, in_onStep]
            {
                for (std::string step = AwaitStep(); !step.empty(); step = AwaitStep())
                {
                    in_onStep(step);
                    Release();
                }
            });
    }
    m_thread = std::thread(
        [this, run = std::move(in_run)]
        {
            ::pthread_setspecific(Varav_stepKey, m_record);
            run();
            ::pthread_setspecific(Varav_stepKey, nullptr);
            // No more steps: the harness waiting for one learns it. The driver closes the socket
            // itself (-1) when the harness went away first.
            if (-1 != m_record->socket)
            {
                ::shutdown(m_record->socket, SHUT_WR);
            }
        });
}

HeldThread::~HeldThread()
{
    // A step held now fails to get its answer: the driver then stops sending steps on the
    // thread, and the call goes on.
    ::shutdown(m_harnessEnd, SHUT_RDWR);
    Join();
    if (m_servant.joinable())
    {
        m_servant.join();
    }
    ::close(m_harnessEnd);
    if (-1 != m_record->socket)
    {
        ::close(m_record->socket);
    }
    delete m_record;
}

std::string HeldThread::AwaitStep()
{
    std::string message;
    for (;;)
    {
        char c = 0;
        const ssize_t got = ::recv(m_harnessEnd, &c, 1, 0);
        if ((-1 == got) && (EINTR == errno))
        {
            continue;
        }
        if (1 != got)
        {
            return std::string();
        }
        if ('\0' == c)
        {
            break;
        }
        message.push_back(c);
    }
    // "@t:" and the step's name.
    const std::string::size_type colon = message.find(':');
    return (std::string::npos == colon) ? message : message.substr(colon + 1);
}

bool HeldThread::HoldAt(const std::string& in_step)
{
    for (std::string step = AwaitStep(); !step.empty(); step = AwaitStep())
    {
        if (in_step == step)
        {
            return true;
        }
        Release();
    }
    return false;
}

void HeldThread::Release()
{
    const char answer = 0;
    while ((-1 == ::send(m_harnessEnd, &answer, 1, MSG_NOSIGNAL)) && (EINTR == errno))
    {
    }
}

void HeldThread::Finish()
{
    for (std::string step = AwaitStep(); !step.empty(); step = AwaitStep())
    {
        Release();
    }
    Join();
}

void HeldThread::Join()
{
    if (m_thread.joinable())
    {
        m_thread.join();
    }
}

} // namespace VaravDirectLoad
