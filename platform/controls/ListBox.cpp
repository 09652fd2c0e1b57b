#include "platform/controls/ListBox.h"

#include "platform/base/Exception.h"
#include "platform/base/Utf8.h"
#include "platform/core/Input.h"
#include "platform/core/Timers.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Edge.h"
#include "platform/graphics/FrameControl.h"
#include "platform/graphics/Text.h"

#include <algorithm>
#include <cwctype>

namespace {

constexpr int kScrollBarWidth = 16;
constexpr int kMinThumb = 8;
constexpr unsigned kRepeatTimer = 1;
constexpr unsigned kRepeatDelay = 400;
constexpr unsigned kRepeatInterval = 50;
constexpr int kRowsPerNotch = 3;
constexpr int kTextIndent = 2;

char32_t FoldCase(char32_t c)
{
    return static_cast<char32_t>(std::towlower(static_cast<wint_t>(c)));
}

}  // namespace

int LineHeight(const TFont& font)
{
    // Measured on a scratch bitmap: the control may have no window yet.
    TBitmap measure(1, 1);
    measure.Canvas().SetFont(font);
    return measure.Canvas().TextHeight("Wg");
}

int NavigateList(std::uint16_t key, int from, int count, int page)
{
    const int last = count - 1;
    if (last < 0) return -1;
    page = std::max(1, page);
    switch (key) {
    case VK_UP: return std::max(0, from - 1);
    case VK_DOWN: return std::min(last, from + 1);
    case VK_HOME: return 0;
    case VK_END: return last;
    case VK_PRIOR: return std::max(0, from - page);
    case VK_NEXT: return std::min(last, std::max(0, from) + page);
    default: return -1;
    }
}

int FindItemStartingWith(const TStrings& items, char32_t letter, int after)
{
    const int count = items.Count();
    const char32_t wanted = FoldCase(letter);
    for (int step = 1; step <= count; ++step) {
        const int index = ((after + step) % count + count) % count;
        const std::string& text = items[index];
        std::size_t pos = 0;
        if (!text.empty() && FoldCase(NextCodePoint(text, pos)) == wanted) return index;
    }
    return -1;
}

// The list's own vertical scroll bar, drawn in the right of its client
// area: arrows that scroll a row, the track on either side of the thumb
// that scrolls a page (both repeating while held) and the thumb to drag.
class TCustomListBox::TScroller {
public:
    explicit TScroller(TCustomListBox& list) : FList(list) {}

    bool Visible() { return FList.Items().Count() > FList.VisibleRowCount(); }
    bool Active() const { return FPressed != None; }
    bool Contains(TPoint p) { return Visible() && Bar().Contains(p); }
    int Width() { return Visible() ? kScrollBarWidth : 0; }

