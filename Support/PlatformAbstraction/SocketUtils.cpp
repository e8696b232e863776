/*
 * Wraps the POSIX socket calls in plain functions that report failure as -1 with the reason in
 * errno, which sock_error turns into text. Calls clear errno on entry, and the transfer, accept
 * and wait functions repeat themselves when a signal interrupts them. TCP sockets come from
 * sock_connect, sock_bind and sock_accept, UDP sockets from udp_open, and all are marked
 * close-on-exec. Numeric addresses are converted by a shared pair of helpers, one for each
 * direction. No state is kept between calls apart from a per-thread text buffer.
 */
#include "Support/PlatformAbstraction/SocketUtils.h"

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace Shared
{

// The numeric SOCK_OPT value picks the row, so changing the order changes which option a caller
// sets. SOCK_OPT_NONBLOCK is handled through fcntl and never reads the table.
const SockOptEntry opts[8] = {
    {SOL_SOCKET, SO_KEEPALIVE}, {IPPROTO_TCP, TCP_NODELAY}, {IPPROTO_TCP, TCP_CORK}, {0, 0},
    {SOL_SOCKET, SO_RCVBUF},    {SOL_SOCKET, SO_SNDBUF},    {SOL_SOCKET, SO_ERROR},  {SOL_SOCKET, SO_LINGER},
};

namespace
{

const char* const LOOPBACK_ADDRESS = "127.0.0.1";
const int LISTEN_BACKLOG = 5;

// Closes a socket on a failure path without losing the errno of that failure.
void CloseKeepErrno(int in_socket)
{
    // close may overwrite errno, and the caller needs the reason for the first failure.
    int saved = errno;
    close(in_socket);
    errno = saved;
}

// Marks a new socket close-on-exec; on failure the socket is closed and -1 returned.
int MarkCloseOnExec(int in_socket)
{
    // A failed socket or accept passes straight through with its errno untouched, which lets
    // callers nest the calls.
    if (-1 == in_socket)
    {
        return -1;
    }
    if (-1 == fcntl(in_socket, F_SETFD, FD_CLOEXEC))
    {
        CloseKeepErrno(in_socket);
        return -1;
    }
    return in_socket;
}

// Keeps the index inside the eight rows of opts; an enum value cast from some other integer would
// read past them.
bool IsValidOption(SOCK_OPT in_option)
{
    int value = static_cast<int>(in_option);
    return (0 <= value) && (value <= 7);
}

// Milliseconds left until the deadline (never negative), or -1 without a deadline.
int RemainingMillis(bool in_hasDeadline, const timespec& in_deadline)
{
    if (!in_hasDeadline)
    {
        return -1;
    }
    timespec now;
    // The monotonic clock does not jump when the system time is changed, so the wait keeps its
    // length.
    clock_gettime(CLOCK_MONOTONIC, &now);
    // With a deadline at 10 s 200000000 ns and the time at 8 s 700000000 ns, this is 2 * 1000 +
    // (-500) = 1500 ms. The negative nanosecond part corrects the whole seconds.
    long long left = (static_cast<long long>(in_deadline.tv_sec) - now.tv_sec) * 1000 +
                     (static_cast<long long>(in_deadline.tv_nsec) - now.tv_nsec) / 1000000;
    if (left < 0)
    {
        return 0;
    }
    // poll takes an int, so a very distant deadline is cut to INT_MAX milliseconds instead of
    // overflowing into a negative, endless wait.
    return (left > INT_MAX) ? INT_MAX : static_cast<int>(left);
}

// Waits for a connection interrupted by a signal to finish, as connect itself would have.
int FinishInterruptedConnect(int in_socket)
{
    pollfd entry;
    entry.fd = in_socket;
    entry.events = POLLOUT;
    entry.revents = 0;
    int result;
    do
    {
        errno = 0;
        result = poll(&entry, 1, -1);
    } while ((-1 == result) && (EINTR == errno));
    if (-1 == result)
    {
        return -1;
    }
    // A failed connection also wakes poll, so being writable proves nothing; SO_ERROR holds the
    // real outcome.
    int error = 0;
    socklen_t length = sizeof(error);
    if (-1 == getsockopt(in_socket, SOL_SOCKET, SO_ERROR, &error, &length))
    {
        return -1;
    }
    if (0 != error)
    {
        // Moved into errno so that the caller sees the failure just as a plain connect would have
        // reported it.
        errno = error;
        return -1;
    }
    return 0;
}

// Fills a sockaddr for a numeric IPv4 or IPv6 text; false when it is neither.
bool ParseNumericAddress(const char* in_host, int in_port, sockaddr_storage& out_address, socklen_t& out_length)
{
    memset(&out_address, 0, sizeof(out_address));
    sockaddr_in* v4 = reinterpret_cast<sockaddr_in*>(&out_address);
    // inet_pton returns 1 only for a full numeric address. Host names therefore fail both
    // attempts, and no name lookup ever happens here.
    if (1 == inet_pton(AF_INET, in_host, &v4->sin_addr))
    {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(in_port));
        out_length = sizeof(sockaddr_in);
        return true;
    }
    sockaddr_in6* v6 = reinterpret_cast<sockaddr_in6*>(&out_address);
    if (1 == inet_pton(AF_INET6, in_host, &v6->sin6_addr))
    {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(in_port));
        out_length = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

// Writes the numeric text and port of an address; false when the family is unknown.
bool FormatAddress(const sockaddr_storage& in_address, char* out_address, unsigned short* out_port)
{
    const void* raw;
    unsigned short port;
    if (AF_INET == in_address.ss_family)
    {
        const sockaddr_in* v4 = reinterpret_cast<const sockaddr_in*>(&in_address);
        raw = &v4->sin_addr;
        port = ntohs(v4->sin_port);
    }
    else if (AF_INET6 == in_address.ss_family)
    {
        const sockaddr_in6* v6 = reinterpret_cast<const sockaddr_in6*>(&in_address);
        raw = &v6->sin6_addr;
        port = ntohs(v6->sin6_port);
    }
    else
    {
        errno = EAFNOSUPPORT;
        return false;
    }
    // out_address may be null when only the port is wanted. Otherwise it needs room for
    // INET6_ADDRSTRLEN bytes even for IPv4, since that is the size promised to inet_ntop.
    if ((nullptr != out_address) && (nullptr == inet_ntop(in_address.ss_family, raw, out_address, INET6_ADDRSTRLEN)))
    {
        return false;
    }
    if (nullptr != out_port)
    {
        *out_port = port;
    }
    return true;
}

// Writes the numeric address and port first and looks up the name only if a buffer is given. The
// lookup may ask a name server and block, so callers who need no name should pass null. If it
// fails the result is -1, although the address and port are already filled in.
int DescribeAddress(const sockaddr_storage& in_address, socklen_t in_length, char* out_address,
                    unsigned short* out_port, char* out_name, size_t in_nameSize, int in_nameFlags)
{
    if (!FormatAddress(in_address, out_address, out_port))
    {
        return -1;
    }
    if ((nullptr != out_name) && (0 < in_nameSize))
    {
        if (0 != getnameinfo(reinterpret_cast<const sockaddr*>(&in_address), in_length, out_name,
                             static_cast<socklen_t>(in_nameSize), nullptr, 0, in_nameFlags))
        {
            return -1;
        }
    }
    return 0;
}

} // namespace

// Connects to the first address the resolver returns; later ones are not tried. A non-blocking
// call can return a socket whose connection is still being made, with errno at EINPROGRESS. An
// empty or null host means the local machine.
int sock_connect(const char* in_host, unsigned short in_port, int in_nonBlocking)
{
    errno = 0;
    char service[8];
    snprintf(service, sizeof(service), "%hu", in_port);
    const char* host = ((nullptr == in_host) || ('\0' == *in_host)) ? LOOPBACK_ADDRESS : in_host;

    addrinfo hints;
    memset(&hints, 0, sizeof(hints));
    hints.ai_flags = AI_NUMERICSERV;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* list = nullptr;
    if ((0 != getaddrinfo(host, service, &hints, &list)) || (nullptr == list))
    {
        // getaddrinfo reports most failures through its own return code and may leave errno at 0,
        // which would look like success to sock_error.
        if (0 == errno)
        {
            errno = EHOSTUNREACH;
        }
        return -1;
    }

    int sock = MarkCloseOnExec(socket(list->ai_family, SOCK_STREAM, 0));
    if (-1 == sock)
    {
        freeaddrinfo(list);
        return -1;
    }

    int on = 1;
    // Non-blocking mode has to be set before connect, or connect itself would wait.
    bool ok = ((0 == in_nonBlocking) || (0 == sock_setopt(sock, SOCK_OPT_NONBLOCK, 1))) &&
              (0 == setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)));
    if (ok)
    {
        errno = 0;
        int result = connect(sock, list->ai_addr, list->ai_addrlen);
        if ((-1 == result) && (EINTR == errno))
        {
            // Repeating connect after a signal fails with EALREADY; the connection goes on
            // in the background, so wait for its outcome instead.
            result = (0 == in_nonBlocking) ? FinishInterruptedConnect(sock) : (errno = EINPROGRESS, -1);
        }
        ok = (0 == result);
    }
    // freeaddrinfo may change errno, and the test below depends on the value left by connect.
    int saved = errno;
    freeaddrinfo(list);
    errno = saved;
    // EINPROGRESS is not a failure: the caller can wait with sock_ready for writing and then read
    // the socket's pending error.
    if (ok || (EINPROGRESS == errno))
    {
        return sock;
    }
    CloseKeepErrno(sock);
    return -1;
}

