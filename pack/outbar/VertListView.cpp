#include "pack/outbar/VertListView.h"

#include "pack/outbar/OutBarStrings.h"
#include "pack/outbar/OutBarUnit.h"
#include "pack/outbar/ScrollButton.h"
#include "platform/app/FileShortcut.h"
#include "platform/app/Shell.h"
#include "platform/app/Timer.h"
#include "platform/base/Exception.h"
#include "platform/base/FlagScope.h"
#include "platform/controls/DragManager.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Screen.h"
#include "platform/core/Input.h"
#include "platform/core/Keys.h"
#include "platform/core/Painting.h"
#include "platform/graphics/Text.h"

#include <algorithm>
#include <functional>
#include <cstdlib>
#include <optional>

namespace {

constexpr int kGap = 10;               // between two slots, and a step's extra
constexpr int kSmallIconLeft = 7;      // where small-icon bounds start
constexpr int kCaptionInset = 10;      // captions keep this far from the sides
constexpr int kScrollButtonInset = 5;  // arrow buttons from the list's edges
constexpr int kScrollZone = 10;        // rows at the top and bottom that auto-scroll a drag
constexpr unsigned kHotInterval = 10;
constexpr int kScrollButtonFrequency = 200;
constexpr int kDragThreshold = 5;      // pixels the mouse moves before a press drags
constexpr int kArrowLength = 8;        // of the marker's triangles

// The one list whose item drag watches the keyboard, and its hook.
struct TKeyboardWatchSlot {
    TZvVertListView* List = nullptr;
    HHOOK Hook = 0;
};
TKeyboardWatchSlot gKeyboardWatch;

bool IsScrollKey(std::uint16_t key)
{
    return key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT || key == VK_HOME || key == VK_END ||
           key == VK_LEFT || key == VK_RIGHT;
}

}  // namespace


TRect ShrinkToImage(const TRect& icon, TSize image)
{
    const int dx = (icon.Width() - image.cx) / 2 - 1;
    const int dy = (icon.Height() - image.cy) / 2 - 1;
    return {icon.Left + dx, icon.Top + dy, icon.Right - dx, icon.Bottom - dy};
}

TZvVertListView::TZvVertListView(TComponent* owner) : TCustomZvListViewEx(owner)
{
    FScrollDownButton = CreateScrollButton(true);
    FScrollUpButton = CreateScrollButton(false);
    SetHideSelection(false);
    FScrollTimer = new TTimer(this);
    FScrollTimer->SetEnabled(false);
    FScrollTimer->SetOnTimer([this](TObject*) { AutoScrollTick(); });
    IconOptions().SetWrapText(false);
    SetColor(clWindow);
    SetBounds(Left(), Top(), 100, 200);
    FHotTimer = new TTimer(this);
    FHotTimer->SetEnabled(false);
    FHotTimer->SetInterval(kHotInterval);
    FHotTimer->SetOnTimer([this](TObject*) { HotTimerTick(); });
}

TZvVertListView::~TZvVertListView()
{
    Destroying();
    // The editor goes with the base list, after this part of the list is
    // gone: it must not call back into it.
    EndLabelEdit();
    FHotTimer->Free();
    CancelItemDrag();
    FScrollTimer->Free();
    FScrollUpButton->Free();
    FScrollDownButton->Free();
    FDestroying = true;
}

TListItem* TZvVertListView::CreateListItem()
{
    return new TZvVertListItem(&Items());
}

TZvScrollButton* TZvVertListView::CreateScrollButton(bool down)
{
    auto* button = new TZvScrollButton(nullptr);
    TControlStyle style = button->ControlStyle();
    style.Include(csNoDesignVisible);
    button->SetControlStyle(style);
    button->SetVisible(false);
    button->SetButtonStyle(down ? zvsbs_ScrollDown : zvsbs_ScrollUp);
    button->SetParent(this);
    button->SetFrequency(kScrollButtonFrequency);
    if (down)
        button->OnSelect = [this](TObject*) { ScrollDownStep(); };
    else
        button->OnSelect = [this](TObject*) { ScrollUpStep(); };
    return button;
}

TImageList* TZvVertListView::ViewImages() const
{
    return ViewStyle() == vsSmallIcon ? SmallImages() : LargeImages();
}

// ---- Properties -----------------------------------------------------------

void TZvVertListView::SetViewStyle(TViewStyle value)
{
    if (value == ViewStyle()) return;
    if (value != vsIcon && value != vsSmallIcon) RaiseError(SInvalidViewStyle);
    FOrigin = {};
    TCustomZvListViewEx::SetViewStyle(value);
}

void TZvVertListView::SetDragEnabled(bool value)
{
    if (FDragEnabled == value) return;
    const TDispatchGuard guard(this);
    InvalidateFrames();
    // Cancelled while still enabled, so the drag ends as every cancelled
    // drag does: OnEndDrag, and the target's marker gone.
    if (!value) CancelItemDrag();
    if (IsBeingDestroyed()) return;
    FDragEnabled = value;
    InvalidateFrames();
}

void TZvVertListView::SetDragPlaceColor(TColor value)
{
    if (FDragPlaceColor == value) return;
    FDragPlaceColor = value;
    if (FDragPlaceIndex >= 0) DrawDragPlace(false);
}

void TZvVertListView::SetSelectionType(TSelectionType value)
{
    if (FSelectionType == value) return;
    InvalidateFrames();
    FSelectionType = value;
    InvalidateFrames();
}

void TZvVertListView::SetSunkSelected(bool value)
{
    if (FSunkSelected == value) return;
    FSunkSelected = value;
    InvalidateItemFrame(Selected());
}

void TZvVertListView::SetHighlightSelection(bool value)
{
    if (FHighlightSelection == value) return;
    FHighlightSelection = value;
    if (FSunkSelected) InvalidateItemFrame(Selected());
    // The hot item's frame is redrawn whether or not it stays hot.
    InvalidateItemFrame(FHotItem);
    UpdateHotItemAtCursor();
}

void TZvVertListView::SetHighlightColor(TColor value)
{
    if (FHighlightColor == value) return;
    FHighlightColor = value;
    InvalidateItemFrame(FHotItem);
    if (FSunkSelected) InvalidateItemFrame(Selected());
}

void TZvVertListView::SetHighlightFontColor(TColor value)
{
    if (FHighlightFontColor == value) return;
    FHighlightFontColor = value;
    InvalidateItemFrame(FHotItem);
    if (FSunkSelected) InvalidateItemFrame(Selected());
}

void TZvVertListView::ApplyColors()
{
    const auto rgb = static_cast<std::intptr_t>(ColorToRGB(Color()));
    Perform(LVM_SETBKCOLOR, 0, rgb);
    Perform(LVM_SETTEXTBKCOLOR, 0, rgb);
}

// ---- Window and messages --------------------------------------------------

void TZvVertListView::CreateParams(TCreateParams& params)
{
    TCustomZvListViewEx::CreateParams(params);
    params.Style |= LVS_NOSCROLL | LVS_ALIGNLEFT | LVS_NOLABELWRAP;
}

void TZvVertListView::CreateWnd()
{
    TCustomZvListViewEx::CreateWnd();
    ApplyColors();
    // A window made again (a new border) may come with a size the list has
    // not arranged for.
    if (!Loading()) ArrangeItems();
}

void TZvVertListView::Loaded()
{
    TCustomZvListViewEx::Loaded();
    ArrangeItems();
}

