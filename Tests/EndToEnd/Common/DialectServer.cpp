/*
 * Runs a dialect server through the avatica-server.sh script, whose start and stop commands find
 * the same server by its state folder. Start passes the options on as arguments and takes the
 * address from the url file in that folder. A non-empty m_stateDirectory marks that there is
 * something to stop, and the destructor stops it too.
 */
#include "Common/DialectServer.h"

#include "Common/ScriptProcess.h"

#include <stdexcept>

namespace Varav
{
namespace EndToEnd
{

DialectServer::~DialectServer()
{
    Stop();
}

std::string DialectServer::Start(const std::string& stateDirectory, const Options& options)
{
    // One object drives one server at a time, so a second Start ends the first server before its
    // folder is replaced.
    Stop();
    std::vector<std::string> argv = {ScriptProcess::ServerScript("avatica-server.sh"),
                                     "start",
                                     "--state-dir",
                                     stateDirectory,
                                     "--serialization",
                                     options.serialization,
                                     "--data",
                                     options.data,
                                     "--dialect",
                                     options.dialect,
                                     "--lifetime",
                                     "1800"};
    if (!options.tlsKeystore.empty())
    {
        argv.insert(argv.end(), {"--tls", options.tlsKeystore, "--tls-password", options.tlsPassword});
    }
    if (!options.basicAuthFile.empty())
    {
        argv.insert(argv.end(), {"--basic-auth", options.basicAuthFile});
    }
    if (!options.spnegoPrincipal.empty())
    {
        argv.insert(argv.end(), {"--spnego", options.spnegoPrincipal, "--keytab", options.keytab,
                                 "--krb5-conf", options.krb5Config});
    }
    // Recorded before the script runs, because Stop on the failure path below does nothing without
    // a folder.
    m_stateDirectory = stateDirectory;
    const ScriptProcess::Result r = ScriptProcess::Run(argv, options.startTimeoutSeconds);
    const auto lines = ScriptProcess::ReadLines(stateDirectory + "/url");
    if (r.exitStatus != 0 || lines.empty())
    {
        Stop();
        throw std::runtime_error("the dialect server did not start" +
                                 std::string(r.timedOut ? " in time" : "") + ":\n" + r.err);
    }
    m_url = lines.front();
    return m_url;
}

void DialectServer::Stop()
{
    // Makes a repeated Stop, or one before any Start, do nothing.
    if (m_stateDirectory.empty())
    {
        return;
    }
    ScriptProcess::Run(
        {ScriptProcess::ServerScript("avatica-server.sh"), "stop", "--state-dir", m_stateDirectory}, 60);
    m_url.clear();
    m_stateDirectory.clear();
}

int DialectServer::Port() const
{
    const size_t colon = m_url.rfind(':');
    return colon == std::string::npos ? 0 : std::stoi(m_url.substr(colon + 1));
}

std::vector<std::string> DialectServer::RequestLog() const
{
    return ScriptProcess::ReadLines(RequestLogPath());
}

} // namespace EndToEnd
} // namespace Varav