// Binds and starts listening in one step. The host must be a numeric address, and without one only
// the local machine can connect. With port 0 the kernel picks a free port, which sock_addr can
// then report.
int sock_bind(const char* in_host, unsigned short in_port)
{
    errno = 0;
    const char* host = ((nullptr == in_host) || ('\0' == *in_host)) ? LOOPBACK_ADDRESS : in_host;
    sockaddr_storage address;
    socklen_t length;
    if (!ParseNumericAddress(host, in_port, address, length))
    {
        errno = EINVAL;
        return -1;
    }

    int sock = MarkCloseOnExec(socket(address.ss_family, SOCK_STREAM, 0));
    if (-1 == sock)
    {
        return -1;
    }
    // Switching IPV6_V6ONLY off lets a socket bound to the IPv6 wildcard address accept IPv4
    // clients as well.
    int off = 0;
    int on = 1;
    // The steps run left to right and stop at the first failure, whose errno is kept. Both options
    // must precede bind to affect it; SO_REUSEADDR allows a restart while old connections on the
    // port are still in TIME_WAIT.
    if (((AF_INET6 == address.ss_family) && (0 != setsockopt(sock, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof(off)))) ||
        (0 != setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on))) ||
        (0 != bind(sock, reinterpret_cast<sockaddr*>(&address), length)) || (0 != listen(sock, LISTEN_BACKLOG)))
    {
        CloseKeepErrno(sock);
        return -1;
    }
    return sock;
}

