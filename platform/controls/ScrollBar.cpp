/*
 * Implements a self-drawn scroll bar whose range, page and position live in FMin, FMax, FPageSize
 * and FPosition, with SetParams as the one place that changes them. Layout derives the arrow,
 * track and thumb rectangles from the client size and the range, and PartAt, Paint and the mouse
 * code all work from it. A left press records the held part in FHeld, steps once and starts a
 * timer whose ticks keep stepping, while a press on the thumb drags it through TrackThumb. Every
 * user move passes through UserScroll, and a release or a loss of capture ends the action in
 * EndTracking.
 */
#include "platform/controls/ScrollBar.h"

#include "platform/base/Exception.h"
#include "platform/core/Timers.h"
#include "platform/graphics/Edge.h"
#include "platform/graphics/FrameControl.h"

#include <algorithm>
#include <limits>

namespace {

// The id is used both when setting the repeat timer and to pick its WM_TIMER ticks out from
// others; the first delay is the wait before a held part starts repeating, the interval the
// shorter wait between later repeats.
constexpr unsigned kRepeatTimer = 1;
constexpr unsigned kFirstRepeatDelay = 400;
constexpr unsigned kRepeatInterval = 50;
// A proportional thumb shorter than this is lengthened, and if the track cannot hold it the bar
// shows no thumb.
constexpr int kMinThumbLength = 8;

// Saturates at the int limits instead of wrapping; callers do their position sums in long long so
// FPosition plus a step near INT_MAX cannot overflow.
int Clamped(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A rectangle across the whole thickness of the bar, from `start` to `end`
// along it.
TRect Span(TScrollBarKind kind, int start, int end, int thickness)
{
    return kind == sbVertical ? TRect{0, start, thickness, end} : TRect{start, 0, end, thickness};
}

}  // namespace

TScrollBar::TScrollBar(TComponent* owner) : TCustomControl(owner)
{
    // A quick second press on a part is one more press, not a double click.
    FControlStyle = {csOpaque, csCaptureMouse};
    SetBounds(0, 0, 121, ScrollBarThickness);
    SetColor(clScrollBar);
    SetTabStop(true);
}

void TScrollBar::SetKind(TScrollBarKind value)
{
    if (FKind == value) return;
    FKind = value;
    // The swap is skipped while the component is loading, so bounds read from a description stay
    // as they were read.
    if (!ComponentState().Contains(csLoading)) SetBounds(Left(), Top(), Height(), Width());
    Invalidate();
}

void TScrollBar::SetSmallChange(int value)
{
    if (value < 1) throw Exception("Scroll bar steps must be at least 1");
    FSmallChange = value;
}

void TScrollBar::SetLargeChange(int value)
{
    if (value < 1) throw Exception("Scroll bar steps must be at least 1");
    FLargeChange = value;
}

void TScrollBar::SetParams(int position, int min, int max)
{
    SetParams(position, min, max, FPageSize);
}

void TScrollBar::SetParams(int position, int min, int max, int pageSize)
{
    if (max < min) throw Exception("Scroll bar property out of range: Max is below Min");
    // The range size is worked in long long because Max - Min + 1 can exceed int, for example 2^32
    // when Min and Max are the int limits; a page as large as the whole range is allowed and
    // leaves ScrollRange at 0.
    if (pageSize < 0 || pageSize > static_cast<long long>(max) - min + 1)
        throw Exception("Scroll bar property out of range: PageSize does not fit the range");
    const bool rangeChanged = min != FMin || max != FMax || pageSize != FPageSize;
    FMin = min;
    FMax = max;
    FPageSize = pageSize;
    // With Min 0, Max 100 and PageSize 10 the top position is 91, so a requested 95 becomes 91 and
    // the last page shows items 91 to 100.
    const int clamped = Clamped(std::clamp<long long>(position, FMin, FMin + ScrollRange()));
    const bool moved = clamped != FPosition;
    FPosition = clamped;
    if (rangeChanged || moved) Invalidate();
    // OnChange fires only when the position moved, and only after every field holds its new value;
    // a change of range alone just repaints.
    if (moved) Change();
}

long long TScrollBar::ScrollRange() const
{
    // Min 0 and Max 100 give 100 without a page, 91 with a page of 10, and 0 with a page of 101,
    // which makes the bar inactive.
    return static_cast<long long>(FMax) - FMin - (FPageSize > 0 ? FPageSize - 1 : 0);
}

void TScrollBar::Change()
{
    if (OnChange) OnChange(this);
}

void TScrollBar::Scroll(TScrollCode code, int& position)
{
    if (OnScroll) OnScroll(this, code, position);
}

void TScrollBar::UserScroll(TScrollCode code, long long position)
{
    // The target is clamped before OnScroll sees it, and SetPosition clamps again whatever the
    // handler leaves, so an out-of-range value from a handler still lands on an end.
    int target = Clamped(std::clamp<long long>(position, FMin, FMin + ScrollRange()));
    Scroll(code, target);
    SetPosition(target);
}

int TScrollBar::Along(const TRect& r, bool start) const
{
    if (FKind == sbVertical) return start ? r.Top : r.Bottom;
    return start ? r.Left : r.Right;
}

TScrollBar::TLayout TScrollBar::Layout()
{
    const TRect client = ClientRect();
    const int length = FKind == sbVertical ? client.Height() : client.Width();
    const int thickness = FKind == sbVertical ? client.Width() : client.Height();
    // Square arrow buttons, shared out evenly when the bar is too short.
    const int arrow = std::min(thickness, length / 2);
    TLayout layout;
    layout.LineUp = Span(FKind, 0, arrow, thickness);
    layout.LineDown = Span(FKind, length - arrow, length, thickness);
    layout.Track = Span(FKind, arrow, length - arrow, thickness);
    // A vertical bar 16 wide and 100 high gets arrows of 16 and a track of 68; one only 20 high
    // gets arrows of 10 and a track of 0.
    const int track = length - 2 * arrow;
    if (!Active()) return layout;
    const long long items = static_cast<long long>(FMax) - FMin + 1;
    // The thumb is the page's share of the track, or square without a page size: track 68, page 10
    // and 101 items give 6, which the next line raises to 8.
    int thumb = FPageSize > 0 ? static_cast<int>(track * static_cast<long long>(FPageSize) / items) : thickness;
    thumb = std::max(thumb, kMinThumbLength);
    if (thumb > track) return layout;
    // ScrollRange is above 0 here because Active() held; at position 91 of a range of 91 the
    // offset is (68 - 8) * 91 / 91 = 60, so the thumb runs from 76 to 84, where the lower arrow
    // starts.
    const int offset = static_cast<int>((track - thumb) * (static_cast<long long>(FPosition) - FMin) / ScrollRange());
    layout.Thumb = Span(FKind, arrow + offset, arrow + offset + thumb, thickness);
    return layout;
}

TScrollBar::TPart TScrollBar::PartAt(TPoint p)
{
    const TLayout layout = Layout();
    if (layout.LineUp.Contains(p)) return spLineUp;
    if (layout.LineDown.Contains(p)) return spLineDown;
    // A track without a thumb counts as nothing, so pressing on it holds no part.
    if (!layout.Track.Contains(p) || layout.Thumb.IsEmpty()) return spNone;
    if (layout.Thumb.Contains(p)) return spThumb;
    return Along(p) < Along(layout.Thumb, true) ? spPageUp : spPageDown;
}

void TScrollBar::StepHeldPart()
{
    // A held part acts only while the pointer is over it; paging also stops
    // once the thumb has come under the pointer.
    if (PartAt(FPointer) != FHeld) return;
    switch (FHeld) {
    case spLineUp: UserScroll(scLineUp, static_cast<long long>(FPosition) - FSmallChange); break;
    case spLineDown: UserScroll(scLineDown, static_cast<long long>(FPosition) + FSmallChange); break;
    case spPageUp: UserScroll(scPageUp, static_cast<long long>(FPosition) - FLargeChange); break;
    case spPageDown: UserScroll(scPageDown, static_cast<long long>(FPosition) + FLargeChange); break;
    default: break;
    }
}

void TScrollBar::TrackThumb(int pointer)
{
    const TLayout layout = Layout();
    if (layout.Thumb.IsEmpty()) return;
    const int trackStart = Along(layout.Track, true);
    const int travel = Along(layout.Track, false) - trackStart - (Along(layout.Thumb, false) - Along(layout.Thumb, true));
    if (travel <= 0) return;
    const long long offset = std::clamp(pointer - FThumbGrip - trackStart, 0, travel);
    // Maps the offset back to a position, rounded to the nearest: travel 60, ScrollRange 91 and
    // offset 30 give (2730 + 30) / 60 = 46 above Min.
    UserScroll(scTrack, FMin + (offset * ScrollRange() + travel / 2) / travel);
}

void TScrollBar::EndTracking()
{
    if (FHeld == spNone) return;
    const TPart held = FHeld;
    // FHeld is cleared before any handler runs, so an EndTracking reached again from inside
    // OnScroll, or a WM_CAPTURECHANGED after MouseUp, returns at once.
    FHeld = spNone;
    if (HandleAllocated()) KillTimer(Handle(), kRepeatTimer);
    FRepeating = false;
    // A thumb drag ends by reporting scPosition at the position it reached; whatever a handler
    // does to the scEndScroll position is discarded.
    if (held == spThumb) UserScroll(scPosition, FPosition);
    int position = FPosition;
    Scroll(scEndScroll, position);
    Invalidate();
}

void TScrollBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft && Enabled()) {
        if (TabStop() && CanFocus()) SetFocus();
        FPointer = {x, y};
        FHeld = PartAt(FPointer);
        if (FHeld == spThumb) {
            // The grab offset from the thumb's start, which TrackThumb subtracts so the thumb does
            // not jump under the pointer.
            FThumbGrip = Along(FPointer) - Along(Layout().Thumb, true);
        } else if (FHeld != spNone && Active()) {
            // FRepeating false makes the first timer tick switch to the faster interval.
            StepHeldPart();
            FRepeating = false;
            SetTimer(Handle(), kRepeatTimer, kFirstRepeatDelay);
        } else {
            FHeld = spNone;
        }
        Invalidate();
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TScrollBar::MouseMove(TShiftState shift, int x, int y)
{
    if (FHeld != spNone) {
        const bool wasOver = PartAt(FPointer) == FHeld;
        FPointer = {x, y};
        if (FHeld == spThumb)
            TrackThumb(Along(FPointer));
        else if (wasOver != (PartAt(FPointer) == FHeld))
            Invalidate();  // the held part shows pushed only while under the pointer
    }
    TCustomControl::MouseMove(shift, x, y);
}

void TScrollBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft) EndTracking();
    TCustomControl::MouseUp(button, shift, x, y);
}

