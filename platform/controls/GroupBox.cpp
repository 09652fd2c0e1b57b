/*
 * Draws an etched frame whose top line runs through the middle of the caption's text height, with
 * the caption painted over that line on the box's own color. Children are laid out inside an area
 * shrunk by the caption height and one pixel on each side. A caption or font change re-runs that
 * layout and repaints, because both the inset and the frame's top depend on the font height.
 */
#include "platform/controls/GroupBox.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Edge.h"
#include "platform/graphics/Text.h"

TGroupBox::TGroupBox(TComponent* owner) : TCustomControl(owner)
{
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csReplicatable};
    SetBounds(0, 0, 185, 105);
    SetParentColor(true);
}

int TGroupBox::CaptionHeight()
{
    TBitmap measure(1, 1);
    measure.Canvas().SetFont(Font());
    return measure.Canvas().TextHeight("0");
}

void TGroupBox::AdjustClientRect(TRect& rect)
{
    TCustomControl::AdjustClientRect(rect);
    rect.Top += CaptionHeight();
    rect = InflateRect(rect, -1, -1);
}

void TGroupBox::Paint()
{
    TCanvas& canvas = Canvas();
    canvas.SetFont(Font());
    const int h = canvas.TextHeight("0");
    canvas.Brush().SetColor(Color());
    canvas.FillRect(ClientRect());
    // Starting the frame at half the text height puts its top edge through the caption's middle:
    // with text 16 pixels high, the frame starts at y 8.
    TRect frame{0, h / 2, Width(), Height()};
    DrawEdge(canvas.Handle(), frame, EDGE_ETCHED, BF_RECT);
    if (Caption().empty()) return;
    TRect text{8, 0, 0, h};
    DrawText(canvas.Handle(), Caption(), text, DT_CALCRECT | DT_SINGLELINE);
    text = InflateRect(text, 2, 0);
    // The caption box never runs closer than 6 pixels to the right edge.
    text.Right = std::min(text.Right, Width() - 6);
    // The caption sits on its own background, breaking the frame line.
    canvas.FillRect(text);
    canvas.Brush().SetStyle(bsClear);
    if (!Enabled()) canvas.Font().SetColor(clGrayText);
    TRect inner = InflateRect(text, -2, 0);
    DrawText(canvas.Handle(), Caption(), inner, DT_SINGLELINE | DT_LEFT);
}

void TGroupBox::Dispatch(TMessage& message)
{
    TCustomControl::Dispatch(message);
    if (message.Msg == CM_TEXTCHANGED || message.Msg == CM_FONTCHANGED) {
        Realign();
        Invalidate();
    }
}
