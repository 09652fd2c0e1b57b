#pragma once

#include "platform/base/Types.h"
#include "platform/core/Messages.h"
#include "platform/graphics/Region.h"
#include "platform/graphics/Surface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TWindow;
using HWND = TWindow*;
using TWindowProc = std::function<void(TMessage&)>;

// Window styles.
enum : unsigned {
    WS_OVERLAPPED = 0x00000000, WS_POPUP = 0x80000000, WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000,
    WS_DISABLED = 0x08000000, WS_CLIPSIBLINGS = 0x04000000, WS_CLIPCHILDREN = 0x02000000,
    WS_CAPTION = 0x00C00000, WS_BORDER = 0x00800000, WS_DLGFRAME = 0x00400000, WS_VSCROLL = 0x00200000,
    WS_HSCROLL = 0x00100000, WS_SYSMENU = 0x00080000, WS_THICKFRAME = 0x00040000, WS_GROUP = 0x00020000,
    WS_TABSTOP = 0x00010000, WS_MINIMIZEBOX = 0x00020000, WS_MAXIMIZEBOX = 0x00010000,
    WS_OVERLAPPEDWINDOW = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX
};
enum : unsigned {
    WS_EX_DLGMODALFRAME = 0x1, WS_EX_TOPMOST = 0x8, WS_EX_TOOLWINDOW = 0x80, WS_EX_CLIENTEDGE = 0x200,
    WS_EX_CONTROLPARENT = 0x10000, WS_EX_NOACTIVATE = 0x08000000
};
// Window class styles.
enum : unsigned { CS_VREDRAW = 0x1, CS_HREDRAW = 0x2, CS_DBLCLKS = 0x8, CS_SAVEBITS = 0x800 };

HWND CreateWindowEx(unsigned exStyle, unsigned classStyle, const std::string& text, unsigned style,
                    const TRect& bounds, HWND parent, TWindowProc proc);
TWindowProc SetWindowProc(HWND window, TWindowProc proc);
TWindowProc GetWindowProc(HWND window);
unsigned GetWindowLong(HWND window, int index);
unsigned SetWindowLong(HWND window, int index, unsigned value);
void SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, unsigned flags);
void EnableWindow(HWND window, bool enable);

// The frame around a top-level window's client area: a caption bar and
// borders. Child windows have at most a border or a sunken edge.
struct TFrameMetrics {
    static constexpr int CaptionHeight = 19;
    static constexpr int SizingBorder = 4;
    static constexpr int FixedBorder = 3;
};

// The frame insets (left, top, right, bottom) a window of this style has.
TRect WindowFrameInsets(unsigned style, unsigned exStyle, bool topLevel);

// One window: a rectangle in its parent's client area (or on the screen for
// a top-level window) with a window procedure that receives its messages,
// children in z-order and the part of its client area that needs painting.
// Top-level windows also own the surface their whole tree is painted into.
class TWindow {
public:
    TWindow(HWND parent, const std::string& text, unsigned style, unsigned exStyle, unsigned classStyle,
            const TRect& bounds, TWindowProc proc);
    ~TWindow();
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    HWND Parent() const { return FParent; }
    HWND TopLevel();
    bool IsTopLevel() const { return FParent == nullptr; }
    // Children from the bottom of the z-order to the top.
    const std::vector<HWND>& Children() const { return FChildren; }

    unsigned Style() const { return FStyle; }
    unsigned ExStyle() const { return FExStyle; }
    unsigned ClassStyle() const { return FClassStyle; }
    const std::string& Text() const { return FText; }
    void SetText(const std::string& value) { FText = value; }

    // Bounds in the parent's client coordinates (screen for top-level).
    const TRect& Bounds() const { return FBounds; }
    // The client area inside the frame, in window coordinates.
    TRect ClientArea() const;
    TSize ClientSize() const;
    // Where this window's client origin lies in its top-level's surface.
    TPoint ClientOriginInTopLevel();
    TPoint ClientOriginOnScreen();

    bool Visible() const { return FStyle & WS_VISIBLE; }
    bool Enabled() const { return !(FStyle & WS_DISABLED); }
    // True from the moment DestroyWindow starts on this window or an
    // ancestor: no window may be created inside it any more.
    bool Destroying() const { return FDestroying; }

    const TWindowProc& Proc() const { return FProc; }

    // Top-level windows only.
    TSurface* Surface() { return FSurface.get(); }
    void* NativeHandle() const { return FNativeHandle; }
    void SetNativeHandle(void* handle) { FNativeHandle = handle; }

private:
    // The window functions below are this class's interface to the rest of
    // the program; they alone change a window.
    friend class TWindowManager;
    friend class TWindowPainter;
    friend HWND CreateWindowEx(unsigned, unsigned, const std::string&, unsigned, const TRect&, HWND, TWindowProc);
    friend TWindowProc SetWindowProc(HWND, TWindowProc);
    friend TWindowProc GetWindowProc(HWND);
    friend unsigned GetWindowLong(HWND, int);
    friend unsigned SetWindowLong(HWND, int, unsigned);
    friend void SetWindowPos(HWND, HWND, int, int, int, int, unsigned);
    friend void EnableWindow(HWND, bool);
    friend void DestroyWindow(HWND);

