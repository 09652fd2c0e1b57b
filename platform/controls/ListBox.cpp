/*
 * Draws a list box by hand. Rows of one item height are painted from TopIndex down, and a vertical
 * scroll bar child appears only when the items outnumber the rows that fit. SetTopIndex is the one
 * place the top row is clamped, and it also refreshes the bar, so changes to the items, row
 * height, font, popup frame or size all end by calling it. User selections from the mouse and keys
 * go through SelectByUser, which scrolls the row into view and fires Click only when the index
 * changes; SetItemIndex itself fires nothing.
 */
#include "platform/controls/ListBox.h"

#include "platform/base/Exception.h"
#include "platform/base/Utf8.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/ScrollGeometry.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Text.h"

#include <algorithm>
#include <cwctype>

namespace {

// Rows moved per wheel notch.
constexpr int kRowsPerNotch = 3;
constexpr int kTextIndent = 2;

// Uses the C library's wide lower-casing, which follows the current locale; type-ahead compares
// first letters this way.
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

// Returns the index a navigation key moves to from `from`, clamped to 0..count-1, or -1 for an
// empty list or an unhandled key. With nothing selected (from -1), Down gives 0. With count 10,
// page 4 and from 8, Next gives min(9, 12) = 9 and Prior gives 4.
int NavigateList(std::uint16_t key, int from, int count, int page)
{
    const int last = count - 1;
    if (last < 0) return -1;
    // A page of zero (only one row fits) still moves one row.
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

// Finds the first item after `after` whose first code point matches `letter` ignoring case,
// wrapping round and checking `after` itself last. Returns -1 when nothing matches or the list is
// empty.
int FindItemStartingWith(const TStrings& items, char32_t letter, int after)
{
    const int count = items.Count();
    const char32_t wanted = FoldCase(letter);
    for (int step = 1; step <= count; ++step) {
        // The double modulo handles after = -1: with 5 items, step 1 gives index 0 and step 5
        // gives index 4.
        const int index = ((after + step) % count + count) % count;
        const std::string& text = items[index];
        std::size_t pos = 0;
        if (!text.empty() && FoldCase(NextCodePoint(text, pos)) == wanted) return index;
    }
    return -1;
}

TCustomListBox::TCustomListBox(TComponent* owner) : TCustomControl(owner)
{
    // Clicks are the user's selections, fired by the list itself.
    FControlStyle = {csCaptureMouse, csSetCaption, csOpaque, csDoubleClicks};
    FScrollBar = new TScrollBar(this);
    FScrollBar->SetKind(sbVertical);
    FScrollBar->SetTabStop(false);
    FScrollBar->SetVisible(false);
    FScrollBar->SetParent(this);
    // Moving the bar scrolls the list, and SetTopIndex then resets the bar to the clamped value.
    FScrollBar->OnChange = [this](TObject*) { SetTopIndex(FScrollBar->Position()); };
    // The bar is part of the list: pressing it focuses the list.
    FScrollBar->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int, int) {
        if (button == mbLeft && CanFocus() && !Focused()) SetFocus();
    };
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
    SetTabStop(true);
    // Every edit of the items makes the list check the selection and top row again.
    FItems.OnChange = [this](TObject*) { ItemsChanged(); };
    MeasureFont();
}

TCustomListBox::~TCustomListBox()
{
    Destroying();
    // The bar, an owned component, is freed after the list's own parts.
    FScrollBar->OnChange = nullptr;
    FScrollBar->OnMouseDown = nullptr;
}

void TCustomListBox::SetItemIndex(int value)
{
    // -1 clears the selection; any value outside -1..Count-1 throws.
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
    // The row height changes how many rows fit, so the top row is clamped again.
    SetTopIndex(FTopIndex);
    Invalidate();
}

void TCustomListBox::SetTopIndex(int value)
{
    value = std::clamp(value, 0, MaxTopIndex());
    if (value != FTopIndex) {
        FTopIndex = value;
        Invalidate();
    }
    // Also reached after the rows or the room for them changed.
    UpdateScrollBar();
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
    SetTopIndex(FTopIndex);
    Invalidate();
}

TRect TCustomListBox::ContentRect()
{
    return FPopupFrame ? InflateRect(ClientRect(), -1, -1) : ClientRect();
}

int TCustomListBox::VisibleRowCount()
{
    // Counts whole rows only: a content area 100 pixels high with rows of 17 pixels gives 5.
    return ContentRect().Height() / ItemHeight();
}

int TCustomListBox::MaxTopIndex()
{
    // At least one row is counted as visible. With 10 items and 4 rows the top can reach 6; if not
    // even one row fits, it can reach 9.
    return std::max(0, FItems.Count() - std::max(1, VisibleRowCount()));
}

bool TCustomListBox::NeedsScrollBar()
{
    return FItems.Count() > VisibleRowCount();
}

void TCustomListBox::UpdateScrollBar()
{
    const TScrollGeometry bars = ArrangeScrollBars(ContentRect(), ScrollBarThickness, TScrollBarRule::AsNeeded,
                                                   TScrollBarRule::Never, [&](TSize) { return TScrollNeeds{NeedsScrollBar(), false}; });
    const bool needed = bars.Vertical;
    if (needed) FScrollBar->SetBoundsRect(bars.VerticalBar);
    const int page = std::max(1, VisibleRowCount());
    // The range never gets smaller than one page: with 3 items and 5 rows it runs from 0 to 4.
    FScrollBar->SetParams(FTopIndex, 0, std::max(FItems.Count(), page) - 1, page);
    FScrollBar->SetLargeChange(page);
    FScrollBar->SetVisible(needed);
}

TRect TCustomListBox::RowsArea()
{
    TRect r = ContentRect();
    // The rows stop short of the bar so it never covers item text.
    if (NeedsScrollBar()) r.Right -= ScrollBarThickness;
    return r;
}

int TCustomListBox::ItemAtPos(TPoint p, bool existing)
{
    const TRect rows = RowsArea();
    if (existing && !rows.Contains(p)) return -1;
    // FloorDiv rounds down, so a point 1 pixel above the rows is one row above the top, not the
    // top row.
    const int index = FTopIndex + FloorDiv(p.Y - rows.Top, ItemHeight());
    if (existing) return index < FItems.Count() ? index : -1;
    // When `existing` is false, the row under the point is clamped into the list, so a point past
    // either edge still gives the first or last item.
    return FItems.Count() == 0 ? -1 : std::clamp(index, 0, FItems.Count() - 1);
}

TRect TCustomListBox::ItemRect(int index)
{
    const TRect rows = RowsArea();
    // Rows above TopIndex get negative offsets, so the rectangle can lie outside the control.
    const int top = rows.Top + (index - FTopIndex) * ItemHeight();
    return {rows.Left, top, rows.Right, top + ItemHeight()};
}

void TCustomListBox::MakeVisible(int index)
{
    // Scrolls as little as needed. An index above the top becomes the top, and one below the last
    // full row becomes the last row: with top 0 and 5 rows, index 7 sets the top to 3.
    const int rows = std::max(1, VisibleRowCount());
    if (index < FTopIndex)
        SetTopIndex(index);
    else if (index >= FTopIndex + rows)
        SetTopIndex(index - rows + 1);
}

void TCustomListBox::ItemsChanged()
{
    // A selection past the end of a shrunk list is dropped without Click.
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
    // WS_CLIPCHILDREN keeps the list's painting off the scroll bar child.
    params.Style |= WS_CLIPCHILDREN;
    if (FBorderStyle == bsSingle) AddBorder(params);
}

void TCustomListBox::CreateWnd()
{
    TCustomControl::CreateWnd();
    // The window's border takes its room from the client area.
    SetTopIndex(FTopIndex);
}

void TCustomListBox::Resize()
{
    TCustomControl::Resize();
    SetTopIndex(FTopIndex);
}

void TCustomListBox::Paint()
{
    TCanvas& canvas = Canvas();
    canvas.SetFont(Font());
    const TRect rows = RowsArea();
    int y = rows.Top;
    // Paints only rows that start inside the area; the last one may be cut off at the bottom.
    for (int i = FTopIndex; i < FItems.Count() && y < rows.Bottom; ++i, y += ItemHeight())
        PaintItem(i, {rows.Left, y, rows.Right, y + ItemHeight()});
    // The space below the last item is filled here, because Dispatch skips erasing the background.
    if (y < rows.Bottom) {
        canvas.Brush().SetColor(Color());
        canvas.FillRect({rows.Left, y, rows.Right, rows.Bottom});
    }
    // With nothing selected, the focus rectangle sits on the top row.
    if (Focused() && FItems.Count() > 0) canvas.DrawFocusRect(ItemRect(FItemIndex >= 0 ? FItemIndex : FTopIndex));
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
    // DT_NOPREFIX shows '&' in item text as is.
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
        // Marks the left-button release as ending a press made in this list.
        FTrackingRows = true;
        ItemMouseDown({x, y}, shift);
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomListBox::MouseMove(TShiftState shift, int x, int y)
{
    ItemMouseMove({x, y}, shift);
    TCustomControl::MouseMove(shift, x, y);
}

void TCustomListBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft && FTrackingRows) {
        FTrackingRows = false;
        ItemMouseUp({x, y});
    }
    TCustomControl::MouseUp(button, shift, x, y);
}

