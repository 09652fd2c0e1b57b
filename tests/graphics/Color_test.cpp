/*
 * Converts colours between their textual names, hex and decimal forms and numeric values. It also
 * resolves system colours to RGB and lists the colour names offered to a picker. ColorToString and
 * StringToColor must be inverse on the cases shown. The parser accepts several number forms, but
 * any bad text fails with one EConvertError message.
 */
#include "platform/base/Exception.h"
#include "platform/graphics/Color.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Color, NamesAndNumbersRoundTrip)
{
    struct Case {
        TColor Value;
        const char* Text;
    };
    const Case cases[] = {
        {clTeal, "clTeal"},           {clBtnFace, "clBtnFace"}, {clNone, "clNone"},
        {clMoneyGreen, "clMoneyGreen"}, {RGB(1, 2, 3), "$00030201"}, {0x12345678, "$12345678"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorToString(c.Value), c.Text);
        EXPECT_EQ(StringToColor(c.Text), c.Value) << c.Text;
    }
}

TEST(Color, ParsesDecimalHexAndCaseInsensitiveNames)
{
    // 255 lands in the lowest byte, which is red. $FF0000 fills the third byte, which is blue.
    EXPECT_EQ(StringToColor("255"), clRed);
    EXPECT_EQ(StringToColor("$FF0000"), clBlue);
    EXPECT_EQ(StringToColor("0x00FF00"), clLime);
    EXPECT_EQ(StringToColor("CLBTNFACE"), clBtnFace);
    // The signed reading of a system colour, as some files store it.
    EXPECT_EQ(StringToColor("-2147483633"), clBtnFace);
}

TEST(Color, RejectsTextThatIsNoColour)
{
    // "4294967296" is one past the largest 32-bit value, and "$1FFFFFFFF" has nine hex digits.
    // Both overflow.
    for (const char* text : {"", "clNotAColour", "12abc", "$", "$GG", "4294967296", "-", "- 5", "$1FFFFFFFF"}) {
        try {
            StringToColor(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& e) {
            // Only the message text is checked, so any of the failure paths may raise the error as
            // long as the wording holds.
            EXPECT_NE(std::string(e.Message()).find("not a valid colour"), std::string::npos) << e.Message();
        }
    }
}

TEST(Color, SystemColoursResolveThroughTheScheme)
{
    // System colours go through the current scheme, while a plain colour such as clTeal comes back
    // unchanged.
    EXPECT_EQ(ColorToRGB(clBtnFace), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(ColorToRGB(clBtnHighlight), clWhite);
    EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
    EXPECT_EQ(ColorToRGB(clTeal), clTeal);
    EXPECT_NE(ColorToRGB(clBtnShadow), ColorToRGB(clBtnFace));
}

TEST(Color, GetColorValuesListsThePickersNamesInOrder)
{
    // The callback collects names in the order they are delivered, so the comparison checks order
    // as well as membership.
    std::vector<std::string> names;
    GetColorValues([&](const std::string& name) { names.push_back(name); });
    // The sixteen standard colours come first, then the system colours, and clNone comes last.
    const std::vector<std::string> expected = {
        "clBlack", "clMaroon", "clGreen", "clOlive", "clNavy", "clPurple", "clTeal", "clGray", "clSilver",
        "clRed", "clLime", "clYellow", "clBlue", "clFuchsia", "clAqua", "clWhite", "clScrollBar",
        "clBackground", "clActiveCaption", "clInactiveCaption", "clMenu", "clWindow", "clWindowFrame",
        "clMenuText", "clWindowText", "clCaptionText", "clActiveBorder", "clInactiveBorder", "clAppWorkSpace",
        "clHighlight", "clHighlightText", "clBtnFace", "clBtnShadow", "clGrayText", "clBtnText",
        "clInactiveCaptionText", "clBtnHighlight", "cl3DDkShadow", "cl3DLight", "clInfoText", "clInfoBk",
        "clNone"};
    EXPECT_EQ(names, expected);
}
