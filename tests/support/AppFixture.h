#pragma once

#include "platform/app/Application.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/controls/Form.h"
#include "platform/core/Clock.h"
#include "platform/core/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A headless application on a manual clock, with helpers that press, move,
// release, type, let time pass and read the pixels on the screen.
class AppFixture : public testing::Test {
protected:
    AppFixture();
    ~AppFixture() override;

    // A visible form with the given client size, its client area at
    // (100, 100) on the screen.
    TForm* MakeForm(int clientWidth, int clientHeight);
    // A control owned by the parent's form, placed at `bounds` (left, top,
    // right, bottom) inside `parent`.
    template <typename T>
    T* Make(TWinControl* parent, const TRect& bounds)
    {
        auto* control = new T(GetParentForm(parent));
        control->SetParent(parent);
        control->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        return control;
    }

    // Input at a point of `control`'s client area.
    void MoveTo(TControl* control, int x, int y);
    void Press(TControl* control, int x, int y, TMouseButton button = mbLeft);
    void Release(TControl* control, int x, int y, TMouseButton button = mbLeft);
    void Click(TControl* control, int x, int y, TMouseButton button = mbLeft);
    // The wheel turned by `delta` (WHEEL_DELTA a notch, positive away from
    // the user) with the pointer at a point of `control`.
    void Wheel(TControl* control, int x, int y, int delta);
    // A left press at a screen point whose handling waits in a modal loop
    // (a message box): the user lets go of the mouse while the box is open,
    // then answers it with Enter. Returns how often the loop waited.
    int PressAnsweredInAModalLoop(TPoint screen);
    void PressKey(std::uint16_t key);
    void ReleaseKey(std::uint16_t key);
    void TapKey(std::uint16_t key);
    void Type(const std::string& text);

    // Handles everything pending, paints and presents.
    void Settle();
    // Moves the clock on in small steps, handling what comes due.
    void Advance(unsigned milliseconds);

    // The colour shown at a client point of `control`.
    TColor Pixel(TControl* control, int x, int y);
    // Where the window of `form` first differs from a full repaint of its
    // whole window tree, or empty when what is shown is what a full repaint
    // draws. Leaves the full repaint on the screen.
    std::string DifferenceFromFullRepaint(TCustomForm* form);
    // The same for any top-level window (a menu, a drop-down list).
    std::string DifferenceFromFullRepaint(HWND window);
    // Writes the form's window to a PNG under the test output folder and
    // returns the path.
    std::string Screenshot(TCustomForm* form, const std::string& name);
    // The same with the mouse pointer drawn where it is, when it is one of
    // the program's own pictures (drag cursors and the like).
    std::string ScreenshotWithCursor(TCustomForm* form, const std::string& name);

    TManualClock& Clock() { return *FClock; }
    THeadlessBackend& Display() { return FBackend; }
    TApplication& App() { return *FApplication; }

private:
    TPoint ScreenPoint(TControl* control, int x, int y);
    static std::string WriteScreenshot(const TSurface& surface, const std::string& name);

    THeadlessBackend FBackend;
    TManualClock* FClock = nullptr;
    std::unique_ptr<TClock> FPreviousClock;
    std::unique_ptr<TApplication> FApplication;
};
