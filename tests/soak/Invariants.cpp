/*
 * Checks of a live program's windows and controls, each appending named entries to a TViolations
 * list instead of failing at once. TScreenDisplay extends the headless backend to keep a copy of
 * what each window last presented. ScreenMatchesFullRepaint freezes that copy, repaints everything
 * and compares pixels, then refreshes the copy. The other checks take the group bars and vertical
 * icon lists found by GroupBarsOf and IconListsOf and check open pages, pressed and hot state,
 * arrow buttons, capture, focus, and that the window tree matches the control tree. Several checks
 * are only meaningful when the caller knows every mouse button is up or the pointer has left.
 */
#include "tests/soak/Invariants.h"

#include "pack/outbar/GroupBar.h"
#include "pack/outbar/ScrollButton.h"
#include "pack/outbar/VertListView.h"
#include "pack/outpanel/SplitterPanel.h"
#include "platform/app/Application.h"
#include "platform/app/HintWindow.h"
#include "platform/base/Stream.h"
#include "platform/controls/DragManager.h"
#include "platform/controls/Form.h"
#include "platform/controls/Menus.h"
#include "platform/controls/Screen.h"
#include "platform/core/Input.h"
#include "platform/core/Painting.h"
#include "platform/graphics/PngWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>

namespace {

// Formats a rectangle as "(Left,Top)-(Right,Bottom)", for example "(0,0)-(100,200)".
std::string Text(const TRect& r)
{
    std::ostringstream s;
    s << "(" << r.Left << "," << r.Top << ")-(" << r.Right << "," << r.Bottom << ")";
    return s.str();
}

// Eight uppercase hex digits, zero-padded.
std::string Hex(TPixel p)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", p);
    return text;
}

// The class name, followed by the component name in quotes when it has one.
std::string ControlName(TComponent* c)
{
    return c->ClassName() + (c->Name().empty() ? "" : " '" + c->Name() + "'");
}

// Depth-first, each window before its children.
void AllWindows(HWND window, std::vector<HWND>& out)
{
    out.push_back(window);
    for (HWND child : window->Children()) AllWindows(child, out);
}

// Every window of every top-level window.
std::vector<HWND> AllWindows()
{
    std::vector<HWND> windows;
    for (HWND top : TopLevelWindows()) AllWindows(top, windows);
    return windows;
}

// The window's whole rectangle on its top-level surface.
TRect RectInTopLevel(HWND w)
{
    // The client origin minus the client inset gives the outer top-left corner: a client at
    // (12,30) with a (2,2) inset starts at (10,28), with the size of Bounds.
    const TPoint client = w->ClientOriginInTopLevel();
    const TPoint inset = w->ClientArea().TopLeft();
    return Bounds(client.X - inset.X, client.Y - inset.Y, w->Bounds().Width(), w->Bounds().Height());
}

// The deepest visible window of `top`'s tree at a point of its surface.
HWND WindowAt(HWND top, TPoint p)
{
    // Scans each level's children from the back of the list, steps into the first visible one
    // containing p and repeats until no child contains it; p is in top-level surface coordinates.
    HWND found = top;
    for (bool descended = true; descended;) {
        descended = false;
        const auto& children = found->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if ((*it)->Visible() && RectInTopLevel(*it).Contains(p)) {
                found = *it;
                descended = true;
                break;
            }
    }
    return found;
}

// The state a group bar paints from, for messages about its pixels.
std::string BarState(HWND window)
{
    // Returns an empty string for any window that is not a group bar, so callers can append it
    // unconditionally.
    auto* bar = dynamic_cast<TCustomZvGroupBar*>(FindControl(window));
    if (!bar) return "";
    std::ostringstream s;
    s << " [bar: group " << bar->ActiveGroupIndex() << " of " << bar->GroupCount() << " open, hot "
      << bar->HotIndex() << ", pressed " << bar->PressedIndex() << (bar->PressedShown() ? " shown" : "")
      << ", editor " << (bar->CaptionEditor()->Visible() ? "open" : "closed") << ", page " << Text(bar->GetPageRect())
      << " in " << bar->ClientWidth() << "x" << bar->ClientHeight() << "]";
    return s.str();
}

