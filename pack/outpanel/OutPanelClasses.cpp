/*
 * Describes the published properties of the splitter panel, the hot button, the header button, the
 * header panel and the out header for form descriptions, and passes the concrete classes to
 * RegisterClass so form reading finds them by name. Each description pairs a property name with
 * its getter and setter. Size setters take the description's 64-bit value and check its range
 * before narrowing, throwing an Exception that names the property, so a bad value fails loudly
 * instead of wrapping. Enumerations and sets go through the name tables here, and colours through
 * the platform's colour names. RegisterOutPanelClasses is the only entry point and runs the three
 * describers once.
 */
#include "pack/outpanel/OutPanelClasses.h"

#include "pack/common/VersionProperty.h"
#include "pack/outpanel/HeaderButton.h"
#include "pack/outpanel/HeaderPanel.h"
#include "pack/outpanel/HotButton.h"
#include "pack/outpanel/OutHeader.h"
#include "pack/outpanel/SplitterPanel.h"
#include "platform/base/Exception.h"
#include "platform/graphics/Color.h"
#include "platform/controls/Menus.h"
#include "platform/controls/StandardClasses.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// A size in pixels from a description: far beyond any screen is a mistake,
// and would overflow the layout's sums.
int Pixels(const char* property, std::int64_t value)
{
    // Example: Pixels("HeaderHeight", 120) returns 120, while -1 or 100001 throws "HeaderHeight
    // must be between 0 and 100000 pixels, not -1" (or "not 100001").
    constexpr std::int64_t kMost = 100000;
    if (value < 0 || value > kMost)
        throw Exception(std::string(property) + " must be between 0 and " + std::to_string(kMost) + " pixels, not " +
                        std::to_string(value));
    // Within 0..100000 the narrowing to int leaves the value unchanged.
    return static_cast<int>(value);
}

// The names of each enumeration's values, in the order the Enum and SetOf descriptions receive
// them; kImageAlignmentNames serves all three header classes.
const std::vector<std::string> kArrowAlignmentNames = {"aaCenter", "aaBottom"};
const std::vector<std::string> kImageAlignmentNames = {"iaLeft", "iaRight"};
const std::vector<std::string> kButtonTypeNames = {"btStandard", "btPin", "btCustom"};
const std::vector<std::string> kBackgroundPanelModeNames = {"bkmNone", "bkmGradientHorz", "bkmGradientVert"};
const std::vector<std::string> kBorderSideNames = {"bdLeft", "bdTop", "bdRight", "bdBottom"};

// ColorFromName and ColorName have the parser and printer shapes that Named<TColor> takes, and
// pass straight through to the platform's colour-name conversion.
TColor ColorFromName(const std::string& name)
{
    return StringToColor(name);
}

std::string ColorName(TColor color)
{
    return ColorToString(color);
}

// None of the header button's own values has a streaming default.
void DescribeHeaderButton()
{
    using TButton = TZvCustomHeaderButton;
    // The abstract base gets only the version property and is not passed to RegisterClass; the
    // published properties are listed on the concrete class derived from it.
    auto custom = DefineClass<TButton, TGraphicControl>("TZvCustomHeaderButton");
    WithVersion(custom);
    RegisterClass(
        DefineClass<TZvHeaderButton, TButton>("TZvHeaderButton")
            .Enum<TArrowAlignment>("ArrowAlignment", &TButton::ArrowAlignment, &TButton::SetArrowAlignment,
                                   kArrowAlignmentNames)
            .Boolean("ArrowButtonDown", &TButton::ArrowButtonDown, &TButton::SetArrowButtonDown)
            .Integer("ArrowFontSize", &TButton::ArrowFontSize,
                     [](TButton& button, std::int64_t value) {
                         // A font size outside 0..100000 throws before the button's setter sees
                         // it.
                         button.SetArrowFontSize(Pixels("ArrowFontSize", value));
                     })
            .Object("Bitmap", &TButton::Bitmap)
            .Boolean("ButtonDown", &TButton::ButtonDown, &TButton::SetButtonDown)
            .Boolean("ButtonInCaption", &TButton::ButtonInCaption, &TButton::SetButtonInCaption)
            .String("Caption", &TControl::Caption, &TControl::SetCaption)
            .Enum<TImageAlignment>("ImageAlignment", &TButton::ImageAlignment, &TButton::SetImageAlignment,
                                   kImageAlignmentNames)
            .Integer("ImageIndex", &TButton::ImageIndex,
                     [](TButton& button, std::int64_t value) { button.SetImageIndex(static_cast<int>(value)); })
            .Reference<TImageList>("ImageList", &TButton::ImageList, &TButton::SetImageList)
            .Boolean("SeparateArrow", &TButton::SeparateArrow, &TButton::SetSeparateArrow)
            .Boolean("TrackMouse", &TButton::TrackMouse, &TButton::SetTrackMouse)
            .Event("OnButtonClick", &TButton::OnButtonClick)
            .Event("OnTrackMouse", &TButton::OnTrackMouse)
            .Info());
}

