/*
 * Implements a header bar built from two header buttons: the left one carries the caption and the
 * drop arrow, and the right one carries a second caption. Either button can hold the image. Layout
 * splits the width between the buttons, and painting draws background, buttons and border into one
 * off-screen surface. When a header panel is linked, the header moves the panel between its home
 * parent and a floating, pinned place on the form. The left button's down state drops the panel
 * below the header or hides it again. The panel's visibility reports, its hot button and tracked
 * mouse presses feed back into the same steps.
 */
#include "pack/outpanel/OutHeader.h"

#include "pack/outpanel/DrawingHelpers.h"
#include "pack/outpanel/HeaderPanel.h"
#include "platform/base/FlagScope.h"
#include "platform/controls/Form.h"
#include "platform/controls/Screen.h"
#include "platform/core/Input.h"
#include "platform/core/Painting.h"
#include "platform/graphics/Surface.h"

#include <functional>
#include <initializer_list>

TZvCustomOutHeader::TZvCustomOutHeader(TComponent* owner) : TCustomControl(owner)
{
    TControlStyle style = ControlStyle();
    style.Include(csSetCaption);
    style.Include(csOpaque);
    SetControlStyle(style);
    // The height is the two border strips plus 30 pixels; with the default strip size of 0 it is
    // 30.
    SetBounds(Left(), Top(), Screen().Width() / 4, 2 * FBorderSideSize + 30);
    SetColor(clBtnShadow);

    // Only the left button gets the arrow settings and the click and mouse-tracking handlers, so
    // the drop-down works from it alone. Both buttons ask for a new layout when their content
    // changes.
    FLeftButton = new TZvHeaderButton(this);
    FLeftButton->SetArrowAlignment(aaBottom);
    FLeftButton->SetArrowFontSize(6);
    FLeftButton->SetAlign(alLeft);
    FLeftButton->SetColor(Color());
    FLeftButton->SetInset(true);
    FLeftButton->SetImageAlignment(iaLeft);
    FLeftButton->SetParent(this);
    FLeftButton->SetFrameColor(clBlack);
    FLeftButton->OnButtonClick = [this](TObject* sender) { HeaderButtonClick(sender); };
    FLeftButton->OnTrackMouse = [this](TObject* sender, bool& isClose) { HeaderTrackMouse(sender, isClose); };
    FLeftButton->OnContentChanged = [this](TObject*) { LayoutButtons(); };

    FRightButton = new TZvHeaderButton(this);
    FRightButton->SetAlign(alRight);
    FRightButton->SetColor(Color());
    FRightButton->SetInset(true);
    FRightButton->SetImageAlignment(iaRight);
    FRightButton->SetParent(this);
    FRightButton->SetParentFont(false);
    FRightButton->OnContentChanged = [this](TObject*) { LayoutButtons(); };

    // This matches FImageAlignment's starting value iaRight, so the image properties start on the
    // right button.
    FImageButton = FRightButton;
}

TZvCustomOutHeader::~TZvCustomOutHeader()
{
    // The button pointers are cleared before the buttons are freed. Any message the freeing causes
    // then takes Dispatch's plain path, and LayoutButtons returns early. The panel is unlinked
    // last so it no longer points back at this header.
    Destroying();
    TZvCustomHeaderButton* left = FLeftButton;
    TZvCustomHeaderButton* right = FRightButton;
    FLeftButton = FRightButton = FImageButton = nullptr;
    left->Free();
    right->Free();
    UnlinkHeaderPanel();
}

// ---- Appearance ---------------------------------------------------------------

void TZvCustomOutHeader::SetBackgroundMode(TBackgroundPanelMode value)
{
    if (FBackgroundMode == value) return;
    FBackgroundMode = value;
    Invalidate();
}

void TZvCustomOutHeader::SetBorderColor(TColor value)
{
    if (FBorderColor == value) return;
    FBorderColor = value;
    Invalidate();
}

void TZvCustomOutHeader::SetBorderSides(TBorderSides value)
{
    if (FBorderSides == value) return;
    FBorderSides = value;
    Invalidate();
}

