/*
 * Implements a list view that draws itself while keeping the message interface of the system list
 * view. Item, scroll, hit-test, edit and image-list requests arrive as LVM_ messages through
 * Dispatch, and changes go out as LVN_ notifications, which CNNotify turns into OnChanging,
 * OnChange, OnInsert, OnEditing and the other events. LayoutFor turns the window style, the font
 * and the image sizes into a grid of cells; items sit in it by index unless SetPosition placed
 * them, and ForItemsIn finds the items that meet an area for painting and hit testing. FOrigin is
 * the scroll offset within the content, kept in step with two child scroll bars by
 * UpdateScrollBars and LVMScroll. Caption editing runs through LVMEditLabel and FinishEdit around
 * a TListViewEditor child; because any notification may delete items or the list, the code checks
 * Holds and IsBeingDestroyed again after each one.
 */
#include "platform/controls/ListView.h"

#include "platform/base/Exception.h"
#include "platform/base/FlagScope.h"
#include "platform/controls/InplaceEditor.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/ScrollGeometry.h"
#include "platform/core/Input.h"
#include "platform/core/Timers.h"
#include "platform/graphics/Edge.h"
#include "platform/graphics/Text.h"

#include <algorithm>
#include <utility>

namespace {

// Cell widths for the icon and small-icon views; an icon cell grows wider when the large icon plus
// 8 pixels exceeds 75.
constexpr int kIconCellWidth = 75;
constexpr int kSmallIconCellWidth = 120;
constexpr int kDefaultLargeIcon = 32;
constexpr int kDefaultSmallIcon = 16;
constexpr int kIconTopMargin = 2;
constexpr int kLabelGap = 2;
constexpr int kLabelPadding = 2;      // on each side of a caption inside its label
constexpr int kColumnTextIndent = 6;  // report columns
constexpr int kMinEditorWidth = 60;
// Timer id and delay for the slow second click that starts an edit; the delay leaves room for a
// double click, whose second press stops the timer.
constexpr unsigned kEditTimer = 1;
constexpr unsigned kEditDelay = 500;
// Lines scrolled per wheel notch in the views that scroll by rows.
constexpr int kLinesPerNotch = 3;

// Picks a single change type for the events; a change carrying both text and image bits is
// reported as text.
TItemChange ItemChangeOf(unsigned changed)
{
    if (changed & LVIF_TEXT) return ctText;
    if (changed & LVIF_IMAGE) return ctImage;
    return ctState;
}

// Maps view styles to LVS_ type bits and back; anything unknown becomes the icon view.
unsigned TypeOf(TViewStyle style)
{
    switch (style) {
    case vsSmallIcon: return LVS_SMALLICON;
    case vsList: return LVS_LIST;
    case vsReport: return LVS_REPORT;
    default: return LVS_ICON;
    }
}

TViewStyle ViewStyleOf(unsigned type)
{
    // Masked so that other style bits on the window do not affect the view type.
    switch (type & LVS_TYPEMASK) {
    case LVS_SMALLICON: return vsSmallIcon;
    case LVS_LIST: return vsList;
    case LVS_REPORT: return vsReport;
    default: return vsIcon;
    }
}

}  // namespace

// The in-place caption editor over an item's label: losing the focus
// commits, like Enter.
class TListViewEditor : public TInplaceEditor {
public:
    explicit TListViewEditor(TCustomListView* list) : TInplaceEditor(list, TEndKeyStage::KeyDown), FList(list)
    {
        SetCtl3D(false);
        SetParentCtl3D(false);
    }

protected:
    void EndByKey(bool commit) override
    {
        // The list may already have moved on to another editor, or finished this one; only the
        // current editor ends the edit, so a stale editor's key cannot end a newer edit.
        if (FList->FEditor == this) FList->FinishEdit(commit);
    }

    void FocusLost() override
    {
        if (FList->FEditor == this) FList->FinishEdit(true);
    }

private:
    TCustomListView* FList;
};

// Label wrapping is a window style bit (LVS_NOLABELWRAP), so a change rewrites the list's style.
void TIconOptions::SetWrapText(bool value)
{
    if (FWrapText == value) return;
    FWrapText = value;
    FList->UpdateStyle();
}

void TIconOptions::Assign(const TPersistent* source)
{
    if (const auto* options = dynamic_cast<const TIconOptions*>(source))
        SetWrapText(options->FWrapText);
    else
        TPersistent::Assign(source);
}

TCustomListView::TCustomListView(TComponent* owner)
    : TCustomControl(owner), FItems(std::make_unique<TListItems>(this)),
      FColumns(std::make_unique<TListColumns>(this)), FIconOptions(std::make_unique<TIconOptions>(this)),
      FLargeLink(std::make_unique<TChangeLink>()), FSmallLink(std::make_unique<TChangeLink>()), FMeasure(1, 1)
{
    FControlStyle = {csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks};
    SetBounds(0, 0, 250, 150);
    SetColor(clWindow);
    SetTabStop(true);
    // A change in either image list changes cell sizes, so the list relayouts.
    FLargeLink->OnChange = [this](TObject*) { Relayout(); };
    FSmallLink->OnChange = [this](TObject*) { Relayout(); };
    // Caption widths are measured on FMeasure's canvas, which works before the list has a window.
    FMeasure.Canvas().SetFont(Font());
    FLineHeight = LineHeight(Font());

    // Both bars start hidden; UpdateScrollBars shows them, and their moves go through
    // ScrollBarMoved.
    const auto makeBar = [this](TScrollBarKind kind) {
        auto* bar = new TScrollBar(this);
        bar->SetKind(kind);
        bar->SetVisible(false);
        bar->SetParent(this);
        bar->OnChange = [this](TObject*) { ScrollBarMoved(); };
        return bar;
    };
    FHorzBar = makeBar(sbHorizontal);
    FVertBar = makeBar(sbVertical);
}

TCustomListView::~TCustomListView()
{
    // Destroying comes first, so FinishEdit sees IsBeingDestroyed and frees the editor without
    // notifying anyone. The items are reset explicitly so that they leave while the list object is
    // still whole.
    Destroying();
    // An edit in progress ends as cancelled, so its begin has its end.
    FinishEdit(false);
    FItems.reset();
}

TListItem* TCustomListView::CreateListItem()
{
    // Descendant lists replace this factory to create their own item class; TListItems::Insert
    // sets the owner again after creation.
    return new TListItem(FItems.get());
}

// ---- Properties -----------------------------------------------------------

unsigned TCustomListView::PropertyStyle() const
{
    // The LVS_ bits that the properties stand for. Example: vsReport with MultiSelect off,
    // ReadOnly on, WrapText on and HideSelection on gives LVS_REPORT | LVS_SINGLESEL.
    unsigned style = TypeOf(FViewStyle);
    if (!FIconOptions->WrapText()) style |= LVS_NOLABELWRAP;
    if (!FMultiSelect) style |= LVS_SINGLESEL;
    if (!FReadOnly) style |= LVS_EDITLABELS;
    if (!FHideSelection) style |= LVS_SHOWSELALWAYS;
    return style;
}

unsigned TCustomListView::ListStyle()
{
    // Once the window exists its style is what counts, so bits set on it directly, such as
    // LVS_ALIGNLEFT or LVS_NOSCROLL, also take effect.
    return HandleAllocated() ? GetWindowLong(Handle(), GWL_STYLE) : PropertyStyle();
}

void TCustomListView::UpdateStyle()
{
    if (!HandleAllocated()) return;
    // Only the bits the properties own are replaced; any other bits set on the window stay.
    constexpr unsigned managed = LVS_TYPEMASK | LVS_NOLABELWRAP | LVS_SINGLESEL | LVS_EDITLABELS | LVS_SHOWSELALWAYS;
    const unsigned style = GetWindowLong(Handle(), GWL_STYLE);
    SetWindowLong(Handle(), GWL_STYLE, (style & ~managed) | PropertyStyle());
}

void TCustomListView::SetViewStyle(TViewStyle value)
{
    if (FViewStyle == value) return;
    FViewStyle = value;
    if (!HandleAllocated()) return;
    UpdateStyle();
    // Changing the view drops hand placements, because LVM_ARRANGE clears them.
    Perform(LVM_ARRANGE);
}

void TCustomListView::SetHideSelection(bool value)
{
    if (FHideSelection == value) return;
    FHideSelection = value;
    UpdateStyle();
    Invalidate();
}