void WritePicture(const TSurface& surface, const std::string& path)
{
    // Works on a copy, so the caller's surface keeps the never-presented marker value.
    TSurface copy = surface;
    // Pixels never presented show as magenta.
    for (int y = 0; y < copy.Height(); ++y)
        for (int x = 0; x < copy.Width(); ++x)
            if (copy.Pixel(x, y) == TScreenDisplay::kNeverPresented) copy.SetPixel(x, y, 0xFF00FF);
    // The file is created or overwritten and written as PNG.
    TFileStream stream(path, TFileMode::fmCreate);
    WritePng(copy, stream);
}

}  // namespace

// Names the chain from the window up to its top level, innermost first, joined by " in ".
std::string DescribeWindow(TWindow* window)
{
    if (!window) return "no window";
    // Checked before the walk, which reads Parent and Text.
    if (!IsWindow(window)) return "a destroyed window";
    std::string text;
    for (HWND w = window; w; w = w->Parent()) {
        if (!text.empty()) text += " in ";
        if (TWinControl* control = FindControl(w))
            text += ControlName(control);
        else
            text += "window \"" + w->Text() + "\" without a control";
    }
    return text;
}

// --- The screen copy ---------------------------------------------------------

void TScreenDisplay::WindowCreated(TWindow* window)
{
    // A new window's copy starts filled with the never-presented marker, so pixels the screen
    // never got stay distinguishable.
    THeadlessBackend::WindowCreated(window);
    FShown[window] = TSurface(window->Surface()->Width(), window->Surface()->Height(), kNeverPresented);
}

void TScreenDisplay::WindowDestroyed(TWindow* window)
{
    // Drops the copy together with the window.
    THeadlessBackend::WindowDestroyed(window);
    FShown.erase(window);
}

void TScreenDisplay::Present(TWindow* window, const TRect& dirty)
{
    // Records each hint window that presents, since the window tree check cannot reach hints
    // through forms.
    THeadlessBackend::Present(window, dirty);
    if (auto* hint = dynamic_cast<THintWindow*>(FindControl(window))) FHintWindows.insert(hint);
    // While frozen the copy keeps what was shown before, so a full repaint can be compared against
    // it.
    if (FFrozen) return;
    const TSurface& surface = *window->Surface();
    TSurface& shown = FShown[window];
    // A resized window keeps what the screen showed where the sizes overlap.
    if (shown.Width() != surface.Width() || shown.Height() != surface.Height())
        shown.SetSize(surface.Width(), surface.Height(), kNeverPresented);
    // Only the dirty part inside the surface is copied; dirty (-5,0)-(20,10) becomes
    // (0,0)-(20,10).
    const TRect r = Intersection(dirty, surface.BoundsRect());
    for (int y = r.Top; y < r.Bottom; ++y) std::copy(surface.Row(y) + r.Left, surface.Row(y) + r.Right, shown.Row(y) + r.Left);
}

void TScreenDisplay::ShowAll(TWindow* window)
{
    // Takes the whole current surface as shown, so later checks start from the repainted state.
    FShown[window] = *window->Surface();
}

std::vector<TCustomZvGroupBar*> GroupBarsOf(TComponent* root)
{
    std::vector<TCustomZvGroupBar*> bars;
    const std::function<void(TControl*)> walk = [&](TControl* control) {
        if (auto* bar = dynamic_cast<TCustomZvGroupBar*>(control)) bars.push_back(bar);
        if (auto* parent = dynamic_cast<TWinControl*>(control))
            for (int i = 0; i < parent->ControlCount(); ++i) walk(parent->Controls(i));
    };
    if (auto* control = dynamic_cast<TControl*>(root)) walk(control);
    return bars;
}

bool SplitterBarDragging(TComponent* root)
{
    // Looks only at components root owns directly.
    for (int i = 0; i < root->ComponentCount(); ++i)
        if (auto* panel = dynamic_cast<TCustomZvSplitterPanel*>(root->Components(i)); panel && panel->Dragging())
            return true;
    return false;
}

