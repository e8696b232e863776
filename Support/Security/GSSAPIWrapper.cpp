/*
 * Loads the GSS-API library at run time and forwards calls to it, so the library need not be
 * present until a call is made. Each gss_ method first runs CheckDelayLoad, which on first use
 * tries the library names in order and fills the function pointers, then passes its arguments on
 * unchanged. The handle and the pointers are shared state, changed under m_lock and published to
 * other threads through m_isLoaded. A library that can't be loaded raises an exception, while a
 * failed GSS call comes back as a status pair, which GetErrorMessage turns into text.
 */
#include "Support/Security/GSSAPIWrapper.h"

#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/SupportError.h"
#include "Support/SupportException.h"

#include <dlfcn.h>

namespace Varav
{
namespace Support
{

namespace
{

// Order matters: CheckDelayLoad keeps the first name that opens and has the needed symbols, so the
// more exact versions come before the bare name.
const char* const MIT_LIBRARY_NAMES[] = {"libgssapi_krb5.so.2.2", "libgssapi_krb5.so.2", "libgssapi_krb5.so"};

// The three masks split a major status into calling error (bits 24 to 31), routine error (bits 16
// to 23) and supplementary info (bits 0 to 15). They cover all 32 bits without overlap, so
// GetErrorMessage drops no part of the status.
const OM_uint32 ROUTINE_ERROR_MASK = 0x00FF0000;
const OM_uint32 CALLING_ERROR_MASK = 0xFF000000;
const OM_uint32 SUPPLEMENTARY_INFO_MASK = 0x0000FFFF;

// Serves both a failed dlopen and a missing symbol, so a caller sees the same error for either,
// with the library name as its parameter.
[[noreturn]] void ThrowLoadFailed(const char* in_libraryName)
{
    throw SupportException(SupportError(SI_ERR_GSSAPI_LOAD_FAILED), {varav_wstring(in_libraryName)});
}

// F is deduced from the member passed in, so the cast takes that member's own type. out_function
// is written only once the symbol is found; a missing symbol throws and leaves it as it was.
template <class F>
void Resolve(void* in_handle, const char* in_symbol, const char* in_libraryName, F& out_function)
{
    void* address = dlsym(in_handle, in_symbol);
    if (nullptr == address)
    {
        ThrowLoadFailed(in_libraryName);
    }
    out_function = reinterpret_cast<F>(address);
}

} // namespace

GSSAPIWrapper::GSSAPIWrapper()
    : GSSAPIWrapper(std::vector<std::string>(std::begin(MIT_LIBRARY_NAMES), std::end(MIT_LIBRARY_NAMES)))
{
}

// Opens nothing. An empty name list is accepted here and fails on the first forwarded call.
GSSAPIWrapper::GSSAPIWrapper(const std::vector<std::string>& in_libraryNames)
    : m_isLoaded(false), m_libraryHandle(nullptr), m_acquireCred(nullptr), m_releaseCred(nullptr),
      m_displayStatus(nullptr), m_releaseBuffer(nullptr), m_initSecContext(nullptr),
      m_acceptSecContext(nullptr), m_deleteSecContext(nullptr), m_importName(nullptr), m_displayName(nullptr),
      m_releaseName(nullptr), m_inquireCred(nullptr), m_inquireContext(nullptr),
      m_libraryNames(in_libraryNames)
{
}

GSSAPIWrapper::~GSSAPIWrapper()
{
    Unload();
}

// Lazy load with a check before and after taking the lock. If the first of two names opens but
// lacks gss_inquire_context, it is closed and the second is tried; if that one can't be opened
// either, its error is the one the caller gets. After a total failure m_isLoaded is still false,
// so the next call goes through the whole list again.
void GSSAPIWrapper::CheckDelayLoad()
{
    // Fast path without the lock. The acquire load pairs with the release store below, so a thread
    // that reads true also sees the function pointers written before it.
    if (m_isLoaded.load(std::memory_order_acquire))
    {
        return;
    }

    CriticalSectionGuard guard(m_lock);
    // Another thread may have finished loading while this one waited. Without this second check
    // the library would be opened again and the earlier handle overwritten. Relaxed is enough
    // because the lock already orders the accesses.
    if (m_isLoaded.load(std::memory_order_relaxed))
    {
        return;
    }

    // With no names the loop below would not run and the method would return as if it had
    // succeeded, leaving the caller to call through a null pointer.
    if (m_libraryNames.empty())
    {
        ThrowLoadFailed("");
    }
    for (size_t i = 0; i < m_libraryNames.size(); ++i)
    {
        const char* name = m_libraryNames[i].c_str();
        try
        {
            // RTLD_NOW binds the library's undefined symbols at once, so an unusable library fails
            // here, where the next name can still be tried, and not during a later call.
            m_libraryHandle = dlopen(name, RTLD_NOW);
            if (nullptr == m_libraryHandle)
            {
                ThrowLoadFailed(name);
            }
            LoadFunctionPointers(m_libraryHandle, name);
            // Must come after all pointers are set: from here on other threads skip the lock and
            // call through them.
            m_isLoaded.store(true, std::memory_order_release);
            return;
        }
        catch (const ErrorException&)
        {
            // The handle is null if dlopen failed; otherwise a symbol was missing and the library
            // has to be closed. Pointers already taken from it are stale, but m_isLoaded is still
            // false and a later success overwrites all of them.
            if (nullptr != m_libraryHandle)
            {
                dlclose(m_libraryHandle);
                m_libraryHandle = nullptr;
            }
            // With three names, failures at index 0 and 1 go on to the next name, and the one at
            // index 2 is rethrown.
            if (i + 1 == m_libraryNames.size())
            {
                throw;
            }
        }
    }
}

// All or nothing: the first missing symbol throws, and CheckDelayLoad then gives up this library.
// A pointer added to the class must be resolved here too, or its forwarding method would call
// through null.
void GSSAPIWrapper::LoadFunctionPointers(void* in_handle, const char* in_libraryName)
{
    Resolve(in_handle, "gss_acquire_cred", in_libraryName, m_acquireCred);
    Resolve(in_handle, "gss_release_cred", in_libraryName, m_releaseCred);
    Resolve(in_handle, "gss_display_status", in_libraryName, m_displayStatus);
    Resolve(in_handle, "gss_release_buffer", in_libraryName, m_releaseBuffer);
    Resolve(in_handle, "gss_init_sec_context", in_libraryName, m_initSecContext);
    Resolve(in_handle, "gss_accept_sec_context", in_libraryName, m_acceptSecContext);
    Resolve(in_handle, "gss_delete_sec_context", in_libraryName, m_deleteSecContext);
    Resolve(in_handle, "gss_import_name", in_libraryName, m_importName);
    Resolve(in_handle, "gss_display_name", in_libraryName, m_displayName);
    Resolve(in_handle, "gss_release_name", in_libraryName, m_releaseName);
    Resolve(in_handle, "gss_inquire_cred", in_libraryName, m_inquireCred);
    Resolve(in_handle, "gss_inquire_context", in_libraryName, m_inquireContext);
}

// Does nothing when no library is loaded. The function pointers keep their old values, but the
// next forwarded call finds m_isLoaded false, loads again and replaces them. Forwarded calls don't
// hold m_lock while they run, so they must have finished before this is called.
void GSSAPIWrapper::Unload()
{
    if (!m_isLoaded.load(std::memory_order_acquire))
    {
        return;
    }

    CriticalSectionGuard guard(m_lock);
    if (m_isLoaded.load(std::memory_order_relaxed))
    {
        // Cleared before the library is closed, so that a thread arriving now goes to the lock and
        // loads afresh.
        m_isLoaded.store(false, std::memory_order_release);
        dlclose(m_libraryHandle);
        m_libraryHandle = nullptr;
    }
}

// Writes one section for each nonzero part of the status pair, then a line with both raw numbers.
// For major 0x000D0000 and minor 0 only the routine mask leaves a nonzero value, so the text is a
// routine error section and the number line; with both zero it is the number line alone.
varav_wstring GSSAPIWrapper::GetErrorMessage(unsigned int in_majorStatus, unsigned int in_minorStatus)
{
    struct Section
    {
        OM_uint32 m_status;
        int m_statusType;
        const char* m_heading;
    };
    // The major parts are codes defined by the GSS-API itself, while the minor status has a
    // meaning only within the mechanism, hence the different status type in the last row.
    const Section sections[] = {
        {in_majorStatus & ROUTINE_ERROR_MASK, GSS_C_GSS_CODE, "Routine Error: "},
        {in_majorStatus & CALLING_ERROR_MASK, GSS_C_GSS_CODE, "Calling Error: "},
        {in_majorStatus & SUPPLEMENTARY_INFO_MASK, GSS_C_GSS_CODE, "Supplementary Info: "},
        {in_minorStatus, GSS_C_MECH_CODE, "Mechanism Info: "},
    };

    varav_wstring text("");
    for (const Section& section : sections)
    {
        if (0 == section.m_status)
        {
            continue;
        }
        if (0 != text.GetLength())
        {
            text += varav_wstring("\n");
        }
        text += varav_wstring(section.m_heading);
        AppendStatusTexts(text, section.m_status, section.m_statusType);
    }

    if (0 != text.GetLength())
    {
        text += varav_wstring("\n");
    }
    text += varav_wstring("Major: ");
    text += NumberConverter::ConvertUInt32ToWString(in_majorStatus);
    text += varav_wstring(" Minor: ");
    text += NumberConverter::ConvertUInt32ToWString(in_minorStatus);
    return text;
}

// One status can stand for several messages. The library returns one per call and keeps its place
// in messageContext, which must start at 0 and be handed back unchanged until it is 0 again.
void GSSAPIWrapper::AppendStatusTexts(varav_wstring& io_text, OM_uint32 in_status, int in_statusType)
{
    OM_uint32 messageContext = 0;
    do
    {
        OM_uint32 minorStatus = 0;
        gss_buffer_desc statusString = GSS_C_EMPTY_BUFFER;
        const OM_uint32 majorStatus = gss_display_status(&minorStatus, in_status, in_statusType, GSS_C_NO_OID,
                                                         &messageContext, &statusString);
        // Stops without throwing, so GetErrorMessage can still add the raw numbers and the
        // original failure is still reported.
        if (GSS_ERROR(majorStatus))
        {
            io_text += varav_wstring("\nError retrieving GSS error message.");
            return;
        }
        io_text += varav_wstring("\n");
        // A GSS buffer carries its own length and need not end in a zero byte, so the length goes
        // along with the pointer.
        if ((nullptr != statusString.value) && (0 != statusString.length))
        {
            io_text += varav_wstring(static_cast<const char*>(statusString.value),
                                     static_cast<int>(statusString.length));
        }
        // The library allocates a new buffer for each message, so it is released in each round,
        // not once after the loop.
        gss_release_buffer(&minorStatus, &statusString);
    } while (0 != messageContext);
}

// Like the forwarding methods below, this member has the name of the C function but calls the
// loaded pointer. CheckDelayLoad must come first because the pointer is null until it has run, and
// it can throw where the C function would only return a status.
OM_uint32 GSSAPIWrapper::gss_acquire_cred(OM_uint32* out_minorStatus, gss_name_t in_desiredName,
                                          OM_uint32 in_timeReq, gss_OID_set in_desiredMechs,
                                          gss_cred_usage_t in_credUsage, gss_cred_id_t* out_credHandle,
                                          gss_OID_set* out_actualMechs, OM_uint32* out_timeRec)
{
    CheckDelayLoad();
    return m_acquireCred(out_minorStatus, in_desiredName, in_timeReq, in_desiredMechs, in_credUsage,
                         out_credHandle, out_actualMechs, out_timeRec);
}

OM_uint32 GSSAPIWrapper::gss_release_cred(OM_uint32* out_minorStatus, gss_cred_id_t* io_credHandle)
{
    CheckDelayLoad();
    return m_releaseCred(out_minorStatus, io_credHandle);
}

// AppendStatusTexts reaches this member and not the C function, because an unqualified name is
// looked up in the class first.
OM_uint32 GSSAPIWrapper::gss_display_status(OM_uint32* out_minorStatus, OM_uint32 in_statusValue,
                                            int in_statusType, gss_OID in_mechType,
                                            OM_uint32* io_messageContext, gss_buffer_t out_statusString)
{
    CheckDelayLoad();
    return m_displayStatus(out_minorStatus, in_statusValue, in_statusType, in_mechType, io_messageContext,
                           out_statusString);
}

OM_uint32 GSSAPIWrapper::gss_release_buffer(OM_uint32* out_minorStatus, gss_buffer_t io_buffer)
{
    CheckDelayLoad();
    return m_releaseBuffer(out_minorStatus, io_buffer);
}

OM_uint32 GSSAPIWrapper::gss_init_sec_context(
    OM_uint32* out_minorStatus, gss_cred_id_t in_claimantCredHandle, gss_ctx_id_t* io_contextHandle,
    gss_name_t in_targetName, gss_OID in_mechType, OM_uint32 in_reqFlags, OM_uint32 in_timeReq,
    gss_channel_bindings_t in_inputChanBindings, gss_buffer_t in_inputToken, gss_OID* out_actualMechType,
    gss_buffer_t out_outputToken, OM_uint32* out_retFlags, OM_uint32* out_timeRec)
{
    CheckDelayLoad();
    return m_initSecContext(out_minorStatus, in_claimantCredHandle, io_contextHandle, in_targetName,
                            in_mechType, in_reqFlags, in_timeReq, in_inputChanBindings, in_inputToken,
                            out_actualMechType, out_outputToken, out_retFlags, out_timeRec);
}

// io_contextHandle must be GSS_C_NO_CONTEXT for the first token of an exchange and the handle from
// the previous call for the following ones; VaravCredentialFactory keeps it in m_acceptContext in
// between.
OM_uint32 GSSAPIWrapper::gss_accept_sec_context(
    OM_uint32* out_minorStatus, gss_ctx_id_t* io_contextHandle, gss_cred_id_t in_acceptorCredHandle,
    gss_buffer_t in_inputTokenBuffer, gss_channel_bindings_t in_inputChanBindings, gss_name_t* out_srcName,
    gss_OID* out_mechType, gss_buffer_t out_outputToken, OM_uint32* out_retFlags, OM_uint32* out_timeRec,
    gss_cred_id_t* out_delegatedCredHandle)
{
    CheckDelayLoad();
    return m_acceptSecContext(out_minorStatus, io_contextHandle, in_acceptorCredHandle, in_inputTokenBuffer,
                              in_inputChanBindings, out_srcName, out_mechType, out_outputToken, out_retFlags,
                              out_timeRec, out_delegatedCredHandle);
}

OM_uint32 GSSAPIWrapper::gss_delete_sec_context(OM_uint32* out_minorStatus, gss_ctx_id_t* io_contextHandle,
                                                gss_buffer_t out_outputToken)
{
    CheckDelayLoad();
    return m_deleteSecContext(out_minorStatus, io_contextHandle, out_outputToken);
}

OM_uint32 GSSAPIWrapper::gss_import_name(OM_uint32* out_minorStatus, gss_buffer_t in_inputNameBuffer,
                                         gss_OID in_inputNameType, gss_name_t* out_outputName)
{
    CheckDelayLoad();
    return m_importName(out_minorStatus, in_inputNameBuffer, in_inputNameType, out_outputName);
}

OM_uint32 GSSAPIWrapper::gss_display_name(OM_uint32* out_minorStatus, gss_name_t in_inputName,
                                          gss_buffer_t out_outputNameBuffer, gss_OID* out_outputNameType)
{
    CheckDelayLoad();
    return m_displayName(out_minorStatus, in_inputName, out_outputNameBuffer, out_outputNameType);
}

OM_uint32 GSSAPIWrapper::gss_release_name(OM_uint32* out_minorStatus, gss_name_t* io_inputName)
{
    CheckDelayLoad();
    return m_releaseName(out_minorStatus, io_inputName);
}

OM_uint32 GSSAPIWrapper::gss_inquire_cred(OM_uint32* out_minorStatus, gss_cred_id_t in_credHandle,
                                          gss_name_t* out_name, OM_uint32* out_lifetime,
                                          gss_cred_usage_t* out_credUsage, gss_OID_set* out_mechanisms)
{
    CheckDelayLoad();
    return m_inquireCred(out_minorStatus, in_credHandle, out_name, out_lifetime, out_credUsage,
                         out_mechanisms);
}

OM_uint32 GSSAPIWrapper::gss_inquire_context(OM_uint32* out_minorStatus, gss_ctx_id_t in_contextHandle,
                                             gss_name_t* out_srcName, gss_name_t* out_targName,
                                             OM_uint32* out_lifetimeRec, gss_OID* out_mechType,
                                             OM_uint32* out_ctxFlags, int* out_locallyInitiated,
                                             int* out_isOpen)
{
    CheckDelayLoad();
    return m_inquireContext(out_minorStatus, in_contextHandle, out_srcName, out_targName, out_lifetimeRec,
                            out_mechType, out_ctxFlags, out_locallyInitiated, out_isOpen);
}

} // namespace Support
} // namespace Varav
