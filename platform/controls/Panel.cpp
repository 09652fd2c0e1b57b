/*
 * Paints a panel as nested frames: the outer bevel, a border in the panel's colour, the inner
 * bevel, then a fill and a single-line caption centred vertically. AdjustClientRect shrinks the
 * area children are aligned into by the same widths, so each setter that changes a width calls
 * Relayout, which realigns the children and repaints.
 */
#include "platform/controls/Panel.h"

#include "platform/graphics/Text.h"

namespace {

// A lowered bevel puts the shadow top-left; bvRaised and bvSpace both get the raised colours.
void BevelColors(TPanelBevel bevel, TColor& topLeft, TColor& bottomRight)
{
    topLeft = bevel == bvLowered ? clBtnShadow : clBtnHighlight;
    bottomRight = bevel == bvLowered ? clBtnHighlight : clBtnShadow;
}

}  // namespace

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner)
{
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks,
                     csReplicatable};
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
}

void TCustomPanel::Relayout()
{
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel value)
{
    if (FBevelInner == value) return;
    FBevelInner = value;
    Relayout();
}

void TCustomPanel::SetBevelOuter(TPanelBevel value)
{
    if (FBevelOuter == value) return;
    FBevelOuter = value;
    Relayout();
}

void TCustomPanel::SetBevelWidth(int value)
{
    // Bevel widths below 1 are ignored, as are border widths below 0 in SetBorderWidth.
    if (FBevelWidth == value || value < 1) return;
    FBevelWidth = value;
    Relayout();
}

void TCustomPanel::SetBorderWidth(int value)
{
    if (FBorderWidth == value || value < 0) return;
    FBorderWidth = value;
    Relayout();
}

void TCustomPanel::SetBorderStyle(TBorderStyle value)
{
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    // The border style is part of the window's creation parameters, so it takes a new window.
    RecreateWnd();
}

void TCustomPanel::SetAlignment(TAlignment value)
{
    if (FAlignment == value) return;
    FAlignment = value;
    Invalidate();
}

void TCustomPanel::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    if (FBorderStyle == bsSingle) AddBorder(params);
    // Without FullRepaint, resizing no longer invalidates the whole window.
    if (!FFullRepaint) params.ClassStyle &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomPanel::AdjustClientRect(TRect& rect)
{
    TCustomControl::AdjustClientRect(rect);
    // For a border of 2 and both bevels 1 wide, the inset is 4, so a 185x41 rect becomes 177x33.
    int inset = FBorderWidth;
    if (FBevelOuter != bvNone) inset += FBevelWidth;
    if (FBevelInner != bvNone) inset += FBevelWidth;
    rect = InflateRect(rect, -inset, -inset);
}

void TCustomPanel::Paint()
{
    TCanvas& canvas = Canvas();
    TRect rect = ClientRect();
    TColor topLeft, bottomRight;
    if (FBevelOuter != bvNone) {
        BevelColors(FBevelOuter, topLeft, bottomRight);
        Frame3D(canvas, rect, topLeft, bottomRight, FBevelWidth);
    }
    // The border is a frame of the panel colour on every side, drawn between the two bevels.
    Frame3D(canvas, rect, Color(), Color(), FBorderWidth);
    if (FBevelInner != bvNone) {
        BevelColors(FBevelInner, topLeft, bottomRight);
        Frame3D(canvas, rect, topLeft, bottomRight, FBevelWidth);
    }
    canvas.Brush().SetColor(Color());
    canvas.FillRect(rect);
    if (Caption().empty()) return;
    canvas.Brush().SetStyle(bsClear);
    canvas.SetFont(Font());
    static constexpr unsigned alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    DrawText(canvas.Handle(), Caption(), rect, DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER | alignments[FAlignment]);
}

void TCustomPanel::Dispatch(TMessage& message)
{
    if (message.Msg == WM_ERASEBKGND) {
        // Paint covers every pixel.
        message.Result = 1;
        return;
    }
    TCustomControl::Dispatch(message);
}
