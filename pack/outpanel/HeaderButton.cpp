/*
 * A header caption control that paints an optional image, the caption and, in ButtonInCaption
 * mode, a drop-down button around them with an arrow part. Paint measures the arrow once, then
 * PaintButton, PaintImageArea and PaintCaptionArea each take their part of one shrinking content
 * rectangle, and PaintFrame draws the frame. PaintCaptionArea stores FButtonRect and FArrowRect,
 * and MouseDown, MouseMove and WMTrackMouse hit-test against them. Down-state changes go through
 * SetButtonDown and SetArrowButtonDown, which register with the mouse manager and run DoDropDown
 * to show the menu or raise OnButtonClick. Handlers may destroy the button, so calls stop on
 * IsBeingDestroyed.
 */
#include "pack/outpanel/HeaderButton.h"

#include "pack/outpanel/DrawingHelpers.h"
#include "pack/outpanel/HeaderPanel.h"
#include "pack/outpanel/MouseManager.h"
#include "pack/outpanel/OutHeader.h"
#include "platform/app/Application.h"
#include "platform/base/FlagScope.h"
#include "platform/controls/Form.h"
#include "platform/controls/Menus.h"
#include "platform/graphics/FontEngine.h"

#include <algorithm>

TZvCustomHeaderButton::TZvCustomHeaderButton(TComponent* owner)
    : TGraphicControl(owner), FBitmap(std::make_unique<TBitmap>())
{
    TControlStyle style = ControlStyle();
    style.Include(csSetCaption);
    style.Include(csOpaque);
    SetControlStyle(style);
    SetBounds(Left(), Top(), 100, 30);
    SetColor(clBtnFace);
    // Bitmap edits take the same ContentChanged path as image-list changes, so the owner is told
    // and the button repaints.
    FBitmap->OnChange = [this](TObject*) { ContentChanged(); };
}

TZvCustomHeaderButton::~TZvCustomHeaderButton()
{
    // Dropping the image list first releases its change link and reference before the bitmap goes.
    // The mouse manager is touched only when it exists.
    SetImageList(nullptr);
    FBitmap.reset();
    if (MouseManagerExists()) MouseManager().UnregisterButton(this);
}

// ---- Properties -------------------------------------------------------------

void TZvCustomHeaderButton::SetArrowAlignment(TArrowAlignment value)
{
    if (FArrowAlignment == value) return;
    FArrowAlignment = value;
    Invalidate();
}

void TZvCustomHeaderButton::SetArrowFontSize(int value)
{
    if (FArrowFontSize == value) return;
    FArrowFontSize = value;
    Invalidate();
}

void TZvCustomHeaderButton::SetButtonInCaption(bool value)
{
    if (FButtonInCaption == value) return;
    FButtonInCaption = value;
    // Clears any down arrow under the new mode.
    SetArrowButtonDown(false);
    Invalidate();
}

void TZvCustomHeaderButton::SetImageAlignment(TImageAlignment value)
{
    if (FImageAlignment == value) return;
    FImageAlignment = value;
    Invalidate();
}

void TZvCustomHeaderButton::SetImageIndex(int value)
{
    if (FImageIndex == value) return;
    FImageIndex = value;
    Invalidate();
}

void TZvCustomHeaderButton::SetSeparateArrow(bool value)
{
    if (FSeparateArrow == value) return;
    FSeparateArrow = value;
    Invalidate();
}

void TZvCustomHeaderButton::SetImageList(TImageList* value)
{
    if (FImageList == value) return;
    FImageChangeLink.reset();  // unregisters itself from the old list
    ReplaceReference(*this, FImageList, value);
    if (value) {
        // Each list gets a new link, so later changes to that list reach ContentChanged.
        FImageChangeLink = std::make_unique<TChangeLink>();
        FImageChangeLink->OnChange = [this](TObject*) { ContentChanged(); };
        value->RegisterChanges(FImageChangeLink.get());
    }
    Invalidate();
}

void TZvCustomHeaderButton::SetDropDownMenu(TPopupMenu* value)
{
    // No Invalidate here, because the menu is not part of what is painted.
    if (FDropDownMenu != value) ReplaceReference(*this, FDropDownMenu, value);
}

