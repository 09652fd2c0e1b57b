/*
 * Describes the out bar pack's controls to the platform's class registry, so that they can be
 * written and read by property name. Each entry ties a name to a getter and a setter, optionally
 * with a default value and a predicate. A value equal to its default, or one whose predicate
 * returns false, is not written. RegisterOutBarClasses runs the whole setup once, after the
 * platform's control classes, and DescribeListViews adds the list view, out bar list and out bar
 * descriptions. Enum values and colours convert through shared name tables and through
 * StringToColor and ColorToString.
 */
#include "pack/outbar/OutBarClasses.h"

#include "pack/common/VersionProperty.h"
#include "pack/outbar/GroupBar.h"
#include "pack/outbar/OutBar.h"
#include "pack/outbar/ScrollButton.h"
#include "pack/outbar/VertListView.h"
#include "platform/controls/StandardClasses.h"
#include "platform/core/ClassInfo.h"

#include <functional>

namespace {

// Shared by the list view and group bar descriptions of BorderStyle.
const std::vector<std::string> kBorderStyleNames = {"bsNone", "bsSingle"};

// Shared by the list view and out bar descriptions, so both use the same names for a background
// mode.
const std::vector<std::string> kBackgroundModeNames = {"bkmNone",   "bkmGradientHorz", "bkmGradientVert",
                                                       "bkmCenter", "bkmStretch",      "bkmTile"};
// Shared by the list view and out bar descriptions of SelectionType.
const std::vector<std::string> kSelectionTypeNames = {"stStandard", "stExpanded"};

// Takes its colour converters from RegisterOutBarClasses, so every colour entry converts names the
// same way as the group bar's HotColor and ButtonSpaceColor.
void DescribeListViews(const std::function<TColor(const std::string&)>& colorFromName,
                       const std::function<std::string(TColor)>& colorName)
{
    using TList = TZvVertListView;
    // The background picture is written only when it is not empty. BorderStyle is described here
    // with bsSingle as its default.
    DefineClass<TCustomZvListViewEx, TCustomControl>("TCustomZvListViewEx")
        .Object("Background", &TCustomZvListViewEx::Background,
                [](TCustomZvListViewEx& list) { return !list.Background().Empty(); })
        .Enum<TBackgroundModeGlobal>("BackgroundMode", &TCustomZvListViewEx::BackgroundMode,
                                     &TCustomZvListViewEx::SetBackgroundMode, kBackgroundModeNames, bkmNone)
        .Enum<TBorderStyle>("BorderStyle", &TCustomListView::BorderStyle, &TCustomListView::SetBorderStyle,
                            kBorderStyleNames, bsSingle)
        .Named<TColor>("GradientBeginColor", &TCustomZvListViewEx::GradientBeginColor,
                       &TCustomZvListViewEx::SetGradientBeginColor, colorFromName, colorName, clBlue)
        .Named<TColor>("GradientEndColor", &TCustomZvListViewEx::GradientEndColor,
                       &TCustomZvListViewEx::SetGradientEndColor, colorFromName, colorName, clBlack);

    // For an out bar list, the LargeImages and SmallImages entries go through OwnLargeImages and
    // OwnSmallImages. Only its own image lists are written, never the bar's ones it shows.
    auto list = DefineClass<TList, TCustomZvListViewEx>("TZvVertListView")
        // A list starts in the window colour, which is then not written.
        .Named<TColor>("Color", &TControl::Color, &TControl::SetColor, colorFromName, colorName, clWindow,
                       [](TList& l) { return !l.ParentColor(); })
        .Boolean("DragEnabled", &TList::DragEnabled, &TList::SetDragEnabled, true)
        .Named<TColor>("DragPlaceColor", &TList::DragPlaceColor, &TList::SetDragPlaceColor, colorFromName, colorName,
                       clBlack)
        .Named<TColor>("HighlightColor", &TList::HighlightColor, &TList::SetHighlightColor, colorFromName, colorName,
                       clBtnFace)
        .Named<TColor>("HighlightFontColor", &TList::HighlightFontColor, &TList::SetHighlightFontColor, colorFromName,
                       colorName, clBlack)
        .Boolean("HighlightSelection", &TList::HighlightSelection, &TList::SetHighlightSelection, false)
        .Custom(
            "Items", [](TList& l, const TDescriptionValue& v, TReadContext&) { ReadListItems(l.Items(), v); },
            [](TList& l) { return ListItemsValue(l.Items()); })
        .Reference<TImageList>("LargeImages", &TList::OwnLargeImages, &TList::SetOwnLargeImages)
        .Boolean("ReadOnly", &TList::ReadOnly, &TList::SetReadOnly, false)
        .Enum<TSelectionType>("SelectionType", &TList::SelectionType, &TList::SetSelectionType, kSelectionTypeNames,
                              stStandard)
        .Reference<TImageList>("SmallImages", &TList::OwnSmallImages, &TList::SetOwnSmallImages)
        .Boolean("SunkSelected", &TList::SunkSelected, &TList::SetSunkSelected, false)
        .Enum<TViewStyle>("ViewStyle", &TList::ViewStyle, &TList::SetViewStyle, ViewStyleNames(), vsIcon)
        .Event("OnButtonClick", &TList::OnButtonClick)
        .Event("OnChange", &TList::OnChange)
        .Event("OnChanging", &TList::OnChanging)
        .Event("OnDeletion", &TList::OnDeletion)
        .Event("OnEdited", &TList::OnEdited)
        .Event("OnEditing", &TList::OnEditing)
        .Event("OnExecuteItem", &TList::OnExecuteItem)
        .Event("OnInsert", &TList::OnInsert)
        .Event("OnPopupMenu", &TList::OnPopupMenu)
        .Event("OnSelectItem", &TList::OnSelectItem);
    WithVersion(list);
    RegisterClass(list.Info());

    // An out bar's list writes each inheritance flag only when it is off.
    static const char* const kFlagNames[kInheritedValueCount] = {
        "ParentBackground",      "ParentBackgroundMode", "ParentDragEnabled",       "ParentDragPlaceColor",
        "ParentGradientBeginColor", "ParentGradientEndColor", "ParentHighlightColor", "ParentHighlightFontColor",
        "ParentHighlightSelection", "ParentSelectionType",  "ParentSunkSelected"};
    // Built on the vertical list's description; only the eleven flag entries are added.
    auto outBarList = DefineClass<TZvOutBarVertListView, TZvVertListView>("TZvOutBarVertListView");
    // Entry i of kFlagNames names the flag of TInheritedValue i, so the array must keep the enum's
    // order, from ParentBackground to ParentSunkSelected.
    for (int i = 0; i < kInheritedValueCount; ++i) {
        const auto value = static_cast<TInheritedValue>(i);
        // Each lambda captures its own value, so an entry gets and sets only its flag. Reading
        // goes through SetInherits, so a false flag only clears inheritance and keeps what the
        // list shows.
        outBarList.Boolean(
            kFlagNames[i], [value](TZvOutBarVertListView& l) { return l.Inherits(value); },
            [value](TZvOutBarVertListView& l, bool inherits) { l.SetInherits(value, inherits); }, true);
    }
    RegisterClass(outBarList.Info());

    using TBar = TZvOutBar;
    // Same names and defaults as the list's appearance entries, plus OneSelected, the bar's image
    // lists and the bar's item events.
    RegisterClass(
        DefineClass<TBar, TZvGroupBar>("TZvOutBar")
            .Object("Background", &TBar::Background, [](TBar& bar) { return !bar.Background().Empty(); })
            .Enum<TBackgroundModeGlobal>("BackgroundMode", &TBar::BackgroundMode, &TBar::SetBackgroundMode,
                                         kBackgroundModeNames, bkmNone)
            .Boolean("DragEnabled", &TBar::DragEnabled, &TBar::SetDragEnabled, true)
            .Named<TColor>("DragPlaceColor", &TBar::DragPlaceColor, &TBar::SetDragPlaceColor, colorFromName, colorName,
                           clBlack)
            .Named<TColor>("GradientBeginColor", &TBar::GradientBeginColor, &TBar::SetGradientBeginColor,
                           colorFromName, colorName, clBlue)
            .Named<TColor>("GradientEndColor", &TBar::GradientEndColor, &TBar::SetGradientEndColor, colorFromName,
                           colorName, clBlack)
            .Named<TColor>("HighlightColor", &TBar::HighlightColor, &TBar::SetHighlightColor, colorFromName, colorName,
                           clBtnFace)
            .Named<TColor>("HighlightFontColor", &TBar::HighlightFontColor, &TBar::SetHighlightFontColor,
                           colorFromName, colorName, clBlack)
            .Boolean("HighlightSelection", &TBar::HighlightSelection, &TBar::SetHighlightSelection, false)
            .Reference<TImageList>("LargeImages", &TBar::LargeImages, &TBar::SetLargeImages)
            .Boolean("OneSelected", &TBar::OneSelected, &TBar::SetOneSelected, false)
            .Enum<TSelectionType>("SelectionType", &TBar::SelectionType, &TBar::SetSelectionType, kSelectionTypeNames,
                                  stStandard)
            .Reference<TImageList>("SmallImages", &TBar::SmallImages, &TBar::SetSmallImages)
            .Boolean("SunkSelected", &TBar::SunkSelected, &TBar::SetSunkSelected, false)
            .Event("OnButtonClick", &TBar::OnButtonClick)
            .Event("OnExecuteItem", &TBar::OnExecuteItem)
            .Event("OnPopupMenu", &TBar::OnPopupMenu)
            .Info());
}

}  // namespace