    void Paint(TCanvas& canvas)
    {
        if (!Visible()) return;
        HDC dc = canvas.Handle();
        const bool enabled = FList.Enabled();
        const unsigned inactive = enabled ? 0u : unsigned{DFCS_INACTIVE};
        const auto pushed = [&](Part part) { return FPressed == part && FPointerOnPart ? unsigned{DFCS_PUSHED} : 0u; };
        DrawFrameControl(dc, UpArrow(), DFC_SCROLL, DFCS_SCROLLUP | inactive | pushed(LineUp));
        DrawFrameControl(dc, DownArrow(), DFC_SCROLL, DFCS_SCROLLDOWN | inactive | pushed(LineDown));
        // The track is a fine mesh of face and highlight pixels.
        const TRect track = Track();
        dc->FillRect(track, ColorToRGB(clBtnFace));
        const TColor light = ColorToRGB(clBtnHighlight);
        for (int y = track.Top; y < track.Bottom; ++y)
            for (int x = track.Left + (y + track.Left) % 2; x < track.Right; x += 2) dc->SetPixel({x, y}, light);
        if (enabled && HasThumb()) {
            TRect thumb = Thumb();
            DrawEdge(dc, thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
        }
    }

    void MouseDown(TPoint p)
    {
        FPressed = PartAt(p);
        FPointerOnPart = true;
        if (FPressed == ThumbPart) {
            FDragOffset = p.Y - Thumb().Top;
            return;
        }
        Step();
        SetTimer(FList.Handle(), kRepeatTimer, kRepeatDelay);
    }

    void MouseMove(TPoint p)
    {
        if (FPressed == ThumbPart) {
            DragThumbTo(p.Y - FDragOffset);
            return;
        }
        const bool onPart = PartAt(p) == FPressed;
        if (onPart == FPointerOnPart) return;
        FPointerOnPart = onPart;
        FList.Invalidate();
    }

    void MouseUp()
    {
        if (FPressed == None) return;
        FPressed = None;
        if (FList.HandleAllocated()) KillTimer(FList.Handle(), kRepeatTimer);
        FList.Invalidate();
    }

    void Repeat()
    {
        if (FPressed == None || FPressed == ThumbPart) return;
        // After the first delay the repeats come faster.
        SetTimer(FList.Handle(), kRepeatTimer, kRepeatInterval);
        if (PartAt(FList.ScreenToClient(GetCursorPos())) == FPressed) Step();
    }

private:
    enum Part { None, LineUp, LineDown, PageUp, PageDown, ThumbPart };

    TRect Bar()
    {
        const TRect client = FList.ContentRect();
        return {client.Right - kScrollBarWidth, client.Top, client.Right, client.Bottom};
    }
    int ArrowHeight() { return std::min(kScrollBarWidth, Bar().Height() / 2); }
    TRect UpArrow()
    {
        const TRect bar = Bar();
        return {bar.Left, bar.Top, bar.Right, bar.Top + ArrowHeight()};
    }
    TRect DownArrow()
    {
        const TRect bar = Bar();
        return {bar.Left, bar.Bottom - ArrowHeight(), bar.Right, bar.Bottom};
    }
    TRect Track() { return {Bar().Left, UpArrow().Bottom, Bar().Right, DownArrow().Top}; }
    bool HasThumb() { return Track().Height() >= kMinThumb && FList.MaxTopIndex() > 0; }
    int ThumbLength()
    {
        const int count = std::max(1, FList.Items().Count());
        return std::max(kMinThumb, Track().Height() * FList.VisibleRowCount() / count);
    }
    TRect Thumb()
    {
        const TRect track = Track();
        const int length = ThumbLength();
        const int top = track.Top + (track.Height() - length) * FList.TopIndex() / std::max(1, FList.MaxTopIndex());
        return {track.Left, top, track.Right, top + length};
    }

    Part PartAt(TPoint p)
    {
        if (!Bar().Contains(p)) return None;
        if (UpArrow().Contains(p)) return LineUp;
        if (DownArrow().Contains(p)) return LineDown;
        if (!HasThumb()) return None;
        const TRect thumb = Thumb();
        if (p.Y < thumb.Top) return PageUp;
        if (p.Y >= thumb.Bottom) return PageDown;
        return ThumbPart;
    }

    void Step()
    {
        const int page = std::max(1, FList.VisibleRowCount());
        const int top = FList.TopIndex();
        switch (FPressed) {
        case LineUp: FList.SetTopIndex(top - 1); break;
        case LineDown: FList.SetTopIndex(top + 1); break;
        case PageUp: FList.SetTopIndex(top - page); break;
        case PageDown: FList.SetTopIndex(top + page); break;
        default: break;
        }
        FList.Invalidate();
    }

    void DragThumbTo(int thumbTop)
    {
        const TRect track = Track();
        const int travel = track.Height() - ThumbLength();
        if (travel <= 0) return;
        const int range = FList.MaxTopIndex();
        // Rounded, so the thumb lands on the row nearest to the pointer.
        FList.SetTopIndex(((thumbTop - track.Top) * range * 2 + travel) / (2 * travel));
    }

    TCustomListBox& FList;
    Part FPressed = None;
    bool FPointerOnPart = false;
    int FDragOffset = 0;
};

TCustomListBox::TCustomListBox(TComponent* owner) : TCustomControl(owner), FScroller(std::make_unique<TScroller>(*this))
{
    // Clicks are the user's selections, fired by the list itself.
    FControlStyle = {csCaptureMouse, csSetCaption, csOpaque, csDoubleClicks};
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
    SetTabStop(true);
    FItems.OnChange = [this](TObject*) { ItemsChanged(); };
    MeasureFont();
}

TCustomListBox::~TCustomListBox()
{
    Destroying();
}

void TCustomListBox::SetItemIndex(int value)
{
    if (value < -1 || value >= FItems.Count())
        throw EListError(value);
    if (value == FItemIndex) return;
    FItemIndex = value;
    if (value >= 0) MakeVisible(value);
    Invalidate();
}

void TCustomListBox::SetItemHeight(int value)
{
    if (value < 1) throw Exception("Item height must be at least 1 (" + std::to_string(value) + ")");
    if (value == FItemHeight) return;
    FItemHeight = value;
    SetTopIndex(FTopIndex);
    Invalidate();
}

void TCustomListBox::SetTopIndex(int value)
{
    value = std::clamp(value, 0, MaxTopIndex());
    if (value == FTopIndex) return;
    FTopIndex = value;
    Invalidate();
}

void TCustomListBox::SetBorderStyle(TBorderStyle value)
{
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    RecreateWnd();
}

void TCustomListBox::SetPopupFrame(bool value)
{
    if (FPopupFrame == value) return;
    FPopupFrame = value;
    Invalidate();
}

TRect TCustomListBox::ContentRect()
{
    return FPopupFrame ? InflateRect(ClientRect(), -1, -1) : ClientRect();
}

int TCustomListBox::VisibleRowCount()
{
    return ContentRect().Height() / ItemHeight();
}

int TCustomListBox::MaxTopIndex()
{
    return std::max(0, FItems.Count() - std::max(1, VisibleRowCount()));
}

TRect TCustomListBox::RowsArea()
{
    TRect r = ContentRect();
    r.Right -= FScroller->Width();
    return r;
}

int TCustomListBox::ItemAtPos(TPoint p, bool existing)
{
    const TRect rows = RowsArea();
    if (existing && !rows.Contains(p)) return -1;
    const int index = FTopIndex + FloorDiv(p.Y - rows.Top, ItemHeight());
    if (existing) return index < FItems.Count() ? index : -1;
    return FItems.Count() == 0 ? -1 : std::clamp(index, 0, FItems.Count() - 1);
}

TRect TCustomListBox::ItemRect(int index)
{
    const TRect rows = RowsArea();
    const int top = rows.Top + (index - FTopIndex) * ItemHeight();
    return {rows.Left, top, rows.Right, top + ItemHeight()};
}

void TCustomListBox::MakeVisible(int index)
{
    const int rows = std::max(1, VisibleRowCount());
    if (index < FTopIndex)
        SetTopIndex(index);
    else if (index >= FTopIndex + rows)
        SetTopIndex(index - rows + 1);
}

void TCustomListBox::ItemsChanged()
{
    if (FItemIndex >= FItems.Count()) FItemIndex = -1;
    SetTopIndex(FTopIndex);
    Invalidate();
}

void TCustomListBox::MeasureFont()
{
    FFontItemHeight = LineHeight(Font()) + 2;
}

void TCustomListBox::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    if (FBorderStyle == bsSingle) AddBorder(params);
}