std::vector<TZvVertListView*> IconListsOf(TComponent* root)
{
    std::vector<TZvVertListView*> lists;
    const std::function<void(TControl*)> walk = [&](TControl* control) {
        if (auto* list = dynamic_cast<TZvVertListView*>(control)) lists.push_back(list);
        if (auto* parent = dynamic_cast<TWinControl*>(control))
            for (int i = 0; i < parent->ControlCount(); ++i) walk(parent->Controls(i));
    };
    if (auto* control = dynamic_cast<TControl*>(root)) walk(control);
    return lists;
}

namespace Invariants {

void ScreenMatchesFullRepaint(TScreenDisplay& display, TViolations& out, const std::string& dumpStem)
{
    // Hidden top-level windows are neither repainted nor compared.
    std::vector<HWND> tops;
    for (HWND top : TopLevelWindows())
        if (IsWindowVisible(top)) tops.push_back(top);
    // Copies of the shown pixels, taken before anything repaints; indexes match tops.
    std::vector<TSurface> shown;
    for (HWND top : tops) shown.push_back(display.Shown(top));

    // Everything is painted again, as if each window had just been uncovered.
    display.SetFrozen(true);
    for (HWND top : tops) {
        // Frame and client area are both invalidated, so every pixel is painted again.
        WindowPainting::InvalidateFrame(top);
        WindowPainting::InvalidateExposed(top, GetClientRect(top));
    }
    PaintWindows();
    display.SetFrozen(false);

    for (std::size_t i = 0; i < tops.size(); ++i) {
        HWND top = tops[i];
        // Painting may destroy a window; its entry is skipped.
        if (!IsWindow(top)) continue;
        const TSurface& repainted = *top->Surface();
        const TSurface& before = shown[i];
        // Different sizes are reported without comparing pixels.
        if (before.Width() != repainted.Width() || before.Height() != repainted.Height()) {
            out.push_back({"screen = full repaint", DescribeWindow(top) + ": the screen shows " +
                                                         std::to_string(before.Width()) + "x" +
                                                         std::to_string(before.Height()) + ", the window is " +
                                                         std::to_string(repainted.Width()) + "x" +
                                                         std::to_string(repainted.Height())});
        } else {
            int differing = 0;
            TPoint first{-1, -1};
            // Starts inverted so the first differing pixel sets it; differences at (3,4) and (7,2)
            // give (3,2)-(8,5).
            TRect box{repainted.Width(), repainted.Height(), 0, 0};
            for (int y = 0; y < repainted.Height(); ++y) {
                const TPixel* a = before.Row(y);
                const TPixel* b = repainted.Row(y);
                // Identical rows are skipped whole.
                if (std::equal(a, a + repainted.Width(), b)) continue;
                for (int x = 0; x < repainted.Width(); ++x) {
                    if (a[x] == b[x]) continue;
                    // The first difference in row-major order is the one described.
                    if (differing++ == 0) first = {x, y};
                    box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                           std::max(box.Bottom, y + 1)};
                }
            }
            if (differing > 0) {
                // Adds the window's position to turn the pixel into screen coordinates.
                const TPoint screen{first.X + top->Bounds().Left, first.Y + top->Bounds().Top};
                // Finds the window drawn at that pixel, so the message gives coordinates relative
                // to it.
                HWND under = WindowAt(top, first);
                const TRect underRect = RectInTopLevel(under);
                std::ostringstream s;
                s << DescribeWindow(top) << ": " << differing << " pixels differ within " << Text(box)
                  << "; first at (" << first.X << "," << first.Y << ") of the window (screen " << screen.X << ","
                  << screen.Y << ") over " << DescribeWindow(under) << " at (" << first.X - underRect.Left << ","
                  << first.Y - underRect.Top << ")" << BarState(under) << ": shown "
                  << Hex(before.Pixel(first.X, first.Y)) << ", repainted " << Hex(repainted.Pixel(first.X, first.Y));
                // Pictures are written only when a stem is given, with the window's index added to
                // keep the pictures of several windows apart.
                if (!dumpStem.empty()) {
                    std::filesystem::create_directories(std::filesystem::path(dumpStem).parent_path());
                    const std::string stem = dumpStem + "-" + std::to_string(i);
                    WritePicture(before, stem + "-shown.png");
                    WritePicture(repainted, stem + "-repainted.png");
                    s << " (pictures: " << stem << "-*.png)";
                }
                out.push_back({"screen = full repaint", s.str()});
            }
        }
        // Resets the copy to the repainted pixels after each check, matching or not.
        display.ShowAll(top);
    }
}

