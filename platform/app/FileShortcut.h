#pragma once

#include "platform/app/FileKind.h"

#include <string>

// What a shortcut to a file dropped from the desktop shows and opens.
struct TFileShortcut {
    // The file's absolute path, byte for byte, for the shell's open; "."
    // and ".." are taken out where that names the same file.
    std::string Command;
    // The file's name with its extension, made fit to show on one line:
    // control characters, line separators and bidirectional controls
    // become spaces and bytes that are no UTF-8 become U+FFFD.
    std::string Caption;
    TFileKind Kind = fkOther;
};

// The shortcut for `path`; raises Exception for an empty path and for one
// that names nothing (a file deleted since it was dragged).
TFileShortcut FileShortcut(const std::string& path);