// The panel's bevel keeps the platform's declared default (raised) while a
// new panel starts lowered: a raised panel is not written and reads back
// lowered.
void DescribeHeaderPanel()
{
    using TPanel = TZvCustomHeaderPanel;
    // The trailing values (false, btStandard, 0, true, iaRight) are the streaming defaults;
    // because HeaderVisible defaults to true, only a hidden header writes that flag.
    auto custom = DefineClass<TPanel, TCustomPanel>("TZvCustomHeaderPanel");
    WithVersion(custom);
    RegisterClass(
        DefineClass<TZvHeaderPanel, TPanel>("TZvHeaderPanel")
            .Boolean("ArrowButtonDown", &TPanel::ArrowButtonDown, &TPanel::SetArrowButtonDown, false)
            .Object("Bitmap", &TPanel::Bitmap)
            .Boolean("ButtonDown", &TPanel::ButtonDown, &TPanel::SetButtonDown, false)
            .Object("ButtonDownGlyph", &TPanel::ButtonDownGlyph)
            .Boolean("ButtonInCaption", &TPanel::ButtonInCaption, &TPanel::SetButtonInCaption, false)
            .Enum<TButtonType>("ButtonType", &TPanel::ButtonType, &TPanel::SetButtonType, kButtonTypeNames, btStandard)
            .Object("ButtonUpGlyph", &TPanel::ButtonUpGlyph)
            .String("Caption", &TPanel::Caption, &TPanel::SetCaption)
            .Reference<TPopupMenu>("DropDownMenu", &TPanel::DropDownMenu, &TPanel::SetDropDownMenu)
            .Object("HeaderFont", &TPanel::HeaderFont)
            .Integer("HeaderHeight", &TPanel::HeaderHeight,
                     [](TPanel& panel, std::int64_t value) { panel.SetHeaderHeight(Pixels("HeaderHeight", value)); },
                     0)
            .Boolean("HeaderVisible", &TPanel::HeaderVisible, &TPanel::SetHeaderVisible, true)
            .Enum<TImageAlignment>("ImageAlignment", &TPanel::ImageAlignment, &TPanel::SetImageAlignment,
                                   kImageAlignmentNames, iaRight)
            .Integer("ImageIndex", &TPanel::ImageIndex,
                     [](TPanel& panel, std::int64_t value) { panel.SetImageIndex(static_cast<int>(value)); })
            .Reference<TImageList>("ImageList", &TPanel::ImageList, &TPanel::SetImageList)
            .String("PinCaption", &TPanel::PinCaption, &TPanel::SetPinCaption)
            .Boolean("SeparateArrow", &TPanel::SeparateArrow, &TPanel::SetSeparateArrow, false)
            .Boolean("TrackMouse", &TPanel::TrackMouse, &TPanel::SetTrackMouse, false)
            .EventWithSetter<TNotifyEvent>(
                "OnLeftButtonClick", [](TPanel& panel, const TNotifyEvent& handler) { panel.OnLeftButtonClick() = handler; })
            .EventWithSetter<TNotifyEvent>(
                "OnRightButtonClick",
                [](TPanel& panel, const TNotifyEvent& handler) { panel.OnRightButtonClick() = handler; })
            .Info());
}

