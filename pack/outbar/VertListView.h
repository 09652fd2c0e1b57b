#pragma once

#include "pack/common/Version.h"
#include "pack/outbar/ListViewEx.h"
#include "platform/app/FileKind.h"
#include "platform/controls/WheelAccumulator.h"
#include "platform/core/Cursor.h"
#include "platform/core/Window.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TPopupMenu;
class TTimer;
class TZvScrollButton;

// An item of the vertical list: what clicking it runs.
class TZvVertListItem : public TListItem {
public:
    using TListItem::TListItem;

    // A document, program or address opened with the desktop when the item
    // is executed and no handler did it; empty opens nothing.
    const std::string& Command() const { return FCommand; }
    void SetCommand(const std::string& value) { FCommand = value; }
    // The arguments passed with Command.
    const std::string& Parameters() const { return FParameters; }
    void SetParameters(const std::string& value) { FParameters = value; }

    // Called with the list as sender each time the item is clicked.
    TNotifyEvent OnItemClick;

private:
    std::string FCommand;
    std::string FParameters;
};

using TZvButtonClickEvent = std::function<void(TObject* sender, TListItem* item)>;
using TExecuteItemEvent = std::function<void(TObject* sender, TZvVertListItem* item, bool& processed)>;
using TPopupMenuEvent = std::function<void(TObject* sender, TListItem* item, TPopupMenu*& popupMenu)>;

// How much of an item its frame surrounds: the image (stStandard) or the
// whole row across the list (stExpanded).
enum TSelectionType : std::uint8_t { stStandard, stExpanded };

// The frame one pixel outside an image of `image`'s size centred in `icon`.
TRect ShrinkToImage(const TRect& icon, TSize image);

// The icon list of an out bar's page: one column of items (an image with a
// one-line caption), centred in icon view and left-aligned in small-icon
// view, 10 pixels apart from a 5-pixel margin. The list scrolls by moving
// its items, one slot per step, through small arrow buttons inside its
// client area instead of scroll bars. It paints the items itself: a raised
// frame around the item under the mouse, sunk while pressed, optionally
// filled with HighlightColor; with SunkSelected the selected item keeps a
// sunk frame. A click on an item selects it and runs ButtonClick.
//
// The list control underneath keeps the items, their positions and the
// notifications; the list answers its layout, scrolling and hit-test
// messages itself, so code asking through messages gets its answers.
class TZvVertListView : public TCustomZvListViewEx {
public:
    explicit TZvVertListView(TComponent* owner);
    ~TZvVertListView() override;

    TListItem* CreateListItem() override;

    // The item under the mouse, or null.
    TListItem* HotItem() const { return FHotItem; }
    // The item a held left button went down on, or null.
    TListItem* PressedItem() const { return FPressedItem; }

    bool DragEnabled() const { return FDragEnabled; }
    virtual void SetDragEnabled(bool value);
    TColor DragPlaceColor() const { return FDragPlaceColor; }
    virtual void SetDragPlaceColor(TColor value);
    TColor HighlightColor() const { return FHighlightColor; }
    virtual void SetHighlightColor(TColor value);
    TColor HighlightFontColor() const { return FHighlightFontColor; }
    virtual void SetHighlightFontColor(TColor value);
    bool HighlightSelection() const { return FHighlightSelection; }
    virtual void SetHighlightSelection(bool value);
    TSelectionType SelectionType() const { return FSelectionType; }
    virtual void SetSelectionType(TSelectionType value);
    bool SunkSelected() const { return FSunkSelected; }
    virtual void SetSunkSelected(bool value);
    // Icon and small-icon views only; others raise "Invalid view style".
    void SetViewStyle(TViewStyle value) override;
    const TZvVersion& Version() const { return FVersion; }
    void SetVersion(const TZvVersion& value) { FVersion = value; }
    // The image lists chosen for this list, as form descriptions hold them;
    // a descendant may take them from elsewhere when it has none.
    virtual TImageList* OwnLargeImages() const { return LargeImages(); }
    virtual void SetOwnLargeImages(TImageList* value) { SetLargeImages(value); }
    virtual TImageList* OwnSmallImages() const { return SmallImages(); }
    virtual void SetOwnSmallImages(TImageList* value) { SetSmallImages(value); }

