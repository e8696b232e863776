/*
 * Exercises the socket helpers over real loopback sockets: binding, connecting, address queries,
 * options, readiness waits, datagrams and error reporting. Tests that need an established
 * connection use a fixture that binds a listener to port 0, asks it which port the kernel chose,
 * connects to that port and accepts the peer. The other tests open and close their own sockets.
 * Where the reason for a failure matters, errno is compared straight after the failing call,
 * before another call can change it.
 */
#include "Support/PlatformAbstraction/SocketUtils.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>

using namespace Shared;

namespace
{

// A listener on an ephemeral loopback port with one connected client and its accepted peer.
class LoopbackPairTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_listener = sock_bind(nullptr, 0);
        ASSERT_NE(-1, m_listener) << strerror(errno);
        char address[INET6_ADDRSTRLEN];
        ASSERT_EQ(0, sock_addr(m_listener, address, &m_port, nullptr, 0));
        // One thread can connect first and accept afterwards, because the kernel completes the
        // handshake for a listening socket and queues the connection until sock_accept takes it.
        m_client = sock_connect("127.0.0.1", m_port, 0);
        ASSERT_NE(-1, m_client) << strerror(errno);
        m_server = sock_accept(m_listener);
        ASSERT_NE(-1, m_server) << strerror(errno);
    }

    // GoogleTest calls this even when an ASSERT in SetUp has failed, so any of the three sockets
    // may still be -1; sock_close answers that with -1 and does no harm.
    void TearDown() override
    {
        sock_close(m_client);
        sock_close(m_server);
        sock_close(m_listener);
    }

    int m_listener = -1;
    int m_client = -1;
    int m_server = -1;
    unsigned short m_port = 0;
};

bool IsCloseOnExec(int in_socket)
{
    // A failed fcntl gives -1, which has every bit set, so without the first comparison below a
    // bad descriptor would pass as close-on-exec.
    int flags = fcntl(in_socket, F_GETFD);
    return (-1 != flags) && (0 != (flags & FD_CLOEXEC));
}

} // namespace

TEST(SocketUtilsTest, ListenerWithoutHostListensOnLoopbackOnly)
{
    int listener = sock_bind("", 0);
    ASSERT_NE(-1, listener);
    char address[INET6_ADDRSTRLEN];
    unsigned short port = 0;
    ASSERT_EQ(0, sock_addr(listener, address, &port, nullptr, 0));
    EXPECT_STREQ("127.0.0.1", address);
    EXPECT_NE(0, port);
    EXPECT_TRUE(IsCloseOnExec(listener));
    EXPECT_EQ(0, sock_close(listener));
}

TEST(SocketUtilsTest, ListenerRejectsNonNumericHost)
{
    EXPECT_EQ(-1, sock_bind("not-an-address", 0));
    EXPECT_EQ(EINVAL, errno);
}

TEST(SocketUtilsTest, CloseOfNoSocketFails)
{
    // errno starts out nonzero so that the final check proves sock_close itself resets it.
    errno = EBADF;
    EXPECT_EQ(-1, sock_close(-1));
    EXPECT_EQ(0, errno);
}

TEST(SocketUtilsTest, ConnectToClosedPortFailsAndKeepsErrno)
{
    // Binding and closing a listener yields a port number that nobody listens on any more, so the
    // connect below is refused.
    int listener = sock_bind(nullptr, 0);
    ASSERT_NE(-1, listener);
    unsigned short port = 0;
    ASSERT_EQ(0, sock_addr(listener, nullptr, &port, nullptr, 0));
    sock_close(listener);
    EXPECT_EQ(-1, sock_connect(nullptr, port, 0));
    EXPECT_EQ(ECONNREFUSED, errno);
}

