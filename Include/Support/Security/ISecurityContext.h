// The initiator's side of a security-token exchange with a server: each token received gives
// the next one to send, until the empty token says the context is established.
#ifndef VARAV_SUPPORT_SECURITY_ISECURITYCONTEXT_H
#define VARAV_SUPPORT_SECURITY_ISECURITYCONTEXT_H

#include "Support/AutoArrayPtr.h"

namespace Varav
{
namespace Support
{

class ISecurityContext
{
public:
    virtual ~ISecurityContext() {}

    // The first token of the exchange.
    virtual AutoArrayPtr<unsigned char> GetToken() = 0;

    // The token to send in answer to in_token; the empty token once the context is established.
    virtual AutoArrayPtr<unsigned char> UpdateToken(AutoArrayPtr<unsigned char> in_token) = 0;

    // The request flags can change only before the first token is made.
    virtual void SetRequestMutualAuthentication(bool in_isRequested) = 0;
    virtual bool GetRequestMutualAuthentication() = 0;
    virtual void SetRequestDelegation(bool in_isRequested) = 0;
    virtual bool GetRequestDelegation() = 0;
};

} // namespace Support
} // namespace Varav

#endif
