/*
 * Renders each page of the main window's group bar to a PNG: it opens group i, lets the window
 * repaint, writes the window's surface to a file named after the page, and at the end reopens the
 * group that was open before.
 */
#include "app/PageRenderer.h"

#include "app/MainForm.h"
#include "platform/app/Application.h"
#include "platform/base/Stream.h"
#include "platform/graphics/PngWriter.h"

#include <cctype>
#include <string>

namespace {

// "Outbar Controls" -> "outbar-controls".
std::string FileNameOf(const std::string& caption)
{
    // Letters and digits are lowercased and each run of other characters becomes one dash. Leading
    // ones are dropped, but a trailing run stays: "Mail!" gives "mail-". A caption with no letters
    // or digits gives "", so the file is named "page-N-.png".
    std::string name;
    for (char c : caption) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!name.empty() && name.back() != '-')
            name += '-';
    }
    return name;
}

}  // namespace

std::vector<std::filesystem::path> RenderPages(TForm1& form, const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    std::vector<std::filesystem::path> paths;
    const int opened = form.ZvGroupBar2->ActiveGroupIndex();
    for (int i = 0; i < form.ZvGroupBar2->GroupCount(); ++i) {
        form.ZvGroupBar2->SetActiveGroupIndex(i);
        // The newly opened page must paint before its pixels are read.
        Application->ProcessMessages();
        const auto path = folder / ("page-" + std::to_string(i + 1) + "-" +
                                    FileNameOf(form.ZvGroupBar2->Groups(i)->Caption()) + ".png");
        TFileStream stream(path.string(), TFileMode::fmCreate);
        WritePng(*form.Handle()->Surface(), stream);
        paths.push_back(path);
    }
    // The user's page comes back after the loop has opened every other one.
    form.ZvGroupBar2->SetActiveGroupIndex(opened);
    return paths;
}
