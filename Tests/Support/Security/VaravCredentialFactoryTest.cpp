// The acceptor's side of the exchange and the authenticated client's credentials, scripted
// through the stand-in library; the server credential's failure through the MIT library.

#include "SecurityTestSupport.h"
#include "Support/Security/GSSAPIWrapper.h"
#include "Support/Security/VaravAuthenticatedCredentials.h"
#include "Support/Security/VaravCredentialFactory.h"

#include <gtest/gtest.h>

#include <regex>

using Varav::Support::AutoArrayPtr;
using Varav::Support::AutoPtr;
using Varav::Support::GSSAPIWrapper;
using Varav::Support::ICredentials;
using Varav::Support::varav_wstring;
using Varav::Support::VaravAuthenticatedCredentials;
using Varav::Support::VaravCredentialFactory;

namespace
{

// The array is sized from the string, with no terminator added, so "client-token-1" becomes a
// token of exactly 14 bytes, the size the DEBUG lines of the exchange test expect.
AutoArrayPtr<unsigned char> Token(const std::string& in_bytes)
{
    AutoArrayPtr<unsigned char> token(in_bytes.size());
    memcpy(token.Get(), in_bytes.data(), in_bytes.size());
    return token;
}

// The length has to come from the array, because the token bytes carry no terminator.
std::string Bytes(const AutoArrayPtr<unsigned char>& in_token)
{
    return std::string(reinterpret_cast<const char*>(in_token.Get()), in_token.GetLength());
}

// Factories in these tests are given the addresses of m_log and m_gssapi. They are locals of the
// test body, so they are destroyed before the fixture's members, and m_fake, declared first, is
// destroyed last.
class VaravCredentialFactoryTest : public ::testing::Test
{
protected:
    VaravCredentialFactoryTest() : m_gssapi(VaravTest::FakeGssapiLibrary::Names()) {}

    // A fatal failure here skips the test body, which would otherwise read State() from a library
    // that did not open.
    void SetUp() override { ASSERT_TRUE(m_fake.IsOpen()); }

    void ExpectNothingLeft()
    {
        EXPECT_EQ(0, State().liveContexts);
        EXPECT_EQ(0, State().liveCredentials);
        EXPECT_EQ(0, State().liveNames);
        EXPECT_EQ(0, State().liveBuffers);
    }

    FakeGssapiState& State() { return m_fake.State(); }

