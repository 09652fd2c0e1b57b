#pragma once

#include "platform/app/Application.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Clock.h"
#include "platform/core/Input.h"
#include "platform/core/Painting.h"
#include "platform/core/Window.h"

#include <memory>

// A headless application on a manual clock, so no timer fires while a
// benchmark measures; the clock, the input state and the display are put
// back when the session ends. The scene calls Initialize itself, after
// whatever must come first.
class TBenchSession {
public:
    TBenchSession()
    {
        auto clock = std::make_unique<TManualClock>();
        clock->SetNow(1'000'000);
        FPreviousClock = SetClock(std::move(clock));
        WindowInput::Reset();
        SetBackend(&FDisplay);
        FApplication = std::make_unique<TApplication>();
    }
    ~TBenchSession()
    {
        FApplication.reset();
        SetBackend(nullptr);
        WindowInput::Reset();
        SetClock(std::move(FPreviousClock));
    }
    TBenchSession(const TBenchSession&) = delete;
    TBenchSession& operator=(const TBenchSession&) = delete;

    TApplication& Application() { return *FApplication; }
    THeadlessBackend& Display() { return FDisplay; }

private:
    THeadlessBackend FDisplay;
    std::unique_ptr<TClock> FPreviousClock;
    std::unique_ptr<TApplication> FApplication;
};

// Marks a window and all its children for painting, as a full render does.
inline void InvalidateTree(HWND window)
{
    InvalidateRect(window, nullptr, true);
    for (HWND child : window->Children()) InvalidateTree(child);
}
