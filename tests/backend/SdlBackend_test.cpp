/*
 * Tests the SDL layer that links the program's window system to the desktop. Free-standing tests
 * cover its pure helpers: translating key codes, packing cursor pictures into data and mask bits,
 * and detecting a display. The fixture tests make windows through the platform's CreateWindowEx
 * and check the SDL window behind each one: its flags, geometry, title and pixels. They also build
 * SDL events by hand and push them onto SDL's queue, then read what PollEvents or WaitEvents turns
 * them into, filtered by OfKinds. SetUp installs the single backend with SetBackend, and switches
 * to SDL's dummy video driver when no real display exists; the few checks that need keyboard focus
 * or real cursors look at FRealDisplay.
 */
#include "platform/backend/SdlBackend.h"

#include "platform/base/Exception.h"
#include "platform/core/Clipboard.h"
#include "platform/core/Input.h"
#include "platform/core/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Each case pairs an SDL key code with the virtual key expected, where 0 means the key has no
// mapping. Letters and digits map to their upper-case ASCII codes. Left and right modifier keys
// fold into one virtual key each, and keypad Enter gives the same VK_RETURN as Return.
TEST(SdlKeys, KeyCodesBecomeVirtualKeys)
{
    const struct {
        SDL_Keycode Sdl;
        std::uint16_t Virtual;
    } cases[] = {
        {SDLK_a, 'A'}, {SDLK_m, 'M'}, {SDLK_z, 'Z'}, {SDLK_0, '0'}, {SDLK_9, '9'},
        {SDLK_F1, VK_F1}, {SDLK_F7, VK_F7}, {SDLK_F12, VK_F12},
        {SDLK_LEFT, VK_LEFT}, {SDLK_RIGHT, VK_RIGHT}, {SDLK_UP, VK_UP}, {SDLK_DOWN, VK_DOWN},
        {SDLK_HOME, VK_HOME}, {SDLK_END, VK_END}, {SDLK_PAGEUP, VK_PRIOR}, {SDLK_PAGEDOWN, VK_NEXT},
        {SDLK_INSERT, VK_INSERT}, {SDLK_DELETE, VK_DELETE}, {SDLK_BACKSPACE, VK_BACK}, {SDLK_TAB, VK_TAB},
        {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN}, {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_SPACE, VK_SPACE},
        {SDLK_LSHIFT, VK_SHIFT}, {SDLK_RSHIFT, VK_SHIFT}, {SDLK_LCTRL, VK_CONTROL}, {SDLK_RCTRL, VK_CONTROL},
        {SDLK_LALT, VK_MENU}, {SDLK_RALT, VK_MENU}, {SDLK_APPLICATION, VK_APPS}, {SDLK_MENU, VK_APPS},
        // Keys the layer has no code for, and upper-case letters, which are
        // no SDL key codes at all.
        {SDLK_UNKNOWN, 0}, {SDLK_F13, 0}, {SDLK_KP_5, 0}, {SDLK_VOLUMEUP, 0}, {'A', 0}, {0x20AC, 0},
    };
    // The SDL code is streamed on failure so the failing row can be told apart in the output.
    for (const auto& c : cases) EXPECT_EQ(VirtualKeyFromSdl(c.Sdl), c.Virtual) << "SDL key " << c.Sdl;
}

// A Custom cursor whose hot spot is 31,31, the bottom-right pixel of the 32 by 32 picture, since
// 32 is rejected below. Its other pixels keep the type's default, which the next test shows sets
// neither bit.
TCursorImage CustomCursor()
{
    TCursorImage image;
    image.Shape = TCursorImage::Custom;
    image.HotSpot = {31, 31};
    return image;
}

// The expected bytes show the encoding: black sets both data and mask, white sets mask only,
// inverted sets data only. Byte 0 therefore has data 0x81 (x 0 and x 7) and mask 0xC0 (x 0 and x
// 1). Pixel 31,31 falls in byte 31 * 4 + 3 = 127, in its lowest bit.
TEST(SdlCursorBits, EachPixelKindHasItsDataAndMaskBits)
{
    TCursorImage image = CustomCursor();
    // Pixels are stored row by row, so x, y is at index y * 32 + x.
    const auto set = [&](int x, int y, TCursorImage::TPixel pixel) { image.Pixels[y * 32 + x] = pixel; };
    set(0, 0, TCursorImage::Black);
    set(1, 0, TCursorImage::White);
    set(7, 0, TCursorImage::Inverted);
    set(8, 0, TCursorImage::Black);
    set(2, 1, TCursorImage::White);
    set(31, 31, TCursorImage::Inverted);

    const TSdlCursorBits bits = SdlCursorBits(image);
    // Rows are four bytes, the leftmost pixel in the highest bit.
    const struct {
        std::size_t Byte;
        std::uint8_t Data, Mask;
    } expected[] = {
        {0, 0x81, 0xC0},  // black at x 0, white at x 1, inverted at x 7
        {1, 0x80, 0x80},  // black at x 8
        {4, 0x00, 0x20},  // white at x 2 of row 1
        {127, 0x01, 0x00},
    };
    // Every byte not listed must be zero in both arrays. The count proves that each listed byte
    // lay inside Data and was really compared.
    std::size_t checked = 0;
    for (std::size_t byte = 0; byte < bits.Data.size(); ++byte) {
        std::uint8_t data = 0, mask = 0;
        for (const auto& e : expected)
            if (e.Byte == byte) {
                data = e.Data;
                mask = e.Mask;
                ++checked;
            }
        EXPECT_EQ(bits.Data[byte], data) << "byte " << byte;
        EXPECT_EQ(bits.Mask[byte], mask) << "byte " << byte;
    }
    EXPECT_EQ(checked, std::size(expected));
}

