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
enum TDragKind { dkDrag, dkDock };
// The edges of its parent a control keeps its distance to while the
// parent's client area changes size (see TControl::SetAnchors).
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
inline constexpr TAnchors kDefaultAnchors{akLeft, akTop};
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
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

// What a drag carries to its targets when the source's OnStartDrag hands
// one over: targets get it as the source of DragOver and DragDrop in place
// of the control. The program derives its own kind of drag data from it,
// and the code that made it frees it (typically in OnEndDrag); the drag
// never does.
class TDragObject : public TObject {};

using TStartDragEvent = std::function<void(TObject* Sender, TDragObject*& DragObject)>;
// A size change asked of the control; clearing Resize refuses it, changing
// the size changes what is applied.
using TCanResizeEvent = std::function<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)>;
// The limits about to be applied to a size (0: none); the handler may
// change them for this one change.
using TConstrainedResizeEvent =
    std::function<void(TObject* Sender, int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight)>;
// Docking events: kept and written with descriptions; the layer has no
// docking, so they never fire.
using TStartDockEvent = std::function<void(TObject* Sender, TDragObject*& DragObject)>;
using TDockDropEvent = std::function<void(TObject* Sender, TDragObject* Source, int X, int Y)>;
using TDockOverEvent =
    std::function<void(TObject* Sender, TDragObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TGetSiteInfoEvent = std::function<void(TObject* Sender, class TControl* DockClient, TRect& InfluenceRect,
                                             TPoint MousePos, bool& CanDock)>;
using TUnDockEvent =
    std::function<void(TObject* Sender, class TControl* Client, TWinControl* NewTarget, bool& Allow)>;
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

// Limits on a control's size; 0 means no limit, and where a minimum and a
// maximum cross the minimum wins. The control keeps to them in SetBounds,
// so alignment and anchors do too.
class TSizeConstraints : public TPersistent {
public:
    int MaxHeight() const { return FMaxHeight; }
    void SetMaxHeight(int value) { SetLimit(FMaxHeight, value, "MaxHeight"); }
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int value) { SetLimit(FMaxWidth, value, "MaxWidth"); }
    int MinHeight() const { return FMinHeight; }
    void SetMinHeight(int value) { SetLimit(FMinHeight, value, "MinHeight"); }
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int value) { SetLimit(FMinWidth, value, "MinWidth"); }
    bool HasLimits() const { return FMaxHeight || FMaxWidth || FMinHeight || FMinWidth; }

    // Runs after any limit changed.
    std::function<void()> OnChange;

private:
    void SetLimit(int& limit, int value, const char* name);

    int FMaxHeight = 0, FMaxWidth = 0, FMinHeight = 0, FMinWidth = 0;
};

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

    // The parent's edges the control keeps its distance to when the
    // parent's client area changes size: anchored to both edges of an axis
    // it stretches, to neither it keeps its centre in proportion. Where it
    // sits is remembered whenever it is placed (by code, a description or
    // alignment) or changes parent, never when the parent's resize moves
    // it. Only controls with Align alNone follow their anchors.
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors value);
    TSizeConstraints& Constraints() { return *FConstraints; }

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

    // Kept and written only: the layer has no docking, no help system and
    // draws right-to-left modes left to right.
    TDragKind DragKind() const { return FDragKind; }
    void SetDragKind(TDragKind value) { FDragKind = value; }
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int value) { FHelpContext = value; }
    TBiDiMode BiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode value);
    bool ParentBiDiMode() const { return FParentBiDiMode; }
    void SetParentBiDiMode(bool value);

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
    // A drag of the control begins; the handler may hand over drag data.
    virtual void DoStartDrag(TDragObject*& dragObject);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnResize;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;
    TStartDragEvent OnStartDrag;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TCanResizeEvent OnCanResize;
    TConstrainedResizeEvent OnConstrainedResize;
    TEndDragEvent OnEndDock;
    TStartDockEvent OnStartDock;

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
    // Whether a size change asked of the control goes ahead (OnCanResize),
    // and at what size.
    virtual bool CanResize(int& width, int& height);
    // The limits a size is held to: Constraints, adjusted by
    // OnConstrainedResize.
    virtual void ConstrainedResize(int& minWidth, int& minHeight, int& maxWidth, int& maxHeight);
    // The size SetBounds applies instead of the one asked for; false when
    // the change is refused or a handler freed the control.
    bool CheckNewSize(int& width, int& height);
    // Remembers where the control sits in its parent's client area, which
    // its anchors keep as the parent changes size.
    void UpdateAnchorRules();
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
    void CMParentBiDiModeChanged(TMessage& message);
    void ConstraintsChanged();
    // Moves the control where its anchors put it in a parent client area of
    // `parentSize`.
    void AnchorTo(TPoint parentSize);

    TAlign FAlign = alNone;
    TAnchors FAnchors = kDefaultAnchors;
    // The bounds and the parent's client size when the control was last
    // placed; an anchored control is moved from these.
    TRect FAnchorBounds;
    TPoint FAnchorParentSize;
    bool FAnchorMove = false;  // the parent's resize is moving the control
    std::unique_ptr<TSizeConstraints> FConstraints;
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
    TDragKind FDragKind = dkDrag;
    int FHelpContext = 0;
    TBiDiMode FBiDiMode = bdLeftToRight;
    bool FParentBiDiMode = true;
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
