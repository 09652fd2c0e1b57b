/*
 * Keeps a list view's items and report columns. TListItems holds the item pointers in order, and
 * each TListItem stores its own index. Inserting and deleting are requested from the list with
 * LVM_INSERTITEM and LVM_DELETEITEM, whose default handling calls back InsertItem and RemoveItem,
 * so the vector changes only there. Item setters route their changes through the list's
 * LVN_ITEMCHANGING and LVN_ITEMCHANGED notifications; a handler may delete the item meanwhile, in
 * which case it is released and freed when the last running setter returns. Columns are owned by
 * TListColumns and make the list relayout on every change.
 */
#include "platform/controls/ListItems.h"

#include "platform/base/Exception.h"
#include "platform/controls/ListView.h"

#include <algorithm>
#include <numeric>

TListItem::TListItem(TListItems* owner) : FOwner(owner)
{
    // Sub-item texts only change what is drawn, so a change just repaints the list while the item
    // is in one; an item with index -1 belongs to no list and nothing is shown.
    FSubItems.OnChange = [this](TObject*) {
        if (FOwner && FIndex >= 0) FOwner->Owner()->Invalidate();
    };
}

// An item that was never inserted, or was already removed (index -1), is simply destroyed.
// Otherwise it asks its list to delete it, and FDestroying marks it so that LVMDeleteItem removes
// it from the vector without releasing it, which would delete it a second time.
TListItem::~TListItem()
{
    if (!FOwner || FIndex < 0) return;
    TListItems* owner = FOwner;
    owner->FDestroying = this;
    try {
        owner->Owner()->Perform(LVM_DELETEITEM, FIndex);
    } catch (...) {
        // A destructor must not throw; the item leaves its list regardless.
    }
    owner->FDestroying = nullptr;
    // Whatever a descendant's handling did, no list may keep a dangling item.
    if (FIndex >= 0) owner->RemoveItem(FIndex);
}

TCustomListView* TListItem::ListView() const
{
    return FOwner ? FOwner->Owner() : nullptr;
}

bool TListItem::Selected() const
{
    // FState holds the LVIS_ bits; the item counts as selected exactly when LVIS_SELECTED is set.
    return FState & LVIS_SELECTED;
}

bool TListItem::Focused() const
{
    return FState & LVIS_FOCUSED;
}

// Counts the setters running on the item; the last one to return deletes it if Release was called
// meanwhile. Example: an OnChange handler run by SetCaption deletes the item, so Release sees
// FSettersRunning 1 and only sets FReleased; the scope's destructor then drops the count to 0 and
// deletes the item.
class TListItem::TSetterScope {
public:
    explicit TSetterScope(TListItem* item) : FItem(item) { ++FItem->FSettersRunning; }
    ~TSetterScope()
    {
        if (--FItem->FSettersRunning == 0 && FItem->FReleased) delete FItem;
    }
    TSetterScope(const TSetterScope&) = delete;
    TSetterScope& operator=(const TSetterScope&) = delete;

private:
    TListItem* FItem;
};

// Called when the list lets go of the item. The owner is cleared at once, so no setter still
// running can reach the list again; the deletion itself waits for such a setter.
void TListItem::Release()
{
    FOwner = nullptr;
    if (FSettersRunning > 0)
        FReleased = true;
    else
        delete this;
}

// Outside a list the change is just applied and reported as done. Inside one, LVN_ITEMCHANGING may
// refuse it, or its handler may remove the item (index becomes -1); either way nothing is applied
// and the result is false. Otherwise the change is applied and LVN_ITEMCHANGED follows. `what` is
// the LVIF_ bit naming the attribute, and FState goes in as both old and new state because the
// state bits do not change here.
bool TListItem::ChangeAttribute(unsigned what, const std::function<void()>& apply)
{
    TCustomListView* list = FIndex >= 0 ? ListView() : nullptr;
    if (!list) {
        apply();
        return true;
    }
    if (!list->NotifyItemChanging(this, what, FState) || FIndex < 0) return false;
    apply();
    list->NotifyItemChanged(this, what, FState);
    return true;
}

