/*
 * Drives a headless application for tests. The constructor installs a manual clock and a headless
 * backend before it creates the application, and the destructor takes them down in the reverse
 * order. Each input helper turns client coordinates into screen points, feeds the events to the
 * backend and then calls Settle, so a test sees each step handled, painted and presented. Advance
 * moves the manual clock in slices of at most 5 ms and settles after each slice. The pixel helpers
 * read a top-level window's surface, compare it with a forced repaint of the whole window tree, or
 * write it out as a PNG.
 */
#include "tests/support/AppFixture.h"

#include "platform/base/Stream.h"
#include "platform/controls/WinControl.h"
#include "platform/core/Cursor.h"
#include "platform/core/Input.h"
#include "platform/core/Keys.h"
#include "platform/core/Motion.h"
#include "platform/core/Painting.h"
#include "platform/graphics/PngWriter.h"
#include "platform/base/Utf8.h"

#include <cstdio>
#include <filesystem>

AppFixture::AppFixture()
{
    auto clock = std::make_unique<TManualClock>();
    // The clock starts at a fixed time, so every test begins with the same timestamps.
    clock->SetNow(1'000'000);
    // The raw pointer is taken before ownership moves into SetClock; the clock that was there
    // before comes back and is restored in the destructor.
    FClock = clock.get();
    FPreviousClock = SetClock(std::move(clock));
    WindowInput::Reset();
    // Slides move in every test, whatever the machine's desktop prefers.
    SetMotionEnabled(true);
    // The backend is installed before the application exists, and it is removed only after the
    // application has been destroyed.
    SetBackend(&FBackend);
    FApplication = std::make_unique<TApplication>();
    FApplication->Initialize();
}

AppFixture::~AppFixture()
{
    // The application is destroyed first, while its backend is still installed.
    FApplication.reset();
    SetBackend(nullptr);
    WindowInput::Reset();
    SetClock(std::move(FPreviousClock));
}

TForm* AppFixture::MakeForm(int clientWidth, int clientHeight)
{
    auto* form = new TForm(FApplication.get());
    form->SetClientWidth(clientWidth);
    form->SetClientHeight(clientHeight);
    // The frame insets are subtracted so that the client area lands at (100, 100); insets of Left
    // 8 and Top 31 put the window at (92, 69).
    const TRect insets = WindowFrameInsets(WS_OVERLAPPEDWINDOW, 0, true);
    form->SetLeft(100 - insets.Left);
    form->SetTop(100 - insets.Top);
    form->SetCaption("Test");
    form->Show();
    Settle();
    return form;
}

TPoint AppFixture::ScreenPoint(TControl* control, int x, int y)
{
    return control->ClientToScreen({x, y});
}

void AppFixture::MoveTo(TControl* control, int x, int y)
{
    FBackend.MouseMove(ScreenPoint(control, x, y));
    Settle();
}

void AppFixture::Press(TControl* control, int x, int y, TMouseButton button)
{
    const TPoint p = ScreenPoint(control, x, y);
    // The pointer moves to the point before the button goes down, as a real mouse would.
    FBackend.MouseMove(p);
    FBackend.MouseDown(button, p);
    Settle();
}

void AppFixture::Release(TControl* control, int x, int y, TMouseButton button)
{
    const TPoint p = ScreenPoint(control, x, y);
    FBackend.MouseMove(p);
    FBackend.MouseUp(button, p);
    Settle();
}

void AppFixture::Click(TControl* control, int x, int y, TMouseButton button)
{
    Press(control, x, y, button);
    Release(control, x, y, button);
}

int AppFixture::PressAnsweredInAModalLoop(TPoint screen)
{
    int idle = 0;
    // The handler runs each time the modal loop waits: the first wait releases the button, and
    // every later wait taps Enter. The returned count 2 means one release and one Enter.
    FBackend.SetIdleHandler([&] {
        if (idle++ == 0) {
            FBackend.MouseUp(mbLeft, screen);
        } else {
            FBackend.KeyDown(VK_RETURN);
            FBackend.KeyUp(VK_RETURN);
        }
        return true;
    });
    FBackend.MouseMove(screen);
    FBackend.MouseDown(mbLeft, screen);
    Settle();
    // The handler captures this frame's locals by reference, so it is cleared before they go away.
    FBackend.SetIdleHandler(nullptr);
    return idle;
}

void AppFixture::PressKey(std::uint16_t key)
{
    FBackend.KeyDown(key);
    Settle();
}

void AppFixture::ReleaseKey(std::uint16_t key)
{
    FBackend.KeyUp(key);
    Settle();
}

void AppFixture::Wheel(TControl* control, int x, int y, int delta)
{
    TInputEvent event;
    event.Type = TInputEvent::MouseWheel;
    // Wheel events are posted straight to the display in screen coordinates.
    event.Position = control->ClientToScreen({x, y});
    event.WheelDelta = delta;
    Display().Post(event);
    Settle();
}

