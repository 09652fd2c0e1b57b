#include "app/SavedLayout.h"

#include "app/MainForm.h"
#include "pack/layout/PackLayout.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Exception.h"
#include "platform/base/XdgFolders.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A layout is a few kilobytes; anything far larger is not one, and is not
// read into memory.
constexpr std::uintmax_t kLargestLayout = 4 * 1024 * 1024;

std::string ReadLayoutText(const fs::path& file)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error) throw Exception("The saved layout cannot be read: " + error.message() + ".");
    if (size > kLargestLayout) throw Exception("The file is far too large to be a saved layout.");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) throw Exception("The saved layout cannot be read.");
    return text.str();
}

}  // namespace

fs::path SavedLayoutPath()
{
    const fs::path configuration = ConfigurationHome();
    return configuration.empty() ? fs::path() : configuration / "zarvo" / "layout.txt";
}

fs::path UnusableLayoutPath(const fs::path& file)
{
    fs::path aside = file;
    aside += ".unusable";
    return aside;
}

namespace {

// The file is still the user's (a newer version of the program may read
// it). A rename moves it whole or not at all.
TSavedLayoutStart MoveUnusableAside(const fs::path& file, const std::string& problem)
{
    const fs::path aside = UnusableLayoutPath(file);
    std::error_code error;
    fs::rename(file, aside, error);
    if (error)
        return {file.string() + ": " + problem + " It could not be moved aside to " + aside.string() + " (" +
                    error.message() + "), so it stays as it is and this run's layout will not be saved; the window "
                    "starts with its usual layout.",
                false};
    return {file.string() + ": " + problem + " It was kept as " + aside.string() +
                "; the window starts with its usual layout.",
            true};
}

}  // namespace

TSavedLayoutStart RestoreSavedLayout(TForm1& form, const fs::path& file)
{
    std::error_code error;
    if (file.empty()) return {};
    // What a save killed before its rename left behind; the layout itself
    // is whole either way.
    try {
        RemoveAbandonedWrites(file.string());
    } catch (const Exception&) {
        // A folder that cannot be looked through holds nothing to tidy.
    }
    if (!fs::exists(file, error)) return {};
    std::vector<std::string> skipped;
    try {
        skipped = form.ApplyLayout(ReadLayoutText(file));
    } catch (const Exception& e) {
        return MoveUnusableAside(file, e.Message());
    } catch (const std::exception& e) {
        // Not one of the program's own errors, yet no reason to stop the
        // start-up.
        return MoveUnusableAside(file, "The saved layout could not be applied: " + std::string(e.what()) + ".");
    }
    if (skipped.empty()) return {};
    std::string text = "Parts of the saved layout " + file.string() + " no longer fit the window and were left out:";
    for (const std::string& line : skipped) text += "\n" + line;
    return {text, true};
}

void SaveLayoutFile(TForm1& form, const fs::path& file)
{
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    if (error) throw Exception("Cannot make the folder " + file.parent_path().string() + ": " + error.message());
    WriteFileAtomically(file.string(), SaveLayout(&form));
}

void SaveLayoutAtExit(TForm1& form, const fs::path& file, const TSavedLayoutStart& start)
{
    if (!file.empty() && start.SaveAtExit) SaveLayoutFile(form, file);
}
