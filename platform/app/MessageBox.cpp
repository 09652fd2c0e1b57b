/*
 * Builds and runs a modal message window from flag bits: the low four bits choose the buttons and
 * the next four choose the picture. MessageBox measures the text on a scratch bitmap and sizes the
 * form to fit the text beside the icon and the row of buttons. It then creates the icon, the text
 * control and the centred buttons, each owned by the form. Finally it maps the form's modal result
 * back to one of the ID values.
 */
#include "platform/app/MessageBox.h"

#include "platform/controls/Button.h"
#include "platform/controls/Form.h"
#include "platform/controls/GraphicControl.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Text.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;

// The message's picture: a red stop sign, a blue question or information
// sign, or a yellow warning sign, drawn at 32 x 32.
class TMessageIcon : public TGraphicControl {
public:
    TMessageIcon(TComponent* owner, unsigned kind) : TGraphicControl(owner), FKind(kind)
    {
        SetBounds(kMargin, kMargin, kIconSize, kIconSize);
    }

protected:
    void Paint() override
    {
        TCanvas& c = Canvas();
        // Any picture value other than stop, question and warning (information among them) draws a
        // blue circle with "i". A question draws a blue circle with "?".
        const char* mark = FKind == MB_ICONSTOP ? "X" : FKind == MB_ICONQUESTION ? "?" : FKind == MB_ICONWARNING ? "!" : "i";
        const TColor fill = FKind == MB_ICONSTOP ? clRed : FKind == MB_ICONWARNING ? clYellow : clBlue;
        c.Pen().SetColor(clBlack);
        c.Brush().SetColor(fill);
        if (FKind == MB_ICONWARNING) {
            const TPoint triangle[] = {{15, 1}, {30, 29}, {1, 29}};
            c.Polygon(triangle);
        } else {
            c.Ellipse(1, 1, 31, 31);
        }
        c.Font().SetName("Tahoma");
        c.Font().SetHeight(-18);
        c.Font().SetStyle({fsBold});
        c.Font().SetColor(FKind == MB_ICONWARNING ? clBlack : clWhite);
        c.Brush().SetStyle(bsClear);
        // For the triangle, the mark's box starts 6 pixels lower, so the "!" sits in the wider
        // lower part of the triangle.
        TRect r{0, FKind == MB_ICONWARNING ? 6 : 0, kIconSize, kIconSize};
        DrawText(c.Handle(), mark, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

private:
    unsigned FKind;
};

class TMessageText : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;

protected:
    void Paint() override
    {
        Canvas().SetFont(Font());
        Canvas().Brush().SetStyle(bsClear);
        TRect r = ClientRect();
        DrawText(Canvas().Handle(), Caption(), r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    }
};

struct ButtonChoice {
    const char* Caption;
    int Result;
};

std::vector<ButtonChoice> ButtonsFor(unsigned flags)
{
    // Only the low four bits count here. Any value not listed, MB_OK among them, gives a single OK
    // button.
    switch (flags & 0xF) {
    case MB_OKCANCEL: return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
    case MB_YESNOCANCEL: return {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}};
    case MB_YESNO: return {{"&Yes", IDYES}, {"&No", IDNO}};
    default: return {{"OK", IDOK}};
    }
}

}  // namespace

int MessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsDialog);
    form->SetPosition(poScreenCenter);
    form->SetCaption(caption);
    form->Font().SetName("Tahoma");
    form->Font().SetHeight(-11);

    const unsigned iconKind = flags & 0xF0;
    const int textLeft = iconKind ? kMargin + kIconSize + kMargin : kMargin;
    TRect textRect{0, 0, 360, 0};
    {
        TBitmap measure(1, 1);
        measure.Canvas().SetFont(form->Font());
        DrawText(measure.Canvas().Handle(), text, textRect, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    }
    const std::vector<ButtonChoice> choices = ButtonsFor(flags);
    // Each button is 75 wide with 6 between them, so three buttons take 3 * 81 - 6 = 237 pixels.
    const int buttonsWidth = static_cast<int>(choices.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
    // The client area takes whichever is wider, the text beside the icon or the button row plus
    // margins. For example, 200-pixel text with an icon needs 12 + 32 + 12 + 200 + 12 = 268, which
    // is more than 237 + 24 = 261.
    const int clientWidth = std::max(textLeft + textRect.Width() + kMargin, buttonsWidth + 2 * kMargin);
    // The body is as tall as the text, but at least as tall as the icon when there is one.
    const int bodyHeight = std::max(textRect.Height(), iconKind ? kIconSize : 0);
    const int clientHeight = kMargin + bodyHeight + kMargin + kButtonHeight + kMargin;
    form->SetClientWidth(clientWidth);
    form->SetClientHeight(clientHeight);

    if (iconKind) (new TMessageIcon(form.get(), iconKind))->SetParent(form.get());
    auto* label = new TMessageText(form.get());
    // Text shorter than the icon is moved down by half the difference. For example, one 13-pixel
    // line beside the 32-pixel icon starts (32 - 13) / 2 = 9 pixels lower.
    label->SetBounds(textLeft, kMargin + std::max(0, (bodyHeight - textRect.Height()) / 2), textRect.Width() + 1,
                     textRect.Height());
    label->SetCaption(text);
    label->SetParent(form.get());

    int x = (clientWidth - buttonsWidth) / 2;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        auto* button = new TButton(form.get());
        button->SetBounds(x, clientHeight - kMargin - kButtonHeight, kButtonWidth, kButtonHeight);
        button->SetCaption(choices[i].Caption);
        button->SetModalResult(choices[i].Result);
        // The first button is the default button and gets the keyboard focus. The cancel role goes
        // to Cancel, or to the lone OK when it is the only button.
        button->SetDefault(i == 0);
        button->SetCancel(choices[i].Result == IDCANCEL || choices.size() == 1);
        button->SetParent(form.get());
        if (i == 0) form->SetActiveControl(button);
        x += kButtonWidth + kButtonGap;
    }
    const int result = form->ShowModal();
    // If the result is mrCancel but no Cancel button was offered, it becomes IDOK for a lone OK
    // button, or IDNO for Yes/No.
    if (result == mrCancel) {
        const bool hasCancel = std::any_of(choices.begin(), choices.end(), [](const ButtonChoice& s) { return s.Result == IDCANCEL; });
        if (!hasCancel) return choices.size() == 1 ? IDOK : IDNO;
    }
    return result;
}