void TZvCustomOutHeader::SetBorderSideSize(int value)
{
    if (FBorderSideSize == value) return;
    FBorderSideSize = value;
    Invalidate();
}

void TZvCustomOutHeader::SetGradientBeginColor(TColor value)
{
    if (FGradientBeginColor == value) return;
    FGradientBeginColor = value;
    // The gradient colours are drawn only in a gradient mode; with bkmNone a change is stored
    // without a repaint.
    if (FBackgroundMode != bkmNone) Invalidate();
}

void TZvCustomOutHeader::SetGradientEndColor(TColor value)
{
    if (FGradientEndColor == value) return;
    FGradientEndColor = value;
    if (FBackgroundMode != bkmNone) Invalidate();
}

void TZvCustomOutHeader::SetImageAlignment(TImageAlignment value)
{
    if (FImageAlignment == value) return;
    FImageAlignment = value;
    // Any value other than iaLeft picks the right button.
    TZvCustomHeaderButton& to = value == iaLeft ? *FLeftButton : *FRightButton;
    MoveImage(*FImageButton, to);
    FImageButton = &to;
}

void TZvCustomOutHeader::MoveImage(TZvCustomHeaderButton& from, TZvCustomHeaderButton& to)
{
    // The bitmap, list and index are copied first, then the old button's bitmap is emptied and its
    // list cleared. Its index is left as it was.
    to.SetBitmap(&from.Bitmap());
    to.SetImageList(from.ImageList());
    to.SetImageIndex(from.ImageIndex());
    const TBitmap empty;
    from.SetBitmap(&empty);
    from.SetImageList(nullptr);
}

void TZvCustomOutHeader::SetRightCaptionFont(const TFont& value)
{
    // Passing the button's own font does nothing. Any other font stops ParentRightFont, so a later
    // parent font change no longer overwrites it.
    if (&value == &FRightButton->Font()) return;
    FRightButton->SetFont(value);
    FParentRightFont = false;
}

void TZvCustomOutHeader::SetParentRightFont(bool value)
{
    if (FParentRightFont == value) return;
    FParentRightFont = value;
    // Turning it on copies the parent's font at once; turning it off keeps the current font.
    if (value && Parent()) FRightButton->SetFont(Parent()->Font());
}

// ---- Layout -------------------------------------------------------------------

TRect TZvCustomOutHeader::AdjustBorderRect(TRect r) const
{
    // Each chosen side shrinks by FBorderSideSize. For example, 200×30 with all sides and size 2
    // gives {2,2,198,28}.
    if (FBorderSides.Contains(bdLeft)) r.Left += FBorderSideSize;
    if (FBorderSides.Contains(bdTop)) r.Top += FBorderSideSize;
    if (FBorderSides.Contains(bdRight)) r.Right -= FBorderSideSize;
    if (FBorderSides.Contains(bdBottom)) r.Bottom -= FBorderSideSize;
    return r;
}

// The left caption keeps up to 100 pixels of what it wants and everything
// the right one leaves, plus a pixel of overlap; the right caption gives way.
// Positions count from x = 0, so a left border strip lies over the left
// button.
void TZvCustomOutHeader::LayoutButtons()
{
    // Before the window exists nothing is placed; CreateWnd and WMSize run this again later.
    if (!HandleAllocated() || !FLeftButton || !FRightButton) return;
    const TRect r = AdjustBorderRect({0, 0, Width(), Height()});
    const int width = r.Width(), height = r.Height();
    // Example: width 200, left wants 150 and right wants 130. Left becomes 100, and since 100 >
    // 200-130, right shrinks to 100. The left button gets 101 pixels and the right starts at 100.
    // If right wants 40, the left gets 161.
    const int left = std::min(FLeftButton->GetPreferredWidth(), 100);
    int right = FRightButton->GetPreferredWidth();
    if (left > width - right) right = width - left;
    // While FInLayout is set, AlignControls returns at once, so the buttons' own alignment does
    // not redo these bounds.
    const TFlagScope inLayout(FInLayout);
    FLeftButton->SetBounds(0, r.Top, width - right + 1, height);
    FRightButton->SetBounds(width - right, r.Top, right, height);
}

