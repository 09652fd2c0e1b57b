/*
 * Resolves colour values against a fixed built-in scheme and converts them to and from text. A
 * system colour carries a scheme index in its low byte, which GetSysColor looks up in kScheme;
 * clNone and clDefault resolve to black, and any other colour loses its top byte. The kNames table
 * serves both directions of text conversion, and its Offered flag selects what a colour picker
 * lists.
 */
#include "platform/graphics/Color.h"

#include "platform/base/Exception.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <strings.h>

namespace {

// A classic 3-D scheme: grey faces lit from the top left, navy selection.
constexpr std::array<TColor, COLOR_ENDCOLORS> kScheme = [] {
    // The table is built at compile time; an index left unassigned stays 0, which is black.
    std::array<TColor, COLOR_ENDCOLORS> s{};
    s[COLOR_SCROLLBAR] = RGB(212, 208, 200);
    s[COLOR_BACKGROUND] = RGB(58, 110, 165);
    s[COLOR_ACTIVECAPTION] = RGB(10, 36, 106);
    s[COLOR_INACTIVECAPTION] = RGB(128, 128, 128);
    s[COLOR_MENU] = RGB(212, 208, 200);
    s[COLOR_WINDOW] = RGB(255, 255, 255);
    s[COLOR_WINDOWFRAME] = RGB(0, 0, 0);
    s[COLOR_MENUTEXT] = RGB(0, 0, 0);
    s[COLOR_WINDOWTEXT] = RGB(0, 0, 0);
    s[COLOR_CAPTIONTEXT] = RGB(255, 255, 255);
    s[COLOR_ACTIVEBORDER] = RGB(212, 208, 200);
    s[COLOR_INACTIVEBORDER] = RGB(212, 208, 200);
    s[COLOR_APPWORKSPACE] = RGB(128, 128, 128);
    s[COLOR_HIGHLIGHT] = RGB(10, 36, 106);
    s[COLOR_HIGHLIGHTTEXT] = RGB(255, 255, 255);
    s[COLOR_BTNFACE] = RGB(212, 208, 200);
    s[COLOR_BTNSHADOW] = RGB(128, 128, 128);
    s[COLOR_GRAYTEXT] = RGB(128, 128, 128);
    s[COLOR_BTNTEXT] = RGB(0, 0, 0);
    s[COLOR_INACTIVECAPTIONTEXT] = RGB(212, 208, 200);
    s[COLOR_BTNHIGHLIGHT] = RGB(255, 255, 255);
    s[COLOR_3DDKSHADOW] = RGB(64, 64, 64);
    s[COLOR_3DLIGHT] = RGB(212, 208, 200);
    s[COLOR_INFOTEXT] = RGB(0, 0, 0);
    s[COLOR_INFOBK] = RGB(255, 255, 225);
    s[25] = RGB(181, 181, 181);
    s[COLOR_HOTLIGHT] = RGB(0, 0, 128);
    s[COLOR_GRADIENTACTIVECAPTION] = RGB(166, 202, 240);
    s[COLOR_GRADIENTINACTIVECAPTION] = RGB(192, 192, 192);
    s[COLOR_MENUHILIGHT] = RGB(10, 36, 106);
    s[COLOR_MENUBAR] = RGB(212, 208, 200);
    return s;
}();

struct ColorName {
    TColor Value;
    const char* Name;
    bool Offered;  // listed by GetColorValues
};

// Identifiers in the picker's order; the ones a picker does not offer follow.
constexpr ColorName kNames[] = {
    {clBlack, "clBlack", true}, {clMaroon, "clMaroon", true}, {clGreen, "clGreen", true},
    {clOlive, "clOlive", true}, {clNavy, "clNavy", true}, {clPurple, "clPurple", true},
    {clTeal, "clTeal", true}, {clGray, "clGray", true}, {clSilver, "clSilver", true},
    {clRed, "clRed", true}, {clLime, "clLime", true}, {clYellow, "clYellow", true},
    {clBlue, "clBlue", true}, {clFuchsia, "clFuchsia", true}, {clAqua, "clAqua", true},
    {clWhite, "clWhite", true}, {clScrollBar, "clScrollBar", true}, {clBackground, "clBackground", true},
    {clActiveCaption, "clActiveCaption", true}, {clInactiveCaption, "clInactiveCaption", true},
    {clMenu, "clMenu", true}, {clWindow, "clWindow", true}, {clWindowFrame, "clWindowFrame", true},
    {clMenuText, "clMenuText", true}, {clWindowText, "clWindowText", true},
    {clCaptionText, "clCaptionText", true}, {clActiveBorder, "clActiveBorder", true},
    {clInactiveBorder, "clInactiveBorder", true}, {clAppWorkSpace, "clAppWorkSpace", true},
    {clHighlight, "clHighlight", true}, {clHighlightText, "clHighlightText", true},
    {clBtnFace, "clBtnFace", true}, {clBtnShadow, "clBtnShadow", true}, {clGrayText, "clGrayText", true},
    {clBtnText, "clBtnText", true}, {clInactiveCaptionText, "clInactiveCaptionText", true},
    {clBtnHighlight, "clBtnHighlight", true}, {cl3DDkShadow, "cl3DDkShadow", true},
    {cl3DLight, "cl3DLight", true}, {clInfoText, "clInfoText", true}, {clInfoBk, "clInfoBk", true},
    {clNone, "clNone", true},
    {clMoneyGreen, "clMoneyGreen", false}, {clSkyBlue, "clSkyBlue", false}, {clCream, "clCream", false},
    {clMedGray, "clMedGray", false}, {clDefault, "clDefault", false}, {clHotLight, "clHotLight", false},
    {clGradientActiveCaption, "clGradientActiveCaption", false},
    {clGradientInactiveCaption, "clGradientInactiveCaption", false},
    {clMenuHighlight, "clMenuHighlight", false}, {clMenuBar, "clMenuBar", false},
};

[[noreturn]] void ThrowInvalidColor(std::string_view text)
{
    throw EConvertError("'" + std::string(text) + "' is not a valid colour: expected a colour name such as "
                        "clBtnFace, a decimal number or a $ hexadecimal number");
}

}  // namespace

