// A test that needs peers of its own builds them with the helpers: certificates, a KDC and a
// dialect server with TLS and SPNEGO together, all in a temporary folder, all stopped at the end.
#include "Common/DialectServer.h"
#include "Common/HttpProbe.h"
#include "Common/ProtobufWire.h"
#include "Common/TemporaryDirectory.h"
#include "Common/TestCertificates.h"
#include "Common/TestKdc.h"

#include <gtest/gtest.h>

#include <curl/curl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

using Varav::EndToEnd::DialectServer;
using Varav::EndToEnd::HttpProbe;
using Varav::EndToEnd::ProtobufWire;
using Varav::EndToEnd::TemporaryDirectory;
using Varav::EndToEnd::TestCertificates;
using Varav::EndToEnd::TestKdc;

namespace
{

// Builds a complete Kerberos and TLS setup for one test and checks that access follows the ticket:
// granted with one, refused after it is destroyed, granted again after a new one is obtained. The
// certificates and the KDC come first because the server's options are filled from them. The probe
// runs in this process and finds the KDC and the ticket cache through environment variables, so
// these are set before the first post.
std::string OpenConnection(const std::string& connectionId)
{
    std::string request;
    ProtobufWire::AppendBytes(request, 1, connectionId);
    std::string wire;
    ProtobufWire::AppendBytes(wire, 1, "org.apache.calcite.avatica.proto.Requests$OpenConnectionRequest");
    ProtobufWire::AppendBytes(wire, 2, request);
    return wire;
}

TEST(OwnPeers, SpnegoOverTlsWithAKdcAndCertificatesOfTheTestsOwn)
{
    // Declared first and so destroyed last: the server and the KDC are gone before the directory
    // that holds their files.
    TemporaryDirectory dir("varav-own-peers");
    TestCertificates certificates;
    certificates.Make(dir.Path() + "/certs");
    TestKdc kdc;
    kdc.Start(dir.Path() + "/kdc");
    EXPECT_NE(std::string::npos, kdc.Get("KRB5_USER").find('@'));

    DialectServer server;
    DialectServer::Options options;
    options.tlsKeystore = certificates.Get("CA_ISSUED_KEYSTORE");
    options.tlsPassword = certificates.Get("KEYSTORE_PASSWORD");
    options.spnegoPrincipal = kdc.Get("KRB5_SERVICE_PRINCIPAL");
    options.keytab = kdc.Get("KRB5_KEYTAB");
    options.krb5Config = kdc.Get("KRB5_CONFIG");
    const std::string url = server.Start(dir.Path() + "/server", options);
    EXPECT_EQ(0u, url.rfind("https://127.0.0.1:", 0)) << url;

    // The final 1 replaces values already set. The change holds for the whole process, not just
    // this test.
    setenv("KRB5_CONFIG", kdc.Get("KRB5_CONFIG").c_str(), 1);
    setenv("KRB5CCNAME", kdc.Get("KRB5CCNAME").c_str(), 1);
    HttpProbe::Options probe;
    probe.caFile = certificates.Get("CA_CERT");
    probe.negotiate = true;
    const std::string id = "own-peers-" + std::to_string(getpid());
    HttpProbe::Reply reply = HttpProbe::Post(url, OpenConnection(id), probe);
    EXPECT_EQ(CURLE_OK, reply.curlCode) << reply.error;
    EXPECT_EQ(200, reply.status);

    kdc.Kdestroy();
    reply = HttpProbe::Post(url, OpenConnection(id + "-no-ticket"), probe);
    // The transfer still ends with an HTTP answer, but without a ticket the probe has no token to
    // offer.
    EXPECT_EQ(401, reply.status);

    kdc.Kinit();
    reply = HttpProbe::Post(url, OpenConnection(id + "-again"), probe);
    EXPECT_EQ(200, reply.status);

    bool logged = false;
    for (const std::string& line : server.RequestLog())
    {
        // The first id is a prefix of the other two, so the suffix is needed to pick the request
        // made after Kinit.
        logged = logged || (line.find(id + "-again") != std::string::npos &&
                            line.find("\"Authorization\":\"Negotiate [redacted]\"") != std::string::npos);
    }
    EXPECT_TRUE(logged);
}

} // namespace
