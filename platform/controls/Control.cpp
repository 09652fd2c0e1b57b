/*
 * Implements the base visual element: its bounds under size limits and anchors, the appearance
 * values it can inherit from its parent, message routing and mouse handling, plus module-wide
 * hooks for application services and mouse capture. Every message enters through Perform, which
 * runs WindowProc (WndProc by default); WndProc filters mouse messages, and Dispatch hands each
 * message to a handler or DefaultHandler. SetBounds is the one path for moving and sizing:
 * CheckNewSize applies OnCanResize and the limits, then the old and new areas are invalidated, the
 * anchor reference is recorded and the parent is asked to realign. Inherited values travel as
 * CM_PARENT* messages that copy the parent's value and set the Parent flag again. The capture
 * helpers let a windowless control hold the capture through its parent's window.
 */
#include "platform/controls/Control.h"

#include "platform/base/Exception.h"
#include "platform/base/FlagScope.h"
#include "platform/controls/DragManager.h"
#include "platform/controls/Form.h"
#include "platform/controls/Menus.h"
#include "platform/controls/WinControl.h"
#include "platform/core/Input.h"
#include "platform/core/Painting.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Null until the application installs itself; callers check for null before use.
TApplicationServices* gApplicationServices = nullptr;
// The windowless control holding the capture through its parent's window; null when no windowless
// control holds it.
TControl* gCaptureControl = nullptr;

// One axis of an anchored control: its start and length in a parent now
// `size` long, from where it was when the parent was `originalSize` long.
std::pair<int, int> AnchorAxis(int start, int length, int originalSize, int size, bool nearEdge, bool farEdge)
{
    // Example with start 10, length 50 and a parent grown from 200 to 300: both edges give {10,
    // 150}, the far edge only gives {110, 50}, and neither edge gives a centre of (10 + 25) * 300
    // / 200 = 52.5, so start lround(27.5) = 28 and length 50.
    const int grown = size - originalSize;
    // A parent that shrinks by more than the length leaves a zero length, never a negative one.
    if (nearEdge && farEdge) return {start, std::max(0, length + grown)};
    if (farEdge) return {start + grown, length};
    // A zero original size would divide by zero in the proportional case, so the control keeps its
    // place.
    if (nearEdge || originalSize <= 0) return {start, length};
    // Neither edge: the centre keeps its place in proportion to the parent.
    const double centre = (start + length / 2.0) * size / originalSize;
    return {static_cast<int>(std::lround(centre - length / 2.0)), length};
}

}  // namespace

// A negative limit throws with the limit's name in the message. An equal value returns early, so
// OnChange, which the control uses to reapply its bounds, runs only on a real change.
void TSizeConstraints::SetLimit(int& limit, int value, const char* name)
{
    if (value < 0) throw Exception(std::string("Constraints.") + name + " cannot be negative: " + std::to_string(value));
    if (limit == value) return;
    limit = value;
    if (OnChange) OnChange();
}

TApplicationServices* ApplicationServices()
{
    return gApplicationServices;
}

void SetApplicationServices(TApplicationServices* services)
{
    gApplicationServices = services;
}

// The MK_ flags of a mouse message's wParam carry no Alt, so Alt is read from the current key
// state, where a negative value means the key is down.
TShiftState KeysToShiftState(unsigned keys)
{
    TShiftState shift;
    if (keys & MK_SHIFT) shift.Include(ssShift);
    if (keys & MK_CONTROL) shift.Include(ssCtrl);
    if (keys & MK_LBUTTON) shift.Include(ssLeft);
    if (keys & MK_RBUTTON) shift.Include(ssRight);
    if (keys & MK_MBUTTON) shift.Include(ssMiddle);
    if (GetKeyState(VK_MENU) < 0) shift.Include(ssAlt);
    return shift;
}

TControl::TControl(TComponent* owner)
    : TComponent(owner), FConstraints(std::make_unique<TSizeConstraints>()), FFont(std::make_unique<TFont>())
{
    // Replacing WindowProc intercepts every message sent through Perform; this default passes them
    // to the virtual WndProc.
    WindowProc = [this](TMessage& m) { WndProc(m); };
    // Any font change, including a copy from the parent, detaches the font through FontChanged;
    // CMParentFontChanged sets the flag again afterwards.
    FFont->OnChange = [this](TObject*) { FontChanged(); };
    FConstraints->OnChange = [this] { ConstraintsChanged(); };
    FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
}

