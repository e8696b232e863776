/*
 * Sends step messages over a loopback socket to a listening debugger and holds the caller until
 * each one is answered. step_create reads the target from the environment and builds a record
 * holding the socket and a text prefix; step_at puts that prefix before a text and passes it to
 * step_send. A failed exchange closes the socket and marks the record with -1, after which further
 * sends return at once. step_destroy ends the record's life.
 */
#include "Support/PlatformAbstraction/StepChannel.h"

#include "Support/PlatformAbstraction/SocketUtils.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>

namespace
{

// Step names are short; longer texts are cut to fit rather than overrunning.
const size_t STEP_BUFFER_SIZE = 1024;
const unsigned short STEP_DEFAULT_PORT = 5305;
const char* const STEP_ENV_VARIABLE = "STEP";
const char* const STEP_LOOPBACK = "127.0.0.1";

// The step channel is a local debugging aid: a host named from the environment is only
// followed when it is this machine's loopback interface.
bool IsLoopbackHost(const char* in_host)
{
    // An empty host counts as loopback because step_create later replaces it with 127.0.0.1. Other
    // names are not resolved, so apart from "localhost" only numeric addresses can pass.
    if (('\0' == *in_host) || (0 == strcmp(in_host, "localhost")))
    {
        return true;
    }
    in_addr v4;
    if (1 == inet_pton(AF_INET, in_host, &v4))
    {
        return 127 == (ntohl(v4.s_addr) >> 24);
    }
    in6_addr v6;
    if (1 == inet_pton(AF_INET6, in_host, &v6))
    {
        return 0 != IN6_IS_ADDR_LOOPBACK(&v6);
    }
    return false;
}

} // namespace

void step_at(step_record* io_record, const char* in_text)
{
    if ((nullptr == io_record) || (-1 == io_record->socket))
    {
        return;
    }
    char message[STEP_BUFFER_SIZE];
    snprintf(message, sizeof(message), "%s%s", io_record->prefix, (nullptr == in_text) ? "" : in_text);
    step_send(io_record, message);
}

void step_send(step_record* io_record, const char* in_message)
{
    if ((nullptr == io_record) || (-1 == io_record->socket))
    {
        return;
    }
    // The zero byte is sent too, so the receiver can tell where a message ends.
    size_t length = strlen(in_message) + 1;
    if (static_cast<ssize_t>(length) == Shared::sock_send(io_record->socket, in_message, length))
    {
        char answer = 1;
        // Blocks until the peer replies with one byte. Only 0 keeps the channel open; another
        // value, a short send or a failed receive falls through to the close below.
        if ((1 == Shared::sock_recv(io_record->socket, &answer, 1)) && (0 == answer))
        {
            return;
        }
    }
    Shared::sock_close(io_record->socket);
    io_record->socket = -1;
}

// Returns null when the variable is unset or a check or the connection fails; step_at and
// step_send accept that null. The caller passes a returned record to step_destroy.
step_record* step_create(const char* in_name)
{
    const char* setting = getenv(STEP_ENV_VARIABLE);
    if ((nullptr == setting) || ('\0' == *setting))
    {
        return nullptr;
    }
    char copy[STEP_BUFFER_SIZE];
    // Parsed in a copy, since the split writes zero bytes over the colons. "main:localhost:6000"
    // becomes the name "main", the host "localhost" and the port text "6000".
    snprintf(copy, sizeof(copy), "%s", setting);

    const char* envName = copy;
    const char* host = "";
    const char* portText = "";
    char* colon = strchr(copy, ':');
    if (nullptr != colon)
    {
        *colon = '\0';
        host = colon + 1;
        colon = strchr(colon + 1, ':');
        if (nullptr != colon)
        {
            *colon = '\0';
            portText = colon + 1;
        }
    }

    const char* name = ((nullptr != in_name) && ('\0' != *in_name)) ? in_name : envName;
    if ('\0' == *name)
    {
        return nullptr;
    }

    long port = 0;
    if ('\0' != *portText)
    {
        errno = 0;
        port = strtol(portText, nullptr, 10);
        if ((0 != errno) || (port < 0) || (65535 < port))
        {
            return nullptr;
        }
    }
    if (0 == port)
    {
        port = STEP_DEFAULT_PORT;
    }
    if (!IsLoopbackHost(host))
    {
        return nullptr;
    }
    if (('\0' == *host) || (0 == strcmp(host, "localhost")))
    {
        host = STEP_LOOPBACK;
    }

    int sock = Shared::sock_connect(host, static_cast<unsigned short>(port), 0);
    if (-1 == sock)
    {
        return nullptr;
    }

    size_t nameLength = strlen(name);
    size_t size = offsetof(step_record, prefix) + nameLength + 3; // "@", ":" and the zero byte
    if (size < sizeof(step_record))
    {
        // A short name must not make the block smaller than the declared structure.
        size = sizeof(step_record);
    }
    step_record* record = static_cast<step_record*>(malloc(size));
    if (nullptr == record)
    {
        Shared::sock_close(sock);
        return nullptr;
    }
    record->socket = sock;
    char* prefix = record->prefix;
    prefix[0] = '@';
    memcpy(prefix + 1, name, nameLength);
    prefix[nameLength + 1] = ':';
    prefix[nameLength + 2] = '\0';
    return record;
}

void step_destroy(step_record* in_record)
{
    if (nullptr != in_record)
    {
        Shared::sock_close(in_record->socket);
        free(in_record);
    }
}