// The value 4 is no pixel kind. The four hot spots are each one step outside 0 to 31 on a
// different side, and all of them must throw.
TEST(SdlCursorBits, BadPixelsAndHotSpotsAreRejected)
{
    TCursorImage badPixel = CustomCursor();
    badPixel.Pixels[40] = 4;
    EXPECT_THROW(SdlCursorBits(badPixel), Exception);

    for (const TPoint hotSpot : {TPoint{-1, 0}, TPoint{0, -1}, TPoint{32, 0}, TPoint{0, 32}}) {
        TCursorImage image = CustomCursor();
        image.HotSpot = hotSpot;
        EXPECT_THROW(SdlCursorBits(image), Exception) << hotSpot.X << ", " << hotSpot.Y;
    }
}

// DisplayAvailable must answer false when neither DISPLAY nor WAYLAND_DISPLAY is set, even when
// SDL is forced to its display in memory.
TEST(SdlDisplay, NeedsADisplayToConnectTo)
{
    struct TSavedVariable {
        std::string Name;
        std::optional<std::string> Value;
    };
    std::vector<TSavedVariable> saved;
    // Only variables that were set are put back afterwards; unset ones stay unset.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        unsetenv(name);
    }
    // SDL could still open its display in memory; that is no display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // The probe runs while both the environment and the hint are altered; everything is restored
    // before the check, so a failure leaves the process environment as it was.
    const bool available = TSdlBackend::DisplayAvailable();
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    for (const auto& variable : saved)
        if (variable.Value) setenv(variable.Name.c_str(), variable.Value->c_str(), 1);
    EXPECT_FALSE(available);
}

// Colours are 0xRRGGBB, the same packing NativePixel builds from SDL_GetRGB.
constexpr TPixel Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF, Yellow = 0xFFFF00;

// A backend on the real display when there is one; otherwise on SDL's
// display in memory, which has windows and window surfaces but no focus
// or pointer, so everything but those runs without a display too.
class SdlBackendTest : public testing::Test {
protected:
    void SetUp() override
    {
        // This check comes first because the dummy hint must be in place before the backend is
        // made, when SDL picks its video driver.
        FRealDisplay = TSdlBackend::DisplayAvailable();
        if (!FRealDisplay) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        FBackend = std::make_unique<TSdlBackend>();
        // Installs the new backend as the one the platform's window and clipboard functions use.
        SetBackend(FBackend.get());
    }

    void TearDown() override
    {
        // Windows are destroyed while the backend still exists. The hint is then cleared so the
        // next test decides afresh between real and dummy.
        for (HWND window : FWindows) DestroyWindow(window);
        FBackend.reset();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }

    // Windows are placed away from the middle of the screen, where the
    // pointer of a fresh display rests, so no stray pointer events arrive.
    HWND MakeWindow(unsigned style, unsigned exStyle = 0, TRect bounds = Bounds(40, 40, 200, 150))
    {
        // Class 0 and no parent or handler; tests read "Probe" back as the native window's title.
        HWND window = CreateWindowEx(exStyle, 0, "Probe", style, bounds, nullptr, nullptr);
        FWindows.push_back(window);
        return window;
    }

    // The SDL window behind a platform window. The handle is null while the window has no client
    // area, as a later test shows.
    static SDL_Window* Native(HWND window) { return static_cast<SDL_Window*>(window->NativeHandle()); }
    static Uint32 NativeId(HWND window) { return SDL_GetWindowID(Native(window)); }

    // Native position and size are compared with the client area, not the outer bounds, because
    // the display draws the frame itself.
    static TPoint NativePosition(HWND window)
    {
        TPoint p;
        SDL_GetWindowPosition(Native(window), &p.X, &p.Y);
        return p;
    }

    static TSize NativeSize(HWND window)
    {
        TSize s;
        SDL_GetWindowSize(Native(window), &s.cx, &s.cy);
        return s;
    }

    // The colour the native window shows at a client point.
    static TPixel NativePixel(HWND window, int x, int y)
    {
        // The pixel starts at y * pitch + x * BytesPerPixel. For a 4-byte format, point 10,10 sits
        // at 10 * pitch + 40. Those bytes are copied into a Uint32 and decoded through the
        // surface's own format, so the test works with any pixel layout SDL picks.
        SDL_Surface* surface = SDL_GetWindowSurface(Native(window));
        Uint32 value = 0;
        const int bytes = surface->format->BytesPerPixel;
        std::memcpy(&value, static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * bytes,
                    static_cast<std::size_t>(bytes));
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(value, surface->format, &r, &g, &b);
        return static_cast<TPixel>(r << 16 | g << 8 | b);
    }

