// RestoreLayout: the text is checked as a whole first (parsed, of this kind
// and format); then each entry is applied on its own, and one that no
// longer fits the controls becomes a message instead of an error.
//
// Handlers run while values change (a bar's OnChange, a pane's
// OnSmoothVisible) and may free controls, so components are looked up by
// name when they are used and kept alive by a dispatch guard meanwhile.

#include "pack/layout/LayoutFormat.h"
#include "pack/layout/PackLayout.h"
#include "pack/outbar/OutBar.h"
#include "pack/outbar/OutBarClasses.h"
#include "pack/outbar/VertListView.h"
#include "pack/outpanel/HeaderPanel.h"
#include "pack/outpanel/OutHeader.h"
#include "pack/outpanel/SplitterPanel.h"
#include "platform/base/Exception.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/FormDescription.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <deque>
#include <optional>

namespace {

using namespace ClassInfoDetail;
using namespace LayoutFormat;

// Far beyond any screen: a larger size is a damaged value.
constexpr std::int64_t kMostPixels = 100000;

bool Is(const std::string& name, const char* expected)
{
    return strcasecmp(name.c_str(), expected) == 0;
}

std::int64_t IntegerIn(const TDescriptionValue& value, const std::string& property, std::int64_t least,
                       std::int64_t most)
{
    const std::int64_t number = ExpectInteger(value, property);
    if (number < least || number > most)
        throw EParserError("Line " + std::to_string(value.Line) + ": " + property + " must be between " +
                           std::to_string(least) + " and " + std::to_string(most) + ", not " + std::to_string(number));
    return number;
}

// The outer object: raises Exception unless it is a saved layout this
// version reads.
void CheckKindAndFormat(const TDescriptionObject& layout)
{
    if (!Is(layout.ClassName, kKind.c_str()))
        throw Exception("The text is not a saved layout: it describes a " + layout.ClassName + ".");
    const auto format = std::find_if(layout.Properties.begin(), layout.Properties.end(),
                                     [](const TDescriptionProperty& p) { return Is(p.Name, "Format"); });
    if (format == layout.Properties.end() || format->Value.Kind != TDescriptionValue::Integer)
        throw Exception("The saved layout has no format number.");
    const std::int64_t version = format->Value.IntValue;
    const std::string formats =
        " (format " + std::to_string(version) + "; this version reads format " + std::to_string(kVersion) + ").";
    if (version < kVersion) throw Exception("The saved layout is from an older version of the program" + formats);
    if (version > kVersion) throw Exception("The saved layout is from a newer version of the program" + formats);
}

using TShortcutItem = TZvVertListView::TShortcutItem;

// Every item is checked before the list changes, so a bad one leaves the
// list as it was.
std::vector<TShortcutItem> ReadItems(const TDescriptionValue& value)
{
    if (value.Kind != TDescriptionValue::Collection) WrongKind(value, "Items", "a collection < item ... end >");
    std::vector<TShortcutItem> items;
    for (const TDescriptionItem& described : value.Items) {
        TShortcutItem& item = items.emplace_back();
        for (const TDescriptionProperty& p : described.Properties) {
            if (Is(p.Name, "Caption"))
                item.Caption = ExpectString(p.Value, p.Name);
            else if (Is(p.Name, "ImageIndex"))
                item.ImageIndex = static_cast<int>(IntegerIn(p.Value, p.Name, -1, INT_MAX));
            else if (Is(p.Name, "Command"))
                item.Command = ExpectString(p.Value, p.Name);
            else if (Is(p.Name, "Parameters"))
                item.Parameters = ExpectString(p.Value, p.Name);
            else
                throw EParserError("Line " + std::to_string(p.Line) + ": a saved item has no property " + p.Name);
        }
    }
    return items;
}

// The caller keeps the list alive; the items' deletion handlers may still
// free it.
void ReplaceItems(TZvVertListView* list, const std::vector<TShortcutItem>& items)
{
    list->Items().Clear();
    if (!list->IsBeingDestroyed()) list->InsertShortcuts(items, 0);
}

// A pane shows or hides at once: a slide at start-up would only delay the
// window, and its handlers would see a user's action that never happened.
void SetVisibleWithoutSlide(TCustomZvSplitterPanel* pane, bool visible)
{
    if (pane->Visible() == visible) return;
    auto* container = dynamic_cast<TCustomZvSplitterPanel*>(pane->Parent());
    const TDispatchGuard keepPane(pane);
    const TDispatchGuard keepContainer(container);
    const bool smooth = container && container->SmoothVisible();
    if (container) container->SetSmoothVisible(false);
    pane->SetVisible(visible);
    if (container && !container->IsBeingDestroyed()) container->SetSmoothVisible(smooth);
}

// A group the layout lists, kept alive while the handlers that run as
// groups are made, deleted and moved (the program's set-up of a new group,
// OnChange, the caption events) may free it or take it from its bar.
struct TPlacedGroup {
    TPlacedGroup(TZvOutBarGroup* group, const TDescriptionItem& saved) : Group(group), Saved(saved), Keep(group) {}