void TListItem::SetCaption(const std::string& value)
{
    if (FCaption == value) return;
    // The scope keeps the item's memory valid even if a handler deletes it, so reading FIndex
    // after ChangeAttribute is always possible.
    const TSetterScope running(this);
    if (ChangeAttribute(LVIF_TEXT, [&] { FCaption = value; }))
        if (TCustomListView* list = FIndex >= 0 ? ListView() : nullptr) list->ItemCaptionChanged(this);
}

void TListItem::SetImageIndex(int value)
{
    if (FImageIndex == value) return;
    const TSetterScope running(this);
    ChangeAttribute(LVIF_IMAGE, [&] { FImageIndex = value; });
    // Repaints whether or not the change was accepted; the index is checked again because a
    // handler may have removed the item.
    if (FIndex >= 0) ListView()->Invalidate();
}

void TListItem::SetOverlayIndex(int value)
{
    if (FOverlayIndex == value) return;
    const TSetterScope running(this);
    ChangeAttribute(LVIF_IMAGE, [&] { FOverlayIndex = value; });
    if (FIndex >= 0) ListView()->Invalidate();
}

void TListItem::SetStateIndex(int value)
{
    if (FStateIndex == value) return;
    const TSetterScope running(this);
    ChangeAttribute(LVIF_IMAGE, [&] { FStateIndex = value; });
    if (FIndex >= 0) ListView()->Invalidate();
}

void TListItem::SetSelected(bool value)
{
    // Outside a list the bit is stored directly and takes effect on insertion; LVMInsertItem picks
    // up an item that arrives focused. Inside one, the list keeps a single focus and, without
    // multi-select, a single selection, and a handler may refuse.
    if (FIndex < 0) {
        FState = value ? FState | LVIS_SELECTED : FState & ~LVIS_SELECTED;
        return;
    }
    ListView()->ChangeItemState(this, value ? unsigned{LVIS_SELECTED} : 0u, LVIS_SELECTED);
}

void TListItem::SetFocused(bool value)
{
    if (FIndex < 0) {
        FState = value ? FState | LVIS_FOCUSED : FState & ~LVIS_FOCUSED;
        return;
    }
    ListView()->ChangeItemState(this, value ? unsigned{LVIS_FOCUSED} : 0u, LVIS_FOCUSED);
}

TPoint TListItem::Position()
{
    // Outside a list, the position last given to SetPosition is returned.
    if (FIndex < 0) return FPosition;
    // The list control's own place for the item: a descendant that scrolls
    // by moving items keeps its offset apart.
    TCustomListView* list = ListView();
    return list->ItemPosition(this, list->Layout());
}

void TListItem::SetPosition(TPoint value)
{
    if (FIndex < 0) {
        FPosition = value;
        return;
    }
    // LVMSetItemPosition copies the point into the item and marks it as placed by hand.
    ListView()->Perform(LVM_SETITEMPOSITION32, FIndex, reinterpret_cast<std::intptr_t>(&value));
}

TRect TListItem::DisplayRect(TDisplayCode code)
{
    if (FIndex < 0) throw Exception("The item is not in a list view");
    // Left carries the requested part in; the list overwrites the whole rectangle with the answer.
    TRect r{static_cast<int>(code), 0, 0, 0};
    ListView()->Perform(LVM_GETITEMRECT, FIndex, reinterpret_cast<std::intptr_t>(&r));
    return r;
}

void TListItem::MakeVisible(bool partialOK)
{
    if (FIndex < 0) return;
    // A nonzero LParam lets LVMEnsureVisible accept an item that already overlaps the area at all.
    ListView()->Perform(LVM_ENSUREVISIBLE, FIndex, partialOK ? 1 : 0);
}

