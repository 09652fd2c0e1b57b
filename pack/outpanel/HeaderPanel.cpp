/*
 * Builds a panel whose top strip holds a caption button on the left and a hot button at the right
 * end, and keeps that strip sized, placed and painted. The strip height comes from HeaderHeight or
 * from the header font, and is never below the hot button plus a margin. AlignControls moves
 * aligned children below the strip. Each paint first places both buttons from GetHeaderRect, lets
 * the panel and its children paint, then fills the hot button's column and draws the strip's edge
 * over them. A linked out header hears of visibility changes before the panel does.
 */
#include "pack/outpanel/HeaderPanel.h"

#include "pack/outpanel/DrawingHelpers.h"
#include "pack/outpanel/OutHeader.h"
#include "platform/core/Painting.h"
#include "platform/graphics/Edge.h"
#include "platform/graphics/FontEngine.h"

#include <algorithm>

namespace {

// Without surrounding blanks and control characters.
std::string Trimmed(const std::string& text)
{
    // Any byte up to a space counts as blank; the cast keeps bytes above 127 from reading as
    // negative and being trimmed.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    // For "  Pin\t", first points at 'P' and last just past 'n', giving "Pin". An all-blank or
    // empty string leaves first at end and last at begin, so the result is empty.
    return first < last ? std::string(first, last) : std::string();
}

}  // namespace

TZvCustomHeaderPanel::TZvCustomHeaderPanel(TComponent* owner)
    : TCustomPanel(owner), FPanelCanvas(std::make_unique<TCanvas>())
{
    // The hot button is made first because the header button's width is taken from its Left.
    auto* hotButton = new TZvHotButton(this);
    FHotButton = hotButton;
    FHotButton->SetColor(Color());
    FHotButton->SetBounds(Width() - HotButtonWidth - 2, BorderWidth() + 3, HotButtonWidth, HotButtonHeight);
    FHotButton->SetParent(this);

    auto* headerButton = new TZvHeaderButton(this);
    FHeaderButton = headerButton;
    FHeaderButton->SetColor(Color());
    FHeaderButton->SetBounds(1, BorderWidth() + 1, FHotButton->Left() - 1, Height() - 2);
    FHeaderButton->SetArrowAlignment(aaCenter);
    FHeaderButton->SetArrowFontSize(8);
    FHeaderButton->SetFrameColor(clBtnShadow);
    FHeaderButton->SetParent(this);

    SetHeight(100);
    // Copies the panel's font to the header button, which holds the header font.
    SetHeaderFont(Font());
    // Hooked only now: the strip has no height until the window exists.
    FHeaderButton->OnFontChanged = [this](TObject*) { HeaderFontChanged(); };
    // Calls the base setter so the override, which would route into SetCaption, is bypassed.
    TControl::SetText("");
    SetBevelOuter(bvLowered);
}

TZvCustomHeaderPanel::~TZvCustomHeaderPanel()
{
    // Marks the panel as being destroyed so that WMPaint and CMVisibleChanged return early from
    // here on.
    Destroying();
    // Unhooked first so a font change during teardown does not run HeaderFontChanged.
    FHeaderButton->OnFontChanged = nullptr;
    FHotButton->Free();
    FHotButton = nullptr;
}

// ---- Captions -----------------------------------------------------------------

void TZvCustomHeaderPanel::SetCaption(const std::string& value)
{
    if (FCaption == value) return;
    FCaption = value;
    FHeaderButton->SetCaption(FCaption);
    Invalidate();
}

void TZvCustomHeaderPanel::SetPinCaption(const std::string& value)
{
    // The check compares against the untrimmed value, so setting " Pin " over a stored "Pin"
    // passes it and stores "Pin" again.
    if (FPinCaption == value) return;
    FPinCaption = Trimmed(value);
    if (ButtonType() == btPin) FHeaderButton->SetCaption(FPinCaption);
}

void TZvCustomHeaderPanel::SetButtonType(TButtonType value)
{
    FHotButton->SetButtonType(value);
    ShowStripCaption();
}

