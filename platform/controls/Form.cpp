#include "platform/controls/Form.h"

#include "platform/base/Exception.h"
#include "platform/controls/Screen.h"
#include "platform/core/Input.h"
#include "platform/core/Window.h"

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner)
{
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    SetVisible(false);
    SetBounds(0, 0, 320, 240);
    SetColor(clBtnFace);
    Font().SetColor(clWindowText);
    Screen().AddForm(this);
}

TCustomForm::~TCustomForm()
{
    Destroying();
    if (OnDestroy) OnDestroy(this);
    Screen().RemoveForm(this);
    DestroyHandle();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle value)
{
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    RecreateWnd();
}

void TCustomForm::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    params.WndParent = nullptr;
    params.Style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    params.ExStyle &= ~WS_EX_CONTROLPARENT;
    switch (FBorderStyle) {
    case bsNone: params.Style |= WS_POPUP; break;
    case bsSingle: params.Style |= WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX; break;
    case bsSizeable: params.Style |= WS_OVERLAPPEDWINDOW; break;
    case bsDialog: params.Style |= WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME; break;
    case bsToolWindow:
        params.Style |= WS_CAPTION | WS_SYSMENU;
        params.ExStyle |= WS_EX_TOOLWINDOW;
        break;
    case bsSizeToolWin:
        params.Style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
        params.ExStyle |= WS_EX_TOOLWINDOW;
        break;
    }
}

TRect TCustomForm::FrameInsets()
{
    TCreateParams params;
    CreateParams(params);
    return WindowFrameInsets(params.Style, params.ExStyle, true);
}

TRect TCustomForm::ClientRect()
{
    if (HandleAllocated()) return TWinControl::ClientRect();
    // Before the window exists the frame is known from the border style.
    const TRect insets = FrameInsets();
    return {0, 0, std::max(0, Width() - insets.Left - insets.Right), std::max(0, Height() - insets.Top - insets.Bottom)};
}

TPoint TCustomForm::ClientOrigin()
{
    if (HandleAllocated()) return TWinControl::ClientOrigin();
    const TRect insets = FrameInsets();
    return {Left() + insets.Left, Top() + insets.Top};
}

void TCustomForm::SetText(const std::string& value)
{
    TWinControl::SetText(value);
}

void TCustomForm::SetActiveControl(TWinControl* control)
{
    if (FActiveControl == control) return;
    if (control && (control == this || GetParentForm(control) != this)) return;
    FActiveControl = control;
    if (control) FreeNotification(control);
    if (control && FActive && control->CanFocus() && HandleAllocated()) control->SetFocus();
}

void TCustomForm::FocusControl(TWinControl* control)
{
    if (!control || !control->CanFocus()) return;
    const bool wasActive = FActive;
    FActiveControl = control;
    ::SetFocus(control->Handle());
    if (!wasActive && !FActive) SetFocusedControl(control);
}

void TCustomForm::SetFocusedControl(TWinControl* control)
{
    if (FFocusedControl == control) return;
    TWinControl* old = FFocusedControl;
    FFocusedControl = control;
    if (control && control != this) FActiveControl = control;
    // Leaving: every control from the old one up to the common parent
    // hears CM_EXIT; entering: from the common parent down, CM_ENTER.
    std::vector<TWinControl*> leaving, entering;
    for (TWinControl* c = old; c && c != this; c = c->Parent())
        if (!control || !c->ContainsControl(control)) leaving.push_back(c);
    for (TWinControl* c = control; c && c != this; c = c->Parent())
        if (!old || !c->ContainsControl(old)) entering.insert(entering.begin(), c);
    for (TWinControl* c : leaving) c->Perform(CM_EXIT);
    for (TWinControl* c : entering) c->Perform(CM_ENTER);
}

void TCustomForm::ControlHidden(TWinControl* control)
{
    if (FActiveControl && control->ContainsControl(FActiveControl)) {
        TWinControl* next = FindNextControl(FActiveControl, true, true, false);
        FActiveControl = nullptr;
        // A form that is not the active one (a modal window took over) only
        // remembers where its focus goes when it is active again.
        if (next && !control->ContainsControl(next))
            SetActiveControl(next);
        else if (HandleAllocated() && GetFocus() && (GetFocus() == control->Handle() || IsChild(control->Handle(), GetFocus())))
            ::SetFocus(Handle());
    }
}

void TCustomForm::ControlRemoved(TWinControl* control)
{
    if (FActiveControl && control->ContainsControl(FActiveControl)) FActiveControl = nullptr;
    if (FFocusedControl && control->ContainsControl(FFocusedControl)) FFocusedControl = nullptr;
}

void TCustomForm::Close()
{
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    if (!canClose) return;
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    if (action == caNone) return;
    if (ApplicationServices()) ApplicationServices()->FormClosed(this);
    if (action == caFree)
        Release();
    else
        Hide();
}

void TCustomForm::Release()
{
    if (HandleAllocated())
        PostMessage(Handle(), CM_RELEASE);
    else
        Free();
}

