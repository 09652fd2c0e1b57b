#pragma once

#include "platform/core/Cursor.h"

#include <string_view>

// Builds a 32 x 32 two-colour cursor picture from up to 32 text rows written
// as ReadCursorRow reads them; a row it refuses, or a 33rd row, raises
// Exception.
TCursorImage CursorFromRows(std::initializer_list<std::string_view> rows, TPoint hotSpot);

// The pictures of the standard cursors the display has no shape for.
TCursorImage DragCursorPicture();
TCursorImage MultiDragCursorPicture();
TCursorImage NoDropCursorPicture();
TCursorImage HorizontalSplitCursorPicture();  // a vertical bar with arrows to the left and right
TCursorImage VerticalSplitCursorPicture();    // a horizontal bar with arrows up and down