TColor GetSysColor(int index)
{
    // An out-of-range index gives black instead of reading past the table.
    if (index < 0 || index >= COLOR_ENDCOLORS) return clBlack;
    return kScheme[static_cast<std::size_t>(index)];
}

TColor ColorToRGB(TColor color)
{
    // The system bit is tested before anything else. clBtnFace is 0x80000000 | 15 and resolves to
    // scheme entry 15, RGB(212, 208, 200).
    if (color & clSystemColor) return GetSysColor(static_cast<int>(color & 0xFF));
    if (color == clNone || color == clDefault) return clBlack;
    // Masking drops any flag byte and leaves 0x00BBGGRR.
    return color & 0xFFFFFF;
}

std::string ColorToString(TColor color)
{
    // The first table entry with exactly this value supplies the name.
    for (const auto& entry : kNames)
        if (entry.Value == color) return entry.Name;
    char buffer[16];
    // Unnamed values print as eight hex digits, so RGB(1, 2, 3) gives "$00030201".
    std::snprintf(buffer, sizeof buffer, "$%08X", color);
    return buffer;
}

TColor StringToColor(std::string_view text)
{
    // A name matches regardless of case but only at full length, so "clbtnface" matches and
    // "clBtn" does not.
    for (const auto& entry : kNames)
        if (text.size() == std::char_traits<char>::length(entry.Name) &&
            strncasecmp(text.data(), entry.Name, text.size()) == 0)
            return entry.Value;

    std::string_view digits = text;
    int base = 10;
    bool negative = false;
    // A minus sign must come before any base prefix. "-$FF" is accepted, but "$-FF" fails, because
    // from_chars into an unsigned type rejects a sign.
    if (!digits.empty() && digits.front() == '-') {
        negative = true;
        digits.remove_prefix(1);
    }
    if (!digits.empty() && digits.front() == '$') {
        base = 16;
        digits.remove_prefix(1);
    } else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    if (digits.empty()) ThrowInvalidColor(text);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // Overflowing 64 bits, stray trailing characters or a missing number all raise EConvertError,
    // which quotes the original text.
    if (error != std::errc() || end != digits.data() + digits.size()) ThrowInvalidColor(text);
    // A colour is a 32-bit value; negative numbers are its signed reading.
    if (negative ? value > 0x80000000ULL : value > 0xFFFFFFFFULL) ThrowInvalidColor(text);
    const auto bits = static_cast<std::uint32_t>(value);
    return negative ? static_cast<TColor>(0u - bits) : static_cast<TColor>(bits);
}

void GetColorValues(const std::function<void(const std::string&)>& proc)
{
    // Names come out in table order, which is the order a picker lists them.
    for (const auto& entry : kNames)
        if (entry.Offered) proc(entry.Name);
}
