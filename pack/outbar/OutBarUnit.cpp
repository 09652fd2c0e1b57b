#include "pack/outbar/OutBarUnit.h"

#include "pack/outbar/OutBarClasses.h"
#include "pack/outbar/OutBarGroup.h"
#include "pack/outbar/OutBarStrings.h"
#include "platform/base/Exception.h"
#include "platform/controls/Screen.h"
#include "platform/core/ClassInfo.h"

#include <typeinfo>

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
    DescribeOutBarClasses();
    RegisterClass(*FindClassInfo(typeid(TZvOutBarGroup)));
}