TEST(SocketUtilsTest, OptionsOutsideTheTableFail)
{
    int sock = sock_bind(nullptr, 0);
    ASSERT_NE(-1, sock);
    // The casts are needed to get values past the enum type: 8 tries the upper side of the table
    // and -1 the lower.
    EXPECT_EQ(-1, sock_setopt(sock, static_cast<SOCK_OPT>(8), 1));
    EXPECT_EQ(EINVAL, errno);
    EXPECT_EQ(-1, sock_getopt(sock, static_cast<SOCK_OPT>(-1)));
    EXPECT_EQ(EINVAL, errno);
    sock_close(sock);
}

TEST(SocketUtilsTest, UdpPortOutOfRangeFailsBeforeAnySocket)
{
    // 70000 does not fit in 16 bits; cut down silently it would become port 4464, so the range has
    // to be checked on the int.
    EXPECT_EQ(-1, udp_open(nullptr, 70000));
    EXPECT_EQ(EINVAL, errno);
    EXPECT_EQ(-1, udp_open(nullptr, -1));
    EXPECT_EQ(EINVAL, errno);
    EXPECT_EQ(-1, udp_open("no-address", 0));
}

TEST(SocketUtilsTest, UdpDatagramOverLoopback)
{
    int receiver = udp_open(nullptr, 0);
    ASSERT_NE(-1, receiver);
    // Port 0 leaves the socket unbound; bind it to learn an address to send to.
    int bound = -1;
    // Tries ports 40000 to 40099 and stops at the first that binds, so that a single busy port
    // does not fail the test.
    for (int port = 40000; (port < 40100) && (-1 == bound); ++port)
    {
        bound = udp_open("127.0.0.1", port);
    }
    ASSERT_NE(-1, bound);
    unsigned short port = 0;
    ASSERT_EQ(0, sock_addr(bound, nullptr, &port, nullptr, 0));

    const char text[] = "ping";
    // Here receiver is the sending side. sizeof counts the terminating zero, so 5 bytes travel and
    // the buffer can be compared as a string. The first send makes the kernel assign the unbound
    // socket a port, which is why from must be nonzero.
    EXPECT_EQ(static_cast<ssize_t>(sizeof(text)), udp_send(receiver, text, sizeof(text), nullptr, port));
    char buffer[16] = {};
    char address[INET6_ADDRSTRLEN];
    unsigned short from = 0;
    EXPECT_EQ(static_cast<ssize_t>(sizeof(text)), udp_recv(bound, buffer, sizeof(buffer), address, &from));
    EXPECT_STREQ("ping", buffer);
    EXPECT_STREQ("127.0.0.1", address);
    EXPECT_NE(0, from);
    sock_close(bound);
    sock_close(receiver);
}

TEST(SocketUtilsTest, HostIpOfLocalhostIsLoopback)
{
    char address[INET6_ADDRSTRLEN];
    ASSERT_EQ(0, host_ip("localhost", 0, address));
    std::string text(address);
    // The resolver may return the IPv6 or an IPv4 loopback address first. rfind with position 0
    // can match only at the start, which makes it a prefix test.
    EXPECT_TRUE(("::1" == text) || (0 == text.rfind("127.", 0))) << text;
    ASSERT_EQ(0, host_ip("127.0.0.1", 80, address));
    EXPECT_STREQ("127.0.0.1", address);
}

TEST(SocketUtilsTest, ErrorTextDescribesErrnoAndClearsIt)
{
    errno = ECONNREFUSED;
    std::string text = sock_error();
    EXPECT_EQ(0, errno);
    EXPECT_EQ(std::string(strerror(ECONNREFUSED)), text);
}

TEST_F(LoopbackPairTest, SocketsAreCloseOnExec)
{
    EXPECT_TRUE(IsCloseOnExec(m_client));
    EXPECT_TRUE(IsCloseOnExec(m_server));
}

