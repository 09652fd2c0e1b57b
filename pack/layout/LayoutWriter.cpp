// SaveLayout: one object per pack control that keeps a layout, with only
// the values a user changes.

#include "pack/layout/LayoutFormat.h"
#include "pack/layout/PackLayout.h"
#include "pack/outbar/GroupBar.h"
#include "pack/outbar/OutBarClasses.h"
#include "pack/outbar/VertListView.h"
#include "pack/outpanel/HeaderPanel.h"
#include "pack/outpanel/OutHeader.h"
#include "pack/outpanel/SplitterPanel.h"
#include "platform/core/FormDescription.h"

namespace {

using namespace LayoutFormat;

// Builds one named property with its third field left at 0.
TDescriptionProperty Property(std::string name, TDescriptionValue value)
{
    return {std::move(name), std::move(value), 0};
}

TDescriptionValue Boolean(bool value)
{
    // Booleans are written as the bare identifiers True and False, not as strings or integers.
    return TDescriptionValue::MakeIdentifier(value ? "True" : "False");
}

TDescriptionValue Collection(std::vector<TDescriptionItem> items)
{
    TDescriptionValue value;
    // The kind is set by hand and the items are moved in, so an empty vector still gives a
    // Collection value, written as <>.
    value.Kind = TDescriptionValue::Collection;
    value.Items = std::move(items);
    return value;
}

// The view style and every item, also when there are none: a list the user
// emptied comes back empty.
void AddListProperties(std::vector<TDescriptionProperty>& properties, TZvVertListView* list)
{
    // at() throws for a view style with no entry in ViewStyleNames, which ends the whole save
    // instead of writing a wrong name.
    properties.push_back(Property("ViewStyle", TDescriptionValue::MakeIdentifier(ViewStyleNames().at(list->ViewStyle()))));
    std::vector<TDescriptionItem> items;
    for (int i = 0; i < list->Items().Count(); ++i) {
        TListItem* item = list->Items()[i];
        TDescriptionItem saved;
        saved.Properties.push_back(Property("Caption", TDescriptionValue::MakeString(item->Caption())));
        saved.Properties.push_back(Property("ImageIndex", TDescriptionValue::MakeInteger(item->ImageIndex())));
        // Only TZvVertListItem items carry Command and Parameters, and each is written only when
        // not empty; plain TListItem items get Caption and ImageIndex alone.
        if (auto* shortcut = dynamic_cast<TZvVertListItem*>(item)) {
            if (!shortcut->Command().empty())
                saved.Properties.push_back(Property("Command", TDescriptionValue::MakeString(shortcut->Command())));
            if (!shortcut->Parameters().empty())
                saved.Properties.push_back(Property("Parameters", TDescriptionValue::MakeString(shortcut->Parameters())));
        }
        items.push_back(std::move(saved));
    }
    properties.push_back(Property("Items", Collection(std::move(items))));
}

TDescriptionObject Entry(TComponent* component)
{
    TDescriptionObject entry;
    // The name and class are what the reader uses to find the component again and to check that it
    // is still of the same class.
    entry.Name = component->Name();
    entry.ClassName = component->ClassName();
    return entry;
}

// Groups made at run time have no name; the reader makes them anew.
TDescriptionObject DescribeBar(TCustomZvGroupBar* bar)
{
    TDescriptionObject entry = Entry(bar);
    entry.Properties.push_back(Property("ActiveGroupIndex", TDescriptionValue::MakeInteger(bar->ActiveGroupIndex())));
    std::vector<TDescriptionItem> groups;
    // Groups are written in bar order, so their order can be restored; a group without a name gets
    // no Name property.
    for (int i = 0; i < bar->GroupCount(); ++i) {
        TZvOutBarGroup* group = bar->Groups(i);
        TDescriptionItem saved;
        if (!group->Name().empty())
            saved.Properties.push_back(Property("Name", TDescriptionValue::MakeString(group->Name())));
        saved.Properties.push_back(Property("Caption", TDescriptionValue::MakeString(group->Caption())));
        // A group whose page holds no list that FindVertListView finds gets no ViewStyle or Items.
        if (TZvVertListView* list = FindVertListView(group)) AddListProperties(saved.Properties, list);
        groups.push_back(std::move(saved));
    }
    entry.Properties.push_back(Property("Groups", Collection(std::move(groups))));
    return entry;
}

// A list on a group's page is saved with its group.
bool IsGroupList(TZvVertListView* list)
{
    auto* group = dynamic_cast<TZvOutBarGroup*>(list->Parent());
    // A list counts as a group list only when its parent is a group that belongs to a bar and it
    // is the very list FindVertListView picks for that group; any other list, even on a group
    // page, is saved as an entry of its own.
    return group && group->GroupBar() && FindVertListView(group) == list;
}

TDescriptionObject DescribeList(TZvVertListView* list)
{
    TDescriptionObject entry = Entry(list);
    AddListProperties(entry.Properties, list);
    return entry;
}

TDescriptionObject DescribePane(TCustomZvSplitterPanel* pane)
{
    TDescriptionObject entry = Entry(pane);
    entry.Properties.push_back(Property("Visible", Boolean(pane->Visible())));
    // Size is written only when HasDockedSize holds, so such a pane otherwise keeps only Visible.
    if (HasDockedSize(pane)) entry.Properties.push_back(Property("Size", TDescriptionValue::MakeInteger(DockedSize(pane))));
    return entry;
}

TDescriptionObject DescribeHeaderPanel(TZvCustomHeaderPanel* panel)
{
    TDescriptionObject entry = Entry(panel);
    // Docked is the inverse of HeaderPanelDetached on the linked out header; SaveLayout calls this
    // only when OutHeader() is set.
    entry.Properties.push_back(Property("Docked", Boolean(!panel->OutHeader()->HeaderPanelDetached())));
    return entry;
}

}  // namespace

std::string SaveLayout(TComponent* root)
{
    TDescriptionObject layout;
    layout.Name = "Layout";
    // The kind and the Format version are written first, so the reader can reject text of another
    // format before changing anything.
    layout.ClassName = kKind;
    layout.Properties.push_back(Property("Format", TDescriptionValue::MakeInteger(kVersion)));
    for (int i = 0; i < root->ComponentCount(); ++i) {
        TComponent* component = root->Components(i);
        // Unnamed components are skipped, since entries are matched by name.
        if (component->Name().empty()) continue;
        // A component is described by the first branch whose class test it passes; components that
        // pass none are not written, and entries follow root's component order.
        if (auto* bar = dynamic_cast<TCustomZvGroupBar*>(component))
            layout.Children.push_back(DescribeBar(bar));
        else if (auto* list = dynamic_cast<TZvVertListView*>(component); list && !IsGroupList(list))
            layout.Children.push_back(DescribeList(list));
        else if (auto* pane = dynamic_cast<TCustomZvSplitterPanel*>(component); pane && pane->IsPane())
            layout.Children.push_back(DescribePane(pane));
        else if (auto* panel = dynamic_cast<TZvCustomHeaderPanel*>(component); panel && panel->OutHeader())
            layout.Children.push_back(DescribeHeaderPanel(panel));
    }
    // FormatDescription turns the tree into form-description text.
    return FormatDescription(layout);
}
