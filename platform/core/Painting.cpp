/*
 * Keeps each window's update region and paint flags, works out where each window shows on its
 * top-level surface, hands out device contexts cut to that area, and sends the changed parts of
 * surfaces to the backend. Invalidation adds to update regions. PaintWindows then walks every
 * tree, sending WM_NCPAINT and WM_PAINT. BeginPaint or GetDC open a context registered in a map
 * keyed by its handle. EndPaint or ReleaseDC close it and add what it could reach to the top-level
 * window's present-dirty region, which Present hands over. Geometry records are cached per window
 * and trusted only while their stamp matches the current layout generation.
 */
#include "platform/core/Painting.h"

#include "platform/core/Backend.h"
#include "platform/core/WindowManager.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

// The painter reaches into windows' paint state; it is a friend of TWindow.
class TWindowPainter {
public:
    static TRegion& Update(HWND w) { return w->FUpdate; }
    static bool& EraseNeeded(HWND w) { return w->FEraseNeeded; }
    static bool& FrameNeeded(HWND w) { return w->FFrameNeeded; }
    static bool& Redraw(HWND w) { return w->FRedraw; }
    static TRegion& PresentDirty(HWND top) { return top->FPresentDirty; }
    using TGeometry = TWindow::TPaintGeometry;
    static TGeometry& Geometry(HWND w) { return w->FPaintGeometry; }
    // Each geometry record is compared with this through its Stamp, so one change of the
    // generation makes every record stale at once.
    static std::uint64_t LayoutGeneration() { return TWindow::FLayoutGeneration; }
};

namespace {

// Owns a handed-out context and remembers the top-level window whose present-dirty region gets
// what it reached when it closes.
struct OpenContext {
    std::unique_ptr<TDeviceContext> Context;
    HWND TopLevel;
};

std::unordered_map<HDC, OpenContext>& OpenContexts()
{
    // The handle given to callers is the owned context's own pointer, and the entry keeps the
    // context alive until CloseContext or TopLevelDestroyed erases it.
    static std::unordered_map<HDC, OpenContext> contexts;
    return contexts;
}

using TGeometry = TWindowPainter::TGeometry;

// Works out the records of all of `parent`'s children in one pass down the
// z-order from the top: a child shows where its parent's client area shows,
// less what the visible siblings above it cover. Doing the siblings together
// keeps this linear in their number, and each record is worked out once per
// layout generation instead of once per context handed out.
void PlaceChildren(HWND parent, const TGeometry& outer)
{
    const std::uint64_t stamp = TWindowPainter::LayoutGeneration();
    TRegion open = outer.Client;
    const auto& children = parent->Children();
    // Children are stored bottom to top, so walking them in reverse places the topmost first and
    // cuts it out of `open` before any sibling below it is placed.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const HWND child = *it;
        TGeometry& g = TWindowPainter::Geometry(child);
        const TRect client = child->ClientArea();
        g.Top = outer.Top;
        g.Showing = outer.Showing && child->Visible();
        // Bounds are in the parent's client coordinates; shifting by the parent's client origin
        // gives surface coordinates. With origin (4,20) and bounds (10,10)-(50,30) the window is
        // (14,30)-(54,50).
        g.Window = OffsetRect(child->Bounds(), outer.ClientOrigin.X, outer.ClientOrigin.Y);
        g.ClientOrigin = {g.Window.Left + client.Left, g.Window.Top + client.Top};
        g.Frame.Clear();
        // A hidden child still gets its coordinates, so contexts for it stay consistent, but its
        // Frame and Client stay empty.
        if (g.Showing) {
            g.Frame = open;
            g.Frame.Intersect(g.Window);
        }
        g.Client = g.Frame;
        g.Client.Intersect(OffsetRect(client, g.Window.Left, g.Window.Top));
        g.Stamp = stamp;
        // Only visible children cover lower siblings.
        if (child->Visible() && !open.IsEmpty()) open.Subtract(g.Window);
    }
}