TEST_F(LoopbackPairTest, BytesTravelBothWays)
{
    const char request[] = "hello";
    EXPECT_EQ(static_cast<ssize_t>(sizeof(request)), sock_send(m_client, request, sizeof(request)));
    char buffer[16] = {};
    EXPECT_EQ(static_cast<ssize_t>(sizeof(request)), sock_recv(m_server, buffer, sizeof(buffer)));
    EXPECT_STREQ("hello", buffer);

    char reply = 0;
    EXPECT_EQ(1, sock_send(m_server, &reply, 1));
    // Overwriting the byte with 7 shows that the 0 checked below really came through the socket,
    // and that a zero byte counts as data.
    reply = 7;
    EXPECT_EQ(1, sock_recv(m_client, &reply, 1));
    EXPECT_EQ(0, reply);
}

TEST_F(LoopbackPairTest, AddressesOfBothEnds)
{
    char address[INET6_ADDRSTRLEN];
    unsigned short port = 0;
    ASSERT_EQ(0, sock_peer(m_client, address, &port, nullptr, 0));
    EXPECT_STREQ("127.0.0.1", address);
    EXPECT_EQ(m_port, port);
    // An accepted socket keeps the listener's local port, so the server's own port equals m_port
    // just as the client's peer port does.
    ASSERT_EQ(0, sock_addr(m_server, address, &port, nullptr, 0));
    EXPECT_EQ(m_port, port);
    char name[256];
    // Each output is optional: null address and port with a name buffer asks for the name alone.
    EXPECT_EQ(0, sock_addr(m_server, nullptr, nullptr, name, sizeof(name)));
    EXPECT_NE('\0', name[0]);
}

TEST_F(LoopbackPairTest, ReadyPollsAndReportsData)
{
    // The second argument picks the direction, 0 for reading and 1 for writing; the third limits
    // the wait, where 0 means a plain poll.
    EXPECT_EQ(0, sock_ready(m_server, 0, 0)); // nothing to read yet
    EXPECT_EQ(1, sock_ready(m_client, 1, 0)); // writable at once
    char byte = 'x';
    ASSERT_EQ(1, sock_send(m_client, &byte, 1));
    EXPECT_EQ(1, sock_ready(m_server, 0, -1)); // no limit, returns once the byte is there
    // A bad descriptor has to be told apart from a wait that ran out, which gives 0.
    EXPECT_EQ(-1, sock_ready(-1, 0, 0));
}

TEST_F(LoopbackPairTest, ReadyFlagsUrgentData)
{
    char byte = 'u';
    // Uses send directly because the urgent byte needs the MSG_OOB flag. The answer -2 keeps
    // urgent data distinct from ready (1), not ready (0) and failure (-1).
    ASSERT_EQ(1, send(m_client, &byte, 1, MSG_OOB));
    EXPECT_EQ(-2, sock_ready(m_server, 0, 5));
}

TEST_F(LoopbackPairTest, SendToVanishedPeerFailsWithoutSignal)
{
    sock_close(m_server);
    // Keeps TearDown from closing the same descriptor number a second time.
    m_server = -1;
    char byte = 'x';
    ssize_t result = 0;
    // The first send may still be accepted locally; the peer's reset fails a later one.
    for (int i = 0; (i < 100) && (-1 != result); ++i)
    {
        result = sock_send(m_client, &byte, 1);
        if (-1 != result)
        {
            // Gives the reset time to arrive; the wait ends early when it does, because a reset
            // makes the socket readable. A SIGPIPE raised by the next send would end the whole
            // test process, so reaching the checks shows that none was delivered.
            sock_ready(m_client, 0, 1);
        }
    }
    EXPECT_EQ(-1, result);
    EXPECT_TRUE((EPIPE == errno) || (ECONNRESET == errno)) << errno;
}

// One value to set and what reading it back should give; expected is an exact number only for
// SOCK_OPT_LINGER and otherwise just tells zero from nonzero.
struct OptionCase
{
    SOCK_OPT option;
    int value;
    int expected;
};

