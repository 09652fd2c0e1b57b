/*
 * Installs itself as the global Application and as the application services, then runs the
 * program's message loop. Run shows the main form and calls HandleMessage until Terminate is set.
 * Each HandleMessage first handles pending backend input, posted messages and due timers; only
 * when none was there does it paint and then wait, at most until the next timer is due. Mouse
 * input updates the control under the cursor, and moving onto a control that has a hint starts the
 * hint timers. Errors from input, messages, timers and painting go to HandleException, so the loop
 * goes on.
 */
#include "platform/app/Application.h"

#include "platform/app/ApplicationClasses.h"
#include "platform/app/HintWindow.h"
#include "platform/app/MessageBox.h"
#include "platform/app/Shell.h"
#include "platform/base/Exception.h"
#include "platform/controls/Screen.h"
#include "platform/core/Backend.h"
#include "platform/core/Clock.h"
#include "platform/core/Input.h"
#include "platform/core/Painting.h"
#include "platform/core/Timers.h"

#include <algorithm>

TApplication* Application = nullptr;

TApplication::TApplication() : TComponent(nullptr)
{
    // The application made last becomes the global one.
    Application = this;
    SetApplicationServices(this);
}

TApplication::~TApplication()
{
    Destroying();
    // The hint timer's callback captures this, so it is killed before any member is torn down.
    StopHintTimer();
    FHintWindow.reset();
    // Forms and other owned components go first, while the application's
    // services are still there for them.
    DestroyComponents();
    if (FHandle) DestroyWindow(FHandle);
    // The globals are cleared only while they still point here, so a newer application is left in
    // place.
    if (ApplicationServices() == this) SetApplicationServices(nullptr);
    if (Application == this) Application = nullptr;
}

void TApplication::Initialize()
{
    RegisterStandardClasses();
    Handle();
}

HWND TApplication::Handle()
{
    // Made on first use; AppWndProc handles each message the window receives.
    if (!FHandle)
        FHandle = CreateWindowEx(WS_EX_TOOLWINDOW, 0, FTitle, WS_POPUP, {}, nullptr,
                                 [this](TMessage& m) { AppWndProc(m); });
    return FHandle;
}

int TApplication::HookMainWindow(TWindowHook hook)
{
    // Ids start at 1 and only grow, so a removed id is never handed out again.
    const int id = FNextHook++;
    FWindowHooks.emplace_back(id, std::move(hook));
    return id;
}

void TApplication::UnhookMainWindow(int id)
{
    // Unhooking an id that is not there does nothing.
    FWindowHooks.erase(std::remove_if(FWindowHooks.begin(), FWindowHooks.end(),
                                      [&](const auto& entry) { return entry.first == id; }),
                       FWindowHooks.end());
}

void TApplication::AppWndProc(TMessage& message)
{
    // A hook may unhook itself (or another) while it runs.
    const auto hooks = FWindowHooks;
    // Hooks run in the order they were added; the first that returns true keeps the message from
    // later hooks and from the default handling below.
    for (const auto& [id, hook] : hooks)
        if (hook(message)) return;
    switch (message.Msg) {
    case WM_ACTIVATEAPP:
        if (message.WParam) {
            if (OnActivate) OnActivate(this);
        } else {
            // Leaving the application hides any hint that is showing or pending.
            CancelHint();
            if (OnDeactivate) OnDeactivate(this);
        }
        break;
    default:
        DefWindowProc(FHandle, message);
    }
}

void TApplication::Run()
{
    if (FMainForm) FMainForm->Show();
    while (!FTerminated) {
        HandleMessage();
        // The loop also ends when the main form is hidden; with no main form it runs until
        // Terminate.
        if (FMainForm && !FMainForm->Visible()) Terminate();
    }
}

void TApplication::Terminate()
{
    FTerminated = true;
}

void TApplication::FormClosed(TCustomForm* form)
{
    // Closing any other form leaves the program running.
    if (form == FMainForm) Terminate();
}

void TApplication::DeliverInput(const TInputEvent& event)
{
    if (event.Type == TInputEvent::Quit) {
        Terminate();
        return;
    }
    try {
        WindowInput::Deliver(event);
        // After each mouse event the control under the cursor is checked again, which sends the
        // leave and enter messages.
        if (event.Type == TInputEvent::MouseMove || event.Type == TInputEvent::MouseDown ||
            event.Type == TInputEvent::MouseUp)
            TrackMouseControl();
    } catch (const std::exception& error) {
        HandleException(error);
    }
}

bool TApplication::ProcessMessage()
{
    bool any = false;
    try {
        if (Backend()) {
            Backend()->PollEvents([&](const TInputEvent& event) {
                any = true;
                DeliverInput(event);
            });
        }
        // Written as call || any, so each source is polled even when something was already
        // handled.
        any = DispatchPostedMessages() || any;
        any = WindowTimers::FireDue() || any;
    } catch (const std::exception& error) {
        HandleException(error);
        // A failure counts as activity, so ProcessMessages makes another pass.
        any = true;
    }
    return any;
}

void TApplication::ProcessMessages()
{
    // Loops until a pass finds nothing, then idles once.
    while (ProcessMessage()) {
    }
    Idle();
}

