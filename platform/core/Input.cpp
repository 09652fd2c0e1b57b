/*
 * Keeps the whole input state of the program in one shared InputState: capture, focus, active
 * window, pointer position, held keys, the last press of each button, and the hook lists.
 * WindowInput::Deliver hands each backend event to a handler, which updates that state, runs
 * hooks, picks a target and sends window messages synchronously. A message handler may destroy
 * windows or change the state, so handlers check IsWindow again after sends. WindowDestroyed,
 * WindowHidden and WindowDisabled clear whatever refers to a window's subtree, and Reset starts
 * over.
 */
#include "platform/core/Input.h"

#include "platform/core/Clock.h"
#include "platform/core/Cursor.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/core/Painting.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

// Valid false means no first click is waiting to be paired.
struct PressRecord {
    std::uint64_t Time = 0;
    TPoint Position;
    HWND Window = nullptr;
    bool Valid = false;
};

// KeyDown is indexed by virtual key from 0 to 255, and LastPress by TMouseButton.
struct InputState {
    HWND Capture = nullptr;
    bool CaptureOutlivesHiding = false;  // the capture is a drag's (SetDragCapture)
    HWND Focus = nullptr;
    HWND Active = nullptr;
    HWND MouseWindow = nullptr;
    bool AppActive = true;
    TPoint Cursor;
    std::array<bool, 256> KeyDown{};
    std::array<PressRecord, 3> LastPress{};
    std::vector<std::pair<HHOOK, TMouseHookProc>> MouseHooks;
    std::vector<std::pair<HHOOK, TKeyboardHookProc>> KeyboardHooks;
    // One counter serves both hook lists and starts at 1, so every handle is unique and non-zero.
    HHOOK NextHook = 1;
};

InputState& State()
{
    static InputState state;
    return state;
}

// A null window is never in a tree; the root itself counts as in it.
bool InTree(HWND root, HWND window)
{
    return window && (window == root || IsChild(root, window));
}

// Built from KeyDown; for example, left button and Shift held give MK_LBUTTON | MK_SHIFT = 0x5.
unsigned MouseKeys()
{
    const auto& keys = State().KeyDown;
    unsigned flags = 0;
    if (keys[VK_LBUTTON]) flags |= MK_LBUTTON;
    if (keys[VK_RBUTTON]) flags |= MK_RBUTTON;
    if (keys[VK_MBUTTON]) flags |= MK_MBUTTON;
    if (keys[VK_SHIFT]) flags |= MK_SHIFT;
    if (keys[VK_CONTROL]) flags |= MK_CONTROL;
    return flags;
}

int HitTest(HWND window, TPoint screen)
{
    return static_cast<int>(SendMessage(window, WM_NCHITTEST, 0, PointToLParam(screen)));
}

