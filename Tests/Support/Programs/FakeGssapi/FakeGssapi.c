/* A stand-in for the GSS-API library that answers from a script, so that the security classes
 * run their token exchanges without a Kerberos server. Handles are heap objects, so a leak or a
 * double release shows under the sanitizers and in the live counts. */
#include "FakeGssapiState.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Keeps the entry points and the state visible to other modules even when the library is built
   with hidden visibility. */
#define EXPORT __attribute__((visibility("default")))

/* The script and the record in one object: tests set the result codes, tokens and principals, and
   the functions below store what they were called with. The live counters go up on creation and
   down on release, so they return to their starting value when a caller releases everything. */
EXPORT FakeGssapiState FakeGssapi_state;

typedef struct FakeCredential
{
    /* Longer principals are cut to 63 characters, since snprintf keeps room for the terminator. */
    char principal[64];
} FakeCredential;

typedef struct FakeContext
{
    int steps;
} FakeContext;

/* The length is passed in because GSS-API buffers need not be null-terminated. The copy always is,
   so names can later be used as plain C strings; the caller owns it. */
static char* CopyText(const char* in_text, size_t in_length)
{
    char* copy = (char*)malloc(in_length + 1);
    memcpy(copy, in_text, in_length);
    copy[in_length] = '\0';
    return copy;
}

/* A name handle is just the copied text under another type. That is why gss_display_name can read
   it as a string and gss_release_name can pass it to free. */
static gss_name_t NewName(const char* in_text, size_t in_length)
{
    ++FakeGssapi_state.liveNames;
    return (gss_name_t)CopyText(in_text, in_length);
}

/* A null text produces an empty buffer and is not counted, matching gss_release_buffer, which
   ignores a buffer without a value. An empty but non-null text is allocated and counted. The
   length leaves out the terminator. */
static void FillBuffer(gss_buffer_t out_buffer, const char* in_text)
{
    if (NULL == in_text)
    {
        out_buffer->length = 0;
        out_buffer->value = NULL;
        return;
    }
    out_buffer->length = strlen(in_text);
    out_buffer->value = CopyText(in_text, out_buffer->length);
    ++FakeGssapi_state.liveBuffers;
}

static void RecordInput(gss_buffer_t in_token, int* out_hadToken)
{
    *out_hadToken = (GSS_C_NO_BUFFER != in_token);
    FakeGssapi_state.lastInputToken[0] = '\0';
    /* The strict comparison leaves one byte for the terminator. A token that does not fit is
       recorded as empty text, while the flag above still says that one was passed. Both directions
       of the exchange share this field, so it holds the token of the latest call. */
    if ((GSS_C_NO_BUFFER != in_token) && (in_token->length < sizeof(FakeGssapi_state.lastInputToken)))
    {
        memcpy(FakeGssapi_state.lastInputToken, in_token->value, in_token->length);
        FakeGssapi_state.lastInputToken[in_token->length] = '\0';
    }
}

EXPORT OM_uint32 gss_acquire_cred(OM_uint32* minor, gss_name_t name, OM_uint32 time, gss_OID_set mechs,
                                  gss_cred_usage_t usage, gss_cred_id_t* cred, gss_OID_set* actualMechs,
                                  OM_uint32* timeRec)
{
    (void)time;
    (void)mechs;
    (void)actualMechs;
    (void)timeRec;
    /* The call is recorded before the scripted result is looked at, so a test can also inspect
       attempts that fail. */
    ++FakeGssapi_state.acquireCalls;
    FakeGssapi_state.lastAcquireUsage = (OM_uint32)usage;
    FakeGssapi_state.lastAcquireHadName = (GSS_C_NO_NAME != name);
    *minor = FakeGssapi_state.acquireMinor;
    /* A scripted failure leaves the caller's handle untouched and creates nothing, so there is
       nothing to release. */
    if (GSS_ERROR(FakeGssapi_state.acquireMajor))
    {
        return FakeGssapi_state.acquireMajor;
    }
    FakeCredential* credential = (FakeCredential*)calloc(1, sizeof(FakeCredential));
    /* Without a name the credential gets the scripted default principal, which gss_inquire_cred
       later reports. */
    snprintf(credential->principal, sizeof(credential->principal), "%s",
             (GSS_C_NO_NAME != name) ? (const char*)name : FakeGssapi_state.defaultPrincipal);
    ++FakeGssapi_state.liveCredentials;
    *cred = (gss_cred_id_t)credential;
    return GSS_S_COMPLETE;
}

