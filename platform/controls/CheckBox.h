#pragma once

#include "platform/controls/ButtonControl.h"

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// A box that is checked or not, with its caption beside it. Changing the
// state, by the user or by code, fires OnClick.
class TCheckBox : public TButtonControl {
public:
    explicit TCheckBox(TComponent* owner);

    bool Checked() const { return FState == cbChecked; }
    void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return FState; }
    void SetState(TCheckBoxState value);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool value) { FAllowGrayed = value; }
    // taRightJustify: the caption is right of the box.
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);

protected:
    void Paint() override;
    // Steps to the next state: unchecked, grayed (when allowed), checked.
    void Activate() override;

private:
    TRect BoxRect();

    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
    TAlignment FAlignment = taRightJustify;
};
