#include "pack/outpanel/SplitterPanel.h"

#include "platform/base/FlagScope.h"
#include "platform/base/Stream.h"
#include "platform/controls/Form.h"
#include "platform/controls/Screen.h"
#include "platform/core/AnimationSteps.h"
#include "platform/core/Input.h"
#include "platform/core/Keys.h"
#include "platform/core/Painting.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

TCustomZvSplitterPanel::TCustomZvSplitterPanel(TComponent* owner) : TCustomPanel(owner)
{
    // A new panel does not show its name.
    TControlStyle style = ControlStyle();
    style.Exclude(csSetCaption);
    SetControlStyle(style);
    SetBevelInner(bvLowered);
    SetBevelOuter(bvNone);
}

TCustomZvSplitterPanel::~TCustomZvSplitterPanel()
{
    // The form's window procedure and the active control's key handler must
    // not be left pointing at a panel that is gone.
    if (FDragging) StopDragging();
}

int TCustomZvSplitterPanel::BevelSize() const
{
    return (BevelInner() != bvNone ? BevelWidth() : 0) + (BevelOuter() != bvNone ? BevelWidth() : 0);
}

bool TCustomZvSplitterPanel::DockedToSide(TAlign align)
{
    return align == alTop || align == alBottom || align == alLeft || align == alRight;
}

// --- Panes ---------------------------------------------------------------------

int TCustomZvSplitterPanel::PaneCount()
{
    int count = 0;
    while (Pane(count)) ++count;
    return count;
}

int TCustomZvSplitterPanel::VisiblePaneCount()
{
    int count = 0;
    while (VisiblePane(count)) ++count;
    return count;
}

TCustomZvSplitterPanel* TCustomZvSplitterPanel::Pane(int index)
{
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* pane = dynamic_cast<TCustomZvSplitterPanel*>(Controls(i)); pane && pane->FIsPane && index-- == 0)
            return pane;
    return nullptr;
}

TCustomZvSplitterPanel* TCustomZvSplitterPanel::VisiblePane(int index)
{
    const bool designing = ComponentState().Contains(csDesigning);
    for (int i = 0; TCustomZvSplitterPanel* pane = Pane(i); ++i)
        if ((designing || pane->Visible()) && index-- == 0) return pane;
    return nullptr;
}

void TCustomZvSplitterPanel::GetPanes(TCustomZvSplitterPanel*& docked, TCustomZvSplitterPanel*& fill)
{
    TCustomZvSplitterPanel* first = Pane(0);
    TCustomZvSplitterPanel* second = Pane(1);
    if (first && DockedToSide(first->Align())) {
        docked = first;
        fill = second;
    } else {
        docked = second;
        fill = first;
    }
}

// --- Layout ----------------------------------------------------------------------

void TCustomZvSplitterPanel::AlignControls(TControl* control, TRect& rect)
{
    rect = ClientRect();
    if (FPlainLayout) {
        // The standard alignment puts the control that asked first among
        // those of its kind; the children keep their own order instead.
        (void)control;
        TCustomPanel::AlignControls(nullptr, rect);
        return;
    }
    AdjustClientRect(rect);
    TCustomZvSplitterPanel* first = VisiblePane(0);
    TCustomZvSplitterPanel* second = VisiblePane(1);
    if (!first || !second || (!DockedToSide(first->Align()) && !DockedToSide(second->Align()))) {
        AlignEvenly(rect);
        return;
    }
    FSplitterShown = true;
    TCustomZvSplitterPanel *docked, *fill;
    GetPanes(docked, fill);
    SetPanes(docked, fill);
    AlignDockedPane(FDockedPane, rect);
    if (FFillPane) FFillPane->SetBoundsRect(rect);
}

