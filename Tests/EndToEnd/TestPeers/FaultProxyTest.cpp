// Checks each mode of the fault proxy in front of the protobuf dialect server as a plain HTTP
// exchange: what a client sees (status, libcurl result, body, Location) and where credentials
// went on a redirect.
#include "Common/FaultProxy.h"
#include "Common/HttpProbe.h"
#include "Common/ProtobufWire.h"
#include "Common/TemporaryDirectory.h"
#include "Common/TestPeers.h"

#include <gtest/gtest.h>

#include <curl/curl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

using Varav::EndToEnd::FaultProxy;
using Varav::EndToEnd::HttpProbe;
using Varav::EndToEnd::ProtobufWire;
using Varav::EndToEnd::TemporaryDirectory;
using Varav::EndToEnd::TestPeers;

namespace
{

// Sends hand-built protobuf requests through a fault proxy to a running dialect server and
// compares what comes back, or fails to, with what the proxy's mode promises. Wire and
// OpenConnection build the request bytes, HttpProbe posts them with libcurl, and IsWholeAnswer
// tells a complete answer from a damaged one. A test starts its own proxy in the fixture's
// temporary directory, with the mode set in the options or changed by SetMode between requests.
// Ids from the fixture go into the requests so that a test can find its own lines in the server's
// log. Proxy and server logs then show what a client cannot see, such as arrival order and which
// side received credentials.
std::string Wire(const std::string& type, const std::string& message)
{
    std::string wire;
    ProtobufWire::AppendBytes(wire, 1, "org.apache.calcite.avatica.proto.Requests$" + type);
    ProtobufWire::AppendBytes(wire, 2, message);
    return wire;
}

// Builds two nested messages: the id is field 1 of the request, and the request's bytes become
// field 2 of the envelope that Wire makes. For the id "a" the inner message is the three bytes 0A
// 01 61.
std::string OpenConnection(const std::string& connectionId)
{
    std::string request;
    ProtobufWire::AppendBytes(request, 1, connectionId);
    return Wire("OpenConnectionRequest", request);
}

// The answer is a WireMessage whose wrapped message parses too.
bool IsWholeAnswer(const std::string& body)
{
    std::vector<ProtobufWire::Field> fields;
    std::vector<ProtobufWire::Field> inner;
    // The order of the chain matters: field 2 is dereferenced only after Find has shown that it
    // exists. Only the shape is tested; the type name in field 1 is not read, so callers that care
    // about success check the status too.
    return ProtobufWire::Parse(body, fields) && ProtobufWire::Find(fields, 1) != nullptr &&
           ProtobufWire::Find(fields, 2) != nullptr &&
           ProtobufWire::Parse(ProtobufWire::Find(fields, 2)->bytes, inner);
}

// GoogleTest builds a new fixture object for each test, so the directory is new and the serial
// starts again at 0. Ids of different tests are kept apart by the word passed to Id, not by the
// serial.
class FaultProxyModes : public testing::Test
{
protected:
    void SetUp() override { m_upstream = TestPeers::Url("DIALECT_PROTOBUF"); }

    // In process 4321 the first call Id("mode") gives "proxy-mode-4321-0" and the next
    // "proxy-mode-4321-1". The process id separates test runs that meet the same server log, the
    // serial separates calls within a test.
    std::string Id(const std::string& what) const
    {
        return "proxy-" + what + "-" + std::to_string(getpid()) + "-" + std::to_string(m_serial++);
    }