// Capture and any drag are dropped before the control leaves its parent, so neither keeps a
// pointer to a control being freed.
TControl::~TControl()
{
    Destroying();
    if (gCaptureControl == this) SetCaptureControl(nullptr);
    TDragManager::ControlDestroyed(this);
    if (FParent) SetParent(nullptr);
}

// FParent is not assigned here; the parent's RemoveControl and InsertControl do that. Removing
// from the old parent comes first, so the control never sits in two lists.
void TControl::SetParent(TWinControl* value)
{
    if (FParent == value) return;
    if (value == static_cast<TControl*>(this)) throw Exception("A control cannot have itself as its parent");
    if (FParent) FParent->RemoveControl(this);
    if (value) value->InsertControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    // The size handlers may free the control; it goes once this returns.
    const TDispatchGuard guard(this);
    // May change width and height in place, for example MaxWidth 100 turns a requested 150 into
    // 100; false means the change was refused or the control was freed.
    if (!CheckNewSize(width, height)) return;
    // Compared after the limits, so a request that clamps back to the current bounds repaints
    // nothing and fires nothing.
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
    // The old area is invalidated while the old bounds still hold; the Invalidate below then
    // covers the new area.
    InvalidateControl(FVisible, false);
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    Invalidate();
    // Skipped inside an anchor move, so the next anchor move is still computed from the last real
    // placement.
    UpdateAnchorRules();
    RequestAlign();
    // While loading, OnResize is not fired.
    if (!ComponentState().Contains(csLoading)) Resize();
}

bool TControl::CheckNewSize(int& width, int& height)
{
    // OnCanResize is asked only when the size changes, so a pure move never reaches it; a handler
    // that frees the control stops the change.
    if ((width != FWidth || height != FHeight) && (!CanResize(width, height) || IsBeingDestroyed())) return false;
    // Copied to locals, so changes made by OnConstrainedResize apply to this call only and leave
    // Constraints as they were.
    int minWidth = FConstraints->MinWidth(), minHeight = FConstraints->MinHeight();
    int maxWidth = FConstraints->MaxWidth(), maxHeight = FConstraints->MaxHeight();
    ConstrainedResize(minWidth, minHeight, maxWidth, maxHeight);
    if (IsBeingDestroyed()) return false;
    // The maximum is applied before the minimum, so the minimum wins where they cross: MinWidth
    // 120, MaxWidth 100 and a request of 150 give 100, then 120. A minimum of 0 still turns a
    // negative size into 0.
    if (maxWidth > 0) width = std::min(width, maxWidth);
    if (maxHeight > 0) height = std::min(height, maxHeight);
    width = std::max(width, minWidth);
    height = std::max(height, minHeight);
    return true;
}

bool TControl::CanResize(int& width, int& height)
{
    bool resize = true;
    if (OnCanResize) OnCanResize(this, width, height, resize);
    return resize;
}

void TControl::ConstrainedResize(int& minWidth, int& minHeight, int& maxWidth, int& maxHeight)
{
    if (OnConstrainedResize) OnConstrainedResize(this, minWidth, minHeight, maxWidth, maxHeight);
}

// Reapplies the current bounds, so SetBounds clamps them to the new limits at once.
void TControl::ConstraintsChanged()
{
    // A description's limits apply once it is read (Loaded).
    if (!ComponentState().Contains(csLoading)) SetBounds(FLeft, FTop, FWidth, FHeight);
}

// Records the position again, so the new anchors work from where the control sits now.
void TControl::SetAnchors(TAnchors value)
{
    if (FAnchors == value) return;
    FAnchors = value;
    UpdateAnchorRules();
}

void TControl::UpdateAnchorRules()
{
    // A control at the default anchors never moves with its parent.
    if (FAnchorMove || !FParent || FAnchors == kDefaultAnchors) return;
    // The reference for AnchorTo. It is not recorded during an anchor move, so a control stretched
    // down to zero width can grow back to its recorded width.
    const TRect client = FParent->ClientRect();
    FAnchorBounds = BoundsRect();
    FAnchorParentSize = {client.Width(), client.Height()};
}

