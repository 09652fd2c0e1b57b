// Replacing a file so that it is whole whenever the program stops.

#include "platform/base/AtomicFile.h"
#include "platform/base/Exception.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class AtomicFile : public testing::Test {
protected:
    AtomicFile()
    {
        Dir = fs::temp_directory_path() / ("zv-atomic-file-" + std::to_string(getpid()));
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        Target = Dir / "layout.txt";
    }
    ~AtomicFile() override { fs::remove_all(Dir); }

    std::string Read(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    int FilesInDir() { return static_cast<int>(std::distance(fs::directory_iterator(Dir), fs::directory_iterator())); }

    fs::path Dir;
    fs::path Target;
};

// Every step of the write is a point where the program may be killed: a
// child process writes and kills itself before step `cut`; the file is then
// the old one until the rename has happened and the new one after, never a
// mixture, and a later write goes through.
TEST_F(AtomicFile, AWriteKilledAtAnyStepLeavesTheOldOrTheNewFileWhole)
{
    const std::string oldText(5000, 'o');
    std::string newText;
    for (int i = 0; newText.size() < 10000; ++i) newText += "line " + std::to_string(i) + "\n";

    int steps = 0;
    WriteFileAtomically((Dir / "count.txt").string(), newText, [&steps] { ++steps; });
    ASSERT_GE(steps, 6) << "creating, several pieces, the flush, the rename and the folder's flush";
    fs::remove(Dir / "count.txt");

    bool sawOld = false, sawNew = false;
    for (int cut = 0; cut <= steps; ++cut) {
        WriteFileAtomically(Target.string(), oldText);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int step = 0;
            WriteFileAtomically(Target.string(), newText, [&] {
                if (step++ == cut) raise(SIGKILL);
            });
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_EQ(WIFSIGNALED(status), cut < steps) << "cut before step " << cut;
        const std::string now = Read(Target);
        EXPECT_TRUE(now == oldText || now == newText) << "cut before step " << cut << ": " << now.size() << " bytes";
        sawOld = sawOld || now == oldText;
        sawNew = sawNew || now == newText;

        // The new file of the killed write is removed; nothing else is.
        RemoveAbandonedWrites(Target.string());
        EXPECT_EQ(FilesInDir(), 1) << "cut before step " << cut;
        WriteFileAtomically(Target.string(), newText);
        EXPECT_EQ(Read(Target), newText) << "a write after the cut at step " << cut;
    }
    EXPECT_TRUE(sawOld && sawNew);
}

// Only files named like a write's new file go, and not one that a write
// still under way is making.
TEST_F(AtomicFile, TheCleanUpLeavesWritesUnderWayAndOtherFilesAlone)
{
    for (const char* name : {"layout.txt.unusable", "layout.txt.ABC12", "layout.txt.ABC1234", "other.txt.ABC123",
                             "layout.txt.AB-123"})
        std::ofstream(Dir / name) << "kept";
    std::ofstream(Dir / "layout.txt.Xy12Zq") << "abandoned";
    int step = 0;
    std::size_t filesMidWrite = 0;
    WriteFileAtomically(Target.string(), "new text", [&] {
        // After the new file is made: a clean-up now finds it locked.
        if (step++ != 1) return;
        RemoveAbandonedWrites(Target.string());
        filesMidWrite = static_cast<std::size_t>(FilesInDir());
    });
    EXPECT_EQ(filesMidWrite, 6u) << "five kept and the write's own new file";
    EXPECT_FALSE(fs::exists(Dir / "layout.txt.Xy12Zq"));
    EXPECT_EQ(Read(Target), "new text");
    EXPECT_EQ(FilesInDir(), 6);
}

// A write that fails says why, leaves the old contents and no new file.
TEST_F(AtomicFile, AFailedWriteRaisesAndLeavesNothingBehind)
{
    fs::create_directory(Target);
    EXPECT_THROW(WriteFileAtomically(Target.string(), "text"), EStreamError);
    EXPECT_EQ(FilesInDir(), 1);
    EXPECT_TRUE(fs::is_directory(Target));

    try {
        WriteFileAtomically((Dir / "missing" / "layout.txt").string(), "text");
        FAIL() << "no folder to write in";
    } catch (const EStreamError& e) {
        EXPECT_NE(e.Message().find("missing"), std::string::npos) << e.Message();
    }
    EXPECT_EQ(FilesInDir(), 1);
}

// The temporary the write makes is no reason for the file's permissions to
// change: a replaced file keeps its own, a new one gets what the user's
// umask gives a new file. Its descriptor is not passed to programs the
// process starts meanwhile.
TEST_F(AtomicFile, TheFileKeepsItsPermissionsOrTakesTheUsualOnes)
{
    const mode_t mask = umask(027);
    const auto mode = [](const fs::path& file) {
        struct stat info {};
        stat(file.c_str(), &info);
        return info.st_mode & 07777;
    };
    bool sawDescriptor = false;
    WriteFileAtomically(Target.string(), "new", [&] {
        for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
            std::error_code error;
            const fs::path opened = fs::read_symlink(entry.path(), error);
            if (error || opened.parent_path() != Dir) continue;
            sawDescriptor = true;
            EXPECT_TRUE(fcntl(std::stoi(entry.path().filename().string()), F_GETFD) & FD_CLOEXEC);
        }
    });
    EXPECT_TRUE(sawDescriptor);
    EXPECT_EQ(mode(Target), 0640u);
    chmod(Target.c_str(), 0604);
    WriteFileAtomically(Target.string(), "again");
    EXPECT_EQ(mode(Target), 0604u);
    umask(mask);
}

// A link to the file (a layout kept with other settings elsewhere) stays a
// link, and the file it leads to gets the contents.
TEST_F(AtomicFile, ALinkStaysALinkAndItsFileIsReplaced)
{
    fs::create_directory(Dir / "kept");
    const fs::path real = Dir / "kept" / "layout.txt";
    std::ofstream(real) << "old";
    fs::create_symlink(fs::path("kept") / "layout.txt", Target);
    WriteFileAtomically(Target.string(), "new");
    EXPECT_TRUE(fs::is_symlink(Target));
    EXPECT_EQ(Read(real), "new");

    // A link to a file not made yet makes it.
    fs::remove(real);
    WriteFileAtomically(Target.string(), "made");
    EXPECT_TRUE(fs::is_symlink(Target));
    EXPECT_EQ(Read(real), "made");
}

}  // namespace