// The window's record, worked out again (with its parent's first) when the
// layout changed since.
const TGeometry& Geometry(HWND window)
{
    TGeometry& g = TWindowPainter::Geometry(window);
    // Still current, so no work is done.
    if (g.Stamp == TWindowPainter::LayoutGeneration()) return g;
    if (const HWND parent = window->Parent()) {
        // Placing the parent's children fills the sibling records too, so later lookups of those
        // siblings hit the cache.
        PlaceChildren(parent, Geometry(parent));
        return g;
    }
    // A top-level window is its surface: nothing else cuts it.
    const TRect client = window->ClientArea();
    g.Top = window;
    g.Showing = window->Visible();
    // A top-level window sits at (0,0) of its own surface, wherever its Bounds place it.
    g.Window = {0, 0, window->Bounds().Width(), window->Bounds().Height()};
    g.ClientOrigin = client.TopLeft();
    g.Frame.Clear();
    if (g.Showing) g.Frame.Union(g.Window);
    g.Client = g.Frame;
    g.Client.Intersect(client);
    g.Stamp = TWindowPainter::LayoutGeneration();
    return g;
}

HDC OpenContextFor(HWND window, TRegion visible, TPoint deviceOrigin)
{
    const HWND top = Geometry(window).Top;
    // `visible` arrives in surface coordinates and is moved into the context's own: with origin
    // (16,32), a surface rectangle at (20,40) starts at (4,8).
    visible.Offset(-deviceOrigin.X, -deviceOrigin.Y);
    auto context = std::make_unique<TDeviceContext>(*top->Surface(), deviceOrigin, std::move(visible));
    HDC dc = context.get();
    OpenContexts()[dc] = {std::move(context), top};
    return dc;
}

// Whatever a context could reach is shown with the next present.
void MarkReachedForPresent(HDC dc, HWND top)
{
    // The top-level window may have been destroyed while the context was open.
    if (!IsWindow(top)) return;
    TRect reached{};
    // Only the bounding rectangle of the reachable parts is added, which can be larger than the
    // parts themselves.
    for (const auto& r : dc->VisibleRects()) reached = UnionBounds(reached, r);
    if (!reached.IsEmpty()) TWindowPainter::PresentDirty(top).Union(reached);
}

void CloseContext(HDC dc)
{
    auto& contexts = OpenContexts();
    const auto it = contexts.find(dc);
    // An unknown handle, or one already closed, is ignored.
    if (it == contexts.end()) return;
    MarkReachedForPresent(dc, it->second.TopLevel);
    contexts.erase(it);
}

// Maps a rectangle in `parent`'s client coordinates into `child`'s.
TRect ParentToChildClient(HWND child, const TRect& r)
{
    const TPoint origin = child->ClientArea().TopLeft();
    // The child's position and its client offset are both removed. With child bounds at (10,10)
    // and client offset (2,2), a parent rectangle at (20,20) starts at (8,8) in the child.
    return OffsetRect(r, -child->Bounds().Left - origin.X, -child->Bounds().Top - origin.Y);
}

void InvalidateTree(HWND window, const TRect& area, bool erase)
{
    // While redraw is off, neither this window nor anything below it is invalidated.
    if (!TWindowPainter::Redraw(window)) return;
    const TRect client = GetClientRect(window);
    const TRect inside = Intersection(area, client);
    if (!inside.IsEmpty()) {
        TWindowPainter::Update(window).Union(inside);
        if (erase) TWindowPainter::EraseNeeded(window) = true;
    }
    // Unlike InvalidateRect, this goes into children whatever the WS_CLIPCHILDREN style, because
    // an exposed area is theirs to repaint too.
    for (HWND child : window->Children()) {
        if (!child->Visible() || Intersection(child->Bounds(), inside).IsEmpty()) continue;
        TWindowPainter::FrameNeeded(child) = true;
        InvalidateTree(child, ParentToChildClient(child, inside), erase);
    }
}

void PaintTree(HWND window)
{
    if (!IsWindow(window) || !window->Visible() || !TWindowPainter::Redraw(window)) return;
    if (TWindowPainter::FrameNeeded(window)) {
        TWindowPainter::FrameNeeded(window) = false;
        // WM_NCPAINT is only sent when the client area is smaller than the window, that is when
        // there is a frame to paint.
        if (window->ClientArea() != TRect{0, 0, window->Bounds().Width(), window->Bounds().Height()})
            SendMessage(window, WM_NCPAINT);
    }
    // The WM_NCPAINT handler may have destroyed the window.
    if (IsWindow(window) && !TWindowPainter::Update(window).IsEmpty()) {
        SendMessage(window, WM_PAINT);
        // A window that did not paint is taken as painted, or it would be
        // asked again and again.
        if (IsWindow(window)) {
            TWindowPainter::Update(window).Clear();
            TWindowPainter::EraseNeeded(window) = false;
        }
    }
    if (!IsWindow(window)) return;
    // Copied because WM_PAINT handlers may create or destroy windows and change the list being
    // walked.
    const std::vector<HWND> children = window->Children();
    for (HWND child : children) PaintTree(child);
}

