// Checks the TLS, Basic and SPNEGO modes of the dialect test server as plain HTTP exchanges:
// which certificate a client accepts with which trusted file, who gets a 401, and that the
// request log never holds a credential.
#include "Common/HttpProbe.h"
#include "Common/ProtobufWire.h"
#include "Common/ScriptProcess.h"
#include "Common/TestPeers.h"

#include <gtest/gtest.h>

#include <curl/curl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

using Varav::EndToEnd::HttpProbe;
using Varav::EndToEnd::ProtobufWire;
using Varav::EndToEnd::ScriptProcess;
using Varav::EndToEnd::TestPeers;

namespace
{

// Posts an open-connection request to test servers that are already running, with good and bad
// certificates, passwords and tickets, and checks who gets through. TLS and Basic cases are tables
// walked by one test each, while SPNEGO switches the ticket cache between two posts. A refused
// certificate shows up as a libcurl error with no HTTP exchange; a refused login is a completed
// exchange with status 401. The request logs are read afterwards, to show that credentials arrived
// and were redacted.
std::string OpenConnection(const std::string& connectionId)
{
    std::string request;
    ProtobufWire::AppendBytes(request, 1, connectionId);
    std::string wire;
    ProtobufWire::AppendBytes(wire, 1, "org.apache.calcite.avatica.proto.Requests$OpenConnectionRequest");
    ProtobufWire::AppendBytes(wire, 2, request);
    return wire;
}

// The same word gives the same id throughout a process, which lets the SPNEGO test rebuild an id
// when it searches the log. Callers that need distinct ids must pass distinct words.
std::string UniqueId(const std::string& what)
{
    return "secure-" + what + "-" + std::to_string(getpid());
}

struct TlsCase
{
    const char* peer;
    const char* trusted; // peers.env key of the trusted file; "" for the system store
    bool verifyHost;
    int curlCode; // 0: the exchange completes with 200
};

// Rows work in groups where one thing changes. The two TLS_WRONGNAME rows trust the same file and
// differ only in the host check, so the name alone causes the failure. TLS_EXPIRED is trusted
// through its own certificate, which leaves the validity period as the reason for refusal.
const TlsCase kTlsCases[] = {
    {"TLS_SELFSIGNED", "SELFSIGNED_CERT", true, CURLE_OK},
    {"TLS_SELFSIGNED", "", true, CURLE_PEER_FAILED_VERIFICATION},
    {"TLS_SELFSIGNED", "CA_CERT", true, CURLE_PEER_FAILED_VERIFICATION},
    {"TLS_WRONGNAME", "WRONGNAME_CERT", true, CURLE_PEER_FAILED_VERIFICATION},
    {"TLS_WRONGNAME", "WRONGNAME_CERT", false, CURLE_OK},
    {"TLS_CA_ISSUED", "CA_CERT", true, CURLE_OK},
    {"TLS_CA_ISSUED", "SELFSIGNED_CERT", true, CURLE_PEER_FAILED_VERIFICATION},
    {"TLS_CA_ISSUED", "", true, CURLE_PEER_FAILED_VERIFICATION},
    {"TLS_EXPIRED", "EXPIRED_CERT", true, CURLE_PEER_FAILED_VERIFICATION},
};

TEST(SecureServer, AcceptsTheCertificateOnlyWithItsTrustedFile)
{
    // Numbers the ids, since several rows use the same peer.
    int n = 0;
    for (const TlsCase& c : kTlsCases)
    {
        SCOPED_TRACE(std::string(c.peer) + " trusting " + c.trusted +
                     (c.verifyHost ? "" : " without host check"));
        HttpProbe::Options options;
        // With an empty key, caFile keeps its default, and looking up an empty name in the peers'
        // settings is avoided.
        if (*c.trusted != '\0')
        {
            options.caFile = TestPeers::Get(c.trusted);
        }
        options.verifyHost = c.verifyHost;
        const std::string url = TestPeers::Url(c.peer);
        EXPECT_EQ(0u, url.rfind("https://127.0.0.1:", 0)) << url;
        const HttpProbe::Reply reply =
            HttpProbe::Post(url, OpenConnection(UniqueId("tls-" + std::to_string(n++))), options);
        EXPECT_EQ(c.curlCode, reply.curlCode) << reply.error;
        // After a failed handshake there is no HTTP status to check.
        if (c.curlCode == CURLE_OK)
        {
            EXPECT_EQ(200, reply.status) << reply.body;
        }
    }
}

struct BasicCase
{
    const char* name;
    const char* user;     // "" for no credentials; "*" for the configured user
    const char* password; // "*" for the configured password
    long status;
};

// The two middle rows each get one half right: the real user with a wrong password, then a wrong
// user with the real password.
const BasicCase kBasicCases[] = {
    {"no credentials", "", "", 401},
    {"wrong password", "*", "not-the-password", 401},
    {"unknown user", "mallory", "*", 401},
    {"right credentials", "*", "*", 200},
};

TEST(SecureServer, BasicAuthenticationAcceptsOnlyTheConfiguredUser)
{
    const std::string user = TestPeers::Get("BASIC_USER");
    const std::string password = TestPeers::Get("BASIC_PASSWORD");
    for (const char* peer : {"BASIC", "BASIC_TLS"})
    {
        for (const BasicCase& c : kBasicCases)
        {
            SCOPED_TRACE(std::string(peer) + ": " + c.name);
            HttpProbe::Options options;
            // Set for both peers to keep the loop simple; only the TLS peer presents a certificate
            // to check against it.
            options.caFile = TestPeers::Get("SELFSIGNED_CERT");
            // The conversion to std::string makes this a comparison of text; comparing the two
            // character pointers would compare addresses.
            options.user = std::string(c.user) == "*" ? user : c.user;
            options.password = std::string(c.password) == "*" ? password : c.password;
            const HttpProbe::Reply reply = HttpProbe::Post(
                TestPeers::Url(peer), OpenConnection(UniqueId(std::string(peer) + "-" + c.name)), options);
            // A 401 is a complete answer, so libcurl reports success in the refused rows too.
            EXPECT_EQ(CURLE_OK, reply.curlCode) << reply.error;
            EXPECT_EQ(c.status, reply.status) << reply.body;
        }
    }
    // The request logs show that credentials came, never what they were.
    for (const char* peer : {"BASIC", "BASIC_TLS"})
    {
        // Reads the log as one text, so the password is looked for everywhere in it and not only
        // in this test's lines. The checks below rely on the posts above having left both refused
        // and accepted requests.
        std::ifstream in(TestPeers::RequestLogPath(peer));
        std::stringstream log;
        log << in.rdbuf();
        EXPECT_NE(std::string::npos, log.str().find("\"Authorization\":\"Basic [redacted]\"")) << peer;
        EXPECT_EQ(std::string::npos, log.str().find(password)) << peer;
        EXPECT_NE(std::string::npos, log.str().find("\"kind\":\"http\",\"status\":401")) << peer;
        EXPECT_NE(std::string::npos, log.str().find("\"kind\":\"openConnection\"")) << peer;
    }
}

// SPNEGO runs in this process's GSS-API library, which reads the Kerberos settings from the
// environment when it builds a context.
TEST(SecureServer, SpnegoAcceptsAKerberosTicketAndRefusesWithoutOne)
{
    // Must be set before the first post, as must the ticket cache below.
    setenv("KRB5_CONFIG", TestPeers::Get("KRB5_CONFIG").c_str(), 1);
    HttpProbe::Options options;
    options.negotiate = true;

    setenv("KRB5CCNAME", TestPeers::Get("KRB5CCNAME").c_str(), 1);
    HttpProbe::Reply reply =
        HttpProbe::Post(TestPeers::Url("SPNEGO"), OpenConnection(UniqueId("spnego")), options);
    EXPECT_EQ(CURLE_OK, reply.curlCode) << reply.error;
    EXPECT_EQ(200, reply.status) << reply.body;

    // An empty ticket cache of our own: the shared one stays for other tests.
    const std::string empty = "FILE:/tmp/varav-no-ticket-" + std::to_string(getpid());
    // Replaces the cache for the rest of this process, so the post that needs the real ticket has
    // to come first.
    setenv("KRB5CCNAME", empty.c_str(), 1);
    reply = HttpProbe::Post(TestPeers::Url("SPNEGO"), OpenConnection(UniqueId("spnego-none")), options);
    EXPECT_EQ(CURLE_OK, reply.curlCode) << reply.error;
    EXPECT_EQ(401, reply.status) << reply.body;

    bool negotiated = false;
    for (const std::string& line : TestPeers::RequestLog("SPNEGO"))
    {
        negotiated =
            negotiated || (line.find(UniqueId("spnego")) != std::string::npos &&
                           line.find("\"Authorization\":\"Negotiate [redacted]\"") != std::string::npos);
    }
    EXPECT_TRUE(negotiated);
}

} // namespace