    // As a fixture member the directory outlives the proxy, which is a local of the test body and
    // so is destroyed first.
    TemporaryDirectory m_dir{"varav-proxy"};
    std::string m_upstream;
    // Mutable because Id is const and still has to advance it.
    mutable int m_serial = 0;
};

// One mode with the result a client should see. A status of 0 means that no status is checked, and
// an empty bodyText matches any body, because searching for an empty string succeeds at position
// 0.
struct ModeCase
{
    const char* mode;
    int curlCode;
    long status;
    bool wholeAnswer; // the body is a complete protobuf answer
    const char* bodyText;
};

// A broken transfer can still carry a status: "cut:10" expects 200 together with
// CURLE_PARTIAL_FILE, since the status line arrives before the body breaks off. The "body:" mode
// takes its text percent-encoded, so %7B%22 in the mode comes back as an opening brace and a
// quote.
const ModeCase kModeCases[] = {
    {"forward", CURLE_OK, 200, true, ""},
    {"delay:1", CURLE_OK, 200, true, ""},
    {"close", CURLE_GOT_NOTHING, 0, false, ""},
    {"reset", CURLE_RECV_ERROR, 0, false, ""},
    {"cut:10", CURLE_PARTIAL_FILE, 200, false, ""},
    {"status:500", CURLE_OK, 500, false, "<html>"},
    {"status:502", CURLE_OK, 502, false, "Bad Gateway"},
    {"status:503", CURLE_OK, 503, false, "Service Unavailable"},
    {"status:401", CURLE_OK, 401, false, "<html>"},
    {"status:403", CURLE_OK, 403, false, "<html>"},
    {"status:404", CURLE_OK, 404, false, "<html>"},
    {"truncate", CURLE_OK, 200, false, ""},
    {"garbage", CURLE_OK, 200, false, ""},
    {"body:%7B%22response%22%3A%22fetch%22%7D", CURLE_OK, 200, false, "{\"response\":\"fetch\"}"},
    // An answer without a frame passes as it came (the frames it lengthens: OdbcFaultsTest).
    {"rows:5", CURLE_OK, 200, true, ""},
    {"deep:3", CURLE_OK, 200, false, "{\"response\":\"openConnection\",\"x\":[[[]]]}"},
};

// One proxy serves all rows, so a row also shows that the proxy still works after the faults of
// the rows before it.
TEST_F(FaultProxyModes, EachModeAnswersAsNamed)
{
    FaultProxy proxy;
    const std::string url = proxy.Start(m_dir.Path() + "/proxy", m_upstream, FaultProxy::Options());
    for (const ModeCase& c : kModeCases)
    {
        SCOPED_TRACE(c.mode);
        // Has to come before the post, because the proxy was started with default options and the
        // row's mode must be in force when the request arrives.
        proxy.SetMode(c.mode);
        // The steady clock does not jump when the system time is adjusted, so the measured delay
        // can be trusted as a lower bound.
        const auto start = std::chrono::steady_clock::now();
        const HttpProbe::Reply reply = HttpProbe::Post(url, OpenConnection(Id("mode")), HttpProbe::Options());
        const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(c.curlCode, reply.curlCode) << reply.error;
        // "close" and "reset" end the exchange before any status line, which leaves no status to
        // compare.
        if (c.status != 0)
        {
            EXPECT_EQ(c.status, reply.status);
        }
        // Compared in both directions. "truncate" and "garbage" come back with CURLE_OK and 200
        // just like "forward", so this check alone sets them apart.
        EXPECT_EQ(c.wholeAnswer, IsWholeAnswer(reply.body)) << reply.body.size();
        EXPECT_NE(std::string::npos, reply.body.find(c.bodyText)) << reply.body;
        // Only a lower bound is checked, so a slow machine cannot fail the row.
        if (std::string(c.mode) == "delay:1")
        {
            EXPECT_GE(seconds, 1.0);
        }
    }
    // One log entry per row, 16 in all: requests that were closed or reset without an answer are
    // logged too, and none is sent twice.
    EXPECT_EQ(sizeof kModeCases / sizeof kModeCases[0], proxy.RequestLog().size());
}

TEST_F(FaultProxyModes, HangsUntilTheClientGivesUp)
{
    FaultProxy proxy;
    FaultProxy::Options options;
    options.mode = "hang";
    const std::string url = proxy.Start(m_dir.Path() + "/proxy", m_upstream, options);
    HttpProbe::Options probe;
    // This limit is what ends the exchange, so the test takes about two seconds; libcurl reports
    // the expiry as CURLE_OPERATION_TIMEDOUT.
    probe.timeoutSeconds = 2;
    const HttpProbe::Reply reply = HttpProbe::Post(url, OpenConnection(Id("hang")), probe);
    EXPECT_EQ(CURLE_OPERATION_TIMEDOUT, reply.curlCode) << reply.error;
}

// A body that trickles without end at the rate asked for, and headers followed by silence:
// both last until the client gives up. (The full-speed "endless" and "huge" would fill this
// probe's memory; the transport's tests meet them.)
TEST_F(FaultProxyModes, EndlessAndStalledAnswersLastUntilTheClientGivesUp)
{
    FaultProxy proxy;
    const std::string url = proxy.Start(m_dir.Path() + "/proxy", m_upstream, FaultProxy::Options());
    struct Case
    {
        const char* mode;
        size_t least; // body bytes within the second
        size_t most;
    };
    // At 100000 bytes a second, a one-second probe should collect about 100000 bytes; the window
    // from 50000 to 150000 leaves room for uneven timing. For "stall" both bounds are 0, so the
    // body must be exactly empty.
    const Case kCases[] = {{"endless:100000", 50000, 150000}, {"stall", 0, 0}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.mode);
        proxy.SetMode(c.mode);
        HttpProbe::Options probe;
        probe.timeoutSeconds = 1;
        const HttpProbe::Reply reply = HttpProbe::Post(url, OpenConnection(Id("endless")), probe);
        EXPECT_EQ(CURLE_OPERATION_TIMEDOUT, reply.curlCode) << reply.error;
        // The status is known although the transfer timed out, because the headers had arrived.
        // That is the difference from "hang", where the test expects nothing but the timeout.
        EXPECT_EQ(200, reply.status);
        EXPECT_GE(reply.body.size(), c.least);
        EXPECT_LE(reply.body.size(), c.most);
    }
}

