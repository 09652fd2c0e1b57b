#pragma once

#include "platform/core/Backend.h"
#include "platform/core/Window.h"

#include <cstdint>
#include <functional>

// Mouse, keyboard, capture, focus and activation.
//
// Input arrives from the backend as TInputEvent and is turned into window
// messages: a mouse event goes to the window that holds the capture, else
// to the deepest visible and enabled window under the pointer; key events go
// to the focused window; files dropped from the desktop go to the window
// under the point that takes them (WM_DROPFILES). Before that, mouse hooks
// see every left and right button press and keyboard hooks see every key,
// and may consume it.

// The window holding the capture gets every mouse event; hiding, disabling
// or destroying it (or a window around it) ends the capture.
HWND SetCapture(HWND window);
// Takes the mouse for a drag that `window` runs itself: a capture that stays
// when the window is hidden, since the drag may open another page in place
// of the one it started on and go on over it. It ends like any other
// capture otherwise.
HWND SetDragCapture(HWND window);
// Ends the capture; the window that had it gets WM_CAPTURECHANGED.
bool ReleaseCapture();
HWND GetCapture();

// Moves the keyboard focus (WM_KILLFOCUS, then WM_SETFOCUS) and returns the
// window that had it.
HWND SetFocus(HWND window);
HWND GetFocus();
// The top-level window that has the keyboard, and whether the program is
// the one the user works with.
HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
bool ApplicationActive();

TPoint GetCursorPos();
void SetCursorPos(TPoint screen);
// Bit 15 is set while the key (or mouse button) is down.
std::int16_t GetAsyncKeyState(int virtualKey);
std::int16_t GetKeyState(int virtualKey);
TShiftState KeyboardShiftState();

// Hooks; the newest sees input first.
enum : int { WH_KEYBOARD = 2, WH_MOUSE = 7 };
using HHOOK = unsigned;
// Sees a button press message (WM_LBUTTONDOWN, WM_NCRBUTTONDOWN, ...) before
// its target, with the target and the screen position. It cannot stop it.
using TMouseHookProc = std::function<void(std::uint32_t message, HWND target, TPoint screen)>;
// Sees a key going down or up before the focused window; true consumes it.
using TKeyboardHookProc = std::function<bool(std::uint16_t key, bool down)>;
HHOOK SetMouseHook(TMouseHookProc proc);
HHOOK SetKeyboardHook(TKeyboardHookProc proc);
bool UnhookWindowsHookEx(HHOOK hook);

// How long and how far apart two clicks may be to make a double click.
constexpr unsigned DoubleClickTime = 500;
constexpr int DoubleClickDistance = 4;

namespace WindowInput {
// Turns one backend event into window messages.
void Deliver(const TInputEvent& event);
void WindowDestroyed(HWND window);
void WindowHidden(HWND window);
void WindowDisabled(HWND window);
// The window the pointer was last over, null when none.
HWND MouseWindow();
// Forgets keys held, clicks and hooks: a fresh start for a new program run.
void Reset();
}  // namespace WindowInput
