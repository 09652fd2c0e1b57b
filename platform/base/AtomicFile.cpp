#include "platform/base/AtomicFile.h"

#include "platform/base/Exception.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// Small enough that a test's contents take several pieces, so a write can
// be cut between them.
constexpr std::size_t kPieceSize = 4096;
// As the system gives up on a chain of links.
constexpr int kMostLinks = 40;

[[noreturn]] void Fail(const std::string& path, const char* what, int error)
{
    throw EStreamError("Cannot " + std::string(what) + " " + path + ": " + std::strerror(error));
}

// A symbolic link stays a link: the file it leads to is the one replaced.
// A link to nothing yet leads to the file to make.
std::string FileBehindLinks(const std::string& path)
{
    namespace fs = std::filesystem;
    fs::path file = path;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(file, error)) return file.string();
        const fs::path target = fs::read_symlink(file, error);
        if (error) Fail(path, "follow the link", error.value());
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    Fail(path, "follow the links of", ELOOP);
}

// The old file's permissions when there is one, else what a new file gets
// (0644 less the umask): the new file must not be more private or more
// open than the one it replaces just because it was made as a temporary.
mode_t ModeFor(const std::string& target)
{
    struct stat old {};
    if (stat(target.c_str(), &old) == 0) return old.st_mode & 07777;
    // The umask can only be read by setting it.
    const mode_t mask = umask(0);
    umask(mask);
    return 0644 & ~mask;
}

// The new file until it has been renamed into place: removed when the
// write does not get that far.
class TPendingFile {
public:
    TPendingFile(const std::string& target, const std::function<void()>& beforeStep) : FTarget(target)
    {
        const std::string pattern = target + ".XXXXXX";
        FName.assign(pattern.begin(), pattern.end());
        FName.push_back('\0');
        beforeStep();
        FDescriptor = mkostemp(FName.data(), O_CLOEXEC);
        if (FDescriptor < 0) Fail(target, "create a new file beside", errno);
        // Locked until the rename, on a descriptor of its own that outlives
        // the writing one, so a clean-up of abandoned writes passes it by.
        FLock = fcntl(FDescriptor, F_DUPFD_CLOEXEC, 0);
        if (FLock >= 0) flock(FLock, LOCK_EX);
        if (fchmod(FDescriptor, ModeFor(target)) != 0) {
            const int error = errno;
            Discard();
            Fail(target, "set the permissions of the new file beside", error);
        }
    }
    ~TPendingFile() { Discard(); }
    TPendingFile(const TPendingFile&) = delete;
    TPendingFile& operator=(const TPendingFile&) = delete;

    void Write(const std::string& contents, const std::function<void()>& beforeStep)
    {
        std::size_t done = 0;
        while (done < contents.size()) {
            beforeStep();
            const std::size_t piece = std::min(kPieceSize, contents.size() - done);
            const ssize_t written = write(FDescriptor, contents.data() + done, piece);
            if (written < 0 && errno == EINTR) continue;
            if (written < 0) Fail(FTarget, "write", errno);
            done += static_cast<std::size_t>(written);
        }
        beforeStep();
        if (fsync(FDescriptor) != 0) Fail(FTarget, "flush", errno);
        const int descriptor = FDescriptor;
        FDescriptor = -1;
        if (close(descriptor) != 0) Fail(FTarget, "close", errno);
    }

    void RenameOverTarget(const std::function<void()>& beforeStep)
    {
        beforeStep();
        if (rename(FName.data(), FTarget.c_str()) != 0) Fail(FTarget, "replace", errno);
        FRenamed = true;
    }

private:
    void Discard()
    {
        if (FDescriptor >= 0) close(FDescriptor);
        FDescriptor = -1;
        if (!FRenamed) unlink(FName.data());
        if (FLock >= 0) close(FLock);
        FLock = -1;
    }

    std::string FTarget;
    std::vector<char> FName;
    int FDescriptor = -1;
    int FLock = -1;
    bool FRenamed = false;
};

bool IsPendingNameOf(const std::string& name, const std::string& target)
{
    constexpr std::size_t kSuffix = 6;
    if (name.size() != target.size() + 1 + kSuffix || name.compare(0, target.size(), target) != 0 ||
        name[target.size()] != '.')
        return false;
    return std::all_of(name.end() - kSuffix, name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Some file systems cannot flush a folder; the file is in place by then
// and only the durability of the rename is at stake, so that is no error.
void FlushFolderOf(const std::string& path)
{
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    fsync(descriptor);
    close(descriptor);
}

}  // namespace

void RemoveAbandonedWrites(const std::string& path)
{
    namespace fs = std::filesystem;
    const fs::path target = FileBehindLinks(path);
    const std::string name = target.filename().string();
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (!IsPendingNameOf(entry->path().filename().string(), name)) continue;
        if (!entry->is_regular_file(error) || entry->is_symlink(error)) continue;
        const int descriptor = open(entry->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (descriptor < 0) continue;
        // A lock taken means no writer holds it: the write was abandoned.
        if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) unlink(entry->path().c_str());
        close(descriptor);
    }
}

void WriteFileAtomically(const std::string& path, const std::string& contents,
                         const std::function<void()>& beforeStep)
{
    const std::function<void()> step = beforeStep ? beforeStep : [] {};
    const std::string target = FileBehindLinks(path);
    TPendingFile file(target, step);
    file.Write(contents, step);
    file.RenameOverTarget(step);
    step();
    FlushFolderOf(target);
}