void TZvVertListView::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case LVM_ARRANGE: LVMArrange(message); return;
    case LVM_GETORIGIN: LVMGetOrigin(message); return;
    case LVM_SCROLL: LVMScroll(message); return;
    case LVM_ENSUREVISIBLE: LVMEnsureVisible(message); return;
    case LVM_GETITEMRECT: LVMGetItemRect(message); return;
    case LVM_HITTEST: LVMHitTest(message); return;
    case LVM_INSERTITEM: LVMInsertItem(message); return;
    case LVM_DELETEITEM: LVMDeleteItem(message); return;
    case LVM_SETIMAGELIST:
    case WM_STYLECHANGED: InheritedThenArrange(message); return;
    case WM_SETREDRAW: WMSetRedraw(message); return;
    case WM_SIZE: WMSize(message); return;
    case WM_MOUSEWHEEL: WMMouseWheel(message); return;
    case WM_LBUTTONDOWN: WMLButtonDown(message); return;
    case WM_LBUTTONDBLCLK: WMButtonDblClk(message, mbLeft); return;
    case WM_LBUTTONUP: WMLButtonUp(message); return;
    case WM_RBUTTONDOWN: WMRButtonDown(message); return;
    case WM_RBUTTONUP: WMRButtonUp(message); return;
    case WM_RBUTTONDBLCLK: WMButtonDblClk(message, mbRight); return;
    case WM_CANCELMODE: WMCancelMode(message); return;
    case WM_CAPTURECHANGED: WMCaptureChanged(message); return;
    case WM_SETCURSOR: WMSetCursor(message); return;
    case CM_MOUSELEAVE: CMMouseLeave(message); return;
    case CM_FONTCHANGED: CMFontChanged(message); return;
    case CM_COLORCHANGED: CMColorChanged(message); return;
    case CN_NOTIFY: CNNotify(message); return;
    default: Inherited(message);
    }
}

void TZvVertListView::LVMArrange(TMessage& message)
{
    // The arrangement code is ignored: there is one column.
    ArrangeItems();
    message.Result = 1;
}

void TZvVertListView::LVMGetOrigin(TMessage& message)
{
    if (auto* p = reinterpret_cast<TPoint*>(message.LParam)) *p = FOrigin;
    message.Result = 1;
}

void TZvVertListView::InheritedThenArrange(TMessage& message)
{
    Inherited(message);
    ArrangeItems();
}

void TZvVertListView::CMColorChanged(TMessage& message)
{
    Inherited(message);
    if (HandleAllocated()) ApplyColors();
}

void TZvVertListView::WMSetRedraw(TMessage& message)
{
    Inherited(message);
    FRedrawLock += message.WParam ? -1 : 1;
    if (FRedrawLock != 0) return;
    ArrangeItems();
    if (FDeletedWhileLocked) {
        FDeletedWhileLocked = false;
        ShowLastItemAfterDeletion();
    }
}

void TZvVertListView::WMSize(TMessage& message)
{
    Inherited(message);
    if (Loading()) return;
    // The column depends on the width alone: a new height (a group bar
    // closes a page to no height and opens it again) only decides the
    // arrows, and a long list is not measured again for it.
    if (ClientWidth() == FArrangedWidth)
        UpdateScrollButtons();
    else
        ArrangeItems();
}

void TZvVertListView::CMFontChanged(TMessage& message)
{
    Inherited(message);
    if (!Loading()) ArrangeItems();
}

void TZvVertListView::WMMouseWheel(TMessage& message)
{
    // A notch is one slot, within the same limits as the arrow buttons.
    message.Result = 1;
    for (int notches = FWheel.Take(message); notches != 0; notches += notches > 0 ? -1 : 1) {
        if (notches > 0 ? !CanScrollUp() : !CanScrollDown()) return;
        if (notches > 0)
            ScrollUpStep();
        else
            ScrollDownStep();
    }
}

// ---- Layout ---------------------------------------------------------------

TRect TZvVertListView::ControlItemRect(int index, int code)
{
    TRect r{code, 0, 0, 0};
    TMessage request{LVM_GETITEMRECT, index, reinterpret_cast<std::intptr_t>(&r), 0};
    Inherited(request);
    return r;
}

void TZvVertListView::LVMGetItemRect(TMessage& message)
{
    auto* r = reinterpret_cast<TRect*>(message.LParam);
    const auto index = static_cast<int>(message.WParam);
    if (!r || index < 0 || index >= Items().Count()) {
        Inherited(message);
        return;
    }
    const int code = r->Left;
    if (code != LVIR_LABEL && code != LVIR_BOUNDS) {
        Inherited(message);
        return;
    }
    // The caption is trimmed to one line of text and two pixels; in icon
    // view the bounds lose the same amount at the bottom.
    TRect label = ControlItemRect(index, LVIR_LABEL);
    const int extra = label.Bottom - (label.Top + TextLineHeight() + 2);
    label.Bottom -= extra;
    if (code == LVIR_LABEL) {
        *r = label;
    } else {
        *r = ControlItemRect(index, LVIR_BOUNDS);
        if (ViewStyle() == vsIcon) r->Bottom -= extra;
    }
    message.Result = 1;
}

void TZvVertListView::ArrangeItems()
{
    // Without width nothing can be placed: the first real width arranges.
    FArrangedWidth = ClientWidth();
    if (FArrangedWidth == 0) return;
    const int width = FArrangedWidth;
    const TItemPlacement placement(*this);
    int y = FMargin;
    for (int i = 0; i < Items().Count(); ++i) {
        TListItem* item = Items()[i];
        const TRect bounds = ItemRect(item, drBounds);
        const TRect icon = ItemRect(item, drIcon);
        const TPoint position = item->Position();
        const int x = ViewStyle() == vsIcon ? position.X + ((width - icon.Width()) / 2 - icon.Left)
                                            : position.X - bounds.Left + kSmallIconLeft;
        const int offset = position.Y - bounds.Top;
        FItemTopOffset = offset;
        FItemHeight = bounds.Height() + 2 * offset;
        TPoint place{x - FOrigin.X, y + offset - FOrigin.Y};
        Perform(LVM_SETITEMPOSITION32, i, reinterpret_cast<std::intptr_t>(&place));
        y += FItemHeight + kGap;
    }
    UpdateScrollButtons();
}

bool TZvVertListView::IsItemVisible(TListItem* item, bool partial)
{
    const TRect bounds = ItemRect(item, drBounds);
    const int height = ClientHeight();
    // The first slot of a list too short for one whole slot counts as shown.
    if (bounds.Top == FMargin && height <= FItemHeight + kGap) return true;
    if (bounds.Top < FMargin || bounds.Bottom > height) return false;
    if (partial && bounds.Bottom < height) return true;
    return bounds.Bottom + FMargin < height;
}

void TZvVertListView::ScrollIntoView(TListItem* item)
{
    const TRect bounds = ItemRect(item, drBounds);
    if (item->Top() < FMargin) {
        Perform(LVM_SCROLL, 0, bounds.Top - FMargin);
        return;
    }
    // Whole steps, the fewest that bring the bottom FMargin above the
    // client bottom.
    const int below = FMargin + bounds.Bottom - ClientHeight();
    const int step = FItemHeight + kGap;
    if (step <= 0) return;
    Perform(LVM_SCROLL, 0, ((step + below - 1) / step) * step);
}

void TZvVertListView::LVMEnsureVisible(TMessage& message)
{
    message.Result = 0;
    if (ClientHeight() == 0) return;
    const auto index = static_cast<int>(message.WParam);
    if (index < 0 || index >= Items().Count()) return;
    // Positions may be stale while redraw is off.
    if (FRedrawLock > 0) ArrangeItems();
    TListItem* item = Items()[index];
    if (!IsItemVisible(item, message.LParam != 0)) ScrollIntoView(item);
    message.Result = 1;
}

