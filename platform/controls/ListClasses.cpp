// Form descriptions of the tree and list views: their nodes, items and
// columns are written as item collections.

#include "platform/controls/ListView.h"
#include "platform/controls/StandardClasses.h"
#include "platform/controls/TreeView.h"
#include "platform/core/ClassInfo.h"

#include <strings.h>

namespace {

using namespace ClassInfoDetail;

// A name's position in its list is the enum value it stands for, so reordering a list changes what
// existing descriptions mean.
const std::vector<std::string> kBorderStyleNames = {"bsNone", "bsSingle"};
const std::vector<std::string> kViewStyleNames = {"vsIcon", "vsSmallIcon", "vsList", "vsReport"};
// ReadColumns casts the index ExpectName returns straight to TAlignment, so this order must match
// the enum.
const std::vector<std::string> kAlignmentNames = {"taLeftJustify", "taRightJustify", "taCenter"};

// Property names in a description match regardless of case, so "text" and "Text" reach the same
// setter.
bool Is(const TDescriptionProperty& p, const char* name)
{
    return strcasecmp(p.Name.c_str(), name) == 0;
}

// Each item reader ends here on a name it does not know, so a misspelt property stops the read,
// and the message carries the description's line. [[noreturn]] lets the else-if chains end without
// falling through.
[[noreturn]] void UnknownItemProperty(const TDescriptionProperty& p, const std::string& what)
{
    throw EParserError("Line " + std::to_string(p.Line) + ": " + what + " has no property " + p.Name);
}

// Any other kind is handed to WrongKind with the expected shape for its message. The returned
// reference points into v, so it is only valid as long as v lives.
const std::vector<TDescriptionItem>& ExpectCollection(const TDescriptionValue& v, const std::string& property)
{
    if (v.Kind != TDescriptionValue::Collection) WrongKind(v, property, "a collection < item ... end >");
    return v.Items;
}

TDescriptionProperty Property(const std::string& name, TDescriptionValue value)
{
    return {name, std::move(value), 0};
}

// Each described item first adds a child under `parent` (nullptr for the roots), so a node exists
// even when it has no properties. A nested Items collection recurses with the new node as parent,
// which rebuilds the description's order and depth. An unknown property throws after the node was
// added, leaving the nodes read so far in the tree.
void ReadNodes(TTreeNodes& nodes, TTreeNode* parent, const std::vector<TDescriptionItem>& items)
{
    for (const auto& item : items) {
        TTreeNode* node = nodes.AddChild(parent, "");
        for (const auto& p : item.Properties) {
            if (Is(p, "Text"))
                node->SetText(ExpectString(p.Value, p.Name));
            else if (Is(p, "ImageIndex"))
                node->SetImageIndex(static_cast<int>(ExpectInteger(p.Value, p.Name)));
            else if (Is(p, "SelectedIndex"))
                node->SetSelectedIndex(static_cast<int>(ExpectInteger(p.Value, p.Name)));
            else if (Is(p, "Items"))
                ReadNodes(nodes, node, ExpectCollection(p.Value, p.Name));
            else
                UnknownItemProperty(p, "A tree node");
        }
    }
}

// Walks `first` and its following siblings. Text, ImageIndex and SelectedIndex are always written;
// Items is written only for nodes with children, recursing from the first child, which is the
// shape ReadNodes reads. Example: a root A with children B and C gives one item A whose Items
// holds B and C.
TDescriptionValue WriteNodes(TTreeNode* first)
{
    TDescriptionValue value;
    value.Kind = TDescriptionValue::Collection;
    for (TTreeNode* node = first; node; node = node->GetNextSibling()) {
        TDescriptionItem item;
        item.Properties.push_back(Property("Text", TDescriptionValue::MakeString(node->Text())));
        item.Properties.push_back(Property("ImageIndex", TDescriptionValue::MakeInteger(node->ImageIndex())));
        item.Properties.push_back(Property("SelectedIndex", TDescriptionValue::MakeInteger(node->SelectedIndex())));
        if (node->Count() > 0) item.Properties.push_back(Property("Items", WriteNodes(node->GetFirstChild())));
        value.Items.push_back(std::move(item));
    }
    return value;
}

// Appends to whatever the collection already holds; the Columns reader clears it first, so a read
// replaces the columns.
void ReadColumns(TListColumns& columns, const std::vector<TDescriptionItem>& described)
{
    for (const auto& d : described) {
        TListColumn* column = columns.Add();
        for (const auto& p : d.Properties) {
            if (Is(p, "Caption"))
                column->SetCaption(ExpectString(p.Value, p.Name));
            else if (Is(p, "Width"))
                column->SetWidth(static_cast<int>(ExpectInteger(p.Value, p.Name)));
            else if (Is(p, "Alignment"))
                column->SetAlignment(static_cast<TAlignment>(ExpectName(p.Value, p.Name, kAlignmentNames)));
            else
                UnknownItemProperty(p, "A list column");
        }
    }
}

}  // namespace

// Clears the items first, so reading replaces the items rather than adding to them. Each Add sends
// LVM_INSERTITEM, so the list's OnInsert fires for every item read.
void ReadListItems(TListItems& items, const TDescriptionValue& value)
{
    const auto& described = ExpectCollection(value, "Items");
    items.Clear();
    for (const auto& d : described) {
        TListItem* item = items.Add();
        for (const auto& p : d.Properties) {
            if (Is(p, "Caption")) {
                item->SetCaption(ExpectString(p.Value, p.Name));
            } else if (Is(p, "ImageIndex")) {
                item->SetImageIndex(static_cast<int>(ExpectInteger(p.Value, p.Name)));
            } else if (Is(p, "SubItems.Strings")) {
                if (p.Value.Kind != TDescriptionValue::List) WrongKind(p.Value, p.Name, "a list of strings");
                std::vector<std::string> lines;
                for (const auto& v : p.Value.Values) lines.push_back(ExpectString(v, p.Name));
                item->SubItems().SetItems(std::move(lines));
            } else {
                UnknownItemProperty(p, "A list item");
            }
        }
    }
}

