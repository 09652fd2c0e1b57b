#include "platform/controls/ButtonControl.h"

TButtonControl::TButtonControl(TComponent* owner) : TCustomControl(owner)
{
    FControlStyle = {csSetCaption, csDoubleClicks, csCaptureMouse};
    SetTabStop(true);
}

void TButtonControl::SetPressed(bool value)
{
    if (FPressed == value) return;
    FPressed = value;
    // Shown at once: what the control does on release (a handler, a modal
    // form) may keep the message loop from painting for a while.
    Repaint();
}

void TButtonControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft && Enabled()) {
        if (CanFocus()) SetFocus();
        FMouseHeld = true;
        SetPressed(true);
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TButtonControl::MouseMove(TShiftState shift, int x, int y)
{
    if (FMouseHeld) SetPressed(ClientRect().Contains({x, y}));
    TCustomControl::MouseMove(shift, x, y);
}

void TButtonControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft && FMouseHeld) {
        FMouseHeld = false;
        SetPressed(false);
        if (ClientRect().Contains({x, y})) Activate();
    }
    TCustomControl::MouseUp(button, shift, x, y);
}

void TButtonControl::KeyDown(std::uint16_t& key, TShiftState shift)
{
    TCustomControl::KeyDown(key, shift);
    if (key == VK_SPACE) {
        FSpaceHeld = true;
        SetPressed(true);
    }
}

void TButtonControl::KeyUp(std::uint16_t& key, TShiftState shift)
{
    TCustomControl::KeyUp(key, shift);
    if (key == VK_SPACE && FSpaceHeld) {
        FSpaceHeld = false;
        SetPressed(false);
        Activate();
    }
}

void TButtonControl::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_SETFOCUS:
        // The focus look follows the window's keyboard focus, which also
        // leaves when another form (a message box) takes it.
        Invalidate();
        break;
    case WM_KILLFOCUS:
        // A Space held down while the focus leaves pushes nothing.
        if (FSpaceHeld) {
            FSpaceHeld = false;
            if (!FMouseHeld) SetPressed(false);
        }
        Invalidate();
        break;
    case WM_CAPTURECHANGED:
        // An ordinary release gives the capture back before it is handled,
        // with the button already up; the mouse taken away while the button
        // is still down (a message box, another window) pushes nothing.
        if (FMouseHeld && ControlState().Contains(csLButtonDown)) {
            FMouseHeld = false;
            SetPressed(FSpaceHeld);
        }
        break;
    case WM_ERASEBKGND:
        message.Result = 1;  // Paint covers every pixel
        return;
    default:
        break;
    }
    TCustomControl::Dispatch(message);
}
