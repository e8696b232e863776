#include "Vidovev/RESTAction.h"

#include <gtest/gtest.h>

#include <string>

using Varav::Vidovev::RESTAction;

namespace
{

TEST(RESTActionTest, LocationHeaderLines)
{
    struct Case
    {
        std::string line;
        bool isLocation;
        const char* value;
    };
    const Case kCases[] = {
        {"Location: http://h:1/\r\n", true, "http://h:1/"},
        {"location:x\r\n", true, "x"},
        {"LOCATION: \t/ \r\n", true, "/"},
        {"Location:\r\n", true, ""},
        {"Location: ", true, ""},
        {"Location:", false, ""},
        {"Locatio", false, ""},
        {"", false, ""},
        {"Content-Location: http://h/\r\n", false, ""},
        {"X: Location: http://h/\r\n", false, ""},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.line);
        std::string value = "untouched";
        EXPECT_EQ(c.isLocation, RESTAction::ParseLocationHeader(c.line.data(), c.line.size(), value));
        EXPECT_EQ(c.isLocation ? c.value : "untouched", value);
    }
    std::string value;
    EXPECT_FALSE(RESTAction::ParseLocationHeader(nullptr, 0, value));
}

TEST(RESTActionTest, StickyRedirectTargets)
{
    struct Case
    {
        const char* base;
        const char* location;
        const char* sticky; // null: followed for one exchange only
    };
    const Case kCases[] = {
        {"http://127.0.0.1:8765", "http://127.0.0.1:9000/", "http://127.0.0.1:9000"},
        {"http://127.0.0.1:8765/gateway", "HTTP://127.0.0.1:9000/x?y", "http://127.0.0.1:9000"},
        {"https://db.example/path", "https://DB.example:8443/", "https://DB.example:8443"},
        {"http://127.0.0.1:8765", "http://localhost:8765/", nullptr},
        {"https://db.example", "http://db.example/", nullptr},
        {"http://db.example", "https://db.example/", nullptr},
        {"http://127.0.0.1:8765", "/", nullptr},
        {"http://127.0.0.1:8765", "x", nullptr},
        {"http://127.0.0.1:8765", "", nullptr},
        {"http://127.0.0.1:8765", "://", nullptr},
        {"http://127.0.0.1:8765", "http://", nullptr},
        {"http://127.0.0.1:8765", "127.0.0.1:9000/", nullptr},
        {"http://127.0.0.1:8765", "http://user:pw@127.0.0.1:9000/", nullptr},
        {"http://[::1]:8765", "http://[::1]:9000/", "http://[::1]:9000"},
        {"http://[::1]:8765", "http://[::1:9000/", nullptr},
        {"127.0.0.1:8765", "http://127.0.0.1:9000/", nullptr},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.base) + " -> " + c.location);
        std::string sticky = "untouched";
        EXPECT_EQ(nullptr != c.sticky, RESTAction::GetStickyBaseUrl(c.base, c.location, sticky));
        EXPECT_EQ((nullptr != c.sticky) ? c.sticky : "untouched", sticky);
    }
}

TEST(RESTActionTest, DebugLogRedaction)
{
    struct Case
    {
        std::string text;
        const char* expected;
    };
    const Case kHeaderCases[] = {
        {"Authorization: Basic YWxpY2U6cHc=\r\n", "Authorization: <redacted>\r\n"},
        {"POST / HTTP/1.1\r\nHost: h\r\nproxy-authorization: Basic eA==\r\nCookie: a=b; c=d\r\n\r\n",
         "POST / HTTP/1.1\r\nHost: h\r\nproxy-authorization: <redacted>\r\nCookie: <redacted>\r\n\r\n"},
        {"Set-Cookie: JSESSIONID=abc; Path=/\r\n", "Set-Cookie: <redacted>\r\n"},
        {"WWW-Authenticate: Negotiate oYGFMIGC\r\n", "WWW-Authenticate: <redacted>\r\n"},
        {"AUTHORIZATION :Negotiate YII", "AUTHORIZATION : <redacted>"},
        {"Content-Type: application/json\r\n", "Content-Type: application/json\r\n"},
        {"X-Authorization-Hint: none\r\n", "X-Authorization-Hint: none\r\n"},
        {"", ""},
    };
    for (const Case& c : kHeaderCases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.expected, RESTAction::RedactHeaderLines(c.text.data(), c.text.size()));
    }
    const Case kTextCases[] = {
        {"Added cookie JSESSIONID=\"node0abc\" for domain h, path /, expire 0\n",
         "Added cookie JSESSIONID=\"<redacted>\" for domain h, path /, expire 0\n"},
        {"Replaced cookie a=\"1\" b=\"2\"\n", "Replaced cookie a=\"<redacted>\" b=\"<redacted>\"\n"},
        {"skipped cookie with bad tailmatch domain: x=y\n", "<cookie details redacted>\n"},
        {"Connected to 127.0.0.1 port 8765\n", "Connected to 127.0.0.1 port 8765\n"},
    };
    for (const Case& c : kTextCases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.expected, RESTAction::RedactCurlText(c.text.data(), c.text.size()));
    }
}

} // namespace
