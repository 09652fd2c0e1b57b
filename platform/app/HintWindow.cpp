/*
 * Shows a hint's text in a small bordered popup. ActivateHint stores the text as the caption,
 * sizes the window with CalcHintSize, keeps it on the screen and shows it. Paint draws the caption
 * inside the padding, and ReleaseHint only hides the window.
 */
#include "platform/app/HintWindow.h"

#include "platform/controls/Screen.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Text.h"

#include <algorithm>

namespace {

constexpr int kPadding = 3;

}  // namespace

THintWindow::THintWindow(TComponent* owner) : TCustomControl(owner)
{
    SetColor(clInfoBk);
    Font().SetColor(clInfoText);
    Font().SetName("Tahoma");
    Font().SetHeight(-11);
    SetVisible(false);
}

void THintWindow::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    params.Style = WS_POPUP | WS_BORDER;
    // The window is a top-level popup with no parent that never takes activation and stays above
    // other windows, so showing a hint leaves the keyboard where it was.
    params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST;
    params.WndParent = nullptr;
    params.ClassStyle |= CS_SAVEBITS;
}

TSize THintWindow::CalcHintSize(const std::string& text)
{
    // Measured on a scratch bitmap: the window may not exist yet.
    TRect r{0, 0, 300, 0};
    TBitmap measure(1, 1);
    measure.Canvas().SetFont(Font());
    DrawText(measure.Canvas().Handle(), text, r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    // Text wraps at 300 pixels and gets 3 pixels of padding on each side. For example, text
    // measured at 120 x 13 gives a 128 x 19 window.
    return {r.Width() + 2 * kPadding + 2, r.Height() + 2 * kPadding};
}

void THintWindow::ActivateHint(TPoint at, const std::string& text)
{
    SetCaption(text);
    const TSize size = CalcHintSize(text);
    // A hint wider than the screen starts at 0; otherwise its right edge is kept on the screen.
    const int x = std::clamp(at.X, 0, std::max(0, Screen().Width() - size.cx));
    const int y = std::clamp(at.Y, 0, std::max(0, Screen().Height() - size.cy));
    SetBounds(x, y, size.cx, size.cy);
    Show();
    Invalidate();
}

void THintWindow::ReleaseHint()
{
    Hide();
}

void THintWindow::Paint()
{
    TRect r = ClientRect();
    Canvas().Brush().SetColor(Color());
    Canvas().FillRect(r);
    r = InflateRect(r, -kPadding, -kPadding);
    Canvas().Brush().SetStyle(bsClear);
    DrawText(Canvas().Handle(), Caption(), r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}