void TCustomListView::SetReadOnly(bool value)
{
    if (FReadOnly == value) return;
    FReadOnly = value;
    UpdateStyle();
}

void TCustomListView::SetMultiSelect(bool value)
{
    if (FMultiSelect == value) return;
    FMultiSelect = value;
    UpdateStyle();
    // Leaving multi-select keeps only the first selected item in index order.
    if (!value)
        if (TListItem* first = Selected()) SelectOnly(first);
}

void TCustomListView::SetBorderStyle(TBorderStyle value)
{
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    // The border is a creation parameter, so the window is built again.
    RecreateWnd();
}

void TCustomListView::SetImageList(TImageList*& field, TChangeLink& link, TImageList* value, int which)
{
    if (field == value) return;
    // One list may serve as both the large and the small images.
    TImageList* old = ReplaceReference(*this, field, value, &field == &FLargeImages ? FSmallImages : FLargeImages);
    if (old) old->UnRegisterChanges(&link);
    if (value) value->RegisterChanges(&link);
    // Dispatch answers this message by relayouting, since cell sizes depend on image sizes.
    Perform(LVM_SETIMAGELIST, which, reinterpret_cast<std::intptr_t>(value));
}

void TCustomListView::SetLargeImages(TImageList* value)
{
    SetImageList(FLargeImages, *FLargeLink, value, LVSIL_NORMAL);
}

void TCustomListView::SetSmallImages(TImageList* value)
{
    SetImageList(FSmallImages, *FSmallLink, value, LVSIL_SMALL);
}

void TCustomListView::Notification(TComponent* component, TOperation operation)
{
    TCustomControl::Notification(component, operation);
    if (operation != opRemove) return;
    // The image list is being destroyed and drops its change links itself,
    // so only the pointers are forgotten here. Both are forgotten before either
    // message goes out, since one list may serve as both and must not be
    // asked for its sizes while it is being destroyed.
    const bool large = component == FLargeImages;
    const bool small = component == FSmallImages;
    if (large) FLargeImages = nullptr;
    if (small) FSmallImages = nullptr;
    if (large) Perform(LVM_SETIMAGELIST, LVSIL_NORMAL, 0);
    if (small) Perform(LVM_SETIMAGELIST, LVSIL_SMALL, 0);
}

TListItem* TCustomListView::Selected() const
{
    // The first selected item in index order; nullptr when none is selected.
    for (TListItem* item : FItems->FItems)
        if (item->Selected()) return item;
    return nullptr;
}

void TCustomListView::SetSelected(TListItem* value)
{
    if (value && value->ListView() != this) throw Exception("The item belongs to another list view");
    const TDispatchGuard guard(this);
    // nullptr clears every selection. A copy of the vector is walked because handlers may delete
    // items, and each item is checked again before it is changed.
    if (value)
        SelectOnly(value);
    else
        for (TListItem* item : std::vector<TListItem*>(FItems->FItems))
            if (!IsBeingDestroyed() && FItems->Holds(item)) ChangeItemState(item, 0, LVIS_SELECTED);
}

int TCustomListView::SelCount() const
{
    return static_cast<int>(std::count_if(FItems->FItems.begin(), FItems->FItems.end(),
                                          [](const TListItem* item) { return item->Selected(); }));
}

void TCustomListView::SetItemFocused(TListItem* value)
{
    if (value && value->ListView() != this) throw Exception("The item belongs to another list view");
    const TDispatchGuard guard(this);
    // nullptr takes the focus off the focused item, if there is one.
    if (value)
        ChangeItemState(value, LVIS_FOCUSED, LVIS_FOCUSED);
    else if (FFocusedItem)
        ChangeItemState(FFocusedItem, 0, LVIS_FOCUSED);
}

void TCustomListView::SelectOnly(TListItem* item)
{
    // The item is selected and focused first; if that is refused, the other items keep their
    // selection. Then every other selected item is deselected.
    if (!ChangeItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED)) return;
    for (TListItem* other : std::vector<TListItem*>(FItems->FItems))
        if (!IsBeingDestroyed() && other != item && FItems->Holds(other) && other->Selected())
            ChangeItemState(other, 0, LVIS_SELECTED);
}

TPoint TCustomListView::ViewOrigin()
{
    TPoint origin;
    // Asked by message, so a descendant that answers LVM_GETORIGIN itself is respected.
    Perform(LVM_GETORIGIN, 0, reinterpret_cast<std::intptr_t>(&origin));
    return origin;
}

TListItem* TCustomListView::GetItemAt(int x, int y)
{
    TLVHitTestInfo info;
    info.Point = {x, y};
    // Takes client coordinates; a point on no icon or label gives nullptr.
    const auto index = static_cast<int>(Perform(LVM_HITTEST, 0, reinterpret_cast<std::intptr_t>(&info)));
    return index >= 0 && index < FItems->Count() ? FItems->Item(index) : nullptr;
}

// ---- Notifications --------------------------------------------------------

bool TCustomListView::NotifyItemChanging(TListItem* item, unsigned changed, unsigned newState)
{
    // The fields are code, index, old state, new state and changed mask. A nonzero answer vetoes:
    // CNNotify sets Result 1 when OnChanging disallows the change.
    TNMListView nm{LVN_ITEMCHANGING, item->Index(), item->FState, newState, changed};
    return Notify(&nm) == 0;
}

void TCustomListView::NotifyItemChanged(TListItem* item, unsigned changed, unsigned oldState)
{
    TNMListView nm{LVN_ITEMCHANGED, item->Index(), oldState, item->FState, changed};
    Notify(&nm);
}

bool TCustomListView::ChangeItemState(TListItem* item, unsigned state, unsigned mask)
{
    const unsigned oldState = item->FState;
    // Bits outside the mask keep their old values. Example: a focused, unselected item with state
    // LVIS_SELECTED and mask LVIS_SELECTED | LVIS_FOCUSED gets a new state of LVIS_SELECTED alone,
    // so it loses the focus.
    const unsigned newState = (oldState & ~mask) | (state & mask);
    if (newState == oldState) return true;
    // Handlers run at every notification: they may delete items or the
    // list, so both are asked after each.
    const auto gone = [&](const TListItem* it) { return IsBeingDestroyed() || !FItems->Holds(it); };
    // The item is asked first, so a refusal leaves the others as they were.
    if (!NotifyItemChanging(item, LVIF_STATE, newState) || gone(item)) return false;
    // One item holds the focus, and without MultiSelect one is selected.
    if ((newState & ~oldState & LVIS_FOCUSED) && FFocusedItem && FFocusedItem != item)
        if (!ChangeItemState(FFocusedItem, 0, LVIS_FOCUSED)) return false;
    // In single-select mode the other selected items are deselected first, each of which may be
    // refused; the copy of the vector stays valid while handlers delete items.
    if ((newState & ~oldState & LVIS_SELECTED) && (ListStyle() & LVS_SINGLESEL))
        for (TListItem* other : std::vector<TListItem*>(FItems->FItems)) {
            if (gone(item)) return false;
            if (other != item && !gone(other) && other->Selected() && !ChangeItemState(other, 0, LVIS_SELECTED))
                return false;
        }
    if (gone(item)) return false;
    // The new state is stored only after the other items' changes went through, so a refusal
    // partway leaves this item unchanged.
    item->FState = newState;
    // FFocusedItem follows the focus bit.
    if (newState & LVIS_FOCUSED)
        FFocusedItem = item;
    else if (FFocusedItem == item)
        FFocusedItem = nullptr;
    Invalidate();
    NotifyItemChanged(item, LVIF_STATE, oldState);
    return true;
}

void TCustomListView::ItemCaptionChanged(TListItem* item)
{
    // The widest caption sets the list-view cell width; this only grows here and is measured again
    // from all captions on CM_FONTCHANGED.
    FListTextWidth = std::max(FListTextWidth, TextWidth(item->Caption()));
    if (FEditItem == item && FEditor) PlaceEditor();
    Relayout();
}