bool TreeNeedsPaint(HWND window)
{
    if (!window->Visible() || !TWindowPainter::Redraw(window)) return false;
    if (TWindowPainter::FrameNeeded(window) || !TWindowPainter::Update(window).IsEmpty()) return true;
    return std::any_of(window->Children().begin(), window->Children().end(), TreeNeedsPaint);
}

void Present(HWND top)
{
    TRegion& dirty = TWindowPainter::PresentDirty(top);
    if (dirty.IsEmpty()) return;
    // The backend gets one rectangle, the dirty bounds cut to the surface; the region is emptied
    // even when there is no backend.
    const TRect bounds = Intersection(dirty.Bounds(), top->Surface()->BoundsRect());
    dirty.Clear();
    if (Backend() && !bounds.IsEmpty()) Backend()->Present(top, bounds);
}

}  // namespace

TRegion VisibleRegion(HWND window, bool clipChildren, bool includeFrame)
{
    if (!IsWindow(window)) return {};
    const TGeometry& g = Geometry(window);
    if (!g.Showing) return {};
    // Frame includes the non-client area; Client is the client area only.
    TRegion region = includeFrame ? g.Frame : g.Client;
    // The surface is cut here rather than in the record: its size is not
    // part of the layout.
    region.Intersect(g.Top->Surface()->BoundsRect());
    if (clipChildren) {
        // Children are cut to the client area: where one reaches past it,
        // the frame there is still this window's to draw.
        const TSize clientSize = window->ClientSize();
        const TRect client = Bounds(g.ClientOrigin.X, g.ClientOrigin.Y, clientSize.cx, clientSize.cy);
        for (HWND child : window->Children())
            if (child->Visible())
                region.Subtract(Intersection(OffsetRect(child->Bounds(), g.ClientOrigin.X, g.ClientOrigin.Y), client));
    }
    return region;
}

void InvalidateRect(HWND window, const TRect* rect, bool erase)
{
    if (!IsWindow(window) || !TWindowPainter::Redraw(window)) return;
    const TRect client = GetClientRect(window);
    // A null rect means the whole client area; the rectangle is cut to the client area either way.
    const TRect area = rect ? Intersection(*rect, client) : client;
    if (area.IsEmpty()) return;
    TWindowPainter::Update(window).Union(area);
    if (erase) TWindowPainter::EraseNeeded(window) = true;
    // With WS_CLIPCHILDREN the parent does not paint under its children, so they are left alone.
    if (window->Style() & WS_CLIPCHILDREN) return;
    // This window paints under its children there; they paint again on top.
    for (HWND child : window->Children()) {
        if (!child->Visible() || Intersection(child->Bounds(), area).IsEmpty()) continue;
        TWindowPainter::FrameNeeded(child) = true;
        const TRect inChild = ParentToChildClient(child, area);
        InvalidateRect(child, &inChild, erase);
    }
}

void InvalidateRgn(HWND window, const TRegion& region, bool erase)
{
    // Each rectangle is added on its own, with its own pass over the children.
    for (const auto& r : region.Rects()) InvalidateRect(window, &r, erase);
}

void ValidateRect(HWND window, const TRect* rect)
{
    if (!IsWindow(window)) return;
    if (rect)
        TWindowPainter::Update(window).Subtract(*rect);
    else
        TWindowPainter::Update(window).Clear();
}

bool GetUpdateRect(HWND window, TRect& rect)
{
    // Only the bounds: a region with holes still reports one enclosing rectangle.
    rect = IsWindow(window) ? TWindowPainter::Update(window).Bounds() : TRect{};
    return !rect.IsEmpty();
}

void UpdateWindow(HWND window)
{
    if (!IsWindow(window)) return;
    PaintTree(window);
    // Painting drew onto the top-level surface, so that window is the one presented.
    if (IsWindow(window)) Present(window->TopLevel());
}