void TCustomListBox::Paint()
{
    TCanvas& canvas = Canvas();
    canvas.SetFont(Font());
    const TRect rows = RowsArea();
    int y = rows.Top;
    for (int i = FTopIndex; i < FItems.Count() && y < rows.Bottom; ++i, y += ItemHeight())
        PaintItem(i, {rows.Left, y, rows.Right, y + ItemHeight()});
    if (y < rows.Bottom) {
        canvas.Brush().SetColor(Color());
        canvas.FillRect({rows.Left, y, rows.Right, rows.Bottom});
    }
    if (Focused() && FItems.Count() > 0) canvas.DrawFocusRect(ItemRect(FItemIndex >= 0 ? FItemIndex : FTopIndex));
    FScroller->Paint(canvas);
    if (FPopupFrame) {
        canvas.Brush().SetColor(clWindowFrame);
        canvas.FrameRect(ClientRect());
    }
}

void TCustomListBox::PaintItem(int index, const TRect& r)
{
    TCanvas& canvas = Canvas();
    const bool selected = index == FItemIndex;
    TColor back = Color(), text = Font().Color();
    if (!Enabled()) {
        back = selected ? clBtnFace : Color();
        text = clGrayText;
    } else if (selected) {
        back = clHighlight;
        text = clHighlightText;
    }
    canvas.Brush().SetColor(back);
    canvas.FillRect(r);
    canvas.Font().SetColor(text);
    canvas.Brush().SetStyle(bsClear);
    TRect textRect{r.Left + kTextIndent, r.Top, r.Right - kTextIndent, r.Bottom};
    DrawText(canvas.Handle(), FItems[index], textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void TCustomListBox::SelectByUser(int index)
{
    if (index < 0 || index >= FItems.Count()) return;
    MakeVisible(index);
    if (index == FItemIndex) return;
    SetItemIndex(index);
    Click();
}

void TCustomListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft) {
        if (CanFocus() && !Focused()) SetFocus();
        if (FScroller->Contains({x, y})) {
            FScroller->MouseDown({x, y});
        } else {
            FTrackingRows = true;
            ItemMouseDown({x, y}, shift);
        }
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomListBox::MouseMove(TShiftState shift, int x, int y)
{
    if (FScroller->Active())
        FScroller->MouseMove({x, y});
    else if (FTrackingRows || !FScroller->Contains({x, y}))
        ItemMouseMove({x, y}, shift);
    TCustomControl::MouseMove(shift, x, y);
}

void TCustomListBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft) {
        if (FScroller->Active()) {
            FScroller->MouseUp();
        } else if (FTrackingRows) {
            FTrackingRows = false;
            ItemMouseUp({x, y});
        }
    }
    TCustomControl::MouseUp(button, shift, x, y);
}