void TCustomListView::CNNotify(TMessage& message)
{
    // Every notification structure starts with its int code, so the code is read before the
    // structure's type is known.
    const int code = *reinterpret_cast<const int*>(message.LParam);
    switch (code) {
    case LVN_ITEMCHANGING:
    case LVN_ITEMCHANGED:
    case LVN_INSERTITEM:
    case LVN_DELETEITEM: {
        const auto& nm = *reinterpret_cast<const TNMListView*>(message.LParam);
        // Notifications carry indexes; an index outside the items is ignored.
        TListItem* item = nm.Item >= 0 && nm.Item < FItems->Count() ? FItems->Item(nm.Item) : nullptr;
        if (!item) return;
        if (code == LVN_ITEMCHANGING) {
            bool allow = true;
            if (OnChanging) OnChanging(this, item, ItemChangeOf(nm.Changed), allow);
            // A result of 1 vetoes the change; NotifyItemChanging reads 0 as allowed.
            message.Result = allow ? 0 : 1;
        } else if (code == LVN_ITEMCHANGED) {
            if (OnChange) OnChange(this, item, ItemChangeOf(nm.Changed));
            // OnSelectItem fires only when the selected bit actually flipped.
            if (((nm.OldState ^ nm.NewState) & LVIS_SELECTED) && OnSelectItem)
                OnSelectItem(this, item, (nm.NewState & LVIS_SELECTED) != 0);
        } else if (code == LVN_INSERTITEM) {
            if (OnInsert) OnInsert(this, item);
        } else if (OnDeletion) {
            OnDeletion(this, item);
        }
        return;
    }
    case LVN_BEGINLABELEDIT:
    case LVN_ENDLABELEDIT: {
        auto& nm = *reinterpret_cast<TNMLVDispInfo*>(message.LParam);
        TListItem* item = nm.Item >= 0 && nm.Item < FItems->Count() ? FItems->Item(nm.Item) : nullptr;
        if (code == LVN_BEGINLABELEDIT) {
            bool allow = true;
            if (item && OnEditing) OnEditing(this, item, allow);
            // A nonzero result refuses the edit; LVMEditLabel reads it as refused.
            message.Result = allow ? 0 : 1;
        } else if (nm.HasText && item) {
            if (OnEdited) OnEdited(this, item, nm.Text);
            // A result of 1 accepts the text; FinishEdit then sets it as the caption when the edit
            // was committed. A cancelled end leaves the result at 0.
            message.Result = 1;
        }
        return;
    }
    default: return;
    }
}

// ---- Layout ---------------------------------------------------------------

int TCustomListView::TextWidth(const std::string& text)
{
    // Measured with the list's font on the measuring canvas.
    return FMeasure.Canvas().TextWidth(text);
}

// Works out cell, icon, origin and items per line for a given view size; UpdateScrollBars calls it
// with trial sizes while choosing scroll bars. Example: icon view with 32x32 icons, line height 16
// and wrapping on gives a cell max(75, 40) = 75 wide and 2+32+2+32+2+6 = 76 high.
TCustomListView::TLayout TCustomListView::LayoutFor(TSize view)
{
    TLayout layout;
    const unsigned style = ListStyle();
    layout.Type = style & LVS_TYPEMASK;
    const TImageList* small = FSmallImages;
    const TSize smallIcon = small ? TSize{small->Width(), small->Height()} : TSize{0, 0};
    // The small row height is the tallest of the small icon, 16 and the line height, plus 2.
    const int smallRow = std::max(std::max(smallIcon.cy, kDefaultSmallIcon), FLineHeight) + 2;
    switch (layout.Type) {
    case LVS_ICON: {
        layout.Icon = FLargeImages ? TSize{FLargeImages->Width(), FLargeImages->Height()}
                                   : TSize{kDefaultLargeIcon, kDefaultLargeIcon};
        layout.WrapLabels = !(style & LVS_NOLABELWRAP);
        const int lines = layout.WrapLabels ? 2 : 1;
        layout.Cell = {std::max(kIconCellWidth, layout.Icon.cx + 8),
                       kIconTopMargin + layout.Icon.cy + kLabelGap + lines * FLineHeight + 2 + 6};
        // LVS_ALIGNLEFT fills columns top to bottom instead of rows left to right.
        layout.ColumnMajor = (style & LVS_ALIGNLEFT) != 0;
        layout.Origin = {2, 2};
        break;
    }
    case LVS_SMALLICON:
        layout.Icon = smallIcon;
        layout.Cell = {kSmallIconCellWidth, smallRow};
        layout.ColumnMajor = (style & LVS_ALIGNLEFT) != 0;
        layout.Origin = {2, 2};
        break;
    case LVS_LIST:
        layout.Icon = smallIcon;
        // The list-view cell fits the widest caption. Example: 16-pixel icons and a widest caption
        // of 100 give 2+16+2+100+4+8 = 132.
        layout.Cell = {std::max(kIconCellWidth, 2 + smallIcon.cx + kLabelGap + FListTextWidth + 2 * kLabelPadding + 8),
                       smallRow};
        layout.ColumnMajor = true;
        break;
    default:
        layout.Icon = smallIcon;
        // A header only with columns; without them a row spans the view width.
        layout.HeaderHeight = FColumns->Count() > 0 ? FLineHeight + 6 : 0;
        layout.Cell = {FColumns->Count() > 0 ? FColumns->TotalWidth() : view.cx, smallRow};
        layout.Origin = {0, layout.HeaderHeight};
        break;
    }
    // At least 1, so the divisions below never divide by zero.
    layout.Cell.cx = std::max(1, layout.Cell.cx);
    if (layout.Type == LVS_REPORT) {
        layout.PerLine = 1;
    } else {
        const int room = layout.ColumnMajor ? view.cy - layout.Origin.Y : view.cx - layout.Origin.X;
        const int cell = layout.ColumnMajor ? layout.Cell.cy : layout.Cell.cx;
        // Cells that fit along a line, at least one. Example: a 300-wide icon view with origin 2
        // and 75-wide cells gives 298/75 = 3 per line.
        layout.PerLine = std::max(1, room / cell);
    }
    return layout;
}

TCustomListView::TLayout TCustomListView::Layout()
{
    return LayoutFor(FViewSize);
}

TSize TCustomListView::ContentExtent(const TLayout& layout)
{
    const int count = FItems->Count();
    // Lines are count/PerLine rounded up. Example: 7 items, 3 per line, row-major, 75x76 cells,
    // origin 2 give 3 lines and an extent of 2+225 by 2+228.
    const int lines = (count + layout.PerLine - 1) / layout.PerLine;
    const int across = std::min(count, layout.PerLine);
    TSize extent;
    if (layout.ColumnMajor)
        extent = {layout.Origin.X + lines * layout.Cell.cx, layout.Origin.Y + across * layout.Cell.cy};
    else
        extent = {layout.Origin.X + across * layout.Cell.cx, layout.Origin.Y + lines * layout.Cell.cy};
    // The report view is exactly as wide as its rows.
    if (layout.Type == LVS_REPORT) extent.cx = layout.Cell.cx;
    // Items placed by hand stretch the content to their furthest edge.
    if (FPlacedCount > 0) {
        extent.cx = std::max(extent.cx, FPlacedExtent.Right);
        extent.cy = std::max(extent.cy, FPlacedExtent.Bottom);
    }
    return extent;
}

TRect TCustomListView::ViewArea()
{
    const TRect client = ClientRect();
    // The client area cut to FViewSize, which is the client less the scroll bars.
    return {client.Left, client.Top, client.Left + std::min(FViewSize.cx, client.Width()),
            client.Top + std::min(FViewSize.cy, client.Height())};
}

TRect TCustomListView::ItemsArea()
{
    TRect r = ViewArea();
    // The header is left out; clamped so that a header taller than the view gives an empty area.
    r.Top = std::min(r.Bottom, r.Top + Layout().HeaderHeight);
    return r;
}

TPoint TCustomListView::ItemPosition(const TListItem* item, const TLayout& layout) const
{
    if (item->FPlaced) return item->FPosition;
    const int index = item->FIndex;
    const int line = index / layout.PerLine;
    const int place = index % layout.PerLine;
    if (layout.ColumnMajor)
        return {layout.Origin.X + line * layout.Cell.cx, layout.Origin.Y + place * layout.Cell.cy};
    return {layout.Origin.X + place * layout.Cell.cx, layout.Origin.Y + line * layout.Cell.cy};
}

