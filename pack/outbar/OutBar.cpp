/*
 * Builds an out bar, a group bar in which each group carries an out bar list view, and which holds
 * one set of appearance values for those lists. Each setter on the bar stores a changed value, and
 * PassToLists pushes it through TakeFromOutBar into every list whose flag for that value is still
 * set. A list's own setters clear that flag whenever they change what the list shows, so later
 * changes on the bar skip that list. Item clicks, executions, popup requests and selections travel
 * from a list up to the bar's events and to ClearOtherSelections. Image lists flow the same way,
 * and a list's own image lists take precedence over the bar's.
 */
#include "pack/outbar/OutBar.h"

#include "platform/graphics/ImageList.h"

// ---- The out bar ------------------------------------------------------------

TZvOutBar::TZvOutBar(TComponent* owner) : TZvGroupBar(owner), FBackground(std::make_unique<TBitmap>())
{
    // Starts at clGray, the value the group bar description gives ButtonSpaceColor as its default.
    SetButtonSpaceColor(clGray);
    // Every change notice of the picture, including the one that Assign in SetBackground raises,
    // reaches BackgroundChanged and through it every list that inherits ivBackground.
    FBackground->OnChange = [this](TObject*) { BackgroundChanged(); };
}

TZvOutBar::~TZvOutBar()
{
    // Marks the bar as going away before anything else, so that BackgroundChanged passes nothing
    // from here on.
    Destroying();
    // The picture is destroyed only after this body, when the bar is already torn down, so its
    // notice must no longer call back into the bar.
    FBackground->OnChange = nullptr;
}

TZvOutBarGroup* TZvOutBar::CreateGroup()
{
    // The group comes from the group bar; this override only adds the group's list.
    TZvOutBarGroup* group = TZvGroupBar::CreateGroup();
    // The bar's owner owns the list, not the group, although the list is a child control of the
    // group.
    auto* list = new TZvOutBarVertListView(Owner());
    // Values that differ from a new list's turn its inheritance off.
    list->SetSunkSelected(FSunkSelected);
    list->SetDragEnabled(FDragEnabled);
    list->SetSelectionType(FSelectionType);
    list->SetBorderStyle(bsNone);
    // The parent is set only after the three values above. While those setters run, OwnerOutBar is
    // still null, so they only store the values.
    list->SetParent(group);
    list->SetAlign(alClient);
    // The list's colour and font are fixed here and are not among the inherited values.
    list->SetColor(clGray);
    list->Font().SetColor(clWhite);
    // Must follow SetParent, because the bar's image lists are found through the parent group.
    // Without a group, neither image list would be set.
    list->UpdateImageLists();
    return group;
}

TZvVertListView* TZvOutBar::ActiveListView() const
{
    TZvOutBarGroup* group = ActiveGroup();
    // Null when no group is open.
    return group ? FindVertListView(group) : nullptr;
}

void TZvOutBar::ClearOtherSelections(TZvOutBarGroup* group)
{
    // Without OneSelected nothing is cleared, even when a list reports a selection.
    if (!FOneSelected) return;
    // Deselecting runs the lists' handlers, which may free the bar.
    const TDispatchGuard guard(this);
    // For example, with three groups and no group given, keep is 2, and the lists of groups 0 and
    // 1 lose their selection.
    const int keep = group ? group->GroupIndex() : GroupCount() - 1;
    // GroupCount is read again on each pass, and the loop stops as soon as the bar is being
    // destroyed, because a deselection's handlers may free the bar.
    for (int i = 0; i < GroupCount() && !IsBeingDestroyed(); ++i)
        if (i != keep)
            if (TZvVertListView* list = FindVertListView(Groups(i))) list->SetSelected(nullptr);
}

void TZvOutBar::PassToLists(TInheritedValue value)
{
    // The same guard and per-pass check as in ClearOtherSelections stop the loop once the bar is
    // being freed.
    const TDispatchGuard guard(this);
    // Lists that are not out bar lists, and lists whose flag for `value` is off, keep what they
    // show.
    for (int i = 0; i < GroupCount() && !IsBeingDestroyed(); ++i)
        if (auto* list = dynamic_cast<TZvOutBarVertListView*>(FindVertListView(Groups(i))))
            if (list->Inherits(value)) list->TakeFromOutBar(value, *this);
}

// ---- Appearance values ------------------------------------------------------

void TZvOutBar::SetBackground(const TBitmap* value)
{
    // The picture is copied; its change notice passes it on.
    if (value != FBackground.get()) FBackground->Assign(value);
}

