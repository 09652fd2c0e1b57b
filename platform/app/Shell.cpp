#include "platform/app/Shell.h"

#include <cerrno>
#include <deque>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

struct TChild {
    pid_t Pid;
    TProcessFailedEvent OnFailed;
};

std::vector<TChild>& Children()
{
    static std::vector<TChild> children;
    return children;
}

// The failure events of programs that ended, in the order they ended.
std::deque<std::function<void()>>& FailureReports()
{
    static std::deque<std::function<void()>> reports;
    return reports;
}

// Collects the exit status of every program that ended; the failures are
// reported later, by ReapChildProcesses.
void CollectChildren()
{
    auto& children = Children();
    for (auto it = children.begin(); it != children.end();) {
        int status = 0;
        const pid_t done = waitpid(it->Pid, &status, WNOHANG);
        if (done != it->Pid && !(done < 0 && errno == ECHILD)) {
            ++it;
            continue;
        }
        if (done == it->Pid && it->OnFailed && WIFEXITED(status) && WEXITSTATUS(status) != 0)
            FailureReports().push_back([event = std::move(it->OnFailed), code = WEXITSTATUS(status)] { event(code); });
        it = children.erase(it);
    }
}

bool SpawnProcess(const std::vector<std::string>& argv, const std::string& directory, TProcessFailedEvent onFailed)
{
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 29))
    if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
#else
    (void)directory;
#endif
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    Children().push_back({pid, std::move(onFailed)});
    return true;
}

// Empty while programs are started for real.
TProcessLauncher& Launcher()
{
    static TProcessLauncher launcher;
    return launcher;
}

bool Launch(const std::vector<std::string>& argv, const std::string& directory, TProcessFailedEvent onFailed)
{
    if (Launcher()) return Launcher()(argv, directory);
    return SpawnProcess(argv, directory, std::move(onFailed));
}

bool IsExecutableFile(const std::string& file)
{
    struct stat info {};
    return stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(file.c_str(), X_OK) == 0;
}

// Desktops open a bare host name such as "www.example.org" as a web
// address; a file of that name comes first.
bool IsBareWebHost(const std::string& file)
{
    struct stat info {};
    return strncasecmp(file.c_str(), "www.", 4) == 0 && file.find('/') == std::string::npos &&
           stat(file.c_str(), &info) != 0;
}

}  // namespace

std::vector<std::string> SplitParameters(const std::string& parameters)
{
    std::vector<std::string> args;
    std::string current;
    bool inQuotes = false, started = false;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const char c = parameters[i];
        if (c == '"') {
            if (inQuotes && i + 1 < parameters.size() && parameters[i + 1] == '"') {
                current += '"';
                ++i;
            } else {
                inQuotes = !inQuotes;
            }
            started = true;
        } else if ((c == ' ' || c == '\t') && !inQuotes) {
            if (started) args.push_back(current);
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    if (started) args.push_back(current);
    return args;
}

TProcessLauncher SetProcessLauncher(TProcessLauncher launcher)
{
    return std::exchange(Launcher(), std::move(launcher));
}

void ReapChildProcesses()
{
    CollectChildren();
    // One at a time off the queue: an event may show a message box, whose
    // loop reaps again, or raise.
    auto& reports = FailureReports();
    while (!reports.empty()) {
        const std::function<void()> report = std::move(reports.front());
        reports.pop_front();
        report();
    }
}

int ShellExecute(HWND, const std::string& verb, const std::string& file, const std::string& parameters,
                 const std::string& directory, int, TProcessFailedEvent onFailed)
{
    // Reports wait for the loop: an open request is no place for another
    // program's failure.
    CollectChildren();
    if (!verb.empty() && strcasecmp(verb.c_str(), "open") != 0) return SE_ERR_NOASSOC;
    if (file.empty()) return SE_ERR_FNF;
    std::vector<std::string> argv;
    if (!parameters.empty() && IsExecutableFile(file)) {
        argv.push_back(file);
        for (auto& a : SplitParameters(parameters)) argv.push_back(std::move(a));
    } else if (IsBareWebHost(file)) {
        argv = {"xdg-open", "http://" + file};
    } else {
        // A name that starts with a dash would be read as an option.
        argv = {"xdg-open", file[0] == '-' ? "./" + file : file};
    }
    return Launch(argv, directory, std::move(onFailed)) ? SHELL_EXECUTE_OK : SE_ERR_FNF;
}