    VaravTest::FakeGssapiLibrary m_fake;
    VaravTest::LineRecordingLogger m_log;
    GSSAPIWrapper m_gssapi;
};

// The order of the checks matters: the acquire count is read before GetName(), because asking for
// the name is what triggers the acquisition. The usage recorded afterwards shows that local
// credentials are for initiating, not accepting.
TEST_F(VaravCredentialFactoryTest, LocalCredentialsAcquireNothingYet)
{
    VaravCredentialFactory factory(&m_log, &m_gssapi);
    AutoPtr<ICredentials> credentials = factory.GetLocalCredentials();
    ASSERT_FALSE(credentials.IsNull());
    EXPECT_EQ(0, State().acquireCalls);
    EXPECT_EQ("user@VARAV.TEST", credentials->GetName().GetAsUTF8());
    EXPECT_EQ(static_cast<OM_uint32>(GSS_C_INITIATE), State().lastAcquireUsage);
}

TEST_F(VaravCredentialFactoryTest, ExchangeContinuesThenYieldsTheClient)
{
    // The script is indexed by accept call: the first call takes entry 0 and the second entry 1.
    // Entry 1 gets no output token, which is why toSend must come back null from the second step.
    State().acceptMajor[0] = GSS_S_CONTINUE_NEEDED;
    State().acceptToken[0] = "server-token-1";
    State().acceptMajor[1] = GSS_S_COMPLETE;
    {
        VaravCredentialFactory factory(&m_log, &m_gssapi);
        AutoArrayPtr<unsigned char> toSend;

        AutoPtr<ICredentials> client = factory.GetAuthenticatedCredentials(Token("client-token-1"), toSend);
        // A null result is not an error: it means the exchange is unfinished and toSend has to
        // travel to the client before the next call.
        EXPECT_TRUE(client.IsNull());
        EXPECT_EQ("server-token-1", Bytes(toSend));
        EXPECT_STREQ("client-token-1", State().lastInputToken);
        EXPECT_EQ(static_cast<OM_uint32>(GSS_C_ACCEPT), State().lastAcquireUsage);
        // Between the two calls the half-built context is held by the factory, so it must still be
        // alive here.
        EXPECT_EQ(1, State().liveContexts);

        // toSend still holds the first server token. The call has to empty it, or the caller would
        // send the old token again.
        client = factory.GetAuthenticatedCredentials(Token("client-token-2"), toSend);
        ASSERT_FALSE(client.IsNull());
        EXPECT_TRUE(toSend.IsNull());
        EXPECT_EQ(1, State().acquireCalls); // the server credential is kept
        EXPECT_EQ("client@VARAV.TEST", client->GetName().GetAsUTF8());

        // Two calls give three lines: the received size is logged for each call, the output size
        // only when a token was produced. Both client tokens and the server token are 14 bytes
        // long.
        EXPECT_EQ(
            (std::vector<std::string>{
                "DEBUG VaravCredentialFactory::GetAuthenticatedCredentials: The size of received security "
                "token from client is : 14 bytes",
                "DEBUG VaravCredentialFactory::GetAuthenticatedCredentials: Output token size: 14",
                "DEBUG VaravCredentialFactory::GetAuthenticatedCredentials: The size of received security "
                "token from client is : 14 bytes"}),
            m_log.Lines("DEBUG"));
        // Only the last INFO line is compared, so whatever was logged earlier in the exchange does
        // not affect this check.
        EXPECT_EQ(
            std::string("INFO VaravCredentialFactory::GetAuthenticatedCredentials: Security context has been "
                        "established."),
            m_log.Lines("INFO").back());
        // "token-" occurs in the three payloads but not in the messages, which write "token from"
        // and "token size". A match would therefore mean that token contents had reached the log.
        for (const std::string& line : m_log.AllLines())
        {
            EXPECT_EQ(std::string::npos, line.find("token-")) << line;
        }

        // The accepted context now belongs to the client's credentials.
        client.Clear();
        EXPECT_EQ(0, State().liveContexts);
    }
    ExpectNothingLeft();
}

TEST_F(VaravCredentialFactoryTest, EmptyFirstTokenIsPassedAsNoBuffer)
{
    State().acceptMajor[0] = GSS_S_COMPLETE;
    VaravCredentialFactory factory(&m_log, &m_gssapi);
    // The array starts with old content, so the null check at the end proves that the call cleared
    // it rather than merely left it alone.
    AutoArrayPtr<unsigned char> toSend = Token("old");
    AutoPtr<ICredentials> client = factory.GetAuthenticatedCredentials(AutoArrayPtr<unsigned char>(), toSend);
    EXPECT_FALSE(client.IsNull());
    // An empty array has to reach the library as an absent input token, not as a buffer of length
    // zero.
    EXPECT_EQ(0, State().lastAcceptHadInputToken);
    EXPECT_TRUE(toSend.IsNull());
}

// The client never answers the first server token. The count of one inside the scope shows there
// was a context to delete, so the final check really tests the factory's clean-up.
TEST_F(VaravCredentialFactoryTest, UnfinishedExchangeIsDeletedWithTheFactory)
{
    State().acceptMajor[0] = GSS_S_CONTINUE_NEEDED;
    State().acceptToken[0] = "t";
    {
        VaravCredentialFactory factory(&m_log, &m_gssapi);
        AutoArrayPtr<unsigned char> toSend;
        EXPECT_TRUE(factory.GetAuthenticatedCredentials(Token("c"), toSend).IsNull());
        EXPECT_EQ(1, State().liveContexts);
    }
    ExpectNothingLeft();
}

TEST_F(VaravCredentialFactoryTest, FailedStepEndsTheExchangeSoTheNextClientStartsAfresh)
{
    // Three accept calls are scripted: the first continues, the second fails and the third
    // completes. One factory serves all three.
    State().acceptMajor[0] = GSS_S_CONTINUE_NEEDED;
    State().acceptToken[0] = "t";
    State().acceptMajor[1] = GSS_S_DEFECTIVE_TOKEN;
    State().acceptMajor[2] = GSS_S_COMPLETE;
    {
        VaravCredentialFactory factory(&m_log, &m_gssapi);
        AutoArrayPtr<unsigned char> toSend;
        EXPECT_TRUE(factory.GetAuthenticatedCredentials(Token("c1"), toSend).IsNull());

        const std::string text = VaravTest::ExpectSupportErrorWithText(
            VaravTest::CatchErrorException([&] { factory.GetAuthenticatedCredentials(Token("c2"), toSend); }),
            "IntegratedSecurityAuthFailed");
        // GSS_S_DEFECTIVE_TOKEN is routine error 9 in the upper half of the status word: 9 * 65536
        // = 589824. The same text appears in the exception and at the end of the log line.
        EXPECT_EQ("Routine Error: \ngss 589824 line 1\ngss 589824 line 2\nMajor: 589824 Minor: 0", text);
        EXPECT_EQ(
            std::vector<std::string>{"ERROR VaravCredentialFactory::GetAuthenticatedCredentials: Failed to "
                                     "initialize security context: " +
                                     text},
            m_log.Lines("ERROR"));
        // The factory is still alive here, so the context was deleted by the failing step itself.
        // If it stayed, the next client's token would be fed into the broken exchange.
        EXPECT_EQ(0, State().liveContexts);

        AutoPtr<ICredentials> next = factory.GetAuthenticatedCredentials(Token("d1"), toSend);
        EXPECT_FALSE(next.IsNull());
    }
    ExpectNothingLeft();
}

TEST_F(VaravCredentialFactoryTest, AuthenticatedCredentialsOnlyHaveAName)
{
    State().acceptMajor[0] = GSS_S_COMPLETE;
    VaravCredentialFactory factory(&m_log, &m_gssapi);
    AutoArrayPtr<unsigned char> toSend;
    AutoPtr<ICredentials> client = factory.GetAuthenticatedCredentials(Token("c"), toSend);
    ASSERT_FALSE(client.IsNull());
    // GetCredentialHandle() is called below on the concrete class, hence the cast. The pointer is
    // borrowed: client remains the owner.
    VaravAuthenticatedCredentials* authenticated = dynamic_cast<VaravAuthenticatedCredentials*>(client.Get());
    ASSERT_NE(nullptr, authenticated);

    struct Action : ICredentials::PrivilegedAction
    {
        // ExecuteAs must throw before it touches the action, so a run is itself a test failure.
        void Run() override { ADD_FAILURE() << "ran"; }
    } action;
    struct Case
    {
        const char* operation;
        std::function<void()> call;
    };
    // Both overloads of GetSecurityContext and of GetCredentialHandle are listed, since each has
    // to refuse on its own. Overloads report the same operation name.
    const Case cases[] = {
        {"VaravAuthenticatedCredentials::ExecuteAs", [&] { client->ExecuteAs(action); }},
        {"VaravAuthenticatedCredentials::GetSecurityContext",
         [&] { client->GetSecurityContext(varav_wstring("HTTP/x@VARAV.TEST")); }},
        {"VaravAuthenticatedCredentials::GetSecurityContext", [&]
         { client->GetSecurityContext(varav_wstring("a@VARAV.TEST"), varav_wstring("HTTP/x@VARAV.TEST")); }},
        {"VaravAuthenticatedCredentials::GetCredentialHandle", [&] { authenticated->GetCredentialHandle(); }},
        {"VaravAuthenticatedCredentials::GetCredentialHandle",
         [&] { authenticated->GetCredentialHandle(varav_wstring("a@VARAV.TEST")); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.operation);
        const Varav::Support::ErrorException error = VaravTest::CatchErrorException(c.call);
        EXPECT_EQ("InvalidOperation", error.GetMessageKeyOrText().GetAsUTF8());
        EXPECT_EQ(3, error.GetComponentId());
        ASSERT_EQ(3u, error.GetMessageParams().size());
        EXPECT_EQ(c.operation, error.GetMessageParams()[0].GetAsUTF8());
        EXPECT_EQ("Security/VaravAuthenticatedCredentials_Unix", error.GetMessageParams()[1].GetAsUTF8());
        // The third parameter is checked by its form only: a positive decimal number without a
        // leading zero, so "42" passes while "0" and "042" do not.
        EXPECT_TRUE(std::regex_match(error.GetMessageParams()[2].GetAsUTF8(), std::regex("[1-9][0-9]*")));
    }
}

TEST_F(VaravCredentialFactoryTest, ClientNameFailures)
{
    struct Case
    {
        // A pointer to member lets one loop body choose which library call fails, by writing the
        // status through State().*failingCall.
        OM_uint32 FakeGssapiState::* failingCall;
        const char* logLine;
    };
    const Case cases[] = {
        {&FakeGssapiState::inquireContextMajor,
         "ERROR VaravAuthenticatedCredentials::GetName: Failed to inquire context for name: "},
        {&FakeGssapiState::displayNameMajor,
         "ERROR VaravAuthenticatedCredentials::GetName: Failed to get display "
         "name: "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.logLine);
        State().acceptMajor[0] = GSS_S_COMPLETE;
        // Without this reset the second case would read acceptMajor[1] instead of the entry set
        // just above.
        State().acceptCalls = 0;
        // A new logger for each case keeps the count of ERROR lines at one; m_log would gather
        // them across cases.
        VaravTest::LineRecordingLogger log;
        {
            VaravCredentialFactory factory(&log, &m_gssapi);
            AutoArrayPtr<unsigned char> toSend;
            AutoPtr<ICredentials> client = factory.GetAuthenticatedCredentials(Token("c"), toSend);
            ASSERT_FALSE(client.IsNull());
            // The failure is switched on only after the client exists, so the exchange succeeds
            // and GetName() alone meets it.
            State().*c.failingCall = GSS_S_FAILURE;
            const std::string text = VaravTest::ExpectSupportErrorWithText(
                VaravTest::CatchErrorException([&] { client->GetName(); }), "FailedToAcquireCredentials");
            // Restored before the next case, which would otherwise run with two failing calls and
            // could stop at the wrong one.
            State().*c.failingCall = GSS_S_COMPLETE;
            ASSERT_EQ(1u, log.Lines("ERROR").size());
            EXPECT_EQ(c.logLine + text, log.Lines("ERROR")[0]);
        }
        ExpectNothingLeft();
    }
}

// The server credential is acquired before the client's token matters, so the meaningless token
// "c" is enough. The error is about the missing keytab and carries FailedToAcquireCredentials, not
// the IntegratedSecurityAuthFailed of a bad token.
TEST(VaravCredentialFactoryMitTest, NoKeytabFailsTheFirstStep)
{
    VaravTest::PinMitLibrary();
    VaravTest::IsolatedKerberos kerberos;
    VaravTest::LineRecordingLogger log;
    GSSAPIWrapper gssapi;
    VaravCredentialFactory factory(&log, &gssapi);
    AutoArrayPtr<unsigned char> toSend;
    const std::string text = VaravTest::ExpectSupportErrorWithText(
        VaravTest::CatchErrorException([&] { factory.GetAuthenticatedCredentials(Token("c"), toSend); }),
        "FailedToAcquireCredentials");
    EXPECT_NE(std::string::npos, text.find("Keytab " + kerberos.KeytabName() + " is nonexistent or empty"))
        << text;
}

} // namespace
