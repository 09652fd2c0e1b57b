/*
 * Implements windows as a tree of TWindow objects held by the TWindowManager singleton, which
 * tracks the live set, the bottom-to-top order of top-levels and of each window's children, and a
 * queue of posted messages. The free functions here create, change, message and free windows. Each
 * change of geometry, style or tree membership bumps the layout generation and invalidates what
 * must be repainted. Top-level windows also own a surface and are reported to the backend.
 * SendMessage calls a window procedure at once, while PostMessage queues the message until
 * DispatchPostedMessages drains it.
 */
#include "platform/core/Window.h"

#include "platform/base/Exception.h"
#include "platform/core/Backend.h"
#include "platform/core/Cursor.h"
#include "platform/core/Input.h"
#include "platform/core/Painting.h"
#include "platform/core/Timers.h"
#include "platform/core/WindowManager.h"
#include "platform/graphics/Edge.h"
#include "platform/graphics/FrameControl.h"
#include "platform/graphics/Text.h"

#include <algorithm>
#include <exception>

namespace {

TBackend* gBackend = nullptr;

}  // namespace

// Example: a top-level WS_OVERLAPPEDWINDOW gets caption 19 and sizing border 4, so {4, 23, 4, 4};
// adding WS_EX_CLIENTEDGE makes the border 6 and the top 25. WS_CAPTION is the WS_BORDER and
// WS_DLGFRAME bits together, so a child with WS_CAPTION gets no caption, skips the dialog-frame
// branch and ends with a 1-pixel border.
TRect WindowFrameInsets(unsigned style, unsigned exStyle, bool topLevel)
{
    int border = 0, caption = 0;
    if (topLevel && (style & WS_CAPTION) == WS_CAPTION) caption = TFrameMetrics::CaptionHeight;
    if (style & WS_THICKFRAME)
        border = TFrameMetrics::SizingBorder;
    else if (topLevel && (style & WS_DLGFRAME))  // a caption includes the dialog frame
        border = TFrameMetrics::FixedBorder;
    else if (style & WS_BORDER)
        border = 1;
    if (exStyle & WS_EX_CLIENTEDGE) border += 2;
    return {border, border + caption, border, border};
}

namespace {

// Reports the current position and client size after a move or resize; WM_SIZE packs width and
// height into LParam.
void SendSizeMessages(HWND window)
{
    const TSize client = window->ClientSize();
    SendMessage(window, WM_MOVE, 0, PointToLParam(window->Bounds().TopLeft()));
    SendMessage(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.cx, client.cy));
}

}  // namespace

TBackend* Backend()
{
    return gBackend;
}

void SetBackend(TBackend* backend)
{
    gBackend = backend;
}

TWindow::TWindow(HWND parent, const std::string& text, unsigned style, unsigned exStyle, unsigned classStyle,
                 const TRect& bounds, TWindowProc proc)
    : FParent(parent), FText(text), FStyle(style), FExStyle(exStyle), FClassStyle(classStyle), FBounds(bounds),
      FProc(std::move(proc))
{
}

TWindow::~TWindow() = default;

HWND TWindow::TopLevel()
{
    HWND w = this;
    while (w->FParent) w = w->FParent;
    return w;
}

TRect TWindow::ClientArea() const
{
    const TRect insets = WindowFrameInsets(FStyle, FExStyle, IsTopLevel());
    // Insets are taken off the window's own size and then clamped. A 10 by 10 top-level with
    // insets {4, 23, 4, 4} gets Bottom 6, which is raised to 23, giving a zero-height client area
    // rather than a negative one.
    TRect client{insets.Left, insets.Top, FBounds.Width() - insets.Right, FBounds.Height() - insets.Bottom};
    client.Right = std::max(client.Right, client.Left);
    client.Bottom = std::max(client.Bottom, client.Top);
    return client;
}

TSize TWindow::ClientSize() const
{
    const TRect client = ClientArea();
    return {client.Width(), client.Height()};
}

