#include "Vidovev/RESTAction.h"

#include <gtest/gtest.h>

#include <string>

using Varav::Vidovev::RESTAction;
using Varav::Vidovev::VidovevSettings;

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

// Answer bytes in a diagnostic, on one line: valid UTF-8 text stays, every other byte and every
// control, format or separator character is escaped, and the text is cut after the limit.
TEST(RESTActionTest, PrintableAnswer)
{
    struct Case
    {
        std::string bytes;
        size_t limit;
        std::string expected;
    };
    const Case kCases[] = {
        {"plain text\twith tab\r\n", 100, "plain text\\x09with tab\\x0D\\x0A"},
        // The C1 controls (NEL among them) are control characters too; U+00A0 is not.
        {"a\xC2\x85" "b\xC2\x9F\xC2\xA0", 100, "a\\xC2\\x85b\\xC2\\x9F\xC2\xA0"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", 100, "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"\xFF\xFE{\"response\":", 100, "\\xFF\\xFE{\"response\":"},
        {std::string("a\0b\x1B[31m\x7F", 9), 100, "a\\x00b\\x1B[31m\\x7F"},
        // Overlong forms, surrogates, code points past U+10FFFF, stray continuation bytes.
        {"\xC0\xAF \xE0\x80\xAF \xED\xA0\x80 \xF4\x90\x80\x80 \x80", 100,
         "\\xC0\\xAF \\xE0\\x80\\xAF \\xED\\xA0\\x80 \\xF4\\x90\\x80\\x80 \\x80"},
        // A sequence cut short, in the text or by the limit.
        {"x\xE2\x82", 100, "x\\xE2\\x82"},
        {"\xE2\x82\xAC\xE2\x82\xAC", 4, "\xE2\x82\xAC\\xE2..."},
        {"abcdef", 3, "abc..."},
        {"abc", 3, "abc"},
        {std::string(500, 'a'), RESTAction::QUOTE_LIMIT, std::string(RESTAction::QUOTE_LIMIT, 'a') + "..."},
        {"", 3, ""},
        // Format characters (bidirectional overrides and isolates, zero-width ones, the byte
        // order mark, tags) and the line and paragraph separators change how the text around
        // them shows: escaped byte by byte, as control characters are.
        {"ab\xE2\x80\xAE" "cd", 100, "ab\\xE2\\x80\\xAEcd"},
        {"a\xE2\x80\xA8" "b\xE2\x80\xA9" "c", 100, "a\\xE2\\x80\\xA8b\\xE2\\x80\\xA9c"},
        {"\xE2\x80\x8B\xE2\x80\x8F\xE2\x80\xAA\xE2\x81\xA0\xE2\x81\xA6\xE2\x81\xA9\xEF\xBB\xBF", 100,
         "\\xE2\\x80\\x8B\\xE2\\x80\\x8F\\xE2\\x80\\xAA\\xE2\\x81\\xA0\\xE2\\x81\\xA6\\xE2\\x81\\xA9\\xEF\\xBB\\xBF"},
        {"x\xC2\xAD\xF3\xA0\x80\x81y", 100, "x\\xC2\\xAD\\xF3\\xA0\\x80\\x81y"},
        // Beside them, letters, marks and spaces of other scripts stay.
        {"\xD7\x90\xD9\x8E \xE2\x80\x83\xE3\x80\x80\xE2\x80\x90", 100,
         "\xD7\x90\xD9\x8E \xE2\x80\x83\xE3\x80\x80\xE2\x80\x90"},
        // Cut by the limit inside one, the bytes read are escaped as any cut sequence.
        {"a\xE2\x80\xAE", 3, "a\\xE2\\x80..."},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, RESTAction::PrintableAnswer(c.bytes, c.limit));
    }
    // Unusable answers are quoted by their start only.
    EXPECT_EQ(std::string(RESTAction::QUOTE_LIMIT, 'b') + "...",
              RESTAction::PrintableAnswer(std::string(5000, 'b')));
}

// The bound of an answer: the setting when given, else derived from the rows of a frame
// within 64 MiB and 1 GiB.
TEST(RESTActionTest, AnswerLimit)
{
    const uint64_t MIB = 1024 * 1024;
    struct Case
    {
        int32_t rowsPerFetch;
        uint32_t maxAnswerSizeMB;
        uint64_t expected;
    };
    const Case kCases[] = {
        {10000, 0, 10000 * 16 * 1024},
        {1, 0, 64 * MIB},
        {4096, 0, 64 * MIB},
        {4097, 0, 4097 * 16 * 1024},
        {INT32_MAX, 0, 1024 * MIB},
        {0, 0, 64 * MIB},
        {2, 4, 4 * MIB},
        {10000, 8192, 8192 * MIB},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.rowsPerFetch);
        VidovevSettings settings;
        settings.m_rowsFetchPerBlock = c.rowsPerFetch;
        settings.m_maxAnswerSizeMB = c.maxAnswerSizeMB;
        EXPECT_EQ(c.expected, RESTAction::GetAnswerLimit(settings));
    }
}

} // namespace