const std::vector<std::string>& ViewStyleNames()
{
    // Built on the first call; every caller shares the same vector, and the reference stays valid
    // after return.
    static const std::vector<std::string> names = {"vsIcon", "vsSmallIcon", "vsList", "vsReport"};
    return names;
}

void RegisterOutBarClasses()
{
    // Later calls return at once, so each description is defined and registered only once.
    static bool done = false;
    if (done) return;
    done = true;
    // Runs before any description here, because they build on the TControl and TCustomControl
    // descriptions.
    RegisterControlClasses();

    // Wrapped as lambdas so they can be passed as the std::function converters that every colour
    // entry takes.
    auto colorFromName = [](const std::string& name) { return StringToColor(name); };
    auto colorName = [](TColor color) { return ColorToString(color); };

    // A write predicate that always returns false, so the entries given it are never written.
    auto never = [](TZvOutBarGroup&) { return false; };
    // Kept in a variable, since this description is registered only at the very end.
    auto group = DefineClass<TZvOutBarGroup, TCustomControl>("TZvOutBarGroup");
    group.String("Caption", &TControl::Caption, &TControl::SetCaption)
        .Enum<TAlignment>("CaptionAlignment", &TZvOutBarGroup::CaptionAlignment, &TZvOutBarGroup::SetCaptionAlignment,
                          AlignmentNames(), taCenter)
        .Boolean("CaptionAutoSize", &TZvOutBarGroup::CaptionAutoSize, &TZvOutBarGroup::SetCaptionAutoSize, true)
        .Integer("CaptionHeight", &TZvOutBarGroup::CaptionHeight, &TZvOutBarGroup::SetCaptionHeight, 20)
        .Integer("GroupIndex", &TZvOutBarGroup::GroupIndex, &TZvOutBarGroup::SetGroupIndex, std::nullopt, never)
        // The bar decides which group shows and in which order.
        .Boolean("Visible", &TControl::Visible, &TControl::SetVisible, std::nullopt, never)
        .Integer("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder, std::nullopt, never);
    WithVersion(group);

    // TCustomZvGroupBar gets no properties of its own here; TZvGroupBar's entries are added on top
    // of it.
    auto customBar = DefineClass<TCustomZvGroupBar, TCustomControl>("TCustomZvGroupBar");
    WithVersion(customBar);
    // ActiveGroupIndex and BorderStyle are given no default, so they are always written.
    DefineClass<TZvGroupBar, TCustomZvGroupBar>("TZvGroupBar")
        .Integer("ActiveGroupIndex", &TZvGroupBar::ActiveGroupIndex, &TZvGroupBar::SetActiveGroupIndex)
        .Enum<TBorderStyle>("BorderStyle", &TZvGroupBar::BorderStyle, &TZvGroupBar::SetBorderStyle, kBorderStyleNames)
        .Boolean("FlatGroups", &TZvGroupBar::FlatGroups, &TZvGroupBar::SetFlatGroups, true)
        .Boolean("HotTrack", &TZvGroupBar::HotTrack, &TZvGroupBar::SetHotTrack, false)
        .Integer("ButtonSpace", &TZvGroupBar::ButtonSpace, &TZvGroupBar::SetButtonSpace, 1)
        .Named<TColor>("HotColor", &TZvGroupBar::HotColor, &TZvGroupBar::SetHotColor, colorFromName, colorName, clNavy)
        .Integer("Frequency", &TZvGroupBar::Frequency, &TZvGroupBar::SetFrequency, 10)
        // The streaming default differs from the initial clSilver, so the
        // usual colour is written.
        .Named<TColor>("ButtonSpaceColor", &TZvGroupBar::ButtonSpaceColor, &TZvGroupBar::SetButtonSpaceColor,
                       colorFromName, colorName, clGray)
        .Event("OnChange", &TZvGroupBar::OnChange)
        .Event("OnGroupCaptionChanged", &TZvGroupBar::OnGroupCaptionChanged)
        .Event("OnGroupCaptionChanging", &TZvGroupBar::OnGroupCaptionChanging);

    // The list views and the out bar come after the group bar, whose description TZvOutBar's
    // builds on.
    DescribeListViews(colorFromName, colorName);

    // The scroll button writes AutoSize, ButtonStyle and Frequency always;
    // the platform's properties and events come from TControl's description.
    auto customScrollButton = DefineClass<TCustomZvScrollButton, TCustomControl>("TCustomZvScrollButton");
    WithVersion(customScrollButton);
    auto scrollButton =
        DefineClass<TZvScrollButton, TCustomZvScrollButton>("TZvScrollButton")
            .Boolean("AutoSize", &TZvScrollButton::AutoSize, &TZvScrollButton::SetAutoSize)
            .Enum<TZvScrollButtonStyle>("ButtonStyle", &TZvScrollButton::ButtonStyle, &TZvScrollButton::SetButtonStyle,
                                        {"zvsbs_ScrollDown", "zvsbs_ScrollLeft", "zvsbs_ScrollRight", "zvsbs_ScrollUp",
                                         "zvsbs_CaptionClose", "zvsbs_CaptionHelp", "zvsbs_CaptionMAX",
                                         "zvsbs_CaptionMIN", "zvsbs_CaptionRestore"})
            .Integer("Frequency", &TZvScrollButton::Frequency, &TZvScrollButton::SetFrequency)
            .Event("OnSelect", &TZvScrollButton::OnSelect);
    RegisterClass(scrollButton.Info());

    RegisterClass(group.Info());
}