void TZvCustomOutHeader::AlignControls(TControl* control, TRect& rect)
{
    if (FInLayout) return;
    // Other aligned children are kept inside the border strips.
    TRect inner = AdjustBorderRect(rect);
    TCustomControl::AlignControls(control, inner);
}

void TZvCustomOutHeader::CreateWnd()
{
    TCustomControl::CreateWnd();
    LayoutButtons();
}

// ---- Painting -----------------------------------------------------------------

// Background, right button, left button (its overlap column wins) and border
// are composed off screen and reach the window in one copy.
void TZvCustomOutHeader::WMPaint(TMessage& message)
{
    if (IsBeingDestroyed()) return;
    // A DC passed in WParam is painted straight into, with the child controls painted by the
    // framework. Otherwise the window is painted through the off-screen surface below.
    if (auto* dc = reinterpret_cast<HDC>(message.WParam)) {
        const TCanvasDCScope scope(Canvas(), dc);
        PaintBackground();
        PaintControls(dc, nullptr);
        PaintBorder();
        return;
    }
    const TPaintScope paint(Handle());
    HDC dc = paint.Handle();
    const int width = Width(), height = Height();
    if (width <= 0 || height <= 0) return;
    TSurface image(width, height);
    TDeviceContext buffer(image);
    {
        const TCanvasDCScope scope(Canvas(), &buffer);
        PaintBackground();
        // The right button goes first so the left one's overlap column is drawn over it.
        PaintButton(*FRightButton, &buffer);
        PaintButton(*FLeftButton, &buffer);
        PaintBorder();
    }
    // A single copy means the window never shows a half-drawn header.
    dc->BitBlt(0, 0, width, height, buffer, 0, 0);
}

void TZvCustomOutHeader::PaintButton(TZvCustomHeaderButton& button, HDC dc)
{
    if (!button.Visible()) return;
    const TSavedDCState saved(dc);
    // The origin is moved to the button and the clip set to its size, so the button draws at its
    // own 0,0 and cannot spill out. The saved state restores both for the next button.
    dc->SetViewportOrg({button.Left(), button.Top()});
    dc->IntersectClipRect({0, 0, button.Width(), button.Height()});
    button.Perform(WM_PAINT, reinterpret_cast<std::intptr_t>(dc));
}

void TZvCustomOutHeader::PaintBackground()
{
    TCanvas& canvas = Canvas();
    const int width = ClientWidth(), height = ClientHeight();
    if (FBackgroundMode == bkmGradientHorz || FBackgroundMode == bkmGradientVert) {
        HDC dc = canvas.Handle();
        const TSavedDCState saved(dc);
        dc->IntersectClipRect({0, 0, width, height});
        // A vertical gradient only for bkmGradientVert; any mode other than the two gradient modes
        // fills with Color.
        GradientFill(dc, width, height, FGradientBeginColor, FGradientEndColor, FBackgroundMode == bkmGradientVert);
        return;
    }
    canvas.Brush().SetColor(Color());
    canvas.FillRect({0, 0, width, height});
}

void TZvCustomOutHeader::PaintBorder()
{
    const TRect client = ClientRect();
    Canvas().Brush().SetColor(FBorderColor);
    // Only the strip between the client rect and the inset rect is filled, so with size 0 or no
    // sides nothing is drawn.
    FillRectAround(Canvas(), client, AdjustBorderRect(client));
}

// ---- The header panel link ----------------------------------------------------

void TZvCustomOutHeader::SetHeaderPanel(TZvCustomHeaderPanel* value)
{
    if (value == FHeaderPanel) return;
    if (ComponentState().Contains(csLoading)) {
        // While loading, the panel is parked in FPendingHeaderPanel and linked in Loaded.
        ReplaceReference(*this, FPendingHeaderPanel, value, FHeaderPanel);
        return;
    }
    UnlinkHeaderPanel();
    if (!value) return;
    // A panel serves one header at a time.
    if (value->FOutHeader) value->FOutHeader->SetHeaderPanel(nullptr);
    ReplaceReference(*this, FHeaderPanel, value, FPendingHeaderPanel);
    value->FOutHeader = this;
    value->FNotifyOutHeader = true;
    // From now on, the panel's hot button runs CloseHeaderPanel.
    value->FHotButton->OnInternalClick = [this](TObject*) { CloseHeaderPanel(); };
    // A hidden panel is detached at once.
    if (!value->Visible()) SetHeaderPanelDetached(true);
    // Detaching may run the panel's handlers, which can unlink it; only a panel still linked gets
    // the arrow set.
    if (FHeaderPanel != value) return;
    // The arrow shows exactly while the panel is hidden, and the button starts up.
    SetButtonInCaption(!value->Visible());
    SetButtonDown(false);
}

