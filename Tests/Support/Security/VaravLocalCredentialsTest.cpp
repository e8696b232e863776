// The local user's credentials: acquisition on demand, the per-principal cache, and failures,
// against the stand-in library and against the MIT library without any ticket.

#include "SecurityTestSupport.h"
#include "Support/Security/GSSAPIWrapper.h"
#include "Support/Security/VaravLocalCredentials.h"

#include <gtest/gtest.h>

using Varav::Support::GSSAPIWrapper;
using Varav::Support::ICredentials;
using Varav::Support::varav_wstring;
using Varav::Support::VaravLocalCredentials;

namespace
{

// The credentials objects receive the addresses of m_log and m_gssapi, so each test creates them
// as locals that end before the fixture does. The tests close an inner scope where they want to
// see what the destructor released.
class VaravLocalCredentialsTest : public ::testing::Test
{
protected:
    VaravLocalCredentialsTest() : m_gssapi(VaravTest::FakeGssapiLibrary::Names()) {}

    void SetUp() override { ASSERT_TRUE(m_fake.IsOpen()); }

    FakeGssapiState& State() { return m_fake.State(); }

    VaravTest::FakeGssapiLibrary m_fake;
    VaravTest::LineRecordingLogger m_log;
    GSSAPIWrapper m_gssapi;
};

// Construction must not even load the library, let alone call it. The load state is checked while
// the object lives, the acquire count after its destructor has run.
TEST_F(VaravLocalCredentialsTest, NothingIsAcquiredUntilAsked)
{
    {
        VaravLocalCredentials credentials(&m_log, &m_gssapi, false);
        EXPECT_FALSE(m_gssapi.IsLoaded());
    }
    EXPECT_EQ(0, State().acquireCalls);
}

TEST_F(VaravLocalCredentialsTest, DefaultCredentialIsAcquiredOnceAndReleasedAtTheEnd)
{
    {
        VaravLocalCredentials credentials(&m_log, &m_gssapi, false);
        const gss_cred_id_t first = credentials.GetCredentialHandle();
        EXPECT_NE(GSS_C_NO_CREDENTIAL, first);
        // The second request must return the same handle from the cache; the count of one below
        // confirms that the library was not asked again.
        EXPECT_EQ(first, credentials.GetCredentialHandle());
        EXPECT_EQ(1, State().acquireCalls);
        EXPECT_EQ(static_cast<OM_uint32>(GSS_C_INITIATE), State().lastAcquireUsage);
        // The default credential is requested without a name, unlike a principal's credential.
        EXPECT_EQ(0, State().lastAcquireHadName);
        EXPECT_EQ("user@VARAV.TEST", credentials.GetName().GetAsUTF8());
        // GetName() works from the handle already held, so the count has not moved.
        EXPECT_EQ(1, State().acquireCalls);
        EXPECT_EQ(
            std::vector<std::string>{"INFO VaravLocalCredentials::DelayAcquireCredentials: Successfully "
                                     "acquired credentials for current user."},
            m_log.Lines("INFO"));
    }
    // The handle belongs to the credentials object and is released by its destructor, so these
    // counts are meaningful only after the scope has closed.
    EXPECT_EQ(0, State().liveCredentials);
    EXPECT_EQ(0, State().liveNames);
    EXPECT_EQ(0, State().liveBuffers);
}

TEST_F(VaravLocalCredentialsTest, PrincipalIsFoundWhateverItsCase)
{
    {
        VaravLocalCredentials credentials(&m_log, &m_gssapi, false);
        const gss_cred_id_t service = credentials.GetCredentialHandle(varav_wstring("svc@VARAV.TEST"));
        EXPECT_EQ(1, State().lastAcquireHadName);
        EXPECT_EQ(service, credentials.GetCredentialHandle(varav_wstring("SVC@varav.test")));
        EXPECT_EQ(1, State().acquireCalls);
        EXPECT_EQ("svc@VARAV.TEST", credentials.GetName(service).GetAsUTF8());
        // A different principal gets its own entry and handle, so the count rises to 2. Both
        // handles must be gone after the scope.
        EXPECT_NE(service, credentials.GetCredentialHandle(varav_wstring("other@VARAV.TEST")));
        EXPECT_EQ(2, State().acquireCalls);
    }
    EXPECT_EQ(0, State().liveCredentials);
    EXPECT_EQ(0, State().liveNames);
}

TEST_F(VaravLocalCredentialsTest, DefaultCredentialOfAKnownPrincipalKeepsTheEarlierHandle)
{
    {
        VaravLocalCredentials credentials(&m_log, &m_gssapi, false);
        const gss_cred_id_t named = credentials.GetCredentialHandle(varav_wstring("USER@varav.test"));
        EXPECT_EQ(named, credentials.GetCredentialHandle());
        // One acquisition was for the named principal and one for the default, although only one
        // handle survives.
        EXPECT_EQ(2, State().acquireCalls);
        EXPECT_EQ(1, State().liveCredentials); // the second handle was released at once
    }
    EXPECT_EQ(0, State().liveCredentials);
}

// For the local user the action runs directly, before ExecuteAs returns, and needs no credential:
// the acquire count stays at zero.
TEST_F(VaravLocalCredentialsTest, ExecuteAsRunsTheActionHere)
{
    struct Action : ICredentials::PrivilegedAction
    {
        void Run() override { ++runs; }
        int runs = 0;
    } action;
    VaravLocalCredentials credentials(&m_log, &m_gssapi, false);
    credentials.ExecuteAs(action);
    EXPECT_EQ(1, action.runs);
    EXPECT_EQ(0, State().acquireCalls);
}

// One row names the library call to fail, the request that leads to it, and the message key and
// log line expected.
struct FailureCase
{
    const char* name;
    OM_uint32 FakeGssapiState::* failingCall;
    bool isNamed; // a principal rather than the default credential
    const char* key;
    // Only the beginning of the logged line; the status text that may follow is not compared.
    const char* logLine;
};

// The last two rows fail after the default credential has been acquired, while its name is being
// read. They therefore expect FailedToGetUsername, and the handle just acquired still has to be
// released.
const FailureCase kFailureCases[] = {
    {"principal not importable", &FakeGssapiState::importMajor, true, "FailedToAcquireCredentials",
     "ERROR VaravLocalCredentials::DelayAcquireCredentials: Failed to import name: bob@VARAV.TEST"},
    {"principal not acquirable", &FakeGssapiState::acquireMajor, true, "FailedToAcquireCredentials",
     "ERROR VaravLocalCredentials::DelayAcquireCredentials: Failed to acquire credentials: Routine Error: "},
    {"default not acquirable", &FakeGssapiState::acquireMajor, false, "FailedToAcquireCredentials",
     "ERROR VaravLocalCredentials::DelayAcquireCredentials: Failed to acquire credentials: Routine Error: "},
    {"default's name not readable", &FakeGssapiState::inquireCredMajor, false, "FailedToGetUsername",
     "ERROR VaravLocalCredentials::GetName: Failed to inquire credentials for name: Routine Error: "},
    {"default's name not displayable", &FakeGssapiState::displayNameMajor, false, "FailedToGetUsername",
     "ERROR VaravLocalCredentials::GetName: Failed to get display name: Routine Error: "},
};

TEST_F(VaravLocalCredentialsTest, FailuresAreLoggedThrownAndLeaveNothingBehind)
{
    for (const FailureCase& c : kFailureCases)
    {
        SCOPED_TRACE(c.name);
        VaravTest::LineRecordingLogger log;
        // Clears the fields placed before defaultPrincipal, and leaves that field and those after
        // it alone. GSS_S_COMPLETE is 0, so zeroed status codes mean success and the failure of
        // the previous row is gone. A new scripted status or counter must be declared before
        // defaultPrincipal to be reset here.
        memset(&State(), 0, offsetof(FakeGssapiState, defaultPrincipal));
        State().*c.failingCall = GSS_S_FAILURE;
        {
            VaravLocalCredentials credentials(&log, &m_gssapi, false);
            const std::string text = VaravTest::ExpectSupportErrorWithText(
                VaravTest::CatchErrorException(
                    [&]
                    {
                        // GetCredentialHandle() also covers the name failures, because the default
                        // credential's name is read while the handle is being obtained.
                        c.isNamed ? credentials.GetCredentialHandle(varav_wstring("bob@VARAV.TEST"))
                                  : credentials.GetCredentialHandle();
                    }),
                c.key);
            // GSS_S_FAILURE is routine error 13, and 13 * 65536 = 851968. A find result of 0 means
            // that the text starts with this string.
            EXPECT_EQ(0u, text.find("Routine Error: \ngss 851968 line 1\n")) << text;
            const std::vector<std::string> errors = log.Lines("ERROR");
            ASSERT_EQ(1u, errors.size());
            EXPECT_EQ(0u, errors[0].find(c.logLine)) << errors[0];
        }
        // Checked after the object is gone, for each row: a failure part-way must not leave the
        // imported name, the handle or a message buffer behind.
        EXPECT_EQ(0, State().liveCredentials);
        EXPECT_EQ(0, State().liveNames);
        EXPECT_EQ(0, State().liveBuffers);
    }
}

// The MIT library with no ticket cache and no keytab: acquisition fails cleanly.
class VaravLocalCredentialsMitTest : public ::testing::Test
{
protected:
    void SetUp() override { VaravTest::PinMitLibrary(); }