int sock_accept(int in_socket)
{
    int result;
    do
    {
        errno = 0;
        result = accept(in_socket, nullptr, nullptr);
    } while ((-1 == result) && (EINTR == errno));
    // Close-on-exec belongs to the descriptor and is not inherited from the listening socket, so
    // it is set again here.
    return MarkCloseOnExec(result);
}

ssize_t sock_send(int in_socket, const void* in_data, size_t in_length)
{
    ssize_t result;
    do
    {
        errno = 0;
        // A peer that has gone away must fail the call, not raise SIGPIPE in the host.
        result = send(in_socket, in_data, in_length, MSG_NOSIGNAL);
    } while ((-1 == result) && (EINTR == errno));
    // May be less than in_length, above all on a non-blocking socket; the caller has to send the
    // rest.
    return result;
}

ssize_t sock_recv(int in_socket, void* out_buffer, size_t in_size)
{
    ssize_t result;
    do
    {
        errno = 0;
        result = recv(in_socket, out_buffer, in_size, 0);
    } while ((-1 == result) && (EINTR == errno));
    // For a stream socket, 0 with a non-empty buffer means that the peer has closed its side.
    return result;
}

// Waits until the socket can be read, or written if in_write is non-zero. Returns 1 when ready, 0
// on time-out, -1 on error and -2 when urgent data is pending. A negative time-out waits without
// limit, and 0 only checks.
int sock_ready(int in_socket, int in_write, int in_timeoutSeconds)
{
    errno = 0;
    // poll skips negative descriptors, so without this test the call would sit out the whole
    // time-out instead of failing.
    if (in_socket < 0)
    {
        errno = EBADF;
        return -1;
    }
    // poll rather than select: select cannot watch descriptors of 1024 and above.
    bool hasDeadline = (0 <= in_timeoutSeconds);
    timespec deadline = {0, 0};
    if (hasDeadline)
    {
        // A fixed deadline keeps signals from stretching the wait: a 5 second wait interrupted
        // after 2 seconds resumes with about 3000 ms.
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        deadline.tv_sec += in_timeoutSeconds;
    }
    pollfd entry;
    entry.fd = in_socket;
    entry.events = static_cast<short>(((0 == in_write) ? POLLIN : POLLOUT) | POLLPRI);
    int result;
    do
    {
        errno = 0;
        entry.revents = 0;
        result = poll(&entry, 1, RemainingMillis(hasDeadline, deadline));
    } while ((-1 == result) && (EINTR == errno));
    if (result <= 0)
    {
        return result;
    }
    if (0 != (entry.revents & POLLNVAL))
    {
        errno = EBADF;
        return -1;
    }
    // Tested ahead of ordinary readiness, so -2 is returned even when normal data could be read
    // too.
    if (0 != (entry.revents & POLLPRI))
    {
        return -2;
    }
    // As with select, a pending error or a hang-up makes the socket ready: the next call
    // on it reports what happened.
    return 1;
}