// The panel stays where it is: a detached panel remains a child of the form.
void TZvCustomOutHeader::UnlinkHeaderPanel()
{
    TZvCustomHeaderPanel* panel = FHeaderPanel;
    if (!panel) return;
    // The panel's back link is cleared only if it still points at this header.
    if (panel->FOutHeader == this) {
        panel->FHotButton->OnInternalClick = nullptr;
        panel->FOutHeader = nullptr;
        panel->FNotifyOutHeader = false;
    }
    ReplaceReference<TZvCustomHeaderPanel>(*this, FHeaderPanel, nullptr, FPendingHeaderPanel);
    ReplaceReference<TWinControl>(*this, FSavedParent, nullptr, FPendingHeaderPanel);
    FDetached = false;
}

void TZvCustomOutHeader::Loaded()
{
    TCustomControl::Loaded();
    if (!FPendingHeaderPanel) return;
    TZvCustomHeaderPanel* panel = FPendingHeaderPanel;
    // The pending link is cleared before SetHeaderPanel so it is not left set.
    ReplaceReference<TZvCustomHeaderPanel>(*this, FPendingHeaderPanel, nullptr, FHeaderPanel);
    SetHeaderPanel(panel);
}

void TZvCustomOutHeader::Notification(TComponent* component, TOperation operation)
{
    TCustomControl::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == FPendingHeaderPanel) FPendingHeaderPanel = nullptr;
    // A freed panel takes the saved place and detached state with it.
    if (component == FHeaderPanel) {
        FHeaderPanel = nullptr;
        FSavedParent = nullptr;
        FDetached = false;
    }
    // A detached panel whose old place is gone stays detached; put back, it
    // stays where it is.
    if (component == FSavedParent) FSavedParent = nullptr;
}

void TZvCustomOutHeader::HeaderPanelVisibleChanged()
{
    TZvCustomHeaderPanel* panel = FHeaderPanel;
    if (!panel) return;
    const bool visible = panel->Visible();
    // Already where it should be: a panel shown in its place, or hidden
    // while detached, is left alone.
    if (FDetached == visible) SetHeaderPanelDetached(!visible);
    // The arrow follows the panel's visibility, as long as the panel is still linked.
    if (FHeaderPanel == panel) SetButtonInCaption(!visible);
}

