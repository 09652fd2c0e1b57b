#pragma once

#include "platform/controls/CustomControl.h"
#include "platform/controls/Form.h"
#include "platform/controls/Panel.h"

// A surface that lights up under the pointer, darkens while pressed and
// counts its clicks.
class TClickPad : public TCustomControl {
public:
    static constexpr TColor IdleColor = clWindow;
    static constexpr TColor HoverColor = RGB(255, 236, 179);
    static constexpr TColor PressedColor = RGB(255, 193, 7);

    explicit TClickPad(TComponent* owner);

    int Clicks() const { return FClicks; }
    bool Hot() const { return FHot; }

    void Dispatch(TMessage& message) override;

protected:
    void Paint() override;
    void Click() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    int FClicks = 0;
    bool FHot = false;
    bool FPressed = false;
};

// The window of the sample program: a header, a side panel, a status line
// and the click pad in the middle, all laid out by alignment.
class TSampleForm : public TForm {
public:
    explicit TSampleForm(TComponent* owner);

    TClickPad* Pad() const { return FPad; }
    TPanel* Status() const { return FStatus; }

private:
    void PadClicked(TObject* sender);

    TClickPad* FPad;
    TPanel* FStatus;
};