void TZvVertListView::LVMScroll(TMessage& message)
{
    const auto dx = static_cast<int>(message.WParam);
    const auto dy = static_cast<int>(message.LParam);
    if (IsEditing()) Perform(LVM_EDITLABEL, -1);
    {
        const TItemPlacement placement(*this);
        for (int i = 0; i < Items().Count(); ++i) {
            const TPoint p = Items()[i]->Position();
            TPoint moved{p.X - dx, p.Y - dy};
            Perform(LVM_SETITEMPOSITION32, i, reinterpret_cast<std::intptr_t>(&moved));
        }
    }
    FOrigin.X += dx;
    FOrigin.Y += dy;
    UpdateHotItemAtCursor();
    UpdateScrollButtons();
    message.Result = 1;
}

void TZvVertListView::LVMInsertItem(TMessage& message)
{
    Inherited(message);
    if (FInternalChange == 0 && FRedrawLock == 0) ArrangeItems();
}

void TZvVertListView::ForgetItem(TListItem* item)
{
    if (item == FHotItem) {
        InvalidateItemFrame(item);
        SetHotItem(nullptr);
    }
    if (item == FLastSelected) FLastSelected = nullptr;
    if (item == FPressedItem) FPressedItem = nullptr;
    for (TListItem** watched : FWatchedItems)
        if (*watched == item) *watched = nullptr;
}

void TZvVertListView::LVMDeleteItem(TMessage& message)
{
    const auto index = static_cast<int>(message.WParam);
    if (FDestroying || index < 0 || index >= Items().Count()) {
        Inherited(message);
        return;
    }
    ForgetItem(Items()[index]);
    Inherited(message);
    if (IsBeingDestroyed()) return;
    // While redraw is off (clearing many items) the list arranges once when
    // it comes back on.
    if (FRedrawLock > 0) {
        FDeletedWhileLocked = true;
        return;
    }
    ArrangeItems();
    ShowLastItemAfterDeletion();
}

void TZvVertListView::ShowLastItemAfterDeletion()
{
    // A list scrolled past its new last item comes back to show it.
    if (Items().Count() == 0) return;
    TListItem* last = Items()[Items().Count() - 1];
    if (last->Top() < FMargin) last->MakeVisible(false);
}

// Only the first match counts, in index order; x does not matter.
int TZvVertListView::ExpandedHitTest(TPoint p)
{
    if (!ClientRect().Contains(p)) return -1;
    const auto band = [&](int i) {
        const TRect bounds = ItemRect(Items()[i], drBounds);
        // Without dragging the gaps belong to the items around them.
        if (!FDragEnabled) return TRect{0, bounds.Top - FMargin, 0, bounds.Bottom + 2 * FItemTopOffset + FMargin};
        return bounds;
    };
    // The column runs down in index order, so the first band not ending
    // above the point is the only one that can hold it.
    const int i = FirstItemWhere([&](int index) { return band(index).Bottom > p.Y; });
    if (i == Items().Count()) return -1;
    const TRect r = band(i);
    return p.Y >= r.Top && p.Y < r.Bottom ? i : -1;
}