// The message for a button event, in client or frame form.
std::uint32_t ButtonMessage(TMouseButton button, bool down, bool doubleClick, bool client)
{
    // Each table is indexed by TMouseButton: left, right, middle.
    static constexpr std::uint32_t clientDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static constexpr std::uint32_t clientUp[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    static constexpr std::uint32_t clientDouble[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
    static constexpr std::uint32_t frameDown[] = {WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN, WM_NCMBUTTONDOWN};
    static constexpr std::uint32_t frameUp[] = {WM_NCLBUTTONUP, WM_NCRBUTTONUP, WM_NCMBUTTONUP};
    static constexpr std::uint32_t frameDouble[] = {WM_NCLBUTTONDBLCLK, WM_NCRBUTTONDBLCLK, WM_NCMBUTTONDOWN};
    // A release ignores doubleClick.
    if (!down) return client ? clientUp[button] : frameUp[button];
    if (doubleClick) return client ? clientDouble[button] : frameDouble[button];
    return client ? clientDown[button] : frameDown[button];
}

std::uint16_t ButtonKey(TMouseButton button)
{
    static constexpr std::uint16_t keys[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    return keys[button];
}

// Sends a mouse message to `target` in client or frame form.
void SendMouse(HWND target, std::uint32_t clientMessage, std::uint32_t frameMessage, int hit, TPoint screen,
               std::intptr_t extra = 0)
{
    // A window holding the capture gets client coordinates even outside its client area, which can
    // be negative. extra is ORed into WParam beside the key flags.
    if (hit == HTCLIENT || GetCapture() == target) {
        const TPoint client = ScreenToClient(target, screen);
        SendMessage(target, clientMessage, static_cast<std::intptr_t>(MouseKeys()) | extra, PointToLParam(client));
    } else {
        SendMessage(target, frameMessage, hit, PointToLParam(screen));
    }
}

// The capture wins over position.
HWND MouseTarget(TPoint screen)
{
    return GetCapture() ? GetCapture() : WindowFromPoint(screen);
}

void TrackMouseWindow(HWND window)
{
    State().MouseWindow = window;
}

void MouseMoved(TPoint screen)
{
    State().Cursor = screen;
    const HWND target = MouseTarget(screen);
    TrackMouseWindow(target);
    if (!target) return;
    const int hit = HitTest(target, screen);
    // WM_SETCURSOR goes only when no window holds the capture; its handler may destroy the target,
    // hence the check before the move message.
    if (!GetCapture()) SendMessage(target, WM_SETCURSOR, reinterpret_cast<std::intptr_t>(target), MAKELPARAM(hit, WM_MOUSEMOVE));
    if (IsWindow(target)) SendMouse(target, WM_MOUSEMOVE, WM_NCMOUSEMOVE, hit, screen);
}

// For example, a press at (10,10) at time 1000 and one at (13,12) at 1400 on the same window pair:
// 400 <= 500, and 3 and 2 are both <= 4. The next press then starts a new pair.
bool IsDoubleClick(TMouseButton button, HWND target, TPoint screen)
{
    PressRecord& last = State().LastPress[button];
    const std::uint64_t now = Clock().Now();
    const bool isDouble = last.Valid && last.Window == target && now - last.Time <= DoubleClickTime &&
                          std::abs(screen.X - last.Position.X) <= DoubleClickDistance &&
                          std::abs(screen.Y - last.Position.Y) <= DoubleClickDistance;
    // A double click completes the pair; the next press starts anew.
    last = isDouble ? PressRecord{} : PressRecord{now, screen, target, true};
    return isDouble;
}

void ButtonDown(TMouseButton button, TPoint screen)
{
    State().Cursor = screen;
    State().KeyDown[ButtonKey(button)] = true;
    const HWND target = MouseTarget(screen);
    if (!target) return;
    const int hit = HitTest(target, screen);
    const bool client = hit == HTCLIENT || GetCapture() == target;
    // IsDoubleClick runs first, so the press record is updated even when the class lacks
    // CS_DBLCLKS.
    const bool pairs = IsDoubleClick(button, target, screen) && (target->ClassStyle() & CS_DBLCLKS);
    const std::uint32_t message = ButtonMessage(button, true, pairs, client);

    // Middle presses skip the hooks; the newest hook runs first, and any hook may destroy the
    // target.
    if (button != mbMiddle) {
        // Hooks see a copy of the list: a hook may unhook itself.
        const auto hooks = State().MouseHooks;
        for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) it->second(message, target, screen);
        if (!IsWindow(target)) return;
    }
    HWND top = target->TopLevel();
    // The top-level window is activated unless it is marked WS_EX_NOACTIVATE.
    if (top != GetActiveWindow() && !(top->ExStyle() & WS_EX_NOACTIVATE)) SetActiveWindow(top);
    // Activating may run a modal loop (a focus change that asks the user
    // something), which can take the release of this very press: a press
    // already let go is not delivered, or its window would keep the capture.
    if (!IsWindow(target) || !State().KeyDown[ButtonKey(button)]) return;
    if (!GetCapture())
        SendMessage(target, WM_SETCURSOR, reinterpret_cast<std::intptr_t>(target), MAKELPARAM(hit, message));
    if (!IsWindow(target)) return;
    if (client) {
        SendMessage(target, message, static_cast<std::intptr_t>(MouseKeys()), PointToLParam(ScreenToClient(target, screen)));
    } else {
        SendMessage(target, message, hit, PointToLParam(screen));
    }
}

// The button is marked up before the message, so the message's key flags no longer include it.
// ButtonDown also reads this flag to notice a release taken during activation.
void ButtonUp(TMouseButton button, TPoint screen)
{
    State().Cursor = screen;
    State().KeyDown[ButtonKey(button)] = false;
    const HWND target = MouseTarget(screen);
    if (!target) return;
    const int hit = HitTest(target, screen);
    SendMouse(target, ButtonMessage(button, false, false, true), ButtonMessage(button, false, false, false), hit, screen);
}

// The focused window gets the wheel before the window under the pointer. WParam packs the key
// flags low and the delta high (-120 becomes 0xFF88), and LParam stays in screen coordinates.
void Wheel(int delta, TPoint screen)
{
    State().Cursor = screen;
    HWND target = GetFocus() ? GetFocus() : WindowFromPoint(screen);
    if (!target) return;
    SendMessage(target, WM_MOUSEWHEEL, MAKELPARAM(static_cast<int>(MouseKeys()), delta), PointToLParam(screen));
}

// Codes of 256 and above are not recorded, but they still reach the hooks and the target. Hooks
// run newest first, and the first one that returns true consumes the key.
void Key(std::uint16_t key, bool down)
{
    if (key < State().KeyDown.size()) State().KeyDown[key] = down;
    const auto hooks = State().KeyboardHooks;
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
        if (it->second(key, down)) return;
    const HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
    if (!target) return;
    // With Alt held, or for F10, the system key messages are used.
    const bool alt = State().KeyDown[VK_MENU] || key == VK_F10;
    const std::uint32_t message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    SendMessage(target, message, key, 0);
}

// Goes to the same target as keys, without hooks; WM_SYSCHAR is used while Alt is held.
void Char(char32_t character)
{
    const HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
    if (target) SendMessage(target, State().KeyDown[VK_MENU] ? WM_SYSCHAR : WM_CHAR, static_cast<std::intptr_t>(character));
}

// The deepest window under the point is asked first, then its parents, until
// one takes the files: a list's page or a child of the list hands the drop
// to the list.
void DropFiles(TPoint screen, const std::vector<std::string>& files)
{
    State().Cursor = screen;
    for (HWND window = WindowFromPoint(screen); window; window = GetParent(window)) {
        TDropFiles drop{ScreenToClient(window, screen), files};
        if (SendMessage(window, WM_DROPFILES, 0, reinterpret_cast<std::intptr_t>(&drop)) != 0) return;
        // A window destroyed by the drop cannot be asked for its parent, so the search ends there.
        if (!IsWindow(window)) return;
    }
}

// A repeated state is ignored. On deactivation, the capture is released and every key is marked
// up, so nothing stays held while input goes elsewhere.
void AppActivation(bool active)
{
    if (State().AppActive == active) return;
    State().AppActive = active;
    if (!active) {
        ReleaseCapture();
        State().KeyDown.fill(false);
    }
    const std::vector<HWND> tops = TopLevelWindows();
    for (HWND top : tops) SendMessage(top, WM_ACTIVATEAPP, active ? 1 : 0);
}

// A drag capture survives hiding. Focus is cleared before WM_KILLFOCUS, which names no successor.
// Pending presses in the tree are dropped, so a later click cannot pair with them.
void ForgetTree(HWND root, bool hidden = false)
{
    auto& state = State();
    if (InTree(root, state.Capture) && !(hidden && state.CaptureOutlivesHiding)) ReleaseCapture();
    if (InTree(root, state.Focus)) {
        const HWND old = state.Focus;
        state.Focus = nullptr;
        SendMessage(old, WM_KILLFOCUS, 0);
    }
    if (InTree(root, state.MouseWindow)) state.MouseWindow = nullptr;
    for (auto& press : state.LastPress)
        if (InTree(root, press.Window)) press = {};
}

}  // namespace

// An invalid window counts as null and so releases the capture. Asking again for the same window
// returns early and keeps the drag flag.
HWND SetCapture(HWND window)
{
    auto& state = State();
    const HWND old = state.Capture;
    if (old == window) return old;
    state.Capture = IsWindow(window) ? window : nullptr;
    state.CaptureOutlivesHiding = false;
    if (old) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<std::intptr_t>(state.Capture));
    return old;
}