void TZvCustomHeaderButton::Notification(TComponent* component, TOperation operation)
{
    TGraphicControl::Notification(component, operation);
    if (operation != opRemove) return;
    // A freed image list goes through SetImageList so its link is dropped too; a freed menu only
    // needs its pointer cleared.
    if (component == FImageList) SetImageList(nullptr);
    if (component == FDropDownMenu) FDropDownMenu = nullptr;
}

// ---- Down states ------------------------------------------------------------

void TZvCustomHeaderButton::SetButtonDown(bool value)
{
    if (FButtonDown == value) return;
    FButtonDown = value;
    Invalidate();
    // Only caption mode runs a drop-down, and going down registers the button so a press elsewhere
    // can close it. In other modes only going up unregisters.
    if (FButtonInCaption) {
        if (FButtonDown && TracksPresses()) MouseManager().RegisterButton(this);
        // FButtonDown is passed by reference, so the unregister check sees the state DoDropDown
        // left behind, which is up once a menu has closed.
        DropDownThenUnregisterIfUp(FButtonDown);
        return;
    }
    if (!FButtonDown && TracksPresses()) MouseManager().UnregisterButton(this);
}

// An arrow that is down always has the whole button down with it.
void TZvCustomHeaderButton::SetArrowButtonDown(bool value)
{
    if (FArrowButtonDown == value) return;
    FArrowButtonDown = value;
    if (FButtonInCaption) {
        if (value && TracksPresses()) MouseManager().RegisterButton(this);
        // Set directly, not through SetButtonDown, so one change runs DoDropDown only once.
        FButtonDown = value;
        DropDownThenUnregisterIfUp(FArrowButtonDown);
        // Handlers run by DoDropDown may destroy the button, so the Invalidate is skipped then.
        if (IsBeingDestroyed()) return;
    } else if (!FArrowButtonDown && TracksPresses()) {
        MouseManager().UnregisterButton(this);
    }
    Invalidate();
}

// A button that went up leaves the mouse manager's list also when a click
// handler fails.
void TZvCustomHeaderButton::DropDownThenUnregisterIfUp(const bool& down)
{
    const TDispatchGuard guard(this);
    const auto unregisterIfUp = [this, &down] {
        if (!down && TracksPresses() && MouseManagerExists()) MouseManager().UnregisterButton(this);
    };
    // If a handler throws, the button is unregistered when up and the exception goes on. On
    // success the same check runs only while the button lives.
    try {
        DoDropDown();
    } catch (...) {
        unregisterIfUp();
        throw;
    }
    if (!IsBeingDestroyed()) unregisterIfUp();
}

// Turning tracking off leaves a registered button registered: it still goes
// up on a press elsewhere.
void TZvCustomHeaderButton::SetTrackMouse(bool value)
{
    if (FTrackMouse == value) return;
    FTrackMouse = value;
    // Registers only outside design time, and only a button that is already down.
    if (value && FButtonDown && !Designing()) MouseManager().RegisterButton(this);
}

// Without a menu every change of the down state while ButtonInCaption is a
// click; with one, going down shows the menu and the click comes once it
// closed and the button is up again.
void TZvCustomHeaderButton::DoDropDown()
{
    if (FDropDownMenu && (FButtonDown || (FArrowButtonDown && FSeparateArrow))) {
        // With a separate arrow the main part only toggles.
        if ((FButtonDown && !FArrowButtonDown && FSeparateArrow) || Designing()) return;
        // The menu opens at the button's bottom-left corner, in screen coordinates.
        const TPoint at = ClientToScreen({0, Height()});
        {
            // FMenuShowing is set only while Popup runs. WMTrackMouse then keeps the button down,
            // and MouseDown leaves it up.
            const TFlagScope showing(FMenuShowing);
            FDropDownMenu->Popup(at.X, at.Y);
        }
        if (IsBeingDestroyed()) return;
        // Pending messages are handled before the button goes up. Each step may destroy the
        // button, hence the checks.
        if (Application) Application->ProcessMessages();
        if (IsBeingDestroyed()) return;
        // Cleared directly so no second drop-down starts; SetArrowButtonDown then lifts the arrow.
        FButtonDown = false;
        Invalidate();
        SetArrowButtonDown(false);
        if (IsBeingDestroyed()) return;
    }
    if (OnButtonClick) OnButtonClick(this);
}

void TZvCustomHeaderButton::Loaded()
{
    TGraphicControl::Loaded();
    // A button loaded as down in caption mode runs its drop-down once loading ends.
    if (FButtonDown && FButtonInCaption) DoDropDown();
}