TPoint TWindow::ClientOriginInTopLevel()
{
    TPoint origin = ClientArea().TopLeft();
    // Walks up to the top-level, adding each window's offset in its parent and where that parent's
    // client area starts. Example: a frameless child at (10, 5) in a top-level whose client starts
    // at (4, 23) has its origin at (14, 28).
    for (HWND w = this; w->FParent; w = w->FParent) {
        const TPoint parentClient = w->FParent->ClientArea().TopLeft();
        origin.X += w->FBounds.Left + parentClient.X;
        origin.Y += w->FBounds.Top + parentClient.Y;
    }
    return origin;
}

TPoint TWindow::ClientOriginOnScreen()
{
    const TPoint inTop = ClientOriginInTopLevel();
    const TRect topBounds = TopLevel()->FBounds;
    // A top-level's bounds are screen coordinates, so adding them turns a surface position into a
    // screen position.
    return {inTop.X + topBounds.Left, inTop.Y + topBounds.Top};
}

TWindowManager& TWindowManager::Instance()
{
    static TWindowManager manager;
    return manager;
}

void TWindowManager::Register(HWND window)
{
    // A new window covers its lower siblings and, clipping children, its
    // parent; a window leaving, restacked or moved to another parent
    // changes what others show just as much.
    TWindow::LayoutChanged();
    FLive.insert(window);
    // Windows are appended, so a new window starts at the top of its siblings' z-order.
    if (window->FParent)
        window->FParent->FChildren.push_back(window);
    else
        FTopLevels.push_back(window);
}

void TWindowManager::Unregister(HWND window)
{
    TWindow::LayoutChanged();
    FLive.erase(window);
    auto& siblings = window->FParent ? window->FParent->FChildren : FTopLevels;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    // Posted messages for a window that is gone are dropped.
    for (auto& posted : FPosted)
        if (posted.Window == window) posted.Window = nullptr;
}

void TWindowManager::Restack(HWND window, HWND insertAfter)
{
    TWindow::LayoutChanged();
    auto& siblings = window->FParent ? window->FParent->FChildren : FTopLevels;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    // Sibling vectors run bottom to top. HWND_TOP appends, HWND_BOTTOM goes to the front, and any
    // other window is placed just below insertAfter. When insertAfter is not a sibling, find
    // returns end and the window goes to the top.
    if (insertAfter == HWND_TOP) {
        siblings.push_back(window);
    } else if (insertAfter == HWND_BOTTOM) {
        siblings.insert(siblings.begin(), window);
    } else {
        const auto at = std::find(siblings.begin(), siblings.end(), insertAfter);
        siblings.insert(at, window);
    }
}

void TWindowManager::Reparent(HWND window, HWND parent)
{
    TWindow::LayoutChanged();
    auto& oldSiblings = window->FParent ? window->FParent->FChildren : FTopLevels;
    oldSiblings.erase(std::remove(oldSiblings.begin(), oldSiblings.end(), window), oldSiblings.end());
    // Bounds are left unchanged and are read from now on in the new parent's client coordinates.
    window->FParent = parent;
    if (parent)
        parent->FChildren.push_back(window);
    else
        FTopLevels.push_back(window);
}

void TWindowManager::Post(HWND window, const TMessage& message)
{
    FPosted.push_back({window, message});
}

bool TWindowManager::DispatchPosted()
{
    // Only what was posted before this call is delivered, so a handler that
    // posts again cannot keep the loop here forever.
    std::size_t count = FPosted.size();
    const bool any = count != 0;
    while (count-- > 0 && !FPosted.empty()) {
        PostedMessage posted = FPosted.front();
        FPosted.pop_front();
        // Unregister clears the window of queued messages and liveness is checked again, so a
        // message for a freed window is skipped. Each handler works on its own copy of the
        // message.
        if (posted.Window && IsLive(posted.Window)) {
            TMessage message = posted.Message;
            posted.Window->FProc(message);
        }
    }
    return any;
}

