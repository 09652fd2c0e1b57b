#pragma once

#include "platform/base/Types.h"
#include "platform/core/Keys.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TWindow;
struct TCursorImage;

// Something that happened on the display: input, focus, a window closed or
// resized by the user. Positions are screen coordinates.
struct TInputEvent {
    enum Kind { MouseMove, MouseDown, MouseUp, MouseWheel, KeyDown, KeyUp, Char, AppActivate, AppDeactivate,
                Close, Resize, Move, Expose, Quit, DropFiles };
    Kind Type = MouseMove;
    TPoint Position;                // mouse events
    TMouseButton Button = mbLeft;   // MouseDown, MouseUp
    int WheelDelta = 0;             // MouseWheel: multiples of 120, positive away from the user
    std::uint16_t Key = 0;          // KeyDown, KeyUp: virtual key
    char32_t Character = 0;         // Char
    TWindow* Window = nullptr;      // Close, Resize, Expose, AppActivate: the top-level window concerned
    TSize Size;                     // Resize: the new client size
                                    // Move: Position is the new client origin on the screen
    std::vector<std::string> Files; // DropFiles: the paths, let go at Position
};

// The display the windows appear on: the headless one of the tests and
// screenshots, or a real one. It shows top-level windows, presents what was
// painted into their surfaces, shows cursors and delivers input.
class TBackend {
public:
    virtual ~TBackend() = default;

    virtual TSize ScreenSize() const = 0;
    // A top-level window was created, moved, resized, shown, hidden, retitled
    // or destroyed; the backend mirrors it.
    virtual void WindowCreated(TWindow* window) = 0;
    virtual void WindowChanged(TWindow* window) = 0;
    virtual void WindowDestroyed(TWindow* window) = 0;
    // Shows the surface of a top-level window where `dirty` (surface
    // coordinates) changed.
    virtual void Present(TWindow* window, const TRect& dirty) = 0;
    virtual void SetCursor(const TCursorImage* cursor) = 0;
    // Waits until input is available or `timeoutMs` has passed (-1: no
    // limit) and hands every pending event to `deliver`.
    virtual void WaitEvents(int timeoutMs, const std::function<void(const TInputEvent&)>& deliver) = 0;
    // Hands events that are already pending to `deliver` without waiting.
    virtual void PollEvents(const std::function<void(const TInputEvent&)>& deliver) = 0;
    // Whether the user has pressed a mouse button or a key, or turned the
    // wheel, and that input waits to be delivered. Releases and typed
    // characters do not count: they belong to a press already handled.
    virtual bool UserInputWaiting() = 0;
};

// The backend in use; windows can exist without one (nothing is shown).
TBackend* Backend();
void SetBackend(TBackend* backend);