// Described like the panel: the colours go through the colour-name adapters with clBtnFace, clBlue
// and clBlack as defaults, and BorderSides defaults to all four sides, so only a header that lacks
// a side writes the set.
void DescribeOutHeader()
{
    using THeader = TZvCustomOutHeader;
    auto custom = DefineClass<THeader, TCustomControl>("TZvCustomOutHeader");
    WithVersion(custom);
    RegisterClass(
        DefineClass<TZvOutHeader, THeader>("TZvOutHeader")
            .Enum<TBackgroundPanelMode>("BackgroundMode", &THeader::BackgroundMode, &THeader::SetBackgroundMode,
                                        kBackgroundPanelModeNames, bkmNone)
            .Object("Bitmap", &THeader::Bitmap)
            .Named<TColor>("BorderColor", &THeader::BorderColor, &THeader::SetBorderColor, ColorFromName, ColorName,
                           clBtnFace)
            .SetOf<TBorderSides>("BorderSides", &THeader::BorderSides, &THeader::SetBorderSides, kBorderSideNames,
                                 TBorderSides{bdLeft, bdTop, bdRight, bdBottom})
            .Integer("BorderSideSize", &THeader::BorderSideSize,
                     [](THeader& header, std::int64_t value) {
                         // The same pixel check applies: a border side size of 2 is kept, and -2
                         // throws.
                         header.SetBorderSideSize(Pixels("BorderSideSize", value));
                     },
                     0)
            .Boolean("ButtonDown", &THeader::ButtonDown, &THeader::SetButtonDown, false)
            .Boolean("ButtonInCaption", &THeader::ButtonInCaption, &THeader::SetButtonInCaption, false)
            .String("Caption", &TControl::Caption, &TControl::SetCaption)
            .Named<TColor>("GradientBeginColor", &THeader::GradientBeginColor, &THeader::SetGradientBeginColor,
                           ColorFromName, ColorName, clBlue)
            .Named<TColor>("GradientEndColor", &THeader::GradientEndColor, &THeader::SetGradientEndColor,
                           ColorFromName, ColorName, clBlack)
            .Reference<TZvCustomHeaderPanel>("HeaderPanel", &THeader::HeaderPanel, &THeader::SetHeaderPanel)
            .Enum<TImageAlignment>("ImageAlignment", &THeader::ImageAlignment, &THeader::SetImageAlignment,
                                   kImageAlignmentNames, iaRight)
            .Integer("ImageIndex", &THeader::ImageIndex,
                     [](THeader& header, std::int64_t value) { header.SetImageIndex(static_cast<int>(value)); })
            .Reference<TImageList>("ImageList", &THeader::ImageList, &THeader::SetImageList)
            .Boolean("ParentRightFont", &THeader::ParentRightFont, &THeader::SetParentRightFont, false)
            .String("RightCaption", &THeader::RightCaption, &THeader::SetRightCaption)
            .Object("RightCaptionFont", &THeader::RightCaptionFont)
            .Boolean("TrackMouse", &THeader::TrackMouse, &THeader::SetTrackMouse, false)
            .Event("OnButtonClick", &THeader::OnButtonClick)
            .Event("OnDropHeaderPanel", &THeader::OnDropHeaderPanel)
            .Event("OnTrackMouse", &THeader::OnTrackMouse)
            .Info());
}

}  // namespace