HWND CreateWindowEx(unsigned exStyle, unsigned classStyle, const std::string& text, unsigned style,
                    const TRect& bounds, HWND parent, TWindowProc proc)
{
    if (parent && !IsWindow(parent)) throw Exception("Cannot create a window inside a window that does not exist");
    // Its tree is being freed: a new child would be left with a parent
    // that is gone.
    if (parent && parent->Destroying())
        throw Exception("Cannot create a window inside a window that is being destroyed");
    auto* window = new TWindow(parent, text, style, exStyle, classStyle, bounds, std::move(proc));
    auto& manager = TWindowManager::Instance();
    // The window is registered before WM_CREATE, so IsWindow, and with it SendMessage, accept the
    // window during its own creation.
    manager.Register(window);
    if (!parent) {
        try {
            // Only top-level windows get a surface. It is sized to the bounds, with negative sizes
            // clamped to 0, and filled with the button-face colour.
            window->FSurface = std::make_unique<TSurface>(std::max(bounds.Width(), 0), std::max(bounds.Height(), 0),
                                                          PixelFromRGB(ColorToRGB(clBtnFace)));
            if (Backend()) Backend()->WindowCreated(window);
        } catch (...) {
            // The window never existed as far as anyone else knows.
            if (Backend()) Backend()->WindowDestroyed(window);
            manager.Unregister(window);
            delete window;
            throw;
        }
    }
    // The new window is in LParam: its procedure may not know it yet.
    SendMessage(window, WM_CREATE, 0, reinterpret_cast<std::intptr_t>(window));
    // The frame and the whole client area start invalid, with erase. A visible child also makes
    // its parent repaint, without erasing.
    window->FFrameNeeded = true;
    InvalidateRect(window, nullptr, true);
    if (parent && window->Visible()) InvalidateRect(parent, nullptr, false);
    return window;
}

namespace {

// Goes depth first, parent before children. The child list is copied because handlers may change
// it, and each child is checked again before it is sent the message.
void SendDestroy(HWND window)
{
    SendMessage(window, WM_DESTROY);
    const std::vector<HWND> children = window->Children();
    for (HWND child : children)
        if (IsWindow(child)) SendDestroy(child);
}

void FreeTree(HWND window)
{
    while (!window->Children().empty()) FreeTree(window->Children().back());
    // Input and timer state for the window is dropped before WM_NCDESTROY is sent.
    WindowInput::WindowDestroyed(window);
    WindowTimers::WindowDestroyed(window);
    SendMessage(window, WM_NCDESTROY);
    // Painting state kept per surface, and the backend, concern top-level windows only.
    if (!window->Parent()) {
        WindowPainting::TopLevelDestroyed(window);
        if (Backend()) Backend()->WindowDestroyed(window);
    }
    TWindowManager::Instance().Unregister(window);
    delete window;
}

}  // namespace

void DestroyWindow(HWND window)
{
    // A window already on its way out goes with the tree being freed.
    if (!IsWindow(window) || window->Destroying()) return;
    // Parent, bounds and visibility are saved now because the window is freed before its old area
    // is repainted.
    const HWND parent = window->Parent();
    const TRect area = window->Bounds();
    const bool wasVisible = window->Visible();
    // The whole tree is marked first, so a WM_DESTROY handler can neither create a window inside
    // it nor start a second DestroyWindow on any part of it.
    const std::function<void(HWND)> markDestroying = [&](HWND w) {
        w->FDestroying = true;
        for (HWND child : w->FChildren) markDestroying(child);
    };
    markDestroying(window);
    // The tree goes even when a handler of its end fails; the error is
    // passed on afterwards.
    std::exception_ptr error;
    try {
        SendDestroy(window);
    } catch (...) {
        error = std::current_exception();
    }
    if (IsWindow(window)) FreeTree(window);
    if (parent && wasVisible && IsWindow(parent)) WindowPainting::InvalidateExposed(parent, area);
    if (error) std::rethrow_exception(error);
}

bool IsWindow(HWND window)
{
    return window && TWindowManager::Instance().IsLive(window);
}

std::intptr_t SendMessage(HWND window, std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam)
{
    if (!IsWindow(window)) return 0;
    // Result starts at 0, which is also what a null or freed window answers. A window without a
    // procedure gets DefWindowProc.
    TMessage message{msg, wParam, lParam, 0};
    if (window->Proc())
        window->Proc()(message);
    else
        DefWindowProc(window, message);
    return message.Result;
}

void CallWindowProc(const TWindowProc& proc, TMessage& message)
{
    if (proc) proc(message);
}

void PostMessage(HWND window, std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam)
{
    // A message for a window that is not live is dropped rather than queued.
    if (IsWindow(window)) TWindowManager::Instance().Post(window, {msg, wParam, lParam, 0});
}

bool DispatchPostedMessages()
{
    return TWindowManager::Instance().DispatchPosted();
}