    TZvOutBarGroup* Group;
    const TDescriptionItem& Saved;
    TDispatchGuard Keep;
};

struct TSavedPane {
    const TDescriptionObject* Entry = nullptr;
    std::optional<bool> Visible;
    std::optional<int> Size;
    int SizeLine = 0;
};

class TLayoutReader {
public:
    TLayoutReader(TComponent* root, const TLayoutGroupCreatedEvent& groupCreated)
        : FRoot(root), FGroupCreated(groupCreated)
    {
    }

    std::vector<std::string> Apply(const TDescriptionObject& layout);

private:
    void Skip(int line, const std::string& why) { FMessages.push_back("Line " + std::to_string(line) + ": " + why + "; left out."); }
    void Skip(const Exception& error) { FMessages.push_back(error.Message() + "; left out."); }
    void Unknown(const TDescriptionProperty& p, const std::string& owner)
    {
        Skip(p.Line, owner + " keeps no " + p.Name + " in a saved layout");
    }
    // Runs `apply`, turning a bad value into a message.
    template <typename F>
    void Try(F apply)
    {
        try {
            apply();
        } catch (const Exception& e) {
            Skip(e);
        }
    }
    // Runs the application of one entry: an error on the way (a handler's,
    // say) leaves the rest of that entry out, and the other entries still
    // come.
    template <typename F>
    void ApplyEntry(const TDescriptionObject& entry, F apply)
    {
        try {
            apply();
        } catch (const Exception& e) {
            Skip(entry.Line, entry.Name + " was stopped part way: " + e.Message());
        }
    }
    bool Stopped() const { return FRoot->IsBeingDestroyed(); }

    // The component an entry names, if it is still there with the class
    // the entry gives; else a message and null.
    TComponent* Find(const TDescriptionObject& entry);
    template <typename T>
    T* Current(const TDescriptionObject& entry)
    {
        return dynamic_cast<T*>(Find(entry));
    }

    void ApplyBar(const TDescriptionObject& entry);
    void ApplyGroups(TCustomZvGroupBar* bar, const TDescriptionProperty& groups);
    void ApplyGroup(TZvOutBarGroup* group, const TDescriptionItem& saved);
    void ApplyList(TZvVertListView* list, const std::vector<const TDescriptionProperty*>& properties);
    void ApplyStandaloneList(const TDescriptionObject& entry);
    void ApplyPanes(const std::vector<const TDescriptionObject*>& entries);
    void ApplyHeaderPanel(const TDescriptionObject& entry);