// Start still returns a URL in this mode, and the failure appears at connect time, before any HTTP
// is spoken.
TEST_F(FaultProxyModes, RefuseLeavesAClosedPort)
{
    FaultProxy proxy;
    FaultProxy::Options options;
    options.mode = "refuse";
    const std::string url = proxy.Start(m_dir.Path() + "/proxy", m_upstream, options);
    const HttpProbe::Reply reply = HttpProbe::Post(url, OpenConnection(Id("refuse")), HttpProbe::Options());
    EXPECT_EQ(CURLE_COULDNT_CONNECT, reply.curlCode) << reply.error;
}

// The three posts show how the two conditions combine. The open does not match "when" and passes;
// the first close matches but is the one that "after=1" lets through; the second close gets the
// 503. If "after" counted every request, the open would use it up and the first close would
// already fail.
TEST_F(FaultProxyModes, FaultAppliesOnlyToMatchingRequestsAfterTheFirstN)
{
    FaultProxy proxy;
    FaultProxy::Options options;
    options.mode = "status:503 when=CloseConnectionRequest after=1";
    const std::string url = proxy.Start(m_dir.Path() + "/proxy", m_upstream, options);
    std::string close;
    const std::string id = Id("when");
    ProtobufWire::AppendBytes(close, 1, id);
    EXPECT_EQ(200, HttpProbe::Post(url, OpenConnection(id), HttpProbe::Options()).status);
    EXPECT_EQ(200, HttpProbe::Post(url, Wire("CloseConnectionRequest", close), HttpProbe::Options()).status);
    EXPECT_EQ(503, HttpProbe::Post(url, Wire("CloseConnectionRequest", close), HttpProbe::Options()).status);
}

// An overtaken request is never answered; the server receives it only once it has answered the
// next request the proxy forwards, before that answer goes back. kind= picks requests by their
// kind alone: a request of another kind that names the same text passes.
TEST_F(FaultProxyModes, AnOvertakenRequestReachesTheServerAfterTheNextAnswer)
{
    FaultProxy proxy;
    FaultProxy::Options options;
    // "times=1" limits the hold to one request. Without that limit the open for the second id
    // would be held as well, and there would be no answer for the first to be overtaken by.
    options.mode = "overtaken kind=openConnection times=1";
    const std::string url = proxy.Start(m_dir.Path() + "/proxy", m_upstream, options);
    const std::string held = Id("held");
    const std::string next = Id("next");
    // The server's log lines of the connections, in the order it received them.
    const auto received = [&]()
    {
        std::vector<std::string> ids;
        for (const std::string& line : TestPeers::RequestLog("DIALECT_PROTOBUF"))
        {
            for (const std::string& id : {held, next})
            {
                // The closing quote is part of the search, so an id ending in 1 does not match a
                // longer one ending in 10.
                if (std::string::npos != line.find("\"connectionId\":\"" + id + "\""))
                {
                    ids.push_back(id);
                }
            }
        }
        return ids;
    };
    // This close names the held id but is of another kind, so it must go through. It also puts the
    // first entry for that id in the server's log.
    std::string close;
    ProtobufWire::AppendBytes(close, 1, held);
    EXPECT_EQ(CURLE_OK,
              HttpProbe::Post(url, Wire("CloseConnectionRequest", close), HttpProbe::Options()).curlCode);
    HttpProbe::Options probe;
    probe.timeoutSeconds = 1;
    const HttpProbe::Reply reply = HttpProbe::Post(url, OpenConnection(held), probe);
    EXPECT_EQ(CURLE_OPERATION_TIMEDOUT, reply.curlCode) << reply.error;
    // The single entry is the close. The open that just timed out has not reached the server.
    EXPECT_EQ((std::vector<std::string>{held}), received());

    const HttpProbe::Reply answered = HttpProbe::Post(url, OpenConnection(next), HttpProbe::Options());
    EXPECT_EQ(200, answered.status);
    EXPECT_TRUE(IsWholeAnswer(answered.body));
    // In order: the close, the open for the second id, and last the overtaken open.
    EXPECT_EQ((std::vector<std::string>{held, next, held}), received());
}