void TCustomListBox::ItemMouseDown(TPoint p, TShiftState shift)
{
    const int index = ItemAtPos(p, true);
    if (index < 0) return;
    FDragSelecting = true;
    SelectByUser(index);
    if (shift.Contains(ssDouble)) DblClick();
}

void TCustomListBox::ItemMouseMove(TPoint p, TShiftState shift)
{
    if (FDragSelecting && shift.Contains(ssLeft)) SelectByUser(ItemAtPos(p, false));
}

void TCustomListBox::ItemMouseUp(TPoint)
{
    FDragSelecting = false;
}

void TCustomListBox::KeyDown(std::uint16_t& key, TShiftState shift)
{
    TCustomControl::KeyDown(key, shift);
    const int target = NavigateList(key, FItemIndex, FItems.Count(), VisibleRowCount() - 1);
    if (target < 0) return;
    SelectByUser(target);
    key = 0;
}

void TCustomListBox::KeyPress(char32_t& key)
{
    TCustomControl::KeyPress(key);
    if (key < U' ' || key == 0x7F) return;
    SelectByUser(FindItemStartingWith(FItems, key, FItemIndex));
    key = 0;
}

void TCustomListBox::WMMouseWheel(TMessage& message)
{
    FWheelDelta += static_cast<std::int16_t>(HIWORD(message.WParam));
    const int notches = FWheelDelta / WHEEL_DELTA;
    FWheelDelta %= WHEEL_DELTA;
    SetTopIndex(FTopIndex - notches * kRowsPerNotch);
    message.Result = 1;
}

void TCustomListBox::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_MOUSEWHEEL: WMMouseWheel(message); return;
    case WM_ERASEBKGND: message.Result = 1; return;
    case WM_TIMER:
        if (static_cast<unsigned>(message.WParam) == kRepeatTimer) {
            FScroller->Repeat();
            return;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Invalidate();
        break;
    case WM_SIZE:
        TCustomControl::Dispatch(message);
        SetTopIndex(FTopIndex);
        return;
    case CM_FONTCHANGED:
        MeasureFont();
        SetTopIndex(FTopIndex);
        break;
    case CM_CTL3DCHANGED:
        if (FBorderStyle == bsSingle) RecreateWnd();
        break;
    default:
        break;
    }
    TCustomControl::Dispatch(message);
}
