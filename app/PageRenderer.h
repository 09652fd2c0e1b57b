#pragma once

#include <filesystem>
#include <vector>

class TForm1;

// Opens each page of the main window in turn and writes what the window
// shows to a PNG file in `folder`, named after the page; returns the paths.
std::vector<std::filesystem::path> RenderPages(TForm1& form, const std::filesystem::path& folder);