void TCustomZvSplitterPanel::AlignEvenly(TRect& area)
{
    FSplitterShown = false;
    const int n = VisiblePaneCount();
    if (n == 0) return;
    TCustomZvSplitterPanel* first = VisiblePane(0);
    if (n == 1) {
        first->SetBoundsRect(area);
        SetPanes(first, nullptr);
        return;
    }
    TCustomZvSplitterPanel* second = VisiblePane(1);
    // The share is used as the first pane's right or bottom edge, not added
    // to the area's left or top: panels inside borders keep this layout.
    if (FAlignmentType == atHorizontal) {
        const int w = area.Width() / n;
        first->SetBoundsRect({area.Left, area.Top, w, area.Bottom});
        second->SetBoundsRect({w, area.Top, area.Right, area.Bottom});
    } else {
        const int h = (area.Height() - FSplitterSize) / n;
        first->SetBoundsRect({area.Left, area.Top, area.Right, h});
        second->SetBoundsRect({area.Left, h, area.Right, area.Bottom});
    }
    SetPanes(FDockedPane, second);
}

// The container hears of the end of the panes it refers to, whoever owns
// them.
void TCustomZvSplitterPanel::SetPanes(TCustomZvSplitterPanel* docked, TCustomZvSplitterPanel* fill)
{
    ReplaceReference(*this, FDockedPane, docked, fill);
    ReplaceReference(*this, FFillPane, fill, FDockedPane);
}

bool TCustomZvSplitterPanel::PaneAnimating() const
{
    return (FDockedPane && FDockedPane->FAnimating) || (FFillPane && FFillPane->FAnimating);
}

void TCustomZvSplitterPanel::AlignDockedPane(TCustomZvSplitterPanel* pane, TRect& area)
{
    const int areaWidth = area.Width(), areaHeight = area.Height();
    if (areaWidth == 0 || areaHeight == 0) return;
    const bool sideways = Sideways(pane->Align());
    int w = pane->Width(), h = pane->Height();
    if (FKeepProportions && VisiblePaneCount() == 2) {
        if (sideways)
            w = static_cast<int>(areaWidth * FProportion);
        else
            h = static_cast<int>(areaHeight * FProportion);
    }
    // A slide may take a pane below the minimum; a small area has none.
    if (!PaneAnimating()) {
        int& size = sideways ? w : h;
        const int room = sideways ? areaWidth : areaHeight;
        if (room >= 2 * FMinSize) {
            if (size < FMinSize) size = FMinSize;
            if (room - size < FMinSize) size = room - FMinSize;
        }
    }
    TRect r;
    switch (pane->Align()) {
    case alTop:
        r = {area.Left, area.Top, area.Right, std::min(area.Top + h, area.Bottom)};
        area.Top = std::min(r.Bottom + FSplitterSize, area.Bottom);
        break;
    case alBottom:
        r = {area.Left, std::max(area.Bottom - h, area.Top), area.Right, area.Bottom};
        area.Bottom = std::max(r.Top - FSplitterSize, area.Top);
        break;
    case alLeft:
        r = {area.Left, area.Top, std::min(area.Left + w, area.Right), area.Bottom};
        area.Left = std::min(r.Right + FSplitterSize, area.Right);
        break;
    default:  // alRight
        r = {std::max(area.Right - w, area.Left), area.Top, area.Right, area.Bottom};
        area.Right = std::max(r.Left - FSplitterSize, area.Left);
        break;
    }
    pane->SetBoundsRect(r);
}

int TCustomZvSplitterPanel::SizeAlongAxis(TCustomZvSplitterPanel* pane, bool sideways) const
{
    return sideways ? pane->Width() : pane->Height();
}

void TCustomZvSplitterPanel::SetSizeAlongAxis(TCustomZvSplitterPanel* pane, bool sideways, int size)
{
    if (sideways)
        pane->SetWidth(size);
    else
        pane->SetHeight(size);
}

void TCustomZvSplitterPanel::SetSplitterSize(int value)
{
    if (FSplitterSize == value) return;
    FSplitterSize = value;
    Realign();
}

void TCustomZvSplitterPanel::SetMinSize(int value)
{
    if (FMinSize == value) return;
    FMinSize = value;
    // Only a pane docked to a side has a size of its own to keep: evenly
    // split panes are placed by the share alone.
    if (VisiblePaneCount() != 2 || !FDockedPane || !DockedToSide(FDockedPane->Align())) return;
    const bool sideways = Sideways(FDockedPane->Align());
    if ((sideways ? Width() : Height()) < 2 * FMinSize) return;
    TCustomZvSplitterPanel *docked, *fill;
    GetPanes(docked, fill);
    if (!docked || !fill) return;
    const int dockedSize = SizeAlongAxis(docked, sideways), fillSize = SizeAlongAxis(fill, sideways);
    if (dockedSize < FMinSize)
        SetSizeAlongAxis(docked, sideways, FMinSize);
    else if (fillSize < FMinSize)
        SetSizeAlongAxis(docked, sideways, dockedSize - (FMinSize - fillSize));
}

