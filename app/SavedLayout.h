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

// Applies the layout in `file` to `form`. A missing file is no problem: the
// window keeps the layout of its description. Returns what to tell the
// user, or an empty text: why a damaged or foreign file was ignored, or
// which parts of the layout no longer fit the window.
std::string RestoreSavedLayout(TForm1& form, const std::filesystem::path& file);

// Writes the form's layout to `file`, making its folder; the old file stays
// whole until the new one is complete. Raises Exception on failure.
void SaveLayoutFile(TForm1& form, const std::filesystem::path& file);