HWND SetDragCapture(HWND window)
{
    const HWND old = SetCapture(window);
    // The flag is set only when a non-null window really got the capture.
    State().CaptureOutlivesHiding = GetCapture() == window && window;
    return old;
}

// Always returns true, even when nothing held the capture.
bool ReleaseCapture()
{
    auto& state = State();
    const HWND old = state.Capture;
    if (!old) return true;
    state.Capture = nullptr;
    state.CaptureOutlivesHiding = false;
    SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return true;
}

HWND GetCapture()
{
    return State().Capture;
}

// A non-null window that no longer exists is ignored. Activating the window's top level may send
// messages whose handlers move the focus. WM_SETFOCUS is sent only if the focus is still this
// window after the old one's WM_KILLFOCUS.
HWND SetFocus(HWND window)
{
    auto& state = State();
    const HWND old = state.Focus;
    if (window && !IsWindow(window)) return old;
    if (old == window) return old;
    if (window) {
        HWND top = window->TopLevel();
        if (top != state.Active) SetActiveWindow(top);
    }
    state.Focus = window;
    if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<std::intptr_t>(window));
    if (window && state.Focus == window && IsWindow(window))
        SendMessage(window, WM_SETFOCUS, reinterpret_cast<std::intptr_t>(old));
    return old;
}