// Both axes are computed from the recorded bounds, not the current ones. FAnchorMove is held for
// the SetBounds call, so UpdateAnchorRules leaves that reference alone.
void TControl::AnchorTo(TPoint parentSize)
{
    const TRect& r = FAnchorBounds;
    const auto [left, width] = AnchorAxis(r.Left, r.Width(), FAnchorParentSize.X, parentSize.X, FAnchors.Contains(akLeft),
                                          FAnchors.Contains(akRight));
    const auto [top, height] = AnchorAxis(r.Top, r.Height(), FAnchorParentSize.Y, parentSize.Y, FAnchors.Contains(akTop),
                                          FAnchors.Contains(akBottom));
    const TFlagScope moving(FAnchorMove);
    SetBounds(left, top, width, height);
}

// The base control's client area is its whole bounds in its own coordinates.
TRect TControl::ClientRect()
{
    return {0, 0, FWidth, FHeight};
}

// Keeps any non-client part: with width 104, client width 100 and a value of 200, the new width is
// 204.
void TControl::SetClientWidth(int value)
{
    SetWidth(FWidth - ClientRect().Width() + value);
}

void TControl::SetClientHeight(int value)
{
    SetHeight(FHeight - ClientRect().Height() + value);
}

TPoint TControl::ClientOrigin()
{
    // The origin is built up through the chain of parents; a control without a parent cannot be
    // placed on the screen, so this throws.
    if (!FParent) throw Exception("Control '" + Name() + "' has no parent window");
    const TPoint origin = FParent->ClientOrigin();
    return {origin.X + FLeft, origin.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint p)
{
    const TPoint origin = ClientOrigin();
    return {p.X + origin.X, p.Y + origin.Y};
}

TPoint TControl::ScreenToClient(TPoint p)
{
    const TPoint origin = ClientOrigin();
    return {p.X - origin.X, p.Y - origin.Y};
}

void TControl::SetAlign(TAlign value)
{
    if (FAlign == value) return;
    const TAlign old = FAlign;
    FAlign = value;
    if (old != alNone || value != alNone) RequestAlign();
}

void TControl::SetVisible(bool value)
{
    if (FVisible == value) return;
    // Showing or hiding moves the focus, and the handlers that runs may free
    // this control; it goes once the change is complete.
    const TDispatchGuard guard(this);
    // VisibleChanging runs before FVisible changes and CM_VISIBLECHANGED after it, so handlers see
    // the old and then the new value.
    VisibleChanging();
    FVisible = value;
    Perform(CM_VISIBLECHANGED, value ? 1 : 0);
    RequestAlign();
}

bool TControl::Showing()
{
    // True only if every parent up the chain also shows.
    return FVisible && FParent && FParent->Showing();
}

void TControl::SetEnabled(bool value)
{
    if (FEnabled == value) return;
    FEnabled = value;
    Perform(CM_ENABLEDCHANGED);
}

void TControl::SetColor(TColor value)
{
    // Setting the colour explicitly detaches it from the parent even when the value is the same.
    if (FColor == value) {
        FParentColor = false;
        return;
    }
    FColor = value;
    FParentColor = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool value)
{
    if (FParentColor == value) return;
    FParentColor = value;
    // Only switching inheritance on copies the parent's value. While reading, ReadState sends the
    // message once the properties are in.
    if (value && FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::FontChanged()
{
    FParentFont = false;
    Perform(CM_FONTCHANGED);
}

void TControl::SetParentFont(bool value)
{
    if (FParentFont == value) return;
    FParentFont = value;
    if (value && FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTFONTCHANGED);
}

void TControl::SetCtl3D(bool value)
{
    if (FCtl3D == value) {
        FParentCtl3D = false;
        return;
    }
    FCtl3D = value;
    FParentCtl3D = false;
    Perform(CM_CTL3DCHANGED);
}

void TControl::SetParentCtl3D(bool value)
{
    if (FParentCtl3D == value) return;
    FParentCtl3D = value;
    if (value && FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTCTL3DCHANGED);
}

void TControl::SetCursor(TCursor value)
{
    if (FCursor == value) return;
    FCursor = value;
    Perform(CM_CURSORCHANGED);
}

// The flag is cleared before the comparison, so an equal value still detaches the mode from the
// parent.
void TControl::SetBiDiMode(TBiDiMode value)
{
    FParentBiDiMode = false;
    if (FBiDiMode == value) return;
    FBiDiMode = value;
    Perform(CM_BIDIMODECHANGED);
}

void TControl::SetParentBiDiMode(bool value)
{
    if (FParentBiDiMode == value) return;
    FParentBiDiMode = value;
    if (value && FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTBIDIMODECHANGED);
}

void TControl::SetShowHint(bool value)
{
    if (FShowHint == value) {
        FParentShowHint = false;
        return;
    }
    FShowHint = value;
    FParentShowHint = false;
    Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool value)
{
    if (FParentShowHint == value) return;
    FParentShowHint = value;
    if (value && FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetPopupMenu(TPopupMenu* value)
{
    if (FPopupMenu == value) return;
    // The free notifications let Notification clear FPopupMenu if the menu is freed first.
    if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = value;
    if (value) value->FreeNotification(this);
}

void TControl::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FPopupMenu) FPopupMenu = nullptr;
}

void TControl::SetText(const std::string& value)
{
    // Compares through the virtual Text(), so a subclass that keeps its text elsewhere is compared
    // by its own value.
    if (Text() == value) return;
    FText = value;
    Perform(CM_TEXTCHANGED);
}

bool TControl::MouseCapture()
{
    return GetCaptureControl() == this;
}

void TControl::SetMouseCapture(bool value)
{
    if (MouseCapture() == value) return;
    SetCaptureControl(value ? this : nullptr);
}

std::intptr_t TControl::Perform(std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam)
{
    // Result starts at 0 for messages that no handler answers; the guard keeps the control alive
    // until WindowProc returns.
    TMessage message{msg, wParam, lParam, 0};
    TDispatchGuard guard(this);
    WindowProc(message);
    return message.Result;
}

void TControl::WndProc(TMessage& message)
{
    if (message.Msg >= WM_MOUSEFIRST && message.Msg <= WM_MOUSELAST) {
        // In design mode, mouse messages other than the wheel reach the control only when
        // CM_DESIGNHITTEST answers nonzero, and the base Dispatch answers 0.
        if (ComponentState().Contains(csDesigning) && message.Msg != WM_MOUSEWHEEL) {
            // Without a form designer, only what the control asks for in
            // design mode reaches it.
            if (Perform(CM_DESIGNHITTEST, message.WParam, message.LParam) == 0) return;
        }
        if (!FControlStyle.Contains(csDoubleClicks)) {
            switch (message.Msg) {
            case WM_LBUTTONDBLCLK:
            case WM_RBUTTONDBLCLK:
            // Turns a double click into a second press. This relies on each button's double-click
            // message following its press message at the same distance, as in the Win32 numbering.
            case WM_MBUTTONDBLCLK: message.Msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN; break;
            default: break;
            }
        }
        switch (message.Msg) {
        case WM_MOUSEMOVE:
            if (ApplicationServices()) ApplicationServices()->HintMouseMessage(this, message);
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // An automatic drag takes the left press; it is not dispatched, so no capture, click
            // or MouseDown follows.
            if (FDragMode == dmAutomatic && !ComponentState().Contains(csDesigning)) {
                BeginDrag(false);
                return;
            }
            // Marks the held left button, which WM_CANCELMODE checks to finish the press.
            FControlState.Include(csLButtonDown);
            break;
        case WM_LBUTTONUP: FControlState.Exclude(csLButtonDown); break;
        default: break;
        }
    }
    Dispatch(message);
}

void TControl::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        WMMouseButton(message);
        return;
    case WM_MOUSEMOVE:
        // Runs DefaultHandler before MouseMove, unless the control turned off standard events.
        DefaultHandler(message);
        if (!FControlStyle.Contains(csNoStdEvents)) {
            const TPoint p = PointFromLParam(message.LParam);
            MouseMove(KeysToShiftState(static_cast<unsigned>(message.WParam)), p.X, p.Y);
        }
        return;
    case WM_CANCELMODE:
        if (MouseCapture()) {
            SetMouseCapture(false);
            // A synthetic left release goes through Perform and WndProc, so csLButtonDown is
            // cleared and the control's release handlers run as for a real one.
            if (FControlState.Contains(csLButtonDown)) Perform(WM_LBUTTONUP, 0, MAKELPARAM(-1, -1));
        }
        return;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(message); return;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(message); return;
    case CM_PARENTCTL3DCHANGED: CMParentCtl3DChanged(message); return;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(message); return;
    case CM_PARENTBIDIMODECHANGED: CMParentBiDiModeChanged(message); return;
    case CM_VISIBLECHANGED:
        // The old area is always repainted; the background is left unerased only when the control
        // becomes visible and is opaque.
        if (!ComponentState().Contains(csLoading)) InvalidateControl(true, FVisible && FControlStyle.Contains(csOpaque));
        return;
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
        Invalidate();
        return;
    case CM_HITTEST:
        // Windowless controls claim the whole of their area as client.
        message.Result = HTCLIENT;
        return;
    case CM_DESIGNHITTEST:
        message.Result = 0;
        return;
    case CM_MOUSEENTER:
        if (OnMouseEnter) OnMouseEnter(this);
        return;
    case CM_MOUSELEAVE:
        if (OnMouseLeave) OnMouseLeave(this);
        return;
    case CM_DRAG:
        TDragManager::HandleDragMessage(this, message);
        return;
    default:
        DefaultHandler(message);
    }
}

void TControl::DefaultHandler(TMessage&) {}

void TControl::WMMouseButton(TMessage& message)
{
    switch (message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const bool isDouble = message.Msg == WM_LBUTTONDBLCLK;
        DefaultHandler(message);
        // Capturing on the press means the release still arrives if the mouse leaves the control.
        if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
        // A double click fires DblClick without marking csClicked, so its release does not also
        // fire Click.
        if (isDouble) {
            if (FControlStyle.Contains(csClickEvents)) DblClick();
        } else if (FControlStyle.Contains(csClickEvents)) {
            FControlState.Include(csClicked);
        }
        DoMouseDown(message, mbLeft, isDouble ? TShiftState{ssDouble} : TShiftState{});
        break;
    }
    case WM_LBUTTONUP:
        DefaultHandler(message);
        // The capture ends before the release is handled, so the control
        // hears of its loss first.
        if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
        // Click fires only if the press was marked and the release lands inside the client area.
        if (FControlState.Contains(csClicked)) {
            FControlState.Exclude(csClicked);
            if (ClientRect().Contains(PointFromLParam(message.LParam))) Click();
        }
        DoMouseUp(message, mbLeft);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        DefaultHandler(message);
        DoMouseDown(message, mbRight, message.Msg == WM_RBUTTONDBLCLK ? TShiftState{ssDouble} : TShiftState{});
        break;
    case WM_RBUTTONUP:
        DefaultHandler(message);
        DoMouseUp(message, mbRight);
        // The context menu opens after the release, unless a handler freed the control.
        if (!IsBeingDestroyed()) PopupContextMenu(ClientToScreen(PointFromLParam(message.LParam)));
        break;
    case WM_MBUTTONDOWN:
        DefaultHandler(message);
        DoMouseDown(message, mbMiddle, {});
        break;
    case WM_MBUTTONUP:
        DefaultHandler(message);
        DoMouseUp(message, mbMiddle);
        break;
    default: break;
    }
}