namespace {

// The frame of a top-level window: borders and a caption bar with the title
// and a close button, in the active caption colours.
void PaintTopLevelFrame(HWND window, HDC dc)
{
    const TRect whole{0, 0, window->Bounds().Width(), window->Bounds().Height()};
    const TRect client = window->ClientArea();
    // The frame is the whole window minus the client area. That region is filled with button face,
    // and then the raised edge is drawn over its outer lines.
    TRegion frame(whole);
    frame.Subtract(client);
    for (const auto& r : frame.Rects()) dc->FillRect(r, ColorToRGB(clBtnFace));
    TRect edge = whole;
    DrawEdge(dc, edge, EDGE_RAISED, BF_RECT);
    if ((window->Style() & WS_CAPTION) != WS_CAPTION) return;

    // The caption bar sits just above the client area and stops one row short of it, so it is 18
    // pixels tall for the 19-pixel caption.
    const TRect bar{client.Left, client.Top - TFrameMetrics::CaptionHeight, client.Right, client.Top - 1};
    // The caption fades from the active caption colour on the left to its
    // gradient partner on the right.
    const TColor from = ColorToRGB(clActiveCaption), to = ColorToRGB(clGradientActiveCaption);
    // Columns 0 to Width-1 blend from `from` to `to`. Span is Width-1, so the last column gets
    // `to` exactly. With a 101-pixel bar, column 50 is halfway, each channel truncated toward zero
    // by integer division.
    const int span = std::max(1, bar.Width() - 1);
    const auto mix = [&](int a, int b, int x) { return a + (b - a) * x / span; };
    for (int x = 0; x < bar.Width(); ++x)
        dc->FillRect({bar.Left + x, bar.Top, bar.Left + x + 1, bar.Bottom},
                     RGB(mix(GetRValue(from), GetRValue(to), x), mix(GetGValue(from), GetGValue(to), x),
                         mix(GetBValue(from), GetBValue(to), x)));

    // With an 18-pixel bar the close button is 14 high and 16 wide. Its right edge is on the bar's
    // right, and its top is 2 pixels below the bar's top.
    const int button = bar.Height() - 4;
    const TRect close = Bounds(bar.Right - button - 2, bar.Top + 2, button + 2, button);
    DrawFrameControl(dc, close, DFC_CAPTION, DFCS_CAPTIONCLOSE);
    dc->Font = TFontSpec{"Tahoma", -11, {fsBold}, DEFAULT_CHARSET};
    dc->TextColor = ColorToRGB(clCaptionText);
    dc->BkMode = TRANSPARENT;
    // The title runs from 4 pixels into the bar to 4 pixels short of the close button, and ends in
    // an ellipsis when it does not fit.
    TRect title{bar.Left + 4, bar.Top, close.Left - 4, bar.Bottom};
    DrawText(dc, window->Text(), title, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void PaintChildFrame(HWND window, HDC dc)
{
    TRect r{0, 0, window->Bounds().Width(), window->Bounds().Height()};
    // A WS_BORDER child gets a 1-pixel line on each side in the window-frame colour, and any
    // sunken edge is then drawn inside it.
    if (window->Style() & WS_BORDER) {
        const TColor color = ColorToRGB(clWindowFrame);
        dc->FillRect({r.Left, r.Top, r.Right, r.Top + 1}, color);
        dc->FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, color);
        dc->FillRect({r.Left, r.Top, r.Left + 1, r.Bottom}, color);
        dc->FillRect({r.Right - 1, r.Top, r.Right, r.Bottom}, color);
        r = InflateRect(r, -1, -1);
    }
    if (window->ExStyle() & WS_EX_CLIENTEDGE) DrawEdge(dc, r, EDGE_SUNKEN, BF_RECT);
}

}  // namespace

void DefWindowProc(HWND window, TMessage& message)
{
    switch (message.Msg) {
    case WM_PAINT: {
        TPaintStruct paint;
        BeginPaint(window, paint);
        EndPaint(window, paint);
        break;
    }
    case WM_ERASEBKGND: {
        // WParam carries the device context to erase into; Result 1 reports the background as
        // erased.
        auto* dc = reinterpret_cast<HDC>(message.WParam);
        dc->FillRect(GetClientRect(window), ColorToRGB(clBtnFace));
        message.Result = 1;
        break;
    }
    case WM_NCPAINT: {
        HDC dc = GetWindowDC(window);
        if (window->IsTopLevel())
            PaintTopLevelFrame(window, dc);
        else
            PaintChildFrame(window, dc);
        ReleaseDC(window, dc);
        break;
    }
    case WM_SETCURSOR:
        // The parent decides first; if it does not, the client area shows
        // the arrow.
        if (window->Parent() && SendMessage(window->Parent(), WM_SETCURSOR, message.WParam, message.LParam)) {
            message.Result = 1;
        } else if (LOWORD(message.LParam) == HTCLIENT) {
            SetCursor(SystemCursor(TCursorImage::Arrow));
            message.Result = 1;
        }
        break;
    case WM_NCHITTEST: {
        // p is relative to the client origin, so the caption is the 19 rows above it. With the
        // client top at 23, window rows 4 to 22 of a top-level are HTCAPTION. Everything else
        // outside the client area, child frames included, is HTBORDER.
        const TPoint p = ScreenToClient(window, PointFromLParam(message.LParam));
        const TSize client = window->ClientSize();
        if (p.X >= 0 && p.Y >= 0 && p.X < client.cx && p.Y < client.cy)
            message.Result = HTCLIENT;
        else
            message.Result = window->IsTopLevel() && p.Y < 0 && p.Y >= -TFrameMetrics::CaptionHeight ? HTCAPTION : HTBORDER;
        break;
    }
    case WM_SETTEXT:
        // LParam is the text pointer that SetWindowText passes, copied into the window here.
        // Top-level windows also tell the backend and repaint their frame, which shows the title.
        window->SetText(reinterpret_cast<const char*>(message.LParam));
        if (!window->Parent() && Backend()) Backend()->WindowChanged(window);
        if (window->IsTopLevel()) WindowPainting::InvalidateFrame(window);
        message.Result = 1;
        break;
    case WM_SETREDRAW:
        WindowPainting::SetRedraw(window, message.WParam != 0);
        break;
    case WM_CLOSE:
        DestroyWindow(window);
        break;
    case WM_MOUSEACTIVATE:
        message.Result = 1;  // activate
        break;
    default:
        break;
    }
}

TWindowProc SetWindowProc(HWND window, TWindowProc proc)
{
    // For a window that is not live, this returns an empty procedure and changes nothing.
    if (!IsWindow(window)) return {};
    TWindowProc old = std::move(window->FProc);
    window->FProc = std::move(proc);
    return old;
}

TWindowProc GetWindowProc(HWND window)
{
    return IsWindow(window) ? window->FProc : TWindowProc{};
}

unsigned GetWindowLong(HWND window, int index)
{
    if (!IsWindow(window)) return 0;
    return index == GWL_STYLE ? window->FStyle : index == GWL_EXSTYLE ? window->FExStyle : 0;
}

unsigned SetWindowLong(HWND window, int index, unsigned value)
{
    if (!IsWindow(window) || (index != GWL_STYLE && index != GWL_EXSTYLE)) return 0;
    unsigned& field = index == GWL_STYLE ? window->FStyle : window->FExStyle;
    const unsigned old = field;
    // An unchanged value returns at once, without sending either message.
    if (old == value) return old;
    struct {
        unsigned Old, New;
    } change{old, value};
    // A WM_STYLECHANGING handler may rewrite change.New through the pointer in LParam; whatever it
    // leaves there is stored.
    SendMessage(window, WM_STYLECHANGING, index, reinterpret_cast<std::intptr_t>(&change));
    field = change.New;
    // Visibility, the frame and clipping all live in the styles.
    TWindow::LayoutChanged();
    SendMessage(window, WM_STYLECHANGED, index, reinterpret_cast<std::intptr_t>(&change));
    return old;
}

void SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, unsigned flags)
{
    if (!IsWindow(window)) return;
    TWindowPos pos{window, x, y, cx, cy, flags};
    const TRect old = window->Bounds();
    // SWP_NOMOVE and SWP_NOSIZE fill the position or size from the current bounds, so
    // WM_WINDOWPOSCHANGING receivers always see full values.
    if (flags & SWP_NOMOVE) {
        pos.X = old.Left;
        pos.Y = old.Top;
    }
    if (flags & SWP_NOSIZE) {
        pos.CX = old.Width();
        pos.CY = old.Height();
    }
    SendMessage(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<std::intptr_t>(&pos));
    // The receiver may change pos or destroy the window, hence this check before anything is
    // applied.
    if (!IsWindow(window)) return;

    // Negative sizes, from the caller or from the handler, are clamped to zero.
    const TRect bounds = Bounds(pos.X, pos.Y, std::max(pos.CX, 0), std::max(pos.CY, 0));
    const bool moved = bounds.TopLeft() != old.TopLeft();
    const bool sized = bounds.Width() != old.Width() || bounds.Height() != old.Height();
    // Any call without SWP_NOZORDER restacks, even to the same place, and then counts as a change
    // for repainting.
    const bool restacked = !(flags & SWP_NOZORDER);
    const bool wasVisible = window->Visible();
    if (flags & SWP_SHOWWINDOW) window->FStyle |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) window->FStyle &= ~WS_VISIBLE;
    window->FBounds = bounds;
    if (restacked) TWindowManager::Instance().Restack(window, insertAfter);

    const bool shown = window->Visible() != wasVisible;
    if (moved || sized || shown) TWindow::LayoutChanged();
    // A resized top-level gets its surface resized, filled with button face and repainted in full.
    // The backend hears of any move, resize or visibility change.
    if (!window->Parent()) {
        if (sized) {
            window->FSurface->SetSize(bounds.Width(), bounds.Height(), PixelFromRGB(ColorToRGB(clBtnFace)));
            WindowPainting::InvalidateFrame(window);
            InvalidateRect(window, nullptr, true);
        }
        if ((moved || sized || shown) && Backend()) Backend()->WindowChanged(window);
    } else if (!(flags & SWP_NOREDRAW) && (moved || sized || shown || restacked) && (wasVisible || window->Visible())) {
        WindowPainting::InvalidateExposed(window->Parent(), UnionBounds(old, bounds));
        if (sized || shown) {
            WindowPainting::InvalidateFrame(window);
            InvalidateRect(window, nullptr, true);
        }
    }
    if (shown) {
        // WParam is 1 when the window is shown and 0 when it is hidden; hiding is also reported to
        // the input layer.
        SendMessage(window, WM_SHOWWINDOW, window->Visible() ? 1 : 0);
        if (!window->Visible()) WindowInput::WindowHidden(window);
    }
    SendMessage(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<std::intptr_t>(&pos));
    // WM_MOVE and WM_SIZE follow only when the window survived WM_WINDOWPOSCHANGED and its
    // position or size changed.
    if (IsWindow(window) && (moved || sized)) SendSizeMessages(window);
}

