#include "pack/outbar/GroupBar.h"

#include "pack/outbar/GroupSwitchAnimation.h"
#include "pack/outbar/OutBarStrings.h"
#include "pack/outbar/OutBarUnit.h"
#include "platform/app/Application.h"
#include "platform/app/Timer.h"
#include "platform/base/Exception.h"
#include "platform/base/FlagScope.h"
#include "platform/controls/Form.h"
#include "platform/controls/Screen.h"
#include "platform/core/Input.h"
#include "platform/core/Timers.h"
#include "platform/graphics/Edge.h"
#include "platform/graphics/Text.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

namespace {

// The hover timer is the bar window's only timer.
constexpr unsigned kHoverTimer = 1;
constexpr unsigned kHoverInterval = 100;
constexpr unsigned kDragOverInterval = 500;

}  // namespace

TCustomZvGroupBar::TCustomZvGroupBar(TComponent* owner) : TCustomControl(owner)
{
    SetBounds(Left(), Top(), 150, 200);
    SetCtl3D(true);
    FCaptionEditor = new TZvOutBarGroupEdit(this);
    FDragOverTimer = new TTimer(this);
    FDragOverTimer->SetEnabled(false);
    FDragOverTimer->SetInterval(kDragOverInterval);
    FDragOverTimer->SetOnTimer([this](TObject* sender) { DragTimerTick(sender); });
}

TCustomZvGroupBar::~TCustomZvGroupBar()
{
    Destroying();
    // The groups must not detach themselves one by one while the list is
    // walked: each forgets its bar first.
    const std::vector<TZvOutBarGroup*> groups = FGroups;
    for (TZvOutBarGroup* group : groups) {
        group->FGroupBar = nullptr;
        group->Free();
    }
    FGroups.clear();
    FDragOverTimer->Free();
    FCaptionEditor->Free();
}

// --- The group list ---------------------------------------------------------

TZvOutBarGroup* TCustomZvGroupBar::Groups(int index) const
{
    if (index < 0 || index >= GroupCount()) throw EListError(index);
    return FGroups[static_cast<std::size_t>(index)];
}

int TCustomZvGroupBar::IndexOf(const TZvOutBarGroup* group) const
{
    const auto it = std::find(FGroups.begin(), FGroups.end(), group);
    return it == FGroups.end() ? -1 : static_cast<int>(it - FGroups.begin());
}

TZvOutBarGroup* TCustomZvGroupBar::ActiveGroup() const
{
    return FActiveGroupIndex == -1 ? nullptr : Groups(FActiveGroupIndex);
}

void TCustomZvGroupBar::ActivateGroup(TZvOutBarGroup* group)
{
    SetActiveGroupIndex(IndexOf(group));
}

TZvOutBarGroup* TCustomZvGroupBar::CreateGroup()
{
    const TDispatchGuard guard(this);
    auto* group = new TZvOutBarGroup(Owner());
    // The bar is known before the group joins it, so the default caption
    // can avoid the captions already in use.
    group->FGroupBar = this;
    group->SetDefaultCaption();
    AttachGroup(group);
    UpdateActivePage();
    if (FActiveGroupIndex == -1) SetActiveGroupIndex(0);
    return group;
}

TZvOutBarGroup* TCustomZvGroupBar::AddGroup()
{
    const TDispatchGuard guard(this);
    HideCaptionEditor();
    TZvOutBarGroup* group = CreateGroup();
    EditGroupCaption(GroupCount() - 1);
    return group;
}

void TCustomZvGroupBar::DeleteGroup(TZvOutBarGroup* group)
{
    if (!group || IndexOf(group) == -1) return;
    // The group leaves the bar now, even when its own code is running and
    // its destruction has to wait.
    const TDispatchGuard guard(this);
    HideCaptionEditor();
    DetachGroup(group);
    group->Free();
}

TZvOutBarGroup* TCustomZvGroupBar::FindGroupByCaption(const std::string& caption) const
{
    for (TZvOutBarGroup* group : FGroups)
        if (group->Caption() == caption) return group;
    return nullptr;
}

void TCustomZvGroupBar::AttachGroup(TZvOutBarGroup* group)
{
    FGroups.push_back(group);
    group->FGroupBar = this;
    group->SetParent(this);
    group->Invalidate();
}