// Pushes out data held back by TCP_CORK by removing the cork and putting it back. A socket that is
// not corked returns 0 and stays as it is.
int sock_flush(int in_socket)
{
    errno = 0;
    int corked = sock_getopt(in_socket, SOCK_OPT_CORK);
    if (corked <= 0)
    {
        return corked;
    }
    if (0 != sock_setopt(in_socket, SOCK_OPT_CORK, 0))
    {
        return -1;
    }
    return sock_setopt(in_socket, SOCK_OPT_CORK, 1);
}

int sock_setopt(int in_socket, SOCK_OPT in_option, int in_value)
{
    errno = 0;
    if (!IsValidOption(in_option))
    {
        errno = EINVAL;
        return -1;
    }
    if (SOCK_OPT_NONBLOCK == in_option)
    {
        // The current flags are read first so that only O_NONBLOCK changes and the other status
        // flags survive.
        int flags = fcntl(in_socket, F_GETFL);
        if (-1 == flags)
        {
            return -1;
        }
        flags = (0 != in_value) ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
        return (-1 == fcntl(in_socket, F_SETFL, flags)) ? -1 : 0;
    }
    const SockOptEntry& entry = opts[in_option];
    if (SOCK_OPT_LINGER == in_option)
    {
        linger value;
        // A value of 10 gives {1, 10}, a linger of ten seconds; 0 or less gives {0, 0}, which
        // turns lingering off.
        value.l_onoff = (0 < in_value) ? 1 : 0;
        value.l_linger = (0 < in_value) ? in_value : 0;
        return (0 == setsockopt(in_socket, entry.level, entry.option, &value, sizeof(value))) ? 0 : -1;
    }
    return (0 == setsockopt(in_socket, entry.level, entry.option, &in_value, sizeof(in_value))) ? 0 : -1;
}

int sock_getopt(int in_socket, SOCK_OPT in_option)
{
    errno = 0;
    if (!IsValidOption(in_option))
    {
        errno = EINVAL;
        return -1;
    }
    if (SOCK_OPT_NONBLOCK == in_option)
    {
        int flags = fcntl(in_socket, F_GETFL);
        if (-1 == flags)
        {
            return -1;
        }
        return (0 != (flags & O_NONBLOCK)) ? 1 : 0;
    }
    const SockOptEntry& entry = opts[in_option];
    if (SOCK_OPT_LINGER == in_option)
    {
        linger value;
        socklen_t length = sizeof(value);
        if (0 != getsockopt(in_socket, entry.level, entry.option, &value, &length))
        {
            return -1;
        }
        // Mirrors sock_setopt: the seconds when lingering is on, otherwise 0.
        return (0 != value.l_onoff) ? value.l_linger : 0;
    }
    int value = 0;
    socklen_t length = sizeof(value);
    if (0 != getsockopt(in_socket, entry.level, entry.option, &value, &length))
    {
        return -1;
    }
    // Reading SO_ERROR also clears it, so a pending error is seen only once. Buffer sizes can
    // differ from what was set, as Linux doubles the requested value.
    return value;
}

int sock_addr(int in_socket, char* out_address, unsigned short* out_port, char* out_name, size_t in_nameSize)
{
    errno = 0;
    sockaddr_storage address;
    socklen_t length = sizeof(address);
    if (0 != getsockname(in_socket, reinterpret_cast<sockaddr*>(&address), &length))
    {
        return -1;
    }
    return DescribeAddress(address, length, out_address, out_port, out_name, in_nameSize, 0);
}

int sock_peer(int in_socket, char* out_address, unsigned short* out_port, char* out_name, size_t in_nameSize)
{
    errno = 0;
    sockaddr_storage address;
    socklen_t length = sizeof(address);
    if (0 != getpeername(in_socket, reinterpret_cast<sockaddr*>(&address), &length))
    {
        return -1;
    }
    // NI_NAMEREQD makes a peer without a name a failure, whereas sock_addr passes no flags and
    // gets the numeric text instead.
    return DescribeAddress(address, length, out_address, out_port, out_name, in_nameSize,
                           NI_NAMEREQD | NI_NOFQDN);
}

