/*
 * Controls a KDC through subcommands of one script, all given the same state directory. Start
 * stores the settings the script prints, and Get and Environment answer from them until Stop
 * clears them. Kinit and Kdestroy act on the directory of the running KDC, so they belong between
 * Start and Stop.
 */
#include "Common/TestKdc.h"

#include "Common/ScriptProcess.h"

#include <stdexcept>

namespace Varav
{
namespace EndToEnd
{

TestKdc::~TestKdc()
{
    Stop();
}

void TestKdc::Start(const std::string& stateDirectory, int timeoutSeconds)
{
    Stop();
    // Recorded before the launch so that Stop can clean up after a start that failed halfway.
    m_stateDirectory = stateDirectory;
    const ScriptProcess::Result r = ScriptProcess::Run(
        {ScriptProcess::ServerScript("kdc.sh"), "start", "--state-dir", stateDirectory}, timeoutSeconds);
    if (r.exitStatus != 0)
    {
        Stop();
        throw std::runtime_error("the KDC did not start" + std::string(r.timedOut ? " in time" : "") + ":\n" +
                                 r.err);
    }
    m_settings = ScriptProcess::ParseSettings(r.out);
}

void TestKdc::Stop()
{
    if (m_stateDirectory.empty())
    {
        return;
    }
    ScriptProcess::Run({ScriptProcess::ServerScript("kdc.sh"), "stop", "--state-dir", m_stateDirectory}, 30);
    m_stateDirectory.clear();
    m_settings.clear();
}

std::string TestKdc::Get(const std::string& key) const
{
    const auto it = m_settings.find(key);
    return it == m_settings.end() ? std::string() : it->second;
}

std::vector<std::string> TestKdc::Environment() const
{
    // Before a successful Start both entries have empty values, as Get returns an empty string for
    // a missing key.
    return {"KRB5_CONFIG=" + Get("KRB5_CONFIG"), "KRB5CCNAME=" + Get("KRB5CCNAME")};
}

void TestKdc::Kinit() const
{
    const ScriptProcess::Result r = ScriptProcess::Run(
        {ScriptProcess::ServerScript("kdc.sh"), "kinit", "--state-dir", m_stateDirectory}, 30);
    if (r.exitStatus != 0)
    {
        throw std::runtime_error("kinit failed:\n" + r.err);
    }
}

void TestKdc::Kdestroy() const
{
    ScriptProcess::Run({ScriptProcess::ServerScript("kdc.sh"), "kdestroy", "--state-dir", m_stateDirectory},
                       30);
}

} // namespace EndToEnd
} // namespace Varav