HDC BeginPaint(HWND window, TPaintStruct& paint)
{
    TRegion& update = TWindowPainter::Update(window);
    paint.rcPaint = update.Bounds();
    paint.fErase = TWindowPainter::EraseNeeded(window);
    TRegion visible = VisibleRegion(window, window->Style() & WS_CLIPCHILDREN, false);
    // The update region is in client coordinates; it is moved by the client origin into surface
    // coordinates before it cuts the visible region.
    TRegion inTopLevel = update;
    const TPoint origin = Geometry(window).ClientOrigin;
    inTopLevel.Offset(origin.X, origin.Y);
    visible.Intersect(inTopLevel);
    // Emptied before any drawing, so invalidations made while painting survive for the next cycle.
    update.Clear();
    TWindowPainter::EraseNeeded(window) = false;

    paint.hdc = OpenContextFor(window, std::move(visible), origin);
    // fErase stays true only when WM_ERASEBKGND returned 0, leaving the erasing to the WM_PAINT
    // handler.
    if (paint.fErase) paint.fErase = SendMessage(window, WM_ERASEBKGND, reinterpret_cast<std::intptr_t>(paint.hdc)) == 0;
    return paint.hdc;
}

void EndPaint(HWND, const TPaintStruct& paint)
{
    CloseContext(paint.hdc);
}

HDC GetDC(HWND window)
{
    // The null check keeps the style read off a null handle.
    return GetDCEx(window, nullptr, window && (window->Style() & WS_CLIPCHILDREN) ? DCX_CLIPCHILDREN : 0u);
}

HDC GetDCEx(HWND window, const TRegion* clip, unsigned flags)
{
    if (!IsWindow(window)) return nullptr;
    // DCX_WINDOW moves the origin to the window's top-left and lets the context reach the frame.
    const bool whole = flags & DCX_WINDOW;
    TRegion visible = VisibleRegion(window, flags & DCX_CLIPCHILDREN, whole);
    const TGeometry& g = Geometry(window);
    const TPoint origin = whole ? g.Window.TopLeft() : g.ClientOrigin;
    // `clip` is moved by the context's origin, so it is taken in window coordinates under
    // DCX_WINDOW. When both flags are given, intersecting wins.
    if (clip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
        TRegion shifted = *clip;
        shifted.Offset(origin.X, origin.Y);
        if (flags & DCX_INTERSECTRGN)
            visible.Intersect(shifted);
        else
            visible.Subtract(shifted);
    }
    return OpenContextFor(window, std::move(visible), origin);
}

HDC GetWindowDC(HWND window)
{
    return GetDCEx(window, nullptr, DCX_WINDOW | DCX_CLIPCHILDREN);
}

void ReleaseDC(HWND, HDC dc)
{
    CloseContext(dc);
}

void PaintWindows()
{
    // A copy, because painting may create or destroy top-level windows.
    const std::vector<HWND> tops = TWindowManager::Instance().TopLevels();
    for (HWND top : tops) PaintTree(top);
    PresentWindows();
}

void PresentWindows()
{
    // A context kept open across presents (the line of a drag drawn while
    // the mouse moves) shows what it drew so far too.
    for (const auto& [dc, open] : OpenContexts()) MarkReachedForPresent(dc, open.TopLevel);
    for (HWND top : TWindowManager::Instance().TopLevels()) Present(top);
}

bool PaintPending()
{
    const auto& tops = TWindowManager::Instance().TopLevels();
    return std::any_of(tops.begin(), tops.end(), TreeNeedsPaint);
}

namespace WindowPainting {

void InvalidateExposed(HWND parent, const TRect& area)
{
    InvalidateTree(parent, area, true);
}

void PresentAgain(HWND top)
{
    // A window without a surface has nothing to show again.
    if (!IsWindow(top) || !top->Surface()) return;
    TWindowPainter::PresentDirty(top).Union(top->Surface()->BoundsRect());
}

void InvalidateFrame(HWND window)
{
    TWindowPainter::FrameNeeded(window) = true;
}

void SetRedraw(HWND window, bool on)
{
    TWindowPainter::Redraw(window) = on;
}

void TopLevelDestroyed(HWND window)
{
    auto& contexts = OpenContexts();
    // Erasing returns the next iterator, so the walk can go on. The destroyed contexts mark
    // nothing for presenting.
    for (auto it = contexts.begin(); it != contexts.end();)
        it = it->second.TopLevel == window ? contexts.erase(it) : std::next(it);
}

}  // namespace WindowPainting
