// The Avatica test servers the end-to-end fixtures start: where they listen, and a plain
// HTTP POST to them for tests that talk to the server directly rather than through ODBC.
#pragma once

#include <string>

namespace Varav
{
namespace EndToEnd
{

enum class AvaticaSerialization { JSON, PROTOBUF };

class AvaticaTestServer
{
public:
    struct Reply
    {
        long status = 0;     // HTTP status; 0 when no answer came at all
        std::string body;
        std::string error;   // transport error text when status is 0
    };

    // The URL of the running server of that serialisation ("http://127.0.0.1:PORT/"),
    // read from the folder the fixtures write into (VARAV_E2E_SERVERS overrides the built-in
    // folder). Throws std::runtime_error when no such server runs.
    static std::string Url(AvaticaSerialization serialization);

    // The folder with one sub-folder per server ("json", "protobuf").
    static std::string StateDirectory();

    // POSTs the body with the given content type and waits for the whole answer.
    static Reply Post(const std::string& url, const std::string& body, const std::string& contentType);
};

} // namespace EndToEnd
} // namespace Varav
