#include "pack/outpanel/MouseManager.h"

#include "platform/app/Application.h"
#include "platform/controls/Control.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<TMouseManager>& Instance()
{
    static std::unique_ptr<TMouseManager> instance;
    return instance;
}

bool IsPress(std::uint32_t message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_NCLBUTTONDOWN ||
           message == WM_NCRBUTTONDOWN;
}

}  // namespace

TMouseManager::TMouseManager()
{
    // The press goes on to its target once the buttons have decided.
    FMouseHook = SetMouseHook([this](std::uint32_t message, HWND, TPoint) {
        if (IsPress(message)) NotifyButtons();
    });
    if (Application)
        FAppHook = Application->HookMainWindow([this](TMessage& message) {
            if (message.Msg == WM_ACTIVATEAPP && (message.WParam & 0xFF) == 0) NotifyButtons();
            return false;
        });
}

TMouseManager::~TMouseManager()
{
    if (FAppHook && Application) Application->UnhookMainWindow(FAppHook);
    UnhookWindowsHookEx(FMouseHook);
}

void TMouseManager::RegisterButton(TControl* button)
{
    if (std::find(FButtons.begin(), FButtons.end(), button) == FButtons.end()) FButtons.push_back(button);
}

void TMouseManager::UnregisterButton(TControl* button)
{
    const auto found = std::find(FButtons.begin(), FButtons.end(), button);
    if (found != FButtons.end()) FButtons.erase(found);
}

void TMouseManager::NotifyButtons()
{
    for (int i = ButtonCount() - 1; i >= 0; --i) {
        // The one told may have taken itself off the list.
        if (i >= ButtonCount()) continue;
        TControl* button = FButtons[static_cast<std::size_t>(i)];
        const TDispatchGuard guard(button);
        TMessage message;
        message.Msg = WM_TRACKMOUSE;
        // A handler's error is reported like any other; the press still
        // reaches its target and the other buttons still hear of it.
        try {
            button->Dispatch(message);
        } catch (const std::exception& error) {
            if (Application)
                Application->HandleException(error);
            else
                throw;
        }
    }
}

TMouseManager& MouseManager()
{
    if (!Instance()) Instance() = std::make_unique<TMouseManager>();
    return *Instance();
}

void FreeMouseManager()
{
    Instance().reset();
}

bool MouseManagerExists()
{
    return Instance() != nullptr;
}