void TCustomZvGroupBar::DetachGroup(TZvOutBarGroup* group)
{
    const int removed = IndexOf(group);
    if (removed == -1) return;
    const TDispatchGuard guard(this);
    FGroups.erase(FGroups.begin() + removed);
    group->FGroupBar = nullptr;
    ForgetPointerState();
    // The open index is right again before hiding the group runs handlers
    // that may ask the bar where things are.
    const bool closing = IsBeingDestroyed() || FGroups.empty();
    if (closing)
        FActiveGroupIndex = -1;
    else if (removed <= FActiveGroupIndex && FActiveGroupIndex > 0)
        --FActiveGroupIndex;
    // Only the open group of a bar shows; a group that left is nobody's.
    group->SetVisible(false);
    if (IsBeingDestroyed()) return;
    if (!closing) {
        UpdateActivePage();
        if (OnChange) OnChange(this);
    }
    Invalidate();
}

void TCustomZvGroupBar::MoveGroup(int from, int to)
{
    if (to == from) return;
    to = std::min(to, GroupCount() - 1);
    if (to < 0) throw EListError(to);
    const TDispatchGuard guard(this);
    TZvOutBarGroup* group = FGroups[static_cast<std::size_t>(from)];
    // The editor knows its group by index, so the edit ends before the
    // indexes change; its caption handlers may free the bar or the group.
    HideCaptionEditor();
    if (IsBeingDestroyed()) return;
    from = IndexOf(group);
    if (from == -1) return;
    to = std::min(to, GroupCount() - 1);
    ForgetPointerState();
    FGroups.erase(FGroups.begin() + from);
    FGroups.insert(FGroups.begin() + to, group);
    // The same group stays open at its new index.
    const int active = FActiveGroupIndex;
    int followed = active;
    if (from == active)
        followed = to;
    else if (from < active && to >= active)
        followed = active - 1;
    else if (to <= active && from > active)
        followed = active + 1;
    if (followed != active) {
        SetActiveGroupIndex(followed);
        // The setter refuses a disabled group, yet the open group must not
        // lose its page because it moved.
        if (FActiveGroupIndex != followed) {
            FActiveGroupIndex = followed;
            UpdateActivePage();
            if (OnChange) OnChange(this);
        }
    }
    Invalidate();
}

void TCustomZvGroupBar::GetChildren(const TGetChildProc& proc, TComponent*)
{
    for (TZvOutBarGroup* group : FGroups) proc(group);
}

// --- The caption editor -----------------------------------------------------

bool TCustomZvGroupBar::EditorOver(int index) const
{
    return FCaptionEditor->Visible() && FCaptionEditor->EditedIndex() == index;
}

void TCustomZvGroupBar::EditGroupCaption(int index)
{
    if (index < 0 || index >= GroupCount()) return;
    const TDispatchGuard guard(this);
    if (FCaptionEditor->Visible()) {
        FCaptionEditor->EndEdit();
        return;
    }
    const TRect r = GetButtonRect(index);
    FCaptionEditor->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    FCaptionEditor->SetEditedIndex(index);
    FCaptionEditor->SetText(Groups(index)->Caption());
    FCaptionEditor->StartEdit();
}

void TCustomZvGroupBar::EditActiveGroupCaption()
{
    EditGroupCaption(FActiveGroupIndex);
}

void TCustomZvGroupBar::HideCaptionEditor()
{
    if (!FCaptionEditor->Visible()) return;
    // Ending the edit fires the caption events, whose handlers may free the bar.
    const TDispatchGuard guard(this);
    FCaptionEditor->EndEdit();
}

void TCustomZvGroupBar::DoGroupCaptionChanged(TZvOutBarGroup* group)
{
    if (OnGroupCaptionChanged) OnGroupCaptionChanged(this, group);
}

bool TCustomZvGroupBar::DoGroupCaptionChanging(TZvOutBarGroup* group, const std::string& newCaption)
{
    bool canChange = true;
    if (OnGroupCaptionChanging) OnGroupCaptionChanging(this, group, newCaption, canChange);
    return canChange;
}

// --- Geometry ---------------------------------------------------------------

TRect TCustomZvGroupBar::InnerRect()
{
    TRect r = ClientRect();
    if (FBorderStyle == bsSingle) r = InflateRect(r, -1, -1);
    return r;
}

int TCustomZvGroupBar::CaptionHeightOf(int index)
{
    if (index == -1 || Groups(index)->CaptionAutoSize()) return std::abs(Font().Height());
    return Groups(index)->CaptionHeight();
}

