#include "pack/outpanel/HotButton.h"

#include "pack/outpanel/DrawingHelpers.h"
#include "platform/core/Input.h"

TZvCustomHotButton::TZvCustomHotButton(TComponent* owner)
    : TGraphicControl(owner), FButtonDownGlyph(OwnedGlyph()), FButtonUpGlyph(OwnedGlyph()),
      FCloseGlyph(std::make_unique<TBitmap>()), FPinDownGlyph(std::make_unique<TBitmap>()),
      FPinUpGlyph(std::make_unique<TBitmap>())
{
    TControlStyle style = ControlStyle();
    style.Include(csOpaque);
    SetControlStyle(style);
    SetBounds(Left(), Top(), 17, 17);
    SetColor(clBtnFace);
    FCloseGlyph->LoadFromResourceName("CLOSEBUTTON");
    FPinDownGlyph->LoadFromResourceName("HOTBUTTONPINDOWN");
    FPinUpGlyph->LoadFromResourceName("HOTBUTTONPINUP");
}

TZvCustomHotButton::~TZvCustomHotButton() = default;

std::unique_ptr<TBitmap> TZvCustomHotButton::OwnedGlyph()
{
    auto glyph = std::make_unique<TBitmap>();
    glyph->OnChange = [this](TObject*) { Invalidate(); };
    return glyph;
}

void TZvCustomHotButton::SetButtonType(TButtonType value)
{
    if (FButtonType == value) return;
    FButtonType = value;
    Invalidate();
}

const TBitmap* TZvCustomHotButton::Glyph() const
{
    const bool pressedLook = FPressed && FHot;
    switch (FButtonType) {
    case btStandard: return FCloseGlyph.get();
    case btPin: return pressedLook ? FPinDownGlyph.get() : FPinUpGlyph.get();
    case btCustom:
        return pressedLook && !FButtonDownGlyph->Empty() ? FButtonDownGlyph.get() : FButtonUpGlyph.get();
    }
    return nullptr;
}

// The glyph keeps its place when pressed; only the frame and, for pins and
// the program's glyphs, the picture change. The cell is filled here, not by
// DrawImage, which leaves it alone when there is no glyph: a type without
// one still covers what an earlier glyph drew. Filling around the cell
// afterwards cuts a glyph larger than the cell to it.
void TZvCustomHotButton::Paint()
{
    TCanvas& canvas = Canvas();
    const TRect client = ClientRect();
    canvas.Brush().SetColor(Color());
    const TRect cell = InflateRect(PlaceRect(HotButtonGlyphCell, client, rpCenter, rpCenter), -1, -1);
    canvas.FillRect(cell);
    DrawImage(canvas, Glyph(), Color(), cell, 0, false);
    FillRectAround(canvas, client, cell);
    if (FHot) DrawButtonFrame(canvas, client, clBtnShadow, FPressed);
}

void TZvCustomHotButton::UpdateHotState()
{
    if (!Parent() || Designing()) return;
    if (ClientRect().Contains(ScreenToClient(GetCursorPos()))) {
        if (FMouseHeld && !FPressed) {
            FPressed = true;
            Invalidate();
        }
        if (!FHot) {
            FHot = true;
            Invalidate();
        }
    } else if (FHot && !FMouseHeld) {
        // While the left button is held, leaving keeps the button hot.
        FHot = false;
        Invalidate();
    }
}

void TZvCustomHotButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TGraphicControl::MouseDown(button, shift, x, y);
    if (Designing() || button != mbLeft || IsBeingDestroyed()) return;
    if (FHot) {
        FPressed = true;
        Invalidate();
    }
    FMouseHeld = true;
}

void TZvCustomHotButton::MouseMove(TShiftState shift, int x, int y)
{
    TGraphicControl::MouseMove(shift, x, y);
    if (!Designing() && !IsBeingDestroyed()) UpdateHotState();
}

void TZvCustomHotButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TGraphicControl::MouseUp(button, shift, x, y);
    if (Designing() || button != mbLeft || IsBeingDestroyed()) return;
    FMouseHeld = false;
    UpdateHotState();
    const bool click = FHot;
    // Up again before the click, so a failing handler leaves no pressed look.
    FPressed = false;
    Invalidate();
    if (!click) return;
    const TDispatchGuard guard(this);
    DoButtonClick();
}

void TZvCustomHotButton::DoButtonClick()
{
    if (OnButtonClick) OnButtonClick(this);
    if (IsBeingDestroyed()) return;
    if (OnInternalClick) OnInternalClick(this);
}

void TZvCustomHotButton::Dispatch(TMessage& message)
{
    TGraphicControl::Dispatch(message);
    if (message.Msg != CM_MOUSELEAVE || !FHot || Designing()) return;
    if (FMouseHeld)
        FPressed = false;  // it stays hot while the button is held
    else
        FHot = false;
    Invalidate();
}
