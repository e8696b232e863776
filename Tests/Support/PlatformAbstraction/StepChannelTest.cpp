/*
 * Runs the step channel against a small listener inside the same process. A test starts the
 * listener's thread, puts its port into the STEP variable, creates a record, sends steps through
 * it and compares the raw bytes that arrived. A record whose socket has become -1 is a closed
 * channel. The order at the end matters: step_destroy ends the connection so that the serving
 * thread can finish, Join waits for it, and only then is m_received read, because the thread
 * appends to it without a lock.
 */
#include "Support/PlatformAbstraction/StepChannel.h"
#include "Support/PlatformAbstraction/SocketUtils.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <thread>
#include <vector>

using namespace Shared;

namespace
{

// A harness's step listener on an ephemeral loopback port: it accepts one connection, reads
// zero-terminated messages and answers each with the configured byte, or closes the
// connection instead of answering once the configured number of messages has arrived.
class StepListener
{
public:
    StepListener()
    {
        m_socket = sock_bind(nullptr, 0);
        // ASSERT macros cannot be used in a constructor, so a failed bind just leaves the socket
        // at -1 for the test to find through IsOpen.
        if (-1 != m_socket)
        {
            sock_addr(m_socket, nullptr, &m_port, nullptr, 0);
        }
    }

    ~StepListener()
    {
        // The thread uses the socket and m_received, so it must end before they go; destroying a
        // thread that is still joinable would also terminate the process.
        Join();
        sock_close(m_socket);
    }

    // Returns at once. A client may connect before the thread reaches sock_accept, because the
    // socket has been listening since construction.
    void Start(char in_answer, size_t in_answeredMessages)
    {
        m_thread = std::thread([this, in_answer, in_answeredMessages]() { Serve(in_answer, in_answeredMessages); });
    }

    void Join()
    {
        // False before Start and after a first join, so a test can call Join itself and leave the
        // destructor's call with nothing to do.
        if (m_thread.joinable())
        {
            m_thread.join();
        }
    }

    unsigned short Port() const { return m_port; }
    bool IsOpen() const { return -1 != m_socket; }

    // The raw bytes received, messages separated by their zero bytes.
    std::string m_received;

private:
    // Reads byte by byte and acts at each zero byte. With in_answeredMessages 3, three messages
    // are answered and a fourth would close the connection; with 0, the very first message does.
    void Serve(char in_answer, size_t in_answeredMessages)
    {
        int peer = sock_accept(m_socket);
        if (-1 == peer)
        {
            return;
        }
        size_t answered = 0;
        char byte;
        while (1 == sock_recv(peer, &byte, 1))
        {
            m_received.push_back(byte);
            if ('\0' != byte)
            {
                continue;
            }
            // Checked after the zero byte has been stored, so the message that goes unanswered
            // still appears whole in m_received.
            if (answered == in_answeredMessages)
            {
                break;
            }
            ++answered;
            if (1 != sock_send(peer, &in_answer, 1))
            {
                break;
            }
        }
        sock_close(peer);
    }

    int m_socket = -1;
    unsigned short m_port = 0;
    std::thread m_thread;
};

// Sets "STEP" for one test and restores what was there.
class StepEnvironment
{
public:
    explicit StepEnvironment(const std::string& in_value)
    {
        const char* old = getenv("STEP");
        m_hadValue = (nullptr != old);
        if (m_hadValue)
        {
            // Copied before setenv runs, since changing the variable can invalidate the pointer
            // getenv returned.
            m_oldValue = old;
        }
        setenv("STEP", in_value.c_str(), 1);
    }

    ~StepEnvironment()
    {
        if (m_hadValue)
        {
            setenv("STEP", m_oldValue.c_str(), 1);
        }
        else
        {
            // A variable that was absent is removed again rather than left empty, so later tests
            // see the original state.
            unsetenv("STEP");
        }
    }

private:
    bool m_hadValue;
    std::string m_oldValue;
};

std::string Message(const char* in_text)
{
    // Appends a char, not a string literal: adding "\0" as a literal would append nothing.
    return std::string(in_text) + '\0';
}

} // namespace

TEST(StepChannelTest, NullOrClosedRecordSendsNothing)
{
    step_at(nullptr, "anything");
    step_send(nullptr, "anything");
    step_destroy(nullptr);

    // Built by hand to look like a record whose channel has already closed.
    step_record closed;
    closed.socket = -1;
    closed.prefix[0] = '\0';
    step_at(&closed, "anything");
    EXPECT_EQ(-1, closed.socket);
}

TEST(StepChannelTest, AcknowledgedStepsKeepTheChannelOpen)
{
    StepListener listener;
    ASSERT_TRUE(listener.IsOpen());
    listener.Start('\0', 3);
    // STEP names the channel T0, but the name passed to step_create wins, so the prefix becomes
    // "@T1:".
    StepEnvironment env("T0:127.0.0.1:" + std::to_string(listener.Port()));

    step_record* record = step_create("T1");
    ASSERT_NE(nullptr, record);
    EXPECT_STREQ("@T1:", record->prefix);
    step_at(record, "SetCancelable_SQLExecute");
    step_at(record, "GetConnectionLock_SQLPrepare");
    EXPECT_NE(-1, record->socket);
    // step_send passes the text on without the prefix that step_at puts in front; it still waits
    // for an answer, the third of the three allowed.
    step_send(record, "raw");
    EXPECT_NE(-1, record->socket);
    step_destroy(record);
    listener.Join();

    EXPECT_EQ(Message("@T1:SetCancelable_SQLExecute") + Message("@T1:GetConnectionLock_SQLPrepare") +
                  Message("raw"),
              listener.m_received);
}

