#include "platform/controls/Button.h"

#include "platform/controls/Form.h"
#include "platform/graphics/FrameControl.h"
#include "platform/graphics/Text.h"

TButton::TButton(TComponent* owner) : TCustomControl(owner)
{
    FControlStyle = {csSetCaption, csDoubleClicks, csOpaque, csCaptureMouse};
    SetBounds(0, 0, 75, 25);
    SetColor(clBtnFace);
    SetTabStop(true);
}

void TButton::SetDefault(bool value)
{
    if (FDefault == value) return;
    FDefault = value;
    Invalidate();
}

void TButton::SetPressed(bool value)
{
    if (FPressed == value) return;
    FPressed = value;
    Repaint();
}

void TButton::Click()
{
    if (FModalResult != 0)
        if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    TCustomControl::Click();
}

void TButton::Paint()
{
    TCanvas& canvas = Canvas();
    TRect r = ClientRect();
    HDC dc = canvas.Handle();
    const bool emphasised = Focused() || FDefault;
    if (emphasised) {
        // The button that Enter would press gets a dark outline.
        canvas.Brush().SetColor(clWindowFrame);
        canvas.FrameRect(r);
        r = InflateRect(r, -1, -1);
    }
    DrawFrameControl(dc, r, DFC_BUTTON, DFCS_BUTTONPUSH | (FPressed ? DFCS_PUSHED : 0u));

    TRect text = InflateRect(r, -4, -4);
    if (FPressed) text = OffsetRect(text, 1, 1);
    canvas.SetFont(Font());
    canvas.Brush().SetStyle(bsClear);
    const unsigned flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (Enabled()) {
        DrawText(canvas.Handle(), Caption(), text, flags);
    } else {
        // Disabled text is engraved: a lit copy below a shadow one.
        canvas.Font().SetColor(clBtnHighlight);
        TRect lit = OffsetRect(text, 1, 1);
        DrawText(canvas.Handle(), Caption(), lit, flags);
        canvas.Font().SetColor(clBtnShadow);
        DrawText(canvas.Handle(), Caption(), text, flags);
    }
    if (Focused()) canvas.DrawFocusRect(InflateRect(r, -3, -3));
}

void TButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft && Enabled()) {
        if (CanFocus()) SetFocus();
        FMouseHeld = true;
        SetPressed(true);
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TButton::MouseMove(TShiftState shift, int x, int y)
{
    if (FMouseHeld) SetPressed(ClientRect().Contains({x, y}));
    TCustomControl::MouseMove(shift, x, y);
}

void TButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft && FMouseHeld) {
        FMouseHeld = false;
        const bool inside = ClientRect().Contains({x, y});
        SetPressed(false);
        if (inside) Click();
    }
    TCustomControl::MouseUp(button, shift, x, y);
}

void TButton::KeyDown(std::uint16_t& key, TShiftState shift)
{
    TCustomControl::KeyDown(key, shift);
    if (key == VK_SPACE) {
        FSpaceHeld = true;
        SetPressed(true);
    } else if (key == VK_RETURN) {
        key = 0;
        Click();
    }
}

void TButton::KeyUp(std::uint16_t& key, TShiftState shift)
{
    TCustomControl::KeyUp(key, shift);
    if (key == VK_SPACE && FSpaceHeld) {
        FSpaceHeld = false;
        SetPressed(false);
        Click();
    }
}

bool TButton::WantsKey(std::uint16_t key)
{
    return key == VK_RETURN;
}

void TButton::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case CM_DIALOGKEY:
        if (((message.WParam == VK_RETURN && FDefault) || (message.WParam == VK_ESCAPE && FCancel)) && CanFocus()) {
            Click();
            message.Result = 1;
            return;
        }
        break;
    case CM_ENTER:
    case CM_EXIT:
    case CM_ENABLEDCHANGED:
        Invalidate();
        break;
    case WM_ERASEBKGND:
        message.Result = 1;
        return;
    default:
        break;
    }
    TCustomControl::Dispatch(message);
}