void TZvCustomHeaderPanel::ShowStripCaption()
{
    // A pin with an empty pin caption falls back to Caption.
    FHeaderButton->SetCaption(ButtonType() == btPin && !FPinCaption.empty() ? FPinCaption : FCaption);
}

// ---- The strip ----------------------------------------------------------------

void TZvCustomHeaderPanel::SetHeaderHeight(int value)
{
    if (FHeaderHeight == value) return;
    FHeaderHeight = value;
    UpdateStripHeight();
    Invalidate();
    Realign();
}

void TZvCustomHeaderPanel::SetHeaderVisible(bool value)
{
    if (FHeaderVisible == value) return;
    FHeaderVisible = value;
    Invalidate();
    Realign();
}

// A strip is never lower than the hot button and a margin, whatever
// HeaderHeight asks for.
void TZvCustomHeaderPanel::UpdateStripHeight()
{
    int height = FHeaderHeight;
    // A zero HeaderHeight means the header font decides. For example, a font height of 13 gives
    // 16, and then a 17-pixel hot button lifts that to 22.
    if (height == 0) height = TFontEngine::Instance().Metrics(HeaderFont().Spec()).tmHeight + 3;
    if (FHotButton->Height() > height - 5) height = FHotButton->Height() + 5;
    FStripHeight = height;
}

void TZvCustomHeaderPanel::HeaderFontChanged()
{
    UpdateStripHeight();
    Invalidate();
    Realign();
}

void TZvCustomHeaderPanel::CreateWnd()
{
    TCustomPanel::CreateWnd();
    // Realign runs only when the height really changed.
    const int before = FStripHeight;
    UpdateStripHeight();
    // Children aligned before the strip had a height move below it.
    if (FStripHeight != before) Realign();
}

TRect TZvCustomHeaderPanel::GetHeaderRect()
{
    TRect r{0, 0, Width(), FStripHeight};
    if (BorderWidth() != 0) {
        if (BevelOuter() == bvNone) {
            ++r.Left;
        } else {
            // With a border and an outer bevel, the strip moves in past the bevel: a 200-wide,
            // 22-high strip becomes {2, 1, 199, 23}.
            r.Left += 2;
            --r.Right;
            ++r.Top;
            ++r.Bottom;
        }
    }
    // Clamped so a short panel's strip never reaches past its client area.
    r.Bottom = std::min(r.Bottom, ClientHeight());
    return r;
}

void TZvCustomHeaderPanel::AlignControls(TControl* control, TRect& rect)
{
    if (FHeaderVisible) {
        const TRect header = GetHeaderRect();
        // Children start below the strip, one pixel higher per bevel whose line the strip already
        // covers. A 22-high strip with an inner bevel gives 21.
        rect.Top += header.Height() - (BevelInner() != bvNone ? 1 : 0) -
                    (BevelOuter() != bvNone && BorderWidth() == 0 ? 1 : 0);
    }
    TCustomPanel::AlignControls(control, rect);
}

void TZvCustomHeaderPanel::PlaceButtons(const TRect& header)
{
    const int border = BorderWidth();
    const int hotLeft = header.Right - FHotButton->Width() - 1 - border;
    // The hot button is centred vertically, then moved down by the border plus one. With the
    // header {0, 0, 200, 22}, no border and a 17 x 17 hot button, it lands at left 182 and top 3.
    // The header button then gets left 1, top 2, width 178 and height 19.
    const int hotTop = (header.Top + header.Bottom - FHotButton->Height()) / 2 + border + 1;
    FHotButton->SetBounds(hotLeft, hotTop, FHotButton->Width(), FHotButton->Height());
    FHeaderButton->SetBounds(border == 0 ? header.Left + 1 : header.Left + border, header.Top + border + 2,
                             hotLeft - border - 4, header.Bottom - header.Top - 3);
}

// ---- Painting -----------------------------------------------------------------

