#pragma once

#include "platform/base/Types.h"

#include <cstdint>
#include <string>
#include <vector>

// A message sent to a window or control: what happened (Msg), two
// parameters whose meaning depends on the message, and the answer.
struct TMessage {
    std::uint32_t Msg = 0;
    std::intptr_t WParam = 0;
    std::intptr_t LParam = 0;
    std::intptr_t Result = 0;
};

// Window messages. Numbers follow the classic window system's, since some
// callers name them by number.
enum : std::uint32_t {
    WM_NULL = 0x0000, WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003, WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006, WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008, WM_ENABLE = 0x000A,
    WM_SETREDRAW = 0x000B, WM_SETTEXT = 0x000C, WM_GETTEXT = 0x000D, WM_PAINT = 0x000F, WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012, WM_ERASEBKGND = 0x0014, WM_SHOWWINDOW = 0x0018, WM_ACTIVATEAPP = 0x001C,
    WM_CANCELMODE = 0x001F, WM_SETCURSOR = 0x0020, WM_MOUSEACTIVATE = 0x0021, WM_GETMINMAXINFO = 0x0024,
    WM_WINDOWPOSCHANGING = 0x0046, WM_WINDOWPOSCHANGED = 0x0047, WM_NOTIFY = 0x004E,
    WM_STYLECHANGING = 0x007C, WM_STYLECHANGED = 0x007D, WM_NCDESTROY = 0x0082, WM_NCHITTEST = 0x0084,
    WM_NCPAINT = 0x0085, WM_NCMOUSEMOVE = 0x00A0, WM_NCLBUTTONDOWN = 0x00A1, WM_NCLBUTTONUP = 0x00A2,
    WM_NCLBUTTONDBLCLK = 0x00A3, WM_NCRBUTTONDOWN = 0x00A4, WM_NCRBUTTONUP = 0x00A5,
    WM_NCRBUTTONDBLCLK = 0x00A6, WM_NCMBUTTONDOWN = 0x00A7, WM_NCMBUTTONUP = 0x00A8,
    WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_CHAR = 0x0102, WM_SYSKEYDOWN = 0x0104, WM_SYSKEYUP = 0x0105,
    WM_SYSCHAR = 0x0106, WM_COMMAND = 0x0111, WM_TIMER = 0x0113, WM_HSCROLL = 0x0114, WM_VSCROLL = 0x0115,
    WM_MOUSEFIRST = 0x0200, WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203, WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205, WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207, WM_MBUTTONUP = 0x0208, WM_MBUTTONDBLCLK = 0x0209, WM_MOUSEWHEEL = 0x020A,
    WM_MOUSELAST = 0x020A, WM_CAPTURECHANGED = 0x0215, WM_DROPFILES = 0x0233, WM_MOUSELEAVE = 0x02A3,
    WM_USER = 0x0400
};

// What WM_DROPFILES points to (LParam): files dragged in from the desktop
// and let go at a client point of the window. A window that takes them
// answers non-zero; otherwise its parent is asked next.
struct TDropFiles {
    TPoint Point;
    std::vector<std::string> Files;  // paths as the desktop gave them
};

// Notifications of the control layer itself, sent between controls.
enum : std::uint32_t {
    CM_BASE = 0xB000,
    CM_ACTIVATE = CM_BASE, CM_DEACTIVATE, CM_GOTFOCUS, CM_LOSTFOCUS, CM_CANCELMODE, CM_DIALOGKEY, CM_DIALOGCHAR,
    CM_FOCUSCHANGED, CM_PARENTFONTCHANGED, CM_PARENTCOLORCHANGED, CM_HITTEST, CM_VISIBLECHANGED,
    CM_ENABLEDCHANGED, CM_COLORCHANGED, CM_FONTCHANGED, CM_CURSORCHANGED, CM_CTL3DCHANGED,
    CM_PARENTCTL3DCHANGED, CM_TEXTCHANGED, CM_MOUSEENTER, CM_MOUSELEAVE, CM_BUTTONPRESSED,
    CM_SHOWINGCHANGED, CM_ENTER, CM_EXIT, CM_DESIGNHITTEST, CM_WANTSPECIALKEY, CM_RELEASE,
    CM_SHOWHINTCHANGED, CM_PARENTSHOWHINTCHANGED, CM_TABSTOPCHANGED, CM_CONTROLLISTCHANGE, CM_CHILDKEY,
    CM_DRAG, CM_HINTSHOW, CM_RECREATEWND, CM_INVALIDATE, CM_CONTROLCHANGE, CM_CHANGED, CM_BORDERCHANGED,
    CM_MOUSEWHEEL, CM_BIDIMODECHANGED, CM_PARENTBIDIMODECHANGED,
    // Messages reflected back to the control that caused them.
    CN_BASE = 0xBC00, CN_NOTIFY = CN_BASE + WM_NOTIFY, CN_COMMAND = CN_BASE + WM_COMMAND,
    CN_KEYDOWN = CN_BASE + WM_KEYDOWN, CN_CHAR = CN_BASE + WM_CHAR
};

// Packing of two 16-bit values into one parameter.
constexpr std::intptr_t MAKELPARAM(int low, int high)
{
    return static_cast<std::intptr_t>(static_cast<std::uint32_t>((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}
constexpr int LOWORD(std::intptr_t v) { return static_cast<int>(v & 0xFFFF); }
constexpr int HIWORD(std::intptr_t v) { return static_cast<int>((v >> 16) & 0xFFFF); }
// The signed coordinates of a mouse message.
constexpr TPoint PointFromLParam(std::intptr_t v)
{
    return {static_cast<std::int16_t>(v & 0xFFFF), static_cast<std::int16_t>((v >> 16) & 0xFFFF)};
}
constexpr std::intptr_t PointToLParam(TPoint p) { return MAKELPARAM(p.X, p.Y); }

// Key and button flags of mouse messages (WParam).
enum : unsigned { MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8, MK_MBUTTON = 0x10 };

// Hit-test codes (WM_NCHITTEST results, WM_SETCURSOR low word).
enum : int { HTERROR = -2, HTTRANSPARENT = -1, HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2, HTBORDER = 18, HTCLOSE = 20 };

// A wheel's delta per notch (WM_MOUSEWHEEL, high word of WParam).
constexpr int WHEEL_DELTA = 120;

// WM_SIZE kinds.
enum : int { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };
