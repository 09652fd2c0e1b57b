#pragma once

#include "platform/base/Strings.h"
#include "platform/base/Types.h"
#include "platform/controls/Control.h"

#include <memory>
#include <string>
#include <vector>

class TCustomListView;
class TListItems;

// The parts of an item that DisplayRect (LVM_GETITEMRECT) describes.
enum TDisplayCode { drBounds, drIcon, drLabel, drSelectBounds };

// One entry of a list view. Everything that affects the list goes through
// the list's messages, so a descendant list can answer them itself.
class TListItem : public TPersistent {
public:
    explicit TListItem(TListItems* owner);
    // Takes the item out of its list first (LVM_DELETEITEM).
    ~TListItem() override;

    TListItems* Owner() const { return FOwner; }
    TCustomListView* ListView() const;
    // -1 once the item is no longer in a list.
    int Index() const { return FIndex; }

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    void* Data() const { return FData; }
    void SetData(void* value) { FData = value; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    int OverlayIndex() const { return FOverlayIndex; }
    void SetOverlayIndex(int value);
    int StateIndex() const { return FStateIndex; }
    void SetStateIndex(int value);
    // The texts of the report view's further columns.
    TStrings& SubItems() { return FSubItems; }
    void SetSubItems(const TStrings& value) { FSubItems.Assign(&value); }

    // Setting these goes through LVN_ITEMCHANGING, which may refuse.
    bool Selected() const;
    void SetSelected(bool value);
    bool Focused() const;
    void SetFocused(bool value);
    // The LVIS_ state bits.
    unsigned State() const { return FState; }

    // Where the item lies in the view (its bounds' top-left, before
    // scrolling). Moving it moves all of its rectangles alike.
    int Left() { return Position().X; }
    int Top() { return Position().Y; }
    TPoint Position();
    void SetPosition(TPoint value);
    void SetLeft(int value) { SetPosition({value, Top()}); }
    void SetTop(int value) { SetPosition({Left(), value}); }

    // A rectangle of the item in the list's client coordinates.
    TRect DisplayRect(TDisplayCode code);
    // Scrolls the list until the item shows (partly, if PartialOK).
    void MakeVisible(bool partialOK);
    // Starts the in-place caption editor; false when refused.
    bool EditCaption();
    void CancelEdit();
    // Removes the item from its list and destroys it.
    void Delete();

    void Assign(const TPersistent* source) override;

private:
    friend class TListItems;
    friend class TCustomListView;

    // Sends the change notifications around a change of caption or image.
    bool ChangeAttribute(unsigned what, const std::function<void()>& apply);
    // While a setter runs, handlers it calls may delete the item: it then
    // leaves its list at once and is deleted when the setter returns.
    class TSetterScope;
    // Deletes the item now, or when its running setter returns.
    void Release();

    TListItems* FOwner;
    int FIndex = -1;
    int FSettersRunning = 0;
    bool FReleased = false;
    std::string FCaption;
    void* FData = nullptr;
    int FImageIndex = -1;
    int FOverlayIndex = -1;
    int FStateIndex = -1;
    TStrings FSubItems;
    unsigned FState = 0;
    bool FPlaced = false;   // moved by SetPosition; otherwise the layout places it
    TPoint FPosition;
};

// The items of a list view, in order. Items are made by the list's
// CreateListItem factory, so a descendant list gets its own item class.
class TListItems : public TPersistent {
public:
    explicit TListItems(TCustomListView* owner);
    ~TListItems() override;

    TCustomListView* Owner() const { return FOwner; }
    int Count() const { return static_cast<int>(FItems.size()); }
    // Raises Exception for an index out of range.
    TListItem* Item(int index) const;
    TListItem* operator[](int index) const { return Item(index); }

    TListItem* Add() { return Insert(Count()); }
    // Index may be Count (append); anything else outside the items raises
    // Exception.
    TListItem* Insert(int index);
    void Delete(int index);
    void Clear();
    int IndexOf(const TListItem* item) const;
    // Whether `item` is one of the items, asked without touching it: a
    // handler may have deleted it.
    bool Holds(const TListItem* item) const;

    // Stops the list's painting until the matching EndUpdate.
    void BeginUpdate();
    void EndUpdate();

private:
    friend class TListItem;
    friend class TCustomListView;

    // Done by the list's default handling of LVM_INSERTITEM and LVM_DELETEITEM.
    void InsertItem(int index, TListItem* item);
    void RemoveItem(int index);
    void Renumber(int from);

    TCustomListView* FOwner;
    std::vector<TListItem*> FItems;
    TListItem* FDestroying = nullptr;  // the item whose destructor asked for its removal
    TListItem* FTaken = nullptr;       // the item the list last took in
    int FUpdateCount = 0;
};

// A column of the report view.
class TListColumn : public TPersistent {
public:
    explicit TListColumn(TCustomListView* list) : FList(list) {}

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    int Width() const { return FWidth; }
    // A negative width raises Exception.
    void SetWidth(int value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);

    void Assign(const TPersistent* source) override;

private:
    void Changed();

    TCustomListView* FList;
    std::string FCaption;
    int FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
};

class TListColumns : public TPersistent {
public:
    explicit TListColumns(TCustomListView* list) : FList(list) {}

    int Count() const { return static_cast<int>(FColumns.size()); }
    TListColumn* Items(int index) const;
    TListColumn* operator[](int index) const { return Items(index); }
    TListColumn* Add();
    void Delete(int index);
    void Clear();
    // The sum of the widths.
    int TotalWidth() const;

private:
    TCustomListView* FList;
    std::vector<std::unique_ptr<TListColumn>> FColumns;
};
