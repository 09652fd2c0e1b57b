#pragma once

#include "pack/common/Version.h"
#include "platform/controls/CustomControl.h"

#include <cstdint>

class TTimer;

// The picture a scroll button shows: a scroll-bar arrow or a caption button,
// drawn by DrawFrameControl.
enum TZvScrollButtonStyle : std::uint8_t {
    zvsbs_ScrollDown,
    zvsbs_ScrollLeft,
    zvsbs_ScrollRight,
    zvsbs_ScrollUp,
    zvsbs_CaptionClose,
    zvsbs_CaptionHelp,
    zvsbs_CaptionMAX,
    zvsbs_CaptionMIN,
    zvsbs_CaptionRestore
};

// A small windowed push button showing a standard frame-control picture.
// Pressed with the left button it fires OnSelect at once and then every
// Frequency milliseconds while it is held and the cursor is over it; the
// picture sinks while the cursor is over the held button and pops out
// while it is off it. Releasing any button, hiding the button or losing
// the mouse to another window ends the hold.
class TCustomZvScrollButton : public TCustomControl {
public:
    explicit TCustomZvScrollButton(TComponent* owner);
    ~TCustomZvScrollButton() override;

    // True sizes the button to a standard scroll bar's width, each time it
    // is set.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    TZvScrollButtonStyle ButtonStyle() const { return FButtonStyle; }
    void SetButtonStyle(TZvScrollButtonStyle value);
    // The repeat interval in milliseconds, taken at each press; values of 0
    // and below are ignored.
    int Frequency() const { return FFrequency; }
    void SetFrequency(int value);
    const TZvVersion& Version() const { return FVersion; }
    void SetVersion(const TZvVersion& value) { FVersion = value; }

    // The interaction state, for those who test the button or check it
    // from outside: whether it is drawn pushed (and DoSelect may fire), and
    // whether a hold is repeating.
    bool Pressed() const { return FPressed; }
    bool Repeating() const;

    TNotifyEvent OnSelect;

    void Dispatch(TMessage& message) override;

protected:
    // Fires OnSelect while the button is pressed.
    virtual void DoSelect();
    // Draws the picture over the whole client area, pushed or not, inactive
    // when the button is disabled; on the canvas's current context.
    void DrawButton(bool pressed);

    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    // DrawButton straight onto the window, outside a paint pass.
    void ShowButton(bool pressed);
    // Back to idle: no repeat, the released picture.
    void EndHold();
    void RepeatTick(TObject* sender);
    void WMEraseBkgnd(TMessage& message);
    void WMCaptureChanged(TMessage& message);
    void CMVisibleChanged(TMessage& message);

    TTimer* FTimer = nullptr;
    bool FAutoSize = false;
    TZvScrollButtonStyle FButtonStyle = zvsbs_ScrollDown;
    bool FPressed = false;
    int FFrequency = 100;
    TZvVersion FVersion;
};

// The scroll button with its properties published.
class TZvScrollButton : public TCustomZvScrollButton {
public:
    using TCustomZvScrollButton::TCustomZvScrollButton;
};