// The cases run in order on one socket, so each 0 switches off what an earlier case switched on. A
// negative linger counts as off (-3 reads back as 0), and any nonzero switch value counts as on (5
// for SOCK_OPT_NONBLOCK).
const OptionCase kOptionCases[] = {
    {SOCK_OPT_LINGER, 10, 10}, {SOCK_OPT_LINGER, 0, 0},   {SOCK_OPT_LINGER, -3, 0},
    {SOCK_OPT_NONBLOCK, 5, 1}, {SOCK_OPT_NONBLOCK, 0, 0}, {SOCK_OPT_NODELAY, 1, 1},
    {SOCK_OPT_NODELAY, 0, 0},  {SOCK_OPT_KEEPALIVE, 1, 1}, {SOCK_OPT_CORK, 1, 1},
    {SOCK_OPT_CORK, 0, 0},
};

TEST_F(LoopbackPairTest, OptionsReadBackAsSet)
{
    for (const OptionCase& c : kOptionCases)
    {
        SCOPED_TRACE(testing::Message() << "option " << c.option << " value " << c.value);
        EXPECT_EQ(0, sock_setopt(m_client, c.option, c.value));
        int read = sock_getopt(m_client, c.option);
        if (0 != c.expected)
        {
            EXPECT_NE(0, read);
            if (SOCK_OPT_LINGER == c.option)
            {
                EXPECT_EQ(c.expected, read);
            }
        }
        else
        {
            EXPECT_EQ(0, read);
        }
    }
    EXPECT_EQ(0, sock_getopt(m_client, SOCK_OPT_ERROR));
}

TEST_F(LoopbackPairTest, FlushUncorksHeldBackData)
{
    EXPECT_EQ(0, sock_flush(m_client)); // not corked: nothing to do
    // A corked socket holds back a partial segment, so the single byte may stay in the kernel
    // until the flush. The flush must push it out and still leave the cork set, which the later
    // sock_getopt confirms.
    ASSERT_EQ(0, sock_setopt(m_client, SOCK_OPT_CORK, 1));
    char byte = 'c';
    ASSERT_EQ(1, sock_send(m_client, &byte, 1));
    EXPECT_EQ(0, sock_flush(m_client));
    EXPECT_EQ(1, sock_getopt(m_client, SOCK_OPT_CORK));
    EXPECT_EQ(1, sock_ready(m_server, 0, 30));
}

TEST(SocketUtilsTest, NonBlockingConnectReturnsSocket)
{
    int listener = sock_bind("127.0.0.1", 0);
    ASSERT_NE(-1, listener);
    unsigned short port = 0;
    ASSERT_EQ(0, sock_addr(listener, nullptr, &port, nullptr, 0));
    int client = sock_connect("127.0.0.1", port, 1);
    ASSERT_NE(-1, client);
    EXPECT_EQ(1, sock_getopt(client, SOCK_OPT_NONBLOCK));
    // A non-blocking connect may return while the handshake is still running. The socket turns
    // writable once the attempt has ended, either way; only the pending error of 0 then says that
    // it succeeded.
    EXPECT_EQ(1, sock_ready(client, 1, 30));
    EXPECT_EQ(0, sock_getopt(client, SOCK_OPT_ERROR));
    sock_close(client);
    sock_close(listener);
}

// select cannot watch descriptors of 1024 and above; the wait must work for them too.
TEST_F(LoopbackPairTest, ReadyWorksForHighDescriptors)
{
    // Takes the lowest free descriptor from 1500 up, which fails when the process limit is lower.
    // The duplicate refers to the same connection as m_server, so the client's byte shows up on
    // it.
    int high = fcntl(m_server, F_DUPFD_CLOEXEC, 1500);
    if (-1 == high)
    {
        GTEST_SKIP() << "no descriptor above 1500 available";
    }
    EXPECT_EQ(0, sock_ready(high, 0, 0));
    char byte = 'h';
    ASSERT_EQ(1, sock_send(m_client, &byte, 1));
    EXPECT_EQ(1, sock_ready(high, 0, 30));
    sock_close(high);
}
