// A thin socket layer over integer descriptors, used by the step-message channel. Every
// function clears errno on entry so that after a failure (-1) errno describes that failure;
// calls interrupted by a signal are repeated; every socket made here is close-on-exec.
#ifndef VARAV_SUPPORT_PLATFORMABSTRACTION_SOCKETUTILS_H
#define VARAV_SUPPORT_PLATFORMABSTRACTION_SOCKETUTILS_H

#include <cstddef>
#include <sys/types.h>

namespace Shared
{

// int underneath: every int is a value of the type, so a caller may pass one the receivers do
// not know (they refuse it) without leaving the type's range.
enum SOCK_OPT : int
{
    SOCK_OPT_KEEPALIVE = 0,
    SOCK_OPT_NODELAY = 1,
    SOCK_OPT_CORK = 2,
    SOCK_OPT_NONBLOCK = 3, // the descriptor's O_NONBLOCK flag, not a socket option
    SOCK_OPT_RCVBUF = 4,
    SOCK_OPT_SNDBUF = 5,
    SOCK_OPT_ERROR = 6,
    SOCK_OPT_LINGER = 7 // lingering time in seconds, 0 for off
};

struct SockOptEntry
{
    int level;
    int option;
};

// Level and option of each SOCK_OPT, indexed by its value.
extern const SockOptEntry opts[8];

// Host and address texts hold numeric IPv4 or IPv6 addresses; address buffers must hold at
// least 46 bytes. Ports are in host byte order.

// A connected TCP socket; a null or empty host means the loopback address. A non-blocking
// connection still in progress returns the socket with errno EINPROGRESS.
int sock_connect(const char* in_host, unsigned short in_port, int in_nonBlocking);

// A listening TCP socket; a null or empty host listens on the loopback address only.
int sock_bind(const char* in_host, unsigned short in_port);

int sock_accept(int in_socket);
ssize_t sock_send(int in_socket, const void* in_data, size_t in_length);
ssize_t sock_recv(int in_socket, void* out_buffer, size_t in_size);

// 1 when readable (write flag 0) or writable, 0 on timeout, -1 on error, -2 when an
// exceptional condition is flagged; a timeout of -1 waits without limit.
int sock_ready(int in_socket, int in_write, int in_timeoutSeconds);

// Sends what TCP_CORK holds back.
int sock_flush(int in_socket);

int sock_setopt(int in_socket, SOCK_OPT in_option, int in_value);
int sock_getopt(int in_socket, SOCK_OPT in_option);

// The local (sock_addr) or peer (sock_peer) address, port and, when a name buffer and its
// size are given, the host name.
int sock_addr(int in_socket, char* out_address, unsigned short* out_port, char* out_name, size_t in_nameSize);
int sock_peer(int in_socket, char* out_address, unsigned short* out_port, char* out_name, size_t in_nameSize);

// The numeric text of the first address of the host; a port of 0 or less is not used.
int host_ip(const char* in_host, int in_port, char* out_address);

// A UDP socket bound to the port (unless 0); a null host binds the loopback address only.
int udp_open(const char* in_host, int in_port);

// A null host sends to the loopback address.
ssize_t udp_send(int in_socket, const void* in_data, size_t in_length, const char* in_host, int in_port);
ssize_t udp_recv(int in_socket, void* out_buffer, size_t in_size, char* out_address, unsigned short* out_port);

// -1 for the descriptor -1, else the result of close.
int sock_close(int in_socket);

// The system's text for the error left by the last failing socket call of this thread.
const char* sock_error();

} // namespace Shared

#endif
