#include "pack/outbar/OutBarUnit.h"

#include "pack/outbar/OutBarClasses.h"
#include "pack/outbar/OutBarStrings.h"
#include "platform/base/Exception.h"
#include "platform/controls/Screen.h"

HCURSOR LoadCursorResource(std::string_view name)
{
    HCURSOR cursor = LoadCursor(name);
    if (!cursor) throw Exception(SErrorLoadingCursor);
    return cursor;
}

void InitializeOutBarUnit()
{
    Screen().SetCursors(crOutDragMove, LoadCursorResource("OUTDRAGMOVE"));
    Screen().SetCursors(crOutDragCopy, LoadCursorResource("OUTDRAGCOPY"));
    // Replaces the platform's own no-drop picture everywhere in the program.
    Screen().SetCursors(crNoDrop, LoadCursorResource("OUTNODROP"));
    RegisterOutBarClasses();
}
