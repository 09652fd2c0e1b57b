/*
 * Implements a windowed control that keeps a list of child controls and a separate tab list of its
 * windowed children, creates its window only when needed (parent windows first), lays the children
 * out by alignment and anchors, and routes window messages to handlers. A file-wide map from
 * window handle to control lets FindControl look controls up; entries are added on WM_CREATE or
 * right after CreateWindowEx, and ForgetWindow removes them. Messages enter through MainWndProc,
 * pass WndProc (which hands mouse messages to windowless children), and Dispatch picks a handler,
 * with DefaultHandler falling back to the stored default procedure. Many steps hold a
 * TDispatchGuard and loop over copies or recheck membership, because handlers they run may free
 * this control or take a child away.
 */
#include "platform/controls/WinControl.h"

#include "platform/base/Exception.h"
#include "platform/controls/Form.h"
#include "platform/controls/Screen.h"
#include "platform/core/Input.h"
#include "platform/core/Painting.h"

#include <algorithm>
#include <unordered_map>

namespace {

// A function-local static, so the map exists on first use; MainWndProc and CreateWindowHandle add
// entries and ForgetWindow erases them.
std::unordered_map<HWND, TWinControl*>& ControlsByWindow()
{
    static std::unordered_map<HWND, TWinControl*> controls;
    return controls;
}

// WMKey offers these keys to the parent form through CM_DIALOGKEY before the control's own
// KeyDown, unless WantsKey claims them.
bool IsDialogKey(std::uint16_t key)
{
    return key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE;
}

}  // namespace

// Gives nullptr for a null window and for one no control has registered, such as a window after
// WM_NCDESTROY ran ForgetWindow.
TWinControl* FindControl(TWindow* window)
{
    if (!window) return nullptr;
    const auto& controls = ControlsByWindow();
    const auto it = controls.find(window);
    return it != controls.end() ? it->second : nullptr;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner)
{
    // The default procedure forwards to DefWindowProc only while a window exists, so
    // DefaultHandler does nothing for a control without one.
    FDefWndProc = [this](TMessage& m) {
        if (FHandle) DefWindowProc(FHandle, m);
    };
}

TWinControl::~TWinControl()
{
    // The control leaves its parent and loses its window before the child list is emptied, so
    // DestroyHandle still reaches the windowed children through FTabList.
    Destroying();
    if (FParent) SetParent(nullptr);
    if (FHandle) DestroyHandle();
    // Children are not destroyed with their parent (their owner does that);
    // they only lose it.
    while (!FControls.empty()) {
        // Each child is popped before Destroying runs on it, so the loop stays sound even if that
        // call changes FControls.
        TControl* child = FControls.back();
        FControls.pop_back();
        child->FParent = nullptr;
        child->Destroying();
    }
    FTabList.clear();
}

void TWinControl::InsertControl(TControl* control)
{
    // CM_CONTROLLISTCHANGE with 1 goes before the child joins the lists and CM_CONTROLCHANGE with
    // 1 after it is set up; RemoveControl sends the same pair with 0 in the reverse order.
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<std::intptr_t>(control), 1);
    FControls.push_back(control);
    control->FParent = this;
    // Only windowed children join FTabList, at the end, so a new child's TabOrder equals the
    // number of windowed children already there.
    if (auto* win = dynamic_cast<TWinControl*>(control)) FTabList.push_back(win);
    control->UpdateAnchorRules();
    // While the child is being read or loaded it neither picks up the parent's color, font, hint
    // and bidi settings nor is aligned.
    if (!control->ComponentState().Contains(csReading) && !control->ComponentState().Contains(csLoading)) {
        control->Perform(CM_PARENTCOLORCHANGED);
        control->Perform(CM_PARENTFONTCHANGED);
        control->Perform(CM_PARENTSHOWHINTCHANGED);
        control->Perform(CM_PARENTBIDIMODECHANGED);
        if (auto* win = dynamic_cast<TWinControl*>(control)) {
            win->Perform(CM_PARENTCTL3DCHANGED);
            // UpdateControlState creates and shows the child's window only if the tree it joins is
            // showing; a windowless child just needs its area repainted, and only when the parent
            // has a window.
            win->UpdateControlState();
        } else if (HandleAllocated()) {
            control->Invalidate();
        }
        // Passing the child puts it first among the children that share its alignment (see
        // DoAlign).
        AlignControl(control);
    }
    Perform(CM_CONTROLCHANGE, reinterpret_cast<std::intptr_t>(control), 1);
}

