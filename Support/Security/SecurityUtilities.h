// Steps that the credential and context classes share around the GSS-API: importing and
// displaying names, copying tokens, and turning a failed call into a logged support error.
#ifndef VARAV_SUPPORT_SECURITY_SECURITYUTILITIES_H
#define VARAV_SUPPORT_SECURITY_SECURITYUTILITIES_H

#include "Support/AutoArrayPtr.h"
#include "Support/SupportErrorType.h"
#include "Support/varav_wstring.h"

#include <gssapi/gssapi.h>

namespace Varav
{
namespace Support
{

class GSSAPIWrapper;
class ILogger;

class SecurityUtilities
{
public:
    // Imports in_name, in the application ANSI encoding, with the mechanism's default name
    // syntax; returns the major status.
    static OM_uint32 ImportName(GSSAPIWrapper& in_gssapi, const varav_wstring& in_name,
                                OM_uint32& out_minorStatus, gss_name_t& out_name);

    // The displayed form of in_name, read as Latin-1; returns the major status and leaves
    // out_text alone on failure.
    static OM_uint32 DisplayName(GSSAPIWrapper& in_gssapi, gss_name_t in_name, OM_uint32& out_minorStatus,
                                 varav_wstring& out_text);

    // An owned copy of a library token; the empty token when it has no bytes.
    static AutoArrayPtr<unsigned char> CopyToken(const gss_buffer_desc& in_token);

    // Logs in_logFormat (one %s: the status text) at Error level, then throws in_error with the
    // status text as its parameter.
    [[noreturn]] static void RaiseGSSFailure(ILogger* in_log, const char* in_className,
                                             const char* in_functionName, const char* in_logFormat,
                                             SupportErrorType in_error, GSSAPIWrapper& in_gssapi,
                                             OM_uint32 in_majorStatus, OM_uint32 in_minorStatus);
};

} // namespace Support
} // namespace Varav

#endif