    std::vector<TInputEvent> Poll()
    {
        // Collects what a single PollEvents call delivers instead of handing it to windows.
        std::vector<TInputEvent> events;
        FBackend->PollEvents([&](const TInputEvent& event) { events.push_back(event); });
        return events;
    }

    // Lets the display finish showing the windows (exposing them, giving
    // one the keyboard) so that a test then sees only what it pushes, and
    // returns what came.
    std::vector<TInputEvent> Settle()
    {
        std::vector<TInputEvent> events;
        bool quiet = false;
        // Waits up to 80 ms per round and stops at the first round that brings nothing, with at
        // most 20 rounds, so a display that keeps sending cannot hold a test forever.
        for (int round = 0; round < 20 && !quiet; ++round) {
            const std::size_t before = events.size();
            FBackend->WaitEvents(80, [&](const TInputEvent& event) { events.push_back(event); });
            quiet = events.size() == before;
        }
        return events;
    }

    // ASSERT_EQ inside this void helper ends only Push, not the calling test. SDL_GetError
    // explains a refused push.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    static SDL_Event WindowEvent(Uint32 windowId, Uint8 what, int data1 = 0, int data2 = 0)
    {
        // The event is zero-initialised, so fields a case does not set are 0.
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = windowId;
        event.window.event = what;
        event.window.data1 = data1;
        event.window.data2 = data2;
        return event;
    }

    // Records whether a real display was found; tests needing focus or real cursors consult it.
    bool FRealDisplay = false;
    std::unique_ptr<TSdlBackend> FBackend;
    std::vector<HWND> FWindows;
};

// Keeps events whose type is listed, in arrival order, dropping the incidental events a display
// sends on its own.
std::vector<TInputEvent> OfKinds(const std::vector<TInputEvent>& events, std::initializer_list<TInputEvent::Kind> kinds)
{
    std::vector<TInputEvent> chosen;
    for (const TInputEvent& event : events)
        if (std::find(kinds.begin(), kinds.end(), event.Type) != kinds.end()) chosen.push_back(event);
    return chosen;
}

TEST_F(SdlBackendTest, OnlyOneBackendAtATime)
{
    // A second backend cannot be made while one exists, and the first keeps working afterwards.
    EXPECT_THROW({ TSdlBackend second; }, Exception);
    const TSize screen = FBackend->ScreenSize();
    EXPECT_GT(screen.cx, 0);
    EXPECT_GT(screen.cy, 0);
}

// While the backend exists, the clipboard is SDL's and carries UTF-8 both ways. Once the backend
// is reset, the text lives in the program's memory.
TEST_F(SdlBackendTest, TheClipboardIsTheDesktopsWhileTheDisplayIsOpen)
{
    SetClipboardText("Gr\u00fc\u00dfe from the program");
    char* native = SDL_GetClipboardText();
    EXPECT_STREQ(native, "Gr\u00fc\u00dfe from the program");
    SDL_free(native);
    SDL_SetClipboardText("from another program");
    EXPECT_EQ(GetClipboardText(), "from another program");

    FBackend.reset();
    SetClipboardText("kept in memory");
    EXPECT_EQ(GetClipboardText(), "kept in memory");
}

