// A user's security credentials: the local user's own (to authenticate to a server) or those
// of a client that a server has authenticated.
#ifndef VARAV_SUPPORT_SECURITY_ICREDENTIALS_H
#define VARAV_SUPPORT_SECURITY_ICREDENTIALS_H

#include "Support/AutoPtr.h"
#include "Support/Security/ISecurityContext.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace Support
{

class ICredentials
{
public:
    // Work to run as the credentials' user.
    class PrivilegedAction
    {
    public:
        virtual ~PrivilegedAction() {}
        virtual void Run() = 0;
    };

    virtual ~ICredentials() {}

    // A context for authenticating to in_targetName with the default credential.
    virtual AutoPtr<ISecurityContext> GetSecurityContext(const varav_wstring& in_targetName) = 0;

    // A context for authenticating to in_targetName as in_principalName.
    virtual AutoPtr<ISecurityContext> GetSecurityContext(const varav_wstring& in_principalName,
                                                         const varav_wstring& in_targetName) = 0;

    virtual varav_wstring GetName() = 0;

    virtual void ExecuteAs(PrivilegedAction& in_action) = 0;
};

} // namespace Support
} // namespace Varav

#endif
