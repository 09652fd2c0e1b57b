#pragma once

#include "platform/controls/Control.h"
#include "platform/core/Cursor.h"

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