void TCustomZvSplitterPanel::SetAlign(TAlign value)
{
    auto* container = dynamic_cast<TCustomZvSplitterPanel*>(Parent());
    const bool turning = DockedToSide(Align()) && DockedToSide(value) && Sideways(Align()) != Sideways(value);
    if (turning && container && Visible()) FreezeProportions(container);
    TCustomPanel::SetAlign(value);
    if (container && Visible()) ReleaseProportions(container);
}

void TCustomZvSplitterPanel::SetAlignmentType(TAlignmentType value)
{
    if (FAlignmentType == value) return;
    FAlignmentType = value;
    FreezeProportions(this);
    Realign();
    ReleaseProportions(this);
}

void TCustomZvSplitterPanel::FreezeProportions(TCustomZvSplitterPanel* container)
{
    if (!container || container->VisiblePaneCount() < 2) return;
    TCustomZvSplitterPanel *docked, *fill;
    container->GetPanes(docked, fill);
    if (!docked || !fill) return;
    container->FKeepProportions = true;
    const bool sideways = Sideways(docked->Align());
    const double dockedSize = sideways ? docked->Width() : docked->Height();
    const double fillSize = sideways ? fill->Width() : fill->Height();
    // The container's own bar lies between the two.
    container->FProportion = dockedSize / (dockedSize + fillSize + container->FSplitterSize);
    FreezeProportions(docked);
    FreezeProportions(fill);
}

void TCustomZvSplitterPanel::ReleaseProportions(TCustomZvSplitterPanel* container)
{
    if (!container || container->VisiblePaneCount() < 2) return;
    TCustomZvSplitterPanel *docked, *fill;
    container->GetPanes(docked, fill);
    container->FKeepProportions = false;
    ReleaseProportions(docked);
    ReleaseProportions(fill);
}

void TCustomZvSplitterPanel::Notification(TComponent* component, TOperation operation)
{
    TCustomPanel::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == FHookedControl) {
        FHookedControl = nullptr;
        FSavedOnKeyDown = nullptr;
    }
    if (component == FHookedForm) FHookedForm = nullptr;
    if (component == FDockedPane || component == FFillPane) {
        // The pane is on its way out: it no longer counts, and a container
        // left without panes aligns its other children as a plain panel
        // from now on.
        if (component == FDockedPane) FDockedPane = nullptr;
        if (component == FFillPane) FFillPane = nullptr;
        FPlainLayout = false;
        int remaining = 0;
        for (int i = 0; TCustomZvSplitterPanel* pane = Pane(i); ++i)
            if (pane != component) ++remaining;
        if (remaining == 0) {
            FPlainLayout = true;
            if (!IsBeingDestroyed()) Realign();
        }
    }
}

// --- Stored flags ------------------------------------------------------------------

void TCustomZvSplitterPanel::DefineProperties(TFiler& filer)
{
    TCustomPanel::DefineProperties(filer);
    filer.DefineBinaryProperty(
        "Data",
        [this](TStream& stream) {
            std::uint8_t flags[2] = {0, 0};
            stream.ReadBuffer(flags, sizeof flags);
            FPlainLayout = flags[0] != 0;
            FIsPane = flags[1] != 0;
        },
        [this](TStream& stream) {
            const std::uint8_t flags[2] = {FPlainLayout ? std::uint8_t(1) : std::uint8_t(0),
                                           FIsPane ? std::uint8_t(1) : std::uint8_t(0)};
            stream.WriteBuffer(flags, sizeof flags);
        },
        true);
}

// --- The bar ------------------------------------------------------------------------

bool TCustomZvSplitterPanel::VerticalBar() const
{
    return FDockedPane && Sideways(FDockedPane->Align());
}