// For each style, every Present flag must be set and every Absent flag clear. A popup with
// WS_EX_TOOLWINDOW becomes a tooltip, not a popup menu. A window made without WS_VISIBLE gets a
// hidden native window.
TEST_F(SdlBackendTest, TopLevelWindowGetsANativeWindowShowingItsClientArea)
{
    const struct {
        const char* Name;
        unsigned Style, ExStyle;
        Uint32 Present, Absent;
    } cases[] = {
        {"sizable main window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN,
         SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_POPUP_MENU},
        {"fixed dialog", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, SDL_WINDOW_SHOWN,
         SDL_WINDOW_RESIZABLE | SDL_WINDOW_BORDERLESS},
        {"drop-down list", WS_POPUP | WS_BORDER | WS_VISIBLE, 0,
         SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_SHOWN,
         SDL_WINDOW_TOOLTIP | SDL_WINDOW_RESIZABLE},
        {"hint", WS_POPUP | WS_BORDER | WS_VISIBLE, WS_EX_TOOLWINDOW,
         SDL_WINDOW_BORDERLESS | SDL_WINDOW_TOOLTIP | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_SHOWN,
         SDL_WINDOW_POPUP_MENU},
        {"hidden window", WS_OVERLAPPEDWINDOW, 0, SDL_WINDOW_HIDDEN, SDL_WINDOW_SHOWN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        HWND window = MakeWindow(c.Style, c.ExStyle, Bounds(30, 50, 220, 160));
        ASSERT_NE(Native(window), nullptr);
        EXPECT_EQ(NativeSize(window), window->ClientSize());
        EXPECT_EQ(NativePosition(window), window->ClientOriginOnScreen());
        EXPECT_STREQ(SDL_GetWindowTitle(Native(window)), "Probe");
        const Uint32 flags = SDL_GetWindowFlags(Native(window));
        EXPECT_EQ(flags & c.Present, c.Present);
        EXPECT_EQ(flags & c.Absent, 0u);
        // Each case's window goes before the next one is made at the same bounds.
        DestroyWindow(window);
    }
}

// A window of zero size gets no native window. A move that gives it a client area makes one, shown
// at the client origin. Shrinking the width to 0 removes it again, so its SDL id resolves to
// nothing.
TEST_F(SdlBackendTest, WindowWithoutClientAreaGetsANativeWindowOnlyWhileItHasOne)
{
    HWND helper = MakeWindow(WS_POPUP | WS_VISIBLE, 0, Bounds(0, 0, 0, 0));
    EXPECT_EQ(helper->NativeHandle(), nullptr);

    MoveWindow(helper, 20, 30, 50, 40);
    ASSERT_NE(Native(helper), nullptr);
    EXPECT_EQ(NativeSize(helper), (TSize{50, 40}));
    EXPECT_EQ(NativePosition(helper), (TPoint{20, 30}));
    EXPECT_TRUE(SDL_GetWindowFlags(Native(helper)) & SDL_WINDOW_SHOWN);

    const Uint32 id = NativeId(helper);
    MoveWindow(helper, 20, 30, 0, 40);
    EXPECT_EQ(helper->NativeHandle(), nullptr);
    EXPECT_EQ(SDL_GetWindowFromID(id), nullptr);
}

// Each change is checked right after the call with no event pumping in between, so the backend
// must pass it to SDL at once.
TEST_F(SdlBackendTest, ChangesToTheWindowReachTheNativeWindow)
{
    HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetWindowText(window, "Renamed \xC3\xA9");
    EXPECT_STREQ(SDL_GetWindowTitle(Native(window)), "Renamed \xC3\xA9");

    MoveWindow(window, 70, 60, 260, 190);
    EXPECT_EQ(NativeSize(window), window->ClientSize());
    EXPECT_EQ(NativePosition(window), window->ClientOriginOnScreen());

    ShowWindow(window, SW_HIDE);
    EXPECT_FALSE(SDL_GetWindowFlags(Native(window)) & SDL_WINDOW_SHOWN);
    ShowWindow(window, SW_SHOW);
    EXPECT_TRUE(SDL_GetWindowFlags(Native(window)) & SDL_WINDOW_SHOWN);

    const Uint32 id = NativeId(window);
    DestroyWindow(window);
    EXPECT_EQ(SDL_GetWindowFromID(id), nullptr);
}

// The display learns the window's smallest client size, so its window
// manager stops the user there; a new minimum arrives with the window's
// next change.
TEST_F(SdlBackendTest, TheWindowsMinimumSizeReachesTheDisplay)
{
    // The handler captures minimum by reference, so changing it alters what WM_GETMINMAXINFO
    // answers. window is declared first so the lambda can hand other messages to DefWindowProc.
    TSize minimum{180, 140};
    HWND window = nullptr;
    window = CreateWindowEx(0, 0, "Probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(40, 40, 200, 150), nullptr,
                            [&](TMessage& m) {
                                if (m.Msg == WM_GETMINMAXINFO)
                                    reinterpret_cast<TMinMaxInfo*>(m.LParam)->MinTrackSize = minimum;
                                else
                                    DefWindowProc(window, m);
                            });
    FWindows.push_back(window);
    // SDL's minimum is a client size, so the expected values are the tracking minimum less the
    // frame. For a frame of 8 by 30, 180 by 140 becomes 172 by 110.
    const TSize frame{window->Bounds().Width() - window->ClientSize().cx,
                      window->Bounds().Height() - window->ClientSize().cy};
    const auto nativeMinimum = [&] {
        TSize s;
        SDL_GetWindowMinimumSize(Native(window), &s.cx, &s.cy);
        return s;
    };
    EXPECT_EQ(nativeMinimum(), (TSize{180 - frame.cx, 140 - frame.cy}));
    minimum = {190, 160};
    // The new minimum reaches SDL only with this next change to the window.
    MoveWindow(window, 50, 50, 210, 170);
    EXPECT_EQ(nativeMinimum(), (TSize{190 - frame.cx, 160 - frame.cy}));
}

// SDL has already moved the window to 300,250 at 240 by 170, and the queued events carry older
// values (200,200 and 230,160). The window must end at the newer place and size, and the native
// window must not be sent back to the stale one.
TEST_F(SdlBackendTest, WindowMovedAndResizedByTheDisplayIsFollowedNotPushedBack)
{
    HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Settle();
    // The user drags the window; a report of an older position is still
    // queued behind the newer one.
    SDL_SetWindowPosition(Native(window), 300, 250);
    SDL_SetWindowSize(Native(window), 240, 170);
    Push(WindowEvent(NativeId(window), SDL_WINDOWEVENT_MOVED, 200, 200));
    Push(WindowEvent(NativeId(window), SDL_WINDOWEVENT_SIZE_CHANGED, 230, 160));
    // Hands each event to WindowInput::Deliver instead of collecting it, so the platform window
    // acts on it.
    FBackend->PollEvents(WindowInput::Deliver);

    EXPECT_EQ(window->ClientOriginOnScreen(), (TPoint{300, 250}));
    EXPECT_EQ(window->ClientSize(), (TSize{240, 170}));
    EXPECT_EQ(NativePosition(window), (TPoint{300, 250}));
    EXPECT_EQ(NativeSize(window), (TSize{240, 170}));
}

TEST_F(SdlBackendTest, PresentShowsTheDirtyPartOfTheClientArea)
{
    HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    TSurface& surface = *window->Surface();
    const TRect client = window->ClientArea();
    surface.Fill(surface.BoundsRect(), Green);  // the frame, which the display draws itself
    surface.Fill(client, Blue);

    // The first picture covers the whole client area whatever was dirty.
    FBackend->Present(window, Bounds(0, 0, 1, 1));
    EXPECT_EQ(NativePixel(window, 0, 0), Blue);
    EXPECT_EQ(NativePixel(window, client.Width() - 1, client.Height() - 1), Blue);

    surface.Fill(client, Red);
    // The dirty rectangle covers client pixels 10 to 29 on each axis, so only those turn red; the
    // points just outside it, 9 and 30, must stay blue.
    FBackend->Present(window, Bounds(client.Left + 10, client.Top + 10, 20, 20));
    const struct {
        int X, Y;
        TPixel Expected;
    } points[] = {
        {10, 10, Red}, {29, 29, Red}, {9, 10, Blue}, {10, 9, Blue}, {30, 29, Blue}, {29, 30, Blue}, {100, 80, Blue},
    };
    for (const auto& p : points) EXPECT_EQ(NativePixel(window, p.X, p.Y), p.Expected) << p.X << ", " << p.Y;
}

// After a resize the native surface is a new size, so even a 5 by 5 dirty rectangle must bring the
// whole new client area across; the far corner turning yellow shows it.
TEST_F(SdlBackendTest, PresentAfterAResizeShowsTheWholeNewClientArea)
{
    HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    FBackend->Present(window, window->Surface()->BoundsRect());

    SetWindowPos(window, HWND_TOP, 0, 0, 300, 220, SWP_NOMOVE | SWP_NOZORDER);
    const TRect client = window->ClientArea();
    window->Surface()->Fill(client, Yellow);
    FBackend->Present(window, Bounds(client.Left, client.Top, 5, 5));

    ASSERT_EQ(NativeSize(window), window->ClientSize());
    EXPECT_EQ(NativePixel(window, 0, 0), Yellow);
    EXPECT_EQ(NativePixel(window, client.Width() - 1, client.Height() - 1), Yellow);
}

// SDL reports positions relative to the window, and the backend adds the client origin. Four
// button events are pushed but only three arrive: the X1 button gives nothing, and neither does
// the motion for an unknown window id.
TEST_F(SdlBackendTest, MouseEventsArriveInScreenCoordinates)
{
    HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Settle();
    const TPoint origin = window->ClientOriginOnScreen();

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = NativeId(window);
    motion.motion.x = 5;
    motion.motion.y = 7;
    Push(motion);
    const struct {
        Uint32 Type;
        Uint8 Button;
    } buttons[] = {{SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT}, {SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT},
                   {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE}, {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1}};
    for (const auto& b : buttons) {
        SDL_Event event{};
        event.type = b.Type;
        event.button.windowID = NativeId(window);
        event.button.button = b.Button;
        event.button.x = 12;
        event.button.y = 3;
        Push(event);
    }
    // A window that is gone by the time its event is handled.
    motion.motion.windowID = NativeId(window) + 1000;
    Push(motion);

    const auto events = OfKinds(Poll(), {TInputEvent::MouseMove, TInputEvent::MouseDown, TInputEvent::MouseUp});
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].Type, TInputEvent::MouseMove);
    EXPECT_EQ(events[0].Position, (TPoint{origin.X + 5, origin.Y + 7}));
    const struct {
        TInputEvent::Kind Type;
        TMouseButton Button;
    } expected[] = {{TInputEvent::MouseDown, mbLeft}, {TInputEvent::MouseUp, mbRight}, {TInputEvent::MouseDown, mbMiddle}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(events[i + 1].Type, expected[i].Type);
        EXPECT_EQ(events[i + 1].Button, expected[i].Button);
        EXPECT_EQ(events[i + 1].Position, (TPoint{origin.X + 12, origin.Y + 3}));
    }
}