TRect TCustomListView::ItemRectInView(TListItem* item, int code, const TLayout& layout)
{
    const TPoint p = ItemPosition(item, layout);
    const TRect bounds = Bounds(p.X, p.Y, layout.Cell.cx, layout.Cell.cy);
    if (code == LVIR_BOUNDS) return bounds;
    TRect icon, label;
    const int textWidth = TextWidth(item->Caption()) + 2 * kLabelPadding;
    if (layout.Type == LVS_ICON) {
        icon = Bounds(p.X + (layout.Cell.cx - layout.Icon.cx) / 2, p.Y + kIconTopMargin, layout.Icon.cx, layout.Icon.cy);
        const int room = layout.Cell.cx - 2;
        // An icon-view label takes two lines only when wrapping is on and the caption is wider
        // than the cell less 2; its width never exceeds that.
        const bool wraps = layout.WrapLabels && textWidth > room;
        const int width = std::min(textWidth, room);
        label = Bounds(p.X + (layout.Cell.cx - width) / 2, icon.Bottom + kLabelGap, width,
                       (wraps ? 2 : 1) * FLineHeight + 2);
    } else {
        icon = Bounds(p.X + 2, p.Y + (layout.Cell.cy - layout.Icon.cy) / 2, layout.Icon.cx, layout.Icon.cy);
        const int left = icon.Right + kLabelGap;
        // In the report view the label spans the first column; elsewhere it ends at the caption's
        // end or the cell's edge.
        const int right = layout.Type == LVS_REPORT
                              ? p.X + (FColumns->Count() > 0 ? FColumns->Items(0)->Width() : layout.Cell.cx)
                              : std::min(bounds.Right, left + textWidth);
        // max keeps the rectangle from turning inside out when the icon fills the cell.
        label = {left, p.Y, std::max(left, right), bounds.Bottom};
    }
    switch (code) {
    case LVIR_ICON: return icon;
    case LVIR_LABEL: return label;
    // LVIR_SELECTBOUNDS and any other code get the union of icon and label.
    default: return UnionBounds(icon, label);
    }
}

// Calls visit with the index of each item whose cell meets `area`, given in content coordinates,
// in increasing index order.
void TCustomListView::ForItemsIn(const TRect& area, const TLayout& layout, const std::function<void(int)>& visit)
{
    const int count = FItems->Count();
    if (count == 0 || area.IsEmpty()) return;
    // With every item placed and tops never falling as the index rises, the matching items form
    // one run.
    if (FPlacedCount == count && PlacedInRowOrder()) {
        // Tops rise with the index and every item is one cell high, so the
        // items meeting the area's rows are one run found by bisection.
        const auto& items = FItems->FItems;
        auto it = std::partition_point(items.begin(), items.end(), [&](const TListItem* item) {
            return item->FPosition.Y + layout.Cell.cy <= area.Top;
        });
        for (; it != items.end() && (*it)->FPosition.Y < area.Bottom; ++it) {
            TRect r;
            if (IntersectRect(r, ItemRectInView(*it, LVIR_BOUNDS, layout), area)) visit((*it)->FIndex);
        }
        return;
    }
    // With only some items placed, no grid can be assumed, so every item is tested.
    if (FPlacedCount > 0) {
        for (int i = 0; i < count; ++i) {
            TRect r;
            if (IntersectRect(r, ItemRectInView(FItems->FItems[static_cast<std::size_t>(i)], LVIR_BOUNDS, layout), area))
                visit(i);
        }
        return;
    }
    // Lines run across the grid; places run along a line.
    const bool columns = layout.ColumnMajor;
    const int lineSize = columns ? layout.Cell.cx : layout.Cell.cy;
    const int placeSize = columns ? layout.Cell.cy : layout.Cell.cx;
    const int lineStart = columns ? area.Left - layout.Origin.X : area.Top - layout.Origin.Y;
    const int lineEnd = columns ? area.Right - layout.Origin.X : area.Bottom - layout.Origin.Y;
    const int placeStart = columns ? area.Top - layout.Origin.Y : area.Left - layout.Origin.X;
    const int placeEnd = columns ? area.Bottom - layout.Origin.Y : area.Right - layout.Origin.X;
    const int lines = (count + layout.PerLine - 1) / layout.PerLine;
    const int firstLine = std::max(0, FloorDiv(lineStart, lineSize));
    const int lastLine = std::min(lines - 1, FloorDiv(lineEnd - 1, lineSize));
    int firstPlace = std::max(0, FloorDiv(placeStart, placeSize));
    int lastPlace = std::min(layout.PerLine - 1, FloorDiv(placeEnd - 1, placeSize));
    if (layout.Type == LVS_REPORT) firstPlace = lastPlace = 0;  // a row spans the whole width
    for (int line = firstLine; line <= lastLine; ++line)
        for (int place = firstPlace; place <= lastPlace; ++place) {
            const int index = line * layout.PerLine + place;
            if (index < count) visit(index);
        }
}

bool TCustomListView::PlacedInRowOrder()
{
    // Cached; inserting, removing or placing an item clears FPlacedOrderKnown.
    if (!FPlacedOrderKnown) {
        const auto& items = FItems->FItems;
        // Sorted by < means the tops never fall as the index rises, which is what the bisection in
        // ForItemsIn needs.
        FPlacedInRowOrder = std::is_sorted(items.begin(), items.end(), [](const TListItem* a, const TListItem* b) {
            return a->FPosition.Y < b->FPosition.Y;
        });
        FPlacedOrderKnown = true;
    }
    return FPlacedInRowOrder;
}

void TCustomListView::Relayout()
{
    // Without a window there is nothing to lay out; CreateWnd relayouts once the window exists.
    if (!HandleAllocated()) return;
    UpdateScrollBars();
    if (FEditor) PlaceEditor();
    Invalidate();
}

void TCustomListView::UpdateScrollBars()
{
    // LVS_NOSCROLL in the window style keeps both bars hidden.
    const TScrollBarRule rule = ListStyle() & LVS_NOSCROLL ? TScrollBarRule::Never : TScrollBarRule::AsNeeded;
    // Tries view sizes and asks whether the content overflows each way, since adding one bar can
    // shrink the view enough to need the other.
    const TScrollGeometry bars = ArrangeScrollBars(ClientRect(), ScrollBarThickness, rule, rule, [&](TSize view) {
        const TSize extent = ContentExtent(LayoutFor(view));
        return TScrollNeeds{extent.cy > view.cy, extent.cx > view.cx};
    });
    const TSize view{bars.View.Width(), bars.View.Height()};
    const TLayout layout = LayoutFor(view);
    const TSize extent = ContentExtent(layout);
    FViewSize = view;
    const TPoint maxOrigin{std::max(0, extent.cx - view.cx), std::max(0, extent.cy - view.cy)};
    // Pulls the origin back after the content or the view shrank. Example: content 500 high in a
    // 200-high view allows at most 300, so an origin of 400 becomes 300.
    FOrigin = {std::clamp(FOrigin.X, 0, maxOrigin.X), std::clamp(FOrigin.Y, 0, maxOrigin.Y)};

    // Keeps the bars' OnChange, raised by SetParams, from scrolling again through ScrollBarMoved.
    const TFlagScope syncing(FSyncingBars);
    const auto place = [&](TScrollBar* bar, bool shown, int position, int length, int page, int line, TRect r) {
        // A bar shows only when a page has room and the content is at least a page long; a range
        // of 0..length-1 with that page makes the thumb cover the view.
        shown = shown && page > 0 && length >= page;
        if (shown) {
            bar->SetParams(position, 0, length - 1, page);
            bar->SetSmallChange(std::max(1, line));
            // A page click moves one line less than a page, so one line stays in view.
            bar->SetLargeChange(std::max(1, page - line));
            bar->SetBoundsRect(r);
        }
        bar->SetVisible(shown);
    };
    // The vertical bar measures the items only; the header is left out of both the length and the
    // page.
    const int itemsHeight = view.cy - layout.HeaderHeight;
    place(FVertBar, bars.Vertical, FOrigin.Y, extent.cy - layout.HeaderHeight, std::max(0, itemsHeight),
          layout.Cell.cy, bars.VerticalBar);
    // The horizontal line step is at most 20 pixels.
    place(FHorzBar, bars.Horizontal, FOrigin.X, extent.cx, view.cx, std::min(layout.Cell.cx, 20), bars.HorizontalBar);
}

