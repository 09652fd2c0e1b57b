#include "platform/core/Motion.h"

#include "platform/base/XdgFolders.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The program's choice and the desktop's answer, shared with the thread
// that reads the answer. Destroyed at exit, after that thread has ended.
class TMotionState {
public:
    ~TMotionState() { ForgetDesktop(); }

    std::optional<bool> Chosen() const
    {
        const std::lock_guard lock(FLock);
        return FChosen;
    }
    std::optional<bool> Desktop() const
    {
        const std::lock_guard lock(FLock);
        return FDesktop;
    }
    void Choose(std::optional<bool> enabled)
    {
        ForgetDesktop();
        const std::lock_guard lock(FLock);
        FChosen = enabled;
    }
    void StartReadingDesktop()
    {
        const std::lock_guard lock(FLock);
        if (FReader.joinable()) return;
        FReader = std::thread([this] {
            const std::optional<bool> answer = MotionPreference::FromDesktop();
            const std::lock_guard answering(FLock);
            FDesktop = answer;
        });
    }

private:
    // Waits for a reading under way, outside the lock the reader needs to
    // give its answer.
    void ForgetDesktop()
    {
        std::thread reader;
        {
            const std::lock_guard lock(FLock);
            reader = std::move(FReader);
        }
        if (reader.joinable()) reader.join();
        const std::lock_guard lock(FLock);
        FDesktop.reset();
    }

    mutable std::mutex FLock;
    std::optional<bool> FChosen;
    std::optional<bool> FDesktop;
    std::thread FReader;
};

TMotionState& State()
{
    static TMotionState state;
    return state;
}

// No motion where any answer says so; motion where the others say nothing.
std::optional<bool> NoMotionWins(std::optional<bool> a, std::optional<bool> b)
{
    if (a == false || b == false) return false;
    return a ? a : b;
}

std::string_view Trimmed(std::string_view text)
{
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

bool SameWord(std::string_view text, std::string_view word)
{
    return std::equal(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// A yes or no in the spellings settings files and people use.
std::optional<bool> Flag(std::string_view text)
{
    text = Trimmed(text);
    for (std::string_view yes : {"1", "true", "yes", "on"})
        if (SameWord(text, yes)) return true;
    for (std::string_view no : {"0", "false", "no", "off"})
        if (SameWord(text, no)) return false;
    return std::nullopt;
}

// Settings files are a few hundred bytes; a larger one is read only this
// far, so that a huge file or a device cannot hold the reader.
constexpr std::size_t kLargestSettingsFile = 64 * 1024;

// The beginning of a plain file; nothing for anything else, which could
// block the reader for ever (a FIFO) or never end (/dev/zero).
std::string PlainFileText(const std::filesystem::path& path)
{
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) return {};
    std::string text;
    struct stat info {};
    if (fstat(file, &info) == 0 && S_ISREG(info.st_mode)) {
        text.resize(kLargestSettingsFile);
        std::size_t filled = 0;
        while (filled < text.size()) {
            const ssize_t n = read(file, text.data() + filled, text.size() - filled);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            filled += static_cast<std::size_t>(n);
        }
        text.resize(filled);
    }
    close(file);
    return text;
}

// GNOME answers in a few milliseconds; a helper stuck on a missing session
// is given up on after this, so the answer comes in time for the first
// slides and the program's end never waits longer for the reader. Wall
// time, not the program's clock: the helper runs whatever a test's clock
// says.
constexpr std::chrono::milliseconds kHelperTimeLimit{300};

// What a program prints on its standard output, or nothing when it cannot
// be started, fails or outlives the time limit. No shell: the arguments go
// to the program as they are.
std::optional<std::string> HelperOutput(const std::array<const char*, 5>& argv)
{
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return std::nullopt;
    }

    std::string output;
    bool outputEnded = false;
    const auto deadline = std::chrono::steady_clock::now() + kHelperTimeLimit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd readable{pipeEnds[0], POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[256];
        const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            outputEnded = n == 0;
            break;
        }
        output.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeEnds[0]);

    // A program may close its output and go on running; it gets what is
    // left of the time to end.
    int status = 0;
    pid_t reaped = waitpid(pid, &status, WNOHANG);
    while (reaped == 0 && outputEnded && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        reaped = waitpid(pid, &status, WNOHANG);
    }
    if (reaped == 0) {
        kill(pid, SIGKILL);
        do
            reaped = waitpid(pid, &status, 0);
        while (reaped < 0 && errno == EINTR);
    }
    if (!outputEnded || reaped != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return output;
}

}  // namespace

bool MotionEnabled()
{
    TMotionState& state = State();
    if (const std::optional<bool> chosen = state.Chosen()) return *chosen;
    if (const std::optional<bool> enabled =
            MotionPreference::FromEnvironmentValue(std::getenv(MotionPreference::EnvironmentVariable)))
        return *enabled;
    return state.Desktop().value_or(true);
}

void SetMotionEnabled(std::optional<bool> enabled)
{
    State().Choose(enabled);
}

void PrepareMotionPreference()
{
    State().StartReadingDesktop();
}

namespace MotionPreference {

std::optional<bool> FromEnvironmentValue(const char* value)
{
    if (!value) return std::nullopt;
    const std::optional<bool> reduced = Flag(value);
    if (!reduced) return std::nullopt;
    return !*reduced;
}

// The file is in the key file format: [groups], key=value lines, comments
// from '#'. A key given twice counts with its last value.
std::optional<bool> FromGtkSettings(std::string_view text)
{
    std::optional<bool> found;
    bool inSettings = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            inSettings = line == "[Settings]";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inSettings || equals == std::string_view::npos) continue;
        if (Trimmed(line.substr(0, equals)) != "gtk-enable-animations") continue;
        if (const std::optional<bool> value = Flag(line.substr(equals + 1))) found = value;
    }
    return found;
}

std::optional<bool> FromGtkSettingsFiles()
{
    const std::filesystem::path configuration = ConfigurationHome();
    if (configuration.empty()) return std::nullopt;
    std::optional<bool> enabled;
    for (const char* version : {"gtk-4.0", "gtk-3.0"})
        enabled = NoMotionWins(enabled, FromGtkSettings(PlainFileText(configuration / version / "settings.ini")));
    return enabled;
}

std::optional<bool> FromGsettingsOutput(std::string_view text)
{
    text = Trimmed(text);
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

std::optional<bool> FromGsettings()
{
    const std::optional<std::string> output =
        HelperOutput({"gsettings", "get", "org.gnome.desktop.interface", "enable-animations", nullptr});
    return output ? FromGsettingsOutput(*output) : std::nullopt;
}

std::optional<bool> FromDesktop()
{
    const std::optional<bool> settings = FromGtkSettingsFiles();
    if (settings == false) return false;
    return NoMotionWins(settings, FromGsettings());
}

}  // namespace MotionPreference
