/*
 * Forks a child with its output on two pipes, collects both until they close or the deadline
 * passes, and then reaps it. The child leads its own process group, so a timeout can also end what
 * it started. The remaining helpers locate the scripts and read the settings and line files they
 * produce.
 */
#include "Common/ScriptProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Varav
{
namespace EndToEnd
{

namespace
{

// Does a single read after poll reported activity. End of file or a real error clears open, while
// EINTR and EAGAIN leave it set for another round.
void Drain(int fd, std::string& into, bool& open)
{
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0)
    {
        into.append(buffer, static_cast<size_t>(n));
    }
    else if (n == 0 || (errno != EINTR && errno != EAGAIN))
    {
        open = false;
    }
}

} // namespace

ScriptProcess::Result ScriptProcess::Run(const std::vector<std::string>& argv, int timeoutSeconds,
                                         const std::vector<std::string>& env)
{
    Result result;
    if (argv.empty())
    {
        return result;
    }
    int outPipe[2];
    int errPipe[2];
    // Close-on-exec keeps these descriptors out of the executed program; the dup2 copies made in
    // the child do not inherit the flag.
    if (pipe2(outPipe, O_CLOEXEC) != 0)
    {
        result.err = std::strerror(errno);
        return result;
    }
    if (pipe2(errPipe, O_CLOEXEC) != 0)
    {
        result.err = std::strerror(errno);
        close(outPipe[0]);
        close(outPipe[1]);
        return result;
    }
    // Everything the child needs is built before fork, which must not allocate afterwards.
    std::vector<char*> args;
    for (const std::string& a : argv)
    {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (char** e = environ; *e != nullptr; ++e)
    {
        envStrings.emplace_back(*e);
    }
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    // Pointers are taken only once envStrings is complete, as growing it could move the strings.
    std::vector<char*> envp;
    for (const std::string& e : envStrings)
    {
        envp.push_back(const_cast<char*>(e.c_str()));
    }
    envp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0)
    {
        // Parent and child both set the group, so it exists whichever of them runs first.
        setpgid(0, 0);
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        const int devNull = open("/dev/null", O_RDONLY);
        if (devNull >= 0)
        {
            dup2(devNull, STDIN_FILENO);
        }
        // execve does not search PATH, so argv[0] must be a path.
        execve(args[0], args.data(), envp.data());
        // _exit skips the exit handlers and stdio buffers copied from the parent; 127 is the
        // shell's code for a command not found.
        _exit(127);
    }
    // While the parent held a write end, the pipes would never report end of file.
    close(outPipe[1]);
    close(errPipe[1]);
    if (pid < 0)
    {
        result.err = std::strerror(errno);
        close(outPipe[0]);
        close(errPipe[0]);
        return result;
    }
    setpgid(pid, pid);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    bool outOpen = true;
    bool errOpen = true;
    // This waits for every holder of the write ends, so a background process that keeps the
    // script's output open holds the loop until the deadline.
    while (outOpen || errOpen)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0)
        {
            result.timedOut = true;
            break;
        }
        pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
        if (!outOpen)
        {
            // poll ignores a negative descriptor and returns no events for it.
            fds[0].fd = -1;
        }
        if (!errOpen)
        {
            fds[1].fd = -1;
        }
        const int ready = poll(fds, 2, static_cast<int>(left < 200 ? left : 200));
        if (ready < 0 && errno != EINTR)
        {
            break;
        }
        // A hang-up counts as readable, because the end of file, and data still buffered, must be
        // read before the pipe is marked closed.
        if (outOpen && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
        {
            Drain(outPipe[0], result.out, outOpen);
        }
        if (errOpen && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
        {
            Drain(errPipe[0], result.err, errOpen);
        }
    }
    close(outPipe[0]);
    close(errPipe[0]);
    if (result.timedOut)
    {
        // The script's own trap stops what it started when it gets TERM; KILL follows.
        kill(-pid, SIGTERM);
        // Allows up to 50 waits of 100 ms, about five seconds, for the leader to end.
        for (int i = 0; i < 50 && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
        {
            usleep(100000);
        }
        // Sent even if the leader has gone, for group members that outlived TERM.
        kill(-pid, SIGKILL);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    // After a timeout exitStatus stays -1, even if the script handled TERM and exited with 0.
    if (!result.timedOut && WIFEXITED(status))
    {
        result.exitStatus = WEXITSTATUS(status);
    }
    return result;
}

std::string ScriptProcess::ServerScript(const std::string& name)
{
    return std::string(VARAV_SOURCE_DIR) + "/Tests/EndToEnd/server/" + name;
}

std::map<std::string, std::string> ScriptProcess::ParseSettings(const std::string& text)
{
    std::map<std::string, std::string> out;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
        {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        const size_t eq = line.find('=');
        // A space before the first '=' marks prose: "listening on port=80" is skipped, while "A=b
        // c" is kept. With no space, find returns npos, which exceeds eq. A repeated key keeps its
        // last value.
        if (eq != std::string::npos && eq > 0 && line.find(' ') > eq)
        {
            out[line.substr(0, eq)] = line.substr(eq + 1);
        }
        start = end + 1;
    }
    return out;
}

std::vector<std::string> ScriptProcess::ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
    {
        lines.push_back(line);
    }
    return lines;
}

} // namespace EndToEnd
} // namespace Varav
