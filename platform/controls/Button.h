#pragma once

#include "platform/controls/CustomControl.h"

// A push button: clicked with the mouse, with Space or Enter while focused,
// and with Enter (Default) or Escape (Cancel) anywhere on its form. A
// ModalResult other than mrNone ends its form's modal loop when clicked.
class TButton : public TCustomControl {
public:
    explicit TButton(TComponent* owner);

    bool Default() const { return FDefault; }
    void SetDefault(bool value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool value) { FCancel = value; }
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int value) { FModalResult = value; }

    void Click() override;
    void Dispatch(TMessage& message) override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void KeyUp(std::uint16_t& key, TShiftState shift) override;
    bool WantsKey(std::uint16_t key) override;

private:
    void SetPressed(bool value);

    bool FDefault = false;
    bool FCancel = false;
    int FModalResult = 0;
    bool FPressed = false;      // drawn pushed
    bool FMouseHeld = false;    // the left button went down on the button
    bool FSpaceHeld = false;
};
