#include "platform/backend/SdlBackend.h"

#include "platform/backend/SdlLibrary.h"
#include "platform/backend/X11Errors.h"
#include "platform/base/Exception.h"
#include "platform/base/Utf8.h"
#include "platform/core/Window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr int CursorSide = 32;

// SDL keeps one video state per process, so two backends would tear down
// each other's windows.
bool gBackendOpen = false;

Exception DisplayError(const std::string& what)
{
    return Exception(what + ": " + Sdl().GetError());
}

// Without a display SDL may quietly pick its off-screen driver, where a
// desktop program would run unseen; only a program that names that driver
// gets it.
bool FellBackOffScreen()
{
    const char* driver = Sdl().GetCurrentVideoDriver();
    const char* requested = Sdl().GetHint(SDL_HINT_VIDEODRIVER);
    return driver && std::strcmp(driver, "offscreen") == 0 && !(requested && std::strstr(requested, "offscreen"));
}

// A busy display server now and then refuses a connection, so a failed
// start is tried again a few times before the display counts as missing.
bool StartVideo()
{
    constexpr int attempts = 3;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (attempt > 0) Sdl().Delay(20);
        if (Sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) continue;
        if (!FellBackOffScreen()) return true;
        Sdl().QuitSubSystem(SDL_INIT_VIDEO);
        Sdl().SetError("the display could not be reached");
    }
    return false;
}

bool HasCaption(const TWindow& window)
{
    return (window.Style() & WS_CAPTION) == WS_CAPTION;
}

// Menus, drop-down lists and hints must leave the keyboard where it is.
bool Activates(const TWindow& window)
{
    return HasCaption(window) && !(window.ExStyle() & WS_EX_NOACTIVATE);
}

Uint32 NativeFlags(const TWindow& window)
{
    Uint32 flags = SDL_WINDOW_HIDDEN;  // shown once placed, so it never flashes at a default spot
    if (HasCaption(window)) {
        if (window.Style() & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
        if (window.ExStyle() & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    } else {
        flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR;
        flags |= (window.ExStyle() & WS_EX_TOOLWINDOW) ? SDL_WINDOW_TOOLTIP : SDL_WINDOW_POPUP_MENU;
    }
    return flags;
}

bool HasClientArea(const TWindow& window)
{
    const TSize size = window.ClientSize();
    return size.cx > 0 && size.cy > 0;
}

SDL_SystemCursor NativeShape(TCursorImage::TShape shape)
{
    switch (shape) {
    case TCursorImage::Arrow:
    case TCursorImage::UpArrow:
    case TCursorImage::Help: return SDL_SYSTEM_CURSOR_ARROW;
    case TCursorImage::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case TCursorImage::Wait: return SDL_SYSTEM_CURSOR_WAIT;
    case TCursorImage::AppStarting: return SDL_SYSTEM_CURSOR_WAITARROW;
    case TCursorImage::Cross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case TCursorImage::SizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case TCursorImage::SizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case TCursorImage::SizeWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case TCursorImage::SizeNS: return SDL_SYSTEM_CURSOR_SIZENS;
    case TCursorImage::SizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    case TCursorImage::No: return SDL_SYSTEM_CURSOR_NO;
    case TCursorImage::Hand: return SDL_SYSTEM_CURSOR_HAND;
    case TCursorImage::Custom: break;
    }
    throw Exception("A cursor of shape " + std::to_string(static_cast<int>(shape)) + " has no display shape");
}

std::optional<TMouseButton> MouseButton(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return mbLeft;
    case SDL_BUTTON_RIGHT: return mbRight;
    case SDL_BUTTON_MIDDLE: return mbMiddle;
    default: return std::nullopt;
    }
}

// The characters that keys produce without SDL reporting them as text:
// the editing keys and Ctrl with a letter.
char32_t CharacterOfKey(const SDL_Keysym& keysym)
{
    switch (keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return U'\r';
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_ESCAPE: return 27;
    default: break;
    }
    const bool controlOnly = (keysym.mod & KMOD_CTRL) && !(keysym.mod & KMOD_ALT);
    if (controlOnly && keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) return static_cast<char32_t>(keysym.sym - SDLK_a + 1);
    return 0;
}

TInputEvent InputEvent(TInputEvent::Kind kind)
{
    TInputEvent event;
    event.Type = kind;
    return event;
}

}  // namespace

