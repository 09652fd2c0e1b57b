#pragma once

#include "platform/controls/CustomControl.h"
#include "platform/controls/WheelAccumulator.h"
#include "platform/controls/ListItems.h"
#include "platform/graphics/ImageList.h"

#include <functional>
#include <memory>
#include <string>

class TScrollBar;
class TListViewEditor;

// Messages of the list view.
enum : std::uint32_t {
    LVM_FIRST = 0x1000,
    LVM_SETBKCOLOR = LVM_FIRST + 1,         // LParam: the colour
    LVM_SETIMAGELIST = LVM_FIRST + 3,       // WParam: LVSIL_, LParam: TImageList*
    LVM_INSERTITEM = LVM_FIRST + 7,         // WParam: index, LParam: TListItem*; answers the index
    LVM_DELETEITEM = LVM_FIRST + 8,         // WParam: index
    LVM_GETITEMRECT = LVM_FIRST + 14,       // WParam: index, LParam: TRect* (Left holds the LVIR_ code)
    LVM_HITTEST = LVM_FIRST + 18,           // LParam: TLVHitTestInfo*; answers the item or -1
    LVM_ENSUREVISIBLE = LVM_FIRST + 19,     // WParam: index, LParam: partial OK
    LVM_SCROLL = LVM_FIRST + 20,            // WParam: dx, LParam: dy, in pixels
    LVM_ARRANGE = LVM_FIRST + 22,
    LVM_EDITLABEL = LVM_FIRST + 23,         // WParam: index, -1 cancels; answers the editor or 0
    LVM_GETEDITCONTROL = LVM_FIRST + 24,    // answers the editor while editing, else 0
    LVM_SETTEXTBKCOLOR = LVM_FIRST + 38,    // LParam: the colour
    LVM_GETORIGIN = LVM_FIRST + 41,         // LParam: TPoint* receiving the scroll offset
    LVM_SETITEMPOSITION32 = LVM_FIRST + 49  // WParam: index, LParam: TPoint*
};

// Notification codes, sent by the list to itself as CN_NOTIFY.
enum : int {
    NM_CUSTOMDRAW = -12,
    LVN_ITEMCHANGING = -100,    // answer nonzero to refuse
    LVN_ITEMCHANGED = -101,
    LVN_INSERTITEM = -102,
    LVN_DELETEITEM = -103,
    LVN_BEGINLABELEDIT = -105,  // answer nonzero to refuse the edit
    LVN_ENDLABELEDIT = -106     // answer nonzero to accept the new text
};

// Window styles (GWL_STYLE).
enum : unsigned {
    LVS_ICON = 0, LVS_REPORT = 1, LVS_SMALLICON = 2, LVS_LIST = 3, LVS_TYPEMASK = 3, LVS_SINGLESEL = 4,
    LVS_SHOWSELALWAYS = 8, LVS_NOLABELWRAP = 0x80, LVS_EDITLABELS = 0x200, LVS_ALIGNLEFT = 0x800,
    LVS_NOSCROLL = 0x2000
};

enum : unsigned { LVIS_FOCUSED = 1, LVIS_SELECTED = 2 };
// What changed, in TNMListView::Changed.
enum : unsigned { LVIF_TEXT = 1, LVIF_IMAGE = 2, LVIF_STATE = 8 };
enum : int { LVIR_BOUNDS = 0, LVIR_ICON = 1, LVIR_LABEL = 2, LVIR_SELECTBOUNDS = 3 };
enum : int { LVSIL_NORMAL = 0, LVSIL_SMALL = 1 };
enum : unsigned { LVHT_NOWHERE = 1, LVHT_ONITEMICON = 2, LVHT_ONITEMLABEL = 4 };

// Custom draw stages and answers.
enum : unsigned {
    CDDS_PREPAINT = 1, CDDS_POSTPAINT = 2, CDDS_ITEMPREPAINT = 0x10001, CDDS_ITEMPOSTPAINT = 0x10002
};
enum : std::intptr_t {
    CDRF_DODEFAULT = 0, CDRF_SKIPDEFAULT = 4, CDRF_NOTIFYPOSTPAINT = 0x10, CDRF_NOTIFYITEMDRAW = 0x20
};

struct TNMListView {
    int Code = 0;
    int Item = -1;
    unsigned OldState = 0;
    unsigned NewState = 0;
    unsigned Changed = 0;
};

struct TNMLVDispInfo {
    int Code = 0;
    int Item = -1;
    std::string Text;
    bool HasText = false;
};