// Files between DROPBEGIN and DROPCOMPLETE form one DropFiles event, and dropped text is left out
// of it. A begin and complete holding only text produce no event. A DROPFILE with no begin gets an
// event of its own. Paths are kept byte for byte, including the non-UTF-8 \xe9.
TEST_F(SdlBackendTest, DroppedFilesArriveTogetherWhereThePointerIs)
{
    HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Settle();
    // The strings are the display's, freed by the backend.
    const auto drop = [&](Uint32 type, const char* text = nullptr) {
        SDL_Event event{};
        event.type = type;
        event.drop.windowID = NativeId(window);
        event.drop.file = text ? SDL_strdup(text) : nullptr;
        Push(event);
    };
    drop(SDL_DROPBEGIN);
    drop(SDL_DROPFILE, "/home/user/My \"files\"/a.txt");
    drop(SDL_DROPTEXT, "some dragged text");
    drop(SDL_DROPFILE, "/tmp/b\xe9.png");
    drop(SDL_DROPCOMPLETE);
    // A drop of text alone, and a file from a library that sends no begin.
    drop(SDL_DROPBEGIN);
    drop(SDL_DROPTEXT, "text only");
    drop(SDL_DROPCOMPLETE);
    drop(SDL_DROPFILE, "/tmp/lone");

    TPoint pointer;
    // Drops carry no position, so the events must take the global pointer position at the time of
    // the poll.
    SDL_GetGlobalMouseState(&pointer.X, &pointer.Y);
    const auto events = OfKinds(Poll(), {TInputEvent::DropFiles});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Files, (std::vector<std::string>{"/home/user/My \"files\"/a.txt", "/tmp/b\xe9.png"}));
    EXPECT_EQ(events[1].Files, (std::vector<std::string>{"/tmp/lone"}));
    for (const TInputEvent& event : events) EXPECT_EQ(event.Position, pointer);
}

