#pragma once

#include "platform/base/Object.h"
#include "platform/core/Input.h"
#include "platform/core/Messages.h"

#include <cstdint>
#include <vector>

class TControl;

// The pack's own message: sent by the mouse manager to the buttons it
// tracks when the user presses a mouse button anywhere in the program or
// switches to another program. It carries nothing else.
constexpr std::uint32_t WM_TRACKMOUSE = WM_USER + 1;

// The one observer that lets a button that is "down" (its drop-down open)
// go up when the user presses elsewhere: it sees every left or right press
// of the program (client and frame areas) before its target does, and the
// program's deactivation, and tells each registered button, the one
// registered last first. The buttons decide for themselves.
class TMouseManager : public TObject {
public:
    TMouseManager();
    ~TMouseManager() override;
    TMouseManager(const TMouseManager&) = delete;
    TMouseManager& operator=(const TMouseManager&) = delete;

    // A button registered twice is listed once.
    void RegisterButton(TControl* button);
    void UnregisterButton(TControl* button);
    int ButtonCount() const { return static_cast<int>(FButtons.size()); }
    TControl* Buttons(int index) const { return FButtons.at(static_cast<std::size_t>(index)); }

    // WM_TRACKMOUSE to every registered button, from the last to the
    // first, so a button may unregister itself on the way.
    void NotifyButtons();

private:
    std::vector<TControl*> FButtons;
    HHOOK FMouseHook = 0;
    int FAppHook = 0;
};

// The single instance, made on first use.
TMouseManager& MouseManager();
// Frees the single instance, if there is one (the next MouseManager makes a
// new one).
void FreeMouseManager();
// Whether the single instance exists; a button leaving needs none made.
bool MouseManagerExists();