// Each step may run the panel's handlers (a resize, the focus), which may
// free the panel or this header: the steps stop once either is going.
void TZvCustomOutHeader::SetHeaderPanelDetached(bool detached)
{
    TZvCustomHeaderPanel* panel = FHeaderPanel;
    const TDispatchGuard keepPanel(panel);
    const TDispatchGuard keepSelf(this);
    const auto run = [&](std::initializer_list<std::function<void()>> steps) {
        for (const auto& step : steps) {
            // Each step runs only while the panel and this header are alive and still linked.
            if (panel->IsBeingDestroyed() || IsBeingDestroyed() || FHeaderPanel != panel) return;
            step();
        }
    };
    if (detached) {
        FSavedAlign = panel->Align();
        FSavedBounds = panel->BoundsRect();
        FSavedBevelOuter = panel->BevelOuter();
        FSavedBevelInner = panel->BevelInner();
        FSavedBorderWidth = panel->BorderWidth();
        FSavedButtonType = panel->ButtonType();
        // The saved parent is kept as a reference, so Notification clears it if that parent is
        // freed.
        ReplaceReference<TWinControl>(*this, FSavedParent, panel->Parent(), panel);
        // FDetached is set before the steps, so the panel's hide report finds it already detached
        // and does not detach it again.
        FDetached = true;
        // The form is looked up first; without one, the panel stays in its parent though marked
        // detached.
        TWinControl* form = GetParentForm(this);
        // Example: with border width 3, the width grows by 2·3+2 = 8, so 150 becomes 158. The
        // height grows by one border strip.
        run({[&] { panel->SetVisible(false); }, [&] { panel->SetAlign(alNone); },
             [&] { panel->SetBorderWidth(3); }, [&] { panel->SetBevelOuter(bvRaised); },
             [&] { panel->SetBevelInner(bvLowered); },
             [&] { panel->SetWidth(panel->Width() + 2 * panel->BorderWidth() + 2); },
             [&] { panel->SetButtonType(btPin); }, [&] { panel->SetHeight(panel->Height() + FBorderSideSize); },
             [&] {
                 if (form) panel->SetParent(form);
             }});
        return;
    }
    // The parent is restored before align and bounds so those apply in the old parent. The saved
    // bounds, set last, give back the exact old size and place.
    TWinControl* home = FSavedParent;
    ReplaceReference<TWinControl>(*this, FSavedParent, nullptr, panel);
    FDetached = false;
    run({[&] { panel->SetWidth(panel->Width() - 2 * panel->BorderWidth()); },
         [&] { panel->SetHeight(panel->Height() - FBorderSideSize - 1); },
         [&] { panel->SetBorderWidth(FSavedBorderWidth); }, [&] { panel->SetBevelOuter(FSavedBevelOuter); },
         [&] { panel->SetBevelInner(FSavedBevelInner); },
         [&] {
             if (home) panel->SetParent(home);
         },
         [&] { panel->SetAlign(FSavedAlign); }, [&] { panel->SetBoundsRect(FSavedBounds); },
         [&] { panel->SetButtonType(FSavedButtonType); },
         [&] {
             if (panel->Parent() && panel->Parent()->Visible() && panel->CanFocus()) panel->SetFocus();
         }});
}

// The left button's click: every change of its down state while it shows
// the arrow.
void TZvCustomOutHeader::HeaderButtonClick(TObject* sender)
{
    const TDispatchGuard guard(this);
    // The drop-down's handlers may free this header; the guard keeps it alive long enough to
    // check.
    DropDownHeaderPanel();
    if (IsBeingDestroyed()) return;
    if (OnButtonClick) OnButtonClick(sender);
}

void TZvCustomOutHeader::DropDownHeaderPanel()
{
    TZvCustomHeaderPanel* panel = FHeaderPanel;
    if (!panel) return;
    if (ButtonDown()) {
        // Just below the header's left edge, the panel's outer edge a border
        // and a pixel further left.
        TPoint position{Left() - panel->BorderWidth() - 1, Top() + Height()};
        if (FBorderSides.Contains(bdBottom)) position.Y -= FBorderSideSize;
        if (Parent()) position = Parent()->ClientToScreen(position);
        if (panel->Parent()) position = panel->Parent()->ScreenToClient(position);
        if (OnDropHeaderPanel) {
            // The program's handler may move the position; it may also free the header or unlink
            // the panel.
            OnDropHeaderPanel(this, position);
            if (IsBeingDestroyed() || panel != FHeaderPanel) return;
        }
        const TDispatchGuard keepPanel(panel);
        panel->SetBounds(position.X, position.Y, panel->Width(), panel->Height());
        if (panel->IsBeingDestroyed() || panel != FHeaderPanel) return;
        panel->BringToFront();
        SetPanelVisibleQuietly(true);
    } else if (FDetached) {
        SetPanelVisibleQuietly(false);
    }
}

// Shows or hides the panel without the panel telling the header.
void TZvCustomOutHeader::SetPanelVisibleQuietly(bool visible)
{
    TZvCustomHeaderPanel* panel = FHeaderPanel;
    // Callers must have a linked panel. The struct's destructor turns reports back on even if
    // SetVisible throws, but only while the panel is still linked.
    panel->FNotifyOutHeader = false;
    struct TNotifyAgain {
        TZvCustomOutHeader* Header;
        TZvCustomHeaderPanel* Panel;
        ~TNotifyAgain()
        {
            if (Header->FHeaderPanel == Panel) Panel->FNotifyOutHeader = true;
        }
    } notifyAgain{this, panel};
    panel->SetVisible(visible);
}