std::uint16_t VirtualKeyFromSdl(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<std::uint16_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<std::uint16_t>(key);
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<std::uint16_t>(VK_F1 + (key - SDLK_F1));
    switch (key) {
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_APPLICATION:
    case SDLK_MENU: return VK_APPS;
    default: return 0;
    }
}

TSdlCursorBits SdlCursorBits(const TCursorImage& image)
{
    const TPoint hot = image.HotSpot;
    if (hot.X < 0 || hot.Y < 0 || hot.X >= CursorSide || hot.Y >= CursorSide)
        throw Exception("The cursor hot spot (" + std::to_string(hot.X) + ", " + std::to_string(hot.Y) +
                        ") lies outside the 32 x 32 picture");
    TSdlCursorBits bits;
    for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
        const std::size_t byte = i / 8;
        const auto bit = static_cast<std::uint8_t>(0x80u >> (i % 8));
        switch (image.Pixels[i]) {
        case TCursorImage::Transparent: break;
        case TCursorImage::Black:
            bits.Data[byte] |= bit;
            bits.Mask[byte] |= bit;
            break;
        case TCursorImage::White: bits.Mask[byte] |= bit; break;
        case TCursorImage::Inverted: bits.Data[byte] |= bit; break;
        default:
            throw Exception("Cursor pixel (" + std::to_string(i % CursorSide) + ", " + std::to_string(i / CursorSide) +
                            ") has the value " + std::to_string(image.Pixels[i]) + ", which is no pixel kind");
        }
    }
    return bits;
}

TSdlBackend::TSdlBackend()
{
    if (gBackendOpen) throw Exception("A display is already open in this program");
    // A desktop program, not a game: SDL_QUIT should only mean "quit" (not
    // "the last window closed", which the program may refuse), the screen
    // saver and compositor keep working, and the click that activates a
    // window also acts on it.
    Sdl().SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    Sdl().SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    Sdl().SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    Sdl().SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (!StartVideo()) throw DisplayError("Cannot open the display");
    // Our pictures are composed in memory and copied to the window: on X
    // the display's own window surface (shared memory) does that without
    // bringing up OpenGL, which would cost tens of milliseconds and
    // megabytes before the first frame. Other displays have no surface of
    // their own and keep the accelerated one. Read when the first window
    // surface is made, so set once the driver is known.
    if (const char* driver = Sdl().GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0) {
        Sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        TolerateVanishedX11Windows();
    }
    gBackendOpen = true;
    Sdl().StartTextInput();
    Sdl().EventState(SDL_DROPFILE, SDL_ENABLE);
    FPreviousClipboard = SetClipboardProvider(&FClipboard);
}

TSdlBackend::~TSdlBackend()
{
    for (auto& [window, native] : FWindows)
        if (native.Handle) {
            Sdl().DestroyWindow(native.Handle);
            window->SetNativeHandle(nullptr);
        }
    for (auto& entry : FCursors) Sdl().FreeCursor(entry.second);
    SetClipboardProvider(FPreviousClipboard);
    Sdl().StopTextInput();
    Sdl().Quit();
    gBackendOpen = false;
    if (Backend() == this) SetBackend(nullptr);
}

void TSdlBackend::TDesktopClipboard::SetText(const std::string& text)
{
    if (Sdl().SetClipboardText(text.c_str()) != 0) throw DisplayError("Cannot put the text on the clipboard");
}

std::string TSdlBackend::TDesktopClipboard::Text()
{
    // SDL answers an empty text both for an empty clipboard and for one
    // holding no text; either pastes nothing.
    char* text = Sdl().GetClipboardText();
    std::string result = text ? text : "";
    Sdl().free(text);
    return result;
}