TRect TCustomZvSplitterPanel::GetSplitterRect()
{
    if (!FDockedPane) return {};
    const TRect p = FDockedPane->BoundsRect();
    switch (FDockedPane->Align()) {
    case alTop: return {p.Left, p.Bottom, p.Right, p.Bottom + FSplitterSize};
    case alBottom: return {p.Left, p.Top - FSplitterSize, p.Right, p.Top};
    case alLeft: return {p.Right, p.Top, p.Right + FSplitterSize, p.Bottom};
    case alRight: return {p.Left - FSplitterSize, p.Top, p.Left, p.Bottom};
    default: return {};
    }
}

TRect TCustomZvSplitterPanel::BarRectAt(int x, int y) const
{
    const TRect p = FDockedPane ? FDockedPane->BoundsRect() : TRect{};
    if (VerticalBar()) return {x, p.Top, x + FSplitterSize, p.Bottom};
    return {p.Left, y, p.Right, y + FSplitterSize};
}

void TCustomZvSplitterPanel::Paint()
{
    if (FDragging) DrawDragLine(FDragX, FDragY);
    TCustomPanel::Paint();
    if (FSplitterShown && FDockedPane) {
        Canvas().Pen().SetMode(pmCopy);
        const TRect bar = GetSplitterRect();
        DrawBar(Canvas(), bar.Left, bar.Top, false);
    }
    if (FDragging) DrawDragLine(FDragX, FDragY);
}

void TCustomZvSplitterPanel::DrawBar(TCanvas& canvas, int x, int y, bool dragLine)
{
    const TRect r = BarRectAt(x, y);
    canvas.Pen().SetColor(clBtnFace);
    canvas.Pen().SetWidth(FSplitterSize);
    canvas.Pen().SetStyle(psSolid);
    if (VerticalBar()) {
        const int middle = (r.Left + r.Right) / 2;
        canvas.MoveTo(middle, r.Top);
        canvas.LineTo(middle, r.Bottom);
    } else {
        const int middle = (r.Top + r.Bottom) / 2;
        canvas.MoveTo(r.Left, middle);
        canvas.LineTo(r.Right, middle);
    }
    if (!dragLine && ComponentState().Contains(csDesigning)) {
        // The designer's mark of where the bar is.
        canvas.Pen().SetStyle(psDot);
        canvas.Pen().SetMode(pmCopy);
        canvas.Pen().SetColor(clBtnShadow);
        canvas.Pen().SetWidth(1);
        canvas.Brush().SetStyle(bsClear);
        canvas.Brush().SetColor(clBtnFace);
        canvas.Rectangle(r);
    }
}

// The line combines the pixels with the bar's colour by exclusive or, so
// drawing it again at the same place takes it away.
void TCustomZvSplitterPanel::DrawDragLine(int x, int y)
{
    if (!FDragContext) return;
    TCanvas canvas;
    canvas.SetHandle(FDragContext);
    canvas.Pen().SetMode(pmXor);
    if (VerticalBar())
        DrawBar(canvas, x + FGrabOffset, y, true);
    else
        DrawBar(canvas, x, y + FGrabOffset, true);
    canvas.SetHandle(nullptr);
}

void TCustomZvSplitterPanel::WMSetCursor(TMessage& message)
{
    const TPoint p = ScreenToClient(GetCursorPos());
    const bool designing = ComponentState().Contains(csDesigning);
    if (FSplitterShown && FDockedPane && GetSplitterRect().Contains(p) &&
        (!designing || GetAsyncKeyState(VK_CONTROL) < 0)) {
        ::SetCursor(Screen().Cursors(VerticalBar() ? crHSplit : crVSplit));
        message.Result = 1;
        return;
    }
    TCustomPanel::Dispatch(message);
}

// --- Dragging the bar ------------------------------------------------------------------

void TCustomZvSplitterPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomPanel::MouseDown(button, shift, x, y);
    if (IsBeingDestroyed()) return;
    if (FSplitterShown && FDockedPane && button == mbLeft && !FDragging) {
        const TRect bar = GetSplitterRect();
        if (bar.Contains({x, y})) StartDragging(x, y, bar);
    } else if (button == mbRight && FDragging) {
        StopDragging();
    }
}

