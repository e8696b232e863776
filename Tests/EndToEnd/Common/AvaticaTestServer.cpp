/*
 * Finds a running Avatica server through the url file in its state folder and exchanges single
 * HTTP POSTs with it over libcurl. Url builds on StateDirectory and throws when it has no address
 * to give, while Post reports a transport failure in its Reply instead. Each Post has a curl
 * handle of its own, so no option or connection carries over to the next.
 */
#include "Common/AvaticaTestServer.h"

#include <curl/curl.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <stdexcept>

namespace Varav
{
namespace EndToEnd
{

namespace
{

// libcurl may call this several times for one answer, hence the append. Returning less than the
// full chunk would abort the transfer.
size_t AppendBody(char* data, size_t size, size_t count, void* userData)
{
    static_cast<std::string*>(userData)->append(data, size * count);
    return size * count;
}

void GlobalInitOnce()
{
    static std::once_flag s_once;
    std::call_once(s_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

std::string AvaticaTestServer::StateDirectory()
{
    const char* env = std::getenv("VARAV_E2E_SERVERS");
    // A variable that is set but empty counts as unset.
    if (env != nullptr && *env != '\0')
    {
        return env;
    }
    return VARAV_E2E_SERVERS_DIR;
}

std::string AvaticaTestServer::Url(AvaticaSerialization serialization)
{
    const std::string file = StateDirectory() +
        (serialization == AvaticaSerialization::JSON ? "/json/url" : "/protobuf/url");
    std::ifstream in(file);
    std::string url;
    if (!in || !std::getline(in, url) || url.empty())
    {
        throw std::runtime_error("no Avatica test server is running (" + file +
                                 " is missing); run the tests through ctest, which starts them");
    }
    return url;
}

AvaticaTestServer::Reply AvaticaTestServer::Post(
    const std::string& url,
    const std::string& body,
    const std::string& contentType)
{
    GlobalInitOnce();
    Reply reply;
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
    {
        reply.error = "curl_easy_init failed";
        return reply;
    }
    const std::string header = "Content-Type: " + contentType;
    curl_slist* headers = curl_slist_append(nullptr, header.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    // The explicit size keeps zero bytes in a binary body; without it libcurl would stop at the
    // first one.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A hung server fails the test instead of hanging the run.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    const CURLcode rc = curl_easy_perform(curl);
    // An HTTP error such as 500 also lands here, with its status and body and an empty error text.
    if (rc == CURLE_OK)
    {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    }
    else
    {
        reply.error = curl_easy_strerror(rc);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return reply;
}

} // namespace EndToEnd
} // namespace Varav