int host_ip(const char* in_host, int in_port, char* out_address)
{
    errno = 0;
    char service[16];
    const char* servicePtr = nullptr;
    // Without a positive port no service is passed, and the lookup concerns the host alone.
    if (0 < in_port)
    {
        snprintf(service, sizeof(service), "%d", in_port);
        servicePtr = service;
    }
    addrinfo hints;
    memset(&hints, 0, sizeof(hints));
    hints.ai_flags = AI_NUMERICSERV;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* list = nullptr;
    if ((0 != getaddrinfo(in_host, servicePtr, &hints, &list)) || (nullptr == list))
    {
        return -1;
    }
    sockaddr_storage address;
    memset(&address, 0, sizeof(address));
    // Copied out because the list owns the address and is freed on the next line; the size is
    // capped to fit the local storage.
    memcpy(&address, list->ai_addr, (list->ai_addrlen < sizeof(address)) ? list->ai_addrlen : sizeof(address));
    freeaddrinfo(list);
    return FormatAddress(address, out_address, nullptr) ? 0 : -1;
}

int udp_open(const char* in_host, int in_port)
{
    errno = 0;
    // ParseNumericAddress cuts the port to 16 bits, so 65536 would silently become 0 without this
    // check.
    if ((in_port < 0) || (65535 < in_port))
    {
        errno = EINVAL;
        return -1;
    }
    sockaddr_storage address;
    socklen_t length;
    if (!ParseNumericAddress((nullptr == in_host) ? LOOPBACK_ADDRESS : in_host, in_port, address, length))
    {
        return -1;
    }
    int sock = MarkCloseOnExec(socket(address.ss_family, SOCK_DGRAM, IPPROTO_UDP));
    if (-1 == sock)
    {
        return -1;
    }
    // Port 0 leaves the socket unbound, and the kernel assigns a local port on the first send. The
    // host then only decides between IPv4 and IPv6.
    if ((0 != in_port) && (0 != bind(sock, reinterpret_cast<sockaddr*>(&address), length)))
    {
        CloseKeepErrno(sock);
        return -1;
    }
    return sock;
}

ssize_t udp_send(int in_socket, const void* in_data, size_t in_length, const char* in_host, int in_port)
{
    errno = 0;
    sockaddr_storage address;
    socklen_t length;
    if (!ParseNumericAddress((nullptr == in_host) ? LOOPBACK_ADDRESS : in_host, in_port, address, length))
    {
        // Not an address: let sendto report it.
        memset(&address, 0, sizeof(address));
        address.ss_family = AF_UNSPEC;
        length = sizeof(sockaddr_in);
    }
    ssize_t result;
    do
    {
        errno = 0;
        result = sendto(in_socket, in_data, in_length, 0, reinterpret_cast<sockaddr*>(&address), length);
    } while ((-1 == result) && (EINTR == errno));
    return result;
}

ssize_t udp_recv(int in_socket, void* out_buffer, size_t in_size, char* out_address, unsigned short* out_port)
{
    sockaddr_storage address;
    socklen_t length;
    ssize_t result;
    do
    {
        errno = 0;
        memset(&address, 0, sizeof(address));
        // recvfrom overwrites the length, so it is reset before each attempt.
        length = sizeof(address);
        result = recvfrom(in_socket, out_buffer, in_size, 0, reinterpret_cast<sockaddr*>(&address), &length);
    } while ((-1 == result) && (EINTR == errno));
    // The sender is converted only on request. If that fails the result is -1, although the
    // datagram has already been taken from the socket. A result of 0 is a valid empty datagram.
    if ((-1 != result) && ((nullptr != out_address) || (nullptr != out_port)))
    {
        int saved = errno;
        if (!FormatAddress(address, out_address, out_port))
        {
            return -1;
        }
        errno = saved;
    }
    return result;
}

int sock_close(int in_socket)
{
    errno = 0;
    if (-1 == in_socket)
    {
        return -1;
    }
    // Not repeated on EINTR: Linux has already released the descriptor by then, and a second close
    // could hit one that another thread has just opened.
    return close(in_socket);
}

const char* sock_error()
{
    int error = errno;
    // Reading the error also clears it, so a second call in a row describes error 0. Call this
    // straight after the failure, before anything else changes errno.
    errno = 0;
    // One buffer per thread: text placed in it is overwritten by the same thread's next call, but
    // other threads do not disturb it.
    static thread_local char s_text[256];
    // The GNU strerror_r may return a static text instead of filling the buffer.
    return strerror_r(error, s_text, sizeof(s_text));
}

} // namespace Shared
