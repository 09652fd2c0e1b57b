#pragma once

#include "platform/controls/ButtonControl.h"

// A push button: clicked with the mouse, with Space or Enter while focused,
// and with Enter (Default) or Escape (Cancel) anywhere on its form. A
// ModalResult other than mrNone ends its form's modal loop when clicked.
class TButton : public TButtonControl {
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
    void Activate() override { Click(); }
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    bool WantsKey(std::uint16_t key) override;

private:
    bool FDefault = false;
    bool FCancel = false;
    int FModalResult = 0;
};
