// The initiator's token exchange: scripted through the stand-in library, and failing against
// the MIT library when there is no ticket to start from.

#include "SecurityTestSupport.h"
#include "Support/Security/GSSAPIWrapper.h"
#include "Support/Security/VaravSecurityContext.h"

#include <gtest/gtest.h>

using Varav::Support::AutoArrayPtr;
using Varav::Support::GSSAPIWrapper;
using Varav::Support::varav_wstring;
using Varav::Support::VaravSecurityContext;

namespace
{

// The service principal used as the target throughout; the context imports it as a GSS-API name.
const char TARGET[] = "HTTP/srv.varav.test@VARAV.TEST";

// Copies the bytes as they are, without a terminator, so the array's length is the token's length.
AutoArrayPtr<unsigned char> Token(const std::string& in_bytes)
{
    AutoArrayPtr<unsigned char> token(in_bytes.size());
    memcpy(token.Get(), in_bytes.data(), in_bytes.size());
    return token;
}

std::string Bytes(const AutoArrayPtr<unsigned char>& in_token)
{
    return std::string(reinterpret_cast<const char*>(in_token.Get()), in_token.GetLength());
}

// A context is given the addresses of m_log and m_gssapi, so it is created inside the test body
// and ends before the fixture's members.
class VaravSecurityContextTest : public ::testing::Test
{
protected:
    VaravSecurityContextTest() : m_gssapi(VaravTest::FakeGssapiLibrary::Names()) {}

    void SetUp() override { ASSERT_TRUE(m_fake.IsOpen()); }

    FakeGssapiState& State() { return m_fake.State(); }

