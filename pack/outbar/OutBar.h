#pragma once

#include "pack/outbar/GroupBar.h"
#include "pack/outbar/VertListView.h"

#include <array>
#include <cstdint>
#include <memory>

class TImageList;
class TZvOutBarVertListView;

// The appearance values an out bar passes to its lists.
enum TInheritedValue : std::uint8_t {
    ivBackground, ivBackgroundMode, ivDragEnabled, ivDragPlaceColor, ivGradientBeginColor, ivGradientEndColor,
    ivHighlightColor, ivHighlightFontColor, ivHighlightSelection, ivSelectionType, ivSunkSelected
};
constexpr int kInheritedValueCount = ivSunkSelected + 1;

// A group bar whose every group holds an icon list (an out bar list view).
// The bar keeps one set of appearance values and passes each to every list
// that inherits it (Parent... flags of the list); it carries the item
// events of all its lists, and with OneSelected at most one group's list
// keeps a selection.
class TZvOutBar : public TZvGroupBar {
public:
    explicit TZvOutBar(TComponent* owner);
    ~TZvOutBar() override;

    // A new group with its list view, which the bar's owner owns.
    TZvOutBarGroup* CreateGroup() override;
    // The list view of the open group, or null.
    TZvVertListView* ActiveListView() const;
    // With OneSelected, clears the selection of every list but the one of
    // `group` (of the last group when none is given).
    void ClearOtherSelections(TZvOutBarGroup* group);

    TBitmap& Background() { return *FBackground; }
    void SetBackground(const TBitmap* value);
    TBackgroundModeGlobal BackgroundMode() const { return FBackgroundMode; }
    void SetBackgroundMode(TBackgroundModeGlobal value);
    bool DragEnabled() const { return FDragEnabled; }
    void SetDragEnabled(bool value);
    TColor DragPlaceColor() const { return FDragPlaceColor; }
    void SetDragPlaceColor(TColor value);
    TColor GradientBeginColor() const { return FGradientBeginColor; }
    void SetGradientBeginColor(TColor value);
    TColor GradientEndColor() const { return FGradientEndColor; }
    void SetGradientEndColor(TColor value);
    TColor HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(TColor value);
    TColor HighlightFontColor() const { return FHighlightFontColor; }
    void SetHighlightFontColor(TColor value);
    bool HighlightSelection() const { return FHighlightSelection; }
    void SetHighlightSelection(bool value);
    TSelectionType SelectionType() const { return FSelectionType; }
    void SetSelectionType(TSelectionType value);
    bool SunkSelected() const { return FSunkSelected; }
    void SetSunkSelected(bool value);
    TImageList* LargeImages() const { return FLargeImages; }
    void SetLargeImages(TImageList* value);
    TImageList* SmallImages() const { return FSmallImages; }
    void SetSmallImages(TImageList* value);
    bool OneSelected() const { return FOneSelected; }
    void SetOneSelected(bool value);

    TZvButtonClickEvent OnButtonClick;
    TExecuteItemEvent OnExecuteItem;
    TPopupMenuEvent OnPopupMenu;

    void Notification(TComponent* component, TOperation operation) override;

private:
    // Shows the bar's value in every list that inherits it, in group order;
    // a group whose list view code freed is skipped.
    void PassToLists(TInheritedValue value);
    void BackgroundChanged();
    void SetImages(TImageList*& field, TImageList* value);

    std::unique_ptr<TBitmap> FBackground;
    TBackgroundModeGlobal FBackgroundMode = bkmNone;
    bool FDragEnabled = true;
    TColor FDragPlaceColor = clBlack;
    TColor FGradientBeginColor = clBlue;
    TColor FGradientEndColor = clBlack;
    TColor FHighlightColor = clBtnFace;
    TColor FHighlightFontColor = clBlack;
    bool FHighlightSelection = false;
    TSelectionType FSelectionType = stStandard;
    bool FSunkSelected = false;
    TImageList* FLargeImages = nullptr;
    TImageList* FSmallImages = nullptr;
    bool FOneSelected = false;
};


// The icon list of an out bar's group. For each of eleven appearance values
// a flag (published as Parent...) says whether it shows the out bar's
// value: while set, the list follows every change of it; a differing value
// of the list's own clears it; setting it again fetches the out bar's
// current value. Item events go to the out bar too, image lists come from
// the out bar unless the list has its own, and selections are reported for
// OneSelected.
class TZvOutBarVertListView : public TZvVertListView {
public:
    explicit TZvOutBarVertListView(TComponent* owner);

    // The out bar of the list's group, or null.
    TZvOutBar* OwnerOutBar() const;
    // Gives the list control the list's own image lists, or the out bar's.
    void UpdateImageLists();

    bool Inherits(TInheritedValue value) const { return FInherits[value]; }
    void SetInherits(TInheritedValue value, bool inherits);

    // The list's own image lists (null: the out bar's are used).
    TImageList* OwnLargeImages() const override { return FOwnLargeImages; }
    void SetOwnLargeImages(TImageList* value) override;
    TImageList* OwnSmallImages() const override { return FOwnSmallImages; }
    void SetOwnSmallImages(TImageList* value) override;

    // A value of the list's own: one that differs from what the list shows
    // ends its inheritance.
    void SetBackground(const TBitmap* value) override;
    void SetBackgroundMode(TBackgroundModeGlobal value) override;
    void SetGradientBeginColor(TColor value) override;
    void SetGradientEndColor(TColor value) override;
    void SetDragEnabled(bool value) override;
    void SetDragPlaceColor(TColor value) override;
    void SetHighlightColor(TColor value) override;
    void SetHighlightFontColor(TColor value) override;
    void SetHighlightSelection(bool value) override;
    void SetSelectionType(TSelectionType value) override;
    void SetSunkSelected(bool value) override;

    void Notification(TComponent* component, TOperation operation) override;
    void Dispatch(TMessage& message) override;

protected:
    void ButtonClick(TListItem* item) override;
    bool ExecuteItem(TZvVertListItem* item) override;
    TPopupMenu* GetItemPopupMenu(TListItem* item) override;
    void ItemSelected() override;

private:
    friend class TZvOutBar;

    TZvOutBarGroup* Group() const;
    // Shows the out bar's current value, keeping the flag.
    void TakeFromOutBar(TInheritedValue value, TZvOutBar& bar);
    void SetOwnImages(TImageList*& field, TImageList* value);

    std::array<bool, kInheritedValueCount> FInherits;
    TImageList* FOwnLargeImages = nullptr;
    TImageList* FOwnSmallImages = nullptr;
};
