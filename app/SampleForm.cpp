/*
 * TClickPad is a custom-drawn control with three looks: pressed beats hot, which beats idle. The
 * mouse enter and leave messages track hot, left button down and up track pressed, and Click
 * counts clicks. Each change repaints the pad. TSampleForm lays out its panels by alignment, and
 * through OnClick it copies the pad's count into the title and the status line.
 */
#include "app/SampleForm.h"

#include "platform/graphics/Text.h"

TClickPad::TClickPad(TComponent* owner) : TCustomControl(owner)
{
    FControlStyle = {csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks};
    SetCursor(crHandPoint);
    SetColor(IdleColor);
}

void TClickPad::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        // Both messages share one branch: hot is true only on enter, and either one repaints the
        // pad.
        FHot = message.Msg == CM_MOUSEENTER;
        Invalidate();
        break;
    case WM_ERASEBKGND:
        // Paint fills the whole client rectangle. The erase is therefore answered with Result 1
        // and not passed on to the base class.
        message.Result = 1;
        return;
    default:
        break;
    }
    TCustomControl::Dispatch(message);
}

void TClickPad::Paint()
{
    TCanvas& canvas = Canvas();
    const TRect r = ClientRect();
    // A pad held down under the pointer draws PressedColor, not HoverColor.
    canvas.Brush().SetColor(FPressed ? PressedColor : FHot ? HoverColor : IdleColor);
    canvas.Pen().SetColor(clBtnShadow);
    canvas.Rectangle(r);
    canvas.SetFont(Font());
    // A clear brush keeps the text from painting its own background over the fill.
    canvas.Brush().SetStyle(bsClear);
    // 0 gives "Click me", 1 gives "Clicked 1 time" and 3 gives "Clicked 3 times".
    const std::string text = FClicks == 0 ? "Click me" : "Clicked " + std::to_string(FClicks) + (FClicks == 1 ? " time" : " times");
    TRect area = r;
    DrawText(canvas.Handle(), text, area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void TClickPad::Click()
{
    // The count rises before the base Click runs OnClick, so PadClicked reads the new value.
    ++FClicks;
    Invalidate();
    TCustomControl::Click();
}

void TClickPad::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // Only the left button drives the pressed look. Every button still reaches the base class.
    if (button == mbLeft) {
        FPressed = true;
        Invalidate();
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TClickPad::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft) {
        FPressed = false;
        Invalidate();
    }
    TCustomControl::MouseUp(button, shift, x, y);
}

TSampleForm::TSampleForm(TComponent* owner) : TForm(owner)
{
    SetCaption("Zarvo sample");
    SetPosition(poScreenCenter);
    SetClientWidth(480);
    SetClientHeight(320);
    Font().SetName("Tahoma");
    Font().SetHeight(-12);

    auto* header = new TPanel(this);
    header->SetParent(this);
    header->SetHeight(40);
    header->SetAlign(alTop);
    header->SetCaption("Zarvo control layer");
    header->Font().SetHeight(-16);
    header->Font().SetStyle({fsBold});

    FStatus = new TPanel(this);
    FStatus->SetParent(this);
    FStatus->SetHeight(24);
    FStatus->SetAlign(alBottom);
    FStatus->SetBevelOuter(bvLowered);
    FStatus->SetAlignment(taLeftJustify);
    FStatus->SetCaption(" Move the pointer over the pad and click it");

    auto* side = new TPanel(this);
    side->SetParent(this);
    side->SetWidth(120);
    side->SetAlign(alLeft);
    side->SetBevelOuter(bvLowered);
    side->SetBevelInner(bvRaised);
    side->SetCaption("Panels");

    // The middle panel takes the space that the top, bottom and left panels leave. Its 16-pixel
    // border makes a margin around the pad.
    auto* middle = new TPanel(this);
    middle->SetParent(this);
    middle->SetAlign(alClient);
    middle->SetBevelOuter(bvNone);
    middle->SetBorderWidth(16);

    FPad = new TClickPad(this);
    FPad->SetParent(middle);
    FPad->SetAlign(alClient);
    FPad->Font().SetHeight(-20);
    FPad->OnClick = [this](TObject* sender) { PadClicked(sender); };
}

void TSampleForm::PadClicked(TObject*)
{
    // With n = 2 the title becomes "Zarvo sample - 2 clicks" and the status line " The pad was
    // clicked 2 times".
    const int n = FPad->Clicks();
    SetCaption("Zarvo sample - " + std::to_string(n) + (n == 1 ? " click" : " clicks"));
    FStatus->SetCaption(" The pad was clicked " + std::to_string(n) + (n == 1 ? " time" : " times"));
}