void MoveWindow(HWND window, int x, int y, int cx, int cy)
{
    // SWP_NOZORDER makes the HWND_TOP argument irrelevant.
    SetWindowPos(window, HWND_TOP, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShowWindow(HWND window, int command)
{
    if (!IsWindow(window)) return;
    const bool show = command != SW_HIDE;
    // Any command other than SW_HIDE shows the window. A window already in the requested state
    // gets no messages.
    if (window->Visible() == show) return;
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

bool IsWindowVisible(HWND window)
{
    if (!IsWindow(window)) return false;
    // One hidden ancestor anywhere up to the top-level makes the window invisible.
    for (HWND w = window; w; w = w->Parent())
        if (!w->Visible()) return false;
    return true;
}

void EnableWindow(HWND window, bool enable)
{
    if (!IsWindow(window) || window->Enabled() == enable) return;
    if (enable)
        window->FStyle &= ~WS_DISABLED;
    else
        window->FStyle |= WS_DISABLED;
    // Nothing the painter keeps depends on this bit today; every style
    // change counts all the same, so none can be missed later.
    TWindow::LayoutChanged();
    if (!enable) WindowInput::WindowDisabled(window);
    SendMessage(window, WM_ENABLE, enable ? 1 : 0);
}

bool IsWindowEnabled(HWND window)
{
    return IsWindow(window) && window->Enabled();
}

void SetParent(HWND window, HWND parent)
{
    if (!IsWindow(window) || window->Parent() == parent) return;
    const HWND oldParent = window->Parent();
    const TRect area = window->Bounds();
    TWindowManager::Instance().Reparent(window, parent);
    // The old parent repaints the area the window covered. Reparent has already bumped the layout
    // generation.
    if (oldParent && window->Visible()) WindowPainting::InvalidateExposed(oldParent, area);
    WindowPainting::InvalidateFrame(window);
    InvalidateRect(window, nullptr, true);
}

HWND GetParent(HWND window)
{
    return IsWindow(window) ? window->Parent() : nullptr;
}

bool IsChild(HWND parent, HWND window)
{
    if (!IsWindow(window)) return false;
    // The walk starts at the parent, so a window is not its own child, and it matches any
    // ancestor, not only the direct parent.
    for (HWND w = window->Parent(); w; w = w->Parent())
        if (w == parent) return true;
    return false;
}

TRect GetClientRect(HWND window)
{
    if (!IsWindow(window)) return {};
    const TSize size = window->ClientSize();
    return {0, 0, size.cx, size.cy};
}

TSize MinimumClientSize(HWND window)
{
    if (!IsWindow(window)) return {};
    TMinMaxInfo info;
    SendMessage(window, WM_GETMINMAXINFO, 0, reinterpret_cast<std::intptr_t>(&info));
    if (!IsWindow(window)) return {};
    const TSize client = window->ClientSize();
    // Frame size is window size minus client size. Example: MinTrackSize 200 by 150 with an 8 by
    // 27 frame gives 192 by 123; a limit smaller than the frame gives 0.
    const int frameWidth = window->Bounds().Width() - client.cx;
    const int frameHeight = window->Bounds().Height() - client.cy;
    return {std::max(0, info.MinTrackSize.cx - frameWidth), std::max(0, info.MinTrackSize.cy - frameHeight)};
}

TRect GetWindowRect(HWND window)
{
    if (!IsWindow(window)) return {};
    // The client origin on screen minus the client's offset inside the window gives the window's
    // own screen top-left.
    const TPoint clientOrigin = window->ClientOriginOnScreen();
    const TPoint clientInWindow = window->ClientArea().TopLeft();
    return Bounds(clientOrigin.X - clientInWindow.X, clientOrigin.Y - clientInWindow.Y, window->Bounds().Width(),
                  window->Bounds().Height());
}

TPoint ClientToScreen(HWND window, TPoint p)
{
    if (!IsWindow(window)) return p;
    const TPoint origin = window->ClientOriginOnScreen();
    return {p.X + origin.X, p.Y + origin.Y};
}

TPoint ScreenToClient(HWND window, TPoint p)
{
    if (!IsWindow(window)) return p;
    const TPoint origin = window->ClientOriginOnScreen();
    return {p.X - origin.X, p.Y - origin.Y};
}

void SetWindowText(HWND window, const std::string& text)
{
    SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<std::intptr_t>(text.c_str()));
}

namespace {

// The deepest visible and enabled window of `window`'s tree at `p` (in the
// parent's client coordinates of `window`), or null.
HWND ChildAt(HWND window, TPoint p)
{
    if (!window->Visible() || !window->Bounds().Contains(p)) return nullptr;
    const TRect client = window->ClientArea();
    const TPoint inClient{p.X - window->Bounds().Left - client.Left, p.Y - window->Bounds().Top - client.Top};
    // Only a point inside the client area is offered to children; a point on the frame returns the
    // window itself.
    if (client.Contains({inClient.X + client.Left, inClient.Y + client.Top})) {
        const auto& children = window->Children();
        // Children are searched top to bottom. A disabled visible child covering the point stops
        // the search, so the point goes to this window rather than to anything beneath the
        // disabled child.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (!(*it)->Enabled() && (*it)->Visible() && (*it)->Bounds().Contains(inClient)) break;
            if (HWND hit = ChildAt(*it, inClient)) return hit;
        }
    }
    return window;
}

}  // namespace

HWND WindowFromPoint(TPoint screen)
{
    const auto& tops = TWindowManager::Instance().TopLevels();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        if (HWND hit = ChildAt(*it, screen)) return (*it)->Enabled() ? hit : nullptr;
    return nullptr;
}

const std::vector<HWND>& TopLevelWindows()
{
    return TWindowManager::Instance().TopLevels();
}