void OpenPageMatchesOpenButton(const std::vector<TCustomZvGroupBar*>& bars, TViolations& out)
{
    for (TCustomZvGroupBar* bar : bars) {
        const int n = bar->GroupCount();
        const int active = bar->ActiveGroupIndex();
        const std::string name = ControlName(bar);
        const bool onScreen = bar->HandleAllocated() && IsWindowVisible(bar->Handle());
        // The open index must be -1 with no groups and within range otherwise; a bad index skips
        // this bar's other checks.
        if (n == 0 ? active != -1 : active < 0 || active >= n) {
            out.push_back({"open page = open button",
                           name + ": open index " + std::to_string(active) + " with " + std::to_string(n) + " groups"});
            continue;
        }
        for (int i = 0; i < n; ++i) {
            TZvOutBarGroup* group = bar->Groups(i);
            // Exactly the open group is visible.
            if (group->Visible() != (i == active))
                out.push_back({"open page = open button", name + ": group " + std::to_string(i) + " '" +
                                                              group->Caption() + "' is " +
                                                              (group->Visible() ? "visible" : "hidden") +
                                                              " while group " + std::to_string(active) + " is open"});
            // On a bar on the screen, the windows of closed pages are hidden
            // too (a hidden bar brings its pages' windows up to date when it
            // shows again).
            if (i != active && onScreen && group->HandleAllocated() && group->Handle()->Visible())
                out.push_back({"open page = open button", name + ": the window of closed group " + std::to_string(i) +
                                                              " '" + group->Caption() + "' is visible"});
        }
        // Without an open group or a handle there is no page rectangle to compare.
        if (active == -1 || !bar->HandleAllocated()) continue;
        TZvOutBarGroup* open = bar->ActiveGroup();
        TRect page = bar->GetPageRect();
        // A bar too low for its buttons leaves the page no rows.
        page.Bottom = std::max(page.Bottom, page.Top);
        page.Right = std::max(page.Right, page.Left);
        if (open->BoundsRect() != page)
            out.push_back({"open page = open button", name + ": the open group '" + open->Caption() + "' is at " +
                                                          Text(open->BoundsRect()) + ", its page at " + Text(page)});
        // Checks the window too, since it can disagree with the control's bounds.
        if (open->HandleAllocated()) {
            if (open->Handle()->Bounds() != page)
                out.push_back({"open page = open button", name + ": the window of the open group '" +
                                                              open->Caption() + "' is at " +
                                                              Text(open->Handle()->Bounds()) + ", its page at " +
                                                              Text(page)});
            if (onScreen && !open->Handle()->Visible())
                out.push_back({"open page = open button",
                               name + ": the window of the open group '" + open->Caption() + "' is hidden"});
        }
    }
}

// Only valid when the caller knows every mouse button is up.
void NoButtonPressed(const std::vector<TCustomZvGroupBar*>& bars, TViolations& out)
{
    for (TCustomZvGroupBar* bar : bars)
        if (bar->PressedIndex() != -1 || bar->PressedShown())
            out.push_back({"no button pressed without the mouse",
                           ControlName(bar) + ": button " + std::to_string(bar->PressedIndex()) +
                               (bar->PressedShown() ? " shows pressed" : " stays pressed") +
                               " with every mouse button up"});
}

// Only valid when the pointer has been off the bar longer than the hover interval.
void NoButtonHot(const std::vector<TCustomZvGroupBar*>& bars, TViolations& out)
{
    for (TCustomZvGroupBar* bar : bars)
        if (bar->HotIndex() != -1)
            out.push_back({"no button hot without the mouse",
                           ControlName(bar) + ": button " + std::to_string(bar->HotIndex()) +
                               " stays hot although the pointer has been off the buttons longer than the hover "
                               "interval"});
}