HWND GetFocus()
{
    return State().Focus;
}

HWND GetActiveWindow()
{
    return State().Active;
}

// WParam is 0 for the window losing activation and 1 for the one gaining it; LParam names the
// other window. Focus is not touched.
HWND SetActiveWindow(HWND window)
{
    auto& state = State();
    const HWND old = state.Active;
    if (old == window || (window && !IsWindow(window))) return old;
    state.Active = window;
    if (old && IsWindow(old)) SendMessage(old, WM_ACTIVATE, 0, reinterpret_cast<std::intptr_t>(window));
    if (window) SendMessage(window, WM_ACTIVATE, 1, reinterpret_cast<std::intptr_t>(old));
    return old;
}

bool ApplicationActive()
{
    return State().AppActive;
}

TPoint GetCursorPos()
{
    return State().Cursor;
}

void SetCursorPos(TPoint screen)
{
    State().Cursor = screen;
}

// Codes outside 0 to 255 read as up; a held key gives 0x8000, which is negative as int16.
std::int16_t GetAsyncKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey >= 256) return 0;
    return State().KeyDown[static_cast<std::size_t>(virtualKey)] ? static_cast<std::int16_t>(0x8000) : 0;
}

std::int16_t GetKeyState(int virtualKey)
{
    return GetAsyncKeyState(virtualKey);
}

TShiftState KeyboardShiftState()
{
    TShiftState shift;
    const auto& keys = State().KeyDown;
    if (keys[VK_SHIFT]) shift.Include(ssShift);
    if (keys[VK_CONTROL]) shift.Include(ssCtrl);
    if (keys[VK_MENU]) shift.Include(ssAlt);
    if (keys[VK_LBUTTON]) shift.Include(ssLeft);
    if (keys[VK_RBUTTON]) shift.Include(ssRight);
    if (keys[VK_MBUTTON]) shift.Include(ssMiddle);
    return shift;
}

HHOOK SetMouseHook(TMouseHookProc proc)
{
    const HHOOK hook = State().NextHook++;
    State().MouseHooks.emplace_back(hook, std::move(proc));
    return hook;
}

