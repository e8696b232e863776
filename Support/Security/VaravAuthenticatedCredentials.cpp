/*
 * Represents a client whose security context has already been established, and owns that context
 * until destruction. Of the credential operations only GetName does real work: it asks the context
 * for its source name and converts that to text. The others log their entry and throw, since this
 * object holds a context and no credential handle from which a new context could be started.
 */
#include "Support/Security/VaravAuthenticatedCredentials.h"

#include "SecurityUtilities.h"
#include "Support/ILogger.h"
#include "Support/InvalidOperationException.h"
#include "Support/NumberConverter.h"
#include "Support/Security/GSSAPIWrapper.h"
#include "Support/SupportError.h"

namespace Varav
{
namespace Support
{

namespace
{

const char LOG_NAMESPACE[] = "Varav::Support";
const char LOG_CLASS[] = "VaravAuthenticatedCredentials";
const char SOURCE_FILE[] = "Security/VaravAuthenticatedCredentials_Unix";

// The parameters are the operation, a fixed source label and the line of the call. Being noreturn,
// it lets the methods below end without a return statement.
[[noreturn]] void ThrowNotSupported(const char* in_operation, int in_line)
{
    throw InvalidOperationException(SupportError(SI_ERR_INVALID_OPERATION),
                                    {varav_wstring(in_operation), varav_wstring(SOURCE_FILE),
                                     NumberConverter::ConvertIntNativeToWString(in_line)});
}

} // namespace

// Takes over in_context: the caller must not delete it afterwards. in_log must not be null, as it
// is used at once.
VaravAuthenticatedCredentials::VaravAuthenticatedCredentials(ILogger* in_log, GSSAPIWrapper* in_gssapi,
                                                             gss_ctx_id_t in_context)
    : VaravCredentials(in_log, in_gssapi), m_context(in_context)
{
    m_log->LogFunctionEntrance(LOG_NAMESPACE, LOG_CLASS, LOG_CLASS);
}

VaravAuthenticatedCredentials::~VaravAuthenticatedCredentials()
{
    // GSS_C_NO_BUFFER tells the library that no closing token for the peer is wanted. The wrapper
    // has to be alive still, because the call goes through it.
    if (GSS_C_NO_CONTEXT != m_context)
    {
        OM_uint32 minorStatus = 0;
        m_gssapi->gss_delete_sec_context(&minorStatus, &m_context, GSS_C_NO_BUFFER);
    }
}

AutoPtr<ISecurityContext> VaravAuthenticatedCredentials::GetSecurityContext(const varav_wstring&)
{
    m_log->LogFunctionEntrance(LOG_NAMESPACE, LOG_CLASS, "GetSecurityContext");
    ThrowNotSupported("VaravAuthenticatedCredentials::GetSecurityContext", __LINE__);
}

AutoPtr<ISecurityContext> VaravAuthenticatedCredentials::GetSecurityContext(const varav_wstring&,
                                                                            const varav_wstring&)
{
    m_log->LogFunctionEntrance(LOG_NAMESPACE, LOG_CLASS, "GetSecurityContext");
    ThrowNotSupported("VaravAuthenticatedCredentials::GetSecurityContext", __LINE__);
}

void VaravAuthenticatedCredentials::ExecuteAs(PrivilegedAction&)
{
    m_log->LogFunctionEntrance(LOG_NAMESPACE, LOG_CLASS, "ExecuteAs");
    ThrowNotSupported("VaravAuthenticatedCredentials::ExecuteAs", __LINE__);
}

gss_cred_id_t VaravAuthenticatedCredentials::GetCredentialHandle()
{
    m_log->LogFunctionEntrance(LOG_NAMESPACE, LOG_CLASS, "GetCredentialHandle");
    ThrowNotSupported("VaravAuthenticatedCredentials::GetCredentialHandle", __LINE__);
}

gss_cred_id_t VaravAuthenticatedCredentials::GetCredentialHandle(const varav_wstring&)
{
    m_log->LogFunctionEntrance(LOG_NAMESPACE, LOG_CLASS, "GetCredentialHandle");
    ThrowNotSupported("VaravAuthenticatedCredentials::GetCredentialHandle", __LINE__);
}

// Gives the name of the side that started the context, which for an accepted context is the
// client. Inquiring and displaying can each fail, and both raise the same error code, so only the
// logged text tells the two apart.
varav_wstring VaravAuthenticatedCredentials::GetName()
{
    m_log->LogFunctionEntrance(LOG_NAMESPACE, LOG_CLASS, "GetName");
    OM_uint32 minorStatus = 0;
    gss_name_t sourceName = GSS_C_NO_NAME;
    // The null arguments are results that aren't needed; the source name is the only one
    // requested.
    OM_uint32 majorStatus = m_gssapi->gss_inquire_context(&minorStatus, m_context, &sourceName, nullptr,
                                                          nullptr, nullptr, nullptr, nullptr, nullptr);
    if (GSS_ERROR(majorStatus))
    {
        SecurityUtilities::RaiseGSSFailure(
            m_log, LOG_CLASS, "GetName", "Failed to inquire context for name: %s",
            SI_ERR_FAILED_TO_ACQUIRE_CREDENTIALS, *m_gssapi, majorStatus, minorStatus);
    }

    varav_wstring text;
    majorStatus = SecurityUtilities::DisplayName(*m_gssapi, sourceName, minorStatus, text);
    // Released before the status is checked, because the failure branch throws and would skip a
    // release placed after it. The own minor status keeps the one from DisplayName, which the
    // error text needs.
    OM_uint32 releaseMinor = 0;
    m_gssapi->gss_release_name(&releaseMinor, &sourceName);
    if (GSS_ERROR(majorStatus))
    {
        SecurityUtilities::RaiseGSSFailure(m_log, LOG_CLASS, "GetName", "Failed to get display name: %s",
                                           SI_ERR_FAILED_TO_ACQUIRE_CREDENTIALS, *m_gssapi, majorStatus,
                                           minorStatus);
    }
    return text;
}

} // namespace Support
} // namespace Varav
