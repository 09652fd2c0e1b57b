#pragma once

#include "platform/controls/Control.h"

// CM_DRAG: WParam is one of these, LParam points to a TDragRec.
enum TDragMessage { dmDragEnter, dmDragLeave, dmDragMove, dmDragDrop, dmDragCancel, dmFindTarget };

struct TDragRec {
    TPoint Pos;  // screen coordinates
    TObject* Source = nullptr;
    TControl* Target = nullptr;
};

// The drag of a control (BeginDrag) from its start to the drop or cancel:
// the source's OnStartDrag runs first and may hand over drag data, which
// targets then get as the source; while the mouse moves, the control under
// it is asked (DragOver) whether it accepts the source, the pointer shows
// the source's DragCursor or the no-drop cursor, and releasing the left
// button drops (DragDrop) or cancels; the source hears the end
// (DoEndDrag). Escape and the right button cancel.
class TDragManager {
public:
    // Starts now, or once the mouse has moved `threshold` pixels (-1: the
    // default of 5) with the left button held.
    static void Begin(TControl* source, bool immediate, int threshold);
    static void End(bool drop);
    static TControl* Source();
    static void ControlDestroyed(TControl* control);
    // The default handling of CM_DRAG by a control.
    static void HandleDragMessage(TControl* control, TMessage& message);
};