int TCustomZvGroupBar::ButtonHeight(int index)
{
    return 2 * CaptionHeightOf(index) + FButtonSpace;
}

TGroupBarLayout TCustomZvGroupBar::Layout()
{
    TGroupBarLayout layout;
    layout.Inner = InnerRect();
    layout.ButtonSpace = FButtonSpace;
    const int n = GroupCount();
    // The open index always names a group; should a handler ask while a
    // group is leaving, the layout still stays inside the list.
    const int a = std::min(FActiveGroupIndex, n - 1);
    layout.Active = a;
    for (int i = 0; i < n; ++i) layout.Heights.push_back(ButtonHeight(i));
    const auto height = [&](int i) { return layout.Heights[static_cast<std::size_t>(i)]; };

    layout.Faces.resize(static_cast<std::size_t>(n));
    const int upperEnd = a == -1 ? n : a + 1;
    int top = layout.Inner.Top;
    for (int i = 0; i < upperEnd; ++i) {
        layout.Faces[static_cast<std::size_t>(i)] = {layout.Inner.Left, top, layout.Inner.Right, top + height(i) - FButtonSpace};
        top += height(i);
    }
    int bottom = layout.Inner.Bottom;
    for (int i = n - 1; i >= upperEnd; --i) {
        layout.Faces[static_cast<std::size_t>(i)] = {layout.Inner.Left, bottom - (height(i) - FButtonSpace), layout.Inner.Right, bottom};
        bottom -= height(i);
    }

    layout.Page = layout.Inner;
    if (n > 0 && a == -1) {
        // No group open: the page is what the buttons leave below them,
        // counted at the bar's own caption height.
        layout.Page.Top += n * ButtonHeight(-1);
    } else if (n > 0) {
        layout.Page.Top = top - FButtonSpace;
        layout.Page.Bottom = a < n - 1 ? bottom + FButtonSpace : bottom;
    }
    return layout;
}

TRect TCustomZvGroupBar::GetPageRect()
{
    return Layout().Page;
}

TRect TCustomZvGroupBar::GetButtonRect(int index)
{
    if (index < 0 || index >= GroupCount()) throw EListError(index);
    return Layout().Faces[static_cast<std::size_t>(index)];
}

int TCustomZvGroupBar::GroupAtPoint(int x, int y)
{
    return Layout().ButtonAt({x, y});
}

bool TCustomZvGroupBar::CanActivateGroup(int index)
{
    if (index == -1) return false;
    const TComponentState state = ComponentState();
    if (state.Contains(csReading) || state.Contains(csLoading) || state.Contains(csDesigning)) return true;
    return Groups(index)->Enabled();
}

// --- Painting ---------------------------------------------------------------

void TCustomZvGroupBar::PaintBarFrame(const TRect& rect)
{
    TWindowDrawingScope drawing(*this);
    if (!drawing.CanDraw()) return;
    Canvas().SetFont(Font());
    HDC dc = Canvas().Handle();
    DrawBorder(dc);
    if (FActiveGroupIndex != -1 && Ctl3D() && FBorderStyle == bsSingle)
        dc->FillRect({rect.Left - 1, rect.Top, rect.Left, rect.Bottom}, clBlack);
    if (FActiveGroupIndex == -1) dc->FillRect(rect, ColorToRGB(clBtnFace));
}

void TCustomZvGroupBar::DrawBorder(HDC dc)
{
    if (FBorderStyle != bsSingle) return;
    TRect border = ClientRect();
    DrawEdge(dc, border, BDR_SUNKENOUTER, BF_RECT | (Ctl3D() ? 0u : BF_FLAT));
}

void TCustomZvGroupBar::PaintGroupButton(int index)
{
    if (index < 0 || index >= GroupCount()) return;
    PaintGroupButton(index, Layout());
}

