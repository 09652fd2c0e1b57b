#pragma once

#include "platform/controls/Control.h"
#include "platform/core/Window.h"

#include <string>
#include <vector>

// What CreateParams fills in for CreateWnd.
struct TCreateParams {
    std::string Caption;
    unsigned Style = 0;
    unsigned ExStyle = 0;
    unsigned ClassStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = nullptr;
};

using TDropFilesEvent = std::function<void(TObject* Sender, const std::vector<std::string>& Files, int X, int Y)>;

// A control with a window of its own: it can hold children, take the
// keyboard focus and receive input directly. Its window is created only when
// it is needed (HandleNeeded): CreateParams describes it, CreateWnd creates
// it and DestroyWnd destroys it.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    // Children in insertion order, windowed and windowless alike.
    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const { return FControls.at(static_cast<std::size_t>(index)); }
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    bool ContainsControl(TControl* control) const;
    // The visible child at a client point, topmost first.
    TControl* ControlAtPos(TPoint p, bool allowDisabled, bool allowWinControls = false);

    HWND Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded();
    void RecreateWnd();
    // The window a child's window is created in.
    HWND ParentWindow() const;

    bool Showing() override { return FShowing; }

    // Alignment of the children.
    void DisableAlign() { ++FAlignLevel; }
    void EnableAlign();
    void Realign();
    bool AlignDisabled() const { return FAlignLevel > 0; }
    virtual void AlignControls(TControl* control, TRect& rect);
    virtual void AdjustClientRect(TRect& rect) { (void)rect; }

    // Focus.
    virtual bool CanFocus();
    bool Focused() const;
    virtual void SetFocus();
    int TabOrder() const;
    void SetTabOrder(int value);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value);
    // The children that take part in tab order, in that order.
    std::vector<TWinControl*> TabList() const;
    // The next control after `current` in tab order among this control's
    // descendants, or null.
    TWinControl* FindNextControl(TWinControl* current, bool forward, bool checkTabStop, bool checkParent);
    void SelectNext(TWinControl* current, bool forward, bool checkTabStop);

    void SetBounds(int left, int top, int width, int height) override;
    void SetParent(TWinControl* value) override;
    TRect ClientRect() override;
    TPoint ClientOrigin() override;

    void Invalidate() override;
    void Update() override;
    void Repaint() override;

    // Renders this control and its children into any context, as they look
    // now, with the control's top-left at (x, y).
    void PaintTo(HDC dc, int x, int y);

    void WndProc(TMessage& message) override;
    void Dispatch(TMessage& message) override;
    void DefaultHandler(TMessage& message) override;

    // Whether files dragged in from the desktop may be let go on the
    // control; a control that does not take them leaves them to its parent.
    bool AcceptFiles() const { return FAcceptFiles; }
    void SetAcceptFiles(bool value) { FAcceptFiles = value; }

    // Kept and written only: the layer has no docking.
    bool DockSite() const { return FDockSite; }
    void SetDockSite(bool value) { FDockSite = value; }
    bool UseDockManager() const { return FUseDockManager; }
    void SetUseDockManager(bool value) { FUseDockManager = value; }

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    // Files were let go at a client point of a control that accepts them.
    TDropFilesEvent OnDropFiles;
    TDockDropEvent OnDockDrop;
    TDockOverEvent OnDockOver;
    TGetSiteInfoEvent OnGetSiteInfo;
    TUnDockEvent OnUnDock;

    void Loaded() override;
    // Writes the child controls that `root` owns, in child order.
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;

protected:
    virtual void CreateParams(TCreateParams& params);
    // A single border: the sunken client edge with Ctl3D, a one-pixel frame
    // without.
    void AddBorder(TCreateParams& params);
    virtual void CreateWnd();
    virtual void DestroyWnd();
    void CreateHandle();
    void DestroyHandle();
    // Creates the window itself from the parameters.
    virtual void CreateWindowHandle(const TCreateParams& params);
    void UpdateShowing();
    void UpdateControlState();

    virtual void PaintWindow(HDC dc);
    // Paints the windowless children into `dc`.
    void PaintControls(HDC dc, TControl* first);
    void PaintHandler(TMessage& message);

    virtual void KeyDown(std::uint16_t& key, TShiftState shift);
    virtual void KeyPress(char32_t& key);
    virtual void KeyUp(std::uint16_t& key, TShiftState shift);
    // Takes files let go at a client point; fires OnDropFiles.
    virtual void DropFiles(const std::vector<std::string>& files, int x, int y);
    virtual void DoEnter();
    virtual void DoExit();
    // Whether the control handles this key itself instead of the form
    // (Tab, arrows, Enter, Escape).
    virtual bool WantsKey(std::uint16_t key);

    // Sends a notification to every child (CM_PARENTFONTCHANGED, ...).
    void NotifyControls(std::uint32_t msg);

public:
    // Sends `message` to every descendant, depth first, until one answers
    // with a result other than 0; returns whether one did.
    bool Broadcast(TMessage& message);

protected:

    // The procedure that handles what the control does not: DefWindowProc.
    TWindowProc FDefWndProc;

private:
    friend class TControl;
    friend class TCustomForm;
    void MainWndProc(TMessage& message);
    std::string GetWindowText() const;
    bool IsControlMouseMsg(TMessage& message);
    void AlignControl(TControl* control);
    void DoAlign(TAlign align, TControl* control, TRect& rect);
    // Moves the unaligned children with anchors other than the default to
    // where their anchors put them in the client area as it is now.
    void AnchorControls();
    void UpdateBounds();
    void WMPaint(TMessage& message);
    void WMEraseBkgnd(TMessage& message);
    void WMSize(TMessage& message);
    void WMWindowPosChanged(TMessage& message);
    void WMSetCursor(TMessage& message);
    void WMSetFocus(TMessage& message);
    void WMKillFocus(TMessage& message);
    void WMKey(TMessage& message);
    void WMChar(TMessage& message);
    void WMDropFiles(TMessage& message);
    // The control no longer has a window (it went, or is left to go).
    void ForgetWindow();
    void WMDestroy(TMessage& message);
    void CMShowingChanged(TMessage& message);
    void CMVisibleChanged(TMessage& message);
    void CMEnabledChanged(TMessage& message);
    void CMColorChanged(TMessage& message);
    void CMFontChanged(TMessage& message);
    void CMCtl3DChanged(TMessage& message);
    void CMShowHintChanged(TMessage& message);
    void CMInvalidate(TMessage& message);
    void CMEnter(TMessage& message);
    void CMExit(TMessage& message);

    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FTabList;
    HWND FHandle = nullptr;
    bool FShowing = false;
    bool FTabStop = false;
    bool FAcceptFiles = false;
    bool FDockSite = false;
    bool FUseDockManager = false;
    int FAlignLevel = 0;
};