// A press elsewhere closes the dropped panel unless it lands inside it.
void TZvCustomOutHeader::HeaderTrackMouse(TObject* sender, bool& isClose)
{
    // isClose becomes false only when the cursor is inside the panel. With no panel, the value
    // passed in stands, and the program's handler may still change it.
    if (FHeaderPanel)
        isClose = !FHeaderPanel->ClientRect().Contains(FHeaderPanel->ScreenToClient(GetCursorPos()));
    if (OnTrackMouse) OnTrackMouse(sender, isClose);
}

// The panel's hot button: a cross in its place hides it (and the panel's
// report detaches it); a pin while dropped puts it back.
void TZvCustomOutHeader::CloseHeaderPanel()
{
    if (!FHeaderPanel) return;
    // The arrow is still shown while the panel is dropped, because the quiet show does not report.
    // No arrow means the panel is in its place.
    if (!ButtonInCaption()) {
        FHeaderPanel->SetVisible(false);
        return;
    }
    const TDispatchGuard keepSelf(this);
    if (FDetached) SetHeaderPanelDetached(false);
    if (IsBeingDestroyed()) return;
    SetButtonInCaption(false);
    // With the arrow gone, the button going up no longer hides the panel, which is now back in
    // place.
    SetButtonDown(false);
}

// ---- Input --------------------------------------------------------------------

bool TZvCustomOutHeader::WantsKey(std::uint16_t key)
{
    // Escape is claimed only while the panel is dropped, so it closes the panel instead of going
    // on as usual.
    return key == VK_ESCAPE && ButtonDown() && FHeaderPanel;
}

void TZvCustomOutHeader::KeyDown(std::uint16_t& key, TShiftState)
{
    // Going up runs the left button's click, which hides the dropped panel.
    if (key == VK_ESCAPE && ButtonDown() && FHeaderPanel) SetButtonDown(false);
}

void TZvCustomOutHeader::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // Taking focus lets Escape reach KeyDown. The focus handlers may free the header, hence the
    // guard.
    if (Visible() && CanFocus()) {
        const TDispatchGuard guard(this);
        SetFocus();
        if (IsBeingDestroyed()) return;
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

// ---- Messages -----------------------------------------------------------------

void TZvCustomOutHeader::WMSize(TMessage& message)
{
    // The base handling runs first so Width and Height are current when the buttons are placed.
    TCustomControl::Dispatch(message);
    LayoutButtons();
}

void TZvCustomOutHeader::CMColorChanged(TMessage& message)
{
    TCustomControl::Dispatch(message);
    FLeftButton->SetColor(Color());
    FRightButton->SetColor(Color());
}

// The header's own font does not follow its parent; its captions may.
void TZvCustomOutHeader::CMParentFontChanged(TMessage&)
{
    // No call to the base handling: the header's own font stays as it is, and each caption follows
    // only if its setting says so.
    if (!Parent()) return;
    if (FParentRightFont) FRightButton->SetFont(Parent()->Font());
    if (ParentFont()) FLeftButton->SetFont(Parent()->Font());
}

void TZvCustomOutHeader::CMTextChanged(TMessage& message)
{
    TCustomControl::Dispatch(message);
    // The header's caption is shown by the left button.
    FLeftButton->SetCaption(Caption());
    Invalidate();
}

void TZvCustomOutHeader::Dispatch(TMessage& message)
{
    if (!FLeftButton) {
        // Constructing or destroying: the buttons are not there.
        TCustomControl::Dispatch(message);
        return;
    }
    switch (message.Msg) {
    case WM_PAINT: WMPaint(message); return;
    case WM_SIZE: WMSize(message); return;
    // WMPaint covers every pixel, so erasing is skipped to avoid flicker.
    case WM_ERASEBKGND: message.Result = 1; return;
    case CM_COLORCHANGED: CMColorChanged(message); return;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(message); return;
    case CM_TEXTCHANGED: CMTextChanged(message); return;
    default: TCustomControl::Dispatch(message); return;
    }
}