void TCustomListView::ScrollBarMoved()
{
    if (FSyncingBars) return;
    const int dx = FHorzBar->Visible() ? FHorzBar->Position() - FOrigin.X : 0;
    const int dy = FVertBar->Visible() ? FVertBar->Position() - FOrigin.Y : 0;
    // Bar moves become LVM_SCROLL deltas, so scrolling by bar takes the same path as scrolling
    // from code.
    if (dx != 0 || dy != 0) Perform(LVM_SCROLL, dx, dy);
}

// ---- Message handlers -----------------------------------------------------

void TCustomListView::LVMInsertItem(TMessage& message)
{
    auto* item = reinterpret_cast<TListItem*>(message.LParam);
    const auto index = static_cast<int>(message.WParam);
    // An item already in a list is rejected; the index may equal Count, which appends.
    if (!item || item->FIndex >= 0 || index < 0 || index > FItems->Count())
        throw Exception("Cannot insert an item at " + std::to_string(index));
    FItems->InsertItem(index, item);
    FPlacedOrderKnown = false;
    // An item that arrives focused becomes the list's focused item.
    if (item->Focused()) FFocusedItem = item;
    FListTextWidth = std::max(FListTextWidth, TextWidth(item->Caption()));
    message.Result = index;
    Relayout();
    // Sent after the item is in place and laid out, so OnInsert finds it by index; the handler may
    // delete it, which TListItems::Insert checks.
    TNMListView nm{LVN_INSERTITEM, index, 0, item->FState, 0};
    Notify(&nm);
}

void TCustomListView::LVMDeleteItem(TMessage& message)
{
    const auto index = static_cast<int>(message.WParam);
    TListItem* item = FItems->Item(index);
    // An edit of this item ends cancelled first, so no end notification refers to a removed item.
    if (item == FEditItem) FinishEdit(false);
    // No OnDeletion while the list itself is being destroyed.
    if (!IsBeingDestroyed()) {
        TNMListView nm{LVN_DELETEITEM, index, item->FState, 0, 0};
        Notify(&nm);
    }
    // A handler may have removed it meanwhile.
    if (item->FIndex < 0) return;
    // No reference to the item may outlive its removal.
    if (item == FFocusedItem) FFocusedItem = nullptr;
    if (item == FPendingEdit) FPendingEdit = nullptr;
    if (item == FClosingEdit) FClosingEdit = nullptr;
    if (item->FPlaced) --FPlacedCount;
    FItems->RemoveItem(item->FIndex);
    FPlacedOrderKnown = false;
    // An item deleting itself is freed by its own destructor; any other is released here by the
    // list that owns it.
    if (item != FItems->FDestroying) item->Release();
    message.Result = 1;
    Relayout();
}

void TCustomListView::LVMGetItemRect(TMessage& message)
{
    auto* r = reinterpret_cast<TRect*>(message.LParam);
    const auto index = static_cast<int>(message.WParam);
    if (!r || index < 0 || index >= FItems->Count()) return;
    // r->Left carries the LVIR_ code in.
    const TRect inView = ItemRectInView(FItems->Item(index), r->Left, Layout());
    const TRect area = ViewArea();
    *r = OffsetRect(inView, area.Left - FOrigin.X, area.Top - FOrigin.Y);
    message.Result = 1;
}

void TCustomListView::LVMSetItemPosition(TMessage& message)
{
    const auto* p = reinterpret_cast<const TPoint*>(message.LParam);
    const auto index = static_cast<int>(message.WParam);
    if (!p || index < 0 || index >= FItems->Count()) return;
    TListItem* item = FItems->Item(index);
    if (FPlacedCount == 0) {
        // The first item leaving the grid: the others keep their places.
        FPlacedExtent = {};
    }
    // Each placed item is counted once, however often it moves.
    if (!item->FPlaced) ++FPlacedCount;
    item->FPlaced = true;
    item->FPosition = *p;
    FPlacedOrderKnown = false;
    const TLayout layout = Layout();
    // Each placement adds its bounds to the placed extent; the extent is reset only when a
    // placement starts with no item placed.
    FPlacedExtent = FPlacedExtent.IsEmpty() ? ItemRectInView(item, LVIR_BOUNDS, layout)
                                            : UnionBounds(FPlacedExtent, ItemRectInView(item, LVIR_BOUNDS, layout));
    message.Result = 1;
    // Inside a placement batch the relayout waits for EndItemPlacement.
    if (FPlacementDepth == 0) Relayout();
}

void TCustomListView::EndItemPlacement()
{
    // Closing the outermost batch relayouts once.
    if (FPlacementDepth > 0 && --FPlacementDepth == 0) Relayout();
}

void TCustomListView::LVMHitTest(TMessage& message)
{
    auto* info = reinterpret_cast<TLVHitTestInfo*>(message.LParam);
    // The result is the item index or -1; Flags tell icon from label, and a point between them is
    // nowhere.
    message.Result = -1;
    if (!info) return;
    info->Flags = LVHT_NOWHERE;
    info->Item = -1;
    // Points on the header or the scroll bars hit no item.
    if (!ItemsArea().Contains(info->Point)) return;
    const TLayout layout = Layout();
    const TRect area = ViewArea();
    // Client to content coordinates.
    const TPoint p{info->Point.X - area.Left + FOrigin.X, info->Point.Y - area.Top + FOrigin.Y};
    // The last match is the topmost, as items paint in index order.
    ForItemsIn({p.X, p.Y, p.X + 1, p.Y + 1}, layout, [&](int index) {
        TListItem* item = FItems->FItems[static_cast<std::size_t>(index)];
        if (ItemRectInView(item, LVIR_ICON, layout).Contains(p)) {
            info->Flags = LVHT_ONITEMICON;
            info->Item = index;
        } else if (ItemRectInView(item, LVIR_LABEL, layout).Contains(p)) {
            info->Flags = LVHT_ONITEMLABEL;
            info->Item = index;
        }
    });
    message.Result = info->Item;
}

void TCustomListView::LVMEnsureVisible(TMessage& message)
{
    const auto index = static_cast<int>(message.WParam);
    if (index < 0 || index >= FItems->Count()) return;
    TRect r{LVIR_BOUNDS, 0, 0, 0};
    // The rectangle is asked for by message, so a descendant's geometry is respected; 0 means it
    // could not be measured.
    if (Perform(LVM_GETITEMRECT, index, reinterpret_cast<std::intptr_t>(&r)) == 0) return;
    const TRect area = ItemsArea();
    TRect overlap;
    if (message.LParam && IntersectRect(overlap, r, area)) {
        message.Result = 1;
        return;
    }
    // How far to scroll along one axis. Before the area, back by the gap; past its end, forward to
    // show the end, but never so far that the start leaves. Example: area 0..200 and item 180..260
    // give min(60, 180) = 60; an item 250..500 gives min(300, 250) = 250, putting its start at the
    // area's start.
    const auto delta = [](int start, int end, int areaStart, int areaEnd) {
        if (start < areaStart) return start - areaStart;
        if (end > areaEnd) return std::min(end - areaEnd, start - areaStart);
        return 0;
    };
    const int dx = delta(r.Left, r.Right, area.Left, area.Right);
    const int dy = delta(r.Top, r.Bottom, area.Top, area.Bottom);
    if (dx != 0 || dy != 0) Perform(LVM_SCROLL, dx, dy);
    message.Result = 1;
}

void TCustomListView::LVMScroll(TMessage& message)
{
    const TLayout layout = Layout();
    const TSize extent = ContentExtent(layout);
    const TPoint maxOrigin{std::max(0, extent.cx - FViewSize.cx), std::max(0, extent.cy - FViewSize.cy)};
    // WParam and LParam are pixel deltas, clamped to the content; the result is 1 even when
    // nothing moves.
    const TPoint origin{std::clamp(FOrigin.X + static_cast<int>(message.WParam), 0, maxOrigin.X),
                        std::clamp(FOrigin.Y + static_cast<int>(message.LParam), 0, maxOrigin.Y)};
    message.Result = 1;
    if (origin == FOrigin) return;
    FOrigin = origin;
    // The bars follow the origin without ScrollBarMoved sending a scroll back.
    FSyncingBars = true;
    if (FHorzBar->Visible()) FHorzBar->SetPosition(FOrigin.X);
    if (FVertBar->Visible()) FVertBar->SetPosition(FOrigin.Y);
    FSyncingBars = false;
    if (FEditor) PlaceEditor();
    Invalidate();
}