// Each notch is 120, positive away from the user, and SDL_MOUSEWHEEL_FLIPPED reverses the sign: 3
// flipped gives -360. The sideways turn has y 0 and yields no event, which is why the count equals
// the cases.
TEST_F(SdlBackendTest, WheelTurnsBecomeMultiplesOf120AwayFromTheUser)
{
    HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Settle();
    const struct {
        Sint32 Y;
        Uint32 Direction;
        int Expected;
    } cases[] = {{1, SDL_MOUSEWHEEL_NORMAL, 120}, {-2, SDL_MOUSEWHEEL_NORMAL, -240}, {3, SDL_MOUSEWHEEL_FLIPPED, -360}};
    for (const auto& c : cases) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = NativeId(window);
        event.wheel.y = c.Y;
        event.wheel.direction = c.Direction;
        Push(event);
    }
    SDL_Event sideways{};
    sideways.type = SDL_MOUSEWHEEL;
    sideways.wheel.windowID = NativeId(window);
    sideways.wheel.x = 1;
    Push(sideways);

    const auto events = OfKinds(Poll(), {TInputEvent::MouseWheel});
    ASSERT_EQ(events.size(), std::size(cases));
    for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].WheelDelta, cases[i].Expected);
}

// UserInputWaiting looks at the queue without taking from it. Motion, button-up, key-up and text
// do not count as input; button-down, key-down and wheel turns do.
TEST_F(SdlBackendTest, WaitingPressesKeysAndWheelTurnsAreSeenAndLeftForThePoll)
{
    HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Settle();
    EXPECT_FALSE(FBackend->UserInputWaiting());

    // What belongs to a press already handled is no new input.
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = NativeId(window);
    Push(event);
    event = {};
    event.type = SDL_MOUSEBUTTONUP;
    event.button.windowID = NativeId(window);
    event.button.button = SDL_BUTTON_LEFT;
    Push(event);
    event = {};
    event.type = SDL_KEYUP;
    event.key.keysym.sym = SDLK_a;
    Push(event);
    event = {};
    event.type = SDL_TEXTINPUT;
    std::strcpy(event.text.text, "a");
    Push(event);
    EXPECT_FALSE(FBackend->UserInputWaiting());
    // Drains the non-input events so they cannot affect the checks below.
    Poll();

    const struct {
        Uint32 Type;
        TInputEvent::Kind Delivered;
    } cases[] = {{SDL_MOUSEBUTTONDOWN, TInputEvent::MouseDown}, {SDL_KEYDOWN, TInputEvent::KeyDown},
                 {SDL_MOUSEWHEEL, TInputEvent::MouseWheel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Type);
        event = {};
        event.type = c.Type;
        if (c.Type == SDL_MOUSEBUTTONDOWN) {
            event.button.windowID = NativeId(window);
            event.button.button = SDL_BUTTON_LEFT;
        } else if (c.Type == SDL_KEYDOWN) {
            event.key.keysym.sym = SDLK_a;
        } else {
            event.wheel.windowID = NativeId(window);
            event.wheel.y = 1;
        }
        Push(event);
        EXPECT_TRUE(FBackend->UserInputWaiting());
        // A second question must still see the event, proving the first did not remove it from the
        // queue.
        EXPECT_TRUE(FBackend->UserInputWaiting()) << "asking took the event";
        EXPECT_EQ(OfKinds(Poll(), {c.Delivered}).size(), 1u);
        EXPECT_FALSE(FBackend->UserInputWaiting());
    }
}