void TControl::DoMouseDown(TMessage& message, TMouseButton button, TShiftState shift)
{
    // Controls with csNoStdEvents get no MouseDown or MouseUp; the click logic in WMMouseButton
    // still runs.
    if (FControlStyle.Contains(csNoStdEvents)) return;
    const TPoint p = PointFromLParam(message.LParam);
    MouseDown(button, KeysToShiftState(static_cast<unsigned>(message.WParam)) | shift, p.X, p.Y);
}

void TControl::PopupContextMenu(TPoint screen)
{
    // Walks up from this control until it finds a menu with AutoPopup; design mode anywhere on the
    // chain stops the walk.
    for (TControl* control = this; control; control = control->Parent()) {
        if (control->ComponentState().Contains(csDesigning)) return;
        const TDispatchGuard guard(control);
        TPopupMenu* menu = control->GetPopupMenu();
        // Choosing the menu runs the program's code, which may free the
        // control and so everything inside what it frees.
        if (control->IsBeingDestroyed()) return;
        if (menu && menu->AutoPopup()) {
            menu->SetPopupComponent(control);
            menu->Popup(screen.X, screen.Y);
            return;
        }
    }
}

void TControl::DoMouseUp(TMessage& message, TMouseButton button)
{
    if (FControlStyle.Contains(csNoStdEvents)) return;
    const TPoint p = PointFromLParam(message.LParam);
    MouseUp(button, KeysToShiftState(static_cast<unsigned>(message.WParam)), p.X, p.Y);
}