void TCustomListView::LVMEditLabel(TMessage& message)
{
    const auto index = static_cast<int>(message.WParam);
    message.Result = 0;
    // WParam -1 cancels the current edit; otherwise any current edit is committed and a new one
    // starts. The result is the editor's window or 0.
    if (index == -1) {
        FinishEdit(false);
        return;
    }
    TListItem* item = FItems->Item(index);
    // OnEditing may free the list: it stays until this returns, and a list
    // on its way out leaves the editor to its destructor.
    const TDispatchGuard guard(this);
    FinishEdit(true);
    // Committing the earlier edit runs handlers that may delete the item, so its index is checked
    // again.
    if (FReadOnly || item->FIndex < 0 || IsBeingDestroyed()) return;
    // The editor exists, hidden, when the begin is announced, so that the
    // one who hears of it can reach its window (LVM_GETEDITCONTROL).
    FPendingEdit = nullptr;
    auto* editor = new TListViewEditor(this);
    editor->SetVisible(false);
    editor->SetParent(this);
    editor->SetFont(Font());
    editor->SetText(item->Caption());
    editor->HandleNeeded();
    FEditor = editor;
    FEditItem = item;
    TNMLVDispInfo begin{LVN_BEGINLABELEDIT, index, item->Caption(), true};
    bool refused = false;
    try {
        refused = Notify(&begin) != 0;
    } catch (...) {
        // A failing begin ends as a refused one, so begin and end pair up.
        FinishEdit(false);
        throw;
    }
    // Ended meanwhile (the list lost its window), or the list is going.
    if (IsBeingDestroyed() || FEditor != editor) return;
    if (refused || !FItems->Holds(item)) {
        // Refused: the end that pairs with this begin, as cancelled.
        FinishEdit(false);
        return;
    }
    PlaceEditor();
    editor->Show();
    const HWND handle = editor->Handle();
    // The whole caption is selected, so typing replaces it.
    SendMessage(handle, EM_SETSEL, 0, -1);
    if (FEditor == editor && editor->CanFocus()) editor->SetFocus();
    // Focusing may already end the edit, since losing focus commits; then 0 is returned.
    message.Result = reinterpret_cast<std::intptr_t>(FEditor == editor ? handle : nullptr);
}

void TCustomListView::PlaceEditor()
{
    if (!FEditor || !FEditItem) return;
    TRect label{LVIR_LABEL, 0, 0, 0};
    Perform(LVM_GETITEMRECT, FEditItem->Index(), reinterpret_cast<std::intptr_t>(&label));
    // At least 60 wide, the label plus 8 and the text plus 12; the height is one line plus 6.
    // Example: a 50-wide label and 30-wide text give max(60, 58, 42) = 60.
    const int width = std::max({kMinEditorWidth, label.Width() + 8, TextWidth(FEditor->Text()) + 12});
    const int height = std::max(label.Height(), FLineHeight + 6);
    // Centered on the label in the icon view, left-aligned with it elsewhere, and one pixel above
    // it.
    const int left = Layout().Type == LVS_ICON ? (label.Left + label.Right - width) / 2 : label.Left;
    SetWindowPos(FEditor->Handle(), HWND_TOP, left, label.Top - 1, width, std::min(height, FLineHeight + 6),
                 SWP_NOACTIVATE);
}

// Every handler this runs (the focus moving back, OnEdited) may free the
// list or delete the item, so both are looked at again after each. A list
// on its way out ends the edit without telling anyone.
void TCustomListView::FinishEdit(bool commit)
{
    if (!FEditor) return;
    // Cleared first, so a nested call, such as the one from FocusLost when the focus moves back,
    // returns at once.
    TListViewEditor* editor = std::exchange(FEditor, nullptr);
    TListItem* item = std::exchange(FEditItem, nullptr);
    if (IsBeingDestroyed()) {
        editor->Free();
        return;
    }
    const TDispatchGuard guard(this);
    // LVMDeleteItem clears FClosingEdit if a handler deletes the item, so the end notification and
    // the caption update then skip it.
    FClosingEdit = item;
    const std::string text = editor->Text();
    const bool hadFocus = editor->Focused();
    editor->Hide();
    // The item was left out of painting while it was edited, beyond the
    // editor too (its sub-items, its selection).
    Invalidate();
    // The focus returns to the list only if the editor had it.
    if (hadFocus && CanFocus()) SetFocus();
    if (!IsBeingDestroyed()) {
        TNMLVDispInfo end{LVN_ENDLABELEDIT, FClosingEdit ? FClosingEdit->FIndex : -1, text, commit};
        const bool accepted = Notify(&end) != 0;
        // The caption changes only when the end was accepted and the edit committed; Escape leaves
        // it as it was.
        if (accepted && commit && FClosingEdit && !IsBeingDestroyed()) FClosingEdit->SetCaption(end.Text);
    }
    FClosingEdit = nullptr;
    editor->Free();
}

// ---- Window ---------------------------------------------------------------

void TCustomListView::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    // WS_CLIPCHILDREN keeps the list's painting off the scroll bars and the editor.
    params.Style |= WS_CLIPCHILDREN | PropertyStyle();
    if (FBorderStyle == bsSingle) AddBorder(params);
}

void TCustomListView::CreateWnd()
{
    TCustomControl::CreateWnd();
    // The view style is read back from the created window, so style bits given there count.
    FViewStyle = ViewStyleOf(GetWindowLong(Handle(), GWL_STYLE));
    Relayout();
}

void TCustomListView::DestroyWnd()
{
    // The edit ends cancelled before the editor, a child window, loses its own window.
    FinishEdit(false);
    TCustomControl::DestroyWnd();
}

// ---- Painting -------------------------------------------------------------

void TCustomListView::Paint()
{
    TCanvas& canvas = Canvas();
    canvas.SetFont(Font());
    HDC dc = canvas.Handle();
    const TRect client = ClientRect();
    TNMLVCustomDraw draw;
    draw.DrawStage = CDDS_PREPAINT;
    draw.Dc = dc;
    draw.Rect = client;
    // The answer's flags decide the rest: CDRF_SKIPDEFAULT skips background, items and header;
    // CDRF_NOTIFYITEMDRAW asks about each item; CDRF_NOTIFYPOSTPAINT asks for a final
    // notification.
    const std::intptr_t answer = Notify(&draw);
    // The background goes through the erase message, so a descendant that
    // paints its own background first can answer it by doing nothing.
    if (!(answer & CDRF_SKIPDEFAULT)) Perform(WM_ERASEBKGND, reinterpret_cast<std::intptr_t>(dc));

    const TLayout layout = Layout();
    const TRect items = ItemsArea();
    const TRect view = ViewArea();
    TRect painted;
    // Only the part of the update region inside the items area is painted.
    if (!(answer & CDRF_SKIPDEFAULT) && IntersectRect(painted, canvas.ClipRect(), items)) {
        const TSavedDCState saved(dc);
        // The clip keeps items off the header and the scroll bars.
        dc->IntersectClipRect(items);
        // The painted area in content coordinates, as ForItemsIn expects.
        const TRect inView = OffsetRect(painted, FOrigin.X - view.Left, FOrigin.Y - view.Top);
        ForItemsIn(inView, layout, [&](int index) {
            TListItem* item = FItems->FItems[static_cast<std::size_t>(index)];
            const TRect bounds =
                OffsetRect(ItemRectInView(item, LVIR_BOUNDS, layout), view.Left - FOrigin.X, view.Top - FOrigin.Y);
            std::intptr_t itemAnswer = CDRF_DODEFAULT;
            if (answer & CDRF_NOTIFYITEMDRAW) {
                TNMLVCustomDraw itemDraw{NM_CUSTOMDRAW, CDDS_ITEMPREPAINT, dc, bounds, index, item->FState};
                itemAnswer = Notify(&itemDraw);
            }
            if (!(itemAnswer & CDRF_SKIPDEFAULT)) PaintItem(canvas, item, layout, bounds);
            if (itemAnswer & CDRF_NOTIFYPOSTPAINT) {
                TNMLVCustomDraw itemDraw{NM_CUSTOMDRAW, CDDS_ITEMPOSTPAINT, dc, bounds, index, item->FState};
                Notify(&itemDraw);
            }
        });
    }
    // The header is painted after the items, so nothing drawn there stays visible.
    if (!(answer & CDRF_SKIPDEFAULT) && layout.HeaderHeight > 0) PaintHeader(canvas, layout);
    if (answer & CDRF_NOTIFYPOSTPAINT) {
        draw.DrawStage = CDDS_POSTPAINT;
        Notify(&draw);
    }
}