// How the listener misbehaves: the byte it answers with and how many messages it answers before
// closing.
struct FailureCase
{
    const char* name;
    char answer;
    size_t answeredMessages;
};

// In the first case the answer is not the zero byte, so the channel closes after one message and
// the limit of 5 is never reached. In the second the limit of 0 ends the connection at the first
// message.
const FailureCase kFailureCases[] = {
    {"wrong acknowledgement byte", 'x', 5},
    {"listener closes instead of answering", '\0', 0},
};

TEST(StepChannelTest, UnacknowledgedStepClosesTheChannelForGood)
{
    for (const FailureCase& c : kFailureCases)
    {
        SCOPED_TRACE(c.name);
        StepListener listener;
        ASSERT_TRUE(listener.IsOpen());
        listener.Start(c.answer, c.answeredMessages);
        StepEnvironment env("T2:localhost:" + std::to_string(listener.Port()));

        step_record* record = step_create(nullptr);
        ASSERT_NE(nullptr, record);
        EXPECT_STREQ("@T2:", record->prefix);
        step_at(record, "first");
        EXPECT_EQ(-1, record->socket);
        // A closed channel must neither reconnect nor send, so the listener ends up with the first
        // step only.
        step_at(record, "dropped");
        EXPECT_EQ(-1, record->socket);
        step_destroy(record);
        listener.Join();
        EXPECT_EQ(Message("@T2:first"), listener.m_received);
    }
}

TEST(StepChannelTest, OverlongStepIsCutNotOverrun)
{
    StepListener listener;
    ASSERT_TRUE(listener.IsOpen());
    listener.Start('\0', 1);
    // The host between the two colons is empty, which selects loopback.
    StepEnvironment env("T3::" + std::to_string(listener.Port()));

    step_record* record = step_create(nullptr);
    ASSERT_NE(nullptr, record);
    // Longer than the channel sends in one step. The cut message must keep its prefix and its
    // closing zero byte; without that zero the listener would never answer and the channel could
    // not stay open.
    std::string text(5000, 'a');
    step_at(record, text.c_str());
    EXPECT_NE(-1, record->socket);
    step_destroy(record);
    listener.Join();
    ASSERT_FALSE(listener.m_received.empty());
    EXPECT_LT(listener.m_received.size(), text.size());
    EXPECT_EQ(0, listener.m_received.compare(0, 5, "@T3:a"));
    EXPECT_EQ('\0', listener.m_received.back());
}

TEST(StepChannelTest, NameAloneConnectsToTheDefaultLoopbackPort)
{
    // The port is fixed because it is the default under test, so another program may hold it.
    // Nobody accepts here: the kernel completes the connection, and step_create sends nothing that
    // needs an answer.
    int listener = sock_bind("127.0.0.1", 5305);
    if (-1 == listener)
    {
        GTEST_SKIP() << "port 5305 is in use";
    }
    StepEnvironment env("abc");
    step_record* record = step_create(nullptr);
    ASSERT_NE(nullptr, record);
    EXPECT_STREQ("@abc:", record->prefix);
    char address[INET6_ADDRSTRLEN];
    unsigned short port = 0;
    ASSERT_EQ(0, sock_peer(record->socket, address, &port, nullptr, 0));
    EXPECT_STREQ("127.0.0.1", address);
    EXPECT_EQ(5305, port);
    step_destroy(record);
    sock_close(listener);
}

struct CreateRefusalCase
{
    const char* step;
    const char* name;
};

// Each row is a STEP value and the name argument, and each must make step_create return null.
const CreateRefusalCase kCreateRefusals[] = {
    {"", "T"},                         // unset in effect
    {":127.0.0.1:1", nullptr},         // no channel name anywhere
    {":127.0.0.1:1", ""},              // an empty name argument is no name
    {"T:10.1.2.3:1", nullptr},         // not this machine
    {"T:example.com:1", nullptr},      // names other than localhost are not resolved
    {"T:127.0.0.1:70000", nullptr},    // no such port
    {"T:127.0.0.1:-5", nullptr},       // no such port
};

TEST(StepChannelTest, CreateRefusesUnusableSettings)
{
    for (const CreateRefusalCase& c : kCreateRefusals)
    {
        SCOPED_TRACE(c.step);
        StepEnvironment env(c.step);
        EXPECT_EQ(nullptr, step_create(c.name));
    }
    // The table covered an empty STEP; this covers one that is truly absent. It has to come after
    // the loop, where the last StepEnvironment has put back any earlier value.
    unsetenv("STEP");
    EXPECT_EQ(nullptr, step_create("T"));
}

TEST(StepChannelTest, CreateFailsWithoutListener)
{
    int probe = sock_bind(nullptr, 0);
    ASSERT_NE(-1, probe);
    unsigned short port = 0;
    ASSERT_EQ(0, sock_addr(probe, nullptr, &port, nullptr, 0));
    // Leaves a valid port number with no listener behind it, so the settings are fine and only the
    // connection fails.
    sock_close(probe);
    StepEnvironment env("T:127.0.0.1:" + std::to_string(port));
    EXPECT_EQ(nullptr, step_create(nullptr));
}