    HWND FParent;
    std::vector<HWND> FChildren;
    std::string FText;
    unsigned FStyle;
    unsigned FExStyle;
    unsigned FClassStyle;
    TRect FBounds;
    TWindowProc FProc;
    TRegion FUpdate;          // client coordinates
    bool FEraseNeeded = false;
    bool FFrameNeeded = false;  // the non-client area needs painting
    bool FRedraw = true;        // WM_SETREDRAW
    bool FDestroying = false;
    // Where the window lies on its top-level surface and which part of it
    // shows there, worked out by the painter (Painting.cpp) once and kept
    // while Stamp equals the layout generation. Every change that can move
    // what a window covers (position, size, z-order, showing or hiding, a
    // style, a window joining or leaving the tree) raises the generation,
    // so a stale record is never read.
    struct TPaintGeometry {
        std::uint64_t Stamp = 0;
        HWND Top = nullptr;    // the top-level window whose surface it is on
        bool Showing = false;  // the window and all its ancestors are visible
        TPoint ClientOrigin;   // surface coordinates, like everything below
        TRect Window;          // the whole window
        TRegion Frame;         // the part of Window that ancestors and higher siblings leave
        TRegion Client;        // Frame within the client area
    };
    TPaintGeometry FPaintGeometry;
    static inline std::uint64_t FLayoutGeneration = 1;
    static void LayoutChanged() { ++FLayoutGeneration; }
    std::unique_ptr<TSurface> FSurface;
    TRegion FPresentDirty;  // top-level surface coordinates
    void* FNativeHandle = nullptr;
};

// WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED carry a pointer to this in
// LParam; a receiver of the first may change the position and size.
struct TWindowPos {
    HWND Window = nullptr;
    int X = 0, Y = 0, CX = 0, CY = 0;
    unsigned Flags = 0;
};

// WM_GETMINMAXINFO carries a pointer to this in LParam, zero to begin
// with: a top-level window may set the smallest size, frame included, that
// the user can give it.
struct TMinMaxInfo {
    TSize MinTrackSize;
};

enum : unsigned {
    SWP_NOSIZE = 0x1, SWP_NOMOVE = 0x2, SWP_NOZORDER = 0x4, SWP_NOREDRAW = 0x8, SWP_NOACTIVATE = 0x10,
    SWP_FRAMECHANGED = 0x20, SWP_SHOWWINDOW = 0x40, SWP_HIDEWINDOW = 0x80
};
enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWNOACTIVATE = 4, SW_SHOW = 5, SW_SHOWNA = 8 };
enum : int { GWL_STYLE = -16, GWL_EXSTYLE = -20 };

// Creation and destruction. WM_CREATE carries the new window in LParam.
HWND CreateWindowEx(unsigned exStyle, unsigned classStyle, const std::string& text, unsigned style,
                    const TRect& bounds, HWND parent, TWindowProc proc);
// Sends WM_DESTROY to the window and then to its children, takes the tree
// off the screen and frees it.
void DestroyWindow(HWND window);
bool IsWindow(HWND window);

// Messages.
std::intptr_t SendMessage(HWND window, std::uint32_t msg, std::intptr_t wParam = 0, std::intptr_t lParam = 0);
void CallWindowProc(const TWindowProc& proc, TMessage& message);
void PostMessage(HWND window, std::uint32_t msg, std::intptr_t wParam = 0, std::intptr_t lParam = 0);
// Delivers the messages posted so far; returns whether there were any.
bool DispatchPostedMessages();
// The standard handling of a message no window procedure answered.
void DefWindowProc(HWND window, TMessage& message);

// Replaces the window procedure and returns the old one.
TWindowProc SetWindowProc(HWND window, TWindowProc proc);
TWindowProc GetWindowProc(HWND window);
unsigned GetWindowLong(HWND window, int index);
// Changes the style or extended style, sending WM_STYLECHANGING and
// WM_STYLECHANGED; returns the old value.
unsigned SetWindowLong(HWND window, int index, unsigned value);

// Geometry.
void SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, unsigned flags);
void MoveWindow(HWND window, int x, int y, int cx, int cy);
void ShowWindow(HWND window, int command);
bool IsWindowVisible(HWND window);  // the window and all its ancestors are visible
void EnableWindow(HWND window, bool enable);
bool IsWindowEnabled(HWND window);
void SetParent(HWND window, HWND parent);
HWND GetParent(HWND window);
bool IsChild(HWND parent, HWND window);
TRect GetClientRect(HWND window);
// The smallest client area the user may give a top-level window, from the
// window's answer to WM_GETMINMAXINFO; zero where it sets no limit. Displays
// and the input layer hold the sizes the user gives a window to it.
TSize MinimumClientSize(HWND window);
TRect GetWindowRect(HWND window);  // on the screen
TPoint ClientToScreen(HWND window, TPoint p);
TPoint ScreenToClient(HWND window, TPoint p);
void SetWindowText(HWND window, const std::string& text);
// The deepest visible window under a screen point, or null.
HWND WindowFromPoint(TPoint screen);

inline constexpr HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(std::uintptr_t{1});

// Every live top-level window, bottom to top.
const std::vector<HWND>& TopLevelWindows();
