/*
 * Creates credentials for the local user and, on the accepting side, turns a client's tokens into
 * authenticated credentials. An exchange may take several calls to GetAuthenticatedCredentials,
 * with the unfinished context held in m_acceptContext between them. One factory can therefore
 * serve only one exchange at a time. Once the exchange is complete the context moves to the
 * returned object, and the factory is ready for the next client.
 */
#include "Support/Security/VaravCredentialFactory.h"

#include "SecurityUtilities.h"
#include "Support/ILogger.h"
#include "Support/Security/GSSAPIWrapper.h"
#include "Support/Security/VaravAuthenticatedCredentials.h"
#include "Support/Security/VaravLocalCredentials.h"

namespace Varav
{
namespace Support
{

namespace
{

const char LOG_NAMESPACE[] = "Varav::Support";
const char LOG_CLASS[] = "VaravCredentialFactory";

} // namespace

VaravCredentialFactory::VaravCredentialFactory(ILogger* in_log, GSSAPIWrapper* in_gssapi)
    : m_log(in_log), m_gssapi(in_gssapi), m_acceptContext(GSS_C_NO_CONTEXT)
{
    m_log->LogFunctionEntrance(LOG_NAMESPACE, LOG_CLASS, LOG_CLASS);
}

// A context is left here only if an exchange was begun and neither completed nor failed.
VaravCredentialFactory::~VaravCredentialFactory()
{
    if (GSS_C_NO_CONTEXT != m_acceptContext)
    {
        OM_uint32 minorStatus = 0;
        m_gssapi->gss_delete_sec_context(&minorStatus, &m_acceptContext, GSS_C_NO_BUFFER);
    }
}

AutoPtr<ICredentials> VaravCredentialFactory::GetLocalCredentials()
{
    m_log->LogFunctionEntrance(LOG_NAMESPACE, LOG_CLASS, "GetLocalCredentials");
    return AutoPtr<ICredentials>(new VaravLocalCredentials(m_log, m_gssapi, false));
}

// Handles one token of the exchange. If the first token leaves the status at
// GSS_S_CONTINUE_NEEDED, the result is a null pointer and io_tokenToSend holds the reply; if the
// client's second token then completes the context, the result is the credentials. A reply can be
// present in that last step too, so io_tokenToSend must be checked after both outcomes.
AutoPtr<ICredentials>
VaravCredentialFactory::GetAuthenticatedCredentials(AutoArrayPtr<unsigned char> in_token,
                                                    AutoArrayPtr<unsigned char>& io_tokenToSend)
{
    const char* const function = "GetAuthenticatedCredentials";
    m_log->LogFunctionEntrance(LOG_NAMESPACE, LOG_CLASS, function);

    // Created on the first token and kept, so later exchanges use the same acquired server
    // credential.
    if (m_serverCredentials.IsNull())
    {
        m_serverCredentials.Attach(new VaravLocalCredentials(m_log, m_gssapi, true));
    }
    m_log->LogDebug(LOG_NAMESPACE, LOG_CLASS, function,
                    "The size of received security token from client is : %llu bytes",
                    static_cast<unsigned long long>(in_token.GetLength()));

    gss_cred_id_t serverCredential = m_serverCredentials->GetCredentialHandle();

    gss_buffer_desc inputToken;
    inputToken.length = in_token.GetLength();
    inputToken.value = in_token.Get();
    gss_buffer_desc outputToken = GSS_C_EMPTY_BUFFER;

    OM_uint32 minorStatus = 0;
    const OM_uint32 majorStatus = m_gssapi->gss_accept_sec_context(
        &minorStatus, &m_acceptContext, serverCredential, in_token.IsNull() ? GSS_C_NO_BUFFER : &inputToken,
        GSS_C_NO_CHANNEL_BINDINGS, nullptr, nullptr, &outputToken, nullptr, nullptr, nullptr);

    // Cleanup writes to its own minor status, because minorStatus is still needed for the error
    // text below.
    OM_uint32 releaseMinor = 0;
    if (GSS_ERROR(majorStatus))
    {
        m_gssapi->gss_release_buffer(&releaseMinor, &outputToken);
        // A failed exchange is over: the next client must not continue from its context.
        if (GSS_C_NO_CONTEXT != m_acceptContext)
        {
            m_gssapi->gss_delete_sec_context(&releaseMinor, &m_acceptContext, GSS_C_NO_BUFFER);
            // Set explicitly so that the next call starts a new exchange even if the delete failed
            // and left the handle as it was.
            m_acceptContext = GSS_C_NO_CONTEXT;
        }
        SecurityUtilities::RaiseGSSFailure(
            m_log, LOG_CLASS, function, "Failed to initialize security context: %s",
            SI_ERR_INTEGRATED_SECURITY_AUTH_FAILED, *m_gssapi, majorStatus, minorStatus);
    }

    // Copied first, then released: the copy is what outlives the library's buffer. On the failure
    // path above io_tokenToSend is left untouched.
    io_tokenToSend = SecurityUtilities::CopyToken(outputToken);
    m_gssapi->gss_release_buffer(&releaseMinor, &outputToken);
    if (!io_tokenToSend.IsNull())
    {
        m_log->LogDebug(LOG_NAMESPACE, LOG_CLASS, function, "Output token size: %llu",
                        static_cast<unsigned long long>(io_tokenToSend.GetLength()));
    }

    // This is a supplementary bit, not an error, so GSS_ERROR lets it through and it needs a test
    // of its own.
    if (0 != (majorStatus & GSS_S_CONTINUE_NEEDED))
    {
        return AutoPtr<ICredentials>();
    }

    m_log->LogInfo(LOG_NAMESPACE, LOG_CLASS, function, "Security context has been established.");
    gss_ctx_id_t established = m_acceptContext;
    // Ownership passes to the new object. If the handle stayed here too, the destructor would
    // delete the same context a second time.
    m_acceptContext = GSS_C_NO_CONTEXT;
    return AutoPtr<ICredentials>(new VaravAuthenticatedCredentials(m_log, m_gssapi, established));
}

} // namespace Support
} // namespace Varav