void TZvCustomHeaderPanel::WMPaint(TMessage& message)
{
    if (IsBeingDestroyed()) return;
    const TRect header = GetHeaderRect();
    // Placed on every paint, so border, bevel and size changes take effect without their own
    // handlers.
    PlaceButtons(header);
    // A caller-supplied DC is painted into directly. Otherwise a paint scope is opened and its DC
    // passed on in WParam, so the base panel and the overlay share one DC.
    if (auto* dc = reinterpret_cast<HDC>(message.WParam)) {
        TCustomPanel::Dispatch(message);
        PaintOverButtons(dc, header);
        return;
    }
    const TPaintScope paint(Handle());
    HDC dc = paint.Handle();
    TMessage inner = message;
    inner.WParam = reinterpret_cast<std::intptr_t>(dc);
    TCustomPanel::Dispatch(inner);
    PaintOverButtons(dc, header);
}

// After the panel and its children: the hot button's column above and below
// it, and the strip's edge.
void TZvCustomHeaderPanel::PaintOverButtons(HDC dc, const TRect& header)
{
    const TCanvasDCScope scope(*FPanelCanvas, dc);
    TCanvas& canvas = *FPanelCanvas;
    const int border = BorderWidth();
    const TRect hot = FHotButton->BoundsRect();
    canvas.Brush().SetColor(Color());
    // Above the hot button, from inside the border down to its top.
    canvas.FillRect({hot.Left, border + 2, header.Right - border - 1, hot.Top});
    // Below the hot button, down to the strip's bottom.
    canvas.FillRect({hot.Left, hot.Bottom, header.Right - border - 1, header.Bottom + border - 1});
    // Also when only the header button is repainted: the edge's inner line
    // runs over the button's first column.
    if (FHeaderVisible) DrawHeaderEdge(canvas);
}

// Etched along the top and left, a raised inner line along the bottom and
// right.
void TZvCustomHeaderPanel::DrawHeaderEdge(TCanvas& canvas)
{
    const int border = BorderWidth();
    TRect r = GetHeaderRect();
    if (border != 0) r.Left += border - 1;
    r.Top += border;
    r.Right -= border;
    r.Bottom += border;
    HDC dc = canvas.Handle();
    // Each DrawEdge call gets its own copy of r.
    TRect edge = r;
    DrawEdge(dc, edge, EDGE_ETCHED, BF_TOPLEFT);
    edge = r;
    DrawEdge(dc, edge, BDR_RAISEDINNER, BF_BOTTOMRIGHT);
}

// ---- Messages -----------------------------------------------------------------

// The hot button follows the right edge and the caption widens up to it;
// the next paint places both inside the strip, border and bevels.
void TZvCustomHeaderPanel::WMSize(TMessage& message)
{
    TCustomPanel::Dispatch(message);
    FHotButton->SetLeft(Width() - FHotButton->Width() - 2);
    FHeaderButton->SetWidth(FHotButton->Left() - 1);
}

void TZvCustomHeaderPanel::CMColorChanged(TMessage& message)
{
    TCustomPanel::Dispatch(message);
    FHeaderButton->SetColor(Color());
    FHotButton->SetColor(Color());
}

// The out header hears of the change first, with Visible already new.
void TZvCustomHeaderPanel::CMVisibleChanged(TMessage& message)
{
    if (FOutHeader && FNotifyOutHeader && !Designing()) {
        const TDispatchGuard guard(this);
        FOutHeader->HeaderPanelVisibleChanged();
        // The out header's handler may destroy the panel; the base handler is then skipped.
        if (IsBeingDestroyed()) return;
    }
    TCustomPanel::Dispatch(message);
}

void TZvCustomHeaderPanel::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_PAINT: WMPaint(message); return;
    case WM_SIZE: WMSize(message); return;
    // Reports the background as erased, so nothing is filled before WMPaint draws the panel.
    case WM_ERASEBKGND: message.Result = 1; return;
    case CM_COLORCHANGED: CMColorChanged(message); return;
    case CM_VISIBLECHANGED: CMVisibleChanged(message); return;
    default: TCustomPanel::Dispatch(message); return;
    }
}