void IconListsConsistent(const std::vector<TZvVertListView*>& lists, TViolations& out)
{
    for (TZvVertListView* list : lists) {
        // A hot item must still be one of the list's items.
        if (TListItem* hot = list->HotItem(); hot && list->Items().IndexOf(hot) < 0)
            out.push_back({"icon lists consistent", ControlName(list) + ": the hot item is not one of its items"});
        // A list without a window or with no width has no arrow layout to check.
        if (!list->HandleAllocated() || list->ClientWidth() == 0) continue;
        TZvScrollButton* up = list->ScrollUpButton();
        TZvScrollButton* down = list->ScrollDownButton();
        // Both arrows need their heights plus 10 pixels of gaps; with 20-pixel arrows the client
        // must be at least 50 high.
        const bool room = list->ClientHeight() >= up->Height() + down->Height() + 10;
        const auto check = [&](TZvScrollButton* button, bool wanted, const char* which) {
            if (button->Visible() != wanted)
                out.push_back({"icon lists consistent", ControlName(list) + ": the " + which + " arrow is " +
                                                            (wanted ? "hidden although items are hidden that way"
                                                                    : "shown although nothing is hidden that way")});
        };
        // Each arrow is shown exactly when there is room and the list can scroll that way.
        check(up, room && list->CanScrollUp(), "up");
        check(down, room && list->CanScrollDown(), "down");
    }
}

void NoIconPressed(const std::vector<TZvVertListView*>& lists, TViolations& out)
{
    for (TZvVertListView* list : lists) {
        // With every button up there must be no pressed item, item drag, drop marker, or held or
        // repeating arrow.
        if (list->PressedItem())
            out.push_back({"no button pressed", ControlName(list) + ": item '" + list->PressedItem()->Caption() +
                                                    "' stays pressed with every mouse button up"});
        if (list->ItemDragging())
            out.push_back({"no button pressed", ControlName(list) + ": an item drag goes on with every mouse button up"});
        if (list->DragPlaceIndex() >= 0)
            out.push_back({"no button pressed", ControlName(list) + ": the drop place marker stays with no drag "
                                                                    "running"});
        for (TZvScrollButton* arrow : {list->ScrollUpButton(), list->ScrollDownButton()})
            if (arrow->Pressed() || arrow->Repeating())
                out.push_back({"no button pressed", ControlName(list) + ": an arrow button stays held with every "
                                                                        "mouse button up"});
    }
}

void NoIconHot(const std::vector<TZvVertListView*>& lists, TViolations& out)
{
    // Only valid once the pointer has been off the list longer than the hot timer's interval.
    for (TZvVertListView* list : lists)
        if (list->HotItem())
            out.push_back({"no button hot without the mouse",
                           ControlName(list) + ": item '" + list->HotItem()->Caption() +
                               "' stays hot although the pointer has been off the list longer than the hot timer's "
                               "interval"});
}

void CaptureReleased(bool buttonsUp, TViolations& out)
{
    const HWND capture = GetCapture();
    // No capture is always fine.
    if (!capture) return;
    // A capture held by a destroyed window is reported whether or not buttons are up.
    if (!IsWindow(capture))
        out.push_back({"capture released", "the capture is held by a destroyed window"});
    else if (buttonsUp)
        out.push_back({"capture released", DescribeWindow(capture) + " holds the capture with every mouse button up"});
}

void FocusOnShownWindow(TViolations& out)
{
    const HWND focus = GetFocus();
    if (!focus) return;
    // Returns early, since a destroyed window has no visibility or parents to check.
    if (!IsWindow(focus)) {
        out.push_back({"focus on a shown window", "the focus is on a destroyed window"});
        return;
    }
    if (!IsWindowVisible(focus))
        out.push_back({"focus on a shown window", "the focus is on hidden " + DescribeWindow(focus)});
    // Walks from the focused window up; the first disabled window, the focused one included, is
    // reported once.
    for (HWND w = focus; w; w = w->Parent())
        if (!w->Enabled()) {
            out.push_back({"focus on a shown window", "the focus is on " + DescribeWindow(focus) + ", inside disabled " +
                                                          DescribeWindow(w)});
            break;
        }
}

