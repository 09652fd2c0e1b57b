/*
 * Stands in for a display by keeping only a list of the windows it is told about, counting
 * presents and passing each one to a test's handler. Input comes from a queue filled by Post and
 * the helpers that build mouse, key, character and drop events. PollEvents hands out the queue as
 * it stood when called. WaitEvents first asks the idle handler for input when the queue is empty.
 * With still nothing queued, it sleeps for a non-negative timeout and throws for a negative one.
 * UserInputWaiting counts only mouse-down, key-down and wheel events.
 */
#include "platform/backend/HeadlessBackend.h"

#include "platform/base/Exception.h"
#include "platform/core/Clock.h"

#include <algorithm>

THeadlessBackend::THeadlessBackend(TSize screen) : FScreen(screen) {}

void THeadlessBackend::WindowCreated(TWindow* window)
{
    FWindows.push_back(window);
}

void THeadlessBackend::WindowChanged(TWindow*) {}

void THeadlessBackend::WindowDestroyed(TWindow* window)
{
    // Removes every entry for the window; an unknown window leaves the list unchanged.
    FWindows.erase(std::remove(FWindows.begin(), FWindows.end(), window), FWindows.end());
}

void THeadlessBackend::Present(TWindow* window, const TRect& dirty)
{
    ++FPresentCount;
    if (FPresentHandler) FPresentHandler(window, dirty);
}

void THeadlessBackend::PollEvents(const std::function<void(const TInputEvent&)>& deliver)
{
    // Events posted while delivering wait for the next call.
    std::deque<TInputEvent> batch;
    // The batch is a local copy, so if deliver throws, the events after it in the batch are
    // dropped rather than requeued.
    batch.swap(FQueue);
    for (const auto& event : batch) deliver(event);
}

bool THeadlessBackend::UserInputWaiting()
{
    return std::any_of(FQueue.begin(), FQueue.end(), [](const TInputEvent& event) {
        return event.Type == TInputEvent::MouseDown || event.Type == TInputEvent::KeyDown ||
               event.Type == TInputEvent::MouseWheel;
    });
}

void THeadlessBackend::WaitEvents(int timeoutMs, const std::function<void(const TInputEvent&)>& deliver)
{
    // The idle handler is asked only when the queue is empty. If it returns true without posting,
    // PollEvents then delivers nothing.
    const bool idleProducedInput = FQueue.empty() && FIdle && FIdle();
    if (FQueue.empty() && !idleProducedInput) {
        // A timeout of 50 sleeps 50 ms on the program's clock and delivers nothing.
        if (timeoutMs >= 0) {
            Clock().Sleep(static_cast<std::uint32_t>(timeoutMs));
            return;
        } else {
            throw Exception("The headless display has no input to wait for: a loop would wait forever");
        }
    }
    PollEvents(deliver);
}

void THeadlessBackend::MouseMove(TPoint screen)
{
    TInputEvent e;
    e.Type = TInputEvent::MouseMove;
    e.Position = screen;
    // Only queued here; nothing is delivered until the next PollEvents or WaitEvents.
    Post(e);
}

void THeadlessBackend::MouseDown(TMouseButton button, TPoint screen)
{
    TInputEvent e;
    e.Type = TInputEvent::MouseDown;
    e.Button = button;
    e.Position = screen;
    Post(e);
}

void THeadlessBackend::MouseUp(TMouseButton button, TPoint screen)
{
    TInputEvent e;
    e.Type = TInputEvent::MouseUp;
    e.Button = button;
    e.Position = screen;
    Post(e);
}

void THeadlessBackend::KeyDown(std::uint16_t key)
{
    TInputEvent e;
    e.Type = TInputEvent::KeyDown;
    e.Key = key;
    Post(e);
}

void THeadlessBackend::KeyUp(std::uint16_t key)
{
    TInputEvent e;
    e.Type = TInputEvent::KeyUp;
    e.Key = key;
    Post(e);
}

void THeadlessBackend::Char(char32_t character)
{
    TInputEvent e;
    e.Type = TInputEvent::Char;
    e.Character = character;
    Post(e);
}

void THeadlessBackend::DropFiles(TPoint screen, std::vector<std::string> files)
{
    TInputEvent e;
    e.Type = TInputEvent::DropFiles;
    e.Position = screen;
    e.Files = std::move(files);
    Post(e);
}