// Returns false outside a list, when the list or the item vanished while focusing, or when
// LVM_EDITLABEL answered 0 (read-only, or OnEditing refused).
bool TListItem::EditCaption()
{
    if (FIndex < 0) return false;
    TCustomListView* list = ListView();
    // Taking the focus runs the program's OnEnter and OnExit, which may free
    // the list or delete this item.
    const TDispatchGuard guard(list);
    // The index is kept so the code can check afterwards that the same item still sits there; the
    // item's own fields cannot be trusted once it may have been deleted.
    const int index = FIndex;
    if (list->CanFocus()) list->SetFocus();
    if (list->IsBeingDestroyed() || index >= list->Items().Count() || list->Items()[index] != this) return false;
    return list->Perform(LVM_EDITLABEL, FIndex) != 0;
}

void TListItem::CancelEdit()
{
    TCustomListView* list = FIndex >= 0 ? ListView() : nullptr;
    // Only the item being edited can cancel the edit; an index of -1 makes LVMEditLabel finish
    // without committing.
    if (list && list->FEditItem == this) list->Perform(LVM_EDITLABEL, -1);
}

void TListItem::Delete()
{
    if (FIndex < 0) throw Exception("The item is not in a list view");
    // Goes through the owner, so the deletion takes the usual LVM_DELETEITEM path and OnDeletion
    // fires.
    FOwner->Delete(FIndex);
}

// Caption and images are copied through their setters, so a list hears of the changes. Data is
// copied as a plain pointer. State, position and owner are not copied.
void TListItem::Assign(const TPersistent* source)
{
    const auto* item = dynamic_cast<const TListItem*>(source);
    if (!item) {
        TPersistent::Assign(source);
        return;
    }
    SetCaption(item->FCaption);
    FData = item->FData;
    SetImageIndex(item->FImageIndex);
    SetOverlayIndex(item->FOverlayIndex);
    SetStateIndex(item->FStateIndex);
    FSubItems.Assign(&item->FSubItems);
}

TListItems::TListItems(TCustomListView* owner) : FOwner(owner) {}

// Setting the index to -1 makes each item's destructor return early, so no LVM_DELETEITEM reaches
// a list that is going away.
TListItems::~TListItems()
{
    // The list is going: items leave quietly, without notifications.
    for (TListItem* item : FItems) {
        item->FIndex = -1;
        item->Release();
    }
}

TListItem* TListItems::Item(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(index);
    return FItems[static_cast<std::size_t>(index)];
}

// The item comes from the list's factory and is owned by the unique_ptr until the list's
// InsertItem records it in FTaken. Example: a descendant that answers LVM_INSERTITEM without
// calling InsertItem leaves FTaken null, and the item is freed along with the exception.
TListItem* TListItems::Insert(int index)
{
    if (index < 0 || index > Count())
        throw EListError(index);
    std::unique_ptr<TListItem> item(FOwner->CreateListItem());
    if (!item) throw Exception("The list view made no item");
    item->FOwner = this;
    TListItem* raw = item.get();
    // Once the list takes the item it owns it, and a handler of the
    // insertion (OnInsert) may even delete it again: after the message the
    // item is asked about only through the list.
    FTaken = nullptr;
    try {
        FOwner->Perform(LVM_INSERTITEM, index, reinterpret_cast<std::intptr_t>(raw));
    } catch (...) {
        // If the list took the item before throwing, the list owns it; releasing the pointer keeps
        // it from being freed twice.
        if (FTaken == raw) item.release();
        throw;
    }
    if (FTaken != raw) throw Exception("The list view did not take the new item");
    item.release();
    // Compares pointers without dereferencing, because an OnInsert handler may already have
    // deleted the item.
    if (!Holds(raw)) throw Exception("The new list item was removed while it was inserted");
    return raw;
}

void TListItems::Delete(int index)
{
    Item(index);  // checks the index
    FOwner->Perform(LVM_DELETEITEM, index);
}