void TZvOutBar::BackgroundChanged()
{
    // Once the bar is being destroyed, no value is passed.
    if (!IsBeingDestroyed()) PassToLists(ivBackground);
}

namespace {

// Stores a value that differs and reports whether it did.
template <typename T>
bool Store(T& field, T value)
{
    // An equal value returns false, so the setters below pass nothing when the bar already holds
    // the value.
    if (field == value) return false;
    field = value;
    return true;
}

}  // namespace

void TZvOutBar::SetBackgroundMode(TBackgroundModeGlobal value)
{
    // Each setter here stores a differing value and only then pushes it to the inheriting lists.
    if (Store(FBackgroundMode, value)) PassToLists(ivBackgroundMode);
}

void TZvOutBar::SetDragEnabled(bool value)
{
    if (Store(FDragEnabled, value)) PassToLists(ivDragEnabled);
}

void TZvOutBar::SetDragPlaceColor(TColor value)
{
    if (Store(FDragPlaceColor, value)) PassToLists(ivDragPlaceColor);
}

void TZvOutBar::SetGradientBeginColor(TColor value)
{
    if (Store(FGradientBeginColor, value)) PassToLists(ivGradientBeginColor);
}

void TZvOutBar::SetGradientEndColor(TColor value)
{
    if (Store(FGradientEndColor, value)) PassToLists(ivGradientEndColor);
}

void TZvOutBar::SetHighlightColor(TColor value)
{
    if (Store(FHighlightColor, value)) PassToLists(ivHighlightColor);
}

void TZvOutBar::SetHighlightFontColor(TColor value)
{
    if (Store(FHighlightFontColor, value)) PassToLists(ivHighlightFontColor);
}

void TZvOutBar::SetHighlightSelection(bool value)
{
    if (Store(FHighlightSelection, value)) PassToLists(ivHighlightSelection);
}

void TZvOutBar::SetSelectionType(TSelectionType value)
{
    if (Store(FSelectionType, value)) PassToLists(ivSelectionType);
}

void TZvOutBar::SetSunkSelected(bool value)
{
    if (Store(FSunkSelected, value)) PassToLists(ivSunkSelected);
}

void TZvOutBar::SetOneSelected(bool value)
{
    // Stored without the equality check, so setting true again clears the other lists once more.
    FOneSelected = value;
    // Keeps the open group's selection. With no open group, ActiveGroup is null, and the last
    // group's list is the one kept.
    if (value) ClearOtherSelections(ActiveGroup());
}

// ---- Image lists --------------------------------------------------------------

void TZvOutBar::SetImages(TImageList*& field, TImageList* value)
{
    if (field == value) return;
    // One image list may serve as both.
    ReplaceReference(*this, field, value, &field == &FLargeImages ? FSmallImages : FLargeImages);
    // Every out bar list in every group refreshes, found among the group's controls. A list with
    // its own image lists keeps them.
    for (int i = 0; i < GroupCount(); ++i) {
        TZvOutBarGroup* group = Groups(i);
        for (int c = 0; c < group->ControlCount(); ++c)
            if (auto* list = dynamic_cast<TZvOutBarVertListView*>(group->Controls(c))) list->UpdateImageLists();
    }
}

void TZvOutBar::SetLargeImages(TImageList* value)
{
    SetImages(FLargeImages, value);
}

void TZvOutBar::SetSmallImages(TImageList* value)
{
    SetImages(FSmallImages, value);
}

void TZvOutBar::Notification(TComponent* component, TOperation operation)
{
    TZvGroupBar::Notification(component, operation);
    if (operation != opRemove) return;
    // A single image list that serves as both clears both fields, each through its setter so that
    // the lists refresh.
    if (component == FLargeImages) SetLargeImages(nullptr);
    if (component == FSmallImages) SetSmallImages(nullptr);
}

// ---- The out bar's list view --------------------------------------------------

TZvOutBarVertListView::TZvOutBarVertListView(TComponent* owner) : TZvVertListView(owner)
{
    SetBorderStyle(bsNone);
    // A new list follows the bar in all eleven values until one of its setters or SetInherits says
    // otherwise.
    FInherits.fill(true);
}

TZvOutBarGroup* TZvOutBarVertListView::Group() const
{
    // Null when the parent is not an out bar group, as before SetParent.
    return dynamic_cast<TZvOutBarGroup*>(Parent());
}

TZvOutBar* TZvOutBarVertListView::OwnerOutBar() const
{
    TZvOutBarGroup* group = Group();
    // Also null when the group's bar is a group bar of another kind.
    return group ? dynamic_cast<TZvOutBar*>(group->GroupBar()) : nullptr;
}

