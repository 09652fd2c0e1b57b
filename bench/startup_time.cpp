// How long the demonstration program takes from the moment it is started to
// its first presented frame, step by step, headless and (when Xvfb is
// installed) on a virtual X display, against the floor: a program linked the
// same way that ends at once. Each figure is the median of several cold
// runs of the real executables.
//
//   startup_time [--runs N] [PROGRAM [FLOOR]]
//
// PROGRAM defaults to ../app/zarvo-demo and FLOOR to ./startup_floor, next
// to this tool. The program is run with --startup-trace: it prints the
// monotonic time of each step and ends after its first frame.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kSteps = {"main", "display-opened", "units-started", "form-created", "first-frame"};

long long Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

struct TRun {
    std::map<std::string, double> StepMs;  // from the start of the process
    double ExitMs = 0;
    long long RssKb = 0;
};

// Starts `argv` with `display` as DISPLAY (none when empty), reads what it
// prints and waits for it.
TRun RunOnce(const std::vector<std::string>& argv, const std::string& display)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0) continue;
        env.push_back(entry);
    }
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    std::vector<char*> envp, args;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopy = argv;
    for (auto& a : argCopy) args.push_back(a.data());
    args.push_back(nullptr);

    const long long start = Now();
    pid_t pid = 0;
    const int error = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (error != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("cannot start " + argv[0]);
    }
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    TRun run;
    run.ExitMs = static_cast<double>(Now() - start) / 1e6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(argv[0] + " failed:\n" + output);

    std::istringstream lines(output);
    for (std::string kind, name; lines >> kind;) {
        if (kind == "step") {
            long long at = 0;
            lines >> name >> at;
            run.StepMs[name] = static_cast<double>(at - start) / 1e6;
        } else if (kind == "rss") {
            lines >> run.RssKb;
        } else {
            std::getline(lines, name);
        }
    }
    return run;
}

double Median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct TSummary {
    double FloorMs = 0;
    std::map<std::string, double> StepMs;
    double RssKb = 0;
};

TSummary Measure(const fs::path& program, const fs::path& floor, int runs, const std::string& display)
{
    std::vector<std::string> programArgs = {program.string(), "--startup-trace"};
    if (display.empty()) programArgs.push_back("--headless");
    // One run each first, so the files are in the page cache for every
    // measured run alike.
    RunOnce({floor.string()}, display);
    RunOnce(programArgs, display);
    std::vector<double> floors, rss;
    std::map<std::string, std::vector<double>> steps;
    for (int i = 0; i < runs; ++i) {
        floors.push_back(RunOnce({floor.string()}, display).ExitMs);
        const TRun run = RunOnce(programArgs, display);
        for (const auto& [name, ms] : run.StepMs) steps[name].push_back(ms);
        rss.push_back(static_cast<double>(run.RssKb));
    }
    TSummary summary;
    summary.FloorMs = Median(floors);
    for (const auto& [name, values] : steps) summary.StepMs[name] = Median(values);
    summary.RssKb = Median(rss);
    return summary;
}

// A virtual X display for the runs on a display, ended with the object.
class TVirtualDisplay {
public:
    TVirtualDisplay()
    {
        for (int number = 180; number < 260 && Name.empty(); ++number) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) continue;
            const std::string name = ":" + std::to_string(number);
            std::vector<std::string> argv = {"Xvfb", name, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
            std::vector<char*> args;
            for (auto& a : argv) args.push_back(a.data());
            args.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
            const int error = posix_spawnp(&FPid, "Xvfb", &actions, nullptr, args.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            if (error != 0) return;
            for (int wait = 0; wait < 100; ++wait) {
                if (fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
                    Name = name;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            kill(FPid, SIGTERM);
            waitpid(FPid, nullptr, 0);
            FPid = 0;
        }
    }
    ~TVirtualDisplay()
    {
        if (FPid > 0) {
            kill(FPid, SIGTERM);
            waitpid(FPid, nullptr, 0);
        }
    }
    TVirtualDisplay(const TVirtualDisplay&) = delete;
    TVirtualDisplay& operator=(const TVirtualDisplay&) = delete;

    std::string Name;

private:
    pid_t FPid = 0;
};

void Print(const std::string& title, const TSummary& s)
{
    std::printf("\n%s (medians, ms from the start of the process)\n", title.c_str());
    std::printf("  %-34s %8.1f\n", "floor: a program that ends at once", s.FloorMs);
    double previous = 0;
    for (const auto& step : kSteps) {
        const auto found = s.StepMs.find(step);
        if (found == s.StepMs.end()) continue;
        std::printf("  %-34s %8.1f   (+%.1f)\n", step.c_str(), found->second, found->second - previous);
        previous = found->second;
    }
    const auto frame = s.StepMs.find("first-frame");
    if (frame != s.StepMs.end() && s.FloorMs > 0)
        std::printf("  %-34s %8.1f x\n", "first frame / floor", frame->second / s.FloorMs);
    std::printf("  %-34s %8.0f kB\n", "resident memory after the first frame", s.RssKb);
}

// An empty folder of the tool's own, named to the programs it starts by an
// environment variable, and removed again at the end.
class TOwnFolder {
public:
    TOwnFolder(const char* variable, const std::string& prefix)
        : FPath(fs::temp_directory_path() / (prefix + std::to_string(getpid())))
    {
        fs::remove_all(FPath);
        fs::create_directories(FPath);
        setenv(variable, FPath.c_str(), 1);
    }
    TOwnFolder(const TOwnFolder&) = delete;
    TOwnFolder& operator=(const TOwnFolder&) = delete;
    ~TOwnFolder()
    {
        std::error_code ignored;
        fs::remove_all(FPath, ignored);
    }

private:
    fs::path FPath;
};

}  // namespace

int main(int argc, char** argv)
{
    try {
        int runs = 20;
        std::vector<fs::path> paths;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--runs" && i + 1 < argc)
                runs = std::max(1, std::atoi(argv[++i]));
            else
                paths.emplace_back(arg);
        }
        const fs::path here = fs::canonical("/proc/self/exe").parent_path();
        const fs::path program = paths.size() > 0 ? paths[0] : here / ".." / "app" / "zarvo-demo";
        const fs::path floor = paths.size() > 1 ? paths[1] : here / "startup_floor";
        std::printf("%s, %d runs each\n", program.c_str(), runs);
        // A cache folder of the tool's own: the program's font answers are
        // then what a user's start-up finds, whatever else ran here before.
        // An empty configuration folder: no layout the user saved is
        // restored, and none is written over theirs.
        const TOwnFolder cache("XDG_CACHE_HOME", "startup-time-cache-");
        const TOwnFolder configuration("XDG_CONFIG_HOME", "startup-time-config-");
        Print("Headless", Measure(program, floor, runs, ""));
        TVirtualDisplay display;
        if (display.Name.empty())
            std::printf("\nNo virtual X display (Xvfb) could be started: no figures on a display.\n");
        else
            Print("On a virtual X display (" + display.Name + ")", Measure(program, floor, runs, display.Name));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "startup_time: %s\n", e.what());
        return 1;
    }
}
