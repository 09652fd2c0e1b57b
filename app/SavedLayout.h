#pragma once

#include <filesystem>
#include <string>

class TForm1;

// The main window's layout between runs: written when the program ends and
// read when it starts, in the user's configuration folder.

// $XDG_CONFIG_HOME/zarvo/layout.txt, else ~/.config/zarvo/layout.txt (a
// relative XDG_CONFIG_HOME counts as unset, as the XDG rules say). Empty
// when neither is known.
std::filesystem::path SavedLayoutPath();

// What the start made of the saved layout.
struct TSavedLayoutStart {
    // What to tell the user, or empty: why a file the program could not use
    // (damaged, foreign, of an older or newer format) was ignored and where
    // it went, or which parts of the layout no longer fit the window.
    std::string Message;
    // False when the file could neither be used nor moved aside: it stays
    // as it is, and this run's layout is not saved over it.
    bool SaveAtExit = true;
};

// Applies the layout in `file` to `form`. A missing file is no problem: the
// window keeps the layout of its description. A file the program cannot
// use is moved aside to UnusableLayoutPath(file), replacing an older one,
// so the layout saved at the end does not overwrite it.
TSavedLayoutStart RestoreSavedLayout(TForm1& form, const std::filesystem::path& file);

// `file` with ".unusable" added.
std::filesystem::path UnusableLayoutPath(const std::filesystem::path& file);

// Writes the form's layout to `file`, making its folder; the old file stays
// whole until the new one is complete. Raises Exception on failure.
void SaveLayoutFile(TForm1& form, const std::filesystem::path& file);

// The program's end: SaveLayoutFile, unless `start` keeps the file as it is
// or there is no file to save to.
void SaveLayoutAtExit(TForm1& form, const std::filesystem::path& file, const TSavedLayoutStart& start);
