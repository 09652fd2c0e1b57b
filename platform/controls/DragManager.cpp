/*
 * Runs at most one mouse drag at a time out of the shared gDrag state. Begin fills it and gives
 * mouse capture to a hidden window, whose messages drive MoveTo and Finish, while a keyboard hook
 * cancels on Escape. MoveTo sends CM_DRAG enter, leave and move messages to the control under the
 * pointer. Finish sends a drop or a leave and then calls the source's DoEndDrag. HandleDragMessage
 * is the receiving side and turns CM_DRAG into DragOver and DragDrop calls.
 */
#include "platform/controls/DragManager.h"

#include "platform/controls/Screen.h"
#include "platform/controls/WinControl.h"
#include "platform/core/Input.h"

#include <cstdlib>

namespace {

constexpr int kDefaultThreshold = 5;

struct DragState {
    TControl* Source = nullptr;
    // What the targets are told is being dragged: the source's drag data,
    // or the source itself.
    TObject* Dragged = nullptr;
    TControl* Target = nullptr;
    bool Started = false;  // past the threshold
    bool Accepted = false;
    TPoint StartPos;
    int Threshold = kDefaultThreshold;
    HWND CaptureWindow = nullptr;
    HHOOK KeyboardHook = 0;
};

DragState gDrag;

std::intptr_t SendDrag(TControl* target, TDragMessage kind, TPoint screen, TObject* dragged)
{
    // A target freed during the drag (with its parent, say) has no place on
    // the screen to answer from.
    if (target->IsBeingDestroyed()) return 0;
    TDragRec rec{screen, dragged, target};
    // The target answers through Perform's result; HandleDragMessage sets it to 1 for accept.
    return target->Perform(CM_DRAG, kind, reinterpret_cast<std::intptr_t>(&rec));
}

void MoveTo(TPoint screen)
{
    if (!gDrag.Started) {
        // Both axes must stay under the threshold for the drag to keep waiting. With threshold 5
        // from (100, 100), (104, 96) still waits but (105, 100) starts the drag.
        if (std::abs(screen.X - gDrag.StartPos.X) < gDrag.Threshold &&
            std::abs(screen.Y - gDrag.StartPos.Y) < gDrag.Threshold)
            return;
        gDrag.Started = true;
    }
    TControl* target = FindDragTarget(screen, false);
    if (target != gDrag.Target) {
        // On a change of target the old one hears leave first, and acceptance is asked afresh.
        if (gDrag.Target) SendDrag(gDrag.Target, dmDragLeave, screen, gDrag.Dragged);
        gDrag.Target = target;
        gDrag.Accepted = false;
        if (target) gDrag.Accepted = SendDrag(target, dmDragEnter, screen, gDrag.Dragged) != 0;
    }
    // A move is sent even right after enter, and its answer is the one that picks the cursor.
    if (gDrag.Target && gDrag.Source) gDrag.Accepted = SendDrag(gDrag.Target, dmDragMove, screen, gDrag.Dragged) != 0;
    if (gDrag.Source) SetCursor(Screen().Cursors(gDrag.Accepted ? gDrag.Source->DragCursor() : crNoDrop));
}

void Finish(bool drop)
{
    if (!gDrag.Source) return;
    // The state is copied and cleared before any teardown call. A Finish reached again from the
    // capture or window calls, or from the handlers below, then finds no drag and returns at once.
    DragState drag = gDrag;
    gDrag = DragState{};
    UnhookWindowsHookEx(drag.KeyboardHook);
    if (GetCapture() == drag.CaptureWindow) ReleaseCapture();
    DestroyWindow(drag.CaptureWindow);

    const TPoint screen = GetCursorPos();
    // A drag that never passed its threshold has no target to tell.
    TControl* target = drag.Started ? drag.Target : nullptr;
    // The target's and the source's handlers may free either of them.
    const TDispatchGuard keepSource(drag.Source);
    const TDispatchGuard keepTarget(target);
    const bool dropped = drop && target && drag.Accepted;
    if (target) SendDrag(target, dropped ? dmDragDrop : dmDragLeave, screen, drag.Dragged);
    TPoint at{};
    // Drop coordinates are in the target's client space. A cancel, or a target without a parent,
    // reports (0, 0).
    if (dropped && target->Parent() && !target->IsBeingDestroyed())
        at = target->ScreenToClient(screen);
    if (!drag.Source->IsBeingDestroyed()) drag.Source->DoEndDrag(dropped ? target : nullptr, at.X, at.Y);
    ::SetCursor(Screen().Cursors(crDefault));
}

// The hidden window that holds the capture while a drag runs.
void DragWindowProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_MOUSEMOVE: MoveTo(GetCursorPos()); break;
    case WM_LBUTTONUP: Finish(true); break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: Finish(false); break;
    case WM_CAPTURECHANGED:
        // LParam names the window taking the capture; losing it to any other window cancels the
        // drag.
        if (reinterpret_cast<HWND>(message.LParam) != gDrag.CaptureWindow) Finish(false);
        break;
    default: break;
    }
}

}  // namespace