bool TSdlBackend::DisplayNamed()
{
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

bool TSdlBackend::DisplayAvailable()
{
    if (!DisplayNamed()) return false;
    try {
        Sdl();
    } catch (const Exception&) {
        return false;
    }
    // Counted by SDL, so this leaves an open backend's display alone.
    if (!StartVideo()) return false;
    Sdl().QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

TSize TSdlBackend::ScreenSize() const
{
    SDL_Rect bounds;
    if (Sdl().GetDisplayBounds(0, &bounds) != 0) throw DisplayError("Cannot read the screen size");
    return {bounds.w, bounds.h};
}

void TSdlBackend::WindowCreated(TWindow* window)
{
    if (!window || FWindows.contains(window)) return;
    TNativeWindow& native = FWindows[window];
    // A window without a client area (a helper that only takes the mouse
    // capture) gets its native window once it has a size.
    if (HasClientArea(*window)) CreateNative(window, native);
}

void TSdlBackend::WindowChanged(TWindow* window)
{
    const auto found = FWindows.find(window);
    if (found == FWindows.end()) return;
    TNativeWindow& native = found->second;
    if (!HasClientArea(*window)) {
        if (native.Handle) DestroyNative(window, native);
    } else if (!native.Handle) {
        CreateNative(window, native);
    } else {
        SyncNative(window, native);
    }
}

void TSdlBackend::WindowDestroyed(TWindow* window)
{
    const auto found = FWindows.find(window);
    if (found == FWindows.end()) return;
    if (found->second.Handle) DestroyNative(window, found->second);
    FWindows.erase(found);
}

void TSdlBackend::CreateNative(TWindow* window, TNativeWindow& native)
{
    const TSize size = window->ClientSize();
    const TPoint origin = window->ClientOriginOnScreen();
    SDL_Window* handle =
        Sdl().CreateWindow(window->Text().c_str(), origin.X, origin.Y, size.cx, size.cy, NativeFlags(*window));
    if (!handle) throw DisplayError("Cannot open a window on the display");
    native = {handle, true, {}};
    FWindowsById[Sdl().GetWindowID(handle)] = window;
    window->SetNativeHandle(handle);
    SyncMinimumSize(window, native);
    if (window->Visible()) Show(window, native);
}

void TSdlBackend::DestroyNative(TWindow* window, TNativeWindow& native)
{
    FWindowsById.erase(Sdl().GetWindowID(native.Handle));
    if (native.Handle == FKeyboardHome) FKeyboardHome = nullptr;
    Sdl().DestroyWindow(native.Handle);
    if (!Activates(*window)) ReturnKeyboard();
    native = {};
    window->SetNativeHandle(nullptr);
}

// A popup may have been given the keyboard by the display (without a
// window manager nothing takes it back when the popup goes, and the keys
// would go nowhere): it returns to the window that had it last, unless the
// program has lost the keyboard to another one meanwhile.
void TSdlBackend::ReturnKeyboard()
{
    if (FActive && FKeyboardHome && (Sdl().GetWindowFlags(FKeyboardHome) & SDL_WINDOW_SHOWN))
        Sdl().SetWindowInputFocus(FKeyboardHome);
}

// Changes only what differs: WindowChanged also follows moves and resizes
// that came from the display, and setting those again would fight the user
// dragging the window.
void TSdlBackend::SyncNative(TWindow* window, TNativeWindow& native)
{
    SDL_Window* handle = native.Handle;
    if (window->Text() != Sdl().GetWindowTitle(handle)) Sdl().SetWindowTitle(handle, window->Text().c_str());
    SyncMinimumSize(window, native);

    if (window != FFollowing) {
        const TSize size = window->ClientSize();
        int width = 0, height = 0;
        Sdl().GetWindowSize(handle, &width, &height);
        if (width != size.cx || height != size.cy) {
            Sdl().SetWindowSize(handle, size.cx, size.cy);
            native.PresentAll = true;
        }

        const TPoint origin = window->ClientOriginOnScreen();
        int x = 0, y = 0;
        Sdl().GetWindowPosition(handle, &x, &y);
        if (x != origin.X || y != origin.Y) Sdl().SetWindowPosition(handle, origin.X, origin.Y);
    }

    // A minimised window is still shown as far as the program knows.
    const bool shown = Sdl().GetWindowFlags(handle) & (SDL_WINDOW_SHOWN | SDL_WINDOW_MINIMIZED);
    if (window->Visible() && !shown)
        Show(window, native);
    else if (!window->Visible() && shown) {
        Sdl().HideWindow(handle);
        if (!Activates(*window)) ReturnKeyboard();
    }
}

// The window manager then stops the user's resizing at the window's
// minimum, rather than the program pushing a smaller size back. Asked at
// every change of the window, so a minimum set while it shows arrives with
// its next change.
void TSdlBackend::SyncMinimumSize(TWindow* window, TNativeWindow& native)
{
    const TSize minimum = MinimumClientSize(window);
    if (minimum == native.MinimumSize) return;
    native.MinimumSize = minimum;
    // The display takes no zero; one pixel is no limit.
    Sdl().SetWindowMinimumSize(native.Handle, std::max(minimum.cx, 1), std::max(minimum.cy, 1));
}

void TSdlBackend::Show(TWindow* window, TNativeWindow& native)
{
    const bool activates = Activates(*window);
    SDL_Window* focused = Sdl().GetKeyboardFocus();
    Sdl().SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, activates ? "0" : "1");
    Sdl().ShowWindow(native.Handle);
    // Some displays give a newly mapped window the keyboard whatever it
    // asked for; a popup hands it straight back.
    if (!activates && focused && focused != native.Handle) Sdl().SetWindowInputFocus(focused);
    native.PresentAll = true;
}

void TSdlBackend::Present(TWindow* window, const TRect& dirty)
{
    const auto found = FWindows.find(window);
    if (found == FWindows.end() || !found->second.Handle || !window->Surface()) return;
    TNativeWindow& native = found->second;
    SDL_Surface* target = Sdl().GetWindowSurface(native.Handle);
    if (!target) throw DisplayError("Cannot draw into a window on the display");

    const TSurface& source = *window->Surface();
    const TRect client = window->ClientArea();
    TRect area = native.PresentAll ? client : Intersection(dirty, client);
    area = Intersection(area, source.BoundsRect());
    // The native surface follows the size the display chose, which can
    // differ from the client area until the display reports it.
    area = Intersection(area, Bounds(client.Left, client.Top, target->w, target->h));
    if (area.IsEmpty()) return;

    if (SDL_MUSTLOCK(target) && Sdl().LockSurface(target) != 0) throw DisplayError("Cannot draw into a window on the display");
    const TRect to = OffsetRect(area, -client.Left, -client.Top);
    auto* destination = static_cast<std::uint8_t*>(target->pixels) + static_cast<std::ptrdiff_t>(to.Top) * target->pitch +
                        static_cast<std::ptrdiff_t>(to.Left) * target->format->BytesPerPixel;
    const int converted = Sdl().ConvertPixels(area.Width(), area.Height(), SDL_PIXELFORMAT_XRGB8888,
                                            source.Row(area.Top) + area.Left,
                                            source.Width() * static_cast<int>(sizeof(TPixel)), target->format->format,
                                            destination, target->pitch);
    if (SDL_MUSTLOCK(target)) Sdl().UnlockSurface(target);
    if (converted != 0) throw DisplayError("Cannot convert the window picture for the display");

    const SDL_Rect rect{to.Left, to.Top, to.Width(), to.Height()};
    if (Sdl().UpdateWindowSurfaceRects(native.Handle, &rect, 1) != 0) throw DisplayError("Cannot show a window picture");
    native.PresentAll = false;
}

void TSdlBackend::SetCursor(const TCursorImage* cursor)
{
    if (!cursor) {
        Sdl().ShowCursor(SDL_DISABLE);
        return;
    }
    Sdl().SetCursor(NativeCursor(*cursor));
    Sdl().ShowCursor(SDL_ENABLE);
}

SDL_Cursor* TSdlBackend::NativeCursor(const TCursorImage& image)
{
    if (const auto found = FCursors.find(&image); found != FCursors.end()) return found->second;
    SDL_Cursor* cursor = nullptr;
    if (image.Shape == TCursorImage::Custom) {
        const TSdlCursorBits bits = SdlCursorBits(image);
        cursor = Sdl().CreateCursor(bits.Data.data(), bits.Mask.data(), CursorSide, CursorSide, image.HotSpot.X,
                                  image.HotSpot.Y);
    } else {
        cursor = Sdl().CreateSystemCursor(NativeShape(image.Shape));
    }
    // The pointer's look is not worth failing input handling for: a display
    // that cannot make this one shows its default pointer.
    if (!cursor) return Sdl().GetDefaultCursor();
    FCursors.emplace(&image, cursor);
    return cursor;
}

void TSdlBackend::WaitEvents(int timeoutMs, const TDeliver& deliver)
{
    // A pending deactivation must not wait for the next input to be noticed.
    if (FDeactivateAt) {
        const std::uint64_t now = Sdl().GetTicks64();
        const int untilDue = *FDeactivateAt > now ? static_cast<int>(*FDeactivateAt - now) : 0;
        timeoutMs = timeoutMs < 0 ? untilDue : std::min(timeoutMs, untilDue);
    }
    SDL_Event event;
    const int received = timeoutMs < 0 ? Sdl().WaitEvent(&event) : Sdl().WaitEventTimeout(&event, timeoutMs);
    if (received) Translate(event, deliver);
    PollEvents(deliver);
}

void TSdlBackend::PollEvents(const TDeliver& deliver)
{
    SDL_Event event;
    while (Sdl().PollEvent(&event)) Translate(event, deliver);
    DeliverDueDeactivation(deliver);
}

bool TSdlBackend::UserInputWaiting()
{
    // The display's queue is filled only when pumped; peeking leaves the
    // events where they are for the next poll.
    Sdl().PumpEvents();
    const auto waiting = [](Uint32 first, Uint32 last) {
        return Sdl().PeepEvents(nullptr, 0, SDL_PEEKEVENT, first, last) > 0;
    };
    return waiting(SDL_KEYDOWN, SDL_KEYDOWN) || waiting(SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONDOWN) ||
           waiting(SDL_MOUSEWHEEL, SDL_MOUSEWHEEL);
}

TWindow* TSdlBackend::WindowFromId(std::uint32_t windowId) const
{
    const auto found = FWindowsById.find(windowId);
    return found == FWindowsById.end() ? nullptr : found->second;
}

std::optional<TPoint> TSdlBackend::ScreenPosition(std::uint32_t windowId, int x, int y) const
{
    if (!WindowFromId(windowId)) return std::nullopt;
    SDL_Window* handle = Sdl().GetWindowFromID(windowId);
    if (!handle) return std::nullopt;
    int left = 0, top = 0;
    Sdl().GetWindowPosition(handle, &left, &top);
    return TPoint{left + x, top + y};
}

void TSdlBackend::Translate(const SDL_Event& event, const TDeliver& deliver)
{
    switch (event.type) {
    case SDL_MOUSEMOTION:
        if (const auto position = ScreenPosition(event.motion.windowID, event.motion.x, event.motion.y)) {
            TInputEvent input = InputEvent(TInputEvent::MouseMove);
            input.Position = *position;
            deliver(input);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const auto button = MouseButton(event.button.button);
        const auto position = ScreenPosition(event.button.windowID, event.button.x, event.button.y);
        if (button && position) {
            TInputEvent input =
                InputEvent(event.type == SDL_MOUSEBUTTONDOWN ? TInputEvent::MouseDown : TInputEvent::MouseUp);
            input.Button = *button;
            input.Position = *position;
            deliver(input);
        }
        break;
    }
    case SDL_MOUSEWHEEL:
        if (WindowFromId(event.wheel.windowID) && event.wheel.y != 0) {
            TInputEvent input = InputEvent(TInputEvent::MouseWheel);
            const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            input.WheelDelta = notches * 120;
            Sdl().GetGlobalMouseState(&input.Position.X, &input.Position.Y);
            deliver(input);
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: TranslateKey(event, deliver); break;
    case SDL_TEXTINPUT: TranslateText(event, deliver); break;
    case SDL_WINDOWEVENT: TranslateWindowEvent(event, deliver); break;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE: TranslateDrop(event, deliver); break;
    case SDL_QUIT: deliver(InputEvent(TInputEvent::Quit)); break;
    default: break;
    }
}

void TSdlBackend::TranslateKey(const SDL_Event& event, const TDeliver& deliver)
{
    const bool down = event.type == SDL_KEYDOWN;
    if (const std::uint16_t key = VirtualKeyFromSdl(event.key.keysym.sym)) {
        TInputEvent input = InputEvent(down ? TInputEvent::KeyDown : TInputEvent::KeyUp);
        input.Key = key;
        deliver(input);
    }
    if (!down) return;
    if (const char32_t character = CharacterOfKey(event.key.keysym)) {
        TInputEvent input = InputEvent(TInputEvent::Char);
        input.Character = character;
        deliver(input);
    }
}

void TSdlBackend::TranslateText(const SDL_Event& event, const TDeliver& deliver)
{
    const std::string_view text(event.text.text, strnlen(event.text.text, sizeof event.text.text));
    for (std::size_t pos = 0; pos < text.size();) {
        TInputEvent input = InputEvent(TInputEvent::Char);
        input.Character = NextCodePoint(text, pos);
        deliver(input);
    }
}

// A drop from the desktop comes as one event per file between a begin and a
// complete (libraries before 2.0.5 send the files alone). The files go on
// together; SDL tells no drop position, so the pointer's place is taken.
void TSdlBackend::TranslateDrop(const SDL_Event& event, const TDeliver& deliver)
{
    switch (event.type) {
    case SDL_DROPBEGIN: FDroppedFiles.emplace(); return;
    case SDL_DROPCOMPLETE:
        if (FDroppedFiles && !FDroppedFiles->empty()) DeliverDrop(std::move(*FDroppedFiles), deliver);
        FDroppedFiles.reset();
        return;
    default: break;
    }
    // The string of a file or text drop is ours to free, whatever comes of it.
    const std::unique_ptr<char, void (*)(void*)> owned(event.drop.file, Sdl().free);
    if (event.type != SDL_DROPFILE || !owned) return;
    if (FDroppedFiles)
        FDroppedFiles->emplace_back(owned.get());
    else
        DeliverDrop({owned.get()}, deliver);
}

void TSdlBackend::DeliverDrop(std::vector<std::string> files, const TDeliver& deliver)
{
    TInputEvent input = InputEvent(TInputEvent::DropFiles);
    Sdl().GetGlobalMouseState(&input.Position.X, &input.Position.Y);
    input.Files = std::move(files);
    deliver(input);
}

void TSdlBackend::TranslateWindowEvent(const SDL_Event& event, const TDeliver& deliver)
{
    TWindow* window = WindowFromId(event.window.windowID);
    if (!window) return;
    TNativeWindow& native = FWindows.at(window);
    TInputEvent input;
    input.Window = window;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE: input.Type = TInputEvent::Close; break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        native.PresentAll = true;
        FollowDisplay(window, native, deliver);
        return;
    case SDL_WINDOWEVENT_MOVED: FollowDisplay(window, native, deliver); return;
    // Each of these can come without the others when the display lost the
    // window's pixels (covered, unmapped, minimised and restored).
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
        native.PresentAll = true;
        input.Type = TInputEvent::Expose;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (Activates(*window)) FKeyboardHome = native.Handle;
        FActive = true;
        FDeactivateAt.reset();
        input.Type = TInputEvent::AppActivate;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // The keyboard often moves between two of our windows (a dialog
        // opens or closes); the program stays active unless none of them
        // gets it soon.
        if (!FDeactivateAt) FDeactivateAt = Sdl().GetTicks64() + FocusHandOverMs;
        return;
    default: return;
    }
    deliver(input);
}

// The window's place and size are taken from where it is now rather than
// from the event's figures: a later event may already be queued, and going
// back to an older place would start a tug of war with the display. A move
// and a resize come as separate events, so while the program follows one
// the other is not pushed back as if the program had changed it.
void TSdlBackend::FollowDisplay(TWindow* window, TNativeWindow& native, const TDeliver& deliver)
{
    TInputEvent resize = InputEvent(TInputEvent::Resize);
    resize.Window = window;
    Sdl().GetWindowSize(native.Handle, &resize.Size.cx, &resize.Size.cy);
    TInputEvent move = InputEvent(TInputEvent::Move);
    move.Window = window;
    Sdl().GetWindowPosition(native.Handle, &move.Position.X, &move.Position.Y);
    const bool resized = resize.Size != window->ClientSize();
    const bool moved = move.Position != window->ClientOriginOnScreen();
    {
        struct TFollowing {
            TWindow*& Slot;
            TWindow* Saved;
            ~TFollowing() { Slot = Saved; }
        } following{FFollowing, std::exchange(FFollowing, window)};
        if (resized) deliver(resize);
        if (moved && FWindows.contains(window)) deliver(move);
    }
    // The program may have answered with a place or size of its own, such
    // as a minimum size; that one goes back to the display.
    if (FWindows.contains(window)) WindowChanged(window);
}

void TSdlBackend::DeliverDueDeactivation(const TDeliver& deliver)
{
    if (!FDeactivateAt || Sdl().GetTicks64() < *FDeactivateAt) return;
    FDeactivateAt.reset();
    FActive = false;
    deliver(InputEvent(TInputEvent::AppDeactivate));
}
