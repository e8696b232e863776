// How a connection authenticates to the query server.
#ifndef VARAV_VIDOVEV_CORE_POAUTHMECH_H
#define VARAV_VIDOVEV_CORE_POAUTHMECH_H

#include <cstdint>

namespace Varav
{
namespace Vidovev
{

enum POAuthMech : uint32_t
{
    PO_AUTH_NONE = 0,
    PO_AUTH_UID_PWD = 1,        // HTTP Basic
    PO_AUTH_HOSTED_GATEWAY = 2, // HTTP Basic over TLS to the gateway path
    PO_AUTH_KERBEROS = 3        // HTTP Negotiate (SPNEGO)
};

// The display names, indexed by mechanism.
extern const wchar_t* const PO_AUTH_MECH_NAMES[4];

} // namespace Vidovev
} // namespace Varav

#endif