struct RedirectCase
{
    const char* mode;
    long status;
    const char* location; // with PORT for the server's port and SELF for the proxy's URL
};

// The last row can name a port where no server is expected, because this test reads the Location
// header and does not follow it.
const RedirectCase kRedirectCases[] = {
    {"redirect:301:server", 301, "http://127.0.0.1:PORT/"},
    {"redirect:302:server", 302, "http://127.0.0.1:PORT/"},
    {"redirect:307:server", 307, "http://127.0.0.1:PORT/"},
    {"redirect:308:server", 308, "http://127.0.0.1:PORT/"},
    {"redirect:307:localhost", 307, "http://localhost:PORT/"},
    {"redirect:307:self", 307, "SELF"},
    {"redirect:307:short", 307, "/"},
    {"redirect:307:tiny", 307, "x"},
    {"redirect:307:schemeless", 307, "127.0.0.1:PORT/"},
    {"redirect:302:url=https://127.0.0.1:1/", 302, "https://127.0.0.1:1/"},
};

TEST_F(FaultProxyModes, RedirectsNameTheirTarget)
{
    FaultProxy proxy;
    const std::string url = proxy.Start(m_dir.Path() + "/proxy", m_upstream, FaultProxy::Options());
    const std::string port =
        m_upstream.substr(m_upstream.rfind(':') + 1, m_upstream.size() - m_upstream.rfind(':') - 2);
    for (const RedirectCase& c : kRedirectCases)
    {
        SCOPED_TRACE(c.mode);
        proxy.SetMode(c.mode);
        const HttpProbe::Reply reply =
            HttpProbe::Post(url, OpenConnection(Id("redirect")), HttpProbe::Options());
        EXPECT_EQ(CURLE_OK, reply.curlCode) << reply.error;
        EXPECT_EQ(c.status, reply.status);
        std::string expected = c.location;
        if (expected == "SELF")
        {
            expected = url;
        }
        const size_t p = expected.find("PORT");
        if (p != std::string::npos)
        {
            expected.replace(p, 4, port);
        }
        // An exact comparison, so relative targets such as "/" and "x" must be reported as they
        // were sent, not resolved against the proxy's URL.
        EXPECT_EQ(expected, reply.location);
    }
}

// Proxy and server listen on different ports, which makes them different origins, and libcurl does
// not pass credentials on to another origin by default. A 307 keeps the method and body, so the
// request that reaches the server still carries the id searched for below.
TEST_F(FaultProxyModes, CredentialsStayWithTheFirstOriginOnARedirect)
{
    FaultProxy proxy;
    FaultProxy::Options options;
    options.mode = "redirect:307:server";
    const std::string url = proxy.Start(m_dir.Path() + "/proxy", m_upstream, options);
    HttpProbe::Options probe;
    probe.followRedirects = true;
    probe.user = "alice";
    probe.password = "redirect-secret";
    const std::string id = Id("credentials");
    const HttpProbe::Reply reply = HttpProbe::Post(url, OpenConnection(id), probe);
    EXPECT_EQ(CURLE_OK, reply.curlCode) << reply.error;
    EXPECT_EQ(200, reply.status);
    EXPECT_EQ(1, reply.redirects);

    const auto front = proxy.RequestLog();
    // An assertion that stops the test, because front[0] is read next.
    ASSERT_EQ(1u, front.size());
    EXPECT_NE(std::string::npos, front[0].find("\"authorization\": \"Basic [redacted]\"")) << front[0];
    EXPECT_EQ(std::string::npos, front[0].find("redirect-secret"));
    // Without this flag the loop would also pass if the server had logged no line with the id at
    // all.
    bool reached = false;
    for (const std::string& line : TestPeers::RequestLog("DIALECT_PROTOBUF"))
    {
        if (line.find(id) != std::string::npos)
        {
            reached = true;
            EXPECT_EQ(std::string::npos, line.find("Authorization")) << line;
        }
    }
    EXPECT_TRUE(reached);
}