EXPORT OM_uint32 gss_release_cred(OM_uint32* minor, gss_cred_id_t* cred)
{
    *minor = 0;
    /* Resetting the handle makes a repeated release through the same variable a no-op. A release
       through another copy of the handle would free the same block again, which the sanitizers
       report. */
    if (GSS_C_NO_CREDENTIAL != *cred)
    {
        free(*cred);
        *cred = GSS_C_NO_CREDENTIAL;
        --FakeGssapi_state.liveCredentials;
    }
    return GSS_S_COMPLETE;
}

EXPORT OM_uint32 gss_display_status(OM_uint32* minor, OM_uint32 status, int type, gss_OID mech,
                                    OM_uint32* context, gss_buffer_t text)
{
    (void)mech;
    *minor = 0;
    if (GSS_ERROR(FakeGssapi_state.displayStatusMajor))
    {
        return FakeGssapi_state.displayStatusMajor;
    }
    /* Two lines for each value, to exercise the message-context loop. */
    char line[64];
    snprintf(line, sizeof(line), "%s %u line %u", (GSS_C_GSS_CODE == type) ? "gss" : "mech", status,
             *context + 1);
    FillBuffer(text, line);
    *context = (0 == *context) ? 1 : 0;
    return GSS_S_COMPLETE;
}

EXPORT OM_uint32 gss_release_buffer(OM_uint32* minor, gss_buffer_t buffer)
{
    *minor = 0;
    /* Frees only the text, since the buffer structure belongs to the caller. Clearing the value
       keeps a second release from lowering the count again. */
    if ((GSS_C_NO_BUFFER != buffer) && (NULL != buffer->value))
    {
        free(buffer->value);
        buffer->value = NULL;
        buffer->length = 0;
        --FakeGssapi_state.liveBuffers;
    }
    return GSS_S_COMPLETE;
}

/* Plays the next scripted step of the initiating side. The step comes from the global call count,
   not from the context, so a new context continues the script unless the test resets the state. */
EXPORT OM_uint32 gss_init_sec_context(OM_uint32* minor, gss_cred_id_t cred, gss_ctx_id_t* context,
                                      gss_name_t target, gss_OID mech, OM_uint32 flags, OM_uint32 time,
                                      gss_channel_bindings_t bindings, gss_buffer_t input,
                                      gss_OID* actualMech, gss_buffer_t output, OM_uint32* retFlags,
                                      OM_uint32* timeRec)
{
    (void)cred;
    (void)target;
    (void)mech;
    (void)time;
    (void)bindings;
    (void)actualMech;
    (void)retFlags;
    (void)timeRec;
    *minor = 0;
    const int step = FakeGssapi_state.initCalls++;
    FakeGssapi_state.lastInitFlags = flags;
    RecordInput(input, &FakeGssapi_state.lastInitHadInputToken);
    /* Calls beyond the end of the script repeat its last entry. */
    const int index = (step < FAKE_GSSAPI_MAX_STEPS) ? step : FAKE_GSSAPI_MAX_STEPS - 1;
    output->length = 0;
    output->value = NULL;
    /* The error check comes before the context is created, so a failure on the first step leaves
       no context behind, while one from an earlier step stays for the caller to delete.
       GSS_S_CONTINUE_NEEDED is not an error for GSS_ERROR, so such a step still creates a context
       and returns its token. */
    if (GSS_ERROR(FakeGssapi_state.initMajor[index]))
    {
        return FakeGssapi_state.initMajor[index];
    }
    if (GSS_C_NO_CONTEXT == *context)
    {
        *context = (gss_ctx_id_t)calloc(1, sizeof(FakeContext));
        ++FakeGssapi_state.liveContexts;
    }
    ++((FakeContext*)*context)->steps;
    FillBuffer(output, FakeGssapi_state.initToken[index]);
    return FakeGssapi_state.initMajor[index];
}

/* The accepting counterpart, with its own call count and script. Unlike the initiating side it
   creates the context before checking for an error, so even a failed first call leaves one that
   the caller must delete. */
EXPORT OM_uint32 gss_accept_sec_context(OM_uint32* minor, gss_ctx_id_t* context, gss_cred_id_t cred,
                                        gss_buffer_t input, gss_channel_bindings_t bindings,
                                        gss_name_t* source, gss_OID* mech, gss_buffer_t output,
                                        OM_uint32* retFlags, OM_uint32* timeRec, gss_cred_id_t* delegated)
{
    (void)cred;
    (void)bindings;
    (void)source;
    (void)mech;
    (void)retFlags;
    (void)timeRec;
    (void)delegated;
    *minor = 0;
    const int step = FakeGssapi_state.acceptCalls++;
    RecordInput(input, &FakeGssapi_state.lastAcceptHadInputToken);
    const int index = (step < FAKE_GSSAPI_MAX_STEPS) ? step : FAKE_GSSAPI_MAX_STEPS - 1;
    output->length = 0;
    output->value = NULL;
    if (GSS_C_NO_CONTEXT == *context)
    {
        *context = (gss_ctx_id_t)calloc(1, sizeof(FakeContext));
        ++FakeGssapi_state.liveContexts;
    }
    ++((FakeContext*)*context)->steps;
    /* Like a real library in the middle of an exchange, a failure leaves the context in place. */
    if (GSS_ERROR(FakeGssapi_state.acceptMajor[index]))
    {
        return FakeGssapi_state.acceptMajor[index];
    }
    /* Reached only for steps that did not fail; after a failure the output stays the empty buffer
       set above. */
    FillBuffer(output, FakeGssapi_state.acceptToken[index]);
    return FakeGssapi_state.acceptMajor[index];
}

