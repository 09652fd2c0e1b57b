/*
 * Draws a check box and steps it through its states. Activate, called when a push completes, picks
 * the next state through SetState, which repaints and fires Click on every real change, by the
 * user or by code. Paint fills the background and draws the box on the side set by Alignment. It
 * places the caption beside the box, centred vertically, and rings only the measured caption text
 * with the focus rectangle.
 */
#include "platform/controls/CheckBox.h"

#include "platform/graphics/FrameControl.h"
#include "platform/graphics/Text.h"

namespace {

constexpr int kBoxSize = 13;
constexpr int kGap = 4;

}  // namespace

TCheckBox::TCheckBox(TComponent* owner) : TButtonControl(owner)
{
    SetBounds(0, 0, 97, 17);
    SetParentColor(true);
}

void TCheckBox::SetState(TCheckBoxState value)
{
    // Returning on no change keeps Click from firing, as for SetChecked(true) on a box already
    // checked.
    if (FState == value) return;
    FState = value;
    Invalidate();
    Click();
}

void TCheckBox::SetAlignment(TAlignment value)
{
    if (FAlignment == value) return;
    FAlignment = value;
    Invalidate();
}

void TCheckBox::Activate()
{
    switch (FState) {
    case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbGrayed: SetState(cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    }
}

TRect TCheckBox::BoxRect()
{
    const TRect r = ClientRect();
    // Centred vertically: a height of 17 gives top (17 - 13) / 2 = 2.
    const int top = (r.Height() - kBoxSize) / 2;
    // taRightJustify puts the box at the left edge; otherwise at the right, e.g. width 97 gives
    // left 84.
    const int left = FAlignment == taRightJustify ? 0 : r.Width() - kBoxSize;
    return Bounds(left, top, kBoxSize, kBoxSize);
}

void TCheckBox::Paint()
{
    TCanvas& canvas = Canvas();
    const TRect r = ClientRect();
    canvas.Brush().SetColor(Color());
    canvas.FillRect(r);
    const TRect box = BoxRect();
    unsigned state = DFCS_BUTTONCHECK;
    if (FState != cbUnchecked) state |= DFCS_CHECKED;
    if (Pressed()) state |= DFCS_PUSHED;
    // A grayed box is drawn checked and inactive, the same as a disabled one.
    if (!Enabled() || FState == cbGrayed) state |= DFCS_INACTIVE;
    DrawFrameControl(canvas.Handle(), box, DFC_BUTTON, state);

    canvas.SetFont(Font());
    canvas.Brush().SetStyle(bsClear);
    TRect text = FAlignment == taRightJustify ? TRect{box.Right + kGap, 0, r.Right, r.Bottom}
                                              : TRect{0, 0, box.Left - kGap, r.Bottom};
    TRect extent = text;
    // DT_CALCRECT only measures, into a copy, so the caption's height can centre the real text
    // rectangle.
    DrawText(canvas.Handle(), Caption(), extent, DT_CALCRECT | DT_SINGLELINE);
    const int textHeight = extent.Height();
    text.Top = (r.Height() - textHeight) / 2;
    text.Bottom = text.Top + textHeight;
    if (!Enabled()) canvas.Font().SetColor(clGrayText);
    DrawText(canvas.Handle(), Caption(), text, DT_SINGLELINE | DT_VCENTER | (FAlignment == taRightJustify ? DT_LEFT : DT_RIGHT));
    if (Focused()) {
        // The ring is no wider than the room given and sits on the side next to the box.
        const int width = std::min(extent.Width(), text.Width());
        const int left = FAlignment == taRightJustify ? text.Left : text.Right - width;
        canvas.DrawFocusRect({left - 1, text.Top - 1, left + width + 1, text.Bottom + 1});
    }
}