int TZvVertListView::FirstItemWhere(const std::function<bool(int)>& holds)
{
    int low = 0, high = Items().Count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (holds(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

void TZvVertListView::LVMHitTest(TMessage& message)
{
    auto* info = reinterpret_cast<TLVHitTestInfo*>(message.LParam);
    message.Result = -1;
    if (!info) return;
    if (FSelectionType == stExpanded) {
        message.Result = ExpandedHitTest(info->Point);
        return;
    }
    const TPoint p = info->Point;
    if (ViewStyle() == vsIcon && (p.X < kCaptionInset || p.X > ClientWidth() - kCaptionInset)) return;
    Inherited(message);
    const auto hit = static_cast<int>(message.Result);
    if (hit < 0 || !(info->Flags & LVHT_ONITEMLABEL)) return;
    // The list control's caption is wider than the one shown: ask again
    // with the trimmed captions and the icons.
    message.Result = -1;
    for (int i = hit; i < Items().Count(); ++i) {
        TListItem* item = Items()[i];
        if (ItemRect(item, drLabel).Contains(p) || ItemRect(item, drIcon).Contains(p)) {
            message.Result = i;
            return;
        }
    }
}

// ---- Scrolling ------------------------------------------------------------

bool TZvVertListView::CanScrollDown()
{
    return Items().Count() > 0 && !IsItemVisible(Items()[Items().Count() - 1], false);
}

bool TZvVertListView::CanScrollUp()
{
    return Items().Count() > 0 && !IsItemVisible(Items()[0], false);
}

void TZvVertListView::ScrollDownStep()
{
    Perform(LVM_SCROLL, 0, FItemHeight + kGap);
}

void TZvVertListView::ScrollUpStep()
{
    Perform(LVM_SCROLL, 0, -std::min(FItemHeight + kGap, FOrigin.Y));
}

void TZvVertListView::UpdateScrollButtons()
{
    if (Designing()) return;
    const int width = ClientWidth(), height = ClientHeight();
    const bool room = height >= FScrollDownButton->Height() + FScrollUpButton->Height() + kGap;
    const auto place = [&](TZvScrollButton* button, bool shown, int top) {
        if (shown) button->SetBounds(width - button->Width() - kScrollButtonInset, top, button->Width(), button->Height());
        button->SetVisible(shown);
    };
    place(FScrollDownButton, room && CanScrollDown(), height - FScrollDownButton->Height() - kScrollButtonInset);
    place(FScrollUpButton, room && CanScrollUp(), kScrollButtonInset);
}

void TZvVertListView::DragScrollZones(TControl* source, int x, int y)
{
    const int height = ClientHeight();
    if (!ClientRect().Contains({x, y})) {
        FScrollTimer->SetEnabled(false);
    } else if (y <= kScrollZone) {
        if (CanScrollUp()) StartAutoScroll(source, x, FScrollUpButton, y);
    } else if (y > height - kScrollZone) {
        if (CanScrollDown()) StartAutoScroll(source, x, FScrollDownButton, y);
    } else if (y < height - kScrollZone) {
        // The middle band; its last row, kScrollZone above the bottom,
        // leaves a running scroll alone.
        FScrollTimer->SetEnabled(false);
    }
}

void TZvVertListView::StartAutoScroll(TControl* source, int x, TZvScrollButton* button, int y)
{
    const bool down = button == FScrollDownButton;
    // A running auto-scroll in the same direction keeps its first position.
    if (FScrollTimer->Enabled() && down == FAutoScrollDown) return;
    SetAutoScrollControl(source);
    FAutoScrollPos = {x, y};
    FAutoScrollDown = down;
    FScrollTimer->SetInterval(static_cast<unsigned>(button->Frequency()));
    FScrollTimer->SetEnabled(true);
}

void TZvVertListView::AutoScrollTick()
{
    // Whichever way the drag ended (an item drag of any list, or one of the
    // platform's), the scrolling ends with it.
    if (!gKeyboardWatch.List && !TDragManager::Source()) {
        FScrollTimer->SetEnabled(false);
        return;
    }
    const TDispatchGuard guard(this);
    if (FAutoScrollDown) {
        ScrollDownStep();
        FScrollTimer->SetEnabled(CanScrollDown());
    } else {
        ScrollUpStep();
        FScrollTimer->SetEnabled(CanScrollUp());
    }
    // The new positions show before the drag asks for the drop place again.
    if (HandleAllocated()) UpdateWindow(Handle());
    if (!FAutoScrollControl || IsBeingDestroyed()) return;
    const TPoint p = FAutoScrollControl->ScreenToClient(ClientToScreen(FAutoScrollPos));
    FAutoScrollControl->Perform(WM_MOUSEMOVE, 0, PointToLParam(p));
}

void TZvVertListView::Notification(TComponent* component, TOperation operation)
{
    TCustomZvListViewEx::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == FAutoScrollControl) {
        FAutoScrollControl = nullptr;
        FScrollTimer->SetEnabled(false);
    }
    if (component == FDropTarget) {
        FDropTarget = nullptr;
        FDropAccepted = false;
    }
}

// ---- Painting -------------------------------------------------------------

void TZvVertListView::CNNotify(TMessage& message)
{
    const int code = *reinterpret_cast<const int*>(message.LParam);
    if (code == NM_CUSTOMDRAW) {
        CustomDraw(message);
        return;
    }
    if (code == LVN_ITEMCHANGED) {
        const TDispatchGuard guard(this);
        ItemChanged(*reinterpret_cast<const TNMListView*>(message.LParam));
        if (IsBeingDestroyed()) return;
    }
    if (code == LVN_BEGINLABELEDIT) BeginLabelEdit(*reinterpret_cast<const TNMLVDispInfo*>(message.LParam));
    if (code == LVN_ENDLABELEDIT) EndLabelEdit();
    Inherited(message);
}

void TZvVertListView::CustomDraw(TMessage& message)
{
    const auto& draw = *reinterpret_cast<const TNMLVCustomDraw*>(message.LParam);
    switch (draw.DrawStage) {
    case CDDS_PREPAINT:
        // Only a sunk selection changes how the selected item is painted;
        // finding it walks all items, which a long list pays for.
        FPaintSelected = FSunkSelected ? Selected() : nullptr;
        message.Result = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        return;
    case CDDS_ITEMPREPAINT: {
        TListItem* item = Items()[draw.ItemSpec];
        if (!PaintedWithFrame(item)) PaintItem(item);
        message.Result = CDRF_SKIPDEFAULT;
        return;
    }
    case CDDS_POSTPAINT: {
        const bool pressed = FMouseDown && !FDragging;
        DrawItemFrame(FHotItem, pressed);
        // A pressed hot item that is the sunk selected one has its sunk
        // frame already; drawing it again would darken its caption.
        if (FSunkSelected && !(pressed && FHotItem == FPaintSelected)) DrawItemFrame(FPaintSelected, true);
        FPaintSelected = nullptr;
        Inherited(message);
        return;
    }
    default: Inherited(message);
    }
}

bool TZvVertListView::PaintedWithFrame(TListItem* item)
{
    // Such an item is painted once, over its highlight fill, after the
    // others: painting it twice would darken its caption's edges.
    return FHighlightSelection && (item == FHotItem || (FSunkSelected && item == FPaintSelected));
}

void TZvVertListView::PaintItem(TListItem* item)
{
    TCanvas& canvas = Canvas();
    TRect label = ItemRect(item, drLabel);
    const TRect icon = ItemRect(item, drIcon);
    if (TImageList* images = ViewImages(); images && item->ImageIndex() != -1)
        images->Draw(canvas, (icon.Left + icon.Right - images->Width()) / 2,
                     (icon.Top + icon.Bottom - images->Height()) / 2, item->ImageIndex(), true);
    if (ViewStyle() == vsIcon) {
        label.Left = std::max(label.Left, kCaptionInset);
    } else {
        label.Left += 3;
        label.Right += 3;
    }
    label.Right = std::min(label.Right, ClientWidth() - kCaptionInset);
    canvas.SetFont(Font());
    const bool highlighted = item == FHotItem || (item == FPaintSelected && FSunkSelected);
    if (highlighted && FSelectionType == stExpanded && FHighlightSelection) canvas.Font().SetColor(FHighlightFontColor);
    canvas.Brush().SetStyle(bsClear);
    label.Top += (label.Height() - canvas.TextHeight(item->Caption().empty() ? "W" : item->Caption())) / 2;
    DrawText(canvas.Handle(), item->Caption(), label, DT_END_ELLIPSIS);
}

TRect TZvVertListView::ItemFrameRect(TListItem* item)
{
    const bool small = ViewStyle() == vsSmallIcon;
    const bool expanded = FSelectionType == stExpanded;
    TRect r;
    if (small) {
        r = ItemRect(item, drIcon);
    } else if (expanded) {
        r = ItemRect(item, drBounds);
    } else {
        const TImageList* images = ViewImages();
        r = ShrinkToImage(ItemRect(item, drIcon), images ? TSize{images->Width(), images->Height()} : TSize{0, 0});
    }
    if (expanded && FDragEnabled && small) {
        r.Top -= 2;
        r.Bottom += 2;
    }
    if (!expanded && small) r = {r.Left - 2, r.Top - 2, r.Right + 1, r.Bottom + 1};
    if (expanded) {
        if (!FDragEnabled) {
            // The gaps around the row, as the hit test gives them.
            r.Top -= FMargin;
            r.Bottom += 2 * FItemTopOffset + 4;
        }
        r.Left = 0;
        r.Right = ClientWidth() - 1;
    }
    return r;
}

void TZvVertListView::DrawItemFrame(TListItem* item, bool pressed)
{
    if (!item) return;
    const TColor light = FHighlightSelection ? clWhite : clSilver;
    if (pressed)
        DrawFrame(item, clBlack, light);
    else if (!(item == FPaintSelected && FSunkSelected))
        DrawFrame(item, light, clBlack);
}

void TZvVertListView::DrawFrame(TListItem* item, TColor topLeft, TColor bottomRight)
{
    TCanvas& canvas = Canvas();
    TRect r = ItemFrameRect(item);
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(topLeft);
    canvas.MoveTo(r.Left, r.Bottom);
    canvas.LineTo(r.Left, r.Top);
    canvas.LineTo(r.Right, r.Top);
    canvas.Pen().SetColor(bottomRight);
    canvas.LineTo(r.Right, r.Bottom);
    canvas.LineTo(r.Left - 1, r.Bottom);
    if (!FHighlightSelection) return;
    r.Left += 1;
    r.Top += 1;
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(FHighlightColor);
    canvas.FillRect(r);
    PaintItem(item);
}

void TZvVertListView::InvalidateItemFrame(TListItem* item)
{
    if (!item || !HandleAllocated()) return;
    // The frame's right and bottom lines are part of it, and the caption,
    // which may lie outside a small-icon frame, takes the highlight colour
    // with it; small-icon captions are drawn 3 pixels right of their place.
    const TRect frame = ItemFrameRect(item);
    const TRect bounds = ItemRect(item, drBounds);
    const TRect r = UnionBounds({frame.Left, frame.Top, frame.Right + 1, frame.Bottom + 1},
                                {bounds.Left, bounds.Top, bounds.Right + 3, bounds.Bottom});
    InvalidateRect(Handle(), &r, false);
}

void TZvVertListView::InvalidateItem(TListItem* item, bool force)
{
    if (item && FSunkSelected && !force && item == Selected()) return;
    InvalidateItemFrame(item);
}

void TZvVertListView::InvalidateFrames()
{
    if (!(FHotItem && FSunkSelected && FHotItem == Selected())) InvalidateItemFrame(FHotItem);
    if (FSunkSelected) InvalidateItemFrame(Selected());
}

// ---- Hot tracking ---------------------------------------------------------

void TZvVertListView::SetHotItem(TListItem* item)
{
    if (item == FHotItem) return;
    if (FHotItem) InvalidateItem(FHotItem, false);
    FHotItem = item;
    FHotTimer->SetEnabled(item != nullptr);
    InvalidateItemFrame(item);
}

void TZvVertListView::UpdateHotItem(int x, int y)
{
    if (Designing() || FMenuShowing) return;
    const auto onButton = [&](TZvScrollButton* button) {
        return button->Visible() && button->BoundsRect().Contains({x, y});
    };
    TListItem* item = onButton(FScrollUpButton) || onButton(FScrollDownButton) ? nullptr : GetItemAt(x, y);
    if (item == FHotItem) return;
    InvalidateItem(FHotItem, false);
    SetHotItem(item);
}

void TZvVertListView::UpdateHotItemAtCursor()
{
    if (!HandleAllocated()) return;
    const TPoint p = ScreenToClient(GetCursorPos());
    UpdateHotItem(p.X, p.Y);
}

void TZvVertListView::HotTimerTick()
{
    if (!HandleAllocated()) return;
    const TPoint p = ScreenToClient(GetCursorPos());
    if (!ClientRect().Contains(p) && !GetCapture() && !FMenuShowing) SetHotItem(nullptr);
}

void TZvVertListView::CMMouseLeave(TMessage& message)
{
    Inherited(message);
    // Only leaving the list itself counts, not leaving one of its buttons.
    if (message.LParam != 0 && message.LParam != reinterpret_cast<std::intptr_t>(this)) return;
    if (FMenuShowing) return;
    InvalidateItem(FHotItem, false);
    SetHotItem(nullptr);
}

void TZvVertListView::WMCancelMode(TMessage& message)
{
    const TDispatchGuard guard(this);
    // Cancelled first: the platform's handling releases a held button,
    // which would drop the dragged item instead.
    CancelItemDrag();
    if (IsBeingDestroyed()) return;
    Inherited(message);
    EndPress();
    InvalidateItem(FHotItem, false);
    SetHotItem(nullptr);
}

void TZvVertListView::WMCaptureChanged(TMessage& message)
{
    const TDispatchGuard guard(this);
    Inherited(message);
    // The mouse went elsewhere before the release reached the list (the
    // program lost the focus, another window took the mouse): a drag is
    // cancelled and a press ends without a click. A release clears both
    // before it lets go.
    if (FDragging) CancelItemDrag();
    if (IsBeingDestroyed()) return;
    EndPress();
}

void TZvVertListView::WMSetCursor(TMessage& message)
{
    if (!FDragging) {
        Inherited(message);
        return;
    }
    // The drag's cursor stays while the list holds the mouse.
    ::SetCursor(Screen().Cursors(DragFeedbackCursor()));
    message.Result = 1;
}

void TZvVertListView::EndPress()
{
    if (!FMouseDown && !FPressedItem) return;
    FMouseDown = false;
    InvalidateItemFrame(FPressedItem);
    InvalidateItemFrame(FHotItem);
    FPressedItem = nullptr;
}

// ---- Selection ------------------------------------------------------------

void TZvVertListView::SelectItem(TListItem* item)
{
    if (!item || item == Selected()) return;
    const TDispatchGuard guard(this);
    const TItemWatch watch(this, item);
    item->SetSelected(true);
    if (!IsBeingDestroyed() && watch.Item()) item->SetFocused(true);
}

void TZvVertListView::ItemChanged(const TNMListView& change)
{
    if (change.Item < 0 || change.Item >= Items().Count()) return;
    TListItem* item = Items()[change.Item];
    const bool was = change.OldState & LVIS_SELECTED, is = change.NewState & LVIS_SELECTED;
    if (was && !is) {
        if (FSunkSelected) InvalidateItem(item, true);
        FLastSelected = Selected();
    }
    // A caption or image change of the selected item reports its selected
    // state too; only state changes select.
    if (!is || !(change.Changed & LVIF_STATE)) return;
    if (FInternalChange == 0) {
        // Only a real gain clicks: the focus moving off a selected item, or
        // its caption changing, is no click.
        if (!was && item != FLastSelected) {
            const TItemWatch watch(this, item);
            ButtonClick(item);
            if (IsBeingDestroyed() || !watch.Item()) return;
        }
        if (FSunkSelected) InvalidateItemFrame(item);
        InvalidateItemFrame(FHotItem);
        item->MakeVisible(false);
    }
    ItemSelected();
}

// ---- Clicks ---------------------------------------------------------------

void TZvVertListView::ButtonClick(TListItem* item)
{
    auto* listItem = dynamic_cast<TZvVertListItem*>(item);
    if (!listItem) throw EInvalidCast();
    const TDispatchGuard guard(this);
    // A handler may delete the item; the later events are then not told of
    // an item that is gone.
    const TItemWatch watch(this, item);
    ExecuteItem(listItem);
    if (IsBeingDestroyed() || !watch.Item()) return;
    if (listItem->OnItemClick) listItem->OnItemClick(this);
    if (IsBeingDestroyed() || !watch.Item()) return;
    if (OnButtonClick) OnButtonClick(this, item);
}

bool TZvVertListView::ExecuteItem(TZvVertListItem* item)
{
    bool processed = false;
    const TItemWatch watch(this, item);
    if (OnExecuteItem) OnExecuteItem(this, item, processed);
    // An item the handler deleted has nothing left to open.
    if (!processed && watch.Item() && !item->Command().empty())
        ShellExecute(nullptr, "open", item->Command(), item->Parameters(), "", SW_SHOWNORMAL);
    return processed;
}

TPopupMenu* TZvVertListView::GetItemPopupMenu(TListItem* item)
{
    TPopupMenu* menu = PopupMenu();
    if (OnPopupMenu) OnPopupMenu(this, item, menu);
    return menu;
}

TPopupMenu* TZvVertListView::GetPopupMenu()
{
    return GetItemPopupMenu(FHotItem);
}

// ---- Mouse and keys -------------------------------------------------------

void TZvVertListView::WMLButtonDown(TMessage& message)
{
    const TDispatchGuard guard(this);
    const TPoint p = PointFromLParam(message.LParam);
    if (CanFocus() && !Focused()) SetFocus();
    // Taking the focus may run a handler that waits in a modal loop (a
    // message box); when the button went up meanwhile, the press is over.
    if (IsBeingDestroyed() || GetAsyncKeyState(VK_LBUTTON) >= 0) return;
    FDragCancelled = false;
    FPressedItem = GetItemAt(p.X, p.Y);
    UpdateHotItemAtCursor();
    SetHotItem(FPressedItem);
    FMouseDown = true;
    if (FPressedItem) {
        FDownPos = p;
        InvalidateItemFrame(FPressedItem);
    }
    // The press itself (capture, OnMouseDown) is the control's usual one;
    // the list control's own selection is left out (MouseDown below).
    Inherited(message);
}

void TZvVertListView::WMLButtonUp(TMessage& message)
{
    const TDispatchGuard guard(this);
    FMouseDown = false;
    if (FDragging) {
        const TPoint p = PointFromLParam(message.LParam);
        try {
            EndItemDrag(KeysToShiftState(static_cast<unsigned>(message.WParam)), p.X, p.Y);
        } catch (...) {
            // A failing drop still lets go of the mouse.
            if (!IsBeingDestroyed()) SetMouseCapture(false);
            throw;
        }
        if (IsBeingDestroyed()) return;
    } else if (FDragCancelled) {
        // The release after a cancelled drag is neither a click nor a
        // release the program hears of.
        FPressedItem = nullptr;
        SetMouseCapture(false);
        return;
    } else if (FPressedItem) {
        const TItemWatch watch(this, FPressedItem);
        FPressedItem = nullptr;
        // The mouse is let go before the click's handlers run, so a failing
        // one leaves nothing held.
        SetMouseCapture(false);
        {
            // The click below reports the selection once.
            const TCountScope internal(FInternalChange);
            SelectItem(watch.Item());
        }
        if (IsBeingDestroyed()) return;
        if (watch.Item()) ButtonClick(watch.Item());
        if (IsBeingDestroyed()) return;
        if (watch.Item()) watch.Item()->MakeVisible(false);
    }
    InvalidateItemFrame(FHotItem);
    if (!FDragCancelled) Inherited(message);
}

void TZvVertListView::WMRButtonDown(TMessage& message)
{
    const TDispatchGuard guard(this);
    CancelItemDrag();
    if (IsBeingDestroyed()) return;
    EndPress();
    UpdateHotItemAtCursor();
    Inherited(message);
}

// The release shows the context menu and runs the command chosen from it
// before it returns.
void TZvVertListView::WMRButtonUp(TMessage& message)
{
    const TDispatchGuard guard(this);
    {
        const TFlagScope menu(FMenuShowing);
        Inherited(message);
    }
    if (!IsBeingDestroyed()) UpdateHotItemAtCursor();
}

void TZvVertListView::WMButtonDblClk(TMessage& message, TMouseButton button)
{
    const TDispatchGuard guard(this);
    // The second press of a double click is first a press like any other
    // (for the left button it clicks the item again at its release), then
    // OnDblClick, then OnMouseDown once more with ssDouble.
    TMessage press = message;
    press.Msg = button == mbLeft ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
    Dispatch(press);
    // A left press that is already over (its focus change waited in a
    // modal loop until the button was up) has no double click either.
    if (IsBeingDestroyed() || (button == mbLeft && !FMouseDown)) return;
    if (ControlStyle().Contains(csClickEvents)) DblClick();
    if (IsBeingDestroyed() || ControlStyle().Contains(csNoStdEvents)) return;
    const TPoint p = PointFromLParam(message.LParam);
    MouseDown(button, KeysToShiftState(static_cast<unsigned>(message.WParam)) | TShiftState{ssDouble}, p.X, p.Y);
}

void TZvVertListView::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // The list control's selection on a press is replaced by the click on
    // the release; only the press events remain.
    TCustomControl::MouseDown(button, shift, x, y);
}

void TZvVertListView::MouseMove(TShiftState shift, int x, int y)
{
    const TDispatchGuard guard(this);
    TCustomZvListViewEx::MouseMove(shift, x, y);
    if (IsBeingDestroyed()) return;
    // Past the threshold a press drags, also without DragEnabled: then the
    // drag only keeps the release from clicking.
    if (FMouseDown && !FDragging && FPressedItem &&
        (std::abs(x - FDownPos.X) > kDragThreshold || std::abs(y - FDownPos.Y) > kDragThreshold))
        StartItemDrag(shift);
    if (FDragging && FDragEnabled) {
        try {
            DragItemMove(shift, x, y);
        } catch (const Exception&) {
            // A target that fails while it is asked ends the drag.
            if (!IsBeingDestroyed()) CancelItemDrag();
            return;
        }
        if (IsBeingDestroyed()) return;
    }
    UpdateHotItem(x, y);
}

void TZvVertListView::KeyDown(std::uint16_t& key, TShiftState shift)
{
    // A column of buttons: the arrows move nothing unless the selection is
    // shown.
    if (IsScrollKey(key) && !IsEditing() && !FSunkSelected) {
        key = 0;
        return;
    }
    TCustomZvListViewEx::KeyDown(key, shift);
}

// ---- Item drag: the source ------------------------------------------------

void TZvVertListView::StartItemDrag(TShiftState shift)
{
    FDragging = true;
    // Held over a group's button, the drag opens that group and hides the
    // page this list is on; it goes on into the list shown in its place.
    SetDragCapture(Handle());
    FDragCopy = shift.Contains(ssCtrl);
    SetDragCursor(FDragCopy ? crOutDragCopy : crOutDragMove);
    FSavedCursor = ::GetCursor();
    // The release ends the drag; it is no click.
    TControlState state = ControlState();
    state.Exclude(csClicked);
    SetControlState(state);
    // The pressed item no longer looks pressed.
    InvalidateItemFrame(FHotItem);
    WatchKeyboard();
}

void TZvVertListView::DragItemMove(TShiftState, int x, int y)
{
    // The previous target is asked first with the new point, so that a list
    // the cursor has just left takes its marker away.
    FDropAccepted = QueryDropTarget(FDropTarget, x, y);
    if (IsBeingDestroyed()) return;
    SetDropTarget(FindControl(WindowFromPoint(ClientToScreen({x, y}))));
    if (FDropTarget) FDropAccepted = QueryDropTarget(FDropTarget, x, y);
    if (IsBeingDestroyed()) return;
    ShowCursor(DragFeedbackCursor());
}

bool TZvVertListView::QueryDropTarget(TWinControl* control, int x, int y)
{
    if (!control) return false;
    const TPoint p = control->ScreenToClient(ClientToScreen({x, y}));
    bool accept = true;
    control->DragOver(this, p.X, p.Y, dsDragMove, accept);
    return accept;
}

void TZvVertListView::SetDropTarget(TWinControl* target)
{
    // One link serves both fields when they hold the same control.
    if (target != FDropTarget) ReplaceReference(*this, FDropTarget, target, FAutoScrollControl);
}

void TZvVertListView::ShowCursor(TCursor cursor)
{
    HCURSOR picture = Screen().Cursors(cursor);
    if (::GetCursor() != picture) ::SetCursor(picture);
}

void TZvVertListView::UpdateDragMode(bool copy)
{
    FDragCopy = copy;
    SetDragCursor(FDragCopy ? crOutDragCopy : crOutDragMove);
    if (FDropAccepted) ShowCursor(DragCursor());
}

void TZvVertListView::EndItemDrag(TShiftState, int x, int y)
{
    const TDispatchGuard guard(this);
    if (gKeyboardWatch.List == this) StopWatchingKeyboard();
    FDragging = false;
    TWinControl* target = FDropTarget;
    auto* targetList = dynamic_cast<TZvVertListView*>(target);
    // The target stays until the drop is over, also when a handler frees it.
    std::optional<TDispatchGuard> targetGuard;
    if (target) targetGuard.emplace(target);
    const auto targetGone = [&] { return !target || target->IsBeingDestroyed(); };
    // However the drop ends, the target and the cursor are let go. A target
    // that took the item forgot its place when the drop came.
    bool dropped = false;
    const auto finish = [&] {
        if (IsBeingDestroyed()) return;
        if (targetList && !targetGone() && !dropped) targetList->ForgetDragPlace();
        SetDropTarget(nullptr);
        FDropAccepted = false;
        FDropPlace = -1;
        if (FSavedCursor) ::SetCursor(FSavedCursor);
    };
    try {
        if (FDragEnabled) {
            if (FDropAccepted && target) {
                const TPoint p = target->ScreenToClient(ClientToScreen({x, y}));
                // The place and the item are taken before the drop: its
                // handlers may run a modal loop, which ends the press.
                FDropPlace = targetList ? targetList->FDragPlaceIndex : -1;
                const TItemWatch dragged(this, FPressedItem);
                dropped = true;
                target->DragDrop(this, p.X, p.Y);
                if (IsBeingDestroyed()) return;
                FPressedItem = dragged.Item();
                DoEndDrag(targetGone() ? nullptr : target, x, y);
            } else {
                DoEndDrag(nullptr, x, y);
            }
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TZvVertListView::CancelItemDrag()
{
    if (gKeyboardWatch.List == this) StopWatchingKeyboard();
    if (!FDragging) return;
    FPressedItem = nullptr;
    FDropAccepted = false;
    if (auto* targetList = dynamic_cast<TZvVertListView*>(FDropTarget)) targetList->FDragCancelled = true;
    if (IsBeingDestroyed() || !HandleAllocated()) {
        // A list on its way out ends the drag without telling anyone; the
        // target only loses its marker.
        FDragging = false;
        if (auto* targetList = dynamic_cast<TZvVertListView*>(FDropTarget)) targetList->ForgetDragPlace();
        SetDropTarget(nullptr);
        return;
    }
    // Ended as a release at (0, 0) that nothing accepts: OnEndDrag without
    // a target, the marker gone, the cursor back.
    const TDispatchGuard guard(this);
    Perform(WM_LBUTTONUP, 0, 0);
    // The user's own release, still to come, is ignored.
    FDragCancelled = true;
}

void TZvVertListView::DoEndDrag(TObject* target, int x, int y)
{
    const TDispatchGuard guard(this);
    TCustomZvListViewEx::DoEndDrag(target, x, y);
    if (IsBeingDestroyed()) return;
    FScrollTimer->SetEnabled(false);
    auto* targetList = dynamic_cast<TZvVertListView*>(target);
    if (!targetList || !FPressedItem) return;
    // Handlers the insertion runs (OnInsert) may delete either item or free
    // the target list: both items are watched and the target kept.
    const TItemWatch dragged(this, FPressedItem);
    const TDispatchGuard targetGuard(targetList);
    TListItems& items = targetList->Items();
    items.BeginUpdate();
    std::optional<TItemWatch> copy;
    try {
        {
            const TCountScope internal(targetList->FInternalChange);
            copy.emplace(targetList, items.Insert(std::clamp(FDropPlace, 0, items.Count())));
        }
        if (copy->Item() && dragged.Item()) CopyItem(copy->Item(), dragged.Item());
        if (!FDragCopy && dragged.Item()) {
            SetHotItem(nullptr);
            FPressedItem = nullptr;
            dragged.Item()->Delete();
        }
    } catch (...) {
        items.EndUpdate();
        throw;
    }
    items.EndUpdate();
    if (targetList->IsBeingDestroyed()) return;
    targetList->ArrangeItems();
    if (copy->Item()) copy->Item()->MakeVisible(false);
    if (!FDragCopy && !IsBeingDestroyed()) ArrangeItems();
}

void TZvVertListView::CopyItem(TListItem* to, TListItem* from)
{
    // What the item shows and holds; what clicking it runs stays behind.
    to->SetCaption(from->Caption());
    to->SetData(from->Data());
    to->SetImageIndex(from->ImageIndex());
    to->SetOverlayIndex(from->OverlayIndex());
    to->SetStateIndex(from->StateIndex());
    to->SetSubItems(from->SubItems());
}

// The watch sees every key of the program while a drag runs: Ctrl switches
// between moving and copying, Escape cancels and goes no further.
bool TZvVertListView::KeyboardWatch(std::uint16_t key, bool down)
{
    TZvVertListView* list = gKeyboardWatch.List;
    if (list && list->FDragging) {
        if (key == VK_CONTROL) list->UpdateDragMode(down);
        if (key == VK_ESCAPE) list->CancelItemDrag();
    }
    return gKeyboardWatch.List == nullptr;
}

void TZvVertListView::WatchKeyboard()
{
    StopWatchingKeyboard();
    gKeyboardWatch.List = this;
    gKeyboardWatch.Hook = SetKeyboardHook(&TZvVertListView::KeyboardWatch);
}

void TZvVertListView::StopWatchingKeyboard()
{
    if (gKeyboardWatch.Hook) UnhookWindowsHookEx(gKeyboardWatch.Hook);
    gKeyboardWatch = {};
}

// ---- Item drag: the target ------------------------------------------------

void TZvVertListView::DragOver(TObject* source, int x, int y, TDragState state, bool& accept)
{
    const TDispatchGuard guard(this);
    accept = true;
    if (OnDragOver) TCustomZvListViewEx::DragOver(source, x, y, state, accept);
    if (IsBeingDestroyed()) return;
    if (!accept) {
        DrawDragPlace(true);
        return;
    }
    if (state == dsDragLeave) {
        accept = FDragPlaceIndex >= 0;
        ForgetDragPlace();
        return;
    }
    if (dynamic_cast<TZvVertListView*>(source)) {
        // The hot item follows the cursor across a target list.
        if (!FDragging) UpdateHotItem(x, y);
        if (!FDragEnabled) accept = false;
    } else {
        // Other drags are taken only where a handler says so.
        TCustomZvListViewEx::DragOver(source, x, y, state, accept);
        if (IsBeingDestroyed()) return;
    }
    if (!accept) {
        DrawDragPlace(true);
        return;
    }
    DragScrollZones(dynamic_cast<TControl*>(source), x, y);
    if (!ClientRect().Contains({x, y})) accept = false;
    const int place = DropIndexAt(x, y);
    FLastDropIndex = place;
    accept = accept && place >= 0;
    if (place == FDragPlaceIndex) return;
    DrawDragPlace(true);
    FDragPlaceIndex = place;
    if (place != -1) DrawDragPlace(false);
}

void TZvVertListView::DragDrop(TObject* source, int x, int y)
{
    const TDispatchGuard guard(this);
    // The marker goes with the drop, whoever runs the drag; an icon list
    // source has read the place already.
    DrawDragPlace(true);
    FDragPlaceIndex = -1;
    FScrollTimer->SetEnabled(false);
    TCustomZvListViewEx::DragDrop(source, x, y);
    if (IsBeingDestroyed()) return;
    FLastDropIndex = -1;
}

int TZvVertListView::DropIndexAt(int x, int y)
{
    if (!ClientRect().Contains({x, y})) return -1;
    const int count = Items().Count();
    if (count == 0) return 0;
    // The gap above the first item whose top lies below the point, unless
    // the point lies on the item before it.
    const int below = FirstItemWhere([&](int index) { return ItemRect(Items()[index], drBounds).Top > y; });
    if (below > 0 && y < ItemRect(Items()[below - 1], drBounds).Bottom) return -1;
    if (below < count) return below;
    return IsItemVisible(Items()[count - 1], false) ? count : -1;
}

int TZvVertListView::FileDropIndexAt(int x, int y)
{
    const int place = DropIndexAt(x, y);
    if (place >= 0 || !ClientRect().Contains({x, y})) return place;
    const int count = Items().Count();
    const int below = FirstItemWhere([&](int index) { return ItemRect(Items()[index], drBounds).Top > y; });
    // Under a last item that is not fully shown: after it.
    const TRect on = ItemRect(Items()[below - 1], drBounds);
    if (below == count && y >= on.Bottom) return count;
    return y < (on.Top + on.Bottom) / 2 ? below - 1 : below;
}

// ---- Files dropped from the desktop ---------------------------------------

int TZvVertListView::FileKindImageIndex(TFileKind kind) const
{
    if (kind >= kFileKindCount) throw Exception("There is no file kind " + std::to_string(kind));
    return FFileKindImages[kind];
}

void TZvVertListView::SetFileKindImageIndex(TFileKind kind, int index)
{
    if (kind >= kFileKindCount) throw Exception("There is no file kind " + std::to_string(kind));
    if (index < -1) throw Exception("An image index of " + std::to_string(index) + " is none: -1 shows no image");
    FFileKindImages[kind] = index;
}

void TZvVertListView::DropFiles(const std::vector<std::string>& files, int x, int y)
{
    const TDispatchGuard guard(this);
    TImageList* images = ViewImages();
    const int imageCount = images ? images->Count() : 0;
    std::vector<TShortcutItem> shortcuts;
    std::string refused;
    for (const std::string& file : files) {
        try {
            const TFileShortcut shortcut = FileShortcut(file);
            const int image = FFileKindImages[shortcut.Kind];
            shortcuts.push_back({shortcut.Caption, image < imageCount ? image : 0, shortcut.Command, ""});
        } catch (const Exception& error) {
            refused += (refused.empty() ? "" : "\n") + std::string(error.what());
        }
    }
    const int place = FileDropIndexAt(x, y);
    if (place >= 0) {
        if (TListItem* last = InsertShortcuts(shortcuts, place)) last->MakeVisible(false);
    }
    if (IsBeingDestroyed()) return;
    TCustomZvListViewEx::DropFiles(files, x, y);
    if (!refused.empty()) throw Exception(refused);
}

TListItem* TZvVertListView::InsertShortcuts(const std::vector<TShortcutItem>& shortcuts, int place)
{
    if (shortcuts.empty()) return nullptr;
    const TDispatchGuard guard(this);
    TListItems& items = Items();
    std::optional<TItemWatch> added;
    items.BeginUpdate();
    try {
        for (const TShortcutItem& shortcut : shortcuts) {
            {
                const TCountScope internal(FInternalChange);
                added.emplace(this, items.Insert(std::clamp(place++, 0, items.Count())));
            }
            TListItem* item = added->Item();
            if (IsBeingDestroyed() || !item) break;
            // The plain fields first: they run no handlers.
            if (auto* listItem = dynamic_cast<TZvVertListItem*>(item)) {
                listItem->SetCommand(shortcut.Command);
                listItem->SetParameters(shortcut.Parameters);
            }
            item->SetImageIndex(shortcut.ImageIndex);
            if (IsBeingDestroyed() || !added->Item()) break;
            item->SetCaption(shortcut.Caption);
            if (IsBeingDestroyed()) break;
        }
    } catch (...) {
        items.EndUpdate();
        throw;
    }
    items.EndUpdate();
    if (IsBeingDestroyed()) return nullptr;
    ArrangeItems();
    return added ? added->Item() : nullptr;
}

void TZvVertListView::PaintAfterItems()
{
    if (FDragPlaceIndex >= 0) DrawDragPlace(false);
}

int TZvVertListView::DragPlaceY()
{
    int y = FDragPlaceIndex * (FItemHeight + kGap) - FOrigin.Y;
    // For a place after an item, the middle of the gap below its bounds.
    if (FDragPlaceIndex != 0 && y > 0) y -= FItemTopOffset;
    return std::min(y, ClientHeight() - 2);
}

int TZvVertListView::DragPlaceSpan() const
{
    const int span = FMargin - (ViewStyle() == vsSmallIcon && FSelectionType == stExpanded ? 4 : 0);
    return std::min(span, 4);
}

void TZvVertListView::DrawDragPlace(bool erase)
{
    const int place = FDragPlaceIndex;
    if (place == -1) return;
    TWindowDrawingScope drawing(*this);
    if (!drawing.CanDraw()) return;
    const int count = Items().Count();
    const bool atTop = count == 0 || place == 0;
    const bool atBottom = count > 0 && place == count;
    const int y = DragPlaceY();
    const int span = DragPlaceSpan();
    const int right = ClientWidth() - 2;
    TCanvas& canvas = Canvas();
    if (erase) {
        PaintBackground({2, y - span, right, y + span});
        // Frames reaching into the gap come back with the next paint.
        for (TListItem* item : {FSunkSelected ? Selected() : nullptr, FHotItem})
            if (item && (item->Index() == place || item->Index() == place - 1)) InvalidateItemFrame(item);
        return;
    }
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(FDragPlaceColor);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(FDragPlaceColor);
    // Triangles at both ends; at the top place they point only down from
    // the line, after the last item only up.
    const auto arrow = [&](int x, int tipX) {
        const TPoint points[] = {{x, atTop ? y : y - span}, {x, atBottom ? y : y + span}, {tipX, y}};
        canvas.Polygon(points);
    };
    arrow(2, 2 + kArrowLength);
    arrow(right, right - kArrowLength);
    canvas.MoveTo(2, y);
    canvas.LineTo(right, y);
}

void TZvVertListView::ForgetDragPlace()
{
    DrawDragPlace(true);
    FDragPlaceIndex = -1;
    FLastDropIndex = -1;
    FScrollTimer->SetEnabled(false);
    SetAutoScrollControl(nullptr);
}

void TZvVertListView::SetAutoScrollControl(TControl* control)
{
    if (control != FAutoScrollControl) ReplaceReference(*this, FAutoScrollControl, control, FDropTarget);
}

// ---- Caption editing ------------------------------------------------------

void TZvVertListView::BeginLabelEdit(const TNMLVDispInfo& edit)
{
    FEditSized = false;
    FEditHandle = reinterpret_cast<HWND>(Perform(LVM_GETEDITCONTROL));
    if (edit.Item < 0 || edit.Item >= Items().Count()) return;
    FEditItem = Items()[edit.Item];
    const TRect label = ItemRect(FEditItem, drLabel);
    FEditPos = {label.Left + (ViewStyle() == vsSmallIcon ? 3 : 0), label.Top};
    ++FInternalChange;
    if (FEditHandle) {
        FEditOldWndProc = SetWindowProc(FEditHandle, [this](TMessage& message) { EditWndProc(message); });
    }
}

void TZvVertListView::EndLabelEdit()
{
    if (!FEditItem && !FEditHandle) return;
    FEditItem = nullptr;
    if (FEditHandle && IsWindow(FEditHandle)) SetWindowProc(FEditHandle, FEditOldWndProc);
    FEditHandle = nullptr;
    FEditOldWndProc = nullptr;
    --FInternalChange;
}

void TZvVertListView::EditWndProc(TMessage& message)
{
    const TWindowProc previous = FEditOldWndProc;
    if (message.Msg == WM_WINDOWPOSCHANGING) {
        auto& pos = *reinterpret_cast<TWindowPos*>(message.LParam);
        const int width = ClientWidth();
        if (ViewStyle() == vsSmallIcon) {
            pos.X = FEditPos.X;
            pos.CX = width - kCaptionInset - FEditPos.X;
            pos.Y = FEditPos.Y;
            pos.CY = TextLineHeight() + 4;
        } else {
            pos.X = width >= 2 * kCaptionInset ? kCaptionInset : 0;
            pos.CX = width >= 2 * kCaptionInset ? width - 2 * kCaptionInset : width;
            pos.Y = FEditPos.Y - 2;
            if (FEditSized) {
                const auto lines = static_cast<int>(SendMessage(FEditHandle, EM_GETLINECOUNT));
                pos.CY = std::min(TextLineHeight() * lines + 4, ClientHeight() - pos.Y);
            }
        }
        pos.Flags &= ~(SWP_NOMOVE | SWP_NOSIZE);
        CallWindowProc(previous, message);
        return;
    }
    CallWindowProc(previous, message);
    if (message.Msg == EM_SETSEL && FEditHandle) {
        // The editor has its text: now it may take its full size.
        FEditSized = true;
        SetWindowPos(FEditHandle, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

TZvVertListView* FindVertListView(TControl* control)
{
    auto* parent = dynamic_cast<TWinControl*>(control);
    if (!parent) return nullptr;
    for (int i = 0; i < parent->ControlCount(); ++i)
        if (auto* list = dynamic_cast<TZvVertListView*>(parent->Controls(i))) return list;
    return nullptr;
}