    VaravTest::IsolatedKerberos m_kerberos;
    VaravTest::LineRecordingLogger m_log;
    GSSAPIWrapper m_gssapi;
};

TEST_F(VaravLocalCredentialsMitTest, NoTicketCacheMeansNoDefaultCredential)
{
    VaravLocalCredentials credentials(&m_log, &m_gssapi, false);
    const std::string text = VaravTest::ExpectSupportErrorWithText(
        VaravTest::CatchErrorException([&] { credentials.GetCredentialHandle(); }),
        "FailedToAcquireCredentials");
    // GSS_S_NO_CRED is routine error 7: 7 * 65536 = 458752. The comparison stops after "Minor: ",
    // so the mechanism's own number is left open.
    EXPECT_EQ(
        0u, text.find("Routine Error: \nNo credentials were supplied, or the credentials were unavailable or "
                      "inaccessible\nMechanism Info: \nNo Kerberos credentials available (default cache: " +
                      m_kerberos.CacheName() + ")\nMajor: 458752 Minor: "))
        << text;
    ASSERT_EQ(1u, m_log.Lines("ERROR").size());
    EXPECT_EQ("ERROR VaravLocalCredentials::DelayAcquireCredentials: Failed to acquire credentials: " + text,
              m_log.Lines("ERROR")[0]);
}

// The bad name is reported as such, not as a missing credential, even though there is no ticket
// either. Only the start of the text is compared.
TEST_F(VaravLocalCredentialsMitTest, MalformedPrincipalIsABadName)
{
    VaravLocalCredentials credentials(&m_log, &m_gssapi, false);
    const std::string text = VaravTest::ExpectSupportErrorWithText(
        VaravTest::CatchErrorException([&] { credentials.GetCredentialHandle(varav_wstring("bad@@name@")); }),
        "FailedToAcquireCredentials");
    EXPECT_EQ(0u, text.find("Routine Error: \nAn invalid name was supplied\n")) << text;
}

TEST_F(VaravLocalCredentialsMitTest, NoKeytabMeansNoServerCredential)
{
    // The last constructor argument selects the server credential. With true the complaint is
    // about the keytab, whereas false in the tests above leads to the ticket cache.
    VaravLocalCredentials credentials(&m_log, &m_gssapi, true);
    const std::string text = VaravTest::ExpectSupportErrorWithText(
        VaravTest::CatchErrorException([&] { credentials.GetCredentialHandle(); }),
        "FailedToAcquireCredentials");
    EXPECT_NE(std::string::npos, text.find("Keytab " + m_kerberos.KeytabName() + " is nonexistent or empty"))
        << text;
}

} // namespace