void TControl::CMParentColorChanged(TMessage& message)
{
    if (!FParentColor || !FParent) return;
    // A nonzero WParam carries the colour in LParam instead of the parent's Color(). SetColor
    // clears FParentColor, so the flag is set again after.
    SetColor(message.WParam ? static_cast<TColor>(message.LParam) : FParent->Color());
    FParentColor = true;
}

void TControl::CMParentFontChanged(TMessage&)
{
    if (!FParentFont || !FParent) return;
    // Assign fires the font's OnChange, which clears FParentFont; the line below sets it again.
    FFont->Assign(&FParent->Font());
    FParentFont = true;
}

void TControl::CMParentCtl3DChanged(TMessage&)
{
    if (!FParentCtl3D || !FParent) return;
    SetCtl3D(FParent->Ctl3D());
    FParentCtl3D = true;
}

void TControl::CMParentShowHintChanged(TMessage&)
{
    if (!FParentShowHint || !FParent) return;
    SetShowHint(FParent->ShowHint());
    FParentShowHint = true;
}

void TControl::CMParentBiDiModeChanged(TMessage&)
{
    if (!FParentBiDiMode || !FParent) return;
    SetBiDiMode(FParent->BiDiMode());
    FParentBiDiMode = true;
}

void TControl::Click()
{
    if (OnClick) OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::Resize()
{
    if (OnResize) OnResize(this);
}

void TControl::Changed()
{
    // Passes the control itself in LParam, so handlers can tell which control changed.
    Perform(CM_CHANGED, 0, reinterpret_cast<std::intptr_t>(this));
}

void TControl::RequestAlign()
{
    if (FParent) FParent->AlignControl(this);
}

void TControl::InvalidateControl(bool isVisible, bool isOpaque)
{
    // A control that was hidden all along covered nothing.
    if (!FParent || !FParent->HandleAllocated() || !isVisible) return;
    const TRect r = BoundsRect();
    // The rectangle is in the parent's client coordinates; the background is erased unless the
    // control is opaque.
    InvalidateRect(FParent->Handle(), &r, !isOpaque);
}

void TControl::Invalidate()
{
    InvalidateControl(FVisible, FControlStyle.Contains(csOpaque));
}

void TControl::Update()
{
    // A windowless control draws in its parent's window, so updating the parent paints it.
    if (FParent) FParent->Update();
}

void TControl::Repaint()
{
    if (!FVisible || !FParent || !FParent->HandleAllocated()) return;
    Invalidate();
    FParent->Update();
}

void TControl::BringToFront()
{
    if (!FParent) return;
    // The end of the parent's list is the front: BringToFront moves the control there and
    // SendToBack moves it to the start, and the window order follows for windowed controls.
    auto& list = FParent->FControls;
    list.erase(std::find(list.begin(), list.end(), this));
    list.push_back(this);
    if (auto* win = dynamic_cast<TWinControl*>(this); win && win->HandleAllocated())
        SetWindowPos(win->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Invalidate();
}

void TControl::SendToBack()
{
    if (!FParent) return;
    auto& list = FParent->FControls;
    list.erase(std::find(list.begin(), list.end(), this));
    list.insert(list.begin(), this);
    if (auto* win = dynamic_cast<TWinControl*>(this); win && win->HandleAllocated())
        SetWindowPos(win->Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Invalidate();
}

void TControl::BeginDrag(bool immediate, int threshold)
{
    TDragManager::Begin(this, immediate, threshold);
}

void TControl::EndDrag(bool drop)
{
    if (Dragging()) TDragManager::End(drop);
}

bool TControl::Dragging() const
{
    return TDragManager::Source() == this;
}

void TControl::DragOver(TObject* source, int x, int y, TDragState state, bool& accept)
{
    // Without an OnDragOver handler nothing is accepted; with one, accept starts true and the
    // handler decides.
    accept = static_cast<bool>(OnDragOver);
    if (OnDragOver) OnDragOver(this, source, x, y, state, accept);
}

void TControl::DragDrop(TObject* source, int x, int y)
{
    if (OnDragDrop) OnDragDrop(this, source, x, y);
}

void TControl::DoEndDrag(TObject* target, int x, int y)
{
    if (OnEndDrag) OnEndDrag(this, target, x, y);
}

void TControl::DoStartDrag(TDragObject*& dragObject)
{
    if (OnStartDrag) OnStartDrag(this, dragObject);
}

void TControl::Loaded()
{
    TComponent::Loaded();
    // A handler of the size change may free the control.
    const TDispatchGuard guard(this);
    // A description's limits, read after its size, apply now.
    if (FConstraints->HasLimits()) SetBounds(FLeft, FTop, FWidth, FHeight);
    // The resize handlers may have freed the control, so realigning is skipped then.
    if (IsBeingDestroyed()) return;
    RequestAlign();
}

void TControl::ReadState(TReader& reader)
{
    {
        // csReadingState is set only while the parent is taken and the properties are read.
        const TSetMemberScope reading(FControlState, csReadingState);
        if (auto* parent = dynamic_cast<TWinControl*>(reader.Parent())) SetParent(parent);
        TComponent::ReadState(reader);
    }
    // Sends each inherited value whose Parent flag is still set, since SetParent* skipped the
    // message while reading.
    if (FParent) {
        // Values inherited from the parent were not passed on while reading.
        if (FParentColor) Perform(CM_PARENTCOLORCHANGED);
        if (FParentFont) Perform(CM_PARENTFONTCHANGED);
        if (FParentShowHint) Perform(CM_PARENTSHOWHINTCHANGED);
        if (FParentCtl3D) Perform(CM_PARENTCTL3DCHANGED);
        if (FParentBiDiMode) Perform(CM_PARENTBIDIMODECHANGED);
    }
}

void SetCaptureControl(TControl* control)
{
    // Any earlier capture is always released first. A windowed control takes the capture itself; a
    // windowless one needs a parent, or nothing captures.
    ReleaseCapture();
    gCaptureControl = nullptr;
    if (!control) return;
    TWinControl* window = dynamic_cast<TWinControl*>(control);
    if (!window) {
        if (!control->Parent()) return;
        gCaptureControl = control;
        window = control->Parent();
    }
    SetCapture(window->Handle());
}

TControl* GetCaptureControl()
{
    TControl* result = FindControl(GetCapture());
    // Maps the captured window back to its control. The windowless holder is returned only while
    // its parent still has the capture, for example a label whose capture sits on its panel's
    // window.
    if (result && gCaptureControl && gCaptureControl->Parent() == result) return gCaptureControl;
    return result;
}

TCustomForm* GetParentForm(TControl* control)
{
    while (control && control->Parent()) control = control->Parent();
    // Climbs to the topmost parent; null when that is not a form.
    return dynamic_cast<TCustomForm*>(control);
}

TControl* FindDragTarget(TPoint screen, bool allowDisabled)
{
    // Finds the control owning the window under the point, then a windowless child at that point,
    // else that window's control; null when no control owns the window.
    TWinControl* window = FindControl(WindowFromPoint(screen));
    if (!window) return nullptr;
    TControl* control = window->ControlAtPos(window->ScreenToClient(screen), allowDisabled);
    return control ? control : window;
}