struct TNMLVCustomDraw {
    int Code = NM_CUSTOMDRAW;
    unsigned DrawStage = 0;
    HDC Dc = nullptr;
    TRect Rect;
    int ItemSpec = -1;
    unsigned ItemState = 0;
};

struct TLVHitTestInfo {
    TPoint Point;
    unsigned Flags = 0;
    int Item = -1;
};

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum TItemChange { ctText, ctImage, ctState };

using TLVChangeEvent = std::function<void(TObject* Sender, TListItem* Item, TItemChange Change)>;
using TLVChangingEvent =
    std::function<void(TObject* Sender, TListItem* Item, TItemChange Change, bool& AllowChange)>;
using TLVSelectItemEvent = std::function<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVItemEvent = std::function<void(TObject* Sender, TListItem* Item)>;
using TLVEditingEvent = std::function<void(TObject* Sender, TListItem* Item, bool& AllowEdit)>;
using TLVEditedEvent = std::function<void(TObject* Sender, TListItem* Item, std::string& S)>;

class TCustomListView;

// How the icon view shows captions.
class TIconOptions : public TPersistent {
public:
    explicit TIconOptions(TCustomListView* list) : FList(list) {}
    // Captions too wide for their cell wrap onto a second line.
    bool WrapText() const { return FWrapText; }
    void SetWrapText(bool value);
    void Assign(const TPersistent* source) override;

private:
    TCustomListView* FList;
    bool FWrapText = true;
};

// A list of items shown as large icons, small icons, a list or a report
// with columns. Every operation is a message (LVM_...) and every change is
// announced as a CN_NOTIFY the list sends itself, so a descendant can answer
// any of them in Dispatch before (or instead of) the default handling here.
class TCustomListView : public TCustomControl {
public:
    explicit TCustomListView(TComponent* owner);
    ~TCustomListView() override;

    TListItems& Items() { return *FItems; }
    TListColumns& Columns() { return *FColumns; }
    TIconOptions& IconOptions() { return *FIconOptions; }

    TViewStyle ViewStyle() const { return FViewStyle; }
    virtual void SetViewStyle(TViewStyle value);
    TImageList* LargeImages() const { return FLargeImages; }
    void SetLargeImages(TImageList* value);
    TImageList* SmallImages() const { return FSmallImages; }
    void SetSmallImages(TImageList* value);

    // The first selected item, or null; setting selects that item alone.
    TListItem* Selected() const;
    void SetSelected(TListItem* value);
    int SelCount() const;
    TListItem* ItemFocused() const { return FFocusedItem; }
    void SetItemFocused(TListItem* value);

    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);

    // The item at a client point, or null.
    TListItem* GetItemAt(int x, int y);
    bool IsEditing() const { return FEditor != nullptr; }
    // The scroll offset of the view.
    TPoint ViewOrigin();
    // The window style bits in effect (LVS_...).
    unsigned ListStyle();

    // Makes the items; a descendant returns its own item class.
    virtual TListItem* CreateListItem();

    void Dispatch(TMessage& message) override;
    void Notification(TComponent* component, TOperation operation) override;

    TLVChangeEvent OnChange;
    TLVChangingEvent OnChanging;
    TLVSelectItemEvent OnSelectItem;
    TLVItemEvent OnInsert;
    TLVItemEvent OnDeletion;
    TLVEditingEvent OnEditing;
    TLVEditedEvent OnEdited;

protected:
    // Between these, items moved with LVM_SETITEMPOSITION32 wait for one
    // relayout at the end, so a descendant placing every item pays once.
    void BeginItemPlacement() { ++FPlacementDepth; }
    void EndItemPlacement();
    // The height of one line of text in the list's font.
    int TextLineHeight() const { return FLineHeight; }

    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    bool WantsKey(std::uint16_t key) override;