// The mouse manager asks on every press in the program while the button is
// down; a press on the caption button itself is left to MouseDown.
void TZvCustomHeaderButton::WMTrackMouse(TMessage& message)
{
    if (!FButtonDown && !FArrowButtonDown) return;
    // With no parent window the point {-1, -1} is used. FButtonRect starts at x = 1, so that point
    // lies outside it and the press closes the button.
    const TPoint p = Parent() && Parent()->HandleAllocated() ? ScreenToClient(GetCursorPos()) : TPoint{-1, -1};
    bool close = !(FButtonDown && FButtonRect.Contains(p));
    // Result 1 means the press closes the button. It is written before the handler runs, so an
    // early return still gives that answer.
    message.Result = close ? 1 : 0;
    if (!close) return;
    if (OnTrackMouse) {
        bool isClose = true;
        // The handler can keep the button down by clearing isClose.
        OnTrackMouse(this, isClose);
        if (IsBeingDestroyed()) return;
        close = isClose;
    }
    // While the menu is open, a press never closes the button here.
    if (FMenuShowing) close = false;
    message.Result = close ? 1 : 0;
    if (close) {
        SetButtonDown(false);
        if (IsBeingDestroyed()) return;
        SetArrowButtonDown(false);
        if (IsBeingDestroyed()) return;
        // What the closing uncovered shows before the press goes on.
        if (TCustomForm* form = GetParentForm(this)) {
            form->Update();
            form->Repaint();
        }
    }
    // The press may come with the cursor over the button, so the hot state is worked out again.
    UpdateHoverFromCursor();
}

// ---- Content ----------------------------------------------------------------

void TZvCustomHeaderButton::ContentChanged()
{
    if (OnContentChanged) OnContentChanged(this);
    Invalidate();
}

TSize TZvCustomHeaderButton::GetImageSize() const
{
    // An image list wins over the bitmap. With neither, the size is 0x0, which PaintImageArea
    // treats as no image.
    if (FImageList) return {FImageList->Width(), FImageList->Height()};
    if (!FBitmap->Empty()) return {FBitmap->Width(), FBitmap->Height()};
    return {0, 0};
}

int TZvCustomHeaderButton::GetPreferredWidth()
{
    const int imageWidth = GetImageSize().cx;
    // The sum follows PaintButton: a 4-pixel left strip, a 4-pixel right strip unless this is a
    // caption button with a left image, the image plus a 4-pixel gap, the caption, and the arrow
    // plus 8. Example: image 16, caption 40, left image, arrow 10 gives 4 + 16 + 4 + 40 + 18 = 82.
    // FArrowWidth is 0 until the first Paint.
    int width = 4;
    if (FImageAlignment == iaRight || !FButtonInCaption) width += 4;
    width += imageWidth;
    if (imageWidth != 0) width += 4;
    width += TFontEngine::Instance().TextWidth(Font().Spec(), Caption());
    if (FButtonInCaption) width += FArrowWidth + 8;
    return width;
}

bool TZvCustomHeaderButton::IsOpaque() const
{
    const auto* header = dynamic_cast<const TZvCustomOutHeader*>(Owner());
    // A gradient background on the owning header shows through, so nothing is filled; any other
    // owner gives an opaque button.
    return !header || (header->BackgroundMode() != bkmGradientHorz && header->BackgroundMode() != bkmGradientVert);
}

// ---- Painting ---------------------------------------------------------------

void TZvCustomHeaderButton::Paint()
{
    // Measured once: a later ArrowFontSize changes the glyph drawn, not the
    // room kept for it.
    if (FArrowWidth == 0) FArrowWidth = PrepareGlyphFont(Canvas(), FArrowFontSize).cx;
    PaintButton();
}

// The content rectangle shrinks from both sides as the parts are placed;
// every fill happens only when the button is opaque.
void TZvCustomHeaderButton::PaintButton()
{
    TCanvas& canvas = Canvas();
    TRect r = ClientRect();
    const bool opaque = IsOpaque();
    // Set first because CutStrip and FillRectAround fill with the brush.
    canvas.Brush().SetColor(Color());
    CutStrip(canvas, r, 4, 0, false, opaque);
    // With the image on the left, a caption button reaches the right edge.
    if (FImageAlignment == iaRight || !FButtonInCaption) CutStrip(canvas, r, 4, 0, true, opaque);
    PaintImageArea(r, opaque);
    PaintCaptionArea(r, opaque);
    PaintFrame();
}