void WindowTreeMatchesControlTree(const TScreenDisplay& display, TViolations& out)
{
    const char* const kName = "window tree = control tree";
    // Every component the program can reach: what the application and the
    // forms own, each control's children, and the windows of open menus.
    std::unordered_set<TComponent*> live;
    // The windowed controls reached, whose handles are checked below.
    std::vector<TWinControl*> windowed;
    const std::function<void(TComponent*)> reach = [&](TComponent* c) {
        // The insert skips components already seen, so one owned and also parented is visited
        // once.
        if (!c || !live.insert(c).second) return;
        for (int i = 0; i < c->ComponentCount(); ++i) reach(c->Components(i));
        if (auto* control = dynamic_cast<TWinControl*>(c)) {
            windowed.push_back(control);
            for (int i = 0; i < control->ControlCount(); ++i) reach(control->Controls(i));
        }
        // A popup menu's window is reached through the menu, since it is not a child control.
        if (auto* menu = dynamic_cast<TPopupMenu*>(c)) reach(menu->Window());
    };
    // Starts from the application, every form and every hint window that has presented.
    reach(Application);
    for (int i = 0; i < Screen().FormCount(); ++i) reach(Screen().Forms(i));
    for (TComponent* hint : display.HintWindows()) reach(hint);

    for (TWinControl* control : windowed) {
        if (!control->HandleAllocated()) continue;
        HWND handle = control->Handle();
        const std::string name = ControlName(control);
        // The handle outlived its window.
        if (!IsWindow(handle)) {
            out.push_back({kName, name + " keeps the handle of a destroyed window"});
            continue;
        }
        // The window must map back to the same control.
        if (FindControl(handle) != control)
            out.push_back({kName, name + "'s window is registered to " + DescribeWindow(handle)});
        TWinControl* parent = control->Parent();
        // A control without a parent must own a top-level window.
        if (!parent) {
            if (!handle->IsTopLevel())
                out.push_back({kName, name + " has no parent, yet its window sits in " + DescribeWindow(handle->Parent())});
        } else if (!parent->HandleAllocated()) {
            out.push_back({kName, name + " has a window while its parent " + ControlName(parent) + " has none"});
        } else if (handle->Parent() != parent->Handle()) {
            out.push_back({kName, name + "'s window sits in " + DescribeWindow(handle->Parent()) +
                                      " instead of its parent " + ControlName(parent)});
        }
    }

    // The application's own window and the window that holds the capture
    // during a drag are the layer's helpers, not controls.
    const HWND dragWindow = TDragManager::Source() ? GetCapture() : nullptr;
    // Reverse direction: every existing window must belong to a reachable control whose handle is
    // that window.
    for (HWND window : AllWindows()) {
        TWinControl* control = FindControl(window);
        // Only the application's window and the drag window may have no control.
        if (!control) {
            if (window != Application->Handle() && window != dragWindow)
                out.push_back({kName, DescribeWindow(window) + " exists"});
        } else if (!live.count(control)) {
            out.push_back({kName, "window \"" + window->Text() + "\" at " + Text(window->Bounds()) +
                                      " belongs to a control the program cannot reach (freed or lost)"});
        } else if (!control->HandleAllocated() || control->Handle() != window) {
            out.push_back({kName, ControlName(control) + " does not know its window \"" + window->Text() + "\""});
        }
    }

    // The display's windows and the top-level windows must be the same set.
    const std::vector<HWND>& tops = TopLevelWindows();
    for (HWND shown : display.Windows())
        if (std::find(tops.begin(), tops.end(), shown) == tops.end())
            out.push_back({kName, "the display still shows a top-level window that no longer exists"});
    for (HWND top : tops)
        if (std::find(display.Windows().begin(), display.Windows().end(), top) == display.Windows().end())
            out.push_back({kName, "the display does not know top-level " + DescribeWindow(top)});
}

}  // namespace Invariants