    // Places every item in the column, from the current scroll origin.
    void ArrangeItems();
    // Whether the item's bounds lie in the visible band of the list (with
    // `partial`, a bounds bottom short of the client bottom is enough).
    bool IsItemVisible(TListItem* item, bool partial);
    // The rectangle of the item's frame; its right and bottom edges are
    // drawn too.
    TRect ItemFrameRect(TListItem* item);
    // Makes `item` the selected and focused item, if it is not already.
    void SelectItem(TListItem* item);

    // Ends a running item drag without a drop; the release that follows is
    // no click.
    void CancelItemDrag();
    // Whether an item of this list is being dragged.
    bool ItemDragging() const { return FDragging; }
    // The place (the index an item dropped here would take) the marker
    // shows, or -1.
    int DragPlaceIndex() const { return FDragPlaceIndex; }
    // The place an item dropped at a client point would take: before the
    // first item whose top lies below the point, or after the last one
    // while that is fully shown; -1 over an item or outside.
    int DropIndexAt(int x, int y);
    // The place files dropped from the desktop at a client point take: the
    // marker's place, and on an item the gap nearer to the point, since
    // the desktop's drag shows no marker to aim with; -1 outside.
    int FileDropIndexAt(int x, int y);

    // With AcceptFiles, files dropped from the desktop become items that
    // open them (caption: the file's name; Command: its path). Each kind of
    // file gets the image at this index (-1: none); an index the shown
    // images lack gives image 0. By default every kind gets image 0, the
    // list's first: which picture suits which kind depends on the images a
    // program gives the list.
    int FileKindImageIndex(TFileKind kind) const;
    void SetFileKindImageIndex(TFileKind kind, int index);

    // What one item holds: its look and what clicking it opens.
    struct TShortcutItem {
        std::string Caption;
        int ImageIndex = -1;
        std::string Command;
        std::string Parameters;
    };
    // Inserts `shortcuts` in order from index `place` (kept within the
    // list) and arranges the list once. The handlers the insertion runs
    // (OnInsert, OnChange) may delete items or free the list; the insertion
    // then stops there. Returns the last new item if it is still in the
    // list, else null.
    TListItem* InsertShortcuts(const std::vector<TShortcutItem>& shortcuts, int place);

    // Scrolling by one slot, as the arrow buttons do; up stops at the origin.
    void ScrollDownStep();
    void ScrollUpStep();
    bool CanScrollDown();
    bool CanScrollUp();
    TZvScrollButton* ScrollDownButton() const { return FScrollDownButton; }
    TZvScrollButton* ScrollUpButton() const { return FScrollUpButton; }
    // The height of one item slot; a slot and its gap make one scroll step.
    int ItemHeight() const { return FItemHeight; }

    TZvButtonClickEvent OnButtonClick;
    TExecuteItemEvent OnExecuteItem;
    TPopupMenuEvent OnPopupMenu;

    void Dispatch(TMessage& message) override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    TPopupMenu* GetPopupMenu() override;

protected:
    // The item was clicked: executed, then its own OnItemClick, then
    // OnButtonClick.
    virtual void ButtonClick(TListItem* item);
    // Runs OnExecuteItem and, unless it processed the item, opens its
    // Command with the desktop. Answers whether a handler processed it.
    virtual bool ExecuteItem(TZvVertListItem* item);
    // The popup menu for an item (or for no item): PopupMenu unless
    // OnPopupMenu chooses another.
    virtual TPopupMenu* GetItemPopupMenu(TListItem* item);
    // Called each time an item of this list becomes selected.
    virtual void ItemSelected() {}