HHOOK SetKeyboardHook(TKeyboardHookProc proc)
{
    const HHOOK hook = State().NextHook++;
    State().KeyboardHooks.emplace_back(hook, std::move(proc));
    return hook;
}

// Both lists are searched, since handles are unique across them. The result is true if anything
// was removed; callers run hooks from copies, so a hook may unhook itself.
bool UnhookWindowsHookEx(HHOOK hook)
{
    auto& state = State();
    const auto matches = [&](const auto& entry) { return entry.first == hook; };
    const std::size_t before = state.MouseHooks.size() + state.KeyboardHooks.size();
    state.MouseHooks.erase(std::remove_if(state.MouseHooks.begin(), state.MouseHooks.end(), matches), state.MouseHooks.end());
    state.KeyboardHooks.erase(std::remove_if(state.KeyboardHooks.begin(), state.KeyboardHooks.end(), matches),
                              state.KeyboardHooks.end());
    return state.MouseHooks.size() + state.KeyboardHooks.size() != before;
}

namespace WindowInput {

void Deliver(const TInputEvent& event)
{
    switch (event.Type) {
    case TInputEvent::MouseMove: MouseMoved(event.Position); break;
    case TInputEvent::MouseDown: ButtonDown(event.Button, event.Position); break;
    case TInputEvent::MouseUp: ButtonUp(event.Button, event.Position); break;
    case TInputEvent::MouseWheel: Wheel(event.WheelDelta, event.Position); break;
    case TInputEvent::KeyDown: Key(event.Key, true); break;
    case TInputEvent::KeyUp: Key(event.Key, false); break;
    case TInputEvent::Char: Char(event.Character); break;
    case TInputEvent::AppActivate: AppActivation(true); break;
    case TInputEvent::AppDeactivate: AppActivation(false); break;
    case TInputEvent::Close: SendMessage(event.Window, WM_CLOSE); break;
    // event.Size is a client size, and the frame is added back. For example, bounds 220 wide with
    // client 200 give extraW 20, and a request of 150 with a minimum of 180 sets the width to 200.
    case TInputEvent::Resize:
        if (IsWindow(event.Window)) {
            // A display may not know the window's minimum, or allow less.
            const TSize minimum = MinimumClientSize(event.Window);
            // The call above may destroy the window.
            if (!IsWindow(event.Window)) break;
            const int extraW = event.Window->Bounds().Width() - event.Window->ClientSize().cx;
            const int extraH = event.Window->Bounds().Height() - event.Window->ClientSize().cy;
            SetWindowPos(event.Window, HWND_TOP, 0, 0, std::max(event.Size.cx, minimum.cx) + extraW,
                         std::max(event.Size.cy, minimum.cy) + extraH, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        break;
    case TInputEvent::Move:
        if (IsWindow(event.Window)) {
            // The display moved the window; only the record follows.
            const TPoint inset = event.Window->ClientArea().TopLeft();
            // The event gives the client area's screen origin; subtracting the inset gives the
            // window's own position.
            SetWindowPos(event.Window, HWND_TOP, event.Position.X - inset.X, event.Position.Y - inset.Y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        break;
    case TInputEvent::Expose:
        if (IsWindow(event.Window)) WindowPainting::PresentAgain(event.Window);
        break;
    case TInputEvent::DropFiles: DropFiles(event.Position, event.Files); break;
    // Quit sends no message here.
    case TInputEvent::Quit: break;
    }
}

// The active window is cleared only on destruction, not when a window is hidden or disabled.
void WindowDestroyed(HWND window)
{
    ForgetTree(window);
    if (State().Active == window) State().Active = nullptr;
}

void WindowHidden(HWND window)
{
    ForgetTree(window, true);
}

void WindowDisabled(HWND window)
{
    ForgetTree(window);
}

HWND MouseWindow()
{
    return State().MouseWindow;
}

void Reset()
{
    // Replaces everything, including the hooks, and sets NextHook back to 1.
    State() = InputState{};
}

}  // namespace WindowInput