void TScrollBar::KeyDown(std::uint16_t& key, TShiftState shift)
{
    // The base handler runs first; if it clears the key, the switch falls to default and the bar
    // does not scroll.
    TCustomControl::KeyDown(key, shift);
    const long long position = FPosition;
    switch (key) {
    case VK_UP:
    case VK_LEFT: UserScroll(scLineUp, position - FSmallChange); break;
    case VK_DOWN:
    case VK_RIGHT: UserScroll(scLineDown, position + FSmallChange); break;
    case VK_PRIOR: UserScroll(scPageUp, position - FLargeChange); break;
    case VK_NEXT: UserScroll(scPageDown, position + FLargeChange); break;
    case VK_HOME: UserScroll(scTop, FMin); break;
    case VK_END: UserScroll(scBottom, FMin + ScrollRange()); break;
    default: return;
    }
    key = 0;
}

void TScrollBar::PaintTrack(const TRect& r, bool pressed)
{
    if (r.IsEmpty()) return;
    HDC dc = Canvas().Handle();
    // The classic dithered track: a checker of two colours, darkened where
    // the held track is paging.
    const TColor even = ColorToRGB(pressed ? clWindowFrame : clBtnHighlight);
    const TColor odd = ColorToRGB(pressed ? clBtnShadow : (Color() == clScrollBar ? clBtnFace : Color()));
    dc->FillRect(r, odd);
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left + ((r.Left + y) & 1); x < r.Right; x += 2) dc->SetPixel({x, y}, even);
}

