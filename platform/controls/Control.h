#pragma once

#include "platform/base/Component.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"

#include <functional>
#include <memory>
#include <string>

class TWinControl;
class TCustomForm;
class TPopupMenu;
class TWindow;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

enum TControlStyleFlag {
    csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed, csSetCaption, csOpaque,
    csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible, csReplicatable, csNoStdEvents,
    csDisplayDragImage, csReflector, csActionClient, csMenuEvents
};
using TControlStyle = TSet<TControlStyleFlag>;

enum TControlStateFlag {
    csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing, csCreating, csPaintCopy,
    csCustomPaint, csDestroyingHandle, csDocking
};
using TControlState = TSet<TControlStateFlag>;

// Mouse pointer ids of the screen's cursor registry.
using TCursor = int;
enum : TCursor {
    crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6, crSizeNS = -7,
    crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11, crDrag = -12, crNoDrop = -13,
    crHSplit = -14, crVSplit = -15, crMultiDrag = -16, crNo = -18, crAppStart = -19, crHelp = -20,
    crHandPoint = -21, crSizeAll = -22
};

enum TDragMode { dmManual, dmAutomatic };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
// Border styles of forms; controls with a border use the first two.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TWndMethod = std::function<void(TMessage& Message)>;

// What the control layer needs of the application without depending on it:
// the application installs itself here.
class TApplicationServices {
public:
    virtual ~TApplicationServices() = default;
    // The default handling of an error raised while a message was handled.
    virtual void HandleException(const std::exception& error) = 0;
    // Every mouse message a control receives, for hint tracking.
    virtual void HintMouseMessage(class TControl* control, const TMessage& message) = 0;
    virtual void CancelHint() = 0;
    // A form was closed; closing the main form ends the program.
    virtual void FormClosed(TCustomForm* form) = 0;
    // One round of the message loop, waiting if there is nothing to do; for
    // modal loops.
    virtual void HandleMessage() = 0;
    virtual bool Terminated() const = 0;
};
TApplicationServices* ApplicationServices();
void SetApplicationServices(TApplicationServices* services);

// A visual element: bounds in its parent's client area, alignment,
// visibility, colour, font and mouse events. Messages reach it through
// Perform; WindowProc (WndProc unless replaced) preprocesses them and
// Dispatch hands each one to the class's handler, falling back to
// DefaultHandler. Handlers call their base class's Dispatch for the
// platform's handling first.
class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* value);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
    void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
    void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
    void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    virtual TRect ClientRect();
    int ClientWidth() { return ClientRect().Width(); }
    int ClientHeight() { return ClientRect().Height(); }
    void SetClientWidth(int value);
    void SetClientHeight(int value);
    virtual TPoint ClientOrigin();
    TPoint ClientToScreen(TPoint p);
    TPoint ScreenToClient(TPoint p);

    TAlign Align() const { return FAlign; }
    virtual void SetAlign(TAlign value);

    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible and on a parent that shows (a windowed control overrides this).
    virtual bool Showing();

    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool value);

    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value);

    TFont& Font() { return *FFont; }
    void SetFont(const TFont& value) { FFont->Assign(&value); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value);

    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool value);
    bool ParentCtl3D() const { return FParentCtl3D; }
    void SetParentCtl3D(bool value);

    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor value);
    TCursor DragCursor() const { return FDragCursor; }
    void SetDragCursor(TCursor value) { FDragCursor = value; }
    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode value) { FDragMode = value; }

    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& value) { FHint = value; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool value);

    // Shown on a right click when the menu's AutoPopup is on.
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    // The menu a right click opens; a control may choose one by where the
    // mouse is.
    virtual TPopupMenu* GetPopupMenu() { return FPopupMenu; }
    // Shows the context menu of a right click at a screen point: this
    // control's menu, else the nearest parent's, as the desktop passes an
    // unanswered request up to the parent.
    void PopupContextMenu(TPoint screen);
    void SetPopupMenu(TPopupMenu* value);

    // The control's text: its caption or, for editing controls, its contents.
    const std::string& Caption() const { return FText; }
    void SetCaption(const std::string& value) { SetText(value); }
    virtual std::string Text() const { return FText; }
    virtual void SetText(const std::string& value);

    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle value) { FControlStyle = value; }
    TControlState ControlState() const { return FControlState; }
    void SetControlState(TControlState value) { FControlState = value; }

    // Mouse capture: every mouse message goes to this control until released.
    bool MouseCapture();
    void SetMouseCapture(bool value);

    std::intptr_t Perform(std::uint32_t msg, std::intptr_t wParam = 0, std::intptr_t lParam = 0);
    // The procedure messages go through; replaceable, WndProc by default.
    TWndMethod WindowProc;
    virtual void WndProc(TMessage& message);
    virtual void Dispatch(TMessage& message);
    virtual void DefaultHandler(TMessage& message);

    virtual void Invalidate();
    virtual void Update();
    virtual void Repaint();
    void Refresh() { Repaint(); }
    void BringToFront();
    void SendToBack();

    // Drag and drop.
    void BeginDrag(bool immediate, int threshold = -1);
    void EndDrag(bool drop);
    bool Dragging() const;
    virtual void DragOver(TObject* source, int x, int y, TDragState state, bool& accept);
    virtual void DragDrop(TObject* source, int x, int y);
    virtual void DoEndDrag(TObject* target, int x, int y);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnResize;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    void Loaded() override;
    // Takes the parent from the reader before the properties are read, and
    // the values it inherits from the parent after.
    void ReadState(TReader& reader) override;
    bool HasParent() const override { return true; }
    void Notification(TComponent* component, TOperation operation) override;

protected:
    friend class TWinControl;

    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Resize();
    // Asks the parent to lay out its children again because of this control.
    void RequestAlign();
    // Repaints the control's area on its parent.
    void InvalidateControl(bool isVisible, bool isOpaque);
    virtual void VisibleChanging() {}
    virtual void Changed();
    // Whether the control's Color or Font were set apart from its parent's.
    bool IsColorStored() const { return !FParentColor; }

    TControlStyle FControlStyle;
    TControlState FControlState;
    TWinControl* FParent = nullptr;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    std::string FText;

private:
    void DoMouseDown(TMessage& message, TMouseButton button, TShiftState shift);
    void DoMouseUp(TMessage& message, TMouseButton button);
    void FontChanged();
    void WMMouseButton(TMessage& message);
    void CMParentColorChanged(TMessage& message);
    void CMParentFontChanged(TMessage& message);
    void CMParentCtl3DChanged(TMessage& message);
    void CMParentShowHintChanged(TMessage& message);

    TAlign FAlign = alNone;
    bool FVisible = true;
    bool FEnabled = true;
    TColor FColor = clWindow;
    bool FParentColor = true;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    bool FCtl3D = true;
    bool FParentCtl3D = true;
    TCursor FCursor = crDefault;
    TCursor FDragCursor = crDrag;
    TDragMode FDragMode = dmManual;
    std::string FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TPopupMenu* FPopupMenu = nullptr;
};

// Routes the mouse to `control` until released with null. A windowless
// control gets the capture through its parent's window.
void SetCaptureControl(TControl* control);
TControl* GetCaptureControl();

// The form a control sits on, or null.
TCustomForm* GetParentForm(TControl* control);

// The control under a screen point, descending into windowless children.
TControl* FindDragTarget(TPoint screen, bool allowDisabled);
// The control whose window is `window`, if any.
TWinControl* FindControl(TWindow* window);

TShiftState KeysToShiftState(unsigned keys);