void TListItems::Clear()
{
    // Painting is held off while items are removed from the last one down, so the indexes of the
    // remaining items never shift. EndUpdate also runs on an exception, keeping the update count
    // paired.
    BeginUpdate();
    try {
        while (!FItems.empty()) Delete(Count() - 1);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

bool TListItems::Holds(const TListItem* item) const
{
    return std::find(FItems.begin(), FItems.end(), item) != FItems.end();
}

int TListItems::IndexOf(const TListItem* item) const
{
    // Answers from the item's own index rather than searching; an item of another list, or one
    // already removed, gives -1.
    if (!item || item->FOwner != this || item->FIndex < 0) return -1;
    return item->FIndex;
}

void TListItems::BeginUpdate()
{
    // Only the outermost BeginUpdate turns redraw off; nested calls just count. EndUpdate ignores
    // calls without a match and turns redraw back on at zero, and the list's WM_SETREDRAW handling
    // then relayouts.
    if (FUpdateCount++ == 0) FOwner->Perform(WM_SETREDRAW, 0);
}

void TListItems::EndUpdate()
{
    if (FUpdateCount == 0) return;
    if (--FUpdateCount == 0) FOwner->Perform(WM_SETREDRAW, 1);
}

void TListItems::InsertItem(int index, TListItem* item)
{
    // Recording the taken item is how Insert learns that the list accepted it.
    FTaken = item;
    FItems.insert(FItems.begin() + index, item);
    item->FOwner = this;
    // Every item from `index` on moves up one place; renumbering keeps each item's index equal to
    // its place in the vector.
    Renumber(index);
}

void TListItems::RemoveItem(int index)
{
    TListItem* item = FItems[static_cast<std::size_t>(index)];
    FItems.erase(FItems.begin() + index);
    // An index of -1 marks the item as being in no list; checks throughout the code read it.
    item->FIndex = -1;
    Renumber(index);
}

void TListItems::Renumber(int from)
{
    for (int i = from; i < Count(); ++i) FItems[static_cast<std::size_t>(i)]->FIndex = i;
}

void TListColumn::SetCaption(const std::string& value)
{
    if (FCaption == value) return;
    FCaption = value;
    Changed();
}

void TListColumn::SetWidth(int value)
{
    // A negative width throws before anything changes; an equal width returns early and causes no
    // relayout.
    if (value < 0) throw Exception("A column width cannot be negative (" + std::to_string(value) + ")");
    if (FWidth == value) return;
    FWidth = value;
    Changed();
}

void TListColumn::SetAlignment(TAlignment value)
{
    if (FAlignment == value) return;
    FAlignment = value;
    Changed();
}

void TListColumn::Assign(const TPersistent* source)
{
    const auto* column = dynamic_cast<const TListColumn*>(source);
    if (!column) {
        TPersistent::Assign(source);
        return;
    }
    // The fields are copied directly and the list relayouts once, rather than once for each
    // setter.
    FCaption = column->FCaption;
    FWidth = column->FWidth;
    FAlignment = column->FAlignment;
    Changed();
}

void TListColumn::Changed()
{
    // A column's caption, width or alignment changes the report layout and header, so the list
    // relayouts.
    FList->Relayout();
}

TListColumn* TListColumns::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(index);
    return FColumns[static_cast<std::size_t>(index)].get();
}

TListColumn* TListColumns::Add()
{
    // Each Add relayouts at once, so reading n columns relayouts n times.
    FColumns.push_back(std::make_unique<TListColumn>(FList));
    FList->Relayout();
    return FColumns.back().get();
}

void TListColumns::Delete(int index)
{
    // Only checks the index; throws EListError before anything is erased.
    Items(index);
    FColumns.erase(FColumns.begin() + index);
    FList->Relayout();
}

void TListColumns::Clear()
{
    FColumns.clear();
    FList->Relayout();
}

int TListColumns::TotalWidth() const
{
    // Serves as the report view's cell width in LayoutFor; 0 when there are no columns.
    return std::accumulate(FColumns.begin(), FColumns.end(), 0,
                           [](int sum, const auto& column) { return sum + column->Width(); });
}