void TCustomZvSplitterPanel::StartDragging(int x, int y, const TRect& bar)
{
    // Over the panes too: the context clips siblings but not children.
    FDragContext = GetDCEx(Handle(), nullptr, DCX_CACHE | DCX_CLIPSIBLINGS | DCX_LOCKWINDOWUPDATE);
    HookForm();
    FDragging = true;
    FDragX = x;
    FDragY = y;
    FGrabOffset = VerticalBar() ? bar.Left - x : bar.Top - y;
    DrawDragLine(FDragX, FDragY);
    if (TCustomForm* form = GetParentForm(this); form && form->ActiveControl()) {
        FHookedControl = form->ActiveControl();
        FHookedControl->FreeNotification(this);
        FSavedOnKeyDown = FHookedControl->OnKeyDown;
        FHookedControl->OnKeyDown = [this](TObject* sender, std::uint16_t& key, TShiftState shift) {
            HookedKeyDown(sender, key, shift);
        };
    }
}

void TCustomZvSplitterPanel::MouseMove(TShiftState shift, int x, int y)
{
    TCustomPanel::MouseMove(shift, x, y);
    if (!FDragging || IsBeingDestroyed()) return;
    const int limit = FMinSize + BevelSize() + BorderWidth();
    // The far limit is applied second, so it wins in a panel too small for
    // both.
    if (VerticalBar()) {
        x = std::max(x, limit - FGrabOffset);
        x = std::min(x, Width() - FSplitterSize - limit - FGrabOffset);
        if (x == FDragX) return;
    } else {
        y = std::max(y, limit - FGrabOffset);
        y = std::min(y, Height() - FSplitterSize - limit - FGrabOffset);
        if (y == FDragY) return;
    }
    DrawDragLine(FDragX, FDragY);
    FDragX = x;
    FDragY = y;
    DrawDragLine(FDragX, FDragY);
}

void TCustomZvSplitterPanel::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomPanel::MouseUp(button, shift, x, y);
    // The layer gave the mouse back before the left release was handled.
    if (!FDragging || IsBeingDestroyed() || button != mbLeft) return;
    StopDragging();
    Canvas().Pen().SetMode(pmCopy);
    if (VerticalBar())
        ApplySplitterPosition(FDragX + FGrabOffset, FDragY);
    else
        ApplySplitterPosition(FDragX, FDragY + FGrabOffset);
}

void TCustomZvSplitterPanel::ApplySplitterPosition(int x, int y)
{
    if (!FDockedPane) return;
    const int inset = BorderWidth() + BevelSize();
    TCustomZvSplitterPanel* pane = FDockedPane;
    switch (pane->Align()) {
    case alTop:
        if (pane->Height() != y - inset) pane->SetHeight(y - inset);
        break;
    case alBottom:
        if (const int h = Height() - y - FSplitterSize - inset; pane->Height() != h) pane->SetHeight(h);
        break;
    case alLeft:
        if (pane->Width() != x - inset) pane->SetWidth(x - inset);
        break;
    case alRight:
        if (const int w = Width() - x - FSplitterSize - inset; pane->Width() != w) pane->SetWidth(w);
        break;
    default: break;
    }
    if (ComponentState().Contains(csDesigning)) NotifyDesigner(this);
}

// Runs none of the program's handlers, so it can end a drag from
// anywhere (a key handler, the form's window procedure, a destructor).
void TCustomZvSplitterPanel::StopDragging()
{
    if (!FDragging) return;
    FDragging = false;
    // Without a window the context went with it.
    if (HandleAllocated()) DrawDragLine(FDragX, FDragY);
    ReleaseDC(nullptr, FDragContext);
    FDragContext = nullptr;
    UnhookForm();
    RestoreKeyHandler();
    if (!HandleAllocated() || IsBeingDestroyed()) return;
    // A pane that painted itself while the line lay over it (a caret, a hot
    // item) kept part of the line or lost it, and taking the line away put
    // it back there: the container and its panes paint once more.
    WindowPainting::InvalidateExposed(Handle(), ClientRect());
    // A cancelled drag leaves the left button down: the press that started
    // it ends here, without a click and without the mouse.
    if (!FReleasing) {
        if (MouseCapture()) SetMouseCapture(false);
        TControlState state = ControlState();
        state.Exclude(csClicked);
        SetControlState(state);
    }
}