// Registers the platform controls, then the splitter panel, the hot button and the three header
// classes, in that order.
void RegisterOutPanelClasses()
{
    // The flag is set before any registration runs, so a call made during registration, or after a
    // registration threw, returns at once.
    static bool done = false;
    if (done) return;
    done = true;
    // The platform's control classes are registered ahead of the classes here that derive from
    // them.
    RegisterControlClasses();

    // None of the panel's own values has a streaming default: each is
    // always written, Align too (it has the panel's own setter), so a pane's
    // side shows in every description. The platform panel's other properties
    // come from its own description; "Data" (the two layout flags) from
    // DefineProperties.
    using TPanel = TCustomZvSplitterPanel;
    // Unlike the header classes, the splitter panel keeps its properties on the abstract base, and
    // TZvSplitterPanel adds none of its own.
    auto custom =
        DefineClass<TPanel, TCustomPanel>("TCustomZvSplitterPanel")
            .Enum<TAlign>("Align", &TPanel::Align, &TPanel::SetAlign, AlignNames())
            .Enum<TAlignmentType>("AlignmentType", &TPanel::AlignmentType, &TPanel::SetAlignmentType,
                                  {"atHorizontal", "atVertical"})
            .Integer("MinSize", &TPanel::MinSize,
                     [](TPanel& panel, std::int64_t value) { panel.SetMinSize(Pixels("MinSize", value)); })
            .Integer("SplitterSize", &TPanel::SplitterSize,
                     [](TPanel& panel, std::int64_t value) { panel.SetSplitterSize(Pixels("SplitterSize", value)); })
            .Boolean("SmoothVisible", &TPanel::SmoothVisible, &TPanel::SetSmoothVisible)
            .Integer("SmoothStepCount", &TPanel::SmoothStepCount,
                     [](TPanel& panel, std::int64_t value) {
                         // The step count must be at least 1: 0 throws, 10 is kept, and 2147483648
                         // is refused because it would not fit an int.
                         if (value < 1 || value > std::numeric_limits<int>::max())
                             throw Exception("SmoothStepCount must be between 1 and 2147483647, not " +
                                             std::to_string(value));
                         panel.SetSmoothStepCount(static_cast<int>(value));
                     })
            .Integer("SmoothStepDelay", &TPanel::SmoothStepDelay,
                     [](TPanel& panel, std::int64_t value) {
                         // The delay is narrowed to a 32-bit unsigned value, so -1 throws here
                         // instead of wrapping to 4294967295.
                         if (value < 0 || value > std::numeric_limits<std::uint32_t>::max())
                             throw Exception("SmoothStepDelay must be between 0 and 4294967295 milliseconds, not " +
                                             std::to_string(value));
                         panel.SetSmoothStepDelay(static_cast<std::uint32_t>(value));
                     })
            .Event("OnSmoothVisible", &TPanel::OnSmoothVisible);
    // The version property is added to the same base description after its property chain.
    WithVersion(custom);
    RegisterClass(DefineClass<TZvSplitterPanel, TPanel>("TZvSplitterPanel").Info());

    // The glyphs and the type are always written; the glyphs as BMP data.
    using THotButton = TZvCustomHotButton;
    // The hot button's glyphs, type and click event are listed on the concrete class, and its base
    // gets only the version property.
    auto customHot = DefineClass<THotButton, TGraphicControl>("TZvCustomHotButton");
    WithVersion(customHot);
    RegisterClass(DefineClass<TZvHotButton, THotButton>("TZvHotButton")
                      .Object("ButtonDownGlyph", &THotButton::ButtonDownGlyph)
                      .Enum<TButtonType>("ButtonType", &THotButton::ButtonType, &THotButton::SetButtonType,
                                         {"btStandard", "btPin", "btCustom"})
                      .Object("ButtonUpGlyph", &THotButton::ButtonUpGlyph)
                      .Event("OnButtonClick", &THotButton::OnButtonClick)
                      .Info());

    // The out header's HeaderPanel reference names TZvCustomHeaderPanel, which the step before it
    // describes.
    DescribeHeaderButton();
    DescribeHeaderPanel();
    DescribeOutHeader();
}