void TZvOutBarVertListView::SetInherits(TInheritedValue value, bool inherits)
{
    if (FInherits[value] == inherits) return;
    FInherits[value] = inherits;
    // Only turning the flag on changes what the list shows, since it fetches the bar's current
    // value at once. Turning it off keeps the shown value until a setter changes it.
    if (inherits)
        if (TZvOutBar* bar = OwnerOutBar()) TakeFromOutBar(value, *bar);
}

void TZvOutBarVertListView::TakeFromOutBar(TInheritedValue value, TZvOutBar& bar)
{
    // Each case calls the base class setter by name, bypassing this class's overrides, so showing
    // the bar's value never clears the flag it serves.
    switch (value) {
    case ivBackground: TZvVertListView::SetBackground(&bar.Background()); break;
    case ivBackgroundMode: TZvVertListView::SetBackgroundMode(bar.BackgroundMode()); break;
    case ivDragEnabled: TZvVertListView::SetDragEnabled(bar.DragEnabled()); break;
    case ivDragPlaceColor: TZvVertListView::SetDragPlaceColor(bar.DragPlaceColor()); break;
    case ivGradientBeginColor: TZvVertListView::SetGradientBeginColor(bar.GradientBeginColor()); break;
    case ivGradientEndColor: TZvVertListView::SetGradientEndColor(bar.GradientEndColor()); break;
    case ivHighlightColor: TZvVertListView::SetHighlightColor(bar.HighlightColor()); break;
    case ivHighlightFontColor: TZvVertListView::SetHighlightFontColor(bar.HighlightFontColor()); break;
    case ivHighlightSelection: TZvVertListView::SetHighlightSelection(bar.HighlightSelection()); break;
    case ivSelectionType: TZvVertListView::SetSelectionType(bar.SelectionType()); break;
    case ivSunkSelected: TZvVertListView::SetSunkSelected(bar.SunkSelected()); break;
    }
}

// Only the list's own picture object keeps the flag, so even the bar's picture passed here clears
// it. The bar's picture arrives through TakeFromOutBar instead.
void TZvOutBarVertListView::SetBackground(const TBitmap* value)
{
    // Any other picture object is a picture of the list's own.
    if (value != &Background()) FInherits[ivBackground] = false;
    TZvVertListView::SetBackground(value);
}

void TZvOutBarVertListView::SetBackgroundMode(TBackgroundModeGlobal value)
{
    // A value equal to the one shown keeps the flag. A list showing the bar's bkmTile that is set
    // to bkmTile still follows the bar, while bkmCenter would cut it off.
    if (value != BackgroundMode()) FInherits[ivBackgroundMode] = false;
    TZvVertListView::SetBackgroundMode(value);
}

void TZvOutBarVertListView::SetGradientBeginColor(TColor value)
{
    if (value != GradientBeginColor()) FInherits[ivGradientBeginColor] = false;
    TZvVertListView::SetGradientBeginColor(value);
}

void TZvOutBarVertListView::SetGradientEndColor(TColor value)
{
    if (value != GradientEndColor()) FInherits[ivGradientEndColor] = false;
    TZvVertListView::SetGradientEndColor(value);
}

void TZvOutBarVertListView::SetDragEnabled(bool value)
{
    if (value != DragEnabled()) FInherits[ivDragEnabled] = false;
    TZvVertListView::SetDragEnabled(value);
}

void TZvOutBarVertListView::SetDragPlaceColor(TColor value)
{
    if (value != DragPlaceColor()) FInherits[ivDragPlaceColor] = false;
    TZvVertListView::SetDragPlaceColor(value);
}

void TZvOutBarVertListView::SetHighlightColor(TColor value)
{
    if (value != HighlightColor()) FInherits[ivHighlightColor] = false;
    TZvVertListView::SetHighlightColor(value);
}

void TZvOutBarVertListView::SetHighlightFontColor(TColor value)
{
    if (value != HighlightFontColor()) FInherits[ivHighlightFontColor] = false;
    TZvVertListView::SetHighlightFontColor(value);
}

void TZvOutBarVertListView::SetHighlightSelection(bool value)
{
    if (value != HighlightSelection()) FInherits[ivHighlightSelection] = false;
    TZvVertListView::SetHighlightSelection(value);
}

void TZvOutBarVertListView::SetSelectionType(TSelectionType value)
{
    if (value != SelectionType()) FInherits[ivSelectionType] = false;
    TZvVertListView::SetSelectionType(value);
}

