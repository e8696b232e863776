// Runs one of the test scripts (or any program) as a child process with a time limit, and
// captures what it prints: the helpers that start servers, proxies and the KDC use it, so a
// script that hangs fails the test instead of the run.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace Varav
{
namespace EndToEnd
{

class ScriptProcess
{
public:
    struct Result
    {
        int exitStatus = -1;   // the exit code; -1 when it ended by a signal or did not run
        bool timedOut = false; // killed (its whole process group) at the time limit
        std::string out;       // standard output
        std::string err;       // standard error
    };

    // Runs argv[0] with the arguments, with "NAME=VALUE" entries of env added to the
    // environment, and waits at most timeoutSeconds.
    static Result Run(const std::vector<std::string>& argv, int timeoutSeconds,
                      const std::vector<std::string>& env = {});

    // The path of a script in Tests/EndToEnd/server of the source tree.
    static std::string ServerScript(const std::string& name);

    // "KEY=VALUE" lines into a map; other lines are skipped.
    static std::map<std::string, std::string> ParseSettings(const std::string& text);

    // The file's lines (empty when it does not exist).
    static std::vector<std::string> ReadLines(const std::string& path);
};

} // namespace EndToEnd
} // namespace Varav
