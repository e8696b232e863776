/*
 * Runs the initiator's side of a GSSAPI handshake. The constructor imports the target name,
 * GetToken makes the first step without input, and UpdateToken feeds in each reply, with m_context
 * carrying the state from call to call. Delegation and mutual authentication have to be requested
 * before the first token. The destructor frees the context and the name but leaves the credential
 * alone.
 */
#include "Support/Security/VaravSecurityContext.h"

#include "SecurityUtilities.h"
#include "Support/ILogger.h"
#include "Support/Security/GSSAPIWrapper.h"
#include "Support/SupportError.h"
#include "Support/SupportException.h"

namespace Varav
{
namespace Support
{

namespace
{

const char LOG_NAMESPACE[] = "Varav::Support";
const char LOG_CLASS[] = "VaravSecurityContext";

} // namespace

VaravSecurityContext::VaravSecurityContext(ILogger* in_log, GSSAPIWrapper* in_gssapi,
                                           gss_cred_id_t in_credential, const varav_wstring& in_targetName)
    : m_log(in_log), m_gssapi(in_gssapi), m_credential(in_credential), m_targetName(GSS_C_NO_NAME),
      m_context(GSS_C_NO_CONTEXT), m_isMutualAuthenticationRequested(false), m_isDelegationRequested(false)
{
    m_log->LogFunctionEntrance(LOG_NAMESPACE, LOG_CLASS, LOG_CLASS);
    OM_uint32 minorStatus = 0;
    const OM_uint32 majorStatus =
        SecurityUtilities::ImportName(*m_gssapi, in_targetName, minorStatus, m_targetName);
    if (GSS_ERROR(majorStatus))
    {
        // After a failed import the handle goes back to the empty value that marks a name with
        // nothing to release.
        m_targetName = GSS_C_NO_NAME;
        SecurityUtilities::RaiseGSSFailure(
            m_log, LOG_CLASS, LOG_CLASS, "Failed to initialize security context: %s",
            SI_ERR_INTEGRATED_SECURITY_AUTH_FAILED, *m_gssapi, majorStatus, minorStatus);
    }
}

VaravSecurityContext::~VaravSecurityContext()
{
    OM_uint32 minorStatus = 0;
    if (GSS_C_NO_CONTEXT != m_context)
    {
        // GSS_C_NO_BUFFER asks for no closing token, as nothing would be sent to the peer from
        // here.
        m_gssapi->gss_delete_sec_context(&minorStatus, &m_context, GSS_C_NO_BUFFER);
    }
    if (GSS_C_NO_NAME != m_targetName)
    {
        m_gssapi->gss_release_name(&minorStatus, &m_targetName);
    }
}

AutoArrayPtr<unsigned char> VaravSecurityContext::GetToken()
{
    m_log->LogFunctionEntrance(LOG_NAMESPACE, LOG_CLASS, "GetToken");
    // The null array becomes GSS_C_NO_BUFFER in UpdateToken, which is how GSSAPI is told that no
    // peer token exists yet.
    return UpdateToken(AutoArrayPtr<unsigned char>());
}

AutoArrayPtr<unsigned char> VaravSecurityContext::UpdateToken(AutoArrayPtr<unsigned char> in_token)
{
    m_log->LogFunctionEntrance(LOG_NAMESPACE, LOG_CLASS, "UpdateToken");

    gss_buffer_desc inputToken;
    inputToken.length = in_token.GetLength();
    inputToken.value = in_token.Get();
    // Starting empty keeps the release below valid even when the call fails before it produces a
    // token.
    gss_buffer_desc outputToken = GSS_C_EMPTY_BUFFER;

    OM_uint32 flags = 0;
    if (m_isMutualAuthenticationRequested)
    {
        flags |= GSS_C_MUTUAL_FLAG;
    }
    if (m_isDelegationRequested)
    {
        flags |= GSS_C_DELEG_FLAG;
    }

    OM_uint32 minorStatus = 0;
    // The context goes in by address: the first call creates it and later calls continue it.
    // GSS_S_CONTINUE_NEEDED does not count as a GSS_ERROR, so a handshake that needs another round
    // takes the success path.
    const OM_uint32 majorStatus = m_gssapi->gss_init_sec_context(
        &minorStatus, m_credential, &m_context, m_targetName, GSS_C_NO_OID, flags, GSS_C_INDEFINITE,
        GSS_C_NO_CHANNEL_BINDINGS, in_token.IsNull() ? GSS_C_NO_BUFFER : &inputToken, nullptr, &outputToken,
        nullptr, nullptr);

    AutoArrayPtr<unsigned char> result;
    // The output buffer belongs to the GSSAPI library, so the token is copied first. The release
    // then comes before the failure is raised, so that both outcomes free the buffer.
    if (!GSS_ERROR(majorStatus))
    {
        result = SecurityUtilities::CopyToken(outputToken);
    }
    OM_uint32 releaseMinor = 0;
    m_gssapi->gss_release_buffer(&releaseMinor, &outputToken);

    if (GSS_ERROR(majorStatus))
    {
        SecurityUtilities::RaiseGSSFailure(
            m_log, LOG_CLASS, "UpdateToken", "Failed to initialize security context: %s",
            SI_ERR_INTEGRATED_SECURITY_AUTH_FAILED, *m_gssapi, majorStatus, minorStatus);
    }

    if (result.IsNull())
    {
        m_log->LogInfo(LOG_NAMESPACE, LOG_CLASS, "UpdateToken", "Security context has been established.");
    }
    else
    {
        m_log->LogDebug(LOG_NAMESPACE, LOG_CLASS, "UpdateToken", "Output token size: %llu",
                        static_cast<unsigned long long>(result.GetLength()));
    }
    return result;
}

void VaravSecurityContext::SetRequestMutualAuthentication(bool in_isRequested)
{
    CheckNotStarted();
    m_isMutualAuthenticationRequested = in_isRequested;
}

void VaravSecurityContext::SetRequestDelegation(bool in_isRequested)
{
    CheckNotStarted();
    m_isDelegationRequested = in_isRequested;
}

// The request flags are read again at each step, so a change halfway would give one handshake two
// sets of flags. A context handle is the sign that it has begun.
void VaravSecurityContext::CheckNotStarted()
{
    if (GSS_C_NO_CONTEXT != m_context)
    {
        throw SupportException(SupportError(SI_ERR_SECURITY_CONTEXT_IN_PROGRESS));
    }
}

} // namespace Support
} // namespace Varav
