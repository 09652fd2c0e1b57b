#pragma once

#include "platform/controls/WinControl.h"

enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poMainFormCenter };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// A top-level window: its caption is the window title, its size includes the
// frame, and it keeps track of the control that has the keyboard focus.
// What a form designer hears from the controls it edits.
class TFormDesigner {
public:
    virtual ~TFormDesigner() = default;
    // A control changed something the designer should save.
    virtual void Modified() = 0;
};

class TCustomForm : public TWinControl {
    friend class TWinControl;

public:
    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;

    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition value) { FPosition = value; }

    TRect ClientRect() override;
    TPoint ClientOrigin() override;

    // The control that has the focus while the form is active, or gets it
    // when the form is activated.
    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* control);
    void FocusControl(TWinControl* control);
    bool Active() const { return FActive; }
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool value) { FKeyPreview = value; }

    // The designer editing this form, if any; not owned.
    TFormDesigner* Designer() const { return FDesigner; }
    void SetDesigner(TFormDesigner* value) { FDesigner = value; }

    // Properties of form descriptions that only record how it was laid out.
    bool Scaled() const { return FScaled; }
    void SetScaled(bool value) { FScaled = value; }
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int value) { FPixelsPerInch = value; }
    int TextHeight() const { return FTextHeight; }
    void SetTextHeight(int value) { FTextHeight = value; }
    bool OldCreateOrder() const { return FOldCreateOrder; }
    void SetOldCreateOrder(bool value) { FOldCreateOrder = value; }

    // Asks OnCloseQuery and OnClose, then hides (or frees) the form; closing
    // the main form ends the program.
    void Close();
    // Frees the form once the message being handled has returned.
    void Release();

    // Shows the form and runs the message loop until ModalResult is set or
    // the form is hidden; returns ModalResult. The other forms are disabled
    // meanwhile.
    int ShowModal();
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int value) { FModalResult = value; }

    // Called by controls when they get the focus, lose it or go away.
    void SetFocusedControl(TWinControl* control);
    void ControlHidden(TWinControl* control);
    void ControlRemoved(TWinControl* control);

    // Runs OnCreate; the form's creator calls it once the form is built.
    virtual void DoCreate();

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    void Dispatch(TMessage& message) override;
    // The form's controls, then the components it owns that are written
    // inside no other one.
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void SetText(const std::string& value) override;

private:
    void CMShowingChanged(TMessage& message);
    // The active control, or else the first one in tab order, takes the focus.
    void FocusFirstControl();
    void CMDialogKey(TMessage& message);
    void WMActivate(TMessage& message);
    // The sizes the user gives the window keep to its smallest Constraints.
    void WMGetMinMaxInfo(TMessage& message);
    TRect FrameInsets();
    void PlaceOnScreen();

    TFormBorderStyle FBorderStyle = bsSizeable;
    TPosition FPosition = poDesigned;
    TWinControl* FActiveControl = nullptr;
    TWinControl* FFocusedControl = nullptr;
    bool FActive = false;
    bool FKeyPreview = false;
    bool FScaled = true;
    TFormDesigner* FDesigner = nullptr;
    int FPixelsPerInch = 96;
    int FTextHeight = 13;
    bool FOldCreateOrder = false;
    bool FPlaced = false;
    int FModalResult = 0;
};

// Tells the designer of the form `control` sits on, if there is one, that
// something the form saves has changed.
void NotifyDesigner(TControl* control);

// Results of modal forms and message boxes.
enum : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

class TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
};
