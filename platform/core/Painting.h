#pragma once

#include "platform/core/Window.h"
#include "platform/graphics/DeviceContext.h"

// Painting of windows. Each window collects the part of its client area
// that needs painting (its update region); the paint cycle then sends
// WM_PAINT to every window with something to paint, parents before their
// children and lower siblings before higher ones, each through a device
// context that reaches only the window's visible part of its top-level
// surface. What was painted is then presented.

struct TPaintStruct {
    HDC hdc = nullptr;
    bool fErase = false;
    TRect rcPaint;  // client coordinates
};

enum : unsigned {
    DCX_WINDOW = 0x1, DCX_CACHE = 0x2, DCX_CLIPCHILDREN = 0x8, DCX_CLIPSIBLINGS = 0x10, DCX_PARENTCLIP = 0x20,
    DCX_EXCLUDERGN = 0x40, DCX_INTERSECTRGN = 0x80, DCX_LOCKWINDOWUPDATE = 0x400
};

// Adds `rect` (client coordinates; null for the whole client area) to the
// update region. A window without WS_CLIPCHILDREN paints under its children,
// so they are invalidated over the same area.
void InvalidateRect(HWND window, const TRect* rect, bool erase);
void InvalidateRgn(HWND window, const TRegion& region, bool erase);
void ValidateRect(HWND window, const TRect* rect);
// The bounds of the update region; false when there is nothing to paint.
bool GetUpdateRect(HWND window, TRect& rect);
// Paints the window and its children now if they have anything to paint,
// and presents the result.
void UpdateWindow(HWND window);

// Starts painting in WM_PAINT: the context reaches the update region only,
// the background is erased first (WM_ERASEBKGND) when asked for, and the
// update region is emptied.
HDC BeginPaint(HWND window, TPaintStruct& paint);
void EndPaint(HWND window, const TPaintStruct& paint);

// A context for drawing straight onto a window outside a paint pass; what is
// drawn shows with the next present. GetDC clips children out when the
// window has WS_CLIPCHILDREN; GetDCEx decides by its flags and can cut the
// context further with `clip` (client coordinates).
HDC GetDC(HWND window);
HDC GetDCEx(HWND window, const TRegion* clip, unsigned flags);
// A context for the whole window including its frame, in window coordinates.
HDC GetWindowDC(HWND window);
void ReleaseDC(HWND window, HDC dc);

// BeginPaint for one scope: EndPaint runs however the painting ends.
class TPaintScope {
public:
    explicit TPaintScope(HWND window) : FWindow(window), FContext(BeginPaint(window, FPaint)) {}
    ~TPaintScope() { EndPaint(FWindow, FPaint); }
    TPaintScope(const TPaintScope&) = delete;
    TPaintScope& operator=(const TPaintScope&) = delete;
    HDC Handle() const { return FContext; }

private:
    HWND FWindow;
    TPaintStruct FPaint;
    HDC FContext;
};

// GetDC for one scope; what was drawn is presented after the release.
class TWindowDC {
public:
    explicit TWindowDC(HWND window) : FWindow(window), FContext(GetDC(window)) {}
    ~TWindowDC() { ReleaseDC(FWindow, FContext); }
    TWindowDC(const TWindowDC&) = delete;
    TWindowDC& operator=(const TWindowDC&) = delete;
    HDC Handle() const { return FContext; }

private:
    HWND FWindow;
    HDC FContext;
};

// The paint cycle: every window of every top-level window that has
// anything to paint gets WM_PAINT, then the changes are presented.
void PaintWindows();
// Hands the changed parts of top-level surfaces to the backend.
void PresentWindows();
bool PaintPending();

// The area of `window` that drawing may reach, in its top-level surface's
// coordinates.
TRegion VisibleRegion(HWND window, bool clipChildren, bool includeFrame);

// Used by the window functions when windows move, show, hide or change.
namespace WindowPainting {
// Something that covered `area` (the parent's client coordinates) moved away
// or changed: the parent and every child under that area repaint it.
void InvalidateExposed(HWND parent, const TRect& area);
// The display lost what it showed of the top-level window `top` (it was
// covered, unmapped or minimised): its surface still holds the picture, so
// the whole of it goes to the display again with the next present, without
// a repaint.
void PresentAgain(HWND top);
// The window's frame (non-client area) needs painting.
void InvalidateFrame(HWND window);
// WM_SETREDRAW: while off, the window is neither invalidated nor painted.
void SetRedraw(HWND window, bool on);
// Forgets the contexts of a top-level window that is being destroyed.
void TopLevelDestroyed(HWND window);
}  // namespace WindowPainting