void TCustomZvSplitterPanel::RestoreKeyHandler()
{
    if (!FHookedControl) return;
    FHookedControl->OnKeyDown = FSavedOnKeyDown;
    FHookedControl->RemoveFreeNotification(this);
    FHookedControl = nullptr;
    FSavedOnKeyDown = nullptr;
}

void TCustomZvSplitterPanel::HookForm()
{
    TCustomForm* form = GetParentForm(this);
    if (!form) return;
    FHookedForm = form;
    FHookedForm->FreeNotification(this);
    FOldFormWndProc = form->WindowProc;
    form->WindowProc = [this](TMessage& message) { FormHookProc(message); };
}

void TCustomZvSplitterPanel::UnhookForm()
{
    if (!FHookedForm) return;
    FHookedForm->WindowProc = FOldFormWndProc;
    FHookedForm->RemoveFreeNotification(this);
    FHookedForm = nullptr;
}

// Runs in place of the form's window procedure during a drag: the form
// losing the mouse mode or its window, or moving or changing size, ends the
// drag first.
void TCustomZvSplitterPanel::FormHookProc(TMessage& message)
{
    // StopDragging puts the old procedure back, which destroys the one
    // running now; what it needs afterwards is copied here first. It runs
    // none of the program's code, so the form always gets the message.
    const TWndMethod previous = FOldFormWndProc;
    if (message.Msg == WM_CANCELMODE || message.Msg == WM_DESTROY || MovesOrSizes(message)) StopDragging();
    previous(message);
}

// The drag's context was cut to the window as it was: before the window
// moves or changes size the line is taken away and the drag ends, so it is
// never drawn where the window no longer is (over a frame, say).
bool TCustomZvSplitterPanel::MovesOrSizes(const TMessage& message)
{
    if (message.Msg != WM_WINDOWPOSCHANGING) return false;
    const auto* pos = reinterpret_cast<const TWindowPos*>(message.LParam);
    if (!pos || !pos->Window) return false;
    const TRect now = pos->Window->Bounds();
    return pos->X != now.Left || pos->Y != now.Top || pos->CX != now.Width() || pos->CY != now.Height();
}

void TCustomZvSplitterPanel::HookedKeyDown(TObject* sender, std::uint16_t& key, TShiftState shift)
{
    if (key == VK_ESCAPE || (key == VK_TAB && shift.Contains(ssAlt))) {
        key = 0;
        StopDragging();
        return;
    }
    if (FSavedOnKeyDown) FSavedOnKeyDown(sender, key, shift);
}

void TCustomZvSplitterPanel::CMDesignHitTest(TMessage& message)
{
    if (message.WParam & MK_CONTROL) {
        message.Result = 1;
        return;
    }
    if (FDragging) {
        const TPoint p = PointFromLParam(message.LParam);
        const TFlagScope releasing(FReleasing);
        MouseUp(mbLeft, {}, p.X, p.Y);
        ReleaseCapture();
    }
    message.Result = 0;
}

void TCustomZvSplitterPanel::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_SETCURSOR: WMSetCursor(message); return;
    case WM_LBUTTONUP: {
        // A release ends the drag itself: losing the mouse on the way is not
        // a cancel.
        const TFlagScope releasing(FReleasing);
        TCustomPanel::Dispatch(message);
        return;
    }
    case WM_CAPTURECHANGED:
        if (!FReleasing) StopDragging();
        TCustomPanel::Dispatch(message);
        return;
    case WM_CANCELMODE:
    case WM_DESTROY:
        // The window goes (the form is being freed, say) while the drag's
        // context still reaches it.
        StopDragging();
        TCustomPanel::Dispatch(message);
        return;
    case WM_WINDOWPOSCHANGING:
        if (MovesOrSizes(message)) StopDragging();
        TCustomPanel::Dispatch(message);
        return;
    case CM_DESIGNHITTEST: CMDesignHitTest(message); return;
    case CM_VISIBLECHANGED: CMVisibleChanged(message); return;
    default: TCustomPanel::Dispatch(message);
    }
}

// --- Smooth show and hide ---------------------------------------------------------------

void TCustomZvSplitterPanel::DoSmoothVisible(bool newVisibleValue)
{
    if (OnSmoothVisible) OnSmoothVisible(this, newVisibleValue);
}

