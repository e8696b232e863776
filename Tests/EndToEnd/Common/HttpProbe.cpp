/*
 * Performs a single blocking POST through libcurl's easy interface and gathers the outcome in a
 * Reply. The options become handle settings, two callbacks fill the body and the Location value
 * while the transfer runs, and the status and redirect count are read from the handle afterwards.
 * Each call uses a handle of its own; only the library's global initialisation is shared.
 */
#include "Common/HttpProbe.h"

#include <curl/curl.h>

#include <cctype>
#include <mutex>

namespace Varav
{
namespace EndToEnd
{

namespace
{

// libcurl delivers the body in chunks that are not null-terminated, so the length is passed on.
// Returning any other count would abort the transfer.
size_t AppendBody(char* data, size_t size, size_t count, void* userData)
{
    static_cast<std::string*>(userData)->append(data, size * count);
    return size * count;
}

// libcurl calls this once per header line, so "LOCATION: /x\r\n" stores "/x" whatever the case of
// the name. A later Location overwrites an earlier one, so after followed redirects the value
// comes from the last answer that had one.
size_t ReadLocation(char* data, size_t size, size_t count, void* userData)
{
    const std::string line(data, size * count);
    static const std::string name = "location:";
    if (line.size() > name.size())
    {
        std::string head = line.substr(0, name.size());
        for (char& c : head)
        {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (head == name)
        {
            std::string value = line.substr(name.size());
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            {
                value.erase(0, 1);
            }
            while (!value.empty() && (value.back() == '\r' || value.back() == '\n'))
            {
                value.pop_back();
            }
            *static_cast<std::string*>(userData) = value;
        }
    }
    return size * count;
}

} // namespace

HttpProbe::Reply HttpProbe::Post(const std::string& url, const std::string& body, const Options& options)
{
    static std::once_flag s_once;
    // Concurrent first calls wait here until the global initialisation is done.
    std::call_once(s_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    Reply reply;
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
    {
        reply.curlCode = -1;
        reply.error = "curl_easy_init failed";
        return reply;
    }
    const std::string header = "Content-Type: " + options.contentType;
    curl_slist* headers = curl_slist_append(nullptr, header.c_str());
    for (const std::string& line : options.headers)
    {
        headers = curl_slist_append(headers, line.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying, so body must outlive the transfer. The explicit
    // size lets binary bodies contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &ReadLocation);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.location);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, options.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    if (!options.caFile.empty())
    {
        curl_easy_setopt(curl, CURLOPT_CAINFO, options.caFile.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, options.verifyPeer ? 1L : 0L);
    // The value 2 demands that the certificate name match the host.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, options.verifyHost ? 2L : 0L);
    // Basic credentials win when both user and negotiate are set.
    if (!options.user.empty())
    {
        curl_easy_setopt(curl, CURLOPT_USERNAME, options.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, options.password.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    }
    else if (options.negotiate)
    {
        // The empty user name makes libcurl attempt Negotiate, with the identity taken from the
        // ticket cache.
        curl_easy_setopt(curl, CURLOPT_USERNAME, "");
        curl_easy_setopt(curl, CURLOPT_PASSWORD, "");
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_NEGOTIATE);
    }
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, options.followRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, options.maxRedirects);
    // Credentials go to the first origin only, as the driver sends them.
    curl_easy_setopt(curl, CURLOPT_UNRESTRICTED_AUTH, 0L);
    const CURLcode rc = curl_easy_perform(curl);
    reply.curlCode = static_cast<int>(rc);
    // An HTTP error status is not a libcurl failure: a 500 leaves curlCode at 0 and shows up in
    // status.
    if (rc != CURLE_OK)
    {
        reply.error = curl_easy_strerror(rc);
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_easy_getinfo(curl, CURLINFO_REDIRECT_COUNT, &reply.redirects);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return reply;
}

} // namespace EndToEnd
} // namespace Varav
