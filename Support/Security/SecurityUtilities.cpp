/*
 * Converts between the program's strings and arrays and the buffers of the GSS-API, and releases
 * the buffers the library allocates on the way. ImportName and DisplayName return the major status
 * and leave the reaction to the caller, which can pass a failure on to RaiseGSSFailure. No state
 * is kept between calls.
 */
#include "SecurityUtilities.h"

#include "Support/ILogger.h"
#include "Support/Security/GSSAPIWrapper.h"
#include "Support/SupportError.h"
#include "Support/SupportException.h"

#include <cstring>
#include <string>

namespace Varav
{
namespace Support
{

OM_uint32 SecurityUtilities::ImportName(GSSAPIWrapper& in_gssapi, const varav_wstring& in_name,
                                        OM_uint32& out_minorStatus, gss_name_t& out_name)
{
    // Must live until the import returns, because the buffer points into it. The length leaves out
    // the terminating zero.
    std::string bytes = in_name.GetAsAnsiString(varav_wstring::s_appCharEncoding);
    gss_buffer_desc buffer;
    buffer.length = bytes.size();
    buffer.value = &bytes[0];
    // Gives a caller a defined value to test: only a name other than GSS_C_NO_NAME has to be
    // released, and that is the caller's job.
    out_name = GSS_C_NO_NAME;
    return in_gssapi.gss_import_name(&out_minorStatus, &buffer, GSS_C_NO_OID, &out_name);
}

OM_uint32 SecurityUtilities::DisplayName(GSSAPIWrapper& in_gssapi, gss_name_t in_name,
                                         OM_uint32& out_minorStatus, varav_wstring& out_text)
{
    gss_buffer_desc buffer = GSS_C_EMPTY_BUFFER;
    const OM_uint32 majorStatus = in_gssapi.gss_display_name(&out_minorStatus, in_name, &buffer, nullptr);
    if (!GSS_ERROR(majorStatus))
    {
        out_text = (nullptr == buffer.value) ? varav_wstring("")
                                             : varav_wstring(static_cast<const unsigned char*>(buffer.value),
                                                             static_cast<int>(buffer.length), ENC_LATIN1);
    }
    // Runs after success and failure alike; a buffer that is still empty is left as it is. The
    // separate minor status keeps out_minorStatus intact for the caller's error text.
    OM_uint32 releaseMinor = 0;
    in_gssapi.gss_release_buffer(&releaseMinor, &buffer);
    return majorStatus;
}

// The copy lets the caller release the library's buffer straight away and still keep the token.
AutoArrayPtr<unsigned char> SecurityUtilities::CopyToken(const gss_buffer_desc& in_token)
{
    AutoArrayPtr<unsigned char> token;
    if ((0 != in_token.length) && (nullptr != in_token.value))
    {
        token.Reallocate(in_token.length);
        memcpy(token.Get(), in_token.value, in_token.length);
    }
    return token;
}

void SecurityUtilities::RaiseGSSFailure(ILogger* in_log, const char* in_className,
                                        const char* in_functionName, const char* in_logFormat,
                                        SupportErrorType in_error, GSSAPIWrapper& in_gssapi,
                                        OM_uint32 in_majorStatus, OM_uint32 in_minorStatus)
{
    const varav_wstring message = in_gssapi.GetErrorMessage(in_majorStatus, in_minorStatus);
    // The log is optional here; the exception is thrown with or without it.
    if (nullptr != in_log)
    {
        in_log->LogError("Varav::Support", in_className, in_functionName, in_logFormat,
                         message.GetAsAnsiString(varav_wstring::s_appCharEncoding).c_str());
    }
    throw SupportException(SupportError(in_error), {message});
}

} // namespace Support
} // namespace Varav