// One delivered key or character event, compared with defaulted == so whole vectors can be
// checked. PrintTo gives gtest a readable form for failures.
struct TKeyOutcome {
    TInputEvent::Kind Type;
    unsigned Value;  // the virtual key or the character

    friend bool operator==(const TKeyOutcome&, const TKeyOutcome&) = default;
};

void PrintTo(const TKeyOutcome& outcome, std::ostream* os)
{
    *os << (outcome.Type == TInputEvent::KeyDown ? "down " : outcome.Type == TInputEvent::KeyUp ? "up " : "char ")
        << outcome.Value;
}

// Ctrl with a letter also yields the control character letter - 'A' + 1, so A gives 1 and Z gives
// 26. Adding Alt, or using a digit, gives none. Plain letters give no Char, because their text
// arrives separately. F13 maps to nothing and produces no event.
TEST_F(SdlBackendTest, KeysBecomeVirtualKeysAndCharacters)
{
    Settle();
    constexpr auto Down = TInputEvent::KeyDown;
    constexpr auto Up = TInputEvent::KeyUp;
    constexpr auto Char = TInputEvent::Char;
    const struct {
        const char* Name;
        Uint32 Type;
        SDL_Keycode Key;
        Uint16 Mod;
        std::vector<TKeyOutcome> Expected;
    } cases[] = {
        {"plain letter (its character comes as text)", SDL_KEYDOWN, SDLK_a, KMOD_NONE, {{Down, 'A'}}},
        {"Ctrl+A", SDL_KEYDOWN, SDLK_a, KMOD_LCTRL, {{Down, 'A'}, {Char, 1}}},
        {"Ctrl+Z", SDL_KEYDOWN, SDLK_z, KMOD_RCTRL, {{Down, 'Z'}, {Char, 26}}},
        {"Ctrl+Alt+A", SDL_KEYDOWN, SDLK_a, KMOD_LCTRL | KMOD_LALT, {{Down, 'A'}}},
        {"Ctrl+1", SDL_KEYDOWN, SDLK_1, KMOD_LCTRL, {{Down, '1'}}},
        {"Return", SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE, {{Down, VK_RETURN}, {Char, '\r'}}},
        {"keypad Enter", SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_NONE, {{Down, VK_RETURN}, {Char, '\r'}}},
        {"Backspace", SDL_KEYDOWN, SDLK_BACKSPACE, KMOD_NONE, {{Down, VK_BACK}, {Char, 8}}},
        {"Tab", SDL_KEYDOWN, SDLK_TAB, KMOD_LSHIFT, {{Down, VK_TAB}, {Char, 9}}},
        {"Escape", SDL_KEYDOWN, SDLK_ESCAPE, KMOD_NONE, {{Down, VK_ESCAPE}, {Char, 27}}},
        {"released Return", SDL_KEYUP, SDLK_RETURN, KMOD_NONE, {{Up, VK_RETURN}}},
        {"released Ctrl", SDL_KEYUP, SDLK_RCTRL, KMOD_NONE, {{Up, VK_CONTROL}}},
        {"unknown key", SDL_KEYDOWN, SDLK_F13, KMOD_NONE, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SDL_Event event{};
        event.type = c.Type;
        // The state field is set to agree with the event type.
        event.key.state = c.Type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = c.Key;
        event.key.keysym.mod = c.Mod;
        Push(event);
        std::vector<TKeyOutcome> outcome;
        for (const TInputEvent& e : OfKinds(Poll(), {Down, Up, Char}))
            outcome.push_back({e.Type, e.Type == Char ? static_cast<unsigned>(e.Character) : e.Key});
        EXPECT_EQ(outcome, c.Expected);
    }
}

// The UTF-8 text holds code points of one, two, three and four bytes. Each becomes one Char event
// carrying the whole code point, not one event per byte.
TEST_F(SdlBackendTest, TextBecomesOneCharacterPerCodePoint)
{
    Settle();
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strcpy(event.text.text, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");  // a é € and an emoji
    Push(event);

    std::u32string characters;
    for (const TInputEvent& e : OfKinds(Poll(), {TInputEvent::Char})) characters += e.Character;
    EXPECT_EQ(characters, U"a\u00E9\u20AC\U0001F600");
}

// Events for an id no window has are dropped whatever their kind. Close and Expose name the
// platform window; SDL_QUIT belongs to no window and still arrives.
TEST_F(SdlBackendTest, WindowEventsNameTheirWindowAndUnknownWindowsAreIgnored)
{
    HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Settle();
    const Uint32 gone = NativeId(window) + 1000;
    Push(WindowEvent(NativeId(window), SDL_WINDOWEVENT_CLOSE));
    Push(WindowEvent(gone, SDL_WINDOWEVENT_CLOSE));
    Push(WindowEvent(NativeId(window), SDL_WINDOWEVENT_EXPOSED));
    Push(WindowEvent(gone, SDL_WINDOWEVENT_EXPOSED));
    Push(WindowEvent(gone, SDL_WINDOWEVENT_SIZE_CHANGED, 10, 10));
    Push(WindowEvent(gone, SDL_WINDOWEVENT_FOCUS_GAINED));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);

    const auto events = OfKinds(Poll(), {TInputEvent::Close, TInputEvent::Expose, TInputEvent::Resize,
                                         TInputEvent::AppActivate, TInputEvent::Quit});
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].Type, TInputEvent::Close);
    EXPECT_EQ(events[0].Window, window);
    EXPECT_EQ(events[1].Type, TInputEvent::Expose);
    EXPECT_EQ(events[1].Window, window);
    EXPECT_EQ(events[2].Type, TInputEvent::Quit);
}

