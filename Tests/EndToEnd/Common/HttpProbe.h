// One HTTP exchange with the options the transport tests vary (trusted certificates, Basic or
// SPNEGO credentials, redirects, time limits), for checks of the test peers themselves that
// need no driver code. AvaticaTestServer::Post is the plain form.
#pragma once

#include <string>
#include <vector>

namespace Varav
{
namespace EndToEnd
{

class HttpProbe
{
public:
    struct Options
    {
        std::string contentType = "application/octet-stream";
        std::vector<std::string> headers; // more header lines, "Name: value"
        std::string caFile;               // trusted certificates (PEM); empty: the system store
        bool verifyPeer = true;
        bool verifyHost = true;
        std::string user; // Basic credentials when not empty
        std::string password;
        bool negotiate = false; // SPNEGO with the ticket of KRB5CCNAME
        bool followRedirects = false;
        long maxRedirects = 50;
        long timeoutSeconds = 30;
    };

    struct Reply
    {
        long status = 0;   // HTTP status of the last answer; 0 when none came
        int curlCode = 0;  // libcurl's result (0: the exchange completed)
        std::string error; // libcurl's text when curlCode is not 0
        std::string body;
        std::string location; // the Location header of the last answer
        long redirects = 0;   // redirects followed
    };

    static Reply Post(const std::string& url, const std::string& body, const Options& options);
};

} // namespace EndToEnd
} // namespace Varav
