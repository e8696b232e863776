/* The script and the record of the stand-in GSS-API library: a test sets the answers through
 * the exported variable FakeGssapi_state and reads back what the code asked for. */
#ifndef VARAV_TESTS_FAKEGSSAPISTATE_H
#define VARAV_TESTS_FAKEGSSAPISTATE_H

#include <gssapi/gssapi.h>

#ifdef __cplusplus
extern "C"
{
#endif

#define FAKE_GSSAPI_MAX_STEPS 8

    typedef struct FakeGssapiState
    {
        /* Answers. A step's token of NULL gives an empty output token. */
        OM_uint32 acquireMajor;
        OM_uint32 acquireMinor;
        OM_uint32 importMajor;
        OM_uint32 inquireCredMajor;
        OM_uint32 displayNameMajor;
        OM_uint32 inquireContextMajor;
        OM_uint32 displayStatusMajor;
        OM_uint32 initMajor[FAKE_GSSAPI_MAX_STEPS];
        const char* initToken[FAKE_GSSAPI_MAX_STEPS];
        OM_uint32 acceptMajor[FAKE_GSSAPI_MAX_STEPS];
        const char* acceptToken[FAKE_GSSAPI_MAX_STEPS];
        /* Principal of the credential acquired without a name, and of an accepted client. */
        char defaultPrincipal[64];
        char clientPrincipal[64];

        /* Record. */
        int acquireCalls;
        int initCalls;
        int acceptCalls;
        OM_uint32 lastAcquireUsage;
        int lastAcquireHadName;
        OM_uint32 lastInitFlags;
        int lastInitHadInputToken;
        char lastInputToken[64];
        int lastAcceptHadInputToken;
        /* Objects handed out and not yet released. */
        int liveNames;
        int liveCredentials;
        int liveContexts;
        int liveBuffers;
    } FakeGssapiState;

#ifdef __cplusplus
}
#endif

#endif