    // Holds an item for the length of a call that may run handlers, and
    // forgets it when a handler deletes it.
    class TItemWatch;

    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void DragOver(TObject* source, int x, int y, TDragState state, bool& accept) override;
    void DragDrop(TObject* source, int x, int y) override;
    // Moves or copies the dragged item into a target icon list.
    void DoEndDrag(TObject* target, int x, int y) override;
    // The files become items at FileDropIndexAt in their order, then
    // OnDropFiles runs; a file that cannot become one is named in an
    // Exception once the others are in.
    void DropFiles(const std::vector<std::string>& files, int x, int y) override;
    void PaintAfterItems() override;

private:
    bool Designing() const { return ComponentState().Contains(csDesigning); }
    bool Loading() const { return ComponentState().Contains(csLoading); }
    TImageList* ViewImages() const;
    // The list control's own rectangle of an item, before this list trims it.
    TRect ControlItemRect(int index, int code);
    TRect ItemRect(TListItem* item, TDisplayCode code) { return item->DisplayRect(code); }
    void ApplyColors();
    void ForgetItem(TListItem* item);

    // Messages this list answers itself.
    void LVMArrange(TMessage& message);
    void LVMGetOrigin(TMessage& message);
    // Image lists and styles change the items' sizes: the column again.
    void InheritedThenArrange(TMessage& message);
    void CMColorChanged(TMessage& message);
    void LVMGetItemRect(TMessage& message);
    void LVMHitTest(TMessage& message);
    int ExpandedHitTest(TPoint p);
    // The first index whose item `holds` (false for all before it, true for
    // all after it, as the column runs down), or the item count.
    int FirstItemWhere(const std::function<bool(int)>& holds);
    void ShowLastItemAfterDeletion();
    void LVMScroll(TMessage& message);
    void LVMEnsureVisible(TMessage& message);
    void LVMInsertItem(TMessage& message);
    void LVMDeleteItem(TMessage& message);
    void WMSetRedraw(TMessage& message);
    void WMSize(TMessage& message);
    void WMMouseWheel(TMessage& message);
    void WMLButtonDown(TMessage& message);
    void WMLButtonUp(TMessage& message);
    void WMRButtonDown(TMessage& message);
    void WMButtonDblClk(TMessage& message, TMouseButton button);
    void WMCancelMode(TMessage& message);
    void WMSetCursor(TMessage& message);
    void WMCaptureChanged(TMessage& message);
    // Forgets a press of the left button without clicking.
    void EndPress();
    void CMMouseLeave(TMessage& message);
    void CMFontChanged(TMessage& message);
    void CNNotify(TMessage& message);
    void CustomDraw(TMessage& message);
    void ItemChanged(const TNMListView& change);
    // Items placed within one scope share one relayout of the list control.
    class TItemPlacement {
    public:
        explicit TItemPlacement(TZvVertListView& list) : FList(list) { FList.BeginItemPlacement(); }
        ~TItemPlacement() { FList.EndItemPlacement(); }
        TItemPlacement(const TItemPlacement&) = delete;
        TItemPlacement& operator=(const TItemPlacement&) = delete;

    private:
        TZvVertListView& FList;
    };
    // Runs the list control's own handling of a message.
    void Inherited(TMessage& message) { TCustomZvListViewEx::Dispatch(message); }

    void ScrollIntoView(TListItem* item);
    void UpdateScrollButtons();
    TZvScrollButton* CreateScrollButton(bool down);

    // Painting, inside the buffered paint pass.
    void PaintItem(TListItem* item);
    // Whether the item is painted over its highlight fill after the others.
    bool PaintedWithFrame(TListItem* item);
    void DrawItemFrame(TListItem* item, bool pressed);
    void DrawFrame(TListItem* item, TColor topLeft, TColor bottomRight);
    void InvalidateItemFrame(TListItem* item);
    void InvalidateItem(TListItem* item, bool force);
    // Frames whose look depends on an appearance value, before and after it
    // changes.
    void InvalidateFrames();

    // Hot tracking.
    void SetHotItem(TListItem* item);
    void UpdateHotItem(int x, int y);
    void UpdateHotItemAtCursor();
    void HotTimerTick();
    void WMRButtonUp(TMessage& message);