void TCustomListBox::ItemMouseDown(TPoint p, TShiftState shift)
{
    const int index = ItemAtPos(p, true);
    if (index < 0) return;
    // Only a press on an existing row starts drag selection; a press below the last item does not.
    FDragSelecting = true;
    SelectByUser(index);
    if (shift.Contains(ssDouble)) DblClick();
}

void TCustomListBox::ItemMouseMove(TPoint p, TShiftState shift)
{
    // While the button is held, each move selects the clamped row under the pointer, so dragging
    // past an edge keeps scrolling the list.
    if (FDragSelecting && shift.Contains(ssLeft)) SelectByUser(ItemAtPos(p, false));
}

void TCustomListBox::ItemMouseUp(TPoint)
{
    FDragSelecting = false;
}

void TCustomListBox::KeyDown(std::uint16_t& key, TShiftState shift)
{
    TCustomControl::KeyDown(key, shift);
    // A page is one row less than what fits: with 5 rows visible, Next from item 2 goes to item 6.
    const int target = NavigateList(key, FItemIndex, FItems.Count(), VisibleRowCount() - 1);
    if (target < 0) return;
    SelectByUser(target);
    key = 0;
}

void TCustomListBox::KeyPress(char32_t& key)
{
    TCustomControl::KeyPress(key);
    // Control characters and DEL are not used for type-ahead, and the key stays unchanged.
    if (key < U' ' || key == 0x7F) return;
    // The search starts after the selection, so typing the same letter again steps through the
    // items with that first letter. When nothing matches, the selection stays but the key is still
    // used up.
    SelectByUser(FindItemStartingWith(FItems, key, FItemIndex));
    key = 0;
}

void TCustomListBox::WMMouseWheel(TMessage& message)
{
    const int notches = FWheel.Take(message);
    // Each notch that Take returns moves the top by three rows, toward the start for positive
    // counts, and SetTopIndex clamps the result.
    SetTopIndex(FTopIndex - notches * kRowsPerNotch);
    message.Result = 1;
}

void TCustomListBox::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_MOUSEWHEEL: WMMouseWheel(message); return;
    // Paint covers the rows, the space below them and the frame itself, so the background is never
    // erased first.
    case WM_ERASEBKGND: message.Result = 1; return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The focus rectangle appears and disappears with the focus.
        Invalidate();
        break;
    case CM_ENABLEDCHANGED:
        FScrollBar->SetEnabled(Enabled());
        break;
    case CM_FONTCHANGED:
        // A new font changes the measured line height, so the top row is clamped again for the new
        // row count.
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