void TCustomZvGroupBar::PaintGroupButton(int index, const TGroupBarLayout& layout)
{
    TWindowDrawingScope drawing(*this);
    if (!drawing.CanDraw()) return;
    TZvOutBarGroup* group = Groups(index);
    Canvas().SetFont(Font());
    HDC dc = Canvas().Handle();

    const TRect f = layout.Faces[static_cast<std::size_t>(index)];
    const int l = f.Left, t = f.Top, r = f.Right, b = f.Bottom;
    // The caption editor's window lies over its button; the button still
    // draws the border column beside it. The window is what counts: a
    // handler run while the editor hides (a message box from a caption
    // check) finds it still on the screen.
    const TSavedDCState withoutEditor(dc);
    if (FCaptionEditor->HandleAllocated() && FCaptionEditor->Handle()->Visible())
        dc->ExcludeClipRect(FCaptionEditor->BoundsRect());
    // A button draws into the gap below it, and in a bar too low for its
    // buttons they overlap: a full repaint draws the later ones on top, so
    // one button drawn alone stays beneath them.
    const TRect drawn = layout.DrawnArea(index);
    for (int j = index + 1; j < GroupCount(); ++j)
        if (const TRect later = layout.DrawnArea(j); !Intersection(drawn, later).IsEmpty()) dc->ExcludeClipRect(later);
    {
        // The pressed look draws into the border column beside the face,
        // which the other looks leave alone: the border comes back first.
        const TSavedDCState borderOnly(dc);
        dc->IntersectClipRect({l - 1, t, l, b});
        DrawBorder(dc);
    }
    const bool pressed = FPressedShown && index == FPressedIndex;
    const bool hot = index == FHotIndex;
    // Lines by their inclusive end points.
    auto column = [dc](TColor color, int x, int top, int bottom) { dc->FillRect({x, top, x + 1, bottom + 1}, color); };
    auto row = [dc](TColor color, int left, int right, int y) { dc->FillRect({left, y, right + 1, y + 1}, color); };

    TRect edge = f;
    DrawEdge(dc, edge, pressed ? EDGE_ETCHED : BDR_RAISEDINNER, BF_RECT);
    TRect face{l + 1, t + 1, r - 1, b - 1};
    const TColor black = ColorToRGB(clBlack);
    const TColor gray = ColorToRGB(clGray);
    auto raisedFrame = [&] {
        column(gray, l - 1, t + 1, b - 1);
        row(black, l, r - 1, b - 1);
        column(black, r - 1, t, b - 1);
        row(gray, l + 1, r - 2, b - 2);
        column(gray, r - 2, t + 1, b - 2);
        face.Right = r - 2;
        face.Bottom = b - 2;
    };
    if (pressed) {
        column(black, l - 1, t + 1, b - 1);
        row(black, l - 1, r - 1, t);
        column(gray, l, t + 2, b - 2);
        row(gray, l, r - 2, t + 1);
        face.Top = t + 2;
    } else if (FFlatGroups && hot) {
        raisedFrame();
    } else if (FFlatGroups && index == FActiveGroupIndex) {
        row(black, l - 1, r - 1, b - 1);
    } else if (!FFlatGroups) {
        raisedFrame();
    }
    const TColor faceColor = ColorToRGB(group->Color());
    dc->FillRect(face, faceColor);

    const TColor captionColor = !CanActivateGroup(index) ? clGrayText : hot && FHotTrack ? FHotColor : Font().Color();
    TRect text{l + 1, t + 1, r - 1, b - 1};
    if (pressed) text = OffsetRect(text, 1, 1);
    static constexpr unsigned kAlignment[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    dc->TextColor = ColorToRGB(captionColor);
    dc->BkColor = faceColor;
    dc->BkMode = OPAQUE;
    DrawText(dc, group->Caption(), text,
             DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | kAlignment[group->CaptionAlignment()]);

    if (index != FActiveGroupIndex && index != GroupCount() - 1)
        dc->FillRect({l - 1, b, r, b + FButtonSpace}, ColorToRGB(FButtonSpaceColor));
    if (index == FActiveGroupIndex && FBorderStyle == bsSingle && Ctl3D())
        dc->FillRect({l - 1, b, l, b + FButtonSpace}, black);
}

void TCustomZvGroupBar::Paint()
{
    const TGroupBarLayout layout = Layout();
    PaintBarFrame(layout.Page);
    for (int i = 0; i < GroupCount(); ++i) PaintGroupButton(i, layout);
}

void TCustomZvGroupBar::PaintNow()
{
    TWindowDrawingScope drawing(*this);
    if (drawing.CanDraw()) Paint();
}

void TCustomZvGroupBar::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    // A quick second click is another press, not a double click.
    params.ClassStyle &= ~CS_DBLCLKS;
}

// --- Placing the pages ------------------------------------------------------