void TZvCustomHeaderButton::PaintImageArea(TRect& r, bool opaque)
{
    TCanvas& canvas = Canvas();
    const TSize size = GetImageSize();
    TRect bounds = r;
    // Inset keeps the image one pixel off the top and bottom. The Fix calls stop bounds from
    // inverting when r is under two pixels high.
    if (FInset) {
        ++bounds.Top;
        FixRectTop(bounds);
        --bounds.Bottom;
        FixRectBottom(bounds);
    }
    const bool right = FImageAlignment == iaRight;
    // PlaceRect clips the image to bounds. A 0x0 size is empty and returns with r unchanged, so no
    // gap strip is cut either.
    const TRect image = PlaceRect({0, 0, size.cx, size.cy}, bounds, right ? rpFar : rpNear, rpCenter);
    if (image.IsEmpty()) return;
    if (FImageList)
        DrawImage(canvas, FImageList, Color(), image, FImageIndex, opaque);
    else
        DrawImage(canvas, FBitmap.get(), Color(), image, 0, opaque);
    canvas.Brush().SetColor(Color());
    // Fills the image's column above and below it over r's full height.
    if (opaque) FillRectAround(canvas, {image.Left, r.Top, image.Right, r.Bottom}, image);
    // r shrinks past the image on the image's side, then a 4-pixel gap is cut next to it.
    if (right) {
        r.Right = image.Left;
        FixRectRight(r);
    } else {
        r.Left = image.Right;
        FixRectLeft(r);
    }
    CutStrip(canvas, r, 4, 0, right, opaque);
}

void TZvCustomHeaderButton::PaintCaptionArea(TRect& r, bool opaque)
{
    TCanvas& canvas = Canvas();
    const unsigned transparent = opaque ? 0 : DT_NOBACKGROUND;
    canvas.SetFont(Font());
    if (FButtonInCaption) {
        TRect text = MeasureTextRect(canvas, r, Caption());
        // Example: text ends at 60, FArrowWidth is 10 and the arrow is separate, so text.Right =
        // 60 + 10 + 4 + 6 = 80, unless r ends first. The button starts at client left + 1, so it
        // also covers the image area.
        text.Right = std::min(text.Right + FArrowWidth + 4 + (FSeparateArrow ? 6 : 0), r.Right);
        TRect button = text;
        button.Left = ClientRect().Left + 1;
        if (FInset) {
            ++button.Top;
            FixRectTop(button);
            --button.Bottom;
            FixRectBottom(button);
        }
        // Kept for hit testing and PaintFrame, so clicks follow the layout of the last paint.
        FButtonRect = button;
        // The arrow part is the caption button's right end: right after the
        // text, or four pixels after it when it is a part of its own.
        const int arrowWidth = FArrowWidth + 4 + (FSeparateArrow ? 2 : 0);
        // With the numbers above, arrowWidth = 16, so FArrowRect spans 64..80.
        FArrowRect = {button.Right - arrowWidth, button.Top, button.Right, button.Bottom};
        // r.Right - text.Right is the part of r past the button's end; it is filled and cut off.
        CutStrip(canvas, r, r.Right - text.Right, 0, true, opaque);
        // Switches to the glyph font at the arrow size, in the caption colour so the arrow matches
        // the text.
        PrepareGlyphFont(canvas, FArrowFontSize);
        canvas.Font().SetColor(Font().Color());
        const unsigned flags =
            DT_CENTER | DT_SINGLELINE | (FArrowAlignment == aaCenter ? DT_VCENTER : DT_BOTTOM) | transparent;
        // With aaBottom this raises the arrow part's bottom until the next
        // paint, which also narrows where a press counts as the arrow.
        DrawDropArrow(canvas, r, FArrowRect, flags);
        // The caption keeps everything up to the arrow part, including the gap after the measured
        // text.
        r.Right = FArrowRect.Left;
    }
    // Restores the caption font, which PrepareGlyphFont replaced.
    canvas.SetFont(Font());
    DrawTextInRect(canvas, Caption(), DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | transparent, r);
}

