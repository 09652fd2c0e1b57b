/*
 * Draws and drives a push button on top of the press tracking in TButtonControl. A completed push,
 * Enter while focused and a matching dialog key all end in Click, which first hands a nonzero
 * ModalResult to the parent form. Paint outlines a focused or default button and draws the face
 * raised or pushed. It then draws the caption, shifted one pixel while pressed and engraved while
 * disabled.
 */
#include "platform/controls/Button.h"

#include "platform/controls/Form.h"
#include "platform/graphics/FrameControl.h"
#include "platform/graphics/Text.h"

TButton::TButton(TComponent* owner) : TButtonControl(owner)
{
    FControlStyle.Include(csOpaque);
    SetBounds(0, 0, 75, 25);
    SetColor(clBtnFace);
}

void TButton::SetDefault(bool value)
{
    if (FDefault == value) return;
    FDefault = value;
    Invalidate();
}

void TButton::Click()
{
    // Without a parent form the modal result is dropped, but the click still goes on to the base.
    if (FModalResult != 0)
        if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    TButtonControl::Click();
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
    DrawFrameControl(dc, r, DFC_BUTTON, DFCS_BUTTONPUSH | (Pressed() ? DFCS_PUSHED : 0u));

    // The caption keeps four pixels clear of the face edge.
    TRect text = InflateRect(r, -4, -4);
    if (Pressed()) text = OffsetRect(text, 1, 1);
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

void TButton::KeyDown(std::uint16_t& key, TShiftState shift)
{
    // The base sees Space first; Enter is zeroed before Click so nothing after this handles it
    // again.
    TButtonControl::KeyDown(key, shift);
    if (key == VK_RETURN) {
        key = 0;
        Click();
    }
}

// Only Enter is claimed here, so KeyDown above receives it while the button is focused.
bool TButton::WantsKey(std::uint16_t key)
{
    return key == VK_RETURN;
}

void TButton::Dispatch(TMessage& message)
{
    // The key comes in WParam: Enter only for the default button, Escape only for the cancel
    // button; Result 1 marks it handled.
    const bool dialogKey = message.Msg == CM_DIALOGKEY &&
                           ((message.WParam == VK_RETURN && FDefault) || (message.WParam == VK_ESCAPE && FCancel));
    if (dialogKey && CanFocus()) {
        Click();
        message.Result = 1;
        return;
    }
    TButtonControl::Dispatch(message);
}