    // Item drag, the source's side: the list holds the mouse, asks the
    // control under it on every move and drops or cancels itself.
    void StartItemDrag(TShiftState shift);
    void DragItemMove(TShiftState shift, int x, int y);
    void EndItemDrag(TShiftState shift, int x, int y);
    void UpdateDragMode(bool copy);
    bool QueryDropTarget(TWinControl* control, int x, int y);
    void SetDropTarget(TWinControl* target);
    void ShowCursor(TCursor cursor);
    TCursor DragFeedbackCursor() const { return FDropAccepted ? DragCursor() : crNoDrop; }
    static bool KeyboardWatch(std::uint16_t key, bool down);
    void WatchKeyboard();
    static void StopWatchingKeyboard();
    static void CopyItem(TListItem* to, TListItem* from);

    // The drop place marker, the target's side.
    void DrawDragPlace(bool erase);
    int DragPlaceY();
    int DragPlaceSpan() const;
    void ForgetDragPlace();
    void SetAutoScrollControl(TControl* control);

    // Caption editing: the editor spans the list's width.
    void BeginLabelEdit(const TNMLVDispInfo& edit);
    void EndLabelEdit();
    void EditWndProc(TMessage& message);

    // Drag auto-scrolling.
    void DragScrollZones(TControl* source, int x, int y);
    void StartAutoScroll(TControl* source, int x, TZvScrollButton* button, int y);
    void AutoScrollTick();

    int FMargin = 5;
    int FItemHeight = 0;
    int FItemTopOffset = 0;
    int FArrangedWidth = 0;  // the client width the items were last arranged for
    TPoint FOrigin;
    int FRedrawLock = 0;
    bool FDeletedWhileLocked = false;
    int FInternalChange = 0;
    bool FDestroying = false;
    TWheelAccumulator FWheel;

    bool FDragEnabled = true;
    TColor FDragPlaceColor = clBlack;
    TColor FHighlightColor = clBtnFace;
    TColor FHighlightFontColor = clBlack;
    bool FHighlightSelection = false;
    TSelectionType FSelectionType = stStandard;
    bool FSunkSelected = false;
    TZvVersion FVersion;

    TListItem* FHotItem = nullptr;
    TTimer* FHotTimer = nullptr;
    // The list's context menu is open: the menu's commands act on the hot
    // item, so it stays the item the menu was opened over while the pointer
    // moves onto the menu.
    bool FMenuShowing = false;
    TListItem* FLastSelected = nullptr;
    // The selected item, while a paint pass runs.
    TListItem* FPaintSelected = nullptr;

    TZvScrollButton* FScrollDownButton = nullptr;
    TZvScrollButton* FScrollUpButton = nullptr;
    TTimer* FScrollTimer = nullptr;
    bool FAutoScrollDown = false;
    TControl* FAutoScrollControl = nullptr;
    TPoint FAutoScrollPos;

    TListItem* FPressedItem = nullptr;
    bool FMouseDown = false;
    TPoint FDownPos;
    bool FDragging = false;
    bool FDragCopy = false;
    bool FDragCancelled = false;
    TWinControl* FDropTarget = nullptr;
    bool FDropAccepted = false;
    HCURSOR FSavedCursor = nullptr;
    int FDragPlaceIndex = -1;
    int FLastDropIndex = -1;
    int FDropPlace = -1;  // the target's place, read as the drop comes
    std::array<int, kFileKindCount> FFileKindImages{};

    std::vector<TListItem**> FWatchedItems;

    HWND FEditHandle = nullptr;
    TListItem* FEditItem = nullptr;
    TWindowProc FEditOldWndProc;
    TPoint FEditPos;
    bool FEditSized = false;
};

class TZvVertListView::TItemWatch {
public:
    TItemWatch(TZvVertListView* list, TListItem* item) : FList(list), FItem(item)
    {
        FList->FWatchedItems.push_back(&FItem);
    }
    ~TItemWatch() { std::erase(FList->FWatchedItems, &FItem); }
    TItemWatch(const TItemWatch&) = delete;
    TItemWatch& operator=(const TItemWatch&) = delete;

    // The item, or null once it was deleted.
    TListItem* Item() const { return FItem; }

private:
    TZvVertListView* FList;
    TListItem* FItem;
};

// The first child control of `control` that is a vertical list view, or null.
TZvVertListView* FindVertListView(TControl* control);
