/*
 * Loads the drag cursors from the program's resources into the screen's registry, registers the
 * pack's classes for form reading, and opens files with the desktop's default program. A cursor
 * that cannot be loaded, or a file that cannot be opened, ends in an Exception.
 */
#include "pack/outbar/OutBarUnit.h"

#include "pack/outbar/OutBarClasses.h"
#include "pack/outbar/OutBarStrings.h"
#include "platform/app/Application.h"
#include "platform/app/Shell.h"
#include "platform/base/Exception.h"
#include "platform/controls/Screen.h"

HCURSOR LoadCursorResource(std::string_view name)
{
    HCURSOR cursor = LoadCursor(name);
    if (!cursor) RaiseError(SErrorLoadingCursor);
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

void RaiseError(const std::string& message)
{
    throw Exception(message);
}

void ShellOpen(const std::string& fileName)
{
    const std::string cannotOpen = "No program could open \"" + fileName + "\".";
    // The message is captured by value because the opener may fail after this call has returned.
    const auto openerFailed = [cannotOpen](int) { RaiseError(cannotOpen); };
    // A result of 32 or less means the opener never started.
    if (ShellExecute(Application ? Application->Handle() : nullptr, "", fileName, "", "", SW_SHOW, openerFailed) <= 32)
        RaiseError(cannotOpen);
}
