#pragma once

#include "platform/core/Window.h"

#include <deque>
#include <unordered_set>

// The bookkeeping behind the window functions: which windows are alive,
// the top-level windows in z-order and the posted messages. Painting,
// input and timers keep their own state and are told when a window goes.
class TWindowManager {
public:
    static TWindowManager& Instance();

    bool IsLive(HWND window) const { return FLive.count(window) != 0; }
    const std::vector<HWND>& TopLevels() const { return FTopLevels; }

    void Register(HWND window);
    void Unregister(HWND window);
    // Moves a window among its siblings: to the top (HWND_TOP), the bottom
    // (HWND_BOTTOM) or just below `insertAfter`.
    void Restack(HWND window, HWND insertAfter);
    void Reparent(HWND window, HWND parent);

    void Post(HWND window, const TMessage& message);
    bool DispatchPosted();

private:
    struct PostedMessage {
        HWND Window;
        TMessage Message;
    };

    std::unordered_set<HWND> FLive;
    std::vector<HWND> FTopLevels;
    std::deque<PostedMessage> FPosted;
};