void TCustomZvGroupBar::PlaceGroup(TZvOutBarGroup* group, const TRect& rect, unsigned flags)
{
    // A bar lower than its buttons leaves the page no room, not less than
    // none: a page never gets a negative size, with a window or without.
    const int width = std::max(rect.Width(), 0), height = std::max(rect.Height(), 0);
    if (HandleAllocated()) {
        SetWindowPos(group->Handle(), nullptr, rect.Left, rect.Top, width, height, SWP_NOZORDER | SWP_NOACTIVATE | flags);
    } else {
        // No window yet: the bounds are where the window will be made.
        group->TCustomControl::SetBounds(rect.Left, rect.Top, width, height);
    }
}

void TCustomZvGroupBar::UpdateActivePage()
{
    TZvOutBarGroup* active = ActiveGroup();
    if (!active) return;
    PlaceGroup(active, GetPageRect());
    active->SetVisible(true);
    Invalidate();
}

void TCustomZvGroupBar::Resize()
{
    // Also reached when the bar is sized before it has a window, so the page
    // is where the window will be made.
    TCustomControl::Resize();
    UpdateActivePage();
}

void TCustomZvGroupBar::PlaceActivePage()
{
    if (TZvOutBarGroup* active = ActiveGroup()) PlaceGroup(active, GetPageRect());
}

void TCustomZvGroupBar::RelayoutBorder()
{
    PlaceActivePage();
    if (TZvOutBarGroup* active = ActiveGroup()) active->Invalidate();
    Invalidate();
}

// --- Switching the open group -----------------------------------------------

void TCustomZvGroupBar::SetActiveGroupIndex(int value)
{
    if (value == FActiveGroupIndex) return;
    // OnChange and the caption events may free the bar; it goes once the
    // switch is complete.
    const TDispatchGuard guard(this);
    if (!CanActivateGroup(value)) return;
    if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading)) {
        FPendingActiveIndex = value;
        return;
    }
    if (FCaptionEditor->Visible()) {
        HideCaptionEditor();
        return;
    }
    TZvOutBarGroup* oldGroup = ActiveGroup();
    if (value < 0 || value >= GroupCount())
        RaiseErrorFmt(SInvalidActiveGroupIndex, 0, GroupCount() - 1);
    TZvOutBarGroup* newGroup = Groups(value);
    const TRect oldPage = GetPageRect();
    const bool forward = value > FActiveGroupIndex;
    FActiveGroupIndex = value;
    if (Designing() && !FApplyingLoadedIndex) NotifyDesigner(this);
    const TRect newPage = GetPageRect();

    std::exception_ptr error;
    // A bar too low for its buttons leaves the new page no rows to slide in.
    if (Designing() || FFrequency < 2 || !oldGroup || !Showing() || newPage.IsEmpty()) {
        PlaceGroup(newGroup, newPage);
        newGroup->SetVisible(true);
        PaintNow();
    } else {
        try {
            TGroupSwitchAnimation(*this, *newGroup, oldPage, newPage, forward).Run();
        } catch (...) {
            error = std::current_exception();
        }
        PaintNow();
    }
    CompleteSwitch(oldGroup, newGroup, newPage);
    if (error) std::rethrow_exception(error);
}

void TCustomZvGroupBar::CompleteSwitch(TZvOutBarGroup* oldGroup, TZvOutBarGroup* newGroup, const TRect& newPage)
{
    if (oldGroup) {
        PlaceGroup(oldGroup, {newPage.Left, newPage.Top, newPage.Right, newPage.Top}, SWP_FRAMECHANGED);
        // Hiding sends the group its showing-changed notice, and may take
        // the focus from a caption editor on the page, whose handlers may
        // free the bar or either group, change the groups or open another:
        // the switch then ends with what they left.
        oldGroup->SetVisible(false);
        if (IsBeingDestroyed() || ActiveGroup() != newGroup) return;
    }
    PlaceGroup(newGroup, GetPageRect(), SWP_FRAMECHANGED);
    Update();
    // The whole bar, frame first: the frame alone would cover the buttons'
    // lines in the border column.
    PaintNow();
    if (OnChange) OnChange(this);
}

void TCustomZvGroupBar::Loaded()
{
    TCustomControl::Loaded();
    if (FActiveGroupIndex == FPendingActiveIndex) return;
    TFlagScope applying(FApplyingLoadedIndex);
    SetActiveGroupIndex(FPendingActiveIndex);
}