void TWinControl::RemoveControl(TControl* control)
{
    // Destroying the control's window can run a handler that frees it.
    const TDispatchGuard keep(control);
    // Sent while the child is still in both lists and still has its parent.
    Perform(CM_CONTROLCHANGE, reinterpret_cast<std::intptr_t>(control), 0);
    if (auto* win = dynamic_cast<TWinControl*>(control)) {
        // The parent form hears of the removal before the child's windows are destroyed.
        if (TCustomForm* form = GetParentForm(this)) form->ControlRemoved(win);
        win->DestroyHandle();
    } else if (HandleAllocated()) {
        // A windowless child has no window of its own, so its old area on the parent is
        // invalidated for repainting.
        control->InvalidateControl(control->Visible(), false);
    }
    // Erase-remove drops every occurrence; a control missing from a list leaves it unchanged.
    FControls.erase(std::remove(FControls.begin(), FControls.end(), control), FControls.end());
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), control), FTabList.end());
    control->FParent = nullptr;
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<std::intptr_t>(control), 0);
    // A parent that is itself being destroyed does not lay out its remaining children.
    if (!IsBeingDestroyed()) Realign();
}

bool TWinControl::ContainsControl(TControl* control) const
{
    // The walk starts at the control itself, so a control contains itself and every descendant;
    // nullptr gives false.
    for (TControl* c = control; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

TControl* TWinControl::ControlAtPos(TPoint p, bool allowDisabled, bool allowWinControls)
{
    // Children are searched last to first, so the last added of overlapping children wins. The hit
    // test gets the point in the child's coordinates: p (100,50) on a child at Left 80, Top 40
    // sends (20,10), and only a nonzero CM_HITTEST result picks that child.
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (!allowWinControls && dynamic_cast<TWinControl*>(c)) continue;
        const bool visible = c->Visible() ||
                             (c->ComponentState().Contains(csDesigning) && !c->ControlStyle().Contains(csNoDesignVisible));
        if (!visible || (!c->Enabled() && !allowDisabled) || !c->BoundsRect().Contains(p)) continue;
        if (c->Perform(CM_HITTEST, 0, PointToLParam({p.X - c->Left(), p.Y - c->Top()})) != 0) return c;
    }
    return nullptr;
}

HWND TWinControl::Handle()
{
    // Reading the handle creates this window, and any missing ancestor windows, on demand.
    HandleNeeded();
    return FHandle;
}

void TWinControl::HandleNeeded()
{
    if (FHandle) return;
    // The parent's window must exist first, because CreateParams makes it the WndParent.
    if (FParent) FParent->HandleNeeded();
    CreateHandle();
}

HWND TWinControl::ParentWindow() const
{
    // Unlike Handle(), this never creates the parent's window; it is nullptr when the parent has
    // none.
    return FParent ? FParent->FHandle : nullptr;
}

void TWinControl::CreateHandle()
{
    if (FHandle) return;
    CreateWnd();
}

void TWinControl::CreateParams(TCreateParams& params)
{
    // Position and size come from the stored fields, and the saved FText becomes the caption, so a
    // recreated window keeps its bounds and text.
    params.Caption = FText;
    params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (FControlStyle.Contains(csAcceptsControls)) {
        params.Style |= WS_CLIPCHILDREN;
        params.ExStyle |= WS_EX_CONTROLPARENT;
    }
    // At design time the window stays enabled even for a disabled control, matching
    // CMEnabledChanged.
    if (!ComponentState().Contains(csDesigning) && !Enabled()) params.Style |= WS_DISABLED;
    if (FTabStop) params.Style |= WS_TABSTOP;
    params.X = FLeft;
    params.Y = FTop;
    params.Width = FWidth;
    params.Height = FHeight;
    // Calling Handle() here creates the parent's window if it is still missing.
    params.WndParent = FParent ? FParent->Handle() : nullptr;
    params.ClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
}

void TWinControl::AddBorder(TCreateParams& params)
{
    // Ctl3D chooses a sunken client edge; otherwise a plain one-pixel border.
    if (Ctl3D())
        params.ExStyle |= WS_EX_CLIENTEDGE;
    else
        params.Style |= WS_BORDER;
}

void TWinControl::CreateWnd()
{
    TCreateParams params;
    CreateParams(params);
    // A child style with no parent window fails before any window is made.
    if ((params.Style & WS_CHILD) && !params.WndParent)
        throw Exception("Control '" + Name() + "' has no parent window");
    CreateWindowHandle(params);
    if (!FHandle) throw Exception("Error creating window for control '" + Name() + "'");
    // The fields are reread from the window, whose bounds may differ from those requested.
    UpdateBounds();
}

void TWinControl::CreateWindowHandle(const TCreateParams& params)
{
    // The window procedure already routes to MainWndProc during creation, so WM_CREATE and the
    // messages after it reach this control.
    const HWND handle = CreateWindowEx(params.ExStyle, params.ClassStyle, params.Caption, params.Style,
                                       Bounds(params.X, params.Y, params.Width, params.Height), params.WndParent,
                                       [this](TMessage& m) { MainWndProc(m); });
    // WM_CREATE registered the handle already; this covers a window whose
    // procedure was replaced during creation.
    if (!FHandle) {
        FHandle = handle;
        ControlsByWindow()[handle] = this;
    }
}

void TWinControl::DestroyWnd()
{
    if (!FHandle) return;
    // The text is saved first, so it survives in FText for GetWindowText and the next
    // CreateParams.
    FText = GetWindowText();
    const HWND window = FHandle;
    DestroyWindow(window);
    // A window inside a tree that is already being freed stays until the
    // tree goes; it must not call back into this control, which may be
    // going sooner.
    if (FHandle == window && IsWindow(window)) {
        // FHandle still set means WM_NCDESTROY has not yet run WMDestroy; the window's messages
        // then go straight to DefWindowProc, and ForgetWindow drops it from the map and clears
        // FHandle.
        SetWindowProc(window, [window](TMessage& message) { DefWindowProc(window, message); });
        ForgetWindow();
    }
}

std::string TWinControl::GetWindowText() const
{
    // Live window text when a window exists, otherwise the text saved when the last one was
    // destroyed.
    return FHandle ? FHandle->Text() : FText;
}

void TWinControl::DestroyHandle()
{
    if (!FHandle) return;
    // Destroying a window takes the focus from it, and a handler run by that
    // (an in-place editor committing) may free this control or a child:
    // each goes once its own part is done.
    const TDispatchGuard guard(this);
    // Children go before this control's own window. A copy is walked, and each child is checked
    // against the live list before its turn, so one that an earlier child's handler took away is
    // skipped.
    const std::vector<TWinControl*> children = FTabList;
    for (TWinControl* child : children)
        if (std::find(FTabList.begin(), FTabList.end(), child) != FTabList.end()) child->DestroyHandle();
    DestroyWnd();
}

void TWinControl::RecreateWnd()
{
    // Without a window there is nothing to recreate. Only destruction happens here;
    // UpdateControlState makes the new window if the tree is showing.
    if (!FHandle) return;
    // Destroying the old windows can run handlers that free this control.
    const TDispatchGuard guard(this);
    DestroyHandle();
    if (!IsBeingDestroyed()) UpdateControlState();
}

void TWinControl::UpdateShowing()
{
    const bool designing = ComponentState().Contains(csDesigning);
    // A control on its way out is never shown again: that would make a
    // window inside a tree that is being freed.
    const bool showControl =
        !IsBeingDestroyed() && ((Visible() && (!designing || !FControlStyle.Contains(csNoDesignVisible))) ||
                                (designing && !FControlStyle.Contains(csNoDesignVisible)));
    if (showControl) {
        if (!FHandle) CreateHandle();
        // A copy is walked because creating or showing a child can run handlers that change
        // FTabList.
        const std::vector<TWinControl*> children = FTabList;
        for (TWinControl* child : children) child->UpdateShowing();
    }
    // CM_SHOWINGCHANGED is sent only when the state changes and a window exists; hiding never
    // creates a window.
    if (FHandle && FShowing != showControl) {
        FShowing = showControl;
        Perform(CM_SHOWINGCHANGED);
    }
}

void TWinControl::UpdateControlState()
{
    // Only a tree whose root is a form (or a control shown on its own)
    // appears on the screen.
    TWinControl* control = this;
    // Every ancestor up to and including the root must already be showing; for a button on a panel
    // on a showing form, the walk reaches the form, which is a TCustomForm, so the button updates.
    while (control->FParent) {
        control = control->FParent;
        if (!control->Showing()) return;
    }
    if (dynamic_cast<TCustomForm*>(control) || control == this) UpdateShowing();
}

void TWinControl::EnableAlign()
{
    // Align levels nest; the floor at zero keeps an extra EnableAlign from going negative, and a
    // pass requested meanwhile runs when the last level is released.
    if (FAlignLevel > 0) --FAlignLevel;
    if (FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign()
{
    AlignControl(nullptr);
}

void TWinControl::AlignControl(TControl* control)
{
    // Nothing is aligned while destroying or loading; while alignment is disabled only the request
    // is recorded.
    if (IsBeingDestroyed() || ComponentState().Contains(csLoading)) return;
    if (FAlignLevel != 0) {
        FControlState.Include(csAlignmentNeeded);
        return;
    }
    // The children's size handlers may free this control.
    const TDispatchGuard guard(this);
    // Requests that placing the children triggers only set csAlignmentNeeded, which is cleared
    // before EnableAlign, so they do not start a second pass.
    DisableAlign();
    TRect rect = ClientRect();
    AlignControls(control, rect);
    FControlState.Exclude(csAlignmentNeeded);
    EnableAlign();
}

void TWinControl::AlignControls(TControl* control, TRect& rect)
{
    AdjustClientRect(rect);
    // Each pass shrinks rect for the next. With a 200x100 client area, a top child 20 high leaves
    // rect top at 20, a left child 50 wide is placed at (0,20) size 50x80, and a client child gets
    // (50,20) size 150x80. alClient never shrinks rect, so two client children get the same area.
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) DoAlign(align, control, rect);
    AnchorControls();
}

void TWinControl::AnchorControls()
{
    // Anchors are measured against the whole client area, not the part that alignment left over.
    const TRect client = ClientRect();
    // Few children are anchored: they are picked out first, so a parent of
    // thousands of aligned children walks them once, not once for each.
    std::vector<TControl*> anchored;
    for (TControl* c : FControls)
        if (c->Align() == alNone && c->Anchors() != kDefaultAnchors) anchored.push_back(c);
    for (TControl* c : anchored) {
        // A handler of an earlier child's resize may have freed this control
        // or taken another child away.
        if (IsBeingDestroyed()) return;
        if (std::find(FControls.begin(), FControls.end(), c) == FControls.end()) continue;
        // An earlier resize may have changed this child's Align or Anchors since it was picked.
        if (c->Align() != alNone || c->Anchors() == kDefaultAnchors) continue;
        const TDispatchGuard keep(c);
        c->AnchorTo({client.Width(), client.Height()});
    }
}

void TWinControl::DoAlign(TAlign align, TControl* control, TRect& rect)
{
    // A child takes part when it has this alignment and is visible, or at design time unless
    // csNoDesignVisible.
    const auto takesPart = [&](TControl* c) {
        if (c->Align() != align) return false;
        if (c->Visible()) return true;
        return c->ComponentState().Contains(csDesigning) && !c->ControlStyle().Contains(csNoDesignVisible);
    };
    // The control that asked goes first among those with its alignment; the
    // others follow in child order.
    std::vector<TControl*> list;
    // ContainsControl also holds for deeper descendants; the Parent() test limits the first place
    // to a direct child.
    if (control && ContainsControl(control) && control->Parent() == this && takesPart(control)) list.push_back(control);
    for (TControl* c : FControls)
        if (c != control && takesPart(c)) list.push_back(c);

    for (TControl* c : list) {
        // A handler of an earlier child's resize may have taken this one
        // away; one of its own may free it, which waits until it is placed.
        if (IsBeingDestroyed()) return;
        if (std::find(FControls.begin(), FControls.end(), c) == FControls.end()) continue;
        const TDispatchGuard keep(c);
        // The rect advances by the size the child has after SetBounds, so a child that keeps a
        // height of 30 when asked for 20 moves the next top child down by 30.
        const int w = c->Width(), h = c->Height();
        switch (align) {
        case alTop:
            c->SetBounds(rect.Left, rect.Top, rect.Width(), h);
            rect.Top += c->Height();
            break;
        case alBottom:
            // A bottom child is placed using its height from before the call.
            c->SetBounds(rect.Left, rect.Bottom - h, rect.Width(), h);
            rect.Bottom -= c->Height();
            break;
        case alLeft:
            c->SetBounds(rect.Left, rect.Top, w, rect.Height());
            rect.Left += c->Width();
            break;
        case alRight:
            c->SetBounds(rect.Right - w, rect.Top, w, rect.Height());
            rect.Right -= c->Width();
            break;
        case alClient:
            c->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
            break;
        default:
            break;
        }
    }
}

bool TWinControl::CanFocus()
{
    // A control outside any form cannot take the focus.
    TCustomForm* form = GetParentForm(this);
    if (!form) return false;
    // A form that a modal window has disabled takes the focus back only
    // when that window ends; keys meanwhile belong to the modal window.
    if (form->HandleAllocated() && !IsWindowEnabled(form->Handle())) return false;
    // This control and every ancestor must be visible and enabled.
    for (TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

bool TWinControl::Focused() const
{
    // A control without a window is never focused.
    return FHandle && GetFocus() == FHandle;
}

void TWinControl::SetFocus()
{
    // Going through the form lets it track the focused control; without one the window, created if
    // needed, is focused directly.
    if (TCustomForm* form = GetParentForm(this))
        form->FocusControl(this);
    else
        ::SetFocus(Handle());
}

int TWinControl::TabOrder() const
{
    // -1 without a parent; otherwise the index in the parent's tab list.
    if (!FParent) return -1;
    const auto& list = FParent->FTabList;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int value)
{
    if (!FParent) return;
    auto& list = FParent->FTabList;
    // Expects this control to be in the parent's tab list, where InsertControl puts it; removing
    // it first makes the clamp range the other entries.
    list.erase(std::find(list.begin(), list.end(), this));
    // With three other entries, -5 becomes 0 and 99 becomes 3, the last place.
    value = std::clamp(value, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + value, this);
}

void TWinControl::SetTabStop(bool value)
{
    if (FTabStop == value) return;
    FTabStop = value;
    // Without a window, CreateParams applies WS_TABSTOP when one is made.
    if (FHandle) {
        const unsigned style = ::GetWindowLong(FHandle, GWL_STYLE);
        ::SetWindowLong(FHandle, GWL_STYLE, value ? style | WS_TABSTOP : style & ~WS_TABSTOP);
    }
}

std::vector<TWinControl*> TWinControl::TabList() const
{
    // Returns a copy, so callers cannot reorder the tab list through it.
    return FTabList;
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward, bool checkTabStop, bool checkParent)
{
    // Every descendant in tab order, depth first.
    std::vector<TWinControl*> order;
    // Each parent comes before its own children, in tab order, depth first.
    const std::function<void(TWinControl*)> collect = [&](TWinControl* parent) {
        for (TWinControl* child : parent->FTabList) {
            order.push_back(child);
            collect(child);
        }
    };
    collect(this);
    if (order.empty()) return nullptr;
    auto start = std::find(order.begin(), order.end(), current);
    // A current control that is not found makes a forward search start at the first entry and a
    // backward one at the last.
    int index = start == order.end() ? (forward ? -1 : 0) : static_cast<int>(start - order.begin());
    const int n = static_cast<int>(order.size());
    // The search wraps around and stops on reaching current, so current itself is never returned:
    // with [A,B,C] and current B forward, C is tried, then A. checkParent keeps only direct
    // children.
    for (int step = 0; step < n; ++step) {
        index = forward ? (index + 1) % n : (index - 1 + n) % n;
        TWinControl* candidate = order[static_cast<std::size_t>(index)];
        if (candidate == current) break;
        if ((!checkTabStop || candidate->TabStop()) && (!checkParent || candidate->Parent() == this) &&
            candidate->CanFocus())
            return candidate;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool forward, bool checkTabStop)
{
    // Searches all descendants; nothing happens when no candidate qualifies.
    if (TWinControl* next = FindNextControl(current, forward, checkTabStop, false)) next->SetFocus();
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    // The size handlers and OnResize may free the control; it goes once
    // this returns.
    const TDispatchGuard guard(this);
    // A false result from CheckNewSize cancels the change; unchanged bounds return early.
    if (!CheckNewSize(width, height)) return;
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
    const bool sized = width != FWidth || height != FHeight;
    if (FHandle) {
        // The window reports the change back through WM_WINDOWPOSCHANGED
        // and WM_SIZE, which update the fields and align the children.
        SetWindowPos(FHandle, HWND_TOP, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        FLeft = left;
        FTop = top;
        FWidth = width;
        FHeight = height;
        // Without a window, a move alone neither realigns nor calls Resize; Resize is also skipped
        // while loading.
        if (sized) {
            Realign();
            if (!ComponentState().Contains(csLoading)) Resize();
        }
    }
    // If a handler freed the control during the change, it stops here.
    if (IsBeingDestroyed()) return;
    UpdateAnchorRules();
    RequestAlign();
}

void TWinControl::SetParent(TWinControl* value)
{
    TControl::SetParent(value);
}

TRect TWinControl::ClientRect()
{
    // With a window, its real client area; without one, the area TControl computes.
    if (FHandle) return GetClientRect(FHandle);
    return TControl::ClientRect();
}

TPoint TWinControl::ClientOrigin()
{
    // Creates the window if needed, since client coordinates need a real window.
    return ::ClientToScreen(Handle(), {0, 0});
}

void TWinControl::Invalidate()
{
    // CMInvalidate handles this and does nothing while there is no window.
    Perform(CM_INVALIDATE);
}

void TWinControl::Update()
{
    if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::Repaint()
{
    Invalidate();
    Update();
}

void TWinControl::PaintTo(HDC dc, int x, int y)
{
    // csPaintCopy stays set only while this call runs.
    const TSetMemberScope copying(FControlState, csPaintCopy);
    {
        // Viewport and clip changes are undone before the children paint, and each child adds its
        // own offset: this control at x 10 with a child at Left 5 draws the child at 15.
        // Windowless children paint through WM_PAINT, since the dc in WParam reaches PaintHandler.
        const TSavedDCState saved(dc);
        const TPoint origin = dc->ViewportOrg();
        dc->SetViewportOrg({origin.X + x, origin.Y + y});
        dc->IntersectClipRect({0, 0, FWidth, FHeight});
        Perform(WM_ERASEBKGND, reinterpret_cast<std::intptr_t>(dc));
        Perform(WM_PAINT, reinterpret_cast<std::intptr_t>(dc));
    }
    for (TControl* c : FControls)
        if (auto* win = dynamic_cast<TWinControl*>(c); win && win->Visible()) win->PaintTo(dc, x + win->Left(), y + win->Top());
}

void TWinControl::MainWndProc(TMessage& message)
{
    // The handle is registered before any handling, so lookups during creation find this control.
    if (message.Msg == WM_CREATE && !FHandle) {
        FHandle = reinterpret_cast<HWND>(message.LParam);
        ControlsByWindow()[FHandle] = this;
    }
    TDispatchGuard guard(this);
    try {
        WindowProc(message);
    } catch (const std::exception& error) {
        if (!ApplicationServices()) throw;
        ApplicationServices()->HandleException(error);
    }
}

bool TWinControl::IsControlMouseMsg(TMessage& message)
{
    TControl* control = nullptr;
    // While this window holds the mouse capture, only a captured control whose parent is this one
    // gets the message; otherwise the enabled child under the point does.
    if (FHandle && GetCapture() == FHandle) {
        TControl* captured = GetCaptureControl();
        if (captured && captured != this && captured->Parent() == this) control = captured;
    } else {
        control = ControlAtPos(PointFromLParam(message.LParam), false);
    }
    if (!control) return false;
    const TPoint p = PointFromLParam(message.LParam);
    // The point is moved into the child's coordinates, and the child's result becomes this
    // message's result.
    message.Result = control->Perform(message.Msg, message.WParam, PointToLParam({p.X - control->Left(), p.Y - control->Top()}));
    return true;
}

void TWinControl::WndProc(TMessage& message)
{
    // The wheel message stays with this control, and at design time all mouse messages do; true
    // from IsControlMouseMsg means a child took the message.
    if (message.Msg >= WM_MOUSEFIRST && message.Msg <= WM_MOUSELAST && message.Msg != WM_MOUSEWHEEL &&
        !ComponentState().Contains(csDesigning) && IsControlMouseMsg(message))
        return;
    TControl::WndProc(message);
}

void TWinControl::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_PAINT: WMPaint(message); return;
    case WM_ERASEBKGND: WMEraseBkgnd(message); return;
    case WM_SIZE: WMSize(message); return;
    case WM_WINDOWPOSCHANGED: WMWindowPosChanged(message); return;
    case WM_SETCURSOR: WMSetCursor(message); return;
    case WM_SETFOCUS: WMSetFocus(message); return;
    case WM_KILLFOCUS: WMKillFocus(message); return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: WMKey(message); return;
    case WM_CHAR: WMChar(message); return;
    case WM_DROPFILES: WMDropFiles(message); return;
    case WM_NCDESTROY: WMDestroy(message); return;
    case CM_SHOWINGCHANGED: CMShowingChanged(message); return;
    case CM_VISIBLECHANGED: CMVisibleChanged(message); return;
    case CM_ENABLEDCHANGED: CMEnabledChanged(message); return;
    case CM_COLORCHANGED: CMColorChanged(message); return;
    case CM_FONTCHANGED: CMFontChanged(message); return;
    case CM_CTL3DCHANGED: CMCtl3DChanged(message); return;
    case CM_SHOWHINTCHANGED: CMShowHintChanged(message); return;
    // A bidi change is only passed on to the children.
    case CM_BIDIMODECHANGED: NotifyControls(CM_PARENTBIDIMODECHANGED); return;
    case CM_INVALIDATE: CMInvalidate(message); return;
    case CM_ENTER: CMEnter(message); return;
    case CM_EXIT: CMExit(message); return;
    case CM_TEXTCHANGED:
        // The window's text is updated before the base handling runs.
        if (FHandle) SetWindowText(FHandle, FText);
        TControl::Dispatch(message);
        return;
    default: TControl::Dispatch(message);
    }
}

void TWinControl::WMDropFiles(TMessage& message)
{
    // Files are ignored unless accepted and the control is enabled; the message then goes to base
    // handling.
    if (!FAcceptFiles || !Enabled()) {
        TControl::Dispatch(message);
        return;
    }
    // Taken even when a handler fails or frees the control: the drop must
    // not go on to a parent as well.
    message.Result = 1;
    // LParam points at the drop description.
    const auto& drop = *reinterpret_cast<const TDropFiles*>(message.LParam);
    DropFiles(drop.Files, drop.Point.X, drop.Point.Y);
}

void TWinControl::DropFiles(const std::vector<std::string>& files, int x, int y)
{
    if (OnDropFiles) OnDropFiles(this, files, x, y);
}

void TWinControl::DefaultHandler(TMessage& message)
{
    if (FDefWndProc) FDefWndProc(message);
}

void TWinControl::PaintWindow(HDC) {}

void TWinControl::PaintControls(HDC dc, TControl* first)
{
    // Only windowless children are drawn, starting at first; a first that is not a child draws
    // nothing. Later children draw over earlier ones, each with its origin at its own top-left,
    // clipped to its size, and skipped when outside the dc's visible area.
    auto it = FControls.begin();
    if (first) it = std::find(FControls.begin(), FControls.end(), first);
    for (; it != FControls.end(); ++it) {
        TControl* c = *it;
        if (dynamic_cast<TWinControl*>(c)) continue;
        const bool visible = c->Visible() ||
                             (c->ComponentState().Contains(csDesigning) && !c->ControlStyle().Contains(csNoDesignVisible));
        if (!visible || !dc->RectVisible(c->BoundsRect())) continue;
        const TSavedDCState saved(dc);
        const TPoint origin = dc->ViewportOrg();
        dc->SetViewportOrg({origin.X + c->Left(), origin.Y + c->Top()});
        dc->IntersectClipRect({0, 0, c->Width(), c->Height()});
        c->Perform(WM_PAINT, reinterpret_cast<std::intptr_t>(dc));
    }
}

void TWinControl::PaintHandler(TMessage& message)
{
    // A dc in WParam comes from a caller such as PaintTo; otherwise BeginPaint supplies one and
    // EndPaint closes it on the same test.
    auto* dc = reinterpret_cast<HDC>(message.WParam);
    TPaintStruct paint;
    if (!dc) dc = BeginPaint(FHandle, paint);
    const bool hasGraphicChildren = std::any_of(FControls.begin(), FControls.end(),
                                                [](TControl* c) { return dynamic_cast<TWinControl*>(c) == nullptr; });
    if (hasGraphicChildren) {
        // Opaque windowless children paint their whole area: the window
        // leaves it to them.
        {
            // The clip exclusions are undone before PaintControls, so the children can still draw
            // in the areas left out.
            const TSavedDCState saved(dc);
            for (TControl* c : FControls)
                if (!dynamic_cast<TWinControl*>(c) && c->Visible() && c->ControlStyle().Contains(csOpaque))
                    dc->ExcludeClipRect(c->BoundsRect());
            PaintWindow(dc);
        }
        PaintControls(dc, nullptr);
    } else {
        PaintWindow(dc);
    }
    if (!message.WParam) EndPaint(FHandle, paint);
}

void TWinControl::WMPaint(TMessage& message)
{
    // A window with no children and no custom paint uses the default painting, but a dc in WParam
    // always goes through PaintHandler.
    if (!FControlState.Contains(csCustomPaint) && FControls.empty() && !message.WParam) {
        DefaultHandler(message);
        return;
    }
    PaintHandler(message);
}

void TWinControl::WMEraseBkgnd(TMessage& message)
{
    auto* dc = reinterpret_cast<HDC>(message.WParam);
    // Result 1 marks the background erased even when no dc came with the message.
    if (dc) dc->FillRect(ClientRect(), ColorToRGB(Color()));
    message.Result = 1;
}

void TWinControl::UpdateBounds()
{
    if (!FHandle) return;
    // Fields follow the window's actual bounds, so SetBounds on a control with a window sees them
    // change only through these messages.
    const TRect bounds = FHandle->Bounds();
    FLeft = bounds.Left;
    FTop = bounds.Top;
    FWidth = bounds.Width();
    FHeight = bounds.Height();
}

void TWinControl::WMWindowPosChanged(TMessage& message)
{
    UpdateBounds();
    DefaultHandler(message);
}

void TWinControl::WMSize(TMessage& message)
{
    // The fields are updated first, then the children are laid out, then Resize runs unless
    // loading.
    UpdateBounds();
    DefaultHandler(message);
    Realign();
    if (!ComponentState().Contains(csLoading)) Resize();
}

void TWinControl::WMSetCursor(TMessage& message)
{
    // Only for this window's client area. A non-default screen cursor wins; otherwise the child
    // under the mouse (outside design time), then this control's own cursor, and Result 1 means
    // one was set.
    if (reinterpret_cast<HWND>(message.WParam) == FHandle && LOWORD(message.LParam) == HTCLIENT) {
        TCursor cursor = Screen().Cursor();
        if (cursor == crDefault) {
            const TPoint p = ScreenToClient(GetCursorPos());
            TControl* child = ControlAtPos(p, false);
            if (child && !child->ComponentState().Contains(csDesigning)) cursor = child->Cursor();
            if (cursor == crDefault) cursor = Cursor();
        }
        if (cursor != crDefault) {
            ::SetCursor(Screen().Cursors(cursor));
            message.Result = 1;
            return;
        }
    }
    DefaultHandler(message);
}

void TWinControl::WMSetFocus(TMessage& message)
{
    DefaultHandler(message);
    // After the default handling, the form records this control as focused.
    if (TCustomForm* form = GetParentForm(this)) form->SetFocusedControl(this);
}

void TWinControl::WMKillFocus(TMessage& message)
{
    DefaultHandler(message);
}

bool TWinControl::WantsKey(std::uint16_t)
{
    // By default every dialog key is offered to the form first.
    return false;
}

void TWinControl::WMKey(TMessage& message)
{
    // Handlers get the key by reference and set it to 0 to take it; any change is written back so
    // the default procedure sees the replacement.
    auto key = static_cast<std::uint16_t>(message.WParam);
    const TShiftState shift = KeyboardShiftState();
    const bool down = message.Msg == WM_KEYDOWN || message.Msg == WM_SYSKEYDOWN;
    // A form with KeyPreview sees its controls' keys first and may take them.
    if (TCustomForm* form = GetParentForm(this); form && form != this && form->KeyPreview()) {
        if (down)
            form->KeyDown(key, shift);
        else
            form->KeyUp(key, shift);
        if (key == 0) return;
    }
    if (down) {
        // The form gets the keys of dialog navigation first, unless this
        // control handles them itself.
        if (IsDialogKey(key) && !WantsKey(key) && !ComponentState().Contains(csDesigning)) {
            if (TCustomForm* form = GetParentForm(this); form && form != this)
                if (form->Perform(CM_DIALOGKEY, key) != 0) return;
        }
        KeyDown(key, shift);
    } else {
        KeyUp(key, shift);
    }
    if (key == 0) return;
    message.WParam = key;
    DefaultHandler(message);
}

void TWinControl::WMChar(TMessage& message)
{
    // Same rules as WMKey: a zeroed character stops, and a changed one goes on to the default
    // procedure.
    auto ch = static_cast<char32_t>(message.WParam);
    if (TCustomForm* form = GetParentForm(this); form && form != this && form->KeyPreview()) {
        form->KeyPress(ch);
        if (ch == 0) return;
    }
    KeyPress(ch);
    if (ch == 0) return;
    message.WParam = static_cast<std::intptr_t>(ch);
    DefaultHandler(message);
}

void TWinControl::KeyDown(std::uint16_t& key, TShiftState shift)
{
    // A copy runs, so the handler may put another in its place (a drag that
    // watched the keys gives the old one back).
    if (const TKeyEvent handler = OnKeyDown) handler(this, key, shift);
}

void TWinControl::KeyPress(char32_t& key)
{
    if (OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::KeyUp(std::uint16_t& key, TShiftState shift)
{
    if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::DoEnter()
{
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit) OnExit(this);
}

void TWinControl::WMDestroy(TMessage& message)
{
    // WM_NCDESTROY is the window's last message; after it the map no longer points at this
    // control.
    DefaultHandler(message);
    ForgetWindow();
}

void TWinControl::ForgetWindow()
{
    // FShowing is reset, so the next window gets CM_SHOWINGCHANGED when it is shown.
    ControlsByWindow().erase(FHandle);
    FHandle = nullptr;
    FShowing = false;
}

void TWinControl::CMShowingChanged(TMessage&)
{
    if (!FHandle) return;
    // Shows or hides the window without moving, sizing, reordering or activating it.
    SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (FShowing ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TWinControl::CMVisibleChanged(TMessage&)
{
    // A control that is hidden is reported to its form through ControlHidden.
    if (!Visible() && FParent)
        if (TCustomForm* form = GetParentForm(this)) form->ControlHidden(this);
    // At design time visibility changes nothing unless csNoDesignVisible is set.
    if (!ComponentState().Contains(csDesigning) || FControlStyle.Contains(csNoDesignVisible)) UpdateControlState();
}

void TWinControl::CMEnabledChanged(TMessage& message)
{
    // A disabled control is reported through ControlHidden too; at design time the window stays
    // enabled.
    if (!Enabled() && FParent)
        if (TCustomForm* form = GetParentForm(this)) form->ControlHidden(this);
    if (FHandle && !ComponentState().Contains(csDesigning)) EnableWindow(FHandle, Enabled());
    TControl::Dispatch(message);
}

void TWinControl::CMColorChanged(TMessage& message)
{
    // Base handling first, then the children learn of the parent's change.
    TControl::Dispatch(message);
    NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMFontChanged(TMessage& message)
{
    TControl::Dispatch(message);
    NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMCtl3DChanged(TMessage&)
{
    NotifyControls(CM_PARENTCTL3DCHANGED);
}

void TWinControl::CMShowHintChanged(TMessage&)
{
    NotifyControls(CM_PARENTSHOWHINTCHANGED);
}

void TWinControl::CMInvalidate(TMessage&)
{
    // The background is erased unless the control is opaque.
    if (FHandle) InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
}

void TWinControl::CMEnter(TMessage&)
{
    DoEnter();
}

void TWinControl::CMExit(TMessage&)
{
    DoExit();
}

void TWinControl::NotifyControls(std::uint32_t msg)
{
    // A copy is walked, so a handler that changes the child list does not disturb the loop.
    const std::vector<TControl*> children = FControls;
    for (TControl* c : children) c->Perform(msg);
}

bool TWinControl::Broadcast(TMessage& message)
{
    // Depth first; the first nonzero result stops the walk and stays in message.Result. With no
    // child taking it, Result holds the last zero, or is unchanged if there are no children.
    const std::vector<TControl*> children = FControls;
    for (TControl* c : children) {
        message.Result = c->Perform(message.Msg, message.WParam, message.LParam);
        if (message.Result != 0) return true;
        if (auto* win = dynamic_cast<TWinControl*>(c); win && win->Broadcast(message)) return true;
    }
    return false;
}

void TWinControl::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    // Only direct children owned by root are reported.
    for (TControl* c : FControls)
        if (c->Owner() == root) proc(c);
}

void TWinControl::Loaded()
{
    TControl::Loaded();
    // Alignment was skipped during loading, so one pass runs once loading is done.
    Realign();
}