void TZvOutBarVertListView::SetSunkSelected(bool value)
{
    if (value != SunkSelected()) FInherits[ivSunkSelected] = false;
    TZvVertListView::SetSunkSelected(value);
}

// ---- Image lists ----------------------------------------------------------------

void TZvOutBarVertListView::SetOwnImages(TImageList*& field, TImageList* value)
{
    if (field == value) return;
    // As in the bar's SetImages, the other own field goes along, because one image list may serve
    // as both.
    ReplaceReference(*this, field, value, &field == &FOwnLargeImages ? FOwnSmallImages : FOwnLargeImages);
    // With a null value, the list falls back to the bar's image list.
    UpdateImageLists();
}

void TZvOutBarVertListView::SetOwnLargeImages(TImageList* value)
{
    SetOwnImages(FOwnLargeImages, value);
}

void TZvOutBarVertListView::SetOwnSmallImages(TImageList* value)
{
    SetOwnImages(FOwnSmallImages, value);
}

void TZvOutBarVertListView::UpdateImageLists()
{
    TZvOutBarGroup* group = Group();
    auto* bar = group ? dynamic_cast<TZvOutBar*>(group->GroupBar()) : nullptr;
    // An own large list wins. With neither an own list nor an out bar, the large list shown is
    // left as it was.
    if (FOwnLargeImages)
        SetLargeImages(FOwnLargeImages);
    else if (bar)
        SetLargeImages(bar->LargeImages());
    if (FOwnSmallImages)
        SetSmallImages(FOwnSmallImages);
    else if (group)
        SetSmallImages(bar ? bar->SmallImages() : nullptr);
}

void TZvOutBarVertListView::Notification(TComponent* component, TOperation operation)
{
    TZvVertListView::Notification(component, operation);
    if (operation != opRemove) return;
    // Dropping a freed own list makes UpdateImageLists fall back to the bar's.
    if (component == FOwnLargeImages) SetOwnLargeImages(nullptr);
    if (component == FOwnSmallImages) SetOwnSmallImages(nullptr);
}

// ---- Item events ------------------------------------------------------------------

void TZvOutBarVertListView::ButtonClick(TListItem* item)
{
    const TDispatchGuard guard(this);
    // The watch shows whether the clicked item survived the list's own handlers.
    const TItemWatch watch(this, item);
    TZvVertListView::ButtonClick(item);
    // The bar's event fires after the list's own click, and only if neither the list nor the item
    // was freed during it.
    if (IsBeingDestroyed() || !watch.Item()) return;
    if (TZvOutBar* bar = OwnerOutBar(); bar && bar->OnButtonClick) bar->OnButtonClick(this, item);
}

bool TZvOutBarVertListView::ExecuteItem(TZvVertListItem* item)
{
    const TDispatchGuard guard(this);
    const TItemWatch watch(this, item);
    bool processed = false;
    // The bar's handler runs first. Setting processed to true stops the list's own execution from
    // running.
    if (TZvOutBar* bar = OwnerOutBar(); bar && bar->OnExecuteItem) bar->OnExecuteItem(this, item, processed);
    // The list's execution also requires that the list and the item survived the bar's handler.
    // The result is whatever the handler or the list reported.
    if (!processed && !IsBeingDestroyed() && watch.Item()) processed = TZvVertListView::ExecuteItem(item);
    return processed;
}

TPopupMenu* TZvOutBarVertListView::GetItemPopupMenu(TListItem* item)
{
    TZvOutBar* bar = OwnerOutBar();
    // Without a bar handler, the list decides alone.
    if (!bar || !bar->OnPopupMenu) return TZvVertListView::GetItemPopupMenu(item);
    // The handler starts from the list's own menu and may swap it through the reference. Whatever
    // it leaves, null included, is returned.
    TPopupMenu* menu = PopupMenu();
    bar->OnPopupMenu(this, item, menu);
    return menu;
}

void TZvOutBarVertListView::ItemSelected()
{
    // Reported to the bar, which clears the other groups' lists only when OneSelected is set.
    if (TZvOutBar* bar = OwnerOutBar()) bar->ClearOtherSelections(Group());
}

void TZvOutBarVertListView::Dispatch(TMessage& message)
{
    // A right press in the list ends the bar's caption edit first.
    if (message.Msg == WM_RBUTTONDOWN) {
        const TDispatchGuard guard(this);
        // Hiding the editor runs under the guard and may free this list, so the message goes on
        // only while the list still stands.
        if (TZvOutBarGroup* group = Group(); group && group->GroupBar()) group->GroupBar()->HideCaptionEditor();
        if (IsBeingDestroyed()) return;
    }
    TZvVertListView::Dispatch(message);
}