// Focus lost by main and gained by dialog within FocusHandOverMs must give one AppActivate naming
// dialog and no deactivation. Polling again after the hand-over time shows none arrives late
// either.
TEST_F(SdlBackendTest, KeyboardMovingBetweenOurWindowsKeepsTheProgramActive)
{
    HWND main = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND dialog = MakeWindow(WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, Bounds(300, 40, 160, 120));
    Settle();
    const auto activation = [](const std::vector<TInputEvent>& events) {
        return OfKinds(events, {TInputEvent::AppActivate, TInputEvent::AppDeactivate});
    };

    Push(WindowEvent(NativeId(main), SDL_WINDOWEVENT_FOCUS_LOST));
    Push(WindowEvent(NativeId(dialog), SDL_WINDOWEVENT_FOCUS_GAINED));
    auto events = activation(Poll());
    SDL_Delay(TSdlBackend::FocusHandOverMs + 20);
    const auto later = activation(Poll());
    events.insert(events.end(), later.begin(), later.end());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Type, TInputEvent::AppActivate);
    EXPECT_EQ(events[0].Window, dialog);

    // The keyboard leaves the program: nothing at once, then one
    // deactivation that a long wait does not sit out.
    Push(WindowEvent(NativeId(dialog), SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(activation(Poll()).empty());
    std::vector<TInputEvent> waited;
    // The 5 second bound caps the whole loop, while each wait asks for 10 seconds, so the
    // deactivation must end a wait early.
    const Uint64 start = SDL_GetTicks64();
    while (waited.empty() && SDL_GetTicks64() - start < 5000)
        FBackend->WaitEvents(10000, [&](const TInputEvent& event) {
            if (event.Type == TInputEvent::AppDeactivate || event.Type == TInputEvent::AppActivate)
                waited.push_back(event);
        });
    ASSERT_EQ(waited.size(), 1u);
    EXPECT_EQ(waited[0].Type, TInputEvent::AppDeactivate);
}

// A drop-down style popup must appear without taking the keyboard from main, and without the
// program seeing itself deactivated.
TEST_F(SdlBackendTest, PopupLeavesTheKeyboardWithTheActiveWindow)
{
    if (!FRealDisplay) GTEST_SKIP() << "needs a real display: SDL's display in memory has no keyboard focus";
    HWND main = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Settle();
    SDL_SetWindowInputFocus(Native(main));
    Settle();
    ASSERT_EQ(SDL_GetKeyboardFocus(), Native(main));

    MakeWindow(WS_POPUP | WS_BORDER | WS_VISIBLE, 0, Bounds(60, 100, 120, 200));
    const auto events = Settle();
    EXPECT_EQ(SDL_GetKeyboardFocus(), Native(main));
    EXPECT_TRUE(OfKinds(events, {TInputEvent::AppDeactivate}).empty());
}

TEST_F(SdlBackendTest, CursorsAreShownHiddenAndCheckedForBadPictures)
{
    FBackend->SetCursor(SystemCursor(TCursorImage::Hand));
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // Kept static, so each image outlives the test and keeps one address across the SetCursor
    // calls below.
    static const TCursorImage custom = [] {
        TCursorImage image = CustomCursor();
        image.Pixels[0] = TCursorImage::Black;
        image.HotSpot = {3, 4};
        return image;
    }();
    FBackend->SetCursor(&custom);
    // The comparisons of SDL cursors run only on a real display.
    if (FRealDisplay) {
        SDL_Cursor* shown = SDL_GetCursor();
        EXPECT_NE(shown, SDL_GetDefaultCursor());
        FBackend->SetCursor(SystemCursor(TCursorImage::Arrow));
        EXPECT_NE(SDL_GetCursor(), shown);
        FBackend->SetCursor(&custom);
        EXPECT_EQ(SDL_GetCursor(), shown);  // made once, then reused
    }

    // Null hides the pointer instead of choosing a picture.
    FBackend->SetCursor(nullptr);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

    static const TCursorImage broken = [] {
        TCursorImage image = CustomCursor();
        image.HotSpot = {40, 0};
        return image;
    }();
    // A hot spot outside the picture is refused here just as SdlCursorBits refuses it.
    EXPECT_THROW(FBackend->SetCursor(&broken), Exception);
}

}  // namespace