void TDragManager::Begin(TControl* source, bool immediate, int threshold)
{
    if (gDrag.Source || !source) return;
    TDragObject* dragObject = nullptr;
    {
        // OnStartDrag runs before the drag does; it may free the source (no
        // drag begins then) or begin a drag of its own.
        const TDispatchGuard keep(source);
        source->DoStartDrag(dragObject);
        // Returns if OnStartDrag freed the source or started a drag of its own.
        if (source->IsBeingDestroyed() || gDrag.Source) return;
    }
    gDrag.Source = source;
    // Without drag data, targets receive the source control itself as what is dragged.
    gDrag.Dragged = dragObject ? static_cast<TObject*>(dragObject) : source;
    gDrag.StartPos = GetCursorPos();
    gDrag.Threshold = threshold < 0 ? kDefaultThreshold : threshold;
    gDrag.CaptureWindow = CreateWindowEx(0, 0, "", WS_POPUP, {}, nullptr, DragWindowProc);
    gDrag.KeyboardHook = SetKeyboardHook([](std::uint16_t key, bool down) {
        if (key != VK_ESCAPE || !down) return false;
        Finish(false);
        return true;
    });
    SetCapture(gDrag.CaptureWindow);
    // An immediate drag skips the threshold and asks the control under the pointer at once.
    if (immediate) {
        gDrag.Started = true;
        MoveTo(gDrag.StartPos);
    }
}

void TDragManager::End(bool drop)
{
    Finish(drop);
}

TControl* TDragManager::Source()
{
    return gDrag.Source;
}

void TDragManager::ControlDestroyed(TControl* control)
{
    // The source gets no DoEndDrag and no target hears a leave.
    if (gDrag.Source == control) {
        // The drag ends without anyone left to tell.
        DragState drag = gDrag;
        gDrag = DragState{};
        UnhookWindowsHookEx(drag.KeyboardHook);
        DestroyWindow(drag.CaptureWindow);
    } else if (gDrag.Target == control) {
        // A destroyed target is forgotten so no later message goes to it; the next move looks for
        // a target anew.
        gDrag.Target = nullptr;
        gDrag.Accepted = false;
    }
}

void TDragManager::HandleDragMessage(TControl* control, TMessage& message)
{
    const auto* rec = reinterpret_cast<const TDragRec*>(message.LParam);
    if (!rec) return;
    // Controls with a parent, and windowed ones, get the point in client coordinates; the others
    // get it in screen coordinates.
    const TPoint p = control->Parent() || dynamic_cast<TWinControl*>(control) ? control->ScreenToClient(rec->Pos) : rec->Pos;
    switch (message.WParam) {
    case dmDragEnter:
    case dmDragLeave:
    case dmDragMove: {
        // Indexed by WParam, so the first three TDragMessage values must keep this order. accept
        // starts true, so a DragOver that leaves it untouched accepts.
        static constexpr TDragState states[] = {dsDragEnter, dsDragLeave, dsDragMove};
        bool accept = true;
        control->DragOver(rec->Source, p.X, p.Y, states[message.WParam], accept);
        message.Result = accept ? 1 : 0;
        break;
    }
    case dmDragDrop:
        control->DragDrop(rec->Source, p.X, p.Y);
        break;
    default:
        break;
    }
}
