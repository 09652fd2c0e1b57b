#pragma once

#include "platform/backend/HeadlessBackend.h"
#include "platform/graphics/Surface.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TComponent;
class TCustomForm;
class TCustomZvGroupBar;
class TZvVertListView;

// What a check found wrong: which invariant, and what it saw.
struct TViolation {
    std::string Invariant;
    std::string Detail;
};
using TViolations = std::vector<TViolation>;

// The headless display that also keeps what a real screen would show: every
// present copies the presented part of the window's surface. Pixels that were
// never presented keep a value no drawing produces, so they cannot pass for
// painted ones.
class TScreenDisplay : public THeadlessBackend {
public:
    static constexpr TPixel kNeverPresented = 0xFF000000;

    void WindowCreated(TWindow* window) override;
    void WindowDestroyed(TWindow* window) override;
    void Present(TWindow* window, const TRect& dirty) override;

    // What the screen shows of a top-level window.
    const TSurface& Shown(TWindow* window) { return FShown[window]; }
    // While frozen, presents do not reach the screen copy.
    void SetFrozen(bool value) { FFrozen = value; }
    // The screen shows the whole surface, as after a present of everything.
    void ShowAll(TWindow* window);
    // The hint windows that have shown: the application holds them, yet no
    // owner or parent leads to them.
    const std::unordered_set<TComponent*>& HintWindows() const { return FHintWindows; }

private:
    std::unordered_map<TWindow*, TSurface> FShown;
    std::unordered_set<TComponent*> FHintWindows;
    bool FFrozen = false;
};

// Every group bar in a control tree, outermost first.
std::vector<TCustomZvGroupBar*> GroupBarsOf(TComponent* root);
// Every icon list in a control tree.
std::vector<TZvVertListView*> IconListsOf(TComponent* root);
// Whether a splitter panel that `root` owns is dragging its bar.
bool SplitterBarDragging(TComponent* root);

// The invariants of a settled program (no input queued, everything painted
// and presented). Each appends what it finds wrong.
namespace Invariants {

// Each visible top-level window shows what a full repaint of its whole tree
// paints. The comparison starts from what the normal paint cycle presented;
// the repaint then becomes what the screen shows. With a `dumpStem`, a
// window that differs is written as two pictures, shown and repainted.
void ScreenMatchesFullRepaint(TScreenDisplay& display, TViolations& out, const std::string& dumpStem);

// For each bar: exactly the open group is visible, the open index is in
// range, and with a window the open page sits at the page rectangle.
void OpenPageMatchesOpenButton(const std::vector<TCustomZvGroupBar*>& bars, TViolations& out);

// No bar shows a button pressed (checked with every mouse button up), or
// hot (checked on the bars whose hover timer has had its chance to end the
// hot look since the pointer left their buttons).
void NoButtonPressed(const std::vector<TCustomZvGroupBar*>& bars, TViolations& out);
void NoButtonHot(const std::vector<TCustomZvGroupBar*>& bars, TViolations& out);

// For each icon list: its hot item is one of its items, and its arrow
// buttons show exactly where items are hidden and there is room for them.
void IconListsConsistent(const std::vector<TZvVertListView*>& lists, TViolations& out);
// No list shows an item pressed or a drop place, drags an item, or has an
// arrow repeating (checked with every mouse button up), and no list keeps a
// hot item (checked on the lists the
// pointer has been off longer than the hot timer's interval).
void NoIconPressed(const std::vector<TZvVertListView*>& lists, TViolations& out);
void NoIconHot(const std::vector<TZvVertListView*>& lists, TViolations& out);

// With every mouse button up nothing holds the capture; whoever holds it is
// a live window.
void CaptureReleased(bool buttonsUp, TViolations& out);

// The keyboard focus, when anywhere, is on a live, visible, enabled window.
void FocusOnShownWindow(TViolations& out);

// Windows and controls agree: each allocated handle is a live window whose
// parent is the parent control's window, each window belongs to a live
// control reachable from the program (or is one of the layer's own helper
// windows), and the display knows exactly the live top-level windows.
void WindowTreeMatchesControlTree(const TScreenDisplay& display, TViolations& out);

}  // namespace Invariants

// A window, its control and the control's parents, for messages.
std::string DescribeWindow(TWindow* window);