int TCustomForm::ShowModal()
{
    if (Visible()) throw Exception("Cannot make a visible window modal");
    // Whatever mode the active window was in (a drag, a held button) ends
    // before the modal window takes over, and every other form waits until
    // this one is done.
    const HWND previousActive = GetActiveWindow();
    const HWND previousFocus = GetFocus();
    if (previousActive) SendMessage(previousActive, WM_CANCELMODE);
    if (GetCapture()) SendMessage(GetCapture(), WM_CANCELMODE);
    std::vector<HWND> disabled;
    for (HWND top : TopLevelWindows())
        if (top->Visible() && top->Enabled()) disabled.push_back(top);
    for (HWND top : disabled) EnableWindow(top, false);
    FModalResult = mrNone;
    // A handler inside the loop may free the form (a button whose click
    // frees its dialog): the form then ends its loop and goes when this
    // call returns.
    const TDispatchGuard guard(this);
    Show();
    try {
        while (FModalResult == mrNone && Showing() && !IsBeingDestroyed() && ApplicationServices() &&
               !ApplicationServices()->Terminated())
            ApplicationServices()->HandleMessage();
    } catch (...) {
        for (HWND top : disabled) EnableWindow(top, true);
        Hide();
        throw;
    }
    for (HWND top : disabled) EnableWindow(top, true);
    Hide();
    // The window that was active before takes the keyboard back.
    if (IsWindow(previousActive)) SetActiveWindow(previousActive);
    // The focused window may have hidden or disabled itself meanwhile (an
    // in-place editor ends its edit when the modal window takes the focus);
    // the keyboard then goes to the active window rather than nowhere.
    if (IsWindow(previousFocus) && IsWindowVisible(previousFocus) && IsWindowEnabled(previousFocus))
        ::SetFocus(previousFocus);
    else if (auto* form = dynamic_cast<TCustomForm*>(FindControl(previousActive)); form && form->Showing())
        form->FocusFirstControl();
    if (FModalResult == mrNone) FModalResult = mrCancel;
    return FModalResult;
}

void TCustomForm::FocusFirstControl()
{
    TWinControl* focus = FActiveControl && FActiveControl->CanFocus() ? FActiveControl
                                                                      : FindNextControl(nullptr, true, true, false);
    if (focus) FocusControl(focus);
}

void TCustomForm::DoCreate()
{
    if (OnCreate) OnCreate(this);
}

void TCustomForm::PlaceOnScreen()
{
    if (FPlaced) return;
    FPlaced = true;
    if (FPosition == poScreenCenter || FPosition == poMainFormCenter)
        SetBounds((Screen().Width() - Width()) / 2, (Screen().Height() - Height()) / 2, Width(), Height());
}

void TCustomForm::CMShowingChanged(TMessage& message)
{
    if (Showing()) {
        PlaceOnScreen();
        if (OnShow) OnShow(this);
    } else if (OnHide) {
        OnHide(this);
    }
    TWinControl::Dispatch(message);
    if (Showing()) {
        SetActiveWindow(Handle());
        FocusFirstControl();
    }
}

void TCustomForm::CMDialogKey(TMessage& message)
{
    // Ctrl+Tab is the control's own key and Alt+Tab the desktop's window
    // switch: neither steps through the form.
    if (message.WParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0) {
        SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
        message.Result = 1;
        return;
    }
    // Enter and Escape go to the default and cancel buttons.
    TMessage key{CM_DIALOGKEY, message.WParam, message.LParam, 0};
    message.Result = Broadcast(key) ? 1 : 0;
}

void TCustomForm::WMActivate(TMessage& message)
{
    FActive = message.WParam != 0;
    if (FActive) {
        if (OnActivate) OnActivate(this);
        if (FActiveControl && FActiveControl->CanFocus() && FActiveControl->HandleAllocated())
            ::SetFocus(FActiveControl->Handle());
    } else if (OnDeactivate) {
        OnDeactivate(this);
    }
}

void TCustomForm::WMGetMinMaxInfo(TMessage& message)
{
    int minWidth = Constraints().MinWidth(), minHeight = Constraints().MinHeight();
    int maxWidth = Constraints().MaxWidth(), maxHeight = Constraints().MaxHeight();
    ConstrainedResize(minWidth, minHeight, maxWidth, maxHeight);
    auto& info = *reinterpret_cast<TMinMaxInfo*>(message.LParam);
    info.MinTrackSize = {minWidth, minHeight};
}

void TCustomForm::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    TWinControl::GetChildren(proc, root);
    if (root != this) return;
    for (int i = 0; i < ComponentCount(); ++i)
        if (!Components(i)->HasParent()) proc(Components(i));
}

void TCustomForm::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case CM_SHOWINGCHANGED: CMShowingChanged(message); return;
    case CM_DIALOGKEY: CMDialogKey(message); return;
    case WM_ACTIVATE: WMActivate(message); return;
    case WM_GETMINMAXINFO: WMGetMinMaxInfo(message); return;
    case WM_CLOSE: Close(); return;
    case CM_RELEASE: Free(); return;
    default: TWinControl::Dispatch(message);
    }
}

void NotifyDesigner(TControl* control)
{
    if (TCustomForm* form = GetParentForm(control); form && form->Designer()) form->Designer()->Modified();
}
