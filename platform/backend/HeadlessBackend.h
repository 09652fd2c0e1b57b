#pragma once

#include "platform/core/Backend.h"
#include "platform/core/Cursor.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

// A display that exists only in memory: windows are painted into their
// surfaces as usual, input comes from a queue that tests fill, and waiting
// moves the program's clock instead of sleeping when the clock is manual.
class THeadlessBackend : public TBackend {
public:
    explicit THeadlessBackend(TSize screen = {1280, 1024});

    TSize ScreenSize() const override { return FScreen; }
    void WindowCreated(TWindow* window) override;
    void WindowChanged(TWindow* window) override;
    void WindowDestroyed(TWindow* window) override;
    void Present(TWindow* window, const TRect& dirty) override;
    void SetCursor(const TCursorImage* cursor) override { FCursor = cursor; }
    void WaitEvents(int timeoutMs, const std::function<void(const TInputEvent&)>& deliver) override;
    void PollEvents(const std::function<void(const TInputEvent&)>& deliver) override;
    bool UserInputWaiting() override;

    // Input, in screen coordinates.
    void Post(const TInputEvent& event) { FQueue.push_back(event); }
    void MouseMove(TPoint screen);
    void MouseDown(TMouseButton button, TPoint screen);
    void MouseUp(TMouseButton button, TPoint screen);
    void KeyDown(std::uint16_t key);
    void KeyUp(std::uint16_t key);
    void Char(char32_t character);
    // Files dragged in from the desktop and let go at a screen point.
    void DropFiles(TPoint screen, std::vector<std::string> files);
    bool HasPendingInput() const { return !FQueue.empty(); }

    // Called when a loop would wait with no input queued and no timer
    // running; it may post input and returns whether it did. Without one
    // such a wait is an error, since nothing could ever end it.
    void SetIdleHandler(std::function<bool()> handler) { FIdle = std::move(handler); }

    // Called with every present, so a test can watch what a synchronous
    // sequence of frames (an animation) puts on the screen.
    void SetPresentHandler(std::function<void(TWindow* window, const TRect& dirty)> handler)
    {
        FPresentHandler = std::move(handler);
    }

    const TCursorImage* Cursor() const { return FCursor; }
    int PresentCount() const { return FPresentCount; }
    const std::vector<TWindow*>& Windows() const { return FWindows; }

private:
    TSize FScreen;
    std::deque<TInputEvent> FQueue;
    std::function<bool()> FIdle;
    std::function<void(TWindow*, const TRect&)> FPresentHandler;
    const TCursorImage* FCursor = nullptr;
    int FPresentCount = 0;
    std::vector<TWindow*> FWindows;
};
