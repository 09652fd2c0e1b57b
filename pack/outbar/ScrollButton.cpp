#include "pack/outbar/ScrollButton.h"

#include "platform/app/Timer.h"
#include "platform/controls/ScrollBar.h"
#include "platform/core/Input.h"
#include "platform/graphics/FrameControl.h"

#include <iterator>

namespace {

// The frame-control type and part (DFC_*, DFCS_*) of each style, in the
// styles' order.
struct TFrameControlPicture {
    unsigned Type;
    unsigned Part;
};
constexpr TFrameControlPicture kPictures[] = {
    {DFC_SCROLL, DFCS_SCROLLDOWN},       {DFC_SCROLL, DFCS_SCROLLLEFT},    {DFC_SCROLL, DFCS_SCROLLRIGHT},
    {DFC_SCROLL, DFCS_SCROLLUP},         {DFC_CAPTION, DFCS_CAPTIONCLOSE}, {DFC_CAPTION, DFCS_CAPTIONHELP},
    {DFC_CAPTION, DFCS_CAPTIONMAX},      {DFC_CAPTION, DFCS_CAPTIONMIN},   {DFC_CAPTION, DFCS_CAPTIONRESTORE},
};
static_assert(std::size(kPictures) == zvsbs_CaptionRestore + 1);

}  // namespace

TCustomZvScrollButton::TCustomZvScrollButton(TComponent* owner) : TCustomControl(owner)
{
    FTimer = new TTimer(this);
    FTimer->SetEnabled(false);
    FTimer->SetOnTimer([this](TObject* sender) { RepeatTick(sender); });
    // The style (scroll down) and the interval (100 ms) start as the fields
    // are declared; AutoSize sizes the button.
    SetAutoSize(true);
}

TCustomZvScrollButton::~TCustomZvScrollButton()
{
    Destroying();
    FTimer->Free();
}

// --- Properties -------------------------------------------------------------

void TCustomZvScrollButton::SetAutoSize(bool value)
{
    // Stored and applied also when unchanged: setting True again brings a
    // button that was sized since back to the scroll bar's width.
    FAutoSize = value;
    if (FAutoSize) SetBounds(Left(), Top(), ScrollBarThickness, ScrollBarThickness);
    Invalidate();
}

void TCustomZvScrollButton::SetButtonStyle(TZvScrollButtonStyle value)
{
    if (value == FButtonStyle) return;
    FButtonStyle = value;
    Invalidate();
}

void TCustomZvScrollButton::SetFrequency(int value)
{
    // A running repeat keeps the interval it started with.
    if (value > 0 && value != FFrequency) FFrequency = value;
}

bool TCustomZvScrollButton::Repeating() const
{
    return FTimer->Enabled();
}

// --- Painting ---------------------------------------------------------------

void TCustomZvScrollButton::DrawButton(bool pressed)
{
    const TFrameControlPicture picture = kPictures[FButtonStyle];
    unsigned state = picture.Part;
    if (pressed) state |= DFCS_PUSHED;
    if (!Enabled()) state |= DFCS_INACTIVE;
    DrawFrameControl(Canvas().Handle(), ClientRect(), picture.Type, state);
}

void TCustomZvScrollButton::Paint()
{
    // A repaint during a hold keeps the pushed look the hold shows, so the
    // picture never tells a held, repeating button from a released one.
    DrawButton(FPressed);
}

void TCustomZvScrollButton::ShowButton(bool pressed)
{
    TWindowDrawingScope drawing(*this);
    if (!drawing.CanDraw()) return;
    HDC dc = Canvas().Handle();
    // Children that code placed on the button lie over its picture, as in
    // a paint pass: windows and opaque windowless children keep theirs,
    // the other windowless ones are drawn again on top.
    const TSavedDCState withoutChildren(dc);
    bool windowless = false;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* child = Controls(i);
        if (!child->Visible()) continue;
        const bool windowed = dynamic_cast<TWinControl*>(child) != nullptr;
        windowless = windowless || !windowed;
        if (windowed) dc->ExcludeClipRect(child->BoundsRect());
    }
    {
        const TSavedDCState withoutOpaque(dc);
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* child = Controls(i);
            if (child->Visible() && child->ControlStyle().Contains(csOpaque)) dc->ExcludeClipRect(child->BoundsRect());
        }
        DrawButton(pressed);
    }
    if (windowless) PaintControls(dc, nullptr);
}

// --- Pressing and the repeat ------------------------------------------------

void TCustomZvScrollButton::DoSelect()
{
    if (FPressed && OnSelect) OnSelect(this);
}

void TCustomZvScrollButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != mbLeft || IsBeingDestroyed()) return;
    ShowButton(true);
    FPressed = true;
    SetMouseCapture(true);
    FTimer->SetInterval(static_cast<unsigned>(FFrequency));
    FTimer->SetEnabled(true);
    // The first OnSelect comes with the press; the repeats follow a full
    // interval later. The handler may free the button: nothing follows.
    DoSelect();
}

void TCustomZvScrollButton::MouseMove(TShiftState shift, int x, int y)
{
    TCustomControl::MouseMove(shift, x, y);
    if (IsBeingDestroyed() || !MouseCapture()) return;
    const bool inside = ClientRect().Contains({x, y});
    if (inside == FPressed) return;
    FPressed = inside;
    ShowButton(FPressed);
}

void TCustomZvScrollButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseUp(button, shift, x, y);
    // Any button ends the hold, also one that went down after the left.
    EndHold();
    SetMouseCapture(false);
}

void TCustomZvScrollButton::EndHold()
{
    FTimer->SetEnabled(false);
    if (!FPressed) return;
    FPressed = false;
    // A button on its way out draws nothing.
    if (!IsBeingDestroyed()) ShowButton(false);
}

void TCustomZvScrollButton::RepeatTick(TObject*)
{
    // OnSelect may free the button; it goes once the tick is over.
    const TDispatchGuard guard(this);
    if (IsBeingDestroyed()) return;
    // The repeat asks where the cursor is, not how the button looks.
    const TPoint p = ScreenToClient(GetCursorPos());
    if (ClientRect().Contains(p) && OnSelect) OnSelect(this);
}

// --- Messages ---------------------------------------------------------------

void TCustomZvScrollButton::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_ERASEBKGND: WMEraseBkgnd(message); return;
    case WM_CAPTURECHANGED: WMCaptureChanged(message); return;
    case CM_VISIBLECHANGED: CMVisibleChanged(message); return;
    default: TCustomControl::Dispatch(message); return;
    }
}

void TCustomZvScrollButton::WMEraseBkgnd(TMessage& message)
{
    // The picture covers the whole client area.
    message.Result = 1;
}

void TCustomZvScrollButton::WMCaptureChanged(TMessage& message)
{
    TCustomControl::Dispatch(message);
    // The mouse went elsewhere without a release reaching the button (the
    // program lost the focus, another window took the mouse, the button
    // was disabled): no button-up will end the hold, so it ends here. A
    // normal release passes here too, just before MouseUp.
    if (Repeating() || FPressed) EndHold();
}

void TCustomZvScrollButton::CMVisibleChanged(TMessage& message)
{
    TCustomControl::Dispatch(message);
    EndHold();
    if (HandleAllocated() && MouseCapture()) SetMouseCapture(false);
}
