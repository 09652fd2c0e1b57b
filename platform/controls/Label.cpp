/*
 * Sizes a label to its text when AutoSize is on, and paints that text with flags built from its
 * alignment, wrapping and accelerator settings. AdjustBounds measures with the same TextFlags that
 * Paint uses, so the measured and drawn text agree. It runs whenever the measured text can change,
 * and it is skipped during loading until Loaded runs it.
 */
#include "platform/controls/Label.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Text.h"

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner)
{
    FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csReplicatable, csDoubleClicks};
    SetBounds(0, 0, 65, 17);
}

void TLabel::SetAutoSize(bool value)
{
    if (FAutoSize == value) return;
    FAutoSize = value;
    AdjustBounds();
}

void TLabel::SetWordWrap(bool value)
{
    if (FWordWrap == value) return;
    FWordWrap = value;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetAlignment(TAlignment value)
{
    if (FAlignment == value) return;
    FAlignment = value;
    Invalidate();
}

void TLabel::SetTransparent(bool value)
{
    if (FTransparent == value) return;
    FTransparent = value;
    // Only a label that fills its own background keeps csOpaque; Paint fills it only when not
    // transparent.
    if (value)
        FControlStyle.Exclude(csOpaque);
    else
        FControlStyle.Include(csOpaque);
    Invalidate();
}

void TLabel::SetShowAccelChar(bool value)
{
    if (FShowAccelChar == value) return;
    FShowAccelChar = value;
    AdjustBounds();
    Invalidate();
}

unsigned TLabel::TextFlags() const
{
    // The table is indexed by the TAlignment value, so its entries must follow that enumeration's
    // order.
    static constexpr unsigned alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    unsigned flags = DT_EXPANDTABS | alignments[FAlignment];
    if (FWordWrap) flags |= DT_WORDBREAK;
    if (!FShowAccelChar) flags |= DT_NOPREFIX;
    return flags;
}

void TLabel::AdjustBounds()
{
    if (!FAutoSize || ComponentState().Contains(csLoading)) return;
    // Measured on a scratch bitmap: the label may not be on a window yet.
    TBitmap measure(1, 1);
    measure.Canvas().SetFont(Font());
    // With WordWrap the width is kept and only the height is measured. Width 0 lets DT_CALCRECT
    // widen the rectangle to the longest line.
    TRect r{0, 0, FWordWrap ? Width() : 0, 0};
    // An empty caption is measured as one space so the label keeps one line's height.
    const std::string text = Caption().empty() ? std::string(" ") : Caption();
    DrawText(measure.Canvas().Handle(), text, r, TextFlags() | DT_CALCRECT);
    int left = Left();
    // A right-justified label keeps its right edge: at Left 10 and Width 65, text measuring 40
    // moves it to Left 35.
    if (FAlignment == taRightJustify) left += Width() - r.Width();
    SetBounds(left, Top(), FWordWrap ? Width() : r.Width(), r.Height());
}

void TLabel::Loaded()
{
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TLabel::Paint()
{
    TCanvas& canvas = Canvas();
    TRect r = ClientRect();
    if (!FTransparent) {
        canvas.Brush().SetColor(Color());
        canvas.FillRect(r);
    }
    canvas.Brush().SetStyle(bsClear);
    canvas.SetFont(Font());
    if (Enabled()) {
        DrawText(canvas.Handle(), Caption(), r, TextFlags());
        return;
    }
    // Disabled text is engraved: a lit copy below a shadow one.
    TRect lit = OffsetRect(r, 1, 1);
    canvas.Font().SetColor(clBtnHighlight);
    DrawText(canvas.Handle(), Caption(), lit, TextFlags());
    canvas.Font().SetColor(clBtnShadow);
    DrawText(canvas.Handle(), Caption(), r, TextFlags());
}

void TLabel::Dispatch(TMessage& message)
{
    TGraphicControl::Dispatch(message);
    if (message.Msg == CM_TEXTCHANGED || message.Msg == CM_FONTCHANGED) AdjustBounds();
}