    TComponent* FRoot;
    const TLayoutGroupCreatedEvent& FGroupCreated;
    std::vector<std::string> FMessages;
};

TComponent* TLayoutReader::Find(const TDescriptionObject& entry)
{
    TComponent* component = FRoot->FindComponent(entry.Name);
    if (!component) {
        Skip(entry.Line, "the window has no " + entry.Name);
        return nullptr;
    }
    if (component->ClassName() != entry.ClassName) {
        Skip(entry.Line, entry.Name + " is a " + component->ClassName() + " now, not a " + entry.ClassName);
        return nullptr;
    }
    return component;
}

// Groups first, as the open group is given by its place among them.
void TLayoutReader::ApplyBar(const TDescriptionObject& entry)
{
    auto* bar = Current<TCustomZvGroupBar>(entry);
    if (!bar) return;
    const TDispatchGuard keep(bar);
    const TDescriptionProperty* groups = nullptr;
    const TDescriptionProperty* active = nullptr;
    for (const TDescriptionProperty& p : entry.Properties) {
        if (Is(p.Name, "Groups"))
            groups = &p;
        else if (Is(p.Name, "ActiveGroupIndex"))
            active = &p;
        else
            Unknown(p, entry.Name);
    }
    if (groups) ApplyGroups(bar, *groups);
    if (!active || bar->IsBeingDestroyed()) return;
    // -1: none open, as in a bar without groups or one whose description
    // opened none. A bar cannot close its open page, so it then stays.
    Try([&] {
        const auto index =
            static_cast<int>(IntegerIn(active->Value, "ActiveGroupIndex", -1, bar->GroupCount() - 1));
        if (index >= 0) bar->SetActiveGroupIndex(index);
    });
}

void TLayoutReader::ApplyGroups(TCustomZvGroupBar* bar, const TDescriptionProperty& groups)
{
    if (groups.Value.Kind != TDescriptionValue::Collection) {
        Try([&] { WrongKind(groups.Value, "Groups", "a collection < item ... end >"); });
        return;
    }
    auto* outBar = dynamic_cast<TZvOutBar*>(bar);
    std::deque<TPlacedGroup> placed;
    const auto isPlaced = [&](TZvOutBarGroup* group) {
        return std::any_of(placed.begin(), placed.end(), [group](const TPlacedGroup& p) { return p.Group == group; });
    };
    const auto stillThere = [bar](TZvOutBarGroup* group) {
        return !group->IsBeingDestroyed() && group->GroupBar() == bar;
    };
    for (const TDescriptionItem& saved : groups.Value.Items) {
        std::string name;
        const auto named = std::find_if(saved.Properties.begin(), saved.Properties.end(),
                                        [](const TDescriptionProperty& p) { return Is(p.Name, "Name"); });
        if (named != saved.Properties.end()) {
            try {
                name = ExpectString(named->Value, "Name");
            } catch (const Exception& e) {
                Skip(e);
                continue;
            }
        }
        if (!name.empty()) {
            TZvOutBarGroup* group = nullptr;
            for (int i = 0; i < bar->GroupCount() && !group; ++i)
                if (Is(bar->Groups(i)->Name(), name.c_str())) group = bar->Groups(i);
            if (!group) {
                Skip(saved.Line, bar->Name() + " has no group " + name);
                continue;
            }
            if (isPlaced(group)) {
                Skip(saved.Line, "the group " + name + " is listed twice");
                continue;
            }
            placed.emplace_back(group, saved);
        } else if (outBar) {
            TZvOutBarGroup* group = placed.emplace_back(outBar->CreateGroup(), saved).Group;
            if (FGroupCreated) FGroupCreated(group);
            if (bar->IsBeingDestroyed()) return;
        } else {
            // The program makes its unnamed pages again at every start, in
            // the same order: the saved ones are matched in that order.
            TZvOutBarGroup* group = nullptr;
            for (int i = 0; i < bar->GroupCount() && !group; ++i)
                if (bar->Groups(i)->Name().empty() && !isPlaced(bar->Groups(i))) group = bar->Groups(i);
            if (!group) {
                Skip(saved.Line, bar->Name() + " makes no new pages: its pages are the program's own");
                continue;
            }
            placed.emplace_back(group, saved);
        }
    }
    // An out bar's groups are its user's: one the layout does not list was
    // deleted. Each deletion's handlers may delete more groups, so the index
    // is brought within the bar again every time.
    if (outBar) {
        for (int i = bar->GroupCount() - 1; i >= 0 && !bar->IsBeingDestroyed(); i = std::min(i, bar->GroupCount()) - 1)
            if (!isPlaced(bar->Groups(i))) bar->DeleteGroup(bar->Groups(i));
    }
    int index = 0;
    for (const TPlacedGroup& p : placed) {
        if (bar->IsBeingDestroyed()) return;
        if (stillThere(p.Group)) p.Group->SetGroupIndex(index++);
    }
    for (const TPlacedGroup& p : placed) {
        if (bar->IsBeingDestroyed()) return;
        if (stillThere(p.Group)) ApplyGroup(p.Group, p.Saved);
    }
}

void TLayoutReader::ApplyGroup(TZvOutBarGroup* group, const TDescriptionItem& saved)
{
    const TDispatchGuard keep(group);
    std::vector<const TDescriptionProperty*> listProperties;
    const std::string owner = group->Name().empty() ? "the group " + group->Caption() : group->Name();
    for (const TDescriptionProperty& p : saved.Properties) {
        if (Is(p.Name, "Name")) continue;
        if (Is(p.Name, "Caption"))
            Try([&] { group->SetCaption(ExpectString(p.Value, p.Name)); });
        else if (Is(p.Name, "ViewStyle") || Is(p.Name, "Items"))
            listProperties.push_back(&p);
        else
            Unknown(p, owner);
        if (group->IsBeingDestroyed()) return;
    }
    if (listProperties.empty()) return;
    if (TZvVertListView* list = FindVertListView(group))
        ApplyList(list, listProperties);
    else
        Skip(listProperties.front()->Line, owner + " has no icon list");
}

void TLayoutReader::ApplyList(TZvVertListView* list, const std::vector<const TDescriptionProperty*>& properties)
{
    const TDispatchGuard keep(list);
    for (const TDescriptionProperty* p : properties) {
        if (list->IsBeingDestroyed()) return;
        if (Is(p->Name, "ViewStyle"))
            Try([&] { list->SetViewStyle(static_cast<TViewStyle>(ExpectName(p->Value, p->Name, ViewStyleNames()))); });
        else if (Is(p->Name, "Items"))
            Try([&] { ReplaceItems(list, ReadItems(p->Value)); });
        else
            Unknown(*p, list->Name());
    }
}

void TLayoutReader::ApplyStandaloneList(const TDescriptionObject& entry)
{
    auto* list = Current<TZvVertListView>(entry);
    if (!list) return;
    std::vector<const TDescriptionProperty*> properties;
    for (const TDescriptionProperty& p : entry.Properties) properties.push_back(&p);
    ApplyList(list, properties);
}

// Panes to be shown come back first, so a docked pane is sized while it
// shows; panes to be hidden go last and remember that size for when they
// are shown again.
void TLayoutReader::ApplyPanes(const std::vector<const TDescriptionObject*>& entries)
{
    std::vector<TSavedPane> panes;
    for (const TDescriptionObject* entry : entries) {
        TSavedPane& pane = panes.emplace_back();
        pane.Entry = entry;
        for (const TDescriptionProperty& p : entry->Properties) {
            if (Is(p.Name, "Visible")) {
                Try([&] { pane.Visible = ExpectBoolean(p.Value, p.Name); });
            } else if (Is(p.Name, "Size")) {
                pane.SizeLine = p.Line;
                Try([&] { pane.Size = static_cast<int>(IntegerIn(p.Value, p.Name, 0, kMostPixels)); });
            } else {
                Unknown(p, entry->Name);
            }
        }
    }
    for (const TSavedPane& saved : panes) {
        if (Stopped()) return;
        if (saved.Visible != true) continue;
        ApplyEntry(*saved.Entry, [&] {
            if (auto* pane = Current<TCustomZvSplitterPanel>(*saved.Entry)) SetVisibleWithoutSlide(pane, true);
        });
    }
    for (const TSavedPane& saved : panes) {
        if (Stopped()) return;
        if (!saved.Size) continue;
        ApplyEntry(*saved.Entry, [&] {
            auto* pane = Current<TCustomZvSplitterPanel>(*saved.Entry);
            if (!pane) return;
            if (HasDockedSize(pane))
                SetDockedSize(pane, *saved.Size);
            else
                Skip(saved.SizeLine, saved.Entry->Name + " is not docked to a side any more, so it takes no size");
        });
    }
    for (const TSavedPane& saved : panes) {
        if (Stopped()) return;
        if (saved.Visible != false) continue;
        ApplyEntry(*saved.Entry, [&] {
            if (auto* pane = Current<TCustomZvSplitterPanel>(*saved.Entry)) SetVisibleWithoutSlide(pane, false);
        });
    }
}

// The out header docks a panel that shows and detaches one that hides.
void TLayoutReader::ApplyHeaderPanel(const TDescriptionObject& entry)
{
    auto* panel = Current<TZvCustomHeaderPanel>(entry);
    if (!panel) return;
    for (const TDescriptionProperty& p : entry.Properties) {
        if (!Is(p.Name, "Docked")) {
            Unknown(p, entry.Name);
            continue;
        }
        Try([&] {
            const bool docked = ExpectBoolean(p.Value, p.Name);
            if (!panel->OutHeader()) {
                Skip(p.Line, entry.Name + " is not linked to an out header any more");
                return;
            }
            if (panel->OutHeader()->HeaderPanelDetached() == docked) panel->SetVisible(docked);
        });
    }
}

std::vector<std::string> TLayoutReader::Apply(const TDescriptionObject& layout)
{
    for (const TDescriptionProperty& p : layout.Properties)
        if (!Is(p.Name, "Format")) Unknown(p, "The saved layout");

    // Sorted by kind, for an order that works: bars make and order their
    // groups before anything else; panes before the header panels that sit
    // in them.
    std::vector<const TDescriptionObject*> bars, lists, panes, headerPanels;
    for (const TDescriptionObject& entry : layout.Children) {
        TComponent* component = Find(entry);
        if (!component) continue;
        if (dynamic_cast<TCustomZvGroupBar*>(component))
            bars.push_back(&entry);
        else if (dynamic_cast<TZvVertListView*>(component))
            lists.push_back(&entry);
        else if (auto* pane = dynamic_cast<TCustomZvSplitterPanel*>(component); pane && pane->IsPane())
            panes.push_back(&entry);
        else if (dynamic_cast<TZvCustomHeaderPanel*>(component))
            headerPanels.push_back(&entry);
        else
            Skip(entry.Line, entry.Name + " keeps no saved layout");
    }
    const TDispatchGuard keepRoot(FRoot);
    for (const TDescriptionObject* entry : bars)
        if (!Stopped()) ApplyEntry(*entry, [&] { ApplyBar(*entry); });
    for (const TDescriptionObject* entry : lists)
        if (!Stopped()) ApplyEntry(*entry, [&] { ApplyStandaloneList(*entry); });
    if (!Stopped()) ApplyPanes(panes);
    for (const TDescriptionObject* entry : headerPanels)
        if (!Stopped()) ApplyEntry(*entry, [&] { ApplyHeaderPanel(*entry); });
    return std::move(FMessages);
}

}  // namespace

std::vector<std::string> RestoreLayout(TComponent* root, const std::string& text,
                                       const TLayoutGroupCreatedEvent& groupCreated)
{
    TDescriptionObject layout;
    try {
        layout = ParseDescription(text);
    } catch (const Exception& e) {
        throw Exception("The saved layout is damaged: " + e.Message());
    }
    CheckKindAndFormat(layout);
    return TLayoutReader(root, groupCreated).Apply(layout);
}
