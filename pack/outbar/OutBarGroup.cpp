#include "pack/outbar/OutBarGroup.h"

#include "pack/outbar/GroupBar.h"
#include "pack/outbar/OutBarStrings.h"
#include "pack/outbar/VertListView.h"
#include "platform/base/Filer.h"

#include <optional>
#include <string>
#include <unordered_set>

TZvOutBarGroup::TZvOutBarGroup(TComponent* owner) : TCustomControl(owner)
{
    FControlStyle.Include(csAcceptsControls);
    FControlStyle.Include(csNoDesignVisible);
    SetVisible(false);
}

TZvOutBarGroup::~TZvOutBarGroup()
{
    Destroying();
    // The group's list view belongs to the page and goes with it.
    if (TZvVertListView* list = FindVertListView(this)) list->Free();
    if (FGroupBar) {
        FGroupBar->HideCaptionEditor();
        FGroupBar->DetachGroup(this);
        FGroupBar = nullptr;
    }
}

void TZvOutBarGroup::SetText(const std::string& value)
{
    if (value == Caption()) return;
    // The caption events may free this group or its bar.
    const TDispatchGuard guard(this);
    std::optional<TDispatchGuard> barGuard;
    if (FGroupBar) barGuard.emplace(FGroupBar);
    if (!CanChangeCaption(value)) return;
    TCustomControl::SetText(value);
    CaptionChanged();
    if (FGroupBar) FGroupBar->Invalidate();
}

void TZvOutBarGroup::CaptionChanged()
{
    if (FGroupBar) FGroupBar->DoGroupCaptionChanged(this);
}

bool TZvOutBarGroup::CanChangeCaption(const std::string& newCaption)
{
    return !FGroupBar || FGroupBar->DoGroupCaptionChanging(this, newCaption);
}

void TZvOutBarGroup::SetCaptionAlignment(TAlignment value)
{
    if (value == FCaptionAlignment) return;
    FCaptionAlignment = value;
    if (FGroupBar) FGroupBar->Invalidate();
}

void TZvOutBarGroup::SetCaptionAutoSize(bool value)
{
    if (value == FCaptionAutoSize) return;
    FCaptionAutoSize = value;
    RelayoutPage();
}

void TZvOutBarGroup::SetCaptionHeight(int value)
{
    if (value == FCaptionHeight) return;
    FCaptionHeight = value;
    if (!FCaptionAutoSize) RelayoutPage();
}

int TZvOutBarGroup::GroupIndex() const
{
    return FGroupBar ? FGroupBar->IndexOf(this) : -1;
}

void TZvOutBarGroup::SetGroupIndex(int value)
{
    // A group outside a bar has no place to move to.
    if (!FGroupBar) return;
    FGroupBar->MoveGroup(GroupIndex(), value);
}

void TZvOutBarGroup::SetGroupBar(TCustomZvGroupBar* value)
{
    if (value == FGroupBar) return;
    if (FGroupBar) FGroupBar->DetachGroup(this);
    SetParent(value);
    if (value) value->AttachGroup(this);
}

// The first of "New Group", "New Group1", "New Group2", ... that no group of
// the bar has; the captions in use are gathered once, so a bar of many
// groups is not searched once for every number tried.
void TZvOutBarGroup::SetDefaultCaption()
{
    std::unordered_set<std::string> used;
    if (FGroupBar)
        for (int i = 0; i < FGroupBar->GroupCount(); ++i) used.insert(FGroupBar->Groups(i)->Caption());
    std::string caption = SNewGroup;
    for (int number = 1; used.contains(caption); ++number) caption = SNewGroup + std::to_string(number);
    SetCaption(caption);
}

void TZvOutBarGroup::RelayoutPage()
{
    if (!FGroupBar) return;
    FGroupBar->PlaceActivePage();
    FGroupBar->Invalidate();
}

void TZvOutBarGroup::SetBounds(int, int, int, int)
{
    // Only the bar places a group, through its window.
}

void TZvOutBarGroup::Notification(TComponent* component, TOperation operation)
{
    TCustomControl::Notification(component, operation);
    // A list view taken away from the owner while it still sits in this
    // group takes the group with it. A list view being destroyed has left
    // its parent already, so it is not found here. The owner walks a
    // snapshot of its components, so the group may go at once.
    if (TZvVertListView* list = FindVertListView(this); operation == opRemove && component == list) {
        // The list stays with whoever took it; the group goes without it.
        list->SetParent(nullptr);
        if (FGroupBar)
            FGroupBar->DeleteGroup(this);
        else
            Free();
    }
}

void TZvOutBarGroup::ReadState(TReader& reader)
{
    TCustomControl::ReadState(reader);
    if (auto* bar = dynamic_cast<TCustomZvGroupBar*>(reader.Parent())) SetGroupBar(bar);
}

void TZvOutBarGroup::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_ERASEBKGND:
        message.Result = 1;
        return;
    case WM_RBUTTONDOWN:
        if (FGroupBar) FGroupBar->HideCaptionEditor();
        break;
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
        // The group's button shows both: its caption greys out, its face
        // takes the group's colour.
        TCustomControl::Dispatch(message);
        if (FGroupBar) FGroupBar->PaintGroupButton(GroupIndex());
        return;
    case CM_SHOWINGCHANGED:
        TCustomControl::Dispatch(message);
        if (FGroupBar && Visible()) FGroupBar->ActivateGroup(this);
        return;
    default:
        break;
    }
    TCustomControl::Dispatch(message);
}

void TZvOutBarGroup::Paint()
{
    Canvas().Brush().SetColor(Color());
    Canvas().FillRect(ClientRect());
}
