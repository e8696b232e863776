/*
 * Looks up peers that are already running, using the peers.env file in their state directory. Url
 * and RequestLogPath build a key from the peer's name, so a peer "X" needs X_URL and X_DIR in that
 * file.
 */
#include "Common/TestPeers.h"

#include "Common/ScriptProcess.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Varav
{
namespace EndToEnd
{

std::string TestPeers::StateDirectory()
{
    const char* env = std::getenv("VARAV_E2E_PEERS");
    // An empty variable counts as unset and falls back to the compiled-in directory.
    if (env != nullptr && *env != '\0')
    {
        return env;
    }
    return VARAV_E2E_PEERS_DIR;
}

std::string TestPeers::Get(const std::string& key)
{
    // The file is read afresh on each call, so peers restarted at new addresses are picked up.
    const std::string file = StateDirectory() + "/peers.env";
    std::ifstream in(file);
    if (!in)
    {
        throw std::runtime_error("the test peers are not running (" + file +
                                 " is missing); run the tests through ctest, which starts them");
    }
    std::stringstream text;
    text << in.rdbuf();
    const auto settings = ScriptProcess::ParseSettings(text.str());
    const auto it = settings.find(key);
    if (it == settings.end())
    {
        throw std::runtime_error("no " + key + " in " + file);
    }
    return it->second;
}

std::string TestPeers::Url(const std::string& peer)
{
    return Get(peer + "_URL");
}

std::string TestPeers::RequestLogPath(const std::string& peer)
{
    return Get(peer + "_DIR") + "/requests.jsonl";
}

std::vector<std::string> TestPeers::RequestLog(const std::string& peer)
{
    return ScriptProcess::ReadLines(RequestLogPath(peer));
}

} // namespace EndToEnd
} // namespace Varav
