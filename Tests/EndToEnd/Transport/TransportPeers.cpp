/*
 * Starts helper processes for one test by running shell scripts through popen, and stops them when
 * the object goes away. Servers and proxies are recorded by name, the KDC by a flag, before their
 * start script runs, and the destructor works from those records. The state folder handed to a
 * script is also the channel to the running peer: a proxy's mode file is written there, and
 * request logs and the KDC's env file are read back. A command that fails becomes a
 * std::runtime_error, which the destructor swallows.
 */
#include "TransportPeers.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

namespace Varav
{
namespace EndToEnd
{

namespace
{

const std::string SERVER_SCRIPTS = std::string(VARAV_SOURCE_DIR) + "/Tests/EndToEnd/server/";

// Cuts whitespace at the end only; leading blanks stay. Text of nothing but whitespace gives an
// empty string.
std::string Trim(const std::string& in_text)
{
    const size_t end = in_text.find_last_not_of(" \r\n\t");
    return (std::string::npos == end) ? std::string() : in_text.substr(0, end + 1);
}

// Runs the command, returns its standard output; throws with the output when it fails.
std::string Run(const std::string& in_command)
{
    // Standard error is merged into the pipe, so a script's complaints reach the exception text,
    // and also the output that LastLine searches.
    FILE* pipe = popen((in_command + " 2>&1").c_str(), "r");
    if (nullptr == pipe)
    {
        throw std::runtime_error("cannot run " + in_command);
    }
    std::string output;
    char buffer[4096];
    size_t read = 0;
    while (0 < (read = fread(buffer, 1, sizeof(buffer), pipe)))
    {
        output.append(buffer, read);
    }
    // The pipe is read to its end first, so the child cannot block on a full pipe while pclose
    // waits for it. A child killed by a signal has no exit status and counts as failed too.
    const int status = pclose(pipe);
    if (!WIFEXITED(status) || (0 != WEXITSTATUS(status)))
    {
        throw std::runtime_error(in_command + " failed:\n" + output);
    }
    return output;
}

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so it
// closes the string, adds an escaped quote and reopens: it's becomes 'it'\''s'.
std::string Quote(const std::string& in_text)
{
    std::string quoted = "'";
    for (char c : in_text)
    {
        quoted += ('\'' == c) ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// The last line of the output: the scripts print their URL last.
std::string LastLine(const std::string& in_output)
{
    // Trimming comes first, as the final newline would otherwise make the last line empty:
    // "ready\nURL\n" gives "URL".
    const std::string trimmed = Trim(in_output);
    const size_t newline = trimmed.find_last_of('\n');
    return (std::string::npos == newline) ? trimmed : trimmed.substr(newline + 1);
}

} // namespace

TransportPeers::TransportPeers(const std::string& in_name)
    : m_directory(std::string(VARAV_BINARY_DIR) + "/Tests/EndToEnd/transport/" + in_name), m_hasKdc(false)
{
    // Removes what an earlier run left under the same name, such as old request logs. Two live
    // objects must therefore not share a name, or the second deletes the first one's state.
    Run("rm -rf " + Quote(m_directory) + " && mkdir -p " + Quote(m_directory));
}

// Stops proxies before the servers, and the KDC last. Each stop has its own try block, because an
// exception leaving a destructor ends the process and one failed stop must not keep the others
// from running.
TransportPeers::~TransportPeers()
{
    for (const std::string& proxy : m_proxies)
    {
        try
        {
            RunScript("fault-proxy.sh", "stop --state-dir " + Quote(m_directory + "/" + proxy));
        }
        catch (...)
        {
        }
    }
    for (const std::string& server : m_servers)
    {
        try
        {
            RunScript("avatica-server.sh", "stop --state-dir " + Quote(m_directory + "/" + server));
        }
        catch (...)
        {
        }
    }
    if (m_hasKdc)
    {
        try
        {
            RunScript("kdc.sh", "stop --state-dir " + Quote(m_directory + "/kdc"));
        }
        catch (...)
        {
        }
    }
}

// The script path is quoted but the arguments reach the shell as they are, so that one string can
// hold several options. Callers must quote paths and other values themselves.
std::string TransportPeers::RunScript(const std::string& in_script, const std::string& in_arguments)
{
    return Run(Quote(SERVER_SCRIPTS + in_script) + " " + in_arguments);
}

std::string TransportPeers::StartServer(const std::string& in_name, const std::string& in_options)
{
    // Recorded before the start, so that a server whose script fails halfway is still stopped by
    // the destructor.
    m_servers.push_back(in_name);
    return LastLine(RunScript("avatica-server.sh", "start --state-dir " + Quote(m_directory + "/" + in_name) +
                                                       " --dialect vidovev --lifetime 600 " + in_options));
}

std::string TransportPeers::StartProxy(const std::string& in_name, const std::string& in_upstream,
                                       const std::string& in_mode, const std::string& in_options)
{
    m_proxies.push_back(in_name);
    return LastLine(RunScript("fault-proxy.sh", "start --state-dir " + Quote(m_directory + "/" + in_name) +
                                                    " --upstream " + Quote(in_upstream) + " --mode " +
                                                    Quote(in_mode) + " --lifetime 600 " + in_options));
}

void TransportPeers::StopProxy(const std::string& in_name)
{
    // The name stays in m_proxies, so the destructor sends a second stop; a failure of that one is
    // ignored there.
    RunScript("fault-proxy.sh", "stop --state-dir " + Quote(m_directory + "/" + in_name));
}

void TransportPeers::SetProxyMode(const std::string& in_name, const std::string& in_mode)
{
    // The stream creates the file but not its folder, so the proxy's state folder must exist
    // already. The text is flushed when the stream closes on return.
    std::ofstream file(m_directory + "/" + in_name + "/mode", std::ios::trunc);
    file << in_mode << "\n";
}

std::string TransportPeers::MakeCertificates()
{
    const std::string directory = m_directory + "/certs";
    RunScript("certs.sh", "make " + Quote(directory));
    return directory;
}

std::map<std::string, std::string> TransportPeers::StartKdc()
{
    // Set before the script runs, so that a KDC that fails while starting is stopped as well.
    m_hasKdc = true;
    RunScript("kdc.sh", "start --state-dir " + Quote(m_directory + "/kdc"));
    std::map<std::string, std::string> settings;
    std::istringstream lines(ReadFile(m_directory + "/kdc/env"));
    std::string line;
    while (std::getline(lines, line))
    {
        // Keeps the lines that begin with KRB5 and hold an equals sign. The first equals sign
        // splits the line, so a value may contain more of them.
        const size_t equals = line.find('=');
        if ((std::string::npos != equals) && (0 == line.compare(0, 4, "KRB5")))
        {
            std::string value = Trim(line.substr(equals + 1));
            // KRB5_CONFIG='/a/b' is stored as /a/b. The size test keeps a lone quote character
            // from making the length size - 2 wrap around.
            if ((value.size() >= 2) && (('\'' == value[0]) || ('"' == value[0])))
            {
                value = value.substr(1, value.size() - 2);
            }
            settings[line.substr(0, equals)] = value;
        }
    }
    return settings;
}

// Blank lines are dropped, so the size of the result is the number of entries. A log that does not
// exist yet gives an empty list, as ReadFile returns no text for it.
std::vector<std::string> TransportPeers::RequestLog(const std::string& in_name) const
{
    std::vector<std::string> lines;
    std::istringstream stream(ReadFile(m_directory + "/" + in_name + "/requests.jsonl"));
    std::string line;
    while (std::getline(stream, line))
    {
        if (!line.empty())
        {
            lines.push_back(line);
        }
    }
    return lines;
}

std::string TransportPeers::ReadFile(const std::string& in_path)
{
    // A file that cannot be opened reads as an empty string, not as an error.
    std::ifstream file(in_path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

std::string TransportPeers::PortOf(const std::string& in_url)
{
    const size_t colon = in_url.rfind(':');
    const size_t end = in_url.find('/', colon);
    return in_url.substr(colon + 1, (std::string::npos == end) ? std::string::npos : end - colon - 1);
}

} // namespace EndToEnd
} // namespace Varav
