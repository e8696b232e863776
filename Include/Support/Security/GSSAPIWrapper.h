// The one gate to the MIT Kerberos GSS-API: the library is opened with dlopen on the first
// call that needs it, so a driver that never authenticates with Kerberos never loads it. The
// twelve GSS-API functions the security classes use are forwarded unchanged; status codes turn
// into readable text.
#ifndef VARAV_SUPPORT_SECURITY_GSSAPIWRAPPER_H
#define VARAV_SUPPORT_SECURITY_GSSAPIWRAPPER_H

#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/varav_wstring.h"

#include <gssapi/gssapi.h>

#include <atomic>
#include <string>
#include <vector>

namespace Varav
{
namespace Support
{

class GSSAPIWrapper
{
public:
    // Tries the MIT library's file names: "libgssapi_krb5.so.2.2", "libgssapi_krb5.so.2",
    // "libgssapi_krb5.so".
    GSSAPIWrapper();

    // Tries the given file names, in order, instead (a library built for tests, a missing one).
    explicit GSSAPIWrapper(const std::vector<std::string>& in_libraryNames);

    ~GSSAPIWrapper();

    GSSAPIWrapper(const GSSAPIWrapper&) = delete;
    GSSAPIWrapper& operator=(const GSSAPIWrapper&) = delete;

    // Opens the library unless it is open; throws "GSSAPILoadFailed" with the last candidate's
    // name when no candidate opens with all twelve functions.
    void CheckDelayLoad();

    // Resolves the twelve functions from an open library; throws "GSSAPILoadFailed" with
    // in_libraryName when one is missing.
    void LoadFunctionPointers(void* in_handle, const char* in_libraryName);

    // Closes the library; the next GSS-API call opens it again.
    void Unload();

    bool IsLoaded() const { return m_isLoaded.load(std::memory_order_acquire); }

    // The library's texts for a major and a minor status, headed by the part of the major
    // status they explain, and the two numbers last.
    varav_wstring GetErrorMessage(unsigned int in_majorStatus, unsigned int in_minorStatus);

    // The GSS-API itself: each loads the library first, then returns the library's answer.
    OM_uint32 gss_acquire_cred(OM_uint32* out_minorStatus, gss_name_t in_desiredName, OM_uint32 in_timeReq,
                               gss_OID_set in_desiredMechs, gss_cred_usage_t in_credUsage,
                               gss_cred_id_t* out_credHandle, gss_OID_set* out_actualMechs,
                               OM_uint32* out_timeRec);

    OM_uint32 gss_release_cred(OM_uint32* out_minorStatus, gss_cred_id_t* io_credHandle);

    OM_uint32 gss_display_status(OM_uint32* out_minorStatus, OM_uint32 in_statusValue, int in_statusType,
                                 gss_OID in_mechType, OM_uint32* io_messageContext,
                                 gss_buffer_t out_statusString);

    OM_uint32 gss_release_buffer(OM_uint32* out_minorStatus, gss_buffer_t io_buffer);

    OM_uint32 gss_init_sec_context(OM_uint32* out_minorStatus, gss_cred_id_t in_claimantCredHandle,
                                   gss_ctx_id_t* io_contextHandle, gss_name_t in_targetName,
                                   gss_OID in_mechType, OM_uint32 in_reqFlags, OM_uint32 in_timeReq,
                                   gss_channel_bindings_t in_inputChanBindings, gss_buffer_t in_inputToken,
                                   gss_OID* out_actualMechType, gss_buffer_t out_outputToken,
                                   OM_uint32* out_retFlags, OM_uint32* out_timeRec);

    OM_uint32 gss_accept_sec_context(OM_uint32* out_minorStatus, gss_ctx_id_t* io_contextHandle,
                                     gss_cred_id_t in_acceptorCredHandle, gss_buffer_t in_inputTokenBuffer,
                                     gss_channel_bindings_t in_inputChanBindings, gss_name_t* out_srcName,
                                     gss_OID* out_mechType, gss_buffer_t out_outputToken,
                                     OM_uint32* out_retFlags, OM_uint32* out_timeRec,
                                     gss_cred_id_t* out_delegatedCredHandle);

    OM_uint32 gss_delete_sec_context(OM_uint32* out_minorStatus, gss_ctx_id_t* io_contextHandle,
                                     gss_buffer_t out_outputToken);

    OM_uint32 gss_import_name(OM_uint32* out_minorStatus, gss_buffer_t in_inputNameBuffer,
                              gss_OID in_inputNameType, gss_name_t* out_outputName);

    OM_uint32 gss_display_name(OM_uint32* out_minorStatus, gss_name_t in_inputName,
                               gss_buffer_t out_outputNameBuffer, gss_OID* out_outputNameType);

    OM_uint32 gss_release_name(OM_uint32* out_minorStatus, gss_name_t* io_inputName);

    OM_uint32 gss_inquire_cred(OM_uint32* out_minorStatus, gss_cred_id_t in_credHandle, gss_name_t* out_name,
                               OM_uint32* out_lifetime, gss_cred_usage_t* out_credUsage,
                               gss_OID_set* out_mechanisms);

    OM_uint32 gss_inquire_context(OM_uint32* out_minorStatus, gss_ctx_id_t in_contextHandle,
                                  gss_name_t* out_srcName, gss_name_t* out_targName,
                                  OM_uint32* out_lifetimeRec, gss_OID* out_mechType, OM_uint32* out_ctxFlags,
                                  int* out_locallyInitiated, int* out_isOpen);

private:
    // Appends "\n" and each text the library has for one status value.
    void AppendStatusTexts(varav_wstring& io_text, OM_uint32 in_status, int in_statusType);

    // Read once without the lock, so it is atomic: a thread that sees it set must also see the
    // resolved functions.
    std::atomic<bool> m_isLoaded;
    void* m_libraryHandle;
    CriticalSection m_lock;

    // The library's functions, typed from its own declarations.
    decltype(&::gss_acquire_cred) m_acquireCred;
    decltype(&::gss_release_cred) m_releaseCred;
    decltype(&::gss_display_status) m_displayStatus;
    decltype(&::gss_release_buffer) m_releaseBuffer;
    decltype(&::gss_init_sec_context) m_initSecContext;
    decltype(&::gss_accept_sec_context) m_acceptSecContext;
    decltype(&::gss_delete_sec_context) m_deleteSecContext;
    decltype(&::gss_import_name) m_importName;
    decltype(&::gss_display_name) m_displayName;
    decltype(&::gss_release_name) m_releaseName;
    decltype(&::gss_inquire_cred) m_inquireCred;
    decltype(&::gss_inquire_context) m_inquireContext;

    std::vector<std::string> m_libraryNames;
};

} // namespace Support
} // namespace Varav

#endif