// Fills with FBkColor, set by LVM_SETBKCOLOR, and paints the corner between two visible bars in
// button face.
void TCustomListView::WMEraseBkgnd(TMessage& message)
{
    message.Result = 1;
    auto* dc = reinterpret_cast<HDC>(message.WParam);
    if (!dc) return;
    const TRect client = ClientRect();
    dc->FillRect(client, ColorToRGB(FBkColor));
    if (FHorzBar->Visible() && FVertBar->Visible())
        dc->FillRect({FVertBar->Left(), FHorzBar->Top(), client.Right, client.Bottom}, ColorToRGB(clBtnFace));
}

void TCustomListView::PaintLabel(TCanvas& canvas, TListItem* item, const TRect& r, unsigned format)
{
    const bool focused = Focused();
    if (item->Selected()) {
        // Without focus, a selection shows in button face when HideSelection is on.
        canvas.Brush().SetColor(focused || !FHideSelection ? clHighlight : clBtnFace);
        canvas.FillRect(r);
        canvas.Font().SetColor(focused || !FHideSelection ? clHighlightText : clWindowText);
    } else {
        // A text background is filled only when it is set and differs from the list's background.
        if (FTextBkColor != clNone && FTextBkColor != FBkColor) {
            canvas.Brush().SetColor(FTextBkColor);
            canvas.FillRect(r);
        }
        canvas.Font().SetColor(Enabled() ? Font().Color() : clGrayText);
    }
    canvas.Brush().SetStyle(bsClear);
    TRect text = InflateRect(r, -kLabelPadding, 0);
    DrawText(canvas.Handle(), item->Caption(), text, format | DT_NOPREFIX);
    canvas.Font().SetColor(Font().Color());
    // The focus rectangle is drawn only on the focused item, and not while it is being edited.
    if (focused && item == FFocusedItem && item != FEditItem) canvas.DrawFocusRect(r);
}

