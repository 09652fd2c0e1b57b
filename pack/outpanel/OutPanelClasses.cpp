#include "pack/outpanel/OutPanelClasses.h"

#include "pack/common/VersionProperty.h"
#include "pack/outpanel/HotButton.h"
#include "pack/outpanel/SplitterPanel.h"
#include "platform/base/Exception.h"
#include "platform/controls/StandardClasses.h"

#include <cstdint>
#include <limits>
#include <string>

namespace {

// A size in pixels from a description: far beyond any screen is a mistake,
// and would overflow the layout's sums.
int Pixels(const char* property, std::int64_t value)
{
    constexpr std::int64_t kMost = 100000;
    if (value < 0 || value > kMost)
        throw Exception(std::string(property) + " must be between 0 and " + std::to_string(kMost) + " pixels, not " +
                        std::to_string(value));
    return static_cast<int>(value);
}

}  // namespace

void RegisterOutPanelClasses()
{
    static bool done = false;
    if (done) return;
    done = true;
    RegisterControlClasses();

    // None of the panel's own values has a streaming default: each is
    // always written. The platform panel's properties come from its own
    // description; "Data" (the two layout flags) from DefineProperties.
    using TPanel = TCustomZvSplitterPanel;
    auto custom =
        DefineClass<TPanel, TCustomPanel>("TCustomZvSplitterPanel")
            .Enum<TAlignmentType>("AlignmentType", &TPanel::AlignmentType, &TPanel::SetAlignmentType,
                                  {"atHorizontal", "atVertical"})
            .Integer("MinSize", &TPanel::MinSize,
                     [](TPanel& panel, std::int64_t value) { panel.SetMinSize(Pixels("MinSize", value)); })
            .Integer("SplitterSize", &TPanel::SplitterSize,
                     [](TPanel& panel, std::int64_t value) { panel.SetSplitterSize(Pixels("SplitterSize", value)); })
            .Boolean("SmoothVisible", &TPanel::SmoothVisible, &TPanel::SetSmoothVisible)
            .Integer("SmoothStepCount", &TPanel::SmoothStepCount,
                     [](TPanel& panel, std::int64_t value) {
                         if (value < 1 || value > std::numeric_limits<int>::max())
                             throw Exception("SmoothStepCount must be between 1 and 2147483647, not " +
                                             std::to_string(value));
                         panel.SetSmoothStepCount(static_cast<int>(value));
                     })
            .Integer("SmoothStepDelay", &TPanel::SmoothStepDelay,
                     [](TPanel& panel, std::int64_t value) {
                         if (value < 0 || value > std::numeric_limits<std::uint32_t>::max())
                             throw Exception("SmoothStepDelay must be between 0 and 4294967295 milliseconds, not " +
                                             std::to_string(value));
                         panel.SetSmoothStepDelay(static_cast<std::uint32_t>(value));
                     })
            .Event("OnSmoothVisible", &TPanel::OnSmoothVisible);
    WithVersion(custom);
    RegisterClass(DefineClass<TZvSplitterPanel, TPanel>("TZvSplitterPanel").Info());

    // The glyphs and the type are always written; the glyphs as BMP data.
    using THotButton = TZvCustomHotButton;
    auto customHot = DefineClass<THotButton, TGraphicControl>("TZvCustomHotButton");
    WithVersion(customHot);
    RegisterClass(DefineClass<TZvHotButton, THotButton>("TZvHotButton")
                      .Object("ButtonDownGlyph", &THotButton::ButtonDownGlyph)
                      .Enum<TButtonType>("ButtonType", &THotButton::ButtonType, &THotButton::SetButtonType,
                                         {"btStandard", "btPin", "btCustom"})
                      .Object("ButtonUpGlyph", &THotButton::ButtonUpGlyph)
                      .Event("OnButtonClick", &THotButton::OnButtonClick)
                      .Info());
}