EXPORT OM_uint32 gss_delete_sec_context(OM_uint32* minor, gss_ctx_id_t* context, gss_buffer_t output)
{
    (void)output;
    *minor = 0;
    /* Accepts a handle without a context, so cleanup code can call it after a failed first step.
       The output token is left untouched. */
    if (GSS_C_NO_CONTEXT != *context)
    {
        free(*context);
        *context = GSS_C_NO_CONTEXT;
        --FakeGssapi_state.liveContexts;
    }
    return GSS_S_COMPLETE;
}

/* The name type is ignored and the text is taken over unchanged, so no form of name is rejected
   unless the script asks for a failure. */
EXPORT OM_uint32 gss_import_name(OM_uint32* minor, gss_buffer_t input, gss_OID type, gss_name_t* name)
{
    (void)type;
    *minor = 0;
    if (GSS_ERROR(FakeGssapi_state.importMajor))
    {
        return FakeGssapi_state.importMajor;
    }
    *name = NewName((const char*)input->value, input->length);
    return GSS_S_COMPLETE;
}

EXPORT OM_uint32 gss_display_name(OM_uint32* minor, gss_name_t name, gss_buffer_t text, gss_OID* type)
{
    (void)type;
    *minor = 0;
    /* Clearing the buffer first means that a scripted failure leaves something the caller can
       still pass to gss_release_buffer. */
    text->length = 0;
    text->value = NULL;
    if (GSS_ERROR(FakeGssapi_state.displayNameMajor))
    {
        return FakeGssapi_state.displayNameMajor;
    }
    FillBuffer(text, (const char*)name);
    return GSS_S_COMPLETE;
}

EXPORT OM_uint32 gss_release_name(OM_uint32* minor, gss_name_t* name)
{
    *minor = 0;
    /* Lowers the count only for a real handle, so names from gss_import_name and from the two
       inquire functions balance in the same way. */
    if (GSS_C_NO_NAME != *name)
    {
        free(*name);
        *name = GSS_C_NO_NAME;
        --FakeGssapi_state.liveNames;
    }
    return GSS_S_COMPLETE;
}

EXPORT OM_uint32 gss_inquire_cred(OM_uint32* minor, gss_cred_id_t cred, gss_name_t* name, OM_uint32* lifetime,
                                  gss_cred_usage_t* usage, gss_OID_set* mechs)
{
    (void)lifetime;
    (void)usage;
    (void)mechs;
    *minor = 0;
    if (GSS_ERROR(FakeGssapi_state.inquireCredMajor))
    {
        return FakeGssapi_state.inquireCredMajor;
    }
    /* The principal is read straight from the handle, so cred must be one that gss_acquire_cred
       returned. The caller gets a new name of its own to release, independent of the credential's
       lifetime. */
    const char* principal = ((FakeCredential*)cred)->principal;
    *name = NewName(principal, strlen(principal));
    return GSS_S_COMPLETE;
}

#ifndef FAKE_GSSAPI_WITHOUT_INQUIRE_CONTEXT
/* Reports the scripted client principal as the source, whatever context is passed, and leaves the
   other outputs unset. Building with FAKE_GSSAPI_WITHOUT_INQUIRE_CONTEXT gives a library that
   lacks this symbol, so callers can be run against that case too. */
EXPORT OM_uint32 gss_inquire_context(OM_uint32* minor, gss_ctx_id_t context, gss_name_t* source,
                                     gss_name_t* target, OM_uint32* lifetime, gss_OID* mech, OM_uint32* flags,
                                     int* local, int* open)
{
    (void)context;
    (void)target;
    (void)lifetime;
    (void)mech;
    (void)flags;
    (void)local;
    (void)open;
    *minor = 0;
    if (GSS_ERROR(FakeGssapi_state.inquireContextMajor))
    {
        return FakeGssapi_state.inquireContextMajor;
    }
    *source = NewName(FakeGssapi_state.clientPrincipal, strlen(FakeGssapi_state.clientPrincipal));
    return GSS_S_COMPLETE;
}
#endif