bool TCustomZvSplitterPanel::Quiet() const
{
    return ComponentState().Contains(csLoading) || ComponentState().Contains(csDesigning);
}

void TCustomZvSplitterPanel::VisibleChanging()
{
    TCustomPanel::VisibleChanging();
    if (!Visible()) return;
    if (!Quiet()) DoSmoothVisible(false);
    SmoothChange(false);
}

void TCustomZvSplitterPanel::CMVisibleChanged(TMessage& message)
{
    TCustomPanel::Dispatch(message);
    if (!Visible()) {
        // The slide left this pane at no size; it comes back at its own.
        if (FRestorePending) {
            if (FRestoreWidth)
                SetWidth(FRestoreSize);
            else
                SetHeight(FRestoreSize);
            FRestorePending = false;
        }
        return;
    }
    SmoothChange(true);
    if (!Quiet()) DoSmoothVisible(true);
}

void TCustomZvSplitterPanel::SmoothChange(bool showing)
{
    if (ComponentState().Contains(csLoading)) {
        FSmoothPending = true;
        FPendingVisible = showing;
        return;
    }
    FRestorePending = false;
    auto* container = dynamic_cast<TCustomZvSplitterPanel*>(Parent());
    if (!container) return;
    if (Visible() && container->VisiblePaneCount() < 2) return;
    if (container->PaneCount() < 2) return;
    // A hide held back while the description was read finds the pane hidden
    // already: nothing is on screen to slide, and the sizes to come back to
    // are those the container kept before its first layout.
    if (!showing && !Visible()) return;
    TCustomZvSplitterPanel *docked, *fill;
    container->GetPanes(docked, fill);
    const bool sideways = Sideways(docked->Align());
    const int start = !docked->Visible() || (showing && docked == this) ? 0 : SizeAlongAxis(docked, sideways);
    int delta;
    if (!showing) {
        container->KeepPaneSizes();
        delta = SizeAlongAxis(this, sideways);
    } else {
        delta = FSavedSize;
    }
    if ((showing && docked != this) || (!showing && docked == this)) delta = -delta;

    FAnimating = true;
    struct TAnimatingEnd {
        bool& Flag;
        ~TAnimatingEnd() { Flag = false; }
    } animatingEnd{FAnimating};
    if (!container->FSmoothVisible) {
        SetSizeAlongAxis(docked, sideways, docked->FSavedSize);
        return;
    }
    // More steps than pixels to move would only repeat sizes, and a huge
    // count would hold the program for hours: a step moves a pixel at least.
    const int count = std::min(container->FSmoothStepCount, std::max(std::abs(delta), 1));
    if (!ComponentState().Contains(csDesigning) && count > 0) {
        RunAnimationSteps(count, container->FSmoothStepDelay, [&](int step) {
            int v = static_cast<int>(static_cast<std::int64_t>(step + 1) * delta / count) + start;
            if (docked != this) v -= container->FSplitterSize;
            SetSizeAlongAxis(docked, sideways, v);
            docked->Refresh();
            if (fill) fill->Refresh();
        });
    }
    if (showing) {
        SetSizeAlongAxis(docked, sideways, docked->FSavedSize);
    } else {
        FRestorePending = true;
        FRestoreWidth = sideways;
        FRestoreSize = FSavedSize;
    }
}

// Both panes remember their sizes along the axis, for when a hidden one
// shows again.
void TCustomZvSplitterPanel::KeepPaneSizes()
{
    TCustomZvSplitterPanel *docked, *fill;
    GetPanes(docked, fill);
    if (!docked || !fill) return;
    const bool sideways = Sideways(docked->Align());
    docked->FSavedSize = SizeAlongAxis(docked, sideways);
    fill->FSavedSize = SizeAlongAxis(fill, sideways);
}

void TCustomZvSplitterPanel::Loaded()
{
    // The first layout gives a pane whose sibling the description hides the
    // whole area: the sizes as designed are kept before it, so the layout
    // comes back when the sibling shows.
    if (VisiblePaneCount() < PaneCount()) KeepPaneSizes();
    TCustomPanel::Loaded();
    if (FSmoothPending) {
        FSmoothPending = false;
        SmoothChange(FPendingVisible);
    }
}
