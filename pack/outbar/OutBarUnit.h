#pragma once

#include "platform/controls/Control.h"
#include "platform/core/Cursor.h"

#include <cstdio>
#include <string>
#include <string_view>

// The screen cursors of item drags.
constexpr TCursor crOutDragMove = 100;
constexpr TCursor crOutDragCopy = 101;

// A cursor of the program's resources; Exception "Error loading cursor" when
// there is none by that name. The screen keeps the cursor once it is stored.
HCURSOR LoadCursorResource(std::string_view name);

// Start-up of the out bar controls: the drag cursors (and the program-wide
// no-drop cursor) in the screen's registry, and the pack's classes known to
// form reading. Must run before any form holding these controls is read.
void InitializeOutBarUnit();

// Raises the pack's errors: an Exception with the message, formatted first
// with printf-style arguments in the second form.
[[noreturn]] void RaiseError(const std::string& message);
template <typename... Args>
[[noreturn]] void RaiseErrorFmt(const char* format, Args... args)
{
    char message[256];
    std::snprintf(message, sizeof message, format, args...);
    RaiseError(message);
}

// Opens a file, folder or address with the desktop's default program, the
// way a link is followed. The user is told when nothing could open it: an
// Exception when not even the desktop's opener could be started, and one
// raised from the message loop (ReapChildProcesses) when the opener ends
// with a failure.
void ShellOpen(const std::string& fileName);