void TApplication::Idle()
{
    // Kept apart from the painting: a failure reported in a message box
    // must not leave what is to be painted waiting for the next input.
    try {
        ReapChildProcesses();
    } catch (const std::exception& error) {
        HandleException(error);
    }
    try {
        if (PaintPending()) PaintWindows();
        PresentWindows();
    } catch (const std::exception& error) {
        HandleException(error);
    }
}

void TApplication::HandleMessage()
{
    if (ProcessMessage()) return;
    Idle();
    // -1 waits with no limit. A timer due 1500 after now gives 1500, one due 90000 after now is
    // capped at 60000, and one already due gives 0.
    int timeout = -1;
    if (const auto due = WindowTimers::NextDue()) {
        const std::uint64_t now = Clock().Now();
        timeout = *due > now ? static_cast<int>(std::min<std::uint64_t>(*due - now, 60 * 1000)) : 0;
    }
    if (Backend()) {
        Backend()->WaitEvents(timeout, [&](const TInputEvent& event) { DeliverInput(event); });
    } else if (timeout >= 0) {
        // Without a display only timers can bring anything new.
        Clock().Sleep(static_cast<std::uint32_t>(timeout));
    } else {
        // With no display and no timer nothing new can ever arrive, so the loop ends.
        Terminate();
    }
}

void TApplication::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == FMainForm) {
        // The program's window is gone, and with it the program.
        FMainForm = nullptr;
        Terminate();
    }
    // Checked separately, since the removed component may have filled more than one field.
    if (component == FMouseControl) FMouseControl = nullptr;
    if (component == FHintControl) {
        FHintControl = nullptr;
        CancelHint();
    }
}

void TApplication::StopWatching(TControl* control)
{
    // The control under the mouse is often the one whose hint is due: one
    // link serves both fields.
    if (control && control != FMouseControl && control != FHintControl) control->RemoveFreeNotification(this);
}

void TApplication::TrackMouseControl()
{
    TControl* control = FindDragTarget(GetCursorPos(), true);
    if (control == FMouseControl) return;
    TControl* old = FMouseControl;
    // Set before StopWatching, so the old control keeps its notification only if the hint still
    // holds it.
    FMouseControl = control;
    if (old) {
        StopWatching(old);
        old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<std::intptr_t>(old));
    }
    if (FMouseControl) {
        FMouseControl->FreeNotification(this);
        FMouseControl->Perform(CM_MOUSEENTER, 0, reinterpret_cast<std::intptr_t>(FMouseControl));
    }
}

void TApplication::SetShowHint(bool value)
{
    FShowHint = value;
    if (!value) CancelHint();
}

THintWindow* TApplication::HintWindow() const
{
    return FHintWindow && FHintWindow->Visible() ? FHintWindow.get() : nullptr;
}

void TApplication::StopHintTimer()
{
    if (FHintTimer) KillCallbackTimer(FHintTimer);
    FHintTimer = 0;
}

void TApplication::HintMouseMessage(TControl* control, const TMessage& message)
{
    // Only mouse moves start a hint, and moving within the same control leaves its running timer
    // alone.
    if (message.Msg != WM_MOUSEMOVE || !FShowHint) return;
    if (control == FHintControl) return;
    // Cancelled before the checks, so moving onto a control without a hint hides the current one.
    CancelHint();
    if (!control->ShowHint() || control->Hint().empty()) return;
    FHintControl = control;
    control->FreeNotification(this);
    FHintTimer = SetCallbackTimer(FHintPause, [this] { ShowHintNow(); });
}

void TApplication::ShowHintNow()
{
    StopHintTimer();
    if (!FHintControl || FHintControl->Hint().empty()) return;
    // If the cursor left the control before the pause ended, no hint is shown.
    if (FindDragTarget(GetCursorPos(), true) != FHintControl) {
        CancelHint();
        return;
    }
    if (!FHintWindow) FHintWindow = std::make_unique<THintWindow>(nullptr);
    const TPoint cursor = GetCursorPos();
    FHintWindow->ActivateHint({cursor.X, cursor.Y + 20}, FHintControl->Hint());
    // The same timer field serves the hide delay, so StopHintTimer and CancelHint stop whichever
    // is running.
    FHintTimer = SetCallbackTimer(FHintHidePause, [this] {
        StopHintTimer();
        if (FHintWindow) FHintWindow->ReleaseHint();
    });
}

void TApplication::CancelHint()
{
    StopHintTimer();
    TControl* old = FHintControl;
    // Cleared before StopWatching so the notification is dropped unless the mouse control still
    // needs it.
    FHintControl = nullptr;
    StopWatching(old);
    if (FHintWindow) FHintWindow->ReleaseHint();
}

void TApplication::HandleException(const std::exception& error)
{
    if (OnException) {
        OnException(this, error);
        return;
    }
    ShowException(error);
}

void TApplication::ShowException(const std::exception& error)
{
    std::string text = error.what();
    // "disk full" becomes "disk full."; empty text stays empty.
    if (!text.empty() && text.back() != '.') text += '.';
    // Falls back to "Error" while the application has no title.
    MessageBox(text, FTitle.empty() ? "Error" : FTitle, MB_OK | MB_ICONSTOP);
}