void TZvCustomHeaderButton::PaintFrame()
{
    // Only a caption button that is down or hot gets a frame. In the split frame, a down arrow
    // (state 2) takes precedence over state 1.
    if (!FButtonInCaption || (!FButtonDown && !FHot)) return;
    if (FSeparateArrow)
        DrawSplitButtonFrame(Canvas(), FButtonRect, FFrameColor, FArrowButtonDown ? 2 : FButtonDown ? 1 : 0);
    else
        DrawButtonFrame(Canvas(), FButtonRect, FFrameColor, FButtonDown);
}

// ---- Mouse ------------------------------------------------------------------

void TZvCustomHeaderButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (Designing()) return;
    const TDispatchGuard guard(this);
    const TPoint p{x, y};
    // When FArrowRect is shorter than the button, SubtractRect returns FButtonRect whole, so a
    // press on the arrow also counts as the main part.
    const TRect main = FSeparateArrow ? SubtractRect(FButtonRect, FArrowRect) : FButtonRect;
    if (FButtonInCaption && button == mbLeft && main.Contains(p)) {
        // The arrow is lifted first, then the main part toggles.
        SetArrowButtonDown(false);
        if (IsBeingDestroyed()) return;
        // A press that closes the menu leaves the button up.
        SetButtonDown(FMenuShowing ? false : !FButtonDown);
        if (IsBeingDestroyed()) return;
    }
    if (FButtonInCaption && button == mbLeft && FSeparateArrow && FArrowRect.Contains(p)) {
        // In caption mode this also sets FButtonDown to the same value.
        SetArrowButtonDown(!FArrowButtonDown);
        if (IsBeingDestroyed()) return;
    }
    TWinControl* holder = nullptr;
    // Focus goes to an owning header or panel when it can take it.
    if (auto* header = dynamic_cast<TZvCustomOutHeader*>(Owner())) holder = header;
    if (auto* panel = dynamic_cast<TZvCustomHeaderPanel*>(Owner())) holder = panel;
    if (holder && holder->CanFocus()) {
        holder->SetFocus();
        if (IsBeingDestroyed()) return;
    }
    TGraphicControl::MouseDown(button, shift, x, y);
}

void TZvCustomHeaderButton::MouseMove(TShiftState shift, int x, int y)
{
    TGraphicControl::MouseMove(shift, x, y);
    if (Designing() || IsBeingDestroyed()) return;
    const TPoint p{x, y};
    // Hover counts over the button or the arrow part, and a button that is down never becomes hot.
    const bool over = FButtonInCaption && (FButtonRect.Contains(p) || (FSeparateArrow && FArrowRect.Contains(p)));
    if (over) {
        if (FButtonDown || FHot) return;
        FHot = true;
        Repaint();  // the raised frame shows at once
    } else if (FHot) {
        FHot = false;
        // Leaving only needs a later repaint, not an immediate one.
        Invalidate();
    }
}

void TZvCustomHeaderButton::CMMouseLeave(TMessage& message)
{
    // A down button that is not hot keeps its look.
    if (!FButtonDown || FHot) {
        FHot = false;
        Invalidate();
    }
    TGraphicControl::Dispatch(message);
}

void TZvCustomHeaderButton::SetBounds(int left, int top, int width, int height)
{
    TGraphicControl::SetBounds(left, top, width, height);
    // After a move or resize, the cursor may now be over the button or off it.
    UpdateHoverFromCursor();
}

void TZvCustomHeaderButton::UpdateHoverFromCursor()
{
    // Without a window the cursor cannot be over the button.
    if (!Parent() || !Parent()->HandleAllocated()) return;
    const TPoint p = ScreenToClient(GetCursorPos());
    // Runs MouseMove with no shift keys, so hover is worked out from where the cursor is now.
    MouseMove({}, p.X, p.Y);
}

void TZvCustomHeaderButton::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_TRACKMOUSE: WMTrackMouse(message); return;
    // The background is not erased; when opaque, painting fills the area itself.
    case WM_ERASEBKGND: return;
    case CM_MOUSELEAVE: CMMouseLeave(message); return;
    case CM_TEXTCHANGED:
        TGraphicControl::Dispatch(message);
        // The base class handles the caption change first, then it is reported through
        // ContentChanged.
        ContentChanged();
        return;
    case CM_FONTCHANGED:
        TGraphicControl::Dispatch(message);
        // OnFontChanged, when set, is called instead of ContentChanged.
        if (OnFontChanged)
            OnFontChanged(this);
        else
            ContentChanged();
        return;
    default: TGraphicControl::Dispatch(message); return;
    }
}
