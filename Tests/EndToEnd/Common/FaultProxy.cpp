/*
 * Runs an external proxy script as a start and stop pair around one state directory. Start
 * launches it and then learns its address from the file url in that directory, while SetMode and
 * RequestLog reach the running proxy through other files there. A non-empty m_stateDirectory marks
 * a proxy that still needs stopping, which lets Stop be called repeatedly and from the destructor.
 */
#include "Common/FaultProxy.h"

#include "Common/ScriptProcess.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace Varav
{
namespace EndToEnd
{

FaultProxy::~FaultProxy()
{
    Stop();
}

std::string FaultProxy::Start(const std::string& stateDirectory, const std::string& upstreamUrl,
                              const Options& options)
{
    Stop();
    std::vector<std::string> argv = {ScriptProcess::ServerScript("fault-proxy.sh"),
                                     "start",
                                     "--state-dir",
                                     stateDirectory,
                                     "--upstream",
                                     upstreamUrl,
                                     "--mode",
                                     options.mode,
                                     "--lifetime",
                                     "1800"};
    if (!options.tlsCert.empty())
    {
        argv.insert(argv.end(), {"--tls-cert", options.tlsCert, "--tls-key", options.tlsKey});
    }
    // Set before the script runs, because Stop on the failure path below does nothing while this
    // is empty.
    m_stateDirectory = stateDirectory;
    const ScriptProcess::Result r = ScriptProcess::Run(argv, options.startTimeoutSeconds);
    const auto lines = ScriptProcess::ReadLines(stateDirectory + "/url");
    // A timeout also lands here, since exitStatus then stays -1.
    if (r.exitStatus != 0 || lines.empty())
    {
        Stop();
        throw std::runtime_error("the fault proxy did not start:\n" + r.err);
    }
    m_url = lines.front();
    return m_url;
}

void FaultProxy::Stop()
{
    if (m_stateDirectory.empty())
    {
        return;
    }
    ScriptProcess::Run(
        {ScriptProcess::ServerScript("fault-proxy.sh"), "stop", "--state-dir", m_stateDirectory}, 30);
    m_url.clear();
    m_stateDirectory.clear();
}

void FaultProxy::SetMode(const std::string& mode) const
{
    // Written aside and renamed, so the proxy never reads half a line.
    const std::string path = m_stateDirectory + "/mode";
    {
        // The inner block closes the stream, and so flushes the line, before the rename publishes
        // it.
        std::ofstream out(path + ".tmp", std::ios::trunc);
        out << mode << '\n';
    }
    if (std::rename((path + ".tmp").c_str(), path.c_str()) != 0)
    {
        throw std::runtime_error("cannot set the proxy mode in " + path);
    }
}

int FaultProxy::Port() const
{
    const size_t colon = m_url.rfind(':');
    return colon == std::string::npos ? 0 : std::stoi(m_url.substr(colon + 1));
}

std::vector<std::string> FaultProxy::RequestLog() const
{
    return ScriptProcess::ReadLines(RequestLogPath());
}

} // namespace EndToEnd
} // namespace Varav