// --- Properties -------------------------------------------------------------

void TCustomZvGroupBar::SetBorderStyle(TBorderStyle value)
{
    if (value == FBorderStyle) return;
    FBorderStyle = value;
    RelayoutBorder();
}

void TCustomZvGroupBar::SetFlatGroups(bool value)
{
    if (value == FFlatGroups) return;
    FFlatGroups = value;
    Invalidate();
}

void TCustomZvGroupBar::SetHotTrack(bool value)
{
    if (value == FHotTrack) return;
    FHotTrack = value;
    Invalidate();
}

void TCustomZvGroupBar::SetButtonSpace(int value)
{
    if (value < 0) RaiseError(SInvalidPropertyValue);
    if (value == FButtonSpace) return;
    FButtonSpace = value;
    UpdateActivePage();
    Invalidate();
}

void TCustomZvGroupBar::SetHotColor(TColor value)
{
    if (value == FHotColor) return;
    FHotColor = value;
    Invalidate();
}

void TCustomZvGroupBar::SetFrequency(int value)
{
    if (value >= 0) FFrequency = value;
}

void TCustomZvGroupBar::SetButtonSpaceColor(TColor value)
{
    if (value == FButtonSpaceColor) return;
    FButtonSpaceColor = value;
    Invalidate();
}

// --- Mouse, timers and cursor -----------------------------------------------

TPoint TCustomZvGroupBar::CursorPoint()
{
    return ScreenToClient(GetCursorPos());
}

void TCustomZvGroupBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != mbLeft || IsBeingDestroyed()) return;
    const int j = GroupAtPoint(x, y);
    if (j != -1 && CanActivateGroup(j)) {
        FPressedIndex = j;
        FPressedShown = !Designing();
        PaintGroupButton(j);
    } else {
        FPressedShown = false;
    }
}

void TCustomZvGroupBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseUp(button, shift, x, y);
    if (button != mbLeft || IsBeingDestroyed()) return;
    const int pressed = FPressedIndex;
    FPressedShown = false;
    FPressedIndex = -1;
    // A release with nothing pressed leaves the hot button as it is; the
    // hover timer ends its hot look.
    if (pressed == -1) return;
    if (pressed == GroupAtPoint(x, y)) {
        // The click ends every hot look, also one on another button (the
        // pointer may have got there without a move, as after a focus loss).
        SetHotIndex(-1);
        PaintGroupButton(pressed);
        SetActiveGroupIndex(pressed);
        if (!IsBeingDestroyed()) RefreshHover();
    } else {
        PaintGroupButton(pressed);
    }
}

void TCustomZvGroupBar::MouseMove(TShiftState shift, int x, int y)
{
    TCustomControl::MouseMove(shift, x, y);
    if (IsBeingDestroyed()) return;
    const int j = GroupAtPoint(x, y);
    if (EditorOver(j)) return;
    if (!CanActivateGroup(j)) return;
    if (MouseCapture()) {
        if ((FPressedShown && j != FPressedIndex) || (!FPressedShown && j == FPressedIndex && !Designing())) {
            FPressedShown = !FPressedShown;
            SetHotIndex(j);
            PaintGroupButton(FPressedIndex);
        }
        return;
    }
    if (j == FHotIndex) return;
    if (ShowHint() && Application) Application->CancelHint();
    SetHotIndex(j);
    SetHint(Groups(j)->Hint());
}

void TCustomZvGroupBar::SetHotIndex(int index)
{
    const int previous = FHotIndex;
    FHotIndex = index;
    // Every hot look ends by the hover timer (or by a click that opens a
    // group), also one taken on while a button was held down.
    if (HandleAllocated() && !TimerRunning(Handle(), kHoverTimer)) SetTimer(Handle(), kHoverTimer, kHoverInterval);
    if (previous != -1 && previous != FPressedIndex) PaintGroupButton(previous);
    if (FHotIndex != FPressedIndex) PaintGroupButton(FHotIndex);
}

void TCustomZvGroupBar::ForgetPointerState()
{
    // Indexes into a list that changed point at other buttons now.
    FHotIndex = -1;
    FPressedIndex = -1;
    FPressedShown = false;
}

void TCustomZvGroupBar::RefreshHover()
{
    const TPoint p = CursorPoint();
    MouseMove({}, p.X, p.Y);
}