void AppFixture::TapKey(std::uint16_t key)
{
    PressKey(key);
    ReleaseKey(key);
}

void AppFixture::Type(const std::string& text)
{
    std::size_t pos = 0;
    while (pos < text.size()) FBackend.Char(NextCodePoint(text, pos));
    Settle();
}

void AppFixture::Settle()
{
    FApplication->ProcessMessages();
}

void AppFixture::Advance(unsigned milliseconds)
{
    // Small steps let timers fire at their own times, as they would live.
    while (milliseconds > 0) {
        // Advance(12) steps 5, 5 and then 2, settling after each step.
        const unsigned step = std::min(milliseconds, 5u);
        FClock->Advance(step);
        milliseconds -= step;
        Settle();
    }
}

TColor AppFixture::Pixel(TControl* control, int x, int y)
{
    TWinControl* window = dynamic_cast<TWinControl*>(control);
    TPoint p{x, y};
    // A control that is not a TWinControl has no window of its own, so the point is shifted by its
    // position and read through its parent's window.
    if (!window) {
        window = control->Parent();
        p = {x + control->Left(), y + control->Top()};
    }
    HWND handle = window->Handle();
    const TPoint origin = handle->ClientOriginInTopLevel();
    const TSurface* surface = handle->TopLevel()->Surface();
    return RGBFromPixel(surface->Pixel(origin.X + p.X, origin.Y + p.Y));
}

namespace {

void InvalidateTree(HWND window)
{
    InvalidateRect(window, nullptr, true);
    for (HWND child : window->Children()) InvalidateTree(child);
}

}  // namespace

std::string AppFixture::DifferenceFromFullRepaint(TCustomForm* form)
{
    return DifferenceFromFullRepaint(form->Handle());
}

std::string AppFixture::DifferenceFromFullRepaint(HWND window)
{
    Settle();
    // A copy is needed because the repaint draws into this same surface.
    const TSurface shown = *window->Surface();
    InvalidateTree(window);
    Settle();
    const TSurface& repainted = *window->Surface();
    // The rows are scanned in order and the first mismatch is reported; the empty result means
    // they match.
    for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < shown.Width(); ++x)
            if (shown.Pixel(x, y) != repainted.Pixel(x, y)) {
                char text[96];
                std::snprintf(text, sizeof text, "(%d, %d) of the window shows %06x, a full repaint %06x", x, y,
                              static_cast<unsigned>(shown.Pixel(x, y)), static_cast<unsigned>(repainted.Pixel(x, y)));
                return text;
            }
    return {};
}

std::string AppFixture::Screenshot(TCustomForm* form, const std::string& name)
{
    return WriteScreenshot(*form->Handle()->Surface(), name);
}

std::string AppFixture::ScreenshotWithCursor(TCustomForm* form, const std::string& name)
{
    // The cursor is drawn on a copy, so the window's own surface stays untouched.
    TSurface shot = *form->Handle()->Surface();
    HCURSOR cursor = GetCursor();
    if (cursor && cursor->Shape == TCursorImage::Custom) {
        const TPoint pointer = GetCursorPos(), window = GetWindowRect(form->Handle()).TopLeft();
        // The offset is the pointer relative to the window's top-left, less the hot spot. Pointer
        // (150, 120), window (92, 69) and hot spot (3, 3) give (55, 48).
        const TPoint at{pointer.X - window.X - cursor->HotSpot.X, pointer.Y - window.Y - cursor->HotSpot.Y};
        // The cursor is a 32×32 image stored row by row. Pixels that fall outside the shot are
        // skipped, and values other than the three handled leave the pixel as it is.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const TPoint p{at.X + x, at.Y + y};
                if (!shot.BoundsRect().Contains(p)) continue;
                switch (cursor->Pixels[static_cast<std::size_t>(y * 32 + x)]) {
                case TCursorImage::Black: shot.SetPixel(p.X, p.Y, 0x000000); break;
                case TCursorImage::White: shot.SetPixel(p.X, p.Y, 0xFFFFFF); break;
                case TCursorImage::Inverted: shot.SetPixel(p.X, p.Y, shot.Pixel(p.X, p.Y) ^ 0xFFFFFF); break;
                default: break;
                }
            }
    }
    return WriteScreenshot(shot, name);
}

std::string AppFixture::WriteScreenshot(const TSurface& surface, const std::string& name)
{
    // The output folder is created if it is missing.
    std::filesystem::create_directories(ZV_TEST_OUTPUT_DIR);
    const std::string path = std::string(ZV_TEST_OUTPUT_DIR) + "/" + name + ".png";
    TFileStream stream(path, TFileMode::fmCreate);
    WritePng(surface, stream);
    return path;
}