// An empty list gives no value, so the Items property is left out of the description. Otherwise
// each item writes Caption and ImageIndex, and SubItems.Strings only when it has sub-items, which
// is what ReadListItems accepts.
std::optional<TDescriptionValue> ListItemsValue(TListItems& items)
{
    if (items.Count() == 0) return std::nullopt;
    TDescriptionValue value;
    value.Kind = TDescriptionValue::Collection;
    for (int i = 0; i < items.Count(); ++i) {
        TListItem* listItem = items.Item(i);
        TDescriptionItem item;
        item.Properties.push_back(Property("Caption", TDescriptionValue::MakeString(listItem->Caption())));
        item.Properties.push_back(Property("ImageIndex", TDescriptionValue::MakeInteger(listItem->ImageIndex())));
        if (listItem->SubItems().Count() > 0) {
            std::vector<TDescriptionValue> lines;
            for (const auto& line : listItem->SubItems().Items()) lines.push_back(TDescriptionValue::MakeString(line));
            item.Properties.push_back(Property("SubItems.Strings", TDescriptionValue::MakeList(std::move(lines))));
        }
        value.Items.push_back(std::move(item));
    }
    return value;
}

// Registers the tree view and the list view with their published properties, defaults and events.
// Items and Columns use Custom readers and writers because they are collections of objects rather
// than single values.
void RegisterListClasses()
{
    RegisterClass(
        DefineClass<TTreeView, TCustomControl>("TTreeView")
            .Enum<TBorderStyle>("BorderStyle", &TTreeView::BorderStyle, &TTreeView::SetBorderStyle, kBorderStyleNames,
                                bsSingle)
            .Boolean("HideSelection", &TTreeView::HideSelection, &TTreeView::SetHideSelection, true)
            .Reference<TImageList>("Images", &TTreeView::Images, &TTreeView::SetImages)
            .Integer("Indent", &TTreeView::Indent, &TTreeView::SetIndent)
            .Boolean("ReadOnly", &TTreeView::ReadOnly, &TTreeView::SetReadOnly, false)
            .Boolean("ShowButtons", &TTreeView::ShowButtons, &TTreeView::SetShowButtons, true)
            .Boolean("ShowLines", &TTreeView::ShowLines, &TTreeView::SetShowLines, true)
            .Boolean("ShowRoot", &TTreeView::ShowRoot, &TTreeView::SetShowRoot, true)
            .Custom(
                "Items",
                [](TTreeView& tree, const TDescriptionValue& v, TReadContext&) {
                    // Cleared first so that reading replaces the nodes instead of adding to them.
                    tree.Items().Clear();
                    ReadNodes(tree.Items(), nullptr, ExpectCollection(v, "Items"));
                },
                [](TTreeView& tree) -> std::optional<TDescriptionValue> {
                    // An empty tree writes no Items property at all.
                    if (tree.Items().Count() == 0) return std::nullopt;
                    return WriteNodes(tree.Items().GetFirstNode());
                })
            .Event("OnChange", &TTreeView::OnChange)
            .Info());

    RegisterClass(
        DefineClass<TListView, TCustomControl>("TListView")
            .Enum<TBorderStyle>("BorderStyle", &TListView::BorderStyle, &TListView::SetBorderStyle, kBorderStyleNames,
                                bsSingle)
            .Custom(
                "Columns",
                [](TListView& list, const TDescriptionValue& v, TReadContext&) {
                    // Cleared first for the same reason: a read replaces the columns.
                    list.Columns().Clear();
                    ReadColumns(list.Columns(), ExpectCollection(v, "Columns"));
                },
                [](TListView& list) -> std::optional<TDescriptionValue> {
                    // No columns, no property. Each column is written as its Caption and Width.
                    if (list.Columns().Count() == 0) return std::nullopt;
                    TDescriptionValue value;
                    value.Kind = TDescriptionValue::Collection;
                    for (int i = 0; i < list.Columns().Count(); ++i) {
                        const TListColumn* column = list.Columns().Items(i);
                        TDescriptionItem item;
                        item.Properties.push_back(Property("Caption", TDescriptionValue::MakeString(column->Caption())));
                        item.Properties.push_back(Property("Width", TDescriptionValue::MakeInteger(column->Width())));
                        value.Items.push_back(std::move(item));
                    }
                    return value;
                })
            .Boolean("HideSelection", &TListView::HideSelection, &TListView::SetHideSelection, true)
            .Custom(
                "Items", [](TListView& list, const TDescriptionValue& v, TReadContext&) { ReadListItems(list.Items(), v); },
                [](TListView& list) { return ListItemsValue(list.Items()); })
            .Reference<TImageList>("LargeImages", &TListView::LargeImages, &TListView::SetLargeImages)
            .Boolean("MultiSelect", &TListView::MultiSelect, &TListView::SetMultiSelect, false)
            .Boolean("ReadOnly", &TListView::ReadOnly, &TListView::SetReadOnly, false)
            .Reference<TImageList>("SmallImages", &TListView::SmallImages, &TListView::SetSmallImages)
            .Enum<TViewStyle>("ViewStyle", &TListView::ViewStyle, &TListView::SetViewStyle, kViewStyleNames, vsIcon)
            .Event("OnChange", &TListView::OnChange)
            .Info());
}
