#include "pack/outbar/OutBarClasses.h"

#include "pack/outbar/GroupBar.h"
#include "platform/controls/StandardClasses.h"
#include "platform/core/ClassInfo.h"

namespace {

const std::vector<std::string> kBorderStyleNames = {"bsNone", "bsSingle"};

template <typename C>
TClassBuilder<C>& WithVersion(TClassBuilder<C>& builder)
{
    return builder.String("Version", &C::Version, &C::SetVersion, std::nullopt, [](C&) { return false; });
}

}  // namespace

void RegisterOutBarClasses()
{
    static bool done = false;
    if (done) return;
    done = true;
    RegisterControlClasses();

    auto colorFromName = [](const std::string& name) { return StringToColor(name); };
    auto colorName = [](TColor color) { return ColorToString(color); };

    auto never = [](TZvOutBarGroup&) { return false; };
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

    auto customBar = DefineClass<TCustomZvGroupBar, TCustomControl>("TCustomZvGroupBar");
    WithVersion(customBar);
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

    RegisterClass(group.Info());
}