    VaravTest::FakeGssapiLibrary m_fake;
    VaravTest::LineRecordingLogger m_log;
    GSSAPIWrapper m_gssapi;
};

TEST_F(VaravSecurityContextTest, ExchangeContinuesUntilTheEmptyToken)
{
    // Each initiator step takes the next entry of the script. Entry 1 has no output token, which
    // makes the second step the last one.
    State().initMajor[0] = GSS_S_CONTINUE_NEEDED;
    State().initToken[0] = "client-token-1";
    State().initMajor[1] = GSS_S_COMPLETE;
    {
        VaravSecurityContext context(&m_log, &m_gssapi, GSS_C_NO_CREDENTIAL, varav_wstring(TARGET));
        // The target is imported by the constructor, before any token is asked for, and the name
        // is kept for the later steps.
        EXPECT_EQ(1, State().liveNames);

        const AutoArrayPtr<unsigned char> first = context.GetToken();
        EXPECT_EQ("client-token-1", Bytes(first));
        // The first step has nothing from the server yet, so the library must see no input token.
        EXPECT_EQ(0, State().lastInitHadInputToken);

        const AutoArrayPtr<unsigned char> last = context.UpdateToken(Token("server-token-1"));
        // A null token tells the caller that the exchange is complete and nothing remains to be
        // sent.
        EXPECT_TRUE(last.IsNull());
        EXPECT_EQ(1, State().lastInitHadInputToken);
        EXPECT_STREQ("server-token-1", State().lastInputToken);
        EXPECT_EQ(2, State().initCalls);

        // Two steps but one line, because the size is logged only when there is an output token:
        // "client-token-1" has 14 bytes. The line names UpdateToken although the test called
        // GetToken(), so the first step runs through the same code.
        EXPECT_EQ(
            (std::vector<std::string>{"DEBUG VaravSecurityContext::UpdateToken: Output token size: 14"}),
            m_log.Lines("DEBUG"));
        EXPECT_EQ((std::vector<std::string>{
                      "INFO VaravSecurityContext::UpdateToken: Security context has been established."}),
                  m_log.Lines("INFO"));
        // Tokens are credentials: only their sizes reach the log.
        for (const std::string& line : m_log.AllLines())
        {
            EXPECT_EQ(std::string::npos, line.find("token-1")) << line;
        }
    }
    // The context and the imported target live as long as the object, so they are counted after
    // its scope.
    EXPECT_EQ(0, State().liveContexts);
    EXPECT_EQ(0, State().liveNames);
    EXPECT_EQ(0, State().liveBuffers);
}

// The request flags can be set only until the first step has produced a context; after that both
// setters throw and leave the values unchanged.
TEST_F(VaravSecurityContextTest, RequestFlagsReachTheFirstStepAndThenFreeze)
{
    struct Case
    {
        bool mutual;
        bool delegation;
        OM_uint32 flags;
    };
    // The expected values are the GSS-API request bits: delegation is 1 and mutual authentication
    // is 2, so both together give 1 + 2 = 3.
    const Case cases[] = {{false, false, 0}, {true, false, 2}, {false, true, 1}, {true, true, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        State().initMajor[0] = GSS_S_CONTINUE_NEEDED;
        State().initToken[0] = "t";
        State().initCalls = 0;
        VaravSecurityContext context(&m_log, &m_gssapi, GSS_C_NO_CREDENTIAL, varav_wstring(TARGET));
        EXPECT_FALSE(context.GetRequestMutualAuthentication());
        EXPECT_FALSE(context.GetRequestDelegation());
        context.SetRequestMutualAuthentication(c.mutual);
        context.SetRequestDelegation(c.delegation);
        EXPECT_EQ(c.mutual, context.GetRequestMutualAuthentication());
        EXPECT_EQ(c.delegation, context.GetRequestDelegation());
        // This first step passes the flags to the library and starts the exchange, which closes
        // the setters.
        context.GetToken();
        EXPECT_EQ(c.flags, State().lastInitFlags);

        // Pass 0 tries the mutual authentication setter and pass 1 the delegation setter, so each
        // is shown to refuse.
        for (int flag = 0; flag < 2; ++flag)
        {
            const Varav::Support::ErrorException error = VaravTest::CatchErrorException(
                [&]
                {
                    (0 == flag) ? context.SetRequestMutualAuthentication(true)
                                : context.SetRequestDelegation(true);
                });
            EXPECT_EQ("SecurityContextInProgress", error.GetMessageKeyOrText().GetAsUTF8());
            EXPECT_TRUE(error.GetMessageParams().empty());
        }
        // In the cases where mutual is false, the refused call tried to set true, so reading false
        // here shows that the setter threw before storing.
        EXPECT_EQ(c.mutual, context.GetRequestMutualAuthentication());
    }
}

TEST_F(VaravSecurityContextTest, FailedStepIsLoggedAndThrown)
{
    State().initMajor[0] = GSS_S_CONTINUE_NEEDED;
    State().initToken[0] = "t";
    State().initMajor[1] = GSS_S_DEFECTIVE_TOKEN;
    {
        VaravSecurityContext context(&m_log, &m_gssapi, GSS_C_NO_CREDENTIAL, varav_wstring(TARGET));
        // The first step succeeds, so a context already exists when the second fails. The counts
        // after the scope then show that it was deleted as well.
        context.GetToken();
        const std::string text = VaravTest::ExpectSupportErrorWithText(
            VaravTest::CatchErrorException([&] { context.UpdateToken(Token("garbage")); }),
            "IntegratedSecurityAuthFailed");
        // 589824 is GSS_S_DEFECTIVE_TOKEN, 9 * 65536, set for the second step above.
        EXPECT_EQ("Routine Error: \ngss 589824 line 1\ngss 589824 line 2\nMajor: 589824 Minor: 0", text);
        EXPECT_EQ(
            std::vector<std::string>{"ERROR VaravSecurityContext::UpdateToken: Failed to initialize security "
                                     "context: " +
                                     text},
            m_log.Lines("ERROR"));
    }
    EXPECT_EQ(0, State().liveContexts);
    EXPECT_EQ(0, State().liveNames);
    EXPECT_EQ(0, State().liveBuffers);
}

// The exception leaves the constructor, so no object exists that could report the failure later;
// the ERROR line must be written before the throw.
TEST_F(VaravSecurityContextTest, TargetThatCannotBeImportedFailsTheConstruction)
{
    State().importMajor = GSS_S_BAD_NAME;
    const std::string text = VaravTest::ExpectSupportErrorWithText(
        VaravTest::CatchErrorException(
            [&]
            { VaravSecurityContext context(&m_log, &m_gssapi, GSS_C_NO_CREDENTIAL, varav_wstring(TARGET)); }),
        "IntegratedSecurityAuthFailed");
    // GSS_S_BAD_NAME is routine error 2: 2 * 65536 = 131072.
    EXPECT_EQ(0u, text.find("Routine Error: \ngss 131072 line 1")) << text;
    EXPECT_EQ(
        std::vector<std::string>{"ERROR VaravSecurityContext::VaravSecurityContext: Failed to initialize "
                                 "security context: " +
                                 text},
        m_log.Lines("ERROR"));
}

class VaravSecurityContextMitTest : public ::testing::Test
{
protected:
    void SetUp() override { VaravTest::PinMitLibrary(); }

    VaravTest::IsolatedKerberos m_kerberos;
    VaravTest::LineRecordingLogger m_log;
    GSSAPIWrapper m_gssapi;
};

TEST_F(VaravSecurityContextMitTest, FirstStepWithoutATicketFails)
{
    // Construction succeeds without a ticket, because it only imports the target; credentials are
    // first needed by GetToken(). That is why the constructor call stands outside the lambda.
    VaravSecurityContext context(&m_log, &m_gssapi, GSS_C_NO_CREDENTIAL, varav_wstring(TARGET));
    const std::string text = VaravTest::ExpectSupportErrorWithText(
        VaravTest::CatchErrorException([&] { context.GetToken(); }), "IntegratedSecurityAuthFailed");
    EXPECT_EQ(0u, text.find("Routine Error: \nNo credentials were supplied")) << text;
    // The cache named in the message is the isolated one, which shows that the default cache of
    // the user running the tests was not consulted.
    EXPECT_NE(std::string::npos,
              text.find("No Kerberos credentials available (default cache: " + m_kerberos.CacheName() + ")"))
        << text;
    ASSERT_EQ(1u, m_log.Lines("ERROR").size());
    EXPECT_EQ("ERROR VaravSecurityContext::UpdateToken: Failed to initialize security context: " + text,
              m_log.Lines("ERROR")[0]);
    // No context came of it: the request flags are still open.
    EXPECT_NO_THROW(context.SetRequestMutualAuthentication(true));
}

// With an empty target the constructor itself throws, so it has to be inside the lambda. The minor
// status is 0 and the text has no "Mechanism Info" part, so here it can be compared in full.
TEST_F(VaravSecurityContextMitTest, EmptyTargetIsABadName)
{
    const std::string text = VaravTest::ExpectSupportErrorWithText(
        VaravTest::CatchErrorException(
            [&] { VaravSecurityContext context(&m_log, &m_gssapi, GSS_C_NO_CREDENTIAL, varav_wstring("")); }),
        "IntegratedSecurityAuthFailed");
    EXPECT_EQ("Routine Error: \nAn invalid name was supplied\nMajor: 131072 Minor: 0", text);
}

} // namespace