private:
    friend class TListItem;
    friend class TListItems;
    friend class TListColumn;
    friend class TListColumns;
    friend class TIconOptions;
    friend class TListViewEditor;

    // Where items go: a grid of equal cells filled line by line (rows, or
    // columns when ColumnMajor), unless an item was placed by hand.
    struct TLayout {
        unsigned Type = LVS_ICON;
        TSize Cell;
        TSize Icon;
        int PerLine = 1;
        bool ColumnMajor = false;
        TPoint Origin;         // of the grid, in view coordinates
        int HeaderHeight = 0;  // report view
        bool WrapLabels = false;
    };

    TLayout Layout();
    TLayout LayoutFor(TSize view);
    TSize ContentExtent(const TLayout& layout);
    // The client area less the scroll bars.
    TRect ViewArea();
    // The part of the view area items show in (below the report header).
    TRect ItemsArea();
    TPoint ItemPosition(const TListItem* item, const TLayout& layout) const;
    // A rectangle of an item in view coordinates (before scrolling).
    TRect ItemRectInView(TListItem* item, int code, const TLayout& layout);
    // Calls `visit` for the index of every item whose bounds meet `area`
    // (view coordinates), in index order, without looking at the others
    // when the grid places all items.
    void ForItemsIn(const TRect& area, const TLayout& layout, const std::function<void(int)>& visit);
    // Whether items placed by hand have tops that never fall with the index
    // (a column placed from the top); known until an item moves or the list
    // changes.
    bool PlacedInRowOrder();
    int TextWidth(const std::string& text);

    // Changes LVIS_ bits of an item through LVN_ITEMCHANGING/CHANGED; false
    // when refused.
    bool ChangeItemState(TListItem* item, unsigned state, unsigned mask);
    bool NotifyItemChanging(TListItem* item, unsigned changed, unsigned newState);
    void NotifyItemChanged(TListItem* item, unsigned changed, unsigned oldState);
    std::intptr_t Notify(void* data) { return Perform(CN_NOTIFY, 0, reinterpret_cast<std::intptr_t>(data)); }
    void CNNotify(TMessage& message);
    void SelectOnly(TListItem* item);
    void ItemCaptionChanged(TListItem* item);

    // Default handlers of the LVM_ messages.
    void LVMInsertItem(TMessage& message);
    void LVMDeleteItem(TMessage& message);
    void LVMGetItemRect(TMessage& message);
    void LVMSetItemPosition(TMessage& message);
    void LVMHitTest(TMessage& message);
    void LVMEnsureVisible(TMessage& message);
    void LVMScroll(TMessage& message);
    void LVMEditLabel(TMessage& message);

    void UpdateStyle();
    unsigned PropertyStyle() const;
    void Relayout();
    void UpdateScrollBars();
    void ScrollBarMoved();
    void SetImageList(TImageList*& field, TChangeLink& link, TImageList* value, int which);

    void PaintItem(TCanvas& canvas, TListItem* item, const TLayout& layout, const TRect& bounds);
    void PaintLabel(TCanvas& canvas, TListItem* item, const TRect& r, unsigned format);
    void PaintHeader(TCanvas& canvas, const TLayout& layout);
    void WMEraseBkgnd(TMessage& message);

    // Ends the caption editor, committing its text or not; sends
    // LVN_ENDLABELEDIT.
    void FinishEdit(bool commit);
    void PlaceEditor();
    int NavigationTarget(std::uint16_t key, int from);

    std::unique_ptr<TListItems> FItems;
    std::unique_ptr<TListColumns> FColumns;
    std::unique_ptr<TIconOptions> FIconOptions;
    TViewStyle FViewStyle = vsIcon;
    TImageList* FLargeImages = nullptr;
    TImageList* FSmallImages = nullptr;
    std::unique_ptr<TChangeLink> FLargeLink;
    std::unique_ptr<TChangeLink> FSmallLink;
    TListItem* FFocusedItem = nullptr;
    bool FHideSelection = true;
    bool FReadOnly = false;
    bool FMultiSelect = false;
    TBorderStyle FBorderStyle = bsSingle;
    TColor FBkColor = clWindow;
    TColor FTextBkColor = clWindow;

    TPoint FOrigin;          // scroll offset
    TSize FViewSize;         // the view area's size, set with the scroll bars
    int FPlacedCount = 0;    // items placed by hand
    TRect FPlacedExtent;     // ... and the area they cover
    int FPlacementDepth = 0;
    bool FPlacedOrderKnown = false;
    bool FPlacedInRowOrder = false;
    int FListTextWidth = 0;  // the widest caption measured, for the list view's columns
    int FLineHeight = 16;
    TBitmap FMeasure;
    TScrollBar* FHorzBar = nullptr;
    TScrollBar* FVertBar = nullptr;
    bool FSyncingBars = false;
    TWheelAccumulator FWheel;

    TListViewEditor* FEditor = nullptr;
    TListItem* FEditItem = nullptr;
    TListItem* FClosingEdit = nullptr;  // the item of an edit that is ending, while it is still there
    TListItem* FPendingEdit = nullptr;  // a click on a selected caption starts an edit soon
};

class TListView : public TCustomListView {
public:
    using TCustomListView::TCustomListView;
};