void TCustomZvGroupBar::HoverTimerTick()
{
    const TPoint p = CursorPoint();
    if (GroupAtPoint(p.X, p.Y) != -1) return;
    KillTimer(Handle(), kHoverTimer);
    const int previous = FHotIndex;
    FHotIndex = -1;
    PaintGroupButton(previous);
}

void TCustomZvGroupBar::CompletePressFromCursor()
{
    if (FPressedIndex == -1) return;
    // Windows going away release the capture; a bar that goes with them
    // opens nothing.
    if (IsBeingDestroyed()) {
        FPressedIndex = -1;
        FPressedShown = false;
        return;
    }
    const TPoint p = CursorPoint();
    MouseUp(mbLeft, {}, p.X, p.Y);
}

void TCustomZvGroupBar::WMSetCursor(TMessage& message)
{
    const TPoint p = CursorPoint();
    int j = GroupAtPoint(p.X, p.Y);
    if (Designing() && GetAsyncKeyState(VK_CONTROL) == 0) j = -1;
    if (j != -1 && !EditorOver(j)) {
        ::SetCursor(Screen().Cursors(crHandPoint));
        message.Result = 1;
        return;
    }
    TCustomControl::Dispatch(message);
}

void TCustomZvGroupBar::DragOver(TObject*, int x, int y, TDragState, bool& accept)
{
    accept = y < ClientHeight() - 1 && x < ClientWidth() - 1;
    if (!accept) return;
    const int j = GroupAtPoint(x, y);
    if (FDragOverTimer->Enabled()) {
        if (j == FDragOverIndex) return;
        FDragOverTimer->SetEnabled(false);
        FDragOverIndex = j;
        if (j != -1) FDragOverTimer->SetEnabled(true);
    } else if (j != -1) {
        FDragOverIndex = j;
        FDragOverTimer->SetEnabled(true);
    }
}

void TCustomZvGroupBar::DragTimerTick(TObject*)
{
    const TDispatchGuard guard(this);
    FDragOverTimer->SetEnabled(false);
    const TPoint p = CursorPoint();
    if (GroupAtPoint(p.X, p.Y) == FDragOverIndex) SetActiveGroupIndex(FDragOverIndex);
    FDragOverIndex = -1;
}

void TCustomZvGroupBar::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_ERASEBKGND: WMEraseBkgnd(message); return;
    case WM_RBUTTONDOWN: WMRButtonDown(message); return;
    case WM_TIMER: WMTimer(message); return;
    case WM_SETCURSOR: WMSetCursor(message); return;
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED: WMMouseTakenAway(message); return;
    case CM_FONTCHANGED: CMFontChanged(message); return;
    case CM_CTL3DCHANGED: CMCtl3DChanged(message); return;
    case CM_DESIGNHITTEST: CMDesignHitTest(message); return;
    default: TCustomControl::Dispatch(message); return;
    }
}

void TCustomZvGroupBar::WMEraseBkgnd(TMessage& message)
{
    // An open page covers everything the buttons leave.
    if (std::any_of(FGroups.begin(), FGroups.end(), [](TZvOutBarGroup* g) { return g->Visible(); }))
        message.Result = 1;
    else
        TCustomControl::Dispatch(message);
}

void TCustomZvGroupBar::WMRButtonDown(TMessage& message)
{
    HideCaptionEditor();
    TCustomControl::Dispatch(message);
}

void TCustomZvGroupBar::WMTimer(TMessage& message)
{
    if (message.WParam == kHoverTimer)
        HoverTimerTick();
    else
        TCustomControl::Dispatch(message);
}

void TCustomZvGroupBar::WMMouseTakenAway(TMessage& message)
{
    TCustomControl::Dispatch(message);
    CompletePressFromCursor();
}

void TCustomZvGroupBar::CMFontChanged(TMessage& message)
{
    TCustomControl::Dispatch(message);
    UpdateActivePage();
}

void TCustomZvGroupBar::CMCtl3DChanged(TMessage& message)
{
    TCustomControl::Dispatch(message);
    RelayoutBorder();
}

void TCustomZvGroupBar::CMDesignHitTest(TMessage& message)
{
    // At design time the bar takes the mouse over a button while Control
    // is held.
    const TPoint p = PointFromLParam(message.LParam);
    message.Result = (message.WParam & MK_CONTROL) && GroupAtPoint(p.X, p.Y) != -1 ? 1 : 0;
}