void TCustomListView::PaintItem(TCanvas& canvas, TListItem* item, const TLayout& layout, const TRect& bounds)
{
    // How far the item is painted from its content position; the icon and label are moved by the
    // same offset.
    const TPoint shift{bounds.Left - ItemPosition(item, layout).X, bounds.Top - ItemPosition(item, layout).Y};
    const auto rect = [&](int code) { return OffsetRect(ItemRectInView(item, code, layout), shift.X, shift.Y); };
    const TRect icon = rect(LVIR_ICON);
    const TRect label = rect(LVIR_LABEL);
    if (TImageList* images = layout.Type == LVS_ICON ? FLargeImages : FSmallImages)
        images->Draw(canvas, icon.Left, icon.Top, item->ImageIndex(), Enabled());
    // The editor covers the label; the icon is still drawn.
    if (item == FEditItem) return;
    if (layout.Type == LVS_ICON) {
        // A label taller than one line was given two lines by ItemRectInView.
        const bool wraps = label.Height() > FLineHeight + 2;
        PaintLabel(canvas, item, label,
                   DT_CENTER | (wraps ? DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS : DT_SINGLELINE | DT_END_ELLIPSIS));
    } else {
        PaintLabel(canvas, item, label, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    }
    if (layout.Type != LVS_REPORT) return;
    int x = bounds.Left;
    canvas.Font().SetColor(Enabled() ? Font().Color() : clGrayText);
    canvas.Brush().SetStyle(bsClear);
    for (int column = 0; column < FColumns->Count(); ++column) {
        const TListColumn* c = FColumns->Items(column);
        // Column 0 shows the caption; column k shows sub-item k-1 when the item has it.
        if (column > 0 && column - 1 < item->SubItems().Count()) {
            TRect text{x + kColumnTextIndent, bounds.Top, x + c->Width() - kColumnTextIndent, bounds.Bottom};
            const unsigned align = c->Alignment() == taRightJustify ? DT_RIGHT
                                   : c->Alignment() == taCenter     ? DT_CENTER
                                                                    : DT_LEFT;
            DrawText(canvas.Handle(), item->SubItems()[column - 1], text,
                     align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        }
        x += c->Width();
    }
}

void TCustomListView::PaintHeader(TCanvas& canvas, const TLayout& layout)
{
    const TRect view = ViewArea();
    HDC dc = canvas.Handle();
    const TSavedDCState saved(dc);
    dc->IntersectClipRect({view.Left, view.Top, view.Right, view.Top + layout.HeaderHeight});
    // The captions are drawn on the context itself, whatever the items
    // left on it.
    dc->TextColor = ColorToRGB(clBtnText);
    dc->BkMode = TRANSPARENT;
    // The header scrolls sideways with the content but stays fixed vertically.
    int x = view.Left - FOrigin.X;
    for (int column = 0; column < FColumns->Count(); ++column) {
        const TListColumn* c = FColumns->Items(column);
        TRect r{x, view.Top, x + c->Width(), view.Top + layout.HeaderHeight};
        DrawEdge(dc, r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
        TRect text{r.Left + kColumnTextIndent, r.Top, r.Right - kColumnTextIndent, r.Bottom};
        const unsigned align = c->Alignment() == taRightJustify ? DT_RIGHT : c->Alignment() == taCenter ? DT_CENTER : DT_LEFT;
        DrawText(dc, c->Caption(), text, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        x += c->Width();
    }
    if (x < view.Right) {
        // The space right of the last column shows a blank raised header; +2 pushes its right edge
        // past the view.
        TRect rest{x, view.Top, view.Right + 2, view.Top + layout.HeaderHeight};
        DrawEdge(dc, rest, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
}

// ---- Mouse and keyboard ---------------------------------------------------

void TCustomListView::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    const bool wasFocused = Focused();
    // The list takes the focus first; wasFocused decides whether a click may start an edit.
    if (CanFocus() && !wasFocused) SetFocus();
    if (button == mbLeft || button == mbRight) {
        TLVHitTestInfo info;
        info.Point = {x, y};
        Perform(LVM_HITTEST, 0, reinterpret_cast<std::intptr_t>(&info));
        TListItem* item = info.Item >= 0 && info.Item < FItems->Count() ? FItems->Item(info.Item) : nullptr;
        const bool multi = !(ListStyle() & LVS_SINGLESEL);
        // Any press stops a pending slow-click edit.
        if (HandleAllocated()) KillTimer(Handle(), kEditTimer);
        FPendingEdit = nullptr;
        if (!item) {
            // A left click on empty space clears the selection unless Ctrl is held.
            if (!shift.Contains(ssCtrl) && button == mbLeft) SetSelected(nullptr);
        } else if (shift.Contains(ssCtrl) && multi && button == mbLeft) {
            // Ctrl+click toggles the item's selection and, if that goes through, focuses it.
            if (ChangeItemState(item, item->Selected() ? 0u : unsigned{LVIS_SELECTED}, LVIS_SELECTED)) SetItemFocused(item);
        } else {
            // A second click on the selected caption edits it, unless it
            // turns out to be a double click.
            const bool editClick = button == mbLeft && wasFocused && !shift.Contains(ssDouble) && item->Selected() &&
                                   info.Flags == LVHT_ONITEMLABEL && (ListStyle() & LVS_EDITLABELS) && !FReadOnly;
            const TDispatchGuard guard(this);
            // A right click on an item inside a multiple selection keeps the selection.
            if (!item->Selected() || SelCount() > 1 || button == mbLeft) SelectOnly(item);
            // A handler of the selection may have deleted the item or the list.
            if (IsBeingDestroyed()) return;
            // If the item is gone, the base handling still runs.
            if (!FItems->Holds(item)) return TCustomControl::MouseDown(button, shift, x, y);
            if (editClick) {
                FPendingEdit = item;
                // The edit starts when the timer fires, unless another press stops the timer
                // first.
                SetTimer(Handle(), kEditTimer, kEditDelay);
            }
            item->MakeVisible(false);
        }
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

// Returns the index to move to, or -1 when the key does not navigate.
int TCustomListView::NavigationTarget(std::uint16_t key, int from)
{
    const int last = FItems->Count() - 1;
    if (last < 0) return -1;
    if (key == VK_HOME) return 0;
    if (key == VK_END) return last;
    // Without a focused item every direction starts at the first.
    if (from < 0) return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT ? 0 : -1;
    const TLayout layout = Layout();
    // Within a line neighbours are one apart; across lines, a line apart.
    // Items placed by hand have no grid: the keys step through them in order.
    const int along = 1;
    // Example: row-major with 3 per line, Right steps 1 and Down steps 3; column-major it is the
    // other way round.
    const int across = FPlacedCount > 0 ? 1 : layout.PerLine;
    const int horizontal = layout.ColumnMajor ? across : along;
    const int vertical = layout.ColumnMajor ? along : across;
    const TRect area = ItemsArea();
    // A page is the number of fully visible lines less one. Example: a 400-high row-major area
    // with 76-high cells holds 5 lines, so a page is 4 lines, 12 items at 3 per line.
    const int pageLines = std::max(1, (layout.ColumnMajor ? area.Width() / layout.Cell.cx : area.Height() / layout.Cell.cy) - 1);
    const int page = pageLines * (layout.ColumnMajor ? horizontal : vertical);
    int target = from;
    switch (key) {
    case VK_LEFT:
        // Left and Right do not move the selection in the report view; KeyDown scrolls instead.
        if (layout.Type == LVS_REPORT) return -1;
        target = from - horizontal;
        break;
    case VK_RIGHT:
        if (layout.Type == LVS_REPORT) return -1;
        target = from + horizontal;
        break;
    case VK_UP: target = from - vertical; break;
    case VK_DOWN: target = from + vertical; break;
    case VK_PRIOR: return std::max(0, from - page);
    case VK_NEXT: return std::min(last, from + page);
    default: return -1;
    }
    // A step past either end stays on the current item.
    return target >= 0 && target <= last ? target : from;
}

void TCustomListView::KeyDown(std::uint16_t& key, TShiftState shift)
{
    // The base handler runs first, so an OnKeyDown that sets the key to 0 stops everything below.
    TCustomControl::KeyDown(key, shift);
    if (key == 0) return;
    if (key == VK_F2) {
        if (FFocusedItem) FFocusedItem->EditCaption();
        key = 0;
        return;
    }
    if (key == VK_SPACE && shift.Contains(ssCtrl) && FFocusedItem && !(ListStyle() & LVS_SINGLESEL)) {
        ChangeItemState(FFocusedItem, FFocusedItem->Selected() ? 0u : unsigned{LVIS_SELECTED}, LVIS_SELECTED);
        key = 0;
        return;
    }
    if ((key == VK_LEFT || key == VK_RIGHT) && Layout().Type == LVS_REPORT) {
        // The report view scrolls 20 pixels sideways per key.
        Perform(LVM_SCROLL, key == VK_LEFT ? -20 : 20, 0);
        key = 0;
        return;
    }
    const int target = NavigationTarget(key, FFocusedItem ? FFocusedItem->Index() : -1);
    if (target < 0) return;
    const TDispatchGuard guard(this);
    TListItem* item = FItems->Item(target);
    key = 0;
    // With Ctrl in multi-select mode, only the focus moves.
    if (shift.Contains(ssCtrl) && !(ListStyle() & LVS_SINGLESEL))
        SetItemFocused(item);
    else
        SelectOnly(item);
    // A handler of the selection may have deleted the item.
    if (!IsBeingDestroyed() && FItems->Holds(item)) item->MakeVisible(false);
}

bool TCustomListView::WantsKey(std::uint16_t key)
{
    // The arrow keys are the ones the list asks to receive.
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

void TCustomListView::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case LVM_SETBKCOLOR:
        // The color is only stored; painting reads it.
        FBkColor = static_cast<TColor>(message.LParam);
        message.Result = 1;
        Invalidate();
        return;
    case LVM_SETTEXTBKCOLOR:
        FTextBkColor = static_cast<TColor>(message.LParam);
        message.Result = 1;
        Invalidate();
        return;
    // Cell sizes depend on the images, so the list relayouts.
    case LVM_SETIMAGELIST: Relayout(); return;
    case LVM_INSERTITEM: LVMInsertItem(message); return;
    case LVM_DELETEITEM: LVMDeleteItem(message); return;
    case LVM_GETITEMRECT: LVMGetItemRect(message); return;
    case LVM_SETITEMPOSITION32: LVMSetItemPosition(message); return;
    case LVM_HITTEST: LVMHitTest(message); return;
    case LVM_ENSUREVISIBLE: LVMEnsureVisible(message); return;
    case LVM_SCROLL: LVMScroll(message); return;
    case LVM_ARRANGE:
        // Returns every item to the grid.
        for (TListItem* item : FItems->FItems) item->FPlaced = false;
        FPlacedCount = 0;
        message.Result = 1;
        Relayout();
        return;
    case LVM_GETORIGIN:
        if (auto* p = reinterpret_cast<TPoint*>(message.LParam)) *p = FOrigin;
        message.Result = 1;
        return;
    case LVM_EDITLABEL: LVMEditLabel(message); return;
    case LVM_GETEDITCONTROL:
        // 0 while no editor exists.
        message.Result = FEditor && FEditor->HandleAllocated() ? reinterpret_cast<std::intptr_t>(FEditor->Handle()) : 0;
        return;
    case CN_NOTIFY: CNNotify(message); return;
    case WM_SETREDRAW:
        TCustomControl::Dispatch(message);
        // Turning redraw back on relayouts what changed meanwhile.
        if (message.WParam) Relayout();
        return;
    case WM_STYLECHANGED:
        TCustomControl::Dispatch(message);
        if (message.WParam == GWL_STYLE) {
            FViewStyle = ViewStyleOf(GetWindowLong(Handle(), GWL_STYLE));
            Relayout();
        }
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
        // A press on the list ends an edit in progress first.
        FinishEdit(true);
        break;
    case WM_TIMER:
        if (static_cast<unsigned>(message.WParam) == kEditTimer) {
            KillTimer(Handle(), kEditTimer);
            // The pending edit is cleared even when the edit does not start.
            TListItem* item = FPendingEdit;
            FPendingEdit = nullptr;
            // An edit the list cannot give the focus to (a modal window
            // came up meanwhile) would take no keys: it does not start.
            if (item && item == FFocusedItem && item->Selected() && !FEditor && CanFocus()) item->EditCaption();
            return;
        }
        break;
    case WM_MOUSEWHEEL: {
        // A positive notch count scrolls back, up or left. Example: one notch in a report view
        // with 20-high rows scrolls 3 × 20 = 60 pixels up.
        const int notches = FWheel.Take(message);
        const TLayout layout = Layout();
        // The list view and the column-major small-icon view scroll one column per notch.
        if (layout.ColumnMajor && layout.Type != LVS_ICON)
            Perform(LVM_SCROLL, -notches * layout.Cell.cx, 0);
        else
            Perform(LVM_SCROLL, 0, -notches * kLinesPerNotch * layout.Cell.cy);
        message.Result = 1;
        return;
    }
    case WM_ERASEBKGND: WMEraseBkgnd(message); return;
    case WM_SIZE:
        TCustomControl::Dispatch(message);
        // A new size changes the view and the scroll bars.
        Relayout();
        return;
    case WM_SETFOCUS:
    // The focus changes selection colors and the focus rectangle.
    case WM_KILLFOCUS: Invalidate(); break;
    case CM_COLORCHANGED:
        // The control's color becomes both the background and the text background.
        Perform(LVM_SETBKCOLOR, 0, static_cast<std::intptr_t>(Color()));
        Perform(LVM_SETTEXTBKCOLOR, 0, static_cast<std::intptr_t>(Color()));
        break;
    case CM_FONTCHANGED:
        TCustomControl::Dispatch(message);
        FMeasure.Canvas().SetFont(Font());
        FLineHeight = LineHeight(Font());
        // Caption widths are measured again with the new font, since the list-view cell depends on
        // the widest.
        FListTextWidth = 0;
        for (TListItem* item : FItems->FItems) FListTextWidth = std::max(FListTextWidth, TextWidth(item->Caption()));
        Relayout();
        return;
    case CM_CTL3DCHANGED:
        // A bordered list is rebuilt, since its border is made at creation.
        if (FBorderStyle == bsSingle) RecreateWnd();
        break;
    default: break;
    }
    TCustomControl::Dispatch(message);
}