void TScrollBar::Paint()
{
    const TLayout layout = Layout();
    HDC dc = Canvas().Handle();
    const bool active = Active();
    const bool pointerOnHeld = FHeld != spNone && PartAt(FPointer) == FHeld;
    const auto arrow = [&](const TRect& r, unsigned vertical, unsigned horizontal, TPart part) {
        unsigned state = FKind == sbVertical ? vertical : horizontal;
        if (!active) state |= DFCS_INACTIVE;
        if (pointerOnHeld && FHeld == part) state |= DFCS_PUSHED;
        DrawFrameControl(dc, r, DFC_SCROLL, state);
    };
    arrow(layout.LineUp, DFCS_SCROLLUP, DFCS_SCROLLLEFT, spLineUp);
    arrow(layout.LineDown, DFCS_SCROLLDOWN, DFCS_SCROLLRIGHT, spLineDown);
    if (layout.Thumb.IsEmpty()) {
        PaintTrack(layout.Track, false);
        return;
    }
    const int thumbStart = Along(layout.Thumb, true), thumbEnd = Along(layout.Thumb, false);
    const int thickness = FKind == sbVertical ? layout.Track.Width() : layout.Track.Height();
    PaintTrack(Span(FKind, Along(layout.Track, true), thumbStart, thickness), pointerOnHeld && FHeld == spPageUp);
    PaintTrack(Span(FKind, thumbEnd, Along(layout.Track, false), thickness), pointerOnHeld && FHeld == spPageDown);
    TRect thumb = layout.Thumb;
    DrawEdge(dc, thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

void TScrollBar::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_TIMER:
        if (static_cast<unsigned>(message.WParam) != kRepeatTimer) break;
        // A tick arriving with nothing repeatable held, such as one already queued at release,
        // only stops the timer.
        if (FHeld == spNone || FHeld == spThumb) {
            KillTimer(Handle(), kRepeatTimer);
            return;
        }
        if (!FRepeating) {
            FRepeating = true;
            SetTimer(Handle(), kRepeatTimer, kRepeatInterval);
        }
        StepHeldPart();
        return;
    case WM_CAPTURECHANGED:
        // Losing the mouse (a message box, a modal form) ends what it held.
        EndTracking();
        break;
    case WM_ERASEBKGND:
        // Paint covers every pixel of the client area with arrows and track, so erasing is skipped
        // and reported as done.
        message.Result = 1;
        return;
    default:
        break;
    }
    TCustomControl::Dispatch(message);
}
