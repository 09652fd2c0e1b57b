#pragma once

#include "platform/controls/CustomControl.h"

// What push buttons and check boxes have in common: they take the focus
// with Tab, and they are pushed by the left button or by Space. The left
// button pushes the control in and it stays in only while the pointer is
// over it; releasing it there, or releasing Space, activates the control.
class TButtonControl : public TCustomControl {
public:
    explicit TButtonControl(TComponent* owner);

    void Dispatch(TMessage& message) override;

protected:
    // Drawn pushed in: held down and, for the mouse, under the pointer.
    bool Pressed() const { return FPressed; }
    // A push was completed: a button clicks, a check box changes state.
    virtual void Activate() = 0;

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void KeyUp(std::uint16_t& key, TShiftState shift) override;

private:
    void SetPressed(bool value);

    bool FPressed = false;
    bool FMouseHeld = false;  // the left button went down on the control
    bool FSpaceHeld = false;
};