TEST_F(FaultProxyModes, CredentialsFollowARedirectWithinTheSameOrigin)
{
    // The first request is sent back to the proxy itself; the one that follows the redirect is
    // forwarded to the Basic server, with the credentials.
    FaultProxy proxy;
    FaultProxy::Options options;
    // "times=1" sends only the first request back; with no limit the proxy would redirect to
    // itself again and again.
    options.mode = "redirect:307:self times=1";
    const std::string url = proxy.Start(m_dir.Path() + "/proxy", TestPeers::Url("BASIC"), options);
    HttpProbe::Options probe;
    probe.followRedirects = true;
    probe.user = TestPeers::Get("BASIC_USER");
    probe.password = TestPeers::Get("BASIC_PASSWORD");
    const std::string id = Id("same-origin");
    const HttpProbe::Reply reply = HttpProbe::Post(url, OpenConnection(id), probe);
    EXPECT_EQ(CURLE_OK, reply.curlCode) << reply.error;
    EXPECT_EQ(200, reply.status) << reply.body;
    EXPECT_EQ(1, reply.redirects);

    const auto front = proxy.RequestLog();
    ASSERT_EQ(2u, front.size());
    for (const std::string& line : front)
    {
        EXPECT_NE(std::string::npos, line.find("\"authorization\": \"Basic [redacted]\"")) << line;
    }
    // The log names the mode without its "times" condition, and once the condition is used up the
    // entry reads "forward".
    EXPECT_NE(std::string::npos, front[0].find("\"mode\": \"redirect:307:self\"")) << front[0];
    EXPECT_NE(std::string::npos, front[1].find("\"mode\": \"forward\"")) << front[1];
    bool authorized = false;
    for (const std::string& line : TestPeers::RequestLog("BASIC"))
    {
        // Id and header must stand in the same line, since other requests to this server may have
        // logged credentials as well.
        authorized = authorized || (line.find(id) != std::string::npos &&
                                    line.find("\"Authorization\":\"Basic [redacted]\"") != std::string::npos);
    }
    EXPECT_TRUE(authorized);
}

TEST_F(FaultProxyModes, RedirectLoopEndsAtTheRedirectLimit)
{
    FaultProxy proxy;
    FaultProxy::Options options;
    options.mode = "redirect:302:self";
    const std::string url = proxy.Start(m_dir.Path() + "/proxy", m_upstream, options);
    HttpProbe::Options probe;
    probe.followRedirects = true;
    probe.maxRedirects = 5;
    const HttpProbe::Reply reply = HttpProbe::Post(url, OpenConnection(Id("loop")), probe);
    EXPECT_EQ(CURLE_TOO_MANY_REDIRECTS, reply.curlCode) << reply.error;
    // The first request plus five followed redirects make six; the redirect answering the sixth
    // goes over the limit and is not followed.
    EXPECT_EQ(6u, proxy.RequestLog().size());
}

TEST_F(FaultProxyModes, HttpsFrontRedirectsToThePlainServer)
{
    FaultProxy proxy;
    FaultProxy::Options options;
    options.mode = "redirect:307:server";
    options.tlsCert = TestPeers::Get("SELFSIGNED_CERT");
    options.tlsKey = TestPeers::Get("SELFSIGNED_KEY");
    const std::string url = proxy.Start(m_dir.Path() + "/proxy", m_upstream, options);
    // rfind with position 0 can match only at the start of the string, so a result of 0 means that
    // the URL has this prefix.
    EXPECT_EQ(0u, url.rfind("https://127.0.0.1:", 0)) << url;
    HttpProbe::Options probe;
    // A self-signed certificate is its own issuer, so the same file serves as the proxy's
    // certificate and as the client's trusted file.
    probe.caFile = TestPeers::Get("SELFSIGNED_CERT");
    const HttpProbe::Reply reply = HttpProbe::Post(url, OpenConnection(Id("https")), probe);
    EXPECT_EQ(CURLE_OK, reply.curlCode) << reply.error;
    EXPECT_EQ(307, reply.status);
    EXPECT_EQ(0u, reply.location.rfind("http://127.0.0.1:", 0)) << reply.location;
}

} // namespace
