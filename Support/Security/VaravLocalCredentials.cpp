/*
 * Acquires GSS credentials for the local side when they are first needed and caches them by
 * principal name. Requests for a handle, a name or a security context all go through
 * GetCredentialHandle, which falls back on DelayAcquireCredentials when nothing suitable is held
 * yet. The cache owns the handles, and m_defaultCredential merely refers to one of its entries.
 * Callers receive borrowed handles that stay valid only as long as this object lives.
 */
#include "Support/Security/VaravLocalCredentials.h"

#include "SecurityUtilities.h"
#include "Support/ILogger.h"
#include "Support/Security/GSSAPIWrapper.h"
#include "Support/Security/VaravSecurityContext.h"
#include "Support/SupportError.h"
#include "Support/SupportException.h"

namespace Varav
{
namespace Support
{

namespace
{

const char LOG_NAMESPACE[] = "Varav::Support";
const char LOG_CLASS[] = "VaravLocalCredentials";

} // namespace

// in_isAcceptOnly decides the usage requested later: GSS_C_ACCEPT when true, GSS_C_INITIATE when
// false. Nothing is acquired yet, so a missing credential shows up on first use and not here.
VaravLocalCredentials::VaravLocalCredentials(ILogger* in_log, GSSAPIWrapper* in_gssapi, bool in_isAcceptOnly)
    : VaravCredentials(in_log, in_gssapi), m_isAcceptOnly(in_isAcceptOnly),
      m_defaultCredential(GSS_C_NO_CREDENTIAL)
{
    m_log->LogFunctionEntrance(LOG_NAMESPACE, LOG_CLASS, LOG_CLASS);
}

// m_defaultCredential is not released separately, because its handle is also in the cache and
// would be released twice.
VaravLocalCredentials::~VaravLocalCredentials()
{
    for (auto& entry : m_credentialCache)
    {
        OM_uint32 minorStatus = 0;
        m_gssapi->gss_release_cred(&minorStatus, &entry.second);
    }
    m_credentialCache.clear();
}

// The new context gets a handle that the cache still owns, so it must not release it. Acquiring
// the default credential may happen here and may throw.
AutoPtr<ISecurityContext> VaravLocalCredentials::GetSecurityContext(const varav_wstring& in_targetName)
{
    m_log->LogFunctionEntrance(LOG_NAMESPACE, LOG_CLASS, "GetSecurityContext(Default)");
    return AutoPtr<ISecurityContext>(
        new VaravSecurityContext(m_log, m_gssapi, GetCredentialHandle(), in_targetName));
}

AutoPtr<ISecurityContext> VaravLocalCredentials::GetSecurityContext(const varav_wstring& in_principalName,
                                                                    const varav_wstring& in_targetName)
{
    m_log->LogFunctionEntrance(LOG_NAMESPACE, LOG_CLASS, "GetSecurityContext");
    return AutoPtr<ISecurityContext>(
        new VaravSecurityContext(m_log, m_gssapi, GetCredentialHandle(in_principalName), in_targetName));
}

// May acquire the default credential first, so asking for the name can fail for lack of a
// credential.
varav_wstring VaravLocalCredentials::GetName()
{
    return GetName(GetCredentialHandle());
}

// Runs the action directly on the calling thread, without any change of identity.
void VaravLocalCredentials::ExecuteAs(PrivilegedAction& in_action)
{
    m_log->LogFunctionEntrance(LOG_NAMESPACE, LOG_CLASS, "ExecuteAs");
    in_action.Run();
}

gss_cred_id_t VaravLocalCredentials::GetCredentialHandle()
{
    m_log->LogFunctionEntrance(LOG_NAMESPACE, LOG_CLASS, "GetCredentialHandle(Default)");
    if (GSS_C_NO_CREDENTIAL == m_defaultCredential)
    {
        // A null name selects the default credential. The call sets m_defaultCredential itself, so
        // its return value isn't needed.
        DelayAcquireCredentials(varav_wstring());
    }
    return m_defaultCredential;
}

// The cache is searched by the name as the caller wrote it, so two spellings of one principal
// count as two entries. A failed acquisition stores nothing and is tried again on the next call.
gss_cred_id_t VaravLocalCredentials::GetCredentialHandle(const varav_wstring& in_principalName)
{
    m_log->LogFunctionEntrance(LOG_NAMESPACE, LOG_CLASS, "GetCredentialHandle");
    auto cached = m_credentialCache.find(in_principalName);
    if (m_credentialCache.end() != cached)
    {
        return cached->second;
    }
    return DelayAcquireCredentials(in_principalName);
}

varav_wstring VaravLocalCredentials::GetName(gss_cred_id_t in_credential)
{
    m_log->LogFunctionEntrance(LOG_NAMESPACE, LOG_CLASS, "GetName");
    OM_uint32 minorStatus = 0;
    gss_name_t name = GSS_C_NO_NAME;
    OM_uint32 majorStatus =
        m_gssapi->gss_inquire_cred(&minorStatus, in_credential, &name, nullptr, nullptr, nullptr);
    if (GSS_ERROR(majorStatus))
    {
        SecurityUtilities::RaiseGSSFailure(
            m_log, LOG_CLASS, "GetName", "Failed to inquire credentials for name: %s",
            SI_ERR_FAILED_TO_GET_USERNAME, *m_gssapi, majorStatus, minorStatus);
    }

    varav_wstring text;
    majorStatus = SecurityUtilities::DisplayName(*m_gssapi, name, minorStatus, text);
    // The library allocated the name, so it is released before the check below can throw.
    OM_uint32 releaseMinor = 0;
    m_gssapi->gss_release_name(&releaseMinor, &name);
    if (GSS_ERROR(majorStatus))
    {
        SecurityUtilities::RaiseGSSFailure(m_log, LOG_CLASS, "GetName", "Failed to get display name: %s",
                                           SI_ERR_FAILED_TO_GET_USERNAME, *m_gssapi, majorStatus,
                                           minorStatus);
    }
    return text;
}

// Acquires a credential and puts it in the cache. For a given principal the key is that name; for
// a null name it is the name read back from the credential, and m_defaultCredential is set as
// well. Either way the handle is in the cache before it is returned, which is what gets it
// released in the end.
gss_cred_id_t VaravLocalCredentials::DelayAcquireCredentials(const varav_wstring& in_principalName)
{
    const char* const function = "DelayAcquireCredentials";
    OM_uint32 minorStatus = 0;
    OM_uint32 majorStatus = 0;

    // If it stays GSS_C_NO_NAME, the library chooses the default identity.
    gss_name_t desiredName = GSS_C_NO_NAME;
    if (!in_principalName.IsNull())
    {
        majorStatus = SecurityUtilities::ImportName(*m_gssapi, in_principalName, minorStatus, desiredName);
        if (GSS_ERROR(majorStatus))
        {
            // The log gets the principal's name and the exception the status text, unlike
            // RaiseGSSFailure, which gives both the same text.
            m_log->LogError(LOG_NAMESPACE, LOG_CLASS, function, "Failed to import name: %s",
                            in_principalName.GetAsAnsiString(varav_wstring::s_appCharEncoding).c_str());
            throw SupportException(SupportError(SI_ERR_FAILED_TO_ACQUIRE_CREDENTIALS),
                                   {m_gssapi->GetErrorMessage(majorStatus, minorStatus)});
        }
    }

    gss_cred_id_t credential = GSS_C_NO_CREDENTIAL;
    majorStatus = m_gssapi->gss_acquire_cred(&minorStatus, desiredName, GSS_C_INDEFINITE, GSS_C_NO_OID_SET,
                                             m_isAcceptOnly ? GSS_C_ACCEPT : GSS_C_INITIATE, &credential,
                                             nullptr, nullptr);
    // The name is needed only for the request, so it is released here for success and failure
    // alike, before the error branch can throw.
    if (GSS_C_NO_NAME != desiredName)
    {
        OM_uint32 releaseMinor = 0;
        m_gssapi->gss_release_name(&releaseMinor, &desiredName);
    }
    if (GSS_ERROR(majorStatus))
    {
        SecurityUtilities::RaiseGSSFailure(m_log, LOG_CLASS, function, "Failed to acquire credentials: %s",
                                           SI_ERR_FAILED_TO_ACQUIRE_CREDENTIALS, *m_gssapi, majorStatus,
                                           minorStatus);
    }
    m_log->LogInfo(LOG_NAMESPACE, LOG_CLASS, function, "Successfully acquired credentials for current user.");

    if (!in_principalName.IsNull())
    {
        m_credentialCache[in_principalName] = credential;
        return credential;
    }

    // The default credential may be one already acquired by its principal's name: keep one
    // handle per principal.
    varav_wstring name;
    // The credential isn't in the cache yet, so the destructor would not release it if GetName
    // threw; the handler does so and passes the error on.
    try
    {
        name = GetName(credential);
    }
    catch (...)
    {
        OM_uint32 releaseMinor = 0;
        m_gssapi->gss_release_cred(&releaseMinor, &credential);
        throw;
    }
    // If this principal was already acquired by name, the new handle is dropped and the default
    // refers to the cached one. Overwriting the entry instead would lose the older handle, which
    // may have been given out already.
    auto cached = m_credentialCache.find(name);
    if (m_credentialCache.end() != cached)
    {
        OM_uint32 releaseMinor = 0;
        m_gssapi->gss_release_cred(&releaseMinor, &credential);
        m_defaultCredential = cached->second;
    }
    else
    {
        m_credentialCache[name] = credential;
        m_defaultCredential = credential;
    }
    return m_defaultCredential;
}

} // namespace Support
} // namespace Varav
