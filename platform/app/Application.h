#pragma once

#include "platform/base/Component.h"
#include "platform/controls/Control.h"
#include "platform/controls/Form.h"
#include "platform/core/Backend.h"
#include "platform/core/Window.h"

#include <functional>
#include <memory>
#include <string>

class THintWindow;

using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& Error)>;
// Sees a message of the application's main window first; true stops it.
using TWindowHook = std::function<bool(TMessage& Message)>;

// The program: its message loop, its main form, the default handling of
// errors, hints, and the window that stands for the whole application.
class TApplication : public TComponent, public TApplicationServices {
public:
    TApplication();
    ~TApplication() override;

    void Initialize();
    // Creates a form owned by the application; the first one becomes the
    // main form. OnCreate runs once the form is built.
    template <typename TFormClass>
    void CreateForm(TFormClass*& reference)
    {
        auto* form = new TFormClass(this);
        reference = form;
        if (!FMainForm) FMainForm = form;
        form->DoCreate();
    }
    TCustomForm* MainForm() const { return FMainForm; }

    // Shows the main form and runs the message loop until Terminate.
    void Run();
    // Handles everything that is pending, without waiting.
    void ProcessMessages();
    // Handles what is pending, or waits for the next input or timer.
    void HandleMessage() override;
    void Terminate();
    bool Terminated() const override { return FTerminated; }

    // The window that stands for the application: it receives
    // WM_ACTIVATEAPP, and main-window hooks see its messages first.
    HWND Handle();
    int HookMainWindow(TWindowHook hook);
    void UnhookMainWindow(int id);

    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& value) { FTitle = value; }

    // Hints.
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool value);
    unsigned HintPause() const { return FHintPause; }
    void SetHintPause(unsigned value) { FHintPause = value; }
    unsigned HintHidePause() const { return FHintHidePause; }
    void SetHintHidePause(unsigned value) { FHintHidePause = value; }
    void CancelHint() override;
    // The hint window while a hint shows, else null.
    THintWindow* HintWindow() const;

    // Errors: OnException if assigned, else a message box; the program
    // goes on in either case.
    void HandleException(const std::exception& error) override;
    void ShowException(const std::exception& error);
    TExceptionEvent OnException;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;

    void HintMouseMessage(TControl* control, const TMessage& message) override;
    void FormClosed(TCustomForm* form) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    bool ProcessMessage();
    void Idle();
    void DeliverInput(const TInputEvent& event);
    void TrackMouseControl();
    // Drops the free notification of a control that no field holds any more.
    void StopWatching(TControl* control);
    void AppWndProc(TMessage& message);
    void ShowHintNow();
    void StopHintTimer();

    TCustomForm* FMainForm = nullptr;
    bool FTerminated = false;
    HWND FHandle = nullptr;
    std::vector<std::pair<int, TWindowHook>> FWindowHooks;
    int FNextHook = 1;
    std::string FTitle;
    TControl* FMouseControl = nullptr;
    TControl* FHintControl = nullptr;
    bool FShowHint = true;
    unsigned FHintPause = 500;
    unsigned FHintHidePause = 2500;
    unsigned FHintTimer = 0;
    std::unique_ptr<THintWindow> FHintWindow;
};

// The one application of the program; null before it was made.
extern TApplication* Application;
